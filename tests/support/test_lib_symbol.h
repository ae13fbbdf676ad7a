#pragma once
// The symbol definition of model tests: the real definition with a GUID and
// a name given at construction, lines in base units, and a count of its
// bounds calculations.

#include "items/text/lib_symbol.h"

#include <QString>

#include <cstdint>

using TTestSymLine = TKVNSymLine;

class TTestLibSymbol : public TKVNLibSymbol {
public:
  TTestLibSymbol() = default;
  explicit TTestLibSymbol(const QString& aGuid, const QString& aName = QString());

  // A line from (x1, y1) to (x2, y2) in base units.
  TTestSymLine* AddLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

  void CalcBounds() override;

  int fBoundsCalcs = 0;
};
