/*
 * Holds the style and text of a table's header, row and footer cells, the columns that group them,
 * and the title block, and moves all of it to and from a binary stream and JSON. A setter stores
 * its value and, if it changed, passes the news from cell to column to table, which re-measures or
 * repaints; the title reports to the table directly. Readers bypass most of this reporting,
 * because the table lays itself out after loading. The binary form has no field names, so each
 * ReadData must take its fields in the order WriteData put them. Cells keep a pointer to their
 * column, so a column must stay at one address while its cells are in use.
 */
#include "items/table/table_cells.h"

#include "document/base_label.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"
#include "items/table/table.h"
#include "items/text/text_common.h"

#include <algorithm>
#include <cmath>

namespace {

// A font colour is never fully transparent.
TAlphaColor Opaque(TAlphaColor aColor) { return aColor < 0x01000000u ? aColor | 0xFF000000u : aColor; }

// Converts millimetres to whole micrometres, so 8 becomes 8000; a result too large for 32 bits is
// limited to the nearest end of the range instead of wrapping.
std::int32_t FromMM(float aValue) { return num::ClampToInt32(MMToBase(aValue)); }

// NaN is caught first because std::clamp would hand it back unchanged: its comparisons with NaN
// are all false. Thus NaN gives 1, 5 gives 3 and 0 gives 0.2.
float ClampInterline(float aValue) { return std::isnan(aValue) ? 1.0f : std::clamp(aValue, 0.2f, 3.0f); }

// Stores a changed value and answers whether it changed.
template <class T>
bool Store(T& aField, const T& aValue)
{
  // Callers use the false answer to skip a re-measure or repaint, so setting a property to the
  // value it already has costs nothing.
  if (aField == aValue) return false;
  aField = aValue;
  return true;
}

// References to the font fields of a cell or a title, so that one reader fills both. Callers build
// it from a braced list, so the order of the members here must match that list; swapping two of
// the flags would still compile.
struct TFontFields {
  QString& Name;
  bool& Bold;
  bool& Italic;
  bool& Underline;
  bool& Strikeout;
  TAlphaColor& Color;
};

// The fields of a "Font" object but its height.
void ReadFontJson(const TJSONValue& aFont, const TFontFields& aFields)
{
  // The fields are written directly, without setters, so nothing is reported to the table. The
  // height is left to the caller, which passes it through SetFontHeight to get it in micrometres.
  aFields.Name = TJSONUtils::GetString(aFont, "Name");
  aFields.Bold = TJSONUtils::GetBool(aFont, "Bold");
  aFields.Italic = TJSONUtils::GetBool(aFont, "Italic");
  aFields.Underline = TJSONUtils::GetBool(aFont, "Underline");
  aFields.Strikeout = TJSONUtils::GetBool(aFont, "Strikeout");
  aFields.Color = Opaque(TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aFont, "FontColor")));
}

}  // namespace

// ---------------------------------------------------------------- cell

TKVNTableCell::TKVNTableCell(TKVNColumn* aOwner, std::int32_t aHeight, std::int32_t aFontHeight)
    : fOwner(aOwner), fHeight(aHeight), fFontHeight(aFontHeight)
{
}

// Names the owning column by its 1-based index. A cell without a column, or whose column has no
// table, stays silent; ReadJson relies on this when it clears fOwner for a while.
void TKVNTableCell::Recalc()
{
  if (fOwner != nullptr && fOwner->Table() != nullptr) fOwner->Table()->CellRecalc(fOwner->ColumnIndex());
}

void TKVNTableCell::Repaint()
{
  if (fOwner != nullptr && fOwner->Table() != nullptr) fOwner->Table()->CellRepaint();
}

