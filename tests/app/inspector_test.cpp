// The property inspector on the offscreen platform: rows narrowed to what
// every selected item shows, scroll metrics, the observer reactions, the
// commit protocol (including a document that takes no edit), typing in
// place with the keys, paste, character codes and the spin arrows, the
// field editors (dialogs, toggles, drop-downs, alignment buttons) and the
// hand cursor, the reasons given for refused values, captions that fit,
// what the painting puts in the cells (probed in a grab of the widget), and
// in the designer's window rows that follow undo, redo and the display unit.

#include "app/inspector.h"
#include "app/main_window.h"

#include "component/korvane.h"
#include "app/memo_dialog.h"
#include "app/poly_text_dialog.h"
#include "app/table_dialog.h"
#include "component/color_picker.h"
#include "component/map_dialog.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/layer.h"
#include "foundation/interfaces.h"
#include "items/geometry/image.h"
#include "items/table/table.h"
#include "items/text/paragraph.h"
#include "support/event_wait.h"
#include "support/item_test_helpers.h"
#include "support/test_data.h"
#include "editor/editor.h"
#include "foundation/json_utils.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QStatusBar>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

using B = TZORInsTypeBase;
using J = TJSONUtils;

namespace {

class InspectorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    inspector.resize(240, 600);
    inspector.SetKorvane(&doc);
  }
  void TearDown() override { inspector.SetKorvane(nullptr); }

  int RowOf(B aType) const
  {
    return J::PosProp(inspector.Rows(), 1, static_cast<int>(aType));
  }
  double Value(int aRow, int aField) const
  {
    return J::GetFloat(inspector.Rows()[static_cast<std::size_t>(aRow)], "Value" + std::to_string(aField));
  }

  // The row and field whose caption is aName; row -1 when none.
  std::pair<int, int> FieldNamed(const QString& aName) const
  {
    for (int r = 0; r < inspector.NumRows(); ++r) {
      const TJSONValue& row = inspector.Rows()[static_cast<std::size_t>(r)];
      for (int f = 1; f <= J::GetInt(row, "N"); ++f)
        if (J::GetString(row, "Name" + std::to_string(f)) == aName) return {r, f};
    }
    return {-1, 0};
  }
  // The first field whose member aMember (numbered by the field) is aValue:
  // FieldWith("Prop", ipTable); row -1 when none.
  std::pair<int, int> FieldWith(const char* aMember, int aValue) const
  {
    for (int r = 0; r < inspector.NumRows(); ++r) {
      const TJSONValue& row = inspector.Rows()[static_cast<std::size_t>(r)];
      for (int f = 1; f <= J::GetInt(row, "N"); ++f)
        if (J::Has(row, aMember + std::to_string(f)) && J::GetInt(row, aMember + std::to_string(f)) == aValue)
          return {r, f};
    }
    return {-1, 0};
  }
  // A rectangle, selected, in the inspector on screen.
  TKVNBaseItem* ShownRectangle()
  {
    TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
    doc.SetSelection(rect, TZORItemState::isSelected);
    inspector.show();
    return rect;
  }
  // Clicks a field's value cell (its centre, or aAt).
  void Click(int aRow, int aField, QPoint aAt = {})
  {
    if (aAt.isNull()) aAt = inspector.ValueRect(aRow, aField).center().toPoint();
    QTest::mouseClick(&inspector, Qt::LeftButton, {}, aAt);
  }
  // Opens a field's editor, selects its whole text and types aText.
  void Type(int aRow, int aField, const QString& aText)
  {
    Click(aRow, aField);
    ASSERT_TRUE(inspector.Editing());
    QTest::mouseDClick(&inspector, Qt::LeftButton, {}, inspector.EditorRect().center());
    ASSERT_TRUE(inspector.Typing().Selected());
    QTest::keyClicks(&inspector, aText);
  }
  TKorvaneFMX doc;
  TKVNInspector inspector;
};

// A host that marks its document modified whenever the document tells its
// views of an edit.
class TMarkingHost : public IZOObserver {
public:
  explicit TMarkingHost(TKVNBaseLabel& aDoc) : fDoc(aDoc) { fDoc.Attach(this); }
  ~TMarkingHost() override { fDoc.Detach(this); }
  TMarkingHost(const TMarkingHost&) = delete;
  TMarkingHost& operator=(const TMarkingHost&) = delete;
  TZOObserverKind Kind() override { return TZOObserverKind::okSurface; }
  void Update(TZONotice aCode, const TZOChangeValue&) override
  {
    if (aCode == TZONotice::noItemsEdited) fDoc.SetModified(true);
  }

private:
  TKVNBaseLabel& fDoc;
};

// Counts the edits the document tells its views about.
class TEditCounter : public IZOObserver {
public:
  explicit TEditCounter(TKVNBaseLabel& aDoc) : fDoc(aDoc) { fDoc.Attach(this); }
  ~TEditCounter() override { fDoc.Detach(this); }
  TZOObserverKind Kind() override { return TZOObserverKind::okPreview; }
  void Update(TZONotice aCode, const TZOChangeValue&) override { fEdits += aCode == TZONotice::noItemsEdited; }
  int fEdits = 0;

private:
  TKVNBaseLabel& fDoc;
};

// Acts on the next modal dialog of type D as soon as it shows; the
// questions and messages shown before it are cancelled. The watch lasts as
// long as the handle it answers: a dialog that never showed leaves no timer
// behind to answer a later test's dialog with this one's answer.
template <class D, class F>
[[nodiscard]] std::unique_ptr<QTimer> OnNextDialog(F aAct)
{
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(10);
  QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), aAct] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = dynamic_cast<D*>(modal)) {
      t->stop();
      aAct(d);
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      other->reject();
    }
  });
  timer->start();
  return timer;
}

// Whether a click on the "..." button of a field opens a dialog D (which is
// then closed).
template <class D>
bool OpensFromButton(TKVNInspector& aInspector, int aRow, int aField)
{
  bool opened = false;
  const auto answer = OnNextDialog<D>([&](D* d) {
    opened = true;
    d->reject();
  });
  QTest::mouseClick(&aInspector, Qt::LeftButton, {},
                    QPoint(aInspector.width() - 12, static_cast<int>(aInspector.ValueRect(aRow, aField).center().y())));
  return opened;
}

}  // namespace

TEST_F(InspectorTest, RowsAreTheGroupsEverySelectedItemShows)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  ASSERT_GE(RowOf(B::iyWidthHeight), 0);
  EXPECT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 20.0f);

  // A line has no width and height: with both selected the row goes, the
  // rows both show remain with the rectangle's values.
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 5000, 0);
  rect->SetPenWidth(0.7f);
  doc.AddToSelection(line, true);
  EXPECT_LT(RowOf(B::iyWidthHeight), 0);
  ASSERT_GE(RowOf(B::iyBorder), 0);
  EXPECT_NEAR(Value(RowOf(B::iyBorder), 1), 0.7, 1e-6);

  doc.ClearSelection(true);
  EXPECT_EQ(inspector.NumRows(), 0);

  // Esc on the surface resets the tool, which leaves nothing selected: the
  // rows of what was selected go too.
  doc.SetSelection(rect, TZORItemState::isSelected);
  ASSERT_GT(inspector.NumRows(), 0);
  doc.ResetAction();
  EXPECT_EQ(doc.SelectionCount(), 0);
  EXPECT_EQ(inspector.NumRows(), 0) << "the rows of the item the reset let go stay shown";
}

TEST_F(InspectorTest, ASearchThatSelectsShowsTheFoundItem)
{
  TKVNBaseItem* a = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  TKVNBaseItem* b = doc.AddBaseRectangle(5000, 5000, 30000, 15000);
  doc.SetSelection(a, TZORItemState::isSelected);
  ASSERT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 20.0f);
  ASSERT_EQ(doc.SearchItem(b->InID(), true), b);
  EXPECT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 30.0f);
}

TEST_F(InspectorTest, CommitChangesTheItemAndShowsTheStoredValueAndItsLinks)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int row = RowOf(B::iyWidthHeight);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(inspector.Commit(row, 1, "ext", 35.5));
  EXPECT_EQ(rect->GetPoint(2).bX, 36500);
  EXPECT_FLOAT_EQ(Value(row, 1), 35.5f);
  // The corner row shows the moved second point.
  int r = 0, f = 0;
  ASSERT_TRUE(inspector.FindField(1, 3, static_cast<int>(B::iyTwoPoint), r, f));
  EXPECT_FLOAT_EQ(Value(r, f), 36.5f);
}

