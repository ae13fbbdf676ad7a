/*
 * Pins a library symbol and the library that holds such symbols: their lists, unit conversions,
 * pixel sizes and binary form. Coordinates are stored in base units, and a symbol's unit matters
 * when a value is set or read as a float. The record tests write a symbol to bytes, compare or
 * damage those bytes, and read them into a fresh symbol. Lists count from one throughout.
 */
#include "document/base_lib_symbol.h"
#include "foundation/binary_stream.h"
#include "foundation/draw_base.h"
#include "foundation/numeric.h"
#include "support/test_lib_symbol.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The qualified call runs the base class's WriteData whatever a derived symbol may override, so
// the bytes hold the base record alone.
QByteArray SymbolRecord(TKVNBaseLibSymbol& aSymbol)
{
  QByteArray data;
  TZORBinaryWriter bW(&data);
  aSymbol.TKVNBaseLibSymbol::WriteData(bW);
  return data;
}

TEST(LibSymbol, ElementsAreOwnedInOrderAndIndexedFromOne)
{
  TTestLibSymbol symbol;
  TTestSymLine* first = symbol.AddLine(0, 0, 1, 1);
  symbol.AddLine(2, 2, 3, 3);
  EXPECT_EQ(symbol.ItemsCount(), 2);
  EXPECT_EQ(&first->Owner(), &symbol);
  EXPECT_EQ(first->SymType(), TZORSymEle::syLine);
  EXPECT_EQ(symbol.GetItem(1), first);
  // Index 0 and the index just past the end give null, while a negative index throws. Callers that
  // loop over items must handle both outcomes.
  EXPECT_EQ(symbol.GetItem(0), nullptr);
  EXPECT_EQ(symbol.GetItem(3), nullptr);
  EXPECT_THROW(symbol.GetItem(-1), std::out_of_range);
  symbol.AddBaseLink(1, 2);
  // Clear drops the link points along with the elements, which is why a link is added just before
  // it.
  symbol.Clear();
  EXPECT_EQ(symbol.ItemsCount(), 0);
  EXPECT_EQ(symbol.NumLinks(), 0);
}

// Blanks, tabs and line ends are cut from both ends only: the space inside "Valve 2" stays, and a
// null name is accepted.
TEST(LibSymbol, NameIsStoredWithoutSurroundingBlanks)
{
  TTestLibSymbol symbol;
  symbol.SetName(QStringLiteral(" \t Valve 2 \r\n"));
  EXPECT_EQ(symbol.Name(), QStringLiteral("Valve 2"));
  symbol.SetName(QStringLiteral("Valve 2"));
  EXPECT_EQ(symbol.Name(), QStringLiteral("Valve 2"));
  symbol.SetName(QString());
  EXPECT_EQ(symbol.Name(), QString());
}

TEST(LibSymbol, LinkPointsInTheDefinitionUnit)
{
  TTestLibSymbol symbol;
  symbol.SetUnits(TZORUnits::unCM);
  // AddLink converts from the symbol's current unit when called. In centimetres 1.5 becomes 1.5 *
  // 10000 = 15000; after the switch to inches, 0.5 becomes 12700.
  symbol.AddLink(1.5f, 2);
  EXPECT_EQ(symbol.GetLink(1).bX, 15000);
  EXPECT_EQ(symbol.GetLink(1).bY, 20000);
  symbol.SetUnits(TZORUnits::unINCH);
  symbol.AddLink(-1, 0.5f);
  EXPECT_EQ(symbol.GetLink(2).bX, -25400);
  EXPECT_EQ(symbol.GetLink(2).bY, 12700);

  // Outside 1..NumLinks: a zero point, and nothing is written.
  EXPECT_EQ(symbol.GetLink(0).bX, 0);
  EXPECT_EQ(symbol.GetLink(3).bY, 0);
  symbol.SetLink(3, {7, 7});
  symbol.SetLink(0, {7, 7});
  EXPECT_EQ(symbol.NumLinks(), 2);
  // SetLink takes base units and does not convert, so 8 stays 8 although the symbol is in inches.
  symbol.SetLink(2, {7, 8});
  EXPECT_EQ(symbol.GetLink(2).bY, 8);
  // Growing the count fills up with zero points, and a negative count empties the list.
  symbol.SetNumLinks(5);
  EXPECT_EQ(symbol.NumLinks(), 5);
  EXPECT_EQ(symbol.GetLink(5).bX, 0);
  symbol.SetNumLinks(-1);
  EXPECT_EQ(symbol.NumLinks(), 0);
}

