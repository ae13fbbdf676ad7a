/*
 * Keeps the settings dimension items are drawn with, and moves them between memory, binary records
 * and JSON. Lengths are held as whole thousandths of a millimetre and cross the public interface
 * as float millimetres. Edits run through Store or StoreMM, which raise the style's changed flag
 * and tell the owning document that it is modified, while the binary reader writes the fields
 * directly. Styles live in the document's list, so creation, numbering and restoring all work on
 * that list through fOwner or the owner passed in.
 */
#include "document/dim_style.h"

#include "document/base_label.h"
#include "document/store_changed.h"
#include "foundation/binary_stream.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"

#include <algorithm>
#include <limits>
#include <memory>

// The owner is kept as a plain pointer, so the document must outlive its styles. Constructing does
// not add the style to the list; the callers do that.
TKVNDimStyle::TKVNDimStyle(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

TKVNDimStyle* TKVNDimStyle::Create(TKVNBaseLabel& aOwner, bool addID)
{
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  std::unique_ptr<TKVNDimStyle> style(new TKVNDimStyle(aOwner));
  style->fName = TKVNMsg::GetPropValue(QStringLiteral("Default"));
  style->ResetValues();
  // The number is taken after ResetValues, which would set it back to 0. Without addID the style
  // keeps ID 0.
  if (addID) style->NextID();
  // The pointer is read before the move, which leaves the unique_ptr empty.
  TKVNDimStyle* raw = style.get();
  aOwner.fDimStyles.push_back(std::move(style));
  return raw;
}

TKVNDimStyle* TKVNDimStyle::Create(TKVNBaseLabel& aOwner, const QString& aName, TAlphaColor aColor,
                                   TAlphaColor bColor, bool addID, bool setActive)
{
  std::unique_ptr<TKVNDimStyle> style(new TKVNDimStyle(aOwner));
  style->fName = aName;
  style->ResetValues();
  // The colours must follow ResetValues or they would be overwritten. aColor serves both dimension
  // and extension lines; the head and font colours keep their defaults.
  style->fDimColor = aColor;
  style->fExtColor = aColor;
  style->fFillColor = bColor;
  if (addID) style->NextID();
  TKVNDimStyle* raw = style.get();
  aOwner.fDimStyles.push_back(std::move(style));
  // The new style was just appended, so its 0-based index is the size less one.
  if (setActive) aOwner.fActiveDimStyle = static_cast<std::int32_t>(aOwner.fDimStyles.size()) - 1;
  return raw;
}

// Writes the fields directly, so neither the changed flag nor the document's modified state moves.
// The gap of 1500 respects its limit of the extension size less 1000, here 4000; keep that true
// when altering either default.
void TKVNDimStyle::ResetValues()
{
  fID = 0;
  fDimColor = fFillColor = fExtColor = fHeadColor = 0xFF808080;
  fDimLineType = fExtLineType = TZOLineType::iiSolid;
  fHeadType = TZORTermType::ttFillArrow;
  fHeadSize = 1500;
  fDimPenWidth = fExtPenWidth = 100;
  fArrowOpen = 8;
  fBold = fItalic = fUnderline = false;
  fFontName = QStringLiteral("Arial");
  fFontHeight = 4000;
  fFontColor = 0xFF000000;
  fTextPos = TZORTextPos::tpAbove;
  fRadialStyle = TZORRadialStyle::rs01;
  fDimBreak = 0;
  fDimSpace = 5000;
  fExtGap = 1500;
  fExtSize = 5000;
  fFormat.clear();
  fSuffix.clear();
  fUnit = fOwner->Units();
}

// Gaps in the numbering are not filled: with 1, 2 and 7 in the list the next ID is 8. Skipping
// this style lets one already in the list be renumbered without counting its own old ID.
void TKVNDimStyle::NextID()
{
  std::int16_t largest = 0;
  for (const auto& s : fOwner->fDimStyles)
    if (s.get() != this) largest = std::max(largest, s->fID);
  fID = static_cast<std::int16_t>(largest + 1);
}

// Copies field by field without the setters, so the call itself marks neither the style changed
// nor the document modified. A new field has to be added here by hand if it is to be copied.
void TKVNDimStyle::Assign(const TKVNDimStyle& aSource)
{
  if (&aSource == this) return;
  fName = aSource.fName;
  fDimColor = aSource.fDimColor;
  fFillColor = aSource.fFillColor;
  fExtColor = aSource.fExtColor;
  fDimLineType = aSource.fDimLineType;
  fExtLineType = aSource.fExtLineType;
  fHeadType = aSource.fHeadType;
  fDimPenWidth = aSource.fDimPenWidth;
  fExtPenWidth = aSource.fExtPenWidth;
  fBold = aSource.fBold;
  fItalic = aSource.fItalic;
  fUnderline = aSource.fUnderline;
  fFontHeight = aSource.fFontHeight;
  fFontName = aSource.fFontName;
  fFontColor = aSource.fFontColor;
  fTextPos = aSource.fTextPos;
  fRadialStyle = aSource.fRadialStyle;
  fDimBreak = aSource.fDimBreak;
  fDimSpace = aSource.fDimSpace;
  fExtGap = aSource.fExtGap;
  fFormat = aSource.fFormat;
  fSuffix = aSource.fSuffix;
  fUnit = aSource.fUnit;
}

// ---------------------------------------------------------------- setters

void TKVNDimStyle::MarkChanged(bool aStored)
{
  fChanged = true;
  if (aStored) fOwner->SetModified(true);
}

// T is deduced from both arguments, so the value must have exactly the field's type. The template
// is defined in this source file and can be used only here, after this point.
template <typename T>
void TKVNDimStyle::Store(T& aField, const T& aValue)
{
  if (kvn::StoreChanged(aField, aValue)) MarkChanged(true);
}

// Goes round Store so that a rename leaves the changed flag alone and does not by itself call for
// dimension items to be recalculated.
void TKVNDimStyle::SetName(const QString& aValue)
{
  if (kvn::StoreChanged(fName, aValue)) fOwner->SetModified(true);
}

// These values have no numeric limits, so they go straight to Store, and setting the value already
// held marks nothing.
void TKVNDimStyle::SetUnits(TZORUnits aValue) { Store(fUnit, aValue); }
void TKVNDimStyle::SetFormat(const QString& aValue) { Store(fFormat, aValue); }
void TKVNDimStyle::SetPrefix(const QString& aValue) { Store(fPrefix, aValue); }
void TKVNDimStyle::SetSuffix(const QString& aValue) { Store(fSuffix, aValue); }
void TKVNDimStyle::SetDimColor(TAlphaColor aValue) { Store(fDimColor, aValue); }
void TKVNDimStyle::SetFillColor(TAlphaColor aValue) { Store(fFillColor, aValue); }
void TKVNDimStyle::SetExtColor(TAlphaColor aValue) { Store(fExtColor, aValue); }
void TKVNDimStyle::SetHeadColor(TAlphaColor aValue) { Store(fHeadColor, aValue); }
void TKVNDimStyle::SetFontName(const QString& aValue) { Store(fFontName, aValue); }
void TKVNDimStyle::SetFontColor(TAlphaColor aValue) { Store(fFontColor, aValue); }
void TKVNDimStyle::SetBold(bool aValue) { Store(fBold, aValue); }
void TKVNDimStyle::SetItalic(bool aValue) { Store(fItalic, aValue); }
void TKVNDimStyle::SetUnderline(bool aValue) { Store(fUnderline, aValue); }
void TKVNDimStyle::SetStrikeout(bool aValue) { Store(fStrikeout, aValue); }
void TKVNDimStyle::SetDimLineType(TZOLineType aValue) { Store(fDimLineType, aValue); }
void TKVNDimStyle::SetExtLineType(TZOLineType aValue) { Store(fExtLineType, aValue); }
void TKVNDimStyle::SetTextPos(TZORTextPos aValue) { Store(fTextPos, aValue); }
void TKVNDimStyle::SetRadialStyle(TZORRadialStyle aValue) { Store(fRadialStyle, aValue); }
void TKVNDimStyle::SetHeadType(TZORTermType aValue) { Store(fHeadType, aValue); }

// Returns true when the request differs from the field, even if clamping then leaves the field as
// it was. With the font height at 15000, a request for 20 mm gives 20000, is clamped to 15000,
// marks only the style and returns true.
bool TKVNDimStyle::StoreMM(float aValue, std::int32_t& aField, std::int32_t aMin, std::int32_t aMax)
{
  const std::int64_t v = MMToBase(aValue);
  if (v == aField) return false;
  // A value beyond a limit the field already holds marks the style changed
  // but stores nothing new.
  MarkChanged(kvn::StoreChanged(aField, static_cast<std::int32_t>(std::clamp<std::int64_t>(v, aMin, aMax))));
  return true;
}

namespace {
// Used with both signs: the negated maximum still fits in 32 bits. StoreMM needs some bounds even
// for a free value, since its result must fit the field.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();
}  // namespace

float TKVNDimStyle::FontHeight() const { return BaseToMM(fFontHeight); }
float TKVNDimStyle::DimPenWidth() const { return BaseToMM(fDimPenWidth); }
float TKVNDimStyle::ExtPenWidth() const { return BaseToMM(fExtPenWidth); }
float TKVNDimStyle::DimBreak() const { return BaseToMM(fDimBreak); }
float TKVNDimStyle::DimSpace() const { return BaseToMM(fDimSpace); }
float TKVNDimStyle::ExtGap() const { return BaseToMM(fExtGap); }
float TKVNDimStyle::ExtSize() const { return BaseToMM(fExtSize); }
float TKVNDimStyle::HeadSize() const { return BaseToMM(fHeadSize); }
void TKVNDimStyle::SetFontHeight(float aValue) { StoreMM(aValue, fFontHeight, 800, 15000); }
void TKVNDimStyle::SetDimPenWidth(float aValue) { StoreMM(aValue, fDimPenWidth, 100, 2000); }
void TKVNDimStyle::SetExtPenWidth(float aValue) { StoreMM(aValue, fExtPenWidth, 100, 2000); }
void TKVNDimStyle::SetHeadSize(float aValue) { StoreMM(aValue, fHeadSize, 500, 10000); }
void TKVNDimStyle::SetDimBreak(float aValue) { StoreMM(aValue, fDimBreak, 0, 10000); }
void TKVNDimStyle::SetDimSpace(float aValue) { StoreMM(aValue, fDimSpace, -kNoLimit, kNoLimit); }

// Shrinking the size pulls the gap down with it: from a gap of 2500, a new size of 3 mm leaves
// 2000. Growing it again does not bring the old gap back. The gap is written directly because
// StoreMM has already marked the style.
void TKVNDimStyle::SetExtSize(float aValue)
{
  // The gap stays at least 1 mm short of the extension line.
  if (StoreMM(aValue, fExtSize, 2000, 25000)) fExtGap = std::min(fExtGap, fExtSize - 1000);
}

void TKVNDimStyle::SetExtGap(float aValue)
{
  // The upper limit depends on the current size: 4000 at a size of 5000, and 15000 from a size of
  // 16000 on. When both change, set the size first.
  StoreMM(aValue, fExtGap, 0, std::min(15000, fExtSize - 1000));
}

// Follows the same rule as StoreMM: a request for 30 while the field holds 22 marks the style
// changed but not the document modified.
void TKVNDimStyle::SetArrowOpen(std::int16_t aValue)
{
  if (aValue == fArrowOpen) return;
  MarkChanged(kvn::StoreChanged(fArrowOpen, std::clamp<std::int16_t>(aValue, 4, 22)));
}

// ---------------------------------------------------------------- persistence

kvn::TFontRecord TKVNDimStyle::Font() const
{
  // The members are filled by position, so the order must match TFontRecord; two swapped flags
  // would still compile.
  return {fBold, fItalic, fUnderline, fStrikeout, fFontHeight, fFontName, fFontColor};
}

// Each record holds one style in the WriteData layout. The active index is not part of it, so
// whoever restores the list has to pass that separately.
std::vector<QByteArray> TKVNDimStyle::ListRecords(const TKVNBaseLabel& aOwner)
{
  std::vector<QByteArray> records;
  records.reserve(aOwner.fDimStyles.size());
  for (const auto& style : aOwner.fDimStyles) {
    QByteArray& record = records.emplace_back();
    TZORBinaryWriter writer(&record);
    style->WriteData(writer);
  }
  return records;
}

// With styles 1, 2 and 3 in the list and records for 1, 3 and 4, the new list holds the same
// objects for 1 and 3 and a fresh one for 4, and the answer holds 2.
std::vector<std::unique_ptr<TKVNDimStyle>> TKVNDimStyle::RestoreList(TKVNBaseLabel& aOwner,
                                                                     const std::vector<QByteArray>& aRecords,
                                                                     std::int32_t aActive)
{
  std::vector<std::unique_ptr<TKVNDimStyle>> held = std::move(aOwner.fDimStyles);
  std::vector<std::unique_ptr<TKVNDimStyle>> list;
  list.reserve(aRecords.size());
  for (const QByteArray& record : aRecords) {
    // The record is first read into a spare style, since its ID is needed to look for an existing
    // object.
    std::unique_ptr<TKVNDimStyle> style(new TKVNDimStyle(aOwner));
    TZORBinaryReader reader(record);
    style->ReadData(TKVNBaseLabel::kDocumentVersion, reader);
    // Entries already matched were moved out and are null, so the test is needed before reading
    // the ID. A second record with the same ID therefore keeps its own new style.
    const auto same = std::find_if(held.begin(), held.end(),
                                   [&](const auto& h) { return h != nullptr && h->fID == style->fID; });
    if (same != held.end()) {
      // The first reader has consumed the record, so the second pass starts with a new one.
      TZORBinaryReader again(record);
      (*same)->ReadData(TKVNBaseLabel::kDocumentVersion, again);
      style = std::move(*same);
    }
    list.push_back(std::move(style));
  }
  aOwner.fDimStyles = std::move(list);
  // The inner max keeps the upper bound at 0 for an empty list, as std::clamp requires a lower
  // bound no greater than the upper one.
  aOwner.fActiveDimStyle = std::clamp<std::int32_t>(aActive, 0, std::max<std::int32_t>(aOwner.DimStylesCount() - 1, 0));
  // Drops the slots of the reused styles, leaving only those that no record named.
  std::erase(held, nullptr);
  return held;
}

// The order and widths must match ReadData exactly, since fields carry no tags. Enumerations are
// stored by ordinal, so reordering their values would change what existing records mean. Font
// metrics and the changed flag are left out.
void TKVNDimStyle::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteInt16(fID);
  aWriter.WriteString(fName);
  aWriter.WriteUInt32(fDimColor);
  aWriter.WriteUInt32(fFillColor);
  aWriter.WriteUInt32(fExtColor);
  aWriter.WriteUInt32(fHeadColor);
  aWriter.WriteInt16(static_cast<std::int16_t>(fDimLineType));
  aWriter.WriteInt16(static_cast<std::int16_t>(fExtLineType));
  aWriter.WriteInt16(static_cast<std::int16_t>(fHeadType));
  aWriter.WriteInt32(fHeadSize);
  aWriter.WriteInt16(fArrowOpen);
  aWriter.WriteInt32(fDimPenWidth);
  aWriter.WriteInt32(fExtPenWidth);
  Font().Write(aWriter);
  aWriter.WriteInt16(static_cast<std::int16_t>(fTextPos));
  aWriter.WriteInt16(static_cast<std::int16_t>(fRadialStyle));
  aWriter.WriteInt32(fDimBreak);
  aWriter.WriteInt32(fDimSpace);
  aWriter.WriteInt32(fExtSize);
  aWriter.WriteInt32(fExtGap);
  aWriter.WriteString(fFormat);
  aWriter.WriteString(fPrefix);
  aWriter.WriteString(fSuffix);
  aWriter.WriteInt16(static_cast<std::int16_t>(fUnit));
}

