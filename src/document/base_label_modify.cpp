// The modify tools (trim, extend, join, equidistant copy) applied at a pick.

#include "document/base_label.h"

bool TKVNBaseLabel::ApplyModifyTool(TKVNBaseItem* /*aItem*/, std::int64_t /*bx*/, std::int64_t /*by*/)
{
  // No modify tool changes an item yet: the reference picking works, the
  // applying click changes nothing.
  return false;
}
