#pragma once
// The connector item: a line from an anchor of one item to an anchor of
// another, routed by its link type, with a terminator at each end.
//
// Each end is the internal id of an item that offers anchors (IZORLink:
// flowchart shapes, images, placed symbols, points) and the index of the
// anchor on it. The end positions are never stored: they are asked of the
// items every time they are needed, so the connector follows what it joins.
// Between the ends lie the link points of the route, rebuilt from the ends by
// CalcLinkPoints for the elbow, step, arc and rounded kinds and placed by the
// user for a polyline.
//
// An end is bound while the document holds an item with its id that offers
// anchors; the item is looked up by id (and the answer kept until the
// document's items change), so a connector never holds an item that was
// freed. A connector with an unbound end (a damaged file, ids that name
// nothing) has no route: it is neither hit nor drawn nor exported, its
// bounds hold only its link points, and its records keep the stored ids. The
// document drops such connectors at the end of every load.
//
// Drawing and printing belong to the renderer class of the kind. The layout
// recalculation (route points and the arc through them) is pure geometry and
// runs here.

#include "document/base_item.h"
#include "foundation/enums.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include <cstdint>

class TKVNBaseLink : public TKVNBaseItem, public IZORStyle {
public:
  // A straight connector with no link points (aNumPoints points at (0, 0)),
  // both terminators ttNone and filled with the settings' FillTermColor.
  TKVNBaseLink(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseLink(TKVNBaseLabel& aOwner, std::int32_t aNumPoints, bool aPreview);
  TKVNBaseLink(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ ends

  // Internal id (InID) of the item at the start (end). Setting stores the id;
  // the end is bound to the document's item of that id when it offers
  // anchors. After every load and paste the document sets both ids again.
  std::int32_t FromID() const { return fFromID; }
  void SetFromID(std::int32_t aValue);
  std::int32_t ToID() const { return fToID; }
  void SetToID(std::int32_t aValue);
  // The anchor index on each end's item; a negative value is stored as 0.
  std::int16_t FromIndex() const { return fFromIndex; }
  void SetFromIndex(std::int16_t aValue) { fFromIndex = aValue < 0 ? std::int16_t{0} : aValue; }
  std::int16_t ToIndex() const { return fToIndex; }
  void SetToIndex(std::int16_t aValue) { fToIndex = aValue < 0 ? std::int16_t{0} : aValue; }
  // The bound items, nil for an unbound end.
  IZORLink* FromItem() const { return Resolve(fFromID, fFromCache); }
  IZORLink* ToItem() const { return Resolve(fToID, fToCache); }
  // Both ends are bound: the connector has a route.
  bool Bound() const { return FromItem() != nullptr && ToItem() != nullptr; }
  // The item of aDoc an end naming aID binds to: one with anchors that is
  // not aSelf (a connector never ends on itself); nil when there is none.
  // Loads drop, and the creators refuse, a connector with such an end.
  static TKVNBaseItem* EndItem(TKVNBaseLabel& aDoc, std::int32_t aID, const TKVNBaseItem* aSelf = nullptr);
  // Why an end naming aID binds to nothing, in the words of the load's
  // warning.
  static QString EndProblem(std::int32_t aID);
  // Reads both anchor positions into P1 and P2; false, with nothing changed,
  // when an end is unbound. An anchor index the item does not offer leaves
  // that end where it was last read.
  bool ReadEnds();
  // The end positions as last read, in base units.
  const TZORBase& P1() const { return p1; }
  const TZORBase& P2() const { return p2; }
  // The control points of an ltCurve route as last computed.
  const TZORBase& CurveA() const { return pa; }
  const TZORBase& CurveB() const { return pb; }
  // Sets the control points of the ltCurve route from the ends as last read;
  // anchors on sides that give no bend keep the points they had.
  void CalcCurvePoints();

  // ------------------------------------------------------------ properties

  TZOLinkType LinkType() const { return fLinkType; }
  // A new kind resizes the link points (0 for ltDirLine and ltCurve, 1 for
  // the elbows, the step and the arc, 14 for ltRoundCorner, unchanged for
  // ltPolyline; kept points keep their values, new ones are (0, 0)) and the
  // route is recalculated. No undo command.
  void SetLinkType(TZOLinkType aValue);
  // Terminators. A new value records an enumeration command (index 3 for the
  // start, 4 for the end), then is stored.
  TZORTermType FromType() const { return fFromType; }
  void SetFromType(TZORTermType aValue);
  TZORTermType ToType() const { return fToType; }
  void SetToType(TZORTermType aValue);
  // Fill colours of the terminators. A new value records a colour command
  // (index 8 for the start, 9 for the end), then is stored.
  TAlphaColor FromColor() const { return fFromColor; }
  void SetFromColor(TAlphaColor aValue);
  TAlphaColor ToColor() const { return fToColor; }
  void SetToColor(TAlphaColor aValue);
  // IZORStyle: a new pattern records an enumeration command (index 0).
  TZOLineType GetLineType() override { return fLineType; }
  void SetLineType(TZOLineType aValue) override;
  TZOLineType LineType() const { return fLineType; }

  // ------------------------------------------------------------ link points (1-based)

  std::int32_t NumLinkPoints() const { return static_cast<std::int32_t>(fLinkPoints.size()); }
  // The zero point outside 1..NumLinkPoints.
  TZORPto GetLinkPoint(std::int32_t aIndex) const;
  // Millimetres on paper; 0 outside the range.
  float GetLinkPointMMX(std::int32_t aIndex) const;
  float GetLinkPointMMY(std::int32_t aIndex) const;
  // Moves the point by (mx, my) base units and recalculates; false outside
  // the range.
  bool MoveBasePoint(std::int32_t aIndex, std::int64_t mx, std::int64_t my);
  // Sets the point, recalculating when aCalc; false outside the range.
  bool SetBasePoint(std::int32_t aIndex, std::int64_t bx, std::int64_t by, bool aCalc);
  // Sets the point from the document unit, without recalculation; false
  // outside the range or when both coordinates already read these values.
  bool SetLinkPoint(std::int32_t aIndex, float aX, float aY);

  // ------------------------------------------------------------ arc of ltArc

  std::int64_t ArcRadius() const { return fRadio; }
  std::int64_t ArcCenterX() const { return fCx; }
  std::int64_t ArcCenterY() const { return fCy; }
  double ArcStart() const { return fStart; }
  double ArcEnd() const { return fEnd; }
  double ArcSweep() const { return fSweep; }
  bool ArcClockWise() const { return fClockWise; }

  // ------------------------------------------------------------ routing

  // Rebuilds the link points of the elbow, step, arc and rounded kinds from
  // the two ends (the other kinds keep theirs); with aUpdate the bounds
  // follow. Nothing happens while an end is unbound.
  void CalcLinkPoints(bool aUpdate);
  // The wing points of an arrow head at aEnd, aNeighbour being the next
  // point along the route (the first or last link point, else the other
  // end); aOwnIndex is the anchor index of this end. The elbow, step and
  // curve kinds point the head along an axis chosen from the anchor side,
  // the arc along its tangent, the others from aNeighbour to aEnd. False
  // when aSize is not positive.
  bool CalcArrow(const TZORPto& aEnd, const TZORPto& aNeighbour, std::int64_t& x1p, std::int64_t& y1p,
                 std::int64_t& x2p, std::int64_t& y2p, std::int32_t aSize, std::int16_t aOwnIndex) const;
  // The terminator direction of the start (aStart) or end of the route: the
  // arc's tangent angle in radians (aAngle, with aByAngle set), or the
  // neighbouring route point in base units.
  void TermDirection(bool aStart, bool& aByAngle, double& aAngle, TZORBase& aNeighbour) const;

  // ------------------------------------------------------------ item contract

  // Within aGap of the route.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // The two ends (snEnd) and the middle of the ends (snMiddle).
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The route as one element, then the start and end terminators.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The ends and the link points; only the link points while an end is
  // unbound. Nothing while the document reads.
  void CalcBounds() override;
  // The bounds widened by half the pen (the one base point is unused).
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void RotateLeft() override;
  void RotateRight() override;
  // Type code 18, the common record, then the connector's own fields.
  void WriteData(TZORBinaryWriter& bW) override;
  // The ends come back as ids; the document binds them after the read. A
  // pasted connector takes the pasted copies of its end items (the document
  // maps the ids when the paste ends).
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // A connector goes where its end items go: its ends are their anchors,
  // its route is rebuilt from them, and its one base point is unused. So a
  // move of the selection neither stops at that point nor steps it to the
  // grid; the end items hold the move on the label themselves.
  bool FollowsOtherItems() const override { return true; }
  // A connector takes no point inserted by a click.
  bool InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap) override { return false; }
  // The middle of the two ends (the centre of the bounds while unbound).
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The connector rows: terminator types and colours at both ends.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  // The route points of the elbow, step and rounded kinds, the arc through
  // the ends and the apex, then the bounds.
  void Recalc(std::uint8_t aMode) override;

  // ------------------------------------------------------------ kind behaviour

  void BindReferences(TKVNRefBinding& aBinding) override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;

private:
  struct TEndCache {
    std::uint64_t generation = 0;
    TKVNBaseItem* item = nullptr;  // the bound item, valid while generation holds
  };
  IZORLink* Resolve(std::int32_t aID, TEndCache& aCache) const;
  void FitArc();
  // The legs of the route in order: p1, the link points, p2.
  TZORPtoA RoutePoints() const;

  TZOLinkType fLinkType = TZOLinkType::ltDirLine;
  std::int32_t fFromID = 0;
  std::int32_t fToID = 0;
  std::int16_t fFromIndex = 0;
  std::int16_t fToIndex = 0;
  TZORTermType fFromType = TZORTermType::ttNone;
  TZORTermType fToType = TZORTermType::ttNone;
  TZOLineType fLineType = TZOLineType::iiSolid;
  TAlphaColor fFromColor = 0;
  TAlphaColor fToColor = 0;
  mutable TEndCache fFromCache;
  mutable TEndCache fToCache;
  TZORPtoA fLinkPoints;
  std::int64_t fRadio = 0;
  std::int64_t fCx = 0;
  std::int64_t fCy = 0;
  double fStart = 0;
  double fEnd = 0;
  double fSweep = 0;
  bool fClockWise = false;
  TZORBase p1, p2;  // the ends as last read
  TZORBase pa, pb;  // control points of ltCurve
};
