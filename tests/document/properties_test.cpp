// Units, editor mode and the other document properties; tool selection and
// status texts; the diagram-loader hook.

#include "document/document_test_fixture.h"

#include "document/back_surf.h"
#include "document/data.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "import/diagram_model.h"

#include <QTemporaryFile>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum TZORUnits;
using enum TZOREditorMode;
using enum TZOREdAction;
using enum TZORItemType;

// Each row sets a mode, then asks for a unit, and checks both the unit kept and the one the
// surface hears. In emLabelling inches and centimetres stay, while metres, decimetres, feet and
// yards are stored as unMM.
TEST_F(DocumentTest, LabelSheetsTakeOnlyPaperUnits)
{
  struct Case {
    TZOREditorMode mode;
    TZORUnits asked;
    TZORUnits stored;
  };
  // The emFlowChart row shows the same fallback outside labelling, unYd becoming unMM; emDrawing
  // and emInteractive keep the large unit they are asked for.
  const Case cases[] = {
      {emLabelling, unINCH, unINCH}, {emLabelling, unCM, unCM},   {emLabelling, unM, unMM},
      {emLabelling, unDM, unMM},     {emLabelling, unFt, unMM},   {emLabelling, unYd, unMM},
      {emFlowChart, unYd, unMM},     {emDrawing, unM, unM},       {emDrawing, unFt, unFt},
      {emInteractive, unYd, unYd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Ord(c.mode) << " " << Ord(c.asked));
    // Declared before the document, so it is destroyed after it and the attached pointer stays
    // valid for the document's whole life.
    TRecordingObserver view{TZOObserverKind::okSurface};
    TTestDocument d;
    d.SetEditorMode(c.mode);
    d.Attach(&view);
    // Drops anything heard while attaching, so that the codes checked below come from SetUnits
    // alone.
    view.Forget();
    d.SetUnits(c.asked);
    EXPECT_EQ(d.Units(), c.stored);
    // The views hear the unit even when it was replaced.
    ASSERT_THAT(view.Codes(), ElementsAre(5));
    // The notice carries the unit stored, not the one asked: for emLabelling with unFt it holds
    // the ordinal of unMM.
    EXPECT_EQ(view.fNotices[0].Value.fInt1, Ord(c.stored));
  }
}

// Three items separate the two conditions for a new layout: being an arrow line and measuring.
// Only the item that meets both is recalculated, once.
TEST_F(DocumentTest, ChangingTheUnitLaysOutMeasuringArrowLinesAgain)
{
  AttachAll();
  TFakeItem* measuring = doc.AddFake(itArrowLine);
  measuring->fMeasures = true;
  TFakeItem* plain = doc.AddFake(itArrowLine);
  TFakeItem* line = doc.AddFake(itLine);
  line->fMeasures = true;  // only arrow lines measure

  doc.SetUnits(unCM);
  EXPECT_THAT(measuring->fRecalcs, ElementsAre(1));
  EXPECT_THAT(plain->fRecalcs, IsEmpty());
  EXPECT_THAT(line->fRecalcs, IsEmpty());
  ASSERT_THAT(surface.Codes(), ElementsAre(5, 6));
  EXPECT_EQ(surface.fNotices[1].Value.fInt1, 1);
  EXPECT_TRUE(doc.Update());  // stays set

  // Without this the codes 5 and 6 of the first change would still be on record and hide whether
  // the second call stayed silent.
  ForgetAll();
  doc.SetUnits(unCM);  // unchanged: nothing
  EXPECT_THAT(surface.Codes(), IsEmpty());
}

