// Arrangements undone and redone on the component's own items (renderers
// that measure their fonts and lay their texts out), checked against what
// none of the arrangement code writes: the saved file's bytes, and the words
// pdftotext -bbox reads from the printed PDF.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "items/geometry/flow.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPtPerMM = 72.0 / 25.4;

QByteArray SavedBytes(TKorvaneFMX& aDoc, const QString& aName)
{
  const QString file = TempPath(aName + QStringLiteral(".eti"));
  aDoc.SaveToFile(file, TZORExt::lfBin);
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Where two files first differ, for the failure message.
std::string FirstDifference(const QByteArray& aOne, const QByteArray& aOther)
{
  qsizetype at = 0;
  while (at < aOne.size() && at < aOther.size() && aOne[at] == aOther[at]) ++at;
  if (at == aOne.size() && at == aOther.size()) return "none";
  return "at byte " + std::to_string(at) + " of " + std::to_string(aOne.size()) + " and " +
         std::to_string(aOther.size());
}

// The printed words, each with the top left corner of its box in
// millimetres, to a tenth.
std::vector<std::string> PrintedWords(TKorvaneFMX& aDoc, const QString& aName)
{
  const QString pdf = TempPath(aName + QStringLiteral(".pdf"));
  aDoc.PrintToPdf(pdf);
  std::vector<std::string> words;
  for (const TPdfWord& w : PdfWords(pdf))
    words.push_back(QStringLiteral("%1 at %2, %3")
                        .arg(w.Text)
                        .arg(w.Box.left() / kPtPerMM, 0, 'f', 1)
                        .arg(w.Box.top() / kPtPerMM, 0, 'f', 1)
                        .toStdString());
  return words;
}

// A thin bar over two flowchart boxes with two-word texts, on one label of
// 100 x 70 mm: the bar is far wider and far lower than the boxes, so that
// the boxes given its width lay their texts out on one line across it, and
// given its height have no room for a line at all.
struct TBarAndBoxes {
  explicit TBarAndBoxes(bool aConnector)
  {
    doc.Measure()->SetDrawingSheetMM(100, 70);
    bar = doc.AddBaseRectangle(5000, 5000, 85000, 3000);
    const auto box = [&](std::int64_t x, std::int64_t w, const char* aText) {
      auto* flow = dynamic_cast<TKVNBaseFlow*>(doc.AddBaseFlow(x, 25000, w, 22000, TZORFlowType::ftProcess));
      flow->SetText(QString::fromLatin1(aText));
      return flow;
    };
    a = box(5000, 24000, "Pick order");
    b = box(50000, 30000, "Ship goods");
    if (aConnector) doc.AddBaseLink(a->InID(), b->InID(), 7, 15, TZOLinkType::ltDirLine);
    doc.RecalcQueued();
    doc.ClearSelection(false);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }
  // The bar first: it is the one the others take their size from.
  void SelectAll()
  {
    doc.SelectItem(bar);
    doc.AddToSelection(a, false);
    doc.AddToSelection(b, false);
    doc.SelectAttachedLinks();
  }

  TKorvaneFMX doc;
  TKVNBaseItem* bar = nullptr;
  TKVNBaseFlow* a = nullptr;
  TKVNBaseFlow* b = nullptr;
};

}  // namespace

// Same width and Same height undone give back the file of before, byte for
// byte (the boxes' text lines are saved with them), and the print of before:
// every word where it stood, none lost. Redo gives back the arranged file.
TEST(ArrangementUndo, SameSizeUndoneGivesBackTheFileAndThePrint)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools missing");
  for (const bool width : {true, false})
    for (const bool connector : {false, true}) {
      SCOPED_TRACE(std::string(width ? "same width" : "same height") + (connector ? ", joined" : ", apart"));
      const QString name = QStringLiteral("same-%1-%2").arg(width ? "width" : "height").arg(connector);
      TBarAndBoxes s(connector);
      const QByteArray before = SavedBytes(s.doc, name + QStringLiteral("-before"));
      const std::vector<std::string> printed = PrintedWords(s.doc, name + QStringLiteral("-before"));
      ASSERT_EQ(printed.size(), 4u) << testing::PrintToString(printed);
      const auto lines = [&] { return std::pair(s.a->TextLines().size(), s.b->TextLines().size()); };
      const auto linesBefore = lines();

      s.SelectAll();
      width ? s.doc.SameWidth() : s.doc.SameHeight();
      ASSERT_EQ(width ? s.a->BaseWidth() : s.a->BaseHeight(), width ? 85000 : 3000);
      ASSERT_NE(lines(), linesBefore) << "the fixture no longer lays the texts out anew";
      const QByteArray arranged = SavedBytes(s.doc, name + QStringLiteral("-arranged"));

      s.doc.Undo();
      EXPECT_EQ(lines(), linesBefore);
      const QByteArray undone = SavedBytes(s.doc, name + QStringLiteral("-undone"));
      EXPECT_TRUE(undone == before) << "the file differs from the one before " << FirstDifference(undone, before);
      EXPECT_EQ(PrintedWords(s.doc, name + QStringLiteral("-undone")), printed);
      s.doc.Redo();
      const QByteArray redone = SavedBytes(s.doc, name + QStringLiteral("-redone"));
      EXPECT_TRUE(redone == arranged) << "the file differs from the arranged one " << FirstDifference(redone, arranged);
    }
}

