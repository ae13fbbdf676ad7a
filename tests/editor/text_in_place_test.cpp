// Texts edited in place on the surface with real mouse and key events:
// typing, caret moves, selection, Backspace, Enter, Esc, paste, the double
// click word, the rich-text toolbar, and the document and its undo history
// afterwards. Also the font and size lists of the toolbar.

#include "component/korvane.h"
#include "component/support/saved_bytes.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/sel_font_size.h"
#include "foundation/act.h"
#include "foundation/interfaces.h"
#include "foundation/json_utils.h"
#include "items/text/lib_symbol.h"
#include "items/text/rich_text_markup.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/text_renderers.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QListWidget>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");

class TextInPlace : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    doc = std::make_unique<TKorvaneFMX>();
    doc->Measure()->SetPaperSizeMM(100, 60);
    doc->Measure()->SetLabelSizeMM(100, 60);
    surface = std::make_unique<TKVNEditor>();
    surface->resize(900, 600);
    surface->show();
    surface->SetKorvane(doc.get());
    surface->SetOptions(kDefaultEditorOptions |
                        TZOREditorOptions{TZOREditorOption::eoEditOnDblClick, TZOREditorOption::eoRichToolbar});
    b = surface->BackEditor();
  }
  void TearDown() override
  {
    surface.reset();
    doc.reset();
    TAct::Reset();
  }

  TKVNRichText* AddRich(const QString& aMarkup)
  {
    doc->BeginUpdate(true);
    auto* rich = dynamic_cast<TKVNRichText*>(doc->AddBaseRichText(10000, 10000, 70000, 30000));
    rich->SetFontName(kFont);
    rich->SetRichTextValue(aMarkup);
    doc->EndUpdate();
    doc->ClearSelection(true);
    b->grab();
    return rich;
  }
  TKVNText* AddText(const QString& aText)
  {
    doc->BeginUpdate(true);
    auto* text = dynamic_cast<TKVNText*>(doc->AddBaseText(10000, 20000));
    text->SetFontName(kFont);
    text->SetText(aText);
    doc->EndUpdate();
    doc->ClearSelection(true);
    b->grab();
    return text;
  }

  // A fresh document and surface whose text "ab" is bound to the field
  // NAME (so it shows "NAME").
  TKVNText* StartOverWithABoundText()
  {
    TearDown();
    SetUp();
    doc->Data()->SetLinkData(true);
    TKVNText* text = AddText(QStringLiteral("ab"));
    doc->BeginUpdate(true);
    text->SetData(TZORFillType::ftField, QStringLiteral("~NAME"), QString());
    doc->EndUpdate();
    return text;
  }

  TKVNParagraph* AddParagraph(const QString& aText)
  {
    doc->BeginUpdate(true);
    auto* para = dynamic_cast<TKVNParagraph*>(doc->AddBaseParagraph(10000, 10000, 60000, 30000));
    para->SetFontName(kFont);
    para->SetText(aText);
    doc->EndUpdate();
    doc->ClearSelection(true);
    b->grab();
    return para;
  }
  // The canvas point of a point in a paragraph's text area.
  QPoint ParagraphPoint(TKVNParagraph& aPara, QPointF aLocal)
  {
    const QPointF p = aPara.AreaFrame(b->Drw()).map(aLocal);
    const double z = b->Geo().ZScale;
    return QPoint(static_cast<int>(std::lround(p.x() * z + b->OriginX())),
                  static_cast<int>(std::lround(p.y() * z + b->OriginY())));
  }

  // The canvas point of a plain position of a rich text, half way down its
  // caret.
  QPoint RichPoint(TKVNRichText& aRich, int aPos)
  {
    QLineF caret;
    EXPECT_TRUE(aRich.CaretPixels(b->Drw(), aPos, caret));
    const QPointF p = aRich.AreaFrame(b->Drw()).map(QPointF(caret.x1(), (caret.y1() + caret.y2()) / 2));
    const double z = b->Geo().ZScale;
    return QPoint(static_cast<int>(std::lround(p.x() * z + b->OriginX())),
                  static_cast<int>(std::lround(p.y() * z + b->OriginY())));
  }
  // A point of the label's empty corner.
  QPoint Away() const { return QPoint(b->OriginX() + 5, b->OriginY() + 5); }
  // A point of the canvas beside the label, below its bottom edge.
  QPoint Beside() const
  {
    const QPoint p(b->BaseToScreenX(50000), b->BaseToScreenY(60000 + 5000));
    EXPECT_TRUE(b->rect().contains(p));
    return p;
  }

  void Click(QPoint p)
  {
    QTest::mouseMove(b, p);
    QTest::mousePress(b, Qt::LeftButton, {}, p);
    QTest::mouseRelease(b, Qt::LeftButton, {}, p);
  }
  void DoubleClick(QPoint p)
  {
    Click(p);
    QTest::mouseDClick(b, Qt::LeftButton, {}, p);
  }
  void Key(Qt::Key aKey, Qt::KeyboardModifiers aMods = {}) { QTest::keyClick(b, aKey, aMods); }

  std::unique_ptr<TKorvaneFMX> doc;
  std::unique_ptr<TKVNEditor> surface;
  TKVNBackEditor* b = nullptr;
};

}  // namespace

TEST_F(TextInPlace, TextTypedMovedDeletedAndUndoneInOneStep)
{
  TKVNText* text = AddText(QStringLiteral("ab"));
  const TZORPto p1 = text->GetPoint(1);
  const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
  DoubleClick(at);
  ASSERT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
  ASSERT_EQ(b->EditedItem(), text);

  Key(Qt::Key_End);  // means nothing here
  QTest::keyClicks(b, QStringLiteral("cd"));
  EXPECT_EQ(text->GetText(), b->TextEdit().Text());
  const int afterTyping = b->TextEdit().Pos;
  Key(Qt::Key_Left);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(b->TextEdit().Pos, afterTyping - 2);
  const QString edited = text->GetText();
  EXPECT_EQ(edited.size(), 3);
  EXPECT_TRUE(edited.contains(QLatin1Char('d')));

  // Clicking away ends the edit: the text stays, one undo brings back "ab".
  Click(Away());
  EXPECT_EQ(text->GetText(), edited);
  EXPECT_EQ(b->EditedItem(), nullptr);
  doc->Undo();
  EXPECT_EQ(dynamic_cast<IZORText*>(doc->GetItem(1))->GetText(), QStringLiteral("ab"));
  doc->Redo();
  EXPECT_EQ(dynamic_cast<IZORText*>(doc->GetItem(1))->GetText(), edited);
}

