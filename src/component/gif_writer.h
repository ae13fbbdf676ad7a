#pragma once
// GIF encoding through giflib (Qt writes no GIF): the picture reduced to a
// palette of at most 256 colours, one image, no animation.

#include <QByteArray>

class QImage;

// The GIF file of aImage. With aTransparent, pixels less than half opaque
// become the transparent colour (the paper of a picture drawn without one).
// Raises EZORError with giflib's reason when encoding fails.
QByteArray EncodeGif(const QImage& aImage, bool aTransparent);
