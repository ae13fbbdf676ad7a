#include "support/test_document.h"

#include "support/test_bound_items.h"

#include "items/geometry/level.h"

#include "document/crossings.h"
#include "document/grip_sources.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/layer.h"

#include "foundation/binary_stream.h"
#include "foundation/interfaces.h"

#include <QIODevice>

#include <algorithm>

using enum TZORItemType;

// ---------------------------------------------------------------- stand-ins

namespace {

// A dimension counts as a segment, although its line runs between points 5 and 6 rather than 1 and
// 2.
bool IsSegment(TZORItemType aType) { return aType == itLine || aType == itArrowLine || aType == itDim; }

bool IsBox(TZORItemType aType)
{
  switch (aType) {
    case itRectangle:
    case itPara:
    case itImage:
    case itFlow:
    case itTable:
    case itPackage:
    case itRichText: return true;
    default: return false;
  }
}

}  // namespace

// aSingle decides between a kind's own grip type and stFixedPoint; anchors and the codes' stAlign
// grip are added either way. A type that is neither listed nor a box gets no grips.
void standin::AddGrips(TKVNBaseItem& aItem, TKVNGripWriter& g, bool aSingle, bool aIsData, bool aShowHandle)
{
  using enum TZORSelType;
  const TZORSelType fixed = stFixedPoint;
  switch (aItem.ItemType()) {
    case itPoint:
    case itSymbol: g.AddPos(aItem, aSingle ? stPoint : fixed); return;
    case itLine:
    case itArrowLine:
    case itDim: {
      // A dimension's line lies at points 5 and 6, yet its two grips are still passed as positions
      // 1 and 2, like those of a line.
      const std::int32_t first = aItem.ItemType() == itDim ? 5 : 1;
      g.AddPoint(aItem, first, aSingle ? stSizePoint : fixed, 1);
      g.AddPoint(aItem, first + 1, aSingle ? stSizePoint : fixed, 2);
      return;
    }
    case itPolyLine:
    case itPolygon: g.AddEachPoint(aItem, aSingle ? stPolyPoint : fixed); return;
    case itBezier:
      // Points run in threes: 1, 4 and 7 lie on the curve and get stBezier, while 2, 3, 5 and 6
      // are control points.
      for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k)
        g.AddPoint(aItem, k, !aSingle ? fixed : ((k - 1) % 3 == 0 ? stBezier : stBezierCtrl),
                   static_cast<std::int16_t>(k));
      return;
    case itArc:
      // An arc item without this interface gets no grips at all.
      if (const auto* arc = dynamic_cast<const IZORArcGrips*>(&aItem)) {
        const auto add = [&](std::int32_t k, TZORSelType aType, std::int16_t aPos) {
          g.AddBase(aItem, arc->GetPto(k).bX, arc->GetPto(k).bY, aType, aPos);
        };
        // Without aSingle the arc shows one fixed grip, at its point 2 but passed as position 1.
        if (!aSingle) return add(2, fixed, 1);
        for (std::int16_t k = 1; k <= 3; ++k) add(k, stArc, k);
      }
      return;
    case itCircle:
    case itLevel:
    case itSector: g.AddRound(aItem, aSingle, stCenterCircle, false); return;
    case itEllipse: g.AddRound(aItem, aSingle, stCenter, true); return;
    case itText: {
      auto* text = dynamic_cast<IZORTextGrips*>(&aItem);
      // Data-bound text is framed by the bounds of what it displays, not by its own. The null test
      // is part of this flag, so the handle below can use the pointer.
      const bool data = aIsData && text != nullptr;
      g.AddRect(aItem, data ? text->GetDisplayBoundsRect() : aItem.BoundsRect(), aSingle ? stRect : fixed);
      g.AddAnchor(aItem);
      if (data && aShowHandle) g.AddHandle(aItem, text->GetDispWidthHandleRect());
      return;
    }
    case itBarcode:
    case itPDF417:
    case itDataMatrix:
    case itQRCode:
      g.AddRect(aItem, aItem.BoundsRect(), aSingle ? stRect : fixed);
      g.AddPos(aItem, stAlign);
      return;
    case itPolyText:
      g.AddRect(aItem, aItem.BoundsRect(), aSingle ? stRect : fixed);
      g.AddAnchor(aItem);
      return;
    case itRank:
    case itNutriScore: g.AddBox(aItem, aSingle, true); return;
    default:
      if (IsBox(aItem.ItemType())) g.AddBox(aItem, aSingle, true);
      return;
  }
}

