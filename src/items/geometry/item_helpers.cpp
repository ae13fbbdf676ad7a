#include "items/geometry/item_helpers.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/undo.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"

namespace geoitem {

void StoreLineType(TKVNBaseItem& aItem, TZOLineType& aField, TZOLineType aValue)
{
  if (aValue == aField) return;
  TKVNEnumValueCmd::AddCommand(aItem, 0);
  aField = aValue;
}

TZOLineType ReadLineType(TZORBinaryReader& bR)
{
  return CheckedOrdinal(bR, bR.ReadInt32(), TZOLineType::ii411, "dash pattern");
}

TZOLineType ReadLineType(const TJSONValue& aJson)
{
  return JsonOrdinal(aJson, "LineType", TZOLineType::ii411);
}

QString SvgStrokeAttributes(TAlphaColor aColor, float aPenWidthMM, TZOLineType aLineType)
{
  return SvgStroke(aColor) + QStringLiteral(" stroke-width=\"") +
         SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, aPenWidthMM, 1) + QLatin1Char('"') +
         SvgDashArray(aLineType);
}

void PlacePasted(TKVNBaseItem& aItem)
{
  TKVNBaseLabel& doc = aItem.ZOLab();
  const std::int64_t offset = doc.BaseMoveInc();
  aItem.ResizeMove(TZORMoveOpt::moAll, true, offset, offset, 0, 0);
  doc.AddToSelection(&aItem, false);
}

}  // namespace geoitem
