/*
 * Paints a badge with an optional title and a set of letter cells, one of them highlighted as the
 * score. Draw and Print both turn the margins and gaps into device pixels, pass the inner
 * rectangle to Layout, and paint the title and cells it returns in their order, so screen and
 * paper share one arrangement. The screen takes its score from ValChar, while the printer reads a
 * bound badge's value from the label. Black-and-white mode drops the background and the colours:
 * the score is a black cell with a white letter, the others are outlines.
 */
#include "render/nutri_renderer.h"

#include "document/base_label.h"
#include "foundation/placement.h"
#include "render/calc.h"
#include "render/draw.h"

namespace {

constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kBlack = 0xFF000000;

QRectF ToQRect(const TRectF& r) { return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)); }

}  // namespace

void TKVNNutriScore::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  TKVNBaseLabel& doc = ZOLab();
  p.ClearPathEffect();
  p.AntiAlias = true;

  const QPointF p1 = d.ScreenPoint(GetPoint(1)), p2 = d.ScreenPoint(GetPoint(2));
  const QRectF box(p1, p2);
  const float rx = doc.GetDrawValue(GetRadio(), d.Dpix), ry = doc.GetDrawValue(GetRadio(), d.Dpiy);
  const auto shape = [&](const QRectF& r) {
    if (fRadio != 0)
      c.DrawRoundRect(r, rx, ry, p);
    else
      c.DrawRect(r, p);
  };
  const float pen = MMToDrawY(d, GetPenWidth());
  if (fFill && BackAlpha() != 0 && !fBlackWhite) {
    p.Color = fBackColor;
    p.Style = TKVNPaintStyle::psFill;
    shape(box);
    if (fPenWidth > 0) {
      p.Color = fColor;
      p.Style = TKVNPaintStyle::psStroke;
      p.StrokeWidth = pen;
      shape(box);
    }
  } else if (fPenWidth > 0) {
    p.Color = fBlackWhite ? kBlack : fColor;
    p.Style = TKVNPaintStyle::psStroke;
    p.StrokeWidth = pen;
    // With no fill under it the outline moves in by half its width: a pen of 4 pixels moves in by
    // 2, and its outer edge lies on the box.
    shape(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
  }

  // Millimetres to pixels, each axis with its own resolution: 2.54 mm at 300 dpi is 30 pixels. The
  // gaps use the horizontal resolution in both directions.
  const float mx = Margin() * d.Dpix / 25.4f, my = Margin() * d.Dpiy / 25.4f;
  const float gap = Gap() * d.Dpix / 25.4f, gv = GapValue() * d.Dpix / 25.4f;
  const float left = static_cast<float>(p1.x()) + mx, top = static_cast<float>(p1.y()) + my;
  const TRectF body{left, top, left + doc.GetDrawValue(GetWidth(), d.Dpix) - 2 * mx,
                    top + doc.GetDrawValue(GetHeight(), d.Dpiy) - 2 * my};
  const TLayout l = Layout(body, gap, gv, fShowTitle, fNutriType, fAngle, ValChar());

  if (l.HasTitle && l.TitleSize > 0 && !fTitle.isEmpty()) {
    const TKVNFont font{QStringLiteral("Arial"), l.TitleSize};
    const TKVNFontMetrics fm = FontMetrics(font);
    // These metrics stay when the layout has no cells; otherwise those of the cell letters replace
    // them below.
    fAscent = d.BaseValueY(fm.Ascent);
    fDescent = d.BaseValueY(fm.Descent);
    p.Color = fBlackWhite ? kBlack : fTitleColor;
    p.Style = TKVNPaintStyle::psFill;
    p.StrokeWidth = 0;
    c.Save();
    c.Translate(l.TitleX, l.TitleY);
    c.Rotate(-90.0f * static_cast<float>(l.TitleTurn));
    // TitleX and TitleY are the corner of the text box, so the baseline goes one ascent down in
    // the turned frame.
    c.DrawSimpleText(fTitle, 0, fm.Ascent, font, p);
    c.Restore();
  }
  if (l.Cells.empty()) return;

  const TKVNFont font{QStringLiteral("Arial"), l.CellSize - 2 * gv};
  const TKVNFontMetrics fm = FontMetrics(font);
  fAscent = d.BaseValueY(fm.Ascent);
  fDescent = d.BaseValueY(fm.Descent);
  const float irx = doc.GetDrawValue(InnerRadio(), d.Dpix), iry = doc.GetDrawValue(InnerRadio(), d.Dpiy);
  const int turn = static_cast<int>(fAngle) & 3;
  for (const TCell& cell : l.Cells) {
    const QRectF r = ToQRect(cell.Rect);
    p.ClearPathEffect();
    if (fBlackWhite && !cell.Selected) {
      p.Color = kBlack;
      p.Style = TKVNPaintStyle::psStroke;
      // Set for each outlined cell, because the letter of the cell before left the width at 0 and
      // the style at fill.
      p.StrokeWidth = pen;
    } else {
      // Letter counts from 0 for A, so it serves as the index of the colour and, added to A, as
      // the character: 2 gives C.
      p.Color = fBlackWhite ? kBlack : fColors[static_cast<std::size_t>(cell.Letter)];
      p.Style = TKVNPaintStyle::psFill;
    }
    if (fInnerRadio != 0)
      c.DrawRoundRect(r, irx, iry, p);
    else
      c.DrawRect(r, p);
    // Gaps that use up the cell leave no letter: a cell of 20 pixels with gaps of 10 gives size 0,
    // and the cell is drawn bare.
    if (font.Size <= 0) continue;
    p.Style = TKVNPaintStyle::psFill;
    p.StrokeWidth = 0;
    p.Color = fBlackWhite ? (cell.Selected ? kWhite : kBlack) : (cell.Selected ? fValueColor : fCharColor);
    const QString letter(QChar(u'A' + cell.Letter));
    float ox = 0, oy = 0;
    // Finds where the turned text box must start for its middle to fall on the cell's middle; the
    // turn below is about that start.
    TextBoxOrigin(TZORHorzAlign::haCenter, TZORVertAlign::vaCenter, fAngle, static_cast<float>(r.center().x()),
                  static_cast<float>(r.center().y()), MeasureText(font, letter), fm.Ascent + fm.Descent, 0, 0, ox,
                  oy);
    c.Save();
    c.Translate(ox, oy);
    c.Rotate(-90.0f * static_cast<float>(turn));
    c.DrawSimpleText(letter, 0, fm.Ascent, font, p);
    c.Restore();
  }
}

