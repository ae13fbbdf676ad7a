/*
 * Draws a single line of text for other renderers, on the screen or the printer canvas, with the
 * font height in millimetres scaled by its ratio. The screen function also serves as a measure,
 * since it answers the width even without a canvas. The printer function leaves its font, stroke
 * and fill on the canvas, as they are set before the state is saved.
 */
#include "render/label_text.h"

#include "render/calc.h"
#include "render/draw.h"

#include <cmath>
#include <numbers>

std::int32_t DrawLabelText(TKVNDraw& aDraw, const QString& aText, const TKVNLabelFont& aFont, float x, float y,
                           float aDegrees)
{
  TKVNFont font;
  font.Family = aFont.Name;
  font.Size = aFont.HeightMM * aDraw.MMyToPto * static_cast<float>(aFont.Ratio);
  font.Bold = aFont.Bold;
  font.Italic = aFont.Italic;
  const float width = MeasureText(font, aText);
  if (aDraw.kC == nullptr) return aDraw.BaseValueY(width);
  TKVNPaint& p = aDraw.kP;
  p.SetStrokeAndFill();
  p.Style = TKVNPaintStyle::psFill;
  p.AntiAlias = true;
  p.Color = aFont.Color;
  TKVNCanvas& c = *aDraw.kC;
  c.Save();
  // The move comes before the turn, so the text turns about (x, y).
  c.Translate(x, y);
  if (aDegrees != 0) c.Rotate(aDegrees);
  c.DrawSimpleText(aText, 0, 0, font, p);
  c.Restore();
  return aDraw.BaseValueY(width);
}

void PrintLabelText(TKVNDraw& aDraw, const QString& aText, const TKVNLabelFont& aFont, QPointF aAnchor,
                    float aDegrees, bool aTurnOffset)
{
  if (aDraw.pC == nullptr || aText.isEmpty()) return;
  TKVNCanvas& c = *aDraw.pC;
  c.Font.Family = aFont.Name;
  c.Font.Size = MMToFontSize(aFont.HeightMM) * static_cast<float>(aFont.Ratio);
  c.Font.Bold = aFont.Bold;
  c.Font.Italic = aFont.Italic;
  c.Font.Underline = aFont.Underline;
  c.Stroke.Color = aFont.Color;
  c.Stroke.Thickness = 0;
  c.Stroke.Dash = TKVNDashKind::dkSolid;
  c.Fill.Color = aFont.Color;
  c.Fill.None = false;
  QPointF offset;
  // Has to follow the font settings, which the measure depends on.
  MeasureTextOffset(c, aText, offset);
  if (aTurnOffset && aDegrees != 0) {
    // Turns the offset with the text: (3, 4) at 90 degrees becomes (-4, 3).
    const double a = aDegrees * std::numbers::pi / 180.0;
    offset = QPointF(offset.x() * std::cos(a) - offset.y() * std::sin(a),
                     offset.x() * std::sin(a) + offset.y() * std::cos(a));
  }
  aAnchor += offset;
  c.SaveState();
  aDraw.ResetMatrix(TZORDrawState::dsPrint);
  if (aDegrees != 0) aDraw.Rotate(aDegrees);
  aDraw.Translate(static_cast<float>(aAnchor.x()), static_cast<float>(aAnchor.y()));
  aDraw.ApplyMatrix();
  c.FillText(QRectF(0, 0, 50000, 50000), aText, false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
  c.RestoreState();
}
