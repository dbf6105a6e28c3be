// The motion data channel through the engine: its lists and their index rules, the motion kinds
// and their wrapping, names and envelopes, dummy sets and groups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AdvancedMotionData/MotionDataFixture.h"

namespace motiontest {
namespace {

using MotionSet = MotionData::MotionSet;

// Gives "-" for an empty slot or a motion without a name, so comparisons against holes never
// dereference null.
std::string NameOf(MotionSet* motion) {
  return motion != nullptr && motion->GetMotionName() != nullptr ? motion->GetMotionName() : "-";
}

// A fresh channel's type and base GUID are both its own. With no reference loaded, matrix 0 has
// neither a name nor validity.
TEST_F(MotionDataTest, PluginGivesAnEmptyChannelOfItsType) {
  const ChannelType type = data_->GetChannelType();
  EXPECT_STREQ(type.name, "Advanced Motion Data");
  EXPECT_TRUE(VltGuidEqual(type.typeGuid, VCO_ADVANCEDMOTIONDATA_GUID));
  EXPECT_TRUE(VltGuidEqual(type.baseGuid, VCO_ADVANCEDMOTIONDATA_GUID));
  EXPECT_STREQ(data_->GetChannelName(), "Advanced Motion Data");
  EXPECT_EQ(data_->GetMotionCount(), 0);
  EXPECT_EQ(data_->GetDummySetCount(), 0);
  EXPECT_EQ(data_->GetMotionDummyGroupCount(), 0);
  EXPECT_FALSE(data_->GetIfReferenceSetIsLoaded());
  EXPECT_EQ(data_->GetMatrixName(0), nullptr);
  EXPECT_FALSE(data_->IsValidMatrix(0));
}

TEST_F(MotionDataTest, RemovedMotionsLeaveHolesThatAdditionsFill) {
  LoadReference(3);
  // Three link motions on links 0, 1 and 2, then groups on motions 1, 2 and 1, all with dummy set
  // 0.
  for (int link = 0; link < 3; ++link) ASSERT_TRUE(data_->AddNewMotionFromChild(link, -1));
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(1, 0));
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(2, 0));
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(1, 0));

  // The list keeps its length and motion 1's slot becomes null. Groups 0 and 2, which played it,
  // become holes too.
  data_->RemoveMotion(1);
  EXPECT_EQ(data_->GetMotionCount(), 3);
  EXPECT_EQ(data_->GetMotion(1), nullptr);
  // The groups that played it went with it, as holes; the other stays where it was.
  EXPECT_EQ(data_->GetMotionDummyGroupCount(), 3);
  EXPECT_EQ(data_->GetMotionDummyGroup(0), nullptr);
  EXPECT_EQ(data_->GetMotionDummyGroup(2), nullptr);
  ASSERT_NE(data_->GetMotionDummyGroup(1), nullptr);
  EXPECT_EQ(data_->GetMotionFromMotionDummyGroup(1), data_->GetMotion(2));

  // An addition at index -1 fills the first hole, index 1.
  ASSERT_TRUE(data_->AddNewMotionFromChild(7, -1));
  EXPECT_EQ(NameOf(data_->GetMotion(1)), "Channel at Link Position 7");
  // The new group fills the hole at index 0, so the group count stays 3.
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(1, 0));
  EXPECT_EQ(data_->GetMotionFromMotionDummyGroup(0), data_->GetMotion(1));
  EXPECT_EQ(data_->GetMotionDummyGroupCount(), 3);

  // Removing a hole or outside the list changes nothing.
  for (int index : {-1, 3, 99}) data_->RemoveMotion(index);
  data_->RemoveMotionDummyGroup(2);
  EXPECT_EQ(data_->GetMotionCount(), 3);
  EXPECT_EQ(data_->GetMotionDummyGroupCount(), 3);
}

