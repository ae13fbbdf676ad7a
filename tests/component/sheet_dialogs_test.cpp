// The label-sheet and drawing-sheet dialogs: the paper table against the
// published ISO 216, ISO 269 and US sizes, the sheet sketch, the write-back
// in one batch (also when a setter refuses), and each dialog used as a user
// would through the component's EditProperties: change, OK, and Cancel
// leaving the document byte for byte as it was.

#include "component/drawing_dialog.h"
#include "component/korvane.h"
#include "component/labelling_dialog.h"
#include "component/sheet_setup.h"
#include "component/support/saved_bytes.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "support/file_dialog_answer.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Answers the dialogs the component opens.
class TAnsweringLabel : public TKorvaneFMX {
public:
  std::function<int(QDialog&)> Answer;
  int Shown = 0;

protected:
  int RunModal(QDialog& aDialog) override
  {
    ++Shown;
    return Answer ? Answer(aDialog) : QDialog::Rejected;
  }
};

template <class W>
W* Child(QObject& aParent, const char* aName)
{
  W* w = aParent.findChild<W*>(QLatin1String(aName));
  EXPECT_NE(w, nullptr) << aName;
  return w;
}

bool InBatch(const TKorvaneFMX& aDoc) { return aDoc.States().Contains(TKorvaneState::lsUpdating); }

// The document's sources in their order, each with its fields and their
// types.
QString Sources(const TKVNData& aData)
{
  QStringList out;
  for (const auto& entry : aData.Datasets()) {
    QStringList fields;
    for (const auto& f : entry->Fields())
      fields << f->Caption() + QLatin1Char(':') + QString::number(static_cast<int>(f->FieldType()));
    out << entry->Caption() + QLatin1Char('(') + fields.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(", "));
}

// Every value the label-sheet write-back sets, as the document holds it,
// under the names the tables below give their rows.
std::map<std::string, std::string> SheetValues(TKorvaneFMX& aDoc)
{
  const TKVNMeasure& m = *aDoc.Measure();
  const TKVNBasePrintInfo& p = *aDoc.PrintInfo();
  const TKVNData& d = *aDoc.Data();
  const auto n = [](double aValue) { return QString::number(aValue, 'g', 9).toStdString(); };
  return {
      {"label name", m.LabelName().toStdString()},
      {"continuous paper", n(m.ContinousPaper())},
      {"orientation", n(static_cast<int>(p.Orientation()))},
      {"width", n(m.Width())},
      {"height", n(m.Height())},
      {"paper width", n(m.PaperWidth())},
      {"paper height", n(m.PaperHeight())},
      {"horizontal gap", n(m.GapColumns())},
      {"vertical gap", n(m.GapRows())},
      {"left margin", n(m.MarginLeft())},
      {"top margin", n(m.MarginTop())},
      {"rows", n(m.Rows())},
      {"columns", n(m.Columns())},
      {"labels to print", n(p.NumLabs())},
      {"first row", n(p.FirstRow())},
      {"first column", n(p.FirstCol())},
      {"repetition", n(p.Repetition())},
      {"data source", d.DataSel().toStdString()},
      {"data type", n(static_cast<int>(d.DataType()))},
      {"repeat field", d.FieldRepeat().toStdString()},
      {"link data", n(d.LinkData())},
      {"save json", n(d.SaveJson())},
      {"json text", d.Json().toStdString()},
      {"csv file", d.CsvFileName().toStdString()},
      {"sources", Sources(d).toStdString()},
  };
}

}  // namespace

// ---------------------------------------------------------------- paper table

TEST(PaperTable, MatchesPublishedSizesAndThePlatformsNamedPages)
{
  // Published sizes in millimetres: ISO 216 (A), ISO 269 (C envelopes, DL),
  // the ISO B4 / B5 envelopes, JIS B5, the US sizes from their inches
  // (1 in = 25.4 mm), the Japanese postcards.
  struct Paper {
    const char* name;
    double w, h;
    QPageSize::PageSizeId id;  // Custom: the platform names no such size
  } published[] = {
      {"A4", 210, 297, QPageSize::A4},
      {"A5", 148, 210, QPageSize::A5},
      {"A3", 297, 420, QPageSize::A3},
      {"LETTER", 215.9, 279.4, QPageSize::Letter},
      {"LEGAL", 215.9, 355.6, QPageSize::Legal},
      {"TABLOID", 279.4, 431.8, QPageSize::Tabloid},
      {"LEDGER", 431.8, 279.4, QPageSize::Ledger},
      {"STATEMENT", 139.7, 215.9, QPageSize::Statement},
      {"EXECUTIVE", 184.15, 266.7, QPageSize::ExecutiveStandard},
      {"B5", 182, 257, QPageSize::JisB5},
      {"Sobre DL", 110, 220, QPageSize::EnvelopeDL},
      {"Sobre C3", 324, 458, QPageSize::EnvelopeC3},
      {"Sobre C4", 229, 324, QPageSize::EnvelopeC4},
      {"Sobre C5", 162, 229, QPageSize::EnvelopeC5},
      {"Sobre C6", 114, 162, QPageSize::EnvelopeC6},
      {"Sobre C65", 114, 229, QPageSize::EnvelopeC65},
      {"Sobre B4", 250, 353, QPageSize::B4},
      {"B4 (ISO)", 250, 353, QPageSize::B4},
      {"Sobre B5", 176, 250, QPageSize::B5},
      {"Sobre B6", 176, 125, QPageSize::EnvelopeB6},
      {"Italy", 110, 230, QPageSize::EnvelopeItalian},
      {"Japanese Postcard", 100, 148, QPageSize::Postcard},
      {"Japanese Doble", 200, 148, QPageSize::DoublePostcard},
      {"Sobre Invite", 220, 220, QPageSize::EnvelopeInvite},
      // The table's B4 (code 12) is 1 mm longer than ISO B4 and far from JIS
      // B4 (257 x 364); its Quarto is 0.9 mm narrower than 8.5 in: neither
      // is a named page, both print as custom sizes.
      {"B4", 250, 354, QPageSize::Custom},
      {"Quarto", 215, 275, QPageSize::Custom},
      {"User", 200, 200, QPageSize::Custom},
  };
  ASSERT_EQ(std::size(published), PaperSizes.size());
  for (const Paper& p : published) {
    float w = 0, h = 0;
    ASSERT_NE(FindPaperByName(QLatin1String(p.name), w, h), kPaperNotFound) << p.name;
    EXPECT_NEAR(w, p.w, 0.01) << p.name;
    EXPECT_NEAR(h, p.h, 0.01) << p.name;
    const auto it = std::find_if(PaperSizes.begin(), PaperSizes.end(),
                                 [&](const TZORPaperSize& s) { return QLatin1String(s.Name) == QLatin1String(p.name); });
    const QPageSize::PageSizeId id = PaperPageSizeId(*it);
    if (p.id == QPageSize::Custom) {
      EXPECT_EQ(id, QPageSize::Custom) << p.name;
      continue;
    }
    // The named page has the published size, either way up.
    const QSizeF mm = QPageSize::size(id, QPageSize::Millimeter);
    EXPECT_NEAR(std::min(mm.width(), mm.height()), std::min(p.w, p.h), 0.5) << p.name;
    EXPECT_NEAR(std::max(mm.width(), mm.height()), std::max(p.w, p.h), 0.5) << p.name;
    const QSizeF expected = QPageSize::size(p.id, QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), expected.width(), 0.5) << p.name;
  }
  // A sheet of a table paper prints on the named page; any other on a custom one.
  EXPECT_EQ(SheetPageSize(297, 210).id(), QPageSize::A4);
  EXPECT_EQ(SheetPageSize(100, 70).id(), QPageSize::Custom);
  EXPECT_NEAR(SheetPageSize(100, 70).size(QPageSize::Millimeter).height(), 100, 0.01);
}

// ---------------------------------------------------------------- sketch

