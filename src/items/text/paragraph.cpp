/*
 * Keeps a wrapped, aligned and optionally data-bound text block in step with its box, and carries
 * it to JSON, binary records, the inspector and SVG. Setters store a value and, when it affects
 * line breaking or placement, ask for a new layout; Recalc then measures the font and rebuilds the
 * line table aTxtPoints from the text, the box and the padding. The table holds character ranges
 * into fText, so it is valid only for the text it was laid out from. Points 1 and 2 are the source
 * of the box, and CalcBounds derives fBoundsRect from them, which the SVG code reads. Both readers
 * fill the fields first, filter the stored lines against the text, and then request a layout and
 * recompute the bounds.
 */
#include "items/text/paragraph.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"
#include "items/text/paragraph_layout.h"

#include <cmath>

namespace {

// 0.2 to 4; a spacing that is not a number is single spacing.
float ClampInterline(float aValue)
{
  // This test has to come first: NaN compares false with both limits and would otherwise fall
  // through to the last return.
  if (std::isnan(aValue)) return 1.0f;
  if (aValue >= 4.0f) return 4.0f;
  if (aValue <= 0.2f) return 0.2f;
  return aValue;
}

// Pascal source shown in an item whose ID says so: the keywords bold,
// replaced in this order wherever they occur (inside longer words and inside
// earlier replacements too).
void MarkKeywords(QString& aLine)
{
  // Later words also match inside earlier ones: "constructor" is wrapped whole, then its "const"
  // and its "to" are wrapped again, giving nested but well-formed tspans. None of the words occurs
  // in the inserted markup itself, so the tags are not broken by a later pass; a new word must
  // keep that true.
  static const char* const kWords[] = {"type",     "class",     "private", "public", "constructor", "procedure",
                                       "begin",    "end",       "function", "const", "then",        "string",
                                       "property", "for",       "to",       "do"};
  for (const char* w : kWords) {
    const QString word = QLatin1String(w);
    aLine.replace(word, QStringLiteral("<tspan font-weight=\"bold\">") + word + QStringLiteral("</tspan>"));
  }
}

// Skips leading characters with a code below 33 (spaces, tabs, control characters) and looks for
// two slashes there. A comment that follows code on the same line does not count, and a blank line
// gives false.
bool IsComment(const QString& aLine)
{
  qsizetype i = 0;
  while (i < aLine.size() && aLine.at(i).unicode() < 33) ++i;
  return QStringView(aLine).mid(i).startsWith(QLatin1String("//"));
}

}  // namespace

TKVNBasePara::TKVNBasePara(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itPara, aPreview), TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 10000)
{
  Init();
}

TKVNBasePara::TKVNBasePara(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itPara, aLayer, aPreview),
      TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 10000)
{
  Init();
}

TKVNBasePara::TKVNBasePara(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, aType, aPreview), TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 10000)
{
  // The base constructor used here takes no layer, so a given one is set afterwards; with null the
  // item keeps the layer the base chose.
  if (aLayer != nullptr) fLayer = aLayer;
  Init();
}

void TKVNBasePara::Init()
{
  // No border by default; with a pen width of 0, SvgBox draws the rectangle only for its fill.
  fPenWidth = 0;
  fResize = true;
}

// ---------------------------------------------------------------- properties

void TKVNBasePara::SetText(const QString& aValue)
{
  if (aValue == fText) return;
  fText = aValue;
  NotifyRecalc();
}

void TKVNBasePara::FontChanged(TFontPart aPart)
{
  if (Measures(aPart))
    NotifyRecalc();
  else if (aPart == TFontPart::Color)
    NotifyChange();
  else
    fChanged = true;
}

void TKVNBasePara::SetInterline(float aValue)
{
  if (aValue == fInterline) return;
  // The limits are applied before storing: 0.1 becomes 0.2 and 7 becomes 4.
  fInterline = ClampInterline(aValue);
  NotifyRecalc();
}