TEST_F(MotionDataTest, MotionsArePlacedByIndex) {
  for (int link = 0; link < 2; ++link) ASSERT_TRUE(data_->AddNewMotionFromChild(link, -1));
  struct Case {
    int link;
    int index;
    bool result;
    int count;  // motions afterwards
    int where;  // where the new motion is (-1: nowhere)
  } cases[] = {
      {5, 5, true, 6, 5},   // past the end: the list grows, with holes between
      {6, 0, true, 6, 0},   // replaces the motion there
      {7, -1, true, 6, 2},  // the first hole
      {8, -2, false, 6, -1},
  };
  // The cases run in order on the same channel, which starts with motions 0 and 1. Link 5 at index
  // 5 gives 6 slots with holes at 2 to 4. Link 6 replaces slot 0, and link 7 at -1 fills hole 2.
  // Index -2 is refused and leaves 6 slots, so slots 3 and 4 stay holes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(data_->AddNewMotionFromChild(c.link, c.index), c.result);
    EXPECT_EQ(data_->GetMotionCount(), c.count);
    if (c.where >= 0) {
      EXPECT_EQ(NameOf(data_->GetMotion(c.where)),
                "Channel at Link Position " + std::to_string(c.link));
    }
  }
  EXPECT_EQ(data_->GetMotion(3), nullptr);
  EXPECT_EQ(data_->GetMotion(4), nullptr);
  EXPECT_EQ(NameOf(data_->GetMotion(1)), "Channel at Link Position 1");
}

TEST_F(MotionDataTest, RemovedDummySetsMoveTheLaterOnesDown) {
  // Without a skeleton there is no bone count for a mask.
  data_->AddDummySet("early");
  EXPECT_EQ(data_->GetDummySetCount(), 0);

  // Loading the reference creates "Main Motion" with one flag per bone, 4 here.
  LoadReference(4);
  ASSERT_EQ(data_->GetDummySetCount(), 1);
  MotionData::DummySet* main = data_->GetDummySet(0);
  EXPECT_STREQ(main->GetDummySetName(), "Main Motion");
  EXPECT_EQ(main->GetDummyCount(), 4);
  data_->AddDummySet("Upper");
  data_->AddDummySet("Lower");
  ASSERT_TRUE(data_->AddNewMotionFromChild(0, -1));
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(0, 1));
  ASSERT_TRUE(data_->AddNewMotionDummyGroup(0, 2));
  // Dummy set 3 and motion 1 do not exist, so both groups are refused.
  EXPECT_FALSE(data_->AddNewMotionDummyGroup(0, 3));
  EXPECT_FALSE(data_->AddNewMotionDummyGroup(1, 0));

  // Removing set 0 moves Upper to 0 and Lower to 1. Groups keep their stored indices 1 and 2, so
  // index 2 now points past the end.
  data_->RemoveDummySet(0);
  EXPECT_EQ(data_->GetDummySetCount(), 2);
  EXPECT_STREQ(data_->GetDummySet(0)->GetDummySetName(), "Upper");
  // Groups keep their indices: the one that named Upper now names Lower.
  EXPECT_STREQ(data_->GetMotionDummyGroup(0)->GetDummySetName(), "Lower");
  EXPECT_EQ(data_->GetDummyFromMotionDummyGroup(0), data_->GetDummySet(1));
  EXPECT_STREQ(data_->GetMotionDummyGroup(1)->GetDummySetName(), "No Name");
  EXPECT_EQ(data_->GetDummyFromMotionDummyGroup(1), nullptr);
  for (int index : {-1, 2}) data_->RemoveDummySet(index);
  EXPECT_EQ(data_->GetDummySetCount(), 2);

  // A motion that is gone leaves the group without a name too.
  data_->ReleaseAllMotions();
  EXPECT_STREQ(data_->GetMotionDummyGroup(0)->GetMotionName(), "No Name");
  EXPECT_EQ(data_->GetMotionFromMotionDummyGroup(0), nullptr);
}

TEST_F(MotionDataTest, DummySetFlags) {
  LoadReference(3);
  MotionData::DummySet* set = data_->GetDummySet(0);
  // Flags start at 1 for each of the 3 bones. Only index 1 is turned off; indices 3 and -1 are
  // outside.
  set->SetIsDummy(1, 0);
  set->SetIsDummy(3, 0);   // outside: ignored
  set->SetIsDummy(-1, 0);  // outside: ignored
  EXPECT_EQ(set->GetIsDummy(0), 1);
  EXPECT_EQ(set->GetIsDummy(1), 0);
  EXPECT_EQ(set->GetIsDummy(3), 0);
  char* text = set->GetDummyFlagsText();
  EXPECT_STREQ(text, " true  false  true ");
  // The caller owns the returned text and frees it with delete[].
  delete[] text;
}

