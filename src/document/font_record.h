#pragma once
// The font part that layers and dimension styles store alike: the style
// flags, the height in base units, the family and the colour.

#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class TZORBinaryReader;
class TZORBinaryWriter;

namespace kvn {

struct TFontRecord {
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  std::int32_t Height = 0;  // base units
  QString Name;
  TAlphaColor Color = 0;

  // Binary: the four flags, the height (Int32), the name, the colour (UInt32).
  void Write(TZORBinaryWriter& aWriter) const;
  static TFontRecord Read(TZORBinaryReader& aReader);
  // The "Font" object: "Name", the four flags, "FontHeight" in millimetres
  // rounded to three decimals, "FontColor".
  TJSONValue Json() const;
  static TFontRecord FromJson(const TJSONValue& aFont);
};

}  // namespace kvn
