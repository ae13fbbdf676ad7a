/*
 * Keeps a table's columns, grid and title, computes its line positions, fills it with detail
 * records and stores it as JSON or as a binary record. Two layouts live side by side: CalcLines
 * computes the design layout from the box, while RefreshData fills the cells and leaves the row
 * lines to the Recalc it ends with. fDrawState picks which position array GetLinePos and
 * SetLinePos work on, so it must be right before either is called. Changes that affect measuring
 * set fUpdate to the columns concerned and then call NotifyRecalc; purely visual ones only ask the
 * label for a repaint.
 */
#include "items/table/table.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>

namespace {

// The user-interface name of a footer operation.
QString FooterName(TZORFooter aFooter)
{
  // Indexed by the ordinal of TZORFooter, so the order must follow the enum, and a new operation
  // needs its key here or the lookup runs past the array. The empty first entry only holds the
  // place of foNone, which returns before the lookup.
  static const char* const kKeys[] = {"", "Count", "Min", "Max", "Sum", "Mean", "Median", "Variance", "StdDev"};
  if (aFooter == TZORFooter::foNone) return {};
  return TKVNMsg::GetDialogsValue(QString::fromLatin1(kKeys[Ord(aFooter)]));
}

}  // namespace

// The title receives this while the table is still under construction: members declared after
// fTitle, such as fHeader and fDrawState, have no value yet, so the title's constructor must not
// call back into the table.
TKVNBaseTable::TKVNBaseTable(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itTable, aPreview), fTitle(std::make_unique<TKVNBaseTitle>(this))
{
}

TKVNBaseTable::TKVNBaseTable(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itTable, aLayer, aPreview), fTitle(std::make_unique<TKVNBaseTitle>(this))
{
}

TKVNBaseTable::~TKVNBaseTable() = default;

// ---------------------------------------------------------------- properties

void TKVNBaseTable::SetGridType(TKVNGrid aValue)
{
  // The grid type plays no part in band heights or line positions, so a repaint is enough and no
  // recalculation is requested.
  if (aValue == fGridType) return;
  fGridType = aValue;
  ZOLab().UpdateEditing(false);
}

void TKVNBaseTable::SetGridColor(TAlphaColor aValue)
{
  // A colour with no alpha byte is taken as opaque: 0x00FF0000 becomes 0xFFFF0000, while
  // 0x80FF0000 stays half transparent. This comes before the comparison, so setting plain 0 on a
  // black grid counts as no change.
  if (aValue < 0x01000000u) aValue |= 0xFF000000u;
  if (aValue == fGridColor) return;
  fGridColor = aValue;
  ZOLab().UpdateEditing(false);
}

// Held in micrometres: 0.25 mm is stored as 250, and GridWidth() divides by 1000 again. Only the
// field is set here; no repaint is requested.
void TKVNBaseTable::SetGridWidth(float aValue) { fGridWidth = num::ClampToInt32(MMToBase(aValue)); }

void TKVNBaseTable::SetPaddingX(float aValue)
{
  // Clamped before the comparison, so a negative value on a table whose padding is already 0
  // causes no recalculation.
  const std::int32_t v = std::max(0, num::ClampToInt32(MMToBase(aValue)));
  if (v == fPaddingX) return;
  fPaddingX = v;
  NotifyRecalc();
}

void TKVNBaseTable::SetPaddingY(float aValue)
{
  const std::int32_t v = std::max(0, num::ClampToInt32(MMToBase(aValue)));
  if (v == fPaddingY) return;
  fPaddingY = v;
  NotifyRecalc();
}

bool TKVNBaseTable::InBatch() const
{
  const TKorvaneStateOptions s = ZOLab().States();
  return s.Contains(TKorvaneState::lsReading) || s.Contains(TKorvaneState::lsUpdating);
}

void TKVNBaseTable::CellRecalc(std::int32_t aColumn)
{
  // Must be set before the notification, because the recalculation reads it through UpdateColumn()
  // to decide what to measure again.
  fUpdate = aColumn;
  NotifyRecalc();
}

void TKVNBaseTable::CellRepaint()
{
  ZOLab().UpdateEditing(false);
}

// ---------------------------------------------------------------- columns

TKVNColumn* TKVNBaseTable::GetColumn(std::int32_t aIndex) const
{
  // This index is 1-based while IndexOf answers a 0-based one: a column found at IndexOf 2 is
  // GetColumn(3). Remove counts like this method, Exchange like IndexOf.
  if (aIndex < 1 || aIndex > ColumnCount()) return nullptr;
  return fColumns[static_cast<std::size_t>(aIndex - 1)].get();
}

