// The design surface showing documents whose pictures pass what decoded
// pictures may take at once, whole process against whole process, for
// several builds side by side in one run.
//
// Each round runs the surface job (korvane_surface_job draw, see
// surface_picture_job.cpp) of every build on each document: it opens the
// document, draws the 1280 x 800 surface at 25 % (where all of it shows)
// twice with nothing changed, clicks the topmost picture with the selection
// tool and draws again, draws the page as the preview does, and prints it
// into a PDF. The builds take turns, the first of a round moving on by one
// every round, and never run at once. Reported per document and build, as
// medians over the rounds (the job's own clocks; the benchmark's time is the
// whole process):
// - first_draw_ms, second_draw_ms: the first two draws of the surface. Goal:
//   the second within 2 x that of the build before the picture cache
//   (4b073da, listed first as the reference).
// - click_ms: the press and release of the click (click_events_ms) and the
//   draw that follows (click_draw_ms): how long the window does not answer.
// - ..._cpu_ms: the CPU time of every thread of the process in that step
//   (pictures decoded on other threads show there).
// - peak_mb: the peak resident size of the whole process (VmHWM). Goal:
//   no higher than that of the build before the change (7e33d2a).
// - open_s, preview_s, print_s; selected (1: the click selected the
//   picture alone), problems (the lines the opening and the print
//   reported), ok (the rounds whose job ended well; a job that passes its
//   time ceiling counts as failed, it is not waited for). A job has 8 GB
//   of address space: a build that decodes every announced picture whole
//   (64 x 1 GiB) keeps what fits and names the rest among its problems.
// - ..._x: a figure over the reference build's (the table at the end also
//   gives each build over every build listed before it).
// Then BM_SurfaceMoire: a fine grid (lines 1 px wide every 3 px) drawn on
// the surface at 100 % unturned and turned a quarter, each against the grid
// scaled down smoothly: rms_0, rms_90 (grey levels) and the spread of the
// grey drawn, spread_0 and spread_90 (a smooth picture of the grid is an
// even grey, moire shows as bands).
// A table of the medians and ratios follows the benchmark's own output.
//
// The documents (written once per run by the model's test document, which
// decodes no picture, so every build reads the same files; the folder
// PICTURE_BENCH_FOLDER names keeps them for another run):
// - poster: a 900 x 600 mm drawing sheet holding ten image items in
//   290 x 190 mm boxes (nine in three rows, the tenth over four of them),
//   each embedding an 8000 x 6000 photo-like JPEG of about 28 MB: one
//   encoded picture made ten by a comment segment of its own each (ten
//   digests, the same decoding cost). The JSON file is about 400 MB.
// - headers: 64 JPEGs of a few hundred bytes each whose headers announce
//   16384 x 16384 pixels (the decoder fills in what the bytes lack), in
//   50 x 50 mm boxes, 8 x 8 on a 426 x 426 mm drawing sheet.
//
// The builds: SURFACE_BENCH_HEADS="name=/path/to/korvane_surface_job,..."
// (the first is the reference), by default this build's job alone;
// SURFACE_BENCH_ROUNDS rounds (default 3).

#include "picture_runs.h"
#include "support/picture_headers.h"
#include "support/test_document.h"

#include "document/measure.h"
#include "items/geometry/image.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// How long a job may take (its address space is bounded by RunJob).
constexpr int kSurfaceJobTimeoutMs = 20 * 60 * 1000;

struct THead {
  std::string Name;
  QString Job;
};

std::vector<THead> Heads()
{
  std::vector<THead> heads;
  for (const QString& entry : qEnvironmentVariable("SURFACE_BENCH_HEADS").split(',', Qt::SkipEmptyParts)) {
    const qsizetype equals = entry.indexOf('=');
    if (equals > 0) heads.push_back({entry.left(equals).trimmed().toStdString(), entry.mid(equals + 1).trimmed()});
  }
#ifdef KORVANE_SURFACE_JOB
  if (heads.empty()) heads.push_back({"this", QStringLiteral(KORVANE_SURFACE_JOB)});
#endif
  return heads;
}

