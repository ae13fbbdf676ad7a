// The grips of the selection: where the design surface draws a handle on a
// selected item, what dragging it does and which point it moves. One item
// alone gets the grips that edit it; each item of a larger selection gets
// fixed grips that only show where it is (a text, code or poly-text keeps its
// alignment anchor). Each kind writes its own grips (AddGrips, AddRefGrips);
// the shapes several kinds share are written here. All positions are in the
// document unit.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/grip_writer.h"
#include "foundation/interfaces.h"

using enum TZORSelType;

void TKVNGripWriter::Add(TKVNBaseItem& aItem, float aX, float aY, TZORSelType aType, std::int16_t aPos)
{
  fLast.X1 = aX;
  fLast.Y1 = aY;
  fLast.SelType = aType;
  fLast.Item = &aItem;
  fLast.Pos = aPos;
  fOut.push_back(fLast);
}

void TKVNGripWriter::AddPoint(TKVNBaseItem& aItem, std::int32_t aIndex, TZORSelType aType, std::int16_t aPos)
{
  Add(aItem, aItem.GetPointX(aIndex), aItem.GetPointY(aIndex), aType, aPos);
}

void TKVNGripWriter::AddBase(TKVNBaseItem& aItem, std::int64_t aX, std::int64_t aY, TZORSelType aType,
                             std::int16_t aPos)
{
  Add(aItem, Val(aX), Val(aY), aType, aPos);
}

void TKVNGripWriter::AddRect(TKVNBaseItem& aItem, const TZORRect& aRect, TZORSelType aType)
{
  SetCorner(aRect);
  AddBase(aItem, aRect.Left, aRect.Top, aType, 1);
}

void TKVNGripWriter::AddRefLine(TKVNBaseItem& aItem)
{
  fLast.X2 = aItem.GetPointX(2);
  fLast.Y2 = aItem.GetPointY(2);
  AddPoint(aItem, 1, stRefLine, 1);
}

void TKVNGripWriter::AddHandle(TKVNBaseItem& aItem, const TZORRect& aBox)
{
  SetCorner(aBox);
  AddBase(aItem, (aBox.Left + aBox.Right) / 2, (aBox.Top + aBox.Bottom) / 2, stDispWidth, 1);
}

void TKVNGripWriter::AddPos(TKVNBaseItem& aItem, TZORSelType aType)
{
  Add(aItem, aItem.GetPosX(), aItem.GetPosY(), aType, 1);
}

void TKVNGripWriter::AddAnchor(TKVNBaseItem& aItem)
{
  if (dynamic_cast<IZORAlign*>(&aItem) != nullptr)
    AddPos(aItem, stAlign);
  else
    AddBase(aItem, aItem.BoundsRect().Left, aItem.BoundsRect().Top, stAlign, 1);
}

void TKVNGripWriter::AddEachPoint(TKVNBaseItem& aItem, TZORSelType aType)
{
  for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k) AddPoint(aItem, k, aType, static_cast<std::int16_t>(k));
}

void TKVNGripWriter::AddBox(TKVNBaseItem& aItem, bool aSingle, bool aWithRect)
{
  const float x1 = aItem.GetPointX(1);
  const float y1 = aItem.GetPointY(1);
  const float x2 = aItem.GetPointX(2);
  const float y2 = aItem.GetPointY(2);
  if (!aSingle) {
    Add(aItem, x1, y1, stFixedRect, 1);
    Add(aItem, x1, y2, stFixedRect, 1);
    Add(aItem, x2, y1, stFixedRect, 1);
    Add(aItem, x2, y2, stFixedRect, 1);
    return;
  }
  const float mx = x1 + (x2 - x1) / 2;
  const float my = y1 + (y2 - y1) / 2;
  Add(aItem, x1, y1, stSizeRectNW, 1);
  Add(aItem, mx, y1, stSizeRectN, 1);
  Add(aItem, x2, y1, stSizeRectNE, 1);
  Add(aItem, x1, my, stSizeRectW, 1);
  Add(aItem, x2, my, stSizeRectE, 1);
  Add(aItem, x1, y2, stSizeRectSW, 1);
  Add(aItem, mx, y2, stSizeRectS, 1);
  Add(aItem, x2, y2, stSizeRectSE, 1);
  if (aWithRect) AddRect(aItem, aItem.BoundsRect(), stRect);
}

void TKVNGripWriter::AddRound(TKVNBaseItem& aItem, bool aSingle, TZORSelType aCentre, bool aEllipse)
{
  const float x1 = aItem.GetPointX(1);
  const float y1 = aItem.GetPointY(1);
  const float x2 = aItem.GetPointX(2);
  const float mx = x1 + (x2 - x1) / 2;
  const float my = y1 + (aItem.GetPointY(2) - y1) / 2;
  if (!aSingle) {
    Add(aItem, mx, my, stFixedPoint, 1);
    return;
  }
  Add(aItem, mx, my, aCentre, 1);
  Add(aItem, x2, my, aEllipse ? stRadioX : stRadio, 2);
  if (aEllipse) Add(aItem, mx, y1, stRadioY, 2);
}

float TKVNGripWriter::Val(std::int64_t aBase) const { return fDoc.GetVal(aBase, false); }

void TKVNGripWriter::SetCorner(const TZORRect& aRect)
{
  fLast.X2 = Val(aRect.Right);
  fLast.Y2 = Val(aRect.Bottom);
}

void TKVNBaseLabel::FillSelPoints()
{
  if (fGripsHeld > 0) {
    fGripsHeldOwed = true;
    return;
  }
  fSelPoint.clear();
  TKVNGripWriter grips(*this, fSelPoint);
  const bool single = fSelection.size() == 1;
  for (TKVNBaseItem* item : fSelection) item->AddGrips(grips, single, item->aIsData, fShowDispWidthHandle);
}

void TKVNBaseLabel::FillRefSelPoints()
{
  fSelPoint.clear();
  TKVNGripWriter grips(*this, fSelPoint);
  const bool single = fSelection.size() == 1;
  for (TKVNBaseItem* item : fSelection) item->AddRefGrips(grips, single);
}
