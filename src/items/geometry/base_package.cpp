/*
 * Keeps a box item whose sizes, mirror flag, drill points and slots can be derived from a text
 * notation, next to the fonts, colours and captions it is shown with. A new text, whether set by
 * hand, taken from bound data or read from a record, goes through ParseNotation, which fills the
 * sizes and the two lists together. SetData and SetStyle let a notation error reach the caller,
 * while data refresh and record reading swallow it and leave the message in fNotationError. The
 * lists are not part of either record format, so reading a record rebuilds them from the text.
 */
#include "items/geometry/base_package.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>

using enum TZORPackageStyle;

TKVNBasePackage::TKVNBasePackage(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itPackage, aPreview)
{
}

TKVNBasePackage::TKVNBasePackage(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itPackage, aLayer, aPreview)
{
}

bool TKVNBasePackage::IsDrillStyle(TZORPackageStyle aStyle)
{
  // Decides whether the parser is asked for drills and whether SetStyle keeps the drill and slot
  // lists.
  return aStyle == poPartDrill || aStyle == poPartDrillDim;
}

bool TKVNBasePackage::IsDimStyle(TZORPackageStyle aStyle)
{
  return aStyle == psWireFrameDim || aStyle == poSolidDim || aStyle == poPartDrillDim;
}

// ---------------------------------------------------------------- the notation

void TKVNBasePackage::ParseNotation()
{
  // The parser works on a local copy that starts from the present sizes. The results are copied
  // back without a test, so a size the text does not mention keeps its value only because of this
  // seeding.
  TWoodNotation n;
  n.Width = fWidth;
  n.Length = fLength;
  n.Height = fHeight;
  n.Mirror = fIsF1;
  try {
    ParseWoodNotation(fData, IsDrillStyle(fStyle), n);
  } catch (const EWoodNotationError& e) {
    // What the lines before the bad one set stays; the lists are empty.
    fWidth = n.Width;
    fLength = n.Length;
    fHeight = n.Height;
    fIsF1 = n.Mirror;
    fDrillPoints.clear();
    fSlots.clear();
    // Stored before the rethrow, so that callers which swallow the exception still leave a message
    // to show.
    fNotationError = e.Message();
    throw;
  }
  fWidth = n.Width;
  fLength = n.Length;
  fHeight = n.Height;
  fIsF1 = n.Mirror;
  fDrillPoints = std::move(n.Drills);
  fSlots = std::move(n.Slots);
  // Cleared only after a complete parse; otherwise the message of an earlier bad text would
  // outlive its correction.
  fNotationError.clear();
}

void TKVNBasePackage::ParseNotationQuietly()
{
  // For callers that must carry on with a bad text, such as data refresh and loading. Only the
  // notation error is caught; any other exception still passes through.
  try {
    ParseNotation();
  } catch (const EWoodNotationError&) {
    // Kept in NotationError.
  }
}

TDrillPoint TKVNBasePackage::GetDrillPoint(std::int32_t aIndex) const
{
  // An index outside the list gives a default point instead of an error: with 3 drills, 0 to 2 are
  // valid, and -1 or 3 return the default.
  if (aIndex < 0 || aIndex >= NumDrills()) return {};
  return fDrillPoints[static_cast<std::size_t>(aIndex)];
}

TSlot TKVNBasePackage::GetSlot(std::int32_t aIndex) const
{
  if (aIndex < 0 || aIndex >= NumSlots()) return {};
  return fSlots[static_cast<std::size_t>(aIndex)];
}

// ---------------------------------------------------------------- properties

void TKVNBasePackage::SetStyle(TZORPackageStyle aValue)
{
  if (aValue == fStyle) return;
  fStyle = aValue;
  // Cleared here because an empty text is not parsed below, and old drills would otherwise stay
  // with a style that has none.
  if (!IsDrillStyle(aValue)) {
    fDrillPoints.clear();
    fSlots.clear();
  }
  // The style decides what the parser is asked for, so the same text is read again. Sizes given in
  // the text replace values set by hand, and a notation error leaves this setter with the new
  // style already stored.
  if (!fData.isEmpty()) ParseNotation();
}

void TKVNBasePackage::SetData(const QString& aValue)
{
  if (aValue == fData) return;
  fData = aValue;
  try {
    if (fData.isEmpty()) {
      // An empty text removes drills, slots and the error message, but the sizes stay as they
      // were.
      fDrillPoints.clear();
      fSlots.clear();
      fNotationError.clear();
    } else {
      ParseNotation();
    }
  } catch (const EWoodNotationError&) {
    // The sizes of the lines before the bad one are shown all the same.
    NotifyRecalc();
    // The caller still learns of the error; the bad text remains in fData, so it can be shown and
    // corrected.
    throw;
  }
  NotifyRecalc();
}