TEST(SheetSketch, FitsThePaperAndColoursFromTheFirstLabelToPrint)
{
  TKVNSketchInput in;
  in.AreaWidth = 284;
  in.AreaHeight = 401;
  in.PaperWidth = 210;
  in.PaperHeight = 297;
  in.LabelWidth = 60;
  in.LabelHeight = 35;
  in.MarginLeft = 5;
  in.MarginTop = 10;
  in.GapX = 4;
  in.GapY = 4;
  in.Rows = 7;
  in.Columns = 3;
  in.FirstRow = 2;
  in.FirstCol = 3;
  const TKVNSketch s = LayOutSketch(in);
  ASSERT_TRUE(s.HasPaper);
  // 284/401 >= 210/297: the height limits; 210 x 401 / 297 = 283.5 -> 284.
  EXPECT_EQ(s.Paper, QRectF(4, 4, 284, 401));
  ASSERT_EQ(s.Cells.size(), 21u);
  for (const TKVNSketchCell& c : s.Cells) {
    const bool blue = c.Row > 2 || (c.Row == 2 && c.Col >= 3);
    EXPECT_EQ(c.ToPrint, blue) << c.Row << "," << c.Col;
  }
  // Cell (2, 3): left margin, two labels and two gaps across; one label and
  // one gap down.
  const double f = 284.0 / 210.0, fy = 401.0 / 297.0;
  const QRectF cell = s.Cells[5].Rect;
  EXPECT_NEAR(cell.left(), 4 + (5 + 2 * 64) * f, 1e-9);
  EXPECT_NEAR(cell.top(), 4 + (10 + 39) * fy, 1e-9);
  EXPECT_NEAR(cell.width(), 60 * f, 1e-9);

  // A paper side of 0 while it is typed: the ground alone.
  in.PaperHeight = 0;
  EXPECT_FALSE(LayOutSketch(in).HasPaper);
}

// ---------------------------------------------------------------- write-back

TEST(SheetWriteBack, LabelSheetInOrderWithTheDocumentsLimits)
{
  TKorvaneFMX doc;
  TKVNLabelSheetValues v;
  v.LabelName = QStringLiteral("Shelf");
  v.Portrait = false;
  v.Width = 2;  // below 5 mm
  v.Height = 30;
  v.PaperWidth = 297;
  v.PaperHeight = 210;
  v.GapColumns = -3;  // below 0
  v.GapRows = 2;
  v.MarginLeft = -20;  // below -5 mm
  v.MarginTop = 7;
  v.Rows = 4.5;  // halves to even
  v.Columns = 2.6;
  v.NumLabs = 12;
  v.FirstRow = 9;  // beyond the rows
  v.FirstCol = 2;
  v.Repetition = 0;
  v.LinkData = true;
  ApplyLabelSheet(doc, v);
  const TKVNMeasure& m = *doc.Measure();
  EXPECT_EQ(m.LabelName(), QStringLiteral("Shelf"));
  EXPECT_EQ(doc.PrintInfo()->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_FLOAT_EQ(m.Width(), 5);
  EXPECT_FLOAT_EQ(m.Height(), 30);
  EXPECT_FLOAT_EQ(m.PaperWidth(), 297);
  EXPECT_FLOAT_EQ(m.GapColumns(), 0);
  EXPECT_FLOAT_EQ(m.GapRows(), 2);
  EXPECT_FLOAT_EQ(m.MarginLeft(), -5);
  EXPECT_EQ(m.Rows(), 4);
  EXPECT_EQ(m.Columns(), 3);
  EXPECT_EQ(doc.PrintInfo()->NumLabs(), 12);
  EXPECT_LE(doc.PrintInfo()->FirstRow(), 4);
  EXPECT_EQ(doc.PrintInfo()->FirstCol(), 2);
  EXPECT_EQ(doc.PrintInfo()->Repetition(), 1);
  EXPECT_TRUE(doc.Data()->LinkData());
  EXPECT_FALSE(InBatch(doc));
}

TEST(SheetWriteBack, ARefusingSetterLeavesNoBatchOpen)
{
  // A drawing at 1:50 on A3: the scale is set before the paper, so a scale
  // beyond what the old paper allows is refused; what was set before stays
  // and the batch is closed, so later changes repaint.
  TKorvaneFMX doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  TKVNDrawingSheetValues v;
  v.Name = QStringLiteral("Plan");
  v.Portrait = false;
  v.DrawScale = static_cast<double>(doc.Measure()->MaxDrawScale()) * 2;
  v.PaperWidth = 420;
  v.PaperHeight = 297;
  v.Title = QStringLiteral("never reached");
  const QString name = doc.Measure()->LabelName();
  EXPECT_THROW(ApplyDrawingSheet(doc, v), EZORError);
  EXPECT_FALSE(InBatch(doc));
  EXPECT_EQ(doc.Measure()->LabelName(), QStringLiteral("Plan"));
  EXPECT_TRUE(doc.Measure()->Title().isEmpty());
  // What was set is one undo step.
  doc.Undo();
  EXPECT_EQ(doc.Measure()->LabelName(), name);
  EXPECT_EQ(doc.PrintInfo()->Orientation(), TPrinterOrientation::poPortrait);
  doc.Redo();
  EXPECT_EQ(doc.Measure()->LabelName(), QStringLiteral("Plan"));

  v.DrawScale = 50;
  ApplyDrawingSheet(doc, v);
  EXPECT_EQ(doc.Measure()->DrawScale(), 50);
  EXPECT_FLOAT_EQ(doc.Measure()->PaperWidth(), 420);
  EXPECT_TRUE(doc.Measure()->ContinousPaper());
  EXPECT_EQ(doc.Measure()->Title(), QStringLiteral("never reached"));
  EXPECT_FALSE(InBatch(doc));
}

TEST(SheetWriteBack, DrawingAreaAndBackMargins)
{
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TKorvaneFMX doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  // Python: format(50 * 297, ',.2f') == '14,850.00'.
  EXPECT_EQ(DrawingAreaText(doc, 50, 420, 297), QStringLiteral("Drawing Area: 14,850.00 mm x 21,000.00 mm"));
  doc.SetUnits(TZORUnits::unM);
  EXPECT_EQ(DrawingAreaText(doc, 50, 420, 297), QStringLiteral("Drawing Area: 14.85 m x 21.00 m"));
  QLocale::setDefault(QLocale::system());

  // Margins: a negative one becomes 0, one beyond the label's side half of it.
  TKorvaneFMX label;
  label.Measure()->SetWidth(60);
  label.Measure()->SetHeight(40);
  ApplyBackMargins(label, 1, {-2, 3, 70, 50});
  const TKVNLayer& layer = *label.GetLayer(1);
  EXPECT_FLOAT_EQ(layer.ImgMarLeft(), 0);
  EXPECT_FLOAT_EQ(layer.ImgMarTop(), 3);
  EXPECT_FLOAT_EQ(layer.ImgMarRight(), 30);
  EXPECT_FLOAT_EQ(layer.ImgMarBottom(), 20);
}

// ---------------------------------------------------------------- the label-sheet dialog

TEST(LabelSheetDialog, OkWritesTheSheetAndCancelNothing)
{
  TAnsweringLabel doc;
  const QByteArray before = SavedBytes(doc);
  const bool undoEmpty = doc.IsUndoEmpty();
  doc.Answer = [](QDialog& d) {
    Child<QDoubleSpinBox>(d, "seWidth")->setValue(80);
    Child<QSpinBox>(d, "seRows")->setValue(5);
    Child<QSpinBox>(d, "seColumns")->setValue(2);
    Child<QLineEdit>(d, "edName")->setText(QStringLiteral("Jars"));
    return QDialog::Rejected;
  };
  doc.EditProperties();
  EXPECT_EQ(doc.Shown, 1);
  EXPECT_EQ(SavedBytes(doc), before);

  doc.Answer = [](QDialog& d) {
    Child<QDoubleSpinBox>(d, "seWidth")->setValue(80);
    Child<QDoubleSpinBox>(d, "seHeight")->setValue(50);
    Child<QSpinBox>(d, "seRows")->setValue(5);
    Child<QSpinBox>(d, "seColumns")->setValue(2);
    Child<QLineEdit>(d, "edName")->setText(QStringLiteral("Jars"));
    Child<QRadioButton>(d, "RaBuHor")->click();
    Child<QSpinBox>(d, "edFirstCol")->setValue(2);
    return QDialog::Accepted;
  };
  doc.EditProperties();
  const TKVNMeasure& m = *doc.Measure();
  EXPECT_FLOAT_EQ(m.Width(), 80);
  EXPECT_FLOAT_EQ(m.Height(), 50);
  EXPECT_EQ(m.Rows(), 5);
  EXPECT_EQ(m.Columns(), 2);
  EXPECT_EQ(m.LabelName(), QStringLiteral("Jars"));
  // The orientation click turned the A4 paper.
  EXPECT_FLOAT_EQ(m.PaperWidth(), 297);
  EXPECT_FLOAT_EQ(m.PaperHeight(), 210);
  EXPECT_EQ(doc.PrintInfo()->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(doc.PrintInfo()->FirstCol(), 2);
  EXPECT_FALSE(InBatch(doc));
  // The confirmed settings are one undo step: undo gives back the document
  // as it was, the first label to print (which no file keeps) included;
  // redo the settings confirmed.
  ASSERT_TRUE(undoEmpty);
  ASSERT_FALSE(doc.IsUndoEmpty());
  const QByteArray after = SavedBytes(doc);
  doc.Undo();
  EXPECT_EQ(SavedBytes(doc), before);
  EXPECT_EQ(doc.PrintInfo()->FirstCol(), 1);
  EXPECT_TRUE(doc.IsUndoEmpty());
  doc.Redo();
  EXPECT_EQ(SavedBytes(doc), after);
  EXPECT_EQ(doc.PrintInfo()->FirstCol(), 2);

  // Interactive documents have no sheet dialog.
  doc.SetEditorMode(TZOREditorMode::emInteractive);
  doc.EditProperties();
  EXPECT_EQ(doc.Shown, 2);
}

// Answers the questions of the dialog itself.
class TAnsweredLabelling : public TfLabelling {
public:
  QStringList Messages;
  QStringList Names;  // answers of the name box, in turn
  bool Yes = true;
  QString JsonAnswer;
  QString CsvAnswer;

protected:
  bool AskYesNo(const QString& aText) override
  {
    Messages << aText;
    return Yes;
  }
  void ShowMessage(const QString& aText, bool) override { Messages << aText; }
  bool AskText(const QString&, const QString&, QString& aText) override
  {
    if (Names.isEmpty()) return false;
    aText = Names.takeFirst();
    return true;
  }
  bool EditJson(QString& aJson) override
  {
    aJson = JsonAnswer;
    return true;
  }
  QString AskCsvFile() override { return CsvAnswer; }
};

TEST(LabelSheetDialog, PaperOrientationAndContinuousPaper)
{
  TKorvaneFMX doc;
  TAnsweredLabelling d;
  d.Ini(doc);
  auto* papers = Child<QComboBox>(d, "cbPapers");
  auto* pw = Child<QDoubleSpinBox>(d, "sePaperWidth");
  auto* ph = Child<QDoubleSpinBox>(d, "sePaperHeight");
  EXPECT_EQ(papers->currentText(), QStringLiteral("A4"));
  EXPECT_FALSE(pw->isEnabled());
  Child<QRadioButton>(d, "RaBuHor")->click();
  papers->setCurrentIndex(papers->findText(QStringLiteral("A5")));
  papers->setCurrentIndex(papers->findText(QStringLiteral("A4")));
  EXPECT_DOUBLE_EQ(pw->value(), 297);
  EXPECT_DOUBLE_EQ(ph->value(), 210);
  papers->setCurrentIndex(UserPaperIndex());
  EXPECT_DOUBLE_EQ(pw->value(), 297);
  EXPECT_TRUE(pw->isEnabled());

  // Continuous paper with a 60 x 35 label, landscape: one label per page,
  // the paper turned to 35 x 60.
  Child<QDoubleSpinBox>(d, "seWidth")->setValue(60);
  Child<QDoubleSpinBox>(d, "seHeight")->setValue(35);
  papers->setCurrentIndex(0);
  Child<QCheckBox>(d, "cbContinousPaper")->setChecked(true);
  EXPECT_EQ(papers->currentIndex(), UserPaperIndex());
  EXPECT_DOUBLE_EQ(pw->value(), 35);
  EXPECT_DOUBLE_EQ(ph->value(), 60);
  EXPECT_EQ(Child<QSpinBox>(d, "seRows")->value(), 1);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "seMargTop")->value(), 0);
  EXPECT_FALSE(Child<QDoubleSpinBox>(d, "seGapX")->isEnabled());
}

