// Inspector rows of the item-specific groups (Kind 2).

#include "foundation/json_utils.h"

#include "foundation/json_rows_detail.h"

using namespace inspector_rows;
using P = TZORInsProp;
using I = TZORInsType;
using L = TZOListProp;

// ---------------------------------------------------------------- codes

void TJSONUtils::AddPropBarcode(TJson& jA, const QString& aCode, const QString& aField, const QString& aFont,
                                TZORBarType aType, float aBarWidth, float aBarHeight, float aFontHeight,
                                float aFactor, bool aShowNumber, bool aCheckSum, TZORAngle aAngle,
                                TZORHorzAlign aHorz)
{
  // A TField only refers to its row inside jA, and the array may move its elements when it grows.
  // Each row is therefore filled in completely before the next ItemRow call; a TRow must not be
  // used again after another append. NoAT leaves out the AT key that Field writes by default.
  ItemRow(jA, I::iyBarcode, 1, 38).Field(1, P::ipCode, "proCode", 1, 0, Text(aCode)).NoAT();

  TRow kind = ItemRow(jA, I::iyBarcode, 2, 38);
  // A choice from an enumeration is stored as its number, a data field as its text. Rows of two
  // fields use the columns 1 and 2, rows of three use 3 to 5, and a font name or code text with a
  // row to itself uses 0.
  kind.Field(1, P::ipList, "proBarcode", 1, 1, Ordinal(aType)).List(L::lpBarcode);
  kind.Field(2, P::ipList, "proField", 2, 2, Text(aField)).List(L::lpField);

  TRow bars = ItemRow(jA, I::iyBarcode, 2, 36);
  // Whole limits pick the int overloads of Min and Max: here the minimum is written as the number
  // 0.1 but the maximum as the integer 100. With 100.0 the double overload would be chosen
  // instead.
  bars.Field(1, P::ipFloat, "proBarWidth", 5, 1, Float(aBarWidth)).MM().Inc(0.01).Min(0.1).Max(100);
  bars.Field(2, P::ipFloat, "proBarHeight", 6, 2, Float(aBarHeight)).MM().Inc(0.2).Min(2).Max(100);

  TRow flags = ItemRow(jA, I::iyBarcode, 2, 36);
  // P is counted separately for each property kind: the switches take 1 and 2 although the lists
  // above use both already. No pair of Prop and P occurs twice in this group, so a new field needs
  // a pair of its own.
  flags.Field(1, P::ipBool, "proShowNumber", 1, 1, aShowNumber);
  flags.Field(2, P::ipBool, "proChecksum", 2, 2, aCheckSum);

  ItemRow(jA, I::iyBarcode, 1, 38).Field(1, P::ipList, "proFontName", 3, 0, Text(aFont)).List(L::lpFont).AT(0);

  TRow font = ItemRow(jA, I::iyBarcode, 2, 38);
  font.Field(1, P::ipFloat, "proFontHeight", 1, 1, Float(aFontHeight)).MM().Inc(0.1).Min(1).Max(300);
  font.Field(2, P::ipList, "proAngle", 8, 2, Ordinal(aAngle)).List(L::lpAngle);

  ItemRow(jA, I::iyBarcode, 1, 36)
      .Field(1, P::ipFloat, "proFactor", 9, 3, Float(aFactor))
      .Format("0.00", "0.00")
      .Inc(0.01)
      .Min(0.01)
      .Max(6);

  // With the caption switched off by T -1 the cell can start at the very top, hence TV 0 and a row
  // of 26 instead of 36 or 38.
  ItemRow(jA, I::iyBarcode, 1, 26).Field(1, P::ipAlignHorz, "proAlign", 1, 0, Ordinal(aHorz)).T(-1).TV(0);
}

