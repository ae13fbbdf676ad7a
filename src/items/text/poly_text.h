#pragma once
// The poly-text item: an ordered list of elements, each a run of text with its
// own font and colour, holding a fixed text or a binding to a data field and
// optionally led by a GS1 application identifier. By PolyType the item shows
// the runs side by side on one line, or joins their texts into the content of
// one linear barcode, QR code or DataMatrix symbol.
//
// Point 1 is the anchor; point 2 follows from the content (the measured runs,
// or the code box) and the paddings. The bounds are that box placed at the
// anchor by the alignments and turned by the angle. A linear code is always
// placed as top-aligned.
//
// Code content: each element's text in list order. Where the code carries
// GS1 data (an identifier on the element), a variable-length identifier's
// value that is not the last element is ended by a separator, so that a
// scanner splits the fields where they end: FNC1 in GS1-128 and the GS
// character in QR and DataMatrix. Fixed-length identifiers need none.
//
// An encoder that refuses the content never raises: the item stays loaded,
// is marked invalid with the reason in CodeProblem and shows no symbol.
//
// Lengths of the item's own (font heights, paddings, radius, module sizes,
// measured widths) are micrometres on paper; positions and bounds are base
// units, which carry the drawing scale.

#include "document/base_item.h"
#include "document/item_services.h"
#include "foundation/interfaces.h"
#include "items/barcode/datamatrix_encoder.h"
#include "items/barcode/qr_encoder.h"
#include "items/text/text_common.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBasePoly;

// One run of styled text of a poly-text item, with its measured size.
class TKVNBaseData {
public:
  explicit TKVNBaseData(TKVNBasePoly& aOwner) : fOwner(&aOwner) {}
  virtual ~TKVNBaseData() = default;
  TKVNBaseData(const TKVNBaseData&) = delete;
  TKVNBaseData& operator=(const TKVNBaseData&) = delete;

  TKVNBasePoly& Owner() const { return *fOwner; }

  // Setters store a different value and tell the owner: the values the run is
  // measured by ask for a layout, the others for a repaint. No undo step.
  bool FillBackground() const { return fFillBack; }
  void SetFillBackground(bool aValue);
  TAlphaColor BackColor() const { return fBackColor; }
  void SetBackColor(TAlphaColor aValue);
  bool Bold() const { return fBold; }
  void SetBold(bool aValue);
  bool Italic() const { return fItalic; }
  void SetItalic(bool aValue);
  bool Underline() const { return fUnderline; }
  void SetUnderline(bool aValue);
  bool Strikeout() const { return fStrikeout; }
  void SetStrikeout(bool aValue);
  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& aValue);
  TAlphaColor FontColor() const { return fFontColor; }
  void SetFontColor(TAlphaColor aValue);
  const QString& Text() const { return fText; }
  void SetText(const QString& aValue);
  // Millimetres; stored rounded to micrometres between 1 and 300 mm.
  float FontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
  void SetFontHeight(float aValue);
  std::int32_t GetBaseFontHeight() const { return fFontHeight; }
  TZORTextFont Font() const { return {fFontName, fFontHeight, fBold, fItalic}; }

  // The measured run, micrometres (the document unit for Width and Height).
  void SetBaseSize(std::int32_t aWidth, std::int32_t aAscent, std::int32_t aDescent, double aRatio);
  std::int32_t BaseWidth() const { return fWidth; }
  std::int32_t BaseAscent() const { return fAscent; }
  std::int32_t BaseDescent() const { return fDescent; }
  std::int32_t BaseHeight() const { return fAscent + fDescent; }
  float Width() const;
  float Height() const;
  double Ratio() const { return fRatio; }

  virtual void ReadJson(std::int32_t aVersion, const TJSONValue& aJson);
  virtual void WriteData(TZORBinaryWriter& bW) const;
  virtual void ReadData(std::int32_t aVersion, TZORBinaryReader& bR);
  // Appends the element's object to aArray.
  virtual void WriteJson(TJSONValue& aArray) const;

protected:
  void FillJson(TJSONValue& aJson) const;
  void Changed(bool aRecalc);

  TKVNBasePoly* fOwner;  // not owned
  bool fFillBack = false;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fBold = false;
  bool fItalic = false;
  bool fUnderline = false;
  bool fStrikeout = false;
  QString fFontName = QStringLiteral("Arial");
  TAlphaColor fFontColor = 0xFF000000;
  QString fText;
  std::int32_t fFontHeight = 6000;
  std::int32_t fWidth = 0;
  std::int32_t fAscent = 0;
  std::int32_t fDescent = 0;
  double fRatio = 1.0;
};

