#pragma once
// Per-document defaults of line terminators (colour, fill colour, size) and
// the gap that connector links keep from the shapes they join.

#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <cstdint>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

class TKVNSettings {
public:
  explicit TKVNSettings(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

  // Copies the four values; the settings keep their own document.
  void Assign(const TKVNSettings& aSource);

  TAlphaColor TermColor() const { return fTermColor; }
  TAlphaColor FillTermColor() const { return fFillTermColor; }
  // A changed colour makes the views repaint (noRepaint).
  void SetTermColor(TAlphaColor aValue);
  void SetFillTermColor(TAlphaColor aValue);
  // Millimetres on paper: read divided by the drawing scale, written without
  // it. The terminator size is at least 0.5 mm, the gap at least 0.
  float TermSize() const;
  void SetTermSize(float aValue);
  float LinkGap() const;
  void SetLinkGap(float aValue);
  std::int32_t BaseTermSize() const { return fTermSize; }
  std::int32_t BaseLinkGap() const { return fLinkGap; }

  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // Stores the "Settings" object in aParent.
  void WriteJson(TJSONValue& aParent) const;
  // Every value goes through its setter.
  void ReadJson(const TJSONValue& aJson);

private:
  TKVNBaseLabel* fOwner;
  TAlphaColor fTermColor = 0xFF000000;
  TAlphaColor fFillTermColor = 0xFFFFFFFF;
  std::int32_t fTermSize = 2500;  // base units
  std::int32_t fLinkGap = 5000;   // base units
};
