// The title block of flowcharts and drawings and the construction points of
// dimension items.

#include "document/base_label.h"

#include "document/base_item.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/draw2d.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "items/geometry/dimension.h"
#include "items/geometry/rectangle.h"
#include "items/text/text.h"
#include "items/text/text_common.h"

#include <cmath>
#include <numbers>

// Defined with the dimension item (dimension.cpp).
bool DimLinesCrossing(const TKVNBaseItem& aDim, long double& aX, long double& aY);

namespace {

using enum TZOREditorMode;

// The layer of the title block: the first one that carries lopBox.
TKVNLayer* BoxLayer(const TKVNBaseLabel& aDoc)
{
  // Layers are numbered from 1, so the count itself is the last valid number.
  for (std::int32_t k = 1; k <= aDoc.LayersCount(); ++k) {
    TKVNLayer* layer = aDoc.GetLayer(k);
    if (layer != nullptr && layer->Options().Contains(TZOLayerOp::lopBox)) return layer;
  }
  return nullptr;
}

// Multiplies before converting to an integer, so a fractional size keeps its fraction until it is
// scaled: 2.5 at scale 10 gives 25.
std::int64_t Scaled(long double aValue, std::int64_t aScale) { return num::ToInt64(aValue * aScale); }

}  // namespace

// Works in two ways: a reset deletes what lies on the box layer and draws the block anew, while a
// plain call only rewrites the scale, title and author texts found by their IDs. In the other
// editor modes it does nothing.
void TKVNBaseLabel::FillBoxLayer(bool aReset)
{
  if (fEditorMode != emFlowChart && fEditorMode != emDrawing) return;
  // The selection is dropped first because the rebuild may delete items that are in it.
  ClearSelection(false);
  TKVNLayer* box = BoxLayer(*this);
  if (box == nullptr) {
    box = AddLayer();
    box->SetName(TKVNMsg::GetInfoValue(QStringLiteral("BoxLayer")));
    box->SetColor(0xFF000000);
    box->SetBackColor(0xFFFFFFFF);
    TZOLayerOpts options = box->Options();
    options.Exclude(TZOLayerOp::lopSelectable);
    // BoxLayer finds the layer by this option on the next call; without it each call would add
    // another layer.
    options.Include(TZOLayerOp::lopBox);
    box->SetOptions(options);
    // A new layer holds no texts to refresh, so the block has to be drawn whatever the caller
    // asked for.
    aReset = true;
  }
  const std::int64_t s = fMeasure->DrawScale();
  const std::int64_t W = fMeasure->GetSize(TZORMeasureType::mtLabelWidth, true);
  const std::int64_t H = fMeasure->GetSize(TZORMeasureType::mtLabelHeight, true);
  // Lengths of the block are given at scale 1 and multiplied here, so that the block grows with
  // the drawing: at 1:2, sc(10000) is 20000.
  const auto sc = [s](std::int64_t v) { return Scaled(v, s); };
  const QString scaleText = QStringLiteral("1:") + QString::number(s);
  TKVNUpdateScope batch(*this);
  if (aReset) {
    // Through DeleteItem, so that the history never replays a command on an
    // item that is gone.
    for (std::int32_t k = ItemsCount(); k >= 1; --k) {
      TKVNBaseItem* item = GetItem(k);
      // The loop runs from the last number down, so a deletion does not shift the items still to
      // be visited. Only items on the box layer go.
      if (item != nullptr && item->Layer() == box) DeleteItem(item, true);
    }
    // The layer set here is what a later reset deletes by, and the ID is what a later refresh
    // finds the texts by. A null item passes through for the callers to test.
    const auto place = [&](TKVNBaseItem* aItem, const char* aID) {
      if (aItem == nullptr) return aItem;
      aItem->SetLayer(box);
      aItem->SetColor(0xFF000000);
      aItem->SetID(QString::fromLatin1(aID));
      return aItem;
    };
    const auto line = [&](const char* aID, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
      if (TKVNBaseItem* item = place(AddBaseLine(x1, y1, x2, y2), aID)) item->SetPenWidth(0.5f);
    };
    const auto frame = [&](const char* aID, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
      TKVNBaseItem* item = place(AddBaseRectangle(x, y, w, h), aID);
      if (item == nullptr) return;
      item->SetPenWidth(1.0f);
      if (auto* rect = dynamic_cast<TKVNBaseRectangle*>(item)) {
        rect->SetBaseRadio(0);
        rect->SetFilled(false);
      }
    };
    const auto text = [&](const char* aID, std::int64_t x, std::int64_t y, const QString& aText, bool aBold,
                          float aHeight) {
      TKVNBaseItem* item = place(AddBaseText(x, y), aID);
      auto* t = dynamic_cast<TKVNBaseText*>(item);
      if (t == nullptr) return;
      t->SetFontName(QStringLiteral("Verdana"));
      t->SetHorzAlign(TZORHorzAlign::haCenter);
      t->SetVertAlign(TZORVertAlign::vaCenter);
      t->SetText(aText);
      if (aBold) t->SetBold(true);
      t->SetFontHeight(aHeight);
    };
    // Separates the title row from the rest of the block. The block is placed from the right and
    // bottom edges, spanning W - 90000 to W - 10000 and H - 50000 to H - 10000 at scale 1.
    line("bxIDLine1", W - sc(90000), H - sc(40000), W - sc(10000), H - sc(40000));
    if (fEditorMode == emDrawing) line("bxIDLine2", W - sc(40000), H - sc(40000), W - sc(40000), H - sc(10000));
    line("bxIDLine3", W - sc(90000), H - sc(30000), W - sc(40000), H - sc(30000));
    frame("bxIDFrame", W - sc(90000), H - sc(50000), sc(80000), sc(40000));
    // The width is reduced by twice the offset, which leaves the same margin of 10000 on both
    // sides; the height works likewise.
    frame("bxIDPageFrame", sc(10000), sc(10000), W - sc(20000), H - sc(20000));
    // Texts are centred on their point, so each gets the middle of its cell: the scale cell runs
    // from W - 40000 to W - 10000, which gives W - 25000.
    if (fEditorMode == emDrawing) text("bxIDScale", W - sc(25000), H - sc(25000), scaleText, true, 8);
    text("bxIDTitle", W - sc(50000), H - sc(45000), fMeasure->Title(), false, 5);
    text("bxIDAuthor", W - sc(65000), H - sc(35000), fMeasure->Author(), false, 4);
  } else {
    // Goes through the items of all layers and changes only the wording, so position, font and
    // colour stay as they are.
    for (std::int32_t k = ItemsCount(); k >= 1; --k) {
      auto* t = dynamic_cast<TKVNBaseText*>(GetItem(k));
      if (t == nullptr) continue;
      const QString& id = t->ID();
      if (id.compare(QStringLiteral("bxIDScale"), Qt::CaseInsensitive) == 0)
        t->SetText(scaleText);
      else if (id.compare(QStringLiteral("bxIDTitle"), Qt::CaseInsensitive) == 0)
        t->SetText(fMeasure->Title());
      else if (id.compare(QStringLiteral("bxIDAuthor"), Qt::CaseInsensitive) == 0)
        t->SetText(fMeasure->Author());
    }
  }
}

