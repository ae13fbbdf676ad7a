#pragma once
// Reading numbers typed by users or stored as text in data sources.

#include <QString>

#include <cstdint>

struct TZORFormatSettings;

// The runtime's integer reading: leading blanks, an optional sign, then the
// decimal digits up to the first other character (0 when there are none);
// saturates at the 32-bit limits.
std::int32_t ReadLeadingInt(const QString& aText) noexcept;

// A whole text as a floating number with the settings' decimal separator
// (leading and trailing blanks allowed, no grouping). False when it is not one.
bool TryReadFloat(const QString& aText, const TZORFormatSettings& aSettings, double& aValue);
