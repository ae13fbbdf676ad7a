/*
 * Draws documents and single items into images or PDFs and measures what came out. PaintImage and
 * PaintPdf own the canvas and the drawing context and hand the context to a callback;
 * RenderToImage, RenderItem and PrintToPdf supply callbacks that first run Prepare and then draw
 * through kvnrender. Finished PDFs are read back by running poppler tools and parsing their text
 * or PNG output. The probes work on plain QImages, so they serve direct drawings and rasterised
 * PDFs alike. The last part builds picture files, one of which announces a false size in its
 * header.
 */
#include "render/support/render_test_support.h"

#include "document/base_item.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "render/canvas.h"
#include "render/closed_shape_renderers.h"
#include "render/curve_renderers.h"
#include "render/render_frame.h"
#include "support/external_tool.h"
#include "support/test_data.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using enum TZORItemType;

// ---------------------------------------------------------------- document

TRenderDocument::TRenderDocument() = default;

TKVNBaseItem* TRenderDocument::CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake)
{
  if (kvnrender::HasRenderer(aType)) return kvnrender::CreateRenderer(*this, aType);
  return TTestDocument::CreateItemOfType(aType, aMake);
}

void TRenderDocument::ReadStreamItem(std::int32_t aVersion, TZORBinaryReader& aReader)
{
  kvnrender::ReadItem(*this, aVersion, TZORReadType::rdNormal, aReader);
}

void TRenderDocument::SetLabelMM(float aWidth, float aHeight)
{
  Measure()->SetPaperSizeMM(aWidth, aHeight);
  Measure()->SetLabelSizeMM(aWidth, aHeight);
}

// ---------------------------------------------------------------- drawing

QSize LabelPixels(const TKVNBaseLabel& aDoc, int aDpi)
{
  // Label sizes are micrometres, 25400 to the inch. Rounding up keeps the partly covered last
  // column or row: 60 mm at 300 dpi is 708.66, so 709 pixels.
  const auto px = [aDpi](std::int64_t v) { return static_cast<int>(std::ceil(static_cast<double>(v) * aDpi / 25400.0)); };
  return QSize(px(aDoc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false)),
               px(aDoc.Measure()->GetSize(TZORMeasureType::mtLabelHeight, false)));
}

