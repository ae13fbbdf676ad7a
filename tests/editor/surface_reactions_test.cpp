// What the surface does on the document's notices: the per-tool table of
// cursor and typed input as a plain function, then the notices on a real
// surface.

#include "component/korvane.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/surface_reactions.h"
#include "foundation/act.h"
#include "render/draw.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using surface::TInputChange;
using surface::TLinkPreviewReset;
using surface::TSurfaceCursor;
using surface::TToolReaction;

namespace {

// The input defaults to icKeep, so a row that names just a cursor expects the typed input to stay
// as it is.
TToolReaction Reaction(TSurfaceCursor aCursor, TInputChange aInput = TInputChange::icKeep)
{
  TToolReaction r;
  r.Cursor = aCursor;
  r.Input = aInput;
  return r;
}

// The reaction shared by the drawing rows, with a cross and armed input. The rectangle expects it
// with Step both false and true.
TToolReaction DrawingReaction() { return Reaction(TSurfaceCursor::scCross, TInputChange::icStartArmed); }

// One row of the tool table. Step is part of the key: edit text in edEditing stops its input when
// Step is false and expects no reaction at all when it is true.
struct TToolCase {
  std::string Name;
  TZOREdAction Action;
  TZOREdState State;
  bool Step;
  TToolReaction Expected;
};

}  // namespace

TEST(SurfaceReactions, ToolTable)
{
  using A = TZOREdAction;
  using S = TZOREdState;
  using C = TSurfaceCursor;
  using I = TInputChange;
  // Resets the cursor and the snap marker as well as stopping the input, whereas the selection
  // step row stops the input but keeps the cursor.
  TToolReaction selectionChanged = Reaction(C::scDefault, I::icStop);
  selectionChanged.ResetSnapMarker = true;
  // A drawing reaction that also clears the text. The text step row differs again: it starts the
  // input unarmed.
  TToolReaction textPoint = DrawingReaction();
  textPoint.ClearText = true;
  TToolReaction textEditing = Reaction(C::scDefault, I::icStop);
  textEditing.StopBitText = true;
  textEditing.BeginTextEdit = true;
  // Like textEditing but without BeginTextEdit.
  TToolReaction edText = Reaction(C::scDefault, I::icStop);
  edText.StopBitText = true;
  TToolReaction linkFirst = Reaction(C::scCross);
  linkFirst.LinkPreview = TLinkPreviewReset::lrFirstEnd;
  // Serves both the second end of a link and the next end of a poly-link, so the preview reset
  // knows just two cases, first and later.
  TToolReaction linkNext = Reaction(C::scCross);
  linkNext.LinkPreview = TLinkPreviewReset::lrNextEnd;

  const std::vector<TToolCase> cases = {
      {"none", A::eaNone, S::edPickPoint, false, {}},
      {"move", A::eaMove, S::edPickPoint, false, {}},
      {"move text", A::eaMoveText, S::edPickPoint, true, {}},
      {"selection step", A::eaSelection, S::edSelectDrag, true, Reaction(C::scKeep, I::icStop)},
      {"selection changed", A::eaSelection, S::edPickPoint, false, selectionChanged},
      {"text step", A::eaText, S::edEnd, true, Reaction(C::scCross, I::icStartUnarmed)},
      {"text waits for its point", A::eaText, S::edPickPoint, false, textPoint},
      {"text being typed", A::eaText, S::edEditing, false, textEditing},
      {"text at its end", A::eaText, S::edEnd, false, {}},
      {"edit text changed", A::eaEdText, S::edEditing, false, edText},
      {"edit text step", A::eaEdText, S::edEditing, true, {}},
      {"link first end", A::eaLink, S::edPickFirst, false, linkFirst},
      {"link second end", A::eaLink, S::edPickSecond, false, linkNext},
      {"link step", A::eaLink, S::edPickSecond, true, {}},
      {"poly-link first end", A::eaPolyLink, S::edPickFirst, false, linkFirst},
      {"poly-link next end", A::eaPolyLink, S::edPickNext, false, linkNext},
      {"trim reference", A::eaTrim, S::edPickRef, true, Reaction(C::scDefault)},
      {"trim next reference", A::eaTrim, S::edPickNextRef, false, Reaction(C::scDefault)},
      {"trim cuts", A::eaTrim, S::edTrim, true, Reaction(C::scHandPoint)},
      {"extend extends", A::eaExtend, S::edExtend, false, Reaction(C::scHandPoint)},
      {"extend at its end", A::eaExtend, S::edEnd, false, {}},
      {"join", A::eaJoin, S::edSecondRef, true, Reaction(C::scDefault)},
      {"equidistant reference", A::eaEquidist, S::edPickRef, false, Reaction(C::scArrow)},
      {"equidistant side", A::eaEquidist, S::edPickSide, true, Reaction(C::scArrow)},
      {"equidistant distance", A::eaEquidist, S::edPick1Distance, true, {}},
      {"dimension first point", A::eaDim, S::edPickFirst, false, DrawingReaction()},
      {"dimension second point", A::eaDim, S::edPickSecond, true, Reaction(C::scCross)},
      {"angle side", A::eaDimAng, S::edPickSide, false, Reaction(C::scCross)},
      {"angle first reference", A::eaDimAng, S::edFirstRef, false, {}},
      {"rectangle", A::eaRectangle, S::edPickFirst, false, DrawingReaction()},
      {"rectangle step", A::eaRectangle, S::edPickSecond, true, DrawingReaction()},
      {"symbol", A::eaSymbol, S::edPickPoint, false, DrawingReaction()},
      {"radius dimension", A::eaDimRad1, S::edPickCircle, false, DrawingReaction()},
      {"package", A::eaPackage, S::edPickFirst, true, DrawingReaction()},
  };
  for (const TToolCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TToolReaction got = surface::ToolReaction(c.Action, c.State, c.Step);
    // Cursor and input are checked on their own so that a failure shows their values; the flags
    // and the link preview are left to the full comparison.
    EXPECT_EQ(static_cast<int>(got.Cursor), static_cast<int>(c.Expected.Cursor));
    EXPECT_EQ(static_cast<int>(got.Input), static_cast<int>(c.Expected.Input));
    EXPECT_TRUE(got == c.Expected);
  }
}

