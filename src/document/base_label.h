#pragma once
// The document: one label or drawing with its items, layers, dimension
// styles, symbol definitions, counters, sheet, back surface, settings,
// variable data, map settings, print information, undo and redo history,
// selection and attached views.
//
// The class is abstract. Everything that needs the user interface or a
// drawable item class (the maker of each kind, files, paste, print, export)
// is filled in by the label component; everything else, item creation
// included, runs here without any user interface. Views attach as
// observers and hear about changes through named notices (TZONotice).
// Operations that
// change several things run between BeginUpdate and EndUpdate: one undo
// group, one recalculation of the queued items and one repaint notice.
//
// The document lives on the main thread. Its one lock guards the item list
// and the crossing points against the intersection worker.

#include "document/delete_run.h"
#include "document/int_sec_point.h"
#include "document/item_index.h"
#include "document/provisional_names.h"
#include "document/selection_value.h"
#include "document/symbol_list.h"
#include "document/undo.h"
#include "document/update_scope.h"
#include "foundation/enums.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QStringList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_set>
#include <vector>

class QIODevice;
struct TKVNGeodataPlan;
class TZORBinaryReader;
class TZORBinaryWriter;

class TKVNBaseItem;
class TKVNLayer;
class TKVNDimStyle;
class TKVNBaseLibSymbol;
class TKVNCounter;
class TKVNMeasure;
class TKVNBackSurf;
class TKVNSettings;
class TKVNData;
class TKVNMapping;
class TKVNBasePrintInfo;
class TIntersectThread;

class TKVNBaseLabel;

// What some item kinds take at construction, before their record or their
// creator fills them.
struct TKVNItemMake {
  TZODimType DimType = TZODimType::dmtHorz;  // itDim
  std::int32_t LinkPoints = 0;               // itLink: route points
};

using TJSONValue = nlohmann::ordered_json;

struct TZORDiagramDiagnostic;
struct TZORImportResult;

// Turns diagram text into items of the document; answers whether it did.
// What the reading noted goes to aNotes when given (nil: not asked for).
using TZORDiagramLoader = std::function<bool(TKVNBaseLabel& aLabel, const QString& aText, TZORDiagramFormat aFormat,
                                             std::vector<TZORDiagramDiagnostic>* aNotes)>;
// The label was turned a quarter.
using TNotifyEvent = std::function<void(void* Sender)>;
// An item entered or left the selection.
using TZORSelectItem = std::function<void(void* Sender, TKVNBaseItem* aItem)>;

class TKVNBaseLabel {
public:
  TKVNBaseLabel();
  virtual ~TKVNBaseLabel();
  TKVNBaseLabel(const TKVNBaseLabel&) = delete;
  TKVNBaseLabel& operator=(const TKVNBaseLabel&) = delete;

  // ------------------------------------------------------------ lifecycle and content

  // Everything cleared with a repaint notice, then the sheet's defaults.
  void New();
  // Empties the parts named by the set, in a fixed order (undo history,
  // selection, symbols, items, preview copies, data links, layers, counters,
  // dimension styles, value lists, questions) and clears Modified. With
  // aPaint, views hear of an emptied selection or item list (noSelection).
  void Clear(TZORClearOpts aValue, bool aPaint);
  // Copies options, data, back surface and sheet, and the three folders;
  // items, layers, styles, counters, settings, map settings and print
  // information are not copied.
  virtual void Assign(const TKVNBaseLabel& aSource);

  // The host sets the published properties between BeginComponentLoad and
  // Loaded; setters of the editor mode, units and sheet then only store.
  void BeginComponentLoad() { fComponentLoading = true; }
  // Ends the setting up: loads the language file, resets the tool state and
  // reports its texts, and rebuilds the JSON data sources.
  virtual void Loaded();
  bool IsLoading() const { return fComponentLoading; }
  // Set up by the host or reading a document.
  bool IsLoadingOrReading() const { return fComponentLoading || fStates.Contains(TKorvaneState::lsReading); }
  bool IsDestroying() const { return fDestroying; }

  // ------------------------------------------------------------ properties

  TKVNMeasure* Measure() const { return fMeasure.get(); }
  TKVNMapping* Mapping() const { return fMapping.get(); }
  TKVNBackSurf* BackSurf() const { return fBackSurf.get(); }
  TKVNSettings* Settings() const { return fSettings.get(); }
  TKVNData* Data() const { return fData.get(); }
  TKVNBasePrintInfo* PrintInfo() const { return fPrintInfo.get(); }
  // These copy the given object into the owned one; nil changes nothing.
  void SetMeasure(const TKVNMeasure* aValue);
  void SetMapping(const TKVNMapping* aValue);
  void SetBackSurf(const TKVNBackSurf* aValue);
  void SetSettings(const TKVNSettings* aValue);
  void SetData(const TKVNData* aValue);

  TKorvaneOptions Options() const { return fOptions; }
  void SetOptions(TKorvaneOptions aValue) { fOptions = aValue; }
  TZORUnits Units() const { return fUnits; }
  // Labels and flowcharts offer only mm, inch and cm: a larger unit becomes
  // mm. Measuring arrow lines are laid out again.
  void SetUnits(TZORUnits aValue);
  TZOREditorMode EditorMode() const { return fEditorMode; }
  // Renames the sheet, and fixes scale 1 and continuous paper as the mode
  // requires.
  void SetEditorMode(TZOREditorMode aValue);
  bool LayerZOrder() const { return fLayerZOrder; }
  void SetLayerZOrder(bool aValue);
  const QString& LanguageFileName() const { return fLngFileName; }
  void SetLanguageFileName(const QString& aValue);
  // Never editable in the interactive mode.
  bool Editable() const { return fEditable && fEditorMode != TZOREditorMode::emInteractive; }
  void SetEditable(bool aValue) { fEditable = aValue; }
  const QString& ImageFolder() const { return fImageFolder; }
  void SetImageFolder(const QString& aValue) { fImageFolder = aValue; }
  const QString& OpenImgFolder() const { return fOpenImgFolder; }
  void SetOpenImgFolder(const QString& aValue) { fOpenImgFolder = aValue; }
  const QString& LibraryFolder() const { return fLibraryFolder; }
  void SetLibraryFolder(const QString& aValue) { fLibraryFolder = aValue; }
  // The folder of the file the document was last read from or saved to,
  // where a relative CSV name is also looked for; empty for a document that
  // has no file (new, cleared, read from a stream).
  const QString& DocumentFolder() const { return fDocumentFolder; }
  void SetDocumentFolder(const QString& aValue) { fDocumentFolder = aValue; }
  bool ShowDispWidthHandle() const { return fShowDispWidthHandle; }
  void SetShowDispWidthHandle(bool aValue) { fShowDispWidthHandle = aValue; }
  TKVNBaseLibSymbol* CurrentLibSym() const { return fCurrentLibSym; }
  // Makes a held definition current and computes its extents.
  void SetCurrentLibSym(TKVNBaseLibSymbol* aValue);
  TZORAngle Angle() const { return fAngle; }

  std::int32_t ReadedVersion() const { return fReadedVer; }
  // The last binary read met nothing the document writes otherwise: a file
  // of this writer's version, read with no warning, ending where the labels
  // to print end as this writer writes them. The document as loaded is then
  // expected to write the bytes read again; a host still checks that before
  // it relies on it (TKVNSavedForm). False after a JSON read.
  bool ReadAsWritten() const { return fReadAsWritten; }
  // Set while a closing batch or a forced refresh notifies.
  bool Update() const { return fUpdate; }
  bool Modified() const { return fModified; }
  void SetModified(bool aValue) { fModified = aValue; }
  // 1-based index of the background-image layer, -1 when none.
  std::int32_t IdxLayerBack() const { return fIdxBack; }
  // The background image changed and must be read again by whoever caches it.
  bool NeedReadImg() const { return fNeedReadImg; }
  void SetNeedReadImg(bool aValue) { fNeedReadImg = aValue; }
  TKorvaneStateOptions States() const { return fStates; }
  std::int32_t NumRefLines() const { return fNumRefLines; }

  std::int32_t ItemsCount() const { return static_cast<std::int32_t>(fItems.size()); }
  std::int32_t SymbolCount() const { return fSymbols.Count(); }
  std::int32_t SelectionCount() const { return static_cast<std::int32_t>(fSelection.size()); }
  std::int32_t SelPointCount() const { return static_cast<std::int32_t>(fSelPoint.size()); }
  std::int32_t LayersCount() const { return static_cast<std::int32_t>(fLayers.size()); }
  std::int32_t DimStylesCount() const { return static_cast<std::int32_t>(fDimStyles.size()); }
  std::int32_t CounterCount() const { return static_cast<std::int32_t>(fCounters.size()); }
  std::int32_t PreviewCount() const { return static_cast<std::int32_t>(fPreview.size()); }
  TKVNLayer* ActiveLayer() const;
  TKVNDimStyle* ActiveDimStyle() const;

  // The current tool of the process-wide tool state, and its step.
  TZOREdAction Action() const;
  TZOREdState EditorState() const;
  // Selects a tool: text editing needs a text or rich text selected, the
  // symbol tool always tells the views (noSymbolTool), any other new tool sends
  // noToolChanged and the status texts.
  void SetAction(TZOREdAction aValue);

  // ------------------------------------------------------------ unit conversions
  // Lengths between the document unit (Units), millimetres, base units and
  // device pixels, with the drawing scale and the editor mode applied here
  // (base_label_units.cpp). Base values are 64-bit throughout: the base
  // lengths of large-scale drawings do not fit in 32 bits.