// In this and the following one-line setters the field is already updated when the table is told,
// so the table sees the new value.
void TKVNTableCell::SetFillBackground(bool aValue) { if (Store(fFillBack, aValue)) Repaint(); }
void TKVNTableCell::SetBackColor(TAlphaColor aValue) { if (Store(fBackColor, aValue)) Repaint(); }
void TKVNTableCell::SetUnderline(bool aValue) { if (Store(fUnderline, aValue)) Repaint(); }
void TKVNTableCell::SetStrikeout(bool aValue) { if (Store(fStrikeout, aValue)) Repaint(); }
// The colour is made opaque before it is compared, so setting 0 on black text (0xFF000000) counts
// as no change.
void TKVNTableCell::SetFontColor(TAlphaColor aValue) { if (Store(fFontColor, Opaque(aValue))) Repaint(); }
void TKVNTableCell::SetHorzAlign(TZORHorzAlign aValue) { if (Store(fHorzAlign, aValue)) Recalc(); }
void TKVNTableCell::SetVertAlign(TZORVertAlign aValue) { if (Store(fVertAlign, aValue)) Recalc(); }
void TKVNTableCell::SetFontName(const QString& aValue) { if (Store(fFontName, aValue)) Recalc(); }
// Compared in micrometres after conversion, so float noise that converts to the same whole number
// does not trigger a re-measure.
void TKVNTableCell::SetFontHeight(float aValue) { if (Store(fFontHeight, FromMM(aValue))) Recalc(); }
void TKVNTableCell::SetBold(bool aValue) { if (Store(fBold, aValue)) Recalc(); }
void TKVNTableCell::SetItalic(bool aValue) { if (Store(fItalic, aValue)) Recalc(); }
void TKVNTableCell::SetWrapText(bool aValue) { if (Store(fWrapText, aValue)) Recalc(); }
void TKVNTableCell::SetText(const QString& aValue) { if (Store(fText, aValue)) Recalc(); }
void TKVNTableCell::SetHeight(float aValue) { if (Store(fHeight, FromMM(aValue))) Recalc(); }

void TKVNTableCell::SetInterline(float aValue)
{
  // The request is compared as given and limited only afterwards. At 3, a request for 5 stores 3
  // again and still re-measures.
  if (aValue == fInterline) return;
  fInterline = ClampInterline(aValue);
  Recalc();
}

// Works field by field because a plain assignment would also take the other cell's text and owner.
// A new style field has to be added to this list by hand. Nothing is re-measured here, so the
// caller must see to the layout.
void TKVNTableCell::CopyStyle(const TKVNTableCell& aCell)
{
  const QString text = fText;
  TKVNColumn* owner = fOwner;
  fHeight = aCell.fHeight;
  fFontHeight = aCell.fFontHeight;
  fFillBack = aCell.fFillBack;
  fBackColor = aCell.fBackColor;
  fHorzAlign = aCell.fHorzAlign;
  fVertAlign = aCell.fVertAlign;
  fBold = aCell.fBold;
  fItalic = aCell.fItalic;
  fUnderline = aCell.fUnderline;
  fStrikeout = aCell.fStrikeout;
  fWrapText = aCell.fWrapText;
  fFontName = aCell.fFontName;
  fFontColor = aCell.fFontColor;
  fGradient = aCell.fGradient;
  fGradColor = aCell.fGradColor;
  fInterline = aCell.fInterline;
  fText = text;
  fOwner = owner;
}

TJSONValue TKVNTableCell::WriteJson() const
{
  TJSONValue j = TJSONValue::object();
  // Three decimals of a millimetre are exactly one micrometre, so rounding removes float noise
  // without losing any stored height.
  j["Height"] = num::RoundTo(Height(), 3);
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["FillBackground"] = fFillBack;
  j["BackColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  j["Gradient"] = Ord(fGradient);
  j["GradColor"] = TJSONUtils::SetAlphaColor(fGradColor);
  j["Font"] = textitem::FontJson(fFontName, fBold, fItalic, fUnderline, fStrikeout, fFontHeight, fFontColor);
  j["Text"] = fText.toStdString();
  // Written unrounded: a float widened to double and cast back on reading gives the same value.
  j["Interline"] = fInterline;
  return j;
}

// Lengths go out as raw micrometres, with no conversion, and enums as 16-bit ordinals. The derived
// cells append their own fields after this block, so a field added here shifts everything behind
// it and needs the same change in ReadData.
void TKVNTableCell::WriteData(TZORBinaryWriter& bW) const
{
  bW.WriteInt32(fHeight);
  bW.WriteInt32(fFontHeight);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
  bW.WriteBoolean(fFillBack);
  bW.WriteUInt32(fBackColor);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fGradient)));
  bW.WriteUInt32(fGradColor);
  bW.WriteBoolean(fBold);
  bW.WriteBoolean(fItalic);
  bW.WriteBoolean(fUnderline);
  bW.WriteBoolean(fStrikeout);
  bW.WriteString(fFontName);
  bW.WriteUInt32(fFontColor);
  bW.WriteString(fText);
  bW.WriteSingle(fInterline);
}

