// The connector item: its ends and their binding, properties, link points,
// geometry and records. Routing and arrow heads are in base_link_route.cpp,
// the SVG fragment in base_link_svg.cpp.

#include "items/geometry/base_link.h"

#include "document/reference_binding.h"
#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/grip_writer.h"
#include "document/settings.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Link points on the record: X and Y as Int64.
constexpr std::int64_t kLinkPointBytes = 16;

// Gives the number of link points that belong to a kind. The round corner route is five cubic
// segments between p1 and p2: 5 x 2 control points plus the 4 joints between segments make 14. A
// polyline has no fixed count and keeps aCurrent.
std::int32_t PointCountOf(TZOLinkType aType, std::int32_t aCurrent)
{
  using enum TZOLinkType;
  switch (aType) {
    case ltDirLine:
    case ltCurve: return 0;
    case ltLeftRightTopBottom:
    case ltTopBottomLeftRight:
    case ltStepLineTwoPto:
    case ltArc: return 1;
    case ltRoundCorner: return 14;
    case ltPolyline: return aCurrent;
  }
  // Reached for a value that is none of the enumerators; the count then stays as it is.
  return aCurrent;
}

// Passes a valid coordinate through unchanged and throws otherwise. aWhat opens the message, so
// ReadJson hands in the connector's id together with the name of the value.
std::int64_t CheckedCoordinate(std::int64_t aValue, const QString& aWhat)
{
  if (!IsValidCoordinate(aValue)) throw EZORReadError(aWhat + QStringLiteral(" lies outside the drawing range"));
  return aValue;
}

}  // namespace

