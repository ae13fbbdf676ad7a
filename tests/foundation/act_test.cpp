/*
 * Runs the process-wide tool state through clicks, connector ends, plain steps and the right
 * button, and compares the resulting state, preview kind, picked points and status texts with
 * expected values. A test chooses a tool with SetCurAction or SetActionState, feeds it events,
 * then reads the static members of TAct directly. Tables of scripts and cases cover the step
 * sequences, while separate tests cover the resets, connector ends, Bezier control points,
 * distances and the reference record. Since the state outlives each test, the fixture restores it
 * before and after, and loops over several tools call Reset between them.
 */
#include "foundation/act.h"

#include "foundation/msg.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using enum TZOREdAction;
using enum TZOREdState;
using enum TZORStEditor;

// A preview kind the tool state never sets: a step that leaves the preview
// kind alone keeps it.
constexpr int kUntouched = 23;

// The tool state is process-wide: every test starts from the selection tool
// with no last tool, no flow shape and the built-in texts.
class ActTest : public ::testing::Test {
protected:
  // Reset leaves the last tool and the link IDs alone, so they are put back by hand. Without that,
  // a right-button test would take up the tool of the test before it.
  void SetUp() override
  {
    TKVNMsg::LoadResources(QString());
    TAct::LastAction = eaNone;
    TAct::FlowType = TZORFlowType::ftTerminator;
    TAct::LinkID1 = TAct::LinkID2 = 0;
    TAct::Reset();
  }
  // The same restoration on the way out keeps a loaded language file or a chosen flow shape from
  // reaching tests of other fixtures in the same process.
  void TearDown() override { SetUp(); }

  // Copies the points through the index accessors, so one vector comparison checks count, order
  // and both coordinates together.
  static std::vector<std::pair<std::int64_t, std::int64_t>> Picked()
  {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (std::int32_t i = 0; i < TAct::NumPoints(); ++i) out.emplace_back(TAct::GetPointX(i), TAct::GetPointY(i));
    return out;
  }
  static void Click(std::int64_t aX, std::int64_t aY) { TAct::AddPoint(aX, aY); }
};

// What drives the tool: a click on the drawing, a connector end, a step that
// is not a click (with or without the right button), the right button, or
// the interactive editing marking a polyline connector as finished.
enum class Ev { Click, Link, Next, NextRight, Right, MarkEnd };

// One event and what must hold right after it. Rows leave out the point count where the tools
// sharing a script differ, as with a Bezier, which has four points after two clicks where a
// polyline has two.
struct Expect {
  Ev ev;
  TZOREdState after;
  int preview;     // kUntouched: left as it was
  int points = -1;  // -1: not checked
};

// The start state and start preview are checked after the tool is chosen and before the first
// event, so a script may contain steps that leave both alone.
struct Script {
  const char* name;
  std::vector<TZOREdAction> tools;  // every tool here follows the same script
  TZOREdState start;
  int startPreview;
  std::vector<Expect> steps;
};