TEST_F(MotionDataTest, ImportedMotionTakesItsLengthFromTheHighestKey) {
  LoadReference(3);
  struct Case {
    uint32_t ticks;
    float seconds;
    float frames;
    std::vector<float> keys;
  } cases[] = {
      {9600, 2.0f, 50.0f, {0.0f, 50.0f}},
      {100, 0.020833334f, 0.52083333f, {0.0f}},  // the end key falls on frame 0
  };
  // The numbers imply 4800 ticks a second and 25 frames a second. For example, 9600 ticks give 2 s
  // and 50 frames, and 100 ticks give 0.0208 s and 0.52 frames. The envelope gets value-1 keys at
  // frame 0 and at the end frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    SkeletonFile file;
    file.lastTick = c.ticks;
    const std::string path = Skeleton("walk.x", file);
    // Both imports go to index 0, so the second replaces the first and the count stays 1.
    ASSERT_TRUE(data_->AddNewMotionFromXFile(path.c_str(), 0));
    MotionSet* motion = data_->GetMotion(0);
    EXPECT_EQ(NameOf(motion), "walk.x");
    EXPECT_FLOAT_EQ(motion->lengthSeconds_, c.seconds);
    EXPECT_FLOAT_EQ(motion->lengthFrames_, c.frames);
    EXPECT_FLOAT_EQ(motion->GetInterpolateSet()->GetEndFrame(), c.frames);
    Vco_EnvelopeChannel* envelope = motion->GetEnvelope();
    ASSERT_EQ(envelope->GetKeyCount(), static_cast<int>(c.keys.size()));
    for (size_t k = 0; k < c.keys.size(); ++k) {
      EXPECT_FLOAT_EQ(envelope->GetKeyFrame(static_cast<int>(k)), c.keys[k]);
      EXPECT_FLOAT_EQ(envelope->GetKeyValue(static_cast<int>(k)), 1.0f);
    }
    EXPECT_FLOAT_EQ(motion->GetEnvelopeWeight(), 1.0f);
    for (float marker : {motion->loopStartMarker_, motion->loopEndMarker_, motion->thirdMarker_})
      EXPECT_FLOAT_EQ(marker, -1.0f);
    EXPECT_TRUE(motion->HasFrameSource());
    EXPECT_TRUE(motion->HasOwnTimeline());
  }
  EXPECT_EQ(data_->GetMotionCount(), 1);
}

TEST_F(MotionDataTest, CurrentFrameWrapsWithinTheMotion) {
  LoadReference(3);
  const std::string path = Skeleton("walk.x", SkeletonFile{});
  ASSERT_TRUE(data_->AddNewMotionFromXFile(path.c_str(), -1));  // 0: 50 frames
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 10, 40));            // 1
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 20, 20));            // 2: no length
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 30, 10));            // 3: end before start
  const float huge = 1e30f;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int motion;
    float frame;
    float expected;
  } cases[] = {
      {0, 120.0f, 20.0f}, {0, 50.0f, 50.0f}, {0, -10.0f, 40.0f}, {0, 100.0f, 50.0f},
      {0, 0.0f, 0.0f},    {0, 25.5f, 25.5f}, {1, 45.0f, 25.0f},  {1, -5.0f, 35.0f},
      {1, 0.0f, 10.0f},   {1, 30.0f, 40.0f}, {1, 60.0f, 40.0f},  {1, -30.0f, 10.0f},
      {2, 7.0f, 20.0f},   {3, 7.0f, 30.0f},  {3, -7.0f, 30.0f},  {0, inf, 0.0f},
  };
  // Motion 0 wraps into 0 to 50. For example, 120 gives 20, -10 gives 40, 100 gives 50 (an exact
  // multiple lands on the end) and infinity gives 0. Subset 1 wraps the frame into 0 to 30 and
  // adds its start 10, so 45 becomes 15 + 10 = 25. Motion 2 has no length and stays at 20. Motion
  // 3 ends before it starts and stays at 30.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "motion " << c.motion << " frame " << c.frame);
    MotionSet* motion = data_->GetMotion(c.motion);
    motion->SetCurrentFrame(c.frame);
    EXPECT_FLOAT_EQ(motion->currentFrame_, c.expected);
  }
  // A frame so large that taking one length off leaves it unchanged still lands in the range.
  for (int m : {0, 1}) {
    MotionSet* motion = data_->GetMotion(m);
    // At 1e30, subtracting one length leaves the float unchanged, yet the result must still land
    // inside the motion's range.
    motion->SetCurrentFrame(huge);
    EXPECT_GE(motion->currentFrame_, m == 0 ? 0.0f : 10.0f);
    EXPECT_LE(motion->currentFrame_, m == 0 ? 50.0f : 40.0f);
  }
}

