// GetMatrix through the engine: poses of the stand-in's motions blended within and across
// priorities, masked and unkeyed bones, and the reference pose when nothing weighs.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BlenderFixture.h"

namespace blendertest {
namespace {

// One instruction to start in a case: its motion, the priority and blending weight of its group,
// and the dummy set that masks its bones.
struct Playing {
  FakeMotionSpec spec;
  int32_t priority;
  float blending;
  int dummySet;  // 0 whole body, 1 every bone but bone 2
};

// expected gives the matrix each bone must show after one pass with the case's instructions.
struct BlendCase {
  const char* name;
  std::vector<Playing> playing;
  std::function<D3DXMATRIX(int bone)> expected;
};

// The pose of a bone no motion weighs on: a translation of (0, 100 + bone, 0), so bone 2 sits at y
// 102.
D3DXMATRIX Reference(int bone) {
  D3DXMATRIX m;
  return *D3DXMatrixTranslation(&m, 0.0f, 100.0f + static_cast<float>(bone), 0.0f);
}

TEST_F(BlenderTest, BlendsWithinAndAcrossPriorities) {
  // The set enables every bone but bone 2. The call must return 1, the index the cases pass as
  // dummySet.
  uint8_t noBone2[kBones] = {1, 1, 0, 1};
  ASSERT_EQ(FakeAddDummySet(Data(), noBone2, kBones), 1);
  FakeMotionSpec twoBones = Still(90.0f, 4.0f);
  twoBones.keyedBones = 2;
  FakeMotionSpec halfEnvelope = Still(90.0f, 4.0f);
  halfEnvelope.envelopeWeight = 0.5f;
  FakeMotionSpec scaled = Still(0.0f, 2.0f);
  scaled.scale = 2.0f;

  // Within one priority the weights are normalised: 0.2 and 0.6 go 0.6 / 0.8 = 0.75 of the way,
  // giving 67.5 degrees and 3. A higher priority takes its weight and leaves the rest to the lower
  // one: 0.25 of the way to 90 gives 22.5. An envelope weight multiplies the blending, so 0.5 x
  // 0.5 also gives 0.25.
  const BlendCase cases[] = {
      {"one motion at 0.4: its pose, whatever its weight",
       {{Still(30.0f, 2.0f), 0, 0.4f, 0}},
       [](int b) { return Pose(30.0f, 2.0f, b); }},
      {"0.2 and 0.6 in one priority: 0.75 of the way",
       {{Still(0.0f, 0.0f), 3, 0.2f, 0}, {Still(90.0f, 4.0f), 3, 0.6f, 0}},
       [](int b) { return Pose(67.5f, 3.0f, b); }},
      {"priority 0 at 1.0 under priority 5 at 0.25",
       {{Still(90.0f, 4.0f), 5, 0.25f, 0}, {Still(0.0f, 0.0f), 0, 1.0f, 0}},
       [](int b) { return Pose(22.5f, 1.0f, b); }},
      {"a weight of 0 above",
       {{Still(0.0f, 0.0f), 0, 1.0f, 0}, {Still(90.0f, 4.0f), 5, 0.0f, 0}},
       [](int b) { return Pose(0.0f, 0.0f, b); }},
      {"the envelope weighs: 0.5 x 0.5 above",
       {{Still(0.0f, 0.0f), 0, 1.0f, 0}, {halfEnvelope, 5, 0.5f, 0}},
       [](int b) { return Pose(22.5f, 1.0f, b); }},
      {"scale and translation blend linearly",
       {{Still(0.0f, 0.0f), 0, 1.0f, 0}, {scaled, 1, 0.5f, 0}},
       [](int b) { return Pose(0.0f, 1.0f, b, 1.5f); }},
      {"nothing weighs: the reference pose",
       {{Still(0.0f, 0.0f), 0, 0.0f, 0}, {Still(90.0f, 4.0f), 5, 0.0f, 0}},
       Reference},
      {"a masked bone takes nothing from that group",
       {{Still(0.0f, 0.0f), 0, 1.0f, 0}, {Still(90.0f, 4.0f), 5, 1.0f, 1}},
       [](int b) { return b == 2 ? Pose(0.0f, 0.0f, b) : Pose(90.0f, 4.0f, b); }},
      {"a bone without keys takes nothing from that motion",
       {{Still(0.0f, 0.0f), 0, 1.0f, 0}, {twoBones, 5, 1.0f, 0}},
       [](int b) { return b >= 2 ? Pose(0.0f, 0.0f, b) : Pose(90.0f, 4.0f, b); }},
      {"masked everywhere it plays: the reference pose",
       {{Still(90.0f, 4.0f), 0, 1.0f, 1}},
       [](int b) { return b == 2 ? Reference(b) : Pose(90.0f, 4.0f, b); }},
  };
  for (const BlendCase& c : cases) {
    BlenderSetMotionCommand(Blender(), -1);  // clears the list; its instruction ends on the step
    for (const Playing& p : c.playing) {
      const int group = AddGroup(p.spec, p.priority, 1, p.dummySet);
      BlenderAddInstruction(Blender(), group);
      BlenderSetBlending(Blender(), group, p.blending);
    }
    // The pass steps the blender once, and the matrices read after it show that step's blend.
    Pass();
    for (int bone = 0; bone < kBones; ++bone)
      ExpectMatrix(Matrix(bone), c.expected(bone),
                   std::string(c.name) + ", bone " + std::to_string(bone));
    // Only this case's instructions may remain, which shows that the instruction left by the -1
    // command ended on the step.
    ASSERT_EQ(BlenderGetInstructionCount(Blender()), static_cast<int>(c.playing.size())) << c.name;
  }
}

TEST_F(BlenderTest, FadingInFromNothingShowsTheReferencePoseFirst) {
  const int group = AddGroup(Still(90.0f, 4.0f));
  // A timed add starts at weight 0. Each pass advances 40 ms, so an 80 ms fade reaches 0.5 after
  // one pass.
  BlenderAddTimedInstruction(Blender(), group, 80.0f);
  EXPECT_FLOAT_EQ(BlenderInstructionWeight(Blender(), 0), 0.0f);
  // The fade is measured before the poses are collected: one frame in, half the weight, which
  // alone makes the whole pose.
  Pass();
  ExpectMatrix(Matrix(1), Pose(90.0f, 4.0f, 1), "alone at half weight");
  EXPECT_NEAR(BlenderInstructionWeight(Blender(), 0), 0.5f, 1e-6f);
  // Weighed against a still pose of priority 0 the fade shows.
  const int under = AddGroup(Still(0.0f, 0.0f), 0);
  const int over = AddGroup(Still(90.0f, 4.0f), 5);
  BlenderSetMotionCommand(Blender(), under);
  BlenderAddTimedInstruction(Blender(), over, 160.0f);
  Pass();
  ExpectMatrix(Matrix(0), Pose(22.5f, 1.0f, 0), "a quarter in");
  Pass();
  ExpectMatrix(Matrix(0), Pose(45.0f, 2.0f, 0), "half in");
}

}  // namespace
}  // namespace blendertest
