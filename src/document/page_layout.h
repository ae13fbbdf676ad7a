#pragma once
// Where the labels of a print run go: which page and which cell (row, column)
// each label takes, and where a cell lies on the paper.
//
// Printing, the print preview and page export all place labels through this
// one layout, and the label-sheet dialog's sketch shows the same: the gap
// between neighbouring columns is the sheet's GapColumns (the horizontal
// separation), the gap between neighbouring rows its GapRows (the vertical
// one). Cell (row, column) thus has its top-left corner at
//   x = MarginLeft + (column - 1) * (LabelWidth + GapColumns)
//   y = MarginTop  + (row - 1)    * (LabelHeight + GapRows)
// in paper micrometres (no drawing scale). The page's own print margins and
// any offset of the device come on top; CellLeftPx and CellTopPx give the
// corner in device pixels for a resolution, unrounded (printing rounds them,
// preview and export draw at the fraction).
//
// Labels are numbered from 1 over the whole run and fill a page row by row.
// Page 1 begins at the print information's first row and column (kept within
// the sheet), every later page at row 1, column 1. A run of LabelsToPrint
// labels thus fills FirstPageLabels() labels on page 1 and LabelsPerPage() on
// every full page after it; WalkPage visits the cells of one page in that
// order and stops after the last label.

#include <cstdint>

class TKVNBaseLabel;

// A label cell of a page, row and column from 1.
struct TKVNCell {
  std::int32_t Row = 1;
  std::int32_t Col = 1;
  bool operator==(const TKVNCell&) const = default;
};

// The page (from 1) and cell of one label of a run.
struct TKVNLabelPlace {
  std::int32_t Page = 1;
  TKVNCell Cell;
  bool operator==(const TKVNLabelPlace&) const = default;
};

class TKVNPageLayout {
public:
  // A label sheet in paper micrometres.
  struct TSheet {
    std::int32_t Rows = 1;
    std::int32_t Columns = 1;
    std::int64_t MarginLeft = 0;
    std::int64_t MarginTop = 0;
    std::int64_t LabelWidth = 0;
    std::int64_t LabelHeight = 0;
    std::int64_t GapRows = 0;     // between neighbouring rows
    std::int64_t GapColumns = 0;  // between neighbouring columns
  };

  // Rows and columns below 1 count as 1; the first row and column are kept
  // within the sheet.
  TKVNPageLayout(const TSheet& aSheet, std::int32_t aFirstRow, std::int32_t aFirstCol);
  // The document's sheet (stored sizes, without the drawing scale) and the
  // first row and column of its print information.
  explicit TKVNPageLayout(const TKVNBaseLabel& aLabel);

  const TSheet& Sheet() const { return fSheet; }
  std::int32_t Rows() const { return fSheet.Rows; }
  std::int32_t Columns() const { return fSheet.Columns; }
  std::int32_t FirstRow() const { return fFirstRow; }
  std::int32_t FirstCol() const { return fFirstCol; }

  std::int64_t LabelsPerPage() const { return static_cast<std::int64_t>(fSheet.Rows) * fSheet.Columns; }
  // The cells of page 1 from the first row and column on.
  std::int64_t FirstPageLabels() const;
  // Where page aPage (from 1) begins.
  TKVNCell FirstCell(std::int32_t aPage) const;
  // The number of the first label on page aPage when every earlier cell holds
  // a label: 1 on page 1, FirstPageLabels() + LabelsPerPage() * (aPage - 2) + 1
  // after it.
  std::int64_t FirstLabelOfPage(std::int32_t aPage) const;
  // The pages a run of aLabels labels fills; at least 1.
  std::int32_t PagesFor(std::int64_t aLabels) const;
  // The page and cell of label aLabel (from 1).
  TKVNLabelPlace PlaceOfLabel(std::int64_t aLabel) const;

  // Visits the cells of page aPage in print order, numbering the labels from
  // aFirstLabel, while the number does not exceed aLastLabel:
  // aVisit(label number, cell). Answers the number after the last label
  // visited.
  template <class Visit>
  std::int64_t WalkPage(std::int32_t aPage, std::int64_t aFirstLabel, std::int64_t aLastLabel, Visit&& aVisit) const
  {
    std::int64_t k = aFirstLabel;
    TKVNCell c = FirstCell(aPage);
    for (; c.Row <= fSheet.Rows && k <= aLastLabel; ++c.Row, c.Col = 1)
      for (; c.Col <= fSheet.Columns && k <= aLastLabel; ++c.Col, ++k) aVisit(k, c);
    return k;
  }

  // The top-left corner of a cell on the paper, micrometres.
  std::int64_t CellLeft(std::int32_t aCol) const;
  std::int64_t CellTop(std::int32_t aRow) const;
  // The same in device pixels at aDpi, unrounded.
  double CellLeftPx(std::int32_t aCol, double aDpi) const;
  double CellTopPx(std::int32_t aRow, double aDpi) const;

private:
  TSheet fSheet;
  std::int32_t fFirstRow;
  std::int32_t fFirstCol;
};
