// Editing through the surface with real mouse events: the rectangle tool at
// several zooms and drawing scales, a grip drag that resizes, undo, the
// selection band, typed coordinates, and every creation tool's item undone
// in one step.

#include "component/korvane.h"
#include "component/support/saved_bytes.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "items/text/lib_symbol.h"
#include "render/support/render_test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

std::unique_ptr<TKorvaneFMX> Document(std::int64_t aScale)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  if (aScale != 1) doc->SetEditorMode(TZOREditorMode::emDrawing);
  doc->Measure()->SetPaperSizeMM(80, 60);
  doc->Measure()->SetLabelSizeMM(80, 60);
  if (aScale != 1) doc->Measure()->SetDrawScale(aScale);
  return doc;
}

void Click(QWidget* w, QPoint p)
{
  QTest::mouseMove(w, p);
  QTest::mousePress(w, Qt::LeftButton, {}, p);
  QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

const TZOSelectionValue* FindGrip(TKVNBaseLabel& aDoc, TZORSelType aType, TZOSelectionValue& aOut)
{
  for (std::int32_t i = 1; i <= aDoc.SelPointCount(); ++i) {
    aOut = aDoc.GetSelPoint(i);
    if (aOut.SelType == aType) return &aOut;
  }
  return nullptr;
}

std::int64_t Width(const TKVNBaseItem& aItem) { return aItem.BoundsRect().Right - aItem.BoundsRect().Left; }
std::int64_t Height(const TKVNBaseItem& aItem) { return aItem.BoundsRect().Bottom - aItem.BoundsRect().Top; }

class SurfaceEditing : public ::testing::TestWithParam<std::tuple<TZORZoom, std::int64_t>> {
protected:
  void SetUp() override { TAct::Reset(); }
  void TearDown() override { TAct::Reset(); }
};

}  // namespace

TEST_P(SurfaceEditing, RectangleGripDragAndUndo)
{
  const auto [zoom, scale] = GetParam();
  auto doc = Document(scale);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  s.SetZoom(zoom);
  TKVNBackEditor* b = s.BackEditor();

  // Two clicks of the rectangle tool, the pointer moving between them.
  doc->SetAction(TZOREdAction::eaRectangle);
  const QPoint p0(b->OriginX() + 23, b->OriginY() + 17);
  const QPoint p1(p0.x() + 61, p0.y() + 37);
  Click(b, p0);
  QTest::mouseMove(b, QPoint(p0.x() + 30, p0.y() + 20));
  EXPECT_EQ(b->PointerPoint(), QPointF(p0.x() + 30, p0.y() + 20));  // the rubber band follows
  Click(b, p1);
  ASSERT_EQ(doc->ItemsCount(), 1);
  TKVNBaseItem* rect = doc->GetItem(1);
  ASSERT_EQ(rect->ItemType(), TZORItemType::itRectangle);
  const std::int64_t w = b->ScreenToBaseX(p1.x()) - b->ScreenToBaseX(p0.x());
  const std::int64_t h = b->ScreenToBaseY(p1.y()) - b->ScreenToBaseY(p0.y());
  // 61 px of canvas at the zoom, in model micrometres.
  EXPECT_NEAR(static_cast<double>(w), 61 * 25400.0 * scale / (96 * s.ZScale()), scale);
  EXPECT_EQ(rect->BoundsRect().Left, b->ScreenToBaseX(p0.x()));
  EXPECT_EQ(rect->BoundsRect().Top, b->ScreenToBaseY(p0.y()));
  EXPECT_EQ(Width(*rect), w);
  EXPECT_EQ(Height(*rect), h);
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);

  // The south-east grip of the selected rectangle, dragged 30 px right and
  // 20 px down.
  TZOSelectionValue g;
  ASSERT_NE(FindGrip(*doc, TZORSelType::stSizeRectSE, g), nullptr);
  const QPoint gp(b->UnitToScreenX(true, g.X1), b->UnitToScreenY(true, g.Y1));
  QTest::mouseMove(b, gp);
  QTest::mousePress(b, Qt::LeftButton, {}, gp);
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaMove);
  QTest::mouseMove(b, gp + QPoint(15, 10));
  QTest::mouseMove(b, gp + QPoint(30, 20));
  QTest::mouseRelease(b, Qt::LeftButton, {}, gp + QPoint(30, 20));
  const std::int64_t dx = b->ScreenToBaseX(gp.x() + 30) - b->ScreenToBaseX(gp.x());
  const std::int64_t dy = b->ScreenToBaseY(gp.y() + 20) - b->ScreenToBaseY(gp.y());
  EXPECT_NEAR(static_cast<double>(Width(*rect)), static_cast<double>(w + dx), static_cast<double>(scale));
  EXPECT_NEAR(static_cast<double>(Height(*rect)), static_cast<double>(h + dy), static_cast<double>(scale));
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);

  // Undo brings the first size back.
  doc->Undo();
  rect = doc->GetItem(1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(Width(*rect), w);
  EXPECT_EQ(Height(*rect), h);
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndScales, SurfaceEditing,
                         ::testing::Combine(::testing::Values(TZORZoom::zm50, TZORZoom::zm100, TZORZoom::zm250),
                                            ::testing::Values(std::int64_t{1}, std::int64_t{100})));

