#pragma once
// The property inspector: an owner-drawn list of the property rows of the
// items selected in a document. It keeps no property model of its own: the
// selected items write their rows (JSON objects, foundation/json_rows.cpp),
// the inspector draws them and sends every committed field back through the
// document's UpdateProp. It attaches to the document as its observer (okInspector)
// and fills its rows again when the selection or an item changes.
//
// Layout is in logical pixels at 96 dpi on a column unit of 10 pixels (the
// unit shrinks to make room for the scroll bar); Qt scales for high-density
// screens. The control is 240 pixels wide.
//
// Editing here: a click on a field opens its editor. Text, code and number
// fields are typed into in place (inspector_typing.h holds the rules: the
// characters each kind takes, a code field's symbology, Backspace, the
// arrows, paste, Alt and keypad character codes, the spin arrows with their
// auto-repeat); every accepted key, step or paste is sent to the document at
// once, so the item follows the typing. What one open editor leaves is one
// edit or none, decided by its last value: each value is applied to the
// document as the field found it, the one before taken back first, so a
// value the items already hold leaves no step, no mark and what Redo would
// give back. Enter, Tab or leaving the inspector close the editor; Esc
// closes it and puts back the value the field had when it opened, leaving
// no undo step. Home, End, Delete and Ctrl+A work as in a line edit. Check boxes
// toggle; lists open a drop-down filled from their source; colours, picture files,
// multi-line texts, tables and poly-texts open their dialogs; alignment
// buttons commit at once (a click counts where the button is drawn). The map
// button of picture fields opens the map dialog for a picture of the item's
// size. The base rows (Kind 1) and the item-specific rows (Kind
// 2) go through the same commit; every edit the document refuses is told
// through EditFailed with the reason.

#include "document/undo.h"
#include "foundation/enums.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include "app/inspector_typing.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPainter;
class QScrollBar;
class QTimer;
class TKVNBaseLabel;

using TJSONValue = nlohmann::ordered_json;

class TKVNBaseInspector : public QWidget, public IZOObserver {
  Q_OBJECT

public:
  explicit TKVNBaseInspector(QWidget* aParent = nullptr);
  ~TKVNBaseInspector() override;

  // The document shown; not owned. Setting detaches from the old one and
  // attaches to the new one.
  TKVNBaseLabel* Korvane() const { return fBaseLab; }
  void SetKorvane(TKVNBaseLabel* aValue);

  TZORInpectorBaseTypes InspectPropBase() const { return fInsTypesBase; }
  void SetInspectPropBase(TZORInpectorBaseTypes aValue) { fInsTypesBase = aValue; }
  TZORInpectorTypes InspectProp() const { return fInsTypes; }
  void SetInspectProp(TZORInpectorTypes aValue) { fInsTypes = aValue; }
  TZOInspectorOptions Options() const { return fOptions; }
  void SetOptions(TZOInspectorOptions aValue) { fOptions = aValue; }

  // Colours, ARGB. The new value of most shows at the next paint.
  TAlphaColor BackColor() const { return fBackColor; }
  void SetBackColor(TAlphaColor aValue);
  TAlphaColor TitleColor() const { return fTitleColor; }
  void SetTitleColor(TAlphaColor aValue) { fTitleColor = aValue; }
  TAlphaColor ValueColor() const { return fValueColor; }
  void SetValueColor(TAlphaColor aValue) { fValueColor = aValue; }
  TAlphaColor EditColor() const { return fEditColor; }
  void SetEditColor(TAlphaColor aValue) { fEditColor = aValue; }
  TAlphaColor SelColor() const { return fSelColor; }
  void SetSelColor(TAlphaColor aValue) { fSelColor = aValue; }
  TAlphaColor SelButColor() const { return fSelButColor; }
  void SetSelButColor(TAlphaColor aValue) { fSelButColor = aValue; }
  TAlphaColor ArrowColor() const { return fArrowColor; }
  void SetArrowColor(TAlphaColor aValue) { fArrowColor = aValue; }

  // IZOObserver.
  TZOObserverKind Kind() override { return TZOObserverKind::okInspector; }
  void Update(TZONotice aCode, const TZOChangeValue& aValue) override;
  void DocumentDestroyed() override;

  // ------------------------------------------------------------ rows and metrics

  // The rows (a JSON array) as the selected items wrote them.
  const TJSONValue& Rows() const { return *fJsonA; }
  int NumRows() const { return fNumRows; }
  int VisibleRows() const { return fVisibleRows; }
  // Index of the first row shown.
  int TopIndex() const { return fTopIndex; }
  // The column unit in pixels, and the margins that follow the scroll bar.
  double ColumnUnit() const { return fSize24; }
  int LeftGap() const { return fLeftGap; }
  int RightGap() const { return fRightGap; }
  bool ScrollBarShown() const;
  void SetTopIndex(int aIndex);

