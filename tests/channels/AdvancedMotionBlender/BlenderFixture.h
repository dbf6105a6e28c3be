// A real engine with the base channels, the motion blender from its plug-in file and the
// stand-in motion data channel linked at the blender's position 1. Every pass lasts 40 ms: one
// frame at 25 frames per second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MotionFakes.h"
#include "basechannels/BaseChannelFixture.h"

namespace blendertest {

constexpr int kBones = 4;

// A still pose turned by degrees and moved to x, with keys for every bone, that loops over 100
// frames.
inline FakeMotionSpec Still(float degrees, float x) {
  return FakeMotionSpec{100.0f, -1.0f, -1.0f, true, 1.0f, degrees, 0.0f, x, 0.0f, 1.0f, kBones};
}

class BlenderTest : public basetest::BaseChannelTest {
 protected:
  // The stand-in is found by name, as installed plug-ins are, in its own folder.
  static void SetUpTestSuite() {
    basetest::BaseChannelTest::SetUpTestSuite();
    const std::string fakes = vplat::executableDir() + vplat::pathSeparator() + "motiontest" +
                              vplat::pathSeparator() + "channels";
    std::string path;
    vplat::getEnv("PATH", path);
    if (path.find(fakes) == std::string::npos)
      vplat::setEnv("PATH", (fakes + vplat::pathListSeparator() + path).c_str());
  }

  void SetUp() override {
    // Every engine puts its install folder's channels in front of PATH; the next test's engine
    // must not search the folders of all before it.
    vplat::getEnv("PATH", path_);
    basetest::BaseChannelTest::SetUp();
    basetest::Register(engine_.get(), VCO_ADVANCEDMOTIONBLENDER_GUID,
                       "3F7C0B9E-1A64-4E2D-9D71-B6D1E0A2F798.dll");
    basetest::Register(engine_.get(), VCO_ADVANCEDMOTIONDATA_GUID,
                       "6E2A91C4-7D3B-4F08-B1A6-2C9E0D47F513.dll");
    basetest::Register(engine_.get(), VCO_ADVANCEDMOTIONDATACOMBINER_GUID,
                       "9B14E6D2-C05A-4731-A9F8-5E2B7C3D0166.dll");
    basetest::Register(engine_.get(), FAKE_MOTIONDATA_GUID, FAKE_MOTIONDATA_FILE);
    vplat::setEnv("VEXILON_FRAME_MS", "40");
    // Made before the first pass, so that it measures every pass.
    ASSERT_NE(TickChannel(), nullptr);
    blender_.reset(Create(VCO_ADVANCEDMOTIONBLENDER_GUID));
    data_.reset(Create(FAKE_MOTIONDATA_GUID));
    ASSERT_NE(blender_, nullptr);
    ASSERT_NE(data_, nullptr);
    ASSERT_GE(blender_->SetChild(data_.get(), -1, 1), 0);
    uint8_t all[kBones] = {1, 1, 1, 1};
    FakeAddDummySet(data_.get(), all, kBones);
    FakeSetReference(data_.get(), kBones);
  }

  void TearDown() override {
    blender_.reset();
    data_.reset();
    basetest::BaseChannelTest::TearDown();
    vplat::setEnv("PATH", path_.c_str());
  }

  // A group playing a new motion over the whole body; answers its index.
  int AddGroup(const FakeMotionSpec& spec, int32_t priority = 0, uint8_t loop = 1,
               int dummySet = 0) {
    return FakeAddGroup(data_.get(), FakeAddMotion(data_.get(), &spec), dummySet, loop, priority);
  }

  D3DXMATRIX Matrix(int bone) {
    D3DXMATRIX m;
    BlenderGetMatrix(blender_.get(), bone, &m);
    return m;
  }

  // One pass in which a consumer asks for every bone.
  void Frame() {
    Pass();
    for (int bone = 0; bone < kBones; ++bone) Matrix(bone);
  }

  Vlt_Channel* Blender() { return blender_.get(); }
  Vlt_Channel* Data() { return data_.get(); }

  std::unique_ptr<Vlt_Channel> blender_;
  std::unique_ptr<Vlt_Channel> data_;
  std::string path_;
};

// Bone b turned by degrees + b about z and moved to (x, b, 0), with row vectors.
inline D3DXMATRIX Pose(float degrees, float x, int bone, float scale = 1.0f) {
  const float a = (degrees + static_cast<float>(bone)) * 3.14159265358979f / 180.0f;
  const float c = std::cos(a) * scale, s = std::sin(a) * scale;
  return D3DXMATRIX{
      {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, scale, 0}, {x, static_cast<float>(bone), 0, 1}}};
}

inline void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected,
                         const std::string& what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-4f) << what << " [" << r << "][" << c << "]";
}

}  // namespace blendertest