TEST(SurfaceInput, TypedCoordinatesDrawALine)
{
  TAct::Reset();
  auto doc = Document(1);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  TKVNBackEditor* b = s.BackEditor();
  doc->SetAction(TZOREdAction::eaLine);
  ASSERT_TRUE(b->Inserting());
  QTest::keyClicks(b, "12.5,40");
  EXPECT_TRUE(s.BitText());
  EXPECT_EQ(s.Input().Text, "12.5,40");
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_FALSE(s.BitText());
  EXPECT_EQ(b->PointerPoint(), QPointF(b->BaseToScreenX(12500), b->BaseToScreenY(40000)));
  QTest::keyClicks(b, "@10,-5");
  QTest::keyClick(b, Qt::Key_Return);
  ASSERT_EQ(doc->ItemsCount(), 1);
  const TKVNBaseItem* line = doc->GetItem(1);
  EXPECT_EQ(line->GetPoint(1).bX, 12500);
  EXPECT_EQ(line->GetPoint(1).bY, 40000);
  EXPECT_EQ(line->GetPoint(2).bX, 22500);
  EXPECT_EQ(line->GetPoint(2).bY, 35000);
  TAct::Reset();
}

TEST(SurfaceInput, SelectionBandSelectsWhatItEncloses)
{
  TAct::Reset();
  auto doc = Document(1);
  doc->AddBaseRectangle(20000, 20000, 10000, 5000);
  doc->AddBaseRectangle(50000, 40000, 10000, 5000);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  TKVNBackEditor* b = s.BackEditor();
  doc->SetAction(TZOREdAction::eaSelection);
  const QPoint a(b->BaseToScreenX(15000), b->BaseToScreenY(15000));
  const QPoint e(b->BaseToScreenX(35000), b->BaseToScreenY(30000));
  QTest::mousePress(b, Qt::LeftButton, {}, a);
  QTest::mouseMove(b, e);
  EXPECT_EQ(b->PointerPoint(), QPointF(e));
  QTest::mouseRelease(b, Qt::LeftButton, {}, e);
  ASSERT_EQ(doc->SelectionCount(), 1);
  EXPECT_EQ(doc->GetSelection(1), doc->GetItem(1));
  TAct::Reset();
}

