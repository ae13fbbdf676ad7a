// The steps the modify tools share: moving points with their undo record,
// making pieces and copies that take the look of the item they come from,
// and the small geometry of positions and angles.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "document/modify_tools.h"
#include "foundation/draw2d.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/numeric.h"
#include "foundation/units.h"
#include "items/geometry/arc.h"
#include "items/geometry/arrow_line.h"
#include "items/geometry/sector.h"

#include <algorithm>
#include <cmath>

using enum TZORItemType;

namespace modify {

namespace {

// The item lays out again after its points moved: an arc puts its defining
// points on the circle its moved square now gives.
void PiecesRelayout(TKVNBaseItem& aItem)
{
  aItem.Recalc(1);
  aItem.PointsChanged();
  // The label is told last, when the item has already worked out its own state from the moved
  // points, and the code passed tells a visible item from a hidden one.
  aItem.ZOLab().ItemChanged(aItem.IsVisible() ? 3 : 4, &aItem);
}

// What the tool makes, as its refusal names it.
QString ToolResult(TZOREdAction aTool)
{
  // The text goes into the sentence CheckResult builds after "The", so each is a noun without an
  // article. An action without a case of its own is reported as an equidistant copy, so another
  // tool that calls CheckResult needs its case here.
  switch (aTool) {
    case TZOREdAction::eaTrim: return QStringLiteral("trim");
    case TZOREdAction::eaExtend: return QStringLiteral("extension");
    case TZOREdAction::eaJoin: return QStringLiteral("join");
    default: return QStringLiteral("equidistant copy");
  }
}

}  // namespace

// The first point out of range ends the check, and the message names that point alone. An empty
// span passes. Because the refusal is a throw, a caller has to come here before it adds an item or
// moves a point.
void CheckResult(TZOREdAction aTool, std::span<const TZORPto> aPoints)
{
  for (const TZORPto& p : aPoints)
    if (!IsValidCoordinate(p.bX) || !IsValidCoordinate(p.bY))
      throw EArgumentOutOfRange(
          QStringLiteral("The %1 would place a point at (%2, %3), outside the drawing range of \u00B1%4 micrometres.")
              .arg(ToolResult(aTool))
              .arg(p.bX)
              .arg(p.bY)
              .arg(kMaxCoordinate));
}

// Every point change of the modify tools records the item's whole record
// and what the record leaves to be worked out again (an arc's defining
// points), as the inspector's edits do: undo gives back every point moved
// or cut off, and an arc exactly as it was, whatever its kind.
void MovePoints(TKVNBaseItem& aItem, std::initializer_list<TPointMove> aMoves)
{
  // The targets are compared with the present points first, so a trim whose crossing is already
  // the end point makes no undo record and no relayout, although the trim still reports success.
  bool changes = false;
  for (const TPointMove& m : aMoves) {
    const TZORPto p = aItem.GetPoint(m.Index);
    if (p.bX != m.To.bX || p.bY != m.To.bY) changes = true;
  }
  if (!changes) return;
  TKVNRecordCmd::Change(aItem, [&] {
    // All points are written before the single relayout, so the item never lays itself out with
    // one end moved and the other still waiting.
    for (const TPointMove& m : aMoves) aItem.SetBase(m.Index, m.To.bX, m.To.bY);
    PiecesRelayout(aItem);
  });
}

// The index is also the new point count: cutting a polyline of 6 points at 2 keeps point 1 and the
// moved point 2. There is no test for an unchanged position as in MovePoints, since dropping
// points is a change in itself. Whoever needs the points after aIndex must copy them before this
// call.
void MovePointAndCut(TKVNBaseItem& aItem, std::int32_t aIndex, const TZORPto& aTo)
{
  TKVNRecordCmd::Change(aItem, [&] {
    aItem.SetBase(aIndex, aTo.bX, aTo.bY);
    aItem.SetVariablePointCount(aIndex);
    PiecesRelayout(aItem);
  });
}

// Layer and stroke go through the base item. Each other group is copied only when both items offer
// the matching interface or class, and is skipped silently otherwise, so a caller may pass a wider
// mask than the target can take, as ArcPiece does when its arc turns into a line.
void CopyProps(TKVNBaseItem& aSource, TKVNBaseItem& aTarget, unsigned aProps)
{
  if (aProps & cpLayer) aTarget.SetLayer(aSource.Layer());
  if (aProps & cpStroke) {
    aTarget.SetColor(aSource.Color());
    aTarget.SetPenWidth(aSource.GetPenWidth());
  }
  if (aProps & cpLineType) {
    auto* from = dynamic_cast<IZORStyle*>(&aSource);
    auto* to = dynamic_cast<IZORStyle*>(&aTarget);
    if (from != nullptr && to != nullptr) to->SetLineType(from->GetLineType());
  }
  if (aProps & cpTerms) {
    auto* from = dynamic_cast<IZORSTerm*>(&aSource);
    auto* to = dynamic_cast<IZORSTerm*>(&aTarget);
    if (from != nullptr && to != nullptr) {
      to->SetFromType(from->GetFromType());
      to->SetToType(from->GetToType());
      to->SetFromColor(from->GetFromColor());
      to->SetToColor(from->GetToColor());
      to->SetBaseSizeFrom(from->BaseSizeFrom());
      to->SetBaseSizeTo(from->BaseSizeTo());
    }
  }
  if (aProps & cpBack) {
    auto* from = dynamic_cast<IZORBack*>(&aSource);
    auto* to = dynamic_cast<IZORBack*>(&aTarget);
    if (from != nullptr && to != nullptr) {
      to->SetBackColor(from->GetBackColor());
      to->SetFilled(from->GetFilled());
    }
  }
  if (aProps & cpRadio) {
    auto* from = dynamic_cast<IZORRadio*>(&aSource);
    auto* to = dynamic_cast<IZORRadio*>(&aTarget);
    if (from != nullptr && to != nullptr) to->SetBaseRadio(from->GetBaseRadio());
  }
  if (aProps & cpArrowText) {
    auto* from = dynamic_cast<TKVNBaseArrowLine*>(&aSource);
    auto* to = dynamic_cast<TKVNBaseArrowLine*>(&aTarget);
    if (from != nullptr && to != nullptr) {
      to->SetFontColor(from->GetFontColor());
      to->SetFontName(from->GetFontName());
      to->SetFontHeight(from->GetFontHeight());
      to->SetBold(from->GetBold());
      to->SetItalic(from->GetItalic());
      to->SetUnderline(from->GetUnderline());
      to->SetText(from->GetText());
      to->SetTextPos(from->TextPos());
      to->SetTextMeasure(from->TextMeasure());
    }
  }
  // EquidistantCopy creates its sector as a full turn from 0 to 360 and depends on this group to
  // give it the angles of the source.
  if (aProps & cpSector) {
    auto* from = dynamic_cast<TKVNBaseSector*>(&aSource);
    auto* to = dynamic_cast<TKVNBaseSector*>(&aTarget);
    if (from != nullptr && to != nullptr) {
      to->SetAngle(from->GetAngle());
      to->SetSweepAngle(from->SweepAngle());
      to->SetStartAngle(from->StartAngle());
    }
  }
}

TKVNBaseItem* SplitPiece(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, const TZORPto& aFrom, const TZORPto& aTo)
{
  if (aSource.ItemType() == itArrowLine) {
    TKVNBaseItem* piece = aLabel.AddBaseArrowLine(aFrom.bX, aFrom.bY, aTo.bX, aTo.bY);
    CopyProps(aSource, *piece, cpLayer | cpStroke | cpLineType | cpTerms | cpArrowText);
    return piece;
  }
  TKVNBaseItem* piece = aLabel.AddBaseLine(aFrom.bX, aFrom.bY, aTo.bX, aTo.bY);
  // A source that is neither an arrow line nor a line, such as a dimension, passes on just its
  // layer and stroke.
  CopyProps(aSource, *piece, cpLayer | cpStroke | (aSource.ItemType() == itLine ? cpLineType : 0u));
  return piece;
}

TKVNBaseItem* ArcPiece(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, const TZORPto& aStart, const TZORPto& aMiddle,
                       const TZORPto& aEnd, unsigned aProps)
{
  TKVNBaseItem* piece = nullptr;
  if (TKVNBaseArc::HasCircle(aStart, aMiddle, aEnd)) {
    piece = aLabel.AddBaseArc(aStart.bX, aStart.bY, aMiddle.bX, aMiddle.bY, aEnd.bX, aEnd.bY);
  } else {
    // The chord, from which such a piece bulges by about the rounding of its
    // points.
    auto* terms = (aProps & cpTerms) ? dynamic_cast<IZORSTerm*>(&aSource) : nullptr;
    // Terminators count only when the caller asked for them with cpTerms. EquidistantCopy does
    // not, so its flat pieces are plain lines even if the source arc has arrowheads.
    const bool arrow = terms != nullptr && (terms->GetFromType() != TZORTermType::ttNone ||
                                            terms->GetToType() != TZORTermType::ttNone);
    piece = arrow ? aLabel.AddBaseArrowLine(aStart.bX, aStart.bY, aEnd.bX, aEnd.bY)
                  : aLabel.AddBaseLine(aStart.bX, aStart.bY, aEnd.bX, aEnd.bY);
  }
  CopyProps(aSource, *piece, aProps);
  return piece;
}

void ArcPieces(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, std::span<const TArcPieceAt> aPieces,
               unsigned aProps)
{
  // Two passes are needed: with check and creation in one loop, a bad point in the second piece
  // would be refused after the first piece had been added.
  for (const TArcPieceAt& p : aPieces) CheckResult(TZOREdAction::eaTrim, {p.Start, p.Middle, p.End});
  for (const TArcPieceAt& p : aPieces) ArcPiece(aLabel, aSource, p.Start, p.Middle, p.End, aProps);
}

double AngleAlong(double aRadius, double aLength)
{
  // Four steps of a double near a full turn.
  constexpr double kAngleNoise = 4e-15;
  // An angle in radians is length divided by radius: 1 along a radius of 1,000,000 gives 0.000001.
  // For that length the floor takes over above a radius of 2.5e14. A radius of 0 or less gives the
  // floor and avoids the division.
  return aRadius > 0 ? std::max(aLength / aRadius, kAngleNoise) : kAngleNoise;
}

double ArcEndPlay(double aRadius)
{
  // The two limits meet at a radius of 1,000,000. At 500,000 one micrometre would span 0.000002,
  // so the fixed 0.000001 holds; at 4,000,000 the play shrinks to 0.00000025.
  return std::min(0.000001, AngleAlong(aRadius, 1));
}

double AngleAbout(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y)
{
  return TDraw2D::NormalizeAngle(std::atan2(static_cast<double>(y - cy), static_cast<double>(x - cx)));
}

TZORPto CirclePoint(std::int64_t cx, std::int64_t cy, double r, double aAngle)
{
  // Only the offset from the centre is rounded, and the centre is added as an integer. With r =
  // 1000 and an angle of 30 degrees the offset is (866, 500), so the point may lie a fraction of a
  // unit off the true circle.
  return {cx + num::Round(static_cast<long double>(std::cos(aAngle)) * r),
          cy + num::Round(static_cast<long double>(std::sin(aAngle)) * r)};
}

long double SquaredLength(const TZORPto& A, const TZORPto& B)
{
  // The differences are squared in long double because the square of a difference above about
  // 3.03e9 no longer fits in 64 bits. A result of exactly 0 means A and B coincide, which callers
  // test before they divide by it.
  const long double dx = static_cast<long double>(B.bX - A.bX);
  const long double dy = static_cast<long double>(B.bY - A.bY);
  return dx * dx + dy * dy;
}

long double DotAlong(const TZORPto& A, const TZORPto& B, std::int64_t x, std::int64_t y)
{
  // The value is 0 level with A, the squared length level with B and negative behind A, which lets
  // two points be compared along A-B without a division.
  return static_cast<long double>(x - A.bX) * static_cast<long double>(B.bX - A.bX) +
         static_cast<long double>(y - A.bY) * static_cast<long double>(B.bY - A.bY);
}

double PositionAlong(const TZORPto& A, const TZORPto& B, long double aSquaredLength, std::int64_t x, std::int64_t y)
{
  // The caller must have ruled out a squared length of 0. The point is projected onto the line and
  // the result is not clamped: for A (0, 0) and B (100, 0) the pick (30, 7) gives 0.3, and a point
  // past B gives more than 1.
  return static_cast<double>(DotAlong(A, B, x, y) / aSquaredLength);
}

void BoxCentre(const TKVNBaseItem& aItem, std::int64_t& cx, std::int64_t& cy, std::int64_t& rx, std::int64_t& ry)
{
  const TZORPto p1 = aItem.GetPoint(1);
  const TZORPto p2 = aItem.GetPoint(2);
  // Half the difference is added to point 1, so an odd side loses half a unit: from 0 to 101 both
  // centre and half side are 50. The half sides keep the sign of point 2 minus point 1 and are
  // positive only when point 2 has the larger coordinates.
  cx = p1.bX + (p2.bX - p1.bX) / 2;
  cy = p1.bY + (p2.bY - p1.bY) / 2;
  rx = (p2.bX - p1.bX) / 2;
  ry = (p2.bY - p1.bY) / 2;
}

bool IsLineLike(const TKVNBaseItem& aItem)
{
  const TZORItemType t = aItem.ItemType();
  return t == itLine || t == itArrowLine || t == itDim;
}

}  // namespace modify
