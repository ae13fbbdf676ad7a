/*
 * Lets the user set up a label sheet: label and paper sizes, what to print, counters and the data
 * source, with a sketch that follows the boxes. Ini has to run first, as it points fLabel at the
 * document, fills the boxes and copies the data sources. Sizes, print settings and the chosen
 * source stay in the dialog and leave it through Values(), while counters and an edited JSON text
 * go into the document at once. The flag fIntro ties the handlers together: it quiets them while
 * code fills the boxes, and after AddCounter it also marks a counter still being added.
 */
#include "component/labelling_dialog.h"

#include "component/dialog_helpers.h"
#include "component/korvane.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/sheet_cmd.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using dlg::Dia;
using dlg::Pro;

// The sheet sketch: paints what LayOutSketch lays out from the dialog's
// boxes.
class TKVNSheetSketch : public QWidget {
public:
  // The owner is also the Qt parent, so it deletes this widget and the plain pointer kept here
  // needs no clean-up.
  explicit TKVNSheetSketch(TfLabelling* aOwner) : QWidget(aOwner), fOwner(aOwner)
  {
    setObjectName(QStringLiteral("paintLab"));
    setFixedSize(292, 409);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  // Nothing is cached: each paint asks the owner for the current box values, so a change handler
  // has no more to do than call update() on this widget.
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kSketchGround));
    // The layout area is 8 pixels smaller than the widget each way, 284 by 401 for the fixed 292
    // by 409.
    TKVNSketchInput in = fOwner->SketchInput();
    in.AreaWidth = width() - 8;
    in.AreaHeight = height() - 8;
    const TKVNSketch s = LayOutSketch(in);
    // Without a paper to draw, the ground colour painted above is all that shows.
    if (!s.HasPaper) return;
    p.fillRect(s.Paper, Qt::white);
    p.setPen(Qt::black);
    for (const TKVNSketchCell& c : s.Cells) {
      // The colour tells cells that will be printed from those left out before the first label.
      p.setBrush(QColor::fromRgba(c.ToPrint ? kSketchToPrint : kSketchBefore));
      p.drawRect(c.Rect);
    }
  }

private:
  TfLabelling* fOwner;
};

namespace {

// AddCounter refuses once the document holds this many, so a sixth counter cannot be added from
// here.
constexpr int kCounterLimit = 5;

// Builds a box for a length in the document's own unit. It rounds to two decimals, which is why
// lengths that must survive unchanged go through dlg::SetExact and dlg::ExactValue and not through
// setValue() and value().
QDoubleSpinBox* Length(const char* aName, double aMin, double aMax)
{
  auto* box = new QDoubleSpinBox;
  box->setObjectName(QLatin1String(aName));
  box->setRange(aMin, aMax);
  box->setSingleStep(0.1);
  box->setDecimals(2);
  return box;
}

// A new QSpinBox stands at 0, so setRange with a minimum of 1 also lifts its starting value to 1.
QSpinBox* Whole(const char* aName, int aMin, int aMax)
{
  auto* box = new QSpinBox;
  box->setObjectName(QLatin1String(aName));
  box->setRange(aMin, aMax);
  return box;
}

// Date-time fields and types without a case of their own are shown as String. The text passed on
// is a key that TKVNMsg turns into the text for the user.
QString FieldTypeText(TZORFieldType aType)
{
  using enum TZORFieldType;
  switch (aType) {
    case ftBool: return TKVNMsg::GetListValue(QStringLiteral("Boolean"));
    case ftInt: return TKVNMsg::GetListValue(QStringLiteral("Integer"));
    case ftInt64: return TKVNMsg::GetListValue(QStringLiteral("Int64"));
    case ftFloat: return TKVNMsg::GetListValue(QStringLiteral("Float"));
    case ftBase64: return TKVNMsg::GetListValue(QStringLiteral("Img64"));
    case ftBlobImg: return TKVNMsg::GetListValue(QStringLiteral("ImgBlob"));
    case ftString:
    case ftDateTimeFloat:
    default: return TKVNMsg::GetListValue(QStringLiteral("String"));
  }
}

}  // namespace

// fSources is the dialog's own list of data sources, and fChosenCsv keeps the entry read from a
// newly picked CSV file. Both are separate from the document, so trying out a file does not touch
// it.
TfLabelling::TfLabelling(QWidget* aParent)
    : QDialog(aParent), fChosenCsv(std::make_unique<TKVNDatasets>(nullptr)),
      fSources(std::make_unique<TKVNDatasets>(nullptr))
{
  setObjectName(QStringLiteral("fLabelling"));
  resize(720, 480);
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  PageLab = new QTabWidget;
  PageLab->setObjectName(QStringLiteral("PageLab"));
  auto* dims = new QWidget, *printing = new QWidget, *data = new QWidget;
  PageLab->addTab(dims, Pro("Dimensions"));
  PageLab->addTab(printing, Pro("Printing"));
  PageLab->addTab(data, Pro("Data"));
  BuildDimensions(dims);
  BuildPrinting(printing);
  BuildData(data);
  left->addWidget(PageLab);
  cbContinousPaper = new QCheckBox(Pro("ContinousPaper"));
  cbContinousPaper->setObjectName(QStringLiteral("cbContinousPaper"));
  RaBuVer = new QRadioButton(Pro("Vertical"));
  RaBuVer->setObjectName(QStringLiteral("RaBuVer"));
  RaBuVer->setChecked(true);
  RaBuHor = new QRadioButton(Pro("Horizontal"));
  RaBuHor->setObjectName(QStringLiteral("RaBuHor"));
  auto* under = new QHBoxLayout;
  under->addWidget(cbContinousPaper);
  under->addWidget(RaBuVer);
  under->addWidget(RaBuHor);
  left->addLayout(under);
  root->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  paintLab = new TKVNSheetSketch(this);
  right->addWidget(paintLab);
  right->addLayout(dlg::OkCancel(this));
  root->addLayout(right);

  // Connected after the boxes have their starting states, so building the dialog runs neither
  // handler. The radio buttons use clicked, which setChecked does not send, so Ini can set the
  // orientation without turning the paper.
  connect(cbContinousPaper, &QCheckBox::toggled, this, [this] { ContinousChanged(); });
  // Each click on either button turns the paper.
  connect(RaBuVer, &QRadioButton::clicked, this, [this] { SwapPaper(); });
  connect(RaBuHor, &QRadioButton::clicked, this, [this] { SwapPaper(); });
}