// Leaner than AddGrips: points, texts, codes, arcs, Bezier curves and levels get nothing here.
// Polyline points are offered as stSizePoint instead of stPolyPoint, and boxes pass false for the
// last argument.
void standin::AddRefGrips(TKVNBaseItem& aItem, TKVNGripWriter& g, bool aSingle)
{
  using enum TZORSelType;
  const TZORItemType t = aItem.ItemType();
  if (IsSegment(t))
    g.AddRefLine(aItem);
  else if (t == itPolyLine || t == itPolygon)
    g.AddEachPoint(aItem, aSingle ? stSizePoint : stFixedPoint);
  else if (IsBox(t))
    g.AddBox(aItem, aSingle, false);
  else if (t == itCircle || t == itSector || t == itEllipse)
    g.AddRound(aItem, aSingle, stCenter, t == itEllipse);
}

bool standin::KeepsDirection(TZORItemType aType) { return IsSegment(aType) || aType == itText || aType == itPolyText; }

// The number of indexes GetKeyPoint is meant to be asked for, counted from 1. The default of 2
// matches the two corners that its own default branch gives, so the two functions have to be
// changed together.
std::int32_t standin::NumKeyPoints(const TKVNBaseItem& aItem)
{
  switch (aItem.ItemType()) {
    case itUndefined:
    case itLink:
    case itBezier:
    case itDim: return 0;
    case itPoint:
    case itSymbol: return 1;
    case itPolyLine:
    case itPolygon: return aItem.NumPoints();
    case itCircle:
    case itEllipse:
    case itLevel:
    case itSector: return 4;
    default: return 2;
  }
}

// Writes aPto only where the kind has such a point. For a box, index 1 is the top left corner, 2
// the bottom right, and any other index leaves aPto as the caller set it.
void standin::GetKeyPoint(const TKVNBaseItem& aItem, std::int32_t aIndex, TZORPto& aPto)
{
  const TZORRect& b = aItem.BoundsRect();
  switch (aItem.ItemType()) {
    case itUndefined:
    case itLink:
    case itArc: return;
    case itPoint:
    case itSymbol: aPto = aItem.GetPoint(1); return;
    case itLine:
    case itArrowLine:
    case itPolyLine:
    case itPolygon:
    case itBezier:
    case itDim: kindgeo::PointKey(aItem, aIndex, aPto); return;
    case itCircle:
    case itEllipse:
    case itLevel:
    case itSector: kindgeo::CompassKey(aItem, aIndex, aPto); return;
    default:
      if (aIndex == 1) aPto = {b.Left, b.Top};
      if (aIndex == 2) aPto = {b.Right, b.Bottom};
      return;
  }
}

// Axis 0 is x; for a point any other value means y, and its range has no length. The kinds that
// return without a range leave aMin and aMax untouched, so a caller should ask AxisFlags first.
void standin::GetAxisRange(const TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax)
{
  switch (aItem.ItemType()) {
    case itPoint: aMin = aMax = aAxis == 0 ? aItem.GetPoint(1).bX : aItem.GetPoint(1).bY; return;
    case itText:
    case itBarcode:
    case itPDF417:
    case itDataMatrix:
    case itQRCode:
    case itPolyText:
    case itSymbol: kindgeo::BoundsRange(aItem, aAxis, aMin, aMax); return;
    case itUndefined:
    case itPolyLine:
    case itArc:
    case itPolygon:
    case itLink:
    case itBezier: return;
    default: kindgeo::TwoPointRange(aItem, aAxis, aMin, aMax); return;
  }
}

// The types that give 0 here are exactly those for which GetAxisRange sets nothing; keep the two
// lists the same.
std::int32_t standin::AxisFlags(const TKVNBaseItem& aItem)
{
  switch (aItem.ItemType()) {
    case itUndefined:
    case itPolyLine:
    case itArc:
    case itPolygon:
    case itLink:
    case itBezier: return 0;
    case itLine:
    case itArrowLine:
    case itDim: return kindgeo::SegmentAxisFlags(aItem);
    default: return 3;
  }
}

// A line has a single segment, so the picked position is not needed for it. For the other kinds
// the polygon flag is all that tells a polygon from a polyline. On false from the default branch
// the index and both ends are left unset.
bool standin::NearestSegment(const TKVNBaseItem& aItem, std::int64_t aPickX, std::int64_t aPickY,
                             std::int32_t& aIndex, TZORPto& aA, TZORPto& aB)
{
  switch (aItem.ItemType()) {
    case itLine:
    case itArrowLine: return kindgeo::OnlySegment(aItem, aIndex, aA, aB);
    case itPolyLine:
    case itPolygon:
      return kindgeo::NearestSegment(aItem, aItem.ItemType() == itPolygon, aPickX, aPickY, aIndex, aA, aB);
    default: return false;
  }
}

