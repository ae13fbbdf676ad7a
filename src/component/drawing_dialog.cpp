/*
 * Two dialogs that collect values and leave the writing to their caller: one for the drawing's
 * texts, paper size, orientation and scale, the other for a layer's four margins. In both, Ini
 * copies the present values into the boxes, the user edits them, and Values gathers the result;
 * neither dialog changes the label itself. In the drawing dialog a change of scale also refreshes
 * a line of text about the drawing area, except while Ini is loading. Flowcharts have no scale, so
 * that part is hidden for them.
 */
#include "component/drawing_dialog.h"

#include "component/dialog_helpers.h"
#include "component/korvane.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/units.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using dlg::Dia;
using dlg::Pro;

namespace {

QDoubleSpinBox* Decimal(const char* aName, double aMax, double aStep)
{
  auto* box = new QDoubleSpinBox;
  box->setObjectName(QLatin1String(aName));
  // The lower bound of 0 keeps negative lengths out of Values, for paper sizes and margins alike.
  box->setRange(0, aMax);
  box->setSingleStep(aStep);
  box->setDecimals(2);
  return box;
}

QLineEdit* Edit(const char* aName)
{
  auto* e = new QLineEdit;
  e->setObjectName(QLatin1String(aName));
  return e;
}

}  // namespace

TfDrawing::TfDrawing(QWidget* aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("fDrawing"));
  resize(608, 375);
  auto* root = new QVBoxLayout(this);
  auto* cols = new QHBoxLayout;
  auto* texts = new QFormLayout;
  edName = Edit("edName");
  edTitle = Edit("edTitle");
  edAuthor = Edit("edAuthor");
  edProject = Edit("edProject");
  edPromoter = Edit("edPromoter");
  edDate = Edit("edDate");
  memNote = new QPlainTextEdit;
  memNote->setObjectName(QStringLiteral("memNote"));
  memNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  texts->addRow(Pro("DrawingName"), edName);
  texts->addRow(Pro("Title"), edTitle);
  texts->addRow(Dia("Author"), edAuthor);
  texts->addRow(Dia("Project"), edProject);
  texts->addRow(Dia("Promoter"), edPromoter);
  texts->addRow(Dia("Date"), edDate);
  texts->addRow(Pro("Note"), memNote);
  cols->addLayout(texts, 1);
  auto* sheet = new QVBoxLayout;
  auto* paper = new QGroupBox(Pro("PaperSize") + QStringLiteral(" (mm)"));
  auto* pf = new QFormLayout(paper);
  sePaperWidth = Decimal("sePaperWidth", 10000, 0.5);
  sePaperHeight = Decimal("sePaperHeight", 10000, 0.5);
  labUnitWidth = new QLabel;
  labUnitHeight = new QLabel;
  auto* wRow = new QHBoxLayout;
  wRow->addWidget(sePaperWidth);
  wRow->addWidget(labUnitWidth);
  auto* hRow = new QHBoxLayout;
  hRow->addWidget(sePaperHeight);
  hRow->addWidget(labUnitHeight);
  pf->addRow(Pro("Width"), wRow);
  pf->addRow(Pro("Height"), hRow);
  RaBuVer = new QRadioButton(Pro("Vertical"));
  RaBuVer->setObjectName(QStringLiteral("RaBuVer"));
  RaBuVer->setChecked(true);
  RaBuHor = new QRadioButton(Pro("Horizontal"));
  RaBuHor->setObjectName(QStringLiteral("RaBuHor"));
  pf->addRow(RaBuVer, RaBuHor);
  sheet->addWidget(paper);
  auto* sf = new QFormLayout;
  seScale = new QSpinBox;
  seScale->setObjectName(QStringLiteral("seScale"));
  seScale->setRange(1, 5000);
  labScale = new QLabel(Pro("DrawingScale"));
  sf->addRow(labScale, seScale);
  sheet->addLayout(sf);
  labDrawArea = new QLabel;
  labDrawArea->setObjectName(QStringLiteral("labDrawArea"));
  sheet->addWidget(labDrawArea);
  sheet->addStretch();
  cols->addLayout(sheet);
  root->addLayout(cols);
  root->addLayout(dlg::OkCancel(this));
  connect(seScale, &QSpinBox::valueChanged, this, [this] {
    // Ini sets the scale while it loads; the test holds this back, and Ini refreshes the text once
    // itself when all boxes are filled.
    if (!fIntro) UpdateDrawArea();
  });
}

