/*
 * Shows symbols as a scrolling grid of thumbnails and reports the one under the pointer.
 * LoadSymbols fills fSymLib and counts the cells for fLayout; Relayout refits that layout when the
 * widget or a cell measure changes, and both put the view back at the top. Painting and hit
 * testing take the same parameters, layout and scroll offset, so a hit belongs to the cell drawn
 * there. Symbol indexes start at 1, and 0 stands for none. A press makes the hovered symbol the
 * selection.
 */
#include "editor/view_library.h"

#include "component/korvane.h"
#include "document/base_lib_symbol.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "items/text/lib_symbol.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/symbol_renderer.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor ThumbColour(TAlphaColor c) { return QColor::fromRgba(c); }

}  // namespace

TKVNBaseViewLib::TKVNBaseViewLib(QWidget* aParent) : QWidget(aParent), fDrw(std::make_unique<TKVNDraw>())
{
  // Without tracking, Qt sends move events only while a button is held, and hovering would report
  // nothing.
  setMouseTracking(true);
  fParams.VisibleRows = 4;
  // Thumbnails are drawn at the control's logical resolution.
  fDrw->SetResolution(96, 96, 1);
  fDrw->State = TZORDrawState::dsSymbol;
  fScrollBar = new QScrollBar(Qt::Vertical, this);
  fScrollBar->setSingleStep(1);
  fScrollBar->hide();
  fParams.ScrollBarSize = fScrollBar->sizeHint().width();
  connect(fScrollBar, &QScrollBar::valueChanged, this, &TKVNBaseViewLib::ScrollChange);
}

// Defined here because unique_ptr needs the complete TKVNDraw and TKVNLibrary to delete them, and
// the header only declares their names.
TKVNBaseViewLib::~TKVNBaseViewLib() = default;

void TKVNBaseViewLib::SetKorvane(TKorvaneFMX* aValue)
{
  if (aValue == fBaseLab) return;
  fBaseLab = aValue;
  // The library object exists only while a document is attached, so the other methods test
  // fSymLib. A new one starts without symbols; the grid stays empty until the next LoadSymbols.
  fSymLib = aValue ? std::make_unique<TKVNLibrary>() : nullptr;
  fNumSym = 0;
  fIdxSymbol = fIdxPosition = fIdxLastPos = 0;
  Relayout();
}

void TKVNBaseViewLib::SetColor(TAlphaColor aValue)
{
  fColor = aValue;
  update();
}

void TKVNBaseViewLib::SetFrameColor(TAlphaColor aValue)
{
  fFrameColor = aValue;
  update();
}

void TKVNBaseViewLib::SetSelectionColor(TAlphaColor aValue)
{
  fSelectionColor = aValue;
  update();
}

void TKVNBaseViewLib::SetGap(int aValue)
{
  fParams.Gap = std::max(0, aValue);
  Relayout();
}

void TKVNBaseViewLib::SetSymbolWidth(int aValue)
{
  fParams.SymbolWidth = std::max(11, aValue);
  Relayout();
}

void TKVNBaseViewLib::SetSymbolHeight(int aValue)
{
  fParams.SymbolHeight = std::max(11, aValue);
  Relayout();
}

symlib::TGridParams TKVNBaseViewLib::CurrentParams() const
{
  // The size is filled into a copy at each call, so layout, painting and hit tests work with the
  // widget's present size.
  symlib::TGridParams p = fParams;
  p.Width = width();
  p.Height = height();
  return p;
}

QString TKVNBaseViewLib::GetCatList(const QString& aFile) const
{
  return fSymLib ? TKVNLibrary::CategoryList(aFile) : QString();
}

