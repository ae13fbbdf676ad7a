#pragma once
// The page painter: draws one page of a print run onto any QPainter (a
// printer, a QPdfWriter, a QImage, a preview widget). Printing, page export
// and the preview own their device and their page loop and call this for
// every page; the label cells, the background image and the items of each
// cell are placed here, once for all of them.
//
// Cells follow the sheet's page layout (TKVNPageLayout): page 1 from the
// print information's first row and column, later pages from the first
// cell. Offsets are computed in 64 bits from paper micrometres.
//
// On a printer (State dsPrint) each label cell is drawn with the current
// variable data, which then steps one label on (NextData); the items print
// themselves at the cell's whole-pixel offset (DX, DY). On screen states
// (dsPreview, dsExport) the cell's origin (DSX, DSY) is fractional and
// data-bound items draw their preview copies for the cell; the data do not
// move.

#include "foundation/enums.h"

#include <QPointF>
#include <QStringList>

#include <cstdint>
#include <functional>

class QPainter;
class TKorvaneFMX;
class TKVNBaseItem;

struct TKVNPageTarget {
  TZORDrawState State = TZORDrawState::dsPrint;
  // Device pixels per inch.
  std::int32_t DpiX = 96;
  std::int32_t DpiY = 96;
  // Where the paper's top-left corner lies on the device, pixels (before
  // the painter's own transform).
  QPointF Origin;
  // The zoom the painter's transform puts on top of the resolution (the
  // preview's fit, the export scale): the context's SC, and its unit
  // factors FX and FY follow it.
  float Zoom = 1;
  // The canvas's CodeGridFrom: device pixels a code's module needs to be
  // drawn on the pixel grid; 0 (printers, exports) always.
  float CodeGridFrom = 0;
  // Which items are drawn; by default those printed (dsPrint, dsPreview) or
  // exported (dsExport) by both their layer and themselves.
  std::function<bool(const TKVNBaseItem&)> Show;
  // Where what the items could not draw as asked (see TKVNDraw::Problems)
  // is added, one line per label and item: "Label 7: Barcode003: why", or
  // "Barcode003: why" in a drawing without label cells. Nil: not kept.
  QStringList* Problems = nullptr;
  // After each label cell is drawn, with the label's number.
  std::function<void(std::int64_t aLabel)> OnLabel;
};

// Draws the labels of page aPage from label aFirstLabel on, no further than
// aLastLabel. Answers the number of the label after the last one drawn.
// What an item or the background raises reaches the caller.
std::int64_t PaintPage(TKorvaneFMX& aDoc, QPainter& aPainter, std::int32_t aPage, std::int64_t aFirstLabel,
                       std::int64_t aLastLabel, const TKVNPageTarget& aTarget);

// The drawing itself, once, without label cells (the used area of a
// drawing): the background image and the shown items at Origin. Data-bound
// items have no cell and draw nothing; the data do not move.
void PaintDrawing(TKorvaneFMX& aDoc, QPainter& aPainter, const TKVNPageTarget& aTarget);

// How many labels the lines of Problems name (a drawing's lines name none).
std::int64_t CountProblemLabels(const QStringList& aProblems);
// What a user reads first of a page's or a run's problems: how many labels
// did not come out whole ("2 labels were left incomplete": an item left
// blank, a table short of rows), or in a drawing without labels how many
// items could not be drawn. No full stop.
QString PageProblemsSummary(const QStringList& aProblems);

// A cell corner in device pixels, rounded halves to even, from 64-bit
// micrometres.
std::int32_t CellOffsetPx(std::int64_t aMicrometres, std::int32_t aDpi);

// The refusals of a choice of pages, the same for printing and page export,
// raised as EZORError with the text table's messages: a range whose first
// page comes after its last (errPageRange), and a page the run does not
// have, before page 1 or after its last of aRunPages (errNoPage, naming the
// page and the run's last). Nothing is printed or written for either: an
// empty job answered as done would pass for the pages asked.
void CheckPageOrder(std::int32_t aFirst, std::int32_t aLast);
void CheckRunPage(std::int32_t aPage, std::int32_t aRunPages);
