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
// Editing here: typed fields (texts, codes, numbers) in a line editor over
// the value cell, committed with Enter or when it loses the focus; check
// boxes toggle; lists open a drop-down; colours a colour dialog; alignment
// buttons commit at once. The dialogs of images, multi-line texts, tables
// and poly-texts are not part of the program yet: their buttons are drawn
// disabled. The document takes edits of the base rows only (Kind 1): the
// item-specific rows (Kind 2) are shown read-only, greyed, and open no
// editor. Every edit the document refuses, or a value it cannot take as
// typed, is told through EditFailed with the reason.

#include "foundation/enums.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QLineEdit;
class QPainter;
class QScrollBar;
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
  // The field takes edits: false for the rows the document cannot commit.
  bool FieldEditable(int aRow, int aField) const;
  // The field whose value cell holds the point.
  bool FieldAt(const QPoint& aPos, int& aRow, int& aField) const;
  // Opens the editor of a field as a click on its value would.
  void EditField(int aRow, int aField, const QPoint& aClick = QPoint(-1, -1));
  // The line editor of typed fields, while open.
  QLineEdit* LineEditor() const;
  // Ends typing without committing.
  void CloseEditor();

signals:
  // An edit the document refused with an error (a name already in use).
  void EditFailed(const QString& aMessage);

protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;

private:
  void PaintRows(QPainter& aPainter);
  void PaintValue(QPainter& aPainter, const TJSONValue& aRow, int aField, double aRowTop);
  // The caption cell of a field widened into the free space of its line,
  // for a row whose top is aRowTop.
  QRectF CaptionCell(const TJSONValue& aRow, int aField, double aRowTop) const;
  QFont CaptionFontFor(const QString& aCaption, double aWidth) const;
  // The reason a commit of the field was not taken as asked.
  void Refused(const TJSONValue& aRow, int aField, const QString& aWhy);
  // Checks the document's answer to an edit of the field: false, with the
  // rows refreshed, when it took nothing; either way a refusal is told.
  bool Answered(const TJSONValue* aResult, const TJSONValue& aRow, int aField, const char* aMember);
  void PaintTerminator(QPainter& aPainter, const QRectF& aCell, int aType);
  void DrawTextButton(QPainter& aPainter, const QString& aCaption, bool aEnabled, const QRectF& aRect);
  void DrawAlignButton(QPainter& aPainter, int aIndex, bool aSelected, bool aHorizontal, bool aEnabled,
                       const QRectF& aRect);
  // The alignment buttons of a field: their rectangles, horizontal first.
  std::vector<QRectF> AlignButtons(const TJSONValue& aRow, int aField, double aRowTop) const;
  double RowTop(int aRow) const;
  void UpdateScrollBar();
  void ResetValueObject();
  int Px(int aValue) const;
  void OpenLineEditor(int aRow, int aField);
  void CommitLineEditor();
  void OpenList(int aRow, int aField);
  QStringList ListEntries(int aList, bool& aByText) const;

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
  QLineEdit* fLineEdit = nullptr;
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
  // The field the line editor or the drop-down edits.
  int fEditRow = -1;
  int fEditField = 0;
  bool fCommitting = false;
};

// The inspector placed on forms: it publishes the inspector resolution that
// the row builders scale their pixel sizes with.
class TKVNInspector : public TKVNBaseInspector {
  Q_OBJECT

public:
  explicit TKVNInspector(QWidget* aParent = nullptr);
};