// Defaulted here and not in the class, because unique_ptr needs the complete TKVNDatasets type to
// delete it.
TfLabelling::~TfLabelling() = default;

void TfLabelling::BuildDimensions(QWidget* aTab)
{
  auto* grid = new QVBoxLayout(aTab);
  // Puts one or two labelled boxes into a titled group; a null second box leaves out its row. The
  // form is returned so that a caller can add more, as the paper size group does for its height.
  const auto group = [&](const QString& aTitle, QWidget* a, const QString& aText, QWidget* b, const QString& bText) {
    auto* g = new QGroupBox(aTitle);
    auto* f = new QFormLayout(g);
    f->addRow(aText, a);
    if (b != nullptr) f->addRow(bText, b);
    grid->addWidget(g);
    return f;
  };
  edName = new QLineEdit;
  edName->setObjectName(QStringLiteral("edName"));
  auto* nameRow = new QFormLayout;
  nameRow->addRow(Pro("LabelName"), edName);
  grid->addLayout(nameRow);
  seWidth = Length("seWidth", 0, 10000);
  seHeight = Length("seHeight", 0, 10000);
  group(Pro("LabelSize"), seWidth, Pro("Width"), seHeight, Pro("Height"));
  seGapX = Length("seGapX", 0, 10000);
  seGapY = Length("seGapY", 0, 10000);
  group(Pro("LabelSeparation"), seGapX, Pro("Horizontal"), seGapY, Pro("Vertical"));
  seMargLeft = Length("seMargLeft", -10, 100);
  seMargTop = Length("seMargTop", -10, 100);
  group(Pro("LabelMargins"), seMargLeft, Pro("Left"), seMargTop, Pro("Top"));
  seRows = Whole("seRows", 1, 200);
  seColumns = Whole("seColumns", 1, 200);
  group(Pro("LabelDisposition"), seRows, Pro("Rows"), seColumns, Pro("Columns"));
  cbPapers = new QComboBox;
  cbPapers->setObjectName(QStringLiteral("cbPapers"));
  // The row in the combo box equals the index in PaperSizes. PaperChanged relies on that, so the
  // rows must not be sorted or filtered.
  for (const TZORPaperSize& p : PaperSizes) cbPapers->addItem(p.ShownName());
  sePaperWidth = Length("sePaperWidth", 0, 10000);
  sePaperHeight = Length("sePaperHeight", 0, 10000);
  QFormLayout* paper = group(Pro("PaperSize"), cbPapers, QString(), sePaperWidth, Pro("Width"));
  paper->addRow(Pro("Height"), sePaperHeight);
  for (QDoubleSpinBox* b : {seWidth, seHeight, seGapX, seGapY, seMargLeft, seMargTop, sePaperWidth, sePaperHeight})
    connect(b, &QDoubleSpinBox::valueChanged, this, [this] { Repaint(); });
  // A size box has two handlers: the one above redraws, this one keeps label and paper equal on
  // continuous paper. The flag tells FollowRoll which side was edited and so which side is copied.
  for (QDoubleSpinBox* b : {seWidth, seHeight})
    connect(b, &QDoubleSpinBox::valueChanged, this, [this] { FollowRoll(true); });
  for (QDoubleSpinBox* b : {sePaperWidth, sePaperHeight})
    connect(b, &QDoubleSpinBox::valueChanged, this, [this] { FollowRoll(false); });
  for (QSpinBox* b : {seRows, seColumns}) connect(b, &QSpinBox::valueChanged, this, [this] { Repaint(); });
  // Connected last, since adding the first row to an empty combo box selects it and would already
  // send the signal.
  connect(cbPapers, &QComboBox::currentIndexChanged, this, [this] { PaperChanged(); });
}

