// The blender's commands and queries through the engine, called through a view of its slots,
// against the stand-in motion data channel.
#include <gtest/gtest.h>

#include "BlenderFixture.h"

namespace blendertest {
namespace {

// Repeated adds of group 2 leave one instruction. Group 3 and group -1 lie outside the three
// groups and are refused, while group 7 is reported as not looping.
TEST_F(BlenderTest, AddingAGroupTwiceKeepsOneInstructionAndUnknownGroupsAreRefused) {
  for (int g = 0; g < 3; ++g) AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), 2);
  BlenderAddInstruction(Blender(), 2);
  BlenderAddTimedInstruction(Blender(), 2, 400.0f);
  BlenderAddInstruction(Blender(), 3);
  BlenderAddTimedInstruction(Blender(), -1, 400.0f);
  ASSERT_EQ(BlenderGetInstructionCount(Blender()), 1);
  EXPECT_EQ(BlenderInstructionGroup(Blender(), 0), 2);
  EXPECT_TRUE(BlenderIsInstructionActive(Blender(), 2));
  EXPECT_FALSE(BlenderIsInstructionActive(Blender(), 1));
  EXPECT_EQ(BlenderGetMotionDummyGroupCount(Blender()), 3);
  EXPECT_TRUE(BlenderHasMotionDummyGroup(Blender(), 2));
  EXPECT_FALSE(BlenderHasMotionDummyGroup(Blender(), 3));
  EXPECT_TRUE(BlenderIsLooping(Blender(), 2));
  EXPECT_FALSE(BlenderIsLooping(Blender(), 7));
  // Commands for a group without instruction do nothing; queries answer 0 and false.
  BlenderGoToFrame(Blender(), 1, 5.0f);
  BlenderTimedRemoval(Blender(), 1, 100.0f);
  BlenderRemoveInstruction(Blender(), 1);
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 1);
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), 1), 0.0f);
  EXPECT_FALSE(BlenderIsFadingOut(Blender(), 1));
  EXPECT_FLOAT_EQ(BlenderPositionChange(Blender(), 1, 0), 0.0f);
  // An index past the end of the instruction list gives -1.
  EXPECT_EQ(BlenderInstructionGroup(Blender(), 5), -1);
}

TEST_F(BlenderTest, SetMotionCommandReplacesWhatPlaysWithOneGroupFromFrameZero) {
  for (int g = 0; g < 5; ++g) AddGroup(Still(10.0f * static_cast<float>(g), 0.0f));
  BlenderAddTimedInstruction(Blender(), 1, 400.0f);
  BlenderAddInstruction(Blender(), 2);
  // Three frames move the first two instructions on. The command must still leave only group 4, at
  // frame 0 and full weight at once, with no fade.
  for (int i = 0; i < 3; ++i) Frame();
  BlenderSetMotionCommand(Blender(), 4);
  ASSERT_EQ(BlenderGetInstructionCount(Blender()), 1);
  EXPECT_EQ(BlenderInstructionGroup(Blender(), 0), 4);
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), 4), 0.0f);
  EXPECT_FLOAT_EQ(BlenderInstructionWeight(Blender(), 0), 1.0f);
  // Not checked against the motion data: an unknown group plays nothing and ends on its step.
  BlenderSetMotionCommand(Blender(), 9);
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 1);
  // The instruction for group 9 is counted until the next step ends it.
  Frame();
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 0);
}

TEST_F(BlenderTest, GoToFrameTimingAndInstantRemovalActOnTheGroupsInstruction) {
  FakeMotionSpec marked = Still(0.0f, 0.0f);
  marked.loopStart = 10.0f;
  marked.loopEnd = 30.0f;
  const int group = AddGroup(marked);
  BlenderAddInstruction(Blender(), group);
  // GoToFrame sets the frame directly. Timing 2 then adds 2 a step, 20 to 22, and -0.5 runs
  // backwards, 22 to 21.5.
  BlenderGoToFrame(Blender(), group, 20.0f);
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 20.0f);
  BlenderSetTiming(Blender(), group, 2.0f);
  Frame();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 22.0f);
  BlenderSetTiming(Blender(), group, -0.5f);
  Frame();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 21.5f);
  // Release does nothing; instantly removed goes even a motion that would play out.
  BlenderRelease(Blender());
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 1);
  BlenderRemoveInstructionInstantly(Blender(), group);
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 0);
}

