// The grips of the selection: where the design surface draws a handle on a
// selected item, what dragging it does and which point it moves. One item
// alone gets the grips that edit it; each item of a larger selection gets
// fixed grips that only show where it is (a text, code or poly-text keeps its
// alignment anchor). All positions are in the document unit.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/grip_sources.h"
#include "foundation/interfaces.h"
#include "items/geometry/base_link.h"

using enum TZORItemType;
using enum TZORSelType;

namespace {

// Appends grips to the array. X2 and Y2 mean something only for rectangle
// grips; every other grip carries those of the last rectangle grip written
// (zero before the first), as one record reused for all of them would.
class TGripWriter {
public:
  TGripWriter(const TKVNBaseLabel& aDoc, std::vector<TZOSelectionValue>& aOut) : fDoc(aDoc), fOut(aOut) {}

  void Add(TKVNBaseItem& aItem, float aX, float aY, TZORSelType aType, std::int16_t aPos)
  {
    fLast.X1 = aX;
    fLast.Y1 = aY;
    fLast.SelType = aType;
    fLast.Item = &aItem;
    fLast.Pos = aPos;
    fOut.push_back(fLast);
  }
  // Point aIndex of the item.
  void AddPoint(TKVNBaseItem& aItem, std::int32_t aIndex, TZORSelType aType, std::int16_t aPos)
  {
    Add(aItem, aItem.GetPointX(aIndex), aItem.GetPointY(aIndex), aType, aPos);
  }
  // A base-unit position.
  void AddBase(TKVNBaseItem& aItem, std::int64_t aX, std::int64_t aY, TZORSelType aType, std::int16_t aPos)
  {
    Add(aItem, Val(aX), Val(aY), aType, aPos);
  }
  // A rectangle grip from its base-unit corners.
  void AddRect(TKVNBaseItem& aItem, const TZORRect& aRect, TZORSelType aType)
  {
    SetCorner(aRect);
    AddBase(aItem, aRect.Left, aRect.Top, aType, 1);
  }
  // The segment from point 1 to point 2 of a reference item of the modify tools.
  void AddRefLine(TKVNBaseItem& aItem)
  {
    fLast.X2 = aItem.GetPointX(2);
    fLast.Y2 = aItem.GetPointY(2);
    AddPoint(aItem, 1, stRefLine, 1);
  }
  // The display-width handle: the centre of its box and the box's
  // bottom-right corner.
  void AddHandle(TKVNBaseItem& aItem, const TZORRect& aBox)
  {
    SetCorner(aBox);
    AddBase(aItem, (aBox.Left + aBox.Right) / 2, (aBox.Top + aBox.Bottom) / 2, stDispWidth, 1);
  }

private:
  float Val(std::int64_t aBase) const { return fDoc.GetVal(aBase, false); }
  void SetCorner(const TZORRect& aRect)
  {
    fLast.X2 = Val(aRect.Right);
    fLast.Y2 = Val(aRect.Bottom);
  }