TEST_F(TextInPlace, EnterAndEscEndATextEditAndDeleteRemovesTheItem)
{
  TKVNText* text = AddText(QStringLiteral("ab"));
  const TZORPto p1 = text->GetPoint(1);
  const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
  // Enter and Esc alike: what was typed stays, as one undo step.
  for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Escape}) {
    Click(at);
    ASSERT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
    QTest::keyClicks(b, QStringLiteral("x"));
    Key(end);
    EXPECT_EQ(text->GetText(), QStringLiteral("abx"));
    EXPECT_EQ(doc->SelectionCount(), 0);
    EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);
    EXPECT_EQ(b->EditedItem(), nullptr);
    doc->Undo();
    ASSERT_EQ(text->GetText(), QStringLiteral("ab"));
  }

  Click(at);
  ASSERT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc->ItemsCount(), 0);
  doc->Undo();
  ASSERT_EQ(doc->ItemsCount(), 1);
  EXPECT_EQ(dynamic_cast<IZORText*>(doc->GetItem(1))->GetText(), QStringLiteral("ab"));
}

// Typing changes the document at once: it counts as changed from the first
// key that changes the text (a caret move is no change), though the step is
// recorded only when the edit ends.
TEST_F(TextInPlace, TheFirstKeyThatChangesTheTextMarksTheDocument)
{
  TKVNText* text = AddText(QStringLiteral("ab"));
  // As a document just opened or saved.
  doc->ExcludeState(TKorvaneState::lsModified);
  doc->SetModified(false);
  const TZORPto p1 = text->GetPoint(1);
  Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
  ASSERT_EQ(b->EditedItem(), text);
  const std::size_t steps = doc->UndoStack().size();
  Key(Qt::Key_Left);
  Key(Qt::Key_End);
  EXPECT_FALSE(doc->States().Contains(TKorvaneState::lsModified)) << "no change yet";
  Key(Qt::Key_X);
  EXPECT_EQ(text->GetText(), QStringLiteral("axb"));
  EXPECT_TRUE(doc->States().Contains(TKorvaneState::lsModified));
  EXPECT_TRUE(b->TextEditChanged());
  EXPECT_EQ(doc->UndoStack().size(), steps) << "the step is recorded when the edit ends";
}

// The document's Undo and Redo, called while a text is typed in place, end
// the edit first: Undo takes back exactly what was typed (not the step
// before it), Redo keeps what was typed as a step (which, as any new step,
// leaves nothing to redo), and the next key starts a new edit on the text
// the history left instead of writing the old edit back over it.
TEST_F(TextInPlace, UndoAndRedoDuringAnEditEndItFirst)
{
  TKVNText* text = AddText(QStringLiteral("ab"));  // its creation is the step before
  const TZORPto p1 = text->GetPoint(1);
  const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
  const auto shown = [&] { return doc->ItemsCount() == 1 ? doc->GetItem(1)->GetKindText(2) : QStringLiteral("<none>"); };
  Click(at);
  ASSERT_EQ(b->EditedItem(), text);
  QTest::keyClicks(b, QStringLiteral("cd"));
  ASSERT_EQ(shown(), QStringLiteral("abcd"));

  doc->Undo();
  EXPECT_EQ(shown(), QStringLiteral("ab")) << "the typing is undone, not the creation";
  EXPECT_EQ(b->EditedItem(), nullptr);
  // The canvas shows the text as it now is, the caret at its end.
  EXPECT_EQ(b->Drw().aTxt, QStringLiteral("ab"));
  EXPECT_EQ(b->Drw().aPos, 2);
  Key(Qt::Key_X);
  EXPECT_EQ(shown(), QStringLiteral("abx"));

  // Redo while "x" is typed: "x" becomes the step, and the typing undone
  // before is no longer there to redo.
  doc->Redo();
  EXPECT_EQ(shown(), QStringLiteral("abx"));
  EXPECT_EQ(b->EditedItem(), nullptr);
  EXPECT_TRUE(doc->IsRedoEmpty());

  // Redo while an edit is open and nothing is typed yet: the step redone
  // stands, and the next key goes on from it.
  doc->Undo();
  ASSERT_EQ(shown(), QStringLiteral("ab"));
  Click(at);
  ASSERT_EQ(b->EditedItem(), doc->GetItem(1));
  doc->Redo();
  EXPECT_EQ(shown(), QStringLiteral("abx"));
  Key(Qt::Key_End);
  Key(Qt::Key_Y);
  EXPECT_EQ(shown(), QStringLiteral("abxy"));
  Key(Qt::Key_Return);
  for (const char* expected : {"abx", "ab", "<none>"}) {
    doc->Undo();
    EXPECT_EQ(shown(), QString::fromLatin1(expected));
  }
}

