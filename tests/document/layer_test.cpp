// Layers: drawing defaults pushed to their items, options, the background
// picture and its margins, and the binary and JSON records.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "support/test_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum TZOLayerOp;

namespace {

// The kind on which these tests read the back colour. One box goes on the layer under test and
// another stays on the base layer, so a push that reached too far would show.
class TBoxItem : public TTestKind<TKVN2DItem> {
public:
  explicit TBoxItem(TKVNBaseLabel& aOwner) : TTestKind<TKVN2DItem>(aOwner, TZORItemType::itRectangle, false) {}
};

// An item with a font, keeping what it is given.
class TFontItem : public TTestKind<TKVNBaseItem>, public IZORFont {
public:
  explicit TFontItem(TKVNBaseLabel& aOwner) : TTestKind<TKVNBaseItem>(aOwner, TZORItemType::itText, false) {}
  // Line spacing is not recorded: the getter answers 1 and SetInterline drops its argument, so
  // these tests cannot tell whether a layer pushes it.
  float GetInterline() override { return 1; }
  QString GetFontName() override { return fName; }
  float GetFontHeight() override { return fHeight; }
  bool GetBold() override { return fBold; }
  bool GetItalic() override { return fItalic; }
  bool GetUnderline() override { return fUnderline; }
  TAlphaColor GetFontColor() override { return fFontColor; }
  void SetFontName(const QString& aValue) override { fName = aValue; }
  void SetFontColor(TAlphaColor aValue) override { fFontColor = aValue; }
  void SetFontHeight(float aValue) override { fHeight = aValue; }
  void SetInterline(float) override {}
  void SetBold(bool aValue) override { fBold = aValue; }
  void SetItalic(bool aValue) override { fItalic = aValue; }
  void SetUnderline(bool aValue) override { fUnderline = aValue; }
  // There is no strike-out getter beside this setter, so a test has to read fStrikeout directly.
  void SetStrikeout(bool aValue) override { fStrikeout = aValue; }

  QString fName;
  // The start values differ from what the tests push (height 0 against 4.5, colour 0 against an
  // opaque one), so a matching value proves that the setter was called.
  float fHeight = 0;
  bool fBold = false, fItalic = false, fUnderline = false, fStrikeout = false;
  TAlphaColor fFontColor = 0;
};

// Puts three items of different kinds on a second layer and a fourth on the base layer. The tests
// change the second layer and expect the first three to follow and the fourth to keep its values.
class LayerTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    layer = TKVNLayer::Create(doc, "Second", 0xFF000000, 0xFFFFFFFF);
    box = TKVNBaseItem::Create<TBoxItem>(doc);
    text = TKVNBaseItem::Create<TFontItem>(doc);
    line = doc.AddFake(TZORItemType::itLine);
    box->SetLayer(layer);
    text->SetLayer(layer);
    line->SetLayer(layer);
    other = TKVNBaseItem::Create<TBoxItem>(doc);  // stays on the base layer
    // Comes last, after the items are made and moved to their layer: the tests compare the
    // surface's whole list of codes without clearing it first, so codes from the set-up would
    // break them.
    AttachAll();
  }

  TKVNLayer* layer = nullptr;
  TBoxItem* box = nullptr;
  TFontItem* text = nullptr;
  TFakeItem* line = nullptr;
  TBoxItem* other = nullptr;
};

}  // namespace

TEST_F(DocumentTest, ANewLayerHasItsDefaults)
{
  // Layers are numbered from 1, and a new document already has this one.
  const TKVNLayer& l = *doc.GetLayer(1);
  EXPECT_EQ(l.Name(), "Default");
  EXPECT_EQ(l.Options(), kDefaultLayerOpts);
  // The option set as the integer that the binary record stores: the four lowest bits, 1 + 2 + 4 +
  // 8. The record test expects the same 15 for a layer whose options were not touched.
  EXPECT_EQ(l.Options().ToBits(), 15u);
  EXPECT_EQ(l.Color(), 0xFF000000u);
  EXPECT_EQ(l.BackColor(), 0xFFFFFFFFu);
  // Base sizes are whole thousandths of a millimetre: 100 is a pen of 0.1 mm, and the font height
  // of 10000 below is 10 mm.
  EXPECT_EQ(l.BasePenWidth(), 100);
  EXPECT_EQ(l.FontName(), "Arial");
  EXPECT_EQ(l.BaseFontHeight(), 10000);
  EXPECT_TRUE(l.Fill());
  EXPECT_TRUE(l.Embeded());
  EXPECT_EQ(l.ImageType(), TZORImgType::itNone);
  EXPECT_TRUE(l.FileImg().isEmpty());
  const TKVNLayer& given = *TKVNLayer::Create(doc, "Boxes", 0xFF123456, 0xFF654321);
  EXPECT_EQ(given.Color(), 0xFF123456u);
  EXPECT_EQ(given.BackColor(), 0xFF654321u);
}

