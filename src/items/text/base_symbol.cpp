/*
 * Places a library symbol on a label: Place turns coordinates of the definition's drawing into
 * label coordinates, using scale, angle, insertion point and point 1. CalcBounds stores the four
 * placed corners in fCorners, which hit testing, extents and the move checks read, so a change to
 * any of those inputs has to be followed by CalcBounds. Link anchors are not stored but go through
 * Place on each request. Reading a record restores only the Guid, angle and scale; BindReferences
 * then finds the definition, and SetSymbol attaches it and computes the corners. For SVG, WriteSVG
 * emits a use element per item and lets TSymbolSvg turn the definition into a shared group.
 */
#include "items/text/base_symbol.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/layer.h"
#include "document/reference_binding.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/draw_base.h"
#include "foundation/edge_clamp.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"
#include "items/text/symbol_elements.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Half the side of the square in which CheckLink accepts a position as lying on an anchor, in the
// same base units as the coordinates.
constexpr std::int64_t kLinkGap = 1000;

// A number for SVG: at most aDecimals decimals, no trailing zeros.
QString Num(double aValue, int aDecimals)
{
  const double v = num::RoundTo(aValue, aDecimals);
  // Comparing with 0 also catches negative zero, which would otherwise print as "-0".
  QString text = QString::number(v == 0 ? 0.0 : v, 'f', aDecimals);
  // Zeros are cut only behind a decimal point, or a whole number such as 100 printed without
  // decimals would shrink to 1. With three decimals, 2.5 goes from "2.500" to "2.5", and 3 goes
  // from "3.000" through "3." to "3".
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

}  // namespace

TKVNBaseSymbol::TKVNBaseSymbol(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itSymbol, aPreview)
{
}

