// Property edits of the item-specific rows (Kind 2): for each field of each
// kind, the edit changes the item exactly as calling the field's setter does,
// answers the value the item now holds, and is one undo step that gives the
// item back its record; values the setter cannot take leave the item as it
// was.

#include "document/document_test_fixture.h"

#include "document/dim_style.h"
#include "foundation/binary_stream.h"
#include "foundation/codepage.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/barcode/code_item_test_util.h"
#include "items/geometry/level.h"
#include "items/text/base_symbol.h"
#include "items/text/poly_text.h"
#include "items/text/text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

using enum TZORInsProp;
using SpecRow = TZORInsType;

namespace {

// The item's binary record: what undo must give back.
QByteArray SpecRecord(TKVNBaseItem& aItem)
{
  // The writer fills this local array through the pointer, so each call serialises the item afresh
  // and two calls can be compared byte for byte. Whatever Write leaves out of the record is out of
  // sight for the comparisons below, which is why some tests also read single getters.
  QByteArray bytes;
  TZORBinaryWriter bW(&bytes);
  aItem.Write(bW);
  return bytes;
}

// Where two records part, for a readable failure.
std::string SpecDiff(const QByteArray& a, const QByteArray& b)
{
  // The index k ends as the length of the common prefix: "abcd" and "abXd" part at 2. When one
  // record is the beginning of the other, k stops at the shorter size, which also keeps both
  // indexings in range.
  qsizetype k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  // Up to 16 bytes from the parting point are shown for each side, as at most 32 hex digits. A
  // record that ended at k shows an empty half, which tells a missing tail apart from a changed
  // byte.
  return "records of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes part at " +
         std::to_string(k) + ": " + a.mid(k, 16).toHex().toStdString() + " / " + b.mid(k, 16).toHex().toStdString();
}

// Builds an object with exactly one member, the shape in which a value is sent and in which the
// answer is expected. Comparing two such objects therefore checks the member's name as well as its
// value: {"int": 2} does not equal {"ext": 2}.
TJSONValue SpecVal(const char* aMember, TJSONValue aValue)
{
  TJSONValue v = TJSONValue::object();
  v[aMember] = std::move(aValue);
  return v;
}

using TSpecMake = std::function<TKVNBaseItem*(TTestDocument&)>;
using TSpecSet = std::function<void(TKVNBaseItem&)>;
using TSpecAnswer = std::function<TJSONValue(TKVNBaseItem&)>;

// What the field's setter does, called on the item directly.
template <class T, class F>
TSpecSet SpecSet(F aSet)
{
  // The cast is to a reference, so an item of the wrong class throws std::bad_cast instead of
  // being skipped in silence. T may also be an interface such as IZORSTerm, which the dynamic cast
  // reaches from the base item at run time.
  return [aSet](TKVNBaseItem& i) { aSet(dynamic_cast<T&>(i)); };
}

// The answer the edit must give: one member, read from the item after it.
template <class T, class F>
TSpecAnswer SpecRead(const char* aMember, F aRead)
{
  // The member name is captured as a bare pointer, not copied, so it must outlive the returned
  // function; the callers pass string literals, which do. The item is read when the function is
  // called, so call it after the edit and before any undo.
  return [aMember, aRead](TKVNBaseItem& i) {
    TJSONValue v = TJSONValue::object();
    // Taking the result by value strips references and const, which the exact type test for
    // QString in the next branch needs.
    auto value = aRead(dynamic_cast<T&>(i));
    // The branch is chosen at compile time by the getter's type. Real numbers are narrowed to
    // float and widened again, because the comparison with the answer is exact: 0.8 becomes about
    // 0.800000012 as a float, and a plain double 0.8 would not equal it. Enums become their
    // ordinal; booleans and whole numbers go in as they are.
    if constexpr (std::is_same_v<decltype(value), QString>)
      v[aMember] = value.toStdString();
    else if constexpr (std::is_floating_point_v<decltype(value)>)
      v[aMember] = static_cast<double>(static_cast<float>(value));
    else if constexpr (std::is_enum_v<decltype(value)>)
      v[aMember] = Ord(value);
    else
      v[aMember] = value;
    return v;
  };
}

// The answer is the request itself.
TSpecAnswer SpecEcho(TJSONValue aRequest)
{
  // The item is ignored here, so an echoed answer proves nothing about what the item holds; that
  // is left to the record comparisons in the tests. The value given need not be the one sent: the
  // table title alpha sends 300 and expects 44 back.
  return [aRequest](TKVNBaseItem&) { return aRequest; };
}

// Runs aChange in a batch after which the item is laid out, as the
// document's own edits are.
template <class F>
void SpecLayOut(TTestDocument& d, TKVNBaseItem& aItem, F aChange)
{
  // The change runs between opening the batch and reporting the item, so the layout at EndUpdate
  // sees the new value. With an empty aChange this is a plain layout pass, which the tests use to
  // settle an item before they take its first record.
  d.BeginUpdate(true);
  aChange();
  d.ItemChanged(3, &aItem);
  d.EndUpdate();
}

// One row of the table: Make builds the item, Prop, Type and Pos together address the field, and
// Value is what the edit sends. Set and Answer are the independent yardstick, so they must go
// through the item's own setters and getters and never through UpdateProp, or the test would
// compare the edit with itself.
struct TSpecCase {
  // Printed by SCOPED_TRACE when a check fails. The three rows that code2d makes for a kind share
  // one name, so such a failure has to be told apart by the values shown.
  const char* Name;
  TSpecMake Make;
  TZORInsProp Prop;
  TZORInsType Type;
  // Counted separately for each Prop within a Type, so the number alone means little. With
  // iyBarcode, position 1 is the font height as ipFloat, the colour as ipColor and the digits
  // switch as ipBool.
  int Pos;
  // Has to differ from what Make leaves in the item, after any limit the setter applies, or the
  // check that the record changed fails.
  TJSONValue Value;
  // Takes the expected value as a typed constant instead of unpacking Value, so a wrong conversion
  // on the edit's side cannot hide. For an alpha field it puts the byte above the low 24 bits of
  // the present colour: 300 is 0x12C, its low byte 0x2C, hence 0x2C000000, with the colour itself
  // kept.
  TSpecSet Set;
  // Either SpecRead, where the answer must show what the setter made of the request, such as 50
  // after a rank maximum of 70, or SpecEcho, where it is a fixed object.
  TSpecAnswer Answer;
};

// ---------------------------------------------------------------- the kinds

// The codes and the connector are made as the tools make them: laid out
// when the batch closes, so that no edit lays them out for the first time.
TKVNBaseItem* SpecBarcode(TTestDocument& d)
{
  return d.Created([&] { return d.AddBaseBarcode(1000, 1000, QByteArray("12345"), TZORBarType::btCODE128B); });
}
TKVNBaseItem* SpecPdf417(TTestDocument& d)
{
  // The starting texts of the three two-dimensional codes are short and unlike the ones the cases
  // send, so that each code edit is a real change.
  return d.Created([&] { return d.AddBasePDF417(1000, 1000, QByteArray("PDF")); });
}
TKVNBaseItem* SpecDataMatrix(TTestDocument& d)
{
  return d.Created([&] { return d.AddBaseDataMatrix(1000, 1000, QByteArray("DM")); });
}
TKVNBaseItem* SpecQr(TTestDocument& d)
{
  // The text is given as a QString here while the other codes take bytes. That matches the cases:
  // a CJK sign survives in a QR code, but turns into a question mark in a DataMatrix or a linear
  // code.
  return d.Created([&] { return d.AddBaseQRCode(1000, 1000, QStringLiteral("QR")); });
}
TKVNBaseItem* SpecText(TTestDocument& d)
{
  // Not wrapped in Created, as the codes are. A test that needs the item laid out before its first
  // record has to run SpecLayOut itself.
  return d.AddBaseText(1000, 1000);
}
TKVNBaseItem* SpecImage(TTestDocument& d)
{
  // Without a picture file: the creator would ask for one.
  TKVNBaseItem* image = d.CreateItemOfType(TZORItemType::itImage);
  // The image is built from its bare type and so has no extent from a creator call; these two
  // corners give it a square of 8000 by 8000.
  image->AssignPoints({{0, 0}, {8000, 8000}});
  return image;
}
TKVNBaseItem* SpecConnector(TTestDocument& d)
{
  // Between two points: a connector ends only on items with anchors.
  TKVNBaseItem* a = d.AddTestPoint(0, 0);
  // Both points stay in the document next to the connector, which refers to them by their ids.
  // They are not part of the returned item, so SelectOnly leaves them out and an edit reaches the
  // connector alone.
  TKVNBaseItem* b = d.AddTestPoint(30000, 10000);
  return d.Created([&] { return d.AddBaseLink(a->InID(), b->InID(), 1, 1, TZOLinkType::ltDirLine); });
}
TKVNBaseItem* SpecPolyLine(TTestDocument& d)
{
  // The list holds x and y in turn: (0,0), (10000,0) and (10000,10000). The line stays open, so it
  // has two ends, and the cases address their terminators through IZORSTerm at positions 3 and 4,
  // where the connector uses 1 and 2.
  return d.AddBasePolyLine({0, 0, 10000, 0, 10000, 10000});
}
TKVNBaseItem* SpecTable(TTestDocument& d)
{
  return d.AddBaseTable(0, 0, 40000, 20000);
}
TKVNBaseItem* SpecPolyText(TTestDocument& d)
{
  return d.AddBasePolyText(1000, 1000);
}
// A poly-text showing a linear code: the bar fields apply to codes only.
TKVNBaseItem* SpecPolyCode(TTestDocument& d)
{
  // The creator hands back the base type, so the cast is needed to reach SetPolyType. The kind is
  // switched outside any batch; the tests that use this maker lay the item out before they record
  // it.
  auto* poly = dynamic_cast<TKVNBasePoly*>(d.AddBasePolyText(1000, 1000));
  poly->SetPolyType(TZORPolyType::poBarcode);
  return poly;
}
TKVNBaseItem* SpecRank(TTestDocument& d)
{
  return d.AddBaseRank(1000, 1000, 30000, 6000);
}
TKVNBaseItem* SpecLevel(TTestDocument& d)
{
  return d.AddBaseLevel(11000, 11000, 10000);
}
TKVNBaseItem* SpecNutri(TTestDocument& d)
{
  // For this kind the cases send the grade colours at positions 5 and 9, which match SetGradeColor
  // indices 0 and 4: the index is the position less 5. Only the first and the last grade are
  // tried.
  return d.AddBaseNutriScore(0, 0, 40000, 20000);
}
TKVNBaseItem* SpecArrow(TTestDocument& d)
{
  return d.AddBaseArrowLine(0, 0, 20000, 0);
}
TKVNBaseItem* SpecSymbol(TTestDocument& d)
{
  return d.AddBaseSymbol(1000, 1000);
}
TKVNBaseItem* SpecSector(TTestDocument& d)
{
  return d.AddBaseSector(10000, 10000, 5000, 0, 90);
}
TKVNBaseItem* SpecDim(TTestDocument& d)
{
  // The style list counts from 0 while GetDimStyle counts from 1: the case that sends 1 expects
  // GetDimStyle(2). With two styles present, 2 is the first list position that does not exist, and
  // the refusal test sends just that. Adding another style here would make that value valid.
  TKVNDimStyle::Create(d, false);  // a second style to choose
  return TKVNBaseItem::Create<TTestDimension>(d, false);
}
TKVNBaseItem* SpecPackage(TTestDocument& d)
{
  return d.AddBasePackage(0, 0, 30000, 20000);
}

using SpecBC = TKVNBaseBarcode;
using SpecC2 = TKVNBase2DCode;
using SpecPD = TKVNBasePDF417;
using SpecIM = TKVNBaseImage;
using SpecLK = TKVNBaseLink;
using SpecTB = TKVNBaseTable;
using SpecPT = TKVNBasePoly;
using SpecRK = TKVNBaseRank;
using SpecLV = TKVNBaseLevel;
using SpecNS = TKVNBaseNutri;
using SpecAL = TKVNBaseArrowLine;
using SpecSY = TKVNBaseSymbol;
using SpecSE = TKVNBaseSector;
using SpecDI = TKVNBaseDim;
using SpecPK = TKVNBasePackage;

// Kept as a 64-bit number because 0x80FF8040 is 2164228160, above the largest signed 32-bit value,
// 2147483647; that is also why colours travel under "i64" and not "int". The top byte, 0x80, is an
// alpha below full, so an edit that dropped or forced the alpha would differ from the setter.
constexpr std::int64_t kSpecColour = 0x80FF8040;

// Every field of the specific rows, with a value that changes the item.
std::vector<TSpecCase> SpecCases()
{
  const TJSONValue colour = SpecVal("i64", kSpecColour);
  // The same number as in the request above, in the setter's type. The two must stay equal, since
  // the colour rows compare an edit with the one against a setter call with the other.
  const TAlphaColor c = static_cast<TAlphaColor>(kSpecColour);
  // These four helpers fix the member under which each sort of value travels: "ext" for real
  // numbers, "int" for whole numbers and list positions, "txt" for text and "bol" for switches.
  // The answer of a row must name the same member as its request.
  const auto ext = [](double v) { return SpecVal("ext", v); };
  const auto num = [](std::int64_t v) { return SpecVal("int", v); };
  const auto txt = [](const char* v) { return SpecVal("txt", v); };
  const auto bol = [](bool v) { return SpecVal("bol", v); };
  // Width, height and ratio of a two-dimensional code sit at three neighbouring positions, so one
  // start position describes a kind. Starts of 10, 13 and 16 give 10 to 12 for PDF417, 13 to 15
  // for DataMatrix and 16 to 18 for QR, without overlap.
  const auto code2d = [&](const char* aName, TSpecMake aMake, int aWidthPos) {
    return std::vector<TSpecCase>{
        {aName, aMake, ipFloat, SpecRow::iyBarcode, aWidthPos, ext(0.8),
         SpecSet<SpecC2>([](SpecC2& i) { i.SetBarWidth(0.8f); }),
         SpecRead<SpecC2>("ext", [](SpecC2& i) { return i.GetBarWidth(); })},
        {aName, aMake, ipFloat, SpecRow::iyBarcode, aWidthPos + 1, ext(1.5),
         SpecSet<SpecC2>([](SpecC2& i) { i.SetBarHeight(1.5f); }),
         SpecRead<SpecC2>("ext", [](SpecC2& i) { return i.GetBarHeight(); })},
        {aName, aMake, ipFloat, SpecRow::iyBarcode, aWidthPos + 2, ext(2.0),
         SpecSet<SpecC2>([](SpecC2& i) { i.SetRatio(2.0f); }),
         SpecRead<SpecC2>("ext", [](SpecC2& i) { return i.Ratio(); })},
    };
  };

  // Text is written as UTF-8 bytes in the requests and as QString or code page bytes in the
  // setters, so both sides of the conversion are spelled out. The literal for "Straße" is split
  // after \x9F because a hex escape runs on over every hex digit that follows and would swallow
  // the "e". Where a value lies beyond a setter's limit, the setter gets the same excessive value,
  // so the limit itself is tested.
  std::vector<TSpecCase> cases = {
      // 1D barcode
      {"bar font height", SpecBarcode, ipFloat, SpecRow::iyBarcode, 1, ext(4.5),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetFontHeight(4.5f); }),
       SpecRead<SpecBC>("ext", [](SpecBC& i) { return i.FontHeight(); })},
      {"bar width", SpecBarcode, ipFloat, SpecRow::iyBarcode, 5, ext(0.5),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetBarWidth(0.5f); }),
       SpecRead<SpecBC>("ext", [](SpecBC& i) { return i.GetBarWidth(); })},
      {"bar height", SpecBarcode, ipFloat, SpecRow::iyBarcode, 6, ext(15.0),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetBarHeight(15.0f); }),
       SpecRead<SpecBC>("ext", [](SpecBC& i) { return i.GetBarHeight(); })},
      // Above the symbology's highest factor: the setter holds it to 6.
      {"bar factor", SpecBarcode, ipFloat, SpecRow::iyBarcode, 9, ext(7.0),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetBarWidthFactor(7.0f); }),
       SpecRead<SpecBC>("ext", [](SpecBC& i) { return i.GetBarWidthFactor(); })},
      {"bar colour", SpecBarcode, ipColor, SpecRow::iyBarcode, 1, colour,
       SpecSet<SpecBC>([c](SpecBC& i) { i.SetColor(c); }), SpecEcho(colour)},
      {"bar back colour", SpecBarcode, ipColor, SpecRow::iyBarcode, 2, colour,
       SpecSet<SpecBC>([c](SpecBC& i) { i.SetBackColor(c); }), SpecEcho(colour)},
      {"bar digits", SpecBarcode, ipBool, SpecRow::iyBarcode, 1, bol(false),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetShowNumber(false); }),
       SpecRead<SpecBC>("bol", [](SpecBC& i) { return i.ShowNumber(); })},
      {"bar check digit", SpecBarcode, ipBool, SpecRow::iyBarcode, 2, bol(true),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetChecksum(true); }),
       SpecRead<SpecBC>("bol", [](SpecBC& i) { return i.Checksum(); })},
      {"bar filled", SpecBarcode, ipBool, SpecRow::iyBarcode, 3, bol(false),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetFilled(false); }),
       SpecRead<SpecBC>("bol", [](SpecBC& i) { return i.Filled(); })},
      // The code goes through the single-byte code page: the CJK sign is lost.
      {"bar code", SpecBarcode, ipCode, SpecRow::iyBarcode, 0, txt("Caf\xC3\xA9-\xE4\xB8\xAD"),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetBarCode(QByteArray("Caf\xE9-?")); }),
       SpecRead<SpecBC>("txt", [](SpecBC& i) { return i.Code(); })},
      {"bar symbology", SpecBarcode, ipList, SpecRow::iyBarcode, 1, num(0),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetCodeType(TZORBarType::btEAN13); }),
       SpecRead<SpecBC>("int", [](SpecBC& i) { return i.CodeType(); })},
      {"bar font", SpecBarcode, ipList, SpecRow::iyBarcode, 3, txt("DejaVu Sans"),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetFontName(QStringLiteral("DejaVu Sans")); }), SpecEcho(txt("DejaVu Sans"))},
      {"bar angle", SpecBarcode, ipList, SpecRow::iyBarcode, 8, num(1),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetAngle(TZORAngle::ag90); }),
       SpecRead<SpecBC>("int", [](SpecBC& i) { return i.GetAngle(); })},
      {"bar align", SpecBarcode, ipAlignHorz, SpecRow::iyBarcode, 0, num(1),
       SpecSet<SpecBC>([](SpecBC& i) { i.SetHorzAlign(TZORHorzAlign::haCenter); }),
       SpecRead<SpecBC>("int", [](SpecBC& i) { return i.HorzAlign(); })},
      // PDF417
      {"pdf417 code", SpecPdf417, ipMemo, SpecRow::iyBarcode, 10,
       txt("Stra\xC3\x9F"
           "e"),
       SpecSet<SpecPD>([](SpecPD& i) { i.SetCode(QStringLiteral(u"Straße")); }),
       SpecRead<SpecPD>("txt", [](SpecPD& i) { return i.Code(); })},
      {"pdf417 truncated", SpecPdf417, ipBool, SpecRow::iyBarcode, 4, bol(true),
       SpecSet<SpecPD>([](SpecPD& i) { i.SetTruncated(true); }),
       SpecRead<SpecPD>("bol", [](SpecPD& i) { return i.Truncated(); })},
      // Two rows become the smallest row count the setter takes.
      {"pdf417 rows", SpecPdf417, ipInt, SpecRow::iyBarcode, 4, num(2),
       SpecSet<SpecPD>([](SpecPD& i) { i.SetRowCount(2); }),
       SpecRead<SpecPD>("int", [](SpecPD& i) { return i.RowCount(); })},
      {"pdf417 columns", SpecPdf417, ipInt, SpecRow::iyBarcode, 5, num(4),
       SpecSet<SpecPD>([](SpecPD& i) { i.SetColCount(4); }),
       SpecRead<SpecPD>("int", [](SpecPD& i) { return i.ColCount(); })},
      // DataMatrix: the CJK sign has no byte in the code page, the euro sign has.
      {"datamatrix code", SpecDataMatrix, ipMemo, SpecRow::iyBarcode, 11, txt("\xE4\xB8\xAD\xE2\x82\xAC"),
       SpecSet<SpecC2>([](SpecC2& i) { i.SetCode(QStringLiteral(u"?€")); }),
       SpecRead<SpecC2>("txt", [](SpecC2& i) { return i.Code(); })},
      {"qr code", SpecQr, ipMemo, SpecRow::iyBarcode, 12, txt("\xE4\xB8\xAD"),
       SpecSet<SpecC2>([](SpecC2& i) { i.SetCode(QStringLiteral(u"中")); }),
       SpecRead<SpecC2>("txt", [](SpecC2& i) { return i.Code(); })},
      // Text
      {"text bold", SpecText, ipBool, SpecRow::iyText, 1, bol(true),
       SpecSet<TKVNBaseText>([](TKVNBaseText& i) { i.SetBold(true); }),
       SpecRead<TKVNBaseText>("bol", [](TKVNBaseText& i) { return i.GetBold(); })},
      {"text italic", SpecText, ipBool, SpecRow::iyText, 2, bol(true),
       SpecSet<TKVNBaseText>([](TKVNBaseText& i) { i.SetItalic(true); }),
       SpecRead<TKVNBaseText>("bol", [](TKVNBaseText& i) { return i.GetItalic(); })},
      // Image: radius and padding answer the request, not what the height
      // leaves of it.
      {"image radius", SpecImage, ipFloat, SpecRow::iyImage, 6, ext(50.0),
       SpecSet<SpecIM>([](SpecIM& i) { i.SetRadio(50.0f); }), SpecEcho(ext(50.0))},
      {"image padding", SpecImage, ipFloat, SpecRow::iyImage, 7, ext(1.0),
       SpecSet<SpecIM>([](SpecIM& i) { i.SetPadding(1.0f); }), SpecEcho(ext(1.0))},
      {"image aspect", SpecImage, ipBool, SpecRow::iyImage, 1, bol(false),
       SpecSet<SpecIM>([](SpecIM& i) { i.SetAspectRatio(false); }),
       SpecRead<SpecIM>("bol", [](SpecIM& i) { return i.AspectRatio(); })},
      {"image embedded", SpecImage, ipBool, SpecRow::iyImage, 2, bol(false),
       SpecSet<SpecIM>([](SpecIM& i) { i.SetEmbeded(false); }),
       SpecRead<SpecIM>("bol", [](SpecIM& i) { return i.Embeded(); })},
      {"image filter", SpecImage, ipList, SpecRow::iyImage, 4, num(2),
       SpecSet<SpecIM>([](SpecIM& i) { i.SetFilter(TZORImgFilter::ifBlackWhite); }),
       SpecRead<SpecIM>("int", [](SpecIM& i) { return i.Filter(); })},
      {"image frame", SpecImage, ipList, SpecRow::iyImage, 5, num(2),
       SpecSet<SpecIM>([](SpecIM& i) { i.SetFrame(TZORFrame::pfCircle); }),
       SpecRead<SpecIM>("int", [](SpecIM& i) { return i.Frame(); })},
      // Connector and open-item terminators
      {"link from colour", SpecConnector, ipColor, SpecRow::iyLink, 1, colour,
       SpecSet<SpecLK>([c](SpecLK& i) { i.SetFromColor(c); }), SpecEcho(colour)},
      {"link to colour", SpecConnector, ipColor, SpecRow::iyLink, 2, colour,
       SpecSet<SpecLK>([c](SpecLK& i) { i.SetToColor(c); }), SpecEcho(colour)},
      {"link from end", SpecConnector, ipList, SpecRow::iyLink, 1, num(3),
       SpecSet<SpecLK>([](SpecLK& i) { i.SetFromType(TZORTermType::ttArrow); }),
       SpecRead<SpecLK>("int", [](SpecLK& i) { return i.FromType(); })},
      {"link to end", SpecConnector, ipList, SpecRow::iyLink, 2, num(4),
       SpecSet<SpecLK>([](SpecLK& i) { i.SetToType(TZORTermType::ttFillArrow); }),
       SpecRead<SpecLK>("int", [](SpecLK& i) { return i.ToType(); })},
      {"polyline from colour", SpecPolyLine, ipColor, SpecRow::iyLink, 3, colour,
       SpecSet<IZORSTerm>([c](IZORSTerm& i) { i.SetFromColor(c); }), SpecEcho(colour)},
      {"polyline to colour", SpecPolyLine, ipColor, SpecRow::iyLink, 4, colour,
       SpecSet<IZORSTerm>([c](IZORSTerm& i) { i.SetToColor(c); }), SpecEcho(colour)},
      {"polyline from end", SpecPolyLine, ipList, SpecRow::iyLink, 3, num(5),
       SpecSet<IZORSTerm>([](IZORSTerm& i) { i.SetFromType(TZORTermType::ttSquare); }),
       SpecRead<IZORSTerm>("int", [](IZORSTerm& i) { return i.GetFromType(); })},
      {"polyline to end", SpecPolyLine, ipList, SpecRow::iyLink, 4, num(1),
       SpecSet<IZORSTerm>([](IZORSTerm& i) { i.SetToType(TZORTermType::ttCircle); }),
       SpecRead<IZORSTerm>("int", [](IZORSTerm& i) { return i.GetToType(); })},
      // Table and its title
      {"table title", SpecTable, ipText, SpecRow::iyTable, 1, txt("Orders"),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetText(QStringLiteral("Orders")); }),
       SpecRead<SpecTB>("txt", [](SpecTB& i) { return i.Title().Text(); })},
      {"table title height", SpecTable, ipFloat, SpecRow::iyTable, 1, ext(7.0),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetHeight(7.0f); }),
       SpecRead<SpecTB>("ext", [](SpecTB& i) { return i.Title().Height(); })},
      {"table title font height", SpecTable, ipFloat, SpecRow::iyTable, 2, ext(6.0),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetFontHeight(6.0f); }),
       SpecRead<SpecTB>("ext", [](SpecTB& i) { return i.Title().FontHeight(); })},
      {"table grid width", SpecTable, ipFloat, SpecRow::iyTable, 3, ext(0.3),
       SpecSet<SpecTB>([](SpecTB& i) { i.SetGridWidth(0.3f); }),
       SpecRead<SpecTB>("ext", [](SpecTB& i) { return i.GridWidth(); })},
      {"table padding x", SpecTable, ipFloat, SpecRow::iyTable, 10, ext(1.0),
       SpecSet<SpecTB>([](SpecTB& i) { i.SetPaddingX(1.0f); }),
       SpecRead<SpecTB>("ext", [](SpecTB& i) { return i.GetPaddingX(); })},
      {"table padding y", SpecTable, ipFloat, SpecRow::iyTable, 11, ext(0.5),
       SpecSet<SpecTB>([](SpecTB& i) { i.SetPaddingY(0.5f); }),
       SpecRead<SpecTB>("ext", [](SpecTB& i) { return i.GetPaddingY(); })},
      {"table grid colour", SpecTable, ipColor, SpecRow::iyTable, 1, colour,
       SpecSet<SpecTB>([c](SpecTB& i) { i.SetGridColor(c); }), SpecEcho(colour)},
      {"table title back", SpecTable, ipColor, SpecRow::iyTable, 2, colour,
       SpecSet<SpecTB>([c](SpecTB& i) { i.Title().SetBackColor(c); }), SpecEcho(colour)},
      {"table title font colour", SpecTable, ipColor, SpecRow::iyTable, 3, colour,
       SpecSet<SpecTB>([c](SpecTB& i) { i.Title().SetFontColor(c); }), SpecEcho(colour)},
      {"table title shown", SpecTable, ipBool, SpecRow::iyTable, 1, bol(true),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetVisible(true); }),
       SpecRead<SpecTB>("bol", [](SpecTB& i) { return i.Title().Visible(); })},
      {"table title bold", SpecTable, ipBool, SpecRow::iyTable, 2, bol(true),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetBold(true); }),
       SpecRead<SpecTB>("bol", [](SpecTB& i) { return i.Title().Bold(); })},
      {"table title italic", SpecTable, ipBool, SpecRow::iyTable, 3, bol(true),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetItalic(true); }),
       SpecRead<SpecTB>("bol", [](SpecTB& i) { return i.Title().Italic(); })},
      {"table title underline", SpecTable, ipBool, SpecRow::iyTable, 4, bol(true),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetUnderline(true); }),
       SpecRead<SpecTB>("bol", [](SpecTB& i) { return i.Title().Underline(); })},
      {"table title filled", SpecTable, ipBool, SpecRow::iyTable, 5, bol(true),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetFillBackground(true); }),
       SpecRead<SpecTB>("bol", [](SpecTB& i) { return i.Title().FillBackground(); })},
      {"table fixed size", SpecTable, ipBool, SpecRow::iyTable, 6, bol(false),
       SpecSet<SpecTB>([](SpecTB& i) { i.SetFixedSize(false); }),
       SpecRead<SpecTB>("bol", [](SpecTB& i) { return i.FixedSize(); })},
      // Alpha 300: only its low byte, 44, counts.
      {"table title alpha", SpecTable, ipAlpha, SpecRow::iyTable, 1, num(300),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetBackColor((i.Title().BackColor() & 0x00FFFFFFu) | 0x2C000000u); }),
       SpecEcho(num(44))},
      {"table detail", SpecTable, ipList, SpecRow::iyTable, 1, txt("Lines"),
       SpecSet<SpecTB>([](SpecTB& i) { i.SetDetail(QStringLiteral("Lines")); }), SpecEcho(txt("Lines"))},
      {"table title font", SpecTable, ipList, SpecRow::iyTable, 2, txt("DejaVu Sans"),
       SpecSet<SpecTB>([](SpecTB& i) { i.Title().SetFontName(QStringLiteral("DejaVu Sans")); }),
       SpecRead<SpecTB>("txt", [](SpecTB& i) { return i.Title().FontName(); })},
      {"table grid", SpecTable, ipList, SpecRow::iyTable, 5, num(1),
       SpecSet<SpecTB>([](SpecTB& i) { i.SetGridType(TKVNGrid::gtVert); }),
       SpecRead<SpecTB>("int", [](SpecTB& i) { return i.GridType(); })},
      // Poly-text
      {"poly bar width", SpecPolyCode, ipFloat, SpecRow::iyPolyText, 5, ext(0.5),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetBarWidth(0.5f); }),
       SpecRead<SpecPT>("ext", [](SpecPT& i) { return i.GetBarWidth(); })},
      {"poly bar height", SpecPolyCode, ipFloat, SpecRow::iyPolyText, 6, ext(12.0),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetBarHeight(12.0f); }),
       SpecRead<SpecPT>("ext", [](SpecPT& i) { return i.GetBarHeight(); })},
      {"poly factor", SpecPolyCode, ipFloat, SpecRow::iyPolyText, 9, ext(2.5),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetBarWidthFactor(2.5f); }),
       SpecRead<SpecPT>("ext", [](SpecPT& i) { return i.GetBarWidthFactor(); })},
      {"poly digits", SpecPolyText, ipBool, SpecRow::iyPolyText, 1, bol(false),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetShowNumber(false); }),
       SpecRead<SpecPT>("bol", [](SpecPT& i) { return i.ShowNumber(); })},
      {"poly check digit", SpecPolyText, ipBool, SpecRow::iyPolyText, 2, bol(true),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetChecksum(true); }),
       SpecRead<SpecPT>("bol", [](SpecPT& i) { return i.Checksum(); })},
      {"poly data", SpecPolyText, ipList, SpecRow::iyPolyText, 1, txt("\xC2\xACLines"),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetData(QStringLiteral(u"¬Lines")); }),
       SpecRead<SpecPT>("txt", [](SpecPT& i) { return i.SymData(); })},
      {"poly symbology", SpecPolyText, ipList, SpecRow::iyPolyText, 2, num(1),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetCodeType(TZORBarType::btEAN8); }),
       SpecRead<SpecPT>("int", [](SpecPT& i) { return i.CodeType(); })},
      {"poly angle", SpecPolyText, ipList, SpecRow::iyPolyText, 8, num(2),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetAngle(TZORAngle::ag180); }),
       SpecRead<SpecPT>("int", [](SpecPT& i) { return i.GetAngle(); })},
      {"poly kind", SpecPolyText, ipList, SpecRow::iyPolyText, 10, num(1),
       SpecSet<SpecPT>([](SpecPT& i) { i.SetPolyType(TZORPolyType::poBarcode); }),
       SpecRead<SpecPT>("int", [](SpecPT& i) { return i.PolyType(); })},
      // Rank
      {"rank x", SpecRank, ipFloat, SpecRow::iyRank, 1, ext(12.0),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetPointX(1, 12.0f); }),
       SpecRead<SpecRK>("ext", [](SpecRK& i) { return i.GetPointX(1); })},
      {"rank y", SpecRank, ipFloat, SpecRow::iyRank, 2, ext(7.0),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetPointY(1, 7.0f); }),
       SpecRead<SpecRK>("ext", [](SpecRK& i) { return i.GetPointY(1); })},
      {"rank empty colour", SpecRank, ipColor, SpecRow::iyRank, 1, colour,
       SpecSet<SpecRK>([c](SpecRK& i) { i.SetEmptyColor(c); }), SpecEcho(colour)},
      {"rank draw empty", SpecRank, ipBool, SpecRow::iyRank, 3, bol(false),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetDrawEmpty(false); }),
       SpecRead<SpecRK>("bol", [](SpecRK& i) { return i.DrawEmpty(); })},
      // More than 50 symbols: the setter holds the maximum to 50.
      {"rank maximum", SpecRank, ipInt, SpecRow::iyRank, 4, num(70),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetMaximum(70); }),
       SpecRead<SpecRK>("int", [](SpecRK& i) { return i.Maximum(); })},
      {"rank value", SpecRank, ipInt, SpecRow::iyRank, 5, num(2), SpecSet<SpecRK>([](SpecRK& i) { i.SetPosition(2); }),
       SpecRead<SpecRK>("int", [](SpecRK& i) { return i.Position(); })},
      {"rank empty alpha", SpecRank, ipAlpha, SpecRow::iyRank, 2, num(0x40),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetEmptyColor((i.EmptyColor() & 0x00FFFFFFu) | 0x40000000u); }),
       SpecEcho(num(0x40))},
      {"rank symbol", SpecRank, ipList, SpecRow::iyRank, 6, num(2),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetRankType(TZORRankType::rtStar); }),
       SpecRead<SpecRK>("int", [](SpecRK& i) { return i.RankType(); })},
      {"rank place", SpecRank, ipList, SpecRow::iyRank, 8, num(3),
       SpecSet<SpecRK>([](SpecRK& i) { i.SetRankPos(TZORRankPos::rpVertRight); }),
       SpecRead<SpecRK>("int", [](SpecRK& i) { return i.RankPos(); })},
      // Level
      {"level text", SpecLevel, ipText, SpecRow::iyLevel, 1, txt("Tank"),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetText(QStringLiteral("Tank")); }),
       SpecRead<SpecLV>("txt", [](SpecLV& i) { return i.GetText(); })},
      {"level x", SpecLevel, ipFloat, SpecRow::iyLevel, 1, ext(3.0),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetPointX(1, 3.0f); }),
       SpecRead<SpecLV>("ext", [](SpecLV& i) { return i.GetPointX(1); })},
      {"level y", SpecLevel, ipFloat, SpecRow::iyLevel, 2, ext(4.0),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetPointY(1, 4.0f); }),
       SpecRead<SpecLV>("ext", [](SpecLV& i) { return i.GetPointY(1); })},
      {"level angle gap", SpecLevel, ipFloat, SpecRow::iyLevel, 3, ext(30.0),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetAngleGap(30.0f); }),
       SpecRead<SpecLV>("ext", [](SpecLV& i) { return i.AngleGap(); })},
      // Beyond 1000: the setter holds it.
      {"level maximum", SpecLevel, ipFloat, SpecRow::iyLevel, 4, ext(5000.0),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetMaximum(5000.0f); }),
       SpecRead<SpecLV>("ext", [](SpecLV& i) { return i.Maximum(); })},
      {"level value", SpecLevel, ipFloat, SpecRow::iyLevel, 5, ext(42.0),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetValue(42.0f); }),
       SpecRead<SpecLV>("ext", [](SpecLV& i) { return i.Value(); })},
      {"level colour", SpecLevel, ipColor, SpecRow::iyLevel, 1, colour,
       SpecSet<SpecLV>([c](SpecLV& i) { i.SetValueColor(c); }), SpecEcho(colour)},
      {"level filled", SpecLevel, ipBool, SpecRow::iyLevel, 1, bol(false),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetFilled(false); }),
       SpecRead<SpecLV>("bol", [](SpecLV& i) { return i.Filled(); })},
      {"level alpha", SpecLevel, ipAlpha, SpecRow::iyLevel, 2, num(0x10),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetValueColor((i.ValueColor() & 0x00FFFFFFu) | 0x10000000u); }),
       SpecEcho(num(0x10))},
      {"level kind", SpecLevel, ipList, SpecRow::iyLevel, 6, num(2),
       SpecSet<SpecLV>([](SpecLV& i) { i.SetLevelType(TZORLevelType::ltRadialHorz); }),
       SpecRead<SpecLV>("int", [](SpecLV& i) { return i.LevelType(); })},
      // Nutri-Score
      {"nutri title", SpecNutri, ipText, SpecRow::iyNutriScore, 1, txt("SCORE"),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetTitle(QStringLiteral("SCORE")); }),
       SpecRead<SpecNS>("txt", [](SpecNS& i) { return i.Title(); })},
      {"nutri margin", SpecNutri, ipFloat, SpecRow::iyNutriScore, 1, ext(1.5),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetMargin(1.5f); }),
       SpecRead<SpecNS>("ext", [](SpecNS& i) { return i.Margin(); })},
      {"nutri gap", SpecNutri, ipFloat, SpecRow::iyNutriScore, 2, ext(0.7),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetGap(0.7f); }), SpecRead<SpecNS>("ext", [](SpecNS& i) { return i.Gap(); })},
      {"nutri value gap", SpecNutri, ipFloat, SpecRow::iyNutriScore, 3, ext(0.9),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetGapValue(0.9f); }),
       SpecRead<SpecNS>("ext", [](SpecNS& i) { return i.GapValue(); })},
      {"nutri inner radius", SpecNutri, ipFloat, SpecRow::iyNutriScore, 4, ext(2.0),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetInnerRadio(2.0f); }),
       SpecRead<SpecNS>("ext", [](SpecNS& i) { return i.InnerRadio(); })},
      {"nutri value colour", SpecNutri, ipColor, SpecRow::iyNutriScore, 1, colour,
       SpecSet<SpecNS>([c](SpecNS& i) { i.SetValueColor(c); }), SpecEcho(colour)},
      {"nutri title colour", SpecNutri, ipColor, SpecRow::iyNutriScore, 2, colour,
       SpecSet<SpecNS>([c](SpecNS& i) { i.SetTitleColor(c); }), SpecEcho(colour)},
      {"nutri letter colour", SpecNutri, ipColor, SpecRow::iyNutriScore, 3, colour,
       SpecSet<SpecNS>([c](SpecNS& i) { i.SetCharColor(c); }), SpecEcho(colour)},
      {"nutri grade A colour", SpecNutri, ipColor, SpecRow::iyNutriScore, 5, colour,
       SpecSet<SpecNS>([c](SpecNS& i) { i.SetGradeColor(0, c); }), SpecEcho(colour)},
      {"nutri grade E colour", SpecNutri, ipColor, SpecRow::iyNutriScore, 9, colour,
       SpecSet<SpecNS>([c](SpecNS& i) { i.SetGradeColor(4, c); }), SpecEcho(colour)},
      {"nutri show title", SpecNutri, ipBool, SpecRow::iyNutriScore, 1, bol(false),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetShowTitle(false); }),
       SpecRead<SpecNS>("bol", [](SpecNS& i) { return i.ShowTitle(); })},
      {"nutri black and white", SpecNutri, ipBool, SpecRow::iyNutriScore, 2, bol(true),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetBlackWhite(true); }),
       SpecRead<SpecNS>("bol", [](SpecNS& i) { return i.BlackWhite(); })},
      {"nutri grade", SpecNutri, ipList, SpecRow::iyNutriScore, 1, num(3),
       SpecSet<SpecNS>([](SpecNS& i) { i.SetValChar(3); }),
       SpecRead<SpecNS>("int", [](SpecNS& i) { return i.ValChar(); })},
      // Arrow line
      {"arrow text", SpecArrow, ipText, SpecRow::iyArrowLine, 1, txt("12 m"),
       SpecSet<SpecAL>([](SpecAL& i) { i.SetText(QStringLiteral("12 m")); }),
       SpecRead<SpecAL>("txt", [](SpecAL& i) { return i.GetText(); })},
      {"arrow measures", SpecArrow, ipBool, SpecRow::iyArrowLine, 1, bol(true),
       SpecSet<SpecAL>([](SpecAL& i) { i.SetTextMeasure(true); }),
       SpecRead<SpecAL>("bol", [](SpecAL& i) { return i.TextMeasure(); })},
      {"arrow text place", SpecArrow, ipList, SpecRow::iyArrowLine, 1, num(1),
       SpecSet<SpecAL>([](SpecAL& i) { i.SetTextPos(TZORTextPos::tpBelow); }),
       SpecRead<SpecAL>("int", [](SpecAL& i) { return i.TextPos(); })},
      // Symbol, sector
      {"symbol angle", SpecSymbol, ipFloat, SpecRow::iySymbol, 1, ext(45.0),
       SpecSet<SpecSY>([](SpecSY& i) { i.SetAngleDeg(45.0f); }),
       SpecRead<SpecSY>("ext", [](SpecSY& i) { return i.GetAngleDeg(); })},
      {"symbol scale", SpecSymbol, ipFloat, SpecRow::iySymbol, 2, ext(2.5),
       SpecSet<SpecSY>([](SpecSY& i) { i.SetScale(2.5f); }),
       SpecRead<SpecSY>("ext", [](SpecSY& i) { return i.Scale(); })},
      {"sector start", SpecSector, ipFloat, SpecRow::iySector, 1, ext(30.0),
       SpecSet<SpecSE>([](SpecSE& i) { i.SetStartAngle(30.0f); }),
       SpecRead<SpecSE>("ext", [](SpecSE& i) { return i.StartAngle(); })},
      {"sector sweep", SpecSector, ipFloat, SpecRow::iySector, 2, ext(120.0),
       SpecSet<SpecSE>([](SpecSE& i) { i.SetSweepAngle(120.0f); }),
       SpecRead<SpecSE>("ext", [](SpecSE& i) { return i.SweepAngle(); })},
      // Dimension
      {"dimension text", SpecDim, ipText, SpecRow::iyDim, 2, txt("L1"),
       SpecSet<SpecDI>([](SpecDI& i) { i.SetText(QStringLiteral("L1")); }),
       SpecRead<SpecDI>("txt", [](SpecDI& i) { return i.Text(); })},
      {"dimension measures", SpecDim, ipBool, SpecRow::iyDim, 1, bol(false),
       SpecSet<SpecDI>([](SpecDI& i) { i.SetTextMeasure(false); }),
       SpecRead<SpecDI>("bol", [](SpecDI& i) { return i.TextMeasure(); })},
      {"dimension style", SpecDim, ipList, SpecRow::iyDimStyle, 1, num(1),
       SpecSet<SpecDI>([](SpecDI& i) { i.SetDimStyle(i.ZOLab().GetDimStyle(2)); }), SpecEcho(num(1))},
      // Packaging die
      {"die width name", SpecPackage, ipText, SpecRow::iyPackage, 1, txt("W"),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetNameWidth(QStringLiteral("W")); }),
       SpecRead<SpecPK>("txt", [](SpecPK& i) { return i.NameWidth(); })},
      {"die length name", SpecPackage, ipText, SpecRow::iyPackage, 2, txt("L"),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetNameLength(QStringLiteral("L")); }),
       SpecRead<SpecPK>("txt", [](SpecPK& i) { return i.NameLength(); })},
      {"die height name", SpecPackage, ipText, SpecRow::iyPackage, 3, txt("H"),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetNameHeight(QStringLiteral("H")); }),
       SpecRead<SpecPK>("txt", [](SpecPK& i) { return i.NameHeight(); })},
      {"die format", SpecPackage, ipText, SpecRow::iyPackage, 4, txt("0.0"),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetFormat(QStringLiteral("0.0")); }),
       SpecRead<SpecPK>("txt", [](SpecPK& i) { return i.Format(); })},
      {"die width", SpecPackage, ipFloat, SpecRow::iyPackage, 1, ext(120.0),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetSizeWidth(120.0f); }),
       SpecRead<SpecPK>("ext", [](SpecPK& i) { return i.SizeWidth(); })},
      {"die length", SpecPackage, ipFloat, SpecRow::iyPackage, 2, ext(80.0),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetSizeLength(80.0f); }),
       SpecRead<SpecPK>("ext", [](SpecPK& i) { return i.SizeLength(); })},
      {"die height", SpecPackage, ipFloat, SpecRow::iyPackage, 3, ext(40.0),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetSizeHeight(40.0f); }),
       SpecRead<SpecPK>("ext", [](SpecPK& i) { return i.SizeHeight(); })},
      {"die size font", SpecPackage, ipFloat, SpecRow::iyPackage, 4, ext(5.0),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetFontHeightSize(5.0f); }),
       SpecRead<SpecPK>("ext", [](SpecPK& i) { return i.FontHeightSize(); })},
      {"die box font", SpecPackage, ipFloat, SpecRow::iyPackage, 5, ext(6.0),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetFontHeightBox(6.0f); }),
       SpecRead<SpecPK>("ext", [](SpecPK& i) { return i.FontHeightBox(); })},
      {"die font colour", SpecPackage, ipColor, SpecRow::iyPackage, 1, colour,
       SpecSet<SpecPK>([c](SpecPK& i) { i.SetFontColor(c); }), SpecEcho(colour)},
      {"die box colour", SpecPackage, ipColor, SpecRow::iyPackage, 2, colour,
       SpecSet<SpecPK>([c](SpecPK& i) { i.SetBoxColor(c); }), SpecEcho(colour)},
      {"die style", SpecPackage, ipList, SpecRow::iyPackage, 1, num(2),
       SpecSet<SpecPK>([](SpecPK& i) { i.SetStyle(TZORPackageStyle::poSolidNoDim); }),
       SpecRead<SpecPK>("int", [](SpecPK& i) { return i.Style(); })},
  };
  // Adds the nine size rows of the two-dimensional codes. The loop variable is a copy, since the
  // elements of a braced list are const, and the temporary vector from code2d lives until the
  // inner loop ends, so its rows can be moved out.
  for (auto [name, make, pos] :
       {std::tuple{"pdf417", TSpecMake(SpecPdf417), 10}, std::tuple{"datamatrix", TSpecMake(SpecDataMatrix), 13},
        std::tuple{"qr", TSpecMake(SpecQr), 16}})
    for (TSpecCase& m : code2d(name, make, pos)) cases.push_back(std::move(m));
  // A new vector is built on each call, so a caller may change its copy freely. The rows hold
  // makers and not items, so nothing here depends on a document.
  return cases;
}

