/*
 * Holds the state of the two line ends for an item and carries it through undo, records, inspector
 * and SVG. The setters register an undo command on the owning item before they change a field, and
 * the size setters also clamp. Sizes are kept in micrometres and become millimetres in JSON,
 * inspector and SVG, while the binary record takes them as they are. An end of type ttNone still
 * keeps its colour and size but adds neither an SVG element nor any extent.
 */
#include "items/geometry/term_ends.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/settings.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"

#include <algorithm>

namespace {

// Clamps while the value is still 64 bits wide, so the narrowing cannot overflow: 200 becomes 500
// and 60000 becomes 50000.
std::int32_t ClampSize(std::int64_t aValue)
{
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue, TKVNTermEnds::kMinSize, TKVNTermEnds::kMaxSize));
}

}  // namespace

// Each limit is replaced when the square around the point reaches beyond it or when it is still
// -1. Starting from unset limits, the point (3000, 4000) with size 500 gives X 2500 to 3500 and Y
// 3500 to 4500.
void WidenExtent(std::int64_t aX, std::int64_t aY, std::int64_t aSize, std::int64_t& aMinX, std::int64_t& aMaxX,
                 std::int64_t& aMinY, std::int64_t& aMaxY)
{
  if (aX - aSize < aMinX || aMinX == -1) aMinX = aX - aSize;
  if (aX + aSize > aMaxX || aMaxX == -1) aMaxX = aX + aSize;
  if (aY - aSize < aMinY || aMinY == -1) aMinY = aY - aSize;
  if (aY + aSize > aMaxY || aMaxY == -1) aMaxY = aY + aSize;
}

void TKVNTermEnds::InitTerminators()
{
  // Settings and undo commands are reached through fTermItem, so the item base must be fully
  // constructed before this runs.
  const TKVNSettings& settings = *fTermItem.ZOLab().Settings();
  fFromType = TZORTermType::ttNone;
  fToType = TZORTermType::ttNone;
  fFromColor = settings.FillTermColor();
  fToColor = settings.FillTermColor();
  SetSizeFrom(settings.TermSize());
  SetSizeTo(settings.TermSize());
}

void TKVNTermEnds::SetFromType(TZORTermType aValue)
{
  if (aValue == fFromType) return;
  // The command receives only the item and an index, not a value, so it has to be added while the
  // field still holds the old one. The other setters keep the same order.
  TKVNEnumValueCmd::AddCommand(fTermItem, 1);
  fFromType = aValue;
}

void TKVNTermEnds::SetToType(TZORTermType aValue)
{
  if (aValue == fToType) return;
  TKVNEnumValueCmd::AddCommand(fTermItem, 2);
  fToType = aValue;
}

void TKVNTermEnds::SetFromColor(TAlphaColor aValue)
{
  if (aValue == fFromColor) return;
  TKVNColorCmd::AddCommand(fTermItem, 6);
  fFromColor = aValue;
}

void TKVNTermEnds::SetToColor(TAlphaColor aValue)
{
  if (aValue == fToColor) return;
  TKVNColorCmd::AddCommand(fTermItem, 7);
  fToColor = aValue;
}

// Shared by both millimetre setters; aIndex tells the undo command which end aField belongs to. An
// input of 2.5 becomes 2500 and is stored as such, while 60 becomes 60000 and is stored as 50000.
void TKVNTermEnds::StoreSize(std::int32_t& aField, std::uint16_t aIndex, float aValue)
{
  // A NaN or a huge typed value ends up clamped, never converted unchecked.
  const std::int64_t base = MMToBase(aValue);
  if (base == aField) return;
  TKVNBaseValueCmd::AddCommand(fTermItem, aIndex);
  aField = ClampSize(base);
}

void TKVNTermEnds::SetSizeFrom(float aValue)
{
  StoreSize(fSizeFrom, 3, aValue);
}

void TKVNTermEnds::SetSizeTo(float aValue)
{
  StoreSize(fSizeTo, 4, aValue);
}

void TKVNTermEnds::SetBaseSizeFrom(std::int32_t aValue)
{
  // Uses the same index as SetSizeFrom, so either way of setting the size is undone as the same
  // value.
  TKVNBaseValueCmd::AddCommand(fTermItem, 3);
  fSizeFrom = ClampSize(aValue);
}

void TKVNTermEnds::SetBaseSizeTo(std::int32_t aValue)
{
  TKVNBaseValueCmd::AddCommand(fTermItem, 4);
  fSizeTo = ClampSize(aValue);
}

// ---------------------------------------------------------------- records