TEST_F(LayerTest, ColoursGoToTheItemsOfTheLayerInOneBatch)
{
  // The second argument asks for the colour to be passed on to the layer's items; without it only
  // the layer's own default changes, as the call after ForgetAll shows.
  layer->SetColor(0xFFFF0000, true);
  EXPECT_EQ(box->Color(), 0xFFFF0000u);
  EXPECT_EQ(text->Color(), 0xFFFF0000u);
  EXPECT_EQ(line->Color(), 0xFFFF0000u);
  EXPECT_EQ(other->Color(), 0xFF000000u);
  EXPECT_THAT(surface.Codes(), ElementsAre(6));  // once, when the batch closes

  // Drops the code 6 recorded above; otherwise the check for an empty list would fail on it.
  ForgetAll();
  layer->SetColor(0xFF00FF00);  // the layer only
  EXPECT_EQ(box->Color(), 0xFFFF0000u);
  EXPECT_THAT(surface.Codes(), IsEmpty());

  layer->SetBackColor(0xFF0000FF, true);
  EXPECT_EQ(box->BackColor(), 0xFF0000FFu);
  EXPECT_EQ(other->BackColor(), 0xFFFFFFFFu);
  layer->SetFontColor(0xFF888888, true);
  EXPECT_EQ(text->fFontColor, 0xFF888888u);
}

TEST_F(LayerTest, SetValuesPushesEveryDrawingDefault)
{
  // None of these setters passes true, so the items keep their old values until SetValues hands
  // over all the defaults together. That is why a single code 6 is expected at the end.
  layer->SetColor(0xFF010203);
  layer->SetBackColor(0xFF040506);
  // The float 0.35f lies slightly below 0.35, so a conversion to thousandths that truncated could
  // give 349. The items must hold 350.
  layer->SetPenWidth(0.35f);
  layer->SetFontColor(0xFF070809);
  layer->SetFontName("DejaVu Sans");
  layer->SetFontHeight(4.5f);
  layer->SetBold(true);
  layer->SetUnderline(true);
  layer->SetStrikeout(true);
  layer->SetValues();
  // The vector's type is spelled out because the three pointers have different classes, and a bare
  // braced list could not deduce a common one.
  for (TKVNBaseItem* item : std::vector<TKVNBaseItem*>{box, text, line}) {
    EXPECT_EQ(item->Color(), 0xFF010203u);
    EXPECT_EQ(item->BasePenWidth(), 350);
  }
  EXPECT_EQ(box->BackColor(), 0xFF040506u);
  EXPECT_EQ(text->fFontColor, 0xFF070809u);
  EXPECT_EQ(text->fName, "DejaVu Sans");
  EXPECT_FLOAT_EQ(text->fHeight, 4.5f);
  EXPECT_TRUE(text->fBold);
  EXPECT_FALSE(text->fItalic);
  EXPECT_TRUE(text->fUnderline);
  EXPECT_FALSE(text->fStrikeout);  // not a layer default of its items
  EXPECT_EQ(other->Color(), 0xFF000000u);
  EXPECT_EQ(other->BasePenWidth(), 100);
  EXPECT_THAT(surface.Codes(), ElementsAre(6));
}

