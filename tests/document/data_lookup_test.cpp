// The document's side of variable data and its small services: the names
// offered for binding, values by fill type, the double click that opens an
// editor, the image folder, background margins and the completion of a map
// request of a geodata import.

#include "document/document_test_fixture.h"

#include "document/counter.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/layer.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "document/value_list.h"
#include "items/geometry/image.h"
#include "foundation/errors.h"
#include "foundation/msg.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The text the binding lists put first as the choice that removes a binding. The first lookup
// below checks it against TKVNBaseLabel::UnassignEntry(), so a change of that text fails there as
// well as in every list that holds it.
const QString kUnassign = QStringLiteral("-Unassign-");

// A document with a JSON source "orders" (a detail "lines"), a dataset source
// "Stock" (one detail), a counter, a value list and two asked fields.
class DataLookup : public DocumentTest {
protected:
  // The body can use stock and bins although they are declared further down: members are
  // initialised before the constructor body runs.
  DataLookup()
  {
    TKVNData& d = *doc.Data();
    // Fixed settings keep the expected number texts, such as "2.50" in ValuesByFillType,
    // independent of the machine's locale.
    d.SetFormatSettings(TZORFormatSettings::Invariant());
    // One record with four plain values and a nested array. "lines" therefore turns up twice in
    // the lookups: as a field of the record ("{lines") and as a detail (":lines"), whose own field
    // is "qty".
    d.SetJson(QStringLiteral(R"({"orders": [{"id": 7, "name": "bolt", "weight": 2.5, "pic": "aGk=",
                                              "lines": [{"qty": 3}]}]})"));
    stock.AddField(QStringLiteral("Code"), TKVNFieldKind::fkString);
    stock.AddField(QStringLiteral("Count"), TKVNFieldKind::fkInteger);
    stock.AddField(QStringLiteral("Photo"), TKVNFieldKind::fkBlob);
    // Values go in the order the fields were added, each in the C++ type of its field: text, a
    // 64-bit integer, and bytes for the blob.
    stock.AppendRecord({QStringLiteral("X1"), std::int64_t{4}, QByteArray("png")});
    TKVNDatasetItem& entry = d.Datasets().Add();
    entry.SetDataset(&stock);
    bins.AddField(QStringLiteral("Bin"), TKVNFieldKind::fkString);
    entry.DataDetails().Add().SetDataset(&bins);
    // The JSON entry's "pic" is text; mark it a Base64 picture as a user would.
    d.GetDataset(QStringLiteral("orders"))->Fields().Items(3)->SetFieldType(TZORFieldType::ftBase64);
    TKVNCounter::Create(doc)->SetName(QStringLiteral("Serial"));
    d.AddListVal(QStringLiteral("Colour"));
    d.AddAskVal(QStringLiteral("Lot"));
    d.AddAskVal(QStringLiteral("Weight"));
    // Asked fields count from 1, so 2 is "Weight" and "Lot" keeps its default type.
    // Fields().Items() above counts from 0, where 3 is "pic" after id, name and weight.
    d.GetAskField(2)->SetAskType(TZORAskType::atNumber);
  }

  // Runs one lookup on a list that already holds an entry. ElementsAre and IsEmpty match the whole
  // list, so a lookup that appends instead of replacing fails on "stale".
  QStringList List(const std::function<void(QStringList&)>& aFill)
  {
    QStringList l{QStringLiteral("stale")};
    aFill(l);
    return l;
  }

  TKVNDataset stock{QStringLiteral("Stock")};
  TKVNDataset bins{QStringLiteral("Bins")};
};

}  // namespace

