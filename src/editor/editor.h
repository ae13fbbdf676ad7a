#pragma once
// The design surface: the control on which a document is shown and edited.
//
// TKVNBaseEditor is the frame. It owns the inner canvas (TKVNBackEditor,
// back_editor.h), two scrollbars, the bottom and right strips (zoom combo,
// units button, ortho and snap indicators, settings and rotate buttons), the
// ruler, grid and colour settings and the editing options, and it attaches
// itself to the document as its design-surface observer. TKVNEditor is the
// class a window places. Typical use:
//
//   auto* surface = new TKVNEditor(parentWidget);
//   surface->SetKorvane(&document);   // attaches; the label size arrives at once
//   surface->SetZoom(TZORZoom::zmFitAll);
//
// The surface never owns the document. A document that goes away first tells
// the surface (IZOObserver::DocumentDestroyed), which then forgets it.

#include "editor/surface_core.h"
#include "editor/surface_settings.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include <QLocale>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QScrollBar;
class TKorvaneFMX;
class TKVNBaseItem;
class TKVNBaseLibSymbol;
class TKVNBackEditor;
class TKVNInfoEd;
class TResButton;

class TKVNBaseEditor : public QWidget, public IZOObserver, public ISurfaceSettingsOwner {
  Q_OBJECT
public:
  explicit TKVNBaseEditor(QWidget* aParent = nullptr);
  ~TKVNBaseEditor() override;

  // ------------------------------------------------------------ the document

  TKorvaneFMX* Korvane() const { return fBaseLab; }
  // Detaches from the current document and attaches to the new one (nil
  // only detaches).
  void SetKorvane(TKorvaneFMX* aValue);
  bool Linked() const { return fLinked; }

  // ------------------------------------------------------------ settings

  int Gap() const { return fGap; }
  void SetGap(int aValue);
  int SizeRef() const { return fSizeRef; }
  void SetSizeRef(int aValue);
  int SizePoint() const { return fSizePoint; }
  void SetSizePoint(int aValue);
  int Margin() const { return fMargin; }
  void SetMargin(int aValue);
  TAlphaColor MarginColor() const { return fMarginColor; }
  void SetMarginColor(TAlphaColor aValue);
  TAlphaColor BackColor() const { return fBackColor; }
  TZORZoom Zoom() const { return fZoom; }
  void SetZoom(TZORZoom aValue);
  float ZScale() const;
  TZAKorvanePos LabelPosition() const { return fLabelPos; }
  void SetLabelPosition(TZAKorvanePos aValue);
  TZOREditorOptions Options() const { return fOptions; }
  void SetOptions(TZOREditorOptions aValue);
  TZORSnapOptions Snap() const { return fSnap; }
  void SetSnap(TZORSnapOptions aValue);
  bool OrtoLines() const { return fOrtoLines; }
  void SetOrtoLines(bool aValue);
  bool EnabledMouseFilter() const { return fEnabledMouseFilter; }
  void SetEnabledMouseFilter(bool aValue);
  bool ShowRefLines() const { return fShowRefLines; }
  void SetShowRefLines(bool aValue) { fShowRefLines = aValue; }
  // Arrow-key steps in the display unit of the model (stored in
  // micrometres of paper, 0.1 mm up to 1 m of model); 0 and ignored without
  // a document.
  float MoveX() const;
  float MoveY() const;
  void SetMoveX(float aValue);
  void SetMoveY(float aValue);
  // The limits of the steps in the display unit; 0 without a document.
  float MinMoveValue() const;
  float MaxMoveValue() const;

  TKVNSelColors& SelectionColors() { return fSelColors; }
  TKVNRulers& Rulers() { return fRulers; }
  TKVNEditorGrid& Grid() { return fGrid; }

  void SetOnMouseDown(TZORMouseEvent aEvent) { fOnMouseDown = std::move(aEvent); }
  void SetOnMouseUp(TZORMouseEvent aEvent) { fOnMouseUp = std::move(aEvent); }
  void SetOnMouseMove(TZORMouseMoveEvent aEvent) { fOnMouseMove = std::move(aEvent); }
  const TZORMouseEvent& OnMouseDown() const { return fOnMouseDown; }
  const TZORMouseEvent& OnMouseUp() const { return fOnMouseUp; }
  const TZORMouseMoveEvent& OnMouseMove() const { return fOnMouseMove; }

