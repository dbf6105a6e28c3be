// The calls the motion blender and the combiner make on the motion data channel and the objects
// it owns, made from a library of its own through its own view of their slot and field orders:
// it includes none of the plug-in's headers, so a slot or field that moved shows up as a wrong
// answer.
#pragma once

#include <cstdint>

#include "VltExport.h"

class Vlt_Channel;

#if defined(_WIN32)
#if defined(MOTION_SLOT_VIEW_BUILDING)
#define MOTION_SLOT_VIEW_API extern "C" __declspec(dllexport)
#else
#define MOTION_SLOT_VIEW_API extern "C" __declspec(dllimport)
#endif
#else
#define MOTION_SLOT_VIEW_API extern "C" __attribute__((visibility("default")))
#endif

// The channel, by slot (Vlt_Channel's 15 first).
MOTION_SLOT_VIEW_API void MotionViewAddDummySet(Vlt_Channel* data, const char* name);  // 16
MOTION_SLOT_VIEW_API void* MotionViewGetDummySet(Vlt_Channel* data, int index);        // 17
MOTION_SLOT_VIEW_API int MotionViewGetDummySetCount(Vlt_Channel* data);                // 18
MOTION_SLOT_VIEW_API void MotionViewRemoveDummySet(Vlt_Channel* data, int index);      // 19
MOTION_SLOT_VIEW_API bool MotionViewAddFromXFile(Vlt_Channel* data, const char* path,
                                                 int index);                               // 21
MOTION_SLOT_VIEW_API bool MotionViewAddFromChild(Vlt_Channel* data, int link, int index);  // 22
MOTION_SLOT_VIEW_API bool MotionViewAddSubset(Vlt_Channel* data, int source, int start,
                                              int end);                                     // 23
MOTION_SLOT_VIEW_API void* MotionViewGetMotion(Vlt_Channel* data, int index);               // 25
MOTION_SLOT_VIEW_API int MotionViewGetMotionCount(Vlt_Channel* data);                       // 26
MOTION_SLOT_VIEW_API void MotionViewRemoveMotion(Vlt_Channel* data, int index);             // 27
MOTION_SLOT_VIEW_API bool MotionViewAddGroup(Vlt_Channel* data, int motion, int dummySet);  // 30
MOTION_SLOT_VIEW_API void* MotionViewGetGroup(Vlt_Channel* data, int index);                // 31
MOTION_SLOT_VIEW_API int MotionViewGetGroupCount(Vlt_Channel* data);                        // 33
MOTION_SLOT_VIEW_API bool MotionViewSetReferenceSet(Vlt_Channel* data, const char* path);   // 36
MOTION_SLOT_VIEW_API bool MotionViewReferenceLoaded(Vlt_Channel* data);                     // 37
MOTION_SLOT_VIEW_API void* MotionViewGetReferenceSet(Vlt_Channel* data);                    // 40
MOTION_SLOT_VIEW_API void* MotionViewGetReferenceInterpolateSet(Vlt_Channel* data);         // 41
MOTION_SLOT_VIEW_API void* MotionViewGetMotionFromGroup(Vlt_Channel* data, int group);      // 44
MOTION_SLOT_VIEW_API void* MotionViewGetDummyFromGroup(Vlt_Channel* data, int group);       // 45

// A motion set.
MOTION_SLOT_VIEW_API const char* MotionViewMotionName(void* motion);                          // 16
MOTION_SLOT_VIEW_API void* MotionViewEnvelope(void* motion);                                  // 17
MOTION_SLOT_VIEW_API float MotionViewWeight(void* motion);                                    // 18
MOTION_SLOT_VIEW_API void MotionViewSetFrame(void* motion, float frame);                      // 19
MOTION_SLOT_VIEW_API bool MotionViewHasFrameSource(void* motion);                             // 20
MOTION_SLOT_VIEW_API bool MotionViewHasOwnTimeline(void* motion);                             // 21
MOTION_SLOT_VIEW_API void* MotionViewInterpolateSet(void* motion);                            // 22
MOTION_SLOT_VIEW_API void MotionViewCurrentMatrix(void* motion, int bone, float out[16]);     // 23
MOTION_SLOT_VIEW_API void MotionViewCurrentQuaternion(void* motion, int bone, float out[4]);  // 24
// Its fields as the blender reads them: loop start, loop end, third marker, length in seconds,
// length in frames, current frame.
MOTION_SLOT_VIEW_API void MotionViewFields(void* motion, float out[6]);
// An imported motion: 27 reload; its path field.
MOTION_SLOT_VIEW_API void MotionViewReload(void* motion, const char* path);
MOTION_SLOT_VIEW_API const char* MotionViewFilePath(void* motion);
// A subset: 26 length, 27 start, 28 source.
MOTION_SLOT_VIEW_API int MotionViewSubsetLength(void* motion);
MOTION_SLOT_VIEW_API int MotionViewSubsetStart(void* motion);
MOTION_SLOT_VIEW_API int MotionViewSubsetSource(void* motion);

// A dummy set: 15 count, 16 flag, 17 set a flag, 18 name.
MOTION_SLOT_VIEW_API int DummyViewCount(void* set);
MOTION_SLOT_VIEW_API uint8_t DummyViewIsDummy(void* set, int bone);
MOTION_SLOT_VIEW_API void DummyViewSetIsDummy(void* set, int bone, uint8_t flag);
MOTION_SLOT_VIEW_API const char* DummyViewName(void* set);

// A group: 15 and 16 names, 20 motion index, 21 set the dummy set index, 19 its index, 23 set the
// loop flag; its priority and loop flag fields.
MOTION_SLOT_VIEW_API const char* GroupViewMotionName(void* group);
MOTION_SLOT_VIEW_API const char* GroupViewDummySetName(void* group);
MOTION_SLOT_VIEW_API int GroupViewMotionIndex(void* group);
MOTION_SLOT_VIEW_API void GroupViewSetDummySetIndex(void* group, int index);
MOTION_SLOT_VIEW_API int GroupViewDummySetIndex(void* group);
MOTION_SLOT_VIEW_API void GroupViewSetLoop(void* group, uint8_t loop);
MOTION_SLOT_VIEW_API int GroupViewPriorityField(void* group);
MOTION_SLOT_VIEW_API uint8_t GroupViewLoopField(void* group);

// The reference set: 18 character, 21 bone count.
MOTION_SLOT_VIEW_API void* ReferenceViewCharacter(void* reference);
MOTION_SLOT_VIEW_API int ReferenceViewMatrixCount(void* reference);