TEST_F(DataLookup, NamesForBindingWithTheirPrefixes)
{
  // Selected in capitals on purpose: the source is found whatever the case, and the master entry
  // further down repeats the selection as typed ("¬ORDERS"), not the entry's own caption.
  doc.Data()->SetDataSel(QStringLiteral("ORDERS"));
  EXPECT_EQ(TKVNBaseLabel::UnassignEntry(), kUnassign);
  // With an empty current binding this list has no unassign entry; with "x" as the current
  // binding, in the next call, it starts with one. The flags of that second call also drop the
  // counter.
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDataFields(l, QString(), true, false, false, false); }),
              ElementsAre("{id", "{name", "{weight", "{pic", "{lines", "@Serial", "=Colour", "?Lot", "?Weight"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDataFields(l, QStringLiteral("x"), false, true, true, true); }),
              ElementsAre(kUnassign, "{id", "{name", "{weight", "{pic", "{lines", "=Colour", "?Lot", "?Weight"));
  // Only "pic" counts as a picture, because the fixture set its type to Base64; the "6" prefix
  // marks that kind. The next call passes false for the prefix and gets the bare name.
  EXPECT_THAT(List([&](QStringList& l) { doc.GetImgFields(l, QString(), true); }), ElementsAre("6pic"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetImgFields(l, QStringLiteral("6pic"), false); }),
              ElementsAre(kUnassign, "pic"));
  // The integer and number lists start with the unassign entry even without a current binding. The
  // third argument asks for source prefixes and the fourth for counters. "weight" holds 2.5 and is
  // no integer, and the asked number "?Weight" is not offered here either.
  EXPECT_THAT(List([&](QStringList& l) { doc.GetIntFields(l, QString(), true, true); }),
              ElementsAre(kUnassign, "{id", "@Serial"));
  // Without prefixes the record's fields are bare, but an asked field keeps its "?". "?Weight" is
  // listed because its type is atNumber; "?Lot" is not.
  EXPECT_THAT(List([&](QStringList& l) { doc.GetNumFields(l, QString(), false, false); }),
              ElementsAre(kUnassign, "id", "weight", "?Weight"));
  // Text bindings take every asked field, the number included, but leave out the record's numbers,
  // the picture, the counter and the value list.
  EXPECT_THAT(List([&](QStringList& l) { doc.GetTxtFields(l, QString(), true); }),
              ElementsAre(kUnassign, "{name", "{lines", "?Lot", "?Weight"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDetails(l, true); }), ElementsAre("{lines"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDataDetails(l, QString(), true); }),
              ElementsAre(kUnassign, QString::fromUtf8("¬ORDERS"), ":lines"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDetailFields(l, QString(), QStringLiteral("LINES")); }),
              ElementsAre(kUnassign, "qty"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetMasterDetailFields(l, QString::fromUtf8("¬orders"), false, false); }),
              ElementsAre("id", "name", "weight", "pic", "lines"));
  // The last flag leaves out picture fields: "pic" is gone here, while the call on Stock below
  // passes false and keeps "[Photo".
  EXPECT_THAT(List([&](QStringList& l) { doc.GetMasterDetailFields(l, QString::fromUtf8("¬orders"), true, true); }),
              ElementsAre("{id", "{name", "{weight", "{lines"));
  // A detail's fields come without a prefix even when prefixes are asked for.
  EXPECT_THAT(List([&](QStringList& l) { doc.GetMasterDetailFields(l, QStringLiteral(":lines"), true, false); }),
              ElementsAre("qty"));

  // A dataset source binds with "~", its blob as a "[" picture.
  doc.Data()->SetDataSel(QStringLiteral("stock"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetIntFields(l, QString(), true, false); }),
              ElementsAre(kUnassign, "~Count"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetMasterDetailFields(l, QString::fromUtf8("¬Stock"), true, false); }),
              ElementsAre("~Code", "~Count", "[Photo"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDetails(l, true); }), ElementsAre("~Bins"));

  // No source selected: only counters, lists and questions.
  doc.Data()->SetDataSel(QStringLiteral("nothing"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDataFields(l, QStringLiteral("x"), true, false, false, false); }),
              ElementsAre(kUnassign, "@Serial", "=Colour", "?Lot", "?Weight"));
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDetails(l, true); }), IsEmpty());
  doc.Data()->SetDataSel(QString());
  EXPECT_THAT(List([&](QStringList& l) { doc.GetDataDetails(l, QString(), true); }), ElementsAre(kUnassign));
}

