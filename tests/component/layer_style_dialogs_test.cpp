// The layers and dimension-styles dialogs, which change the document as the
// user works: button states by row, adding, deleting and moving layers,
// option boxes that touch only their own bit; style values read back from
// the style's limits, adding and deleting styles, and the sample's values
// and broken dimension lines. Opened through the component's own commands,
// every change they make is unsaved work and changes the saved file, and
// looking around is neither.

#include "component/dim_sample.h"
#include "component/dim_styles_dialog.h"
#include "component/korvane.h"
#include "component/color_picker.h"
#include "component/layers_dialog.h"
#include "document/base_item.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "items/geometry/dimension.h"
#include "document/record_helpers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

template <class W>
W* Child(QObject& aParent, const char* aName)
{
  W* w = aParent.findChild<W*>(QLatin1String(aName));
  EXPECT_NE(w, nullptr) << aName;
  return w;
}

class TAnsweredLayers : public TfLayers {
public:
  QStringList Messages;
  unsigned Colour = 0;

protected:
  bool AskYesNo(const QString&) override { return true; }
  void ShowMessage(const QString& aText) override { Messages << aText; }
  bool PickColor(unsigned& aColor) override
  {
    aColor = Colour;
    return true;
  }
};

class TAnsweredStyles : public TfDimStls {
public:
  QStringList Messages;
  QString Name;

protected:
  bool AskYesNo(const QString&) override { return true; }
  void ShowMessage(const QString& aText) override { Messages << aText; }
  bool AskText(const QString&, const QString&, QString& aText) override
  {
    aText = Name;
    return true;
  }
};

// The component whose dialogs the test plays: aAct acts in the dialog the
// command opens, then it closes.
class TPlayedDoc : public TKorvaneFMX {
public:
  std::function<void(QDialog&)> Act;

protected:
  int RunModal(QDialog& aDialog) override
  {
    if (Act) Act(aDialog);
    return QDialog::Rejected;
  }
};

// Answers the next modal dialog of kind D (a colour picker, a name asked
// for) as soon as it shows. The watch belongs to aOwner, the dialog whose
// row asks for it: it stops when that row ends, shown or not, and cannot
// answer a dialog of a later row.
template <class D>
void PlayNextModal(QObject& aOwner, std::function<void(D&)> aAct)
{
  auto* poll = new QTimer(&aOwner);
  QObject::connect(poll, &QTimer::timeout, [poll, aAct] {
    if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
      poll->stop();
      poll->deleteLater();
      aAct(*d);
    }
  });
  poll->start(10);
}

// What the document has that its file does not yet: the Modified flag or
// the record of an item edit.
bool Unsaved(const TKorvaneFMX& aDoc)
{
  return aDoc.Modified() || aDoc.States().Contains(TKorvaneState::lsModified);
}

void Saved(TKorvaneFMX& aDoc)
{
  aDoc.SetModified(false);
  aDoc.ExcludeState(TKorvaneState::lsModified);
}

// What the dimensions show, as they are drawn: their texts, which no file
// keeps.
std::string DimensionTexts(const TKorvaneFMX& aDoc)
{
  QStringList texts;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (const auto* dim = dynamic_cast<const TKVNBaseDim*>(aDoc.GetItem(i))) texts << dim->DText();
  return texts.join(QLatin1Char('|')).toStdString();
}

struct TDialogChange {
  const char* Name;
  std::function<void(QDialog&)> Act;
  bool Unsaved;
};

}  // namespace

