// The code renderers read back by an outside decoder: every kind drawn on the
// screen canvas, printed on a raster printer canvas and printed into a PDF
// page (rasterised by pdftoppm), at each quarter turn, decodes with zxing-cpp
// to the item's data. Bound items print each CSV record's value; codes that
// cannot be encoded show the red cross on screen and print nothing.

#include "render/barcode_renderers.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"

#include "document/data.h"
#include "document/measure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>

#include <gtest/gtest.h>

using enum TZORItemType;

namespace {

constexpr int kDpi = 300;
constexpr TZORAngle kTurns[] = {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270};

enum class TTarget { Screen, Printer, Pdf };

const char* TargetName(TTarget aTarget)
{
  switch (aTarget) {
    case TTarget::Screen: return "screen";
    case TTarget::Printer: return "printer canvas";
    default: return "PDF";
  }
}

struct TKind {
  TZORItemType Type;
  const char* Code;
  const char* Format;
};

// One code in the middle of a 70 x 70 mm label, centred on its anchor, so
// that it stays on the label at every turn.
struct CodeLabel {
  explicit CodeLabel(TZORItemType aType)
  {
    doc.SetLabelMM(70, 70);
    item = dynamic_cast<TKVNBaseCode*>(doc.CreateItemOfType(aType));
    item->SetBase(1, 35000, 35000);
    if (auto* bar = dynamic_cast<TKVNBarcode*>(item)) {
      bar->SetCodeType(TZORBarType::btCODE128AUTO);
      bar->SetHorzAlign(TZORHorzAlign::haCenter);
    }
    if (auto* code2d = dynamic_cast<TKVNBase2DCode*>(item)) {
      code2d->SetHorzAlign(TZORHorzAlign::haCenter);
      code2d->SetVertAlign(TZORVertAlign::vaCenter);
    }
  }
  void SetCode(const QString& aCode)
  {
    item->SetCode(aCode);
    item->Recalc(2);
  }
  // Binds the code to the column "sku" of a CSV file (semicolons, a header)
  // and starts a print run at its first record.
  TKVNData& BindToCsv(const QString& aFile)
  {
    TKVNData& data = *doc.Data();
    EXPECT_TRUE(data.SetCsvData(aFile, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
    data.SetLinkData(true);
    data.SetDataSel(QStringLiteral("CsvFile"));
    item->SetData(TZORFillType::ftNone, QStringLiteral("~sku"), QString());
    data.PrepareData();
    data.FirstRecord();
    return data;
  }
  TRenderDocument doc;
  TKVNBaseCode* item = nullptr;
};

TRenderOptions Design()
{
  TRenderOptions options;
  options.State = TZORDrawState::dsLabel;
  return options;
}

// The label drawn on the target (a PDF printed and rasterised at aDpi).
std::optional<QImage> Draw(TKVNBaseLabel& aDoc, TTarget aTarget, const QString& aName, int aDpi = kDpi)
{
  if (aTarget == TTarget::Pdf) {
    const QString file = TempPath(aName + QStringLiteral(".pdf"));
    if (!PrintToPdf(aDoc, file, aDpi)) return std::nullopt;
    return RasterisePdf(file, aDpi);
  }
  TRenderOptions options;
  options.State = aTarget == TTarget::Screen ? TZORDrawState::dsPreview : TZORDrawState::dsPrint;
  return RenderToImage(aDoc, aDpi, options);
}

// The picture turned back by the code's turn (the decoder reads linear codes
// only across its rows), then read.
std::optional<oracle::Decoded> Read(const QImage& aImage, TZORAngle aAngle, const std::string& aFormat)
{
  const QImage upright = aImage.transformed(QTransform().rotate(90.0 * static_cast<int>(aAngle)));
  return DecodeRegion(upright, upright.rect(), aFormat);
}

}  // namespace

TEST(BarcodeRenderer, EveryKindDecodesOnEveryTargetAtEveryTurn)
{
  REQUIRE_DECODER();
  const TKind kinds[] = {
      {itBarcode, "OST-0417", "Code128"},
      {itPDF417, "Ostrelle PDF417 label 0123456789", "PDF417"},
      {itDataMatrix, "Ostrelle DataMatrix 42", "DataMatrix"},
      {itQRCode, "https://ostrelle.example/label?id=42", "QRCode"},
  };
  std::vector<TTarget> targets{TTarget::Screen, TTarget::Printer};
  if (PopplerAvailable()) targets.push_back(TTarget::Pdf);
  int n = 0;
  for (const TKind& kind : kinds) {
    CodeLabel label(kind.Type);
    label.SetCode(QString::fromLatin1(kind.Code));
    ASSERT_TRUE(label.item->IsValid()) << label.item->CodeProblem().toStdString();
    for (const TZORAngle turn : kTurns) {
      label.item->SetAngle(turn);
      for (const TTarget target : targets) {
        const auto image = Draw(label.doc, target, QStringLiteral("code%1").arg(n++));
        ASSERT_TRUE(image.has_value());
        const auto read = Read(*image, turn, kind.Format);
        ASSERT_TRUE(read.has_value()) << kind.Format << " at " << 90 * static_cast<int>(turn) << " on "
                                      << TargetName(target);
        EXPECT_EQ(read->text, kind.Code) << kind.Format << " at " << 90 * static_cast<int>(turn) << " on "
                                         << TargetName(target);
      }
    }
    EXPECT_TRUE(label.item->PrintProblem().isEmpty());
  }
}

// Bound to a CSV column, every kind prints each record's value into the PDF,
// while the design surface keeps the stored code; the PDF417 record "Grüße"
// (characters above 126) is refused and reported, and the run goes on.
TEST(BarcodeRenderer, BoundCodesPrintEachCsvRecord)
{
  REQUIRE_DECODER();
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("labels.csv"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text files are read in the code page Windows-1252.
    f.write("sku\r\nA-100\r\nGr\xFC\xDF" "e\r\nC-310 X\r\n");
  }
  const TKind kinds[] = {
      {itBarcode, "STORED", "Code128"},
      {itPDF417, "STORED", "PDF417"},
      {itDataMatrix, "STORED", "DataMatrix"},
      {itQRCode, "STORED", "QRCode"},
  };
  for (const TKind& kind : kinds) {
    CodeLabel label(kind.Type);
    label.SetCode(QString::fromLatin1(kind.Code));
    label.item->SetAngle(TZORAngle::ag90);
    TKVNData& data = label.BindToCsv(file);
    int record = 0;
    for (const char* expected : {"A-100", "Gr\xC3\xBC\xC3\x9F" "e", "C-310 X"}) {
      const QString name = QStringLiteral("bound%1_%2").arg(static_cast<int>(kind.Type)).arg(record++);
      const auto printed = Draw(label.doc, TTarget::Pdf, name);
      ASSERT_TRUE(printed.has_value());
      const auto read = Read(*printed, TZORAngle::ag90, kind.Format);
      // What the item encodes for the record: the value itself (the QR code
      // replaces accented vowels first).
      const QString value = label.item->CurrentCode();
      if (kind.Type != itQRCode) {
        EXPECT_EQ(value, QString::fromUtf8(expected));
      }
      const bool refused = !label.item->PrintProblem().isEmpty();
      if (kind.Type == itPDF417) {
        EXPECT_EQ(refused, record == 2) << "PDF417 carries no characters above 126";
      } else if (record != 2) {
        EXPECT_FALSE(refused) << label.item->PrintProblem().toStdString();
      }
      if (refused) {
        EXPECT_FALSE(read.has_value()) << "a refused value prints no symbol";
        EXPECT_EQ(InkCount(*printed, printed->rect()), 0);
      } else {
        ASSERT_TRUE(read.has_value()) << kind.Format << " record " << expected;
        EXPECT_EQ(read->text, value.toStdString()) << kind.Format;
      }
      data.NextRecord();
    }
    // The design surface still shows the stored code.
    const auto screen = Read(RenderToImage(label.doc, kDpi, Design()), TZORAngle::ag90, kind.Format);
    ASSERT_TRUE(screen.has_value()) << kind.Format;
    EXPECT_EQ(screen->text, label.item->Code().toStdString());
  }
}

// An empty value in a merge is judged as any other value: the kinds whose
// symbology refuses it (EAN-13 without its check digit needs thirteen
// digits; a Code 128 of nothing would be a bare start and stop that scans as
// nothing; PDF417 needs a character) print nothing and report it, the run
// going on; the kinds that encode it (EAN-13 with its check digit padded to
// zeros, the 21 x 21 QR and the 10 x 10 DataMatrix of pad codewords) print
// their symbol and report nothing.
TEST(BarcodeRenderer, EmptyMergedValuesAreReportedWhereverTheyAreRefused)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("empty.csv"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sku;n\r\n;1\r\n");
  }
  struct Case {
    const char* what;
    TZORItemType Type;
    TZORBarType Bar;
    bool Check;
    bool Refused;
  };
  const Case cases[] = {
      {"Code 128", itBarcode, TZORBarType::btCODE128AUTO, false, true},
      {"EAN-13", itBarcode, TZORBarType::btEAN13, false, true},
      {"EAN-13 with its check digit", itBarcode, TZORBarType::btEAN13, true, false},
      {"PDF417", itPDF417, {}, false, true},
      {"DataMatrix", itDataMatrix, {}, false, false},
      {"QR Code", itQRCode, {}, false, false},
  };
  for (const Case& c : cases) {
    CodeLabel label(c.Type);
    if (auto* bar = dynamic_cast<TKVNBarcode*>(label.item)) {
      bar->SetCodeType(c.Bar);
      bar->SetChecksum(c.Check);
    }
    label.SetCode(QStringLiteral("0123456789012"));
    label.BindToCsv(file);
    ASSERT_EQ(label.item->CurrentCode(), QString()) << c.what;
    TRenderOptions print;
    print.State = TZORDrawState::dsPrint;
    const QImage paper = RenderToImage(label.doc, kDpi, print);
    const int ink = InkCount(paper, QRect(QPoint(0, 0), LabelPixels(label.doc, kDpi)), 250);
    EXPECT_EQ(!label.item->PrintProblem().isEmpty(), c.Refused) << c.what << ": " << label.item->PrintProblem().toStdString();
    EXPECT_EQ(ink == 0, c.Refused) << c.what;
  }
}

// A code its encoder refuses: on screen a red cross over exactly its box and
// no symbol (never the last good one); on paper nothing, with the reason.
// An EAN or UPC code whose typed check digit is wrong is refused too: its
// symbol would look right and scan as nothing.
TEST(BarcodeRenderer, RefusedCodesShowTheRedCrossAndPrintNothing)
{
  struct Case {
    TZORItemType Type;
    const char* Good;
    QString Bad;
    TZORBarType Bar = TZORBarType::btCODE128AUTO;
    const char* Says = "";
  };
  const Case cases[] = {
      {itBarcode, "GOOD 1", QString::fromUtf8("\xCE\xA9")},  // Omega: not in the code page
      {itPDF417, "GOOD 2", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e")},
      {itDataMatrix, "GOOD 3", QString(4000, QLatin1Char('x'))},
      {itQRCode, "GOOD 4", QString(8000, QLatin1Char('x'))},
      {itBarcode, "4012107126565", QStringLiteral("4012107126566"), TZORBarType::btEAN13, "check digit should be 5"},
      {itBarcode, "96385074", QStringLiteral("96385070"), TZORBarType::btEAN8, "check digit should be 4"},
      {itBarcode, "036000291452", QStringLiteral("036000291459"), TZORBarType::btUPCA, "check digit should be 2"},
      {itBarcode, "04252614", QStringLiteral("04252619"), TZORBarType::btUPCE0, "check digit should be 4"},
  };
  for (const Case& c : cases) {
    CodeLabel label(c.Type);
    if (auto* bar = dynamic_cast<TKVNBarcode*>(label.item)) bar->SetCodeType(c.Bar);
    label.SetCode(QString::fromLatin1(c.Good));
    ASSERT_TRUE(label.item->IsValid());
    label.SetCode(c.Bad);
    ASSERT_FALSE(label.item->IsValid()) << static_cast<int>(c.Type);
    const QImage screen = RenderToImage(label.doc, kDpi, Design());
    const TZORRect& b = label.item->BoundsRect();
    const QRect box(PixelOf(b.Left, b.Top, kDpi), PixelOf(b.Right, b.Bottom, kDpi));
    // Red on the diagonals, nothing black anywhere, nothing outside the box.
    int red = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QRgb p = screen.pixel(x, y);
        if (qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120) {
          ++red;
          EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(x, y)) << x << "," << y;
        }
        ASSERT_FALSE(qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80) << static_cast<int>(c.Type);
      }
    EXPECT_GT(red, box.width() / 2);
    TRenderOptions print;
    print.State = TZORDrawState::dsPrint;
    EXPECT_EQ(InkCount(RenderToImage(label.doc, kDpi, print), QRect(QPoint(0, 0), LabelPixels(label.doc, kDpi)), 250), 0);
    EXPECT_FALSE(label.item->PrintProblem().isEmpty());
    EXPECT_TRUE(label.item->PrintProblem().contains(QLatin1String(c.Says))) << label.item->PrintProblem().toStdString();
  }
}