QImage PaintImage(QSize aSize, int aDpi, TZORDrawState aState, const std::function<void(TKVNDraw&)>& aPaint)
{
  QImage image(aSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  // Set before the painter opens on the image, because Qt derives sizes such as fonts in points
  // from the device's resolution. 300 dpi becomes 11811 dots per metre.
  const int dpm = static_cast<int>(std::lround(aDpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  QPainter painter(&image);
  TKVNCanvas canvas(painter);
  TKVNDraw draw;
  // Scale 1 is for callbacks that paint without a document; Prepare sets the resolution again with
  // the document's DrawScale.
  draw.SetResolution(aDpi, aDpi, 1);
  draw.ResetMatrix(aState);
  if (aState == TZORDrawState::dsPrint)
    draw.pC = &canvas;
  else
    draw.kC = &canvas;
  // The context points at a canvas on this stack frame, so the callback must not keep it after
  // returning.
  aPaint(draw);
  // The painter has to let go of the image before the image is returned.
  painter.end();
  return image;
}

namespace {

// Runs inside the paint callback, after ResetMatrix has been called with the state, since the
// state decides which offset fields are filled.
void Prepare(TKVNDraw& aDraw, const TKVNBaseLabel& aDoc, int aDpi, const TRenderOptions& aOptions)
{
  aDraw.SetResolution(aDpi, aDpi, aDoc.Measure()->DrawScale());
  if (aDraw.State == TZORDrawState::dsPrint) {
    // The printer offset is held in whole units, so fractions are rounded here (2.5 becomes 3),
    // while the screen offset below keeps them.
    aDraw.DX = static_cast<std::int32_t>(std::lround(aOptions.Offset.x()));
    aDraw.DY = static_cast<std::int32_t>(std::lround(aOptions.Offset.y()));
  } else {
    aDraw.DSX = static_cast<float>(aOptions.Offset.x());
    aDraw.DSY = static_cast<float>(aOptions.Offset.y());
  }
  aDraw.aRow = aOptions.Row;
  aDraw.aCol = aOptions.Col;
  // Comes last so that the caller's settings win over everything set above.
  if (aOptions.Setup) aOptions.Setup(aDraw);
}

// The filter for drawing whole documents. RenderItem does not apply it.
bool Shown(const TKVNBaseItem& aItem) { return aItem.IsVisible(); }

}  // namespace

QImage RenderToImage(TKVNBaseLabel& aDoc, int aDpi, const TRenderOptions& aOptions)
{
  // QSize::isEmpty is true as soon as one side is zero or less, so a size of 100 x 0 also falls
  // back to the label's.
  const QSize size = aOptions.Size.isEmpty() ? LabelPixels(aDoc, aDpi) : aOptions.Size;
  return PaintImage(size, aDpi, aOptions.State, [&](TKVNDraw& d) {
    Prepare(d, aDoc, aDpi, aOptions);
    kvnrender::DrawItems(d, aDoc, Shown);
  });
}

QImage RenderItem(TKVNBaseItem& aItem, int aDpi, const TRenderOptions& aOptions)
{
  const QSize size = aOptions.Size.isEmpty() ? LabelPixels(aItem.ZOLab(), aDpi) : aOptions.Size;
  return PaintImage(size, aDpi, aOptions.State, [&](TKVNDraw& d) {
    Prepare(d, aItem.ZOLab(), aDpi, aOptions);
    kvnrender::DrawItem(d, aItem);
  });
}

bool PaintPdf(const QString& aFileName, QSizeF aSizeMM, int aDpi, const std::function<void(TKVNDraw&)>& aPaint)
{
  QPdfWriter writer(aFileName);
  writer.setResolution(aDpi);
  // ExactMatch matters: Qt's default fuzzy matching would swap a label size within a few points of
  // a standard page for that page.
  writer.setPageSize(QPageSize(aSizeMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
  // With margins the painter's origin would move in from the page corner and shift every position.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  // The painter is created without a device so that a failed start, such as a file that cannot be
  // opened, can be reported here; aPaint is then not run.
  if (!painter.begin(&writer)) return false;
  TKVNCanvas canvas(painter);
  TKVNDraw draw;
  draw.SetResolution(aDpi, aDpi, 1);
  draw.ResetMatrix(TZORDrawState::dsPrint);
  draw.pC = &canvas;
  aPaint(draw);
  return painter.end();
}

bool PrintToPdf(TKVNBaseLabel& aDoc, const QString& aFileName, int aDpi)
{
  // Micrometres to the millimetres PaintPdf expects: 60000 becomes 60.0.
  const QSizeF size(aDoc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false) / 1000.0,
                    aDoc.Measure()->GetSize(TZORMeasureType::mtLabelHeight, false) / 1000.0);
  return PaintPdf(aFileName, size, aDpi, [&](TKVNDraw& d) {
    // The default options say dsPreview, but Prepare reads the state from the context, which
    // PaintPdf has already put into dsPrint.
    Prepare(d, aDoc, aDpi, {});
    kvnrender::DrawItems(d, aDoc, Shown);
  });
}

// ---------------------------------------------------------------- poppler

bool PopplerAvailable()
{
  // Also where a test only leaves the PDF out without poppler: under CI that
  // is a failure too.
  return reftool::Require(reftool::Available(QStringLiteral("pdfinfo")) &&
                              reftool::Available(QStringLiteral("pdftoppm")) &&
                              reftool::Available(QStringLiteral("pdftotext")),
                          "poppler-utils is not installed");
}

std::optional<QString> PdfInfo(const QString& aFileName)
{
  const auto out = reftool::Run(QStringLiteral("pdfinfo"), {aFileName});
  if (!out) return std::nullopt;
  return QString::fromUtf8(*out);
}

std::optional<QSizeF> PdfPageSize(const QString& aFileName)
{
  const auto info = PdfInfo(aFileName);
  if (!info) return std::nullopt;
  // A 60 x 40 mm label reads as about 170.08 x 113.39 points. The pattern is not tied to the
  // line's end, so a paper name after "pts" does no harm.
  const QRegularExpression re(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
  const QRegularExpressionMatch m = re.match(*info);
  if (!m.hasMatch()) return std::nullopt;
  return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

std::optional<QImage> RasterisePdf(const QString& aFileName, int aDpi, int aPage)
{
  const QString prefix = aFileName + QStringLiteral(".raster");
  const QString page = QString::number(aPage);
  // The same page as first and last limits the run to one page, and -singlefile keeps the page
  // number out of the file name. For "s.pdf" the result is "s.pdf.raster.png" beside the PDF,
  // overwritten by the next call for that PDF.
  if (!reftool::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(aDpi), QStringLiteral("-f"), page,
                                                 QStringLiteral("-l"), page, QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), aFileName, prefix}))
    return std::nullopt;
  QImage image(prefix + QStringLiteral(".png"));
  if (image.isNull()) return std::nullopt;
  return image.convertToFormat(QImage::Format_ARGB32);
}

std::vector<TPdfImage> PdfImages(const QString& aFileName)
{
  // "page num type width height color comp bpc enc interp object ID x-ppi
  // y-ppi size ratio", two lines of heading first.
  std::vector<TPdfImage> images;
  // An empty list can mean that the tool failed as well as that the PDF has no pictures.
  const auto out = reftool::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), aFileName});
  if (!out) return images;
  const QList<QByteArray> lines = out->split('\n');
  for (qsizetype i = 2; i < lines.size(); ++i) {
    // The columns are padded with runs of spaces; simplified() reduces them to one, so that each
    // index below meets its column.
    const QList<QByteArray> f = lines[i].simplified().split(' ');
    // The size check drops the blank last line. A soft mask has a row of its own, and skipping it
    // keeps a picture with transparency from counting twice.
    if (f.size() < 14 || f[2] == "smask") continue;
    images.push_back({f[0].toInt(), QSize(f[3].toInt(), f[4].toInt()), f[10].toInt(), f[12].toInt(), f[13].toInt()});
  }
  return images;
}

