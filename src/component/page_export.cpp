#include "component/page_export.h"

#include "component/gif_writer.h"
#include "component/korvane.h"
#include "component/page_painter.h"
#include "component/xps_writer.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

// PNG pictures are written at zlib level 1 (of 0 to 9; the encoder's
// default is 6), chosen for speed: a label page is mostly runs of white,
// which level 1 packs nearly as well, and the pixels are the same at every
// level. Qt's PNG writer takes the level on a scale of 0 to 100 (level =
// value * 9 / 91, rounded down, 0 storing without compression): 20 is
// level 1.
constexpr int kPngCompression = 20;

bool IsDocument(TZORExport aType) { return aType == TZORExport::exPDF || aType == TZORExport::exXPS; }

const char* Extension(TZORExport aType)
{
  switch (aType) {
    case TZORExport::exPNG: return "png";
    case TZORExport::exGIF: return "gif";
    case TZORExport::exJPEG: return "jpg";
    case TZORExport::exBMP: return "bmp";
    default: return "";
  }
}

[[noreturn]] void SavingFailed(TZORExport aType, const QString& aWhy = QString())
{
  QString message = QStringLiteral("Error saving Bitmap to %1").arg(QLatin1String(Extension(aType)));
  if (!aWhy.isEmpty()) message += QStringLiteral(": ") + aWhy;
  throw EZORError(message);
}

// The longest side a picture of the type can have: what the format stores
// (a GIF's sides are 16-bit numbers) or what its encoder writes (libjpeg
// stops at 65500 although the JPEG header would take 65535; libpng at
// 1,000,000). BMP is bounded by the pixel cap alone.
struct TPictureLimit {
  const char* Format;
  std::int32_t MaxSide;
};
TPictureLimit PictureLimit(TZORExport aType)
{
  switch (aType) {
    case TZORExport::exGIF: return {"GIF", kGifMaxSide};
    case TZORExport::exJPEG: return {"JPEG", 65500};
    case TZORExport::exPNG: return {"PNG", 1'000'000};
    default: return {"", 0};
  }
}

// Refuses, before anything is drawn, a picture its format cannot hold or
// larger than the pixel cap, naming the limit.
void CheckPictureSize(TZORExport aType, const QSize& aPixels)
{
  const TPictureLimit limit = PictureLimit(aType);
  if (limit.MaxSide > 0 && std::max(aPixels.width(), aPixels.height()) > limit.MaxSide)
    throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("PictureSide"))
                        .arg(aPixels.width())
                        .arg(aPixels.height())
                        .arg(QLatin1String(limit.Format))
                        .arg(limit.MaxSide));
  if (static_cast<std::int64_t>(aPixels.width()) * aPixels.height() > kMaxExportPixels)
    throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("PicturePixels"))
                        .arg(aPixels.width())
                        .arg(aPixels.height())
                        .arg(kMaxExportPixels / 1'000'000));
}

// Draws the page (or the fitted drawing) on a painter already scaled,
// adding what could not be drawn as asked to aProblems.
void Paint(TKorvaneFMX& aDoc, QPainter& aPainter, const TKVNExportFrame& aFrame, float aScale,
           const std::function<void(int)>& aProgress, QStringList& aProblems)
{
  TKVNPageTarget target;
  target.State = TZORDrawState::dsExport;
  target.Problems = &aProblems;
  target.DpiX = target.DpiY = aFrame.Dpi;
  target.Zoom = aScale;
  aPainter.setRenderHint(QPainter::Antialiasing);
  aPainter.setRenderHint(QPainter::TextAntialiasing);
  aPainter.scale(aScale, aScale);
  if (aFrame.FitMode) {
    target.Origin = aFrame.Origin;
    PaintDrawing(aDoc, aPainter, target);
    return;
  }
  const TKVNBasePrintInfo& info = *aDoc.PrintInfo();
  const std::int64_t first = info.CurrentLabel();
  const std::int64_t last = info.LabelsToPrint();
  const std::int64_t cells = std::max<std::int64_t>(1, aDoc.Measure()->Rows() * static_cast<std::int64_t>(aDoc.Measure()->Columns()));
  if (aProgress)
    target.OnLabel = [&](std::int64_t aLabel) {
      aProgress(20 + static_cast<int>(std::min<std::int64_t>(70, (aLabel - first + 1) * 70 / cells)));
    };
  PaintPage(aDoc, aPainter, info.CurrentPage(), first, last, target);
}