// Common ground of the tests: Edit sends a value the way the inspector does and SelectOnly sets
// the stage for it. Both take the document as an argument, because the table-driven tests make a
// new one for each case while others work on the fixture's doc.
class SpecificPropTest : public DocumentTest {
protected:
  // No item is passed, because the edit works on the document's selection; call SelectOnly first.
  // The caller owns the answer, and the tests that walk through tables check the pointer before
  // they read it.
  std::unique_ptr<TJSONValue> Edit(TTestDocument& d, TZORInsProp aProp, TZORInsType aType, int aPos,
                                   const TJSONValue& aValue)
  {
    // The 2 picks the item-specific rows. The base rows are addressed with 1 and their own type
    // enumeration, as the data field test does at its end, so the same type ordinal means
    // something else there.
    return d.UpdateProp(aProp, 2, Ord(aType), aPos, aValue);
  }
  // Makes the given items the whole selection and leaves an empty undo history. Anything a test
  // changes before this call is no longer undoable, so prepare the item first, then select, then
  // edit.
  static void SelectOnly(TTestDocument& d, std::initializer_list<TKVNBaseItem*> aItems)
  {
    d.ClearSelection(false);
    for (TKVNBaseItem* item : aItems) d.AddToSelection(item, false);
    // Must come last: steps left over from making or selecting the items would otherwise be
    // counted as the edit's, and the checks on IsUndoEmpty would say nothing about the edit.
    d.Clear({TZORClear::cleUndoRedo}, false);
  }
};

}  // namespace

