// The envelope channel: its curve, its keys and what two keys at one frame mean.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BaseChannelFixture.h"

namespace {

class EnvelopeChannelTest : public basetest::BaseChannelTest {
 protected:
  void SetUp() override {
    BaseChannelTest::SetUp();
    envelope_.reset(static_cast<Vco_EnvelopeChannel*>(Create(VCO_ENVELOPECHANNEL_GUID)));
    ASSERT_NE(envelope_, nullptr);
  }
  void TearDown() override {
    envelope_.reset();
    BaseChannelTest::TearDown();
  }
  std::unique_ptr<Vco_EnvelopeChannel> envelope_;
};

TEST_F(EnvelopeChannelTest, LinearBetweenKeysConstantOutside) {
  EXPECT_FLOAT_EQ(envelope_->GetValue(3.0f), 1.0f);  // no keys: the default value
  envelope_->AddKeyWithValue(30.0f, 0.0f);
  envelope_->AddKeyWithValue(10.0f, 1.0f);
  envelope_->AddKeyWithValue(20.0f, 0.5f);
  struct Case {
    float frame, value;
  } cases[] = {{-100, 1}, {10, 1}, {15, 0.75f}, {20, 0.5f}, {25, 0.25f}, {30, 0}, {1e6f, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(envelope_->GetValue(c.frame), c.value) << c.frame;
  EXPECT_FLOAT_EQ(envelope_->GetSlope(25.0f), -0.05f);
  EXPECT_FLOAT_EQ(envelope_->GetSlope(35.0f), 0.0f);
  EXPECT_FLOAT_EQ(envelope_->GetFirstFrame(), 10.0f);
  EXPECT_FLOAT_EQ(envelope_->GetLastFrame(), 30.0f);
  EXPECT_FLOAT_EQ(envelope_->GetMinimumValue(), 0.0f);
  EXPECT_FLOAT_EQ(envelope_->GetMaximumValue(), 1.0f);
  // A held segment keeps its key's value up to the next key.
  ASSERT_TRUE(envelope_->SetKeyParameter(1, VCO_ENVELOPE_KEY_LINEARITY, 0.0f));
  EXPECT_FLOAT_EQ(envelope_->GetValue(29.0f), 0.5f);
  EXPECT_FALSE(envelope_->SetKeyParameter(1, 7, 1.0f));
  EXPECT_FALSE(envelope_->SetKeyParameter(9, VCO_ENVELOPE_KEY_LINEARITY, 1.0f));
  // A frame that is no number gets the first key's value, never a NaN weight.
  EXPECT_FLOAT_EQ(envelope_->GetValue(NAN), 1.0f);
}

TEST_F(EnvelopeChannelTest, OneFrameHoldsOneKey) {
  const int first = envelope_->AddKey(0.0f);
  envelope_->SetKeyValue(first, 0.25f);
  // Added again at its frame (a reloaded link motion does this): the same key, value kept.
  EXPECT_EQ(envelope_->AddKey(0.0f), first);
  EXPECT_EQ(envelope_->GetKeyCount(), 1);
  EXPECT_FLOAT_EQ(envelope_->GetKeyValue(first), 0.25f);
  // A key moved onto another one takes its place.
  const int other = envelope_->AddKeyWithValue(10.0f, 0.75f);
  EXPECT_EQ(envelope_->MoveKey(other, 0.0f), 0);
  EXPECT_EQ(envelope_->GetKeyCount(), 1);
  EXPECT_FLOAT_EQ(envelope_->GetKeyValue(0), 0.75f);
  // Stretched to nothing, keys meet and the later one stays.
  envelope_->AddKeyWithValue(5.0f, 0.5f);
  envelope_->ScaleFrames(0.0f);
  EXPECT_EQ(envelope_->GetKeyCount(), 1);
  EXPECT_FLOAT_EQ(envelope_->GetKeyValue(0), 0.5f);
}

TEST_F(EnvelopeChannelTest, KeysAreFoundNearTheirFrame) {
  envelope_->AddKey(0.0f);
  envelope_->AddKey(50.0f);
  struct Case {
    float frame;
    int key;
  } cases[] = {{0.0f, 0},   {0.52083f, 0}, {50.0000008f, 1}, {49.5f, 1},
               {25.0f, -1}, {51.5f, -1},   {-0.9f, 0},       {NAN, -1}};
  for (const Case& c : cases) EXPECT_EQ(envelope_->FindKey(c.frame), c.key) << c.frame;
  EXPECT_EQ(envelope_->GetKeyBefore(49.0f), 0);
  EXPECT_EQ(envelope_->GetKeyBefore(-1.0f), -1);
}

TEST_F(EnvelopeChannelTest, EditingKeys) {
  envelope_->SetDefaultValue(0.5f);
  EXPECT_EQ(envelope_->AddKey(40.0f), 0);
  EXPECT_EQ(envelope_->AddKey(20.0f), 0);
  EXPECT_FLOAT_EQ(envelope_->GetKeyValue(1), 0.5f);
  EXPECT_EQ(envelope_->MoveKey(0, 60.0f), 1);  // the moved key keeps its place in the order
  EXPECT_FLOAT_EQ(envelope_->GetKeyFrame(0), 40.0f);
  EXPECT_EQ(envelope_->MoveKey(5, 1.0f), -1);
  EXPECT_EQ(envelope_->MoveKey(0, INFINITY), -1);
  EXPECT_EQ(envelope_->AddKey(NAN), -1);
  envelope_->ShiftFrames(-40.0f);
  EXPECT_FLOAT_EQ(envelope_->GetKeyFrame(0), 0.0f);
  EXPECT_FLOAT_EQ(envelope_->GetKeyFrame(1), 20.0f);
  EXPECT_TRUE(envelope_->RemoveKey(0));
  EXPECT_FALSE(envelope_->RemoveKey(1));
  EXPECT_EQ(envelope_->GetKeyCount(), 1);
  envelope_->ClearKeys();
  EXPECT_EQ(envelope_->GetKeyCount(), 0);
  EXPECT_FLOAT_EQ(envelope_->GetValue(0.0f), 0.5f);
}

}  // namespace