TEST(LibSymbol, InsertionPointInUnitsAndPixels)
{
  TTestLibSymbol symbol;
  symbol.SetUnits(TZORUnits::unMM);
  symbol.SetInsertX(12.5f);
  symbol.SetInsertY(25.4f);
  EXPECT_EQ(symbol.BInsertX(), 12500);
  EXPECT_EQ(symbol.BInsertY(), 25400);
  EXPECT_FLOAT_EQ(symbol.InsertX(), 12.5f);
  // The first argument picks the axis, 2 for y, and the second is the resolution: 25400 base units
  // at 300 dpi are 300 pixels.
  EXPECT_FLOAT_EQ(symbol.Draw(2, 300), 300.0f);
  EXPECT_EQ(symbol.Print(2, 300), 300);
  EXPECT_FLOAT_EQ(symbol.Draw(1, 96), 12500.0f * 96 / 25400);
  EXPECT_EQ(symbol.Print(7, 96), 47);  // any position but 2 is x: 47.24 px

  // 2 km at 2400 dpi: the product passes 32 bits.
  symbol.SetUnits(TZORUnits::unM);
  symbol.SetInsertX(2000);
  EXPECT_EQ(symbol.BInsertX(), 2000000000);
  // The exact value is near 188'976'378, where neighbouring floats lie 16 apart, so the check
  // allows a tolerance.
  EXPECT_NEAR(symbol.Draw(1, 2400), 2000000000.0 * 2400 / 25400, 100);
}

TEST(LibSymbol, LengthsInPixelsFollowTheDrawingScaleUnlessAMillimetreSymbolKeepsItsSize)
{
  TKVNBaseDraw dw;
  // The two resolutions differ so that a mixed-up axis shows in the results.
  dw.Dpix = 96;
  dw.Dpiy = 192;
  dw.DrawScale = 100;
  struct Case {
    TZORUnits units;
    bool notDrawScale;
    float x, y, mm;
  };
  // One inch at 96 dpi is 96 pixels when the symbol keeps its size, and 96 / 100 = 0.96 when the
  // drawing scale applies. Millimetres follow the same rule, 25.4 against 0.254.
  const Case cases[] = {
      {TZORUnits::unMM, true, 96.0f, 192.0f, 25.4f},
      {TZORUnits::unMM, false, 0.96f, 1.92f, 0.254f},
      {TZORUnits::unINCH, true, 0.96f, 1.92f, 0.254f},  // the flag counts only in millimetres
  };
  for (const Case& c : cases) {
    TTestLibSymbol symbol;
    symbol.SetUnits(c.units);
    symbol.SetNotDrawScale(c.notDrawScale);
    EXPECT_FLOAT_EQ(symbol.DrawX(25400, dw), c.x);
    EXPECT_FLOAT_EQ(symbol.DrawY(25400, dw), c.y);
    EXPECT_FLOAT_EQ(symbol.DrawMM(25400, dw), c.mm);
    EXPECT_EQ(symbol.PrintX(25400, dw), num::Round32(c.x));
    EXPECT_EQ(symbol.PrintY(25400, dw), num::Round32(c.y));
  }
}

TEST(LibSymbol, RecordLayoutAndRoundTrip)
{
  TTestLibSymbol symbol(QStringLiteral("G"), QStringLiteral("Né"));
  symbol.SetCategory(QStringLiteral("C"));
  symbol.SetActive(true);
  symbol.SetUnits(TZORUnits::unINCH);
  symbol.SetNotDrawScale(true);
  symbol.AddBaseLink(1, -1);
  symbol.AddBaseLink(2, 3);
  // Four different bytes make the byte order visible: the record holds them as 04 03 02 01, lowest
  // byte first.
  symbol.AddBaseLink(0x01020304, 5);

  const QByteArray expected = QByteArray::fromHex(
      "0100"                      // record version 1
      "0147"                      // "G"
      "034ec3a9"                  // "Né" (UTF-8 byte count 3)
      "0143"                      // "C"
      "00"                        // empty note
      "01"                        // active
      "0100"                      // inch
      "01"                        // keeps its size
      "00000000" "00000000"       // insertion point
      "0300"                      // three link points
      "01000000" "ffffffff" "02000000" "03000000" "04030201" "05000000");
  EXPECT_EQ(SymbolRecord(symbol).toHex(), expected.toHex());

  TTestLibSymbol copy;
  // This point must be gone after reading. If ReadData appended to the list, the last comparison
  // of bytes would fail.
  copy.AddBaseLink(9, 9);
  TZORBinaryReader bR(expected);
  copy.TKVNBaseLibSymbol::ReadData(bR);
  // The reader must stop exactly at the end of the record, since a byte too few or too many would
  // shift whatever follows it.
  EXPECT_TRUE(bR.AtEnd());
  EXPECT_EQ(copy.Version(), 1);
  EXPECT_EQ(copy.Guid(), QStringLiteral("G"));
  EXPECT_EQ(copy.Name(), QStringLiteral("Né"));
  EXPECT_EQ(copy.Category(), QStringLiteral("C"));
  EXPECT_TRUE(copy.Active());
  EXPECT_EQ(copy.Units(), TZORUnits::unINCH);
  EXPECT_TRUE(copy.NotDrawScale());
  EXPECT_EQ(SymbolRecord(copy), expected);
}