// Gives false for kinds without an outline to cross; of the box kinds only the rectangle has one.
// A dimension is crossed along its line between points 5 and 6, the same points that carry its
// grips.
bool standin::CrossShape(const TKVNBaseItem& aItem, TCrossShape& aShape)
{
  switch (aItem.ItemType()) {
    case itLine:
    case itArrowLine: return crossshape::Segment(aItem, aShape);
    case itDim: return crossshape::Between(aItem.GetPoint(5), aItem.GetPoint(6), aShape);
    case itPolyLine:
    case itPolygon: return crossshape::Chain(aItem, aItem.ItemType() == itPolygon, aShape);
    case itRectangle: return crossshape::Box(aItem, aShape);
    case itCircle:
    case itEllipse: return crossshape::Round(aItem, aItem.ItemType() == itEllipse, aShape);
    default: return false;  // an arc stand-in has no arc to cross
  }
}

// AddFakeAt sets the point count for these same three kinds before it places their points.
bool standin::VariablePoints(TZORItemType aType) { return aType == itPolyLine || aType == itPolygon || aType == itBezier; }

bool standin::RelaysOnMove(TZORItemType aType)
{
  return aType == itArrowLine || aType == itPara || aType == itFlow || aType == itDim || aType == itRichText;
}

// The ellipse is left out, as its two axes may differ.
bool standin::KeepsRound(TZORItemType aType) { return aType == itCircle || aType == itLevel || aType == itSector; }

bool standin::EditsAsText(TZORItemType aType) { return aType == itText || aType == itRichText; }

TFakeItem::TFakeItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
    : TTestKind<TKVNBaseItem>(aOwner, aType, aPreview)
{
}

TBoundFake::TBoundFake(TKVNBaseLabel& aOwner, TZORFillType aFill, const QString& aName, bool aPreview)
    : TFakeItem(aOwner, TZORItemType::itText, aPreview), fFill(aFill), fName(aName)
{
  // Both a source kind and a name are needed; with either missing the item is plain text. SetData
  // applies the same rule.
  aIsData = aFill != TZORFillType::ftNone && !aName.isEmpty();
}

// The third argument is ignored. The text shown stays as it was until RefreshData is called.
void TBoundFake::SetData(TZORFillType aType, const QString& aName, const QString&)
{
  fFill = aType;
  fName = aName;
  aIsData = aType != TZORFillType::ftNone && !aName.isEmpty();
}

// Asks the owning document for the value, so fShown is a copy as of the last call and does not
// follow later changes of the data.
void TBoundFake::RefreshData()
{
  fShown = ZOLab().DataValue(fName, QString(), fFill);
}

// Nothing is laid out; the modes are kept in order of the calls, so a test can check how often and
// how an item was told to recalculate.
void TFakeItem::Recalc(std::uint8_t aMode)
{
  fRecalcs.push_back(aMode);
}

namespace {

// The terminator group of a new item: none, white, 2.5 mm.
void WriteDefaultTerminators(TZORBinaryWriter& bW)
{
  // Two Int16, two colours and two sizes in thousandths of a millimetre: 20 bytes in all, in this
  // order.
  bW.WriteInt16(0);
  bW.WriteInt16(0);
  bW.WriteUInt32(0xFFFFFFFF);
  bW.WriteUInt32(0xFFFFFFFF);
  bW.WriteInt32(2500);
  bW.WriteInt32(2500);
}

}  // namespace

// Writes the type code, the common record and then the fields the kind adds to it. The fake holds
// no such fields, so they are fixed defaults. The format has no names or separators, so the order
// and width of each write count.
void TFakeItem::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(ItemType()));
  TKVNBaseItem::WriteData(bW);
  switch (ItemType()) {
    case itLine: bW.WriteInt32(Ord(TZOLineType::iiSolid)); break;
    case itPolyLine:
      bW.WriteInt32(Ord(TZOLineType::iiSolid));
      WriteDefaultTerminators(bW);
      break;
    // Here the terminators come before the line type; in a polyline they follow it.
    case itArc:
      WriteDefaultTerminators(bW);
      for (int k = 0; k < 3; ++k) bW.WriteDouble(0);  // start, end, sweep
      bW.WriteBoolean(false);
      bW.WriteInt32(Ord(TZOLineType::iiSolid));
      break;
    default: break;
  }
}

TFakeBox::TFakeBox(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview) : TTestKind<TKVN2DItem>(aOwner, aType, aPreview) {}

