/*
 * Builds the settings dialog in code and carries values between its controls and the design
 * surface. The constructor creates the controls without texts or current values; Ini then supplies
 * both, and Apply writes the controls back, so the calls have to come in that order. Parallel
 * tables tie the snap and ruler checkboxes to their enum values by index. Colours are held in
 * swatches, small frames that ask a replaceable chooser for a new colour when pressed.
 */
#include "editor/settings_dialog.h"

#include "document/base_label.h"
#include "document/settings.h"
#include "editor/editor.h"
#include "foundation/msg.h"
#include "foundation/units.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

bool ChooseColorWithDialog(QWidget* aParent, TAlphaColor& aColor)
{
  // The dialog returns an invalid colour when it is cancelled, and aColor must then stay as it
  // was, so it is written only after the check.
  const QColor c = QColorDialog::getColor(QColor::fromRgba(aColor), aParent);
  if (!c.isValid()) return false;
  aColor = c.rgba();
  return true;
}

namespace {

QString Edi(const char* aKey) { return TKVNMsg::GetEditorValue(QLatin1String(aKey)); }

// The snap kinds of TfSettings::SnapBoxes, in their order, with their texts.
constexpr std::array<TZORSnap, 9> kSnaps = {TZORSnap::snGrid,     TZORSnap::snEnd,     TZORSnap::snMiddle,
                                            TZORSnap::snCenter,   TZORSnap::snTangent, TZORSnap::snPerpendicular,
                                            TZORSnap::snRefSymbol, TZORSnap::snCross,  TZORSnap::snPoint};
// Text i belongs to kind i of kSnaps and to SnapBoxes[i], so a kind added or moved in one has to
// be added or moved in all three. The ruler tables below work the same way with RulerBoxes.
constexpr std::array<const char*, 9> kSnapTexts = {"SnapGrid", "EndPoint",      "MiddlePoint", "CenterPoint", "TangentPoint",
                                                   "PerpendicularPoint", "RefSymbol", "CrossPoint", "Point"};
constexpr std::array<TZORRulerView, 4> kRulers = {TZORRulerView::rvRight, TZORRulerView::rvLeft, TZORRulerView::rvTop,
                                                  TZORRulerView::rvBottom};
constexpr std::array<const char*, 4> kRulerTexts = {"RightRuler", "LeftRuler", "TopRuler", "BottomRuler"};

// The keyboard move step's limits: 1 micrometre to 1 metre.

}  // namespace

// ---------------------------------------------------------------- swatch

TColorSwatch::TColorSwatch(QWidget* aParent) : QFrame(aParent)
{
  setFrameShape(QFrame::Box);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(40, 18);
  // Without this the frame would not paint the Window colour of its palette, and SetColor would
  // have no visible effect.
  setAutoFillBackground(true);
  SetColor(fColor);
}

void TColorSwatch::SetColor(TAlphaColor aValue)
{
  fColor = aValue;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(aValue));
  setPalette(pal);
}

void TColorSwatch::mousePressEvent(QMouseEvent* aEvent)
{
  // The chooser works on a copy, so one that changes its argument and then reports false still
  // leaves the swatch alone. With no chooser set, the system dialog is used.
  TAlphaColor c = fColor;
  const TChooser choose = fChooser ? fChooser : TChooser(ChooseColorWithDialog);
  if (choose(this, c)) SetColor(c);
  aEvent->accept();
}

// ---------------------------------------------------------------- dialog

