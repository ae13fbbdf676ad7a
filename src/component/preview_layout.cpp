/*
 * Fits a paper into the preview control and then places it on screen: the layout gives page size,
 * scrollable content, margins and zoom, and the origin takes the scroll positions off those
 * margins.
 */
#include "component/preview_layout.h"

#include "foundation/numeric.h"

TKVNPreviewLayout LayoutPreview(const TKVNPreviewLayout& aPrevious, TZORViewType aView, double aWidth, double aHeight,
                                std::int32_t aMargin, std::int32_t aBarSize, float aPaperW, float aPaperH)
{
  // The negated tests also turn away a NaN paper side, before anything is divided by it.
  if (aWidth == 0 || aHeight == 0 || !(aPaperW > 0) || !(aPaperH > 0)) return aPrevious;
  if (aView != TZORViewType::vtFitPage && aView != TZORViewType::vtFitWidth) return aPrevious;
  const std::int32_t W = num::Round32(aWidth), H = num::Round32(aHeight);
  const std::int32_t AW = W - 2 * aMargin - aBarSize;
  const std::int32_t AH = H - 2 * aMargin - aBarSize;
  TKVNPreviewLayout l = aPrevious;
  l.ch = num::Round32(static_cast<float>(AW) / aPaperW * aPaperH);
  l.cw = AW;
  if (aView == TZORViewType::vtFitPage) {
    // Here the height is the tighter side. A 620 x 420 control with margin 10, no bar and a 300 x
    // 400 paper has 600 x 400 free; full width would need height 800, so ch becomes 400 and cw
    // 300.
    if (AH < l.ch) {
      l.ch = AH;
      l.cw = num::Round32(static_cast<float>(AH) / aPaperH * aPaperW);
    }
    l.ContentWidth = W;
    l.ContentHeight = H;
    l.MarginLeft = (W - l.cw) / 2;
    l.MarginTop = (H - l.ch) / 2;
  } else {
    l.ContentWidth = W;
    l.ContentHeight = l.ch + 2 * aMargin;
    l.MarginLeft = (W - l.cw) / 2;
    // A page shorter than the control is centred; a taller one starts at the margin and scrolls.
    l.MarginTop = l.ContentHeight < H ? (H - l.ch) / 2 : aMargin;
  }
  l.ZScale = static_cast<float>(l.cw) / aPaperW;
  return l;
}

TKVNPreviewOrigin PreviewOrigin(const TKVNPreviewLayout& aLayout, std::int32_t aHorzPos, std::int32_t aVertPos,
                                bool aVertBarShown, std::int32_t aVertBarWidth, bool aHorzBarShown,
                                std::int32_t aHorzBarHeight)
{
  TKVNPreviewOrigin o;
  o.X0 = aLayout.MarginLeft - aHorzPos - (aVertBarShown ? aVertBarWidth / 2 : 0);
  o.Y0 = aLayout.MarginTop - aVertPos - (aHorzBarShown ? aHorzBarHeight / 2 : 0);
  return o;
}
