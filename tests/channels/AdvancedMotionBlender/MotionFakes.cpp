// The classes below lay out their virtual slots and fields in the orders the motion plug-ins
// agree on, without using the plug-ins' classes (the SDK header gives only their type GUIDs). Views
// have external linkage (see the slot view library).
#include "MotionFakes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vexilon.h"

namespace motionfakes {

// FakeGroup keeps a pointer to its FakeData and calls into it. Its two lookup methods are
// therefore defined after FakeData is complete.
class FakeData;

// The trailing numbers count the virtual methods this class adds, in order. Inserting or moving
// one shifts every later slot a caller of the plug-in reaches.
class FakeMotion : public Vlt_Channel {
 public:
  // Fields in the agreed order.
  float loopStart = -1.0f;
  float loopEnd = -1.0f;
  float third = -1.0f;
  float lengthSeconds = 0.0f;
  float lengthFrames = 0.0f;
  float currentFrame = 0.0f;
  Vlt_Channel* envelope = nullptr;
  char* name = nullptr;
  // The stand-in's own.
  FakeMotionSpec spec{};
  // Owned here and deleted in the destructor. FakeAddMotion fills it through MakeKeys.
  Vco_DX8_MatrixInterpolateSet* keys = nullptr;

  ~FakeMotion() override { delete keys; }
  virtual void SetMotionName(const char*) {}                         // 1
  virtual const char* GetMotionName() { return "fake"; }             // 2
  virtual Vlt_Channel* GetEnvelope() { return envelope; }            // 3
  virtual float GetEnvelopeWeight() { return spec.envelopeWeight; }  // 4
  // Wraps only when the spec has its own timeline and the length is positive. With length 100,
  // frame 130 becomes 30 and -10 becomes 90. A frame equal to the length stays as is, since the
  // test is strictly greater.
  virtual void SetCurrentFrame(float frame) {                        // 5
    currentFrame = frame;
    if (!spec.ownTimeline || !(lengthFrames > 0.0f)) return;
    while (currentFrame > lengthFrames) currentFrame -= lengthFrames;
    while (currentFrame < 0.0f) currentFrame += lengthFrames;
  }
  virtual bool HasFrameSource() { return spec.ownTimeline; }                  // 6
  virtual bool HasOwnTimeline() { return spec.ownTimeline; }                  // 7
  virtual Vco_DX8_MatrixInterpolateSet* GetInterpolateSet() { return keys; }  // 8
  // Builds scale, the z rotation and the translation from FakePose at the stored frame. This
  // matches Pose in the test fixture when degrees and x agree.
  virtual D3DXMATRIX GetCurrentMatrix(int bone) {                             // 9
    D3DXQUATERNION q;
    D3DXVECTOR3 t;
    FakePose(&spec, currentFrame, bone, &q, &t);
    const D3DXVECTOR3 s{spec.scale, spec.scale, spec.scale};
    D3DXMATRIX m;
    D3DXMatrixComposeSRT(&m, &s, &q, &t);
    return m;
  }
  virtual D3DXQUATERNION GetCurrentQuaternion(int bone) {  // 10
    D3DXQUATERNION q;
    D3DXVECTOR3 t;
    FakePose(&spec, currentFrame, bone, &q, &t);
    return q;
  }
  virtual void UpdateFromFile() {}  // 11
};

// flags is owned and holds count entries. Bones out of range read 0, and writes to them are
// ignored.
class FakeDummySet : public Vlt_Channel {
 public:
  uint8_t* flags = nullptr;
  int32_t count = 0;
  char* name = nullptr;

  ~FakeDummySet() override { delete[] flags; }
  virtual int GetDummyCount() { return count; }                                                 // 1
  virtual uint8_t GetIsDummy(int bone) { return bone >= 0 && bone < count ? flags[bone] : 0; }  // 2
  virtual void SetIsDummy(int bone, uint8_t v) {                                                // 3
    if (bone >= 0 && bone < count) flags[bone] = v;
  }
  virtual const char* GetDummySetName() { return "fake"; }  // 4
  virtual void SetDummySetName(const char*) {}              // 5
  virtual char* GetDummyFlagsText() { return nullptr; }     // 6
};

// Holds only indexes into its owner's lists. A dummy set or motion added to the owner after the
// group is still found when the group is asked.
class FakeGroup : public Vlt_Channel {
 public:
  int32_t priority = 0;
  FakeData* owner = nullptr;
  uint8_t loopFlag = 0;
  int32_t dummySetIndex = -1;
  int32_t motionIndex = -1;

