#pragma once
// What the single-line text, the paragraph and the rich text share: the font
// they measure through their renderer, the rule that turns a bound name into
// a binding, the value a binding shows, the reference point of an aligned
// box, the font height limits and the font object of their JSON records.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>

class TKVNBaseItem;
class TKVNBaseLabel;
class TZORBinaryReader;

using TJSONValue = nlohmann::ordered_json;

// A font as the text items measure it: family, height from the top of the
// ascent to the bottom of the descent in micrometres, and two styles.
struct TZORTextFont {
  QString Name;
  std::int32_t Height = 10000;
  bool Bold = false;
  bool Italic = false;
};

// The measures of a font, micrometres: ascent and descent (positive), the
// underline position (signed as the font gives it), the line height (the
// font height) and the ratio by which the font size is scaled so that ascent
// plus descent equal the height.
struct TZORFontMeasure {
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
  std::int32_t PosUnderline = 0;
  std::int32_t LineSize = 0;
  double Ratio = 1.0;
};

// The measuring the text items need and only a drawing library can give. The
// renderer class of each text kind fills it in; the model's layout works on
// what it answers.
class IZORTextMeasure {
public:
  virtual ~IZORTextMeasure() = default;
  virtual TZORFontMeasure MeasureFont(const TZORTextFont& aFont) = 0;
  // The advance width of aText in the font, micrometres.
  virtual std::int32_t MeasureText(const TZORTextFont& aFont, const QString& aText) = 0;
};

namespace textitem {

// Each stores a new value in aField after recording the undo command of its
// kind (Boolean, colour, text) with aUndoIndex, and answers whether the value
// changed; an unchanged value records nothing.
bool StoreBool(TKVNBaseItem& aItem, bool& aField, bool aValue, std::uint16_t aUndoIndex);
bool StoreColor(TKVNBaseItem& aItem, TAlphaColor& aField, TAlphaColor aValue, std::uint16_t aUndoIndex);
bool StoreText(TKVNBaseItem& aItem, QString& aField, const QString& aValue, std::uint16_t aUndoIndex);

// A length on paper times the drawing scale, in base units: saturated to the
// coordinate range, so that a damaged scale or size cannot overflow the
// geometry built on it.
std::int64_t Scaled(std::int64_t aLength, std::int64_t aScale) noexcept;

// Font heights lie between 1 mm and 300 mm: a height read from a file or
// written in markup outside that range (zero, negative or absurd) is brought
// to the nearer limit.
inline constexpr std::int32_t kMinFontHeight = 1000;
inline constexpr std::int32_t kMaxFontHeight = 300000;
std::int32_t ClampFontHeight(std::int64_t aValue) noexcept;
// Millimetres rounded to micrometres, then clamped; NaN gives the minimum.
std::int32_t FontHeightFromMM(float aValue) noexcept;

// A bound name as the inspector and the data dialogs give it: a name holding
// the list text "Unassign" unbinds; a first character "@", "{", "~", "=" or
// "?" chooses counter, JSON, field, list or question and is stripped; any
// other name is kept whole with aType.
void ParseBinding(TZORFillType aType, const QString& aName, TZORFillType& aFillType, QString& aField);

// The text the document's data gives a binding now: the field, JSON or CSV
// value of the current record, a counter, the answer of a question or the
// chosen value of a list; empty for ftNone.
QString BoundValue(const TKVNBaseLabel& aDoc, TZORFillType aFillType, const QString& aField,
                   const QString& aFormat);

// The reference point of a base-unit box in the document unit: the edge or
// centre the quarter turn and the alignments name (the centre truncated).
float RefX(const TKVNBaseLabel& aDoc, const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz,
           TZORVertAlign aVert);
float RefY(const TKVNBaseLabel& aDoc, const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz,
           TZORVertAlign aVert);

// The "Font" object of the text records: "Name", "Bold", "Italic",
// "Underline", "Strikeout", "FontHeight" (millimetres, three decimals) and
// "FontColor".
TJSONValue FontJson(const QString& aName, bool aBold, bool aItalic, bool aUnderline, bool aStrikeout,
                    std::int32_t aHeight, TAlphaColor aColor);
// The "Data" object: "Field", "Format", "FillType".
TJSONValue DataJson(const QString& aField, const QString& aFormat, TZORFillType aFillType);

// Ordinals of the records, checked: an alignment or fill type outside its
// enumeration refuses the record.
TZORHorzAlign ReadHorzAlign(TZORBinaryReader& bR);
TZORVertAlign ReadVertAlign(TZORBinaryReader& bR);
TZORFillType ReadFillType(TZORBinaryReader& bR);

// Millimetres for an SVG attribute in the export mode.
QString SvgNumber(TZORExportSVG aMode, float aFactor, long double aValue);

}  // namespace textitem