TEST_F(InspectorTest, TypedDigitsEditTheItemAtOnceAndEnterOrEscOnlyClose)
{
  TKVNBaseItem* rect = ShownRectangle();
  const int row = RowOf(B::iyWidthHeight);
  Click(row, 2);
  ASSERT_TRUE(inspector.Editing());
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("10.00"));
  EXPECT_EQ(inspector.EditorRect(), inspector.ValueRect(row, 2).toRect());

  // Each digit is an edit of its own: the height follows the typing.
  QTest::mouseDClick(&inspector, Qt::LeftButton, {}, inspector.EditorRect().center());
  QTest::keyClick(&inspector, Qt::Key_1);
  EXPECT_EQ(rect->GetPoint(2).bY, 2000);
  QTest::keyClick(&inspector, Qt::Key_2);
  EXPECT_EQ(rect->GetPoint(2).bY, 13000);
  QTest::keyClick(&inspector, Qt::Key_Comma);  // to the decimals
  QTest::keyClick(&inspector, Qt::Key_5);
  EXPECT_EQ(rect->GetPoint(2).bY, 13500);
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("12.50"));
  // Up and Down step by the row's increment, Backspace deletes.
  const double inc = J::GetFloat(inspector.Rows()[static_cast<std::size_t>(row)], "I2");
  QTest::keyClick(&inspector, Qt::Key_Up);
  EXPECT_NEAR(Value(row, 2), 12.5 + inc, 1e-4);
  QTest::keyClick(&inspector, Qt::Key_Down);
  QTest::keyClick(&inspector, Qt::Key_Down);
  EXPECT_NEAR(Value(row, 2), 12.5 - inc, 1e-4);
  QTest::keyClick(&inspector, Qt::Key_Return);
  EXPECT_FALSE(inspector.Editing());
  EXPECT_NEAR(rect->GetPoint(2).bY - 1000, (12.5 - inc) * 1000, 1);

  // Keys reach no field while the editor is closed; Esc closes the editor
  // and puts back the value the field had when it opened.
  QTest::keyClick(&inspector, Qt::Key_9);
  EXPECT_NEAR(Value(row, 2), 12.5 - inc, 1e-4);
  Type(row, 1, QStringLiteral("3"));
  EXPECT_EQ(rect->GetPoint(2).bX, 4000);
  QTest::keyClick(&inspector, Qt::Key_Escape);
  EXPECT_FALSE(inspector.Editing());
  EXPECT_EQ(rect->GetPoint(2).bX, 21000);
  EXPECT_FLOAT_EQ(Value(row, 1), 20.0f);

  // What the height's editor sent, keys and steps, is one undo step; the
  // next one takes the rectangle away.
  doc.Undo();
  EXPECT_EQ(rect->GetPoint(2).bY, 11000);
  doc.Undo();
  EXPECT_EQ(doc.ItemsCount(), 0);
}

// However the editor closes (Enter, Tab, a click elsewhere), all it typed is
// one undo step; Esc leaves no step at all. Home, End, Delete and Ctrl+A
// work as in a line edit.
TEST_F(InspectorTest, OneOpenEditorIsOneUndoStepHoweverItCloses)
{
  QWidget host;
  auto* layout = new QHBoxLayout(&host);
  inspector.setParent(&host);
  inspector.setFixedSize(240, 600);
  layout->addWidget(&inspector);
  auto* elsewhere = new QLineEdit(&host);
  layout->addWidget(elsewhere);
  struct TBack {
    TKVNInspector& I;
    ~TBack() { I.setParent(nullptr); }
  } back{inspector};
  TKVNBaseItem* rect = ShownRectangle();
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  const int row = RowOf(B::iyWidthHeight);
  const auto width = [&] { return rect->GetPoint(2).bX - rect->GetPoint(1).bX; };
  ASSERT_EQ(width(), 20000);

  struct TWay {
    const char* Name;
    std::function<void()> Close;
  };
  const std::vector<TWay> ways = {
      {"Enter", [&] { QTest::keyClick(&inspector, Qt::Key_Return); }},
      {"Tab", [&] { QTest::keyClick(&inspector, Qt::Key_Tab); }},
      {"a click elsewhere", [&] { QTest::mouseClick(elsewhere, Qt::LeftButton); }},
      {"another field", [&] { Click(row, 2); }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    const std::size_t steps = doc.UndoStack().size();
    Type(row, 1, QStringLiteral("50"));
    EXPECT_EQ(width(), 50000) << "the item follows the typing";
    way.Close();
    if (way.Name != std::string("another field")) {
      EXPECT_FALSE(inspector.Editing());
    }
    inspector.EndEditing();
    doc.Undo();
    EXPECT_EQ(width(), 20000) << "one undo takes the whole value back";
    EXPECT_EQ(doc.UndoStack().size(), steps);
  }

  // Esc: the value as it was, nothing new to undo or redo; the step the
  // last way undone is still the one to redo.
  const std::size_t steps = doc.UndoStack().size();
  const std::size_t redos = doc.RedoStack().size();
  ASSERT_GT(redos, 0u);
  Type(row, 1, QStringLiteral("41"));
  EXPECT_EQ(width(), 41000);
  QTest::keyClick(&inspector, Qt::Key_Escape);
  EXPECT_FALSE(inspector.Editing());
  EXPECT_EQ(width(), 20000);
  EXPECT_FLOAT_EQ(Value(row, 1), 20.0f);
  EXPECT_EQ(doc.UndoStack().size(), steps);
  EXPECT_EQ(doc.RedoStack().size(), redos);

  // An edit made to the document while the editor is open is not the
  // editor's: Esc takes back the typing alone, and one Undo after typing
  // that followed such an edit takes back that typing and leaves the edit.
  const auto recolour = [&](TAlphaColor aColor) {
    doc.BeginUpdate(true);
    rect->SetColor(aColor);
    doc.EndUpdate();
  };
  const TAlphaColor red = 0xFFFF0000, blue = 0xFF0000FF;
  Type(row, 1, QStringLiteral("41"));
  recolour(red);
  ASSERT_TRUE(inspector.Editing());
  QTest::keyClick(&inspector, Qt::Key_Escape);
  EXPECT_EQ(width(), 20000);
  EXPECT_EQ(rect->Color(), red) << "Esc took back an edit that was not typed";

  Click(row, 1);
  ASSERT_TRUE(inspector.Editing());
  recolour(blue);
  QTest::mouseDClick(&inspector, Qt::LeftButton, {}, inspector.EditorRect().center());
  QTest::keyClicks(&inspector, QStringLiteral("45"));
  EXPECT_EQ(width(), 45000);
  QTest::keyClick(&inspector, Qt::Key_Return);
  doc.Undo();
  EXPECT_EQ(width(), 20000);
  EXPECT_EQ(rect->Color(), blue) << "one Undo took back more than the typing";
  doc.Undo();
  EXPECT_EQ(rect->Color(), red);

  // The line-edit keys.
  Click(row, 1);
  ASSERT_TRUE(inspector.Editing());
  QTest::keyClick(&inspector, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(inspector.Typing().Selected());
  QTest::keyClicks(&inspector, QStringLiteral("35"));
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("35.00"));
  QTest::keyClick(&inspector, Qt::Key_Home);
  EXPECT_EQ(inspector.Typing().Caret(), 0);
  QTest::keyClick(&inspector, Qt::Key_Delete);
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("5.00"));
  EXPECT_EQ(width(), 5000);
  QTest::keyClick(&inspector, Qt::Key_End);
  EXPECT_EQ(inspector.Typing().Caret(), 4);
  QTest::keyClick(&inspector, Qt::Key_Home);
  QTest::keyClick(&inspector, Qt::Key_Right);
  QTest::keyClick(&inspector, Qt::Key_Delete);  // over the separator
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("5.00"));
  EXPECT_EQ(inspector.Typing().Caret(), 2);
  QTest::keyClick(&inspector, Qt::Key_Return);
  doc.Undo();
  EXPECT_EQ(width(), 20000);

  // A text field: Home, then Delete takes the first character.
  const auto [tr, tf] = FieldWith("Prop", static_cast<int>(TZORInsProp::ipText));
  ASSERT_GE(tr, 0);
  Type(tr, tf, QStringLiteral("abc"));
  QTest::keyClick(&inspector, Qt::Key_Home);
  QTest::keyClick(&inspector, Qt::Key_Delete);
  QTest::keyClick(&inspector, Qt::Key_End);
  QTest::keyClick(&inspector, Qt::Key_D);
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("bcd"));
  EXPECT_EQ(J::GetString(inspector.Rows()[static_cast<std::size_t>(tr)], "Value" + std::to_string(tf)),
            QStringLiteral("bcd"));
  QTest::keyClick(&inspector, Qt::Key_Return);
}