namespace {

// The rows shared by the 2D codes: the code text, then bar width, bar
// height and factor at the given positions.
void Add2DCode(TJson& jA, const QString& aValue, float aBarWidth, float aBarHeight, float aFactor, int aPosCode,
               int aPosWidth)
{
  // The 2D codes share the group iyBarcode with the linear barcode, and their memos differ only in
  // aPosCode: 10, 11 or 12.
  ItemRow(jA, I::iyBarcode, 1, 26).Field(1, P::ipMemo, "proCode", aPosCode, 0, Text(aValue)).T(-1).NoAT().TV(4);

  TRow r = ItemRow(jA, I::iyBarcode, 3, 36);
  // The sizes take three consecutive positions from aPosWidth on, so the start values of the
  // callers must lie at least three apart.
  r.Field(1, P::ipFloat, "proBarWidth", aPosWidth, 3, Float(aBarWidth)).MM().Inc(0.01).Min(0.1).Max(10);
  r.Field(2, P::ipFloat, "proBarHeight", aPosWidth + 1, 4, Float(aBarHeight)).MM().Inc(0.01).Min(0.5).Max(10);
  // A factor of 0 is within the limits here, while AddPropBarcode starts at 0.01.
  r.Field(3, P::ipFloat, "proFactor", aPosWidth + 2, 5, Float(aFactor))
      .Format("0.00", "0.00")
      .Inc(0.01)
      .Min(0)
      .Max(6);
}

}  // namespace

void TJSONUtils::AddPropPDF417(TJson& jA, const QString& aValue, std::int16_t /*aRows*/, std::int16_t /*aCols*/,
                               bool /*aTruncated*/, float aBarWidth, float aBarHeight, float aFactor)
{
  // The sizes get P 10, 11 and 12. The memo can have 10 as well, being ipMemo and not ipFloat.
  Add2DCode(jA, aValue, aBarWidth, aBarHeight, aFactor, 10, 10);
}

void TJSONUtils::AddPropDataMatrix(TJson& jA, const QString& aValue, float aBarWidth, float aBarHeight,
                                   float aFactor)
{
  // The sizes go on after the last position of AddPropPDF417 and take 13, 14 and 15.
  Add2DCode(jA, aValue, aBarWidth, aBarHeight, aFactor, 11, 13);
}

void TJSONUtils::AddPropQRCode(TJson& jA, const QString& aValue, float aBarWidth, float aBarHeight, float aFactor)
{
  // The sizes take 16 to 18, which keeps them clear of the other two codes and of the 1, 5, 6 and
  // 9 that AddPropBarcode gives its ipFloat fields.
  Add2DCode(jA, aValue, aBarWidth, aBarHeight, aFactor, 12, 16);
}

// ---------------------------------------------------------------- image, connector, table, poly-text

void TJSONUtils::AddPropImage(TJson& jA, const QString& aFile, const QString& aField, bool aAspect, bool aEmbed,
                              TZORImgFilter aFilter, TZORFrame aFrame, float aRadio, float aPadd)
{
  ItemRow(jA, I::iyImage, 1, 26).Field(1, P::ipImage, "proImage", 1, 0, Text(aFile)).T(-1).NoAT().TV(4);

  TRow flags = ItemRow(jA, I::iyImage, 2, 34);
  flags.Field(1, P::ipBool, "proAspect", 1, 1, aAspect);
  flags.Field(2, P::ipBool, "proEmbeded", 2, 2, aEmbed);

  TRow data = ItemRow(jA, I::iyImage, 2, 38);
  // The lists and lengths of this group are numbered through from here, P 3 to 7 across this row
  // and the next.
  data.Field(1, P::ipList, "proField", 3, 1, Text(aField)).List(L::lpFieldImg);
  data.Field(2, P::ipList, "proFilter", 4, 2, Ordinal(aFilter)).List(L::lpFilterImg);

  TRow frame = ItemRow(jA, I::iyImage, 3, 38);
  frame.Field(1, P::ipList, "proFrame", 5, 3, Ordinal(aFrame)).List(L::lpFrame);
  frame.Field(2, P::ipFloat, "proRadio", 6, 4, Float(aRadio)).MM().Inc(0.1).Min(10).Max(300);
  frame.Field(3, P::ipFloat, "proPadding", 7, 5, Float(aPadd)).MM().Inc(0.2).Min(10).Max(300);
}