// The paper list speaks English; a document that stored a paper under the
// table's name ("Sobre DL") finds its entry and keeps the name it stored.
TEST(LabelSheetDialog, PaperListShowsEnglishNamesAndFindsStoredOnes)
{
  TKorvaneFMX doc;
  doc.Measure()->SetPaperName(QStringLiteral("Sobre DL"));
  TAnsweredLabelling d;
  d.Ini(doc);
  auto* papers = Child<QComboBox>(d, "cbPapers");
  EXPECT_EQ(papers->currentText(), QStringLiteral("Envelope DL"));
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "sePaperWidth")->value(), 110);
  ASSERT_EQ(papers->count(), static_cast<int>(PaperSizes.size()));
  for (int i = 0; i < papers->count(); ++i) {
    const QString shown = papers->itemText(i);
    EXPECT_FALSE(shown.contains(QLatin1String("Sobre")) || shown.contains(QLatin1String("Doble"))) << shown.toStdString();
  }
  EXPECT_NE(papers->findText(QStringLiteral("Japanese Double Postcard")), -1);
  EXPECT_NE(papers->findText(QStringLiteral("Envelope Invite")), -1);
  EXPECT_EQ(doc.Measure()->PaperName(), QStringLiteral("Sobre DL"));
  // Either name finds the paper.
  float w = 0, h = 0;
  EXPECT_EQ(FindPaperByName(QStringLiteral("envelope c5"), w, h), 28);
  EXPECT_EQ(FindPaperByName(QStringLiteral("Sobre C5"), w, h), 28);
}

TEST(LabelSheetDialog, CountersAreMadeAtOnceFiveAtMostWithUniqueNames)
{
  TKorvaneFMX doc;
  TAnsweredLabelling d;
  d.Ini(doc);
  auto* list = Child<QListWidget>(d, "ListBoxCounters");
  auto* add = Child<QPushButton>(d, "butAddCounter");
  EXPECT_FALSE(Child<QPushButton>(d, "butSaveCounter")->isEnabled());
  d.Names = {QStringLiteral("Lot")};
  add->click();
  ASSERT_EQ(doc.CounterCount(), 1);
  EXPECT_EQ(doc.GetCounter(1)->Name(), QStringLiteral("Lot"));
  EXPECT_EQ(doc.GetCounter(1)->NumFrom(), 1);
  EXPECT_EQ(doc.GetCounter(1)->NumTo(), 1);
  EXPECT_EQ(doc.GetCounter(1)->Step(), 1);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Lot"));

  // A name differing only in case is refused and adding mode stays: the
  // next edit of the name is saved as the new counter.
  d.Names = {QStringLiteral("LOT")};
  add->click();
  EXPECT_EQ(doc.CounterCount(), 1);
  ASSERT_EQ(d.Messages.size(), 1);
  EXPECT_EQ(d.Messages.back(), QStringLiteral("The name must be unique"));
  Child<QLineEdit>(d, "EdCounterName")->setText(QStringLiteral("Batch"));
  Child<QPushButton>(d, "butSaveCounter")->click();
  EXPECT_EQ(doc.CounterCount(), 2);
  EXPECT_EQ(list->count(), 2);

  // Editing a counter and saving it.
  Child<QSpinBox>(d, "seNumTo")->setValue(500);
  Child<QPushButton>(d, "butSaveCounter")->click();
  EXPECT_EQ(doc.GetCounter(2)->NumTo(), 500);

  for (const char* name : {"C3", "C4", "C5"}) {
    d.Names = {QLatin1String(name)};
    add->click();
  }
  EXPECT_EQ(doc.CounterCount(), 5);
  d.Messages.clear();
  d.Names = {QStringLiteral("C6")};
  add->click();
  EXPECT_EQ(doc.CounterCount(), 5);
  ASSERT_EQ(d.Messages.size(), 1);
  EXPECT_EQ(d.Messages[0], QStringLiteral("The maximum number of counters is five"));
  // They were made in the document: cancelling the dialog keeps them.
  d.reject();
  EXPECT_EQ(doc.CounterCount(), 5);
}