void TKVNBasePara::SetPadding(std::int32_t& aField, float aValue)
{
  // Millimetres become whole micrometres, so 2.5 is stored as 2500 and -1 as 0. The comparison
  // below is made on the stored unit, so a change too small to alter the rounded value causes no
  // new layout.
  const std::int32_t v = std::max(0, num::Round32(static_cast<long double>(aValue) * 1000.0L));
  if (v == aField) return;
  aField = v;
  NotifyRecalc();
}

void TKVNBasePara::SetPaddingX(float aValue)
{
  SetPadding(fPaddingX, aValue);
}

void TKVNBasePara::SetPaddingY(float aValue)
{
  SetPadding(fPaddingY, aValue);
}

float TKVNBasePara::GetRadio()
{
  return ZOLab().GetVal(fRadio, false);
}

void TKVNBasePara::SetBaseRadio(std::int32_t aValue)
{
  if (aValue == fRadio) return;
  fRadio = aValue;
  // The radius plays no part in breaking or placing lines, so a change notification is enough and
  // no layout is requested.
  NotifyChange();
}

void TKVNBasePara::SetRadio(float aValue)
{
  fRadio = num::ClampToInt32(ZOLab().SetVal(aValue, false));
}

void TKVNBasePara::SetHorzAlign(TZORHorzAlign aValue)
{
  if (aValue == fHorzAlign) return;
  fHorzAlign = aValue;
  NotifyRecalc();
}

void TKVNBasePara::SetVertAlign(TZORVertAlign aValue)
{
  if (aValue == fVertAlign) return;
  fVertAlign = aValue;
  NotifyRecalc();
}

void TKVNBasePara::SetAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  fAngle = aValue;
  // The turn swaps which side of the box the lines run along, so the text must be broken again
  // even though the box keeps its size.
  NotifyRecalc();
  CalcBounds();
}

void TKVNBasePara::SetWidth(float aValue)
{
  TKVN2DItem::SetWidth(aValue);
  CalcBounds();
  NotifyRecalc();
}

void TKVNBasePara::SetHeight(float aValue)
{
  TKVN2DItem::SetHeight(aValue);
  // CalcBounds itself requests the new layout when the box size has changed, so none is requested
  // here.
  CalcBounds();
}

TZORSPoint TKVNBasePara::Position(const TKVNBaseDraw& drw)
{
  // This is point 1 as stored, which need not be the top-left corner: only fBoundsRect is
  // normalised.
  const TZORPto p = GetPoint(1);
  return {p.DrawX(drw), p.DrawY(drw)};
}

QString TKVNBasePara::LineText(std::size_t aIndex) const
{
  // An index past the end of the table gives an empty string.
  return aIndex < aTxtPoints.size() ? TxtLineText(fText, aTxtPoints[aIndex]) : QString();
}

std::int64_t TKVNBasePara::AreaWidth()
{
  const bool upright = fAngle == TZORAngle::ag0 || fAngle == TZORAngle::ag180;
  // For a box 50000 wide and 20000 high on paper with paddings of 2000 and 1000, this gives 46000
  // upright and 18000 at 90 or 270 degrees; AreaHeight gives the other value. The factor 2LL makes
  // the doubling 64-bit. The result is negative when the paddings exceed the box, so callers must
  // allow for that.
  return upright ? BaseScaleWidth() - 2LL * fPaddingX : BaseScaleHeight() - 2LL * fPaddingY;
}

std::int64_t TKVNBasePara::AreaHeight()
{
  const bool upright = fAngle == TZORAngle::ag0 || fAngle == TZORAngle::ag180;
  return upright ? BaseScaleHeight() - 2LL * fPaddingY : BaseScaleWidth() - 2LL * fPaddingX;
}

// ---------------------------------------------------------------- data binding