// A quarter turn with the anchor aligned left and top puts the code above and
// to the right of the anchor, on screen and on paper alike; a filled code
// paints its box, an unfilled one only its modules.
TEST(BarcodeRenderer, TurnedCodeLiesAboveAndRightOfItsAnchor)
{
  CodeLabel label(itDataMatrix);
  auto& dm = dynamic_cast<TKVNBase2DCode&>(*label.item);
  dm.SetHorzAlign(TZORHorzAlign::haLeft);
  dm.SetVertAlign(TZORVertAlign::vaTop);
  dm.SetPaddingX(0);
  dm.SetPaddingY(0);
  label.item->SetAngle(TZORAngle::ag90);
  const QPoint anchor = PixelOf(35000, 35000, kDpi);
  // Each module is a whole number of pixels: 0.3 mm (3.54 pixels) becomes 4.
  const int modules = static_cast<int>(std::lround(static_cast<double>(label.item->CodeWidth()) / dm.BaseBarWidth()));
  const int side = modules * static_cast<int>(std::floor(dm.BaseBarWidth() * kDpi / 25400.0 + 0.5));
  ASSERT_EQ(side % 4, 0);
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    const QImage image = RenderToImage(label.doc, kDpi, options);
    const QRect ink = InkBounds(image, image.rect());
    EXPECT_NEAR(ink.left(), anchor.x(), 1);
    EXPECT_NEAR(ink.bottom() + 1, anchor.y(), 1);
    EXPECT_EQ(ink.width(), side);
    EXPECT_EQ(ink.height(), side);
  }
  // Filled with a light blue back colour: the light modules turn blue;
  // unfilled, they stay white.
  label.item->SetBackColor(0xFFA0C0FF);
  for (const bool filled : {true, false}) {
    label.item->SetFilled(filled);
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderOptions options;
      options.State = state;
      const QImage image = RenderToImage(label.doc, kDpi, options);
      int blue = 0;
      const QRect box(anchor.x(), anchor.y() - side, side, side);
      for (int y = box.top() + 2; y < box.bottom() - 2; ++y)
        for (int x = box.left() + 2; x < box.right() - 2; ++x)
          if (const QRgb p = image.pixel(x, y);
              qAbs(qRed(p) - 0xA0) < 8 && qAbs(qGreen(p) - 0xC0) < 8 && qAbs(qBlue(p) - 0xFF) < 8)
            ++blue;
      if (filled)
        EXPECT_GT(blue, side * side / 5) << static_cast<int>(state);
      else
        EXPECT_EQ(blue, 0) << static_cast<int>(state);
    }
  }
}