// Draws the picture into aImage, which is made anew unless it already has
// the size and format needed (a worker's pages reuse one: a fresh
// page-sized picture costs a page fault for every 4 KB of it).
void Picture(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions, const TKVNExportFrame& aFrame,
             const std::function<void(int)>& aProgress, QImage& aImage, QStringList& aProblems)
{
  CheckPictureSize(aOptions.Type, aFrame.Pixels);
  const bool transparent =
      aOptions.Transparent && (aOptions.Type == TZORExport::exPNG || aOptions.Type == TZORExport::exGIF);
  // An opaque picture is drawn straight onto an opaque format: the encoders
  // then take it as it is, with no converted copy of a page-sized picture.
  const QImage::Format format = transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (aImage.size() != aFrame.Pixels || aImage.format() != format) {
    aImage = QImage();
    aImage = QImage(aFrame.Pixels, format);
  }
  if (aImage.isNull())
    throw EZORError(QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.")
                        .arg(aFrame.Pixels.width())
                        .arg(aFrame.Pixels.height()));
  aImage.setDotsPerMeterX(num::Round32(aFrame.Dpi / 0.0254));
  aImage.setDotsPerMeterY(num::Round32(aFrame.Dpi / 0.0254));
  aImage.fill(transparent ? Qt::transparent : Qt::white);
  QPainter painter(&aImage);
  Paint(aDoc, painter, aFrame, ClampExportScale(aOptions.Scale), aProgress, aProblems);
  painter.end();
}

QByteArray Encode(const QImage& aImage, const TKVNExportOptions& aOptions)
{
  // giflib's failures already read "Error saving Bitmap to gif: ...".
  if (aOptions.Type == TZORExport::exGIF) return EncodeGif(aImage, aOptions.Transparent);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const char* format = aOptions.Type == TZORExport::exJPEG ? "jpeg" : Extension(aOptions.Type);
  QImageWriter writer(&buffer, format);
  if (aOptions.Type == TZORExport::exJPEG && aOptions.Quality > 0) writer.setQuality(aOptions.Quality);
  if (aOptions.Type == TZORExport::exPNG) writer.setCompression(kPngCompression);
  const bool keepsAlpha = aOptions.Type == TZORExport::exPNG && aOptions.Transparent;
  if (!writer.write(keepsAlpha ? aImage : aImage.convertToFormat(QImage::Format_RGB32)))
    SavingFailed(aOptions.Type, writer.errorString());
  return bytes;
}

}  // namespace

float ClampExportScale(float aScale)
{
  if (!(aScale >= 0.2f)) return 0.2f;  // NaN too
  return std::min(aScale, 5.0f);
}

TKVNExportFrame ExportFrame(const TKVNBaseLabel& aDoc, const TKVNExportOptions& aOptions)
{
  const TKVNMeasure& m = *aDoc.Measure();
  const double scale = ClampExportScale(aOptions.Scale);
  TKVNExportFrame f;
  f.Dpi = IsDocument(aOptions.Type) ? 300 : 96;
  f.FitMode = aOptions.Fit && aOptions.Page == 0;
  const long double drawScale = static_cast<long double>(std::max<std::int64_t>(1, m.DrawScale()));
  long double widthUm = 0, heightUm = 0;  // paper micrometres
  if (f.FitMode) {
    std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
    aDoc.CheckFit(minX, maxX, minY, maxY);
    const std::int64_t margin = 1000 * static_cast<std::int64_t>(drawScale);
    minX -= margin;
    minY -= margin;
    maxX += margin;
    maxY += margin;
    widthUm = static_cast<long double>(maxX - minX) / drawScale;
    heightUm = static_cast<long double>(maxY - minY) / drawScale;
    f.Origin = QPointF(static_cast<double>(-static_cast<long double>(minX) * f.Dpi / (25400.0L * drawScale)),
                       static_cast<double>(-static_cast<long double>(minY) * f.Dpi / (25400.0L * drawScale)));
  } else {
    widthUm = static_cast<long double>(m.GetSize(TZORMeasureType::mtPaperWidth, false));
    heightUm = static_cast<long double>(m.GetSize(TZORMeasureType::mtPaperHeight, false));
  }
  // At least 10 device pixels each way.
  const long double w = std::max(10.0L, widthUm * scale * f.Dpi / 25400.0L);
  const long double h = std::max(10.0L, heightUm * scale * f.Dpi / 25400.0L);
  f.Pixels = QSize(num::ClampToInt32(num::Round(static_cast<double>(w))), num::ClampToInt32(num::Round(static_cast<double>(h))));
  f.SizeMM = QSizeF(static_cast<double>(w * 25.4L / f.Dpi), static_cast<double>(h * 25.4L / f.Dpi));
  return f;
}

