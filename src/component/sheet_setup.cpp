/*
 * Turns the values of the sheet dialogs into page sizes, a sketch, a text and document changes,
 * without touching a widget. The page-size functions match millimetres against the paper table and
 * Qt's named sizes, and fall back to a custom size. The sketch is a pure calculation from its
 * input struct. The write-back functions go through the document's setters in a fixed order,
 * because a later setter may depend on what an earlier one stored; the two sheet dialogs do this
 * inside an undo command.
 */
#include "component/sheet_setup.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/sheet_cmd.h"
#include "foundation/display_lists.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

QPageSize::PageSizeId PaperPageSizeId(const TZORPaperSize& aPaper)
{
  if (aPaper.Code == kUserPaperCode) return QPageSize::Custom;
  const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
  // A size the same way up first (Tabloid before Ledger), then turned.
  for (const bool turned : {false, true}) {
    const double w = turned ? aPaper.Height : aPaper.Width, h = turned ? aPaper.Width : aPaper.Height;
    // Custom lies inside the range of the enum, so the loop has to step over it: it names no fixed
    // size to compare with.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
      const auto pid = static_cast<QPageSize::PageSizeId>(id);
      if (pid == QPageSize::Custom) continue;
      const QSizeF mm = QPageSize::size(pid, QPageSize::Millimeter);
      if (near(mm.width(), w) && near(mm.height(), h)) return pid;
    }
  }
  return QPageSize::Custom;
}

QPageSize SheetPageSize(double aWidthMM, double aHeightMM)
{
  // Both sides are sorted before comparing, so 297 x 210 finds the same table entry as 210 x 297
  // and the result is upright.
  const double w = std::min(aWidthMM, aHeightMM), h = std::max(aWidthMM, aHeightMM);
  for (const TZORPaperSize& p : PaperSizes) {
    const double pw = std::min(p.Width, p.Height), ph = std::max(p.Width, p.Height);
    if (std::abs(pw - w) > 0.05 || std::abs(ph - h) > 0.05) continue;
    const QPageSize::PageSizeId id = PaperPageSizeId(p);
    // A table paper without a named Qt size does not end the search; if no later entry fits, the
    // custom size below is used.
    if (id != QPageSize::Custom) return QPageSize(id);
  }
  // ExactMatch keeps Qt from replacing the size with a standard one that is merely close.
  return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

TKVNSketch LayOutSketch(const TKVNSketchInput& aIn)
{
  TKVNSketch out;
  const double PW = aIn.PaperWidth, PH = aIn.PaperHeight;
  // A paper side of 0 (being typed) has no picture: the ground alone.
  if (!(PW > 0) || !(PH > 0) || !(aIn.AreaWidth > 0) || !(aIn.AreaHeight > 0)) return out;
  double dw, dh;
  // The area is wider in proportion than the paper, so the height limits the picture. For an area
  // of 400 x 300 and a paper of 210 x 297, dh is 300, dw is 212, and the paper starts at px 98, py
  // 4.
  if (aIn.AreaWidth / aIn.AreaHeight >= PW / PH) {
    dh = aIn.AreaHeight;
    dw = static_cast<double>(num::Round(PW * aIn.AreaHeight / PH));
  } else {
    dw = aIn.AreaWidth;
    dh = static_cast<double>(num::Round(PH * aIn.AreaWidth / PW));
  }
  const double px = (aIn.AreaWidth - dw) / 2 + 4, py = (aIn.AreaHeight - dh) / 2 + 4;
  // Horizontal lengths scale by dw / PW and vertical ones by dh / PH. The two factors differ
  // slightly because one side was rounded, and using each on its own axis keeps the labels in step
  // with the drawn paper.
  const double al = aIn.LabelWidth * dw / PW, hl = aIn.LabelHeight * dh / PH;
  const double ml = aIn.MarginLeft * dw / PW, mt = aIn.MarginTop * dh / PH;
  const double gh = aIn.GapX * dw / PW, gv = aIn.GapY * dh / PH;
  out.HasPaper = true;
  out.Paper = QRectF(px, py, dw, dh);
  // The clamp comes before the narrowing to int and bounds the number of cells built, whatever is
  // typed; a negative count gives no cells.
  const auto count = [](double v) { return static_cast<int>(std::clamp<std::int64_t>(num::Round(v), 0, 200)); };
  const int rows = count(aIn.Rows), cols = count(aIn.Columns);
  const std::int64_t firstRow = num::Round(aIn.FirstRow), firstCol = num::Round(aIn.FirstCol);
  // Declared outside both loops so that it stays set across rows. With 3 columns, FirstRow 2 and
  // FirstCol 3, cell (2,3) sets it, and (3,1) still prints although its column fails the test.
  // When FirstCol exceeds the column count, no cell prints.
  bool toPrint = false;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      // Once the first label to print is reached, every later cell prints.
      if (j + 1 >= firstCol && firstRow <= i + 1) toPrint = true;
      out.Cells.push_back({i + 1, j + 1, QRectF(px + ml + j * (al + gh), py + mt + i * (hl + gv), al, hl), toPrint});
    }
  }
  return out;
}

