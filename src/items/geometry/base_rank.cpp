/*
 * Draws a row or column of equal symbols in a box, the first fPosition of them filled and the
 * rest, up to fMaximum, in the empty colour or left out. The position is set directly or taken
 * from bound data by RefreshData. Layout turns the box, gap, count and direction into a symbol
 * size, a first offset and a step, and WriteSVG walks along these from symbol 1. The JSON and
 * binary records carry the same settings, but in a different order. Turning the item also changes
 * the direction, so that the filled end turns with the box.
 */
#include "items/geometry/base_rank.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cstdint>

TKVNBaseRank::TKVNBaseRank(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBoundBox(aOwner, TZORItemType::itRank, aPreview)
{
}

TKVNBaseRank::TKVNBaseRank(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBoundBox(aOwner, TZORItemType::itRank, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

void TKVNBaseRank::SetGap(float aValue) { fGap = num::ClampToInt32(MMToBase(aValue)); }

// Capped by the current maximum, so a caller that sets both has to set the maximum first: 8 with a
// maximum of 5 is stored as 5.
void TKVNBaseRank::SetPosition(std::uint16_t aValue)
{
  fPosition = std::min(aValue, fMaximum);
}

// A 0 becomes 1, because the layout needs at least one symbol. Lowering the maximum pulls the
// position down with it, and raising it again does not bring the old position back: 5 of 5 becomes
// 3 of 3, then 3 of 5.
void TKVNBaseRank::SetMaximum(std::uint16_t aValue)
{
  fMaximum = std::clamp<std::uint16_t>(aValue, 1, kMaxSymbols);
  if (fMaximum < fPosition) fPosition = fMaximum;
}

void TKVNBaseRank::SetItemAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  fAngle = aValue;
  CalcBounds();
}

// ---------------------------------------------------------------- item contract

void TKVNBaseRank::RefreshData()
{
  // Without valid data the last position stays. A value above fMaximum is stored as it comes;
  // WriteSVG stops at fMaximum, so 9 with a maximum of 5 shows five filled symbols.
  if (!ZOLab().Data()->IsValidData(fFillType, fField)) return;
  fPosition = static_cast<std::uint16_t>(ZOLab().DataIntValue(FillName(), FillType()));
}

void TKVNBaseRank::RotateLeft()
{
  using enum TZORRankPos;
  // Indexed by the ordinal of the direction, so the entries must follow the order of the
  // enumeration. A row that fills from left to right becomes a column that fills from the bottom
  // up, and four turns lead back to the start.
  static constexpr TZORRankPos kTurn[4] = {rpVertLeft, rpVertRight, rpHorzRight, rpHorzLeft};
  fRankPos = kTurn[Ord(fRankPos)];
  TKVN2DItem::RotateLeft();
}

void TKVNBaseRank::RotateRight()
{
  using enum TZORRankPos;
  // The inverse of the table in RotateLeft; change the two together, or a left and a right turn no
  // longer cancel out.
  static constexpr TZORRankPos kTurn[4] = {rpVertRight, rpVertLeft, rpHorzLeft, rpHorzRight};
  fRankPos = kTurn[Ord(fRankPos)];
  TKVN2DItem::RotateRight();
}

TZORBase TKVNBaseRank::CenterPoint()
{
  return geoitem::BoxCentre(fBoundsRect);
}

void TKVNBaseRank::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Only narrows the sets passed in: a property that is already missing from them is not put back.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyRank};
}

void TKVNBaseRank::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  // The base class has already added its rows to jA, so each row is added only when it is not
  // there yet.
  if (aPropsBase.Contains(iyWidthHeight) && TJSONUtils::NotPropExists(jA, 1, Ord(iyWidthHeight)))
    TJSONUtils::AddPropWidthHeight(jA, GetWidth(), GetHeight(), DrawScale(), 0, 0, LabelWidth(), LabelHeight(),
                                   Units());
  if (aProps.Contains(TZORInsType::iyRank) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyRank)))
    TJSONUtils::AddPropRank(jA, fEmptyColor, fDrawEmpty, fMaximum, fPosition, fRankType, fRankPos, SymFillName(),
                            aPropsBase.Contains(iyBorder), Gap());
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseRank::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  // The enumerations are stored as ordinals, here and in WriteData, so reordering their values
  // would change the meaning of saved records.
  j["RankType"] = Ord(fRankType);
  j["RankPos"] = Ord(fRankPos);
  j["Gap"] = num::RoundTo(Gap(), 3);
  j["Position"] = fPosition;
  j["Maximum"] = fMaximum;
  j["EmptyColor"] = TJSONUtils::SetAlphaColor(fEmptyColor);
  j["DrawEmpty"] = fDrawEmpty;
  j["Data"] = BindingJson();
  return j;
}

