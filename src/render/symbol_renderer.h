#pragma once
// The placed symbol's renderer: it runs the definition's elements on the
// screen canvas (design surface, preview, export, symbol browser) and on the
// printer canvas, the drawing style of the elements held in the draw
// context's aConf from one element to the next.

#include "items/text/base_symbol.h"

class TKVNDraw;

class TKVNSymbol final : public TKVNBaseSymbol {
public:
  using TKVNBaseSymbol::TKVNBaseSymbol;

  // Draws aSymbol on aDraw's screen canvas in the canvas's current
  // coordinates, the definition's origin at (0, 0); aScale is the
  // enlargement the caller has put on the canvas, by which pen widths are
  // divided unless the pen scales with the symbol. The caller initialises
  // aConf; the style elements leave their values in it. Nothing for nil.
  static void DrawSymbol(TKVNDraw& aDraw, TKVNBaseLibSymbol* aSymbol, float aScale);

  // Starts the style from the item's layer, places the canvas (insertion
  // point at point 1 plus the insertion point, turned and scaled about it)
  // and draws the definition; the canvas is restored afterwards.
  void Draw(TKVNBaseDraw& drw) override;
  // The same walk on the printer canvas: pens are always scaled with the
  // symbol, paths join lines only, and no link points are shown.
  void Print(TKVNBaseDraw& drw) override;
};
