// The poly-text item: its element list and the text each element gives, the
// code settings and their undo, the GS1 separators read back by zxing-cpp
// from the symbols the item builds, the records (corrupt ones refused
// cleanly), encoder refusals that keep the item loaded, and its SVG.

#include "document/document_test_fixture.h"

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/barcode/barcode1d_test_util.h"
#include "support/barcode_oracle.h"
#include "support/item_test_helpers.h"

using enum TZORPolyType;

namespace {

using PolyTextTest = DocumentTest;

TTestPolyText& AddPoly(TTestDocument& aDoc, std::int64_t x = 10000, std::int64_t y = 10000)
{
  return dynamic_cast<TTestPolyText&>(*aDoc.AddBasePolyText(x, y));
}

// An element led by an application identifier.
TKVNDataPoly* AddAI(TKVNBasePoly& aPoly, const QString& aIA, const QString& aText, bool aParentheses = true)
{
  TKVNDataPoly* e = aPoly.AddElement(aText, QString());
  e->SetIA(aIA);
  e->SetAddParenthesis(aParentheses);
  return e;
}

// (01) fixed, (10) variable, (17) fixed, (21) variable last.
void AddGs1Fields(TKVNBasePoly& aPoly)
{
  AddAI(aPoly, QStringLiteral("01"), QStringLiteral("09501101530003"));
  AddAI(aPoly, QStringLiteral("10"), QStringLiteral("AB12"));
  AddAI(aPoly, QStringLiteral("17"), QStringLiteral("261231"));
  AddAI(aPoly, QStringLiteral("21"), QStringLiteral("77"));
}

std::vector<std::vector<bool>> Modules(const TKVNBasePoly& aPoly)
{
  std::vector<std::vector<bool>> m(static_cast<std::size_t>(aPoly.ModuleRows()));
  for (std::int32_t r = 0; r < aPoly.ModuleRows(); ++r)
    for (std::int32_t c = 0; c < aPoly.ModuleColumns(); ++c) m[r].push_back(aPoly.ModuleDark(r, c));
  return m;
}

std::vector<int> ModuleWidths(const QByteArray& aPattern)
{
  std::vector<int> w = barcode1d_test::HalfModuleWidths(aPattern, 3);
  for (int& v : w) v /= 2;
  return w;
}

}  // namespace