// One document goes through three modes in turn, so each block also checks that a mode replaces
// what the one before it left, such as the label name or the editable state.
TEST_F(DocumentTest, TheEditorModeSetsUpTheSheet)
{
  AttachAll();
  doc.SetEditorMode(emDrawing);
  TKVNMeasure& m = *doc.Measure();
  EXPECT_EQ(m.LabelName(), "My drawing");
  EXPECT_TRUE(m.ContinousPaper());
  EXPECT_EQ(m.Rows(), 1);
  EXPECT_EQ(m.Columns(), 1);
  // One label the size of the paper.
  ASSERT_THAT(surface.Codes(), ElementsAre(3, 5));
  // Code 3 comes first and carries the label's width in fInt1 and its height in fInt2; the unit
  // notice, code 5, follows it.
  EXPECT_EQ(surface.fNotices[0].Value.fInt1, 210000);
  EXPECT_EQ(surface.fNotices[0].Value.fInt2, 297000);
  EXPECT_THAT(preview.Codes(), ElementsAre(3));
  EXPECT_TRUE(doc.Modified());

  doc.SetEditorMode(emLabelling);
  EXPECT_EQ(m.LabelName(), "My label");
  EXPECT_EQ(m.DrawScale(), 1);
  EXPECT_TRUE(doc.Editable());

  doc.SetEditorMode(emInteractive);
  EXPECT_FALSE(doc.Editable());
  EXPECT_TRUE(m.ContinousPaper());
}

// Between BeginComponentLoad and Loaded the setters keep their values but neither notify the views
// nor set up the sheet: emDrawing would otherwise have renamed it "My drawing".
TEST_F(DocumentTest, WhileTheHostSetsUpTheDocumentSettersOnlyStore)
{
  std::vector<QString> infos;
  doc.SetOnInfoMsg([&infos](void*, const QString& a, const QString&) { infos.push_back(a); });
  AttachAll();
  doc.BeginComponentLoad();
  doc.SetEditorMode(emDrawing);
  doc.SetUnits(unM);
  EXPECT_THAT(surface.Codes(), IsEmpty());
  EXPECT_EQ(doc.Units(), unM);
  EXPECT_EQ(doc.Measure()->LabelName(), "My label");
  EXPECT_TRUE(doc.Measure()->ContinousPaper());

  // The current tool is static state of TAct, not of the document. Setting eaLine here makes it
  // visible that Loaded goes back to eaSelection.
  TAct::SetCurAction(eaLine);
  doc.Loaded();
  EXPECT_FALSE(doc.IsLoading());
  EXPECT_EQ(doc.Action(), eaSelection);
  EXPECT_EQ(doc.Info().aAction, "Selection");
  // Exactly one entry: the setters called during the load reported no status text, and Loaded
  // reports one.
  EXPECT_THAT(infos, ElementsAre("Selection"));
}

TEST_F(DocumentTest, AssignCopiesTheSheetButKeepsItsOwnViews)
{
  TRecordingObserver sourceView{TZOObserverKind::okSurface};
  TTestDocument source;
  source.SetEditorMode(emDrawing);
  source.SetOptions({TKorvaneOption::loUndoRedo});
  source.SetImageFolder(QStringLiteral("/img"));
  source.BackSurf()->SetColor(0xFF123456);
  source.AddFake(itLine);
  source.Attach(&sourceView);
  sourceView.Forget();

  AttachAll();
  doc.Assign(source);
  EXPECT_EQ(doc.Options(), TKorvaneOptions{TKorvaneOption::loUndoRedo});
  EXPECT_EQ(doc.ImageFolder(), "/img");
  EXPECT_EQ(doc.BackSurf()->Color(), 0xFF123456u);
  EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false), 210000);
  EXPECT_EQ(doc.ItemsCount(), 0);
  // The mode is not copied although the sheet it shaped is: the source is in emDrawing, yet this
  // document takes its label width of 210000 and stays in emLabelling.
  EXPECT_EQ(doc.EditorMode(), emLabelling);

  // The copied sheet still reports to this document's views.
  doc.Measure()->SendInfo();
  doc.BackSurf()->SetColor(0xFF000000);
  EXPECT_THAT(surface.Codes(), ElementsAre(0, 1));
  EXPECT_THAT(sourceView.Codes(), IsEmpty());

  // Setting a property object copies it; nil changes nothing.
  doc.SetMeasure(nullptr);
  doc.SetData(source.Data());
  EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false), 210000);
}

