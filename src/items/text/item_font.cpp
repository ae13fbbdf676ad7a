#include "items/text/item_font.h"

#include "items/text/text_common.h"

void TKVNItemFont::SetFontName(const QString& aValue)
{
  if (textitem::StoreText(fFontItem, fFontName, aValue, 1)) FontChanged(TFontPart::Name);
}

void TKVNItemFont::SetFontColor(TAlphaColor aValue)
{
  if (textitem::StoreColor(fFontItem, fFontColor, aValue, 3)) FontChanged(TFontPart::Color);
}

void TKVNItemFont::SetFontHeight(float aValue)
{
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
