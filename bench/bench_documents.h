#pragma once
// Documents for the load benchmarks, made once per size, and the timed
// rounds of a load or a paste into a fresh document.

#include "growth.h"

#include "document/base_item.h"
#include "support/sample_document.h"

#include <string>

#include <map>
#include <memory>

namespace bench {

// The sample header, then lines and rectangles in turn, spread over the
// layers, every tenth one coloured.
inline TTestDocument& Document(int aItems)
{
  static std::map<int, std::unique_ptr<TTestDocument>> docs;
  std::unique_ptr<TTestDocument>& doc = docs[aItems];
  if (!doc) {
    doc = std::make_unique<TTestDocument>();
    FillSampleDocument(*doc, TZOREditorMode::emLabelling);
    doc->SetOptions({TKorvaneOption::loUniqueID});  // no undo history for the set-up
    for (int i = 0; i < aItems; ++i) {
      const std::int64_t x = (i % 100) * 700, y = (i / 100 % 500) * 370;
      TKVNBaseItem* item =
          i % 2 == 0 ? doc->AddBaseLine(x, y, x + 600, y + 300) : doc->AddBaseRectangle(x, y, 600, 300);
      item->SetLayer(doc->GetLayer(1 + i % 3));
      if (i % 10 == 0) item->SetColor(0xFF000000u + static_cast<std::uint32_t>(i));
    }
  }
  return *doc;
}

// Loads aBytes into a fresh document every round; the round counts aUnits.
// A load that does not end with aItems items (unless negative) is an error.
inline void TimedLoads(benchmark::State& state, const QByteArray& aBytes, TZORExt aFormat, double aUnits,
                       const std::string& aKey, std::int32_t aItems = -1)
{
  TGrowth growth;
  for (auto _ : state) {
    TTestDocument doc;
    growth.Start();
    doc.LoadDocument(aBytes, aFormat, QStringLiteral("bench"));
    growth.Stop(aUnits);
    if (aItems >= 0 && doc.ItemsCount() != aItems) state.SkipWithError("the load did not give every item");
  }
  growth.Report(state, aKey);
}

// Pastes aClipboard into a fresh empty document every round (no undo
// history); the round counts aUnits, and must give aItems items.
inline void TimedPastes(benchmark::State& state, const QByteArray& aClipboard, double aUnits,
                        const std::string& aKey, std::int32_t aItems)
{
  TGrowth growth;
  for (auto _ : state) {
    TTestDocument doc;
    doc.SetOptions({TKorvaneOption::loUniqueID});
    doc.SetClipboardStream(aClipboard);
    growth.Start();
    doc.PasteClipboard();
    growth.Stop(aUnits);
    if (doc.ItemsCount() != aItems) state.SkipWithError("the paste did not give every item");
  }
  growth.Report(state, aKey);
}

// The clipboard of every item of aDoc.
inline QByteArray CopiedAll(TTestDocument& aDoc)
{
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) aDoc.AddToSelection(aDoc.GetItem(i), false);
  aDoc.CopySelection();
  aDoc.ClearSelection(false);
  return aDoc.ClipboardStream();
}

}  // namespace bench