// Each row goes through edit, undo, redo, undo and direct setter on one item, and the records at
// the stops are compared. The same item pointer is used throughout, so the test relies on undo and
// redo restoring the item in place.
TEST_F(SpecificPropTest, EveryFieldChangesTheItemAsItsSetterAndIsOneUndoStep)
{
  for (const TSpecCase& c : SpecCases()) {
    SCOPED_TRACE(c.Name);
    // A document of its own for each row keeps selection, undo steps and added styles of one case
    // from reaching the next.
    TTestDocument d;
    TKVNBaseItem* item = c.Make(d);
    ASSERT_NE(item, nullptr);
    // An empty change only lays the item out. Without it the first layout would fall into the
    // edit, and the records before and after could differ for reasons that have nothing to do with
    // the field.
    SpecLayOut(d, *item, [] {});
    SelectOnly(d, {item});
    const QByteArray before = SpecRecord(*item);

    const auto r = Edit(d, c.Prop, c.Type, c.Pos, c.Value);
    // A failed ASSERT leaves the whole test function, so the rows after this one are not run; the
    // EXPECT checks below let the loop go on.
    ASSERT_TRUE(r);
    const QByteArray after = SpecRecord(*item);
    // Compared as a plain condition, so that a failure prints the short message instead of two
    // full records.
    EXPECT_TRUE(after != before) << "the value must change the item";
    // The answer is the value the item now holds (or the request, where the
    // field echoes it), under the request's member.
    EXPECT_EQ(*r, c.Answer(*item));
    // The edit runs in a batch of its own; this shows that the batch has been closed again and
    // later changes are not held back.
    EXPECT_FALSE(d.States().Contains(TKorvaneState::lsUpdating));

    // One undo gives the item its record back, and redo the edit.
    d.Undo();
    EXPECT_TRUE(SpecRecord(*item) == before) << SpecDiff(SpecRecord(*item), before);
    // Together with the record above this proves exactly one step: none would leave the edit in
    // place, and two would leave one in the history.
    EXPECT_TRUE(d.IsUndoEmpty());
    d.Redo();
    EXPECT_TRUE(SpecRecord(*item) == after) << SpecDiff(SpecRecord(*item), after);

    // The setter called directly does exactly what the edit did.
    d.Undo();
    // The second undo has brought back the starting record, so the setter meets the same item as
    // the edit did. It runs inside the same kind of batch, because a setter without the layout
    // after it could leave other derived values in the record.
    SpecLayOut(d, *item, [&] { c.Set(*item); });
    EXPECT_TRUE(SpecRecord(*item) == after) << SpecDiff(SpecRecord(*item), after);
  }
}

