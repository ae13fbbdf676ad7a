// What a document's pictures cost.
//
// BM_PicturePeakMemory: the peak resident size of a whole process that
// opens, draws and prints (PDF) a document (korvane_picture_job): documents
// of 1, 3, 4, 8 and 64 JPEGs of a few hundred bytes each whose headers
// announce 16384 x 16384 pixels (the decoder fills in what the bytes lack),
// each in a 50 x 50 mm box (64 of them decoded at that size pass what
// decoded pictures may take at once), and (argument 0) one of a
// 48-megapixel photo with fine detail in a 150 x 100 mm box. Goal: under 1.5 GB whatever the number of
// pictures. The job runs under a ceiling of address space and time: a run
// that passes it is reported failed (ok 0), not waited for.
//
// BM_PrintRun: a print run into a PDF of 12 labels against one of a single
// label, a 4000 x 3000 photo in a 30 x 20 mm box of each label: in this
// process on a document drawn once, as the designer holds it, and as whole
// processes that open, draw and print it. Goal: 12 labels at most 3 x one.
//
// The documents are written once per run by the model's test document,
// which decodes no picture, so every build reads the same files
// (PICTURE_BENCH_FOLDER keeps them).

#include "bench_app.h"
#include "picture_runs.h"
#include "component/support/label_sheet.h"
#include "support/picture_headers.h"
#include "support/test_document.h"

#include "component/korvane.h"
#include "component/page_painter.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "items/geometry/image.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <random>

namespace {

// How long a job may take (its address space is bounded by RunJob).
constexpr int kJobTimeoutMs = 15 * 60 * 1000;

// A photo-like picture with detail down to the pixel: gradients under
// noise, and a fine grid.
QImage Detailed(int aWidth, int aHeight)
{
  QImage image(aWidth, aHeight, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < aHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < aWidth; ++x) {
      const int n = static_cast<int>(random() & 63);
      const bool grid = x % 16 == 0 || y % 16 == 0;
      line[x] = grid ? qRgb(0, 0, 0)
                     : qRgb((x * 191 / aWidth) + n, (y * 191 / aHeight) + n, ((x + y) * 95 / (aWidth + aHeight)) + n);
    }
  }
  return image;
}

// A document of the model holding one image item per picture, each in a
// box of aBoxMM millimetres on a label of aLabelMM, its record giving the
// picture's size; written as JSON.
QString WriteDocument(const QString& aName, const std::vector<std::pair<QByteArray, QSize>>& aPictures, QSizeF aLabelMM,
                      QSizeF aBoxMM, int aColumns = 1, int aRows = 1)
{
  const QString path = picturerun::Folder().filePath(aName);
  if (QFile::exists(path)) return path;
  TTestDocument doc;
  doc.SetImageFolder(picturerun::Folder().filePath(QStringLiteral("Images")));
  const QString seed = picturerun::Folder().filePath(QStringLiteral("seed.png"));
  QImage(8, 8, QImage::Format_RGB32).save(seed, "PNG");
  labelsheet::SetUpCells(doc, aLabelMM.width(), aLabelMM.height(), aColumns, aRows);
  const auto w = static_cast<std::int64_t>(aBoxMM.width() * 1000), h = static_cast<std::int64_t>(aBoxMM.height() * 1000);
  const auto across = std::max<std::int64_t>(1, static_cast<std::int64_t>(aLabelMM.width() * 1000) / (w + 2000));
  for (std::size_t i = 0; i < aPictures.size(); ++i) {
    const auto n = static_cast<std::int64_t>(i);
    auto* image = dynamic_cast<TKVNBaseImage*>(
        doc.AddBaseImage(5000 + n % across * (w + 2000), 5000 + n / across * (h + 2000), w, h, false, seed));
    if (image == nullptr) return {};
    image->LoadStream(aPictures[i].first);
    image->SetImageSize(aPictures[i].second.width(), aPictures[i].second.height());
  }
  doc.SaveDocumentFile(path, TZORExt::lfJSON);
  return path;
}

