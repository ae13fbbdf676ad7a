// Attaching views and the notification table: which kinds of view hear each
// code, and the value each code carries.

#include "document/document_test_fixture.h"

#include "document/measure.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture views log each notice they receive, and the tests compare the logged codes and value
// records. Attaching a surface immediately sends it code 0 with the label size, while the
// inspector and preview hear nothing at that moment. A nil view is ignored, and ConEditors turns
// true only once a surface is attached.
TEST_F(DocumentTest, AttachIgnoresNilAndDuplicatesAndTellsASurfaceTheLabelSize)
{
  doc.Attach(nullptr);
  doc.Attach(&inspector);
  doc.Attach(&preview);
  EXPECT_THAT(inspector.Codes(), IsEmpty());
  EXPECT_THAT(preview.Codes(), IsEmpty());
  EXPECT_FALSE(doc.ConEditors());

  doc.Attach(&surface);
  ASSERT_THAT(surface.Codes(), ElementsAre(0));
  // Sizes travel in thousandths of a millimetre, so 60000 by 35000 is a label of 60 mm by 35 mm.
  EXPECT_EQ(surface.fNotices[0].Value.fInt1, 60000);
  EXPECT_EQ(surface.fNotices[0].Value.fInt2, 35000);
  EXPECT_TRUE(doc.ConEditors());

  // A second attach neither adds an entry nor repeats the size.
  doc.Attach(&surface);
  doc.Attach(&inspector);
  EXPECT_THAT(surface.Codes(), ElementsAre(0));
  ForgetAll();
  doc.NotifyObservers(TZONotice::noSelection);
  // Had the second attach added an entry, one notification would be counted twice here.
  EXPECT_EQ(surface.Count(8), 1);
  EXPECT_EQ(inspector.Count(8), 1);
}

TEST_F(DocumentTest, DetachingTheLastSurfaceEndsTheEditorConnection)
{
  // This view is local to the test and the document outlives it, so it has to be detached before
  // the test ends.
  TRecordingObserver second{TZOObserverKind::okSurface};
  AttachAll();
  doc.Attach(&second);
  doc.Detach(&surface);
  // One surface is still attached, so the connection holds; it ends only when the second one goes.
  EXPECT_TRUE(doc.ConEditors());
  doc.Detach(&second);
  EXPECT_FALSE(doc.ConEditors());

  doc.NotifyObservers(TZONotice::noSelection);
  EXPECT_THAT(surface.Codes(), IsEmpty());
  EXPECT_THAT(inspector.Codes(), ElementsAre(8));
  doc.Detach(&surface);  // not attached: nothing happens
}

TEST_F(DocumentTest, EachCodeReachesTheKindsOfViewThatTakeIt)
{
  struct Case {
    int code;
    bool surface, inspector, preview;
  };
  // Codes 15, 22 and 255 reach none of the three views, so sending them must leave every log
  // without that code.
  const Case cases[] = {
      {0, true, false, false},  {1, true, false, false},  {2, true, false, false},  {3, true, false, true},
      {4, true, true, false},   {5, true, false, false},  {6, true, false, true},   {7, true, false, true},
      {8, true, true, false},   {9, true, true, false},   {10, true, false, false}, {11, true, false, false},
      {12, true, true, false},  {13, false, true, false}, {14, false, true, false}, {15, false, false, false},
      {16, false, true, false}, {17, true, true, false},  {18, true, true, false},  {19, true, false, false},
      {20, true, false, false}, {21, true, true, false},   {22, false, false, false}, {255, false, false, false},
  };
  AttachAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ForgetAll();
    doc.NotifyObservers(static_cast<TZONotice>(c.code));
    // Comparing with exactly 1 also catches a view being told twice.
    EXPECT_EQ(surface.Count(c.code), c.surface ? 1 : 0);
    EXPECT_EQ(inspector.Count(c.code), c.inspector ? 1 : 0);
    EXPECT_EQ(preview.Count(c.code), c.preview ? 1 : 0);
  }
}