  virtual const char* GetMotionName() { return "fake"; }       // 1
  virtual const char* GetDummySetName() { return "fake"; }     // 2
  virtual FakeMotion* GetGroupMotion();                        // 3
  virtual FakeDummySet* GetGroupDummySet();                    // 4
  virtual int GetDummySetIndex() { return dummySetIndex; }     // 5
  virtual int GetMotionIndex() { return motionIndex; }         // 6
  virtual void SetDummySetIndex(int i) { dummySetIndex = i; }  // 7
  virtual uint8_t GetLoopFlag() { return loopFlag; }           // 8
  virtual void SetLoopFlag(uint8_t v) { loopFlag = v; }        // 9
};

// Every fit check accepts. Reference matrix n is a move to (0, 100 + n, 0), so bone 2 sits at y =
// 102. The count comes from the interpolate set made in FakeSetReference.
class FakeReference : public Vlt_Channel {
 public:
  Vco_DX8_MatrixInterpolateSet* interpolateSet = nullptr;
  Vlt_Channel* skinnedCharacter = nullptr;
  Vlt_Channel* objectData = nullptr;

  ~FakeReference() override { delete interpolateSet; }
  virtual bool MotionFits(Vlt_Channel*) { return true; }                                // 1
  virtual bool InterpolateSetFits(Vlt_Channel*) { return true; }                        // 2
  virtual Vco_DX8_MatrixInterpolateSet* GetInterpolateSet() { return interpolateSet; }  // 3
  virtual Vlt_Channel* GetSkinnedCharacter() { return skinnedCharacter; }               // 4
  virtual Vlt_Channel* GetObjectData() { return objectData; }                           // 5
  virtual D3DXMATRIX GetReferenceMatrix(int bone) {                                     // 6
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, 0.0f, 100.0f + static_cast<float>(bone), 0.0f);
  }
  virtual int GetReferenceMatrixCount() { return interpolateSet->GetMatrixCount(); }  // 7
};

// Bounds-checked lookup: negative indexes and indexes at or past the size give null instead of
// reading past the vector.
template <typename T>
T* Entry(std::vector<T*>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                : nullptr;
}

// The vectors own every motion, dummy set, group and the reference. The destructor deletes them.
// The plug-in-facing add and remove methods do nothing, so tests fill the lists through the Fake*
// functions below.
class FakeData : public Vlt_Channel {
 public:
  // Fields in the agreed order (the blender reads none of them).
  Vlt_List motionList;
  FakeReference* reference = nullptr;
  Vlt_List dummyList;
  Vlt_List groupList;
  // The stand-in's own.
  std::vector<FakeMotion*> motions;
  std::vector<FakeDummySet*> dummies;
  std::vector<FakeGroup*> groups;

