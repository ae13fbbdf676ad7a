// The document's creators: one per item kind, in micrometres and in the
// display unit, all built on the maker hook CreateItemOfType (see the
// creation section of base_label.h).

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/dim_construction.h"
#include "document/dim_style.h"
#include "document/image_files.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/symbol_list.h"
#include "document/undo.h"
#include "document/update_scope.h"
#include "foundation/codepage.h"
#include "foundation/draw2d.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"
#include "foundation/units.h"
#include "items/barcode/barcode_item.h"
#include "items/barcode/code_item.h"
#include "items/geometry/arc.h"
#include "items/geometry/base_link.h"
#include "items/geometry/dimension.h"
#include "items/geometry/flow.h"
#include "items/geometry/image.h"
#include "items/geometry/sector.h"
#include "items/text/base_symbol.h"

#include <QFileInfo>

#include <limits>
#include <vector>

using enum TZORItemType;

namespace {

// What a new item copies from the active layer, in this order.
enum TStyle : unsigned {
  // Each flag is its own bit, so creators combine them with |. The four font flags add up to 8 +
  // 16 + 32 + 64 = 120, which is kFont, and a kind that wants only part of the font names the
  // single flag instead.
  kColor = 1,
  kWidth = 2,
  kBack = 4,
  kFontName = 8,
  kFontHeight = 16,
  kFontColor = 32,
  kFontStyle = 64,
  kFont = kFontName | kFontHeight | kFontColor | kFontStyle,
};

// A point of a new item as its creator works it out. A coordinate plus a
// size or a radius is summed in 128 bits, so that no input wraps round into
// the drawing range before it is checked.
struct TNewPoint {
  // The implicit constructors let a creator write its points as a brace list, either as {x, y}
  // pairs in micrometres or as TZORPto values already converted from the display unit.
  __int128 X = 0, Y = 0;
  TNewPoint(__int128 aX, __int128 aY) : X(aX), Y(aY) {}
  TNewPoint(const TZORPto& aPoint) : X(aPoint.bX), Y(aPoint.bY) {}
  // Only for a point that passed CheckNewPoints.
  TZORPto Base() const { return {static_cast<std::int64_t>(X), static_cast<std::int64_t>(Y)}; }
};
using TNewPoints = std::vector<TNewPoint>;

// Widening one operand is enough to have the whole sum done in 128 bits. In Wide(x1) + Width the
// second value is converted before the addition, whereas x1 + Width would be added in 64 bits
// first and widened too late.
__int128 Wide(std::int64_t aValue) { return aValue; }

// Decimal text of a 128-bit value for the message of CheckNewPoints, which has to name coordinates
// that may not fit into 64 bits.
QString Digits(__int128 aValue)
{
  // Values that fit go the short way. This also takes care of zero, for which the digit loop below
  // would not run and would leave an empty text.
  if (aValue >= std::numeric_limits<std::int64_t>::min() && aValue <= std::numeric_limits<std::int64_t>::max())
    return QString::number(static_cast<qint64>(aValue));
  // The sign is removed in unsigned arithmetic, because the most negative 128-bit value has no
  // positive counterpart and negating it as a signed value would overflow.
  const auto magnitude = static_cast<unsigned __int128>(aValue);
  unsigned __int128 rest = aValue < 0 ? -magnitude : magnitude;
  QString digits;
  // The lowest digit comes out first, so each one is put in front of the others: 120 builds up as
  // "0", "20", "120".
  for (; rest != 0; rest /= 10) digits.prepend(QLatin1Char(static_cast<char>('0' + static_cast<int>(rest % 10))));
  return aValue < 0 ? QLatin1Char('-') + digits : digits;
}

// Every creator's points pass here before its item is made: a point beyond
// the drawing range would be saved but never read back, so it is refused
// with nothing made and nothing recorded for undo.
void CheckNewPoints(const TNewPoints& aPoints)
{
  // The limits themselves are allowed. The first point outside stops the loop and is the one named
  // in the message. An empty list passes, which Link relies on, since it has no points of its own
  // to check.
  for (const TNewPoint& p : aPoints)
    if (p.X < -kMaxCoordinate || p.X > kMaxCoordinate || p.Y < -kMaxCoordinate || p.Y > kMaxCoordinate)
      throw EArgumentOutOfRange(
          QStringLiteral("The point (%1, %2) of the new item lies outside the drawing range of \u00B1%3 micrometres.")
              .arg(Digits(p.X), Digits(p.Y), QString::number(kMaxCoordinate)));
}

// The kind through the maker hook, once the item's points are known to fit;
// a kind the document class cannot make raises there, before anything is
// made.
TKVNBaseItem* Make(TKVNBaseLabel& aOwner, TZORItemType aType, const TNewPoints& aPoints,
                   const TKVNItemMake& aMake = {})
{
  // The check has to stay in front of the maker call: once CreateItemOfType has run there is an
  // item in play, and a refusal would no longer leave the document as it was.
  CheckNewPoints(aPoints);
  return aOwner.CreateItemOfType(aType, aMake);
}

// The maker gave an item that is not of the kind's model class.
[[noreturn]] void Unsupported(TZORItemType aType)
{
  throw ENotSupportedException(QStringLiteral("item type %1 cannot be created by this document").arg(Ord(aType)));
}

// Narrows the points back to 64 bits and hands them to the item in one call. The list must be one
// that passed CheckNewPoints, because Base() casts without looking at the value. The item itself
// is returned so that the call can be nested in Finish.
TKVNBaseItem* Place(TKVNBaseItem* aItem, const TNewPoints& aPoints)
{
  TZORPtoA points;
  points.reserve(aPoints.size());
  for (const TNewPoint& p : aPoints) points.push_back(p.Base());
  aItem->AssignPoints(points);
  return aItem;
}

// The item of the kind made at its checked points.
TKVNBaseItem* MakeAt(TKVNBaseLabel& aOwner, TZORItemType aType, const TNewPoints& aPoints)
{
  // Make runs first, as the argument of Place, so a refused point or an unsupported kind throws
  // before any point is assigned. The same list is used for the check and for the placing, so the
  // two cannot differ.
  return Place(Make(aOwner, aType, aPoints), aPoints);
}

// Copies the chosen attributes of the active layer to the item through its setters. Later changes
// to the layer do not come through here; this is a one-time copy at creation.
void ApplyStyle(TKVNBaseLabel& aOwner, TKVNBaseItem& aItem, unsigned aStyle)
{
  const TKVNLayer* layer = aOwner.ActiveLayer();
  // Without an active layer the item simply keeps the attributes it was made with; that is not an
  // error.
  if (layer == nullptr) return;
  if (aStyle & kColor) aItem.SetColor(layer->Color());
  if (aStyle & kWidth) aItem.SetPenWidth(layer->PenWidth());
  // Background and font are reached through interfaces. A kind that does not implement one skips
  // that part, so a creator may pass a flag that its item cannot use.
  if (aStyle & kBack)
    if (auto* back = dynamic_cast<IZORBack*>(&aItem)) back->SetBackColor(layer->BackColor());
  if (auto* font = dynamic_cast<IZORFont*>(&aItem)) {
    if (aStyle & kFontName) font->SetFontName(layer->FontName());
    if (aStyle & kFontHeight) font->SetFontHeight(layer->FontHeight());
    if (aStyle & kFontColor) font->SetFontColor(layer->FontColor());
    // One flag covers both bold and italic, so they are copied together or not at all.
    if (aStyle & kFontStyle) {
      font->SetBold(layer->Bold());
      font->SetItalic(layer->Italic());
    }
  }
}

// The last steps of every creator: the style, then the order by layer.
TKVNBaseItem* Finish(TKVNBaseLabel& aOwner, TKVNBaseItem* aItem, unsigned aStyle)
{
  // The sort moves the owning pointers within the document's list, not the items they own, so
  // aItem is still valid as the return value afterwards.
  ApplyStyle(aOwner, *aItem, aStyle);
  aOwner.SortItemsZLayer();
  return aItem;
}

// Shared by the kinds that are given as a corner and a size in micrometres. It turns them into two
// corner points: x1 = 1000 with Width = 500 gives 1000 and 1500. A negative size is not refused
// here; it puts the second point on the other side of the first.
TKVNBaseItem* Box(TKVNBaseLabel& aOwner, TZORItemType aType, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                  std::int64_t Height, unsigned aStyle)
{
  return Finish(aOwner, MakeAt(aOwner, aType, {{x1, y1}, {Wide(x1) + Width, Wide(y1) + Height}}), aStyle);
}

// Shared by the kinds given as a centre and radii. The item stores the surrounding box: centre
// (1000, 2000) with rx = 300 and ry = 100 gives the corners (700, 1900) and (1300, 2100). The
// range check therefore covers the full extent, not just the centre.
TKVNBaseItem* Round(TKVNBaseLabel& aOwner, TZORItemType aType, std::int64_t cx, std::int64_t cy, std::int64_t rx,
                    std::int64_t ry, unsigned aStyle)
{
  return Finish(aOwner, MakeAt(aOwner, aType, {{Wide(cx) - rx, Wide(cy) - ry}, {Wide(cx) + rx, Wide(cy) + ry}}),
                aStyle);
}

// Converts one display-unit value. It serves the creators that hand over to their micrometre twin
// value by value, while P converts a coordinate pair for those that place points themselves.
std::int64_t U(const TKVNBaseLabel& aOwner, float aValue) { return UnitsToBase(aOwner.Units(), aValue); }

TZORPto P(const TKVNBaseLabel& aOwner, float x, float y) { return TZORPto::Define(x, y, aOwner.Units()); }

// The points of an x, y array, in micrometres or in the display unit.
TNewPoints NewPoints(const TKVNBaseLabel&, const std::vector<std::int64_t>& aValues)
{
  // The owner is not needed for values already in micrometres. The parameter is there so that both
  // overloads are called alike, which lets PointArray and PolyLink be written once for either
  // element type.
  TNewPoints points;
  points.reserve(aValues.size() / 2);
  // The condition k + 1 < size keeps the pair inside the array even for an odd count, where the
  // last value would be left out. Callers have already refused odd counts through CheckPointArray.
  for (std::size_t k = 0; k + 1 < aValues.size(); k += 2) points.emplace_back(aValues[k], aValues[k + 1]);
  return points;
}

// The display-unit version converts each pair, so that the range check works on micrometres as it
// does for the other overload. An array of 8 floats gives 4 points.
TNewPoints NewPoints(const TKVNBaseLabel& aOwner, const std::vector<float>& aValues)
{
  TNewPoints points;
  points.reserve(aValues.size() / 2);
  for (std::size_t k = 0; k + 1 < aValues.size(); k += 2) points.emplace_back(P(aOwner, aValues[k], aValues[k + 1]));
  return points;
}

// Point arrays: the polygon's own minimum first, then an even count.
void CheckPointArray(std::size_t aCount, bool aPolygon)
{
  // Six values are three points. The order of the two tests decides the message for a polygon: 5
  // values report the missing points although the count is also odd, and 7 values report the odd
  // count.
  if (aPolygon && aCount < 6) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("Polygon")));
  if (aCount % 2 != 0) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EvenNumber")));
  // The item class has its own say on the number of points, so it is given the count of points and
  // not of array elements.
  TKVNBaseItem::CheckPointCount(static_cast<std::int64_t>(aCount / 2));
}

