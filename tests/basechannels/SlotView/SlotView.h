// The calls a motion plug-in makes on the animation base channels, made from a library of its
// own through its own view of their slot orders: it includes none of the channels' headers, so a
// slot that moved in a channel's class shows up here as a wrong answer.
#pragma once

#include <cstdint>

#include "VltExport.h"

class Vlt_Channel;

#if defined(_WIN32)
#if defined(SLOT_VIEW_BUILDING)
#define SLOT_VIEW_API extern "C" __declspec(dllexport)
#else
#define SLOT_VIEW_API extern "C" __declspec(dllimport)
#endif
#else
#define SLOT_VIEW_API extern "C" __attribute__((visibility("default")))
#endif

// Envelope: 22 clear, 25 find, 26 add, 28 set a value, 29 move, 30 the call after the first
// key, 37 the value at a frame.
SLOT_VIEW_API void SlotViewEnvelopeClear(Vlt_Channel* envelope);
SLOT_VIEW_API int SlotViewEnvelopeFind(Vlt_Channel* envelope, float frame);
SLOT_VIEW_API int SlotViewEnvelopeAdd(Vlt_Channel* envelope, float frame);
SLOT_VIEW_API void SlotViewEnvelopeSetValue(Vlt_Channel* envelope, int key, float value);
SLOT_VIEW_API void SlotViewEnvelopeMove(Vlt_Channel* envelope, int key, float frame);
SLOT_VIEW_API void SlotViewEnvelopeFirstKeyCall(Vlt_Channel* envelope, int key);
SLOT_VIEW_API float SlotViewEnvelopeValue(Vlt_Channel* envelope, float frame);

// Value: 15 get, 17 set.
SLOT_VIEW_API float SlotViewValueGet(Vlt_Channel* value);
SLOT_VIEW_API void SlotViewValueSet(Vlt_Channel* value, float v);

// Tick count: 25 the duration of the current pass in milliseconds.
SLOT_VIEW_API float SlotViewTickFrameTime(Vlt_Channel* tick);

// Matrix interpolate set: the operations the motion plug-ins call. Matrices are 16 floats,
// quaternions 4.
SLOT_VIEW_API void SlotViewSetGetMatrix(Vlt_Channel* set, int bone, float out[16]);
SLOT_VIEW_API void SlotViewSetGetMatrixFromTime(Vlt_Channel* set, float frame, int bone,
                                                float out[16]);
SLOT_VIEW_API bool SlotViewSetIsValidMatrix(Vlt_Channel* set, int bone);
SLOT_VIEW_API void SlotViewSetSetEndFrame(Vlt_Channel* set, float frame);
SLOT_VIEW_API float SlotViewSetGetEndFrame(Vlt_Channel* set);
SLOT_VIEW_API int SlotViewSetGetMatrixCount(Vlt_Channel* set);
SLOT_VIEW_API const char* SlotViewSetGetMatrixName(Vlt_Channel* set, int bone);
SLOT_VIEW_API void SlotViewSetGetCurrentSlerpQuaterion(Vlt_Channel* set, int bone, float out[4]);
SLOT_VIEW_API uint32_t SlotViewSetGetHighestFrameOfQueternion(Vlt_Channel* set, int bone);
