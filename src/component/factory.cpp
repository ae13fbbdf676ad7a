#include "component/factory.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/draw2d.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/units.h"
#include "foundation/codepage.h"
#include "items/barcode/barcode_item.h"
#include "items/barcode/code_item.h"
#include "items/geometry/arc.h"
#include "items/geometry/base_link.h"
#include "items/geometry/flow.h"
#include "items/geometry/image.h"
#include "items/geometry/sector.h"
#include "items/text/base_symbol.h"
#include "render/dimension_renderer.h"
#include "render/flow_renderers.h"
#include "render/render_frame.h"

#include <QFileInfo>

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <numbers>

using enum TZORItemType;

namespace {

std::atomic<std::int32_t> gDPIX{96};
std::atomic<std::int32_t> gDPIY{96};

// What a new item copies from the active layer, in this order.
enum TStyle : unsigned {
  kColor = 1,
  kWidth = 2,
  kBack = 4,
  kFontName = 8,
  kFontHeight = 16,
  kFontColor = 32,
  kFontStyle = 64,
  kFont = kFontName | kFontHeight | kFontColor | kFontStyle,
};

// A kind whose renderer is not registered raises before anything is made.
TKVNBaseItem* Make(TKVNBaseLabel& aOwner, TZORItemType aType)
{
  return kvnrender::CreateRenderer(aOwner, aType);
}

// A kind this factory cannot give its own settings: refused before anything
// is made, as a kind without renderer while it has none.
[[noreturn]] void Unsupported(TZORItemType aType)
{
  if (kvnrender::HasRenderer(aType))
    throw ENotSupportedException(QStringLiteral("item type %1 cannot be created by the factory yet").arg(Ord(aType)));
  throw ENotSupportedException(QStringLiteral("no renderer for item type %1").arg(Ord(aType)));
}

TKVNBaseItem* Place(TKVNBaseItem* aItem, std::initializer_list<TZORPto> aPoints)
{
  aItem->AssignPoints(TZORPtoA(aPoints));
  return aItem;
}

void ApplyStyle(TKVNBaseLabel& aOwner, TKVNBaseItem& aItem, unsigned aStyle)
{
  const TKVNLayer* layer = aOwner.ActiveLayer();
  if (layer == nullptr) return;
  if (aStyle & kColor) aItem.SetColor(layer->Color());
  if (aStyle & kWidth) aItem.SetPenWidth(layer->PenWidth());
  if (aStyle & kBack)
    if (auto* back = dynamic_cast<IZORBack*>(&aItem)) back->SetBackColor(layer->BackColor());
  if (auto* font = dynamic_cast<IZORFont*>(&aItem)) {
    if (aStyle & kFontName) font->SetFontName(layer->FontName());
    if (aStyle & kFontHeight) font->SetFontHeight(layer->FontHeight());
    if (aStyle & kFontColor) font->SetFontColor(layer->FontColor());
    if (aStyle & kFontStyle) {
      font->SetBold(layer->Bold());
      font->SetItalic(layer->Italic());
    }
  }
}

// The last steps of every creator: the style, then the order by layer.
TKVNBaseItem* Finish(TKVNBaseLabel& aOwner, TKVNBaseItem* aItem, unsigned aStyle)
{
  ApplyStyle(aOwner, *aItem, aStyle);
  aOwner.SortItemsZLayer();
  return aItem;
}

TKVNBaseItem* Box(TKVNBaseLabel& aOwner, TZORItemType aType, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                  std::int64_t Height, unsigned aStyle)
{
  TKVNBaseItem* item = Make(aOwner, aType);
  Place(item, {{x1, y1}, {x1 + Width, y1 + Height}});
  return Finish(aOwner, item, aStyle);
}

TKVNBaseItem* Round(TKVNBaseLabel& aOwner, TZORItemType aType, std::int64_t cx, std::int64_t cy, std::int64_t rx,
                    std::int64_t ry, unsigned aStyle)
{
  TKVNBaseItem* item = Make(aOwner, aType);
  Place(item, {{cx - rx, cy - ry}, {cx + rx, cy + ry}});
  return Finish(aOwner, item, aStyle);
}

// Point arrays: the polygon's own minimum first, then an even count.
void CheckPointArray(std::size_t aCount, bool aPolygon)
{
  if (aPolygon && aCount < 6) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("Polygon")));
  if (aCount % 2 != 0) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EvenNumber")));
  TKVNBaseItem::CheckPointCount(static_cast<std::int64_t>(aCount / 2));
}

