#include "document/item_allocator.h"

#include "foundation/sanitizers.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Free blocks of each size (in steps of 16 bytes), carved from slabs that
// the process keeps: the memory of items that went serves the next ones.
// Blocks never go back to the general allocator: the pool holds what the
// largest set of items alive at once needed.
// Under AddressSanitizer items use the general allocator, so that a freed
// item stays poisoned.
#if defined(OSTRELLE_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 2048;
constexpr std::size_t kBlocksPerSlab = 64;

// The free blocks of each size as a stack of addresses, not a list threaded
// through the blocks: taking a block then reads no block, so the blocks of a
// large document that went, long out of the caches, are not fetched one
// after the other.
using TFreeLists = std::array<std::vector<void*>, kLargestPooled / kGrain + 1>;

// Blocks of threads that ended, for the threads that go on.
struct TSharedPool {
  std::mutex Mutex;
  TFreeLists Free{};
};

TSharedPool& SharedPool()
{
  // Never destroyed: threads that end during the process's exit still hand
  // their blocks back.
  static auto* pool = new TSharedPool;
  return *pool;
}

// Set once a thread's own lists are gone: items that go later in its exit
// (those of static objects, destroyed after the thread's own storage) use
// the shared lists. Trivial, so it outlives the lists.
thread_local bool tPoolGone = false;

// Each thread takes and gives back blocks without a lock (a block freed by
// another thread than the one that took it simply joins that thread's list).
struct TThreadPool {
  TFreeLists Free{};
  ~TThreadPool()
  {
    TSharedPool& shared = SharedPool();
    std::lock_guard lock(shared.Mutex);
    for (std::size_t size = 0; size < Free.size(); ++size)
      try {
        shared.Free[size].insert(shared.Free[size].end(), Free[size].begin(), Free[size].end());
      } catch (...) {
        // Without memory for the addresses the blocks stay out of the pool.
      }
    tPoolGone = true;
  }
};

thread_local TThreadPool tPool;

}  // namespace

void* kvnalloc::AllocateItem(std::size_t aSize)
{
  if (!kPooled || aSize > kLargestPooled) return ::operator new(aSize);
  const std::size_t size = (aSize + kGrain - 1) / kGrain;
  if (tPoolGone) {
    TSharedPool& shared = SharedPool();
    std::lock_guard lock(shared.Mutex);
    if (!shared.Free[size].empty()) {
      void* block = shared.Free[size].back();
      shared.Free[size].pop_back();
      return block;
    }
    return ::operator new(size * kGrain);
  }
  std::vector<void*>& free = tPool.Free[size];
  if (free.empty()) {
    TSharedPool& shared = SharedPool();
    std::lock_guard lock(shared.Mutex);
    free.swap(shared.Free[size]);
  }
  if (free.empty()) {
    free.reserve(kBlocksPerSlab);
    auto* slab = static_cast<std::byte*>(::operator new(size * kGrain * kBlocksPerSlab));
    // Taken from the top: the slab is handed out from its start.
    for (std::size_t k = kBlocksPerSlab; k-- > 0;) free.push_back(slab + k * size * kGrain);
  }
  void* block = free.back();
  free.pop_back();
  // The constructor writes the whole block: a block a few ahead is fetched
  // meanwhile.
  if (free.size() > 8) {
    const auto* ahead = static_cast<const char*>(free[free.size() - 8]);
    for (std::size_t line = 0; line < size * kGrain; line += 64) __builtin_prefetch(ahead + line, 1);
  }
  return block;
}

void kvnalloc::FreeItem(void* aItem, std::size_t aSize) noexcept
{
  if (aItem == nullptr) return;
  if (!kPooled || aSize > kLargestPooled) {
    ::operator delete(aItem);
    return;
  }
  const std::size_t size = (aSize + kGrain - 1) / kGrain;
  try {
    if (tPoolGone) {
      TSharedPool& shared = SharedPool();
      std::lock_guard lock(shared.Mutex);
      shared.Free[size].push_back(aItem);
    } else {
      tPool.Free[size].push_back(aItem);
    }
  } catch (...) {
    // Without memory for its address the block stays out of the pool.
  }
}
