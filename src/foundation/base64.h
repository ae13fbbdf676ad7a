#pragma once
// Base64 as embedded pictures travel in documents: the standard alphabet, "="
// padding, and lines of 76 characters separated by CR LF (no break after the
// last line).

#include <QByteArray>
#include <QString>

namespace b64 {

QString Encode(const QByteArray& aData);

// Ignores line breaks, blanks and tabs anywhere; accepts a missing final
// padding. Any other character outside the alphabet, padding followed by data,
// or a lone trailing character raises EZORReadError.
QByteArray Decode(const QString& aText);

}  // namespace b64
