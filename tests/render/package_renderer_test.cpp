// The packaging-die renderer: the six styles on screen (pixel probes), the
// printed flat part and isometric box read back from the PDF with pdfminer
// (segment counts, lengths and thicknesses), and the record-bound notation
// of a print run.

#include "document/data.h"
#include "document/value_list.h"
#include "render/package_renderers.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using enum TZORPackageStyle;

namespace {

constexpr int kDpi = 300;
constexpr double kPt = 72.0 / 25.4;  // PDF points per millimetre

// A die in a 60 x 40 mm frame at (10, 10) mm on an 80 x 60 mm label, no
// frame pen (so that only the die draws), laid out.
TKVNPackage& AddDie(TRenderDocument& aDoc, TZORPackageStyle aStyle, const QString& aNotation)
{
  aDoc.SetLabelMM(80, 60);
  auto& die = dynamic_cast<TKVNPackage&>(*kvnrender::CreateRenderer(aDoc, TZORItemType::itPackage));
  die.SetBase(1, 10000, 10000);
  die.SetBase(2, 70000, 50000);
  die.CalcBounds();
  die.SetPenWidth(0);
  die.SetFilled(false);
  die.SetStyle(aStyle);
  die.SetBoxColor(0xFF0000FF);
  die.SetFontColor(0xFF000000);
  die.SetData(aNotation);
  die.Recalc(0);
  return die;
}

// Micrometre positions of the die's drawing from its layout.
std::int64_t At(double aValue) { return static_cast<std::int64_t>(std::llround(aValue)); }

bool IsBlue(QRgb aPixel) { return qBlue(aPixel) > 200 && qRed(aPixel) < 80 && qGreen(aPixel) < 80; }
bool IsWhite(QRgb aPixel) { return (aPixel & 0xFFFFFF) == 0xFFFFFF; }

// A box-coloured pixel within two pixels of the micrometre point.
bool BlueNear(const QImage& aImage, std::int64_t x, std::int64_t y)
{
  const QPoint c = PixelOf(x, y, kDpi);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (aImage.valid(c.x() + dx, c.y() + dy) && IsBlue(aImage.pixel(c.x() + dx, c.y() + dy))) return true;
  return false;
}

QRect PixelRect(const TZORRect& aRect)
{
  return QRect(PixelOf(aRect.Left, aRect.Top, kDpi), PixelOf(aRect.Right, aRect.Bottom, kDpi));
}

// ---------------------------------------------------------------- pdfminer

struct TSegment {
  double Length;     // millimetres
  double Thickness;  // millimetres
};
struct TPdfShapes {
  std::vector<TSegment> Lines;       // straight two-point strokes
  std::vector<QSizeF> Rects;         // stroked or filled rectangles, millimetres
  std::vector<QSizeF> Curves;        // bounding boxes of curved paths, millimetres
  std::vector<double> CurveWidths;   // their stroke thickness, millimetres
  std::string Raw;                   // what pdfminer said, for failure messages
};

const char* const kPdfMinerScript = R"(
import sys
from pdfminer.high_level import extract_pages
from pdfminer.layout import LTLine, LTRect, LTCurve
def walk(o):
    yield o
    for c in getattr(o, '_objs', []) or []:
        yield from walk(c)
for page in extract_pages(sys.argv[1]):
    for o in walk(page):
        if isinstance(o, LTLine):
            (x0, y0), (x1, y1) = o.pts[0], o.pts[-1]
            print('L', ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5, o.linewidth)
        elif isinstance(o, LTRect):
            print('R', o.width, o.height, o.linewidth)
        elif isinstance(o, LTCurve):
            print('C', o.width, o.height, o.linewidth)
)";

