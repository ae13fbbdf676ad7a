// The item editor dialogs on fixture items: edits made in the dialog and
// confirmed give the binary record that the same edits made on the item give;
// Cancel leaves the record byte for byte; a confirmed dialog is one undo
// step.

#include "app/item_dialogs.h"
#include "app/main_window.h"
#include "app/memo_dialog.h"
#include "app/poly_text_dialog.h"
#include "app/table_dialog.h"
#include "component/korvane.h"
#include "document/data.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "support/test_document.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The item's record once the layouts the document holds back have run: edits
// made outside a batch are laid out later than those of a confirmed dialog.
QByteArray Record(TKVNBaseItem& aItem)
{
  aItem.ZOLab().RecalcQueued();
  QByteArray record;
  TZORBinaryWriter bW(&record);
  aItem.Write(bW);
  return record;
}

// A document with a JSON source "orders" whose records have a detail
// "lines", a poly-text of two elements (the second bound to a field) and a
// table on "lines" with two columns, built the same way every time so that
// two fixtures hold equal records.
struct TFixture {
  TFixture()
  {
    doc.Data()->SetJson(QStringLiteral(
        R"({"orders": [{"id": 7, "name": "bolt", "lines": [{"sku": "A1", "qty": 3, "price": 2.5}]}]})"));
    doc.Data()->SetDataSel(QStringLiteral("orders"));
    poly = static_cast<TKVNBasePoly*>(doc.AddBasePolyText(10000, 20000));
    poly->SetData(QStringLiteral("\u00ACorders"));
    poly->AddElement(QStringLiteral("Lot "), QString());
    poly->AddElement(QStringLiteral("1234"), QStringLiteral("{name"));
    table = static_cast<TKVNBaseTable*>(doc.AddBaseTable(10000, 40000, 60000, 30000));
    table->SetDetail(QStringLiteral("lines"));
    table->AddColumn(QStringLiteral("sku"), QStringLiteral("sku"));
    table->AddColumn(QStringLiteral("qty"), QStringLiteral("qty"));
    para = static_cast<TKVNBasePara*>(doc.AddBaseParagraph(10000, 80000, 40000, 20000));
    para->SetText(QStringLiteral("first line\nsecond line"));
  }
  void Select(TKVNBaseItem* aItem) { doc.SelectItem(aItem); }

  TTestDocument doc;
  TKVNBasePoly* poly = nullptr;
  TKVNBaseTable* table = nullptr;
  TKVNBasePara* para = nullptr;
};

// Answers the names asked for, in order; then cancels.
itemdlg::TAskName Answers(QStringList aNames, QStringList* aAsked = nullptr)
{
  return [aNames, aAsked](const QString& aCaption, const QString&) mutable {
    if (aAsked) *aAsked << aCaption;
    return aNames.isEmpty() ? QString() : aNames.takeFirst();
  };
}

itemdlg::TPickColor Picks(TAlphaColor aColor)
{
  return [aColor](TAlphaColor& aValue) {
    aValue = aColor;
    return true;
  };
}

template <class W>
W* Child(QWidget& aParent, const char* aName)
{
  W* w = aParent.findChild<W*>(QLatin1String(aName));
  EXPECT_NE(w, nullptr) << aName;
  return w;
}

}  // namespace

// ------------------------------------------------------------ poly-text