// Two linear codes of different symbologies and a QR code share one selection and one edit. The
// edit must find the field by what the item is, not merely by the barcode type that all three rows
// carry.
TEST_F(SpecificPropTest, OneEditOverSeveralItemsIsOneUndoGroupAndTouchesOnlyItsKind)
{
  TKVNBaseItem* a = SpecBarcode(doc);
  TKVNBaseItem* b =
      doc.Created([&] { return doc.AddBaseBarcode(1000, 30000, QByteArray("ABC"), TZORBarType::btCODE39); });
  TKVNBaseItem* qr = SpecQr(doc);
  SelectOnly(doc, {a, b, qr});
  // The views are attached after the items are made and selected, so they hear nothing of that and
  // the count below belongs to the edit.
  AttachAll();
  const QByteArray qrBefore = SpecRecord(*qr);
  const QByteArray aBefore = SpecRecord(*a);
  const QByteArray bBefore = SpecRecord(*b);

  // Position 5 is the bar width of a linear code; the QR code has no such
  // field and is left alone.
  const auto r = Edit(doc, ipFloat, SpecRow::iyBarcode, 5, SpecVal("ext", 0.6));
  // The base value counts in thousandths of the value sent, so 0.6 becomes 600. Comparing whole
  // numbers avoids any question of rounding.
  EXPECT_EQ(dynamic_cast<SpecBC*>(a)->BaseBarWidth(), 600);
  EXPECT_EQ(dynamic_cast<SpecBC*>(b)->BaseBarWidth(), 600);
  EXPECT_EQ(SpecRecord(*qr), qrBefore);
  // Several items give a single answer. It is compared with float tolerance, since 0.6 has no
  // exact binary form.
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*r, "ext"), 0.6f);
  // The views heard of the edit once, after the batch closed.
  EXPECT_EQ(inspector.Count(4), 1);

  // One call must bring back both codes; a step for each item would restore just one of them and
  // leave the history filled.
  doc.Undo();
  EXPECT_EQ(SpecRecord(*a), aBefore);
  EXPECT_EQ(SpecRecord(*b), bBefore);
  EXPECT_TRUE(doc.IsUndoEmpty());
}