  FakeData() { SetChannelName("Fake Motion Data"); }
  ~FakeData() override {
    for (FakeMotion* m : motions) delete m;
    for (FakeDummySet* d : dummies) delete d;
    for (FakeGroup* g : groups) delete g;
    delete reference;
  }
  // Does nothing; freeing stays with the destructor.
  virtual void Release() {}                                                           // 1
  virtual void AddDummySet(const char*) {}                                            // 2
  virtual FakeDummySet* GetDummySet(int i) { return Entry(dummies, i); }              // 3
  virtual int GetDummySetCount() { return static_cast<int>(dummies.size()); }         // 4
  virtual void RemoveDummySet(int) {}                                                 // 5
  virtual void ReleaseAllDummies() {}                                                 // 6
  virtual bool AddNewMotionFromXFile(const char*, int) { return false; }              // 7
  virtual bool AddNewMotionFromChild(int, int) { return false; }                      // 8
  virtual bool AddNewSubsetMotion(int, int, int) { return false; }                    // 9
  virtual bool ReloadMotionFromXFile(const char*, int) { return false; }              // 10
  virtual FakeMotion* GetMotion(int i) { return Entry(motions, i); }                  // 11
  virtual int GetMotionCount() { return static_cast<int>(motions.size()); }           // 12
  virtual void RemoveMotion(int) {}                                                   // 13
  virtual void ReleaseAllMotions() {}                                                 // 14
  virtual void UpdateXFileMotions() {}                                                // 15
  virtual bool AddNewMotionDummyGroup(int, int) { return false; }                     // 16
  virtual FakeGroup* GetMotionDummyGroup(int i) { return Entry(groups, i); }          // 17
  virtual void RemoveMotionDummyGroup(int) {}                                         // 18
  virtual int GetMotionDummyGroupCount() { return static_cast<int>(groups.size()); }  // 19
  virtual void ReleaseCorrespondingMotionDummyGroups(int) {}                          // 20
  virtual void ReleaseAllMotionDummyGroups() {}                                       // 21
  virtual bool SetReferenceSet(const char*) { return false; }                         // 22
  virtual bool GetIfReferenceSetIsLoaded() { return reference != nullptr; }           // 23
  virtual bool MotionFitsToReferenceSet(Vlt_Channel*) { return true; }                // 24
  virtual bool InterpolateSetFitsToReferenceSet(Vlt_Channel*) { return true; }        // 25
  virtual FakeReference* GetReferenceSet() { return reference; }                      // 26
  virtual Vlt_Channel* GetReferenceSetInterpolateSet() { return nullptr; }            // 27
  virtual Vlt_Channel* GetReferenceSetSkinnedCharacter() { return nullptr; }          // 28
  virtual Vlt_Channel* GetReferenceSetObjectData() { return nullptr; }                // 29
  // Resolves in two steps, group then its motion index. A removed group (null slot) or an
  // out-of-range motion index gives null.
  virtual FakeMotion* GetMotionFromMotionDummyGroup(int i) {                          // 30
    FakeGroup* g = Entry(groups, i);
    return g != nullptr ? Entry(motions, g->motionIndex) : nullptr;
  }
  virtual FakeDummySet* GetDummyFromMotionDummyGroup(int i) {  // 31
    FakeGroup* g = Entry(groups, i);
    return g != nullptr ? Entry(dummies, g->dummySetIndex) : nullptr;
  }
};

FakeMotion* FakeGroup::GetGroupMotion() { return owner->GetMotion(motionIndex); }
FakeDummySet* FakeGroup::GetGroupDummySet() { return owner->GetDummySet(dummySetIndex); }

// The blender as a consumer and a script see it: the interpolate set's slots 15 to 51, then
// the blender's own.
class BlenderView : public Vlt_Channel {
 public:
  // This abstract class is only reached by static_cast on the blender channel. The SlotNN
  // placeholders keep the named methods at the slot numbers in their comments, so none of them may
  // be removed or reordered.
  virtual D3DXMATRIX GetMatrix(int bone) = 0;  // 15
  virtual void Slot16() = 0;
  virtual bool IsValidMatrix(int bone) = 0;  // 17
  virtual void Slot18() = 0;
  virtual void Slot19() = 0;
  virtual void Slot20() = 0;
  virtual void Slot21() = 0;
  virtual void Slot22() = 0;
  virtual void Slot23() = 0;
  virtual void Slot24() = 0;
  virtual void Slot25() = 0;
  virtual void Slot26() = 0;
  virtual void Slot27() = 0;
  virtual void Slot28() = 0;
  virtual void Slot29() = 0;
  virtual void Slot30() = 0;
  virtual int GetMatrixCount() = 0;                 // 31
  virtual const char* GetMatrixName(int bone) = 0;  // 32
  virtual bool GetDummyMatrix(int bone) = 0;        // 33
  virtual void Slot34() = 0;
  virtual void Slot35() = 0;
  virtual void Slot36() = 0;
  virtual void Slot37() = 0;
  virtual void Slot38() = 0;
  virtual void Slot39() = 0;
  virtual void Slot40() = 0;
  virtual void Slot41() = 0;
  virtual void Slot42() = 0;
  virtual void Slot43() = 0;
  virtual void Slot44() = 0;
  virtual void Slot45() = 0;
  virtual void Slot46() = 0;
  virtual void Slot47() = 0;
  virtual void Slot48() = 0;
  virtual void Slot49() = 0;
  virtual void Slot50() = 0;
  virtual void Slot51() = 0;
  // Slot 52 is the first of the blender's own methods, after the interpolate set's 15 to 51.
  virtual void Release() = 0;                                           // 52
  virtual void GoToFrame(int group, float frame) = 0;                   // 53
  virtual void SetInstructionBlendingModifier(int group, float v) = 0;  // 54
  virtual void SetMotionCommand(int group) = 0;                         // 55
  virtual void SetInstructionTimingModifier(int group, float v) = 0;    // 56
  virtual void AddInstruction(int group) = 0;                           // 57
  virtual void AddTimedInstruction(int group, float ms) = 0;            // 58
  virtual void RemoveInstruction(int group) = 0;                        // 59
  virtual void RemoveInstructionInstantly(int group) = 0;               // 60
  virtual void TimedInstructionRemoval(int group, float ms) = 0;        // 61
  virtual int GetInstructionCount() = 0;                                // 62
  virtual void* GetInstruction(int index) = 0;                          // 63
  virtual void* GetMotionDummyGroup(int group) = 0;                     // 64
  virtual int GetMotionDummyGroupCount() = 0;                           // 65
  virtual bool IsInstructionActive(int group) = 0;                      // 66
  virtual float GetAnimationCurrentFrame(int group) = 0;                // 67
  virtual bool IsAnimationLooping(int group) = 0;                       // 68
  virtual bool AnimationIsFadingOut(int group) = 0;                     // 69
  virtual float GetTotalPositionChangeLength(int bone) = 0;             // 70
  virtual float GetPositionChangeLength(int group, int bone) = 0;       // 71
};

