#pragma once
// Documents for the load benchmarks, made once per size.

#include "document/base_item.h"
#include "support/sample_document.h"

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

}  // namespace bench