TEST_F(PolyTextTest, ElementTextsAndList)
{
  auto& poly = AddPoly(doc);
  TKVNDataPoly* first = AddAI(poly, QStringLiteral("10"), QStringLiteral("A1"));
  EXPECT_EQ(first->ResText(), QStringLiteral("(10)A1"));
  first->SetAddParenthesis(false);
  EXPECT_EQ(first->ResText(), QStringLiteral("10A1"));
  // A new element: Arial 6 mm black without background; the next takes the
  // style of the one before.
  EXPECT_EQ(first->FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(first->GetBaseFontHeight(), 6000);
  EXPECT_EQ(first->FontColor(), 0xFF000000u);
  EXPECT_FALSE(first->FillBackground());
  first->SetBold(true);
  first->SetFontHeight(4);
  EXPECT_EQ(first->GetBaseFontHeight(), 4000);
  TKVNDataPoly* second = poly.AddElement(QStringLiteral("B2"), QString());
  EXPECT_TRUE(second->Bold());
  EXPECT_EQ(second->GetBaseFontHeight(), 4000);

  // Bindings: a prefixed name binds, a bare one unbinds.
  second->SetField(QStringLiteral("~Price"));
  EXPECT_TRUE(second->IsBound());
  EXPECT_EQ(second->Field(), QStringLiteral("Price"));
  EXPECT_EQ(second->SymFiled(), QStringLiteral("~Price"));
  second->SetField(QStringLiteral("Price"));
  EXPECT_FALSE(second->IsBound());
  EXPECT_TRUE(second->Field().isEmpty());

  // 1-based GetItem and Remove, 0-based Exchange; bad indexes change nothing.
  EXPECT_EQ(poly.GetItem(0), nullptr);
  EXPECT_EQ(poly.GetItem(3), nullptr);
  EXPECT_THROW(poly.GetItem(-1), EArgumentOutOfRange);
  EXPECT_THROW(poly.Remove(3), EArgumentOutOfRange);
  EXPECT_THROW(poly.Exchange(0, 2), EArgumentOutOfRange);
  EXPECT_EQ(poly.ItemCount(), 2);
  poly.Exchange(0, 1);
  EXPECT_EQ(poly.GetItem(1), second);
  poly.Remove(1);
  EXPECT_EQ(poly.GetItem(1), first);
  EXPECT_EQ(poly.ItemCount(), 1);
}

TEST_F(PolyTextTest, TextLayoutFromMeasuredRuns)
{
  auto& poly = AddPoly(doc, 20000, 10000);
  poly.AddElement(QStringLiteral("AB"), QString())->SetFontHeight(4);   // 2 x 2 mm wide, 4 mm high
  poly.AddElement(QStringLiteral("CDE"), QString())->SetFontHeight(6);  // 3 x 3 mm, 6 mm
  poly.SetPaddingX(1);
  poly.SetPaddingY(0.5f);
  doc.RecalcQueued();
  EXPECT_EQ(poly.LineWidth(), 13000);
  EXPECT_EQ(poly.LineHeight(), 6000);
  EXPECT_EQ(poly.BoundsRect(), TZORRect::Create(20000, 10000, 35000, 17000));
  poly.SetHorzAlign(TZORHorzAlign::haRight);
  EXPECT_EQ(poly.BoundsRect(), TZORRect::Create(5000, 10000, 20000, 17000));
  // The radius is held to half the tallest run.
  poly.SetRadio(10);
  EXPECT_EQ(poly.GetBaseRadio(), 3000);
}

TEST_F(PolyTextTest, CodeSettingsAndTheirUndo)
{
  auto& poly = AddPoly(doc);
  poly.AddElement(QStringLiteral("CODE"), QString());
  poly.SetPolyType(poBarcode);
  EXPECT_EQ(poly.BaseBarHeight(), 10000);
  EXPECT_EQ(poly.BaseBarWidth(), 300);
  poly.SetVertAlign(TZORVertAlign::vaCenter);
  EXPECT_EQ(poly.VertAlign(), TZORVertAlign::vaTop);

  poly.SetPolyType(poQR);
  EXPECT_EQ(poly.BaseBarHeight(), 300);
  poly.SetBarWidth(0.5f);
  EXPECT_EQ(poly.BaseBarHeight(), 1500);
  poly.SetBarHeight(0.3f);
  EXPECT_EQ(poly.BaseBarWidth(), 190);

  // Undo puts the module sizes back through the item's own setters.
  doc.Undo();
  EXPECT_EQ(poly.BaseBarWidth(), 500);
  EXPECT_EQ(poly.BaseBarHeight(), 1500);
  poly.SetBarWidthFactor(1);
  EXPECT_EQ(poly.BaseBarHeight(), 500);
  doc.Undo();
  EXPECT_FLOAT_EQ(poly.GetBarWidthFactor(), 3.0f);

  poly.SetPolyType(poText);
  EXPECT_TRUE(poly.BarCode().isEmpty());
}

// A variable-length field that is not last ends with the separator; fixed
// fields and the last field do not. Plain Code 128 is no GS1 symbol: nothing
// is added there.
TEST_F(PolyTextTest, Gs1SeparatorsInTheCodeContent)
{
  auto& poly = AddPoly(doc);
  AddGs1Fields(poly);
  EXPECT_EQ(poly.GetCodeText(), QStringLiteral("(01)09501101530003(10)AB12(17)261231(21)77"));
  const QString gs(QChar(0x1D));
  poly.SetPolyType(poQR);
  EXPECT_EQ(poly.CodeContent(), QStringLiteral("(01)09501101530003(10)AB12") + gs + QStringLiteral("(17)261231(21)77"));
  poly.SetPolyType(poBarcode);
  poly.SetCodeType(TZORBarType::btCODE128AUTO);
  EXPECT_EQ(poly.CodeContent(), poly.GetCodeText());
  poly.SetCodeType(TZORBarType::btEAN128AUTO);
  EXPECT_EQ(poly.CodeContent(), QStringLiteral("(01)09501101530003(10)AB12") + gs + QStringLiteral("(17)261231(21)77"));

  EXPECT_TRUE(polytext::FixedLengthAI(QStringLiteral("01")));
  EXPECT_TRUE(polytext::FixedLengthAI(QStringLiteral("3103")));
  EXPECT_FALSE(polytext::FixedLengthAI(QStringLiteral("10")));
  EXPECT_FALSE(polytext::FixedLengthAI(QStringLiteral("")));
  EXPECT_FALSE(polytext::FixedLengthAI(QStringLiteral("A1")));
}

TEST_F(PolyTextTest, Gs1CodesReadBackByZxing)
{
  REQUIRE_DECODER();
  // What a scanner transmits: the fields without parentheses, GS after the
  // variable-length lot number.
  const std::string expected = std::string("0109501101530003") + "10AB12" + '\x1d' + "17261231" + "2177";
  for (TZORBarType type : {TZORBarType::btEAN128AUTO, TZORBarType::btEAN128A, TZORBarType::btEAN128B}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto& poly = AddPoly(doc);
    AddGs1Fields(poly);
    poly.SetPolyType(poBarcode);
    poly.SetCodeType(type);
    doc.RecalcQueued();
    ASSERT_TRUE(poly.IsValid()) << poly.CodeProblem().toStdString();
    const auto read = oracle::Decode(oracle::RenderBars(ModuleWidths(poly.DrCode())), "Code128");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->symbologyIdentifier, "]C1");
    EXPECT_EQ(barcode1d_test::Bytes(read->bytes), expected);
  }
  // Numeric fields only, in subset C: each variable field of whole pairs.
  {
    auto& poly = AddPoly(doc);
    AddAI(poly, QStringLiteral("10"), QStringLiteral("1234"));
    AddAI(poly, QStringLiteral("17"), QStringLiteral("261231"));
    poly.SetPolyType(poBarcode);
    poly.SetCodeType(TZORBarType::btEAN128C);
    doc.RecalcQueued();
    ASSERT_TRUE(poly.IsValid()) << poly.CodeProblem().toStdString();
    const auto read = oracle::Decode(oracle::RenderBars(ModuleWidths(poly.DrCode())), "Code128");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->symbologyIdentifier, "]C1");
    EXPECT_EQ(barcode1d_test::Bytes(read->bytes), std::string("101234\x1d") + "17261231");
  }
  // QR and DataMatrix carry the text as it stands with GS after the lot.
  const std::string text = std::string("(01)09501101530003(10)AB12\x1d") + "(17)261231(21)77";
  for (auto [type, format] : {std::pair{poQR, "QRCode"}, std::pair{poDataMatrix, "DataMatrix"}}) {
    SCOPED_TRACE(format);
    auto& poly = AddPoly(doc);
    AddGs1Fields(poly);
    poly.SetPolyType(type);
    doc.RecalcQueued();
    ASSERT_TRUE(poly.IsValid());
    const auto read = oracle::Decode(oracle::RenderMatrix(Modules(poly)), format);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(barcode1d_test::Bytes(read->bytes), text);
  }
}

