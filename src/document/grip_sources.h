#pragma once
// The grip points two kinds publish beside their feature interfaces: the arc
// its construction points, the text the bounds of its shown value and its
// display-width handle. Each kind writes its own grips
// (TKVNBaseItem::AddGrips, document/grip_writer.h); these interfaces let
// whatever stands in for the kind give the same points.
//
//   arc                   IZORArcGrips   its three construction points
//   text                  IZORTextGrips  the bounds of the shown value and the
//                                        display-width handle (data-bound texts)
//

#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>

// The arc item (itArc).
class IZORArcGrips {
public:
  virtual ~IZORArcGrips() = default;
  // Arc point aIndex, 1 start, 2 the point the arc passes through, 3 end, in
  // base units; the zero point for any other index.
  virtual TZORPto GetPto(std::int32_t aIndex) const = 0;
};

// The single-line text item (itText).
class IZORTextGrips {
public:
  virtual ~IZORTextGrips() = default;
  // The base-unit bounds of the value a data-bound text shows.
  virtual TZORRect GetDisplayBoundsRect() = 0;
  // The base-unit box of the display-width handle of a data-bound text.
  virtual TZORRect GetDispWidthHandleRect() = 0;
};