TZORFillType TKVNBasePara::FillType()
{
  // While the document's data is not linked, a bound paragraph reports no binding. The stored
  // fFillType is untouched, so the records and SymFillName still carry the binding.
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBasePara::SymFillName()
{
  return AddFillPrefix(fFillType, fField);
}

void TKVNBasePara::SetData(TZORFillType aType, const QString& aName, const QString& aFormat)
{
  textitem::ParseBinding(aType, aName, fFillType, fField);
  fFormat = aFormat;
  const bool bound = fFillType != TZORFillType::ftNone;
  // The field's name is the text shown at design time: its lines are laid
  // out again, or the record would keep those of the text before.
  const bool newText = bound && fText != fField;
  // The comparison above must be made before this assignment, or it would find the two equal and
  // skip the layout. Removing a binding leaves the text as it was.
  if (bound) fText = fField;
  // A fill type without a field name does not count as data.
  aIsData = bound && !fField.isEmpty();
  if (newText) NotifyRecalc();
  NotifyOwner(TZONotice::noDragEnded);
}

bool TKVNBasePara::GetIsData()
{
  return aIsData && ZOLab().Data()->IsValidData(fFillType, fField);
}

void TKVNBasePara::RefreshData(bool aRecalc)
{
  const TZORFillType fill = FillType();
  // When the field is not valid in the current data, the text stays as it is.
  if (ZOLab().Data()->IsValidData(fill, fField)) fText = textitem::BoundValue(ZOLab(), fill, fField, fFormat);
  // With aRecalc false the line table still describes the previous text, so the caller must lay
  // the text out before using the lines.
  if (aRecalc) Recalc(2);
}

// ---------------------------------------------------------------- layout

void TKVNBasePara::MeasureItemFont()
{
  // These metrics are a cache for the current font: line size, ascent and descent feed the layout,
  // the ascent also places SVG baselines, and the ratio scales the SVG font size. They are out of
  // date after a font change until this runs again.
  const TZORFontMeasure m = MeasureFont(Font());
  fAscent = m.Ascent;
  fDescent = m.Descent;
  fPosUnderline = m.PosUnderline;
  fLineSize = m.LineSize;
  fRatio = m.Ratio;
}

void TKVNBasePara::Recalc(std::uint8_t aMode)
{
  // Must run before the layout call below, which takes the line size, ascent and descent from the
  // fields set here.
  MeasureItemFont();
  const TZORTextFont font = Font();
  // The callback holds the local font by reference, so it must not be kept beyond this call.
  const TZORTextWidth width = [&](const QString& aText) { return MeasureText(font, aText); };
  // The layout works inside the text area: the padding is added once, by
  // whoever places the lines.
  const bool upright = fAngle == TZORAngle::ag0 || fAngle == TZORAngle::ag180;
  const std::int64_t across = upright ? BaseScaleHeight() : BaseScaleWidth();
  // The limit below tells two cases apart by the side before padding. A box 3000 high with a
  // padding of 2000 has an area height of -1000, which is raised to 1; a box of height 0 keeps its
  // value below 1 and so has no limit.
  std::int64_t height = AreaHeight();
  // A box smaller than its padding has no room; only a box of no height
  // lays the text out without a limit.
  if (across > 0 && height < 1) height = 1;
  // The two zeros are the starting offsets, so the stored line positions are relative to the text
  // area. The 64-bit sizes are clamped to 32 bits rather than cut off, since truncation could turn
  // a huge box into a small or negative one.
  CalcTxtPts(fText, width, {fLineSize, fAscent, fDescent}, aTxtPoints, num::ClampToInt32(AreaWidth()),
             num::ClampToInt32(height), 0, 0, fHorzAlign, fVertAlign, fInterline);
}

void TKVNBasePara::CalcBounds()
{
  // The old box is copied before it is replaced, because the size comparison below needs both.
  const TZORRect old = fBoundsRect;
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  // Points 1 and 2 may lie in any order, for example after dragging one past the other; the
  // minimum and maximum put the edges the right way round.
  fBoundsRect = TZORRect::Create(std::min(p1.bX, p2.bX), std::min(p1.bY, p2.bY), std::max(p1.bX, p2.bX),
                                 std::max(p1.bY, p2.bY));
  // Only a change of size requests a layout here, not a mere shift. While the label is reading
  // nothing is requested; ReadJson and ReadData make that request themselves.
  if (!ZOLab().States().Contains(TKorvaneState::lsReading) &&
      (old.Width() != fBoundsRect.Width() || old.Height() != fBoundsRect.Height()))
    NotifyRecalc();
}

TZORBase TKVNBasePara::CenterPoint()
{
  const TZORRect& b = fBoundsRect;
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

float TKVNBasePara::GetPosX()
{
  return ZOLab().GetRefX(fBoundsRect, fAngle, fHorzAlign, fVertAlign);
}

float TKVNBasePara::GetPosY()
{
  return ZOLab().GetRefY(fBoundsRect, fAngle, fHorzAlign, fVertAlign);
}

void TKVNBasePara::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // The intersection can only remove groups, so running it over several items in turn leaves the
  // groups they all support.
  aPropsBase &= TZORInpectorBaseTypes{iyID,     iyLayer, iyFont,  iyBack, iyTwoPoint, iyBorder,        iyAngle,
                                      iyData,   iyRadio, iyMemo,  iyPadding,          iyAlignHorzVert, iyWidthHeight};
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBasePara::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["Font"] = WriteFontJson();
  j["Radio"] = num::RoundTo(GetRadio(), 3);
  // Paddings are written in millimetres, so a stored 2500 becomes 2.5, and SetPaddingX turns it
  // back into 2500 on reading.
  j["PaddingX"] = num::RoundTo(fPaddingX / 1000.0L, 3);
  j["PaddingY"] = num::RoundTo(fPaddingY / 1000.0L, 3);
  j["BackColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  j["Text"] = fText.toStdString();
  j["Data"] = textitem::DataJson(fField, fFormat, fFillType);
  j["Interline"] = num::RoundTo(fInterline, 2);
  j["IncreaseHeight"] = fIncHeight;
  j["DecreaseHeight"] = fDecHeight;
  TJSONValue& lines = j["TextPos"] = TJSONValue::array();
  // FromPos counts from 1. ToPos is a number of characters, not an end position, as the check in
  // KeepValidLines shows.
  for (const TZORTxtInf& l : aTxtPoints)
    lines.push_back(TJSONValue{{"FromPos", l.txF}, {"ToPos", l.txT}, {"BaseX", l.bX}, {"BaseY", l.bY}});
  return j;
}

void TKVNBasePara::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fHorzAlign = JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify);
  fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
  SetRadio(static_cast<float>(TJSONUtils::GetFloat(aJson, "Radio")));
  SetPaddingX(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  SetPaddingY(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  ReadFontJson(font);
  SetFontHeight(static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight")));
  // Holds only until the next Recalc, which measures the font and sets the line size again.
  fLineSize = TJSONUtils::GetInt(aJson, "LineSize");
  SetInterline(static_cast<float>(TJSONUtils::GetFloat(aJson, "Interline")));
  fIncHeight = TJSONUtils::GetBool(aJson, "IncreaseHeight");
  fDecHeight = TJSONUtils::GetBool(aJson, "DecreaseHeight");
  // Assigned directly, because SetText is virtual and a descendant's version would run instead.
  // The text must be in place before KeepValidLines, which checks the lines against its length.
  fText = TJSONUtils::GetString(aJson, "Text");
  const TJSONValue& data = TJSONUtils::GetObject(aJson, "Data");
  fField = TJSONUtils::GetString(data, "Field");
  fFormat = TJSONUtils::GetString(data, "Format");
  fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  TxtLines lines;
  for (const TJSONValue& l : TJSONUtils::GetArray(aJson, "TextPos"))
    lines.push_back({TJSONUtils::GetInt(l, "FromPos"), TJSONUtils::GetInt(l, "ToPos"), TJSONUtils::GetInt64(l, "BaseX"),
                     TJSONUtils::GetInt64(l, "BaseY")});
  KeepValidLines(std::move(lines));
  NotifyRecalc();
  CalcBounds();
}

void TKVNBasePara::KeepValidLines(TxtLines aLines)
{
  // The table is laid out again at once; a line that does not lie within
  // the text (a damaged or hand-made file) is dropped rather than read past
  // the text's end.
  const auto length = static_cast<std::int64_t>(fText.size());
  aTxtPoints.clear();
  // With a text of 10 characters, a line from 8 with 3 characters ends at 7 + 3 = 10 and is kept;
  // with 4 characters it ends at 11 and is dropped. The sum is made in 64 bits so that large
  // damaged values cannot wrap round and pass. Empty lines are kept.
  for (const TZORTxtInf& l : aLines)
    if (l.txF >= 1 && l.txT >= 0 && static_cast<std::int64_t>(l.txF) - 1 + l.txT <= length) aTxtPoints.push_back(l);
}

void TKVNBasePara::WriteData(TZORBinaryWriter& bW)
{
  // ReadData does not read this code back: it starts with the base item's part, so the code must
  // already have been consumed from the stream. From there on, the order and width of the fields
  // must match ReadData exactly.
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt32(fFontHeight);
  // Unlike the JSON record, which converts to document units and millimetres and rounds, this one
  // stores the integer base values unchanged.
  bW.WriteInt32(fRadio);
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteSingle(fInterline);
  WriteFontStyles(bW);
  bW.WriteUInt32(fFontColor);
  bW.WriteString(fText);
  bW.WriteString(fField);
  bW.WriteString(fFormat);
  bW.WriteBoolean(fIncHeight);
  bW.WriteBoolean(fDecHeight);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fFillType)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
  bW.WriteInt32(static_cast<std::int32_t>(aTxtPoints.size()));
  for (const TZORTxtInf& l : aTxtPoints) {
    // Each line is 4 + 4 + 8 + 8 = 24 bytes, the size ReadData gives to ReadCount; a changed field
    // needs that number changed too.
    bW.WriteInt32(l.txF);
    bW.WriteInt32(l.txT);
    bW.WriteInt64(l.bX);
    bW.WriteInt64(l.bY);
  }
}

void TKVNBasePara::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  // The fields are set directly here, without the setters, so the limits the setters would apply
  // are repeated for height, paddings and spacing.
  fFontHeight = textitem::ClampFontHeight(bR.ReadInt32());
  fRadio = bR.ReadInt32();
  fPaddingX = std::max(0, bR.ReadInt32());
  fPaddingY = std::max(0, bR.ReadInt32());
  fInterline = ClampInterline(bR.ReadSingle());
  ReadFontStyles(bR);
  fFontColor = bR.ReadUInt32();
  fText = bR.ReadString();
  fField = bR.ReadString();
  fFormat = bR.ReadString();
  fIncHeight = bR.ReadBoolean();
  fDecHeight = bR.ReadBoolean();
  fFillType = textitem::ReadFillType(bR);
  fHorzAlign = textitem::ReadHorzAlign(bR);
  fVertAlign = textitem::ReadVertAlign(bR);
  // Each line takes 24 bytes: a count beyond what remains is a damaged record.
  const std::int32_t n = bR.ReadCount(24);
  TxtLines lines(static_cast<std::size_t>(n));
  for (TZORTxtInf& l : lines) {
    l.txF = bR.ReadInt32();
    l.txT = bR.ReadInt32();
    l.bX = bR.ReadInt64();
    l.bY = bR.ReadInt64();
  }
  KeepValidLines(std::move(lines));
  // Comes before CalcBounds, so that the box is computed from the points as pasting leaves them.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  NotifyRecalc();
  CalcBounds();
}

void TKVNBasePara::ParagraphRows(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA, bool aMemo)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  // A group is added only if it is allowed and jA has no such row yet, which keeps a row already
  // present from appearing twice.
  const auto wanted = [&](TZORInsTypeBase aGroup) {
    return aPropsBase.Contains(aGroup) && TJSONUtils::NotPropExists(jA, 1, Ord(aGroup));
  };
  // Tested without the check for an existing row: the radius is added to the border group even
  // when jA already holds border rows.
  if (aPropsBase.Contains(iyBorder)) {
    TJSONUtils::AddPropRadio(jA, 0, geoitem::MaxCornerRadius(*this), GetRadio(), 3, 1, iyBorder, TZORUnits::unMM);
  }
  if (wanted(iyBack)) TJSONUtils::AddPropBack(jA, fBackColor, fFill, 1, 2, 2);
  // The height is taken from TKVN2DItem by name, so a descendant's override of GetHeight has no
  // effect on this row, while GetWidth is still dispatched virtually.
  if (wanted(iyWidthHeight))
    TJSONUtils::AddPropWidthHeight(jA, GetWidth(), TKVN2DItem::GetHeight(), DrawScale(), 0, 0, LabelWidth(),
                                   LabelHeight(), Units());
  if (wanted(iyPadding)) TJSONUtils::AddPropPadding(jA, GetPaddingX(), GetPaddingY());
  if (wanted(iyFont))
    TJSONUtils::AddPropFont(jA, fFontName, FontHeight(), static_cast<float>(num::RoundTo(fInterline, 2)),
                            fFontColor, fBold, fItalic, fUnderline, 1, 1, 3, 2, 4, 5, 6);
  if (wanted(iyAngle)) TJSONUtils::AddPropAngle(jA, fAngle, QString(), false, false, TZORNutriType::ntStyle1);
  if (wanted(iyData)) TJSONUtils::AddPropData(jA, SymFillName(), fFormat, TZOListProp::lpField, 1, 2);
  if (wanted(iyAlignHorzVert)) TJSONUtils::AddPropAlignHV(jA, fHorzAlign, fVertAlign, 1);
  // Position 1 in the memo group is the one ApplyKindProp answers to; the two must stay the same.
  if (aMemo && wanted(iyMemo)) TJSONUtils::AddPropMemo(jA, TKVNMsg::GetPropValue(QStringLiteral("Text")), fText, 1);
}