TEST_F(DocumentTest, TheInspectorIsSparedMovesOfSeveralItemsAndSearchesInTheInteractiveMode)
{
  AttachAll();
  TKVNBaseItem* a = doc.AddBaseLine(0, 0, 1000, 1000);
  TKVNBaseItem* b = doc.AddBaseLine(0, 0, 2000, 2000);
  doc.AddToSelection(a, false);
  doc.AddToSelection(b, false);
  // Two items are selected and the move kind is mtObjects: together these keep code 4 from the
  // inspector, while the surface still gets it.
  TAct::SetMove(TZORMoveType::mtObjects, 0);

  doc.NotifyObservers(TZONotice::noItemsEdited);
  EXPECT_EQ(surface.Count(4), 1);
  EXPECT_EQ(inspector.Count(4), 0);

  // One item moved, or another kind of drag: the inspector follows.
  TAct::SetMove(TZORMoveType::mtPoint, 1);
  doc.NotifyObservers(TZONotice::noItemsEdited);
  EXPECT_EQ(inspector.Count(4), 1);

  doc.SetEditorMode(TZOREditorMode::emInteractive);
  // Clears anything the mode switch itself may have sent, so the counts below belong to the search
  // notice alone.
  ForgetAll();
  doc.NotifyObservers(TZONotice::noItemFound);
  EXPECT_EQ(surface.Count(9), 1);
  EXPECT_EQ(inspector.Count(9), 0);
}

TEST_F(DocumentTest, EachCodeCarriesItsValueRecord)
{
  doc.SetUnits(TZORUnits::unINCH);
  TAct::SetCurAction(TZOREdAction::eaLine);
  // These pending values must appear under code 14 only; the other rows expect their own numbers
  // and a false fBool, which shows that nothing leaks between codes.
  doc.ChangeVal().fInt1 = Ord(TZORInsProp::ipMemo);
  doc.ChangeVal().fInt2 = 7;
  doc.ChangeVal().fBool = true;
  AttachAll();

  struct Case {
    int code;
    std::int64_t int1, int2;
  };
  // Codes 0 and 3 carry the label size, still 60000 by 35000 although the units are inches. Codes
  // 15 and 22 are left out because no view would record them.
  const Case cases[] = {
      {0, 60000, 35000}, {1, -1, 0}, {2, -1, 0}, {3, 60000, 35000}, {4, 0, 0}, {5, Ord(TZORUnits::unINCH), 0},
      {6, 0, 0}, {7, Ord(TZOREdAction::eaLine), Ord(TZOREdState::edPickFirst)}, {8, 0, 0}, {9, 0, 0}, {10, 0, 0},
      {11, Ord(TZOREdAction::eaLine), Ord(TZOREdState::edPickFirst)}, {12, 0, 0}, {19, 0, 0}, {20, 0, 0},
      {13, 0, 0}, {14, Ord(TZORInsProp::ipMemo), 7}, {16, 0, 0}, {17, 0, 0}, {18, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ForgetAll();
    doc.NotifyObservers(static_cast<TZONotice>(c.code));
    // The surface does not take codes 13, 14 and 16, so their record is read from the inspector.
    TRecordingObserver& heard = c.code == 13 || c.code == 14 || c.code == 16 ? inspector : surface;
    ASSERT_EQ(heard.fNotices.size(), 1u);
    const TZOChangeValue& v = heard.fNotices[0].Value;
    EXPECT_EQ(v.fInt1, c.int1);
    EXPECT_EQ(v.fInt2, c.int2);
    EXPECT_EQ(v.fBool, c.code == 14);
  }
}

TEST_F(DocumentTest, AViewMayDetachItselfWhileItIsTold)
{
  struct Leaver : TRecordingObserver {
    Leaver(TKVNBaseLabel& aDoc) : TRecordingObserver(TZOObserverKind::okSurface), fDoc(aDoc) {}
    void Update(TZONotice aCode, const TZOChangeValue& aValue) override
    {
      // The notice is logged before detaching, so the one that triggers the removal still counts.
      TRecordingObserver::Update(aCode, aValue);
      if (aCode == TZONotice::noSelection) fDoc.Detach(this);
    }
    TKVNBaseLabel& fDoc;
  } leaver(doc);
  // Attached ahead of the others, so that a loop upset by the removal could skip a later view;
  // surface and inspector must still count 2.
  doc.Attach(&leaver);
  AttachAll();
  leaver.Forget();

  doc.NotifyObservers(TZONotice::noSelection);
  doc.NotifyObservers(TZONotice::noSelection);
  EXPECT_EQ(leaver.Count(8), 1);
  EXPECT_EQ(surface.Count(8), 2);
  EXPECT_EQ(inspector.Count(8), 2);
}

TEST_F(DocumentTest, TheSheetReportsItsSizeThroughTheDocument)
{
  AttachAll();
  doc.Measure()->SendInfo();
  ASSERT_THAT(surface.Codes(), ElementsAre(0));
  EXPECT_EQ(surface.fNotices[0].Value.fInt1, 60000);
  EXPECT_THAT(preview.Codes(), IsEmpty());
}