// aSet(item, index from 1, element index of x) places each point.
template <class Values, class SetPoint>
TKVNBaseItem* PointArray(TKVNBaseLabel& aOwner, TZORItemType aType, const Values& aPoints, unsigned aStyle,
                         SetPoint aSet)
{
  CheckPointArray(aPoints.size(), aType == itPolygon);
  TKVNBaseItem* item = Make(aOwner, aType);
  const auto n = static_cast<std::int32_t>(aPoints.size() / 2);
  item->SetVariablePointCount(n);
  for (std::int32_t i = 1; i <= n; ++i) aSet(*item, i, static_cast<std::size_t>(2 * (i - 1)));
  item->CalcBounds();
  return Finish(aOwner, item, aStyle);
}

TKVNBaseItem* BasePoints(TKVNBaseLabel& aOwner, TZORItemType aType, const std::vector<std::int64_t>& aPoints,
                         unsigned aStyle)
{
  return PointArray(aOwner, aType, aPoints, aStyle, [&](TKVNBaseItem& item, std::int32_t i, std::size_t k) {
    item.SetBase(i, aPoints[k], aPoints[k + 1]);
  });
}

TKVNBaseItem* UnitPoints(TKVNBaseLabel& aOwner, TZORItemType aType, const std::vector<float>& aPoints,
                         unsigned aStyle)
{
  return PointArray(aOwner, aType, aPoints, aStyle, [&](TKVNBaseItem& item, std::int32_t i, std::size_t k) {
    item.SetPointX(i, aPoints[k]);
    item.SetPointY(i, aPoints[k + 1]);
  });
}

// Circle through three points; three points on one line define none and are
// refused (the centre would be a division by zero).
void CircleOf3(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3,
               std::int64_t& cx, std::int64_t& cy, std::int64_t& r)
{
  if (!TDraw2D::CircleThreePoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                                  static_cast<double>(y2), static_cast<double>(x3), static_cast<double>(y3), cx, cy, r))
    throw EZORError(QStringLiteral("Three points on one line define no circle."));
}

std::int64_t U(const TKVNBaseLabel& aOwner, float aValue) { return UnitsToBase(aOwner.Units(), aValue); }

TZORPto P(const TKVNBaseLabel& aOwner, float x, float y) { return TZORPto::Define(x, y, aOwner.Units()); }

TKVNBaseItem* UnitBox(TKVNBaseLabel& aOwner, TZORItemType aType, float x1, float y1, float Width, float Height,
                      unsigned aStyle)
{
  TKVNBaseItem* item = Make(aOwner, aType);
  Place(item, {P(aOwner, x1, y1), P(aOwner, x1 + Width, y1 + Height)});
  return Finish(aOwner, item, aStyle);
}

TKVNBaseItem* UnitRound(TKVNBaseLabel& aOwner, TZORItemType aType, float cx, float cy, float rx, float ry,
                        unsigned aStyle)
{
  TKVNBaseItem* item = Make(aOwner, aType);
  Place(item, {P(aOwner, cx - rx, cy - ry), P(aOwner, cx + rx, cy + ry)});
  return Finish(aOwner, item, aStyle);
}

// The connector's ends and type, its points from the connected items, then
// the layer's colour and pen.
TKVNBaseItem* Connect(TKVNBaseLabel& aOwner, TKVNBaseLink& aLink, std::int32_t Id1, std::int32_t Id2,
                      std::int16_t Idx1, std::int16_t Idx2, TZOLinkType aType)
{
  aLink.SetLinkType(aType);
  aLink.SetFromID(Id1);
  aLink.SetToID(Id2);
  aLink.SetFromIndex(Idx1);
  aLink.SetToIndex(Idx2);
  aLink.CalcLinkPoints(true);
  return Finish(aOwner, &aLink, kColor | kWidth);
}

// The straight connector between two internal ids.
TKVNBaseItem* Link(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2,
                   TZOLinkType aType)
{
  auto* link = dynamic_cast<TKVNBaseLink*>(Make(aOwner, itLink));
  if (link == nullptr) Unsupported(itLink);
  return Connect(aOwner, *link, Id1, Id2, Idx1, Idx2, aType);
}

// A code at its reference point with its text; the layer's colour only.
TKVNBaseItem* Code(TKVNBaseLabel& aOwner, TZORItemType aType, std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  TKVNBaseItem* item = Make(aOwner, aType);
  auto* code = dynamic_cast<TKVNBaseCode*>(item);
  if (code == nullptr) Unsupported(aType);
  Place(item, {{x1, y1}});
  ApplyStyle(aOwner, *item, kColor);
  code->SetCode(aCode);
  aOwner.SortItemsZLayer();
  return item;
}

