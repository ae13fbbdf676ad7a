// The poly-text renderer checked from outside: GS1 element lists drawn on the
// screen canvas, on a raster printer canvas and printed into a PDF page
// (rasterised by pdftoppm) decode with zxing-cpp to the fields with their
// separators; text runs print as one line (pdftotext) and line up across the
// line by the vertical alignment; bound elements print each CSV record and a
// record that cannot be encoded prints nothing while the others print.

#include "render/text_renderers.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"

#include "document/data.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>

#include <gtest/gtest.h>

using enum TZORPolyType;

namespace {

constexpr int kDpi = 300;
constexpr std::int64_t kA = 60000;  // the anchor, both ways

// One poly-text at the middle of a 120 x 120 mm label.
struct PolyLabel {
  PolyLabel()
  {
    doc.SetLabelMM(120, 120);
    item = dynamic_cast<TKVNPolyText*>(doc.AddBasePolyText(kA, kA));
  }
  TKVNDataPoly* Add(const QString& aIA, const QString& aText)
  {
    TKVNDataPoly* e = item->AddElement(aText, QString());
    e->SetIA(aIA);
    e->SetAddParenthesis(true);
    return e;
  }
  void Layout() { doc.RecalcQueued(); }
  TRenderDocument doc;
  TKVNPolyText* item = nullptr;
};

enum class TTarget { Screen, Printer, Pdf };

std::optional<QImage> Draw(TKVNBaseLabel& aDoc, TTarget aTarget, const QString& aName)
{
  if (aTarget == TTarget::Pdf) {
    const QString file = TempPath(aName + QStringLiteral(".pdf"));
    if (!PrintToPdf(aDoc, file, kDpi)) return std::nullopt;
    return RasterisePdf(file, kDpi);
  }
  TRenderOptions options;
  options.State = aTarget == TTarget::Screen ? TZORDrawState::dsPreview : TZORDrawState::dsPrint;
  return RenderToImage(aDoc, kDpi, options);
}

std::optional<oracle::Decoded> Read(const QImage& aImage, TZORAngle aAngle, const std::string& aFormat)
{
  const QImage upright = aImage.transformed(QTransform().rotate(90.0 * static_cast<int>(aAngle)));
  return DecodeRegion(upright, upright.rect(), aFormat);
}

std::string Bytes(const oracle::Decoded& aRead) { return std::string(aRead.bytes.begin(), aRead.bytes.end()); }

// DataMatrix symbols drawn at 300 dpi are read by libdmtx (dmtxread): the
// zxing-cpp of this machine misses some of them (module edges on fractional
// pixels) that both read when the same modules are drawn on whole pixels.
std::optional<oracle::Decoded> ReadDataMatrix(const QImage& aImage, const QString& aName)
{
  const QString file = TempPath(aName + QStringLiteral(".png"));
  if (!aImage.save(file)) return std::nullopt;
  const auto out = reftool::Run(QStringLiteral("dmtxread"), {QStringLiteral("-m"), QStringLiteral("5000"), file});
  if (!out || out->isEmpty()) return std::nullopt;
  oracle::Decoded d;
  d.bytes.assign(out->begin(), out->end());
  d.text = out->toStdString();
  return d;
}

}  // namespace

// (01) fixed, (10) variable and not last, (17) fixed: GS1-128 reads back with
// "]C1" and GS after the lot only; QR and DataMatrix carry the text with the
// GS in the same place. On every target and turned.
TEST(PolyTextRenderer, Gs1FieldsDecodeWithTheirSeparators)
{
  REQUIRE_DECODER();
  struct Case {
    TZORPolyType Type;
    const char* Format;
    std::string Expected;
  };
  const Case cases[] = {
      {poBarcode, "Code128", std::string("010950110153000310AB12\x1d") + "17261231"},
      {poQR, "QRCode", std::string("(01)09501101530003(10)AB12\x1d") + "(17)261231"},
      {poDataMatrix, "DataMatrix", std::string("(01)09501101530003(10)AB12\x1d") + "(17)261231"},
  };
  std::vector<TTarget> targets{TTarget::Screen, TTarget::Printer};
  if (PopplerAvailable()) targets.push_back(TTarget::Pdf);
  int n = 0;
  for (const Case& c : cases) {
    PolyLabel label;
    label.Add(QStringLiteral("01"), QStringLiteral("09501101530003"));
    label.Add(QStringLiteral("10"), QStringLiteral("AB12"));
    label.Add(QStringLiteral("17"), QStringLiteral("261231"));
    label.item->SetPolyType(c.Type);
    label.item->SetCodeType(TZORBarType::btEAN128AUTO);
    label.item->SetHorzAlign(TZORHorzAlign::haCenter);
    label.item->SetPaddingX(2);
    label.item->SetPaddingY(2);
    label.Layout();
    ASSERT_TRUE(label.item->IsValid()) << label.item->CodeProblem().toStdString();
    for (TZORAngle turn : {TZORAngle::ag0, TZORAngle::ag90}) {
      label.item->SetAngle(turn);
      for (TTarget target : targets) {
        SCOPED_TRACE(testing::Message() << c.Format << " turn " << static_cast<int>(turn) << " target "
                                        << static_cast<int>(target));
        const auto image = Draw(label.doc, target, QStringLiteral("poly%1").arg(n++));
        ASSERT_TRUE(image.has_value());
        const bool dm = c.Type == poDataMatrix;
        if (dm && !reftool::Require(reftool::Available(QStringLiteral("dmtxread")), "dmtxread is not installed")) continue;
        const auto read = dm ? ReadDataMatrix(*image, QStringLiteral("dm%1").arg(n)) : Read(*image, turn, c.Format);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(Bytes(*read), c.Expected);
        if (c.Type == poBarcode) EXPECT_EQ(read->symbologyIdentifier, "]C1");
      }
    }
    EXPECT_TRUE(label.item->PrintProblem().isEmpty());
  }
}