namespace {

// A symbology at its default size and the text a scanner reads from it.
struct TSymbology {
  TZORItemType Type;
  TZORBarType Bar;  // linear codes only
  const char* Code;
  bool Check;
  const char* Format;
  const char* Expected;
};

const TSymbology kSymbologies[] = {
    {itBarcode, TZORBarType::btEAN13, "400638133393", true, "EAN13", "4006381333931"},
    {itBarcode, TZORBarType::btEAN8, "9638507", true, "EAN8", "96385074"},
    {itBarcode, TZORBarType::btUPCA, "03600029145", true, "UPCA", "036000291452"},
    {itBarcode, TZORBarType::btUPCE0, "0425261", true, "UPCE", "04252614"},
    // Typed with their check digit, check off: encoded as typed.
    {itBarcode, TZORBarType::btEAN13, "4012107126565", false, "EAN13", "4012107126565"},
    {itBarcode, TZORBarType::btEAN8, "96385074", false, "EAN8", "96385074"},
    {itBarcode, TZORBarType::btUPCA, "036000291452", false, "UPCA", "036000291452"},
    {itBarcode, TZORBarType::btUPCE0, "04252614", false, "UPCE", "04252614"},
    {itBarcode, TZORBarType::btCODE39, "OST 0417", false, "Code39", "OST 0417"},
    {itBarcode, TZORBarType::btCODE93, "OST 0417", false, "Code93", "OST 0417"},
    {itBarcode, TZORBarType::btCODABAR, "40156", false, "Codabar", "40156"},
    {itBarcode, TZORBarType::btCODE128AUTO, "Ost-0417 x", false, "Code128", "Ost-0417 x"},
    {itBarcode, TZORBarType::btCODE128C, "12345678", false, "Code128", "12345678"},
    {itBarcode, TZORBarType::btINTER_25, "12345678", false, "ITF", "12345678"},
    {itPDF417, {}, "Ostrelle PDF417 label 0123456789", false, "PDF417", "Ostrelle PDF417 label 0123456789"},
    {itDataMatrix, {}, "Ostrelle DataMatrix 42", false, "DataMatrix", "Ostrelle DataMatrix 42"},
    {itQRCode, {}, "https://ostrelle.example/label?id=42", false, "QRCode", "https://ostrelle.example/label?id=42"},
};

// A device pixel that is neither ink nor paper: an edge off the pixel grid.
bool Grey(QRgb aPixel) { return qGray(aPixel) > 24 && qGray(aPixel) < 231; }

// The pixel grid of an upright symbol: along a line across the bars (a
// quarter down the ink, above any digits) a linear code has no grey pixel
// and every bar and gap is a whole multiple of the narrowest one; a 2D code
// has no grey pixel anywhere in its ink. Answers what is wrong, or nothing.
std::string OffGrid(const QImage& aUpright, bool aLinear)
{
  const QRect ink = InkBounds(aUpright, aUpright.rect());
  if (ink.isNull()) return "no ink";
  if (!aLinear) {
    for (int y = ink.top(); y <= ink.bottom(); ++y)
      for (int x = ink.left(); x <= ink.right(); ++x)
        if (Grey(aUpright.pixel(x, y))) return "grey module edge at " + std::to_string(x) + "," + std::to_string(y);
    return {};
  }
  const int y = ink.top() + ink.height() / 4;
  const QRect line = InkBounds(aUpright, QRect(ink.left(), y, ink.width(), 1));
  std::vector<int> runs;
  bool dark = true;
  int run = 0;
  for (int x = line.left(); x <= line.right(); ++x) {
    const QRgb p = aUpright.pixel(x, y);
    if (Grey(p)) return "grey bar edge at x " + std::to_string(x);
    if (IsInk(p) != dark) {
      runs.push_back(run);
      dark = !dark;
      run = 0;
    }
    ++run;
  }
  runs.push_back(run);
  const int narrow = *std::min_element(runs.begin(), runs.end());
  for (const int r : runs)
    if (r % narrow != 0) return "a run of " + std::to_string(r) + " pixels beside modules of " + std::to_string(narrow);
  return {};
}

}  // namespace