// aSet(item, index from 1, element index of x) places each point.
template <class Values, class SetPoint>
TKVNBaseItem* PointArray(TKVNBaseLabel& aOwner, TZORItemType aType, const Values& aPoints, unsigned aStyle,
                         SetPoint aSet)
{
  // The count is checked before NewPoints and Make, so a bad array is refused with nothing made.
  CheckPointArray(aPoints.size(), aType == itPolygon);
  // The converted list serves the range check only. The item receives its coordinates from aSet
  // below, which reads the caller's array.
  TKVNBaseItem* item = Make(aOwner, aType, NewPoints(aOwner, aPoints));
  const auto n = static_cast<std::int32_t>(aPoints.size() / 2);
  // The item has to have its n points before the loop, which addresses them by index up to n.
  item->SetVariablePointCount(n);
  // Items count points from 1 and the array counts elements from 0: point 1 reads elements 0 and
  // 1, point 3 reads elements 4 and 5.
  for (std::int32_t i = 1; i <= n; ++i) aSet(*item, i, static_cast<std::size_t>(2 * (i - 1)));
  // Worked out once, after the last point is in, and before Finish hands the item on.
  item->CalcBounds();
  return Finish(aOwner, item, aStyle);
}

// The micrometre side of PointArray: each pair goes into the item as it stands, without any unit
// conversion. The lambda may hold aPoints by reference because PointArray calls it before
// returning and does not keep it.
TKVNBaseItem* BasePoints(TKVNBaseLabel& aOwner, TZORItemType aType, const std::vector<std::int64_t>& aPoints,
                         unsigned aStyle)
{
  return PointArray(aOwner, aType, aPoints, aStyle, [&](TKVNBaseItem& item, std::int32_t i, std::size_t k) {
    item.SetBase(i, aPoints[k], aPoints[k + 1]);
  });
}