// Assigns the fields directly, so neither the column nor the table hears of it. The version is not
// used: the same layout is read whatever number is passed.
void TKVNTableCell::ReadData(std::int32_t, TZORBinaryReader& bR)
{
  fHeight = bR.ReadInt32();
  fFontHeight = bR.ReadInt32();
  fHorzAlign = textitem::ReadHorzAlign(bR);
  fVertAlign = textitem::ReadVertAlign(bR);
  fFillBack = bR.ReadBoolean();
  fBackColor = bR.ReadUInt32();
  fGradient = CheckedOrdinal(bR, bR.ReadInt16(), TZORGradient::grVert, "gradient");
  fGradColor = bR.ReadUInt32();
  fBold = bR.ReadBoolean();
  fItalic = bR.ReadBoolean();
  fUnderline = bR.ReadBoolean();
  fStrikeout = bR.ReadBoolean();
  fFontName = bR.ReadString();
  // Applies the same rule as SetFontColor, which is bypassed here: a stored alpha of 0 becomes
  // 255.
  fFontColor = Opaque(bR.ReadUInt32());
  fText = bR.ReadString();
  fInterline = bR.ReadSingle();
  // The record carries no wrap flag, so a cell that has been read wraps its text whatever it was
  // set to before.
  fWrapText = true;
}

void TKVNTableCell::ReadJson(std::int32_t, const TJSONValue& aJson)
{
  // Read quietly: the table lays itself out once it is read.
  TKVNColumn* owner = fOwner;
  fOwner = nullptr;
  // The setter is used for its conversion and limits; with the owner cleared, its Recalc does
  // nothing.
  SetHeight(static_cast<float>(TJSONUtils::GetFloat(aJson, "Height")));
  fHorzAlign = JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify);
  fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
  fFillBack = TJSONUtils::GetBool(aJson, "FillBackground");
  fBackColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "BackColor"));
  fGradient = JsonOrdinal(aJson, "Gradient", TZORGradient::grVert);
  fGradColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "GradColor"));
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  ReadFontJson(font, {fFontName, fBold, fItalic, fUnderline, fStrikeout, fFontColor});
  // Font height is given in millimetres, unlike the micrometres of the binary form, and so needs
  // the setter.
  SetFontHeight(static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight")));
  fText = TJSONUtils::GetString(aJson, "Text");
  // A record without a line spacing keeps single spacing.
  fInterline = TJSONUtils::Has(aJson, "Interline")
                   ? ClampInterline(static_cast<float>(TJSONUtils::GetFloat(aJson, "Interline")))
                   : 1.0f;
  fWrapText = true;
  fOwner = owner;
}

// ---------------------------------------------------------------- header and footer

void TKVNColumnHeader::SetPenWidth(float aValue) { fPenWidth = FromMM(aValue); }

// This hides the base method rather than overriding it. Called through a TKVNTableCell reference,
// only the base style is copied and the border and visibility stay as they were.
void TKVNColumnHeader::CopyStyle(const TKVNColumnHeader& aHeader)
{
  TKVNTableCell::CopyStyle(aHeader);
  fBorderColor = aHeader.fBorderColor;
  fPenWidth = aHeader.fPenWidth;
  fVisible = aHeader.fVisible;
}

TJSONValue TKVNColumnHeader::WriteJson() const
{
  TJSONValue j = TKVNTableCell::WriteJson();
  j["Visible"] = fVisible;
  j["PenWidth"] = num::RoundTo(PenWidth(), 3);
  j["BorderColor"] = TJSONUtils::SetAlphaColor(fBorderColor);
  return j;
}