TKVNBaseLink::TKVNBaseLink(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBaseLink(aOwner, 0, aPreview) {}

TKVNBaseLink::TKVNBaseLink(TKVNBaseLabel& aOwner, std::int32_t aNumPoints, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itLink, aPreview)
{
  fFromColor = fToColor = aOwner.Settings()->FillTermColor();
  // The clamp has to come before the cast: a negative count turned into size_t would ask for an
  // enormous vector.
  fLinkPoints.assign(static_cast<std::size_t>(std::max(0, aNumPoints)), TZORPto{});
}

TKVNBaseLink::TKVNBaseLink(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itLink, aLayer, aPreview)
{
  fFromColor = fToColor = aOwner.Settings()->FillTermColor();
}

// ---------------------------------------------------------------- ends

IZORLink* TKVNBaseLink::Resolve(std::int32_t aID, TEndCache& aCache) const
{
  TKVNBaseLabel& doc = ZOLab();
  // The cache holds a plain pointer, so it is trusted under three conditions together: it is set,
  // the generation is the one it was stored with, and the item still carries the wanted internal
  // id.
  const std::uint64_t generation = doc.ItemsGeneration();
  // The kept item is only looked at while no item was freed since.
  if (aCache.item == nullptr || aCache.generation != generation || aCache.item->InID() != aID) {
    // Cleared before the search, so a failed lookup leaves no old pointer behind. A failure is not
    // remembered; the next call searches again.
    aCache.item = nullptr;
    TKVNBaseItem* found = EndItem(doc, aID, this);
    if (found == nullptr) return nullptr;
    aCache.item = found;
    aCache.generation = generation;
  }
  return dynamic_cast<IZORLink*>(aCache.item);
}

// Finds the item an end may join, or null when the id names nothing, names the connector itself or
// names an item without IZORLink. Refusing aSelf keeps a connector from taking its own end as a
// link target.
TKVNBaseItem* TKVNBaseLink::EndItem(TKVNBaseLabel& aDoc, std::int32_t aID, const TKVNBaseItem* aSelf)
{
  TKVNBaseItem* found = aDoc.SearchItem(aID, false);
  if (found == nullptr || found == aSelf || dynamic_cast<IZORLink*>(found) == nullptr) return nullptr;
  return found;
}

QString TKVNBaseLink::EndProblem(std::int32_t aID)
{
  return QStringLiteral("its end item %1 is missing or takes no connector").arg(aID);
}

// The cached item is dropped even when the id stays the same. BindReferences relies on this when
// it sets the current ids again to force a new lookup.
void TKVNBaseLink::SetFromID(std::int32_t aValue)
{
  fFromID = aValue;
  fFromCache = {};
}

void TKVNBaseLink::SetToID(std::int32_t aValue)
{
  fToID = aValue;
  fToCache = {};
}

// Copies the current positions of both end items into p1 and p2. Both items are looked up before
// either point is written, so on false p1 and p2 keep their former values and never mix a new end
// with an old one. Code that needs current ends has to call this first and test the result.
bool TKVNBaseLink::ReadEnds()
{
  IZORLink* from = FromItem();
  IZORLink* to = ToItem();
  if (from == nullptr || to == nullptr) return false;
  p1 = from->LinkPoint(static_cast<std::uint16_t>(fFromIndex));
  p2 = to->LinkPoint(static_cast<std::uint16_t>(fToIndex));
  return true;
}

// Derives the control points pa and pb from p1, p2 and the two link indexes, so ReadEnds must have
// succeeded before; HitTest keeps that order.
void TKVNBaseLink::CalcCurvePoints()
{
  TDraw2D::CurvePoints(p1, p2, static_cast<std::uint16_t>(fFromIndex), static_cast<std::uint16_t>(fToIndex), pa, pb);
}

// ---------------------------------------------------------------- properties

void TKVNBaseLink::SetLinkType(TZOLinkType aValue)
{
  // Setting the same kind again must not reach the resize and the recalculation below.
  if (aValue == fLinkType) return;
  fLinkType = aValue;
  // The resize keeps the leading points and appends default ones. Going from an arc to a round
  // corner keeps point 1 and adds 13; going to a direct line drops them all; a polyline takes over
  // as many points as the former kind had.
  fLinkPoints.resize(static_cast<std::size_t>(PointCountOf(aValue, NumLinkPoints())), TZORPto{});
  NotifyRecalc();
}

void TKVNBaseLink::SetFromType(TZORTermType aValue)
{
  if (aValue == fFromType) return;
  // The undo command is added while the field still holds the old value, so this must stay ahead
  // of the assignment. The number tells the ends apart: 3 for the from end, 4 for the to end.
  TKVNEnumValueCmd::AddCommand(*this, 3);
  fFromType = aValue;
}

void TKVNBaseLink::SetToType(TZORTermType aValue)
{
  if (aValue == fToType) return;
  TKVNEnumValueCmd::AddCommand(*this, 4);
  fToType = aValue;
}

void TKVNBaseLink::SetFromColor(TAlphaColor aValue)
{
  if (aValue == fFromColor) return;
  // As with the terminators, the command goes before the assignment; the colours use 8 for the
  // from end and 9 for the to end.
  TKVNColorCmd::AddCommand(*this, 8);
  fFromColor = aValue;
}

void TKVNBaseLink::SetToColor(TAlphaColor aValue)
{
  if (aValue == fToColor) return;
  TKVNColorCmd::AddCommand(*this, 9);
  fToColor = aValue;
}

void TKVNBaseLink::SetLineType(TZOLineType aValue)
{
  geoitem::StoreLineType(*this, fLineType, aValue);
}

// ---------------------------------------------------------------- link points

TZORPto TKVNBaseLink::GetLinkPoint(std::int32_t aIndex) const
{
  // Link points are numbered from 1, so point n is vector element n - 1. An index outside 1 to
  // NumLinkPoints gives a default point instead of an error, which HitTest and AddGrips can rely
  // on.
  if (aIndex < 1 || aIndex > NumLinkPoints()) return {};
  return fLinkPoints[static_cast<std::size_t>(aIndex - 1)];
}

float TKVNBaseLink::GetLinkPointMMX(std::int32_t aIndex) const
{
  return aIndex < 1 || aIndex > NumLinkPoints() ? 0.0f : BaseToMM(GetLinkPoint(aIndex).bX);
}

float TKVNBaseLink::GetLinkPointMMY(std::int32_t aIndex) const
{
  return aIndex < 1 || aIndex > NumLinkPoints() ? 0.0f : BaseToMM(GetLinkPoint(aIndex).bY);
}

// Shifts a point by a distance, where SetBasePoint puts it at a position. False means that there
// is no such point and that nothing was recalculated.
bool TKVNBaseLink::MoveBasePoint(std::int32_t aIndex, std::int64_t mx, std::int64_t my)
{
  if (aIndex < 1 || aIndex > NumLinkPoints()) return false;
  fLinkPoints[static_cast<std::size_t>(aIndex - 1)].BaseMove(mx, my);
  Recalc(2);
  return true;
}

bool TKVNBaseLink::SetBasePoint(std::int32_t aIndex, std::int64_t bx, std::int64_t by, bool aCalc)
{
  if (aIndex < 1 || aIndex > NumLinkPoints()) return false;
  fLinkPoints[static_cast<std::size_t>(aIndex - 1)].SetBase(bx, by);
  // With aCalc false the point is stored and nothing that depends on it is brought up to date
  // here.
  if (aCalc) Recalc(2);
  return true;
}

bool TKVNBaseLink::SetLinkPoint(std::int32_t aIndex, float aX, float aY)
{
  if (aIndex < 1 || aIndex > NumLinkPoints()) return false;
  TZORPto& p = fLinkPoints[static_cast<std::size_t>(aIndex - 1)];
  TKVNBaseLabel& doc = ZOLab();
  // The comparison is made on the values converted from the stored point. Handing back exactly
  // what GetVal gives therefore leaves the point untouched, even where the conversion rounds.
  // False thus means either a bad index or no change.
  if (doc.GetVal(p.bX, false) == aX && doc.GetVal(p.bY, false) == aY) return false;
  p.SetBase(doc.SetVal(aX, false), doc.SetVal(aY, false));
  return true;
}

TZORPtoA TKVNBaseLink::RoutePoints() const
{
  // Builds the route as p1, the link points in order, then p2, so n link points give n + 2 points
  // and n + 1 legs. The ends are taken as last stored, so ReadEnds has to run before.
  TZORPtoA route;
  route.reserve(fLinkPoints.size() + 2);
  route.push_back({p1.X, p1.Y});
  route.insert(route.end(), fLinkPoints.begin(), fLinkPoints.end());
  route.push_back({p2.X, p2.Y});
  return route;
}

// ---------------------------------------------------------------- geometry

void TKVNBaseLink::CalcBounds()
{
  // In the reading state the bounds keep their former value; BindReferences asks for them again
  // once it has set the end ids.
  if (ZOLab().States().Contains(TKorvaneState::lsReading)) return;
  TZORRect& b = fBoundsRect;
  const bool bound = ReadEnds();
  if (bound) {
    b = TZORRect::Create(p1.X, p1.Y, p2.X, p2.Y);
    // The rectangle is created from the ends as they lie, and p2 may be left of or above p1; the
    // widening below needs ordered sides.
    b.NormalizeRect();
  } else if (!fLinkPoints.empty()) {
    // Without both ends the first link point serves as a box of no size, which the loop below
    // widens by the others.
    const TZORPto& q = fLinkPoints.front();
    b = TZORRect::Create(q.bX, q.bY, q.bX, q.bY);
  } else {
    b.EmptyRect();
    return;
  }
  // For a round corner this takes in the control points too. A cubic curve lies within the hull of
  // its control points, so the box holds the whole route.
  for (const TZORPto& q : fLinkPoints) b.Widen(q.bX, q.bY);
  // An arc may bulge past its ends and apex: its extreme points on the
  // sweep widen the bounds too, so that all of it can be picked.
  if (bound && fLinkType == TZOLinkType::ltArc && fRadio > 0)
    for (const int quarter : {0, 1, 2, 3}) {
      // The four candidates lie at 0, 90, 180 and 270 degrees around the centre. One whose turn
      // from fStart is longer than the sweep is not on the arc. With fStart 0 and a sweep of 2
      // radians towards growing angles, quarters 0 (0) and 1 (1.57) count, while 2 (3.14) and 3
      // (4.71) are skipped.
      const double angle = quarter * std::numbers::pi / 2;
      if (TDraw2D::ArcSweep(fStart, angle, fClockWise) > std::fabs(fSweep)) continue;
      b.Widen(fCx + (quarter == 0 ? fRadio : quarter == 2 ? -fRadio : 0),
            fCy + (quarter == 1 ? fRadio : quarter == 3 ? -fRadio : 0));
    }
}

// Widens an extent that the caller gathers, where -1 stands for a side not set yet. A box with
// Left 1000 and a pen width of 300 gives 1000 - 150 = 850, which replaces aMinX when that is
// larger or -1.
void TKVNBaseLink::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  const TZORRect& b = fBoundsRect;
  // A box that is empty with -1 on both sides has no place in the drawing and must not pull the
  // extent towards it.
  if (b.IsEmpty() && b.Left == -1 && b.Right == -1) return;
  const std::int64_t h = fPenWidth / 2;
  if (b.Left - h < aMinX || aMinX == -1) aMinX = b.Left - h;
  if (b.Right + h > aMaxX || aMaxX == -1) aMaxX = b.Right + h;
  if (b.Top - h < aMinY || aMinY == -1) aMinY = b.Top - h;
  if (b.Bottom + h > aMaxY || aMaxY == -1) aMaxY = b.Bottom + h;
}