int Rounds()
{
  bool ok = false;
  const int rounds = qEnvironmentVariableIntValue("SURFACE_BENCH_ROUNDS", &ok);
  return ok && rounds > 0 ? rounds : 3;
}

// ---------------------------------------------------------------- documents

// A photo-like picture: smooth shading under noise of its own in each
// colour, so that it compresses as a camera's photo does (about 28 MB for
// 8000 x 6000 at JPEG quality 90) and decodes at a photo's cost.
QImage PosterPhoto(int aWidth, int aHeight)
{
  QImage image(aWidth, aHeight, QImage::Format_RGB32);
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  for (int y = 0; y < aHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double v = y / 600.0;
    for (int x = 0; x < aWidth; ++x) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      const int n = static_cast<int>(s & 0x7FFF);
      const int nr = ((n & 31) - 16) * 3, ng = (((n >> 5) & 31) - 16) * 3, nb = (((n >> 10) & 31) - 16) * 3;
      const double u = x / 800.0;
      const int base =
          static_cast<int>(110 + 60 * std::sin(u * 1.7 + std::sin(v * 2.3)) + 40 * std::sin(v * 3.1 + u * 0.4));
      line[x] = qRgb(clamp(base + 30 + nr), clamp(base + ng), clamp(base - 25 + nb));
    }
  }
  return image;
}

// aJpeg with a comment segment holding aText after its start marker: the
// same pixels under another digest.
QByteArray WithComment(const QByteArray& aJpeg, const QByteArray& aText)
{
  QByteArray segment("\xFF\xFE", 2);
  const auto length = static_cast<int>(aText.size() + 2);
  segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(aText);
  return aJpeg.left(2) + segment + aJpeg.mid(2);
}

struct TPicture {
  QByteArray Bytes;
  QSize Size;
  QRectF BoxMM;
  bool Turned = false;
};

// A drawing sheet of aSheetMM holding one embedded image item per picture,
// written as JSON by the model's test document.
QString WriteSurfaceDocument(const QString& aName, QSizeF aSheetMM, const std::vector<TPicture>& aPictures)
{
  TTestDocument doc;
  doc.SetImageFolder(picturerun::Folder().filePath(QStringLiteral("Images")));
  const QString seed = picturerun::Folder().filePath(QStringLiteral("seed.png"));
  QImage(8, 8, QImage::Format_RGB32).save(seed, "PNG");
  doc.Measure()->SetDrawingSheetMM(static_cast<float>(aSheetMM.width()), static_cast<float>(aSheetMM.height()));
  const auto um = [](double aMM) { return static_cast<std::int64_t>(aMM * 1000); };
  for (const TPicture& p : aPictures) {
    auto* image = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(
        um(p.BoxMM.left()), um(p.BoxMM.top()), um(p.BoxMM.width()), um(p.BoxMM.height()), false, seed));
    if (image == nullptr) return {};
    image->LoadStream(p.Bytes);
    image->SetImageSize(p.Size.width(), p.Size.height());
    if (p.Turned) image->SetAngle(TZORAngle::ag90);
  }
  const QString path = picturerun::Folder().filePath(aName);
  doc.SaveDocumentFile(path, TZORExt::lfJSON);
  return path;
}

QString PosterDocument()
{
  const QString path = picturerun::Folder().filePath(QStringLiteral("surface-poster.json"));
  if (QFile::exists(path)) return path;
  const QByteArray photo = JpegBytes(PosterPhoto(8000, 6000));
  std::vector<TPicture> pictures;
  for (int i = 0; i < 9; ++i)
    pictures.push_back({WithComment(photo, "poster photo " + QByteArray::number(i + 1)), QSize(8000, 6000),
                        QRectF(7.5 + i % 3 * 297.5, 7.5 + i / 3 * 197.5, 290, 190)});
  pictures.push_back({WithComment(photo, "poster photo 10"), QSize(8000, 6000), QRectF(155, 105, 290, 190)});
  return WriteSurfaceDocument(QStringLiteral("surface-poster.json"), QSizeF(900, 600), pictures);
}