// The runs stand side by side as one line on paper; across the line each
// aligns by itself: with vaCenter the middles of runs of 3, 6 and 4 mm lie on
// the anchor's line, with vaBottom their bottoms lie PaddingY above it.
TEST(PolyTextRenderer, TextRunsOnOneLine)
{
  PolyLabel label;
  label.Add(QStringLiteral("01"), QStringLiteral("0123"))->SetFontHeight(3);
  label.Add(QStringLiteral("10"), QStringLiteral("AB"))->SetFontHeight(6);
  label.item->AddElement(QStringLiteral("XY"), QString())->SetFontHeight(4);
  label.item->SetPaddingY(2);
  label.item->SetPaddingX(1);
  label.Layout();
  EXPECT_EQ(label.item->GetCodeText(), QStringLiteral("(01)0123(10)ABXY"));

  if (PopplerAvailable()) {
    const QString file = TempPath(QStringLiteral("polytext.pdf"));
    ASSERT_TRUE(PrintToPdf(label.doc, file, kDpi));
    std::vector<TPdfWord> words = PdfWords(file);
    std::sort(words.begin(), words.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.Box.left() < b.Box.left(); });
    QString line;
    for (const TPdfWord& w : words) line += w.Text;
    EXPECT_EQ(line, QStringLiteral("(01)0123(10)ABXY"));
  }

  TRenderOptions design;
  design.State = TZORDrawState::dsLabel;
  const int anchorY = PixelOf(0, kA, kDpi).y();
  const int px = PixelOf(1000, 0, kDpi).x();
  label.item->SetVertAlign(TZORVertAlign::vaCenter);
  label.Layout();
  QImage image = RenderItem(*label.item, kDpi, design);
  // Each run's ink, in its own column range.
  std::int64_t x = kA + 1000;
  for (std::int32_t i = 1; i <= 3; ++i) {
    const TKVNDataPoly* e = label.item->GetItem(i);
    const QRect column(PixelOf(x + 200, 0, kDpi).x(), 0, PixelOf(x + e->BaseWidth() - 200, 0, kDpi).x() -
                                                            PixelOf(x + 200, 0, kDpi).x(),
                       image.height());
    const QRect ink = InkBounds(image, column);
    ASSERT_FALSE(ink.isNull()) << i;
    // The run's measured box is centred on the anchor: its ink lies inside
    // that box and straddles the anchor line.
    EXPECT_LT(ink.top(), anchorY) << i;
    EXPECT_GT(ink.bottom(), anchorY) << i;
    EXPECT_GE(ink.top(), PixelOf(0, kA - e->BaseHeight() / 2, kDpi).y() - 2) << i;
    x += e->BaseWidth();
  }
  label.item->SetVertAlign(TZORVertAlign::vaBottom);
  label.Layout();
  image = RenderItem(*label.item, kDpi, design);
  const QRect all = InkBounds(image, image.rect());
  EXPECT_LE(all.bottom(), PixelOf(0, kA - 2000, kDpi).y());
  EXPECT_GT(all.bottom(), PixelOf(0, kA - 4000, kDpi).y());
  // Right-aligned, the line ends PaddingX before the anchor.
  label.item->SetHorzAlign(TZORHorzAlign::haRight);
  label.Layout();
  image = RenderItem(*label.item, kDpi, design);
  const QRect right = InkBounds(image, image.rect());
  EXPECT_LE(right.right(), PixelOf(kA, 0, kDpi).x() - px);
  EXPECT_GT(right.right(), PixelOf(kA - 2000, 0, kDpi).x());
}

