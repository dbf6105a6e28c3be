// An instruction's time state on its own: fades, loops forwards and backwards, the end of a
// motion that does not loop, and the weight, against a motion described by plain values.
#include "InstructionClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// All the expected numbers assume one frame of motion per 40 ms pass.
constexpr float kStepMs = 40.0f;  // one frame at 25 frames per second

// The first field is true here. The test with false below shows that such a motion is ended only
// by a fade-out.
MotionTimeline Motion(float length, bool looping, float loopStart = -1.0f, float loopEnd = -1.0f) {
  return MotionTimeline{true, looping, length, loopStart, loopEnd};
}

// Restart runs before a test sets frame or other fields directly, so those settings are not reset.
InstructionClock Playing() {
  InstructionClock clock;
  clock.SetActive(1);
  clock.Restart();
  return clock;
}

// 200 ms at 40 ms per frame gives a 5-frame fade. The weight falls by 0.2 per pass, from 0.8 to
// 0.0 after the fifth pass. The instruction is finished only on the sixth.
TEST(InstructionClockTest, FadeOutOf200MsEndsOnTheSixthFrameOf40Ms) {
  const MotionTimeline motion = Motion(100.0f, true);
  InstructionClock clock = Playing();
  clock.StartFadeOut(200.0f);
  EXPECT_FLOAT_EQ(clock.fadeOutTotal, 5.0f);
  const float weights[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (int pass = 0; pass < 5; ++pass) {
    clock.Advance(kStepMs, &motion);
    EXPECT_EQ(clock.finished, 0) << "pass " << pass + 1;
    EXPECT_EQ(clock.active, 1) << "pass " << pass + 1;
    EXPECT_NEAR(clock.Weight(1.0f), weights[pass], 1e-6f) << "pass " << pass + 1;
  }
  EXPECT_FLOAT_EQ(clock.fadeOutRemaining, 0.0f);
  clock.Advance(kStepMs, &motion);
  EXPECT_EQ(clock.finished, 1);
  EXPECT_EQ(clock.active, 0);
  EXPECT_EQ(clock.fadingOut, 0);
}

// 400 ms makes 10 frames, so the weight after pass n is n/10.
TEST(InstructionClockTest, FadeInOf400MsRisesATenthPerFrame) {
  const MotionTimeline motion = Motion(100.0f, true);
  InstructionClock clock = Playing();
  clock.StartFadeIn(400.0f);
  EXPECT_FLOAT_EQ(clock.Weight(1.0f), 0.0f);
  for (int pass = 1; pass <= 10; ++pass) {
    clock.Advance(kStepMs, &motion);
    EXPECT_NEAR(clock.Weight(1.0f), 0.1f * static_cast<float>(pass), 1e-6f) << pass;
  }
  EXPECT_EQ(clock.fadingIn, 0);
  // Over, the factor is gone: the envelope and the blending modifier alone.
  clock.SetBlendingModifier(0.5f);
  // Once the fade is over, the weight is the envelope times the blending modifier: 0.8 x 0.5 =
  // 0.4.
  EXPECT_FLOAT_EQ(clock.Weight(0.8f), 0.4f);
}

// Worked example: after 1 pass of a 5-frame fade-out, 4 frames remain and the weight is 0.8. The
// fade-in then starts with 5 - 4 = 1 frame remaining, which also weighs 0.8, so there is no jump.
TEST(InstructionClockTest, FadeOutTurnedIntoFadeInGoesOnFromTheSameWeight) {
  const MotionTimeline motion = Motion(100.0f, true);
  for (int passes : {1, 2, 4}) {
    InstructionClock clock = Playing();
    clock.StartFadeOut(200.0f);
    for (int i = 0; i < passes; ++i) clock.Advance(kStepMs, &motion);
    const float before = clock.Weight(1.0f);
    clock.CancelFadeOut(false);
    EXPECT_EQ(clock.fadingOut, 0);
    EXPECT_EQ(clock.fadingIn, 1);
    EXPECT_FLOAT_EQ(clock.fadeInTotal, 5.0f);
    EXPECT_FLOAT_EQ(clock.fadeInRemaining, 5.0f - clock.fadeOutRemaining);
    EXPECT_NEAR(clock.Weight(1.0f), before, 1e-6f) << passes;
    // From there the weight rises by a fifth per frame back to full.
    clock.Advance(kStepMs, &motion);
    EXPECT_NEAR(clock.Weight(1.0f), before + 0.2f, 1e-6f) << passes;
    while (clock.fadingIn) clock.Advance(kStepMs, &motion);
    EXPECT_FLOAT_EQ(clock.Weight(1.0f), 1.0f);
    EXPECT_EQ(clock.finished, 0);
  }
  // Cancelled instantly, the full weight holds at once.
  InstructionClock clock = Playing();
  // A fade-out started during a fade-in; cancelling it with true drops both fades.
  clock.StartFadeIn(400.0f);
  clock.StartFadeOut(200.0f);
  clock.Advance(kStepMs, &motion);
  clock.CancelFadeOut(true);
  EXPECT_EQ(clock.fadingIn, 0);
  EXPECT_FLOAT_EQ(clock.Weight(1.0f), 1.0f);
}

// A zero-length fade jumps straight to its end weight, 1 in or 0 out, rather than dividing by a
// zero total.
TEST(InstructionClockTest, FadesOfNoLengthGiveAFiniteWeight) {
  InstructionClock in = Playing();
  in.StartFadeIn(0.0f);
  EXPECT_FLOAT_EQ(in.Weight(1.0f), 1.0f);
  InstructionClock out = Playing();
  out.StartFadeOut(0.0f);
  EXPECT_FLOAT_EQ(out.Weight(1.0f), 0.0f);
  // The first pass of a run lasts no time: the fade-out is not over yet, and still weighs
  // nothing; the next pass ends it.
  const MotionTimeline motion = Motion(100.0f, true);
  // A step of 0 ms leaves the fade-out running, so it does not finish yet.
  out.Advance(0.0f, &motion);
  EXPECT_EQ(out.finished, 0);
  EXPECT_FLOAT_EQ(out.Weight(1.0f), 0.0f);
  out.Advance(kStepMs, &motion);
  EXPECT_EQ(out.finished, 1);
}

// With timing -1 the frame runs backwards, but fades still count elapsed time forwards. An 80 ms
// fade-in (2 frames) is at half after one pass, and an 80 ms fade-out finishes on the third pass.
TEST(InstructionClockTest, FadesRunForwardsWhenTheMotionPlaysBackwards) {
  const MotionTimeline motion = Motion(100.0f, true);
  InstructionClock clock = Playing();
  clock.SetActive(1);
  clock.timingModifier = -1.0f;
  clock.StartFadeIn(80.0f);
  clock.Advance(kStepMs, &motion);
  EXPECT_NEAR(clock.Weight(1.0f), 0.5f, 1e-6f);
  clock.StartFadeOut(80.0f);
  for (int pass = 0; pass < 3; ++pass) clock.Advance(kStepMs, &motion);
  EXPECT_EQ(clock.finished, 1);
}

// Frames after each 4-frame step (160 ms) from a start frame, with a timing modifier.
struct LoopCase {
  const char* name;
  MotionTimeline motion;
  float start;
  // The test turns this into the clock's beforeFirstLoop as its inverse.
  bool afterFirstLoop;
  float timing;
  std::vector<float> frames;
};

// Worked examples: in "10-30 from 0", 28 + 4 = 32 passes 30 and wraps to 32 - 20 = 12. Backwards
// after the first loop, 10 - 4 = 6 wraps up to 26. Before the first loop nothing wraps, so the
// frame goes below 0. With no markers the span is 0 to the length, so 8 + 4 = 12 becomes 2. With
// only a loop end, the start counts as 0.
TEST(InstructionClockTest, LoopsForwardsAndBackwards) {
  const LoopCase cases[] = {
      {"loop 10-30 from 0",
       Motion(50.0f, true, 10.0f, 30.0f),
       0.0f,
       false,
       1.0f,
       {4, 8, 12, 16, 20, 24, 28, 12, 16, 20, 24, 28, 12}},
      {"loop 10-30 backwards after the first loop",
       Motion(50.0f, true, 10.0f, 30.0f),
       14.0f,
       true,
       -1.0f,
       {10, 26, 22, 18, 14, 10, 26}},
      {"backwards before the first loop keeps going below 0",
       Motion(50.0f, true, 10.0f, 30.0f),
       6.0f,
       false,
       -1.0f,
       {2, -2, -6}},
      {"no markers: 0 to the motion's length",
       Motion(10.0f, true),
       0.0f,
       false,
       1.0f,
       {4, 8, 2, 6, 10, 4}},
      {"no markers backwards", Motion(10.0f, true), 5.0f, true, -1.0f, {1, 7, 3, 9}},
      {"loop end only", Motion(20.0f, true, -1.0f, 10.0f), 0.0f, false, 1.0f, {4, 8, 2, 6, 10, 4}},
  };
  for (const LoopCase& c : cases) {
    InstructionClock clock = Playing();
    clock.frame = c.start;
    clock.beforeFirstLoop = c.afterFirstLoop ? 0 : 1;
    clock.timingModifier = c.timing;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      clock.Advance(160.0f, &c.motion);
      EXPECT_NEAR(clock.frame, c.frames[i], 1e-4f) << c.name << ", step " << i + 1;
      EXPECT_EQ(clock.finished, 0) << c.name;
    }
  }
}

