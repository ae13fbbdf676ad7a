// Fonts and text layout: the font cache and its ratio, advances against Qt's
// own metrics of a pinned font, the paragraph and flowchart layouts with a
// font of fixed advance, the printer's layout and printed text positions.

#include "render/calc.h"
#include "render/support/render_test_support.h"
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");

// A font whose every character is 1000 micrometres wide.
std::int32_t Fixed(QStringView s) { return static_cast<std::int32_t>(s.size()) * 1000; }

TKVNLineMetrics Metrics(std::int32_t aHeight) { return {aHeight, aHeight * 3 / 4, aHeight / 4}; }

struct Line {
  std::int32_t first, count;
  std::int64_t x, y;
  bool operator==(const Line&) const = default;
};

std::vector<Line> Lines(const TxtLines& aLines)
{
  std::vector<Line> out;
  for (const TZORTxtInf& l : aLines) out.push_back({l.txF, l.txT, l.bX, l.bY});
  return out;
}

std::ostream& operator<<(std::ostream& os, const Line& l)
{
  return os << "(" << l.first << "," << l.count << " @" << l.x << "," << l.y << ")";
}

}  // namespace

TEST(FontCache, HeightIsAscentPlusDescent)
{
  std::int32_t asc, des, und, lh;
  double ratio;
  TKVNCalc::FontSettings(kFont, 10000, false, false, asc, des, und, lh, ratio);
  EXPECT_EQ(lh, 10000);
  EXPECT_NEAR(asc + des, 10000, 3);
  EXPECT_GT(ratio, 0.5);
  EXPECT_LT(ratio, 1.5);
  EXPECT_GT(und, 0);  // below the baseline
  EXPECT_LT(und, des);
}

TEST(FontCache, RepeatedArgumentsBuildOneFont)
{
  std::int32_t asc, des, und, lh;
  double ratio;
  TKVNCalc::Reset();
  const std::int64_t before = TKVNCalc::FontBuilds();
  TKVNCalc::FontSettings(kFont, 4000, true, false, asc, des, und, lh, ratio);
  TKVNCalc::FontSettings(kFont, 4000, true, false, asc, des, und, lh, ratio);
  EXPECT_EQ(TKVNCalc::FontBuilds(), before + 1);
  // The family is compared exactly.
  TKVNCalc::FontSettings(kFont.toUpper(), 4000, true, false, asc, des, und, lh, ratio);
  EXPECT_EQ(TKVNCalc::FontBuilds(), before + 2);
}

// The text form measures with its own font; a cache hit afterwards (which
// builds nothing) measures with the font of its arguments again, not with
// whatever the text form left behind: an item's layout never depends on
// what another item measured before it.
TEST(FontCache, ACacheHitMeasuresWithItsOwnFontAfterTheTextForm)
{
  std::int32_t asc, des, und, lh, wid;
  double ratio;
  TKVNCalc::FontSettings(kFont, 5000, false, false, asc, des, und, lh, ratio);
  const std::int32_t small = TKVNCalc::CalcTxtSize(u"Label");
  TKVNCalc::FontSettings(u"Label"_s, kFont, 10000, false, false, asc, des, wid, ratio);
  EXPECT_NEAR(wid, 2 * small, 0.002 * wid);
  EXPECT_EQ(TKVNCalc::CalcTxtSize(u"Label"), wid);
  const std::int64_t builds = TKVNCalc::FontBuilds();
  TKVNCalc::FontSettings(kFont, 5000, false, false, asc, des, und, lh, ratio);
  EXPECT_EQ(TKVNCalc::FontBuilds(), builds) << "the cache was not used";
  EXPECT_EQ(TKVNCalc::CalcTxtSize(u"Label"), small);
}

