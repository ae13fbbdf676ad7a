// Fuzzes the packaging-die notation through a die item: the first byte
// chooses the style, the rest is the notation. Only the notation's own error
// may come out of it; a text that was read gives a die of positive width and
// length whose drawing, records and second reading work; one that was not
// leaves the die without drill points or slots, marked with the message.

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "support/test_document.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Stop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  if (aSize == 0) return 0;
  static TTestDocument* doc = new TTestDocument;
  doc->Clear({TZORClear::cleItems, TZORClear::cleUndoRedo}, false);
  auto& die = dynamic_cast<TTestPackage&>(*doc->AddBasePackage(1000, 1000, 58000, 33000));
  die.SetStyle(static_cast<TZORPackageStyle>(aData[0] % 6));
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(aData + 1), static_cast<qsizetype>(aSize - 1));

  bool read = true;
  try {
    die.SetData(text);
  } catch (const EWoodNotationError&) {
    read = false;
  }
  if (read) {
    if (!die.NotationError().isEmpty()) Stop("a notation that was read left a message");
    if (!text.trimmed().isEmpty() && (die.SizeWidth() == 0 || die.SizeLength() == 0))
      Stop("a notation that was read has no width or length");
    if (!TKVNBasePackage::IsDrillStyle(die.Style()) && (die.NumDrills() > 0 || die.NumSlots() > 0))
      Stop("a box holds drill points or slots");
  } else if (die.NotationError().isEmpty() || die.NumDrills() > 0 || die.NumSlots() > 0 || die.Data() != text) {
    Stop("a notation that failed did not leave the die marked, empty and with its text");
  }

  QStringList svg, defs;
  die.WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);

  // The record reads back into the same die.
  QByteArray record;
  {
    TZORBinaryWriter writer(&record);
    die.Write(writer);
  }
  auto& copy = dynamic_cast<TTestPackage&>(*doc->AddBasePackage(0, 0, 1000, 1000));
  TZORBinaryReader reader(record);
  reader.ReadInt32();
  copy.ReadData(3200, reader, TZORReadType::rdNormal);
  if (copy.NumDrills() != die.NumDrills() || copy.NumSlots() != die.NumSlots() ||
      copy.NotationError() != die.NotationError())
    Stop("a die read back from its record differs");
  return 0;
}
