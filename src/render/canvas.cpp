/*
 * Turns the program's drawing calls into QPainter calls, for the screen and for the printer. One
 * set of calls takes a paint, and for text a font, with each call; the printer calls read the
 * Stroke, Fill and Font the caller set on the canvas beforehand. Both sets share one painter, so
 * each shape or text call sets the antialiasing, opacity, pen or brush it depends on and assumes
 * nothing from the call before. Text is measured and drawn from the same font builder, so that
 * layout and output agree. Printer text also keeps its measured lines until the font or the device
 * resolution changes.
 */
#include "render/canvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// fromRgba keeps the alpha byte; building a QColor straight from the number would make the colour
// opaque.
QColor ToQColor(TAlphaColor aColor) { return QColor::fromRgba(aColor); }

Qt::PenCapStyle ToQt(TKVNCap aCap)
{
  switch (aCap) {
    case TKVNCap::cpButt: return Qt::FlatCap;
    case TKVNCap::cpSquare: return Qt::SquareCap;
    default: return Qt::RoundCap;
  }
}

Qt::PenJoinStyle ToQt(TKVNJoin aJoin)
{
  switch (aJoin) {
    case TKVNJoin::jnMiter: return Qt::MiterJoin;
    case TKVNJoin::jnBevel: return Qt::BevelJoin;
    default: return Qt::RoundJoin;
  }
}

// TextDontClip lets text that is larger than its rectangle run over the edge instead of being cut
// off.
int ToQtFlags(TKVNTextAlign aHorz, TKVNTextAlign aVert, bool aWordWrap)
{
  int flags = Qt::TextDontClip;
  switch (aHorz) {
    case TKVNTextAlign::taLeading: flags |= Qt::AlignLeft; break;
    case TKVNTextAlign::taCenter: flags |= Qt::AlignHCenter; break;
    case TKVNTextAlign::taTrailing: flags |= Qt::AlignRight; break;
  }
  switch (aVert) {
    case TKVNTextAlign::taLeading: flags |= Qt::AlignTop; break;
    case TKVNTextAlign::taCenter: flags |= Qt::AlignVCenter; break;
    case TKVNTextAlign::taTrailing: flags |= Qt::AlignBottom; break;
  }
  if (aWordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

// A stroke of Qt in which dash lengths count in pen widths (a hairline's in
// pixels).
void SetDash(QPen& aPen, const float* aLengths, int aCount, float aOffset, float aUnit)
{
  // Qt wants dash and gap in pairs, so an odd or too short list leaves the pen solid.
  if (aCount < 2 || aCount % 2 != 0) return;
  QList<qreal> pattern;
  pattern.reserve(aCount);
  for (int i = 0; i < aCount; ++i) {
    // Lengths are divided by the unit because Qt multiplies them by the pen width again: lengths 6
    // and 4 with a unit of 2 become 3 and 2. Zero and negative lengths are raised to 0.001.
    const double v = aLengths[i] / aUnit;
    if (!std::isfinite(v)) return;  // leave the stroke solid
    pattern << std::max(v, 1e-3);
  }
  aPen.setDashPattern(pattern);
  if (std::isfinite(aOffset / aUnit)) aPen.setDashOffset(aOffset / aUnit);
}

// Angles come in as degrees that grow clockwise on the page, while Qt counts counter-clockwise,
// hence the minus signs. With aUseCenter the result is a closed pie slice, otherwise an open arc
// with no line leading to its start.
QPainterPath ArcPath(const QRectF& aOval, float aStart, float aSweep, bool aUseCenter)
{
  QPainterPath path;
  if (aUseCenter) {
    path.moveTo(aOval.center());
    path.arcTo(aOval, -aStart, -aSweep);
    path.closeSubpath();
  } else {
    path.arcMoveTo(aOval, -aStart);
    path.arcTo(aOval, -aStart, -aSweep);
  }
  return path;
}

}  // namespace

// ---------------------------------------------------------------- paint

void TKVNPaint::SetDash(std::initializer_list<float> aIntervals, float aPhase) noexcept
{
  // A list that is too long, too short or odd is refused as a whole, and this also drops an effect
  // set earlier. The intervals are copied into the paint, so the caller's list need not outlive
  // the call.
  const int n = static_cast<int>(aIntervals.size());
  if (n > kMaxIntervals || n < 2 || n % 2 != 0) {
    Effect = TKVNPathEffect::peNone;
    return;
  }
  std::copy(aIntervals.begin(), aIntervals.end(), Intervals.begin());
  IntervalCount = n;
  Phase = aPhase;
  Effect = TKVNPathEffect::peDash;
}

// ---------------------------------------------------------------- path

void TKVNPath::MoveTo(float x, float y)
{
  // fOpen tells whether a contour is under way that the next segment may extend; closed shapes and
  // Close clear it.
  fPath.moveTo(x, y);
  fOpen = true;
}

void TKVNPath::LineTo(float x, float y)
{
  // After a closed contour, or on an empty path, a new contour is opened at Qt's current position,
  // so that the line does not extend a finished shape.
  if (!fOpen) MoveTo(fPath.currentPosition().x(), fPath.currentPosition().y());
  fPath.lineTo(x, y);
}

void TKVNPath::QuadTo(float x1, float y1, float x2, float y2)
{
  if (!fOpen) MoveTo(fPath.currentPosition().x(), fPath.currentPosition().y());
  fPath.quadTo(x1, y1, x2, y2);
}

void TKVNPath::CubicTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
  if (!fOpen) MoveTo(fPath.currentPosition().x(), fPath.currentPosition().y());
  fPath.cubicTo(x1, y1, x2, y2, x3, y3);
}