bool TKVNBaseLink::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // The base class test can reject a point before the ends are looked up and the costlier test by
  // kind runs.
  if (!TKVNBaseItem::HitTest(aGap, aInside, X, Y)) return false;
  if (!ReadEnds()) return false;
  using enum TZOLinkType;
  switch (fLinkType) {
    case ltArc: {
      // Taken in floating point, so squaring the offsets cannot overflow an integer.
      const long double d = std::hypot(static_cast<long double>(X) - fCx, static_cast<long double>(Y) - fCy);
      // The point must lie in a ring of aGap on both sides of the stroke: with radius 5000 and gap
      // 50, at 4950 to 5050 from the centre.
      if (std::fabs(d - static_cast<long double>(fRadio)) > aGap) return false;
      // Along the arc from its start in its own direction, within its sweep.
      const double a = TDraw2D::NormalizeAngle(std::atan2(static_cast<double>(Y - fCy), static_cast<double>(X - fCx)));
      // The direction comes from fClockWise, so just the size of fSweep is compared. The 1e-9
      // keeps rounding from losing a point right at the arc's end.
      return TDraw2D::ArcSweep(fStart, a, fClockWise) <= std::fabs(fSweep) + 1e-9;
    }
    case ltCurve:
      CalcCurvePoints();
      return TDraw2D::PointInBezier(p1.X, p1.Y, pa.X, pa.Y, pb.X, pb.Y, p2.X, p2.Y, X, Y, aGap);
    case ltRoundCorner: {
      // Five cubic segments: each takes two control points and an end from
      // the link points, the last ending at p2.
      TZORBase from = p1;
      // k takes 1, 4, 7, 10 and 13. Points k and k + 1 are the control points and k + 2 is the
      // end, which becomes the next start. The last segment uses 13 and 14 and closes at p2, as
      // there is no point 15.
      for (std::int32_t k = 1; k <= 13; k += 3) {
        const TZORPto c1 = GetLinkPoint(k), c2 = GetLinkPoint(k + 1);
        const TZORBase to = k == 13 ? p2 : TZORBase{GetLinkPoint(k + 2).bX, GetLinkPoint(k + 2).bY};
        if (TDraw2D::PointInBezier(from.X, from.Y, c1.bX, c1.bY, c2.bX, c2.bY, to.X, to.Y, X, Y, aGap)) return true;
        from = to;
      }
      return false;
    }
    default: {
      // The straight legs of the route, p1 through the link points to p2;
      // a leg of two equal points is skipped.
      const TZORPtoA route = fLinkType == ltDirLine ? TZORPtoA{{p1.X, p1.Y}, {p2.X, p2.Y}} : RoutePoints();
      // Leg k joins points k - 1 and k, hence the start at 1.
      for (std::size_t k = 1; k < route.size(); ++k) {
        const TZORPto& a = route[k - 1];
        const TZORPto& b = route[k];
        if (a == b) continue;
        if (TDraw2D::PointInLine(a.bX, a.bY, b.bX, b.bY, X, Y, aGap)) return true;
      }
      return false;
    }
  }
}