void TKVNColumnHeader::WriteData(TZORBinaryWriter& bW) const
{
  TKVNTableCell::WriteData(bW);
  bW.WriteBoolean(fVisible);
  bW.WriteInt32(fPenWidth);
  bW.WriteUInt32(fBorderColor);
}

// The base part must come first, as it does in WriteData; the header's own fields lie directly
// behind it in the stream.
void TKVNColumnHeader::ReadData(std::int32_t aVersion, TZORBinaryReader& bR)
{
  TKVNTableCell::ReadData(aVersion, bR);
  fVisible = bR.ReadBoolean();
  fPenWidth = bR.ReadInt32();
  fBorderColor = bR.ReadUInt32();
}

void TKVNColumnHeader::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNTableCell::ReadJson(aVersion, aJson);
  fVisible = TJSONUtils::GetBool(aJson, "Visible");
  // The JSON form holds millimetres, so 0.1 becomes 100; the binary form stores the 100 itself.
  SetPenWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "PenWidth")));
  fBorderColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "BorderColor"));
}

void TKVNColumnFooter::SetFooter(TZORFooter aValue)
{
  if (!Store(fFooter, aValue)) return;
  // Goes to the table directly, since Recalc would name only this column; -1 in place of an index
  // stands for all of them.
  if (fOwner != nullptr && fOwner->Table() != nullptr) fOwner->Table()->CellRecalc(-1);
}

void TKVNColumnFooter::SetBorderColor(TAlphaColor aValue) { if (Store(fBorderColor, aValue)) Repaint(); }
void TKVNColumnFooter::SetPenWidth(float aValue) { fPenWidth = FromMM(aValue); }

TJSONValue TKVNColumnFooter::WriteJson() const
{
  TJSONValue j = TKVNTableCell::WriteJson();
  j["Operation"] = Ord(fFooter);
  j["PenWidth"] = num::RoundTo(PenWidth(), 3);
  j["BorderColor"] = TJSONUtils::SetAlphaColor(fBorderColor);
  j["Format"] = fFormat.toStdString();
  return j;
}

void TKVNColumnFooter::WriteData(TZORBinaryWriter& bW) const
{
  TKVNTableCell::WriteData(bW);
  // The operation leads the footer's own fields, behind the shared cell block; ReadData expects it
  // at the same place.
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fFooter)));
  bW.WriteInt32(fPenWidth);
  bW.WriteUInt32(fBorderColor);
  bW.WriteString(fFormat);
}

void TKVNColumnFooter::ReadData(std::int32_t aVersion, TZORBinaryReader& bR)
{
  TKVNTableCell::ReadData(aVersion, bR);
  fFooter = CheckedOrdinal(bR, bR.ReadInt16(), TZORFooter::foStdDev, "footer operation");
  fPenWidth = bR.ReadInt32();
  fBorderColor = bR.ReadUInt32();
  fFormat = bR.ReadString();
}

void TKVNColumnFooter::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNTableCell::ReadJson(aVersion, aJson);
  fFooter = JsonOrdinal(aJson, "Operation", TZORFooter::foStdDev);
  SetPenWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "PenWidth")));
  fBorderColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "BorderColor"));
  fFormat = TJSONUtils::GetString(aJson, "Format");
}

// ---------------------------------------------------------------- column

TKVNColumn::TKVNColumn(TKVNBaseTable* aOwner)
    : fOwner(aOwner), fColumnHead(this), fColumnRow(this), fColumnFoot(this), fLines(kMinLines)
{
}

// Types other than 2 and 3 fall back to the header here, and likewise in UndFont and RatFont.
// DescFont differs: it gives 0 for a type outside 1 to 3.
std::int32_t TKVNColumn::AscFont(std::uint16_t aType) const
{
  return aType == 2 ? fRow.Asc : aType == 3 ? fFoot.Asc : fHead.Asc;
}

