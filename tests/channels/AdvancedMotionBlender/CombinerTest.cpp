// The combiner through the engine: the groups of the motion data channels under it in one
// numbering, as a blender and the combiner's own callers see them through the motion data slots.
#include <gtest/gtest.h>

#include "BlenderFixture.h"

namespace blendertest {
namespace {

// Builds on the blender fixture. It adds a combiner with two fake motion data channels linked at
// its position 0, in the order first_ then second_. The tests expect the combiner to number their
// groups in that order.
class CombinerTest : public BlenderTest {
 protected:
  void SetUp() override {
    BlenderTest::SetUp();
    combiner_.reset(Create(VCO_ADVANCEDMOTIONDATACOMBINER_GUID));
    ASSERT_NE(combiner_, nullptr);
    // Index -1 with position 0 links each child after the ones already there. That link order is
    // what makes first_'s groups 0 to 2 and second_'s groups 3 and 4.
    for (auto* child : {&first_, &second_}) {
      child->reset(Create(FAKE_MOTIONDATA_GUID));
      ASSERT_GE(combiner_->SetChild(child->get(), -1, 0), 0);
    }
    uint8_t all[kBones] = {1, 1, 1, 1};
    // Priorities tell the groups apart: 10, 11, 12 in the first child, 20, 21 in the second.
    for (int g = 0; g < 3; ++g) Fill(first_.get(), Still(0.0f, 0.0f), 10 + g);
    FakeAddDummySet(second_.get(), all, kBones);
    Fill(second_.get(), Still(0.0f, 0.0f), 20);
    Fill(second_.get(), Still(60.0f, 3.0f), 21);
    // first_ gets its dummy set only after its groups were added. This works because a group keeps
    // just the dummy set index 0 and resolves it when asked.
    FakeAddDummySet(first_.get(), all, kBones);
  }

  // The combiner goes before the children it links. The base teardown then drops the blender and
  // data channel and puts PATH back.
  void TearDown() override {
    combiner_.reset();
    first_.reset();
    second_.reset();
    BlenderTest::TearDown();
  }

  // Adds one motion built from spec and a looping group on dummy set 0. The priority is the only
  // thing that tells the groups apart.
  static void Fill(Vlt_Channel* data, const FakeMotionSpec& spec, int32_t priority) {
    FakeAddGroup(data, FakeAddMotion(data, &spec), 0, 1, priority);
  }