void TKVNBasePara::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  ParagraphRows(aPropsBase, aProps, jA, true);
}

// ---------------------------------------------------------------- SVG

void TKVNBasePara::SvgOrigin(float& aX, float& aY)
{
  // Millimetres on paper for everything: positions divided by 1000 times
  // the drawing scale, lengths on paper (the paddings) by 1000, whatever
  // the turn and the document's unit.
  const long double D = 1000.0L * DrawScale();
  const TZORRect& b = fBoundsRect;
  const long double px = fPaddingX / 1000.0L;
  const long double py = fPaddingY / 1000.0L;
  // With a drawing scale of 2, a left edge at 40000 and a padding of 3000 give 40000 / 2000 + 3 =
  // 23 mm. The padding is not divided by the scale.
  long double x = b.Left / D + px;
  long double y = b.Top / D + py;
  // The start corner moves with the turn: top left at 0, bottom left at 90, bottom right at 180
  // and top right at 270. The padding is always applied inwards, hence subtracted at right and
  // bottom edges.
  switch (fAngle) {
    case TZORAngle::ag0: break;
    case TZORAngle::ag90: y = b.Bottom / D - py; break;
    case TZORAngle::ag180:
      x = b.Right / D - px;
      y = b.Bottom / D - py;
      break;
    case TZORAngle::ag270: x = b.Right / D - px; break;
  }
  aX = num::AsSingle(x);
  aY = num::AsSingle(y);
}

