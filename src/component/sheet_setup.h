#pragma once
// What the sheet dialogs decide without a widget: the paper table as the
// platform's page sizes, the geometry of the label-sheet sketch, the
// drawing-area text, and the write-back of each dialog's values into the
// document in its fixed order.
//
// Every write-back runs inside one BeginUpdate/EndUpdate batch held by a
// scope object, which a setter that raises never leaves open. The label
// sheet's and the drawing sheet's are one undo step each. The label sheet's
// is taken back whole when a setter raises (a CSV file gone since it was
// chosen); elsewhere a setter that raises leaves the values set before it
// (the sheet setters keep their own limits), and the drawing sheet's step
// takes those back.

#include "document/item_record_cmd.h"
#include "foundation/enums.h"
#include "foundation/types.h"

#include <QPageSize>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class TKVNBaseLabel;
struct TZORPaperSize;

// ---------------------------------------------------------------- the paper table

// The platform's page size of a paper of the table: the named size whose
// millimetres equal the paper's (within 0.5 mm, either way up), else
// QPageSize::Custom. The user entry is always Custom.
QPageSize::PageSizeId PaperPageSizeId(const TZORPaperSize& aPaper);
// The page for a sheet of aWidth x aHeight millimetres, described upright:
// the named size when the table holds a paper of that size, else a custom
// size.
QPageSize SheetPageSize(double aWidthMM, double aHeightMM);

// ---------------------------------------------------------------- the sheet sketch

struct TKVNSketchInput {
  double AreaWidth = 0, AreaHeight = 0;  // drawing area in pixels (4 px border around it)
  double PaperWidth = 0, PaperHeight = 0;
  double LabelWidth = 0, LabelHeight = 0;
  double MarginLeft = 0, MarginTop = 0;
  double GapX = 0, GapY = 0;  // between columns, between rows
  double Rows = 1, Columns = 1;
  double FirstRow = 1, FirstCol = 1;
};

struct TKVNSketchCell {
  int Row = 0, Col = 0;  // from 1
  QRectF Rect;
  bool ToPrint = false;  // from the first label to print on
};

struct TKVNSketch {
  bool HasPaper = false;  // false while a paper side is not positive
  QRectF Paper;
  std::vector<TKVNSketchCell> Cells;
};

// The paper fitted into the area and the label cells on it, in reading
// order. Rows and columns are rounded (at most 200 each are laid out).
TKVNSketch LayOutSketch(const TKVNSketchInput& aIn);

inline constexpr TAlphaColor kSketchGround = 0xFF808080;
inline constexpr TAlphaColor kSketchBefore = 0xFFFFFFE0;  // light yellow
inline constexpr TAlphaColor kSketchToPrint = 0xFFADD8E6;  // light blue

// ---------------------------------------------------------------- write-back

struct TKVNLabelSheetValues {
  bool ContinousPaper = false;
  QString LabelName;
  bool Portrait = true;
  float Width = 0, Height = 0, PaperWidth = 0, PaperHeight = 0;
  float GapColumns = 0, GapRows = 0, MarginLeft = 0, MarginTop = 0;
  double Rows = 1, Columns = 1;
  double NumLabs = 1, FirstRow = 1, FirstCol = 1, Repetition = 1;
  QString DataSel, FieldRepeat;
  bool LinkData = false, SaveJson = false;
  // The CSV file chosen in the dialog; stored before the data source, only
  // when it changed.
  QString CsvFileName;
};

// The sheet, the print information and the data, in the order the
// label-sheet dialog confirms them; counts rounded, limits the setters'. On
// continuous paper the label is written after the paper: the label has the
// size the dialog shows, and the paper follows it as it does on a roll.
// One undo step when anything changed (TKVNSheetCmd); a setter that raises
// leaves the document as it was and the error goes on to the caller.
void ApplyLabelSheet(TKVNBaseLabel& aDoc, const TKVNLabelSheetValues& aValues);

struct TKVNDrawingSheetValues {
  QString Name;
  bool Portrait = true;
  double DrawScale = 1;
  float PaperWidth = 0, PaperHeight = 0;  // millimetres
  QString Title, Author, Date, Promoter, Note, Project;
};

// Continuous paper, name, orientation, scale (before the paper, so its
// limit is the old paper's), paper, then the title-block texts. One undo
// step when anything changed (TKVNSheetCmd), also when a setter raises.
void ApplyDrawingSheet(TKVNBaseLabel& aDoc, const TKVNDrawingSheetValues& aValues);

// "Drawing Area: 14,850.00 mm x 21,000.00 mm": the scaled paper height,
// then width, in the restricted document unit, with the system's
// separators.
QString DrawingAreaText(const TKVNBaseLabel& aDoc, double aScale, double aPaperWidth, double aPaperHeight);

// The layer's background-image margins (document unit), written left,
// right, bottom, top through the layer's clamping setters.
struct TKVNBackMargins {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
void ApplyBackMargins(TKVNBaseLabel& aDoc, std::int32_t aLayer, const TKVNBackMargins& aValues);

// Pixels at 96 dpi of a length in micrometres, rounded.
std::int32_t PixelsAt96(std::int64_t aMicrometres);

