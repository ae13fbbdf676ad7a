// Property edits of the item-specific rows (Kind 2): for each field of each
// kind, the edit changes the item exactly as calling the field's setter does,
// answers the value the item now holds, and is one undo step that gives the
// item back its record; values the setter cannot take leave the item as it
// was.

#include "document/document_test_fixture.h"

#include "document/dim_style.h"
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
using I = TZORInsType;

namespace {

// The item's binary record: what undo must give back.
QByteArray SpecRecord(TKVNBaseItem& aItem)
{
  QByteArray bytes;
  TZORBinaryWriter bW(&bytes);
  aItem.Write(bW);
  return bytes;
}

// Where two records part, for a readable failure.
std::string SpecDiff(const QByteArray& a, const QByteArray& b)
{
  qsizetype k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return "records of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes part at " +
         std::to_string(k) + ": " + a.mid(k, 16).toHex().toStdString() + " / " + b.mid(k, 16).toHex().toStdString();
}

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
TSpecSet Setter(F aSet)
{
  return [aSet](TKVNBaseItem& i) { aSet(dynamic_cast<T&>(i)); };
}

// The answer the edit must give: one member, read from the item after it.
template <class T, class F>
TSpecAnswer Reads(const char* aMember, F aRead)
{
  return [aMember, aRead](TKVNBaseItem& i) {
    TJSONValue v = TJSONValue::object();
    auto value = aRead(dynamic_cast<T&>(i));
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
TSpecAnswer Echo(TJSONValue aRequest)
{
  return [aRequest](TKVNBaseItem&) { return aRequest; };
}

// Runs aChange in a batch after which the item is laid out, as the
// document's own edits are.
template <class F>
void SpecLayOut(TTestDocument& d, TKVNBaseItem& aItem, F aChange)
{
  d.BeginUpdate(true);
  aChange();
  d.ItemChanged(3, &aItem);
  d.EndUpdate();
}

struct TSpecCase {
  const char* Name;
  TSpecMake Make;
  TZORInsProp Prop;
  TZORInsType Type;
  int Pos;
  TJSONValue Value;
  TSpecSet Set;
  TSpecAnswer Answer;
};

// ---------------------------------------------------------------- the kinds

TKVNBaseItem* SpecBarcode(TTestDocument& d)
{
  return d.AddBaseBarcode(1000, 1000, QByteArray("12345"), TZORBarType::btCODE128B);
}
TKVNBaseItem* SpecPdf417(TTestDocument& d) { return d.AddBasePDF417(1000, 1000, QByteArray("PDF")); }
TKVNBaseItem* SpecDataMatrix(TTestDocument& d) { return d.AddBaseDataMatrix(1000, 1000, QByteArray("DM")); }
TKVNBaseItem* SpecQr(TTestDocument& d) { return d.AddBaseQRCode(1000, 1000, QStringLiteral("QR")); }
TKVNBaseItem* SpecText(TTestDocument& d) { return d.AddBaseText(1000, 1000); }
TKVNBaseItem* SpecImage(TTestDocument& d)
{
  return d.AddTestBox(d.CreateItemOfType(TZORItemType::itImage), 0, 0, 8000, 8000);
}
TKVNBaseItem* SpecConnector(TTestDocument& d)
{
  TKVNBaseItem* a = d.AddBaseRectangle(0, 0, 10000, 10000);
  TKVNBaseItem* b = d.AddBaseRectangle(30000, 0, 10000, 10000);
  return d.AddBaseLink(a->InID(), b->InID(), 1, 1, TZOLinkType::ltDirLine);
}
TKVNBaseItem* SpecPolyLine(TTestDocument& d) { return d.AddBasePolyLine({0, 0, 10000, 0, 10000, 10000}); }
TKVNBaseItem* SpecTable(TTestDocument& d) { return d.AddBaseTable(0, 0, 40000, 20000); }
TKVNBaseItem* SpecPolyText(TTestDocument& d) { return d.AddBasePolyText(1000, 1000); }
// A poly-text showing a linear code: the bar fields apply to codes only.
TKVNBaseItem* SpecPolyCode(TTestDocument& d)
{
  auto* poly = dynamic_cast<TKVNBasePoly*>(d.AddBasePolyText(1000, 1000));
  poly->SetPolyType(TZORPolyType::poBarcode);
  return poly;
}
TKVNBaseItem* SpecRank(TTestDocument& d) { return d.AddBaseRank(1000, 1000, 30000, 6000); }
TKVNBaseItem* SpecLevel(TTestDocument& d)
{
  return d.AddTestBox(d.CreateItemOfType(TZORItemType::itLevel), 1000, 1000, 20000, 20000);
}
TKVNBaseItem* SpecNutri(TTestDocument& d) { return d.AddBaseNutriScore(0, 0, 40000, 20000); }
TKVNBaseItem* SpecArrow(TTestDocument& d)
{
  return d.AddTestBox(d.CreateItemOfType(TZORItemType::itArrowLine), 0, 0, 20000, 0);
}
TKVNBaseItem* SpecSymbol(TTestDocument& d) { return d.AddBaseSymbol(1000, 1000); }
TKVNBaseItem* SpecSector(TTestDocument& d) { return d.AddBaseSector(10000, 10000, 5000, 0, 90); }
TKVNBaseItem* SpecDim(TTestDocument& d)
{
  TKVNDimStyle::Create(d, false);  // a second style to choose
  return TKVNBaseItem::Create<TTestDimension>(d, false);
}
TKVNBaseItem* SpecPackage(TTestDocument& d) { return d.AddBasePackage(0, 0, 30000, 20000); }

using BC = TKVNBaseBarcode;
using C2 = TKVNBase2DCode;
using PD = TKVNBasePDF417;
using IM = TKVNBaseImage;
using LK = TKVNBaseLink;
using TB = TKVNBaseTable;
using PT = TKVNBasePoly;
using RK = TKVNBaseRank;
using LV = TKVNBaseLevel;
using NS = TKVNBaseNutri;
using AL = TKVNBaseArrowLine;
using SY = TKVNBaseSymbol;
using SE = TKVNBaseSector;
using DI = TKVNBaseDim;
using PK = TKVNBasePackage;

constexpr std::int64_t kSpecColour = 0x80FF8040;

// Every field of the specific rows, with a value that changes the item.
std::vector<TSpecCase> SpecCases()
{
  const TJSONValue colour = SpecVal("i64", kSpecColour);
  const TAlphaColor c = static_cast<TAlphaColor>(kSpecColour);
  const auto ext = [](double v) { return SpecVal("ext", v); };
  const auto num = [](std::int64_t v) { return SpecVal("int", v); };
  const auto txt = [](const char* v) { return SpecVal("txt", v); };
  const auto bol = [](bool v) { return SpecVal("bol", v); };
  const auto code2d = [&](const char* aName, TSpecMake aMake, int aWidthPos) {
    return std::vector<TSpecCase>{
        {aName, aMake, ipFloat, I::iyBarcode, aWidthPos, ext(0.8), Setter<C2>([](C2& i) { i.SetBarWidth(0.8f); }),
         Reads<C2>("ext", [](C2& i) { return i.GetBarWidth(); })},
        {aName, aMake, ipFloat, I::iyBarcode, aWidthPos + 1, ext(1.5),
         Setter<C2>([](C2& i) { i.SetBarHeight(1.5f); }), Reads<C2>("ext", [](C2& i) { return i.GetBarHeight(); })},
        {aName, aMake, ipFloat, I::iyBarcode, aWidthPos + 2, ext(2.0), Setter<C2>([](C2& i) { i.SetRatio(2.0f); }),
         Reads<C2>("ext", [](C2& i) { return i.Ratio(); })},
    };
  };

  std::vector<TSpecCase> cases = {
      // 1D barcode
      {"bar font height", SpecBarcode, ipFloat, I::iyBarcode, 1, ext(4.5),
       Setter<BC>([](BC& i) { i.SetFontHeight(4.5f); }), Reads<BC>("ext", [](BC& i) { return i.FontHeight(); })},
      {"bar width", SpecBarcode, ipFloat, I::iyBarcode, 5, ext(0.5), Setter<BC>([](BC& i) { i.SetBarWidth(0.5f); }),
       Reads<BC>("ext", [](BC& i) { return i.GetBarWidth(); })},
      {"bar height", SpecBarcode, ipFloat, I::iyBarcode, 6, ext(15.0),
       Setter<BC>([](BC& i) { i.SetBarHeight(15.0f); }), Reads<BC>("ext", [](BC& i) { return i.GetBarHeight(); })},
      // Above the symbology's highest factor: the setter holds it to 6.
      {"bar factor", SpecBarcode, ipFloat, I::iyBarcode, 9, ext(7.0),
       Setter<BC>([](BC& i) { i.SetBarWidthFactor(7.0f); }),
       Reads<BC>("ext", [](BC& i) { return i.GetBarWidthFactor(); })},
      {"bar colour", SpecBarcode, ipColor, I::iyBarcode, 1, colour, Setter<BC>([c](BC& i) { i.SetColor(c); }),
       Echo(colour)},
      {"bar back colour", SpecBarcode, ipColor, I::iyBarcode, 2, colour,
       Setter<BC>([c](BC& i) { i.SetBackColor(c); }), Echo(colour)},
      {"bar digits", SpecBarcode, ipBool, I::iyBarcode, 1, bol(false),
       Setter<BC>([](BC& i) { i.SetShowNumber(false); }), Reads<BC>("bol", [](BC& i) { return i.ShowNumber(); })},
      {"bar check digit", SpecBarcode, ipBool, I::iyBarcode, 2, bol(true),
       Setter<BC>([](BC& i) { i.SetChecksum(true); }), Reads<BC>("bol", [](BC& i) { return i.Checksum(); })},
      {"bar filled", SpecBarcode, ipBool, I::iyBarcode, 3, bol(false), Setter<BC>([](BC& i) { i.SetFilled(false); }),
       Reads<BC>("bol", [](BC& i) { return i.Filled(); })},
      // The code goes through the single-byte code page: the CJK sign is lost.
      {"bar code", SpecBarcode, ipCode, I::iyBarcode, 0, txt("Caf\xC3\xA9-\xE4\xB8\xAD"),
       Setter<BC>([](BC& i) { i.SetBarCode(QByteArray("Caf\xE9-?")); }),
       Reads<BC>("txt", [](BC& i) { return QString::fromUtf8(i.Code().toUtf8()); })},
      {"bar symbology", SpecBarcode, ipList, I::iyBarcode, 1, num(0),
       Setter<BC>([](BC& i) { i.SetCodeType(TZORBarType::btEAN13); }),
       Reads<BC>("int", [](BC& i) { return i.CodeType(); })},
      {"bar font", SpecBarcode, ipList, I::iyBarcode, 3, txt("DejaVu Sans"),
       Setter<BC>([](BC& i) { i.SetFontName(QStringLiteral("DejaVu Sans")); }), Echo(txt("DejaVu Sans"))},
      {"bar angle", SpecBarcode, ipList, I::iyBarcode, 8, num(1),
       Setter<BC>([](BC& i) { i.SetAngle(TZORAngle::ag90); }), Reads<BC>("int", [](BC& i) { return i.GetAngle(); })},
      // A justified code is placed, and stored, as left aligned.
      {"bar align", SpecBarcode, ipAlignHorz, I::iyBarcode, 0, num(1),
       Setter<BC>([](BC& i) { i.SetHorzAlign(TZORHorzAlign::haCenter); }),
       Reads<BC>("int", [](BC& i) { return i.HorzAlign(); })},
      // PDF417
      {"pdf417 code", SpecPdf417, ipMemo, I::iyBarcode, 10, txt("Stra\xC3\x9F" "e"),
       Setter<PD>([](PD& i) { i.SetCode(QStringLiteral(u"Straße")); }),
       Reads<PD>("txt", [](PD& i) { return i.Code(); })},
      {"pdf417 truncated", SpecPdf417, ipBool, I::iyBarcode, 4, bol(true),
       Setter<PD>([](PD& i) { i.SetTruncated(true); }), Reads<PD>("bol", [](PD& i) { return i.Truncated(); })},
      // Two rows become the smallest row count the setter takes.
      {"pdf417 rows", SpecPdf417, ipInt, I::iyBarcode, 4, num(2),
       Setter<PD>([](PD& i) { i.SetRowCount(2); }), Reads<PD>("int", [](PD& i) { return i.RowCount(); })},
      {"pdf417 columns", SpecPdf417, ipInt, I::iyBarcode, 5, num(4),
       Setter<PD>([](PD& i) { i.SetColCount(4); }), Reads<PD>("int", [](PD& i) { return i.ColCount(); })},
      // DataMatrix: the CJK sign has no byte in the code page, the euro sign has.
      {"datamatrix code", SpecDataMatrix, ipMemo, I::iyBarcode, 11, txt("\xE4\xB8\xAD\xE2\x82\xAC"),
       Setter<C2>([](C2& i) { i.SetCode(QStringLiteral(u"?€")); }),
       Reads<C2>("txt", [](C2& i) { return i.Code(); })},
      {"qr code", SpecQr, ipMemo, I::iyBarcode, 12, txt("\xE4\xB8\xAD"),
       Setter<C2>([](C2& i) { i.SetCode(QStringLiteral(u"中")); }), Reads<C2>("txt", [](C2& i) { return i.Code(); })},
      // Text
      {"text bold", SpecText, ipBool, I::iyText, 1, bol(true),
       Setter<TKVNBaseText>([](TKVNBaseText& i) { i.SetBold(true); }),
       Reads<TKVNBaseText>("bol", [](TKVNBaseText& i) { return i.GetBold(); })},
      {"text italic", SpecText, ipBool, I::iyText, 2, bol(true),
       Setter<TKVNBaseText>([](TKVNBaseText& i) { i.SetItalic(true); }),
       Reads<TKVNBaseText>("bol", [](TKVNBaseText& i) { return i.GetItalic(); })},
      // Image: radius and padding answer the request, not what the height
      // leaves of it.
      {"image radius", SpecImage, ipFloat, I::iyImage, 6, ext(50.0), Setter<IM>([](IM& i) { i.SetRadio(50.0f); }),
       Echo(ext(50.0))},
      {"image padding", SpecImage, ipFloat, I::iyImage, 7, ext(1.0), Setter<IM>([](IM& i) { i.SetPadding(1.0f); }),
       Echo(ext(1.0))},
      {"image aspect", SpecImage, ipBool, I::iyImage, 1, bol(false), Setter<IM>([](IM& i) { i.SetAspectRatio(false); }),
       Reads<IM>("bol", [](IM& i) { return i.AspectRatio(); })},
      {"image embedded", SpecImage, ipBool, I::iyImage, 2, bol(false), Setter<IM>([](IM& i) { i.SetEmbeded(false); }),
       Reads<IM>("bol", [](IM& i) { return i.Embeded(); })},
      {"image filter", SpecImage, ipList, I::iyImage, 4, num(2),
       Setter<IM>([](IM& i) { i.SetFilter(TZORImgFilter::ifBlackWhite); }),
       Reads<IM>("int", [](IM& i) { return i.Filter(); })},
      {"image frame", SpecImage, ipList, I::iyImage, 5, num(2),
       Setter<IM>([](IM& i) { i.SetFrame(TZORFrame::pfCircle); }), Reads<IM>("int", [](IM& i) { return i.Frame(); })},
      // Connector and open-item terminators
      {"link from colour", SpecConnector, ipColor, I::iyLink, 1, colour,
       Setter<LK>([c](LK& i) { i.SetFromColor(c); }), Echo(colour)},
      {"link to colour", SpecConnector, ipColor, I::iyLink, 2, colour, Setter<LK>([c](LK& i) { i.SetToColor(c); }),
       Echo(colour)},
      {"link from end", SpecConnector, ipList, I::iyLink, 1, num(3),
       Setter<LK>([](LK& i) { i.SetFromType(TZORTermType::ttArrow); }),
       Reads<LK>("int", [](LK& i) { return i.FromType(); })},
      {"link to end", SpecConnector, ipList, I::iyLink, 2, num(4),
       Setter<LK>([](LK& i) { i.SetToType(TZORTermType::ttFillArrow); }),
       Reads<LK>("int", [](LK& i) { return i.ToType(); })},
      {"polyline from colour", SpecPolyLine, ipColor, I::iyLink, 3, colour,
       Setter<IZORSTerm>([c](IZORSTerm& i) { i.SetFromColor(c); }), Echo(colour)},
      {"polyline to colour", SpecPolyLine, ipColor, I::iyLink, 4, colour,
       Setter<IZORSTerm>([c](IZORSTerm& i) { i.SetToColor(c); }), Echo(colour)},
      {"polyline from end", SpecPolyLine, ipList, I::iyLink, 3, num(5),
       Setter<IZORSTerm>([](IZORSTerm& i) { i.SetFromType(TZORTermType::ttSquare); }),
       Reads<IZORSTerm>("int", [](IZORSTerm& i) { return i.GetFromType(); })},
      {"polyline to end", SpecPolyLine, ipList, I::iyLink, 4, num(1),
       Setter<IZORSTerm>([](IZORSTerm& i) { i.SetToType(TZORTermType::ttCircle); }),
       Reads<IZORSTerm>("int", [](IZORSTerm& i) { return i.GetToType(); })},
      // Table and its title
      {"table title", SpecTable, ipText, I::iyTable, 1, txt("Orders"),
       Setter<TB>([](TB& i) { i.Title().SetText(QStringLiteral("Orders")); }),
       Reads<TB>("txt", [](TB& i) { return i.Title().Text(); })},
      {"table title height", SpecTable, ipFloat, I::iyTable, 1, ext(7.0),
       Setter<TB>([](TB& i) { i.Title().SetHeight(7.0f); }),
       Reads<TB>("ext", [](TB& i) { return i.Title().Height(); })},
      {"table title font height", SpecTable, ipFloat, I::iyTable, 2, ext(6.0),
       Setter<TB>([](TB& i) { i.Title().SetFontHeight(6.0f); }),
       Reads<TB>("ext", [](TB& i) { return i.Title().FontHeight(); })},
      {"table grid width", SpecTable, ipFloat, I::iyTable, 3, ext(0.3), Setter<TB>([](TB& i) { i.SetGridWidth(0.3f); }),
       Reads<TB>("ext", [](TB& i) { return i.GridWidth(); })},
      {"table padding x", SpecTable, ipFloat, I::iyTable, 10, ext(1.0), Setter<TB>([](TB& i) { i.SetPaddingX(1.0f); }),
       Reads<TB>("ext", [](TB& i) { return i.GetPaddingX(); })},
      {"table padding y", SpecTable, ipFloat, I::iyTable, 11, ext(0.5), Setter<TB>([](TB& i) { i.SetPaddingY(0.5f); }),
       Reads<TB>("ext", [](TB& i) { return i.GetPaddingY(); })},
      {"table grid colour", SpecTable, ipColor, I::iyTable, 1, colour, Setter<TB>([c](TB& i) { i.SetGridColor(c); }),
       Echo(colour)},
      {"table title back", SpecTable, ipColor, I::iyTable, 2, colour,
       Setter<TB>([c](TB& i) { i.Title().SetBackColor(c); }), Echo(colour)},
      {"table title font colour", SpecTable, ipColor, I::iyTable, 3, colour,
       Setter<TB>([c](TB& i) { i.Title().SetFontColor(c); }), Echo(colour)},
      {"table title shown", SpecTable, ipBool, I::iyTable, 1, bol(true),
       Setter<TB>([](TB& i) { i.Title().SetVisible(true); }),
       Reads<TB>("bol", [](TB& i) { return i.Title().Visible(); })},
      {"table title bold", SpecTable, ipBool, I::iyTable, 2, bol(true),
       Setter<TB>([](TB& i) { i.Title().SetBold(true); }), Reads<TB>("bol", [](TB& i) { return i.Title().Bold(); })},
      {"table title italic", SpecTable, ipBool, I::iyTable, 3, bol(true),
       Setter<TB>([](TB& i) { i.Title().SetItalic(true); }),
       Reads<TB>("bol", [](TB& i) { return i.Title().Italic(); })},
      {"table title underline", SpecTable, ipBool, I::iyTable, 4, bol(true),
       Setter<TB>([](TB& i) { i.Title().SetUnderline(true); }),
       Reads<TB>("bol", [](TB& i) { return i.Title().Underline(); })},
      {"table title filled", SpecTable, ipBool, I::iyTable, 5, bol(true),
       Setter<TB>([](TB& i) { i.Title().SetFillBackground(true); }),
       Reads<TB>("bol", [](TB& i) { return i.Title().FillBackground(); })},
      {"table fixed size", SpecTable, ipBool, I::iyTable, 6, bol(false), Setter<TB>([](TB& i) { i.SetFixedSize(false); }),
       Reads<TB>("bol", [](TB& i) { return i.FixedSize(); })},
      // Alpha 300: only its low byte, 44, counts.
      {"table title alpha", SpecTable, ipAlpha, I::iyTable, 1, num(300),
       Setter<TB>([](TB& i) { i.Title().SetBackColor((i.Title().BackColor() & 0x00FFFFFFu) | 0x2C000000u); }),
       Echo(num(44))},
      {"table detail", SpecTable, ipList, I::iyTable, 1, txt("Lines"),
       Setter<TB>([](TB& i) { i.SetDetail(QStringLiteral("Lines")); }), Echo(txt("Lines"))},
      {"table title font", SpecTable, ipList, I::iyTable, 2, txt("DejaVu Sans"),
       Setter<TB>([](TB& i) { i.Title().SetFontName(QStringLiteral("DejaVu Sans")); }),
       Reads<TB>("txt", [](TB& i) { return i.Title().FontName(); })},
      {"table grid", SpecTable, ipList, I::iyTable, 5, num(1),
       Setter<TB>([](TB& i) { i.SetGridType(TKVNGrid::gtVert); }), Reads<TB>("int", [](TB& i) { return i.GridType(); })},
      // Poly-text
      {"poly bar width", SpecPolyCode, ipFloat, I::iyPolyText, 5, ext(0.5),
       Setter<PT>([](PT& i) { i.SetBarWidth(0.5f); }), Reads<PT>("ext", [](PT& i) { return i.GetBarWidth(); })},
      {"poly bar height", SpecPolyCode, ipFloat, I::iyPolyText, 6, ext(12.0),
       Setter<PT>([](PT& i) { i.SetBarHeight(12.0f); }), Reads<PT>("ext", [](PT& i) { return i.GetBarHeight(); })},
      {"poly factor", SpecPolyCode, ipFloat, I::iyPolyText, 9, ext(2.5),
       Setter<PT>([](PT& i) { i.SetBarWidthFactor(2.5f); }),
       Reads<PT>("ext", [](PT& i) { return i.GetBarWidthFactor(); })},
      {"poly digits", SpecPolyText, ipBool, I::iyPolyText, 1, bol(false),
       Setter<PT>([](PT& i) { i.SetShowNumber(false); }), Reads<PT>("bol", [](PT& i) { return i.ShowNumber(); })},
      {"poly check digit", SpecPolyText, ipBool, I::iyPolyText, 2, bol(true),
       Setter<PT>([](PT& i) { i.SetChecksum(true); }), Reads<PT>("bol", [](PT& i) { return i.Checksum(); })},
      {"poly data", SpecPolyText, ipList, I::iyPolyText, 1, txt("\xC2\xACLines"),
       Setter<PT>([](PT& i) { i.SetData(QStringLiteral(u"¬Lines")); }),
       Reads<PT>("txt", [](PT& i) { return i.SymData(); })},
      {"poly symbology", SpecPolyText, ipList, I::iyPolyText, 2, num(1),
       Setter<PT>([](PT& i) { i.SetCodeType(TZORBarType::btEAN8); }),
       Reads<PT>("int", [](PT& i) { return i.CodeType(); })},
      {"poly angle", SpecPolyText, ipList, I::iyPolyText, 8, num(2),
       Setter<PT>([](PT& i) { i.SetAngle(TZORAngle::ag180); }), Reads<PT>("int", [](PT& i) { return i.GetAngle(); })},
      {"poly kind", SpecPolyText, ipList, I::iyPolyText, 10, num(1),
       Setter<PT>([](PT& i) { i.SetPolyType(TZORPolyType::poBarcode); }),
       Reads<PT>("int", [](PT& i) { return i.PolyType(); })},
      // Rank
      {"rank x", SpecRank, ipFloat, I::iyRank, 1, ext(12.0),
       Setter<RK>([](RK& i) { i.SetPointX(1, 12.0f); }), Reads<RK>("ext", [](RK& i) { return i.GetPointX(1); })},
      {"rank y", SpecRank, ipFloat, I::iyRank, 2, ext(7.0),
       Setter<RK>([](RK& i) { i.SetPointY(1, 7.0f); }), Reads<RK>("ext", [](RK& i) { return i.GetPointY(1); })},
      {"rank empty colour", SpecRank, ipColor, I::iyRank, 1, colour, Setter<RK>([c](RK& i) { i.SetEmptyColor(c); }),
       Echo(colour)},
      {"rank draw empty", SpecRank, ipBool, I::iyRank, 3, bol(false), Setter<RK>([](RK& i) { i.SetDrawEmpty(false); }),
       Reads<RK>("bol", [](RK& i) { return i.DrawEmpty(); })},
      // More than 50 symbols: the setter holds the maximum to 50.
      {"rank maximum", SpecRank, ipInt, I::iyRank, 4, num(70), Setter<RK>([](RK& i) { i.SetMaximum(70); }),
       Reads<RK>("int", [](RK& i) { return i.Maximum(); })},
      {"rank value", SpecRank, ipInt, I::iyRank, 5, num(2), Setter<RK>([](RK& i) { i.SetPosition(2); }),
       Reads<RK>("int", [](RK& i) { return i.Position(); })},
      {"rank empty alpha", SpecRank, ipAlpha, I::iyRank, 2, num(0x40),
       Setter<RK>([](RK& i) { i.SetEmptyColor((i.EmptyColor() & 0x00FFFFFFu) | 0x40000000u); }), Echo(num(0x40))},
      {"rank symbol", SpecRank, ipList, I::iyRank, 6, num(2),
       Setter<RK>([](RK& i) { i.SetRankType(TZORRankType::rtStar); }),
       Reads<RK>("int", [](RK& i) { return i.RankType(); })},
      {"rank place", SpecRank, ipList, I::iyRank, 8, num(3),
       Setter<RK>([](RK& i) { i.SetRankPos(TZORRankPos::rpVertRight); }),
       Reads<RK>("int", [](RK& i) { return i.RankPos(); })},
      // Level
      {"level text", SpecLevel, ipText, I::iyLevel, 1, txt("Tank"),
       Setter<LV>([](LV& i) { i.SetText(QStringLiteral("Tank")); }), Reads<LV>("txt", [](LV& i) { return i.GetText(); })},
      {"level x", SpecLevel, ipFloat, I::iyLevel, 1, ext(3.0), Setter<LV>([](LV& i) { i.SetPointX(1, 3.0f); }),
       Reads<LV>("ext", [](LV& i) { return i.GetPointX(1); })},
      {"level y", SpecLevel, ipFloat, I::iyLevel, 2, ext(4.0), Setter<LV>([](LV& i) { i.SetPointY(1, 4.0f); }),
       Reads<LV>("ext", [](LV& i) { return i.GetPointY(1); })},
      {"level angle gap", SpecLevel, ipFloat, I::iyLevel, 3, ext(30.0), Setter<LV>([](LV& i) { i.SetAngleGap(30.0f); }),
       Reads<LV>("ext", [](LV& i) { return i.AngleGap(); })},
      // Beyond 1000: the setter holds it.
      {"level maximum", SpecLevel, ipFloat, I::iyLevel, 4, ext(5000.0),
       Setter<LV>([](LV& i) { i.SetMaximum(5000.0f); }), Reads<LV>("ext", [](LV& i) { return i.Maximum(); })},
      {"level value", SpecLevel, ipFloat, I::iyLevel, 5, ext(42.0), Setter<LV>([](LV& i) { i.SetValue(42.0f); }),
       Reads<LV>("ext", [](LV& i) { return i.Value(); })},
      {"level colour", SpecLevel, ipColor, I::iyLevel, 1, colour, Setter<LV>([c](LV& i) { i.SetValueColor(c); }),
       Echo(colour)},
      {"level filled", SpecLevel, ipBool, I::iyLevel, 1, bol(false), Setter<LV>([](LV& i) { i.SetFilled(false); }),
       Reads<LV>("bol", [](LV& i) { return i.Filled(); })},
      {"level alpha", SpecLevel, ipAlpha, I::iyLevel, 2, num(0x10),
       Setter<LV>([](LV& i) { i.SetValueColor((i.ValueColor() & 0x00FFFFFFu) | 0x10000000u); }), Echo(num(0x10))},
      {"level kind", SpecLevel, ipList, I::iyLevel, 6, num(2),
       Setter<LV>([](LV& i) { i.SetLevelType(TZORLevelType::ltRadialHorz); }),
       Reads<LV>("int", [](LV& i) { return i.LevelType(); })},
      // Nutri-Score
      {"nutri title", SpecNutri, ipText, I::iyNutriScore, 1, txt("SCORE"),
       Setter<NS>([](NS& i) { i.SetTitle(QStringLiteral("SCORE")); }), Reads<NS>("txt", [](NS& i) { return i.Title(); })},
      {"nutri margin", SpecNutri, ipFloat, I::iyNutriScore, 1, ext(1.5), Setter<NS>([](NS& i) { i.SetMargin(1.5f); }),
       Reads<NS>("ext", [](NS& i) { return i.Margin(); })},
      {"nutri gap", SpecNutri, ipFloat, I::iyNutriScore, 2, ext(0.7), Setter<NS>([](NS& i) { i.SetGap(0.7f); }),
       Reads<NS>("ext", [](NS& i) { return i.Gap(); })},
      {"nutri value gap", SpecNutri, ipFloat, I::iyNutriScore, 3, ext(0.9),
       Setter<NS>([](NS& i) { i.SetGapValue(0.9f); }), Reads<NS>("ext", [](NS& i) { return i.GapValue(); })},
      {"nutri inner radius", SpecNutri, ipFloat, I::iyNutriScore, 4, ext(2.0),
       Setter<NS>([](NS& i) { i.SetInnerRadio(2.0f); }), Reads<NS>("ext", [](NS& i) { return i.InnerRadio(); })},
      {"nutri value colour", SpecNutri, ipColor, I::iyNutriScore, 1, colour,
       Setter<NS>([c](NS& i) { i.SetValueColor(c); }), Echo(colour)},
      {"nutri title colour", SpecNutri, ipColor, I::iyNutriScore, 2, colour,
       Setter<NS>([c](NS& i) { i.SetTitleColor(c); }), Echo(colour)},
      {"nutri letter colour", SpecNutri, ipColor, I::iyNutriScore, 3, colour,
       Setter<NS>([c](NS& i) { i.SetCharColor(c); }), Echo(colour)},
      {"nutri grade A colour", SpecNutri, ipColor, I::iyNutriScore, 5, colour,
       Setter<NS>([c](NS& i) { i.SetGradeColor(0, c); }), Echo(colour)},
      {"nutri grade E colour", SpecNutri, ipColor, I::iyNutriScore, 9, colour,
       Setter<NS>([c](NS& i) { i.SetGradeColor(4, c); }), Echo(colour)},
      {"nutri show title", SpecNutri, ipBool, I::iyNutriScore, 1, bol(false),
       Setter<NS>([](NS& i) { i.SetShowTitle(false); }), Reads<NS>("bol", [](NS& i) { return i.ShowTitle(); })},
      {"nutri black and white", SpecNutri, ipBool, I::iyNutriScore, 2, bol(true),
       Setter<NS>([](NS& i) { i.SetBlackWhite(true); }), Reads<NS>("bol", [](NS& i) { return i.BlackWhite(); })},
      {"nutri grade", SpecNutri, ipList, I::iyNutriScore, 1, num(3), Setter<NS>([](NS& i) { i.SetValChar(3); }),
       Reads<NS>("int", [](NS& i) { return i.ValChar(); })},
      // Arrow line
      {"arrow text", SpecArrow, ipText, I::iyArrowLine, 1, txt("12 m"),
       Setter<AL>([](AL& i) { i.SetText(QStringLiteral("12 m")); }), Reads<AL>("txt", [](AL& i) { return i.GetText(); })},
      {"arrow measures", SpecArrow, ipBool, I::iyArrowLine, 1, bol(true),
       Setter<AL>([](AL& i) { i.SetTextMeasure(true); }), Reads<AL>("bol", [](AL& i) { return i.TextMeasure(); })},
      {"arrow text place", SpecArrow, ipList, I::iyArrowLine, 1, num(1),
       Setter<AL>([](AL& i) { i.SetTextPos(TZORTextPos::tpBelow); }),
       Reads<AL>("int", [](AL& i) { return i.TextPos(); })},
      // Symbol, sector
      {"symbol angle", SpecSymbol, ipFloat, I::iySymbol, 1, ext(45.0), Setter<SY>([](SY& i) { i.SetAngleDeg(45.0f); }),
       Reads<SY>("ext", [](SY& i) { return i.GetAngleDeg(); })},
      {"symbol scale", SpecSymbol, ipFloat, I::iySymbol, 2, ext(2.5), Setter<SY>([](SY& i) { i.SetScale(2.5f); }),
       Reads<SY>("ext", [](SY& i) { return i.Scale(); })},
      {"sector start", SpecSector, ipFloat, I::iySector, 1, ext(30.0), Setter<SE>([](SE& i) { i.SetStartAngle(30.0f); }),
       Reads<SE>("ext", [](SE& i) { return i.StartAngle(); })},
      {"sector sweep", SpecSector, ipFloat, I::iySector, 2, ext(120.0),
       Setter<SE>([](SE& i) { i.SetSweepAngle(120.0f); }), Reads<SE>("ext", [](SE& i) { return i.SweepAngle(); })},
      // Dimension
      {"dimension text", SpecDim, ipText, I::iyDim, 2, txt("L1"),
       Setter<DI>([](DI& i) { i.SetText(QStringLiteral("L1")); }), Reads<DI>("txt", [](DI& i) { return i.Text(); })},
      {"dimension measures", SpecDim, ipBool, I::iyDim, 1, bol(false),
       Setter<DI>([](DI& i) { i.SetTextMeasure(false); }), Reads<DI>("bol", [](DI& i) { return i.TextMeasure(); })},
      {"dimension style", SpecDim, ipList, I::iyDimStyle, 1, num(1),
       Setter<DI>([](DI& i) { i.SetDimStyle(i.ZOLab().GetDimStyle(2)); }), Echo(num(1))},
      // Packaging die
      {"die width name", SpecPackage, ipText, I::iyPackage, 1, txt("W"),
       Setter<PK>([](PK& i) { i.SetNameWidth(QStringLiteral("W")); }),
       Reads<PK>("txt", [](PK& i) { return i.NameWidth(); })},
      {"die length name", SpecPackage, ipText, I::iyPackage, 2, txt("L"),
       Setter<PK>([](PK& i) { i.SetNameLength(QStringLiteral("L")); }),
       Reads<PK>("txt", [](PK& i) { return i.NameLength(); })},
      {"die height name", SpecPackage, ipText, I::iyPackage, 3, txt("H"),
       Setter<PK>([](PK& i) { i.SetNameHeight(QStringLiteral("H")); }),
       Reads<PK>("txt", [](PK& i) { return i.NameHeight(); })},
      {"die format", SpecPackage, ipText, I::iyPackage, 4, txt("0.0"),
       Setter<PK>([](PK& i) { i.SetFormat(QStringLiteral("0.0")); }), Reads<PK>("txt", [](PK& i) { return i.Format(); })},
      {"die width", SpecPackage, ipFloat, I::iyPackage, 1, ext(120.0), Setter<PK>([](PK& i) { i.SetSizeWidth(120.0f); }),
       Reads<PK>("ext", [](PK& i) { return i.SizeWidth(); })},
      {"die length", SpecPackage, ipFloat, I::iyPackage, 2, ext(80.0), Setter<PK>([](PK& i) { i.SetSizeLength(80.0f); }),
       Reads<PK>("ext", [](PK& i) { return i.SizeLength(); })},
      {"die height", SpecPackage, ipFloat, I::iyPackage, 3, ext(40.0), Setter<PK>([](PK& i) { i.SetSizeHeight(40.0f); }),
       Reads<PK>("ext", [](PK& i) { return i.SizeHeight(); })},
      {"die size font", SpecPackage, ipFloat, I::iyPackage, 4, ext(5.0),
       Setter<PK>([](PK& i) { i.SetFontHeightSize(5.0f); }), Reads<PK>("ext", [](PK& i) { return i.FontHeightSize(); })},
      {"die box font", SpecPackage, ipFloat, I::iyPackage, 5, ext(6.0), Setter<PK>([](PK& i) { i.SetFontHeightBox(6.0f); }),
       Reads<PK>("ext", [](PK& i) { return i.FontHeightBox(); })},
      {"die font colour", SpecPackage, ipColor, I::iyPackage, 1, colour, Setter<PK>([c](PK& i) { i.SetFontColor(c); }),
       Echo(colour)},
      {"die box colour", SpecPackage, ipColor, I::iyPackage, 2, colour, Setter<PK>([c](PK& i) { i.SetBoxColor(c); }),
       Echo(colour)},
      {"die style", SpecPackage, ipList, I::iyPackage, 1, num(2),
       Setter<PK>([](PK& i) { i.SetStyle(TZORPackageStyle::poSolidNoDim); }),
       Reads<PK>("int", [](PK& i) { return i.Style(); })},
  };
  for (auto [name, make, pos] : {std::tuple{"pdf417", TSpecMake(SpecPdf417), 10},
                                 std::tuple{"datamatrix", TSpecMake(SpecDataMatrix), 13},
                                 std::tuple{"qr", TSpecMake(SpecQr), 16}})
    for (TSpecCase& m : code2d(name, make, pos)) cases.push_back(std::move(m));
  return cases;
}

class SpecificPropTest : public DocumentTest {
protected:
  std::unique_ptr<TJSONValue> Edit(TTestDocument& d, TZORInsProp aProp, TZORInsType aType, int aPos,
                                   const TJSONValue& aValue)
  {
    return d.UpdateProp(aProp, 2, Ord(aType), aPos, aValue);
  }
  static void SelectOnly(TTestDocument& d, std::initializer_list<TKVNBaseItem*> aItems)
  {
    d.ClearSelection(false);
    for (TKVNBaseItem* item : aItems) d.AddToSelection(item, false);
    d.Clear({TZORClear::cleUndoRedo}, false);
  }
};

}  // namespace

TEST_F(SpecificPropTest, EveryFieldChangesTheItemAsItsSetterAndIsOneUndoStep)
{
  for (const TSpecCase& c : SpecCases()) {
    SCOPED_TRACE(c.Name);
    TTestDocument d;
    TKVNBaseItem* item = c.Make(d);
    ASSERT_NE(item, nullptr);
    SpecLayOut(d, *item, [] {});
    SelectOnly(d, {item});
    const QByteArray before = SpecRecord(*item);

    const auto r = Edit(d, c.Prop, c.Type, c.Pos, c.Value);
    ASSERT_TRUE(r);
    const QByteArray after = SpecRecord(*item);
    EXPECT_TRUE(after != before) << "the value must change the item";
    // The answer is the value the item now holds (or the request, where the
    // field echoes it), under the request's member.
    EXPECT_EQ(*r, c.Answer(*item));
    EXPECT_FALSE(d.States().Contains(TKorvaneState::lsUpdating));

    // One undo gives the item its record back, and redo the edit.
    d.Undo();
    EXPECT_TRUE(SpecRecord(*item) == before) << SpecDiff(SpecRecord(*item), before);
    EXPECT_TRUE(d.IsUndoEmpty());
    d.Redo();
    EXPECT_TRUE(SpecRecord(*item) == after) << SpecDiff(SpecRecord(*item), after);

    // The setter called directly does exactly what the edit did.
    d.Undo();
    SpecLayOut(d, *item, [&] { c.Set(*item); });
    EXPECT_TRUE(SpecRecord(*item) == after) << SpecDiff(SpecRecord(*item), after);
  }
}

TEST_F(SpecificPropTest, OneEditOverSeveralItemsIsOneUndoGroupAndTouchesOnlyItsKind)
{
  TKVNBaseItem* a = SpecBarcode(doc);
  TKVNBaseItem* b = doc.AddBaseBarcode(1000, 30000, QByteArray("ABC"), TZORBarType::btCODE39);
  TKVNBaseItem* qr = SpecQr(doc);
  SelectOnly(doc, {a, b, qr});
  AttachAll();
  const QByteArray qrBefore = SpecRecord(*qr);
  const QByteArray aBefore = SpecRecord(*a);
  const QByteArray bBefore = SpecRecord(*b);

  // Position 5 is the bar width of a linear code; the QR code has no such
  // field and is left alone.
  const auto r = Edit(doc, ipFloat, I::iyBarcode, 5, SpecVal("ext", 0.6));
  EXPECT_EQ(dynamic_cast<BC*>(a)->BaseBarWidth(), 600);
  EXPECT_EQ(dynamic_cast<BC*>(b)->BaseBarWidth(), 600);
  EXPECT_EQ(SpecRecord(*qr), qrBefore);
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*r, "ext"), 0.6f);
  // The views heard of the edit once, after the batch closed.
  EXPECT_EQ(inspector.Count(4), 1);

