#pragma once
// Renderer of the arrow line: lays its label out along the line (Recalc) and
// draws label, line (interrupted under a label in the line) and terminators
// on the screen canvas and on the printer.

#include "items/geometry/arrow_line.h"

class TKVNArrowLine final : public TKVNBaseArrowLine {
public:
  using TKVNBaseArrowLine::TKVNBaseArrowLine;
  // The shown text, then its metrics, anchors, angle and the gap points 3
  // and 4.
  void Recalc(std::uint8_t aMode) override;
  // Points 1 and 2 (and 3 and 4 while the label interrupts the line)
  // widened by half the pen.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};