TEST(FontCache, AdvancesMatchQtMetricsOfThePinnedFont)
{
  std::int32_t asc, des, und, lh;
  double ratio;
  TKVNCalc::FontSettings(kFont, 6000, false, false, asc, des, und, lh, ratio);
  // The face's own advances: Qt's at a large size, scaled down (at text
  // sizes the engine rounds each advance to whole pixels).
  QFont q(kFont);
  q.setPointSizeF(1000.0 * 72 / 96);
  q.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF fm(q, &Reference96Device());
  const double pixels = 6000 * ratio / 25400 * 96;
  for (const QString& text : {u"Hello, World"_s, u"0123456789"_s, u"Wij"_s}) {
    const double expected = fm.horizontalAdvance(text) * pixels / 1000 * 25400 / 96;
    EXPECT_NEAR(TKVNCalc::CalcTxtSize(text), expected, 1.0) << text.toStdString();
  }
  // The same holds for the face's ascent and descent.
  EXPECT_NEAR(asc, fm.ascent() * pixels / 1000 * 25400 / 96, 2);
  EXPECT_NEAR(des, fm.descent() * pixels / 1000 * 25400 / 96, 2);
}

TEST(FontCache, EachThreadMeasuresWithTheFontItSelected)
{
  std::int32_t asc, des, und, lh;
  double ratio;
  TKVNCalc::FontSettings(kFont, 3000, false, false, asc, des, und, lh, ratio);
  const std::int32_t mine = TKVNCalc::CalcTxtSize(u"measure");
  std::int32_t theirs = 0;
  std::thread worker([&] {
    std::int32_t a, d, u, l;
    double r;
    for (int i = 0; i < 50; ++i) {
      TKVNCalc::FontSettings(kFont, 9000 + i, true, true, a, d, u, l, r);
      theirs = TKVNCalc::CalcTxtSize(u"measure");
    }
  });
  for (int i = 0; i < 50; ++i) EXPECT_EQ(TKVNCalc::CalcTxtSize(u"measure"), mine);
  worker.join();
  EXPECT_GT(theirs, 2 * mine);
}

TEST(FontScale, OnlyPositiveScalesAreKept)
{
  const float before = GetFontDPI();
  EXPECT_FLOAT_EQ(MMToFontSize(25.4f), before);
  SetFontDPI(0);
  SetFontDPI(-5);
  EXPECT_EQ(GetFontDPI(), before);
  SetFontDPI(300);
  EXPECT_FLOAT_EQ(MMToFontSize(25.4f), 300);
  SetFontDPI(before);
  const TKVNFontStyle bold = GetSkFontStyle(true, false), italic = GetSkFontStyle(false, true);
  EXPECT_EQ(bold.Weight, 700);
  EXPECT_FALSE(bold.Italic);
  EXPECT_EQ(italic.Weight, 400);
  EXPECT_TRUE(italic.Italic);
  EXPECT_EQ(italic.Width, 5);
}

TEST(FontList, ListsOutlineFamiliesOnceSortedWithoutCase)
{
  QStringList families{QStringLiteral("stale")};
  ListFontFamilies(families);
  EXPECT_TRUE(families.contains(kFont));
  EXPECT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
  EXPECT_FALSE(families.contains(QStringLiteral("stale")));
  for (qsizetype i = 1; i < families.size(); ++i) {
    EXPECT_LT(families[i - 1].compare(families[i], Qt::CaseInsensitive), 0) << families[i].toStdString();
    EXPECT_FALSE(families[i].startsWith(QLatin1Char('@')));
  }
}

// ---------------------------------------------------------------- paragraph layout

TEST(ParagraphLayout, LineBreaksMakeRecordsEmptyLinesIncluded)
{
  TxtLines lines;
  LayoutParagraph(Metrics(1000), Fixed, u"AB\r\nCD", lines, 50000, 0, 0, 0, TZORHorzAlign::haLeft,
                  TZORVertAlign::vaTop, 1);
  EXPECT_EQ(Lines(lines), (std::vector<Line>{{0, 4, 0, 0}, {4, 2, 0, 1000}}));
  LayoutParagraph(Metrics(1000), Fixed, u"AB\r\rCD", lines, 50000, 0, 0, 0, TZORHorzAlign::haLeft,
                  TZORVertAlign::vaTop, 1);
  EXPECT_EQ(Lines(lines), (std::vector<Line>{{0, 3, 0, 0}, {3, 1, 0, 1000}, {4, 2, 0, 2000}}));
  EXPECT_EQ(LineText(u"AB\r\nCD", 0, 4), u"AB"_s);
}