void TfLabelling::BuildPrinting(QWidget* aTab)
{
  auto* v = new QVBoxLayout(aTab);
  auto* first = new QGroupBox(Pro("FirstLabel"));
  auto* ff = new QFormLayout(first);
  edFirstRow = Whole("edFirstRow", 1, 200);
  edFirstCol = Whole("edFirstCol", 1, 200);
  ff->addRow(Pro("Rows"), edFirstRow);
  ff->addRow(Pro("Columns"), edFirstCol);
  v->addWidget(first);
  auto* labs = new QGroupBox(Pro("NumLabsToPrint"));
  auto* lf = new QFormLayout(labs);
  edNumLabs = Whole("edNumLabs", 1, 50000);
  edRepetition = Whole("edRepetition", 1, 200);
  lf->addRow(Pro("NumLabs"), edNumLabs);
  lf->addRow(QStringLiteral("x"), edRepetition);
  v->addWidget(labs);
  for (QSpinBox* b : {edFirstRow, edFirstCol, edNumLabs, edRepetition})
    connect(b, &QSpinBox::valueChanged, this, [this] { Repaint(); });

  auto* counters = new QGroupBox(Pro("Counters"));
  auto* cg = new QGridLayout(counters);
  ListBoxCounters = new QListWidget;
  ListBoxCounters->setObjectName(QStringLiteral("ListBoxCounters"));
  cg->addWidget(ListBoxCounters, 0, 0, 4, 1);
  butAddCounter = new QPushButton(Dia("Add"));
  butAddCounter->setObjectName(QStringLiteral("butAddCounter"));
  butSaveCounter = new QPushButton(Dia("Save"));
  butSaveCounter->setObjectName(QStringLiteral("butSaveCounter"));
  butDeleteCounter = new QPushButton(Dia("Delete"));
  butDeleteCounter->setObjectName(QStringLiteral("butDeleteCounter"));
  cg->addWidget(butAddCounter, 0, 1);
  cg->addWidget(butSaveCounter, 1, 1);
  cg->addWidget(butDeleteCounter, 2, 1);
  auto* cf = new QFormLayout;
  EdCounterName = new QLineEdit;
  EdCounterName->setObjectName(QStringLiteral("EdCounterName"));
  seCounterStep = Whole("seCounterStep", 1, 20000);
  seNumFrom = Whole("seNumFrom", 1, 200000000);
  seNumTo = Whole("seNumTo", 1, 200000000);
  edTextBefore = new QLineEdit;
  edTextBefore->setObjectName(QStringLiteral("edTextBefore"));
  edTextAfter = new QLineEdit;
  edTextAfter->setObjectName(QStringLiteral("edTextAfter"));
  edFormat = new QLineEdit;
  edFormat->setObjectName(QStringLiteral("edFormat"));
  cf->addRow(Pro("Name"), EdCounterName);
  cf->addRow(Pro("Step"), seCounterStep);
  cf->addRow(Pro("FromNumber"), seNumFrom);
  cf->addRow(Pro("ToNumber"), seNumTo);
  cf->addRow(Pro("TextBefore"), edTextBefore);
  cf->addRow(Pro("TextAfter"), edTextAfter);
  cf->addRow(Pro("Format"), edFormat);
  cg->addLayout(cf, 4, 0, 1, 2);
  v->addWidget(counters);
  connect(ListBoxCounters, &QListWidget::currentRowChanged, this, [this] { CounterSelected(); });
  connect(butAddCounter, &QPushButton::clicked, this, [this] { AddCounter(); });
  connect(butSaveCounter, &QPushButton::clicked, this, [this] { SaveCounter(); });
  connect(butDeleteCounter, &QPushButton::clicked, this, [this] { DeleteCounter(); });
  // textEdited is sent for typing alone, not for setText. The spin boxes below have no such
  // signal: valueChanged also comes from setValue, so code that fills them must hold fIntro.
  for (QLineEdit* e : {EdCounterName, edTextBefore, edTextAfter, edFormat})
    connect(e, &QLineEdit::textEdited, this, [this] { CounterEdited(); });
  for (QSpinBox* b : {seCounterStep, seNumFrom, seNumTo})
    connect(b, &QSpinBox::valueChanged, this, [this] { CounterEdited(); });
}

void TfLabelling::BuildData(QWidget* aTab)
{
  auto* v = new QVBoxLayout(aTab);
  auto* checks = new QHBoxLayout;
  ckLinkData = new QCheckBox(Pro("LinkData"));
  ckLinkData->setObjectName(QStringLiteral("ckLinkData"));
  ckSaveJson = new QCheckBox(Pro("SaveJson"));
  ckSaveJson->setObjectName(QStringLiteral("ckSaveJson"));
  butJson = new QPushButton(QStringLiteral("{JSON}"));
  butJson->setObjectName(QStringLiteral("butJson"));
  checks->addWidget(ckLinkData);
  checks->addWidget(ckSaveJson);
  checks->addWidget(butJson);
  v->addLayout(checks);
  auto* f = new QFormLayout;
  cbData = new QComboBox;
  cbData->setObjectName(QStringLiteral("cbData"));
  cbFieldRepeat = new QComboBox;
  cbFieldRepeat->setObjectName(QStringLiteral("cbFieldRepeat"));
  f->addRow(Pro("DataSource"), cbData);
  f->addRow(Pro("FieldRepeat"), cbFieldRepeat);
  auto* csv = new QHBoxLayout;
  butEdCsvFile = new QLineEdit;
  butEdCsvFile->setObjectName(QStringLiteral("butEdCsvFile"));
  butSelFile = new QPushButton(QStringLiteral("..."));
  butSelFile->setObjectName(QStringLiteral("butSelFile"));
  csv->addWidget(butEdCsvFile);
  csv->addWidget(butSelFile);
  f->addRow(Dia("FileCsv"), csv);
  v->addLayout(f);
  v->addWidget(new QLabel(Dia("FieldList")));
  sgFields = new QTableWidget(0, 2);
  sgFields->setObjectName(QStringLiteral("sgFields"));
  sgFields->setColumnWidth(0, 220);
  sgFields->setColumnWidth(1, 140);
  sgFields->horizontalHeader()->hide();
  sgFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(sgFields);
  // Sent for a selection made by code as well as by the user, but not when the same row is set
  // again.
  connect(cbData, &QComboBox::currentIndexChanged, this, [this] { DataChanged(); });
  connect(butJson, &QPushButton::clicked, this, [this] { JsonClicked(); });
  connect(butSelFile, &QPushButton::clicked, this, [this] {
    const QString file = AskCsvFile();
    if (!file.isEmpty()) CsvFileChosen(file);
  });
  connect(butEdCsvFile, &QLineEdit::editingFinished, this, [this] {
    // Once per typed change: a message about a bad file takes the focus.
    if (!butEdCsvFile->isModified()) return;
    // Cleared before the call and not after it, because the message box opens inside
    // CsvFileChosen.
    butEdCsvFile->setModified(false);
    CsvFileChosen(butEdCsvFile->text());
  });
}