// Whatever takes the text away from the tool while it is typed into (a
// right click on an empty spot, which brings back the last tool before it
// lets the selection go; a left or right click beside the label; a click
// on another item or a search by id selecting it; another tool chosen, the
// symbol tool included, whose browser opens at once; a tool reset by a
// program using the document) ends the edit there and then: the history holds the typing
// as one step at once, the next key types nothing into it, and Undo and
// Redo take it back and give it again.
TEST_F(TextInPlace, LeavingTheTextEndsTheEditAsOneStepAtOnce)
{
  const struct {
    const char* Name;
    std::function<void(TKVNBaseItem&)> Leave;
    TZOREdAction Tool;   // afterwards
    int Selected;        // items selected afterwards
  } cases[] = {
      {"a right click on an empty spot",
       [this](TKVNBaseItem&) { QTest::mouseClick(b, Qt::RightButton, {}, Away()); },
       TZOREdAction::eaSelection, 0},
      // Beside the label no press reaches the document: the text stays
      // selected, whichever button.
      {"a left click beside the label",
       [this](TKVNBaseItem&) { QTest::mouseClick(b, Qt::LeftButton, {}, Beside()); },
       TZOREdAction::eaSelection, 1},
      {"a right click beside the label",
       [this](TKVNBaseItem&) { QTest::mouseClick(b, Qt::RightButton, {}, Beside()); },
       TZOREdAction::eaSelection, 1},
      {"a search by id",
       [this](TKVNBaseItem& aOther) { doc->SearchItem(aOther.InID(), true); },
       TZOREdAction::eaSelection, 1},
      {"a click on another item",
       [this](TKVNBaseItem& aOther) {
         const TZORPto centre = aOther.GetPoint(1);
         Click(QPoint(b->BaseToScreenX(centre.bX + 5000), b->BaseToScreenY(centre.bY + 4000)));
       },
       TZOREdAction::eaSelection, 1},
      {"another tool chosen",
       [this](TKVNBaseItem&) { doc->SetAction(TZOREdAction::eaRectangle); },
       TZOREdAction::eaRectangle, 1},
      // Its browser answers with a symbol, which the tool then waits to
      // place: placed, it would otherwise take the typing into its own step.
      {"the symbol tool chosen",
       [this](TKVNBaseItem&) {
         surface->SetSymbolChooser([](QWidget*, TKorvaneFMX&, const QString&, QString&,
                                      std::unique_ptr<TKVNBaseLibSymbol>& aSymbol) {
           auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
           def->Rectangle(0, 0, 10, 6, 0);
           aSymbol = std::move(def);
           return true;
         });
         doc->SetAction(TZOREdAction::eaSymbol);
       },
       TZOREdAction::eaSymbol, 1},
      // The reset lets the selection go without a selection notice.
      {"a tool reset by the document",
       [this](TKVNBaseItem&) { doc->ResetAction(); },
       TZOREdAction::eaSelection, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    TKVNText* text = AddText(QStringLiteral("ab"));
    TKVNBaseItem* other = doc->AddBaseRectangle(60000, 40000, 10000, 8000);
    doc->ClearSelection(true);
    const TZORPto p1 = text->GetPoint(1);
    Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
    ASSERT_EQ(b->EditedItem(), text);
    doc->ExcludeState(TKorvaneState::lsModified);
    const std::size_t steps = doc->UndoStack().size();
    QTest::keyClicks(b, QStringLiteral("cd"));

    c.Leave(*other);
    EXPECT_EQ(doc->UndoStack().size(), steps + 1) << "the typing is a step of the history at once";
    EXPECT_TRUE(doc->States().Contains(TKorvaneState::lsModified));
    EXPECT_EQ(TAct::CurAction, c.Tool);
    EXPECT_EQ(doc->SelectionCount(), c.Selected);
    EXPECT_EQ(b->EditedItem(), nullptr);
    EXPECT_FALSE(b->TextEditChanged());
    EXPECT_NE(b->Drw().State, TZORDrawState::dsEdit) << "no caret is shown";
    QTest::keyClicks(b, QStringLiteral("z"));
    EXPECT_EQ(text->GetText(), QStringLiteral("abcd"));

    doc->Undo();
    EXPECT_EQ(text->GetText(), QStringLiteral("ab"));
    EXPECT_EQ(doc->UndoStack().size(), steps);
    doc->Redo();
    EXPECT_EQ(text->GetText(), QStringLiteral("abcd"));
  }
}

// A tool or selection notice that leaves the text to the tool does not end
// its edit: the text tool telling the views it has placed a text and types
// into it, or a search by id naming the text being typed into. The caret
// stays, the keys before and after go into the same edit, and it is one
// undo step when it ends.
TEST_F(TextInPlace, ANoticeThatLeavesTheTextToTheToolKeepsItsEdit)
{
  const struct {
    const char* Name;
    std::function<TKVNBaseItem*()> Begin;  // starts an edit, gives its item
    std::function<void(TKVNBaseItem&)> Notice;
  } cases[] = {
      {"the text tool places a text",
       [this] {
         doc->SetAction(TZOREdAction::eaText);
         Click(QPoint(b->BaseToScreenX(20000), b->BaseToScreenY(20000)));
         return doc->Select();
       },
       [](TKVNBaseItem&) {}},
      {"a search by id naming the text",
       [this]() -> TKVNBaseItem* {
         TKVNText* text = AddText(QStringLiteral("ab"));
         Click(QPoint(b->BaseToScreenX(text->GetPoint(1).bX) + 3, b->BaseToScreenY(text->GetPoint(1).bY) + 3));
         return text;
       },
       [this](TKVNBaseItem& aText) { doc->SearchItem(aText.InID(), true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    TKVNBaseItem* item = c.Begin();
    ASSERT_NE(item, nullptr);
    const auto editing = [&] {
      EXPECT_EQ(b->EditedItem(), item);
      EXPECT_EQ(b->Drw().State, TZORDrawState::dsEdit) << "the caret is shown";
    };
    editing();
    const QString before = item->GetKindText(2);
    const std::size_t steps = doc->UndoStack().size();
    QTest::keyClicks(b, QStringLiteral("c"));
    c.Notice(*item);
    editing();
    QTest::keyClicks(b, QStringLiteral("d"));
    EXPECT_EQ(item->GetKindText(2), before + QStringLiteral("cd"));
    Key(Qt::Key_Return);
    EXPECT_EQ(doc->UndoStack().size(), steps + 1);
    doc->Undo();
    EXPECT_EQ(doc->GetItem(1)->GetKindText(2), before);
  }
}

// The text being typed into, dragged to another place on the label, goes
// on with its edit: the drag is a step of its own at once, the typing is
// not, the keys after it go on typing into the same edit, and when the edit
// ends everything typed before and after the drag is one step. The same
// when the drag is let go beside the label, where the text stays as the
// last move on the label put it.
TEST_F(TextInPlace, DraggingTheEditedTextGoesOnWithItsEdit)
{
  for (const bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "let go beside the label" : "let go on the label");
    doc->Clear({TZORClear::cleItems, TZORClear::cleUndoRedo}, false);
    TAct::Reset();
    TKVNText* text = AddText(QStringLiteral("ab"));
    const TZORPto p1 = text->GetPoint(1);
    const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
    Click(at);
    ASSERT_EQ(b->EditedItem(), text);
    const std::size_t steps = doc->UndoStack().size();
    QTest::keyClicks(b, QStringLiteral("cd"));

    const QPoint to(b->BaseToScreenX(p1.bX + 20000) + 3, at.y());
    const QPoint end = beside ? QPoint(b->BaseToScreenX(120000), at.y()) : to;
    QTest::mousePress(b, Qt::LeftButton, {}, at);
    for (int k = 1; k <= 5; ++k) QTest::mouseMove(b, at + (to - at) * k / 5);
    QTest::mouseMove(b, end);
    QTest::mouseRelease(b, Qt::LeftButton, {}, end);
    const std::int64_t moved = text->GetPoint(1).bX;
    ASSERT_GT(moved, p1.bX + 15000) << "the text was not dragged";
    EXPECT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
    EXPECT_EQ(b->EditedItem(), text);
    EXPECT_TRUE(b->TextEditChanged());
    EXPECT_EQ(doc->UndoStack().size(), steps + 1) << "the drag alone is a step";

    Key(Qt::Key_End);
    QTest::keyClicks(b, QStringLiteral("e"));
    EXPECT_EQ(text->GetText().toStdString(), "abcde");
    Key(Qt::Key_Return);
    EXPECT_EQ(doc->UndoStack().size(), steps + 2);
    const auto shown = [&] {
      TKVNBaseItem* item = doc->GetItem(1);
      return std::pair(item->GetKindText(2).toStdString(), item->GetPoint(1).bX);
    };
    doc->Undo();
    EXPECT_EQ(shown(), std::pair(std::string("ab"), moved)) << "one Undo takes back all the typing";
    doc->Undo();
    EXPECT_EQ(shown(), std::pair(std::string("ab"), p1.bX));
    doc->Redo();
    doc->Redo();
    EXPECT_EQ(shown(), std::pair(std::string("abcde"), moved));
  }
}

// A field bound to the text while it is edited in place (the inspector's
// Field row shows the field's name in the text) stays bound when the edit
// ends, whether or not something was typed before: the edit's step is only
// what it wrote, and setting the text again by hand would unbind it.
TEST_F(TextInPlace, AFieldBoundDuringTheEditStaysBoundWhenTheEditEnds)
{
  doc->Data()->SetLinkData(true);
  for (const bool typedFirst : {false, true}) {
    SCOPED_TRACE(typedFirst ? "typed first" : "nothing typed");
    TKVNText* text = AddText(QStringLiteral("ab"));
    const TZORPto p1 = text->GetPoint(1);
    Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
    ASSERT_EQ(b->EditedItem(), text);
    if (typedFirst) Key(Qt::Key_C);
    text->SetData(TZORFillType::ftField, QStringLiteral("~NAME"), QString());
    ASSERT_EQ(text->SymFillName(), QStringLiteral("~NAME"));
    EXPECT_FALSE(b->TextEditChanged());
    Key(Qt::Key_Return);
    EXPECT_EQ(text->SymFillName(), QStringLiteral("~NAME"));
    EXPECT_EQ(text->GetText(), QStringLiteral("NAME"));
  }
}

// A bound text typed into (which unbinds it), then bound to another field
// by the inspector's Field row, a step of its own, while the typing goes
// on: the end of the typing leaves that binding, and the file, as the
// inspector left them, and records nothing, whether or not the typing went
// back to the text it found.
TEST_F(TextInPlace, ABindingAnotherCommandMakesWhileTypingIsKept)
{
  for (const bool typedBack : {false, true}) {
    SCOPED_TRACE(typedBack ? "typed back" : "typed");
    TKVNText* text = StartOverWithABoundText();
    const TZORPto p1 = text->GetPoint(1);
    Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
    ASSERT_EQ(b->EditedItem(), text);
    Key(Qt::Key_End);
    Key(Qt::Key_X);
    if (typedBack) Key(Qt::Key_Backspace);
    ASSERT_EQ(text->SymFillName(), QString()) << "typed by hand";
    TJSONValue field = TJSONValue::object();
    field["txt"] = "~CITY";
    doc->UpdateProp(TZORInsProp::ipList, 1, static_cast<int>(TZORInsTypeBase::iyData), 1, field);
    ASSERT_EQ(text->SymFillName(), QStringLiteral("~CITY"));
    ASSERT_EQ(b->EditedItem(), text);
    const QByteArray bound = SavedBytes(*doc);
    const std::size_t steps = doc->UndoStack().size();
    Key(Qt::Key_Return);
    ASSERT_EQ(b->EditedItem(), nullptr);
    EXPECT_EQ(text->SymFillName(), QStringLiteral("~CITY"));
    EXPECT_EQ(text->GetText(), QStringLiteral("CITY"));
    EXPECT_TRUE(SavedBytes(*doc) == bound);
    EXPECT_EQ(doc->UndoStack().size(), steps);
  }
}

// Typing that goes back to the text it found leaves the document unmarked
// only when nothing was recorded meanwhile: another edit made during the
// typing (the text's colour from the inspector) keeps it marked, as the
// file it would write is not the one saved.
TEST_F(TextInPlace, TypedBackAfterAnotherEditWasRecordedStaysMarked)
{
  TKVNText* text = AddText(QStringLiteral("ab"));
  // What a save leaves.
  doc->SetModified(false);
  doc->ExcludeState(TKorvaneState::lsModified);
  const QByteArray saved = SavedBytes(*doc);
  const TZORPto p1 = text->GetPoint(1);
  Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
  ASSERT_EQ(b->EditedItem(), text);
  Key(Qt::Key_X);
  TJSONValue colour = TJSONValue::object();
  colour["i64"] = std::int64_t{0xFF2040C0};
  doc->UpdateProp(TZORInsProp::ipColor, 1, static_cast<int>(TZORInsTypeBase::iyBorder), 2, colour);
  ASSERT_EQ(text->Color(), 0xFF2040C0u);
  ASSERT_EQ(b->EditedItem(), text);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Return);
  ASSERT_EQ(b->EditedItem(), nullptr);
  ASSERT_EQ(text->GetText(), QStringLiteral("ab"));
  ASSERT_FALSE(SavedBytes(*doc) == saved);
  EXPECT_TRUE(doc->States().Contains(TKorvaneState::lsModified) || doc->Modified())
      << "the document shows as saved, its colour edit unsaved";
}

// A text bound to a field is unbound by what is typed into it (a text typed
// by hand is no longer bound). Undo gives the text back bound as it was,
// however the edit ended, and Redo the typed text; typing that ends as the
// text was changes nothing, its binding included.
TEST_F(TextInPlace, TypingIntoABoundTextIsUndoneWithItsBinding)
{
  enum class TEnd { Enter, Esc, Away, UndoWhileTyping };
  const struct {
    const char* Name;
    TEnd End;
  } ends[] = {{"Enter", TEnd::Enter},
              {"Esc", TEnd::Esc},
              {"a click away", TEnd::Away},
              {"Undo while typing", TEnd::UndoWhileTyping}};
  for (const auto& end : ends) {
    for (const bool typedBack : {false, true}) {
      SCOPED_TRACE(testing::Message() << "ended by " << end.Name << (typedBack ? ", typed back" : ""));
      TKVNText* text = StartOverWithABoundText();
      const QByteArray before = SavedBytes(*doc);
      const std::size_t steps = doc->UndoStack().size();

      const TZORPto p1 = text->GetPoint(1);
      Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
      ASSERT_EQ(b->EditedItem(), text);
      Key(Qt::Key_End);
      Key(Qt::Key_X);
      ASSERT_EQ(text->GetText(), QStringLiteral("NAMEx"));
      if (typedBack) Key(Qt::Key_Backspace);
      switch (end.End) {
        case TEnd::Enter: Key(Qt::Key_Return); break;
        case TEnd::Esc: Key(Qt::Key_Escape); break;
        case TEnd::Away: Click(Away()); break;
        case TEnd::UndoWhileTyping:
          if (!typedBack) doc->Undo();
          else Key(Qt::Key_Return);
          break;
      }
      ASSERT_EQ(b->EditedItem(), nullptr);
      if (typedBack) {
        EXPECT_EQ(text->SymFillName(), QStringLiteral("~NAME"));
        EXPECT_TRUE(SavedBytes(*doc) == before) << "typing that ends as the text was is no change";
        EXPECT_EQ(doc->UndoStack().size(), steps);
        continue;
      }
      if (end.End != TEnd::UndoWhileTyping) {
        EXPECT_EQ(text->SymFillName(), QString()) << "typed by hand";
        doc->Undo();
      }
      EXPECT_EQ(text->SymFillName(), QStringLiteral("~NAME"));
      EXPECT_EQ(text->GetText(), QStringLiteral("NAME"));
      EXPECT_TRUE(SavedBytes(*doc) == before) << "Undo gives the bound text back";
      doc->Redo();
      EXPECT_EQ(text->SymFillName(), QString());
      EXPECT_EQ(text->GetText(), QStringLiteral("NAMEx"));
      doc->Undo();
      EXPECT_TRUE(SavedBytes(*doc) == before);
    }
  }
}

// Typing that ends as the text was ("X", Backspace, then whatever ends the
// edit) leaves the document as it was: unmarked as a document just opened
// or saved, its undo history, the step Redo would give back, and the text
// itself, its binding and its place. So for a text bound to a field, and
// for a plain text typed into after it on the same surface, which is
// itself and nothing of the bound text.
TEST_F(TextInPlace, TypingThatEndsAsTheTextWasLeavesTheDocumentAsItWas)
{
  const struct {
    const char* Name;
    std::function<void(TKVNBaseItem& aOther)> End;
  } ends[] = {
      {"Enter", [this](TKVNBaseItem&) { Key(Qt::Key_Return); }},
      {"Esc", [this](TKVNBaseItem&) { Key(Qt::Key_Escape); }},
      {"a click on an empty spot", [this](TKVNBaseItem&) { Click(Away()); }},
      {"a left press beside the label",
       [this](TKVNBaseItem&) { QTest::mouseClick(b, Qt::LeftButton, {}, Beside()); }},
      {"a right press beside the label",
       [this](TKVNBaseItem&) { QTest::mouseClick(b, Qt::RightButton, {}, Beside()); }},
      {"a click on another item",
       [this](TKVNBaseItem& aOther) {
         const TZORPto corner = aOther.GetPoint(1);
         Click(QPoint(b->BaseToScreenX(corner.bX + 5000), b->BaseToScreenY(corner.bY + 4000)));
       }},
      // With nothing before it to undo.
      {"Undo while typing", [this](TKVNBaseItem&) { doc->Undo(); }},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(testing::Message() << "ended by " << end.Name);
    TKVNText* bound = StartOverWithABoundText();
    doc->BeginUpdate(true);
    auto* plain = dynamic_cast<TKVNText*>(doc->AddBaseText(10000, 40000));
    plain->SetFontName(kFont);
    plain->SetText(QStringLiteral("cd"));
    TKVNBaseItem* other = doc->AddBaseRectangle(60000, 40000, 10000, 8000);
    doc->EndUpdate();
    doc->ClearSelection(true);
    // A step Redo gives back, and the document as just saved.
    doc->Clear({TZORClear::cleUndoRedo}, false);
    other->SetColor(0xFF123456);
    doc->Undo();
    ASSERT_EQ(doc->RedoStack().size(), 1u);
    const TKVNCmd* redo = doc->RedoStack().back().get();
    doc->SetModified(false);
    doc->ExcludeState(TKorvaneState::lsModified);
    b->grab();

    for (TKVNText* text : {bound, plain}) {
      SCOPED_TRACE(text == bound ? "the bound text" : "the plain text after it");
      const QString shown = text->GetText(), field = text->SymFillName();
      const TZORPto place = text->GetPoint(1);
      Click(QPoint(b->BaseToScreenX(place.bX) + 3, b->BaseToScreenY(place.bY) + 3));
      ASSERT_EQ(b->EditedItem(), text);
      Key(Qt::Key_End);
      Key(Qt::Key_X);
      ASSERT_EQ(text->GetText(), shown + QLatin1Char('x'));
      ASSERT_TRUE(doc->States().Contains(TKorvaneState::lsModified)) << "the typing shows as a change";
      Key(Qt::Key_Backspace);
      end.End(*other);
      ASSERT_EQ(b->EditedItem(), nullptr);

      EXPECT_EQ(text->GetText(), shown);
      EXPECT_EQ(text->SymFillName(), field);
      EXPECT_EQ(text->GetPoint(1).bX, place.bX);
      EXPECT_EQ(text->GetPoint(1).bY, place.bY);
      EXPECT_FALSE(doc->States().Contains(TKorvaneState::lsModified)) << "the document is marked";
      EXPECT_FALSE(doc->Modified());
      EXPECT_TRUE(doc->IsUndoEmpty());
      ASSERT_EQ(doc->RedoStack().size(), 1u);
      EXPECT_EQ(doc->RedoStack().back().get(), redo) << "the step to redo is not the one before";
    }
    doc->Redo();
    EXPECT_EQ(other->GetColor(), 0xFF123456u);
  }
}

// Saved while the typing goes on, the document is unmarked on the text the
// save wrote: typed back from there to the text the edit began on, it
// differs from what was saved, and stays marked.
TEST_F(TextInPlace, TypedBackPastASaveWhileTypingStaysMarked)
{
  TKVNText* text = AddText(QStringLiteral("ab"));
  doc->SetModified(false);
  doc->ExcludeState(TKorvaneState::lsModified);
  const TZORPto p1 = text->GetPoint(1);
  Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
  ASSERT_EQ(b->EditedItem(), text);
  Key(Qt::Key_X);
  ASSERT_EQ(text->GetText(), QStringLiteral("abx"));
  // What a save leaves.
  doc->SetModified(false);
  doc->ExcludeState(TKorvaneState::lsModified);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Return);
  ASSERT_EQ(text->GetText(), QStringLiteral("ab"));
  EXPECT_TRUE(doc->States().Contains(TKorvaneState::lsModified));
}

// The caret a click places agrees with Qt's own hit test on the same font.
TEST_F(TextInPlace, ClickPlacesTheCaretWhereQtWould)
{
  const QString s = QStringLiteral("Wide iiii MMM");
  TKVNText* text = AddText(s);
  const TZORPto p1 = text->GetPoint(1);
  Click(QPoint(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3));
  ASSERT_EQ(b->EditedItem(), text);
  b->grab();
  // Qt lays the text out in the font the surface measures with, at its
  // 1000-pixel reference size.
  QTextLayout layout(s, MakeQFont(kFont, 1000, false, false, 96), const_cast<QPaintDevice*>(&Reference96Device()));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const double width1000 = line.naturalTextWidth();
  float offsetEnd = 0, height = 0;
  b->Drw().aTxt = s;
  b->Drw().aPos = static_cast<std::int32_t>(s.size());
  text->CaretGeometry(b->Drw(), offsetEnd, height);
  ASSERT_GT(offsetEnd, 10);
  const double k = offsetEnd / width1000;
  // Probes a quarter of a character either side of each character's middle,
  // clear of the rounding of the caret offset above.
  for (int i = 0; i < s.size(); ++i) {
    const double l = line.cursorToX(i), r = line.cursorToX(i + 1);
    for (const double x : {l + (r - l) * 0.25, l + (r - l) * 0.75}) {
      const int expected = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
      EXPECT_EQ(text->CaretAt(b->Drw(), s, static_cast<float>(x * k)), expected) << i << " at " << x;
    }
  }
  EXPECT_EQ(text->CaretAt(b->Drw(), s, -3), 0);
  EXPECT_EQ(text->CaretAt(b->Drw(), s, static_cast<float>(width1000 * k + 20)), s.size());

  // Through the surface: a click a quarter into the fifth character puts
  // the caret before it.
  const QPointF local(line.cursorToX(4) * k + (line.cursorToX(5) - line.cursorToX(4)) * k * 0.25, height / 2);
  const QPointF item = text->TextFrame(b->Drw()).map(local);
  const double z = b->Geo().ZScale;
  const QPoint at(static_cast<int>(std::lround(item.x() * z + b->OriginX())),
                  static_cast<int>(std::lround(item.y() * z + b->OriginY())));
  Click(at);
  EXPECT_EQ(b->TextEdit().Pos, 4);
}

TEST_F(TextInPlace, ParagraphClickPlacesTheCaretWhereQtWouldAndShowsIt)
{
  // Two laid-out lines; the clicks go into the second, so a caret counted
  // along the whole text as one line would land wrong.
  const QString first = QStringLiteral("Top line");
  const QString second = QStringLiteral("Wide iiii MMM");
  const QString s = first + QStringLiteral("\r\n") + second;
  TKVNParagraph* para = AddParagraph(s);
  ASSERT_EQ(para->TxtPoints().size(), 2u);
  const std::int32_t start2 = para->TxtPoints()[1].txF - 1;
  ASSERT_EQ(start2, first.size() + 2);
  DoubleClick(ParagraphPoint(*para, QPointF(2, 2)));
  ASSERT_EQ(b->EditedItem(), para);
  b->grab();

  // Qt lays the second line out in the font the surface measures with, at
  // its 1000-pixel reference size; the paragraph's ratio only scales it.
  QTextLayout layout(second, MakeQFont(kFont, 1000, false, false, 96),
                     const_cast<QPaintDevice*>(&Reference96Device()));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  QLineF lineStart, lineEnd;
  ASSERT_TRUE(para->CaretLine(b->Drw(), start2, lineStart));
  ASSERT_TRUE(para->CaretLine(b->Drw(), static_cast<std::int32_t>(s.size()), lineEnd));
  ASSERT_GT(lineEnd.y1(), lineStart.y1() - 0.5);
  const double k = (lineEnd.x1() - lineStart.x1()) / line.naturalTextWidth();
  ASSERT_GT(k, 0.005);
  const double midY = (lineStart.y1() + lineStart.y2()) / 2;
  for (int i = 0; i < second.size(); ++i) {
    const double l = line.cursorToX(i), r = line.cursorToX(i + 1);
    for (const double x : {l + (r - l) * 0.25, l + (r - l) * 0.75}) {
      const int expected = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
      EXPECT_EQ(para->CaretAt(b->Drw(), QPointF(lineStart.x1() + x * k, midY)), start2 + expected)
          << i << " at " << x;
    }
  }
  // Beyond the ends of a line and above the first line.
  EXPECT_EQ(para->CaretAt(b->Drw(), QPointF(lineStart.x1() - 3, midY)), start2);
  EXPECT_EQ(para->CaretAt(b->Drw(), QPointF(lineEnd.x1() + 20, midY)), s.size());
  EXPECT_EQ(para->CaretAt(b->Drw(), QPointF(lineEnd.x1() + 20, -5)), first.size());

  // Through the surface: a click a quarter into the fifth character of the
  // second line puts the caret before it, and the edited paragraph shows a
  // red caret there.
  const double x4 = line.cursorToX(4) * k, x5 = line.cursorToX(5) * k;
  Click(ParagraphPoint(*para, QPointF(lineStart.x1() + x4 + (x5 - x4) * 0.25, midY)));
  ASSERT_EQ(b->EditedItem(), para);
  EXPECT_EQ(b->TextEdit().Pos, start2 + 4);
  QLineF caret;
  ASSERT_TRUE(para->CaretLine(b->Drw(), start2 + 4, caret));
  EXPECT_NEAR(caret.x1(), lineStart.x1() + x4, 1.0);
  auto redNear = [&](QPoint aAt) {
    const QImage img = b->grab().toImage();
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = img.pixelColor(aAt + QPoint(dx, dy));
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  };
  const QPoint caretAt = ParagraphPoint(*para, QPointF(caret.x1(), (caret.y1() + caret.y2()) / 2));
  EXPECT_TRUE(redNear(caretAt));
  // Typing goes in at the caret and the caret follows it.
  QTest::keyClicks(b, QStringLiteral("x"));
  EXPECT_EQ(para->GetText(), first + QStringLiteral("\r\nWidex iiii MMM"));
  // Ended, the paragraph shows no caret.
  Click(Away());
  EXPECT_NE(b->EditedItem(), para);
  EXPECT_FALSE(redNear(caretAt));
}

TEST_F(TextInPlace, RichTextDoubleClickTypeBreakPasteAndUndo)
{
  const QString original = QStringLiteral("<B>one</B> two");
  TKVNRichText* rich = AddRich(original);
  ASSERT_FALSE(rich->DrawSegments().empty());

  // A double click inside "two" selects it; typing replaces it.
  DoubleClick(RichPoint(*rich, 5));
  ASSERT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
  // The surface shows and counts in the plain text, never the markup.
  EXPECT_EQ(b->Drw().aTxt, QStringLiteral("one two"));
  EXPECT_EQ(std::min(b->TextEdit().SelStart, b->TextEdit().SelEnd), 4);
  EXPECT_EQ(std::max(b->TextEdit().SelStart, b->TextEdit().SelEnd), 7);
  QTest::keyClicks(b, QStringLiteral("X<B>"));
  EXPECT_EQ(rich->GetPlainText(), QStringLiteral("one X<B>"));
  for (const TRichTextDrawSegment& s : rich->DrawSegments())
    if (s.Text.contains(QLatin1Char('X'))) EXPECT_FALSE(rich->FormatAt(s.FormatIdx).Bold);

  // Enter breaks the line; the caret goes down with it.
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Return);
  EXPECT_EQ(rich->GetPlainText(), QStringLiteral("one X<\n"));
  Key(Qt::Key_Up);
  EXPECT_LE(b->TextEdit().Pos, 3);

  // A paste goes in at the caret as text.
  QApplication::clipboard()->setText(QStringLiteral("<I>z"));
  const int before = b->TextEdit().Pos;
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(b->TextEdit().Pos, before + 4);
  EXPECT_TRUE(rich->GetPlainText().contains(QLatin1String("<I>z")));

  // The whole edit is one step of the history.
  Click(Away());
  EXPECT_EQ(b->EditedItem(), nullptr);
  doc->Undo();
  EXPECT_EQ(dynamic_cast<TKVNBaseRichText*>(doc->GetItem(1))->GetRichText(), original);
}

