#pragma once
// The arithmetic of the preview control, without Qt: where the page lies in
// the control and at which zoom, for fit-page and fit-width views. Lengths
// are whole screen pixels; rnd is the nearest integer, halves to even.

#include "foundation/enums.h"

#include <cstdint>

struct TKVNPreviewLayout {
  std::int32_t cw = 0, ch = 0;                      // the page on screen
  std::int32_t ContentWidth = 0, ContentHeight = 0;  // what the scroll bars scroll
  std::int32_t MarginLeft = 0, MarginTop = 0;        // the page's corner before scrolling
  float ZScale = 1;                                  // screen pixels per page pixel
};

// The layout of a control of aWidth x aHeight pixels with aMargin around the
// page and a scroll bar aBarSize wide, for a paper of aPaperW x aPaperH
// pixels. vtTwoPages and vtZoomPage change nothing (the answer is
// aPrevious), nor does an empty control or an empty paper.
TKVNPreviewLayout LayoutPreview(const TKVNPreviewLayout& aPrevious, TZORViewType aView, double aWidth, double aHeight,
                                std::int32_t aMargin, std::int32_t aBarSize, float aPaperW, float aPaperH);

// The page's corner on screen for the scroll positions; a visible bar moves
// it back by half its size.
struct TKVNPreviewOrigin {
  std::int32_t X0 = 0, Y0 = 0;
};
TKVNPreviewOrigin PreviewOrigin(const TKVNPreviewLayout& aLayout, std::int32_t aHorzPos, std::int32_t aVertPos,
                                bool aVertBarShown, std::int32_t aVertBarWidth, bool aHorzBarShown,
                                std::int32_t aHorzBarHeight);
