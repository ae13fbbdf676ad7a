/*
 * Holds a Nutri-Score label item: a rounded box with an optional title and a strip of five graded
 * cells, A to E, one of them selected. The score is kept as a letter and handed to Layout and the
 * inspector as an index from 0 to 4, which also picks the grade's colour. It can be set directly,
 * read from a record, or replaced by RefreshData from bound data. WriteSVG resolves units and
 * colours, asks Layout for the title and cell rectangles, and paints them in the order Layout
 * returns. The JSON and binary records carry the same settings, and inspector edits come back
 * through ApplyKindProp.
 */
#include "items/geometry/base_nutri.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/placement.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cstdint>

namespace {

// Capitals only: a lower-case letter fails here, so a caller that wants to accept one has to raise
// it first, as LetterOf does.
bool IsGrade(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('E'); }

// The position in this table is the grade index of fColors. WriteJson and ReadJson both walk it,
// so changing a key or the order changes how stored files are read.
const char* const kColorKeys[5] = {"A-Color", "B-Color", "C-Color", "D-Color", "E-Color"};

}  // namespace

TKVNBaseNutri::TKVNBaseNutri(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBoundBox(aOwner, TZORItemType::itNutriScore, aPreview)
{
}

TKVNBaseNutri::TKVNBaseNutri(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBoundBox(aOwner, TZORItemType::itNutriScore, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

void TKVNBaseNutri::SetGap(float aValue) { fGap = num::ClampToInt32(MMToBase(aValue)); }
// Takes millimetres and keeps base units, clamped to 32 bits because WriteData stores the field as
// an Int32.
void TKVNBaseNutri::SetGapValue(float aValue) { fGapValue = num::ClampToInt32(MMToBase(aValue)); }
void TKVNBaseNutri::SetMargin(float aValue) { fMargin = num::ClampToInt32(MMToBase(aValue)); }

TAlphaColor TKVNBaseNutri::GradeColor(int aIndex) const
{
  // An index out of range reads the nearest grade, so 7 gives the colour of E, while SetGradeColor
  // ignores such an index instead of recolouring a neighbour.
  return fColors[static_cast<std::size_t>(std::clamp(aIndex, 0, 4))];
}

void TKVNBaseNutri::SetGradeColor(int aIndex, TAlphaColor aValue)
{
  if (aIndex >= 0 && aIndex < 5) fColors[static_cast<std::size_t>(aIndex)] = aValue;
}

void TKVNBaseNutri::SetValue(QChar aValue)
{
  // Keeps fValue within A to E whatever comes in. The case is not folded, so 'c' is stored as A.
  fValue = IsGrade(aValue) ? aValue : QLatin1Char('A');
}

int TKVNBaseNutri::ValChar() const
{
  // B has no case of its own and is answered by the default branch.
  switch (fValue.unicode()) {
    case u'A': return 0;
    case u'C': return 2;
    case u'D': return 3;
    case u'E': return 4;
    default: return 1;
  }
}

void TKVNBaseNutri::SetValChar(int aValue)
{
  // Index 3 gives 'A' + 3, which is D. Zero, negative numbers and anything above 4 give A, so the
  // stored letter stays a valid grade.
  fValue = QLatin1Char(aValue >= 1 && aValue <= 4 ? static_cast<char>('A' + aValue) : 'A');
}

float TKVNBaseNutri::InnerRadio()
{
  return ZOLab().GetVal(fInnerRadio, false);
}

void TKVNBaseNutri::SetInnerRadio(float aValue)
{
  // The corner radius of a cell may reach a twelfth of the item's current width: at width 60 a
  // request for 8 is stored as 5. The width must therefore be set before this is called.
  const float limit = GetWidth() / 12;
  fInnerRadio = num::ClampToInt32(ZOLab().SetVal(aValue > limit ? limit : aValue, false));
}

void TKVNBaseNutri::SetAngle(TZORAngle aValue)
{
  // An unchanged angle returns early and spares the recalculation of the bounds.
  if (aValue == fAngle) return;
  fAngle = aValue;
  CalcBounds();
}

float TKVNBaseNutri::GetRadio()
{
  return ZOLab().GetVal(fRadio, false);
}

void TKVNBaseNutri::SetRadio(float aValue)
{
  // Half the height is the limit for the outer corners, so a box 40 high takes at most 20. Like
  // SetInnerRadio, this depends on the box being set first.
  const float limit = GetHeight() / 2;
  fRadio = num::ClampToInt32(ZOLab().SetVal(aValue > limit ? limit : aValue, false));
}

// ---------------------------------------------------------------- data

QChar TKVNBaseNutri::LetterOf(const QString& aValue)
{
  // Only the first character counts, raised to upper case: "d" gives D and "Beta" gives B. Empty
  // text becomes a null character, which fails IsGrade and ends as A.
  const QChar c = aValue.isEmpty() ? QChar() : aValue.front().toUpper();
  return IsGrade(c) ? c : QLatin1Char('A');
}

void TKVNBaseNutri::RefreshData()
{
  const TZORFillType fill = FillType();
  // Without a binding or without loaded data the score set by hand stays. Once both exist it is
  // overwritten, and data that does not start with a grade letter turns it into A.
  if (fill == TZORFillType::ftNone || !ZOLab().Data()->HasData()) return;
  fValue = LetterOf(ZOLab().DataValue(FillName(), QString(), fill));
}

TZORBase TKVNBaseNutri::CenterPoint()
{
  return geoitem::BoxCentre(fBoundsRect);
}

void TKVNBaseNutri::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Both sets are narrowed by intersection and nothing is added, so after several items have been
  // asked only the properties they all support remain.
  aPropsBase &=
      TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyAngle, iyData, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyNutriScore};
}

void TKVNBaseNutri::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                  TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  const TZORUnits units = Units();
  const std::int64_t scale = DrawScale();
  // The NotPropExists tests here and below keep a row from being added again when jA already has
  // it.
  if (aPropsBase.Contains(iyWidthHeight) && TJSONUtils::NotPropExists(jA, 1, Ord(iyWidthHeight)))
    TJSONUtils::AddPropWidthHeight(jA, GetWidth(), GetHeight(), scale, 0, 0, LabelWidth(), LabelHeight(), units);
  // The range offered depends on the label, half of its longer side, not on the item. SetRadio
  // cuts the chosen value to half the item's height afterwards.
  if (aPropsBase.Contains(iyBorder))
    TJSONUtils::AddPropRadio(jA, 0, std::max(LabelWidth() / 2, LabelHeight() / 2), GetRadio(), 3, scale, iyBorder,
                             units);
  if (aProps.Contains(TZORInsType::iyNutriScore) &&
      TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyNutriScore)))
    TJSONUtils::AddPropNutri(jA, fTitle, Margin(), Gap(), GapValue(), InnerRadio(), fValueColor, fTitleColor,
                             fCharColor, fColors[0], fColors[1], fColors[2], fColors[3], fColors[4], fShowTitle,
                             fBlackWhite);
  if (aPropsBase.Contains(iyData) && TJSONUtils::NotPropExists(jA, 1, Ord(iyData)))
    TJSONUtils::AddPropDataNutri(jA, SymFillName(), 1, 2, ValChar());
  // The style travels with the angle row, which is why ApplyKindProp receives a style change as an
  // iyAngle edit.
  if (aPropsBase.Contains(iyAngle) && TJSONUtils::NotPropExists(jA, 1, Ord(iyAngle)))
    TJSONUtils::AddPropAngle(jA, fAngle, QString(), false, true, fNutriType);
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseNutri::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["NutriType"] = Ord(fNutriType);
  j["Value"] = QString(fValue).toStdString();
  for (int k = 0; k < 5; ++k) j[kColorKeys[k]] = TJSONUtils::SetAlphaColor(fColors[static_cast<std::size_t>(k)]);
  j["TitleColor"] = TJSONUtils::SetAlphaColor(fTitleColor);
  j["CharColor"] = TJSONUtils::SetAlphaColor(fCharColor);
  j["ValueColor"] = TJSONUtils::SetAlphaColor(fValueColor);
  // Lengths go out through the getters, rounded to three decimals, whereas WriteData stores the
  // integer fields themselves.
  j["Radio"] = num::RoundTo(GetRadio(), 3);
  j["CharRadio"] = num::RoundTo(InnerRadio(), 3);
  j["Gap"] = num::RoundTo(Gap(), 3);
  j["GapValue"] = num::RoundTo(GapValue(), 3);
  j["Margin"] = num::RoundTo(Margin(), 3);
  j["ShowTitle"] = fShowTitle;
  j["Title"] = fTitle.toStdString();
  j["TitleAlign"] = Ord(fTitleAlign);
  j["BlackWhite"] = fBlackWhite;
  j["Data"] = BindingJson();
  return j;
}