void TfDrawing::Ini(TKorvaneFMX& aLabel)
{
  fLabel = &aLabel;
  fIntro = true;
  setWindowTitle(QStringLiteral("    ") + Pro("Drawing"));
  const TKVNMeasure& m = *aLabel.Measure();
  edName->setText(m.LabelName());
  edAuthor->setText(m.Author());
  edPromoter->setText(m.Promoter());
  edDate->setText(m.Date());
  edTitle->setText(m.Title());
  edProject->setText(m.Project());
  memNote->setPlainText(m.Note());
  // A width of 215.912 shows as 215.91, yet Values hands back 215.912 as long as the user leaves
  // the box alone. A plain setValue would lose the third decimal.
  dlg::SetExact(sePaperWidth, m.PaperWidth());
  dlg::SetExact(sePaperHeight, m.PaperHeight());
  const QString unit = UnitsName(aLabel.Units(), true);
  labUnitWidth->setText(unit);
  labUnitHeight->setText(unit);
  const bool landscape = aLabel.PrintInfo()->Orientation() == TPrinterOrientation::poLandscape;
  // Both buttons sit in the same group box, so Qt allows only one to be checked and ignores
  // unchecking the checked one. Setting both makes sure that one call checks the right button,
  // which then releases the other.
  RaBuHor->setChecked(landscape);
  RaBuVer->setChecked(!landscape);
  const bool flow = aLabel.EditorMode() == TZOREditorMode::emFlowChart;
  seScale->setVisible(!flow);
  labScale->setVisible(!flow);
  labDrawArea->setVisible(!flow);
  if (!flow) {
    // The limit has to be set before the value: with the constructor's limit of 5000, a scale of
    // 7500 would be cut to 5000. Both numbers are reduced in 64 bits first, because a cast to int
    // of anything above 2147483647 would not keep its value.
    seScale->setMaximum(static_cast<int>(std::min<std::int64_t>(m.MaxDrawScale(), 2147483647)));
    seScale->setValue(static_cast<int>(std::min<std::int64_t>(m.DrawScale(), seScale->maximum())));
  }
  fIntro = false;
  UpdateDrawArea();
}

QString TfDrawing::DrawAreaText() const { return labDrawArea->text(); }

void TfDrawing::UpdateDrawArea()
{
  // Without a label there is nothing to compute from, and a flowchart has no scale; in both cases
  // the text is emptied.
  if (fLabel == nullptr || fLabel->EditorMode() == TZOREditorMode::emFlowChart) {
    labDrawArea->clear();
    return;
  }
  // Works from what the boxes show at this moment, so the text follows the user's edits before
  // anything reaches the drawing.
  labDrawArea->setText(DrawingAreaText(*fLabel, seScale->value(), sePaperWidth->value(), sePaperHeight->value()));
}

// Reads the controls only, so it can be called repeatedly and after the dialog has closed, as long
// as the dialog object and the label given to Ini still exist.
TKVNDrawingSheetValues TfDrawing::Values() const
{
  TKVNDrawingSheetValues v;
  v.Name = edName->text();
  // One button is enough, as the two exclude each other: not vertical means landscape.
  v.Portrait = RaBuVer->isChecked();
  // A flowchart keeps scale 1.
  v.DrawScale = fLabel != nullptr && fLabel->EditorMode() == TZOREditorMode::emFlowChart ? 1 : seScale->value();
  v.PaperWidth = static_cast<float>(dlg::ExactValue(sePaperWidth));
  v.PaperHeight = static_cast<float>(dlg::ExactValue(sePaperHeight));
  v.Title = edTitle->text();
  v.Author = edAuthor->text();
  v.Date = edDate->text();
  v.Promoter = edPromoter->text();
  v.Note = memNote->toPlainText();
  v.Project = edProject->text();
  return v;
}

// ---------------------------------------------------------------- back margins

TfBackMargins::TfBackMargins(QWidget* aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("fBackMargins"));
  resize(399, 198);
  setWindowTitle(Dia("BackMargins"));
  auto* root = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  seMarginTop = Decimal("seMarginTop", 1000, 0.1);
  seMarginLeft = Decimal("seMarginLeft", 1000, 0.1);
  seMarginBottom = Decimal("seMarginBottom", 1000, 0.1);
  seMarginRight = Decimal("seMarginRight", 1000, 0.1);
  f->addRow(Pro("Top"), seMarginTop);
  f->addRow(Pro("Left"), seMarginLeft);
  f->addRow(Dia("Bottom"), seMarginBottom);
  f->addRow(Dia("Right"), seMarginRight);
  root->addLayout(f);
  root->addLayout(dlg::OkCancel(this));
}

void TfBackMargins::Ini(TKorvaneFMX& aLabel, std::int32_t aIndex)
{
  const TKVNLayer* layer = aLabel.GetLayer(aIndex);
  // An index without a layer leaves the boxes untouched, which in a new dialog means four zeros.
  if (layer == nullptr) return;
  seMarginTop->setValue(layer->ImgMarTop());
  seMarginLeft->setValue(layer->ImgMarLeft());
  seMarginBottom->setValue(layer->ImgMarBottom());
  seMarginRight->setValue(layer->ImgMarRight());
}

TKVNBackMargins TfBackMargins::Values() const
{
  // The values are matched by position: left, top, right, bottom, unlike the order of the boxes on
  // screen. All four are floats, so a swapped pair would compile without complaint and exchange
  // two margins.
  return {static_cast<float>(seMarginLeft->value()), static_cast<float>(seMarginTop->value()),
          static_cast<float>(seMarginRight->value()), static_cast<float>(seMarginBottom->value())};
}
