#pragma once
// What the selection grips read of item kinds built on top of the item base.
// Each kind implements the interface of its grips next to its feature
// interfaces; an item without it simply has none of those grips.
//
//   arc                   IZORArcGrips   its three construction points
//   text                  IZORTextGrips  the bounds of the shown value and the
//                                        display-width handle (data-bound texts);
//                                        IZORAlign and GetPosX/GetPosY for its
//                                        alignment anchor
//   poly-text             IZORAlign and GetPosX/GetPosY (anchor)
//   connector             TKVNBaseLink   routing and link points
//   point, symbol, 1D barcode, PDF417, DataMatrix, QR code
//                         GetPosX/GetPosY (the reference point)
//
// Every other kind's grips come from its points and bounds alone.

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
