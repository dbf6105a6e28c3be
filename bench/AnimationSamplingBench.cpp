// GetMatrixFromTime per bone during forward playback at 25 frames per second: 39 bones, each
// with rotation, scale and position tracks of 60 keys, a key every fourth frame (sparse) or
// every frame (dense). Both measure the arcs between rotation keys once, when the keys are set,
// and interpolate along them. Frames are sampled a fixed fraction past whole frames, as a display
// clock that is not in step with the keys samples them. Beside it, the baseline: the same keys
// interpolated from plain arrays whose key index follows from the frame by a division, with the
// same maths.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Vco_DX8_MatrixInterpolateSet.h"

namespace {

constexpr int kBones = 39;
constexpr int kKeys = 60;
constexpr float kPhase = 0.37f;

struct PlainTracks {
  std::vector<D3DXQUATERNION> rotation;  // kBones * kKeys, bone by bone
  std::vector<D3DXSlerpArc> arcs;        // from each rotation key to the next, measured once
  std::vector<D3DXVECTOR3> scale;
  std::vector<D3DXVECTOR3> position;
};

D3DXQUATERNION KeyRotation(int bone, int key) {
  const float angle = 0.3f * static_cast<float>(key) + 0.1f * static_cast<float>(bone);
  D3DXQUATERNION q{std::sin(angle) * 0.6f, std::sin(angle) * 0.48f, std::sin(angle) * 0.64f,
                   std::cos(angle)};
  return *D3DXQuaternionNormalize(&q, &q);
}
D3DXVECTOR3 KeyScale(int bone, int key) {
  return D3DXVECTOR3{1.0f + 0.01f * static_cast<float>(key % 7), 1.0f,
                     1.0f - 0.01f * static_cast<float>(bone % 5)};
}
D3DXVECTOR3 KeyPosition(int bone, int key) {
  return D3DXVECTOR3{static_cast<float>(key), static_cast<float>(bone), std::sin(0.2f * key)};
}

void Fill(Vco_DX8_MatrixInterpolateSet& set, PlainTracks& plain, uint32_t ticksPerKey) {
  for (int b = 0; b < kBones; ++b) {
    const int bone = set.AddBone("Bone");
    for (int k = 0; k < kKeys; ++k) {
      const uint32_t tick = static_cast<uint32_t>(k) * ticksPerKey;
      set.AddRotationKey(bone, tick, KeyRotation(b, k));
      set.AddScaleKey(bone, tick, KeyScale(b, k));
      set.AddPositionKey(bone, tick, KeyPosition(b, k));
      plain.rotation.push_back(KeyRotation(b, k));
      const D3DXQUATERNION next = KeyRotation(b, k + 1);
      plain.arcs.push_back(D3DXQuaternionArc(&plain.rotation.back(), &next));
      plain.scale.push_back(KeyScale(b, k));
      plain.position.push_back(KeyPosition(b, k));
    }
  }
}

void Report(benchmark::State& state) {
  state.counters["per_bone"] = benchmark::Counter(
      kBones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): frames per key (4 sparse, 1 dense). One iteration: every bone at the next frame.
void BM_GetMatrixFromTime(benchmark::State& state) {
  const int framesPerKey = static_cast<int>(state.range(0));
  Vco_DX8_MatrixInterpolateSet set;
  PlainTracks unused;
  Fill(set, unused, static_cast<uint32_t>(192 * framesPerKey));
  const int frames = (kKeys - 1) * framesPerKey - 1;
  int frame = 0;
  for (auto _ : state) {
    for (int bone = 0; bone < kBones; ++bone) {
      D3DXMATRIX m = set.GetMatrixFromTime(static_cast<float>(frame) + kPhase, bone);
      benchmark::DoNotOptimize(m);
    }
    if (++frame > frames) frame = 0;
  }
  Report(state);
}
BENCHMARK(BM_GetMatrixFromTime)->ArgName("frames_per_key")->Arg(4)->Arg(1);

void BM_GetMatrixFromTimeBaseline(benchmark::State& state) {
  const int framesPerKey = static_cast<int>(state.range(0));
  Vco_DX8_MatrixInterpolateSet unused;
  PlainTracks plain;
  Fill(unused, plain, static_cast<uint32_t>(192 * framesPerKey));
  const int frames = (kKeys - 1) * framesPerKey - 1;
  const float keysPerFrame = 1.0f / static_cast<float>(framesPerKey);
  int frame = 0;
  for (auto _ : state) {
    const float at = (static_cast<float>(frame) + kPhase) * keysPerFrame;
    const int key = std::min(static_cast<int>(at), kKeys - 2);
    const float f = at - static_cast<float>(key);
    for (int bone = 0; bone < kBones; ++bone) {
      const size_t i = static_cast<size_t>(bone * kKeys + key);
      D3DXQUATERNION r;
      D3DXVECTOR3 s, p;
      D3DXQuaternionSlerpOnArc(&r, &plain.rotation[i], &plain.rotation[i + 1], plain.arcs[i], f);
      D3DXVec3Lerp(&s, &plain.scale[i], &plain.scale[i + 1], f);
      D3DXVec3Lerp(&p, &plain.position[i], &plain.position[i + 1], f);
      D3DXMATRIX m;
      D3DXMatrixComposeSRT(&m, &s, &r, &p);
      benchmark::DoNotOptimize(m);
    }
    if (++frame > frames) frame = 0;
  }
  Report(state);
}
BENCHMARK(BM_GetMatrixFromTimeBaseline)->ArgName("frames_per_key")->Arg(4)->Arg(1);

}  // namespace