// Fields are assigned directly, so loading does not mark the document modified. The version is
// ignored: one layout is read whatever is passed.
void TKVNDimStyle::ReadData(std::int32_t /*aVersion*/, TZORBinaryReader& aReader)
{
  auto& r = aReader;
  fID = r.ReadInt16();
  fName = r.ReadString();
  fDimColor = r.ReadUInt32();
  fFillColor = r.ReadUInt32();
  fExtColor = r.ReadUInt32();
  fHeadColor = r.ReadUInt32();
  // The enumerator given is the highest one accepted, so a value added after it needs the bound
  // raised here and in ReadJson.
  fDimLineType = CheckedOrdinal(r, r.ReadInt16(), TZOLineType::ii411, "line type");
  fExtLineType = CheckedOrdinal(r, r.ReadInt16(), TZOLineType::ii411, "line type");
  fHeadType = CheckedOrdinal(r, r.ReadInt16(), TZORTermType::ttCross, "head type");
  fHeadSize = r.ReadInt32();
  fArrowOpen = r.ReadInt16();
  fDimPenWidth = r.ReadInt32();
  fExtPenWidth = r.ReadInt32();
  const kvn::TFontRecord font = kvn::TFontRecord::Read(r);
  fBold = font.Bold;
  fItalic = font.Italic;
  fUnderline = font.Underline;
  fStrikeout = font.Strikeout;
  fFontHeight = font.Height;
  fFontName = font.Name;
  fFontColor = font.Color;
  fTextPos = CheckedOrdinal(r, r.ReadInt16(), TZORTextPos::tpVert, "text position");
  fRadialStyle = CheckedOrdinal(r, r.ReadInt16(), TZORRadialStyle::rs04, "radial style");
  fDimBreak = r.ReadInt32();
  fDimSpace = r.ReadInt32();
  fExtSize = r.ReadInt32();
  fExtGap = r.ReadInt32();
  fFormat = r.ReadString();
  fPrefix = r.ReadString();
  fSuffix = r.ReadString();
  fUnit = CheckedOrdinal(r, r.ReadInt16(), TZORUnits::unYd, "unit");
  fChanged = false;
}