// The document's own Undo and Redo, called while a field is typed into, end
// the field first, as the window's commands do: one Undo takes back the
// whole typed value, and the keys typed after it start a value of their own
// instead of writing the undone one back.
TEST_F(InspectorTest, TheDocumentsUndoEndsAFieldBeingTypedInto)
{
  TKVNBaseItem* rect = ShownRectangle();
  const int row = RowOf(B::iyWidthHeight);
  const auto width = [&] { return rect->GetPoint(2).bX - rect->GetPoint(1).bX; };
  ASSERT_EQ(width(), 20000);
  const std::size_t steps = doc.UndoStack().size();

  Type(row, 1, QStringLiteral("50"));
  ASSERT_TRUE(inspector.Editing());
  doc.Undo();
  EXPECT_FALSE(inspector.Editing()) << "the undo left the field open";
  EXPECT_EQ(width(), 20000) << "one undo takes the whole value back";
  EXPECT_EQ(doc.UndoStack().size(), steps);
  QTest::keyClicks(&inspector, QStringLiteral("7"));
  EXPECT_EQ(width(), 20000) << "a key after the undo wrote the value again";

  Type(row, 1, QStringLiteral("30"));
  ASSERT_TRUE(inspector.Editing());
  doc.Redo();  // nothing to redo once typing recorded a step: the field still ends
  EXPECT_FALSE(inspector.Editing());
  EXPECT_EQ(width(), 30000);
  doc.Undo();
  EXPECT_EQ(width(), 20000);
  doc.Redo();
  EXPECT_EQ(width(), 30000);
}

// The document's own marks (Modified and the lsModified state) after Esc
// are what they were when the field opened, however they stood then: typing
// then Esc takes back all the field sent, and Esc with nothing typed sent
// nothing. The fields leave their change in different places: the undo
// history alone, the history and lsModified, or lsModified alone, and, with
// a host that marks the document on every edit, the document's own Modified
// flag as well. An edit recorded by another hand while the field was open is
// a change Esc keeps.
TEST_F(InspectorTest, EscLeavesTheDocumentsMarksAsTheFieldFoundThem)
{
  TKVNBaseItem* rect = ShownRectangle();
  TKVNBaseItem* para = doc.AddBaseParagraph(1000, 30000, 20000, 5000);
  const auto setMarks = [&](bool aModified, bool aState) {
    doc.SetModified(aModified);
    if (aState)
      doc.IncludeState(TKorvaneState::lsModified);
    else
      doc.ExcludeState(TKorvaneState::lsModified);
  };
  const struct {
    const char* Name;
    TKVNBaseItem* Item;
    B Row;
    QString Typed;
    bool Recorded, Marks;  // what the typing leaves: an undo step, lsModified
    bool HostMarks = false;  // and the document's own Modified flag
    bool NoHistory = false;  // a document that keeps no undo history
  } fields[] = {
      {"a rectangle's width", rect, B::iyWidthHeight, QStringLiteral("41"), true, true},
      {"a paragraph's width", para, B::iyWidthHeight, QStringLiteral("41"), true, true},
      {"an identifier", rect, B::iyID, QStringLiteral("Box"), true, true},
      // Without a history the typed value is sent back as it was.
      {"an identifier, no history", rect, B::iyID, QStringLiteral("Box"), false, true, false, true},
      // No field of the document's own sets its Modified flag: a host that
      // marks the document on every edit it hears of makes every field one
      // that does, on the path of an undo step and on the path of none.
      {"a rectangle's width, the host marking", rect, B::iyWidthHeight, QStringLiteral("41"), true, true, true},
      {"an identifier, the host marking, no history", rect, B::iyID, QStringLiteral("Box"), false, true, true, true},
  };
  const TKorvaneOptions options = doc.Options();
  for (const auto& field : fields) {
    std::optional<TMarkingHost> host;
    if (field.HostMarks) host.emplace(doc);
    TKorvaneOptions kept = options;
    if (field.NoHistory) kept.Exclude(TKorvaneOption::loUndoRedo);
    doc.SetOptions(kept);
    doc.SetSelection(field.Item, TZORItemState::isSelected);
    const QByteArray record = RecordOf(*field.Item);
    for (const bool typed : {true, false})
      for (const bool modified : {false, true})
        for (const bool state : {false, true}) {
          SCOPED_TRACE(std::string(field.Name) + (typed ? ", typed, " : ", nothing typed, ") +
                       (modified ? "Modified, " : "not Modified, ") + (state ? "lsModified" : "no lsModified"));
          const int row = RowOf(field.Row);
          ASSERT_GE(row, 0);
          setMarks(modified, state);
          const std::size_t steps = doc.UndoStack().size();
          if (typed) {
            Type(row, 1, field.Typed);
            ASSERT_NE(RecordOf(*field.Item), record) << "the item follows the typing";
            if (!modified && !state) {
              EXPECT_EQ(doc.UndoStack().size() > steps, field.Recorded);
              EXPECT_EQ(doc.States().Contains(TKorvaneState::lsModified), field.Marks);
              EXPECT_EQ(doc.Modified(), field.HostMarks);
            }
          } else {
            Click(row, 1);
            ASSERT_TRUE(inspector.Editing());
          }
          QTest::keyClick(&inspector, Qt::Key_Escape);
          ASSERT_FALSE(inspector.Editing());
          EXPECT_EQ(RecordOf(*field.Item), record);
          EXPECT_EQ(doc.Modified(), modified);
          EXPECT_EQ(doc.States().Contains(TKorvaneState::lsModified), state);
          EXPECT_EQ(doc.UndoStack().size(), steps);
          EXPECT_TRUE(doc.IsRedoEmpty());
        }
  }
  doc.SetOptions(options);

  // Another edit recorded while the field is open, before or after the
  // typing: it stays, and so does its mark.
  TKVNBaseItem* other = doc.AddBaseParagraph(30000, 30000, 20000, 5000);
  const auto otherWidth = [&] { return other->GetPoint(2).bX - other->GetPoint(1).bX; };
  const auto widen = [&](float aWidth) {
    const std::size_t steps = doc.UndoStack().size();
    doc.BeginUpdate(true);
    dynamic_cast<IZORWidthHeight*>(other)->SetWidth(aWidth);
    doc.EndUpdate();
    ASSERT_GT(doc.UndoStack().size(), steps);
    ASSERT_TRUE(doc.States().Contains(TKorvaneState::lsModified));
  };
  doc.SetSelection(para, TZORItemState::isSelected);
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "another edit, then typing" : "typing, then another edit");
    setMarks(false, false);
    const int row = RowOf(B::iyWidthHeight);
    Click(row, 1);
    ASSERT_TRUE(inspector.Editing());
    const float width = before ? 30 : 35;
    if (before) widen(width);
    QTest::mouseDClick(&inspector, Qt::LeftButton, {}, inspector.EditorRect().center());
    QTest::keyClicks(&inspector, QStringLiteral("41"));
    if (!before) widen(width);
    QTest::keyClick(&inspector, Qt::Key_Escape);
    ASSERT_FALSE(inspector.Editing());
    EXPECT_EQ(para->GetPoint(2).bX - para->GetPoint(1).bX, 20000);
    EXPECT_EQ(otherWidth(), width * 1000);
    EXPECT_TRUE(doc.States().Contains(TKorvaneState::lsModified))
        << "Esc took back the mark of an edit it did not take back";
  }
  // An identifier set by another hand keeps no undo step; with nothing
  // typed, Esc leaves its mark alone too.
  setMarks(false, false);
  Click(RowOf(B::iyWidthHeight), 1);
  ASSERT_TRUE(inspector.Editing());
  other->SetID(QStringLiteral("Other"));
  ASSERT_TRUE(doc.States().Contains(TKorvaneState::lsModified));
  QTest::keyClick(&inspector, Qt::Key_Escape);
  EXPECT_TRUE(doc.States().Contains(TKorvaneState::lsModified));
}

