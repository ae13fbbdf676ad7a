// The 1D barcode item: defaults and setters with their limits and undo, the
// factor by symbology, data binding, the code box, invalid codes, records
// with paste, quarter turns, inspector rows, and the SVG read by an XML
// parser and, rendered by rsvg-convert, by a barcode decoder.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/codepage.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/barcode/barcode1d.h"
#include "items/barcode/code_item_test_util.h"
#include "support/item_test_helpers.h"
#include "support/external_tool.h"

#include <QXmlStreamReader>

using enum TZORBarType;

namespace {

using BarcodeItemTest = DocumentTest;

TTestBarcode& AddCode(TTestDocument& aDoc, const QString& aCode, TZORBarType aType, std::int64_t x = 5000,
                      std::int64_t y = 5000)
{
  auto& item = dynamic_cast<TTestBarcode&>(*aDoc.AddBaseBarcode(x, y, cp1252::Encode(aCode), aType));
  aDoc.RecalcQueued();
  return item;
}

// The element names of an SVG fragment, which must parse.
QStringList Elements(const QString& aFragment)
{
  QXmlStreamReader xml(QStringLiteral("<svg>") + aFragment + QStringLiteral("</svg>"));
  QStringList names;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) names << xml.name().toString();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  names.removeFirst();
  return names;
}

}  // namespace

TEST_F(BarcodeItemTest, NewItemDefaults)
{
  TTestBarcode& item = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
  EXPECT_EQ(item.CodeType(), btCODE39);
  EXPECT_EQ(item.BaseBarWidth(), 300);
  EXPECT_EQ(item.BaseBarHeight(), 10000);
  EXPECT_EQ(item.BasePaddingX(), 3000);
  EXPECT_EQ(item.BasePaddingY(), 0);
  EXPECT_EQ(item.GetFontName(), QStringLiteral("Arial"));
  EXPECT_EQ(item.BaseFontHeight(), 3000);
  EXPECT_TRUE(item.ShowNumber());
  EXPECT_FALSE(item.Checksum());
  EXPECT_FLOAT_EQ(item.GetBarWidthFactor(), 3.0f);
  EXPECT_TRUE(item.Filled());
  EXPECT_EQ(item.BackColor(), 0xFFFFFFFFu);
  EXPECT_FALSE(item.Resize());
  EXPECT_FALSE(item.IsValid());  // no layout yet
}

TEST_F(BarcodeItemTest, SettersClampAndRecordUndoOnce)
{
  TTestBarcode& item = AddCode(doc, "AB", btCODE39);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  item.SetBarWidth(0.05f);
  EXPECT_EQ(item.BaseBarWidth(), 120);
  EXPECT_EQ(doc.UndoStack().size(), 1u);
  item.SetBarWidth(0.05f);  // the same stored value: nothing recorded
  EXPECT_EQ(doc.UndoStack().size(), 1u);
  item.SetBarHeight(1.0f);
  EXPECT_EQ(item.BaseBarHeight(), 2000);
  item.SetFontHeight(0.2f);
  EXPECT_EQ(item.BaseFontHeight(), 1000);
  item.SetPaddingX(-4);
  EXPECT_EQ(item.BasePaddingX(), 0);
  item.SetHorzAlign(TZORHorzAlign::haJustify);
  EXPECT_EQ(item.HorzAlign(), TZORHorzAlign::haLeft);

  while (!doc.IsUndoEmpty()) doc.Undo();
  EXPECT_EQ(item.BaseBarWidth(), 300);
  EXPECT_EQ(item.BaseBarHeight(), 10000);
}

TEST_F(BarcodeItemTest, FactorIsClampedBySymbology)
{
  struct Case {
    TZORBarType from;
    float factor;
    TZORBarType to;
    float expected;
  };
  const Case cases[] = {
      {btCODE39, 3.0f, btCODE11, 3.0f},
      {btCODE39, 2.0f, btMATRIX_25, 2.25f},
      {btCODE128B, 6.0f, btEAN13, 3.0f},
      {btCODABAR, 1.0f, btCODE93, 1.0f},
      // Wide elements of Code 11 and MSI are factor-wide, narrow ones one
      // module: a factor below 2 would make them alike.
      {btCODABAR, 1.0f, btMSI, 2.0f},
  };
  for (const Case& c : cases) {
    TTestBarcode& item = AddCode(doc, "1", c.from);
    item.SetBarWidthFactor(c.factor);
    item.SetCodeType(c.to);
    EXPECT_FLOAT_EQ(item.GetBarWidthFactor(), c.expected) << Ord(c.from) << " -> " << Ord(c.to);
  }
}