void TKVNBaseNutri::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fNutriType = JsonOrdinal(aJson, "NutriType", TZORNutriType::ntStyle2);
  // An empty or missing value gives A.
  const QString value = TJSONUtils::GetString(aJson, "Value");
  // SetValue does not fold case, so the file has to hold a capital; "b" is read as A.
  SetValue(value.isEmpty() ? QChar() : value.front());
  for (int k = 0; k < 5; ++k)
    fColors[static_cast<std::size_t>(k)] = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, kColorKeys[k]));
  fTitleColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "TitleColor"));
  fCharColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "CharColor"));
  fValueColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "ValueColor"));
  // Through the clamping setters, against the box read before them.
  SetRadio(static_cast<float>(TJSONUtils::GetFloat(aJson, "Radio")));
  SetInnerRadio(static_cast<float>(TJSONUtils::GetFloat(aJson, "CharRadio")));
  SetGap(static_cast<float>(TJSONUtils::GetFloat(aJson, "Gap")));
  SetGapValue(static_cast<float>(TJSONUtils::GetFloat(aJson, "GapValue")));
  SetMargin(static_cast<float>(TJSONUtils::GetFloat(aJson, "Margin")));
  fTitle = TJSONUtils::GetString(aJson, "Title");
  fShowTitle = TJSONUtils::GetBool(aJson, "ShowTitle");
  fTitleAlign = JsonOrdinal(aJson, "TitleAlign", TZORHorzAlign::haJustify);
  fBlackWhite = TJSONUtils::GetBool(aJson, "BlackWhite");
  ReadBindingJson(aJson);
  // Runs last, when the angle and the box have their final values.
  CalcBounds();
}