// What one field's typing leaves is one edit or none, decided by the value
// the field is left with, however many keys led there: the value the item
// already holds typed again key by key and Enter, or a change left with Esc,
// leaves the document, its marks and both stacks as they were, so that the
// step undone before can still be redone, though each key showed on the
// item while it was typed. The value the first of two items holds is a
// change of the second: one step.
TEST_F(InspectorTest, TypingThatEndsAsTheValueHeldLeavesBothStacksAsTheyWere)
{
  inspector.show();
  TKVNBaseItem* box = doc.AddBaseRectangle(1000, 1000, 15000, 10000);  // 15 x 10 mm
  box->SetPenWidth(0.1f);
  box->SetID(QStringLiteral("Box"));
  dynamic_cast<IZORBack*>(box)->SetBackColor(0xFFE0F0C0);
  TKVNBaseItem* text = doc.AddBaseText(1000, 30000);
  dynamic_cast<IZORFont*>(text)->SetFontHeight(10);
  TKVNBaseItem* wider = doc.AddBaseRectangle(1000, 40000, 20000, 10000);  // 20 mm wide
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const auto saved = [&] {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    doc.SaveToStream(bytes);
    return bytes.data();
  };

  const struct {
    const char* Name;
    std::vector<TKVNBaseItem*> Items;
    B Row;
    int Field;
    QString Typed;
    bool Esc;
    bool OneStep = false;
  } cases[] = {
      {"a width typed again", {box}, B::iyWidthHeight, 1, QStringLiteral("15"), false},
      {"a pen width typed again", {box}, B::iyBorder, 1, QStringLiteral("0.1"), false},
      {"a font height typed again", {text}, B::iyFont, 1, QStringLiteral("10"), false},
      {"an alpha typed again", {box}, B::iyBack, 2, QStringLiteral("255"), false},
      {"an identifier typed again", {box}, B::iyID, 1, QStringLiteral("Box"), false},
      {"a width changed, then Esc", {box}, B::iyWidthHeight, 1, QStringLiteral("41"), true},
      {"a font height changed, then Esc", {text}, B::iyFont, 1, QStringLiteral("23"), true},
      {"an identifier changed, then Esc", {box}, B::iyID, 1, QStringLiteral("Other"), true},
      {"the width of the first of two typed again", {box, wider}, B::iyWidthHeight, 1, QStringLiteral("15"), false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    doc.SetSelection(c.Items.front(), TZORItemState::isSelected);
    for (std::size_t k = 1; k < c.Items.size(); ++k) doc.AddToSelection(c.Items[k], false);
    // A step undone waits on the redo stack.
    doc.BeginUpdate(true);
    for (TKVNBaseItem* item : c.Items) item->SetColor(0xFF2040A0);
    doc.EndUpdate();
    const QByteArray undone = saved();
    doc.Undo();
    ASSERT_FALSE(doc.IsRedoEmpty());
    doc.SetModified(false);
    doc.ExcludeState(TKorvaneState::lsModified);
    const QByteArray before = saved();
    const std::size_t undo = doc.UndoStack().size();
    const std::size_t redo = doc.RedoStack().size();

    const int row = RowOf(c.Row);
    ASSERT_GE(row, 0);
    Type(row, c.Field, c.Typed.left(1));
    EXPECT_TRUE(saved() != before) << "the item does not follow the typing";
    QTest::keyClicks(&inspector, c.Typed.mid(1));
    QTest::keyClick(&inspector, c.Esc ? Qt::Key_Escape : Qt::Key_Return);
    ASSERT_FALSE(inspector.Editing());
    if (c.OneStep) {
      EXPECT_TRUE(saved() != before);
      EXPECT_TRUE(doc.IsRedoEmpty());
      doc.Undo();
      EXPECT_TRUE(saved() == before) << "one Undo does not give the document back";
      EXPECT_EQ(doc.UndoStack().size(), undo);
      continue;
    }
    EXPECT_TRUE(saved() == before) << "the document changed";
    EXPECT_EQ(doc.UndoStack().size(), undo) << "the typing left a step";
    EXPECT_EQ(doc.RedoStack().size(), redo) << "the step undone before can no longer be redone";
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsModified));
    doc.Redo();
    EXPECT_TRUE(saved() == undone) << "Redo does not give back the step undone before";
    doc.Undo();
  }
}

TEST_F(InspectorTest, SpinArrowsStepAndRepeatWhileHeld)
{
  TKVNBaseItem* rect = ShownRectangle();
  const int row = RowOf(B::iyWidthHeight);
  Click(row, 1);
  ASSERT_TRUE(inspector.Editing());
  const QRect box = inspector.EditorRect();
  const double inc = J::GetFloat(inspector.Rows()[static_cast<std::size_t>(row)], "I1");
  ASSERT_GT(inc, 0);
  const QPoint up(box.right() - 3, box.top() + 3);
  const QPoint down(box.right() - 3, box.bottom() - 3);

  // A click elsewhere in the open editor keeps it as it is.
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, box.center());
  EXPECT_TRUE(inspector.Editing());
  EXPECT_NEAR(Value(row, 1), 20.0, 1e-4);

  QTest::mouseClick(&inspector, Qt::LeftButton, {}, down);
  EXPECT_NEAR(Value(row, 1), 20.0 - inc, 1e-4);
  EXPECT_FALSE(inspector.Spinning());  // released

  // Held on the up arrow, the value keeps rising until the button is up.
  QTest::mousePress(&inspector, Qt::LeftButton, {}, up);
  EXPECT_TRUE(inspector.Spinning());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Value(row, 1) >= 20.0 + 2 * inc - 1e-4; }, 5000));
  QTest::mouseRelease(&inspector, Qt::LeftButton, {}, up);
  EXPECT_FALSE(inspector.Spinning());
  const double held = Value(row, 1);
  // No step after the release: a repeat still running (every 100 ms) would
  // fall due, and fire, before a timer of three times its interval.
  ASSERT_TRUE(testwait::TimersDueWithin(std::chrono::milliseconds(300)));
  EXPECT_DOUBLE_EQ(Value(row, 1), held);
  EXPECT_NEAR(static_cast<double>(rect->GetPoint(2).bX - 1000), held * 1000, 1);
  EXPECT_EQ(inspector.Typing().Text(), QString::number(held, 'f', 2));
}

