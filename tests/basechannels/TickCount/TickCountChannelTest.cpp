// The tick count channel as the engine's unique channel, measuring each pass at event 0. Only
// fixed frame times are asserted: the tests never depend on the clock.
#include <gtest/gtest.h>

#include "BaseChannelFixture.h"

namespace {

class TickCountChannelTest : public basetest::BaseChannelTest {
 protected:
  Vco_TickCountChannel* Tick() { return static_cast<Vco_TickCountChannel*>(TickChannel()); }
};

TEST_F(TickCountChannelTest, FirstMeasuredPassLastsNoTime) {
  Vco_TickCountChannel* tick = Tick();
  ASSERT_NE(tick, nullptr);
  EXPECT_STREQ(tick->GetChannelName(), VCO_TICKCOUNTCHANNEL_NAME);
  EXPECT_EQ(tick->GetFixedFrameTime(), -1.0f);
  Pass();
  EXPECT_EQ(tick->GetPassCount(), 1u);
  EXPECT_EQ(tick->GetFrameTime(), 0.0f);
  EXPECT_EQ(tick->GetFramesPerSecond(), 0.0f);
}

TEST_F(TickCountChannelTest, FixedPassesAddUp) {
  vplat::setEnv("VEXILON_FRAME_MS", "40");
  Vco_TickCountChannel* tick = Tick();
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(tick->GetPassCount(), 3u);
  EXPECT_DOUBLE_EQ(tick->GetTotalTime(), 120.0);
  EXPECT_FLOAT_EQ(tick->GetFramesPerSecond(), 25.0f);
  EXPECT_FLOAT_EQ(tick->GetFrameTimeSeconds(), 0.04f);
  // The channel's own setting goes before the environment's; a negative one gives way again.
  tick->SetFixedFrameTime(10.0f);
  Pass();
  EXPECT_FLOAT_EQ(tick->GetFrameTime(), 10.0f);
  tick->SetFixedFrameTime(-1.0f);
  Pass();
  EXPECT_FLOAT_EQ(tick->GetFrameTime(), 40.0f);
  tick->SetPaused(true);
  Pass();
  EXPECT_EQ(tick->GetFrameTime(), 0.0f);
  EXPECT_DOUBLE_EQ(tick->GetTotalTime(), 170.0);
}

TEST_F(TickCountChannelTest, UnusableSettingsAreMeasuredInstead) {
  Vco_TickCountChannel* tick = Tick();
  for (const char* text : {"-5", "fast", "40ms", "nan", "inf", ""}) {
    SCOPED_TRACE(text);
    vplat::setEnv("VEXILON_FRAME_MS", text);
    EXPECT_EQ(tick->GetFixedFrameTime(), -1.0f);
  }
  tick->SetFixedFrameTime(-0.5f);
  EXPECT_EQ(tick->GetFixedFrameTime(), -1.0f);
  tick->SetMaximumFrameTime(-3.0f);
  EXPECT_EQ(tick->GetMaximumFrameTime(), 0.0f);
  // The first pass measured is 0 however the setting reads.
  Pass();
  EXPECT_EQ(tick->GetFrameTime(), 0.0f);
}

}  // namespace
