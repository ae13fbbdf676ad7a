#include "component/page_export.h"

#include "component/gif_writer.h"
#include "component/korvane.h"
#include "component/page_painter.h"
#include "component/xps_writer.h"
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

#include <algorithm>

namespace {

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

// Draws the page (or the fitted drawing) on a painter already scaled.
void Paint(TKorvaneFMX& aDoc, QPainter& aPainter, const TKVNExportFrame& aFrame, float aScale,
           const std::function<void(int)>& aProgress)
{
  TKVNPageTarget target;
  target.State = TZORDrawState::dsExport;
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

QImage Picture(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions, const TKVNExportFrame& aFrame,
               const std::function<void(int)>& aProgress)
{
  CheckPictureSize(aOptions.Type, aFrame.Pixels);
  const bool transparent =
      aOptions.Transparent && (aOptions.Type == TZORExport::exPNG || aOptions.Type == TZORExport::exGIF);
  QImage image(aFrame.Pixels, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    throw EZORError(QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.")
                        .arg(aFrame.Pixels.width())
                        .arg(aFrame.Pixels.height()));
  image.setDotsPerMeterX(num::Round32(aFrame.Dpi / 0.0254));
  image.setDotsPerMeterY(num::Round32(aFrame.Dpi / 0.0254));
  image.fill(transparent ? Qt::transparent : Qt::white);
  QPainter painter(&image);
  Paint(aDoc, painter, aFrame, ClampExportScale(aOptions.Scale), aProgress);
  painter.end();
  return image;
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
  return s;
}

std::unique_ptr<TKorvaneFMX> RestoreExportSnapshot(const TKVNExportSnapshot& aSnapshot,
                                                   const TKVNExportOptions& aOptions)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  doc->SetImageFolder(aSnapshot.ImageFolder);
  doc->SetOpenImgFolder(aSnapshot.OpenImgFolder);
  doc->SetLibraryFolder(aSnapshot.LibraryFolder);
  QByteArray bytes = aSnapshot.Document;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  doc->LoadFromStream(buffer);
  TKVNBasePrintInfo& info = *doc->PrintInfo();
  info.SetNumLabs(aSnapshot.NumLabs);
  info.SetFirstRow(aSnapshot.FirstRow);
  info.SetFirstCol(aSnapshot.FirstCol);
  // The preview copies live outside the stream: the run is prepared afresh
  // and put on the page to draw.
  doc->CheckPrintData();
  if (!(aOptions.Fit && aOptions.Page == 0))
    doc->GoToPage(aOptions.CheckData ? 1 : aSnapshot.CurrentPage, true, false);
  return doc;
}

void ExportPage(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions, const std::function<void(int)>& aProgress)
{
  CheckExportOptions(aOptions);
  const auto progress = [&](int aPercent) {
    if (aProgress) aProgress(aPercent);
  };
  progress(20);
  const TKVNExportFrame frame = ExportFrame(aDoc, aOptions);
  const float scale = ClampExportScale(aOptions.Scale);
  if (aOptions.Type == TZORExport::exPDF) {
    WriteFileSafely(aOptions.FileName, [&](QIODevice& aFile) {
      QPdfWriter writer(&aFile);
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
      Paint(aDoc, painter, frame, scale, progress);
      if (!painter.end()) throw EInOutError(QStringLiteral("Cannot complete the PDF document."));
    });
  } else if (aOptions.Type == TZORExport::exXPS) {
    TKVNXpsWriter writer(frame.SizeMM, frame.Dpi);
    {
      QPainter painter;
      if (!painter.begin(&writer)) throw EInOutError(QStringLiteral("Cannot start the XPS document."));
      painter.fillRect(QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())), Qt::white);
      Paint(aDoc, painter, frame, scale, progress);
      painter.end();
    }
    WriteFileSafely(aOptions.FileName, writer.Package());
  } else {
    const QImage image = Picture(aDoc, aOptions, frame, progress);
    progress(90);
    WriteFileSafely(aOptions.FileName, Encode(image, aOptions));
  }
  progress(100);
}