TfSettings::TfSettings(QWidget* aParent) : QDialog(aParent, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
{
  resize(468, 456);
  auto* grid = new QGridLayout(this);

  auto* gridBox = new QGroupBox(this);
  // Ini finds this box by its object name, so the two names must match. The three radio buttons
  // share it as parent, which makes Qt keep at most one of them checked.
  gridBox->setObjectName(QStringLiteral("RGrid"));
  auto* gl = new QVBoxLayout(gridBox);
  RB1 = new QRadioButton(gridBox);
  RB2 = new QRadioButton(gridBox);
  RB3 = new QRadioButton(gridBox);
  for (QRadioButton* rb : {RB1, RB2, RB3}) gl->addWidget(rb);
  grid->addWidget(gridBox, 0, 0);

  auto* values = new QFormLayout;
  const auto swatch = [&] { return new TColorSwatch(this); };
  // The ranges are left out because they depend on the editor; Ini sets them. Two decimals means
  // that values are rounded, for example 1.234 to 1.23.
  const auto spin = [&](double aStep) {
    auto* s = new QDoubleSpinBox(this);
    s->setDecimals(2);
    s->setSingleStep(aStep);
    return s;
  };
  shpGridColor = swatch();
  shpUnitColor = swatch();
  seGridX = spin(0.1);
  seGridY = spin(0.1);
  seMoveX = spin(0.5);
  seMoveY = spin(0.5);
  SEGap = new QSpinBox(this);
  SEGap->setRange(0, 30);
  // Each row gets an empty label, which SetRowLabel later finds through its field and fills with
  // text.
  for (QWidget* w : std::initializer_list<QWidget*>{shpGridColor, shpUnitColor, seGridX, seGridY, seMoveX, seMoveY, SEGap})
    values->addRow(new QLabel(this), w);
  grid->addLayout(values, 0, 1);

  auto* lines = new QFormLayout;
  ckShowSizes = new QCheckBox(this);
  shSizeColor = swatch();
  ckShowRefLines = new QCheckBox(this);
  shRefLinesColor = swatch();
  ckShowAlignLines = new QCheckBox(this);
  shAlignLinesColor = swatch();
  shAlignTextColor = swatch();
  ckOrtoLines = new QCheckBox(this);
  lines->addRow(ckShowSizes);
  lines->addRow(new QLabel(this), shSizeColor);
  lines->addRow(ckShowRefLines);
  lines->addRow(new QLabel(this), shRefLinesColor);
  lines->addRow(ckShowAlignLines);
  lines->addRow(new QLabel(this), shAlignLinesColor);
  lines->addRow(new QLabel(this), shAlignTextColor);
  lines->addRow(ckOrtoLines);
  grid->addLayout(lines, 1, 0);

  auto* snaps = new QVBoxLayout;
  // The loop variable is a reference to the pointer in the array, so creating the box also stores
  // it at the index that the kind tables rely on.
  for (QCheckBox*& box : SnapBoxes) snaps->addWidget(box = new QCheckBox(this));
  for (QCheckBox*& box : RulerBoxes) snaps->addWidget(box = new QCheckBox(this));
  grid->addLayout(snaps, 1, 1);

  auto* term = new QGroupBox(this);
  term->setObjectName(QStringLiteral("gbLineTerm"));
  auto* tl = new QFormLayout(term);
  shpTermColor = new TColorSwatch(term);
  shpFillTermColor = new TColorSwatch(term);
  spinEdTermSize = new QDoubleSpinBox(term);
  spinEdTermSize->setRange(0.5, 10);
  spinEdTermSize->setSingleStep(0.1);
  spinEdTermSize->setDecimals(1);
  tl->addRow(new QLabel(term), shpTermColor);
  tl->addRow(new QLabel(term), shpFillTermColor);
  tl->addRow(new QLabel(term), spinEdTermSize);
  grid->addWidget(term, 2, 0, 1, 2);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Ini looks the buttons up by these names to replace their standard texts.
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("butOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("butCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 3, 0, 1, 2);
}

void TfSettings::SetColorChooser(const TColorSwatch::TChooser& aChooser)
{
  // The search goes through all descendants, so the two swatches inside the terminator box are
  // reached as well as those directly under the dialog.
  for (TColorSwatch* s : findChildren<TColorSwatch*>()) s->SetChooser(aChooser);
}

namespace {

// The label of the form row that holds aField.
void SetRowLabel(QWidget* aField, const QString& aText)
{
  // labelForField returns null for a form that does not hold the field, so only the right one of
  // the dialog's three forms changes.
  for (QFormLayout* form : aField->window()->findChildren<QFormLayout*>())
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(aField))) label->setText(aText);
}

}  // namespace