// Every symbology at its default size, at every quarter turn, on the targets
// whose pixel grid a scanner meets: a 203-dpi label printer's canvas and a
// 96-dpi screen, where each bar and module is a whole number of device pixels
// with its edges on the grid; and our 300-dpi PDF rasterised by pdftoppm at
// 300 dpi, which has no dots of its own: its modules keep their width on
// paper and fall on the raster's grid as they may. zxing-cpp reads them all.
TEST(BarcodeRenderer, EverySymbologyAtItsDefaultSizeLiesOnThePixelGridAndDecodes)
{
  REQUIRE_DECODER();
  struct TGridTarget {
    TTarget Target;
    int Dpi;
  };
  std::vector<TGridTarget> targets{{TTarget::Printer, 203}, {TTarget::Screen, 96}};
  if (PopplerAvailable()) targets.insert(targets.begin(), {TTarget::Pdf, 300});
  int n = 0;
  for (const TSymbology& s : kSymbologies) {
    CodeLabel label(s.Type);
    if (auto* bar = dynamic_cast<TKVNBarcode*>(label.item)) {
      bar->SetCodeType(s.Bar);
      bar->SetChecksum(s.Check);
    }
    label.SetCode(QString::fromLatin1(s.Code));
    ASSERT_TRUE(label.item->IsValid()) << s.Format << ": " << label.item->CodeProblem().toStdString();
    for (const TZORAngle turn : kTurns) {
      label.item->SetAngle(turn);
      for (const TGridTarget& t : targets) {
        const std::string where = std::string(s.Format) + " " + s.Code + " at " +
                                  std::to_string(90 * static_cast<int>(turn)) + " on " + TargetName(t.Target) +
                                  " at " + std::to_string(t.Dpi) + " dpi";
        const auto image = Draw(label.doc, t.Target, QStringLiteral("grid%1").arg(n++), t.Dpi);
        ASSERT_TRUE(image.has_value()) << where;
        const QImage upright = image->transformed(QTransform().rotate(90.0 * static_cast<int>(turn)));
        if (t.Target != TTarget::Pdf) EXPECT_EQ(OffGrid(upright, s.Type == itBarcode), "") << where;
        // A 0.3 mm DataMatrix module is one pixel at 96 dpi, below what
        // zxing-cpp's DataMatrix detector finds; its grid is checked above.
        if (s.Type == itDataMatrix && t.Dpi < 100) continue;
        const auto read = DecodeRegion(upright, upright.rect(), s.Format);
        ASSERT_TRUE(read.has_value()) << where;
        EXPECT_EQ(read->text, s.Expected) << where;
      }
    }
  }
}

