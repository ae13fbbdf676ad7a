#pragma once
// The common base of every item kind: identity, layer, colour, pen width,
// option flags, quarter turn, selection state, points and bounds, and the
// reports through which an item tells its document what changed.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class TKVNBaseLabel;
class TKVNLayer;

class TKVNBaseItem {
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

  // Takes the next internal id unless the document reads or pastes (the
  // reader then sets it), is named after its kind and id, holds the kind's
  // number of zero points, and starts on the base layer with colour
  // $FF000000, pen width 0.1 mm and the four default options.
  TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview);
  TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);
  virtual ~TKVNBaseItem();
  TKVNBaseItem(const TKVNBaseItem&) = delete;
  TKVNBaseItem& operator=(const TKVNBaseItem&) = delete;

  TKVNBaseLabel& ZOLab() const { return *fOwner; }
  std::int32_t InID() const { return fInID; }
  const QString& ID() const { return fID; }
  TZORItemType ItemType() const { return fItemType; }
  TAlphaColor Color() const { return fColor; }
  // A new colour; the views repaint when the item is visible.
  void SetColor(TAlphaColor aValue);
  std::int32_t BasePenWidth() const { return fPenWidth; }
  TZOLayerOpts Options() const { return fOptions; }
  void SetOptions(TZOLayerOpts aValue) { fOptions = aValue; }
  TKVNLayer* Layer() const { return fLayer; }
  // Moves the item to another layer; the document re-sorts its items by layer.
  void SetLayer(TKVNLayer* aValue);
  TZORItemState State() const { return fState; }
  bool Resize() const { return fResize; }
  bool FromPreview() const { return fFromPreview; }
  TZORAngle Angle() const { return fAngle; }
  const TZORRect& BoundsRect() const { return fBoundsRect; }
  std::int16_t NumPoints() const { return static_cast<std::int16_t>(fPoints.size()); }

  // Both the item and its layer carry lopVisible.
  bool IsVisible() const;

  // Recalculates derived layout (text lines, codes, dimension texts). Mode 2
  // is the recalculation after a geometry change; the base does nothing.
  virtual void Recalc(std::uint8_t aMode) {}
  // A measuring arrow line shows its own length and is laid out again when
  // the document's unit changes; no other kind measures.
  virtual bool TextMeasure() const { return false; }

protected:
  // A property change that needs a repaint when the item is visible.
  void NotifyChange();
  // A geometry change: the layout recalculation runs at once or when the
  // document's current batch closes.
  void NotifyRecalc();
  // Passes an observer notification code straight to the document.
  void NotifyOwner(std::uint8_t aCode);

  QString fID;
  TZORItemType fItemType;
  TAlphaColor fColor = 0xFF000000;
  TZOLayerOpts fOptions = kDefaultLayerOpts;
  TKVNLayer* fLayer = nullptr;  // not owned
  std::int32_t fInID = 0;
  TKVNBaseLabel* fOwner;        // not owned
  std::int32_t fPenWidth = 100; // micrometres
  TZORPtoA fPoints;             // addressed from 1 by every accessor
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

private:
  friend class TKVNBaseLabel;  // the selection sets the state
  friend class TKVNLayer;      // pushes its pen width without an undo step
  static void Adopt(std::unique_ptr<TKVNBaseItem> aItem);
};

// The base of the box items given by two opposite corners (points 1 and 2):
// adds a back colour and a fill flag, and can be resized by its box handles.
class TKVN2DItem : public TKVNBaseItem {
public:
  TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview);
  TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);

  TAlphaColor BackColor() const { return fBackColor; }
  // Neither setter notifies.
  void SetBackColor(TAlphaColor aValue) { fBackColor = aValue; }
  bool Filled() const { return fFill; }
  void SetFilled(bool aValue) { fFill = aValue; }

protected:
  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fFill = true;

private:
  friend class TKVNLayer;  // pushes its back colour without an undo step
};
