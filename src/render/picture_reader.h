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
//
// A picture is decoded at the size it is drawn at, in eighths of its own
// size: a JPEG decodes straight to that size (its decoder scales in steps
// of an eighth), an 8-bit PNG that is not interlaced is scaled row by row as
// it is read, and the other kinds are read whole and scaled at once. A few
// hundred bytes may announce 16384 x 16384 pixels, so what a decode takes
// is worked out from the header first (the whole picture where the decoder
// needs it, a progressive JPEG's coefficients, and what it gives) and held
// to one memory budget for the whole process (picture_cache.h): a decode
// waits for room, and one that alone would pass the budget is refused as
// too large, as a picture past the bound is.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>


// At most 16384 x 16384 pixels' worth: 1 GiB at 4 bytes a pixel.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16384} * 16384;
// What decoded pictures may take at once in the whole process: those the
// picture cache keeps for drawing and the decodes under way. Enough for
// the largest picture within the bound read whole at 4 bytes a pixel (as
// an item takes a picture file in), and for any JPEG or 8-bit PNG within
// it read at its drawn size; with the program itself, a process stays
// within 1.5 GB whatever its documents hold.
inline constexpr std::int64_t kPictureMemory = std::int64_t{1} << 30;
// The most pixels a picture is decoded at to be drawn: 600 dpi over a box
// of 338 x 338 mm. A picture drawn larger still is stretched from these.
inline constexpr std::int64_t kMaxDrawnPixels = std::int64_t{64} << 20;
// The resolution a picture is decoded for: its box on paper at 600 dpi, as
// sharp as print needs; the screen at its largest zoom needs less.
inline constexpr int kPictureDpi = 600;
// A picture decoded at its own size.
inline constexpr int kWholePicture = 8;

enum class TPictureFault : std::uint8_t {
  pfNone,      // read: Image holds the picture
  pfDamaged,   // no picture that can be read: broken off, or of another kind
  pfTooLarge,  // more pixels than kMaxPicturePixels, or a decode that would
               // take more than kPictureMemory: Size says how many pixels
};

struct TPictureRead {
  QImage Image;  // null unless Fault is pfNone
  TPictureFault Fault = TPictureFault::pfNone;
  // The picture's own size as its header announces it, whatever size Image
  // was decoded at, when it announced one.
  QSize Size;
  // For a picture within the bound that is too large: the bytes its decode
  // would take.
  std::int64_t Cost = 0;
};

// The picture in aBytes (a whole PNG, JPEG, GIF or BMP file's content)
// decoded at aEighths eighths of its own size (1 to 8; see DecodeEighths).
// Empty bytes are damaged.
TPictureRead DecodePicture(const QByteArray& aBytes, int aEighths = kWholePicture);
// The picture in the file at aPath.
TPictureRead DecodePictureFile(const QString& aPath, int aEighths = kWholePicture);
// What the header of the picture in aBytes announces, nothing decoded: its
// size, or why it cannot be read (not a picture, past the bound). Image
// stays null.
TPictureRead PictureHeader(const QByteArray& aBytes);

// The eighths of its own size aOwn at which a picture fills a box of
// aNeeded pixels: fitted inside it keeping its proportions (aKeepRatio),
// or stretched over it. At least 1 and at most 8 (never more pixels than
// the picture has), and no more than kMaxDrawnPixels.
int DecodeEighths(QSize aOwn, QSizeF aNeeded, bool aKeepRatio);
// The size a picture of aOwn pixels is decoded at in aEighths: each side
// aEighths / 8 of its own, rounded down, at least 1.
QSize EighthsSize(QSize aOwn, int aEighths);

// What a document embeds of a picture file's content aFile, so that the
// picture travels with it: the picture re-encoded whole as PNG (quality
// 80); where the whole picture cannot be decoded within the budget, or not
// encoded again, the file's own bytes (drawn decoded at their drawn size as
// any embedded picture); nothing where the picture cannot be drawn at all
// (damaged, or past the bound), which its reading names. Format is the
// kind of what Bytes holds, as QImageReader names it ("png", "jpeg" ...).
struct TEmbeddedPicture {
  QByteArray Bytes;
  QByteArray Format;
};
TEmbeddedPicture EmbeddedPicture(const QByteArray& aFile);

// What a user reads of a picture that could not be read (empty for one that
// was): the file's, naming it, when aFile is given; else the picture an item
// or a layer holds.
QString PictureFaultText(const TPictureRead& aRead, const QString& aFile = QString());