void TKVNBaseViewLib::LoadSymbols(const QString& aFile, const QString& aCategory)
{
  // Painting and scrolling do nothing while the symbols and the layout do not match yet.
  fReady = false;
  fIdxSymbol = fIdxPosition = fIdxLastPos = 0;
  fNumSym = 0;
  fLoadError.clear();
  // A widget without an area loads nothing, and a later resize only refits the layout, so the
  // widget needs its size before this call.
  const bool sized = width() > 0 && height() > 0;
  if (fSymLib) {
    fSymLib->Clear();
    // The text for the current drawing is tested before the disk, so a file of that name would not
    // be read.
    if (sized && fBaseLab && aFile.compare(TKVNMsg::GetDialogsValue(QStringLiteral("CurDrawing")), Qt::CaseInsensitive) == 0) {
      fSymLib->AssignLib(*fBaseLab);
    } else if (sized && QFileInfo(aFile).isFile()) {
      try {
        fSymLib->LoadFromFile(aFile, aCategory);
      } catch (const EZORError& e) {
        // The symbols read before the damage are shown.
        fLoadError = e.Message();
      }
      fCatLib = fSymLib->Category();
    }
    fNumSym = fSymLib->NumSymbols();
  }
  int cols = 0, rows = 0;
  symlib::CountCells(CurrentParams(), fNumSym, cols, rows);
  fLayout = symlib::LayoutGrid(CurrentParams(), cols, rows);
  fVertScrollPos = 0;
  fTopRow = 0;
  fReady = true;
  ResetScrollBar();
}

void TKVNBaseViewLib::Relayout()
{
  // A resize keeps the counted columns and rows.
  if (width() <= 0 || height() <= 0) return;
  fLayout = symlib::LayoutGrid(CurrentParams(), fLayout.Cols, fLayout.Rows);
  fVertScrollPos = 0;
  fTopRow = 0;
  ResetScrollBar();
}

void TKVNBaseViewLib::ResetScrollBar()
{
  fVertScrollPos = 0;
  fTopRow = 0;
  // Changing the range or the value would emit valueChanged and run ScrollChange in the middle of
  // the reset.
  const QSignalBlocker hold(fScrollBar);
  fScrollBar->setGeometry(width() - fParams.ScrollBarSize, 0, fParams.ScrollBarSize, height());
  if (fLayout.ScrollBar) {
    fScrollBar->setRange(0, fLayout.ScrollMax);
    fScrollBar->setPageStep(std::max(1, fParams.VisibleRows));
    fScrollBar->setValue(0);
    fScrollBar->show();
  } else {
    fScrollBar->setRange(0, 0);
    fScrollBar->hide();
  }
  update();
}

void TKVNBaseViewLib::ScrollChange(int aValue)
{
  if (!fReady) return;
  fTopRow = aValue;
  // The bar counts rows, not pixels; the offset computed here is what paintEvent and HoverAt use.
  fVertScrollPos = symlib::ScrollOffset(fParams, fTopRow);
  update();
}

void TKVNBaseViewLib::resizeEvent(QResizeEvent* aEvent)
{
  QWidget::resizeEvent(aEvent);
  Relayout();
}

