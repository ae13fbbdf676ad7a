#pragma once
// The inner canvas of the design surface: keeps the layout record and the
// pixel <-> micrometre transform (surface::TSurfaceGeometry), paints the
// label, grid, items, rulers, grips, typed-input box, rubber bands and snap
// marker, and turns mouse and keys into the document's interactive
// operations. Always created by its TKVNBaseEditor.

#include "editor/surface_core.h"
#include "editor/surface_keys.h"
#include "editor/text_edit_core.h"
#include "foundation/draw_base.h"
#include "foundation/types.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKVNBaseEditor;
class TKVNBaseItem;
class TKVNBaseLabel;
class TKVNCanvas;
class TKVNItemRecord;
class TKVNDraw;
class TKVNPaint;
class QPainter;
class QKeyEvent;

class TKVNBackEditor : public QWidget {
  Q_OBJECT
public:
  explicit TKVNBackEditor(TKVNBaseEditor* aEditor);
  ~TKVNBackEditor() override;

  // The layout record and transform, kept in step with the document's
  // drawing scale and display unit.
  surface::TSurfaceGeometry& Geo();
  const TZORDimScroll& DScroll() const { return fGeo.D; }
  TKVNDraw& Drw() { return *fDrw; }

  // Lays out again (zoom, rulers, margins, scrollbars) and repaints.
  void Relayout();
  // The pick tolerance in micrometres at the current zoom.
  void UpdateGap();
  std::int32_t GapMicrometres() const { return fGap; }
  // Repaints unless the layout is being rebuilt.
  void RedrawIfReady();
  bool Ready() const { return fGeo.D.fReady; }
  void SetReady(bool aValue) { fGeo.D.fReady = aValue; }
  int OriginX() const { return fGeo.OriginX(); }
  int OriginY() const { return fGeo.OriginY(); }

  // Conversions (see surface::TSurfaceGeometry).
  std::int64_t ScreenToBaseX(double x);
  std::int64_t ScreenToBaseY(double y);
  std::int32_t BaseToScreenX(std::int64_t v);
  std::int32_t BaseToScreenY(std::int64_t v);
  std::int32_t UnitToScreenX(bool aScreen, double v);
  std::int32_t UnitToScreenY(bool aScreen, double v);
  double ScreenToUnitX(bool aScreen, double x);
  double ScreenToUnitY(bool aScreen, double y);

  // Brings the item into view, or centres it.
  void ScrollToItem(TKVNBaseItem* aItem);
  void CentreOnItem(TKVNBaseItem* aItem);
  // Keeps the rubber band's anchor on the document while the view scrolls.
  void ShiftAnchor(int dx, int dy);

  // Typed input armed (a drawing tool waits for points).
  bool Inserting() const { return fInserting; }
  void SetInserting(bool aValue) { fInserting = aValue; }
  void ResetSnapMarker() { fRef.Reset(true); }
  void ResetLinkPreview(bool aFirstEnd);
  // Shows or refreshes the typed-coordinate box.
  void ShowInputBox();
  void UpdateInputBox();
  QRectF InputBoxRect() const { return rText; }

  // The grips of the selection in canvas pixels.
  std::vector<surface::TGripHit> GripHits();
  // True when a grip (or the area outside the label) takes the press.
  bool PickGrip(float x, float y);
  void HoverGrip(float x, float y);

  // The rich-text toolbar's buttons as last painted; empty when hidden.
  const std::vector<QRectF>& ToolbarRects() const { return fToolbarRects; }
  bool ToolbarVisible() const { return fToolbarVisible; }

  // ------------------------------------------------------------ text edited in place (back_editor_text.cpp)

  // Loads the first selected text, paragraph or rich text into the edit
  // (caret at the end); false when it is none of them.
  bool BeginTextEditing();
  // Ends the edit: a changed text becomes one undo step.
  void EndTextEditing();
  // Typing goes to a text: the tool edits one in place and a text is there
  // to take the keys (the first selected item is a text, paragraph or rich
  // text). Otherwise the keys, Ctrl+V among them, act on the selection.
  bool TypingIntoText() const;
  // A text is typed into only while it is the whole selection: once the
  // selection holds anything else (another item clicked, Tab, a paste, an
  // undo), its edit is written back and the tool returns to selection. Run
  // on every notice of the selection; the text tool with nothing selected
  // and nothing edited is left to wait for a text.
  void EndTypingOutsideSelection();
  // An edit is open and its text differs from the item's before it: ending
  // it makes an undo step.
  bool TextEditChanged() const;
  // The edit, and the item it edits (nil when none).
  const textedit::TTextEdit& TextEdit() const { return fTextEdit; }
  TKVNBaseItem* EditedItem() const;
  // The clipboard's text at the caret.
  void PasteText();
  // A press on the rich-text toolbar: true when a button took it.
  bool ToolbarClick(float x, float y);
  // The toolbar's font and size commands on the selection.
  void ApplyFontName(const QString& aName);
  void ApplyFontSize(int aSizeMM);
  // Asks for a colour (the toolbar's colour button); replaceable for tests.
  using TColorChooser = std::function<bool(QWidget* aParent, TAlphaColor& aColor)>;
  void SetColorChooser(TColorChooser aChooser) { fColorChooser = std::move(aChooser); }

  QPointF AnchorPoint() const { return PO; }
  QPointF PointerPoint() const { return LP; }