std::int32_t TKVNColumn::UndFont(std::uint16_t aType) const
{
  return aType == 2 ? fRow.Und : aType == 3 ? fFoot.Und : fHead.Und;
}

double TKVNColumn::RatFont(std::uint16_t aType) const
{
  return aType == 2 ? fRow.Rat : aType == 3 ? fFoot.Rat : fHead.Rat;
}

std::int32_t TKVNColumn::DescFont(std::uint16_t aType) const
{
  switch (aType) {
    case 1: return fHead.Des;
    case 2: return fRow.Des;
    case 3: return fFoot.Des;
    default: return 0;
  }
}

void TKVNColumn::FontSettings(std::uint16_t aType, std::int32_t aAsc, std::int32_t aDesc, std::int32_t aPosU,
                              double aRat)
{
  // An unknown type leaves m null and the call changes nothing, so it cannot overwrite the
  // header's metrics although AscFont would read them for that type.
  TMetrics* m = aType == 1 ? &fHead : aType == 2 ? &fRow : aType == 3 ? &fFoot : nullptr;
  // The braces fill TMetrics in member order: Asc, Des, Und, Rat. Reordering the members would
  // silently mix up the three integers.
  if (m != nullptr) *m = {aAsc, aDesc, aPosU, aRat};
}

std::int32_t TKVNColumn::BaseHeight(std::uint16_t aType, bool aCheckFont) const
{
  // The casts give all three branches one common type; the conditional operator does not find the
  // shared base class by itself.
  const TKVNTableCell& cell = aType == 2 ? static_cast<const TKVNTableCell&>(fColumnRow)
                              : aType == 3 ? static_cast<const TKVNTableCell&>(fColumnFoot)
                                           : static_cast<const TKVNTableCell&>(fColumnHead);
  // With a height of 3000 and a font of 6000 the answer is 6000 when the font is checked and 3000
  // when not.
  return aCheckFont ? std::max(cell.BaseHeight(), cell.BaseFontHeight()) : cell.BaseHeight();
}

// Grows the lines just far enough for the index: 15 on a column of 12 makes 16, the new ones empty
// with height 0. A negative index gives null, which callers must test. The pointer is good only
// until the lines grow again, because a resize may move them.
TZORRowCol* TKVNColumn::WritableLine(std::int32_t aIndex)
{
  if (aIndex < 0) return nullptr;
  if (static_cast<std::size_t>(aIndex) >= fLines.size()) fLines.resize(static_cast<std::size_t>(aIndex) + 1);
  return &fLines[static_cast<std::size_t>(aIndex)];
}

// The copy is made after any growth, so aData must not refer to one of this column's own lines
// when aIndex lies past the end. A negative index is ignored.
void TKVNColumn::SetData(std::int32_t aIndex, const TZORRowCol& aData)
{
  if (TZORRowCol* line = WritableLine(aIndex)) line->Assign(aData);
}

// Lends the line without copying and never grows the array; null means outside it. Do not keep the
// pointer across a call that may add lines.
const TZORRowCol* TKVNColumn::Line(std::int32_t aIndex) const
{
  return aIndex >= 0 && static_cast<std::size_t>(aIndex) < fLines.size() ? &fLines[static_cast<std::size_t>(aIndex)]
                                                                         : nullptr;
}

TZORRowCol TKVNColumn::GetLineTxt(std::int32_t aIndex) const
{
  const TZORRowCol* line = Line(aIndex);
  return line != nullptr ? *line : TZORRowCol{};
}

void TKVNColumn::SetLineText(const QString& aText, std::int32_t aIndex)
{
  // Only the raw text changes; the wrapped lines and the height remain those of the last layout
  // until the line is laid out again.
  if (TZORRowCol* line = WritableLine(aIndex)) line->aTxt = aText;
}

// Clears the marks of all lines, the header, design-time row and footer included, whereas
// PrepareLines leaves those three alone.
void TKVNColumn::ResetPrint()
{
  for (TZORRowCol& line : fLines) line.aPrint = false;
}