namespace {

// Millimetres as whole micrometres, at least 1 mm; false when unchanged.
bool StoreFontHeight(std::int32_t& aField, float aValue)
{
  // The clamp to 32 bits comes before the comparison, so an oversized input cannot wrap round to a
  // small or negative height.
  const std::int32_t v = num::ClampToInt32(MMToBase(aValue));
  if (v == aField) return false;
  // For example, 2.5 mm is stored as 2500, while 0.4 mm gives 400 and is raised to 1000. Zero and
  // negative heights end at 1000 too.
  aField = std::max(v, 1000);
  return true;
}

}  // namespace

// These only store: the drawing shows the new value at its next repaint.
void TKVNBasePackage::SetSizeWidth(float aValue) { fWidth = aValue; }
// A size stored here lasts until the next parse of a text that gives the same size; for the others
// it is the starting value.
void TKVNBasePackage::SetSizeLength(float aValue) { fLength = aValue; }
void TKVNBasePackage::SetSizeHeight(float aValue) { fHeight = aValue; }
// The same format serves two purposes: SizeText uses it for the dimensions, and BoundValue passes
// it on when fetching the bound text.
void TKVNBasePackage::SetFormat(const QString& aValue) { fFormat = aValue; }
void TKVNBasePackage::SetNameWidth(const QString& aValue) { fNameWidth = aValue; }
void TKVNBasePackage::SetNameLength(const QString& aValue) { fNameLength = aValue; }
void TKVNBasePackage::SetNameHeight(const QString& aValue) { fNameHeight = aValue; }

void TKVNBasePackage::SetBoxColor(TAlphaColor aValue)
{
  if (aValue == fBoxColor) return;
  fBoxColor = aValue;
  NotifyChange();
}

void TKVNBasePackage::SetFontColor(TAlphaColor aValue)
{
  if (aValue == fFontColor) return;
  fFontColor = aValue;
  NotifyChange();
}

void TKVNBasePackage::SetFontHeightSize(float aValue)
{
  // A font height asks for a recalculation, where the colours above only report a change.
  if (StoreFontHeight(fFontHSizes, aValue)) NotifyRecalc();
}

void TKVNBasePackage::SetFontHeightBox(float aValue)
{
  if (StoreFontHeight(fFontHBox, aValue)) NotifyRecalc();
}

void TKVNBasePackage::SetLineType(TZOLineType aValue)
{
  geoitem::StoreLineType(*this, fLineType, aValue);
}

float TKVNBasePackage::GetRadio()
{
  return ZOLab().GetVal(fRadio, false);
}

void TKVNBasePackage::SetRadio(float aValue)
{
  const float half = GetHeight() / 2;
  // With a box height of 20, a radius of 15 is cut to 10. The limit uses the current height, so
  // the box has to be set first. Written this way round, a NaN fails the comparison and also
  // becomes half the height.
  const float value = aValue <= half ? aValue : half;
  fRadio = num::ClampToInt32(ZOLab().SetVal(value, false));
}

void TKVNBasePackage::SetBaseRadio(std::int32_t aValue)
{
  // Takes the stored unit as it is, without the conversion and the height limit of SetRadio.
  if (aValue == fRadio) return;
  fRadio = aValue;
  NotifyChange();
}

float TKVNBasePackage::RadioMM() const
{
  return fRadio == 0 ? 0.0f : ZOLab().GetValMM(fRadio);
}

QString TKVNBasePackage::SizeText(float aValue) const
{
  // An empty format falls back to "0", so a dimension always has a usable pattern.
  return zfmt::FormatFloat(fFormat.isEmpty() ? QStringLiteral("0") : fFormat, aValue,
                           ZOLab().Data()->FormatSettings());
}

// ---------------------------------------------------------------- data binding