  // A base value in the document unit; aRestric treats dm, m, ft and yd as
  // millimetres (values that only paper units may show).
  float GetVal(std::int64_t aValue, bool aRestric) const;
  // The reverse, rounded to a base unit.
  std::int64_t SetVal(float aValue, bool aRestric) const;
  // The unit GetVal and SetVal count in: the document unit, or millimetres
  // for dm, m, ft and yd with aRestric. Records of lengths written in the
  // document unit convert through it exactly, without a float's 7 digits.
  TZORUnits LengthUnit(bool aRestric) const;
  // Millimetres in the document unit; BaseValue is the same conversion.
  float GetValFromMM(float aValue) const;
  float BaseValue(float aValue) const { return GetValFromMM(aValue); }
  // With aRestric, millimetres in dm, m, ft or yd when the document unit is
  // one of those; otherwise the value unchanged.
  float UnitValue(float aValue, bool aRestric) const;
  // A base length in millimetres on paper: divided by 1000 and the drawing scale.
  float GetValMM(std::int64_t aValue) const;
  // Millimetres to base units, Round(aValue * 1000); BaseAsMM is the same.
  std::int64_t SetValMM(float aValue) const;
  std::int64_t BaseAsMM(float aValue) const { return SetValMM(aValue); }
  // The nudge and paste offset: 2 mm on paper, 2000 times the drawing scale.
  std::int64_t BaseMoveInc() const;
  // A length in pixels at dpi. A labelling document gives lengths in inch or
  // cm when that is its unit; every other document and unit in millimetres.
  float GetDrawValue(float aValue, std::int32_t dpi) const;
  // A base length in pixels at dpi (base units at 25400 to the inch).
  float GetDrawValue(std::int64_t aBaseValue, std::int32_t dpi) const;
  // A pointer offset in device pixels at aPixelsPerInch (the screen's dpi
  // times the zoom) as a drawing position: whole micrometres on paper
  // (halves to the even neighbour), then times the drawing scale; saturates
  // at the 64-bit range. A dpi of 0 or less gives 0.
  std::int64_t PixelsToBase(double aPixels, double aPixelsPerInch) const;
  // The reverse: a drawing position in pixels at aPixelsPerInch, the drawing
  // scale divided out, so that both agree at every scale and unit.
  double BaseToPixels(std::int64_t aBase, double aPixelsPerInch) const;
  // Pixels at dpi back to a length, the reverse of GetDrawValue(float).
  float GetDataDrawValue(float aValue, std::int32_t dpi) const;
  // Printer pixels of a length in inch or cm when that is the document unit,
  // else in millimetres, whatever the editor mode; halves round to even.
  std::int32_t GetPrintValue(float aValue, std::int32_t dpi) const;
  std::int32_t GetPrintFromBase(std::int64_t aValue, std::int32_t dpi) const;
  // Printer pixels back to a length, the reverse of GetPrintValue.
  float GetDataPrintValue(std::int32_t aValue, std::int32_t dpi) const;

  // The image folder, normalised: as it stands when absolute, else under the
  // user's data folder (the program's folder is read-only once installed).
  QString GetAbsoluteImagePath() const;
  // The file a document names (the picture of an image item or a layer)
  // inside the image folder, normalised. Empty for an empty name and for one
  // that is absolute or leads out of the folder: a received document never
  // reaches other files without the user's say.
  QString ImageFilePath(const QString& aFileName) const;
  // A background-image layer exists and one of its image margins is above 0.
  bool HasBackMargins() const;

  // ------------------------------------------------------------ variable data
  // The names the inspector offers for binding (base_label_data.cpp), each
  // with the prefix that says how it binds when asked for: "~" a field of a
  // dataset source, "{" a field of a JSON or CSV source, "@" a counter, "="
  // a value list, "?" an asked field, "6" and "[" Base64 and blob image
  // fields, "¬" the selected source itself, ":" one of its details. The
  // selected source is the entry whose caption equals the data's DataSel
  // (ignoring case); none is listed when no entry matches. Each list is
  // cleared first; most start with the unassign entry "-Unassign-" (in the
  // loaded language), some only when aData names a current binding.

  void GetDataFields(QStringList& List, const QString& aData, bool AddCounters, bool OnlyBlob, bool OnlyBool,
                     bool RemoveBlob) const;
  void GetImgFields(QStringList& List, const QString& aData, bool IncSymbol) const;
  void GetIntFields(QStringList& List, const QString& aData, bool IncSymbol, bool AddCounters) const;
  void GetNumFields(QStringList& List, const QString& aData, bool IncSymbol, bool AddCounters) const;
  void GetTxtFields(QStringList& List, const QString& aData, bool IncSymbol) const;
  void GetDetailFields(QStringList& List, const QString& aData, const QString& dName) const;
  void GetDetails(QStringList& List, bool IncSymbol) const;
  void GetDataDetails(QStringList& List, const QString& aData, bool IncSymbol) const;
  void GetMasterDetailFields(QStringList& List, const QString& dSymName, bool IncSymbol, bool ExcludeImg) const;
  // The unassign entry of the lists.
  static QString UnassignEntry();

  // The value a binding shows now: a data field (ftField, ftJson) formatted
  // with aFormat, a counter's current text, an asked field's answer or a
  // value list's choice, formatted; empty for any other fill type.
  QString DataValue(const QString& aName, const QString& aFormat, TZORFillType aType) const;
  // The same as a whole number (0 when the text is none) or a number (with
  // the data's decimal separator); asked fields give their answer.
  std::int32_t DataIntValue(const QString& aName, TZORFillType aType) const;
  float DataNumValue(const QString& aName, TZORFillType aType) const;
  // The picture bytes of a data field; true when some were delivered.
  bool DataGraphic(const QString& aName, QByteArray& aBytes) const;

  // ------------------------------------------------------------ print runs and pages
  // A print, preview or export run (base_label_pages.cpp) starts with
  // CheckPrintData, positions with GoToPage and advances with NextData after
  // every label; TKVNPageLayout says which page and cell each label takes.
  // These take no lock and notify nobody: a run on another thread works on a
  // document of its own.

  // Steps the data one label on, as the run's fill type says: the active
  // counters (last to first), the record, or both.
  void NextData();
  // Positions the run at the first label of page aPage (1 for a page below
  // 1): the data, the active counters, CurrentLabel and CurrentPage; nothing
  // moves when aCheck and aPage is the current page. With aFillData the
  // preview copies of the page are filled (FillPreviewPage).
  void GoToPage(std::int32_t aPage, bool aFillData, bool aCheck);
  // Refreshes the preview copies of every label cell of page aPage from
  // CurrentLabel on, stepping the data after each cell; nothing when aPage is
  // the page filled last. CurrentLabel does not change.
  void FillPreviewPage(std::int32_t aPage);

  // ------------------------------------------------------------ editors and map requests

  // A double click on the one selected item of an editable document opens
  // the inspector's editor of its text, code, image, table or die: noOpenRowEditor
  // goes to the inspector with the editor kind and row. False, with nothing
  // sent, for any other selection.
  bool DoDblClick();
  // A geodata import that waits for a map picture records its request: where
  // the picture goes, the two layers, the units and drawing scale to put
  // back, and the picture size.
  void RequestGMLMap(TZORGMLMapTarget aTarget, TKVNLayer* aMapLayer, TKVNLayer* aParcelLayer, TZORUnits aUnits,
                     std::int64_t aDrawScale, std::int64_t aMapWidth, std::int64_t aMapHeight);
  bool GMLMapPending() const { return fGMLMapPending; }
  // Places the composed picture of the pending request (as an image item on
  // the map layer or as that layer's background) and puts back the import's
  // units and scale; CancelGMLMap only puts them back. Both always end the
  // request and the mapping's Loading, also when a step raises.
  void ApplyGMLMap();
  void CancelGMLMap();
  // Geodata imports: parcels (GML) or tracks, routes and waypoints (GPX) on
  // two new layers at a drawing scale that fits the sheet, then the map
  // picture requested through ComposeImage. aZoom is the largest zoom (GPX:
  // 0 chooses it). Every check comes first; when the request fails the
  // document is put back as it was and the error passes on.
  bool LoadFromGML(const QString& aFilename, std::int32_t aZoom, TZORMapProvider aProvider,
                   TZORGMLMapTarget aMapTarget);
  bool LoadFromGPX(const QString& aFilename, std::int32_t aZoom, TZORMapProvider aProvider,
                   TZORGMLMapTarget aMapTarget);

  // ------------------------------------------------------------ inspector edits

  // Applies one field of an inspector row to every selected item, in
  // selection order, as one batch (one undo group), then tells the views
  // (noItemsEdited) and starts the crossings pass. aKind is the row group (1 base),
  // aType the row type (only its low byte counts), aPos the field's position
  // and aProp its editor kind; aValue carries the value in one member named
  // by its kind: "txt", "int" (list index, ordinal, alpha), "ext" (length in
  // the document unit, degrees, factor), "i64" (colour in its low 32 bits)
  // or "bol". The answer holds the value the items now hold under the same
  // member (the last item's), and for width, height and corner edits a
  // "Link" array naming the other row fields that changed with it. Nil, with
  // nothing changed, when the document is not editable; a combination no
  // item takes answers an object without the member. The undo step gives
  // back each changed item's record from before (ChangeForProp); the
  // connectors ending on a changed item are routed again, as a drag routes
  // them, and kept the same way. A changed item marks the document; an edit
  // that changes no item records and marks nothing, and leaves Redo as it
  // was. A value an item refuses by raising (a name already in use with
  // loUniqueID, a die notation that does not parse) raises after closing
  // the batch, that item as it was; the items before the failing one keep
  // their new value.
  std::unique_ptr<TJSONValue> UpdateProp(TZORInsProp aProp, std::int32_t aKind, std::int32_t aType,
                                         std::int32_t aPos, const TJSONValue& aValue);

  // ------------------------------------------------------------ events

  void SetOnInfoMsg(TZORInfoMsgEvent aEvent) { fOnInfoMsg = std::move(aEvent); }
  void SetOnGetFontListEvent(TZORGetFontListEvent aEvent) { fOnGetFontListEvent = std::move(aEvent); }
  void SetOnUndoRedoEvent(TZORUndoRedoEvent aEvent) { fOnUndoRedoEvent = std::move(aEvent); }
  void SetOnReadSymEvent(TZORReadSymEvent aEvent) { fOnReadSymEvent = std::move(aEvent); }
  void SetOnSelectItem(TZORSelectItem aEvent) { fOnSelectItem = std::move(aEvent); }
  void SetOnUnSelectItem(TZORSelectItem aEvent) { fOnUnSelectItem = std::move(aEvent); }
  void SetOnLabelRotate(TNotifyEvent aEvent) { fOnLabelRotate = std::move(aEvent); }
  void SetOnGMLCoordinateTransform(TZORGMLCoordinateTransformEvent aEvent)
  {
    fOnGMLCoordinateTransform = std::move(aEvent);
  }
  void SetOnBeforePrint(TNotifyEvent aEvent) { fOnBeforePrint = std::move(aEvent); }
  void SetOnAfterPrint(TNotifyEvent aEvent) { fOnAfterPrint = std::move(aEvent); }
  const TZORGetFontListEvent& OnGetFontListEvent() const { return fOnGetFontListEvent; }
  const TZORReadSymEvent& OnReadSymEvent() const { return fOnReadSymEvent; }
  const TNotifyEvent& OnLabelRotate() const { return fOnLabelRotate; }
  const TZORGMLCoordinateTransformEvent& OnGMLCoordinateTransform() const { return fOnGMLCoordinateTransform; }
  const TNotifyEvent& OnBeforePrint() const { return fOnBeforePrint; }
  const TNotifyEvent& OnAfterPrint() const { return fOnAfterPrint; }

  // ------------------------------------------------------------ collections