  doc.Undo();
  EXPECT_EQ(SpecRecord(*a), aBefore);
  EXPECT_EQ(SpecRecord(*b), bBefore);
  EXPECT_TRUE(doc.IsUndoEmpty());
}

TEST_F(SpecificPropTest, ValuesTheSetterCannotTakeLeaveTheItemAsItWas)
{
  struct Case {
    const char* name;
    TSpecMake make;
    TZORInsProp prop;
    TZORInsType type;
    int pos;
    TJSONValue value;
    TSpecAnswer answer;  // the value the item still holds
  };
  const std::vector<Case> cases = {
      // A symbology the list does not have.
      {"symbology", SpecBarcode, ipList, I::iyBarcode, 1, SpecVal("int", 99),
       Reads<BC>("int", [](BC& i) { return i.CodeType(); })},
      {"negative symbology", SpecBarcode, ipList, I::iyBarcode, 1, SpecVal("int", -1),
       Reads<BC>("int", [](BC& i) { return i.CodeType(); })},
      // Beyond the single-precision range: no finite number.
      {"bar width", SpecBarcode, ipFloat, I::iyBarcode, 5, SpecVal("ext", 1e300),
       Reads<BC>("ext", [](BC& i) { return i.GetBarWidth(); })},
      {"module height", SpecQr, ipFloat, I::iyBarcode, 17, SpecVal("ext", -1e300),
       Reads<C2>("ext", [](C2& i) { return i.GetBarHeight(); })},
      // Whole numbers beyond what the setter takes, which would wrap.
      {"pdf417 rows", SpecPdf417, ipInt, I::iyBarcode, 4, SpecVal("int", std::int64_t{1} << 16),
       Reads<PD>("int", [](PD& i) { return i.RowCount(); })},
      {"rank maximum", SpecRank, ipInt, I::iyRank, 4, SpecVal("int", 65536 + 3),
       Reads<RK>("int", [](RK& i) { return i.Maximum(); })},
      {"rank value", SpecRank, ipInt, I::iyRank, 5, SpecVal("int", -1),
       Reads<RK>("int", [](RK& i) { return i.Position(); })},
      {"image frame", SpecImage, ipList, I::iyImage, 5, SpecVal("int", 4),
       Reads<IM>("int", [](IM& i) { return i.Frame(); })},
      {"terminator", SpecPolyLine, ipList, I::iyLink, 3, SpecVal("int", 12),
       Reads<IZORSTerm>("int", [](IZORSTerm& i) { return i.GetFromType(); })},
      {"level kind", SpecLevel, ipList, I::iyLevel, 6, SpecVal("int", 4),
       Reads<LV>("int", [](LV& i) { return i.LevelType(); })},
      {"sector sweep", SpecSector, ipFloat, I::iySector, 2, SpecVal("ext", 1e39),
       Reads<SE>("ext", [](SE& i) { return i.SweepAngle(); })},
      // A style the document does not have: the dimension keeps its own
      // rather than losing it.
      {"dimension style", SpecDim, ipList, I::iyDimStyle, 1, SpecVal("int", 2), Echo(SpecVal("int", 0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNBaseItem* item = c.make(d);
    SelectOnly(d, {item});
    const QByteArray before = SpecRecord(*item);
    const auto r = Edit(d, c.prop, c.type, c.pos, c.value);
    ASSERT_TRUE(r);
    EXPECT_EQ(SpecRecord(*item), before);
    EXPECT_EQ(*r, c.answer(*item));
    EXPECT_TRUE(d.IsUndoEmpty());
  }
}

TEST_F(SpecificPropTest, ChoosingADataFieldDropsTheFormatAndAnswersTheNameWithoutItsSign)
{
  struct Case {
    const char* name;
    TSpecMake make;
    TZORInsType type;
    int pos;
    const char* field;  // a field name with the kind's sign
  };
  // Pictures name their fields with a sign of their own and keep no format.
  for (const Case& c : {Case{"barcode", SpecBarcode, I::iyBarcode, 2, "~PRODUCT"},
                        Case{"image", SpecImage, I::iyImage, 3, "[PRODUCT"},
                        Case{"rank", SpecRank, I::iyRank, 7, "~PRODUCT"}}) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNBaseItem* item = c.make(d);
    auto* data = dynamic_cast<IZORData*>(item);
    ASSERT_TRUE(data);
    data->SetData(TZORFillType::ftField, QStringLiteral("~OLD"), QStringLiteral("0000"));
    const QString format = data->GetFormat();
    SelectOnly(d, {item});
    const QByteArray before = SpecRecord(*item);
    const auto r = Edit(d, ipList, c.type, c.pos, SpecVal("txt", c.field));
    EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), QStringLiteral("PRODUCT"));
    EXPECT_EQ(data->FillName(), QStringLiteral("PRODUCT"));
    EXPECT_EQ(data->GetFormat(), QString());
    d.Undo();
    EXPECT_TRUE(SpecRecord(*item) == before) << SpecDiff(SpecRecord(*item), before);
    EXPECT_EQ(data->GetFormat(), format);
  }
  // The base data row, by contrast, keeps the format and answers the sign.
  TKVNBaseItem* item = SpecBarcode(doc);
  auto* data = dynamic_cast<IZORData*>(item);
  data->SetData(TZORFillType::ftField, QStringLiteral("~OLD"), QStringLiteral("0000"));
  SelectOnly(doc, {item});
  const auto r = doc.UpdateProp(ipList, 1, Ord(TZORInsTypeBase::iyData), 1, SpecVal("txt", "~PRODUCT"));
  EXPECT_EQ(data->GetFormat(), QStringLiteral("0000"));
  EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), data->SymFillName());
}