TZORFillType TKVNBasePackage::FillType()
{
  // Without linked data the binding counts as none, but fFillType itself is untouched, so the
  // binding works again once data is linked.
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBasePackage::SymFillName()
{
  // Uses the stored type and not FillType(), so the binding keeps its name while no data is
  // linked.
  return AddFillPrefix(fFillType, fField);
}

void TKVNBasePackage::SetData(TZORFillType aType, const QString& aName, const QString& aFormat)
{
  using enum TZORFillType;
  // The translated "Unassign" entry removes the binding. It is looked for anywhere in the name, so
  // this test has to come before the prefix is examined.
  if (aName.contains(TKVNMsg::GetListValue(QStringLiteral("Unassign")))) {
    fFillType = ftNone;
    fField.clear();
  } else {
    // An empty name gives a null character, which matches no prefix and avoids reading past the
    // end.
    const QChar first = aName.isEmpty() ? QChar() : aName[0];
    TZORFillType prefixed = ftNone;
    if (first == QLatin1Char('@')) prefixed = ftCounter;
    else if (first == QLatin1Char('{')) prefixed = ftJson;
    else if (first == QLatin1Char('~')) prefixed = ftField;
    else if (first == QLatin1Char('=')) prefixed = ftList;
    else if (first == QLatin1Char('?')) prefixed = ftAsk;
    // A prefix wins over aType and is cut from the name: "~price" passed with ftCsv is stored as
    // ftField and "price". Without a prefix both arguments are taken as given.
    if (prefixed != ftNone) {
      fFillType = prefixed;
      fField = aName.mid(1);
    } else {
      fFillType = aType;
      fField = aName;
    }
  }
  fFormat = aFormat;
  // A prefix alone does not bind: "~" gives ftField with an empty field, so the flag stays false.
  aIsData = fFillType != ftNone && !fField.isEmpty();
  NotifyRecalc();
}

bool TKVNBasePackage::GetIsData()
{
  return aIsData && ZOLab().Data()->IsValidData(fFillType, fField);
}

QString TKVNBasePackage::BoundValue()
{
  using enum TZORFillType;
  const TKVNData& data = *ZOLab().Data();
  // Types not listed here, counters among them, give an empty text, which RefreshData treats as no
  // notation.
  switch (FillType()) {
    case ftField:
    case ftJson:
    case ftCsv: return data.DataValue(fField, fFormat);
    case ftAsk: return data.DataAsk(fField, fFormat);
    case ftList: return data.DataList(fField, fFormat);
    default: return {};
  }
}

void TKVNBasePackage::RefreshData()
{
  // When the field is not valid, the item keeps the last text and everything derived from it.
  if (!ZOLab().Data()->IsValidData(FillType(), fField)) return;
  fData = BoundValue();
  if (fData.isEmpty()) {
    fDrillPoints.clear();
    fSlots.clear();
    fNotationError.clear();
  } else {
    // A bad value in one data record must not stop the refresh, so the error is only kept as a
    // message.
    ParseNotationQuietly();
  }
  Recalc(0);
}

// ---------------------------------------------------------------- geometry

bool TKVNBasePackage::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // Both tests must agree; aInside matters only to the inherited one.
  return TKVN2DItem::HitTest(aGap, aInside, X, Y) && geoitem::BoxHit(*this, aGap, X, Y);
}

TZORBase TKVNBasePackage::CenterPoint()
{
  return geoitem::BoxCentre(*this);
}

void TKVNBasePackage::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // The sets are intersected, so this can only remove groups and never brings back one the caller
  // has already ruled out.
  aPropsBase &=
      TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyData, iyRadio, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyPackage};
}

void TKVNBasePackage::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                    TJSONValue& jA)
{
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  geoitem::AddBoxRows(*this, aPropsBase, aProps, jA, fLineType, GetRadio());
  // The second condition keeps the rows from being added again when jA already holds them. The
  // positions of these rows are what ApplyKindProp switches on, so the two must be changed
  // together.
  if (aProps.Contains(TZORInsType::iyPackage) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyPackage))) {
    TJSONUtils::AddPropSizePackage(jA, fWidth, fLength, fHeight, fNameWidth, fNameLength, fNameHeight);
    TJSONUtils::AddPropColsPackage(jA, fFontColor, fBoxColor, fStyle, fFormat);
    TJSONUtils::AddPropFontsPackage(jA, FontHeightSize(), FontHeightBox());
  }
  // The notation is edited in the memo field at property position 14.
  if (aPropsBase.Contains(TZORInsTypeBase::iyData) &&
      TJSONUtils::NotPropExists(jA, 1, Ord(TZORInsTypeBase::iyData)))
    TJSONUtils::AddPropDataPackage(jA, fField, fData, TZOListProp::lpField, 14, 1);
}

// ---------------------------------------------------------------- records

namespace {

TJSONValue Text(const QString& aValue)
{
  return TJSONUtils::FromString(aValue);
}

}  // namespace

