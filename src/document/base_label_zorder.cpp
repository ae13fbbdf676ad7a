// Paint order of the first selected item: to the bottom or to the top.

#include "document/base_item.h"
#include "document/base_label.h"

#include <algorithm>

void TKVNBaseLabel::MoveFirstSelected(bool aToBack)
{
  if (fSelection.empty() || fItems.size() < 2) return;
  TKVNBaseItem* first = fSelection.front();
  const auto it = std::find_if(fItems.begin(), fItems.end(), [first](const auto& i) { return i.get() == first; });
  if (it == fItems.end()) return;
  if (aToBack ? it == fItems.begin() : it == fItems.end() - 1) return;
  TKVNUpdateScope batch(*this);
  {
    std::lock_guard lock(fCriticalSection);
    if (aToBack)
      std::rotate(fItems.begin(), it, it + 1);
    else
      std::rotate(it, it + 1, fItems.end());
  }
}

void TKVNBaseLabel::SendToBack()
{
  MoveFirstSelected(true);
}

void TKVNBaseLabel::BringToFront()
{
  MoveFirstSelected(false);
}
