// The four animation base channels, created through the engine from their plug-in files and
// called through another library's own view of their slots, as the motion plug-ins call them.
#include "SlotView.h"

#include <gtest/gtest.h>

#include <memory>

#include "BaseChannelFixture.h"

namespace {

class SlotViewTest : public basetest::BaseChannelTest {
 protected:
  std::unique_ptr<Vlt_Channel> New(const GUID& type) {
    std::unique_ptr<Vlt_Channel> channel(Create(type));
    EXPECT_NE(channel, nullptr);
    return channel;
  }
};

TEST_F(SlotViewTest, EnvelopeAsAMotionSetUsesIt) {
  auto owned = New(VCO_ENVELOPECHANNEL_GUID);
  Vlt_Channel* envelope = owned.get();
  // A new motion set of 50 frames: keys of 1.0 at 0 and at the end.
  const int first = SlotViewEnvelopeAdd(envelope, 0.0f);
  SlotViewEnvelopeSetValue(envelope, first, 1.0f);
  SlotViewEnvelopeFirstKeyCall(envelope, first);
  const int end = SlotViewEnvelopeAdd(envelope, 50.0f);
  SlotViewEnvelopeSetValue(envelope, end, 1.0f);
  for (float frame : {0.0f, 12.5f, 25.0f, 50.0f, 80.0f})
    EXPECT_FLOAT_EQ(SlotViewEnvelopeValue(envelope, frame), 1.0f) << frame;

  // Weights between keys run linearly; the key is found at its frame.
  SlotViewEnvelopeSetValue(envelope, SlotViewEnvelopeFind(envelope, 50.0f), 0.0f);
  EXPECT_FLOAT_EQ(SlotViewEnvelopeValue(envelope, 25.0f), 0.5f);
  // The motion grew from 50 to 75 frames: the end key moves with it.
  SlotViewEnvelopeMove(envelope, SlotViewEnvelopeFind(envelope, 50.0f), 75.0f);
  EXPECT_EQ(SlotViewEnvelopeFind(envelope, 50.0f), -1);
  EXPECT_EQ(SlotViewEnvelopeFind(envelope, 75.0f), 1);
  EXPECT_FLOAT_EQ(SlotViewEnvelopeValue(envelope, 25.0f), 2.0f / 3.0f);

  // Replaced by a new one: cleared, a key at 0 and an end key whose value is not set.
  SlotViewEnvelopeClear(envelope);
  EXPECT_EQ(SlotViewEnvelopeFind(envelope, 0.0f), -1);
  SlotViewEnvelopeSetValue(envelope, SlotViewEnvelopeAdd(envelope, 0.0f), 1.0f);
  SlotViewEnvelopeAdd(envelope, 75.0f);
  EXPECT_FLOAT_EQ(SlotViewEnvelopeValue(envelope, 40.0f), 1.0f);
}

TEST_F(SlotViewTest, ValueGetAndSet) {
  auto value = New(VCO_VALUECHANNEL_GUID);
  EXPECT_FLOAT_EQ(SlotViewValueGet(value.get()), 1.0f);
  SlotViewValueSet(value.get(), 2500.0f);
  EXPECT_FLOAT_EQ(SlotViewValueGet(value.get()), 2500.0f);
  EXPECT_STREQ(value->GetChannelType().name, "Value");
}

TEST_F(SlotViewTest, TickCountGivesTheFixedFrameTimeOnEveryPass) {
  vplat::setEnv("VEXILON_FRAME_MS", "40");
  Vlt_Channel* tick = TickChannel();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(TickChannel(), tick);  // one for everybody
  for (int pass = 0; pass < 3; ++pass) {
    Pass();
    EXPECT_FLOAT_EQ(SlotViewTickFrameTime(tick), 40.0f);
  }
  vplat::setEnv("VEXILON_FRAME_MS", "12.5");
  Pass();
  EXPECT_FLOAT_EQ(SlotViewTickFrameTime(tick), 12.5f);
}

TEST_F(SlotViewTest, InterpolateSetSampledAtItsKeysAndBetween) {
  auto owned = New(VCO_MATRIXINTERPOLATESET_GUID);
  auto* set = static_cast<Vco_DX8_MatrixInterpolateSet*>(owned.get());
  const int bone = set->AddBone("Pelvis");
  set->AddPositionKey(bone, 0, {0, 0, 0});
  set->AddPositionKey(bone, 4800, {25, 0, 0});
  set->AddPositionKey(bone, 9600, {25, 50, 0});
  set->AddRotationKey(bone, 0, {0, 0, 0, 1});
  set->AddRotationKey(bone, 9600, {0, 0.70710678f, 0, 0.70710678f});

  EXPECT_EQ(SlotViewSetGetMatrixCount(owned.get()), 1);
  EXPECT_STREQ(SlotViewSetGetMatrixName(owned.get(), 0), "Pelvis");
  EXPECT_TRUE(SlotViewSetIsValidMatrix(owned.get(), 0));
  EXPECT_FALSE(SlotViewSetIsValidMatrix(owned.get(), 1));
  const uint32_t ticks = SlotViewSetGetHighestFrameOfQueternion(owned.get(), 0);
  EXPECT_EQ(ticks, 9600u);
  const float frames = static_cast<float>(ticks) * 0.00020833334f * 25.0f;
  EXPECT_FLOAT_EQ(frames, 50.0f);
  SlotViewSetSetEndFrame(owned.get(), frames);
  EXPECT_FLOAT_EQ(SlotViewSetGetEndFrame(owned.get()), 50.0f);

  struct Case {
    float frame, x, y;
  } cases[] = {{0, 0, 0}, {25, 25, 0}, {50, 25, 50}, {12.5f, 12.5f, 0}, {37.5f, 25, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    float m[16];
    SlotViewSetGetMatrixFromTime(owned.get(), c.frame, 0, m);
    EXPECT_NEAR(m[12], c.x, 1e-4f);
    EXPECT_NEAR(m[13], c.y, 1e-4f);
  }
  // The rotation at the frame last sampled: a quarter of the quarter turn.
  float m[16], q[4];
  SlotViewSetGetMatrixFromTime(owned.get(), 25.0f, 0, m);
  SlotViewSetGetCurrentSlerpQuaterion(owned.get(), 0, q);
  EXPECT_NEAR(q[1], 0.38268343f, 1e-6f);
  EXPECT_NEAR(q[3], 0.92387953f, 1e-6f);
  // The reference pose: the current frame of a set that is not played, frame 0.
  SlotViewSetGetMatrix(owned.get(), 0, m);
  EXPECT_FLOAT_EQ(m[0], 1.0f);
  EXPECT_FLOAT_EQ(m[12], 0.0f);
}

}  // namespace
