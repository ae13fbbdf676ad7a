#pragma once
// Fonts and text layout. Text items are laid out in micrometres with a font
// measured at 96 dpi, independent of any device, and drawn later at any
// resolution (fonts are never hinted, so widths scale linearly).
//
// TKVNCalc keeps the current measuring font and a one-entry cache of the
// last FontSettings, one set per thread (the export worker lays out text
// while the main thread paints): a thread always measures with the font it
// selected itself. A renderer's Recalc calls FontSettings and keeps the
// metrics it returns, then lays its text out with CalcTxtSize, CalcTxtPts or
// CalcFlowTxtPoints.
//
// The printer twins measure with the font set on the printer canvas.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>

class TKVNCanvas;
class TKVNDraw;

// ---------------------------------------------------------------- font scale of the printer

// aValue millimetres x FontDPI / 25.4: the printer canvas font size of a font
// height (the canvas takes sizes in 1/96 inch, FontDPI starts at 96).
float MMToFontSize(float aValue);
// Keeps aValue when it is above 0; otherwise nothing changes.
void SetFontDPI(float aValue);
float GetFontDPI();

// ---------------------------------------------------------------- font style

struct TKVNFontStyle {
  int Weight = 400;   // 400 normal, 700 bold
  int Width = 5;      // always the normal width
  bool Italic = false;
};
TKVNFontStyle GetSkFontStyle(bool aBold, bool aItalic);

// ---------------------------------------------------------------- TKVNCalc

class TKVNCalc {
public:
  TKVNCalc() = delete;

  // Selects the current font (family aFont, height fHeight micrometres from
  // the top of the ascent to the bottom of the descent, bold, italic) and
  // answers its ascent and descent (positive micrometres), underline
  // position (signed, positive below the baseline), line height (fHeight)
  // and size ratio (the factor that makes ascent + descent of a font of size
  // fHeight equal fHeight). The same arguments as the previous call (the
  // family compared exactly) answer from the cache and make the font they
  // built current again, whatever the text form selected in between.
  // An unknown family takes the font the system substitutes.
  static void FontSettings(const QString& aFont, std::int32_t fHeight, bool fB, bool fI, std::int32_t& oAsc,
                           std::int32_t& oDes, std::int32_t& oUnd, std::int32_t& oLh, double& oRatio);
  // The same without the cache, and oWid the width of aTxt in micrometres.
  // The current font is replaced; the cache key and its results stay.
  static void FontSettings(const QString& aTxt, const QString& aFont, std::int32_t fHeight, bool fB, bool fI,
                           std::int32_t& oAsc, std::int32_t& oDes, std::int32_t& oWid, double& oRatio);

  // Width of aTxt in micrometres with the current font.
  static std::int32_t CalcTxtSize(QStringView aTxt);

  // Paragraph layout with the current font and the cached line height (see
  // text_layout.h). drw is not used.
  static std::int32_t CalcTxtPts(const QString& txt, TKVNDraw* drw, TxtLines& fTxt, std::int32_t mWidth,
                                 std::int32_t mHeight, std::int32_t aPadH, std::int32_t aPadV, TZORHorzAlign hAlign,
                                 TZORVertAlign vAlign, float Inter);
  // Lines that fit inside a flowchart shape. drw and aPadH are not used.
  static std::int32_t CalcFlowTxtPoints(const QString& txt, TKVNDraw* drw, TxtLines& fTxt, std::int32_t mWidth,
                                        std::int32_t mHeight, std::int32_t aPadH, std::int32_t aPadV,
                                        TZORFlowType aFlowType, float aInter);

  // Empties this thread's cache, so that the next FontSettings builds again.
  static void Reset();
  // Fonts this thread has built (a cache hit builds none); for tests.
  static std::int64_t FontBuilds();
};

// ---------------------------------------------------------------- printer canvas

// Width and height of the text's layout box with the canvas font.
void MeasureTextSize(const TKVNCanvas& aCanvas, QStringView aText, QSizeF& aSize);
// The negated top-left of that box: the shift that puts the box on the origin.
void MeasureTextOffset(const TKVNCanvas& aCanvas, QStringView aText, QPointF& aOffset);

// Paragraph lines in printer pixels, measured on aDraw's printer canvas (see
// text_layout.h); aIncHeight is not used.
float CalcPrintTxtPts(const QString& aText, TKVNDraw& aDraw, TxtFLines& aLines, float aHeight, float aWidth,
                      float aStep, TZORHorzAlign aHorz, TZORVertAlign aVert, bool aIncHeight, bool aDecHeight);

// ---------------------------------------------------------------- font families

// The installed outline font families, without vertical-writing variants
// ("@...") and the names "Modern", "Roman" and "Script", each once, sorted
// without regard to case. Replaces the list's content.
void ListFontFamilies(QStringList& aList);
