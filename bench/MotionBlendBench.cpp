// The blender's evaluation of a pose over the 39 bones of the walker character, with 1, 2 and 4
// playing motions made from the walk and run X files (about one rotation key per frame per bone,
// one scale and one position key). Figures are per bone per playing motion.
//
// BM_BlenderGetMatrix: the blender plug-in through the engine, on the walker's motion data (one
// pass: the per-pass step and GetMatrix for every bone). BM_BlendJobs: the blender's per-bone
// jobs over the motions' interpolate sets alone: sample through the set, split the matrix, fold
// and layer, rebuild. BM_BlendBaseline: the least work for the same result, from plain arrays
// with a cursor per track: sample, compose, split, slerp/lerp, rebuild.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Vco_DX8_MatrixInterpolateSet.h"
#include "basechannels/XFileImport/XFileReader.h"
#include "channels/AdvancedMotionBlender/PoseBlend.h"
#if defined(VEXILON_BENCH_WALKER)
#include "Vco_AdvancedMotionBlender.h"
#include "Vco_AdvancedMotionData.h"
#include "examples/walker/WalkerBuild.h"
#include "platform/Platform.h"
#endif

namespace {

constexpr int kBones = 39;
constexpr float kFramesPerStep = 1.0f;  // 40 ms at 25 frames per second

xfile::AnimationSet ReadSet(const char* name) {
  std::ifstream in(std::string(VEXILON_X_FIXTURES) + "/" + name, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  xfile::FileData data;
  xfile::ReadXFile(bytes.data(), bytes.size(), &data);
  return data.animationSets.empty() ? xfile::AnimationSet{} : data.animationSets[0];
}

uint32_t Tick(double ticks) { return static_cast<uint32_t>(std::lround(ticks)); }

// A track as plain arrays: key times in frames and values, with the arc of every rotation
// segment measured once, and a cursor for forward playback.
template <typename T>
struct PlainTrack {
  std::vector<float> frames;
  std::vector<T> values;
  std::vector<D3DXSlerpArc> arcs;
  uint32_t cursor = 0;

  // The key at or before f and the fraction to the next one.
  uint32_t Locate(float f, float* t) {
    const uint32_t last = static_cast<uint32_t>(frames.size()) - 1;
    uint32_t i = cursor;
    if (i > last || frames[i] > f) i = 0;
    while (i < last && frames[i + 1] <= f) ++i;
    cursor = i;
    *t = i < last && f > frames[i] ? (f - frames[i]) / (frames[i + 1] - frames[i]) : 0.0f;
    return i;
  }
};

struct PlainBone {
  PlainTrack<D3DXQUATERNION> rotation;
  PlainTrack<D3DXVECTOR3> scale;
  PlainTrack<D3DXVECTOR3> position;
};

// One motion twice: as an interpolate set and as plain arrays.
struct Motion {
  std::unique_ptr<Vco_DX8_MatrixInterpolateSet> set;
  std::vector<PlainBone> plain;
  float length = 0.0f;
};

Motion MakeMotion(const char* file) {
  const xfile::AnimationSet animation = ReadSet(file);
  Motion motion;
  motion.set = std::make_unique<Vco_DX8_MatrixInterpolateSet>();
  motion.plain.resize(kBones);
  for (int b = 0; b < kBones && b < static_cast<int>(animation.tracks.size()); ++b) {
    const xfile::Track& track = animation.tracks[static_cast<size_t>(b)];
    const int bone = motion.set->AddBone("Bone");
    PlainBone& plain = motion.plain[static_cast<size_t>(b)];
    for (const xfile::RotationKey& k : track.rotation) {
      const D3DXQUATERNION q{k.value[0], k.value[1], k.value[2], k.value[3]};
      motion.set->AddRotationKey(bone, Tick(k.ticks), q);
      plain.rotation.frames.push_back(static_cast<float>(Tick(k.ticks)) / VCO_TICKS_PER_FRAME);
      plain.rotation.values.push_back(q);
    }
    for (size_t i = 0; i + 1 < plain.rotation.values.size(); ++i)
      plain.rotation.arcs.push_back(
          D3DXQuaternionArc(&plain.rotation.values[i], &plain.rotation.values[i + 1]));
    for (const xfile::VectorKey& k : track.scale) {
      motion.set->AddScaleKey(bone, Tick(k.ticks), {k.value[0], k.value[1], k.value[2]});
      plain.scale.frames.push_back(static_cast<float>(Tick(k.ticks)) / VCO_TICKS_PER_FRAME);
      plain.scale.values.push_back({k.value[0], k.value[1], k.value[2]});
    }
    for (const xfile::VectorKey& k : track.position) {
      motion.set->AddPositionKey(bone, Tick(k.ticks), {k.value[0], k.value[1], k.value[2]});
      plain.position.frames.push_back(static_cast<float>(Tick(k.ticks)) / VCO_TICKS_PER_FRAME);
      plain.position.values.push_back({k.value[0], k.value[1], k.value[2]});
    }
  }
  motion.length = static_cast<float>(animation.HighestTick()) / VCO_TICKS_PER_FRAME;
  return motion;
}

// The playing motions of a case: walk; walk and run in one priority; and the two again at a
// higher priority over them.
struct Playing {
  int motion;  // 0 walk, 1 run
  float weight;
  int32_t priority;
  float frame;
};

std::vector<Playing> PlayingMotions(int count) {
  const std::vector<Playing> all = {
      {0, 0.4f, 0, 0.0f}, {1, 0.6f, 0, 3.0f}, {0, 0.7f, 5, 11.0f}, {1, 0.3f, 5, 7.0f}};
  return std::vector<Playing>(all.begin(), all.begin() + count);
}

void Advance(std::vector<Playing>& playing, const Motion* motions) {
  for (Playing& p : playing) {
    p.frame += kFramesPerStep;
    if (p.frame >= motions[p.motion].length) p.frame -= motions[p.motion].length;
  }
}

void Report(benchmark::State& state, int motions) {
  state.counters["per_bone_motion"] = benchmark::Counter(
      static_cast<double>(kBones * motions),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

D3DXVECTOR3 SampleVector(PlainTrack<D3DXVECTOR3>& track, float frame, const D3DXVECTOR3& none) {
  if (track.frames.empty()) return none;
  float t;
  const uint32_t i = track.Locate(frame, &t);
  if (t == 0.0f) return track.values[i];
  D3DXVECTOR3 out;
  return *D3DXVec3Lerp(&out, &track.values[i], &track.values[i + 1], t);
}

// range(0): playing motions. One iteration: every bone of one pass.
void BM_BlendJobs(benchmark::State& state) {
  const Motion motions[] = {MakeMotion("walk_anim_only.x"), MakeMotion("wuson_run_tzip.x")};
  std::vector<Playing> playing = PlayingMotions(static_cast<int>(state.range(0)));
  std::vector<MotionContribution> records(playing.size());
  for (auto _ : state) {
    for (int bone = 0; bone < kBones; ++bone) {
      size_t count = 0;
      for (const Playing& p : playing) {
        Vco_DX8_MatrixInterpolateSet& set = *motions[p.motion].set;
        if (!set.IsValidMatrix(bone)) continue;
        const D3DXMATRIX m = set.GetMatrixFromTime(p.frame, bone);
        MakeContribution(&records[count++], m, set.GetCurrentSlerpQuaterion(bone), p.weight,
                         p.priority);
      }
      D3DXMATRIX out = BlendContributions(records.data(), count);
      benchmark::DoNotOptimize(out);
    }
    Advance(playing, motions);
  }
  Report(state, static_cast<int>(playing.size()));
}
BENCHMARK(BM_BlendJobs)->ArgName("motions")->Arg(1)->Arg(2)->Arg(4);

void BM_BlendBaseline(benchmark::State& state) {
  Motion motions[] = {MakeMotion("walk_anim_only.x"), MakeMotion("wuson_run_tzip.x")};
  std::vector<Playing> playing = PlayingMotions(static_cast<int>(state.range(0)));
  std::vector<MotionContribution> records(playing.size());
  const D3DXVECTOR3 one{1.0f, 1.0f, 1.0f}, zero{0.0f, 0.0f, 0.0f};
  for (auto _ : state) {
    for (int bone = 0; bone < kBones; ++bone) {
      size_t count = 0;
      for (const Playing& p : playing) {
        PlainBone& b = motions[p.motion].plain[static_cast<size_t>(bone)];
        D3DXQUATERNION q{0.0f, 0.0f, 0.0f, 1.0f};
        if (!b.rotation.frames.empty()) {
          float t;
          const uint32_t i = b.rotation.Locate(p.frame, &t);
          q = b.rotation.values[i];
          if (t != 0.0f)
            D3DXQuaternionSlerpOnArc(&q, &b.rotation.values[i], &b.rotation.values[i + 1],
                                     b.rotation.arcs[i], t);
        }
        const D3DXVECTOR3 s = SampleVector(b.scale, p.frame, one);
        const D3DXVECTOR3 x = SampleVector(b.position, p.frame, zero);
        D3DXMATRIX m;
        D3DXMatrixComposeSRT(&m, &s, &q, &x);
        MakeContribution(&records[count++], m, q, p.weight, p.priority);
      }
      D3DXMATRIX out = BlendContributions(records.data(), count);
      benchmark::DoNotOptimize(out);
    }
    Advance(playing, motions);
  }
  Report(state, static_cast<int>(playing.size()));
}
BENCHMARK(BM_BlendBaseline)->ArgName("motions")->Arg(1)->Arg(2)->Arg(4);

#if defined(VEXILON_BENCH_WALKER)
// The walker's group, built through an engine over the build's installation, with two more
// whole-body groups at priority 5 (walk and run), so that four motions can play on every bone.
class WalkerEngine {
 public:
  WalkerEngine() {
    registry_ = (std::filesystem::temp_directory_path() / "vexilon-bench-walker.reg").string();
    vplat::setEnv("VEXILON_REGISTRY", registry_.c_str());
    vplat::setEnv("VEXILON_FRAME_MS", "40");
    control_ = GetEngineControlInstance();
    control_->SetInstallDir(vplat::executableDir().c_str());
    control_->SetLumenarRegKey("SOFTWARE\\Vexilon Bench\\Walker");
    char className[] = "Vexilon Bench Host";
    if (!control_->InitEngine(nullptr, className, nullptr)) return;
    engine_ = control_->GetEngineInterface();
    engine_->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME);
    std::string error;
    Vlt_ChannelGroup* group = BuildWalkerGroup(engine_, VEXILON_X_FIXTURES, &error);
    for (int i = 0; group != nullptr && i < group->GetChannelCount(); ++i) {
      Vlt_Channel* c = group->GetChannel(i);
      if (c == nullptr) continue;
      const GUID type = c->GetChannelType().typeGuid;
      if (VltGuidEqual(type, VCO_ADVANCEDMOTIONBLENDER_GUID))
        blender_ = static_cast<Vco_AdvancedMotionBlender*>(c);
      if (VltGuidEqual(type, VCO_ADVANCEDMOTIONDATA_GUID))
        data_ = static_cast<Vco_AdvancedMotionData*>(c);
    }
    if (data_ == nullptr || blender_ == nullptr) return;
    for (int motion = 0; motion < 2; ++motion) {
      data_->AddNewMotionDummyGroup(motion, 0);
      Vco_AdvancedMotionData::MotionDummyGroup* added =
          data_->GetMotionDummyGroup(data_->GetMotionDummyGroupCount() - 1);
      added->SetLoopFlag(1);
      added->priority_ = 5;
    }
  }
  ~WalkerEngine() {
    delete control_;
    std::remove(registry_.c_str());
  }

  // The playing motions of a case, as in the baseline: walk 0.4 and run 0.6 at priority 0, walk
  // 0.7 and run 0.3 at priority 5, started at the baseline's frames.
  bool Play(int count) {
    if (blender_ == nullptr) return false;
    const int groups[] = {0, 1, 3, 4};
    const float weights[] = {0.4f, 0.6f, 0.7f, 0.3f};
    const float frames[] = {0.0f, 3.0f, 11.0f, 7.0f};
    blender_->SetMotionCommand(groups[0]);
    for (int i = 1; i < count; ++i) blender_->AddInstruction(groups[i]);
    for (int i = 0; i < count; ++i) {
      blender_->SetInstructionBlendingModifier(groups[i], weights[i]);
      blender_->GoToFrame(groups[i], frames[i]);
    }
    return blender_->GetInstructionCount() == count;
  }

  void Pass() { engine_->GetExt()->IncreaseTreeCount(); }
  Vco_AdvancedMotionBlender* Blender() { return blender_; }

 private:
  std::string registry_;
  EngineControl* control_ = nullptr;
  EngineInterface* engine_ = nullptr;
  Vco_AdvancedMotionData* data_ = nullptr;
  Vco_AdvancedMotionBlender* blender_ = nullptr;
};

void BM_BlenderGetMatrix(benchmark::State& state) {
  WalkerEngine walker;
  const int count = static_cast<int>(state.range(0));
  if (!walker.Play(count)) {
    state.SkipWithError("the walker's plug-ins are not installed");
    return;
  }
  Vco_AdvancedMotionBlender* blender = walker.Blender();
  for (auto _ : state) {
    walker.Pass();
    for (int bone = 0; bone < kBones; ++bone) {
      D3DXMATRIX m = blender->GetMatrix(bone);
      benchmark::DoNotOptimize(m);
    }
  }
  Report(state, count);
}
BENCHMARK(BM_BlenderGetMatrix)->ArgName("motions")->Arg(1)->Arg(2)->Arg(4);
#endif

}  // namespace
