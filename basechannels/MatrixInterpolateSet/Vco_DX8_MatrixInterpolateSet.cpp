/*
 * Plays keyed bone animation, with all of its state in one MatrixInterpolateSetData that data_
 * owns and that copies duplicate. Add*Key and SetMatrixFrames fill each bone's sorted tracks and
 * raise endFrame. CallChannel advances currentFrame once per render pass from the engine's tick
 * count channel. GetMatrix samples a bone at currentFrame plus timeShift, converting frames to
 * ticks, and can chain the result through the parent bones. Inserting, swapping and reordering
 * bones renumbers every parent index so the hierarchy stays intact, and saving writes the base
 * channel's block before the set's record, which is the order loading reads them back.
 */
#include "Vco_DX8_MatrixInterpolateSet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "InterpolateSetRecord.h"
#include "MatrixInterpolateSetData.h"
#include "Vco_TickCountChannel.h"
#include "VltText.h"

// The tick count channel is another plug-in's class, which the sanitizer's dynamic type check
// cannot see from here.
#if defined(__GNUC__)
#define OUTSIDE_SLOT_CALL __attribute__((no_sanitize("vptr")))
#else
#define OUTSIDE_SLOT_CALL
#endif

#if defined(__GNUC__)
// Forces inlining on GCC and Clang; other compilers get only the plain inline hint.
#define SAMPLING_INLINE inline __attribute__((always_inline))
#else
#define SAMPLING_INLINE inline
#endif

