#pragma once
// GIF encoding through giflib (Qt writes no GIF): the picture reduced to a
// palette of at most 256 colours, one image, no animation.

#include <QByteArray>

class QImage;

// A GIF stores its width and height in 16 bits.
inline constexpr int kGifMaxSide = 65535;

// The GIF file of aImage. With aTransparent, pixels less than half opaque
// become the transparent colour (the paper of a picture drawn without one).
// Raises EZORError with giflib's reason when encoding fails, and for a
// picture wider or higher than kGifMaxSide, whose sides giflib would cut.
QByteArray EncodeGif(const QImage& aImage, bool aTransparent);
