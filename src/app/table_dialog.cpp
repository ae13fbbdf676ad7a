/*
 * Builds a dialog for editing the columns of the table item selected in a label. Ini loads
 * detached copies of the columns, and the controls edit the copy picked in the list on the left.
 * Change handlers write a control's value into that copy, while the closures in fShow carry values
 * the other way when another column is picked. The flag fIntro tells the two directions apart:
 * while it is set, the change handlers ignore signals. OK hands over to Apply, which compares
 * serialised records and rebuilds the table's columns if they differ; Cancel just drops the
 * copies. Ini has to run before the dialog is used, since it sets the label and the item.
 */
#include "app/table_dialog.h"

#include "component/dialog_helpers.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "items/table/table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The version every stream of this system carries.
constexpr std::int32_t kStreamVersion = 3200;

using itemdlg::Dia;
using itemdlg::Prop;

// The record serves three purposes: cloning a column, detecting edits and writing the result back.
// Column state that WriteData leaves out is therefore lost in a copy and unnoticed by the
// comparison.
QByteArray ColumnRecord(const TKVNColumn& aColumn)
{
  QByteArray record;
  TZORBinaryWriter bW(&record);
  aColumn.WriteData(bW);
  return record;
}

// Overwrites aColumn with bytes made by ColumnRecord. That function puts no version in front of
// the data, so the reader is told it here; the constant has to match the layout WriteData
// produces.
void ReadColumn(TKVNColumn& aColumn, const QByteArray& aRecord)
{
  TZORBinaryReader bR(aRecord);
  aColumn.ReadData(kStreamVersion, bR);
}

// A copy of a column that belongs to no table: its setters only store.
std::unique_ptr<TKVNColumn> Detached(const TKVNColumn& aColumn)
{
  auto copy = std::make_unique<TKVNColumn>(nullptr);
  ReadColumn(*copy, ColumnRecord(aColumn));
  return copy;
}

// Joins the records in list order, so swapping two different columns changes the result even when
// neither was edited. An empty list gives an empty array.
QByteArray Records(const std::vector<std::unique_ptr<TKVNColumn>>& aColumns)
{
  QByteArray all;
  for (const auto& c : aColumns) all += ColumnRecord(*c);
  return all;
}

// The pictures of the alignment buttons: lines set left, centred or right;
// a bar at the top, middle or bottom of a box.
QIcon AlignIcon(bool aVertical, int aPlace)
{
  QPixmap pixmap(16, 16);
  // A new QPixmap has undefined contents, so it has to be filled before anything is drawn on it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  if (aVertical) {
    p.drawRect(1, 1, 13, 13);
    // The box covers pixels 1 to 14 and the bar is 2 high: 3 fills rows 3 and 4, 7 fills rows 7
    // and 8, 11 fills rows 11 and 12. That leaves one free row between bar and frame at the top
    // and at the bottom.
    const int y = aPlace == 0 ? 3 : aPlace == 1 ? 7 : 11;
    p.fillRect(4, y, 8, 2, QColor(0x30, 0x30, 0x30));
  } else {
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
      const int w = widths[i];
      // Lines stay within x 2 to 13. A width of 8 starts at 2 (left), 8 - 4 = 4 (centre) or 14 - 8
      // = 6 (right). A width of 12 starts at 2 in all three cases, so it is the shorter lines that
      // show the alignment.
      const int x = aPlace == 0 ? 2 : aPlace == 1 ? 8 - w / 2 : 14 - w;
      // drawLine includes both end points, hence the - 1: x = 4 and w = 8 paint pixels 4 to 11.
      p.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
  }
  return QIcon(pixmap);
}

// The grid of a tab: a label and its control per row.
QGridLayout* Grid(QWidget* aTab)
{
  // The first call for a tab installs the grid and later calls find it again, so label and place
  // can be used in any order without a set-up step.
  auto* grid = qobject_cast<QGridLayout*>(aTab->layout());
  if (grid == nullptr) grid = new QGridLayout(aTab);
  return grid;
}

}  // namespace

