// The design surface as a widget on the offscreen platform: attaching to a
// document, layout and scrollbars, the frame's controls, and what a paint
// shows at the pixels the transform predicts.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/companions.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/units.h"
#include "render/support/render_test_support.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 60 x 40 mm label on paper of the same size.
std::unique_ptr<TKorvaneFMX> SmallDocument(float aWidth = 60, float aHeight = 40)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  doc->Measure()->SetPaperSizeMM(aWidth, aHeight);
  doc->Measure()->SetLabelSizeMM(aWidth, aHeight);
  return doc;
}

std::unique_ptr<TKVNEditor> Surface(TKorvaneFMX* aDoc, int aW = 700, int aH = 500)
{
  auto s = std::make_unique<TKVNEditor>();
  s->resize(aW, aH);
  s->show();
  s->SetKorvane(aDoc);
  return s;
}

QColor Pixel(const QImage& aImage, int x, int y) { return aImage.pixelColor(x, y); }

// Blue outline of aPen millimetres over a yellow fill, so that pen and fill
// pixels tell apart from the white label.
void BlueOverYellow(TKVN2DItem* aItem, float aPen)
{
  aItem->SetPenWidth(aPen);
  aItem->SetColor(0xFF0000FF);
  aItem->SetFilled(true);
  aItem->SetBackColor(0xFFFFFF00);
}

bool Dark(const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }

// Some pixel of the 3 x 3 square around (x, y) has the colour.
bool NearColour(const QImage& aImage, int x, int y, QRgb aColour)
{
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((aImage.pixel(x + dx, y + dy) & 0xFFFFFF) == (aColour & 0xFFFFFF)) return true;
  return false;
}

// A turn of the wheel over the canvas at pixel aAt.
bool Wheel(TKVNBackEditor* aCanvas, QPoint aAt, QPoint aAngle, Qt::KeyboardModifiers aModifiers = {})
{
  QWheelEvent e(aAt, aCanvas->mapToGlobal(aAt), QPoint(), aAngle, Qt::NoButton, aModifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(aCanvas, &e);
  return e.isAccepted();
}

}  // namespace

TEST(SurfaceWidget, AttachingSizesTheLabelAndLaysOutTheFrame)
{
  auto doc = SmallDocument();
  auto s = Surface(doc.get());
  TKVNBackEditor* b = s->BackEditor();
  const TZORDimScroll& d = b->DScroll();
  EXPECT_EQ(d.bWLab, 60000);
  EXPECT_EQ(d.bHLab, 40000);
  EXPECT_EQ(d.wLab, 227);  // 60 mm at 96 dpi
  EXPECT_TRUE(d.fReady);
  EXPECT_EQ(d.lRuler, 18);
  EXPECT_EQ(d.tRuler, 18);
  // The canvas fills all but the right column and the bottom row.
  EXPECT_EQ(b->width(), 700 - 22);
  EXPECT_EQ(b->height(), 500 - 22);
  EXPECT_EQ(s->UnitsButton()->text(), "mm");
  EXPECT_TRUE(s->ZoomCombo()->isVisible());
  // Everything fits at 100 %: no scrolling.
  EXPECT_FALSE(s->HorzScroll()->isEnabled());
  s->SetZoom(TZORZoom::zm500);
  EXPECT_FLOAT_EQ(s->ZScale(), 5.0f);
  EXPECT_EQ(s->ZoomCombo()->currentText(), QStringLiteral("500 %")) << "the box shows the zoom in use";
  EXPECT_TRUE(s->HorzScroll()->isEnabled());
  EXPECT_EQ(s->HorzScroll()->maximum(), d.totWidth - d.visibleW);
  // Scrolling moves the origin by the same pixels.
  const int before = b->OriginX();
  s->HorzScroll()->setValue(100);
  EXPECT_EQ(b->OriginX(), before - 100);
  // The fit entry of the combo fits the whole label.
  s->ZoomCombo()->setCurrentIndex(17);
  QMetaObject::invokeMethod(s->ZoomCombo(), "activated", Q_ARG(int, 17));
  EXPECT_EQ(s->Zoom(), TZORZoom::zmFitAll);
  EXPECT_LE(d.wScaleLab, 700 - 30 - 44 - 18);
  EXPECT_LE(d.hScaleLab, 500 - 30 - 44 - 18);
  // A zoom set from outside the box: the box follows, the fitting ones too.
  for (const TZORZoom z : {TZORZoom::zm250, TZORZoom::zmWidth, TZORZoom::zm50, TZORZoom::zmFitAll}) {
    s->SetZoom(z);
    EXPECT_EQ(surface::ZoomFromComboIndex(s->ZoomCombo()->currentIndex()), z);
  }
  EXPECT_EQ(s->ZoomCombo()->currentText(), QStringLiteral("Fit"));
}