// Fills the dialog from the document and must run before it is shown, since the handlers use
// fLabel without a check in several places. fIntro stays set until the end, so no handler reacts
// to a half-filled dialog, and whatever a handler would have done is called by hand here.
void TfLabelling::Ini(TKorvaneFMX& aLabel)
{
  fLabel = &aLabel;
  fIntro = true;
  fNeedSaveCounter = false;
  setWindowTitle(QStringLiteral("    ") + Pro("Label"));
  const TKVNMeasure& m = *aLabel.Measure();
  const TKVNBasePrintInfo& pi = *aLabel.PrintInfo();
  const TKVNData& d = *aLabel.Data();
  edName->setText(m.LabelName());
  // The stored lengths go in exactly. With setValue a width of 33.333 would become 33.33, and OK
  // without a change would alter the document.
  dlg::SetExact(seWidth, m.Width());
  dlg::SetExact(seHeight, m.Height());
  dlg::SetExact(seGapX, m.GapColumns());
  dlg::SetExact(seGapY, m.GapRows());
  dlg::SetExact(seMargLeft, m.MarginLeft());
  dlg::SetExact(seMargTop, m.MarginTop());
  seRows->setValue(m.Rows());
  seColumns->setValue(m.Columns());
  dlg::SetExact(sePaperWidth, m.PaperWidth());
  dlg::SetExact(sePaperHeight, m.PaperHeight());
  cbContinousPaper->setChecked(m.ContinousPaper());
  edNumLabs->setValue(pi.NumLabs());
  edFirstRow->setValue(pi.FirstRow());
  edFirstCol->setValue(pi.FirstCol());
  edRepetition->setValue(pi.Repetition());
  const bool landscape = pi.Orientation() == TPrinterOrientation::poLandscape;
  // Qt does not uncheck the checked button of an exclusive pair directly; checking the other one
  // does it. Setting both covers either direction.
  RaBuHor->setChecked(landscape);
  RaBuVer->setChecked(!landscape);
  ckLinkData->setChecked(d.LinkData());
  ckSaveJson->setChecked(d.SaveJson());
  butEdCsvFile->setText(d.CsvFileName());
  // Has to be set before TakeSources, which compares it with the document's file name. Being equal
  // here, it also keeps an entry left in fChosenCsv from an earlier opening out of the list.
  fCsvFile = d.CsvFileName();
  TakeSources();

  const int paper = PaperIndexByName(m.PaperName());
  // PaperChanged runs at most as far as its enabling part here, so the stored paper size is not
  // replaced by the table's. The boxes are enabled again below because an unchanged row sends no
  // signal.
  cbPapers->setCurrentIndex(paper);
  const bool user = paper == UserPaperIndex();
  sePaperWidth->setEnabled(user);
  sePaperHeight->setEnabled(user);

  ListBoxCounters->clear();
  // Counters are numbered from 1. Each list item carries a plain pointer to its counter; deleting
  // an item leaves the counter alone.
  for (std::int32_t i = 1; i <= aLabel.CounterCount(); ++i) {
    TKVNCounter* c = aLabel.GetCounter(i);
    auto* item = new QListWidgetItem(c->Name(), ListBoxCounters);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(c)));
  }
  butSaveCounter->setEnabled(false);
  butDeleteCounter->setEnabled(ListBoxCounters->count() > 0);
  if (ListBoxCounters->count() > 0) {
    ListBoxCounters->setCurrentRow(0);
    // Called directly, because CounterSelected returns at once while fIntro is set.
    ShowCounter(SelectedCounter());
  }

  FillDataSources(true);
  // Run without filling, so that a sheet stored as continuous keeps its own sizes and just gets
  // the right boxes enabled and the user paper row.
  ApplyContinous(false);
  fIntro = false;
  Repaint();
}

// Collects what the dialog holds without changing the document. Counters and the JSON text are
// missing because they were written when they were edited.
TKVNLabelSheetValues TfLabelling::Values() const
{
  TKVNLabelSheetValues v;
  v.ContinousPaper = cbContinousPaper->isChecked();
  v.LabelName = edName->text();
  v.Portrait = RaBuVer->isChecked();
  // Takes the exact value, not the one rounded for display, and narrows it to float.
  const auto length = [](const QDoubleSpinBox* aBox) { return static_cast<float>(dlg::ExactValue(aBox)); };
  v.Width = length(seWidth);
  v.Height = length(seHeight);
  v.PaperWidth = length(sePaperWidth);
  v.PaperHeight = length(sePaperHeight);
  v.GapColumns = length(seGapX);
  v.GapRows = length(seGapY);
  v.MarginLeft = length(seMargLeft);
  v.MarginTop = length(seMargTop);
  v.Rows = seRows->value();
  v.Columns = seColumns->value();
  v.NumLabs = edNumLabs->value();
  v.FirstRow = edFirstRow->value();
  v.FirstCol = edFirstCol->value();
  v.Repetition = edRepetition->value();
  v.DataSel = Data();
  v.FieldRepeat = FieldRepeat();
  v.LinkData = ckLinkData->isChecked();
  v.SaveJson = ckSaveJson->isChecked();
  // The accepted file, not the text in the box, which may hold a name that has not been read yet.
  v.CsvFileName = fCsvFile;
  return v;
}

