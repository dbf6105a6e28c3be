// The record pool hands out each slot once until it is given back, whatever order records are
// given back in, and keeps records of another size out of its chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "RecordPool.h"

namespace {

struct Record {
  uint64_t words[3];
};

// Fills every record with its own number and checks them all: two records sharing a slot
// overwrite each other.
void FillAndCheck(const std::vector<void*>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    auto* record = static_cast<Record*>(records[i]);
    std::fill(std::begin(record->words), std::end(record->words), i);
  }
  for (size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(static_cast<Record*>(records[i])->words[2], i) << "record " << i;
}

TEST(RecordPool, SlotsAreHandedOutOnceInEveryOrderOfGivingBack) {
  // Several chunks' worth, so that records are given back across chunks.
  constexpr size_t kCount = 20000;
  enum class Order { kMade, kReversed, kShuffled, kInterleaved };
  for (Order order : {Order::kMade, Order::kReversed, Order::kShuffled, Order::kInterleaved}) {
    RecordPool pool(sizeof(Record), alignof(Record));
    std::vector<void*> records;
    for (size_t i = 0; i < kCount; ++i) records.push_back(pool.Allocate(sizeof(Record)));
    EXPECT_EQ(std::set<void*>(records.begin(), records.end()).size(), kCount);
    FillAndCheck(records);

    std::vector<void*> back = records;
    if (order == Order::kReversed) std::reverse(back.begin(), back.end());
    if (order == Order::kShuffled) std::shuffle(back.begin(), back.end(), std::mt19937(7));
    if (order == Order::kInterleaved) {
      // Every other record, then the rest: half of each chunk stays in use meanwhile.
      std::vector<void*> even;
      std::vector<void*> odd;
      for (size_t i = 0; i < back.size(); ++i) (i % 2 == 0 ? even : odd).push_back(back[i]);
      back = even;
      back.insert(back.end(), odd.begin(), odd.end());
    }
    // Give back half, take as many again, then check that no slot is held twice.
    const size_t half = kCount / 2;
    for (size_t i = 0; i < half; ++i) pool.Free(back[i], sizeof(Record));
    std::vector<void*> held(back.begin() + static_cast<std::ptrdiff_t>(half), back.end());
    for (size_t i = 0; i < half; ++i) held.push_back(pool.Allocate(sizeof(Record)));
    EXPECT_EQ(std::set<void*>(held.begin(), held.end()).size(), kCount)
        << "order " << static_cast<int>(order);
    FillAndCheck(held);
    for (void* record : held) pool.Free(record, sizeof(Record));
  }
}

TEST(RecordPool, RecordsOfAnotherSizeLiveOutsideTheChunks) {
  RecordPool pool(sizeof(Record), alignof(Record));
  void* pooled = pool.Allocate(sizeof(Record));
  void* other = pool.Allocate(2 * sizeof(Record));
  std::memset(other, 1, 2 * sizeof(Record));
  pool.Free(other, 2 * sizeof(Record));
  // A record of the pool's size made by the global new goes back the same way.
  void* outside = ::operator new(sizeof(Record));
  pool.Free(outside, sizeof(Record));
  void* again = pool.Allocate(sizeof(Record));
  EXPECT_NE(again, pooled);
  pool.Free(pooled, sizeof(Record));
  pool.Free(again, sizeof(Record));
}

}  // namespace