TEST_F(MotionDataTest, SubsetsAreCutFromImportedMotionsOnly) {
  LoadReference(3);
  ASSERT_TRUE(data_->AddNewMotionFromXFile(Skeleton("walk.x", SkeletonFile{}).c_str(), -1));
  ASSERT_TRUE(data_->AddNewMotionFromChild(0, -1));  // 1: a link motion
  // Placing link 0 at index 3 leaves index 2 a hole, which the subset then fills.
  ASSERT_TRUE(data_->AddNewMotionFromChild(0, 3));   // 2: a hole
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 10, 40));
  MotionSet* subset = data_->GetMotion(2);  // the hole was filled
  ASSERT_NE(subset, nullptr);
  EXPECT_EQ(NameOf(subset), "walk.x from frame 10 to frame 40");
  EXPECT_FLOAT_EQ(subset->lengthFrames_, 30.0f);
  auto* asSubset = static_cast<MotionData::SubsetMotionSet*>(subset);
  EXPECT_EQ(asSubset->GetSubsetLength(), 30);
  EXPECT_EQ(asSubset->GetSubsetStartFrame(), 10);
  EXPECT_EQ(asSubset->GetSourceMotionIndex(), 0);
  // A subset shares its source's interpolate set. Its envelope keys sit at the source frames 10
  // and 40.
  EXPECT_EQ(subset->GetInterpolateSet(), data_->GetMotion(0)->GetInterpolateSet());
  Vco_EnvelopeChannel* envelope = subset->GetEnvelope();
  ASSERT_EQ(envelope->GetKeyCount(), 2);
  EXPECT_FLOAT_EQ(envelope->GetKeyFrame(0), 10.0f);
  EXPECT_FLOAT_EQ(envelope->GetKeyFrame(1), 40.0f);

  const int count = data_->GetMotionCount();
  // A link motion (1), a subset (2), a negative index and indices at or past the end are all
  // refused as sources.
  for (int source : {1, 2, -1, count, count + 1}) {
    SCOPED_TRACE(source);
    EXPECT_FALSE(data_->AddNewSubsetMotion(source, 0, 10));
  }
  EXPECT_EQ(data_->GetMotionCount(), count);
}

TEST_F(MotionDataTest, LinkMotionPlaysTheChannelAtItsRank) {
  // Link 3 has no child. The motion has no frame source, and it gives an identity matrix and an
  // identity quaternion.
  ASSERT_TRUE(data_->AddNewMotionFromChild(3, -1));
  ASSERT_TRUE(data_->AddNewMotionFromChild(0, -1));
  MotionSet* unlinked = data_->GetMotion(0);
  EXPECT_EQ(NameOf(unlinked), "Channel at Link Position 3");
  EXPECT_FALSE(unlinked->HasFrameSource());
  EXPECT_FALSE(unlinked->HasOwnTimeline());
  EXPECT_EQ(unlinked->GetInterpolateSet(), nullptr);
  const D3DXMATRIX identity = D3DXMatrixIdentityValue();
  const D3DXMATRIX m = unlinked->GetCurrentMatrix(0);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i / 4][i % 4], identity.m[i / 4][i % 4]);
  const D3DXQUATERNION q = unlinked->GetCurrentQuaternion(0);
  EXPECT_FLOAT_EQ(q.x, 0.0f);
  EXPECT_FLOAT_EQ(q.w, 1.0f);
  ASSERT_EQ(unlinked->GetEnvelope()->GetKeyCount(), 1);
  EXPECT_FLOAT_EQ(unlinked->GetEnvelopeWeight(), 1.0f);
  // No wrapping: the caller's frame stands.
  unlinked->SetCurrentFrame(1234.5f);
  EXPECT_FLOAT_EQ(unlinked->currentFrame_, 1234.5f);

  // A set linked at rank 0 of the motion position plays through the second motion.
  std::unique_ptr<Vlt_Channel> owned(Create(VCO_MATRIXINTERPOLATESET_GUID));
  auto* set = static_cast<Vco_DX8_MatrixInterpolateSet*>(owned.get());
  // The root bone moves from x=0 at tick 0 to x=50 at tick 9600 (frame 50). SetChild at rank 0
  // feeds the link motion on link 0, so frame 25 is halfway, at x=25.
  const int bone = set->AddBone("Root");
  set->AddPositionKey(bone, 0, {0, 0, 0});
  set->AddPositionKey(bone, 9600, {50, 0, 0});
  ASSERT_GE(data_->SetChild(set, -1, 0), 0);
  MotionSet* linked = data_->GetMotion(1);
  EXPECT_EQ(linked->GetInterpolateSet(), set);
  linked->SetCurrentFrame(25.0f);
  EXPECT_FLOAT_EQ(linked->GetCurrentMatrix(bone).m[3][0], 25.0f);
  // Detaches the set from the channel before `owned` deletes it at the end of the scope.
  data_->RemoveChildren();
}