TKVNBaseSymbol::TKVNBaseSymbol(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itSymbol, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

void TKVNBaseSymbol::SetSymbol(TKVNBaseLibSymbol* aValue)
{
  // Setting the same definition again does nothing, so the corners are not recomputed on this path
  // either.
  if (aValue == fSymbol) return;
  fSymbol = aValue;
  ZOLab().SymbolBindingChanged();
  // Detaching with null keeps the old Guid. The item still saves its reference, and a later
  // BindReferences can look it up again.
  if (aValue != nullptr) fGuid = aValue->Guid();
  CalcBounds();
}

float TKVNBaseSymbol::GetAngleDeg() const { return static_cast<float>(fAngleRad * 180.0 / kPi); }

// Takes degrees and stores radians. A value outside 0 to 360, or NaN, becomes 0 and is not
// wrapped: 90 is stored as about 1.5708, but -90 gives 0, not 270 degrees.
void TKVNBaseSymbol::SetAngleDeg(float aValue)
{
  fAngleRad = aValue < 0 || aValue > 360 || std::isnan(aValue) ? 0.0f : static_cast<float>(aValue * kPi / 180.0);
  CalcBounds();
}

void TKVNBaseSymbol::SetScale(float aValue)
{
  // NaN compares unequal to everything, so it passes this test and is turned into 0.1 on the next
  // line. Numbers are held within 0.1 to 100: 0.05 becomes 0.1 and 250 becomes 100.
  if (aValue == fScale) return;
  fScale = std::isnan(aValue) || aValue < 0.1f ? 0.1f : aValue > 100 ? 100.0f : aValue;
  CalcBounds();
  NotifyRecalc();
}

std::int32_t TKVNBaseSymbol::NumLinks() const { return fSymbol != nullptr ? fSymbol->NumLinks() : 0; }

// Gives the factor Place applies to offsets from the insertion point. For a definition with
// NotDrawScale set, the drawing scale is multiplied in: scale 2 at drawing scale 50 gives 100,
// while other definitions get just 2.
double TKVNBaseSymbol::PlaceFactor() const
{
  const bool keepsPaperSize = fSymbol != nullptr && fSymbol->NotDrawScale();
  return static_cast<double>(fScale) * (keepsPaperSize ? static_cast<double>(DrawScale()) : 1.0);
}

// Scales and turns a definition point about the insertion point, then shifts it by point 1. With
// insertion point (100, 0), point 1 at (1000, 1000), factor 2 and 90 degrees, the point (300, 0)
// has offset (400, 0), which turns to (0, 400) and lands at (1100, 1400). The insertion point
// itself has offset zero, so it stays at point 1 plus the insertion point whatever the angle and
// scale.
TZORBase TKVNBaseSymbol::Place(std::int64_t aX, std::int64_t aY) const
{
  const std::int64_t ix = fSymbol != nullptr ? fSymbol->BInsertX() : 0;
  const std::int64_t iy = fSymbol != nullptr ? fSymbol->BInsertY() : 0;
  const long double f = PlaceFactor();
  const long double dx = num::Round((aX - ix) * f), dy = num::Round((aY - iy) * f);
  const long double c = std::cos(static_cast<long double>(fAngleRad)), s = std::sin(static_cast<long double>(fAngleRad));
  const TZORPto p1 = GetPoint(1);
  // Summed in long double: an enlarged far point must not overflow.
  const long double x = static_cast<long double>(num::Round(c * dx - s * dy)) + ix + p1.bX;
  const long double y = static_cast<long double>(num::Round(s * dx + c * dy)) + iy + p1.bY;
  // The clamp must come before the conversion back to integers, since the long double sum may lie
  // beyond what a coordinate can hold.
  const long double limit = kMaxCoordinate;
  return {num::Round(std::clamp(x, -limit, limit)), num::Round(std::clamp(y, -limit, limit))};
}

// ---------------------------------------------------------------- IZORLink

TZORBase TKVNBaseSymbol::LinkPoint(std::uint16_t aPos)
{
  // Anchor positions are numbered from 51, while the definition counts its links from 1: position
  // 53 asks for link 3. CheckLink and SnapPoint add the same 50, so the three must change
  // together.
  const TZOLk link = fSymbol != nullptr ? fSymbol->GetLink(aPos - 50) : TZOLk{};
  return Place(link.bX, link.bY);
}

// Reports the first anchor whose X and Y both lie within kLinkGap. Where anchors are close
// together, the lower link number wins even if a later one is nearer. On a hit, aLink gets the
// exact anchor position, not the one passed in; without a hit it is left untouched.
bool TKVNBaseSymbol::CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink)
{
  for (std::int32_t k = 1; k <= NumLinks(); ++k) {
    const TZORBase p = LinkPoint(static_cast<std::uint16_t>(50 + k));
    if (std::abs(bx - p.X) <= kLinkGap && std::abs(by - p.Y) <= kLinkGap) {
      aLink.ID = InID();
      aLink.draw = true;
      aLink.SetPos(static_cast<std::int16_t>(50 + k));
      aLink.bX = p.X;
      aLink.bY = p.Y;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- geometry

float TKVNBaseSymbol::GetPosX() { return GetPointX(1); }
float TKVNBaseSymbol::GetPosY() { return GetPointY(1); }

TZORBase TKVNBaseSymbol::CenterPoint()
{
  const TZORPto p = GetPoint(1);
  return {p.bX, p.bY};
}

// Must run after point 1, the angle, the scale or the definition changes, because the corners are
// stored, not worked out on demand. A left edge beyond the right edge marks a definition without
// an extent; then, as with no definition at all, the four corners fall on a single point.
void TKVNBaseSymbol::CalcBounds()
{
  if (fSymbol == nullptr || fSymbol->BLeft() > fSymbol->BRight()) {
    const TZORBase p = Place(0, 0);
    fCorners.fill(fSymbol == nullptr ? TZORBase{GetPoint(1).bX, GetPoint(1).bY} : p);
  } else {
    // The corners go round the outline in order, which HitTest relies on when it joins neighbours
    // into edges.
    fCorners = {Place(fSymbol->BLeft(), fSymbol->BTop()), Place(fSymbol->BRight(), fSymbol->BTop()),
                Place(fSymbol->BRight(), fSymbol->BBottom()), Place(fSymbol->BLeft(), fSymbol->BBottom())};
  }
  // Starts from the first corner, not from an empty rectangle at zero, which would stretch the
  // bounds to the origin.
  TZORRect b{fCorners[0].X, fCorners[0].Y, fCorners[0].X, fCorners[0].Y};
  for (const TZORBase& c : fCorners) b.Widen(c.X, c.Y);
  fBoundsRect = b;
}

// Counts how many edges of the placed, possibly turned rectangle cross the horizontal line through
// the point to its left; an odd count means inside. For corners (0, 0) to (10, 10) and the point
// (4, 5), only the left edge crosses at an X below 4, so the point is inside. The tolerance
// argument is not used, and when all corners coincide nothing is hit.
bool TKVNBaseSymbol::HitTest(std::int32_t, bool, std::int64_t X, std::int64_t Y)
{
  bool inside = false;
  for (std::size_t i = 0, c = 3; i < 4; c = i++) {
    const TZORBase& a = fCorners[i];
    const TZORBase& b = fCorners[c];
    // Skips edges that do not cross the line, horizontal ones included, so the division below
    // cannot be by zero. Using >= at both ends counts a corner lying exactly on the line with one
    // side only.
    if ((a.Y >= Y) == (b.Y >= Y)) continue;
    const long double cross = static_cast<long double>(Y - a.Y) * (b.X - a.X) / (b.Y - a.Y) + a.X;
    if (cross < X) inside = !inside;
  }
  return inside;
}

// In snPoint mode the link anchors are tried in order and the first within aGap on both axes is
// taken; in snRefSymbol mode only point 1 counts. Other modes, and misses, return false and leave
// aRef as it was.
bool TKVNBaseSymbol::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  const auto near = [&](const TZORBase& p) { return std::abs(p.X - X) <= aGap && std::abs(p.Y - Y) <= aGap; };
  const auto take = [&](const TZORBase& p, TZORefType aType) {
    aRef.bX = p.X;
    aRef.bY = p.Y;
    aRef.FindRef(aType);
    return true;
  };
  if (aSnap == TZORSnap::snPoint) {
    for (std::int32_t k = 1; k <= NumLinks(); ++k) {
      const TZORBase p = LinkPoint(static_cast<std::uint16_t>(50 + k));
      if (near(p)) return take(p, TZORefType::rtyRect);
    }
  } else if (aSnap == TZORSnap::snRefSymbol) {
    const TZORBase p = CenterPoint();
    if (near(p)) return take(p, TZORefType::rtyCircle);
  }
  return false;
}

// Widens a running extent, so several items can be passed through the same four variables. The
// value -1 stands for a limit not yet set, and the first corner then replaces it.
void TKVNBaseSymbol::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  for (const TZORBase& c : fCorners) {
    if (c.X < aMinX || aMinX == -1) aMinX = c.X;
    if (c.X > aMaxX || aMaxX == -1) aMaxX = c.X;
    if (c.Y < aMinY || aMinY == -1) aMinY = c.Y;
    if (c.Y > aMaxY || aMaxY == -1) aMaxY = c.Y;
  }
}

void TKVNBaseSymbol::RotateLeft()
{
  TKVNBaseItem::RotateLeft();
  // Only the symbol's own angle changes here, by a quarter turn. The corners depend on both the
  // angle and point 1, so CalcBounds has to come after the base call and this line.
  fAngleRad = static_cast<float>(TDraw2D::NormalizeAngle(fAngleRad - kPi / 2));
  CalcBounds();
}

void TKVNBaseSymbol::RotateRight()
{
  TKVNBaseItem::RotateRight();
  fAngleRad = static_cast<float>(TDraw2D::NormalizeAngle(fAngleRad + kPi / 2));
  CalcBounds();
}

// The same step is handed to HoldStep for each corner in turn, so the result takes in the whole
// turned outline, not just point 1. Corners and label size are converted to the label's units
// first, because dX and dY are given in them.
void TKVNBaseSymbol::CheckMove(float& dX, float& dY)
{
  const TZORUnits u = Units();
  const float W = BaseToUnits(u, LabelWidth()), H = BaseToUnits(u, LabelHeight());
  for (const TZORBase& c : fCorners) {
    edge::HoldStep(BaseToUnits(u, c.X), W, dX);
    edge::HoldStep(BaseToUnits(u, c.Y), H, dY);
  }
}

// The counterpart of CheckMove for steps in base units, so nothing needs converting here.
void TKVNBaseSymbol::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt)
{
  const std::int64_t W = LabelWidth(), H = LabelHeight();
  for (const TZORBase& c : fCorners) {
    edge::HoldStep(c.X, W, dX);
    edge::HoldStep(c.Y, H, dY);
  }
}