TEST_F(DocumentTest, LayerValuesAndLimits)
{
  struct Case {
    const char* name;
    std::function<void(TKVNLayer&)> act;
    std::function<float(const TKVNLayer&)> read;
    float expected;
  };
  using L = TKVNLayer;
  // The limits follow from the size of the label: 30 is half of a width of 60, and 17.5 is half of
  // a height of 35. So 61 is just past the width and 40 is past the height, while 12.5 fits and
  // stays as given.
  const Case cases[] = {
      {"a margin beyond the label width is half of it", [](L& l) { l.SetImgMarLeft(100); }, &L::ImgMarLeft, 30},
      {"a right margin too", [](L& l) { l.SetImgMarRight(61); }, &L::ImgMarRight, 30},
      {"a margin beyond the label height", [](L& l) { l.SetImgMarTop(40); }, &L::ImgMarTop, 17.5f},
      {"a negative margin is 0", [](L& l) { l.SetImgMarBottom(-2); }, &L::ImgMarBottom, 0},
      {"a margin within the label", [](L& l) { l.SetImgMarBottom(12.5f); }, &L::ImgMarBottom, 12.5f},
      {"pen width in millimetres", [](L& l) { l.SetPenWidth(0.25f); }, &L::PenWidth, 0.25f},
      {"font height in millimetres", [](L& l) { l.SetFontHeight(3); }, &L::FontHeight, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own document, so a margin set by one cannot affect the next.
    TTestDocument d;
    TKVNLayer& l = *d.GetLayer(1);
    d.SetModified(false);
    c.act(l);
    EXPECT_FLOAT_EQ(c.read(l), c.expected);
  }

  TKVNLayer& l = *doc.GetLayer(1);
  // Cleared first, so that the flag seen after SetZPos comes from that call and not from building
  // the document.
  doc.SetModified(false);
  l.SetZPos(3);
  EXPECT_TRUE(doc.Modified());
  try {
    l.SetName("");
    // Reached only when SetName does not throw. It records a failure without leaving the test, so
    // the check that the old name survived still runs. The try block, unlike EXPECT_THROW, lets
    // the message be compared too.
    ADD_FAILURE() << "accepted";
  } catch (const EZORError& e) {
    EXPECT_EQ(e.Message(), "The text cannot be empty");
  }
  EXPECT_EQ(l.Name(), "Default");
}

TEST_F(DocumentTest, LayerOptionsAndTheBackgroundLayer)
{
  TKVNLayer& second = *TKVNLayer::Create(doc, "Map", 0xFF000000, 0xFFFFFFFF);
  // -1 means that no layer serves as the background; otherwise the result is the layer's number,
  // counted from 1.
  EXPECT_EQ(doc.IdxLayerBack(), -1);
  second.SetOptions(kDefaultLayerOpts | TZOLayerOpts{lopMap});
  EXPECT_EQ(doc.IdxLayerBack(), 2);
  try {
    second.SetOptions(TZOLayerOpts{lopVisible, lopImage, lopMap});
    ADD_FAILURE() << "accepted";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "You cannot select lopImage and lopMap simultaneously");
  }
  // The refused set must leave no trace: the options are checked before they are stored, so the
  // map layer keeps its defaults plus lopMap.
  EXPECT_EQ(second.Options(), kDefaultLayerOpts | TZOLayerOpts{lopMap});
  // lopMap alone is not enough: without lopVisible the layer no longer counts as the background.
  second.SetOptions(TZOLayerOpts{lopMap});  // hidden
  EXPECT_EQ(doc.IdxLayerBack(), -1);
}

// ---------------------------------------------------------------- the background picture

namespace {

// Works in a temporary directory with two folders: "picked" holds the files a user would choose,
// "images" is the document's own image folder. QTemporaryDir removes both when the fixture is
// destroyed.
class LayerImageTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so no test
    // runs with a null layer.
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("images"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("picked"));
    doc.SetImageFolder(dir.filePath("images"));
    layer = doc.GetLayer(1);
  }
  // Writes a source picture and returns its path, ready to pass to SetFileImg. A second call with
  // the same name replaces the contents. The QFile closes, and so flushes its bytes, when the
  // function returns, before the caller copies the file.
  QString Picked(const QString& aName, const QByteArray& aBytes)
  {
    const QString path = dir.filePath("picked/" + aName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aBytes);
    return path;
  }

  QTemporaryDir dir;
  TKVNLayer* layer = nullptr;
};

}  // namespace