// Can be called again for another surface, since it only overwrites texts, ranges and values and
// adds no controls.
void TfSettings::Ini(TKVNBaseLabel& aLabel, TKVNBaseEditor& aEditor)
{
  setWindowTitle(QStringLiteral("    ") + Edi("Settings"));
  findChild<QGroupBox*>(QStringLiteral("RGrid"))->setTitle(Edi("Grid"));
  RB1->setText(Edi("None"));
  RB2->setText(Edi("Points"));
  RB3->setText(Edi("Lines"));
  SetRowLabel(shpGridColor, Edi("GridColor"));
  SetRowLabel(shpUnitColor, Edi("UnitsColor"));
  SetRowLabel(seGridX, Edi("GridX"));
  SetRowLabel(seGridY, Edi("GridY"));
  SetRowLabel(seMoveX, Edi("MoveX"));
  SetRowLabel(seMoveY, Edi("MoveY"));
  SetRowLabel(SEGap, Edi("PickGap"));
  ckShowSizes->setText(Edi("ShowSizes"));
  SetRowLabel(shSizeColor, Edi("SizeColor"));
  ckShowRefLines->setText(Edi("ShowRefLines"));
  SetRowLabel(shRefLinesColor, Edi("RefLinesColor"));
  ckShowAlignLines->setText(Edi("ShowAlignLines"));
  SetRowLabel(shAlignLinesColor, Edi("AlignLinesColor"));
  SetRowLabel(shAlignTextColor, Edi("AlignTextColor"));
  ckOrtoLines->setText(Edi("OrtoLines") + QStringLiteral(" (F8)"));
  for (std::size_t i = 0; i < SnapBoxes.size(); ++i) SnapBoxes[i]->setText(Edi(kSnapTexts[i]));
  for (std::size_t i = 0; i < RulerBoxes.size(); ++i) RulerBoxes[i]->setText(Edi(kRulerTexts[i]));
  findChild<QGroupBox*>(QStringLiteral("gbLineTerm"))->setTitle(TKVNMsg::GetPropValue(QStringLiteral("StartEndLine")));
  SetRowLabel(shpTermColor, TKVNMsg::GetPropValue(QStringLiteral("Color")));
  SetRowLabel(shpFillTermColor, TKVNMsg::GetPropValue(QStringLiteral("BackColor")));
  SetRowLabel(spinEdTermSize, TKVNMsg::GetPropValue(QStringLiteral("Size")));
  findChild<QPushButton*>(QStringLiteral("butOK"))->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Ok")));
  findChild<QPushButton*>(QStringLiteral("butCancel"))->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Cancel")));

  TKVNEditorGrid& g = aEditor.Grid();
  // Qt will not uncheck the checked button of an exclusive group directly. Going from points to
  // lines, the false for RB2 is ignored and the true for RB3 then clears RB2.
  RB1->setChecked(g.Style() == TZORGridDraw::gdNone);
  RB2->setChecked(g.Style() == TZORGridDraw::gdPoints);
  RB3->setChecked(g.Style() == TZORGridDraw::gdLines);
  ckOrtoLines->setChecked(aEditor.OrtoLines());
  SEGap->setValue(aEditor.Gap());
  // Ranges have to come before the values: a spin box clamps to the range it has at that moment,
  // so a value set first could be cut to Qt's default of 0 to 99.99.
  for (QDoubleSpinBox* s : {seGridX, seGridY}) s->setRange(g.MinInc(), g.MaxInc());
  for (QDoubleSpinBox* s : {seMoveX, seMoveY}) s->setRange(aEditor.MinMoveValue(), aEditor.MaxMoveValue());
  seGridX->setValue(g.IncX());
  seGridY->setValue(g.IncY());
  seMoveX->setValue(aEditor.MoveX());
  seMoveY->setValue(aEditor.MoveY());

  TKVNRulers& r = aEditor.Rulers();
  // The surface's colours come from three places: the rulers, these selection colours and the
  // grid. Apply has to write each one back to where it was read.
  const TKVNSelColors& c = aEditor.SelectionColors();
  shSizeColor->SetColor(r.SizeColor());
  ckShowSizes->setChecked(r.ShowSize());
  shAlignLinesColor->SetColor(c.Align);
  ckShowAlignLines->setChecked(r.ShowAlign());
  shAlignTextColor->SetColor(c.AlignText);
  shpGridColor->SetColor(g.StepColor);
  shpUnitColor->SetColor(g.UnitsColor);
  shRefLinesColor->SetColor(c.RefLine);
  ckShowRefLines->setChecked(aEditor.ShowRefLines());
  for (std::size_t i = 0; i < kSnaps.size(); ++i) SnapBoxes[i]->setChecked(aEditor.Snap().Contains(kSnaps[i]));
  for (std::size_t i = 0; i < kRulers.size(); ++i) RulerBoxes[i]->setChecked(r.Visible().Contains(kRulers[i]));
  // The settings object is dereferenced at once, so aLabel must already have one.
  const TKVNSettings& s = *aLabel.Settings();
  shpTermColor->SetColor(s.TermColor());
  shpFillTermColor->SetColor(s.FillTermColor());
  spinEdTermSize->setValue(s.TermSize());
}