// pdfminer maps the points of a path to page points but gives the line
// width as written, in the units of the page's device (aDpi).
std::optional<TPdfShapes> ReadShapes(const QString& aFile, int aDpi)
{
  const double widthMM = 25.4 / aDpi;
  const QString python = QStringLiteral("/usr/bin/python3");
  if (!reftool::Available(python)) return std::nullopt;
  const auto out = reftool::Run(python, {QStringLiteral("-c"), QString::fromLatin1(kPdfMinerScript), aFile});
  if (!out) return std::nullopt;
  TPdfShapes shapes;
  shapes.Raw = out->toStdString();
  for (const QString& line : QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char(' '));
    if (f.size() < 3) continue;
    if (f[0] == QLatin1String("L"))
      shapes.Lines.push_back({f[1].toDouble() / kPt, f[2].toDouble() * widthMM});
    else if (f[0] == QLatin1String("R"))
      shapes.Rects.push_back(QSizeF(f[1].toDouble() / kPt, f[2].toDouble() / kPt));
    else if (f[0] == QLatin1String("C") && f.size() >= 4) {
      shapes.Curves.push_back(QSizeF(f[1].toDouble() / kPt, f[2].toDouble() / kPt));
      shapes.CurveWidths.push_back(f[3].toDouble() * widthMM);
    }
  }
  return shapes;
}

bool PdfMinerAvailable()
{
  return reftool::Run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pdfminer")})
      .has_value();
}

// Lines of about aLength millimetres (within 0.05 mm).
int CountOfLength(const std::vector<TSegment>& aLines, double aLength)
{
  return static_cast<int>(
      std::count_if(aLines.begin(), aLines.end(), [&](const TSegment& s) { return std::abs(s.Length - aLength) < 0.05; }));
}

}  // namespace

// ---------------------------------------------------------------- screen

