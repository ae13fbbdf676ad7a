// The setters of layers and dimension styles, and the document's layer
// operations, mark the document modified exactly when the file it saves
// changes: a value set again, the active layer or style, the background
// values of a layer without a background (whose block the file leaves out)
// and a value beyond a limit the style already holds leave it unmarked.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/base_item.h"
#include "document/dim_style.h"
#include "document/layer.h"

#include <functional>

TEST_F(DocumentTest, LayerAndStyleChangesMarkTheDocumentWhenItsFileChanges)
{
  using L = TKVNLayer;
  using S = TKVNDimStyle;
  // Layer 1 has no background, layer 2 a picture, layer 3 a map.
  const auto layer = [](int aIndex, std::function<void(L&)> aSet) {
    return [aIndex, aSet](TTestDocument& d) { aSet(*d.GetLayer(aIndex)); };
  };
  const auto style = [](std::function<void(S&)> aSet) {
    return [aSet](TTestDocument& d) { aSet(*d.ActiveDimStyle()); };
  };
  struct Case {
    const char* Name;
    std::function<void(TTestDocument&)> Act;
  };
  const Case cases[] = {
      {"a name", layer(1, [](L& l) { l.SetName(QStringLiteral("Cut")); })},
      {"the same name", layer(1, [](L& l) { l.SetName(l.Name()); })},
      {"a colour", layer(1, [](L& l) { l.SetColor(0xFF112233); })},
      {"the same colour", layer(1, [](L& l) { l.SetColor(l.Color()); })},
      {"a back colour", layer(1, [](L& l) { l.SetBackColor(0xFF112233); })},
      {"a font colour", layer(1, [](L& l) { l.SetFontColor(0xFF112233); })},
      {"a pen width", layer(1, [](L& l) { l.SetPenWidth(0.3f); })},
      {"the same pen width", layer(1, [](L& l) { l.SetPenWidth(l.PenWidth()); })},
      {"a font height", layer(1, [](L& l) { l.SetFontHeight(4); })},
      {"a font name", layer(1, [](L& l) { l.SetFontName(QStringLiteral("Verdana")); })},
      {"bold", layer(1, [](L& l) { l.SetBold(true); })},
      {"italic", layer(1, [](L& l) { l.SetItalic(true); })},
      {"underline", layer(1, [](L& l) { l.SetUnderline(true); })},
      {"strike-out", layer(1, [](L& l) { l.SetStrikeout(true); })},
      {"no fill", layer(1, [](L& l) { l.SetFill(false); })},
      {"a line type", layer(1, [](L& l) { l.SetLineType(TZOLineType::ii0505); })},
      {"a z position", layer(1, [](L& l) { l.SetZPos(4); })},
      {"an option", layer(1, [](L& l) { l.SetOptions(l.Options() | TZOLayerOpts{TZOLayerOp::lopPrintBack}); })},
      {"the same options", layer(1, [](L& l) { l.SetOptions(l.Options()); })},
      {"a margin, picture", layer(2, [](L& l) { l.SetImgMarTop(5); })},
      {"a margin, no background", layer(1, [](L& l) { l.SetImgMarTop(5); })},
      {"a margin beyond the half it holds", layer(2, [](L& l) { l.SetImgMarLeft(500); })},
      {"the picture printed", layer(2, [](L& l) { l.SetPrintImg(true); })},
      {"the picture printed, no background", layer(1, [](L& l) { l.SetPrintImg(true); })},
      {"picture bytes", layer(2, [](L& l) { l.SetImageBytes(QByteArray("png")); })},
      {"picture bytes, no background", layer(1, [](L& l) { l.SetImageBytes(QByteArray("png")); })},
      {"not embedded", layer(2, [](L& l) { l.SetEmbeded(false); })},
      {"a map zoom", layer(3, [](L& l) { l.SetMapZoom(12); })},
      {"a map zoom, no background", layer(1, [](L& l) { l.SetMapZoom(12); })},
      {"a map centre", layer(3, [](L& l) { l.SetMapLatitude(41.5); })},
      {"the map centre shown", layer(3, [](L& l) { l.SetShowMapCenter(true); })},
      {"a map provider", layer(3, [](L& l) { l.SetMapProvider(TZORMapProvider::mpESRI); })},
      {"a layer added", [](TTestDocument& d) { d.AddLayer(); }},
      {"two layers exchanged", [](TTestDocument& d) { d.ExchangeLayers(2, 3); }},
      {"another active layer", [](TTestDocument& d) { d.SetActiveLayer(static_cast<std::int16_t>(3)); }},
      {"items sorted by layer", [](TTestDocument& d) { d.SetLayerZOrder(true); }},
      {"a style name", style([](S& s) { s.SetName(QStringLiteral("Fine")); })},
      {"a suffix", style([](S& s) { s.SetSuffix(QStringLiteral(" mm")); })},
      {"the same suffix", style([](S& s) { s.SetSuffix(s.Suffix()); })},
      {"bold dimensions", style([](S& s) { s.SetBold(true); })},
      {"a head colour", style([](S& s) { s.SetHeadColor(0xFF0000FF); })},
      {"an extension size", style([](S& s) { s.SetExtSize(8); })},
      {"an extension size beyond the limit it holds", style([](S& s) { s.SetExtSize(40); })},
      {"an arrow opening", style([](S& s) { s.SetArrowOpen(12); })},
      {"an arrow opening beyond the limit it holds", style([](S& s) { s.SetArrowOpen(30); })},
      {"another active style", [](TTestDocument& d) { d.SetActiveDimStyle(static_cast<std::int16_t>(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDocument d;
    d.SetEditorMode(TZOREditorMode::emDrawing);
    TKVNLayer* picture = d.AddLayer();
    picture->SetOptions(picture->Options() | TZOLayerOpts{TZOLayerOp::lopImage});
    picture->SetImgMarLeft(500);  // half the label's width
    TKVNLayer* map = d.AddLayer();
    map->SetOptions(map->Options() | TZOLayerOpts{TZOLayerOp::lopMap});
    // Items out of layer order: sorting by layer moves them.
    d.AddFake(TZORItemType::itLine)->SetLayer(map);
    d.AddFake(TZORItemType::itLine);
    TKVNDimStyle* fine = TKVNDimStyle::Create(d, QStringLiteral("Other"), 0xFF808080, 0xFF808080, true, true);
    fine->SetExtSize(25);
    fine->SetArrowOpen(22);
    d.SetModified(false);
    const QByteArray before = DocumentBytes(d);
    c.Act(d);
    const bool marked = d.Modified();
    EXPECT_EQ(marked, DocumentBytes(d) != before);
  }
}
