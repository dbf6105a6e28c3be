/*
 * Writes a MatrixInterpolateSetData as tagged blocks and reads it back. A play block of frame,
 * time and flag fields comes first. Then each bone gets its name, a settings block and four key
 * tracks (rotation, scale, position, matrix), each track one block of tick and value records.
 * LoadInterpolateSetRecord asks for the blocks in the order SaveInterpolateSetRecord writes them,
 * passes over optional blocks that are absent, and sorts each track by tick. On any failure it
 * leaves no bones, and it resets to -1 any parent that does not name another bone.
 */
#include "InterpolateSetRecord.h"

#include <algorithm>
#include <numeric>

#include "AnimationRecordFormat.h"
#include "RecordBytes.h"
#include "VltFileBlocks.h"

using animrecord::FieldBytes;
using animrecord::FieldCursor;
using Writer = vcodec::FileBlockWriter<VltFileSaver>;

namespace {

void PutVector(FieldBytes& b, const D3DXVECTOR3& v) { b.Float(v.x).Float(v.y).Float(v.z); }
void PutQuaternion(FieldBytes& b, const D3DXQUATERNION& q) {
  b.Float(q.x).Float(q.y).Float(q.z).Float(q.w);
}
D3DXVECTOR3 GetVector(FieldCursor& r) {
  // Separate declarations fix the read order as x, y, z, matching PutVector.
  const float x = r.Float(), y = r.Float(), z = r.Float();
  return D3DXVECTOR3{x, y, z};
}
D3DXQUATERNION GetQuaternion(FieldCursor& r) {
  const float x = r.Float(), y = r.Float(), z = r.Float(), w = r.Float();
  return D3DXQUATERNION{x, y, z, w};
}

template <typename T, typename Put>
void SaveTrack(Writer& out, const animrecord::BlockLayout& layout, const KeyTrack<T>& track,
               Put put) {
  FieldBytes b;
  // Each key is a 32-bit tick followed by the value that put writes; ticks and values are parallel
  // arrays of track.size() entries.
  for (uint32_t i = 0; i < track.size(); ++i) {
    b.U32(track.ticks[i]);
    put(b, track.values[i]);
  }
  out.Block(layout.tag, b.data(), b.size());
}

// Reads a key block into the track, sorted by tick with the later of equal ticks kept. False
// for a block that is cut short or not a whole number of keys.
template <typename T, typename Get>
bool LoadTrack(vcodec::FileBlockReader& in, const animrecord::BlockLayout& layout, size_t keySize,
               KeyTrack<T>& track, Get get) {
  // A missing block is no error; the track keeps whatever it already held.
  if (!in.Has(layout.tag)) return true;
  std::vector<uint8_t> data;
  if (!in.ReadData(&data) || data.size() % keySize != 0) return false;
  const size_t count = data.size() / keySize;
  std::vector<uint32_t> ticks(count);
  std::vector<T> values(count);
  FieldCursor r(data);
  for (size_t i = 0; i < count; ++i) {
    ticks[i] = r.U32();
    values[i] = get(r);
  }
  // Sorted in one pass, not key by key: a hostile record of many keys in reverse order must
  // not take quadratic time.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  // The stable sort keeps equal ticks in file order, so the loop below keeps the later one. Ticks
  // 5, 2, 5 with values a, b, c give ticks 2, 5 with values b, c.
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
  // The cursor reports any read past the end of the block.
  return !r.failed();
}

}  // namespace

