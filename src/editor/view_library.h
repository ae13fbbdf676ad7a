#pragma once
// The thumbnail grid of the symbol library browser: the symbols of one
// category of a library file, or the symbols of the attached document,
// drawn fitted into cells with a vertical scroll bar. Hovering tells the
// symbol's name, note and unit (OnChangePos); a press selects. Layout and
// hit tests are symlib's (symbol_browser_core.h).

#include "editor/symbol_browser_core.h"
#include "foundation/enums.h"
#include "foundation/types.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollBar;
class TKorvaneFMX;
class TKVNBaseLibSymbol;
class TKVNDraw;
class TKVNLibrary;

class TKVNBaseViewLib : public QWidget {
  Q_OBJECT
public:
  // Sender-less hover event: name, note and unit of the symbol under the
  // pointer; an empty name and unMM over no symbol.
  using TZORInfoSymEvent = std::function<void(const QString& aName, const QString& aNote, TZORUnits aUnits)>;

  explicit TKVNBaseViewLib(QWidget* aParent = nullptr);
  ~TKVNBaseViewLib() override;

  TKorvaneFMX* Korvane() const { return fBaseLab; }
  // The document whose own symbols "Current Drawing" shows (not owned).
  void SetKorvane(TKorvaneFMX* aValue);

  // Loads the symbols of aFile whose category path is aCategory ("*": all),
  // or the document's symbols when aFile is the "Current Drawing" text, and
  // lays them out; the selection is cleared. A missing file shows nothing.
  void LoadSymbols(const QString& aFile, const QString& aCategory);
  // Why the last LoadSymbols showed only part of the file (empty: it did not).
  const QString& LoadError() const { return fLoadError; }
  // The category list of a library file; empty without a library object.
  QString GetCatList(const QString& aFile) const;

  // A copy of the selected symbol (nil when none); the caller owns it.
  std::unique_ptr<TKVNBaseLibSymbol> Selection() const;
  int IdSelection() const { return fIdxSymbol; }
  int IdPosition() const { return fIdxPosition; }
  int NumSymbols() const { return fNumSym; }
  QString CatLib() const { return fCatLib; }
  const symlib::TGridLayout& Layout() const { return fLayout; }
  const symlib::TGridParams& Params() const { return fParams; }
  QScrollBar* ScrollBar() const { return fScrollBar; }

  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aValue);
  TAlphaColor FrameColor() const { return fFrameColor; }
  void SetFrameColor(TAlphaColor aValue);
  TAlphaColor SelectionColor() const { return fSelectionColor; }
  void SetSelectionColor(TAlphaColor aValue);
  int Gap() const { return fParams.Gap; }
  void SetGap(int aValue);
  int SymbolWidth() const { return fParams.SymbolWidth; }
  void SetSymbolWidth(int aValue);
  int SymbolHeight() const { return fParams.SymbolHeight; }
  void SetSymbolHeight(int aValue);
  bool ShowHintOnMove() const { return fShowHintOnMove; }
  void SetShowHintOnMove(bool aValue) { fShowHintOnMove = aValue; }
  void SetOnChangePos(TZORInfoSymEvent aEvent) { fOnChangePos = std::move(aEvent); }

  // The hover and press handling at control pixel (x, y).
  void HoverAt(double x, double y);
  void PressAt(double x, double y);

protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;

private:
  void Relayout();
  void ResetScrollBar();
  void ScrollChange(int aValue);
  symlib::TGridParams CurrentParams() const;

  TKorvaneFMX* fBaseLab = nullptr;
  std::unique_ptr<TKVNDraw> fDrw;
  std::unique_ptr<TKVNLibrary> fSymLib;
  QScrollBar* fScrollBar = nullptr;
  TAlphaColor fColor = 0xFFFFFFFF;
  TAlphaColor fFrameColor = 0xFF808080;
  TAlphaColor fSelectionColor = 0xFFFF0000;
  symlib::TGridParams fParams;
  symlib::TGridLayout fLayout;
  bool fReady = false;
  bool fShowHintOnMove = true;
  int fVertScrollPos = 0;
  int fTopRow = 0;
  int fNumSym = 0;
  int fIdxSymbol = 0;
  int fIdxPosition = 0;
  int fIdxLastPos = 0;
  QString fCatLib;
  QString fLoadError;
  QPoint fPoint;
  TZORInfoSymEvent fOnChangePos;
};

// The control the dialog places; it adds nothing of its own.
class TKVNViewLibrary : public TKVNBaseViewLib {
  Q_OBJECT
public:
  using TKVNBaseViewLib::TKVNBaseViewLib;
};