QString HeadersDocument()
{
  const QString path = picturerun::Folder().filePath(QStringLiteral("surface-headers.json"));
  if (QFile::exists(path)) return path;
  std::vector<TPicture> pictures;
  for (int i = 0; i < 64; ++i) {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor::fromHsv(i * 360 / 64, 200, 220));
    pictures.push_back({JpegAnnouncing(JpegBytes(small), 16384, 16384), QSize(16384, 16384),
                        QRectF(5 + i % 8 * 52, 5 + i / 8 * 52, 50, 50)});
  }
  return WriteSurfaceDocument(QStringLiteral("surface-headers.json"), QSizeF(426, 426), pictures);
}

// The grid the moire job compares with (surface_picture_job.cpp): black
// lines one pixel wide every 3 pixels on white, 1501 pixels a side (a
// quarter turn puts the lines where they were), in 40 mm boxes (about 150
// pixels at 100 %).
QString MoireDocument()
{
  const QString path = picturerun::Folder().filePath(QStringLiteral("surface-moire.json"));
  if (QFile::exists(path)) return path;
  constexpr int kSide = 1501;
  QImage grid(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    auto* line = reinterpret_cast<QRgb*>(grid.scanLine(y));
    for (int x = 0; x < kSide; ++x) line[x] = x % 3 == 0 || y % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  }
  const auto png = [&grid](const QString& aComment) {
    QImage copy = grid;
    copy.setText(QStringLiteral("Comment"), aComment);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    copy.save(&buffer, "PNG");
    return bytes;
  };
  return WriteSurfaceDocument(QStringLiteral("surface-moire.json"), QSizeF(110, 60),
                              {{png(QStringLiteral("unturned")), QSize(kSide, kSide), QRectF(10, 10, 40, 40)},
                               {png(QStringLiteral("turned")), QSize(kSide, kSide), QRectF(60, 10, 40, 40), true}});
}

// Reads the file once, so that no build's first run pays the disk.
void WarmUp(const QString& aPath)
{
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly)) return;
  while (!file.read(std::int64_t{1} << 24).isEmpty()) {
  }
}

// ---------------------------------------------------------------- jobs

using picturerun::TJobRun;

TJobRun RunSurfaceJob(const QString& aJob, const QStringList& aArgs)
{
  return picturerun::RunJob(aJob, aArgs, kSurfaceJobTimeoutMs);
}

double Median(std::vector<double> aValues)
{
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  const std::size_t n = aValues.size();
  return n % 2 == 1 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2;
}

// The medians of every figure of the rounds that ended well, per build.
struct THeadFigures {
  int Ok = 0;
  double Seconds = 0;
  std::map<std::string, double> Median;
  QByteArray LastError;
};
using TSession = std::map<std::string, THeadFigures>;

// The sessions run so far, by document.
std::map<std::string, TSession>& Sessions()
{
  static std::map<std::string, TSession> sessions;
  return sessions;
}