TJSONValue TKVNBasePackage::WriteJson()
{
  using U = TJSONUtils;
  TJSONValue j = TKVN2DItem::WriteJson();
  j["LineType"] = Ord(fLineType);
  // Written as GetRadio converts it, because ReadJson passes it back through SetRadio; the binary
  // record holds the stored integer instead.
  j["Radio"] = num::RoundTo(GetRadio(), 3);
  j["Style"] = Ord(fStyle);
  j["Width"] = num::RoundTo(fWidth, 3);
  j["Length"] = num::RoundTo(fLength, 3);
  j["Height"] = num::RoundTo(fHeight, 3);
  j["Format"] = Text(fFormat);
  j["NameWidth"] = Text(fNameWidth);
  j["NameLength"] = Text(fNameLength);
  j["NameHeight"] = Text(fNameHeight);
  j["BoxColor"] = U::SetAlphaColor(fBoxColor);
  TJSONValue font = TJSONValue::object();
  font["FontHeightSize"] = num::RoundTo(FontHeightSize(), 3);
  font["FontHeightBox"] = num::RoundTo(FontHeightBox(), 3);
  font["FontColor"] = U::SetAlphaColor(fFontColor);
  j["Font"] = std::move(font);
  TJSONValue data = TJSONValue::object();
  data["Field"] = Text(fField);
  data["Data"] = Text(fData);
  data["FillType"] = Ord(fFillType);
  j["Data"] = std::move(data);
  return j;
}

void TKVNBasePackage::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  using U = TJSONUtils;
  TKVN2DItem::ReadJson(aVersion, aJson);
  fLineType = geoitem::ReadLineType(aJson);
  // Through the setter: at most half the height of the points read above.
  SetRadio(static_cast<float>(U::GetFloat(aJson, "Radio")));
  // The last style is passed as the limit. A style added after it needs a new limit here, in
  // ReadData and in ApplyKindProp.
  fStyle = JsonOrdinal(aJson, "Style", poPartDrillDim);
  fWidth = static_cast<float>(U::GetFloat(aJson, "Width"));
  fLength = static_cast<float>(U::GetFloat(aJson, "Length"));
  fHeight = static_cast<float>(U::GetFloat(aJson, "Height"));
  fFormat = U::GetString(aJson, "Format");
  fNameWidth = U::GetString(aJson, "NameWidth");
  fNameLength = U::GetString(aJson, "NameLength");
  fNameHeight = U::GetString(aJson, "NameHeight");
  fBoxColor = U::GetAlphaColor(U::GetObject(aJson, "BoxColor"));
  const TJSONValue& font = U::GetObject(aJson, "Font");
  // Going through the setters applies the 1 mm minimum to heights read from the record.
  SetFontHeightSize(static_cast<float>(U::GetFloat(font, "FontHeightSize")));
  SetFontHeightBox(static_cast<float>(U::GetFloat(font, "FontHeightBox")));
  fFontColor = U::GetAlphaColor(U::GetObject(font, "FontColor"));
  // Records before 3100 are read without notation and binding, so the item is marked as unbound.
  if (aVersion < 3100) {
    aIsData = false;
  } else {
    const TJSONValue& data = U::GetObject(aJson, "Data");
    fField = U::GetString(data, "Field");
    fData = U::GetString(data, "Data");
    fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
    aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  }
  // Comes after the sizes, which are the starting values of the parse. A bad text must not prevent
  // the rest of the item from loading.
  if (!fData.isEmpty()) ParseNotationQuietly();
  NotifyRecalc();
  CalcBounds();
}

void TKVNBasePackage::WriteData(TZORBinaryWriter& bW)
{
  // Fields have no names in this format: order and width of each write must match ReadData. The
  // item type written here is not among the reads ReadData makes itself.
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt32(Ord(fLineType));
  bW.WriteInt32(fRadio);
  bW.WriteInt32(Ord(fStyle));
  bW.WriteSingle(fWidth);
  bW.WriteSingle(fLength);
  bW.WriteSingle(fHeight);
  bW.WriteString(fFormat);
  bW.WriteString(fNameWidth);
  bW.WriteString(fNameLength);
  bW.WriteString(fNameHeight);
  bW.WriteUInt32(fBoxColor);
  bW.WriteInt32(fFontHSizes);
  bW.WriteInt32(fFontHBox);
  bW.WriteUInt32(fFontColor);
  bW.WriteString(fField);
  bW.WriteString(fData);
  // Written in 16 bits, unlike the other ordinals; the reader takes 16 bits as well, and a
  // different width would shift whatever follows.
  bW.WriteInt16(Ord(fFillType));
}