TEST(LabelSheetDialog, JsonTextsCompareExactly)
{
  TKorvaneFMX doc;
  doc.Data()->SetJson(QStringLiteral(R"({"wines":[{"name":"abc","year":2020}]})"));
  TAnsweredLabelling d;
  d.Ini(doc);
  auto* sources = Child<QComboBox>(d, "cbData");
  EXPECT_EQ(sources->findText(QStringLiteral("wines")), 0);
  // Only the letter case of a value changed: still a change, taken over.
  d.JsonAnswer = QStringLiteral(R"({"wines":[{"name":"ABC","year":2020}]})");
  Child<QPushButton>(d, "butJson")->click();
  EXPECT_EQ(doc.Data()->Json(), d.JsonAnswer);
  d.JsonAnswer = QStringLiteral(R"({"beers":[{"name":"x"}]})");
  Child<QPushButton>(d, "butJson")->click();
  EXPECT_EQ(sources->findText(QStringLiteral("beers")), 0);
  EXPECT_EQ(sources->findText(QStringLiteral("wines")), -1);
}

// Choosing a data source or a CSV file ticks Link Data, which the user may
// clear again; opening the dialog shows the document's flag as stored.
TEST(LabelSheetDialog, ChoosingDataTicksLinkDataAndTheStoredFlagStays)
{
  TAnsweringLabel doc;
  doc.Data()->SetJson(QStringLiteral(R"({"wines":[{"name":"abc"}],"beers":[{"name":"x"}]})"));
  doc.Data()->SetDataSel(QStringLiteral("wines"));
  ASSERT_FALSE(doc.Data()->LinkData());
  {
    TAnsweredLabelling d;
    d.Ini(doc);
    auto* link = Child<QCheckBox>(d, "ckLinkData");
    auto* sources = Child<QComboBox>(d, "cbData");
    EXPECT_EQ(sources->currentText(), QStringLiteral("wines"));
    EXPECT_FALSE(link->isChecked()) << "a stored flag is shown as it is";
    sources->setCurrentIndex(sources->findText(QStringLiteral("beers")));
    EXPECT_TRUE(link->isChecked());
    link->setChecked(false);
    EXPECT_FALSE(d.Values().LinkData);
    EXPECT_EQ(d.Values().DataSel, QStringLiteral("beers"));
    // The first source of the list is chosen like any other.
    ASSERT_EQ(sources->itemText(0), QStringLiteral("wines"));
    sources->setCurrentIndex(0);
    EXPECT_TRUE(link->isChecked());
  }

  // A CSV file chosen with its button: its source is selected and linked,
  // and OK stores both. The document had no CSV entry: the file is stored
  // before the source, so the source is taken as the file's, and the run
  // prints one label per record of the file (30), before undo and after
  // redo.
  ASSERT_EQ(doc.Data()->GetDataset(QStringLiteral("CsvFile")), nullptr);
  TAnsweredLabelling d;
  d.Ini(doc);
  d.CsvAnswer = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  Child<QPushButton>(d, "butSelFile")->click();
  EXPECT_TRUE(d.Messages.isEmpty()) << d.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Child<QComboBox>(d, "cbData")->currentText(), QStringLiteral("CsvFile"));
  EXPECT_TRUE(Child<QCheckBox>(d, "ckLinkData")->isChecked());
  EXPECT_EQ(Child<QTableWidget>(d, "sgFields")->rowCount(), 2);
  ApplyLabelSheet(doc, d.Values());
  const auto labels = [&doc] {
    doc.Data()->PrepareData();
    return doc.Data()->Numlabels();
  };
  for (const char* step : {"OK", "undo, redo"}) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(doc.Data()->LinkData());
    EXPECT_EQ(doc.Data()->DataSel(), QStringLiteral("CsvFile"));
    EXPECT_EQ(doc.Data()->DataType(), TZORDataType::dtyCsv);
    EXPECT_EQ(labels(), 30);
    doc.Undo();
    EXPECT_EQ(doc.Data()->DataType(), TZORDataType::dtyJson);
    EXPECT_EQ(labels(), 1);
    doc.Redo();
  }
}

// A CSV file's fields are text, so the repeat list, which offers integer
// fields, has none of them; a document naming one as its repeat field (as
// the shipping sample does), or a name no field carries any more, sees it
// listed and chosen when the dialog opens, and OK keeps it. Another file
// chosen in the dialog lists it only while it has that field.
TEST(LabelSheetDialog, AStoredSourceOrRepeatFieldTheListsDoNotOfferIsShownAndKept)
{
  for (const char* stored : {"code", "gone"}) {
    SCOPED_TRACE(stored);
    TKorvaneFMX doc;
    TKVNData& data = *doc.Data();
    data.SetCsvData(TestDataPath(QStringLiteral("csv/walk_people.csv")), true, TZORCsvSep::scvSemicolon,
                    TZORCsvQuote::scqDoubleQuotes);
    data.SetDataSel(QStringLiteral("CsvFile"));
    data.SetFieldRepeat(QLatin1String(stored));
    doc.SetModified(false);
    TAnsweredLabelling d;
    d.Ini(doc);
    auto* fields = Child<QComboBox>(d, "cbFieldRepeat");
    EXPECT_EQ(fields->count(), 1);
    EXPECT_EQ(fields->currentText(), QLatin1String(stored));
    ApplyLabelSheet(doc, d.Values());
    EXPECT_EQ(data.FieldRepeat(), QLatin1String(stored));
    EXPECT_FALSE(doc.Modified());

    d.CsvAnswer = TestDataPath(QStringLiteral("csv/walk_people.csv"));
    Child<QPushButton>(d, "butSelFile")->click();
    EXPECT_EQ(fields->count(), std::string(stored) == "code" ? 1 : 0);
    d.CsvAnswer = TestDataPath(QStringLiteral("csv/quoted.csv"));
    Child<QPushButton>(d, "butSelFile")->click();
    ASSERT_TRUE(d.Messages.isEmpty());
    EXPECT_EQ(fields->count(), 0);
    EXPECT_TRUE(d.Values().FieldRepeat.isEmpty());
  }

  // So is a source the document names but has no entry for (a JSON text it
  // did not save).
  TKorvaneFMX doc;
  doc.Data()->SetDataSel(QStringLiteral("food"));
  doc.SetModified(false);
  TAnsweredLabelling d;
  d.Ini(doc);
  EXPECT_EQ(Child<QComboBox>(d, "cbData")->currentText(), QStringLiteral("food"));
  EXPECT_FALSE(Child<QCheckBox>(d, "ckLinkData")->isChecked());
  ApplyLabelSheet(doc, d.Values());
  EXPECT_EQ(doc.Data()->DataSel(), QStringLiteral("food"));
  EXPECT_FALSE(doc.Modified());
}