// The counterpart of the table test: the request is refused, yet it is answered, and neither the
// record nor the undo history may show a trace of it.
TEST_F(SpecificPropTest, ValuesTheSetterCannotTakeLeaveTheItemAsItWas)
{
  // Has no setter, unlike TSpecCase, because there is no changed state to compare with; the record
  // taken before the edit is the expectation.
  struct Case {
    const char* name;
    TSpecMake make;
    TZORInsProp prop;
    TZORInsType type;
    int pos;
    TJSONValue value;
    TSpecAnswer answer;  // the value the item still holds
  };
  // The values are picked so that a careless conversion would give something believable. Kept in
  // 16 bits, 65536 would turn into 0 and 65539 into 3, an ordinary rank maximum, and -1 into 65535
  // if unsigned. 1e39 lies just above the largest float, about 3.4e38, while 1e300 lies far beyond
  // it.
  const std::vector<Case> cases = {
      // A symbology the list does not have.
      {"symbology", SpecBarcode, ipList, SpecRow::iyBarcode, 1, SpecVal("int", 99),
       SpecRead<SpecBC>("int", [](SpecBC& i) { return i.CodeType(); })},
      {"negative symbology", SpecBarcode, ipList, SpecRow::iyBarcode, 1, SpecVal("int", -1),
       SpecRead<SpecBC>("int", [](SpecBC& i) { return i.CodeType(); })},
      // Beyond the single-precision range: no finite number.
      {"bar width", SpecBarcode, ipFloat, SpecRow::iyBarcode, 5, SpecVal("ext", 1e300),
       SpecRead<SpecBC>("ext", [](SpecBC& i) { return i.GetBarWidth(); })},
      {"module height", SpecQr, ipFloat, SpecRow::iyBarcode, 17, SpecVal("ext", -1e300),
       SpecRead<SpecC2>("ext", [](SpecC2& i) { return i.GetBarHeight(); })},
      // Whole numbers beyond what the setter takes, which would wrap.
      {"pdf417 rows", SpecPdf417, ipInt, SpecRow::iyBarcode, 4, SpecVal("int", std::int64_t{1} << 16),
       SpecRead<SpecPD>("int", [](SpecPD& i) { return i.RowCount(); })},
      {"rank maximum", SpecRank, ipInt, SpecRow::iyRank, 4, SpecVal("int", 65536 + 3),
       SpecRead<SpecRK>("int", [](SpecRK& i) { return i.Maximum(); })},
      {"rank value", SpecRank, ipInt, SpecRow::iyRank, 5, SpecVal("int", -1),
       SpecRead<SpecRK>("int", [](SpecRK& i) { return i.Position(); })},
      {"image frame", SpecImage, ipList, SpecRow::iyImage, 5, SpecVal("int", 4),
       SpecRead<SpecIM>("int", [](SpecIM& i) { return i.Frame(); })},
      {"terminator", SpecPolyLine, ipList, SpecRow::iyLink, 3, SpecVal("int", 12),
       SpecRead<IZORSTerm>("int", [](IZORSTerm& i) { return i.GetFromType(); })},
      {"level kind", SpecLevel, ipList, SpecRow::iyLevel, 6, SpecVal("int", 4),
       SpecRead<SpecLV>("int", [](SpecLV& i) { return i.LevelType(); })},
      {"sector sweep", SpecSector, ipFloat, SpecRow::iySector, 2, SpecVal("ext", 1e39),
       SpecRead<SpecSE>("ext", [](SpecSE& i) { return i.SweepAngle(); })},
      // A style the document does not have: the dimension keeps its own
      // rather than losing it.
      {"dimension style", SpecDim, ipList, SpecRow::iyDimStyle, 1, SpecVal("int", 2), SpecEcho(SpecVal("int", 0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNBaseItem* item = c.make(d);
    // There is no extra layout pass here, so the record compared is the one the maker left. An
    // edit that refused the value but still altered the item on the way would be caught.
    SelectOnly(d, {item});
    const QByteArray before = SpecRecord(*item);
    const auto r = Edit(d, c.prop, c.type, c.pos, c.value);
    ASSERT_TRUE(r);
    EXPECT_EQ(SpecRecord(*item), before);
    // A refused value is answered with the one still held, so whoever sent it can put the true
    // value back on show.
    EXPECT_EQ(*r, c.answer(*item));
    // An empty step would leave the record intact and still fail here: the user would have to undo
    // something that never happened.
    EXPECT_TRUE(d.IsUndoEmpty());
  }
}

// The answer is the field as the item's row shows it: with the sign of its
// source for a barcode and a rank (as in the drop-down), by its name alone
// for a picture, whose row shows the name.
TEST_F(SpecificPropTest, ChoosingADataFieldDropsTheFormatAndAnswersTheFieldAsItsRowShowsIt)
{
  // The field name goes in with a sign in front and the answer may or may not carry it, so both
  // spellings are kept for each kind.
  struct Case {
    const char* name;
    TSpecMake make;
    TZORInsType type;
    int pos;
    const char* field;  // a field name with the kind's sign
    const char* shown;  // the answer
  };
  // Pictures name their fields with a sign of their own and keep no format.
  for (const Case& c : {Case{"barcode", SpecBarcode, SpecRow::iyBarcode, 2, "~PRODUCT", "~PRODUCT"},
                        Case{"image", SpecImage, SpecRow::iyImage, 3, "[PRODUCT", "PRODUCT"},
                        Case{"rank", SpecRank, SpecRow::iyRank, 7, "~PRODUCT", "~PRODUCT"}}) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNBaseItem* item = c.make(d);
    // A cast across to the data interface, which the three kinds share; the checks below use it
    // instead of the concrete classes.
    auto* data = dynamic_cast<IZORData*>(item);
    ASSERT_TRUE(data);
    // A field and a format are set beforehand, so that dropping the format can be seen and undo
    // has something to give back. This happens before SelectOnly, which clears it from the
    // history.
    data->SetData(TZORFillType::ftField, QStringLiteral("~OLD"), QStringLiteral("0000"));
    // Read back instead of assumed to be "0000", since a picture keeps no format; the check after
    // the undo then holds for all three kinds.
    const QString format = data->GetFormat();
    SelectOnly(d, {item});
    const QByteArray before = SpecRecord(*item);
    const auto r = Edit(d, ipList, c.type, c.pos, SpecVal("txt", c.field));
    EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), QLatin1String(c.shown));
    // The item stores the bare name whichever sign came in: "~PRODUCT" and "[PRODUCT" both end as
    // "PRODUCT". The sign shows up only in the answer.
    EXPECT_EQ(data->FillName(), QStringLiteral("PRODUCT"));
    EXPECT_EQ(data->GetFormat(), QString());
    d.Undo();
    EXPECT_TRUE(SpecRecord(*item) == before) << SpecDiff(SpecRecord(*item), before);
    // The format is also read through the interface, so the live item is checked as well as its
    // serialised form.
    EXPECT_EQ(data->GetFormat(), format);
  }
  // The base data row, by contrast, keeps the format and answers the sign.
  TKVNBaseItem* item = SpecBarcode(doc);
  auto* data = dynamic_cast<IZORData*>(item);
  data->SetData(TZORFillType::ftField, QStringLiteral("~OLD"), QStringLiteral("0000"));
  SelectOnly(doc, {item});
  // Kind 1 with the base data type reaches the same field of the same barcode by another route.
  // The two routes differ on purpose in what they do with the format, so they must not be merged
  // into one handler.
  const auto r = doc.UpdateProp(ipList, 1, Ord(TZORInsTypeBase::iyData), 1, SpecVal("txt", "~PRODUCT"));
  EXPECT_EQ(data->GetFormat(), QStringLiteral("0000"));
  EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), data->SymFillName());
}