QString TfLabelling::Data() const { return cbData->currentIndex() >= 0 ? cbData->currentText() : QString(); }

QString TfLabelling::FieldRepeat() const
{
  return cbFieldRepeat->currentIndex() >= 0 ? cbFieldRepeat->currentText() : QString();
}

// Uses the rounded box values, as two decimals are plenty for a drawing a few hundred pixels wide.
TKVNSketchInput TfLabelling::SketchInput() const
{
  TKVNSketchInput in;
  in.PaperWidth = sePaperWidth->value();
  in.PaperHeight = sePaperHeight->value();
  in.LabelWidth = seWidth->value();
  in.LabelHeight = seHeight->value();
  in.MarginLeft = seMargLeft->value();
  in.MarginTop = seMargTop->value();
  in.GapX = seGapX->value();
  in.GapY = seGapY->value();
  in.Rows = seRows->value();
  in.Columns = seColumns->value();
  in.FirstRow = edFirstRow->value();
  in.FirstCol = edFirstCol->value();
  return in;
}

void TfLabelling::Repaint()
{
  // update() just queues a paint, so several calls in a row from linked handlers cost little.
  if (!fIntro) paintLab->update();
}

// Applies a named paper's size. The size boxes are open for typing just in the user row; for a
// named paper they show the table's measures.
void TfLabelling::PaperChanged()
{
  const int i = cbPapers->currentIndex();
  const bool user = i == UserPaperIndex();
  sePaperWidth->setEnabled(user);
  sePaperHeight->setEnabled(user);
  // The user row has no fixed size to apply, so the current numbers stay as a starting point.
  if (fIntro || fLabel == nullptr || i < 0 || user) return;
  const TZORPaperSize& p = PaperSizes[static_cast<std::size_t>(i)];
  double w = fLabel->GetValFromMM(p.Width), h = fLabel->GetValFromMM(p.Height);
  // The table's width and height are swapped for landscape: an entry of 210 by 297 mm becomes 297
  // wide and 210 high, each converted to the document's unit.
  if (RaBuHor->isChecked()) std::swap(w, h);
  // Writing the width would otherwise run FollowRoll while the height is still the old one. Both
  // boxes are set first, then FollowRoll and Repaint run once with a matching pair.
  fIntro = true;
  dlg::SetExact(sePaperWidth, w);
  dlg::SetExact(sePaperHeight, h);
  fIntro = false;
  FollowRoll(false);
  Repaint();
}

// On continuous paper one label fills the paper, so a change on either side is copied to the
// other. Outside that mode it does nothing. fIntro is held during the copy, or the written boxes
// would call back here and copy in the opposite direction.
void TfLabelling::FollowRoll(bool aFromLabel)
{
  if (fIntro || !cbContinousPaper->isChecked()) return;
  // The paper sides that show the label's width and height: turned in
  // landscape, as ticking the box fills them.
  const bool turned = RaBuHor->isChecked();
  // For a label 50 wide and 30 high in landscape the paper is 30 wide and 50 high, so the label's
  // width pairs with sePaperHeight and its height with sePaperWidth.
  QDoubleSpinBox* paperW = turned ? sePaperHeight : sePaperWidth;
  QDoubleSpinBox* paperH = turned ? sePaperWidth : sePaperHeight;
  // A box that already holds the same exact value is left alone. The box the user is typing in is
  // a source here, so its text is not rewritten under the cursor.
  const auto copy = [](QDoubleSpinBox* aFrom, QDoubleSpinBox* aTo) {
    const double v = dlg::ExactValue(aFrom);
    if (dlg::ExactValue(aTo) != v) dlg::SetExact(aTo, v);
  };
  fIntro = true;
  if (aFromLabel) {
    copy(seWidth, paperW);
    copy(seHeight, paperH);
  } else {
    copy(paperW, seWidth);
    copy(paperH, seHeight);
  }
  fIntro = false;
  Repaint();
}

// Exchanges the paper sides and leaves the label as it is. Both values are read before either is
// written, and fIntro keeps FollowRoll from copying a half-turned paper into the label: 50 by 30
// becomes 30 by 50 while the label stays 50 by 30.
void TfLabelling::SwapPaper()
{
  if (fIntro) return;
  fIntro = true;
  const double w = dlg::ExactValue(sePaperWidth), h = dlg::ExactValue(sePaperHeight);
  dlg::SetExact(sePaperWidth, h);
  dlg::SetExact(sePaperHeight, w);
  fIntro = false;
  Repaint();
}

void TfLabelling::ContinousChanged()
{
  if (fIntro) return;
  ApplyContinous(true);
}