TEST_F(SpecificPropTest, APictureFileIsCopiedAndAFailedCopyChangesNothing)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("images"));
  doc.SetImageFolder(dir.filePath("images"));
  const QString picked = dir.filePath("logo.png");
  {
    QFile f(picked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("picture bytes");
  }
  TKVNBaseItem* item = SpecImage(doc);
  auto* image = dynamic_cast<IM*>(item);
  SelectOnly(doc, {item});
  AttachAll();

  auto r = Edit(doc, ipImage, I::iyImage, 1, SpecVal("txt", picked.toStdString()));
  EXPECT_EQ(image->FileName(), QStringLiteral("logo.png"));
  EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), QStringLiteral("logo.png"));
  EXPECT_TRUE(QFile::exists(dir.filePath("images/logo.png")));

  // A file that is not there: the edit fails as the base rows fail, the
  // picture stays, no undo step is left and the batch is closed.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = SpecRecord(*item);
  ForgetAll();
  EXPECT_THROW(Edit(doc, ipImage, I::iyImage, 1, SpecVal("txt", dir.filePath("none.png").toStdString())),
               EInOutError);
  EXPECT_EQ(SpecRecord(*item), before);
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  EXPECT_EQ(inspector.Count(4), 1);
}

// What the inspector shows is what it sends back: committing the value a
// kind's own row shows answers that same value and leaves the item as it
// was, for every field the row builders write.
TEST_F(SpecificPropTest, CommittingTheShownValueOfEveryRowChangesNothing)
{
  TZORInpectorTypes all;
  for (int t = 0; t <= Ord(I::iyPackage); ++t) all.Include(static_cast<I>(t));
  const std::vector<std::pair<const char*, TSpecMake>> kinds = {
      {"barcode", SpecBarcode}, {"pdf417", SpecPdf417},     {"datamatrix", SpecDataMatrix}, {"qr", SpecQr},
      {"image", SpecImage},     {"connector", SpecConnector}, {"polyline", SpecPolyLine},   {"table", SpecTable},
      {"poly", SpecPolyCode},   {"rank", SpecRank},         {"level", SpecLevel},           {"nutri", SpecNutri},
      {"arrow", SpecArrow},     {"symbol", SpecSymbol},     {"sector", SpecSector},         {"dimension", SpecDim},
      {"package", SpecPackage}};
  for (const auto& [kind, make] : kinds) {
    TTestDocument d;
    TKVNBaseItem* item = make(d);
    SpecLayOut(d, *item, [] {});
    SelectOnly(d, {item});
    TJSONValue rows = TJSONValue::array();
    item->JsonInspector(TZORInpectorBaseTypes{}, all, rows);
    int fields = 0;
    for (const TJSONValue& row : rows) {
      if (TJSONUtils::GetInt(row, "Kind") != 2) continue;
      const int type = TJSONUtils::GetInt(row, "Type");
      for (int f = 1; f <= TJSONUtils::GetInt(row, "N"); ++f) {
        const auto prop = static_cast<TZORInsProp>(TJSONUtils::GetInt(row, "Prop" + std::to_string(f)));
        // Fields that open an editor of their own send nothing back here.
        if (prop == ipTable || prop == ipPolyText || prop == ipRank) continue;
        const int pos = TJSONUtils::GetInt(row, "P" + std::to_string(f));
        const TJSONValue& shown = row.at("Value" + std::to_string(f));
        const char* member = shown.is_string()            ? "txt"
                             : shown.is_boolean()         ? "bol"
                             : prop == ipColor            ? "i64"
                             : shown.is_number_float()    ? "ext"
                                                          : "int";
        SCOPED_TRACE(std::string(kind) + " row " + std::to_string(type) + " field " + std::to_string(pos) +
                     " kind " + std::to_string(Ord(prop)));
        const QByteArray before = SpecRecord(*item);
        const auto r = d.UpdateProp(prop, 2, type, pos, SpecVal(member, shown));
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->contains(member)) << "no entry answers the field";
        if (shown.is_number_float())
          EXPECT_FLOAT_EQ(static_cast<float>(r->at(member).get<double>()), static_cast<float>(shown.get<double>()));
        else
          EXPECT_EQ(r->at(member), shown);
        EXPECT_TRUE(SpecRecord(*item) == before) << SpecDiff(SpecRecord(*item), before);
        EXPECT_TRUE(d.IsUndoEmpty());
        ++fields;
      }
    }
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
  Edit(doc, ipList, I::iyBarcode, 1, SpecVal("int", Ord(TZORBarType::btEAN13)));
  Edit(doc, ipBool, I::iyBarcode, 2, SpecVal("bol", true));  // the check digit is computed
  Edit(doc, ipCode, I::iyBarcode, 1, SpecVal("txt", "590123412345"));
  const auto width = Edit(doc, ipFloat, I::iyBarcode, 5, SpecVal("ext", 0.4));
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*width, "ext"), 0.4f);
  ASSERT_TRUE(dynamic_cast<BC*>(bar)->IsValid()) << dynamic_cast<BC*>(bar)->CodeProblem().toStdString();
  const auto ean = codetest::ReadSvg({bar}, "EAN13", 100, 60);
  ASSERT_TRUE(ean[0]);
  EXPECT_EQ(ean[0]->text, "5901234123457");

  TKVNBaseItem* qr = SpecQr(doc);
  SelectOnly(doc, {qr});
  Edit(doc, ipMemo, I::iyBarcode, 12, SpecVal("txt", "https://example.org/label?id=42"));
  Edit(doc, ipFloat, I::iyBarcode, 16, SpecVal("ext", 0.5));
  const auto read = codetest::ReadSvg({qr}, "QRCode", 100, 100);
  ASSERT_TRUE(read[0]);
  EXPECT_EQ(read[0]->text, "https://example.org/label?id=42");
}