TEST(ParagraphLayout, WrapsWordByWordWithinTheInsets)
{
  struct Case {
    const char16_t* text;
    std::int32_t width, height, padH, padV;
    TZORHorzAlign horz;
    TZORVertAlign vert;
    std::int32_t result;
    std::vector<Line> lines;
  };
  using enum TZORHorzAlign;
  using enum TZORVertAlign;
  const Case cases[] = {
      // Avail 8000: "aaa bbb" fits (7000), "ccc" goes down; spaces stay with
      // the line they end.
      {u"aaa bbb ccc", 10000, 0, 1000, 500, haLeft, vaTop, 500 + 2000 + 500,
       {{0, 8, 1000, 500}, {8, 3, 1000, 1500}}},
      // Centred lines ignore the inset; right-aligned ones keep it.
      {u"ab", 10000, 0, 3000, 0, haCenter, vaTop, 1000, {{0, 2, 4000, 0}}},
      {u"ab", 10000, 0, 3000, 0, haRight, vaTop, 1000, {{0, 2, 5000, 0}}},
      // Leading spaces count at the start of the paragraph.
      {u"  ab", 10000, 0, 0, 0, haLeft, vaTop, 1000, {{0, 4, 0, 0}}},
      // A first word wider than the box ends the layout with 0.
      {u"abcdefghijkl xy", 10000, 0, 0, 0, haLeft, vaTop, 0, {}},
      // A long word after others gets a line of its own, wider than the box.
      {u"ab abcdefghijkl", 10000, 0, 0, 0, haLeft, vaTop, 2000, {{0, 3, 0, 0}, {3, 12, 0, 1000}}},
      // Limited height: lines stop where the next would not fit, and the
      // box height is the answer.
      {u"a\nb\nc\nd", 10000, 2600, 0, 300, haLeft, vaTop, 2600, {{0, 2, 0, 300}, {2, 2, 0, 1300}}},
      // Vertical centring: one 3000-high line in 10000 with 500 insets.
      {u"x", 10000, 10000, 0, 500, haLeft, vaCenter, 10000, {{0, 1, 0, 3500}}},
      // Bottom: two lines of 3000 end at 10000 - 500.
      {u"x\ny", 10000, 10000, 0, 500, haLeft, vaBottom, 10000, {{0, 2, 0, 3500}, {2, 1, 0, 6500}}},
  };
  for (const Case& c : cases) {
    TxtLines lines;
    const TKVNLineMetrics metrics = Metrics(c.vert == TZORVertAlign::vaTop ? 1000 : 3000);
    const std::int32_t result = LayoutParagraph(metrics, Fixed, QStringView(c.text), lines, c.width, c.height, c.padH,
                                                c.padV, c.horz, c.vert, 1);
    EXPECT_EQ(result, c.result) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(Lines(lines), c.lines) << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(ParagraphLayout, TheRealFontBreaksWhereItsWidthsSay)
{
  std::int32_t asc, des, und, lh;
  double ratio;
  TKVNCalc::FontSettings(kFont, 5000, false, false, asc, des, und, lh, ratio);
  const std::int32_t oneWord = TKVNCalc::CalcTxtSize(u"word");
  TxtLines lines;
  // Room for two words and a space, not three.
  const std::int32_t width = 2 * oneWord + TKVNCalc::CalcTxtSize(u" ") + oneWord / 2;
  TKVNCalc::CalcTxtPts(u"word word word word"_s, nullptr, lines, width, 0, 0, 0, TZORHorzAlign::haLeft,
                       TZORVertAlign::vaTop, 1.5f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].txF, 10);
  EXPECT_EQ(lines[1].bY, 7500);
}

// ---------------------------------------------------------------- flowchart layout

TEST(FlowLayout, LinesFollowTheShape)
{
  using enum TZORFlowType;
  TxtLines lines;
  // A process box is its full width; a single line sits in the middle.
  EXPECT_EQ(LayoutFlow(Metrics(1000), Fixed, u"abc", lines, 10000, 6000, 0, ftProcess, 1), 6000);
  EXPECT_EQ(Lines(lines), (std::vector<Line>{{0, 3, 3500, 2500}}));
  // A fixed shape refuses a first word wider than it.
  EXPECT_EQ(LayoutFlow(Metrics(1000), Fixed, u"abcdefghijk", lines, 10000, 6000, 0, ftProcess, 1), 0);
  // An ellipse starts its first line where it is wide enough for the word:
  // 1000 down (then both lines move down by half the free 6000).
  LayoutFlow(Metrics(1000), Fixed, u"abcdef ghijkl", lines, 12000, 8000, 0, ftEllipse, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].bY, 1000 + 3000);
  EXPECT_EQ(lines[1].bY, 2000 + 3000);
  // Multi-document text sits left of centre by a thirtieth of the width.
  LayoutFlow(Metrics(1000), Fixed, u"ab", lines, 30000, 9000, 0, ftMultiDocument, 1);
  EXPECT_EQ(Lines(lines), (std::vector<Line>{{0, 2, 14000 - 1000, (9000 - 2000) / 2 - 500}}));
  // A second break character belongs to the first break; a blank line is no
  // record but still takes its height.
  LayoutFlow(Metrics(1000), Fixed, u"a\n\n\nb", lines, 10000, 0, 0, ftProcess, 1);
  EXPECT_EQ(Lines(lines), (std::vector<Line>{{0, 3, 4500, 0}, {4, 1, 4500, 2000}}));
  // Empty text.
  EXPECT_EQ(LayoutFlow(Metrics(1000), Fixed, u"", lines, 10000, 6000, 0, ftProcess, 1), 0);
  EXPECT_TRUE(lines.empty());
}

