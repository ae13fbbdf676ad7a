/*
 * Keeps symbol definitions and their libraries, turns their lengths into pixels or millimetres,
 * and reads and writes their records. Lengths are stored as whole base units and pass through
 * fUnits only in the accessors, so changing the unit alters the numbers shown, not the stored
 * size. A library scan reads the header, then has the caller's maker create each symbol, fills it
 * with ReadData and hands it to the caller's visitor. The records carry no length of their own, so
 * reader and writer must agree on every field and its order.
 */
#include "document/base_lib_symbol.h"

#include "foundation/binary_stream.h"
#include "foundation/draw_base.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "foundation/numeric.h"
#include "foundation/text.h"
#include "foundation/units.h"

#include <new>
#include <stdexcept>

namespace {

// ReadData keeps the number it finds in fVersion but reads the same fields whatever it is.
constexpr std::int16_t kRecordVersion = 1;
constexpr std::int32_t kLibraryVersion = 3200;
// An inch is 25.4 mm, so a millimetre is 1000 base units, the divisor DrawMM uses.
constexpr std::int64_t kBasePerInch = 25400;
// The smallest definition record: its header with empty texts.
constexpr std::int64_t kMinSymbolRecord = 20;

// Looks up by an index that starts at 1. In a list of three, 1 to 3 give items, 0 and 4 give null,
// and -1 throws.
template <typename T>
T* At1(const std::vector<std::unique_ptr<T>>& aList, std::int32_t aIndex)
{
  if (aIndex < 0) throw std::out_of_range("list index out of bounds");
  if (aIndex < 1 || aIndex > static_cast<std::int32_t>(aList.size())) return nullptr;
  return aList[static_cast<std::size_t>(aIndex - 1)].get();
}

}  // namespace

// ---------------------------------------------------------------- definition

void TKVNBaseLibSymbol::Clear()
{
  // Only the items and link points go; name, unit and insertion point stay.
  fItems.clear();
  fLinks.clear();
}

void TKVNBaseLibSymbol::SetName(const QString& aValue)
{
  if (aValue != fName) fName = TrimBlanks(aValue).toString();
}

float TKVNBaseLibSymbol::InsertX() const
{
  return BaseToUnits(fUnits, fInsertX);
}

void TKVNBaseLibSymbol::SetInsertX(float aValue)
{
  // Clamped because the field and its place in the record hold 32 bits; a larger length stops at
  // the limit instead of wrapping.
  fInsertX = num::ClampToInt32(UnitsToBase(fUnits, aValue));
}

float TKVNBaseLibSymbol::InsertY() const
{
  return BaseToUnits(fUnits, fInsertY);
}

void TKVNBaseLibSymbol::SetInsertY(float aValue)
{
  fInsertY = num::ClampToInt32(UnitsToBase(fUnits, aValue));
}

float TKVNBaseLibSymbol::TX() const
{
  return BaseToUnits(fUnits, fTx);
}

float TKVNBaseLibSymbol::TY() const
{
  return BaseToUnits(fUnits, fTy);
}

TKVNBaseSym* TKVNBaseLibSymbol::GetItem(std::int32_t aIndex) const
{
  return At1(fItems, aIndex);
}

// The list owns the item. The returned pointer survives later additions, since growing the list
// moves the owners and not the items.
TKVNBaseSym* TKVNBaseLibSymbol::AddItem(std::unique_ptr<TKVNBaseSym> aItem)
{
  fItems.push_back(std::move(aItem));
  return fItems.back().get();
}

// Growing keeps the present points and appends default ones, shrinking drops them from the end,
// and zero or less empties the list.
void TKVNBaseLibSymbol::SetNumLinks(std::int16_t aValue)
{
  fLinks.resize(aValue > 0 ? static_cast<std::size_t>(aValue) : 0);
}

