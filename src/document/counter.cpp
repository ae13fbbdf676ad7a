#include "document/counter.h"

#include "document/base_label.h"

#include <memory>

TKVNCounter* TKVNCounter::Create(TKVNBaseLabel& aOwner)
{
  std::unique_ptr<TKVNCounter> counter(new TKVNCounter(aOwner));
  TKVNCounter* raw = counter.get();
  aOwner.fCounters.push_back(std::move(counter));
  return raw;
}
