#pragma once
// The drawing layer: what every renderer draws with, over QPainter, on any
// device (a widget, a QImage, a QPdfWriter page, a QPrinter page).
//
// One canvas serves two call styles.
// - Screen calls (design surface, preview, export) take a TKVNPaint: colour,
//   fill or stroke, stroke width, cap, join, anti-aliasing and a path effect
//   (dash or stroke-and-fill). The paint is the caller's; the canvas keeps
//   none of it. Save/Restore and the transform calls act on the painter only.
// - Printer calls take an opacity and use the canvas's own Stroke, Fill and
//   Font, which SaveState/RestoreState keep together with the transform.
//   SetMatrix replaces the transform (on top of the transform the painter had
//   when the canvas was made).
//
// Units are those of the painter's coordinates (device pixels unless the
// creator scaled the painter). Angles of arcs are degrees clockwise on the
// y-down page from 3 o'clock, the reverse of Qt's sign: the canvas and
// TKVNPath negate them. Fonts are sized in canvas pixels (screen calls) or in
// 1/96 inch (printer calls, as MMToFontSize gives them) and never hinted, so
// that text scales linearly between the 96-dpi layout and any device.

#include "foundation/types.h"

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QImage;
class QPainter;
class QTextLayout;
class QPaintDevice;

// ---------------------------------------------------------------- paint

enum class TKVNPaintStyle : std::uint8_t { psFill, psStroke };
enum class TKVNCap : std::uint8_t { cpButt, cpRound, cpSquare };
enum class TKVNJoin : std::uint8_t { jnMiter, jnRound, jnBevel };
enum class TKVNPathEffect : std::uint8_t { peNone, peDash, peStrokeAndFill };

struct TKVNPaint {
  static constexpr int kMaxIntervals = 8;

  TAlphaColor Color = 0xFF000000;
  TKVNPaintStyle Style = TKVNPaintStyle::psFill;
  float StrokeWidth = 0;  // canvas units; 0 is a one-pixel hairline
  TKVNCap Cap = TKVNCap::cpRound;
  TKVNJoin Join = TKVNJoin::jnRound;
  bool AntiAlias = true;
  TKVNPathEffect Effect = TKVNPathEffect::peNone;
  // Dash: lengths on, off, on ... in canvas units (an even count), and how far
  // into the pattern a stroke starts.
  std::array<float, kMaxIntervals> Intervals{};
  int IntervalCount = 0;
  float Phase = 0;

  void ClearPathEffect() noexcept { Effect = TKVNPathEffect::peNone; }
  // More than kMaxIntervals lengths, or an odd count, draws solid.
  void SetDash(std::initializer_list<float> aIntervals, float aPhase) noexcept;
  // Glyphs drawn with this paint are filled and outlined with the stroke
  // width (texts of the screen renderers).
  void SetStrokeAndFill() noexcept { Effect = TKVNPathEffect::peStrokeAndFill; }
};

// ---------------------------------------------------------------- path

// A path in canvas units. Contours start with MoveTo (or with the first arc);
// LineTo and the curves continue the current contour.
class TKVNPath {
public:
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  void QuadTo(float x1, float y1, float x2, float y2);
  void CubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
  // The arc of the oval from aStart over aSweep degrees (clockwise on the
  // page); a line joins it to the current contour, or it starts a contour.
  void ArcTo(const QRectF& aOval, float aStart, float aSweep);
  // The same arc as a contour of its own.
  void AddArc(const QRectF& aOval, float aStart, float aSweep);
  // The arc of radius aRadius tangent to the line from the current point to
  // (x1, y1) and to the line from there to (x2, y2), joined by a line from
  // the current point. Collinear or coincident points, or a radius of 0, give
  // a line to (x1, y1). An empty path starts at (0, 0).
  void TangentArcTo(float x1, float y1, float x2, float y2, float aRadius);
  void AddRect(const QRectF& aRect);
  void AddOval(const QRectF& aRect);
  void Close();

  bool IsEmpty() const { return fPath.elementCount() == 0; }
  const QPainterPath& Qt() const { return fPath; }
  QPainterPath& Qt() { return fPath; }

private:
  QPainterPath fPath;
  bool fOpen = false;  // a contour is open for LineTo and the curves
};

// ---------------------------------------------------------------- fonts

// A screen font: family, size in canvas pixels (the em size), style and a
// horizontal scale applied to the glyphs.
struct TKVNFont {
  QString Family;
  float Size = 12;
  bool Bold = false;
  bool Italic = false;
  float ScaleX = 1;
};

// Positive distances above and below the baseline, the underline position
// (positive below the baseline) and thickness, in canvas pixels.
struct TKVNFontMetrics {
  float Ascent = 0;
  float Descent = 0;
  float UnderlinePosition = 0;
  float UnderlineThickness = 0;
};

