#pragma once
// The common base of every item kind: identity, layer, colour, pen width,
// option flags, quarter turn, selection state, points and bounds, the reports
// through which an item tells its document what changed, and the virtual
// operations every kind fills in (geometry, records, inspector rows, SVG) and
// its renderer completes (drawing and printing).
//
// Points are base units (micrometres) and are addressed from 1 by every
// accessor; an index outside 1..NumPoints is ignored by setters and reads as
// zero. Property setters record an undo command holding the old value before
// they change it (when the document records undo).

#include "foundation/enums.h"
#include "foundation/interfaces.h"
#include "foundation/point_list.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <utility>

class TKVNBaseLabel;
class TKVNLayer;
class TKVNBaseDraw;
class TKVNGripWriter;
class TKVNPropEdit;
class TKVNRefBinding;
class TZORBinaryReader;
class TZORBinaryWriter;
struct TCrossShape;

using TJSONValue = nlohmann::ordered_json;

class TKVNBaseItem : public IZORStroke {
public:
  // Creates an item of class T, whose constructor takes the document first,
  // and hands it to the document: a new item is appended to the item list (it
  // is painted last), marks the document modified and records its create
  // command; a preview copy goes to the preview list instead. Answers the
  // item, which the document owns from then on.
  template <class T, class... Args>
  static T* Create(TKVNBaseLabel& aOwner, Args&&... aArgs)
  {
    auto item = std::make_unique<T>(aOwner, std::forward<Args>(aArgs)...);
    T* raw = item.get();
    Adopt(std::move(item));
    return raw;
  }

  // Hands an item made with its constructor alone to the document, as Create
  // does. Readers construct an item, let it read its record and adopt it only
  // when the record was read whole, so that a record that fails never leaves
  // a half-read item in the document or in its undo history.
  static void Adopt(std::unique_ptr<TKVNBaseItem> aItem);

