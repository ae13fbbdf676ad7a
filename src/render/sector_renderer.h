#pragma once
// The sector (pie slice) on screen and paper.

#include "items/geometry/sector.h"

class TKVNPath;
class TKVNDraw;

class TKVNSector final : public TKVNBaseSector {
public:
  using TKVNBaseSector::TKVNBaseSector;
  // The wedge from the centre along the arc and back, in canvas pixels of
  // the screen (aPrinter false) or the printer.
  TKVNPath BuildPath(const TKVNDraw& aDraw, bool aPrinter) const;
  // Filled with a visible back colour: the wedge in the back colour; then
  // with a pen the outline in the line type. A sweep of 360 is the oval of
  // the box.
  void Draw(TKVNBaseDraw& drw) override;
  // The same on the printer canvas, so that sectors appear on paper as in
  // the preview.
  void Print(TKVNBaseDraw& drw) override;
};