void TKVNBaseSymbol::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersects with the sets passed in, so it can remove entries but not add any. A property
  // survives only if the caller already had it and a symbol supports it.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy1D};
  aProps &= TZORInpectorTypes{TZORInsType::iySymbol};
}

void TKVNBaseSymbol::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                   TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  // The 1 and 2 passed along with angle and scale are the numbers ApplyKindProp tests to tell the
  // two apart, so both places must agree.
  if (aProps.Contains(TZORInsType::iySymbol) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iySymbol)))
    TJSONUtils::AddPropSymbol(jA, GetAngleDeg(), fScale, 1, 2);
}

// ---------------------------------------------------------------- records

void TKVNBaseSymbol::WriteData(TZORBinaryWriter& bW)
{
  // The item type goes in front of the base data, and ReadData does not read it: whoever calls
  // ReadData must already have consumed it. The Guid, angle and scale then follow in the order
  // ReadData expects, with the angle in radians.
  bW.WriteInt32(Ord(fItemType));
  TKVNBaseItem::WriteData(bW);
  bW.WriteString(fGuid);
  bW.WriteSingle(fAngleRad);
  bW.WriteSingle(fScale);
}

// Fills the fields directly, without the range limits of the setters and without computing the
// corners. The definition is not looked up here either; that is left to BindReferences.
void TKVNBaseSymbol::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  fGuid = bR.ReadString();
  fAngleRad = bR.ReadSingle();
  fScale = bR.ReadSingle();
  // Stored as read, but a value that is no number cannot place anything.
  if (!std::isfinite(fAngleRad)) fAngleRad = 0;
  if (!std::isfinite(fScale)) fScale = 1;
  // Comes last so that the pasted item is positioned with all its fields already read and checked.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
}

