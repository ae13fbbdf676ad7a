// A document opened in a component that held another one is the document of
// its file and nothing more: it saves to the same bytes, in both forms and
// after a change of editor mode, as when it is opened in a fresh component.
// A new document (Clear of everything) keeps the data sets the host
// registered and none of the sources the last file brought, nor anything
// of a print run made from them.

#include "component/korvane.h"
#include "component/support/tile_server.h"
#include "document/base_item.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/dim_style.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/value_list.h"
#include "foundation/interfaces.h"
#include "foundation/json_utils.h"
#include "render/support/render_test_support.h"
#include "support/print_run_state.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

QString Sample(const char* aName)
{
  return ShippedDataPath(QStringLiteral("Files/") + QLatin1String(aName));
}

// A component as a host sets it up: one data set of its own.
struct THostedLabel {
  TKVNDataset Wines{QStringLiteral("Wines")};
  TKorvaneFMX Label;

  THostedLabel()
  {
    Wines.AddField(QStringLiteral("PRODUCT"), TKVNFieldKind::fkString);
    TKVNDatasetItem& entry = Label.Data()->Datasets().Add();
    entry.SetCaption(QStringLiteral("Wines"));
    entry.SetDataset(&Wines);
  }
};

// What a document saves: both forms, then both forms again once its editor
// mode has changed to the other family (labelling and drawing keep
// different parts of the document).
struct TSaved {
  QByteArray Binary, Json, OtherModeBinary, OtherModeJson;
};

TSaved SaveAll(TKorvaneFMX& aDoc)
{
  TSaved s;
  const QString bin = TempPath(QStringLiteral("replacement.eti"));
  const QString json = TempPath(QStringLiteral("replacement.json"));
  aDoc.SaveToFile(bin, TZORExt::lfBin);
  s.Binary = FileBytes(bin);
  aDoc.SaveToFile(json, TZORExt::lfJSON);
  s.Json = FileBytes(json);
  aDoc.SetEditorMode(aDoc.EditorMode() == TZOREditorMode::emLabelling ? TZOREditorMode::emDrawing
                                                                      : TZOREditorMode::emLabelling);
  aDoc.SaveToFile(bin, TZORExt::lfBin);
  s.OtherModeBinary = FileBytes(bin);
  aDoc.SaveToFile(json, TZORExt::lfJSON);
  s.OtherModeJson = FileBytes(json);
  return s;
}

// A counter and a barcode that shows its value.
void AddCountedBarcode(TKorvaneFMX& aDoc)
{
  TKVNCounter::Create(aDoc)->SetName(QStringLiteral("Serial"));
  auto* code = dynamic_cast<IZORData*>(aDoc.AddBaseBarcode(1000, 1000, QByteArrayLiteral("12345"), TZORBarType::btCODE39));
  ASSERT_NE(code, nullptr);
  code->SetData(TZORFillType::ftCounter, QStringLiteral("Serial"), QString());
}

// A labelling document with every part a file keeps filled in by hand: a
// CSV source with its fields, a JSON text kept in the file, value lists and
// questions, counters and print choices; and a print run prepared from it.
void HandMadeLabel(TKorvaneFMX& aDoc)
{
  TKVNData& data = *aDoc.Data();
  data.SetCsvData(ShippedDataPath(QStringLiteral("Files/products.csv")), true, TZORCsvSep::scvSemicolon,
                  TZORCsvQuote::scqDoubleQuotes);
  data.SetSaveJson(true);
  data.SetJson(QStringLiteral(R"({"rows": [{"a": 1, "b": "x"}]})"));
  data.SetDataSel(QStringLiteral("rows"));
  data.SetLinkData(true);
  ASSERT_TRUE(data.AddListVal(QStringLiteral("Size")));
  data.GetListVal(1)->AddValue(QStringLiteral("XL"));
  ASSERT_TRUE(data.AddAskVal(QStringLiteral("Batch")));
  TKVNBasePrintInfo& info = *aDoc.PrintInfo();
  info.SetNumLabs(5);
  info.SetRepetition(3);
  info.SetCopies(2);
  info.SetOrientation(TPrinterOrientation::poLandscape);
  AddCountedBarcode(aDoc);
  aDoc.CheckPrintData();
}

// A drawing in centimetres with a title block and dimension styles of its
// own, the first one changed.
void HandMadeDrawing(TKorvaneFMX& aDoc)
{
  aDoc.SetEditorMode(TZOREditorMode::emDrawing);
  aDoc.SetUnits(TZORUnits::unCM);
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPromoter(QStringLiteral("Promoter"));
  m.SetProject(QStringLiteral("Project"));
  m.SetTitle(QStringLiteral("Title"));
  m.SetDate(QStringLiteral("2024-05-01"));
  m.SetPlanNumber(7);
  aDoc.GetDimStyle(1)->SetSuffix(QStringLiteral(" mm"));
  aDoc.GetDimStyle(1)->SetDimColor(0xFF00FF00);
  TKVNDimStyle::Create(aDoc, QStringLiteral("Second"), 0xFF0000FF, 0xFF0000FF, true, true);
  aDoc.AddBaseLine(0, 0, 30000, 20000);
}