void TKVNBaseNutri::WriteData(TZORBinaryWriter& bW)
{
  // The type code goes ahead of the common record. ReadData does not read it, so its caller must
  // already have consumed it. From there on the order and width of each field must match ReadData
  // exactly, since nothing in the stream marks where a field begins.
  bW.WriteInt32(Ord(ItemType()));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fNutriType)));
  // The score is always one of A to E: one byte in UTF-8.
  bW.WriteUInt8(static_cast<std::uint8_t>(fValue.toLatin1()));
  bW.WriteInt32(fMargin);
  bW.WriteInt32(fGap);
  bW.WriteInt32(fGapValue);
  bW.WriteInt32(fRadio);
  bW.WriteInt32(fInnerRadio);
  for (TAlphaColor c : fColors) bW.WriteUInt32(c);
  bW.WriteUInt32(fTitleColor);
  bW.WriteUInt32(fCharColor);
  bW.WriteUInt32(fValueColor);
  WriteBinding(bW);
  bW.WriteString(fTitle);
  bW.WriteBoolean(fShowTitle);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fTitleAlign)));
  bW.WriteBoolean(fBlackWhite);
}

void TKVNBaseNutri::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fNutriType = CheckedOrdinal(bR, bR.ReadInt16(), TZORNutriType::ntStyle2, "Nutri-Score style");
  // One character in UTF-8: a lead byte and its continuation bytes.
  const std::uint8_t lead = bR.ReadUInt8();
  QByteArray utf8(1, static_cast<char>(lead));
  // The lead byte tells how many bytes follow: 'C' is 0x43 and has none, 0xE2 has two. Reading
  // them all keeps the following fields aligned even when the character is no grade and SetValue
  // replaces it with A.
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  utf8 += bR.ReadRaw(more);
  const QString letter = QString::fromUtf8(utf8);
  SetValue(letter.isEmpty() ? QChar() : letter.front());
  fMargin = bR.ReadInt32();
  fGap = bR.ReadInt32();
  fGapValue = bR.ReadInt32();
  fRadio = bR.ReadInt32();
  fInnerRadio = bR.ReadInt32();
  for (TAlphaColor& c : fColors) c = bR.ReadUInt32();
  fTitleColor = bR.ReadUInt32();
  fCharColor = bR.ReadUInt32();
  fValueColor = bR.ReadUInt32();
  ReadBinding(bR);
  fTitle = bR.ReadString();
  fShowTitle = bR.ReadBoolean();
  fTitleAlign = CheckedOrdinal(bR, bR.ReadInt16(), TZORHorzAlign::haJustify, "title alignment");
  fBlackWhite = bR.ReadBoolean();
  FinishRead(aReadType);
}