// A CSV name typed that finds no file is refused with a message naming it
// and the places looked at; an emptied box is no choice either (a document
// cannot be told to read no file) and shows the file again without a
// message. Either way the file stays that the box named before: the
// document's own, or one chosen with "...", which OK then stores.
TEST(LabelSheetDialog, ACsvNameThatFindsNoFileIsRefusedAndTheNamedFileStays)
{
  const QString people = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  const QString quoted = TestDataPath(QStringLiteral("csv/quoted.csv"));
  const struct {
    const char* Name;
    QString Chosen;  // with "..." before typing, or none
    QString Typed;
  } cases[] = {
      {"a name that finds no file", QString(), QStringLiteral("nowhere/gone.csv")},
      {"emptied", QString(), QString()},
      {"a name that finds no file after choosing one", quoted, QStringLiteral("nowhere/gone.csv")},
      {"emptied after choosing a file", quoted, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    doc.Data()->SetCsvFileName(people);
    doc.SetModified(false);
    TAnsweredLabelling d;
    d.Ini(doc);
    if (!c.Chosen.isEmpty()) {
      d.CsvAnswer = c.Chosen;
      Child<QPushButton>(d, "butSelFile")->click();
      ASSERT_TRUE(d.Messages.isEmpty());
    }
    const QString kept = c.Chosen.isEmpty() ? people : c.Chosen;
    auto* box = Child<QLineEdit>(d, "butEdCsvFile");
    box->setText(c.Typed);
    box->setModified(true);
    emit box->editingFinished();
    if (c.Typed.isEmpty()) {
      EXPECT_TRUE(d.Messages.isEmpty()) << d.Messages.join(QLatin1Char('\n')).toStdString();
    } else {
      ASSERT_EQ(d.Messages.size(), 1);
      EXPECT_TRUE(d.Messages[0].startsWith(QStringLiteral("File does not exist: \"nowhere/gone.csv\"\nLooked for:\n")))
          << d.Messages[0].toStdString();
      EXPECT_TRUE(d.Messages[0].contains(QDir::current().absoluteFilePath(QStringLiteral("nowhere/gone.csv"))));
    }
    EXPECT_EQ(box->text(), kept);
    EXPECT_EQ(doc.Data()->CsvFileName(), people);
    ApplyLabelSheet(doc, d.Values());
    EXPECT_EQ(doc.Data()->CsvFileName(), kept);
    EXPECT_EQ(doc.Modified(), kept != people);
  }
}

// A CSV file chosen with "..." reaches the document on OK only, as one undo
// step with the dialog's other changes. Until then the dialog shows its
// fields from its own copy of the sources; Cancel and Esc leave the
// document byte for byte as it was, unmarked, with no undo step. Undo gives
// back the file the document named with the field types it kept, which
// reading that file again would not.
TEST(LabelSheetDialog, ACsvFileChosenReachesTheDocumentOnOkOnlyAsOneUndoStep)
{
  const QString people = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  const QString quoted = TestDataPath(QStringLiteral("csv/quoted.csv"));
  // The file dialog of "..." takes the other file.
  QTimer files;
  testwait::AnswerFileDialogs(files, quoted);
  const auto csvEntry = [](const TKorvaneFMX& aDoc) { return aDoc.Data()->GetDataset(QStringLiteral("CsvFile")); };
  const struct {
    const char* Name;
    std::function<void(QDialog&)> Close;
    bool Confirmed;
  } closes[] = {
      {"Cancel", [](QDialog& d) { Child<QPushButton>(d, "butCancel")->click(); }, false},
      {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
      {"OK", [](QDialog& d) { Child<QPushButton>(d, "butOK")->click(); }, true},
  };
  for (const auto& close : closes) {
    SCOPED_TRACE(close.Name);
    TAnsweringLabel doc;
    TKVNData& data = *doc.Data();
    // The CSV source second, so that the dialog lists its fields.
    data.SetJson(QStringLiteral(R"({"wines":[{"name":"abc"}]})"));
    data.SetCsvFileName(people);
    ASSERT_TRUE(data.SetCsvField(1, TZORFieldType::ftInt64));
    data.SetDataSel(QStringLiteral("CsvFile"));
    doc.SetModified(false);
    const QByteArray before = SavedBytes(doc);
    ASSERT_TRUE(doc.IsUndoEmpty());
    doc.Answer = [&](QDialog& d) {
      d.show();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      Child<QSpinBox>(d, "seRows")->setValue(5);
      Child<QPushButton>(d, "butSelFile")->click();
      // The dialog shows the chosen file's fields; the document still has
      // its own file.
      EXPECT_EQ(Child<QLineEdit>(d, "butEdCsvFile")->text(), quoted);
      EXPECT_EQ(Child<QComboBox>(d, "cbData")->currentText(), QStringLiteral("CsvFile"));
      auto* grid = Child<QTableWidget>(d, "sgFields");
      EXPECT_EQ(grid->rowCount(), 3);
      if (grid->rowCount() > 0) {
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("id"));
      }
      EXPECT_EQ(SavedBytes(doc), before);
      EXPECT_FALSE(doc.Modified());
      close.Close(d);
      EXPECT_FALSE(d.isVisible());
      return d.result();
    };
    doc.EditProperties();
    ASSERT_EQ(doc.Shown, 1);
    if (!close.Confirmed) {
      EXPECT_EQ(SavedBytes(doc), before);
      EXPECT_FALSE(doc.Modified());
      EXPECT_TRUE(doc.IsUndoEmpty());
      EXPECT_EQ(data.CsvFileName(), people);
      continue;
    }
    EXPECT_EQ(data.CsvFileName(), quoted);
    EXPECT_EQ(doc.Measure()->Rows(), 5);
    EXPECT_EQ(data.DataSel(), QStringLiteral("CsvFile"));
    ASSERT_NE(csvEntry(doc), nullptr);
    EXPECT_EQ(csvEntry(doc)->Fields().Count(), 3);
    EXPECT_TRUE(doc.Modified());
    const QByteArray after = SavedBytes(doc);
    // One undo takes back the file and the rows together.
    doc.Undo();
    EXPECT_EQ(SavedBytes(doc), before);
    EXPECT_TRUE(doc.IsUndoEmpty());
    EXPECT_EQ(data.CsvFileName(), people);
    EXPECT_EQ(doc.Measure()->Rows(), 7);
    ASSERT_NE(csvEntry(doc), nullptr);
    ASSERT_EQ(csvEntry(doc)->Fields().Count(), 2);
    EXPECT_EQ(csvEntry(doc)->Fields().Items(1)->FieldType(), TZORFieldType::ftInt64);
    doc.Redo();
    EXPECT_EQ(SavedBytes(doc), after);
  }
}

// A document whose CSV entry comes before its JSON entries: OK puts the
// chosen file's entry last, undo gives the old entry back first, where it
// was, and redo the new one last again.
TEST(LabelSheetDialog, UndoPutsTheCsvEntryBackAtItsPlaceAmongTheSources)
{
  TKorvaneFMX doc;
  TKVNData& data = *doc.Data();
  data.SetCsvFileName(TestDataPath(QStringLiteral("csv/walk_people.csv")));
  data.SetJson(QStringLiteral(R"({"wines":[{"name":"abc"}],"beers":[{"name":"x"}]})"));
  ASSERT_EQ(Sources(data), QStringLiteral("CsvFile(name:0 code:0), wines(name:0), beers(name:0)"));
  doc.SetModified(false);
  const QByteArray before = SavedBytes(doc);
  const auto valuesBefore = SheetValues(doc);
  TAnsweredLabelling d;
  d.Ini(doc);
  d.CsvAnswer = TestDataPath(QStringLiteral("csv/quoted.csv"));
  Child<QPushButton>(d, "butSelFile")->click();
  ASSERT_TRUE(d.Messages.isEmpty());
  ApplyLabelSheet(doc, d.Values());
  EXPECT_EQ(Sources(data), QStringLiteral("wines(name:0), beers(name:0), CsvFile(id:0 name:0 note:0)"));
  const QByteArray after = SavedBytes(doc);
  const auto valuesAfter = SheetValues(doc);
  doc.Undo();
  EXPECT_EQ(Sources(data), QStringLiteral("CsvFile(name:0 code:0), wines(name:0), beers(name:0)"));
  EXPECT_EQ(SheetValues(doc), valuesBefore);
  EXPECT_EQ(SavedBytes(doc), before);
  doc.Redo();
  EXPECT_EQ(SheetValues(doc), valuesAfter);
  EXPECT_EQ(SavedBytes(doc), after);
}

// A CSV file gone between its choice and OK: the write-back raises the
// message naming it and is taken back whole. The document keeps the file it
// names and every other setting, unmarked, with no undo step.
TEST(LabelSheetDialog, ACsvFileGoneByOkLeavesTheDocumentAsItWas)
{
  QTemporaryDir dir;
  const QString gone = dir.filePath(QStringLiteral("gone.csv"));
  ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("csv/quoted.csv")), gone));
  const QString people = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  TKorvaneFMX doc;
  doc.Data()->SetCsvFileName(people);
  doc.SetModified(false);
  const QByteArray before = SavedBytes(doc);
  TAnsweredLabelling d;
  d.Ini(doc);
  Child<QSpinBox>(d, "seRows")->setValue(5);
  d.CsvAnswer = gone;
  Child<QPushButton>(d, "butSelFile")->click();
  ASSERT_TRUE(d.Messages.isEmpty());
  ASSERT_TRUE(QFile::remove(gone));
  try {
    ApplyLabelSheet(doc, d.Values());
    ADD_FAILURE() << "the write-back took a file that is gone";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().contains(gone)) << e.Message().toStdString();
  }
  EXPECT_EQ(SavedBytes(doc), before);
  EXPECT_EQ(doc.Data()->CsvFileName(), people);
  EXPECT_EQ(doc.Measure()->Rows(), 7);
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_FALSE(InBatch(doc));
}