// An instruction: slots from 0, no base class.
class InstructionView {
 public:
  // Declares no base class, so its slots count from 0, as the trailing numbers show.
  virtual void Update(float) = 0;  // 0
  virtual void* GetPlayingMotion() = 0;
  virtual int GetGroupIndex() = 0;  // 2
  virtual uint8_t IsFinished() = 0;
  virtual void GoToInstructionFrame(float) = 0;
  virtual uint8_t IsActive() = 0;
  virtual void SetActive(uint8_t) = 0;
  virtual void Restart() = 0;
  virtual void SetTimingModifier(float) = 0;
  virtual void StartFadeIn(float) = 0;
  virtual void StartFadeOut(float) = 0;
  virtual float GetWeight() = 0;  // 11

 protected:
  // The destructor is protected and non-virtual, so an instruction can't be deleted through this
  // view; the blender keeps it.
  ~InstructionView() = default;
};

}  // namespace motionfakes

using namespace motionfakes;

namespace {

// Virtual calls through these casts go by slot number. The Data* helpers therefore reach the same
// slots on any channel laid out like FakeData, such as the combiner in the combiner tests.
FakeData* Data(Vlt_Channel* c) { return static_cast<FakeData*>(c); }
BlenderView* Blender(Vlt_Channel* c) { return static_cast<BlenderView*>(c); }

// Keys for bones 0 .. keyed - 1, two apart by (1, 0, 0) so that each moves by 1; the bones are
// named Bone<n>.
Vco_DX8_MatrixInterpolateSet* MakeKeys(int bones, int keyed) {
  // The caller owns the returned set: FakeMotion or FakeReference deletes it.
  auto* set = new Vco_DX8_MatrixInterpolateSet();
  for (int b = 0; b < bones; ++b) {
    char name[32];
    std::snprintf(name, sizeof(name), "Bone%d", b);
    const int bone = set->AddBone(name);
    // Bones from keyed on get a name but no keys.
    if (b < keyed) {
      set->AddPositionKey(bone, 0, D3DXVECTOR3{0.0f, 0.0f, 0.0f});
      set->AddPositionKey(bone, 192, D3DXVECTOR3{1.0f, 0.0f, 0.0f});
    }
  }
  return set;
}

}  // namespace

// Degrees are base + per-frame x frame + bone. For example, base 10, 2 per frame, frame 5 and bone
// 1 give 21 degrees. The quaternion about z uses the half angle, degrees x pi / 360. The
// translation is x0 + xPerFrame x frame on x and the bone number on y.
MOTION_FAKES_API void FakePose(const FakeMotionSpec* spec, float frame, int bone,
                               D3DXQUATERNION* rotation, D3DXVECTOR3* translation) {
  const float degrees =
      spec->baseDegrees + spec->degreesPerFrame * frame + static_cast<float>(bone);
  const float half = degrees * 3.14159265358979f / 360.0f;
  *rotation = D3DXQUATERNION{0.0f, 0.0f, std::sin(half), std::cos(half)};
  *translation = D3DXVECTOR3{spec->x0 + spec->xPerFrame * frame, static_cast<float>(bone), 0.0f};
}

// Copies the length and loop markers into the agreed-order fields the plug-ins read. Returns the
// new motion's index (size - 1), which FakeAddGroup takes.
MOTION_FAKES_API int FakeAddMotion(Vlt_Channel* data, const FakeMotionSpec* spec) {
  auto* motion = new FakeMotion();
  motion->spec = *spec;
  motion->lengthFrames = spec->lengthFrames;
  motion->loopStart = spec->loopStart;
  motion->loopEnd = spec->loopEnd;
  motion->keys = MakeKeys(spec->keyedBones, spec->keyedBones);
  Data(data)->motions.push_back(motion);
  return static_cast<int>(Data(data)->motions.size()) - 1;
}

