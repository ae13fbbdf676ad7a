// The text renderers: printed positions and line breaks read back from the
// PDF with poppler (pdftotext -bbox, pdftoppm), turned text and styled runs
// probed in pixels, the display width, and the caret and selection of the
// in-place editors. Texts use DejaVu Sans, which setup installs.

#include "render/text_renderers.h"
#include "render/support/render_test_support.h"

#include "document/data.h"
#include "document/value_list.h"
#include "foundation/act.h"
#include "render/render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using enum TZORItemType;

namespace {

// The item helpers below set this font on each item they make, because the tests compare laid-out
// widths with printed ones and both depend on the font.
const QString kFont = QStringLiteral("DejaVu Sans");
// PDF word boxes are in points, 72 to the inch, so a box edge at 72 becomes 25.4 mm.
constexpr double kPtToMM = 25.4 / 72.0;

// Gives the position of a pixel's left or top edge: pixel 100 at 200 dpi starts at 12.7 mm.
double PxToMM(double aPixels, int aDpi) { return aPixels * 25.4 / aDpi; }
int MMToPx(double aMM, int aDpi) { return static_cast<int>(std::floor(aMM * aDpi / 25.4)); }

// Takes positions in millimetres and passes the document micrometres, while the font height stays
// in millimetres. The closing Recalc(2) lays the text out at once, so MeasuredWidth() can be read
// straight away. A test that changes a setting afterwards calls Recalc(2) again before it relies
// on the layout.
TKVNText& AddText(TRenderDocument& aDoc, double xMM, double yMM, const QString& aText, float aHeightMM)
{
  // The cast to a reference throws std::bad_cast if the document made another kind of item, so a
  // wrong type cannot go on unnoticed as a null pointer.
  auto& text = dynamic_cast<TKVNText&>(*aDoc.AddBaseText(std::llround(xMM * 1000), std::llround(yMM * 1000)));
  text.SetFontName(kFont);
  text.SetFontHeight(aHeightMM);
  text.SetText(aText);
  text.SetPenWidth(0);
  text.Recalc(2);
  return text;
}

// Common set-up of the two boxed kinds, paragraph and rich text. The fill is turned off so that
// the pixel searches find only what a test adds itself; a test that needs to see the box turns it
// on again.
template <class Kind>
Kind& AddBox(TKVNBaseItem* aItem, const QString& aText, float aHeightMM)
{
  auto& box = dynamic_cast<Kind&>(*aItem);
  box.SetFontName(kFont);
  box.SetFontHeight(aHeightMM);
  box.SetText(aText);
  box.SetFilled(false);
  box.SetPenWidth(0);
  box.Recalc(2);
  return box;
}

// Position and size are in millimetres, so a width of 30 reaches the document as 30000; only the
// font height is passed on unconverted.
TKVNParagraph& AddPara(TRenderDocument& aDoc, double xMM, double yMM, double wMM, double hMM, const QString& aText,
                       float aHeightMM)
{
  return AddBox<TKVNParagraph>(aDoc.AddBaseParagraph(std::llround(xMM * 1000), std::llround(yMM * 1000),
                                                     std::llround(wMM * 1000), std::llround(hMM * 1000)),
                               aText, aHeightMM);
}

TKVNRichText& AddRich(TRenderDocument& aDoc, double xMM, double yMM, double wMM, double hMM, const QString& aText,
                      float aHeightMM)
{
  return AddBox<TKVNRichText>(aDoc.AddBaseRichText(std::llround(xMM * 1000), std::llround(yMM * 1000),
                                                   std::llround(wMM * 1000), std::llround(hMM * 1000)),
                              aText, aHeightMM);
}

// Binds an item to a value list whose chosen value is aValue.
void BindToList(TRenderDocument& aDoc, IZORData& aItem, const QString& aValue)
{
  // The list value is added only when the document has none, so a second call on the same document
  // reuses it and just replaces the chosen value. List values count from 1. The binding takes the
  // place of the text the item was made with, which is why callers pass a mere "x" there.
  TKVNData& data = *aDoc.Data();
  data.SetLinkData(true);
  if (data.NumListVal() == 0) data.AddListVal(QStringLiteral("Lot"));
  data.GetListVal(1)->SetAnsText(aValue);
  aItem.SetData(TZORFillType::ftNone, QStringLiteral("=Lot"), QString());
}

// Words of a printed PDF, in millimetres from the page's top-left corner.
struct TWordMM {
  QString Text;
  // Top and Bottom grow down the page, as in the rendered images, so both can be compared without
  // flipping.
  double Left, Top, Right, Bottom;
};

// Prints the document and reads the words back in the order pdftotext lists them. The PDF stays in
// the temporary folder under aName, and the rich text colour test opens it a second time to
// rasterise it. Printing is checked with EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::vector<TWordMM> PrintedWords(TRenderDocument& aDoc, const QString& aName)
{
  const QString pdf = TempPath(aName);
  EXPECT_TRUE(PrintToPdf(aDoc, pdf, 300));
  std::vector<TWordMM> words;
  for (const TPdfWord& w : PdfWords(pdf))
    words.push_back({w.Text, w.Box.left() * kPtToMM, w.Box.top() * kPtToMM, w.Box.right() * kPtToMM,
                     w.Box.bottom() * kPtToMM});
  return words;
}

// Printed words grouped into lines by their top, top to bottom.
std::vector<std::vector<TWordMM>> Lines(const std::vector<TWordMM>& aWords)
{
  std::vector<std::vector<TWordMM>> lines;
  for (const TWordMM& w : aWords) {
    // Each word is compared with the first word of the current line, so small differences cannot
    // add up along a line. Tops of 5.0, 5.1 and 9.0 give two lines. The words are not sorted here:
    // one that went back to an earlier line would open a new group.
    if (lines.empty() || std::fabs(lines.back().front().Top - w.Top) > 0.5) lines.emplace_back();
    lines.back().push_back(w);
  }
  return lines;
}

// QRect built from two points includes both corners, hence the minus one on the far corner: 0 to
// 25.4 mm at 300 dpi covers pixels 0 to 299, which is 300 wide.
QRect MMRect(double x1, double y1, double x2, double y2, int aDpi)
{
  return QRect(QPoint(MMToPx(x1, aDpi), MMToPx(y1, aDpi)), QPoint(MMToPx(x2, aDpi) - 1, MMToPx(y2, aDpi) - 1));
}

// The bounding box of the pixels the predicate accepts, in millimetres.
template <class Pred>
QRectF PixelBoundsMM(const QImage& aImage, int aDpi, Pred aPred)
{
  // Starts as a null rectangle; uniting that with the first accepted pixel gives just that pixel,
  // so no special first case is needed.
  QRect bounds;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x)
      if (aPred(aImage.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  // When no pixel matches, the result is a null rectangle. Tests use isNull() on it to tell
  // "nothing drawn" from a position, and must do so before they trust the edges.
  if (bounds.isNull()) return {};
  // QRect::right() and bottom() name the last pixel inside, so one is added to reach its outer
  // edge. A single pixel at x = 10 and 200 dpi spans 1.27 to 1.397 mm, not a width of zero.
  return QRectF(QPointF(PxToMM(bounds.left(), aDpi), PxToMM(bounds.top(), aDpi)),
                QPointF(PxToMM(bounds.right() + 1, aDpi), PxToMM(bounds.bottom() + 1, aDpi)));
}

// Red must lead both other channels by more than 60, which rules out black, white and the greys of
// smoothed glyph edges, where the channels are about equal.
bool Reddish(QRgb p) { return qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60; }
// The same margin as for red: 00FF00 leads by 255 and passes, while white and grey lead by 0.
bool Greenish(QRgb p) { return qGreen(p) - qRed(p) > 60 && qGreen(p) - qBlue(p) > 60; }
// qGray weighs the channels 11, 16 and 5 out of 32. Pure green 00FF00 comes to 127 and is not
// dark, so black text can be found on such a background.
bool Dark(QRgb p) { return qGray(p) < 100; }

// Restores the tool of the process when a test leaves.
struct TToolScope {
  // The current tool is static and shared by the whole process, so the editor tests set it through
  // this scope. The destructor also runs when an ASSERT leaves the test early. It sets eaNone
  // rather than the tool that was current before, so scopes must not be nested.
  explicit TToolScope(TZOREdAction aTool) { TAct::CurAction = aTool; }
  ~TToolScope() { TAct::CurAction = TZOREdAction::eaNone; }
};

TRenderOptions Printing()
{
  TRenderOptions o;
  o.State = TZORDrawState::dsPrint;
  return o;
}

// Options for the design surface. The callback receives the TKVNDraw and can fill in the editor's
// state, such as caret position, selection and focus; with no argument the design view is drawn
// without any.
TRenderOptions Designing(std::function<void(TKVNDraw&)> aSetup = {})
{
  TRenderOptions o;
  o.State = TZORDrawState::dsLabel;
  o.Setup = std::move(aSetup);
  return o;
}

}  // namespace

// ---------------------------------------------------------------- kinds

TEST(TextRenderers, FactoryMakesTheRendererOfEachTextKindWithItsDefaults)
{
  // CreateRenderer also puts the new item into the document, so the text made first is found again
  // below as item 1.
  TRenderDocument doc;
  EXPECT_NE(dynamic_cast<TKVNText*>(kvnrender::CreateRenderer(doc, itText)), nullptr);
  EXPECT_NE(dynamic_cast<TKVNParagraph*>(kvnrender::CreateRenderer(doc, itPara)), nullptr);
  auto* rich = dynamic_cast<TKVNRichText*>(kvnrender::CreateRenderer(doc, itRichText));
  // Must be an ASSERT, since the lines after it dereference the pointer. Base font heights are in
  // micrometres, so 6000 means 6 mm.
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->BaseFontHeight(), 6000);
  EXPECT_EQ(rich->Interline(), 1.0f);
  auto& text = dynamic_cast<TKVNText&>(*doc.GetItem(1));
  EXPECT_EQ(text.BaseFontHeight(), 10000);
  EXPECT_EQ(text.ScaleX(), 1.0f);
}