  // 1-based; nil for 0 or an index above the count.
  TKVNBaseItem* GetItem(std::int32_t aIndex) const;
  TKVNDimStyle* GetDimStyle(std::int32_t aIndex) const;
  TKVNBaseLibSymbol* GetSymbol(std::int32_t aIndex) const;
  TKVNCounter* GetCounter(std::int32_t aIndex) const;
  TKVNBaseItem* GetPreview(std::int32_t aIndex) const;
  // 1-based; the base layer for 0 or an index above the count.
  TKVNLayer* GetLayer(std::int32_t aIndex) const;
  // 1-based, 1 to SelectionCount.
  TKVNBaseItem* GetSelection(std::int32_t aIndex) const;
  // 1-based; an empty grip outside 1..SelPointCount.
  TZOSelectionValue GetSelPoint(std::int32_t aIndex) const;
  // The first selected item, or nil.
  TKVNBaseItem* Select() const;
  // Takes a 1-based index; false when out of range or already active.
  bool SetActiveLayer(std::int16_t aIdx);
  // Takes a 0-based index; false when already active or out of range.
  bool SetActiveDimStyle(std::int16_t aIdx);
  // 0-based position, -1 when absent.
  std::int16_t LayerIdx(const TKVNLayer* aLayer) const;
  // The layer of the key (TKVNLayer::Key), or nil when the document does not
  // hold it (any more).
  TKVNLayer* LayerByKey(std::uint64_t aKey) const;
  // Puts an item read back from an undo step's copy on the layer it had
  // when the copy was made, named by the layer's key: the layer number in
  // the copy names another layer once the layers are reordered. A layer
  // deleted since left its items on the base layer, and the item goes
  // there too. The paint order stays as it is: the step puts it back
  // itself. Key 0 (no layer) leaves the item as it is.
  void PutOnRecordedLayer(TKVNBaseItem& aItem, std::uint64_t aLayerKey);
  std::int16_t DimIdx(const TKVNDimStyle* aDimStyle) const;

  // With LayerZOrder on and more than one layer, items of lower layers are
  // painted first.
  void SortItemsZLayer();
  // The topmost visible layer with a background image or map picture.
  void FindBackImageLayer();

  // ------------------------------------------------------------ selection

  // Selects without rebuilding the grips; noSelection when aNotify.
  void AddToSelection(TKVNBaseItem* aValue, bool aNotify);
  // Empties the selection (and the links and grips attached to it); noSelection
  // when aNotify, even when it was already empty.
  void ClearSelection(bool aNotify);
  // Rebuilds the grips of the selection.
  void FillSelPoints();
  // Makes the item the only selection in state aState and rebuilds the
  // grips and the attached connectors; noTextSelected when it is a text or
  // rich text, else noSelection. Nil does nothing.
  void SetSelection(TKVNBaseItem* aValue, TZORItemState aState);
  // Makes the item the only selection (grips rebuilt except in the
  // interactive mode, attached connectors always); noItemFound.
  void SelectItem(TKVNBaseItem* aItem);
  // The next (prior) selectable item in paint order after the first selected
  // one becomes the only selection; false, with nothing changed, at the end.
  bool SelectNext();
  bool SelectPrior();
  // The text interface of the first selected item when it is a text or a
  // rich text; nil otherwise.
  IZORText* GetTextObject() const;
  // A selected item has the internal id.
  bool IsInSelection(std::int32_t aInID) const;
  bool IsSelected(const TKVNBaseItem* aItem) const;
  // Both the item and its layer are visible and selectable.
  static bool IsSelectable(const TKVNBaseItem& aItem);
  // Orders the selection for even spacing along X (aAxis 0) or Y (1): items
  // with that axis first, by the start of their extent; the others after
  // them in their order.
  void SortSelectionByAxis(std::int32_t aAxis);

  // ------------------------------------------------------------ arrangement of the selection
  // Items move as whole items, each with a position undo command, inside one
  // batch; the label size is taken without the drawing scale. An unsuitable
  // selection changes nothing and reports nothing.

  // Even spacing along X of the selected items that take part in it (whole
  // boxes, lines parallel to the axis), ordered by the start of their extent
  // (the selection keeps that order): aGap in the document unit between
  // neighbours, or -1 to spread the inner ones evenly between the first and
  // the last. At least three items are needed; one such item alone is
  // centred on the label instead.
  void SpaceHorizontal(float aGap);
  void SpaceVertical(float aGap);
  // One item is centred on the label, several on the first selected one.
  void CenterHorizontal();
  void CenterVertical();
  // Items 2..n take the chosen edge of the first selected item.
  void AlignObjects(TZORObjectAlign aType);
  // The items with a size (Bezier curves excepted) take the width (height) of
  // the first of them; circles, gauges and sectors stay round.
  void SameWidth();
  void SameHeight();
  // One selected item's bounds edge (1 left, 2 right, 3 top, 4 bottom) in
  // the document unit; -1 otherwise.
  float SizeSelection(std::int16_t aType) const;
  // That edge over all selected items in base units; -1 when nothing is
  // selected or aType is unknown.
  std::int64_t SelectionBounds(std::int16_t aType) const;
  // Widens the extents (-1 unset) by every item that is visible and exported;
  // negative minima become 0. Takes the item lock: the page export calls it
  // from its own thread.
  void CheckFit(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) const;

  // ------------------------------------------------------------ searching

  // The first item in paint order with the internal id; with aScrollToView
  // it becomes the only selection (noItemFound). Nil when absent.
  TKVNBaseItem* SearchItem(std::int32_t aID, bool aScrollToView);
  // The same by ID text, ignoring case.
  TKVNBaseItem* SearchItem(const QString& aID, bool aScrollToView);
  // By ID text; with aSelect the item becomes the only selection (noSelection).
  TKVNBaseItem* ElementByID(const QString& aID, bool aSelect);
  // An item other than aItem carries the ID (ignoring case).
  bool IDInUse(const QString& aID, const TKVNBaseItem* aItem) const;
  // The item's hit test; false for nil.
  bool PickItem(TKVNBaseItem* aItem, std::int64_t bx, std::int64_t by, std::int32_t gap, bool aInt);
  // Object snap: the topmost selectable item with a snap point of the kind
  // near (ax, ay), or for snCross the last crossing point near it.
  bool SearchPoint(std::int64_t ax, std::int64_t ay, std::int32_t gap, TZORSnap aSnap, TZORRef& aRef,
                   bool aExcludeSelected);
  // The topmost selectable item with a connection point near (ax, ay).
  bool SearchLink(std::int64_t ax, std::int64_t ay, TZOLink& aLink);

  // ------------------------------------------------------------ paint order and deletion

  // The first selected item to the bottom (top) of the paint order, or of
  // its layer's items while LayerZOrder paints layer by layer: one undo
  // step, the document modified and repainted. Nothing when it is there.
  void SendToBack();
  void BringToFront();
  // Deletes the item with a delete command for undo, after the connectors
  // that end on it (in the same undo group); with RemoveSelection a selected
  // item leaves the selection with noSelection.
  void DeleteItem(TKVNBaseItem* aItem, bool RemoveSelection);
  // Deletes every selected item in one update (one undo step), then empties
  // the selection; noSelection once.
  void DeleteSelection();
  // Deletes a point of the first selected item; grips rebuilt, noSelection.
  bool DeletePoint(std::int32_t aPos);

  // ------------------------------------------------------------ layers, styles, symbols, counters

  // A new layer named by the info text "NewLayer"; the active layer stays.
  TKVNLayer* AddLayer();
  // 1-based, never the base layer; re-sorts the items by layer.
  bool ExchangeLayers(std::int16_t aIdx1, std::int16_t aIdx2);
  // 1-based, never the base layer: its items move to the base layer.
  bool DeleteLayer(std::int16_t aIdx);
  void GetLayersNames(QStringList& List) const;
  void GetDimStylesNames(QStringList& List) const;
  // The first other style of the name (ignoring case) becomes active.
  bool SetActiveDimStyle(const QString& aName);
  TKVNDimStyle* DimStyleByID(std::int16_t aID) const;
  // The style a dimension of that stored ID takes when it is read or comes
  // back (undo, redo, paste): that style, or the first when it is gone; a
  // dimension always needs one.
  TKVNDimStyle* DimStyleForItem(std::int16_t aID) const;
  // Clears the changed flag of every style.
  void ResetDimStyles();
  // The default style (ID 1) raises "DelDefStyle"; the dimensions of the
  // deleted style take style 0.
  bool DeleteActiveDimStyle();

  // ------------------------------------------------------------ title block and dimension placement
  // (base_label_drawing.cpp)