// As TFakeItem::WriteData, but on top of the 2D record. Kinds that are not listed end with that
// record.
void TFakeBox::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(ItemType()));
  TKVN2DItem::WriteData(bW);
  switch (ItemType()) {
    case itRectangle:
      bW.WriteInt32(Ord(TZOLineType::iiSolid));
      bW.WriteInt32(0);  // square corners
      break;
    case itCircle:
    case itEllipse:
    case itPolygon: bW.WriteInt32(Ord(TZOLineType::iiSolid)); break;
    case itBezier:
      bW.WriteInt32(Ord(TZOLineType::iiSolid));
      WriteDefaultTerminators(bW);
      break;
    default: break;
  }
}

// The kinds named here have their own test class; the rest become a TFakeItem told its type.
// Called directly, itDim gives a TTestDimension, whereas the document's CreateItemOfType gives a
// TTestDim, because it asks CreateBoundTestItem first.
TKVNBaseItem* CreateTestItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
{
  switch (aType) {
    case itPoint: return TKVNBaseItem::Create<TTestPoint>(aOwner, aPreview);
    case itLine: return TKVNBaseItem::Create<TTestLine>(aOwner, aPreview);
    case itRectangle: return TKVNBaseItem::Create<TTestRectangle>(aOwner, aPreview);
    case itPackage: return TKVNBaseItem::Create<TTestPackage>(aOwner, aPreview);
    case itBarcode: return TKVNBaseItem::Create<TTestBarcode>(aOwner, aPreview);
    case itPDF417: return TKVNBaseItem::Create<TTestPDF417>(aOwner, aPreview);
    case itDataMatrix: return TKVNBaseItem::Create<TTestDataMatrix>(aOwner, aPreview);
    case itQRCode: return TKVNBaseItem::Create<TTestQRCode>(aOwner, aPreview);
    case itFlow: return TKVNBaseItem::Create<TTestFlow>(aOwner, aPreview);
    case itPolyLine: return TKVNBaseItem::Create<TTestPolyLine>(aOwner, aPreview);
    case itArc: return TKVNBaseItem::Create<TTestArc>(aOwner, aPreview);
    case itCircle: return TKVNBaseItem::Create<TTestCircle>(aOwner, aPreview);
    case itEllipse: return TKVNBaseItem::Create<TTestEllipse>(aOwner, aPreview);
    case itPolygon: return TKVNBaseItem::Create<TTestPolygon>(aOwner, aPreview);
    case itBezier: return TKVNBaseItem::Create<TTestBezier>(aOwner, aPreview);
    case itDim: return TKVNBaseItem::Create<TTestDimension>(aOwner, aPreview);
    case itArrowLine: return TKVNBaseItem::Create<TTestArrowLine>(aOwner, aPreview);
    case itText: return TKVNBaseItem::Create<TTestText>(aOwner, aPreview);
    case itPara: return TKVNBaseItem::Create<TTestPara>(aOwner, aPreview);
    case itRichText: return TKVNBaseItem::Create<TTestRichText>(aOwner, aPreview);
    case itImage: return TKVNBaseItem::Create<TTestImage>(aOwner, aPreview);
    case itLevel: return TKVNBaseItem::Create<TDrawless<TKVNBaseLevel>>(aOwner, aPreview);
    case itNutriScore: return TKVNBaseItem::Create<TTestNutri>(aOwner, aPreview);
    case itRank: return TKVNBaseItem::Create<TTestRank>(aOwner, aPreview);
    case itSector: return TKVNBaseItem::Create<TTestSector>(aOwner, aPreview);
    case itTable: return TKVNBaseItem::Create<TTestTable>(aOwner, aPreview);
    case itPolyText: return TKVNBaseItem::Create<TTestPolyText>(aOwner, aPreview);
    default: return TKVNBaseItem::Create<TFakeItem>(aOwner, aType, aPreview);
  }
}

// Joins the records of the items in their order, counted from 1. Equal images therefore mean the
// same items, with the same written values, in the same order.
QByteArray ItemsImage(TKVNBaseLabel& aDoc)
{
  QByteArray image;
  TZORBinaryWriter bW(&image);
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) aDoc.GetItem(i)->Write(bW);
  return image;
}

std::vector<std::int32_t> PaintOrderIDs(TKVNBaseLabel& aDoc)
{
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) ids.push_back(aDoc.GetItem(i)->InID());
  return ids;
}