TJSONValue TKVNBaseSymbol::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  TJSONUtils::SetString(j, "Guid", fGuid);
  // JSON carries the angle in degrees, unlike the binary record, and ReadJson converts it back to
  // radians.
  j["Angle"] = GetAngleDeg();
  j["Scale"] = fScale;
  return j;
}

// Like ReadData, this bypasses the setters: the scale is not held to 0.1 to 100, and the corners
// are not computed until later.
void TKVNBaseSymbol::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  fGuid = TJSONUtils::GetString(aJson, "Guid");
  fAngleRad = static_cast<float>(TJSONUtils::GetFloat(aJson, "Angle") * kPi / 180.0);
  fScale = static_cast<float>(TJSONUtils::GetFloat(aJson, "Scale"));
  if (!std::isfinite(fAngleRad)) fAngleRad = 0;
  if (!std::isfinite(fScale)) fScale = 1;
}

// ---------------------------------------------------------------- SVG

QString TKVNBaseSymbol::SvgGroupId(const QString& aGuid)
{
  QString hex;
  for (QChar c : aGuid)
    if (c.isDigit() || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))) hex += c.toUpper();
  return QStringLiteral("sym-") + XmlEscape(hex);
}

namespace {

// Turns a definition's elements into SVG fragments with one drawing state.
class TSymbolSvg {
public:
  TSymbolSvg(TKVNBaseSymbol& aItem, std::int64_t aDrawScale, TZORExportSVG aMode, float aFactor)
      : fItem(aItem), fMode(aMode), fFactor(aFactor)
  {
    fDraw.DrawScale = aDrawScale;
    // The layer supplies the colours, pen and font that hold until an element overrides them, so
    // the item must have a layer.
    const TKVNLayer& l = *aItem.Layer();
    fConf.Ini(l.Color(), l.BackColor(), l.Fill(), l.LineType(), l.PenWidth());
    fConf.IniFont(l.FontColor(), l.Bold(), l.Italic(), l.Underline(), l.FontName(), l.FontHeight(), 1.0f);
  }