// A sector in the square around (cx, cy) with its angles.
TKVNBaseItem* Sector(TKVNBaseLabel& aOwner, std::int64_t cx, std::int64_t cy, std::int64_t r, float aStart,
                     float aSweep)
{
  TKVNBaseItem* item = Make(aOwner, itSector);
  auto* sector = dynamic_cast<TKVNBaseSector*>(item);
  if (sector == nullptr) Unsupported(itSector);
  Place(item, {{cx - r, cy - r}, {cx + r, cy + r}});
  ApplyStyle(aOwner, *item, kColor | kWidth | kBack);
  sector->SetStartAngle(aStart);
  sector->SetSweepAngle(aSweep);
  aOwner.SortItemsZLayer();
  return item;
}

// A dimension of the construction's type on its eight points.
TKVNBaseItem* Dimension(TKVNBaseLabel& aOwner, const TKVNDimConstruction& aDim)
{
  auto made = std::make_unique<TKVNDim>(aOwner, aDim.Type, false);
  TKVNBaseItem* item = made.get();
  TKVNBaseItem::Adopt(std::move(made));
  TZORPtoA points;
  for (int k = 0; k < 8; ++k) points.push_back({aDim.X[k], aDim.Y[k]});
  item->AssignPoints(points);
  return Finish(aOwner, item, kColor | kWidth);
}