void CheckExportOptions(const TKVNExportOptions& aOptions)
{
  if (aOptions.FileName.isEmpty()) throw EArgumentOutOfRange(QStringLiteral("No file named to export into."));
  if (aOptions.Quality != -1 && (aOptions.Quality < 10 || aOptions.Quality > 100))
    throw EArgumentOutOfRange(QStringLiteral("The quality %1 is outside 10 to 100.").arg(aOptions.Quality));
}

// The dataset entries a host linked to tables of its own, with the tables
// they point at (owned here).
struct TKVNLinkedTables {
  TKVNDatasets Entries{nullptr};
  std::vector<std::unique_ptr<TKVNDataset>> Tables;
};

namespace {

// Copies into aTo the entries of aFrom that a host linked to its tables
// (the document's own CSV and JSON entries come back with its stream), each
// entry and detail pointing at a copy of its table kept in aTables.
void CopyLinkedTables(const TKVNDatasets& aFrom, TKVNDatasets& aTo, std::vector<std::unique_ptr<TKVNDataset>>& aTables)
{
  const auto own = [&aTables](TKVNDataItem& aEntry) {
    if (aEntry.Dataset() == nullptr) return;
    aTables.push_back(std::make_unique<TKVNDataset>(*aEntry.Dataset()));
    aEntry.SetDataset(aTables.back().get());
  };
  for (const auto& from : aFrom) {
    if (from->DataType() != TZORDataType::dtyDataset) continue;
    TKVNDatasetItem& entry = aTo.Add();
    entry.Assign(*from);
    own(entry);
    for (const auto& detail : entry.DataDetails()) own(*detail);
  }
}

// A private document of an export and the tables its entries point at,
// which outlive it (a base is destroyed after the classes that follow it).
struct TExportTables {
  std::vector<std::unique_ptr<TKVNDataset>> Tables;
};
class TExportDocument final : private TExportTables, public TKorvaneFMX {
public:
  void LinkTables(const TKVNLinkedTables& aTables) { CopyLinkedTables(aTables.Entries, Data()->Datasets(), Tables); }
};

}  // namespace

TKVNExportSnapshot TakeExportSnapshot(TKorvaneFMX& aDoc)
{
  TKVNExportSnapshot s;
  QBuffer buffer(&s.Document);
  buffer.open(QIODevice::WriteOnly);
  aDoc.SaveToStream(buffer);
  const TKVNBasePrintInfo& info = *aDoc.PrintInfo();
  s.CurrentPage = std::max(1, info.CurrentPage());
  s.NumLabs = info.NumLabs();
  s.FirstRow = info.FirstRow();
  s.FirstCol = info.FirstCol();
  s.ImageFolder = aDoc.ImageFolder();
  s.OpenImgFolder = aDoc.OpenImgFolder();
  s.LibraryFolder = aDoc.LibraryFolder();
  s.DocumentFolder = aDoc.DocumentFolder();
  if (!aDoc.Data()->SaveJson()) s.Json = aDoc.Data()->Json();
  auto tables = std::make_shared<TKVNLinkedTables>();
  CopyLinkedTables(aDoc.Data()->Datasets(), tables->Entries, tables->Tables);
  s.Tables = std::move(tables);
  return s;
}

namespace {

// The private document of a snapshot with its run prepared, on no page yet.
std::unique_ptr<TKorvaneFMX> RestoreRun(const TKVNExportSnapshot& aSnapshot)
{
  auto doc = std::make_unique<TExportDocument>();
  doc->SetImageFolder(aSnapshot.ImageFolder);
  doc->SetOpenImgFolder(aSnapshot.OpenImgFolder);
  doc->SetLibraryFolder(aSnapshot.LibraryFolder);
  QByteArray bytes = aSnapshot.Document;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  doc->LoadFromStream(buffer);
  // Read from a stream, the copy has no file: its relative CSV name is
  // looked for beside the original's.
  doc->SetDocumentFolder(aSnapshot.DocumentFolder);
  if (aSnapshot.Tables) doc->LinkTables(*aSnapshot.Tables);
  // Kept by the document only in memory, as the data it was given.
  if (!aSnapshot.Json.isEmpty()) doc->Data()->SetJson(aSnapshot.Json);
  TKVNBasePrintInfo& info = *doc->PrintInfo();
  info.SetNumLabs(aSnapshot.NumLabs);
  info.SetFirstRow(aSnapshot.FirstRow);
  info.SetFirstCol(aSnapshot.FirstCol);
  // The preview copies live outside the stream: the run is prepared afresh.
  doc->CheckPrintData();
  return doc;
}

// Refuses a page a prepared run does not have, naming it and the run's last
// page: it would be drawn as blank paper and pass for the page.
void CheckExportPage(const TKorvaneFMX& aDoc, std::int32_t aPage)
{
  CheckRunPage(aPage, aDoc.PrintInfo()->PagesToPrint());
}

// Puts a prepared run on page aPage with the preview copies of its cells
// filled; a page the run does not have is refused (see above).
void GoToExportPage(TKorvaneFMX& aDoc, std::int32_t aPage)
{
  CheckExportPage(aDoc, aPage);
  aDoc.GoToPage(aPage, true, false);
}

}  // namespace