std::int32_t TKVNBaseTable::IndexOf(const TKVNColumn* aColumn) const
{
  for (std::size_t k = 0; k < fColumns.size(); ++k)
    if (fColumns[k].get() == aColumn) return static_cast<std::int32_t>(k);
  return -1;
}

// The table owns the new column; the returned pointer is valid until the column is removed or the
// table is read again. During a batch the widths are left alone, so the code running the batch has
// to call AdjustColWidth once its columns are in place.
TKVNColumn* TKVNBaseTable::AddColumn(const QString& aText, const QString& aField)
{
  fColumns.push_back(std::make_unique<TKVNColumn>(this));
  TKVNColumn& c = *fColumns.back();
  c.SetField(aField);
  if (fColumns.size() > 1) {
    c.ColumnHead().CopyStyle(fColumns.front()->ColumnHead());
    c.ColumnRow().CopyStyle(fColumns.front()->ColumnRow());
  }
  // Cells report changes through CellRecalc, which overwrites fUpdate. Saving and restoring it
  // keeps a pending -1 (every column) from being narrowed to this one column by the two text
  // changes.
  const std::int32_t update = fUpdate;
  c.ColumnHead().SetText(aText);
  c.ColumnRow().SetText(aText);
  fUpdate = update;
  if (!InBatch()) AdjustColWidth();
  return &c;
}

void TKVNBaseTable::Remove(std::int32_t aIndex)
{
  if (aIndex < 1 || aIndex > ColumnCount())
    throw EZORError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
  // Destroys the column, so pointers to it obtained earlier dangle from here on.
  fColumns.erase(fColumns.begin() + (aIndex - 1));
  AdjustColWidth();
  // The removed column may have been the tallest in a band, so the heights, and with them the
  // number of design rows, are worked out again.
  CalcLines(true, false);
}

void TKVNBaseTable::Exchange(std::int32_t aIndex1, std::int32_t aIndex2)
{
  if (aIndex1 < 0 || aIndex1 >= ColumnCount() || aIndex2 < 0 || aIndex2 >= ColumnCount())
    throw EZORError(QStringLiteral("List index out of bounds (%1)").arg(std::min(aIndex1, aIndex2)));
  // Only the owning pointers trade places; pointers to the column objects stay valid.
  std::swap(fColumns[static_cast<std::size_t>(aIndex1)], fColumns[static_cast<std::size_t>(aIndex2)]);
  // Band heights are maxima over the same set of columns and cannot change, so aCalc is false. The
  // call is needed for the design texts, which number the columns by position.
  CalcLines(false, false);
  fUpdate = -1;
  NotifyRecalc();
}

float TKVNBaseTable::FreeColumnShare(const std::vector<std::unique_ptr<TKVNColumn>>& aColumns)
{
  float fixed = 0;
  int n = 0;
  for (const auto& c : aColumns) {
    if (c->FixedWidth())
      fixed += c->Percent();
    else
      ++n;
  }
  // With one column fixed at 40 % and two free ones, each free column gets (100 - 40) / 2 = 30 %.
  return n > 0 ? (100 - fixed) / static_cast<float>(n) : 0;
}

void TKVNBaseTable::AdjustColWidth()
{
  // The share is written straight into fPercent, and one notification after the loop covers all
  // the columns.
  const float share = FreeColumnShare(fColumns);
  for (const auto& c : fColumns)
    if (!c->FixedWidth()) c->fPercent = share;
  // New widths: every column is laid out again.
  fUpdate = -1;
  NotifyRecalc();
}

// ---------------------------------------------------------------- line positions

std::int32_t TKVNBaseTable::GetLinePos(std::int32_t aIndex) const
{
  const std::vector<std::int32_t>& pos = Positions();
  // Index -1 occurs in normal use: BottomLine() asks for it when LineCount() is 0.
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= pos.size()) return 0;
  return pos[static_cast<std::size_t>(aIndex)];
}

