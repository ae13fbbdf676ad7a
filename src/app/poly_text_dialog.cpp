/*
 * Edits the elements of a poly-text item on a copy and writes them back only when Apply runs. Ini
 * reads the item into fElements and fills the list; from then on row n of the list stands for
 * fElements[n], and each operation that adds, removes or moves an entry changes both. Choosing a
 * row shows its element in the controls, and a change in a control goes through Edit into the
 * chosen element. fIntro is set while the code itself changes the list or the controls, so that
 * their signals are not taken for the user's edits.
 */
#include "app/poly_text_dialog.h"

#include "component/dialog_helpers.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "items/text/poly_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes over every value of the struct, also those without a control in the dialog, such as
// Underline and Strikeout: Apply rebuilds the elements from these values, so one not read here
// would fall back to its default on OK.
TPolyElementValues ReadElement(const TKVNDataPoly& aElement)
{
  TPolyElementValues v;
  v.Text = aElement.Text();
  // SymFiled() is the getter that pairs with SetField in WriteElement.
  v.Field = aElement.SymFiled();
  v.Format = aElement.Format();
  v.IA = aElement.IA();
  v.AddParenthesis = aElement.AddParenthesis();
  v.FillBackground = aElement.FillBackground();
  v.BackColor = aElement.BackColor();
  v.FontName = aElement.FontName();
  v.FontHeight = aElement.FontHeight();
  v.FontColor = aElement.FontColor();
  v.Bold = aElement.Bold();
  v.Italic = aElement.Italic();
  v.Underline = aElement.Underline();
  v.Strikeout = aElement.Strikeout();
  return v;
}

// The mirror of ReadElement. A member added to TPolyElementValues has to be added to both
// functions, or an edit of any element would lose it for all of them.
void WriteElement(TKVNDataPoly& aElement, const TPolyElementValues& v)
{
  aElement.SetText(v.Text);
  aElement.SetField(v.Field);
  aElement.SetFormat(v.Format);
  aElement.SetIA(v.IA);
  aElement.SetAddParenthesis(v.AddParenthesis);
  aElement.SetFillBackground(v.FillBackground);
  aElement.SetBackColor(v.BackColor);
  aElement.SetFontName(v.FontName);
  aElement.SetFontHeight(v.FontHeight);
  aElement.SetFontColor(v.FontColor);
  aElement.SetBold(v.Bold);
  aElement.SetItalic(v.Italic);
  aElement.SetUnderline(v.Underline);
  aElement.SetStrikeout(v.Strikeout);
}

using itemdlg::Dia;
using itemdlg::Prop;

}  // namespace

