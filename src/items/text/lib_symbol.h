#pragma once
// Symbol definitions and symbol libraries.
//
// TKVNLibSymbol is the definition: a fluent builder (each call appends one
// element and answers the definition), the JSON form the symbol editor and
// JSON documents use, the binary record of libraries, documents and the
// clipboard, and the bounds over its shapes.
//
// TKVNLibrary is a library file (".lyp"): a category list for browsers, the
// version 3200, the library category and the definitions. Files are only
// read to load, and saved through a temporary file that replaces the old
// one only once it is complete.

#include "document/base_lib_symbol.h"
#include "items/text/symbol_elements.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseLabel;

class TKVNLibSymbol : public TKVNBaseLibSymbol {
public:
  TKVNLibSymbol() = default;

  // A new empty definition of that name (trimmed), category, note and unit
  // with its insertion point and a freshly made GUID. A unit beyond unYd
  // raises EZORError "Unit not available for symbol definition".
  static std::unique_ptr<TKVNLibSymbol> AddSymbol(const QString& aName, const QString& aCategory,
                                                  const QString& aNote, TZORUnits aUnit, float aInsertX,
                                                  float aInsertY);
  // A definition read from its binary record, its bounds computed.
  static std::unique_ptr<TKVNLibSymbol> Read(TZORBinaryReader& bR);
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case.
  static QString NewGuid();

  // ------------------------------------------------------------ builder
  // Lengths in the definition's unit. While a path is open only lines,
  // polylines, Bezier chains, arcs and path markers are added; every other
  // shape or style call adds nothing.
  TKVNLibSymbol& LineWidth(float aValue);  // millimetres
  TKVNLibSymbol& LineType(TZOLineType aValue);
  TKVNLibSymbol& ForeColor(TAlphaColor aValue);
  TKVNLibSymbol& BackColor(TAlphaColor aValue);
  TKVNLibSymbol& Filled(bool aValue);
  TKVNLibSymbol& RoundCap(bool aValue);
  TKVNLibSymbol& ScalePen(bool aValue);
  TKVNLibSymbol& FontColor(TAlphaColor aValue);
  TKVNLibSymbol& FontHeight(float aValue);  // millimetres
  TKVNLibSymbol& FontScale(float aValue);
  TKVNLibSymbol& FontBold(bool aValue);
  TKVNLibSymbol& FontItalic(bool aValue);
  TKVNLibSymbol& FontUnderline(bool aValue);
  TKVNLibSymbol& FontName(const QString& aValue);
  TKVNLibSymbol& Line(float aX1, float aY1, float aX2, float aY2);
  TKVNLibSymbol& Circle(float aX1, float aY1, float aR);
  TKVNLibSymbol& Sector(float aX1, float aY1, float aR, float aStart, float aSweep);
  TKVNLibSymbol& Ellipse(float aX1, float aY1, float aRX, float aRY);
  TKVNLibSymbol& Rectangle(float aX1, float aY1, float aX2, float aY2, float aR);
  TKVNLibSymbol& Rectangle(float aX1, float aY1, float aWidth, float aHeight);
  // X, Y pairs; an odd count raises EZORError with the "EvenNumber" text.
  TKVNLibSymbol& Polyline(const std::vector<float>& aPoints);
  TKVNLibSymbol& Polygon(const std::vector<float>& aPoints);
  TKVNLibSymbol& Bezier(const std::vector<float>& aPoints, bool IsClose);
  // Through start, middle and end point.
  TKVNLibSymbol& Arc(float aX1, float aY1, float aX2, float aY2, float aX3, float aY3);
  TKVNLibSymbol& Text(float aX1, float aY1, const QString& aText, TZORHorzAlign aHorz, TZORVertAlign aVert,
                      float aAngle);
  // True opens a path (nothing when one is open), false closes it.
  TKVNLibSymbol& Path(bool aValue);
  TKVNLibSymbol& LinkPoint(float aX1, float aY1);
  TKVNLibSymbol& SetNotDrawScaleB(bool aValue);

  bool OpenPath() const { return fOpenPath; }

  // ------------------------------------------------------------ contract
  // The box over the shapes' coordinates; all four sides -1 without shapes.
  void CalcBounds() override;
  // The smallest X and Y of the same coordinates, never above 0.
  void CalcOrigin() override;
  QString JsonDef() override;
  // A copy through the binary record: same GUID, elements and links.
  std::unique_ptr<TKVNBaseLibSymbol> Clone() override;
  TJSONValue WriteJson() override;
  // Applies the keys in order and stops at the first one missing (false,
  // with its message in aMsg, and what was applied before stays applied).
  bool ParseJson(const TJSONValue& aJson, QString& aMsg) override;
  void WriteData(TZORBinaryWriter& bW) override;
  // The record after the header: the element count, checked against what
  // remains, and each element; an unknown kind tag raises EZORReadError.
  void ReadData(TZORBinaryReader& bR) override;

private:
  template <class T>
  T* Add()
  {
    return TKVNBaseSym::Create<T>(*this);
  }
  bool Blocked() const { return fOpenPath; }
  std::int64_t Base(float aValue) const;
  void CheckEven(const std::vector<float>& aPoints) const;
};

class TKVNLibrary : public TKVNBaseLibrary {
public:
  TKVNLibrary() = default;

  TKVNLibSymbol* CurrentSymbol() const { return fCurrentSym; }

  // Writes the category list, the header and every definition. The old file
  // stays as it was when writing fails (EInOutError).
  void SaveToFile(const QString& aFilename);
  // Empties the library and reads the file, keeping the definitions whose
  // path (the library category, "/" and the definition's category when that
  // is not empty) equals aCategory without regard to ASCII case, or all for
  // "*". A damaged file raises EZORReadError naming the file; the
  // definitions read before the damage stay.
  void LoadFromFile(const QString& aFilename, const QString& aCategory);
  // The same over the bytes of a library file.
  void LoadFromBytes(const QByteArray& aBytes, const QString& aSourceName, const QString& aCategory);
  // The category list at the head of the file, its lines ended by CR LF.
  static QString CategoryList(const QString& aFilename);
  // A copy of the first definition of that GUID (or name, ASCII case
  // ignored) goes to the document, unless it holds that GUID already. The
  // library ends empty. False when the file holds none.
  bool LoadSymGuidFromFile(const QString& aFilename, const QString& aGuid, TKVNBaseLabel& aLabel);
  bool LoadSymNameFromFile(const QString& aFilename, const QString& aName, TKVNBaseLabel& aLabel);
  // The first loaded definition of that GUID (or name), case ignored,
  // becomes current; false leaves the current one.
  bool FindSymbolByGuid(const QString& aGuid);
  bool FindSymbolByName(const QString& aName);
  // As TKVNLibSymbol::AddSymbol, appended to the library.
  TKVNLibSymbol* AddSymbol(const QString& aName, const QString& aCategory, const QString& aNote, TZORUnits aUnit,
                           float aInsertX, float aInsertY);
  // Appends a definition the library then owns.
  TKVNBaseLibSymbol* Append(std::unique_ptr<TKVNBaseLibSymbol> aSymbol);
  // Empties the library and copies the document's definitions into it.
  void AssignLib(const TKVNBaseLabel& aSource);
  // The category list this library would write.
  QString BuildCategoryList() const;

private:
  TKVNLibSymbol* fCurrentSym = nullptr;  // one of fSymbols
};
