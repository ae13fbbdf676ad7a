#pragma once
// The renderer of the packaging die: the item frame, then the die as a flat
// part (outline or filled, drill holes and slots in the drill styles) or as
// an isometric box (twelve edges, or three filled faces), the sizes written
// along it, and the legend of names and values in the dimensioned box
// styles. Positions come from the model's layout (TDieLayout), so that the
// screen, the printer and the SVG agree on where every part lies.

#include "items/geometry/base_package.h"

class TKVNPackage final : public TKVNBasePackage {
public:
  using TKVNBasePackage::TKVNBasePackage;
  // Measures the legend font (dimensioned styles) and the size-text font
  // into the model's metric fields.
  void Recalc(std::uint8_t aMode) override;
  void Draw(TKVNBaseDraw& drw) override;
  // Draws the die of the current record: a bound notation is read into a
  // local shape, so printing never changes the document. A record whose
  // notation cannot be read prints the die without drill points and slots
  // and adds its message to the context's Problems.
  void Print(TKVNBaseDraw& drw) override;
};
