#pragma once
// Small text helpers shared by the readers and the naming rules.

#include <QString>
#include <QStringView>

// The text without the characters up to and including the blank (U+0020)
// at either end: spaces, tabs, line breaks and other control characters.
QStringView TrimBlanks(QStringView aText) noexcept;

// Compares two texts ignoring the case of ASCII letters only.
bool SameTextAscii(QStringView a, QStringView b) noexcept;
