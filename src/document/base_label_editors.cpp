// A double click on an item opens the inspector's editor of its content.

#include "document/base_label.h"

#include "document/base_item.h"

#include <optional>
#include <utility>

namespace {

// The editor kind and the row of an item kind with an editor of its own.
std::optional<std::pair<TZORInsProp, std::int32_t>> EditorOf(TZORItemType aType)
{
  using enum TZORItemType;
  using enum TZORInsProp;
  switch (aType) {
    case itPara:
    case itRichText: return {{ipMemo, 1}};
    case itPDF417: return {{ipMemo, 10}};
    case itDataMatrix: return {{ipMemo, 11}};
    case itQRCode: return {{ipMemo, 12}};
    case itImage: return {{ipImage, 1}};
    case itFlow: return {{ipMemo, 2}};
    case itTable: return {{ipTable, 2}};
    case itPolyText: return {{ipPolyText, 2}};
    case itPackage: return {{ipMemo, 14}};
    default: return std::nullopt;
  }
}

}  // namespace

bool TKVNBaseLabel::DoDblClick()
{
  if (!Editable() || fSelection.size() != 1) return false;
  const auto editor = EditorOf(fSelection.front()->ItemType());
  if (!editor) return false;
  fChangeVal = TZOChangeValue{};
  fChangeVal.fInt1 = Ord(editor->first);
  fChangeVal.fInt2 = editor->second;
  fChangeVal.fBool = true;
  NotifyObservers(TZONotice::noOpenRowEditor);
  return true;
}