// An older document names its source as a dataset, whatever kind the entry
// of that caption has now; selecting by caption asks the entry instead.
TEST_F(DataLookup, AMigratedSelectionIsADatasetWhateverTheEntryIs)
{
  TKVNData& d = *doc.Data();
  d.SetDataSel(QStringLiteral("orders"));
  ASSERT_EQ(d.DataType(), TZORDataType::dtyJson);
  // "Orders" differs from the selected "orders" in case alone, yet it counts as a new selection:
  // the name takes the new spelling and the kind turns from JSON to dataset. Only the exact same
  // spelling, as in the second call, leaves the kind alone.
  d.MigrateDataSel(QStringLiteral("Orders"));
  EXPECT_EQ(d.DataSel(), QStringLiteral("Orders"));
  EXPECT_EQ(d.DataType(), TZORDataType::dtyDataset);
  // The same name again changes nothing, not even a kind set since.
  d.SetDataSel(QStringLiteral("orders"));
  d.MigrateDataSel(QStringLiteral("orders"));
  EXPECT_EQ(d.DataType(), TZORDataType::dtyJson);
}

TEST_F(DataLookup, ValuesByFillType)
{
  using enum TZORFillType;
  TKVNData& d = *doc.Data();
  d.SetDataSel(QStringLiteral("orders"));
  d.SetLinkData(true);
  d.PrepareData();
  // The format applies to a source's value, 2.5 with "0.00" giving "2.50". A counter ignores it
  // and uses its own: below, the same "0.00" still yields "0002" from the counter's "0000".
  EXPECT_EQ(doc.DataValue(QStringLiteral("weight"), QStringLiteral("0.00"), ftJson), QStringLiteral("2.50"));
  EXPECT_EQ(doc.DataIntValue(QStringLiteral("id"), ftJson), 7);
  EXPECT_EQ(doc.DataIntValue(QStringLiteral("weight"), ftJson), 0);  // not a whole number
  EXPECT_FLOAT_EQ(doc.DataNumValue(QStringLiteral("weight"), ftJson), 2.5f);
  EXPECT_FLOAT_EQ(doc.DataNumValue(QStringLiteral("name"), ftJson), 0);

  TKVNCounter* serial = doc.FindCounter(QStringLiteral("serial"));
  serial->SetFormat(QStringLiteral("0000"));
  // Reset followed by one Next leaves the counter at 2, the value both reads below expect; reading
  // it does not advance it.
  serial->Reset();
  serial->Next();
  EXPECT_EQ(doc.DataValue(QStringLiteral("Serial"), QStringLiteral("0.00"), ftCounter), QStringLiteral("0002"));
  EXPECT_EQ(doc.DataIntValue(QStringLiteral("Serial"), ftCounter), 2);
  EXPECT_EQ(doc.DataValue(QStringLiteral("None"), QString(), ftCounter), QString());

  d.GetAskField(1)->SetAnsText(QStringLiteral("L-9"));
  d.GetAskField(2)->SetAnsNumber(2.75);
  EXPECT_EQ(doc.DataValue(QStringLiteral("Lot"), QString(), ftAsk), QStringLiteral("L-9"));
  // An asked number is cut to its whole part, 2.75 giving 2 and not 3. A fractional value from the
  // JSON source gives 0 instead, as "weight" shows above.
  EXPECT_EQ(doc.DataIntValue(QStringLiteral("Weight"), ftAsk), 2);
  // An asked number keeps its fraction.
  EXPECT_FLOAT_EQ(doc.DataNumValue(QStringLiteral("Weight"), ftAsk), 2.75f);
  d.GetListVal(1)->SetAnsText(QStringLiteral("red"));
  EXPECT_EQ(doc.DataValue(QStringLiteral("colour"), QString(), ftList), QStringLiteral("red"));
  // These fill types yield an empty text and 0 even though the selected source does have a field
  // "id".
  for (TZORFillType f : {ftNone, ftCsv, ftFieldCount, ftImg64}) {
    EXPECT_EQ(doc.DataValue(QStringLiteral("id"), QString(), f), QString()) << Ord(f);
    EXPECT_EQ(doc.DataIntValue(QStringLiteral("id"), f), 0) << Ord(f);
  }

  // After a change of source the data is prepared again before it is read. DataGraphic then
  // delivers the blob's bytes, and reports false for the text field "Code".
  d.SetDataSel(QStringLiteral("Stock"));
  d.PrepareData();
  QByteArray bytes;
  EXPECT_TRUE(doc.DataGraphic(QStringLiteral("Photo"), bytes));
  EXPECT_EQ(bytes, QByteArray("png"));
  EXPECT_FALSE(doc.DataGraphic(QStringLiteral("Code"), bytes));
}

