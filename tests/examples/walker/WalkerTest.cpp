// The walker project through the engine with the real plug-ins: its blended pose during the
// cross-fade from walk to run against values computed here from the X files' keys, with the
// blending rules written out again in double precision; and a saved and reloaded walker group
// that draws the same frames as the one it was saved from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Vco_DX8_SkinnedCharacter.h"
#include "Vexilon.h"
#include "basechannels/XFileImport/XFileReader.h"
#include "examples/walker/WalkerBuild.h"
#include "platform/Platform.h"

namespace {

const std::string kXDir = "fixtures/x";

xfile::AnimationSet ReadAnimation(const std::string& name) {
  std::ifstream in(kXDir + "/" + name, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  xfile::FileData data;
  EXPECT_TRUE(xfile::ReadXFile(bytes.data(), bytes.size(), &data).ok) << name;
  return data.animationSets.empty() ? xfile::AnimationSet{} : data.animationSets[0];
}

// A bone's parts in double precision.
struct Parts {
  double scale[3];
  double rotation[4];  // x, y, z, w
  double position[3];
};

// The key at or before t and the fraction to the next; the first key holds before it, the last
// after it.
template <typename Key>
void Bracket(const std::vector<Key>& keys, double t, size_t* i, double* f) {
  *i = 0;
  *f = 0.0;
  if (keys.size() < 2 || t <= keys.front().ticks) return;
  if (t >= keys.back().ticks) {
    *i = keys.size() - 1;
    return;
  }
  while (*i + 1 < keys.size() && keys[*i + 1].ticks <= t) ++*i;
  *f = (t - keys[*i].ticks) / (keys[*i + 1].ticks - keys[*i].ticks);
}

void Slerp(const double* a, const double* b, double t, double* out) {
  double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  double sign = 1.0;
  if (cosine < 0.0) cosine = -cosine, sign = -1.0;
  double ka = 1.0 - t, kb = t;
  if (cosine < 0.9999) {
    const double angle = std::acos(cosine);
    ka = std::sin((1.0 - t) * angle) / std::sin(angle);
    kb = std::sin(t * angle) / std::sin(angle);
  }
  for (int k = 0; k < 4; ++k) out[k] = ka * a[k] + sign * kb * b[k];
}

// The bone of the animation at a frame (25 per second, keys in ticks of 1/4800 s).
Parts Sample(const xfile::Track& track, double frame) {
  const double t = frame * 192.0;
  Parts p{{1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0}};
  size_t i;
  double f;
  if (!track.rotation.empty()) {
    Bracket(track.rotation, t, &i, &f);
    const size_t j = std::min(i + 1, track.rotation.size() - 1);
    double a[4], b[4];
    for (int k = 0; k < 4; ++k)
      a[k] = track.rotation[i].value[k], b[k] = track.rotation[j].value[k];
    Slerp(a, b, f, p.rotation);
  }
  auto lerp = [&](const std::vector<xfile::VectorKey>& keys, double* out) {
    if (keys.empty()) return;
    Bracket(keys, t, &i, &f);
    const size_t j = std::min(i + 1, keys.size() - 1);
    for (int k = 0; k < 3; ++k)
      out[k] = keys[i].value[k] + f * (keys[j].value[k] - keys[i].value[k]);
  };
  lerp(track.scale, p.scale);
  lerp(track.position, p.position);
  return p;
}

// B over A by t, as the blender merges two records.
Parts Merge(const Parts& a, const Parts& b, double t) {
  Parts m;
  for (int k = 0; k < 3; ++k) {
    m.scale[k] = a.scale[k] + t * (b.scale[k] - a.scale[k]);
    m.position[k] = a.position[k] + t * (b.position[k] - a.position[k]);
  }
  Slerp(a.rotation, b.rotation, t, m.rotation);
  return m;
}

// Scale, then rotation, then translation, with row vectors.
void Compose(const Parts& p, double m[4][4]) {
  const double x = p.rotation[0], y = p.rotation[1], z = p.rotation[2], w = p.rotation[3];
  const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                          {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                          {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) m[row][col] = p.scale[row] * r[row][col];
    m[row][3] = 0.0;
  }
  for (int col = 0; col < 3; ++col) m[3][col] = p.position[col];
  m[3][3] = 1.0;
}

class WalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("vexilon-walker-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    vplat::setEnv("VEXILON_REGISTRY", (folder_ / "registry.reg").string().c_str());
    vplat::setEnv("VEXILON_FRAME_MS", "40");
    control_ = GetEngineControlInstance();
    ASSERT_NE(control_, nullptr);
    control_->SetInstallDir(vplat::executableDir().c_str());
    control_->SetLumenarRegKey("SOFTWARE\\Vexilon Tests\\Walker");
    char className[] = "Vexilon Test Host";
    ASSERT_TRUE(control_->InitEngine(nullptr, className, nullptr));
    engine_ = control_->GetEngineInterface();
    // Made before the first pass, so that it measures every pass: 40 ms from the first.
    ASSERT_NE(engine_->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME),
              nullptr);
    std::string error;
    group_ = BuildWalkerGroup(engine_, kXDir, &error);
    ASSERT_NE(group_, nullptr) << error;
  }

