#pragma once
// The arithmetic and decisions of the design surface, without any widget:
// zoom steps, the cell layout of the frame, the layout record and the
// pixel <-> micrometre transform, display-unit cycling, the clamps of the
// surface's settings, ruler steps, grid steps and grid positions, grip
// decisions and the typed-coordinate input. The widgets (editor.h,
// back_editor.h) only forward events to these and paint what they answer.
//
// Canvas pixels are logical pixels at 96 dpi. Model coordinates are signed
// 64-bit micrometres already multiplied by the drawing scale; every pixel to
// model conversion rounds to whole micrometres at drawing scale 1 (halves to
// even) before the drawing scale multiplies it.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- surface enumerations

enum class TZORZoom : std::uint8_t {
  zm25, zm50, zm75, zm100, zm125, zm150, zm175, zm200, zm250, zm300, zm350, zm400, zm450, zm500,
  zmWidth, zmHeight, zmFitAll
};
enum class TZAKorvanePos : std::uint8_t { lbTopLeft, lbCenter };
enum class TZORGridDraw : std::uint8_t { gdNone, gdPoints, gdLines };
enum class TZORRulerView : std::uint8_t { rvLeft, rvTop, rvRight, rvBottom };
using TZORShowRulers = TEnumSet<TZORRulerView>;
enum class TZORRulerStyle : std::uint8_t { rsStyle01, rsStyle02 };
enum class TZORStateInfo : std::uint8_t { siNone, siOn, siOff };
enum class TZORTypeInfo : std::uint8_t { tiSnapToGrid, tiOrto };
using TZORSnapOptions = TEnumSet<TZORSnap>;

inline constexpr TZOREditorOptions kDefaultEditorOptions{
    TZOREditorOption::eoZoom,  TZOREditorOption::eoUnits,    TZOREditorOption::eoSettings,
    TZOREditorOption::eoRotate, TZOREditorOption::eoShowOrto, TZOREditorOption::eoShowSnapToGrid,
    TZOREditorOption::eoInput, TZOREditorOption::eoMouseWheel};

namespace surface {

inline constexpr int kDpi = 96;

// ---------------------------------------------------------------- zoom

// The factor of a fixed step (zm25 .. zm500); 0 for the fitting steps.
float ZoomFactor(TZORZoom aZoom) noexcept;
// The zoom combo's entries: 0..13 the fixed steps, 15 width, 16 height, 17
// fit; the blank entry 14 and anything else choose nothing.
std::optional<TZORZoom> ZoomFromComboIndex(int aIndex) noexcept;
int ComboIndexOfZoom(TZORZoom aZoom) noexcept;

// ---------------------------------------------------------------- clamps

int ClampGap(int aValue) noexcept;        // 0..30
int ClampMargin(int aValue) noexcept;     // 0..100
int ClampSizeRef(int aValue) noexcept;    // 2..24
int ClampSizePoint(int aValue) noexcept;  // 1..24
int ClampRulerSize(int aValue) noexcept;  // 18..30

// The display unit the units button goes to next. Drawing and interactive
// documents cycle through all seven units; labels and flowcharts through mm,
// inch and cm, and leave any other unit as it is.
TZORUnits NextUnit(TZOREditorMode aMode, TZORUnits aUnit) noexcept;

// Units of the display unit in one inch (25.4 for mm ... 1/36 for yd).
double UnitsPerInch(TZORUnits aUnit) noexcept;

// ---------------------------------------------------------------- cell layout of the frame

// Four rows and five columns; fixed sizes in pixels, the others share what
// the fixed ones leave by weight.
struct TCellSize {
  float Size = 0;
  bool Fixed = true;
};

struct TCell {
  int Row = 0;
  int Col = 0;
  int RowSpan = 1;
  int ColSpan = 1;
};

struct TCellRect {
  float X = 0, Y = 0, W = 0, H = 0;
};

class TCellLayout {
public:
  TCellLayout();
  std::array<TCellSize, 4> Rows;
  std::array<TCellSize, 5> Columns;