TEST_F(DataLookup, DoubleClickOpensTheEditorOfTheItem)
{
  using enum TZORItemType;
  AttachAll();
  // Each row holds the item type, the inspector property whose editor opens, and the row number
  // sent along with it. The row differs between types that share ipMemo, so both values are
  // checked.
  const std::vector<std::tuple<TZORItemType, TZORInsProp, int>> editors = {
      {itPara, TZORInsProp::ipMemo, 1},         {itRichText, TZORInsProp::ipMemo, 1},
      {itPDF417, TZORInsProp::ipMemo, 10},      {itDataMatrix, TZORInsProp::ipMemo, 11},
      {itQRCode, TZORInsProp::ipMemo, 12},      {itImage, TZORInsProp::ipImage, 1},
      {itFlow, TZORInsProp::ipMemo, 2},         {itTable, TZORInsProp::ipTable, 2},
      {itPolyText, TZORInsProp::ipPolyText, 2}, {itPackage, TZORInsProp::ipMemo, 14}};
  for (const auto& [type, editor, row] : editors) {
    doc.SetSelection(doc.AddFake(type), TZORItemState::isSelected);
    // Forgetting comes after the selection, so that only notices sent by the double click itself
    // are counted.
    ForgetAll();
    ASSERT_TRUE(doc.DoDblClick()) << Ord(type);
    // Exactly one notice may arrive, with code 14. The assertion also guards the reads of
    // fNotices[0] below, which need an entry to exist.
    ASSERT_EQ(inspector.Codes(), std::vector<std::uint8_t>{14});
    EXPECT_EQ(inspector.fNotices[0].Value.fInt1, Ord(editor));
    EXPECT_EQ(inspector.fNotices[0].Value.fInt2, row);
    EXPECT_TRUE(inspector.fNotices[0].Value.fBool);
    EXPECT_TRUE(surface.Codes().empty());
  }
  for (TZORItemType other : {itBarcode, itText, itLine}) {
    doc.SetSelection(doc.AddFake(other), TZORItemState::isSelected);
    ForgetAll();
    EXPECT_FALSE(doc.DoDblClick()) << Ord(other);
    EXPECT_TRUE(inspector.Codes().empty());
  }
  // Two selected, nothing selected, or a document that cannot be edited.
  doc.SetSelection(doc.AddFake(itImage), TZORItemState::isSelected);
  doc.AddToSelection(doc.AddFake(itQRCode), false);
  EXPECT_FALSE(doc.DoDblClick());
  doc.ClearSelection(false);
  EXPECT_FALSE(doc.DoDblClick());
  doc.SetSelection(doc.AddFake(itImage), TZORItemState::isSelected);
  // An image alone would open its editor, as the table above shows, so the refusal here can come
  // only from the document not being editable.
  doc.SetEditable(false);
  EXPECT_FALSE(doc.DoDblClick());
}