TEST_F(TextInPlace, RichTextToolbarCommands)
{
  TKVNRichText* rich = AddRich(QStringLiteral("one two<BR>three"));
  DoubleClick(RichPoint(*rich, 1));
  ASSERT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
  b->grab();
  ASSERT_TRUE(b->ToolbarVisible());
  const auto press = [&](int aButton) { Click(b->ToolbarRects()[aButton].center().toPoint()); };

  press(1);  // B over "one"
  EXPECT_EQ(rich->GetRichText(), QStringLiteral("<B>one</B> two<BR>three"));
  press(1);
  EXPECT_EQ(rich->GetRichText(), QStringLiteral("one two<BR>three"));

  b->SetColorChooser([](QWidget*, TAlphaColor& aColor) {
    EXPECT_EQ(aColor & 0xFFFFFFu, 0u);  // the text's black
    aColor = 0xFF102030;
    return true;
  });
  press(6);
  EXPECT_EQ(rich->GetRichText(), QStringLiteral("<FC:102030>one</FC> two<BR>three"));
  b->SetColorChooser([](QWidget*, TAlphaColor&) { return false; });
  press(6);  // cancelled: nothing changes
  EXPECT_EQ(rich->GetRichText(), QStringLiteral("<FC:102030>one</FC> two<BR>three"));

  b->ApplyFontSize(6);
  // The size wraps the selected word inside its colour run.
  EXPECT_EQ(rich->GetRichText(), QStringLiteral("<FC:102030><FS:6000>one</FS></FC> two<BR>three"));

  // "C" centres the caret's line only; what was typed before it stays.
  Click(RichPoint(*rich, 10));
  ASSERT_EQ(b->EditedItem(), rich);
  QTest::keyClicks(b, QStringLiteral("x"));
  const QString typedBefore = rich->GetRichText();
  EXPECT_TRUE(typedBefore.endsWith(QLatin1String("<BR>thxree")));
  press(8);
  EXPECT_TRUE(rich->GetRichText().endsWith(QLatin1String("<BR><C>thxree</C>")));
  QTest::keyClicks(b, QStringLiteral("yz"));
  EXPECT_TRUE(rich->GetPlainText().contains(QLatin1String("yz")));
  Key(Qt::Key_Escape);
  ASSERT_EQ(b->EditedItem(), nullptr);

  // Each command is a step of its own, and so is each run of typing before
  // and after them: Undo takes them back one by one and Redo gives them
  // again.
  const std::vector<QString> steps = {
      QStringLiteral("one two<BR>three"),
      QStringLiteral("<B>one</B> two<BR>three"),
      QStringLiteral("one two<BR>three"),
      QStringLiteral("<FC:102030>one</FC> two<BR>three"),
      QStringLiteral("<FC:102030><FS:6000>one</FS></FC> two<BR>three"),
      typedBefore,
      QStringLiteral("<FC:102030><FS:6000>one</FS></FC> two<BR><C>thxree</C>"),
      rich->GetRichText(),
  };
  const auto markup = [&] {
    const auto* item = dynamic_cast<TKVNBaseRichText*>(doc->GetItem(1));
    return item != nullptr ? item->GetRichText() : QStringLiteral("<no rich text>");
  };
  for (std::size_t i = steps.size() - 1; i-- > 0;) {
    doc->Undo();
    EXPECT_EQ(markup().toStdString(), steps[i].toStdString()) << "undo to step " << i;
  }
  for (std::size_t i = 1; i < steps.size(); ++i) {
    ASSERT_FALSE(doc->IsRedoEmpty()) << "redo to step " << i;
    doc->Redo();
    EXPECT_EQ(markup().toStdString(), steps[i].toStdString()) << "redo to step " << i;
  }
  EXPECT_TRUE(doc->IsRedoEmpty());
}

