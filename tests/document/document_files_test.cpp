// The document forms end to end: header, sections, symbols and items written
// and read back in both forms, the binding after loading, the purge, the
// clipboard, and loads that fail without touching the open document.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/back_surf.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "foundation/sanitizers.h"
#include "support/test_bound_items.h"
#include "support/external_tool.h"
#include "support/full_disk.h"
#include "support/sample_document.h"
#include "support/test_lib_symbol.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using enum TZORItemType;

#if defined(OSTRELLE_ASAN)
// AddressSanitizer refuses a block past its largest size (a terabyte) by
// stopping the process; the reader must see a failed allocation instead.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

// Holds the process to a little more address space than it uses while it
// lives, so that a huge allocation fails whatever the kernel's overcommit
// setting (with overcommit always on, a terabyte would be granted and then
// filled). Under AddressSanitizer, whose shadow memory dwarfs the rest, it
// does nothing: the sanitizer's own largest block does the same there.
class TAddressSpaceCap {
public:
  explicit TAddressSpaceCap(std::int64_t aHeadroom)
  {
#if !defined(OSTRELLE_ASAN)
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly) || ::getrlimit(RLIMIT_AS, &fOld) != 0) return;
    const std::int64_t used = statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
    rlimit capped = fOld;
    capped.rlim_cur = static_cast<rlim_t>(used + aHeadroom);
    if (fOld.rlim_max != RLIM_INFINITY && capped.rlim_cur > fOld.rlim_max) capped.rlim_cur = fOld.rlim_max;
    fActive = ::setrlimit(RLIMIT_AS, &capped) == 0;
#endif
  }
  ~TAddressSpaceCap()
  {
    if (fActive) ::setrlimit(RLIMIT_AS, &fOld);
  }
  TAddressSpaceCap(const TAddressSpaceCap&) = delete;
  TAddressSpaceCap& operator=(const TAddressSpaceCap&) = delete;

private:
  rlimit fOld{};
  bool fActive = false;
};

constexpr std::int32_t kAngleOffset = 8;  // version Int32, editor mode Int16, units Int16

QByteArray Json(TKVNBaseLabel& aDoc)
{
  return aDoc.GetJsonString(true).toUtf8();
}

// The binary and JSON forms of aDoc with the internal ids of its items, in
// list order, replaced by aIDs: a damaged file in both forms.
std::pair<QByteArray, QByteArray> WithItemIds(TKVNBaseLabel& aDoc, const std::vector<std::int32_t>& aIDs)
{
  QByteArray binary = DocumentBytes(aDoc);
  binary.chop(ItemsImage(aDoc).size());
  TJSONValue json = TJSONValue::parse(Json(aDoc).toStdString());
  for (std::size_t i = 0; i < aIDs.size(); ++i) {
    TKVNBaseItem* item = aDoc.GetItem(static_cast<std::int32_t>(i) + 1);
    // The id follows the type code.
    binary += Record([&](TZORBinaryWriter& w) { item->Write(w); })
                  .replace(4, 4, Record([&](TZORBinaryWriter& w) { w.WriteInt32(aIDs[i]); }));
    json["Items"][i]["InID"] = aIDs[i];
  }
  return {binary, QByteArray::fromStdString(json.dump())};
}

// The first item of class T in paint order.
template <class T>
T* Find(TKVNBaseLabel& aDoc)
{
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (auto* item = dynamic_cast<T*>(aDoc.GetItem(i))) return item;
  return nullptr;
}

// What a failed load must leave exactly as it was.
struct TState {
  QByteArray binary, json;
  std::size_t undo, redo;
  std::vector<std::int32_t> selection;
  std::vector<TZORItemState> itemStates;  // of every item, in the list's order
  std::vector<std::int32_t> links;        // the connectors attached to the selection
  TKorvaneOptions options;
  TKorvaneStateOptions states;
  bool modified;
  std::int32_t readed, listVals, askVals;
  TKVNBaseLibSymbol* current;
  TKVNLayer* activeLayer;
  TKVNDimStyle* activeStyle;
  TKVNBaseItem* firstItem;

  static TState Of(TTestDocument& d)
  {
    TState s{DocumentBytes(d), Json(d), d.UndoStack().size(), d.RedoStack().size(), {}, {}, {}, d.Options(), d.States(),
             d.Modified(), d.ReadedVersion(), d.Data()->NumListVal(), d.Data()->NumQuestions(), d.CurrentLibSym(),
             d.ActiveLayer(), d.ActiveDimStyle(), d.GetItem(1)};
    for (std::int32_t i = 1; i <= d.SelectionCount(); ++i) s.selection.push_back(d.GetSelection(i)->InID());
    for (std::int32_t i = 1; i <= d.ItemsCount(); ++i) s.itemStates.push_back(d.GetItem(i)->State());
    for (const TKVNBaseItem* link : d.LinkList()) s.links.push_back(link->InID());
    return s;
  }
  void ExpectSame(const TState& o) const
  {
    EXPECT_EQ(binary, o.binary);
    EXPECT_EQ(json, o.json);
    EXPECT_EQ(undo, o.undo);
    EXPECT_EQ(redo, o.redo);
    EXPECT_EQ(selection, o.selection);
    EXPECT_EQ(itemStates, o.itemStates);
    EXPECT_EQ(links, o.links);
    EXPECT_EQ(options, o.options);
    EXPECT_EQ(states, o.states);
    EXPECT_EQ(modified, o.modified);
    EXPECT_EQ(readed, o.readed);
    EXPECT_EQ(listVals, o.listVals);
    EXPECT_EQ(askVals, o.askVals);
    EXPECT_EQ(current, o.current);
    EXPECT_EQ(activeLayer, o.activeLayer);
    EXPECT_EQ(activeStyle, o.activeStyle);
    EXPECT_EQ(firstItem, o.firstItem);
  }
};

// The document's states hold nothing but the record of change (lsModified).
bool StatesClear(const TKVNBaseLabel& aDoc)
{
  TKorvaneStateOptions states = aDoc.States();
  states -= TKorvaneStateOptions{TKorvaneState::lsModified};
  return states.Empty();
}

class DocumentFilesTest : public DocumentTest {
protected:
  // A saved labelling or drawing document.
  QByteArray Saved(TZOREditorMode aMode)
  {
    TTestDocument source;
    FillSampleDocument(source, aMode);
    return DocumentBytes(source);
  }
};

// ---------------------------------------------------------------- the binary form

TEST_F(DocumentFilesTest, BinaryDocumentIsTheHeaderTheSectionsThenSymbolsAndItems)
{
  FillSampleDocument(doc, TZOREditorMode::emDrawing);
  const QByteArray file = DocumentBytes(doc);

  QByteArray expected = Record([&](TZORBinaryWriter& w) {
    w.WriteInt32(3200);
    w.WriteInt16(Ord(TZOREditorMode::emDrawing));
    w.WriteInt16(Ord(TZORUnits::unMM));
    w.WriteInt32(Ord(TZORAngle::ag0));
    doc.Measure()->WriteData(w);
    doc.BackSurf()->WriteData(w);
    doc.Settings()->WriteData(w);
    doc.PrintInfo()->WriteData(w);
    doc.Data()->WriteData(w);
    w.WriteInt32(3);
    for (std::int32_t i = 1; i <= 3; ++i) doc.GetLayer(i)->WriteData(w);
    w.WriteInt32(2);
    for (std::int32_t i = 1; i <= 2; ++i) doc.GetDimStyle(i)->WriteData(w);
    w.WriteInt32(1);
    doc.GetCounter(1)->WriteData(w);
    w.WriteInt32(2);
    for (std::int32_t i = 1; i <= 2; ++i) doc.GetSymbol(i)->WriteData(w);
    w.WriteInt32(doc.ItemsCount());
  });
  expected += ItemsImage(doc);
  EXPECT_EQ(file.toHex(), expected.toHex());
}

TEST_F(DocumentFilesTest, EveryFormRoundTripsToTheSameBytes)
{
  for (TZOREditorMode mode : {TZOREditorMode::emLabelling, TZOREditorMode::emDrawing}) {
    SCOPED_TRACE(Ord(mode));
    QByteArray file = Saved(mode);
    file[kAngleOffset] = static_cast<char>(Ord(TZORAngle::ag90));  // the quarter turn is only ever read

    TTestDocument fromBinary;
    fromBinary.LoadDocument(file, TZORExt::lfBin, QStringLiteral("a.eti"));
    EXPECT_EQ(fromBinary.Angle(), TZORAngle::ag90);
    EXPECT_EQ(DocumentBytes(fromBinary).toHex(), file.toHex());

    // The JSON form keeps no copies of the print job: the reading document
    // has a new document's, whatever it held before.
    const QByteArray json = Json(fromBinary);
    TTestDocument fromJson, fresh;
    fromJson.PrintInfo()->Assign(*fromBinary.PrintInfo());
    fromJson.LoadDocument(json, TZORExt::lfJSON, QStringLiteral("a.json"));
    EXPECT_EQ(fromJson.PrintInfo()->Copies(), fresh.PrintInfo()->Copies());
    fromJson.PrintInfo()->Assign(*fromBinary.PrintInfo());
    EXPECT_EQ(DocumentBytes(fromJson).toHex(), file.toHex());
    EXPECT_EQ(Json(fromJson), json);
  }
}