// An element with its data binding, its application identifier and format.
class TKVNDataPoly : public TKVNBaseData {
public:
  using TKVNBaseData::TKVNBaseData;

  bool AddParenthesis() const { return fAddPar; }
  void SetAddParenthesis(bool aValue);
  const QString& Field() const { return fField; }
  // A leading "@" (counter), "{" (JSON), "~" (field) or "?" (asked value)
  // binds and is removed; any other text, or one holding the list text
  // "Unassign", removes the binding and clears the field.
  void SetField(const QString& aValue);
  // The field with the prefix of its binding.
  QString SymFiled() const;
  TZORFillType FillType() const { return fFillType; }
  const QString& IA() const { return fIA; }
  void SetIA(const QString& aValue);
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue) { fFormat = aValue; }
  // Bound: a fill type and a field.
  bool IsBound() const { return aIsData; }

  // The identifier (in parentheses with AddParenthesis), then the text; while
  // the document prints, a bound element's current data value instead of the
  // text (nothing when the data cannot deliver it).
  QString ResText() const;
  // The same, printing (aPrinting) or not whatever the document's state:
  // printers call it for the label they print.
  QString ResText(bool aPrinting) const;

  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) const override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR) override;
  void WriteJson(TJSONValue& aArray) const override;

private:
  bool fAddPar = false;
  QString fField;
  TZORFillType fFillType = TZORFillType::ftNone;
  QString fIA;
  QString fFormat;
  bool aIsData = false;
};

namespace polytext {

// Whether a GS1 application identifier's data field has a predefined length
// (the identifiers led by 00-04, 11-20, 31-36 and 41): such a field needs
// no separator after it. An empty or unknown identifier is variable-length.
bool FixedLengthAI(const QString& aIA);

// The separator that ends a variable-length field inside a code: GS (0x1D).
// GS1-128 encodes it as FNC1.
inline constexpr char16_t kGS = 0x1D;

}  // namespace polytext

