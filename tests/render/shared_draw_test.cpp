// Shared drawing routines: terminators on both targets, the data mark, the
// linear barcode painter read back by zxing-cpp at every quarter turn (on
// screen and from a printed PDF), the terminator sample and the image
// filters.

#include "render/shared_draw.h"
#include "render/support/render_test_support.h"

#include "foundation/draw2d.h"
#include "foundation/interfaces.h"
#include "items/barcode/barcode1d_test_util.h"
#include "render/calc.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {

constexpr TAlphaColor kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

bool IsColor(QRgb aPixel, TAlphaColor aColor, int aTolerance = 40)
{
  const QColor a = QColor::fromRgb(aPixel), b = QColor::fromRgba(aColor);
  return std::abs(a.red() - b.red()) <= aTolerance && std::abs(a.green() - b.green()) <= aTolerance &&
         std::abs(a.blue() - b.blue()) <= aTolerance;
}

// A linear code as the barcode items hand it to the painter.
class TFakeBarcode : public IZORBarcode {
public:
  TFakeBarcode(TZORBarType aType, const QByteArray& aCode, bool aShowNumber) : fType(aType), fShow(aShowNumber)
  {
    const barcode1d_test::TEncoded e = barcode1d_test::Encode(aType, aCode, true, false, aShowNumber);
    fCode = e.prepared.toStdString();
    fPattern = e.pattern.toStdString();
  }
  float GetBarWidth() override { return BarWidth; }
  float GetBarHeight() override { return 15; }
  float GetPaddingX() override { return PaddingX; }
  float GetPaddingY() override { return PaddingY; }
  float GetBarWidthFactor() override { return 2.5f; }
  TZORHorzAlign GetHorzAlign() override { return Horz; }
  TZORAngle GetAngle() override { return Angle; }
  float GetFontHeight() override { return 3; }
  bool GetShowNumber() override { return fShow; }
  TZORBarType GetCodeType() override { return fType; }
  std::string GetCCode() override { return fCode; }
  std::string GetDrCode() override { return fPattern; }
  std::string GetBarCode() override { return fCode; }
  QString GetFontName() override { return QStringLiteral("DejaVu Sans"); }
  float GetDrawValue(std::int32_t, float) override { return 0; }
  std::int32_t GetPrintValue(std::int32_t, float) override { return 0; }

  float BarWidth = 0.33f;
  float PaddingX = 0, PaddingY = 0;
  TZORHorzAlign Horz = TZORHorzAlign::haLeft;
  TZORAngle Angle = TZORAngle::ag0;

private:
  TZORBarType fType;
  bool fShow;
  std::string fCode, fPattern;
};

// The code drawn at 300 dpi with its anchor at the middle of a 140 x 140 mm
// picture, in an item box 40 mm along the code and 20 mm across.
constexpr double kAnchorMM = 70;

QImage DrawCode(TFakeBarcode& aBar, bool aPrinter = false)
{
  const int dpi = 300;
  const TZORPto anchor{70000, 70000};
  const QSize size(static_cast<int>(140 * dpi / 25.4), static_cast<int>(140 * dpi / 25.4));
  const bool turned = aBar.Angle == TZORAngle::ag90 || aBar.Angle == TZORAngle::ag270;
  return PaintImage(size, dpi, aPrinter ? TZORDrawState::dsPrint : TZORDrawState::dsPreview, [&](TKVNDraw& d) {
    if (aPrinter)
      PrintBarcode(d, aBar, anchor, kBlack, 40000, 0, 1, aBar.GetCCode(), aBar.GetDrCode());
    else
      DrawBarcode(d, aBar, anchor, kBlack, turned ? 20000 : 40000, turned ? 40000 : 20000, 1);
  });
}

}  // namespace

// ---------------------------------------------------------------- terminators