namespace {

// A sheet as a file may hold it, beyond what the setters make.
struct THeldSheet {
  std::int32_t width = 60000, height = 35000, paperWidth = 210000, paperHeight = 297000;
  std::int32_t margin = 0, gap = 0, innerCircle = 0;
  std::int64_t scale = 1;
  bool continuous = true;
};

// Puts aRecord into aSection through the section's own binary reader, as a
// file read does.
template <class S>
void Hold(S& aSection, const QByteArray& aRecord)
{
  TZORBinaryReader r(aRecord);
  aSection.ReadData(3200, r);
  ASSERT_TRUE(r.AtEnd());
}

void HoldSheet(TTestDocument& aDoc, const THeldSheet& s)
{
  Hold(*aDoc.Measure(), Record([&](TZORBinaryWriter& w) {
    for (const char* text : {"Sheet", "", ""}) w.WriteString(text);
    for (std::int32_t v : {s.width, s.height, s.margin, s.margin, 1, 1, s.gap, s.gap, s.paperWidth, s.paperHeight})
      w.WriteInt32(v);
    w.WriteInt16(256);
    w.WriteString("Custom");
    w.WriteInt64(s.scale);
    w.WriteBoolean(s.continuous);
    w.WriteUInt8(0);
    w.WriteInt32(s.innerCircle);
    w.WriteString("");
    w.WriteBoolean(true);
    if (aDoc.EditorMode() == TZOREditorMode::emLabelling) return;
    for (const char* text : {"", "", "", ""}) w.WriteString(text);
    w.WriteInt32(1);
  }));
}

}  // namespace

// What one reader takes as a file holds it, the other takes the same way:
// a header read in one form saves and reads back in the other unchanged,
// whatever the document it is read into held before.
TEST_F(DocumentFilesTest, AHeaderAsTheFileHoldsItReadsBackUnchangedInTheOtherForm)
{
  using enum TZOREditorMode;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* name;
    TZOREditorMode mode;
    std::function<void(TTestDocument&)> hold;
  };
  const Case cases[] = {
      {"a label wider than its paper, at the paper's largest scale", emDrawing,
       [](auto& d) { HoldSheet(d, {.width = 200000, .height = 50000, .paperWidth = 100000, .paperHeight = 100000,
                                   .scale = kMax / 100000}); }},
      // A float keeps 7 digits: written through one, this paper grows by 3 um.
      {"a paper past 16 m at its largest scale", emDrawing,
       [](auto& d) { HoldSheet(d, {.width = 100000005, .height = 20000, .paperWidth = 100000005,
                                   .paperHeight = 20000, .scale = kMax / 100000005}); }},
      {"continuous paper larger than its label", emLabelling,
       [](auto& d) { HoldSheet(d, {.width = 50000, .height = 30000, .paperWidth = 100000, .paperHeight = 80000}); }},
      {"sides, margins, gaps and inner circle past the setters' limits", emLabelling,
       [](auto& d) { HoldSheet(d, {.width = 2000, .height = 1000, .paperWidth = 3000, .paperHeight = 4000,
                                   .margin = -8000, .gap = -1000, .innerCircle = 9000, .continuous = false}); }},
      {"a background picture that is not there", emLabelling,
       [](auto& d) {
         Hold(*d.BackSurf(), Record([](TZORBinaryWriter& w) {
           w.WriteString("pictures/gone.png");
           w.WriteUInt32(0xFFFFFFFF);
           w.WriteUInt32(0xFFFFFFFF);
           w.WriteInt32(Ord(TZORBackStyle::biImage));
           w.WriteBoolean(true);
         }));
       }},
      {"terminators and link gap past the setters' limits", emDrawing,
       [](auto& d) {
         Hold(*d.Settings(), Record([](TZORBinaryWriter& w) {
           w.WriteUInt32(0xFF000000);
           w.WriteUInt32(0xFFFFFFFF);
           w.WriteInt32(100);
           w.WriteInt32(-2000);
         }));
       }},
      // Held through the JSON reader, which took the caption as it was.
      {"a CSV field without a caption", emLabelling,
       [](auto& d) {
         d.Data()->ReadJson(3200, TJSONValue{{"DataType", Ord(TZORDataType::dtyCsv)},
                                             {"CsvFields", {{{"Name", "Price"}, {"Caption", ""}, {"FieldType", 0}}}}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument source;
    source.SetEditorMode(c.mode);
    c.hold(source);
    const QByteArray file = DocumentBytes(source);

    TTestDocument fromBinary;
    fromBinary.LoadDocument(file, TZORExt::lfBin, QStringLiteral("held.eti"));
    EXPECT_EQ(DocumentBytes(fromBinary).toHex().toStdString(), file.toHex().toStdString());
    const QByteArray json = Json(fromBinary);

    // A new document, and one whose drawing stands at a scale its paper
    // only just allows.
    TTestDocument fresh, scaled;
    scaled.SetEditorMode(emDrawing);
    scaled.Measure()->SetPaperSizeMM(10, 10);
    scaled.Measure()->SetDrawScale(scaled.Measure()->MaxDrawScale());
    for (TTestDocument* into : {&fresh, &scaled}) {
      try {
        into->LoadDocument(json, TZORExt::lfJSON, QStringLiteral("held.json"));
      } catch (const EZORReadError& e) {
        ADD_FAILURE() << "the JSON form was refused: " << e.what();
        continue;
      }
      EXPECT_EQ(DocumentBytes(*into).toHex().toStdString(), file.toHex().toStdString());
      EXPECT_EQ(Json(*into).toStdString(), json.toStdString());
    }
  }
}

TEST_F(DocumentFilesTest, StylesAreSavedOnlyByDrawingsAndReplaceTheDefaultOne)
{
  TTestDocument label;
  FillSampleDocument(label, TZOREditorMode::emLabelling);
  TTestDocument labelRead;
  TKVNDimStyle::Create(labelRead, QStringLiteral("Mine"), 0, 0, true, false);
  labelRead.LoadDocument(DocumentBytes(label), TZORExt::lfBin, QStringLiteral("l.eti"));
  // Labelling files carry no style: the reader keeps its default one only.
  ASSERT_EQ(labelRead.DimStylesCount(), 1);
  EXPECT_EQ(labelRead.GetDimStyle(1)->Name(), label.GetDimStyle(1)->Name());
  EXPECT_FALSE(label.GetJson().contains("DimStyles"));

  TTestDocument drawing;
  FillSampleDocument(drawing, TZOREditorMode::emDrawing);
  drawing.GetDimStyle(1)->SetName(QStringLiteral("Renamed default"));
  TTestDocument drawingRead;
  drawingRead.LoadDocument(DocumentBytes(drawing), TZORExt::lfBin, QStringLiteral("d.eti"));
  ASSERT_EQ(drawingRead.DimStylesCount(), 2);
  EXPECT_EQ(drawingRead.GetDimStyle(1)->Name(), QStringLiteral("Renamed default"));
  EXPECT_EQ(drawingRead.GetDimStyle(2)->Name(), QStringLiteral("Fine"));
}

TEST_F(DocumentFilesTest, VersionsBefore3100HaveNoQuarterTurn)
{
  // A labelling file as version 3000 wrote it: no quarter turn, and the
  // sheet's scale in 32 bits (the sheet record ends with the scale, then
  // eight bytes when there is no title block and no number format).
  TTestDocument source;
  FillSampleDocument(source, TZOREditorMode::emLabelling);
  source.Measure()->SetFormat(QString());
  const QByteArray file = DocumentBytes(source);
  const QByteArray sheet = Record([&](TZORBinaryWriter& w) { source.Measure()->WriteData(w); });
  const qsizetype sheetStart = 12;
  QByteArray old = Record([](TZORBinaryWriter& w) { w.WriteInt32(3000); });
  old += file.mid(4, 4);                                   // editor mode and units
  old += sheet.left(sheet.size() - 16);                    // up to the scale
  old += Record([](TZORBinaryWriter& w) { w.WriteInt32(1); });
  old += sheet.right(8);
  old += file.mid(sheetStart + sheet.size());

  TTestDocument read;
  read.LoadDocument(old, TZORExt::lfBin, QStringLiteral("old.eti"));
  EXPECT_EQ(read.ReadedVersion(), 3000);
  EXPECT_EQ(read.Angle(), TZORAngle::ag0);
  EXPECT_EQ(DocumentBytes(read).toHex(), file.toHex());
}

// ---------------------------------------------------------------- the JSON form

TEST_F(DocumentFilesTest, JsonDocumentKeysInOrderAndTheQuarterTurnFrom3100)
{
  FillSampleDocument(doc, TZOREditorMode::emDrawing);
  TJSONValue j = doc.GetJson();
  EXPECT_THAT(Keys(j), ElementsAre("Version", "EditorMode", "Units", "Angle", "Measures", "BackSurface", "Settings",
                                   "PrintInfo", "Data", "Symbols", "Layers", "DimStyles", "Counters", "Items"));
  EXPECT_EQ(j["Version"], 3200);
  EXPECT_EQ(j["EditorMode"], Ord(TZOREditorMode::emDrawing));
  EXPECT_EQ(j["Symbols"].size(), 2u);
  EXPECT_EQ(j["Items"].size(), static_cast<std::size_t>(doc.ItemsCount()));
  EXPECT_EQ(j["Items"][0]["Type"], Ord(itLine));

  TTestDocument read;
  j["Units"] = Ord(TZORUnits::unCM);
  j["Angle"] = Ord(TZORAngle::ag180);
  read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("p.json"));
  EXPECT_EQ(read.Units(), TZORUnits::unCM);
  EXPECT_EQ(read.Angle(), TZORAngle::ag180);

  // Before 3100 the quarter turn is not read.
  j["Version"] = 3099;
  read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("p.json"));
  EXPECT_EQ(read.Angle(), TZORAngle::ag0);
  EXPECT_EQ(read.ReadedVersion(), 3099);
}

// ---------------------------------------------------------------- the print choices

namespace {

struct TPrintChoices {
  std::int32_t Labels, Repetitions;
  TPrinterOrientation Orientation;
  bool operator==(const TPrintChoices&) const = default;
};

TPrintChoices ChoicesOf(const TKVNBaseLabel& aDoc)
{
  const TKVNBasePrintInfo& p = *aDoc.PrintInfo();
  return {p.NumLabs(), p.Repetition(), p.Orientation()};
}

void SetChoices(TKVNBaseLabel& aDoc, const TPrintChoices& c)
{
  aDoc.PrintInfo()->SetNumLabs(c.Labels);
  aDoc.PrintInfo()->SetRepetition(c.Repetitions);
  aDoc.PrintInfo()->SetOrientation(c.Orientation);
}

std::ostream& operator<<(std::ostream& aOut, const TPrintChoices& c)
{
  return aOut << c.Labels << " x " << c.Repetitions << (c.Orientation == TPrinterOrientation::poPortrait ? " portrait" : " landscape");
}

}  // namespace

// The print choices Label settings shows and a file keeps (labels to print,
// repetitions, orientation) come back from either form, whatever the
// document read into held before; a file that does not keep one reads as a
// new document has it.
TEST_F(DocumentFilesTest, ThePrintChoicesAFileKeepsComeBackInEitherForm)
{
  using enum TPrinterOrientation;
  const TPrintChoices held{7, 9, poLandscape}, fresh{1, 1, poPortrait};
  const TPrintChoices cases[] = {{3, 1, poPortrait}, {1, 4, poLandscape}, {50000, 200, poLandscape}, fresh};
  for (const TZORExt form : {TZORExt::lfBin, TZORExt::lfJSON})
    for (const TPrintChoices& c : cases) {
      SCOPED_TRACE(::testing::Message() << (form == TZORExt::lfBin ? "binary, " : "JSON, ") << c);
      TTestDocument source;
      FillSampleDocument(source, TZOREditorMode::emLabelling);
      SetChoices(source, c);
      const QByteArray file = form == TZORExt::lfBin ? DocumentBytes(source) : Json(source);
      TTestDocument read;
      SetChoices(read, held);
      read.LoadDocument(file, form, QStringLiteral("choices"));
      EXPECT_EQ(ChoicesOf(read), c);
      EXPECT_FALSE(read.Modified());
      // Read back, the document writes the same file.
      EXPECT_EQ(form == TZORExt::lfBin ? DocumentBytes(read) : Json(read), file);
    }

  // A JSON file written before the object was read, or without it.
  TTestDocument source;
  FillSampleDocument(source, TZOREditorMode::emLabelling);
  TJSONValue j = source.GetJson();
  for (const char* shape : {"no object", "an empty object"}) {
    SCOPED_TRACE(shape);
    if (std::string(shape) == "no object")
      j.erase("PrintInfo");
    else
      j["PrintInfo"] = TJSONValue::object();
    TTestDocument read;
    SetChoices(read, held);
    read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("old.json"));
    EXPECT_EQ(ChoicesOf(read), fresh);
  }
  // Counts below one are read as one, an orientation of neither kind is
  // refused as a bad file.
  j["PrintInfo"] = {{"NumLabels", 0}, {"Repetition", -4}, {"PrinterOrientation", 1}};
  TTestDocument read;
  read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("low.json"));
  EXPECT_EQ(ChoicesOf(read), (TPrintChoices{1, 1, poLandscape}));
  j["PrintInfo"]["PrinterOrientation"] = 2;
  EXPECT_THROW(read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("bad.json")),
               EZORReadError);
  EXPECT_EQ(ChoicesOf(read), (TPrintChoices{1, 1, poLandscape}));
}