namespace {

// Defaults for empty tracks and unknown bones: the identity quaternion, unit scale and the origin.
const D3DXQUATERNION kNoRotation{0.0f, 0.0f, 0.0f, 1.0f};
const D3DXVECTOR3 kUnitScale{1.0f, 1.0f, 1.0f};
const D3DXVECTOR3 kOrigin{0.0f, 0.0f, 0.0f};

// A rotation segment: slerp along its measured arc, or normalised lerp along the shorter arc.
SAMPLING_INLINE D3DXQUATERNION Blend(const D3DXQUATERNION& a, const D3DXQUATERNION& b,
                                     const D3DXSlerpArc& arc, float f, bool linear) {
  D3DXQUATERNION out;
  if (!linear) return *D3DXQuaternionSlerpOnArc(&out, &a, &b, arc, f);
  // With k = sign·f the result is a·(1−f) + k·b, so the arc's sign decides whether b or −b is
  // blended toward; for example f = 0.25 and sign −1 gives 0.75a − 0.25b before normalising.
  const float k = arc.sign * f;
  out = D3DXQUATERNION{a.x + k * b.x - f * a.x, a.y + k * b.y - f * a.y, a.z + k * b.z - f * a.z,
                       a.w + k * b.w - f * a.w};
  // A blend of two unit quaternions is shorter than unit length (halfway between (0,0,0,1) and
  // (1,0,0,0) has length about 0.707), so it is rescaled.
  return *D3DXQuaternionNormalize(&out, &out);
}

SAMPLING_INLINE D3DXVECTOR3 Blend(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float f) {
  return D3DXVECTOR3{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

// Inlined into the sampling of a bone, so that the vector stays in registers.
SAMPLING_INLINE D3DXVECTOR3 SampleVector(const KeyTrack<D3DXVECTOR3>& track, float t,
                                         const D3DXVECTOR3& none) {
  if (track.empty()) return none;
  float f;
  const uint32_t i = track.Locate(t, &f);
  // An f of 0 returns key i directly, which also keeps the last key from reading a key i + 1 that
  // does not exist.
  return f == 0.0f ? track.values[i] : Blend(track.values[i], track.values[i + 1], f);
}

// The bone's transform at time t (ticks); its rotation is kept for GetCurrentSlerpQuaterion.
D3DXMATRIX SampleBone(InterpolateBone& bone, float t, bool linear) {
  MatrixParts parts;
  // Matrix keys take precedence: the rotation, scale and position tracks are ignored for this
  // bone.
  if (!bone.matrix.empty()) {
    const KeyTrack<MatrixParts>& track = bone.matrix;
    float f;
    const uint32_t i = track.Locate(t, &f);
    // Key i is taken whole and blended only when f is non-zero, because on the last key there is
    // no key i + 1.
    parts = track.values[i];
    if (f != 0.0f) {
      const MatrixParts& next = track.values[i + 1];
      parts.scale = Blend(parts.scale, next.scale, f);
      parts.rotation = Blend(parts.rotation, next.rotation, track.arcs[i], f, linear);
      parts.position = Blend(parts.position, next.position, f);
    }
    // No-movement pins the position to the first key while rotation and scale still animate.
    if (bone.noMovement) parts.position = track.values[0].position;
    // Before the first key, Locate returns key 0, so this is then the first key's tick and not a
    // key the time has reached.
    bone.lastRotationKeyTick = track.ticks[i];
  } else {
    const KeyTrack<D3DXQUATERNION>& track = bone.rotation;
    if (track.empty()) {
      parts.rotation = kNoRotation;
      // -1 marks that no rotation key was used; GetFrameNrForQuaternionItem reports this as -1.
      bone.lastRotationKeyTick = -1;
    } else {
      float f;
      const uint32_t i = track.Locate(t, &f);
      parts.rotation = f == 0.0f
                           ? track.values[i]
                           : Blend(track.values[i], track.values[i + 1], track.arcs[i], f, linear);
      bone.lastRotationKeyTick = track.ticks[i];
    }
    parts.scale = SampleVector(bone.scale, t, kUnitScale);
    // With no position keys the pin has nothing to hold, so the empty track gives the origin.
    parts.position = bone.noMovement && !bone.position.empty()
                         ? bone.position.values[0]
                         : SampleVector(bone.position, t, kOrigin);
  }
  // Kept so that GetCurrentSlerpQuaterion reports the rotation of this most recent sampling.
  bone.lastRotation = parts.rotation;
  D3DXMATRIX out;
  D3DXMatrixComposeSRT(&out, &parts.scale, &parts.rotation, &parts.position);
  return out;
}

// The tick count channel's step, through the class of another plug-in that the sanitizer's
// dynamic type check cannot see.
OUTSIDE_SLOT_CALL float FrameTime(Vlt_Channel* tick) {
  // The channel found by its GUID is cast without a check; it is assumed to be a
  // Vco_TickCountChannel.
  return static_cast<Vco_TickCountChannel*>(tick)->GetFrameTime();
}

// A frame of a looping set, wrapped into [start, end); unchanged when the range is empty.
float WrapFrame(const MatrixInterpolateSetData& d, float frame) {
  // Example: start 10, end 30 (span 20); frame 35 gives fmod(25, 20) = 5, so 15; frame 5 gives
  // fmod(−5, 20) = −5, plus 20 = 15, so 25.
  const float span = d.endFrame - d.startFrame;
  // Written as !(span > 0) so that a NaN span is also left alone.
  if (!(span > 0.0f)) return frame;
  // Most frames asked for already lie in the range: no division for them.
  if (frame >= d.startFrame && frame < d.endFrame) return frame;
  frame = std::fmod(frame - d.startFrame, span);
  // fmod keeps the sign of its first argument, so frames before the start come out negative and
  // are moved up by one span.
  if (frame < 0.0f) frame += span;
  return frame + d.startFrame;
}

// Parent numbers after the bones at a and b changed places.
void SwapParents(std::vector<InterpolateBone>& bones, int a, int b) {
  // The else-if keeps a parent just changed from a to b from being changed back in the same pass.
  for (InterpolateBone& bone : bones) {
    if (bone.parent == a)
      bone.parent = b;
    else if (bone.parent == b)
      bone.parent = a;
  }
}

}  // namespace

// data_ is owned by this object and deleted in the destructor.
Vco_DX8_MatrixInterpolateSet::Vco_DX8_MatrixInterpolateSet()
    : data_(new MatrixInterpolateSetData()) {
  SetChannelName("Matrix Interpolate Set");
}

Vco_DX8_MatrixInterpolateSet::Vco_DX8_MatrixInterpolateSet(
    const Vco_DX8_MatrixInterpolateSet& other)
    : Vlt_Channel(), data_(new MatrixInterpolateSetData(*other.data_)) {
  SetChannelName(other.GetChannelName());
}

Vco_DX8_MatrixInterpolateSet& Vco_DX8_MatrixInterpolateSet::operator=(
    const Vco_DX8_MatrixInterpolateSet& other) {
  // Only the set's contents are copied; the channel name stays as it was.
  if (this != &other) *data_ = *other.data_;
  return *this;
}

Vco_DX8_MatrixInterpolateSet::~Vco_DX8_MatrixInterpolateSet() { delete data_; }

void Vco_DX8_MatrixInterpolateSet::CallChannel() {
  // Reached along several paths, the set still advances once per pass.
  if (!CheckRenderCount()) return;
  // The tick channel is looked up lazily and cached; while none is found, the frame does not move.
  MatrixInterpolateSetData& d = *data_;
  // Asked for on the first pass, not at creation: most sets only hold keys and never play.
  if (d.tickChannel == nullptr && engine != nullptr)
    d.tickChannel = engine->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME);
  if (d.tickChannel == nullptr) return;
  // Milliseconds become frames at 25 per second.
  const float frame = d.currentFrame + FrameTime(d.tickChannel) * 0.025f * d.timeScale;
  // When not looping, the frame is clamped; if end lies before start, for example start 10 and end
  // 5, the upper bound max(10, 5) = 10 holds the frame at 10.
  d.currentFrame =
      d.looping ? WrapFrame(d, frame)
                : std::min(std::max(frame, d.startFrame), std::max(d.startFrame, d.endFrame));
}

void Vco_DX8_MatrixInterpolateSet::OneTimeInitialize() {}

bool Vco_DX8_MatrixInterpolateSet::SaveChannel(VltFileSaver* saver) {
  // The base channel's block comes first because LoadChannel reads in the same order.
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  SaveInterpolateSetRecord(*data_, saver);
  return true;
}

bool Vco_DX8_MatrixInterpolateSet::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  // The record loader's result is the channel's result.
  return LoadInterpolateSetRecord(*data_, loader);
}