// SetName trims, but reading must not, or loading and saving a file would change it. The record is
// therefore written field by field here.
TEST(LibSymbol, ReadingKeepsTheNameAsStored)
{
  QByteArray data;
  {
    TZORBinaryWriter bW(&data);
    bW.WriteInt16(1);
    bW.WriteString(QStringLiteral("g"));
    bW.WriteString(QStringLiteral("  padded  "));
    // The two empty texts are the category and the note.
    for (int i = 0; i < 2; ++i) bW.WriteString(QString());
    bW.WriteBoolean(false);
    bW.WriteInt16(0);
    bW.WriteBoolean(false);
    bW.WriteInt32(0);
    bW.WriteInt32(0);
    bW.WriteInt16(-4);  // no link points
  }
  TTestLibSymbol symbol;
  TZORBinaryReader bR(data);
  symbol.TKVNBaseLibSymbol::ReadData(bR);
  EXPECT_EQ(symbol.Name(), QStringLiteral("  padded  "));
  EXPECT_EQ(symbol.NumLinks(), 0);
}

TEST(LibSymbol, CorruptRecordsAreCleanErrors)
{
  TTestLibSymbol symbol(QStringLiteral("G"));
  symbol.AddBaseLink(1, 2);
  const QByteArray good = SymbolRecord(symbol);

  QByteArray badUnit = good;
  badUnit[8] = 9;  // the unit ordinal: version 2, three one-byte texts, empty note, active
  QByteArray hugeLinks = good;
  // From the unit at offset 8, two bytes for it, one for the size flag and eight for the insertion
  // point put the link count at 19. It now claims 32767 points where the data holds one.
  hugeLinks[19] = static_cast<char>(0xff);  // link count 0x7fff after the insertion point
  hugeLinks[20] = 0x7f;

  for (const QByteArray& data : {badUnit, hugeLinks}) {
    TTestLibSymbol copy;
    TZORBinaryReader bR(data);
    EXPECT_THROW(copy.TKVNBaseLibSymbol::ReadData(bR), EZORReadError);
  }
  // Each shorter prefix, from the empty one to one byte missing, must end in the read error. The
  // full length is left out because it reads correctly.
  for (qsizetype n = 0; n < good.size(); ++n) {
    TTestLibSymbol copy;
    TZORBinaryReader bR(good.left(n));
    EXPECT_THROW(copy.TKVNBaseLibSymbol::ReadData(bR), EZORReadError) << n;
  }
}

// Opens the library's own symbol list to the tests. Add takes ownership, so the library frees the
// symbols.
class TTestLibrary : public TKVNBaseLibrary {
public:
  void Add(std::unique_ptr<TKVNBaseLibSymbol> aSymbol) { fSymbols.push_back(std::move(aSymbol)); }
};

TEST(LibSymbol, LibraryHeaderAndSymbols)
{
  TTestLibrary library;
  library.SetCategory(QStringLiteral("Valves"));
  QByteArray data;
  {
    TZORBinaryWriter bW(&data);
    library.WriteHeader(bW);
  }
  // The version 3200 is 0x0c80, stored as four bytes lowest first, followed by the length 6 and
  // the letters of "Valves".
  EXPECT_EQ(data.toHex(), QByteArray("800c0000") + QByteArray("0656616c766573").toLower());

  TTestLibrary read;
  TZORBinaryReader bR(data);
  // WriteHeader writes the version, but ReadHeader does not read it: the caller takes it from the
  // stream first and passes it in.
  const std::int32_t version = bR.ReadInt32();
  read.ReadHeader(version, bR);
  EXPECT_EQ(version, 3200);
  EXPECT_EQ(read.Category(), QStringLiteral("Valves"));

  library.Add(std::make_unique<TTestLibSymbol>(QStringLiteral("a")));
  library.Add(std::make_unique<TTestLibSymbol>(QStringLiteral("b")));
  EXPECT_EQ(library.NumSymbols(), 2);
  EXPECT_EQ(library.GetSymbol(2)->Guid(), QStringLiteral("b"));
  // The same index rule as for a symbol's elements: null at 0 and past the end, an exception below
  // zero.
  EXPECT_EQ(library.GetSymbol(0), nullptr);
  EXPECT_EQ(library.GetSymbol(3), nullptr);
  EXPECT_THROW(library.GetSymbol(-1), std::out_of_range);
  library.Clear();
  EXPECT_EQ(library.NumSymbols(), 0);
}

}  // namespace
