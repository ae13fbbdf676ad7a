#pragma once
// The one font of an item's label (family, height, styles, colour) and the
// IZORFont getters and setters over it, for the items whose font behaves
// alike. Name, colour, bold, italic and underline record their undo steps
// (text 1, colour 3, Boolean 2, 3, 4); height and strike-out record none.
// After a change the item is told which part changed, so that it lays itself
// out again, repaints, or only marks itself changed, as its kind needs.
// Height in millimetres and the interline are the item's own.

#include "foundation/interfaces.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>

class TKVNBaseItem;
class TZORBinaryReader;
class TZORBinaryWriter;

using TJSONValue = nlohmann::ordered_json;

class TKVNItemFont : public IZORFont {
public:
  QString GetFontName() override { return fFontName; }
  bool GetBold() override { return fBold; }
  bool GetItalic() override { return fItalic; }
  bool GetUnderline() override { return fUnderline; }
  TAlphaColor GetFontColor() override { return fFontColor; }
  void SetFontName(const QString& aValue) override;
  void SetFontColor(TAlphaColor aValue) override;
  // Millimetres, held between 1 and 300 mm.
  void SetFontHeight(float aValue) override;
  void SetBold(bool aValue) override;
  void SetItalic(bool aValue) override;
  void SetUnderline(bool aValue) override;
  void SetStrikeout(bool aValue) override;

protected:
  enum class TFontPart : std::uint8_t { Name, Height, Bold, Italic, Underline, Strikeout, Color };
  // Family, height and weight or slant change what the text measures;
  // underline, strike-out and colour only how it looks.
  static bool Measures(TFontPart aPart)
  {
    return aPart == TFontPart::Name || aPart == TFontPart::Height || aPart == TFontPart::Bold ||
           aPart == TFontPart::Italic;
  }

  // aItem is the item itself, on which the undo steps are recorded.
  TKVNItemFont(TKVNBaseItem& aItem, std::int32_t aHeight) : fFontItem(aItem), fFontHeight(aHeight) {}

  // Called after a part took a new value (never for an unchanged one).
  virtual void FontChanged(TFontPart aPart) = 0;

  // The run every item's binary record shares: bold, italic, underline,
  // strike-out, then the family. Height and colour stand where each record
  // has them.
  void WriteFontStyles(TZORBinaryWriter& bW) const;
  void ReadFontStyles(TZORBinaryReader& bR);
  // The "Font" object of the JSON records (textitem::FontJson).
  TJSONValue WriteFontJson() const;
  // Family, styles and colour from the "Font" object of a JSON record, as
  // stored; the height is the item's to read.
  void ReadFontJson(const TJSONValue& aFont);

  bool fBold = false, fItalic = false, fUnderline = false, fStrikeout = false;
  QString fFontName = QStringLiteral("Arial");
  TAlphaColor fFontColor = 0xFF000000;

private:
  TKVNBaseItem& fFontItem;

protected:
  std::int32_t fFontHeight;  // micrometres
};