// Length 50 at 1 frame per pass: frame 48 after 48 passes, and frame 49 = length - 1 finishes and
// deactivates the instruction.
TEST(InstructionClockTest, AMotionThatDoesNotLoopEndsOneFrameBeforeItsLength) {
  const MotionTimeline motion = Motion(50.0f, false);
  InstructionClock clock = Playing();
  for (int pass = 1; pass <= 48; ++pass) clock.Advance(kStepMs, &motion);
  EXPECT_FLOAT_EQ(clock.frame, 48.0f);
  EXPECT_EQ(clock.finished, 0);
  clock.Advance(kStepMs, &motion);
  EXPECT_FLOAT_EQ(clock.frame, 49.0f);
  EXPECT_EQ(clock.finished, 1);
  EXPECT_EQ(clock.active, 0);

  // Played backwards it ends below frame 0.
  InstructionClock back = Playing();
  // -0.5 moves the frame to -0.5 on the first pass, below 0, which ends a motion that does not
  // loop.
  back.timingModifier = -0.5f;
  back.Advance(kStepMs, &motion);
  EXPECT_EQ(back.finished, 1);
}

// With stopLooping set at frame 28, ten passes carry it past loop end 30 to 38 without wrapping.
// The next pass reaches 39 = length - 1 and ends it.
TEST(InstructionClockTest, StoppedLoopingPlaysOutToTheEnd) {
  const MotionTimeline motion = Motion(40.0f, true, 10.0f, 30.0f);
  InstructionClock clock = Playing();
  clock.frame = 28.0f;
  clock.stopLooping = 1;
  for (int pass = 0; pass < 10; ++pass) clock.Advance(kStepMs, &motion);
  EXPECT_FLOAT_EQ(clock.frame, 38.0f);
  EXPECT_EQ(clock.finished, 0);
  clock.Advance(kStepMs, &motion);
  EXPECT_EQ(clock.finished, 1);
}

