// The die notation: every error message the reader gives, each produced by
// one text; the values it reads; and what stays after an error.

#include "items/geometry/wood_notation.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct Bad {
  const char* text;
  bool drill;
  const char* message;
  int line;
};

// The messages as the user sees them: those of a line's name and value
// (from the fourth column on, above the first empty one) start with the
// line they were found on.
const Bad kBad[] = {
    {"w: 10\nl 20", false, "Error on line 2: missing separator \":\" in \"l 20\"", 2},
    {"w: 10\r\n\r\n: 20", false, "Error on line 3: empty variable name", 3},
    {"w: 10\rl:   ", false, "Error at line 2: empty value for variable \"l\"", 2},
    {"wx: 10", false, "Error at line 1: invalid width variable \"wx\"", 1},
    {"w: 1\nlen: 10", false, "Error at line 2: invalid length variable \"len\"", 2},
    {"height: 10", false, "Error at line 1: invalid height variable \"height\"", 1},
    {"f1: 1", false, "Error on line 1: invalid f1 variable \"f1\"", 1},
    {"drill: \"A\",1,2,3,4", true, "Error on line 1: invalid drill variable \"drill\"", 1},
    {"sl: \"A\",1,2,3,4,5,6", true, "Error at line 1: invalid slot variable \"sl\"", 1},
    {"w: 9\nl: 9\nd: \"A\",1,2,3,4", false,
     "Error on line 3: drill variable \"d\" only allowed in drill styles", 3},
    {"s: \"A\",1,2,3,4,5,6", false, "Error on line 1: slot variable \"s\" only allowed in drill styles", 1},
    {"W: 10", false, "Error at line 1: unknown variable \"W\"", 1},
    {"w: 1.000,5", false, "Error on line 1: Error converting \"1.000,5\" to number in variable width", 1},
    {"w: 1\nl: 2mm", false, "Error on line 2: Error converting \"2mm\" to number in variable length", 2},
    {"h: tall", false, "Error on line 1: Error converting \"tall\" to number in variable height", 1},
    {"d: A,1,2,3,4", true, "Error on line 1: Error in drill point format: closing quote missing", 1},
    {"d: A\",1,2,3,4", true, "Error on line 1: Missing closing quote on drill point", 1},
    {"d: x\"A\",1,2,3,4", true, "Error on line 1: Error in drill point format: comma missing after name", 1},
    {"d: \"A\" 1,2,3,4", true, "Error on line 1: Error in drill point format: comma missing after name", 1},
    {"d: \"A\",1,2,3", true, "Error on line 1: Drill point error: 4 numeric values \u200B\u200Bexpected, 3 found", 1},
    {"d: \"A\",1,2,3,4,5", true,
     "Error on line 1: Drill point error: 4 numeric values \u200B\u200Bexpected, 5 found", 1},
    {"d: \"A\",", true, "Error on line 1: Drill point error: 4 numeric values \u200B\u200Bexpected, 0 found", 1},
    {"d: \"A\",x,2,3,4", true, "Error on line 1: Error converting \"x\" to number in variable drill X", 1},
    {"d: \"A\",1,,3,4", true, "Error on line 1: Error converting \"\" to number in variable drill Y", 1},
    {"d: \"A\",1,2,3 mm,4", true,
     "Error on line 1: Error converting \"3 mm\" to number in variable drill diameter", 1},
    {"d: \"A\",1,2,3,deep", true, "Error on line 1: Error converting \"deep\" to number in variable drill depth", 1},
    {"s: S,1,2,3,4,5,6", true, "Error on line 1: Error in slot format: closing quotation mark missing", 1},
    {"s: S\",1,2,3,4,5,6", true, "Error on line 1: Missing closing quote on slot", 1},
    {"s: \"S\"1,2,3,4,5,6", true, "Error on line 1: Error in slot format: comma missing after name", 1},
    {"s: \"S\",1,2,3,4,5", true, "Error on line 1: Slot error: 6 numeric values expected 5 found", 1},
    {"s: \"S\",a,2,3,4,5,6", true, "Error on line 1: Error converting \"a\" to number in variable slot X1", 1},
    {"s: \"S\",1,b,3,4,5,6", true, "Error on line 1: Error converting \"b\" to number in variable slot Y1", 1},
    {"s: \"S\",1,2,c,4,5,6", true, "Error on line 1: Error converting \"c\" to number in variable slot X2", 1},
    {"s: \"S\",1,2,3,d,5,6", true, "Error on line 1: Error converting \"d\" to number in variable slot Y2", 1},
    {"s: \"S\",1,2,3,4,e,6", true,
     "Error on line 1: Error converting \"e\" to number in variable slot diameter", 1},
    {"s: \"S\",1,2,3,4,5,f", true, "Error on line 1: Error converting \"f\" to number in variable slot depth", 1},
    {"l: 20", false, "The width needs to be defined (w)", 0},
    {"w: 0\nl: 20", false, "The width needs to be defined (w)", 0},
    {"w: 20", true, "The length has yet to be defined (l)", 0},
    // Beyond what a size holds, and numbers that are no finite values.
    {"w: 1e39", false, "Error on line 1: Error converting \"1e39\" to number in variable width", 1},
    {"w: inf", false, "Error on line 1: Error converting \"inf\" to number in variable width", 1},
    {"w: 5\nl: 5\nd: \"A\",nan,2,3,4", true, "Error on line 3: Error converting \"nan\" to number in variable drill X", 3},
};