TEST(LayersDialog, ButtonsByRowAddDeleteAndMove)
{
  TKorvaneFMX doc;
  doc.AddLayer()->SetName(QStringLiteral("Two"));
  doc.AddLayer()->SetName(QStringLiteral("Three"));
  TAnsweredLayers d;
  d.Ini(doc);
  auto* list = Child<QListWidget>(d, "lbLayers");
  auto* up = Child<QPushButton>(d, "butUp");
  auto* down = Child<QPushButton>(d, "butDown");
  auto* del = Child<QPushButton>(d, "butDelete");
  struct Row {
    int row;
    bool up, down, del;
  } rows[] = {{0, false, false, false}, {1, false, true, true}, {2, true, false, true}};
  for (const Row& r : rows) {
    list->setCurrentRow(r.row);
    EXPECT_EQ(up->isEnabled(), r.up) << r.row;
    EXPECT_EQ(down->isEnabled(), r.down) << r.row;
    EXPECT_EQ(del->isEnabled(), r.del) << r.row;
  }

  Child<QPushButton>(d, "butAdd")->click();
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("New Layer"));
  EXPECT_EQ(d.SelRow(), 4);

  // An item on the last layer moves to layer 1 when the layer goes; the
  // new last entry is selected.
  TKVNBaseItem* box = doc.AddBaseRectangle(0, 0, 1000, 1000);
  box->SetLayer(doc.GetLayer(4));
  del->click();
  EXPECT_EQ(doc.LayersCount(), 3);
  EXPECT_EQ(box->Layer(), doc.GetLayer(1));
  EXPECT_EQ(d.SelRow(), 3);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Three"));

  // Up from row 3 swaps the layers and their entries.
  up->click();
  EXPECT_EQ(doc.GetLayer(2)->Name(), QStringLiteral("Three"));
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Three"));
  EXPECT_EQ(d.SelRow(), 2);
  EXPECT_FALSE(up->isEnabled());

  // Renaming reaches the layer and the list at once.
  Child<QLineEdit>(d, "edName")->textEdited(QStringLiteral("Cut"));
  EXPECT_EQ(doc.GetLayer(2)->Name(), QStringLiteral("Cut"));
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Cut"));
}

