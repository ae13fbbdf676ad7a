#pragma once
// A named, numbered style of dimension items: colours, line types, heads,
// font, text placement, extension-line and spacing limits and the number
// format of the shown value. Dimension items refer to a style by its ID.

#include "document/font_record.h"
#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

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
  // Does not mark the style changed (the document is marked modified, as
  // by every setter that changes a value).
  void SetName(const QString& aValue);
  // The style was edited since the document last recalculated its dimension
  // items. Every setter but SetName sets it; loading clears it.
  bool Changed() const { return fChanged; }

  // Each of these stores a new value and marks the style changed.
  TZORUnits Units() const { return fUnit; }
  void SetUnits(TZORUnits aValue);
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue);
  const QString& Prefix() const { return fPrefix; }
  void SetPrefix(const QString& aValue);
  const QString& Suffix() const { return fSuffix; }
  void SetSuffix(const QString& aValue);
  TAlphaColor DimColor() const { return fDimColor; }
  void SetDimColor(TAlphaColor aValue);
  TAlphaColor FillColor() const { return fFillColor; }
  void SetFillColor(TAlphaColor aValue);
  TAlphaColor ExtColor() const { return fExtColor; }
  void SetExtColor(TAlphaColor aValue);
  TAlphaColor HeadColor() const { return fHeadColor; }
  void SetHeadColor(TAlphaColor aValue);
  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& aValue);
  TAlphaColor FontColor() const { return fFontColor; }
  void SetFontColor(TAlphaColor aValue);
  bool Bold() const { return fBold; }
  void SetBold(bool aValue);
  bool Italic() const { return fItalic; }
  void SetItalic(bool aValue);
  bool Underline() const { return fUnderline; }
  void SetUnderline(bool aValue);
  bool Strikeout() const { return fStrikeout; }
  void SetStrikeout(bool aValue);
  TZOLineType DimLineType() const { return fDimLineType; }
  void SetDimLineType(TZOLineType aValue);
  TZOLineType ExtLineType() const { return fExtLineType; }
  void SetExtLineType(TZOLineType aValue);
  TZORTextPos TextPos() const { return fTextPos; }
  void SetTextPos(TZORTextPos aValue);
  TZORRadialStyle RadialStyle() const { return fRadialStyle; }
  void SetRadialStyle(TZORRadialStyle aValue);
  TZORTermType HeadType() const { return fHeadType; }
  void SetHeadType(TZORTermType aValue);

  // Lengths in millimetres, clamped: pen widths 0.1 to 2, head size 0.5 to
  // 10, font height 0.8 to 15, break 0 to 10, extension size 2 to 25 (the
  // gap follows it down), extension gap 0 to min(15, size - 1); the spacing
  // is free.
  float FontHeight() const;
  void SetFontHeight(float aValue);
  float DimPenWidth() const;
  void SetDimPenWidth(float aValue);
  float ExtPenWidth() const;
  void SetExtPenWidth(float aValue);
  float DimBreak() const;
  void SetDimBreak(float aValue);
  float DimSpace() const;
  void SetDimSpace(float aValue);
  float ExtGap() const;
  void SetExtGap(float aValue);
  float ExtSize() const;
  void SetExtSize(float aValue);
  float HeadSize() const;
  void SetHeadSize(float aValue);
  // The opening of arrow heads, 4 to 22.
  std::int16_t ArrowOpen() const { return fArrowOpen; }
  void SetArrowOpen(std::int16_t aValue);

  // Base units.
  std::int32_t GetBaseFontHeight() const { return fFontHeight; }
  std::int32_t BaseDimPenWidth() const { return fDimPenWidth; }
  std::int32_t BaseExtPenWidth() const { return fExtPenWidth; }
  std::int32_t BaseDimBreak() const { return fDimBreak; }
  std::int32_t BaseDimSpace() const { return fDimSpace; }
  std::int32_t BaseExtGap() const { return fExtGap; }
  std::int32_t BaseExtSize() const { return fExtSize; }
  std::int32_t BaseHeadSize() const { return fHeadSize; }
  // Font metrics kept for the drawing side; not stored.
  std::int32_t Ascent() const { return fAscent; }
  std::int32_t Descent() const { return fDescent; }
  void SetMetrics(std::int32_t aAscent, std::int32_t aDescent)
  {
    fAscent = aAscent;
    fDescent = aDescent;
  }

  // The document's styles as their records, in list order.
  static std::vector<QByteArray> ListRecords(const TKVNBaseLabel& aOwner);
  // Puts the document's style list back as aRecords hold it, the style at
  // aActive (0-based) active: a style of an ID the list holds reads its
  // record in place, so that the items drawn in it keep pointing at it; one
  // it lacks is made again. The styles no record names leave the list; the
  // answer holds them until the items drawn in them are given others.
  static std::vector<std::unique_ptr<TKVNDimStyle>> RestoreList(TKVNBaseLabel& aOwner,
                                                                const std::vector<QByteArray>& aRecords,
                                                                std::int32_t aActive);

  // Readers clear the changed flag.
  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // Appends the style's object to aArray (the document's "DimStyles").
  void WriteJson(TJSONValue& aArray) const;
  void ReadJson(const TJSONValue& aJson);

private:
  explicit TKVNDimStyle(TKVNBaseLabel& aOwner);
  // Stores a changed value and marks the style changed and the document
  // modified.
  template <typename T>
  void Store(T& aField, const T& aValue);
  // Stores Round(aValue x 1000) clamped to aMin..aMax when it differs from
  // the field, and marks the style changed and the document modified;
  // answers whether it did.
  bool StoreMM(float aValue, std::int32_t& aField, std::int32_t aMin, std::int32_t aMax);
  // The style is changed; the document is modified when aStored (a value
  // its file keeps is new).
  void MarkChanged(bool aStored);
  kvn::TFontRecord Font() const;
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
