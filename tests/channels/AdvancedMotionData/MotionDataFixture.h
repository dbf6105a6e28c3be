// A real engine with the animation base channels and the motion data plug-in registered from
// their plug-in files, a recorder of messages and boxes, and small X files written on the spot:
// a chain of bones (optionally with a mesh, which makes it a skinned character) and one
// animation whose last key sits at a chosen tick.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Vco_AdvancedMotionData.h"
#include "XFileImport/CharacterChannels.h"
#include "support/MessageRecorder.h"

namespace motiontest {

using MotionData = Vco_AdvancedMotionData;

struct SkeletonFile {
  int bones = 3;
  uint32_t lastTick = 9600;  // 2 s: 50 frames
  bool mesh = false;
  bool animation = true;
  std::string prefix = "Bone";
  // A bone whose name differs from the prefix's numbering: index and name.
  int renamed = -1;
  std::string renamedTo;
};

inline std::string SkeletonText(const SkeletonFile& f) {
  std::ostringstream x;
  x << "xof 0303txt 0032\n";
  const char* identity =
      "FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, "
      "0.0,0.0,0.0,1.0;; }\n";
  std::vector<std::string> names;
  for (int i = 0; i < f.bones; ++i)
    names.push_back(i == f.renamed ? f.renamedTo : f.prefix + std::to_string(i));
  for (int i = 0; i < f.bones; ++i) {
    x << "Frame " << names[i] << " {\n" << identity;
    if (i == 0 && f.mesh)
      x << "Mesh Body { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;;; }\n";
  }
  for (int i = 0; i < f.bones; ++i) x << "}\n";
  if (f.animation) {
    x << "AnimationSet Move {\n";
    for (int i = 0; i < f.bones; ++i) {
      x << "Animation { { " << names[i] << " }\n"
        << "AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, " << (i == 0 ? f.lastTick : 0)
        << ";3;1.0,0.0,0.0;;; }\n}\n";
    }
    x << "}\n";
  }
  return x.str();
}

class MotionDataTest : public basetest::BaseChannelTest {
 protected:
  void SetUp() override {
    basetest::BaseChannelTest::SetUp();
    basetest::RegisterCharacterChannels(engine_.get());
    basetest::Register(engine_.get(), VCO_ADVANCEDMOTIONDATA_GUID,
                       "6E2A91C4-7D3B-4F08-B1A6-2C9E0D47F513.dll");
    channel_.reset(Create(VCO_ADVANCEDMOTIONDATA_GUID));
    ASSERT_NE(channel_, nullptr);
    data_ = static_cast<MotionData*>(channel_.get());
    recorder_ = std::make_unique<MessageRecorder>();
  }

  void TearDown() override {
    channel_.reset();
    recorder_.reset();
    basetest::BaseChannelTest::TearDown();
  }

  // Writes the file into the test's folder and answers its path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Skeleton(const std::string& name, const SkeletonFile& file) {
    return Write(name, SkeletonText(file));
  }
  // A reference skeleton of that many bones (a mesh makes the file a character).
  void LoadReference(int bones) {
    SkeletonFile file;
    file.bones = bones;
    file.mesh = true;
    ASSERT_TRUE(data_->SetReferenceSet(Skeleton("reference.x", file).c_str()));
  }
  // The fixtures the build copies beside the tests.
  static std::string Fixture(const std::string& name) { return "fixtures/x/" + name; }

  std::unique_ptr<Vlt_Channel> channel_;
  MotionData* data_ = nullptr;
  std::unique_ptr<MessageRecorder> recorder_;
  BoxRecorder boxes_;
};

}  // namespace motiontest