TEST(TextRenderers, MeasureWithTheFontCache)
{
  TRenderDocument doc;
  TKVNText& text = AddText(doc, 10, 10, QStringLiteral("Label"), 5);
  // The font cache's own measures: ascent plus descent make the height.
  EXPECT_NEAR(text.Ascent() + text.Descent(), 5000, 2);
  // Compares with the font cache called directly, so the item must not keep a width of its own
  // that differs. The two limits after it, 10 and 20 mm for five letters of 5 mm, would catch a
  // wrong unit or scale.
  EXPECT_EQ(text.MeasuredWidth(), CalcTextWidth(text.Font(), QStringLiteral("Label")));
  EXPECT_GT(text.MeasuredWidth(), 10000);
  EXPECT_LT(text.MeasuredWidth(), 20000);
}

// ---------------------------------------------------------------- single-line text

TEST(TextRenderers, PrintedTextStandsWhereItsAlignmentsPutItAroundTheAnchor)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  struct Case {
    TZORHorzAlign horz;
    TZORVertAlign vert;
    float scaleX;
  };
  const Case cases[] = {
      {TZORHorzAlign::haLeft, TZORVertAlign::vaTop, 1},
      {TZORHorzAlign::haCenter, TZORVertAlign::vaCenter, 1},
      {TZORHorzAlign::haRight, TZORVertAlign::vaBottom, 1},
      {TZORHorzAlign::haCenter, TZORVertAlign::vaTop, 0.5f},
  };
  // Carries the unscaled printed width from the earlier cases to the scaled one, so the case with
  // scaleX 0.5 has to stay last.
  double fullWidth = 0;
  for (const Case& c : cases) {
    TRenderDocument doc;
    doc.SetLabelMM(80, 40);
    TKVNText& text = AddText(doc, 40, 20, QStringLiteral("Label"), 5);
    text.SetHorzAlign(c.horz);
    text.SetVertAlign(c.vert);
    text.SetScaleX(c.scaleX);
    text.Recalc(2);
    const std::vector<TWordMM> words = PrintedWords(doc, QStringLiteral("single.pdf"));
    ASSERT_EQ(words.size(), 1u);
    const TWordMM& w = words.front();
    EXPECT_EQ(w.Text, QStringLiteral("Label"));
    // Picks the part of the word that its alignment ties to the anchor: the left edge for haLeft,
    // the right edge for haRight, otherwise the middle. Whichever it is must lie at x = 40, and
    // the same idea gives y = 20 below.
    const double x = c.horz == TZORHorzAlign::haLeft    ? w.Left
                     : c.horz == TZORHorzAlign::haRight ? w.Right
                                                        : (w.Left + w.Right) / 2;
    const double y = c.vert == TZORVertAlign::vaTop      ? w.Top
                     : c.vert == TZORVertAlign::vaBottom ? w.Bottom
                                                         : (w.Top + w.Bottom) / 2;
    EXPECT_NEAR(x, 40, 0.15) << static_cast<int>(c.horz);
    EXPECT_NEAR(y, 20, 0.3) << static_cast<int>(c.vert);
    // The printed width is the one laid out, scaled.
    EXPECT_NEAR(w.Right - w.Left, text.MeasuredWidth() / 1000.0, 0.2);
    if (c.scaleX == 1) fullWidth = w.Right - w.Left;
    // MeasuredWidth() already contains the scale, so the check above could not notice a scale that
    // was ignored in both layout and print. Comparing with the full-size width does: half the
    // scale must give half the width.
    if (c.scaleX != 1) { EXPECT_NEAR(w.Right - w.Left, fullWidth * c.scaleX, 0.15); }
  }
}