// flags must hold count entries; they are copied, so the caller keeps its own array.
MOTION_FAKES_API int FakeAddDummySet(Vlt_Channel* data, const uint8_t* flags, int count) {
  auto* dummy = new FakeDummySet();
  dummy->count = count;
  dummy->flags = new uint8_t[static_cast<size_t>(count)];
  std::memcpy(dummy->flags, flags, static_cast<size_t>(count));
  Data(data)->dummies.push_back(dummy);
  return static_cast<int>(Data(data)->dummies.size()) - 1;
}

// motion and dummySet are not checked here. A bad index shows later as a null from the Entry
// lookups.
MOTION_FAKES_API int FakeAddGroup(Vlt_Channel* data, int motion, int dummySet, uint8_t loop,
                                  int32_t priority) {
  auto* group = new FakeGroup();
  group->owner = Data(data);
  group->motionIndex = motion;
  group->dummySetIndex = dummySet;
  group->loopFlag = loop;
  group->priority = priority;
  Data(data)->groups.push_back(group);
  return static_cast<int>(Data(data)->groups.size()) - 1;
}

// group must be in range. Its slot stays as null, so later groups keep their indexes and the count
// still includes it.
MOTION_FAKES_API void FakeRemoveGroup(Vlt_Channel* data, int group) {
  FakeGroup*& entry = Data(data)->groups[static_cast<size_t>(group)];
  delete entry;
  entry = nullptr;
}

// Any old reference is deleted first, so bones of 0 or less just removes it.
MOTION_FAKES_API void FakeSetReference(Vlt_Channel* data, int bones) {
  delete Data(data)->reference;
  Data(data)->reference = nullptr;
  if (bones <= 0) return;
  Data(data)->reference = new FakeReference();
  Data(data)->reference->interpolateSet = MakeKeys(bones, bones);
}

// The motion index is unchecked. This reads the frame last given to SetCurrentFrame.
MOTION_FAKES_API float FakeMotionFrame(Vlt_Channel* data, int motion) {
  return Data(data)->motions[static_cast<size_t>(motion)]->currentFrame;
}

// GetEnvelopeWeight returns the new value from then on.
MOTION_FAKES_API void FakeSetEnvelopeWeight(Vlt_Channel* data, int motion, float weight) {
  Data(data)->motions[static_cast<size_t>(motion)]->spec.envelopeWeight = weight;
}

