// Packed storage for the small records that every channel carries by the handful (its child list
// entries and link positions). The main loop reads a child list entry for every child it fetches;
// records allocated one by one lie between each channel's larger allocations, so each costs a
// cache line (and soon a page) of its own. Records from a pool lie side by side in the order they
// were made, which is the order a group file or a host builds a tree in, and so the order a pass
// walks it in.
#pragma once

#include "foundation/InternalHeader.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

class RecordPool {
 public:
  RecordPool(size_t recordSize, size_t alignment);
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  // A slot for a record of size bytes; a size other than the pool's gets its own allocation.
  void* Allocate(size_t size);
  // Gives back what Allocate returned for the same size. Slots are kept for the next records,
  // never returned to the system.
  void Free(void* record, size_t size);

 private:
  // A block of slots with one bit per slot (set: in use).
  struct Chunk {
    char* base;
    std::vector<uint64_t> used;
    size_t freeSlots;
    size_t firstFreeWord;  // no free slot in the words before it
  };

  static constexpr size_t kChunkBytes = 64 * 1024;

  void* TakeSlot(Chunk& chunk);

  // Held for a few instructions, and contended only when a worker thread makes channels at the
  // same moment as the main loop: a flag costs far less than a system lock on every record.
  class SpinGuard {
   public:
    explicit SpinGuard(std::atomic_flag& flag) : flag_(flag) {
      while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~SpinGuard() { flag_.clear(std::memory_order_release); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

   private:
    std::atomic_flag& flag_;
  };

  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
  size_t recordSize_;
  size_t slotSize_;
  size_t slotsPerChunk_;
  // Sorted by address. The lowest free slot is always taken first, so that records made after
  // a group was released lie in the order they are made again, not in the order of release.
  std::vector<Chunk> chunks_;
  size_t firstFreeChunk_;  // no free slot in the chunks before it
  size_t lastFreedChunk_;  // the chunk of the last record given back
};