TEST_F(BarcodeItemTest, BindingByPrefix)
{
  TTestBarcode& item = AddCode(doc, "1", btCODE39);
  struct Case {
    TZORFillType type;
    const char* name;
    TZORFillType expectedType;
    const char* field;
  };
  const Case cases[] = {
      {TZORFillType::ftField, "@count", TZORFillType::ftCounter, "count"},
      {TZORFillType::ftNone, "{path", TZORFillType::ftJson, "path"},
      {TZORFillType::ftNone, "~sku", TZORFillType::ftField, "sku"},
      {TZORFillType::ftNone, "=sizes", TZORFillType::ftList, "sizes"},
      {TZORFillType::ftNone, "?lot", TZORFillType::ftAsk, "lot"},
      // "^" has no meaning here: the name stays whole with the given kind.
      {TZORFillType::ftField, "^col", TZORFillType::ftField, "^col"},
      {TZORFillType::ftField, "- Unassign -", TZORFillType::ftNone, ""},
  };
  doc.Data()->SetLinkData(true);
  for (const Case& c : cases) {
    item.SetData(c.type, QString::fromUtf8(c.name), QStringLiteral("0"));
    EXPECT_EQ(item.FillType(), c.expectedType) << c.name;
    EXPECT_EQ(item.FillName(), QString::fromUtf8(c.field)) << c.name;
    EXPECT_EQ(item.GetFormat(), QStringLiteral("0"));
  }
  item.SetData(TZORFillType::ftNone, QStringLiteral("~sku"), QString());
  EXPECT_EQ(item.SymFillName(), QStringLiteral("~sku"));
  doc.Data()->SetLinkData(false);
  EXPECT_EQ(item.FillType(), TZORFillType::ftNone);  // linking off
  EXPECT_FALSE(item.GetIsData());
}

TEST_F(BarcodeItemTest, CodeBoxFollowsThePatternAndTheDigits)
{
  TTestBarcode& item = AddCode(doc, "4006381333931", btEAN13, 10000, 20000);
  ASSERT_TRUE(item.IsValid());
  EXPECT_EQ(item.DrCode().size(), 59);
  // 95 modules of 0.3 mm and two paddings of 3 mm.
  EXPECT_EQ(item.CodeWidth(), 95 * 300 + 2 * 3000);
  // Bars, no vertical padding, ascent and descent of 3 mm digits.
  EXPECT_EQ(item.CodeHeight(), 10000 + item.Ascent() + item.Descent());
  EXPECT_EQ(item.GetPoint(2), (TZORPto{10000 + 34500, 20000 + item.CodeHeight()}));
  item.SetShowNumber(false);
  item.SetPaddingY(1);
  doc.RecalcQueued();
  EXPECT_EQ(item.CodeHeight(), 12000);

  // Centred and turned a quarter: the box stands upright above the anchor,
  // centred on it across.
  item.SetHorzAlign(TZORHorzAlign::haCenter);
  item.SetAngle(TZORAngle::ag90);
  EXPECT_EQ(item.BoundsRect(), TZORRect::Create(10000, 20000 - 17250, 22000, 20000 + 17250));
  EXPECT_FLOAT_EQ(item.GetPosX(), 10.0f);
  EXPECT_FLOAT_EQ(item.GetPosY(), 20.0f);
  // The anchor is the document's reference point of the box, the vertical
  // alignment taken as top.
  const TZORRect& box = item.BoundsRect();
  EXPECT_FLOAT_EQ(doc.GetRefX(box, TZORAngle::ag90, TZORHorzAlign::haCenter, TZORVertAlign::vaTop), 10.0f);
  EXPECT_FLOAT_EQ(doc.GetRefY(box, TZORAngle::ag90, TZORHorzAlign::haCenter, TZORVertAlign::vaTop), 20.0f);
}