// The binary header's print record (repetitions, orientation, copies) has
// no place for the labels to print: a count other than one follows the last
// item as a block, "KVPL", the size of what follows and the count. The
// format's readers stop after the items, so the bytes before the block are
// the very file of the same document printing one label, which those
// readers take as it is. Bytes after the items that are no such block are
// left as every reader has left them; a block cut short, even within its
// tag, is a damaged file.
TEST_F(DocumentFilesTest, TheLabelsToPrintFollowTheItemsWhereOlderReadersStop)
{
  FillSampleDocument(doc, TZOREditorMode::emLabelling);
  const QByteArray oneLabel = DocumentBytes(doc);
  doc.PrintInfo()->SetNumLabs(3);
  const QByteArray threeLabels = DocumentBytes(doc);
  const QByteArray block = QByteArray("KVPL") + Record([](TZORBinaryWriter& w) {
                             w.WriteInt32(4);
                             w.WriteInt32(3);
                           });
  EXPECT_EQ(threeLabels.toHex().toStdString(), (oneLabel + block).toHex().toStdString());

  const auto labelsRead = [](const QByteArray& aFile) {
    TTestDocument read;
    read.PrintInfo()->SetNumLabs(7);
    read.LoadDocument(aFile, TZORExt::lfBin, QStringLiteral("labels.eti"));
    return read.PrintInfo()->NumLabs();
  };
  const QByteArray longer = QByteArray("KVPL") + Record([](TZORBinaryWriter& w) {
                              w.WriteInt32(10);
                              w.WriteInt32(5);
                              w.WriteInt32(-1);
                              w.WriteInt16(9);
                            });
  const struct {
    const char* Name;
    QByteArray After;  // the bytes after the items
    std::int32_t Labels;
  } cases[] = {
      {"nothing", {}, 1},
      {"the block", block, 3},
      {"a longer block of a later system", longer, 5},
      {"a count below one", QByteArray("KVPL") + Record([](TZORBinaryWriter& w) { w.WriteInt32(4), w.WriteInt32(0); }),
       1},
      {"stray bytes", QByteArray("\x01\x02\x03", 3), 1},
      {"stray bytes as long as a block", QByteArray("ABCDxxxxxxxx"), 1},
      {"stray bytes that begin as the tag does", QByteArray("KVPx"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(labelsRead(oneLabel + c.After), c.Labels);
  }
  // Every length the block can be cut to, from its first byte to all but
  // its last, is refused alike.
  for (int cut = 1; cut < block.size(); ++cut) {
    SCOPED_TRACE(cut);
    try {
      labelsRead(threeLabels.chopped(cut));
      ADD_FAILURE() << "a block cut short was read";
    } catch (const EZORReadError& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr("the labels to print after the items are cut short"));
    }
  }
}

// JSON items are read while the text streams in, the header from the
// members before "Items". A document of another shape reads as the whole
// tree reads: members after the items still count, a repeated "Items" keeps
// the last one, and text that turns out not to be JSON after some items
// were made leaves the open document as it was.
TEST_F(DocumentFilesTest, JsonItemsStreamInAndOtherShapesReadAsAWholeTree)
{
  FillSampleDocument(doc, TZOREditorMode::emDrawing);
  const TJSONValue j = doc.GetJson();
  ASSERT_GE(j["Items"].size(), 2u);
  TTestDocument plain;
  plain.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("plain.json"));
  const QByteArray expected = Json(plain);
  EXPECT_EQ(plain.ItemsCount(), static_cast<std::int32_t>(j["Items"].size()));

  // Units and Angle after the items.
  TJSONValue late = TJSONValue::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "Units" && it.key() != "Angle") late[it.key()] = it.value();
  late["Units"] = j["Units"];
  late["Angle"] = j["Angle"];
  TTestDocument fromLate;
  fromLate.LoadDocument(QByteArray::fromStdString(late.dump()), TZORExt::lfJSON, QStringLiteral("late.json"));
  EXPECT_EQ(Json(fromLate), expected);

  // "Items" twice: the last one counts, as with the tree.
  std::string twice = j.dump();
  ASSERT_EQ(twice.back(), '}');
  twice.pop_back();
  twice += R"(,"Items":[)" + j["Items"][0].dump() + "]}";
  TTestDocument fromTwice;
  fromTwice.LoadDocument(QByteArray::fromStdString(twice), TZORExt::lfJSON, QStringLiteral("twice.json"));
  EXPECT_EQ(fromTwice.ItemsCount(), 1);

  // Not JSON after the first items: an error, the document untouched.
  std::string broken = j.dump();
  broken.resize(broken.size() - 3);
  const QByteArray before = Json(plain);
  EXPECT_THROW(plain.LoadDocument(QByteArray::fromStdString(broken), TZORExt::lfJSON, QStringLiteral("cut.json")),
               EZORReadError);
  EXPECT_EQ(Json(plain), before);
}