// The display-unit side of PointArray: the item's own setters take the caller's floats, x and y
// one after the other. The range check before it has used the same values converted through P.
TKVNBaseItem* UnitPoints(TKVNBaseLabel& aOwner, TZORItemType aType, const std::vector<float>& aPoints,
                         unsigned aStyle)
{
  return PointArray(aOwner, aType, aPoints, aStyle, [&](TKVNBaseItem& item, std::int32_t i, std::size_t k) {
    item.SetPointX(i, aPoints[k]);
    item.SetPointY(i, aPoints[k + 1]);
  });
}

// The refusal of three points that define no circle (nor an arc).
[[noreturn]] void NoCircle()
{
  throw EZORError(QStringLiteral("Three points on one line define no circle."));
}

// Circle through three points; three points on one line define none and are
// refused (the centre would be a division by zero).
void CircleOf3(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3,
               std::int64_t& cx, std::int64_t& cy, std::int64_t& r)
{
  // The points go in as doubles, and the centre and radius come back in whole micrometres through
  // the reference parameters. NoCircle does not return, so a caller that gets past this function
  // has a usable circle.
  if (!TDraw2D::CircleThreePoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                                  static_cast<double>(y2), static_cast<double>(x3), static_cast<double>(y3), cx, cy, r))
    NoCircle();
}

// Box for display units. The far corner is added up in the display unit and then converted as one
// position; size and corner are not converted separately, which could round differently. AddFlow
// and AddImage follow the same rule.
TKVNBaseItem* UnitBox(TKVNBaseLabel& aOwner, TZORItemType aType, float x1, float y1, float Width, float Height,
                      unsigned aStyle)
{
  return Finish(aOwner, MakeAt(aOwner, aType, {P(aOwner, x1, y1), P(aOwner, x1 + Width, y1 + Height)}), aStyle);
}

TKVNBaseItem* UnitRound(TKVNBaseLabel& aOwner, TZORItemType aType, float cx, float cy, float rx, float ry,
                        unsigned aStyle)
{
  return Finish(aOwner, MakeAt(aOwner, aType, {P(aOwner, cx - rx, cy - ry), P(aOwner, cx + rx, cy + ry)}), aStyle);
}

// The connector's ends and type, its points from the connected items, then
// the layer's colour and pen.
TKVNBaseItem* Connect(TKVNBaseLabel& aOwner, TKVNBaseLink& aLink, std::int32_t Id1, std::int32_t Id2,
                      std::int16_t Idx1, std::int16_t Idx2, TZOLinkType aType)
{
  // The type, the ids and the anchor indexes go in first, because the two calculations below work
  // from the connected items that they name. Moving a setter below CalcLinkPoints would calculate
  // with the values the link had before.
  aLink.SetLinkType(aType);
  aLink.SetFromID(Id1);
  aLink.SetToID(Id2);
  aLink.SetFromIndex(Idx1);
  aLink.SetToIndex(Idx2);
  aLink.CalcLinkPoints(true);
  // Straight, curved and routed connectors have no bend points to work out,
  // but their bounds still come from the connected items.
  aLink.Recalc(2);
  // A connector takes neither background nor font from the layer. Finish also sorts, so the new
  // link ends up among the items of its layer.
  return Finish(aOwner, &aLink, kColor | kWidth);
}

// A connector's ends are checked before it is made, as a load checks them:
// a connector whose end binds to nothing would be saved, and dropped by the
// next load.
void CheckLinkEnds(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2)
{
  // The ends are tested in the order given, so if both are bad the message names the first. Both
  // Link and PolyLink call this before Make.
  for (const std::int32_t id : {Id1, Id2})
    if (TKVNBaseLink::EndItem(aOwner, id) == nullptr)
      throw EZORError(QStringLiteral("No connector was made: %1.").arg(TKVNBaseLink::EndProblem(id)));
}

// The straight connector between two internal ids.
TKVNBaseItem* Link(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2,
                   TZOLinkType aType)
{
  // Must precede Make, which is where the item comes into being. The empty point list passed to
  // Make goes through the range check without effect.
  CheckLinkEnds(aOwner, Id1, Id2);
  // Its points come from the items it connects, which lie in the range.
  auto* link = dynamic_cast<TKVNBaseLink*>(Make(aOwner, itLink, {}));
  if (link == nullptr) Unsupported(itLink);
  return Connect(aOwner, *link, Id1, Id2, Idx1, Idx2, aType);
}

// A code at its reference point with its text; the layer's colour only.
TKVNBaseItem* Code(TKVNBaseLabel& aOwner, TZORItemType aType, std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  // A code is placed by one point only, unlike the box kinds, so the range check covers this point
  // and not the area that the finished code takes up.
  TKVNBaseItem* item = MakeAt(aOwner, aType, {{x1, y1}});
  auto* code = dynamic_cast<TKVNBaseCode*>(item);
  if (code == nullptr) Unsupported(aType);
  ApplyStyle(aOwner, *item, kColor);
  code->SetCode(aCode);
  // A code equal to the kind's default text changes nothing, so the box
  // made at the origin would stay: lay it out at its place.
  item->PointsChanged();
  // Sorted directly and not through Finish, because the style was already applied above, before
  // the text was set. Sector and Image do the same.
  aOwner.SortItemsZLayer();
  return item;
}

