// The inner canvas's painting: label, grid, reference lines and items in the
// zoomed label transform, then in canvas pixels the rich-text toolbar,
// rulers, align lines, grips, typed-input box, rubber band and snap marker.

#include "editor/back_editor.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/layer.h"
#include "document/measure.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "foundation/units.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/picture_cache.h"
#include "render/render_frame.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// fromRgba reads the value as 0xAARRGGBB and keeps its alpha byte, which a QColor constructed
// straight from a QRgb would drop. Translucent editor colours depend on this.
QColor C(TAlphaColor a) { return QColor::fromRgba(a); }

// Width 0 and the cosmetic flag keep the line one device pixel wide under any transform. DrawGrid
// draws inside the zoomed label transform, where an ordinary pen of width 1 would grow and shrink
// with the zoom.
QPen Hairline(TAlphaColor a)
{
  QPen p(C(a), 0);
  p.setCosmetic(true);
  return p;
}

}  // namespace

void TKVNBackEditor::paintEvent(QPaintEvent* aEvent)
{
  QPainter p(this);
  Draw(p, aEvent->rect());
}

// Works from the bottom up: margin, label content, then the overlays, which are placed in canvas
// pixels and so need the label transform undone before they run. Order decides what hides what:
// the rulers cover items and toolbar where they overlap, while grips, input box, preview and snap
// marker lie above the rulers. Sync() comes first, ahead of the reads of fGeo.
void TKVNBackEditor::Draw(QPainter& p, const QRect& aDest)
{
  Sync();
  p.save();
  // Later calls fill and draw over the whole canvas width and height; the clip confines them to
  // the exposed rectangle. The restore at either exit removes it again.
  p.setClipRect(aDest);
  p.fillRect(aDest, C(fEditor->MarginColor()));
  TKVNBaseLabel* doc = Doc();
  if (!doc) {
    // The save above has to be balanced on this path too. Without a document the margin colour is
    // all that is painted, and fChanges keeps its content.
    p.restore();
    return;
  }
  TKVNCanvas canvas(p);
  canvas.DeviceCurves = true;
  // Zoomed out, codes keep their size; from 100 % on, every module of a
  // pixel or more is drawn in whole pixels, sharp enough to scan off the
  // screen, and none smaller is widened to a pixel.
  canvas.CodeGridFrom = fGeo.ZScale < 1 ? TKVNCanvas::kCodeGridOnScreen : 1.0f;
  TKVNPaint paint = TKVNDraw::PaintDefaults();
  paint.Color = fEditor->MarginColor();
  DrawLabelContent(canvas, paint, aDest);
  // DrawRulers and DrawAlignLines set no hint of their own and rely on smoothing being off here,
  // so that their one-pixel lines stay sharp. DrawGrips turns it on between its own save and
  // restore, so the setting holds again after it.
  p.setRenderHint(QPainter::Antialiasing, false);
  DrawRichToolbar(p);
  p.setRenderHint(QPainter::Antialiasing, false);
  DrawRulers(p);
  DrawAlignLines(p);
  DrawGrips(p);
  DrawInputBox(p);
  DrawPreview(p);
  DrawSnapMarker(p);
  p.restore();
  fChanges = TZORChanges{};
}

// Prepares the shared draw context fDrw, puts origin and zoom into the canvas transform, then
// paints ground, grid, reference lines and items. Doc() is dereferenced unchecked, so the caller
// must have made sure that there is a document, as Draw does.
void TKVNBackEditor::DrawLabelContent(TKVNCanvas& aCanvas, TKVNPaint& aPaint, const QRect& aDest)
{
  TKVNBaseLabel& doc = *Doc();
  TKVNDraw& d = *fDrw;
  // One pass of the pictures shown: where they pass what may be kept, those
  // drawn first stay for the next paint.
  const TKVNPictureCache::TPass pictures;
  const std::int64_t s = fGeo.Scale;
  d.aFocused = hasFocus();
  // An open text edit keeps dsEdit through the paint; whatever other state was left in the context
  // becomes dsLabel. ClearEditDisplay is what takes dsEdit back when the edit is over.
  if (d.State != TZORDrawState::dsEdit) d.State = TZORDrawState::dsLabel;
  // The context borrows the canvas, which is a local of Draw. The pointer holds for the length of
  // this paint and no longer.
  d.kC = &aCanvas;
  d.SetResolution(surface::kDpi, surface::kDpi, s);
  d.FX = static_cast<float>(fGeo.PixelsPerUnitX());
  d.FY = static_cast<float>(fGeo.PixelsPerUnitY());
  // The offsets stay zero because the label's origin is applied by the canvas translation below.
  // Setting them as well would move the content twice.
  d.DX = d.DY = 0;
  d.DSX = d.DSY = 0;
  d.SC = fGeo.ZScale;
  d.ShowDispWidthHandle = fEditor->Options().Contains(TZOREditorOption::eoResizeDataText);

  aPaint.Cap = TKVNCap::cpRound;
  aPaint.Join = TKVNJoin::jnRound;
  aPaint.Color = fEditor->BackColor();
  aPaint.Style = TKVNPaintStyle::psFill;
  aCanvas.Save();
  // Translate before Scale means that a point is zoomed first and then moved, so the origin counts
  // in canvas pixels. With origin 40 and zoom 2, label pixel 10 lands on 40 + 10 * 2 = 60.
  // ItemPixel does the reverse for the pointer, (60 - 40) / 2 = 10, and has to change along with
  // this order.
  aCanvas.Translate(static_cast<float>(fGeo.OriginX()), static_cast<float>(fGeo.OriginY()));
  aCanvas.Scale(fGeo.ZScale, fGeo.ZScale);
  const QRectF label(0, 0, fGeo.BaseToPixelX(fGeo.D.bSWLab), fGeo.BaseToPixelY(fGeo.D.bSHLab));
  // With back margins the plain ground is laid before the image, so that it is there wherever the
  // image leaves the label uncovered. Otherwise it is drawn afterwards, and just when
  // DrawBackImage reports that it drew nothing.
  if (doc.HasBackMargins()) aCanvas.DrawRect(label, aPaint);
  bool back = false;
  if (auto* k = dynamic_cast<TKorvaneFMX*>(&doc)) back = k->DrawBackImage(aCanvas, d);
  if (!back) aCanvas.DrawRect(label, aPaint);
  // Grid and reference lines come before the items, so that items cover them.
  if (fEditor->Grid().Style() != TZORGridDraw::gdNone) DrawGrid(aCanvas);
  DrawRefLines(aCanvas);

  // Items that leave no mark inside the painted rectangle are passed over.
  const surface::TPaintCull cull(fGeo, aDest.left(), aDest.top(), aDest.right(), aDest.bottom());
  const std::int32_t n = doc.ItemsCount();
  // Item numbers start at 1. Items are drawn in number order, so where two overlap, the one with
  // the higher number lies on top.
  for (std::int32_t i = 1; i <= n; ++i) {
    TKVNBaseItem* item = doc.GetItem(i);
    if (!item || !item->Allows(TZOLayerOp::lopVisible)) continue;
    if (cull.Skips(item->BoundsRect(), cull.Reach(item->ItemType(), item->BasePenWidth()))) continue;
    kvnrender::DrawItem(d, *item);
  }
  // Ends the label transform. What Draw paints next is given in canvas pixels and would be shifted
  // and zoomed without this.
  aCanvas.Restore();
}

