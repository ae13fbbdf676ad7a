#include "render/render_frame.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "render/draw.h"

// Renderer families, one header each.
#include "render/barcode_renderers.h"
#include "render/line_renderers.h"
#include "render/dimension_renderer.h"
#include "render/arrow_line_renderer.h"
#include "render/image_renderer.h"
#include "render/level_renderer.h"

#include "render/shape_renderers.h"

#include "render/flow_renderers.h"
#include "render/text_renderers.h"
#include "render/curve_renderers.h"
#include "render/closed_shape_renderers.h"

#include "render/package_renderers.h"
#include "render/nutri_renderer.h"

#include "render/rank_renderer.h"

#include "render/sector_renderer.h"

#include "render/table_renderer.h"

#include "render/symbol_renderer.h"

namespace kvnrender {

TRendererMaker MakerOf(TZORItemType aType)
{
  using enum TZORItemType;
  // One line per type code; a kind gets its renderer with its model.
  switch (aType) {
    case itPoint: return &Make<TKVNPoint>;

    case itLine: return &Make<TKVNLine>;

    case itArrowLine: return &Make<TKVNArrowLine>;

    case itPolyLine: return &Make<TKVNPolyLine>;

    case itArc: return &Make<TKVNArc>;

    case itRectangle: return &Make<TKVNRectangle>;

    case itPolygon: return &Make<TKVNPolygon>;

    case itCircle: return &Make<TKVNCircle>;

    case itEllipse: return &Make<TKVNEllipse>;

    case itText: return &Make<TKVNText>;

    case itPara: return &Make<TKVNParagraph>;

    case itBarcode: return &Make<TKVNBarcode>;

    case itPDF417: return &Make<TKVNPDF417>;

    case itDataMatrix: return &Make<TKVNDataMatrix>;

    case itQRCode: return &Make<TKVNQRCode>;

    case itImage: return &Make<TKVNImage>;

    case itFlow: return &Make<TKVNFlow>;

    case itLink: return &Make<TKVNLink>;

    case itTable: return &Make<TKVNTable>;

    case itPolyText: return &Make<TKVNPolyText>;

    case itRank: return &Make<TKVNRank>;

    case itNutriScore: return &Make<TKVNNutriScore>;

    case itLevel: return &Make<TKVNLevel>;

    case itSymbol: return &Make<TKVNSymbol>;

    case itBezier: return &Make<TKVNBezier>;

    case itDim: return &Make<TKVNDim>;

    case itSector: return &Make<TKVNSector>;

    case itPackage: return &Make<TKVNPackage>;

    case itRichText: return &Make<TKVNRichText>;

    default: return nullptr;
  }
}

bool HasRenderer(TZORItemType aType) { return MakerOf(aType) != nullptr; }

namespace {

QString NoRenderer(std::int32_t aCode) { return QStringLiteral("no renderer for item type %1").arg(aCode); }

// The maker of a type code read from a record; an unknown code or a kind
// without a renderer is a record this program cannot read.
TRendererMaker ReadableMaker(std::int32_t aCode)
{
  TRendererMaker maker = nullptr;
  if (aCode > static_cast<std::int32_t>(TZORItemType::itUndefined) &&
      aCode <= static_cast<std::int32_t>(TZORItemType::itRichText))
    maker = MakerOf(static_cast<TZORItemType>(aCode));
  if (maker == nullptr) throw EZORReadError(NoRenderer(aCode));
  return maker;
}

}  // namespace

TKVNBaseItem* CreateRenderer(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
{
  const TRendererMaker maker = MakerOf(aType);
  if (maker == nullptr) throw ENotSupportedException(NoRenderer(static_cast<std::int32_t>(aType)));
  std::unique_ptr<TKVNBaseItem> item = maker(aOwner, aPreview);
  TKVNBaseItem* raw = item.get();
  TKVNBaseItem::Adopt(std::move(item));
  return raw;
}

TKVNBaseItem* CreateFromReader(TKVNBaseLabel& aOwner, std::int32_t aTypeCode, std::int32_t aVersion,
                               TZORReadType aMode, TZORBinaryReader& aReader)
{
  std::unique_ptr<TKVNBaseItem> item = ReadableMaker(aTypeCode)(aOwner, aMode == TZORReadType::rdPreview);
  item->ReadData(aVersion, aReader, aMode);
  TKVNBaseItem* raw = item.get();
  TKVNBaseItem::Adopt(std::move(item));
  return raw;
}

TKVNBaseItem* ReadItem(TKVNBaseLabel& aOwner, std::int32_t aVersion, TZORReadType aMode, TZORBinaryReader& aReader)
{
  const std::int32_t code = aReader.ReadInt32();
  return CreateFromReader(aOwner, code, aVersion, aMode, aReader);
}

TKVNBaseItem* CreateFromJson(TKVNBaseLabel& aOwner, std::int32_t aVersion, const TJSONValue& aJson)
{
  std::unique_ptr<TKVNBaseItem> item = ReadableMaker(TJSONUtils::GetInt(aJson, "Type"))(aOwner, false);
  item->ReadJson(aVersion, aJson);
  TKVNBaseItem* raw = item.get();
  TKVNBaseItem::Adopt(std::move(item));
  return raw;
}

namespace {

// Why aItem's symbol is missing from the page just drawn; empty when it is
// there. On paper the item encodes the label's value as it prints and keeps
// the reason (PrintProblem); on a previewed or exported page the item drawn
// (the item, or its copy for the cell) was laid out with the value and
// shows the invalid marker, the reason in its CodeProblem.
QString MissingSymbolReason(TZORDrawState aState, TKVNBaseItem& aItem)
{
  if (aState == TZORDrawState::dsPrint) {
    if (const auto* code = dynamic_cast<const TKVNBaseCode*>(&aItem)) return code->PrintProblem();
    if (const auto* poly = dynamic_cast<const TKVNBasePoly*>(&aItem)) return poly->PrintProblem();
    return {};
  }
  auto* check = dynamic_cast<IZORCodeCheck*>(&aItem);
  return check != nullptr ? check->CodeProblem() : QString();
}

}  // namespace

void DrawItem(TKVNDraw& aDraw, TKVNBaseItem& aItem)
{
  TKVNBaseItem* drawn = &aItem;
  if (aDraw.State == TZORDrawState::dsPrint)
    aItem.PrintElement(aDraw);
  else
    drawn = aItem.DrawElement(aDraw);
  // A page of the run (printed, previewed or exported) whose code could not
  // be made from the label's value: the run hears why with the label. The
  // design surface marks such a code itself and keeps no list.
  const bool page = aDraw.State == TZORDrawState::dsPrint || aDraw.State == TZORDrawState::dsPreview ||
                    aDraw.State == TZORDrawState::dsExport;
  if (drawn == nullptr || !page) return;
  if (const QString why = MissingSymbolReason(aDraw.State, *drawn); !why.isEmpty())
    aDraw.Problems << drawn->ID() + QStringLiteral(": ") + why;
}

void DrawItems(TKVNDraw& aDraw, const TKVNBaseLabel& aDoc, const std::function<bool(const TKVNBaseItem&)>& aShow)
{
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) {
    TKVNBaseItem* item = aDoc.GetItem(i);
    if (item != nullptr && (!aShow || aShow(*item))) DrawItem(aDraw, *item);
  }
}

}  // namespace kvnrender