  // Builds (aReset, or when there is no box layer yet) or refreshes the title
  // block of a flowchart or drawing on the box layer: frame lines, the page
  // frame, and the scale, title and author texts. Nothing in other modes.
  void FillBoxLayer(bool aReset);
  // The construction points of a new linear dimension in the active style:
  // the kind (vertical, horizontal or aligned) and points 3 to 8 from the
  // measured points 1 and 2 and the picked side point P.
  void CalcDimPoints(std::int64_t aX1, std::int64_t aY1, std::int64_t aX2, std::int64_t aY2, std::int64_t aPX,
                     std::int64_t aPY, TZODimType& aDimType, std::int64_t& aX3, std::int64_t& aY3,
                     std::int64_t& aX4, std::int64_t& aY4, std::int64_t& aX5, std::int64_t& aY5,
                     std::int64_t& aX6, std::int64_t& aY6, std::int64_t& aX7, std::int64_t& aY7,
                     std::int64_t& aX8, std::int64_t& aY8) const;
  // Points 3 to 8 of a dimension item from its points and its own style. An
  // angle whose lines do not cross keeps its points; other items are left
  // alone.
  void AsignDimPosition(TKVNBaseItem& aDim, bool aText = false) const;
  // Lays out again every dimension whose style changed, then clears the
  // styles' changed flags.
  void CalcDimValues();
  // The segment of a line, arrow line, polyline or polygon nearest the
  // point, with the 1-based index of its first point (a polygon's closing
  // segment answers the last point); false, with aIndex -1, for any other item.
  bool GetItemLineSegmentIndex(const TKVNBaseItem* aItem, std::int64_t aPickX, std::int64_t aPickY,
                               std::int32_t& aIndex, std::int64_t& aX1, std::int64_t& aY1, std::int64_t& aX2,
                               std::int64_t& aY2) const;
  bool GetItemLineSegment(const TKVNBaseItem* aItem, std::int64_t aPickX, std::int64_t aPickY, std::int64_t& aX1,
                          std::int64_t& aY1, std::int64_t& aX2, std::int64_t& aY2) const;
  // The reference point of a box by quarter turn and alignment, in the
  // document unit.
  float GetRefX(const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz, TZORVertAlign aVert) const;
  float GetRefY(const TZORRect& aRect, TZORAngle aAngle, TZORHorzAlign aHorz, TZORVertAlign aVert) const;
  // Guids of definitions compare ignoring case (QString::compare with
  // Qt::CaseInsensitive); the list holds one definition per Guid, found by
  // it in constant time (symbol_list.h).
  // Takes a definition unless one of the same Guid is listed; answers the
  // definition that is current afterwards.
  TKVNBaseLibSymbol* AddSymbol(std::unique_ptr<TKVNBaseLibSymbol> aSymbol);
  // The symbol tool's choice: the definition becomes current without
  // joining the list, so that the file changes only when a symbol of it is
  // placed (AddBaseSymbol lists it then, as one undo step with the symbol).
  // A definition of the same Guid listed, or current already, stays current
  // instead and the new copy goes. Answers the current definition.
  TKVNBaseLibSymbol* ChooseSymbol(std::unique_ptr<TKVNBaseLibSymbol> aSymbol);
  // The listed definition of the Guid becomes current; false when none is.
  bool SelectSymbolByGuid(const QString& aGuid);
  // The same (both names are kept for their callers).
  bool FindSymbolByGuid(const QString& aGuid);
  // The definition of the Guid for a symbol item that comes back (undo,
  // redo, paste): the one of the list, else the one a save or an undo took
  // out while the undo history could still bring back an item naming it,
  // which returns to its place in the list, else a copy of the one the
  // internal clipboard carries, which joins the list at the end; the next
  // save writes it. The current definition stays. Nil when there is none.
  TKVNBaseLibSymbol* SymbolForItem(const QString& aGuid);
  // The rank the list gave the listed definition of the Guid, which names
  // that very definition while it is listed or kept aside
  // (TKVNSymbolList::RankOf); TKVNSymbolList::kNoRank when none is listed.
  std::int64_t SymbolRank(const QString& aGuid) const { return fSymbols.RankOf(aGuid); }
  // Takes the listed definition of the Guid out of the list, kept aside as a
  // save keeps it, when it is the one of aRank and no item uses it, the
  // first as well: what undo does with a definition a paste brought in. A
  // definition of the Guid listed since by other means stays. True when
  // taken. The uses are worked out once for all the definitions one step
  // takes out.
  bool UnlistSymbol(const QString& aGuid, std::int64_t aRank);
  // Puts the definition of the Guid kept aside with aRank back at its place
  // in the list, unless a definition of the Guid is listed: what undo does
  // with the definition that came first before its step, which a save left
  // out while one the step brought in stood before it. True when put back.
  bool RelistSymbol(const QString& aGuid, std::int64_t aRank);
  // A symbol item took another definition (TKVNBaseSymbol::SetSymbol): the
  // uses of the definitions are worked out again when next asked.
  void SymbolBindingChanged() { ++fSymbolBindings; }
  TKVNCounter* FindCounter(const QString& coName) const;
  // A counter other than aCounter carries the name (ignoring case).
  bool CounterName(const QString& coName, const TKVNCounter* aCounter) const;
  void CounterValue(const QString& aName, QString& aText) const;
  // Unbinds the items bound to the counter's exact name, then frees it;
  // the document is then modified.
  bool RemoveCounter(TKVNCounter* aCounter);
  // The reference line at aIndex, 1 .. NumRefLines; an empty line outside 1 .. 4.
  TZORRefLine GetRefLine(std::int32_t aIndex) const;
  void ClearRefLines();

  // ------------------------------------------------------------ undo and redo

  // Replays the top group of the undo (redo) stack; the inverse commands go
  // to the other stack. The views hear noHistoryStep first: a text being
  // typed in place, or an inspector field, ends there, as a step of its own. Repaint (noRepaint) and OnUndoRedoEvent follow. A
  // group that raises part-way is taken back and stays on its stack, and the
  // error goes on to the caller; when taking it back raises too, both stacks
  // are cleared and the error raised says so.
  void Undo();
  void Redo();
  // The commands recorded since the undo stack held aMark commands, taken as
  // one edit (the keystrokes of one field editor): JoinUndoSince makes them
  // one group, undone in one step; RevertUndoSince undoes them and keeps no
  // step of them to redo. Nothing when the stack holds no more than aMark.
  void JoinUndoSince(std::size_t aMark);
  void RevertUndoSince(std::size_t aMark);
  // The redo stack taken out of the document, and given back: an edit
  // applied in steps that may end as no edit at all (a field's typing that
  // comes back to the value the items held) keeps what Redo would give back
  // aside while its steps record. Given back only to an empty redo stack;
  // otherwise aRedo is dropped. Both tell OnUndoRedoEvent of a change.
  TKVNCmdStack TakeRedo();
  void PutBackRedo(TKVNCmdStack aRedo);
  // Creates again the item of a delete command's copy (version, then the
  // record), gives it back the state aExact that its record leaves to be
  // worked out again (TKVNBaseItem::ReadExactState; empty: none), puts it at
  // the 0-based place aPosition of the paint order (the end when the list is
  // shorter) and records its create command. The item takes the internal id
  // of its record and draws none. When a step raises, what it added to the
  // list goes again, unrecorded.
  // The item goes back on the layer of key aLayerKey (PutOnRecordedLayer).
  void RecreateItem(const QByteArray& aRecord, std::int32_t aPosition, const QByteArray& aExact = {},
                    std::uint64_t aLayerKey = 0);
  // 0-based place of the item in the paint order, -1 when not listed.
  std::int32_t ItemIndex(const TKVNBaseItem* aItem) const;
  // Moves the listed item to the 0-based place aPosition of the paint order
  // (the last place when the list is shorter), the others keeping their
  // order, and records the place it leaves for undo (TKVNPaintOrderCmd). The
  // document is then modified and repaints when its batch closes.
  void PlaceInPaintOrder(TKVNBaseItem& aItem, std::int32_t aPosition);

  // ------------------------------------------------------------ observers

  // Nil and an observer already attached are ignored. A design surface
  // hears the label size at once. The document never frees a view:
  // a view detaches itself before it goes.
  void Attach(IZOObserver* aObserver);
  void Detach(IZOObserver* aObserver);
  // Sends one notice to the views whose kind takes it (TZONotice says which
  // kinds hear each notice and what its value record carries). A sheet change
  // inside a batch is held back until the batch closes.
  void NotifyObservers(TZONotice aCode);
  bool ConEditors() const { return fConEditors; }
  // The value sent with noOpenRowEditor.
  TZOChangeValue& ChangeVal() { return fChangeVal; }

  // ------------------------------------------------------------ batching and change reports

  // Opens a batch. Batches do not nest: a second BeginUpdate only sets the
  // flags again and the first EndUpdate closes. The program opens its
  // batches through TKVNUpdateScope, which closes them however a step ends.
  void BeginUpdate(bool aPaintOnEnd);
  // Closes the batch: the undo group ends, queued items are recalculated,
  // grips rebuilt, then one noSheetChanged or noRepaint.
  void EndUpdate();
  // Closes a paste: Update stays set.
  void EndUpdateSelection();
  // Forces one repaint notice.
  void Refresh();
  void UpdateEditing(bool aFillSel);
  // The report of an item change: 0 no repaint needed, 1 a visible property,
  // 2 the label measures, 3 the geometry of a visible item (recalculated at
  // once or queued while a batch is open), 4 the geometry of a hidden item.
  void ItemChanged(std::uint8_t aKind, TKVNBaseItem* aItem);
  // Recalculates the queued items in queue order and empties the queue.
  void RecalcQueued();
  // The next internal item id. Ids run from 0 to kMaxItemID; a document that
  // has given them all raises an error instead of wrapping to negative ids.
  std::int32_t NextID();
  static constexpr std::int32_t kMaxItemID = 2147483646;
  // Raises EZORReadError for an id read from a file that lies outside
  // 0..kMaxItemID, so that the counter after it cannot wrap either.
  static void CheckReadID(std::int64_t aID);
  // Changes whenever an item is added to the document or any item is freed:
  // what holds an item found by its internal id may keep it while this
  // stays the same, and must look it up again when it changed.
  std::uint64_t ItemsGeneration() const { return fItemsGeneration; }
  // The undo group of a new command: the group being replayed during an
  // undo or redo; otherwise the current group, which advances after every
  // command outside a batch.
  std::int32_t UndoGroupID();
  bool IsUndoEmpty() const { return fUndo.empty(); }
  bool IsRedoEmpty() const { return fRedo.empty(); }
  // The recorded commands, the top at the back.
  const TKVNCmdStack& UndoStack() const { return fUndo; }
  const TKVNCmdStack& RedoStack() const { return fRedo; }
  // Ordinals above 15 are ignored.
  void IncludeState(TKorvaneState aState);
  void ExcludeState(TKorvaneState aState);

  // ------------------------------------------------------------ tool state

  void ResetAction();
  // Reports the status texts; with checkEditors only while a design surface
  // is attached.
  void FireInfoEvent(bool checkEditors);
  void ResetMultiDrag();
  const TZORSInfo& Info() const { return fInfo; }

  // ------------------------------------------------------------ interactive editing
  // What the design surface hands on from the pointer (base_label_click.cpp,
  // base_label_drag.cpp, base_label_release.cpp). Positions, steps and the
  // pick tolerance are 64-bit base units, already multiplied by the drawing
  // scale. Every creation, move and resize is one batch and one undo group.

  // A left press: picks and selects, starts a move, hands the point to the
  // current tool and creates its item when the tool has all its points. For
  // the connector tools bx is the internal id of the item under the pointer
  // and by its connection position. ssShift adds to or takes from the
  // selection; ssCtrl makes the image tool ask for a map.
  void PickEditor(std::int64_t bx, std::int64_t by, std::int64_t gap, TShiftState Shift, bool aRefLines);
  // A typed radius for the centre-and-radius tools (circle, sector, gauge).
  void PickEditor(std::int64_t b, TShiftState Shift, bool aRefLines);
  // Chooses the flowchart tool with a shape, or a connector tool with a route.
  void FlowAction(TZORFlowType aType);
  void LinkAction(TZOLinkType aType);
  // A press on the text being edited starts moving it.
  bool SearchSelectedText(std::int64_t ax, std::int64_t ay, std::int64_t gap, TShiftState Shift);
  // One drag step of what the press chose (TAct::MoveType). For the shifting
  // kinds (objects, text, size handles) and keyboard steps bx, by are the
  // previous position minus the current one; for the placing kinds (radius,
  // points, arc, connector curve, display width) the new position. grX, grY:
  // the position snapped to the grid or -1 (mouse), the grid steps
  // (keyboard). Both bx and by 0: nothing.
  void MoveEditor(std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY, bool aRefLines,
                  bool aFromKeyboard);
  // A grid-snapped drag of the selection to the pointer (bx, by) with grid
  // steps grX, grY; true when something moved.
  bool MoveGridEditor(std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY, bool aRefLines);
  // Moves the selection by (ax, ay) in the document unit; false when nothing moved.
  bool MoveSelection(float ax, float ay, bool aRefLines, bool checkBounds);
  // Resizes the resizable selected items on one side (moLeft, moRight, moTop,
  // moBottom) by aValue in the document unit; false when nothing changed.
  bool MoveSize(float aValue, TZORMoveOpt moveOP, bool aRefLines, bool checkBounds);
  // A left release: closes the selection band or ends a move.
  void UpEditor(std::int64_t bx, std::int64_t by);
  // A right press: completes a polyline, polygon or Bezier, steps or leaves a
  // modify tool, inserts a point into the selected polyline under the
  // pointer, or falls back to the last tool.
  void RightButton(std::int64_t bx, std::int64_t by, std::int64_t gap, TShiftState Shift);
  // Leaves the current tool for the last one started (or the selection tool).
  void LastAction();
  // A quarter turn of the whole label, in the labelling mode only.
  void RotateLeft();
  void RotateRight();
  // The reference lines where a key point of the one selected item lines up
  // with key points of other items (at most four).
  void FindRefLines();
  // Keeps the attached connectors (LinkList) in step with the selection.
  void SelectAttachedLinks();
  // Applies the current modify tool (trim, extend, join, equidistant copy) at
  // the pick on aItem; true when it changed something.
  bool ApplyModifyTool(TKVNBaseItem* aItem, std::int64_t bx, std::int64_t by);