TEST_F(InspectorTest, TextFieldsTakeTheirCharactersPasteAndCharacterCodes)
{
  TKVNBaseItem* rect = ShownRectangle();
  const int id = RowOf(B::iyID);
  ASSERT_GE(id, 0);
  Type(id, 1, QStringLiteral("Box!7"));  // "!" is not an identifier character
  EXPECT_EQ(rect->ID(), QStringLiteral("Box7"));
  // Typing over a selection leaves the caret one past the end: the first
  // Left puts it at the end.
  QTest::keyClick(&inspector, Qt::Key_Left);
  QTest::keyClick(&inspector, Qt::Key_Left);
  QTest::keyClick(&inspector, Qt::Key_Backspace);
  EXPECT_EQ(rect->ID(), QStringLiteral("Bo7"));

  // Ctrl+V inserts at the caret; half a surrogate pair never gets through.
  QString clip = QStringLiteral("(x)");
  clip.append(QChar(0xDC00));
  QGuiApplication::clipboard()->setText(clip);
  QTest::keyClick(&inspector, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(rect->ID(), QStringLiteral("Bo(x)7"));

  // Alt held with 6 and 5 on the keypad: an "A"; then typing is ignored.
  const auto key = [&](QEvent::Type aType, int aKey, Qt::KeyboardModifiers aMods, const QString& aText = {}) {
    QKeyEvent e(aType, aKey, aMods, aText);
    QApplication::sendEvent(&inspector, &e);
  };
  key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  for (const int k : {Qt::Key_6, Qt::Key_5}) {
    key(QEvent::KeyPress, k, Qt::AltModifier | Qt::KeypadModifier);
    key(QEvent::KeyRelease, k, Qt::AltModifier | Qt::KeypadModifier);
  }
  key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(rect->ID(), QStringLiteral("Bo(x)A7"));
  QTest::keyClicks(&inspector, QStringLiteral("zz"));
  EXPECT_EQ(rect->ID(), QStringLiteral("Bo(x)A7"));

  // A number editor takes no paste.
  const int wh = RowOf(B::iyWidthHeight);
  Click(wh, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("5"));
  QTest::keyClick(&inspector, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(rect->GetPoint(2).bX, 21000);
}

TEST_F(InspectorTest, ACodeFieldTakesWhatItsSymbologyCarries)
{
  TKVNBaseItem* code = doc.AddBaseBarcode(5000, 5000, "4006381333931", TZORBarType::btEAN13);
  doc.SetSelection(code, TZORItemState::isSelected);
  inspector.show();
  const auto [r, f] = FieldNamed(QStringLiteral("Code"));
  ASSERT_GE(r, 0);
  Type(r, f, QStringLiteral("12a-3"));
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("123"));
  QGuiApplication::clipboard()->setText(QStringLiteral("45 6x7"));
  QTest::keyClick(&inspector, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(inspector.Typing().Text(), QStringLiteral("1234567"));
  auto* bars = dynamic_cast<IZORBarcode*>(code);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->GetBarCode(), "1234567");

  // Another symbology, chosen in its list, changes what the field takes.
  const auto [lr, lf] = FieldWith("List", static_cast<int>(TZOListProp::lpBarcode));
  ASSERT_GE(lr, 0);
  Click(lr, lf);
  ASSERT_TRUE(inspector.DropDown()->isVisible());
  emit inspector.DropDown()->activated(static_cast<int>(TZORBarType::btCODE39));
  EXPECT_EQ(bars->GetCodeType(), TZORBarType::btCODE39);
  Type(r, f, QStringLiteral("ab*1"));
  EXPECT_EQ(bars->GetBarCode(), "ab1");
}

TEST_F(InspectorTest, ADocumentThatTakesNoEditLeavesTheRowsAsTheItemsAre)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int row = RowOf(B::iyWidthHeight);
  doc.SetEditable(false);
  EXPECT_FALSE(inspector.Commit(row, 1, "ext", 50.0));
  EXPECT_EQ(rect->GetPoint(2).bX, 21000);
  EXPECT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 20.0f);
}

TEST_F(InspectorTest, ScrollBarAppearsWhenRowsDoNotFitAndSelectionChangesScrollBack)
{
  inspector.show();
  TKVNBaseItem* text = doc.AddBaseText(1000, 1000);
  doc.SetSelection(text, TZORItemState::isSelected);
  int total = 0;
  for (const auto& r : inspector.Rows()) total += J::GetInt(r, "H");
  ASSERT_GT(inspector.NumRows(), 3);

  inspector.resize(240, total + 10);
  inspector.FillRows(true);
  EXPECT_FALSE(inspector.ScrollBarShown());
  EXPECT_DOUBLE_EQ(inspector.ColumnUnit(), 10.0);
  EXPECT_EQ(inspector.LeftGap(), 11);
  EXPECT_EQ(inspector.VisibleRows(), inspector.NumRows());

  // A last row that ends exactly at the bottom edge does not count as fitting.
  inspector.resize(240, total);
  EXPECT_TRUE(inspector.ScrollBarShown());
  EXPECT_EQ(inspector.VisibleRows(), inspector.NumRows() - 1);
  EXPECT_EQ(inspector.LeftGap(), 2);
  EXPECT_LT(inspector.ColumnUnit(), 10.0);

  inspector.SetTopIndex(1);
  EXPECT_EQ(inspector.TopIndex(), 1);
  doc.UpdateProp(TZORInsProp::ipFloat, 1, static_cast<int>(B::iyBorder), 1, TJSONValue{{"ext", 0.4}});
  EXPECT_EQ(inspector.TopIndex(), 1);  // an edit keeps the scroll position
  doc.SetSelection(text, TZORItemState::isSelected);
  EXPECT_EQ(inspector.TopIndex(), 0);  // a selection starts from the top
}

TEST_F(InspectorTest, PaintingShowsColoursChecksAndNumbers)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  dynamic_cast<IZORBack*>(rect)->SetBackColor(0xFF20C040);
  doc.SetSelection(rect, TZORItemState::isSelected);
  inspector.show();
  const QImage shot = inspector.grab().toImage();

  const int back = RowOf(B::iyBack);
  ASSERT_GE(back, 0);
  // The colour cell is filled with the back colour.
  const QPoint swatch = inspector.ValueRect(back, 1).center().toPoint();
  EXPECT_EQ(QColor(shot.pixel(swatch)), QColor(0x20, 0xC0, 0x40));
  // The fill check box is ticked: ink inside its cell.
  const QRect check = inspector.ValueRect(back, 3).toAlignedRect().adjusted(2, 2, -2, -2);
  int ink = 0;
  for (int y = check.top(); y <= check.bottom(); ++y)
    for (int x = check.left(); x <= check.right(); ++x) ink += qGray(shot.pixel(x, y)) < 128;
  EXPECT_GT(ink, 8);
  // The width cell holds text; a separator runs under every row.
  const QRect width = inspector.ValueRect(RowOf(B::iyWidthHeight), 1).toAlignedRect();
  ink = 0;
  for (int y = width.top(); y <= width.bottom(); ++y)
    for (int x = width.left(); x <= width.right(); ++x) ink += qGray(shot.pixel(x, y)) < 128;
  EXPECT_GT(ink, 10);
  int rowsH = J::GetInt(inspector.Rows()[0], "H");
  EXPECT_EQ(QColor(shot.pixel(120, rowsH - 2)), QColor(0x80, 0x80, 0x80));
}

TEST_F(InspectorTest, ItemSpecificRowsOpenTheirEditors)
{
  TKVNBaseItem* code = doc.AddBaseBarcode(5000, 5000, "4006381333931", TZORBarType::btEAN13);
  doc.SetSelection(code, TZORItemState::isSelected);
  inspector.show();
  const QImage shot = inspector.grab().toImage();
  for (const char* name : {"Code", "Bar Width", "Bar Height"}) {
    SCOPED_TRACE(name);
    const auto [r, f] = FieldNamed(QString::fromLatin1(name));
    ASSERT_GE(r, 0);
    EXPECT_EQ(J::GetInt(inspector.Rows()[static_cast<std::size_t>(r)], "Kind"), 2);
    Click(r, f);
    EXPECT_TRUE(inspector.Editing());
    // The value is drawn in the value colour (blue).
    const QRect cell = inspector.ValueRect(r, f).toAlignedRect();
    int blue = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        blue += c.blue() > c.red() + 60;
      }
    EXPECT_GT(blue, 5);
  }
  QTest::keyClick(&inspector, Qt::Key_Return);
  EXPECT_FALSE(inspector.Editing());
}

TEST_F(InspectorTest, RefusedValuesSayWhy)
{
  TKVNBaseItem* rect = ShownRectangle();
  QSignalSpy said(&inspector, &TKVNBaseInspector::EditFailed);
  const int row = RowOf(B::iyWidthHeight);

  // A document that stopped taking edits while the editor was open.
  Click(row, 2);
  ASSERT_TRUE(inspector.Editing());
  doc.SetEditable(false);
  QTest::keyClick(&inspector, Qt::Key_5);
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said.takeFirst().at(0).toString().contains(QStringLiteral("cannot be edited")));
  EXPECT_EQ(rect->GetPoint(2).bY, 11000);
  // Clicks open nothing on a document that takes no edit.
  QTest::keyClick(&inspector, Qt::Key_Return);
  Click(row, 1);
  EXPECT_FALSE(inspector.Editing());
}

