#pragma once
// The base of symbol definitions: a reusable drawing defined once in its own
// unit and placed by symbol items. The document holds the definitions its
// symbol items use; the concrete definition class with its elements, its JSON
// language and its library files fills in the abstract operations.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseLibSymbol {
public:
  TKVNBaseLibSymbol() = default;
  virtual ~TKVNBaseLibSymbol() = default;
  TKVNBaseLibSymbol(const TKVNBaseLibSymbol&) = delete;
  TKVNBaseLibSymbol& operator=(const TKVNBaseLibSymbol&) = delete;

  // Sets the bounds to the extent of the elements.
  virtual void CalcBounds() = 0;
  // Sets the origin offsets to the smallest x and y of the elements' points
  // (0 when none is negative).
  virtual void CalcOrigin() = 0;
  // The definition as JSON text.
  virtual QString JsonDef() = 0;
  // A deep copy.
  virtual std::unique_ptr<TKVNBaseLibSymbol> Clone() = 0;

  const QString& Guid() const { return fGuid; }
  const QString& Name() const { return fName; }
  const QString& Category() const { return fCategory; }
  const QString& Note() const { return fNote; }
  TZORUnits Units() const { return fUnits; }
  bool NotDrawScale() const { return fNotDrawScale; }
  bool Active() const { return fActive; }
  std::int64_t BLeft() const { return fBounds.Left; }
  std::int64_t BTop() const { return fBounds.Top; }
  std::int64_t BRight() const { return fBounds.Right; }
  std::int64_t BBottom() const { return fBounds.Bottom; }
  std::int32_t BTX() const { return fTx; }
  std::int32_t BTY() const { return fTy; }

protected:
  QString fName;
  QString fCategory;
  QString fNote;
  TZORUnits fUnits = TZORUnits::unMM;
  bool fNotDrawScale = false;
  std::int32_t fInsertX = 0, fInsertY = 0;
  bool fActive = false;
  bool fUsed = false;
  bool fOpenPath = false;
  QString fGuid;
  TZORRect fBounds;
  std::int16_t fVersion = 0;
  std::int32_t fTx = 0, fTy = 0;
  std::vector<TZOLk> fLinks;
};