// Typing in place in each kind of text, ended by Esc or by a click beside
// the label, is one step that Undo takes back and Redo gives again, as the
// same change through the item's editor box is.
TEST_F(TextInPlace, TypingIsOneStepThatUndoTakesBackAndRedoGivesAgain)
{
  for (const TZORItemType kind : {TZORItemType::itText, TZORItemType::itPara, TZORItemType::itRichText}) {
    for (const bool esc : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << Ord(kind) << (esc ? ", Esc" : ", a click beside"));
      TearDown();
      SetUp();
      TKVNBaseItem* item = nullptr;
      QPoint at;
      if (kind == TZORItemType::itText) {
        TKVNText* text = AddText(QStringLiteral("ab"));
        item = text;
        at = QPoint(b->BaseToScreenX(text->GetPoint(1).bX) + 3, b->BaseToScreenY(text->GetPoint(1).bY) + 3);
      } else if (kind == TZORItemType::itPara) {
        TKVNParagraph* para = AddParagraph(QStringLiteral("one two"));
        item = para;
        at = ParagraphPoint(*para, QPointF(2, 2));
      } else {
        TKVNRichText* rich = AddRich(QStringLiteral("<B>one</B> two"));
        item = rich;
        at = RichPoint(*rich, 5);
      }
      const QString before = item->GetKindText(2);
      DoubleClick(at);
      ASSERT_EQ(b->EditedItem(), item);
      const std::size_t steps = doc->UndoStack().size();
      QTest::keyClicks(b, QStringLiteral("xy"));
      const QString typed = item->GetKindText(2);
      ASSERT_NE(typed, before);
      if (esc)
        Key(Qt::Key_Escape);
      else
        Click(Away());
      ASSERT_EQ(b->EditedItem(), nullptr);
      EXPECT_EQ(doc->UndoStack().size(), steps + 1);

      const auto shown = [&] {
        return doc->ItemsCount() == 1 ? doc->GetItem(1)->GetKindText(2).toStdString() : std::string("<no item>");
      };
      doc->Undo();
      EXPECT_EQ(shown(), before.toStdString());
      EXPECT_EQ(doc->UndoStack().size(), steps);
      EXPECT_FALSE(doc->IsRedoEmpty()) << "nothing to redo";
      if (doc->IsRedoEmpty()) continue;
      doc->Redo();
      EXPECT_EQ(shown(), typed.toStdString());
      EXPECT_TRUE(doc->IsRedoEmpty());
      doc->Undo();
      EXPECT_EQ(shown(), before.toStdString());
    }
  }
}

