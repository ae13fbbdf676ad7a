/*
 * Holds the fixed tables behind the editor's lists and the property inspector, with the functions
 * that search and measure them. List entries that are keys go through TextOfKey, which picks a
 * getter of TKVNMsg by the key's first three letters. Inspector geometry is kept in column units:
 * the cell functions multiply them by the caller's unit, and InspectorPosInValue divides a
 * horizontal position by it. The hit tests carry their own bounds and do not read them from
 * ValueCell, so a change to a cell's place usually has to be made in both.
 */
#include "foundation/display_lists.h"

#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"

#include <initializer_list>
#include <utility>

// Atomic, so threads can read and set it without a lock; it is 0 until a value is stored.
std::atomic<int> InspectorDPI{0};

QString TextOfKey(const QString& aKey)
{
  using TGetter = QString (*)(const QString&);
  // Built once, on the first call. A new group of keys needs a row here, and its prefix must be
  // exactly three letters because only three are compared.
  static const std::pair<QLatin1String, TGetter> kGetters[] = {
      {QLatin1String("err"), &TKVNMsg::GetErrorValue},   {QLatin1String("inf"), &TKVNMsg::GetInfoValue},
      {QLatin1String("pro"), &TKVNMsg::GetPropValue},    {QLatin1String("lis"), &TKVNMsg::GetListValue},
      {QLatin1String("dia"), &TKVNMsg::GetDialogsValue}, {QLatin1String("edi"), &TKVNMsg::GetEditorValue},
      {QLatin1String("act"), &TKVNMsg::GetActionsValue}, {QLatin1String("cmd"), &TKVNMsg::GetCommandValue},
  };
  // The comparison respects case. "lisNone" calls GetListValue with "None"; a key shorter than
  // three characters matches no row and gives "not found".
  const QStringView prefix = QStringView(aKey).left(3);
  for (const auto& [p, get] : kGetters)
    if (prefix == p) return get(aKey.mid(3));
  return QStringLiteral("not found");
}

// Sizes of the inch-based papers are the floats nearest to their millimetre
// figures; codes are those of the Windows printer device mode. The names are
// what documents store; the list shows the envelopes and the double postcard
// under English names, and a name is found under either.
const std::array<TZORPaperSize, 27> PaperSizes = {{
    {210.0f, 297.0f, "A4", 9},
    {139.7f, 215.9f, "STATEMENT", 6},
    {184.15f, 266.7f, "EXECUTIVE", 7},
    {215.9f, 279.4f, "LETTER", 1},
    {215.9f, 355.6f, "LEGAL", 5},
    {148.0f, 210.0f, "A5", 11},
    {297.0f, 420.0f, "A3", 8},
    {279.4f, 431.8f, "TABLOID", 3},
    {431.8f, 279.4f, "LEDGER", 4},
    {250.0f, 354.0f, "B4", 12},
    {182.0f, 257.0f, "B5", 13},
    {215.0f, 275.0f, "Quarto", 15},
    {110.0f, 220.0f, "Sobre DL", 27, "Envelope DL"},
    {162.0f, 229.0f, "Sobre C5", 28, "Envelope C5"},
    {324.0f, 458.0f, "Sobre C3", 29, "Envelope C3"},
    {229.0f, 324.0f, "Sobre C4", 30, "Envelope C4"},
    {114.0f, 162.0f, "Sobre C6", 31, "Envelope C6"},
    {114.0f, 229.0f, "Sobre C65", 32, "Envelope C65"},
    {250.0f, 353.0f, "Sobre B4", 33, "Envelope B4"},
    {176.0f, 250.0f, "Sobre B5", 34, "Envelope B5"},
    {176.0f, 125.0f, "Sobre B6", 35, "Envelope B6"},
    {110.0f, 230.0f, "Italy", 36, "Envelope Italy"},
    {250.0f, 353.0f, "B4 (ISO)", 42},
    {100.0f, 148.0f, "Japanese Postcard", 43},
    // Stored documents carry 82 for this paper (the device mode's code of the
    // double postcard turned to portrait); kept so their sheets still match.
    {200.0f, 148.0f, "Japanese Doble", 82, "Japanese Double Postcard"},
    {220.0f, 220.0f, "Sobre Invite", 47, "Envelope Invite"},
    {200.0f, 200.0f, "User", kUserPaperCode},
}};

