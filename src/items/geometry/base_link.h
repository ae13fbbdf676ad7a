#pragma once
// The connector item: a line from an anchor of one item to an anchor of
// another, routed by its link type, with a terminator at each end.
//
// What the document relies on so far: the two ends as internal ids (setting
// an id binds the item), the intermediate link points its grips show, the
// routing, and the terminator colours and types its undo commands read and
// replay. The connector's geometry, records and drawing come with its kind.

#include "document/base_item.h"
#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>

class TKVNBaseLink : public TKVNBaseItem {
public:
  using TKVNBaseItem::TKVNBaseItem;

  // Internal id (InID) of the item at the start (end) of the connector.
  // Setting an id returns at once when it is unchanged and an item is
  // already bound; otherwise the id is stored and the item of that id is
  // looked up and bound through IZORLink (nothing is bound when no item has
  // the id or the item has no anchors). After every load and paste the
  // document sets both ids to what they hold, which binds the items read.
  virtual std::int32_t FromID() const = 0;
  virtual void SetFromID(std::int32_t aValue) = 0;
  virtual std::int32_t ToID() const = 0;
  virtual void SetToID(std::int32_t aValue) = 0;

  // The route between the ends. The grips show one point of an ltArc
  // connector and every link point of an ltPolyline one.
  virtual TZOLinkType LinkType() const = 0;
  // Intermediate link points of the route.
  virtual std::int32_t NumLinkPoints() const = 0;
  // Link point aIndex (1-based) in base units; the zero point outside
  // 1..NumLinkPoints.
  virtual TZORPto GetLinkPoint(std::int32_t aIndex) const = 0;

  // Fill colours of the start and end terminators. A new value records a
  // colour command (index 8 for the start, 9 for the end), then is stored.
  virtual TAlphaColor FromColor() const = 0;
  virtual void SetFromColor(TAlphaColor aValue) = 0;
  virtual TAlphaColor ToColor() const = 0;
  virtual void SetToColor(TAlphaColor aValue) = 0;

  // Terminator types. A new value records an enumeration command (index 3
  // for the start, 4 for the end), then is stored.
  virtual TZORTermType FromType() const = 0;
  virtual void SetFromType(TZORTermType aValue) = 0;
  virtual TZORTermType ToType() const = 0;
  virtual void SetToType(TZORTermType aValue) = 0;
};