TEST_F(InspectorTest, ChecksColoursAndAlignmentButtonsCommitAtOnce)
{
  TKVNBaseItem* para = doc.AddBaseParagraph(1000, 1000, 30000, 20000);
  doc.SetSelection(para, TZORItemState::isSelected);
  inspector.show();
  auto* align = dynamic_cast<IZORAlign*>(para);
  ASSERT_NE(align, nullptr);
  const int row = RowOf(B::iyAlignHorzVert);
  ASSERT_GE(row, 0);
  const auto buttons = inspector.AlignButtonRects(row, 1);
  ASSERT_EQ(buttons.size(), 6u);
  // A click counts where the button is drawn: its left and right columns.
  const int h = static_cast<int>(align->GetHorzAlign());
  const int k = (h + 1) % 3;
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, buttons[static_cast<std::size_t>(k)].topLeft().toPoint() + QPoint(1, 1));
  EXPECT_EQ(static_cast<int>(align->GetHorzAlign()), k);
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, buttons[5].bottomRight().toPoint() - QPoint(1, 1));
  EXPECT_EQ(align->GetVertAlign(), TZORVertAlign::vaBottom);
  EXPECT_EQ(J::GetInt(inspector.Rows()[static_cast<std::size_t>(row)], "Value2"), 2);
  // The hand shows over the buttons, the arrow beside them.
  QTest::mouseMove(&inspector, buttons[0].center().toPoint());
  EXPECT_EQ(inspector.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&inspector, QPoint(static_cast<int>(buttons[0].left()) - 3, static_cast<int>(buttons[0].center().y())));
  EXPECT_EQ(inspector.cursor().shape(), Qt::ArrowCursor);

  // The button already chosen sends nothing but closes an open editor.
  QSignalSpy said(&inspector, &TKVNBaseInspector::EditFailed);
  const int id = RowOf(B::iyID);
  Click(id, 1);
  ASSERT_TRUE(inspector.Editing());
  TEditCounter edits(doc);
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, buttons[5].center().toPoint());
  EXPECT_FALSE(inspector.Editing());
  EXPECT_EQ(edits.fEdits, 0);

  // The fill check box toggles; the colour cell opens the colour picker.
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  auto* back = dynamic_cast<IZORBack*>(rect);
  const int br = RowOf(B::iyBack);
  const bool filled = back->GetFilled();
  QTest::mouseMove(&inspector, inspector.ValueRect(br, 3).center().toPoint());
  EXPECT_EQ(inspector.cursor().shape(), Qt::PointingHandCursor);
  Click(br, 3);
  EXPECT_NE(back->GetFilled(), filled);
  auto answer = OnNextDialog<TfSelColor>([](TfSelColor* d) {
    d->Red()->setValue(0x20);
    d->Green()->setValue(0xC0);
    d->Blue()->setValue(0x40);
    d->accept();
  });
  Click(br, 1);
  EXPECT_EQ(back->GetBackColor() & 0xFFFFFF, 0x20C040u);
  // Cancelled, it changes nothing.
  answer = OnNextDialog<TfSelColor>([](TfSelColor* d) {
    d->Red()->setValue(0xFF);
    d->reject();
  });
  Click(br, 1);
  EXPECT_EQ(back->GetBackColor() & 0xFFFFFF, 0x20C040u);
  EXPECT_TRUE(said.isEmpty());
}

TEST_F(InspectorTest, DialogFieldsOpenTheirDialogs)
{
  // The multi-line text of a paragraph: OK with a changed text commits it.
  inspector.resize(240, 2000);  // every row shown: the buttons are not under the scroll bar
  TKVNBaseItem* item = doc.AddBaseParagraph(1000, 1000, 30000, 20000);
  auto* para = dynamic_cast<TKVNBasePara*>(item);
  doc.SetSelection(item, TZORItemState::isSelected);
  inspector.show();
  const int memo = RowOf(B::iyMemo);
  ASSERT_GE(memo, 0);
  const QRectF dots(inspector.width() - 24, inspector.ValueRect(memo, 1).top(), 22, 20);
  Click(memo, 1, inspector.ValueRect(memo, 1).topLeft().toPoint() + QPoint(20, 5));  // the text part
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const auto answer = OnNextDialog<TfMem>([](TfMem* d) {
    d->MemText()->setPlainText(QStringLiteral("Two\nlines"));
    d->accept();
  });
  Click(memo, 1, dots.center().toPoint());
  EXPECT_EQ(para->Text(), QStringLiteral("Two\nlines"));

  // The table and poly-text dialogs, on their item-specific rows; the table
  // has detail fields to make columns of.
  doc.Data()->SetJson(QStringLiteral(R"({"orders": [{"id": 7, "lines": [{"sku": "A1", "qty": 3}]}]})"));
  doc.Data()->SetDataSel(QStringLiteral("orders"));
  TKVNBaseItem* table = doc.AddBaseTable(1000, 1000, 40000, 20000);
  dynamic_cast<TKVNBaseTable*>(table)->SetDetail(QStringLiteral("lines"));
  doc.SetSelection(table, TZORItemState::isSelected);
  const auto [tr, tf] = FieldNamed(QStringLiteral("Table"));
  ASSERT_GE(tr, 0);
  EXPECT_TRUE(OpensFromButton<TfEdTable>(inspector, tr, tf));

  TKVNBaseItem* poly = doc.AddBasePolyText(1000, 1000);
  doc.SetSelection(poly, TZORItemState::isSelected);
  const auto [pr, pf] = FieldWith("Prop", static_cast<int>(TZORInsProp::ipPolyText));
  ASSERT_GE(pr, 0);
  EXPECT_TRUE(OpensFromButton<TfEdPoly>(inspector, pr, pf));
}

TEST_F(InspectorTest, TheDocumentOpensAFieldsEditorWhenTheOptionSaysSo)
{
  inspector.resize(240, 2000);
  TKVNBaseItem* item = doc.AddBaseParagraph(1000, 1000, 30000, 20000);
  doc.SetSelection(item, TZORItemState::isSelected);
  inspector.show();
  // A double click on a paragraph asks for its text's editor.
  bool opened = false;
  auto watch = OnNextDialog<TfMem>([&](TfMem* d) {
    opened = true;
    d->reject();
  });
  ASSERT_TRUE(doc.DoDblClick());
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));

  TZOInspectorOptions options = inspector.Options();
  options.Exclude(TZOInspectorOption::ioEditTextOnCreate);
  inspector.SetOptions(options);
  opened = false;
  watch = OnNextDialog<TfMem>([&](TfMem* d) {
    opened = true;
    d->reject();
  });
  ASSERT_TRUE(doc.DoDblClick());
  // The editor would open from a call queued by the double click: once a
  // call queued after it has run, it has opened or never will.
  ASSERT_TRUE(testwait::QueuedCallsDone(&inspector));
  EXPECT_FALSE(opened);
}

TEST_F(InspectorTest, PictureFieldsOpenTheFileDialogFromTheirButtonOnly)
{
  const QString folder = QFileInfo(TempPath(QStringLiteral("inspector-images/x"))).absolutePath();
  QDir().mkpath(folder);
  doc.SetImageFolder(folder);
  doc.SetOpenImgFolder(folder);
  TKVNBaseItem* image =
      doc.AddBaseImage(1000, 1000, 20000, 20000, false, TestDataPath(QStringLiteral("images/two.png")));
  ASSERT_NE(image, nullptr);
  inspector.resize(240, 2000);
  doc.SetSelection(image, TZORItemState::isSelected);
  TZOInspectorOptions options = inspector.Options();
  options.Include(TZOInspectorOption::ioSelMapImage);
  inspector.SetOptions(options);
  inspector.show();
  const auto [r, f] = FieldNamed(QStringLiteral("Image"));
  ASSERT_GE(r, 0);
  const int y = static_cast<int>(inspector.ValueRect(r, f).center().y());
  QString shown;
  int dialogs = 0;
  const auto watch = [&] {
    return OnNextDialog<QFileDialog>([&](QFileDialog* d) {
      ++dialogs;
      shown = d->directory().absolutePath();
      d->reject();
    });
  };
  // The map button opens the map dialog, not the file dialog; cancelled, it
  // leaves the picture as it was.
  const QString named = dynamic_cast<TKVNBaseImage*>(image)->FileName();
  int maps = 0;
  // The map dialog runs its own loop, and is looked for among the windows.
  QTimer mapWatch;
  mapWatch.setInterval(10);
  QObject::connect(&mapWatch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<TfSelMap*>(w); d != nullptr && d->isVisible()) {
        mapWatch.stop();
        ++maps;
        d->reject();
      }
  });
  mapWatch.start();
  QTest::mouseMove(&inspector, QPoint(inspector.width() - 24 - 12, y));
  EXPECT_EQ(inspector.cursor().shape(), Qt::PointingHandCursor);
  Click(r, f, QPoint(inspector.width() - 24 - 12, y));
  EXPECT_EQ(maps, 1);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(dynamic_cast<TKVNBaseImage*>(image)->FileName(), named);
  const auto answer = watch();
  Click(r, f, QPoint(30, y));  // the file name
  EXPECT_EQ(dialogs, 0);
  QTest::mouseMove(&inspector, QPoint(inspector.width() - 12, y));
  EXPECT_EQ(inspector.cursor().shape(), Qt::PointingHandCursor);
  Click(r, f, QPoint(inspector.width() - 12, y));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(shown, folder);

}

