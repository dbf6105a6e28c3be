// A stand-in motion data channel and a view of the blender's slots, in a library of their own
// that uses neither the motion data nor the blender class: each declares the slot orders and
// field orders the two plug-ins agree on, so that a slot or field that moved shows up as a
// wrong answer.
//
// The stand-in is a channel plug-in (loaded through the engine, linked under a blender or a
// combiner as a motion data channel) whose motions are poses of a closed form: bone b of a
// motion at frame f is turned about z by base + perFrame * f + b degrees, moved to
// (x0 + xPerFrame * f, b, 0) and scaled by scale.
#pragma once

#include <cstdint>

#include "D3DXMath.h"
#include "VltExport.h"
#include "VltGuid.h"

class Vlt_Channel;

#if defined(_WIN32)
#if defined(MOTION_FAKES_BUILDING)
#define MOTION_FAKES_API extern "C" __declspec(dllexport)
#else
#define MOTION_FAKES_API extern "C" __declspec(dllimport)
#endif
#else
#define MOTION_FAKES_API extern "C" __attribute__((visibility("default")))
#endif

// D5F0A6B1-4C37-4E29-9A81-3B6E0C7D2F14: the stand-in's type, based on the motion data type.
constexpr GUID FAKE_MOTIONDATA_GUID = {
    0xD5F0A6B1, 0x4C37, 0x4E29, {0x9A, 0x81, 0x3B, 0x6E, 0x0C, 0x7D, 0x2F, 0x14}};
constexpr const char* FAKE_MOTIONDATA_FILE = "D5F0A6B1-4C37-4E29-9A81-3B6E0C7D2F14.dll";

struct FakeMotionSpec {
  float lengthFrames;
  float loopStart;  // -1 unset
  float loopEnd;    // -1 unset
  bool ownTimeline;
  float envelopeWeight;
  float baseDegrees;
  float degreesPerFrame;
  float x0;
  float xPerFrame;
  float scale;
  int keyedBones;  // bones 0 .. keyedBones - 1 have keys
};

// The pose of a motion at a frame, as the stand-in computes it.
MOTION_FAKES_API void FakePose(const FakeMotionSpec* spec, float frame, int bone,
                               D3DXQUATERNION* rotation, D3DXVECTOR3* translation);

// Building the stand-in's content; each answers the new index.
MOTION_FAKES_API int FakeAddMotion(Vlt_Channel* data, const FakeMotionSpec* spec);
MOTION_FAKES_API int FakeAddDummySet(Vlt_Channel* data, const uint8_t* flags, int count);
MOTION_FAKES_API int FakeAddGroup(Vlt_Channel* data, int motion, int dummySet, uint8_t loop,
                                  int32_t priority);
// Leaves a hole at the group's index.
MOTION_FAKES_API void FakeRemoveGroup(Vlt_Channel* data, int group);
// A reference skeleton of that many bones named "Bone<n>", each at (0, 100 + n, 0); 0 bones
// removes it.
MOTION_FAKES_API void FakeSetReference(Vlt_Channel* data, int bones);
MOTION_FAKES_API float FakeMotionFrame(Vlt_Channel* data, int motion);
MOTION_FAKES_API void FakeSetEnvelopeWeight(Vlt_Channel* data, int motion, float weight);

// The blender's slots: the interpolate set's, then its own from 52.
MOTION_FAKES_API void BlenderGetMatrix(Vlt_Channel* blender, int bone, D3DXMATRIX* out);
MOTION_FAKES_API bool BlenderIsValidMatrix(Vlt_Channel* blender, int bone);
MOTION_FAKES_API int BlenderGetMatrixCount(Vlt_Channel* blender);
MOTION_FAKES_API const char* BlenderGetMatrixName(Vlt_Channel* blender, int bone);
MOTION_FAKES_API bool BlenderGetDummyMatrix(Vlt_Channel* blender, int bone);
MOTION_FAKES_API void BlenderRelease(Vlt_Channel* blender);
MOTION_FAKES_API void BlenderGoToFrame(Vlt_Channel* blender, int group, float frame);
MOTION_FAKES_API void BlenderSetBlending(Vlt_Channel* blender, int group, float value);
MOTION_FAKES_API void BlenderSetMotionCommand(Vlt_Channel* blender, int group);
MOTION_FAKES_API void BlenderSetTiming(Vlt_Channel* blender, int group, float value);
MOTION_FAKES_API void BlenderAddInstruction(Vlt_Channel* blender, int group);
MOTION_FAKES_API void BlenderAddTimedInstruction(Vlt_Channel* blender, int group, float ms);
MOTION_FAKES_API void BlenderRemoveInstruction(Vlt_Channel* blender, int group);
MOTION_FAKES_API void BlenderRemoveInstructionInstantly(Vlt_Channel* blender, int group);
MOTION_FAKES_API void BlenderTimedRemoval(Vlt_Channel* blender, int group, float ms);
MOTION_FAKES_API int BlenderGetInstructionCount(Vlt_Channel* blender);
// The instruction at the list index: its group and its weight (through its own slots), or -1.
MOTION_FAKES_API int BlenderInstructionGroup(Vlt_Channel* blender, int index);
MOTION_FAKES_API float BlenderInstructionWeight(Vlt_Channel* blender, int index);
MOTION_FAKES_API bool BlenderHasMotionDummyGroup(Vlt_Channel* blender, int group);
MOTION_FAKES_API int BlenderGetMotionDummyGroupCount(Vlt_Channel* blender);
MOTION_FAKES_API bool BlenderIsInstructionActive(Vlt_Channel* blender, int group);
MOTION_FAKES_API float BlenderGetCurrentFrame(Vlt_Channel* blender, int group);
MOTION_FAKES_API bool BlenderIsLooping(Vlt_Channel* blender, int group);
MOTION_FAKES_API bool BlenderIsFadingOut(Vlt_Channel* blender, int group);
MOTION_FAKES_API float BlenderTotalPositionChange(Vlt_Channel* blender, int bone);
MOTION_FAKES_API float BlenderPositionChange(Vlt_Channel* blender, int group, int bone);

// The motion data slots a combiner answers, called as a blender calls them.
MOTION_FAKES_API int DataGroupCount(Vlt_Channel* data);
// The group's priority and motion index read from its fields, or false when there is none.
MOTION_FAKES_API bool DataGroup(Vlt_Channel* data, int index, int32_t* priority, int* motion);
MOTION_FAKES_API bool DataHasReferenceSet(Vlt_Channel* data);
MOTION_FAKES_API Vlt_Channel* DataMotionOfGroup(Vlt_Channel* data, int index);
MOTION_FAKES_API Vlt_Channel* DataDummyOfGroup(Vlt_Channel* data, int index);