TfEdPoly::TfEdPoly(QWidget* aParent) : QDialog(aParent), AskName(itemdlg::AskNameBox(this)),
                                       PickColor(itemdlg::PickColorDialog(this))
{
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(530, 328);

  // Gives a widget its object name, by which findChild can reach it.
  const auto named = [](QWidget* aWidget, const char* aName) {
    aWidget->setObjectName(QLatin1String(aName));
    return aWidget;
  };
  fLbColumns = new QListWidget(this);
  named(fLbColumns, "lbColumns");
  fLbColumns->setFixedWidth(200);
  fButAdd = new QPushButton(this);
  named(fButAdd, "butAdd");
  fButDelete = new QPushButton(this);
  named(fButDelete, "butDelete");
  fButUp = new QPushButton(QStringLiteral("\u25B2"), this);
  named(fButUp, "butUp");
  fButUp->setFixedWidth(30);
  fButDown = new QPushButton(QStringLiteral("\u25BC"), this);
  named(fButDown, "butDown");
  fButDown->setFixedWidth(30);

  fCkFill = new QCheckBox(this);
  named(fCkFill, "ckFill");
  fShBackColor = new itemdlg::TColorSwatch(this);
  named(fShBackColor, "shBackColor");
  fCkAddParenthesis = new QCheckBox(this);
  named(fCkAddParenthesis, "ckAddParenthesis");
  fLabText = new QLabel(this);
  fEdText = new QLineEdit(this);
  named(fEdText, "edText");
  fLabFormat = new QLabel(this);
  fEdFormat = new QLineEdit(this);
  named(fEdFormat, "edFormat");
  fLabIA = new QLabel(QStringLiteral("AI"), this);
  fEdIA = new QLineEdit(this);
  named(fEdIA, "edIA");
  fEdIA->setFixedWidth(70);
  fLabFontName = new QLabel(this);
  fCbFontName = new QComboBox(this);
  named(fCbFontName, "cbFontName");
  fCkBold = new QCheckBox(this);
  named(fCkBold, "ckBold");
  fCkItalic = new QCheckBox(this);
  named(fCkItalic, "ckItalic");
  fLabFontColor = new QLabel(this);
  fShFontColor = new itemdlg::TColorSwatch(this);
  named(fShFontColor, "shFontColor");
  fLabFontHeight = new QLabel(this);
  fSeFontHeight = new QDoubleSpinBox(this);
  named(fSeFontHeight, "seFontHeight");
  // With one decimal the box rounds what it shows: a height of 6.04 appears as 6.0. The element
  // keeps 6.04 until the user changes the box, because ShowElement fills it under fIntro.
  fSeFontHeight->setRange(0.1, 1000);
  fSeFontHeight->setSingleStep(0.1);
  fSeFontHeight->setDecimals(1);
  fLabField = new QLabel(this);
  fCBoxFields = new QComboBox(this);
  named(fCBoxFields, "cBoxFields");
  fMenuClear = new QAction(this);
  fMenuClear->setObjectName(QStringLiteral("menuClear"));
  // With this policy a right click on the combo lists the widget's own actions, here just the
  // Clear entry added below.
  fCBoxFields->setContextMenuPolicy(Qt::ActionsContextMenu);
  fCBoxFields->addAction(fMenuClear);
  fButOK = new QPushButton(this);
  named(fButOK, "butOK");
  fButCancel = new QPushButton(this);
  named(fButCancel, "butCancel");
  fButCancel->setAutoDefault(false);

  auto* moves = new QHBoxLayout;
  moves->addWidget(fButAdd);
  moves->addWidget(fButDelete);
  moves->addWidget(fButUp);
  moves->addWidget(fButDown);
  auto* left = new QVBoxLayout;
  left->addWidget(fLbColumns, 1);
  left->addLayout(moves);

  auto* form = new QGridLayout;
  int row = 0;
  // The widgets of one line share the value of row; the last one placed on the line advances it
  // with row++.
  form->addWidget(fLabText, row, 0);
  form->addWidget(fEdText, row++, 1, 1, 3);
  form->addWidget(fLabField, row, 0);
  form->addWidget(fCBoxFields, row++, 1, 1, 3);
  form->addWidget(fLabFormat, row, 0);
  form->addWidget(fEdFormat, row++, 1, 1, 3);
  form->addWidget(fLabIA, row, 0);
  form->addWidget(fEdIA, row, 1);
  form->addWidget(fCkAddParenthesis, row++, 2, 1, 2);
  form->addWidget(fLabFontName, row, 0);
  form->addWidget(fCbFontName, row++, 1, 1, 3);
  form->addWidget(fLabFontHeight, row, 0);
  form->addWidget(fSeFontHeight, row, 1);
  form->addWidget(fLabFontColor, row, 2);
  form->addWidget(fShFontColor, row++, 3);
  form->addWidget(fCkBold, row, 1);
  form->addWidget(fCkItalic, row++, 2);
  form->addWidget(fCkFill, row, 1);
  form->addWidget(fShBackColor, row++, 2);
  // After eight lines row is 8, the first empty one; its stretch takes the spare height and keeps
  // the controls together at the top.
  form->setRowStretch(row, 1);
  form->setColumnStretch(1, 1);

  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(form, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(fButOK);
  buttons->addWidget(fButCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  connect(fLbColumns, &QListWidget::currentRowChanged, this, [this] {
    // While fIntro is set, the list and fElements may be out of step, for instance between the
    // removal of an element and that of its entry. The code that set the flag updates the buttons
    // and controls itself afterwards.
    if (fIntro) return;
    itemdlg::UpdateMoveButtons(fLbColumns, fButUp, fButDown);
    fButDelete->setEnabled(Chosen() != nullptr);
    ShowElement();
  });
  connect(fButAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(fButDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(fButUp, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(fButDown, &QPushButton::clicked, this, [this] { Move(1); });
  connect(fEdText, &QLineEdit::textChanged, this, [this](const QString& aText) {
    // The list entry follows the typing. Only the entry is trimmed: " kg " shows as "kg" in the
    // list, while the element keeps its blanks.
    Edit([&](TPolyElementValues& e) {
      e.Text = aText;
      fIntro = true;
      fLbColumns->currentItem()->setText(aText.trimmed());
      fIntro = false;
    });
  });
  connect(fEdFormat, &QLineEdit::textChanged, this,
          [this](const QString& aText) { Edit([&](TPolyElementValues& e) { e.Format = aText; }); });
  connect(fEdIA, &QLineEdit::textChanged, this,
          [this](const QString& aText) { Edit([&](TPolyElementValues& e) { e.IA = aText; }); });
  connect(fCbFontName, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
    // An index of -1 means that the combo has no current entry, which is no choice of a font, so
    // the element keeps its name.
    if (aIndex >= 0) Edit([&](TPolyElementValues& e) { e.FontName = fCbFontName->itemText(aIndex); });
  });
  connect(fSeFontHeight, &QDoubleSpinBox::valueChanged, this,
          [this](double aValue) { Edit([&](TPolyElementValues& e) { e.FontHeight = static_cast<float>(aValue); }); });
  connect(fCkBold, &QCheckBox::toggled, this,
          [this](bool aOn) { Edit([&](TPolyElementValues& e) { e.Bold = aOn; }); });
  connect(fCkItalic, &QCheckBox::toggled, this,
          [this](bool aOn) { Edit([&](TPolyElementValues& e) { e.Italic = aOn; }); });
  connect(fCkFill, &QCheckBox::toggled, this,
          [this](bool aOn) { Edit([&](TPolyElementValues& e) { e.FillBackground = aOn; }); });
  connect(fCkAddParenthesis, &QCheckBox::toggled, this,
          [this](bool aOn) { Edit([&](TPolyElementValues& e) { e.AddParenthesis = aOn; }); });
  connect(fCBoxFields, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
    if (aIndex >= 0) Edit([&](TPolyElementValues& e) { e.Field = fCBoxFields->itemText(aIndex); });
  });
  connect(fMenuClear, &QAction::triggered, this, [this] { ClearField(); });
  connect(fShFontColor, &QToolButton::clicked, this, [this] { PickFontColor(); });
  connect(fShBackColor, &QToolButton::clicked, this, [this] {
    TPolyElementValues* e = Chosen();
    if (fIntro || e == nullptr) return;
    // The question works on a local colour, so an answer of false leaves both the element and the
    // swatch as they were.
    TAlphaColor c = e->BackColor;
    if (!PickColor(c)) return;
    e->BackColor = c;
    fShBackColor->SetColor(c);
  });
  connect(fButOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(fButCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfEdPoly::Ini(TKVNBaseLabel& aLab)
{
  // The fill controls stay hidden, yet the fill flag and colour of each element are still read and
  // written back unchanged.
  fCkFill->hide();
  fShBackColor->hide();
  fLabel = &aLab;
  // The cast gives null when nothing is selected or the selected item is of another type. Add and
  // OK are then disabled below, and Apply does nothing.
  fItem = dynamic_cast<TKVNBasePoly*>(aLab.Select());
  fIntro = true;

  setWindowTitle(QStringLiteral("    ") + Prop("PolyText"));
  fButAdd->setText(Dia("Add"));
  fButDelete->setText(Dia("Delete"));
  fCkFill->setText(Prop("Fill"));
  fCkBold->setText(Prop("Bold"));
  fCkItalic->setText(Prop("Italic"));
  fLabFormat->setText(Prop("Format"));
  fLabFontName->setText(Prop("FontName"));
  fLabFontColor->setText(Prop("Color"));
  fLabFontHeight->setText(Prop("FontHeight"));
  fLabField->setText(Prop("Field"));
  fLabText->setText(Prop("Text"));
  fCkAddParenthesis->setText(Prop("AddParen"));
  fMenuClear->setText(Dia("Clear"));
  fButOK->setText(Dia("Ok"));
  fButCancel->setText(Dia("Cancel"));

  itemdlg::FillFontList(aLab, this, fCbFontName);
  fElements.clear();
  fLbColumns->clear();
  fCBoxFields->clear();
  if (fItem != nullptr) {
    QStringList fields;
    aLab.GetMasterDetailFields(fields, fItem->SymData(), true, true);
    fCBoxFields->addItems(fields);
    for (const auto& element : fItem->Items()) {
      fElements.push_back(ReadElement(*element));
      fLbColumns->addItem(element->Text());
    }
  }
  // The state Apply compares with, taken before the user can change anything.
  fOriginal = fElements;
  const bool editable = fItem != nullptr;
  fButAdd->setEnabled(editable);
  fButOK->setEnabled(editable);
  // The handler of the row change returns early here because fIntro is still set, so the buttons
  // are set by hand below and ShowElement follows once the flag is cleared.
  if (!fElements.empty()) fLbColumns->setCurrentRow(0);
  itemdlg::UpdateMoveButtons(fLbColumns, fButUp, fButDown);
  fButDelete->setEnabled(Chosen() != nullptr);
  fIntro = false;
  ShowElement();
  if (editable && fElements.empty()) AddClick();
}

// The element of the current row, or null when no row is current (-1) or the row lies outside
// fElements. The pointer goes into the vector, so it must not be kept across an insertion or a
// removal.
TPolyElementValues* TfEdPoly::Chosen()
{
  const int row = fLbColumns->currentRow();
  if (row < 0 || row >= static_cast<int>(fElements.size())) return nullptr;
  return &fElements[static_cast<std::size_t>(row)];
}

void TfEdPoly::ShowElement()
{
  const TPolyElementValues* e = Chosen();
  // Without an element the controls would edit nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{fCkAddParenthesis, fEdText, fEdFormat, fEdIA, fCbFontName, fCkBold,
                                                    fCkItalic, fShFontColor, fSeFontHeight, fCBoxFields, fCkFill,
                                                    fShBackColor})
    w->setEnabled(e != nullptr);
  if (e == nullptr) return;
  // Each setter below may emit its change signal. Without the flag those signals would write
  // half-filled or rounded control values back into the element being shown.
  fIntro = true;
  fCkFill->setChecked(e->FillBackground);
  fShBackColor->SetColor(e->BackColor);
  fCkAddParenthesis->setChecked(e->AddParenthesis);
  itemdlg::SelectEntry(fCBoxFields, e->Field);
  fEdText->setText(e->Text);
  fEdFormat->setText(e->Format);
  fEdIA->setText(e->IA);
  itemdlg::SelectEntry(fCbFontName, e->FontName);
  fSeFontHeight->setValue(e->FontHeight);
  fShFontColor->SetColor(e->FontColor);
  fCkBold->setChecked(e->Bold);
  fCkItalic->setChecked(e->Italic);
  fIntro = false;
}

template <class F>
void TfEdPoly::Edit(F aEdit)
{
  // The single gate for changes from the controls: nothing happens while the dialog fills them or
  // when no element is chosen.
  if (fIntro) return;
  if (TPolyElementValues* e = Chosen()) aEdit(*e);
}

void TfEdPoly::ClearField()
{
  if (fIntro || Chosen() == nullptr) return;
  fIntro = true;
  fCBoxFields->setCurrentIndex(-1);
  fIntro = false;
  // The combo's handler ignores the index -1, so emptying the combo does not unbind the element;
  // the binding has to be cleared here.
  Chosen()->Field.clear();
}

void TfEdPoly::PickFontColor()
{
  TPolyElementValues* e = Chosen();
  if (fIntro || e == nullptr) return;
  TAlphaColor c = e->FontColor;
  if (!PickColor(c)) return;
  e->FontColor = c;
  fShFontColor->SetColor(c);
}

void TfEdPoly::AddClick()
{
  if (fItem == nullptr) return;
  const QString text = AskName(Dia("AddText"), Prop("Name"));
  // An empty answer adds nothing, so an item without elements can stay empty after Ini has asked.
  if (text.isEmpty()) return;
  // A new element takes the font, styles and colour of the last one and is
  // bound to no field.
  TPolyElementValues e;
  if (!fElements.empty()) {
    const TPolyElementValues& last = fElements.back();
    e.Bold = last.Bold;
    e.Italic = last.Italic;
    e.Underline = last.Underline;
    e.FontName = last.FontName;
    e.FontHeight = last.FontHeight;
    e.FontColor = last.FontColor;
  }
  e.Text = text;
  // The element goes into the vector before its entry becomes current, and the flag holds back the
  // row handler in between. The calls after it do that handler's work once both sides agree.
  fIntro = true;
  fElements.push_back(e);
  fLbColumns->addItem(text);
  fLbColumns->setCurrentRow(fLbColumns->count() - 1);
  fIntro = false;
  itemdlg::UpdateMoveButtons(fLbColumns, fButUp, fButDown);
  fButDelete->setEnabled(true);
  ShowElement();
  // The combo shows its first entry, but the element stays unbound.
  fIntro = true;
  if (fCBoxFields->count() > 0) fCBoxFields->setCurrentIndex(0);
  fIntro = false;
}

void TfEdPoly::DeleteClick()
{
  const int row = fLbColumns->currentRow();
  if (Chosen() == nullptr) return;
  fIntro = true;
  fElements.erase(fElements.begin() + row);
  // takeItem only detaches the entry and leaves its ownership to the caller, so it is deleted
  // here.
  delete fLbColumns->takeItem(row);
  // The first element is chosen after a deletion, whichever row went: removing row 2 of three
  // selects row 0. When none is left, -1 makes Chosen answer null and ShowElement disables the
  // controls.
  fLbColumns->setCurrentRow(fElements.empty() ? -1 : 0);
  fIntro = false;
  itemdlg::UpdateMoveButtons(fLbColumns, fButUp, fButDown);
  fButDelete->setEnabled(Chosen() != nullptr);
  ShowElement();
}

// Moves the chosen element by one place, with aStep -1 for up and 1 for down. The step must stay
// at one: the vector swaps two elements while the list takes out and reinserts an entry, and the
// two give the same order only for neighbours.
void TfEdPoly::Move(int aStep)
{
  const int row = fLbColumns->currentRow();
  const int to = row + aStep;
  // A move past either end is skipped: from row 0 a step of -1 gives -1, and from row 2 of three a
  // step of 1 gives 3.
  if (Chosen() != nullptr && to >= 0 && to < static_cast<int>(fElements.size())) {
    fIntro = true;
    std::swap(fElements[static_cast<std::size_t>(row)], fElements[static_cast<std::size_t>(to)]);
    QListWidgetItem* entry = fLbColumns->takeItem(row);
    // The target row needs no correction for the entry taken out: moving row 1 of three down
    // inserts at 2, which is then the end of the two remaining entries.
    fLbColumns->insertItem(to, entry);
    fLbColumns->setCurrentRow(to);
    fIntro = false;
    ShowElement();
  }
  itemdlg::UpdateMoveButtons(fLbColumns, fButUp, fButDown);
}

void TfEdPoly::Apply()
{
  // Comparing whole vectors also catches a changed order. Edits that were taken back by hand
  // compare equal and leave no undo step.
  if (fItem == nullptr || fElements == fOriginal) return;
  TKVNUpdateScope scope(*fLabel, true);
  TKVNRecordCmd::Change(*fItem, [this] {
    while (fItem->ItemCount() > 0) fItem->Remove(fItem->ItemCount());
    // The old elements are all removed by now, so the order of fElements becomes the order in the
    // item. AddElement receives the text and field, and WriteElement then sets the full set of
    // values.
    for (const TPolyElementValues& v : fElements) WriteElement(*fItem->AddElement(v.Text, v.Field), v);
  });
  // What was written is the new baseline, so a second Apply without further edits does nothing.
  fOriginal = fElements;
  fApplied = true;
}

void TfEdPoly::OkClick()
{
  // Apply is passed on as a callable together with the dialog; this method neither calls it nor
  // closes the dialog itself.
  dlg::ApplyAndAccept(this, [this] { Apply(); });
}