TEST_F(ActTest, EveryToolFollowsItsStepTable)
{
  using E = Ev;
  // Previews are written as ordinals of the preview kind. The line tools, for example, start at 0,
  // show 3 after the first click with one point held, and drop back to 0 at edEnd with two points.
  // In the selection band the third click is the telling one: the count falls from 2 to 1, so a
  // finished band is discarded and a new one begins.
  const std::vector<Script> scripts = {
      {"selection band", {eaSelection}, edPickPoint, 0,
       {{E::Click, edSelectDrag, 1, 1}, {E::Click, edPickPoint, 0, 2}, {E::Click, edSelectDrag, 1, 1}}},
      {"single point",
       {eaPoint, eaPolyText, eaSymbol, eaBarcode, eaPDF417, eaDataMatrix, eaQRCode},
       edPickPoint, 0, {{E::Click, edEnd, kUntouched, 1}}},
      {"text", {eaText}, edPickPoint, 0, {{E::Click, edEnd, 10, 1}, {E::Click, edEnd, 0, 2}}},
      {"line", {eaLine, eaArrowLine}, edPickFirst, 0,
       {{E::Click, edPickSecond, 3, 1}, {E::Click, edEnd, 0, 2}}},
      {"two corners",
       {eaRectangle, eaParagraph, eaRichText, eaImage, eaTable, eaRank, eaNutriScore, eaPackage},
       edPickFirst, 0, {{E::Click, edPickSecond, 5, 1}, {E::Click, edEnd, 0, 2}}},
      {"polyline family", {eaPolyline, eaPolygon, eaBezier}, edPickFirst, 0,
       {{E::Click, edPickNext, 3, 1}, {E::Click, edPickNext, 3}, {E::Click, edPickNext, 3},
        {E::Right, edEnd, 3}}},
      {"centre and radius", {eaCirclePR, eaSectorPR, eaLevel}, edPickCenter, 0,
       {{E::Click, edPickRadio, 6, 1}, {E::Click, edEnd, 0, 2}}},
      {"two points", {eaCircle2P, eaSector2P}, edPickFirst, 0,
       {{E::Click, edPickSecond, 7, 1}, {E::Click, edEnd, 0, 2}}},
      {"arc", {eaArc}, edPickFirst, 0,
       {{E::Click, edPickSecond, 7}, {E::Click, edPickThird, 9}, {E::Click, edEnd, 0, 3}}},
      {"three points", {eaCircle3P, eaSector3P}, edPickFirst, 0,
       {{E::Click, edPickSecond, 7}, {E::Click, edPickThird, 8}, {E::Click, edEnd, 0, 3}}},
      {"ellipse", {eaEllipse}, edPickCenter, 0,
       {{E::Click, edPickRadioX, 11}, {E::Click, edPickRadioY, 11}, {E::Click, edEnd, 0, 3}}},
      {"dimension", {eaDim}, edPickFirst, 0,
       {{E::Click, edPickSecond, 3}, {E::Click, edPickSide, 0}, {E::Click, edEnd, 0, 3}}},
      {"angle dimension", {eaDimAng}, edFirstRef, 0,
       {{E::Click, edSecondRef, 0}, {E::Click, edPickSide, 0}, {E::Click, edEnd, 0, 3}}},
      {"radial 1", {eaDimRad1}, edPickCircle, 0, {{E::Click, edEnd, 24, 1}}},
      {"radial 2", {eaDimRad2}, edPickCircle, 0, {{E::Click, edEnd, 25, 1}}},
      {"diameter 1", {eaDimDia1}, edPickCircle, 0, {{E::Click, edEnd, 26, 1}}},
      {"diameter 2", {eaDimDia2}, edPickCircle, 0, {{E::Click, edEnd, 27, 1}}},
      {"join", {eaJoin}, edFirstRef, 0,
       {{E::Click, edSecondRef, kUntouched}, {E::Click, edEnd, kUntouched, 2}}},
      {"trim", {eaTrim}, edPickRef, 0,
       {{E::Click, edPickRef, kUntouched, 1}, {E::Next, edPickNextRef, kUntouched},
        {E::Next, edPickNextRef, kUntouched}, {E::NextRight, edTrim, kUntouched}}},
      {"extend", {eaExtend}, edPickRef, 0,
       {{E::Next, edPickNextRef, kUntouched}, {E::NextRight, edExtend, kUntouched}}},
      {"equidistant", {eaEquidist}, edPickRef, 0,
       {{E::Next, edPick1Distance, kUntouched}, {E::Click, edPick2Distance, 3, 1},
        {E::Click, edPickSide, 0, 2}, {E::Click, edPickSide, 0, 3}}},
      {"straight connector", {eaLink}, edPickFirst, 16,
       {{E::Click, edPickFirst, kUntouched, 1}, {E::Link, edPickSecond, kUntouched},
        {E::Link, edEnd, 0}, {E::Link, edEnd, 0}}},
      {"polyline connector", {eaPolyLink}, edPickFirst, 17,
       {{E::Link, edPickNext, 17}, {E::Click, edPickNext, 17, 1}, {E::Link, edPickNext, 17},
        {E::MarkEnd, edEnd, 17}, {E::Link, edEnd, 0}}},
      {"text editing", {eaEdText}, edEditing, 10, {{E::Click, edEditing, kUntouched, 1}}},
  };

  for (const Script& s : scripts) {
    for (TZOREdAction tool : s.tools) {
      SCOPED_TRACE(testing::Message() << s.name << ", tool " << int(tool));
      // Clears the points and state the previous tool reached, so each tool runs its script from
      // the same ground.
      TAct::Reset();
      TAct::SetCurAction(tool);
      EXPECT_EQ(TAct::State, s.start);
      EXPECT_EQ(Ord(TAct::PreviewKind), s.startPreview);
      // Written after the start preview is checked and only once per tool. A row expecting
      // kUntouched therefore fails if any step up to that point assigned a preview, even the one
      // already showing.
      TAct::PreviewKind = static_cast<TZORPreviewKind>(kUntouched);
      std::int64_t n = 0;
      for (const Expect& e : s.steps) {
        SCOPED_TRACE(testing::Message() << "event " << n);
        // The trace counts events from 0, but the data below uses the raised value: the first
        // event clicks at (1000, 2000), the second at (2000, 4000). No two clicks of a script
        // coincide.
        ++n;
        switch (e.ev) {
          case Ev::Click: TAct::AddPoint(1000 * n, 2000 * n); break;
          case Ev::Link: TAct::AddLink(static_cast<std::int32_t>(n), static_cast<std::int16_t>(n)); break;
          case Ev::Next: TAct::NextStep(false); break;
          case Ev::NextRight: TAct::NextStep(true); break;
          case Ev::Right: TAct::SetLastAction(); break;
          // SetState changes the state but leaves the preview, which is why the polyline connector
          // still shows 17 here. The connector end that follows brings it to 0.
          case Ev::MarkEnd: TAct::SetState(edEnd); break;
        }
        // No event in these scripts may switch tools. The right button keeps the polyline tools
        // because points are already picked, and the cases where it does switch have their own
        // test.
        EXPECT_EQ(TAct::CurAction, tool);
        EXPECT_EQ(TAct::State, e.after);
        EXPECT_EQ(Ord(TAct::PreviewKind), e.preview);
        if (e.points >= 0) {
          EXPECT_EQ(TAct::NumPoints(), e.points);
        }
      }
    }
  }
}