// A rectangle deleted, then its layer moved up past a hidden one with the
// dialog's Up, or deleted with its Delete while a hidden one stands above
// it, then Undo: the rectangle is back on its own layer, or on the base
// layer when its own went, drawn, never on the hidden layer that now stands
// where its layer stood.
TEST(LayersDialog, AnItemDeletedBeforeItsLayerMovedOrWentComesBackOnItOrTheBase)
{
  const struct {
    const char* what;
    const char* button;
    const char* layer;  // the rectangle's layer after the undo
  } cases[] = {
      {"its layer moved up", "butUp", "Notes"},
      {"its layer deleted", "butDelete", "Base"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TKorvaneFMX doc;
    doc.GetLayer(1)->SetName(QStringLiteral("Base"));
    TKVNLayer* hidden = doc.AddLayer();
    hidden->SetName(QStringLiteral("Hidden"));
    hidden->SetOptions(hidden->Options() - TZOLayerOpts{TZOLayerOp::lopVisible});
    TKVNLayer* notes = doc.AddLayer();
    notes->SetName(QStringLiteral("Notes"));
    TKVNLayer* above = doc.AddLayer();
    above->SetName(QStringLiteral("Above"));
    above->SetOptions(above->Options() - TZOLayerOpts{TZOLayerOp::lopVisible});
    TKVNBaseItem* box = doc.AddBaseRectangle(5000, 5000, 20000, 10000);
    box->SetLayer(notes);
    const std::int32_t id = box->InID();
    doc.SelectItem(box);
    doc.DeleteSelection();

    TAnsweredLayers d;
    d.Ini(doc);
    Child<QListWidget>(d, "lbLayers")->setCurrentRow(2);
    Child<QPushButton>(d, c.button)->click();
    ASSERT_NE(doc.GetLayer(3)->Name().toStdString(), "Notes") << "the dialog left the layer where it stood";

    doc.Undo();
    TKVNBaseItem* back = doc.SearchItem(id, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Layer()->Name().toStdString(), c.layer);
    EXPECT_TRUE(back->Allows(TZOLayerOp::lopVisible)) << "put back on a hidden layer";
  }
}

TEST(LayersDialog, OptionsActiveAndColours)
{
  TKorvaneFMX doc;
  doc.AddLayer();
  TAnsweredLayers d;
  d.Ini(doc);
  Child<QListWidget>(d, "lbLayers")->setCurrentRow(1);
  TKVNLayer& layer = *doc.GetLayer(2);
  const TZOLayerOpts start = layer.Options();
  Child<QCheckBox>(d, "ckPrintBack")->setChecked(!start.Contains(TZOLayerOp::lopPrintBack));
  TZOLayerOpts expected = start;
  expected.Set(TZOLayerOp::lopPrintBack, !start.Contains(TZOLayerOp::lopPrintBack));
  EXPECT_EQ(layer.Options(), expected);
  Child<QCheckBox>(d, "ckExport")->setChecked(false);
  expected.Exclude(TZOLayerOp::lopExport);
  EXPECT_EQ(layer.Options(), expected);

  // Ticking Active activates; clearing it keeps the layer active.
  auto* active = Child<QCheckBox>(d, "ckActive");
  active->setChecked(true);
  EXPECT_EQ(doc.ActiveLayer(), &layer);
  active->setChecked(false);
  EXPECT_EQ(doc.ActiveLayer(), &layer);

  d.Colour = 0xFF123456;
  Child<QPushButton>(d, "shColor")->click();
  EXPECT_EQ(layer.Color(), 0xFF123456u);

  // Layer 1 cannot be deleted.
  Child<QListWidget>(d, "lbLayers")->setCurrentRow(0);
  EXPECT_FALSE(Child<QPushButton>(d, "butDelete")->isEnabled());
  // The back map opens the map dialog (map_composer_test.cpp).
  EXPECT_TRUE(Child<QPushButton>(d, "butBackMap")->isEnabled());
}

TEST(DimStylesDialog, BoxesShowTheStylesLimits)
{
  TKorvaneFMX doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  TAnsweredStyles d;
  d.Ini(doc);
  TKVNDimStyle& style = *doc.ActiveDimStyle();
  auto* extSize = Child<QDoubleSpinBox>(d, "seExtSize");
  auto* extGap = Child<QDoubleSpinBox>(d, "seExtGap");
  extSize->setValue(40);
  EXPECT_DOUBLE_EQ(extSize->value(), 25);
  EXPECT_FLOAT_EQ(style.ExtSize(), 25);
  extSize->setValue(5);
  extGap->setValue(9);
  EXPECT_FLOAT_EQ(style.ExtGap(), 4);
  EXPECT_DOUBLE_EQ(extGap->value(), 4);
  auto* open = Child<QSpinBox>(d, "seArrowOpen");
  struct Case {
    int in, shown;
  } opens[] = {{2, 4}, {30, 22}, {10, 10}};
  for (const Case& c : opens) {
    open->setValue(c.in);
    EXPECT_EQ(open->value(), c.shown) << c.in;
    EXPECT_EQ(style.ArrowOpen(), c.shown) << c.in;
  }
  EXPECT_FALSE(Child<QCheckBox>(d, "ckUnderline")->isVisibleTo(&d));
  Child<QComboBox>(d, "cbPosText")->setCurrentIndex(3);
  EXPECT_EQ(style.TextPos(), TZORTextPos::tpMiddleRemove);
  EXPECT_EQ(Child<QComboBox>(d, "cbPosText")->count(), 4);
  EXPECT_EQ(Child<QComboBox>(d, "cbHeadType")->count(), 12);
  // The sample paints in the style without trouble.
  EXPECT_FALSE(d.Sample()->grab().isNull());
}

TEST(DimStylesDialog, AddAndDeleteStyles)
{
  TKorvaneFMX doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  TAnsweredStyles d;
  d.Ini(doc);
  auto* list = Child<QComboBox>(d, "cbDimStyles");
  const int before = doc.DimStylesCount();
  // The default style stays.
  Child<QPushButton>(d, "seDelStyle")->click();
  EXPECT_EQ(d.Messages, QStringList{QStringLiteral("Default style cannot be removed")});
  EXPECT_EQ(doc.DimStylesCount(), before);

  d.Name = QStringLiteral("B");
  Child<QPushButton>(d, "seAddStyle")->click();
  EXPECT_EQ(list->currentText(), QStringLiteral("B"));
  EXPECT_EQ(doc.ActiveDimStyle()->Name(), QStringLiteral("B"));
  EXPECT_EQ(doc.ActiveDimStyle()->DimColor(), 0xFF808080u);
  Child<QPushButton>(d, "seDelStyle")->click();
  EXPECT_EQ(doc.DimStylesCount(), before);
  EXPECT_EQ(list->findText(QStringLiteral("B")), -1);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(doc.ActiveDimStyle(), doc.GetDimStyle(1));
}

TEST(DimStylesDialog, SampleValuesAndMiddleRemove)
{
  TKorvaneFMX doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  TKVNDimStyle& style = *doc.ActiveDimStyle();
  style.SetPrefix(QStringLiteral("<"));
  style.SetSuffix(QStringLiteral(">"));
  const QVector<QSizeF> texts(4, QSizeF(40, 12));
  const QVector<TKVNDimSampleDim> dims = LayOutDimSample({1, 10, 2, 3}, texts);
  ASSERT_EQ(dims.size(), 4);
  // 260, 230 and 440 sample pixels, the aligned edge |(180, 40)| = 184.4 -> 184.
  EXPECT_EQ(DimSampleText(style, dims[0].Value), QStringLiteral("<70.2>"));
  EXPECT_EQ(DimSampleText(style, dims[1].Value), QStringLiteral("<62.1>"));
  EXPECT_EQ(DimSampleText(style, dims[2].Value), QStringLiteral("<118.8>"));
  EXPECT_NEAR(dims[3].Value, 184 * 0.27, 1e-9);
  style.SetFormat(QStringLiteral("0.00"));
  EXPECT_EQ(DimSampleText(style, dims[0].Value), QStringLiteral("<70.20>"));
  // Extension lines from the break to the extension size, the dimension
  // line at size - gap: top edge y = 170, 8 px to the millimetre.
  EXPECT_EQ(dims[0].Ext1, QLineF(140, 162, 140, 90));
  EXPECT_EQ(dims[0].Line, QLineF(140, 106, 400, 106));
  // "Middle Remove" breaks the top, left and bottom lines under the text,
  // never the aligned one.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(dims[i].Pieces.size(), 2) << i;
    EXPECT_NEAR(dims[i].Line.length() - dims[i].Pieces[0].length() - dims[i].Pieces[1].length(), 40, 1e-9) << i;
  }
  EXPECT_EQ(dims[3].Pieces.size(), 1);
  EXPECT_EQ(LayOutDimSample({1, 10, 2, 2}, texts)[0].Pieces.size(), 1);
  // Above ends at the line; below starts there.
  EXPECT_DOUBLE_EQ(LayOutDimSample({1, 10, 2, 0}, texts)[0].TextCorner.y(), 106 - 12);
  EXPECT_DOUBLE_EQ(LayOutDimSample({1, 10, 2, 1}, texts)[0].TextCorner.y(), 106);
}