// A drag let go beside the label ends there, as one let go on it does: the
// moved item stays where the last move on the label put it, a band takes
// the label's edge for its corner, and the next click on the label is a
// click, not the end of the drag.
TEST(SurfaceInput, ADragLetGoBesideTheLabelEndsThere)
{
  for (const bool band : {false, true}) {
    SCOPED_TRACE(band ? "a selection band" : "an item moved");
    TAct::Reset();
    auto doc = Document(1);
    TKVNBaseItem* first = doc->AddBaseRectangle(20000, 20000, 10000, 5000);
    TKVNBaseItem* second = doc->AddBaseRectangle(50000, 40000, 10000, 5000);
    doc->ClearSelection(false);
    doc->Clear({TZORClear::cleUndoRedo}, false);
    TKVNEditor s;
    s.resize(900, 700);
    s.show();
    s.SetKorvane(doc.get());
    TKVNBackEditor* b = s.BackEditor();
    doc->SetAction(TZOREdAction::eaSelection);
    const auto at = [&](std::int64_t bx, std::int64_t by) { return QPoint(b->BaseToScreenX(bx), b->BaseToScreenY(by)); };
    const QPoint beside = at(95000, 70000);
    ASSERT_FALSE(b->Geo().InsideLabel(b->Geo().ScreenToBaseX(beside.x()), b->Geo().ScreenToBaseY(beside.y())));
    if (band) {
      QTest::mousePress(b, Qt::LeftButton, {}, at(15000, 15000));
      QTest::mouseMove(b, at(35000, 30000));
      QTest::mouseMove(b, beside);
      QTest::mouseRelease(b, Qt::LeftButton, {}, beside);
      EXPECT_EQ(doc->SelectionCount(), 2) << "the band reaches the label's corner";
    } else {
      Click(b, at(25000, 22000));
      ASSERT_EQ(doc->SelectionCount(), 1);
      QTest::mousePress(b, Qt::LeftButton, {}, at(25000, 22000));
      for (int k = 1; k <= 4; ++k) QTest::mouseMove(b, at(25000 + k * 2500, 22000));
      QTest::mouseMove(b, beside);
      QTest::mouseRelease(b, Qt::LeftButton, {}, beside);
      EXPECT_EQ(doc->UndoStack().size(), 1u) << "the move is one step";
    }
    EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);
    EXPECT_NE(TAct::State, TZOREdState::edSelectDrag);
    const TZORRect left = first->BoundsRect(), right = second->BoundsRect();
    Click(b, at(70000, 10000));
    EXPECT_EQ(first->BoundsRect().Left, left.Left) << "the next click moved the item";
    EXPECT_EQ(second->BoundsRect().Left, right.Left);
    EXPECT_EQ(doc->SelectionCount(), 0) << "a click on nothing selects nothing";
    TAct::Reset();
  }
}

TEST(SurfaceInput, AlignCommandsMoveTheSelectionToTheMark)
{
  TAct::Reset();
  auto doc = Document(1);
  TKVNBaseItem* rect = doc->AddBaseRectangle(12000, 15000, 10000, 5000);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  doc->SetSelection(rect, TZORItemState::isSelected);
  s.Rulers().AlignLeft = 20000;  // 20 mm
  s.AlignSelectedLeft();
  EXPECT_EQ(rect->BoundsRect().Left, 20000);
  s.Rulers().AlignTop = 40000;
  s.AlignSelectedBottom();
  EXPECT_EQ(rect->BoundsRect().Bottom, 40000);
  // In inches: the mark at 2 inches, the left edge at 1 inch moves 1 inch.
  doc->SetUnits(TZORUnits::unINCH);
  TKVNBaseItem* other = doc->AddBaseRectangle(25400, 30000, 10000, 5000);
  doc->SetSelection(other, TZORItemState::isSelected);
  s.Rulers().AlignLeft = 2000;
  s.AlignSelectedLeft();
  EXPECT_EQ(other->BoundsRect().Left, 50800);
  TAct::Reset();
}

