#include "document/dim_style.h"

#include "document/base_label.h"
#include "foundation/msg.h"

#include <algorithm>
#include <memory>

TKVNDimStyle::TKVNDimStyle(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

TKVNDimStyle* TKVNDimStyle::Create(TKVNBaseLabel& aOwner, bool addID)
{
  std::unique_ptr<TKVNDimStyle> style(new TKVNDimStyle(aOwner));
  style->fName = TKVNMsg::GetPropValue(QStringLiteral("Default"));
  style->ResetValues();
  if (addID) style->NextID();
  TKVNDimStyle* raw = style.get();
  aOwner.fDimStyles.push_back(std::move(style));
  return raw;
}

TKVNDimStyle* TKVNDimStyle::Create(TKVNBaseLabel& aOwner, const QString& aName, TAlphaColor aColor,
                                   TAlphaColor bColor, bool addID, bool setActive)
{
  std::unique_ptr<TKVNDimStyle> style(new TKVNDimStyle(aOwner));
  style->fName = aName;
  style->ResetValues();
  style->fDimColor = aColor;
  style->fExtColor = aColor;
  style->fFillColor = bColor;
  if (addID) style->NextID();
  TKVNDimStyle* raw = style.get();
  aOwner.fDimStyles.push_back(std::move(style));
  if (setActive) aOwner.fActiveDimStyle = static_cast<std::int32_t>(aOwner.fDimStyles.size()) - 1;
  return raw;
}

void TKVNDimStyle::ResetValues()
{
  fID = 0;
  fDimColor = fFillColor = fExtColor = fHeadColor = 0xFF808080;
  fDimLineType = fExtLineType = TZOLineType::iiSolid;
  fHeadType = TZORTermType::ttFillArrow;
  fHeadSize = 1500;
  fDimPenWidth = fExtPenWidth = 100;
  fArrowOpen = 8;
  fBold = fItalic = fUnderline = false;
  fFontName = QStringLiteral("Arial");
  fFontHeight = 4000;
  fFontColor = 0xFF000000;
  fTextPos = TZORTextPos::tpAbove;
  fRadialStyle = TZORRadialStyle::rs01;
  fDimBreak = 0;
  fDimSpace = 5000;
  fExtGap = 1500;
  fExtSize = 5000;
  fFormat.clear();
  fSuffix.clear();
  fUnit = fOwner->Units();
}

void TKVNDimStyle::NextID()
{
  std::int16_t largest = 0;
  for (const auto& s : fOwner->fDimStyles)
    if (s.get() != this) largest = std::max(largest, s->fID);
  fID = static_cast<std::int16_t>(largest + 1);
}

void TKVNDimStyle::Assign(const TKVNDimStyle& aSource)
{
  if (&aSource == this) return;
  fName = aSource.fName;
  fDimColor = aSource.fDimColor;
  fFillColor = aSource.fFillColor;
  fExtColor = aSource.fExtColor;
  fDimLineType = aSource.fDimLineType;
  fExtLineType = aSource.fExtLineType;
  fHeadType = aSource.fHeadType;
  fDimPenWidth = aSource.fDimPenWidth;
  fExtPenWidth = aSource.fExtPenWidth;
  fBold = aSource.fBold;
  fItalic = aSource.fItalic;
  fUnderline = aSource.fUnderline;
  fFontHeight = aSource.fFontHeight;
  fFontName = aSource.fFontName;
  fFontColor = aSource.fFontColor;
  fTextPos = aSource.fTextPos;
  fRadialStyle = aSource.fRadialStyle;
  fDimBreak = aSource.fDimBreak;
  fDimSpace = aSource.fDimSpace;
  fExtGap = aSource.fExtGap;
  fFormat = aSource.fFormat;
  fSuffix = aSource.fSuffix;
  fUnit = aSource.fUnit;
}
