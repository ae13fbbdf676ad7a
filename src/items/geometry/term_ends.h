#pragma once
// The line terminators of the polyline, arc and Bezier items: a terminator
// type, fill colour and size at the first and at the last point, with the
// same limits, undo commands, record keys, inspector rows and SVG elements in
// every kind that carries them. A kind derives from TKVNTermEnds next to its
// item base and passes itself to the constructor.

#include "foundation/enums.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QStringList>

#include <cstdint>

class TKVNBaseItem;
class TZORBinaryReader;
class TZORBinaryWriter;

using TJSONValue = nlohmann::ordered_json;

class TKVNTermEnds : public IZORSTerm {
public:
  // Terminator sizes are kept between 0.5 and 50 mm.
  static constexpr std::int32_t kMinSize = 500;
  static constexpr std::int32_t kMaxSize = 50000;

  explicit TKVNTermEnds(TKVNBaseItem& aItem) : fTermItem(aItem) {}

  // No terminators, both colours the settings' terminator fill colour and
  // both sizes the settings' terminator size, set through the size setters
  // (so a new item records the two size commands). The item calls this last
  // in its constructor.
  void InitTerminators();

  // Millimetres of paper: the stored size / 1000, the drawing scale not applied.
  float GetSizeFrom() override { return static_cast<float>(fSizeFrom) / 1000.0f; }
  float GetSizeTo() override { return static_cast<float>(fSizeTo) / 1000.0f; }
  TAlphaColor GetFromColor() override { return fFromColor; }
  TAlphaColor GetToColor() override { return fToColor; }
  TZORTermType GetFromType() override { return fFromType; }
  TZORTermType GetToType() override { return fToType; }
  std::int32_t BaseSizeFrom() override { return fSizeFrom; }
  std::int32_t BaseSizeTo() override { return fSizeTo; }
  // A changed value records its undo command (types 1 and 2, colours 6 and
  // 7) and is stored; the document hears nothing.
  void SetFromType(TZORTermType aValue) override;
  void SetToType(TZORTermType aValue) override;
  void SetFromColor(TAlphaColor aValue) override;
  void SetToColor(TAlphaColor aValue) override;
  // Millimetres, rounded to micrometres: an unchanged value records
  // nothing, another one records a base-value command (3 or 4) and is stored
  // clamped to 0.5 .. 50 mm.
  void SetSizeFrom(float aValue) override;
  void SetSizeTo(float aValue) override;
  // Always record the command (the stack drops a repeat), then store clamped.
  void SetBaseSizeFrom(std::int32_t aValue) override;
  void SetBaseSizeTo(std::int32_t aValue) override;

protected:
  // "FromType", "SizeFrom", "FromColor", "ToType", "SizeTo", "ToColor".
  void WriteTermJson(TJSONValue& j) const;
  // Types and colours stored directly (a type outside the enumeration is
  // refused), sizes through the setters: a missing size becomes 0.5 mm.
  void ReadTermJson(const TJSONValue& aJson);
  // From and To type (Int16), From and To colour (UInt32), From and To size
  // (Int32), in this order.
  void WriteTermData(TZORBinaryWriter& bW) const;
  void ReadTermData(TZORBinaryReader& bR);
  // The terminator rows: types and colours at positions 3 and 4 (iyLink),
  // sizes at positions 1 and 2 (iySize), each unless already there.
  void TermInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) const;
  // One SVG element per terminator that is set. Points are millimetres; each
  // end's direction is its neighbouring point, or (aByAngle) an angle in
  // radians passed as the X of that point.
  void TermSvg(QStringList& svg, TZORExportSVG aExportType, float aFactor, float aFromX, float aFromY,
               float aFromDirX, float aFromDirY, float aToX, float aToY, float aToDirX, float aToDirY,
               bool aByAngle) const;
  // The extents widened around the first and last point by the size of the
  // terminator set there (-1 is unset).
  void WidenTermExtent(const TZORPto& aFirst, const TZORPto& aLast, std::int64_t& aMinX, std::int64_t& aMaxX,
                       std::int64_t& aMinY, std::int64_t& aMaxY) const;

  TZORTermType fFromType = TZORTermType::ttNone;
  TZORTermType fToType = TZORTermType::ttNone;
  TAlphaColor fFromColor = 0xFFFFFFFF;
  TAlphaColor fToColor = 0xFFFFFFFF;
  std::int32_t fSizeFrom = 0;  // base units
  std::int32_t fSizeTo = 0;

private:
  void StoreSize(std::int32_t& aField, std::uint16_t aIndex, float aValue);
  TKVNBaseItem& fTermItem;
};

// Widens one extent pair around aPoint by aSize (-1 is unset).
void WidenExtent(std::int64_t aX, std::int64_t aY, std::int64_t aSize, std::int64_t& aMinX, std::int64_t& aMaxX,
                 std::int64_t& aMinY, std::int64_t& aMaxY);
