/*
 * Paints a gauge inside the oval spanned by its two points, either as a vessel with a liquid
 * segment or as an arc that follows the value. Angles turns the value into a start and a sweep,
 * which both the segment and the arc use. The screen path keeps these angles and the text metrics
 * in the item's members; the printer path works on local angles and, for a bound item, refreshes
 * the data first. An empty and a full vessel have no segment: the oval alone shows them.
 */
#include "render/level_renderer.h"

#include "render/calc.h"
#include "render/draw.h"
#include "render/shared_draw.h"

namespace {

bool IsFluid(TZORLevelType aType)
{
  return aType == TZORLevelType::ltFluidHorz || aType == TZORLevelType::ltFluidVert;
}

// The liquid: the arc of the gauge's oval closed by its chord.
TKVNPath SegmentPath(const QRectF& aBox, float aStart, float aSweep)
{
  TKVNPath path;
  path.AddArc(aBox, aStart, aSweep);
  path.Close();
  return path;
}

}  // namespace

void TKVNLevel::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  // On the screen the record's value and text replace the item's own in the preview state of a
  // bound item; otherwise fValue and fDText are shown.
  const bool preview = d.State == TZORDrawState::dsPreview && FillType() != TZORFillType::ftNone;
  const float v = preview ? aValData : fValue;
  Angles(v, fAngleF, fAngleS);
  p.ClearPathEffect();
  p.AntiAlias = true;
  const bool fluid = IsFluid(fLevelType);
  // At the maximum the whole oval takes the value colour and no segment is drawn. With a maximum
  // of 100, 100 colours the oval, 40 draws a segment over the background, and 0 leaves the
  // background alone.
  const TAlphaColor vessel = fluid && v == fMaximum ? fValueColor : fBackColor;
  const QRectF box = QRectF(d.ScreenPoint(GetPoint(1)), d.ScreenPoint(GetPoint(2))).normalized();
  const bool liquid = fluid && v > 0 && v < fMaximum;
  const auto fill = [&](TAlphaColor aColor) {
    p.Color = aColor;
    p.Style = TKVNPaintStyle::psFill;
  };
  const auto stroke = [&] {
    p.Color = fColor;
    p.Style = TKVNPaintStyle::psStroke;
    p.StrokeWidth = d.BasePtoY(GetPenWidth());
  };
  const auto drawLiquid = [&] {
    if (!liquid) return;
    fill(fValueColor);
    c.DrawPath(SegmentPath(box, fAngleF, fAngleS), p);
  };
  const auto drawDial = [&] {
    if (fluid || v <= 0) return;
    stroke();
    p.Cap = TKVNCap::cpButt;
    c.DrawArc(box, fAngleF, fAngleS, false, p);
  };
  if (fFill && BackAlpha() != 0) {
    if (fPenWidth <= 0) {
      if (fluid) {
        fill(vessel);
        c.DrawOval(box, p);
        drawLiquid();
      }
    } else {
      fill(vessel);
      c.DrawOval(box, p);
      if (fluid) {
        drawLiquid();
        // The outline is set up again and drawn last, because drawLiquid switched the shared paint
        // to filling and its segment reaches the oval's edge.
        stroke();
        c.DrawOval(box, p);
      } else {
        drawDial();
      }
    }
  } else if (fPenWidth > 0) {
    if (fluid) {
      stroke();
      c.DrawOval(box, p);
      drawLiquid();
    } else {
      drawDial();
    }
  }
  const QString& text = preview ? fPText : fDText;
  if (!text.isEmpty()) {
    TKVNFont font;
    font.Family = fFontName;
    font.Size = GetFontHeight() * d.MMyToPto * static_cast<float>(fRatio);
    font.Bold = fBold;
    font.Italic = fItalic;
    const TKVNFontMetrics m = FontMetrics(font);
    fAscent = d.BaseValueY(m.Ascent);
    fDescent = d.BaseValueY(m.Descent);
    const float w = MeasureText(font, text), h = m.Ascent + m.Descent;
    p.SetStrokeAndFill();
    p.Style = TKVNPaintStyle::psFill;
    p.StrokeWidth = 0;
    p.Color = fFontColor;
    c.Save();
    c.Translate(static_cast<float>(box.center().x()), static_cast<float>(box.center().y()));
    if (Angle() != TZORAngle::ag0) c.Rotate(-90.0f * Ord(Angle()));
    // The baseline sits one ascent below the top of the centred text: ascent 8 and descent 2 give
    // h = 10 and a baseline 3 below the centre.
    c.DrawSimpleText(text, -w / 2, -h / 2 + m.Ascent, font, p);
    c.Restore();
  }
  if (aIsData && d.State == TZORDrawState::dsLabel) {
    const QPointF p1 = d.ScreenPoint(GetPoint(1));
    DrawDataMark(d, static_cast<float>(p1.x()), static_cast<float>(p1.y()));
  }
}

void TKVNLevel::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  // The label being printed shows its own record's value.
  const bool bound = FillType() != TZORFillType::ftNone;
  // Must come before aValData is read, or the gauge could show the value of an earlier record.
  if (bound) RefreshData();
  const float v = bound ? aValData : fValue;
  float start = 0, sweep = 0;
  Angles(v, start, sweep);
  const bool fluid = IsFluid(fLevelType);
  const QRectF box = QRectF(d.PrinterPointF(GetPoint(1)), d.PrinterPointF(GetPoint(2))).normalized();
  c.Stroke.Dash = TKVNDashKind::dkSolid;
  c.Stroke.Cap = TKVNCap::cpButt;
  if (fFill) {
    c.Fill.Color = fluid && v == fMaximum ? fValueColor : fBackColor;
    c.Fill.None = false;
    c.FillEllipse(box, 1);
  }
  c.Stroke.Color = fColor;
  c.Stroke.Thickness = d.DrawBasePtoX(GetPenWidth());
  if (fluid) {
    if (v > 0 && v < fMaximum) {
      c.Fill.Color = fValueColor;
      c.Fill.None = false;
      c.FillPath(SegmentPath(box, start, sweep), 1);
    }
    if (fPenWidth > 0) c.DrawEllipse(box, 1);
  } else if (v > 0) {
    c.DrawArc(box.center(), QPointF(box.width() / 2, box.height() / 2), start, sweep, 1);
  }
  if (fPText.isEmpty()) return;
  c.Font.Family = fFontName;
  c.Font.Size = MMToFontSize(GetFontHeight()) * static_cast<float>(fRatio);
  c.Font.Bold = fBold;
  c.Font.Italic = fItalic;
  c.Font.Underline = fUnderline;
  c.Stroke.Color = fFontColor;
  c.Stroke.Thickness = 0;
  c.Fill.Color = fFontColor;
  c.Fill.None = false;
  QSizeF size;
  MeasureTextSize(c, fPText, size);
  c.SaveState();
  d.ResetMatrix(TZORDrawState::dsPrint);
  // The frame is turned and then moved to the oval's centre, so the text box below, centred on the
  // origin, turns about that centre.
  if (Angle() != TZORAngle::ag0) d.Rotate(-90.0f * Ord(Angle()));
  d.Translate(static_cast<float>(box.center().x()), static_cast<float>(box.center().y()));
  d.ApplyMatrix();
  c.FillText(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), fPText, false, 1,
             TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
  c.RestoreState();
}