void TKVNBaseRank::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fRankType = JsonOrdinal(aJson, "RankType", TZORRankType::rtRhombus);
  fRankPos = JsonOrdinal(aJson, "RankPos", TZORRankPos::rpVertRight);
  SetGap(static_cast<float>(TJSONUtils::GetFloat(aJson, "Gap")));
  // Maximum first, so that a Position up to it comes back.
  const auto word = [&](const char* aKey) {
    // Limited before the cast, because a plain cast would wrap: 70000 would turn into 4464 instead
    // of 65535.
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(TJSONUtils::GetInt64(aJson, aKey), 0, 65535));
  };
  SetMaximum(word("Maximum"));
  SetPosition(word("Position"));
  fEmptyColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "EmptyColor"));
  fDrawEmpty = TJSONUtils::GetBool(aJson, "DrawEmpty");
  ReadBindingJson(aJson);
  CalcBounds();
}

void TKVNBaseRank::WriteData(TZORBinaryWriter& bW)
{
  // ReadData does not read this type back; it must be taken from the stream before ReadData is
  // called. The fields after it must keep the same order and widths in both methods.
  bW.WriteInt32(Ord(ItemType()));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fRankType)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fRankPos)));
  bW.WriteInt32(fGap);
  bW.WriteUInt16(fPosition);
  bW.WriteUInt16(fMaximum);
  bW.WriteUInt32(fEmptyColor);
  bW.WriteBoolean(fDrawEmpty);
  WriteBinding(bW);
}

void TKVNBaseRank::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fRankType = CheckedOrdinal(bR, bR.ReadInt16(), TZORRankType::rtRhombus, "rank symbol");
  fRankPos = CheckedOrdinal(bR, bR.ReadInt16(), TZORRankPos::rpVertRight, "rank direction");
  fGap = bR.ReadInt32();
  // The position comes before the maximum in this record, so it is stored without the cap that
  // SetPosition applies.
  fPosition = bR.ReadUInt16();
  // The layout divides by the number of symbols: keep it in its range.
  fMaximum = std::clamp<std::uint16_t>(bR.ReadUInt16(), 1, kMaxSymbols);
  fEmptyColor = bR.ReadUInt32();
  fDrawEmpty = bR.ReadBoolean();
  ReadBinding(bR);
  FinishRead(aReadType);
}

// ---------------------------------------------------------------- layout

TKVNBaseRank::TLayout TKVNBaseRank::Layout(float aWidth, float aHeight, float aGap, int aCount, TZORRankPos aPos)
{
  using enum TZORRankPos;
  TLayout l;
  const float n = static_cast<float>(std::max(aCount, 1));
  const float g = aGap;
  if (aPos == rpHorzLeft || aPos == rpHorzRight) {
    // Leaves a gap at both ends and between symbols. A box of 100 x 30 with gap 2 and five symbols
    // gives (100 - 12) / 5 = 17.6, which fits the height, so the row is centred vertically at 6.2.
    l.Side = (aWidth - (n + 1) * g) / n;
    if (aHeight - 2 * g > l.Side) {
      l.OffsetX = g;
      l.OffsetY = (aHeight - l.Side) / 2;
    } else {
      // The height is the tighter limit, so the spare width is split between the two ends. With a
      // height of 15 in the same example the side is 11 and the row starts at (100 - 8 - 55) / 2 =
      // 18.5.
      l.Side = aHeight - 2 * g;
      l.OffsetX = (aWidth - (n - 1) * g - n * l.Side) / 2;
      l.OffsetY = g;
    }
  } else {
    // The same calculation with width and height exchanged.
    l.Side = (aHeight - (n + 1) * g) / n;
    if (aWidth - 2 * g > l.Side) {
      l.OffsetX = (aWidth - l.Side) / 2;
      l.OffsetY = g;
    } else {
      l.Side = aWidth - 2 * g;
      l.OffsetX = g;
      l.OffsetY = (aHeight - (n - 1) * g - n * l.Side) / 2;
    }
  }
  const float step = l.Side + g;
  // The offset becomes that of symbol 1. For rpHorzRight and rpVertLeft this is the far end, with
  // a negative step: a start of 18.5 and a step of 13 give 18.5 + 4 * 13 = 70.5 for five symbols.
  // y grows downwards, so rpVertLeft fills from the bottom up.
  switch (aPos) {
    case rpHorzLeft: l.StepX = step; break;
    case rpHorzRight:
      l.OffsetX += step * (n - 1);
      l.StepX = -step;
      break;
    case rpVertLeft:
      l.OffsetY += step * (n - 1);
      l.StepY = -step;
      break;
    case rpVertRight: l.StepY = step; break;
  }
  return l;
}

const std::array<QPointF, 10>& TKVNBaseRank::StarPoints()
{
  // Corners in a unit square with y downwards, tips and notches in turn from the top tip. WriteSVG
  // scales them by the side: with a side of 20 the top tip lies 10 across and 2 down.
  static const std::array<QPointF, 10> kStar{{{0.50, 0.10},
                                               {0.65, 0.40},
                                               {1.00, 0.40},
                                               {0.70, 0.60},
                                               {0.85, 0.90},
                                               {0.50, 0.70},
                                               {0.15, 0.90},
                                               {0.30, 0.60},
                                               {0.00, 0.40},
                                               {0.35, 0.40}}};
  return kStar;
}