TKVNBaseItem* TTestDocument::CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake)
{
  // A connector with route points is made with room for them, as the
  // component's maker does.
  if (aType == itLink && aMake.LinkPoints > 0)
    return TKVNBaseItem::Create<TTestLink>(*this, aMake.LinkPoints, false);
  // Asked first because CreateTestItem knows itDim as well and has only a plain fake for
  // connectors and symbols.
  if (TKVNBaseItem* bound = CreateBoundTestItem(*this, aType)) return bound;
  return CreateTestItem(*this, aType);
}

void TTestDocument::CreateElementFromStream(QIODevice& aStream)
{
  ++fStreamReads;
  // The writer may have left the position at the end, so reading starts over from the first byte.
  aStream.seek(0);
  TZORBinaryReader bR(&aStream);
  // The stream holds the version once, ahead of the item's type code and data.
  const std::int32_t version = bR.ReadInt32();
  TKVNUpdateScope batch(*this);
  ReadStreamItem(version, bR);
}

void TTestDocument::ReadStreamItem(std::int32_t aVersion, TZORBinaryReader& aReader)
{
  const std::int32_t type = aReader.ReadInt32();
  // Checked before the cast, so a number outside this range is reported as a reading error instead
  // of being used as a type.
  if (type < Ord(itPoint) || type > Ord(itRichText)) aReader.Fail(QStringLiteral("unknown item type %1").arg(type));
  CreateItemOfType(static_cast<TZORItemType>(type))->ReadData(aVersion, aReader, TZORReadType::rdNormal);
}

// aXY is a flat list of x and y: {0, 0, 100, 0, 100, 50} places points 1, 2 and 3. An odd last
// value is ignored.
TFakeItem* TTestDocument::AddFakeAt(TZORItemType aType, const std::vector<std::int64_t>& aXY)
{
  TFakeItem* item = AddFake(aType);
  // These kinds have no fixed number of points, so room is made before the points are set.
  if (aType == itPolyLine || aType == itPolygon || aType == itBezier) item->SetPointCount(aXY.size() / 2);
  for (std::size_t k = 0; k + 1 < aXY.size(); k += 2)
    item->SetBase(static_cast<std::int32_t>(k / 2 + 1), aXY[k], aXY[k + 1]);
  // Comes last, since the bounds follow from the points just placed.
  item->CalcBounds();
  return item;
}

TFakeBox* TTestDocument::AddBox(TZORItemType aType, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                std::int64_t y2)
{
  auto* box = TKVNBaseItem::Create<TFakeBox>(*this, aType);
  box->SetBase(1, x1, y1);
  box->SetBase(2, x2, y2);
  box->CalcBounds();
  return box;
}

TTestPoint* TTestDocument::AddTestPoint(std::int64_t x, std::int64_t y)
{
  auto* point = TKVNBaseItem::Create<TTestPoint>(*this, false);
  point->SetBase(1, x, y);
  point->CalcBounds();
  return point;
}

// Gives the active layer the look a new item of this type has. The model lives in a scratch
// document, so this one gains no item, and values are copied before both go away.
void TTestDocument::StyleLayerLike(TZORItemType aType)
{
  TTestDocument scratch;
  TKVNBaseItem* model = scratch.CreateItemOfType(aType);
  TKVNLayer* layer = ActiveLayer();
  layer->SetColor(model->GetColor());
  layer->SetPenWidth(model->GetPenWidth());
  // A kind without a background or font leaves those settings of the layer as they were.
  if (auto* back = dynamic_cast<IZORBack*>(model)) layer->SetBackColor(back->GetBackColor());
  if (auto* font = dynamic_cast<IZORFont*>(model)) {
    layer->SetFontName(font->GetFontName());
    layer->SetFontHeight(font->GetFontHeight());
    layer->SetFontColor(font->GetFontColor());
    layer->SetBold(font->GetBold());
    layer->SetItalic(font->GetItalic());
  }
}

// The item gets no points or bounds here; AddFakeAt adds both.
TFakeItem* TTestDocument::AddFake(TZORItemType aType)
{
  return TKVNBaseItem::Create<TFakeItem>(*this, aType);
}

// The codes come in the order the notices are stored, repeats included, so a test can compare
// whole sequences; Count answers where the order does not matter.
std::vector<std::uint8_t> TRecordingObserver::Codes() const
{
  std::vector<std::uint8_t> codes;
  for (const TNotice& n : fNotices) codes.push_back(n.Code);
  return codes;
}

int TRecordingObserver::Count(std::uint8_t aCode) const
{
  return static_cast<int>(
      std::count_if(fNotices.begin(), fNotices.end(), [aCode](const TNotice& n) { return n.Code == aCode; }));
}