  // Takes the next internal id unless the document reads or pastes (the
  // reader then sets it), is named after its kind and id ("Line007"), and
  // starts on the base layer with colour $FF000000, pen width 0.1 mm, the four
  // default options and the kind's starting number of zero points.
  TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview);
  TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);
  ~TKVNBaseItem() override;
  TKVNBaseItem(const TKVNBaseItem&) = delete;
  // Items come from a pool of equal-sized blocks: a load makes thousands
  // of them, and the general allocator cost a third of it.
  static void* operator new(std::size_t aSize);
  static void operator delete(void* aItem, std::size_t aSize) noexcept;
  // Destroys the items in their order and empties the list, fetching the
  // items ahead (those of a large document are out of the caches).
  static void DestroyAll(std::vector<std::unique_ptr<TKVNBaseItem>>& aItems) noexcept;
  // For passes over a large document's items, long out of the caches: fetches
  // the item a few places after aIndex, its first three cache lines (kind,
  // flags, layer, name, owner and points; a block is aligned to 16 bytes only).
  static void FetchAhead(const std::vector<std::unique_ptr<TKVNBaseItem>>& aItems, std::size_t aIndex) noexcept
  {
    constexpr std::size_t kAhead = 8;
    if (aIndex + kAhead >= aItems.size()) return;
    const auto* ahead = reinterpret_cast<const char*>(aItems[aIndex + kAhead].get());
    __builtin_prefetch(ahead);
    __builtin_prefetch(ahead + 64);
    __builtin_prefetch(ahead + 128);
  }
  TKVNBaseItem& operator=(const TKVNBaseItem&) = delete;

  // ------------------------------------------------------------ properties

  TKVNBaseLabel& ZOLab() const { return *fOwner; }
  std::int32_t InID() const { return fInID; }
  // The name. Most items keep the name they were given as new items (their
  // kind and internal id); that one is built when asked for, so that a
  // document of thousands of items holds no string for it.
  QString ID() const { return fDefaultID ? KindName(fItemType, fInID) : fID; }
  // Whether the name is aName, without building the default name.
  bool HasID(const QString& aName, Qt::CaseSensitivity aCase = Qt::CaseSensitive) const;
  // A name the user gives: stored without white space at either end. With
  // the document's loUniqueID a name another item carries (ignoring case)
  // raises the "RepeatID" error and changes nothing.
  void SetID(const QString& aValue);
  TZORItemType ItemType() const { return fItemType; }
  TAlphaColor Color() const { return fColor; }
  TZOLayerOpts Options() const { return fOptions; }
  // Only stores: no notice, no undo command.
  void SetOptions(TZOLayerOpts aValue) { fOptions = aValue; }
  TKVNLayer* Layer() const { return fLayer; }
  // Moves the item to another layer; the document re-sorts its items by layer.
  void SetLayer(TKVNLayer* aValue);
  TZORItemState State() const { return fState; }
  // The item can be resized by its box handles.
  bool Resize() const { return fResize; }
  bool IsData() { return GetIsData(); }
  // A preview copy, held in the document's preview list.
  bool FromPreview() const { return fFromPreview; }
  TZORAngle Angle() const { return fAngle; }
  // The quarter turn of the kinds that publish it (an undo command of
  // enumeration index 20 puts it back). Kinds whose box follows the angle
  // override it (through IZORAngle) to place the box again.
  virtual void SetAngle(TZORAngle aValue);
  const TZORRect& BoundsRect() const { return fBoundsRect; }
  // Pen width in micrometres.
  std::int32_t BasePenWidth() const { return fPenWidth; }
  // The pending move delta of the grid and target moves.
  std::int64_t Fmx() const { return fmx; }
  std::int64_t Fmy() const { return fmy; }

  // Both the item and its layer carry lopVisible.
  bool IsVisible() const;
  // Both the item and its layer carry the option: an item is drawn, printed,
  // picked or exported only so.
  bool Allows(TZOLayerOp aOption) const;

  // IZORStroke: pen width in millimetres.
  float GetPenWidth() override { return static_cast<float>(fPenWidth) / 1000.0f; }
  TAlphaColor GetColor() override { return fColor; }
  void SetColor(TAlphaColor aValue) override;
  // Stored rounded to micrometres.
  void SetPenWidth(float aValue) override;

  // ------------------------------------------------------------ points

  // The most points one item can hold: its records count them in 16 bits.
  static constexpr std::int32_t kMaxPoints = 32767;

  // Inline, as are the plain point accessors: loads, snapshots and drawing
  // call them for every point.
  std::int32_t NumPoints() const { return static_cast<std::int32_t>(fPoints.size()); }
  const TZORPointList& Points() const { return fPoints; }
  TZORPto GetPoint(std::int32_t aIndex) const
  {
    return aIndex >= 1 && aIndex <= NumPoints() ? fPoints[static_cast<std::size_t>(aIndex - 1)] : TZORPto{};
  }
  // These store without an undo command or a recalculation.
  void SetPoint(std::int32_t aIndex, const TZORPto& aValue)
  {
    if (aIndex >= 1 && aIndex <= NumPoints()) fPoints[static_cast<std::size_t>(aIndex - 1)] = aValue;
  }
  void SetBase(std::int32_t aIndex, std::int64_t baseX, std::int64_t baseY) { SetPoint(aIndex, {baseX, baseY}); }
  void SetBaseX(std::int32_t aIndex, std::int64_t baseX);
  void SetBaseY(std::int32_t aIndex, std::int64_t baseY);
  // In the document's unit.
  float GetPointX(std::int32_t aIndex) const;
  float GetPointY(std::int32_t aIndex) const;
  // Millimetres of paper: value / (1000 * drawing scale).
  float GetPointMMX(std::int32_t aIndex) const;
  float GetPointMMY(std::int32_t aIndex) const;
  // A coordinate in the document's unit, with a position undo command; the
  // item is recalculated unless the document reads.
  void SetPointX(std::int32_t aIndex, float aValue);
  void SetPointY(std::int32_t aIndex, float aValue);
  // Copies the points over the first ones of the item (no more than it has),
  // then recomputes the bounds.
  void AssignPoints(const TZORPtoA& aPoints);
  // A polyline, polygon or Bezier takes aCount points (new ones at (0, 0));
  // other kinds keep theirs. Beyond kMaxPoints it raises EZORError.
  void SetVariablePointCount(std::int32_t aCount)
  {
    if (VariablePoints()) ResizePoints(aCount);
  }
  // Removes one point of a polyline, polygon or Bezier; no undo command.
  bool DeletePoint(std::int32_t aIndex);
  // Raises EZORError when an item of aCount points could not be stored.
  static void CheckPointCount(std::int64_t aCount);

  // ------------------------------------------------------------ virtual operations

  // The reference point (the anchor of alignment and typed coordinates) in
  // the document's unit.
  virtual float GetPosX() { return 0; }
  virtual float GetPosY() { return 0; }
  // Is the base-unit point on the item, within aGap; aInside when the
  // selection tool picks (a filled shape then counts its interior).
  virtual bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y);
  // Rubber band: touching (aIntersect) or enclosed.
  virtual bool InRect(const TZORRect& aRect, bool aIntersect);
  // Object snap near (X, Y); on success aRef holds the snapped point.
  virtual bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef);
  // The item's JSON record.
  virtual TJSONValue WriteJson();
  // The item shows variable data (drawn per label in previews and exports).
  virtual bool GetIsData() { return false; }
  // Widens the four extents (-1 is unset) by the item.
  virtual void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY);
  virtual void ReadJson(std::int32_t aVersion, const TJSONValue& aJson);
  // The item id a JSON record holds under aKey ("InID", or a connector's
  // "FromID" and "ToID"): 0 when absent or null; a value that is not a whole
  // number raises an error naming the item.
  static std::int64_t JsonItemID(const TJSONValue& aJson, const char* aKey, TZORItemType aType);
  // Appends the item's SVG elements to svg and shared definitions to defs.
  virtual void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                        bool attrID) = 0;
  // Appends the rows of the requested groups to jA.
  virtual void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                             TJSONValue& jA);
  virtual void CalcBounds();
  // Reacts to changed points (codes, tables and poly-text lay out again).
  virtual void PointsChanged() { CalcBounds(); }
  // Point 1 becomes the top-left corner of a two-point item.
  virtual void NormalizePoints();
  // A quarter turn with the label, after the document exchanged its sides.
  virtual void RotateLeft();
  virtual void RotateRight();
  virtual void RefreshData() {}
  // The binary record; a kind writes its type code first, then calls this.
  virtual void WriteData(TZORBinaryWriter& bW);
  // Reads the record after its type code.
  virtual void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType);
  // What the record leaves its reader to work out again, as it stands now.
  // Undo keeps it beside the record and puts it back after reading, so that
  // an item comes back exactly as it was: an arc its three defining points,
  // which its record rebuilds from the circle. Nothing for most kinds;
  // ReadExactState reads what WriteExactState wrote.
  virtual void WriteExactState(TZORBinaryWriter& bW) const {}
  virtual void ReadExactState(TZORBinaryReader& bR) {}
  // That state as bytes to keep beside a record (empty for most kinds), and
  // put back from them; empty bytes put nothing back.
  QByteArray ExactState() const;
  void RestoreExactState(const QByteArray& aState);
  // Clamps a move in the document's unit so the item stays on the label.
  virtual void CheckMove(float& dX, float& dY);
  // The same in base units (a box kind clamps the sides aOpt moves).
  virtual void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt);
  // Moves every point (moAll, on the grid when aX or aY is positive) or
  // sets box sides.
  virtual void ResizeMove(TZORMoveOpt aOpt, bool aCalc, std::int64_t aDX, std::int64_t aDY, std::int64_t aX,
                          std::int64_t aY);
  virtual void Draw(TKVNBaseDraw& drw) = 0;
  virtual void Print(TKVNBaseDraw& drw) = 0;
  // Recalculates derived layout (text lines, codes, dimension texts). Mode 2
  // is the recalculation after a geometry change; the base does nothing.
  virtual void Recalc(std::uint8_t aMode) {}
  // Inserts a point on the segment near the position.
  virtual bool InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap) { return false; }
  // The centre of rotation and alignment.
  virtual TZORBase CenterPoint() = 0;
  // Narrows the inspector groups to those the kind shows.
  virtual void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) = 0;
  // Moves or resizes by a step in the document's unit.
  virtual void Move(float ax, float ay, TZORMoveOpt moveOP);

  // A measuring arrow line shows its own length and is laid out again when
  // the document's unit changes; no other kind measures.
  virtual bool TextMeasure() const { return false; }

  // ------------------------------------------------------------ kind behaviour
  // What one kind does differently from the others is answered by that
  // kind's own class; the base answers for every kind with nothing of its own.

  // Applies an inspector edit of a base-group field that only this kind has
  // (a rank's gap, a paragraph's text, a code's data ...); the base has none.
  virtual void ApplyKindProp(TKVNPropEdit& aEdit) {}
  // Writes the grips of the selected item (aSingle: selected alone); aIsData
  // and aShowHandle choose a data-bound text's shown bounds and width handle.
  // The base has none.
  virtual void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) {}
  // Writes the grips of a reference item of the modify tools; the base has none.
  virtual void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) {}
  // NormalizeBox keeps the order of the points (lines, texts, dimensions).
  virtual bool KeepsDirection() const { return false; }
  // The item lays itself out again (Recalc 2) after the whole item has been
  // moved or sized by the selection operations: its text, measure or route
  // follows the new place. The base does not.
  virtual bool RelaysOnMove() const { return false; }
  // Equal widths and heights size a round item's other side too, so that
  // it stays round. The base keeps its other side.
  virtual bool KeepsRound() const { return false; }
  // A move in the document's unit and the point and box move clamps keep
  // the item on the label; a kind that may leave the label answers false,
  // and so does one that follows other items.
  virtual bool ClampsToLabel() const { return !FollowsOtherItems(); }
  // The box the label's edges hold in a move of the whole item (CheckMove
  // and the point rule of CheckBaseMove): the box of the points (an arrow
  // line's first two), false without points. A kind that draws elsewhere
  // than through its points answers with what it draws.
  virtual bool HeldExtent(TZORRect& aBox) const;
  // The item has no place of its own: it is laid between other items and
  // goes where they go. A move of the selection takes no measure from it:
  // it holds nothing back at the label's edges and sets no grid step. The
  // base has a place of its own.
  virtual bool FollowsOtherItems() const { return false; }
  // The item is a text the text tool edits on the surface, and selected
  // alone it is announced as a text (texts and rich texts).
  virtual bool EditsAsText() const { return false; }
  // The points the modify tools offer: the box's two corners in the base.
  virtual std::int32_t NumKeyPoints() const { return 2; }
  // Key point aIndex; aPto is left untouched for an index the kind has no
  // key point for. The base answers the top-left and bottom-right corners
  // of its bounds.
  virtual void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const;
  // The extent along X (aAxis 0) or Y (1) used by even spacing; the base
  // leaves it untouched (no extent).
  virtual void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const {}
  // Bit 0: the item takes part in horizontal spacing, bit 1 in vertical; the
  // base in neither.
  virtual std::int32_t AxisFlags() const { return 0; }
  // The straight segment nearest (aPickX, aPickY), for the angle dimension:
  // its number from 1 and its ends; aIndex, aA and aB untouched when there
  // is none. The base has none.
  virtual bool NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                              TZORPto& aB) const
  {
    return false;
  }
  // The item's shape for the crossing snap (crossings.h), filled into a
  // shape whose common fields were reset, sealed or boxed; false for a kind
  // that takes part in no crossing, as in the base.
  virtual bool CrossShape(TCrossShape& aShape) const { return false; }
  // Binds what the item refers to by id or name (end items, a symbol
  // definition, a dimension style) after a read; the base refers to nothing.
  virtual void BindReferences(TKVNRefBinding& aBinding) {}
  // Binds what the item names among the document's own entries (a symbol
  // definition, a dimension style). An item that undo or redo creates again
  // runs it alone, as no binding after a read follows there (a connector
  // needs none: it looks its end items up by id when it uses them). The
  // base names none.
  virtual void BindDocumentEntries() {}

  // ------------------------------------------------------------ wrappers

  // A data-bound item on a preview or export page draws its preview copy.
  // Answers the item whose drawing was made: this one, its copy for the
  // cell, or nil when the cell has no copy.
  TKVNBaseItem* DrawElement(TKVNBaseDraw& drw);
  // Draws the preview copies of this item for the row and column being
  // drawn; answers the last one drawn, nil when there is none.
  TKVNBaseItem* DrawPreview(TKVNBaseDraw& drw);
  void PreviewPos(std::int16_t fCol, std::int16_t fRow);
  std::int16_t PreviewRow() const { return aRow; }
  std::int16_t PreviewCol() const { return aCol; }
  // Printing never uses preview copies.
  void PrintElement(TKVNBaseDraw& drw);
  void FillInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps, TJSONValue& jA)
  {
    JsonInspector(aPropsBase, aProps, jA);
  }
  // The row of the selected point (the tool state's grip).
  void PointInspector(const TZORInpectorBaseTypes& aPropsBase, TJSONValue& jA);
  void Write(TZORBinaryWriter& bW) { WriteData(bW); }

  // ------------------------------------------------------------ lengths for SVG

  // v / (1000 * drawing scale).
  float BaseToMM(std::int64_t v) const;
  float ValueMM(std::int64_t v) const { return BaseToMM(v); }
  float CircleXMM(float aAngle, std::int64_t aRadius, std::int64_t aCenterX) const;
  float CircleYMM(float aAngle, std::int64_t aRadius, std::int64_t aCenterY) const;
  // ' id="ID" ' with the blanks of the ID removed and the rest escaped for
  // XML, or the empty text.
  void SvgIdAttribute(bool aWithID, QString& aText) const;

  // ------------------------------------------------------------ geometry helpers

  // NormalizePoints, except for lines, arrow lines, texts, poly-texts and
  // dimensions, which keep their direction.
  void NormalizeBox();
  // Clamps the sides aOpt moves so the box stays on the label.
  void CheckBoxResize(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt);
  // The same clamp on the bounds.
  void CheckBoxMove(std::int64_t& dX, std::int64_t& dY);
  // The move of point 1 to the grid, left in Fmx and Fmy.
  void SnapToGrid(std::int32_t aGridX, std::int32_t aGridY, bool aForwardX, bool aForwardY);
  // The move of point 1 to (aX, aY), left in Fmx and Fmy; true when a
  // non-zero move remains after clamping.
  bool DeltaTo(std::int64_t aX, std::int64_t aY);
  // A coordinate off the label becomes -1.
  void ClipToLabel(std::int64_t& aX, std::int64_t& aY) const;
  // The points of a parallel copy at aDistance on the side of (PX, PY).
  void OffsetPoints(bool aClosed, TZORPtoA& aPoints, std::int64_t PX, std::int64_t PY, std::int64_t aDistance) const;
  // The first segment (from 1) whose line passes within aGap of the point;
  // a polygon's closing line gives NumPoints. -1 when none.
  std::int32_t SegmentAt(std::int32_t aGap, std::int64_t X, std::int64_t Y) const;

  // ------------------------------------------------------------ kind properties for undo
  // Properties only one kind has, which undo commands store and put back by
  // command index: colour 5 (level value); Boolean 5 (strike-out of rich
  // text); enumerations 21, 22 (image frame and filter); texts 2, 3, 4 (shown
  // text of text, level, arrow line). The kind that has the property
  // overrides the pair.

  virtual TAlphaColor GetKindColor(std::uint16_t aIndex) { return 0; }
  virtual void SetKindColor(std::uint16_t aIndex, TAlphaColor aValue) {}
  virtual bool GetKindBool(std::uint16_t aIndex) { return false; }
  virtual void SetKindBool(std::uint16_t aIndex, bool aValue) {}
  virtual std::int32_t GetKindEnum(std::uint16_t aIndex) { return 0; }
  virtual void SetKindEnum(std::uint16_t aIndex, std::int32_t aValue) {}
  virtual QString GetKindText(std::uint16_t aIndex) { return {}; }
  virtual void SetKindText(std::uint16_t aIndex, const QString& aValue) {}