namespace {

// An inspector whose file dialog answers a file given beforehand.
class TPickingInspector : public TKVNInspector {
public:
  QString Picked;

protected:
  QString AskImageFile() override { return Picked; }
};

}  // namespace

TEST(InspectorPicture, AChosenPictureIsBroughtIntoTheImageFolder)
{
  TKorvaneFMX doc;
  TPickingInspector inspector;
  inspector.resize(240, 2000);
  inspector.SetKorvane(&doc);
  const QString folder = QFileInfo(TempPath(QStringLiteral("inspector-picked/x"))).absolutePath();
  QDir().mkpath(folder);
  doc.SetImageFolder(folder);
  TKVNBaseItem* image =
      doc.AddBaseImage(1000, 1000, 20000, 20000, false, TestDataPath(QStringLiteral("images/two.png")));
  ASSERT_NE(image, nullptr);
  doc.SetSelection(image, TZORItemState::isSelected);
  inspector.show();
  int r = -1, f = 0;
  for (int i = 0; i < inspector.NumRows() && r < 0; ++i)
    if (J::GetInt(inspector.Rows()[static_cast<std::size_t>(i)], "Prop1") == static_cast<int>(TZORInsProp::ipImage)) {
      r = i;
      f = 1;
    }
  ASSERT_GE(r, 0);
  const QPoint button(inspector.width() - 12, static_cast<int>(inspector.ValueRect(r, f).center().y()));
  inspector.Picked = TestDataPath(QStringLiteral("images/two.jpg"));
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, button);
  EXPECT_EQ(dynamic_cast<TKVNBaseImage*>(image)->FileName(), QStringLiteral("two.jpg"));
  EXPECT_EQ(J::GetString(inspector.Rows()[static_cast<std::size_t>(r)], "Value1"), QStringLiteral("two.jpg"));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/two.jpg")));
  // A cancelled dialog changes nothing.
  inspector.Picked.clear();
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, button);
  EXPECT_EQ(dynamic_cast<TKVNBaseImage*>(image)->FileName(), QStringLiteral("two.jpg"));
  inspector.SetKorvane(nullptr);
}

// A file the "..." picks that holds no picture that can be read (a PNG
// broken off, a text named as a JPEG, a PNG announcing more pixels than any
// camera takes) is refused with a message naming it:
// the item keeps its picture, nothing reaches the image folder, and the
// document has no change and no undo step.
TEST(InspectorPicture, AFileThatHoldsNoReadablePictureIsRefusedByName)
{
  TKorvaneFMX doc;
  TPickingInspector inspector;
  inspector.resize(240, 2000);
  inspector.SetKorvane(&doc);
  const TPictureFiles files = MakePictureFiles(TempPath(QStringLiteral("inspector-damaged/source")));
  const QString folder = TempPath(QStringLiteral("inspector-damaged/Images"));
  doc.SetImageFolder(folder);
  auto* image = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(1000, 1000, 30000, 20000, false, files.Good));
  ASSERT_NE(image, nullptr);
  doc.ReadPictures();
  doc.SetModified(false);
  const QByteArray bytes = image->Bytes();
  ASSERT_FALSE(bytes.isEmpty());
  const std::size_t undo = doc.UndoStack().size();
  doc.SetSelection(image, TZORItemState::isSelected);
  inspector.show();
  int r = -1;
  for (int i = 0; i < inspector.NumRows() && r < 0; ++i)
    if (J::GetInt(inspector.Rows()[static_cast<std::size_t>(i)], "Prop1") == static_cast<int>(TZORInsProp::ipImage))
      r = i;
  ASSERT_GE(r, 0);
  const QPoint button(inspector.width() - 12, static_cast<int>(inspector.ValueRect(r, 1).center().y()));
  QStringList told;
  QObject::connect(&inspector, &TKVNBaseInspector::EditFailed, [&](const QString& aMessage) { told << aMessage; });
  for (const QString& bad : {files.Cut, files.Text, files.Huge}) {
    SCOPED_TRACE(bad.toStdString());
    told.clear();
    inspector.Picked = bad;
    QTest::mouseClick(&inspector, Qt::LeftButton, {}, button);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(bad)) << told[0].toStdString();
    EXPECT_EQ(image->FileName(), QStringLiteral("good.png"));
    EXPECT_EQ(image->Bytes(), bytes);
    EXPECT_EQ(std::pair(image->ImgWidth(), image->ImgHeight()), std::pair(120, 80));
    EXPECT_EQ(J::GetString(inspector.Rows()[static_cast<std::size_t>(r)], "Value1"), QStringLiteral("good.png"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("good.png")});
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.UndoStack().size(), undo);
  }
  inspector.SetKorvane(nullptr);
}

TEST_F(InspectorTest, ListsOfferTheirSourceAndSendAChoice)
{
  TKVNBaseItem* a = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  TKVNBaseItem* b = doc.AddBaseRectangle(5000, 5000, 20000, 10000);
  doc.AddLayer();
  doc.SetSelection(a, TZORItemState::isSelected);
  inspector.show();
  const int layer = RowOf(B::iyLayer);
  ASSERT_GE(layer, 0);
  Click(layer, 1);
  QComboBox* list = inspector.DropDown();
  ASSERT_TRUE(list->isVisible());
  QStringList names;
  doc.GetLayersNames(names);
  ASSERT_EQ(list->count(), names.size());
  ASSERT_GE(list->count(), 2);
  // The entry already shown sends nothing while one item is selected.
  {
    TEditCounter edits(doc);
    emit list->activated(list->currentIndex());
    EXPECT_EQ(edits.fEdits, 0);
  }
  Click(layer, 1);
  emit list->activated(1);
  EXPECT_EQ(a->Layer(), doc.GetLayer(2));
  // With two selected, the same entry again gives both that layer.
  doc.AddToSelection(b, true);
  ASSERT_EQ(doc.SelectionCount(), 2);
  Click(RowOf(B::iyLayer), 1);
  emit list->activated(1);
  EXPECT_EQ(b->Layer(), doc.GetLayer(2));
}

TEST_F(InspectorTest, CaptionsFitTheirLinesAtTheDefaultSize)
{
  inspector.resize(240, 4000);  // every row shown
  inspector.show();
  std::vector<TKVNBaseItem*> items = {
      doc.AddBaseRectangle(1000, 1000, 20000, 10000), doc.AddBaseText(1000, 1000),
      doc.AddBaseParagraph(1000, 1000, 30000, 20000), doc.AddBaseRichText(1000, 1000, 30000, 20000),
      doc.AddBaseLine(0, 0, 5000, 0), doc.AddBaseArrowLine(0, 0, 5000, 5000),
      doc.AddBaseEllipse(10000, 10000, 5000, 3000), doc.AddBaseCircle(10000, 10000, 5000),
      doc.AddBaseArc(10000, 10000, 5000, 0, 90), doc.AddBasePolyLine({0, 0, 5000, 0, 5000, 5000}),
      doc.AddBaseBarcode(5000, 5000, "4006381333931", TZORBarType::btEAN13),
      doc.AddBasePDF417(5000, 5000, "PDF417"), doc.AddBaseDataMatrix(5000, 5000, "DataMatrix"),
      doc.AddBaseQRCode(5000, 5000, QStringLiteral("QR")), doc.AddBaseTable(1000, 1000, 40000, 20000),
      doc.AddBaseRank(1000, 1000, 30000, 8000), doc.AddBaseFlow(1000, 1000, 20000, 10000, TZORFlowType::ftProcess),
      doc.AddBaseDim(0, 0, 20000, 0, 10000, 5000), doc.AddBasePackage(1000, 1000, 40000, 30000),
  };
  int captions = 0;
  for (TKVNBaseItem* item : items) {
    ASSERT_NE(item, nullptr);
    doc.SetSelection(item, TZORItemState::isSelected);
    for (int r = 0; r < inspector.NumRows(); ++r) {
      const TJSONValue& row = inspector.Rows()[static_cast<std::size_t>(r)];
      for (int f = 1; f <= J::GetInt(row, "N"); ++f) {
        const QRectF cap = inspector.CaptionRect(r, f);
        const QString name = J::GetString(row, "Name" + std::to_string(f));
        if (cap.isEmpty() || name.isEmpty()) continue;
        SCOPED_TRACE(name.toStdString());
        ++captions;
        const QFont font = inspector.CaptionFont(r, f);
        EXPECT_EQ(font.pixelSize(), 11);  // none had to be set smaller
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(name), cap.width());
        EXPECT_GE(cap.left(), 0);
        EXPECT_LE(cap.right(), inspector.width());
        // Captions of one line never share pixels.
        for (int g = f + 1; g <= J::GetInt(row, "N"); ++g) EXPECT_FALSE(cap.intersects(inspector.CaptionRect(r, g)));
      }
    }
  }
  EXPECT_GT(captions, 40);
}

