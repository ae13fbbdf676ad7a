#pragma once
// The renderer frame: every item of a document is an object of its kind's
// renderer class, which derives from the kind's model class and adds the
// drawing. This header creates renderers by item type code (new, from a
// binary record, from a JSON object) and draws or prints items.
//
// How a kind's renderer plugs in
// ------------------------------
// 1. Subclass the model class and inherit its constructors; override Draw
//    and Print (and Recalc when the kind measures text, WriteData/ReadData
//    only when the renderer persists state of its own):
//
//      class TKVNArc final : public TKVNBaseArc {
//      public:
//        using TKVNBaseArc::TKVNBaseArc;
//        void Draw(TKVNBaseDraw& drw) override;   // screen: drw.kC, drw.kP
//        void Print(TKVNBaseDraw& drw) override;  // printer: drw.pC
//      };
//
//    Put one header per family in src/render/ (line_renderers.h and
//    shape_renderers.h show the pattern).
// 2. Register the type code: in render_frame.cpp, include the header and
//    replace the kind's "return nullptr" line in MakerOf with
//    "return &Make<TKVNArc>;" (a kind whose renderer needs another
//    constructor gives a maker function of its own). Until then creating the
//    kind raises "no renderer for item type N".
// 3. In Draw, take the context with KvnDraw(drw), map points with
//    ScreenPoint / PrinterPoint (draw.h), and set every paint field the
//    strokes and fills depend on (colour, style, width, cap, path effect,
//    anti-aliasing): each item starts from TKVNDraw::PaintDefaults(), never
//    from what the item before left. Outlines take their dash from
//    ApplyLineType (screen) or ApplyPrintLineType (printer). Shared pieces
//    (terminators, data mark, barcodes, fonts and text layout) are in
//    shared_draw.h and calc.h; SetStroke / SetPrintStroke (draw.h) prepare
//    an outline in one call. A Recalc override runs the model's Recalc
//    first, then measures with TKVNCalc (calc.h) into the model's fields.
//    Keep no state in the renderer between calls.
// 4. Test it like tests/render/line_renderer_test.cpp, with the helpers of
//    "render/support/render_test_support.h": build a document with
//    TRenderDocument, draw it with RenderToImage (or one item with
//    RenderItem, or anything with PaintImage) at a dpi and probe pixels at
//    micrometre positions (ProbeAt, IsInk, InkBounds); print it with
//    PrintToPdf (or PaintPdf) and read the PDF back with PdfPageSize,
//    RasterisePdf and PdfWords (poppler); decode symbols with DecodeRegion
//    (zxing-cpp).

#include "foundation/enums.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>

class TKVNBaseItem;
class TKVNBaseLabel;
class TKVNDraw;
class TZORBinaryReader;

using TJSONValue = nlohmann::ordered_json;

namespace kvnrender {

// Constructs a renderer (owner, preview) without handing it to the document.
using TRendererMaker = std::unique_ptr<TKVNBaseItem> (*)(TKVNBaseLabel& aOwner, bool aPreview);

template <class T>
std::unique_ptr<TKVNBaseItem> Make(TKVNBaseLabel& aOwner, bool aPreview)
{
  return std::make_unique<T>(aOwner, aPreview);
}

// The maker of the kind's renderer; nil when the kind has none yet.
TRendererMaker MakerOf(TZORItemType aType);
bool HasRenderer(TZORItemType aType);

// A new renderer of the kind, appended to the document like every new item
// (a preview copy to its preview list). A kind without a renderer raises
// ENotSupportedException.
TKVNBaseItem* CreateRenderer(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview = false);

// The renderer of the type code (already read by the caller) with the rest of
// its record read: a preview copy for rdPreview. The item enters the document
// only when its whole record was read; a failing record raises and leaves the
// document as it was. A code without a renderer raises EZORReadError.
TKVNBaseItem* CreateFromReader(TKVNBaseLabel& aOwner, std::int32_t aTypeCode, std::int32_t aVersion,
                               TZORReadType aMode, TZORBinaryReader& aReader);
// Reads the type code, then as CreateFromReader.
TKVNBaseItem* ReadItem(TKVNBaseLabel& aOwner, std::int32_t aVersion, TZORReadType aMode, TZORBinaryReader& aReader);
// The renderer of the object's "Type", filled from the object (never a
// preview copy); the same guarantees.
TKVNBaseItem* CreateFromJson(TKVNBaseLabel& aOwner, std::int32_t aVersion, const TJSONValue& aJson);

// Draws one item on the context's target: on the printer (State dsPrint) its
// Print, otherwise its Draw, or in dsPreview and dsExport the preview copies
// of a data-bound item for the context's row and column. Visibility is the
// caller's decision. On a page of the run (printed, previewed or exported),
// a code that could not be made from the label's value adds why to the
// context's Problems: printed, it left its place blank; drawn, it shows the
// invalid marker.
void DrawItem(TKVNDraw& aDraw, TKVNBaseItem& aItem);
// DrawItem for every item of the document, in paint order, that aShow
// accepts.
void DrawItems(TKVNDraw& aDraw, const TKVNBaseLabel& aDoc, const std::function<bool(const TKVNBaseItem&)>& aShow);

}  // namespace kvnrender