std::unique_ptr<TKorvaneFMX> RestoreExportSnapshot(const TKVNExportSnapshot& aSnapshot,
                                                   const TKVNExportOptions& aOptions)
{
  std::unique_ptr<TKorvaneFMX> doc = RestoreRun(aSnapshot);
  if (!(aOptions.Fit && aOptions.Page == 0)) GoToExportPage(*doc, aOptions.CheckData ? 1 : aSnapshot.CurrentPage);
  return doc;
}

namespace {

// The bytes of the export of aDoc (see ExportPage), progress up to 90;
// what could not be drawn as asked is added to aProblems.
QByteArray ExportBytes(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions, const std::function<void(int)>& progress,
                       QStringList& aProblems, QImage* aCanvas = nullptr)
{
  progress(20);
  const TKVNExportFrame frame = ExportFrame(aDoc, aOptions);
  const float scale = ClampExportScale(aOptions.Scale);
  if (aOptions.Type == TZORExport::exPDF) {
    QByteArray bytes;
    {
      QBuffer file(&bytes);
      file.open(QIODevice::WriteOnly);
      QPdfWriter writer(&file);
      writer.setResolution(frame.Dpi);
      writer.setCreator(QStringLiteral("Ostrelle"));
      const QSizeF mm = frame.SizeMM;
      // The page described upright and turned, as the printer takes paper.
      writer.setPageLayout(QPageLayout(QPageSize(QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                                                 QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                       mm.height() < mm.width() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
      QPainter painter;
      if (!painter.begin(&writer)) throw EInOutError(QStringLiteral("Cannot start the PDF document."));
      painter.fillRect(QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())), Qt::white);
      Paint(aDoc, painter, frame, scale, progress, aProblems);
      if (!painter.end()) throw EInOutError(QStringLiteral("Cannot complete the PDF document."));
    }
    return TagPdfFontSubsets(bytes);
  }
  if (aOptions.Type == TZORExport::exXPS) {
    TKVNXpsWriter writer(frame.SizeMM, frame.Dpi);
    {
      QPainter painter;
      if (!painter.begin(&writer)) throw EInOutError(QStringLiteral("Cannot start the XPS document."));
      painter.fillRect(QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())), Qt::white);
      Paint(aDoc, painter, frame, scale, progress, aProblems);
      painter.end();
    }
    return writer.Package();
  }
  QImage own;
  QImage& image = aCanvas != nullptr ? *aCanvas : own;
  Picture(aDoc, aOptions, frame, progress, image, aProblems);
  progress(90);
  return Encode(image, aOptions);
}

}  // namespace

QStringList ExportPage(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions, const std::function<void(int)>& aProgress)
{
  CheckExportOptions(aOptions);
  const auto progress = [&](int aPercent) {
    if (aProgress) aProgress(aPercent);
  };
  QStringList problems;
  WriteFileSafely(aOptions.FileName, ExportBytes(aDoc, aOptions, progress, problems));
  progress(100);
  return problems;
}