class TKVNBasePoly : public TKVNBaseItem,
                     public IZORBarcode,
                     public IZORBar1D2D,
                     public IZORBack,
                     public IZORAngle,
                     public IZORRadio,
                     public IZORAlign,
                     public IZORPadding,
                     public IZORCodeCheck,
                     public IZORTextMeasure {
public:
  // No elements, text mode, Code 39 settings for a linear code, 0.3 mm
  // modules and 10 mm bars, factor 3, filled white, no frame line.
  TKVNBasePoly(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBasePoly(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);
  ~TKVNBasePoly() override;

  // ------------------------------------------------------------ elements

  std::int32_t ItemCount() const { return static_cast<std::int32_t>(fItems.size()); }
  // A new last element with aText, bound to aField as SetField binds; it takes the
  // font, styles and colour of the element before it. Then a layout.
  TKVNDataPoly* AddElement(const QString& aText, const QString& aField);
  // The element at the 1-based index; nil for 0 and above ItemCount. A
  // negative index raises EArgumentOutOfRange.
  TKVNDataPoly* GetItem(std::int32_t aIndex) const;
  // Deletes the element at the 1-based index; outside 1 to ItemCount raises
  // EArgumentOutOfRange and changes nothing.
  void Remove(std::int32_t aIndex);
  // Swaps the elements at two 0-based positions; outside the list raises
  // EArgumentOutOfRange.
  void Exchange(std::int32_t aIndex1, std::int32_t aIndex2);
  // An element changed: a layout (aRecalc) or a repaint.
  void ElementChanged(bool aRecalc);

  // ------------------------------------------------------------ code content

  // Every element's ResText in list order, nothing between them.
  QString GetCodeText() const;
  // The same in the code page of 8-bit codes (characters it lacks are '?').
  QByteArray GetAnsiCodeText() const;
  // The content the item's code encodes: GetCodeText with the separators
  // after variable-length GS1 fields where the code type takes them (GS1-128,
  // QR, DataMatrix); the plain text otherwise.
  QString CodeContent() const;
  QString CodeContent(bool aPrinting) const;
  // fCode := the content in the code page for the code types; cleared for
  // text.
  void UpdateCode();
  // Encodes the QR or DataMatrix symbol from the content and sizes the box;
  // an encoder refusal leaves no symbol and the item invalid.
  void Encode2DCode();
  // Validates, prepares and patterns aContent as a linear code of the item's
  // symbology (parentheses dropped for the Code 128 family). False with the
  // reason in aProblem when it cannot be encoded.
  bool PrepareCode(const QByteArray& aContent, QByteArray& aCCode, QByteArray& aPattern, TZOR128AutoType& aPlan,
                   QString& aProblem) const;
  // The code box, paddings included (micrometres): stored and answered.
  std::int32_t CalcCodeHeight(std::int32_t aRows);
  std::int32_t CalcCodeWidth(const QByteArray& aPattern, bool aRebuild, std::int32_t aCols);
  // Holds the factor in the symbology's range (linear) or at 0 and above (QR).
  void CheckFactor();

  const QByteArray& BarCode() const { return fCode; }
  const QByteArray& CCode() const { return fCCode; }
  const QByteArray& DrCode() const { return fDrCode; }
  // The text a linear code shows under its bars: its content without
  // separators.
  static QByteArray ShownDigits(const QByteArray& aCode);
  bool IsValid() const { return fIsValid; }
  QString CodeProblem() override { return fProblem; }
  // Why the last print of the item printed no code; empty after a good print.
  const QString& PrintProblem() const { return fPrintProblem; }
  std::int32_t ModuleRows() const { return fRows; }
  std::int32_t ModuleColumns() const { return fCols; }
  bool ModuleDark(std::int32_t aRow, std::int32_t aColumn) const;
  std::int32_t CodeWidth() const { return fBarCodeWidth; }
  std::int32_t CodeHeight() const { return fBarCodeHeight; }
  double FontRatio() const { return fRatio; }

  // ------------------------------------------------------------ properties

  TZORPolyType PolyType() const { return fType; }
  // Text clears the code; a linear code starts with 10 mm bars of 0.3 mm,
  // top-aligned; QR and DataMatrix with 0.3 mm modules. Then a layout.
  void SetPolyType(TZORPolyType aValue);
  TZORBarType CodeType() const { return fCodeType; }
  void SetCodeType(TZORBarType aValue);
  bool Checksum() const { return fCheckSum; }
  void SetChecksum(bool aValue);
  bool ShowNumber() const { return fShowNumber; }
  void SetShowNumber(bool aValue);
  TZORCheckType CheckType() const { return fCheckType; }
  TZOR128AutoType E128Auto() const { return f128Auto; }
  TQRCodeEncoding Encoding() const { return fEncoding; }
  void SetEncoding(TQRCodeEncoding aValue);
  TECC200Size DMSize() const { return fDMSize; }
  TECC200Shape DMShape() const { return fDMShape; }
  // The data source as stored: a leading "¬" names the document's own data,
  // anything else a detail source.
  const QString& SymData() const { return fData; }
  QString GetData() const { return fData.mid(1); }
  void SetData(const QString& aValue) { fData = aValue; }
  float Distance() const { return static_cast<float>(fDistance) / 1000.0f; }
  void SetDistance(float aValue);
  std::int32_t BasePaddingX() const { return fPaddingX; }
  std::int32_t BasePaddingY() const { return fPaddingY; }
  std::int32_t BaseBarWidth() const { return fBarWidth; }
  std::int32_t BaseBarHeight() const { return fBarHeight; }
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  // The vertical alignment the item is placed by: always top for a linear
  // code.
  TZORVertAlign VertAlign() const;
  TAlphaColor BackColor() const { return fBackColor; }
  bool Filled() const { return fFill; }
  // The corner radius in millimetres.
  float GetRadioMM() const { return static_cast<float>(fRadio) / 1000.0f; }
  // Sum of the measured element widths, tallest element, micrometres.
  std::int32_t LineWidth() const;
  std::int32_t LineHeight() const;

  // ------------------------------------------------------------ interfaces

  // IZORBarcode and IZORBar1D2D: module or bar sizes in millimetres, each
  // change with a float undo command (index 0 width, 1 height, 2 factor).
  float GetBarWidth() override { return static_cast<float>(fBarWidth) / 1000.0f; }
  float GetBarHeight() override { return static_cast<float>(fBarHeight) / 1000.0f; }
  float GetPaddingX() override { return static_cast<float>(fPaddingX) / 1000.0f; }
  float GetPaddingY() override { return static_cast<float>(fPaddingY) / 1000.0f; }
  float GetBarWidthFactor() override { return fFactor; }
  TZORHorzAlign GetHorzAlign() override { return fHorzAlign; }
  TZORAngle GetAngle() override { return fAngle; }
  // The first element's font height (3 mm without elements) and name.
  float GetFontHeight() override;
  bool GetShowNumber() override { return fShowNumber; }
  TZORBarType GetCodeType() override { return fCodeType; }
  std::string GetCCode() override { return ShownDigits(fCode).toStdString(); }
  std::string GetDrCode() override { return fDrCode.toStdString(); }
  std::string GetBarCode() override { return GetAnsiCodeText().toStdString(); }
  QString GetFontName() override;
  float GetDrawValue(std::int32_t dpi, float aValue) override;
  std::int32_t GetPrintValue(std::int32_t dpi, float aValue) override;
  void SetBarWidthFactor(float aValue) override;
  void SetBarHeight(float aValue) override;
  void SetBarWidth(float aValue) override;

  // IZORBack: colour index 2 and Boolean index 1 undo steps.
  TAlphaColor GetBackColor() override { return fBackColor; }
  bool GetFilled() override { return fFill; }
  void SetFilled(bool aValue) override;
  void SetBackColor(TAlphaColor aValue) override;

  void SetAngle(TZORAngle aValue) override;

  // IZORRadio: millimetres; at most half the tallest measured element, 0
  // when none was measured.
  float GetRadio() override { return GetRadioMM(); }
  std::int32_t GetBaseRadio() override { return fRadio; }
  void SetBaseRadio(std::int32_t aValue) override;
  void SetRadio(float aValue) override;

  TZORVertAlign GetVertAlign() override { return VertAlign(); }
  void SetHorzAlign(TZORHorzAlign aValue) override;
  void SetVertAlign(TZORVertAlign aValue) override;

  // Negative values become 0.
  void SetPaddingX(float aValue) override;
  void SetPaddingY(float aValue) override;

  // ------------------------------------------------------------ item operations

  float GetPosX() override;
  float GetPosY() override;
  bool GetIsData() override;
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void CalcBounds() override;
  void PointsChanged() override;
  // Bound elements show the current data value.
  void RefreshData() override;
  // Text: measures every run; linear code: validates, prepares and patterns
  // the content; 2D: encodes. Then sizes and places the box.
  void Recalc(std::uint8_t aMode) override;
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The poly-text rows: data source, kind, symbology and bars.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;

  // The element list, in order.
  const std::vector<std::unique_ptr<TKVNDataPoly>>& Items() const { return fItems; }

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  bool KeepsDirection() const override { return true; }
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  // Validity of the code and its reason.
  void SetValidity(bool aValid, const QString& aProblem = QString());
  // After a read: the code, the symbol, the factor and a layout.
  void AfterRead();

  std::vector<std::unique_ptr<TKVNDataPoly>> fItems;
  std::int32_t fPaddingX = 0;
  std::int32_t fPaddingY = 0;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
  QString fData;
  TZORPolyType fType = TZORPolyType::poText;
  std::int32_t fBarWidth = 300;
  std::int32_t fDistance = 0;  // stored and written only
  std::int32_t fBarHeight = 10000;
  std::int32_t fRadio = 0;
  bool fShowNumber = true;
  bool fCheckSum = false;
  TZORCheckType fCheckType = TZORCheckType::ctMod10;  // stored and written only
  TZORBarType fCodeType = TZORBarType::btCODE39;
  float fFactor = 3.0f;
  TZOR128AutoType f128Auto = TZOR128AutoType::at128None;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fFill = true;
  QByteArray fCode;
  QByteArray fCCode;
  QByteArray fDrCode;
  std::int32_t fRows = 0;
  std::int32_t fCols = 0;
  TQRCodeEncoding fEncoding = TQRCodeEncoding::Automatic;
  TByteMatrix fDataQR;
  TECC200Size fDMSize = TECC200Size::ecc200_Autosize;  // stored and written only
  TECC200Shape fDMShape = TECC200Shape::ecc200_Square;
  std::vector<std::uint8_t> fDataM;
  bool fIsValid = false;
  QString fProblem;
  QString fPrintProblem;  // set by the renderer's Print
  std::int32_t fBarCodeWidth = 0;
  std::int32_t fBarCodeHeight = 0;
  double fRatio = 1.0;

private:
  void Init();
  void SetPadding(std::int32_t& aField, float aValue);
  // The code box follows the module or bar sizes.
  void CodeSizeChanged();
};
