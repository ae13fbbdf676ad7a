#pragma once
// Reading numbers typed by users or stored as text in data sources.

#include <QString>
#include <QStringView>

#include <cstdint>

struct TZORFormatSettings;

// The runtime's integer reading: leading blanks, an optional sign, then the
// decimal digits up to the first other character (0 when there are none);
// saturates at the 32-bit limits.
std::int32_t ReadLeadingInt(const QString& aText) noexcept;

// A whole text as a floating number with the settings' decimal separator
// (leading and trailing blanks allowed, no grouping): an optional sign,
// digits with at most one separator, an optional exponent; "inf" with or
// without a sign and "nan" without one. False when it is not one, or when it
// lies beyond the range of a double.
bool TryReadFloat(QStringView aText, const TZORFormatSettings& aSettings, double& aValue);