TEST_F(BarcodeItemTest, InvalidCodesKeepTheirBoxAndSayWhy)
{
  struct Case {
    const char* code;  // UTF-8
    TZORBarType type;
    const char* says;
  };
  const Case cases[] = {
      {"12345", btEAN13, "not a valid EAN13 code"},
      {"4012107126566", btEAN13, "not a valid EAN13 code: its check digit should be 5"},
      {"036000291453", btUPCA, "not a valid UPCA code: its check digit should be 2"},
      {"AB*C", btCODE39, "not a valid CODE39 code"},
      {"A\xCE\xA9", btCODE128B, "code page Windows-1252 cannot carry: \"\xCE\xA9\""},
  };
  for (const Case& c : cases) {
    TTestBarcode& item = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
    item.SetCodeType(c.type);
    item.SetCode(QString::fromUtf8(c.code));
    doc.RecalcQueued();  // the deferred layout of the design surface
    EXPECT_FALSE(item.IsValid()) << c.code;
    EXPECT_THAT(item.CodeProblem().toStdString(), ::testing::HasSubstr(c.says));
    EXPECT_EQ(item.CodeWidth(), 60 * 300 + 6000);  // an invalid code is 60 modules wide
    EXPECT_EQ(SvgOf(item), QString());              // and writes nothing
    // The text is kept as given, not replaced.
    EXPECT_EQ(item.Code(), QString::fromUtf8(c.code));
  }
}

TEST_F(BarcodeItemTest, RecordsReadBackWithPaste)
{
  TTestBarcode& item = AddCode(doc, "Grüße 12", btCODE128AUTO, 7000, 8000);
  item.SetAngle(TZORAngle::ag270);
  item.SetChecksum(true);
  item.SetBarWidth(0.33f);
  item.SetIgnoreParentheses(true);
  item.SetData(TZORFillType::ftNone, QStringLiteral("~name"), QStringLiteral("x"));
  item.SetColor(0xFF102030);
  doc.RecalcQueued();
  ASSERT_TRUE(item.IsValid());

  const QByteArray record = RecordOf(item);
  TTestBarcode& copy = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
  ReadInto(copy, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(copy), record);
  EXPECT_EQ(copy.WriteJson(), item.WriteJson());
  EXPECT_EQ(copy.BoundsRect(), item.BoundsRect());
  EXPECT_EQ(copy.DrCode(), item.DrCode());

  TTestBarcode& fromJson = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
  fromJson.ReadJson(3200, item.WriteJson());
  EXPECT_EQ(RecordOf(fromJson), record);

  doc.ClearSelection(false);
  TTestBarcode& pasted = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
  ReadInto(pasted, record, TZORReadType::rdPaste);
  EXPECT_EQ(pasted.GetPoint(1), (TZORPto{9000, 10000}));
  EXPECT_TRUE(doc.IsSelected(&pasted));
  EXPECT_NE(pasted.InID(), item.InID());
}

TEST_F(BarcodeItemTest, JsonDefaultsAndOrdinalsOutOfRange)
{
  TTestBarcode& item = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
  item.ReadJson(3200, TJSONValue{{"Type", 12}, {"Code", "4006381333931"}});
  EXPECT_EQ(item.CodeType(), btEAN13);
  EXPECT_EQ(item.BaseBarWidth(), 120);
  EXPECT_TRUE(item.IsValid());

  for (const char* key : {"CodeType", "CheckType", "HorzAlign", "AutoType128"}) {
    TTestBarcode& bad = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
    EXPECT_THROW(bad.ReadJson(3200, TJSONValue{{"Type", 12}, {key, 77}}), EZORReadError) << key;
  }
  TJSONValue data{{"Type", 12}, {"Data", {{"FillType", -1}}}};
  EXPECT_THROW(TKVNBaseItem::Create<TTestBarcode>(doc, false)->ReadJson(3200, data), EZORReadError);

  // The symbology is the first Int32 after the type code and the box record.
  TTestBarcode& good = AddCode(doc, "1", btCODE39);
  QByteArray record = RecordOf(good);
  QByteArray box;
  TZORBinaryWriter bW(&box);
  good.TKVN2DItem::WriteData(bW);
  record[4 + box.size()] = 23;  // one past POSTNET
  TTestBarcode& corrupt = *TKVNBaseItem::Create<TTestBarcode>(doc, false);
  EXPECT_THROW(ReadInto(corrupt, record, TZORReadType::rdNormal), EZORReadError);
}