TfEdTable::TfEdTable(QWidget* aParent) : QDialog(aParent), AskName(itemdlg::AskNameBox(this)),
                                         PickColor(itemdlg::PickColorDialog(this))
{
  // The title is read when a message is shown, not now, so the message box carries the title that
  // Ini sets later.
  ShowMessage = [this](const QString& aText) { QMessageBox::information(this, windowTitle(), aText); };
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(640, 340);

  fLbColumns = new QListWidget(this);
  fLbColumns->setObjectName(QStringLiteral("lbColumns"));
  fLbColumns->setFixedWidth(170);
  fButAdd = new QPushButton(this);
  fButAdd->setObjectName(QStringLiteral("butAdd"));
  fButDelete = new QPushButton(this);
  fButDelete->setObjectName(QStringLiteral("butDelete"));
  fButUp = new QPushButton(QStringLiteral("\u25B2"), this);
  fButUp->setObjectName(QStringLiteral("butUp"));
  fButUp->setFixedWidth(30);
  fButDown = new QPushButton(QStringLiteral("\u25BC"), this);
  fButDown->setObjectName(QStringLiteral("butDown"));
  fButDown->setFixedWidth(30);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit field
  // would then click one of them. OK and Cancel are treated the same way below.
  for (QPushButton* b : {fButAdd, fButDelete, fButUp, fButDown}) b->setAutoDefault(false);

  fPColumns = new QTabWidget(this);
  fPColumns->setObjectName(QStringLiteral("PColumns"));
  auto* tabColumn = new QWidget;
  tabColumn->setObjectName(QStringLiteral("tabColumn"));
  auto* tabHeader = new QWidget;
  tabHeader->setObjectName(QStringLiteral("tabHeader"));
  auto* tabFooter = new QWidget;
  tabFooter->setObjectName(QStringLiteral("tabFooter"));
  // The order of these calls fixes the tab indexes 0, 1 and 2 by which Ini sets the captions and
  // picks the first page shown.
  fPColumns->addTab(tabColumn, QString());
  fPColumns->addTab(tabHeader, QString());
  fPColumns->addTab(tabFooter, QString());

  using C = TKVNColumn;
  // The explicit return type turns the row, header and footer cells, which have different classes,
  // into the common base reference that Fonts expects.
  const auto row = [](C& c) -> TKVNTableCell& { return c.ColumnRow(); };
  const auto head = [](C& c) -> TKVNTableCell& { return c.ColumnHead(); };
  const auto foot = [](C& c) -> TKVNTableCell& { return c.ColumnFoot(); };
  // The object name matters: Ini looks the label up by it to set the text, so a name changed here
  // has to be changed there as well.
  const auto label = [this](QWidget* aTab, const char* aName, int aRow, int aCol) {
    auto* l = new QLabel(aTab);
    l->setObjectName(QLatin1String(aName));
    Grid(aTab)->addWidget(l, aRow, aCol);
    return l;
  };
  const auto place = [](QWidget* aTab, QWidget* aWidget, int aRow, int aCol, int aSpan = 1) {
    Grid(aTab)->addWidget(aWidget, aRow, aCol, 1, aSpan);
  };

  // ---- the column tab: the detail-row cell, the column's field, width and format
  label(tabColumn, "labColField", 0, 0);
  fCBoxFields = new QComboBox(tabColumn);
  fCBoxFields->setObjectName(QStringLiteral("cBoxFields"));
  place(tabColumn, fCBoxFields, 0, 1, 3);
  // Picking a field replaces the list entry, the header text and the row text as well as the
  // field, so a title typed earlier is overwritten. The index is -1 when the combo is emptied,
  // which must not reach the column. Chosen() being non-null also guarantees that currentItem()
  // exists.
  connect(fCBoxFields, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
    TKVNColumn* c = Chosen();
    if (fIntro || c == nullptr || aIndex < 0) return;
    const QString field = fCBoxFields->itemText(aIndex);
    fLbColumns->currentItem()->setText(field);
    c->SetField(field);
    c->ColumnHead().SetText(field);
    c->ColumnRow().SetText(field);
  });
  label(tabColumn, "labColWidth", 1, 0);
  fSeWidth = new QSpinBox(tabColumn);
  fSeWidth->setObjectName(QStringLiteral("seWidth"));
  fSeWidth->setRange(1, 100);
  place(tabColumn, fSeWidth, 1, 1);
  connect(fSeWidth, &QSpinBox::valueChanged, this, [this](int aValue) {
    TKVNColumn* c = Chosen();
    if (fIntro || c == nullptr) return;
    // Stored as typed; the other columns keep their shares.
    c->SetPercent(static_cast<float>(aValue));
  });
  // The box shows whole percents from 1 to 100, but the column keeps its exact value: 33.3 is
  // shown as 33, and 0.4 rounds to 0 and is shown as 1. Because ShowColumn sets fIntro, the
  // rounded number is not written back; only an edit by the user replaces the stored one.
  fShow.push_back([this](C& c) { fSeWidth->setValue(static_cast<int>(std::lround(c.Percent()))); });
  // The fixed flag has no effect on the widths at once. It decides whether ShareWidths may replace
  // this column's percentage at the next add or delete.
  place(tabColumn, Check(tabColumn, "ckFixed", [](C& c, bool v) { c.SetFixedWidth(v); }), 1, 2);
  fShow.push_back([this](C& c) { Control<QCheckBox>("ckFixed")->setChecked(c.FixedWidth()); });
  label(tabColumn, "labColFormat", 2, 0);
  place(tabColumn, Line(tabColumn, "edFormat", [](C& c, const QString& v) { c.SetFormat(v); }), 2, 1, 3);
  fShow.push_back([this](C& c) { Control<QLineEdit>("edFormat")->setText(c.Format()); });
  label(tabColumn, "labColFont", 3, 0);
  place(tabColumn, Fonts(tabColumn, "CBoxColFont", row), 3, 1, 3);
  label(tabColumn, "labColFontHeight", 4, 0);
  place(tabColumn, Spin(tabColumn, "seColFontHeight", 1, 300, 0.1, 1, [](C& c, float v) { c.ColumnRow().SetFontHeight(v); }), 4, 1);
  fShow.push_back([this](C& c) { Control<QDoubleSpinBox>("seColFontHeight")->setValue(c.ColumnRow().FontHeight()); });
  label(tabColumn, "labColFontColor", 4, 2);
  place(tabColumn, Swatch(tabColumn, "ShColFontColor", 1), 4, 3);
  label(tabColumn, "labColHeight", 5, 0);
  place(tabColumn, Spin(tabColumn, "seColHeight", 1, 1000, 0.1, 1, [](C& c, float v) { c.ColumnRow().SetHeight(v); }), 5, 1);
  fShow.push_back([this](C& c) { Control<QDoubleSpinBox>("seColHeight")->setValue(c.ColumnRow().Height()); });
  label(tabColumn, "labColInterline", 5, 2);
  // The row interline is written like the header's.
  place(tabColumn, Spin(tabColumn, "seRowInterline", 0.2, 3, 0.01, 2, [](C& c, float v) { c.ColumnRow().SetInterline(v); }), 5, 3);
  fShow.push_back([this](C& c) { Control<QDoubleSpinBox>("seRowInterline")->setValue(c.ColumnRow().Interline()); });
  {
    auto* styles = new QHBoxLayout;
    styles->addWidget(Check(tabColumn, "ckColBold", [](C& c, bool v) { c.ColumnRow().SetBold(v); }));
    styles->addWidget(Check(tabColumn, "ckColItalic", [](C& c, bool v) { c.ColumnRow().SetItalic(v); }));
    styles->addWidget(Check(tabColumn, "ckColUnderline", [](C& c, bool v) { c.ColumnRow().SetUnderline(v); }));
    styles->addWidget(Check(tabColumn, "ckWrapText", [](C& c, bool v) { c.ColumnRow().SetWrapText(v); }));
    Grid(tabColumn)->addLayout(styles, 6, 0, 1, 4);
    fShow.push_back([this](C& c) {
      Control<QCheckBox>("ckColBold")->setChecked(c.ColumnRow().Bold());
      Control<QCheckBox>("ckColItalic")->setChecked(c.ColumnRow().Italic());
      Control<QCheckBox>("ckColUnderline")->setChecked(c.ColumnRow().Underline());
      Control<QCheckBox>("ckWrapText")->setChecked(c.ColumnRow().WrapText());
    });
  }
  {
    auto* fill = new QHBoxLayout;
    fill->addWidget(Check(tabColumn, "ckFillCol", [](C& c, bool v) { c.ColumnRow().SetFillBackground(v); }));
    fill->addWidget(Swatch(tabColumn, "ShColColor", 0));
    fill->addStretch(1);
    // The position in the name list becomes the button id, and the id is cast straight to the
    // enum. The order of the names therefore has to follow the enum values 0, 1 and 2.
    auto* horz = AlignGroup(tabColumn, {"sbColHorzLeft", "sbColHorzCenter", "sbColHorzRight"},
                            [](C& c, int v) { c.ColumnRow().SetHorzAlign(static_cast<TZORHorzAlign>(v)); });
    auto* vert = AlignGroup(tabColumn, {"sbColVertTop", "sbColVertCenter", "sbColVertBottom"},
                            [](C& c, int v) { c.ColumnRow().SetVertAlign(static_cast<TZORVertAlign>(v)); });
    for (QAbstractButton* b : horz->buttons()) fill->addWidget(b);
    fill->addSpacing(8);
    for (QAbstractButton* b : vert->buttons()) fill->addWidget(b);
    Grid(tabColumn)->addLayout(fill, 7, 0, 1, 4);
    fShow.push_back([this, horz, vert](C& c) {
      Control<QCheckBox>("ckFillCol")->setChecked(c.ColumnRow().FillBackground());
      // A justified cell presses none of the three.
      horz->setExclusive(false);
      // The pressed button of an exclusive group refuses setChecked(false), so exclusivity is
      // switched off around this loop. An alignment outside ids 0 to 2 then leaves all three
      // released.
      for (QAbstractButton* b : horz->buttons()) b->setChecked(horz->id(b) == static_cast<int>(c.ColumnRow().HorzAlign()));
      horz->setExclusive(true);
      // This group stays exclusive, so pressing one button releases the others. button() returns
      // null for an unknown id, so the vertical alignment has to be one of the three values that
      // have a button.
      vert->button(static_cast<int>(c.ColumnRow().VertAlign()))->setChecked(true);
    });
  }
  // The empty row below the last control takes the spare height, which keeps the rows above
  // together at the top. The other two tabs do the same.
  Grid(tabColumn)->setRowStretch(8, 1);

  // ---- the header tab
  place(tabHeader, Check(tabHeader, "CBVisibleHead", [](C& c, bool v) { c.ColumnHead().SetVisible(v); }), 0, 0);
  label(tabHeader, "labHeadText", 1, 0);
  place(tabHeader, Line(tabHeader, "edHeaderText", [](C& c, const QString& v) { c.ColumnHead().SetText(v); }), 1, 1, 3);
  label(tabHeader, "labHeadFont", 2, 0);
  place(tabHeader, Fonts(tabHeader, "CBoxHFont", head), 2, 1, 3);
  label(tabHeader, "LabHFontHeight", 3, 0);
  place(tabHeader, Spin(tabHeader, "seHeadFontHeight", 1, 300, 0.1, 1, [](C& c, float v) { c.ColumnHead().SetFontHeight(v); }), 3, 1);
  label(tabHeader, "labHeadColFont", 3, 2);
  place(tabHeader, Swatch(tabHeader, "ShHeadFontColor", 3), 3, 3);
  label(tabHeader, "labHeightHead", 4, 0);
  place(tabHeader, Spin(tabHeader, "seHeightHead", 1, 1000, 0.1, 1, [](C& c, float v) { c.ColumnHead().SetHeight(v); }), 4, 1);
  label(tabHeader, "labHeadInterline", 4, 2);
  place(tabHeader, Spin(tabHeader, "seHeadInterline", 0.2, 3, 0.01, 2, [](C& c, float v) { c.ColumnHead().SetInterline(v); }), 4, 3);
  // Declared outside the block because the closure that shows the header and footer captures it
  // further down; footHorz is handled the same way.
  QButtonGroup* headHorz;
  {
    auto* styles = new QHBoxLayout;
    styles->addWidget(Check(tabHeader, "ckHeadBold", [](C& c, bool v) { c.ColumnHead().SetBold(v); }));
    styles->addWidget(Check(tabHeader, "ckHeadItalic", [](C& c, bool v) { c.ColumnHead().SetItalic(v); }));
    styles->addWidget(Check(tabHeader, "ckHeadUnderline", [](C& c, bool v) { c.ColumnHead().SetUnderline(v); }));
    styles->addStretch(1);
    Grid(tabHeader)->addLayout(styles, 5, 0, 1, 4);
    auto* fill = new QHBoxLayout;
    fill->addWidget(Check(tabHeader, "ckHeadFill", [](C& c, bool v) { c.ColumnHead().SetFillBackground(v); }));
    fill->addWidget(Swatch(tabHeader, "ShHColor", 2));
    fill->addStretch(1);
    headHorz = AlignGroup(tabHeader, {"SBHeadLeft", "SBHeadCenter", "SBHeadRight"},
                          [](C& c, int v) { c.ColumnHead().SetHorzAlign(static_cast<TZORHorzAlign>(v)); });
    for (QAbstractButton* b : headHorz->buttons()) fill->addWidget(b);
    Grid(tabHeader)->addLayout(fill, 6, 0, 1, 4);
  }
  Grid(tabHeader)->setRowStretch(7, 1);

  // ---- the footer tab
  label(tabFooter, "labFootFormat", 0, 0);
  place(tabFooter, Line(tabFooter, "edFooterFormat", [](C& c, const QString& v) { c.ColumnFoot().SetFormat(v); }), 0, 1, 3);
  label(tabFooter, "LabFFont", 1, 0);
  place(tabFooter, Fonts(tabFooter, "CBoxFFont", foot), 1, 1, 3);
  label(tabFooter, "LabFFHeight", 2, 0);
  place(tabFooter, Spin(tabFooter, "seFootFontHeight", 1, 300, 0.1, 1, [](C& c, float v) { c.ColumnFoot().SetFontHeight(v); }), 2, 1);
  label(tabFooter, "Label4", 2, 2);
  place(tabFooter, Swatch(tabFooter, "ShFFontColor", 5), 2, 3);
  label(tabFooter, "LabFHeight", 3, 0);
  place(tabFooter, Spin(tabFooter, "seHeightFoot", 1, 1000, 0.1, 1, [](C& c, float v) { c.ColumnFoot().SetHeight(v); }), 3, 1);
  QButtonGroup* footHorz;
  {
    auto* styles = new QHBoxLayout;
    styles->addWidget(Check(tabFooter, "ckFootBold", [](C& c, bool v) { c.ColumnFoot().SetBold(v); }));
    styles->addWidget(Check(tabFooter, "ckFootItalic", [](C& c, bool v) { c.ColumnFoot().SetItalic(v); }));
    styles->addWidget(Check(tabFooter, "ckFootUnderline", [](C& c, bool v) { c.ColumnFoot().SetUnderline(v); }));
    styles->addStretch(1);
    Grid(tabFooter)->addLayout(styles, 4, 0, 1, 4);
    auto* fill = new QHBoxLayout;
    fill->addWidget(Check(tabFooter, "ckFootFill", [](C& c, bool v) { c.ColumnFoot().SetFillBackground(v); }));
    fill->addWidget(Swatch(tabFooter, "ShFColor", 4));
    fill->addStretch(1);
    footHorz = AlignGroup(tabFooter, {"SBFLeft", "SBFCenter", "SBFRight"},
                          [](C& c, int v) { c.ColumnFoot().SetHorzAlign(static_cast<TZORHorzAlign>(v)); });
    for (QAbstractButton* b : footHorz->buttons()) fill->addWidget(b);
    Grid(tabFooter)->addLayout(fill, 5, 0, 1, 4);
  }
  {
    fFooterGroup = new QButtonGroup(this);
    auto* aggregates = new QGridLayout;
    // The index in this list is both the button id and the stored TZORFooter value. Reordering the
    // names without the enum would save a different aggregate from the one shown.
    const char* names[] = {"rcNone", "rcCount", "rcMin", "rcMax", "rcSum", "rcMean", "rcMedian", "rcVariance", "rcStdDev"};
    for (int k = 0; k < 9; ++k) {
      auto* r = new QRadioButton(tabFooter);
      r->setObjectName(QLatin1String(names[k]));
      fFooterGroup->addButton(r, k);
      // Three buttons to a row: rcSum has k = 4 and lands in row 1, column 1.
      aggregates->addWidget(r, k / 3, k % 3);
    }
    Grid(tabFooter)->addLayout(aggregates, 6, 0, 1, 4);
    // Changing the choice fires twice, once for the released button and once for the pressed one.
    // Going from rcNone to rcSum gives (0, false) and (4, true); the test on aOn drops the first.
    connect(fFooterGroup, &QButtonGroup::idToggled, this, [this](int aId, bool aOn) {
      TKVNColumn* c = Chosen();
      if (fIntro || c == nullptr || !aOn) return;
      c->ColumnFoot().SetFooter(static_cast<TZORFooter>(aId));
    });
  }
  Grid(tabFooter)->setRowStretch(7, 1);

  // The header and footer controls shown from the column.
  fShow.push_back([this, headHorz, footHorz](C& c) {
    const auto checkAlign = [](QButtonGroup* aGroup, TZORHorzAlign aAlign) {
      aGroup->setExclusive(false);
      for (QAbstractButton* b : aGroup->buttons()) b->setChecked(aGroup->id(b) == static_cast<int>(aAlign));
      aGroup->setExclusive(true);
    };
    const TKVNColumnHeader& h = c.ColumnHead();
    Control<QCheckBox>("CBVisibleHead")->setChecked(h.Visible());
    Control<QDoubleSpinBox>("seHeightHead")->setValue(h.Height());
    Control<QCheckBox>("ckHeadFill")->setChecked(h.FillBackground());
    Control<QDoubleSpinBox>("seHeadInterline")->setValue(h.Interline());
    Control<QLineEdit>("edHeaderText")->setText(h.Text());
    Control<QDoubleSpinBox>("seHeadFontHeight")->setValue(h.FontHeight());
    Control<QCheckBox>("ckHeadBold")->setChecked(h.Bold());
    Control<QCheckBox>("ckHeadItalic")->setChecked(h.Italic());
    Control<QCheckBox>("ckHeadUnderline")->setChecked(h.Underline());
    checkAlign(headHorz, h.HorzAlign());
    const TKVNColumnFooter& f = c.ColumnFoot();
    Control<QCheckBox>("ckFootFill")->setChecked(f.FillBackground());
    Control<QDoubleSpinBox>("seHeightFoot")->setValue(f.Height());
    Control<QDoubleSpinBox>("seFootFontHeight")->setValue(f.FontHeight());
    Control<QCheckBox>("ckFootBold")->setChecked(f.Bold());
    Control<QCheckBox>("ckFootItalic")->setChecked(f.Italic());
    Control<QCheckBox>("ckFootUnderline")->setChecked(f.Underline());
    checkAlign(footHorz, f.HorzAlign());
    Control<QLineEdit>("edFooterFormat")->setText(f.Format());
    // The footer value is used directly as a button id, so it has to lie between 0 and 8, the ids
    // given out when the radio buttons were made.
    fFooterGroup->button(static_cast<int>(f.Footer()))->setChecked(true);
    fSwatches[0]->SetColor(c.ColumnRow().BackColor());
    fSwatches[1]->SetColor(c.ColumnRow().FontColor());
    fSwatches[2]->SetColor(h.BackColor());
    fSwatches[3]->SetColor(h.FontColor());
    fSwatches[4]->SetColor(f.BackColor());
    fSwatches[5]->SetColor(f.FontColor());
  });

  fButOK = new QPushButton(this);
  fButOK->setObjectName(QStringLiteral("butOK"));
  fButCancel = new QPushButton(this);
  fButCancel->setObjectName(QStringLiteral("butCancel"));
  fButOK->setAutoDefault(false);
  fButCancel->setAutoDefault(false);

  auto* moves = new QHBoxLayout;
  moves->addWidget(fButAdd);
  moves->addWidget(fButDelete);
  moves->addWidget(fButUp);
  moves->addWidget(fButDown);
  auto* left = new QVBoxLayout;
  left->addWidget(fLbColumns, 1);
  left->addLayout(moves);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(fPColumns, 1);
  // Kept so that Ini can add a stretch to this row when it hides the tabs.
  fTop = top;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(fButOK);
  buttons->addWidget(fButCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  // Ignored while fIntro is set, because adding, deleting and moving change the list and fColumns
  // in separate steps. Those methods call MoveButtons and ShowColumn themselves once both agree
  // again.
  connect(fLbColumns, &QListWidget::currentRowChanged, this, [this] {
    if (fIntro) return;
    MoveButtons();
    ShowColumn();
  });
  connect(fButAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(fButDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(fButUp, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(fButDown, &QPushButton::clicked, this, [this] { Move(1); });
  connect(fButOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(fButCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TfEdTable::~TfEdTable() = default;

// ------------------------------------------------------------ control builders

QCheckBox* TfEdTable::Check(QWidget* aTab, const char* aName, std::function<void(TKVNColumn&, bool)> aWrite)
{
  auto* box = new QCheckBox(aTab);
  box->setObjectName(QLatin1String(aName));
  // The column is looked up when the signal arrives, not when the box is built, so one control
  // serves whichever column is picked. The builder covers only the way from control to column; the
  // constructor adds the matching closure to fShow.
  connect(box, &QCheckBox::toggled, this, [this, aWrite](bool aOn) {
    if (TKVNColumn* c = Chosen(); c != nullptr && !fIntro) aWrite(*c, aOn);
  });
  return box;
}

QDoubleSpinBox* TfEdTable::Spin(QWidget* aTab, const char* aName, double aMin, double aMax, double aStep,
                                int aDecimals, std::function<void(TKVNColumn&, float)> aWrite)
{
  auto* spin = new QDoubleSpinBox(aTab);
  spin->setObjectName(QLatin1String(aName));
  spin->setDecimals(aDecimals);
  spin->setRange(aMin, aMax);
  spin->setSingleStep(aStep);
  // Connected after setRange on purpose: a new spin box holds 0, and a minimum above that moves
  // the value, which would otherwise fire this handler during construction.
  connect(spin, &QDoubleSpinBox::valueChanged, this, [this, aWrite](double aValue) {
    if (TKVNColumn* c = Chosen(); c != nullptr && !fIntro) aWrite(*c, static_cast<float>(aValue));
  });
  return spin;
}

QLineEdit* TfEdTable::Line(QWidget* aTab, const char* aName, std::function<void(TKVNColumn&, const QString&)> aWrite)
{
  auto* edit = new QLineEdit(aTab);
  edit->setObjectName(QLatin1String(aName));
  // textChanged also fires for setText, so the test of fIntro is what keeps ShowColumn from
  // writing into the column it is reading.
  connect(edit, &QLineEdit::textChanged, this, [this, aWrite](const QString& aText) {
    if (TKVNColumn* c = Chosen(); c != nullptr && !fIntro) aWrite(*c, aText);
  });
  return edit;
}

QComboBox* TfEdTable::Fonts(QWidget* aTab, const char* aName, std::function<TKVNTableCell&(TKVNColumn&)> aCell)
{
  auto* combo = new QComboBox(aTab);
  combo->setObjectName(QLatin1String(aName));
  connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, aCell](int aIndex) {
    // An index of -1 means that no entry is selected, for instance after the combo was cleared;
    // the column then keeps its font name.
    if (TKVNColumn* c = Chosen(); c != nullptr && !fIntro && aIndex >= 0) aCell(*c).SetFontName(combo->itemText(aIndex));
  });
  // Registers the way back as well, so a call to Fonts needs no separate entry in fShow, unlike
  // Check, Spin and Line.
  fShow.push_back([combo, aCell](TKVNColumn& c) { itemdlg::SelectEntry(combo, aCell(c).FontName()); });
  return combo;
}

itemdlg::TColorSwatch* TfEdTable::Swatch(QWidget* aTab, const char* aName, int aTag)
{
  auto* swatch = new itemdlg::TColorSwatch(aTab);
  swatch->setObjectName(QLatin1String(aName));
  // The tag is the slot in fSwatches and also tells SwatchClick which colour to edit: even tags
  // are backgrounds, odd ones font colours, with 0 and 1 for the row, 2 and 3 for the header, 4
  // and 5 for the footer. A tag used twice would replace the earlier swatch.
  fSwatches[static_cast<std::size_t>(aTag)] = swatch;
  connect(swatch, &QToolButton::clicked, this, [this, aTag] { SwatchClick(aTag); });
  return swatch;
}

QButtonGroup* TfEdTable::AlignGroup(QWidget* aTab, const std::array<const char*, 3>& aNames,
                                    std::function<void(TKVNColumn&, int)> aWrite)
{
  // The direction is taken from the first object name: sbColVertTop gives the vertical icons and
  // tips, SBHeadLeft the horizontal ones. Renaming that button can therefore change the pictures
  // of the whole group.
  const bool vertical = QByteArray(aNames[0]).endsWith("Top");
  auto* group = new QButtonGroup(this);
  for (int k = 0; k < 3; ++k) {
    auto* b = new QToolButton(aTab);
    b->setObjectName(QLatin1String(aNames[k]));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    b->setIcon(AlignIcon(vertical, k));
    static const char* const kTips[2][3] = {{"Left", "Center", "Right"}, {"Top", "Center", "Bottom"}};
    b->setToolTip(QLatin1String(kTips[vertical ? 1 : 0][k]));
    group->addButton(b, k);
  }
  // idClicked comes from a click and not from setChecked, so showing a column does not trigger it
  // and no test of fIntro is needed.
  connect(group, &QButtonGroup::idClicked, this, [this, aWrite](int aId) {
    if (TKVNColumn* c = Chosen()) aWrite(*c, aId);
  });
  return group;
}

// ------------------------------------------------------------ the dialog

bool TfEdTable::Ini(TKVNBaseLabel& aLab)
{
  // Prepares the dialog for the selected table and returns true if its columns can be edited. It
  // returns false when no field is available, which includes the case that the selection is not a
  // table. The pointer to the label is kept for Apply, so the label has to outlive the use of the
  // dialog.
  fLabel = &aLab;
  // The cast gives null when the selected item is something other than a table. The code below
  // then loads no columns and ends in the branch without fields.
  fItem = dynamic_cast<TKVNBaseTable*>(aLab.Select());
  fIntro = true;

  // The texts.
  setWindowTitle(Prop("Table"));
  fPColumns->setTabText(0, Dia("Column"));
  fPColumns->setTabText(1, Dia("Header"));
  fPColumns->setTabText(2, Dia("Footer"));
  fButAdd->setText(Dia("Add"));
  fButDelete->setText(Dia("Delete"));
  fButOK->setText(Dia("Ok"));
  fButCancel->setText(Dia("Cancel"));
  // Labels are tried first, then buttons, which covers check boxes and radio buttons too. A name
  // that matches neither is skipped silently, so a typing error shows up only as a missing text.
  const auto text = [this](const char* aName, const QString& aText) {
    if (auto* w = findChild<QLabel*>(QLatin1String(aName)))
      w->setText(aText);
    else if (auto* b = findChild<QAbstractButton*>(QLatin1String(aName)))
      b->setText(aText);
  };
  text("ckFixed", Prop("Fixed"));
  for (const char* n : {"ckFillCol", "ckHeadFill", "ckFootFill"}) text(n, Prop("Fill"));
  text("labColWidth", Prop("Width") + QStringLiteral(" (%)"));
  for (const char* n : {"labColFormat", "labFootFormat"}) text(n, Prop("Format"));
  for (const char* n : {"labColFont", "labHeadFont", "LabFFont"}) text(n, Prop("FontName"));
  for (const char* n : {"labColFontColor", "labHeadColFont", "Label4"}) text(n, Prop("Color"));
  for (const char* n : {"labColHeight", "labHeightHead", "LabFHeight"}) text(n, Prop("Height"));
  for (const char* n : {"labColFontHeight", "LabHFontHeight", "LabFFHeight"}) text(n, Prop("FontHeight"));
  text("labColField", Prop("Field"));
  for (const char* n : {"labColInterline", "labHeadInterline"}) text(n, Prop("Iterline"));
  for (const char* n : {"ckColBold", "ckHeadBold", "ckFootBold"}) text(n, Prop("Bold"));
  for (const char* n : {"ckColItalic", "ckHeadItalic", "ckFootItalic"}) text(n, Prop("Italic"));
  for (const char* n : {"ckColUnderline", "ckHeadUnderline", "ckFootUnderline"}) text(n, Prop("Underline"));
  text("ckWrapText", Prop("WrapText"));
  text("CBVisibleHead", Prop("Visible"));
  text("labHeadText", Prop("Title"));
  text("rcNone", TKVNMsg::GetListValue(QStringLiteral("None")));
  const char* aggregates[][2] = {{"rcCount", "Count"}, {"rcMin", "Min"},       {"rcMax", "Max"},
                                 {"rcSum", "Sum"},     {"rcMean", "Mean"},     {"rcMedian", "Median"},
                                 {"rcVariance", "Variance"}, {"rcStdDev", "StdDev"}};
  for (const auto& a : aggregates) text(a[0], Dia(a[1]));

  // Runs while fIntro is still set, so the index changes caused by filling the combos are not
  // taken for a choice of font.
  for (const char* n : {"CBoxHFont", "CBoxFFont", "CBoxColFont"})
    itemdlg::FillFontList(aLab, this, Control<QComboBox>(n));
  fPColumns->setCurrentIndex(1);
  fIntro = false;

  // The columns: copies, so that Cancel leaves the table untouched.
  fColumns.clear();
  // fIntro is already off here. fColumns was emptied first, so Chosen() returns null for any
  // signal raised by clearing the list or the combo, and no handler touches a column.
  fLbColumns->clear();
  fCBoxFields->clear();
  // The table counts its columns from 1, the vector from 0: column 1 becomes fColumns[0].
  if (fItem != nullptr)
    for (std::int32_t k = 1; k <= fItem->ColumnCount(); ++k) fColumns.push_back(Detached(*fItem->GetColumn(k)));
  // The baseline for Apply is taken before a first column may be added below, so that such a
  // column counts as a change.
  fOriginal = Records(fColumns);

  QStringList fields;
  if (fItem != nullptr) {
    aLab.GetDetailFields(fields, QString(), fItem->Detail());
    // The first name returned is not offered for a column. A list holding just that one name
    // therefore ends up empty and takes the branch below.
    if (!fields.isEmpty()) fields.removeFirst();
  }
  if (fields.isEmpty()) {
    // Nothing can be chosen for a column: the dialog can only be closed, and
    // the table keeps its columns.
    if (fItem != nullptr) ShowMessage(Dia("NoFields"));
    fPColumns->hide();
    // The list keeps its place on the left.
    fTop->addStretch(1);
    // Cancel is left out of this list and remains the button that closes the dialog. The Insert
    // key is blocked too, since keyPressEvent asks whether Add is enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{fButAdd, fButDelete, fButUp, fButDown, fButOK})
      w->setEnabled(false);
    return false;
  }
  // Set again because filling the combo and the list changes their current entries, and those
  // signals must not write the first field into a column.
  fIntro = true;
  fCBoxFields->addItems(fields);
  fCBoxFields->setCurrentIndex(0);
  // The list shows the header text, which may differ from the field name; picking a field later
  // replaces the entry with that name.
  for (const auto& c : fColumns) fLbColumns->addItem(c->ColumnHead().Text());
  fIntro = false;
  // A table without columns asks for one straight away. The buttons and tabs are brought up to
  // date first, because AddClick returns early when no name is given and would leave them as they
  // were.
  if (fColumns.empty()) {
    MoveButtons();
    ShowColumn();
    AddClick();
  } else {
    // The signal from this selection runs MoveButtons and ShowColumn through the currentRowChanged
    // handler.
    fLbColumns->setCurrentRow(0);
  }
  return true;
}

// A list row and its column share the same index. The bounds test covers an empty selection (row
// -1) and moments when the list and the vector differ in length. The pointer stays valid until
// that column is erased.
TKVNColumn* TfEdTable::Chosen() const
{
  const int row = fLbColumns->currentRow();
  if (row < 0 || row >= static_cast<int>(fColumns.size())) return nullptr;
  return fColumns[static_cast<std::size_t>(row)].get();
}

void TfEdTable::MoveButtons()
{
  itemdlg::UpdateMoveButtons(fLbColumns, fButUp, fButDown);
  fButDelete->setEnabled(Chosen() != nullptr);
}

void TfEdTable::ShowColumn()
{
  TKVNColumn* c = Chosen();
  // Without a column the tabs would edit nothing.
  fPColumns->setEnabled(c != nullptr);
  if (c == nullptr || fIntro) return;
  fIntro = true;
  // The field combo is handled here and not through fShow. fIntro is set around both steps, as its
  // handler would otherwise overwrite the header and row texts.
  itemdlg::SelectEntry(fCBoxFields, c->Field());
  for (const auto& show : fShow) show(*c);
  fIntro = false;
}

// Insert works like the Add button. The enabled state has to be checked by hand, because a key
// press does not pass through the button.
void TfEdTable::keyPressEvent(QKeyEvent* aEvent)
{
  if (aEvent->key() == Qt::Key_Insert && fButAdd->isEnabled()) {
    AddClick();
    return;
  }
  QDialog::keyPressEvent(aEvent);
}

// Gives every column that is not fixed the same percentage. A width typed for such a column lasts
// only until the next add or delete; marking it as fixed keeps it.
void TfEdTable::ShareWidths()
{
  const float share = TKVNBaseTable::FreeColumnShare(fColumns);
  for (const auto& c : fColumns)
    if (!c->FixedWidth()) c->SetPercent(share);
}

void TfEdTable::AddClick()
{
  if (fItem == nullptr) return;
  // An empty name counts as a cancelled question: nothing is added and fIntro has not been touched
  // yet.
  const QString name = AskName(Dia("AddColumn"), Prop("Name"));
  if (name.isEmpty()) return;
  fIntro = true;
  // As the table adds one: the header and row styles of column 1, the name
  // as both texts, no field, and the widths shared again.
  auto c = std::make_unique<TKVNColumn>(nullptr);
  // The footer style is not copied, so a new column starts with the default footer. Without any
  // column to copy from, the header and row keep their defaults too.
  if (!fColumns.empty()) {
    c->ColumnHead().CopyStyle(fColumns.front()->ColumnHead());
    c->ColumnRow().CopyStyle(fColumns.front()->ColumnRow());
  }
  c->ColumnHead().SetText(name);
  c->ColumnRow().SetText(name);
  fColumns.push_back(std::move(c));
  // Has to follow push_back, so that the new column is counted and receives a share itself.
  ShareWidths();
  fLbColumns->addItem(name);
  fLbColumns->setCurrentRow(fLbColumns->count() - 1);
  fIntro = false;
  // These calls come after fIntro is cleared, because ShowColumn returns early while it is set and
  // the handler ignored the selection made above.
  MoveButtons();
  ShowColumn();
}

void TfEdTable::DeleteClick()
{
  if (fIntro || Chosen() == nullptr) return;
  const int row = fLbColumns->currentRow();
  fIntro = true;
  fColumns.erase(fColumns.begin() + row);
  // takeItem removes the entry from the list and passes ownership to the caller, so it has to be
  // deleted here. The row was read beforehand, as the current row may change once the entry is
  // gone.
  delete fLbColumns->takeItem(row);
  ShareWidths();
  // The first column is picked after a deletion, whichever one was removed; -1 clears the
  // selection when none is left, and ShowColumn then disables the tabs.
  fLbColumns->setCurrentRow(fColumns.empty() ? -1 : 0);
  fIntro = false;
  MoveButtons();
  ShowColumn();
}

void TfEdTable::Move(int aStep)
{
  const int row = fLbColumns->currentRow();
  const int to = row + aStep;
  // The range test alone is not enough: with nothing selected, row is -1 and a step of 1 gives to
  // = 0, which looks valid. Chosen() catches that case.
  if (Chosen() == nullptr || to < 0 || to >= static_cast<int>(fColumns.size())) return;
  fIntro = true;
  std::swap(fColumns[static_cast<std::size_t>(row)], fColumns[static_cast<std::size_t>(to)]);
  // The entry is taken out before it is inserted, so the target index refers to the shortened
  // list. With A B C, moving B down takes row 1, leaves A C and inserts at 2, giving A C B, which
  // matches the swap in fColumns.
  fLbColumns->insertItem(to, fLbColumns->takeItem(row));
  fLbColumns->setCurrentRow(to);
  fIntro = false;
  MoveButtons();
  ShowColumn();
}

void TfEdTable::SwatchClick(int aTag)
{
  TKVNColumn* c = Chosen();
  if (fIntro || c == nullptr) return;
  // Tag 3, for example, is not below 2 but below 4, so it means the header, and 3 % 2 = 1 selects
  // the font colour.
  TKVNTableCell& cell = aTag < 2 ? static_cast<TKVNTableCell&>(c->ColumnRow())
                        : aTag < 4 ? static_cast<TKVNTableCell&>(c->ColumnHead())
                                   : static_cast<TKVNTableCell&>(c->ColumnFoot());
  const bool back = aTag % 2 == 0;
  TAlphaColor color = back ? cell.BackColor() : cell.FontColor();
  // The dialog starts from the current colour and works on a local copy, so a refusal leaves the
  // column as it was.
  if (!PickColor(color)) return;
  if (back)
    cell.SetBackColor(color);
  else
    cell.SetFontColor(color);
  // Reads the colour back from the cell, so the swatch shows what the setter stored.
  fSwatches[static_cast<std::size_t>(aTag)]->SetColor(back ? cell.BackColor() : cell.FontColor());
}

void TfEdTable::Apply()
{
  if (fItem == nullptr) return;
  const QByteArray now = Records(fColumns);
  // With identical records no command is made and fApplied stays as it is. An edit that was undone
  // by hand counts as no change.
  if (now == fOriginal) return;
  TKVNUpdateScope scope(*fLabel, true);
  // Removing and rebuilding the columns happens inside one command, so the replacement is recorded
  // as a single change of the item.
  TKVNRecordCmd::Change(*fItem, [this] {
    while (fItem->ColumnCount() > 0) fItem->Remove(fItem->ColumnCount());
    // The old columns were removed from the last one down. The new ones are created by the table
    // itself with empty texts and then filled from the records, so they belong to the table while
    // the detached copies stay with the dialog.
    for (const auto& c : fColumns) ReadColumn(*fItem->AddColumn(QString(), QString()), ColumnRecord(*c));
    // Comes last, when all columns have their final widths and heights.
    fItem->CellRecalc(-1);
  });
  // The new state becomes the baseline, so a second call without further edits does nothing.
  fOriginal = now;
  fApplied = true;
}

void TfEdTable::OkClick()
{
  // This is the route by which edits reach the table; Cancel calls reject() directly and skips
  // Apply.
  dlg::ApplyAndAccept(this, [this] { Apply(); });
}
