// The drawing layer: the arc angle sign, the tangent arc, paths that start
// and close contours, the printer calls and text on both call styles.

#include "render/canvas.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

TKVNPaint Stroke(float aWidth)
{
  TKVNPaint p;
  p.Style = TKVNPaintStyle::psStroke;
  p.StrokeWidth = aWidth;
  return p;
}

}  // namespace

TEST(Canvas, ArcAnglesTurnClockwiseOnThePage)
{
  // From 3 o'clock over +90 degrees the arc ends at 6 o'clock: the lower
  // right quarter of the circle, as on the printer canvas.
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    const QImage image = PaintImage(QSize(100, 100), 96, state, [](TKVNDraw& d) {
      const QRectF oval(10, 10, 80, 80);
      if (d.pC != nullptr)
        d.pC->DrawArc(oval.center(), QPointF(40, 40), 0, 90, 1);
      else
        d.kC->DrawArc(oval, 0, 90, false, Stroke(3));
    });
    EXPECT_GT(InkCount(image, QRect(75, 75, 20, 20)), 5) << "lower right";
    EXPECT_EQ(InkCount(image, QRect(60, 5, 35, 35)), 0) << "upper right";
    EXPECT_EQ(InkCount(image, QRect(5, 55, 40, 40)), 0) << "lower left";
  }
}

TEST(Canvas, TangentArcRoundsTheCornerWithTheRadius)
{
  // From (10, 10) towards the corner (110, 10), then down to (110, 110),
  // with radius 50: a line to (60, 10), a quarter circle about (60, 60) to
  // (110, 60).
  TKVNPath path;
  path.MoveTo(10, 10);
  path.TangentArcTo(110, 10, 110, 110, 50);
  const QPainterPath& q = path.Qt();
  EXPECT_NEAR(q.currentPosition().x(), 110, 1e-3);
  EXPECT_NEAR(q.currentPosition().y(), 60, 1e-3);
  const QRectF bounds = q.boundingRect();
  EXPECT_NEAR(bounds.left(), 10, 1e-3);
  EXPECT_NEAR(bounds.right(), 110, 1e-3);
  EXPECT_NEAR(bounds.bottom(), 60, 1e-3);
  // The middle of the arc lies on the circle.
  const QPointF mid = q.pointAtPercent(q.percentAtLength(50 + 50 * M_PI / 4));
  EXPECT_NEAR(std::hypot(mid.x() - 60, mid.y() - 60), 50, 0.2);

  // The other way round the corner turns anticlockwise about (60, 60) too.
  TKVNPath back;
  back.MoveTo(110, 110);
  back.TangentArcTo(110, 10, 10, 10, 50);
  EXPECT_NEAR(back.Qt().currentPosition().x(), 60, 1e-3);
  EXPECT_NEAR(back.Qt().currentPosition().y(), 10, 1e-3);

  // Collinear points, or no radius, give a line to the corner.
  TKVNPath straight;
  straight.MoveTo(0, 0);
  straight.TangentArcTo(10, 0, 20, 0, 5);
  EXPECT_EQ(straight.Qt().currentPosition(), QPointF(10, 0));
  TKVNPath sharp;
  sharp.MoveTo(0, 0);
  sharp.TangentArcTo(10, 0, 10, 10, 0);
  EXPECT_EQ(sharp.Qt().currentPosition(), QPointF(10, 0));
}

TEST(Canvas, ArcsStartOrContinueContours)
{
  TKVNPath path;
  path.ArcTo(QRectF(0, 0, 20, 20), 0, 90);  // an empty path starts at the arc
  EXPECT_NEAR(path.Qt().elementAt(0).x, 20, 1e-6);
  EXPECT_NEAR(path.Qt().elementAt(0).y, 10, 1e-6);
  EXPECT_NEAR(path.Qt().currentPosition().x(), 10, 1e-6);
  EXPECT_NEAR(path.Qt().currentPosition().y(), 20, 1e-6);
  path.LineTo(0, 20);
  path.Close();
  // After a close, a line starts where the closed contour began.
  path.LineTo(30, 30);
  EXPECT_NEAR(path.Qt().elementAt(path.Qt().elementCount() - 2).x, 20, 1e-6);
}