// A refused text tool does not leave the former tool in place: with eaLine current and a rectangle
// selected, asking for eaEdText ends in eaSelection, and the view hears no code.
TEST_F(DocumentTest, SelectingATool)
{
  struct Case {
    const char* name;
    TZOREdAction before;
    TZORItemType selected;  // itUndefined: nothing selected
    TZOREdAction asked;
    TZOREdAction after;
    std::vector<std::uint8_t> heard;
  };
  const Case cases[] = {
      {"a new tool", eaSelection, itUndefined, eaLine, eaLine, {11}},
      {"the same tool, which starts over", eaLine, itUndefined, eaLine, eaLine, {11}},
      {"text editing without a selection", eaLine, itUndefined, eaEdText, eaSelection, {}},
      {"text editing of a rectangle", eaLine, itRectangle, eaEdText, eaSelection, {}},
      {"text editing of a text", eaSelection, itText, eaEdText, eaEdText, {11}},
      {"text editing of a rich text", eaSelection, itRichText, eaEdText, eaEdText, {11}},
      {"the symbol tool", eaSelection, itUndefined, eaSymbol, eaSymbol, {20}},
      {"the symbol tool again", eaSymbol, itUndefined, eaSymbol, eaSymbol, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingObserver view{TZOObserverKind::okSurface};
    TTestDocument d;
    d.Attach(&view);
    std::vector<QString> infos;
    d.SetOnInfoMsg([&infos](void*, const QString& a, const QString&) { infos.push_back(a); });
    // Set directly, past the document, so that no notice is sent. Each case needs it, since the
    // tool is shared and the case before would otherwise decide where this one starts.
    TAct::SetCurAction(c.before);
    if (c.selected != itUndefined) d.AddToSelection(d.AddFake(c.selected), false);
    view.Forget();

    d.SetAction(c.asked);
    EXPECT_EQ(d.Action(), c.after);
    EXPECT_EQ(view.Codes(), c.heard);
    // The status texts are reported whenever the tool was set or refused;
    // the symbol tool chosen again only opens its browser.
    EXPECT_EQ(infos.size(), c.before == eaSymbol && c.asked == eaSymbol ? 0u : 1u);
  }
}

TEST_F(DocumentTest, ToolChangedCarriesTheToolAndItsStep)
{
  AttachAll();
  doc.SetAction(eaCirclePR);
  ASSERT_THAT(surface.Codes(), ElementsAre(11));
  EXPECT_EQ(surface.fNotices[0].Value.fInt1, Ord(eaCirclePR));
  EXPECT_EQ(surface.fNotices[0].Value.fInt2, Ord(TZOREdState::edPickCenter));
  EXPECT_EQ(doc.EditorState(), TZOREdState::edPickCenter);
  EXPECT_EQ(doc.Info().aAction, "Draw Circle Point and Radio");
}

TEST_F(DocumentTest, ResetActionClearsTheSelectionQuietly)
{
  AttachAll();
  TKVNBaseItem* item = doc.AddFake(itLine);
  doc.AddToSelection(item, false);
  TAct::SetCurAction(eaRectangle);
  doc.ResetAction();
  EXPECT_EQ(doc.Action(), eaSelection);
  EXPECT_EQ(doc.SelectionCount(), 0);
  EXPECT_EQ(item->State(), TZORItemState::isNormal);
  // No selection notice: the inspector hears of the selection it let go
  // from the reset itself.
  EXPECT_THAT(surface.Codes(), ElementsAre(12));
  EXPECT_THAT(inspector.Codes(), ElementsAre(12));
}

// With true the texts go out only while a surface is attached, with false in either case. The
// count therefore runs 0, 1, 2, 2, 3.
TEST_F(DocumentTest, StatusTextsReachTheHostOnlyWhileASurfaceIsAttached)
{
  int heard = 0;
  doc.SetOnInfoMsg([&heard](void*, const QString&, const QString&) { ++heard; });
  doc.FireInfoEvent(true);
  EXPECT_EQ(heard, 0);
  doc.FireInfoEvent(false);
  EXPECT_EQ(heard, 1);

  AttachAll();
  doc.FireInfoEvent(true);
  EXPECT_EQ(heard, 2);
  // Only the surface leaves; the other observers stay attached and are not enough for the texts to
  // go out.
  doc.Detach(&surface);
  doc.FireInfoEvent(true);
  EXPECT_EQ(heard, 2);
  doc.FireInfoEvent(false);
  EXPECT_EQ(heard, 3);
}

TEST_F(DocumentTest, DraggingACurvePointTellsTheInspectorWithTheStatusTexts)
{
  AttachAll();
  for (TZORMoveType t : {TZORMoveType::mtBezier, TZORMoveType::mtBezierCtrl, TZORMoveType::mtPolyPoint,
                         TZORMoveType::mtPoint}) {
    TAct::SetMove(t, 1);
    doc.FireInfoEvent(false);
  }
  // Four moves but three notices: mtPoint, which is no curve point, adds none.
  EXPECT_THAT(inspector.Codes(), ElementsAre(16, 16, 16));
}

TEST_F(DocumentTest, DiagramTextGoesThroughTheRegisteredLoader)
{
  // The loader is registered for the class, not for one document, so the test clears it first;
  // with none registered, loading answers false.
  TKVNBaseLabel::RegisterDiagramLoader(nullptr);
  EXPECT_FALSE(doc.LoadFromDiagramText(QStringLiteral("graph TD"), TZORDiagramFormat::dgMermaid));

  TKVNBaseLabel* seenDoc = nullptr;
  QString seenText;
  TZORDiagramFormat seenFormat = TZORDiagramFormat::dgAuto;
  // Starts as a non-null address, so that finding nullptr later proves the loader was called and
  // given no list.
  const void* seenNotes = &seenText;
  TKVNBaseLabel::RegisterDiagramLoader(
      [&](TKVNBaseLabel& d, const QString& t, TZORDiagramFormat f, std::vector<TZORDiagramDiagnostic>* n) {
        seenDoc = &d;
        seenText = t;
        seenFormat = f;
        seenNotes = n;
        return true;
      });
  EXPECT_TRUE(doc.LoadFromDiagramText(QStringLiteral("@startuml"), TZORDiagramFormat::dgPlantUML));
  EXPECT_EQ(seenDoc, &doc);
  EXPECT_EQ(seenText, "@startuml");
  EXPECT_EQ(seenFormat, TZORDiagramFormat::dgPlantUML);
  EXPECT_EQ(seenNotes, nullptr);
  // The caller's list of notes is handed along to the loader.
  std::vector<TZORDiagramDiagnostic> notes;
  EXPECT_TRUE(doc.LoadFromDiagramText(QStringLiteral("graph TD"), TZORDiagramFormat::dgMermaid, &notes));
  EXPECT_EQ(seenNotes, &notes);
  // The loader holds references to this test's locals and must be unregistered before they go out
  // of scope.
  TKVNBaseLabel::RegisterDiagramLoader(nullptr);
}

TEST_F(DocumentTest, ADocumentWithoutMapSupportRefusesToComposeAMap)
{
  try {
    doc.ComposeImage(QStringLiteral("40.4"), QStringLiteral("-3.7"), 12, 400, 300);
    FAIL() << "no exception";
  } catch (const ENotSupportedException& e) {
    EXPECT_EQ(e.Message(), "Map composition is not implemented by this Korvane class");
  }
}

TEST_F(DocumentTest, ALanguageFileRenamesTheSheetOfTheNextMode)
{
  QTemporaryFile language;
  ASSERT_TRUE(language.open());
  language.write("[Info]\ninfDrawingName=Mi dibujo\n");
  // Writes out the buffered text, because the language file is read through its name and not
  // through this object.
  language.flush();

  // The language must be set before the mode, since the sheet gets its name from the text table at
  // the moment the mode is set.
  doc.SetLanguageFileName(language.fileName());
  doc.SetEditorMode(emDrawing);
  EXPECT_EQ(doc.Measure()->LabelName(), "Mi dibujo");
  TKVNMsg::LoadResources(QString());  // the table is process-wide
}
