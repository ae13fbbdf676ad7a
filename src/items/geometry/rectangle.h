#pragma once
// The rectangle item: an axis-parallel box spanned by points 1 and 2,
// optionally with rounded corners, stroked with the item colour, pen width
// and a dash pattern and filled with the back colour when Filled. Drawing
// belongs to the renderer class of the kind.

#include "items/geometry/lined_item.h"

class TKVNBaseRectangle : public TKVNLined<TKVN2DItem>, public IZORWidthHeight, public IZORRadio {
public:
  // Square corners, solid outline, on the base layer (or on aLayer).
  TKVNBaseRectangle(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseRectangle(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // IZORWidthHeight and IZORSize: the box item's size.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }

  // IZORRadio. The radius in the document unit; setting it cuts a value
  // above half the height (or NaN) to half the height, keeps negative values
  // and records an undo command (base value, index 2) when the stored
  // micrometres change. The base setter stores micrometres unchecked.
  float GetRadio() override;
  void SetRadio(float aValue) override;
  std::int32_t GetBaseRadio() override { return fRadio; }
  void SetBaseRadio(std::int32_t aValue) override;

  // Filled: anywhere in the box; unfilled: only on the band of aGap plus the
  // pen width inside the border.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Edge middles and centre; corners only when not rounded; the foot of the
  // perpendicular on an edge from the last picked point.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // One <rect> element; defs stay untouched.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Type code 6, the box record, the dash pattern and the radius as Int32.
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadKindData(TZORBinaryReader& bR) override;
  // The centre of the bounds.
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  std::int32_t fRadio = 0;  // corner radius, micrometres; 0 square
};
