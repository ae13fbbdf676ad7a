#pragma once
// The one decoder of pictures: every place that turns a picture file or the
// bytes an item or a layer holds into pixels (the image renderer on screen
// and paper, the background image, the check of a chosen file, map tiles)
// reads through here, so that they agree on what can be read.
//
// Qt refuses by default any picture whose decoded pixels pass 128 MB, which
// a 48-megapixel photo does. Here the bound is a pixel count that the
// photos of today's cameras keep to (a 200-megapixel phone picture of
// 16320 x 12240 among them); the size a file announces is checked against
// it before anything is decoded, so a picture past it costs no memory and
// is refused as too large, not as damaged.

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

class QByteArray;

// At most 16384 x 16384 pixels' worth: 1 GiB at 4 bytes a pixel.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16384} * 16384;

enum class TPictureFault : std::uint8_t {
  pfNone,      // read: Image holds the picture
  pfDamaged,   // no picture that can be read: broken off, or of another kind
  pfTooLarge,  // more pixels than kMaxPicturePixels: Size says how many
};

struct TPictureRead {
  QImage Image;  // null unless Fault is pfNone
  TPictureFault Fault = TPictureFault::pfNone;
  QSize Size;  // the size the picture announces, when it announced one
};

// The picture in aBytes (a whole PNG, JPEG, GIF or BMP file's content).
// Empty bytes are damaged.
TPictureRead DecodePicture(const QByteArray& aBytes);
// The picture in the file at aPath.
TPictureRead DecodePictureFile(const QString& aPath);

// What a user reads of a picture that could not be read (empty for one that
// was): the file's, naming it, when aFile is given; else the picture an item
// or a layer holds.
QString PictureFaultText(const TPictureRead& aRead, const QString& aFile = QString());
