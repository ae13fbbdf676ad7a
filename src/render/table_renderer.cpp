/*
 * Lays the table out in micrometres and paints it on the screen or the printer canvas. Recalc
 * measures the fonts, works out which rows fit and stores the wrapped texts and line positions;
 * Paint only reads those results and converts them to canvas units. A column's line records are
 * the link between the two: record 0 is the header, 1 the design row, 2 the footer, and detail row
 * r is record r + 2. Line positions run downwards from the table's top: title, header, rows,
 * footer. Draw and Print set the draw state before painting, because Paint picks the design or the
 * data view by it.
 */
#include "render/table_renderer.h"

#include "document/base_label.h"
#include "document/measure.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "render/calc.h"
#include "render/draw.h"
#include "render/text_layout.h"

#include <algorithm>

namespace {

// Kind 1 is the header and 2 the row; any other value gives the footer.
const TKVNTableCell& CellOf(const TKVNColumn& aColumn, std::uint16_t aKind)
{
  switch (aKind) {
    case 1: return aColumn.ColumnHead();
    case 2: return aColumn.ColumnRow();
    default: return aColumn.ColumnFoot();
  }
}

// Measures the cell's font (it becomes the current one) and stores its
// metrics in the column.
void MeasureFont(TKVNColumn& aColumn, std::uint16_t aKind)
{
  const TKVNTableCell& cell = CellOf(aColumn, aKind);
  std::int32_t asc = 0, des = 0, und = 0, lh = 0;
  double ratio = 1;
  // The line height is measured too but not kept: the column stores only ascent, descent,
  // underline and ratio.
  TKVNCalc::FontSettings(cell.FontName(), cell.BaseFontHeight(), cell.Bold(), cell.Italic(), asc, des, und, lh, ratio);
  aColumn.FontSettings(aKind, asc, des, und, ratio);
}

}  // namespace

// ---------------------------------------------------------------- layout

std::int32_t TKVNTable::ColumnWidth(const TKVNColumn& aColumn)
{
  // Each column is rounded on its own, so the widths may not add up exactly to the table's width.
  // For example, 100000 at 25 percent gives 25000.
  return num::Round32(static_cast<long double>(BaseScaleWidth()) * aColumn.Percent() / 100);
}

// Fills a local line record and hands it back with SetData. MeasureFont has to run first:
// CalcTxtPts is given no font and measures with the current one. Only the header takes its text
// from the cell here; row and footer keep the text the record already has.
void TKVNTable::LayoutCell(TKVNColumn& aColumn, std::uint16_t aKind, std::int32_t aRecord, std::int32_t aWidth)
{
  const TKVNTableCell& cell = CellOf(aColumn, aKind);
  MeasureFont(aColumn, aKind);
  TZORRowCol line = aColumn.GetLineTxt(aRecord);
  line.aPrint = true;
  line.aLines.clear();
  const std::int32_t px = fPaddingX, py = fPaddingY;
  if (aKind == 1) {
    line.aType = TZORRowType::rwHead;
    line.aTxt = cell.Text();
    line.aHeight = fHeader;
    // The header is laid out over the full cell, without padding, unlike rows and footer.
    TKVNCalc::CalcTxtPts(line.aTxt, nullptr, line.aLines, aWidth, fHeader, 0, 0, cell.HorzAlign(), cell.VertAlign(),
                         cell.Interline());
  } else if (aKind == 3) {
    line.aType = TZORRowType::rwFoot;
    line.aHeight = fFooter;
    // The height is held at 1 or more, because a height of 0 is what the wrapping row passes to
    // have its text measured without a limit.
    TKVNCalc::CalcTxtPts(line.aTxt, nullptr, line.aLines, aWidth - 2 * px, std::max(1, fFooter - 2 * py), px, py,
                         cell.HorzAlign(), cell.VertAlign(), 1.0f);
  } else {
    line.aType = TZORRowType::rwRow;
    if (cell.WrapText()) {
      const std::int32_t needed = TKVNCalc::CalcTxtPts(line.aTxt, nullptr, line.aLines, aWidth - 2 * px, 0, px, py,
                                                       cell.HorzAlign(), cell.VertAlign(), cell.Interline());
      // This is the cell's own height. The common height of the row, set by its tallest wrapping
      // cell, lies in the line positions from LayoutDataRows.
      line.aHeight = std::max(needed, fRow);
    } else {
      line.aHeight = fRow;
      TKVNCalc::CalcTxtPts(line.aTxt, nullptr, line.aLines, aWidth - 2 * px, std::max(1, fRow - 2 * py), px, py,
                           cell.HorzAlign(), cell.VertAlign(), cell.Interline());
    }
  }
  aColumn.SetData(aRecord, line);
}