// Painted layer by layer, Front and Back keep the item among its own
// layer's items (an item already at that end is no step): the next item
// added or pasted, whose step sorts the items by layer, then moves none of
// the others, and undoing it and then the Front or Back gives back the file
// of before each.
TEST(ArrangementUndo, LayerOrderedFrontAndBackOutliveAnAddOrAPaste)
{
  struct Case {
    const char* what;
    int item;  // its place in the sorted order
    bool toBack;
    std::vector<int> order;  // places of the sorted order, as they end
  };
  // Places 0 to 2 on the base layer, 3 and 4 on the upper one.
  const std::vector<int> sorted{0, 1, 2, 3, 4};
  const Case cases[] = {
      {"the lowest base item to the front", 0, false, {1, 2, 0, 3, 4}},
      {"the topmost base item to the back", 2, true, {2, 0, 1, 3, 4}},
      {"the lowest upper item to the front", 3, false, {0, 1, 2, 4, 3}},
      {"the topmost upper item to the back", 4, true, {0, 1, 2, 4, 3}},
      {"the topmost base item to the front", 2, false, sorted},
      {"the lowest upper item to the back", 3, true, sorted},
  };
  const struct {
    const char* what;
    std::function<void(TKorvaneFMX&, TKVNBaseItem&)> add;
  } adds[] = {
      {"an add", [](TKorvaneFMX& d, TKVNBaseItem&) { d.AddBaseRectangle(30000, 5000, 2000, 2000); }},
      {"a paste",
       [](TKorvaneFMX& d, TKVNBaseItem& aUpper) {
         d.SelectItem(&aUpper);
         d.CopySelection();
         d.PasteSelection();
       }},
  };
  for (const Case& c : cases)
    for (const auto& a : adds) {
      SCOPED_TRACE(std::string(c.what) + ", then " + a.what);
      const QString name = QStringLiteral("layered-%1-%2-%3").arg(c.item).arg(c.toBack).arg(&a == &adds[0] ? "add" : "paste");
      TKorvaneFMX doc;
      TKVNLayer* upper = doc.AddLayer();
      std::vector<std::int32_t> ids;
      for (int k = 0; k < 5; ++k) {
        TKVNBaseItem* item = doc.AddBaseRectangle(1000 + k * 5000, 10000, 3000, 3000);
        if (k >= 3) item->SetLayer(upper);
        ids.push_back(item->InID());
      }
      doc.SetLayerZOrder(true);
      ASSERT_EQ(PaintOrderIDs(doc), ids);
      const auto idsOf = [&](const std::vector<int>& aPlaces) {
        std::vector<std::int32_t> out;
        for (const int k : aPlaces) out.push_back(ids[static_cast<std::size_t>(k)]);
        return out;
      };
      doc.ClearSelection(false);
      doc.Clear({TZORClear::cleUndoRedo}, false);
      const QByteArray start = SavedBytes(doc, name + QStringLiteral("-start"));

      doc.SelectItem(doc.SearchItem(ids[static_cast<std::size_t>(c.item)], false));
      c.toBack ? doc.SendToBack() : doc.BringToFront();
      EXPECT_EQ(PaintOrderIDs(doc), idsOf(c.order));
      EXPECT_EQ(doc.IsUndoEmpty(), c.order == sorted) << "a step that changed nothing, or none for a change";
      const QByteArray moved = SavedBytes(doc, name + QStringLiteral("-moved"));

      a.add(doc, *doc.SearchItem(ids[3], false));
      std::vector<std::int32_t> untouched = PaintOrderIDs(doc);
      ASSERT_EQ(untouched.size(), ids.size() + 1);
      std::erase_if(untouched, [&](std::int32_t id) { return std::find(ids.begin(), ids.end(), id) == ids.end(); });
      EXPECT_EQ(untouched, idsOf(c.order)) << "the add moved other items";

      doc.Undo();
      const QByteArray undone = SavedBytes(doc, name + QStringLiteral("-undone"));
      EXPECT_TRUE(undone == moved) << "the undo of the add " << FirstDifference(undone, moved);
      if (c.order != sorted) doc.Undo();
      const QByteArray first = SavedBytes(doc, name + QStringLiteral("-first"));
      EXPECT_TRUE(first == start) << "the undo of the arrangement " << FirstDifference(first, start);
      EXPECT_TRUE(doc.IsUndoEmpty());
    }
}