TEST_F(ActTest, FlowShapesChooseTheirRubberBand)
{
  using enum TZORFlowType;
  // Several shapes share a preview: 5 is also the one the two-corner tools use, and both document
  // shapes use 13. A shape with a new preview needs its own row here.
  const std::vector<std::pair<TZORFlowType, int>> cases = {
      {ftTerminator, 14}, {ftProcess, 5},     {ftDocument, 13},     {ftMultiDocument, 13},
      {ftDecision, 12},   {ftData, 15},       {ftDatabase, 5},      {ftPredefined, 5},
      {ftManualInput, 5}, {ftManualOperation, 5}, {ftPreparation, 18}, {ftEllipse, 19},
      {ftStart, 20},      {ftStep, 21},       {ftEnd, 22},
  };
  for (auto [flow, preview] : cases) {
    SCOPED_TRACE(int(flow));
    TAct::Reset();
    // The shape has to be known before the first click, because that click selects the preview
    // from it.
    TAct::FlowType = flow;
    TAct::SetCurAction(eaFlow);
    EXPECT_EQ(TAct::State, edPickFirst);
    Click(10000, 20000);
    EXPECT_EQ(TAct::State, edPickSecond);
    EXPECT_EQ(Ord(TAct::PreviewKind), preview);
    // The finishing click clears the preview whatever the shape was.
    Click(5000, 30000);
    EXPECT_EQ(TAct::State, edEnd);
    EXPECT_EQ(Ord(TAct::PreviewKind), 0);
  }
}