bool TKVNBaseLink::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  // Connectors offer their two ends for end snapping and nothing for other snap modes.
  if (aSnap != TZORSnap::snEnd || !ReadEnds()) return false;
  // The reach is a square, tested separately on X and Y. p1 is tried first and wins when both ends
  // are within reach. aRef is written just on a hit.
  for (const TZORBase& e : {p1, p2})
    if (e.X - aGap <= X && X <= e.X + aGap && e.Y - aGap <= Y && Y <= e.Y + aGap) {
      aRef.bX = e.X;
      aRef.bY = e.Y;
      aRef.FindRef(TZORefType::rtyRect);
      return true;
    }
  return false;
}

TZORBase TKVNBaseLink::CenterPoint()
{
  // Without both ends the middle of the bounds has to do. Otherwise it is the middle between p1
  // and p2, and the link points have no influence.
  if (!ReadEnds()) {
    const TZORRect& b = fBoundsRect;
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
  }
  // The smaller coordinate plus half the distance, whichever end comes first: 10 and 40 give 10 +
  // 15 = 25.
  return {std::min(p1.X, p2.X) + std::llabs(p2.X - p1.X) / 2, std::min(p1.Y, p2.Y) + std::llabs(p2.Y - p1.Y) / 2};
}

void TKVNBaseLink::RotateLeft()
{
  const std::int64_t h = LabelHeight();
  // A point (20, 30) with h = 100 goes to (30, 80). The old X runs across the old width, which is
  // the height after the turn, so LabelHeight has to give the size of the turned label here. The
  // new pair is built from both old values before it is assigned.
  for (TZORPto& p : fLinkPoints) p = {p.bY, h - p.bX};
  TKVNBaseItem::RotateLeft();
}

