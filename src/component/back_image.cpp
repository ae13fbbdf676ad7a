// The background image of label cells: on the printer, on screens and in
// exports, decoded at the size the label shows it through the picture
// cache, one reading kept between paints.

#include "component/back_image.h"

#include "component/korvane.h"
#include "document/layer.h"
#include "document/measure.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/picture_cache.h"
#include "render/picture_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

TKVNBackPlacement BackImagePlacement(TZORAngle aAngle, QPointF aOrigin, std::int64_t aLabelWidth,
                                     std::int64_t aLabelHeight, const std::int32_t (&aMargins)[4], double aKX,
                                     double aKY)
{
  // The margin that lies on each side of the cell once the picture is turned.
  const int turn = static_cast<int>(aAngle);  // quarter turns
  const auto margin = [&](int aSide) { return static_cast<double>(aMargins[(aSide + turn) % 4]); };
  TKVNBackPlacement p;
  const double left = aOrigin.x() + margin(0) * aKX;
  const double top = aOrigin.y() + margin(1) * aKY;
  const double right = aOrigin.x() + static_cast<double>(aLabelWidth) * aKX - margin(2) * aKX;
  const double bottom = aOrigin.y() + static_cast<double>(aLabelHeight) * aKY - margin(3) * aKY;
  p.Rect = QRectF(QPointF(left, top), QPointF(right, bottom));
  const double w = p.Rect.width(), h = p.Rect.height();
  p.Rotation = -90.0f * static_cast<float>(turn);
  if (turn == 0)
    p.Dest = p.Rect;
  else if (turn == 2)
    p.Dest = QRectF(-w / 2, -h / 2, w, h);
  else
    p.Dest = QRectF(-h / 2, -w / 2, h, w);
  return p;
}

namespace {

void DrawPlaced(QPainter& aPainter, const QImage& aImage, const TKVNBackPlacement& aPlace)
{
  aPainter.save();
  aPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (aPlace.Rotation != 0) {
    aPainter.translate(aPlace.Rect.center());
    aPainter.rotate(aPlace.Rotation);
  }
  try {
    aPainter.drawImage(aPlace.Dest, aImage);
  } catch (...) {
    aPainter.restore();
    throw;
  }
  aPainter.restore();
}

TKVNBackPlacement Placement(const TKorvaneFMX& aDoc, const TKVNLayer& aLayer, QPointF aOrigin, double aKX,
                            double aKY)
{
  const std::int32_t margins[4] = {aLayer.BaseImgMarLeft(), aLayer.BaseImgMarTop(), aLayer.BaseImgMarRight(),
                                   aLayer.BaseImgMarBottom()};
  return BackImagePlacement(aDoc.Angle(), aOrigin, aDoc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false),
                            aDoc.Measure()->GetSize(TZORMeasureType::mtLabelHeight, false), margins, aKX, aKY);
}

}  // namespace

TKVNLayer* TKorvaneFMX::BackLayer(TZOLayerOpts aNeeded) const
{
  if (IdxLayerBack() < 1 || IdxLayerBack() > LayersCount()) return nullptr;
  TKVNLayer* layer = GetLayer(IdxLayerBack());
  for (std::uint8_t o = 0; o <= static_cast<std::uint8_t>(TZOLayerOp::lopExportBack); ++o)
    if (aNeeded.Contains(static_cast<TZOLayerOp>(o)) && !layer->Options().Contains(static_cast<TZOLayerOp>(o)))
      return nullptr;
  return layer;
}

TKorvaneFMX::TBackReading TKorvaneFMX::ReadBack(const QByteArray& aBytes, const QString& aFile)
{
  TBackReading reading;
  reading.Bytes = aBytes;
  reading.File = aFile;
  reading.Read = true;
  // A file's picture is its content as read now: what is decoded and kept
  // under its digest is that content's, whatever becomes of the file.
  reading.Content = aBytes;
  if (QFile file(aFile); reading.Content.isEmpty() && !aFile.isEmpty() && file.open(QIODevice::ReadOnly))
    reading.Content = file.readAll();
  if (!reading.Content.isEmpty()) {
    reading.Digest = PictureDigest(reading.Content);
    reading.Size = PictureHeader(reading.Content).Size;
  }
  return reading;
}

QImage TKorvaneFMX::BackPicture(const TBackReading& aReading, const TKVNLayer& aLayer) const
{
  if (aReading.Digest.isEmpty()) return {};
  // The picture's own orientation in the label's area inside the margins
  // on paper at kPictureDpi: it is stretched over it.
  constexpr double k = kPictureDpi / 25400.0;
  const QSizeF needed = Placement(*this, aLayer, QPointF(), k, k).Dest.size();
  return CachedPicture(aReading.Digest, aReading.Size, needed, false, aReading.Content).Image;
}