TEST(TextRenderers, TurnedTextLiesWhereTheQuarterTurnPutsItOnScreenAndPaper)
{
  constexpr int kDpi = 200;
  struct Case {
    TZORAngle angle;
    // The ink's box relative to the anchor, in units of the text's width
    // (w) and height (h): x from, x to, y from, y to.
    double x1w, x1h, x2w, x2h, y1w, y1h, y2w, y2h;
  };
  // Each row gives factors that are multiplied by w and h and added to the anchor at (40, 40). For
  // ag90 with w = 25 and h = 6, x runs from 40 to 46 and y from 15 to 40, so the text reads
  // upwards from the anchor.
  const Case cases[] = {
      {TZORAngle::ag0, 0, 0, 1, 0, 0, 0, 0, 1},
      {TZORAngle::ag90, 0, 0, 0, 1, -1, 0, 0, 0},
      {TZORAngle::ag180, -1, 0, 0, 0, 0, -1, 0, 0},
      {TZORAngle::ag270, 0, -1, 0, 0, 0, 0, 1, 0},
  };
  // Screen and print are held to the same expected box, so a turn that is right in only one of
  // them fails.
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    for (const Case& c : cases) {
      TRenderDocument doc;
      doc.SetLabelMM(80, 80);
      // Capital H has upright stems at both sides, so the ink reaches close to both ends of the
      // run and the 90 percent check below is meaningful.
      TKVNText& text = AddText(doc, 40, 40, QStringLiteral("HHHHHH"), 6);
      text.SetAngle(c.angle);
      text.Recalc(2);
      const double w = text.MeasuredWidth() / 1000.0, h = 6;
      TRenderOptions options;
      options.State = state;
      const QRectF ink = PixelBoundsMM(RenderToImage(doc, kDpi, options), kDpi, Dark);
      ASSERT_FALSE(ink.isNull());
      const QRectF expected(QPointF(40 + c.x1w * w + c.x1h * h, 40 + c.y1w * w + c.y1h * h),
                            QPointF(40 + c.x2w * w + c.x2h * h, 40 + c.y2w * w + c.y2h * h));
      const QString where = QStringLiteral("state %1 angle %2").arg(static_cast<int>(state)).arg(Ord(c.angle));
      // Glyph ink stays inside the text's block and fills most of its run.
      EXPECT_TRUE(expected.adjusted(-0.3, -0.3, 0.3, 0.3).contains(ink))
          << where.toStdString() << " ink " << ink.left() << "," << ink.top() << "," << ink.right() << ","
          << ink.bottom() << " expected " << expected.left() << "," << expected.top() << "," << expected.right()
          << "," << expected.bottom();
      // At 0 and 180 degrees the text's length lies along x, at the quarter turns along y; this
      // decides which side of the ink is compared with w and which with h.
      const bool upright = c.angle == TZORAngle::ag0 || c.angle == TZORAngle::ag180;
      EXPECT_GT(upright ? ink.width() : ink.height(), 0.9 * w) << where.toStdString();
      EXPECT_LT(upright ? ink.height() : ink.width(), h) << where.toStdString();
    }
  }
}