TEST_F(DocumentFilesTest, SymbolDefinitionsThatDoNotParseAreKeptAndReported)
{
  FillSampleDocument(doc, TZOREditorMode::emLabelling);
  TJSONValue j = doc.GetJson();
  j["Symbols"][1]["Def"].push_back({{"Type", "Bold"}});  // without its value
  TTestDocument read;
  const QStringList warnings =
      read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("s.json"));
  EXPECT_THAT(warnings, ElementsAre(QStringLiteral("Bold element wrong defined")));
  EXPECT_EQ(read.SymbolCount(), 2);

  // A sector angle no Single holds is refused the same way, so that the
  // document read saves in both forms and reads back.
  TJSONValue k = doc.GetJson();
  k["Symbols"][1]["Def"].push_back(
      {{"Type", "Sector"}, {"CX", 0}, {"CY", 0}, {"R", 1}, {"Start", 1e308}, {"Sweep", 90}});
  TTestDocument angle;
  EXPECT_THAT(angle.LoadDocument(QByteArray::fromStdString(k.dump()), TZORExt::lfJSON, QStringLiteral("a.json")),
              ElementsAre(QStringLiteral("Sector element wrong defined")));
  TTestDocument binary, json;
  EXPECT_NO_THROW(binary.LoadDocument(DocumentBytes(angle), TZORExt::lfBin, QStringLiteral("a.eti")));
  EXPECT_NO_THROW(json.LoadDocument(angle.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("b.json")));
  EXPECT_EQ(DocumentBytes(binary), DocumentBytes(angle));
}

// ---------------------------------------------------------------- the load bracket

TEST_F(DocumentFilesTest, LoadingBindsWhatWasReadAndEndsTheBracket)
{
  FillSampleDocument(doc, TZOREditorMode::emDrawing);
  const QByteArray file = DocumentBytes(doc);
  TRecordingObserver view(TZOObserverKind::okSurface);
  TTestDocument read;
  read.Attach(&view);
  view.Forget();
  read.LoadDocument(file, TZORExt::lfBin, QStringLiteral("b.eti"));

  auto* link = Find<TTestLink>(read);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->FromItem()), read.SearchItem(link->FromID(), false));
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->ToItem()), read.SearchItem(link->ToID(), false));
  EXPECT_NE(link->FromItem(), nullptr);
  auto* placed = Find<TTestSymbolItem>(read);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Symbol(), read.GetSymbol(2));
  auto* dim = Find<TTestDim>(read);
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->GetDimStyle(), read.GetDimStyle(2));

  // Out of the bracket: states clear (but the record of change that items
  // laid out while reading leave, which nothing reads), undo recording
  // back, nothing recorded for what was read, units and sheet announced, and
  // the next item takes the id after the largest one read.
  EXPECT_TRUE(StatesClear(read));
  EXPECT_TRUE(read.Options().Contains(TKorvaneOption::loUndoRedo));
  EXPECT_TRUE(read.IsUndoEmpty());
  EXPECT_FALSE(read.Modified());
  EXPECT_EQ(view.Count(5), 1);
  EXPECT_EQ(view.Count(3), 1);
  EXPECT_EQ(view.Count(6), 0);
  EXPECT_EQ(read.AddFake(itText)->InID(), doc.ItemsCount() + 1);
  EXPECT_FALSE(read.IsUndoEmpty());
  read.Detach(&view);
}

// Binding after a load walks only the connectors, symbol items and
// dimensions it read; one moved within the list meanwhile is still looked
// at: here a connector whose end item was not read, which goes.
TEST_F(DocumentFilesTest, ConnectorsMovedWithinTheListDuringALoadAreStillBound)
{
  TTestPoint* from = doc.AddTestPoint(1000, 1000);
  TTestPoint* to = doc.AddTestPoint(60000, 30000);
  TKVNBaseItem* link = doc.AddBaseLink(from->InID(), to->InID(), 0, 0, TZOLinkType::ltArc);
  TTestDocument read;
  read.BeginLoad(false);
  for (TKVNBaseItem* item : {static_cast<TKVNBaseItem*>(from), link}) ReadCopyOf(read, *item);
  read.AddToSelection(read.GetItem(2), false);
  read.SendToBack();
  ASSERT_EQ(read.GetItem(1)->ItemType(), TZORItemType::itLink);
  const QStringList warnings = read.EndLoad(true);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The connector"))) << warnings[0].toStdString();
  ASSERT_EQ(read.ItemsCount(), 1);
  EXPECT_EQ(read.GetItem(1)->ItemType(), TZORItemType::itPoint);
}

TEST_F(DocumentFilesTest, NextIdFollowsTheLargestIdRead)
{
  TTestDocument source;
  TKVNBaseItem* a = source.AddBaseLine(0, 0, 1000, 1000);
  source.AddBaseLine(0, 0, 2000, 2000);
  QByteArray file = DocumentBytes(source);
  // Give the two lines the internal ids 9 and 5.
  const QByteArray first = Record([&](TZORBinaryWriter& w) { a->WriteData(w); });
  const qsizetype itemsStart = file.size() - ItemsImage(source).size();
  file.replace(itemsStart + 4, 4, Record([](TZORBinaryWriter& w) { w.WriteInt32(9); }));
  file.replace(itemsStart + first.size() + 4, 4, Record([](TZORBinaryWriter& w) { w.WriteInt32(5); }));

  TTestDocument read;
  read.LoadDocument(file, TZORExt::lfBin, QStringLiteral("ids.eti"));
  EXPECT_EQ(read.GetItem(1)->InID(), 9);
  EXPECT_EQ(read.GetItem(2)->InID(), 5);
  EXPECT_EQ(read.AddFake(itText)->InID(), 10);
}

// An id that would wrap the counter is a corrupt file; the last free id is
// given once, and then the document says it has none left.
TEST_F(DocumentFilesTest, ItemIdsCannotWrapTheCounter)
{
  TTestDocument source;
  source.AddBaseLine(0, 0, 1000, 1000);
  const QByteArray file = DocumentBytes(source);
  const qsizetype idAt = file.size() - ItemsImage(source).size() + 4;
  const auto binary = [&](std::int32_t aID) {
    return QByteArray(file).replace(idAt, 4, Record([aID](TZORBinaryWriter& w) { w.WriteInt32(aID); }));
  };
  const auto json = [&](std::int64_t aID) {
    TJSONValue j = TJSONValue::parse(Json(source).toStdString());
    j["Items"][0]["InID"] = aID;
    return QByteArray::fromStdString(j.dump());
  };
  for (const std::int64_t bad : {std::int64_t{2147483647}, std::int64_t{-1}, std::int64_t{1} << 40}) {
    TTestDocument read;
    if (bad <= 2147483647)
      EXPECT_THROW(read.LoadDocument(binary(static_cast<std::int32_t>(bad)), TZORExt::lfBin, QStringLiteral("i.eti")),
                   EZORReadError) << bad;
    EXPECT_THROW(read.LoadDocument(json(bad), TZORExt::lfJSON, QStringLiteral("i.json")), EZORReadError) << bad;
  }
  for (const TZORExt form : {TZORExt::lfBin, TZORExt::lfJSON}) {
    TTestDocument read;
    read.LoadDocument(form == TZORExt::lfBin ? binary(2147483645) : json(2147483645), form, QStringLiteral("i"));
    EXPECT_EQ(read.AddFake(itText)->InID(), 2147483646);
    EXPECT_THROW(read.AddFake(itText), EZORError);
    EXPECT_EQ(read.ItemsCount(), 2);
  }
}

// A damaged file in which a later item holds the internal id of an earlier
// one, in either form: the later holder takes a new id, with a warning naming
// both, the connector on that id binds to the first holder, and undo and
// redo of a change to either holder act on that holder.
TEST_F(DocumentFilesTest, ALaterHolderOfAnIdTakenTakesANewOne)
{
  TTestDocument source;
  TTestPoint* first = source.AddTestPoint(1000, 1000);
  source.AddBaseLine(0, 0, 3000, 3000);  // the later holder of the point's id
  TTestPoint* end = source.AddTestPoint(9000, 1000);
  source.AddBaseLink(first->InID(), end->InID(), 0, 0, TZOLinkType::ltArc);
  const std::int32_t shared = first->InID();
  QByteArray binary = DocumentBytes(source);
  const qsizetype twinAt = binary.size() - ItemsImage(source).size() +
                           Record([&](TZORBinaryWriter& w) { first->WriteData(w); }).size() + 4;
  binary.replace(twinAt, 4, Record([shared](TZORBinaryWriter& w) { w.WriteInt32(shared); }));
  TJSONValue json = TJSONValue::parse(Json(source).toStdString());
  json["Items"][1]["InID"] = shared;

  for (const auto& [bytes, form] : {std::pair{binary, TZORExt::lfBin},
                                    std::pair{QByteArray::fromStdString(json.dump()), TZORExt::lfJSON}}) {
    SCOPED_TRACE(Ord(form));
    TTestDocument read;
    const QStringList warnings = read.LoadDocument(bytes, form, QStringLiteral("twins"));
    ASSERT_EQ(read.ItemsCount(), 4);
    TKVNBaseItem* one = read.GetItem(1);
    TKVNBaseItem* two = read.GetItem(2);
    EXPECT_EQ(one->InID(), shared);
    EXPECT_EQ(two->InID(), 5);  // the next id after the largest read
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], QStringLiteral("The item %1 now has the internal id 5: its stored id %2 is held by the "
                                          "item %3 before it")
                               .arg(two->ID())
                               .arg(shared)
                               .arg(one->ID()));
    auto* link = Find<TTestLink>(read);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->FromItem()), one);

    // A recolour of the later holder undone on it, not on the first.
    two->SetColor(0xFFFF0000);
    read.Undo();
    EXPECT_EQ(two->Color(), 0xFF000000u);
    one->SetColor(0xFF00FF00);
    read.Undo();
    EXPECT_EQ(one->Color(), 0xFF000000u);
    // A redone deletion of the later holder deletes it, not the first.
    read.DeleteItem(two, true);
    read.Undo();
    read.Redo();
    ASSERT_EQ(read.ItemsCount(), 3);
    EXPECT_EQ(read.GetItem(1), one);
    EXPECT_EQ(read.SearchItem(5, false), nullptr);
  }

  // A file whose holders share the last id there is: the later one takes
  // the lowest id free.
  json["Items"][0]["InID"] = TKVNBaseLabel::kMaxItemID;
  json["Items"][1]["InID"] = TKVNBaseLabel::kMaxItemID;
  json["Items"][3]["FromID"] = TKVNBaseLabel::kMaxItemID;
  TTestDocument top;
  EXPECT_EQ(top.LoadDocument(QByteArray::fromStdString(json.dump()), TZORExt::lfJSON, QStringLiteral("top")).size(), 1);
  EXPECT_EQ(top.GetItem(1)->InID(), TKVNBaseLabel::kMaxItemID);
  EXPECT_EQ(top.GetItem(2)->InID(), 1);
}