QImage TKorvaneFMX::DecodeBackImage(const TKVNLayer& aLayer)
{
  const QByteArray& bytes = aLayer.ImageBytes();
  // A file gone since it was read prints as read, as the item's does.
  const QString file = bytes.isEmpty() ? ImageFilePath(aLayer.FileImg()) : QString();
  TBackReading reading;
  {
    std::lock_guard lock(fImageLock);
    // The same bytes (shared with the layer, or equal) or the same file:
    // no new reading for each label. A file the surface shows prints as the
    // surface's reading found it.
    const auto same = [&](const TBackReading& aReading) {
      return aReading.Read && aReading.File == file && aReading.Bytes.size() == bytes.size() &&
             (aReading.Bytes.constData() == bytes.constData() || aReading.Bytes == bytes);
    };
    if (same(fBackShown) && !file.isEmpty())
      fBackPrinted = fBackShown;
    else if (!same(fBackPrinted))
      fBackPrinted = ReadBack(bytes, file);
    reading = fBackPrinted;
  }
  return BackPicture(reading, aLayer);
}

void TKorvaneFMX::PrintBackImage(TKVNDraw& aDraw)
{
  const TKVNLayer* layer = BackLayer({TZOLayerOp::lopVisible, TZOLayerOp::lopPrintBack});
  if (layer == nullptr || aDraw.pC == nullptr) return;
  const QImage image = DecodeBackImage(*layer);
  if (image.isNull()) return;
  const double kx = aDraw.BDpix * static_cast<double>(aDraw.DrawScale);
  const double ky = aDraw.BDpiy * static_cast<double>(aDraw.DrawScale);
  DrawPlaced(aDraw.pC->Painter(), image, Placement(*this, *layer, QPointF(aDraw.DX, aDraw.DY), kx, ky));
}

void TKorvaneFMX::EmbedBackImage(TKVNLayer& aLayer, const QByteArray& aBytes)
{
  aLayer.SetImageBytes(aBytes);
  SetModified(true);
}

QImage TKorvaneFMX::BackImage()
{
  TKVNLayer* layer = BackLayer({TZOLayerOp::lopVisible});
  if (layer == nullptr) return {};
  return ShownBackImage(*layer, [&](const TBackReading& aReading) { return BackPicture(aReading, *layer); });
}

QImage TKorvaneFMX::ShownBackImage(TKVNLayer& aLayer, const std::function<QImage(const TBackReading&)>& aPicture)
{
  std::unique_lock lock(fImageLock);
  if (!fBackShown.Shown || NeedReadImg()) {
    const QString file = ImageFilePath(aLayer.FileImg());
    const bool fileThere = !file.isEmpty() && QFileInfo(file).isFile();
    const bool held = !aLayer.ImageBytes().isEmpty();
    TBackReading reading = held ? ReadBack(aLayer.ImageBytes(), QString())
                                : ReadBack(QByteArray(), fileThere ? file : QString());
    if (!held && !reading.Digest.isEmpty() && aLayer.Embeded()) {
      // From now on the picture travels inside the document: re-encoded
      // whole, or the file's own bytes where that cannot be.
      if (const TEmbeddedPicture embedded = EmbeddedPicture(reading.Content); !embedded.Bytes.isEmpty()) {
        EmbedBackImage(aLayer, embedded.Bytes);
        reading = ReadBack(aLayer.ImageBytes(), QString());
      }
    }
    // A reading that finds no picture keeps the one shown.
    SetNeedReadImg(false);
    if (QImage picture = aPicture(reading); !picture.isNull()) {
      reading.Shown = true;
      fBackShown = reading;
      return picture;
    }
  }
  const TBackReading shown = fBackShown;
  lock.unlock();
  return aPicture(shown);
}

bool TKorvaneFMX::DrawBackImage(TKVNCanvas& aCanvas, TKVNDraw& aDraw)
{
  TZOLayerOpts needed{TZOLayerOp::lopVisible};
  if (aDraw.State == TZORDrawState::dsPreview) needed.Include(TZOLayerOp::lopPrintBack);
  if (aDraw.State == TZORDrawState::dsExport) needed.Include(TZOLayerOp::lopExportBack);
  TKVNLayer* layer = BackLayer(needed);
  if (layer == nullptr) return false;
  const double kx = aDraw.BDpix * static_cast<double>(aDraw.DrawScale);
  const double ky = aDraw.BDpiy * static_cast<double>(aDraw.DrawScale);
  const TKVNBackPlacement place = Placement(*this, *layer, QPointF(aDraw.DSX, aDraw.DSY), kx, ky);
  // A view draws a copy at the pixels it shows the picture at; an export,
  // the picture decoded for paper.
  const bool view = aDraw.State != TZORDrawState::dsExport;
  QTransform toDevice = aCanvas.Painter().deviceTransform();
  if (place.Rotation != 0)
    toDevice = QTransform().translate(place.Rect.center().x(), place.Rect.center().y()).rotate(place.Rotation) * toDevice;
  const QSizeF shown = DevicePixels(toDevice, place.Dest);
  const QImage image = ShownBackImage(*layer, [&](const TBackReading& aReading) {
    return view ? ShownPicture(aReading.Digest, aReading.Size, shown, 0, {}, aReading.Content).Image
                : BackPicture(aReading, *layer);
  });
  if (image.isNull()) return false;
  DrawPlaced(aCanvas.Painter(), image, place);
  return true;
}