void TKVNBaseTable::SetLinePos(std::int32_t aIndex, std::int32_t aValue)
{
  if (aIndex < 0) return;
  std::vector<std::int32_t>& pos = Positions();
  // The arrays grow with the lines a layout needs.
  const auto slot = [&pos](std::int32_t aAt) -> std::int32_t& {
    if (static_cast<std::size_t>(aAt) >= pos.size()) pos.resize(static_cast<std::size_t>(aAt) + 1, 0);
    return pos[static_cast<std::size_t>(aAt)];
  };
  if (fDrawState == TZORDrawState::dsLabel) {
    slot(aIndex) = aValue;
    return;
  }
  // In the data view a line sinks to the largest offset any cell asked for: reports of 8000, 9500
  // and 7000 for one line leave 9500. Lines that start at 0 are therefore a precondition, which
  // ClearLinePos provides.
  if (aValue > GetLinePos(aIndex)) {
    slot(aIndex) = aValue;
    fPrintLines = std::max(fPrintLines, aIndex + 1);
  } else if (aValue == -1) {
    fPrintCount = fHeader != 0 ? aIndex : aIndex + 1;
    slot(aIndex) = 0;
  }
}

void TKVNBaseTable::ClearLinePos()
{
  std::vector<std::int32_t>& pos = Positions();
  // The array keeps its size and only the offsets return to 0. Stale larger offsets would
  // otherwise win over the new ones in SetLinePos.
  std::fill(pos.begin(), pos.end(), 0);
  if (fDrawState != TZORDrawState::dsLabel) fPrintLines = 0;
}

std::int32_t TKVNBaseTable::LineCount() const
{
  if (fDrawState == TZORDrawState::dsLabel || fDrawState == TZORDrawState::dsEdit) return fPosCount;
  // The lines the data layout set; its last one is the table's bottom.
  if (fPrintLines > 0) return fPrintLines;
  // Estimate for a data view whose lines are not laid out yet. With 5 rows, a visible title, a
  // footer and a fixed size it gives 5 + 3 + 1 = 9: title, header, five rows, footer and bottom.
  // Without a fixed size it is one less.
  return fPrintCount + 3 + (fTitle->Visible() ? 1 : 0) - (fFooter == 0 ? 1 : 0) - (fFixedSize ? 0 : 1);
}

// ---------------------------------------------------------------- layout

void TKVNBaseTable::CalcBandHeights()
{
  // A height of 0 means that the band is absent, and the layout code tests it that way. A header
  // exists once one column shows its head, a footer once one column has an operation; rows are
  // measured for every column.
  fHeader = fRow = fFooter = 0;
  for (const auto& c : fColumns) {
    if (c->ColumnHead().Visible()) fHeader = std::max(fHeader, c->BaseHeight(1, true));
    fRow = std::max(fRow, c->BaseHeight(2, true));
    if (c->ColumnFoot().Footer() != TZORFooter::foNone) fFooter = std::max(fFooter, c->BaseHeight(3, true));
  }
}

std::int32_t TKVNBaseTable::RowCapacity() const
{
  if (fRow <= 0) return 0;
  // Points 1 and 2 are the top and bottom corners of the box. A box of 30000 with title 5000,
  // header 4000, footer 3000 and rows of 3000 leaves 18000, which is 6 rows; a remainder smaller
  // than a row is dropped.
  std::int64_t h = GetPoint(2).bY - GetPoint(1).bY - fHeader - fFooter;
  if (fTitle->Visible()) h -= fTitle->BaseHeight();
  // No screen shows more design rows than this; a row height of a few
  // micrometres in a tall box (a damaged record) must not ask for gigabytes
  // of line positions.
  constexpr std::int64_t kMaxDesignRows = 10000;
  return h <= 0 ? 0 : static_cast<std::int32_t>(std::min(h / fRow, kMaxDesignRows));
}