TEST_F(BlenderTest, TimedRemovalOf200MsEndsOnTheSixthPass) {
  const int group = AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), group);
  // Passes advance 40 ms each, so a 200 ms removal takes 0.2 of weight per pass: 0.8 down to 0.2
  // after five, and 0 with removal on the sixth.
  BlenderTimedRemoval(Blender(), group, 200.0f);
  EXPECT_TRUE(BlenderIsFadingOut(Blender(), group));
  for (int pass = 1; pass <= 5; ++pass) {
    Frame();
    ASSERT_EQ(BlenderGetInstructionCount(Blender()), 1) << pass;
    EXPECT_NEAR(BlenderInstructionWeight(Blender(), 0), 1.0f - 0.2f * pass, 1e-5f) << pass;
  }
  Frame();
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 0);
  // Nothing plays: the reference pose.
  ExpectMatrix(Matrix(2), D3DXMATRIX{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 102, 0, 1}}},
               "reference");
}

TEST_F(BlenderTest, AddingAGroupThatFadesOutTurnsItAround) {
  const int group = AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), group);
  BlenderTimedRemoval(Blender(), group, 200.0f);
  Frame();
  Frame();
  const float before = BlenderInstructionWeight(Blender(), 0);
  EXPECT_NEAR(before, 0.6f, 1e-5f);
  // Timed: the weight rises again from where it was.
  BlenderAddTimedInstruction(Blender(), group, 1000.0f);
  EXPECT_FALSE(BlenderIsFadingOut(Blender(), group));
  EXPECT_NEAR(BlenderInstructionWeight(Blender(), 0), before, 1e-5f);
  Frame();
  EXPECT_NEAR(BlenderInstructionWeight(Blender(), 0), 0.8f, 1e-5f);
  // At once: full weight.
  BlenderTimedRemoval(Blender(), group, 200.0f);
  Frame();
  // An add without timing sets full weight at once and keeps a single instruction for the group.
  BlenderAddInstruction(Blender(), group);
  EXPECT_FLOAT_EQ(BlenderInstructionWeight(Blender(), 0), 1.0f);
  ASSERT_EQ(BlenderGetInstructionCount(Blender()), 1);
}

TEST_F(BlenderTest, RemovingAMotionWithALoopEndMarkerLetsItPlayOut) {
  FakeMotionSpec marked = Still(0.0f, 0.0f);
  marked.lengthFrames = 40.0f;
  marked.loopStart = 10.0f;
  marked.loopEnd = 30.0f;
  const int looping = AddGroup(marked);
  const int unmarked = AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), looping);
  BlenderAddInstruction(Blender(), unmarked);
  // The loop runs from 10 to 30, so after 35 steps the frame passed 30 once and came back 20
  // frames, to 15.
  for (int pass = 0; pass < 35; ++pass) Frame();
  // 35 frames in: looped once from 30 back to 10.
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), looping), 15.0f);
  // The unmarked instruction leaves at once, while the one with a loop end marker stays in the
  // list.
  BlenderRemoveInstruction(Blender(), unmarked);
  BlenderRemoveInstruction(Blender(), looping);
  ASSERT_EQ(BlenderGetInstructionCount(Blender()), 1);
  EXPECT_EQ(BlenderInstructionGroup(Blender(), 0), looping);
  // Past the loop end it plays on to its last frame, and fades out as far as a query can tell.
  for (int pass = 0; pass < 23; ++pass) Frame();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), looping), 38.0f);
  EXPECT_TRUE(BlenderIsFadingOut(Blender(), looping));
  Frame();
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 0);
}

TEST_F(BlenderTest, AMotionThatDoesNotLoopEndsAtItsLastFrame) {
  FakeMotionSpec once = Still(0.0f, 0.0f);
  once.lengthFrames = 50.0f;
  const int group = AddGroup(once, 0, 0);
  BlenderAddInstruction(Blender(), group);
  // The length is 50 and nothing loops, so 48 steps reach frame 48 and the next, reaching 49, ends
  // the instruction.
  for (int pass = 0; pass < 48; ++pass) Frame();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 48.0f);
  Frame();
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 0);
}