// A damaged file in which a later holder of a shared id is renumbered to the
// id a dangling connector names, in either form and on either path (the
// next id, or the lowest free one once the document has given the last):
// the connector is dropped with its warning, never bound to the renumbered
// item, and the renumbered item keeps its own warning.
TEST_F(DocumentFilesTest, ARenumberedItemNeverTakesTheEndOfADanglingConnector)
{
  TTestDocument source;
  TTestPoint* first = source.AddTestPoint(1000, 1000);
  source.AddTestPoint(3000, 3000);  // the later holder: it takes connectors
  TTestPoint* end = source.AddTestPoint(9000, 1000);
  const auto connect = [&] {
    return dynamic_cast<TKVNBaseLink*>(source.AddBaseLink(first->InID(), end->InID(), 0, 0, TZOLinkType::ltDirLine));
  };
  TKVNBaseLink* joined = connect();
  TKVNBaseLink* dangling = connect();
  ASSERT_TRUE(joined != nullptr && dangling != nullptr);
  dangling->SetID(QStringLiteral("Dangling"));
  struct TPath {
    const char* Name;
    std::int32_t Shared;  // the id of the first two points
    std::int32_t Given;   // the id the later one takes, which the dangling connector names
  };
  for (const TPath& path : {TPath{"next id", 1, 6}, TPath{"lowest free id", TKVNBaseLabel::kMaxItemID, 1}}) {
    joined->SetFromID(path.Shared);
    dangling->SetFromID(path.Shared);
    dangling->SetToID(path.Given);
    const auto [binary, json] = WithItemIds(source, {path.Shared, path.Shared, 3, 4, 5});
    for (const auto& [bytes, form] : {std::pair{binary, TZORExt::lfBin}, std::pair{json, TZORExt::lfJSON}}) {
      SCOPED_TRACE(std::string(path.Name) + (form == TZORExt::lfBin ? " binary" : " json"));
      TTestDocument read;
      const QStringList warnings = read.LoadDocument(bytes, form, QStringLiteral("dangling"));
      EXPECT_EQ(read.ItemsCount(), 4);  // the dangling connector is gone
      TKVNBaseItem* holder = read.GetItem(1);
      TKVNBaseItem* later = read.GetItem(2);
      EXPECT_EQ(holder->InID(), path.Shared);
      EXPECT_EQ(later->InID(), path.Given);
      EXPECT_THAT(warnings,
                  ElementsAre(QStringLiteral("The item %1 now has the internal id %2: its stored id %3 is held by the "
                                             "item %4 before it")
                                  .arg(later->ID())
                                  .arg(path.Given)
                                  .arg(path.Shared)
                                  .arg(holder->ID()),
                              QStringLiteral("The connector Dangling was dropped: its end item %1 is missing or takes "
                                             "no connector")
                                  .arg(path.Given)));
      auto* link = dynamic_cast<TKVNBaseLink*>(read.GetItem(4));
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(link->ID(), joined->ID());
      EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->FromItem()), holder);
      EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->ToItem()), read.GetItem(3));
    }
  }
}

// Once the document has given the last id, later holders of a shared id take
// the lowest ids no item holds, each its own, skipping the ids read and the
// ids given before them.
TEST_F(DocumentFilesTest, OnceIdsRunOutLaterHoldersTakeTheLowestIdsNoItemHolds)
{
  TTestDocument source;
  for (int i = 0; i < 5; ++i) source.AddBaseLine(0, 0, 1000 * (i + 1), 1000);
  const std::int32_t top = TKVNBaseLabel::kMaxItemID;
  const auto [binary, json] = WithItemIds(source, {top, top, top, 1, 3});
  for (const auto& [bytes, form] : {std::pair{binary, TZORExt::lfBin}, std::pair{json, TZORExt::lfJSON}}) {
    SCOPED_TRACE(Ord(form));
    TTestDocument read;
    const QStringList warnings = read.LoadDocument(bytes, form, QStringLiteral("top"));
    ASSERT_EQ(read.ItemsCount(), 5);
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 1; i <= 5; ++i) ids.push_back(read.GetItem(i)->InID());
    EXPECT_THAT(ids, ElementsAre(top, 2, 4, 1, 3));
    const auto moved = [&](std::int32_t aItem, std::int32_t aID) {
      return QStringLiteral("The item %1 now has the internal id %2: its stored id %3 is held by the item %4 before it")
          .arg(read.GetItem(aItem)->ID())
          .arg(aID)
          .arg(top)
          .arg(read.GetItem(1)->ID());
    };
    EXPECT_THAT(warnings, ElementsAre(moved(2, 2), moved(3, 4)));
    for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(read.SearchItem(read.GetItem(i)->InID(), false), read.GetItem(i));
  }
}

// A JSON internal id that is not a whole number is an error naming the item;
// the open document stays. A whole number with a fraction part of zero is
// that number.
TEST_F(DocumentFilesTest, AJsonItemIdMustBeAWholeNumber)
{
  TTestDocument source;
  TTestPoint* from = source.AddTestPoint(1000, 1000);
  source.AddBaseLine(0, 0, 3000, 3000)->SetID(QStringLiteral("Ridge"));
  TTestPoint* to = source.AddTestPoint(9000, 1000);
  source.AddBaseLink(from->InID(), to->InID(), 0, 0, TZOLinkType::ltArc)->SetID(QStringLiteral("Wire"));
  // The item's own id, and the ids a connector refers to.
  struct TIdField {
    int Item;
    const char* Key;
    const char* Named;
  };
  const TIdField fields[] = {{1, "InID", "Item Ridge: the internal id"},
                             {3, "FromID", "Item Wire: the item id FromID"},
                             {3, "ToID", "Item Wire: the item id ToID"}};
  for (const TIdField& field : fields) {
    const auto with = [&](const TJSONValue& aID) {
      TJSONValue j = TJSONValue::parse(Json(source).toStdString());
      j["Items"][field.Item][field.Key] = aID;
      return QByteArray::fromStdString(j.dump());
    };
    TTestDocument read;
    read.AddTestPoint(5000, 5000);
    for (const TJSONValue& bad : {TJSONValue(1.5), TJSONValue("7"), TJSONValue(true), TJSONValue::array({2})}) {
      SCOPED_TRACE(std::string(field.Key) + " " + bad.dump());
      try {
        read.LoadDocument(with(bad), TZORExt::lfJSON, QStringLiteral("ids.json"));
        ADD_FAILURE() << "loaded";
      } catch (const EZORReadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("ids.json"));
        EXPECT_THAT(e.what(), HasSubstr(field.Named));
      }
      EXPECT_EQ(read.ItemsCount(), 1);
    }
    // A whole number written with a fraction part is that number.
    const std::int64_t id = TJSONValue::parse(Json(source).toStdString())["Items"][field.Item][field.Key].get<std::int64_t>();
    read.LoadDocument(with(TJSONValue(static_cast<double>(id))), TZORExt::lfJSON, QStringLiteral("ids.json"));
    EXPECT_EQ(read.ItemsCount(), 4);
  }
}

TEST_F(DocumentFilesTest, DimensionWhoseStyleIsGoneTakesTheFirstStyle)
{
  FillSampleDocument(doc, TZOREditorMode::emDrawing);
  auto* dim = Find<TTestDim>(doc);
  ASSERT_NE(dim, nullptr);
  dim->fStyleID = 77;
  TTestDocument read;
  read.LoadDocument(DocumentBytes(doc), TZORExt::lfBin, QStringLiteral("d.eti"));
  auto* readDim = Find<TTestDim>(read);
  ASSERT_NE(readDim, nullptr);
  EXPECT_EQ(readDim->GetDimStyle(), read.GetDimStyle(1));
}

