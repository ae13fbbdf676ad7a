/*
 * Keeps a page picture of the linked component in step with the control's size, view type and
 * scroll positions. Sizing, component notices and a new view type lead to CalcLayout, which turns
 * the paper size into fLayout; UpdateScrollBars then derives the bar ranges from it on resizing,
 * sheet changes and view changes. The bars' handlers store the positions, Origin combines them
 * with fLayout, and paintEvent places the paper there and has PaintPage draw it. fReady is false
 * while a layout or a paint is under way, and paintEvent then draws nothing.
 */
#include "component/preview.h"

#include "component/korvane.h"
#include "component/page_painter.h"
#include "document/back_surf.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "render/canvas.h"

#include <QPainter>
#include <QScrollBar>

TKVNPreview::TKVNPreview(QWidget* aParent) : QWidget(aParent)
{
  fScrollBarH = new QScrollBar(Qt::Horizontal, this);
  fScrollBarV = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {fScrollBarH, fScrollBarV}) {
    bar->hide();
    bar->setSingleStep(1);
  }
  fScrollBarsize = fScrollBarV->sizeHint().width();
  // A scroll repaints only when the whole-pixel position changed.
  connect(fScrollBarH, &QScrollBar::valueChanged, this, [this](int aValue) {
    fHorzScrollPos = aValue;
    if (fHorzScrollPos != fLastHorzPos) {
      fLastHorzPos = fHorzScrollPos;
      update();
    }
  });
  connect(fScrollBarV, &QScrollBar::valueChanged, this, [this](int aValue) {
    fVertScrollPos = aValue;
    if (fVertScrollPos != fLastVertPos) {
      fLastVertPos = fVertScrollPos;
      update();
    }
  });
}

TKVNPreview::~TKVNPreview()
{
  if (fBaseLab != nullptr) fBaseLab->Detach(this);
}

void TKVNPreview::SetKorvane(TKorvaneFMX* aValue)
{
  // Linking the same component again must stop here, or it would be detached and laid out for
  // nothing.
  if (aValue == fBaseLab) return;
  if (fBaseLab != nullptr) fBaseLab->Detach(this);
  fBaseLab = aValue;
  if (fBaseLab != nullptr) fBaseLab->Attach(this);
  CalcLayout();
}

void TKVNPreview::SetViewType(TZORViewType aValue)
{
  if (aValue == fViewType) return;
  fViewType = aValue;
  fReady = false;
  CalcLayout();
  fReady = true;
  UpdateScrollBars();
}

void TKVNPreview::CalcLayout()
{
  // Without a size or a component the previous layout stays as it was; paintEvent tests fBaseLab
  // itself before using it.
  if (width() == 0 || height() == 0 || fBaseLab == nullptr) return;
  const bool ready = fReady;
  fReady = false;
  const TKVNMeasure& m = *fBaseLab->Measure();
  // The paper is measured at fDpi, the resolution paintEvent also gives the page painter, so that
  // ZScale applies to the same pixels in both.
  const float pw = fBaseLab->GetDrawValue(m.GetSize(TZORMeasureType::mtPaperWidth, false), fDpi);
  const float ph = fBaseLab->GetDrawValue(m.GetSize(TZORMeasureType::mtPaperHeight, false), fDpi);
  fLayout = LayoutPreview(fLayout, fViewType, width(), height(), fMargin, fScrollBarsize, pw, ph);
  fReady = ready;
}

void TKVNPreview::UpdateScrollBars()
{
  // Each bar scrolls the part of the content beyond the control; one that
  // has nothing to scroll is hidden and its position goes back to 0.
  const auto set = [](QScrollBar* aBar, std::int32_t aView, std::int32_t aContent, std::int32_t& aPos) {
    if (aView < aContent) {
      // With a view of 400 pixels and content of 1000, the range is 0 to 600, a page step 400 and
      // a single step 40.
      aBar->setRange(0, aContent - aView);
      aBar->setPageStep(aView);
      aBar->setSingleStep(std::max(1, aView / 10));
      aBar->show();
    } else {
      // Set directly as well, because setValue signals nothing when the bar already stands at 0.
      aPos = 0;
      aBar->setValue(0);
      aBar->hide();
    }
  };
  set(fScrollBarH, width(), fLayout.ContentWidth, fHorzScrollPos);
  set(fScrollBarV, height(), fLayout.ContentHeight, fVertScrollPos);
  const int s = fScrollBarsize;
  // Placed after both bars are shown or hidden, since each gives up the corner where the other one
  // lies.
  fScrollBarH->setGeometry(0, height() - fScrollBarH->sizeHint().height(), width() - (fScrollBarV->isVisible() ? s : 0),
                           fScrollBarH->sizeHint().height());
  fScrollBarV->setGeometry(width() - s, 0, s, height() - (fScrollBarH->isVisible() ? fScrollBarH->sizeHint().height() : 0));
  update();
}