  std::unique_ptr<Vlt_Channel> combiner_, first_, second_;
};

// 3 groups in first_ plus 2 in second_ give 5. Index 3 is second_'s group 0 (priority 20), and
// index 4 is second_'s group 1 (21).
TEST_F(CombinerTest, NumbersTheChildrensGroupsOneAfterTheOther) {
  ASSERT_EQ(DataGroupCount(combiner_.get()), 5);
  const struct {
    int index;
    bool found;
    int32_t priority;
  } cases[] = {{0, true, 10}, {2, true, 12},  {3, true, 20},   {4, true, 21},
               {5, false, 0}, {-1, false, 0}, {1000, false, 0}};
  // For indexes 5, -1 and 1000 only the false result is checked. The priority is read back just
  // for the found cases.
  for (const auto& c : cases) {
    int32_t priority = -1;
    int motion = -1;
    EXPECT_EQ(DataGroup(combiner_.get(), c.index, &priority, &motion), c.found) << c.index;
    if (c.found) {
      EXPECT_EQ(priority, c.priority) << c.index;
    }
  }
  // Motions and dummy sets come from the group's own channel.
  EXPECT_EQ(DataMotionOfGroup(combiner_.get(), 4), DataMotionOfGroup(second_.get(), 1));
  // Combiner index 3 minus first_'s 3 groups maps to second_'s group 0.
  EXPECT_EQ(DataDummyOfGroup(combiner_.get(), 3), DataDummyOfGroup(second_.get(), 0));
  // Out-of-range indexes on either side give null, not a neighbouring child's entry.
  EXPECT_EQ(DataMotionOfGroup(combiner_.get(), 5), nullptr);
  EXPECT_EQ(DataDummyOfGroup(combiner_.get(), -2), nullptr);
}

// A reference set on second_ alone is not enough. The combiner reports one only once first_ has
// one, and a combiner with no children has none and 0 groups.
TEST_F(CombinerTest, TheReferenceSetIsTheFirstChilds) {
  std::unique_ptr<Vlt_Channel> empty(Create(VCO_ADVANCEDMOTIONDATACOMBINER_GUID));
  EXPECT_FALSE(DataHasReferenceSet(empty.get()));
  EXPECT_EQ(DataGroupCount(empty.get()), 0);
  FakeSetReference(second_.get(), kBones);
  EXPECT_FALSE(DataHasReferenceSet(combiner_.get()));
  FakeSetReference(first_.get(), kBones);
  EXPECT_TRUE(DataHasReferenceSet(combiner_.get()));
}

TEST_F(CombinerTest, ABlenderPlaysTheSecondChildsGroupThroughIt) {
  FakeSetReference(first_.get(), kBones);
  // After this link the blender counts the combiner's 5 groups.
  ASSERT_GE(Blender()->SetChild(combiner_.get(), -1, 1), 0);
  EXPECT_EQ(BlenderGetMotionDummyGroupCount(Blender()), 5);
  BlenderAddInstruction(Blender(), 4);
  BlenderAddInstruction(Blender(), 0);
  // Worked example: group 4 is Still(60, 3) and group 0 is Still(0, 0), so half blending gives 30
  // degrees and x = 1.5. Pose then adds bone 1's extra degree and y = 1.
  BlenderSetBlending(Blender(), 4, 0.5f);
  Pass();
  // Group 4 has priority 21 over group 0's 10: half way from 0 to 60 degrees.
  ExpectMatrix(Matrix(1), Pose(30.0f, 1.5f, 1), "group 4 over group 0");
  // The count of 4 matches the 4-bone reference set put on first_.
  EXPECT_EQ(BlenderGetMatrixCount(Blender()), kBones);
}

// third has 1 group (priority 30) and is linked first. The inner combiner then adds 5, so outer
// index 5 is the inner index 4 (priority 21).
TEST_F(CombinerTest, ACombinerUnderACombinerCountsAsOneChild) {
  std::unique_ptr<Vlt_Channel> outer(Create(VCO_ADVANCEDMOTIONDATACOMBINER_GUID));
  std::unique_ptr<Vlt_Channel> third(Create(FAKE_MOTIONDATA_GUID));
  Fill(third.get(), Still(0.0f, 0.0f), 30);
  ASSERT_GE(outer->SetChild(third.get(), -1, 0), 0);
  ASSERT_GE(outer->SetChild(combiner_.get(), -1, 0), 0);
  ASSERT_EQ(DataGroupCount(outer.get()), 6);
  int32_t priority = -1;
  int motion = -1;
  ASSERT_TRUE(DataGroup(outer.get(), 5, &priority, &motion));
  EXPECT_EQ(priority, 21);
  ASSERT_TRUE(DataGroup(outer.get(), 0, &priority, &motion));
  EXPECT_EQ(priority, 30);
  outer.reset();
}

TEST_F(CombinerTest, ASavedCombinerComesBackWithItsLinksOnly) {
  // The channels are made inside an engine group so that SaveChannelGroup writes them and their
  // links.
  Vlt_ChannelGroup* group = engine_->CreateNewGroup("Combined", false, 0);
  ASSERT_NE(group, nullptr);
  Vlt_Channel* combiner =
      engine_->InitChannelFromType(VCO_ADVANCEDMOTIONDATACOMBINER_GUID, group, true);
  Vlt_Channel* a = engine_->InitChannelFromType(FAKE_MOTIONDATA_GUID, group, true);
  Vlt_Channel* b = engine_->InitChannelFromType(FAKE_MOTIONDATA_GUID, group, true);
  ASSERT_NE(combiner, nullptr);
  ASSERT_GE(combiner->SetChild(a, -1, 0), 0);
  ASSERT_GE(combiner->SetChild(b, -1, 0), 0);
  // b is filled after linking and a stays empty, so the combiner counts just b's one group.
  Fill(b, Still(0.0f, 0.0f), 7);
  ASSERT_EQ(DataGroupCount(combiner), 1);

  const std::string file = (folder_ / "Combined.cgr").string();
  ASSERT_TRUE(group->SaveChannelGroup(file.c_str()));
  Vlt_ChannelGroup* loaded = engine_->LoadChannelGroup(file.c_str(), "Combined Loaded");
  ASSERT_NE(loaded, nullptr);
  // The loaded copy is found by the same channel index number the original had in its group.
  Vlt_Channel* copy = loaded->GetChannel(combiner->GetChannelIDIndexNr());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetChannelType().name, "Advanced Motion Data Combiner");
  // Both links come back at position 0, in their saved order a then b.
  ASSERT_EQ(copy->GetChildLinkPositionCount(0), 2);
  EXPECT_EQ(copy->GetChildFromLinkPosition(0, 0), loaded->GetChannel(a->GetChannelIDIndexNr()));
  EXPECT_EQ(copy->GetChildFromLinkPosition(0, 1), loaded->GetChannel(b->GetChannelIDIndexNr()));
  // The stand-ins store nothing of their own, and the combiner nothing but its links.
  EXPECT_EQ(DataGroupCount(copy), 0);
  EXPECT_FALSE(DataHasReferenceSet(copy));
}

}  // namespace
}  // namespace blendertest