// What the user changes in the label-sheet dialog and a saved file keeps
// marks the document modified, and only that: each row changes one thing as
// the user would, confirms, and checks the flag against the saved file.
// The first label to print belongs to the print run (a sheet begun) and is
// not saved: changing it marks nothing; the labels to print are saved. OK is
// one undo step when it set any value (counters change at once, outside it;
// a new JSON text is its own step, taken at once): undo gives back every
// value the write-back sets and redo the confirmed ones, each marking the
// document when the file keeps what it changed, also after a save.
TEST(LabelSheetDialog, AChangeTheFileKeepsMarksTheDocumentModifiedAndOnlyThen)
{
  // KeptAtOnce: kept by the file, written while the dialog is open.
  enum TWhat { Nothing, Kept, RunOnly, KeptAtOnce };
  struct TRow {
    const char* Name;
    std::function<void(TAnsweredLabelling&)> Change;
    TWhat What;
  };
  const auto length = [](const char* aBox, double aValue) {
    return [=](TAnsweredLabelling& d) { Child<QDoubleSpinBox>(d, aBox)->setValue(aValue); };
  };
  const auto whole = [](const char* aBox, int aValue) {
    return [=](TAnsweredLabelling& d) { Child<QSpinBox>(d, aBox)->setValue(aValue); };
  };
  const auto tick = [](const char* aBox, bool aOn) {
    return [=](TAnsweredLabelling& d) { Child<QCheckBox>(d, aBox)->setChecked(aOn); };
  };
  const auto click = [](const char* aButton) {
    return [=](TAnsweredLabelling& d) { Child<QPushButton>(d, aButton)->click(); };
  };
  // Choosing a source ticks Link Data; the row takes it back to change one
  // thing only.
  const auto source = [](TAnsweredLabelling& d, const QString& aCaption) {
    auto* sources = Child<QComboBox>(d, "cbData");
    sources->setCurrentIndex(sources->findText(aCaption));
    Child<QCheckBox>(d, "ckLinkData")->setChecked(false);
  };
  const QString csv = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  const std::vector<TRow> rows = {
      {"nothing", [](TAnsweredLabelling&) {}, Nothing},
      {"label name", [](TAnsweredLabelling& d) { Child<QLineEdit>(d, "edName")->setText(QStringLiteral("Jars")); },
       Kept},
      {"continuous paper", tick("cbContinousPaper", true), Kept},
      {"orientation", [](TAnsweredLabelling& d) { Child<QRadioButton>(d, "RaBuHor")->setChecked(true); }, Kept},
      {"width", length("seWidth", 80), Kept},
      {"height", length("seHeight", 50), Kept},
      {"paper width", length("sePaperWidth", 200), Kept},
      {"paper height", length("sePaperHeight", 280), Kept},
      {"horizontal gap", length("seGapX", 2.5), Kept},
      {"vertical gap", length("seGapY", 3.5), Kept},
      {"left margin", length("seMargLeft", 7), Kept},
      {"top margin", length("seMargTop", 8), Kept},
      {"rows", whole("seRows", 4), Kept},
      {"columns", whole("seColumns", 3), Kept},
      {"labels to print", whole("edNumLabs", 9), Kept},
      {"first row", whole("edFirstRow", 2), RunOnly},
      {"first column", whole("edFirstCol", 2), RunOnly},
      {"repetition", whole("edRepetition", 3), Kept},
      {"data source", [&](TAnsweredLabelling& d) { source(d, QStringLiteral("beers")); }, Kept},
      {"repeat field",
       [](TAnsweredLabelling& d) {
         auto* fields = Child<QComboBox>(d, "cbFieldRepeat");
         fields->setCurrentIndex(fields->findText(QStringLiteral("year")));
       },
       Kept},
      {"link data", tick("ckLinkData", true), Kept},
      {"save json", tick("ckSaveJson", false), Kept},
      {"json text",
       [](TAnsweredLabelling& d) {
         d.JsonAnswer = QStringLiteral(R"({"wines":[{"name":"b","year":2021}],"beers":[{"name":"x","year":1}]})");
         Child<QPushButton>(d, "butJson")->click();
       },
       Kept},
      {"csv file",
       [&](TAnsweredLabelling& d) {
         d.CsvAnswer = csv;
         Child<QPushButton>(d, "butSelFile")->click();
         ASSERT_NE(Child<QComboBox>(d, "cbData")->findText(QStringLiteral("CsvFile")), -1);
         source(d, QStringLiteral("wines"));
       },
       Kept},
      // The file chosen as the source: the selection takes the kind of its
      // entry.
      {"data type",
       [&](TAnsweredLabelling& d) {
         d.CsvAnswer = csv;
         Child<QPushButton>(d, "butSelFile")->click();
       },
       Kept},
      {"counter added",
       [&](TAnsweredLabelling& d) {
         d.Names = {QStringLiteral("Batch")};
         click("butAddCounter")(d);
       },
       KeptAtOnce},
      {"counter edited",
       [&](TAnsweredLabelling& d) {
         whole("seNumTo", 500)(d);
         click("butSaveCounter")(d);
       },
       KeptAtOnce},
      {"counter saved as it was",
       [&](TAnsweredLabelling& d) {
         whole("seNumTo", 500)(d);
         whole("seNumTo", 100)(d);
         click("butSaveCounter")(d);
       },
       Nothing},
      {"counter deleted", click("butDeleteCounter"), KeptAtOnce},
  };
  // In inches the boxes show a rounded 60 x 35 mm label on A4.
  for (const TZORUnits units : {TZORUnits::unMM, TZORUnits::unINCH})
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Name) + (units == TZORUnits::unMM ? " in mm" : " in inches"));
    TKorvaneFMX doc;
    doc.SetUnits(units);
    doc.Measure()->SetRows(3);
    doc.Measure()->SetColumns(2);
    TKVNData& data = *doc.Data();
    data.SetJson(QStringLiteral(R"({"wines":[{"name":"a","year":2020}],"beers":[{"name":"x","year":1}]})"));
    data.SetSaveJson(true);
    data.SetDataSel(QStringLiteral("wines"));
    TKVNCounter* lot = TKVNCounter::Create(doc);
    lot->SetName(QStringLiteral("Lot"));
    lot->SetNumTo(100);
    doc.SetModified(false);
    const QByteArray before = SavedBytes(doc);
    const TKVNBasePrintInfo& info = *doc.PrintInfo();
    const auto run = [&] { return std::tuple(info.FirstRow(), info.FirstCol()); };
    const auto runBefore = run();

    const auto valuesBefore = SheetValues(doc);

    TAnsweredLabelling d;
    d.Ini(doc);
    row.Change(d);
    ApplyLabelSheet(doc, d.Values());
    const bool kept = row.What == Kept || row.What == KeptAtOnce;
    EXPECT_EQ(doc.Modified(), kept);
    EXPECT_EQ(SavedBytes(doc) != before, kept) << "the saved file";
    EXPECT_EQ(run() != runBefore, row.What == RunOnly);

    const bool step = row.What == Kept || row.What == RunOnly;
    ASSERT_EQ(doc.IsUndoEmpty(), !step);
    if (!step) continue;
    const QByteArray after = SavedBytes(doc);
    const auto valuesAfter = SheetValues(doc);
    ASSERT_TRUE(valuesBefore.contains(row.Name));
    EXPECT_NE(valuesAfter.at(row.Name), valuesBefore.at(row.Name)) << "the value of the row";
    // Each as after a save.
    doc.SetModified(false);
    doc.Undo();
    EXPECT_EQ(SheetValues(doc), valuesBefore) << "undone";
    EXPECT_EQ(SavedBytes(doc), before) << "undone";
    EXPECT_EQ(doc.Modified(), row.What == Kept) << "undone";
    doc.SetModified(false);
    doc.Redo();
    EXPECT_EQ(SheetValues(doc), valuesAfter) << "redone";
    EXPECT_EQ(SavedBytes(doc), after) << "redone";
    EXPECT_EQ(doc.Modified(), row.What == Kept) << "redone";
  }
}

