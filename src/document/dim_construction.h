#pragma once
// The construction points of the dimensions the creators make from picked
// points: an angle between two lines, and the radial and diameter
// dimensions of a circle. Pure geometry in micrometres; the dimension's own
// Recalc works out the rest from these eight points.

#include "foundation/enums.h"

#include <cstdint>
#include <optional>

// The eight construction points of a dimension and its type.
struct TKVNDimConstruction {
  TZODimType Type = TZODimType::dmtHorz;
  std::int64_t X[8]{};
  std::int64_t Y[8]{};

  // The eight points of an angle dimension between lines P1P2 and P3P4
  // picked at P; none for parallel lines.
  static std::optional<TKVNDimConstruction> Angle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                                  std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4,
                                                  std::int64_t pX, std::int64_t pY);
  // The eight points of a radial or diameter dimension (aType one of the
  // four) of centre C, radius R at aAngle (radians), with the style's
  // extension size in millimetres and the drawing scale.
  static TKVNDimConstruction Radial(TZODimType aType, std::int64_t aCenterX, std::int64_t aCenterY,
                                    std::int64_t aRadius, float aAngle, float aExtSize, std::int64_t aDrawScale);
};