void TKVNPreview::ResizeStep()
{
  if (width() == 0 || height() == 0) return;
  fReady = false;
  CalcLayout();
  fReady = true;
  UpdateScrollBars();
}

void TKVNPreview::Update(TZONotice aCode, const TZOChangeValue&)
{
  switch (aCode) {
    case TZONotice::noSheetChanged: ResizeStep(); break;
    case TZONotice::noRepaint:
    case TZONotice::noToolStep:
      // These notices lay the page out again but leave the scroll bars' ranges alone, unlike
      // noSheetChanged.
      fReady = false;
      CalcLayout();
      fReady = true;
      update();
      break;
    default: break;
  }
}

void TKVNPreview::resizeEvent(QResizeEvent* aEvent)
{
  QWidget::resizeEvent(aEvent);
  ResizeStep();
}

TKVNPreviewOrigin TKVNPreview::Origin() const
{
  return PreviewOrigin(fLayout, fHorzScrollPos, fVertScrollPos, fScrollBarV->isVisible(), fScrollBarsize,
                       fScrollBarH->isVisible(), fScrollBarH->sizeHint().height());
}

void TKVNPreview::paintEvent(QPaintEvent*)
{
  if (!fReady) return;
  fReady = false;
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(fBackColor));
  if (fBaseLab != nullptr && fLayout.ContentWidth > 0 && fLayout.ContentHeight > 0) {
    const TKVNPreviewOrigin o = Origin();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The paper is filled before the transform is set, because cw and ch are already control
    // pixels.
    painter.fillRect(QRect(o.X0, o.Y0, fLayout.cw, fLayout.ch), QColor::fromRgba(fBaseLab->BackSurf()->Color()));
    // Translate comes before scale so that the origin itself is not zoomed: with X0 10 and ZScale
    // 0.5, a page point at 100 lands at 60.
    painter.translate(o.X0, o.Y0);
    painter.scale(fLayout.ZScale, fLayout.ZScale);
    TKVNPageTarget target;
    target.State = TZORDrawState::dsPreview;
    target.DpiX = target.DpiY = fDpi;
    target.Zoom = fLayout.ZScale;
    // A picture of the paper: codes at their size rather than in whole pixels.
    target.CodeGridFrom = TKVNCanvas::kCodeGridOnScreen;
    QStringList problems;
    target.Problems = &problems;
    const TKVNBasePrintInfo& info = *fBaseLab->PrintInfo();
    try {
      // A current page or label below 1 is drawn as 1.
      PaintPage(*fBaseLab, painter, std::max(1, info.CurrentPage()), std::max(1, info.CurrentLabel()),
                info.LabelsToPrint(), target);
    } catch (...) {
      // A paint raises nothing: what could not be drawn stays empty paper.
    }
    // Reached after an exception too, so the problems noted before it are still told.
    KeepProblems(std::move(problems));
  } else {
    KeepProblems({});
  }
  fReady = true;
}

void TKVNPreview::KeepProblems(QStringList aProblems)
{
  // An unchanged list ends here, so repaints caused by scrolling do not call the handler again.
  if (aProblems == fProblems) return;
  fProblems = std::move(aProblems);
  // Told after the paint: a handler changes widgets, which no paint may do.
  if (fOnProblems)
    QMetaObject::invokeMethod(
        this, [this] {
          // Runs from the event loop, so the handler is tested again and gets the list as it is by
          // then. Qt drops the call if the control has been destroyed meanwhile.
          if (fOnProblems) fOnProblems(fProblems);
        },
        Qt::QueuedConnection);
}
