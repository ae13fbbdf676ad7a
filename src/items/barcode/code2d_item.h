#pragma once
// What the two-dimensional code items (PDF417, DataMatrix, QR code) share: a
// symbol of module rows and columns, drawn with modules of a set width and
// height (coupled by Ratio when it is above 0), inside the paddings, aligned
// at point 1 both ways and turned in quarter turns.
//
// The code box is columns x module width + 2 x PaddingX wide and rows x
// module height + 2 x PaddingY high. Each kind encodes its text in EncodeCode,
// which the constructor, both readers, the settings that change the symbol
// and the layout recalculation run; an encoding that fails leaves the item
// invalid with no symbol and its box as the kind decides.

#include "items/barcode/code_item.h"

class TKVNBase2DCode : public TKVNBaseCode, public IZORBar1D2D, public IZORAlign {
public:
  // What a new item of a kind starts with, and its smallest modules.
  struct TDefaults {
    const char* Code;
    std::int32_t BarWidth, BarHeight, PaddingX, PaddingY;
    std::int32_t MinWidth, MinHeight;
  };

  // ------------------------------------------------------------ module size

  // IZORBar1D2D: module width and height in millimetres, each with a float
  // undo command (index 0 and 1); the factor is Ratio.
  float GetBarWidth() override;
  float GetBarHeight() override;
  float GetBarWidthFactor() override { return fFactor; }
  void SetBarWidthFactor(float aValue) override { SetRatio(aValue); }
  void SetBarHeight(float aValue) override;
  void SetBarWidth(float aValue) override;
  // Module height to module width; above 0 the width sets the height. A
  // negative value is stored as 0. No undo command.
  float Ratio() const { return fFactor; }
  void SetRatio(float aValue);
  std::int32_t BaseBarWidth() const { return fBarWidth; }
  std::int32_t BaseBarHeight() const { return fBarHeight; }

  // IZORAlign: a different value places the box again (haJustify places like
  // haLeft and is stored so).
  TZORHorzAlign GetHorzAlign() override { return fHorzAlign; }
  TZORVertAlign GetVertAlign() override { return fVertAlign; }
  void SetHorzAlign(TZORHorzAlign aValue) override;
  void SetVertAlign(TZORVertAlign aValue) override;

  // ------------------------------------------------------------ symbol

  // The symbol of the last encoding: rows and columns of modules; none while
  // the code is invalid.
  virtual std::int32_t ModuleRows() const = 0;
  virtual std::int32_t ModuleColumns() const = 0;
  virtual bool ModuleDark(std::int32_t aRow, std::int32_t aColumn) const = 0;

  // Encodes the code text again and places the box.
  virtual void EncodeCode() = 0;
  // Every layout recalculation encodes again.
  void Recalc(std::uint8_t aMode) override { EncodeCode(); }

  // ------------------------------------------------------------ output

  // One rect line at frame position (u, v) of aWidth by aHeight.
  static QString SvgRect(const TCodeFrame& aFrame, float u, float v, float aWidth, float aHeight,
                         const QString& aFill, TZORExportSVG ExportType, float Factor);

  // Nothing for an invalid code; else the background (when filled) and one
  // rect per dark module, one line each.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;

protected:
  TKVNBase2DCode(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview,
                 const TDefaults& aDefaults);

  // The kind's own code row of the inspector.
  virtual void AddCodeRows(TJSONValue& jA) = 0;
  // The module fields of the code row: width, height and ratio at positions
  // aWidthPos to aWidthPos + 2.
  void ApplyModuleProp(TKVNPropEdit& aEdit, int aWidthPos);
  // The symbol's rects in the code's frame (millimetres); the default writes
  // one rect per dark module.
  virtual void WriteModules(QStringList& svg, const TCodeFrame& aFrame, const QString& aFill,
                            TZORExportSVG ExportType, float Factor);
  // Width and height from the module counts of the symbol in place.
  void UpdateSize() override;
  // Module sizes and ratio stored by the readers: within the item's limits,
  // the ratio finite and not negative; no coupling.
  void StoreModules(std::int64_t aWidth, std::int64_t aHeight, float aRatio);
  // The module height the ratio gives the module width.
  std::int32_t HeightFromWidth() const;

  // The record pieces every kind shares. Binary: module height, module
  // width, PaddingX, PaddingY (Int32), ratio (Single); then, at the end,
  // the code, the binding and both alignments (Int16). JSON: "BarWidth",
  // "BarHeight", "HorzAlign", "VertAlign", "PaddingX", "PaddingY", "Factor";
  // the sizes read through their setters.
  void WriteSizes(TZORBinaryWriter& bW) const;
  void ReadSizes(TZORBinaryReader& bR);
  void WriteCodeTail(TZORBinaryWriter& bW) const;
  void ReadCodeTail(TZORBinaryReader& bR);
  void WriteSizesJson(TJSONValue& aJson);
  void ReadSizesJson(const TJSONValue& aJson);
  // "Code" and "Data".
  void WriteCodeJson(TJSONValue& aJson) const;
  void ReadCodeJson(const TJSONValue& aJson);

  // The module counts the box is sized for (those of the last good symbol
  // while the code is invalid).
  std::int32_t fBoxColumns = 0;
  std::int32_t fBoxRows = 0;

  std::int32_t fBarWidth;
  std::int32_t fBarHeight;
  float fFactor = 0;

private:
  std::int32_t fMinWidth;
  std::int32_t fMinHeight;
};