// The caller chooses the positions. An end and a colour may have the same one, since ipList and
// ipColor are counted apart, but the two ends must differ from each other, and so must the two
// colours.
void TJSONUtils::AddPropLink(TJson& jA, TZORTermType aFrom, TZORTermType aTo, TAlphaColor aColFrom,
                             TAlphaColor aColTo, int aPosFrom, int aPosTo, int aPosColFrom, int aPosColTo)
{
  TRow ends = ItemRow(jA, I::iyLink, 2, 38);
  ends.Field(1, P::ipList, "proSource", aPosFrom, 1, Ordinal(aFrom)).List(L::lpTerm);
  ends.Field(2, P::ipList, "proDest", aPosTo, 2, Ordinal(aTo)).List(L::lpTerm);

  TRow colours = ItemRow(jA, I::iyLink, 2, 36);
  // Color stores the whole value, alpha byte included, as a 64-bit integer. Opaque black,
  // 0xFF000000, is written as 4278190080, which a 32-bit int could not hold.
  colours.Field(1, P::ipColor, "proFromColor", aPosColFrom, 1, Color(aColFrom));
  colours.Field(2, P::ipColor, "proToColor", aPosColTo, 2, Color(aColTo));
}

void TJSONUtils::AddPropTable(TJson& jA, const QString& aDetail, TKVNGrid aGridType, bool aFixed, float aGridWidth,
                              TAlphaColor aColor)
{
  TRow data = ItemRow(jA, I::iyTable, 2, 38);
  data.Field(1, P::ipList, "proData", 1, 1, Text(aDetail)).List(L::lpDetail);
  // Without a caption above it the cell moves up from the default 12 to 8.
  data.Field(2, P::ipTable, "proTable", 2, 2, Text(QString())).T(-1).NoAT().TV(8);

  TRow grid = ItemRow(jA, I::iyTable, 2, 38);
  grid.Field(1, P::ipList, "proGridType", 5, 1, Ordinal(aGridType)).List(L::lpGridType);
  grid.Field(2, P::ipBool, "proFixedSize", 6, 2, aFixed);

  TRow pen = ItemRow(jA, I::iyTable, 2, 36);
  pen.Field(1, P::ipFloat, "proGridWidth", 3, 1, Float(aGridWidth)).MM().Inc(0.1).Min(0.1).Max(5);
  pen.Field(2, P::ipColor, "proGridColor", 1, 2, Color(aColor));
}

// These rows join the group iyTable that AddPropTable also writes to, so the positions of the two
// methods must stay apart. Colours, for example, have P 1 there and 2 and 3 here.
void TJSONUtils::AddPropTableTitle(TJson& jA, const QString& aText, const QString& aFont, bool aShow, bool aFill,
                                   bool aBold, bool aItalic, bool aUnderline, TAlphaColor aFontColor,
                                   TAlphaColor aBackColor, float aHeight, float aFontHeight)
{
  TRow show = ItemRow(jA, I::iyTable, 2, 36);
  // This replaces the scaled default of 12 by a fixed 12. At 96 dpi both are the same; at 192 dpi
  // the default would be 24 and this cell stays at 12.
  show.Field(1, P::ipBool, "proShowTitle", 1, 1, aShow).TVUnscaled(12);
  show.Field(2, P::ipFloat, "proTitleHeight", 1, 2, Float(aHeight)).MM().Inc(0.1).Min(0.1).Max(50);

  TRow back = ItemRow(jA, I::iyTable, 3, 36);
  back.Field(1, P::ipColor, "proBackColor", 2, 3, Color(aBackColor));
  // The alpha is the top byte of the colour in the field before: 0x80336699 shifted right by 24
  // bits gives 128. Both fields describe the same aBackColor.
  back.Field(2, P::ipAlpha, "proAlpha", 1, 4, Alpha(aBackColor)).AlphaRange();
  back.Field(3, P::ipBool, "proFill", 5, 5, aFill);

  ItemRow(jA, I::iyTable, 1, 38).Field(1, P::ipText, "proTitle", 1, 0, Text(aText)).AT(0).TV(14);

  TRow font = ItemRow(jA, I::iyTable, 2, 36);
  font.Field(1, P::ipColor, "proFontColor", 3, 1, Color(aFontColor));
  font.Field(2, P::ipFloat, "proFontHeight", 2, 2, Float(aFontHeight)).MM().Inc(0.1).Min(1).Max(300);

  TRow styles = ItemRow(jA, I::iyTable, 4, 70);
  // The row holds two lines, hence its height of 70. The font name fills the upper one; the
  // switches sit below with captions at 36 and cells at 48, the same distance of 12 as in the
  // defaults T 0 and TV 12.
  styles.Field(1, P::ipList, "proFontName", 2, 0, Text(aFont)).List(L::lpFont).AT(0).TV(14);
  styles.Field(2, P::ipBool, "proBold", 2, 3, aBold).T(36).TV(48);
  styles.Field(3, P::ipBool, "proItalic", 3, 4, aItalic).T(36).TV(48);
  styles.Field(4, P::ipBool, "proUnderline", 4, 5, aUnderline).T(36).TV(48);
}

