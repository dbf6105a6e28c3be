// The motion data channel and its objects called through another library's own view of their
// slot and field orders, as the blender and the combiner call them; every answer is checked
// against what the objects say through the plug-in's own header.
#include "MotionSlotView.h"

#include <gtest/gtest.h>

#include "AdvancedMotionData/MotionDataFixture.h"

namespace motiontest {
namespace {

using MotionSet = MotionData::MotionSet;

class MotionSlotViewTest : public MotionDataTest {};

TEST_F(MotionSlotViewTest, ChannelOperationsBySlot) {
  Vlt_Channel* d = data_;
  SkeletonFile reference;
  reference.mesh = true;
  reference.bones = 4;
  // Four bones with a mesh, so each dummy set covers four bones.
  ASSERT_TRUE(MotionViewSetReferenceSet(d, Skeleton("ref.x", reference).c_str()));
  EXPECT_TRUE(MotionViewReferenceLoaded(d));
  EXPECT_EQ(MotionViewGetReferenceSet(d), data_->GetReferenceSet());
  EXPECT_EQ(MotionViewGetReferenceInterpolateSet(d), data_->GetReferenceSetInterpolateSet());
  EXPECT_EQ(ReferenceViewMatrixCount(MotionViewGetReferenceSet(d)), 4);
  EXPECT_EQ(ReferenceViewCharacter(MotionViewGetReferenceSet(d)),
            data_->GetReferenceSetSkinnedCharacter());

  MotionViewAddDummySet(d, "Upper");
  // Two after adding one, because dummy set 0 was there before.
  ASSERT_EQ(MotionViewGetDummySetCount(d), 2);
  void* upper = MotionViewGetDummySet(d, 1);
  EXPECT_EQ(upper, data_->GetDummySet(1));
  EXPECT_STREQ(DummyViewName(upper), "Upper");
  EXPECT_EQ(DummyViewCount(upper), 4);
  // Cleared through slot 17, then read back through slot 16 and through the plug-in's own call.
  DummyViewSetIsDummy(upper, 2, 0);
  EXPECT_EQ(DummyViewIsDummy(upper, 2), 0);
  EXPECT_EQ(data_->GetDummySet(1)->GetIsDummy(2), 0);

  SkeletonFile motionFile;
  motionFile.bones = 4;
  ASSERT_TRUE(MotionViewAddFromXFile(d, Skeleton("walk.x", motionFile).c_str(), -1));
  ASSERT_TRUE(MotionViewAddFromChild(d, 2, -1));
  // A subset of the imported motion, frames 10 to 40, is allowed; a subset of the child motion at
  // 1 is refused, so the count stays 3.
  ASSERT_TRUE(MotionViewAddSubset(d, 0, 10, 40));
  EXPECT_FALSE(MotionViewAddSubset(d, 1, 0, 5));
  ASSERT_EQ(MotionViewGetMotionCount(d), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MotionViewGetMotion(d, i), data_->GetMotion(i));
  // Group 0 pairs motion 1 with dummy set 1, and group 1 pairs motion 2 with dummy set 0, which
  // the two lookups below check.
  ASSERT_TRUE(MotionViewAddGroup(d, 1, 1));
  ASSERT_TRUE(MotionViewAddGroup(d, 2, 0));
  EXPECT_EQ(MotionViewGetGroupCount(d), 2);
  EXPECT_EQ(MotionViewGetMotionFromGroup(d, 1), data_->GetMotion(2));
  EXPECT_EQ(MotionViewGetDummyFromGroup(d, 0), data_->GetDummySet(1));

  // After motion 1 is removed, its index reads null rather than the next motion, and group 0,
  // which used it, reads null too.
  MotionViewRemoveMotion(d, 1);
  EXPECT_EQ(MotionViewGetMotion(d, 1), nullptr);
  EXPECT_EQ(MotionViewGetGroup(d, 0), nullptr);
  // Removing a dummy set does lower the count, from 2 to 1.
  MotionViewRemoveDummySet(d, 0);
  EXPECT_EQ(MotionViewGetDummySetCount(d), 1);
}

TEST_F(MotionSlotViewTest, MotionsAndGroupsBySlotAndField) {
  LoadReference(3);
  ASSERT_TRUE(data_->AddNewMotionFromXFile(Skeleton("walk.x", SkeletonFile{}).c_str(), -1));
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 10, 40));
  ASSERT_TRUE(data_->AddNewMotionFromChild(5, -1));
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(1, 0));
  void* file = data_->GetMotion(0);
  void* subset = data_->GetMotion(1);
  void* link = data_->GetMotion(2);
  MotionSet* fileMotion = data_->GetMotion(0);

  // The fields the blender reads directly.
  fileMotion->loopStartMarker_ = 5.0f;
  fileMotion->loopEndMarker_ = 45.0f;
  // Frame 120 on a 50-frame motion reads back as 20, so the frame wraps: 120 - 2 × 50 = 20.
  MotionViewSetFrame(file, 120.0f);
  float fields[6];
  MotionViewFields(file, fields);
  const float expected[6] = {5.0f, 45.0f, -1.0f, 2.0f, 50.0f, 20.0f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(fields[i], expected[i]) << i;

  EXPECT_STREQ(MotionViewMotionName(file), "walk.x");
  EXPECT_EQ(MotionViewEnvelope(file), fileMotion->GetEnvelope());
  EXPECT_FLOAT_EQ(MotionViewWeight(file), 1.0f);
  EXPECT_TRUE(MotionViewHasFrameSource(file));
  // The subset keeps its own timeline and the child motion does not.
  EXPECT_TRUE(MotionViewHasOwnTimeline(subset));
  EXPECT_FALSE(MotionViewHasOwnTimeline(link));
  // A subset shares its source motion's interpolate set.
  EXPECT_EQ(MotionViewInterpolateSet(subset), fileMotion->GetInterpolateSet());
  EXPECT_STREQ(MotionViewFilePath(file), (folder_ / "walk.x").string().c_str());
  // Length is end minus start: 40 - 10 = 30.
  EXPECT_EQ(MotionViewSubsetLength(subset), 30);
  EXPECT_EQ(MotionViewSubsetStart(subset), 10);
  EXPECT_EQ(MotionViewSubsetSource(subset), 0);

  // Poses: the view's answer is the object's own.
  MotionViewSetFrame(subset, 5.0f);
  float matrix[16];
  MotionViewCurrentMatrix(subset, 0, matrix);
  const D3DXMATRIX own = data_->GetMotion(1)->GetCurrentMatrix(0);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(matrix[i], own.m[i / 4][i % 4]) << i;
  EXPECT_FLOAT_EQ(matrix[12], 15.0f / 50.0f);  // bone 0 travels 1.0 over 50 frames
  float q[4];
  MotionViewCurrentQuaternion(link, 0, q);
  EXPECT_FLOAT_EQ(q[3], 1.0f);

  // A reload through its slot re-reads the file.
  SkeletonFile longer;
  longer.lastTick = 14400;
  const std::string path = Skeleton("run.x", longer);
  // Slot 27 reloads from a new path: 3 s gives 75 frames, and the path field now names run.x.
  MotionViewReload(file, path.c_str());
  MotionViewFields(file, fields);
  EXPECT_FLOAT_EQ(fields[4], 75.0f);
  EXPECT_STREQ(MotionViewFilePath(file), path.c_str());

  void* group = data_->GetMotionDummyGroup(0);
  // The subset's name spells out its source and range, and the group reads it through slot 15.
  EXPECT_STREQ(GroupViewMotionName(group), "walk.x from frame 10 to frame 40");
  EXPECT_STREQ(GroupViewDummySetName(group), "Main Motion");
  EXPECT_EQ(GroupViewMotionIndex(group), 1);
  // Index 3 names no dummy set, so the name slot then answers No Name.
  GroupViewSetDummySetIndex(group, 3);
  EXPECT_EQ(GroupViewDummySetIndex(group), 3);
  EXPECT_STREQ(GroupViewDummySetName(group), "No Name");
  GroupViewSetLoop(group, 1);
  EXPECT_EQ(GroupViewLoopField(group), 1);
  EXPECT_EQ(data_->GetMotionDummyGroup(0)->GetLoopFlag(), 1);
  // Priority is written through the plug-in's own header and read by field offset, so both sides
  // must agree on where it sits.
  data_->GetMotionDummyGroup(0)->priority_ = 7;
  EXPECT_EQ(GroupViewPriorityField(group), 7);
}

}  // namespace
}  // namespace motiontest