TEST_F(BlenderTest, AFinishingInstructionsNeighbourWaitsForTheNextPass) {
  FakeMotionSpec once = Still(0.0f, 0.0f);
  once.lengthFrames = 3.0f;
  const int ending = AddGroup(once, 0, 0);
  const int next = AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), ending);
  BlenderAddInstruction(Blender(), next);
  Frame();
  // Each step adds one frame to the second instruction.
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), next), 1.0f);
  Frame();  // frame 2 >= 3 - 1: the first one ends and leaves the list
  ASSERT_EQ(BlenderGetInstructionCount(Blender()), 1);
  // The step that removes the first instruction does not advance its neighbour, which stays at
  // frame 1 until the next pass.
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), next), 1.0f);
  Frame();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), next), 2.0f);
}

TEST_F(BlenderTest, AGroupThatDisappearsEndsItsInstruction) {
  const int group = AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), group);
  Frame();
  FakeRemoveGroup(Data(), group);
  // Once the group is gone the bone shows its reference pose, y 101 for bone 1, even before the
  // next step ends the instruction.
  ExpectMatrix(Matrix(1), D3DXMATRIX{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 101, 0, 1}}},
               "reference while the group is gone");
  Frame();
  EXPECT_EQ(BlenderGetInstructionCount(Blender()), 0);
}

TEST_F(BlenderTest, TheTimeScaleAbove1000IsWrittenBackAs1000) {
  std::unique_ptr<Vlt_Channel> scale(Create(VCO_VALUECHANNEL_GUID));
  // The value channel in slot 0 scales how far each step advances.
  ASSERT_GE(Blender()->SetChild(scale.get(), -1, 0), 0);
  auto* value = static_cast<Vco_ValueChannel*>(scale.get());
  const int group = AddGroup(Still(0.0f, 0.0f));
  BlenderAddInstruction(Blender(), group);
  value->SetValue(0.5f);
  Frame();
  // A scale of 0.5 advances one step by half a frame.
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 0.5f);
  value->SetValue(2500.0f);
  Frame();
  EXPECT_FLOAT_EQ(value->GetValue(), 1000.0f);
  // 1000 frames further: the instruction's loop takes off one loop length per step, the motion
  // wraps the rest when it plays the frame.
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 900.5f);
  EXPECT_FLOAT_EQ(FakeMotionFrame(Data(), 0), 0.5f);
  // Detaches the value channel before the unique_ptr deletes it at the end of the scope.
  Blender()->RemoveChild(0);
}

TEST_F(BlenderTest, OneStepPerPassWhateverTheBonesAskedAndHowOften) {
  FakeMotionSpec turning = Still(0.0f, 0.0f);
  turning.degreesPerFrame = 3.0f;
  turning.xPerFrame = 0.5f;
  const int group = AddGroup(turning);
  BlenderAddInstruction(Blender(), group);
  for (int pass = 1; pass <= 3; ++pass) {
    Pass();
    // The bones are asked in a mixed order, some twice. Every answer must be the pose after
    // exactly `pass` steps, so the step happens once per pass, not once per request.
    const int order[] = {3, 0, 3, 2, 1, 0, 2};
    for (int bone : order) {
      ExpectMatrix(Matrix(bone), Pose(3.0f * pass, 0.5f * pass, bone),
                   "pass " + std::to_string(pass) + " bone " + std::to_string(bone));
    }
    EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), static_cast<float>(pass));
  }
  // A blender nobody asks does not advance.
  Pass();
  Pass();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 3.0f);
  // Neither does calling it.
  Pass();
  // Calling the channel directly, without any matrix being asked, leaves the frame where it was.
  Blender()->CallChannel();
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), group), 3.0f);
}

