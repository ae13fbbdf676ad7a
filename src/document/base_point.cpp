/*
 * Gives an item made of a single point its geometry, picking, link and storage behaviour. Point 1,
 * kept by the base item, is the only position: links, snaps, hits, key points and the centre are
 * worked out from it on each call. The bounds are the one derived value stored here, so both read
 * paths recalculate them after the base class has filled in the point.
 */
#include "document/base_point.h"

#include "document/base_label.h"
#include "document/grip_writer.h"
#include "foundation/binary_stream.h"

namespace {
// Half the side of the square a point takes and answers links in.
constexpr std::int64_t kHalfBox = 500;
constexpr std::int64_t kLinkReach = 1000;
}  // namespace

TKVNBasePoint::TKVNBasePoint(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itPoint, aPreview)
{
  SetProvisionalID(QStringLiteral("Point"));
}

TKVNBasePoint::TKVNBasePoint(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itPoint, aLayer, aPreview)
{
  SetProvisionalID(QStringLiteral("Point"));
}

TZORBase TKVNBasePoint::LinkPoint(std::uint16_t aPos)
{
  const TZORPto p = GetPoint(1);
  return {p.bX, p.bY};
}

bool TKVNBasePoint::CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink)
{
  const TZORPto p = GetPoint(1);
  // The edges count: for a point at x 5000, links are taken from 4000 to 6000. On a miss aLink
  // stays untouched.
  if (bx < p.bX - kLinkReach || bx > p.bX + kLinkReach || by < p.bY - kLinkReach || by > p.bY + kLinkReach)
    return false;
  aLink.ID = InID();
  aLink.draw = true;
  aLink.SetPos(0);
  aLink.bX = p.bX;
  aLink.bY = p.bY;
  return true;
}

bool TKVNBasePoint::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  const TZORPto p = GetPoint(1);
  // The comparisons are strict, so a gap of 0 hits nothing, not even the exact position; aInside
  // makes no difference.
  return p.bX - aGap < X && X < p.bX + aGap && p.bY - aGap < Y && Y < p.bY + aGap;
}

bool TKVNBasePoint::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  if (aSnap != TZORSnap::snPoint) return false;
  const TZORPto p = GetPoint(1);
  // Unlike HitTest the edges count here, so a gap of 0 still snaps on the exact position.
  if (X < p.bX - aGap || X > p.bX + aGap || Y < p.bY - aGap || Y > p.bY + aGap) return false;
  aRef.bX = p.bX;
  aRef.bY = p.bY;
  aRef.FindRef(TZORefType::rtyCircle);
  return true;
}

void TKVNBasePoint::CalcBounds()
{
  const TZORPto p = GetPoint(1);
  fBoundsRect = TZORRect::Create(p.bX - kHalfBox, p.bY - kHalfBox, p.bX + kHalfBox, p.bY + kHalfBox);
}

TZORBase TKVNBasePoint::CenterPoint()
{
  const TZORPto p = GetPoint(1);
  return {p.bX, p.bY};
}

void TKVNBasePoint::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  // An intersection can only take groups away, so those already ruled out stay out.
  aPropsBase &= TZORInpectorBaseTypes{TZORInsTypeBase::iyID, TZORInsTypeBase::iyLayer, TZORInsTypeBase::iy1D};
}

void TKVNBasePoint::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  CalcBounds();
}

void TKVNBasePoint::WriteData(TZORBinaryWriter& bW)
{
  // The type code must come before the common record; ReadData has no matching read of its own.
  bW.WriteInt32(Ord(fItemType));
  TKVNBaseItem::WriteData(bW);
}

void TKVNBasePoint::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  CalcBounds();
  // Only a paste goes on to shift and select; other reads keep the stored position.
  if (aReadType != TZORReadType::rdPaste) return;
  const std::int64_t offset = ZOLab().BaseMoveInc();
  ResizeMove(TZORMoveOpt::moAll, false, offset, offset, 0, 0);
  // The bounds follow the moved point, or picking would find it where it
  // was copied from.
  CalcBounds();
  ZOLab().AddToSelection(this, false);
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBasePoint::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddPos(*this, aSingle ? TZORSelType::stPoint : TZORSelType::stFixedPoint);
}

std::int32_t TKVNBasePoint::NumKeyPoints() const
{
  return 1;
}

void TKVNBasePoint::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  aPto = GetPoint(1);
}

void TKVNBasePoint::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  const TZORPto p = GetPoint(1);
  // A point has no extent, so both ends are equal; any axis other than 0 answers y.
  aMin = aMax = aAxis == 0 ? p.bX : p.bY;
}

std::int32_t TKVNBasePoint::AxisFlags() const
{
  return 3;
}