TEST_F(LayerImageTest, APictureIsCopiedIntoTheImageFolder)
{
  struct Case {
    const char* file;
    TZORImgType type;
  };
  // The extension is compared as written.
  for (const Case c : {Case{"a.png", TZORImgType::itPng}, Case{"b.gif", TZORImgType::itGif},
                       Case{"c.PNG", TZORImgType::itJpeg}, Case{"d.jpeg", TZORImgType::itJpeg}}) {
    SCOPED_TRACE(c.file);
    // Gives the layer embedded bytes so that the check below can show that choosing a file
    // discards them.
    layer->SetImageBytes("embedded");
    // The file's contents are its own name, which makes the copy in the image folder easy to
    // recognise.
    layer->SetFileImg(Picked(c.file, c.file));
    EXPECT_EQ(layer->FileImg(), c.file);
    EXPECT_EQ(layer->ImageType(), c.type);
    EXPECT_TRUE(layer->ImageBytes().isEmpty());
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("images/") + c.file)), QByteArray(c.file));
  }
  // A file of that name already in the folder is kept; the other picture
  // takes a free name beside it, so that the layer shows what was chosen.
  layer->SetFileImg(Picked("b.gif", "other"));
  // The earlier b.gif in the image folder holds the text "b.gif" and the new one "other".
  // Overwriting would change a picture already in use, and keeping the old name would show the
  // wrong one.
  EXPECT_EQ(layer->FileImg(), "b_1.gif");
  EXPECT_EQ(FileBytes(dir.filePath("images/b.gif")), "b.gif");
  EXPECT_EQ(FileBytes(dir.filePath("images/b_1.gif")), "other");
}

TEST_F(LayerImageTest, AMissingImageFolderIsMade)
{
  // Neither "new" nor "images" below it exists, so the whole path has to be made, not just its
  // last folder.
  doc.SetImageFolder(dir.filePath("new/images"));
  layer->SetFileImg(Picked("a.png", "png"));
  EXPECT_EQ(layer->FileImg(), "a.png");
  EXPECT_EQ(FileBytes(dir.filePath("new/images/a.png")), "png");
}

TEST_F(LayerImageTest, AFailedCopyLosesNothing)
{
  layer->SetFileImg(Picked("a.png", "png"));
  // Must follow SetFileImg, which empties the embedded bytes when it succeeds.
  layer->SetImageBytes("embedded picture");
  // The first failure is a missing source, the second an image folder that cannot be made. After
  // both, the name, type and bytes must be the old ones, so SetFileImg may change the layer only
  // once the copy has succeeded.
  EXPECT_THROW(layer->SetFileImg(dir.filePath("picked/none.png")), EInOutError);
  // A folder inside a file cannot be made.
  doc.SetImageFolder(dir.filePath("picked/a.png/images"));
  EXPECT_THROW(layer->SetFileImg(Picked("b.png", "png")), EInOutError);
  EXPECT_EQ(layer->FileImg(), "a.png");
  EXPECT_EQ(layer->ImageType(), TZORImgType::itPng);
  EXPECT_EQ(layer->ImageBytes(), "embedded picture");
}

// ---------------------------------------------------------------- records

