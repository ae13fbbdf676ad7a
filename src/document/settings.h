#pragma once
// Per-document defaults of line terminators (colour, fill colour, size) and
// the gap that connector links keep from the shapes they join.

#include "foundation/types.h"

#include <cstdint>

class TKVNBaseLabel;

class TKVNSettings {
public:
  explicit TKVNSettings(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

  // Copies the four values; the settings keep their own document.
  void Assign(const TKVNSettings& aSource);

  TAlphaColor TermColor() const { return fTermColor; }
  TAlphaColor FillTermColor() const { return fFillTermColor; }
  // A changed colour makes the views repaint (notification code 6).
  void SetTermColor(TAlphaColor aValue);
  void SetFillTermColor(TAlphaColor aValue);
  std::int32_t BaseTermSize() const { return fTermSize; }
  std::int32_t BaseLinkGap() const { return fLinkGap; }

private:
  TKVNBaseLabel* fOwner;
  TAlphaColor fTermColor = 0xFF000000;
  TAlphaColor fFillTermColor = 0xFFFFFFFF;
  std::int32_t fTermSize = 2500;  // base units
  std::int32_t fLinkGap = 5000;   // base units
};