void TKVNBasePara::SvgBox(QStringList& svg, TZORExportSVG ExportType, float Factor)
{
  if (fPenWidth <= 0 && !fFill) return;
  const auto num = [&](long double aValue) { return textitem::SvgNumber(ExportType, Factor, aValue); };
  const long double D = 1000.0L * DrawScale();
  const TZORRect& b = fBoundsRect;
  // The radius is a length of the drawing like the box, and negative radii
  // (which SVG refuses) give square corners.
  const QString rx = fRadio > 0 ? QStringLiteral(" rx=\"") + num(fRadio / D) + QStringLiteral("\" ")
                                : QStringLiteral(" ");
  // A bordered box without a fill needs an explicit "none", since SVG fills shapes with black by
  // default.
  const QString fill = fFill ? SvgFill(fBackColor, true) : QStringLiteral(" fill=\"none\" ");
  svg << QStringLiteral("<rect x=\"") + num(b.Left / D) + QStringLiteral("\" y=\"") + num(b.Top / D) +
             QStringLiteral("\" width=\"") + num(b.Width() / D) + QStringLiteral("\" height=\"") + num(b.Height() / D) +
             QStringLiteral("\" ") + rx + fill +
             geoitem::SvgStrokeAttributes(fColor, GetPenWidth(), TZOLineType::iiSolid) + QStringLiteral("/>");
}