// The shipping sample bound to a CSV file, with a print run prepared from
// its records.
void CsvSample(TKorvaneFMX& aDoc)
{
  aDoc.LoadFromFile(Sample("csvproducts.eti"));
  // Its CSV name is relative to the data folder, as the designer opens it.
  aDoc.SetDocumentFolder(ShippedDataPath(QStringLiteral(".")));
  aDoc.CheckPrintData();
  ASSERT_TRUE(aDoc.Data()->HasData());
}

// Which items show the mark of data they can deliver now.
std::vector<bool> DataMarks(TKorvaneFMX& aDoc)
{
  std::vector<bool> marks;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) marks.push_back(aDoc.GetItem(i)->IsData());
  return marks;
}

}  // namespace

TEST(DocumentReplacement, AFileReadsTheSameWhateverTheComponentHeldBefore)
{
  // The files: a labelling sample and a small drawing, each in both forms,
  // written by fresh components.
  const QString wines = Sample("wines.eti");
  const QString winesJson = TempPath(QStringLiteral("replacement-wines.json"));
  {
    TKorvaneFMX doc;
    doc.LoadFromFile(wines);
    doc.SaveToFile(winesJson, TZORExt::lfJSON);
  }
  const QString drawing = TempPath(QStringLiteral("replacement-drawing.eti"));
  const QString drawingJson = TempPath(QStringLiteral("replacement-drawing.json"));
  {
    TKorvaneFMX doc;
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    AddCountedBarcode(doc);
    doc.SaveToFile(drawing, TZORExt::lfBin);
    doc.SaveToFile(drawingJson, TZORExt::lfJSON);
  }

  const struct {
    const char* Name;
    std::function<void(TKorvaneFMX&)> Held;
  } held[] = {
      {"the CSV sample", CsvSample},
      {"a hand-made label", HandMadeLabel},
      {"a hand-made drawing", HandMadeDrawing},
  };
  for (const QString& file : {wines, winesJson, drawing, drawingJson}) {
    THostedLabel fresh;
    fresh.Label.LoadFromFile(file);
    const std::vector<bool> freshMarks = DataMarks(fresh.Label);
    const TSaved want = SaveAll(fresh.Label);
    for (const auto& h : held) {
      SCOPED_TRACE(std::string(h.Name) + " then " + file.toStdString());
      THostedLabel used;
      h.Held(used.Label);
      used.Label.LoadFromFile(file);
      // Nothing of the run prepared before: no item shows data it cannot
      // have.
      EXPECT_EQ(DataMarks(used.Label), freshMarks);
      EXPECT_FALSE(used.Label.Data()->HasData());
      const TSaved got = SaveAll(used.Label);
      EXPECT_EQ(got.Binary.size(), want.Binary.size());
      EXPECT_TRUE(got.Binary == want.Binary);
      EXPECT_TRUE(got.Json == want.Json);
      EXPECT_TRUE(got.OtherModeBinary == want.OtherModeBinary);
      EXPECT_TRUE(got.OtherModeJson == want.OtherModeJson);
      // The host's data set is no part of any file: it is still there.
      EXPECT_NE(used.Label.Data()->GetDataset(QStringLiteral("Wines")), nullptr);
    }
  }
}

TEST(DocumentReplacement, ANewDocumentKeepsTheHostDataAndNoSourceOfTheLastFile)
{
  const struct {
    const char* File;
    TZORDataType Kind;  // the source the file brings
  } cases[] = {
      {"csvproducts.eti", TZORDataType::dtyCsv},
      {"food.eti", TZORDataType::dtyJson},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    THostedLabel doc;
    doc.Label.LoadFromFile(Sample(c.File));
    const TKVNDatasets& sources = doc.Label.Data()->Datasets();
    ASSERT_TRUE(std::any_of(sources.begin(), sources.end(), [&](const auto& e) { return e->DataType() == c.Kind; }));
    doc.Label.Clear({TZORClear::cleAll}, true);
    ASSERT_EQ(sources.Count(), 1);
    EXPECT_EQ(sources.Items(0)->Caption(), QStringLiteral("Wines"));
    EXPECT_TRUE(doc.Label.Data()->CsvFileName().isEmpty());
    EXPECT_TRUE(doc.Label.Data()->Json().isEmpty());
    // The new document saves no field list of another file.
    const TJSONValue saved = doc.Label.GetJson();
    EXPECT_TRUE(saved["Data"]["CsvFields"].empty());
    const QString path = TempPath(QStringLiteral("replacement-new.eti"));
    doc.Label.SaveToFile(path, TZORExt::lfBin);
    TKorvaneFMX reopened;
    reopened.LoadFromFile(path);
    EXPECT_EQ(reopened.Data()->Datasets().Count(), 0);
  }
}

