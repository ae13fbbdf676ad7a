#pragma once
// The memory of items: every TKVNBaseItem is allocated here (its class
// operator new and delete forward to these two functions).
//
// Contract:
// - Blocks come in sizes of 16-byte steps up to 2048 bytes, carved from
//   slabs of 64 blocks; larger items use the general allocator.
// - Each thread keeps its own free lists and takes and returns blocks
//   without a lock. A block freed on another thread than the one that took
//   it joins the freeing thread's list.
// - When a thread ends, its free blocks go to one shared pool (under a
//   lock); a thread whose own lists are empty takes the shared list of that
//   size whole. Items freed during a thread's exit, after its own lists are
//   gone, use the shared pool directly.
// - Memory never goes back to the general allocator: the pool holds what
//   the largest set of items alive at once needed, for the process's life.
//   The shared pool is never destroyed, so threads ending during the
//   process's exit can still return blocks.
// - Under AddressSanitizer every item uses the general allocator, so that a
//   freed item stays poisoned.
// - Safe from any thread; FreeItem never throws (a block whose address
//   cannot be recorded is left out of the pool).

#include <cstddef>

namespace kvnalloc {

// A block of at least aSize bytes, aligned for any item.
void* AllocateItem(std::size_t aSize);
// Returns a block of AllocateItem; aSize is the size it was asked with.
// Nothing for nil.
void FreeItem(void* aItem, std::size_t aSize) noexcept;

}  // namespace kvnalloc