void TKVNDimStyle::WriteJson(TJSONValue& aArray) const
{
  using U = TJSONUtils;
  // Three decimals are exactly one base unit, so rounding loses nothing and removes float noise:
  // 1234 is written as 1.234.
  const auto mm = [](std::int32_t aValue) { return num::RoundTo(BaseToMM(aValue), 3); };
  TJSONValue j = TJSONValue::object();
  j["ID"] = fID;
  j["Name"] = fName.toStdString();
  j["DimColor"] = U::SetAlphaColor(fDimColor);
  j["FillColor"] = U::SetAlphaColor(fFillColor);
  j["ExtColor"] = U::SetAlphaColor(fExtColor);
  j["HeadColor"] = U::SetAlphaColor(fHeadColor);
  j["DimLineType"] = Ord(fDimLineType);
  j["DimPenWidth"] = mm(fDimPenWidth);
  j["ExtLineType"] = Ord(fExtLineType);
  j["ExtPenWidth"] = mm(fExtPenWidth);
  j["HeadType"] = Ord(fHeadType);
  j["HeadSize"] = mm(fHeadSize);
  j["ArrowOpen"] = fArrowOpen;
  j["Font"] = Font().Json();
  j["TextPos"] = Ord(fTextPos);
  j["RadialStyle"] = Ord(fRadialStyle);
  j["DimBreak"] = mm(fDimBreak);
  j["DimSpace"] = mm(fDimSpace);
  j["ExtSize"] = mm(fExtSize);
  j["ExtGap"] = mm(fExtGap);
  j["Format"] = fFormat.toStdString();
  j["Prefix"] = fPrefix.toStdString();
  j["Suffix"] = fSuffix.toStdString();
  j["Unit"] = Ord(fUnit);
  aArray.push_back(std::move(j));
}

