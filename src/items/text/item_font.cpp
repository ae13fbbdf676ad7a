/*
 * Setters pass the field and the new value to a store helper, or compare directly, and call
 * FontChanged when the stored value has changed, which leaves the reaction to the item. The
 * readers assign the fields directly and do not call FontChanged, so an item that loads its font
 * has to bring its own layout up to date afterwards.
 */
#include "items/text/item_font.h"

#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "items/text/text_common.h"

#include <nlohmann/json.hpp>

void TKVNItemFont::SetFontName(const QString& aValue)
{
  if (textitem::StoreText(fFontItem, fFontName, aValue, 1)) FontChanged(TFontPart::Name);
}

void TKVNItemFont::SetFontColor(TAlphaColor aValue)
{
  // Step number 3 is also used by italic; the two stay apart because one is a colour step and the
  // other a Boolean step.
  if (textitem::StoreColor(fFontItem, fFontColor, aValue, 3)) FontChanged(TFontPart::Color);
}

void TKVNItemFont::SetFontHeight(float aValue)
{
  // The comparison is made on the converted, limited value. With 300 mm stored, asking for 400 mm
  // gives the same height again and reports no change.
  const std::int32_t v = textitem::FontHeightFromMM(aValue);
  if (v == fFontHeight) return;
  fFontHeight = v;
  FontChanged(TFontPart::Height);
}

void TKVNItemFont::SetBold(bool aValue)
{
  if (textitem::StoreBool(fFontItem, fBold, aValue, 2)) FontChanged(TFontPart::Bold);
}

void TKVNItemFont::SetItalic(bool aValue)
{
  if (textitem::StoreBool(fFontItem, fItalic, aValue, 3)) FontChanged(TFontPart::Italic);
}

void TKVNItemFont::SetUnderline(bool aValue)
{
  if (textitem::StoreBool(fFontItem, fUnderline, aValue, 4)) FontChanged(TFontPart::Underline);
}

void TKVNItemFont::SetStrikeout(bool aValue)
{
  if (aValue == fStrikeout) return;
  fStrikeout = aValue;
  FontChanged(TFontPart::Strikeout);
}

void TKVNItemFont::WriteFontStyles(TZORBinaryWriter& bW) const
{
  // The record has no field tags, so this order must stay the same as in ReadFontStyles.
  bW.WriteBoolean(fBold);
  bW.WriteBoolean(fItalic);
  bW.WriteBoolean(fUnderline);
  bW.WriteBoolean(fStrikeout);
  bW.WriteString(fFontName);
}

void TKVNItemFont::ReadFontStyles(TZORBinaryReader& bR)
{
  fBold = bR.ReadBoolean();
  fItalic = bR.ReadBoolean();
  fUnderline = bR.ReadBoolean();
  fStrikeout = bR.ReadBoolean();
  fFontName = bR.ReadString();
}

TJSONValue TKVNItemFont::WriteFontJson() const
{
  return textitem::FontJson(fFontName, fBold, fItalic, fUnderline, fStrikeout, fFontHeight, fFontColor);
}

void TKVNItemFont::ReadFontJson(const TJSONValue& aFont)
{
  fFontName = TJSONUtils::GetString(aFont, "Name");
  fBold = TJSONUtils::GetBool(aFont, "Bold");
  fItalic = TJSONUtils::GetBool(aFont, "Italic");
  fUnderline = TJSONUtils::GetBool(aFont, "Underline");
  fStrikeout = TJSONUtils::GetBool(aFont, "Strikeout");
  fFontColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aFont, "FontColor"));
}