QString AnnouncingDocument(int aPictures)
{
  std::vector<std::pair<QByteArray, QSize>> pictures;
  for (int i = 0; i < aPictures; ++i) {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor::fromHsv(i * 360 / std::max(1, aPictures), 200, 220));
    pictures.emplace_back(JpegAnnouncing(JpegBytes(small), 16384, 16384), QSize(16384, 16384));
  }
  return WriteDocument(QStringLiteral("announcing-%1.json").arg(aPictures), pictures, QSizeF(210, 297), QSizeF(50, 50));
}

QString PhotoDocument()
{
  static const QString path = WriteDocument(QStringLiteral("photo-48mp.json"),
                                            {{JpegBytes(Detailed(8000, 6000)), QSize(8000, 6000)}}, QSizeF(210, 297),
                                            QSizeF(150, 100));
  return path;
}

// Twelve cells of 40 x 30 mm on one page.
QString RunDocument()
{
  static const QString path = WriteDocument(QStringLiteral("run-4000x3000.json"),
                                            {{JpegBytes(Detailed(4000, 3000)), QSize(4000, 3000)}}, QSizeF(40, 30),
                                            QSizeF(30, 20), 3, 4);
  return path;
}

#ifdef KORVANE_PICTURE_JOB
using picturerun::TJobRun;

TJobRun RunJob(const QString& aDocument, int aLabels = 0)
{
  QStringList args{aDocument, picturerun::Folder().filePath(QStringLiteral("job.pdf"))};
  if (aLabels > 0) args << QString::number(aLabels);
  return picturerun::RunJob(QStringLiteral(KORVANE_PICTURE_JOB), args, kJobTimeoutMs);
}

void BM_PicturePeakMemory(benchmark::State& state)
{
  const int pictures = static_cast<int>(state.range(0));
  const QString document = pictures == 0 ? PhotoDocument() : AnnouncingDocument(pictures);
  TJobRun run;
  for (auto _ : state) {
    run = RunJob(document);
    state.SetIterationTime(run.Seconds);
  }
  state.counters["ok"] = run.Ok ? 1 : 0;
  state.counters["peak_mb"] = run.Figures["peak_kb"] * 1024 / 1e6;
  state.counters["open_s"] = run.Figures["open_s"];
  state.counters["draw_s"] = run.Figures["draw_s"];
  state.counters["print_s"] = run.Figures["print_s"];
  state.counters["problems"] = run.Figures["problems"];
}
BENCHMARK(BM_PicturePeakMemory)
    ->ArgName("announcing")
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->Arg(8)
    ->Arg(64)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PrintRunProcess(benchmark::State& state)
{
  const QString document = RunDocument();
  for (auto _ : state) {
    const TJobRun run = RunJob(document, static_cast<int>(state.range(0)));
    if (!run.Ok) {
      state.SkipWithError("the picture job failed");
      return;
    }
    state.SetIterationTime(run.Seconds);
  }
}
BENCHMARK(BM_PrintRunProcess)->ArgName("labels")->Arg(1)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

void BM_PrintRun(benchmark::State& state)
{
  EnsureApplication();
  TKorvaneFMX doc;
  doc.LoadFromFile(RunDocument());
  doc.PrintInfo()->SetNumLabs(static_cast<std::int32_t>(state.range(0)));
  // Drawn once, as the designer shows it.
  QImage page(400, 400, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&page);
    TKVNPageTarget target;
    target.State = TZORDrawState::dsPreview;
    doc.CheckPrintData();
    PaintPage(doc, painter, 1, 1, doc.PrintInfo()->LabelsToPrint(), target);
  }
  const QString pdf = picturerun::Folder().filePath(QStringLiteral("run.pdf"));
  for (auto _ : state) doc.PrintToPdf(pdf);
}
BENCHMARK(BM_PrintRun)->ArgName("labels")->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