  const TKVNBaseLabel& fDoc;
  std::vector<TZOSelectionValue>& fOut;
  TZOSelectionValue fLast;
};

// The reference point of texts and poly-texts that align, else the top-left
// corner of the bounds.
void AddAnchor(TGripWriter& g, TKVNBaseItem& aItem)
{
  if (dynamic_cast<IZORAlign*>(&aItem) != nullptr)
    g.Add(aItem, aItem.GetPosX(), aItem.GetPosY(), stAlign, 1);
  else
    g.AddBase(aItem, aItem.BoundsRect().Left, aItem.BoundsRect().Top, stAlign, 1);
}

void TextGrips(TGripWriter& g, TKVNBaseItem& aItem, bool aSingle, bool aIsData, bool aShowHandle)
{
  auto* text = dynamic_cast<IZORTextGrips*>(&aItem);
  const TZORRect bounds = aIsData && text != nullptr ? text->GetDisplayBoundsRect() : aItem.BoundsRect();
  g.AddRect(aItem, bounds, aSingle ? stRect : stFixedPoint);
  AddAnchor(g, aItem);
  if (aIsData && aShowHandle && text != nullptr) g.AddHandle(aItem, text->GetDispWidthHandleRect());
}

void LinkGrips(TGripWriter& g, TKVNBaseItem& aItem, bool aSingle)
{
  const auto* link = dynamic_cast<const TKVNBaseLink*>(&aItem);
  if (link == nullptr) return;
  const auto add = [&](std::int32_t k, TZORSelType aType) {
    const TZORPto p = link->GetLinkPoint(k);
    g.AddBase(aItem, p.bX, p.bY, aType, static_cast<std::int16_t>(k));
  };
  switch (link->LinkType()) {
    case TZOLinkType::ltArc: add(1, aSingle ? stArcLink : stFixedPoint); return;
    case TZOLinkType::ltPolyline:
      for (std::int32_t k = 1; k <= link->NumLinkPoints(); ++k) add(k, aSingle ? stPolyPoint : stFixedPoint);
      return;
    default: return;
  }
}

void ArcGrips(TGripWriter& g, TKVNBaseItem& aItem, bool aSingle)
{
  const auto* arc = dynamic_cast<const IZORArcGrips*>(&aItem);
  if (arc == nullptr) return;
  const auto add = [&](std::int32_t k, TZORSelType aType, std::int16_t aPos) {
    const TZORPto p = arc->GetPto(k);
    g.AddBase(aItem, p.bX, p.bY, aType, aPos);
  };
  if (!aSingle) {
    add(2, stFixedPoint, 1);
    return;
  }
  for (std::int16_t k = 1; k <= 3; ++k) add(k, stArc, k);
}

// Rectangle, paragraph, image, flowchart shape, table, rank, Nutri-Score,
// packaging die and rich text.
void BoxGrips(TGripWriter& g, TKVNBaseItem& aItem, bool aSingle)
{
  const float x1 = aItem.GetPointX(1);
  const float y1 = aItem.GetPointY(1);
  const float x2 = aItem.GetPointX(2);
  const float y2 = aItem.GetPointY(2);
  if (!aSingle) {
    g.Add(aItem, x1, y1, stFixedRect, 1);
    g.Add(aItem, x1, y2, stFixedRect, 1);
    g.Add(aItem, x2, y1, stFixedRect, 1);
    g.Add(aItem, x2, y2, stFixedRect, 1);
    return;
  }
  const float mx = x1 + (x2 - x1) / 2;
  const float my = y1 + (y2 - y1) / 2;
  g.Add(aItem, x1, y1, stSizeRectNW, 1);
  g.Add(aItem, mx, y1, stSizeRectN, 1);
  g.Add(aItem, x2, y1, stSizeRectNE, 1);
  g.Add(aItem, x1, my, stSizeRectW, 1);
  g.Add(aItem, x2, my, stSizeRectE, 1);
  g.Add(aItem, x1, y2, stSizeRectSW, 1);
  g.Add(aItem, mx, y2, stSizeRectS, 1);
  g.Add(aItem, x2, y2, stSizeRectSE, 1);
  g.AddRect(aItem, aItem.BoundsRect(), stRect);
}

// Circle, level gauge and sector; the ellipse has a grip per radius.
void RoundGrips(TGripWriter& g, TKVNBaseItem& aItem, bool aSingle, bool aEllipse)
{
  const float x1 = aItem.GetPointX(1);
  const float y1 = aItem.GetPointY(1);
  const float x2 = aItem.GetPointX(2);
  const float mx = x1 + (x2 - x1) / 2;
  const float my = y1 + (aItem.GetPointY(2) - y1) / 2;
  if (!aSingle) {
    g.Add(aItem, mx, my, stFixedPoint, 1);
    return;
  }
  g.Add(aItem, mx, my, aEllipse ? stCenter : stCenterCircle, 1);
  g.Add(aItem, x2, my, aEllipse ? stRadioX : stRadio, 2);
  if (aEllipse) g.Add(aItem, mx, y1, stRadioY, 2);
}

void ItemGrips(TGripWriter& g, TKVNBaseItem& aItem, bool aSingle, bool aIsData, bool aShowHandle)
{
  const TZORSelType fixed = stFixedPoint;
  switch (aItem.ItemType()) {
    case itPoint:
    case itSymbol: g.Add(aItem, aItem.GetPosX(), aItem.GetPosY(), aSingle ? stPoint : fixed, 1); return;
    case itLine:
    case itArrowLine:
      g.AddPoint(aItem, 1, aSingle ? stSizePoint : fixed, 1);
      g.AddPoint(aItem, 2, aSingle ? stSizePoint : fixed, 2);
      return;
    case itDim:
      g.AddPoint(aItem, 5, aSingle ? stSizePoint : fixed, 1);
      g.AddPoint(aItem, 6, aSingle ? stSizePoint : fixed, 2);
      return;
    case itPolyLine:
    case itPolygon:
      for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k)
        g.AddPoint(aItem, k, aSingle ? stPolyPoint : fixed, static_cast<std::int16_t>(k));
      return;
    case itBezier:
      // Anchors at 1, 4, 7 ...; the two points between are control points.
      for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k) {
        const TZORSelType t = !aSingle ? fixed : ((k - 1) % 3 == 0 ? stBezier : stBezierCtrl);
        g.AddPoint(aItem, k, t, static_cast<std::int16_t>(k));
      }
      return;
    case itArc: ArcGrips(g, aItem, aSingle); return;
    case itCircle:
    case itLevel:
    case itSector: RoundGrips(g, aItem, aSingle, false); return;
    case itEllipse: RoundGrips(g, aItem, aSingle, true); return;
    case itText: TextGrips(g, aItem, aSingle, aIsData, aShowHandle); return;
    case itBarcode:
    case itPDF417:
    case itDataMatrix:
    case itQRCode:
      g.AddRect(aItem, aItem.BoundsRect(), aSingle ? stRect : fixed);
      g.Add(aItem, aItem.GetPosX(), aItem.GetPosY(), stAlign, 1);
      return;
    case itPolyText:
      g.AddRect(aItem, aItem.BoundsRect(), aSingle ? stRect : fixed);
      AddAnchor(g, aItem);
      return;
    case itLink: LinkGrips(g, aItem, aSingle); return;
    case itRectangle:
    case itPara:
    case itImage:
    case itFlow:
    case itTable:
    case itRank:
    case itNutriScore:
    case itPackage:
    case itRichText: BoxGrips(g, aItem, aSingle); return;
    default: return;  // undefined kinds have no grips
  }
}

}  // namespace

