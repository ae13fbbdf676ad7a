#pragma once
// Shared steps of the 1D engine tests: the drawer's calling order and the
// element widths of a pattern.

#include "items/barcode/barcode1d.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace barcode1d_test {

struct TEncoded {
  bool valid = false;
  QByteArray prepared;
  QByteArray digitCtrl;
  TZOR128AutoType plan = TZOR128AutoType::at128None;
  QByteArray pattern;
};

// IsValidCode, PrepareBarcode, FillBarPattern: what every drawer does.
inline TEncoded Encode(TZORBarType aType, const QByteArray& aCode, bool aCheck, bool aIgnoreParentheses = false,
                       bool aShowDigits = false)
{
  TEncoded e;
  e.valid = TBarcode::IsValidCode(aCode, aType, aCheck, aIgnoreParentheses);
  if (!e.valid) return e;
  e.prepared = TBarcode::PrepareBarcode(aCode, aType, aCheck, aIgnoreParentheses, false, e.digitCtrl, e.plan);
  e.pattern = TBarcode::FillBarPattern(e.prepared, aType, e.plan, aShowDigits, aCheck);
  return e;
}

// Element widths in half modules (so that 1.5-module elements stay whole), with
// the factor-wide elements aFactor modules wide.
inline std::vector<int> HalfModuleWidths(const QByteArray& aPattern, int aFactor)
{
  std::vector<int> w;
  w.reserve(static_cast<size_t>(aPattern.size()));
  for (char c : aPattern) {
    TZORDrawWidth width = TZORDrawWidth::dw1;
    TZORDrawBar kind = TZORDrawBar::dbB;
    TBarcode::FillBarData(c, width, kind);
    switch (width) {
      case TZORDrawWidth::dw1: w.push_back(2); break;
      case TZORDrawWidth::dw1F: w.push_back(2 * aFactor); break;
      case TZORDrawWidth::dw2: w.push_back(4); break;
      case TZORDrawWidth::dw3: w.push_back(6); break;
      case TZORDrawWidth::dw4: w.push_back(8); break;
      case TZORDrawWidth::dw32: w.push_back(3); break;
    }
  }
  return w;
}

inline std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace barcode1d_test
