#pragma once
// A symbol definition for model tests: the base record followed by line
// elements (two base-unit points each), with a small JSON form of its own.
// The real definition class with every element kind comes with the symbol
// items; documents only need something concrete to hold, write and read.

#include "document/base_lib_symbol.h"

#include <QString>

#include <cstdint>
#include <memory>

class TTestSymLine : public TKVNBaseSym {
public:
  TTestSymLine(TKVNBaseLibSymbol& aOwner, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  // Points 1 and 2 in the definition's unit.
  float GetPointX(std::int32_t aIndex) override;
  float GetPointY(std::int32_t aIndex) override;
  void WriteJson(TJSONValue& jo) override;
  // The kind as Int32, then the four coordinates.
  void WriteData(TZORBinaryWriter& bW) override;

  std::int32_t fX1, fY1, fX2, fY2;
};

class TTestLibSymbol : public TKVNBaseLibSymbol {
public:
  TTestLibSymbol() = default;
  explicit TTestLibSymbol(const QString& aGuid, const QString& aName = QString());

  TTestSymLine* AddLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  // Bounds and origin over the line end points; no element leaves both at 0.
  void CalcBounds() override;
  void CalcOrigin() override;
  QString JsonDef() override;
  std::unique_ptr<TKVNBaseLibSymbol> Clone() override;
  // {"Guid", "Name", "Category", "Note", "Units", "Def": [{"Type": "Line", "X1" ...}]}
  TJSONValue WriteJson() override;
  bool ParseJson(const TJSONValue& aJson, QString& aMsg) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(TZORBinaryReader& bR) override;

  int fBoundsCalcs = 0;
};