void TKVNColumn::PrepareLines(std::int32_t aCount)
{
  // The count includes the three leading lines: 20 detail rows end at index 22 and need 23 lines.
  // A smaller count than the present one changes nothing, so lines from an earlier, longer run
  // stay in the array.
  if (aCount > static_cast<std::int32_t>(fLines.size())) fLines.resize(static_cast<std::size_t>(aCount));
  for (std::size_t k = 3; k < fLines.size(); ++k) fLines[k].aPrint = false;
}

std::int32_t TKVNColumn::ColumnIndex() const
{
  if (fOwner == nullptr) return -1;
  const std::int32_t k = fOwner->IndexOf(this);
  // IndexOf counts from 0 and is negative for a column the table does not hold, hence the shift by
  // one after the test.
  return k < 0 ? -1 : k + 1;
}

// Balances the widths as shares of 100. Fixed columns keep theirs; what this column leaves over is
// split evenly among the other free ones, whatever they had before. With widths 30, 30 and 40 and
// none fixed, setting the first to 50 gives 50, 25 and 25.
void TKVNColumn::SetPercent(float aValue)
{
  if (fOwner == nullptr) {
    fPercent = aValue;
    return;
  }
  TKVNBaseTable& table = *fOwner;
  // Inside a batch the widths are not balanced, so a caller can set several columns in turn
  // without each call disturbing the ones already set.
  if (table.InBatch()) {
    fPercent = aValue;
    table.NotifyRecalc();
    return;
  }
  // A lone column fills the table, so the requested value is ignored.
  if (table.ColumnCount() == 1) {
    fPercent = 100;
  } else {
    float fixed = 0, free = 0;
    int n = 0;
    for (const auto& c : table.fColumns) {
      if (c.get() == this) continue;
      if (c->fFixedWidth) {
        fixed += c->fPercent;
      } else {
        free += c->fPercent;
        ++n;
      }
    }
    // A negative width counts as none.
    const float p = std::max(fPercent, 0.0f);
    // Space not yet given out is counted as free. With 20 here, 30 fixed and 40 in two free
    // columns, free rises from 40 to 50; asking for 30 then gives each free column (50 + 20 - 30)
    // / 2 = 20, and the sum is 100.
    if (fixed + free + p < 100) free = 100 - fixed - p;
    // A request that would leave the free columns nothing, or less, is refused and all widths
    // stay. If the others are all fixed, only this column changes.
    if (aValue < free + p) {
      fPercent = aValue;
      if (n > 0)
        for (const auto& c : table.fColumns)
          if (c.get() != this && !c->fFixedWidth) c->fPercent = (free + p - aValue) / static_cast<float>(n);
    }
  }
  table.fUpdate = -1;
  // Reached for a refused width too, so the table is notified in either case.
  table.NotifyRecalc();
}

// Only settings are written. The laid-out lines and the font metrics are left out, being results
// of measuring.
void TKVNColumn::WriteData(TZORBinaryWriter& bW) const
{
  bW.WriteSingle(fPercent);
  bW.WriteBoolean(fFixedWidth);
  bW.WriteString(fField);
  bW.WriteString(fFormat);
  fColumnHead.WriteData(bW);
  fColumnRow.WriteData(bW);
  fColumnFoot.WriteData(bW);
}

void TKVNColumn::ReadData(std::int32_t aVersion, TZORBinaryReader& bR)
{
  // Set directly and not through SetPercent, which would redistribute the widths of columns
  // already loaded.
  fPercent = bR.ReadSingle();
  fFixedWidth = bR.ReadBoolean();
  fField = bR.ReadString();
  fFormat = bR.ReadString();
  fColumnHead.ReadData(aVersion, bR);
  fColumnRow.ReadData(aVersion, bR);
  fColumnFoot.ReadData(aVersion, bR);
}

// Takes the array rather than returning an object, so columns appear in the order in which they
// are written.
void TKVNColumn::WriteJson(TJSONValue& aArray) const
{
  TJSONValue j = TJSONValue::object();
  j["Field"] = fField.toStdString();
  j["Format"] = fFormat.toStdString();
  j["Width"] = num::RoundTo(fPercent, 3);
  j["FixedWidth"] = fFixedWidth;
  j["ColumnHead"] = fColumnHead.WriteJson();
  j["ColumnRow"] = fColumnRow.WriteJson();
  j["ColumnFoot"] = fColumnFoot.WriteJson();
  aArray.push_back(std::move(j));
}