  // ------------------------------------------------------------ operations

  // Painting is held between the two; EndUpdate repaints.
  void BeginUpdate();
  void EndUpdate();
  // Brings the item's centre into view.
  void ScrollToItem(TKVNBaseItem* aItem);
  // The zoom combo's width, height and fit entries in the loaded language.
  void FillLanguage();
  // The selection moves so that its left (right, top, bottom) edge lies on
  // the ruler's align position.
  void AlignSelectedLeft();
  void AlignSelectedRight();
  void AlignSelectedTop();
  void AlignSelectedBottom();
  // Copies the settings of another surface. The document is attached through
  // SetKorvane, so the copy never holds a document it is not attached to.
  void Assign(const TKVNBaseEditor& aSource);
  // Whatever the units button does next.
  void UnitsClick();
  // The editor settings dialog (the settings button); OK writes it back.
  void EditSettings();
  // Shows the settings dialog and answers whether it closed with OK;
  // replaceable for tests (the default runs it modally).
  using TSettingsRunner = std::function<bool(class TfSettings& aForm)>;
  void SetSettingsRunner(TSettingsRunner aRunner) { fSettingsRunner = std::move(aRunner); }
  // A turn of the mouse wheel over the canvas at canvas pixel aPos, with
  // eoMouseWheel in Options: the view scrolls, with Shift sideways, and with
  // Ctrl it zooms a step about the pointer (the point under the pointer
  // stays under it). False when the surface leaves the turn alone.
  bool Wheel(QPointF aPos, QPoint aAngle, Qt::KeyboardModifiers aModifiers);

  // The inner canvas and the child controls (for the window and for tests).
  TKVNBackEditor* BackEditor() const { return fBackEdit; }
  QScrollBar* HorzScroll() const { return fHorzScroll; }
  QScrollBar* VertScroll() const { return fVertScroll; }
  QComboBox* ZoomCombo() const { return fEbZoom; }
  QPushButton* UnitsButton() const { return fEbUnits; }
  TKVNInfoEd* OrtoInfo() const { return fInfoEdOrto; }
  TKVNInfoEd* SnapInfo() const { return fInfoEdSnap; }
  TResButton* SettingsButton() const { return fEbSettings; }
  TResButton* RotateButton() const { return fEbRotate; }

  // ------------------------------------------------------------ typed coordinates

  surface::TTypedInput& Input() { return fInput; }
  bool BitText() const { return fBitText; }
  void SetBitText(bool aValue) { fBitText = aValue; }
  // Empties the typed text; repaints when asked.
  void ClearInput(bool aRepaint);
  // Arms (or disarms) the typed input of a drawing tool.
  void StartInput(bool aArmed);

  // ------------------------------------------------------------ tool prompt

  // What the next click of the current modify tool does (surface::ToolPrompt);
  // empty for the other tools. Taken again after every notice, press,
  // release and key of the surface; ToolPromptChanged tells a change.
  const QString& ToolPrompt() const { return fToolPrompt; }
  void UpdateToolPrompt();

  // ------------------------------------------------------------ symbol tool

  // Asks for the symbol the symbol tool places: true with the chosen
  // definition in aSymbol (the category last shown in aLastCat), false when
  // cancelled. The default shows the symbol library browser on aFolder.
  using TSymbolChooser = std::function<bool(QWidget* aParent, TKorvaneFMX& aDocument, const QString& aFolder,
                                            QString& aLastCat, std::unique_ptr<TKVNBaseLibSymbol>& aSymbol)>;
  void SetSymbolChooser(TSymbolChooser aChooser) { fSymbolChooser = std::move(aChooser); }
  // The browser for the symbol tool: the chosen symbol becomes the one the
  // tool places (true); a cancelled browser resets the tool (false).
  bool OpenSymbolBrowser();
  const QString& LastCat() const { return fLastCat; }

  // ------------------------------------------------------------ observer and owner