// Wraps the text as LayoutCell does for a wrapping row, but keeps only the height and drops the
// lines. Width, padding and line spacing must stay the same in both, or the text would not match
// the height reserved for it. A record without a line counts as empty text. The row font is left
// as the current one.
std::int32_t TKVNTable::NeededRowHeight(TKVNColumn& aColumn, std::int32_t aRecord, std::int32_t aWidth)
{
  const TKVNColumnRow& cell = aColumn.ColumnRow();
  MeasureFont(aColumn, 2);
  TxtLines lines;
  const TZORRowCol* line = aColumn.Line(aRecord);
  return TKVNCalc::CalcTxtPts(line != nullptr ? line->aTxt : QString(), nullptr, lines, aWidth - 2 * fPaddingX, 0,
                              fPaddingX, fPaddingY, cell.HorzAlign(), cell.VertAlign(), cell.Interline());
}

// Stacks the detail rows below title and header, stores the bottom edge of each row that fits and
// sets fPrintCount, which Recalc and Paint use as their row limit.
void TKVNTable::LayoutDataRows()
{
  const bool title = fTitle->Visible();
  const std::int32_t t = title ? 1 : 0, h = fHeader > 0 ? 1 : 0;
  const std::int32_t titleH = title ? fTitle->BaseHeight() : 0;
  const std::int64_t boxH = GetPoint(2).bY - GetPoint(1).bY;
  // A fixed table has its own box to fill; a growing one may reach from its top down to the
  // label's lower edge.
  const std::int64_t space =
      fFixedSize ? boxH : ZOLab().Measure()->GetSize(TZORMeasureType::mtLabelHeight, true) - GetPoint(1).bY;
  // The footer is taken off beforehand, so the rows cannot use up its place.
  const std::int64_t avail = space - fHeader - fFooter - titleH;
  const std::int32_t top = titleH + fHeader;
  if (title) SetLinePos(0, titleH);
  if (fHeader > 0) SetLinePos(t, top);
  std::int64_t sum = 0;
  // Every record of the fill, however often the layout runs.
  const std::int32_t count = fDetailRows;
  fPrintCount = count;
  for (std::int32_t r = 1; r <= count; ++r) {
    // fRow is the minimum; only wrapping columns can make the row higher.
    std::int32_t height = fRow;
    for (std::int32_t k = 1; k <= ColumnCount(); ++k) {
      TKVNColumn& c = *GetColumn(k);
      if (c.ColumnRow().WrapText()) height = std::max(height, NeededRowHeight(c, r + 2, ColumnWidth(c)));
    }
    // Rows that do not fit are left out (LeftOutRows, which the drawing
    // reports); the next label starts again from the first detail record
    // of its own master record.
    if (sum + height > avail) {
      // Row r is the first that does not fit, and no later row is tried, even a lower one. With
      // 20000 available and rows of 6000, three rows take 18000, the fourth would need 24000, so
      // the count is 3.
      fPrintCount = r - 1;
      break;
    }
    sum += height;
    // The index skips the title and header positions: with both present, row 1 has index 2.
    SetLinePos(r - 1 + t + h, num::ClampToInt32(top + sum));
  }
}

