#pragma once
// The data table on screen and paper: the layout of its title, cells and
// line positions in micrometres (Recalc), and its drawing.

#include "items/table/table.h"

class TKVNDraw;

class TKVNTable final : public TKVNBaseTable {
public:
  using TKVNBaseTable::TKVNBaseTable;
  // Mode 5 lays the data view out (the rows that fit, the footer lines);
  // any other mode the design view. Fonts are measured into the title and
  // the columns, texts wrapped into their line records.
  void Recalc(std::uint8_t aMode) override;
  // The design view on the label state, the data view on every other:
  // background, title, header, rows, footer, grid and outline.
  void Draw(TKVNBaseDraw& drw) override;
  // The data of the current master record, drawn on the printer canvas.
  void Print(TKVNBaseDraw& drw) override;

private:
  // The laid-out line record of one cell kind of a column.
  void LayoutCell(TKVNColumn& aColumn, std::uint16_t aKind, std::int32_t aRecord, std::int32_t aWidth);
  // The height the row text of record aRecord needs in the column.
  std::int32_t NeededRowHeight(TKVNColumn& aColumn, std::int32_t aRecord, std::int32_t aWidth);
  void LayoutDataRows();
  std::int32_t ColumnWidth(const TKVNColumn& aColumn);
  // Adds to the context's problems how many detail rows the fill left out.
  void ReportLeftOut(TKVNDraw& aDraw) const;
  void Paint(TKVNDraw& aDraw, bool aPrinter);
};