namespace {

// The linear construction points from a style: the dimension line offset by
// the break, the extension lines' ends by the extension size, their starts by
// the size less the gap.
void LinearPoints(const TKVNDimStyle* aStyle, std::int64_t aScale, std::int64_t x1, std::int64_t y1,
                  std::int64_t x2, std::int64_t y2, std::int64_t px, std::int64_t py, TZORPto& P3, TZORPto& P4,
                  TZORPto& P5, TZORPto& P6, TZORPto& P7, TZORPto& P8)
{
  // Without a style the three distances are zero.
  const std::int64_t brk = aStyle != nullptr ? Scaled(aStyle->BaseDimBreak(), aScale) : 0;
  const std::int64_t ext = aStyle != nullptr ? Scaled(aStyle->BaseExtSize(), aScale) : 0;
  const std::int64_t gap = aStyle != nullptr ? Scaled(aStyle->BaseExtGap(), aScale) : 0;
  // With no break the dimension line runs through the measured points themselves.
  if (brk != 0)
    TDraw2D::DrawParalLine(x1, y1, x2, y2, px, py, brk, P3.bX, P3.bY, P4.bX, P4.bY);
  else {
    P3 = {x1, y1};
    P4 = {x2, y2};
  }
  TDraw2D::DrawParalLine(x1, y1, x2, y2, px, py, ext, P7.bX, P7.bY, P8.bX, P8.bY);
  // With a size of 10 and a gap of 2 the starts lie at offset 8 and the ends at 10.
  if (gap != 0)
    TDraw2D::DrawParalLine(x1, y1, x2, y2, px, py, ext - gap, P5.bX, P5.bY, P6.bX, P6.bY);
  else {
    P5 = P7;
    P6 = P8;
  }
}

}  // namespace