// ---------------------------------------------------------------- layout

TKVNBaseNutri::TLayout TKVNBaseNutri::Layout(TRectF aBody, float aGap, float aGv, bool aShowTitle,
                                             TZORNutriType aStyle, TZORAngle aAngle, int aScore)
{
  // Computes from its arguments, all in one unit. An early return still gives a usable result: no
  // cells, and the title if it was already placed.
  TLayout l;
  const float w = aBody.Right - aBody.Left;
  const float h = aBody.Bottom - aBody.Top;
  // Written as a negated test so that NaN is rejected too. A margin of more than half the box
  // makes a side negative and ends here.
  if (!(w > 0) || !(h > 0)) return l;
  if (aShowTitle) {
    // The title's quarter turns: the style folds into the angle.
    const int turn = (static_cast<int>(aAngle) + (aStyle == TZORNutriType::ntStyle2 ? 1 : 0)) & 3;
    // The turn wraps at four: angle ordinal 3 with ntStyle2 gives 4 & 3, which is 0, an upright
    // title.
    l.HasTitle = true;
    l.TitleTurn = turn;
    // The title takes a third of the side it stacks along, the height for even turns and the width
    // for odd ones, less the value gap: a height of 30 with a gap of 1 gives 9.
    l.TitleSize = (turn % 2 == 0 ? h : w) / 3 - aGv;
    // Uses w and h of the whole body, so it has to come before NutriBodyRect adjusts aBody for the
    // cells.
    NutriTitleOrigin(aAngle, aStyle, aBody.Left, aBody.Top, w, h, l.TitleX, l.TitleY);
    NutriBodyRect(aBody, aAngle, aStyle);
  }
  // Leaves room on every side for the selected cell, which is enlarged by the same aGv below and
  // would otherwise stick out of the body.
  aBody.Left += aGv;
  aBody.Top += aGv;
  aBody.Right -= aGv;
  aBody.Bottom -= aGv;
  float s = NutriStripLength(aBody, aAngle, aStyle, aGap) / 5;
  if (!(s > 0) || aBody.Right <= aBody.Left || aBody.Bottom <= aBody.Top) return l;
  TRectF cell;
  NutriStripRect(aBody, aStyle, aAngle, s, cell);
  if (!(s > 0)) return l;
  l.CellSize = s;
  const int score = aScore >= 0 && aScore < 5 ? aScore : 0;
  // Held back until the loop ends so that it is the last in the list. Later elements are painted
  // over earlier ones, and with aGv larger than aGap the enlarged cell overlaps its neighbours.
  TCell selected;
  for (int k = 0; k < 5; ++k) {
    if (k == score) {
      // Grows by aGv on each side, so 10 to 20 with a gap of 2 becomes 8 to 22. The cell variable
      // itself stays unenlarged, which keeps the remaining steps even.
      selected.Rect = {cell.Left - aGv, cell.Top - aGv, cell.Right + aGv, cell.Bottom + aGv};
      selected.Letter = k;
      selected.Selected = true;
    } else {
      l.Cells.push_back({cell, k, false});
    }
    // Advances by one cell and one gap: with s 10 and aGap 2 the cells start at offsets 0, 12, 24,
    // 36 and 48.
    NutriStepRect(cell, aAngle, aStyle, false, s + aGap);
  }
  l.Cells.push_back(selected);
  return l;
}

// ---------------------------------------------------------------- SVG