void TKVNBasePackage::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fLineType = geoitem::ReadLineType(bR);
  fRadio = bR.ReadInt32();
  fStyle = CheckedOrdinal(bR, bR.ReadInt32(), poPartDrillDim, "die style");
  fWidth = bR.ReadSingle();
  fLength = bR.ReadSingle();
  fHeight = bR.ReadSingle();
  fFormat = bR.ReadString();
  fNameWidth = bR.ReadString();
  fNameLength = bR.ReadString();
  fNameHeight = bR.ReadString();
  fBoxColor = bR.ReadUInt32();
  fFontHSizes = bR.ReadInt32();
  fFontHBox = bR.ReadInt32();
  fFontColor = bR.ReadUInt32();
  // The binding fields must not be read for older versions, as the reads would consume bytes that
  // belong to whatever comes next.
  if (aVersion < 3100) {
    aIsData = false;
  } else {
    fField = bR.ReadString();
    fData = bR.ReadString();
    fFillType = CheckedOrdinal(bR, bR.ReadInt16(), TZORFillType::ftImg64, "fill type");
    aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  }
  if (!fData.isEmpty()) ParseNotationQuietly();
  NotifyRecalc();
  CalcBounds();
  // Placed last, when the points are read and the bounds are calculated.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
}

void TKVNBasePackage::WriteExactState(TZORBinaryWriter& bW) const
{
  // Reading a record parses the text again, which can undo sizes set by hand: if the text says 300
  // and the width was changed to 320, ReadData ends with 300. These values preserve the 320, and
  // the mirror flag, which the ordinary records do not hold. An empty text is not parsed, so it
  // needs no such correction.
  if (fData.isEmpty()) return;
  bW.WriteSingle(fWidth);
  bW.WriteSingle(fLength);
  bW.WriteSingle(fHeight);
  bW.WriteBoolean(fIsF1);
}

void TKVNBasePackage::ReadExactState(TZORBinaryReader& bR)
{
  // Has to run after ReadData, whose parse would otherwise overwrite these values. It expects all
  // four to be present, in the order written, and leaves the drill and slot lists alone.
  fWidth = bR.ReadSingle();
  fLength = bR.ReadSingle();
  fHeight = bR.ReadSingle();
  fIsF1 = bR.ReadBoolean();
  NotifyRecalc();
}

void TKVNBasePackage::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBasePackage;
  // Position 14 is the one JsonInspector gives the memo row. The lambda selects the one-argument
  // SetData, since a plain member pointer would be ambiguous between the overloads.
  if (aEdit.Is(TZORInsTypeBase::iyData, P::ipMemo, 14))
    aEdit.TextField(*this, [](T& p, const QString& v) { p.SetData(v); }, &T::Data);
  if (!aEdit.IsRow(TZORInsType::iyPackage)) return;
  const int pos = aEdit.Pos();
  // Positions count separately for each kind of property: position 1 is the width caption among
  // the texts but the width itself among the numbers.
  switch (aEdit.Prop()) {
    case P::ipText:
      if (pos == 1) aEdit.TextField(*this, &T::SetNameWidth, &T::NameWidth);
      if (pos == 2) aEdit.TextField(*this, &T::SetNameLength, &T::NameLength);
      if (pos == 3) aEdit.TextField(*this, &T::SetNameHeight, &T::NameHeight);
      if (pos == 4) aEdit.TextField(*this, &T::SetFormat, &T::Format);
      break;
    case P::ipFloat:
      if (pos == 1) aEdit.NumberField(*this, &T::SetSizeWidth, &T::SizeWidth);
      if (pos == 2) aEdit.NumberField(*this, &T::SetSizeLength, &T::SizeLength);
      if (pos == 3) aEdit.NumberField(*this, &T::SetSizeHeight, &T::SizeHeight);
      if (pos == 4) aEdit.NumberField(*this, &T::SetFontHeightSize, &T::FontHeightSize);
      if (pos == 5) aEdit.NumberField(*this, &T::SetFontHeightBox, &T::FontHeightBox);
      break;
    case P::ipColor:
      if (pos == 1) aEdit.ColourField(*this, &T::SetFontColor);
      if (pos == 2) aEdit.ColourField(*this, &T::SetBoxColor);
      break;
    case P::ipList:
      // The style goes through SetStyle, so choosing another one also parses the text again.
      if (pos == 1) aEdit.ListField(TZORPackageStyle::poPartDrillDim, *this, &T::SetStyle, &T::Style);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBasePackage::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // The parameter aIsData hides the member of the same name here; neither is used.
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBasePackage::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddBox(*this, aSingle, false);
}

void TKVNBasePackage::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBasePackage::AxisFlags() const
{
  return 3;
}
