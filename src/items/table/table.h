#pragma once
// The data table item: a box that shows a title block, a header band,
// detail rows and a footer band, in columns. In the label state it shows as
// many design rows as fit its box; filled from a detail source of the
// document's data (one row per detail record of the current master record,
// as many as fit) it shows the records and footer aggregates.
//
// Line positions are offsets in micrometres below the table's top edge, one
// array for the label state and one for every other state. Both grow as a
// layout needs lines. The renderer measures and lays out (Recalc), draws and
// prints; a table has no SVG fragment.

#include "document/base_item.h"
#include "foundation/interfaces.h"
#include "items/table/table_cells.h"

#include <algorithm>
#include <memory>
#include <vector>

class TKVNBaseTable : public TKVN2DItem, public IZORWidthHeight, public IZORAlign, public IZORPadding {
public:
  TKVNBaseTable(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseTable(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);
  ~TKVNBaseTable() override;

  // ------------------------------------------------------------ properties

  TKVNBaseTitle& Title() { return *fTitle; }
  TKVNGrid GridType() const { return fGridType; }
  void SetGridType(TKVNGrid aValue);
  TAlphaColor GridColor() const { return fGridColor; }
  void SetGridColor(TAlphaColor aValue);
  // Millimetres.
  float GridWidth() const { return static_cast<float>(fGridWidth) / 1000.0f; }
  void SetGridWidth(float aValue);
  std::int32_t BasePaddingX() const { return fPaddingX; }
  std::int32_t BasePaddingY() const { return fPaddingY; }
  bool FixedSize() const { return fFixedSize; }
  void SetFixedSize(bool aValue) { fFixedSize = aValue; }
  bool BottomFoot() const { return fBottomFooter; }
  void SetBottomFoot(bool aValue) { fBottomFooter = aValue; }
  const QString& Detail() const { return fDetail; }
  void SetDetail(const QString& aValue) { fDetail = aValue; }
  std::int32_t PrintCount() const { return fPrintCount; }
  // Detail rows of the current master record that the data layout left out
  // because they do not fit (the box, or without a fixed size the label's
  // bottom edge); 0 before any fill and in the design view.
  std::int32_t LeftOutRows() const { return std::max(0, fDetailRows - fPrintCount); }
  std::int32_t DetailRows() const { return fDetailRows; }
  std::int32_t HeaderHeight() const { return fHeader; }
  std::int32_t RowHeight() const { return fRow; }
  std::int32_t FooterHeight() const { return fFooter; }
  TZORDrawState DrawState() const { return fDrawState; }
  void SetDrawState(TZORDrawState aValue) { fDrawState = aValue; }
  // Which columns the next recalculation re-measures: -1 every one.
  std::int32_t UpdateColumn() const { return fUpdate; }
  void SetUpdateColumn(std::int32_t aValue) { fUpdate = aValue; }

  // IZORWidthHeight: the box.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }
  // IZORAlign: the title block's alignments.
  TZORHorzAlign GetHorzAlign() override { return fTitle->HorzAlign(); }
  TZORVertAlign GetVertAlign() override { return fTitle->VertAlign(); }
  void SetHorzAlign(TZORHorzAlign aValue) override { fTitle->SetHorzAlign(aValue); }
  void SetVertAlign(TZORVertAlign aValue) override { fTitle->SetVertAlign(aValue); }
  // IZORPadding: millimetres; a negative padding becomes 0.
  float GetPaddingX() override { return static_cast<float>(fPaddingX) / 1000.0f; }
  float GetPaddingY() override { return static_cast<float>(fPaddingY) / 1000.0f; }
  void SetPaddingX(float aValue) override;
  void SetPaddingY(float aValue) override;

  // ------------------------------------------------------------ columns

  std::int32_t ColumnCount() const { return static_cast<std::int32_t>(fColumns.size()); }
  // 1-based; nil outside 1 .. ColumnCount.
  TKVNColumn* GetColumn(std::int32_t aIndex) const;
  // Position of the column in the list, -1 when not there.
  std::int32_t IndexOf(const TKVNColumn* aColumn) const;
  // A new column at the right; from the second on it takes column 1's header
  // and row styles. Outside a batch of changes the widths are shared again.
  TKVNColumn* AddColumn(const QString& aText, const QString& aField);
  // Removes the column at 1-based aIndex; an index outside the columns
  // raises EZORError and changes nothing.
  void Remove(std::int32_t aIndex);
  // Swaps the columns at 0-based positions; raises EZORError outside them.
  void Exchange(std::int32_t aIndex1, std::int32_t aIndex2);
  // Every column that is not fixed gets an equal share of what the fixed
  // ones leave.
  void AdjustColWidth();
  // The width, in per cent, that each column without a fixed width gets when
  // the rest of 100 % is shared evenly among them (0 when every column is
  // fixed). The table editor shares the widths of its detached copies so too.
  static float FreeColumnShare(const std::vector<std::unique_ptr<TKVNColumn>>& aColumns);

  // ------------------------------------------------------------ line positions

  // 0 for -1 and beyond the lines in use.
  std::int32_t GetLinePos(std::int32_t aIndex) const;
  // Label state: stores. Other states: keeps the larger value; -1 ends the
  // data rows at this line (PrintCount) and clears it.
  void SetLinePos(std::int32_t aIndex, std::int32_t aValue);
  void ClearLinePos();
  // Lines in use: the design layout's, or in the data view those the last
  // layout set (the last of them the table's bottom).
  std::int32_t LineCount() const;
  // The offset of the table's bottom edge in the current view.
  std::int32_t BottomLine() const { return GetLinePos(LineCount() - 1); }

  // ------------------------------------------------------------ layout and data

  // The band heights from the columns' cells.
  void CalcBandHeights();
  // Design rows that fit the box.
  std::int32_t RowCapacity() const;
  // Band heights and line positions (aCalc), and the design texts unless
  // aPrint.
  void CalcLines(bool aCalc, bool aPrint);
  // Fills the detail rows of the current master record and the footer
  // aggregates (those of an empty set when it has no detail rows), then lays
  // the data view out.
  void RefreshData() override;
  bool GetIsData() override;
  void PointsChanged() override;
  void CalcBounds() override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The table rows: data source, grid, paddings and the title.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Nothing: a table has no SVG fragment.
  void WriteSVG(QStringList&, QStringList&, TZORExportSVG, float, bool) override {}
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  // What the cells and the title report.
  void CellRecalc(std::int32_t aColumn);
  void CellRepaint();
  void TitleRecalc() { NotifyRecalc(); }
  void TitleRepaint() { NotifyChange(); }
  // Inside a batch of changes (the document reads or updates).
  bool InBatch() const;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  std::vector<std::int32_t>& Positions() { return fDrawState == TZORDrawState::dsLabel ? fPosDraw : fPosPrint; }
  const std::vector<std::int32_t>& Positions() const
  {
    return fDrawState == TZORDrawState::dsLabel ? fPosDraw : fPosPrint;
  }

  std::vector<std::unique_ptr<TKVNColumn>> fColumns;
  TAlphaColor fGridColor = 0xFF000000;
  TKVNGrid fGridType = TKVNGrid::gtBoth;
  std::int32_t fGridWidth = 100;
  std::int32_t fPaddingX = 0, fPaddingY = 0;
  bool fFixedSize = true;
  bool fBottomFooter = true;
  QString fDetail;
  std::vector<std::int32_t> fPosDraw;
  std::vector<std::int32_t> fPosPrint;
  std::unique_ptr<TKVNBaseTitle> fTitle;
  std::int32_t fHeader = 0, fRow = 0, fFooter = 0;
  std::int32_t fUpdate = -1;
  std::int32_t fPosCount = 0;
  std::int32_t fPrintCount = 0;
  std::int32_t fDetailRows = 0;  // records of the last fill; 0 in the design view
  std::int32_t fPrintLines = 0;  // lines the data layout set
  TZORDrawState fDrawState = TZORDrawState::dsLabel;

  friend class TKVNColumn;
};