TEST(PolyTextDialog, ConfirmedEditsGiveTheRecordOfTheSameEditsOnTheItem)
{
  TFixture f;
  f.Select(f.poly);
  const std::size_t undoBefore = f.doc.UndoStack().size();
  const QByteArray original = Record(*f.poly);

  TfEdPoly dialog;
  dialog.AskName = Answers({QStringLiteral("kg")});
  dialog.PickColor = Picks(0xFF1060C0);
  dialog.Ini(f.doc);
  ASSERT_EQ(dialog.List()->count(), 2);
  EXPECT_EQ(dialog.Fields()->currentText(), QString());  // the first element is unbound

  // The second element: moved up, text, style, identifier, field.
  dialog.List()->setCurrentRow(1);
  EXPECT_EQ(dialog.Fields()->currentText(), QStringLiteral("{name"));
  dialog.UpButton()->click();
  EXPECT_EQ(dialog.List()->currentRow(), 0);
  dialog.TextEdit()->setText(QStringLiteral("  1234  "));
  EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("1234"));
  dialog.BoldBox()->setChecked(true);
  dialog.FontHeight()->setValue(8.5);
  dialog.IAEdit()->setText(QStringLiteral("10"));
  dialog.ParenthesisBox()->setChecked(true);
  dialog.Fields()->setCurrentIndex(dialog.Fields()->findText(QStringLiteral("{id")));
  dialog.FontColorSwatch()->click();
  // The other one: format and no field through "Clear".
  dialog.List()->setCurrentRow(1);
  dialog.FormatEdit()->setText(QStringLiteral("0.00"));
  dialog.ClearField();
  // A new element copies the last one's font and colour, bound to nothing.
  dialog.AddButton()->click();
  ASSERT_EQ(dialog.List()->count(), 3);
  EXPECT_EQ(dialog.Fields()->currentIndex(), 0);
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  TFixture expected;
  TKVNBasePoly& e = *expected.poly;
  e.Exchange(0, 1);
  TKVNDataPoly& first = *e.GetItem(1);
  first.SetText(QStringLiteral("  1234  "));
  first.SetBold(true);
  first.SetFontHeight(8.5f);
  first.SetIA(QStringLiteral("10"));
  first.SetAddParenthesis(true);
  first.SetField(QStringLiteral("{id"));
  first.SetFontColor(0xFF1060C0);
  e.GetItem(2)->SetFormat(QStringLiteral("0.00"));
  e.GetItem(2)->SetField(QString());
  e.AddElement(QStringLiteral("kg"), QString());
  EXPECT_EQ(Record(*f.poly), Record(e));
  EXPECT_EQ(f.poly->GetItem(1)->Text(), QStringLiteral("  1234  "));  // untrimmed

  // One undo step gives the item back as it was.
  ASSERT_EQ(f.doc.UndoStack().size(), undoBefore + 1);
  f.doc.Undo();
  EXPECT_EQ(Record(*f.poly), original);
}

TEST(PolyTextDialog, CancelLeavesTheItemByteForByte)
{
  TFixture f;
  f.Select(f.poly);
  const QByteArray original = Record(*f.poly);
  const std::size_t undoBefore = f.doc.UndoStack().size();
  TfEdPoly dialog;
  dialog.AskName = Answers({QStringLiteral("more")});
  dialog.Ini(f.doc);
  dialog.TextEdit()->setText(QStringLiteral("changed"));
  dialog.DownButton()->click();
  dialog.AddButton()->click();
  dialog.DeleteButton()->click();
  dialog.CancelButton()->click();
  EXPECT_EQ(Record(*f.poly), original);
  EXPECT_EQ(f.doc.UndoStack().size(), undoBefore);
}