  // ------------------------------------------------------------ diagram import

  // The process-wide routine that turns diagram text into items; registered
  // once at start-up.
  static void RegisterDiagramLoader(TZORDiagramLoader aLoader);
  // False when no routine is registered. The text is read once: what its
  // reading noted (lines skipped, numbers not read, an empty result) goes
  // to aNotes when given.
  bool LoadFromDiagramText(const QString& aText, TZORDiagramFormat aFormat,
                           std::vector<TZORDiagramDiagnostic>* aNotes = nullptr);
  // A diagram file (base_label_diagram.cpp): false when it does not exist;
  // read as UTF-8 or Windows-1252, dgAuto taken from the file name.
  bool LoadFromDiagram(const QString& aFilename, TZORDiagramFormat aFormat,
                       std::vector<TZORDiagramDiagnostic>* aNotes = nullptr);

  // ------------------------------------------------------------ import files
  // The one way a host opens what is not a document (base_label_diagram.cpp).

  // Diagram texts by their file name endings (Gantt charts among them), GML
  // parcels (.gml) and GPX tracks (.gpx).
  static bool IsImportFile(const QString& aFileName);
  // Reads an import file once and draws it in place of the document's
  // content, as a new drawing: the document of aNewDocument (the binary form
  // of the host's new, empty document) with nothing of the open one. A
  // diagram lays out its own sheet there (LoadFromDiagram; given no new
  // document, over the open document's settings). Parcels (largest zoom 18)
  // and tracks (zoom fitted), whose map the new document's sheet sizes, are
  // placed over a map picture of aProvider placed as aMapTarget (LoadFromGML,
  // LoadFromGPX), with no undo history. Not drawn: the document is as it was. What the readers raise
  // passes on, the document again as it was, its undo history included.
  TZORImportResult ImportFile(const QString& aFileName, TZORMapProvider aProvider, TZORGMLMapTarget aMapTarget,
                              const QByteArray& aNewDocument);

  // ------------------------------------------------------------ document files
  // The document's own part of the two document forms, the load bracket and
  // the internal clipboard (base_label_io.cpp, base_label_json.cpp), and the
  // whole document in either form for the component's stream, file and paste
  // operations (base_label_files.cpp). Readers check what they read: a
  // truncated, corrupt or foreign document raises EZORReadError.

  // The format version this system writes.
  static constexpr std::int32_t kDocumentVersion = 3200;

  // Version, editor mode, units and quarter turn, then the sheet, back
  // surface, settings, print information and data sections.
  void WriteHeader(TZORBinaryWriter& aWriter);
  // Layers, dimension styles (only in the drawing and interactive modes) and
  // counters, each as a count and the records.
  void WriteLayers(TZORBinaryWriter& aWriter);
  // Empties items, layers, counters, symbols, undo history and the styles but
  // the default one (that one too in the drawing modes), then reads the
  // header. Versions before 3100 carry no quarter turn.
  void ReadHeader(TZORBinaryReader& aReader);
  void ReadLayers(TZORBinaryReader& aReader);
  // The document object: "Version", "EditorMode", "Units", "Angle",
  // "Measures", "BackSurface", "Settings", "PrintInfo", "Data", "Symbols",
  // "Layers", "DimStyles" (drawing modes only), "Counters" and "Items".
  TJSONValue GetJson();
  QString GetJsonString(bool Compact);
  // Reads every key but "Items", as ReadHeader and ReadLayers do. A symbol definition that does not parse is kept as far as
  // it was read; the answer holds the messages of those.
  QStringList ReadJson(const TJSONValue& aJson);

  // Every load and paste runs between these two. BeginLoad empties the
  // document unless pasting, and switches undo recording off; EndLoad binds
  // what was read (ResolveReferences), recalculates, re-sorts and restores
  // undo recording. EndLoad answers warnings: the items a load read under an
  // internal id an earlier item already holds (they take new ids, before any
  // connector binds), the connectors it dropped and the message of a saved
  // data JSON text that no longer parses (the text is kept). Connectors bind
  // by the ids the file stores: to the first holder of a shared id, and
  // never to an item renumbered to an id that no item of the file held.
  void BeginLoad(bool aPaste);
  QStringList EndLoad(bool aNotifyUnits);
  // Leaves the bracket of a read that failed, binding nothing: undo recording
  // and the document states come back as before BeginLoad.
  void AbortLoad();
  // Binds connectors to their end items, symbol items to their definitions
  // and dimensions to their styles (the first style when the stored one is
  // gone). A pasted connector joins the pasted copies of its end items; one
  // whose end item was not pasted with it is left out of the paste. A
  // connector read whose end names no item with anchors, or names an id
  // RenumberSharedIDs gave at this load, is dropped: the answer holds a
  // warning for each.
  QStringList ResolveReferences();
  // Gives every item that holds the internal id of an item before it in the
  // list a new id (the next one, or the lowest free one when the document
  // has given the last), and notes the ids it gave for ResolveReferences;
  // the answer holds a warning naming both items.
  QStringList RenumberSharedIDs();
  // Takes every definition but the first that no symbol item uses out of
  // the list, which the files write. While the undo history holds anything,
  // an item it brings back may name one of them: they are kept aside for
  // SymbolForItem until the history goes. Otherwise they are freed, but for
  // the current definition: the symbol tool places it next, so it stays
  // current, kept aside, and the item placed lists it again.
  void PurgeUnusedSymbols();
  // Fills the internal clipboard: Int32 count and the selected items'
  // records in paint order, so that the copies a paste makes stack as their
  // originals (the selection keeps its own order). Beside the stream the
  // document keeps a copy of each definition the copied symbol items use,
  // so that a paste draws them after a save or a load has let the
  // definition go.
  void CopySelection();
  // The selection copied (CopySelection), then deleted (DeleteSelection).
  void CutSelection();
  // Pastes the internal clipboard, what the component's PasteSelection
  // runs: the selection is emptied, every record is read as a pasted copy
  // (a new internal id, moved by the paste offset, selected) and the new
  // selection is announced. Nothing happens, not even to the selection,
  // for a clipboard that holds no items (HoldsNoItems). A
  // pasted symbol whose definition is nowhere (not listed, not kept aside,
  // not on the internal clipboard) would be blank: the paste is refused
  // with EZORError (errNoSymbolDef, naming the symbol as the clipboard
  // does) and nothing changes. Afterwards the internal clipboard keeps a
  // copy of every definition its symbols use. Answers the Guids of the
  // definitions the paste brought into the list, in the order they came.
  QStringList PasteClipboard();
  // Pastes items from outside (the system clipboard) through PasteSelection:
  // aItems with the definitions of aSymbols beside them (as
  // ClipboardSymbolStream writes them), or, without aSymbols, with those of
  // the internal clipboard when it holds the same items and none otherwise.
  // They become the internal clipboard only when the paste succeeds. An
  // empty or damaged aSymbols raises EZORReadError, and any error of the
  // paste goes on, with the document and the internal clipboard as before.
  // Items that hold none (HoldsNoItems) change nothing, the internal
  // clipboard included: false. True when the items were pasted.
  bool PasteFromOutside(const QByteArray& aItems, const QByteArray* aSymbols);
  // Whether a clipboard stream of items holds none: it is empty or its
  // count is 0. A stream too short for its count is damaged, not empty.
  static bool HoldsNoItems(const QByteArray& aItems);
  const QByteArray& ClipboardStream() const { return fMemCopy; }
  // Takes a clipboard stream from outside (the system clipboard), to be
  // pasted by PasteClipboard. A stream other than the one held drops the
  // definitions copied with it.
  void SetClipboardStream(const QByteArray& aValue);
  // The definitions kept with the internal clipboard: an Int32 count and
  // each definition's binary record, as the symbol section of a binary
  // document holds them.
  QByteArray ClipboardSymbolStream() const;
  // Takes the definitions of such a stream from outside in place of those
  // kept with the internal clipboard; set after SetClipboardStream. A
  // damaged stream raises EZORReadError and keeps those there were.
  void SetClipboardSymbols(const QByteArray& aStream);