// The order matters: the base class goes first, then the title, then the rows, whose count limits
// the column loop, and last the footer positions, which follow the last row.
void TKVNTable::Recalc(std::uint8_t aMode)
{
  TKVNBaseTable::Recalc(aMode);
  const bool print = aMode == 5;
  if (fTitle->Visible()) {
    std::int32_t asc = 0, des = 0, und = 0, lh = 0;
    double ratio = 1;
    TKVNCalc::FontSettings(fTitle->FontName(), fTitle->BaseFontHeight(), fTitle->Bold(), fTitle->Italic(), asc, des,
                           und, lh, ratio);
    // The measured ascent and ratio are what Paint later draws the title with.
    fTitle->SetBaseSize(0, asc, des, ratio);
    TxtLines lines;
    TKVNCalc::CalcTxtPts(fTitle->Text(), nullptr, lines, num::ClampToInt32(BaseScaleWidth()),
                         std::max(1, fTitle->BaseHeight()), 0, 0, fTitle->HorzAlign(), fTitle->VertAlign(),
                         fTitle->Interline());
    fTitle->SetLines(lines);
  }
  if (print) {
    CalcLines(true, true);
    LayoutDataRows();
  } else {
    // The design view shows no records and leaves none out.
    fDetailRows = 0;
    CalcLines(true, false);
  }
  for (std::int32_t k = 1; k <= ColumnCount(); ++k) {
    // fUpdate is -1 for all columns, or the number of the one column to lay out again.
    if (fUpdate != -1 && fUpdate != k) continue;
    TKVNColumn& c = *GetColumn(k);
    const std::int32_t width = ColumnWidth(c);
    if (!print) c.ResetPrint();
    if (c.ColumnHead().Visible()) LayoutCell(c, 1, 0, width);
    if (print)
      for (std::int32_t r = 1; r <= fPrintCount; ++r) LayoutCell(c, 2, r + 2, width);
    else
      LayoutCell(c, 2, 1, width);
    if (c.ColumnFoot().Footer() != TZORFooter::foNone) LayoutCell(c, 3, 2, width);
  }
  if (print) {
    // The first index after the rows: with title, header and three rows, 3 + 1 + 1 = 5.
    const std::int32_t k = fPrintCount + (fTitle->Visible() ? 1 : 0) + (fHeader > 0 ? 1 : 0);
    const std::int32_t H = num::ClampToInt32(GetPoint(2).bY - GetPoint(1).bY);
    // A fixed table keeps its footer at the bottom of the box, perhaps well below the last row, so
    // both footer edges are stored. In a growing table the last row's bottom is already the
    // footer's top, and only the lower edge is added.
    if (fFixedSize) {
      SetLinePos(k, H - fFooter);
      SetLinePos(k + 1, H);
    } else {
      SetLinePos(k, GetLinePos(k - 1) + fFooter);
    }
  }
}

// ---------------------------------------------------------------- drawing

namespace {

// The two targets behind one painting walk.
struct TTarget {
  // The methods are const but change the pen, fill and font of the shared context, so each one
  // sets what it needs before drawing.
  TKVNDraw& D;
  bool Printer;

  void Fill(const QRectF& r, TAlphaColor aColor) const
  {
    if (Printer) {
      D.pC->Fill.Color = aColor;
      D.pC->FillRect(r, 0, 0, 1);
    } else {
      TKVNPaint& p = D.kP;
      // A dash effect left by an earlier item would otherwise carry over into this paint.
      p.ClearPathEffect();
      p.Color = aColor;
      p.Style = TKVNPaintStyle::psFill;
      D.kC->DrawRect(r, p);
    }
  }