TEST(PolyTextDialog, ListEdgesAndAnEmptyItem)
{
  TFixture f;
  f.Select(f.poly);
  {
    TfEdPoly dialog;
    dialog.Ini(f.doc);
    // First entry: up is off; last entry: down is off.
    EXPECT_FALSE(dialog.UpButton()->isEnabled());
    EXPECT_TRUE(dialog.DownButton()->isEnabled());
    dialog.List()->setCurrentRow(1);
    EXPECT_TRUE(dialog.UpButton()->isEnabled());
    EXPECT_FALSE(dialog.DownButton()->isEnabled());
    // Deleting every element leaves nothing enabled that could act on one.
    dialog.DeleteButton()->click();
    dialog.DeleteButton()->click();
    EXPECT_EQ(dialog.List()->count(), 0);
    EXPECT_FALSE(dialog.UpButton()->isEnabled());
    EXPECT_FALSE(dialog.DownButton()->isEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    EXPECT_FALSE(dialog.TextEdit()->isEnabled());
  }
  // A poly-text without elements asks for the first one at once; no answer
  // leaves it empty.
  auto* empty = static_cast<TKVNBasePoly*>(f.doc.AddBasePolyText(0, 0));
  f.Select(empty);
  const QByteArray before = Record(*empty);
  QStringList asked;
  TfEdPoly dialog;
  dialog.AskName = Answers({}, &asked);
  dialog.Ini(f.doc);
  EXPECT_EQ(asked, QStringList{QStringLiteral("Add Text")});
  dialog.OkButton()->click();
  EXPECT_EQ(empty->ItemCount(), 0);
  EXPECT_EQ(Record(*empty), before);
}

// ------------------------------------------------------------ table

TEST(TableDialog, ConfirmedEditsGiveTheRecordOfTheSameEditsOnTheTable)
{
  TFixture f;
  f.Select(f.table);
  const std::size_t undoBefore = f.doc.UndoStack().size();
  const QByteArray original = Record(*f.table);

  TfEdTable dialog;
  dialog.AskName = Answers({QStringLiteral("Price")});
  dialog.PickColor = Picks(0xFFC02020);
  dialog.Ini(f.doc);
  EXPECT_EQ(dialog.Tabs()->currentWidget()->objectName(), QStringLiteral("tabHeader"));
  ASSERT_EQ(dialog.List()->count(), 2);

  // Column "qty": moved to the front, footer Sum aligned right in red, the
  // header filled, the row interline and a width of 30 %.
  dialog.List()->setCurrentRow(1);
  dialog.Control<QPushButton>("butUp")->click();
  EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("qty"));
  dialog.Control<QRadioButton>("rcSum")->click();
  dialog.Control<QToolButton>("SBFRight")->click();
  dialog.Control<QToolButton>("ShFFontColor")->click();
  dialog.Control<QCheckBox>("ckHeadFill")->click();
  dialog.Control<QDoubleSpinBox>("seRowInterline")->setValue(1.5);
  dialog.Control<QSpinBox>("seWidth")->setValue(30);
  // Selecting the other column shows its own aggregate.
  dialog.List()->setCurrentRow(1);
  EXPECT_TRUE(dialog.Control<QRadioButton>("rcNone")->isChecked());
  dialog.List()->setCurrentRow(0);
  EXPECT_TRUE(dialog.Control<QRadioButton>("rcSum")->isChecked());
  // Insert adds a column, named by the user, then bound to a field.
  QTest::keyClick(&dialog, Qt::Key_Insert);
  ASSERT_EQ(dialog.List()->count(), 3);
  EXPECT_EQ(dialog.List()->item(2)->text(), QStringLiteral("Price"));
  dialog.Control<QComboBox>("cBoxFields")->setCurrentIndex(
      dialog.Control<QComboBox>("cBoxFields")->findText(QStringLiteral("price")));
  EXPECT_EQ(dialog.List()->item(2)->text(), QStringLiteral("price"));
  dialog.Control<QPushButton>("butOK")->click();

  TFixture expected;
  TKVNBaseTable& t = *expected.table;
  t.Exchange(0, 1);
  TKVNColumn& qty = *t.GetColumn(1);
  qty.ColumnFoot().SetFooter(TZORFooter::foSum);
  qty.ColumnFoot().SetHorzAlign(TZORHorzAlign::haRight);
  qty.ColumnFoot().SetFontColor(0xFFC02020);
  qty.ColumnHead().SetFillBackground(true);
  qty.ColumnRow().SetInterline(1.5f);
  expected.doc.BeginUpdate(true);
  qty.SetPercent(30);  // stored as typed
  expected.doc.EndUpdate();
  TKVNColumn& price = *t.AddColumn(QStringLiteral("Price"), QString());  // shares the widths again
  price.SetField(QStringLiteral("price"));
  price.ColumnHead().SetText(QStringLiteral("price"));
  price.ColumnRow().SetText(QStringLiteral("price"));
  EXPECT_EQ(Record(*f.table), Record(t));
  EXPECT_EQ(f.table->GetColumn(1)->ColumnHead().FontColor(), f.table->GetColumn(2)->ColumnHead().FontColor());

  ASSERT_EQ(f.doc.UndoStack().size(), undoBefore + 1);
  f.doc.Undo();
  EXPECT_EQ(Record(*f.table), original);
}

TEST(TableDialog, CancelLeavesTheTableByteForByte)
{
  TFixture f;
  f.Select(f.table);
  const QByteArray original = Record(*f.table);
  TfEdTable dialog;
  dialog.AskName = Answers({QStringLiteral("x")});
  dialog.Ini(f.doc);
  dialog.Control<QPushButton>("butDown")->click();
  dialog.Control<QRadioButton>("rcMax")->click();
  dialog.Control<QPushButton>("butAdd")->click();
  dialog.Control<QPushButton>("butDelete")->click();
  dialog.Control<QPushButton>("butCancel")->click();
  EXPECT_EQ(Record(*f.table), original);
}

TEST(TableDialog, WithoutDetailFieldsOnlyClosingIsLeftAndTheColumnsStay)
{
  TFixture f;
  f.table->SetDetail(QStringLiteral("nothing"));
  f.Select(f.table);
  const QByteArray original = Record(*f.table);
  QStringList messages;
  TfEdTable dialog;
  dialog.ShowMessage = [&](const QString& aText) { messages << aText; };
  EXPECT_FALSE(dialog.Ini(f.doc)) << "nothing to do in the dialog: its callers do not show it";
  EXPECT_EQ(messages, QStringList{QStringLiteral("Need to assign a detail data with fields to the table")});
  EXPECT_TRUE(dialog.Tabs()->isHidden());
  for (const char* name : {"butAdd", "butDelete", "butUp", "butDown", "butOK"})
    EXPECT_FALSE(dialog.Control<QPushButton>(name)->isEnabled()) << name;
  QTest::keyClick(&dialog, Qt::Key_Insert);
  dialog.Control<QPushButton>("butCancel")->click();
  EXPECT_EQ(Record(*f.table), original);
}