  // Rebuilds the rows from the selection: the groups shown are those every
  // selected item shows, each with the values of the first item that wrote
  // it. aReset scrolls back to the first row and ends editing.
  void FillRows(bool aReset);
  // Counts the rows and those that fit, sets the scroll bar, repaints.
  void UpdateRows(bool aReset);
  // Fills the rows again keeping the scroll position and an open editor:
  // for changes the document does not tell the inspector itself (undo,
  // redo, a closed batch, a new display unit).
  void RefreshRows() { FillRows(false); }

  // The row (0-based) and field (1-based) of the first field of a row of
  // the group and type with position aPos, searched from the first row
  // shown; false when none.
  bool FindField(int aKind, int aPos, int aType, int& aRow, int& aField) const;
  // Writes the "Link" values of an edit's answer into the fields they name.
  void ApplyLinks(const TJSONValue& aResult);

  // Sends one field's new value to the document: aMember is the value kind
  // ("txt", "int", "ext", "i64", "bol"). The row is fetched again afterwards
  // (the document rebuilt the rows while it applied the edit) and shows what
  // the items now hold. False when the document took no edit (not editable,
  // or the field is gone); the rows are then refreshed from the document.
  bool Commit(int aRow, int aField, const char* aMember, const TJSONValue& aValue);

  // Sends an alignment button's choice: aVertical the second group.
  bool CommitAlign(int aRow, int aField, bool aVertical, int aIndex);

  // The value cell of a field in widget coordinates; empty when the row is
  // not shown.
  QRectF ValueRect(int aRow, int aField) const;
  // Where a field's caption is drawn and in which font; an empty rectangle
  // when the row is not shown or the field draws no caption. The caption
  // may reach into the free space beside its cell, up to halfway to the
  // next caption on the same line; only a caption too long for that is set
  // smaller.
  QRectF CaptionRect(int aRow, int aField) const;
  QFont CaptionFont(int aRow, int aField) const;
  // The alignment buttons of a field as drawn (and clicked), horizontal
  // first; none when the row is not shown.
  std::vector<QRectF> AlignButtonRects(int aRow, int aField) const;