  // The maker hook: the drawable class of an item kind, created and
  // appended like every new item; a kind the document class cannot create
  // raises ENotSupportedException. aMake carries what a kind needs at
  // construction (a dimension's type, a connector's route point count);
  // records and JSON objects fill the rest.
  virtual TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) = 0;
  // An empty symbol definition of the concrete definition class.
  virtual std::unique_ptr<TKVNBaseLibSymbol> CreateLibSymbol() = 0;

  // The binary document: header, layers, symbol definitions and items. As
  // every save, it first takes the definitions no item uses out of the list
  // (PurgeUnusedSymbols).
  void WriteDocument(TZORBinaryWriter& aWriter);
  // The same sections of the document as it stands, every listed definition
  // included: it takes nothing out and changes nothing, so that a host may
  // keep it to tell a later change (TKVNSavedForm) whatever form the
  // document is saved in.
  void WriteContent(TZORBinaryWriter& aWriter);
  // One item record, type code first: creates the item of that kind and lets
  // it read the rest. An unknown kind raises EZORReadError.
  TKVNBaseItem* ReadItemRecord(TZORBinaryReader& aReader, std::int32_t aVersion, TZORReadType aReadType);
  // The item of a type code, made by CreateItemOfType for its record to fill
  // (its name included); nullptr for a code of no kind.
  TKVNBaseItem* CreateForRecord(std::int32_t aCode);
  // Loads a whole document of the form from aBytes; aSourceName names it in
  // errors. The document is replaced only when everything was read: after
  // an error it holds exactly what it held before, undo history and states
  // included. Answers warnings (see ReadJson and EndLoad).
  QStringList LoadDocument(const QByteArray& aBytes, TZORExt aFormat, const QString& aSourceName);
  // The file's form by its extension, ".eti" or ".json" in any letter case;
  // another extension, a missing file or a bad document raises EZORReadError
  // naming the file. The file's folder becomes the DocumentFolder. aRead,
  // when given, takes the bytes of a binary document file read when the
  // read found nothing the document writes otherwise (ReadAsWritten); it is
  // emptied otherwise, and for a JSON file.
  QStringList LoadDocumentFile(const QString& aFileName, QByteArray* aRead = nullptr);
  // Writes a new file beside the old one and puts it in place only when
  // complete: a failed save leaves the old file as it was. Modified is
  // cleared afterwards and the file's folder becomes the DocumentFolder.
  void SaveDocumentFile(const QString& aFileName, TZORExt aFormat);
  // Adds the first definition of the symbol library file (".lyp") whose Guid,
  // respectively name, equals the argument without regard to ASCII letter
  // case (a definition of that Guid already held stays). False for a missing
  // file or no match; an unreadable or damaged library raises EZORReadError
  // and adds nothing.
  bool LoadSymbolByGuid(const QString& aFileName, const QString& aGuid);
  bool LoadSymbolByName(const QString& aFileName, const QString& aName);

  // ------------------------------------------------------------ intersection worker

  // The crossing points of the crossing snap are worked out in the
  // background from a copy of the visible items' shapes. A request withdraws
  // the points of the state before at once (the list never holds stale
  // points), stops a pass of an older state and crosses the current one; the
  // worker puts its points in place only while no later request came.
  void CheckIntersetions();
  // Removes the crossing points naming any of these items (before they are
  // freed), in one pass.
  void RemoveIntersections(const std::unordered_set<std::int32_t>& aInIDs);
  // Stops the pass and lets the worker go; the next request takes one again.
  void StopIntersections();
  // Waits until no pass runs or waits; false when the time ran out.
  bool WaitIntersections(std::int32_t aMilliseconds) const;
  // While one lives, a pass over the items that is asked for waits, and the
  // last hold of its kind to end runs it once, for the items as they then
  // stand, when it was asked for meanwhile. A value typed into a field takes
  // the step of the value before back and then applies its own, and each
  // asks for the crossings and fills the grips of every selected item.
  class TPassHold {
  public:
    ~TPassHold() noexcept(false);
    TPassHold(const TPassHold&) = delete;
    TPassHold& operator=(const TPassHold&) = delete;

  protected:
    TPassHold(TKVNBaseLabel& aLabel, std::int32_t& aHeld, bool& aOwed, void (TKVNBaseLabel::*aPass)());

  private:
    TKVNBaseLabel& fLabel;
    std::int32_t& fHeld;  // holds of this kind alive
    bool& fOwed;          // the pass was asked for meanwhile
    void (TKVNBaseLabel::*fPass)();
    int fErrors;  // exceptions under way when the hold began
  };
  // A request for the crossings withdraws the points at once but copies no
  // shapes.
  class TCrossingsHold : public TPassHold {
  public:
    explicit TCrossingsHold(TKVNBaseLabel& aLabel);
  };
  // The grips are not filled: what the first fill wrote nobody reads.
  class TGripsHold : public TPassHold {
  public:
    explicit TGripsHold(TKVNBaseLabel& aLabel);
  };
  // A copy of the crossing points, taken under the lock.
  std::vector<TIntSecPoint> Intersections() const;

  // ------------------------------------------------------------ creation
  // The document's own creators (base_label_create.cpp), one per item kind,
  // in micrometres (AddBase...) and in the display unit (Add...). Each makes
  // the kind through CreateItemOfType, places it, copies the active layer's
  // drawing style onto it (the item itself stays on the base layer) and
  // re-sorts the items by layer, which keeps the order within one layer.
  // Creators open no update batch: callers do. Each is one undo step, inside
  // a batch or not: what it sets on its new item joins the step that creates
  // the item, which one undo takes back whole. Refusals come before anything
  // is made: an odd coordinate count, a polygon of fewer than three points,
  // three points on one line for a circle, arc or sector, and a point (a
  // corner, or a centre less or plus its radius) beyond the drawing range
  // ±kMaxCoordinate, which no file could hold (EArgumentOutOfRange naming
  // the point). Parallel lines give no angle dimension (nil, nothing made).
  //
  // The creators are plain members: a document class decides what they
  // make only through CreateItemOfType. The picture or map of an image made
  // without a file name is chosen by the image chooser a user interface
  // sets (SetImageChooser).

  TKVNBaseItem* AddBaseText(std::int64_t x1, std::int64_t y1);
  TKVNBaseItem* AddBaseParagraph(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  TKVNBaseItem* AddBaseRichText(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  TKVNBaseItem* AddBasePoint(std::int64_t x1, std::int64_t y1);
  TKVNBaseItem* AddBaseLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  TKVNBaseItem* AddBaseArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  // Points as x, y pairs.
  TKVNBaseItem* AddBasePolyLine(const std::vector<std::int64_t>& aPoints);
  TKVNBaseItem* AddBaseBezier(const std::vector<std::int64_t>& aPoints);
  // Angles in degrees.
  TKVNBaseItem* AddBaseArc(std::int64_t x1, std::int64_t y1, std::int64_t Radio, float aStart, float aEnd);
  TKVNBaseItem* AddBaseArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                           std::int64_t y3);
  TKVNBaseItem* AddBaseRectangle(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  TKVNBaseItem* AddBasePackage(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  TKVNBaseItem* AddBasePolygon(const std::vector<std::int64_t>& aPoints);
  TKVNBaseItem* AddBaseCircle(std::int64_t x1, std::int64_t y1, std::int64_t Radio);
  TKVNBaseItem* AddBaseCircle2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  TKVNBaseItem* AddBaseCircle3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                std::int64_t x3, std::int64_t y3);
  TKVNBaseItem* AddBaseSector(std::int64_t x1, std::int64_t y1, std::int64_t Radio, float aStart,
                              float aSweep);
  TKVNBaseItem* AddBaseSector2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                float aStart, float aSweep);
  TKVNBaseItem* AddBaseSector3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                std::int64_t x3, std::int64_t y3, float aStart, float aSweep);
  TKVNBaseItem* AddBaseLevel(std::int64_t x1, std::int64_t y1, std::int64_t Radio);
  TKVNBaseItem* AddBaseEllipse(std::int64_t x1, std::int64_t y1, std::int64_t RadioX, std::int64_t RadioY);
  // Codes of the 1D, PDF417 and DataMatrix symbols are Windows-1252 text.
  TKVNBaseItem* AddBaseBarcode(std::int64_t x1, std::int64_t y1, const QByteArray& aCode, TZORBarType aType);
  TKVNBaseItem* AddBasePDF417(std::int64_t x1, std::int64_t y1, const QByteArray& aCode);
  TKVNBaseItem* AddBaseDataMatrix(std::int64_t x1, std::int64_t y1, const QByteArray& aCode);
  TKVNBaseItem* AddBaseQRCode(std::int64_t x1, std::int64_t y1, const QString& aCode);
  // An image of the picture file, copied into the document's image folder
  // (made when missing); a missing file or a failed copy raises EInOutError
  // before anything is made.
  // A map (aFromMap) or an empty name asks the image chooser for the file
  // (an empty answer: nil, nothing made); without a chooser,
  // ENotSupportedException.
  TKVNBaseItem* AddBaseImage(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height,
                             bool aFromMap, const QString& aFileName);
  // Answers the picture file of a new image, the map's when aFromMap (of
  // the image's size in micrometres); empty when the user cancelled. It may
  // raise to refuse.
  using TImageChooser = std::function<QString(bool aFromMap, std::int64_t aWidth, std::int64_t aHeight)>;
  void SetImageChooser(TImageChooser aChooser) { fImageChooser = std::move(aChooser); }
  TKVNBaseItem* AddBaseFlow(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height,
                            TZORFlowType aType);
  // Between the items of two internal ids, at their connection points. An
  // id that names no item with connection points raises EZORError, with
  // nothing created (a load would drop such a connector); so do
  // AddBasePolyLink and AddPolyLink.
  TKVNBaseItem* AddBaseLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2,
                            TZOLinkType aType);
  // Route points set as given, without recalculation.
  TKVNBaseItem* AddBasePolyLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2,
                                TZOLinkType aType, const std::vector<std::int64_t>& aPoints);
  TKVNBaseItem* AddBaseTable(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  TKVNBaseItem* AddBasePolyText(std::int64_t x1, std::int64_t y1);
  TKVNBaseItem* AddBaseRank(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  TKVNBaseItem* AddBaseNutriScore(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height);
  // A placed symbol of the current symbol definition. A definition not
  // listed (chosen by the symbol tool, or kept out by a save) joins the list
  // first (SymbolForItem), recorded in the same undo step before the symbol
  // (TKVNSymbolListCmd), so that the undo of the placing takes it out again
  // and the redo lists it again.
  TKVNBaseItem* AddBaseSymbol(std::int64_t x1, std::int64_t y1);
  // Linear dimension between two points, its line through (pX, pY).
  TKVNBaseItem* AddBaseDim(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t pX,
                           std::int64_t pY);
  TKVNBaseItem* AddBaseDimAngle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4,
                                std::int64_t pX, std::int64_t pY);
  // Angle in radians; the shoulder from the active dimension style.
  TKVNBaseItem* AddBaseDimRadial1(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                  float aAngle);
  TKVNBaseItem* AddBaseDimRadial2(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                  float aAngle);
  TKVNBaseItem* AddBaseDimDiameter1(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                    float aAngle);
  TKVNBaseItem* AddBaseDimDiameter2(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius,
                                    float aAngle);

  // In the display unit: coordinates and lengths rounded to micrometres; a
  // box's far corner converted from (x1 + Width, y1 + Height), a circle's
  // corners from the centre minus and plus the radius. Point arrays are set
  // through the items' unit setters (with undo commands).
  TKVNBaseItem* AddPoint(float x1, float y1);
  TKVNBaseItem* AddLine(float x1, float y1, float x2, float y2);
  TKVNBaseItem* AddArrowLine(float x1, float y1, float x2, float y2);
  TKVNBaseItem* AddPolyLine(const std::vector<float>& aPoints);
  TKVNBaseItem* AddBezier(const std::vector<float>& aPoints);
  // Only the micrometre creator asks for three points.
  TKVNBaseItem* AddPolygon(const std::vector<float>& aPoints);
  TKVNBaseItem* AddArc(float cx, float cy, float Radio, float aStart, float aEnd);
  TKVNBaseItem* AddArc(float x1, float y1, float x2, float y2, float x3, float y3);
  TKVNBaseItem* AddRectangle(float x1, float y1, float Width, float Height);
  TKVNBaseItem* AddPackage(float x1, float y1, float Width, float Height);
  TKVNBaseItem* AddCircle(float x1, float y1, float Radio);
  TKVNBaseItem* AddCircle2P(float x1, float y1, float x2, float y2);
  TKVNBaseItem* AddCircle3P(float x1, float y1, float x2, float y2, float x3, float y3);
  TKVNBaseItem* AddLevel(float x1, float y1, float Radio);
  TKVNBaseItem* AddEllipse(float x1, float y1, float RadioX, float RadioY);
  TKVNBaseItem* AddText(float x1, float y1);
  TKVNBaseItem* AddParagraph(float x1, float y1, float Width, float Height);
  TKVNBaseItem* AddRichText(float x1, float y1, float Width, float Height);
  TKVNBaseItem* AddFlow(float x1, float y1, float Width, float Height, TZORFlowType aType);
  TKVNBaseItem* AddSector(float x1, float y1, float Radio, float aStart, float aSweep);
  TKVNBaseItem* AddSector2P(float x1, float y1, float x2, float y2, float aStart, float aSweep);
  TKVNBaseItem* AddSector3P(float x1, float y1, float x2, float y2, float x3, float y3, float aStart, float aSweep);
  // Also the active layer's font name and height, unlike AddBaseBarcode.
  TKVNBaseItem* AddBarcode(float x1, float y1, const QByteArray& aCode, TZORBarType aType);
  TKVNBaseItem* AddPDF417(float x1, float y1, const QByteArray& aCode);
  TKVNBaseItem* AddDataMatrix(float x1, float y1, const QByteArray& aCode);
  TKVNBaseItem* AddQRCode(float x1, float y1, const QString& aCode);
  // An empty file name makes an image without a picture.
  TKVNBaseItem* AddImage(float x1, float y1, float Width, float Height, const QString& aFileName);
  TKVNBaseItem* AddDim(float x1, float y1, float x2, float y2, float pX, float pY);
  TKVNBaseItem* AddDimAngle(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float pX,
                            float pY);
  // aType one of the four radial and diameter types.
  TKVNBaseItem* AddDimRadial(TZODimType aType, float aCenterX, float aCenterY, float aRadius, float aAngle);
  // Route points in the display unit.
  TKVNBaseItem* AddPolyLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2,
                            TZOLinkType aType, const std::vector<float>& aPoints);
  // The two items by their ID texts; nil, with nothing created, when either
  // is missing, has no connection points or no positive internal id. An end
  // at a symbol counts its anchors from 51.
  TKVNBaseItem* AddLink(const QString& Id1, const QString& Id2, std::int16_t Idx1, std::int16_t Idx2,
                        TZOLinkType aType);
  TKVNBaseItem* AddTable(float x1, float y1, float Width, float Height);
  TKVNBaseItem* AddPolyText(float x1, float y1);
  TKVNBaseItem* AddRank(float x1, float y1, float Width, float Height);
  TKVNBaseItem* AddNutriScore(float x1, float y1, float Width, float Height);

  // ------------------------------------------------------------ operations the component fills
  virtual void AskListValues() {}
  virtual void AskQuestions() {}
  // The print information's printer changed.
  virtual void PrinterChanged() {}
  // Prepares a print run: counters and value lists that take part, the data
  // source at its first record, the run's fill type, labels and pages to
  // print, first label and page. The component extends it (preview copies).
  virtual void CheckPrintData();
  // Reads one item record (type code first) and creates the item; leaves
  // exactly one item appended.
  virtual void CreateElementFromStream(QIODevice& aStream) = 0;
  // Pastes the items of the internal clipboard.
  virtual void PasteSelection() = 0;
  virtual void Print() = 0;
  virtual void ExportDoc(TZORExport aType, const QString& aFilename, std::int32_t aPage, float aScale,
                         std::int16_t aQuality, bool aCheckData, bool aTransparent, bool aFit) = 0;
  // Chooses the form by the file's extension.
  virtual void LoadFromFile(const QString& aFilename) = 0;
  virtual void SaveToFile(const QString& aFilename, TZORExt aFormat) = 0;
  // Why the file holds no picture that can be drawn, naming it (damaged, of
  // another kind, too large); empty when it holds one. ImportImageFile asks
  // before it copies. The model decodes no pictures and takes every file.
  virtual QString PictureFileProblem(const QString& aPath) const { return {}; }
  // Composes a map picture; a document class without map support refuses.
  virtual void ComposeImage(const QString& aLatitud, const QString& aLongitud, std::int32_t aZoom,
                            std::int32_t aWidth, std::int32_t aHeight);