namespace {

// The designer's window on a data folder of the test's own, its messages
// kept instead of shown.
class TQuietWindow : public TFMainFMX {
protected:
  void ShowMessage(const QString&) override {}
};

class InspectorInWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    const QString data = QFileInfo(TempPath(QStringLiteral("inspector-data/x"))).absolutePath();
    QDir().mkpath(data + QStringLiteral("/Files"));
    qputenv("OSTRELLE_DATA", data.toUtf8());
  }
  void TearDown() override { qunsetenv("OSTRELLE_DATA"); }
};

double FieldValue(const TKVNInspector& aIns, B aType, int aField, const char* aMember = "Value")
{
  const int row = J::PosProp(aIns.Rows(), 1, static_cast<int>(aType));
  if (row < 0) return -1;
  return J::GetFloat(aIns.Rows()[static_cast<std::size_t>(row)], aMember + std::to_string(aField));
}

}  // namespace

TEST_F(InspectorInWindowTest, RowsFollowUndoRedoAndTheDisplayUnit)
{
  TQuietWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  TKVNInspector& ins = *w.Inspector();
  TKVNBaseItem* rect = doc.AddBaseRectangle(20000, 20000, 40000, 30000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int wh = J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyWidthHeight));
  const int back = J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyBack));
  ASSERT_GE(wh, 0);
  ASSERT_GE(back, 0);
  ASSERT_TRUE(ins.Commit(wh, 1, "ext", 55.0));
  ASSERT_TRUE(ins.Commit(back, 1, "i64", static_cast<std::int64_t>(0xFF20C040)));
  const auto colour = [&] {
    return J::GetInt64(ins.Rows()[static_cast<std::size_t>(J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyBack)))],
                       "Value1") & 0xFFFFFFFF;
  };
  EXPECT_EQ(colour(), 0xFF20C040);

  w.UndoEdit();  // the colour
  EXPECT_NE(colour(), 0xFF20C040);
  w.UndoEdit();  // the width
  EXPECT_FLOAT_EQ(FieldValue(ins, B::iyWidthHeight, 1), 40.0f);
  w.RedoEdit();
  EXPECT_FLOAT_EQ(FieldValue(ins, B::iyWidthHeight, 1), 55.0f);
  w.RedoEdit();
  EXPECT_EQ(colour(), 0xFF20C040);

  // The units button: the rows show inches at once.
  w.Editor()->UnitsClick();
  ASSERT_EQ(doc.Units(), TZORUnits::unINCH);
  EXPECT_NEAR(FieldValue(ins, B::iyWidthHeight, 1), 55.0 / 25.4, 1e-4);
  EXPECT_NEAR(FieldValue(ins, B::iyWidthHeight, 2), 30.0 / 25.4, 1e-4);

  // A refused value says why in the status bar.
  doc.SetEditable(false);
  ins.Commit(wh, 1, "ext", 60.0);
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("cannot be edited")))
      << w.statusBar()->currentMessage().toStdString();
  doc.SetEditable(true);

  // Undone back to before the rectangle was drawn, the rows are gone too.
  while (!doc.IsUndoEmpty()) w.UndoEdit();
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_EQ(ins.NumRows(), 0);
}

// "50" typed into the width in the window and undone with the key: the
// rectangle is back at its width, not at 5 mm, and the editor is closed.
TEST_F(InspectorInWindowTest, TheUndoKeyTakesBackAWholeTypedValue)
{
  TQuietWindow w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  TKorvaneFMX& doc = w.Label();
  TKVNInspector& ins = *w.Inspector();
  TKVNBaseItem* rect = doc.AddBaseRectangle(20000, 20000, 40000, 30000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int wh = J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyWidthHeight));
  ASSERT_GE(wh, 0);
  QTest::mouseClick(&ins, Qt::LeftButton, {}, ins.ValueRect(wh, 1).center().toPoint());
  ASSERT_TRUE(ins.Editing());
  QTest::mouseDClick(&ins, Qt::LeftButton, {}, ins.EditorRect().center());
  QTest::keyClicks(&ins, QStringLiteral("50"));
  EXPECT_EQ(rect->GetPoint(2).bX - rect->GetPoint(1).bX, 50000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Command(QStringLiteral("ButUndo"))->isEnabled(); }));
  QTest::keySequence(&w, QKeySequence(QKeySequence::Undo));
  EXPECT_FALSE(ins.Editing());
  EXPECT_EQ(rect->GetPoint(2).bX - rect->GetPoint(1).bX, 40000);
  EXPECT_FLOAT_EQ(FieldValue(ins, B::iyWidthHeight, 1), 40.0f);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Command(QStringLiteral("ButRedo"))->isEnabled(); }));
  QTest::keySequence(&w, QKeySequence(QKeySequence::Redo));
  EXPECT_EQ(rect->GetPoint(2).bX - rect->GetPoint(1).bX, 50000);
}

// A bound field shows one way in its cell: as the drop-down's entry (the
// field with the sign of its source), right after it was chosen and when the
// rows are filled again, and the drop-down opens on it.
TEST_F(InspectorTest, ABoundFieldShowsAsItsDropDownEntry)
{
  doc.Data()->SetJson(QStringLiteral(R"({"people":[{"name":"Ann","code":5}]})"));
  doc.Data()->SetDataSel(QStringLiteral("people"));
  doc.Data()->SetLinkData(true);
  inspector.show();
  const std::vector<std::pair<const char*, TKVNBaseItem*>> items = {
      {"text", doc.AddBaseText(4000, 10000)},
      {"barcode", doc.AddBaseBarcode(8000, 17000, "123456", TZORBarType::btCODE39)},
      {"arrow line", doc.AddBaseArrowLine(1000, 1000, 20000, 1000)},
      {"level", doc.AddBaseLevel(30000, 30000, 5000)},
      {"rank", doc.AddBaseRank(1000, 30000, 20000, 5000)}};
  for (const auto& [name, item] : items) {
    SCOPED_TRACE(name);
    doc.SetSelection(item, TZORItemState::isSelected);
    const auto [r, f] = FieldNamed(QStringLiteral("Field"));
    ASSERT_GE(r, 0);
    const auto cell = [&, r = r, f = f] {
      return J::GetString(inspector.Rows()[static_cast<std::size_t>(r)], "Value" + std::to_string(f));
    };
    EXPECT_TRUE(cell().isEmpty());
    ASSERT_TRUE(inspector.Commit(r, f, "txt", "{code"));
    EXPECT_EQ(cell(), QStringLiteral("{code")) << "as chosen";
    inspector.RefreshRows();
    EXPECT_EQ(cell(), QStringLiteral("{code")) << "filled again";
    Click(r, f);
    ASSERT_TRUE(inspector.DropDown()->isVisible());
    EXPECT_EQ(inspector.DropDown()->currentText(), QStringLiteral("{code"));
    inspector.DropDown()->hidePopup();
    inspector.DropDown()->hide();
  }
}