// The grid follows the painter to its device: the design surface at 150 %
// zoom paints through a scaled painter, and its modules are still whole
// device pixels.
TEST(BarcodeRenderer, ZoomedSurfaceKeepsModulesOnTheDevicePixels)
{
  REQUIRE_DECODER();
  for (const TZORItemType type : {itBarcode, itQRCode}) {
    CodeLabel label(type);
    label.SetCode(QStringLiteral("OST-0417"));
    const QSize size = LabelPixels(label.doc, 96) * 1.5;
    const QImage image = PaintImage(size, 96, TZORDrawState::dsLabel, [&](TKVNDraw& d) {
      d.kC->Scale(1.5f, 1.5f);
      d.SetResolution(96, 96, label.doc.Measure()->DrawScale());
      kvnrender::DrawItems(d, label.doc, [](const TKVNBaseItem&) { return true; });
    });
    EXPECT_EQ(OffGrid(image, type == itBarcode), "") << static_cast<int>(type);
    EXPECT_TRUE(DecodeRegion(image, image.rect(), type == itBarcode ? "Code128" : "QRCode").has_value())
        << static_cast<int>(type);
  }
}

// On a picture of the page (the preview, the surface zoomed out: a canvas
// whose CodeGridFrom is a pixel and a half) a module smaller than that is
// drawn at its true size, anti-aliased: the symbol keeps its width within a
// module wherever it falls on the pixels. Larger modules, and every module on
// a canvas that asks for the grid at any size (printers, pictures for
// scanning), follow the grid as before.
TEST(BarcodeRenderer, SmallModulesOnAPictureOfThePageKeepTheirTrueSize)
{
  struct Case {
    float Zoom;
    float GridFrom;
    bool OnGrid;
  };
  // 0.3 mm modules at 96 dpi are 1.13 pixels before the zoom.
  const Case cases[] = {{0.6f, 1.5f, false}, {0.93f, 1.5f, false}, {1.17f, 1.5f, false},
                        {2.0f, 1.5f, true},  {0.6f, 0.0f, true},   {1.17f, 1.0f, true}};
  for (const TZORItemType type : {itBarcode, itQRCode}) {
    CodeLabel label(type);
    label.SetCode(QStringLiteral("OST-0417"));
    const TZORRect& b = label.item->BoundsRect();
    for (const Case& c : cases) {
      const std::string where = std::to_string(static_cast<int>(type)) + " at " + std::to_string(c.Zoom) +
                                " from " + std::to_string(c.GridFrom);
      const QImage image = PaintImage(LabelPixels(label.doc, 96) * c.Zoom, 96, TZORDrawState::dsPreview, [&](TKVNDraw& d) {
        d.kC->Scale(c.Zoom, c.Zoom);
        d.kC->CodeGridFrom = c.GridFrom;
        d.SetResolution(96, 96, label.doc.Measure()->DrawScale());
        kvnrender::DrawItems(d, label.doc, [](const TKVNBaseItem&) { return true; });
      });
      if (c.OnGrid) {
        EXPECT_EQ(OffGrid(image, type == itBarcode), "") << where;
        continue;
      }
      const double px = 96 / 25400.0 * c.Zoom;  // pixels per micrometre
      const double module = 300 * px;
      const std::int64_t padX = label.item->BasePaddingX(), padY = label.item->BasePaddingY();
      // Rows through the bars, or through the QR's top finder patterns,
      // whose outer columns are the symbol's first and last.
      const double top = (b.Top + padY) * px + (type == itBarcode ? 4 : 1.2) * module;
      const double bottom = (b.Top + padY) * px + (type == itBarcode ? 20 : 5.8) * module;
      const QRect band(QPoint(static_cast<int>(b.Left * px), static_cast<int>(std::ceil(top))),
                       QPoint(static_cast<int>(b.Right * px) + 1, static_cast<int>(std::floor(bottom))));
      const TInkSpan span = InkSpanX(image, band);
      EXPECT_NEAR(span.Left, (b.Left + padX) * px, module) << where;
      EXPECT_NEAR(span.Width(), (b.Right - b.Left - 2 * padX) * px, module) << where;
    }
  }
}