  // The lines of a laid-out text with its top-left at (x, y).
  void Text(const QString& aText, const TxtLines& aLines, float x, float y, const QString& aFamily, float aHeightMM,
            double aRatio, bool aBold, bool aItalic, bool aUnderline, std::int32_t aAscent, TAlphaColor aColor) const
  {
    if (aText.isEmpty() || aLines.empty() || aHeightMM <= 0) return;
    if (Printer) {
      TKVNCanvas& c = *D.pC;
      c.Font.Family = aFamily;
      c.Font.Size = static_cast<float>(MMToFontSize(aHeightMM) * aRatio);
      c.Font.Bold = aBold;
      c.Font.Italic = aItalic;
      c.Font.Underline = aUnderline;
      c.Fill.Color = aColor;
      // The line offsets are micrometres from the cell's corner and are converted here. The very
      // large box with leading alignment makes its top-left corner alone decide where the text
      // stands.
      for (const TZORTxtInf& l : aLines)
        c.FillText(QRectF(QPointF(x + D.DrawValueX(l.bX), y + D.DrawValueY(l.bY)), QPointF(50000, 10000)),
                   LineText(aText, l.txF, l.txT), false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
      return;
    }
    TKVNPaint& p = D.kP;
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    p.Color = aColor;
    const TKVNFont font{aFamily, static_cast<float>(aHeightMM * D.MMyToPto * aRatio), aBold, aItalic};
    // DrawSimpleText is given the baseline, so the ascent is added to the line's top; the printer
    // branch passes the top itself.
    const float asc = D.DrawValueY(aAscent);
    for (const TZORTxtInf& l : aLines)
      D.kC->DrawSimpleText(LineText(aText, l.txF, l.txT), x + D.DrawValueX(l.bX), y + D.DrawValueY(l.bY) + asc, font,
                           p);
  }

  void Stroke(TAlphaColor aColor, float aWidthMM) const
  {
    if (Printer) {
      D.SetPrintStroke(aColor, aWidthMM, TKVNCap::cpButt, TZOLineType::iiSolid);
    } else {
      TKVNPaint& p = D.kP;
      p.ClearPathEffect();
      p.AntiAlias = true;
      p.Style = TKVNPaintStyle::psStroke;
      p.Color = aColor;
      p.StrokeWidth = MMToDrawY(D, aWidthMM);
    }
  }
  // Paint moves grid ends and outline in by half of this, so it must be read after Stroke. On the
  // printer it is 0 and nothing is moved.
  float StrokeWidth() const { return Printer ? 0 : D.kP.StrokeWidth; }

  void Line(float x0, float y0, float x1, float y1) const
  {
    if (Printer)
      D.pC->DrawLine(QPointF(x0, y0), QPointF(x1, y1), 1);
    else
      D.kC->DrawLine(x0, y0, x1, y1, D.kP);
  }

  void Outline(const QRectF& r) const
  {
    if (Printer)
      D.pC->DrawRect(r, 0, 0, 1);
    else
      D.kC->DrawRect(r, D.kP);
  }
};

}  // namespace

// Paints from back to front: background, title, header, rows, footer, grid, outline. The footer
// must follow the rows, whose fill runs down to the bottom edge and would cover it.
void TKVNTable::Paint(TKVNDraw& aDraw, bool aPrinter)
{
  const TTarget target{aDraw, aPrinter};
  const QPointF p1 = aPrinter ? aDraw.PrinterPointF(GetPoint(1)) : aDraw.ScreenPoint(GetPoint(1));
  const QPointF p2 = aPrinter ? aDraw.PrinterPointF(GetPoint(2)) : aDraw.ScreenPoint(GetPoint(2));
  const float X1 = static_cast<float>(p1.x()), Y1 = static_cast<float>(p1.y());
  const float X2 = static_cast<float>(p2.x()), Y2 = static_cast<float>(p2.y());
  const bool design = fDrawState == TZORDrawState::dsLabel;
  const bool title = fTitle->Visible();
  const std::int32_t t = title ? 1 : 0, h = fHeader > 0 ? 1 : 0;
  const auto py = [&](std::int64_t v) { return aDraw.GetDrawY(v); };
  const float aW = X2 - X1;
  const float bottom = Y1 + py(BottomLine());
  const auto width = [&](const TKVNColumn& c) { return c.Percent() * aW / 100; };

  if (fFill && BackAlpha() != 0) target.Fill(QRectF(QPointF(X1, Y1), QPointF(X2, bottom)), fBackColor);

  // Title.
  const float aHT = title ? py(fTitle->BaseHeight()) : 0;
  if (aHT > 0) {
    if (fTitle->FillBackground()) target.Fill(QRectF(X1, Y1, X2 - X1, aHT), fTitle->BackColor());
    target.Text(fTitle->Text(), fTitle->Lines(), X1, Y1, fTitle->FontName(), fTitle->FontHeight(), fTitle->Ratio(),
                fTitle->Bold(), fTitle->Italic(), fTitle->Underline(), fTitle->BaseAscent(), fTitle->FontColor());
  }
  // Draws nothing when the column has no such record.
  const auto cellText = [&](const TKVNColumn& c, std::uint16_t aKind, std::int32_t aRecord, float x, float y) {
    const TZORRowCol* line = c.Line(aRecord);
    if (line == nullptr) return;
    const TKVNTableCell& cell = CellOf(c, aKind);
    target.Text(line->aTxt, line->aLines, x, y, cell.FontName(), cell.FontHeight(), c.RatFont(aKind), cell.Bold(),
                cell.Italic(), cell.Underline(), c.AscFont(aKind), cell.FontColor());
  };

  // Header.
  const float aHH = py(fHeader);
  if (fHeader > 0) {
    float x = X1;
    const float y = Y1 + aHT;
    for (const auto& c : fColumns) {
      if (c->ColumnHead().Visible()) {
        if (c->ColumnHead().FillBackground()) target.Fill(QRectF(x, y, width(*c), aHH), c->ColumnHead().BackColor());
        cellText(*c, 1, 0, x, y);
      }
      // Moves on for a hidden header too, so the next columns keep their places.
      x += width(*c);
    }
  }

  // Rows: a row fill reaches down to the table's bottom edge.
  {
    float x = X1;
    for (const auto& c : fColumns) {
      float y = Y1 + aHT + aHH;
      if (c->ColumnRow().FillBackground())
        target.Fill(QRectF(QPointF(x, y), QPointF(x + width(*c), bottom)), c->ColumnRow().BackColor());
      if (design) {
        cellText(*c, 2, 1, x, y);
      } else {
        for (std::int32_t r = 1; r <= fPrintCount; ++r) {
          cellText(*c, 2, r + 2, x, y);
          // The bottom of row r is the top of row r + 1; the index is the one LayoutDataRows
          // stored it under.
          y = Y1 + py(GetLinePos(r - 1 + t + h));
        }
      }
      x += width(*c);
    }
  }

  // Footer.
  const float aFH = py(fFooter);
  if (fFooter > 0) {
    // In a growing data view the footer starts at the last row's bottom: with title, header and
    // three rows, that is index 3 - 1 + 1 + 1 = 4.
    const float y = fFixedSize || design ? Y2 - aFH : Y1 + py(GetLinePos(fPrintCount - 1 + t + h));
    float x = X1;
    for (const auto& c : fColumns) {
      const TKVNColumnFooter& foot = c->ColumnFoot();
      if (foot.FillBackground()) target.Fill(QRectF(x, y, width(*c), aFH), foot.BackColor());
      if (foot.Footer() != TZORFooter::foNone) cellText(*c, 3, 2, x, y);
      x += width(*c);
    }
  }

  // Grid: vertical lines between the columns, horizontal lines at the line
  // positions but the bottom edge.
  if (fGridType != TKVNGrid::gtNone) {
    target.Stroke(fGridColor, GridWidth());
    const float s = target.StrokeWidth();
    if ((fGridType == TKVNGrid::gtVert || fGridType == TKVNGrid::gtBoth) && ColumnCount() >= 2) {
      // Column lines start below the title, which spans all columns.
      const float top = title ? Y1 + aHT : Y1;
      float x = X1;
      for (std::int32_t i = 1; i < ColumnCount(); ++i) {
        x += width(*GetColumn(i));
        target.Line(x, top, x, bottom);
      }
    }
    if ((fGridType == TKVNGrid::gtHorz || fGridType == TKVNGrid::gtBoth) && LineCount() >= 2)
      for (std::int32_t j = 0; j <= LineCount() - 2; ++j) {
        const float y = Y1 + py(GetLinePos(j));
        target.Line(X1 + s / 2, y, X2 - s / 2, y);
      }
  }

  if (fPenWidth > 0) {
    target.Stroke(fColor, GetPenWidth());
    const float s = target.StrokeWidth();
    target.Outline(QRectF(QPointF(X1 + s / 2, Y1 + s / 2), QPointF(X2, bottom)));
  }
}

// Uses fDetailRows as the total in the message, so it has to run before Print sets that to 0.
void TKVNTable::ReportLeftOut(TKVNDraw& aDraw) const
{
  // A label whose table is short says so: the run hears which table left
  // how many of its rows out.
  if (const std::int32_t left = LeftOutRows(); left > 0)
    aDraw.Problems << ID() + QStringLiteral(": ") +
                          TKVNMsg::GetErrorValue(QStringLiteral("TableRowsLeftOut")).arg(left).arg(fDetailRows);
}

void TKVNTable::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  fDrawState = d.State;
  d.kP.ClearPathEffect();
  d.kP.AntiAlias = true;
  Paint(d, false);
  // The label state shows the design row only, so there are no left-out rows to report.
  if (d.State == TZORDrawState::dsPreview || d.State == TZORDrawState::dsExport) ReportLeftOut(d);
}

void TKVNTable::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  fDrawState = TZORDrawState::dsPrint;
  // The data has to be refreshed before Paint, which draws only what is already laid out.
  RefreshData();
  Paint(d, true);
  ReportLeftOut(d);
  // Back to the design view: nothing of this label's fill stays behind.
  fDrawState = TZORDrawState::dsLabel;
  fDetailRows = 0;
}