QByteArray TagPdfFontSubsets(const QByteArray& aPdf)
{
  // The subset's tag per font name, from the descriptors; a name seen with
  // two tags is left alone.
  static const QRegularExpression descriptor(QStringLiteral(R"(/FontName /([A-Z]{6})\+([!-~]+?)\s)"));
  std::map<QByteArray, QByteArray> tags;
  std::set<QByteArray> ambiguous;
  const QString latin = QString::fromLatin1(aPdf);
  for (auto it = descriptor.globalMatch(latin); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QByteArray name = m.captured(2).toLatin1(), tag = m.captured(1).toLatin1();
    const auto [at, added] = tags.emplace(name, tag);
    if (!added && at->second != tag) ambiguous.insert(name);
  }
  for (const QByteArray& name : ambiguous) tags.erase(name);
  const qsizetype xref = aPdf.lastIndexOf("\nxref\n");
  const qsizetype startxref = aPdf.lastIndexOf("\nstartxref\n");
  if (tags.empty() || xref < 0 || startxref < xref) return aPdf;

  // The body with the tags put in, and where each insertion went (offsets
  // of the original).
  QByteArray out;
  out.reserve(aPdf.size() + 64);
  std::vector<std::pair<qsizetype, qsizetype>> inserted;  // original offset, bytes inserted before it (running)
  qsizetype done = 0, extra = 0;
  static const QByteArray key = "/BaseFont /";
  for (qsizetype at = aPdf.indexOf(key); at >= 0 && at < xref; at = aPdf.indexOf(key, at + 1)) {
    const qsizetype nameAt = at + key.size();
    qsizetype end = nameAt;
    while (end < aPdf.size() && aPdf[end] > ' ' && aPdf[end] != '/' && aPdf[end] != '>' && aPdf[end] != '[') ++end;
    const auto tag = tags.find(aPdf.mid(nameAt, end - nameAt));
    if (tag == tags.end()) continue;
    out.append(aPdf.constData() + done, nameAt - done);
    out.append(tag->second).append('+');
    extra += tag->second.size() + 1;
    inserted.emplace_back(nameAt, extra);
    done = nameAt;
  }
  if (inserted.empty()) return aPdf;
  out.append(aPdf.constData() + done, xref - done);
  const auto moved = [&](qsizetype aOffset) {
    qsizetype shift = 0;
    for (const auto& [where, total] : inserted)
      if (where <= aOffset) shift = total;
    return aOffset + shift;
  };

  // The cross-reference table: one section of fixed 20-byte entries, the
  // offsets of objects in use moved by what was inserted before them.
  static const QRegularExpression entry(QStringLiteral(R"((\d{10}) (\d{5}) n)"));
  QString table = latin.mid(xref, startxref - xref);
  QString rebuilt;
  qsizetype last = 0;
  for (auto it = entry.globalMatch(table); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    rebuilt += table.mid(last, m.capturedStart(1) - last);
    rebuilt += QStringLiteral("%1").arg(moved(m.captured(1).toLongLong()), 10, 10, QLatin1Char('0'));
    last = m.capturedEnd(1);
  }
  rebuilt += table.mid(last);
  out.append(rebuilt.toLatin1());
  // startxref and the number after it.
  const qsizetype numberAt = startxref + static_cast<qsizetype>(qstrlen("\nstartxref\n"));
  qsizetype numberEnd = numberAt;
  while (numberEnd < aPdf.size() && aPdf[numberEnd] >= '0' && aPdf[numberEnd] <= '9') ++numberEnd;
  bool ok = false;
  const qsizetype oldStart = aPdf.mid(numberAt, numberEnd - numberAt).toLongLong(&ok);
  if (!ok) return aPdf;
  out.append(aPdf.constData() + startxref, numberAt - startxref);
  out.append(QByteArray::number(oldStart + extra));
  out.append(aPdf.constData() + numberEnd, aPdf.size() - numberEnd);
  return out;
}

std::int32_t ExportWorkers(std::int32_t aPages, std::int32_t aWorkers)
{
  const std::int32_t wanted = aWorkers > 0 ? aWorkers : std::max(1, QThread::idealThreadCount());
  return std::clamp(wanted, 1, std::max(1, aPages));
}