// A language file loaded while a surface is open shows in the zoom box's
// width, height and fit entries once the surface fills its language again.
TEST(SurfaceWidget, TheZoomBoxTakesTheTextsOfANewLanguage)
{
  auto doc = SmallDocument();
  auto s = Surface(doc.get());
  QTemporaryFile language;
  ASSERT_TRUE(language.open());
  language.write("[Properties]\nproWidth=Ancho\nproHeight=Alto\n[Dialogs]\ndiaFit=Ajustar\n");
  language.flush();
  TKVNMsg::LoadResources(language.fileName());
  s->FillLanguage();
  const QStringList shown{s->ZoomCombo()->itemText(15), s->ZoomCombo()->itemText(16), s->ZoomCombo()->itemText(17)};
  TKVNMsg::LoadResources(QString());  // the table is process-wide
  s->FillLanguage();
  EXPECT_EQ(shown, QStringList({"Ancho", "Alto", "Ajustar"}));
  EXPECT_EQ(s->ZoomCombo()->itemText(17), QStringLiteral("Fit"));
}

TEST(SurfaceWidget, OptionsCollapseTheirCells)
{
  auto doc = SmallDocument();
  auto s = Surface(doc.get());
  s->SetOptions(TZOREditorOptions{TZOREditorOption::eoUnits, TZOREditorOption::eoInput});
  EXPECT_FALSE(s->ZoomCombo()->isVisible());
  EXPECT_TRUE(s->UnitsButton()->isVisible());
  EXPECT_EQ(s->UnitsButton()->x(), 0);
  EXPECT_FALSE(s->SnapInfo()->isVisible());
  s->resize(720, 520);
  EXPECT_FALSE(s->SnapInfo()->isVisible());
  EXPECT_FALSE(s->SettingsButton()->isVisible());
  s->SetGap(40);
  EXPECT_EQ(s->Gap(), 30);
  s->SetMargin(-5);
  EXPECT_EQ(s->Margin(), 0);
  EXPECT_EQ(s->BackEditor()->DScroll().marginLeft, 0);
}

TEST(SurfaceWidget, UnitsButtonCyclesTheDocumentUnit)
{
  auto doc = SmallDocument();
  auto s = Surface(doc.get());
  QTest::mouseClick(s->UnitsButton(), Qt::LeftButton);
  EXPECT_EQ(doc->Units(), TZORUnits::unINCH);
  EXPECT_EQ(s->UnitsButton()->text(), "inch");
  QTest::mouseClick(s->UnitsButton(), Qt::LeftButton);
  QTest::mouseClick(s->UnitsButton(), Qt::LeftButton);
  EXPECT_EQ(doc->Units(), TZORUnits::unMM);
}

TEST(SurfaceWidget, IndicatorsFollowOrthoAndSnap)
{
  auto doc = SmallDocument();
  auto s = Surface(doc.get());
  EXPECT_EQ(s->OrtoInfo()->State(), TZORStateInfo::siOff);
  s->SetOrtoLines(true);
  EXPECT_EQ(s->OrtoInfo()->State(), TZORStateInfo::siOn);
  s->SetSnap(TZORSnapOptions{TZORSnap::snGrid});
  EXPECT_EQ(s->SnapInfo()->State(), TZORStateInfo::siOn);
  EXPECT_EQ(s->SnapInfo()->Size(), 22);
  EXPECT_EQ(s->SnapInfo()->AllSize(), 26);
  // An indicator in siNone stays there.
  s->OrtoInfo()->ForceState(TZORStateInfo::siNone);
  s->SetOrtoLines(false);
  EXPECT_EQ(s->OrtoInfo()->State(), TZORStateInfo::siNone);
  EXPECT_EQ(s->OrtoInfo()->Size(), 0);
}