const std::array<QPointF, 4>& TKVNBaseRank::RhombusPoints()
{
  static const std::array<QPointF, 4> kRhombus{{{0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.5}}};
  return kRhombus;
}

// ---------------------------------------------------------------- SVG

void TKVNBaseRank::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID)
{
  TKVNBaseLabel& doc = ZOLab();
  const auto coord = [&](float v) { return SvgCoord(ExportType, v, Factor); };
  const auto q = [](const char* s) { return QString::fromLatin1(s); };
  const TLayout l = Layout(GetWidth(), GetHeight(), doc.BaseValue(Gap()), fMaximum, fRankPos);
  // A box too small for its gaps has no room for a symbol.
  if (!(l.Side > 0)) return;
  const float c = l.Side;
  const QString tail = q(" ") + SvgStroke(fColor) + q(" stroke-width=\"") +
                       SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, doc.BaseValue(GetPenWidth()), 1) +
                       q("\"/>");
  const auto points = [&](float L, float T, auto& aTable) {
    QString list;
    for (const QPointF& pt : aTable) {
      if (!list.isEmpty()) list += QLatin1Char(' ');
      list += coord(L + c * static_cast<float>(pt.x())) + QLatin1Char(',') + coord(T + c * static_cast<float>(pt.y()));
    }
    return list;
  };
  float L = GetPointX(1) + l.OffsetX, T = GetPointY(1) + l.OffsetY;
  // The offsets advance in the loop header, so they also move on past a symbol that is left out.
  for (int i = 1; i <= fMaximum; ++i, L += l.StepX, T += l.StepY) {
    QString fill;
    // With position 3 of 5, symbols 1 to 3 take the back colour and 4 and 5 the empty colour, or
    // are skipped without fDrawEmpty. A pen width of 0 forces the fill, since a symbol with
    // neither outline nor fill would not show.
    if (i <= fPosition)
      fill = SvgFill(fBackColor, fPenWidth <= 0 || fFill);
    else if (fDrawEmpty)
      fill = SvgFill(fEmptyColor, true);
    else
      continue;
    switch (fRankType) {
      case TZORRankType::rtSquare:
        svg << q("<rect x=\"") + coord(L) + q("\" y=\"") + coord(T) + q("\" width=\"") + coord(c) +
                   q("\" height=\"") + coord(c) + q("\" ") + fill + tail;
        break;
      case TZORRankType::rtCircle:
        svg << q("<circle cx=\"") + coord(L + c / 2) + q("\" cy=\"") + coord(T + c / 2) + q("\" r=\"") +
                   coord(c / 2) + q("\" ") + fill + tail;
        break;
      case TZORRankType::rtStar:
        svg << q("<polygon points=\"") + points(L, T, StarPoints()) + q("\" ") + fill + tail;
        break;
      case TZORRankType::rtRhombus:
        svg << q("<polygon points=\"") + points(L, T, RhombusPoints()) + q("\" ") + fill + tail;
        break;
    }
  }
}

void TKVNBaseRank::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseRank;
  // The gap is edited in the border row, so it has to be handled before the test that leaves for
  // every row but iyRank.
  if (aEdit.Is(TZORInsTypeBase::iyBorder, P::ipFloat, 10)) aEdit.NumberField(*this, &T::SetGap, &T::Gap);
  if (!aEdit.IsRow(TZORInsType::iyRank)) return;
  const int pos = aEdit.Pos();
  switch (aEdit.Prop()) {
    case P::ipColor: aEdit.ColourField(*this, &T::SetEmptyColor); break;
    case P::ipBool:
      if (pos == 3) aEdit.FlagField(*this, &T::SetDrawEmpty, &T::DrawEmpty);
      break;
    case P::ipInt:
      // The full 16-bit range is let through here and the setters narrow it: a maximum of 0 ends
      // up as 1, and a position above the maximum ends up at the maximum.
      if (pos == 4) aEdit.WholeField(*this, &T::SetMaximum, &T::Maximum, 0, UINT16_MAX);
      if (pos == 5) aEdit.WholeField(*this, &T::SetPosition, &T::Position, 0, UINT16_MAX);
      break;
    case P::ipAlpha:
      aEdit.AlphaField([this] { return EmptyColor(); }, [this](TAlphaColor c) { SetEmptyColor(c); });
      break;
    case P::ipList:
      if (pos == 6) aEdit.ListField(TZORRankType::rtRhombus, *this, &T::SetRankType, &T::RankType);
      if (pos == 7) {
        // A chosen field drops the format. The answer shows the field as
        // the row and the drop-down do, with the sign of its source.
        SetData(FillType(), aEdit.ReqTxt(), QString());
        aEdit.Txt(SymFillName());
      }
      if (pos == 8) aEdit.ListField(TZORRankPos::rpVertRight, *this, &T::SetRankPos, &T::RankPos);
      break;
    default: break;
  }
}