  TZOObserverKind Kind() override { return TZOObserverKind::okSurface; }
  void Update(TZONotice aCode, const TZOChangeValue& aValue) override;
  void DocumentDestroyed() override;

  std::int64_t DrawScale() const override;
  TZORUnits DisplayUnits() const override;
  void RulersChanged(bool aRelayout) override;
  void RepaintSurface() override;
  void LinkPointColorChanged() override;

  // One selected item's edge in the display unit (1 left, 2 right, 3 top,
  // 4 bottom); -1 without a document.
  float SelectionSize(std::int16_t aType) const;

signals:
  // Raised after every zoom change.
  void ZoomChangedSignal();
  // Raised when the document tells the surface that its content changed as
  // a whole (a batch closed, an undo or a redo) or that the display unit
  // changed: views that hear fewer notices, such as the property
  // inspector, follow it to show what the items now hold.
  void DocumentChanged();
  // The tool prompt changed (empty: the tool says nothing).
  void ToolPromptChanged(const QString& aPrompt);

protected:
  void resizeEvent(QResizeEvent* aEvent) override;
  // Called after every zoom change.
  virtual void ZoomChanged();

private:
  friend class TKVNBackEditor;

  void CreateChildControls();
  void AddCell(QWidget* aControl, int aRow, int aCol, int aRowSpan, int aColSpan);
  void ApplyOptions();
  void LayoutCells();
  void UpdateUnitsCaption();
  void ZoomChange(int aIndex);
  void HorzScrollChange(int aValue);
  void VertScrollChange(int aValue);
  void RotateMouseDown(Qt::MouseButton aButton);
  void AlignSelected(int aBound);
  void Detach();
  void RefreshGrips();
  void ApplyToolReaction(bool aStep);
  float MoveStep(std::int32_t& aStored) const;
  void SetMoveStep(std::int32_t& aStored, float aValue);

  TKorvaneFMX* fBaseLab = nullptr;
  TKVNBackEditor* fBackEdit = nullptr;
  QScrollBar* fHorzScroll = nullptr;
  QScrollBar* fVertScroll = nullptr;
  TKVNRulers fRulers{this};
  TKVNInfoEd* fInfoEdOrto = nullptr;
  TKVNInfoEd* fInfoEdSnap = nullptr;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  TAlphaColor fMarginColor = 0xFFC0C0C0;
  TZAKorvanePos fLabelPos = TZAKorvanePos::lbTopLeft;
  TKVNEditorGrid fGrid{this};
  mutable std::int32_t fMoveX = 1000;
  mutable std::int32_t fMoveY = 1000;
  TZORSnapOptions fSnap;
  bool fOrtoLines = false;
  TZORZoom fZoom = TZORZoom::zm100;
  int fMargin = 15;
  int fSizeRef = 6;
  int fSizePoint = 3;
  bool fLinked = false;
  TZOREditorOptions fOptions = kDefaultEditorOptions;
  QComboBox* fEbZoom = nullptr;
  QString fToolPrompt;
  QPushButton* fEbUnits = nullptr;
  TResButton* fEbSettings = nullptr;
  TResButton* fEbRotate = nullptr;
  TKVNSelColors fSelColors{this};
  int fGap = 8;
  surface::TTypedInput fInput;
  surface::TWheel fWheel;
  bool fBitText = false;
  bool fEnabledMouseFilter = false;
  bool fShowRefLines = false;
  TZORMouseEvent fOnMouseDown;
  TZORMouseEvent fOnMouseUp;
  TZORMouseMoveEvent fOnMouseMove;
  surface::TCellLayout fLayout;
  struct TCellEntry {
    QWidget* Control = nullptr;
    surface::TCell Cell;
  };
  std::array<TCellEntry, 9> fCells{};
  int fCellCount = 0;

  TSymbolChooser fSymbolChooser;
  TSettingsRunner fSettingsRunner;

protected:
  bool fIni = true;
  QString fLastCat;
};

// The surface a window places; it adds nothing of its own.
class TKVNEditor : public TKVNBaseEditor {
  Q_OBJECT
public:
  explicit TKVNEditor(QWidget* aParent = nullptr) : TKVNBaseEditor(aParent) {}
  void ShowProp() {}
};