// Every round of every build on one document, once per run.
const TSession& DrawSession(const std::string& aDocument)
{
  std::map<std::string, TSession>& sessions = Sessions();
  if (auto found = sessions.find(aDocument); found != sessions.end()) return found->second;
  const QString path = aDocument == "poster" ? PosterDocument() : HeadersDocument();
  WarmUp(path);
  const std::vector<THead> heads = Heads();
  const int rounds = Rounds();
  std::map<std::string, std::vector<TJobRun>> runs;
  for (int r = 0; r < rounds; ++r)
    for (std::size_t k = 0; k < heads.size(); ++k) {
      const THead& head = heads[(k + static_cast<std::size_t>(r)) % heads.size()];
      const QString pdf = picturerun::Folder().filePath(QStringLiteral("surface-job.pdf"));
      runs[head.Name].push_back(RunSurfaceJob(head.Job, {QStringLiteral("draw"), path, pdf}));
      const TJobRun& run = runs[head.Name].back();
      std::fprintf(stderr, "%s round %d %s: %s %.1f s%s%s\n", aDocument.c_str(), r + 1, head.Name.c_str(),
                   run.Ok ? "ok" : "FAILED", run.Seconds, run.Errors.isEmpty() ? "" : ": ",
                   run.Errors.left(300).constData());
    }
  TSession session;
  for (const auto& [name, list] : runs) {
    THeadFigures& figures = session[name];
    std::map<std::string, std::vector<double>> values;
    std::vector<double> seconds;
    for (const TJobRun& run : list) {
      if (!run.Ok) {
        figures.LastError = run.Errors;
        continue;
      }
      ++figures.Ok;
      seconds.push_back(run.Seconds);
      for (const auto& [key, value] : run.Figures) values[key].push_back(value);
    }
    figures.Seconds = Median(seconds);
    for (const auto& [key, list2] : values) figures.Median[key] = Median(list2);
  }
  return sessions[aDocument] = std::move(session);
}

// The figures the benchmark and the table show: name, the job's key and
// the factor to the shown unit.
struct TShown {
  const char* Name;
  const char* Key;
  double Factor;
};
constexpr TShown kShown[] = {
    {"first_draw_ms", "first_draw_s", 1000},
    {"second_draw_ms", "second_draw_s", 1000},
    {"click_ms", "click_s", 1000},
    {"click_events_ms", "click_events_s", 1000},
    {"click_draw_ms", "click_draw_s", 1000},
    {"peak_mb", "peak_kb", 1024 / 1e6},
    {"first_draw_cpu_ms", "first_draw_cpu_s", 1000},
    {"second_draw_cpu_ms", "second_draw_cpu_s", 1000},
    {"click_cpu_ms", "click_cpu_s", 1000},
    {"open_s", "open_s", 1},
    {"preview_s", "preview_s", 1},
    {"print_s", "print_s", 1},
    {"selected", "selected", 1},
    {"problems", "problems", 1},
};
// The figures given over the reference's too: the job's key and the name.
constexpr std::pair<const char*, const char*> kRatios[] = {
    {"first_draw_s", "first_draw_x"},
    {"second_draw_s", "second_draw_x"},
    {"click_s", "click_x"},
    {"peak_kb", "peak_x"}};

// aKey of aFigures over the reference's; 0 when either has none.
double OverReference(const THeadFigures& aFigures, const THeadFigures& aReference, const char* aKey)
{
  const auto ours = aFigures.Median.find(aKey), theirs = aReference.Median.find(aKey);
  if (ours == aFigures.Median.end() || theirs == aReference.Median.end() || theirs->second <= 0) return 0;
  return ours->second / theirs->second;
}

void BM_SurfacePictures(benchmark::State& state, const std::string& aDocument, const std::string& aHead,
                        const std::string& aReference)
{
  const TSession& session = DrawSession(aDocument);
  const THeadFigures& figures = session.at(aHead);
  for (auto _ : state) state.SetIterationTime(figures.Seconds);
  state.counters["ok"] = figures.Ok;
  if (figures.Ok == 0) {
    state.SkipWithError(("no round ended well: " + figures.LastError.left(200).toStdString()).c_str());
    return;
  }
  for (const TShown& shown : kShown)
    if (auto found = figures.Median.find(shown.Key); found != figures.Median.end())
      state.counters[shown.Name] = found->second * shown.Factor;
  if (aHead == aReference) return;
  const THeadFigures& reference = session.at(aReference);
  if (reference.Ok == 0) return;
  for (const auto& [key, name] : kRatios) state.counters[name] = OverReference(figures, reference, key);
}

// The moire figures of each build measured.
std::map<std::string, std::map<std::string, double>>& MoireFigures()
{
  static std::map<std::string, std::map<std::string, double>> figures;
  return figures;
}