namespace {

// A surface attached to an empty 60 x 35 mm document. TAct is static, so it is reset before and
// after each test, and the surface is released before the document it is attached to.
class SurfaceNotices : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    doc = std::make_unique<TKorvaneFMX>();
    doc->Measure()->SetPaperSizeMM(60, 35);
    doc->Measure()->SetLabelSizeMM(60, 35);
    s = std::make_unique<TKVNEditor>();
    s->resize(600, 400);
    s->show();
    s->SetKorvane(doc.get());
  }
  void TearDown() override
  {
    s.reset();
    doc.reset();
    TAct::Reset();
  }
  std::unique_ptr<TKorvaneFMX> doc;
  std::unique_ptr<TKVNEditor> s;
};

}  // namespace

// Every step of a modify tool has its prompt, the steps that need a right
// click say so; the drawing tools and the selection have none.
TEST(SurfaceReactions, ModifyToolPrompts)
{
  using A = TZOREdAction;
  using S = TZOREdState;
  // The last value says whether the prompt must mention a right click. For trim and extend that
  // starts with the second reference, once there is something to finish; join and equidistant do
  // without it.
  const std::vector<std::tuple<A, S, bool>> steps = {
      {A::eaTrim, S::edPickRef, false},         {A::eaTrim, S::edPickNextRef, true},
      {A::eaTrim, S::edTrim, true},             {A::eaExtend, S::edPickRef, false},
      {A::eaExtend, S::edPickNextRef, true},    {A::eaExtend, S::edExtend, true},
      {A::eaJoin, S::edFirstRef, false},        {A::eaJoin, S::edSecondRef, false},
      {A::eaEquidist, S::edPickRef, false},     {A::eaEquidist, S::edPick1Distance, false},
      {A::eaEquidist, S::edPick2Distance, false}, {A::eaEquidist, S::edPickSide, false}};
  for (const auto& [action, state, right] : steps) {
    const QString prompt = surface::ToolPrompt(action, state);
    // Traces the prompt text itself, so an empty trace in a failure means that the step has no
    // prompt.
    SCOPED_TRACE(prompt.toStdString());
    EXPECT_FALSE(prompt.isEmpty());
    // Looks for the English words, so it holds only while the prompts are in that language.
    // Comparing with the flag also catches a right click mentioned where none is needed.
    EXPECT_EQ(prompt.contains(QStringLiteral("right-click")), right);
  }
  for (const A other : {A::eaSelection, A::eaLine, A::eaRectangle, A::eaText, A::eaPolyline})
    EXPECT_TRUE(surface::ToolPrompt(other, S::edPickFirst).isEmpty());
}

TEST_F(SurfaceNotices, SizeRepaintToolAndTextNotices)
{
  TKVNBackEditor* b = s->BackEditor();
  // Attaching answers the label size.
  EXPECT_EQ(b->DScroll().wLab, 227);
  // Pixels at 96 dpi: 35 / 25.4 * 96 is 132.3, rounded to 132, and the 60 mm width gives 226.8,
  // rounded to 227.
  EXPECT_EQ(b->DScroll().hLab, 132);
  EXPECT_EQ(b->DScroll().wLabMM, 60);
  EXPECT_EQ(b->DScroll().hLabMM, 35);

  // A batch holds painting until it ends.
  TZOChangeValue v;
  // With noRepaint, fInt1 carries the switch: 0 holds painting and 1 releases it. The hold has to
  // be paired with a release, or the canvas stays not ready.
  v.fInt1 = 0;
  // The notice goes to the surface directly, so this part tests its reaction without a document
  // update behind it.
  s->Update(TZONotice::noRepaint, v);
  EXPECT_FALSE(b->Ready());
  v.fInt1 = 1;
  s->Update(TZONotice::noRepaint, v);
  EXPECT_TRUE(b->Ready());

  // A drawing tool arms the typed input with a cross; the selection tool
  // disarms it with the default cursor.
  doc->SetAction(TZOREdAction::eaCircle2P);
  // DrawingReaction from the table seen on the real canvas: icStartArmed shows as Inserting and
  // scCross as the cursor shape.
  EXPECT_TRUE(b->Inserting());
  EXPECT_EQ(b->cursor().shape(), Qt::CrossCursor);
  doc->SetAction(TZOREdAction::eaSelection);
  EXPECT_FALSE(b->Inserting());
  EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);
  // The arrow shape alone cannot tell a cursor set to an arrow from no cursor of its own. Qt
  // clears this attribute when the cursor is unset, so the canvas follows its parent again.
  EXPECT_FALSE(b->testAttribute(Qt::WA_SetCursor));

  // Resetting text editing leaves the draw context showing the label.
  b->Drw().State = TZORDrawState::dsEdit;
  // The edit state and this text are planted by hand, so the checks below can pass only if the
  // notice really resets them.
  b->Drw().aTxt = QStringLiteral("abc");
  // An empty value is enough, as this notice needs no payload here.
  s->Update(TZONotice::noTextEditReset, {});
  EXPECT_EQ(b->Drw().State, TZORDrawState::dsLabel);
  EXPECT_TRUE(b->Drw().aTxt.isEmpty());
  EXPECT_EQ(b->Drw().aPos, 0);
}
