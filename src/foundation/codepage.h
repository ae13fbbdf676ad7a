#pragma once
// Windows-1252, the single-byte code page the documents use for 8-bit texts
// (barcode data, prepared codes and bar patterns).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace cp1252 {

// Every byte maps to one character. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same value, as Windows does, so that every byte string survives a
// round trip.
QString Decode(const QByteArray& aBytes);
// The same into aOut, which has room for aBytes.size() characters; answers
// the end of what was written.
char16_t* DecodeInto(QByteArrayView aBytes, char16_t* aOut) noexcept;

// One byte per character; a character the code page cannot represent becomes
// '?' (a surrogate pair counts as one character).
QByteArray Encode(QStringView aText);

// One byte per character, or nothing when some character has no byte in the
// code page: data that would silently change is reported instead. aBadIndex,
// when given, receives the position (UTF-16 index) of the first such
// character.
std::optional<QByteArray> EncodeExact(QStringView aText, qsizetype* aBadIndex = nullptr);

// "the character \"X\" (U+XXXX) cannot be written in Windows-1252", naming the
// character at aIndex.
QString UnmappableMessage(QStringView aText, qsizetype aIndex);

// The byte of one character, or -1 when the code page lacks it.
int ByteOf(char32_t aChar);

}  // namespace cp1252
