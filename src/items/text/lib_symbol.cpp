/*
 * Builds symbol definitions, converts them to and from JSON and binary records, and gathers them
 * in libraries. Builder calls turn lengths in the definition's unit into base units and append
 * elements; both readers fill the same element list, from which bounds and origin are worked out.
 * An open path, tracked in fOpenPath, decides which builder calls and which JSON style entries are
 * accepted. A library saves the binary records behind a category list and filters by category path
 * on loading. Its current symbol points into its own list, so it is reset before that list is
 * emptied.
 */
#include "items/text/lib_symbol.h"

#include "document/base_label.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <QUuid>

#include <algorithm>

namespace {

// The unit texts of the JSON form.
constexpr const char* kUnitTexts[] = {"mm", "in", "cm", "dm", "m", "ft", "yd"};

// The index in kUnitTexts is cast straight to the enum, so the table must keep the order of
// TZORUnits. "FT" matches entry 5 whatever its case; a text not in the table gives millimetres.
TZORUnits UnitOfText(const QString& aText)
{
  for (std::size_t i = 0; i < std::size(kUnitTexts); ++i)
    if (aText.compare(QLatin1String(kUnitTexts[i]), Qt::CaseInsensitive) == 0) return static_cast<TZORUnits>(i);
  return TZORUnits::unMM;
}

// Folds the letters a to z alone, so the result does not depend on the locale, and "é" and "É"
// count as different.
bool SameAscii(const QString& a, const QString& b)
{
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    // Lower-case ASCII letters lie 32 above their capitals: 'a' is 97 and becomes 65, 'A'.
    if (x >= 'a' && x <= 'z') x = static_cast<char16_t>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The smallest element record: a kind tag and one Boolean.
constexpr std::int64_t kMinElementRecord = 5;

}  // namespace

// ---------------------------------------------------------------- creation

QString TKVNLibSymbol::NewGuid()
{
  return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

std::unique_ptr<TKVNLibSymbol> TKVNLibSymbol::AddSymbol(const QString& aName, const QString& aCategory,
                                                        const QString& aNote, TZORUnits aUnit, float aInsertX,
                                                        float aInsertY)
{
  // Units after unYd have no entry in kUnitTexts, so the JSON form could not name them. The test
  // comes before anything is created.
  if (Ord(aUnit) > Ord(TZORUnits::unYd)) throw EZORError(QStringLiteral("Unit not available for symbol definition"));
  auto symbol = std::make_unique<TKVNLibSymbol>();
  symbol->SetName(aName);
  symbol->SetCategory(aCategory);
  symbol->SetNote(aNote);
  symbol->SetUnits(aUnit);
  symbol->SetInsertX(aInsertX);
  symbol->SetInsertY(aInsertY);
  symbol->fGuid = NewGuid();
  return symbol;
}

std::unique_ptr<TKVNLibSymbol> TKVNLibSymbol::Read(TZORBinaryReader& bR)
{
  auto symbol = std::make_unique<TKVNLibSymbol>();
  symbol->ReadData(bR);
  symbol->CalcBounds();
  return symbol;
}

// ---------------------------------------------------------------- builder

std::int64_t TKVNLibSymbol::Base(float aValue) const
{
  // Uses the unit in force at the moment of the call, so the unit has to be set before shapes are
  // added. A length too large for the drawing is held at the coordinate limit instead of raising
  // an error.
  return std::clamp(UnitsToBase(fUnits, aValue), -kMaxCoordinate, kMaxCoordinate);
}

// Callers run this before they add their element, so an odd count raises the error without leaving
// an element that has no points.
void TKVNLibSymbol::CheckEven(const std::vector<float>& aPoints) const
{
  if (aPoints.size() % 2 != 0) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EvenNumber")));
}

TKVNLibSymbol& TKVNLibSymbol::LineWidth(float aValue)
{
  // A style is an element of its own, stored among the shapes in call order. Calls must therefore
  // be made in the order the definition is to keep.
  if (!Blocked()) Add<TKVNSymPenWidth>()->SetPenWidth(aValue);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::LineType(TZOLineType aValue)
{
  if (!Blocked()) Add<TKVNSymLineType>()->fLineType = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::ForeColor(TAlphaColor aValue)
{
  if (!Blocked()) Add<TKVNSymFColor>()->fColor = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::BackColor(TAlphaColor aValue)
{
  if (!Blocked()) Add<TKVNSymBColor>()->fColor = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Filled(bool aValue)
{
  if (!Blocked()) Add<TKVNSymFill>()->fValue = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::RoundCap(bool aValue)
{
  if (!Blocked()) Add<TKVNSymRoundCap>()->fValue = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::ScalePen(bool aValue)
{
  if (!Blocked()) Add<TKVNSymScalePen>()->fValue = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontColor(TAlphaColor aValue)
{
  if (!Blocked()) Add<TKVNSymFontColor>()->fColor = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontHeight(float aValue)
{
  if (!Blocked()) Add<TKVNSymFontHeight>()->SetFontHeight(aValue);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontScale(float aValue)
{
  if (!Blocked()) Add<TKVNSymFontScale>()->SetScale(aValue);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontBold(bool aValue)
{
  if (!Blocked()) Add<TKVNSymBold>()->fValue = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontItalic(bool aValue)
{
  if (!Blocked()) Add<TKVNSymItalic>()->fValue = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontUnderline(bool aValue)
{
  if (!Blocked()) Add<TKVNSymUnderline>()->fValue = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::FontName(const QString& aValue)
{
  if (!Blocked()) Add<TKVNSymFontName>()->fName = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Line(float aX1, float aY1, float aX2, float aY2)
{
  // No Blocked() test here, because lines may be part of an open path; the same holds for
  // Polyline, Bezier and Arc.
  auto* e = Add<TKVNSymLine>();
  e->fX1 = Base(aX1);
  e->fY1 = Base(aY1);
  e->fX2 = Base(aX2);
  e->fY2 = Base(aY2);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Circle(float aX1, float aY1, float aR)
{
  if (Blocked()) return *this;
  auto* e = Add<TKVNSymCircle>();
  e->fX1 = Base(aX1);
  e->fY1 = Base(aY1);
  e->fR = Base(aR);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Sector(float aX1, float aY1, float aR, float aStart, float aSweep)
{
  if (Blocked()) return *this;
  auto* e = Add<TKVNSymSector>();
  e->fX1 = Base(aX1);
  e->fY1 = Base(aY1);
  e->fR = Base(aR);
  // Start and sweep are angles, so they go to the element's setters as given and not through Base,
  // which converts lengths.
  e->SetStart(aStart);
  e->SetSweep(aSweep);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Ellipse(float aX1, float aY1, float aRX, float aRY)
{
  if (Blocked()) return *this;
  auto* e = Add<TKVNSymEllipse>();
  e->fX1 = Base(aX1);
  e->fY1 = Base(aY1);
  e->fRX = Base(aRX);
  e->fRY = Base(aRY);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Rectangle(float aX1, float aY1, float aX2, float aY2, float aR)
{
  if (Blocked()) return *this;
  auto* e = Add<TKVNSymRect>();
  e->fX1 = Base(aX1);
  e->fY1 = Base(aY1);
  e->fX2 = Base(aX2);
  e->fY2 = Base(aY2);
  e->fRadio = Base(aR);
  return *this;
}

// The number of arguments picks the meaning: five are two corners and a radius, four are a corner,
// a width and a height. Rectangle(10, 20, 30, 5) becomes the corners (10, 20) and (40, 25) with
// radius 0.
TKVNLibSymbol& TKVNLibSymbol::Rectangle(float aX1, float aY1, float aWidth, float aHeight)
{
  return Rectangle(aX1, aY1, aX1 + aWidth, aY1 + aHeight, 0);
}

TKVNLibSymbol& TKVNLibSymbol::Polyline(const std::vector<float>& aPoints)
{
  CheckEven(aPoints);
  Add<TKVNSymPolyline>()->SetUnitPoints(aPoints);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Polygon(const std::vector<float>& aPoints)
{
  // Tested before the count, so inside an open path even an odd list is ignored without an error,
  // whereas Polyline raises one there.
  if (Blocked()) return *this;
  CheckEven(aPoints);
  auto* e = Add<TKVNSymPolyline>();
  // Polygons share the polyline element; this flag is what tells them apart.
  e->fPolygon = true;
  e->SetUnitPoints(aPoints);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Bezier(const std::vector<float>& aPoints, bool IsClose)
{
  CheckEven(aPoints);
  auto* e = Add<TKVNSymBezier>();
  e->fClose = IsClose;
  e->SetUnitPoints(aPoints);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Arc(float aX1, float aY1, float aX2, float aY2, float aX3, float aY3)
{
  Add<TKVNSymArc>()->SetArc(Base(aX1), Base(aY1), Base(aX2), Base(aY2), Base(aX3), Base(aY3));
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Text(float aX1, float aY1, const QString& aText, TZORHorzAlign aHorz,
                                   TZORVertAlign aVert, float aAngle)
{
  if (Blocked()) return *this;
  auto* e = Add<TKVNSymText>();
  e->fX1 = Base(aX1);
  e->fY1 = Base(aY1);
  e->fText = aText;
  e->fHorzAlign = aHorz;
  e->fVertAlign = aVert;
  e->SetAngle(aAngle);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::Path(bool aValue)
{
  // Paths do not nest. Path(true), Line, Path(true), Line, Path(false) stores one opening marker,
  // two lines and one closing marker, and the path ends at that first close.
  if (aValue && fOpenPath) return *this;
  Add<TKVNSymPath>()->fOpen = aValue;
  fOpenPath = aValue;
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::LinkPoint(float aX1, float aY1)
{
  // Link points are kept in a list apart from the elements, so an open path does not hold them
  // back.
  AddLink(aX1, aY1);
  return *this;
}

TKVNLibSymbol& TKVNLibSymbol::SetNotDrawScaleB(bool aValue)
{
  SetNotDrawScale(aValue);
  return *this;
}

// ---------------------------------------------------------------- bounds

void TKVNLibSymbol::CalcBounds()
{
  // An explicit empty mark: -1 is a coordinate like any other.
  TZORRect box{-1, -1, -1, -1};
  // The flag travels with the box through the Extent calls, so it alone tells whether a shape has
  // contributed; elements that are not shapes are passed over.
  bool empty = true;
  for (const auto& e : fItems)
    if (const auto* shape = dynamic_cast<const TKVNSymShape*>(e.get())) shape->Extent(box, empty);
  fBounds = empty ? TZORRect{-1, -1, -1, -1} : box;
}

// Walks the shapes again instead of using fBounds, whose -1 for an empty definition would be taken
// for a real coordinate. Shapes starting at X -300 give fTx -300, shapes starting at 500 give 0,
// and no shapes give 0.
void TKVNLibSymbol::CalcOrigin()
{
  TZORRect box{};
  bool empty = true;
  for (const auto& e : fItems)
    if (const auto* shape = dynamic_cast<const TKVNSymShape*>(e.get())) shape->Extent(box, empty);
  fTx = empty ? 0 : num::ClampToInt32(std::min<std::int64_t>(0, box.Left));
  fTy = empty ? 0 : num::ClampToInt32(std::min<std::int64_t>(0, box.Top));
}

// ---------------------------------------------------------------- forms

QString TKVNLibSymbol::JsonDef()
{
  return QString::fromUtf8(TJSONUtils::Dump(WriteJson()));
}

std::unique_ptr<TKVNBaseLibSymbol> TKVNLibSymbol::Clone()
{
  QByteArray record;
  {
    // The inner block ends the writer's life before the reader starts on the bytes.
    TZORBinaryWriter writer(&record);
    WriteData(writer);
  }
  TZORBinaryReader reader(record);
  auto copy = std::make_unique<TKVNLibSymbol>();
  // ReadData also works out bounds and origin, so the copy needs no further call. State that the
  // record does not hold is not carried over.
  copy->ReadData(reader);
  return copy;
}

TJSONValue TKVNLibSymbol::WriteJson()
{
  TJSONValue jo = TJSONValue::object();
  jo["Version"] = 1;
  TJSONUtils::SetString(jo, "Name", fName);
  TJSONUtils::SetString(jo, "Category", fCategory);
  TJSONUtils::SetString(jo, "Note", fNote);
  TJSONUtils::SetString(jo, "ID", fGuid);
  // The index is held to the last entry, so a unit beyond the table is written as "yd" and the
  // array is not read past its end.
  jo["Units"] = kUnitTexts[std::min<std::size_t>(Ord(fUnits), std::size(kUnitTexts) - 1)];
  // The insertion point is written in the definition's unit and rounded, so it can come back
  // slightly moved. The link points below are written as stored, in base units, and ParseJson
  // takes them back without conversion.
  jo["InsertX"] = num::RoundTo(BaseToUnitsExact(fUnits, fInsertX), 3);
  jo["InsertY"] = num::RoundTo(BaseToUnitsExact(fUnits, fInsertY), 3);
  TJSONValue& def = jo["Def"] = TJSONValue::array();
  for (const auto& e : fItems) {
    TJSONValue element = TJSONValue::object();
    e->WriteJson(element);
    def.push_back(std::move(element));
  }
  TJSONValue& links = jo["Links"] = TJSONValue::array();
  for (const TZOLk& link : fLinks) links.push_back({{"X", link.bX}, {"Y", link.bY}});
  return jo;
}

bool TKVNLibSymbol::ParseJson(const TJSONValue& aJson, QString& aMsg)
{
  // A path left open by earlier builder calls would otherwise make the loop below drop the style
  // entries at the start of the list.
  fOpenPath = false;
  // Sets the message and answers false, so that a failed check can report and leave in one
  // statement.
  const auto missing = [&aMsg](const char* aText) {
    aMsg = QLatin1String(aText);
    return false;
  };
  if (!TJSONUtils::Has(aJson, "Version")) return missing("Version property not defined");
  const std::int32_t version = TJSONUtils::GetInt(aJson, "Version");
  if (!TJSONUtils::Has(aJson, "Name")) return missing("Name property not defined");
  SetName(TJSONUtils::GetString(aJson, "Name"));
  if (!TJSONUtils::Has(aJson, "Category")) return missing("Category property not defined");
  fCategory = TJSONUtils::GetString(aJson, "Category");
  // The note is written with the definition and read back with it, so that a
  // document saved as JSON and opened again keeps it; a definition without
  // one keeps the note it had.
  if (TJSONUtils::Has(aJson, "Note")) fNote = TJSONUtils::GetString(aJson, "Note");
  if (!TJSONUtils::Has(aJson, "ID")) return missing("ID property not defined");
  fGuid = TJSONUtils::GetString(aJson, "ID");
  if (!TJSONUtils::Has(aJson, "Units")) return missing("Units property not defined");
  // Must come before InsertX and InsertY, whose conversion to base units uses fUnits.
  fUnits = UnitOfText(TJSONUtils::GetString(aJson, "Units"));
  if (!TJSONUtils::Has(aJson, "InsertX")) return missing("InsertX property not defined");
  fInsertX = num::ClampToInt32(UnitsToBaseExact(fUnits, TJSONUtils::GetFloat(aJson, "InsertX")));
  if (!TJSONUtils::Has(aJson, "InsertY")) return missing("InsertY property not defined");
  fInsertY = num::ClampToInt32(UnitsToBaseExact(fUnits, TJSONUtils::GetFloat(aJson, "InsertY")));
  if (!TJSONUtils::Has(aJson, "Def")) return missing("Def list not defined");

  // The old elements go only now, after the required keys have been found. A definition that lacks
  // one of them keeps its elements, though the fields before the missing key already have their
  // new values.
  Clear();
  for (const TJSONValue& entry : TJSONUtils::GetArray(aJson, "Def")) {
    if (!TJSONUtils::Has(entry, "Type")) return missing("Type property not defined");
    TZORSymEle kind;
    // An unknown keyword is skipped and reading goes on, since a JSON entry has its own limits.
    // The binary reader cannot do this and fails on an unknown kind.
    if (!kvnsym::KindOfKeyword(TJSONUtils::GetString(entry, "Type"), kind)) continue;
    // Same rule as in the builder: an open path takes no style elements.
    if (kvnsym::IsStyle(kind) && fOpenPath) continue;
    if (!kvnsym::FromJson(kind, version, entry, *this)) {
      aMsg = QString(kvnsym::Keyword(kind)) + QLatin1String(" element wrong defined");
      return false;
    }
    // Kept up to date for the entries that follow. In the sequence path open, line width, line,
    // path closed, the width is skipped and the line is kept.
    if (kind == TZORSymEle::syPath) fOpenPath = TJSONUtils::GetBool(entry, "Path");
  }
  for (const TJSONValue& link : TJSONUtils::GetArray(aJson, "Links"))
    AddBaseLink(TJSONUtils::GetInt(link, "X"), TJSONUtils::GetInt(link, "Y"));
  CalcBounds();
  return true;
}

void TKVNLibSymbol::WriteData(TZORBinaryWriter& bW)
{
  TKVNBaseLibSymbol::WriteData(bW);
  bW.WriteInt32(ItemsCount());
  for (const auto& e : fItems) e->WriteData(bW);
}

void TKVNLibSymbol::ReadData(TZORBinaryReader& bR)
{
  TKVNBaseLibSymbol::ReadData(bR);
  // The count is checked against the smallest possible record before the loop starts: with 100
  // bytes left, more than 20 elements of 5 bytes cannot be there, so a damaged count is caught
  // early.
  const std::int32_t count = bR.ReadCount(kMinElementRecord);
  for (std::int32_t i = 0; i < count; ++i) {
    // Only the low seven bits carry the kind. A kind this program does not
    // know has fields of unknown length: nothing after it can be trusted.
    const std::int32_t tag = bR.ReadInt32() & 0x7F;
    // The mask leaves 0 to 127, so an upper limit is enough; a tag of 0x83, for example, is read
    // as kind 3. A kind added after syFontScale needs this limit moved with it.
    if (tag > Ord(TZORSymEle::syFontScale)) bR.Fail(QStringLiteral("unknown symbol element kind %1").arg(tag));
    kvnsym::ReadElement(static_cast<TZORSymEle>(tag), *this, bR);
  }
  // Both are derived from the elements, so they have to follow the loop.
  CalcBounds();
  CalcOrigin();
}

// ---------------------------------------------------------------- library

QString TKVNLibrary::BuildCategoryList() const
{
  // The library's own category comes first, even when there are no symbols, which is why symbols
  // without a category can be skipped. Library "Parts" with symbols in "Valves", "valves" and none
  // gives the two lines "Parts" and "Parts/Valves"; the first spelling wins.
  QStringList paths{fCategory};
  for (const auto& symbol : fSymbols) {
    if (symbol->Category().isEmpty()) continue;
    const QString path = fCategory + QLatin1Char('/') + symbol->Category();
    if (std::none_of(paths.cbegin(), paths.cend(), [&path](const QString& p) { return SameAscii(p, path); }))
      paths << path;
  }
  QString text;
  for (const QString& p : paths) text += p + QLatin1String("\r\n");
  return text;
}

void TKVNLibrary::SaveToFile(const QString& aFilename)
{
  QByteArray bytes;
  {
    TZORBinaryWriter writer(&bytes);
    // Stands at the head so that CategoryList can read it without decoding the header or a
    // definition.
    writer.WriteString(BuildCategoryList());
    WriteHeader(writer);
    writer.WriteInt32(NumSymbols());
    for (const auto& symbol : fSymbols) symbol->WriteData(writer);
  }
  // The whole file is put together in memory first, so an error while writing the records leaves
  // the file on disk untouched.
  WriteFileSafely(aFilename, bytes);
}

void TKVNLibrary::LoadFromFile(const QString& aFilename, const QString& aCategory)
{
  LoadFromBytes(ReadRegularFile(aFilename), aFilename, aCategory);
}

void TKVNLibrary::LoadFromBytes(const QByteArray& aBytes, const QString& aSourceName, const QString& aCategory)
{
  // Has to go before Clear, which would leave it pointing at a deleted definition.
  fCurrentSym = nullptr;
  Clear();
  // The first function makes the empty definitions, the second takes ownership of each one read. A
  // definition that is not moved into fSymbols is destroyed when the second function returns.
  ScanBytes(
      aBytes, aSourceName, [] { return std::make_unique<TKVNLibSymbol>(); },
      [&](std::unique_ptr<TKVNBaseLibSymbol> aSymbol) {
        const QString path =
            aSymbol->Category().isEmpty() ? fCategory : fCategory + QLatin1Char('/') + aSymbol->Category();
        // The whole path has to match: asking for "Parts" brings the definitions without a
        // category, but not those under "Parts/Valves".
        if (aCategory == QLatin1String("*") || SameAscii(path, aCategory)) fSymbols.push_back(std::move(aSymbol));
        return true;
      });
}

QString TKVNLibrary::CategoryList(const QString& aFilename)
{
  const QByteArray bytes = ReadRegularFile(aFilename);
  TZORBinaryReader reader(bytes, aFilename);
  // The file is read in full, but only its first string is decoded, so damage further on goes
  // unnoticed here.
  return reader.ReadString();
}

bool TKVNLibrary::LoadSymGuidFromFile(const QString& aFilename, const QString& aGuid, TKVNBaseLabel& aLabel)
{
  fCurrentSym = nullptr;
  Clear();
  // The document searches the file itself and takes the definition; it does not pass through
  // fSymbols, which stays empty.
  return aLabel.LoadSymbolByGuid(aFilename, aGuid);
}

bool TKVNLibrary::LoadSymNameFromFile(const QString& aFilename, const QString& aName, TKVNBaseLabel& aLabel)
{
  fCurrentSym = nullptr;
  Clear();
  return aLabel.LoadSymbolByName(aFilename, aName);
}

bool TKVNLibrary::FindSymbolByGuid(const QString& aGuid)
{
  for (const auto& symbol : fSymbols)
    if (symbol->Guid().compare(aGuid, Qt::CaseInsensitive) == 0) {
      fCurrentSym = dynamic_cast<TKVNLibSymbol*>(symbol.get());
      return true;
    }
  return false;
}

bool TKVNLibrary::FindSymbolByName(const QString& aName)
{
  for (const auto& symbol : fSymbols)
    if (QString::localeAwareCompare(symbol->Name().toCaseFolded(), aName.toCaseFolded()) == 0) {
      fCurrentSym = dynamic_cast<TKVNLibSymbol*>(symbol.get());
      return true;
    }
  return false;
}

TKVNLibSymbol* TKVNLibrary::AddSymbol(const QString& aName, const QString& aCategory, const QString& aNote,
                                      TZORUnits aUnit, float aInsertX, float aInsertY)
{
  // The cast holds because the object was created as a TKVNLibSymbol in this same call. The
  // library owns it; the pointer survives later additions, since a growing list moves only the
  // owning pointers, but not a Clear.
  return static_cast<TKVNLibSymbol*>(
      Append(TKVNLibSymbol::AddSymbol(aName, aCategory, aNote, aUnit, aInsertX, aInsertY)));
}

TKVNBaseLibSymbol* TKVNLibrary::Append(std::unique_ptr<TKVNBaseLibSymbol> aSymbol)
{
  // GUID and name are not compared with those already held. With duplicates, the Find methods give
  // the one added first.
  fSymbols.push_back(std::move(aSymbol));
  return fSymbols.back().get();
}

void TKVNLibrary::AssignLib(const TKVNBaseLabel& aSource)
{
  fCurrentSym = nullptr;
  Clear();
  // The document numbers its symbols from 1. Clones are appended, so the library and the document
  // own separate objects and either can change or drop its own.
  for (std::int32_t i = 1; i <= aSource.SymbolCount(); ++i) Append(aSource.GetSymbol(i)->Clone());
}