TEST(TextRenderers, DisplayWidthShowsPartOfALongTextOnlyOnTheDesignSurface)
{
  constexpr int kDpi = 200;
  struct Case {
    TZORHorzAlign horz;
    // Where the clip cuts, around the anchor at 60 mm; NaN where the text's
    // own end shows. A cut may fall between two letters, up to 1 mm short.
    double left, right;
  };
  const double none = std::nan("");
  // The expected cuts follow from a display width of 20 mm and the anchor at 60: left aligned ends
  // at 80, right aligned starts at 40, and centred runs 10 mm to each side, from 50 to 70.
  for (const Case& c : {Case{TZORHorzAlign::haLeft, none, 80}, Case{TZORHorzAlign::haRight, 40, none},
                        Case{TZORHorzAlign::haCenter, 50, 70}}) {
    TRenderDocument doc;
    doc.SetLabelMM(120, 30);
    TKVNText& text = AddText(doc, 60, 10, QStringLiteral("MMMMMMMMMMMM"), 6);
    text.SetHorzAlign(c.horz);
    text.Recalc(2);
    // The text has to be clearly longer than the 20 mm display width, or nothing would be cut and
    // the checks on the cut would say nothing.
    ASSERT_GT(text.MeasuredWidth(), 50000);
    text.SetDispWidth(20000);
    text.Recalc(2);
    // The preview shows the whole text.
    const QRectF whole = PixelBoundsMM(RenderToImage(doc, kDpi), kDpi, Dark);
    EXPECT_NEAR(whole.width(), text.MeasuredWidth() / 1000.0, 1.0) << static_cast<int>(c.horz);
    // Same item, same settings, only the draw state differs, so any shortening comes from the
    // design surface.
    const QRectF shown = PixelBoundsMM(RenderToImage(doc, kDpi, Designing()), kDpi, Dark);
    // On the side where the text's own end shows, the clipped drawing must begin exactly where the
    // whole one does; on a cut side it may start late but not early.
    if (std::isnan(c.left)) {
      EXPECT_NEAR(shown.left(), whole.left(), 0.1);
    } else {
      EXPECT_GE(shown.left(), c.left - 0.2);
      EXPECT_LE(shown.left(), c.left + 1.1);
    }
    if (std::isnan(c.right)) {
      EXPECT_NEAR(shown.right(), whole.right(), 0.1);
    } else {
      EXPECT_LE(shown.right(), c.right + 0.2);
      EXPECT_GE(shown.right(), c.right - 1.1);
    }
  }
}

TEST(TextRenderers, TextCaretStandsAfterTheEditedCharactersWhileFocused)
{
  constexpr int kDpi = 200;
  TRenderDocument doc;
  doc.SetLabelMM(80, 30);
  TKVNText& text = AddText(doc, 10, 10, QStringLiteral("Caret"), 6);
  doc.SelectItem(&text);
  // The caret needs the text tool to be current; the scope keeps it so for all the renderings
  // below.
  const TToolScope tool(TZOREdAction::eaEdText);
  // Covers the caret before the first letter, inside the word and after the last of its five
  // letters.
  for (const int pos : {0, 2, 5}) {
    for (const bool focused : {false, true}) {
      const QImage image = RenderToImage(doc, kDpi, Designing([&](TKVNDraw& d) {
                                           d.aTxt = text.Text();
                                           d.aPos = pos;
                                           d.aFocused = focused;
                                         }));
      const QRectF caret = PixelBoundsMM(image, kDpi, Reddish);
      // Without focus no red may appear at all. The text itself is not red, so any red pixel has
      // to be the caret.
      if (!focused) {
        EXPECT_TRUE(caret.isNull()) << pos;
        continue;
      }
      ASSERT_FALSE(caret.isNull()) << pos;
      TZORTextFont f = text.Font();
      // The item starts at 10 mm and the caret stands after the width of the characters before it.
      // Position 0 has none, so it is handled apart and nothing empty is measured.
      const double expected = 10 + (pos == 0 ? 0 : CalcTextWidth(f, text.Text().left(pos)) / 1000.0);
      EXPECT_NEAR(caret.center().x(), expected, 0.25) << pos;
      EXPECT_NEAR(caret.height(), 6, 0.4) << pos;
    }
  }
}

// ---------------------------------------------------------------- paragraph