void TKVNBaseLabel::FillSelPoints()
{
  fSelPoint.clear();
  TGripWriter grips(*this, fSelPoint);
  const bool single = fSelection.size() == 1;
  for (TKVNBaseItem* item : fSelection) ItemGrips(grips, *item, single, item->aIsData, fShowDispWidthHandle);
}

void TKVNBaseLabel::FillRefSelPoints()
{
  fSelPoint.clear();
  TGripWriter grips(*this, fSelPoint);
  const bool single = fSelection.size() == 1;
  for (TKVNBaseItem* item : fSelection) {
    TKVNBaseItem& i = *item;
    switch (i.ItemType()) {
      case itLine:
      case itArrowLine:
      case itDim: grips.AddRefLine(i); break;
      case itPolyLine:
      case itPolygon:
        for (std::int32_t k = 1; k <= i.NumPoints(); ++k)
          grips.AddPoint(i, k, single ? stSizePoint : stFixedPoint, static_cast<std::int16_t>(k));
        break;
      case itRectangle:
      case itPara:
      case itImage:
      case itFlow:
      case itTable:
      case itPackage:
      case itRichText: {
        const float x1 = i.GetPointX(1), y1 = i.GetPointY(1), x2 = i.GetPointX(2), y2 = i.GetPointY(2);
        if (!single) {
          for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x1, y2}, std::pair{x2, y1}, std::pair{x2, y2}})
            grips.Add(i, x, y, stFixedRect, 1);
          break;
        }
        const float mx = x1 + (x2 - x1) / 2, my = y1 + (y2 - y1) / 2;
        grips.Add(i, x1, y1, stSizeRectNW, 1);
        grips.Add(i, mx, y1, stSizeRectN, 1);
        grips.Add(i, x2, y1, stSizeRectNE, 1);
        grips.Add(i, x1, my, stSizeRectW, 1);
        grips.Add(i, x2, my, stSizeRectE, 1);
        grips.Add(i, x1, y2, stSizeRectSW, 1);
        grips.Add(i, mx, y2, stSizeRectS, 1);
        grips.Add(i, x2, y2, stSizeRectSE, 1);
        break;
      }
      case itCircle:
      case itSector:
      case itEllipse: {
        const float x1 = i.GetPointX(1), y1 = i.GetPointY(1), x2 = i.GetPointX(2);
        const float mx = x1 + (x2 - x1) / 2, my = y1 + (i.GetPointY(2) - y1) / 2;
        if (!single) {
          grips.Add(i, mx, my, stFixedPoint, 1);
          break;
        }
        grips.Add(i, mx, my, stCenter, 1);
        if (i.ItemType() != itEllipse) {
          grips.Add(i, x2, my, stRadio, 2);
          break;
        }
        grips.Add(i, x2, my, stRadioX, 2);
        grips.Add(i, mx, y1, stRadioY, 2);
        break;
      }
      case itLink:
        if (const auto* link = dynamic_cast<const TKVNBaseLink*>(&i);
            link != nullptr && link->LinkType() == TZOLinkType::ltArc && i.NumPoints() >= 1)
          grips.AddPoint(i, 1, single ? stArcLink : stFixedPoint, 1);
        break;
      default: break;
    }
  }
}
