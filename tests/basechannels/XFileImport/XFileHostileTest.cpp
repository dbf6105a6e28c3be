// Truncated and damaged fixtures: the reader answers or refuses, and never reads outside the
// file (the asan stage checks that).
#include <gtest/gtest.h>

#include <random>

#include "XFixtures.h"

namespace {

// Small files are cut at every length; large ones at this many lengths spread over the file and
// every length of its first kilobyte, where the header and the first objects are.
constexpr size_t kEveryPrefixUpTo = 8192;
constexpr size_t kSpreadPrefixes = 128;
constexpr int kFlipRuns = 60;

bool Read(const std::vector<uint8_t>& bytes, size_t size) {
  xfile::FileData data;
  const xfile::ReadResult result = xfile::ReadXFile(bytes.data(), size, &data);
  return result.ok || !result.error.empty();
}

}  // namespace

class XFileHostile : public testing::TestWithParam<std::string> {};

TEST_P(XFileHostile, EveryPrefixIsReadOrRefused) {
  const std::vector<uint8_t> bytes = xfiletest::FixtureBytes(GetParam());
  ASSERT_FALSE(bytes.empty());
  std::vector<size_t> sizes;
  if (bytes.size() <= kEveryPrefixUpTo) {
    for (size_t n = 0; n < bytes.size(); ++n) sizes.push_back(n);
  } else {
    for (size_t n = 0; n < 1024; ++n) sizes.push_back(n);
    for (size_t i = 0; i < kSpreadPrefixes; ++i)
      sizes.push_back(bytes.size() * i / kSpreadPrefixes);
  }
  for (size_t n : sizes) {
    // A copy of exactly n bytes, so that any read past the cut is outside the allocation.
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + n);
    EXPECT_TRUE(Read(prefix, n)) << GetParam() << " cut at " << n << " gave neither data nor error";
  }
}

TEST_P(XFileHostile, FlippedBytesAreReadOrRefused) {
  const std::vector<uint8_t> bytes = xfiletest::FixtureBytes(GetParam());
  ASSERT_FALSE(bytes.empty());
  std::mt19937 random(12345);
  for (int run = 0; run < kFlipRuns; ++run) {
    std::vector<uint8_t> damaged = bytes;
    const int flips = 1 + run % 8;
    for (int f = 0; f < flips; ++f) {
      // Half of the runs damage the first kilobyte, where the structure is densest.
      const size_t range = run % 2 == 0 ? std::min<size_t>(damaged.size(), 1024) : damaged.size();
      damaged[random() % range] ^= static_cast<uint8_t>(1 + random() % 255);
    }
    EXPECT_TRUE(Read(damaged, damaged.size())) << GetParam() << " run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, XFileHostile, testing::ValuesIn(xfiletest::AllFixtures()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