// Every change the layers dialog applies is kept by the file and so is
// unsaved work; choosing the active layer, looking at a layer, a colour
// picked again and a layer order that the sort leaves as it is are none.
TEST(LayersDialog, EveryChangeIsUnsavedWorkThroughEditLayers)
{
  const auto on = [](int aRow, std::function<void(QDialog&)> aAct) {
    return [aRow, aAct](QDialog& d) {
      Child<QListWidget>(d, "lbLayers")->setCurrentRow(aRow);
      aAct(d);
    };
  };
  const auto click = [](const char* aName) {
    return [aName](QDialog& d) { Child<QAbstractButton>(d, aName)->click(); };
  };
  const auto pick = [](int aRedStep) {
    return [aRedStep](QDialog& d) {
      PlayNextModal<TfSelColor>(d, [aRedStep](TfSelColor& c) {
        c.Red()->setValue((c.Red()->value() + aRedStep) % 256);
        c.accept();
      });
      Child<QPushButton>(d, "shColor")->click();
    };
  };
  const TDialogChange changes[] = {
      {"a name typed", [](QDialog& d) { QTest::keyClicks(Child<QLineEdit>(d, "edName"), QStringLiteral("x")); },
       true},
      {"a font height", [](QDialog& d) { Child<QDoubleSpinBox>(d, "seFontHeight")->setValue(12); }, true},
      {"a pen width", [](QDialog& d) { Child<QDoubleSpinBox>(d, "sePenWidth")->setValue(0.5); }, true},
      {"a font", [](QDialog& d) {
         auto* fonts = Child<QComboBox>(d, "cbFontName");
         ASSERT_GT(fonts->count(), 1);
         fonts->setCurrentIndex(fonts->currentIndex() == 0 ? 1 : 0);
       }, true},
      {"a colour", pick(0x40), true},
      {"Print cleared", click("ckPrint"), true},
      {"Print Back ticked", on(1, click("ckPrintBack")), true},
      {"a layer added", click("butAdd"), true},
      {"a layer moved down", on(1, click("butDown")), true},
      {"items shown by layer position", click("ckLayerZPos"), true},
      {"nothing", [](QDialog&) {}, false},
      {"another layer looked at", on(2, [](QDialog&) {}), false},
      {"another layer made active", on(2, click("ckActive")), false},
      {"the same colour picked", pick(0), false},
  };
  for (const TDialogChange& c : changes) {
    SCOPED_TRACE(c.Name);
    TPlayedDoc doc;
    doc.AddLayer()->SetName(QStringLiteral("Two"));
    doc.AddLayer()->SetName(QStringLiteral("Three"));
    // Items out of layer order: sorting by layer moves them.
    doc.AddBaseRectangle(0, 0, 1000, 1000)->SetLayer(doc.GetLayer(3));
    doc.AddBaseRectangle(0, 0, 1000, 1000);
    Saved(doc);
    const QByteArray before = DocumentBytes(doc);
    doc.Act = c.Act;
    doc.EditLayers();
    EXPECT_EQ(Unsaved(doc), c.Unsaved);
    EXPECT_EQ(DocumentBytes(doc) != before, c.Unsaved) << "the saved file";
  }

  // Sorting items that lie in layer order already moves none.
  TPlayedDoc sorted;
  sorted.AddLayer();
  sorted.AddBaseRectangle(0, 0, 1000, 1000);
  sorted.AddBaseRectangle(0, 0, 1000, 1000)->SetLayer(sorted.GetLayer(2));
  Saved(sorted);
  const QByteArray before = DocumentBytes(sorted);
  sorted.Act = click("ckLayerZPos");
  sorted.EditLayers();
  EXPECT_TRUE(sorted.LayerZOrder());
  EXPECT_FALSE(Unsaved(sorted));
  EXPECT_EQ(DocumentBytes(sorted), before);
}