TEST(TableDialog, ATableWithoutColumnsAsksForOneAtOnce)
{
  TFixture f;
  auto* empty = static_cast<TKVNBaseTable*>(f.doc.AddBaseTable(0, 0, 50000, 20000));
  empty->SetDetail(QStringLiteral("lines"));
  f.Select(empty);
  QStringList asked;
  TfEdTable dialog;
  dialog.AskName = Answers({}, &asked);
  dialog.Ini(f.doc);
  EXPECT_EQ(asked, QStringList{QStringLiteral("Add Column")});
  EXPECT_EQ(dialog.List()->count(), 0);
  EXPECT_FALSE(dialog.Control<QPushButton>("butUp")->isEnabled());
  EXPECT_FALSE(dialog.Control<QPushButton>("butDown")->isEnabled());
  dialog.Control<QPushButton>("butOK")->click();
  EXPECT_EQ(empty->ColumnCount(), 0);
}

// ------------------------------------------------------------ multi-line text

TEST(MemoDialog, SizeFocusAndTheWriteBack)
{
  {
    TfMem dialog;
    dialog.Ini(QStringLiteral("<b>x</b>"), true);
    EXPECT_EQ(dialog.size(), QSize(680, 460));
    TfMem plain;
    plain.Ini(QStringLiteral("x"), false);
    EXPECT_EQ(plain.size(), QSize(440, 340));
    plain.show();
    plain.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return plain.MemText()->hasFocus(); }, testwait::kCeilingMs));
  }

  TFixture f;
  const QByteArray original = Record(*f.para);
  const std::size_t undoBefore = f.doc.UndoStack().size();
  // Runs EditParagraphText with the modal dialog answered by aAnswer.
  const auto edit = [&](const std::function<void(TfMem&)>& aAnswer) {
    QTimer::singleShot(0, [&] {
      if (auto* dialog = dynamic_cast<TfMem*>(QApplication::activeModalWidget())) aAnswer(*dialog);
    });
    return EditParagraphText(*f.para, nullptr);
  };
  EXPECT_FALSE(edit([](TfMem& d) {
    d.MemText()->setPlainText(QStringLiteral("dropped"));
    d.CancelButton()->click();
  }));
  EXPECT_EQ(Record(*f.para), original);
  EXPECT_FALSE(edit([](TfMem& d) { d.OkButton()->click(); }));
  EXPECT_EQ(f.doc.UndoStack().size(), undoBefore);

  EXPECT_TRUE(edit([](TfMem& d) {
    d.MemText()->setPlainText(QStringLiteral("one\ntwo\nthree"));
    d.OkButton()->click();
  }));
  EXPECT_EQ(f.para->Text(), QStringLiteral("one\ntwo\nthree"));
  ASSERT_EQ(f.doc.UndoStack().size(), undoBefore + 1);
  f.doc.Undo();
  EXPECT_EQ(Record(*f.para), original);
}

// ------------------------------------------------------------ in the designer

namespace {

// The designer's window on an empty data folder of its own.
class ItemEditorsInTheDesigner : public ::testing::Test {
protected:
  void SetUp() override
  {
    QDir(data.path()).mkpath(QStringLiteral("Files"));
    qputenv("OSTRELLE_DATA", data.path().toUtf8());
    TAct::Reset();
  }
  void TearDown() override
  {
    qunsetenv("OSTRELLE_DATA");
    TAct::Reset();
  }
  QTemporaryDir data;
};

}  // namespace