void SaveInterpolateSetRecord(const MatrixInterpolateSetData& data, VltFileSaver* saver) {
  Writer out(saver);
  FieldBytes play;
  // Five floats, then three one-byte flags: the layout the loader checks against kSetPlaySize.
  play.Float(data.startFrame)
      .Float(data.endFrame)
      .Float(data.timeScale)
      .Float(data.timeShift)
      .Float(data.currentFrame)
      .Byte(data.looping ? 1 : 0)
      .Byte(data.linear ? 1 : 0)
      .Byte(data.localChild ? 1 : 0);
  out.Block(animrecord::kSetPlay.tag, play.data(), play.size());
  // Each bone starts with its name block, which is what the loader's loop looks for.
  for (const InterpolateBone& bone : data.bones) {
    out.Text(animrecord::kBoneName.tag, bone.name.c_str());
    FieldBytes settings;
    settings.I32(bone.parent).Byte(bone.dummy ? 1 : 0).Byte(bone.noMovement ? 1 : 0);
    out.Block(animrecord::kBone.tag, settings.data(), settings.size());
    SaveTrack(out, animrecord::kRotationKeys, bone.rotation, PutQuaternion);
    SaveTrack(out, animrecord::kScaleKeys, bone.scale, PutVector);
    SaveTrack(out, animrecord::kPositionKeys, bone.position, PutVector);
    SaveTrack(out, animrecord::kMatrixKeys, bone.matrix, [](FieldBytes& b, const MatrixParts& m) {
      PutVector(b, m.scale);
      PutQuaternion(b, m.rotation);
      PutVector(b, m.position);
    });
  }
}

bool LoadInterpolateSetRecord(MatrixInterpolateSetData& data, VltFileLoader* loader) {
  // Play fields are overwritten only when their block is present; bones always start empty.
  data.bones.clear();
  vcodec::FileBlockReader in(loader);
  std::vector<uint8_t> bytes;
  if (in.Has(animrecord::kSetPlay.tag)) {
    if (!in.ReadData(&bytes) || bytes.size() != animrecord::kSetPlaySize) return false;
    FieldCursor r(bytes);
    data.startFrame = r.Float();
    data.endFrame = r.Float();
    data.timeScale = r.Float();
    data.timeShift = r.Float();
    data.currentFrame = r.Float();
    data.looping = r.Byte() != 0;
    data.linear = r.Byte() != 0;
    data.localChild = r.Byte() != 0;
  }

  bool ok = true;
  while (ok && in.Has(animrecord::kBoneName.tag)) {
    InterpolateBone bone;
    // The name up to its terminator, or the whole block when it has none.
    ok = in.ReadText(&bone.name);
    if (ok && in.Has(animrecord::kBone.tag)) {
      // The settings block is optional. Without it, the bone's parent and flags stay as
      // constructed.
      ok = in.ReadData(&bytes) && bytes.size() == animrecord::kBoneSize;
      FieldCursor r(bytes);
      bone.parent = r.I32();
      bone.dummy = r.Byte() != 0;
      bone.noMovement = r.Byte() != 0;
    }
    // Short-circuiting stops reading tracks after the first failure. The partial bone is still
    // added, then cleared below.
    ok = ok &&
         LoadTrack(in, animrecord::kRotationKeys, animrecord::kRotationKeySize, bone.rotation,
                   GetQuaternion) &&
         LoadTrack(in, animrecord::kScaleKeys, animrecord::kVectorKeySize, bone.scale, GetVector) &&
         LoadTrack(in, animrecord::kPositionKeys, animrecord::kVectorKeySize, bone.position,
                   GetVector) &&
         LoadTrack(in, animrecord::kMatrixKeys, animrecord::kMatrixKeySize, bone.matrix,
                   [](FieldCursor& r) {
                     MatrixParts m;
                     m.scale = GetVector(r);
                     m.rotation = GetQuaternion(r);
                     m.position = GetVector(r);
                     return m;
                   });
    data.bones.push_back(std::move(bone));
  }
  if (!ok || in.Failed()) {
    data.bones.clear();
    return false;
  }
  // A parent must be another bone of the set.
  const int count = static_cast<int>(data.bones.size());
  for (int i = 0; i < count; ++i) {
    int32_t& parent = data.bones[static_cast<size_t>(i)].parent;
    // With three bones, a parent of 3, of -2 or of the bone's own index becomes -1.
    if (parent < 0 || parent >= count || parent == i) parent = -1;
  }
  return true;
}
