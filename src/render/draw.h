#pragma once
// The draw context every renderer receives: the target canvas (kC for the
// design surface, preview, export and symbol browser; pC for the printer),
// the shared screen paint kP, the mapping numbers of TKVNBaseDraw, the
// printer transform LM, the pen steps of the dash patterns and the state of
// in-place text editing.
//
// Creators (design surface, preview, export, print loop, symbol browser) own
// one each, set the resolution and the target, and draw items through the
// item base's DrawElement / PrintElement (or DrawItems, render_frame.h).
// Renderers never create one. A context is used by one thread at a time.

#include "foundation/draw_base.h"
#include "foundation/enums.h"
#include "foundation/types.h"
#include "render/canvas.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>

class TKVNDraw : public TKVNBaseDraw {
public:
  // State dsLabel, identity LM, no link points; every other member zero or
  // empty, kP as PaintDefaults().
  TKVNDraw();

  // The paint a creator starts a pass with and every item starts from:
  // black fill, hairline, round caps and joins, anti-aliased, no effect.
  static TKVNPaint PaintDefaults();

  // Sets Dpix, Dpiy and DrawScale (at least 1) and what follows from them:
  // BDpix, BDpiy, MMyToPto and the pen steps.
  void SetResolution(std::int32_t aDpix, std::int32_t aDpiy, std::int64_t aDrawScale = 1);

  // ------------------------------------------------------------ printer transform
  // LM maps local points as row vectors; the newest operation applies last:
  // after Rotate(90) and Translate(10, 0) the local point (1, 0) lands on
  // (10, 1).

  // LM := identity, State := aState.
  void ResetMatrix(TZORDrawState aState);
  void Translate(float aX, float aY);
  void Scale(float aX, float aY);
  // Degrees, clockwise on the page.
  void Rotate(float aDegrees);
  // LM becomes the transform of the printer canvas.
  void ApplyMatrix();

  // aPos -1, aTxt empty, State dsLabel.
  void ResetText();

  // Pixels to micrometres: |aPoints| x 25400 / Dpix, rounded (halves to even).
  std::int32_t BaseValueX(float aPoints) const;
  std::int32_t BaseValueY(float aPoints) const;
  // Micrometres to pixels, aBaseValue x Dpix / 25400 (no drawing scale); the
  // product is 64-bit.
  float DrawValueX(std::int64_t aBaseValue) const;
  float DrawValueY(std::int64_t aBaseValue) const;

  // Prepares kP for a stroked outline of the line type: stroke style and the
  // dash of the type, or on the design surface (dsLabel, dsEdit) the
  // selection dash [12, 6] for a selected item and [4, 2] for a reference
  // item, in canvas units, phase 1.
  void ApplyLineType(TZOLineType aType, TZORItemState aItemState);

  // ------------------------------------------------------------ points on the target

  // Screen canvas position: DrawX + DSX, DrawY + DSY.
  QPointF ScreenPoint(const TZORPto& aPoint) const;
  // Printer position in whole device pixels: PrintX + DX, PrintY + DY.
  QPointF PrinterPoint(const TZORPto& aPoint) const;
  // Printer position unrounded: DrawX + DX, DrawY + DY.
  QPointF PrinterPointF(const TZORPto& aPoint) const;

  // ------------------------------------------------------------ outlines

  // Screen outline: kP's colour, cap and stroke width (the pen in
  // millimetres, at least one pixel), then ApplyLineType.
  void SetStroke(TAlphaColor aColor, float aPenWidthMM, TKVNCap aCap, TZOLineType aType, TZORItemState aItemState);
  // Printer outline: ApplyPrintLineType, then the stroke's colour, cap and
  // device thickness of the pen (at least one pixel).
  void SetPrintStroke(TAlphaColor aColor, float aPenWidthMM, TKVNCap aCap, TZOLineType aType);

  // Before each item: kP back to PaintDefaults(); the printer canvas's
  // brushes and font to their defaults and its transform to identity; LM to
  // identity (State kept).
  void BeginItem() override;

  TKVNCanvas* kC = nullptr;  // screen targets; not owned
  TKVNPaint kP;
  TKVNCanvas* pC = nullptr;  // printer target; not owned
  QTransform LM;
  std::int32_t aPos = 0;     // caret of in-place editing, -1 when nothing is edited
  QString aTxt;              // text being edited in place
  TZORDrawConf aConf;        // style while a symbol definition is drawn
  // Pen steps: pixels of 0.5, 1, 2, 3 and 4 mm, each at least 1.
  float w05 = 0, w1 = 0, w2 = 0, w3 = 0, w4 = 0;
  bool aDrawLinkPto = false;
  TAlphaColor aLinkPoint = 0;
  bool aFocused = false;
  std::int32_t aSelStart = 0;
  std::int32_t aSelEnd = 0;
  // What items could not draw as their record asked (a code its encoder
  // refuses, a packaging die whose bound notation cannot be read, a picture
  // that cannot be read), one message each naming the item; the page
  // painter reports them with the label and empties the list.
  QStringList Problems;
};

// The draw context of a renderer's Draw or Print: every context the items
// receive is a TKVNDraw.
inline TKVNDraw& KvnDraw(TKVNBaseDraw& aDraw) { return static_cast<TKVNDraw&>(aDraw); }

// Prepares the printer canvas's stroke for the line type: thickness aWidth
// (the pen width in millimetres; the caller then sets the device thickness),
// and for a dashed type the custom dash of the type's millimetres divided by
// aWidth, so that printed dashes keep their lengths whatever the pen. A pen
// width not above 0 strokes solid.
void ApplyPrintLineType(TKVNDraw& aDraw, TZOLineType aType, float aWidth);