// Unlike the binary reader, this one passes lengths and the arrow opening through the setters, so
// values outside the limits are clamped on the way in.
void TKVNDimStyle::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  const auto mm = [&](const char* aKey) { return static_cast<float>(U::GetFloat(aJson, aKey)); };
  fID = static_cast<std::int16_t>(U::GetInt(aJson, "ID"));
  fName = U::GetString(aJson, "Name");
  fDimColor = U::GetAlphaColor(U::GetObject(aJson, "DimColor"));
  fFillColor = U::GetAlphaColor(U::GetObject(aJson, "FillColor"));
  fExtColor = U::GetAlphaColor(U::GetObject(aJson, "ExtColor"));
  fHeadColor = U::GetAlphaColor(U::GetObject(aJson, "HeadColor"));
  fDimLineType = JsonOrdinal(aJson, "DimLineType", TZOLineType::ii411);
  fExtLineType = JsonOrdinal(aJson, "ExtLineType", TZOLineType::ii411);
  SetDimPenWidth(mm("DimPenWidth"));
  SetExtPenWidth(mm("ExtPenWidth"));
  SetHeadSize(mm("HeadSize"));
  // The first clamp guards the narrowing to 16 bits: 65546 would otherwise become 10 and pass as
  // valid, whereas now it becomes 32767 and the setter makes it 22.
  SetArrowOpen(static_cast<std::int16_t>(std::clamp(U::GetInt(aJson, "ArrowOpen"), -32768, 32767)));
  fHeadType = JsonOrdinal(aJson, "HeadType", TZORTermType::ttCross);
  // The height and the colour go through their setters.
  const kvn::TFontRecord font = kvn::TFontRecord::FromJson(U::GetObject(aJson, "Font"));
  fFontName = font.Name;
  fBold = font.Bold;
  fItalic = font.Italic;
  fUnderline = font.Underline;
  fStrikeout = font.Strikeout;
  // The font record holds base units while the setter takes millimetres, so the height is
  // converted here and converted back inside.
  SetFontHeight(BaseToMM(font.Height));
  SetFontColor(font.Color);
  fTextPos = JsonOrdinal(aJson, "TextPos", TZORTextPos::tpVert);
  fRadialStyle = JsonOrdinal(aJson, "RadialStyle", TZORRadialStyle::rs04);
  SetDimBreak(mm("DimBreak"));
  SetDimSpace(mm("DimSpace"));
  // The size must come before the gap, whose limit depends on it. Loading size 12 and gap 8 over a
  // size of 5 in the other order would cut the gap to 4.
  SetExtSize(mm("ExtSize"));
  SetExtGap(mm("ExtGap"));
  fFormat = U::GetString(aJson, "Format");
  fPrefix = U::GetString(aJson, "Prefix");
  fSuffix = U::GetString(aJson, "Suffix");
  fUnit = JsonOrdinal(aJson, "Unit", TZORUnits::unYd);
  // Cleared last because the setters above may have raised it.
  fChanged = false;
}