// ---------------------------------------------------------------- grid and guide lines

void TKVNBackEditor::DrawGrid(TKVNCanvas& aCanvas)
{
  const TKVNEditorGrid& grid = fEditor->Grid();
  const std::int64_t gx = grid.GridStepX(), gy = grid.GridStepY();
  // A step of zero or less in either direction leaves out the whole grid, not just the lines of
  // that direction.
  if (gx <= 0 || gy <= 0) return;
  // The extent falls back to bWLab and bHLab where bSWLab and bSHLab are not positive. Width and
  // height are decided separately.
  const std::int64_t w = fGeo.D.bSWLab > 0 ? fGeo.D.bSWLab : fGeo.D.bWLab;
  const std::int64_t h = fGeo.D.bSHLab > 0 ? fGeo.D.bSHLab : fGeo.D.bHLab;
  QPainter& p = aCanvas.Painter();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const double z = fGeo.ZScale;
  // BaseToPixelX leaves the zoom out, so it is multiplied in here: the second argument is the
  // spacing as seen on the screen. A step of 10 label pixels at zoom 0.5 is passed as 5. The
  // positions themselves stay in base units and are converted when drawn.
  const std::vector<std::int64_t> xs = surface::GridPositions(surface::GridDrawStep(gx, fGeo.BaseToPixelX(gx) * z), w);
  const std::vector<std::int64_t> ys = surface::GridPositions(surface::GridDrawStep(gy, fGeo.BaseToPixelY(gy) * z), h);
  if (grid.Style() == TZORGridDraw::gdPoints) {
    p.setPen(Hairline(grid.StepColor));
    std::vector<QPointF> pts;
    // One buffer serves for all rows: it is cleared and refilled for each y, and each row goes out
    // in a single drawPoints call. The reserve avoids regrowing it.
    pts.reserve(xs.size());
    for (std::int64_t y : ys) {
      pts.clear();
      const double py = fGeo.BaseToPixelY(y);
      for (std::int64_t x : xs) pts.emplace_back(fGeo.BaseToPixelX(x), py);
      p.drawPoints(pts.data(), static_cast<int>(pts.size()));
    }
  } else {
    const double right = fGeo.BaseToPixelX(w), bottom = fGeo.BaseToPixelY(h);
    // Horizontal lines are drawn first and vertical ones over them, so at a crossing the vertical
    // line's colour shows, even where a step line crosses a units line.
    for (std::int64_t y : ys) {
      p.setPen(Hairline(surface::IsUnitsLine(y, fGeo.Scale) ? grid.UnitsColor : grid.StepColor));
      const double py = fGeo.BaseToPixelY(y);
      p.drawLine(QPointF(0, py), QPointF(right, py));
    }
    for (std::int64_t x : xs) {
      p.setPen(Hairline(surface::IsUnitsLine(x, fGeo.Scale) ? grid.UnitsColor : grid.StepColor));
      const double px = fGeo.BaseToPixelX(x);
      p.drawLine(QPointF(px, 0), QPointF(px, bottom));
    }
  }
  p.restore();
}

// The coordinates come out of fDrw's conversion and are in label pixels, so this has to run
// between the Save and Restore of DrawLabelContent. The paint is the shared fDrw->kP by reference:
// dash, colour and width stay set in it after the return.
void TKVNBackEditor::DrawRefLines(TKVNCanvas& aCanvas)
{
  TKVNBaseLabel& doc = *Doc();
  if (doc.NumRefLines() <= 0) return;
  TKVNPaint& paint = fDrw->kP;
  paint.AntiAlias = false;
  paint.Style = TKVNPaintStyle::psStroke;
  paint.SetDash({fDrw->w05, fDrw->w05}, 0);
  paint.Color = fEditor->SelectionColors().RefLine;
  paint.StrokeWidth = 0;
  for (std::int32_t i = 1; i <= doc.NumRefLines(); ++i) {
    const TZORRefLine r = doc.GetRefLine(i);
    aCanvas.DrawLine(r.DrawX1(*fDrw) + fDrw->DSX, r.DrawY1(*fDrw) + fDrw->DSY, r.DrawX2(*fDrw) + fDrw->DSX,
                     r.DrawY2(*fDrw) + fDrw->DSY, paint);
  }
}