TEST(PackageRenderer, EachStyleDrawsItsBodyTextsAndDrillsOnScreen)
{
  const QString plain = QStringLiteral("w: 100\nl: 50");
  const QString part = QStringLiteral("w: 100\nl: 50\nd: \"A\",50,25,20,5");
  const QString box = QStringLiteral("w: 30\nl: 20\nh: 10");
  struct Case {
    TZORPackageStyle style;
    QString notation;
    bool filled;      // the body's inside is in the box colour
    bool legend;      // ink in the left 35 % column
    bool textUnder;   // a size text under the flat part
    bool drill;       // the drill circle
  };
  const Case cases[] = {
      {psWireFrameNoDim, plain, false, false, true, false}, {psWireFrameDim, plain, false, true, true, false},
      {poSolidNoDim, plain, true, false, true, false},      {poSolidDim, plain, true, true, true, false},
      {poPartDrill, part, false, false, false, true},      {poPartDrillDim, part, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    TRenderDocument doc;
    TKVNPackage& die = AddDie(doc, c.style, c.notation);
    const TDieLayout lay = die.Layout();
    ASSERT_EQ(lay.View, TDieLayout::dvFlat);
    const QImage image = RenderToImage(doc, kDpi);
    const TZORRect& rd = lay.Part;
    EXPECT_NEAR(static_cast<double>(rd.Width()) / static_cast<double>(rd.Height()), 2.0, 0.01);
    // The outline on the left edge, the inside filled or not (away from the
    // drill in the middle).
    EXPECT_TRUE(BlueNear(image, rd.Left, rd.Top + rd.Height() / 4));
    const QRgb inside = ProbeAt(image, rd.Left + rd.Width() / 8, rd.Top + rd.Height() / 4, kDpi);
    EXPECT_EQ(IsBlue(inside), c.filled);
    if (!c.filled) {
      EXPECT_TRUE(IsWhite(inside));
    }
    const QRect legend = PixelRect(TZORRect::Create(lay.Frame.Left, lay.Frame.Top, lay.Frame.Left + lay.LegendWidth,
                                                    lay.Frame.Bottom));
    EXPECT_EQ(InkCount(image, legend) > 0, c.legend);
    const QRect under = PixelRect(TZORRect::Create(rd.Left, rd.Bottom + 300, rd.Right, lay.Frame.Bottom));
    EXPECT_EQ(InkCount(image, under) > 0, c.textUnder);
    // The drill: a circle of 20 mm of the part's 100 about its middle.
    const std::int64_t r = rd.Width() * 20 / 100 / 2;
    const std::int64_t cx = rd.Left + rd.Width() / 2, cy = rd.Bottom - rd.Height() / 2;
    if (!c.filled) {
      EXPECT_EQ(InkCount(image, PixelRect(TZORRect::Create(cx + r - 150, cy - 150, cx + r + 150, cy + 150)), 200) > 0,
                c.drill);
      EXPECT_TRUE(IsWhite(ProbeAt(image, cx + r / 2, cy, kDpi)));
    }
  }

  // The box: twelve edges, the hidden ones too; three filled faces.
  for (const TZORPackageStyle style : {psWireFrameNoDim, poSolidNoDim, poPartDrill}) {
    SCOPED_TRACE(static_cast<int>(style));
    TRenderDocument doc;
    TKVNPackage& die = AddDie(doc, style, box);
    die.SetSizeHeight(10);  // a drill style reads no height from the notation
    const TDieLayout lay = die.Layout();
    ASSERT_EQ(lay.View, TDieLayout::dvBox);
    const QImage image = RenderToImage(doc, kDpi);
    // The middle of the hidden back vertical edge.
    const TPoint2D back = lay.At(30, 20, 5);
    const TPoint2D top = lay.At(22, 6, 0);  // clear of every edge, the hidden ones too
    const bool solid = style == poSolidNoDim;
    EXPECT_TRUE(BlueNear(image, At(back.X), At(back.Y)));
    EXPECT_EQ(IsBlue(ProbeAt(image, At(top.X), At(top.Y), kDpi)), solid);
    // Every size text in every style: the height beside the right front edge.
    const TPoint2D right = lay.At(30, 0, 5);
    EXPECT_GT(InkCount(image, PixelRect(TZORRect::Create(At(right.X) + 200, At(right.Y) - 3000, At(right.X) + 3000,
                                                         At(right.Y) + 3000))),
              0);
  }
}

TEST(PackageRenderer, SizeTextsGoUnderAndLeftOfTheFlatPart)
{
  // 50 x 40: the width under the part, the length at its left reading
  // upwards; 40 x 50 in a portrait frame does the same.
  for (const bool portrait : {false, true}) {
    TRenderDocument doc;
    TKVNPackage& die =
        AddDie(doc, psWireFrameNoDim, portrait ? QStringLiteral("w: 40\nl: 50") : QStringLiteral("w: 50\nl: 40"));
    die.SetFormat(QString());
    if (portrait) {
      die.SetBase(2, 50000, 58000);
      die.CalcBounds();
    }
    die.Recalc(0);
    const TDieLayout lay = die.Layout();
    const QImage image = RenderToImage(doc, kDpi);
    const TZORRect& rd = lay.Part;
    // Under: about as wide as two digits, centred; left: taller than wide.
    const QRect under = InkBounds(image, PixelRect(TZORRect::Create(rd.Left, rd.Bottom + 200, rd.Right,
                                                                     rd.Bottom + 6000)));
    const QRect left = InkBounds(image, PixelRect(TZORRect::Create(lay.Frame.Left, rd.Top, rd.Left - 200, rd.Bottom)));
    ASSERT_FALSE(under.isNull());
    ASSERT_FALSE(left.isNull());
    EXPECT_GT(under.width(), under.height()) << portrait;
    EXPECT_GT(left.height(), left.width()) << portrait;
    EXPECT_NEAR(under.center().x(), PixelRect(rd).center().x(), 3) << portrait;
    EXPECT_NEAR(left.center().y(), PixelRect(rd).center().y(), 3) << portrait;
  }
}

TEST(PackageRenderer, SizesNotAboveZeroDrawOnlyTheFrame)
{
  for (const float width : {0.0f, -5.0f}) {
    TRenderDocument doc;
    TKVNPackage& die = AddDie(doc, poSolidDim, QStringLiteral("w: 30\nl: 50\nh: 3"));
    die.SetSizeWidth(width);
    die.SetPenWidth(0.5f);
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderOptions options;
      options.State = state;
      const QImage image = RenderToImage(doc, kDpi, options);
      // The frame's edge, and nothing inside it: no legend, no die.
      EXPECT_TRUE(IsInk(ProbeAt(image, 10100, 30000, kDpi))) << width;
      const QRect room = PixelRect(TZORRect::Create(11000, 11000, 69000, 49000));
      EXPECT_EQ(InkCount(image, room, 250), 0) << width << static_cast<int>(state);
    }
  }
}