TEST_F(SpecificPropTest, APictureFileIsCopiedAndAFailedCopyChangesNothing)
{
  // The folder and all that is copied into it are removed when this object goes out of scope, so
  // it has to outlive the edits below.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("images"));
  doc.SetImageFolder(dir.filePath("images"));
  // The picked file lies beside the image folder and not in it, so finding it in "images" later
  // proves that the edit copied it.
  const QString picked = dir.filePath("logo.png");
  {
    // The inner block closes the file at its end, which flushes the bytes before the edit copies
    // it. The content is no real picture; the test looks at the name and the copy, not at the
    // drawing.
    QFile f(picked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("picture bytes");
  }
  TKVNBaseItem* item = SpecImage(doc);
  auto* image = dynamic_cast<SpecIM*>(item);
  SelectOnly(doc, {item});
  AttachAll();

  // The request carries the full path, but the item and the answer keep the bare file name, to be
  // found in the image folder.
  auto r = Edit(doc, ipImage, SpecRow::iyImage, 1, SpecVal("txt", picked.toStdString()));
  EXPECT_EQ(image->FileName(), QStringLiteral("logo.png"));
  EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), QStringLiteral("logo.png"));
  EXPECT_TRUE(QFile::exists(dir.filePath("images/logo.png")));

  // A file that is not there: the edit fails as the base rows fail, the
  // picture stays, no undo step is left and the batch is closed.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  // Taken after the successful edit, so the state to be kept is an image that already names
  // logo.png, not an empty one. The history was cleared just before for the same reason: the first
  // edit's step must not be taken for one of the failed edit.
  const QByteArray before = SpecRecord(*item);
  // Resets what the views have counted, so that the single notice expected at the end can come
  // only from the failing edit.
  ForgetAll();
  EXPECT_THROW(Edit(doc, ipImage, SpecRow::iyImage, 1, SpecVal("txt", dir.filePath("none.png").toStdString())),
               EInOutError);
  EXPECT_EQ(SpecRecord(*item), before);
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  // The views are told once even though the edit threw, just as after an edit that worked; the
  // batch is closed on the way out of the exception.
  EXPECT_EQ(inspector.Count(4), 1);
}