  void TearDown() override {
    delete control_;
    vplat::setEnv("VEXILON_FRAME_MS", nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // One main-loop pass of the given groups.
  void Pass(std::initializer_list<Vlt_ChannelGroup*> groups) {
    engine_->GetExt()->IncreaseTreeCount();
    for (Vlt_ChannelGroup* g : groups) g->CallStartChannel();
  }

  static Vlt_Channel* Find(Vlt_ChannelGroup* group, const GUID& type) {
    for (int i = 0; i < group->GetChannelCount(); ++i) {
      Vlt_Channel* c = group->GetChannel(i);
      if (c != nullptr && VltGuidEqual(c->GetChannelType().typeGuid, type)) return c;
    }
    return nullptr;
  }

  std::filesystem::path folder_;
  EngineControl* control_ = nullptr;
  EngineInterface* engine_ = nullptr;
  Vlt_ChannelGroup* group_ = nullptr;
};

TEST_F(WalkerTest, TheCrossFadeFromWalkToRunMatchesTheKeys) {
  auto* blender =
      static_cast<Vco_DX8_MatrixInterpolateSet*>(Find(group_, VCO_ADVANCEDMOTIONBLENDER_GUID));
  ASSERT_NE(blender, nullptr);
  const xfile::AnimationSet walk = ReadAnimation("walk_anim_only.x");
  const xfile::AnimationSet run = ReadAnimation("wuson_run_tzip.x");
  ASSERT_EQ(walk.tracks.size(), 39u);
  ASSERT_EQ(run.tracks.size(), 39u);

  // The walk starts on pass 1 and advances a frame per pass of 40 ms. On the first pass by
  // whose end the clock has counted 2 s the run starts fading in over 15 frames (600 ms) while
  // the walk fades out over the same; each pass from then on takes a fifteenth from one and
  // gives it to the other.
  auto* tick = static_cast<Vco_TickCountChannel*>(
      engine_->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME));
  const double counted = tick->GetTotalTime();
  int runStart = 1;
  while (counted + 40.0 * runStart < 2000.0) ++runStart;
  const int passes = runStart + 5;
  for (int pass = 1; pass <= passes; ++pass) Pass({group_});
  const double walkFrame = passes, runFrame = passes - runStart + 1;
  const double runWeight = runFrame / 15.0, walkWeight = 1.0 - runWeight;
  // One priority: the lighter record (the run) first, pulled towards the walk by its share.
  const double t = walkWeight / (walkWeight + runWeight);
  double worst = 0.0;
  for (int bone = 0; bone < 39; ++bone) {
    const Parts blended =
        Merge(Sample(run.tracks[bone], runFrame), Sample(walk.tracks[bone], walkFrame), t);
    double expected[4][4];
    Compose(blended, expected);
    const D3DXMATRIX actual = blender->GetMatrix(bone);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        const double d = std::fabs(actual.m[r][c] - expected[r][c]);
        worst = std::max(worst, d);
        EXPECT_LE(d, 1e-4 * std::max(1.0, std::fabs(expected[r][c])))
            << "bone " << bone << " [" << r << "][" << c << "]";
      }
  }
  std::printf("walker cross-fade: largest difference %g\n", worst);
}

TEST_F(WalkerTest, ASavedAndReloadedWalkerDrawsTheSameFrames) {
  const std::string file = (folder_ / "Walker.cgr").string();
  ASSERT_TRUE(group_->SaveChannelGroup(file.c_str()));
  // Under a name of its own beside the group it was saved from.
  Vlt_ChannelGroup* loaded = engine_->LoadChannelGroup(file.c_str(), "Walker Reloaded");
  ASSERT_NE(loaded, nullptr);
  auto* a = static_cast<Vco_DX8_SkinnedCharacter*>(Find(group_, VCO_SKINNEDCHARACTER_GUID));
  auto* b = static_cast<Vco_DX8_SkinnedCharacter*>(Find(loaded, VCO_SKINNEDCHARACTER_GUID));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->GetBoneCount(), b->GetBoneCount());
  // Through the walk, the cross-fade and the upper-body run.
  std::vector<D3DXMATRIX> first;
  bool moved = false;
  for (int pass = 1; pass <= 130; ++pass) {
    Pass({group_, loaded});
    if (pass % 10 != 0) continue;
    const D3DXMATRIX* now = a->GetBoneWorldMatrices();
    if (first.empty()) first.assign(now, now + a->GetBoneCount());
    for (int bone = 0; bone < a->GetBoneCount(); ++bone)
      moved = moved || std::fabs(now[bone].m[3][1] - first[bone].m[3][1]) > 1e-3f;
    const D3DXMATRIX* ma = a->GetBoneWorldMatrices();
    const D3DXMATRIX* mb = b->GetBoneWorldMatrices();
    for (int bone = 0; bone < a->GetBoneCount(); ++bone)
      for (int k = 0; k < 16; ++k)
        ASSERT_EQ((&ma[bone].m[0][0])[k], (&mb[bone].m[0][0])[k])
            << "pass " << pass << " bone " << bone;
  }
  // And the pose moved: the script played.
  EXPECT_TRUE(moved);
}

}  // namespace