// Computes the points for a dimension that need not exist yet: it takes the active style and
// changes no item, whereas AsignDimPosition uses the dimension's own style and writes the result
// into it.
void TKVNBaseLabel::CalcDimPoints(std::int64_t aX1, std::int64_t aY1, std::int64_t aX2, std::int64_t aY2,
                                  std::int64_t aPX, std::int64_t aPY, TZODimType& aDimType, std::int64_t& aX3,
                                  std::int64_t& aY3, std::int64_t& aX4, std::int64_t& aY4, std::int64_t& aX5,
                                  std::int64_t& aY5, std::int64_t& aX6, std::int64_t& aY6, std::int64_t& aX7,
                                  std::int64_t& aY7, std::int64_t& aX8, std::int64_t& aY8) const
{
  // Equal X is tested first, so two coinciding points count as vertical.
  aDimType = aX1 == aX2 ? TZODimType::dmtVert : aY1 == aY2 ? TZODimType::dmtHorz : TZODimType::dmtAligned;
  TZORPto p3, p4, p5, p6, p7, p8;
  LinearPoints(ActiveDimStyle(), fMeasure->DrawScale(), aX1, aY1, aX2, aY2, aPX, aPY, p3, p4, p5, p6, p7, p8);
  aX3 = p3.bX, aY3 = p3.bY, aX4 = p4.bX, aY4 = p4.bY, aX5 = p5.bX, aY5 = p5.bY;
  aX6 = p6.bX, aY6 = p6.bY, aX7 = p7.bX, aY7 = p7.bY, aX8 = p8.bX, aY8 = p8.bY;
}

// Copies the eight points, recomputes those that depend on the dimension type and writes 3 to 8
// back. Points 1 and 2 are only read.
void TKVNBaseLabel::AsignDimPosition(TKVNBaseItem& aDim, bool) const
{
  auto* dim = dynamic_cast<TKVNBaseDim*>(&aDim);
  if (dim == nullptr || dim->NumPoints() < 8) return;
  const TKVNDimStyle* style = dim->Style();
  const std::int64_t s = fMeasure->DrawScale();
  // Indexed from 1 like GetPoint; slot 0 stays unused.
  TZORPto P[11];
  for (std::int32_t k = 1; k <= 8; ++k) P[k] = dim->GetPoint(k);
  constexpr double kTwoPi = 2 * std::numbers::pi;
  switch (dim->DimType()) {
    case TZODimType::dmtRadial1:
    case TZODimType::dmtDiameter1:
      P[3] = P[5] = P[7] = P[1];
      P[4] = P[6] = P[8] = P[2];
      break;
    case TZODimType::dmtRadial2:
    case TZODimType::dmtDiameter2: {
      // The leader and its landing are both in base units of the drawing:
      // the extension size on paper times the drawing scale.
      const std::int64_t e = style != nullptr ? Scaled(style->BaseExtSize(), s) : 0;
      const double theta = std::atan2(static_cast<double>(P[2].bY - P[1].bY), static_cast<double>(P[2].bX - P[1].bX));
      // The landing turns left only when the leader points left; a vertical leader gets its
      // landing on the right.
      const std::int64_t dir = std::cos(theta) < 0 ? -1 : 1;
      P[3] = {P[2].bX + num::Round(e * std::cos(theta)), P[2].bY + num::Round(e * std::sin(theta))};
      // The landing is horizontal and twice as long as the leader. With points (0,0) and (100,0)
      // and e = 30, point 3 is (130,0) and point 4 is (190,0).
      P[4] = {P[3].bX + dir * 2 * e, P[3].bY};
      P[5] = P[7] = P[3];
      P[6] = P[8] = P[4];
      break;
    }
    case TZODimType::dmtAngle: {
      // The crossing unrounded, also where the lines share an end point.
      long double cx = 0, cy = 0;
      // Without a crossing there is no centre for the arc, and the dimension keeps its points.
      if (!DimLinesCrossing(*dim, cx, cy)) return;
      // The sign tells whether point 8 lies ahead of the crossing or behind it, along the
      // direction from A to B.
      const auto dot = [&](const TZORPto& A, const TZORPto& B) {
        return static_cast<long double>(B.bX - A.bX) * (P[8].bX - cx) +
               static_cast<long double>(B.bY - A.bY) * (P[8].bY - cy);
      };
      const auto dirOf = [&](const TZORPto& A, const TZORPto& B) {
        double a = std::atan2(static_cast<double>(B.bY - A.bY), static_cast<double>(B.bX - A.bX));
        // Each line offers two opposite rays from the crossing; the half turn picks the one on the
        // side of point 8. For a line along +X and point 8 to the left of the crossing, 0 becomes
        // pi.
        if (dot(A, B) < 0) a += std::numbers::pi;
        return TDraw2D::NormalizeAngle(a);
      };
      const auto positive = [&](double a) { return a < 0 ? a + kTwoPi : a; };
      const double phi =
          TDraw2D::NormalizeAngle(std::atan2(static_cast<double>(P[8].bY - cy), static_cast<double>(P[8].bX - cx)));
      const double alpha = dirOf(P[1], P[2]);
      const double beta = dirOf(P[3], P[4]);
      double start = alpha, end = beta;
      // Orders the rays so that the sweep of growing angle from start to end contains phi. With
      // alpha 90, beta 0 and phi 45 degrees the differences are 315 and 270, so they are swapped
      // and the arc runs from 0 to 90.
      if (positive(phi - alpha) > positive(beta - alpha)) std::swap(start, end);
      long double R = std::hypot(static_cast<long double>(P[8].bX - cx), static_cast<long double>(P[8].bY - cy));
      // Keeps the arc from collapsing into the crossing when point 8 lies on it.
      if (R < 1) R = 1;
      const auto at = [&](double a) { return TZORPto{num::Round(cx + R * std::cos(a)), num::Round(cy + R * std::sin(a))}; };
      P[5] = at(start);
      P[6] = at(end);
      P[7] = at(phi);
      break;
    }
    default:
      // Point 8 is both the side to draw on and an output. The side goes in by value, so it still
      // holds for the gap line after point 8 has been overwritten.
      LinearPoints(style, s, P[1].bX, P[1].bY, P[2].bX, P[2].bY, P[8].bX, P[8].bY, P[3], P[4], P[5], P[6], P[7],
                   P[8]);
      break;
  }
  for (std::int32_t k = 3; k <= 8; ++k) dim->SetBase(k, P[k].bX, P[k].bY);
}