// Every row is written whatever aPoly holds, the barcode settings included; aPoly only changes the
// step of the bar height.
void TJSONUtils::AddPropPolyText(TJson& jA, const QString& aData, TZORPolyType aPoly, TZORBarType aType,
                                 float aBarWidth, float aBarHeight, float aFactor, bool aShowNumber, bool aCheckSum,
                                 TZORAngle aAngle)
{
  TRow data = ItemRow(jA, I::iyPolyText, 2, 38);
  data.Field(1, P::ipList, "proData", 1, 1, Text(aData)).List(L::lpMasterDetail);
  data.FieldLiteral(2, P::ipPolyText, QString(), 2, 2, Text(QString())).T(-1).NoAT().TV(4);

  TRow kind = ItemRow(jA, I::iyPolyText, 2, 38);
  kind.Field(1, P::ipList, "proPolyType", 10, 1, Ordinal(aPoly)).List(L::lpPolyText);
  kind.Field(2, P::ipList, "proBarcode", 2, 2, Ordinal(aType)).List(L::lpBarcode);

  TRow bars = ItemRow(jA, I::iyPolyText, 2, 36);
  bars.Field(1, P::ipFloat, "proBarWidth", 5, 1, Float(aBarWidth)).MM().Inc(0.01).Min(0.1).Max(100);
  // One step up from 2 gives 2.01 for poQR, the step Add2DCode also uses, and 2.2 for the other
  // types, as in AddPropBarcode.
  bars.Field(2, P::ipFloat, "proBarHeight", 6, 2, Float(aBarHeight))
      .MM()
      .Inc(aPoly == TZORPolyType::poQR ? 0.01 : 0.2)
      .Min(2)
      .Max(100);

  TRow flags = ItemRow(jA, I::iyPolyText, 2, 36);
  flags.Field(1, P::ipBool, "proShowNumber", 1, 1, aShowNumber);
  flags.Field(2, P::ipBool, "proChecksum", 2, 2, aCheckSum);

  TRow factor = ItemRow(jA, I::iyPolyText, 2, 38);
  factor.Field(1, P::ipFloat, "proFactor", 9, 1, Float(aFactor)).Format("0.00", "0.00").Inc(0.01).Min(0.01).Max(6);
  factor.Field(2, P::ipList, "proAngle", 8, 2, Ordinal(aAngle)).List(L::lpAngle);
}

// ---------------------------------------------------------------- indicators