TEST_F(PolyTextTest, RecordsRoundTripAndCorruptOnesFailCleanly)
{
  auto& poly = AddPoly(doc, 4000, 6000);
  AddGs1Fields(poly);
  poly.GetItem(2)->SetField(QStringLiteral("~Lot"));
  poly.GetItem(2)->SetFormat(QStringLiteral("X"));
  poly.SetPolyType(poDataMatrix);
  poly.SetData(QStringLiteral("\u00ACmain"));
  poly.SetPaddingX(1.5f);
  poly.SetHorzAlign(TZORHorzAlign::haCenter);
  poly.SetAngle(TZORAngle::ag90);
  doc.RecalcQueued();

  const QByteArray record = RecordOf(poly);
  auto& copy = dynamic_cast<TTestPolyText&>(*CreateTestItem(doc, TZORItemType::itPolyText));
  ReadInto(copy, record, TZORReadType::rdNormal);
  doc.RecalcQueued();
  EXPECT_EQ(RecordOf(copy), record);
  EXPECT_EQ(copy.WriteJson(), poly.WriteJson());
  EXPECT_EQ(copy.BoundsRect(), poly.BoundsRect());
  EXPECT_EQ(copy.GetItem(2)->Field(), QStringLiteral("Lot"));

  auto& fromJson = dynamic_cast<TTestPolyText&>(*CreateTestItem(doc, TZORItemType::itPolyText));
  fromJson.ReadJson(3200, poly.WriteJson());
  doc.RecalcQueued();
  EXPECT_EQ(RecordOf(fromJson), record);

  // A record of version 3009 has no DataMatrix size and shape.
  QByteArray box;
  {
    TZORBinaryWriter bW(&box);
    poly.TKVNBaseItem::WriteData(bW);
  }
  // Type code, base record, three Int16, three Int32, "\u00ACmain" (7 bytes),
  // three Int32 and an Int16.
  const qsizetype dmAt = 4 + box.size() + 3 * 2 + 3 * 4 + 7 + 3 * 4 + 2;
  QByteArray old = record;
  old.remove(dmAt, 5);
  auto& older = dynamic_cast<TTestPolyText&>(*CreateTestItem(doc, TZORItemType::itPolyText));
  TZORBinaryReader oldReader(old.mid(4));
  older.ReadData(3009, oldReader, TZORReadType::rdNormal);
  EXPECT_TRUE(oldReader.AtEnd());
  EXPECT_EQ(older.DMSize(), TECC200Size::ecc200_Autosize);
  EXPECT_EQ(older.ItemCount(), 4);

  // A poly type out of range, and an element count larger than the record.
  QByteArray badType = record;
  badType[4 + box.size()] = 9;
  EXPECT_THROW(ReadInto(*CreateTestItem(doc, TZORItemType::itPolyText), badType, TZORReadType::rdNormal),
               EZORReadError);
  QByteArray badCount = record.left(record.size());
  const qsizetype countAt = dmAt + 5 + 3 * 4 + 4 + 3 + 4;
  badCount[countAt + 3] = 0x10;
  EXPECT_THROW(ReadInto(*CreateTestItem(doc, TZORItemType::itPolyText), badCount, TZORReadType::rdNormal),
               EZORReadError);
  EXPECT_THROW(ReadInto(*CreateTestItem(doc, TZORItemType::itPolyText), record.left(record.size() - 3),
                        TZORReadType::rdNormal),
               EZORReadError);
  EXPECT_THROW(fromJson.ReadJson(3200, TJSONValue{{"Type", 20}, {"PolyType", 7}}), EZORReadError);
  EXPECT_THROW(fromJson.ReadJson(3200, TJSONValue{{"Type", 20}, {"Items", {1, 2}}}), EZORReadError);
}