void TKVNBaseLabel::CalcDimValues()
{
  for (std::int32_t k = 1; k <= ItemsCount(); ++k) {
    auto* dim = dynamic_cast<TKVNBaseDim*>(GetItem(k));
    if (dim != nullptr && dim->Style() != nullptr && dim->Style()->Changed()) dim->Recalc(0);
  }
  // Comes after the loop because several dimensions may share a style, and each must still see it
  // as changed.
  ResetDimStyles();
}

// On failure the four coordinates are left as the caller passed them; for a null item the index is
// -1.
bool TKVNBaseLabel::GetItemLineSegmentIndex(const TKVNBaseItem* aItem, std::int64_t aPickX, std::int64_t aPickY,
                                            std::int32_t& aIndex, std::int64_t& aX1, std::int64_t& aY1,
                                            std::int64_t& aX2, std::int64_t& aY2) const
{
  aIndex = -1;
  if (aItem == nullptr) return false;
  TZORPto A, B;
  if (!aItem->NearestSegment(aPickX, aPickY, aIndex, A, B)) return false;
  aX1 = A.bX, aY1 = A.bY, aX2 = B.bX, aY2 = B.bY;
  return true;
}

bool TKVNBaseLabel::GetItemLineSegment(const TKVNBaseItem* aItem, std::int64_t aPickX, std::int64_t aPickY,
                                       std::int64_t& aX1, std::int64_t& aY1, std::int64_t& aX2,
                                       std::int64_t& aY2) const
{
  std::int32_t index = -1;
  return GetItemLineSegmentIndex(aItem, aPickX, aPickY, index, aX1, aY1, aX2, aY2);
}

float TKVNBaseLabel::GetRefX(const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz,
                             TZORVertAlign aVert) const
{
  return textitem::RefX(*this, aRect, aAngle, aHorz, aVert);
}

float TKVNBaseLabel::GetRefY(const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz,
                             TZORVertAlign aVert) const
{
  return textitem::RefY(*this, aRect, aAngle, aHorz, aVert);
}