  // Draws everything on the painter (the widget's paint and the benchmark).
  void Draw(QPainter& aPainter, const QRect& aDest);

protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;
  bool focusNextPrevChild(bool aNext) override;
  bool event(QEvent* aEvent) override;

private:
  friend class TKVNBaseEditor;

  TKVNBaseLabel* Doc() const;
  // Ends the edit under way (written back) and returns the tool to
  // selection; the selection stays.
  void StopTyping();
  // Ends the edit and the typing, and empties the selection (Enter, Esc).
  void FinishTyping();
  // Ends an edit the tool no longer types into (another tool, a right
  // click), without touching the tool.
  void EndEditOutsideTextTool();
  // The caret and text shown for the selected text while the tool waits to
  // type into it with no edit open.
  void ShowTextAsItStands();
  // The canvas shows no edit.
  void ClearEditDisplay();
  // The item's text is what the edit wrote, and differs from the text the
  // edit began on: ending the edit makes a step of it.
  bool TypedStep(TKVNBaseItem& aItem) const;
  // What the edit of item aID wrote since it began, or since its last step,
  // becomes one undo step; the edit, when it goes on, starts its next step
  // from there.
  void RecordEditStep(std::int32_t aID);
  // Keeps the item whole when it is bound to data, for its next step.
  void KeepBinding(TKVNBaseItem& aItem);
  // Typing that came back to the text it began on leaves the document as
  // it was: bound as it was, and unmarked when it was so.
  void TakeBackTyping(TKVNBaseLabel& aDoc, TKVNBaseItem& aItem);
  void Sync();
  std::int64_t PickGap() const;
  void RememberPoint(QPointF aPoint);
  void SnapBaseToGrid();
  std::int64_t GridSnapX(std::int64_t v) const;
  std::int64_t GridSnapY(std::int64_t v) const;
  bool ObjectSnap(bool aDraggedPoint);
  void AcceptTypedPoint();
  void AcceptTypedValue();
  bool TypedKey(int aKey, QChar aChar);
  // The keyboard commands: what the state makes of a key, then carried out.
  surface::TKeyState KeyState() const;
  bool RunKeyCommand(const surface::TKeyCommand& aCommand, QKeyEvent* aEvent);
  void OrthoPress(float x, float y, TShiftState aShift);
  void ConnectorPress(TShiftState aShift);
  void DragMove(float x, float y, TShiftState aShift);
  void DrawMove(float x, float y);
  void LinkMove(TShiftState aShift);

  // In-place text editing.
  bool TextKey(QKeyEvent* aEvent);
  void PlaceCaret(QPointF aCanvasPoint);
  bool SelectWordAt(QPointF aCanvasPoint);
  void WriteEditedText();
  void TextEdited();
  bool ApplyMarkupCommand(const std::function<bool(QString&)>& aCommand);
  void ShowFontList();
  void ShowSizeList();
  QPointF ItemPixel(QPointF aCanvasPoint) const;

  void DrawLabelContent(TKVNCanvas& aCanvas, TKVNPaint& aPaint, const QRect& aDest);
  void DrawGrid(TKVNCanvas& aCanvas);
  void DrawRefLines(TKVNCanvas& aCanvas);
  void DrawRichToolbar(QPainter& p);
  void DrawRulers(QPainter& p);
  void DrawVertRulers(QPainter& p, const class QFont& aFont);
  void DrawHorzRulers(QPainter& p, const class QFont& aFont);
  void DrawAlignLines(QPainter& p);
  void DrawGrips(QPainter& p);
  void DrawInputBox(QPainter& p);
  void DrawPreview(QPainter& p);
  void DrawSnapMarker(QPainter& p);

  TKVNBaseEditor* fEditor;
  std::unique_ptr<TKVNDraw> fDrw;
  TMouseFilterS fMouseFilter;
  surface::TSurfaceGeometry fGeo;
  TZORChanges fChanges;
  std::int32_t fGap = 0;

  QRectF rText;
  QPointF CO, PO2, PO, LP;
  QPointF fTextClickPos;
  bool fDraggingRichTextSel = false;
  bool fInserting = false;
  std::int64_t fBaseX = 0, fBaseY = 0;
  std::int64_t fLBaseX = 0, fLBaseY = 0;
  TZOLink fLink;
  TZORRef fRef;
  bool fInLayout = false;
  std::vector<QRectF> fToolbarRects;
  bool fToolbarVisible = false;
  textedit::TTextEdit fTextEdit;
  std::int32_t fEditID = -1;    // internal id of the edited item; -1: none
  QString fEditOriginal;        // its text (markup) when the edit began, or at its last step
  std::optional<QString> fEditWritten;  // what the edit last wrote into it; none: nothing yet
  // The edited text whole as the step's first key found it, when it was
  // bound to data: that key unbinds it, and the step gives the binding back.
  std::shared_ptr<TKVNItemRecord> fEditBound;
  // The step's last key that found the document unmarked (as opened or
  // saved): the text then, and the lengths of the history. Typing that ends
  // on that text, nothing recorded since, leaves the document unmarked.
  struct TUnmarkedAt {
    QString Text;
    std::size_t Undo = 0, Redo = 0;
  };
  std::optional<TUnmarkedAt> fEditUnmarked;
  bool fEditEnding = false;
  TColorChooser fColorChooser;
};