void TKVNPath::ArcTo(const QRectF& aOval, float aStart, float aSweep)
{
  // Without an open contour the arc starts on its own; with one, Qt's arcTo first draws a straight
  // line from the current point to the start of the arc.
  if (!fOpen) fPath.arcMoveTo(aOval, -aStart);
  fPath.arcTo(aOval, -aStart, -aSweep);
  fOpen = true;
}

// Unlike ArcTo this begins a new contour even when one is open, so no joining line appears. The
// contour stays open, and a LineTo that follows continues from the end of the arc.
void TKVNPath::AddArc(const QRectF& aOval, float aStart, float aSweep)
{
  fPath.arcMoveTo(aOval, -aStart);
  fPath.arcTo(aOval, -aStart, -aSweep);
  fOpen = true;
}

// Rounds the corner at (x1, y1) between the current point and (x2, y2): a line to the first
// tangent point, then an arc that ends at the second. From (0,0) with corner (10,0), end (10,10)
// and radius 4, dist is 4, the line ends at (6,0), and the arc about (6,4) sweeps 90 degrees to
// (10,4). The path does not go on to (x2, y2); the caller adds that line.
void TKVNPath::TangentArcTo(float x1, float y1, float x2, float y2, float aRadius)
{
  if (!fOpen) MoveTo(fPath.currentPosition().x(), fPath.currentPosition().y());
  const QPointF p0 = fPath.currentPosition();
  // Unit directions into and out of the corner at (x1, y1).
  const double bx = x1 - p0.x(), by = y1 - p0.y(), ax = x2 - x1, ay = y2 - y1;
  const double bl = std::hypot(bx, by), al = std::hypot(ax, ay);
  // A point that coincides with the corner has no direction and would divide by zero below; such a
  // corner, or one without a radius, stays sharp.
  if (aRadius <= 0 || bl == 0 || al == 0) {
    fPath.lineTo(x1, y1);
    return;
  }
  const double ubx = bx / bl, uby = by / bl, uax = ax / al, uay = ay / al;
  // Despite their names these are the plain cosine and sine of the turning angle, taken from the
  // dot and cross products of the two unit directions.
  const double cosh = ubx * uax + uby * uay;
  const double sinh = ubx * uay - uby * uax;
  // When both directions lie on one line there is no corner to round, and the division by sinh
  // below would blow up.
  if (std::fabs(sinh) < 1e-6) {
    fPath.lineTo(x1, y1);
    return;
  }
  // The tangent points lie dist before and after the corner.
  const double dist = std::fabs(aRadius * (1 - cosh) / sinh);
  const double tx = x1 - dist * ubx, ty = y1 - dist * uby;
  const double ex = x1 + dist * uax, ey = y1 + dist * uay;
  // The centre lies a radius from the first tangent point, on the side the
  // path turns to (clockwise on the page when sinh > 0).
  const double nx = sinh > 0 ? -uby : uby, ny = sinh > 0 ? ubx : -ubx;
  const double cx = tx + aRadius * nx, cy = ty + aRadius * ny;
  const double start = std::atan2(ty - cy, tx - cx) * 180 / kPi;
  // atan2 jumps at 180 degrees, so the difference is brought back to the short way round: from 170
  // to -170 it is -340, which becomes 20.
  double sweep = (std::atan2(ey - cy, ex - cx) - std::atan2(ty - cy, tx - cx)) * 180 / kPi;
  while (sweep > 180) sweep -= 360;
  while (sweep < -180) sweep += 360;
  fPath.lineTo(tx, ty);
  const QRectF oval(cx - aRadius, cy - aRadius, 2.0 * aRadius, 2.0 * aRadius);
  fPath.arcTo(oval, -start, -sweep);
}