// What the inspector shows is what it sends back: committing the value a
// kind's own row shows answers that same value and leaves the item as it
// was, for every field the row builders write.
TEST_F(SpecificPropTest, CommittingTheShownValueOfEveryRowChangesNothing)
{
  // The set is filled by ordinal from 0 up to iyPackage. A row type added after iyPackage would
  // not be asked for here, so the upper bound has to move with the enumeration.
  TZORInpectorTypes all;
  for (int t = 0; t <= Ord(SpecRow::iyPackage); ++t) all.Include(static_cast<SpecRow>(t));
  // The poly-text is the variety that shows a code, because the bar fields apply to codes only. A
  // new kind of item with rows of its own needs an entry here to be covered.
  const std::vector<std::pair<const char*, TSpecMake>> kinds = {
      {"barcode", SpecBarcode}, {"pdf417", SpecPdf417},       {"datamatrix", SpecDataMatrix}, {"qr", SpecQr},
      {"image", SpecImage},     {"connector", SpecConnector}, {"polyline", SpecPolyLine},     {"table", SpecTable},
      {"poly", SpecPolyCode},   {"rank", SpecRank},           {"level", SpecLevel},           {"nutri", SpecNutri},
      {"arrow", SpecArrow},     {"symbol", SpecSymbol},       {"sector", SpecSector},         {"dimension", SpecDim},
      {"package", SpecPackage}};
  for (const auto& [kind, make] : kinds) {
    TTestDocument d;
    TKVNBaseItem* item = make(d);
    // The rows must be built from a settled item: a first layout during a commit could change the
    // record although the value sent was the one shown.
    SpecLayOut(d, *item, [] {});
    SelectOnly(d, {item});
    TJSONValue rows = TJSONValue::array();
    // The set of base types is empty, so the specific rows are what is asked for; the test on Kind
    // below skips whatever else arrives. The rows are built once, and later fields are compared
    // with this first picture, which holds because no commit may change the item.
    item->JsonInspector(TZORInpectorBaseTypes{}, all, rows);
    int fields = 0;
    for (const TJSONValue& row : rows) {
      if (TJSONUtils::GetInt(row, "Kind") != 2) continue;
      const int type = TJSONUtils::GetInt(row, "Type");
      // A row numbers its fields from 1 to N in the key names: the first field has Prop1, P1 and
      // Value1. P gives the position to send, which need not equal f.
      for (int f = 1; f <= TJSONUtils::GetInt(row, "N"); ++f) {
        const auto prop = static_cast<TZORInsProp>(TJSONUtils::GetInt(row, "Prop" + std::to_string(f)));
        // Fields that open an editor of their own send nothing back here.
        if (prop == ipTable || prop == ipPolyText || prop == ipRank) continue;
        const int pos = TJSONUtils::GetInt(row, "P" + std::to_string(f));
        // A missing value makes at() throw, which fails the test, where an optional read would let
        // the field pass unnoticed.
        const TJSONValue& shown = row.at("Value" + std::to_string(f));
        // The member is derived from the JSON type of the shown value, with the field's kind
        // consulted only for colours: they are whole numbers like list positions, but travel under
        // "i64". The order matters, as "int" is the remainder, and a real number such as 2.0 still
        // counts as a float and goes under "ext".
        const char* member = shown.is_string()         ? "txt"
                             : shown.is_boolean()      ? "bol"
                             : prop == ipColor         ? "i64"
                             : shown.is_number_float() ? "ext"
                                                       : "int";
        SCOPED_TRACE(std::string(kind) + " row " + std::to_string(type) + " field " + std::to_string(pos) + " kind " +
                     std::to_string(Ord(prop)));
        const QByteArray before = SpecRecord(*item);
        const auto r = d.UpdateProp(prop, 2, type, pos, SpecVal(member, shown));
        ASSERT_TRUE(r);
        // Fatal on purpose, because at(member) below would throw if the answer came under another
        // name.
        ASSERT_TRUE(r->contains(member)) << "no entry answers the field";
        // Real numbers are compared as floats with a small tolerance, since the row and the answer
        // may have rounded the same value differently on their way to double. The other kinds must
        // match exactly.
        if (shown.is_number_float())
          EXPECT_FLOAT_EQ(static_cast<float>(r->at(member).get<double>()), static_cast<float>(shown.get<double>()));
        else
          EXPECT_EQ(r->at(member), shown);
        EXPECT_TRUE(SpecRecord(*item) == before) << SpecDiff(SpecRecord(*item), before);
        // Committing an unchanged value must not leave an undo step either, or moving through the
        // inspector's fields would fill the history.
        EXPECT_TRUE(d.IsUndoEmpty());
        ++fields;
      }
    }
    // Guards against an empty pass: a kind whose rows were not built, or were all skipped, would
    // otherwise succeed without a single check.
    EXPECT_GT(fields, 0) << kind;
  }
}