TEST_F(DocumentFilesTest, BadSavedDataTextIsReportedNotFatal)
{
  FillSampleDocument(doc, TZOREditorMode::emLabelling);
  TJSONValue j = doc.GetJson();
  j["Data"]["DataJson"] = "{ not json";
  TTestDocument read;
  const QStringList warnings =
      read.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("d.json"));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_FALSE(warnings[0].isEmpty());
  EXPECT_EQ(read.Data()->Json(), QStringLiteral("{ not json"));
  EXPECT_TRUE(StatesClear(read));
  EXPECT_TRUE(read.Options().Contains(TKorvaneOption::loUndoRedo));
}

TEST_F(DocumentFilesTest, AbortLoadLeavesTheBracket)
{
  doc.BeginLoad(true);
  EXPECT_FALSE(doc.Options().Contains(TKorvaneOption::loUndoRedo));
  doc.AbortLoad();
  EXPECT_TRUE(doc.States().Empty());
  EXPECT_TRUE(doc.Options().Contains(TKorvaneOption::loUndoRedo));
}

// ---------------------------------------------------------------- symbols and clipboard

TEST_F(DocumentFilesTest, SavingDropsDefinitionsNoSymbolItemUsesButTheFirst)
{
  TKVNBaseLibSymbol* defs[4];
  for (int i = 0; i < 4; ++i)
    defs[i] = doc.AddSymbol(std::make_unique<TTestLibSymbol>(QStringLiteral("{%1}").arg(i)));
  TKVNBaseItem::Create<TTestSymbolItem>(doc)->SetSymbol(defs[1]);
  TKVNBaseItem::Create<TTestSymbolItem>(doc)->SetSymbol(defs[2]);
  ASSERT_EQ(doc.CurrentLibSym(), defs[3]);
  const QByteArray file = DocumentBytes(doc);
  ASSERT_EQ(doc.SymbolCount(), 3);
  EXPECT_EQ(doc.GetSymbol(1), defs[0]);
  EXPECT_EQ(doc.GetSymbol(3), defs[2]);
  // The current definition, out of the list and the file, is still the one
  // the symbol tool places next, and the item placed lists it again.
  EXPECT_EQ(doc.CurrentLibSym(), defs[3]);
  TKVNBaseItem* placed = doc.AddBaseSymbol(1000, 1000);
  EXPECT_EQ(dynamic_cast<TKVNBaseSymbol*>(placed)->Symbol(), defs[3]);
  EXPECT_EQ(doc.GetSymbol(4), defs[3]);

  TTestDocument read;
  read.LoadDocument(file, TZORExt::lfBin, QStringLiteral("s.eti"));
  ASSERT_EQ(read.SymbolCount(), 3);
  EXPECT_EQ(read.GetSymbol(2)->Guid(), QStringLiteral("{1}"));
}

// Undo takes the definitions a paste brought in out of the list one after
// the other, their uses worked out once for them all: a symbol that took one
// of them since, or gave one up, is still seen.
TEST_F(DocumentFilesTest, UnlistingSeesTheDefinitionsSymbolsTookSinceTheUsesWereWorkedOut)
{
  for (const char* guid : {"{1}", "{2}", "{3}"})
    doc.AddSymbol(std::make_unique<TTestLibSymbol>(QString::fromLatin1(guid)));
  auto* placed = TKVNBaseItem::Create<TTestSymbolItem>(doc);
  // The listed definition of the Guid, the one undo takes out.
  const auto Unlist = [this](const char* aGuid) {
    const QString guid = QString::fromLatin1(aGuid);
    return doc.UnlistSymbol(guid, doc.SymbolRank(guid));
  };
  EXPECT_TRUE(Unlist("{3}"));  // the uses are worked out here
  placed->SetSymbol(doc.GetSymbol(2));
  EXPECT_FALSE(Unlist("{2}"));
  placed->SetSymbol(doc.GetSymbol(1));
  EXPECT_TRUE(Unlist("{2}"));
  EXPECT_FALSE(Unlist("{1}"));
  ASSERT_EQ(doc.SymbolCount(), 1);
  // Taken out, kept aside: a symbol that comes back finds them in their places.
  EXPECT_NE(doc.SymbolForItem(QStringLiteral("{3}")), nullptr);
  EXPECT_NE(doc.SymbolForItem(QStringLiteral("{2}")), nullptr);
  ASSERT_EQ(doc.SymbolCount(), 3);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(doc.GetSymbol(i)->Guid(), QStringLiteral("{%1}").arg(i));
}

// The records go in paint order, whatever order the items were selected in
// (an item selected twice is copied once), so that the copies a paste makes
// stack as their originals.
TEST_F(DocumentFilesTest, CopySelectionWritesTheCountAndTheRecordsInPaintOrder)
{
  TKVNBaseItem* a = doc.AddBaseLine(0, 0, 1000, 0);
  TKVNBaseItem* b = doc.AddBaseRectangle(0, 0, 5000, 5000);
  TKVNBaseItem* c = doc.AddTestPoint(300, 400);
  for (TKVNBaseItem* item : {c, a, b, a}) doc.AddToSelection(item, false);
  doc.CopySelection();
  const QByteArray expected = Record([&](TZORBinaryWriter& w) {
    w.WriteInt32(3);
    a->WriteData(w);
    b->WriteData(w);
    c->WriteData(w);
  });
  EXPECT_EQ(doc.ClipboardStream().toHex(), expected.toHex());

  // Pasted as new items with new ids.
  TZORBinaryReader r(doc.ClipboardStream());
  doc.BeginLoad(true);
  for (std::int32_t n = r.ReadInt32(); n > 0; --n) doc.ReadItemRecord(r, 3200, TZORReadType::rdPaste);
  doc.EndLoad(false);
  ASSERT_EQ(doc.ItemsCount(), 6);
  EXPECT_EQ(doc.GetItem(4)->ItemType(), itLine);
  EXPECT_EQ(doc.GetItem(4)->InID(), 4);
  EXPECT_EQ(doc.GetItem(6)->ItemType(), itPoint);

  doc.ClearSelection(false);
  doc.CopySelection();
  EXPECT_EQ(doc.ClipboardStream(), Record([](TZORBinaryWriter& w) { w.WriteInt32(0); }));
}

// ---------------------------------------------------------------- failures

TEST_F(DocumentFilesTest, AFailedLoadLeavesTheOpenDocumentAsItWas)
{
  FillSampleDocument(doc, TZOREditorMode::emDrawing);
  doc.AddFake(itText);  // one undo command, and the document modified
  doc.AddToSelection(doc.GetItem(1), false);
  doc.SetActiveLayer(2);
  ASSERT_TRUE(doc.SetActiveDimStyle(1));
  doc.SetOptions({TKorvaneOption::loUndoRedo});
  const TState before = TState::Of(doc);
  ASSERT_FALSE(doc.IsUndoEmpty());

  // A labelling file, cut after its data section: the failed read had
  // already emptied the document, changed its mode and sheet and appended
  // value lists.
  const QByteArray label = Saved(TZOREditorMode::emLabelling);
  AttachAll();
  EXPECT_THROW(doc.LoadDocument(label.left(label.size() - 40), TZORExt::lfBin, QStringLiteral("cut.eti")),
               EZORReadError);
  TState::Of(doc).ExpectSame(before);
  // The views, told the document was emptied, hear it is back.
  EXPECT_EQ(surface.Codes().back(), 8);
  EXPECT_EQ(surface.Count(3), 1);
  EXPECT_EQ(inspector.Codes().back(), 8);

  EXPECT_THROW(doc.LoadDocument("{\"Version\": 3200, \"Items\": [{\"Type\": 99}]}", TZORExt::lfJSON,
                                QStringLiteral("bad.json")),
               EZORReadError);
  TState::Of(doc).ExpectSame(before);
}

