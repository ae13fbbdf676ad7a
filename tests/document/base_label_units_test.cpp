/*
 * Pins how a document converts lengths between its integer base unit, its display unit,
 * millimetres and pixels. 25400 base units make one inch, so one millimetre is 1000. Each test
 * builds a TTestDocument, sets the editor mode and unit through UseModeAndUnit, and compares the
 * getters and setters with hand-worked numbers. The mode decides whether screen pixels follow the
 * unit, and the drawing scale decides paper millimetres and the nudge step.
 */
#include "document/measure.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using enum TZORUnits;
using enum TZOREditorMode;

// A document in the given mode and unit (a drawing takes every unit, a label
// only the paper units).
void UseModeAndUnit(TKVNBaseLabel& aDoc, TZOREditorMode aMode, TZORUnits aUnit)
{
  // The mode goes first because it limits which units are accepted. The assertion below catches a
  // unit the mode turned down, but it only leaves this helper: the calling test runs on.
  aDoc.SetEditorMode(aMode);
  aDoc.SetUnits(aUnit);
  ASSERT_EQ(aDoc.Units(), aUnit);
}

// Exact unit definitions: 1 in = 25.4 mm, 1 ft = 304.8 mm, 1 yd = 914.4 mm
// (international yard and pound). The large rows are lengths of a 1:5000
// drawing, beyond 32 bits in base units.
TEST(DocumentUnitsTest, EveryUnitConvertsBaseValuesMillimetresAndBack)
{
  struct Case {
    TZORUnits unit;
    std::int64_t base;
    float value;       // in the document unit
    float restricted;  // in millimetres for dm, m, ft and yd
  };
  // Each unit has a small row and a large one, and the large base values pass the signed 32-bit
  // limit of 2'147'483'647. For mm, inch and cm the restricted value equals the plain one.
  const std::vector<Case> cases = {
      {unMM, 25400, 25.4f, 25.4f},
      {unMM, 4'205'000'000, 4'205'000.0f, 4'205'000.0f},
      {unINCH, 25400, 1.0f, 1.0f},
      {unINCH, 2'540'000'000, 100'000.0f, 100'000.0f},
      {unCM, 25400, 2.54f, 2.54f},
      {unCM, 3'000'000'000, 300'000.0f, 300'000.0f},
      {unDM, 25400, 0.254f, 25.4f},
      {unDM, 3'000'000'000, 30'000.0f, 3'000'000.0f},
      {unM, 1'000'000, 1.0f, 1000.0f},
      {unM, 4'205'000'000, 4205.0f, 4'205'000.0f},
      {unFt, 304800, 1.0f, 304.8f},
      {unFt, 3'048'000'000, 10'000.0f, 3'048'000.0f},
      {unYd, 914400, 1.0f, 914.4f},
      {unYd, 4'572'000'000, 5000.0f, 4'572'000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << ", base " << c.base);
    TTestDocument doc;
    UseModeAndUnit(doc, emDrawing, c.unit);
    // These four units are the ones UnitValue converts when its flag is true; mm, inch and cm hand
    // the millimetres back unchanged. For 1'000'000 base units in metres, 1000 mm becomes 1.
    const bool model = c.unit == unDM || c.unit == unM || c.unit == unFt || c.unit == unYd;
    // The division runs in double because a float cannot hold 4'205'000'000 exactly, while the
    // quotient 4'205'000 fits.
    const float mm = static_cast<float>(static_cast<double>(c.base) / 1000.0);

    EXPECT_FLOAT_EQ(doc.GetVal(c.base, false), c.value);
    EXPECT_FLOAT_EQ(doc.GetVal(c.base, true), c.restricted);
    // The way back must hit the integer exactly. 25.4f lies just below 25.4, so a product worked
    // out in double is about 25399.9996 and has to be rounded, not cut off.
    EXPECT_EQ(doc.SetVal(c.value, false), c.base);
    EXPECT_EQ(doc.SetVal(c.restricted, true), c.base);

    EXPECT_FLOAT_EQ(doc.GetValFromMM(mm), c.value);
    EXPECT_FLOAT_EQ(doc.BaseValue(mm), c.value);
    EXPECT_FLOAT_EQ(doc.UnitValue(mm, true), model ? c.value : mm);
    EXPECT_EQ(doc.UnitValue(mm, false), mm);
    EXPECT_EQ(doc.SetValMM(mm), c.base);
    EXPECT_EQ(doc.BaseAsMM(mm), c.base);
  }
}

// On screen only a label reads lengths in its own unit, and the other modes listed read
// millimetres. Printing differs: inch and cm count in every mode listed, while m and yd print as
// millimetres.
TEST(DocumentUnitsTest, PixelsFollowTheUnitOnlyInLabels)
{
  struct Case {
    TZOREditorMode mode;
    TZORUnits unit;
    float draw;           // GetDrawValue(10, 96)
    float oneInchOnScreen;  // GetDataDrawValue(96, 96)
    std::int32_t print;   // GetPrintValue(10, 300)
    float oneInchPrinted;   // GetDataPrintValue(300, 300)
  };
  // Ten millimetres at 96 dpi give 10 / 25.4 * 96 = 37.795 pixels, and ten inches give 960. In
  // print at 300 dpi, ten centimetres give 1181.1, rounded to 1181.
  const std::vector<Case> cases = {
      {emLabelling, unMM, 37.795277f, 25.4f, 118, 25.4f},
      {emLabelling, unINCH, 960.0f, 1.0f, 3000, 1.0f},
      {emLabelling, unCM, 377.95276f, 2.54f, 1181, 2.54f},
      {emDrawing, unINCH, 37.795277f, 25.4f, 3000, 1.0f},
      {emDrawing, unCM, 37.795277f, 25.4f, 1181, 2.54f},
      {emDrawing, unM, 37.795277f, 25.4f, 118, 25.4f},
      {emDrawing, unYd, 37.795277f, 25.4f, 118, 25.4f},
      {emFlowChart, unINCH, 37.795277f, 25.4f, 3000, 1.0f},
      {emInteractive, unCM, 37.795277f, 25.4f, 1181, 2.54f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", unit " << int(c.unit));
    TTestDocument doc;
    UseModeAndUnit(doc, c.mode, c.unit);
    EXPECT_FLOAT_EQ(doc.GetDrawValue(10.0f, 96), c.draw);
    EXPECT_FLOAT_EQ(doc.GetDataDrawValue(96.0f, 96), c.oneInchOnScreen);
    EXPECT_EQ(doc.GetPrintValue(10.0f, 300), c.print);
    EXPECT_FLOAT_EQ(doc.GetDataPrintValue(300, 300), c.oneInchPrinted);
  }
}

TEST(DocumentUnitsTest, BaseLengthsInPixels)
{
  TTestDocument doc;
  UseModeAndUnit(doc, emDrawing, unM);
  // The explicit 64-bit type picks the overload that takes base units; a float argument would be
  // read as a length in a unit. The sign is kept, so half an inch to the left is -48.
  EXPECT_FLOAT_EQ(doc.GetDrawValue(std::int64_t{25400}, 96), 96.0f);
  EXPECT_FLOAT_EQ(doc.GetDrawValue(std::int64_t{-12700}, 96), -48.0f);
  EXPECT_EQ(doc.GetDrawValue(std::int64_t{0}, 96), 0.0f);
  EXPECT_EQ(doc.GetPrintFromBase(25400, 600), 600);
  EXPECT_EQ(doc.GetPrintFromBase(127, 100), 0);  // 0.5 pixel: halves go to even
  EXPECT_EQ(doc.GetPrintFromBase(381, 100), 2);  // 1.5
  // An A1 side of a 1:5000 drawing, 841 mm on paper, 4205 m in the model.
  EXPECT_FLOAT_EQ(doc.GetDrawValue(std::int64_t{4'205'000'000}, 96), 15'892'913.4f);
  // 4'205'000'000 * 600 / 25400 is 99'330'708.66, rounded up. The product needs 64 bits although
  // the result fits in 32.
  EXPECT_EQ(doc.GetPrintFromBase(4'205'000'000, 600), 99'330'709);
  // Beyond what a pixel count holds: the largest count, not a wrapped one.
  EXPECT_EQ(doc.GetPrintFromBase(std::numeric_limits<std::int64_t>::max(), 1200),
            std::numeric_limits<std::int32_t>::max());

  UseModeAndUnit(doc, emDrawing, unINCH);
  // At 1 dpi in inches the pixel count equals the length, so these values are exact ties and each
  // goes to the even neighbour.
  EXPECT_EQ(doc.GetPrintValue(2.5f, 1), 2);
  EXPECT_EQ(doc.GetPrintValue(3.5f, 1), 4);
  EXPECT_EQ(doc.GetPrintValue(-2.5f, 1), -2);
}

TEST(DocumentUnitsTest, PaperMillimetresAndNudgeFollowTheDrawingScale)
{
  TTestDocument doc;
  UseModeAndUnit(doc, emDrawing, unMM);
  // Before a scale is set, the nudge is 2000 base units, which is 2 mm, and paper millimetres
  // equal model millimetres.
  EXPECT_EQ(doc.BaseMoveInc(), 2000);
  EXPECT_FLOAT_EQ(doc.GetValMM(25400), 25.4f);

  struct Case {
    std::int64_t scale;
    std::int64_t base;
    float paperMM;
    std::int64_t nudge;
  };
  // Paper millimetres are base / 1000 / scale: 4'205'000'000 at 5000 gives 841. The nudge is 2000
  // * scale, so it stays 2 mm on paper: 100'000 at 50 and 10'000'000 at 5000.
  const std::vector<Case> cases = {
      {50, 100'000, 2.0f, 100'000},
      {5000, 4'205'000'000, 841.0f, 10'000'000},
      {5000, -1'485'000'000, -297.0f, 10'000'000},
  };
  for (const Case& c : cases) {
    // The same document serves every row, so a new scale has to replace the last one and not
    // multiply with it.
    doc.Measure()->SetDrawScale(c.scale);
    SCOPED_TRACE(c.scale);
    EXPECT_FLOAT_EQ(doc.GetValMM(c.base), c.paperMM);
    EXPECT_EQ(doc.BaseMoveInc(), c.nudge);
  }
}

}  // namespace
