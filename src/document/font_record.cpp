/*
 * Carries a font record to and from two forms: a binary run whose fields are known only by
 * position, and a JSON object whose fields are found by key. A change to one side of either pair
 * needs its match on the other.
 */
#include "document/font_record.h"

#include "foundation/binary_stream.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

namespace kvn {

void TFontRecord::Write(TZORBinaryWriter& aWriter) const
{
  // No version or field count goes in, so moving a field makes records already stored misread.
  aWriter.WriteBoolean(Bold);
  aWriter.WriteBoolean(Italic);
  aWriter.WriteBoolean(Underline);
  aWriter.WriteBoolean(Strikeout);
  aWriter.WriteInt32(Height);
  aWriter.WriteString(Name);
  aWriter.WriteUInt32(Color);
}

TFontRecord TFontRecord::Read(TZORBinaryReader& aReader)
{
  TFontRecord f;
  f.Bold = aReader.ReadBoolean();
  f.Italic = aReader.ReadBoolean();
  f.Underline = aReader.ReadBoolean();
  f.Strikeout = aReader.ReadBoolean();
  f.Height = aReader.ReadInt32();
  f.Name = aReader.ReadString();
  f.Color = aReader.ReadUInt32();
  return f;
}

TJSONValue TFontRecord::Json() const
{
  TJSONValue j = TJSONValue::object();
  j["Name"] = Name.toStdString();
  j["Bold"] = Bold;
  j["Italic"] = Italic;
  j["Underline"] = Underline;
  j["Strikeout"] = Strikeout;
  // A height of 12.3456 mm is kept as 12.346.
  j["FontHeight"] = num::RoundTo(BaseToMM(Height), 3);
  j["FontColor"] = TJSONUtils::SetAlphaColor(Color);
  return j;
}

TFontRecord TFontRecord::FromJson(const TJSONValue& aFont)
{
  using U = TJSONUtils;
  TFontRecord f;
  f.Name = U::GetString(aFont, "Name");
  f.Bold = U::GetBool(aFont, "Bold");
  f.Italic = U::GetBool(aFont, "Italic");
  f.Underline = U::GetBool(aFont, "Underline");
  f.Strikeout = U::GetBool(aFont, "Strikeout");
  // Clamping keeps an oversized height at the Int32 limit instead of overflowing.
  f.Height = num::ClampToInt32(MMToBase(static_cast<float>(U::GetFloat(aFont, "FontHeight"))));
  f.Color = U::GetAlphaColor(U::GetObject(aFont, "FontColor"));
  return f;
}

}  // namespace kvn