// A paste that fails, for want of an item id or on a damaged record, is
// taken back whole however often it is tried: items, ids, selection (each
// item's selection state, and the connector attached to it), both undo
// stacks, states and the modified flag are as before it, the ids it drew
// are free again, and the error says why.
TEST_F(DocumentFilesTest, AFailedPasteLeavesTheDocumentAsItWas)
{
  constexpr std::int32_t kPlenty = -1;
  struct Case {
    const char* name;
    std::int32_t idsLeft;  // ids the document can still give, or kPlenty
    std::int32_t copies;   // good records on the clipboard
    const char* damage;    // what follows them: nothing, "cut" or "kind"
    const char* message;
  };
  const Case cases[] = {
      {"no id left", 0, 1, "", "The document has given every item id there is"},
      {"an id for the first copy only", 1, 2, "", "The document has given every item id there is"},
      {"a record cut short after two good ones", kPlenty, 2, "cut", "\"clipboard\""},
      {"a kind of no item after a good one", kPlenty, 1, "kind", "unknown item type 99"},
      {"a point cut after its kind, holding the name of new points", kPlenty, 1, "point", "\"clipboard\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument source;
    source.AddBaseLine(0, 0, 10000, 0);
    source.AddBaseRectangle(0, 0, 5000, 5000);
    source.AddTestPoint(300, 400);
    TJSONValue json = TJSONValue::parse(source.GetJsonString(true).toStdString());
    // Four ids go to the connector and the edits below.
    const std::int32_t last = c.idsLeft == kPlenty ? 3 : TKVNBaseLabel::kMaxItemID - c.idsLeft - 4;
    json["Items"][2]["InID"] = last;
    TTestDocument d;
    d.LoadDocument(QByteArray::fromStdString(json.dump()), TZORExt::lfJSON, QStringLiteral("top.json"));
    // A connector from the point, which is selected below.
    d.AddBaseLink(last, d.AddTestPoint(9000, 400)->InID(), 0, 0, TZOLinkType::ltDirLine);
    // An edit to undo and one to redo.
    d.AddFake(itText);
    d.AddFake(itLine);
    d.Undo();
    ASSERT_FALSE(d.IsUndoEmpty());
    ASSERT_FALSE(d.IsRedoEmpty());

    QByteArray clipboard = Record([&](TZORBinaryWriter& w) {
      w.WriteInt32(c.copies + (*c.damage != '\0' ? 1 : 0));
      for (std::int32_t i = 1; i <= c.copies; ++i) d.GetItem(i)->WriteData(w);
    });
    if (std::strcmp(c.damage, "cut") == 0) {
      const QByteArray record = Record([&](TZORBinaryWriter& w) { d.GetItem(2)->WriteData(w); });
      clipboard += record.left(record.size() / 2);
    } else if (std::strcmp(c.damage, "kind") == 0) {
      clipboard += Record([](TZORBinaryWriter& w) { w.WriteInt32(99); });
    } else if (std::strcmp(c.damage, "point") == 0) {
      // No item carries the name of new points: the copy, listed as soon as
      // its kind is read, takes it and holds it until the cut ends the paste.
      for (std::int32_t i = 1; i <= d.ItemsCount(); ++i)
        if (d.GetItem(i)->HasID(QStringLiteral("Point"), Qt::CaseInsensitive))
          d.GetItem(i)->SetID(QStringLiteral("pin%1").arg(i));
      clipboard += Record([&](TZORBinaryWriter& w) { d.GetItem(3)->WriteData(w); }).left(4);
    }
    d.SetClipboardStream(clipboard);
    d.SelectItem(d.GetItem(3));
    d.AddToSelection(d.GetItem(1), false);
    d.SelectAttachedLinks();
    const TState before = TState::Of(d);
    ASSERT_EQ(before.links, std::vector<std::int32_t>{last + 2});
    ASSERT_EQ(before.itemStates, (std::vector<TZORItemState>{TZORItemState::isSelected, TZORItemState::isNormal,
                                                              TZORItemState::isSelected, TZORItemState::isNormal,
                                                              TZORItemState::isSelected, TZORItemState::isNormal}));

    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      try {
        d.PasteClipboard();
        ADD_FAILURE() << "pasted";
      } catch (const EZORError& e) {
        EXPECT_THAT(e.Message().toStdString(), HasSubstr(c.message));
      }
      TState::Of(d).ExpectSame(before);
      EXPECT_EQ(d.SearchItem(0, false), nullptr);
      EXPECT_TRUE(d.IsSelected(d.GetItem(3)));
    }
    // The ids the failed pastes drew are the next ones given.
    if (c.idsLeft == 0) {
      EXPECT_THROW(d.AddFake(itText), EZORError);
    } else {
      TKVNBaseItem* next = nullptr;
      EXPECT_NO_THROW(next = d.AddFake(itText));
      if (next != nullptr) {
        EXPECT_EQ(next->InID(), last + 5);
      }
    }
    // The name of new points the copy took is free again: no copy that went
    // still holds it.
    if (std::strcmp(c.damage, "point") == 0) {
      EXPECT_EQ(d.AddTestPoint(0, 0)->ID(), "Point");
    }
  }
}

TEST_F(DocumentFilesTest, CorruptDocumentsAreCleanErrorsNamingTheFile)
{
  const QByteArray file = Saved(TZOREditorMode::emLabelling);
  TTestDocument probe;
  probe.LoadDocument(file, TZORExt::lfBin, QStringLiteral("x"));
  const qsizetype itemsStart = file.size() - ItemsImage(probe).size();
  const auto patched = [&](qsizetype aAt, std::int32_t aValue) {
    QByteArray f = file;
    f.replace(aAt, 4, Record([&](TZORBinaryWriter& w) { w.WriteInt32(aValue); }));
    return f;
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;
  };
  QByteArray bigString = file;
  bigString.insert(itemsStart + 8, QByteArray::fromHex("ffffffff07"));  // an item ID of 2 GiB
  const Case cases[] = {
      {"empty", QByteArray(), "needs 4 bytes"},
      {"newer version", patched(0, 3300), "version 3300 is not supported"},
      {"no version", patched(0, 0), "version 0 is not supported"},
      {"editor mode", patched(4, 0x00000009), "editor mode 9 is out of range"},
      {"unknown item type", patched(itemsStart, 99), "unknown item type 99"},
      {"item type 0", patched(itemsStart, 0), "unknown item type 0"},
      {"negative item count", patched(itemsStart - 4, -1), "negative element count -1"},
      {"huge item count", patched(itemsStart - 4, 0x7fffffff), "cannot fit"},
      {"string past the end", bigString, "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    try {
      d.LoadDocument(c.bytes, TZORExt::lfBin, QStringLiteral("label.eti"));
      ADD_FAILURE() << "loaded";
    } catch (const EZORReadError& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr("\"label.eti\""));
      EXPECT_THAT(e.Message().toStdString(), HasSubstr(c.message));
    }
    EXPECT_EQ(d.ItemsCount(), 0);
    EXPECT_EQ(d.LayersCount(), 1);
  }

  const std::pair<const char*, const char*> jsonCases[] = {
      {"{ not json", "Not a valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"EditorMode": 1})", "version 0 is not supported"},
      {R"({"Version": 3200, "Layers": [{}], "Items": [{"Type": 0}]})", "unknown item type 0"},
      {R"({"Version": 3200, "Layers": [{}], "Units": 12})", "out of range"},
      {R"({"Version": 3200})", "no layers"},
      {R"({"Version": 3200, "EditorMode": 2, "Layers": [{}]})", "no dimension styles"},
  };
  for (const auto& [text, message] : jsonCases) {
    SCOPED_TRACE(text);
    TTestDocument d;
    try {
      d.LoadDocument(text, TZORExt::lfJSON, QStringLiteral("label.json"));
      ADD_FAILURE() << "loaded";
    } catch (const EZORReadError& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr("Cannot read \"label.json\": "));
      EXPECT_THAT(e.Message().toStdString(), HasSubstr(message));
    }
  }
}

TEST_F(DocumentFilesTest, EveryTruncationAndSeededByteFlipIsAnErrorOrADocument)
{
  const QByteArray file = Saved(TZOREditorMode::emDrawing);
  for (qsizetype n = 0; n < file.size(); ++n) {
    TTestDocument d;
    EXPECT_THROW(d.LoadDocument(file.left(n), TZORExt::lfBin, QStringLiteral("t.eti")), EZORReadError) << n;
    EXPECT_EQ(d.ItemsCount(), 0);
  }
  std::mt19937 random(20261214);
  std::uniform_int_distribution<qsizetype> at(0, file.size() - 1);
  std::uniform_int_distribution<int> bit(0, 7);
  int loaded = 0;
  for (int run = 0; run < 3000; ++run) {
    QByteArray flipped = file;
    for (int k = 0; k < 1 + run % 3; ++k) flipped[at(random)] ^= static_cast<char>(1 << bit(random));
    TTestDocument d;
    try {
      d.LoadDocument(flipped, TZORExt::lfBin, QStringLiteral("f.eti"));
      ++loaded;
      // Whatever was read can be written and read again.
      TTestDocument again;
      again.LoadDocument(DocumentBytes(d), TZORExt::lfBin, QStringLiteral("g.eti"));
    } catch (const EZORReadError&) {
    }
  }
  EXPECT_GT(loaded, 0);
}

// ---------------------------------------------------------------- files

class DocumentFileTest : public DocumentFilesTest {
protected:
  QString Path(const QString& aName) const { return QDir(dir.path()).filePath(aName); }
  QTemporaryDir dir;
};

TEST_F(DocumentFileTest, FormsByExtensionInAnyCase)
{
  FillSampleDocument(doc, TZOREditorMode::emLabelling);
  const QByteArray image = DocumentBytes(doc);
  for (const char* name : {"a.eti", "b.ETI", "c.json", "d.Json"}) {
    SCOPED_TRACE(name);
    const bool json = QString::fromLatin1(name).endsWith(QLatin1String("json"), Qt::CaseInsensitive);
    doc.SetModified(true);
    doc.SaveDocumentFile(Path(name), json ? TZORExt::lfJSON : TZORExt::lfBin);
    EXPECT_FALSE(doc.Modified());
    QFile saved(Path(name));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.peek(1), json ? QByteArray("{") : image.left(1));
    TTestDocument read;
    read.LoadDocumentFile(Path(name));
    // The JSON form does not read its print information back.
    if (json) read.PrintInfo()->Assign(*doc.PrintInfo());
    EXPECT_EQ(DocumentBytes(read), image);
  }
}

TEST_F(DocumentFileTest, WrongExtensionOrMissingFileIsAnErrorNamingIt)
{
  doc.SaveDocumentFile(Path("a.eti"), TZORExt::lfBin);
  QFile::copy(Path("a.eti"), Path("a.txt"));
  for (const QString& name : {Path("a.txt"), Path("noext"), Path("missing.eti")}) {
    try {
      doc.LoadDocumentFile(name);
      ADD_FAILURE() << name.toStdString();
    } catch (const EZORReadError& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr(("Cannot read \"" + name + "\"").toStdString()));
    }
  }
}