TZORGridDraw TfSettings::GridStyle() const
{
  // RB1 needs no test of its own, since no grid is also the answer when nothing is checked.
  if (RB2->isChecked()) return TZORGridDraw::gdPoints;
  if (RB3->isChecked()) return TZORGridDraw::gdLines;
  return TZORGridDraw::gdNone;
}

void TfSettings::Apply(TKVNBaseLabel& aLabel, TKVNBaseEditor& aEditor) const
{
  // In this order: rulers, sizes, reference and align lines, ortho and
  // pick tolerance, snapping, move steps, grid, then the document's part.
  TKVNRulers& r = aEditor.Rulers();
  TZORShowRulers visible;
  for (std::size_t i = 0; i < kRulers.size(); ++i) visible.Set(kRulers[i], RulerBoxes[i]->isChecked());
  r.SetVisible(visible);
  r.SetShowSize(ckShowSizes->isChecked());
  r.SetSizeColor(shSizeColor->Color());
  aEditor.SetShowRefLines(ckShowRefLines->isChecked());
  // A reference to the editor's own colours, so the plain assignments below take effect without a
  // setter.
  TKVNSelColors& c = aEditor.SelectionColors();
  c.RefLine = shRefLinesColor->Color();
  c.Align = shAlignLinesColor->Color();
  r.SetShowAlign(ckShowAlignLines->isChecked());
  c.AlignText = shAlignTextColor->Color();
  aEditor.SetOrtoLines(ckOrtoLines->isChecked());
  aEditor.SetGap(SEGap->value());
  TZORSnapOptions snap;
  for (std::size_t i = 0; i < kSnaps.size(); ++i) snap.Set(kSnaps[i], SnapBoxes[i]->isChecked());
  aEditor.SetSnap(snap);
  aEditor.SetMoveX(static_cast<float>(seMoveX->value()));
  aEditor.SetMoveY(static_cast<float>(seMoveY->value()));
  TKVNEditorGrid& g = aEditor.Grid();
  g.StepColor = shpGridColor->Color();
  g.UnitsColor = shpUnitColor->Color();
  g.SetIncX(static_cast<float>(seGridX->value()));
  g.SetIncY(static_cast<float>(seGridY->value()));
  g.SetStyle(GridStyle());

  TKVNSettings& s = *aLabel.Settings();
  {
    // Groups the three terminator setters into one document update; the braces end it before the
    // repaint below.
    TKVNUpdateScope batch(aLabel);
    s.SetTermColor(shpTermColor->Color());
    s.SetFillTermColor(shpFillTermColor->Color());
    s.SetTermSize(static_cast<float>(spinEdTermSize->value()));
  }
  // Grid and selection colours were assigned directly to fields, so one repaint is asked for at
  // the end, when all values are in.
  aEditor.RepaintSurface();
}