// A routed connector: n / 2 link points placed by aSet(link, index from 1,
// element index of x), then the ends as for a straight one.
template <class Values, class SetPoint>
TKVNBaseItem* PolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                       std::int16_t Idx2, TZOLinkType aType, const Values& aPoints, SetPoint aSet)
{
  CheckPointArray(aPoints.size(), false);
  const auto n = static_cast<std::int32_t>(aPoints.size() / 2);
  auto made = std::make_unique<TKVNLink>(aOwner, n, false);
  TKVNLink* link = made.get();
  TKVNBaseItem::Adopt(std::move(made));
  for (std::int32_t i = 1; i <= n; ++i) aSet(*link, i, static_cast<std::size_t>(2 * (i - 1)));
  return Connect(aOwner, *link, Id1, Id2, Idx1, Idx2, aType);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void TKVNFactory::Register()
{
  static std::once_flag once;
  std::call_once(once, [] {
    SetDPI(96, 96);
    TKVNBaseLabel::RegisterDiagramLoader(&TKVNFactory::LoadDiagram);
  });
}

void TKVNFactory::SetDPI(std::int32_t aDPIX, std::int32_t aDPIY)
{
  gDPIX = aDPIX;
  gDPIY = aDPIY;
}

std::int32_t TKVNFactory::DPIX() { return gDPIX; }
std::int32_t TKVNFactory::DPIY() { return gDPIY; }

bool TKVNFactory::LoadDiagram(TKVNBaseLabel&, const QString&, TZORDiagramFormat) { return false; }

// ---------------------------------------------------------------- micrometres

TKVNBaseItem* TKVNFactory::AddBasePoint(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1)
{
  return Finish(aOwner, Place(Make(aOwner, itPoint), {{x1, y1}}), kColor);
}

TKVNBaseItem* TKVNFactory::AddBaseLine(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2)
{
  return Finish(aOwner, Place(Make(aOwner, itLine), {{x1, y1}, {x2, y2}}), kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBaseArrowLine(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                            std::int64_t y2)
{
  return Finish(aOwner, Place(Make(aOwner, itArrowLine), {{x1, y1}, {x2, y2}}), kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBasePolyLine(TKVNBaseLabel& aOwner, const std::vector<std::int64_t>& aPoints)
{
  return BasePoints(aOwner, itPolyLine, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBaseBezier(TKVNBaseLabel& aOwner, const std::vector<std::int64_t>& aPoints)
{
  return BasePoints(aOwner, itBezier, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBasePolygon(TKVNBaseLabel& aOwner, const std::vector<std::int64_t>& aPoints)
{
  return BasePoints(aOwner, itPolygon, aPoints, kColor | kBack | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBaseArc(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio,
                                      float aStart, float aEnd)
{
  TKVNBaseItem* item = Make(aOwner, itArc);
  auto* arc = dynamic_cast<TKVNBaseArc*>(item);
  if (arc == nullptr) Unsupported(itArc);
  arc->SetStartAngle(aStart);
  arc->SetEndAngle(aEnd);
  Place(item, {{x1 - Radio, y1 - Radio}, {x1 + Radio, y1 + Radio}});
  return Finish(aOwner, item, kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBaseArc(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                      std::int64_t y2, std::int64_t x3, std::int64_t y3)
{
  std::int64_t cx = 0, cy = 0, r = 0;
  CircleOf3(x1, y1, x2, y2, x3, y3, cx, cy, r);
  TKVNBaseItem* item = Make(aOwner, itArc);
  auto* arc = dynamic_cast<TKVNBaseArc*>(item);
  if (arc == nullptr) Unsupported(itArc);
  arc->SetArcThrough({x1, y1}, {x2, y2}, {x3, y3});
  return Finish(aOwner, item, kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBaseRectangle(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                            std::int64_t Width, std::int64_t Height)
{
  return Box(aOwner, itRectangle, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBasePackage(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                          std::int64_t Height)
{
  return Box(aOwner, itPackage, x1, y1, Width, Height, kColor | kWidth | kBack | kFontColor);
}

TKVNBaseItem* TKVNFactory::AddBaseCircle(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio)
{
  return Round(aOwner, itCircle, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseCircle2P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2)
{
  std::int64_t cx = 0, cy = 0, r = 0;
  TDraw2D::CircleTwoPoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                           static_cast<double>(y2), cx, cy, r);
  return Round(aOwner, itCircle, cx, cy, r, r, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseCircle3P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::int64_t x3, std::int64_t y3)
{
  std::int64_t cx = 0, cy = 0, r = 0;
  CircleOf3(x1, y1, x2, y2, x3, y3, cx, cy, r);
  return Round(aOwner, itCircle, cx, cy, r, r, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseSector(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio,
                                         float aStart, float aSweep)
{
  return Sector(aOwner, x1, y1, Radio, aStart, aSweep);
}

TKVNBaseItem* TKVNFactory::AddBaseSector2P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, float aStart, float aSweep)
{
  std::int64_t cx = 0, cy = 0, r = 0;
  TDraw2D::CircleTwoPoints(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                           static_cast<double>(y2), cx, cy, r);
  return Sector(aOwner, cx, cy, r, aStart, aSweep);
}

TKVNBaseItem* TKVNFactory::AddBaseSector3P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::int64_t x3, std::int64_t y3, float aStart,
                                           float aSweep)
{
  std::int64_t cx = 0, cy = 0, r = 0;
  CircleOf3(x1, y1, x2, y2, x3, y3, cx, cy, r);
  return Sector(aOwner, cx, cy, r, aStart, aSweep);
}

TKVNBaseItem* TKVNFactory::AddBaseLevel(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio)
{
  return Round(aOwner, itLevel, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseEllipse(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t RadioX,
                                          std::int64_t RadioY)
{
  return Round(aOwner, itEllipse, x1, y1, RadioX, RadioY, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseText(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1)
{
  return Finish(aOwner, Place(Make(aOwner, itText), {{x1, y1}, {x1, y1}}), kColor | kFont);
}

TKVNBaseItem* TKVNFactory::AddBaseParagraph(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                            std::int64_t Width, std::int64_t Height)
{
  return Box(aOwner, itPara, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNFactory::AddBaseRichText(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                           std::int64_t Height)
{
  return Box(aOwner, itRichText, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

// The 8-bit code texts are Windows-1252.
TKVNBaseItem* TKVNFactory::AddBaseBarcode(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                          const QByteArray& aCode, TZORBarType aType)
{
  TKVNBaseItem* item = Code(aOwner, itBarcode, x1, y1, cp1252::Decode(aCode));
  auto* barcode = dynamic_cast<TKVNBaseBarcode*>(item);
  if (barcode != nullptr) barcode->SetCodeType(aType);
  return item;
}

TKVNBaseItem* TKVNFactory::AddBasePDF417(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                         const QByteArray& aCode)
{
  return Code(aOwner, itPDF417, x1, y1, cp1252::Decode(aCode));
}

TKVNBaseItem* TKVNFactory::AddBaseDataMatrix(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                             const QByteArray& aCode)
{
  return Code(aOwner, itDataMatrix, x1, y1, cp1252::Decode(aCode));
}

TKVNBaseItem* TKVNFactory::AddBaseQRCode(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  return Code(aOwner, itQRCode, x1, y1, aCode);
}

// A missing picture file is refused before the item is made; the picture is
// copied into the document's image folder by the item.
TKVNBaseItem* TKVNFactory::AddBaseImage(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                        std::int64_t Height, const QString& aFileName)
{
  if (!aFileName.isEmpty() && !QFileInfo(aFileName).isFile())
    throw EInOutError(QStringLiteral("The picture file \"%1\" does not exist.").arg(aFileName));
  TKVNBaseItem* item = Make(aOwner, itImage);
  auto* image = dynamic_cast<TKVNBaseImage*>(item);
  if (image == nullptr) Unsupported(itImage);
  Place(item, {{x1, y1}, {x1 + Width, y1 + Height}});
  ApplyStyle(aOwner, *item, kColor | kWidth);
  image->SetFileName(aFileName);
  aOwner.SortItemsZLayer();
  return item;
}

TKVNBaseItem* TKVNFactory::AddBaseFlow(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                       std::int64_t Height, TZORFlowType aType)
{
  TKVNBaseItem* item = Make(aOwner, itFlow);
  auto* flow = dynamic_cast<TKVNBaseFlow*>(item);
  if (flow == nullptr) Unsupported(itFlow);
  Place(item, {{x1, y1}, {x1 + Width, y1 + Height}});
  flow->SetFlowType(aType);
  return Finish(aOwner, item, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNFactory::AddBaseLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                       std::int16_t Idx2, TZOLinkType aType)
{
  return Link(aOwner, Id1, Id2, Idx1, Idx2, aType);
}

// Link points are set as given, 64-bit, without recalculation.
TKVNBaseItem* TKVNFactory::AddBasePolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2,
                                           std::int16_t Idx1, std::int16_t Idx2, TZOLinkType aType,
                                           const std::vector<std::int64_t>& aPoints)
{
  return PolyLink(aOwner, Id1, Id2, Idx1, Idx2, aType, aPoints,
                  [&](TKVNBaseLink& link, std::int32_t i, std::size_t k) {
                    link.SetBasePoint(i, aPoints[k], aPoints[k + 1], false);
                  });
}

TKVNBaseItem* TKVNFactory::AddBaseTable(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                        std::int64_t Height)
{
  // Lay the new table out as a loaded one is: its line positions and cells
  // come from the layout, without which only its top edge would show.
  TKVNBaseItem* item = Box(aOwner, itTable, x1, y1, Width, Height, kColor | kWidth | kBack);
  aOwner.ItemChanged(3, item);
  return item;
}

TKVNBaseItem* TKVNFactory::AddBasePolyText(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1)
{
  return Finish(aOwner, Place(Make(aOwner, itPolyText), {{x1, y1}}), kColor);
}

TKVNBaseItem* TKVNFactory::AddBaseRank(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                       std::int64_t Height)
{
  return Box(aOwner, itRank, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseNutriScore(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                             std::int64_t Width, std::int64_t Height)
{
  return Box(aOwner, itNutriScore, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddBaseSymbol(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1)
{
  TKVNBaseItem* item = Make(aOwner, itSymbol);
  auto* symbol = dynamic_cast<TKVNBaseSymbol*>(item);
  if (symbol == nullptr) Unsupported(itSymbol);
  symbol->SetSymbol(aOwner.CurrentLibSym());
  Place(item, {{x1, y1}});
  return Finish(aOwner, item, 0);
}

TKVNBaseItem* TKVNFactory::AddBaseDim(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                      std::int64_t y2, std::int64_t pX, std::int64_t pY)
{
  TKVNDimConstruction d;
  d.X[0] = x1;
  d.Y[0] = y1;
  d.X[1] = x2;
  d.Y[1] = y2;
  aOwner.CalcDimPoints(x1, y1, x2, y2, pX, pY, d.Type, d.X[2], d.Y[2], d.X[3], d.Y[3], d.X[4], d.Y[4], d.X[5], d.Y[5],
                       d.X[6], d.Y[6], d.X[7], d.Y[7]);
  return Dimension(aOwner, d);
}

TKVNBaseItem* TKVNFactory::AddBaseDimAngle(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                           std::int64_t y2, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                                           std::int64_t y4, std::int64_t pX, std::int64_t pY)
{
  const auto d = DimAngle(x1, y1, x2, y2, x3, y3, x4, y4, pX, pY);
  if (!d) return nullptr;
  return Dimension(aOwner, *d);
}

TKVNBaseItem* TKVNFactory::AddBaseDimRadial(TKVNBaseLabel& aOwner, TZODimType aType, std::int64_t aCenterX,
                                            std::int64_t aCenterY, std::int64_t aRadius, float aAngle)
{
  const TKVNDimStyle* style = aOwner.ActiveDimStyle();
  const float extSize = style != nullptr ? style->ExtSize() : 5.0f;
  const std::int64_t scale = aOwner.Measure() != nullptr ? aOwner.Measure()->DrawScale() : 1;
  return Dimension(aOwner, DimRadial(aType, aCenterX, aCenterY, aRadius, aAngle, extSize, scale));
}

// ---------------------------------------------------------------- display units

TKVNBaseItem* TKVNFactory::AddPoint(TKVNBaseLabel& aOwner, float x1, float y1)
{
  return Finish(aOwner, Place(Make(aOwner, itPoint), {P(aOwner, x1, y1)}), kColor);
}

TKVNBaseItem* TKVNFactory::AddLine(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2)
{
  return Finish(aOwner, Place(Make(aOwner, itLine), {P(aOwner, x1, y1), P(aOwner, x2, y2)}), kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddArrowLine(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2)
{
  return Finish(aOwner, Place(Make(aOwner, itArrowLine), {P(aOwner, x1, y1), P(aOwner, x2, y2)}), kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddPolyLine(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints)
{
  return UnitPoints(aOwner, itPolyLine, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddBezier(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints)
{
  return UnitPoints(aOwner, itBezier, aPoints, kColor | kWidth);
}

TKVNBaseItem* TKVNFactory::AddPolygon(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints)
{
  // Only the micrometre creator asks for three points.
  if (aPoints.size() % 2 != 0) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EvenNumber")));
  return PointArray(aOwner, itPolygon, aPoints, kColor | kBack | kWidth,
                    [&](TKVNBaseItem& item, std::int32_t i, std::size_t k) {
                      item.SetPointX(i, aPoints[k]);
                      item.SetPointY(i, aPoints[k + 1]);
                    });
}

TKVNBaseItem* TKVNFactory::AddArc(TKVNBaseLabel& aOwner, float cx, float cy, float Radio, float aStart, float aEnd)
{
  return AddBaseArc(aOwner, U(aOwner, cx), U(aOwner, cy), U(aOwner, Radio), aStart, aEnd);
}

TKVNBaseItem* TKVNFactory::AddArc(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3, float y3)
{
  return AddBaseArc(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2), U(aOwner, x3), U(aOwner, y3));
}

TKVNBaseItem* TKVNFactory::AddRectangle(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itRectangle, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddPackage(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itPackage, x1, y1, Width, Height, kColor | kWidth | kBack | kFontColor);
}

TKVNBaseItem* TKVNFactory::AddCircle(TKVNBaseLabel& aOwner, float x1, float y1, float Radio)
{
  return UnitRound(aOwner, itCircle, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddCircle2P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2)
{
  return AddBaseCircle2P(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2));
}

TKVNBaseItem* TKVNFactory::AddCircle3P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3,
                                       float y3)
{
  return AddBaseCircle3P(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2), U(aOwner, x3),
                         U(aOwner, y3));
}

TKVNBaseItem* TKVNFactory::AddLevel(TKVNBaseLabel& aOwner, float x1, float y1, float Radio)
{
  return UnitRound(aOwner, itLevel, x1, y1, Radio, Radio, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddEllipse(TKVNBaseLabel& aOwner, float x1, float y1, float RadioX, float RadioY)
{
  return UnitRound(aOwner, itEllipse, x1, y1, RadioX, RadioY, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddText(TKVNBaseLabel& aOwner, float x1, float y1)
{
  const TZORPto p = P(aOwner, x1, y1);
  return Finish(aOwner, Place(Make(aOwner, itText), {p, p}), kColor | kFont);
}

TKVNBaseItem* TKVNFactory::AddParagraph(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itPara, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNFactory::AddRichText(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itRichText, x1, y1, Width, Height, kColor | kWidth | kBack | kFont);
}

TKVNBaseItem* TKVNFactory::AddFlow(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height,
                                   TZORFlowType aType)
{
  const TZORPto a = P(aOwner, x1, y1);
  const TZORPto b = P(aOwner, x1 + Width, y1 + Height);
  return AddBaseFlow(aOwner, a.bX, a.bY, b.bX - a.bX, b.bY - a.bY, aType);
}

TKVNBaseItem* TKVNFactory::AddSector(TKVNBaseLabel& aOwner, float x1, float y1, float Radio, float aStart,
                                     float aSweep)
{
  return AddBaseSector(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, Radio), aStart, aSweep);
}

TKVNBaseItem* TKVNFactory::AddSector2P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float aStart,
                                       float aSweep)
{
  return AddBaseSector2P(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2), aStart, aSweep);
}

TKVNBaseItem* TKVNFactory::AddSector3P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float aStart, float aSweep)
{
  return AddBaseSector3P(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2), U(aOwner, x3),
                         U(aOwner, y3), aStart, aSweep);
}

TKVNBaseItem* TKVNFactory::AddBarcode(TKVNBaseLabel& aOwner, float x1, float y1, const QByteArray& aCode,
                                      TZORBarType aType)
{
  const TZORPto p = P(aOwner, x1, y1);
  TKVNBaseItem* item = AddBaseBarcode(aOwner, p.bX, p.bY, aCode, aType);
  const TKVNLayer* layer = aOwner.ActiveLayer();
  if (auto* barcode = dynamic_cast<TKVNBaseBarcode*>(item); barcode != nullptr && layer != nullptr) {
    barcode->SetFontName(layer->FontName());
    barcode->SetFontHeight(layer->FontHeight());
  }
  return item;
}

TKVNBaseItem* TKVNFactory::AddPDF417(TKVNBaseLabel& aOwner, float x1, float y1, const QByteArray& aCode)
{
  const TZORPto p = P(aOwner, x1, y1);
  return AddBasePDF417(aOwner, p.bX, p.bY, aCode);
}

TKVNBaseItem* TKVNFactory::AddDataMatrix(TKVNBaseLabel& aOwner, float x1, float y1, const QByteArray& aCode)
{
  const TZORPto p = P(aOwner, x1, y1);
  return AddBaseDataMatrix(aOwner, p.bX, p.bY, aCode);
}

TKVNBaseItem* TKVNFactory::AddQRCode(TKVNBaseLabel& aOwner, float x1, float y1, const QString& aCode)
{
  const TZORPto p = P(aOwner, x1, y1);
  return AddBaseQRCode(aOwner, p.bX, p.bY, aCode);
}

TKVNBaseItem* TKVNFactory::AddImage(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height,
                                    const QString& aFileName)
{
  const TZORPto a = P(aOwner, x1, y1);
  const TZORPto b = P(aOwner, x1 + Width, y1 + Height);
  return AddBaseImage(aOwner, a.bX, a.bY, b.bX - a.bX, b.bY - a.bY, aFileName);
}

TKVNBaseItem* TKVNFactory::AddDim(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float pX, float pY)
{
  return AddBaseDim(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2), U(aOwner, pX), U(aOwner, pY));
}

TKVNBaseItem* TKVNFactory::AddDimAngle(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float x4, float y4, float pX, float pY)
{
  return AddBaseDimAngle(aOwner, U(aOwner, x1), U(aOwner, y1), U(aOwner, x2), U(aOwner, y2), U(aOwner, x3),
                         U(aOwner, y3), U(aOwner, x4), U(aOwner, y4), U(aOwner, pX), U(aOwner, pY));
}

TKVNBaseItem* TKVNFactory::AddDimRadial(TKVNBaseLabel& aOwner, TZODimType aType, float aCenterX, float aCenterY,
                                        float aRadius, float aAngle)
{
  return AddBaseDimRadial(aOwner, aType, U(aOwner, aCenterX), U(aOwner, aCenterY), U(aOwner, aRadius), aAngle);
}

TKVNBaseItem* TKVNFactory::AddPolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                       std::int16_t Idx2, TZOLinkType aType, const std::vector<float>& aPoints)
{
  return PolyLink(aOwner, Id1, Id2, Idx1, Idx2, aType, aPoints,
                  [&](TKVNBaseLink& link, std::int32_t i, std::size_t k) {
                    link.SetLinkPoint(i, aPoints[k], aPoints[k + 1]);
                  });
}

TKVNBaseItem* TKVNFactory::AddLink(TKVNBaseLabel& aOwner, const QString& Id1, const QString& Id2, std::int16_t Idx1,
                                   std::int16_t Idx2, TZOLinkType aType)
{
  TKVNBaseItem* from = aOwner.SearchItem(Id1, false);
  TKVNBaseItem* to = aOwner.SearchItem(Id2, false);
  auto* fromLink = dynamic_cast<IZORLink*>(from);
  auto* toLink = dynamic_cast<IZORLink*>(to);
  if (fromLink == nullptr || toLink == nullptr || fromLink->InternalID() <= 0 || toLink->InternalID() <= 0)
    return nullptr;
  // A symbol's anchors are numbered from 51.
  const auto anchor = [](const TKVNBaseItem* aItem, std::int16_t aIdx) {
    return static_cast<std::int16_t>(aItem->ItemType() == itSymbol ? aIdx + 50 : aIdx);
  };
  return Link(aOwner, fromLink->InternalID(), toLink->InternalID(), anchor(from, Idx1), anchor(to, Idx2), aType);
}

TKVNBaseItem* TKVNFactory::AddTable(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itTable, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddPolyText(TKVNBaseLabel& aOwner, float x1, float y1)
{
  return Finish(aOwner, Place(Make(aOwner, itPolyText), {P(aOwner, x1, y1)}), kColor);
}

TKVNBaseItem* TKVNFactory::AddRank(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itRank, x1, y1, Width, Height, kColor | kWidth | kBack);
}

TKVNBaseItem* TKVNFactory::AddNutriScore(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height)
{
  return UnitBox(aOwner, itNutriScore, x1, y1, Width, Height, kColor | kWidth | kBack);
}

// ---------------------------------------------------------------- dimension construction

std::optional<TKVNDimConstruction> TKVNFactory::DimAngle(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                                         std::int64_t y2, std::int64_t x3, std::int64_t y3,
                                                         std::int64_t x4, std::int64_t y4, std::int64_t pX,
                                                         std::int64_t pY)
{
  std::int64_t ix = 0, iy = 0;
  if (!TDraw2D::IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, false, false, ix, iy)) return std::nullopt;
  const long double dx = static_cast<long double>(pX - ix), dy = static_cast<long double>(pY - iy);
  const double aP = TDraw2D::NormalizeAngle(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
  // Each line's direction that makes at most a right angle with I -> P.
  const auto side = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    double a = std::atan2(static_cast<double>(by - ay), static_cast<double>(bx - ax));
    if (dx * static_cast<long double>(bx - ax) + dy * static_cast<long double>(by - ay) < 0)
      a = TDraw2D::NormalizeAngle(a + std::numbers::pi);
    return a;
  };
  const double a1 = side(x1, y1, x2, y2);
  const double a2 = side(x3, y3, x4, y4);
  double d2 = a2 - a1;
  if (d2 < 0) d2 += 2 * std::numbers::pi;
  double dP = aP - a1;
  if (dP < 0) dP += 2 * std::numbers::pi;
  const double start = dP <= d2 ? a1 : a2;
  const double end = dP <= d2 ? a2 : a1;
  const double r = std::max(1.0L, std::sqrt(dx * dx + dy * dy));
  TKVNDimConstruction d;
  d.Type = TZODimType::dmtAngle;
  const std::int64_t xs[] = {x1, x2, x3, x4};
  const std::int64_t ys[] = {y1, y2, y3, y4};
  for (int k = 0; k < 4; ++k) {
    d.X[k] = xs[k];
    d.Y[k] = ys[k];
  }
  const double angles[] = {start, end, aP};
  for (int k = 0; k < 3; ++k) {
    d.X[4 + k] = ix + num::Round(r * std::cos(angles[k]));
    d.Y[4 + k] = iy + num::Round(r * std::sin(angles[k]));
  }
  d.X[7] = pX;
  d.Y[7] = pY;
  return d;
}

TKVNDimConstruction TKVNFactory::DimRadial(TZODimType aType, std::int64_t cx, std::int64_t cy, std::int64_t R,
                                           float aAngle, float aExtSize, std::int64_t aDrawScale)
{
  const double c = std::cos(static_cast<double>(aAngle)), s = std::sin(static_cast<double>(aAngle));
  const std::int64_t px = cx + num::Round(c * static_cast<double>(R));
  const std::int64_t py = cy + num::Round(s * static_cast<double>(R));
  // The shoulder runs to the left when the point lies left of the centre.
  const auto shoulder = [c](std::int64_t x, std::int64_t len) { return c < 0 ? x - len : x + len; };
  TKVNDimConstruction d;
  d.Type = aType;
  const auto set = [&d](std::initializer_list<std::pair<std::int64_t, std::int64_t>> aPoints) {
    int k = 0;
    for (const auto& [x, y] : aPoints) {
      d.X[k] = x;
      d.Y[k] = y;
      ++k;
    }
  };
  switch (aType) {
    case TZODimType::dmtRadial1: {
      const std::int64_t ex = shoulder(px, num::Round(static_cast<long double>(aExtSize) * 1000 * 2));
      set({{cx, cy}, {px, py}, {px, py}, {ex, py}, {cx, cy}, {px, py}, {px, py}, {ex, py}});
      break;
    }
    case TZODimType::dmtDiameter1: {
      const std::int64_t nx = cx - num::Round(static_cast<double>(R) * c);
      const std::int64_t ny = cy - num::Round(static_cast<double>(R) * s);
      const std::int64_t ex = shoulder(px, num::Round(static_cast<long double>(aExtSize) * 1000 * 2));
      set({{px, py}, {nx, ny}, {px, py}, {ex, py}, {px, py}, {nx, ny}, {nx, ny}, {ex, py}});
      break;
    }
    default: {  // dmtRadial2, dmtDiameter2
      const std::int64_t len = num::Round(static_cast<long double>(aExtSize) * aDrawScale);
      const std::int64_t qx = px + num::Round(c * static_cast<double>(len));
      const std::int64_t qy = py + num::Round(s * static_cast<double>(len));
      const std::int64_t ex = shoulder(qx, 2 * len);
      set({{cx, cy}, {px, py}, {qx, qy}, {ex, qy}, {cx, cy}, {px, py}, {px, py}, {ex, qy}});
      break;
    }
  }
  return d;
}
