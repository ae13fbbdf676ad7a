#pragma once
// The 1D barcode item (type code 12): one linear code of any of the 23
// symbologies, with its human-readable line under the bars. Its size follows
// the bar pattern: the width is the pattern's width plus both side paddings,
// the height the bar height plus both vertical paddings and, with the digits
// shown, the digit line's ascent and descent.
//
// The layout (Recalc, modes 1 and 2) measures the digit font, validates and
// prepares the code and builds the bar pattern; an invalid code keeps the
// previous pattern and is 60 modules wide. The renderer fills in the font
// measurement; the model estimates it from the font height.

#include "items/barcode/code_item.h"

class TKVNBaseBarcode : public TKVNBaseCode, public IZORBar1D2D, public IZORBarcode {
public:
  // Code 39, 0.3 mm modules, 10 mm bars, 3 mm side padding, Arial 3 mm
  // digits shown, no check character, factor 3.0; no code until a layout.
  TKVNBaseBarcode(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseBarcode(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties

  // The code as a byte string of the code page (characters it lacks are '?').
  QByteArray BarCode() const;
  void SetBarCode(const QByteArray& aValue);
  TZORBarType CodeType() const { return fCodeType; }
  // Stores a different symbology, clamps the factor for it and lays out.
  void SetCodeType(TZORBarType aValue);
  TZORCheckType CheckType() const { return fCheckType; }
  bool Checksum() const { return fCheckSum; }
  void SetChecksum(bool aValue);
  bool IgnoreParentheses() const { return fIgnoreParentheses; }
  void SetIgnoreParentheses(bool aValue);
  bool ShowNumber() const { return fShowNumber; }
  void SetShowNumber(bool aValue);
  // haJustify is stored as haLeft.
  void SetHorzAlign(TZORHorzAlign aValue);
  float Distance() const;
  void SetDistance(float aValue);
  // Millimetres; at least 1 mm.
  float FontHeight() const;
  void SetFontHeight(float aValue);
  void SetFontName(const QString& aValue);
  TZOR128AutoType E128Auto() const { return f128Auto; }
  void SetE128Auto(TZOR128AutoType aValue) { f128Auto = aValue; }
  std::int32_t BaseBarWidth() const { return fBarWidth; }
  std::int32_t BaseBarHeight() const { return fBarHeight; }
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  std::int32_t Ascent() const { return fAscent; }
  std::int32_t Descent() const { return fDescent; }
  double FontRatio() const { return fRatio; }
  // The prepared text and the bar pattern of the last valid layout.
  const QByteArray& CCode() const { return fCCode; }
  const QByteArray& DrCode() const { return fDrCode; }

  // ------------------------------------------------------------ IZORBar1D2D and IZORBarcode

  // Module width (at least 0.12 mm) and bar height (at least 2 mm), with a
  // float undo command (index 0 and 1).
  float GetBarWidth() override;
  float GetBarHeight() override;
  // The wide-to-narrow factor, clamped by symbology.
  float GetBarWidthFactor() override { return fFactor; }
  void SetBarWidthFactor(float aValue) override;
  void SetBarHeight(float aValue) override;
  void SetBarWidth(float aValue) override;

  float GetPaddingX() override { return TKVNBaseCode::GetPaddingX(); }
  float GetPaddingY() override { return TKVNBaseCode::GetPaddingY(); }
  TZORHorzAlign GetHorzAlign() override { return fHorzAlign; }
  TZORAngle GetAngle() override { return fAngle; }
  float GetFontHeight() override { return FontHeight(); }
  bool GetShowNumber() override { return fShowNumber; }
  TZORBarType GetCodeType() override { return fCodeType; }
  std::string GetCCode() override { return fCCode.toStdString(); }
  std::string GetDrCode() override { return fDrCode.toStdString(); }
  std::string GetBarCode() override { return BarCode().toStdString(); }
  QString GetFontName() override { return fFontName; }
  float GetDrawValue(std::int32_t dpi, float aValue) override;
  std::int32_t GetPrintValue(std::int32_t dpi, float aValue) override;

  // ------------------------------------------------------------ layout

  // Modes 1 and 2: font measures, validity, prepared code, bar pattern,
  // width and box.
  void Recalc(std::uint8_t aMode) override;
  // Validates aText for the item's symbology and settings and builds its
  // prepared code and bar pattern, as the layout and printing do; aPlan
  // (start with E128Auto) becomes the Code 128 subset plan. False with the
  // reason in aProblem when the code page or the symbology refuses it.
  bool PrepareCode(const QString& aText, QByteArray& aCCode, QByteArray& aPattern, TZOR128AutoType& aPlan,
                   QString& aProblem) const;
  // The width of aPattern with the item's module width and factor (60
  // modules for an invalid code) plus both paddings, stored and answered.
  // With aRebuild and a valid code the code is prepared again first and the
  // stored pattern used.
  std::int32_t CalcBarCodeWidth(const QByteArray& aPattern, bool aRebuild);
  // Bar height plus both paddings, plus ascent and descent with the digits.
  std::int32_t CalcBarCodeHeight() const;
  // Clamps the factor for the symbology.
  void CheckFactor();
  void PointsChanged() override;
  // The code gives the size: setting it in the document's unit changes nothing.
  void SetWidth(float) override {}
  void SetHeight(float) override {}

  // ------------------------------------------------------------ records and output

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // Nothing for an invalid code; else the background (when filled) and the
  // bars with their digits, one line each.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The barcode rows: symbology, code, binding, bars, digits and box.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

protected:
  // Fills fAscent, fDescent, fPosUnderline, fLineSize and fRatio for the digit
  // font. The model scales the measures of 3 mm Arial to the font height; the
  // renderer measures the font.
  virtual void MeasureDigitFont();
  void UpdateSize() override { CalcBarCodeWidth(fDrCode, false); }
  // Module and bar lengths of the readers, within the item's limits.
  void StoreLengths(std::int64_t aBarWidth, std::int64_t aBarHeight, std::int64_t aFontHeight);

  std::int32_t fBarWidth = 300;
  std::int32_t fDistance = 0;  // stored and written only
  std::int32_t fBarHeight = 10000;
  bool fShowNumber = true;
  bool fCheckSum = false;
  TZORCheckType fCheckType = TZORCheckType::ctMod10;  // stored and written only
  TZORBarType fCodeType = TZORBarType::btCODE39;
  float fFactor = 3.0f;
  TZOR128AutoType f128Auto = TZOR128AutoType::at128None;
  bool fIgnoreParentheses = false;
  QString fFontName = QStringLiteral("Arial");
  std::int32_t fAscent = 2716;
  std::int32_t fDescent = 636;
  std::int32_t fPosUnderline = 0;
  std::int32_t fLineSize = 0;
  std::int32_t fFontHeight = 3000;
  double fRatio = 1.0;
  QByteArray fCCode;
  QByteArray fDrCode;
};

// The range of the wide-to-narrow factor of a symbology: [2, 3] where the
// wide elements must stay tellable from the narrow ones (EAN/UPC, Code 39,
// 2 of 5, Code 11, MSI), [2.25, 3] for Matrix 2 of 5, else [1, 6].
void BarFactorRange(TZORBarType aType, float& aLow, float& aHigh);

// The SVG of a linear code: one rect per bar of aPattern and, when the code
// shows its number, the digit texts placed like the printed EAN/UPC digit
// groups. aLength is the code box's length along the bars in base units
// (its width at 0 and 180 degrees, its height at 90 and 270); (aX, aY) is the
// reference point and the paddings are in millimetres; aRatio scales the font
// size. Texts and font names are escaped.
QString SvgBarcode1D(IZORBarcode& aBarcode, TAlphaColor aColor, std::int64_t aLength, std::int64_t aDrawScale,
                     const QByteArray& aCode, const QByteArray& aPattern, float aFactor, float aX, float aY,
                     float aPaddingX, float aPaddingY, double aRatio, TZORExportSVG aMode);