TEST_F(TextInPlace, StyleButtonsWithoutASelectionChangeNothing)
{
  TKVNRichText* rich = AddRich(QStringLiteral("ab"));
  DoubleClick(RichPoint(*rich, 1));
  b->grab();
  ASSERT_TRUE(b->ToolbarVisible());
  const QRectF bold = b->ToolbarRects()[1];
  // Without a selection the style buttons change nothing.
  Key(Qt::Key_Left);
  ASSERT_FALSE(b->TextEdit().HasSelection());
  Click(bold.center().toPoint());
  EXPECT_EQ(rich->GetRichText(), QStringLiteral("ab"));
}

TEST(TextInPlaceLists, FontAndSizeLists)
{
  TfSelFont fonts;
  fonts.LoadFonts({});
  EXPECT_EQ(fonts.GetSelectedFont(), QString());
  int raised = 0;
  QObject::connect(&fonts, &TfSelFont::FontSelected, [&](TfSelFont* f) {
    ++raised;
    EXPECT_EQ(f, &fonts);
  });
  fonts.LoadFonts({QStringLiteral("A"), QStringLiteral("B")});
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(fonts.GetSelectedFont(), QStringLiteral("A"));
  fonts.show();
  QListWidget* list = fonts.FontListBox();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(fonts.GetSelectedFont(), QStringLiteral("B"));

  TfSelSize sizes;
  EXPECT_EQ(sizes.GetSelectedSize(), 0);
  sizes.LoadSizes();
  sizes.LoadSizes();
  QListWidget* s = sizes.SizeListBox();
  ASSERT_EQ(s->count(), 12);
  EXPECT_EQ(s->item(0)->text(), QStringLiteral("4 mm"));
  EXPECT_EQ(s->item(11)->text(), QStringLiteral("15 mm"));
  EXPECT_EQ(sizes.GetSelectedSize(), 0);
  s->setCurrentRow(2);
  EXPECT_EQ(sizes.GetSelectedSize(), 6);
}