// Switches the boxes between sheet and continuous paper. With aFill the values are reset too, for
// a user who has just ticked the box; Ini leaves them as stored. Unticking just enables the boxes
// again: gaps, margins, rows and columns keep the values they had.
void TfLabelling::ApplyContinous(bool aFill)
{
  const bool on = cbContinousPaper->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{seGapX, seGapY, seMargLeft, seMargTop, seRows, seColumns})
    w->setEnabled(!on);
  if (!on) return;
  // Saved and put back, not simply cleared, because Ini calls this with fIntro already set and
  // still has work to do. In that case the Repaint at the end has no effect.
  const bool intro = fIntro;
  fIntro = true;
  cbPapers->setCurrentIndex(UserPaperIndex());
  sePaperWidth->setEnabled(true);
  sePaperHeight->setEnabled(true);
  if (aFill) {
    // A roll carries a single label per piece of paper: no gaps or margins, one row and one
    // column, and a paper the size of the label, turned in landscape.
    for (QDoubleSpinBox* b : {seGapX, seGapY, seMargLeft, seMargTop}) b->setValue(0);
    seRows->setValue(1);
    seColumns->setValue(1);
    const double lw = dlg::ExactValue(seWidth), lh = dlg::ExactValue(seHeight);
    const double w = RaBuHor->isChecked() ? lh : lw;
    const double h = RaBuHor->isChecked() ? lw : lh;
    if (dlg::ExactValue(sePaperWidth) != w) dlg::SetExact(sePaperWidth, w);
    if (dlg::ExactValue(sePaperHeight) != h) dlg::SetExact(sePaperHeight, h);
  }
  fIntro = intro;
  Repaint();
}

// ---------------------------------------------------------------- counters

TKVNCounter* TfLabelling::SelectedCounter() const
{
  const QListWidgetItem* item = ListBoxCounters->currentItem();
  // The item's pointer is borrowed, so an item must leave the list when its counter is removed.
  // The result is null when no row is current.
  return item != nullptr ? static_cast<TKVNCounter*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TfLabelling::OfferSaveCounter()
{
  if (fNeedSaveCounter && AskYesNo(Dia("SaveCounter"))) SaveCounter();
  fNeedSaveCounter = false;
}

void TfLabelling::accept()
{
  // The counter shown is what the user sees on OK: an edit not saved, or a
  // counter being added whose name was refused (adding mode), is not
  // dropped without a word. The counters change the document at once, as
  // Save does, outside the sheet's undo step.
  const bool adding = fIntro;
  if ((fNeedSaveCounter || adding) && AskYesNo(Dia("SaveCounter"))) {
    SaveCounter();
    // Refused (the name is another counter's): the counter stays on show.
    if (fNeedSaveCounter || fIntro) return;
  }
  fNeedSaveCounter = false;
  fIntro = false;
  // Closes the dialog with the accepted result; the sheet values are not written to the document
  // here and wait in Values().
  QDialog::accept();
}

// Fills the counter boxes, or blanks them with 1 in the number boxes when given null. It ends with
// nothing to save, since the boxes now match the counter.
void TfLabelling::ShowCounter(TKVNCounter* aCounter)
{
  const bool intro = fIntro;
  // setValue on the number boxes sends valueChanged, and without the flag showing a counter would
  // count as editing it. The old state is put back, so a caller that had set the flag keeps it.
  fIntro = true;
  EdCounterName->setText(aCounter ? aCounter->Name() : QString());
  seCounterStep->setValue(aCounter ? aCounter->Step() : 1);
  seNumFrom->setValue(aCounter ? static_cast<int>(aCounter->NumFrom()) : 1);
  seNumTo->setValue(aCounter ? static_cast<int>(aCounter->NumTo()) : 1);
  edTextBefore->setText(aCounter ? aCounter->TextBefore() : QString());
  edTextAfter->setText(aCounter ? aCounter->TextAfter() : QString());
  edFormat->setText(aCounter ? aCounter->Format() : QString());
  fIntro = intro;
  butSaveCounter->setEnabled(false);
  fNeedSaveCounter = false;
}

void TfLabelling::CounterEdited()
{
  // This also covers adding mode, so typing there does not enable the Save button; SaveCounter
  // does that itself when it refuses a name.
  if (fIntro) return;
  // There is nothing to save into while no counter is listed: Add makes one.
  if (SelectedCounter() == nullptr) return;
  butSaveCounter->setEnabled(true);
  fNeedSaveCounter = true;
}

void TfLabelling::CounterSelected()
{
  if (fIntro) return;
  OfferSaveCounter();
  ShowCounter(SelectedCounter());
}

void TfLabelling::AddCounter()
{
  // Checked before anything is asked, so the user does not type a name in vain.
  if (fLabel->CounterCount() >= kCounterLimit) {
    ShowMessage(TKVNMsg::GetErrorValue(QStringLiteral("LimitCounters")), true);
    return;
  }
  // Comes before the boxes are overwritten with the new counter's starting values.
  OfferSaveCounter();
  QString name;
  // Cancel and an empty name both end here, before adding mode starts.
  if (!AskText(Dia("AddCounter"), Pro("Name"), name) || name.isEmpty()) return;
  // Adding mode: the change handlers rest until a Save succeeds.
  fIntro = true;
  EdCounterName->setText(name);
  seCounterStep->setValue(1);
  seNumFrom->setValue(1);
  seNumTo->setValue(1);
  edTextBefore->clear();
  edTextAfter->clear();
  edFormat->clear();
  seCounterStep->setFocus();
  SaveCounter();
}

// Writes the boxes into a counter, chosen by fIntro: set, it creates a new one; clear, it updates
// the selected one. A name already in use is refused before anything is created or changed, and
// the flags stay as they are, which is how accept() notices the refusal.
void TfLabelling::SaveCounter()
{
  const QString name = EdCounterName->text();
  TKVNCounter* counter = nullptr;
  if (fIntro) {
    if (fLabel->CounterName(name, nullptr)) {
      ShowMessage(TKVNMsg::GetErrorValue(QStringLiteral("RepeatName")), false);
      // Still adding: Save takes the next name the user types.
      butSaveCounter->setEnabled(true);
      return;
    }
    // Created after the name check, so a refused name leaves no empty counter in the document.
    counter = TKVNCounter::Create(*fLabel);
    auto* item = new QListWidgetItem(name, ListBoxCounters);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(counter)));
    // Has to come while fIntro is still set. Otherwise CounterSelected would show the new, still
    // unfilled counter and wipe out the boxes that are read below.
    ListBoxCounters->setCurrentItem(item);
    fIntro = false;
  } else {
    counter = SelectedCounter();
    if (counter == nullptr) return;
    // The counter itself is passed along, so that saving it under its present name is not taken
    // for a repeat.
    if (fLabel->CounterName(name, counter)) {
      ShowMessage(TKVNMsg::GetErrorValue(QStringLiteral("RepeatName")), false);
      return;
    }
    ListBoxCounters->currentItem()->setText(name);
  }
  counter->SetName(name);
  counter->SetNumFrom(seNumFrom->value());
  counter->SetNumTo(seNumTo->value());
  counter->SetStep(seCounterStep->value());
  counter->SetFormat(edFormat->text());
  counter->SetTextBefore(edTextBefore->text());
  counter->SetTextAfter(edTextAfter->text());
  const bool intro = fIntro;
  fIntro = true;
  // The limits are read back from the counter, so the boxes show what it really holds should that
  // differ from what was typed. The flag keeps this from counting as an edit.
  seNumFrom->setValue(static_cast<int>(counter->NumFrom()));
  seNumTo->setValue(static_cast<int>(counter->NumTo()));
  fIntro = intro;
  butSaveCounter->setEnabled(false);
  butDeleteCounter->setEnabled(true);
  fNeedSaveCounter = false;
}