  // Output and drawing state pile up in the object, so each definition needs a fresh one. Items
  // are numbered from 1.
  QString Run(TKVNBaseLibSymbol& aSymbol)
  {
    for (std::int32_t i = 1; i <= aSymbol.ItemsCount(); ++i) Element(*aSymbol.GetItem(i));
    return fOut;
  }

private:
  QString C(float aMM) const { return SvgCoord(fMode, aMM, fFactor); }
  QString X(TKVNSymShape& e, int aPos) { return C(e.PointMMX(static_cast<std::uint16_t>(aPos), fDraw)); }
  QString Y(TKVNSymShape& e, int aPos) { return C(e.PointMMY(static_cast<std::uint16_t>(aPos), fDraw)); }
  QString MM(std::int64_t aBase) const { return C(fItem.Symbol()->DrawMM(aBase, fDraw)); }
  // The stroke width: kept on paper unless the pen scales with the symbol.
  QString W() const
  {
    const double w = fConf.fScalePen || fItem.Scale() == 0 ? fConf.fPenWidth : fConf.fPenWidth / fItem.Scale();
    return Num(w, 1);
  }
  QString Stroke() const
  {
    return SvgStroke(fConf.fFColor) + QStringLiteral(" stroke-width=\"") + W() + QLatin1Char('"') +
           SvgDashArray(fConf.fLinType);
  }
  QString Cap() const { return SvgLineCap(fConf.fRound); }
  QString Fill(bool aFill) const { return aFill ? SvgFill(fConf.fBColor, true) : QStringLiteral(" fill=\"none\""); }
  bool Hidden(bool aFilled) const { return !aFilled && fItem.BasePenWidth() <= 0; }
  // Adds one point to the open figure. Only the first point of a figure becomes a move; later
  // starting points become lines, which keeps the figure in one piece. Each command begins with a
  // space, and the closing step drops the first one with mid(1).
  void Point(bool aMove, const QString& x, const QString& y)
  {
    fPath += (aMove && fConf.fIniPath ? QStringLiteral(" M") : QStringLiteral(" L")) + x + QLatin1Char(' ') + y;
    fConf.fIniPath = false;
  }