// "Nº labels" and its repetitions, set in Label settings, are kept by a
// file of either form: reopened, the document prints as many labels as
// before and the dialog shows them again.
TEST(LabelSheetDialog, TheLabelsToPrintAndRepetitionsSurviveASaveInEitherForm)
{
  QTemporaryDir dir;
  for (const TZORExt form : {TZORExt::lfBin, TZORExt::lfJSON}) {
    const QString file = dir.filePath(form == TZORExt::lfBin ? QStringLiteral("six.eti") : QStringLiteral("six.json"));
    SCOPED_TRACE(file.toStdString());
    TAnsweringLabel doc;
    doc.Answer = [](QDialog& d) {
      Child<QSpinBox>(d, "edNumLabs")->setValue(3);
      Child<QSpinBox>(d, "edRepetition")->setValue(2);
      Child<QPushButton>(d, "butOK")->click();
      return d.result();
    };
    doc.EditProperties();
    EXPECT_TRUE(doc.Modified());
    doc.SaveToFile(file, form);

    TAnsweringLabel reopened;
    reopened.LoadFromFile(file);
    reopened.CheckPrintData();
    EXPECT_EQ(reopened.PrintInfo()->LabelsToPrint(), 6);
    reopened.Answer = [](QDialog& d) {
      EXPECT_EQ(Child<QSpinBox>(d, "edNumLabs")->value(), 3);
      EXPECT_EQ(Child<QSpinBox>(d, "edRepetition")->value(), 2);
      return QDialog::Rejected;
    };
    reopened.EditProperties();
    EXPECT_EQ(reopened.Shown, 1);
  }
}

// On continuous paper ("Labels with roll of paper", as every sample has it)
// the label and the paper are one. A label size typed in Label settings is
// the label's after OK, and the paper follows it; a paper size typed or
// chosen from the list becomes the label's. The other pair of boxes shows it
// before OK (turned in landscape, as ticking the box fills them), and undo
// gives back the file as it was.
TEST(LabelSheetDialog, OnARollTheLabelTakesTheSizeTypedAndThePaperFollows)
{
  // The boxes are copied: an initializer_list's array ends with the case's
  // line, long before the dialog runs.
  const auto type = [](std::initializer_list<std::pair<const char*, double>> aList) {
    return [aBoxes = std::vector<std::pair<const char*, double>>(aList)](QDialog& d) {
      for (const auto& [box, value] : aBoxes) Child<QDoubleSpinBox>(d, box)->setValue(value);
    };
  };
  const struct {
    const char* Name;
    bool Landscape;
    std::function<void(QDialog&)> Type;
    double Width, Height;  // of the label and the paper after OK
  } cases[] = {
      {"the label typed", false, type({{"seWidth", 80}, {"seHeight", 50}}), 80, 50},
      {"the label typed, landscape", true, type({{"seWidth", 80}, {"seHeight", 50}}), 80, 50},
      {"the paper typed", false, type({{"sePaperWidth", 90}, {"sePaperHeight", 60}}), 90, 60},
      {"the paper typed, landscape", true, type({{"sePaperWidth", 60}, {"sePaperHeight", 90}}), 90, 60},
      {"a paper chosen",
       false,
       [](QDialog& d) {
         auto* papers = Child<QComboBox>(d, "cbPapers");
         papers->setCurrentIndex(papers->findText(QStringLiteral("A5")));
       },
       148, 210},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAnsweringLabel doc;
    doc.LoadFromFile(ShippedDataPath(QStringLiteral("Files/wines.eti")));
    ASSERT_TRUE(doc.Measure()->ContinousPaper());
    ASSERT_FLOAT_EQ(doc.Measure()->Width(), 100);
    ASSERT_FLOAT_EQ(doc.Measure()->Height(), 70);
    if (c.Landscape) doc.PrintInfo()->SetOrientation(TPrinterOrientation::poLandscape);
    doc.SetModified(false);
    const QByteArray before = SavedBytes(doc);
    const std::size_t steps = doc.UndoStack().size();
    doc.Answer = [&](QDialog& d) {
      c.Type(d);
      // What OK stores is on show: the label, and the paper on the roll.
      EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "seWidth")->value(), c.Width);
      EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "seHeight")->value(), c.Height);
      EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, c.Landscape ? "sePaperHeight" : "sePaperWidth")->value(), c.Width);
      EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, c.Landscape ? "sePaperWidth" : "sePaperHeight")->value(), c.Height);
      Child<QPushButton>(d, "butOK")->click();
      return d.result();
    };
    doc.EditProperties();
    const TKVNMeasure& m = *doc.Measure();
    EXPECT_FLOAT_EQ(m.Width(), c.Width);
    EXPECT_FLOAT_EQ(m.Height(), c.Height);
    EXPECT_FLOAT_EQ(m.PaperWidth(), c.Width);
    EXPECT_FLOAT_EQ(m.PaperHeight(), c.Height);
    EXPECT_TRUE(m.ContinousPaper());
    EXPECT_TRUE(doc.Modified());
    ASSERT_EQ(doc.UndoStack().size(), steps + 1);
    doc.Undo();
    EXPECT_EQ(SavedBytes(doc), before);
  }
}

// OK with a counter edited and not saved asks whether to save it, as
// choosing another counter does: Yes saves it, No lets the edit go, and
// either way the dialog closes with the sheet written back. A name another
// counter has is refused with its message and the dialog stays open with the
// edit on show. A counter being added under a refused name is asked for too.
TEST(LabelSheetDialog, OkWithACounterEditedAndNotSavedAsksWhetherToSaveIt)
{
  const QString question = QStringLiteral("There are changes in the counter, do you want to save the changes?");
  const QString unique = QStringLiteral("The name must be unique");
  const auto whole = [](const char* aBox, int aValue) {
    return [=](TAnsweredLabelling& d) { Child<QSpinBox>(d, aBox)->setValue(aValue); };
  };
  const struct {
    const char* Name;
    std::function<void(TAnsweredLabelling&)> Edit;
    bool Yes;
    QStringList Messages;  // what the dialog said, in turn
    bool Closed;
    QString Counters;  // the document's counters after OK: name:to
  } cases[] = {
      {"edited, saved", whole("seNumTo", 500), true, {question}, true, QStringLiteral("Lot:500 Batch:9")},
      {"edited, let go", whole("seNumTo", 500), false, {question}, true, QStringLiteral("Lot:100 Batch:9")},
      {"not edited", [](TAnsweredLabelling&) {}, true, {}, true, QStringLiteral("Lot:100 Batch:9")},
      {"renamed, saved",
       [](TAnsweredLabelling& d) { QTest::keyClicks(Child<QLineEdit>(d, "EdCounterName"), QStringLiteral("x")); },
       true, {question}, true, QStringLiteral("Lotx:100 Batch:9")},
      {"given the other one's name",
       [](TAnsweredLabelling& d) {
         auto* name = Child<QLineEdit>(d, "EdCounterName");
         name->selectAll();
         QTest::keyClicks(name, QStringLiteral("batch"));
       },
       true, {question, unique}, false, QStringLiteral("Lot:100 Batch:9")},
      {"being added under a refused name",
       [](TAnsweredLabelling& d) {
         d.Names = {QStringLiteral("LOT")};
         Child<QPushButton>(d, "butAddCounter")->click();
         Child<QLineEdit>(d, "EdCounterName")->setText(QStringLiteral("Pallet"));
       },
       true, {unique, question}, true, QStringLiteral("Lot:100 Batch:9 Pallet:1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    for (const auto& [name, to] : {std::pair{"Lot", 100}, std::pair{"Batch", 9}}) {
      TKVNCounter* counter = TKVNCounter::Create(doc);
      counter->SetName(QLatin1String(name));
      counter->SetNumTo(to);
    }
    TAnsweredLabelling d;
    d.Ini(doc);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Child<QSpinBox>(d, "seRows")->setValue(4);
    c.Edit(d);
    d.Yes = c.Yes;
    Child<QPushButton>(d, "butOK")->click();
    EXPECT_EQ(d.Messages.join(QLatin1Char('|')).toStdString(), c.Messages.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(!d.isVisible(), c.Closed);
    EXPECT_EQ(d.result() == QDialog::Accepted, c.Closed);
    QStringList counters;
    for (std::int32_t i = 1; i <= doc.CounterCount(); ++i)
      counters << doc.GetCounter(i)->Name() + QLatin1Char(':') + QString::number(doc.GetCounter(i)->NumTo());
    EXPECT_EQ(counters.join(QLatin1Char(' ')), c.Counters);
    if (!c.Closed) {
      // The edit is still on show, to be saved under another name.
      EXPECT_EQ(Child<QLineEdit>(d, "EdCounterName")->text(), QStringLiteral("batch"));
      EXPECT_TRUE(Child<QPushButton>(d, "butSaveCounter")->isEnabled());
    }
    d.close();
  }
}

// The same through the component's Label settings, as the designer opens
// it: the question is a message box, answered Yes.
TEST(LabelSheetDialog, OkThroughLabelSettingsKeepsTheCounterEdited)
{
  TAnsweringLabel doc;
  TKVNCounter* lot = TKVNCounter::Create(doc);
  lot->SetName(QStringLiteral("Lot"));
  lot->SetNumTo(100);
  doc.SetModified(false);
  QStringList asked;
  doc.Answer = [&](QDialog& d) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    Child<QSpinBox>(d, "seNumTo")->setValue(500);
    // Answers the box when it shows; one that never shows holds nothing up,
    // and anything else modal is closed and fails the test.
    QTimer answer;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        asked << box->text();
        box->button(QMessageBox::Yes)->click();
      } else if (modal != &d && modal != nullptr && waited.elapsed() > 120000) {
        ADD_FAILURE() << "an unexpected dialog";
        modal->close();
      }
    });
    answer.start(20);
    Child<QPushButton>(d, "butOK")->click();
    answer.stop();
    return d.result();
  };
  doc.EditProperties();
  EXPECT_EQ(asked.join(QLatin1Char('|')).toStdString(),
            "There are changes in the counter, do you want to save the changes?");
  EXPECT_EQ(lot->NumTo(), 500);
  EXPECT_TRUE(doc.Modified());
}