// A QR poly-text prints a box exactly as large as its code with its
// paddings; an item without elements draws its box alone.
TEST(PolyTextRenderer, BoxesFollowTheContent)
{
  PolyLabel label;
  label.item->SetBackColor(0xFF808080);
  label.item->SetFilled(true);
  label.Add(QStringLiteral("10"), QStringLiteral("LOT7"));
  label.item->SetPolyType(poQR);
  label.item->SetPaddingX(1);
  label.item->SetPaddingY(1);
  label.Layout();
  TRenderOptions print;
  print.State = TZORDrawState::dsPrint;
  const QImage printed = RenderToImage(label.doc, kDpi, print);
  const QRect box = InkBounds(printed, printed.rect(), 200);
  // Modules of 0.3 mm and paddings of 1 mm in whole device pixels.
  const auto pixels = [](double aMM) { return std::floor(aMM / 25.4 * kDpi + 0.5); };
  const double side = label.item->ModuleColumns() * pixels(0.3) + 2 * pixels(1);
  EXPECT_EQ(box.width(), side);
  EXPECT_EQ(box.height(), side);
  EXPECT_NEAR(box.left(), PixelOf(kA, 0, kDpi).x(), 1);

  PolyLabel empty;
  empty.item->SetFilled(true);
  empty.item->SetBackColor(0xFF808080);
  empty.item->SetPaddingX(2);
  empty.item->SetPaddingY(2);
  empty.Layout();
  TRenderOptions design;
  design.State = TZORDrawState::dsLabel;
  const QImage image = RenderToImage(empty.doc, kDpi, design);
  const QRect ink = InkBounds(image, image.rect(), 200);
  EXPECT_NEAR(ink.width(), 4.0 / 25.4 * kDpi, 2);
  EXPECT_EQ(InkCount(image, image.rect(), 100), 0);
}

// Bound to a CSV column, a GS1-128 poly-text prints each record's lot; an
// EAN-13 record that is not 13 digits prints nothing for that label and says
// why, and the next label prints again.
TEST(PolyTextRenderer, BoundElementsPrintEachRecord)
{
  REQUIRE_DECODER();
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("lots.csv"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("lot;ean\r\nA1;4006381333931\r\nB22;40063813\r\nC333;5901234123457\r\n");
  }
  PolyLabel label;
  TKVNData& data = *label.doc.Data();
  ASSERT_TRUE(data.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("CsvFile"));
  label.item->SetData(QStringLiteral("\u00AC"));
  label.Add(QStringLiteral("10"), QStringLiteral("LOT"))->SetField(QStringLiteral("~lot"));
  label.Add(QStringLiteral("17"), QStringLiteral("261231"));
  label.item->SetPolyType(poBarcode);
  label.item->SetCodeType(TZORBarType::btEAN128B);
  label.item->SetHorzAlign(TZORHorzAlign::haCenter);
  label.Layout();
  data.PrepareData();
  data.FirstRecord();
  for (const char* lot : {"A1", "B22", "C333"}) {
    const auto printed = Draw(label.doc, TTarget::Pdf, QStringLiteral("lot_%1").arg(QLatin1String(lot)));
    ASSERT_TRUE(printed.has_value());
    const auto read = Read(*printed, TZORAngle::ag0, "Code128");
    ASSERT_TRUE(read.has_value()) << lot;
    EXPECT_EQ(Bytes(*read), std::string("10") + lot + "\x1d" + "17261231");
    data.NextRecord();
  }
  // The design surface shows the stored text.
  EXPECT_EQ(label.item->GetCodeText(), QStringLiteral("(10)LOT(17)261231"));

  PolyLabel ean;
  TKVNData& eanData = *ean.doc.Data();
  ASSERT_TRUE(eanData.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
  eanData.SetLinkData(true);
  eanData.SetDataSel(QStringLiteral("CsvFile"));
  ean.item->SetData(QStringLiteral("\u00AC"));
  ean.item->AddElement(QStringLiteral("4006381333931"), QStringLiteral("~ean"));
  ean.item->SetPolyType(poBarcode);
  ean.item->SetCodeType(TZORBarType::btEAN13);
  ean.item->SetHorzAlign(TZORHorzAlign::haCenter);
  ean.Layout();
  eanData.PrepareData();
  eanData.FirstRecord();
  for (bool good : {true, false, true}) {
    const auto printed = Draw(ean.doc, TTarget::Pdf, QStringLiteral("ean_%1").arg(good));
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(Read(*printed, TZORAngle::ag0, "EAN13").has_value(), good);
    EXPECT_EQ(ean.item->PrintProblem().isEmpty(), good);
    if (!good) EXPECT_EQ(InkCount(*printed, printed->rect()), 0);
    eanData.NextRecord();
  }
}