void Vco_DX8_MatrixInterpolateSet::DoDependencyInit(Vlt_List* dependencies) {
  Vlt_Channel::DoDependencyInit(dependencies);
  // Registers the tick count channel, which CallChannel later fetches by this GUID, as a
  // dependency.
  AddChannelGuidDepend(VCO_TICKCOUNTCHANNEL_GUID, dependencies);
}

D3DXMATRIX Vco_DX8_MatrixInterpolateSet::GetMatrix(int bone) {
  // timeShift is added only when sampling and is never stored into currentFrame.
  const float frame = data_->currentFrame + data_->timeShift;
  D3DXMATRIX out = GetMatrixFromTime(frame, bone);
  if (data_->localChild) return out;
  // Combined down the parents; a broken chain (a cycle) stops after every bone was visited.
  int parent = GetMatrixMultNr(bone);
  // Multiplies out = bone × parent × grandparent and so on. GetMatrixMultNr returns -1 for an
  // unknown index, which ends the chain, and the step cap stops a cycle: with 3 bones and 0→1→0,
  // bone 0 stops after 3 multiplications.
  for (size_t steps = 0; parent >= 0 && steps < data_->bones.size(); ++steps) {
    const D3DXMATRIX above = GetMatrixFromTime(frame, parent);
    D3DXMatrixMultiply(&out, &out, &above);
    parent = GetMatrixMultNr(parent);
  }
  return out;
}