// AlignLeft and AlignTop hold thousandths of a display unit, so 12500 stands for 12.5. A line
// shows only strictly between the rulers: with a left ruler of 20 pixels, x = 20 draws nothing and
// x = 21 does. The vertical and horizontal lines are tested independently.
void TKVNBackEditor::DrawAlignLines(QPainter& p)
{
  const TKVNRulers& r = fEditor->Rulers();
  if (!r.ShowAlign()) return;
  QPen pen(C(fEditor->SelectionColors().Align), 1);
  pen.setDashPattern({4, 4});
  p.setPen(pen);
  const int w = width(), h = height();
  const int x = fGeo.UnitToScreenX(true, r.AlignLeft / 1000.0);
  if (fGeo.D.lRuler < x && x < w - fGeo.D.rRuler) p.drawLine(x, fGeo.D.tRuler, x, h - fGeo.D.bRuler);
  const int y = fGeo.UnitToScreenY(true, r.AlignTop / 1000.0);
  if (fGeo.D.tRuler < y && y < h - fGeo.D.bRuler) p.drawLine(fGeo.D.lRuler, y, w - fGeo.D.rRuler, y);
}

// ---------------------------------------------------------------- rich-text toolbar

void TKVNBackEditor::DrawRichToolbar(QPainter& p)
{
  // Every paint rebuilds the button rectangles that ToolbarClick tests. Clearing them before the
  // checks below means that a paint without a toolbar also leaves nothing to click.
  fToolbarVisible = false;
  fToolbarRects.clear();
  TKVNBaseLabel* doc = Doc();
  if (!doc || !fEditor->Options().Contains(TZOREditorOption::eoRichToolbar)) return;
  TKVNBaseItem* item = doc->Select();
  if (!item || item->ItemType() != TZORItemType::itRichText || item->NumPoints() < 2) return;
  // The two points may be any opposite corners of the item, hence the min and max in the placing
  // below.
  const TZORPto a = item->GetPoint(1), b = item->GetPoint(2);
  constexpr int kW = 304, kH = 30;
  int left = fGeo.BaseToScreenX(std::min(a.bX, b.bX));
  // The preferred place is 4 pixels above the item, the next 4 pixels below it, and a bar that
  // would pass the bottom is pushed up over the item. On a canvas 600 high with an item from 10 to
  // 590, top goes from 10 - 30 - 4 = -24 to 594, and 594 + 30 is too low, so it ends at 570.
  int top = fGeo.BaseToScreenY(std::min(a.bY, b.bY)) - kH - 4;
  if (left < 0) left = 0;
  if (left + kW > width()) left = width() - kW;
  if (top < 0) top = fGeo.BaseToScreenY(std::max(a.bY, b.bY)) + 4;
  if (top + kH > height()) top = height() - kH;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  const QFontMetricsF fm(font);
  p.setPen(QPen(C(0xFFC0C0C0), 1));
  p.setBrush(C(0xF0F0F0FF));
  p.drawRoundedRect(QRectF(left, top, kW, kH), 4, 4);
  // The order is a contract: a button's index here is the case number in ToolbarClick, and
  // ShowFontList and ShowSizeList hang their forms under buttons 4 and 5. A button put in between
  // shifts all of these.
  static const char* const kLabels[] = {"...", "B", "I", "U", "aBc", "Size", "Clr", "L", "C", "R"};
  for (int i = 0; i < 10; ++i) {
    // The tenth button ends at 4 + 30 * 9 + 26 = 300, which leaves the same 4 pixels on the right
    // of the 304 wide bar as on its left. The loop count, kLabels and kW have to change together.
    const QRectF r(left + 4 + 30 * i, top + 4, 26, 22);
    fToolbarRects.push_back(r);
    p.setPen(QPen(C(0xFF808080), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 3, 3);
    const QString label = QString::fromLatin1(kLabels[i]);
    p.setPen(Qt::black);
    p.drawText(QPointF(r.left() + 13 - fm.horizontalAdvance(label) / 2, r.top() + 22 - 6), label);
  }
  p.restore();
  fToolbarVisible = true;
}

// ---------------------------------------------------------------- rulers

void TKVNBackEditor::DrawRulers(QPainter& p)
{
  const TKVNRulers& r = fEditor->Rulers();
  const TZORShowRulers v = r.Visible();
  // With no ruler visible nothing at all is drawn here, so the size bars and align arrows, which
  // live in the rulers, vanish too.
  if (v.Empty()) return;
  const int w = width(), h = height();
  const QColor bg = C(r.Color());
  if (fGeo.D.lRuler) p.fillRect(QRect(0, 0, fGeo.D.lRuler, h), bg);
  if (fGeo.D.rRuler) p.fillRect(QRect(w - fGeo.D.rRuler, 0, fGeo.D.rRuler, h), bg);
  if (fGeo.D.tRuler) p.fillRect(QRect(0, 0, w, fGeo.D.tRuler), bg);
  if (fGeo.D.bRuler) p.fillRect(QRect(0, h - fGeo.D.bRuler, w, fGeo.D.bRuler), bg);
  QFont font(r.FontFamily());
  // Points become pixels by 96 / 72, that is 4 / 3, in whole numbers: a scaled size of 10 gives 40
  // / 3 = 13. The lower bound of 1 is there because Qt takes no pixel size of zero or less.
  font.setPixelSize(std::max(1, ScaleByDpi(r.FontSize(), surface::kDpi) * 4 / 3));
  font.setBold(r.FontBold());
  font.setItalic(r.FontItalic());
  if (fGeo.D.lRuler || fGeo.D.rRuler) DrawVertRulers(p, font);
  if (fGeo.D.tRuler || fGeo.D.bRuler) DrawHorzRulers(p, font);
}

namespace {

// The highest ruler value: the display value under the canvas edge, or the
// label's model extent when that ends first.
double MaxUnit(double aUnderEdge, std::int64_t aModelExtent, TZORUnits aUnit)
{
  const double label = static_cast<double>(BaseToUnitsExact(aUnit, aModelExtent));
  return std::min(aUnderEdge, label);
}

}  // namespace

// Serves the left and the right ruler in one walk down the scale; a thickness of 0 means that the
// side is not shown, and its drawing is skipped. DrawRulers calls this when at least one of them
// is there, so t is not zero.
void TKVNBackEditor::DrawVertRulers(QPainter& p, const QFont& aFont)
{
  const TKVNRulers& r = fEditor->Rulers();
  const int w = width(), h = height();
  const int lR = fGeo.D.lRuler, rR = fGeo.D.rRuler, tR = fGeo.D.tRuler, bR = fGeo.D.bRuler;
  const int t = lR ? lR : rR;
  const int m = t / 2;
  // Size bars of the one selected item.
  if (r.ShowSize() && fEditor->SelectionSize(1) >= 0) {
    int y1 = fGeo.UnitToScreenY(true, fEditor->SelectionSize(3));
    int y2 = fGeo.UnitToScreenY(true, fEditor->SelectionSize(4));
    const QColor c = C(r.SizeColor());
    if (lR) {
      int a = std::max(y1, static_cast<int>(lR)), b = y2;
      const int limit = bR ? h - bR : h;
      if (bR) b = std::min(b, h - bR);
      // A QRect made from two points includes both corners, hence the - 1 on the far ends. With lR
      // = 20, a = 50 and b = 80 the bar fills columns 18 and 19 and rows 50 to 79. The test
      // against limit drops a bar that would start below the visible part.
      if (a < limit) p.fillRect(QRect(QPoint(lR - 2, a), QPoint(lR - 1, b - 1)), c);
    }
    if (rR) {
      int a = std::max(y1, static_cast<int>(tR));
      p.fillRect(QRect(QPoint(w - rR, a), QPoint(w - rR + 1, y2 - 1)), c);
    }
  }
  const double maxUnit = MaxUnit(fGeo.ScreenToUnitY(true, h), fGeo.D.bSHLab, fGeo.Units);
  const QFontMetricsF fm(aFont);
  // Numbers stand one above another: each needs a line's height.
  const surface::TRulerSteps st = surface::ComputeRulerSteps(
      fGeo.Units, fGeo.PixelsPerUnitY() / static_cast<double>(fGeo.Scale), fm.height());
  p.setFont(aFont);
  const QPen tick = Hairline(r.TickColor());
  const QColor textColor = C(r.FontColor);
  const double step = st.Increment();
  // Adding a fractional step again and again drifts: 0.1 three times gives 0.30000000000000004,
  // which would lose the last tick of a scale ending at 0.3 without the small allowance. The step
  // has to be above zero, or the loop would not end.
  for (double pos = 0; pos <= maxUnit + 1e-9; pos += step) {
    const int y = fGeo.UnitToScreenY(true, pos);
    // Screen positions grow with pos, so once one lies past the bottom ruler's edge, none after it
    // can show and the walk can stop.
    if (bR && y > h - bR) break;
    if (y < t) continue;
    p.setPen(tick);
    if (surface::IsLabelTick(pos, st.LabelStep)) {
      if (lR) p.drawLine(lR, y, lR - 3, y);
      if (rR) p.drawLine(w - rR, y, w - rR + 3, y);
      const QString s = surface::RulerNumber(pos, st.LabelStep);
      const double tw = fm.horizontalAdvance(s);
      // Shifts the baseline so that the line of text is centred on the tick. With ascent 10 and
      // descent 2 the baseline lies at y + 4, and the text reaches from y - 6 to y + 6.
      const double base = y + (fm.ascent() - fm.descent()) / 2;
      p.setPen(textColor);
      // Centred in the ruler; a number wider than the ruler still starts
      // (or ends) inside the canvas, so that no digit of it is cut off.
      if (lR) p.drawText(QPointF(std::max(0.0, m - tw / 2), base), s);
      if (rR) p.drawText(QPointF(std::min(w - tw, w - m - tw / 2), base), s);
    } else {
      const int len = surface::TickLength(pos);
      if (lR) p.drawLine(lR, y, lR - len, y);
      if (rR) p.drawLine(w - rR, y, w - rR + len, y);
    }
  }
  if (r.ShowAlign()) {
    const int y = fGeo.UnitToScreenY(true, r.AlignTop / 1000.0);
    if (tR <= y && y <= h - bR) {
      p.setPen(Qt::NoPen);
      p.setBrush(C(fEditor->SelectionColors().Align));
      // The arrow's tip stands 2 pixels inside the ruler's inner edge and its base 6 pixels
      // further out: with lR = 20 at x = 18 and x = 12. The right ruler mirrors it. Being drawn
      // after the ticks, it lies over them.
      if (lR) p.drawPolygon(QPolygon({QPoint(lR - 2, y), QPoint(lR - 8, y - 4), QPoint(lR - 8, y + 4)}));
      if (rR)
        p.drawPolygon(QPolygon({QPoint(w - rR + 2, y), QPoint(w - rR + 8, y - 4), QPoint(w - rR + 8, y + 4)}));
      p.setBrush(Qt::NoBrush);
    }
  }
}

// The counterpart of DrawVertRulers for the top and bottom rulers, walking along x. The spacing of
// the numbers is the main difference: here it depends on the width of the text, so the longest
// number has to be known before the steps are worked out.
void TKVNBackEditor::DrawHorzRulers(QPainter& p, const QFont& aFont)
{
  const TKVNRulers& r = fEditor->Rulers();
  const int w = width(), h = height();
  const int lR = fGeo.D.lRuler, rR = fGeo.D.rRuler, tR = fGeo.D.tRuler, bR = fGeo.D.bRuler;
  const int t = tR ? tR : bR;
  const int m = t / 2;
  // SelectionSize(1) not below zero is the sign, in both ruler methods, that there is a size to
  // show. Values 1 and 2 are the horizontal ends used here, 3 and 4 the vertical ones used in
  // DrawVertRulers.
  if (r.ShowSize() && fEditor->SelectionSize(1) >= 0) {
    const int x1 = fGeo.UnitToScreenX(true, fEditor->SelectionSize(1));
    int x2 = fGeo.UnitToScreenX(true, fEditor->SelectionSize(2));
    const QColor c = C(r.SizeColor());
    const int limit = rR ? w - rR : w;
    if (rR) x2 = std::min(x2, w - rR);
    if (tR && x1 < limit) p.fillRect(QRect(QPoint(x1, tR - 2), QPoint(x2 - 1, tR - 1)), c);
    if (bR) p.fillRect(QRect(QPoint(x1, h - bR), QPoint(x2 - 1, h - bR + 1)), c);
  }
  const double maxUnit = MaxUnit(fGeo.ScreenToUnitX(true, w), fGeo.D.bSWLab, fGeo.Units);
  const QFontMetricsF fm(aFont);
  // Numbers stand side by side: each needs the width of the longest, and a
  // digit's width between them.
  const double numberRoom =
      fm.horizontalAdvance(QString::number(std::max(maxUnit, 0.0), 'f', 0)) + fm.horizontalAdvance(QLatin1Char('0'));
  const surface::TRulerSteps st =
      surface::ComputeRulerSteps(fGeo.Units, fGeo.PixelsPerUnitX() / static_cast<double>(fGeo.Scale), numberRoom);
  p.setFont(aFont);
  const QPen tick = Hairline(r.TickColor());
  const QColor textColor = C(r.FontColor);
  const double step = st.Increment();
  const double mid = (fm.ascent() - fm.descent()) / 2;
  for (double pos = 0; pos <= maxUnit + 1e-9; pos += step) {
    const int x = fGeo.UnitToScreenX(true, pos);
    if (rR && x > w - t) break;
    if (x < t) continue;
    p.setPen(tick);
    if (surface::IsLabelTick(pos, st.LabelStep)) {
      if (tR) p.drawLine(x, tR, x, tR - 3);
      if (bR) p.drawLine(x, h - bR, x, h - bR + 3);
      const QString s = surface::RulerNumber(pos, st.LabelStep);
      const double tw = fm.horizontalAdvance(s);
      p.setPen(textColor);
      if (tR) p.drawText(QPointF(x - tw / 2, m + mid), s);
      if (bR) p.drawText(QPointF(x - tw / 2, h - m + mid), s);
    } else {
      const int len = surface::TickLength(pos);
      if (tR) p.drawLine(x, tR, x, tR - len);
      if (bR) p.drawLine(x, h - bR, x, h - bR + len);
    }
  }
  if (r.ShowAlign()) {
    const int x = fGeo.UnitToScreenX(true, r.AlignLeft / 1000.0);
    if (lR <= x && x <= w - rR) {
      p.setPen(Qt::NoPen);
      p.setBrush(C(fEditor->SelectionColors().Align));
      if (tR) p.drawPolygon(QPolygon({QPoint(x, tR - 2), QPoint(x - 4, tR - 8), QPoint(x + 4, tR - 8)}));
      if (bR)
        p.drawPolygon(QPolygon({QPoint(x, h - bR + 2), QPoint(x - 4, h - bR + 8), QPoint(x + 4, h - bR + 8)}));
      p.setBrush(Qt::NoBrush);
    }
    // The corner where the top and left rulers meet shows both align values, AlignLeft in the
    // upper half and AlignTop in the lower. With tR = 40 and a text height of 12 the baselines are
    // (20 + 12) / 2 - 2 = 14 and 20 + (12 + 20) / 2 - 2 = 34.
    if (tR && lR) {
      p.setPen(C(fEditor->SelectionColors().AlignText));
      const double a = fm.ascent() + fm.descent();
      // Format 'g' leaves out trailing zeros: 12500 reads 12.5 and 12000 reads 12.
      const QString sl = QString::number(r.AlignLeft / 1000.0, 'g', 10);
      const QString stp = QString::number(r.AlignTop / 1000.0, 'g', 10);
      p.drawText(QPointF((lR - fm.horizontalAdvance(sl)) / 2, (tR / 2.0 + a) / 2 - 2), sl);
      p.drawText(QPointF((lR - fm.horizontalAdvance(stp)) / 2, tR / 2.0 + (a + tR / 2.0) / 2 - 2), stp);
    }
  }
}

// ---------------------------------------------------------------- grips

void TKVNBackEditor::DrawGrips(QPainter& p)
{
  // While a text is typed or dragged in place the grips stay away, so they do not cover it.
  if (TAct::CurAction == TZOREdAction::eaEdText || TAct::CurAction == TZOREdAction::eaMoveText) return;
  TKVNBaseLabel& doc = *Doc();
  const TKVNSelColors& col = fEditor->SelectionColors();
  const int sp = fEditor->SizePoint(), sr = fEditor->SizeRef();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const auto fillCircle = [&p](int x, int y, int r, TAlphaColor c) {
    p.setPen(Qt::NoPen);
    p.setBrush(C(c));
    p.drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
  };
  const auto fillSquare = [&p](int x, int y, TAlphaColor c) { p.fillRect(QRectF(x - 3, y - 3, 6, 6), C(c)); };
  const auto cross = [&p](int x, int y, int r, TAlphaColor c, bool diagonal) {
    p.setPen(QPen(C(c), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (diagonal) {
      p.drawLine(x - r, y - r, x + r, y + r);
      p.drawLine(x + r, y - r, x - r, y + r);
    } else {
      p.drawLine(x - r, y, x + r, y);
      p.drawLine(x, y - r, x, y + r);
    }
  };
  using S = TZORSelType;
  const std::int32_t n = doc.SelPointCount();
  for (std::int32_t i = 1; i <= n; ++i) {
    const TZOSelectionValue g = doc.GetSelPoint(i);
    // Selection points without an item, and those of an item that its layer operation check
    // reports as not visible, get no grip, though they remain in the selection.
    if (!g.Item || !g.Item->Allows(TZOLayerOp::lopVisible)) continue;
    // Selection points are in display units, as are the ruler positions, and not in base units
    // like item points; hence UnitToScreen here and BaseToScreen in the toolbar.
    const int x = fGeo.UnitToScreenX(true, g.X1), y = fGeo.UnitToScreenY(true, g.Y1);
    switch (g.SelType) {
      case S::stNone: fillSquare(x, y, col.SizeColor); break;
      case S::stData: p.fillRect(QRectF(x - 3, y - 2, 6, 2), Qt::black); break;
      case S::stPoint: fillCircle(x, y, sp, col.SelectionItem); break;
      case S::stSizePoint:
      case S::stPolyPoint: fillCircle(x, y, 3, g.Pos == TAct::LinkPos1 ? col.Radio : col.SizeColor); break;
      case S::stFixedPoint:
      case S::stFixedRect: fillCircle(x, y, 3, col.FixColor); break;
      case S::stBezier: fillCircle(x, y, 3, col.Bezier); break;
      case S::stBezierCtrl:
      case S::stRadio:
      case S::stRadioX:
      case S::stRadioY:
      case S::stArcLink:
      case S::stArc: fillCircle(x, y, 3, col.Radio); break;
      case S::stSizeRectNW: case S::stSizeRectN: case S::stSizeRectNE: case S::stSizeRectW:
      case S::stSizeRectE: case S::stSizeRectSW: case S::stSizeRectS: case S::stSizeRectSE:
        fillSquare(x, y, col.SizeColor);
        break;
      case S::stRefLine:
        cross(x, y, sr, 0xFFFF0000, true);
        cross(fGeo.UnitToScreenX(true, g.X2), fGeo.UnitToScreenY(true, g.Y2), sr, 0xFFFF0000, true);
        break;
      case S::stCenter:
      case S::stAlign: cross(x, y, sr, col.Align, false); break;
      case S::stCenterCircle: {
        // Red and blue bytes exchanged, fully opaque.
        const TAlphaColor c = col.Center;
        // For example 0x80112233 becomes 0xFF332211: 33 moves up to the red byte, 22 stays, 11
        // moves down to the blue one, and the alpha of 80 is replaced by FF.
        const TAlphaColor swapped = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
        cross(x, y, sr, swapped, false);
        break;
      }
      case S::stRect: {
        const int x2 = fGeo.UnitToScreenX(true, g.X2), y2 = fGeo.UnitToScreenY(true, g.Y2);
        p.setPen(QPen(C(col.SelectionItem), 1));
        p.setBrush(Qt::NoBrush);
        // The frame is one pixel larger on each side, so that it runs around the item's rectangle
        // and not on its edge. This takes X1, Y1 as the upper left corner.
        p.drawRect(QRectF(QPointF(x - 1, y - 1), QPointF(x2 + 1, y2 + 1)));
        break;
      }
      case S::stDispWidth:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(C(0xFFFFA500));
        p.drawRect(QRectF(x - 4, y - 6, 8, 12));
        break;
    }
  }
  p.restore();
}

// ---------------------------------------------------------------- typed input, rubber band, snap marker

void TKVNBackEditor::DrawInputBox(QPainter& p)
{
  if (!fEditor->BitText()) return;
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(ScaleByDpi(15, surface::kDpi));
  const QFontMetricsF fm(font);
  p.fillRect(rText, Qt::white);
  const surface::TTypedInput& in = fEditor->Input();
  const double tw = fm.horizontalAdvance(in.Text);
  const double px = rText.left() + rText.width() / 2 - tw / 2;
  p.setFont(font);
  p.setPen(Qt::black);
  // Baseline and caret are measured from the top of the canvas, not from rText.top(), so they fit
  // a box that starts at the canvas's upper edge.
  p.drawText(QPointF(px, std::fabs(fm.ascent()) + std::fabs(fm.descent())), in.Text);
  // The caret stands behind the measured width of the text before Pos, plus one pixel, so that it
  // does not touch the character. At Pos 0 it is at the start of the text.
  const double cx = in.Pos > 0 ? fm.horizontalAdvance(in.Text.left(in.Pos)) : 0;
  p.setPen(QPen(C(0xFFFF0000), 1));
  p.drawLine(QPointF(px + cx + 1, 2), QPointF(px + cx + 1, rText.height() - 2));
}

// Draws the outline for the current TAct::PreviewKind and changes nothing but the painter, whose
// state is put back at the end. The cases leave by break and not by return, because the restore
// after the switch has to run.
void TKVNBackEditor::DrawPreview(QPainter& p)
{
  using enum TZORPreviewKind;
  const TZORPreviewKind kind = TAct::PreviewKind;
  if (kind == pkNone) return;
  p.save();
  QPen pen(C(fEditor->SelectionColors().Draw), 1);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Shapes with an area need a difference in both x and y, a line in just one. With PO at (10, 10)
  // and LP at (10, 40) both is false and one is true: a line is drawn, a rectangle is not.
  const bool both = LP.x() != PO.x() && LP.y() != PO.y();
  const bool one = LP != PO;
  // The box is put in order here, so the shapes below can count on L <= R and T <= B whichever way
  // the pointer went.
  const double L = std::min(PO.x(), LP.x()), R = std::max(PO.x(), LP.x());
  const double T = std::min(PO.y(), LP.y()), B = std::max(PO.y(), LP.y());
  const double W = R - L, H = B - T, M = T + H / 2;
  const auto aa = [&p](bool on) { p.setRenderHint(QPainter::Antialiasing, on); };
  const auto poly = [&p](std::initializer_list<QPointF> pts) { p.drawPolygon(QPolygonF(pts)); };
  // Action points are counted from 0, unlike the document's items, selection points and reference
  // lines, which start at 1.
  const auto toScreen = [this](std::int32_t i) {
    return QPointF(fGeo.BaseToScreenX(TAct::GetPointX(i)), fGeo.BaseToScreenY(TAct::GetPointY(i)));
  };
  using A = TZOREdAction;
  switch (kind) {
    case pkSelectionBand:
      if (!both) break;
      aa(false);
      // The band is solid when LP lies right of and below PO, and dashed otherwise: from (100,
      // 100) to (150, 80) it is dashed. The painter holds a copy of the pen, so the changed pen
      // has to be set again.
      if (!(LP.x() >= PO.x() && LP.y() >= PO.y())) {
        pen.setDashPattern({4, 4});
        p.setPen(pen);
      }
      p.drawRect(QRectF(PO, LP).normalized());
      break;
    case pkLines: {
      aa(!fEditor->OrtoLines());
      const A a = TAct::CurAction;
      // For these three actions the points picked so far are joined first; the line from PO to LP
      // below adds the segment still being drawn.
      if ((a == A::eaPolyline || a == A::eaPolygon || a == A::eaBezier) && TAct::NumPoints() >= 2) {
        QPainterPath path(toScreen(0));
        for (std::int32_t i = 1; i < TAct::NumPoints(); ++i) path.lineTo(toScreen(i));
        p.drawPath(path);
      }
      if (one) p.drawLine(PO, LP);
      break;
    }
    case pkRectangle:
      if (!both) break;
      aa(false);
      p.drawRect(QRectF(QPointF(L, T), QPointF(R, B)));
      break;
    case pkCircleRadius: {
      if (!both) break;
      aa(true);
      const double r = DistanceF(static_cast<float>(PO.x()), static_cast<float>(PO.y()),
                                 static_cast<float>(LP.x()), static_cast<float>(LP.y()));
      p.drawEllipse(QRectF(PO.x() - r, PO.y() - r, 2 * r, 2 * r));
      break;
    }
    case pkCircle2P: {
      if (!both) break;
      aa(true);
      float cx = 0, cy = 0, r = 0;
      // When the helper returns false there is no circle to show, and the paint leaves the outline
      // out. The three-point cases below do the same.
      if (TDraw2D::CircleTwoPoints(PO.x(), PO.y(), LP.x(), LP.y(), cx, cy, r))
        p.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
      break;
    }
    case pkCircle3P:
    case pkArc3P: {
      aa(true);
      const QPointF p0 = toScreen(0);
      // In edPickSecond PO stands in for the second point and both kinds show a full circle. After
      // that point 1 is read instead, and pkArc3P alone goes on to the arc branch.
      if (TAct::State == TZOREdState::edPickSecond || kind == pkCircle3P) {
        const QPointF mid = TAct::State == TZOREdState::edPickSecond ? PO : toScreen(1);
        float cx = 0, cy = 0, r = 0;
        if (TDraw2D::CircleThreePoints(p0.x(), p0.y(), mid.x(), mid.y(), LP.x(), LP.y(), cx, cy, r))
          p.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
      } else {
        const QPointF p1 = toScreen(1);
        float cx = 0, cy = 0, r = 0;
        double a0 = 0, a1 = 0, sweep = 0;
        bool cw = false;
        if (TDraw2D::ArcThreePoints(qRound64(p0.x()), qRound64(p0.y()), qRound64(p1.x()), qRound64(p1.y()),
                                    qRound64(LP.x()), qRound64(LP.y()), cx, cy, r, a0, a1, sweep, cw)) {
          QPainterPath path;
          const QRectF oval(cx - r, cy - r, 2 * r, 2 * r);
          // Angles grow clockwise on the y-down canvas; Qt's grow counter-clockwise.
          path.arcMoveTo(oval, -a0 * 180 / std::numbers::pi);
          // arcTo joins the current position to the arc's start with a line; the arcMoveTo before
          // it puts the position there, so no stray line comes from the path's origin. A start
          // angle of pi / 2 points down on the canvas and is passed as -90, which is also down in
          // Qt.
          path.arcTo(oval, -a0 * 180 / std::numbers::pi, -sweep * 180 / std::numbers::pi);
          p.drawPath(path);
        }
      }
      break;
    }
    case pkEllipse:
      aa(true);
      // The ellipse is previewed by its radii and not by its outline: first a free line, then a
      // horizontal and a vertical one that meet in CO.
      if (TAct::State == TZOREdState::edPickRadioX) {
        p.drawLine(PO, LP);
      } else {
        p.drawLine(QPointF(PO2.x(), CO.y()), CO);
        p.drawLine(CO, QPointF(CO.x(), LP.y()));
      }
      break;
    case pkFlowDecision:
      if (!both) break;
      aa(true);
      poly({QPointF(L + W / 2, T), QPointF(R, M), QPointF(L + W / 2, B), QPointF(L, M)});
      break;
    case pkFlowDocument: {
      if (!both) break;
      aa(true);
      QPainterPath path(QPointF(L, B));
      // The control points pull the bottom edge down in its left part and up in its right part,
      // which makes the wave. With H = 40 they lie 10 pixels below and above B, and the curve
      // itself strays less than that.
      path.cubicTo(QPointF(L + W / 4, B + H / 4), QPointF(R - W / 4, B - H / 4), QPointF(R, B));
      path.lineTo(R, T);
      path.lineTo(L, T);
      path.lineTo(L, B);
      p.drawPath(path);
      break;
    }
    case pkFlowTerminator:
      if (!both) break;
      aa(false);
      p.drawRoundedRect(QRectF(QPointF(L, T), QPointF(R, B)), std::min(H, W / 2), std::min(H, H / 2));
      break;
    case pkFlowData:
      if (!both) break;
      aa(true);
      poly({QPointF(L + W / 8, T), QPointF(R, T), QPointF(R - W / 8, B), QPointF(L, B)});
      break;
    case pkLink:
    case pkPolyLink:
      aa(true);
      // A link shows its line while the second point is picked, a polylink while the next one is,
      // and then only once LP has left PO. The square below depends on fLink.draw alone and can
      // appear without a line.
      if ((kind == pkLink && TAct::State == TZOREdState::edPickSecond) ||
          (kind == pkPolyLink && TAct::State == TZOREdState::edPickNext && one))
        p.drawLine(PO, LP);
      if (fLink.draw) {
        p.setPen(QPen(C(fEditor->SelectionColors().Draw), 2));
        p.drawRect(QRectF(QPointF(LP.x() - 5, LP.y() - 5), QPointF(LP.x() + 6, LP.y() + 6)));
      }
      break;
    case pkFlowPreparation:
      if (!both) break;
      aa(true);
      poly({QPointF(L + W / 4, T), QPointF(R - W / 4, T), QPointF(R, M), QPointF(R - W / 4, B),
            QPointF(L + W / 4, B), QPointF(L, M)});
      break;
    case pkFlowEllipse:
      if (!both) break;
      aa(true);
      p.drawEllipse(QRectF(QPointF(L, T), QPointF(R, B)));
      break;
    case pkFlowStart: {
      if (!both) break;
      QPainterPath path(QPointF(L + W / 8, T));
      path.lineTo(R - W / 8, T);
      path.lineTo(R, M);
      path.lineTo(R - W / 8, B);
      path.lineTo(L + W / 8, B);
      // The curve closes the shape and bulges towards L without reaching it: with W = 80 its ends
      // are 10 pixels from L and its middle (10 + 0 + 0 + 10) / 8 = 2.5. pkFlowEnd does the same
      // on the right, with a notch on the left.
      path.cubicTo(QPointF(L, B - H / 4), QPointF(L, T + H / 4), QPointF(L + W / 8, T));
      p.drawPath(path);
      break;
    }
    case pkFlowStep:
      if (!both) break;
      aa(true);
      poly({QPointF(L, T), QPointF(R - W / 8, T), QPointF(R, M), QPointF(R - W / 8, B), QPointF(L, B),
            QPointF(L + W / 8, M)});
      break;
    case pkFlowEnd: {
      if (!both) break;
      QPainterPath path(QPointF(R - W / 8, B));
      path.lineTo(L, B);
      path.lineTo(L + W / 8, M);
      path.lineTo(L, T);
      path.lineTo(R - W / 8, T);
      path.cubicTo(QPointF(R, T + H / 4), QPointF(R, B - H / 4), QPointF(R - W / 8, B));
      p.drawPath(path);
      break;
    }
    // Kinds without a case draw nothing, yet still pass through the restore.
    default:
      break;
  }
  p.restore();
}

void TKVNBackEditor::DrawSnapMarker(QPainter& p)
{
  if (!fRef.draw) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(C(fEditor->SelectionColors().RefPoint), 2));
  p.setBrush(Qt::NoBrush);
  // The marker's position is already in canvas pixels, so no conversion by fGeo is applied.
  const int x = fRef.pX, y = fRef.pY;
  // The box runs from 5 before to 6 after the point, 11 pixels across, the same size as the square
  // that marks a link in DrawPreview.
  const QRectF box(QPointF(x - 5, y - 5), QPointF(x + 6, y + 6));
  switch (fRef.fType) {
    case TZORefType::rtyRect: p.drawRect(box); break;
    case TZORefType::rtyCircle: p.drawEllipse(box); break;
    case TZORefType::rtyCross:
      p.drawLine(x - 5, y - 5, x + 6, y + 6);
      p.drawLine(x + 5, y - 5, x - 6, y + 6);
      break;
  }
  p.restore();
}