void TKVNBaseLink::RotateRight()
{
  const std::int64_t w = LabelWidth();
  // The reverse of the left turn: with w = 100 the point (30, 80) returns to (20, 30). LabelWidth
  // likewise has to be that of the turned label.
  for (TZORPto& p : fLinkPoints) p = {w - p.bY, p.bX};
  TKVNBaseItem::RotateRight();
}

void TKVNBaseLink::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Both sets are intersected, so rows can be taken away here but not added. JsonInspector needs
  // iyBorder and iyLine together for the line row, so both have to stay in.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyBorder};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink};
}

void TKVNBaseLink::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  // The link row is added when jA does not hold one yet. It covers both ends; ApplyKindProp tells
  // their edits apart by position.
  if (aProps.Contains(TZORInsType::iyLink) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyLink)))
    TJSONUtils::AddPropLink(jA, fFromType, fToType, fFromColor, fToColor, 1, 2, 1, 2);
  if (aPropsBase.Contains(TZORInsTypeBase::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseLink::WriteJson()
{
  // The ends are stored as item ids and link indexes. Their positions are not written, since
  // ReadEnds takes them from the end items.
  TJSONValue j = TKVNBaseItem::WriteJson();
  j["LinkType"] = Ord(fLinkType);
  j["LineType"] = Ord(fLineType);
  j["FromID"] = fFromID;
  j["FromIndex"] = fFromIndex;
  j["FromType"] = Ord(fFromType);
  j["FromColor"] = TJSONUtils::SetAlphaColor(fFromColor);
  j["ToID"] = fToID;
  j["ToIndex"] = fToIndex;
  j["ToType"] = Ord(fToType);
  j["ToColor"] = TJSONUtils::SetAlphaColor(fToColor);
  // Whole 64-bit values: arcs and points of large drawings lie beyond 32 bits.
  j["Radio"] = fRadio;
  j["Cx"] = fCx;
  j["Cy"] = fCy;
  j["Start"] = fStart;
  j["End"] = fEnd;
  j["Sweep"] = fSweep;
  j["ClockWise"] = fClockWise;
  TJSONValue& points = j["LinkPoints"] = TJSONValue::array();
  // A point carries no number of its own; its place in the array is its index, so the order must
  // be kept.
  for (const TZORPto& p : fLinkPoints) points.push_back(TJSONValue{{"BaseX", p.bX}, {"BaseY", p.bY}});
  return j;
}

void TKVNBaseLink::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  // Built after the base part has been read, so that error messages name the connector by the id
  // it has then.
  const QString what = QStringLiteral("Connector %1: ").arg(ID());
  fLinkType = JsonOrdinal(aJson, "LinkType", TZOLinkType::ltRoundCorner);
  fLineType = geoitem::ReadLineType(aJson);
  // Goes through the setter so that an item cached for the former id is forgotten. An id beyond 32
  // bits is clamped rather than wrapped to some other id.
  SetFromID(num::ClampToInt32(JsonItemID(aJson, "FromID", ItemType())));
  // The clamp comes before the narrowing: 40000 becomes 32767 and -3 becomes 0, where a bare cast
  // to 16 bits would turn 40000 negative.
  fFromIndex = static_cast<std::int16_t>(std::clamp(TJSONUtils::GetInt(aJson, "FromIndex"), 0, INT16_MAX));
  fFromType = JsonOrdinal(aJson, "FromType", TZORTermType::ttCross);
  fFromColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "FromColor"));
  SetToID(num::ClampToInt32(JsonItemID(aJson, "ToID", ItemType())));
  fToIndex = static_cast<std::int16_t>(std::clamp(TJSONUtils::GetInt(aJson, "ToIndex"), 0, INT16_MAX));
  fToType = JsonOrdinal(aJson, "ToType", TZORTermType::ttCross);
  fToColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "ToColor"));
  // From here on a bad value throws, and the fields read before it have already been replaced.
  fRadio = CheckedCoordinate(TJSONUtils::GetInt64(aJson, "Radio"), what + QStringLiteral("the arc radius"));
  fCx = CheckedCoordinate(TJSONUtils::GetInt64(aJson, "Cx"), what + QStringLiteral("the arc centre"));
  fCy = CheckedCoordinate(TJSONUtils::GetInt64(aJson, "Cy"), what + QStringLiteral("the arc centre"));
  fStart = TJSONUtils::GetFloat(aJson, "Start");
  fEnd = TJSONUtils::GetFloat(aJson, "End");
  fSweep = TJSONUtils::GetFloat(aJson, "Sweep");
  fClockWise = TJSONUtils::GetBool(aJson, "ClockWise");
  const TJSONValue& points = TJSONUtils::GetArray(aJson, "LinkPoints");
  // WriteData stores the count as an Int16, so more than 32767 points could not be written back.
  if (points.size() > static_cast<std::size_t>(INT16_MAX))
    throw EZORReadError(what + QStringLiteral("%1 link points are more than a connector holds").arg(points.size()));
  fLinkPoints.clear();
  for (const TJSONValue& p : points) {
    // The size before the push plus one is the number of the point being read, counted from 1 like
    // the link point indexes.
    const QString point = what + QStringLiteral("link point %1").arg(fLinkPoints.size() + 1);
    fLinkPoints.push_back({CheckedCoordinate(TJSONUtils::GetInt64(p, "BaseX"), point),
                           CheckedCoordinate(TJSONUtils::GetInt64(p, "BaseY"), point)});
  }
  NotifyRecalc();
}