  // Opens the editor of a dialog, toggle or list field (the picture field's
  // file dialog, or the map dialog when its map button was clicked last).
  void OpenFieldEditor(int aRow, int aField);
  // Opens the drop-down of a list field, or the in-place editor of a text,
  // code or number field.
  void BeginEdit(int aRow, int aField);
  // The in-place editor: its rules and state, its box while open.
  const TKVNInspectorTyping& Typing() const { return fTyping; }
  bool Editing() const { return fTyping.Open(); }
  QRect EditorRect() const;
  // Closes the in-place editor (its value is already committed).
  void EndEditing();
  // Closes the in-place editor and puts back the value its field had when
  // it opened; what was typed leaves no undo step (Esc).
  void RevertEditing();
  // The drop-down of list fields.
  QComboBox* DropDown() const { return fComboList; }
  // The spin arrows repeat while the mouse button is held on them.
  bool Spinning() const;

signals:
  // An edit the document refused with an error (a name already in use).
  void EditFailed(const QString& aMessage);

protected:
  bool event(QEvent* aEvent) override;
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void keyReleaseEvent(QKeyEvent* aEvent) override;
  void focusOutEvent(QFocusEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;
  // The picture file the user picks in the file dialog (the document's
  // picture folder first); empty when cancelled. Tests answer it instead.
  virtual QString AskImageFile();

private:
  void PaintRows(QPainter& aPainter);
  void PaintValue(QPainter& aPainter, const TJSONValue& aRow, int aField, double aRowTop);
  void PaintEditor(QPainter& aPainter);
  // The caption cell of a field widened into the free space of its line,
  // for a row whose top is aRowTop.
  QRectF CaptionCell(const TJSONValue& aRow, int aField, double aRowTop) const;
  QFont CaptionFontFor(const QString& aCaption, double aWidth) const;
  // The reason a commit of the field was not taken as asked.
  void Refused(const TJSONValue& aRow, int aField, const QString& aWhy);
  // Checks the document's answer to an edit of the field: false, with the
  // rows refreshed, when it took nothing; either way a refusal is told.
  bool Answered(const TJSONValue* aResult, const TJSONValue& aRow, int aField, const char* aMember);
  // The commit every editor shares: sends aValue as aMember for position
  // aPos of the row's group and type, writes the answer into aValueKey of
  // the row fetched again, applies the linked values when aLinks. The answer
  // is what the items now hold; nothing when the document took no edit.
  std::optional<TJSONValue> Send(int aRow, int aField, int aPos, const char* aMember, const TJSONValue& aValue,
                                 const std::string& aValueKey, bool aLinks);
  void PaintTerminator(QPainter& aPainter, const QRectF& aCell, int aType);
  void DrawTextButton(QPainter& aPainter, const QString& aCaption, bool aEnabled, const QRectF& aRect);
  void DrawAlignButton(QPainter& aPainter, int aIndex, bool aSelected, bool aHorizontal, const QRectF& aRect);
  // The alignment buttons of a field: their rectangles, horizontal first.
  std::vector<QRectF> AlignButtons(const TJSONValue& aRow, int aField, double aRowTop) const;
  // Whether a point lies in a field's clickable part (rows walked from the
  // top index); aHover leaves out typed and drop-down fields.
  bool FieldHit(int aRow, int aField, double aRowTop, const QPoint& aPos, bool aHover) const;
  // What a click does on the field: false when it passes to the next field.
  bool ClickField(int aRow, int aField, const QPoint& aPos);
  // Whether the mouse over the field shows the hand: false passes on.
  bool HoverField(int aRow, int aField, const QPoint& aPos) const;
  double RowTop(int aRow) const;
  // The row shown at height aY and its top; -1 when none.
  int RowAt(int aY, double& aRowTop) const;
  // The first field, from the first row, of editor kind aProp and position
  // aPos, scrolled into view; false when none.
  bool RowEditorField(int aProp, std::int64_t aPos, int& aRow, int& aField);
  void UpdateScrollBar();
  void ResetValueObject();
  int Px(int aValue) const;
  void OpenList(int aRow, int aField);
  void ListChosen(int aIndex);
  QStringList ListEntries(int aList, const QString& aValue, bool& aByText) const;
  // Sends what an editor event asked for and shows the answer: the editor's
  // step so far taken back, the new value applied as one step, or as none
  // when the items already hold it.
  void ApplyTyping(TTypingCommit aCommit);
  // Takes back the step the open editor's values stand as: the document as
  // the field found it, and, when nothing else was recorded since the field
  // opened, its marks and what Redo gave back then. False when there is no
  // such step (nothing recorded, or another edit recorded on top of it).
  bool TakeBackTyping();
  // The document's marks as they were when the editor opened.
  void RestoreEditMarks();
  void StartSpin(bool aUp);
  void SpinTimer();

  TKVNBaseLabel* fBaseLab = nullptr;
  TZORInpectorBaseTypes fInsTypesBase;
  TZORInpectorTypes fInsTypes;
  TAlphaColor fTitleColor = 0xFF000000;
  TAlphaColor fValueColor = 0xFF0000FF;
  TAlphaColor fEditColor = 0xFFFFFFFF;
  TAlphaColor fSelColor = 0xFF000080;
  TAlphaColor fSelTextColor = 0xFFFFFFFF;
  TAlphaColor fSelButColor = 0xFF008080;
  TAlphaColor fArrowColor = 0xFF808080;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  TAlphaColor fButColor = 0xFFE8E8E8;
  TAlphaColor fCapButColor = 0xFF000000;
  TAlphaColor fCapButPresColor = 0xFF008080;
  TAlphaColor fCheckBorder = 0xFF808080;
  TAlphaColor fCheckLine = 0xFF000000;
  TZOInspectorOptions fOptions;
  QScrollBar* fScrollBar = nullptr;
  QComboBox* fComboList = nullptr;
  QTimer* fTimer = nullptr;
  TTimerType fTypeTimer = TTimerType::ttNumUp;
  TKVNInspectorTyping fTyping;
  bool fImgMap = false;
  std::unique_ptr<TJSONValue> fJsonA;  // the rows
  std::unique_ptr<TJSONValue> fJsonV;  // the value object of every commit
  int fTopIndex = 0;
  int fNumRows = 0;
  int fVisibleRows = 0;
  int fLeftGap = 11;
  int fRightGap = 4;
  int fScrollBarsize = 0;
  double fSize24 = 10;
  int fDPIX = 96;
  // The undo stack's size when the open editor opened and after its last
  // commit, and the field's value when it opened (what Esc puts back).
  std::size_t fEditUndoMark = 0;
  std::size_t fEditUndoTop = 0;
  std::unique_ptr<TJSONValue> fEditOriginal;
  // The undo stack's size and the document's record of unsaved change when
  // the editor opened: an Esc that takes back all it sent leaves the
  // document as unchanged as it was then.
  std::size_t fEditOpenMark = 0;
  bool fEditWasModified = false;
  bool fEditWasStateModified = false;
  // Whether the open editor has sent anything to the document.
  bool fEditSent = false;
  // What Redo gave back when the editor opened, set aside while the
  // editor's values stand as a step: given back when they come to nothing.
  TKVNCmdStack fEditRedo;
  // The field the drop-down edits.
  int fEditRow = -1;
  int fEditField = 0;
  bool fCommitting = false;
  // The error the document raised at the last commit; empty when it raised
  // none.
  QString fCommitError;
};

// The inspector placed on forms: it publishes the inspector resolution that
// the row builders scale their pixel sizes with.
class TKVNInspector : public TKVNBaseInspector {
  Q_OBJECT

public:
  explicit TKVNInspector(QWidget* aParent = nullptr);
};