void TJSONUtils::AddPropRank(TJson& jA, TAlphaColor aColor, bool aDrawEmpty, int aMax, int aPos,
                             TZORRankType aRank, TZORRankPos aRankPos, const QString& aField, bool aBorder,
                             float aGap)
{
  TRow empty = ItemRow(jA, I::iyRank, 3, 36);
  empty.Field(1, P::ipColor, "proEmptyCol", 1, 3, Color(aColor));
  empty.Field(2, P::ipAlpha, "proAlpha", 2, 4, Alpha(aColor)).AlphaRange();
  empty.Field(3, P::ipBool, "proDrawEmpty", 3, 5, aDrawEmpty);

  TRow values = ItemRow(jA, I::iyRank, 3, 38);
  values.Field(1, P::ipInt, "proMaximum", 4, 3, aMax).Min(1).Max(50);
  values.Field(2, P::ipInt, "proValue", 5, 4, aPos).Min(0).Max(20);
  values.Field(3, P::ipList, "proRankPos", 8, 5, Ordinal(aRankPos)).List(L::lpRankPos).AT(0);

  TRow kind = ItemRow(jA, I::iyRank, 2, 38);
  kind.Field(1, P::ipList, "proRankType", 6, 1, Ordinal(aRank)).List(L::lpRank);
  kind.Field(2, P::ipList, "proField", 7, 2, Text(aField)).List(L::lpFieldInt);

  // The gap has no row of its own: without a border aGap is not written at all.
  if (!aBorder) return;
  // The border row of the base groups (Kind 1) must already be in jA when this runs. If it is not,
  // PosProp answers -1 and the gap is left out without an error; if there are several, the first
  // one is changed.
  const int pos = PosProp(jA, 1, static_cast<int>(TZORInsTypeBase::iyBorder));
  if (pos < 0) return;
  // The gap takes the border row's third place, whatever stood there; the
  // row keeps its height. A row of fewer than two fields would be left with
  // an undefined middle one.
  TRow border(jA[static_cast<std::size_t>(pos)]);
  // A missing N reads as 0 and ends here too.
  if (GetInt64(border.Json(), "N") < 2) return;
  // Field and its setters only write their own keys. Without clearing, a List3 or L3 of the former
  // field would survive and mix with those of the gap.
  border.ClearField(3);
  // Wrapping an existing row leaves its count alone, so N is set by hand: 2 grows to 3, and 3
  // stays as it is.
  border.Json()["N"] = 3;
  border.Field(3, P::ipFloat, "proGap", 10, 5, Float(aGap)).MM().Inc(0.1).Min(0).Max(40);
}

void TJSONUtils::AddPropLevel(TJson& jA, TAlphaColor aColor, float aAngleGap, float aMax, float aValue,
                              TZORLevelType aType)
{
  TRow colour = ItemRow(jA, I::iyLevel, 3, 36);
  colour.Field(1, P::ipColor, "proValueColor", 1, 3, Color(aColor));
  colour.Field(2, P::ipAlpha, "proAlpha", 2, 4, Alpha(aColor)).AlphaRange();
  // The sign for degrees belongs to the display format only; the edit format is the bare number.
  colour.Field(3, P::ipFloat, "proAngleGap", 3, 5, Float(aAngleGap))
      .Format("0 \u00BA", "0")
      .Inc(1)
      .Min(0)
      .Max(270);

  TRow values = ItemRow(jA, I::iyLevel, 3, 38);
  // No Format is set for the maximum and the value, so these two fields carry limits and a step
  // but no formats from here.
  values.Field(1, P::ipFloat, "proMaximum", 4, 3, Float(aMax)).Inc(1).Min(0).Max(1000);
  values.Field(2, P::ipFloat, "proValue", 5, 4, Float(aValue)).Inc(1).Min(0).Max(1000);
  values.Field(3, P::ipList, "proLevelType", 6, 5, Ordinal(aType)).List(L::lpLevel);
}