// The record has no field names, so order and widths must match ReadData exactly; a change in one
// needs the same change in the other. The order differs from the JSON record, with both ids ahead
// of the indexes.
void TKVNBaseLink::WriteData(TZORBinaryWriter& bW)
{
  // The item type precedes the base part, and ReadData does not read it: whoever calls ReadData
  // must already have consumed it.
  bW.WriteInt32(Ord(fItemType));
  TKVNBaseItem::WriteData(bW);
  bW.WriteInt16(Ord(fLinkType));
  // The stored ids: those of the bound items, and what was read for an
  // unbound end.
  bW.WriteInt32(fFromID);
  bW.WriteInt32(fToID);
  bW.WriteInt16(fFromIndex);
  bW.WriteInt16(fToIndex);
  bW.WriteInt16(Ord(fFromType));
  bW.WriteInt16(Ord(fToType));
  bW.WriteInt32(Ord(fLineType));
  bW.WriteUInt32(fFromColor);
  bW.WriteUInt32(fToColor);
  bW.WriteInt64(fRadio);
  bW.WriteInt64(fCx);
  bW.WriteInt64(fCy);
  bW.WriteDouble(fStart);
  bW.WriteDouble(fEnd);
  bW.WriteDouble(fSweep);
  bW.WriteBoolean(fClockWise);
  bW.WriteInt16(static_cast<std::int16_t>(fLinkPoints.size()));
  for (const TZORPto& p : fLinkPoints) {
    bW.WriteInt64(p.bX);
    bW.WriteInt64(p.bY);
  }
}

