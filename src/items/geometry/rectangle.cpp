/*
 * Handles a box given by two opposite corners, with an optional corner radius: picking, snapping,
 * records, SVG, inspector rows and grips. The radius is kept in fRadio as a 32-bit integer in base
 * units, and GetRadio and SetRadio convert it through the owning label. SetRadio limits the value
 * and passes it to SetBaseRadio, which records the undo command. JSON carries the converted radius
 * and reads it through that setter, while the binary record carries the raw integer. Height comes
 * from the points, so they must be in place before SetRadio is called.
 */
#include "items/geometry/rectangle.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>

TKVNBaseRectangle::TKVNBaseRectangle(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itRectangle, aPreview)
{
}

TKVNBaseRectangle::TKVNBaseRectangle(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itRectangle, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

float TKVNBaseRectangle::GetRadio()
{
  return ZOLab().GetVal(fRadio, false);
}

void TKVNBaseRectangle::SetRadio(float aValue)
{
  // Only the height limits the radius; the width is not consulted.
  const float half = GetHeight() / 2;
  // With a height of 10 the limit is 5: a request for 8 becomes 5, while 3 is kept.
  const float value = aValue <= half ? aValue : half;
  // The conversion result is clamped because fRadio holds only 32 bits.
  SetBaseRadio(num::ClampToInt32(ZOLab().SetVal(value, false)));
}

void TKVNBaseRectangle::SetBaseRadio(std::int32_t aValue)
{
  // An unchanged value returns early, so it leaves no empty step in the undo history.
  if (aValue == fRadio) return;
  // The command has to be added before the assignment, while fRadio still holds the old value.
  TKVNBaseValueCmd::AddCommand(*this, 2);
  fRadio = aValue;
}

// ---------------------------------------------------------------- geometry

bool TKVNBaseRectangle::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  return TKVN2DItem::HitTest(aGap, aInside, X, Y) && geoitem::BoxHit(*this, aGap, X, Y);
}

bool TKVNBaseRectangle::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  const TZORPto P1 = GetPoint(1);
  const TZORPto P2 = GetPoint(2);
  // The halved difference keeps its sign, so either corner may be the larger one: 10 and 4 give 10
  // - 3 = 7. An odd difference is cut towards P1: 10 and 5 give 10 - 2 = 8.
  const std::int64_t midX = P1.bX + (P2.bX - P1.bX) / 2;
  const std::int64_t midY = P1.bY + (P2.bY - P1.bY) / 2;
  // Both ends of the tolerance included.
  const auto near = [aGap](std::int64_t aValue, std::int64_t aCoord) {
    return aValue - aGap <= aCoord && aCoord <= aValue + aGap;
  };
  // Fills aRef and returns true, so it can end a return statement or an && chain. On a miss it
  // does not run, and aRef keeps its earlier contents.
  const auto found = [&aRef](std::int64_t aX, std::int64_t aY, TZORefType aType) {
    aRef.bX = aX;
    aRef.bY = aY;
    aRef.FindRef(aType);
    return true;
  };

  switch (aSnap) {
    case TZORSnap::snMiddle:
      if (near(midX, X)) {
        if (near(P1.bY, Y)) return found(midX, P1.bY, TZORefType::rtyRect);
        if (near(P2.bY, Y)) return found(midX, P2.bY, TZORefType::rtyRect);
      } else if (near(midY, Y)) {
        if (near(P1.bX, X)) return found(P1.bX, midY, TZORefType::rtyRect);
        if (near(P2.bX, X)) return found(P2.bX, midY, TZORefType::rtyRect);
      }
      return false;
    case TZORSnap::snCenter:
      // The order of the && chain matters: found writes to aRef, so it must come after both
      // distance tests.
      return near(midX, X) && near(midY, Y) && found(midX, midY, TZORefType::rtyCircle);
    case TZORSnap::snEnd: {
      // A rounded rectangle has no corners to snap to.
      if (fRadio != 0) return false;
      const TZORPto corners[] = {{P1.bX, P1.bY}, {P1.bX, P2.bY}, {P2.bX, P2.bY}, {P2.bX, P1.bY}};
      for (const TZORPto& c : corners)
        if (near(c.bX, X) && near(c.bY, Y)) return found(c.bX, c.bY, TZORefType::rtyRect);
      return false;
    }
    case TZORSnap::snPerpendicular: {
      // A perpendicular needs a point to start from, and -1 in both coordinates is taken to mean
      // there is none.
      if (aRef.lbX == -1 && aRef.lbY == -1) return false;
      // Top, right, bottom, left.
      const TZORPto edges[4][2] = {{{P1.bX, P1.bY}, {P2.bX, P1.bY}},
                                   {{P2.bX, P1.bY}, {P2.bX, P2.bY}},
                                   {{P2.bX, P2.bY}, {P1.bX, P2.bY}},
                                   {{P1.bX, P2.bY}, {P1.bX, P1.bY}}};
      // Takes the foot of the perpendicular from (lbX, lbY) on each side and snaps when the cursor
      // is near it. For a top side from (0,0) to (100,0) and a start at (30,50) the foot is
      // (30,0), so a cursor at (32,1) hits with a gap of 3. The first matching side wins.
      for (const auto& e : edges) {
        std::int64_t fx = 0;
        std::int64_t fy = 0;
        if (TDraw2D::LinePerpenFromPoint(e[0].bX, e[0].bY, e[1].bX, e[1].bY, aRef.lbX, aRef.lbY, true, fx, fy) &&
            near(fx, X) && near(fy, Y))
          return found(fx, fy, TZORefType::rtyRect);
      }
      return false;
    }
    default: return false;
  }
}