// Only regular files are read: a FIFO or a device could block or never end.
// A file too large for memory is a read error like any other.
// Files past 32 MB are read into memory prepared in large pages: every byte
// arrives, to the last one of the last page.
TEST_F(DocumentFileTest, LargeFilesAreReadWhole)
{
  QByteArray bytes(40 * 1024 * 1024 + 4097, Qt::Uninitialized);
  std::mt19937_64 random(17);
  for (qsizetype i = 0; i < bytes.size(); i += 8) {
    const std::uint64_t word = random();
    std::memcpy(bytes.data() + i, &word, static_cast<std::size_t>(std::min<qsizetype>(8, bytes.size() - i)));
  }
  QFile file(Path("large.bin"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();
  EXPECT_TRUE(ReadRegularFile(file.fileName()) == bytes);
}

TEST_F(DocumentFileTest, OnlyRegularFilesAreRead)
{
  const QString fifo = Path("pipe.eti");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero.json")));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.eti")));
  for (const QString& name : {fifo, Path("zero.json"), Path("folder.eti")}) {
    try {
      doc.LoadDocumentFile(name);
      ADD_FAILURE() << name.toStdString();
    } catch (const EZORReadError& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr("is not a regular file")) << name.toStdString();
    }
  }
  // A sparse file of a terabyte: nothing is written, the read cannot fit
  // in the 16 GB of address space left to it.
  QFile huge(Path("huge.eti"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  REQUIRE_TOOL(huge.resize(std::int64_t{1} << 40), "no sparse file of 1 TB can be made here");
  huge.close();
  const TAddressSpaceCap cap(std::int64_t{16} << 30);
  try {
    doc.LoadDocumentFile(huge.fileName());
    ADD_FAILURE();
  } catch (const EZORReadError& e) {
    EXPECT_THAT(e.Message().toStdString(), HasSubstr("Cannot read \"" + huge.fileName().toStdString()));
  }
}

// An item whose record cannot be written.
class TBrokenItem : public TFakeItem {
public:
  using TFakeItem::TFakeItem;
  void WriteData(TZORBinaryWriter&) override { throw EZORError(QStringLiteral("cannot write")); }
};

TEST_F(DocumentFileTest, AFailedSaveLeavesTheOldFile)
{
  FillSampleDocument(doc, TZOREditorMode::emLabelling);
  doc.SaveDocumentFile(Path("keep.eti"), TZORExt::lfBin);
  QFile kept(Path("keep.eti"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const QByteArray before = kept.readAll();
  kept.close();

  TKVNBaseItem::Create<TBrokenItem>(doc, itText);
  doc.SetModified(true);
  EXPECT_THROW(doc.SaveDocumentFile(Path("keep.eti"), TZORExt::lfBin), EZORError);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), before);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.eti")});

  EXPECT_THROW(doc.SaveDocumentFile(Path("no/such/folder/x.eti"), TZORExt::lfBin), EZORError);
}

// A save onto a full disk fails with the system's error and loses nothing:
// the old file keeps its bytes and the document stays modified. The document
// is smaller than the save file's buffer, so every byte waits for the end.
TEST_F(DocumentFileTest, SavingOntoAFullDiskFailsAndKeepsTheOldFile)
{
  FillSampleDocument(doc, TZOREditorMode::emLabelling);
  const TFullDiskRun run = RunOnFullDisk([this](const QString& aDir, const std::function<void()>& aFill) {
    QStringList failures;
    const auto bytesOf = [](const QString& aPath) {
      QFile f(aPath);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };
    const std::pair<TZORExt, QString> forms[] = {{TZORExt::lfBin, QStringLiteral("keep.eti")},
                                                 {TZORExt::lfJSON, QStringLiteral("keep.json")}};
    for (const auto& [form, name] : forms) doc.SaveDocumentFile(QDir(aDir).filePath(name), form);
    doc.AddFake(itText);
    aFill();
    for (const auto& [form, name] : forms) {
      const QString path = QDir(aDir).filePath(name);
      const QByteArray before = bytesOf(path);
      doc.SetModified(true);
      try {
        doc.SaveDocumentFile(path, form);
        failures << name + QStringLiteral(": saved onto a full disk");
      } catch (const EInOutError& e) {
        if (!e.Message().startsWith(QStringLiteral("Cannot write \"") + path)) failures << e.Message();
      }
      if (bytesOf(path) != before) failures << name + QStringLiteral(": the old file changed");
      if (!doc.Modified()) failures << name + QStringLiteral(": the document no longer counts as modified");
    }
    const QStringList left = QDir(aDir).entryList(QDir::Files, QDir::Name);
    if (left != QStringList({QStringLiteral("filler"), QStringLiteral("keep.eti"), QStringLiteral("keep.json")}))
      failures << QStringLiteral("files left: ") + left.join(QLatin1Char(' '));
    return failures.join(QStringLiteral("; "));
  });
  REQUIRE_TOOL(!run.Skipped, run.Why);
  EXPECT_EQ(run.Failures.toStdString(), "");
}

// ---------------------------------------------------------------- symbol libraries

class SymbolLibraryTest : public DocumentFileTest {
protected:
  // A library file as the symbol browser saves one: category list, version,
  // category, count and the definition records.
  QString Library(const QString& aName, std::vector<std::unique_ptr<TTestLibSymbol>>& aSymbols)
  {
    const QByteArray bytes = Record([&](TZORBinaryWriter& w) {
      w.WriteString(QStringLiteral("Shapes\r\nShapes/Arrows\r\n"));
      TKVNBaseLibrary header;
      header.SetCategory(QStringLiteral("Shapes"));
      header.WriteHeader(w);
      w.WriteInt32(static_cast<std::int32_t>(aSymbols.size()));
      for (auto& s : aSymbols) s->WriteData(w);
    });
    return WriteFile(aName, bytes);
  }
  QString WriteFile(const QString& aName, const QByteArray& aBytes)
  {
    QFile f(Path(aName));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aBytes);
    return f.fileName();
  }
  QString Standard()
  {
    std::vector<std::unique_ptr<TTestLibSymbol>> symbols;
    symbols.push_back(std::make_unique<TTestLibSymbol>(QStringLiteral("{AAAA-1}"), QStringLiteral("Arrow")));
    symbols.push_back(std::make_unique<TTestLibSymbol>(QStringLiteral("{bbbb-2}"), QStringLiteral("Valve")));
    symbols.back()->AddLine(0, 0, 4000, 2000);
    symbols.push_back(std::make_unique<TTestLibSymbol>(QStringLiteral("{cccc-3}"), QStringLiteral("valve")));
    return Library(QStringLiteral("shapes.lyp"), symbols);
  }
};

TEST_F(SymbolLibraryTest, TheFirstDefinitionOfTheGuidOrNameIsAddedAndMadeCurrent)
{
  const QString file = Standard();
  ASSERT_TRUE(doc.LoadSymbolByGuid(file, QStringLiteral("{BBBB-2}")));
  ASSERT_EQ(doc.SymbolCount(), 1);
  EXPECT_EQ(doc.CurrentLibSym(), doc.GetSymbol(1));
  EXPECT_EQ(doc.GetSymbol(1)->Guid(), QStringLiteral("{bbbb-2}"));
  EXPECT_EQ(doc.GetSymbol(1)->BRight(), 4000);  // elements came along, bounds computed

  ASSERT_TRUE(doc.LoadSymbolByName(file, QStringLiteral("VALVE")));  // first of two by name
  EXPECT_EQ(doc.SymbolCount(), 1);  // that Guid is held already
  ASSERT_TRUE(doc.LoadSymbolByName(file, QStringLiteral("arrow")));
  ASSERT_EQ(doc.SymbolCount(), 2);
  EXPECT_EQ(doc.CurrentLibSym()->Guid(), QStringLiteral("{AAAA-1}"));
}

TEST_F(SymbolLibraryTest, NoMatchOrNoFileAnswersFalseAndAddsNothing)
{
  const QString file = Standard();
  EXPECT_FALSE(doc.LoadSymbolByGuid(file, QStringLiteral("{dddd-4}")));
  EXPECT_FALSE(doc.LoadSymbolByName(file, QStringLiteral("Valv")));
  EXPECT_FALSE(doc.LoadSymbolByGuid(Path("missing.lyp"), QStringLiteral("{AAAA-1}")));
  EXPECT_FALSE(doc.LoadSymbolByName(dir.path(), QStringLiteral("Arrow")));  // a folder is no library
  EXPECT_EQ(doc.SymbolCount(), 0);
}

TEST_F(SymbolLibraryTest, ADamagedLibraryRaisesNamingTheFileAndAddsNothing)
{
  QFile f(Standard());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  const QByteArray cuts[] = {whole.left(whole.size() - 3), whole.left(10), QByteArray("\x05" "ab")};
  for (const QByteArray& cut : cuts) {
    const QString damaged = WriteFile(QStringLiteral("damaged.lyp"), cut);
    try {
      doc.LoadSymbolByName(damaged, QStringLiteral("Gear"));  // scans every record
      ADD_FAILURE() << "a damaged library was read";
    } catch (const EZORReadError& e) {
      EXPECT_THAT(e.what(), HasSubstr("damaged.lyp"));
    }
    EXPECT_EQ(doc.SymbolCount(), 0);
  }
}

}  // namespace