void TKVNBaseLink::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  fLinkType = CheckedOrdinal(bR, bR.ReadInt16(), TZOLinkType::ltRoundCorner, "connector kind");
  SetFromID(bR.ReadInt32());
  SetToID(bR.ReadInt32());
  // A negative index is raised to 0, because ReadEnds casts it to an unsigned type, where -1 would
  // become 65535.
  fFromIndex = std::max<std::int16_t>(0, bR.ReadInt16());
  fToIndex = std::max<std::int16_t>(0, bR.ReadInt16());
  fFromType = CheckedOrdinal(bR, bR.ReadInt16(), TZORTermType::ttCross, "terminator");
  fToType = CheckedOrdinal(bR, bR.ReadInt16(), TZORTermType::ttCross, "terminator");
  fLineType = geoitem::ReadLineType(bR);
  fFromColor = bR.ReadUInt32();
  fToColor = bR.ReadUInt32();
  // The same range rule as CheckedCoordinate, reported through the reader instead of a JSON
  // message.
  const auto coordinate = [&bR](const char* aWhat) {
    const std::int64_t v = bR.ReadInt64();
    if (!IsValidCoordinate(v)) bR.Fail(QStringLiteral("%1 lies outside the drawing range").arg(QLatin1String(aWhat)));
    return v;
  };
  fRadio = coordinate("the connector's arc radius");
  fCx = coordinate("the connector's arc centre");
  fCy = coordinate("the connector's arc centre");
  fStart = bR.ReadDouble();
  fEnd = bR.ReadDouble();
  fSweep = bR.ReadDouble();
  fClockWise = bR.ReadBoolean();
  const std::int16_t n = bR.ReadInt16();
  // Tested before the cast to size_t below, which would turn a negative count into a huge one.
  if (n < 0) bR.Fail(QStringLiteral("negative link point count %1").arg(n));
  // Checks the claimed count against the data before memory is taken for it: 100 points need 1600
  // bytes. The product is formed in 64 bits and cannot overflow.
  if (n * kLinkPointBytes > bR.Remaining())
    bR.Fail(QStringLiteral("%1 link points do not fit in the %2 bytes that remain").arg(n).arg(bR.Remaining()));
  fLinkPoints.assign(static_cast<std::size_t>(n), TZORPto{});
  for (TZORPto& p : fLinkPoints) {
    p.bX = coordinate("a connector's link point");
    p.bY = coordinate("a connector's link point");
  }
  if (aReadType == TZORReadType::rdPaste) {
    // The pasted end items move by the paste offset; the user's route
    // points go with them.
    const std::int64_t offset = ZOLab().BaseMoveInc();
    for (TZORPto& p : fLinkPoints) p.BaseMove(offset, offset);
    ZOLab().AddToSelection(this, false);
  }
  NotifyRecalc();
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseLink::BindReferences(TKVNRefBinding& aBinding)
{
  // True for a connector that has just come in: any connector when not pasting, the pasted ones
  // during a paste. The others merely get their end lookups and bounds renewed.
  const bool read = !aBinding.Pasting() || aBinding.WasPasted(InID());
  if (aBinding.Pasting() && read) {
    // A pasted connector joins the pasted copies of its ends, and goes when
    // one of them was not copied with it.
    const std::int32_t from = aBinding.PastedCopy(FromID()), to = aBinding.PastedCopy(ToID());
    // PastedCopy gives 0 for an item without a pasted copy. This drop carries no message, unlike
    // the one for a connector that fails to bind below.
    if (from == 0 || to == 0) return aBinding.Drop(*this);
    SetFromID(from);
    SetToID(to);
  }
  // Setting the ids again looks the end items up by internal id.
  SetFromID(FromID());
  SetToID(ToID());
  // Has to follow the ids, because the bounds are taken from the positions of the items they name.
  CalcBounds();
  // A damaged or hand-made file: a connector that joins nothing would have
  // no route to draw, hit or save. An end binds by the id the file stores:
  // one a renumbered item took at this load named no item of the file.
  const auto missing = [&aBinding](std::int32_t aID, const IZORLink* aEnd) {
    // A renumbered id counts as missing even though the lookup finds an item.
    return aEnd == nullptr || aBinding.Renumbered(aID);
  };
  // The from end is judged first, so with both ends missing the message names that one.
  if (read && (missing(FromID(), FromItem()) || missing(ToID(), ToItem())))
    aBinding.Drop(*this, QStringLiteral("The connector %1 was dropped: %2")
                             .arg(ID(), EndProblem(missing(FromID(), FromItem()) ? FromID() : ToID())));
}