// ---------------------------------------------------------------- printer text

// A plain line is laid out once and its layout kept for measuring and
// drawing; the answer must be the painter's own to the last bit, and the
// pixels the same, on a PDF and on a raster. The lines that are not plain
// (spaces at the end, tabs, right-to-left, characters the font lacks) take
// the layout itself and are listed to show they still agree.
TEST(PrinterText, PlainLinesMeasureAndDrawAsTheLayoutDoes)
{
  const char* const texts[] = {"Rec01", "4", "000000", "400123", "Hamburgefonstiv", "\u00c4rger \u00df \u00bd",
                               "  leading", "a b c", "fi ffl AV To Wa", "\u03a9\u03bc\u03ad\u03b3\u03b1",
                               "\u041f\u0440\u0438\u0432\u0435\u0442", "\u20ac 12,50", "trailing ", "tab\tbed",
                               "\u05e9\u05dc\u05d5\u05dd", "\u4e2d\u6587", "soft\u00adhyphen", "1.25 mm"};
  const auto check = [&](TKVNCanvas& c) {
    for (const float size : {MMToFontSize(2.5f), MMToFontSize(4)}) {
      for (const bool bold : {false, true}) {
        c.Font.Family = kFont;
        c.Font.Size = size;
        c.Font.Bold = bold;
        for (const char* t : texts) {
          const QString text = QString::fromUtf8(t);
          EXPECT_EQ(c.MeasureTextBox(text), c.MeasureText(QRectF(0, 0, 50000, 20000), text, false,
                                                          TKVNTextAlign::taLeading, TKVNTextAlign::taLeading))
              << t << " at " << size << (bold ? " bold" : "");
        }
      }
    }
  };
  ASSERT_TRUE(PaintPdf(TempPath(QStringLiteral("plain.pdf")), QSizeF(80, 40), 1200, [&](TKVNDraw& d) { check(*d.pC); }));
  // Drawn: each text by the canvas (straight away, and after measuring it)
  // and by the painter's own layout.
  enum class TWay { Direct, AfterMeasure, Layout };
  for (const char* t : texts) {
    const QString text = QString::fromUtf8(t);
    const auto draw = [&](TWay aWay) {
      return PaintImage(QSize(600, 120), 300, TZORDrawState::dsPrint, [&](TKVNDraw& d) {
        TKVNCanvas& c = *d.pC;
        c.Font.Family = kFont;
        c.Font.Size = MMToFontSize(4);
        c.Fill.None = false;
        c.Fill.Color = 0xFF000000;
        const QRectF box(10.25, 20.5, 50000, 50000);
        if (aWay != TWay::Layout) {
          if (aWay == TWay::AfterMeasure) c.MeasureTextBox(text);
          c.FillText(box, text, false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
          return;
        }
        // The layout's own way: a centred box as wide as the text puts it
        // where a top-left one does, through the full layout.
        const QRectF measured = c.MeasureText(box, text, false, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
        c.FillText(QRectF(box.topLeft(), QSizeF(measured.width(), 50000)), text, false, 1, TKVNTextAlign::taCenter,
                   TKVNTextAlign::taLeading);
      });
    };
    const QImage layout = draw(TWay::Layout);
    EXPECT_EQ(draw(TWay::Direct), layout) << t;
    EXPECT_EQ(draw(TWay::AfterMeasure), layout) << t;
  }
}

// Boxes are kept per font: a change of size, weight or family between two
// measures of the same text must give the new font's box, exactly as a
// fresh canvas measures it.
TEST(PrinterText, MeasuresInTheFontSetAtTheTime)
{
  const QString file = TempPath(QStringLiteral("measure.pdf"));
  ASSERT_TRUE(PaintPdf(file, QSizeF(80, 40), 600, [&](TKVNDraw& d) {
    TKVNCanvas& c = *d.pC;
    const auto measure = [&c] {
      QSizeF size;
      MeasureTextSize(c, u"Alpha 0123", size);
      return size;
    };
    c.Font.Family = kFont;
    c.Font.Size = MMToFontSize(4);
    const QSizeF normal = measure();
    EXPECT_EQ(measure(), normal);
    c.Font.Size = MMToFontSize(8);
    const QSizeF twice = measure();
    EXPECT_NEAR(twice.width(), 2 * normal.width(), 0.02 * normal.width());
    c.Font.Bold = true;
    const QSizeF bold = measure();
    EXPECT_GT(bold.width(), twice.width());
    c.Font.Bold = false;
    c.Font.Size = MMToFontSize(4);
    EXPECT_EQ(measure(), normal);
    // The same answer as MeasureText in a box of its own.
    EXPECT_EQ(c.MeasureText(QRectF(0, 0, 50000, 20000), u"Alpha 0123", false, TKVNTextAlign::taLeading,
                            TKVNTextAlign::taLeading)
                  .size(),
              normal);
  }));
}

TEST(PrinterText, MeasuresAndPrintsWhereTheLayoutSays)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  const QString file = TempPath(QStringLiteral("text.pdf"));
  float height = 0;
  TxtFLines lines;
  ASSERT_TRUE(PaintPdf(file, QSizeF(80, 40), 600, [&](TKVNDraw& d) {
    TKVNCanvas& c = *d.pC;
    c.Font.Family = kFont;
    c.Font.Size = MMToFontSize(4);
    QSizeF size;
    MeasureTextSize(c, u"Alpha", size);
    // The printer canvas measures in its own pixels: 600 dpi.
    EXPECT_NEAR(size.height(), 4 * 600 / 25.4 * 1.164, 4 * 600 / 25.4 * 0.1);
    const float step = static_cast<float>(size.height());
    height = CalcPrintTxtPts(u"Alpha Beta Gamma Delta"_s, d, lines, 20 * step, static_cast<float>(2.5 * size.width()),
                             step, TZORHorzAlign::haLeft, TZORVertAlign::vaTop, false, false);
    for (const TZORFTxtInf& l : lines)
      c.FillText(QRectF(QPointF(600 + l.fX, 600 + l.fY), QSizeF(50000, 50000)),
                 LineText(u"Alpha Beta Gamma Delta", l.txF, l.txT), false, 1, TKVNTextAlign::taLeading,
                 TKVNTextAlign::taLeading);
  }));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].txF, 11);
  EXPECT_GT(height, 0);
  // pdftotext finds the words at the places the layout gave them (600
  // pixels = 72 points from the top-left corner).
  const std::vector<TPdfWord> words = PdfWords(file);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].Text, u"Alpha"_s);
  EXPECT_EQ(words[2].Text, u"Gamma"_s);
  EXPECT_NEAR(words[0].Box.left(), 72, 1.5);
  EXPECT_NEAR(words[2].Box.left(), 72, 1.5);
  EXPECT_NEAR(words[2].Box.top() - words[0].Box.top(), lines[1].fY * 72 / 600, 1.5);
  EXPECT_NEAR(words[0].Box.height(), 4 / 25.4 * 72 * 1.164, 3);
}
