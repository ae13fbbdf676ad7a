// The setters of layers and dimension styles, and the document's layer
// operations, mark the document modified exactly when the file it saves
// changes: a value set again, the active layer or style, the background
// values of a layer without a background (whose block the file leaves out)
// and a value beyond a limit the style already holds leave it unmarked.
// Each case also says whether the file changes, so that a setter that
// stores nothing (and so marks nothing) fails as well as one that marks
// without storing.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/base_item.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "support/test_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

// Every case runs on a fresh document with the same four layers, two items and an extra dimension
// style. The document is saved before and after one action, and both the difference in bytes and
// the mark must match the case's expectation.
TEST_F(DocumentTest, LayerAndStyleChangesMarkTheDocumentWhenItsFileChanges)
{
  using L = TKVNLayer;
  using S = TKVNDimStyle;
  // Two pictures of the same kind to choose from.
  QTemporaryDir pictures;
  // Declared before the documents so that it outlives them; the directory and all in it are
  // deleted when it goes out of scope.
  ASSERT_TRUE(pictures.isValid());
  const QString one = pictures.filePath(QStringLiteral("one.png"));
  const QString other = pictures.filePath(QStringLiteral("other.png"));
  // Both files have the same content and differ only in name, so a case that switches between them
  // tests the stored name and not the picture. A failed copy stops the test here, before a missing
  // file could distort the cases.
  for (const QString& copy : {one, other}) ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("images/two.png")), copy));
  // Layer 1 has no background, layer 2 a picture kept in the file, layer 3
  // a map, layer 4 a picture the file only names.
  const auto layer = [](int aIndex, std::function<void(L&)> aSet) {
    // The setter and the index are captured by value because the returned function runs long after
    // this call has ended. Layers count from one, so 1 is the layer every document starts with.
    return [aIndex, aSet](TTestDocument& d) { aSet(*d.GetLayer(aIndex)); };
  };
  const auto style = [](std::function<void(S&)> aSet) {
    // The style is looked up when the case runs, so the action reaches whichever style the setup
    // left active.
    return [aSet](TTestDocument& d) { aSet(*d.ActiveDimStyle()); };
  };
  struct Case {
    const char* Name;
    bool Changes;  // whether the saved file changes, and so the mark
    // Takes the whole document, so that one table can hold layer setters, style setters and
    // operations such as AddLayer or ExchangeLayers.
    std::function<void(TTestDocument&)> Act;
  };
  // Many rows come in pairs: the same setter once with a new value and once with the value already
  // held, or once on a layer with a background and once on layer 1 without one. When a setter is
  // added to a layer or a style, a row here shows whether it marks correctly.
  const Case cases[] = {
      {"a name", true, layer(1, [](L& l) { l.SetName(QStringLiteral("Cut")); })},
      {"the same name", false, layer(1, [](L& l) { l.SetName(l.Name()); })},
      {"a colour", true, layer(1, [](L& l) { l.SetColor(0xFF112233); })},
      {"the same colour", false, layer(1, [](L& l) { l.SetColor(l.Color()); })},
      {"a back colour", true, layer(1, [](L& l) { l.SetBackColor(0xFF112233); })},
      {"a font colour", true, layer(1, [](L& l) { l.SetFontColor(0xFF112233); })},
      {"a pen width", true, layer(1, [](L& l) { l.SetPenWidth(0.3f); })},
      {"the same pen width", false, layer(1, [](L& l) { l.SetPenWidth(l.PenWidth()); })},
      {"a font height", true, layer(1, [](L& l) { l.SetFontHeight(4); })},
      {"a font name", true, layer(1, [](L& l) { l.SetFontName(QStringLiteral("Verdana")); })},
      {"bold", true, layer(1, [](L& l) { l.SetBold(true); })},
      {"italic", true, layer(1, [](L& l) { l.SetItalic(true); })},
      {"underline", true, layer(1, [](L& l) { l.SetUnderline(true); })},
      {"strike-out", true, layer(1, [](L& l) { l.SetStrikeout(true); })},
      {"no fill", true, layer(1, [](L& l) { l.SetFill(false); })},
      {"a line type", true, layer(1, [](L& l) { l.SetLineType(TZOLineType::ii0505); })},
      {"a z position", true, layer(1, [](L& l) { l.SetZPos(4); })},
      {"an option", true, layer(1, [](L& l) { l.SetOptions(l.Options() | TZOLayerOpts{TZOLayerOp::lopPrintBack}); })},
      {"the same options", false, layer(1, [](L& l) { l.SetOptions(l.Options()); })},
      {"a margin, picture", true, layer(2, [](L& l) { l.SetImgMarTop(5); })},
      {"a left margin", true, layer(2, [](L& l) { l.SetImgMarLeft(5); })},
      {"a right margin", true, layer(2, [](L& l) { l.SetImgMarRight(5); })},
      {"a bottom margin", true, layer(2, [](L& l) { l.SetImgMarBottom(5); })},
      {"a margin, no background", false, layer(1, [](L& l) { l.SetImgMarTop(5); })},
      {"a margin beyond the half it holds", false, layer(2, [](L& l) { l.SetImgMarLeft(500); })},
      {"the picture printed", true, layer(2, [](L& l) { l.SetPrintImg(true); })},
      {"the picture printed, no background", false, layer(1, [](L& l) { l.SetPrintImg(true); })},
      {"picture bytes", true, layer(2, [](L& l) { l.SetImageBytes(QByteArray("png")); })},
      {"picture bytes, no background", false, layer(1, [](L& l) { l.SetImageBytes(QByteArray("png")); })},
      {"not embedded", true, layer(2, [](L& l) { l.SetEmbeded(false); })},
      {"a picture type", true, layer(2, [](L& l) { l.SetImageType(TZORImgType::itJpeg); })},
      {"another picture file", true, layer(4, [&other](L& l) { l.SetFileImg(other); })},
      {"another picture file, no background", false, layer(1, [&other](L& l) { l.SetFileImg(other); })},
      {"the same picture file", false, layer(4, [&one](L& l) { l.SetFileImg(one); })},
      // The picture is read from its file again at the next drawing.
      {"the same picture file over its bytes", true, layer(2, [&one](L& l) { l.SetFileImg(one); })},
      {"a map zoom", true, layer(3, [](L& l) { l.SetMapZoom(12); })},
      {"a map zoom, no background", false, layer(1, [](L& l) { l.SetMapZoom(12); })},
      {"a map centre", true, layer(3, [](L& l) { l.SetMapLatitude(41.5); })},
      {"a map centre across", true, layer(3, [](L& l) { l.SetMapLongitude(2.1); })},
      {"the map centre shown", true, layer(3, [](L& l) { l.SetShowMapCenter(true); })},
      {"a map provider", true, layer(3, [](L& l) { l.SetMapProvider(TZORMapProvider::mpESRI); })},
      {"a layer added", true, [](TTestDocument& d) { d.AddLayer(); }},
      {"two layers exchanged", true, [](TTestDocument& d) { d.ExchangeLayers(2, 3); }},
      {"another active layer", false, [](TTestDocument& d) { d.SetActiveLayer(static_cast<std::int16_t>(3)); }},
      {"items sorted by layer", true, [](TTestDocument& d) { d.SetLayerZOrder(true); }},
      {"a style name", true, style([](S& s) { s.SetName(QStringLiteral("Fine")); })},
      {"a suffix", true, style([](S& s) { s.SetSuffix(QStringLiteral(" mm")); })},
      {"the same suffix", false, style([](S& s) { s.SetSuffix(s.Suffix()); })},
      {"a number format", true, style([](S& s) { s.SetFormat(QStringLiteral("0.0")); })},
      {"a prefix", true, style([](S& s) { s.SetPrefix(QStringLiteral("R")); })},
      {"a unit", true, style([](S& s) { s.SetUnits(TZORUnits::unCM); })},
      {"bold dimensions", true, style([](S& s) { s.SetBold(true); })},
      {"italic dimensions", true, style([](S& s) { s.SetItalic(true); })},
      {"underlined dimensions", true, style([](S& s) { s.SetUnderline(true); })},
      {"struck-out dimensions", true, style([](S& s) { s.SetStrikeout(true); })},
      {"a dimension font", true, style([](S& s) { s.SetFontName(QStringLiteral("Verdana")); })},
      {"a dimension font colour", true, style([](S& s) { s.SetFontColor(0xFF0000FF); })},
      {"a dimension font height", true, style([](S& s) { s.SetFontHeight(5); })},
      {"a dimension colour", true, style([](S& s) { s.SetDimColor(0xFF0000FF); })},
      {"a fill colour", true, style([](S& s) { s.SetFillColor(0xFF0000FF); })},
      {"an extension colour", true, style([](S& s) { s.SetExtColor(0xFF0000FF); })},
      {"a head colour", true, style([](S& s) { s.SetHeadColor(0xFF0000FF); })},
      {"a dimension line type", true, style([](S& s) { s.SetDimLineType(TZOLineType::ii0505); })},
      {"an extension line type", true, style([](S& s) { s.SetExtLineType(TZOLineType::ii0505); })},
      {"a dimension pen width", true, style([](S& s) { s.SetDimPenWidth(0.3f); })},
      {"an extension pen width", true, style([](S& s) { s.SetExtPenWidth(0.3f); })},
      {"a text position", true, style([](S& s) { s.SetTextPos(TZORTextPos::tpBelow); })},
      {"a radial style", true, style([](S& s) { s.SetRadialStyle(TZORRadialStyle::rs02); })},
      {"a head type", true, style([](S& s) { s.SetHeadType(TZORTermType::ttCircle); })},
      {"a head size", true, style([](S& s) { s.SetHeadSize(3); })},
      {"a dimension-line break", true, style([](S& s) { s.SetDimBreak(2); })},
      {"a dimension spacing", true, style([](S& s) { s.SetDimSpace(7); })},
      {"an extension gap", true, style([](S& s) { s.SetExtGap(2); })},
      {"an extension size", true, style([](S& s) { s.SetExtSize(8); })},
      {"an extension size beyond the limit it holds", false, style([](S& s) { s.SetExtSize(40); })},
      {"an arrow opening", true, style([](S& s) { s.SetArrowOpen(12); })},
      {"an arrow opening beyond the limit it holds", false, style([](S& s) { s.SetArrowOpen(30); })},
      {"another active style", false, [](TTestDocument& d) { d.SetActiveDimStyle(static_cast<std::int16_t>(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new document for each case keeps one action from affecting the next, and both the mark and
    // the bytes start from the same point.
    TTestDocument d;
    // The image folder lies inside the temporary directory, so anything stored there disappears
    // with it.
    d.SetImageFolder(pictures.filePath(QStringLiteral("Images")));
    d.SetEditorMode(TZOREditorMode::emDrawing);
    TKVNLayer* picture = d.AddLayer();
    // The option is added to those the layer already has. Assigning it alone would drop the
    // others, such as the one that shows the layer.
    picture->SetOptions(picture->Options() | TZOLayerOpts{TZOLayerOp::lopImage});
    // 500 is cut down to the limit, and that is the value stored. The case that sets 500 again is
    // cut to the same number, so neither the file nor the mark may change, while 5 in the left
    // margin case does differ.
    picture->SetImgMarLeft(500);  // half the label's width
    picture->SetFileImg(one);
    // This has to follow SetFileImg, because naming a picture file drops the bytes held, even when
    // the name is the same. In the reverse order the layer would start without bytes, and the case
    // that sets the same file over them would find nothing to change.
    picture->SetImageBytes(QByteArray("drawn"));  // as after its first drawing
    TKVNLayer* map = d.AddLayer();
    map->SetOptions(map->Options() | TZOLayerOpts{TZOLayerOp::lopMap});
    TKVNLayer* linked = d.AddLayer();
    linked->SetOptions(linked->Options() | TZOLayerOpts{TZOLayerOp::lopImage});
    // Without embedding, the file keeps only the picture's name. No bytes are given to this layer
    // either, so setting the same name again changes nothing here, in contrast to layer 2.
    linked->SetEmbeded(false);
    linked->SetFileImg(one);
    // Items out of layer order: sorting by layer moves them.
    d.AddFake(TZORItemType::itLine)->SetLayer(map);
    d.AddFake(TZORItemType::itLine);
    // The style cases rely on this style being the active one, since the values set on it below
    // decide what the two limit cases find.
    TKVNDimStyle* fine = TKVNDimStyle::Create(d, QStringLiteral("Other"), 0xFF808080, 0xFF808080, true, true);
    // 25 and 22 are the most the style takes for these two values. The cases that ask for 40 and
    // 30 are cut back to what is already held and change nothing, while 8 and 12 are within range
    // and do.
    fine->SetExtSize(25);
    fine->SetArrowOpen(22);
    // The setup above has marked the document, so the mark is cleared last, after every layer,
    // item and style is in place. A setup step added below this line would make the unchanged
    // cases fail.
    d.SetModified(false);
    // Saving must leave the mark alone. The document is saved twice before the mark is read, so a
    // save that set it would fail the unchanged cases, and one that cleared it the changed ones.
    const QByteArray before = DocumentBytes(d);
    c.Act(d);
    // Compares the whole saved file byte for byte, so saving an unchanged document twice has to
    // give the same bytes. Anything that varied from one save to the next would make each
    // unchanged case fail.
    EXPECT_EQ(DocumentBytes(d) != before, c.Changes) << "the saved file";
    EXPECT_EQ(d.Modified(), c.Changes) << "the mark";
  }
}