void TKVNTermEnds::WriteTermJson(TJSONValue& j) const
{
  j["FromType"] = Ord(fFromType);
  // Three decimals of a millimetre keep every micrometre: 1234 is written as 1.234.
  j["SizeFrom"] = num::RoundTo(fSizeFrom / 1000.0L, 3);
  j["FromColor"] = TJSONUtils::SetAlphaColor(fFromColor);
  j["ToType"] = Ord(fToType);
  j["SizeTo"] = num::RoundTo(fSizeTo / 1000.0L, 3);
  j["ToColor"] = TJSONUtils::SetAlphaColor(fToColor);
}

void TKVNTermEnds::ReadTermJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  // ttCross is passed as the highest ordinal to accept, so a new type added after it needs this
  // limit raised here and in ReadTermData.
  fFromType = JsonOrdinal(aJson, "FromType", TZORTermType::ttCross);
  // Going through the setter clamps the size and records a command if it changed; types and
  // colours are assigned without one.
  SetSizeFrom(static_cast<float>(U::GetFloat(aJson, "SizeFrom")));
  fFromColor = U::GetAlphaColor(U::GetObject(aJson, "FromColor"));
  fToType = JsonOrdinal(aJson, "ToType", TZORTermType::ttCross);
  SetSizeTo(static_cast<float>(U::GetFloat(aJson, "SizeTo")));
  fToColor = U::GetAlphaColor(U::GetObject(aJson, "ToColor"));
}

void TKVNTermEnds::WriteTermData(TZORBinaryWriter& bW) const
{
  // The layout goes by property, not by end: both types, both colours, both sizes. ReadTermData
  // must take them in exactly this order.
  bW.WriteInt16(Ord(fFromType));
  bW.WriteInt16(Ord(fToType));
  bW.WriteUInt32(fFromColor);
  bW.WriteUInt32(fToColor);
  bW.WriteInt32(fSizeFrom);
  bW.WriteInt32(fSizeTo);
}

void TKVNTermEnds::ReadTermData(TZORBinaryReader& bR)
{
  fFromType = CheckedOrdinal(bR, bR.ReadInt16(), TZORTermType::ttCross, "terminator type");
  fToType = CheckedOrdinal(bR, bR.ReadInt16(), TZORTermType::ttCross, "terminator type");
  fFromColor = bR.ReadUInt32();
  fToColor = bR.ReadUInt32();
  fSizeFrom = bR.ReadInt32();
  fSizeTo = bR.ReadInt32();
}

void TKVNTermEnds::TermInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA) const
{
  // The first number given to NotPropExists goes with the enumeration: 2 for a TZORInsType, 1 for
  // a TZORInsTypeBase. The two rows are added independently of each other.
  if (aProps.Contains(TZORInsType::iyLink) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyLink)))
    TJSONUtils::AddPropLink(jA, fFromType, fToType, fFromColor, fToColor, 3, 4, 3, 4);
  if (aPropsBase.Contains(TZORInsTypeBase::iySize) && TJSONUtils::NotPropExists(jA, 1, Ord(TZORInsTypeBase::iySize)))
    TJSONUtils::AddPropSize(jA, fSizeFrom / 1000.0f, fSizeTo / 1000.0f, 1, 2);
}

void TKVNTermEnds::TermSvg(QStringList& svg, TZORExportSVG aExportType, float aFactor, float aFromX, float aFromY,
                           float aFromDirX, float aFromDirY, float aToX, float aToY, float aToDirX, float aToDirY,
                           bool aByAngle) const
{
  // The outline takes the item's colour and pen, and only the fill colour belongs to the end
  // itself. The From element is appended before the To element.
  const TAlphaColor stroke = fTermItem.Color();
  const float pen = fTermItem.BasePenWidth() / 1000.0f;
  if (fFromType != TZORTermType::ttNone)
    svg << SvgTerminator(fFromType, aExportType, stroke, aFromX, aFromY, aFromDirX, aFromDirY, pen, aFactor,
                         fSizeFrom / 1000.0f, fFromColor, 8, aByAngle);
  if (fToType != TZORTermType::ttNone)
    svg << SvgTerminator(fToType, aExportType, stroke, aToX, aToY, aToDirX, aToDirY, pen, aFactor,
                         fSizeTo / 1000.0f, fToColor, 8, aByAngle);
}

void TKVNTermEnds::WidenTermExtent(const TZORPto& aFirst, const TZORPto& aLast, std::int64_t& aMinX,
                                   std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) const
{
  // The full size is added on both sides of the point: size 2000 at X 10000 covers 8000 to 12000.
  if (fFromType != TZORTermType::ttNone) WidenExtent(aFirst.bX, aFirst.bY, fSizeFrom, aMinX, aMaxX, aMinY, aMaxY);
  if (fToType != TZORTermType::ttNone) WidenExtent(aLast.bX, aLast.bY, fSizeTo, aMinX, aMaxX, aMinY, aMaxY);
}