// Answers the row in PaperSizes, not the paper code, and the first match wins. "sobre dl" and
// "Envelope DL" both give 12, while the code of that row is 27.
int PaperIndexByName(const QString& aName)
{
  for (std::size_t i = 0; i < PaperSizes.size(); ++i) {
    const TZORPaperSize& p = PaperSizes[i];
    if (aName.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0 ||
        aName.compare(p.ShownName(), Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

std::uint16_t FindPaperByName(const QString& aName, float& aWidth, float& aHeight)
{
  const int i = PaperIndexByName(aName);
  // On a miss aWidth and aHeight keep what the caller had in them, so the result must be compared
  // with kPaperNotFound before they are used.
  if (i < 0) return kPaperNotFound;
  const TZORPaperSize& p = PaperSizes[static_cast<std::size_t>(i)];
  aWidth = p.Width;
  aHeight = p.Height;
  return p.Code;
}

// Searches by code, so the row of the user-defined paper may move within the table without harm.
int UserPaperIndex()
{
  for (std::size_t i = 0; i < PaperSizes.size(); ++i)
    if (PaperSizes[i].Code == kUserPaperCode) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- names and prefixes

QString AddFillPrefix(TZORFillType aKind, const QString& aName)
{
  switch (aKind) {
    case TZORFillType::ftField: return QLatin1Char('~') + aName;
    // The counting kinds share one prefix, so the prefixed name alone does not tell which of them
    // it came from.
    case TZORFillType::ftCounter:
    case TZORFillType::ftFieldCount:
    case TZORFillType::ftJsonCount:
    case TZORFillType::ftCsvCount: return QLatin1Char('@') + aName;
    case TZORFillType::ftJson: return QLatin1Char('{') + aName;
    case TZORFillType::ftCsv: return QLatin1Char('^') + aName;
    case TZORFillType::ftAsk: return QLatin1Char('?') + aName;
    case TZORFillType::ftList: return QLatin1Char('=') + aName;
    default: return aName;  // ftNone; ftImg64 is never bound by name
  }
}

namespace {

// Indexed by the numeric value of TZORItemType, so the order here must follow the enumeration.
constexpr QLatin1String kItemNames[] = {
    QLatin1String("Undefined"), QLatin1String("Point"),      QLatin1String("Line"),
    QLatin1String("ArrowLine"), QLatin1String("Polyline"),   QLatin1String("Arc"),
    QLatin1String("Rectangle"), QLatin1String("Polygon"),    QLatin1String("Circle"),
    QLatin1String("Ellipse"),   QLatin1String("Text"),       QLatin1String("Paragraph"),
    QLatin1String("Barcode"),   QLatin1String("PDF417"),     QLatin1String("DataMatrix"),
    QLatin1String("QRCode"),    QLatin1String("Image"),      QLatin1String("FlowDiagram"),
    QLatin1String("Link"),      QLatin1String("Table"),      QLatin1String("Polytext"),
    QLatin1String("Rank"),      QLatin1String("NutriScore"), QLatin1String("Level"),
    QLatin1String("Symbol"),    QLatin1String("Bezier"),     QLatin1String("Dimension"),
    QLatin1String("Sector"),    QLatin1String("Package"),    QLatin1String("RichText")};
// Catches a type added at the end without a name, or the reverse; two names in the wrong order
// still compile.
static_assert(std::size(kItemNames) == static_cast<std::size_t>(TZORItemType::itRichText) + 1);

// Indexed by the numeric value of TZORUnits and searched in reverse by UnitsFromAbbrev, so the
// position of a text is its unit.
constexpr const char* kUnitAbbrevs[] = {"mm", "in", "cm", "dm", "m", "ft", "yd"};
static_assert(std::size(kUnitAbbrevs) == static_cast<std::size_t>(TZORUnits::unYd) + 1);

}  // namespace

// A value past the table gives "None", which differs from "Undefined", the name of value 0.
QLatin1String ItemTypeLatin1(TZORItemType aType)
{
  const auto i = static_cast<std::size_t>(aType);
  return i < std::size(kItemNames) ? kItemNames[i] : QLatin1String("None");
}

QString ItemTypeName(TZORItemType aType)
{
  return ItemTypeLatin1(aType);
}

// Types not listed here, such as itRectangle or itText, get 2 from the default. A type added to
// the enumeration does too unless it is given its own case.
std::int16_t ItemPointCount(TZORItemType aType)
{
  switch (aType) {
    case TZORItemType::itPolyLine:
    case TZORItemType::itPolygon:
    case TZORItemType::itBezier: return 0;
    case TZORItemType::itUndefined:
    case TZORItemType::itPoint:
    case TZORItemType::itLink: return 1;
    case TZORItemType::itSymbol: return 3;
    case TZORItemType::itArrowLine: return 4;
    case TZORItemType::itDim: return 10;
    default: return 2;
  }
}

QString UnitsAbbrev(TZORUnits aUnits)
{
  const auto i = static_cast<std::size_t>(aUnits);
  // A value past the table gives a null string, not the millimetre fallback that the reverse
  // function uses.
  return i < std::size(kUnitAbbrevs) ? QLatin1String(kUnitAbbrevs[i]) : QString();
}

TZORUnits UnitsFromAbbrev(const QString& aText)
{
  // Whole texts are compared, so "M" finds metres and not "mm".
  for (std::size_t i = 0; i < std::size(kUnitAbbrevs); ++i)
    if (aText.compare(QLatin1String(kUnitAbbrevs[i]), Qt::CaseInsensitive) == 0) return static_cast<TZORUnits>(i);
  // Unknown and empty texts read as millimetres; a caller cannot tell them from a real "mm".
  return TZORUnits::unMM;
}

// ---------------------------------------------------------------- fixed inspector lists

namespace {

// Entries are either literal texts or keys of the text table, a whole list
// being one or the other.
struct FixedList {
  TZOListProp Kind;
  bool Literal;
  // An initializer_list does not own its entries. They live as long as the static table below; a
  // FixedList built inside a function and returned would refer to entries that are gone.
  std::initializer_list<const char16_t*> Entries;
};

// The position of an entry is the index that ListPropItemText takes, so inserting or reordering
// entries changes what an existing index means. One list may mix prefixes, as lpTextPos does with
// "pro" and "lis", because TextOfKey decides for each key separately.
const FixedList kFixedLists[] = {
    {TZOListProp::lpFrame, false, {u"lisNone", u"lisRectangle", u"lisCircle", u"lisCropCircle"}},
    {TZOListProp::lpLine, true,
     {u"____________", u". . . . . . ", u"_ _ _ _ _ _ ", u"__ __ __ __ ", u"_  _  _  _  ", u"__  __  __  ",
      u"___ ___ ___ ", u"___   ___   ", u"____ ____ __", u"____  ____  ", u"____    ____", u"____ _ ____ "}},
    {TZOListProp::lpBarcode, true,
     {u"EAN13", u"EAN8", u"UPCA", u"UPCE0", u"CODE39", u"CODE39EX", u"CODE93", u"CODE93EX", u"CODABAR",
      u"EAN128A", u"EAN128B", u"EAN128C", u"EAN128AUTO", u"CODE128A", u"CODE128B", u"CODE128C", u"CODE128AUTO",
      u"INTER_25", u"INDUS_25", u"MATRIX_25", u"CODE11", u"MSI", u"POSTNET"}},
    {TZOListProp::lpTerm, false,
     {u"lisNone", u"lisCircle", u"lisFilledCircle", u"lisArrow", u"lisFilledArrow", u"lisSquare",
      u"lisFilledSquare", u"lisRhombus", u"lisFilledRhombus", u"lisDiagonalLeft", u"lisDiagonalRight",
      u"lisCross"}},
    {TZOListProp::lpRank, false, {u"lisSquare", u"lisCircle", u"lisStar", u"lisRhombus"}},
    {TZOListProp::lpRankPos, false, {u"lisHorzLeft", u"lisHorzRight", u"lisVertLeft", u"lisVertRight"}},
    {TZOListProp::lpAngle, true, {u"0\u00BA", u"90\u00BA", u"180\u00BA", u"270\u00BA"}},
    {TZOListProp::lpFilterImg, false, {u"lisNone", u"lisGrayScale", u"lisBlackWhite"}},
    {TZOListProp::lpGridType, false, {u"lisNone", u"lisVertical", u"lisHorizontal", u"lisBoth"}},
    {TZOListProp::lpPolyText, false, {u"lisText", u"lisBarcode", u"lisQR", u"lisDataMatrix"}},
    {TZOListProp::lpLevel, false,
     {u"lisHorizontalFluid", u"lisVerticalFluid", u"lisHorizontalRadial", u"lisVerticalRadial"}},
    {TZOListProp::lpTextPos, false,
     {u"proAbove", u"proBelow", u"proMiddle", u"proMiddleRemove", u"lisHorizontal", u"lisVertical"}},
    {TZOListProp::lpNutriVal, true, {u"A", u"B", u"C", u"D", u"E"}},
    {TZOListProp::lpNutriType, false, {u"lisStyle1", u"lisStyle2"}},
    {TZOListProp::lpBoxStyle, false,
     {u"lisWireFrameNoDim", u"lisWireFrameDim", u"lisSolidNoDim", u"lisSolidDim", u"lisPartDrill",
      u"lisPartDrillDim"}},
};

// Gives nullptr for a kind without a row; both callers test for it and answer with an empty text
// or list.
const FixedList* FindList(TZOListProp aKind)
{
  for (const FixedList& l : kFixedLists)
    if (l.Kind == aKind) return &l;
  return nullptr;
}

// Keys are looked up on each call and nothing is cached here, so the result is whatever the text
// table answers at that moment.
QString EntryText(const FixedList& aList, const char16_t* aEntry)
{
  const QString s = QString::fromUtf16(aEntry);
  return aList.Literal ? s : TextOfKey(s);
}

}  // namespace

QString ListPropItemText(TZOListProp aList, int aIndex)
{
  // Terminators are drawn as pictures, not named.
  if (aList == TZOListProp::lpTerm) return {};
  const FixedList* l = FindList(aList);
  // The index is checked here because begin()[aIndex] checks nothing. A negative index or one past
  // the end gives an empty text.
  if (!l || aIndex < 0 || aIndex >= static_cast<int>(l->Entries.size())) return {};
  return EntryText(*l, l->Entries.begin()[aIndex]);
}

// Unlike ListPropItemText this has no exception for lpTerm, whose entries are filled in as texts.
void FillListProp(TZOListProp aKind, QStringList& aList)
{
  // Cleared before the search, so a kind without a list leaves aList empty and not with its former
  // entries.
  aList.clear();
  const FixedList* l = FindList(aKind);
  if (!l) return;
  aList.reserve(static_cast<qsizetype>(l->Entries.size()));
  for (const char16_t* e : l->Entries) aList.append(EntryText(*l, e));
}

// ---------------------------------------------------------------- inspector cell layout

namespace {

using P = TZORInsProp;

// Codes stand for a division of the row: 0 is the full width, 1 and 2 are halves, 3 to 5 thirds, 6
// to 9 quarters, 10 to 14 fifths, and 15 is a wide cell that starts at unit 9.
bool Known(int aColumn) { return aColumn >= 0 && aColumn <= 15; }

// Column units of the caption cell: left and width.
void CaptionCell(int aColumn, int& aLeft, int& aWidth)
{
  static constexpr int kLeft[16] = {1, 1, 12, 1, 9, 17, 1, 6, 12, 18, 1, 6, 11, 16, 21, 9};
  static constexpr int kWidth[16] = {22, 10, 10, 6, 6, 6, 4, 4, 4, 4, 3, 3, 3, 3, 3, 12};
  // An unknown code is laid out as column 0, which also keeps the index inside both arrays.
  const int c = Known(aColumn) ? aColumn : 0;
  aLeft = kLeft[c];
  aWidth = kWidth[c];
}

// Column units of the value cell: left and width.
void ValueCell(int aColumn, P aProp, int& aLeft, int& aWidth)
{
  const int c = Known(aColumn) ? aColumn : 0;
  // The halves share one set of figures, given for column 1. Colours and check boxes get narrow
  // cells placed further in, other kinds more of the width.
  if (c == 1 || c == 2) {
    switch (aProp) {
      case P::ipFloat: aLeft = 2; aWidth = 8; break;
      case P::ipColor: aLeft = 4; aWidth = 4; break;
      case P::ipBool: aLeft = 5; aWidth = 2; break;
      case P::ipInt: aLeft = 3; aWidth = 6; break;
      case P::ipAlpha: aLeft = 4; aWidth = 6; break;
      default: aLeft = 1; aWidth = 10; break;
    }
    // Column 2 is column 1 moved by 12 units: a colour cell goes from left 4 to left 16 and ends
    // at 20, the same bounds HitColumn2 tests.
    if (c == 2) aLeft += 12;
  } else if (c >= 3 && c <= 5) {
    switch (aProp) {
      case P::ipColor: aLeft = 2; aWidth = 4; break;
      case P::ipBool: aLeft = 3; aWidth = 2; break;
      case P::ipList: aLeft = 1; aWidth = 7; break;
      default: aLeft = 1; aWidth = 6; break;
    }
    // Thirds are 8 units apart: a colour in column 4 starts at 2 + 8 = 10 and ends at 14.
    aLeft += 8 * (c - 3);
  } else if (c >= 6 && c <= 9) {
    // From here on the property no longer matters. Quarters are 6 units apart, so column 8 starts
    // at 3 + 12 = 15.
    aLeft = 3 + 6 * (c - 6);
    aWidth = 3;
  } else if (c >= 10 && c <= 14) {
    // Fifths are 5 units apart, so column 12 starts at 1 + 10 = 11.
    aLeft = 1 + 5 * (c - 10);
    aWidth = 3;
  } else if (c == 15) {
    aLeft = 9;
    aWidth = 12;
  } else {
    // Column 0, and with it each unknown code, since c was set to 0 for those.
    aLeft = 1;
    aWidth = 22;
  }
}

// Multiplies in long double, so precision is given up only in the final step to float.
float Units(int aCount, double aUnit) { return num::AsSingle(static_cast<long double>(aCount) * aUnit); }

// Both bounds are excluded: for 4 to 8, a position of exactly 4 or 8 is a miss.
bool Open(long double x, int lo, int hi) { return lo < x && x < hi; }

// Typing and drop-down fields are never hit while the caller says so.
bool Typed(bool aNoTyping, bool aHit) { return !aNoTyping && aHit; }

// Numbers are never hit in the full-width column. Colour and alpha share one range, and kinds
// edited elsewhere, such as memos and tables, react only near the right end.
bool HitColumn0(long double x, P p, bool aNoTyping, bool aSelMapImage)
{
  switch (p) {
    case P::ipText: case P::ipCode: case P::ipList: return Typed(aNoTyping, Open(x, 1, 24));
    case P::ipFloat: case P::ipInt: return false;
    case P::ipColor: case P::ipAlpha: return Open(x, 4, 8);
    case P::ipBool: return Open(x, 5, 7);
    // The flag moves the left bound one unit outwards, from 20 to 19.
    case P::ipImage: return aSelMapImage ? Open(x, 19, 24) : Open(x, 20, 24);
    case P::ipMemo: case P::ipTable: case P::ipPolyText: return Open(x, 20, 24);
    // No lower bound: anything left of unit 23 counts, the caption area included.
    case P::ipAlignHorz: return x < 23;
    default: return true;  // ipAlignHorzVert, ipRank
  }
}

// Here aNoTyping also switches off the number and alpha fields, while colours and check boxes
// still react.
bool HitColumn1(long double x, P p, bool aNoTyping)
{
  switch (p) {
    case P::ipText: case P::ipCode: case P::ipList: return Typed(aNoTyping, Open(x, 1, 11));
    case P::ipFloat: case P::ipInt: case P::ipAlpha: return Typed(aNoTyping, Open(x, 2, 10));
    case P::ipColor: return Open(x, 4, 8);
    case P::ipBool: return Open(x, 5, 7);
    case P::ipImage: return false;
    case P::ipMemo: case P::ipTable: case P::ipPolyText: case P::ipAlignHorzVert: return Open(x, 1, 11);
    case P::ipAlignHorz: return x < 11;
    default: return true;  // ipRank
  }
}

// The right half has its own bounds, which are not always those of column 1 plus 12: memos react
// from 20 to 23 only, and alignment anywhere beyond 11.
bool HitColumn2(long double x, P p, bool aNoTyping)
{
  switch (p) {
    case P::ipText: case P::ipCode: case P::ipList: return Typed(aNoTyping, Open(x, 13, 24));
    case P::ipFloat: case P::ipInt: case P::ipAlpha: return Typed(aNoTyping, Open(x, 12, 22));
    case P::ipColor: return Open(x, 16, 20);
    case P::ipBool: return Open(x, 17, 19);
    case P::ipMemo: case P::ipTable: case P::ipPolyText: return Open(x, 20, 23);
    case P::ipAlignHorz: case P::ipAlignHorzVert: return x > 11;
    default: return true;  // ipImage, ipRank
  }
}

// Serves three columns; o is the offset of the third, 0, 8 or 16. For a check box in column 4 the
// range is 3 + 8 to 5 + 8, so 12 is a hit and 13 is not.
bool HitColumn345(long double x, P p, bool aNoTyping, int o)
{
  switch (p) {
    case P::ipText: case P::ipFloat: case P::ipInt: case P::ipAlpha: case P::ipCode:
      return Typed(aNoTyping, Open(x, 1 + o, 7 + o));
    // Lists include both edges, unlike the other kinds: in column 3 a position of exactly 7 hits a
    // list but not a text.
    case P::ipList: return Typed(aNoTyping, 1 + o <= x && x <= 7 + o);
    case P::ipColor: return Open(x, 2 + o, 6 + o);
    case P::ipBool: return Open(x, 3 + o, 5 + o);
    case P::ipMemo: case P::ipTable: case P::ipPolyText: return Open(x, 1 + o, 7 + o);
    default: return true;  // ipImage, ipAlignHorz, ipAlignHorzVert, ipRank
  }
}

bool HitColumn15(long double x, P p, bool aNoTyping)
{
  switch (p) {
    // An image obeys aNoTyping in this column, which it does in none of the others.
    case P::ipText: case P::ipImage: case P::ipCode: case P::ipList: return Typed(aNoTyping, Open(x, 9, 23));
    case P::ipFloat: case P::ipInt: return false;
    case P::ipColor: return Open(x, 10, 23);
    case P::ipBool: return Open(x, 11, 23);
    case P::ipAlpha: return Open(x, 4, 9);
    case P::ipMemo: case P::ipTable: case P::ipPolyText: return Open(x, 9, 23);
    default: return true;  // ipAlignHorz, ipAlignHorzVert, ipRank
  }
}

}  // namespace

float InspectorCaptionLeft(int aColumn, double aUnit)
{
  int l, w;
  // CaptionCell sets both numbers for any column code, so neither is read uninitialized; the one
  // not wanted is dropped.
  CaptionCell(aColumn, l, w);
  return Units(l, aUnit);
}

float InspectorCaptionWidth(int aColumn, double aUnit)
{
  int l, w;
  CaptionCell(aColumn, l, w);
  return Units(w, aUnit);
}

float InspectorValueLeft(int aColumn, TZORInsProp aProp, double aUnit)
{
  int l, w;
  ValueCell(aColumn, aProp, l, w);
  return Units(l, aUnit);
}

float InspectorValueWidth(int aColumn, TZORInsProp aProp, double aUnit)
{
  int l, w;
  ValueCell(aColumn, aProp, l, w);
  return Units(w, aUnit);
}

float InspectorValueHeight(TZORInsProp aProp, int aDpi)
{
  // Colour and check box cells are 18 high and the others 20, before scaling to aDpi.
  const bool small = aProp == TZORInsProp::ipColor || aProp == TZORInsProp::ipBool;
  return ScaleByDpiF(aDpi, small ? 18.0f : 20.0f);
}

bool InspectorPosInValue(int aX, int aColumn, TZORInsProp aProp, bool aNoTyping, double aUnit, bool aSelMapImage)
{
  // Divided without rounding, since the bounds are compared with fractions: aX 50 with aUnit 12 is
  // about 4.17 and lies inside the colour cell of column 0, while aX 48 is exactly 4 and does not.
  // aUnit must not be 0.
  const long double x = static_cast<long double>(aX) / static_cast<long double>(aUnit);
  switch (aColumn) {
    case 0: return HitColumn0(x, aProp, aNoTyping, aSelMapImage);
    case 1: return HitColumn1(x, aProp, aNoTyping);
    case 2: return HitColumn2(x, aProp, aNoTyping);
    // The offset follows the 8-unit step ValueCell uses for the same columns.
    case 3: case 4: case 5: return HitColumn345(x, aProp, aNoTyping, 8 * (aColumn - 3));
    case 10: case 11: case 12: case 13: case 14: {
      const int o = 5 * (aColumn - 10);
      // Fifths ignore the property and aNoTyping. Column 12 has the offset 10 and takes 11 to 14
      // with both edges; the last column takes 21 up to, but not including, 24.
      return aColumn == 14 ? (21 <= x && x < 24) : (1 + o <= x && x <= 4 + o);
    }
    case 15: return HitColumn15(x, aProp, aNoTyping);
    default: return false;  // 6 to 9 and unknown codes
  }
}

// ---------------------------------------------------------------- typed coordinates

bool AcceptMinusInput(const QString& aText, QChar aKey, int aPos)
{
  // Only a minus typed into a text that begins with "@" can be accepted. The test for an empty
  // text must come before at(0), which needs at least one character.
  if (aKey != QLatin1Char('-') || aText.isEmpty() || aText.at(0) != QLatin1Char('@')) return false;
  // Comma position counted from 1, 0 when absent, as the caret position is.
  const int c = static_cast<int>(aText.indexOf(QLatin1Char(','))) + 1;
  const int len = static_cast<int>(aText.size());
  // The x part already carries its sign and the caret is in it.
  if (len > 1 && aText.at(1) == QLatin1Char('-') && (c == 0 || c > aPos)) return false;
  // The y part already carries its sign (the character after the comma is at
  // 0-based index c).
  if (aPos > 0 && c < len && aText.at(c) == QLatin1Char('-')) return false;
  // In "@-5,3" c is 4: a caret at 2 is in the signed x part and was refused above, while a caret
  // at 4 gets here because y has no sign yet. Without a comma c is 0 and the y test looks at the
  // "@", so it refuses nothing.
  return true;
}
