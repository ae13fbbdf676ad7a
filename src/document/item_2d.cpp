/*
 * Gives items spanned by points 1 and 2 their size, fill and records. No size is stored: the
 * getters take the distance between the points, so swapped corners still give a positive size, and
 * the size setters leave point 1 alone and move point 2. The base-unit setters share SetSide,
 * which adds the undo command itself; the unit setters go through SetPointX and SetPointY.
 */
#include "document/base_item.h"

#include "document/base_label.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <cstdlib>

TKVN2DItem::TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
    : TKVNBaseItem(aOwner, aType, aPreview)
{
  // fResize is inherited, so it is set in the body, once the base constructor has run.
  fResize = true;
}

TKVN2DItem::TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, aType, aLayer, aPreview)
{
  fResize = true;
}

// ---------------------------------------------------------------- back

void TKVN2DItem::SetFilled(bool aValue)
{
  // An equal value returns before the command, so it adds no undo step. The command is added while
  // fFill still holds the old value.
  if (aValue == fFill) return;
  TKVNBoolCmd::AddCommand(*this, 1);
  fFill = aValue;
}

void TKVN2DItem::SetBackColor(TAlphaColor aValue)
{
  if (aValue == fBackColor) return;
  TKVNColorCmd::AddCommand(*this, 1);
  fBackColor = aValue;
}

// ---------------------------------------------------------------- size

std::int64_t TKVN2DItem::BaseWidth()
{
  return std::llabs(GetPoint(2).bX - GetPoint(1).bX);
}

std::int64_t TKVN2DItem::BaseHeight()
{
  return std::llabs(GetPoint(2).bY - GetPoint(1).bY);
}

float TKVN2DItem::GetWidth()
{
  return BaseToUnits(Units(), BaseWidth());
}

float TKVN2DItem::GetHeight()
{
  return BaseToUnits(Units(), BaseHeight());
}

void TKVN2DItem::SetWidth(float aValue)
{
  const float x = GetPointX(1) + aValue;
  if (GetPointX(2) != x) SetPointX(2, x);
}

void TKVN2DItem::SetHeight(float aValue)
{
  const float y = GetPointY(1) + aValue;
  if (GetPointY(2) != y) SetPointY(2, y);
}

void TKVN2DItem::SetSide(bool aWidth, std::int64_t aValue)
{
  // The side is compared as a distance: with x at 50 and 20 a width of 30 changes nothing, while
  // 40 moves point 2 to 90, across point 1.
  if ((aWidth ? BaseWidth() : BaseHeight()) == aValue) return;
  TKVNPosCmd::AddCommand(*this, 2, aWidth ? TZORPosType::ptX : TZORPosType::ptY);
  const TZORPto p1 = GetPoint(1);
  if (aWidth)
    SetBaseX(2, p1.bX + aValue);
  else
    SetBaseY(2, p1.bY + aValue);
  CalcBounds();
}

void TKVN2DItem::SetBaseWidth(std::int64_t aValue)
{
  SetSide(true, aValue);
}

void TKVN2DItem::SetBaseHeight(std::int64_t aValue)
{
  SetSide(false, aValue);
}

std::int64_t TKVN2DItem::BaseScaleWidth()
{
  const std::int64_t scale = DrawScale();
  if (scale == 1) return BaseWidth();
  // Divided as long double, so that the fraction reaches the rounding: a distance of 1009 at scale
  // 10 gives 101, where integer division would give 100.
  return std::llabs(num::Round(static_cast<long double>(GetPoint(2).bX - GetPoint(1).bX) / scale));
}

std::int64_t TKVN2DItem::BaseScaleHeight()
{
  const std::int64_t scale = DrawScale();
  if (scale == 1) return BaseHeight();
  return std::llabs(num::Round(static_cast<long double>(GetPoint(2).bY - GetPoint(1).bY) / scale));
}

float TKVN2DItem::WidthMM()
{
  return BaseToMM(BaseWidth());
}

float TKVN2DItem::HeightMM()
{
  return BaseToMM(BaseHeight());
}

std::int32_t TKVN2DItem::WidthPx(std::int32_t aDpi)
{
  // An inch is 25,400 base units: a width of 50,800 at 300 dpi gives 600 pixels at drawing scale 1
  // and 300 at scale 2.
  return num::Round32(static_cast<long double>(BaseWidth()) * aDpi / (25400.0L * DrawScale()));
}

std::int32_t TKVN2DItem::HeightPx(std::int32_t aDpi)
{
  return num::Round32(static_cast<long double>(BaseHeight()) * aDpi / (25400.0L * DrawScale()));
}

// ---------------------------------------------------------------- records

TJSONValue TKVN2DItem::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  j["Filled"] = fFill;
  j["FillColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  return j;
}

void TKVN2DItem::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  fFill = TJSONUtils::GetBool(aJson, "Filled");
  SetBackColor(TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "FillColor")));
}

void TKVN2DItem::WriteData(TZORBinaryWriter& bW)
{
  TKVNBaseItem::WriteData(bW);
  bW.WriteBoolean(fFill);
  bW.WriteUInt32(fBackColor);
}

void TKVN2DItem::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  // Must keep the order of WriteData. The fields are set directly, past the setters and their undo
  // commands.
  fFill = bR.ReadBoolean();
  fBackColor = bR.ReadUInt32();
}

void TKVN2DItem::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                               TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  // Added only when asked for and not yet in jA, so a back section already there is not doubled.
  if (aPropsBase.Contains(TZORInsTypeBase::iyBack) &&
      TJSONUtils::NotPropExists(jA, 1, Ord(TZORInsTypeBase::iyBack)))
    TJSONUtils::AddPropBack(jA, fBackColor, fFill, 1, 1, 2);
}

void TKVN2DItem::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt)
{
  if (VariablePoints())
    TKVNBaseItem::CheckBaseMove(dX, dY, aOpt);
  else
    CheckBoxResize(dX, dY, aOpt);
}
