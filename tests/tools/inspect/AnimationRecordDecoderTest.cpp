// The animation base channels' records in the inspector, on the group file their tests store.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "InspectFixtures.h"
#include "Inspector.h"

namespace {

using vinspect::InspectNode;
using vinspect_test::Field;
using vinspect_test::Tagged;

// Tests run in the build's bin folder, where the stored file is copied.
std::vector<uint8_t> StoredGroup(const char* name = "fixtures/animation-channels.cgr") {
  std::vector<uint8_t> bytes = vinspect_test::StoredFile(name);
  // An empty result is reported with the file's name. Callers still stop on it with ASSERT.
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

TEST(AnimationRecordDecoder, DecodesEveryBlockOfTheThreeRecords) {
  const std::vector<uint8_t> bytes = StoredGroup();
  ASSERT_FALSE(bytes.empty());
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(bytes.data(), bytes.size());
  ASSERT_TRUE(result.ok) << result.ErrorText();

  // Tagged collects every node carrying the tag, across the whole tree.
  const auto play = Tagged(result.root, "MISP");
  ASSERT_EQ(play.size(), 1u);
  EXPECT_EQ(play[0]->label_, "matrix interpolate set: playing settings");
  EXPECT_EQ(Field(*play[0], "timeShift"), "-2");
  EXPECT_EQ(Field(*play[0], "looping"), "1");
  const auto names = Tagged(result.root, "MIBN");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(Field(*names[1], "text"), "Mirror");
  const auto rotations = Tagged(result.root, "MIKR");
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_EQ(Field(*rotations[0], "count"), "2");
  // The first rotation list holds two keys, and the checks below read the second one.
  ASSERT_EQ(rotations[0]->children_.size(), 2u);
  EXPECT_EQ(Field(rotations[0]->children_[1], "tick"), "960");
  // Printed with nine significant digits, which is enough to give back the stored float exactly.
  EXPECT_EQ(Field(rotations[0]->children_[1], "w"), "0.707106829");
  const auto matrices = Tagged(result.root, "MIKM");
  ASSERT_EQ(matrices.size(), 3u);
  ASSERT_EQ(matrices[1]->children_.size(), 1u);
  EXPECT_EQ(Field(matrices[1]->children_[0], "scaleZ"), "-3");
  const auto keys = Tagged(result.root, "ENVK");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(Field(*keys[0], "count"), "3");
  EXPECT_EQ(Field(keys[0]->children_[0], "linearity"), "0");
  const auto value = Tagged(result.root, "VALV");
  ASSERT_EQ(value.size(), 1u);
  EXPECT_EQ(Field(*value[0], "value"), "2500");
}

TEST(AnimationRecordDecoder, ABlockOutsideItsTypesRecordIsOnlyGuessed) {
  std::vector<uint8_t> bytes = StoredGroup();
  ASSERT_FALSE(bytes.empty());
  // The value channel's slot made to claim the envelope type: its value block no longer fits.
  const uint8_t value[] = {0xB2, 0xD6, 0xF4, 0x91};
  const uint8_t envelope[] = {0x83, 0x6A, 0x9F, 0x2C, 0xE7, 0x51, 0x0B, 0x4D,
                              0xA3, 0xC8, 0x6E, 0x19, 0xF4, 0xB2, 0xD5, 0x07};
  // Finds the first place where these four bytes occur. All sixteen envelope bytes are copied over
  // from there.
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(value), std::end(value));
  ASSERT_NE(at, bytes.end());
  std::copy(std::begin(envelope), std::end(envelope), at);
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(bytes.data(), bytes.size());
  // A misplaced block does not fail the inspection. It only loses its specific decoding.
  ASSERT_TRUE(result.ok) << result.ErrorText();
  const auto blocks = Tagged(result.root, "VALV");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->label_, "block of the channel type");
  EXPECT_EQ(blocks[0]->notes_.size(), 1u);
  // 2500.0f has the bits 0x451C4000, which read as a little-endian int32 give 1159479296.
  EXPECT_EQ(Field(*blocks[0], "int"), "1159479296");  // 2500.0f read as an integer
}

TEST(AnimationRecordDecoder, DecodesTheCharacterAndItsMesh) {
  // The skinned cube of test_cube_text.x, as its import stores it: character, mesh and pose.
  const std::vector<uint8_t> bytes = StoredGroup("fixtures/basechannels/cube-character.cgr");
  ASSERT_FALSE(bytes.empty());
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(bytes.data(), bytes.size());
  ASSERT_TRUE(result.ok) << result.ErrorText();

  const auto names = Tagged(result.root, "SCBN");
  ASSERT_EQ(names.size(), 2u);
  // Of the two bones, index 1 is the one named Cube. Its parent, checked below, is bone 0.
  EXPECT_EQ(names[1]->label_, "skinned character: bone name");
  EXPECT_EQ(Field(*names[1], "text"), "Cube");
  const auto bones = Tagged(result.root, "SCBF");
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(Field(*bones[1], "parent"), "0");
  const auto mesh = Tagged(result.root, "ODMH");
  ASSERT_EQ(mesh.size(), 1u);
  EXPECT_EQ(Field(*mesh[0], "meshBone"), "1");
  const struct {
    const char* tag;
    const char* count;
  } lists[] = {{"ODVP", "24"}, {"ODVN", "24"}, {"ODVT", "24"}, {"ODTR", "12"}, {"ODSW", "24"}};
  for (const auto& list : lists) {
    const auto blocks = Tagged(result.root, list.tag);
    ASSERT_EQ(blocks.size(), 1u) << list.tag;
    EXPECT_EQ(Field(*blocks[0], "count"), list.count) << list.tag;
  }
  const auto skin = Tagged(result.root, "ODSB");
  ASSERT_EQ(skin.size(), 1u);
  // The skin uses the same bone as "ODMH"'s meshBone.
  EXPECT_EQ(Field(*skin[0], "bone"), "1");
}

}  // namespace