// Relative image folders live in the user's data folder; a file a document
// names stays inside the image folder.
TEST_F(DataLookup, ImageFolderAndDocumentFileNames)
{
  // Test mode moves Qt's standard locations away from the user's real folders. It must be on
  // before the data path is read, and it is switched off at the end because it holds for the whole
  // process.
  QStandardPaths::setTestModeEnabled(true);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  doc.SetImageFolder(QStringLiteral("pictures/./labels/"));
  EXPECT_EQ(doc.GetAbsoluteImagePath(), QDir::cleanPath(data + QStringLiteral("/pictures/labels")));
  doc.SetImageFolder(QStringLiteral("/srv/img/../pictures"));
  EXPECT_EQ(doc.GetAbsoluteImagePath(), QStringLiteral("/srv/pictures"));
  EXPECT_EQ(doc.ImageFilePath(QStringLiteral("logo.png")), QStringLiteral("/srv/pictures/logo.png"));
  // A ".." is allowed as long as the cleaned path stays inside the folder: "a/../b/logo.png"
  // becomes "b/logo.png". In the loop below, "a/../../x.png" would end in /srv and gives an empty
  // path, as do an absolute name and an empty one.
  EXPECT_EQ(doc.ImageFilePath(QStringLiteral("a/../b/logo.png")), QStringLiteral("/srv/pictures/b/logo.png"));
  for (const char* outside : {"../secret.png", "a/../../x.png", "/etc/passwd", ""})
    EXPECT_TRUE(doc.ImageFilePath(QString::fromLatin1(outside)).isEmpty()) << outside;
  // With the root as the folder, the joined path must not start with two slashes, and the check
  // for staying inside must still accept the file.
  doc.SetImageFolder(QStringLiteral("/"));
  EXPECT_EQ(doc.ImageFilePath(QStringLiteral("x.png")), QStringLiteral("/x.png"));
  QStandardPaths::setTestModeEnabled(false);
}

TEST_F(DataLookup, BackgroundMargins)
{
  EXPECT_FALSE(doc.HasBackMargins());
  TKVNLayer* back = doc.AddLayer();
  back->SetImgMarLeft(3);  // margins without a background do not count
  EXPECT_FALSE(doc.HasBackMargins());
  // The left margin goes back to 0 first; otherwise the new background would count it at once and
  // the next check could not show that a background alone has no margins.
  back->SetImgMarLeft(0);
  back->SetOptions(back->Options() | TZOLayerOpts{TZOLayerOp::lopImage});
  ASSERT_GE(doc.IdxLayerBack(), 1);
  EXPECT_FALSE(doc.HasBackMargins());
  back->SetImgMarBottom(0.5f);
  EXPECT_TRUE(doc.HasBackMargins());
}

// ---------------------------------------------------------------- map requests of geodata imports

