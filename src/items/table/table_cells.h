#pragma once
// The parts of a data table: the style and text of its header, row and
// footer cells, the columns that carry them with their data binding, width
// and laid-out lines, and the title block above the table.
//
// A column's lines: index 0 the header, 1 the single design-time row, 2 the
// footer, and from 3 on the detail rows (detail row i, from 1, at i + 2).
// The array grows with the detail rows and never shrinks below 12 records.
// Lengths are micrometres on paper; properties give them in millimetres,
// the title's height in the document unit.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseTable;
class TKVNColumn;
class TZORBinaryReader;
class TZORBinaryWriter;

using TJSONValue = nlohmann::ordered_json;

enum class TZORRowType : std::uint8_t { rwHead, rwRow, rwFoot };

// A laid-out line of a column.
struct TZORRowCol {
  std::int32_t aHeight = 0;  // micrometres
  TxtLines aLines;           // the wrapped lines of aTxt
  QString aTxt;
  bool aPrint = false;       // laid out by the renderer
  TZORRowType aType = TZORRowType::rwHead;

  void Assign(const TZORRowCol& aValue) { *this = aValue; }
};

// The style and text of one cell kind of a column. Setters that change the
// layout re-measure the owning column; the others repaint.
class TKVNTableCell {
public:
  explicit TKVNTableCell(TKVNColumn* aOwner, std::int32_t aHeight = 8000, std::int32_t aFontHeight = 6000);
  virtual ~TKVNTableCell() = default;

  virtual TJSONValue WriteJson() const;
  virtual void WriteData(TZORBinaryWriter& bW) const;
  virtual void ReadData(std::int32_t aVersion, TZORBinaryReader& bR);
  virtual void ReadJson(std::int32_t aVersion, const TJSONValue& aJson);

  // Copies the style (everything but the text) from another cell; reports
  // nothing.
  void CopyStyle(const TKVNTableCell& aCell);

  bool FillBackground() const { return fFillBack; }
  void SetFillBackground(bool aValue);
  TAlphaColor BackColor() const { return fBackColor; }
  void SetBackColor(TAlphaColor aValue);
  TZORGradient Gradient() const { return fGradient; }
  void SetGradient(TZORGradient aValue) { fGradient = aValue; }
  TAlphaColor GradientToColor() const { return fGradColor; }
  void SetGradientToColor(TAlphaColor aValue) { fGradColor = aValue; }
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  void SetHorzAlign(TZORHorzAlign aValue);
  TZORVertAlign VertAlign() const { return fVertAlign; }
  void SetVertAlign(TZORVertAlign aValue);
  TAlphaColor FontColor() const { return fFontColor; }
  // A colour with alpha 0 becomes opaque.
  void SetFontColor(TAlphaColor aValue);
  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& aValue);
  // Millimetres.
  float FontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
  void SetFontHeight(float aValue);
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  bool Bold() const { return fBold; }
  void SetBold(bool aValue);
  bool Italic() const { return fItalic; }
  void SetItalic(bool aValue);
  bool Underline() const { return fUnderline; }
  void SetUnderline(bool aValue);
  bool Strikeout() const { return fStrikeout; }
  void SetStrikeout(bool aValue);
  bool WrapText() const { return fWrapText; }
  void SetWrapText(bool aValue);
  const QString& Text() const { return fText; }
  void SetText(const QString& aValue);
  // Millimetres: the least height of a line of this kind.
  float Height() const { return static_cast<float>(fHeight) / 1000.0f; }
  void SetHeight(float aValue);
  std::int32_t BaseHeight() const { return fHeight; }
  // Line spacing, 0.2 .. 3.
  float Interline() const { return fInterline; }
  void SetInterline(float aValue);

protected:
  // The owning table re-measures this column.
  void Recalc();
  // The document repaints.
  void Repaint();

  TKVNColumn* fOwner;
  std::int32_t fHeight;
  bool fFillBack = false;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaCenter;
  bool fBold = false, fItalic = false, fUnderline = false, fStrikeout = false;
  bool fWrapText = true;
  QString fFontName = QStringLiteral("Arial");
  TAlphaColor fFontColor = 0xFF000000;
  TZORGradient fGradient = TZORGradient::grNone;
  TAlphaColor fGradColor = 0xFFFFFFFF;
  float fInterline = 1.0f;
  std::int32_t fFontHeight;
  QString fText;
};