void TKVNBaseNutri::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                             bool attrID)
{
  TKVNBaseLabel& doc = ZOLab();
  const auto coord = [&](float v) { return SvgCoord(ExportType, v, Factor); };
  const auto length = [&](float v) { return SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, v, 1); };
  const auto q = [](const char* s) { return QString::fromLatin1(s); };
  const float x1 = GetPointX(1), y1 = GetPointY(1);
  const float w = GetWidth(), h = GetHeight();
  // These go through BaseValue before Layout combines them with the box's coordinates.
  const float m = doc.BaseValue(Margin()), gap = doc.BaseValue(Gap()), gv = doc.BaseValue(GapValue());
  const QString pw = length(doc.BaseValue(GetPenWidth()));
  const TAlphaColor white = 0xFFFFFFFF, black = 0xFF000000;
  // Black and white is applied only while writing; the stored colours are untouched and return
  // when the flag is cleared.
  const TAlphaColor back = fBlackWhite ? white : fBackColor;
  const TAlphaColor stroke = fBlackWhite ? black : fColor;
  const TAlphaColor titleColor = fBlackWhite ? black : fTitleColor;

  QString id;
  SvgIdAttribute(attrID, id);
  const float radio = GetRadio();
  const QString rx = radio != 0 ? q(" rx=\"") + length(radio) + q("\" ") : QString();
  svg << q("<rect") + id + q(" x=\"") + coord(x1) + q("\" y=\"") + coord(y1) + q("\" width=\"") + coord(w) +
             q("\" height=\"") + coord(h) + q("\" ") + rx +
             (fFill ? SvgFill(back, true) + q(" ") : q(" fill=\"none\" ")) + SvgStroke(stroke) +
             q(" stroke-width=\"") + pw + q("\"/>");

  // The body is the box less the margin on all four sides. If nothing is left, Layout returns no
  // cells and only the outer rectangle is written.
  const TLayout l = Layout({x1 + m, y1 + m, x1 + w - m, y1 + h - m}, gap, gv, fShowTitle, fNutriType, fAngle,
                           ValChar());
  // SVG counts positive angles clockwise, so the minus sign turns the text anticlockwise: turn 1
  // gives rotate(-90 x y). The pivot is the text's own position, which therefore stays where it
  // was placed.
  const auto transform = [&](int aTurn, float x, float y) {
    return aTurn == 0 ? QString()
                      : q(" transform=\"rotate(-") + QString::number(90 * aTurn) + q(" ") + coord(x) + q(" ") +
                            coord(y) + q(") \"");
  };
  if (l.HasTitle) {
    // The title starts at the band's corner whatever its alignment, as on
    // screen; the alignment keyword places it along the band from there.
    const char* anchor = fTitleAlign == TZORHorzAlign::haLeft    ? " text-anchor=\"start\" alignment-baseline=\"hanging\""
                         : fTitleAlign == TZORHorzAlign::haRight ? " text-anchor=\"end\" alignment-baseline=\"hanging\""
                                                                 : " text-anchor=\"middle\" alignment-baseline=\"hanging\"";
    svg << q("<text x=\"") + coord(l.TitleX) + q("\" y=\"") + coord(l.TitleY) + q("\" font-family=\"Arial") +
               SvgFontStyle(false, false, false) + q("\" font-size=\"") + coord(l.TitleSize) + q("\" ") +
               SvgFill(titleColor, true) + q(" xml:space=\"preserve\" ") + q(anchor) +
               transform(l.TitleTurn, l.TitleX, l.TitleY) + q(">") + XmlEscape(fTitle) + q("</text>");
  }
  const float inner = InnerRadio();
  const QString rxi = inner != 0 ? q(" rx=\"") + length(inner) + q("\" ") : QString();
  // The grade letters follow the angle alone, whereas the title has an extra quarter turn for
  // ntStyle2.
  const int turn = static_cast<int>(fAngle) & 3;
  for (const TCell& c : l.Cells) {
    const float cw = c.Rect.Right - c.Rect.Left, ch = c.Rect.Bottom - c.Rect.Top;
    const QString box = q("<rect x=\"") + coord(c.Rect.Left) + q("\" y=\"") + coord(c.Rect.Top) + q("\" width=\"") +
                        coord(cw) + q("\" height=\"") + coord(ch) + q("\" ") + rxi;
    // Without colours the selection shows by inversion: white cells with a black outline, and the
    // selected one solid black with a white letter.
    if (fBlackWhite && !c.Selected)
      svg << box + SvgFill(white, true) + q(" ") + SvgStroke(black) + q(" stroke-width=\"") + pw + q("\"/>");
    else
      svg << box + SvgFill(fBlackWhite ? black : fColors[static_cast<std::size_t>(c.Letter)], true) +
                 q(" stroke-width=\"0\"/>");
    const TAlphaColor letterColor =
        fBlackWhite ? (c.Selected ? white : black) : (c.Selected ? fValueColor : fCharColor);
    const float cx = c.Rect.Left + cw / 2, cy = c.Rect.Top + ch / 2;
    // The selected cell is 2 * gv taller than the rest, so its letter comes out larger by the same
    // amount: with cells of 10 and gv 1 the letters are 8, the selected one 10.
    svg << q("<text x=\"") + coord(cx) + q("\" y=\"") + coord(cy) + q("\" font-family=\"Arial") +
               SvgFontStyle(false, false, false) + q("\" font-size=\"") + coord(ch - 2 * gv) + q("\" ") +
               SvgFill(letterColor, true) + q(" xml:space=\"preserve\" ") +
               q(" text-anchor=\"middle\" alignment-baseline=\"central\"") + transform(turn, cx, cy) + q(">") +
               QChar(u'A' + c.Letter) + q("</text>");
  }
}