TEST(Canvas, RoundRectRadiiAreClampedToHalfTheSides)
{
  const QImage clamped = PaintImage(QSize(60, 40), 96, TZORDrawState::dsPreview, [](TKVNDraw& d) {
    d.kC->DrawRoundRect(QRectF(10, 10, 40, 20), 100, 100, d.kP);
  });
  const QImage oval = PaintImage(QSize(60, 40), 96, TZORDrawState::dsPreview, [](TKVNDraw& d) {
    d.kC->DrawRoundRect(QRectF(10, 10, 40, 20), 20, 10, d.kP);
  });
  EXPECT_TRUE(clamped == oval);
}

TEST(Canvas, SaveStateKeepsBrushesFontAndTransform)
{
  PaintImage(QSize(10, 10), 96, TZORDrawState::dsPrint, [](TKVNDraw& d) {
    TKVNCanvas& c = *d.pC;
    c.Stroke.Color = 0xFF00FF00;
    c.Font.Size = 20;
    c.SaveState();
    c.Stroke.Color = 0xFFFF0000;
    c.Font.Size = 8;
    c.SetMatrix(QTransform::fromTranslate(5, 5));
    c.RestoreState();
    EXPECT_EQ(c.Stroke.Color, 0xFF00FF00u);
    EXPECT_EQ(c.Font.Size, 20.0f);
    EXPECT_TRUE(c.Painter().worldTransform().isIdentity());
    c.RestoreState();  // more restores than saves change nothing
  });
}

TEST(Canvas, FontsAreMeasuredIndependentlyOfTheDevice)
{
  // Unhinted: twice the size, twice the advance; the 96-dpi measure equals
  // what Qt itself measures for the font on a 96-dpi device.
  TKVNFont font;
  font.Family = QStringLiteral("DejaVu Sans");
  font.Size = 20;
  const float w20 = MeasureText(font, u"Hamburgefonstiv 0123");
  font.Size = 40;
  const float w40 = MeasureText(font, u"Hamburgefonstiv 0123");
  EXPECT_NEAR(w40, 2 * w20, 0.02 * w20);
  QFont q(QStringLiteral("DejaVu Sans"));
  q.setPixelSize(40);
  q.setHintingPreference(QFont::PreferNoHinting);
  EXPECT_NEAR(w40, QFontMetricsF(q, &Reference96Device()).horizontalAdvance(QStringLiteral("Hamburgefonstiv 0123")),
              0.5);
  const TKVNFontMetrics m = FontMetrics(font);
  EXPECT_GT(m.Ascent, 0);
  EXPECT_GT(m.Descent, 0);
  font.ScaleX = 0.5f;
  EXPECT_NEAR(MeasureText(font, u"Hamburgefonstiv 0123"), w20, 0.02 * w20);
}

TEST(Canvas, ScreenTextSitsOnItsBaselineAtAnyResolution)
{
  // 10 mm of "HHHH" drawn at 96 and at 300 dpi keeps its size on paper: the
  // ink of the capitals ends at the baseline and is about 0.73 em high.
  for (const int dpi : {96, 300}) {
    const float em = static_cast<float>(10 * dpi / 25.4);
    const QImage image = PaintImage(QSize(static_cast<int>(5 * em), static_cast<int>(2 * em)), dpi,
                                    TZORDrawState::dsPreview, [em](TKVNDraw& d) {
                                      TKVNFont font;
                                      font.Family = QStringLiteral("DejaVu Sans");
                                      font.Size = em;
                                      d.kC->DrawSimpleText(u"HHHH", 0, 1.5f * em, font, d.kP);
                                    });
    const QRect ink = InkBounds(image, image.rect());
    EXPECT_NEAR(ink.bottom() + 1, 1.5 * em, 1.5) << dpi;
    EXPECT_NEAR(ink.height(), 0.729 * em, 0.02 * em) << dpi;
  }
}