// The rectangle tool's two clicks with grid snapping on land on the nearest
// grid nodes (each coordinate to its nearer multiple of the step, the step
// in model units at the drawing scale); with it off they stay where the
// pointer was. The clicks are a user's: a move to the point, then the press.
TEST(SurfaceInput, CreatingClicksSnapToTheGrid)
{
  struct TCase {
    std::int64_t Scale;
    TZORZoom Zoom;
  };
  for (const TCase& c : {TCase{1, TZORZoom::zm100}, TCase{10, TZORZoom::zm250}}) {
    for (const bool snap : {true, false}) {
      SCOPED_TRACE(std::to_string(c.Scale) + (snap ? " snapped" : " free"));
      TAct::Reset();
      auto doc = Document(c.Scale);
      TKVNEditor s;
      s.resize(900, 700);
      s.show();
      s.SetKorvane(doc.get());
      s.SetZoom(c.Zoom);
      // A 5 mm grid on the paper: 5 mm of model per millimetre of scale.
      s.Grid().SetIncX(5.0f * static_cast<float>(c.Scale));
      s.Grid().SetIncY(5.0f * static_cast<float>(c.Scale));
      ASSERT_EQ(s.Grid().GridStepX(), 5000 * c.Scale);
      s.SetSnap(snap ? TZORSnapOptions{TZORSnap::snGrid} : TZORSnapOptions{});
      TKVNBackEditor* b = s.BackEditor();
      doc->SetAction(TZOREdAction::eaRectangle);
      // Off the grid on both axes, nearer (5, 5) and (20, 15) mm of paper.
      const QPoint p0(b->BaseToScreenX(6085 * c.Scale), b->BaseToScreenY(4498 * c.Scale));
      const QPoint p1(b->BaseToScreenX(22225 * c.Scale), b->BaseToScreenY(14288 * c.Scale));
      Click(b, p0);
      Click(b, p1);
      ASSERT_EQ(doc->ItemsCount(), 1);
      const TKVNBaseItem* rect = doc->GetItem(1);
      ASSERT_EQ(rect->ItemType(), TZORItemType::itRectangle);
      const TZORPto a = rect->GetPoint(1), e = rect->GetPoint(2);
      if (snap) {
        EXPECT_EQ(a.bX, 5000 * c.Scale);
        EXPECT_EQ(a.bY, 5000 * c.Scale);
        EXPECT_EQ(e.bX, 20000 * c.Scale);
        EXPECT_EQ(e.bY, 15000 * c.Scale);
      } else {
        EXPECT_EQ(a.bX, b->ScreenToBaseX(p0.x()));
        EXPECT_EQ(a.bY, b->ScreenToBaseY(p0.y()));
        EXPECT_EQ(e.bX, b->ScreenToBaseX(p1.x()));
        EXPECT_EQ(e.bY, b->ScreenToBaseY(p1.y()));
        // Within a pixel of where the pointer was aimed, far from the nodes.
        EXPECT_NEAR(static_cast<double>(e.bX), 22225.0 * c.Scale, 300.0 * c.Scale);
        EXPECT_NEAR(static_cast<double>(e.bY), 14288.0 * c.Scale, 300.0 * c.Scale);
      }
    }
  }
  TAct::Reset();
}

TEST(SurfaceInput, OrthoPressKeepsTheLastPointsX)
{
  TAct::Reset();
  auto doc = Document(1);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  s.SetOrtoLines(true);
  TKVNBackEditor* b = s.BackEditor();
  doc->SetAction(TZOREdAction::eaLine);
  const QPoint p0(b->BaseToScreenX(20000), b->BaseToScreenY(20000));
  Click(b, p0);
  // 40 px down and 10 px right: a vertical stroke.
  const QPoint p1 = p0 + QPoint(10, 40);
  QTest::mouseMove(b, p1);
  EXPECT_EQ(b->PointerPoint(), QPointF(p0.x(), p1.y()));
  QTest::mousePress(b, Qt::LeftButton, {}, p1);
  QTest::mouseRelease(b, Qt::LeftButton, {}, p1);
  ASSERT_EQ(doc->ItemsCount(), 1);
  const TKVNBaseItem* line = doc->GetItem(1);
  EXPECT_EQ(line->GetPoint(2).bX, line->GetPoint(1).bX);
  EXPECT_EQ(line->GetPoint(2).bY, b->ScreenToBaseY(p1.y()));
  TAct::Reset();
}

namespace {

// A canvas point on one of the item's connection points, found as the
// pointer would find it.
QPoint ConnectionPoint(TKVNBaseLabel& aDoc, TKVNBackEditor& aSurface, const TKVNBaseItem& aItem)
{
  const TZORRect r = aItem.BoundsRect();
  for (int y = aSurface.BaseToScreenY(r.Top) - 2; y <= aSurface.BaseToScreenY(r.Bottom) + 2; ++y)
    for (int x = aSurface.BaseToScreenX(r.Left) - 2; x <= aSurface.BaseToScreenX(r.Right) + 2; ++x) {
      TZOLink link;
      if (aDoc.SearchLink(aSurface.ScreenToBaseX(x), aSurface.ScreenToBaseY(y), link) && link.ID == aItem.InID())
        return QPoint(aSurface.BaseToScreenX(link.bX), aSurface.BaseToScreenY(link.bY));
    }
  ADD_FAILURE() << "no connection point on the item";
  return {};
}

}  // namespace