TEST_F(ItemEditorsInTheDesigner, TheToolsOpenThemOnCreationAndEditItemOnTheSelection)
{
  TFMainFMX w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  QAction* edit = w.Command(QStringLiteral("ActEditItem"));
  ASSERT_NE(edit, nullptr);
  QMenu* editMenu = nullptr;
  for (QMenu* m : w.menuBar()->findChildren<QMenu*>())
    if (m->actions().contains(edit)) editMenu = m;
  ASSERT_NE(editMenu, nullptr);

  // Answers the modal windows as they come: the name asked for the first
  // element, then the poly-text editor (OK) or anything else (closed).
  QStringList seen;
  bool confirm = true;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    seen << (dynamic_cast<TfEdPoly*>(modal) ? QStringLiteral("TfEdPoly")
                                            : QString::fromLatin1(modal->metaObject()->className()));
    if (auto* ask = qobject_cast<QInputDialog*>(modal)) {
      ask->setTextValue(QStringLiteral("Lot"));
      ask->accept();
    } else if (auto* poly = dynamic_cast<TfEdPoly*>(modal); poly && confirm) {
      poly->OkButton()->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    }
  });
  poll.start(20);

  // A rectangle has no editor.
  doc.SetSelection(doc.AddBaseRectangle(10000, 10000, 5000, 5000), TZORItemState::isSelected);
  emit editMenu->aboutToShow();
  EXPECT_FALSE(edit->isEnabled());

  // The poly-text tool: a click makes the item and its editor opens on it.
  const int before = doc.ItemsCount();
  w.Command(QStringLiteral("ButPolytext"))->trigger();
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const QPoint at(canvas->BaseToScreenX(40000), canvas->BaseToScreenY(40000));
  QTest::mouseMove(canvas, at);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, testwait::kCeilingMs)) << seen.join(u' ').toStdString();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("QInputDialog"), QStringLiteral("TfEdPoly")}));
  ASSERT_EQ(doc.ItemsCount(), before + 1);
  auto* poly = dynamic_cast<TKVNBasePoly*>(doc.Select());
  ASSERT_NE(poly, nullptr);
  ASSERT_EQ(poly->ItemCount(), 1);
  EXPECT_EQ(poly->GetItem(1)->Text(), QStringLiteral("Lot"));

  // Edit Item on the selected poly-text; closing it changes nothing.
  emit editMenu->aboutToShow();
  ASSERT_TRUE(edit->isEnabled());
  confirm = false;
  seen.clear();
  const QByteArray record = Record(*poly);
  edit->trigger();
  EXPECT_EQ(seen, QStringList{QStringLiteral("TfEdPoly")});
  EXPECT_EQ(Record(*poly), record);
}

// The table tool on a label without detail data: the message says what the
// table needs and no dialog follows it; with a detail source set on the
// table, Edit Item opens the dialog in which columns are made.
TEST_F(ItemEditorsInTheDesigner, TheTableToolWithoutDetailDataSaysSoAndOpensNoDialog)
{
  TFMainFMX w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  QStringList seen, texts;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    seen << (dynamic_cast<TfEdTable*>(modal) ? QStringLiteral("TfEdTable")
                                              : QString::fromLatin1(modal->metaObject()->className()));
    if (auto* box = qobject_cast<QMessageBox*>(modal)) texts << box->text();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  poll.start(20);

  const int before = doc.ItemsCount();
  w.Command(QStringLiteral("ButTable"))->trigger();
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const QPoint from(canvas->BaseToScreenX(10000), canvas->BaseToScreenY(10000));
  const QPoint to(canvas->BaseToScreenX(60000), canvas->BaseToScreenY(40000));
  QTest::mouseMove(canvas, from);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, to);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, to);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, testwait::kCeilingMs));
  ASSERT_EQ(doc.ItemsCount(), before + 1);
  // The message was answered inside the step that opens the editor, so
  // whatever would have followed it has had its turn too.
  EXPECT_EQ(seen, QStringList{QStringLiteral("QMessageBox")});
  EXPECT_EQ(texts, QStringList{QStringLiteral("Need to assign a detail data with fields to the table")});

  // The table given a detail source: Edit Item opens the dialog.
  doc.Data()->SetJson(QStringLiteral(R"({"orders": [{"id": 7, "lines": [{"sku": "A1", "qty": 3}]}]})"));
  doc.Data()->SetDataSel(QStringLiteral("orders"));
  auto* table = dynamic_cast<TKVNBaseTable*>(doc.Select());
  ASSERT_NE(table, nullptr);
  table->SetDetail(QStringLiteral("lines"));
  seen.clear();
  QAction* edit = w.Command(QStringLiteral("ActEditItem"));
  for (QMenu* m : w.menuBar()->findChildren<QMenu*>())
    if (m->actions().contains(edit)) emit m->aboutToShow();
  ASSERT_TRUE(edit->isEnabled());
  edit->trigger();
  EXPECT_TRUE(seen.contains(QStringLiteral("TfEdTable"))) << seen.join(u' ').toStdString();
}