TEST(TextRenderers, PrintedParagraphWrapsGreedilyInsideItsBoxAtThreeWidths)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  const QString sentence =
      QStringLiteral("the quick brown fox jumps over the lazy dog while seven wise owls watch quietly");
  const QStringList expectedWords = sentence.split(QLatin1Char(' '));
  // Larger than any real count, so the first width passes. The widths grow from 30 to 80 mm and
  // each must need fewer lines than the one before; the order of the list matters.
  std::size_t previousLines = 1000;
  for (const double width : {30.0, 50.0, 80.0}) {
    TRenderDocument doc;
    doc.SetLabelMM(100, 60);
    TKVNParagraph& para = AddPara(doc, 5, 5, width, 50, sentence, 4);
    const std::vector<TWordMM> words = PrintedWords(doc, QStringLiteral("para.pdf"));
    QStringList printed;
    for (const TWordMM& w : words) printed << w.Text;
    // Checks the order as well as the words themselves, so a word lost, split or repeated at a
    // line break fails here, before the positions are looked at.
    ASSERT_EQ(printed, expectedWords) << width;
    const auto lines = Lines(words);
    EXPECT_LT(lines.size(), previousLines) << width;
    previousLines = lines.size();
    // The width of a space: the gaps between the words of a line.
    std::vector<double> gaps;
    for (const auto& l : lines)
      for (std::size_t i = 1; i < l.size(); ++i) gaps.push_back(l[i].Left - l[i - 1].Right);
    ASSERT_FALSE(gaps.empty());
    std::sort(gaps.begin(), gaps.end());
    // Takes the median gap, so a single odd gap does not shift the estimate of a space.
    const double space = gaps[gaps.size() / 2];
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const auto& l = lines[k];
      EXPECT_NEAR(l.front().Left, 5, 0.1) << width << " line " << k;
      EXPECT_LE(l.back().Right, 5 + width + 0.05) << width << " line " << k;
      if (k > 0) { EXPECT_NEAR(l.front().Top - lines[k - 1].front().Top, 4, 0.05) << width << " line " << k; }
      // Greedy: the next line's first word would not have fitted here.
      if (k + 1 < lines.size()) {
        const TWordMM& next = lines[k + 1].front();
        // For the 30 mm box, whose right edge is at 35: if a line ends at 31 and the next word is
        // 5 mm wide, then with a space of 1.3 mm it would end at 37.3, past the edge, so the break
        // was needed. The last line has no successor and is skipped.
        EXPECT_GT(l.back().Right + space + (next.Right - next.Left), 5 + width - 0.05) << width << " line " << k;
      }
    }
    // The screen's layout breaks at the same words.
    ASSERT_EQ(para.TxtPoints().size(), lines.size()) << width;
    for (std::size_t k = 0; k < lines.size(); ++k)
      EXPECT_EQ(para.LineText(k).trimmed().split(QLatin1Char(' ')).front(), lines[k].front().Text) << width;
  }
}

TEST(TextRenderers, ParagraphPaddingAppliesOnceOnScreenAndOnPaper)
{
  constexpr int kDpi = 300;
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    // Index 0 holds the ink without padding, index 1 with it. Only the difference is tested, so
    // the small gap between a glyph's ink and its box cancels out.
    QRectF ink[2];
    for (const int pad : {0, 1}) {
      TRenderDocument doc;
      doc.SetLabelMM(80, 40);
      TKVNParagraph& para = AddPara(doc, 10, 10, 60, 20, QStringLiteral("HHH HHH"), 5);
      // Padding is 0 in the first round and 2 by 3 mm in the second. Applied twice it would shift
      // the ink by 4 and 6 mm and fail both checks.
      para.SetPaddingX(pad * 2.0f);
      para.SetPaddingY(pad * 3.0f);
      para.Recalc(2);
      TRenderOptions options;
      options.State = state;
      ink[pad] = PixelBoundsMM(RenderToImage(doc, kDpi, options), kDpi, Dark);
      ASSERT_FALSE(ink[pad].isNull());
    }
    EXPECT_NEAR(ink[1].left() - ink[0].left(), 2, 0.1) << static_cast<int>(state);
    EXPECT_NEAR(ink[1].top() - ink[0].top(), 3, 0.1) << static_cast<int>(state);
  }
}

TEST(TextRenderers, TurnedParagraphStandsInTheSamePlaceOnScreenAndPaper)
{
  constexpr int kDpi = 200;
  for (const TZORAngle angle : {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270}) {
    QRectF ink[2];
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderDocument doc;
      doc.SetLabelMM(80, 80);
      TKVNParagraph& para = AddPara(doc, 15, 15, 50, 50, QStringLiteral("HHH HHH HHH HHH HHH"), 5);
      para.SetPaddingX(2);
      para.SetPaddingY(4);
      para.SetAngle(angle);
      para.Recalc(2);
      TRenderOptions options;
      options.State = state;
      // Slot 0 is the preview and slot 1 the print, compared edge by edge below.
      ink[state == TZORDrawState::dsPrint ? 1 : 0] = PixelBoundsMM(RenderToImage(doc, kDpi, options), kDpi, Dark);
    }
    const QString where = QStringLiteral("angle %1").arg(Ord(angle));
    ASSERT_FALSE(ink[0].isNull()) << where.toStdString();
    for (const auto edge : {&QRectF::left, &QRectF::top, &QRectF::right, &QRectF::bottom})
      EXPECT_NEAR((ink[0].*edge)(), (ink[1].*edge)(), 0.3) << where.toStdString();
    // The text starts at the padded corner of its first line: PaddingX from
    // the left or right edge, PaddingY from the top or bottom.
    const QRectF inner(17, 19, 46, 42);
    EXPECT_TRUE(inner.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink[0])) << where.toStdString();
  }
}

