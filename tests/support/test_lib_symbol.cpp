/*
 * Fills symbol definitions with lines for tests and counts bounds calculations, leaving their
 * result to the base class.
 */
#include "support/test_lib_symbol.h"

TTestLibSymbol::TTestLibSymbol(const QString& aGuid, const QString& aName)
{
  fGuid = aGuid;
  fName = aName;
}

TTestSymLine* TTestLibSymbol::AddLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  auto* line = TKVNBaseSym::Create<TKVNSymLine>(*this);
  // The ends are set directly after creation; no CalcBounds call follows here.
  line->fX1 = x1;
  line->fY1 = y1;
  line->fX2 = x2;
  line->fY2 = y2;
  return line;
}

void TTestLibSymbol::CalcBounds()
{
  ++fBoundsCalcs;
  TKVNLibSymbol::CalcBounds();
}
