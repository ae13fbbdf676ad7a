// Wrapping text inside the flowchart shapes, measured with a monospaced
// stand-in (every character 1 mm wide): word wrapping, line breaks, the
// height limit, the vertical centring, the curved shapes that move a word
// down to where they are wide enough, and the slanted data shape.

#include "items/geometry/flow_text_layout.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using enum TZORFlowType;

namespace {

using TLine = std::tuple<std::int32_t, std::int32_t, std::int64_t, std::int64_t>;  // txF, txT, bX, bY

std::int64_t Width(const QString& aText)
{
  return aText.size() * 1000;
}

std::vector<TLine> Layout(TZORFlowType aType, const char* aText, std::int64_t aWidth, std::int64_t aHeight,
                          std::int64_t aLineSize, std::int64_t* aResult = nullptr)
{
  TxtLines lines;
  const std::int64_t result =
      CalcFlowTxtPoints(QString::fromUtf8(aText), lines, aWidth, aHeight, 0, aType, 1.0f, aLineSize, Width);
  if (aResult) *aResult = result;
  std::vector<TLine> out;
  for (const TZORTxtInf& t : lines) out.emplace_back(t.txF, t.txT, t.bX, t.bY);
  return out;
}

}  // namespace

TEST(FlowTextLayout, WordsWrapAndTheLinesAreCentred)
{
  // "aaa bbb" is 7 mm; with " ccc" it would be 11 mm in a 10 mm process box.
  // Two lines of 2 mm in 10 mm leave 6 mm: both move down by 3 mm.
  std::int64_t result = 0;
  EXPECT_EQ(Layout(ftProcess, "aaa bbb ccc dddd", 10000, 10000, 2000, &result),
            (std::vector<TLine>{{1, 8, 1500, 3000}, {9, 8, 1000, 5000}}));
  EXPECT_EQ(result, 10000);
  // One line sits in the middle of the height.
  EXPECT_EQ(Layout(ftProcess, "ab", 10000, 10000, 2000), (std::vector<TLine>{{1, 2, 4000, 4000}}));
}

TEST(FlowTextLayout, LineBreaksStartLinesAndBlankLinesOnlyTakeSpace)
{
  // CR LF ends "ab"; the second CR LF is a blank line without an entry.
  EXPECT_EQ(Layout(ftProcess, "ab\r\n\r\ncd", 10000, 10000, 2000),
            (std::vector<TLine>{{1, 4, 4000, 3000}, {7, 2, 4000, 7000}}));
  // CR CR is one break, not two.
  EXPECT_EQ(Layout(ftProcess, "ab\r\rcd", 10000, 10000, 2000),
            (std::vector<TLine>{{1, 4, 4000, 3000}, {5, 2, 4000, 5000}}));
}

TEST(FlowTextLayout, FixedShapesStopAtTheirHeightAndAtAWordTooWide)
{
  // Room for two lines of 2 mm in 5 mm: the third is left out.
  EXPECT_EQ(Layout(ftProcess, "aaaa bbbb cccc dddd eeee", 10000, 5000, 2000),
            (std::vector<TLine>{{1, 10, 500, 500}, {11, 10, 500, 2500}}));
  // A word wider than the shape ends the layout with nothing.
  EXPECT_TRUE(Layout(ftProcess, "abcdefghijklmnop", 10000, 10000, 2000).empty());
  EXPECT_TRUE(Layout(ftProcess, "", 10000, 10000, 2000).empty());
  // A font without height lays out nothing, rather than looping.
  EXPECT_TRUE(Layout(ftEllipse, "ab", 10000, 10000, 0).empty());
}

TEST(FlowTextLayout, TheEllipseMovesAWordDownToWhereItFits)
{
  // W 20 mm, H 20 mm, lines 5 mm, "c" 1 mm. At the top the ellipse has no
  // width; at 5 mm it is 2 * 10 * cos(asin(0.5)) = 17.32 mm, less "c":
  // 16.32 mm for the 12 mm word. The 16 mm word goes to 10 mm, where the
  // ellipse is 20 mm wide (19 mm less "c"). Then both lines are centred
  // in the 10 mm the two leave free.
  EXPECT_EQ(Layout(ftEllipse, "aaaaaaaaaaaa bbbbbbbbbbbbbbbb", 20000, 20000, 5000),
            (std::vector<TLine>{{1, 13, 1840 + 2160, 10000}, {14, 16, 500 + 1500, 15000}}));
  // A word that never fits is dropped at the bottom.
  EXPECT_TRUE(Layout(ftEllipse, "aaaaaaaaaaaaaaaaaaaaaaaaa", 20000, 20000, 5000).empty());
}

TEST(FlowTextLayout, TheDecisionKeepsItsLinesWhereTheyFit)
{
  // The rhombus is W * Y / H wide at depth Y above the middle: 8 mm at 2 mm
  // in a 40 x 20 mm box (less "c": 7 mm), 16 mm at 4 mm (15 mm). Lines are
  // centred on the rhombus and not moved down.
  EXPECT_EQ(Layout(ftDecision, "aaaaaa bbbbbbbbbbbb", 40000, 20000, 2000),
            (std::vector<TLine>{{1, 7, 16500 + 500, 2000}, {8, 12, 12500 + 1500, 4000}}));
}

TEST(FlowTextLayout, TheDataShapeCentresItsLineBetweenTheSlantedSides)
{
  // One line moves to the middle height (4 mm - 1 mm); at that height the
  // slanted sides are symmetric, so the 4 mm text sits at (16 - 4) / 2.
  EXPECT_EQ(Layout(ftData, "abcd", 16000, 8000, 2000), (std::vector<TLine>{{1, 4, 6000, 3000}}));
}