std::vector<TPdfWord> PdfWords(const QString& aFileName)
{
  std::vector<TPdfWord> words;
  const auto out = reftool::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), aFileName, QStringLiteral("-")});
  if (!out) return words;
  // The "re" delimiter is needed because the pattern itself contains a bracket followed by a
  // quote, which would end a plain raw string.
  const QRegularExpression re(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  auto it = re.globalMatch(QString::fromUtf8(*out));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  return words;
}

// ---------------------------------------------------------------- probes

QPoint PixelOf(std::int64_t x, std::int64_t y, int aDpi, QPointF aOffset)
{
  // floor, not a cast alone, keeps points left of or above the image outside it: -10 micrometres
  // at 300 dpi is -0.12 and gives pixel -1, where truncation would give 0. 10 mm gives 118.11, so
  // pixel 118.
  return QPoint(static_cast<int>(std::floor(static_cast<double>(x) * aDpi / 25400.0 + aOffset.x())),
                static_cast<int>(std::floor(static_cast<double>(y) * aDpi / 25400.0 + aOffset.y())));
}

QRgb ProbeAt(const QImage& aImage, std::int64_t x, std::int64_t y, int aDpi, QPointF aOffset)
{
  const QPoint p = PixelOf(x, y, aDpi, aOffset);
  // A point outside the image reads as white, so a probe there looks like bare paper.
  return aImage.valid(p) ? aImage.pixel(p) : qRgb(255, 255, 255);
}

// The threshold itself is not ink: at 128, grey 127 counts and grey 128 does not.
bool IsInk(QRgb aPixel, int aThreshold) { return qGray(aPixel) < aThreshold; }