// A QFont of the family and style whose em is aPixels pixels on a device of
// aDeviceDpi, without hinting. A size not above 0 gives the smallest font.
QFont MakeQFont(const QString& aFamily, double aPixels, bool aBold, bool aItalic, int aDeviceDpi);

// The device every layout measures on: 96 dpi, where a font's size in points
// is 3/4 of its size in pixels.
const QPaintDevice& Reference96Device();

// Metrics of the family at aPixels pixels, scaled from a large size:
// FreeType gives a face's ascent and descent in whole pixels, which at text
// sizes would be off by up to half a pixel.
TKVNFontMetrics FontMetricsAt(const QString& aFamily, bool aBold, bool aItalic, double aPixels);

// Metrics and advance width of a screen font, independent of any device
// (ScaleX widens the advance).
TKVNFontMetrics FontMetrics(const TKVNFont& aFont);
float MeasureText(const TKVNFont& aFont, QStringView aText);

// ---------------------------------------------------------------- printer brushes

enum class TKVNDashKind : std::uint8_t { dkSolid, dkCustom };
enum class TKVNTextAlign : std::uint8_t { taLeading, taCenter, taTrailing };

struct TKVNStrokeBrush {
  TAlphaColor Color = 0xFF000000;
  float Thickness = 1;
  TKVNCap Cap = TKVNCap::cpButt;
  TKVNJoin Join = TKVNJoin::jnMiter;
  TKVNDashKind Dash = TKVNDashKind::dkSolid;
  // In units of the thickness, as the printer canvas multiplies them.
  std::vector<float> CustomDash;
  float DashOffset = 0;
};

struct TKVNFillBrush {
  TAlphaColor Color = 0xFF000000;
  bool None = false;  // fills draw nothing
};

struct TKVNCanvasFont {
  QString Family = QStringLiteral("Arial");
  float Size = 12;  // 1/96 inch
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TKVNCanvasFont&) const = default;
};

// ---------------------------------------------------------------- canvas

class TKVNCanvas {
public:
  // The painter must be active on its device and outlive the canvas.
  explicit TKVNCanvas(QPainter& aPainter);
  TKVNCanvas(const TKVNCanvas&) = delete;
  TKVNCanvas& operator=(const TKVNCanvas&) = delete;

  QPainter& Painter() const { return fPainter; }

  // Ovals, arcs, paths, rounded rectangles and outlines are handed to Qt in
  // device pixels while the painter zooms uniformly above 1 (the design
  // surface at 400 %). Qt flattens curves to a fraction of a user unit, and
  // below a unit it splits them by length: the offset curves of a thick
  // outline at a high zoom then become thousands of segments. In device
  // pixels the same shapes are flattened to a quarter pixel, as at 100 %.
  bool DeviceCurves = false;
  // Codes follow the device's pixel grid (TDeviceGrid) only while a module
  // spans at least this many device pixels; a smaller module is drawn at its
  // true size, anti-aliased. 0, for printers and pictures, puts every module
  // on the grid, at least one pixel wide, so that the code scans; a picture
  // of the page on screen sets more, since whole pixels would make a symbol
  // of smaller modules up to twice as large as its box.
  float CodeGridFrom = 0;
  // What a picture of the page on screen sets: a module of a pixel and a half
  // or more keeps a symbol within a third of its size on the grid.
  static constexpr float kCodeGridOnScreen = 1.5f;
  // Vertical resolution of the device, for font sizes.
  int DeviceDpiY() const;

  // ------------------------------------------------------------ screen calls

  void Save();
  void Restore();
  void Translate(float x, float y);
  // Degrees, clockwise on the page.
  void Rotate(float aDegrees);
  void Scale(float sx, float sy);
  void ClipRect(const QRectF& aRect);
  void ClipPath(const TKVNPath& aPath);

  // Stroked whatever the paint's style.
  void DrawLine(float x0, float y0, float x1, float y1, const TKVNPaint& aPaint);
  void DrawRect(const QRectF& aRect, const TKVNPaint& aPaint);
  // Many rectangles in one paint (a code's bars or modules), the paint set
  // once for all of them. Filled with anti-aliasing they are one shape, so
  // that neighbours join without a seam.
  void DrawRects(const std::vector<QRectF>& aRects, const TKVNPaint& aPaint);
  // Radii are clamped to half the sides.
  void DrawRoundRect(const QRectF& aRect, float rx, float ry, const TKVNPaint& aPaint);
  void DrawOval(const QRectF& aRect, const TKVNPaint& aPaint);
  // With aUseCenter a pie (the centre joined to both ends).
  void DrawArc(const QRectF& aOval, float aStart, float aSweep, bool aUseCenter, const TKVNPaint& aPaint);
  void DrawPath(const TKVNPath& aPath, const TKVNPaint& aPaint);
  // The baseline starts at (x, y). Filled in the paint's colour; stroked
  // outlines with psStroke; filled and outlined with the stroke-and-fill
  // effect and a stroke width above 0.
  void DrawSimpleText(QStringView aText, float x, float y, const TKVNFont& aFont, const TKVNPaint& aPaint);
  // The source rectangle of the image into the destination, sampled nearest
  // unless aSmooth.
  void DrawImageRect(const QImage& aImage, const QRectF& aSrc, const QRectF& aDst, bool aSmooth);