// A sector in the square around (cx, cy) with its angles.
TKVNBaseItem* Sector(TKVNBaseLabel& aOwner, std::int64_t cx, std::int64_t cy, std::int64_t r, float aStart,
                     float aSweep)
{
  // The whole square around the centre has to lie in the range, whatever the angles are. A narrow
  // sector near the edge is refused if its full circle would cross the limit, even where the
  // visible part would fit.
  TKVNBaseItem* item = MakeAt(aOwner, itSector, {{Wide(cx) - r, Wide(cy) - r}, {Wide(cx) + r, Wide(cy) + r}});
  auto* sector = dynamic_cast<TKVNBaseSector*>(item);
  if (sector == nullptr) Unsupported(itSector);
  ApplyStyle(aOwner, *item, kColor | kWidth | kBack);
  // The angles are passed on as given, without the conversion to radians that AddBaseArc does. The
  // second one is a sweep, not an end angle.
  sector->SetStartAngle(aStart);
  sector->SetSweepAngle(aSweep);
  aOwner.SortItemsZLayer();
  return item;
}

// A dimension of the construction's type on its eight points.
TKVNBaseItem* Dimension(TKVNBaseLabel& aOwner, const TKVNDimConstruction& aDim)
{
  // The type of the dimension travels to the maker together with the kind, so it is known when the
  // item is made and is not set afterwards.
  TKVNItemMake make;
  make.DimType = aDim.Type;
  TNewPoints points;
  // All eight points are checked, including those the construction worked out. Input points inside
  // the range can still lead to a refusal when one of the derived points falls outside.
  for (int k = 0; k < 8; ++k) points.emplace_back(aDim.X[k], aDim.Y[k]);
  TKVNBaseItem* item = Make(aOwner, itDim, points, make);
  // Tested before the points are assigned, so that the eight points only go to an item of the
  // dimension class.
  if (dynamic_cast<TKVNBaseDim*>(item) == nullptr) Unsupported(itDim);
  Place(item, points);
  return Finish(aOwner, item, kColor | kWidth);
}

// A routed connector: n / 2 link points placed by aSet(link, index from 1,
// element index of x), then the ends as for a straight one.
template <class Values, class SetPoint>
TKVNBaseItem* PolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                       std::int16_t Idx2, TZOLinkType aType, const Values& aPoints, SetPoint aSet)
{
  // The polygon minimum does not apply to a connector, hence false; the even count and the item
  // class's check of the point count still do.
  CheckPointArray(aPoints.size(), false);
  CheckLinkEnds(aOwner, Id1, Id2);
  const auto n = static_cast<std::int32_t>(aPoints.size() / 2);
  TKVNItemMake make;
  // The maker is told the number of link points up front, so the link is made for n of them before
  // the loop fills them in.
  make.LinkPoints = n;
  auto* link = dynamic_cast<TKVNBaseLink*>(Make(aOwner, itLink, NewPoints(aOwner, aPoints), make));
  if (link == nullptr) Unsupported(itLink);
  for (std::int32_t i = 1; i <= n; ++i) aSet(*link, i, static_cast<std::size_t>(2 * (i - 1)));
  // The ends are set after the caller's points. From here on a routed connector takes the same
  // path as a straight one, including the calculation of its bounds.
  return Connect(aOwner, *link, Id1, Id2, Idx1, Idx2, aType);
}

// An image of the picture file (none for an empty name). A missing file and
// a picture that cannot be copied into the document's image folder are
// refused before the item is made, so that no item without its picture
// stays behind; the item then takes the copy.
TKVNBaseItem* Image(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height,
                    const QString& aFileName)
{
  // isFile is also false for a folder, so a directory name is refused with the same message as a
  // missing file.
  if (!aFileName.isEmpty() && !QFileInfo(aFileName).isFile())
    throw EInOutError(QStringLiteral("The picture file \"%1\" does not exist.").arg(aFileName));
  const TNewPoints box{{x1, y1}, {Wide(x1) + Width, Wide(y1) + Height}};
  // Checked here, before the copy, so that a box outside the range does not leave a picture file
  // behind in the image folder. MakeAt checks the same box a second time, which changes nothing.
  CheckNewPoints(box);
  TZORImgType type = TZORImgType::itNone;
  // The import reports the picture's type through its last argument. For an empty name the import
  // is skipped, the type stays itNone and copy stays empty, so the item is made without a picture.
  const QString copy = aFileName.isEmpty() ? QString() : ImportImageFile(aOwner, aFileName, type);
  TKVNBaseItem* item = MakeAt(aOwner, itImage, box);
  auto* image = dynamic_cast<TKVNBaseImage*>(item);
  if (image == nullptr) Unsupported(itImage);
  ApplyStyle(aOwner, *item, kColor | kWidth);
  if (!copy.isEmpty()) image->SetImportedFile(copy, type);
  aOwner.SortItemsZLayer();
  return item;
}

// A radial or diameter dimension, its shoulder from the active style.
TKVNBaseItem* DimRadial(TKVNBaseLabel& aOwner, TZODimType aType, std::int64_t aCenterX, std::int64_t aCenterY,
                        std::int64_t aRadius, float aAngle)
{
  // A document without an active dimension style uses an extension size of 5, and one without a
  // measure uses a scale of 1, so neither is required for making the dimension.
  const TKVNDimStyle* style = aOwner.ActiveDimStyle();
  const float extSize = style != nullptr ? style->ExtSize() : 5.0f;
  const std::int64_t scale = aOwner.Measure() != nullptr ? aOwner.Measure()->DrawScale() : 1;
  // The circle first: within the range, the construction's sums cannot
  // overflow.
  CheckNewPoints({{Wide(aCenterX) - aRadius, Wide(aCenterY) - aRadius},
                  {Wide(aCenterX) + aRadius, Wide(aCenterY) + aRadius}});
  // Dimension then checks the eight resulting points as well; the test of the circle above does
  // not replace that.
  return Dimension(aOwner, TKVNDimConstruction::Radial(aType, aCenterX, aCenterY, aRadius, aAngle, extSize, scale));
}

}  // namespace

// ---------------------------------------------------------------- micrometres