// Removes the counter from the document first and its row second; if the document refuses, the
// list stays as it was.
void TfLabelling::DeleteCounter()
{
  TKVNCounter* counter = SelectedCounter();
  if (counter == nullptr || !AskYesNo(Dia("DelCounter"))) return;
  if (!fLabel->RemoveCounter(counter)) return;
  // Taking the row out moves the current row and sends currentRowChanged. Without the flag
  // CounterSelected could offer to save edits of the counter just removed. Clearing it afterwards
  // also ends adding mode.
  fIntro = true;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete ListBoxCounters->takeItem(ListBoxCounters->currentRow());
  fIntro = false;
  fNeedSaveCounter = false;
  butDeleteCounter->setEnabled(ListBoxCounters->count() > 0);
  ShowCounter(SelectedCounter());
}

// ---------------------------------------------------------------- data

void TfLabelling::FillDataSources(bool aOpening)
{
  // While the list is rebuilt DataChanged must rest: it would refill the fields for passing
  // selections and tick the link box without a choice by the user.
  const bool intro = fIntro;
  fIntro = true;
  cbData->clear();
  const TKVNData& d = *fLabel->Data();
  int sel = -1;
  for (const auto& entry : *fSources) {
    // The count before adding is the row the entry will get, and the first match wins: with A, b,
    // B in the list and B stored, row 1 is selected.
    if (entry->Caption().compare(d.DataSel(), Qt::CaseInsensitive) == 0 && sel < 0) sel = cbData->count();
    cbData->addItem(entry->Caption());
  }
  // A source the document names but has no entry for (a JSON text not saved
  // with it, a host's dataset not linked) is shown as stored, so that OK
  // without a change keeps it.
  if (sel < 0 && aOpening && !d.DataSel().isEmpty()) {
    sel = cbData->count();
    cbData->addItem(d.DataSel());
  }
  // Also needed for -1, because adding to an empty combo box has already selected row 0.
  cbData->setCurrentIndex(sel);
  fIntro = intro;
  // Called by hand, as DataChanged was quiet above. It empties the repeat list, so the stored
  // repeat field is looked up after it.
  FillFields();
  // The repeat field as stored. The list offers the integer fields, which a
  // CSV file's are not, yet the document may name one of them (the shipping
  // sample's "repe"): it is listed too, so that the dialog shows it and OK
  // without a change keeps it.
  const QString& repeat = d.FieldRepeat();
  if (repeat.isEmpty()) return;
  // MatchFixedString ignores case, in line with the comparison in namesField.
  int stored = cbFieldRepeat->findText(repeat, Qt::MatchFixedString);
  const TKVNDatasetItem* entry = Source(Data());
  const auto namesField = [&] {
    return entry != nullptr && std::any_of(entry->Fields().begin(), entry->Fields().end(), [&](const auto& f) {
             return f->Caption().compare(repeat, Qt::CaseInsensitive) == 0;
           });
  };
  if (stored < 0 && (aOpening || namesField())) {
    cbFieldRepeat->addItem(repeat);
    stored = cbFieldRepeat->count() - 1;
  }
  cbFieldRepeat->setCurrentIndex(stored);
}

