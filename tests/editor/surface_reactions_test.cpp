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
#include <vector>

using surface::TInputChange;
using surface::TLinkPreviewReset;
using surface::TSurfaceCursor;
using surface::TToolReaction;

namespace {

TToolReaction R(TSurfaceCursor aCursor, TInputChange aInput = TInputChange::icKeep)
{
  TToolReaction r;
  r.Cursor = aCursor;
  r.Input = aInput;
  return r;
}

TToolReaction Drawing() { return R(TSurfaceCursor::scCross, TInputChange::icStartArmed); }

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
  TToolReaction selectionChanged = R(C::scDefault, I::icStop);
  selectionChanged.ResetSnapMarker = true;
  TToolReaction textPoint = Drawing();
  textPoint.ClearText = true;
  TToolReaction textEditing = R(C::scDefault, I::icStop);
  textEditing.StopBitText = true;
  textEditing.BeginTextEdit = true;
  TToolReaction edText = R(C::scDefault, I::icStop);
  edText.StopBitText = true;
  TToolReaction linkFirst = R(C::scCross);
  linkFirst.LinkPreview = TLinkPreviewReset::lrFirstEnd;
  TToolReaction linkNext = R(C::scCross);
  linkNext.LinkPreview = TLinkPreviewReset::lrNextEnd;

  const std::vector<TToolCase> cases = {
      {"none", A::eaNone, S::edPickPoint, false, {}},
      {"move", A::eaMove, S::edPickPoint, false, {}},
      {"move text", A::eaMoveText, S::edPickPoint, true, {}},
      {"selection step", A::eaSelection, S::edSelectDrag, true, R(C::scKeep, I::icStop)},
      {"selection changed", A::eaSelection, S::edPickPoint, false, selectionChanged},
      {"text step", A::eaText, S::edEnd, true, R(C::scCross, I::icStartUnarmed)},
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
      {"trim reference", A::eaTrim, S::edPickRef, true, R(C::scDefault)},
      {"trim next reference", A::eaTrim, S::edPickNextRef, false, R(C::scDefault)},
      {"trim cuts", A::eaTrim, S::edTrim, true, R(C::scHandPoint)},
      {"extend extends", A::eaExtend, S::edExtend, false, R(C::scHandPoint)},
      {"extend at its end", A::eaExtend, S::edEnd, false, {}},
      {"join", A::eaJoin, S::edSecondRef, true, R(C::scDefault)},
      {"equidistant reference", A::eaEquidist, S::edPickRef, false, R(C::scArrow)},
      {"equidistant side", A::eaEquidist, S::edPickSide, true, R(C::scArrow)},
      {"equidistant distance", A::eaEquidist, S::edPick1Distance, true, {}},
      {"dimension first point", A::eaDim, S::edPickFirst, false, Drawing()},
      {"dimension second point", A::eaDim, S::edPickSecond, true, R(C::scCross)},
      {"angle side", A::eaDimAng, S::edPickSide, false, R(C::scCross)},
      {"angle first reference", A::eaDimAng, S::edFirstRef, false, {}},
      {"rectangle", A::eaRectangle, S::edPickFirst, false, Drawing()},
      {"rectangle step", A::eaRectangle, S::edPickSecond, true, Drawing()},
      {"symbol", A::eaSymbol, S::edPickPoint, false, Drawing()},
      {"radius dimension", A::eaDimRad1, S::edPickCircle, false, Drawing()},
      {"package", A::eaPackage, S::edPickFirst, true, Drawing()},
  };
  for (const TToolCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TToolReaction got = surface::ToolReaction(c.Action, c.State, c.Step);
    EXPECT_EQ(static_cast<int>(got.Cursor), static_cast<int>(c.Expected.Cursor));
    EXPECT_EQ(static_cast<int>(got.Input), static_cast<int>(c.Expected.Input));
    EXPECT_TRUE(got == c.Expected);
  }
}

namespace {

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

TEST_F(SurfaceNotices, SizeRepaintToolAndTextNotices)
{
  TKVNBackEditor* b = s->BackEditor();
  // Attaching answers the label size.
  EXPECT_EQ(b->DScroll().wLab, 227);
  EXPECT_EQ(b->DScroll().hLab, 132);
  EXPECT_EQ(b->DScroll().wLabMM, 60);
  EXPECT_EQ(b->DScroll().hLabMM, 35);

  // A batch holds painting until it ends.
  TZOChangeValue v;
  v.fInt1 = 0;
  s->Update(TZONotice::noRepaint, v);
  EXPECT_FALSE(b->Ready());
  v.fInt1 = 1;
  s->Update(TZONotice::noRepaint, v);
  EXPECT_TRUE(b->Ready());

  // A drawing tool arms the typed input with a cross; the selection tool
  // disarms it with the default cursor.
  doc->SetAction(TZOREdAction::eaCircle2P);
  EXPECT_TRUE(b->Inserting());
  EXPECT_EQ(b->cursor().shape(), Qt::CrossCursor);
  doc->SetAction(TZOREdAction::eaSelection);
  EXPECT_FALSE(b->Inserting());
  EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(b->testAttribute(Qt::WA_SetCursor));

  // Resetting text editing leaves the draw context showing the label.
  b->Drw().State = TZORDrawState::dsEdit;
  b->Drw().aTxt = QStringLiteral("abc");
  s->Update(TZONotice::noTextEditReset, {});
  EXPECT_EQ(b->Drw().State, TZORDrawState::dsLabel);
  EXPECT_TRUE(b->Drw().aTxt.isEmpty());
  EXPECT_EQ(b->Drw().aPos, 0);
}