// The header cell: its heading text, a border and whether it shows.
class TKVNColumnHeader : public TKVNTableCell {
public:
  using TKVNTableCell::TKVNTableCell;
  TJSONValue WriteJson() const override;
  void WriteData(TZORBinaryWriter& bW) const override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // CopyStyle, and the border and visibility.
  void CopyStyle(const TKVNColumnHeader& aHeader);

  TAlphaColor BorderColor() const { return fBorderColor; }
  void SetBorderColor(TAlphaColor aValue) { fBorderColor = aValue; }
  float PenWidth() const { return static_cast<float>(fPenWidth) / 1000.0f; }
  void SetPenWidth(float aValue);
  bool Visible() const { return fVisible; }
  void SetVisible(bool aValue) { fVisible = aValue; }

private:
  TAlphaColor fBorderColor = 0xFF000000;
  std::int32_t fPenWidth = 100;
  bool fVisible = true;
};

// The style of the detail rows.
class TKVNColumnRow : public TKVNTableCell {
public:
  using TKVNTableCell::TKVNTableCell;
};

// The footer cell: the aggregate it shows and its number format.
class TKVNColumnFooter : public TKVNTableCell {
public:
  using TKVNTableCell::TKVNTableCell;
  TJSONValue WriteJson() const override;
  void WriteData(TZORBinaryWriter& bW) const override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;

  TZORFooter Footer() const { return fFooter; }
  // Re-measures every column.
  void SetFooter(TZORFooter aValue);
  TAlphaColor BorderColor() const { return fBorderColor; }
  void SetBorderColor(TAlphaColor aValue);
  float PenWidth() const { return static_cast<float>(fPenWidth) / 1000.0f; }
  void SetPenWidth(float aValue);
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue) { fFormat = aValue; }

private:
  TZORFooter fFooter = TZORFooter::foNone;
  TAlphaColor fBorderColor = 0xFF000000;
  std::int32_t fPenWidth = 100;
  QString fFormat;
};

class TKVNColumn {
public:
  static constexpr std::size_t kMinLines = 12;

  // Appended to the table's columns by the table.
  explicit TKVNColumn(TKVNBaseTable* aOwner);

  TKVNBaseTable* Table() const { return fOwner; }
  TKVNColumnHeader& ColumnHead() { return fColumnHead; }
  TKVNColumnRow& ColumnRow() { return fColumnRow; }
  TKVNColumnFooter& ColumnFoot() { return fColumnFoot; }
  const TKVNColumnHeader& ColumnHead() const { return fColumnHead; }
  const TKVNColumnRow& ColumnRow() const { return fColumnRow; }
  const TKVNColumnFooter& ColumnFoot() const { return fColumnFoot; }

  float Percent() const { return fPercent; }
  // The width rule: the other columns that are not fixed give or take the
  // difference, in equal shares; inside a batch of changes the value is
  // stored as it comes.
  void SetPercent(float aValue);
  bool FixedWidth() const { return fFixedWidth; }
  void SetFixedWidth(bool aValue) { fFixedWidth = aValue; }
  const QString& Field() const { return fField; }
  void SetField(const QString& aValue) { fField = aValue; }
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue) { fFormat = aValue; }

  // Measured font metrics by cell kind: aType 1 header, 2 row, 3 footer.
  std::int32_t AscFont(std::uint16_t aType) const;
  std::int32_t DescFont(std::uint16_t aType) const;
  std::int32_t UndFont(std::uint16_t aType) const;
  double RatFont(std::uint16_t aType) const;
  void FontSettings(std::uint16_t aType, std::int32_t aAsc, std::int32_t aDesc, std::int32_t aPosU, double aRat);
  // The least height of a line of the kind (2 row, 3 footer, else header),
  // with aCheckFont at least its font height.
  std::int32_t BaseHeight(std::uint16_t aType, bool aCheckFont) const;

  // Lines: copies in and out; an index beyond the lines grows them on
  // writing and reads as an empty line.
  void SetData(std::int32_t aIndex, const TZORRowCol& aData);
  TZORRowCol GetLineTxt(std::int32_t aIndex) const;
  const TZORRowCol* Line(std::int32_t aIndex) const;
  void SetLineText(const QString& aText, std::int32_t aIndex);
  std::int32_t LineCapacity() const { return static_cast<std::int32_t>(fLines.size()); }
  void ResetPrint();
  // At least aCount lines (never fewer than 12); the printed marks of the
  // detail lines cleared.
  void PrepareLines(std::int32_t aCount);
  // 1-based position in the table, -1 when not there.
  std::int32_t ColumnIndex() const;

  void WriteData(TZORBinaryWriter& bW) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR);
  // Appends the column's object to aArray.
  void WriteJson(TJSONValue& aArray) const;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson);