void TKVNBaseLink::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // k is the link point number from 1 and is handed on as the grip's index, so that the grip
  // refers back to the same point.
  const auto add = [&](std::int32_t k, TZORSelType aType) {
    const TZORPto p = GetLinkPoint(k);
    aGrips.AddBase(*this, p.bX, p.bY, aType, static_cast<std::int16_t>(k));
  };
  // Arcs and polylines have link points that get grips here; the other kinds get none. Unless
  // aSingle is set, the grips are of the fixed type.
  switch (LinkType()) {
    case TZOLinkType::ltArc: add(1, aSingle ? TZORSelType::stArcLink : TZORSelType::stFixedPoint); return;
    case TZOLinkType::ltPolyline:
      for (std::int32_t k = 1; k <= NumLinkPoints(); ++k)
        add(k, aSingle ? TZORSelType::stPolyPoint : TZORSelType::stFixedPoint);
      return;
    default: return;
  }
}

// The counterpart of AddGrips for an arc. It passes the point's number instead of its coordinates
// and needs at least one point; polylines get nothing here.
void TKVNBaseLink::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  if (LinkType() == TZOLinkType::ltArc && NumPoints() >= 1)
    aGrips.AddPoint(*this, 1, aSingle ? TZORSelType::stArcLink : TZORSelType::stFixedPoint, 1);
}

std::int32_t TKVNBaseLink::NumKeyPoints() const
{
  return 0;
}

// aPto keeps whatever the caller put in it, which fits the count of 0 from NumKeyPoints.
void TKVNBaseLink::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  // A connector follows its end items and offers no key point.
}

void TKVNBaseLink::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseLink;
  // Position 1 is the from end and 2 the to end; another row or position is left alone.
  if (!aEdit.IsRow(TZORInsType::iyLink) || (aEdit.Pos() != 1 && aEdit.Pos() != 2)) return;
  const bool from = aEdit.Pos() == 1;
  // The member pointers pick the end, so one branch serves both. The edit runs through the
  // setters, which skip an unchanged value and add the undo command themselves.
  if (aEdit.Is(P::ipColor))
    aEdit.ColourField(*this, from ? &T::SetFromColor : &T::SetToColor);
  else if (aEdit.Is(P::ipList))
    aEdit.ListField(TZORTermType::ttCross, *this, from ? &T::SetFromType : &T::SetToType,
                    from ? &T::FromType : &T::ToType);
}