// Without a timeline the frame climbs past length 0 unchecked. A 40 ms fade-out is 1 frame: the
// first pass brings the weight to 0 and the second finishes the instruction.
TEST(InstructionClockTest, OnlyAFadeOutEndsAMotionWithoutTimeline) {
  const MotionTimeline link{false, false, 0.0f, -1.0f, -1.0f};
  InstructionClock clock = Playing();
  for (int pass = 0; pass < 100; ++pass) clock.Advance(kStepMs, &link);
  EXPECT_FLOAT_EQ(clock.frame, 100.0f);
  EXPECT_EQ(clock.finished, 0);
  clock.StartFadeOut(40.0f);
  clock.Advance(kStepMs, &link);
  clock.Advance(kStepMs, &link);
  EXPECT_EQ(clock.finished, 1);
  // Without a motion at all the instruction ends on its next step.
  InstructionClock orphan = Playing();
  orphan.Advance(kStepMs, nullptr);
  EXPECT_EQ(orphan.finished, 1);
}

// IsFadingOut is true while a fade-out runs, or when a loop end marker of 0 or more lies strictly
// below the frame. So 31 over 30 counts, 31 over 31 does not, and -1 means no marker.
TEST(InstructionClockTest, FadingOutAlsoPastTheLoopEndMarker) {
  InstructionClock clock = Playing();
  clock.frame = 31.0f;
  EXPECT_TRUE(clock.IsFadingOut(30.0f));
  EXPECT_FALSE(clock.IsFadingOut(-1.0f));
  EXPECT_FALSE(clock.IsFadingOut(31.0f));
  clock.frame = 0.0f;
  clock.StartFadeOut(100.0f);
  EXPECT_TRUE(clock.IsFadingOut(-1.0f));
  // Setting it active again ends the fade-out and the finished state.
  clock.finished = 1;
  clock.SetActive(1);
  EXPECT_EQ(clock.finished, 0);
  EXPECT_FALSE(clock.IsFadingOut(-1.0f));
}

// Negative modifiers are dropped, and a modifier of 2 times an envelope of 0.75 gives 1.5: the
// weight is not capped at 1.
TEST(InstructionClockTest, ANegativeBlendingModifierIsIgnored) {
  InstructionClock clock = Playing();
  clock.SetBlendingModifier(2.0f);
  clock.SetBlendingModifier(-1.0f);
  EXPECT_FLOAT_EQ(clock.blendingModifier, 2.0f);
  EXPECT_FLOAT_EQ(clock.Weight(0.75f), 1.5f);
}

}  // namespace