// Every kind added as a program using the component adds it (its creator,
// no batch of its own) and as a user adds it (its tool's points clicked on
// the surface, a list of points ended with the right button): the add is
// one step. One undo gives back the file of before and leaves no step
// behind, which another undo would take as a step that changes nothing;
// one redo gives the item back.
TEST(SurfaceInput, EveryKindAddedByItsCreatorOrItsToolIsOneUndoStep)
{
  using A = TZOREdAction;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = MakePictureFiles(dir.path(), 4, 4).Good;
  const auto valve = [] {
    auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
    def->Rectangle(0, 0, 10, 6, 0);
    return std::unique_ptr<TKVNBaseLibSymbol>(std::move(def));
  };
  // The creator gets the document and the two boxes a connector joins.
  using TAdd = std::function<TKVNBaseItem*(TKorvaneFMX&, const TKVNBaseItem&, const TKVNBaseItem&)>;
  const struct {
    A Tool;
    TAdd Add;
  } rows[] = {
      {A::eaPoint, [](auto& d, auto&, auto&) { return d.AddBasePoint(10000, 10000); }},
      {A::eaLine, [](auto& d, auto&, auto&) { return d.AddBaseLine(5000, 5000, 30000, 20000); }},
      {A::eaArrowLine, [](auto& d, auto&, auto&) { return d.AddBaseArrowLine(5000, 5000, 30000, 20000); }},
      {A::eaRectangle, [](auto& d, auto&, auto&) { return d.AddBaseRectangle(5000, 5000, 20000, 10000); }},
      {A::eaPolyline, [](auto& d, auto&, auto&) { return d.AddBasePolyLine({5000, 5000, 15000, 15000, 25000, 5000}); }},
      {A::eaArc, [](auto& d, auto&, auto&) { return d.AddBaseArc(5000, 15000, 15000, 5000, 25000, 15000); }},
      {A::eaPolygon, [](auto& d, auto&, auto&) { return d.AddBasePolygon({5000, 5000, 25000, 5000, 15000, 20000}); }},
      {A::eaBezier,
       [](auto& d, auto&, auto&) { return d.AddBaseBezier({5000, 5000, 10000, 20000, 20000, 20000, 25000, 5000}); }},
      {A::eaCirclePR, [](auto& d, auto&, auto&) { return d.AddBaseCircle(15000, 15000, 5000); }},
      {A::eaCircle2P, [](auto& d, auto&, auto&) { return d.AddBaseCircle2P(10000, 15000, 20000, 15000); }},
      {A::eaCircle3P, [](auto& d, auto&, auto&) { return d.AddBaseCircle3P(5000, 15000, 15000, 5000, 25000, 15000); }},
      {A::eaEllipse, [](auto& d, auto&, auto&) { return d.AddBaseEllipse(15000, 15000, 8000, 4000); }},
      {A::eaText, [](auto& d, auto&, auto&) { return d.AddBaseText(5000, 5000); }},
      {A::eaParagraph, [](auto& d, auto&, auto&) { return d.AddBaseParagraph(5000, 5000, 30000, 15000); }},
      {A::eaRichText, [](auto& d, auto&, auto&) { return d.AddBaseRichText(5000, 5000, 30000, 15000); }},
      {A::eaBarcode,
       [](auto& d, auto&, auto&) { return d.AddBaseBarcode(5000, 5000, "4001234567892", TZORBarType::btEAN13); }},
      {A::eaPDF417, [](auto& d, auto&, auto&) { return d.AddBasePDF417(5000, 5000, "PDF417"); }},
      {A::eaDataMatrix, [](auto& d, auto&, auto&) { return d.AddBaseDataMatrix(5000, 5000, "DM-1"); }},
      {A::eaQRCode, [](auto& d, auto&, auto&) { return d.AddBaseQRCode(5000, 5000, QStringLiteral("QR-1")); }},
      {A::eaImage,
       [&](auto& d, auto&, auto&) { return d.AddBaseImage(5000, 5000, 10000, 10000, false, picture); }},
      {A::eaFlow,
       [](auto& d, auto&, auto&) { return d.AddBaseFlow(5000, 5000, 20000, 10000, TZORFlowType::ftDecision); }},
      {A::eaLink,
       [](auto& d, auto& from, auto& to) {
         return d.AddBaseLink(from.InID(), to.InID(), 2, 4, TZOLinkType::ltDirLine);
       }},
      {A::eaTable, [](auto& d, auto&, auto&) { return d.AddBaseTable(5000, 5000, 30000, 20000); }},
      {A::eaPolyText, [](auto& d, auto&, auto&) { return d.AddBasePolyText(5000, 5000); }},
      {A::eaRank, [](auto& d, auto&, auto&) { return d.AddBaseRank(5000, 5000, 30000, 10000); }},
      {A::eaNutriScore, [](auto& d, auto&, auto&) { return d.AddBaseNutriScore(5000, 5000, 30000, 10000); }},
      {A::eaLevel, [](auto& d, auto&, auto&) { return d.AddBaseLevel(15000, 15000, 5000); }},
      {A::eaSymbol,
       [&](auto& d, auto&, auto&) {
         d.ChooseSymbol(valve());
         return d.AddBaseSymbol(10000, 10000);
       }},
      {A::eaDim, [](auto& d, auto&, auto&) { return d.AddBaseDim(5000, 20000, 25000, 20000, 15000, 10000); }},
      {A::eaSectorPR, [](auto& d, auto&, auto&) { return d.AddBaseSector(15000, 15000, 5000, 30, 90); }},
      {A::eaSector2P, [](auto& d, auto&, auto&) { return d.AddBaseSector2P(10000, 15000, 20000, 15000, 0, 360); }},
      {A::eaSector3P,
       [](auto& d, auto&, auto&) { return d.AddBaseSector3P(5000, 15000, 15000, 5000, 25000, 15000, 0, 360); }},
      {A::eaPackage, [](auto& d, auto&, auto&) { return d.AddBasePackage(5000, 5000, 40000, 30000); }},
  };
  for (const auto& row : rows) {
    for (const bool tool : {false, true}) {
      SCOPED_TRACE(testing::Message() << "tool " << Ord(row.Tool) << (tool ? ", on the surface" : ", its creator"));
      TAct::Reset();
      auto doc = Document(1);
      doc->SetImageFolder(dir.path());
      doc->SetImageChooser([&](bool, std::int64_t, std::int64_t) { return picture; });
      // Two boxes for a connector, low on the label, clear of the clicks.
      TKVNBaseItem* from = doc->AddBaseFlow(5000, 45000, 15000, 10000, TZORFlowType::ftProcess);
      TKVNBaseItem* to = doc->AddBaseFlow(55000, 45000, 15000, 10000, TZORFlowType::ftProcess);
      doc->ClearSelection(true);
      doc->Clear(TZORClearOpts{TZORClear::cleUndoRedo}, false);
      TKVNEditor s;
      s.resize(900, 700);
      s.show();
      s.SetKorvane(doc.get());
      s.SetSymbolChooser([&](QWidget*, TKorvaneFMX&, const QString&, QString&,
                             std::unique_ptr<TKVNBaseLibSymbol>& aSymbol) {
        aSymbol = valve();
        return true;
      });
      TKVNBackEditor* b = s.BackEditor();
      const QByteArray before = SavedBytes(*doc);
      const std::int32_t items = doc->ItemsCount();

      if (!tool) {
        ASSERT_NE(row.Add(*doc, *from, *to), nullptr);
      } else if (row.Tool == A::eaLink) {
        doc->SetAction(row.Tool);
        for (const TKVNBaseItem* end : {from, to}) {
          const QPoint at = ConnectionPoint(*doc, *b, *end);
          QTest::mouseMove(b, at);
          QTest::mousePress(b, Qt::LeftButton, {}, at);
          QTest::mouseRelease(b, Qt::LeftButton, {}, at);
        }
      } else {
        doc->SetAction(row.Tool);
        ASSERT_EQ(TAct::CurAction, row.Tool);
        // Points apart and off one line, until the tool has made its item.
        const bool list = row.Tool == A::eaPolyline || row.Tool == A::eaPolygon || row.Tool == A::eaBezier;
        for (int k = 0; k < 4 && doc->ItemsCount() == items; ++k) {
          const QPoint at(b->OriginX() + 60 + 37 * k, b->OriginY() + 40 + (k % 2 != 0 ? 41 : 11) + 5 * k);
          if (list && k == 3)
            QTest::mouseClick(b, Qt::RightButton, {}, at);
          else
            Click(b, at);
        }
      }
      ASSERT_EQ(doc->ItemsCount(), items + 1);

      doc->Undo();
      EXPECT_EQ(doc->ItemsCount(), items);
      EXPECT_TRUE(SavedBytes(*doc) == before) << "the file differs from the one before the add";
      EXPECT_EQ(doc->UndoStack().size(), 0u) << "steps left behind the add";
      doc->Redo();
      EXPECT_EQ(doc->ItemsCount(), items + 1);
      EXPECT_TRUE(doc->IsRedoEmpty());
    }
  }
  TAct::Reset();
}