protected:
  // A property change that needs a repaint when the item is visible.
  void NotifyChange();
  // A geometry change: the layout recalculation runs at once or when the
  // document's current batch closes.
  void NotifyRecalc();
  // Passes an observer notification code straight to the document.
  void NotifyOwner(TZONotice aCode);
  // A name a constructor gives (such as "Point"): taken when no other item
  // carries it, otherwise the item keeps its kind-and-id name. Never raises.
  void SetProvisionalID(const QString& aValue);
  // Sets one coordinate of a point in base units with a position undo
  // command and the recalculation of SetPointX; nothing when it is unchanged.
  // A value beyond the coordinate range is held at its edge.
  void ApplyPointBase(std::int32_t aIndex, TZORPosType aType, std::int64_t aValue);
  // The kinds with a free number of points grow and shrink their points only
  // through these: beyond kMaxPoints they raise EZORError and change nothing.
  // New points of ResizePoints lie at (0, 0); InsertPointAt puts aPoint at
  // the 1-based aIndex (NumPoints + 1 appends).
  void ResizePoints(std::int32_t aCount);
  void InsertPointAt(std::int32_t aIndex, const TZORPto& aPoint);
  // Limits a whole-item shift so that every point stays within the
  // coordinate range the readers accept (an item at the edge cannot move
  // across it).
  void ClampShift(std::int64_t& dX, std::int64_t& dY) const;
  // Label width and height in base units, times the drawing scale.
  std::int64_t LabelWidth() const;
  std::int64_t LabelHeight() const;
  std::int64_t DrawScale() const;
  TZORUnits Units() const;
  // The kind's point array is resized by its records (polyline, polygon,
  // Bezier); not in the base.
  virtual bool VariablePoints() const { return false; }
  // The name of a new item: its kind's name and its internal id with at
  // least three digits ("Line007").
  static constexpr std::size_t kKindNameChars = 32;
  static QString KindName(TZORItemType aType, std::int32_t aInID);
  // The same name as Latin-1 text in aBuffer; returns its length.
  static qsizetype KindNameLatin1(TZORItemType aType, std::int32_t aInID, char (&aBuffer)[kKindNameChars]);
  // Whether the aCount bytes at aText are KindName(aType, aInID).
  static bool IsKindName(TZORItemType aType, std::int32_t aInID, const char* aText, qsizetype aCount);

  // The id a record gives the item (the stored one, or a new one for a
  // pasted copy): the document's index of its items follows when the item
  // is already in its list.
  void SetInID(std::int32_t aID);
  // Reports a new name (fID or fDefaultID changed) to the document, which
  // keeps track of the names the constructors give (SetProvisionalID).
  void NameChanged();

  QString fID;  // unused while fDefaultID
  TZORItemType fItemType;
  TAlphaColor fColor = 0xFF000000;
  TZOLayerOpts fOptions = kDefaultLayerOpts;
  TKVNLayer* fLayer = nullptr;  // not owned
  std::int32_t fInID = 0;
  TKVNBaseLabel* fOwner;        // not owned
  std::int32_t fPenWidth = 100; // micrometres
  TZORPointList fPoints;        // addressed from 1 by every accessor
  TZORAngle fAngle = TZORAngle::ag0;
  TZORRect fBoundsRect;
  TZORRect fCheckRect;
  bool fChanged = false;
  TZORItemState fState = TZORItemState::isNormal;
  bool fNeedRead = false;
  bool fResize = false;
  bool aIsData = false;
  std::int16_t aRow = 0, aCol = 0;  // sheet cell of a preview copy
  std::int64_t fmx = 0, fmy = 0;    // pending move delta of grid and target moves
  bool fFromPreview = false;
  bool fDefaultID = false;  // the name is KindName(fItemType, fInID)