void TJSONUtils::AddPropNutri(TJson& jA, const QString& aTitle, float aMargin, float aGap, float aGapValue,
                              float aInnerRadio, TAlphaColor aValueCol, TAlphaColor aTitleColor,
                              TAlphaColor aCharColor, TAlphaColor aAColor, TAlphaColor aBColor, TAlphaColor aCColor,
                              TAlphaColor aDColor, TAlphaColor aEColor, bool aShowTitle, bool aBlackWhite)
{
  TRow colours = ItemRow(jA, I::iyNutriScore, 3, 36);
  colours.Field(1, P::ipColor, "proValueColor", 1, 3, Color(aValueCol));
  colours.Field(2, P::ipColor, "proTitleColor", 2, 4, Color(aTitleColor));
  colours.Field(3, P::ipColor, "proCharColor", 3, 5, Color(aCharColor));

  // The grade letters are captions of their own, never translated.
  TRow grades = ItemRow(jA, I::iyNutriScore, 5, 36);
  // The order matters, because the loop derives the caption from the index: the first entry
  // becomes A, the last E.
  const TAlphaColor gradeColours[5] = {aAColor, aBColor, aCColor, aDColor, aEColor};
  // For g = 2 this writes field 3 with the caption C, P 7 and column 12. Starting P at 5 avoids
  // the 1 to 3 of the colours above. The sum u'A' + g is an int and is cast back to give QChar a
  // character.
  for (int g = 0; g < 5; ++g)
    grades.FieldLiteral(g + 1, P::ipColor, QString(QChar(char16_t(u'A' + g))), 5 + g, 10 + g, Color(gradeColours[g]));

  TRow title = ItemRow(jA, I::iyNutriScore, 2, 36);
  title.Field(1, P::ipText, "proTitle", 1, 1, Text(aTitle));
  title.Field(2, P::ipBool, "proShowTitle", 1, 2, aShowTitle);

  TRow gaps = ItemRow(jA, I::iyNutriScore, 3, 36);
  // The formats here have one decimal and no unit, unlike those of MM().
  gaps.Field(1, P::ipFloat, "proMargin", 1, 3, Float(aMargin)).Format("0.0", "0.0").Inc(0.1).Min(0).Max(10);
  gaps.Field(2, P::ipFloat, "proGap", 2, 4, Float(aGap)).Format("0.0", "0.0").Inc(0.1).Min(0).Max(5);
  gaps.Field(3, P::ipFloat, "proGapValue", 3, 5, Float(aGapValue)).Format("0.0", "0.0").Inc(0.1).Min(0).Max(5);

  TRow inner = ItemRow(jA, I::iyNutriScore, 2, 36);
  // P 4 continues the ipFloat positions 1 to 3 of the row above.
  inner.Field(1, P::ipFloat, "proInnerRadio", 4, 1, Float(aInnerRadio)).Format("0.0", "0.0").Inc(0.1).Min(0).Max(10);
  inner.Field(2, P::ipBool, "proBlackWhite", 2, 2, aBlackWhite);
}

// ---------------------------------------------------------------- lines, symbols, sectors, dimensions, packaging

void TJSONUtils::AddPropArrowLine(TJson& jA, TZORTextPos aType, const QString& aText, bool aTextMeasure)
{
  // The three fields of this group can all have P 1, because a list, a switch and a text are
  // counted apart.
  TRow pos = ItemRow(jA, I::iyArrowLine, 2, 36);
  pos.Field(1, P::ipList, "proTextPos", 1, 1, Ordinal(aType)).List(L::lpTextPos);
  pos.Field(2, P::ipBool, "proTextMeasure", 1, 2, aTextMeasure);

  ItemRow(jA, I::iyArrowLine, 1, 38).Field(1, P::ipText, "proText", 1, 0, Text(aText)).AT(0).TV(14);
}

void TJSONUtils::AddPropSymbol(TJson& jA, float aAngle, float aScale, int /*aPosFrom*/, int /*aPosTo*/)
{
  TRow r = ItemRow(jA, I::iySymbol, 2, 36);
  r.Field(1, P::ipFloat, "proAngle", 1, 1, Float(aAngle)).Format("0", "0").Inc(1).Min(0).Max(360);
  // Float widens to double without rounding, so a scale of 0.1 enters the row as about
  // 0.1000000015. Only the formats bring it down to two decimals.
  r.Field(2, P::ipFloat, "proScale", 2, 2, Float(aScale)).Format("0.00", "0.00").Inc(0.05).Min(0.1).Max(50);
}