// Counts from 1 like GetItem, but a negative index gives a default point here instead of throwing.
TZOLk TKVNBaseLibSymbol::GetLink(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumLinks()) return {};
  return fLinks[static_cast<std::size_t>(aIndex - 1)];
}

void TKVNBaseLibSymbol::SetLink(std::int32_t aIndex, const TZOLk& aValue)
{
  if (aIndex < 1 || aIndex > NumLinks()) return;
  fLinks[static_cast<std::size_t>(aIndex - 1)] = aValue;
}

// Takes base units as they are; AddLink converts from the symbol's unit first.
void TKVNBaseLibSymbol::AddBaseLink(std::int32_t aX, std::int32_t aY)
{
  fLinks.push_back({aX, aY});
}

void TKVNBaseLibSymbol::AddLink(float aX, float aY)
{
  AddBaseLink(num::ClampToInt32(UnitsToBase(fUnits, aX)), num::ClampToInt32(UnitsToBase(fUnits, aY)));
}

float TKVNBaseLibSymbol::Draw(std::uint16_t aPos, std::int32_t dpi) const
{
  // A 64-bit product: 32 bits overflow for insertion points past about 0.9 m
  // at printer resolutions.
  const std::int64_t value = aPos == 2 ? fInsertY : fInsertX;
  // An insertion point of 12700 at 300 dpi gives 150 pixels. The drawing scale plays no part here,
  // unlike in ToPixels.
  return num::AsSingle(static_cast<long double>(value * dpi) / kBasePerInch);
}

std::int32_t TKVNBaseLibSymbol::Print(std::uint16_t aPos, std::int32_t dpi) const
{
  return num::Round32(Draw(aPos, dpi));
}

// 50800 base units at 96 dpi give 192 pixels; when the symbol is scaled and DrawScale is 2, they
// give 96.
float TKVNBaseLibSymbol::ToPixels(std::int64_t aValue, std::int32_t aDpi, const TKVNBaseDraw& dw) const
{
  const long double product = static_cast<long double>(aValue) * aDpi;
  if (!Scaled()) return num::AsSingle(product / kBasePerInch);
  return num::AsSingle(product / (static_cast<long double>(kBasePerInch) * dw.DrawScale));
}

float TKVNBaseLibSymbol::DrawX(std::int64_t aValue, const TKVNBaseDraw& dw) const
{
  return ToPixels(aValue, dw.Dpix, dw);
}

// The vertical resolution is passed separately, as a device's two resolutions may differ.
float TKVNBaseLibSymbol::DrawY(std::int64_t aValue, const TKVNBaseDraw& dw) const
{
  return ToPixels(aValue, dw.Dpiy, dw);
}

std::int32_t TKVNBaseLibSymbol::PrintX(std::int64_t aValue, const TKVNBaseDraw& dw) const
{
  return num::Round32(DrawX(aValue, dw));
}

std::int32_t TKVNBaseLibSymbol::PrintY(std::int64_t aValue, const TKVNBaseDraw& dw) const
{
  return num::Round32(DrawY(aValue, dw));
}

float TKVNBaseLibSymbol::DrawMM(std::int64_t aValue, const TKVNBaseDraw& dw) const
{
  if (!Scaled()) return num::AsSingle(static_cast<long double>(aValue) / 1000);
  return num::AsSingle(static_cast<long double>(aValue) / (1000.0L * dw.DrawScale));
}

// The drawn items are not part of this record; only the link points follow the header fields.
void TKVNBaseLibSymbol::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt16(kRecordVersion);
  bW.WriteString(fGuid);
  bW.WriteString(fName);
  bW.WriteString(fCategory);
  bW.WriteString(fNote);
  bW.WriteBoolean(fActive);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fUnits)));
  bW.WriteBoolean(fNotDrawScale);
  bW.WriteInt32(fInsertX);
  bW.WriteInt32(fInsertY);
  bW.WriteInt16(NumLinks());
  for (const TZOLk& link : fLinks) {
    bW.WriteInt32(link.bX);
    bW.WriteInt32(link.bY);
  }
}

