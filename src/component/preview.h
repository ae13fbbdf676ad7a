#pragma once
// The preview control: one page of the label sheet as it will print, the
// paper in the document's back-surface colour on a grey ground, fitted to
// the control's page or width, with scroll bars where the page is larger.
// It draws the page the print information names (CurrentPage from
// CurrentLabel), data-bound items through the preview copies that
// CheckPrintData and GoToPage prepare, through the page painter. Painting
// never moves the data.
//
// It observes the linked component as an observer of kind 2: measures,
// editor mode or a finished load (noSheetChanged) lay it out again; repaints and
// tool steps (6, 7) repaint it. Unlink before the component goes.
//
// What the page painted could not draw as asked (a code its value refuses,
// a table short of rows) is kept as the page painter gives it, one line per
// label and item, and told after the paint whenever it changed.

#include "foundation/interfaces.h"
#include "component/preview_layout.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollBar;
class TKorvaneFMX;

class TKVNPreview : public QWidget, public IZOObserver {
public:
  explicit TKVNPreview(QWidget* aParent = nullptr);
  ~TKVNPreview() override;

  TKorvaneFMX* Korvane() const { return fBaseLab; }
  // Links the component (nil unlinks) and lays the control out.
  void SetKorvane(TKorvaneFMX* aValue);
  TZORViewType ViewType() const { return fViewType; }
  // vtTwoPages and vtZoomPage keep the current layout.
  void SetViewType(TZORViewType aValue);
  TAlphaColor BackColor() const { return fBackColor; }
  void SetBackColor(TAlphaColor aValue) { fBackColor = aValue; }
  std::int32_t Margin() const { return fMargin; }
  void SetMargin(std::int32_t aValue) { fMargin = aValue; }

  const TKVNPreviewLayout& Layout() const { return fLayout; }
  // The page's corner in the control now (scroll positions included).
  TKVNPreviewOrigin Origin() const;
  QScrollBar* HorizontalBar() const { return fScrollBarH; }
  QScrollBar* VerticalBar() const { return fScrollBarV; }

  // What the page last painted could not draw as asked: "Label 1: Table1:
  // why", as a print or export of that page reports it.
  const QStringList& Problems() const { return fProblems; }
  // Called once the paint is over (queued) whenever Problems changed.
  void SetOnProblems(std::function<void(const QStringList&)> aEvent) { fOnProblems = std::move(aEvent); }

  // IZOObserver.
  TZOObserverKind Kind() override { return TZOObserverKind::okPreview; }
  void Update(TZONotice aCode, const TZOChangeValue& aValue) override;

protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

private:
  void CalcLayout();
  void UpdateScrollBars();
  void ResizeStep();
  void KeepProblems(QStringList aProblems);

  TKorvaneFMX* fBaseLab = nullptr;
  TAlphaColor fBackColor = 0xFF808080;
  TZORViewType fViewType = TZORViewType::vtFitPage;
  std::int32_t fMargin = 10;
  std::int32_t fDpi = 96;
  bool fReady = true;
  TKVNPreviewLayout fLayout;
  QScrollBar* fScrollBarH = nullptr;
  QScrollBar* fScrollBarV = nullptr;
  std::int32_t fScrollBarsize = 0;
  std::int32_t fHorzScrollPos = 0, fVertScrollPos = 0;
  std::int32_t fLastHorzPos = -1, fLastVertPos = -1;
  QStringList fProblems;
  std::function<void(const QStringList&)> fOnProblems;
};