private:
  friend class TKVNBaseTable;  // shares the widths out
  TZORRowCol* WritableLine(std::int32_t aIndex);

  TKVNBaseTable* fOwner;
  float fPercent = 0;
  bool fFixedWidth = false;
  TKVNColumnHeader fColumnHead;
  TKVNColumnRow fColumnRow;
  TKVNColumnFooter fColumnFoot;
  QString fField;
  QString fFormat;
  std::vector<TZORRowCol> fLines;
  struct TMetrics {
    std::int32_t Asc = 0, Des = 0, Und = 0;
    double Rat = 1.0;
  };
  TMetrics fHead, fRow, fFoot;
};

// The title block above the table.
class TKVNBaseTitle {
public:
  explicit TKVNBaseTitle(TKVNBaseTable* aOwner);

  TJSONValue WriteJson() const;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson);
  void WriteData(TZORBinaryWriter& bW) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR);

  bool Visible() const { return fVisible; }
  void SetVisible(bool aValue);
  bool FillBackground() const { return fFillBack; }
  void SetFillBackground(bool aValue);
  TAlphaColor BackColor() const { return fBackColor; }
  void SetBackColor(TAlphaColor aValue);
  TAlphaColor FontColor() const { return fFontColor; }
  void SetFontColor(TAlphaColor aValue);
  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& aValue);
  // Millimetres.
  float FontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
  void SetFontHeight(float aValue);
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  bool Bold() const { return fBold; }
  void SetBold(bool aValue);
  bool Italic() const { return fItalic; }
  void SetItalic(bool aValue);
  bool Underline() const { return fUnderline; }
  void SetUnderline(bool aValue);
  bool Strikeout() const { return fStrikeout; }
  void SetStrikeout(bool aValue);
  const QString& Text() const { return fText; }
  void SetText(const QString& aValue);
  // Document unit.
  float Height() const;
  void SetHeight(float aValue);
  std::int32_t BaseHeight() const { return fHeight; }
  std::int32_t BaseAscent() const { return fAscent; }
  std::int32_t BaseDescent() const { return fDescent; }
  double Ratio() const { return fRatio; }
  const TxtLines& Lines() const { return fLines; }
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  void SetHorzAlign(TZORHorzAlign aValue);
  TZORVertAlign VertAlign() const { return fVertAlign; }
  void SetVertAlign(TZORVertAlign aValue);
  float Interline() const { return fInterline; }
  void SetInterline(float aValue);

  // The measured font (aWidth is not used) and the wrapped lines.
  void SetBaseSize(std::int32_t aWidth, std::int32_t aAscent, std::int32_t aDescent, double aRatio);
  void SetLines(const TxtLines& aValue) { fLines = aValue; }

private:
  void Recalc();
  void Repaint();

  TKVNBaseTable* fOwner;
  bool fVisible = false;
  std::int32_t fHeight = 5000;
  bool fFillBack = false;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fBold = false, fItalic = false, fUnderline = false, fStrikeout = false;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
  QString fFontName = QStringLiteral("Arial");
  TAlphaColor fFontColor = 0xFF000000;
  QString fText;
  float fInterline = 1.0f;
  TxtLines fLines;
  std::int32_t fFontHeight = 4000;
  std::int32_t fAscent = 0, fDescent = 0;
  double fRatio = 1.0;
};