TEST(SurfaceWidget, ResourceButtonsFindTheirImages)
{
  TResButton button(nullptr);
  button.SetResName(QStringLiteral("settings"));  // found by its upper-case name
  EXPECT_FALSE(button.icon().isNull());
  try {
    button.SetResName(QStringLiteral("Nothing"));
    FAIL() << "a missing image must raise";
  } catch (const EZORError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("RCDATA resource \"Nothing\" not found."));
  }
}

TEST(SurfaceWidget, DocumentReferenceNeverDangles)
{
  auto doc = SmallDocument();
  auto other = SmallDocument(80, 50);
  auto s = Surface(doc.get());
  // Switching documents leaves the surface attached to the new one only.
  s->SetKorvane(other.get());
  EXPECT_EQ(s->BackEditor()->DScroll().bWLab, 80000);
  doc->Refresh();  // the old document no longer reaches the surface
  // A copy of the settings attaches properly to the source's document ...
  TKVNEditor copy;
  copy.resize(400, 300);
  copy.show();
  copy.Assign(*s);
  EXPECT_EQ(copy.Korvane(), other.get());
  EXPECT_EQ(copy.BackEditor()->DScroll().bWLab, 80000);
  // ... so that both forget it when it goes.
  other.reset();
  EXPECT_EQ(s->Korvane(), nullptr);
  EXPECT_EQ(copy.Korvane(), nullptr);
  const QImage shot = copy.BackEditor()->grab().toImage();
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xC0C0C0u);  // only the margin colour
}