TEST(WoodNotation, EachErrorHasItsMessageAndLine)
{
  for (const Bad& c : kBad) {
    SCOPED_TRACE(c.text);
    TWoodNotation n;
    try {
      ParseWoodNotation(QString::fromUtf8(c.text), c.drill, n);
      ADD_FAILURE() << "no error";
    } catch (const EWoodNotationError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
      EXPECT_EQ(e.Line(), c.line);
    }
    EXPECT_TRUE(n.Drills.empty());
    EXPECT_TRUE(n.Slots.empty());
  }
}

TEST(WoodNotation, ReadsSizesFlagDrillsAndSlots)
{
  TWoodNotation n;
  ParseWoodNotation(QStringLiteral("  w : 100 \n l:60\n\n d: \"A\" , 10 , 20 , 5 , 3\n f: 1\n"
                                   "d: \"\",10,20,5,3\ns: \"Cut, 2\",-5,70,10,20,6,8\nh: nonsense"),
                    true, n);
  EXPECT_FLOAT_EQ(n.Width, 100);
  EXPECT_FLOAT_EQ(n.Length, 60);
  EXPECT_FLOAT_EQ(n.Height, 0);  // h lines are not read for parts
  EXPECT_TRUE(n.Mirror);
  ASSERT_EQ(n.Drills.size(), 2u);
  // x from the right edge, y from the bottom edge ...
  EXPECT_EQ(n.Drills[0].Name, QStringLiteral("A"));
  EXPECT_DOUBLE_EQ(n.Drills[0].X, 90);
  EXPECT_DOUBLE_EQ(n.Drills[0].Y, 20);
  EXPECT_DOUBLE_EQ(n.Drills[0].Diameter, 5);
  EXPECT_DOUBLE_EQ(n.Drills[0].Depth, 3);
  // ... or from the top edge under the mirror flag; a name may be empty.
  EXPECT_EQ(n.Drills[1].Name, QString());
  EXPECT_DOUBLE_EQ(n.Drills[1].X, 90);
  EXPECT_DOUBLE_EQ(n.Drills[1].Y, 40);
  // Slot ends stay on the part (105 and 70 are cut to the width and the
  // length); the mirror flag leaves slots alone; a comma in the name is kept.
  ASSERT_EQ(n.Slots.size(), 1u);
  const TSlot& s = n.Slots[0];
  EXPECT_EQ(s.Name, QStringLiteral("Cut, 2"));
  EXPECT_DOUBLE_EQ(s.X1, 100);
  EXPECT_DOUBLE_EQ(s.Y1, 60);
  EXPECT_DOUBLE_EQ(s.X2, 90);
  EXPECT_DOUBLE_EQ(s.Y2, 20);
  EXPECT_DOUBLE_EQ(s.Diameter, 6);
  EXPECT_DOUBLE_EQ(s.Depth, 8);
}

TEST(WoodNotation, NumbersFlagsAndOrderOfLines)
{
  struct Case {
    const char* text;
    float width, height;
    bool mirror;
  };
  const Case cases[] = {
      {"w: 12,5\nl: 1", 12.5f, 0, false},  // a decimal comma
      {"w: +1.5e1\nl: 1\nh: -.5", 15, -0.5f, false},
      {"w: 1\nl: 1\nf: 1", 1, 0, true},
      {"w: 1\nl: 1\nf: 1\nf: 0", 1, 0, false},
      {"w: 1\nl: 1\nf: yes", 1, 0, false},
      {"w: 1\nl: 1\nf: 11", 1, 0, false},
      {"w: 1\nl: 1\nh: 3\nw: 2", 2, 3, false},  // the last line wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TWoodNotation n;
    n.Mirror = true;
    ParseWoodNotation(QString::fromUtf8(c.text), false, n);
    EXPECT_FLOAT_EQ(n.Width, c.width);
    EXPECT_FLOAT_EQ(n.Height, c.height);
    EXPECT_EQ(n.Mirror, c.mirror);
  }

  // A drill line takes the width in force: before the w line it is 0.
  TWoodNotation early;
  ParseWoodNotation(QStringLiteral("d: \"A\",10,20,5,3\nw: 100\nl: 60"), true, early);
  ASSERT_EQ(early.Drills.size(), 1u);
  EXPECT_DOUBLE_EQ(early.Drills[0].X, -10);
}

TEST(WoodNotation, BlankTextChangesNothingAndErrorsKeepEarlierLines)
{
  TWoodNotation n;
  n.Width = 7;
  n.Length = 8;
  n.Height = 9;
  n.Mirror = true;
  n.Drills.resize(2);
  ParseWoodNotation(QStringLiteral(" \r\n\t "), true, n);
  EXPECT_FLOAT_EQ(n.Width, 7);
  EXPECT_FLOAT_EQ(n.Length, 8);
  EXPECT_FLOAT_EQ(n.Height, 9);
  EXPECT_TRUE(n.Mirror);
  EXPECT_TRUE(n.Drills.empty());

  // The width of line 1 stays, the rest starts from zero; the drill point
  // read before the error is dropped.
  EXPECT_THROW(ParseWoodNotation(QStringLiteral("w: 30\nd: \"A\",1,2,3,4\nl: x"), true, n), EWoodNotationError);
  EXPECT_FLOAT_EQ(n.Width, 30);
  EXPECT_FLOAT_EQ(n.Length, 0);
  EXPECT_FLOAT_EQ(n.Height, 0);
  EXPECT_FALSE(n.Mirror);
  EXPECT_TRUE(n.Drills.empty());
}

}  // namespace