protected:
  // The connectors attached to the selection, which the interactive
  // operations fill.
  std::vector<TKVNBaseItem*>& LinkList() { return fLinks; }
  // Sends one code to one observer, if its kind takes it.
  void NotifyObserver(IZOObserver& aObserver, TZONotice aCode);

private:
  friend class TKVNBaseItem;
  friend class TKVNLayer;
  friend class TKVNDimStyle;
  friend class TKVNCounter;
  friend class TKVNCmd;
  friend class TKVNUpdateScope;
  friend class TKVNDeleteRun;

  // Drops the item from the selection, links, recalculation queue, grips and
  // crossing points, then frees it.
  void FreeItem(TKVNBaseItem* aItem);
  // The same for every item of aItems, in one pass over each list.
  void FreeItems(const std::vector<TKVNBaseItem*>& aItems);
  // Drops every item aGoes names from the connectors of the selection, the
  // recalculation queue, the grips and the list, in one pass over each, then
  // the crossing points that name them, and frees them. aLeaving (when set)
  // is told of each one taken from the list while it is still whole.
  void DropItems(const std::function<bool(const TKVNBaseItem*)>& aGoes,
                 const std::function<void(TKVNBaseItem&)>& aLeaving);
  // Frees, unrecorded, every item after the first aCount of the list: what
  // an operation that failed had appended.
  void FreeItemsFrom(std::int32_t aCount);
  // Takes the item out of the selection (state normal, OnUnSelectItem).
  // Inside a deletion under way the list drops it when the deletion closes,
  // with the rest of the step, and the views are told then.
  void RemoveFromSelection(TKVNBaseItem* aItem);
  void SelectOnly(TKVNBaseItem* aItem);
  bool SelectStep(bool aForward);
  TKVNBaseItem* FindByName(const QString& aID) const;
  void MoveFirstSelected(bool aToBack);
  void Replay(bool aUndo);
  // The records an inspector edit keeps of the items it changes
  // (base_label_props.cpp).
  struct TPropSteps;
  // One item's part of an inspector edit: aChange applied, and the item's
  // record from before it kept as its undo step when it changed; true when
  // it changed.
  bool ChangeForProp(TKVNBaseItem& aItem, const std::function<void()>& aChange, TPropSteps& aSteps);
  // The connectors that end on an item the edit changed are routed again,
  // each keeping its record from before.
  void RouteLinksOfChanged(TPropSteps& aSteps);

  // Interactive editing helpers (base_label_click.cpp, base_label_drag.cpp,
  // base_label_release.cpp).
  bool PickAt(std::int64_t gap, TShiftState Shift, bool aRefLines, std::int64_t bx, std::int64_t by);
  // The first circle under the point: its centre goes to the tool state,
  // its radius to aRadius.
  bool PickCircle(std::int64_t gap, std::int64_t bx, std::int64_t by, std::int64_t& aRadius);
  bool PickModifyTarget(std::int64_t gap, TShiftState Shift, bool aApply, std::int64_t bx, std::int64_t by);
  void FillRefSelPoints();
  void BeginTextEdit();
  void SelectionChanged(bool aRefLines);
  // Completes the creation tool whose points are all picked.
  void CreateToolItem(TShiftState Shift);
  void CreatePointListItem();
  void CreateDimAngle();
  bool GridStepSelection(bool aIncX, bool aIncY, std::int64_t grX, std::int64_t grY, bool aRefLines);
  bool MoveSelectionBase(bool aRefLines, bool checkBounds, std::int64_t dx, std::int64_t dy);
  bool MoveSelectionSnapped(std::int64_t dx, std::int64_t dy, std::int64_t grX, std::int64_t grY, bool aRefLines,
                            bool checkBounds);
  bool MoveGripPoint(bool aRefLines, bool aClip, std::int64_t bx, std::int64_t by, std::int64_t grX,
                     std::int64_t grY);
  bool ResizeSelection(TZORMoveOpt moveOP, bool aRefLines, std::int64_t dx, std::int64_t dy, std::int64_t grX,
                       std::int64_t grY, bool checkBounds);
  bool MoveRadius(std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY);
  bool MoveEllipseRadius(bool aX, std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY);
  // The common delta of the pending deltas (Fmx, Fmy) of the selected items
  // that have a place of their own: on each axis the shortest, 0 when any
  // is 0.
  void CommonDelta(std::int64_t& dx, std::int64_t& dy) const;
  void ShiftSelection(std::int64_t dx, std::int64_t dy, bool aRefLines);
  void AddVerticalRefLine(const TZORPto& aKey, const TZORPto& aPartner);
  void AddHorizontalRefLine(const TZORPto& aKey, const TZORPto& aPartner);
  bool SelectInBand(const TZORRect& aRect, bool aIntersect);
  void RotateLabel(bool aLeft);
  // One undo group from the first step of a mouse drag to its release.
  void OpenDragGroup();
  void CloseDragGroup();
  void UpdateAndRepaint();

  // What a load replaces, set aside until the load has succeeded
  // (base_label_files.cpp).
  struct TParkedContent;
  TParkedContent* fParked = nullptr;  // while a load runs
  // Appends a definition to the list, its bounds and origin computed.
  TKVNBaseLibSymbol* ListSymbol(std::unique_ptr<TKVNBaseLibSymbol> aSymbol);
  // Puts a definition taken out of the list back at its place, the same.
  TKVNBaseLibSymbol* ListSymbol(TKVNSymbolList::TTaken aTaken);
  // Keeps a definition PurgeUnusedSymbols or UnlistSymbol took for
  // SymbolForItem: one per Guid, but the current one never goes.
  void SetSymbolAside(TKVNSymbolList::TTaken aTaken);
  // Frees the definitions set aside, but for the current one.
  void ForgetSetAsideSymbols();
  // Sets the used flag of exactly the definitions that items or preview
  // copies place.
  void MarkUsedSymbols();
  // The used flags are those MarkUsedSymbols would set: since it last ran no
  // item joined or left and no symbol item took another definition.
  bool UsedSymbolsMarked() const;
  // An Int32 count and each definition's binary record; the reader hands
  // each definition read to aTake.
  static void WriteSymbolRecords(TZORBinaryWriter& aWriter, const TKVNSymbolList& aSymbols);
  // The definitions of a clipboard stream of definitions, one per Guid (the
  // first); an empty or damaged stream raises EZORReadError.
  TKVNSymbolList ReadClipboardSymbols(const QByteArray& aStream);
  void ReadSymbolRecords(TZORBinaryReader& aReader,
                         const std::function<void(std::unique_ptr<TKVNBaseLibSymbol>)>& aTake);
  std::unique_ptr<TParkedContent> ParkContent();
  void RestoreContent(TParkedContent& aParked);
  void DropParkedContent(TParkedContent& aParked);
  // Runs aBuild on the document with its content set aside: what aBuild
  // made stays when it answers true; when it answers false or raises, the
  // content comes back as it was, undo history and states included.
  bool ReplaceContent(const std::function<bool()>& aBuild);
  QStringList ReadBinaryDocument(TZORBinaryReader& aReader);
  // Each item's part of the tree is released as soon as the item has read
  // it, so that the tree and the items it becomes are not held both at once.
  QStringList ReadJsonDocument(TJSONValue&& aJson);
  // A document without layers, or a drawing without dimension styles, cannot
  // be worked with: refused after reading.
  void CheckReadContent() const;
  // What both readers of a document empty or reset before they read: the
  // parts the file brings (kReadClear) and the print values its forms keep.
  void ClearForRead();
  // The default dimension style of a document that has none: the first
  // style of a new document.
  void AddDefaultDimStyle();
  // The one notice that closes a batch or a load (noSheetChanged when the measures
  // changed, else noRepaint unless suppressed); then the
  // batch's states are cleared.
  void NotifyClosing();
  // The UTF-8 text of GetJson, compact or indented.
  QByteArray JsonBytes(bool aCompact);

  bool AcceptsCode(TZONotice aCode, TZOObserverKind aKind) const;
  TZOChangeValue ValueFor(TZONotice aCode) const;
  // Items and links of a removed layer move to the base layer.
  void ForgetLayers(const std::vector<TKVNLayer*>& aRemoved, bool aItems = true);
  // Spacing and centring along X (aAxis 0) or Y (1).
  void SpaceAlong(std::int32_t aAxis, float aGap);
  void CenterAlong(std::int32_t aAxis);
  void SameSize(bool aWidth);
  // The layout recalculation of every connector attached to the selection.
  void RecalcLinks();
  // Ends a spacing or centring: changed and repainted, grips rebuilt, batch closed.
  void CloseArrangement(TKVNUpdateScope& aBatch);

  bool fEditable = true;
  bool fShowDispWidthHandle = false;
  TZOREditorMode fEditorMode = TZOREditorMode::emLabelling;
  std::vector<std::unique_ptr<TKVNLayer>> fLayers;  // index 0 is the base layer
  std::int32_t fActiveLayer = 0;
  bool fLayerZOrder = false;
  std::vector<std::unique_ptr<TKVNDimStyle>> fDimStyles;  // index 0 is the default style
  std::int32_t fActiveDimStyle = 0;
  std::uint64_t fItemsGeneration = 0;  // see ItemsGeneration
  std::vector<std::unique_ptr<TKVNBaseItem>> fItems;    // paint order
  TKVNItemIndex fItemIndex;                             // fItems by internal id
  TKVNProvisionalNames fProvisionalNames;               // the names constructors give, in fItems
  TKVNDeleteRun fDeletes{*this};                        // the items a step is deleting
  // What the item list may hold: kept as items are added, reset when the
  // list empties. The passes at the end of a load skip what no item needs
  // (each pass over a large document's items costs cache misses).
  struct TAddedItems {
    std::uint64_t Kinds = 0;  // a bit per TZORItemType
    bool CodeChecks = false;  // items that check their code
    bool Dies = false;        // packaging dies
    // The class last added of each kind: a further item of it tells nothing
    // new (a load adds thousands of items of a few classes).
    std::array<const std::type_info*, 64> Classes{};
  };
  TAddedItems fAdded;
  // The connectors, symbol items and dimensions a load read into the empty
  // document, noted as they were added (their place in the item list and the
  // item), so that binding them after the load walks these and not every
  // item. Used only while each noted place still holds its item.
  struct TNotedItem {
    std::size_t Index;
    const TKVNBaseItem* Item;
  };
  std::vector<TNotedItem> fLoadedRefs;
  bool fNotingRefs = false;
  static constexpr std::uint64_t kReferringKinds = std::uint64_t{1} << Ord(TZORItemType::itLink) |
                                                   std::uint64_t{1} << Ord(TZORItemType::itSymbol) |
                                                   std::uint64_t{1} << Ord(TZORItemType::itDim);
  std::vector<std::unique_ptr<TKVNBaseItem>> fPreview;  // copies of a preview page
  TKVNSymbolList fSymbols;
  // Definitions a save or an undo took out of fSymbols while the undo
  // history could still bring back an item naming them (PurgeUnusedSymbols,
  // UnlistSymbol), each with its place there; they go with the history. The
  // current definition a save took out, or the symbol tool chose and no
  // symbol placed yet (ChooseSymbol), is here too, until another becomes
  // current and the history goes.
  TKVNSymbolShelf fSetAsideSymbols;
  // Changes whenever a symbol item takes another definition.
  std::uint64_t fSymbolBindings = 0;
  // What MarkUsedSymbols last saw: the generations of the items and of the
  // symbol items' definitions.
  struct TUsesMarked {
    bool Valid = false;
    std::uint64_t Items = 0;
    std::uint64_t Bindings = 0;
  };
  TUsesMarked fUsesMarked;
  std::vector<TIntSecPoint> fIntersect;
  // The generation of the state the crossing points belong to; a pass of an
  // older state is not put in place. Written and read under the lock.
  std::uint64_t fIntersectGen = 0;
  // Guards the crossing points against the intersection worker, which
  // crosses a snapshot of the items and never reads the item list.
  mutable std::mutex fCriticalSection;
  // Owned and joined; started by the first request.
  std::unique_ptr<TIntersectThread> fThread;
  // Holds alive (TCrossingsHold), and whether a request came meanwhile.
  std::int32_t fCrossingsHeld = 0;
  bool fCrossingsOwed = false;
  // The unit of a new document.
  static constexpr TZORUnits kNewUnits = TZORUnits::unMM;
  TZORUnits fUnits = kNewUnits;
  std::unique_ptr<TKVNBackSurf> fBackSurf;
  std::unique_ptr<TKVNSettings> fSettings;
  std::unique_ptr<TKVNMeasure> fMeasure;
  std::unique_ptr<TKVNData> fData;
  std::unique_ptr<TKVNMapping> fMapping;
  std::vector<IZOObserver*> fObservers;  // not owned
  std::int32_t fReadedVer = 0;
  bool fReadAsWritten = false;
  bool fUpdate = false;
  TKorvaneOptions fOptions{TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo};
  std::vector<TKVNBaseItem*> fSelection;  // selection order
  std::vector<TKVNBaseItem*> fLinks;      // connectors attached to the selection
  std::vector<TKVNBaseItem*> fCalcs;      // items waiting for their recalculation
  std::vector<std::unique_ptr<TKVNCounter>> fCounters;
  std::vector<TZOSelectionValue> fSelPoint;
  QString fLngFileName;
  TZORSInfo fInfo;
  TZORInfoMsgEvent fOnInfoMsg;
  TImageChooser fImageChooser;
  TZORGetFontListEvent fOnGetFontListEvent;
  bool fConEditors = false;
  QString fImageFolder;
  QString fOpenImgFolder;
  QString fLibraryFolder;
  QString fDocumentFolder;
  TZORPtoA aPoints;  // scratch points of the interactive operations
  TZORRect fRect;    // scratch rectangle of the interactive operations
  std::int64_t fMultiDragLastX = 0;
  std::int64_t fMultiDragLastY = 0;
  bool fMultiDragHasLast = false;
  bool fDragGroup = false;  // a mouse drag holds the undo group open
  TZOChangeValue fChangeVal;
  TKVNBaseLibSymbol* fCurrentLibSym = nullptr;  // one of fSymbols or fSetAsideSymbols
  TKVNCmdStack fUndo;
  TKVNCmdStack fRedo;
  bool fUndoing = false;
  bool fRedoing = false;
  // The internal id of the item an inspector edit is changing, whose whole
  // record from before the change is its undo step: its own value commands
  // are not recorded meanwhile (TKVNCmd::Recording). -1: none.
  std::int32_t fRecordKept = -1;
  // A group is being replayed: the batches its commands close leave the
  // grips to the replay, which fills them once at its end (fGripsOwed).
  bool fReplayingGroup = false;
  bool fGripsOwed = false;
  // Holds alive (TGripsHold), and whether a fill came meanwhile.
  std::int32_t fGripsHeld = 0;
  bool fGripsHeldOwed = false;
  bool fUndoOpt = false;
  bool fRecreating = false;  // an item comes back from a delete command's copy
  // The internal ids of the items a paste read: the copied id and the id of
  // the pasted copy.
  std::vector<std::pair<std::int32_t, std::int32_t>> fPastedIDs;
  // The ids a load gave to later holders of a shared id (RenumberSharedIDs),
  // which no record of the file names an item by.
  std::unordered_set<std::int32_t> fRenumberedIDs;
  // The item being created is named by the record read next: it takes no
  // kind-and-id name of its own (a quarter of a load went on names thrown away).
  bool fRecordNamesItem = false;
  TZORUndoRedoEvent fOnUndoRedoEvent;
  TZORReadSymEvent fOnReadSymEvent;
  TZORSelectItem fOnSelectItem;
  TZORSelectItem fOnUnSelectItem;
  TNotifyEvent fOnLabelRotate;
  TZORGMLCoordinateTransformEvent fOnGMLCoordinateTransform;
  // Puts back the import's units and scale, with aPlace places the picture,
  // shows the parcels; then EndGMLMap, also when a step raises.
  void CompleteGMLMap(bool aPlace);
  bool PlaceGeodata(const TKVNGeodataPlan& aPlan, const std::function<void(TKVNLayer*)>& aAddItems);
  // Ends the request, the batch and the mapping's Loading.
  void EndGMLMap(TKVNUpdateScope& aBatch);
  bool fGMLMapPending = false;
  TZORGMLMapTarget fGMLMapTarget = TZORGMLMapTarget::gmtLayerBackground;
  TKVNLayer* fGMLMapLayer = nullptr;
  TKVNLayer* fGMLParcelLayer = nullptr;
  std::int64_t fGMLDrawScale = 1;
  TZORUnits fGMLUnits = TZORUnits::unMM;
  std::int64_t fGMLMapWidth = 0;
  std::int64_t fGMLMapHeight = 0;
  std::int32_t fMaxID = 1;
  // The key of the last layer made (TKVNLayer::Key).
  std::uint64_t fLayerKeys = 0;
  bool fIncUnReID = true;
  std::int32_t fUnReID = 0;
  std::int32_t fUnReRef = 0;
  std::unique_ptr<TKVNBasePrintInfo> fPrintInfo;
  bool fModified = false;
  TKorvaneStateOptions fStates;
  std::int32_t fIdxBack = -1;
  bool fNeedReadImg = false;
  TZORAngle fAngle = TZORAngle::ag0;
  QByteArray fMemCopy;  // the internal clipboard
  // Copies of the definitions the symbol items on the internal clipboard use.
  TKVNSymbolList fClipSymbols;
  std::array<TZORRefLine, 4> fRefLines;
  std::int32_t fNumRefLines = 0;
  TNotifyEvent fOnBeforePrint;
  TNotifyEvent fOnAfterPrint;

  // Stand-ins for the component base's state flags.
  bool fComponentLoading = false;
  bool fDestroying = false;
};