void TKVNBaseViewLib::paintEvent(QPaintEvent*)
{
  if (!fReady) return;
  QPainter p(this);
  p.fillRect(rect(), ThumbColour(fColor));
  if (fLayout.ContentWidth <= 0 || fLayout.ContentHeight <= 0 || fLayout.Cols <= 0 || !fSymLib) return;
  p.setClipRect(rect());
  // The clip is set before this shift, so it stays on the widget while the cells scroll beneath
  // it.
  p.translate(0, -fVertScrollPos);
  TKVNCanvas canvas(p);
  TKVNDraw& d = *fDrw;
  d.kC = &canvas;
  d.kP = TKVNDraw::PaintDefaults();
  // Pixels per micrometre, as an inch has 25400 of them: at 96 dpi a symbol 10000 wide takes about
  // 37.8 pixels before the fit's scale.
  const double perMicrometre = d.Dpix / 25400.0;
  const symlib::TGridParams params = CurrentParams();
  for (int i = 1; i <= fNumSym; ++i) {
    TKVNBaseLibSymbol* sym = fSymLib->GetSymbol(i);
    int x = 0, y = 0;
    symlib::CellOrigin(params, fLayout, i, x, y);
    const QRectF cell(x, y, fParams.SymbolWidth, fParams.SymbolHeight);
    // Smoothing is off for the cell and its frame, which keeps straight edges sharp, and goes on
    // again for the symbol itself.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(cell, Qt::white);
    const bool selected = i == fIdxSymbol;
    p.setPen(QPen(ThumbColour(selected ? fSelectionColor : fFrameColor), selected ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell);
    // A missing symbol, like one without a valid fit below, still leaves its framed cell, so the
    // others keep their places.
    if (sym == nullptr) continue;
    const symlib::TThumbFit fit = symlib::FitThumbnail(fParams.SymbolWidth, fParams.SymbolHeight,
                                                       sym->BRight() - sym->BLeft(), sym->BBottom() - sym->BTop(),
                                                       perMicrometre);
    if (!fit.Valid) continue;
    p.setRenderHint(QPainter::Antialiasing, true);
    // Save and Restore keep this symbol's shift and scale from reaching the next cell. For a left
    // bound of 2000 and a scale of 0.5 at 96 dpi, the shift takes off about 3.78 pixels.
    canvas.Save();
    // The fit is over the bounds, so the bounds' corner (not the
    // definition's origin offset, which stays 0 for a drawing that starts
    // right of or below its origin) goes to the inset.
    canvas.Translate(static_cast<float>(x + fit.Left - sym->BLeft() * perMicrometre * fit.Scale),
                     static_cast<float>(y + fit.Top - sym->BTop() * perMicrometre * fit.Scale));
    canvas.Scale(static_cast<float>(fit.Scale), static_cast<float>(fit.Scale));
    d.aConf.Ini(0xFF000000, 0xFFFFFFFF, true, TZOLineType::iiSolid, 0.1f);
    TKVNSymbol::DrawSymbol(d, sym, static_cast<float>(fit.Scale));
    canvas.Restore();
  }
  // canvas ends with this call, while fDrw is reused by the next paint and must not keep its
  // address.
  d.kC = nullptr;
}

void TKVNBaseViewLib::HoverAt(double x, double y)
{
  const int hit = symlib::HitSymbol(CurrentParams(), fLayout, fNumSym, x, y, fVertScrollPos);
  // A negative hit changes nothing, not even the hovered index; only 0 reports that no symbol is
  // there.
  if (hit < 0) return;
  if (hit == 0) {
    fIdxPosition = 0;
    // Cleared so that coming back to the same symbol reports it again.
    fIdxLastPos = 0;
    if (fOnChangePos) fOnChangePos(QString(), QString(), TZORUnits::unMM);
    return;
  }
  fIdxPosition = hit;
  // Moves within one cell stop here, so the event fires once for each symbol entered.
  if (hit == fIdxLastPos) return;
  fIdxLastPos = hit;
  TKVNBaseLibSymbol* sym = fSymLib->GetSymbol(hit);
  if (sym == nullptr) return;
  if (fShowHintOnMove) {
    setToolTip(sym->Name());
    fPoint = QPoint(static_cast<int>(x), static_cast<int>(y));
  } else {
    setToolTip(QString());
  }
  if (fOnChangePos) fOnChangePos(sym->Name(), sym->Note(), sym->Units());
}

void TKVNBaseViewLib::PressAt(double x, double y)
{
  // The hover runs first, so the press picks what lies at its own point even if no move came
  // before. A hit of 0 keeps the old selection.
  HoverAt(x, y);
  if (fIdxPosition <= 0) return;
  fIdxSymbol = fIdxPosition;
  update();
}

void TKVNBaseViewLib::mouseMoveEvent(QMouseEvent* aEvent)
{
  HoverAt(aEvent->position().x(), aEvent->position().y());
}

void TKVNBaseViewLib::mousePressEvent(QMouseEvent* aEvent)
{
  PressAt(aEvent->position().x(), aEvent->position().y());
}

std::unique_ptr<TKVNBaseLibSymbol> TKVNBaseViewLib::Selection() const
{
  if (fIdxSymbol <= 0 || !fSymLib) return nullptr;
  TKVNBaseLibSymbol* sym = fSymLib->GetSymbol(fIdxSymbol);
  // A clone stays usable after the next LoadSymbols clears the library.
  return sym ? sym->Clone() : nullptr;
}