void TKVNColumn::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  fField = TJSONUtils::GetString(aJson, "Field");
  fFormat = TJSONUtils::GetString(aJson, "Format");
  // As in ReadData, the width is taken as it stands, without balancing it against the other
  // columns.
  fPercent = static_cast<float>(TJSONUtils::GetFloat(aJson, "Width"));
  fFixedWidth = TJSONUtils::GetBool(aJson, "FixedWidth");
  fColumnHead.ReadJson(aVersion, TJSONUtils::GetObject(aJson, "ColumnHead"));
  fColumnRow.ReadJson(aVersion, TJSONUtils::GetObject(aJson, "ColumnRow"));
  fColumnFoot.ReadJson(aVersion, TJSONUtils::GetObject(aJson, "ColumnFoot"));
}

// ---------------------------------------------------------------- title

TKVNBaseTitle::TKVNBaseTitle(TKVNBaseTable* aOwner) : fOwner(aOwner) {}

// A title without a table reports nothing; ReadJson clears fOwner to get this effect.
void TKVNBaseTitle::Recalc()
{
  if (fOwner != nullptr) fOwner->TitleRecalc();
}

void TKVNBaseTitle::Repaint()
{
  if (fOwner != nullptr) fOwner->TitleRepaint();
}

void TKVNBaseTitle::SetVisible(bool aValue) { if (Store(fVisible, aValue)) Recalc(); }
void TKVNBaseTitle::SetBold(bool aValue) { if (Store(fBold, aValue)) Recalc(); }
void TKVNBaseTitle::SetItalic(bool aValue) { if (Store(fItalic, aValue)) Recalc(); }
// Underline re-measures the title, while in a cell it only repaints.
void TKVNBaseTitle::SetUnderline(bool aValue) { if (Store(fUnderline, aValue)) Recalc(); }
void TKVNBaseTitle::SetFontName(const QString& aValue) { if (Store(fFontName, aValue)) Recalc(); }
void TKVNBaseTitle::SetText(const QString& aValue) { if (Store(fText, aValue)) Recalc(); }
void TKVNBaseTitle::SetHorzAlign(TZORHorzAlign aValue) { if (Store(fHorzAlign, aValue)) Recalc(); }
void TKVNBaseTitle::SetVertAlign(TZORVertAlign aValue) { if (Store(fVertAlign, aValue)) Recalc(); }
void TKVNBaseTitle::SetFontHeight(float aValue) { if (Store(fFontHeight, FromMM(aValue))) Recalc(); }
void TKVNBaseTitle::SetBackColor(TAlphaColor aValue) { if (Store(fBackColor, aValue)) Repaint(); }
void TKVNBaseTitle::SetFillBackground(bool aValue) { if (Store(fFillBack, aValue)) Repaint(); }
void TKVNBaseTitle::SetStrikeout(bool aValue) { if (Store(fStrikeout, aValue)) Repaint(); }
void TKVNBaseTitle::SetFontColor(TAlphaColor aValue) { if (Store(fFontColor, Opaque(aValue))) Repaint(); }

void TKVNBaseTitle::SetInterline(float aValue)
{
  if (aValue == fInterline) return;
  fInterline = ClampInterline(aValue);
  Recalc();
}

// The table's label converts to the document unit. Without a table the result is plain
// millimetres, so the same stored height can read differently once the title has an owner.
float TKVNBaseTitle::Height() const
{
  return fOwner != nullptr ? fOwner->ZOLab().GetVal(fHeight, false) : static_cast<float>(fHeight) / 1000.0f;
}

void TKVNBaseTitle::SetHeight(float aValue)
{
  // The inverse of Height: the value is taken in the document unit when there is a table and in
  // millimetres otherwise. Both paths end in micrometres and are limited to 32 bits before the
  // comparison.
  const std::int64_t v = fOwner != nullptr ? fOwner->ZOLab().SetVal(aValue, false) : MMToBase(aValue);
  if (Store(fHeight, num::ClampToInt32(v))) Recalc();
}