namespace {
std::int32_t Count(double aValue) { return num::Round32(aValue); }
TPrinterOrientation Orientation(bool aPortrait)
{
  return aPortrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape;
}
}  // namespace

void ApplyLabelSheet(TKVNBaseLabel& aDoc, const TKVNLabelSheetValues& v)
{
  TKVNSheetCmd::Change(aDoc, [&] {
    // The batch lives inside the lambda, so it is closed, also during an exception, before Change
    // gets control back.
    TKVNUpdateScope batch(aDoc);
    TKVNMeasure& m = *aDoc.Measure();
    TKVNBasePrintInfo& p = *aDoc.PrintInfo();
    TKVNData& d = *aDoc.Data();
    m.SetContinousPaper(v.ContinousPaper);
    m.SetLabelName(v.LabelName);
    p.SetOrientation(Orientation(v.Portrait));
    if (m.ContinousPaper()) {
      // On a roll the paper is the label: the label takes the size typed
      // last, and the paper follows it (turned or not, a roll's paper is as
      // the label stands on it).
      m.SetPaperWidth(v.PaperWidth);
      m.SetPaperHeight(v.PaperHeight);
      m.SetWidth(v.Width);
      m.SetHeight(v.Height);
    } else {
      m.SetWidth(v.Width);
      m.SetHeight(v.Height);
      m.SetPaperWidth(v.PaperWidth);
      m.SetPaperHeight(v.PaperHeight);
    }
    m.SetGapColumns(v.GapColumns);
    m.SetGapRows(v.GapRows);
    m.SetMarginLeft(v.MarginLeft);
    m.SetMarginTop(v.MarginTop);
    m.SetRows(Count(v.Rows));
    m.SetColumns(Count(v.Columns));
    p.SetNumLabs(Count(v.NumLabs));
    p.SetFirstRow(Count(v.FirstRow));
    p.SetFirstCol(Count(v.FirstCol));
    p.SetRepetition(Count(v.Repetition));
    // The file before the source, which may be its entry: the selection
    // takes the kind of the entry it finds.
    if (v.CsvFileName != d.CsvFileName()) d.SetCsvFileName(v.CsvFileName);
    d.SetDataSel(v.DataSel);
    d.SetFieldRepeat(v.FieldRepeat);
    d.SetLinkData(v.LinkData);
    d.SetSaveJson(v.SaveJson);
  });
}

void ApplyDrawingSheet(TKVNBaseLabel& aDoc, const TKVNDrawingSheetValues& v)
{
  TKVNSheetCmd::Change(
      aDoc,
      [&] {
        TKVNUpdateScope batch(aDoc);
        TKVNMeasure& m = *aDoc.Measure();
        m.SetContinousPaper(true);
        m.SetLabelName(v.Name);
        aDoc.PrintInfo()->SetOrientation(Orientation(v.Portrait));
        // The scale is a whole number of at least 1: an entry of 0.4 rounds to 0 and is raised to
        // 1.
        m.SetDrawScale(std::max<std::int64_t>(1, num::Round(v.DrawScale)));
        m.SetPaperWidth(v.PaperWidth);
        m.SetPaperHeight(v.PaperHeight);
        m.SetTitle(v.Title);
        m.SetAuthor(v.Author);
        m.SetDate(v.Date);
        m.SetPromoter(v.Promoter);
        m.SetNote(v.Note);
        m.SetProject(v.Project);
      },
      TKVNSheetCmd::TOnError::Keep);
}

QString DrawingAreaText(const TKVNBaseLabel& aDoc, double aScale, double aPaperWidth, double aPaperHeight)
{
  QLocale loc;
  // Clearing the omit flag makes the locale write its thousands separators. With scale 50 and a
  // height of 297 in a millimetre document, the first side reads 14,850.00 in an English locale.
  loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
  const QString unit = UnitsName(aDoc.Units(), false);
  const auto side = [&](double aMM) {
    return loc.toString(static_cast<double>(aDoc.UnitValue(static_cast<float>(aScale * aMM), true)), 'f', 2) +
           QLatin1Char(' ') + unit;
  };
  return TKVNMsg::GetDialogsValue(QStringLiteral("DrawingArea")) + QStringLiteral(": ") + side(aPaperHeight) +
         QStringLiteral(" x ") + side(aPaperWidth);
}

void ApplyBackMargins(TKVNBaseLabel& aDoc, std::int32_t aLayer, const TKVNBackMargins& v)
{
  TKVNLayer* layer = aDoc.GetLayer(aLayer);
  // A layer number without a layer changes nothing.
  if (layer == nullptr) return;
  layer->SetImgMarLeft(v.Left);
  layer->SetImgMarRight(v.Right);
  layer->SetImgMarBottom(v.Bottom);
  layer->SetImgMarTop(v.Top);
}

std::int32_t PixelsAt96(std::int64_t aMicrometres)
{
  // An inch is 25400 micrometres, so 210000 gives 793.7 and returns 794. The cast comes first so
  // that the multiplication by 96 is not done in 64-bit integers, where it could overflow.
  return num::Round32(static_cast<long double>(aMicrometres) * 96 / 25400);
}