void TKVNBaseTable::CalcLines(bool aCalc, bool aPrint)
{
  if (aCalc) {
    CalcBandHeights();
    const std::int32_t n = aPrint ? fPrintCount : RowCapacity();
    const bool title = fTitle->Visible();
    // One line for the bottom edge, one each for header, footer and title when present, and one
    // per row. Title, header, footer and 6 rows make 10 lines, indexes 0 to 9.
    fPosCount = (fHeader != 0 ? 2 : 1) + (fFooter != 0 ? 1 : 0) + (title ? 1 : 0) + n;
    // The design layout fills the design positions whatever view was drawn
    // last; the data layout those of the data view.
    const TZORDrawState state = fDrawState;
    // Positions() and the storing rule of SetLinePos both depend on fDrawState, so it is switched
    // for the time of the writes and put back below. Without that, a design layout made after a
    // data view would overwrite the data positions.
    if (!aPrint) fDrawState = TZORDrawState::dsLabel;
    else if (fDrawState == TZORDrawState::dsLabel) fDrawState = TZORDrawState::dsPrint;
    ClearLinePos();
    if (!aPrint) {
      const std::int32_t T = title ? fTitle->BaseHeight() : 0;
      const std::int32_t B = num::ClampToInt32(GetPoint(2).bY - GetPoint(1).bY);
      // The title line, the header line, then the row lines.
      std::int32_t k = 0;
      if (title) SetLinePos(k++, T);
      if (fHeader != 0) SetLinePos(k++, T + fHeader);
      const std::int32_t top = T + fHeader;
      for (std::int32_t i = 1; i <= n; ++i) SetLinePos(k++, top + i * fRow);
      // Footer and bottom are placed from the end of the list and measured from the box, not from
      // the last row. In a box of 31000 with the bands above, the sixth row ends at 27000 and the
      // footer starts at 28000.
      if (fFooter != 0) SetLinePos(fPosCount - 2, B - fFooter);
      SetLinePos(fPosCount - 1, B);
    }
    fDrawState = state;
  }
  if (!aPrint) {
    for (std::int32_t k = 1; k <= ColumnCount(); ++k) {
      TKVNColumn& c = *GetColumn(k);
      c.SetLineText(QStringLiteral("Col-") + QString::number(k).rightJustified(2, QLatin1Char('0')), 1);
      if (fFooter != 0) c.SetLineText(FooterName(c.ColumnFoot().Footer()), 2);
    }
  }
}

// ---------------------------------------------------------------- data

void TKVNBaseTable::RefreshData()
{
  TKVNData& data = *ZOLab().Data();
  fPrintCount = std::max(0, data.FirstDetail(fDetail));
  // Keeps the full record count. The layout may lower fPrintCount afterwards through SetLinePos
  // with -1, and LeftOutRows() is the difference: 12 records of which 9 fit give 3.
  fDetailRows = fPrintCount;
  for (const auto& c : fColumns) c->PrepareLines(fPrintCount + 3);
  for (std::int32_t i = 1; i <= fPrintCount; ++i) {
    // All columns take their value from the current record before NextDetail moves on, so the
    // source is walked only once.
    for (const auto& c : fColumns) c->SetLineText(data.DataDetailValue(fDetail, c->Field(), c->Format()), i + 2);
    data.NextDetail(fDetail);
  }
  // Every footer is computed again, over no rows too (count 0, sum 0, the
  // others empty): a label never shows the aggregates of the label before.
  for (const auto& c : fColumns) {
    const TKVNColumnFooter& foot = c->ColumnFoot();
    c->SetLineText(foot.Footer() == TZORFooter::foNone
                       ? QString()
                       : data.GetDetailCalc(fDetail, c->Field(), foot.Format(), foot.Footer()),
                   2);
  }
  // The state has to change before the layout: CalcLines then clears the data positions, and
  // Recalc reports its lines into that same array. The table stays in this state afterwards.
  fDrawState = TZORDrawState::dsPrint;
  CalcLines(true, true);
  fUpdate = -1;
  Recalc(5);
}

bool TKVNBaseTable::GetIsData()
{
  // Uses the call that starts the pass in RefreshData, so it does not belong in the middle of a
  // walk over the details.
  return ZOLab().Data()->FirstDetail(fDetail) > 0;
}

void TKVNBaseTable::PointsChanged()
{
  // The corners decide how many design rows fit and where the bottom line lies, so the positions
  // are recomputed along with the bounds.
  CalcLines(true, false);
  CalcBounds();
}

void TKVNBaseTable::CalcBounds()
{
  TKVNBaseItem::CalcBounds();
}

TZORBase TKVNBaseTable::CenterPoint()
{
  return geoitem::BoxCentre(fBoundsRect);
}

// ---------------------------------------------------------------- inspector

void TKVNBaseTable::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersects instead of assigning: rows that an earlier item already ruled out stay out, and
  // only those shared by all checked items remain.
  aPropsBase &= TZORInpectorBaseTypes{iyID,     iyLayer,   iy2D,            iyBack,       iyTwoPoint,
                                      iyBorder, iyPadding, iyAlignHorzVert, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyTable};
}