TZORBase TKVNBaseRectangle::CenterPoint()
{
  return geoitem::BoxCentre(*this);
}

void TKVNBaseRectangle::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyRadio, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine};
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseRectangle::WriteJson()
{
  TJSONValue j = TKVNLined::WriteJson();
  // Rounded to three decimals, so a radius read back from JSON may differ slightly from the stored
  // integer; WriteData keeps it exact.
  j["Radio"] = num::RoundTo(GetRadio(), 3);
  return j;
}

void TKVNBaseRectangle::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNLined::ReadJson(aVersion, aJson);
  // Through the setter: a radius above half the height read with the points
  // is cut to it.
  SetRadio(static_cast<float>(TJSONUtils::GetFloat(aJson, "Radio")));
  // TKVNLined::ReadJson computed the bounds before the radius was read, so they are computed again
  // here.
  CalcBounds();
}

void TKVNBaseRectangle::WriteData(TZORBinaryWriter& bW)
{
  TKVNLined::WriteData(bW);
  bW.WriteInt32(fRadio);
}

void TKVNBaseRectangle::ReadKindData(TZORBinaryReader& bR)
{
  // Assigned directly, so a binary read records no undo command for the radius, unlike ReadJson,
  // which goes through the setter.
  fRadio = bR.ReadInt32();
}

void TKVNBaseRectangle::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                      TJSONValue& jA)
{
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  geoitem::AddBoxRows(*this, aPropsBase, aProps, jA, fLineType, GetRadio());
}

// ---------------------------------------------------------------- SVG

void TKVNBaseRectangle::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                                 bool attrID)
{
  // The radius is handed over in base units, not as the converted value of GetRadio.
  svg << geoitem::SvgBoxRect(*this, fRadio, fLineType, ExportType, Factor, attrID);
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseRectangle::CrossShape(TCrossShape& aShape) const
{
  return crossshape::Box(*this, aShape);
}

void TKVNBaseRectangle::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // The last argument is the only difference from AddRefGrips, which passes false.
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBaseRectangle::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddBox(*this, aSingle, false);
}

void TKVNBaseRectangle::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseRectangle::AxisFlags() const
{
  // A fixed answer, whatever the corners are; the line instead works its flags out from the item
  // through SegmentAxisFlags.
  return 3;
}