TEST(Terminators, FilledTypesShowTheFillInsideAndTheLineOnTheEdge)
{
  using enum TZORTermType;
  for (const TZORTermType type : {ttCircle, ttFillCircle, ttSquare, ttFillSquare, ttRhombus, ttFillRhombus}) {
    const QImage image = PaintImage(QSize(60, 60), 96, TZORDrawState::dsPreview, [type](TKVNDraw& d) {
      d.kP.StrokeWidth = 2;
      DrawLineTerm(d, type, kRed, kBlue, 20, 30, 30, 0, 30, 8, false);
      EXPECT_EQ(d.kP.Effect, TKVNPathEffect::peNone);
    });
    const bool filled = type == ttFillCircle || type == ttFillSquare || type == ttFillRhombus;
    EXPECT_EQ(IsColor(image.pixel(30, 30), kBlue), filled) << static_cast<int>(type);
    if (!filled) {
      EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255)) << static_cast<int>(type);
    }
    // The edge on the right of the tip, 20 pixels away (the 2-pixel stroke
    // covers pixel 49 whole).
    EXPECT_TRUE(IsColor(image.pixel(49, 30), kRed)) << static_cast<int>(type);
  }
}

TEST(Terminators, ArrowsPointAwayFromTheSecondPoint)
{
  // Tip at (50, 30), second point to its left: the wings reach back left,
  // 2 x 10 pixels at 22.5 degrees.
  const QImage image = PaintImage(QSize(80, 60), 96, TZORDrawState::dsPreview, [](TKVNDraw& d) {
    d.kP.StrokeWidth = 1;
    DrawLineTerm(d, TZORTermType::ttFillArrow, kBlack, kBlack, 10, 50, 30, 10, 30, 8, false);
  });
  const QRect ink = InkBounds(image, image.rect());
  EXPECT_NEAR(ink.left(), 50 - 20 * std::cos(M_PI / 8), 1.5);
  EXPECT_NEAR(ink.right(), 50, 1.5);
  EXPECT_NEAR(ink.height(), 2 * 20 * std::sin(M_PI / 8), 2);

  // Direction mode: the angle points straight down the page.
  const QImage down = PaintImage(QSize(80, 60), 96, TZORDrawState::dsPreview, [](TKVNDraw& d) {
    DrawLineTerm(d, TZORTermType::ttFillArrow, kBlack, kBlack, 10, 40, 50, static_cast<float>(M_PI / 2), 0, 8, true);
  });
  const QRect inkDown = InkBounds(down, down.rect());
  EXPECT_NEAR(inkDown.top(), 50 - 20 * std::cos(M_PI / 8), 1.5);
  EXPECT_NEAR(inkDown.bottom(), 50, 1.5);

  // A second point on the tip points along x; half size 0 collapses to the
  // tip.
  float x1, y1, x2, y2;
  TDraw2D::DrawArrow(5.0f, 5.0f, 5.0f, 5.0f, 20, x1, y1, x2, y2, 8);
  EXPECT_LT(x1, 5);
  EXPECT_LT(x2, 5);
  const QImage none = PaintImage(QSize(20, 20), 96, TZORDrawState::dsPreview, [](TKVNDraw& d) {
    d.kP.AntiAlias = false;
    DrawLineTerm(d, TZORTermType::ttArrow, kBlack, kBlack, 0, 10, 10, 0, 10, 8, false);
  });
  EXPECT_LE(InkCount(none, none.rect()), 1);
}

TEST(Terminators, PrinterTerminatorsUseTheCallersBrushes)
{
  const QImage image = PaintImage(QSize(60, 60), 96, TZORDrawState::dsPrint, [](TKVNDraw& d) {
    d.pC->Stroke.Color = kRed;
    d.pC->Stroke.Thickness = 2;
    d.pC->Stroke.Dash = TKVNDashKind::dkCustom;
    d.pC->Stroke.CustomDash = {1, 5};
    d.pC->Fill.Color = kBlue;
    PrintLineTerm(d, TZORTermType::ttFillSquare, QPointF(30, 30), QPointF(0, 30), 20, 8, false);
    EXPECT_EQ(d.pC->Stroke.Dash, TKVNDashKind::dkSolid);
  });
  EXPECT_TRUE(IsColor(image.pixel(30, 30), kBlue));
  // Solid: the whole right edge is drawn.
  for (int y = 12; y <= 48; y += 4) EXPECT_TRUE(IsColor(image.pixel(50, y), kRed)) << y;
}