TEST(TextRenderers, BoundParagraphBoxGrowsOrShrinksToItsPrintedText)
{
  constexpr int kDpi = 150;
  struct Case {
    bool inc, dec;
    const char* value;
    double bottom;  // millimetres; 0: the text's own height decides
  };
  // The box runs from 5 to 15 mm. Long text without IncHeight and short text without DecHeight
  // must both leave it at 15; the two middle cases each allow the one change their text calls for.
  const Case cases[] = {
      {false, false, "one two three four five six seven eight nine ten", 15},
      {true, false, "one two three four five six seven eight nine ten", 0},
      {false, true, "one", 0},
      {false, false, "one", 15},
  };
  for (const Case& c : cases) {
    TRenderDocument doc;
    doc.SetLabelMM(60, 60);
    TKVNParagraph& para = AddPara(doc, 5, 5, 30, 10, QStringLiteral("x"), 4);
    // The filled background makes the box itself visible, so its printed height can be measured in
    // pixels.
    para.SetFilled(true);
    para.SetBackColor(0xFF00C000);
    para.SetIncHeight(c.inc);
    para.SetDecHeight(c.dec);
    BindToList(doc, para, QString::fromUtf8(c.value));
    // The fill has green 192 and red 0 and passes; white paper also has high green but fails on
    // red.
    const QRectF box = PixelBoundsMM(RenderToImage(doc, kDpi, Printing()), kDpi,
                                     [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 80; });
    ASSERT_FALSE(box.isNull()) << c.value;
    EXPECT_NEAR(box.top(), 5, 0.2) << c.value;
    if (c.bottom > 0) {
      EXPECT_NEAR(box.bottom(), c.bottom, 0.2) << c.inc << c.dec;
    } else if (c.inc) {
      // Three lines or more of 4 mm.
      EXPECT_GT(box.bottom(), 5 + 12 - 0.2);
      const QRectF text = PixelBoundsMM(RenderToImage(doc, kDpi, Printing()), kDpi, Dark);
      EXPECT_LE(text.bottom(), box.bottom() + 0.2);
    } else {
      // One line of 4 mm from the top at 5 mm ends at 9 mm.
      EXPECT_NEAR(box.bottom(), 9, 0.2);
    }
  }
}

TEST(TextRenderers, ParagraphLinesDropCarriageReturnsAndLineFeeds)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TRenderDocument doc;
  doc.SetLabelMM(60, 30);
  AddPara(doc, 5, 5, 50, 20, QStringLiteral("alpha\r\nbeta"), 4);
  const auto lines = Lines(PrintedWords(doc, QStringLiteral("crlf.pdf")));
  ASSERT_EQ(lines.size(), 2u);
  // The whole word is compared, so a carriage return or line feed left in the line's text as a
  // visible character would fail.
  EXPECT_EQ(lines[0].front().Text, QStringLiteral("alpha"));
  EXPECT_EQ(lines[1].front().Text, QStringLiteral("beta"));
}

// ---------------------------------------------------------------- rich text

TEST(TextRenderers, RichTextRunsKeepTheirColoursOnScreenAndPaper)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  constexpr int kDpi = 300;
  TRenderDocument doc;
  doc.SetLabelMM(90, 30);
  AddRich(doc, 5, 5, 80, 20,
          QStringLiteral("plain <B>bold</B> <FC:FF0000>red</FC> <BC:00FF00>green</BC> <U>under</U>"), 5);
  // This has to run before the PDF is rasterised below, because it writes rich.pdf.
  const std::vector<TWordMM> words = PrintedWords(doc, QStringLiteral("rich.pdf"));
  QStringList printed;
  for (const TWordMM& w : words) printed << w.Text;
  ASSERT_EQ(printed, (QStringList{"plain", "bold", "red", "green", "under"}));
  for (std::size_t i = 1; i < words.size(); ++i) {
    EXPECT_NEAR(words[i].Top, words[0].Top, 0.3) << i;
    EXPECT_GT(words[i].Left, words[i - 1].Right) << i;
  }
  EXPECT_NEAR(words[0].Left, 5, 0.1);

  const QImage screen = RenderToImage(doc, kDpi);
  const auto raster = RasterisePdf(TempPath(QStringLiteral("rich.pdf")), kDpi);
  ASSERT_TRUE(raster.has_value());
  // Both images are checked against the word positions read from the PDF, so the screen has to put
  // the words where the print does.
  for (const QImage* image : {&screen, &*raster}) {
    const TWordMM& red = words[2];
    const TWordMM& green = words[3];
    // Only the word's own box is cut out, and the bounds that come back are relative to that
    // cut-out; they serve just to tell whether red was found.
    const QRectF redInk = PixelBoundsMM(image->copy(MMRect(red.Left, red.Top, red.Right, red.Bottom, kDpi)), kDpi,
                                        Reddish);
    EXPECT_FALSE(redInk.isNull());
    // The background covers its word's box (and the space before it, which
    // the layout gives the following run's format), nothing else.
    const QRectF back = PixelBoundsMM(*image, kDpi, Greenish);
    ASSERT_FALSE(back.isNull());
    EXPECT_LE(back.left(), green.Left + 0.3);
    EXPECT_GE(back.left(), red.Right - 0.3);
    EXPECT_NEAR(back.right(), green.Right, 0.3);
    EXPECT_LT(back.top(), green.Top + 0.5);
    EXPECT_GT(back.bottom(), green.Bottom - 0.5);
    // Plain text is black, not red.
    const TWordMM& plain = words[0];
    EXPECT_TRUE(PixelBoundsMM(image->copy(MMRect(plain.Left, plain.Top, plain.Right, plain.Bottom, kDpi)), kDpi,
                              Reddish)
                    .isNull());
  }
}