D3DXMATRIX Vco_DX8_MatrixInterpolateSet::GetMatrixFromTime(float frame, int index) {
  InterpolateBone* bone = data_->Bone(index);
  // Identity for an unknown index, a dummy, or a bone with no keys at all.
  if (bone == nullptr || bone->dummy || !bone->HasKeys()) return D3DXMatrixIdentityValue();
  // Wrapping happens here as well, because timeShift can move an in-range currentFrame outside the
  // range.
  if (data_->looping) frame = WrapFrame(*data_, frame);
  // Tracks are keyed in ticks, so the frame is scaled by VCO_TICKS_PER_FRAME before sampling.
  return SampleBone(*bone, frame * VCO_TICKS_PER_FRAME, data_->linear);
}

bool Vco_DX8_MatrixInterpolateSet::IsValidMatrix(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  return bone != nullptr && !bone->dummy && bone->HasKeys();
}

void Vco_DX8_MatrixInterpolateSet::CreateMotionFrame(int index, const char* name) {
  auto& bones = data_->bones;
  const int count = static_cast<int>(bones.size());
  // An index outside 0..count appends the bone.
  if (index < 0 || index > count) index = count;
  InterpolateBone bone;
  bone.name = name != nullptr ? name : "";
  bones.insert(bones.begin() + index, std::move(bone));
  // The bones from index onward moved up by one, so their parent numbers follow; for example,
  // inserting at 2 turns a parent of 3 into 4. A -1 parent, including the new bone's, is never
  // changed.
  for (InterpolateBone& other : bones)
    if (other.parent >= index) ++other.parent;
}

void Vco_DX8_MatrixInterpolateSet::SetMatrixFrames(SMatrixKeySeperate* keys, uint32_t count,
                                                   const char* name, bool replace) {
  // Matches the name without regard to case and adds a bone when none matches.
  int index = FindBone(name);
  if (index < 0) index = AddBone(name);
  InterpolateBone& bone = data_->bones[static_cast<size_t>(index)];
  // Replacing clears only the rotation, scale and position tracks; any matrix keys remain and
  // still take precedence in sampling.
  if (replace) {
    bone.rotation.Clear();
    bone.scale.Clear();
    bone.position.Clear();
  }
  // Each key becomes three keys at the same tick, and a tick already present has its value
  // replaced.
  for (uint32_t i = 0; keys != nullptr && i < count; ++i) {
    AddRotationKey(index, keys[i].time, keys[i].rotation);
    AddScaleKey(index, keys[i].time, keys[i].scale);
    AddPositionKey(index, keys[i].time, keys[i].position);
  }
}

// Plain setters with no checks; an end before the start is handled by CallChannel's clamp and by
// WrapFrame.
void Vco_DX8_MatrixInterpolateSet::SetStartFrame(float frame) { data_->startFrame = frame; }
float Vco_DX8_MatrixInterpolateSet::GetStartFrame() { return data_->startFrame; }
void Vco_DX8_MatrixInterpolateSet::SetEndFrame(float frame) { data_->endFrame = frame; }
float Vco_DX8_MatrixInterpolateSet::GetEndFrame() { return data_->endFrame; }
void Vco_DX8_MatrixInterpolateSet::SetTimeScale(float scale) { data_->timeScale = scale; }
float Vco_DX8_MatrixInterpolateSet::GetTimeScale() { return data_->timeScale; }
void Vco_DX8_MatrixInterpolateSet::SetTimeShift(float frames) { data_->timeShift = frames; }
float Vco_DX8_MatrixInterpolateSet::GetTimeShift() { return data_->timeShift; }
void Vco_DX8_MatrixInterpolateSet::SetLooping(bool looping) { data_->looping = looping; }
bool Vco_DX8_MatrixInterpolateSet::GetLooping() { return data_->looping; }

// Sets start and end to the earliest first tick and the latest last tick over every track of every
// bone, in frames; with no keys at all both become 0.
void Vco_DX8_MatrixInterpolateSet::UpdateStartEndFrame() {
  bool any = false;
  uint32_t first = 0, last = 0;
  auto span = [&](const auto& track) {
    if (track.empty()) return;
    if (!any || track.ticks.front() < first) first = track.ticks.front();
    if (!any || track.ticks.back() > last) last = track.ticks.back();
    any = true;
  };
  for (const InterpolateBone& bone : data_->bones) {
    span(bone.rotation);
    span(bone.scale);
    span(bone.position);
    span(bone.matrix);
  }
  data_->startFrame = static_cast<float>(first) / VCO_TICKS_PER_FRAME;
  data_->endFrame = static_cast<float>(last) / VCO_TICKS_PER_FRAME;
}