void TKVNBaseTable::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                  TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  // Each block is added only if jA does not hold it yet, so the inherited call or another item
  // writing to the same list causes no duplicates. The second argument is 1 for base rows and 2
  // for item rows.
  if (aPropsBase.Contains(iyWidthHeight) && TJSONUtils::NotPropExists(jA, 1, Ord(iyWidthHeight)))
    TJSONUtils::AddPropWidthHeight(jA, GetWidth(), GetHeight(), DrawScale(), 0, 0, LabelWidth(), LabelHeight(),
                                   Units());
  if (aPropsBase.Contains(iyPadding) && TJSONUtils::NotPropExists(jA, 1, Ord(iyPadding)))
    TJSONUtils::AddPropPadding(jA, GetPaddingX(), GetPaddingY());
  if (aProps.Contains(TZORInsType::iyTable) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyTable))) {
    TJSONUtils::AddPropTable(jA, fDetail, fGridType, fFixedSize, GridWidth(), fGridColor);
    const TKVNBaseTitle& t = *fTitle;
    TJSONUtils::AddPropTableTitle(jA, t.Text(), t.FontName(), t.Visible(), t.FillBackground(), t.Bold(),
                                  t.Italic(), t.Underline(), t.FontColor(), t.BackColor(), t.Height(),
                                  t.FontHeight());
  }
  if (aPropsBase.Contains(iyAlignHorzVert) && TJSONUtils::NotPropExists(jA, 1, Ord(iyAlignHorzVert)))
    TJSONUtils::AddPropAlignHV(jA, fTitle->HorzAlign(), fTitle->VertAlign(), 1);
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseTable::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["Title"] = fTitle->WriteJson();
  j["Detail"] = fDetail.toStdString();
  j["GridType"] = Ord(fGridType);
  j["GridColor"] = TJSONUtils::SetAlphaColor(fGridColor);
  // Three decimals of a millimetre are exactly one stored micrometre, so rounding removes only
  // float noise: 1234 is written as 1.234.
  j["GridWidth"] = num::RoundTo(GridWidth(), 3);
  j["PaddingX"] = num::RoundTo(GetPaddingX(), 3);
  j["PaddingY"] = num::RoundTo(GetPaddingY(), 3);
  j["FixedSize"] = fFixedSize;
  j["BottomFooter"] = fBottomFooter;
  TJSONValue columns = TJSONValue::array();
  for (const auto& c : fColumns) c->WriteJson(columns);
  j["Columns"] = std::move(columns);
  return j;
}

void TKVNBaseTable::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fTitle->ReadJson(aVersion, TJSONUtils::GetObject(aJson, "Title"));
  fDetail = TJSONUtils::GetString(aJson, "Detail");
  fGridType = JsonOrdinal(aJson, "GridType", TKVNGrid::gtBoth);
  fGridColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "GridColor"));
  if (fGridColor < 0x01000000u) fGridColor |= 0xFF000000u;
  SetGridWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "GridWidth")));
  SetPaddingX(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  SetPaddingY(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  fFixedSize = TJSONUtils::GetBool(aJson, "FixedSize");
  fBottomFooter = TJSONUtils::GetBool(aJson, "BottomFooter");
  // Replaces the columns, which ends the life of the old ones. The setters above may already have
  // asked for a recalculation, so fUpdate is set to -1 and the request repeated once the new
  // columns are in.
  fColumns.clear();
  for (const TJSONValue& c : TJSONUtils::GetArray(aJson, "Columns")) {
    fColumns.push_back(std::make_unique<TKVNColumn>(this));
    fColumns.back()->ReadJson(aVersion, c);
  }
  fUpdate = -1;
  NotifyRecalc();
  CalcBounds();
}

void TKVNBaseTable::WriteData(TZORBinaryWriter& bW)
{
  // The item type leads the record, but ReadData does not read it: whoever calls ReadData must
  // have consumed it already. The remaining fields carry no names, so their order and widths must
  // match ReadData exactly.
  bW.WriteInt32(Ord(ItemType()));
  TKVN2DItem::WriteData(bW);
  fTitle->WriteData(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fGridType)));
  bW.WriteInt32(fGridWidth);
  bW.WriteUInt32(fGridColor);
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteString(fDetail);
  bW.WriteBoolean(fFixedSize);
  bW.WriteBoolean(fBottomFooter);
  bW.WriteInt32(ColumnCount());
  for (const auto& c : fColumns) c->WriteData(bW);
}