void TJSONUtils::AddPropSector(TJson& jA, float aStart, float aSweep)
{
  TRow r = ItemRow(jA, I::iySector, 2, 36);
  // The start may be entered as a negative angle, -90 as well as 270, while the sweep runs from 0
  // to a full turn.
  r.Field(1, P::ipFloat, "proStartAngle", 1, 1, Float(aStart)).Format("0 \u00BA", "0").Inc(1).Min(-359).Max(360);
  r.Field(2, P::ipFloat, "proSweepAngle", 2, 2, Float(aSweep)).Format("0 \u00BA", "0").Inc(1).Min(0).Max(360);
}

void TJSONUtils::AddPropDim(TJson& jA, const QString& aText, bool aTextMeasure)
{
  TRow r = ItemRow(jA, I::iyDim, 2, 38);
  r.Field(1, P::ipBool, "proTextMeasure", 1, 1, aTextMeasure).TVUnscaled(12);
  // Unlike the switch beside it, this cell top is scaled: at 192 dpi it becomes 28 while the
  // switch stays at 12.
  r.Field(2, P::ipText, "proText", 2, 2, Text(aText)).TV(14);
}

void TJSONUtils::AddPropDimStyle(TJson& jA, int aIdx)
{
  // The index is an int already and is stored as given, without a range check.
  ItemRow(jA, I::iyDimStyle, 1, 38).Field(1, P::ipList, "diaDimStyle", 1, 1, aIdx).List(L::lpDimStyle).TV(14);
}

void TJSONUtils::AddPropFontsPackage(TJson& jA, float aFontSize, float aFontBox)
{
  TRow r = ItemRow(jA, I::iyPackage, 2, 38);
  // P 4 and 5 follow the 1 to 3 that AddPropSizePackage gives to its sizes in the same group.
  r.Field(1, P::ipFloat, "proFontHeight", 4, 1, Float(aFontSize)).MM().Inc(0.1).Min(1).Max(300);
  r.Field(2, P::ipFloat, "proFontBox", 5, 2, Float(aFontBox)).MM().Inc(0.1).Min(1).Max(300);
}

void TJSONUtils::AddPropSizePackage(TJson& jA, float aWidth, float aLength, float aHeight, const QString& aNameWidth,
                                    const QString& aNameLength, const QString& aNameHeight)
{
  // The three arrays run in parallel: whoever reorders one must reorder the others, or a size ends
  // up under the wrong caption.
  static constexpr const char* kKeys[3] = {"proWidth", "proLength", "proHeight"};
  const float sizes[3] = {aWidth, aLength, aHeight};
  const QString names[3] = {aNameWidth, aNameLength, aNameHeight};

  TRow values = ItemRow(jA, I::iyPackage, 3, 36);
  // For i = 1 this writes field 2 with the caption of proLength, P 2 and column 4.
  for (int i = 0; i < 3; ++i)
    values.Field(i + 1, P::ipFloat, kKeys[i], i + 1, 3 + i, Float(sizes[i])).Format("0", "0").Inc(1).Min(0).Max(10000);

  // The names the three sizes carry in the package notation.
  TRow labels = ItemRow(jA, I::iyPackage, 3, 28);
  // Each name has the column of its size in the row above. The captions are switched off here, as
  // that row already carries the same ones.
  for (int i = 0; i < 3; ++i)
    labels.Field(i + 1, P::ipText, kKeys[i], i + 1, 3 + i, Text(names[i])).T(-1).NoAT().TV(4);
}

void TJSONUtils::AddPropColsPackage(TJson& jA, TAlphaColor aFont, TAlphaColor aBox, TZORPackageStyle aStyle,
                                    const QString& aFormat)
{
  TRow colours = ItemRow(jA, I::iyPackage, 2, 36);
  colours.Field(1, P::ipColor, "proFontColor", 1, 1, Color(aFont));
  colours.Field(2, P::ipColor, "proSizeColor", 2, 2, Color(aBox));

  TRow style = ItemRow(jA, I::iyPackage, 2, 36);
  style.Field(1, P::ipList, "proStyle", 1, 1, Ordinal(aStyle)).List(L::lpBoxStyle);
  // P 4, because the three names of AddPropSizePackage already use 1 to 3 for ipText in this
  // group.
  style.Field(2, P::ipText, "proFormat", 4, 2, Text(aFormat));
}
