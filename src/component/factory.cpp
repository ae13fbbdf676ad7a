#include "component/factory.h"

#include <mutex>

void TKVNFactory::Register()
{
  static std::once_flag once;
  std::call_once(once, [] { TKVNBaseLabel::RegisterDiagramLoader(&TKVNFactory::LoadDiagram); });
}

bool TKVNFactory::LoadDiagram(TKVNBaseLabel&, const QString&, TZORDiagramFormat) { return false; }