TEST_F(MotionDataTest, FailedReferenceLeavesNone) {
  LoadReference(3);
  SkeletonFile motionOnly;  // no mesh: no character
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"no character", Skeleton("motion.x", motionOnly)},
      {"missing file", (folder_ / "missing.x").string()},
      {"not an X file", Write("text.x", "hello")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A valid reference is loaded first each time, so the case shows that a failed SetReferenceSet
    // drops the previous reference rather than keeping it.
    LoadReference(3);
    EXPECT_FALSE(data_->SetReferenceSet(c.path.c_str()));
    EXPECT_FALSE(data_->GetIfReferenceSetIsLoaded());
    EXPECT_EQ(data_->GetReferenceSet(), nullptr);
    EXPECT_EQ(data_->GetReferenceSetInterpolateSet(), nullptr);
  }
  // Without a reference set no motion can be checked: refused.
  EXPECT_FALSE(data_->AddNewMotionFromXFile(Skeleton("walk.x", SkeletonFile{}).c_str(), -1));
  EXPECT_EQ(data_->GetMotionCount(), 0);
}

TEST_F(MotionDataTest, ReferenceSetGivesTheSkeleton) {
  SkeletonFile file;
  file.bones = 4;
  file.mesh = true;
  ASSERT_TRUE(data_->SetReferenceSet(Skeleton("ref.x", file).c_str()));
  MotionData::ReferenceSet* reference = data_->GetReferenceSet();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetReferenceMatrixCount(), 4);
  ASSERT_NE(reference->GetSkinnedCharacter(), nullptr);
  // The skinned character holds the object data as child 0 and the interpolate set as child 1.
  EXPECT_EQ(reference->GetSkinnedCharacter()->GetChild(0), reference->GetObjectData());
  EXPECT_EQ(reference->GetSkinnedCharacter()->GetChild(1), reference->GetInterpolateSet());
  EXPECT_EQ(data_->GetReferenceSetSkinnedCharacter(), reference->GetSkinnedCharacter());
  EXPECT_EQ(data_->GetReferenceSetObjectData(), reference->GetObjectData());
  EXPECT_STREQ(data_->GetMatrixName(2), "Bone2");
  // Matrix names are per bone index; index 4 is past the 4 bones and gives null.
  EXPECT_EQ(data_->GetMatrixName(4), nullptr);
  // A second reference replaces the first, and with it the dummy sets.
  data_->AddDummySet("Upper");
  file.bones = 2;
  // The new reference resets the dummy sets to a single set with one flag per new bone, so "Upper"
  // is gone.
  ASSERT_TRUE(data_->SetReferenceSet(Skeleton("ref2.x", file).c_str()));
  EXPECT_EQ(data_->GetReferenceSet()->GetReferenceMatrixCount(), 2);
  ASSERT_EQ(data_->GetDummySetCount(), 1);
  EXPECT_EQ(data_->GetDummySet(0)->GetDummyCount(), 2);
}

}  // namespace
}  // namespace motiontest