TEST_F(BlenderTest, NamesCountsAndMovementComeFromTheMotionData) {
  EXPECT_EQ(BlenderGetMatrixCount(Blender()), kBones);
  // Names and counts come from the motion data, and an index past the bones gets "Unnamed Matrix".
  EXPECT_STREQ(BlenderGetMatrixName(Blender(), 2), "Bone2");
  EXPECT_STREQ(BlenderGetMatrixName(Blender(), 9), "Unnamed Matrix");
  EXPECT_TRUE(BlenderGetDummyMatrix(Blender(), 0));
  FakeMotionSpec partial = Still(0.0f, 0.0f);
  partial.keyedBones = 2;
  const int a = AddGroup(Still(0.0f, 0.0f));
  const int b = AddGroup(partial);
  // Bone 3 counts as valid only while an instruction whose motion keys it is playing. Index 4 is
  // past the four bones.
  EXPECT_FALSE(BlenderIsValidMatrix(Blender(), 3));
  BlenderAddInstruction(Blender(), a);
  BlenderAddInstruction(Blender(), b);
  EXPECT_TRUE(BlenderIsValidMatrix(Blender(), 3));
  EXPECT_FALSE(BlenderIsValidMatrix(Blender(), 4));
  // Each keyed bone moves by 1 in each motion; the sum is not weighted.
  BlenderSetBlending(Blender(), a, 0.25f);
  // Bone 1 is keyed in both motions, so its changes add to 2; bone 3 is keyed only in a and gives
  // 1. The 0.25 blending has no effect on either.
  EXPECT_FLOAT_EQ(BlenderTotalPositionChange(Blender(), 1), 2.0f);
  EXPECT_FLOAT_EQ(BlenderTotalPositionChange(Blender(), 3), 1.0f);
  EXPECT_FLOAT_EQ(BlenderPositionChange(Blender(), b, 1), 1.0f);

  // Without a reference the data reports no bones. Removing the data from slot 1 then leaves no
  // groups either.
  FakeSetReference(Data(), 0);
  EXPECT_STREQ(BlenderGetMatrixName(Blender(), 2), "Unnamed Matrix");
  EXPECT_EQ(BlenderGetMatrixCount(Blender()), 0);
  Blender()->RemoveChild(1);
  EXPECT_STREQ(BlenderGetMatrixName(Blender(), 0), "Unnamed Matrix");
  EXPECT_EQ(BlenderGetMotionDummyGroupCount(Blender()), 0);
  EXPECT_FALSE(BlenderIsValidMatrix(Blender(), 0));
  // Without motion data: the identity, and nothing advances.
  Pass();
  // With no motion data the matrix is the identity, and frames do not advance.
  ExpectMatrix(Matrix(0), D3DXMatrixIdentityValue(), "no motion data");
  EXPECT_FLOAT_EQ(BlenderGetCurrentFrame(Blender(), a), 0.0f);
}

TEST_F(BlenderTest, ASavedBlenderComesBackLinkedAndPlayingNothing) {
  Vlt_ChannelGroup* group = engine_->CreateNewGroup("Blending", false, 0);
  ASSERT_NE(group, nullptr);
  Vlt_Channel* blender = engine_->InitChannelFromType(VCO_ADVANCEDMOTIONBLENDER_GUID, group, true);
  Vlt_Channel* data = engine_->InitChannelFromType(FAKE_MOTIONDATA_GUID, group, true);
  Vlt_Channel* scale = engine_->InitChannelFromType(VCO_VALUECHANNEL_GUID, group, true);
  ASSERT_NE(blender, nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(scale, nullptr);
  // The value channel goes into slot 0 and the motion data into slot 1, the slots the loaded copy
  // is checked against.
  ASSERT_GE(blender->SetChild(scale, -1, 0), 0);
  ASSERT_GE(blender->SetChild(data, -1, 1), 0);
  uint8_t all[kBones] = {1, 1, 1, 1};
  FakeAddDummySet(data, all, kBones);
  const FakeMotionSpec spec = Still(0.0f, 0.0f);
  FakeAddGroup(data, FakeAddMotion(data, &spec), 0, 1, 0);
  BlenderAddInstruction(blender, 0);
  ASSERT_EQ(BlenderGetInstructionCount(blender), 1);

  const std::string file = (folder_ / "Blending.cgr").string();
  ASSERT_TRUE(group->SaveChannelGroup(file.c_str()));
  // Loading into a new group must relink each slot to the loaded channel with the same ID index,
  // while the playing instruction is not kept.
  Vlt_ChannelGroup* loaded = engine_->LoadChannelGroup(file.c_str(), "Blending Loaded");
  ASSERT_NE(loaded, nullptr);
  Vlt_Channel* copy = loaded->GetChannel(blender->GetChannelIDIndexNr());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(VltGuidEqual(copy->GetChannelType().typeGuid, VCO_ADVANCEDMOTIONBLENDER_GUID));
  EXPECT_EQ(BlenderGetInstructionCount(copy), 0);
  ASSERT_NE(copy->GetChild(1), nullptr);
  EXPECT_EQ(copy->GetChild(1), loaded->GetChannel(data->GetChannelIDIndexNr()));
  ASSERT_NE(copy->GetChild(0), nullptr);
  EXPECT_EQ(copy->GetChild(0), loaded->GetChannel(scale->GetChannelIDIndexNr()));
}

}  // namespace
}  // namespace blendertest
