#include "render/picture_reader.h"

#include "foundation/msg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

// Qt's own limit is process-wide and checked as each decoder allocates its
// pixels: it is raised once to what a picture within the bound may take in
// the widest form Qt decodes these formats into (8 bytes a pixel, a 16-bit
// PNG), so that it never refuses one the bound lets through. Before the
// first picture is read here, on whichever thread that is.
void FitQtLimitToTheBound()
{
  static const bool fitted = [] {
    constexpr std::int64_t kWidestPixel = 8;
    constexpr std::int64_t megabytes = (kMaxPicturePixels * kWidestPixel >> 20) + 16;
    const int now = QImageReader::allocationLimit();
    if (now != 0 && now < megabytes) QImageReader::setAllocationLimit(static_cast<int>(megabytes));
    return true;
  }();
  (void)fitted;
}

bool PastTheBound(QSize aSize)
{
  return aSize.isValid() && std::int64_t{aSize.width()} * aSize.height() > kMaxPicturePixels;
}

TPictureRead Read(QImageReader& aReader)
{
  FitQtLimitToTheBound();
  TPictureRead read;
  read.Fault = TPictureFault::pfDamaged;
  if (!aReader.canRead()) return read;
  // The size the header announces, before any pixel is decoded.
  read.Size = aReader.size();
  if (PastTheBound(read.Size)) {
    read.Fault = TPictureFault::pfTooLarge;
    return read;
  }
  QImage image;
  if (!aReader.read(&image) || image.isNull()) return read;
  read.Size = image.size();
  // A decoder that announces no size is held to the bound all the same.
  if (PastTheBound(read.Size)) {
    read.Fault = TPictureFault::pfTooLarge;
    return read;
  }
  read.Image = std::move(image);
  read.Fault = TPictureFault::pfNone;
  return read;
}

}  // namespace

TPictureRead DecodePicture(const QByteArray& aBytes)
{
  QByteArray bytes = aBytes;
  QBuffer buffer(&bytes);
  if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return {QImage(), TPictureFault::pfDamaged, QSize()};
  QImageReader reader(&buffer);
  return Read(reader);
}

TPictureRead DecodePictureFile(const QString& aPath)
{
  QImageReader reader(aPath);
  return Read(reader);
}

QString PictureFaultText(const TPictureRead& aRead, const QString& aFile)
{
  switch (aRead.Fault) {
    case TPictureFault::pfNone:
      return {};
    case TPictureFault::pfDamaged:
      return aFile.isEmpty()
                 ? QStringLiteral("The picture it holds cannot be read: it is damaged or of another kind")
                 : QStringLiteral("The file \"%1\" holds no picture that can be read: it is damaged or of another kind.")
                       .arg(aFile);
    case TPictureFault::pfTooLarge: {
      const QString text = TKVNMsg::GetErrorValue(QStringLiteral("PictureTooLarge"))
                               .arg(aRead.Size.width())
                               .arg(aRead.Size.height())
                               .arg(kMaxPicturePixels / 1000000);
      return aFile.isEmpty() ? text : QStringLiteral("The file \"%1\" cannot be used. %2.").arg(aFile, text);
    }
  }
  return {};
}