void TKVNBaseLibSymbol::ReadData(TZORBinaryReader& bR)
{
  fVersion = bR.ReadInt16();
  fGuid = bR.ReadString();
  fName = bR.ReadString();
  fCategory = bR.ReadString();
  fNote = bR.ReadString();
  fActive = bR.ReadBoolean();
  const std::int16_t units = bR.ReadInt16();
  // Checked before the cast, so that fUnits never holds a number outside the range of units.
  if (units < 0 || units > Ord(TZORUnits::unYd)) bR.Fail(QStringLiteral("symbol unit %1 is out of range").arg(units));
  fUnits = static_cast<TZORUnits>(units);
  fNotDrawScale = bR.ReadBoolean();
  fInsertX = bR.ReadInt32();
  fInsertY = bR.ReadInt32();
  const std::int16_t count = bR.ReadInt16();
  constexpr std::int64_t kLinkBytes = 8;
  // Checked before the list is allocated: with 40 bytes left, at most 5 points of two 32-bit
  // numbers fit. A negative count is read as none.
  if (count > 0 && count > bR.Remaining() / kLinkBytes)
    bR.Fail(QStringLiteral("%1 symbol link points cannot fit in the %2 bytes that remain").arg(count).arg(bR.Remaining()));
  fLinks.assign(count > 0 ? static_cast<std::size_t>(count) : 0, TZOLk{});
  for (TZOLk& link : fLinks) {
    link.bX = bR.ReadInt32();
    link.bY = bR.ReadInt32();
  }
}

// ---------------------------------------------------------------- library

void TKVNBaseLibrary::WriteHeader(TZORBinaryWriter& aWriter)
{
  aWriter.WriteInt32(kLibraryVersion);
  aWriter.WriteString(fCategory);
}

// The version has already been read by ScanBytes, which is why only the category is left of what
// WriteHeader wrote.
void TKVNBaseLibrary::ReadHeader(std::int32_t aVersion, TZORBinaryReader& aReader)
{
  fCategory = aReader.ReadString();
}

TKVNBaseLibSymbol* TKVNBaseLibrary::GetSymbol(std::int32_t aIndex) const
{
  return At1(fSymbols, aIndex);
}

bool TKVNBaseLibrary::ScanFile(const QString& aFileName, const TSymbolMaker& aCreate, const TSymbolVisit& aVisit)
{
  // Only read: a library on a read-only share serves as well.
  return ScanBytes(ReadRegularFile(aFileName), aFileName, aCreate, aVisit);
}

// True means that the visitor ended the scan, false that the records ran out. Symbols handed over
// before a later record fails stay with the visitor.
bool TKVNBaseLibrary::ScanBytes(const QByteArray& aBytes, const QString& aSourceName, const TSymbolMaker& aCreate,
                                const TSymbolVisit& aVisit)
{
  try {
    TZORBinaryReader reader(aBytes, aSourceName);
    // Must be read even though it is dropped, since the version starts right after it.
    reader.ReadString();  // the category list, for browsers only
    const std::int32_t version = reader.ReadInt32();
    ReadHeader(version, reader);
    // The smallest record size is passed along so that the count can be held against the bytes
    // left.
    const std::int32_t count = reader.ReadCount(kMinSymbolRecord);
    for (std::int32_t i = 0; i < count; ++i) {
      std::unique_ptr<TKVNBaseLibSymbol> symbol = aCreate();
      // A missing symbol cannot be skipped: only ReadData finds where the next record begins.
      if (symbol == nullptr) reader.Fail(QStringLiteral("this program cannot hold symbol definitions"));
      symbol->ReadData(reader);
      if (!aVisit(std::move(symbol))) return true;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported as a read error naming the source; other exceptions pass
    // through unchanged.
    throw EZORReadError(QStringLiteral("Cannot read \"%1\": not enough memory").arg(aSourceName));
  }
  return false;
}