private:
  friend class TKVNBaseLabel;    // the selection sets the state
  friend class TKVNDeleteRun;    // an item taken out leaves the selection
  friend class TKVNBaseValueCmd; // pen width put back directly
  friend class TKVNBasePosCmd;   // one point put back directly
  friend class TKVNElePosCmd;    // all points put back directly
  friend class TKVNPosCmd;       // one coordinate put back exactly
  friend class TKVNLayer;        // pushes its pen width without an undo step
};

// The base of the box-shaped items whose geometry is two opposite corners,
// points 1 and 2 (rectangle, ellipse, image, codes, tables and others): a
// back colour and a fill flag, the size interface and the box clamp of moves.
class TKVN2DItem : public TKVNBaseItem, public IZORSize, public IZORBack {
public:
  // Back colour $FFFFFFFF, filled, resizable by its box handles.
  TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview);
  TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);

  TAlphaColor BackColor() const { return fBackColor; }
  bool Filled() const { return fFill; }
  // The alpha byte of the back colour: whether the fill hides what lies below.
  std::uint8_t BackAlpha() const { return static_cast<std::uint8_t>(fBackColor >> 24); }

  // IZORBack: with an undo command, no notice.
  TAlphaColor GetBackColor() override { return fBackColor; }
  bool GetFilled() override { return fFill; }
  void SetFilled(bool aValue) override;
  void SetBackColor(TAlphaColor aValue) override;

  // IZORSize: the distances between the box points; the setters move point 2.
  std::int64_t BaseWidth() override;
  std::int64_t BaseHeight() override;
  // In the document's unit.
  float GetWidth() override;
  float GetHeight() override;
  // A 1D barcode's own class ignores them (its width follows its code).
  void SetWidth(float aValue) override;
  void SetHeight(float aValue) override;
  void SetBaseWidth(std::int64_t aValue) override;
  void SetBaseHeight(std::int64_t aValue) override;

  // At drawing scale 1 the size; otherwise the size on paper, rounded.
  std::int64_t BaseScaleWidth();
  std::int64_t BaseScaleHeight();
  // Millimetres of paper.
  float WidthMM();
  float HeightMM();
  std::int32_t WidthPx(std::int32_t aDpi);
  std::int32_t HeightPx(std::int32_t aDpi);

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The sides the option moves stay on the label; a kind of many points
  // (polygon, Bezier) keeps all it draws there, whatever side a handle moves.
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  void Recalc(std::uint8_t aMode) override {}

protected:
  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fFill = true;

private:
  friend class TKVNLayer;  // pushes its back colour without an undo step
  void SetSide(bool aWidth, std::int64_t aValue);
};