void TKVNBaseNutri::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseNutri;
  if (aEdit.Is(TZORInsTypeBase::iyAngle, P::ipList, 6)) {
    // A number that is no style, or the style already set, changes nothing and sends no change
    // notice.
    if (const auto v = TKVNPropEdit::Choice(aEdit.ReqInt(), TZORNutriType::ntStyle2); v && *v != NutriType()) {
      SetNutriType(*v);
      aEdit.Label().ItemChanged(1, this);
    }
    // Passes on the style now held, so a refused request is answered with the old value.
    aEdit.Int(Ord(NutriType()));
  } else if (aEdit.Is(TZORInsTypeBase::iyData, P::ipList, 2) || aEdit.Is(TZORInsType::iyNutriScore, P::ipList, 1)) {
    // Any index other than those of B to E chooses A.
    SetValChar(static_cast<int>(std::clamp<std::int64_t>(aEdit.ReqInt(), INT32_MIN, INT32_MAX)));
    // The request was clamped before the cast because a plain narrowing could wrap a huge number
    // onto a valid grade. The index passed on is the stored one: a request of 7 gives 0.
    aEdit.Int(ValChar());
  }
  // Comes after the list edits because those may also arrive on the iyAngle and iyData rows; the
  // fields below belong to the iyNutriScore row alone.
  if (!aEdit.IsRow(TZORInsType::iyNutriScore)) return;
  // Positions count separately for each kind of value and follow the order in which JsonInspector
  // hands the values to AddPropNutri, so the two must change together.
  const int pos = aEdit.Pos();
  switch (aEdit.Prop()) {
    case P::ipText:
      if (pos == 1) aEdit.TextField(*this, &T::SetTitle, &T::Title);
      break;
    case P::ipFloat:
      if (pos == 1) aEdit.NumberField(*this, &T::SetMargin, &T::Margin);
      if (pos == 2) aEdit.NumberField(*this, &T::SetGap, &T::Gap);
      if (pos == 3) aEdit.NumberField(*this, &T::SetGapValue, &T::GapValue);
      if (pos == 4) aEdit.NumberField(*this, &T::SetInnerRadio, &T::InnerRadio);
      break;
    case P::ipColor:
      if (pos == 1) aEdit.ColourField(*this, &T::SetValueColor);
      if (pos == 2) aEdit.ColourField(*this, &T::SetTitleColor);
      if (pos == 3) aEdit.ColourField(*this, &T::SetCharColor);
      // Positions 5 to 9 are the grades A to E: 7 gives index 2, the colour of C. Position 4
      // matches no colour here.
      if (pos >= 5 && pos <= 9)
        aEdit.ColourField(*this, [pos](T& n, TAlphaColor c) { n.SetGradeColor(pos - 5, c); });
      break;
    case P::ipBool:
      if (pos == 1) aEdit.FlagField(*this, &T::SetShowTitle, &T::ShowTitle);
      if (pos == 2) aEdit.FlagField(*this, &T::SetBlackWhite, &T::BlackWhite);
      break;
    default: break;
  }
}