// Each Blender* function calls one BlenderView slot on the channel unchanged.
MOTION_FAKES_API void BlenderGetMatrix(Vlt_Channel* b, int bone, D3DXMATRIX* out) {
  *out = Blender(b)->GetMatrix(bone);
}
MOTION_FAKES_API bool BlenderIsValidMatrix(Vlt_Channel* b, int bone) {
  return Blender(b)->IsValidMatrix(bone);
}
MOTION_FAKES_API int BlenderGetMatrixCount(Vlt_Channel* b) { return Blender(b)->GetMatrixCount(); }
MOTION_FAKES_API const char* BlenderGetMatrixName(Vlt_Channel* b, int bone) {
  return Blender(b)->GetMatrixName(bone);
}
MOTION_FAKES_API bool BlenderGetDummyMatrix(Vlt_Channel* b, int bone) {
  return Blender(b)->GetDummyMatrix(bone);
}
MOTION_FAKES_API void BlenderRelease(Vlt_Channel* b) { Blender(b)->Release(); }
MOTION_FAKES_API void BlenderGoToFrame(Vlt_Channel* b, int group, float frame) {
  Blender(b)->GoToFrame(group, frame);
}
MOTION_FAKES_API void BlenderSetBlending(Vlt_Channel* b, int group, float value) {
  Blender(b)->SetInstructionBlendingModifier(group, value);
}
MOTION_FAKES_API void BlenderSetMotionCommand(Vlt_Channel* b, int group) {
  Blender(b)->SetMotionCommand(group);
}
MOTION_FAKES_API void BlenderSetTiming(Vlt_Channel* b, int group, float value) {
  Blender(b)->SetInstructionTimingModifier(group, value);
}
MOTION_FAKES_API void BlenderAddInstruction(Vlt_Channel* b, int group) {
  Blender(b)->AddInstruction(group);
}
MOTION_FAKES_API void BlenderAddTimedInstruction(Vlt_Channel* b, int group, float ms) {
  Blender(b)->AddTimedInstruction(group, ms);
}
MOTION_FAKES_API void BlenderRemoveInstruction(Vlt_Channel* b, int group) {
  Blender(b)->RemoveInstruction(group);
}
MOTION_FAKES_API void BlenderRemoveInstructionInstantly(Vlt_Channel* b, int group) {
  Blender(b)->RemoveInstructionInstantly(group);
}
MOTION_FAKES_API void BlenderTimedRemoval(Vlt_Channel* b, int group, float ms) {
  Blender(b)->TimedInstructionRemoval(group, ms);
}
MOTION_FAKES_API int BlenderGetInstructionCount(Vlt_Channel* b) {
  return Blender(b)->GetInstructionCount();
}
// Gives -1 when the blender has no instruction at that index.
MOTION_FAKES_API int BlenderInstructionGroup(Vlt_Channel* b, int index) {
  auto* instruction = static_cast<InstructionView*>(Blender(b)->GetInstruction(index));
  return instruction != nullptr ? instruction->GetGroupIndex() : -1;
}
// Gives -1.0f when there is no instruction at that index, a value no real weight takes.
MOTION_FAKES_API float BlenderInstructionWeight(Vlt_Channel* b, int index) {
  auto* instruction = static_cast<InstructionView*>(Blender(b)->GetInstruction(index));
  return instruction != nullptr ? instruction->GetWeight() : -1.0f;
}
MOTION_FAKES_API bool BlenderHasMotionDummyGroup(Vlt_Channel* b, int group) {
  return Blender(b)->GetMotionDummyGroup(group) != nullptr;
}
MOTION_FAKES_API int BlenderGetMotionDummyGroupCount(Vlt_Channel* b) {
  return Blender(b)->GetMotionDummyGroupCount();
}
MOTION_FAKES_API bool BlenderIsInstructionActive(Vlt_Channel* b, int group) {
  return Blender(b)->IsInstructionActive(group);
}
MOTION_FAKES_API float BlenderGetCurrentFrame(Vlt_Channel* b, int group) {
  return Blender(b)->GetAnimationCurrentFrame(group);
}
MOTION_FAKES_API bool BlenderIsLooping(Vlt_Channel* b, int group) {
  return Blender(b)->IsAnimationLooping(group);
}
MOTION_FAKES_API bool BlenderIsFadingOut(Vlt_Channel* b, int group) {
  return Blender(b)->AnimationIsFadingOut(group);
}
MOTION_FAKES_API float BlenderTotalPositionChange(Vlt_Channel* b, int bone) {
  return Blender(b)->GetTotalPositionChangeLength(bone);
}
MOTION_FAKES_API float BlenderPositionChange(Vlt_Channel* b, int group, int bone) {
  return Blender(b)->GetPositionChangeLength(group, bone);
}

MOTION_FAKES_API int DataGroupCount(Vlt_Channel* data) {
  return Data(data)->GetMotionDummyGroupCount();
}
// The outputs are written only when the group exists; otherwise the caller's values are left as
// they were.
MOTION_FAKES_API bool DataGroup(Vlt_Channel* data, int index, int32_t* priority, int* motion) {
  FakeGroup* group = Data(data)->GetMotionDummyGroup(index);
  if (group == nullptr) return false;
  *priority = group->priority;
  *motion = group->motionIndex;
  return true;
}
MOTION_FAKES_API bool DataHasReferenceSet(Vlt_Channel* data) {
  return Data(data)->GetReferenceSet() != nullptr;
}
MOTION_FAKES_API Vlt_Channel* DataMotionOfGroup(Vlt_Channel* data, int index) {
  return Data(data)->GetMotionFromMotionDummyGroup(index);
}
MOTION_FAKES_API Vlt_Channel* DataDummyOfGroup(Vlt_Channel* data, int index) {
  return Data(data)->GetDummyFromMotionDummyGroup(index);
}

// The engine calls this for each channel of this type. Each one, including each loaded from a
// saved group, starts with empty lists and no reference.
VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new FakeData(); }

// The type is static, so the returned pointer stays valid after the call.
VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;
  // Based on the motion data type: it links wherever a motion data channel does.
  return VltFillPluginType(&type, "Fake Motion Data", FAKE_MOTIONDATA_GUID,
                           VCO_ADVANCEDMOTIONDATA_GUID, 0);
}