  // The casts rely on SymType matching the element's real class. Settings return at once without
  // output, so their place among the shapes decides which shapes they affect.
  void Element(TKVNBaseSym& aElement)
  {
    using K = TZORSymEle;
    switch (aElement.SymType()) {
      case K::syPenW: fConf.fPenWidth = static_cast<TKVNSymPenWidth&>(aElement).PenWidth(); return;
      case K::syFill: fConf.fFill = static_cast<TKVNSymFill&>(aElement).Value(); return;
      case K::syRoundCap: fConf.fRound = static_cast<TKVNSymRoundCap&>(aElement).Value(); return;
      case K::syScalePen: fConf.fScalePen = static_cast<TKVNSymScalePen&>(aElement).Value(); return;
      case K::syFColor: fConf.fFColor = static_cast<TKVNSymFColor&>(aElement).Color(); return;
      case K::syBColor: fConf.fBColor = static_cast<TKVNSymBColor&>(aElement).Color(); return;
      case K::syLineType: fConf.fLinType = static_cast<TKVNSymLineType&>(aElement).LineType(); return;
      case K::syFontColor: fConf.fFontColor = static_cast<TKVNSymFontColor&>(aElement).Color(); return;
      case K::syFontHeight: fConf.fFontHeight = static_cast<TKVNSymFontHeight&>(aElement).FontHeight(); return;
      case K::syFontName: fConf.fFontName = static_cast<TKVNSymFontName&>(aElement).Name(); return;
      case K::syFontBold: fConf.fBold = static_cast<TKVNSymBold&>(aElement).Value(); return;
      case K::syFontItalic: fConf.fItalic = static_cast<TKVNSymItalic&>(aElement).Value(); return;
      case K::syFontUnderline: fConf.fUnderline = static_cast<TKVNSymUnderline&>(aElement).Value(); return;
      case K::syFontScale: fConf.fFontScale = static_cast<TKVNSymFontScale&>(aElement).Scale(); return;
      case K::syPath: {
        const bool open = static_cast<TKVNSymPath&>(aElement).Open();
        // Opening starts with an empty figure and discards pieces left from one not yet closed.
        // The path is written only at the closing element, with the fill and pen in force then,
        // not those in force when its pieces were added.
        if (open) {
          fConf.fPath = true;
          fConf.fIniPath = true;
          fPath.clear();
        } else if (fConf.fPath) {
          // A figure that was never started has nothing to close.
          if (!fPath.isEmpty())
            fOut += QStringLiteral("<path d=\"") + fPath.mid(1) + QStringLiteral(" Z\"") + Fill(fConf.fFill) +
                    Stroke() + Cap() + QStringLiteral("/>");
          fConf.fPath = false;
          fPath.clear();
        }
        return;
      }
      case K::syLine: {
        auto& e = static_cast<TKVNSymLine&>(aElement);
        if (fConf.fPath) {
          Point(true, X(e, 1), Y(e, 1));
          Point(false, X(e, 2), Y(e, 2));
          return;
        }
        fOut += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"").arg(X(e, 1), Y(e, 1), X(e, 2), Y(e, 2)) +
                Stroke() + Cap() + QStringLiteral("/>");
        return;
      }
      case K::syCircle: {
        auto& e = static_cast<TKVNSymCircle&>(aElement);
        if (Hidden(fConf.fFill)) return;
        // Position 3 is not a point here: its X value is the radius. The ellipse uses the same
        // position for both radii, X for rx and Y for ry.
        fOut += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"").arg(X(e, 1), Y(e, 1), X(e, 3)) +
                Fill(fConf.fFill) + Stroke() + QStringLiteral("/>");
        return;
      }
      case K::syEllipse: {
        auto& e = static_cast<TKVNSymEllipse&>(aElement);
        if (Hidden(fConf.fFill)) return;
        fOut += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"")
                    .arg(X(e, 1), Y(e, 1), X(e, 3), Y(e, 3)) +
                Fill(fConf.fFill) + Stroke() + QStringLiteral("/>");
        return;
      }
      case K::syRectangle: {
        auto& e = static_cast<TKVNSymRect&>(aElement);
        // Corners in either order: SVG refuses a negative width or height.
        const float x1 = e.PointMMX(1, fDraw), x2 = e.PointMMX(2, fDraw);
        const float y1 = e.PointMMY(1, fDraw), y2 = e.PointMMY(2, fDraw);
        // Only rx is written, since SVG uses it for ry as well when ry is absent.
        const QString rx = e.fRadio != 0 ? QStringLiteral(" rx=\"%1\"").arg(X(e, 3)) : QString();
        fOut += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                    .arg(C(std::min(x1, x2)), C(std::min(y1, y2)), C(std::abs(x2 - x1)), C(std::abs(y2 - y1))) +
                rx + Fill(fConf.fFill) + Stroke() + QStringLiteral("/>");
        return;
      }
      case K::syPolyline: {
        auto& e = static_cast<TKVNSymPolyline&>(aElement);
        // A single point gives no segment to draw, so it is dropped before it can start a figure.
        if (e.NumPoints() < 2) return;
        if (fConf.fPath) {
          for (int k = 1; k <= e.NumPoints(); ++k) Point(k == 1, X(e, k), Y(e, k));
          return;
        }
        QStringList points;
        for (int k = 1; k <= e.NumPoints(); ++k) points << X(e, k) + QLatin1Char(',') + Y(e, k);
        // Only a closed shape is filled; an open polyline gets fill "none" even while filling is
        // on, because SVG would otherwise fill it as if it were closed.
        const bool filled = e.IsPolygon() && fConf.fFill;
        fOut += (e.IsPolygon() ? QStringLiteral("<polygon points=\"") : QStringLiteral("<polyline points=\"")) +
                points.join(QLatin1Char(' ')) + QLatin1Char('"') + Fill(filled) + Stroke() +
                (e.IsPolygon() ? QString() : Cap()) + QStringLiteral("/>");
        return;
      }
      case K::syBezier: {
        auto& e = static_cast<TKVNSymBezier&>(aElement);
        if (e.NumPoints() < 2) return;
        QString d;
        // Inside a figure already begun no move is written, so the curve starts where the previous
        // piece ended and point 1 goes unused. The points from the second on are control data for
        // the C command, which takes them in threes: 4 points make one segment, 7 make two.
        if (!fConf.fPath || fConf.fIniPath) d += QStringLiteral(" M") + X(e, 1) + QLatin1Char(' ') + Y(e, 1);
        d += QStringLiteral(" C");
        for (int k = 2; k <= e.NumPoints(); ++k) d += QLatin1Char(' ') + X(e, k) + QLatin1Char(',') + Y(e, k);
        if (fConf.fPath) {
          fPath += d;
          fConf.fIniPath = false;
          return;
        }
        const bool filled = e.Close() && fConf.fFill;
        fOut += QStringLiteral("<path d=\"") + d.mid(1) + (e.Close() ? QStringLiteral(" Z\"") : QStringLiteral("\"")) +
                Fill(filled) + Stroke() + Cap() + QStringLiteral("/>");
        return;
      }
      case K::syArc: {
        auto& e = static_cast<TKVNSymArc&>(aElement);
        const double start = e.StartAngle() * kPi / 180.0, end = e.EndAngle();
        const std::int64_t cx = e.BaseCX(), cy = e.BaseCY(), r = e.BaseRadio();
        const QString sx = MM(cx + num::Round(r * std::cos(start))), sy = MM(cy + num::Round(r * std::sin(start)));
        const QString ex = MM(cx + num::Round(r * std::cos(end))), ey = MM(cy + num::Round(r * std::sin(end)));
        const QString large = std::abs(e.SweepAngle()) > 180 ? QStringLiteral("1") : QStringLiteral("0");
        const QString arc = QStringLiteral(" A %1,%1 0 %2,%3 %4,%5")
                                .arg(MM(r), large, e.ClockWise() ? QStringLiteral("1") : QStringLiteral("0"), ex, ey);
        if (fConf.fPath) {
          // A move to the start point is needed only for the first piece of a figure; after that
          // the arc continues from the current point.
          if (fConf.fIniPath) fPath += QStringLiteral(" M") + sx + QLatin1Char(',') + sy;
          fPath += arc;
          fConf.fIniPath = false;
          return;
        }
        fOut += QStringLiteral("<path d=\"M ") + sx + QLatin1Char(',') + sy + arc + QLatin1Char('"') +
                Fill(false) + Stroke() + Cap() + QStringLiteral("/>");
        return;
      }
      case K::sySector: {
        auto& e = static_cast<TKVNSymSector&>(aElement);
        if (Hidden(fConf.fFill)) return;
        const double a0 = e.Start() * kPi / 180.0, a1 = (e.Start() + e.Sweep()) * kPi / 180.0;
        const std::int64_t cx = e.fX1, cy = e.fY1, r = e.fR;
        // SVG needs this flag to choose between the two arcs joining the same end points. The
        // direction flag is fixed at 1, so the sweep is taken as positive: start 0, sweep 90 and
        // radius 100 run from (100, 0) to (0, 100) around the centre with large set to 0.
        const QString large = e.Sweep() > 180 ? QStringLiteral("1") : QStringLiteral("0");
        fOut += QStringLiteral("<path d=\"M%1,%2 L%3,%4 A%5,%5 0 %6,1 %7,%8 Z\"")
                    .arg(MM(cx), MM(cy), MM(cx + num::Round(r * std::cos(a0))), MM(cy + num::Round(r * std::sin(a0))),
                         MM(r), large, MM(cx + num::Round(r * std::cos(a1))), MM(cy + num::Round(r * std::sin(a1)))) +
                Fill(fConf.fFill) + Stroke() + Cap() + QStringLiteral("/>");
        return;
      }
      case K::syText: {
        auto& e = static_cast<TKVNSymText&>(aElement);
        static const char* const kAnchor[] = {"start", "middle", "end", "start"};
        static const char* const kBaseline[] = {"text-before-edge", "central", "text-after-edge"};
        const float x = e.PointMMX(1, fDraw), y = e.PointMMY(1, fDraw);
        // A font scale of zero or less falls back to 1, since x is divided by it below.
        const float s = fConf.fFontScale > 0 ? fConf.fFontScale : 1.0f;
        QString transform;
        if (e.Angle() != 0)
          transform = QStringLiteral(" transform=\"rotate(-%1 %2 %3) ").arg(Num(e.Angle(), 2), C(x), C(y));
        else
          transform = QStringLiteral(" transform=\"");
        // The scale stretches the text in width only, and it also multiplies the translation after
        // it, so x is divided by s beforehand: 10 with s 2 is written as 5, which the scale brings
        // back to 10.
        transform += QStringLiteral("scale(%1, 1) translate(%2, %3)\"")
                         .arg(Num(s, 3), SvgCoord(fMode, x / s, 1), SvgCoord(fMode, y, 1));
        fOut += QStringLiteral("<text x=\"0\" y=\"0\" font-family=\"") + XmlEscape(fConf.fFontName) +
                SvgFontStyle(fConf.fBold, fConf.fItalic, fConf.fUnderline) + QStringLiteral("\" font-size=\"") +
                C(fConf.fFontHeight) + QLatin1Char('"') + SvgFill(fConf.fFontColor, true) +
                QStringLiteral(" xml:space=\"preserve\" text-anchor=\"") +
                QLatin1String(kAnchor[Ord(e.HorzAlign()) & 3]) + QStringLiteral("\" alignment-baseline=\"") +
                QLatin1String(kBaseline[std::min<int>(Ord(e.VertAlign()), 2)]) + QLatin1Char('"') + transform +
                QLatin1Char('>') + XmlEscape(e.Text()) + QStringLiteral("</text>");
        return;
      }
    }
  }

  TKVNBaseSymbol& fItem;
  TZORExportSVG fMode;
  float fFactor;
  TKVNBaseDraw fDraw;
  TZORDrawConf fConf;
  QString fOut;
  QString fPath;
};

}  // namespace

