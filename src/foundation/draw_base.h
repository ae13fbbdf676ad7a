#pragma once
// The numbers of a draw target that map base units (micrometres) and
// millimetres to device pixels, without any graphics library. The renderers'
// drawing context derives from TKVNBaseDraw and adds canvases and paints; it
// fills these fields for each target before items draw.
//
// TMouseFilterS thins out mouse moves so that a drag does not repaint for
// every tiny step.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>
#include <functional>

class TKVNBaseDraw {
public:
  virtual ~TKVNBaseDraw() = default;

  // Called by the item base before each item draws or prints: the drawing
  // context puts its paint, brushes and printer transform back to the
  // creator's defaults, so that no item's output depends on the item drawn
  // before it. The base has nothing to reset.
  virtual void BeginItem() {}

  // Fields are read and written directly by the drawing context and the
  // preview. DrawScale starts at 1, not 0, so that an unset target converts
  // to finite numbers.
  float FX = 0;            // origin offsets of the drawing on the target, pixels
  float FY = 0;
  float SC = 0;            // zoom factor of the target (1.0 when not zoomed)
  std::int32_t DX = 0;     // pixel offsets
  std::int32_t DY = 0;
  float DSX = 0;           // position in pixels of the label being drawn on the sheet
  float DSY = 0;
  std::int32_t Dpix = 0;   // resolution of the target, dots per inch
  std::int32_t Dpiy = 0;
  std::int32_t PageX = 0;  // page offsets, pixels
  std::int32_t PageY = 0;
  double BDpix = 0;        // pixels per base unit: Dpix / (25400 * DrawScale)
  double BDpiy = 0;
  float MMyToPto = 0;      // vertical pixels per millimetre: Dpiy / 25.4
  std::int64_t DrawScale = 1;
  TZORDrawState State = TZORDrawState::dsLabel;
  bool ShowDispWidthHandle = false;  // draw the display-width handle of text items
  std::int16_t aRow = 0;   // row and column of the label being drawn on the sheet
  std::int16_t aCol = 0;

  // Base units to pixels: value / (25400 * DrawScale) * Dpix (Dpiy for Y).
  float GetDrawX(std::int64_t aValue) const noexcept;
  float GetDrawY(std::int64_t aValue) const noexcept;
  // Millimetres to pixels; the drawing scale plays no part here.
  float BasePtoX(float aValue) const noexcept;
  float BasePtoY(float aValue) const noexcept;
  // The same for pen widths and sizes: never thinner than one pixel.
  float DrawBasePtoX(float aValue) const noexcept;
  float DrawBasePtoY(float aValue) const noexcept;
  // Millimetres to whole printer pixels (halves to even); exactly 0 gives 0.
  std::int32_t PrintBasePtoX(float aValue) const noexcept;
  std::int32_t PrintBasePtoY(float aValue) const noexcept;
};

class TMouseFilterS {
public:
  // Milliseconds of a monotonic clock. The default counts from the filter's
  // creation; tests pass a clock of their own.
  using TClock = std::function<std::int64_t()>;

  TMouseFilterS();
  explicit TMouseFilterS(TClock aClock);

  bool Enabled() const noexcept { return FEnabled; }
  void SetEnabled(bool aValue) noexcept;
  std::int32_t MinTimeBetweenUpdates() const noexcept { return FMinTimeBetweenUpdates; }
  void SetMinTimeBetweenUpdates(std::int32_t aValue) noexcept { FMinTimeBetweenUpdates = aValue; }
  std::int32_t MinDistanceBetweenUpdates() const noexcept { return FMinDistanceBetweenUpdates; }
  void SetMinDistanceBetweenUpdates(std::int32_t aValue) noexcept { FMinDistanceBetweenUpdates = aValue; }

  // True when the move is to be handled. A move is dropped only when it is
  // both too soon and too near the last accepted one. (-1, -1) stands for "no
  // last position", so a pointer exactly there always passes.
  bool FilterMouseMove(void* aSender, TShiftState aShift, float aX, float aY);
  // Forgets the last position and restarts the interval from now.
  void ResetPos();

private:
  TClock FClock;
  TPointF FLastPosition{-1, -1};
  std::int64_t FLastUpdateTime = 0;
  std::int32_t FMinTimeBetweenUpdates = 50;
  std::int32_t FMinDistanceBetweenUpdates = 5;
  bool FEnabled = false;
};