// The same in the dimension-styles dialog: every value of the active style,
// a new style, a style deleted; choosing the active style, a value beyond
// the limit the style already holds, and nothing at all are none. A session
// that changed anything is one undo step: undo gives back the styles and the
// dimensions laid out in them as they were (not the step before, the
// dimension drawn), redo the session's; one that changed nothing is none.
TEST(DimStylesDialog, EveryChangeIsUnsavedWorkAndOneUndoStepThroughEditDimStyles)
{
  const auto yes = [](QDialog& d) {
    PlayNextModal<QMessageBox>(d, [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); });
  };
  const TDialogChange changes[] = {
      {"a suffix typed", [](QDialog& d) { QTest::keyClicks(Child<QLineEdit>(d, "edSuffix"), QStringLiteral(" mm")); },
       true},
      {"bold", [](QDialog& d) { Child<QCheckBox>(d, "ckBold")->click(); }, true},
      {"an extension size", [](QDialog& d) { Child<QDoubleSpinBox>(d, "seExtSize")->setValue(8); }, true},
      {"a head type", [](QDialog& d) { Child<QComboBox>(d, "cbHeadType")->setCurrentIndex(2); }, true},
      {"a colour",
       [](QDialog& d) {
         PlayNextModal<TfSelColor>(d, [](TfSelColor& c) {
           c.Red()->setValue((c.Red()->value() + 0x40) % 256);
           c.accept();
         });
         Child<QPushButton>(d, "shDimColor")->click();
       },
       true},
      {"a style added",
       [](QDialog& d) {
         PlayNextModal<QInputDialog>(d, [](QInputDialog& q) {
           q.setTextValue(QStringLiteral("Fine"));
           q.accept();
         });
         Child<QPushButton>(d, "seAddStyle")->click();
       },
       true},
      {"a suffix and a font height",
       [](QDialog& d) {
         QTest::keyClicks(Child<QLineEdit>(d, "edSuffix"), QStringLiteral(" m"));
         Child<QDoubleSpinBox>(d, "seFontHeight")->setValue(8);
       },
       true},
      {"the other style deleted",
       [yes](QDialog& d) {
         Child<QComboBox>(d, "cbDimStyles")->setCurrentIndex(1);
         yes(d);
         Child<QPushButton>(d, "seDelStyle")->click();
       },
       true},
      {"the other style changed and deleted",
       [yes](QDialog& d) {
         Child<QComboBox>(d, "cbDimStyles")->setCurrentIndex(1);
         Child<QDoubleSpinBox>(d, "seFontHeight")->setValue(9);
         yes(d);
         Child<QPushButton>(d, "seDelStyle")->click();
       },
       true},
      {"nothing", [](QDialog&) {}, false},
      {"the other style chosen", [](QDialog& d) { Child<QComboBox>(d, "cbDimStyles")->setCurrentIndex(1); }, false},
      {"an extension size beyond the limit it holds",
       [](QDialog& d) { Child<QDoubleSpinBox>(d, "seExtSize")->setValue(40); }, false},
  };
  for (const TDialogChange& c : changes) {
    SCOPED_TRACE(c.Name);
    TPlayedDoc doc;
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    doc.Measure()->SetPaperSizeMM(200, 150);
    doc.ActiveDimStyle()->SetExtSize(25);
    // A dimension in each style, the last step before the dialog.
    TKVNDimStyle::Create(doc, QStringLiteral("Other"), 0xFF808080, 0xFF808080, true, true);
    doc.AddBaseDim(10000, 80000, 60000, 80000, 30000, 95000);
    ASSERT_TRUE(doc.SetActiveDimStyle(static_cast<std::int16_t>(0)));
    doc.AddBaseDim(10000, 20000, 60000, 20000, 30000, 35000);
    doc.RecalcQueued();
    Saved(doc);
    const QByteArray before = DocumentBytes(doc);
    const std::string shownBefore = DimensionTexts(doc);
    const std::size_t steps = doc.UndoStack().size();
    doc.Act = c.Act;
    doc.EditDimStyles();
    EXPECT_EQ(Unsaved(doc), c.Unsaved);
    EXPECT_EQ(DocumentBytes(doc) != before, c.Unsaved) << "the saved file";
    ASSERT_EQ(doc.UndoStack().size(), steps + (c.Unsaved ? 1 : 0));
    if (!c.Unsaved) continue;
    const QByteArray after = DocumentBytes(doc);
    const std::string shownAfter = DimensionTexts(doc);
    Saved(doc);
    doc.Undo();
    EXPECT_EQ(DocumentBytes(doc).toHex().toStdString(), before.toHex().toStdString()) << "undone";
    EXPECT_EQ(DimensionTexts(doc), shownBefore) << "undone";
    EXPECT_TRUE(Unsaved(doc)) << "undone";
    EXPECT_EQ(doc.UndoStack().size(), steps) << "undone";
    Saved(doc);
    doc.Redo();
    EXPECT_EQ(DocumentBytes(doc).toHex().toStdString(), after.toHex().toStdString()) << "redone";
    EXPECT_EQ(DimensionTexts(doc), shownAfter) << "redone";
    EXPECT_TRUE(Unsaved(doc)) << "redone";
  }
}