int Vco_DX8_MatrixInterpolateSet::GetMatrixCount() { return static_cast<int>(data_->bones.size()); }

const char* Vco_DX8_MatrixInterpolateSet::GetMatrixName(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  return bone != nullptr ? bone->name.c_str() : nullptr;
}

bool Vco_DX8_MatrixInterpolateSet::GetDummyMatrix(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  return bone != nullptr && bone->dummy;
}

void Vco_DX8_MatrixInterpolateSet::SetDummyMatrix(int index, bool dummy) {
  if (InterpolateBone* bone = data_->Bone(index)) bone->dummy = dummy;
}

int Vco_DX8_MatrixInterpolateSet::GetKeyCount(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return 0;
  // The largest of the four track sizes, not their sum.
  return static_cast<int>(std::max(std::max(bone->rotation.size(), bone->scale.size()),
                                   std::max(bone->position.size(), bone->matrix.size())));
}

D3DXQUATERNION Vco_DX8_MatrixInterpolateSet::GetCurrentSlerpQuaterion(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  // The rotation from this bone's most recent sampling, or the identity for an unknown index.
  return bone != nullptr ? bone->lastRotation : kNoRotation;
}

int Vco_DX8_MatrixInterpolateSet::GetMatrixMultNr(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  return bone != nullptr ? bone->parent : -1;
}

// Only self-parenting is refused here; longer cycles are possible and are bounded by the step cap
// in GetMatrix.
void Vco_DX8_MatrixInterpolateSet::SetMatrixMultNr(int index, int parent) {
  InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return;
  // A bone is never its own parent, and an unknown parent makes a root.
  bone->parent = parent != index && data_->Bone(parent) != nullptr ? parent : -1;
}

bool Vco_DX8_MatrixInterpolateSet::GetMatrixNoMovement(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  return bone != nullptr && bone->noMovement;
}

void Vco_DX8_MatrixInterpolateSet::SetMatrixNoMovement(int index, bool still) {
  if (InterpolateBone* bone = data_->Bone(index)) bone->noMovement = still;
}

bool Vco_DX8_MatrixInterpolateSet::MoveSetDown(int index) {
  if (data_->Bone(index) == nullptr || data_->Bone(index + 1) == nullptr) return false;
  // Each bone carries its own parent field with it; SwapParents then repoints children, so a child
  // of the old bone 2 points to 3 after 2 and 3 swap.
  std::swap(data_->bones[static_cast<size_t>(index)], data_->bones[static_cast<size_t>(index) + 1]);
  SwapParents(data_->bones, index, index + 1);
  return true;
}

bool Vco_DX8_MatrixInterpolateSet::MoveSetUp(int index) {
  // Moving up is a swap with the bone above, so bone 0 cannot move up.
  return index > 0 && data_->Bone(index) != nullptr && MoveSetDown(index - 1);
}

void Vco_DX8_MatrixInterpolateSet::SetUseLinearCalculation(bool linear) { data_->linear = linear; }
bool Vco_DX8_MatrixInterpolateSet::GetUseLinearCalculation() { return data_->linear; }

int Vco_DX8_MatrixInterpolateSet::GetFrameNrForQuaternionItem(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  // -1 for an unknown bone, before any sampling, or when the last sampling used no rotation or
  // matrix key.
  if (bone == nullptr || bone->lastRotationKeyTick < 0) return -1;
  return static_cast<int>(bone->lastRotationKeyTick / 192);
}

// The result is in ticks, the highest last tick across all four tracks, and 0 for an unknown or
// keyless bone.
uint32_t Vco_DX8_MatrixInterpolateSet::GetHighestFrameOfQueternion(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return 0;
  uint32_t last = 0;
  auto take = [&last](const auto& track) {
    if (!track.empty() && track.ticks.back() > last) last = track.ticks.back();
  };
  take(bone->rotation);
  take(bone->scale);
  take(bone->position);
  take(bone->matrix);
  return last;
}

