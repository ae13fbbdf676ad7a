/*
 * Free functions that text items use to store properties, limit lengths, resolve data bindings,
 * place boxes and write or read their records. None of them keeps state between calls; results go
 * back through return values or reference arguments. A binding passes through two steps:
 * ParseBinding turns a typed name into a fill type and a bare field name, and BoundValue later
 * uses that pair to look up the text to show.
 */
#include "items/text/text_common.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/undo.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"

#include <cmath>

namespace textitem {

bool StoreBool(TKVNBaseItem& aItem, bool& aField, bool aValue, std::uint16_t aUndoIndex)
{
  // The undo command gets only the item and the index, not the old value, so it is recorded while
  // the field still holds that value. Storing first would leave the command nothing old to find.
  if (aValue == aField) return false;
  TKVNBoolCmd::AddCommand(aItem, aUndoIndex);
  aField = aValue;
  return true;
}

bool StoreColor(TKVNBaseItem& aItem, TAlphaColor& aField, TAlphaColor aValue, std::uint16_t aUndoIndex)
{
  if (aValue == aField) return false;
  TKVNColorCmd::AddCommand(aItem, aUndoIndex);
  aField = aValue;
  return true;
}

bool StoreText(TKVNBaseItem& aItem, QString& aField, const QString& aValue, std::uint16_t aUndoIndex)
{
  if (aValue == aField) return false;
  TKVNTxtCmd::AddCommand(aItem, aUndoIndex);
  aField = aValue;
  return true;
}

std::int64_t Scaled(std::int64_t aLength, std::int64_t aScale) noexcept
{
  // The product is formed in floating point because two large 64-bit factors could overflow before
  // the limits are tested. A length of 2500 at scale 4 gives 10000; fractions cannot arise from
  // integer factors.
  const long double v = static_cast<long double>(aLength) * static_cast<long double>(aScale);
  if (v > kMaxCoordinate) return kMaxCoordinate;
  if (v < -kMaxCoordinate) return -kMaxCoordinate;
  return static_cast<std::int64_t>(v);
}

// Takes 64 bits so that the limits are applied before narrowing; 500 becomes 1000 and 400000
// becomes 300000.
std::int32_t ClampFontHeight(std::int64_t aValue) noexcept
{
  if (aValue < kMinFontHeight) return kMinFontHeight;
  if (aValue > kMaxFontHeight) return kMaxFontHeight;
  return static_cast<std::int32_t>(aValue);
}

std::int32_t FontHeightFromMM(float aValue) noexcept
{
  // NaN has no integer value to round to, so it is caught first. Otherwise 3.5 gives 3500, while
  // 0.2 gives 200 and is raised to 1000.
  if (std::isnan(aValue)) return kMinFontHeight;
  return ClampFontHeight(num::Round(static_cast<long double>(aValue) * 1000.0L));
}

void ParseBinding(TZORFillType aType, const QString& aName, TZORFillType& aFillType, QString& aField)
{
  // Tested before the prefixes and anywhere in the name, so a name containing the list text
  // unbinds even if it starts with a prefix character.
  if (aName.contains(TKVNMsg::GetListValue(QStringLiteral("Unassign")))) {
    aFillType = TZORFillType::ftNone;
    aField.clear();
    return;
  }
  struct Prefix {
    char16_t Char;
    TZORFillType Type;
  };
  static constexpr Prefix kPrefixes[] = {{u'@', TZORFillType::ftCounter},
                                         {u'{', TZORFillType::ftJson},
                                         {u'~', TZORFillType::ftField},
                                         {u'=', TZORFillType::ftList},
                                         {u'?', TZORFillType::ftAsk}};
  // An empty name has no first character to read, so it skips the prefixes and is stored with
  // aType. With a prefix, aType is ignored: "@Count" passed as ftField gives ftCounter and
  // "Count".
  if (!aName.isEmpty())
    for (const Prefix& p : kPrefixes)
      if (aName.front() == QChar(p.Char)) {
        aFillType = p.Type;
        aField = aName.mid(1);
        return;
      }
  aFillType = aType;
  aField = aName;
}

QString BoundValue(const TKVNBaseLabel& aDoc, TZORFillType aFillType, const QString& aField, const QString& aFormat)
{
  using enum TZORFillType;
  // Dereferenced before the switch, so the document must have its data object even for a counter
  // or an unbound item.
  const TKVNData& data = *aDoc.Data();
  switch (aFillType) {
    case ftField:
    case ftJson:
    case ftCsv: return data.DataValue(aField, aFormat);
    case ftCounter: {
      QString value;
      aDoc.CounterValue(aField, value);
      return value;
    }
    case ftAsk: return data.DataAsk(aField, aFormat);
    case ftList: return data.DataList(aField, aFormat);
    default: return {};
  }
}

namespace {

// Truncating halves, as the reference point takes them.
std::int64_t Centre(std::int64_t aLow, std::int64_t aHigh)
{
  // Adds half the distance to the low edge, so 10 and 15 give 12. Passing the edges in reverse
  // would give 13.
  return aLow + (aHigh - aLow) / 2;
}

}  // namespace

// At ag0 and ag180 the horizontal alignment decides X; at the quarter turns the vertical one does.
// The half turn swaps the edges: with Left 100 and Right 300, haLeft at ag180 gives 300.
float RefX(const TKVNBaseLabel& aDoc, const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz,
           TZORVertAlign aVert)
{
  const auto byHorz = [&](std::int64_t aLeft, std::int64_t aRight) -> std::int64_t {
    switch (aHorz) {
      case TZORHorzAlign::haLeft: return aLeft;
      // Uses the rectangle's own edges, not the swapped arguments, so truncation picks the same
      // centre at every turn.
      case TZORHorzAlign::haCenter: return Centre(aRect.Left, aRect.Right);
      case TZORHorzAlign::haRight: return aRight;
      default: return 0;
    }
  };
  const auto byVert = [&](std::int64_t aTop, std::int64_t aBottom) -> std::int64_t {
    switch (aVert) {
      case TZORVertAlign::vaTop: return aTop;
      case TZORVertAlign::vaCenter: return Centre(aRect.Left, aRect.Right);
      case TZORVertAlign::vaBottom: return aBottom;
    }
    return 0;
  };
  std::int64_t x = 0;
  switch (aAngle) {
    case TZORAngle::ag0: x = byHorz(aRect.Left, aRect.Right); break;
    case TZORAngle::ag90: x = byVert(aRect.Left, aRect.Right); break;
    case TZORAngle::ag180: x = byHorz(aRect.Right, aRect.Left); break;
    case TZORAngle::ag270: x = byVert(aRect.Right, aRect.Left); break;
  }
  return aDoc.GetVal(x, false);
}

// Counterpart of RefX with the alignments' roles exchanged. At ag90 the text's left side is the
// box's Bottom, at ag270 its Top: with Top 100 and Bottom 500, haLeft at ag90 gives 500.
float RefY(const TKVNBaseLabel& aDoc, const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz,
           TZORVertAlign aVert)
{
  const auto byVert = [&](std::int64_t aTop, std::int64_t aBottom) -> std::int64_t {
    switch (aVert) {
      case TZORVertAlign::vaTop: return aTop;
      case TZORVertAlign::vaCenter: return Centre(aRect.Top, aRect.Bottom);
      case TZORVertAlign::vaBottom: return aBottom;
    }
    return 0;
  };
  const auto byHorz = [&](std::int64_t aLeft, std::int64_t aRight) -> std::int64_t {
    switch (aHorz) {
      case TZORHorzAlign::haLeft: return aLeft;
      case TZORHorzAlign::haCenter: return Centre(aRect.Top, aRect.Bottom);
      case TZORHorzAlign::haRight: return aRight;
      default: return 0;
    }
  };
  std::int64_t y = 0;
  switch (aAngle) {
    case TZORAngle::ag0: y = byVert(aRect.Top, aRect.Bottom); break;
    case TZORAngle::ag90: y = byHorz(aRect.Bottom, aRect.Top); break;
    case TZORAngle::ag180: y = byVert(aRect.Bottom, aRect.Top); break;
    case TZORAngle::ag270: y = byHorz(aRect.Top, aRect.Bottom); break;
  }
  return aDoc.GetVal(y, false);
}

TJSONValue FontJson(const QString& aName, bool aBold, bool aItalic, bool aUnderline, bool aStrikeout,
                    std::int32_t aHeight, TAlphaColor aColor)
{
  TJSONValue font = TJSONValue::object();
  font["Name"] = aName.toStdString();
  font["Bold"] = aBold;
  font["Italic"] = aItalic;
  font["Underline"] = aUnderline;
  font["Strikeout"] = aStrikeout;
  // The long double divisor keeps the decimals that integer division would drop: 12345 micrometres
  // become 12.345.
  font["FontHeight"] = num::RoundTo(aHeight / 1000.0L, 3);
  font["FontColor"] = TJSONUtils::SetAlphaColor(aColor);
  return font;
}

TJSONValue DataJson(const QString& aField, const QString& aFormat, TZORFillType aFillType)
{
  TJSONValue data = TJSONValue::object();
  data["Field"] = aField.toStdString();
  data["Format"] = aFormat.toStdString();
  // Written as a number, so reordering the enumeration would change the meaning of records already
  // saved.
  data["FillType"] = Ord(aFillType);
  return data;
}

TZORHorzAlign ReadHorzAlign(TZORBinaryReader& bR)
{
  // The last enumerator is passed as the upper limit and must be replaced if one is added after
  // it. Each of these readers consumes a 16-bit value, so calls must follow the record's field
  // order.
  return CheckedOrdinal(bR, bR.ReadInt16(), TZORHorzAlign::haJustify, "horizontal alignment");
}

TZORVertAlign ReadVertAlign(TZORBinaryReader& bR)
{
  return CheckedOrdinal(bR, bR.ReadInt16(), TZORVertAlign::vaBottom, "vertical alignment");
}

TZORFillType ReadFillType(TZORBinaryReader& bR)
{
  return CheckedOrdinal(bR, bR.ReadInt16(), TZORFillType::ftImg64, "fill type");
}

QString SvgNumber(TZORExportSVG aMode, float aFactor, long double aValue)
{
  // The value is narrowed to single precision before the export factor is applied.
  return SvgCoord(aMode, num::AsSingle(aValue), aFactor);
}

}  // namespace textitem