TEST(SurfaceWidget, PaintShowsItemsGridRulersAndGripsWhereTheTransformSays)
{
  auto doc = SmallDocument();
  TKVNBaseItem* rect = doc->AddBaseRectangle(25000, 15000, 20000, 10000);
  ASSERT_NE(rect, nullptr);
  rect->SetPenWidth(0.5f);
  auto s = Surface(doc.get());
  s->SetZoom(TZORZoom::zm200);
  s->Grid().SetStyle(TZORGridDraw::gdPoints);
  TKVNBackEditor* b = s->BackEditor();
  const QImage img = b->grab().toImage();
  const double dpr = img.devicePixelRatio();
  ASSERT_EQ(dpr, 1.0);
  if (qEnvironmentVariableIsSet("SURFACE_SHOT")) img.save(qEnvironmentVariable("SURFACE_SHOT"));

  // Margin, label background.
  EXPECT_EQ(img.pixel(b->OriginX() - 5, b->OriginY() + 20) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(img.pixel(b->BaseToScreenX(5000), b->BaseToScreenY(35000)) & 0xFFFFFF, 0xFFFFFFu);
  // The rectangle's left edge, half way down; its inside stays white.
  const int lx = b->BaseToScreenX(25000), my = b->BaseToScreenY(20000);
  EXPECT_TRUE(Dark(Pixel(img, lx, my)) || Dark(Pixel(img, lx - 1, my))) << lx << "," << my;
  EXPECT_EQ(img.pixel(b->BaseToScreenX(35000), my) & 0xFFFFFF, 0xFFFFFFu);
  // A grid point at (10 mm, 30 mm) in the step colour.
  EXPECT_TRUE(NearColour(img, b->BaseToScreenX(10000), b->BaseToScreenY(30000), 0xC0C0C0));
  // Ruler ticks: at 200 % the minor step is 1 mm; 11 mm has an 8-pixel tick
  // in the top ruler, 11.5 mm none that long.
  const int t = b->DScroll().tRuler;
  const int x11 = b->UnitToScreenX(true, 11.0);
  EXPECT_TRUE(Dark(Pixel(img, x11, t - 6)));
  EXPECT_FALSE(Dark(Pixel(img, b->UnitToScreenX(true, 11.5), t - 6)));
  // Selected, the rectangle shows its south-east size grip in the size
  // colour (the selection frame passes through the grip's centre).
  doc->SetSelection(rect, TZORItemState::isSelected);
  const QImage sel = b->grab().toImage();
  EXPECT_EQ(sel.pixel(b->BaseToScreenX(45000) - 2, b->BaseToScreenY(25000) - 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(sel.pixel(b->BaseToScreenX(45000) + 5, b->BaseToScreenY(25000) + 5) & 0xFFFFFF, 0xFFFFFFu);
}

namespace {

// The runs of columns x0..x1 of image row aY (or, with aAcross, of rows
// x0..x1 of column aY) that hold a dark pixel, where runs closer than aGap
// pixels count as one: their starts.
std::vector<int> DarkRuns(const QImage& aImage, int aY, int x0, int x1, int aGap, bool aAcross = false)
{
  std::vector<int> starts;
  int last = -1000000;
  for (int x = x0; x <= x1; ++x) {
    if (!Dark(aAcross ? Pixel(aImage, aY, x) : Pixel(aImage, x, aY))) continue;
    if (x - last > aGap) starts.push_back(x);
    last = x;
  }
  return starts;
}

// Share of the pixels of a rectangle that are dark.
double DarkShare(const QImage& aImage, const QRect& aRect)
{
  int dark = 0;
  for (int y = aRect.top(); y <= aRect.bottom(); ++y)
    for (int x = aRect.left(); x <= aRect.right(); ++x) dark += Dark(Pixel(aImage, x, y));
  return double(dark) / (aRect.width() * aRect.height());
}

}  // namespace

// A drawing at 1:10,000,000 (A4 takes scales up to about 3 x 10^13): the
// rulers show ticks 5 px apart or more and numbers that stand apart, not a
// black band of millions of ticks, and the grid, whose paper step cannot
// pass 0.1 mm at this scale, shows the label between its lines.
TEST(SurfaceWidget, RulersAndGridStandApartAtALargeDrawingScale)
{
  auto doc = SmallDocument(210, 297);
  doc->SetEditorMode(TZOREditorMode::emDrawing);
  constexpr std::int64_t kScale = 10000000;
  doc->Measure()->SetDrawScale(kScale);
  // Two nearly parallel lines 60 mm long on paper.
  doc->AddBaseLine(20000 * kScale, 100000 * kScale, 80000 * kScale, 100000 * kScale);
  doc->AddBaseLine(20000 * kScale, 110000 * kScale, 80000 * kScale, 111000 * kScale);
  auto s = Surface(doc.get());
  s->SetZoom(TZORZoom::zm50);
  s->Grid().SetStyle(TZORGridDraw::gdLines);
  EXPECT_NEAR(s->Grid().IncX(), 1000000, 1);  // 0.1 mm of paper, in model millimetres
  TKVNBackEditor* b = s->BackEditor();
  const QImage img = b->grab().toImage();
  if (qEnvironmentVariableIsSet("SURFACE_SHOT")) img.save(qEnvironmentVariable("SURFACE_SHOT"));
  const int t = b->DScroll().tRuler, l = b->DScroll().lRuler;
  const int right = std::min(img.width() - 1, b->BaseToScreenX(210000 * kScale));
  const int bottom = std::min(img.height() - 1, b->BaseToScreenY(297000 * kScale));

  // Top ruler: along its inner edge every tick is a pixel wide and the next
  // one comes 4 px or more further on.
  const std::vector<int> ticks = DarkRuns(img, t - 1, l + 1, right, 0);
  ASSERT_GE(ticks.size(), 8u);
  int closest = img.width();
  for (std::size_t i = 1; i < ticks.size(); ++i) closest = std::min(closest, ticks[i] - ticks[i - 1]);
  EXPECT_GE(closest, 4);
  // Its numbers (above the ticks) are separate blocks of ink.
  std::vector<int> numbers;
  for (int y = 1; y < t - 8; ++y) {
    const std::vector<int> runs = DarkRuns(img, y, l + 1, right, 6);
    if (runs.size() > numbers.size()) numbers = runs;
  }
  EXPECT_GE(numbers.size(), 3u);
  // The left ruler is no black band either.
  EXPECT_LT(DarkShare(img, QRect(0, t + 1, l, bottom - t - 1)), 0.4);
  EXPECT_GE(DarkRuns(img, l - 2, t + 1, bottom, 2, true).size(), 5u);

  // A patch of the label away from the lines shows white between grid lines.
  const QRect patch(b->BaseToScreenX(120000 * kScale), b->BaseToScreenY(40000 * kScale), 40, 40);
  int white = 0;
  for (int y = patch.top(); y <= patch.bottom(); ++y)
    for (int x = patch.left(); x <= patch.right(); ++x) white += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu;
  EXPECT_GT(white, 40 * 40 / 3);
  EXPECT_LT(white, 40 * 40);
}

TEST(SurfaceWidget, DraggingTheAlignMarkKeepsItUnderThePointerAtDrawingScale)
{
  auto doc = SmallDocument();
  doc->SetEditorMode(TZOREditorMode::emDrawing);
  doc->Measure()->SetDrawScale(100);
  auto s = Surface(doc.get());
  s->Rulers().SetShowAlign(true);
  TKVNBackEditor* b = s->BackEditor();
  const int x0 = b->UnitToScreenX(true, s->Rulers().AlignLeft / 1000.0);
  const int t = b->DScroll().tRuler;
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(x0, t / 2));
  EXPECT_EQ(s->Rulers().DraggingAlign, 1);
  QTest::mouseMove(b, QPoint(x0 + 57, t / 2));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(x0 + 57, t / 2));
  EXPECT_EQ(s->Rulers().DraggingAlign, 0);
  // A model millimetre is far below a pixel at scale 100: the mark lands on
  // the pointer's pixel (at paper units it would jump a hundredfold away).
  const int x1 = b->UnitToScreenX(true, s->Rulers().AlignLeft / 1000.0);
  EXPECT_LE(std::abs(x1 - (x0 + 57)), 1);
  EXPECT_EQ(s->Rulers().AlignLeft % 1000, 0);
}

// A paint of part of the canvas draws an item whose bounds end outside that
// part when its pen still reaches in: a filled rectangle with a 3 mm pen
// centred on its edge, ending 0.5 mm left of the painted rectangle at 400 %.
TEST(SurfaceWidget, PartialPaintKeepsAStrokeReachingIn)
{
  auto doc = SmallDocument();
  auto* rect = dynamic_cast<TKVN2DItem*>(doc->AddBaseRectangle(5000, 5000, 5000, 5000));
  ASSERT_NE(rect, nullptr);
  BlueOverYellow(rect, 3.0f);
  auto s = Surface(doc.get());
  s->SetZoom(TZORZoom::zm400);
  TKVNBackEditor* b = s->BackEditor();
  // The painted part starts 0.5 mm (7.6 pixels) right of the rectangle's
  // edge; the stroke reaches 1.5 mm (22.7 pixels) past the edge.
  const int left = b->BaseToScreenX(10500), top = b->BaseToScreenY(6000);
  const QRect part(left, top, 100, 40);
  QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  {
    QPainter p(&img);
    b->Draw(p, part);
  }
  EXPECT_EQ(img.pixel(left + 4, top + 20) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(img.pixel(left + 40, top + 20) & 0xFFFFFF, 0xFFFFFFu);  // label background beyond the stroke
  EXPECT_EQ(img.pixel(left - 4, top + 20) & 0xFFFFFF, 0x000000u);   // outside the part: untouched
}

// At 400 % ovals are handed to Qt in device pixels: the circle stays where the
// transform puts it and its pen keeps its zoomed width (1 mm: 15 pixels).
TEST(SurfaceWidget, ZoomedCircleKeepsPlaceAndPenWidth)
{
  auto doc = SmallDocument();
  auto* circle = dynamic_cast<TKVN2DItem*>(doc->AddBaseCircle(25000, 20000, 5000));
  ASSERT_NE(circle, nullptr);
  BlueOverYellow(circle, 1.0f);
  auto s = Surface(doc.get());
  s->SetZoom(TZORZoom::zm400);
  TKVNBackEditor* b = s->BackEditor();
  const QImage img = b->grab().toImage();
  const int x = b->BaseToScreenX(20000), y = b->BaseToScreenY(20000);  // the leftmost point
  for (int dx : {-6, -3, 0, 3, 6}) EXPECT_EQ(img.pixel(x + dx, y) & 0xFFFFFF, 0x0000FFu) << dx;
  EXPECT_EQ(img.pixel(x - 10, y) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(x + 10, y) & 0xFFFFFF, 0xFFFF00u);
  const int cx = b->BaseToScreenX(25000), ty = b->BaseToScreenY(15000);  // the top
  for (int dy : {-6, 0, 6}) EXPECT_EQ(img.pixel(cx, ty + dy) & 0xFFFFFF, 0x0000FFu) << dy;
  EXPECT_EQ(img.pixel(cx, ty + 10) & 0xFFFFFF, 0xFFFF00u);
}

TEST(SurfaceWidget, WheelScrollsAndCtrlWheelZoomsAboutThePointer)
{
  auto doc = SmallDocument(200, 150);
  auto s = Surface(doc.get(), 500, 400);
  TKVNBackEditor* b = s->BackEditor();
  ASSERT_TRUE(s->VertScroll()->isEnabled());
  ASSERT_TRUE(s->HorzScroll()->isEnabled());
  const QPoint at(200, 150);

  // The wheel scrolls down, Shift+wheel to the right; a turn back returns.
  EXPECT_TRUE(Wheel(b, at, QPoint(0, -120)));
  const int down = s->VertScroll()->value();
  EXPECT_GT(down, 0);
  EXPECT_EQ(b->DScroll().sPosY, down);
  EXPECT_EQ(s->HorzScroll()->value(), 0);
  Wheel(b, at, QPoint(0, -120), Qt::ShiftModifier);
  EXPECT_EQ(s->HorzScroll()->value(), down);
  EXPECT_EQ(s->VertScroll()->value(), down);
  Wheel(b, at, QPoint(0, 120));
  EXPECT_EQ(s->VertScroll()->value(), 0);

  // Ctrl+wheel zooms a step in; the point under the pointer stays there,
  // and the zoom combo shows the new step.
  const std::int64_t bx = b->ScreenToBaseX(at.x()), by = b->ScreenToBaseY(at.y());
  Wheel(b, at, QPoint(0, 120), Qt::ControlModifier);
  EXPECT_EQ(s->Zoom(), TZORZoom::zm125);
  EXPECT_EQ(s->ZoomCombo()->currentIndex(), 4);
  EXPECT_NEAR(b->BaseToScreenX(bx), at.x(), 1);
  EXPECT_NEAR(b->BaseToScreenY(by), at.y(), 1);
  for (int i = 0; i < 3; ++i) Wheel(b, at, QPoint(0, 120), Qt::ControlModifier);
  EXPECT_EQ(s->Zoom(), TZORZoom::zm200);
  EXPECT_NEAR(b->BaseToScreenX(bx), at.x(), 1);
  EXPECT_NEAR(b->BaseToScreenY(by), at.y(), 1);
  // What is painted follows: the label's background lies under the pointer
  // and the same model point is still where the transform puts it.
  const QImage img = b->grab().toImage();
  EXPECT_EQ(img.pixel(at) & 0xFFFFFF, 0xFFFFFFu);
  Wheel(b, at, QPoint(0, -240), Qt::ControlModifier);
  EXPECT_EQ(s->Zoom(), TZORZoom::zm150);

  // Without the option the wheel is left to the parent.
  s->SetOptions(TZOREditorOptions{TZOREditorOption::eoZoom});
  const int before = s->VertScroll()->value();
  EXPECT_FALSE(Wheel(b, at, QPoint(0, -120)));
  EXPECT_EQ(s->VertScroll()->value(), before);
}

TEST(SurfaceWidget, GripsStayOnTheItemThroughUnitAndZoomChanges)
{
  auto doc = SmallDocument();
  doc->SetEditorMode(TZOREditorMode::emDrawing);  // all seven units
  TKVNBaseItem* rect = doc->AddBaseRectangle(25000, 15000, 20000, 10000);
  auto s = Surface(doc.get());
  TKVNBackEditor* b = s->BackEditor();
  doc->SetSelection(rect, TZORItemState::isSelected);
  // The south-east size grip is painted in the size colour at the corner.
  const auto gripAtCorner = [&] {
    const QImage img = b->grab().toImage();
    return (img.pixel(b->BaseToScreenX(45000) - 2, b->BaseToScreenY(25000) - 2) & 0xFFFFFF) == 0xFF0000u;
  };
  ASSERT_TRUE(gripAtCorner());
  for (int i = 0; i < 7; ++i) {
    s->UnitsClick();
    SCOPED_TRACE(UnitsName(doc->Units(), false).toStdString());
    EXPECT_TRUE(gripAtCorner());
  }
  EXPECT_EQ(doc->Units(), TZORUnits::unMM);
  s->UnitsClick();  // inch
  for (TZORZoom z : {TZORZoom::zm50, TZORZoom::zm300, TZORZoom::zmFitAll, TZORZoom::zm100}) {
    s->SetZoom(z);
    SCOPED_TRACE(static_cast<int>(z));
    EXPECT_TRUE(gripAtCorner());
  }
}

// Zoomed out, a code keeps its size: at 50 % an EAN-13 of 0.3 mm modules
// (0.57 pixels each) is drawn 28.5 mm wide at that zoom, within a module,
// instead of a whole pixel a module. From 100 % on its modules are whole
// pixels again, and a decoder reads it off the surface.
TEST(SurfaceWidget, CodesKeepTheirSizeZoomedOutAndReadAtFullSize)
{
  auto doc = SmallDocument();
  doc->BeginUpdate(false);
  doc->AddBaseBarcode(10000, 10000, "4006381333931", TZORBarType::btEAN13);
  doc->EndUpdate();
  auto s = Surface(doc.get());
  TKVNBackEditor* b = s->BackEditor();
  // The bars start after the 3 mm padding; their rows, above the digits.
  const auto bars = [&] {
    return QRect(QPoint(b->BaseToScreenX(11000), b->BaseToScreenY(11000)),
                 QPoint(b->BaseToScreenX(46000), b->BaseToScreenY(18000)));
  };
  s->SetZoom(TZORZoom::zm50);
  const double px = 96 / 25.4 * s->ZScale();
  const TInkSpan small = InkSpanX(b->grab().toImage(), bars());
  EXPECT_NEAR(small.Width(), 28.5 * px, 0.3 * px);
  EXPECT_NEAR(small.Left, b->BaseToScreenX(13000), 1.0);

  s->SetZoom(TZORZoom::zm100);
  const QImage full = b->grab().toImage();
  EXPECT_NEAR(InkSpanX(full, bars()).Width(), 95, 0.01);  // one pixel a module
  const auto read = DecodeRegion(full, bars().adjusted(-20, -20, 20, 60), "EAN13");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "4006381333931");
}

TEST(SurfaceWidget, AnItemOutOfViewIsScrolledIntoViewOrCentred)
{
  auto doc = SmallDocument(200, 150);
  TKVNBaseItem* far = doc->AddBaseRectangle(150000, 120000, 10000, 10000);  // centre (155, 125) mm
  auto s = Surface(doc.get(), 500, 400);
  s->SetZoom(TZORZoom::zm400);
  TKVNBackEditor* b = s->BackEditor();
  const auto centre = [&] { return QPoint(b->BaseToScreenX(155000), b->BaseToScreenY(125000)); };
  ASSERT_FALSE(b->rect().contains(centre()));

  // Brought into view: the item's centre comes to the middle of the canvas.
  b->ScrollToItem(far);
  EXPECT_NEAR(centre().x(), b->width() / 2, 1);
  EXPECT_NEAR(centre().y(), b->height() / 2, 1);
  // In view already: nothing moves.
  const int h = s->HorzScroll()->value(), v = s->VertScroll()->value();
  b->ScrollToItem(far);
  EXPECT_EQ(s->HorzScroll()->value(), h);
  EXPECT_EQ(s->VertScroll()->value(), v);

  // Centring works from anywhere.
  s->HorzScroll()->setValue(0);
  s->VertScroll()->setValue(0);
  b->CentreOnItem(far);
  EXPECT_NEAR(centre().x(), b->width() / 2, 1);
  EXPECT_NEAR(centre().y(), b->height() / 2, 1);
}