namespace {

// Notes the image items the document makes.
class TMapDocument : public TTestDocument {
public:
  TMapDocument()
  {
    // Remembers whether the document ever asked for a picture from a map, and chooses none. The
    // flag is never cleared and is shared by all entries of Images().
    SetImageChooser([this](bool aFromMap, std::int64_t, std::int64_t) {
      fMapAsked = fMapAsked || aFromMap;
      return QString();
    });
  }
  TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override
  {
    TKVNBaseItem* made = TTestDocument::CreateItemOfType(aType, aMake);
    if (aType == TZORItemType::itImage) fMade.push_back(made);
    return made;
  }
  // Each image's place (x, y, width, height), then 1 when a map was asked for.
  std::vector<std::vector<std::int64_t>> Images() const
  {
    std::vector<std::vector<std::int64_t>> places;
    for (const TKVNBaseItem* image : fMade) {
      // Points 1 and 2 are opposite corners, so their difference is the size: (0, 0) and (800,
      // 600) give the entry 0, 0, 800, 600.
      const TZORPto a = image->GetPoint(1), b = image->GetPoint(2);
      places.push_back({a.bX, a.bY, b.bX - a.bX, b.bY - a.bY, fMapAsked ? 1 : 0});
    }
    return places;
  }
  // The picture file the last image shows, in the image folder.
  QString ImageFile() const
  {
    // back() needs at least one image made, so a test must check Images() before it calls this.
    const auto* image = dynamic_cast<const TKVNBaseImage*>(fMade.back());
    return image != nullptr ? ImageFilePath(image->FileName()) : QString();
  }

private:
  // Plain pointers, not owned; they are good only while the document keeps the items.
  std::vector<TKVNBaseItem*> fMade;
  bool fMapAsked = false;
};

class GMLMap : public ::testing::Test {
protected:
  void SetUp() override
  {
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    map = doc.AddLayer();
    parcels = doc.AddLayer();
    // Both layers start without options, so a visible or map flag found later was set by the end
    // of the request.
    map->SetOptions({});
    parcels->SetOptions({});
    // What the import did: metres at 1:500 while it placed the parcels.
    doc.SetUnits(TZORUnits::unM);
    doc.Measure()->SetDrawScale(500);
    // Centimetres and 250 are the units and scale to put back when the request ends. They differ
    // from the current metres and 500, so a missing restore shows. 800 and 600 are the size an
    // image item gets.
    doc.RequestGMLMap(TZORGMLMapTarget::gmtLayerBackground, map, parcels, TZORUnits::unCM, 250, 800, 600);
    doc.Mapping()->SetZoom(17);
    doc.Mapping()->SetProvider(TZORMapProvider::mpCartoDB);
    doc.Mapping()->SetLatitude(41.5);
    doc.Mapping()->SetLongitude(2.25);
    doc.Mapping()->SetShowCenter(false);
    doc.Mapping()->SetLoading(true);
    // The picture lies directly in the image folder, which is why the layer is later expected to
    // hold the bare file name and not the full path.
    doc.SetImageFolder(dir.path());
    const QString picture = dir.filePath(QStringLiteral("map_41.5_2.25_17.png"));
    QFile f(picture);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes reach the disk at the latest when f is destroyed at the end of SetUp, before the
    // test body runs.
    f.write("png");
    doc.Mapping()->SetFileName(picture);
  }

  void ExpectRequestEnded()
  {
    EXPECT_FALSE(doc.GMLMapPending());
    EXPECT_FALSE(doc.Mapping()->Loading());
    EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  }

  // Declared before doc and so destroyed after it: the folder and its picture exist as long as the
  // document does.
  QTemporaryDir dir;
  TMapDocument doc;
  TKVNLayer* map = nullptr;
  TKVNLayer* parcels = nullptr;
};

}  // namespace

TEST_F(GMLMap, ThePictureBecomesTheMapLayersBackground)
{
  doc.ApplyGMLMap();
  ExpectRequestEnded();
  EXPECT_EQ(doc.Units(), TZORUnits::unCM);
  EXPECT_EQ(doc.Measure()->DrawScale(), 250);
  EXPECT_EQ(map->FileImg(), QStringLiteral("map_41.5_2.25_17.png"));
  EXPECT_TRUE(map->Options().Contains(TZOLayerOp::lopMap));
  EXPECT_TRUE(map->Options().Contains(TZOLayerOp::lopVisible));
  EXPECT_EQ(map->MapZoom(), 17);
  EXPECT_EQ(map->MapProvider(), TZORMapProvider::mpCartoDB);
  EXPECT_DOUBLE_EQ(map->MapLatitude(), 41.5);
  EXPECT_DOUBLE_EQ(map->MapLongitude(), 2.25);
  EXPECT_FALSE(map->ShowMapCenter());
  EXPECT_TRUE(parcels->Options().Contains(TZOLayerOp::lopVisible));
  EXPECT_EQ(doc.ActiveLayer(), parcels);
  EXPECT_EQ(doc.GetLayer(doc.IdxLayerBack()), map);
  EXPECT_TRUE(doc.Images().empty());

  // Raised again by hand to show that applying without a pending request leaves the flag alone,
  // whereas cancelling without one clears it, as CancelPutsBackTheUnitsAndScale checks.
  doc.Mapping()->SetLoading(true);
  doc.ApplyGMLMap();  // nothing pending: nothing happens
  EXPECT_TRUE(doc.Mapping()->Loading());
}