// ---------------------------------------------------------------- printing

TEST(PackageRenderer, PrintedBoxHasItsEdgesAtTheirLengths)
{
  REQUIRE_TOOL(PdfMinerAvailable(), "python3-pdfminer not installed");
  // W 30, L 20, H 10 in a 60 x 40 mm frame, margins of 2 mm plus the 2.5 mm
  // size font on every side: a window of 51 x 31 mm. The projection is
  // cos 30 (W + L) = 43.30 wide and (W + L) / 2 + H = 35 high, so the scale
  // is 31 / 35 mm per millimetre of die, and every edge keeps its size times
  // that scale. The legend of the dimensioned style takes 35 % of the width.
  struct Case {
    TZORPackageStyle style;
    int each;  // edges of each size
  };
  for (const Case c : {Case{psWireFrameNoDim, 4}, Case{poPartDrill, 4}, Case{poSolidNoDim, 3}, Case{poSolidDim, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    TRenderDocument doc;
    TKVNPackage& die = AddDie(doc, c.style, QStringLiteral("w: 30\nl: 20\nh: 10"));
    die.SetSizeHeight(10);
    const double window = 60 - 9 - (c.style == poSolidDim ? 21 : 0);
    const double scale = std::min(window / (std::cos(std::acos(-1.0) / 6) * 50), 31 / 35.0);
    EXPECT_NEAR(die.AscBox() + die.DesBox(), die.BaseFontHeightBox(), 2);
    const QString file = TempPath(QStringLiteral("box%1.pdf").arg(static_cast<int>(c.style)));
    ASSERT_TRUE(PrintToPdf(doc, file, 600));
    const auto shapes = ReadShapes(file, 600);
    ASSERT_TRUE(shapes.has_value());
    std::vector<TSegment> edges;
    for (const TSegment& l : shapes->Lines)
      if (std::abs(l.Thickness - 0.2) < 0.02) edges.push_back(l);
    EXPECT_EQ(edges.size(), static_cast<std::size_t>(3 * c.each)) << "a solid die prints its nine visible edges\n" << shapes->Raw;
    EXPECT_EQ(CountOfLength(edges, 30 * scale), c.each);
    EXPECT_EQ(CountOfLength(edges, 20 * scale), c.each);
    EXPECT_EQ(CountOfLength(edges, 10 * scale), c.each);
    EXPECT_TRUE(shapes->Rects.empty()) << "no faces and no flat outline";
  }
}

TEST(PackageRenderer, PrintedPartHasItsOutlineDrillsAndSlots)
{
  REQUIRE_TOOL(PdfMinerAvailable(), "python3-pdfminer not installed");
  // 100 x 50 in a 60 x 40 frame: the part keeps 2 : 1 in the window.
  TRenderDocument doc;
  TKVNPackage& die = AddDie(doc, poPartDrillDim,
                            QStringLiteral("w: 100\nl: 50\nd: \"A\",50,25,20,5\nd: \"B\",10,10,4,5\n"
                                           "s: \"S\",20,40,80,40,6,3\ns: \"P\",90,10,90,10,8,3"));
  const TDieLayout lay = die.Layout();
  const double rdw = static_cast<double>(lay.Part.Width()) / 1000, rdh = static_cast<double>(lay.Part.Height()) / 1000;
  EXPECT_NEAR(rdw / rdh, 2, 0.01);
  const QString file = TempPath(QStringLiteral("part.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, 600));
  const auto shapes = ReadShapes(file, 600);
  ASSERT_TRUE(shapes.has_value());

  // The outline, 0.5 mm thick.
  ASSERT_EQ(shapes->Rects.size(), 1u);
  EXPECT_NEAR(shapes->Rects[0].width(), rdw, 0.05);
  EXPECT_NEAR(shapes->Rects[0].height(), rdh, 0.05);
  // Two drills of 20 and 4 mm of the part's 100, each 2 device pixels thick.
  const double twoPixels = 2 * 25.4 / 600;
  ASSERT_EQ(shapes->Curves.size(), 2u);
  std::vector<double> diameters{shapes->Curves[0].width(), shapes->Curves[1].width()};
  std::sort(diameters.begin(), diameters.end());
  EXPECT_NEAR(diameters[0], rdw * 4 / 100, 0.05);
  EXPECT_NEAR(diameters[1], rdw * 20 / 100, 0.05);
  for (const double w : shapes->CurveWidths) EXPECT_NEAR(w, twoPixels, 0.005);
  // Two slots of four sides each: 60 x 6 mm, and a square of 8 mm where the
  // ends coincide.
  std::vector<TSegment> sides;
  for (const TSegment& l : shapes->Lines)
    if (std::abs(l.Thickness - twoPixels) < 0.005) sides.push_back(l);
  EXPECT_EQ(sides.size(), 8u);
  const double k = rdw / 100;
  EXPECT_EQ(CountOfLength(sides, 60 * k), 2);
  EXPECT_EQ(CountOfLength(sides, 6 * k), 2);
  EXPECT_EQ(CountOfLength(sides, 8 * k), 4);
}

TEST(PackageRenderer, PrintingReadsTheRecordIntoACopyAndReportsABadOne)
{
  TRenderDocument doc;
  TKVNPackage& die = AddDie(doc, poPartDrill, QStringLiteral("w: 100\nl: 50\nd: \"A\",50,25,20,5"));
  doc.Data()->SetLinkData(true);
  ASSERT_TRUE(doc.Data()->AddListVal(QStringLiteral("Part")));
  TZOValList& list = *doc.Data()->GetListVal(1);
  die.SetData(TZORFillType::ftNone, QStringLiteral("=Part"), QString());
  const QString stored = die.Data();

  struct Case {
    QString value;
    bool drill;     // the 20 mm drill in the middle of the part prints
    bool reported;
  };
  const Case cases[] = {
      {QStringLiteral("w: 100\nl: 50\nd: \"A\",50,25,20,5"), true, false},
      {QStringLiteral("w: 100\nl: 50\nd: \"A\",50"), false, true},
      {QString(), false, false},
  };
  for (const Case& c : cases) {
    list.SetAnsText(c.value);
    const bool modified = doc.Modified();
    QStringList problems;
    const QImage image = PaintImage(LabelPixels(doc, kDpi), kDpi, TZORDrawState::dsPrint, [&](TKVNDraw& d) {
      kvnrender::DrawItem(d, die);
      problems = d.Problems;
    });
    const TZORRect rd = die.Layout().Part;
    const std::int64_t cx = rd.Left + rd.Width() / 2, cy = rd.Top + rd.Height() / 2, r = rd.Width() / 10;
    EXPECT_EQ(InkCount(image, PixelRect(TZORRect::Create(cx + r - 200, cy - 200, cx + r + 200, cy + 200))) > 0,
              c.drill)
        << c.value.toStdString();
    EXPECT_EQ(problems.size(), c.reported ? 1 : 0) << c.value.toStdString();
    if (c.reported) {
      EXPECT_EQ(problems.value(0), die.ID() + QStringLiteral(": Error on line 3: Drill point error: 4 numeric values "
                                                             "\u200B\u200Bexpected, 1 found"));
    }
    // The document is as it was.
    EXPECT_EQ(die.Data(), stored);
    EXPECT_EQ(die.NumDrills(), 1);
    EXPECT_TRUE(die.NotationError().isEmpty());
    EXPECT_EQ(doc.Modified(), modified);
  }
}