TKVNBaseItem* TKVNBaseLabel::AddBasePoint(std::int64_t x1, std::int64_t y1)
{
  // The scope object lives until the function returns or throws, so making the item, styling it
  // and sorting fall into one undo group. The other creators open the same kind of scope or call
  // one that does. It has to be declared before the item is made.
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itPoint, {{x1, y1}}), kColor);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseLine(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itLine, {{x1, y1}, {x2, y2}}), kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                            std::int64_t y2)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itArrowLine, {{x1, y1}, {x2, y2}}), kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBasePolyLine(const std::vector<std::int64_t>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // The array holds x and y in turn, so {0, 0, 1000, 500} is a line between two points. An odd
  // number of values throws before anything is made.
  return BasePoints(*this, itPolyLine, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseBezier(const std::vector<std::int64_t>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return BasePoints(*this, itBezier, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBasePolygon(const std::vector<std::int64_t>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // With itPolygon the array must hold at least three points; the polyline and the Bézier curve
  // pass without this minimum. Being a closed kind, it also takes the layer's background.
  return BasePoints(*this, itPolygon, aPoints, kColor | kBack | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseArc(std::int64_t x1, std::int64_t y1, std::int64_t Radio,
                                      float aStart, float aEnd)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // The arc is given the full square of its circle, so the range check applies to the whole circle
  // even if the arc covers only part of it.
  const TNewPoints square{{Wide(x1) - Radio, Wide(y1) - Radio}, {Wide(x1) + Radio, Wide(y1) + Radio}};
  TKVNBaseItem* item = Make(*this, itArc, square);
  auto* arc = dynamic_cast<TKVNBaseArc*>(item);
  if (arc == nullptr) Unsupported(itArc);
  // The angles come in degrees; the arc keeps radians.
  arc->SetStartAngle(aStart * std::numbers::pi / 180.0);
  // For example, an end of 180 is stored as about 3.1416.
  arc->SetEndAngle(aEnd * std::numbers::pi / 180.0);
  // Placed after the angles, so the item is already the right arc when its points arrive.
  Place(item, square);
  return Finish(*this, item, kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseArc(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                      std::int64_t y2, std::int64_t x3, std::int64_t y3)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Points so nearly on one line that the circle would leave the drawing
  // range are refused as on one line, before anything is made.
  if (!TKVNBaseArc::HasCircle({x1, y1}, {x2, y2}, {x3, y3})) NoCircle();
  // The three points are passed for the range check alone and are not placed; SetArcThrough below
  // works out the arc from them.
  TKVNBaseItem* item = Make(*this, itArc, {{x1, y1}, {x2, y2}, {x3, y3}});
  auto* arc = dynamic_cast<TKVNBaseArc*>(item);
  if (arc == nullptr) Unsupported(itArc);
  arc->SetArcThrough({x1, y1}, {x2, y2}, {x3, y3});
  return Finish(*this, item, kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseRectangle(std::int64_t x1, std::int64_t y1,
                                            std::int64_t Width, std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Box(*this, itRectangle, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBasePackage(std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                          std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Of the font only the colour comes from the layer; the font name, height and style stay as the
  // item was made.
  return Box(*this, itPackage, x1, y1, Width, Height, kColor | kWidth | kBack | kFontColor);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseCircle(std::int64_t x1, std::int64_t y1, std::int64_t Radio)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Round(*this, itCircle, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseCircle2P(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  std::int64_t cx = 0, cy = 0, r = 0;
  // The circle comes back in whole micrometres, and from there this is the same as AddBaseCircle.
  // The range check looks at the resulting circle and not at the two points, so points inside the
  // range can still be refused if their circle leaves it.
  TDraw2D::CircleTwoPoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                           static_cast<double>(y2), cx, cy, r);
  return Round(*this, itCircle, cx, cy, r, r, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseCircle3P(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::int64_t x3, std::int64_t y3)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  std::int64_t cx = 0, cy = 0, r = 0;
  // Throws for points on one line, before Round makes anything. A very flat triangle can pass here
  // and still be refused by the range check, because its circle becomes very large.
  CircleOf3(x1, y1, x2, y2, x3, y3, cx, cy, r);
  return Round(*this, itCircle, cx, cy, r, r, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseSector(std::int64_t x1, std::int64_t y1, std::int64_t Radio,
                                         float aStart, float aSweep)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Sector(*this, x1, y1, Radio, aStart, aSweep);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseSector2P(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, float aStart, float aSweep)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  std::int64_t cx = 0, cy = 0, r = 0;
  TDraw2D::CircleTwoPoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                           static_cast<double>(y2), cx, cy, r);
  // Only the circle is derived from the two points; both angles go through unchanged, and Sector
  // does the range check.
  return Sector(*this, cx, cy, r, aStart, aSweep);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseSector3P(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::int64_t x3, std::int64_t y3, float aStart,
                                           float aSweep)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  std::int64_t cx = 0, cy = 0, r = 0;
  // As for the three-point circle, points on one line throw before the sector is made. The points
  // fix the centre and the radius, not where the sector starts or ends.
  CircleOf3(x1, y1, x2, y2, x3, y3, cx, cy, r);
  return Sector(*this, cx, cy, r, aStart, aSweep);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseLevel(std::int64_t x1, std::int64_t y1, std::int64_t Radio)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Round(*this, itLevel, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseEllipse(std::int64_t x1, std::int64_t y1, std::int64_t RadioX,
                                          std::int64_t RadioY)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Each axis has its own radius, and Round checks both. With equal radii the box is the same
  // square as a circle's, but the item's kind stays itEllipse.
  return Round(*this, itEllipse, x1, y1, RadioX, RadioY, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseText(std::int64_t x1, std::int64_t y1)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Both corners start at the same place, since a text is given a position and no size. Its extent
  // comes from measuring it below.
  TKVNBaseItem* item = Finish(*this, MakeAt(*this, itText, {{x1, y1}, {x1, y1}}), kColor | kFont);
  // Measured now: a layer font equal to the item's own changes nothing, and
  // an unmeasured text would print at the font's full em, larger than the
  // same text measured after a reload.
  item->Recalc(1);
  return item;
}

TKVNBaseItem* TKVNBaseLabel::AddBaseParagraph(std::int64_t x1, std::int64_t y1,
                                            std::int64_t Width, std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Box(*this, itPara, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseRichText(std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                           std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Box(*this, itRichText, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

// The 8-bit code texts are Windows-1252.
TKVNBaseItem* TKVNBaseLabel::AddBaseBarcode(std::int64_t x1, std::int64_t y1,
                                          const QByteArray& aCode, TZORBarType aType)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Code sets the text and lays the item out. It throws for an item that is not a code, so the
  // cast below only decides whether there is a barcode type to set.
  TKVNBaseItem* item = Code(*this, itBarcode, x1, y1, cp1252::Decode(aCode));
  auto* barcode = dynamic_cast<TKVNBaseBarcode*>(item);
  if (barcode != nullptr) barcode->SetCodeType(aType);
  return item;
}

TKVNBaseItem* TKVNBaseLabel::AddBasePDF417(std::int64_t x1, std::int64_t y1,
                                         const QByteArray& aCode)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Code(*this, itPDF417, x1, y1, cp1252::Decode(aCode));
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDataMatrix(std::int64_t x1, std::int64_t y1,
                                             const QByteArray& aCode)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Code(*this, itDataMatrix, x1, y1, cp1252::Decode(aCode));
}

TKVNBaseItem* TKVNBaseLabel::AddBaseQRCode(std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // The text is already a QString, so no decoding takes place, and characters outside Windows-1252
  // can be passed. The other code creators take bytes.
  return Code(*this, itQRCode, x1, y1, aCode);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseImage(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height,
                                          bool aFromMap, const QString& aFileName)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  QString file = aFileName;
  // A map request goes to the chooser even when a file name was given, and that name is then
  // replaced by the answer.
  if (aFromMap || file.isEmpty()) {
    if (!fImageChooser)
      throw ENotSupportedException(QStringLiteral("choosing a picture or a map needs the component's dialogs"));
    file = fImageChooser(aFromMap, Width, Height);
    // No choice is not an error: the function returns nullptr with no item made, so callers have
    // to test the result.
    if (file.isEmpty()) return nullptr;
  }
  return Image(*this, x1, y1, Width, Height, file);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseFlow(std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                       std::int64_t Height, TZORFlowType aType)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  TKVNBaseItem* item = MakeAt(*this, itFlow, {{x1, y1}, {Wide(x1) + Width, Wide(y1) + Height}});
  auto* flow = dynamic_cast<TKVNBaseFlow*>(item);
  if (flow == nullptr) Unsupported(itFlow);
  // Set once the item is known to be a flow and before the style, so the layer's attributes are
  // copied to an item that already has its final type.
  flow->SetFlowType(aType);
  return Finish(*this, item, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                       std::int16_t Idx2, TZOLinkType aType)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Link(*this, Id1, Id2, Idx1, Idx2, aType);
}

// Link points are set as given, 64-bit, without recalculation.
TKVNBaseItem* TKVNBaseLabel::AddBasePolyLink(std::int32_t Id1, std::int32_t Id2,
                                           std::int16_t Idx1, std::int16_t Idx2, TZOLinkType aType,
                                           const std::vector<std::int64_t>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return PolyLink(*this, Id1, Id2, Idx1, Idx2, aType, aPoints,
                  [&](TKVNBaseLink& link, std::int32_t i, std::size_t k) {
                    // The last argument holds back the recalculation for each point. Connect works
                    // out the bounds once, when all points and both ends are in place.
                    link.SetBasePoint(i, aPoints[k], aPoints[k + 1], false);
                  });
}

TKVNBaseItem* TKVNBaseLabel::AddBaseTable(std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                        std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Lay the new table out as a loaded one is: its line positions and cells
  // come from the layout, without which only its top edge would show.
  TKVNBaseItem* item = Box(*this, itTable, x1, y1, Width, Height, kColor | kWidth | kBack);
  ItemChanged(3, item);
  return item;
}

TKVNBaseItem* TKVNBaseLabel::AddBasePolyText(std::int64_t x1, std::int64_t y1)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itPolyText, {{x1, y1}}), kColor);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseRank(std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                       std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Box(*this, itRank, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseNutriScore(std::int64_t x1, std::int64_t y1,
                                             std::int64_t Width, std::int64_t Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Box(*this, itNutriScore, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseSymbol(std::int64_t x1, std::int64_t y1)
{
  // Checked before the undo group is opened and before the definition is looked up, so that a
  // refused position does not add a definition to the document's list. The same list is reused for
  // Make and Place.
  const TNewPoints at{{x1, y1}};
  CheckNewPoints(at);
  // The definition joins the list in the same undo step as the symbol and
  // before it, as a paste's do: the undo takes the symbol out, then the
  // definition once nothing uses it, and the file is the one of before.
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  // Stays null when no library symbol is current; the symbol item is then made all the same, with
  // SetSymbol(nullptr).
  TKVNBaseLibSymbol* definition = nullptr;
  if (fCurrentLibSym != nullptr) {
    // Chosen by the symbol tool, or kept out by a save: the same lookup that
    // undo and paste use lists it, so the next save writes it.
    const QString guid = fCurrentLibSym->Guid();
    // This has to be asked before SymbolForItem, which can add the definition to the list. Asked
    // afterwards, a newly added definition would look as if it had been there before, and its
    // command would be missing from the undo group.
    const bool listed = SymbolRank(guid) != TKVNSymbolList::kNoRank;
    definition = SymbolForItem(guid);
    // Only a definition that this call brought into the list gets an undo command. One that was
    // listed before must stay when the symbol is undone, as other symbols may use it.
    if (!listed && definition != nullptr) TKVNSymbolListCmd::AddCommands(*this, {guid});
  }
  TKVNBaseItem* item = Make(*this, itSymbol, at);
  auto* symbol = dynamic_cast<TKVNBaseSymbol*>(item);
  if (symbol == nullptr) Unsupported(itSymbol);
  // The definition is set before the position, so the item already knows its symbol when the
  // points are assigned.
  symbol->SetSymbol(definition);
  Place(item, at);
  // Style 0 copies nothing from the layer; Finish is called for the sort by layer.
  return Finish(*this, item, 0);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDim(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                      std::int64_t y2, std::int64_t pX, std::int64_t pY)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // The three given points are checked first, so CalcDimPoints works on values inside the range.
  // The points it derives are checked later in Dimension.
  CheckNewPoints({{x1, y1}, {x2, y2}, {pX, pY}});
  TKVNDimConstruction d;
  // Points 0 and 1 are the ends as given. CalcDimPoints then fills in the type and points 2 to 7,
  // so all eight are set before Dimension reads them. The position (pX, pY) is input to that
  // calculation.
  d.X[0] = x1;
  d.Y[0] = y1;
  d.X[1] = x2;
  d.Y[1] = y2;
  CalcDimPoints(x1, y1, x2, y2, pX, pY, d.Type, d.X[2], d.Y[2], d.X[3], d.Y[3], d.X[4], d.Y[4], d.X[5], d.Y[5],
                       d.X[6], d.Y[6], d.X[7], d.Y[7]);
  return Dimension(*this, d);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDimAngle(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                                           std::int64_t y4, std::int64_t pX, std::int64_t pY)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  CheckNewPoints({{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, {pX, pY}});
  const auto d = TKVNDimConstruction::Angle(x1, y1, x2, y2, x3, y3, x4, y4, pX, pY);
  // Input from which no angle can be constructed gives nullptr and no exception, so callers have
  // to test the result. A point outside the range does throw, in the check above.
  if (!d) return nullptr;
  return Dimension(*this, *d);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDimRadial1(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                               float aAngle)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // The four radial and diameter creators differ only in the type they pass to DimRadial;
  // AddDimRadial takes that type from its caller.
  return DimRadial(*this, TZODimType::dmtRadial1, aCenterX, aCenterY, aRadius, aAngle);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDimRadial2(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                               float aAngle)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return DimRadial(*this, TZODimType::dmtRadial2, aCenterX, aCenterY, aRadius, aAngle);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDimDiameter1(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                                 float aAngle)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return DimRadial(*this, TZODimType::dmtDiameter1, aCenterX, aCenterY, aRadius, aAngle);
}

TKVNBaseItem* TKVNBaseLabel::AddBaseDimDiameter2(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                                 float aAngle)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return DimRadial(*this, TZODimType::dmtDiameter2, aCenterX, aCenterY, aRadius, aAngle);
}

// ---------------------------------------------------------------- display units

TKVNBaseItem* TKVNBaseLabel::AddPoint(float x1, float y1)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itPoint, {P(*this, x1, y1)}), kColor);
}

TKVNBaseItem* TKVNBaseLabel::AddLine(float x1, float y1, float x2, float y2)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itLine, {P(*this, x1, y1), P(*this, x2, y2)}), kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddArrowLine(float x1, float y1, float x2, float y2)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return Finish(*this, MakeAt(*this, itArrowLine, {P(*this, x1, y1), P(*this, x2, y2)}), kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddPolyLine(const std::vector<float>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitPoints(*this, itPolyLine, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddBezier(const std::vector<float>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitPoints(*this, itBezier, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNBaseLabel::AddPolygon(const std::vector<float>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Only the micrometre creator asks for three points.
  if (aPoints.size() % 2 != 0) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EvenNumber")));
  return PointArray(*this, itPolygon, aPoints, kColor | kBack | kWidth,
                    [&](TKVNBaseItem& item, std::int32_t i, std::size_t k) {
                      item.SetPointX(i, aPoints[k]);
                      item.SetPointY(i, aPoints[k + 1]);
                    });
}

TKVNBaseItem* TKVNBaseLabel::AddArc(float cx, float cy, float Radio, float aStart, float aEnd)
{
  // Only the centre and the radius are converted. The angles do not depend on the display unit and
  // stay in degrees until AddBaseArc turns them into radians.
  return AddBaseArc(U(*this, cx), U(*this, cy), U(*this, Radio), aStart, aEnd);
}

TKVNBaseItem* TKVNBaseLabel::AddArc(float x1, float y1, float x2, float y2, float x3, float y3)
{
  // Whether the points lie on one line is decided on the converted micrometre values, not on the
  // floats passed in.
  return AddBaseArc(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2), U(*this, x3), U(*this, y3));
}

TKVNBaseItem* TKVNBaseLabel::AddRectangle(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitBox(*this, itRectangle, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddPackage(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitBox(*this, itPackage, x1, y1, Width, Height, kColor | kWidth | kBack | kFontColor);
}

TKVNBaseItem* TKVNBaseLabel::AddCircle(float x1, float y1, float Radio)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitRound(*this, itCircle, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddCircle2P(float x1, float y1, float x2, float y2)
{
  return AddBaseCircle2P(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2));
}

TKVNBaseItem* TKVNBaseLabel::AddCircle3P(float x1, float y1, float x2, float y2, float x3,
                                       float y3)
{
  // Each coordinate is converted by itself, and the circle is then calculated from the micrometre
  // values, so the result matches a direct call of AddBaseCircle3P with these numbers.
  return AddBaseCircle3P(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2), U(*this, x3),
                         U(*this, y3));
}

TKVNBaseItem* TKVNBaseLabel::AddLevel(float x1, float y1, float Radio)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitRound(*this, itLevel, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddEllipse(float x1, float y1, float RadioX, float RadioY)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitRound(*this, itEllipse, x1, y1, RadioX, RadioY, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddText(float x1, float y1)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // One converted point is used for both corners, as in AddBaseText, so the text starts with no
  // extent.
  const TZORPto p = P(*this, x1, y1);
  return Finish(*this, MakeAt(*this, itText, {p, p}), kColor | kFont);
}

TKVNBaseItem* TKVNBaseLabel::AddParagraph(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitBox(*this, itPara, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNBaseLabel::AddRichText(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitBox(*this, itRichText, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNBaseLabel::AddFlow(float x1, float y1, float Width, float Height,
                                   TZORFlowType aType)
{
  // The size is taken as the difference of the two converted corners. AddBaseFlow adds it back to
  // the first corner and so arrives exactly at b; converting Width by itself could end a
  // micrometre away.
  const TZORPto a = P(*this, x1, y1);
  const TZORPto b = P(*this, x1 + Width, y1 + Height);
  return AddBaseFlow(a.bX, a.bY, b.bX - a.bX, b.bY - a.bY, aType);
}

TKVNBaseItem* TKVNBaseLabel::AddSector(float x1, float y1, float Radio, float aStart,
                                     float aSweep)
{
  return AddBaseSector(U(*this, x1), U(*this, y1), U(*this, Radio), aStart, aSweep);
}

TKVNBaseItem* TKVNBaseLabel::AddSector2P(float x1, float y1, float x2, float y2, float aStart,
                                       float aSweep)
{
  return AddBaseSector2P(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2), aStart, aSweep);
}

TKVNBaseItem* TKVNBaseLabel::AddSector3P(float x1, float y1, float x2, float y2, float x3,
                                       float y3, float aStart, float aSweep)
{
  return AddBaseSector3P(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2), U(*this, x3),
                         U(*this, y3), aStart, aSweep);
}

TKVNBaseItem* TKVNBaseLabel::AddBarcode(float x1, float y1, const QByteArray& aCode,
                                      TZORBarType aType)
{
  // Opened here as well as in AddBaseBarcode, because the font is set after that call returns. The
  // outer scope keeps both parts in one undo group.
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  const TZORPto p = P(*this, x1, y1);
  TKVNBaseItem* item = AddBaseBarcode(p.bX, p.bY, aCode, aType);
  const TKVNLayer* layer = ActiveLayer();
  // Code copies only the layer's colour, so font name and height are added here. Without an active
  // layer the barcode keeps the font it was made with.
  if (auto* barcode = dynamic_cast<TKVNBaseBarcode*>(item); barcode != nullptr && layer != nullptr) {
    barcode->SetFontName(layer->FontName());
    barcode->SetFontHeight(layer->FontHeight());
  }
  return item;
}

TKVNBaseItem* TKVNBaseLabel::AddPDF417(float x1, float y1, const QByteArray& aCode)
{
  const TZORPto p = P(*this, x1, y1);
  // The position is converted and the bytes are passed on as they are; AddBasePDF417 does the
  // decoding, so the text must not be decoded here too.
  return AddBasePDF417(p.bX, p.bY, aCode);
}

TKVNBaseItem* TKVNBaseLabel::AddDataMatrix(float x1, float y1, const QByteArray& aCode)
{
  const TZORPto p = P(*this, x1, y1);
  return AddBaseDataMatrix(p.bX, p.bY, aCode);
}

TKVNBaseItem* TKVNBaseLabel::AddQRCode(float x1, float y1, const QString& aCode)
{
  const TZORPto p = P(*this, x1, y1);
  return AddBaseQRCode(p.bX, p.bY, aCode);
}

TKVNBaseItem* TKVNBaseLabel::AddImage(float x1, float y1, float Width, float Height,
                                    const QString& aFileName)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  const TZORPto a = P(*this, x1, y1);
  const TZORPto b = P(*this, x1 + Width, y1 + Height);
  // Goes directly to Image and not through AddBaseImage, so the picture chooser is not asked: an
  // empty file name gives an image item without a picture.
  return Image(*this, a.bX, a.bY, b.bX - a.bX, b.bY - a.bY, aFileName);
}

TKVNBaseItem* TKVNBaseLabel::AddDim(float x1, float y1, float x2, float y2, float pX, float pY)
{
  return AddBaseDim(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2), U(*this, pX), U(*this, pY));
}

TKVNBaseItem* TKVNBaseLabel::AddDimAngle(float x1, float y1, float x2, float y2, float x3,
                                       float y3, float x4, float y4, float pX, float pY)
{
  // Like the creator it calls, this returns nullptr when no angle can be constructed from the
  // points.
  return AddBaseDimAngle(U(*this, x1), U(*this, y1), U(*this, x2), U(*this, y2), U(*this, x3),
                         U(*this, y3), U(*this, x4), U(*this, y4), U(*this, pX), U(*this, pY));
}

TKVNBaseItem* TKVNBaseLabel::AddDimRadial(TZODimType aType, float aCenterX, float aCenterY,
                                        float aRadius, float aAngle)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // The angle is passed unchanged. The extension size comes from the active dimension style inside
  // DimRadial and is not converted here.
  return DimRadial(*this, aType, U(*this, aCenterX), U(*this, aCenterY), U(*this, aRadius), aAngle);
}

TKVNBaseItem* TKVNBaseLabel::AddPolyLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                       std::int16_t Idx2, TZOLinkType aType, const std::vector<float>& aPoints)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return PolyLink(*this, Id1, Id2, Idx1, Idx2, aType, aPoints,
                  [&](TKVNBaseLink& link, std::int32_t i, std::size_t k) {
                    // SetLinkPoint receives the floats as passed in, while PolyLink has checked
                    // the same values converted to micrometres.
                    link.SetLinkPoint(i, aPoints[k], aPoints[k + 1]);
                  });
}

TKVNBaseItem* TKVNBaseLabel::AddLink(const QString& Id1, const QString& Id2, std::int16_t Idx1,
                                   std::int16_t Idx2, TZOLinkType aType)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  TKVNBaseItem* from = SearchItem(Id1, false);
  TKVNBaseItem* to = SearchItem(Id2, false);
  auto* fromLink = dynamic_cast<IZORLink*>(from);
  auto* toLink = dynamic_cast<IZORLink*>(to);
  // A failed cast covers both a name that finds nothing and an item that cannot be linked. Items
  // without a positive internal id are turned away too. These cases return nullptr, whereas Link
  // throws for an end it cannot bind.
  if (fromLink == nullptr || toLink == nullptr || fromLink->InternalID() <= 0 || toLink->InternalID() <= 0)
    return nullptr;
  // A symbol's anchors are numbered from 51.
  const auto anchor = [](const TKVNBaseItem* aItem, std::int16_t aIdx) {
    // Anchor 1 of a symbol becomes 51, while other kinds keep their number. The shift is made only
    // for names given here; AddBaseLink passes its indexes on as they are.
    return static_cast<std::int16_t>(aItem->ItemType() == itSymbol ? aIdx + 50 : aIdx);
  };
  // Both items are known to exist by now, which the anchor function needs, as it reads the item's
  // type.
  return Link(*this, fromLink->InternalID(), toLink->InternalID(), anchor(from, Idx1), anchor(to, Idx2), aType);
}

TKVNBaseItem* TKVNBaseLabel::AddTable(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitBox(*this, itTable, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddPolyText(float x1, float y1)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // A poly text is placed by one point and takes only the colour from the layer, so its font is
  // not touched.
  return Finish(*this, MakeAt(*this, itPolyText, {P(*this, x1, y1)}), kColor);
}

TKVNBaseItem* TKVNBaseLabel::AddRank(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  // Takes corner and size in the display unit; UnitBox converts the two corners and throws if
  // either lies outside the range.
  return UnitBox(*this, itRank, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNBaseLabel::AddNutriScore(float x1, float y1, float Width, float Height)
{
  const TKVNUpdateScope step(*this, TKVNUpdateScope::UndoGroupOnly);
  return UnitBox(*this, itNutriScore, x1, y1, Width, Height, kColor | kWidth | kBack);
}