// The rectangle is a closed contour of its own, so a LineTo after it opens a new contour rather
// than extending the rectangle.
void TKVNPath::AddRect(const QRectF& aRect)
{
  fPath.addRect(aRect);
  fOpen = false;
}

void TKVNPath::AddOval(const QRectF& aRect)
{
  fPath.addEllipse(aRect);
  fOpen = false;
}

void TKVNPath::Close()
{
  fPath.closeSubpath();
  fOpen = false;
}

// ---------------------------------------------------------------- fonts

const QPaintDevice& Reference96Device()
{
  // Built on the first call and kept for the life of the program, so measurements on it do not
  // depend on the resolution of a screen or printer.
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setDotsPerMeterX(3780);  // 96.01 dpi, which Qt reports as 96
    image.setDotsPerMeterY(3780);
    return image;
  }();
  return device;
}

QFont MakeQFont(const QString& aFamily, double aPixels, bool aBold, bool aItalic, int aDeviceDpi)
{
  QFont font(aFamily);
  // Qt ignores a point size of zero or less and would keep the default size, so such sizes, and
  // ones that are not finite, become 0.01 pixel.
  const double pixels = std::isfinite(aPixels) && aPixels > 0.01 ? aPixels : 0.01;
  // Points are 1/72 inch: 1000 pixels at 96 dpi are 750 points, which a 96 dpi device turns back
  // into 1000 pixels.
  font.setPointSizeF(pixels * 72.0 / (aDeviceDpi > 0 ? aDeviceDpi : 96));
  font.setWeight(aBold ? QFont::Bold : QFont::Normal);
  font.setItalic(aItalic);
  // Hinting would fit glyphs to the pixel grid of one size, and results measured at one size could
  // not be scaled to another.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

TKVNFontMetrics FontMetricsAt(const QString& aFamily, bool aBold, bool aItalic, double aPixels)
{
  // Measured at 1000 pixels and scaled by aPixels / 1000, so the metrics grow in proportion to the
  // size: an ascent of 900 at the reference gives 10.8 at 12 pixels.
  constexpr double kReference = 1000;
  const QFontMetricsF fm(MakeQFont(aFamily, kReference, aBold, aItalic, 96), &Reference96Device());
  const double f = aPixels / kReference;
  TKVNFontMetrics m;
  m.Ascent = static_cast<float>(fm.ascent() * f);
  m.Descent = static_cast<float>(fm.descent() * f);
  m.UnderlinePosition = static_cast<float>(fm.underlinePos() * f);
  m.UnderlineThickness = static_cast<float>(fm.lineWidth() * f);
  return m;
}

TKVNFontMetrics FontMetrics(const TKVNFont& aFont)
{
  return FontMetricsAt(aFont.Family, aFont.Bold, aFont.Italic, aFont.Size);
}

float MeasureText(const TKVNFont& aFont, QStringView aText)
{
  if (aText.isEmpty()) return 0;
  // Measured large and scaled: at text sizes the font engine gives advances
  // in whole pixels.
  constexpr double kReference = 1000;
  const QFontMetricsF fm(MakeQFont(aFont.Family, kReference, aFont.Bold, aFont.Italic, 96), &Reference96Device());
  // ScaleX stretches the width on top of the size: an advance of 5000 at the reference with Size
  // 12 and ScaleX 0.5 gives 30.
  return static_cast<float>(fm.horizontalAdvance(aText.toString()) * aFont.Size / kReference * aFont.ScaleX);
}

// ---------------------------------------------------------------- canvas

TKVNCanvas::TKVNCanvas(QPainter& aPainter) : fPainter(aPainter), fBase(aPainter.worldTransform()) {}

int TKVNCanvas::DeviceDpiY() const
{
  const QPaintDevice* device = fPainter.device();
  return device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
}

void TKVNCanvas::Save() { fPainter.save(); }
void TKVNCanvas::Restore() { fPainter.restore(); }
void TKVNCanvas::Translate(float x, float y) { fPainter.translate(x, y); }
void TKVNCanvas::Rotate(float aDegrees) { fPainter.rotate(aDegrees); }
void TKVNCanvas::Scale(float sx, float sy) { fPainter.scale(sx, sy); }
// Both clips intersect with the one in force, so a clip can shrink but not grow again until
// Restore brings back the saved state.
void TKVNCanvas::ClipRect(const QRectF& aRect) { fPainter.setClipRect(aRect, Qt::IntersectClip); }
void TKVNCanvas::ClipPath(const TKVNPath& aPath) { fPainter.setClipPath(aPath.Qt(), Qt::IntersectClip); }

void TKVNCanvas::ApplyPaint(const TKVNPaint& aPaint, double aWidthScale)
{
  fPainter.setRenderHint(QPainter::Antialiasing, aPaint.AntiAlias);
  // Transparency comes from the alpha of the colour here; an opacity left on the painter by a
  // printer call would otherwise fade this shape as well.
  fPainter.setOpacity(1);
  const QColor color = ToQColor(aPaint.Color);
  if (aPaint.Style == TKVNPaintStyle::psFill) {
    fPainter.setPen(Qt::NoPen);
    fPainter.setBrush(color);
    return;
  }
  // A negative width counts as 0, and a pen of width 0 is a hairline of one device pixel at any
  // scale.
  QPen pen(color);
  // Dash lengths count in pen widths, so a widened pen keeps its dashes.
  pen.setWidthF(std::max(aPaint.StrokeWidth, 0.0f) * aWidthScale);
  pen.setCapStyle(ToQt(aPaint.Cap));
  pen.setJoinStyle(ToQt(aPaint.Join));
  // The unit is the unscaled stroke width. With width 2, intervals 8 and 4 and a width scale of
  // 10, the pen is 20 wide and the pattern 4 and 2, so the dashes come out 80 and 40 long, scaled
  // like the shape.
  if (aPaint.Effect == TKVNPathEffect::peDash)
    SetDash(pen, aPaint.Intervals.data(), aPaint.IntervalCount, aPaint.Phase,
            aPaint.StrokeWidth > 0 ? aPaint.StrokeWidth : 1.0f);
  fPainter.setPen(pen);
  fPainter.setBrush(Qt::NoBrush);
}

// Applies the paint and answers whether the caller has to draw in device coordinates. On true the
// painter's transform is the identity: the caller maps its geometry through aWorld and then calls
// EndDevicePaint, or everything drawn later is misplaced. On false the transform is untouched and
// the shape is drawn as given.
bool TKVNCanvas::BeginDevicePaint(const TKVNPaint& aPaint, QTransform& aWorld)
{
  if (DeviceCurves) {
    const QTransform& t = fPainter.worldTransform();
    // Just an even enlargement without rotation or mirroring qualifies, with or without a shift.
    // There a rectangle maps to a rectangle, angles stay the same, and one factor serves for both
    // the pen and the radii.
    if (t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() > 1) {
      // Copied before the transform is reset, because t refers to the painter's own transform and
      // would change with it.
      aWorld = t;
      ApplyPaint(aPaint, t.m11());
      fPainter.setWorldTransform(QTransform());
      return true;
    }
  }
  ApplyPaint(aPaint);
  return false;
}

void TKVNCanvas::EndDevicePaint(const QTransform& aWorld) { fPainter.setWorldTransform(aWorld); }

void TKVNCanvas::DrawLine(float x0, float y0, float x1, float y1, const TKVNPaint& aPaint)
{
  // A line is always stroked, whatever the paint's style.
  if (aPaint.Style == TKVNPaintStyle::psStroke) {
    ApplyPaint(aPaint);
  } else {
    TKVNPaint stroked = aPaint;
    stroked.Style = TKVNPaintStyle::psStroke;
    ApplyPaint(stroked);
  }
  fPainter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

void TKVNCanvas::DrawRect(const QRectF& aRect, const TKVNPaint& aPaint)
{
  // A filled rectangle has no curve to flatten.
  QTransform world;
  if (aPaint.Style != TKVNPaintStyle::psStroke) {
    ApplyPaint(aPaint);
  } else if (BeginDevicePaint(aPaint, world)) {
    fPainter.drawRect(world.mapRect(aRect.normalized()));
    EndDevicePaint(world);
    return;
  }
  fPainter.drawRect(aRect.normalized());
}

void TKVNCanvas::DrawRects(const std::vector<QRectF>& aRects, const TKVNPaint& aPaint)
{
  if (aPaint.Style == TKVNPaintStyle::psStroke) {
    for (const QRectF& r : aRects) DrawRect(r, aPaint);
    return;
  }
  ApplyPaint(aPaint);
  if (aPaint.AntiAlias) {
    // Two rectangles drawn apart each cover half of a pixel they share and
    // leave it lighter than either; one path covers it once.
    QPainterPath shape;
    // With the winding rule overlapping rectangles stay filled, where Qt's default odd-even rule
    // would leave a hole. Normalizing gives them all the same direction, so their windings add up
    // and do not cancel.
    shape.setFillRule(Qt::WindingFill);
    for (const QRectF& r : aRects) shape.addRect(r.normalized());
    fPainter.drawPath(shape);
    return;
  }
  // Each its own fill, as DrawRect does (see FillRects).
  for (const QRectF& r : aRects) fPainter.drawRect(r.normalized());
}

void TKVNCanvas::DrawRoundRect(const QRectF& aRect, float rx, float ry, const TKVNPaint& aPaint)
{
  const QRectF r = aRect.normalized();
  if (!(rx > 0 && ry > 0)) {
    DrawRect(r, aPaint);
    return;
  }
  // Each radius is held to half its side: radii of 3 on a box 10 by 4 become 3 and 2.
  const qreal rxc = std::min<qreal>(rx, r.width() / 2), ryc = std::min<qreal>(ry, r.height() / 2);
  QTransform world;
  if (BeginDevicePaint(aPaint, world)) {
    fPainter.drawRoundedRect(world.mapRect(r), rxc * world.m11(), ryc * world.m22(), Qt::AbsoluteSize);
    EndDevicePaint(world);
    return;
  }
  fPainter.drawRoundedRect(r, rxc, ryc, Qt::AbsoluteSize);
}

void TKVNCanvas::DrawOval(const QRectF& aRect, const TKVNPaint& aPaint)
{
  QTransform world;
  if (BeginDevicePaint(aPaint, world)) {
    fPainter.drawEllipse(world.mapRect(aRect.normalized()));
    EndDevicePaint(world);
    return;
  }
  fPainter.drawEllipse(aRect.normalized());
}

void TKVNCanvas::DrawArc(const QRectF& aOval, float aStart, float aSweep, bool aUseCenter, const TKVNPaint& aPaint)
{
  QTransform world;
  if (BeginDevicePaint(aPaint, world)) {
    // The transform is an even enlargement here, so mapping the oval is enough and the angles stay
    // as they are.
    fPainter.drawPath(ArcPath(world.mapRect(aOval), aStart, aSweep, aUseCenter));
    EndDevicePaint(world);
    return;
  }
  fPainter.drawPath(ArcPath(aOval, aStart, aSweep, aUseCenter));
}

void TKVNCanvas::DrawPath(const TKVNPath& aPath, const TKVNPaint& aPaint)
{
  QTransform world;
  if (BeginDevicePaint(aPaint, world)) {
    fPainter.drawPath(world.map(aPath.Qt()));
    EndDevicePaint(world);
    return;
  }
  fPainter.drawPath(aPath.Qt());
}

// The point (x, y) is the left end of the baseline, not the top of the text. The painter's state
// is saved and restored around the call, since the move, the scales, the font and the pen would
// affect later drawing.
void TKVNCanvas::DrawSimpleText(QStringView aText, float x, float y, const TKVNFont& aFont, const TKVNPaint& aPaint)
{
  if (aText.isEmpty() || !(aFont.Size > 0)) return;
  // Laid out at a large size and scaled down, so that the glyphs stand at
  // the face's own advances, as MeasureText gives them: at text sizes the
  // font engine rounds each advance to whole pixels.
  constexpr double kReference = 1000;
  const double k = aFont.Size / kReference;
  // The font is built for the resolution of the painter's own device, so that it is 1000 units
  // high there whatever the dpi; k then brings it to the wanted size, 0.012 for Size 12.
  const QFont font(MakeQFont(aFont.Family, kReference, aFont.Bold, aFont.Italic, DeviceDpiY()), fPainter.device());
  const QString text = aText.toString();
  const QColor color = ToQColor(aPaint.Color);
  fPainter.save();
  fPainter.setRenderHint(QPainter::Antialiasing, aPaint.AntiAlias);
  fPainter.setRenderHint(QPainter::TextAntialiasing, aPaint.AntiAlias);
  fPainter.setOpacity(1);
  fPainter.translate(x, y);
  if (aFont.ScaleX != 1 && aFont.ScaleX > 0) fPainter.scale(aFont.ScaleX, 1);
  // A PDF keeps filled text as text (searchable, its font embedded once as
  // a subset): the thin stroke that thickens it on a raster would make the
  // PDF engine draw every glyph as a path. Outlined text stays a path.
  const QPaintEngine* engine = fPainter.paintEngine();
  const bool keepsText = engine != nullptr && engine->type() == QPaintEngine::Pdf;
  const bool outlined = aPaint.Style == TKVNPaintStyle::psStroke ||
                        (aPaint.Effect == TKVNPathEffect::peStrokeAndFill && aPaint.StrokeWidth > 0 && !keepsText);
  if (!outlined) {
    fPainter.scale(k, k);
    fPainter.setFont(font);
    fPainter.setPen(color);
    fPainter.drawText(QPointF(0, 0), text);
  } else {
    QPainterPath large;
    large.addText(QPointF(0, 0), font, text);
    // The outline is scaled as geometry and not through the painter, because the painter's scale
    // would shrink the pen by k too and the stroke would all but vanish.
    const QPainterPath glyphs = QTransform::fromScale(k, k).map(large);
    QPen pen(color);
    pen.setWidthF(aPaint.StrokeWidth);
    pen.setJoinStyle(ToQt(aPaint.Join));
    // Filled before the stroke, which thickens the glyphs from their edge outwards and inwards.
    if (aPaint.Style == TKVNPaintStyle::psFill) fPainter.fillPath(glyphs, color);
    fPainter.strokePath(glyphs, pen);
  }
  fPainter.restore();
}

void TKVNCanvas::DrawImageRect(const QImage& aImage, const QRectF& aSrc, const QRectF& aDst, bool aSmooth)
{
  fPainter.setRenderHint(QPainter::SmoothPixmapTransform, aSmooth);
  fPainter.setOpacity(1);
  fPainter.drawImage(aDst, aImage, aSrc);
}

// ---------------------------------------------------------------- printer calls

void TKVNCanvas::SaveState()
{
  // Keeps the three styles together with the painter's state; plain Save leaves the styles out.
  // Both pairs use the painter's one stack, so their calls must nest properly.
  fStates.push_back({Stroke, Fill, Font});
  fPainter.save();
}

void TKVNCanvas::RestoreState()
{
  // A call without a matching SaveState does nothing, so it cannot pop a state that Save put on
  // the painter.
  if (fStates.empty()) return;
  Stroke = fStates.back().Stroke;
  Fill = fStates.back().Fill;
  Font = fStates.back().Font;
  fStates.pop_back();
  fPainter.restore();
}

// Replaces all moves and scales made so far, but keeps the transform the painter had when the
// canvas was made. aMatrix works first: a shift by 10 on a base that doubles lands at 20.
void TKVNCanvas::SetMatrix(const QTransform& aMatrix) { fPainter.setWorldTransform(aMatrix * fBase); }

void TKVNCanvas::ApplyStroke(float aOpacity)
{
  fPainter.setRenderHint(QPainter::Antialiasing, PrinterAntiAlias);
  fPainter.setOpacity(aOpacity);
  QPen pen(ToQColor(Stroke.Color));
  // A thickness that is not finite or not above 0 gives the hairline pen.
  const float width = std::isfinite(Stroke.Thickness) && Stroke.Thickness > 0 ? Stroke.Thickness : 0.0f;
  pen.setWidthF(width);
  pen.setCapStyle(ToQt(Stroke.Cap));
  pen.setJoinStyle(ToQt(Stroke.Join));
  // The unit is 1, so CustomDash counts in thicknesses: a dash of 2 with thickness 3 is 6 long.
  // The other dash kinds are drawn solid here.
  if (Stroke.Dash == TKVNDashKind::dkCustom)
    SetDash(pen, Stroke.CustomDash.data(), static_cast<int>(Stroke.CustomDash.size()), Stroke.DashOffset, 1.0f);
  fPainter.setPen(pen);
  fPainter.setBrush(Qt::NoBrush);
}

// False means there is nothing to fill and the painter was left as it was, with an older pen and
// brush, so the caller must not draw.
bool TKVNCanvas::ApplyFill(float aOpacity)
{
  if (Fill.None) return false;
  fPainter.setRenderHint(QPainter::Antialiasing, PrinterAntiAlias);
  fPainter.setOpacity(aOpacity);
  fPainter.setPen(Qt::NoPen);
  fPainter.setBrush(ToQColor(Fill.Color));
  return true;
}

void TKVNCanvas::DrawLine(const QPointF& aP1, const QPointF& aP2, float aOpacity)
{
  ApplyStroke(aOpacity);
  fPainter.drawLine(aP1, aP2);
}

void TKVNCanvas::DrawRect(const QRectF& aRect, float rx, float ry, float aOpacity)
{
  ApplyStroke(aOpacity);
  if (rx > 0 && ry > 0)
    fPainter.drawRoundedRect(aRect.normalized(), rx, ry, Qt::AbsoluteSize);
  else
    fPainter.drawRect(aRect.normalized());
}

void TKVNCanvas::FillRect(const QRectF& aRect, float rx, float ry, float aOpacity)
{
  if (!ApplyFill(aOpacity)) return;
  if (rx > 0 && ry > 0)
    fPainter.drawRoundedRect(aRect.normalized(), rx, ry, Qt::AbsoluteSize);
  else
    fPainter.drawRect(aRect.normalized());
}

void TKVNCanvas::FillRects(const std::vector<QRectF>& aRects, float aOpacity)
{
  if (aRects.empty() || !ApplyFill(aOpacity)) return;
  // Each its own fill: a PDF viewer snaps a lone rectangle's edges to its
  // pixels, so thin bars look as sharp as they print.
  for (const QRectF& r : aRects) fPainter.drawRect(r);
}

void TKVNCanvas::DrawEllipse(const QRectF& aRect, float aOpacity)
{
  ApplyStroke(aOpacity);
  fPainter.drawEllipse(aRect.normalized());
}

void TKVNCanvas::FillEllipse(const QRectF& aRect, float aOpacity)
{
  if (ApplyFill(aOpacity)) fPainter.drawEllipse(aRect.normalized());
}

void TKVNCanvas::DrawArc(const QPointF& aCenter, const QPointF& aRadius, float aStart, float aSweep, float aOpacity)
{
  ApplyStroke(aOpacity);
  // The radii are half axes: centre (50,50) with radii (20,10) gives a box from (30,40), 40 wide
  // and 20 high.
  const QRectF oval(aCenter.x() - aRadius.x(), aCenter.y() - aRadius.y(), 2 * aRadius.x(), 2 * aRadius.y());
  fPainter.drawPath(ArcPath(oval, aStart, aSweep, false));
}

void TKVNCanvas::DrawPolygon(const QPolygonF& aPolygon, float aOpacity)
{
  ApplyStroke(aOpacity);
  fPainter.drawPolygon(aPolygon);
}

// Qt fills a polygon by the odd-even rule unless told otherwise, so a polygon that crosses itself
// has unfilled parts.
void TKVNCanvas::FillPolygon(const QPolygonF& aPolygon, float aOpacity)
{
  if (ApplyFill(aOpacity)) fPainter.drawPolygon(aPolygon);
}

void TKVNCanvas::DrawPath(const TKVNPath& aPath, float aOpacity)
{
  ApplyStroke(aOpacity);
  fPainter.drawPath(aPath.Qt());
}

void TKVNCanvas::FillPath(const TKVNPath& aPath, float aOpacity)
{
  if (ApplyFill(aOpacity)) fPainter.drawPath(aPath.Qt());
}

// Keeps the last font built and builds again when Font or the device's dpi differs, dropping all
// measured lines, which belong to the old font. Size counts in 1/96 inch: 12 on a 600 dpi device
// is 75 pixels, or 9 points.
QFont TKVNCanvas::CanvasQFont() const
{
  const int dpi = DeviceDpiY();
  if (fFontKey && fFontKey->first == Font && fFontKey->second == dpi) return fFont;
  fMeasured.clear();
  QFont font(MakeQFont(Font.Family, static_cast<double>(Font.Size) * dpi / 96.0, Font.Bold, Font.Italic, dpi),
             fPainter.device());
  font.setUnderline(Font.Underline);
  font.setStrikeOut(Font.StrikeOut);
  fFontKey.emplace(Font, dpi);
  fFont = font;
  return font;
}

namespace {

// One line of left-to-right text set in the font alone: no control
// character, no right-to-left or complex script, no soft hyphen, no space at
// its end (a laid-out line leaves trailing spaces out of its width), and
// every character in the font itself (a fallback font could make the line
// taller). Such a line is laid out once, top-left, and its layout kept for
// measuring and drawing alike; its box is its width by the font's height.
bool PlainLine(QStringView aText, const QFontMetricsF& aMetrics)
{
  if (aText.isEmpty() || aText.back().isSpace()) return false;
  for (const QChar c : aText) {
    const char16_t u = c.unicode();
    // The limit at 0x0590 shuts out Hebrew, Arabic and everything above, surrogates and
    // typographic punctuation included, so a line with an en dash takes the general route.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= 0x0590 || !aMetrics.inFont(c)) return false;
  }
  return true;
}

}  // namespace

void TKVNCanvas::FillText(const QRectF& aRect, QStringView aText, bool aWordWrap, float aOpacity, TKVNTextAlign aHorz,
                          TKVNTextAlign aVert)
{
  if (aText.isEmpty() || Fill.None || !(Font.Size > 0)) return;
  fPainter.setRenderHint(QPainter::Antialiasing, PrinterAntiAlias);
  fPainter.setRenderHint(QPainter::TextAntialiasing, PrinterAntiAlias);
  fPainter.setOpacity(aOpacity);
  fPainter.setFont(CanvasQFont());
  fPainter.setPen(ToQColor(Fill.Color));
  if (!aWordWrap && aHorz == TKVNTextAlign::taLeading && aVert == TKVNTextAlign::taLeading) {
    // The reference points into the cache and holds until the next call of Measured, which may
    // empty or regrow it.
    const TMeasured& line = Measured(aText);
    if (line.Layout) {
      // The layout holds no colour of its own and takes the pen set above, so a change of Fill
      // needs no new layout.
      line.Layout->draw(&fPainter, aRect.topLeft());
      return;
    }
  }
  fPainter.drawText(aRect, ToQtFlags(aHorz, aVert, aWordWrap), aText.toString());
}

// Uses the same flags and font as FillText, so the box matches where that call puts the text.
QRectF TKVNCanvas::MeasureText(const QRectF& aRect, QStringView aText, bool aWordWrap, TKVNTextAlign aHorz,
                               TKVNTextAlign aVert) const
{
  const QFontMetricsF fm(CanvasQFont(), fPainter.device());
  return fm.boundingRect(aRect, ToQtFlags(aHorz, aVert, aWordWrap), aText.toString());
}

QRectF TKVNCanvas::MeasureTextBox(QStringView aText) const { return Measured(aText).Box; }

// Answers the text's box and, for a plain line, its layout, making them on first use. The result
// is owned by the cache; copy what must outlive the next call.
const TKVNCanvas::TMeasured& TKVNCanvas::Measured(QStringView aText) const
{
  (void)CanvasQFont();  // empties the boxes kept when the font changed
  QString text = aText.toString();
  const auto known = fMeasured.constFind(text);
  if (known != fMeasured.constEnd()) return *known;
  TMeasured measured;
  const QFontMetricsF fm(fFont, fPainter.device());
  if (PlainLine(text, fm)) {
    // Laid out as the painter lays out a top-left line, its glyphs kept.
    measured.Layout = std::make_shared<QTextLayout>(text, fFont, fPainter.device());
    QTextLayout& layout = *measured.Layout;
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(fPainter.layoutDirection());
    layout.setTextOption(option);
    // Keeps the shaped glyphs after endLayout, so that later draws do not shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // One line takes the whole text, since PlainLine has ruled out characters that would break it.
    QTextLine line = layout.createLine();
    line.setLineWidth(50000);
    layout.endLayout();
    // The painter's box is as tall as the font; a line rounds its height up.
    measured.Box = QRectF(0, 0, line.naturalTextWidth(), fm.height());
  } else {
    measured.Box = MeasureText(QRectF(0, 0, 50000, 20000), text, false, TKVNTextAlign::taLeading,
                               TKVNTextAlign::taLeading);
  }
  // Emptied before the insert and not after, so the entry whose reference is returned survives;
  // the cache holds at most 512 texts.
  if (fMeasured.size() >= 512) fMeasured.clear();
  return *fMeasured.insert(std::move(text), std::move(measured));
}