// ---------------------------------------------------------------- the drawing-sheet dialog

TEST(DrawingSheetDialog, OkWritesTheSheetCancelNothingFlowchartsKeepScaleOne)
{
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TAnsweringLabel doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  QString shown;
  doc.Answer = [&](QDialog& d) {
    Child<QDoubleSpinBox>(d, "sePaperWidth")->setValue(420);
    Child<QDoubleSpinBox>(d, "sePaperHeight")->setValue(297);
    Child<QSpinBox>(d, "seScale")->setValue(50);
    shown = Child<QLabel>(d, "labDrawArea")->text();
    Child<QLineEdit>(d, "edTitle")->setText(QStringLiteral("Gate"));
    return QDialog::Rejected;
  };
  const QByteArray before = SavedBytes(doc);
  doc.EditProperties();
  EXPECT_EQ(SavedBytes(doc), before);
  // The drawing area follows the scale box, height first.
  EXPECT_EQ(shown, QStringLiteral("Drawing Area: 14,850.00 mm x 21,000.00 mm"));

  doc.Answer = [&](QDialog& d) {
    Child<QDoubleSpinBox>(d, "sePaperWidth")->setValue(420);
    Child<QDoubleSpinBox>(d, "sePaperHeight")->setValue(297);
    Child<QSpinBox>(d, "seScale")->setValue(50);
    Child<QLineEdit>(d, "edTitle")->setText(QStringLiteral("Gate"));
    Child<QRadioButton>(d, "RaBuHor")->setChecked(true);
    return QDialog::Accepted;
  };
  doc.EditProperties();
  EXPECT_EQ(doc.Measure()->DrawScale(), 50);
  EXPECT_FLOAT_EQ(doc.Measure()->PaperWidth(), 420);
  EXPECT_EQ(doc.Measure()->Title(), QStringLiteral("Gate"));
  EXPECT_EQ(doc.PrintInfo()->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_FALSE(InBatch(doc));

  TAnsweringLabel flow;
  flow.SetEditorMode(TZOREditorMode::emFlowChart);
  flow.Answer = [&](QDialog& d) {
    EXPECT_FALSE(Child<QSpinBox>(d, "seScale")->isVisibleTo(&d));
    EXPECT_FALSE(Child<QLabel>(d, "labDrawArea")->isVisibleTo(&d));
    Child<QSpinBox>(d, "seScale")->setValue(20);
    return QDialog::Accepted;
  };
  flow.EditProperties();
  EXPECT_EQ(flow.Measure()->DrawScale(), 1);
  QLocale::setDefault(QLocale::system());
}

// The same for the drawing-sheet dialog: every value it writes is kept by a
// saved file, so each one changed marks the document and none changed does
// not. OK is one undo step when it changed anything: undo gives back the
// file as it was, redo the one confirmed, each marking the document.
TEST(DrawingSheetDialog, AChangeMarksTheDocumentAndIsOneUndoStep)
{
  struct TRow {
    const char* Name;
    std::function<void(TfDrawing&)> Change;
  };
  const auto text = [](const char* aEdit) {
    return [=](TfDrawing& d) { Child<QLineEdit>(d, aEdit)->setText(QStringLiteral("changed")); };
  };
  const std::vector<TRow> rows = {
      {"nothing", nullptr},
      {"name", text("edName")},
      {"title", text("edTitle")},
      {"author", text("edAuthor")},
      {"project", text("edProject")},
      {"promoter", text("edPromoter")},
      {"date", text("edDate")},
      {"note", [](TfDrawing& d) { Child<QPlainTextEdit>(d, "memNote")->setPlainText(QStringLiteral("changed")); }},
      {"paper width", [](TfDrawing& d) { Child<QDoubleSpinBox>(d, "sePaperWidth")->setValue(420); }},
      {"paper height", [](TfDrawing& d) { Child<QDoubleSpinBox>(d, "sePaperHeight")->setValue(420); }},
      {"scale", [](TfDrawing& d) { Child<QSpinBox>(d, "seScale")->setValue(20); }},
      {"orientation", [](TfDrawing& d) { Child<QRadioButton>(d, "RaBuHor")->setChecked(true); }},
      {"title, paper and scale together",
       [text](TfDrawing& d) {
         text("edTitle")(d);
         Child<QDoubleSpinBox>(d, "sePaperWidth")->setValue(297);
         Child<QDoubleSpinBox>(d, "sePaperHeight")->setValue(210);
         Child<QSpinBox>(d, "seScale")->setValue(2000);
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TKorvaneFMX doc;
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    // A sheet the boxes show rounded, as a diagram's layout makes them, and
    // a step before the dialog's, which undo must leave alone.
    doc.Measure()->SetDrawingSheetMM(123.456f, 77.777f);
    doc.AddBaseRectangle(1000, 1000, 5000, 5000);
    doc.SetModified(false);
    const QByteArray before = SavedBytes(doc);
    const std::size_t steps = doc.UndoStack().size();
    TfDrawing d;
    d.Ini(doc);
    if (row.Change) row.Change(d);
    ApplyDrawingSheet(doc, d.Values());
    EXPECT_EQ(doc.Modified(), row.Change != nullptr);
    EXPECT_EQ(SavedBytes(doc) != before, row.Change != nullptr) << "the saved file";
    ASSERT_EQ(doc.UndoStack().size(), steps + (row.Change != nullptr ? 1 : 0));
    if (!row.Change) continue;
    const QByteArray after = SavedBytes(doc);
    doc.SetModified(false);
    doc.Undo();
    EXPECT_EQ(SavedBytes(doc), before) << "undone";
    EXPECT_TRUE(doc.Modified()) << "undone";
    EXPECT_EQ(doc.ItemsCount(), 1) << "undone";
    doc.SetModified(false);
    doc.Redo();
    EXPECT_EQ(SavedBytes(doc), after) << "redone";
    EXPECT_TRUE(doc.Modified()) << "redone";
  }
}