int InkCount(const QImage& aImage, const QRect& aRect, int aThreshold)
{
  int n = 0;
  // Clipping keeps pixel() inside the image; a rectangle wholly outside leaves nothing to loop
  // over. QRect's right and bottom are inclusive, hence the <= below.
  const QRect r = aRect.intersected(aImage.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += IsInk(aImage.pixel(x, y), aThreshold) ? 1 : 0;
  return n;
}

QRect InkBounds(const QImage& aImage, const QRect& aRect, int aThreshold)
{
  // Starts null, and uniting a null rectangle with another gives the other, so the first ink pixel
  // sets the bounds.
  QRect bounds;
  const QRect r = aRect.intersected(aImage.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (IsInk(aImage.pixel(x, y), aThreshold)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

TInkSpan InkSpanX(const QImage& aImage, const QRect& aRect)
{
  const QRect r = aRect.intersected(aImage.rect());
  TInkSpan span;
  // Keeps the "no ink" default and avoids dividing by a height of zero in darkness.
  if (r.isEmpty()) return span;
  const auto darkness = [&](int x) {
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) sum += (255 - qGray(aImage.pixel(x, y))) / 255.0;
    return sum / r.height();
  };
  // Below this a column holds no more than the rounding of a white pixel.
  constexpr double kTrace = 0.04;
  for (int x = r.left(); x <= r.right(); ++x)
    if (const double d = darkness(x); d > kTrace) {
      // The ink is taken to fill the column's right part. With darkness 0.25 in column 10 and 0.5
      // in column 20, Left is 10.75, Right is 20.5 and the width 9.75.
      span.Left = x + 1 - std::min(d, 1.0);
      break;
    }
  for (int x = r.right(); x >= r.left(); --x)
    if (const double d = darkness(x); d > kTrace) {
      span.Right = x + std::min(d, 1.0);
      break;
    }
  return span;
}

oracle::GreyImage ToGrey(const QImage& aImage, const QRect& aRegion, int aQuiet)
{
  const QRect r = aRegion.intersected(aImage.rect());
  oracle::GreyImage grey;
  grey.width = r.width() + 2 * aQuiet;
  grey.height = r.height() + 2 * aQuiet;
  // Everything starts white and only the region is copied in, which leaves the quiet zone
  // standing. A 100 x 50 region with 20 pixels around it becomes 140 x 90, its first pixel at
  // index 20 x 140 + 20 = 2820.
  grey.pixels.assign(static_cast<std::size_t>(grey.width) * grey.height, 255);
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x)
      grey.pixels[static_cast<std::size_t>(y + aQuiet) * grey.width + x + aQuiet] =
          static_cast<std::uint8_t>(qGray(aImage.pixel(r.left() + x, r.top() + y)));
  return grey;
}

std::optional<oracle::Decoded> DecodeRegion(const QImage& aImage, const QRect& aRegion, const std::string& aFormat)
{
  return oracle::Decode(ToGrey(aImage, aRegion), aFormat);
}

QString TempPath(const QString& aName)
{
  // One folder for the whole process, made on the first call and removed with its contents at
  // exit. The same name gives the same path again, so tests that must not share a file need
  // different names.
  static QTemporaryDir dir;
  return dir.filePath(aName);
}

namespace {

// The CRC of PNG chunks (ISO 3309, as zlib's crc32).
std::uint32_t PngCrc(const char* aData, qsizetype aSize)
{
  std::uint32_t crc = 0xFFFFFFFFu;
  for (qsizetype i = 0; i < aSize; ++i) {
    crc ^= static_cast<std::uint8_t>(aData[i]);
    // Subtracting the low bit from zero gives all ones or all zeros, which applies the reflected
    // CRC-32 polynomial only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(QByteArray& aBytes, qsizetype aAt, std::uint32_t aValue)
{
  // Highest byte first, as PNG stores numbers: 20000 is written as 00 00 4E 20. The caller makes
  // sure that four bytes exist at aAt.
  for (int k = 0; k < 4; ++k) aBytes[aAt + k] = static_cast<char>((aValue >> (24 - 8 * k)) & 0xFF);
}

}  // namespace

QByteArray PngAnnouncing(const QByteArray& aPng, std::uint32_t aWidth, std::uint32_t aHeight)
{
  // The signature (8 bytes), then the IHDR chunk: length, type, width,
  // height, five one-byte fields, and the CRC of type and data.
  QByteArray png = aPng;
  // 33 bytes are the signature (8), length (4), type (4), data (13) and CRC (4). Anything shorter
  // or without IHDR comes back unchanged, and the writes below stay in range.
  if (png.size() < 33 || png.mid(12, 4) != "IHDR") return png;
  PutBigEndian(png, 16, aWidth);
  PutBigEndian(png, 20, aHeight);
  // Must follow both size writes, as the sum covers them: 17 bytes from the type at 12 up to the
  // CRC at 29. With a stale CRC a reader could reject the header for its checksum instead of
  // meeting the announced size.
  PutBigEndian(png, 29, PngCrc(png.constData() + 12, 17));
  return png;
}

QByteArray RedBlueJpeg(int aWidth, int aHeight, bool aProgressive)
{
  QImage picture(aWidth, aHeight, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // The temporary painter ends with this statement, so the picture is finished before it is
  // encoded. An odd width gives blue the extra column: 5 pixels are 2 red and 3 blue.
  QPainter(&picture).fillRect(0, 0, aWidth / 2, aHeight, Qt::red);
  return JpegBytes(picture, aProgressive);
}

TPictureFiles MakePictureFiles(const QString& aFolder, int aWidth, int aHeight)
{
  const QDir folder(aFolder);
  // Creates missing parent folders too; saving a file would not.
  QDir().mkpath(aFolder);
  const TPictureFiles files{folder.filePath(QStringLiteral("good.png")), folder.filePath(QStringLiteral("cut.png")),
                            folder.filePath(QStringLiteral("notes.jpg")), folder.filePath(QStringLiteral("huge.png"))};
  QImage picture(aWidth, aHeight, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QPainter(&picture).fillRect(0, 0, aWidth / 2, aHeight, Qt::red);
  picture.save(files.Good, "PNG");
  // The cut and huge files are derived from the bytes as saved, so they differ from good.png only
  // in the missing half or the header.
  const QByteArray png = FileBytes(files.Good);
  const auto write = [](const QString& aPath, const QByteArray& aBytes) {
    QFile file(aPath);
    if (file.open(QIODevice::WriteOnly)) file.write(aBytes);
  };
  write(files.Cut, png.left(png.size() / 2));
  write(files.Text, QByteArrayLiteral("Shopping list: bread, milk.\n"));
  write(files.Huge, PngAnnouncing(png, kHugeSide, kHugeSide));
  return files;
}