namespace {

// Spells out the start of the layer record field by field, without using the layer's own writer.
// The values must match those of FillLayer; only the options vary between cases. Order and widths
// are the file format, so a change here means that stored files read differently.
void WriteLayerHead(TZORBinaryWriter& w, std::int32_t aOptions)
{
  w.WriteString("Ground");
  w.WriteUInt32(0xFF102030);
  w.WriteUInt32(0x80405060);
  w.WriteBoolean(true);   // bold
  w.WriteBoolean(false);  // italic
  w.WriteBoolean(true);   // underline
  w.WriteBoolean(true);   // strike-out
  // Sizes are stored as thousandths of a millimetre: 4500 is the 4.5 set by FillLayer, and the 250
  // further down is its pen width of 0.25.
  w.WriteInt32(4500);
  w.WriteString("Liberation Sans");
  w.WriteUInt32(0xFF0000FF);
  w.WriteInt32(aOptions);
  w.WriteUInt16(4);
  w.WriteInt32(250);
  w.WriteInt32(3);  // line type
  w.WriteBoolean(false);
}

// The counterpart of WriteLayerHead, so the two must change together. It leaves italic and the
// options alone: the record expects italic off, and the caller chooses the options.
void FillLayer(TKVNLayer& l)
{
  l.SetName("Ground");
  l.SetColor(0xFF102030);
  l.SetBackColor(0x80405060);
  l.SetBold(true);
  l.SetUnderline(true);
  l.SetStrikeout(true);
  l.SetFontHeight(4.5f);
  l.SetFontName("Liberation Sans");
  l.SetFontColor(0xFF0000FF);
  l.SetZPos(4);
  l.SetPenWidth(0.25f);
  l.SetLineType(TZOLineType::ii21);
  l.SetFill(false);
}

// A picture block of the record, followed by the map fields when asked.
void WritePictureBlock(TZORBinaryWriter& w, bool aMap, const QByteArray& aBytes)
{
  w.WriteString("site.png");
  w.WriteBoolean(true);
  w.WriteInt16(2);
  // The embedded flag follows from the bytes: an empty array stands for a picture kept in its
  // file, with a false flag here and a byte count of 0 at the end.
  w.WriteBoolean(!aBytes.isEmpty());
  // Bottom comes before right. The four margins differ (1 to 4 mm), so a swapped pair would show
  // up in the comparison.
  for (std::int32_t m : {1000, 2000, 3000, 4000}) w.WriteInt32(m);  // left, top, bottom, right
  // The map fields sit between the margins and the byte count, so a reader must know from the
  // options whether to expect them.
  if (aMap) {
    w.WriteInt16(17);
    w.WriteInt32(2);
    w.WriteDouble(40.4168);
    w.WriteDouble(-3.7038);
    w.WriteBoolean(true);
  }
  w.WriteInt32(static_cast<std::int32_t>(aBytes.size()));
  w.WriteRaw(aBytes);
}

// Sets the values that WritePictureBlock writes. The picture bytes are set even when aEmbedded is
// false, so that case proves the writer leaves them out, not that there were none.
void FillPicture(TKVNLayer& l, bool aEmbedded)
{
  l.SetFileImgSize(0);
  l.SetImageType(TZORImgType::itPng);
  l.SetPrintImg(true);
  l.SetEmbeded(aEmbedded);
  l.SetImgMarLeft(1);
  l.SetImgMarTop(2);
  l.SetImgMarBottom(3);
  l.SetImgMarRight(4);
  l.SetMapZoom(17);
  l.SetMapProvider(TZORMapProvider::mpESRI);
  l.SetMapLatitude(40.4168);
  l.SetMapLongitude(-3.7038);
  l.SetShowMapCenter(true);
  l.SetImageBytes(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

// Names the picture without copying a file (a read sets every field, so
// this comes first).
void NamePicture(TKVNLayer& l)
{
  // SetFileImg would need a real file to copy and throws without one; reading a record takes over
  // the name alone, so site.png need not exist.
  l.ReadJson(TJSONValue{{"Options", {{"Image", true}}}, {"Image", {{"File", "site.png"}}}});
}

}  // namespace

TEST_F(DocumentTest, LayerBinaryRecords)
{
  TKVNLayer& l = *doc.GetLayer(1);
  FillLayer(l);
  // Without a background the record ends after the fill flag.
  EXPECT_EQ(Record([&](auto& w) { l.WriteData(w); }), Record([](auto& w) { WriteLayerHead(w, 15); }));

  const QByteArray png("\x89PNG\r\n\x1a\n", 8);
  struct Case {
    const char* name;
    TZOLayerOpts options;
    bool embedded;
    QByteArray expected;
  };
  // The options written are bit sets: 0x21 is bit 0 (visible) plus bit 5 (image), and 0x41 is bit
  // 0 plus bit 6 (map).
  const Case cases[] = {
      {"an embedded picture",
       {lopVisible, lopImage},
       true,
       Record([&](auto& w) { WriteLayerHead(w, 0x21), WritePictureBlock(w, false, png); })},
      {"a picture kept in its file stores no bytes",
       {lopVisible, lopImage},
       false,
       Record([&](auto& w) { WriteLayerHead(w, 0x21), WritePictureBlock(w, false, {}); })},
      {"a map", {lopVisible, lopMap}, true, Record([&](auto& w) {
         WriteLayerHead(w, 0x41), WritePictureBlock(w, true, png);
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNLayer& layer = *d.GetLayer(1);
    NamePicture(layer);
    FillLayer(layer);
    FillPicture(layer, c.embedded);
    // Set last, because NamePicture has left the layer with the image option alone. This call
    // decides which block, if any, the writer adds.
    layer.SetOptions(c.options);
    EXPECT_EQ(Record([&](auto& w) { layer.WriteData(w); }), c.expected);

    TTestDocument back;
    TKVNLayer& read = *TKVNLayer::Create(back);
    TZORBinaryReader r(c.expected);
    read.ReadData(3200, r);
    // The reader must use up the record exactly; a field too few or too many would put whatever
    // follows the layer out of step.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(Record([&](auto& w) { read.WriteData(w); }), c.expected);
    EXPECT_EQ(read.ImageBytes(), c.embedded ? png : QByteArray());
    EXPECT_FLOAT_EQ(read.ImgMarRight(), 4.0f);
  }

  // A byte count past the end of the data is a broken file.
  QByteArray cut = cases[0].expected;
  // The last byte belongs to the picture, so the record now announces 8 bytes while only 7 remain.
  cut.chop(1);
  TZORBinaryReader r(cut, "cut.eti");
  EXPECT_THROW(TKVNLayer::Create(doc)->ReadData(3200, r), EZORReadError);
}

TEST_F(DocumentTest, LayerJsonObjects)
{
  TKVNLayer& l = *doc.GetLayer(1);
  NamePicture(l);
  FillLayer(l);
  FillPicture(l, true);
  QByteArray picture;
  // The cast keeps the low eight bits, so the values wrap: i = 37 gives 259, stored as 3. The
  // picture thus holds a zero byte and bytes above 127, which text handling could damage.
  for (int i = 0; i < 100; ++i) picture.append(static_cast<char>(i * 7));
  l.SetImageBytes(picture);
  l.SetOptions(TZOLayerOpts{lopVisible, lopPrint, lopImage});

  TJSONValue array = TJSONValue::array();
  l.WriteJson(array);
  const TJSONValue& j = array[0];
  EXPECT_EQ(Keys(j), QStringList({"Name", "Color", "BackColor", "Fill", "ZPos", "Options", "Image", "Font",
                                  "LineType", "PenWidth"}));
  EXPECT_EQ(Keys(j["Image"]), QStringList({"File", "ImageType", "PrintImage", "Embeded", "ImgMarLeft", "ImgMarTop",
                                           "ImgMarBottom", "ImgMarRight", "Img"}));
  // Base64 in lines of 76 characters.
  const QByteArray b64 = picture.toBase64();
  // 100 bytes make 34 groups of four characters, 136 in all: a line of 76, a line break, then 60,
  // with no break at the end.
  EXPECT_EQ(TJSONUtils::GetString(j["Image"], "Img"), QString::fromLatin1(b64.left(76) + "\r\n" + b64.mid(76)));
  EXPECT_EQ(j["PenWidth"], 0.25);
  EXPECT_EQ(j["Font"]["FontHeight"], 4.5);

  TTestDocument d;
  TKVNLayer& back = *TKVNLayer::Create(d);
  back.ReadJson(j);
  // Comparing the binary records of both layers checks all the fields they carry at once, instead
  // of getter by getter.
  EXPECT_EQ(Record([&](auto& w) { back.WriteData(w); }), Record([&](auto& w) { l.WriteData(w); }));
  EXPECT_EQ(back.ImageBytes(), picture);

  // The map block carries the centre to eight decimals.
  l.SetOptions(TZOLayerOpts{lopVisible, lopMap});
  l.SetMapLatitude(40.416812345678);
  TJSONValue maps = TJSONValue::array();
  l.WriteJson(maps);
  EXPECT_EQ(Keys(maps[0]["Mapping"]),
            QStringList({"File", "ImageType", "PrintImage", "Embeded", "Provider", "Zoom", "Latitude", "Longitude",
                         "ShowMapCenter", "ImgMarLeft", "ImgMarTop", "ImgMarBottom", "ImgMarRight", "Img"}));
  // Rounded, not cut: the digits after 40.41681234 are 5678, so the last place goes up to 5.
  EXPECT_EQ(maps[0]["Mapping"]["Latitude"], 40.41681235);
  TKVNLayer& map = *TKVNLayer::Create(d);
  map.ReadJson(maps[0]);
  EXPECT_EQ(map.MapProvider(), TZORMapProvider::mpESRI);
  EXPECT_EQ(map.MapZoom(), 17);
  EXPECT_TRUE(map.ShowMapCenter());
  EXPECT_EQ(map.ImageBytes(), picture);

  // Without "Options" a layer is neither shown, printed, picked nor exported.
  TKVNLayer& bare = *TKVNLayer::Create(d);
  bare.ReadJson(TJSONValue{{"Name", "Bare"}});
  // A layer that is read does not fall back to the defaults of a new one, whose options are 15.
  EXPECT_TRUE(bare.Options().Empty());

  TJSONValue bad = j;
  // Changes a copy, so j stays intact. Qt's plain fromBase64 skips characters outside the
  // alphabet, so the reader has to check the text strictly to refuse this.
  bad["Image"]["Img"] = "not base64!";
  EXPECT_THROW(TKVNLayer::Create(d)->ReadJson(bad), EZORReadError);
}