void Vco_DX8_MatrixInterpolateSet::SetNewMatrixInterpolateSetForQuaternions(
    Vco_DX8_MatrixInterpolateSet* other) {
  // A null source or the set itself is ignored.
  if (other == nullptr || other == this) return;
  for (InterpolateBone& bone : data_->bones) {
    const int match = other->FindBone(bone.name.c_str());
    if (match < 0) continue;
    const KeyTrack<D3DXQUATERNION>& rotation =
        other->data_->bones[static_cast<size_t>(match)].rotation;
    // The whole track is copied, keys together with their measurements. Bones without a name match
    // keep their own, and matrix tracks are not touched, so bones with matrix keys still play
    // those.
    bone.rotation = rotation;
  }
}

// The measurements depend only on ticks and rotations, so scaling positions needs no Measure.
void Vco_DX8_MatrixInterpolateSet::PositionChangeLength(float factor) {
  for (InterpolateBone& bone : data_->bones) {
    for (D3DXVECTOR3& p : bone.position.values)
      p = D3DXVECTOR3{p.x * factor, p.y * factor, p.z * factor};
    for (MatrixParts& m : bone.matrix.values)
      m.position = D3DXVECTOR3{m.position.x * factor, m.position.y * factor, m.position.z * factor};
  }
}

void Vco_DX8_MatrixInterpolateSet::SyncMotionSetWithOtherMotionSet(
    Vco_DX8_MatrixInterpolateSet* other) {
  if (other == nullptr || other == this) return;
  std::vector<InterpolateBone>& bones = data_->bones;
  // Example: ours [A, B, C] and the other's [C, X, A] give [C, X (dummy), A, B], with A→2, B→3 and
  // C→0, so a bone whose parent was 0 gets 2.
  const size_t oldCount = bones.size();
  // Where each old bone goes; parents are renumbered through it.
  std::vector<int> newIndex(oldCount, -1);
  std::vector<InterpolateBone> ordered;
  for (const InterpolateBone& wanted : other->data_->bones) {
    int found = -1;
    for (size_t i = 0; i < oldCount; ++i) {
      // The newIndex check matches each old bone at most once, so a repeated name in the other set
      // gets a placeholder.
      if (newIndex[i] < 0 && vlt::EqualNoCase(bones[i].name.c_str(), wanted.name.c_str())) {
        found = static_cast<int>(i);
        break;
      }
    }
    if (found >= 0) {
      newIndex[static_cast<size_t>(found)] = static_cast<int>(ordered.size());
      ordered.push_back(std::move(bones[static_cast<size_t>(found)]));
    } else {
      // Placeholders are dummies, so GetMatrixFromTime returns the identity for them.
      InterpolateBone placeholder;
      placeholder.name = wanted.name;
      placeholder.dummy = true;
      ordered.push_back(std::move(placeholder));
    }
  }
  // Old bones with no match keep their relative order after the matched ones.
  for (size_t i = 0; i < oldCount; ++i) {
    if (newIndex[i] >= 0) continue;
    newIndex[i] = static_cast<int>(ordered.size());
    ordered.push_back(std::move(bones[i]));
  }
  // Moved bones carry their old parent numbers; placeholders have none.
  for (InterpolateBone& bone : ordered)
    if (bone.parent >= 0 && static_cast<size_t>(bone.parent) < oldCount)
      bone.parent = newIndex[static_cast<size_t>(bone.parent)];
  // A parent number outside the old range is left as it was.
  bones = std::move(ordered);
}

bool Vco_DX8_MatrixInterpolateSet::GetUseLocalChild() { return data_->localChild; }
void Vco_DX8_MatrixInterpolateSet::SetUseLocalChild(bool local) { data_->localChild = local; }

