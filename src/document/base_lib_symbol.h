#pragma once
// The base of symbol definitions: a reusable drawing defined once in its own
// unit and placed by symbol items. The document holds the definitions its
// symbol items use; a library holds the definitions of a library file. The
// concrete definition class with its elements, its JSON language and its
// library files fills in the abstract operations.
//
// Lengths of a definition are base units (micrometres): 32-bit for the
// insertion and link points, 64-bit for the bounds.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using TJSONValue = nlohmann::ordered_json;

class TKVNBaseDraw;
class TKVNBaseLibSymbol;
class TZORBinaryReader;
class TZORBinaryWriter;

// One element of a definition: a pen or font setting, or a shape. Each kind
// fills in the slots it uses; the point and position slots answer 0 here.
class TKVNBaseSym {
public:
  // Creates an element of class T (whose constructor takes the definition
  // first) and appends it to the definition, which owns it from then on.
  template <class T, class... Args>
  static T* Create(TKVNBaseLibSymbol& aOwner, Args&&... aArgs);

  explicit TKVNBaseSym(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syPenW) {}
  TKVNBaseSym(TKVNBaseLibSymbol& aOwner, TZORSymEle aType) : fType(aType), fOwner(&aOwner) {}
  virtual ~TKVNBaseSym() = default;
  TKVNBaseSym(const TKVNBaseSym&) = delete;
  TKVNBaseSym& operator=(const TKVNBaseSym&) = delete;

  TZORSymEle SymType() const { return fType; }
  TKVNBaseLibSymbol& Owner() const { return *fOwner; }

  // Point aIndex of the element in the definition's unit.
  virtual float GetPointX(std::int32_t aIndex) { return 0; }
  virtual void SetPointX(std::int32_t aIndex, float aValue) {}
  virtual float GetPointY(std::int32_t aIndex) { return 0; }
  virtual void SetPointY(std::int32_t aIndex, float aValue) {}
  // Position aPos of the element in screen pixels, printer pixels and
  // millimetres of the draw target.
  virtual float DrawX(std::uint16_t aPos, const TKVNBaseDraw& drw) { return 0; }
  virtual std::int32_t PrintX(std::uint16_t aPos, const TKVNBaseDraw& drw) { return 0; }
  virtual float DrawY(std::uint16_t aPos, const TKVNBaseDraw& drw) { return 0; }
  virtual std::int32_t PrintY(std::uint16_t aPos, const TKVNBaseDraw& drw) { return 0; }
  virtual float PointMMX(std::uint16_t aPos, const TKVNBaseDraw& drw) { return 0; }
  virtual float PointMMY(std::uint16_t aPos, const TKVNBaseDraw& drw) { return 0; }
  // Writes the element's keys into jo.
  virtual void WriteJson(TJSONValue& jo) = 0;
  // Writes the element's binary record.
  virtual void WriteData(TZORBinaryWriter& bW) = 0;
  // Each kind also offers a static ParseElement(aMsg, aJson, aOwner): when
  // aJson holds the keys the kind needs it creates the element (appended to
  // aOwner), fills it and answers true; otherwise it creates nothing.

protected:
  TZORSymEle fType;
  TKVNBaseLibSymbol* fOwner;  // not owned
};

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
  // The definition as a JSON object.
  virtual TJSONValue WriteJson() = 0;
  // Reads a definition; false with a message in aMsg on error.
  virtual bool ParseJson(const TJSONValue& aJson, QString& aMsg) = 0;
  // The record below; concrete classes append their elements.
  virtual void WriteData(TZORBinaryWriter& bW);
  // Reads the record below; concrete classes read their elements after it.
  // The link count is checked against what remains and the unit ordinal
  // against the units: a corrupt record raises EZORReadError.
  virtual void ReadData(TZORBinaryReader& bR);

  // Frees every element and empties the element list and the link points.
  void Clear();

  const QString& Guid() const { return fGuid; }
  const QString& Name() const { return fName; }
  // Stores the value without surrounding blanks and control characters,
  // when it differs from the current name.
  void SetName(const QString& aValue);
  const QString& Category() const { return fCategory; }
  void SetCategory(const QString& aValue) { fCategory = aValue; }
  const QString& Note() const { return fNote; }
  void SetNote(const QString& aValue) { fNote = aValue; }
  TZORUnits Units() const { return fUnits; }
  void SetUnits(TZORUnits aValue) { fUnits = aValue; }
  bool NotDrawScale() const { return fNotDrawScale; }
  void SetNotDrawScale(bool aValue) { fNotDrawScale = aValue; }
  bool Active() const { return fActive; }
  void SetActive(bool aValue) { fActive = aValue; }
  // Set by the document's purge for the definitions symbol items use.
  bool Used() const { return fUsed; }
  void SetUsed(bool aValue) { fUsed = aValue; }
  // The version of the record last read.
  std::int16_t Version() const { return fVersion; }

  // The insertion point in the definition's unit (written values are
  // rounded to base units, halves to even).
  float InsertX() const;
  void SetInsertX(float aValue);
  float InsertY() const;
  void SetInsertY(float aValue);
  std::int32_t BInsertX() const { return fInsertX; }
  std::int32_t BInsertY() const { return fInsertY; }

  std::int64_t BLeft() const { return fBounds.Left; }
  std::int64_t BTop() const { return fBounds.Top; }
  std::int64_t BRight() const { return fBounds.Right; }
  std::int64_t BBottom() const { return fBounds.Bottom; }
  std::int32_t BTX() const { return fTx; }
  std::int32_t BTY() const { return fTy; }
  // The origin offsets in the definition's unit.
  float TX() const;
  float TY() const;

  std::int32_t ItemsCount() const { return static_cast<std::int32_t>(fItems.size()); }
  // 1-based; nil for 0 or an index above the count. A negative index raises
  // std::out_of_range.
  TKVNBaseSym* GetItem(std::int32_t aIndex) const;
  // Appends an element; the element constructors' Create does this.
  TKVNBaseSym* AddItem(std::unique_ptr<TKVNBaseSym> aItem);

  std::int16_t NumLinks() const { return static_cast<std::int16_t>(fLinks.size()); }
  // A negative count empties the link points.
  void SetNumLinks(std::int16_t aValue);
  // 1-based; the point (0, 0) outside 1..NumLinks.
  TZOLk GetLink(std::int32_t aIndex) const;
  // 1-based; nothing happens outside 1..NumLinks.
  void SetLink(std::int32_t aIndex, const TZOLk& aValue);
  // Appends a link point in base units.
  void AddBaseLink(std::int32_t aX, std::int32_t aY);
  // Appends a link point given in the definition's unit.
  void AddLink(float aX, float aY);

  // The insertion point in pixels at dpi: y for aPos 2, x for any other.
  float Draw(std::uint16_t aPos, std::int32_t dpi) const;
  // The same rounded to whole pixels (halves to even).
  std::int32_t Print(std::uint16_t aPos, std::int32_t dpi) const;
  // A definition length in pixels of the draw target: a millimetre symbol
  // that keeps its size (NotDrawScale) ignores the drawing scale, every
  // other one is divided by it.
  float DrawX(std::int64_t aValue, const TKVNBaseDraw& dw) const;
  float DrawY(std::int64_t aValue, const TKVNBaseDraw& dw) const;
  std::int32_t PrintX(std::int64_t aValue, const TKVNBaseDraw& dw) const;
  std::int32_t PrintY(std::int64_t aValue, const TKVNBaseDraw& dw) const;
  // The same length in millimetres on paper.
  float DrawMM(std::int64_t aValue, const TKVNBaseDraw& dw) const;