TEST(TextRenderers, RichTextBackgroundTurnsWithTheTextOnPaper)
{
  constexpr int kDpi = 200;
  for (const TZORAngle angle : {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270}) {
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderDocument doc;
      doc.SetLabelMM(80, 80);
      TKVNRichText& rich = AddRich(doc, 20, 20, 40, 40, QStringLiteral("<BC:00FF00>WWWWW</BC>"), 6);
      rich.SetAngle(angle);
      rich.Recalc(2);
      TRenderOptions options;
      options.State = state;
      const QImage image = RenderToImage(doc, kDpi, options);
      const QRectF back = PixelBoundsMM(image, kDpi, Greenish);
      const QRectF ink = PixelBoundsMM(image, kDpi, Dark);
      const QString where = QStringLiteral("angle %1 state %2").arg(Ord(angle)).arg(static_cast<int>(state));
      ASSERT_FALSE(back.isNull()) << where.toStdString();
      ASSERT_FALSE(ink.isNull()) << where.toStdString();
      const bool upright = angle == TZORAngle::ag0 || angle == TZORAngle::ag180;
      // Five letters in a row are wider than high, so the background must be wider than high when
      // upright and the reverse after a quarter turn.
      EXPECT_EQ(back.width() > back.height(), upright) << where.toStdString();
      // Ink inside the background shows that the two turned together, not only that each has the
      // right shape.
      EXPECT_TRUE(back.adjusted(-0.3, -0.3, 0.3, 0.3).contains(ink))
          << where.toStdString() << " ink " << ink.left() << "," << ink.top() << "," << ink.right() << ","
          << ink.bottom() << " back " << back.left() << "," << back.top() << "," << back.right() << ","
          << back.bottom();
      // Inside the box.
      EXPECT_TRUE(QRectF(19.9, 19.9, 40.2, 40.2).contains(back)) << where.toStdString();
    }
  }
}

TEST(TextRenderers, BoundRichTextIsLaidOutAgainForPaperFromItsValue)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TRenderDocument doc;
  doc.SetLabelMM(60, 40);
  TKVNRichText& rich = AddRich(doc, 5, 5, 30, 30, QStringLiteral("x"), 4);
  BindToList(doc, rich, QStringLiteral("<B>alpha</B> beta gamma delta<BR><C>epsilon</C>"));
  // Counted after binding and before printing, so the comparison at the end shows whether the
  // print layout leaked into the item.
  const std::size_t segments = rich.DrawSegments().size();
  const auto lines = Lines(PrintedWords(doc, QStringLiteral("bound-rich.pdf")));
  QStringList printed;
  for (const auto& l : lines)
    for (const TWordMM& w : l) {
      printed << w.Text;
      // The box starts at 5 mm and is 30 mm wide, so no word may pass 35 mm.
      EXPECT_LE(w.Right, 35.05) << w.Text.toStdString();
    }
  EXPECT_EQ(printed, (QStringList{"alpha", "beta", "gamma", "delta", "epsilon"}));
  // The break tag alone makes two lines; the third has to come from wrapping the bound value to
  // the box.
  ASSERT_GE(lines.size(), 3u);
  // Lines 4 mm apart, as on screen.
  for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_NEAR(lines[k].front().Top - lines[k - 1].front().Top, 4, 0.1);
  // The centred last line.
  const TWordMM& centred = lines.back().front();
  // The middle of the box is 5 + 30 / 2 = 20 mm.
  EXPECT_NEAR((centred.Left + centred.Right) / 2, 20, 0.3);
  // Printing changed nothing in the item.
  EXPECT_EQ(rich.DrawSegments().size(), segments);
  // The design text stays the name of the list value; the printed value must not be written back
  // into it.
  EXPECT_EQ(rich.GetRichText(), QStringLiteral("Lot"));
}

TEST(TextRenderers, RichTextCaretAndSelectionCountPositionsTheSameWay)
{
  TRenderDocument doc;
  doc.SetLabelMM(90, 40);
  TKVNRichText& rich = AddRich(doc, 5, 5, 80, 30, QStringLiteral("Hello <B>big</B>  world<BR><C>next</C>"), 5);
  TKVNDraw d;
  // Caret and selection are worked out in pixels, so the resolution must be set before they are
  // asked for. No image is drawn in this test.
  d.SetResolution(300, 300, 1);
  const QString plain = rich.GetPlainText();
  // Fixes how positions are counted: tags take none, a break takes one, and both spaces of a pair
  // count. "next" therefore starts at position 17.
  ASSERT_EQ(plain, QStringLiteral("Hello big  world\nnext"));
  QLineF previous;
  for (int pos = 1; pos <= plain.size(); ++pos) {
    QLineF caret;
    ASSERT_TRUE(rich.CaretPixels(d, pos, caret)) << pos;
    const std::vector<QRectF> sel = rich.SelectionPixels(d, 0, pos);
    ASSERT_FALSE(sel.empty()) << pos;
    // The selection from the start ends where the caret stands.
    if (caret.y1() == sel.back().top()) { EXPECT_NEAR(sel.back().right(), caret.x1(), 0.01) << pos; }
    if (pos > 1 && caret.y1() == previous.y1()) { EXPECT_GE(caret.x1(), previous.x1() - 0.01) << pos; }
    previous = caret;
  }
  // Order does not matter; an empty selection covers nothing.
  const auto a = rich.SelectionPixels(d, 2, 5), b = rich.SelectionPixels(d, 5, 2);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_TRUE(rich.SelectionPixels(d, 2, 2).empty());
  // The centred second line: the caret at its start is centred by the width.
  QLineF start;
  ASSERT_TRUE(rich.CaretPixels(d, plain.indexOf(QLatin1String("next")), start));
  // Caret positions are relative to the item's box, which is 80 mm wide. A short centred word
  // starts well beyond 20 mm, whereas a left-aligned one would start at 0.
  EXPECT_GT(start.x1(), d.DrawValueX(20000));
}

