// The one contract for bounded copies and the one null rule for names, in both text widths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VltText.h"

namespace {

// source may be null; size is the destination size given to CopyText.
struct CopyCase {
  const char* name;
  const char* source;
  size_t size;
  const char* expected;
};

class BoundedCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(BoundedCopy, KeepsAtMostSizeMinusOneCharactersAndTerminates) {
  const CopyCase& c = GetParam();
  char buffer[8];
  // Filled with 'x' so that any write beyond size shows up.
  std::memset(buffer, 'x', sizeof buffer);
  vlt::CopyText(buffer, c.size, c.source);
  EXPECT_STREQ(buffer, c.expected);
  // Nothing past the destination's size is written.
  for (size_t i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'x') << i;
}

// Size 8 holds 7 characters plus the terminator. Size 1 holds only the terminator. A null source
// copies an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, BoundedCopy,
                         ::testing::Values(CopyCase{"Fits", "abc", 8, "abc"},
                                           CopyCase{"ExactlyFull", "abcdefg", 8, "abcdefg"},
                                           CopyCase{"Cut", "abcdefghij", 4, "abc"},
                                           CopyCase{"OneByteHoldsOnlyTheEnd", "abc", 1, ""},
                                           CopyCase{"NullCopiesEmpty", nullptr, 8, ""}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                           return info.param.name;
                         });

// Size 0 writes nothing. A null destination must return without writing; here that means not
// crashing.
TEST(VltText, ZeroSizeAndNullDestinationAreLeftAlone) {
  char buffer[2] = {'x', 'x'};
  vlt::CopyText(buffer, 0, "abc");
  EXPECT_EQ(buffer[0], 'x');
  vlt::CopyText(static_cast<char*>(nullptr), 4, "abc");
  vlt::AppendText(static_cast<char*>(nullptr), 4, "abc");
}

TEST(VltText, AppendStaysWithinTheBufferAndNeedsATerminator) {
  char buffer[6] = "ab";
  // Appending "cdef" to "ab" in 6 bytes fits only "cde" before the terminator. AppendChar on a
  // full buffer then changes nothing.
  vlt::AppendText(buffer, sizeof buffer, "cdef");
  EXPECT_STREQ(buffer, "abcde");
  vlt::AppendChar(buffer, sizeof buffer, 'z');
  EXPECT_STREQ(buffer, "abcde");
  char unterminated[3] = {'a', 'b', 'c'};
  // With no terminator within the size, the destination is left exactly as it was.
  vlt::AppendText(unterminated, sizeof unterminated, "d");
  EXPECT_EQ(std::string(unterminated, 3), "abc");
}

TEST(VltText, CopyMayMoveATextTowardsTheStartOfItsBuffer) {
  char buffer[8] = "..\\abc";
  // The source overlaps the destination, starting 3 characters into it.
  vlt::CopyText(buffer, sizeof buffer, buffer + 3);
  EXPECT_STREQ(buffer, "abc");
}

TEST(VltText, NamesCompareIgnoringAsciiCaseAndNullMatchesNothing) {
  EXPECT_TRUE(vlt::EqualNoCase("Pool", "pOOL"));
  EXPECT_FALSE(vlt::EqualNoCase("Pool", "Pools"));
  // Null equals nothing, not even null or an empty text.
  EXPECT_FALSE(vlt::EqualNoCase("", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(
      vlt::EqualNoCase(static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)));
  // Outside ASCII nothing is folded, whatever the locale.
  EXPECT_FALSE(vlt::EqualNoCase("\xC4", "\xE4"));
  // At most N characters are compared, so the differing eighth one is ignored at 7 and not at 8.
  // Comparison stops at a terminator before N.
  EXPECT_TRUE(vlt::EqualNoCaseN("ChannelA", "CHANNELB", 7));
  EXPECT_FALSE(vlt::EqualNoCaseN("ChannelA", "CHANNELB", 8));
  EXPECT_TRUE(vlt::EqualNoCaseN("ab", "AB", 10));
  EXPECT_FALSE(vlt::EqualNoCaseN("ab", static_cast<const char*>(nullptr), 10));
}

TEST(VltText, WideTextFollowsTheSameRules) {
  wchar_t buffer[4];
  // A 4-character wide buffer keeps 3 characters, and TextLength of null is 0.
  vlt::CopyText(buffer, 4, L"abcdef");
  EXPECT_EQ(std::wstring(buffer), L"abc");
  EXPECT_TRUE(vlt::EqualNoCase(L"ABC", buffer));
  EXPECT_EQ(vlt::TextLength(buffer), 3u);
  EXPECT_EQ(vlt::TextLength(static_cast<const wchar_t*>(nullptr)), 0u);
}

}  // namespace
