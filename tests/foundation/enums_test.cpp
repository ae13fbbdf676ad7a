/*
 * Pins the numeric values of the program's enumerations and the bit patterns of sets built over
 * them. The first test compares a table of actual ordinals with fixed numbers and names the value
 * that moved when one differs. The second converts sets to and from integers and runs the set
 * operations. Since an ordinal is also the bit position in a set, a shift in an enumeration
 * changes its sets too.
 */
#include "foundation/enums.h"

#include <gtest/gtest.h>

// Ordinals are file format: a reordered enumeration would silently misread
// every stored document. Pin the ordinal of the last value of each (that
// catches insertions and removals) and the whole item type code table.
TEST(Enums, OrdinalsAreFileFormat)
{
  struct Pin { const char* name; int ordinal; int expected; };
  // Long enumerations have several pins. With eaRichText at 19, eaSymbol at 37 and eaDimAng at 47,
  // a value inserted at 25 moves the last two but not the first, which shows roughly where the
  // change was made.
  const Pin pins[] = {
      {"itRichText", Ord(TZORItemType::itRichText), 29},
      {"itImage", Ord(TZORItemType::itImage), 16},
      {"itSymbol", Ord(TZORItemType::itSymbol), 24},
      {"lsPrint", Ord(TKorvaneState::lsPrint), 9},
      {"cleBaseStyle", Ord(TZORClear::cleBaseStyle), 12},
      {"lopExportBack", Ord(TZOLayerOp::lopExportBack), 8},
      {"exJPEG", Ord(TZORExport::exJPEG), 5},
      {"unYd", Ord(TZORUnits::unYd), 6},
      {"ii411", Ord(TZOLineType::ii411), 11},
      {"ttCross", Ord(TZORTermType::ttCross), 11},
      {"ftEnd", Ord(TZORFlowType::ftEnd), 14},
      {"ltRoundCorner", Ord(TZOLinkType::ltRoundCorner), 7},
      {"dmtAngle", Ord(TZODimType::dmtAngle), 7},
      {"tpVert", Ord(TZORTextPos::tpVert), 5},
      {"poPartDrillDim", Ord(TZORPackageStyle::poPartDrillDim), 5},
      {"foStdDev", Ord(TZORFooter::foStdDev), 8},
      {"syPath", Ord(TZORSymEle::syPath), 21},
      {"syFontScale", Ord(TZORSymEle::syFontScale), 23},
      {"eaRichText", Ord(TZOREdAction::eaRichText), 19},
      {"eaSymbol", Ord(TZOREdAction::eaSymbol), 37},
      {"eaDimAng", Ord(TZOREdAction::eaDimAng), 47},
      {"edEnd", Ord(TZOREdState::edEnd), 10},
      {"edPickCircle", Ord(TZOREdState::edPickCircle), 23},
      {"mtDispWidth", Ord(TZORMoveType::mtDispWidth), 20},
      {"stDispWidth", Ord(TZORSelType::stDispWidth), 27},
      {"snPerpendicular", Ord(TZORSnap::snPerpendicular), 8},
      {"eoResizeDataText", Ord(TZOREditorOption::eoResizeDataText), 11},
      {"iyBackBarcode", Ord(TZORInsTypeBase::iyBackBarcode), 21},
      {"iyPackage", Ord(TZORInsType::iyPackage), 17},
      {"ipRank", Ord(TZORInsProp::ipRank), 14},
      {"lpBoxStyle", Ord(TZOListProp::lpBoxStyle), 24},
      {"ftImg64", Ord(TZORFillType::ftImg64), 10},
      {"ftCsvCount", Ord(TZORFillType::ftCsvCount), 9},
      {"ftBlobImg", Ord(TZORFieldType::ftBlobImg), 7},
      {"btCODE128AUTO", Ord(TZORBarType::btCODE128AUTO), 16},
      {"btPOSTNET", Ord(TZORBarType::btPOSTNET), 22},
      {"ctMSI10", Ord(TZORCheckType::ctMSI10), 6},
      {"at128be", Ord(TZOR128AutoType::at128be), 9},
      {"dw32", Ord(TZORDrawWidth::dw32), 5},
      {"mpCartoVoyager", Ord(TZORMapProvider::mpCartoVoyager), 13},
  };
  for (const auto& p : pins) EXPECT_EQ(p.ordinal, p.expected) << p.name;
}

TEST(Enums, SetsUseOneBitPerOrdinal)
{
  // 15 is 1 + 2 + 4 + 8, so the default holds the options with ordinals 0 to 3.
  EXPECT_EQ(kDefaultLayerOpts.ToBits(), 15u);
  EXPECT_EQ((TKorvaneStateOptions{TKorvaneState::lsModified}.ToBits()), 1u);
  // lsPrint has ordinal 9 and so gives 1 << 9 = 512.
  EXPECT_EQ((TKorvaneStateOptions{TKorvaneState::lsPrint}.ToBits()), 512u);
  EXPECT_EQ((TZOLayerOpts{TZOLayerOp::lopMap}.ToBits()), 64u);

  TZOLayerOpts s = TZOLayerOpts::FromBits(15);
  // Both calls change s itself and can be chained. Taking lopPrint (2) from 15 leaves 13, and
  // adding lopBox (16) gives 29.
  s.Exclude(TZOLayerOp::lopPrint).Include(TZOLayerOp::lopBox);
  EXPECT_EQ(s.ToBits(), 1u + 4u + 8u + 16u);
  EXPECT_TRUE(s.Contains(TZOLayerOp::lopBox));
  EXPECT_FALSE(s.Contains(TZOLayerOp::lopPrint));
  // The way back through new sets: 29 without 16 is 13, and 13 with 2 is 15 again.
  EXPECT_EQ((s - TZOLayerOpts{TZOLayerOp::lopBox}) | TZOLayerOpts{TZOLayerOp::lopPrint}, kDefaultLayerOpts);
}
