// The code renderers read back by an outside decoder: every kind drawn on the
// screen canvas, printed on a raster printer canvas and printed into a PDF
// page (rasterised by pdftoppm), at each quarter turn, decodes with zxing-cpp
// to the item's data. Bound items print each CSV record's value; codes that
// cannot be encoded show the red cross on screen and print nothing.

#include "render/barcode_renderers.h"
#include "render/support/render_test_support.h"

#include "document/data.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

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
  TRenderDocument doc;
  TKVNBaseCode* item = nullptr;
};

TRenderOptions Design()
{
  TRenderOptions options;
  options.State = TZORDrawState::dsLabel;
  return options;
}

// The label drawn on the target at 300 dpi.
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
    TKVNData& data = *label.doc.Data();
    ASSERT_TRUE(data.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
    data.SetLinkData(true);
    data.SetDataSel(QStringLiteral("CsvFile"));
    label.item->SetData(TZORFillType::ftNone, QStringLiteral("~sku"), QString());
    data.PrepareData();
    data.FirstRecord();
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

// A code its encoder refuses: on screen a red cross over exactly its box and
// no symbol (never the last good one); on paper nothing, with the reason.
TEST(BarcodeRenderer, RefusedCodesShowTheRedCrossAndPrintNothing)
{
  struct Case {
    TZORItemType Type;
    const char* Good;
    QString Bad;
  };
  const Case cases[] = {
      {itBarcode, "GOOD 1", QString::fromUtf8("\xCE\xA9")},  // Omega: not in the code page
      {itPDF417, "GOOD 2", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e")},
      {itDataMatrix, "GOOD 3", QString(4000, QLatin1Char('x'))},
      {itQRCode, "GOOD 4", QString(8000, QLatin1Char('x'))},
  };
  for (const Case& c : cases) {
    CodeLabel label(c.Type);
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
  const int side = static_cast<int>(std::lround(label.item->CodeWidth() * kDpi / 25400.0));
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    const QImage image = RenderToImage(label.doc, kDpi, options);
    const QRect ink = InkBounds(image, image.rect());
    EXPECT_NEAR(ink.left(), anchor.x(), 1);
    EXPECT_NEAR(ink.bottom() + 1, anchor.y(), 1);
    EXPECT_NEAR(ink.width(), side, 2);
    EXPECT_NEAR(ink.height(), side, 2);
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