// What the inspector's edits make of a code is what a scanner reads: the
// symbology, check digit, value and module width of a linear code, and the text of a QR
// code, each sent as the inspector sends it.
TEST_F(SpecificPropTest, CodesEditedThroughTheirRowsScanAsEdited)
{
  REQUIRE_RSVG();
  TKVNBaseItem* bar = SpecBarcode(doc);
  SelectOnly(doc, {bar});
  // For a while the item is an EAN-13 that still holds "12345", which is not a full number. The
  // edits must accept such a state in between, so validity is asserted only after the last one.
  Edit(doc, ipList, SpecRow::iyBarcode, 1, SpecVal("int", Ord(TZORBarType::btEAN13)));
  Edit(doc, ipBool, SpecRow::iyBarcode, 2, SpecVal("bol", true));  // the check digit is computed
  // Sent at position 1, while the case table sends the same field at position 0; both are expected
  // to reach the code. Twelve digits are given and the thirteenth is computed: the odd places add
  // up to 17 and the even ones to 22, times 3 is 66, together 83, and 7 is missing to 90, so the
  // scan must read 5901234123457.
  Edit(doc, ipCode, SpecRow::iyBarcode, 1, SpecVal("txt", "590123412345"));
  const auto width = Edit(doc, ipFloat, SpecRow::iyBarcode, 5, SpecVal("ext", 0.4));
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*width, "ext"), 0.4f);
  // Checked before the scan, so that a code the item itself rejects is reported with its own
  // reason and not as an unreadable picture.
  ASSERT_TRUE(dynamic_cast<SpecBC*>(bar)->IsValid()) << dynamic_cast<SpecBC*>(bar)->CodeProblem().toStdString();
  const auto ean = codetest::ReadSvg({bar}, "EAN13", 100, 60);
  // The reader may find nothing, so the entry is tested before its text is read.
  ASSERT_TRUE(ean[0]);
  EXPECT_EQ(ean[0]->text, "5901234123457");

  TKVNBaseItem* qr = SpecQr(doc);
  // Replaces the linear code in the selection, so the next two edits go to the QR code alone.
  SelectOnly(doc, {qr});
  Edit(doc, ipMemo, SpecRow::iyBarcode, 12, SpecVal("txt", "https://example.org/label?id=42"));
  // Position 16 is the first of the three QR sizes, the module width. It is changed after the
  // text, so the scan also shows that resizing keeps the new content.
  Edit(doc, ipFloat, SpecRow::iyBarcode, 16, SpecVal("ext", 0.5));
  const auto read = codetest::ReadSvg({qr}, "QRCode", 100, 100);
  ASSERT_TRUE(read[0]);
  EXPECT_EQ(read[0]->text, "https://example.org/label?id=42");
}