// Rebuilds the repeat list and the field grid for the selected source. Both are emptied first, so
// a source without an entry leaves them blank.
void TfLabelling::FillFields()
{
  cbFieldRepeat->clear();
  cbFieldRepeat->setCurrentIndex(-1);
  sgFields->setRowCount(0);
  const TKVNDatasetItem* entry = Source(Data());
  if (entry == nullptr) return;
  for (const auto& f : entry->Fields())
    if (f->FieldType() == TZORFieldType::ftInt) cbFieldRepeat->addItem(f->Caption());
  // The first item added became current by itself; this puts the list back to no repeat field
  // until one is chosen.
  cbFieldRepeat->setCurrentIndex(-1);
  // The field grid lists the fields of the CSV source only.
  if (cbData->currentIndex() <= 0 || entry->Caption().compare(Dia("CsvFile"), Qt::CaseInsensitive) != 0) return;
  for (const auto& f : entry->Fields()) {
    const int row = sgFields->rowCount();
    sgFields->insertRow(row);
    sgFields->setItem(row, 0, new QTableWidgetItem(f->Caption()));
    sgFields->setItem(row, 1, new QTableWidgetItem(FieldTypeText(f->FieldType())));
  }
}

// Rebuilds fSources from the document and, if another CSV file has been chosen in the dialog,
// replaces the document's CSV entries with those read from that file. It has to run again after a
// change of fCsvFile or of the JSON text, with FillDataSources after it to show the result.
void TfLabelling::TakeSources()
{
  const TKVNData& data = *fLabel->Data();
  fSources->Assign(data.Datasets());
  if (fCsvFile == data.CsvFileName()) return;
  RemoveEntriesOf(*fSources, TZORDataType::dtyCsv);
  for (const auto& entry : *fChosenCsv) fSources->Add().Assign(*entry);
}

const TKVNDatasetItem* TfLabelling::Source(const QString& aCaption) const
{
  return FindSameText(*fSources, aCaption, [](const TKVNDatasetItem& e) { return e.Caption(); });
}

void TfLabelling::DataChanged()
{
  if (fIntro) return;
  FillFields();
  LinkChosenData();
}

void TfLabelling::LinkChosenData()
{
  // Choosing data means using it: without the link the labels would print
  // their design-time texts. The box can still be cleared again.
  if (cbData->currentIndex() >= 0) ckLinkData->setChecked(true);
}

void TfLabelling::CsvFileChosen(const QString& aFile)
{
  // The file's fields are offered at once, so the CSV source can be chosen
  // and its fields seen without leaving the dialog first; the document
  // takes the file on OK, and Cancel leaves it as it was. A name that finds
  // no file is refused: the box shows the file chosen before again, as it
  // does when it is emptied (a document cannot be told to read no file).
  if (aFile.isEmpty()) {
    butEdCsvFile->setText(fCsvFile);
    return;
  }
  const TKVNData& data = *fLabel->Data();
  // Both calls report a bad file by throwing EZORError, and CsvFilePath is called for that check
  // alone. The catch returns before fCsvFile and fSources are touched, so the earlier choice stays
  // in force.
  try {
    // The document's own file keeps its entry, with the field types it has.
    if (aFile == data.CsvFileName())
      data.CsvFilePath(aFile);
    else
      data.ReadCsvEntry(aFile, *fChosenCsv);
  } catch (const EZORError& e) {
    butEdCsvFile->setText(fCsvFile);
    ShowMessage(e.Message(), true);
    return;
  }
  // Set before TakeSources, which decides by this name whether the chosen entries replace the
  // document's.
  fCsvFile = aFile;
  butEdCsvFile->setText(aFile);
  TakeSources();
  FillDataSources();
  const int csv = cbData->findText(Dia("CsvFile"), Qt::MatchFixedString);
  // FillDataSources has selected the document's source again, so the CSV row is chosen here. If it
  // was current already, no signal is sent and DataChanged does not run, hence the separate
  // LinkChosenData call below.
  if (csv >= 0) cbData->setCurrentIndex(csv);
  LinkChosenData();
}

// Edits a copy of the JSON text; cancelling or leaving it unchanged makes no sheet command.
void TfLabelling::JsonClicked()
{
  QString json = fLabel->Data()->Json();
  if (!EditJson(json)) return;
  // JSON is case-sensitive: any other text is a change.
  if (json == fLabel->Data()->Json()) return;
  // The document takes the text here and not on OK, so the TakeSources call that follows can pick
  // up the entries it gives.
  TKVNSheetCmd::Change(*fLabel, [&] { fLabel->Data()->SetJson(json); });
  TakeSources();
  FillDataSources();
}

// ---------------------------------------------------------------- questions

bool TfLabelling::AskYesNo(const QString& aText)
{
  return QMessageBox::question(this, windowTitle(), aText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfLabelling::ShowMessage(const QString& aText, bool aWarning)
{
  if (aWarning)
    QMessageBox::warning(this, windowTitle(), aText);
  else
    QMessageBox::information(this, windowTitle(), aText);
}

bool TfLabelling::AskText(const QString& aCaption, const QString& aPrompt, QString& aText)
{
  bool ok = false;
  // aText goes in as the suggested text and comes back as the answer. On cancel Qt returns an
  // empty string, so callers should test the result before using it.
  aText = QInputDialog::getText(this, aCaption, aPrompt, QLineEdit::Normal, aText, &ok);
  return ok;
}

bool TfLabelling::EditJson(QString& aJson) { return dlg::EditJson(this, aJson); }

QString TfLabelling::AskCsvFile()
{
  // Cancelling gives an empty name, which the caller in BuildData takes as no choice.
  return QFileDialog::getOpenFileName(this, Dia("FileCsv"), QString(),
                                      Dia("CsvFiles") + QStringLiteral(" (*.csv)"));
}
