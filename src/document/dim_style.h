#pragma once
// A named, numbered style of dimension items: colours, line types, heads,
// font, text placement, extension-line and spacing limits and the number
// format of the shown value. Dimension items refer to a style by its ID.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;

class TKVNDimStyle {
public:
  // Both create the style and append it to the document's style list, which
  // owns it from then on; they answer the new style. With addID the style
  // takes the next free ID; with setActive it becomes the active style.
  static TKVNDimStyle* Create(TKVNBaseLabel& aOwner, bool addID);
  static TKVNDimStyle* Create(TKVNBaseLabel& aOwner, const QString& aName, TAlphaColor aColor, TAlphaColor bColor,
                              bool addID, bool setActive);

  // ID 0 and every value but the name, prefix and strike-out back to its
  // construction value; the unit becomes the document's.
  void ResetValues();
  // ID := 1 + the largest ID among the document's other styles (at least 1).
  void NextID();
  // Copies the values the style dialog edits. ID, head colour, head size,
  // arrow opening, strike-out, extension size, prefix and the changed flag
  // are not copied. The style keeps its own document.
  void Assign(const TKVNDimStyle& aSource);

  std::int16_t ID() const { return fID; }
  const QString& Name() const { return fName; }
  void SetName(const QString& aValue) { fName = aValue; }
  bool Changed() const { return fChanged; }
  TZORUnits Units() const { return fUnit; }
  TAlphaColor DimColor() const { return fDimColor; }
  TAlphaColor FillColor() const { return fFillColor; }
  TAlphaColor ExtColor() const { return fExtColor; }
  TAlphaColor HeadColor() const { return fHeadColor; }

private:
  explicit TKVNDimStyle(TKVNBaseLabel& aOwner);
  friend class TKVNBaseLabel;  // ResetDimStyles clears the changed flags

  TKVNBaseLabel* fOwner;
  std::int16_t fID = 0;
  QString fName;
  TAlphaColor fDimColor = 0xFF808080;
  TAlphaColor fFillColor = 0xFF808080;
  TAlphaColor fExtColor = 0xFF808080;
  TAlphaColor fHeadColor = 0xFF808080;
  TZOLineType fDimLineType = TZOLineType::iiSolid;
  TZOLineType fExtLineType = TZOLineType::iiSolid;
  TZORTermType fHeadType = TZORTermType::ttFillArrow;
  std::int32_t fHeadSize = 1500;
  std::int32_t fDimPenWidth = 100;
  std::int32_t fExtPenWidth = 100;
  std::int16_t fArrowOpen = 8;  // 4..22
  bool fBold = false, fItalic = false, fUnderline = false, fStrikeout = false;
  TZORTextPos fTextPos = TZORTextPos::tpAbove;
  TZORRadialStyle fRadialStyle = TZORRadialStyle::rs01;
  QString fFontName = QStringLiteral("Arial");
  std::int32_t fFontHeight = 4000;
  TAlphaColor fFontColor = 0xFF000000;
  std::int32_t fDimBreak = 0;     // 0..10000
  std::int32_t fDimSpace = 5000;
  std::int32_t fExtGap = 1500;    // 0..min(15000, ExtSize - 1000)
  std::int32_t fExtSize = 5000;   // 2000..25000
  QString fFormat, fPrefix, fSuffix;
  TZORUnits fUnit = TZORUnits::unMM;
  std::int32_t fAscent = 0, fDescent = 0;  // kept for the drawing side, not stored
  bool fChanged = false;
};
