// The motion data channel's record in the inspector, on the group file its tests store: every
// list with its holes, the three motion kinds, and the records of the channels nested in them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "InspectFixtures.h"
#include "Inspector.h"

namespace {

using vinspect_test::Field;
using vinspect_test::Tagged;

std::vector<uint8_t> StoredGroup() {
  return vinspect_test::StoredFile("fixtures/channels/motion-data.cgr");
}

TEST(MotionDataRecordDecoder, DecodesTheWholeChannel) {
  const std::vector<uint8_t> bytes = StoredGroup();
  ASSERT_FALSE(bytes.empty());
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(bytes.data(), bytes.size());
  ASSERT_TRUE(result.ok) << result.ErrorText();

  // The lists: three motions, two dummy sets, three groups of which the middle one is a hole.
  struct Count {
    const char* tag;
    size_t count;
  } counts[] = {{"ASSR", 1}, {"ASMS", 3}, {"ASNS", 0}, {"ASDS", 2}, {"ASND", 0},
                {"AMDG", 2}, {"AMDN", 1}, {"MSFS", 1}, {"MSLS", 1}, {"MSSS", 1},
                {"MSEN", 3}, {"RSIS", 1}, {"RSSC", 1}, {"RSOD", 1}, {"MSIS", 1}};
  for (const Count& c : counts) EXPECT_EQ(Tagged(result.root, c.tag).size(), c.count) << c.tag;

  const auto path = Tagged(result.root, "MSPA");
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(Field(*path[0], "value"), "..\\media\\walk.x");
  const auto time = Tagged(result.root, "MSTS");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_EQ(Field(*time[0], "low"), std::to_string(0x89ABCDEFu));
  const auto loopStart = Tagged(result.root, "MLSP");
  ASSERT_EQ(loopStart.size(), 3u);
  EXPECT_EQ(Field(*loopStart[0], "value"), "5");
  EXPECT_EQ(Field(*loopStart[1], "value"), "-1");
  const auto names = Tagged(result.root, "MSNA");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(Field(*names[2], "value"), "walk.x from frame 10 to frame 40");
  const auto flags = Tagged(result.root, "DSBI");
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(Field(*flags[1], "flags"), "1101");
  const auto priorities = Tagged(result.root, "AMDP");
  ASSERT_EQ(priorities.size(), 2u);
  EXPECT_EQ(Field(*priorities[1], "value"), "3");

  // The nested channels' own records, decoded by their types: the reference pose and the
  // motion's keys name four bones each, the character four, every motion has envelope keys.
  EXPECT_EQ(Tagged(result.root, "MIBN").size(), 8u);
  EXPECT_EQ(Tagged(result.root, "SCBN").size(), 4u);
  EXPECT_EQ(Tagged(result.root, "ODMH").size(), 1u);
  const auto keys = Tagged(result.root, "ENVK");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0]->label_, "envelope: keys");
}

}  // namespace