TEST(DataMark, CoversEightPixelsGreenBetweenGrey)
{
  const QImage image = PaintImage(QSize(20, 20), 96, TZORDrawState::dsLabel, [](TKVNDraw& d) {
    DrawDataMark(d, 10, 10);
    EXPECT_EQ(d.kP.Color, 0xFF90EE90u);
    EXPECT_EQ(d.kP.Style, TKVNPaintStyle::psFill);
  });
  EXPECT_EQ(InkBounds(image, image.rect(), 250), QRect(6, 6, 8, 8));
  for (int y = 6; y < 14; ++y) {
    const QRgb expected = (y < 8 || y >= 12) ? qRgb(0x80, 0x80, 0x80) : qRgb(0x90, 0xEE, 0x90);
    EXPECT_EQ(image.pixel(6, y) & 0xFFFFFF, expected & 0xFFFFFF) << y;
    EXPECT_EQ(image.pixel(13, y) & 0xFFFFFF, expected & 0xFFFFFF) << y;
  }
}

// ---------------------------------------------------------------- linear barcodes

TEST(LinearBarcode, ScannersReadItAtEveryQuarterTurn)
{
  REQUIRE_DECODER();
  struct Case {
    TZORBarType type;
    const char* data;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {TZORBarType::btEAN13, "590123412345", "EAN13", "5901234123457"},
      {TZORBarType::btCODE128B, "Ostrelle-18", "Code128", "Ostrelle-18"},
  };
  for (const Case& c : cases)
    for (const TZORAngle angle : {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270})
      for (const bool printer : {false, true}) {
        TFakeBarcode bar(c.type, c.data, true);
        bar.Angle = angle;
        const QImage image = DrawCode(bar, printer);
        // Turned back upright (clockwise by the angle) for the reader.
        const QImage upright = image.transformed(QTransform().rotate(90.0 * static_cast<int>(angle)));
        const auto decoded =
            DecodeRegion(upright, InkBounds(upright, upright.rect()).adjusted(-40, -40, 40, 40), c.format);
        ASSERT_TRUE(decoded.has_value()) << c.data << " angle " << static_cast<int>(angle) << " printer " << printer;
        EXPECT_EQ(decoded->text, c.expected);
      }
}

TEST(LinearBarcode, PaperPlacesTheBarsWhereTheScreenDoes)
{
  for (const TZORAngle angle : {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270})
    for (const TZORHorzAlign horz : {TZORHorzAlign::haLeft, TZORHorzAlign::haCenter, TZORHorzAlign::haRight}) {
      TFakeBarcode bar(TZORBarType::btCODE128B, "ABC", false);
      bar.Angle = angle;
      bar.Horz = horz;
      bar.PaddingX = 2;
      bar.PaddingY = 1;
      const QImage screen = DrawCode(bar), paper = DrawCode(bar, true);
      const QRect a = InkBounds(screen, screen.rect()), b = InkBounds(paper, paper.rect());
      EXPECT_NEAR(a.left(), b.left(), 1.5) << static_cast<int>(angle) << "/" << static_cast<int>(horz);
      EXPECT_NEAR(a.top(), b.top(), 1.5) << static_cast<int>(angle) << "/" << static_cast<int>(horz);
      EXPECT_NEAR(a.right(), b.right(), 1.5) << static_cast<int>(angle) << "/" << static_cast<int>(horz);
      EXPECT_NEAR(a.bottom(), b.bottom(), 1.5) << static_cast<int>(angle) << "/" << static_cast<int>(horz);
    }
}

