// Arrangements undone and redone on the component's own items (renderers
// that measure their fonts and lay their texts out), checked against what
// none of the arrangement code writes: the saved file's bytes, and the words
// pdftotext -bbox reads from the printed PDF.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "items/geometry/flow.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QFile>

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
