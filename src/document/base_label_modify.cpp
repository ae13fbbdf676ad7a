// The modify tools (trim, extend, join, equidistant copy) applied at a pick.
// Each applying click is one batch: whatever it moves, makes or deletes is
// one undo step, and the batch closes also when a step fails.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/modify_tools.h"
#include "foundation/act.h"

#include <vector>

bool TKVNBaseLabel::ApplyModifyTool(TKVNBaseItem* aItem, std::int64_t bx, std::int64_t by)
{
  if (aItem == nullptr) return false;
  bool result = false;
  TKVNUpdateScope batch(*this, true);
  switch (Action()) {
    case TZOREdAction::eaTrim:
      result = modify::Trim(*this, *aItem, bx, by);
      if (result) UpdateAndRepaint();
      break;
    case TZOREdAction::eaJoin:
      if (TKVNBaseItem* first = Select(); first != nullptr && first != aItem)
        result = modify::JoinItems(*first, *aItem, {TAct::GetPointX(0), TAct::GetPointY(0)}, bx, by);
      break;
    case TZOREdAction::eaExtend: {
      const std::vector<TKVNBaseItem*> refs = fSelection;
      for (TKVNBaseItem* ref : refs) {
        if (modify::ExtendByReference(*this, *ref, *aItem, bx, by)) {
          UpdateAndRepaint();
          result = true;
          break;
        }
      }
      break;
    }
    case TZOREdAction::eaEquidist:
      modify::EquidistantCopy(*this, *aItem, bx, by, TAct::Distance(0, 1));
      ClearSelection(true);
      fInfo = TAct::Reset();
      break;
    default: break;
  }
  return result;
}