// Only stores what was measured and does not call Recalc, so it can be used during a layout
// without asking for another.
void TKVNBaseTitle::SetBaseSize(std::int32_t, std::int32_t aAscent, std::int32_t aDescent, double aRatio)
{
  fAscent = aAscent;
  fDescent = aDescent;
  fRatio = aRatio;
}

TJSONValue TKVNBaseTitle::WriteJson() const
{
  TJSONValue j = TJSONValue::object();
  j["Visible"] = fVisible;
  // Written in the document unit, so the same unit must be in force when it is read back.
  j["Height"] = num::RoundTo(Height(), 3);
  j["Text"] = fText.toStdString();
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["Interline"] = fInterline;
  j["FillBackground"] = fFillBack;
  j["BackColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  j["Font"] = textitem::FontJson(fFontName, fBold, fItalic, fUnderline, fStrikeout, fFontHeight, fFontColor);
  return j;
}

void TKVNBaseTitle::ReadJson(std::int32_t, const TJSONValue& aJson)
{
  TKVNBaseTable* owner = fOwner;
  fVisible = TJSONUtils::GetBool(aJson, "Visible");
  // Must run before the owner is cleared: SetHeight needs the table's label to interpret the
  // document unit, and without it the number would be taken as millimetres.
  SetHeight(static_cast<float>(TJSONUtils::GetFloat(aJson, "Height")));
  fOwner = nullptr;  // the table lays itself out once read
  fText = TJSONUtils::GetString(aJson, "Text");
  fHorzAlign = JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify);
  fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
  fBackColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "BackColor"));
  fFillBack = TJSONUtils::GetBool(aJson, "FillBackground");
  fInterline = TJSONUtils::Has(aJson, "Interline")
                   ? ClampInterline(static_cast<float>(TJSONUtils::GetFloat(aJson, "Interline")))
                   : 1.0f;
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  ReadFontJson(font, {fFontName, fBold, fItalic, fUnderline, fStrikeout, fFontColor});
  // Font height is in millimetres whatever the document unit, so it can be set with the owner
  // cleared.
  SetFontHeight(static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight")));
  fOwner = owner;
}

void TKVNBaseTitle::WriteData(TZORBinaryWriter& bW) const
{
  bW.WriteBoolean(fVisible);
  // Raw micrometres, so unlike the JSON form the binary one does not depend on the document unit.
  bW.WriteInt32(fHeight);
  bW.WriteInt32(fFontHeight);
  bW.WriteBoolean(fFillBack);
  bW.WriteUInt32(fBackColor);
  bW.WriteBoolean(fBold);
  bW.WriteBoolean(fItalic);
  bW.WriteBoolean(fUnderline);
  bW.WriteBoolean(fStrikeout);
  bW.WriteString(fFontName);
  bW.WriteUInt32(fFontColor);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
  bW.WriteSingle(fInterline);
  bW.WriteString(fText);
}

// The field order is the title's own and differs from a cell's: the alignments follow the font
// colour here, and the text comes after the line spacing instead of before it. The two readers
// cannot share a block.
void TKVNBaseTitle::ReadData(std::int32_t, TZORBinaryReader& bR)
{
  fVisible = bR.ReadBoolean();
  fHeight = bR.ReadInt32();
  fFontHeight = bR.ReadInt32();
  fFillBack = bR.ReadBoolean();
  fBackColor = bR.ReadUInt32();
  fBold = bR.ReadBoolean();
  fItalic = bR.ReadBoolean();
  fUnderline = bR.ReadBoolean();
  fStrikeout = bR.ReadBoolean();
  fFontName = bR.ReadString();
  fFontColor = Opaque(bR.ReadUInt32());
  fHorzAlign = textitem::ReadHorzAlign(bR);
  fVertAlign = textitem::ReadVertAlign(bR);
  fInterline = bR.ReadSingle();
  fText = bR.ReadString();
}
