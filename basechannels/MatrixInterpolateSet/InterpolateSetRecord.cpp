#include "InterpolateSetRecord.h"

#include <algorithm>
#include <numeric>

#include "AnimationRecordFormat.h"
#include "RecordBytes.h"

using animrecord::BlockBytes;
using animrecord::FieldReader;

namespace {

void PutVector(BlockBytes& b, const D3DXVECTOR3& v) { b.Float(v.x).Float(v.y).Float(v.z); }
void PutQuaternion(BlockBytes& b, const D3DXQUATERNION& q) {
  b.Float(q.x).Float(q.y).Float(q.z).Float(q.w);
}
D3DXVECTOR3 GetVector(FieldReader& r) {
  const float x = r.Float(), y = r.Float(), z = r.Float();
  return D3DXVECTOR3{x, y, z};
}
D3DXQUATERNION GetQuaternion(FieldReader& r) {
  const float x = r.Float(), y = r.Float(), z = r.Float(), w = r.Float();
  return D3DXQUATERNION{x, y, z, w};
}

template <typename T, typename Put>
void SaveTrack(VltFileSaver* saver, const animrecord::BlockLayout& layout, const KeyTrack<T>& track,
               Put put) {
  BlockBytes b;
  for (uint32_t i = 0; i < track.size(); ++i) {
    b.U32(track.ticks[i]);
    put(b, track.values[i]);
  }
  animrecord::WriteBlock(saver, layout.tag, b);
}

// Reads a key block into the track, sorted by tick with the later of equal ticks kept. False
// for a block that is cut short or not a whole number of keys.
template <typename T, typename Get>
bool LoadTrack(VltFileLoader* loader, const animrecord::BlockLayout& layout, size_t keySize,
               KeyTrack<T>& track, Get get) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  bool broken = false;
  if (!animrecord::ReadBlock(loader, layout.tag, &data, &size, &broken)) return !broken;
  if (size % keySize != 0) return false;
  const size_t count = size / keySize;
  std::vector<uint32_t> ticks(count);
  std::vector<T> values(count);
  FieldReader r(data, size);
  for (size_t i = 0; i < count; ++i) {
    ticks[i] = r.U32();
    values[i] = get(r);
  }
  // Sorted in one pass, not key by key: a hostile record of many keys in reverse order must
  // not take quadratic time.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&ticks](size_t a, size_t b) { return ticks[a] < ticks[b]; });
  track.Clear();
  for (size_t i : order) {
    if (!track.empty() && track.ticks.back() == ticks[i]) {
      track.values.back() = values[i];
      continue;
    }
    track.ticks.push_back(ticks[i]);
    track.values.push_back(values[i]);
  }
  track.Measure();
  return !r.failed();
}

}  // namespace

void SaveInterpolateSetRecord(const MatrixInterpolateSetData& data, VltFileSaver* saver) {
  BlockBytes play;
  play.Float(data.startFrame)
      .Float(data.endFrame)
      .Float(data.timeScale)
      .Float(data.timeShift)
      .Float(data.currentFrame)
      .Byte(data.looping ? 1 : 0)
      .Byte(data.linear ? 1 : 0)
      .Byte(data.localChild ? 1 : 0);
  animrecord::WriteBlock(saver, animrecord::kSetPlay.tag, play);
  for (const InterpolateBone& bone : data.bones) {
    animrecord::WriteBlock(saver, animrecord::kBoneName.tag, BlockBytes().Text(bone.name.c_str()));
    BlockBytes settings;
    settings.I32(bone.parent).Byte(bone.dummy ? 1 : 0).Byte(bone.noMovement ? 1 : 0);
    animrecord::WriteBlock(saver, animrecord::kBone.tag, settings);
    SaveTrack(saver, animrecord::kRotationKeys, bone.rotation, PutQuaternion);
    SaveTrack(saver, animrecord::kScaleKeys, bone.scale, PutVector);
    SaveTrack(saver, animrecord::kPositionKeys, bone.position, PutVector);
    SaveTrack(saver, animrecord::kMatrixKeys, bone.matrix, [](BlockBytes& b, const MatrixParts& m) {
      PutVector(b, m.scale);
      PutQuaternion(b, m.rotation);
      PutVector(b, m.position);
    });
  }
}

bool LoadInterpolateSetRecord(MatrixInterpolateSetData& data, VltFileLoader* loader) {
  data.bones.clear();
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  bool broken = false;
  if (animrecord::ReadBlock(loader, animrecord::kSetPlay.tag, &bytes, &size, &broken)) {
    if (size != animrecord::kSetPlaySize) return false;
    FieldReader r(bytes, size);
    data.startFrame = r.Float();
    data.endFrame = r.Float();
    data.timeScale = r.Float();
    data.timeShift = r.Float();
    data.currentFrame = r.Float();
    data.looping = r.Byte() != 0;
    data.linear = r.Byte() != 0;
    data.localChild = r.Byte() != 0;
  }
  if (broken) return false;

  bool ok = true;
  while (ok && animrecord::ReadBlock(loader, animrecord::kBoneName.tag, &bytes, &size, &broken)) {
    InterpolateBone bone;
    // The name up to its terminator, or the whole block when it has none.
    bone.name.assign(reinterpret_cast<const char*>(bytes),
                     std::find(bytes, bytes + size, uint8_t{0}) - bytes);
    if (animrecord::ReadBlock(loader, animrecord::kBone.tag, &bytes, &size, &broken)) {
      if (size != animrecord::kBoneSize) {
        ok = false;
        break;
      }
      FieldReader r(bytes, size);
      bone.parent = r.I32();
      bone.dummy = r.Byte() != 0;
      bone.noMovement = r.Byte() != 0;
    }
    ok = !broken &&
         LoadTrack(loader, animrecord::kRotationKeys, animrecord::kRotationKeySize, bone.rotation,
                   GetQuaternion) &&
         LoadTrack(loader, animrecord::kScaleKeys, animrecord::kVectorKeySize, bone.scale,
                   GetVector) &&
         LoadTrack(loader, animrecord::kPositionKeys, animrecord::kVectorKeySize, bone.position,
                   GetVector) &&
         LoadTrack(loader, animrecord::kMatrixKeys, animrecord::kMatrixKeySize, bone.matrix,
                   [](FieldReader& r) {
                     MatrixParts m;
                     m.scale = GetVector(r);
                     m.rotation = GetQuaternion(r);
                     m.position = GetVector(r);
                     return m;
                   });
    data.bones.push_back(std::move(bone));
  }
  if (!ok || broken) {
    data.bones.clear();
    return false;
  }
  // A parent must be another bone of the set.
  const int count = static_cast<int>(data.bones.size());
  for (int i = 0; i < count; ++i) {
    int32_t& parent = data.bones[static_cast<size_t>(i)].parent;
    if (parent < 0 || parent >= count || parent == i) parent = -1;
  }
  return true;
}