void TKVNBasePara::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                            bool attrID)
{
  // Written before the text because SVG paints in document order and a filled box would otherwise
  // cover the lines. It also comes before the empty-text return, so an empty paragraph still shows
  // its box.
  SvgBox(svg, ExportType, Factor);
  if (fText.isEmpty()) return;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto num = [&](long double aValue) { return textitem::SvgNumber(ExportType, Factor, aValue); };
  float x0 = 0;
  float y0 = 0;
  SvgOrigin(x0, y0);
  // SVG places text by its baseline, while the table holds the top of each line, so the ascent is
  // added across the line direction.
  const long double A = fAscent / 1000.0L;
  const bool pascal = ID().contains(QLatin1String("pascal"));
  // Built once because it is the same for every line. It starts with the quote that closes the y
  // attribute, so it must directly follow the y value when the element is put together.
  const QString head = QStringLiteral("\" font-family=\"") + XmlEscape(fFontName) +
                       SvgFontStyle(fBold, fItalic, fUnderline) + QStringLiteral("\" font-size=\"") +
                       num(fFontHeight / 1000.0L * fRatio) + QStringLiteral("\" ");
  for (const TZORTxtInf& l : aTxtPoints) {
    const long double bx = l.bX / 1000.0L;
    const long double by = l.bY / 1000.0L;
    long double x = x0 + bx;
    long double y = y0 + by + A;
    // Turns the offset (bx, by + A) about the start corner. With x0 = 10, y0 = 50, bx = 2, by = 5
    // and A = 3, the baseline starts at (12, 58) upright, (18, 48) at 90, (8, 42) at 180 and (2,
    // 52) at 270.
    switch (fAngle) {
      case TZORAngle::ag0: break;
      case TZORAngle::ag90:
        x = x0 + by + A;
        y = y0 - bx;
        break;
      case TZORAngle::ag180:
        x = x0 - bx;
        y = y0 - by - A;
        break;
      case TZORAngle::ag270:
        x = x0 - by - A;
        y = y0 + bx;
        break;
    }
    const QString sx = num(x);
    const QString sy = num(y);
    // The line turns about its own start point, so x and y stay valid as computed above. The angle
    // is negative because positive SVG rotations run clockwise, while at 90 degrees this text runs
    // upwards.
    const QString transform =
        fAngle == TZORAngle::ag0 ? QString()
                                 : QStringLiteral(" transform=\"rotate(-%1 %2 %3)\"").arg(90 * Ord(fAngle)).arg(sx, sy);
    const QString raw = TxtLineText(fText, l);
    QString line = XmlEscape(raw);
    TAlphaColor colour = fFontColor;
    if (pascal) {
      if (IsComment(raw)) colour = 0xFF008000;
      // Must follow XmlEscape, or the inserted tags would be escaped and shown as text. It runs
      // for comment lines too, so keywords in them are bold as well.
      MarkKeywords(line);
    }
    // Preserving space keeps the indentation and runs of blanks that SVG would otherwise collapse.
    svg << QStringLiteral("<text") + id + QStringLiteral(" x=\"") + sx + QStringLiteral("\" y=\"") + sy + head +
               SvgFill(colour, true) + transform + QStringLiteral(" xml:space=\"preserve\">") + line +
               QStringLiteral("</text>");
  }
}

// The text field of the memo row, whatever kind of field the inspector sends.
void TKVNBasePara::ApplyKindProp(TKVNPropEdit& aEdit)
{
  if (!aEdit.IsRow(TZORInsTypeBase::iyMemo) || aEdit.Pos() != 1) return;
  // The virtual setter is used, so a descendant applies its own handling; the text then handed
  // back to the edit is what the item holds afterwards, not the raw request.
  SetText(aEdit.ReqTxt());
  aEdit.Txt(GetText());
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBasePara::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBasePara::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddBox(*this, aSingle, false);
}

void TKVNBasePara::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBasePara::AxisFlags() const
{
  return 3;
}