  float ColumnWidth(int aIndex, float aFrameWidth) const noexcept;
  float RowHeight(int aIndex, float aFrameHeight) const noexcept;
  TCellRect CellBounds(const TCell& aCell, float aFrameWidth, float aFrameHeight) const noexcept;
};

// The columns and rows the frame's options leave open (zoom combo, units
// button, ortho indicator, settings and rotate buttons).
void ApplyOptionSizes(TCellLayout& aLayout, TZOREditorOptions aOptions) noexcept;

// ---------------------------------------------------------------- layout record and transform

struct TLayoutInput {
  int FrameWidth = 0;   // the whole surface
  int FrameHeight = 0;
  int CanvasWidth = 0;  // the inner canvas
  int CanvasHeight = 0;
  int Margin = 15;
  int RulerSize = 18;   // at 96 dpi
  TZORShowRulers Rulers;
  TZAKorvanePos LabelPos = TZAKorvanePos::lbTopLeft;
  TZORZoom Zoom = TZORZoom::zm100;
};

// The layout record of the inner canvas (TZORDimScroll) with the zoom, the
// drawing scale and the display unit: everything the conversions need.
class TSurfaceGeometry {
public:
  TZORDimScroll D;
  float ZScale = 1.0f;
  std::int64_t Scale = 1;  // drawing scale, at least 1
  TZORUnits Units = TZORUnits::unMM;
  int DpiX = kDpi;
  int DpiY = kDpi;

  TSurfaceGeometry();

  // The label size at drawing scale 1 in micrometres, as the document sends it.
  void SetLabelSize(std::int64_t aWidth, std::int64_t aHeight) noexcept;
  void SetDrawScale(std::int64_t aScale) noexcept;

  // The fitting zoom factors and the layout metrics (sizes, rulers,
  // margins, totals). A fixed zoom takes its factor from the table.
  void ComputeLayout(const TLayoutInput& aIn) noexcept;
  // Scroll positions within what the totals allow.
  void SetScroll(int aX, int aY) noexcept;

  int OriginX() const noexcept { return D.lRuler + D.marginLeft - D.sPosX; }
  int OriginY() const noexcept { return D.tRuler + D.marginTop - D.sPosY; }