TEST_F(GMLMap, ThePictureBecomesAnImageItemOnTheMapLayer)
{
  // Replaces the request made in SetUp, which asked for a layer background, and keeps its layers,
  // units, scale and size.
  doc.RequestGMLMap(TZORGMLMapTarget::gmtImageElement, map, parcels, TZORUnits::unCM, 250, 800, 600);
  const std::int32_t items = doc.ItemsCount();
  doc.ApplyGMLMap();
  ExpectRequestEnded();
  ASSERT_EQ(doc.Images().size(), 1u);
  // The closing 0 says the image chooser was not asked for a map: the item takes the file the
  // mapping already names.
  EXPECT_EQ(doc.Images()[0], (std::vector<std::int64_t>{0, 0, 800, 600, 0}));
  EXPECT_EQ(doc.ImageFile(), doc.Mapping()->FileName());
  ASSERT_EQ(doc.ItemsCount(), items + 1);
  // Items count from 1, so the count is also the number of the newest item. It belongs to the map
  // layer although the parcels layer is the active one afterwards.
  EXPECT_EQ(doc.GetItem(doc.ItemsCount())->Layer(), map);
  EXPECT_FALSE(map->Options().Contains(TZOLayerOp::lopMap));
  EXPECT_TRUE(map->Options().Contains(TZOLayerOp::lopVisible));
  EXPECT_EQ(doc.ActiveLayer(), parcels);
}

TEST_F(GMLMap, CancelPutsBackTheUnitsAndScale)
{
  doc.CancelGMLMap();
  ExpectRequestEnded();
  EXPECT_EQ(doc.Units(), TZORUnits::unCM);
  EXPECT_EQ(doc.Measure()->DrawScale(), 250);
  EXPECT_TRUE(parcels->Options().Contains(TZOLayerOp::lopVisible));
  // Cancelling shows only the parcels; the map layer has no picture and stays hidden.
  EXPECT_FALSE(map->Options().Contains(TZOLayerOp::lopVisible));
  EXPECT_EQ(doc.ActiveLayer(), parcels);

  doc.Mapping()->SetLoading(true);
  doc.CancelGMLMap();  // nothing pending: only the loading flag
  EXPECT_FALSE(doc.Mapping()->Loading());
}

// A layer deleted meanwhile is left alone; a step that fails still ends the
// request, the batch and the loading.
TEST_F(GMLMap, FailuresStillEndTheRequest)
{
  // DeleteLayer takes a position one higher than LayerIdx returns. The pending request still
  // refers to this layer, and the test must not use parcels from here on.
  doc.DeleteLayer(doc.LayerIdx(parcels) + 1);
  doc.Mapping()->SetFileName(dir.filePath(QStringLiteral("missing.png")));
  EXPECT_THROW(doc.ApplyGMLMap(), EInOutError);
  ExpectRequestEnded();
  EXPECT_TRUE(map->FileImg().isEmpty());

  // A second request, this time without a parcels layer. Its scale is far beyond what can be set,
  // which goes unnoticed until cancelling tries to put it back and throws; the request must be
  // over even then.
  doc.RequestGMLMap(TZORGMLMapTarget::gmtLayerBackground, map, nullptr, TZORUnits::unMM,
                    std::numeric_limits<std::int64_t>::max(), 800, 600);
  EXPECT_THROW(doc.CancelGMLMap(), EArgumentOutOfRange);
  ExpectRequestEnded();
}