TEST(TextRenderers, RichTextCaretAfterAFinalBreakStandsOnTheNextLine)
{
  TRenderDocument doc;
  doc.SetLabelMM(60, 40);
  TKVNRichText& rich = AddRich(doc, 5, 5, 50, 30, QStringLiteral("ab<BR>"), 5);
  rich.SetInterline(1.5f);
  rich.Recalc(2);
  TKVNDraw d;
  d.SetResolution(254, 254, 1);  // 10 pixels to the millimetre
  QLineF caret;
  // The plain text is two letters and a break, so position 3 is behind the break, on a line that
  // has no characters of its own to take a place from.
  ASSERT_TRUE(rich.CaretPixels(d, 3, caret));
  EXPECT_NEAR(caret.y1(), 75, 0.01);  // 1.5 x 5 mm below the first line's top
  EXPECT_NEAR(caret.x1(), 0, 0.01);
  EXPECT_NEAR(caret.length(), 50 * rich.GetRatio(), 0.5);
}

TEST(TextRenderers, RichTextEditorShowsSelectionAndCaretOnlyWhileEditing)
{
  constexpr int kDpi = 200;
  TRenderDocument doc;
  doc.SetLabelMM(80, 30);
  TKVNRichText& rich = AddRich(doc, 5, 5, 70, 20, QStringLiteral("Select me"), 6);
  doc.SelectItem(&rich);
  const auto setup = [](TKVNDraw& d) {
    d.aFocused = true;
    d.aPos = 3;
    d.aSelStart = 0;
    d.aSelEnd = 6;
  };
  // A margin of 40 over red is enough for a pale selection colour, while black, white and grey
  // have equal channels and fail.
  const auto bluish = [](QRgb p) { return qBlue(p) > qRed(p) + 40; };
  {
    // The same setup with no editing tool current: focus, caret and selection are all given, yet
    // nothing may show. This has to come before the tool scope below.
    const QImage plain = RenderToImage(doc, kDpi, Designing(setup));
    EXPECT_TRUE(PixelBoundsMM(plain, kDpi, Reddish).isNull());
    EXPECT_TRUE(PixelBoundsMM(plain, kDpi, bluish).isNull());
  }
  const TToolScope tool(TZOREdAction::eaRichText);
  const QImage editing = RenderToImage(doc, kDpi, Designing(setup));
  const QRectF caret = PixelBoundsMM(editing, kDpi, Reddish);
  const QRectF selection = PixelBoundsMM(editing, kDpi, bluish);
  ASSERT_FALSE(caret.isNull());
  ASSERT_FALSE(selection.isNull());
  // A second TKVNDraw at the image's resolution gives the expected pixels. They are relative to
  // the item, so its 5 mm offset is added before comparing with the image.
  TKVNDraw d;
  d.SetResolution(kDpi, kDpi, 1);
  QLineF line;
  ASSERT_TRUE(rich.CaretPixels(d, 3, line));
  EXPECT_NEAR(caret.center().x(), 5 + PxToMM(line.x1(), kDpi), 0.2);
  EXPECT_NEAR(selection.left(), 5, 0.2);
  // The text fits on one line, so the right edge of the last rectangle is the end of the whole
  // selection.
  EXPECT_NEAR(selection.right(), 5 + PxToMM(rich.SelectionPixels(d, 0, 6).back().right(), kDpi), 0.2);
  // The preview never shows the editor's marks.
  const QImage preview = RenderToImage(doc, kDpi);
  EXPECT_TRUE(PixelBoundsMM(preview, kDpi, Reddish).isNull());
}

TEST(TextRenderers, RichTextDrawsTheSameInInchesAsInMillimetres)
{
  QImage images[2];
  for (const TZORUnits unit : {TZORUnits::unMM, TZORUnits::unINCH}) {
    TRenderDocument doc;
    doc.SetLabelMM(60, 30);
    TKVNRichText& rich = AddRich(doc, 5, 5, 50, 20, QStringLiteral("<B>same</B> <FC:FF0000>text</FC>"), 5);
    rich.SetPaddingX(1);
    rich.Recalc(2);
    // The units are changed after the layout is done, so any shift would come from drawing in the
    // other unit.
    doc.SetUnits(unit);
    images[unit == TZORUnits::unINCH ? 1 : 0] = RenderToImage(doc, 150);
  }
  // QImage compares pixel by pixel with no tolerance, so even a rounding difference of one pixel
  // between the units fails.
  EXPECT_EQ(images[0], images[1]);
}