float Vco_DX8_MatrixInterpolateSet::GetMovementLength(int index) {
  const InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return 0.0f;
  float length = 0.0f;
  auto walk = [&length](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    length += D3DXVec3Length(&d);
  };
  // Sums the straight distances between consecutive position keys, using matrix positions when
  // matrix keys exist, as sampling does; keys (0,0,0), (3,4,0) and (3,4,12) give 5 + 12 = 17.
  if (!bone->matrix.empty()) {
    for (size_t i = 1; i < bone->matrix.values.size(); ++i)
      walk(bone->matrix.values[i - 1].position, bone->matrix.values[i].position);
  } else {
    for (size_t i = 1; i < bone->position.values.size(); ++i)
      walk(bone->position.values[i - 1], bone->position.values[i]);
  }
  return length;
}

int Vco_DX8_MatrixInterpolateSet::AddBone(const char* name) {
  CreateMotionFrame(-1, name);
  // The new bone is appended, so its index is the last one.
  return static_cast<int>(data_->bones.size()) - 1;
}

int Vco_DX8_MatrixInterpolateSet::FindBone(const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < data_->bones.size(); ++i)
    if (vlt::EqualNoCase(data_->bones[i].name.c_str(), name)) return static_cast<int>(i);
  return -1;
}

namespace {

void ExtendEnd(MatrixInterpolateSetData& data, uint32_t tick) {
  // Only ever raises endFrame; adding keys never changes startFrame.
  const float frame = static_cast<float>(tick) / VCO_TICKS_PER_FRAME;
  if (frame > data.endFrame) data.endFrame = frame;
}

}  // namespace

bool Vco_DX8_MatrixInterpolateSet::AddRotationKey(int index, uint32_t tick,
                                                  const D3DXQUATERNION& rotation) {
  InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return false;
  D3DXQUATERNION unit;
  // Stored normalised so that the blends work on unit quaternions.
  D3DXQuaternionNormalize(&unit, &rotation);
  // A zero quaternion is no rotation at all.
  if (unit.x == 0.0f && unit.y == 0.0f && unit.z == 0.0f && unit.w == 0.0f) unit = kNoRotation;
  bone->rotation.Insert(tick, unit);
  ExtendEnd(*data_, tick);
  return true;
}

bool Vco_DX8_MatrixInterpolateSet::AddScaleKey(int index, uint32_t tick, const D3DXVECTOR3& scale) {
  InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return false;
  bone->scale.Insert(tick, scale);
  ExtendEnd(*data_, tick);
  return true;
}

bool Vco_DX8_MatrixInterpolateSet::AddPositionKey(int index, uint32_t tick,
                                                  const D3DXVECTOR3& position) {
  InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return false;
  bone->position.Insert(tick, position);
  ExtendEnd(*data_, tick);
  return true;
}

bool Vco_DX8_MatrixInterpolateSet::AddMatrixKey(int index, uint32_t tick,
                                                const D3DXMATRIX& matrix) {
  InterpolateBone* bone = data_->Bone(index);
  if (bone == nullptr) return false;
  MatrixParts parts;
  // A matrix that cannot be decomposed adds no key and reports false.
  if (D3DXMatrixDecompose(&parts.scale, &parts.rotation, &parts.position, &matrix) != D3DX_MATH_OK)
    return false;
  bone->matrix.Insert(tick, parts);
  ExtendEnd(*data_, tick);
  return true;
}

// Only the bones go; the frame range, current frame and tick channel stay.
void Vco_DX8_MatrixInterpolateSet::ClearBones() { data_->bones.clear(); }

float Vco_DX8_MatrixInterpolateSet::GetCurrentFrame() { return data_->currentFrame; }
void Vco_DX8_MatrixInterpolateSet::SetCurrentFrame(float frame) { data_->currentFrame = frame; }

// The plug-in's factory, which returns a new channel on each call.
VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_DX8_MatrixInterpolateSet(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Matrix Interpolate Set", VCO_MATRIXINTERPOLATESET_GUID,
                           VCO_MATRIXINTERPOLATESET_GUID, 0);
}