TEST_F(ActTest, CornerToolsOrderTheirCornersOthersKeepTheClicks)
{
  using P = std::vector<std::pair<std::int64_t, std::int64_t>>;
  // The clicks as made and the points expected once the figure is complete.
  struct Case {
    TZOREdAction tool;
    P clicks, points;
  };
  // Each axis is ordered on its own, so a stored corner need not be a clicked one: (1000, 9000)
  // and (8000, 2000) become (1000, 2000) and (8000, 9000), with only Y exchanged. For a line, a
  // centre with radius or an ellipse the order carries meaning, such as which point is the centre,
  // and must survive.
  const std::vector<Case> cases = {
      {eaRectangle, {{10000, 20000}, {5000, 30000}}, {{5000, 20000}, {10000, 30000}}},
      {eaRectangle, {{10000, 30000}, {5000, 20000}}, {{5000, 20000}, {10000, 30000}}},
      {eaImage, {{1000, 9000}, {8000, 2000}}, {{1000, 2000}, {8000, 9000}}},
      {eaFlow, {{7000, 7000}, {-3000, -1000}}, {{-3000, -1000}, {7000, 7000}}},
      {eaCircle2P, {{9000, 0}, {1000, 5000}}, {{1000, 0}, {9000, 5000}}},
      {eaLine, {{10000, 20000}, {5000, 30000}}, {{10000, 20000}, {5000, 30000}}},
      {eaCirclePR, {{10000, 10000}, {0, 20000}}, {{10000, 10000}, {0, 20000}}},
      {eaEllipse, {{5000, 5000}, {1000, 5000}, {5000, 0}}, {{5000, 5000}, {1000, 5000}, {5000, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.tool));
    TAct::Reset();
    TAct::SetCurAction(c.tool);
    for (auto [x, y] : c.clicks) Click(x, y);
    EXPECT_EQ(TAct::State, edEnd);
    EXPECT_EQ(Picked(), c.points);
    // Neither picking nor reordering may set the validity flag of a stored point.
    for (const TZORBPoint& p : TAct::Points) EXPECT_FALSE(p.IsValid);
  }
}

TEST_F(ActTest, BezierPutsTwoControlPointsBeforeEveryFurtherPoint)
{
  TAct::SetCurAction(eaBezier);
  Click(0, 0);
  Click(3000, 3000);
  Click(4000, 0);
  // The control points lie at one and two thirds of each run. From (3000, 3000) to (4000, 0), X
  // advances by 333.3 and Y falls by 1000, giving (3333, 2000) and (3667, 1000). Three clicks thus
  // make seven points, so a point's index is not its click number.
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
      {0, 0}, {1000, 1000}, {2000, 2000}, {3000, 3000}, {3333, 2000}, {3667, 1000}, {4000, 0}};
  EXPECT_EQ(Picked(), expected);

  // Thirds of a negative run round to the nearest, and clicks of a 1:5000
  // drawing (kilometres in micrometres) stay exact.
  TAct::Reset();
  TAct::SetCurAction(eaBezier);
  Click(4'000'000'000, 0);
  Click(0, -1'000'000'001);
  // A third of -1'000'000'001 is -333'333'333.67, so the nearest value ends in 334, where cutting
  // toward zero would give 333. The X values also exceed 32 bits.
  const std::vector<std::pair<std::int64_t, std::int64_t>> far = {
      {4'000'000'000, 0}, {2'666'666'667, -333'333'334}, {1'333'333'333, -666'666'667}, {0, -1'000'000'001}};
  EXPECT_EQ(Picked(), far);

  // Points at the ends of the coordinate range: the run does not fit in 64
  // bits, the control points still fall on its thirds.
  TAct::Reset();
  TAct::SetCurAction(eaBezier);
  // One above the minimum makes lo exactly -hi. The run is then twice hi, and its thirds fall at a
  // third of hi on either side of zero, which gives the mirrored values expected below.
  const std::int64_t lo = std::numeric_limits<std::int64_t>::min() + 1;
  const std::int64_t hi = std::numeric_limits<std::int64_t>::max();
  Click(lo, hi);
  Click(hi, lo);
  const std::vector<std::pair<std::int64_t, std::int64_t>> ends = {
      {lo, hi},
      {-3'074'457'345'618'258'602, 3'074'457'345'618'258'602},
      {3'074'457'345'618'258'602, -3'074'457'345'618'258'602},
      {hi, lo}};
  EXPECT_EQ(Picked(), ends);
}

TEST_F(ActTest, RightButtonEndsPolylinesOrSwitchesBetweenLastToolAndSelection)
{
  // Nothing clicked yet: the polyline is the last tool, so back to selection.
  TAct::SetCurAction(eaPolyline);
  // Choosing the polyline already made it the last tool, so there is no other tool to go back to
  // and no point to finish.
  TAct::SetLastAction();
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_EQ(TAct::State, edPickPoint);

  // After a click the right button finishes the figure.
  TAct::SetCurAction(eaPolyline);
  Click(1000, 1000);
  Click(2000, 1000);
  // With points present the same call ends the figure and keeps both points and the tool.
  TAct::SetLastAction();
  EXPECT_EQ(TAct::CurAction, eaPolyline);
  EXPECT_EQ(TAct::State, edEnd);
  EXPECT_EQ(TAct::StateEditor, seSelect);
  EXPECT_EQ(TAct::NumPoints(), 2);

  // A drawn rectangle: the right button in selection takes it up again, a
  // second one returns to selection; the picked points go each time.
  TAct::SetCurAction(eaRectangle);
  Click(0, 0);
  Click(1000, 1000);
  // Reset returns to selection but keeps the last tool, which is what SetLastAction then takes up.
  TAct::Reset();
  const TZORSInfo info = TAct::SetLastAction();
  EXPECT_EQ(TAct::CurAction, eaRectangle);
  EXPECT_EQ(TAct::State, edPickFirst);
  EXPECT_EQ(TAct::StateEditor, seDraw);
  EXPECT_EQ(info.aAction, "Draw Rectangle");
  EXPECT_EQ(info.sState, "Select first point");
  // Unlike a polyline, a rectangle with one corner picked is abandoned by the right button: the
  // point is dropped and selection returns.
  Click(500, 500);
  TAct::SetLastAction();
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_EQ(TAct::StateEditor, seSelect);
  EXPECT_EQ(TAct::NumPoints(), 0);

  // With no last tool the right button only restarts the current one.
  TAct::LastAction = eaNone;
  Click(5, 5);
  // The restart can only be seen if the band really was under way, so the test stops here
  // otherwise.
  ASSERT_EQ(TAct::State, edSelectDrag);
  TAct::SetLastAction();
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_EQ(TAct::State, edPickPoint);
  EXPECT_EQ(TAct::NumPoints(), 0);
}

// A tool chosen, the same again or another, starts from its first step with
// no point and no rubber band.
TEST_F(ActTest, ChangingToolDropsPointsAndTheSameToolStartsOver)
{
  TAct::SetCurAction(eaArc);
  Click(0, 0);
  Click(10, 10);
  ASSERT_EQ(Ord(TAct::PreviewKind), 9);
  // Choosing the current tool again is a restart, not a call without effect: both points and the
  // preview 9 have to go.
  TAct::SetCurAction(eaArc);
  EXPECT_EQ(TAct::State, edPickFirst);
  EXPECT_EQ(Ord(TAct::PreviewKind), 0);
  EXPECT_EQ(TAct::NumPoints(), 0);
  Click(0, 0);
  TAct::SetCurAction(eaRectangle);
  EXPECT_EQ(Ord(TAct::PreviewKind), 0);
  EXPECT_EQ(TAct::NumPoints(), 0);
  EXPECT_EQ(TAct::LastAction, eaRectangle);

  // Move and selection tools are never remembered as the last tool.
  TAct::SetMove(TZORMoveType::mtObjects, 0);
  TAct::SetCurAction(eaMoveText);
  TAct::Reset();
  EXPECT_EQ(TAct::LastAction, eaRectangle);
}

TEST_F(ActTest, ResetsForgetWhatTheySay)
{
  TAct::SetCurAction(eaLink);
  TAct::AddLink(7, 3);
  TAct::AddLink(8, 4);
  TAct::DataPto(1, 10, 20, 30, 40, 1.5f, 2.5f);
  // The second argument lands in LinkPos1 and overwrites the 3 from the first connector end, hence
  // the 5 expected after ResetPoly.
  TAct::SetMove(TZORMoveType::mtPoint, 5);
  // Comes after SetMove, which would otherwise put seDrag in its place.
  TAct::SetStateEditor(seEditProp);
  Click(1, 1);
  TAct::LinkPos2 = 4;

  // The narrowest of the three resets: it drops the tool, its points, the preview and LinkPos2,
  // but keeps LinkPos1, the move, the editor state and the last tool.
  TAct::ResetPoly();
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_EQ(TAct::State, edPickPoint);
  EXPECT_EQ(Ord(TAct::PreviewKind), 0);
  EXPECT_EQ(TAct::NumPoints(), 0);
  EXPECT_EQ(TAct::LinkPos2, 0);
  EXPECT_EQ(TAct::LinkPos1, 5);
  EXPECT_EQ(TAct::MoveType, TZORMoveType::mtPoint);
  EXPECT_EQ(TAct::StateEditor, seEditProp);
  EXPECT_EQ(TAct::LastAction, eaLink);

  TAct::ResetPos();
  EXPECT_EQ(TAct::LinkPos1, 0);

  // Gives the move type and LinkPos1 values again, so that the checks below show Reset clearing
  // them itself.
  TAct::SetMove(TZORMoveType::mtPoint, 5);
  TAct::Reset();
  EXPECT_EQ(TAct::MoveType, TZORMoveType::mtNone);
  EXPECT_EQ(TAct::LinkPos1, 0);
  EXPECT_EQ(TAct::StateEditor, seSelect);
  EXPECT_EQ(TAct::LinkID1, 7);  // the link IDs stay
  EXPECT_EQ(TAct::LinkID2, 8);
  // The reference point reads -1 at this stage, whereas ResetAll leaves 0, so the two resets are
  // not interchangeable.
  EXPECT_EQ(TAct::GetBaseX(1), -1);
  EXPECT_EQ(TAct::GetIntY(1), -1);
  EXPECT_EQ(TAct::GetSinX(1), -1.0f);
}

TEST_F(ActTest, ConnectorEndsAreRecordedOnlyByConnectorTools)
{
  TAct::SetCurAction(eaLink);
  TAct::AddLink(11, 2);
  // The first call fills the first end and the second call the other, chosen by the current state
  // and not by an argument.
  TAct::AddLink(12, 5);
  EXPECT_EQ(TAct::LinkID1, 11);
  EXPECT_EQ(TAct::LinkPos1, 2);
  EXPECT_EQ(TAct::LinkID2, 12);
  EXPECT_EQ(TAct::LinkPos2, 5);

  TAct::SetCurAction(eaPolyLink);
  TAct::AddLink(21, 1);
  TAct::AddLink(99, 9);  // the route is still being picked
  // A polyline connector accepts its second end only once the route is marked finished. Until then
  // AddLink leaves the IDs alone, as 99 shows.
  TAct::SetState(edEnd);
  TAct::AddLink(22, 3);
  EXPECT_EQ(TAct::LinkID1, 21);
  EXPECT_EQ(TAct::LinkID2, 22);
  EXPECT_EQ(TAct::LinkPos2, 3);

  TAct::SetCurAction(eaRectangle);
  // The call still answers with the status texts of the current tool, though it stores nothing and
  // does not advance the step.
  const TZORSInfo info = TAct::AddLink(50, 6);
  EXPECT_EQ(TAct::LinkID1, 21);
  EXPECT_EQ(TAct::LinkID2, 22);
  EXPECT_EQ(TAct::State, edPickFirst);
  EXPECT_EQ(info.aAction, "Draw Rectangle");
}

TEST_F(ActTest, TypedTextTurnsIntoTextEditing)
{
  TAct::SetCurAction(eaText);
  Click(100, 200);
  // Choosing the tool could already have left seDraw here; another value proves that NextStep sets
  // it.
  TAct::SetStateEditor(seSelect);
  const TZORSInfo info = TAct::NextStep(false);
  EXPECT_EQ(TAct::CurAction, eaEdText);
  EXPECT_EQ(TAct::State, edEditing);
  EXPECT_EQ(Ord(TAct::PreviewKind), 10);
  EXPECT_EQ(TAct::StateEditor, seDraw);
  // The editing tool does not become the last tool, so the right button has eaText to take up
  // again.
  EXPECT_EQ(TAct::LastAction, eaText);
  EXPECT_EQ(info.aAction, "Edit text");
  EXPECT_EQ(info.sState, "Editing");

  // Other tools and steps ignore the step.
  TAct::SetCurAction(eaRectangle);
  TAct::NextStep(true);
  EXPECT_EQ(TAct::State, edPickFirst);
}

TEST_F(ActTest, StatusTextsNameTheToolAndTheNextPick)
{
  struct Case {
    TZOREdAction tool;
    TZOREdState state;
    const char* action;
    const char* step;
  };
  // SetActionState puts tool and state in place without any clicks, so pairs that the step table
  // never reaches, such as eaDimDia1 with edSecondRef, can be checked too. States that ask for no
  // pick, edSelectDrag and edEnd, give an empty step text.
  const std::vector<Case> cases = {
      {eaNone, edPickPoint, "", "Select point"},
      {eaCirclePR, edPickCenter, "Draw Circle Point and Radio", "Select center"},
      {eaPolyLink, edPickNext, "Draw Link", "Select next point"},
      {eaDimRad2, edPickCircle, "Draw Radial Dimension", "Select Circle"},
      {eaDimDia1, edSecondRef, "Draw Diameter Dimension", "Select Ref Lines"},
      {eaEquidist, edPick2Distance, "Equidist", "Select Second Point Distance"},
      {eaTrim, edTrim, "Trime Lines", "Select Trim Lines"},
      {eaSelection, edSelectDrag, "Selection", ""},
      {eaLine, edEnd, "Draw Line", ""},
  };
  for (const Case& c : cases) {
    const TZORSInfo info = TAct::SetActionState(c.tool, c.state);
    EXPECT_EQ(info.aAction, c.action);
    EXPECT_EQ(info.sState, c.step);
  }

  using enum TZORMoveType;
  // Move types share texts by group, and some have none. Even mtNone enters the move tool with the
  // dragging editor state.
  const std::vector<std::pair<TZORMoveType, const char*>> moves = {
      {mtObjects, "Objects"}, {mtSE, "Objects"}, {mtText, "Objects"}, {mtRadioY, "Radio"},
      {mtBezierCtrl, "Point"}, {mtArc, "Point"}, {mtLinkCurve, ""},  {mtDispWidth, ""}, {mtNone, ""},
  };
  for (auto [type, step] : moves) {
    const TZORSInfo info = TAct::SetMove(type, 2);
    EXPECT_EQ(info.aAction, "Move");
    EXPECT_EQ(info.sState, step);
    EXPECT_EQ(TAct::CurAction, eaMove);
    EXPECT_EQ(TAct::StateEditor, seDrag);
    EXPECT_EQ(TAct::LinkPos1, 2);
  }
}

TEST_F(ActTest, FlowToolShowsItsTextOnlyWhenALanguageFileHasOne)
{
  // The built-in texts hold no entry for this tool, and the answer is an empty string.
  EXPECT_EQ(TAct::SetCurAction(eaFlow).aAction, "");

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("flow.ini"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Actions]\nactDrawFlow=Draw Flowchart\n");
  // Closing flushes the buffered text to disk before the loader opens the file by name.
  f.close();
  TKVNMsg::LoadResources(file);
  EXPECT_EQ(TAct::SetCurAction(eaFlow).aAction, "Draw Flowchart");
}

TEST_F(ActTest, DistanceBetweenPickedPoints)
{
  // A polyline takes any number of clicks and adds no control points, so index and click order
  // agree.
  TAct::SetCurAction(eaPolyline);
  Click(0, 0);
  Click(3000, 4000);
  Click(0, -7000);
  Click(5000, -7000);
  Click(4'000'000'000, 3'000'000'000);  // a long run of a 1:5000 drawing
  Click(-4'000'000'000, -3'000'000'000);
  EXPECT_EQ(TAct::Distance(0, 1), 5000);
  EXPECT_EQ(TAct::Distance(0, 2), 7000);
  EXPECT_EQ(TAct::Distance(2, 3), 5000);
  EXPECT_EQ(TAct::Distance(0, 0), 0);
  // The runs are 8'000'000'000 and 6'000'000'000. Their squares sum to 1e20, beyond 64-bit
  // integers, yet the result must be exact.
  EXPECT_EQ(TAct::Distance(4, 5), 10'000'000'000);
}

TEST_F(ActTest, IndexesOutOfRangeAnswerZeroAndChangeNothing)
{
  TAct::SetCurAction(eaPolyline);
  Click(10, 20);
  Click(30, 40);
  EXPECT_EQ(TAct::GetPointX(2), 0);
  EXPECT_EQ(TAct::GetPointY(-1), 0);
  // One bad index is enough for 0, which is also the distance of a point to itself. A caller
  // cannot tell the two apart by the result.
  EXPECT_EQ(TAct::Distance(0, 2), 0);
  EXPECT_EQ(TAct::Distance(-1, 1), 0);
  TAct::OrderPointsArc();  // only two points: nothing to sort
  EXPECT_EQ(TAct::GetPointX(0), 10);

  // A Bezier put straight at its next step without a first point only
  // collects the point.
  TAct::SetActionState(eaBezier, edPickNext);
  // Control points are normally derived from the preceding point. Emptying the list leaves none,
  // so the click must be stored alone.
  TAct::Points.clear();
  Click(5, 5);
  EXPECT_EQ(TAct::NumPoints(), 1);
}

TEST_F(ActTest, ArcPointsAreSortedByX)
{
  using P = std::vector<std::pair<std::int64_t, std::int64_t>>;
  // Y numbers the clicks and shows where each one went: for X values 20, 10, 20 the expected Y
  // order is 2, 1, 3.
  const std::vector<std::pair<P, P>> cases = {
      {{{30, 1}, {20, 2}, {10, 3}}, {{10, 3}, {20, 2}, {30, 1}}},
      {{{10, 1}, {30, 2}, {20, 3}}, {{10, 1}, {20, 3}, {30, 2}}},
      {{{20, 1}, {10, 2}, {20, 3}}, {{10, 2}, {20, 1}, {20, 3}}},  // equal X keeps the order
      {{{5, 1}, {5, 2}, {5, 3}}, {{5, 1}, {5, 2}, {5, 3}}},
  };
  for (const auto& [clicks, sorted] : cases) {
    TAct::Reset();
    TAct::SetCurAction(eaPolyline);
    for (auto [x, y] : clicks) Click(x, y);
    // Its X is the smallest of all, so sorting more than the first three points would bring it to
    // the front and fail the check on the last one.
    Click(0, 0);  // a fourth point stays where it is
    TAct::OrderPointsArc();
    P first3 = Picked();
    EXPECT_EQ(first3.back(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
    first3.pop_back();
    EXPECT_EQ(first3, sorted);
  }
}

TEST_F(ActTest, ReferencePointKeepsThreeCopiesInOneRecord)
{
  // The base pair takes 64-bit values, as the 1'000'000'000'000 shows. The fractions here are
  // exact in binary, so comparing floats for equality is sound.
  TAct::DataPto(1, 1'000'000'000'000, -2, 3, -4, 5.5f, -6.5f);
  EXPECT_EQ(TAct::GetBaseX(1), 1'000'000'000'000);
  EXPECT_EQ(TAct::GetBaseY(1), -2);
  EXPECT_EQ(TAct::GetIntX(1), 3);
  EXPECT_EQ(TAct::GetIntY(1), -4);
  EXPECT_EQ(TAct::GetSinX(1), 5.5f);
  EXPECT_EQ(TAct::GetSinY(1), -6.5f);

  // Every index stores into the one record, and each setter one pair.
  TAct::DataBase(2, 70, 80);
  TAct::DataInt(0, 90, 100);
  TAct::DataSingle(-1, 0.25f, 0.75f);
  EXPECT_EQ(TAct::GetBaseX(1), 70);
  EXPECT_EQ(TAct::GetBaseY(1), 80);
  EXPECT_EQ(TAct::GetIntX(1), 90);
  EXPECT_EQ(TAct::GetIntY(1), 100);
  EXPECT_EQ(TAct::GetSinX(1), 0.25f);
  EXPECT_EQ(TAct::GetSinY(1), 0.75f);
}

// One call puts the whole process-wide state back, whatever tool, points,
// connector ends and reference point a test left behind.
TEST_F(ActTest, ResetAllReturnsEveryFieldToItsProcessStartValue)
{
  TAct::SetCurAction(eaBezier);
  Click(1000, 2000);
  Click(3000, 4000);
  // Moves LinkPos1, the move type and the current tool off their start values. The assertion
  // before ResetAll confirms that the picked points are still there to be cleared.
  TAct::SetMove(TZORMoveType::mtPoint, 3);
  TAct::SetStateEditor(seEditProp);
  TAct::LinkID1 = 7;
  TAct::LinkID2 = 8;
  TAct::LinkPos2 = 2;
  TAct::FlowType = TZORFlowType::ftDecision;
  TAct::LinkType = TZOLinkType::ltCurve;
  TAct::DataPto(1, 5, 6, 7, 8, 9.5f, 10.5f);
  ASSERT_NE(TAct::NumPoints(), 0);

  TAct::ResetAll();
  // A freshly built state supplies the expected values, so a changed default is followed here
  // without editing. The zeros further down are written out and would need changing by hand.
  const TActState start;
  EXPECT_EQ(TAct::LastAction, start.LastAction);
  EXPECT_EQ(TAct::CurAction, start.CurAction);
  EXPECT_EQ(TAct::State, start.State);
  EXPECT_EQ(TAct::StateEditor, start.StateEditor);
  EXPECT_EQ(TAct::PreviewKind, start.PreviewKind);
  EXPECT_EQ(TAct::MoveType, start.MoveType);
  EXPECT_EQ(TAct::FlowType, start.FlowType);
  EXPECT_EQ(TAct::LinkType, start.LinkType);
  EXPECT_EQ(TAct::NumPoints(), 0);
  EXPECT_EQ(TAct::LinkID1, 0);
  EXPECT_EQ(TAct::LinkPos1, 0);
  EXPECT_EQ(TAct::LinkID2, 0);
  EXPECT_EQ(TAct::LinkPos2, 0);
  EXPECT_EQ(TAct::GetBaseX(1), 0);
  EXPECT_EQ(TAct::GetIntY(1), 0);
  EXPECT_EQ(TAct::GetSinX(1), 0.0f);
  // The names stay bound to the one owner after the reset.
  TAct::CurAction = eaLine;
  EXPECT_EQ(TAct::Owner.CurAction, eaLine);
}

}  // namespace