QStringList ExportPages(const TKVNExportSnapshot& aSnapshot, const TKVNExportOptions& aOptions,
                        std::int32_t aFirstPage, std::int32_t aLastPage,
                        const std::function<QString(std::int32_t)>& aFileFor, std::int32_t aWorkers,
                        const std::function<void(int)>& aProgress)
{
  const auto progress = [&](int aPercent) {
    if (aProgress) aProgress(aPercent);
  };
  TKVNExportOptions options = aOptions;
  options.Fit = false;  // a page range is pages
  options.CheckData = false;
  // A reversed range is a mistake, not an empty export: answering "done"
  // with nothing written would pass for a finished export.
  CheckPageOrder(aFirstPage, aLastPage);
  // The range is checked against the run before anything is asked or made
  // for its pages: a range far past the run would otherwise name and hold a
  // file for every page it does not have. The copy restored to learn the
  // run's length is the first worker's.
  std::unique_ptr<TKorvaneFMX> spare = RestoreRun(aSnapshot);
  CheckExportPage(*spare, aFirstPage);
  CheckExportPage(*spare, aLastPage);
  const std::int32_t pages = aLastPage - aFirstPage + 1;
  std::vector<QString> files(static_cast<std::size_t>(pages));
  for (std::int32_t i = 0; i < pages; ++i) {
    files[static_cast<std::size_t>(i)] = aFileFor(aFirstPage + i);
    options.FileName = files[static_cast<std::size_t>(i)];
    CheckExportOptions(options);
  }
  const std::int32_t workers = ExportWorkers(pages, aWorkers);
  // Pages are handed out in order; a worker waits when it would run more
  // than two pages per worker ahead of the writer, so memory stays bounded.
  const std::int32_t window = 2 * workers;

  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::optional<QByteArray>> ready(static_cast<std::size_t>(pages));
  // What each page could not draw as asked, answered in page order.
  std::vector<QStringList> problems(static_cast<std::size_t>(pages));
  std::int32_t next = 0;     // next page index to hand out
  std::int32_t written = 0;  // pages written, in order
  bool stop = false;
  QString failure;
  const auto fail = [&](const QString& aWhy) {
    std::lock_guard guard(lock);
    if (failure.isEmpty()) failure = aWhy;
    stop = true;
    changed.notify_all();
  };

  const auto work = [&] {
    try {
      TKVNExportOptions own = options;
      std::unique_ptr<TKorvaneFMX> doc;
      QImage canvas;
      for (;;) {
        std::int32_t index = 0;
        {
          std::unique_lock guard(lock);
          changed.wait(guard, [&] { return stop || next >= pages || next < written + window; });
          if (stop || next >= pages) return;
          index = next++;
          if (!doc && spare) doc = std::move(spare);
        }
        const std::int32_t page = aFirstPage + index;
        own.FileName = files[static_cast<std::size_t>(index)];
        own.Page = page;
        // The private copy of this worker, made once and moved from page to
        // page (going to a page depends on nothing but the page).
        if (!doc) doc = RestoreRun(aSnapshot);
        GoToExportPage(*doc, page);
        QStringList pageProblems;
        QByteArray bytes = ExportBytes(*doc, own, [](int) {}, pageProblems, &canvas);
        std::lock_guard guard(lock);
        ready[static_cast<std::size_t>(index)] = std::move(bytes);
        problems[static_cast<std::size_t>(index)] = std::move(pageProblems);
        changed.notify_all();
      }
    } catch (const EZORError& e) {
      fail(e.Message());
    } catch (const std::exception& e) {
      fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
      fail(QStringLiteral("The export failed."));
    }
  };

  progress(0);
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (std::int32_t i = 0; i < workers; ++i) threads.emplace_back(work);
  // The calling thread writes the files in page order as they are ready.
  bool writerFailed = false;
  try {
    while (written < pages) {
      QByteArray bytes;
      {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return stop || ready[static_cast<std::size_t>(written)].has_value(); });
        if (stop) break;
        bytes = std::move(*ready[static_cast<std::size_t>(written)]);
        ready[static_cast<std::size_t>(written)].reset();
      }
      WriteFileSafely(files[static_cast<std::size_t>(written)], bytes);
      {
        std::lock_guard guard(lock);
        ++written;
        changed.notify_all();
      }
      if (written < pages) progress(static_cast<int>(static_cast<std::int64_t>(written) * 100 / pages));
    }
  } catch (const EZORError& e) {
    writerFailed = true;
    fail(e.Message());
  } catch (const std::exception& e) {
    writerFailed = true;
    fail(QString::fromLocal8Bit(e.what()));
  }
  for (std::thread& t : threads) t.join();
  // A worker that failed stopped the others once they had drawn the page in
  // hand: every page before the failing one is drawn now, and is written,
  // so that a page range that fails part-way keeps the pages it reached.
  if (!failure.isEmpty() && !writerFailed) {
    try {
      for (; written < pages && ready[static_cast<std::size_t>(written)].has_value(); ++written)
        WriteFileSafely(files[static_cast<std::size_t>(written)], *ready[static_cast<std::size_t>(written)]);
    } catch (...) {
      // The first failure is the one reported.
    }
  }
  if (!failure.isEmpty()) throw EZORError(failure);
  progress(100);
  QStringList all;
  for (QStringList& page : problems) all << page;
  return all;
}