void BM_SurfaceMoire(benchmark::State& state, const std::string& aHead, const QString& aJob)
{
  const QString path = MoireDocument();
  TJobRun run;
  for (auto _ : state) {
    run = RunSurfaceJob(aJob, {QStringLiteral("moire"), path});
    state.SetIterationTime(run.Seconds);
  }
  if (!run.Ok) {
    state.SkipWithError(("the moire job failed: " + run.Errors.left(200).toStdString()).c_str());
    return;
  }
  for (const char* key : {"rms_0", "rms_90", "spread_0", "spread_90"}) state.counters[key] = run.Figures[key];
  MoireFigures()[aHead] = run.Figures;
}

// The medians side by side, and each build over every build listed before
// it (ratios 0 where a figure is missing).
void PrintTable(const std::vector<THead>& aHeads)
{
  for (const auto& [document, session] : Sessions()) {
    std::printf("\n%s: medians of %d rounds, the surface at 25 %%\n", document.c_str(), Rounds());
    std::printf("%-18s %5s %10s %10s %10s %10s %12s %12s %9s\n", "build", "ok", "first ms", "second ms",
                "click ms", "peak MB", "second cpu", "click cpu", "whole s");
    for (const THead& head : aHeads) {
      const THeadFigures& f = session.at(head.Name);
      const auto m = [&f](const char* aKey) {
        const auto found = f.Median.find(aKey);
        return found == f.Median.end() ? 0.0 : found->second;
      };
      std::printf("%-18s %2d/%-2d %10.1f %10.1f %10.1f %10.0f %12.1f %12.1f %9.1f\n", head.Name.c_str(), f.Ok,
                  Rounds(), m("first_draw_s") * 1000, m("second_draw_s") * 1000, m("click_s") * 1000,
                  m("peak_kb") * 1024 / 1e6, m("second_draw_cpu_s") * 1000, m("click_cpu_s") * 1000, f.Seconds);
    }
    // Every build over each one listed before it.
    for (std::size_t j = 1; j < aHeads.size(); ++j)
      for (std::size_t i = 0; i < j; ++i) {
        const THeadFigures &f = session.at(aHeads[j].Name), &base = session.at(aHeads[i].Name);
        std::printf("%-24s %9.3gx %9.3gx %9.3gx %9.3gx\n", (aHeads[j].Name + " / " + aHeads[i].Name).c_str(),
                    OverReference(f, base, "first_draw_s"), OverReference(f, base, "second_draw_s"),
                    OverReference(f, base, "click_s"), OverReference(f, base, "peak_kb"));
      }
  }
  if (!MoireFigures().empty()) {
    std::printf("\nmoire: a fine grid at 100 %%, grey levels against a smooth scaling\n");
    std::printf("%-18s %8s %8s %10s %10s\n", "build", "rms 0", "rms 90", "spread 0", "spread 90");
    for (const THead& head : aHeads)
      if (auto found = MoireFigures().find(head.Name); found != MoireFigures().end()) {
        auto& f = found->second;
        std::printf("%-18s %8.2f %8.2f %10.2f %10.2f\n", head.Name.c_str(), f["rms_0"], f["rms_90"], f["spread_0"],
                    f["spread_90"]);
      }
  }
}

}  // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::vector<THead> heads = Heads();
  if (heads.empty()) {
    std::fprintf(stderr, "no build to measure: set SURFACE_BENCH_HEADS=name=/path/to/korvane_surface_job,...\n");
    return 2;
  }
  for (const char* document : {"poster", "headers"})
    for (const THead& head : heads)
      benchmark::RegisterBenchmark(("BM_SurfacePictures/" + std::string(document) + "/" + head.Name).c_str(),
                                   BM_SurfacePictures, std::string(document), head.Name, heads.front().Name)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  for (const THead& head : heads)
    benchmark::RegisterBenchmark(("BM_SurfaceMoire/" + head.Name).c_str(), BM_SurfaceMoire, head.Name, head.Job)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable(heads);
  return 0;
}