TEST(LinearBarcode, TurnsCounterClockwiseFromThePaddedAnchor)
{
  // ag90 with haLeft: the first bar starts at the anchor moved right by the y
  // padding and up by the x padding; the code runs up from there.
  TFakeBarcode bar(TZORBarType::btCODE128B, "ABC", false);
  bar.Angle = TZORAngle::ag90;
  bar.PaddingX = 2;
  bar.PaddingY = 1;
  const QImage image = DrawCode(bar);
  const QRect ink = InkBounds(image, image.rect());
  const double anchor = kAnchorMM * 300 / 25.4, mm = 300 / 25.4;
  EXPECT_NEAR(ink.left(), anchor + 1 * mm, 1);
  EXPECT_NEAR(ink.bottom() + 1, anchor - 2 * mm, 1);
  EXPECT_NEAR(ink.width(), 15 * mm, 1);
  // Start, three characters and the check character of 11 modules, and a
  // stop of 13, 0.33 mm each: 3.9 pixels at 300 dpi, drawn as 4 whole ones.
  EXPECT_EQ(ink.height(), 68 * 4);
}

TEST(LinearBarcode, Ean13ShowsItsDigitGroupsAndLongGuardBars)
{
  TFakeBarcode bar(TZORBarType::btEAN13, "590123412345", true);
  // A 0.33 mm module is 4 whole pixels at 300 dpi.
  const double mm = 300 / 25.4, origin = kAnchorMM * mm, module = 4;
  // The digits' band, below the bars.
  const int top = static_cast<int>(origin + 15.8 * mm), height = static_cast<int>(1.2 * mm);
  const auto ink = [&](const QImage& aImage, double aFrom, double aTo) {
    return InkBounds(aImage, QRect(static_cast<int>(origin + aFrom * module), top,
                                   static_cast<int>((aTo - aFrom) * module), height));
  };
  double leadGap[2] = {0, 0};
  for (const bool printer : {false, true}) {
    const QImage image = DrawCode(bar, printer);
    // The leading digit left of the first bar; the groups centred under the
    // halves (modules 3..45 and 50..92); nothing right of the code.
    const QRect lead = ink(image, -20, 0);
    ASSERT_FALSE(lead.isNull()) << printer;
    leadGap[printer] = origin - (lead.right() + 1);
    const QRect left = ink(image, 4, 44), right = ink(image, 51, 91);
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(right.isNull());
    EXPECT_NEAR((left.left() + left.right() + 1) / 2.0, origin + 24 * module, 1.5 * module) << printer;
    EXPECT_NEAR((right.left() + right.right() + 1) / 2.0, origin + 71 * module, 1.5 * module) << printer;
    EXPECT_TRUE(ink(image, 96, 120).isNull()) << printer;
    // The first (guard) bar reaches 0.75 x the 3 mm digit height below the
    // others.
    const QRect guard = InkBounds(image, QRect(static_cast<int>(origin), static_cast<int>(origin),
                                               static_cast<int>(module), static_cast<int>(20 * mm)));
    EXPECT_NEAR(guard.bottom() + 1 - origin, (15 + 0.75 * 3) * mm, 1.5) << printer;
  }
  // On screen the leading digit keeps one module from the first bar; on
  // paper it ends at it.
  EXPECT_NEAR(leadGap[0] - leadGap[1], module, 1.5);
}

TEST(LinearBarcode, OtherSymbologiesCentreTheWholeCodeUnderTheBox)
{
  TFakeBarcode bar(TZORBarType::btCODE128B, "Ostrelle", true);
  const QImage image = DrawCode(bar);
  const double mm = 300 / 25.4, origin = kAnchorMM * mm;
  const QRect digits = InkBounds(image, QRect(0, static_cast<int>(origin + 15.5 * mm), image.width(),
                                              static_cast<int>(4 * mm)));
  // Under the bars the box holds (40 mm wide from the anchor, drawn in whole
  // pixels a little wider): the text is centred on them.
  const QRect bars = InkBounds(image, QRect(0, static_cast<int>(origin), image.width(), static_cast<int>(10 * mm)));
  EXPECT_NEAR(bars.left(), origin, 1);
  EXPECT_NEAR(bars.width(), 40 * mm, 2 * mm);
  EXPECT_NEAR((digits.left() + digits.right() + 1) / 2.0, (bars.left() + bars.right() + 1) / 2.0, 2);
}