// A text no symbol can hold loads, is marked invalid and tells why; nothing
// is raised.
TEST_F(PolyTextTest, EncoderRefusalsKeepTheItem)
{
  auto& poly = AddPoly(doc);
  poly.AddElement(QString(8000, QLatin1Char('x')), QString());
  for (TZORPolyType type : {poQR, poDataMatrix}) {
    poly.SetPolyType(type);
    EXPECT_NO_THROW(doc.RecalcQueued());
    EXPECT_FALSE(poly.IsValid());
    EXPECT_FALSE(poly.CodeProblem().isEmpty());
    const QByteArray record = RecordOf(poly);
    auto& copy = dynamic_cast<TTestPolyText&>(*CreateTestItem(doc, TZORItemType::itPolyText));
    EXPECT_NO_THROW(ReadInto(copy, record, TZORReadType::rdNormal));
    EXPECT_FALSE(copy.IsValid());
  }
  poly.SetPolyType(poBarcode);
  poly.SetCodeType(TZORBarType::btEAN13);
  doc.RecalcQueued();
  EXPECT_FALSE(poly.IsValid());
  poly.SetFilled(true);
  EXPECT_EQ(SvgOf(poly).count(QStringLiteral("<rect")), 1);
}

TEST_F(PolyTextTest, SvgOfTextAndCodes)
{
  auto& poly = AddPoly(doc, 10000, 10000);
  poly.SetFilled(false);
  poly.AddElement(QStringLiteral("a<b"), QString())->SetFontHeight(4);
  TKVNDataPoly* cd = poly.AddElement(QStringLiteral("cd"), QString());
  cd->SetBackColor(0xFFFF0000);
  cd->SetFillBackground(true);
  cd->SetFontHeight(6);
  poly.AddElement(QStringLiteral("e"), QString());
  doc.RecalcQueued();
  QString svg = SvgOf(poly);
  EXPECT_FALSE(svg.contains(QStringLiteral("<rect")));
  EXPECT_EQ(svg.count(QStringLiteral("<text")), 3);
  EXPECT_TRUE(svg.contains(QStringLiteral(">a&lt;b</text>")));
  EXPECT_FALSE(svg.contains(QStringLiteral("#FF0000"), Qt::CaseInsensitive));
  // x: 10, then + 3 x 2 mm, then + 2 x 3 mm.
  EXPECT_TRUE(svg.contains(QStringLiteral(" x=\"10\" ")));
  EXPECT_TRUE(svg.contains(QStringLiteral(" x=\"16\" ")));
  EXPECT_TRUE(svg.contains(QStringLiteral(" x=\"22\" ")));
  poly.SetAngle(TZORAngle::ag180);
  svg = SvgOf(poly);
  EXPECT_EQ(svg.count(QStringLiteral(" transform=\"rotate(-180 ")), 3);
  EXPECT_TRUE(svg.contains(QStringLiteral(" x=\"4\" ")));

  // A filled frame with radius 0 keeps a lone blank for the corners.
  poly.SetAngle(TZORAngle::ag0);
  poly.SetFilled(true);
  svg = SvgOf(poly);
  EXPECT_EQ(svg.count(QStringLiteral("<rect")), 1);
  EXPECT_FALSE(svg.contains(QStringLiteral(" rx=")));

  // One rect per dark module, in 0.3 mm steps.
  poly.SetFilled(false);
  poly.SetPolyType(poDataMatrix);
  doc.RecalcQueued();
  std::int32_t dark = 0;
  for (std::int32_t r = 0; r < poly.ModuleRows(); ++r)
    for (std::int32_t c = 0; c < poly.ModuleColumns(); ++c) dark += poly.ModuleDark(r, c) ? 1 : 0;
  svg = SvgOf(poly);
  EXPECT_EQ(svg.count(QStringLiteral("<rect")), dark);
  EXPECT_TRUE(svg.contains(QStringLiteral("width=\"0.30\" height=\"0.30\"")));
}