namespace {

// A label whose items take their text from three JSON records, a value
// list, a question and a counter.
void JsonLabelWithListsAndQuestions(TKorvaneFMX& aDoc)
{
  TKVNData& data = *aDoc.Data();
  data.SetJson(QStringLiteral(R"({"rows": [{"a": "one"}, {"a": "two"}, {"a": "three"}]})"));
  data.SetDataSel(QStringLiteral("rows"));
  data.SetLinkData(true);
  ASSERT_TRUE(data.AddListVal(QStringLiteral("Size")));
  data.GetListVal(1)->AddValue(QStringLiteral("XL"));
  ASSERT_TRUE(data.AddAskVal(QStringLiteral("Batch")));
  TKVNCounter::Create(aDoc)->SetName(QStringLiteral("Serial"));
  const struct {
    TZORFillType Fill;
    const char* Name;
  } bindings[] = {{TZORFillType::ftJson, "a"},
                  {TZORFillType::ftList, "Size"},
                  {TZORFillType::ftAsk, "Batch"},
                  {TZORFillType::ftCounter, "Serial"}};
  std::int64_t y = 1000;
  for (const auto& b : bindings) {
    auto* text = dynamic_cast<IZORData*>(aDoc.AddBaseText(1000, y));
    ASSERT_NE(text, nullptr);
    text->SetData(b.Fill, QLatin1String(b.Name), QString());
    y += 5000;
  }
}

}  // namespace

// New after a print run, in the component: the run's position, counts and
// flags are a fresh component's, and the data linked again to the source
// the document still chooses reads none of the last document's records.
TEST(DocumentReplacement, NewLeavesNothingOfThePrintRunBefore)
{
  const struct {
    const char* Name;
    std::function<void(TKorvaneFMX&)> Make;
    QStringList Fields;  // what the items read
  } cases[] = {
      {"the CSV sample",
       [](TKorvaneFMX& d) {
         d.LoadFromFile(Sample("csvproducts.eti"));
         d.SetDocumentFolder(ShippedDataPath(QStringLiteral(".")));
         // Its records fill labels by their repeat field; without one, each
         // would fill two.
         d.PrintInfo()->SetRepetition(2);
       },
       {QStringLiteral("name"), QStringLiteral("city")}},
      {"a JSON label with a list and a question", JsonLabelWithListsAndQuestions, {QStringLiteral("a")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX printed;
    c.Make(printed);
    printed.PrintToPdf(TempPath(QStringLiteral("replacement-run.pdf")));
    const TKorvaneFMX fresh;
    ASSERT_NE(printrun::State(printed), printrun::State(fresh)) << "the run left nothing to clear";
    ASSERT_GT(printed.Data()->Pos(), 1) << "the run went past its first record";
    printed.New();
    // The same document made new without a run ever prepared: what New
    // keeps of it (the choice of source and its settings, the repeat field,
    // lists and questions) it keeps too.
    TKorvaneFMX unprinted;
    c.Make(unprinted);
    unprinted.New();
    EXPECT_EQ(printrun::State(printed), printrun::State(fresh));
    EXPECT_EQ(printrun::LinkedAgain(printed, c.Fields), printrun::LinkedAgain(unprinted, c.Fields));
  }
}

namespace {

class TQuietLabel : public TKorvaneFMX {
public:
  QStringList Messages;

protected:
  void ShowMessage(const QString& aText) override { Messages << aText; }
};

}  // namespace

TEST(DocumentReplacement, AMapPictureTheLastDocumentAwaitsLeavesTheOpenedOneAlone)
{
  // No map server answers: the picture a track import asks for fails after
  // the next document has been opened.
  TKVNMapServices services;
  services.OpenStreetMap = TTileServer::RefusingBase();
  ASSERT_FALSE(services.OpenStreetMap.isEmpty());
  TKVNMapServices::SetCurrent(services);
  const auto restore = qScopeGuard([] { TKVNMapServices::SetCurrent(TKVNMapServices()); });
  QTemporaryDir folder;
  const QString track = folder.filePath(QStringLiteral("walk.gpx"));
  ASSERT_TRUE(TTileServer::WriteWalk(track));

  // A drawing in centimetres at 1:20.
  const QString drawing = folder.filePath(QStringLiteral("drawing.eti"));
  {
    TKorvaneFMX doc;
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    doc.SetUnits(TZORUnits::unCM);
    doc.Measure()->SetDrawScale(20);
    doc.AddBaseLine(0, 0, 400000, 300000);
    doc.SaveToFile(drawing, TZORExt::lfBin);
  }
  TKorvaneFMX fresh;
  fresh.LoadFromFile(drawing);
  const TSaved want = SaveAll(fresh);

  TQuietLabel doc;
  doc.SetImageFolder(folder.path());
  ASSERT_TRUE(doc.LoadFromGPX(track, 0, TZORMapProvider::mpOpenStreetMap, TZORGMLMapTarget::gmtLayerBackground));
  ASSERT_TRUE(doc.GMLMapPending());
  doc.LoadFromFile(drawing);
  QElapsedTimer t;
  t.start();
  while (doc.Mapping()->Loading() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(doc.Mapping()->Loading());
  EXPECT_EQ(doc.Messages.size(), 1);  // the failure is still told
  EXPECT_EQ(doc.Units(), TZORUnits::unCM);
  EXPECT_EQ(doc.Measure()->DrawScale(), 20);
  EXPECT_TRUE(SaveAll(doc).Binary == want.Binary);
}