protected:
  // Whether the drawing scale applies to the definition's lengths.
  bool Scaled() const { return !(fNotDrawScale && fUnits == TZORUnits::unMM); }
  float ToPixels(std::int64_t aValue, std::int32_t aDpi, const TKVNBaseDraw& dw) const;

  QString fName;
  QString fCategory;
  QString fNote;
  TZORUnits fUnits = TZORUnits::unMM;
  bool fNotDrawScale = false;
  std::int32_t fInsertX = 0, fInsertY = 0;
  bool fActive = false;
  bool fUsed = false;
  bool fOpenPath = false;  // a path element is being read from JSON
  QString fGuid;
  std::vector<std::unique_ptr<TKVNBaseSym>> fItems;  // drawing order
  TZORRect fBounds;
  std::int16_t fVersion = 0;
  std::int32_t fTx = 0, fTy = 0;
  std::vector<TZOLk> fLinks;
};

template <class T, class... Args>
T* TKVNBaseSym::Create(TKVNBaseLibSymbol& aOwner, Args&&... aArgs)
{
  auto element = std::make_unique<T>(aOwner, std::forward<Args>(aArgs)...);
  T* raw = element.get();
  aOwner.AddItem(std::move(element));
  return raw;
}

// A symbol library: a category and the definitions of one library file.
class TKVNBaseLibrary {
public:
  TKVNBaseLibrary() = default;
  virtual ~TKVNBaseLibrary() = default;
  TKVNBaseLibrary(const TKVNBaseLibrary&) = delete;
  TKVNBaseLibrary& operator=(const TKVNBaseLibrary&) = delete;

  // Writes Int32 3200 and the category.
  virtual void WriteHeader(TZORBinaryWriter& aWriter);
  // Reads the category; the caller has read the version number before.
  virtual void ReadHeader(std::int32_t aVersion, TZORBinaryReader& aReader);

  // Reads a library file without writing to it: the category list (skipped),
  // the header into this library, then each definition, read by a new one of
  // aCreate and handed to aVisit, until aVisit answers false. Answers whether
  // aVisit stopped the scan. A file that cannot be read, or a damaged one,
  // raises EZORReadError naming the file; the definitions visited before the
  // damage have been handed over.
  using TSymbolMaker = std::function<std::unique_ptr<TKVNBaseLibSymbol>()>;
  using TSymbolVisit = std::function<bool(std::unique_ptr<TKVNBaseLibSymbol>)>;
  bool ScanFile(const QString& aFileName, const TSymbolMaker& aCreate, const TSymbolVisit& aVisit);
  // The same over the bytes of a library file; aSourceName names it in
  // messages.
  bool ScanBytes(const QByteArray& aBytes, const QString& aSourceName, const TSymbolMaker& aCreate,
                 const TSymbolVisit& aVisit);

  const QString& Category() const { return fCategory; }
  void SetCategory(const QString& aValue) { fCategory = aValue; }
  void Clear() { fSymbols.clear(); }
  std::int32_t NumSymbols() const { return static_cast<std::int32_t>(fSymbols.size()); }
  // 1-based; nil for 0 or an index above the count. A negative index raises
  // std::out_of_range.
  TKVNBaseLibSymbol* GetSymbol(std::int32_t aIndex) const;

protected:
  QString fCategory;
  std::vector<std::unique_ptr<TKVNBaseLibSymbol>> fSymbols;
};