void TKVNBaseTable::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fTitle->ReadData(aVersion, bR);
  // From here the fields are assigned directly, without the setters, since the record holds
  // micrometres rather than the millimetres of the JSON form.
  fGridType = CheckedOrdinal(bR, bR.ReadInt16(), TKVNGrid::gtBoth, "grid type");
  fGridWidth = bR.ReadInt32();
  fGridColor = bR.ReadUInt32();
  if (fGridColor < 0x01000000u) fGridColor |= 0xFF000000u;
  fPaddingX = bR.ReadInt32();
  fPaddingY = bR.ReadInt32();
  fDetail = bR.ReadString();
  fFixedSize = bR.ReadBoolean();
  fBottomFooter = bR.ReadBoolean();
  // A column record takes far more than 64 bytes: a count the rest of the
  // record cannot hold is refused before anything is allocated.
  const std::int32_t n = bR.ReadCount(64);
  fColumns.clear();
  for (std::int32_t k = 0; k < n; ++k) {
    fColumns.push_back(std::make_unique<TKVNColumn>(this));
    fColumns.back()->ReadData(aVersion, bR);
  }
  // Runs after the whole record is read, so the placing works on the final item, and before
  // CalcBounds, which has to see the new place.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  fUpdate = -1;
  NotifyRecalc();
  CalcBounds();
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseTable::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBaseTable::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddBox(*this, aSingle, false);
}

void TKVNBaseTable::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseTable::AxisFlags() const
{
  return 3;
}

void TKVNBaseTable::ApplyKindProp(TKVNPropEdit& aEdit)
{
  if (!aEdit.IsRow(TZORInsType::iyTable)) return;
  using P = TZORInsProp;
  using T = TKVNBaseTable;
  using Ti = TKVNBaseTitle;
  TKVNBaseTitle& title = *fTitle;
  // Positions are counted separately for each value type: 1 is the title's text under ipText but
  // its height under ipFloat. Positions not listed change nothing.
  const int pos = aEdit.Pos();
  switch (aEdit.Prop()) {
    case P::ipText:
      if (pos == 1) aEdit.TextField(title, &Ti::SetText, &Ti::Text);
      break;
    case P::ipFloat:
      if (pos == 1) aEdit.NumberField(title, &Ti::SetHeight, &Ti::Height);
      if (pos == 2) aEdit.NumberField(title, &Ti::SetFontHeight, &Ti::FontHeight);
      if (pos == 3) aEdit.NumberField(*this, &T::SetGridWidth, &T::GridWidth);
      if (pos == 10) aEdit.NumberField(*this, &T::SetPaddingX, &T::GetPaddingX);
      if (pos == 11) aEdit.NumberField(*this, &T::SetPaddingY, &T::GetPaddingY);
      break;
    case P::ipColor:
      if (pos == 1) aEdit.ColourField(*this, &T::SetGridColor);
      if (pos == 2) aEdit.ColourField(title, &Ti::SetBackColor);
      if (pos == 3) aEdit.ColourField(title, &Ti::SetFontColor);
      break;
    case P::ipBool:
      if (pos == 1) aEdit.FlagField(title, &Ti::SetVisible, &Ti::Visible);
      if (pos == 2) aEdit.FlagField(title, &Ti::SetBold, &Ti::Bold);
      if (pos == 3) aEdit.FlagField(title, &Ti::SetItalic, &Ti::Italic);
      if (pos == 4) aEdit.FlagField(title, &Ti::SetUnderline, &Ti::Underline);
      if (pos == 5) aEdit.FlagField(title, &Ti::SetFillBackground, &Ti::FillBackground);
      if (pos == 6) aEdit.FlagField(*this, &T::SetFixedSize, &T::FixedSize);
      break;
    case P::ipAlpha:
      if (pos == 1)
        aEdit.AlphaField([&title] { return title.BackColor(); }, [&title](TAlphaColor c) { title.SetBackColor(c); });
      break;
    case P::ipList:
      if (pos == 1) {
        // The detail name is taken over as requested, and the same text is given back as the
        // answer.
        SetDetail(aEdit.ReqTxt());
        aEdit.Txt(aEdit.ReqTxt());
      }
      if (pos == 2) aEdit.TextField(title, &Ti::SetFontName, &Ti::FontName);
      if (pos == 5) aEdit.ListField(TKVNGrid::gtBoth, *this, &T::SetGridType, &T::GridType);
      break;
    default: break;
  }
}
