#pragma once
// Colours: the two 32-bit layouts, colour texts and the JSON colour object.
//
// TAlphaColor is 0xAARRGGBB; TColor is 0x00BBGGRR. A colour text is #RRGGBB,
// #RRGGBBAA (alpha last), a colour name with or without the prefix "cla"
// ("red", "claRed", also "clRed"), or an integer. The named colours are the
// 147 CSS/SVG keywords at full opacity, plus "claNull" with the value 0.

#include "foundation/types.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

struct TNamedAlphaColor {
  const char16_t* Name;  // with the prefix: "claAliceblue"
  TAlphaColor Color;
};

// The named-colour table, sorted by name.
std::span<const TNamedAlphaColor> NamedAlphaColors() noexcept;

TAlphaColor MakeAlphaColor(std::uint8_t aRed, std::uint8_t aGreen, std::uint8_t aBlue, std::uint8_t aAlpha) noexcept;
// Red and blue exchanged; alpha 255 (the top byte of the input is ignored).
TAlphaColor ColorToAlphaColor(TColor aColor) noexcept;
// Red and blue exchanged; alpha dropped.
TColor AlphaColorToColor(TAlphaColor aColor) noexcept;

// The text read as a hexadecimal integer (digits in either case, at most 32
// bits, kept as their bit pattern). Raises EZORError on anything else.
std::int32_t HexToInt(const QString& aText);

// Parses a colour text; False (and aColor 0) when it is none.
bool TextToAlphaColor(const QString& aText, TAlphaColor& aColor);

// Reads the members "R", "G", "B" and "A" of a colour object, each keeping its
// low 8 bits; a missing colour member reads as 0, a missing "A" as 255.
TAlphaColor JsonToAlphaColor(const nlohmann::ordered_json& aObject);
// The colour object {"R", "G", "B", "A"} of a colour.
nlohmann::ordered_json AlphaColorToJson(TAlphaColor aColor);