void TKVNNutriScore::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  TKVNBaseLabel& doc = ZOLab();
  int score = ValChar();
  const TZORFillType fill = FillType();
  if (fill != TZORFillType::ftNone)
    score = LetterOf(doc.DataValue(FillName(), GetFormat(), fill)).unicode() - u'A';

  const QPointF p1 = d.PrinterPointF(GetPoint(1)), p2 = d.PrinterPointF(GetPoint(2));
  const QRectF box(p1, p2);
  const float radius = fRadio > 0 ? RadioMM() * d.MMyToPto : 0;
  d.SetPrintStroke(fBlackWhite ? kBlack : fColor, GetPenWidth(), TKVNCap::cpButt, TZOLineType::iiSolid);
  if (fFill && !fBlackWhite) {
    c.Fill.Color = fBackColor;
    c.FillRect(box, radius, radius, 1);
  }
  if (fPenWidth > 0) c.DrawRect(box, radius, radius, 1);

  const float mx = Margin() * d.Dpix / 25.4f, my = Margin() * d.Dpiy / 25.4f;
  const float gap = Gap() * d.Dpix / 25.4f, gv = GapValue() * d.Dpix / 25.4f;
  const float left = static_cast<float>(p1.x()) + mx, top = static_cast<float>(p1.y()) + my;
  const TRectF body{left, top, left + doc.GetPrintValue(GetWidth(), d.Dpix) - 2 * mx,
                    top + doc.GetPrintValue(GetHeight(), d.Dpiy) - 2 * my};
  const TLayout l = Layout(body, gap, gv, fShowTitle, fNutriType, fAngle, score);
  // A fresh font drops any bold, italic or underline that an item printed earlier left on the
  // canvas.
  c.Font = TKVNCanvasFont{};
  c.Font.Family = QStringLiteral("Arial");

  // Text whose layout box starts at aOrigin, turned by aTurn quarter turns
  // about it.
  const auto text = [&](const QString& aText, QPointF aOrigin, int aTurn, TAlphaColor aColor) {
    c.SaveState();
    c.Fill.Color = aColor;
    c.Stroke.Color = aColor;
    c.Stroke.Thickness = 0;
    QPointF off;
    // Measured in the current c.Font, so the font size must be set before text is called. The
    // offset goes into the rectangle inside the turned frame, and so turns along with the text.
    MeasureTextOffset(c, aText, off);
    d.ResetMatrix(TZORDrawState::dsPrint);
    if (aTurn != 0) d.Rotate(-90.0f * static_cast<float>(aTurn));
    d.Translate(static_cast<float>(aOrigin.x()), static_cast<float>(aOrigin.y()));
    d.ApplyMatrix();
    c.FillText(QRectF(off, QSizeF(50000, 50000)), aText, false, 1, TKVNTextAlign::taLeading,
               TKVNTextAlign::taLeading);
    c.RestoreState();
    // Puts the plain print matrix back, as the next cell's rectangle is laid out in unturned page
    // coordinates.
    d.ResetMatrix(TZORDrawState::dsPrint);
    d.ApplyMatrix();
  };
  if (l.HasTitle && l.TitleSize > 0 && !fTitle.isEmpty()) {
    // Layout answers pixels, while the font size is made from millimetres: 100 pixels at 10 pixels
    // a millimetre are 10 mm.
    c.Font.Size = MMToFontSize(l.TitleSize / d.MMyToPto);
    text(fTitle, QPointF(l.TitleX, l.TitleY), l.TitleTurn, fBlackWhite ? kBlack : fTitleColor);
  }
  if (l.Cells.empty()) return;
  const float size = l.CellSize - 2 * gv;
  c.Font.Size = MMToFontSize(size / d.MMyToPto);
  const float inner = fInnerRadio > 0 ? InnerRadioMM() * d.MMyToPto : 0;
  const int turn = static_cast<int>(fAngle) & 3;
  for (const TCell& cell : l.Cells) {
    const QRectF r = ToQRect(cell.Rect);
    if (fBlackWhite && !cell.Selected) {
      d.SetPrintStroke(kBlack, GetPenWidth(), TKVNCap::cpButt, TZOLineType::iiSolid);
      if (fPenWidth > 0) c.DrawRect(r, inner, inner, 1);
    } else {
      c.Fill.Color = fBlackWhite ? kBlack : fColors[static_cast<std::size_t>(cell.Letter)];
      c.FillRect(r, inner, inner, 1);
    }
    if (size <= 0) continue;
    const QString letter(QChar(u'A' + cell.Letter));
    QSizeF ts;
    MeasureTextSize(c, letter, ts);
    float ox = 0, oy = 0;
    TextBoxOrigin(TZORHorzAlign::haCenter, TZORVertAlign::vaCenter, fAngle, static_cast<float>(r.center().x()),
                  static_cast<float>(r.center().y()), static_cast<float>(ts.width()),
                  static_cast<float>(ts.height()), 0, 0, ox, oy);
    text(letter, QPointF(ox, oy),
         turn, fBlackWhite ? (cell.Selected ? kWhite : kBlack) : (cell.Selected ? fValueColor : fCharColor));
  }
}