  // ------------------------------------------------------------ printer calls

  TKVNStrokeBrush Stroke;
  TKVNFillBrush Fill;
  TKVNCanvasFont Font;

  // The transform, Stroke, Fill and Font, on a stack.
  void SaveState();
  void RestoreState();
  void SetMatrix(const QTransform& aMatrix);

  void DrawLine(const QPointF& aP1, const QPointF& aP2, float aOpacity);
  // All four corners rounded by (rx, ry) when both are above 0.
  void DrawRect(const QRectF& aRect, float rx, float ry, float aOpacity);
  void FillRect(const QRectF& aRect, float rx, float ry, float aOpacity);
  // Square-cornered rectangles of one colour (a code's bars or modules),
  // the colour set once for all of them.
  void FillRects(const std::vector<QRectF>& aRects, float aOpacity);
  void DrawEllipse(const QRectF& aRect, float aOpacity);
  void FillEllipse(const QRectF& aRect, float aOpacity);
  void DrawArc(const QPointF& aCenter, const QPointF& aRadius, float aStart, float aSweep, float aOpacity);
  void DrawPolygon(const QPolygonF& aPolygon, float aOpacity);
  void FillPolygon(const QPolygonF& aPolygon, float aOpacity);
  void DrawPath(const TKVNPath& aPath, float aOpacity);
  void FillPath(const TKVNPath& aPath, float aOpacity);
  // The text in the Font and the Fill colour, placed in the rectangle by the
  // alignments; without aWordWrap only line breaks start new lines.
  void FillText(const QRectF& aRect, QStringView aText, bool aWordWrap, float aOpacity, TKVNTextAlign aHorz,
                TKVNTextAlign aVert);
  // The rectangle FillText would fill with the text (its layout box, not its
  // ink).
  QRectF MeasureText(const QRectF& aRect, QStringView aText, bool aWordWrap, TKVNTextAlign aHorz,
                     TKVNTextAlign aVert) const;
  // MeasureText of one line from the origin, top-left aligned, in a box far
  // larger than any label: the box of a word or a code's digits.
  QRectF MeasureTextBox(QStringView aText) const;
  // Font as a QFont for this device.
  QFont CanvasQFont() const;

  // Anti-aliasing of the printer calls (devices such as PDF ignore it).
  bool PrinterAntiAlias = true;

private:
  struct TState {
    TKVNStrokeBrush Stroke;
    TKVNFillBrush Fill;
    TKVNCanvasFont Font;
  };
  void ApplyPaint(const TKVNPaint& aPaint, double aWidthScale = 1);
  // Applies the paint. With DeviceCurves under a uniform zoom above 1 the pen
  // widens by the zoom, the painter's transform becomes the identity and
  // aWorld receives the transform that maps the shape to the device (the
  // caller puts it back with EndDevicePaint); answers whether it did so.
  bool BeginDevicePaint(const TKVNPaint& aPaint, QTransform& aWorld);
  void EndDevicePaint(const QTransform& aWorld);
  void ApplyStroke(float aOpacity);
  bool ApplyFill(float aOpacity);

  QPainter& fPainter;
  QTransform fBase;  // the painter's transform when the canvas was made
  std::vector<TState> fStates;
  // The last font made: a label prints the same few fonts over and over,
  // and a copy of a QFont keeps the engine its first use looked up.
  mutable std::optional<std::pair<TKVNCanvasFont, int>> fFontKey;
  mutable QFont fFont;
  // Boxes measured in that font, by text and layout flags: a sheet measures
  // the same digits and words label after label. Emptied with a new font.
  // A plain line keeps its laid-out glyphs too, so that drawing it after
  // measuring does not shape it again.
  struct TMeasured {
    QRectF Box;
    std::shared_ptr<QTextLayout> Layout;
  };
  mutable QHash<QString, TMeasured> fMeasured;
  // The kept entry of a line in the current font, made when missing.
  const TMeasured& Measured(QStringView aText) const;
};