  std::int64_t ScreenToBaseX(double x) const noexcept;
  std::int64_t ScreenToBaseY(double y) const noexcept;
  std::int32_t BaseToScreenX(std::int64_t v) const noexcept;
  std::int32_t BaseToScreenY(std::int64_t v) const noexcept;
  // Pixels at zoom 1 without offset.
  double BaseToPixelX(std::int64_t v) const noexcept;
  double BaseToPixelY(std::int64_t v) const noexcept;
  // Display-unit values (model units) to canvas pixels and back; both
  // directions apply the drawing scale for every unit.
  std::int32_t UnitToScreenX(bool aScreen, double v) const noexcept;
  std::int32_t UnitToScreenY(bool aScreen, double v) const noexcept;
  double ScreenToUnitX(bool aScreen, double x) const noexcept;
  double ScreenToUnitY(bool aScreen, double y) const noexcept;
  // Pixels of one paper display unit at the current zoom.
  double PixelsPerUnitX() const noexcept;
  double PixelsPerUnitY() const noexcept;
  // A typed display value in micrometres (no drawing scale).
  std::int64_t ValueToBase(double v) const noexcept;
  std::int32_t LabelToScreenX(bool aScreen, double x) const noexcept;
  std::int32_t LabelToScreenY(bool aScreen, double y) const noexcept;
  int LabelLeft() const noexcept;
  int LabelTop() const noexcept;
  int LabelRight() const noexcept { return LabelLeft() + D.wScaleLab; }
  int LabelBottom() const noexcept { return LabelTop() + D.hScaleLab; }
  // The point lies on the label's model extent.
  bool InsideLabel(std::int64_t bx, std::int64_t by) const noexcept;
  // The point of the label's model extent nearest to (bx, by).
  std::pair<std::int64_t, std::int64_t> NearestInLabel(std::int64_t bx, std::int64_t by) const noexcept;
  // The pick tolerance of aGapPixels in micrometres at drawing scale 1.
  std::int32_t GapMicrometres(int aGapPixels) const noexcept;
  // The scroll position, within what the totals allow, that shows the model
  // point (bx, by) at canvas pixel (x, y): after a zoom about the pointer the
  // point under it stays there.
  struct TScrollPos {
    int X = 0;
    int Y = 0;
  };
  TScrollPos ScrollKeeping(std::int64_t bx, std::int64_t by, double x, double y) const noexcept;

private:
  int ClampScrollX(int aX) const noexcept;
  int ClampScrollY(int aY) const noexcept;
  double OffsetX() const noexcept { return D.marginLeft + D.lRuler - D.sPosX; }
  double OffsetY() const noexcept { return D.marginTop + D.tRuler - D.sPosY; }
};

// ---------------------------------------------------------------- mouse wheel

// The fixed zoom step next to a factor: aSteps > 0 the first step above it,
// aSteps < 0 the first below, further steps likewise; the ends of the table
// hold. A fitting zoom (any factor) thus goes to its neighbouring fixed step.
TZORZoom ZoomStep(float aFactor, int aSteps) noexcept;

// What a turn of the wheel does on the surface.
struct TWheelTurn {
  int ScrollX = 0;    // pixels added to the horizontal scroll position
  int ScrollY = 0;    // pixels added to the vertical scroll position
  int ZoomSteps = 0;  // > 0 zooms in
};

// The wheel of the surface: it scrolls, with Shift sideways, and with Ctrl
// zooms. Turns come in eighths of a degree, 120 to a notch; fine-grained
// wheels and touchpads send parts of a notch, which add up, so that a zoom
// step comes once a whole notch has turned and no scrolled pixel is lost.
class TWheel {
public:
  static constexpr int kNotch = 120;
  // aNotchPixels: pixels scrolled by one notch.
  TWheelTurn Turn(int aAngleX, int aAngleY, bool aCtrl, bool aShift, int aNotchPixels) noexcept;

private:
  int fRestX = 0;  // scrolled eighths times pixels not yet a whole pixel
  int fRestY = 0;
  int fZoomRest = 0;
};

// ---------------------------------------------------------------- rulers

// Ruler marks closer than this stand for nothing: the minor step is the
// first that reaches 5 px, a number step the first over 20 px.
inline constexpr double kMinTickPixels = 5;
inline constexpr double kMinLabelPixels = 20;

struct TRulerSteps {
  double MinorStep = 1000;  // display units between ticks
  int MinorPixels = -1;     // rounded pixel length of the minor step, -1 when no step of the table reached 5 px
  double LabelStep = 0;     // display units between numbers
  // What a ruler adds from tick to tick.
  double Increment() const noexcept;
};
// aPixelsPerUnit: pixels of one display unit of the ruler at the current
// zoom (with the drawing scale). When no step of the unit's table reaches
// 5 px the minor step is 1000, or, where that is closer still, the first of
// 2000, 5000, 10000, 20000 … to reach 5 px. When no label step of the table
// exceeds 20 px, the label step is the first of 1000, 2000, 5000 … that is a
// multiple of the minor step and exceeds both 20 px and aNumberPixels (the
// room a number takes along the ruler).
TRulerSteps ComputeRulerSteps(TZORUnits aUnit, double aPixelsPerUnit, double aNumberPixels = 0) noexcept;
// How a ruler position is written: "0" for whole numbers or a label step of
// 1 and more, else one decimal.
QString RulerNumber(double aPos, double aLabelStep);
// Tick length at a ruler position that is not numbered: 8 px at whole
// display units, 4 px otherwise.
int TickLength(double aPos) noexcept;
bool IsLabelTick(double aPos, double aLabelStep) noexcept;

// ---------------------------------------------------------------- grid

// A drawing scale of 0 or less counts as 1.
std::int64_t EffectiveScale(std::int64_t aScale) noexcept;
// The stored grid step (paper micrometres) kept within 100 and
// max(100, 1000000 div scale).
std::int32_t ClampGridStep(std::int64_t aStep, std::int64_t aScale) noexcept;
// The model positions of grid lines: aStep, 2 aStep, ... below aExtent.
std::vector<std::int64_t> GridPositions(std::int64_t aStep, std::int64_t aExtent);
// Grid lines or points closer than this run together into a solid tint.
inline constexpr double kMinGridPixels = 2;
// The step at which the grid is drawn: the grid step aStep (model units,
// aStepPixels on the screen), or where that comes closer than 2 px, the
// first of its multiples by 2, 5, 10, 20, 50 … that does not. The lines
// drawn are thus always lines of the grid.
std::int64_t GridDrawStep(std::int64_t aStep, double aStepPixels) noexcept;
// A grid line on every 10 mm of paper is drawn in the units colour.
bool IsUnitsLine(std::int64_t aPos, std::int64_t aScale) noexcept;

// ---------------------------------------------------------------- items a paint passes over

// The model rectangle that a paint of the canvas pixels aLeft..aRight,
// aTop..aBottom (inclusive) can show, widened by two pixels for
// antialiasing, and the test that passes over an item leaving no mark there.
class TPaintCull {
public:
  TPaintCull(const TSurfaceGeometry& aGeo, int aLeft, int aTop, int aRight, int aBottom) noexcept;
  // How far, in model units, an item may paint beyond its bounds. Lines,
  // rectangles, circles, ellipses and polygons stay within their stroke (at
  // least one label pixel wide; a mitre reaches a full width out); every other
  // kind may reach further with texts, terminators or labels and gets a
  // wide allowance.
  std::int64_t Reach(TZORItemType aType, std::int32_t aPenWidth) const noexcept;
  // True when an item with these bounds and reach leaves no mark in the
  // view. Bounds of no extent (not measured) never pass an item over.
  bool Skips(const TZORRect& aBounds, std::int64_t aReach) const noexcept;

private:
  long double fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
  std::int64_t fScale = 1;
  std::int64_t fWide = 0;
};

// ---------------------------------------------------------------- grips

enum class TGripCursor : std::uint8_t {
  gcNone, gcSizeAll, gcSizeNWSE, gcSizeNS, gcSizeNESW, gcSizeWE, gcCross
};

// What a press on a grip kind does in the selection tool.
struct TGripAction {
  bool Takes = false;        // the kind answers a press at all
  bool Swallows = false;     // taken without a move
  TZORMoveType Move = TZORMoveType::mtNone;
  bool UsePos = false;       // the move holds the grip's position; else 0 (or 1 for stPoint)
  std::int16_t FixedPos = 0;
  bool RecordsLP = false;    // the press position goes to LP; else to PO
  TGripCursor Cursor = TGripCursor::gcNone;
};
TGripAction GripActionOf(TZORSelType aType) noexcept;

// A grip in canvas pixels.
struct TGripHit {
  int X = 0;
  int Y = 0;
  TZORSelType SelType = TZORSelType::stNone;
  std::int16_t Pos = 0;
  bool Vertical = false;  // display-width grip of a text turned a quarter
};

struct TGripDecision {
  bool Taken = false;
  bool StartsMove = false;
  TZORMoveType Move = TZORMoveType::mtNone;
  std::int16_t Pos = 0;
  bool RecordsLP = false;
};

// The press (x, y) on the grips in list order. aInLabel: the press lies in
// the visible label area; aEditingText: a text is edited or moved.
TGripDecision PickGrip(const std::vector<TGripHit>& aGrips, float x, float y, bool aInLabel, bool aEditingText);
// The cursor the pointer takes over the grips.
TGripCursor HoverGrip(const std::vector<TGripHit>& aGrips, float x, float y, bool aEditingText);

// ---------------------------------------------------------------- ortho

// The press of an ortho stroke: vertical when the pointer moved at least as
// far down as across from the anchor.
bool OrthoVertical(float aAnchorX, float aAnchorY, float x, float y) noexcept;

// ---------------------------------------------------------------- typed coordinates

// The text typed into the coordinate box, its caret and the evaluation of
// an entry: "x,y" absolute, "@x,y" relative to the last point, "@" the last
// point again, or one number. Values are in the display unit with "." as
// decimal separator and are taken to micrometres without the drawing scale.
class TTypedInput {
public:
  enum class TResult : std::uint8_t { trNone, trPoint, trValue };

  QString Text;
  int Pos = 0;  // caret: characters before it
  // The last point handed to the document, -1 when none.
  std::int64_t LastX = -1;
  std::int64_t LastY = -1;
  // What Enter produced.
  std::int64_t BX = 0;
  std::int64_t BY = 0;
  std::int64_t BV = 0;

  // Digits, ".", ",", "@", "<" (the last three once) and "-" where an
  // entry beginning with "@" allows it; answers whether the character was taken.
  bool AcceptChar(QChar aChar);
  bool Backspace();
  bool Delete();
  bool Left();
  bool Right();
  void Clear() { Text.clear(); Pos = 0; }
  // Evaluates the entry, its numbers in the display unit of aGeo. A point
  // becomes the last point. An entry that does not parse, or whose
  // micrometres leave the drawing range, gives trNone (only the caret may
  // move to the comma).
  TResult Evaluate(const TSurfaceGeometry& aGeo);
  void RememberPoint(std::int64_t x, std::int64_t y) { LastX = x; LastY = y; }
  bool HasLast() const { return LastX >= 0 && LastY >= 0; }
};

}  // namespace surface