// ---------------------------------------------------------------- terminator sample

TEST(TermSample, DrawsInACentredSquare)
{
  EXPECT_EQ(TermSampleSquare(QRectF(0, 0, 40, 20)), QRectF(14, 4, 12, 12));
  EXPECT_EQ(TermSampleSquare(QRectF(0, 0, 9, 30)).width(), 1);
  EXPECT_EQ(TermSampleSquare(QRectF(0, 0, 30, 5)).height(), 1);
  using enum TZORTermType;
  for (const TZORTermType type : {ttArrow, ttFillArrow, ttRhombus, ttFillRhombus, ttCross, ttNone}) {
    const QImage image = PaintImage(QSize(48, 48), 96, TZORDrawState::dsPrint, [type](TKVNDraw& d) {
      d.pC->Stroke.Thickness = 2;
      DrawTermSample(*d.pC, QRectF(0, 0, 48, 48), type, kRed, kBlue);
    });
    const bool filled = type == ttFillArrow || type == ttFillRhombus;
    // Inside the arrowhead and the rhombus, below their centre.
    EXPECT_EQ(IsColor(image.pixel(24, 30), kBlue), filled) << static_cast<int>(type);
    if (type == ttNone) {
      EXPECT_EQ(InkCount(image, image.rect(), 254), 0);
    }
    if (type == ttArrow) {
      EXPECT_TRUE(IsColor(image.pixel(24, 43), kRed));  // base of the triangle
    }
  }
}

// ---------------------------------------------------------------- image filters

TEST(ImageFilters, GreyAndBlackWhiteWeighTheChannels)
{
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 200));
  image.setPixel(1, 0, qRgba(0, 255, 0, 255));
  image.setPixel(2, 0, qRgba(10, 20, 30, 0));
  QImage grey = image;
  GrayScaleBitmap(grey);
  EXPECT_EQ(grey.pixel(0, 0), qRgba(76, 76, 76, 200));    // 0.299 x 255 = 76.2
  EXPECT_EQ(grey.pixel(1, 0), qRgba(150, 150, 150, 255));  // 149.7
  EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 0);

  QImage bw = image;
  BlackWhiteBitmap(bw, 128);
  EXPECT_EQ(bw.pixel(0, 0), qRgba(0, 0, 0, 200));
  EXPECT_EQ(bw.pixel(1, 0), qRgba(255, 255, 255, 255));
  QImage all = image;
  BlackWhiteBitmap(all, 0);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(qRed(all.pixel(x, 0)), 255);
  QImage none = image;
  BlackWhiteBitmap(none, 255);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(qRed(none.pixel(x, 0)), 0);

  QImage null;
  GrayScaleBitmap(null);
  EXPECT_TRUE(null.isNull());

  // The grey colour matrix gives the same as the grey filter.
  const float kGrey[20] = {0.299f, 0.587f, 0.114f, 0, 0, 0.299f, 0.587f, 0.114f, 0, 0,
                           0.299f, 0.587f, 0.114f, 0, 0, 0,      0,      0,      1, 0};
  QImage matrix = image;
  ApplyColorMatrix(matrix, kGrey);
  EXPECT_EQ(matrix.pixel(1, 0), grey.pixel(1, 0));
}

TEST(ImageFilters, CircleMaskKeepsTheCentredCircle)
{
  QImage image(10, 4, QImage::Format_ARGB32);
  image.fill(qRgba(10, 20, 30, 255));
  CircleMaskBitmap(image);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 10; ++i) {
      const bool inside = std::hypot(i - 5.0, j - 2.0) <= 2;
      EXPECT_EQ(qAlpha(image.pixel(i, j)), inside ? 255 : 0) << i << "," << j;
      EXPECT_EQ(qRed(image.pixel(i, j)), 10);  // colour bytes untouched
    }
}