void TKVNBaseSymbol::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                              bool attrID)
{
  if (fSymbol == nullptr) return;
  const QString group = SvgGroupId(fSymbol->Guid());
  QString id;
  SvgIdAttribute(attrID, id);
  // The same placement as the bounds and the anchors: about the insertion
  // point, which lands at point 1 plus the insertion point.
  TKVNBaseDraw paper;
  paper.DrawScale = DrawScale();
  const TZORPto p1 = GetPoint(1);
  const float px = BaseToMM(p1.bX + fSymbol->BInsertX()), py = BaseToMM(p1.bY + fSymbol->BInsertY());
  const float ix = fSymbol->DrawMM(fSymbol->BInsertX(), paper), iy = fSymbol->DrawMM(fSymbol->BInsertY(), paper);
  // SVG applies these transforms from right to left: move the insertion point to the origin,
  // scale, turn, then move to the final position. Changing the order would turn or scale about
  // another point. Only fScale goes into scale(); the drawing scale is handed to DrawMM instead.
  svg << QStringLiteral("<use") + id + QStringLiteral(" href=\"#%1\" x=\"0\" y=\"0\" transform=\"translate(%2 %3) "
                                                       "rotate(%4) scale(%5) translate(%6 %7)\"/>")
                                           .arg(group, SvgCoord(ExportType, px, Factor), SvgCoord(ExportType, py, Factor),
                                                Num(GetAngleDeg(), 3), Num(fScale, 3),
                                                SvgCoord(ExportType, -ix, Factor), SvgCoord(ExportType, -iy, Factor));
  const QString open = QStringLiteral("<g id=\"%1\">").arg(group);
  // The opening tag doubles as the marker that the group exists, so it must stay a list entry of
  // its own with exactly this text. Items sharing a definition then add only their use element.
  if (defs.contains(open)) return;
  defs << open;
  defs << TSymbolSvg(*this, DrawScale(), ExportType, Factor).Run(*fSymbol);
  defs << QStringLiteral("</g>");
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseSymbol::BindReferences(TKVNRefBinding& aBinding)
{
  // The definition of the stored Guid, when the document holds one.
  TKVNBaseLabel& doc = aBinding.Doc();
  // CurrentLibSym is read straight after the successful search, before anything else can search
  // the document. If the Guid is not found, only a pasted item goes on to BindDocumentEntries;
  // others keep their present binding.
  if (doc.FindSymbolByGuid(Guid()))
    SetSymbol(doc.CurrentLibSym());
  else if (aBinding.WasPasted(InID()))
    BindDocumentEntries();
}

void TKVNBaseSymbol::BindDocumentEntries() { SetSymbol(ZOLab().SymbolForItem(Guid())); }

void TKVNBaseSymbol::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // The single grip sits at the position and takes a different type when the symbol is not
  // selected alone. There is no grip for size, so scale is changed through the properties.
  aGrips.AddPos(*this, aSingle ? TZORSelType::stPoint : TZORSelType::stFixedPoint);
}

std::int32_t TKVNBaseSymbol::NumKeyPoints() const
{
  return 1;
}

void TKVNBaseSymbol::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  // Point 1 is the only key point, so the index is ignored.
  aPto = GetPoint(1);
}

void TKVNBaseSymbol::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  // A placed symbol spans its definition's drawing, as its bounds give.
  kindgeo::BoundsRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseSymbol::AxisFlags() const
{
  return 3;
}

// Hands over the setters, not the fields, so that typed values get the same limits and the corners
// are recomputed: a scale of 250 ends up as 100 and an angle of 400 as 0.
void TKVNBaseSymbol::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseSymbol;
  if (aEdit.Is(TZORInsType::iySymbol, P::ipFloat, 1))
    aEdit.NumberField(*this, &T::SetAngleDeg, &T::GetAngleDeg);
  else if (aEdit.Is(TZORInsType::iySymbol, P::ipFloat, 2))
    aEdit.NumberField(*this, &T::SetScale, &T::Scale);
}