TEST_F(BarcodeItemTest, QuarterTurnsWithTheLabel)
{
  // The default label is 60 x 35 mm.
  TTestBarcode& item = AddCode(doc, "AB", btCODE39, 5000, 7000);
  item.RotateLeft();  // (x, y) -> (y, 35 mm - x)
  EXPECT_EQ(item.Angle(), TZORAngle::ag90);
  EXPECT_EQ(item.GetPoint(1), (TZORPto{7000, 30000}));
  EXPECT_EQ(item.BoundsRect().Bottom, 30000);  // the code stands above its anchor
  EXPECT_EQ(item.BoundsRect().Top, 30000 - item.CodeWidth());
  item.RotateRight();  // (x, y) -> (60 mm - y, x)
  EXPECT_EQ(item.Angle(), TZORAngle::ag0);
  EXPECT_EQ(item.GetPoint(1), (TZORPto{30000, 7000}));
}

TEST_F(BarcodeItemTest, InspectorRows)
{
  TTestBarcode& item = AddCode(doc, "AB", btCODE39);
  auto base = TZORInpectorBaseTypes::FromBits(~0u);
  auto specific = TZORInpectorTypes::FromBits(~0u);
  item.CheckProp(base, specific);
  using enum TZORInsTypeBase;
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iy1D, iyAngle, iyPadding, iyBackBarcode}));
  EXPECT_EQ(specific, TZORInpectorTypes{TZORInsType::iyBarcode});
  TJSONValue rows = TJSONValue::array();
  item.JsonInspector(base, specific, rows);
  EXPECT_FALSE(TJSONUtils::NotPropExists(rows, 1, Ord(iyBackBarcode)));
  EXPECT_FALSE(TJSONUtils::NotPropExists(rows, 1, Ord(iyPadding)));
  EXPECT_FALSE(TJSONUtils::NotPropExists(rows, 2, Ord(TZORInsType::iyBarcode)));
  EXPECT_NE(TJSONUtils::Dump(rows).indexOf("\"AB\""), -1);
}

// ---------------------------------------------------------------- SVG

TEST_F(BarcodeItemTest, SvgElements)
{
  // One Code 39 letter without digits: start, letter and stop of five bars.
  TTestBarcode& letter = AddCode(doc, "A", btCODE39);
  letter.SetShowNumber(false);
  letter.SetFilled(false);
  doc.RecalcQueued();
  EXPECT_EQ(Elements(SvgOf(letter)).size(), 15);
  letter.SetFilled(true);
  const QStringList lines = SvgOf(letter).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("fill=\"#FFFFFF\" stroke-width=\"0\"/>")));

  // Characters of the markup stay text.
  TTestBarcode& markup = AddCode(doc, "a<&\">b", btCODE128B);
  const QString svg = SvgOf(markup);
  EXPECT_EQ(Elements(svg).count(QStringLiteral("text")), 1);
  EXPECT_NE(svg.indexOf(QStringLiteral("a&lt;&amp;&quot;&gt;b")), -1);

  // POSTNET short bars start at 60 % of the bar height (10 mm).
  TTestBarcode& post = AddCode(doc, "1", btPOSTNET, 0, 0);
  post.SetShowNumber(false);
  post.SetFilled(false);
  doc.RecalcQueued();
  EXPECT_NE(SvgOf(post).indexOf(QStringLiteral("y=\"6\" width=\"0.30\" height=\"4\"")), -1);

  // EAN-13 guard bars reach 0.75 font heights (3 mm) below the others.
  TTestBarcode& ean = AddCode(doc, "4006381333931", btEAN13, 0, 0);
  ean.SetFilled(false);
  const QString e = SvgOf(ean);
  EXPECT_NE(e.indexOf(QStringLiteral("x=\"3\" y=\"0\" width=\"0.30\" height=\"12.25\"")), -1) << e.toStdString();
  EXPECT_EQ(Elements(e).count(QStringLiteral("text")), 3);
  EXPECT_NE(e.indexOf(QStringLiteral("<text x=\"3\" y=\"10\"")), -1);  // the first digit ends at the bars

  // At 90 degrees the texts turn about the reference point (left aligned).
  ean.SetAngle(TZORAngle::ag90);
  EXPECT_NE(SvgOf(ean).indexOf(QStringLiteral("transform=\"rotate(-90 0 0) \"")), -1);
}

TEST_F(BarcodeItemTest, SvgDecodesAtEveryQuarterTurn)
{
  REQUIRE_RSVG();
  struct Case {
    TZORBarType type;
    const char* code;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {btEAN13, "400638133393", "EAN13", "4006381333931"},
      {btEAN8, "5512345", "EAN8", "55123457"},
      {btUPCA, "03600029145", "UPCA", "036000291452"},
      {btUPCE0, "0425261", "UPCE", "04252614"},
      {btCODE39, "CODE-39", "Code39", "CODE-39"},
      {btCODE93, "CODE 93", "Code93", "CODE 93"},
      {btCODABAR, "40156", "Codabar", "40156"},
      {btCODE128AUTO, "Label 12345678", "Code128", "Label 12345678"},
      {btEAN128C, "0123456789", "Code128", "0123456789"},
      {btINTER_25, "123456", "ITF", "123456"},
  };
  // Each code at each quarter turn, centred in a cell of its own on one page.
  constexpr TZORAngle kTurns[] = {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270};
  for (const Case& c : cases) {
    std::vector<TKVNBaseItem*> items;
    for (int k = 0; k < 4; ++k) {
      TTestBarcode& item = AddCode(doc, c.code, c.type, 30000 + 60000 * (k % 2), 30000 + 60000 * (k / 2));
      item.SetHorzAlign(TZORHorzAlign::haCenter);
      item.SetChecksum(c.type == btEAN13 || c.type == btEAN8 || c.type == btUPCA || c.type == btUPCE0);
      item.SetAngle(kTurns[k]);
      items.push_back(&item);
    }
    doc.RecalcQueued();
    const auto reads = codetest::ReadSvg(items, c.format, 120, 120);
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(reads[k].has_value()) << c.code << " at " << 90 * k;
      EXPECT_EQ(reads[k]->text, c.expected) << c.code << " at " << 90 * k;
    }
  }
}

// The width in modules of the items' patterns equals the modules zint draws
// for the same input.
TEST_F(BarcodeItemTest, ModuleCountsEqualZint)
{
  REQUIRE_TOOL(reftool::Available(QStringLiteral("zint")), "zint is not installed");
  struct Case {
    TZORBarType type;
    const char* code;
    bool check;
    QStringList zint;
  };
  const Case cases[] = {
      {btEAN13, "400638133393", true, {"--barcode=EANX", "--data=400638133393"}},
      {btUPCA, "03600029145", true, {"--barcode=UPCA", "--data=03600029145"}},
      {btCODE128B, "Hello", false, {"--barcode=CODE128B", "--data=Hello"}},
      {btCODE93, "TEST93", false, {"--barcode=CODE93", "--data=TEST93"}},
      {btCODE128C, "0123456789", false, {"--barcode=CODE128", "--data=0123456789"}},
  };
  for (const Case& c : cases) {
    TTestBarcode& item = AddCode(doc, c.code, c.type);
    item.SetChecksum(c.check);
    item.SetShowNumber(false);
    item.SetPaddingX(0);
    doc.RecalcQueued();
    ASSERT_TRUE(item.IsValid()) << c.code;
    const std::vector<std::string> rows = reftool::ZintRows(c.zint);
    ASSERT_FALSE(rows.empty()) << c.code;
    std::string row = rows.front();
    while (!row.empty() && row.back() == '0') row.pop_back();
    EXPECT_EQ(item.CodeWidth(), static_cast<std::int32_t>(row.size()) * item.BaseBarWidth()) << c.code;
  }
}
