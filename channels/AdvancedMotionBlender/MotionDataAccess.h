// What the blender reads of the motion data channel's objects: their virtual operations, and the
// fields whose order the motion data plug-in fixes for it (a motion's loop markers, length and
// current frame, a group's priority). The objects belong to another plug-in, which the blender does
// not link against.
#pragma once

#include "InstructionClock.h"
#include "Vco_AdvancedMotionData.h"

using MotionSet = Vco_AdvancedMotionData::MotionSet;
using DummySet = Vco_AdvancedMotionData::DummySet;
using MotionDummyGroup = Vco_AdvancedMotionData::MotionDummyGroup;
using ReferenceSet = Vco_AdvancedMotionData::ReferenceSet;

inline float LengthFramesOf(const MotionSet* motion) { return motion->lengthFrames_; }
inline float LoopStartOf(const MotionSet* motion) { return motion->loopStartMarker_; }
inline float LoopEndOf(const MotionSet* motion) { return motion->loopEndMarker_; }
inline float CurrentFrameOf(const MotionSet* motion) { return motion->currentFrame_; }
inline int32_t PriorityOf(const MotionDummyGroup* group) { return group->priority_; }

inline MotionTimeline TimelineOf(MotionSet* motion, MotionDummyGroup* group) {
  return MotionTimeline{motion->HasOwnTimeline(), group->GetLoopFlag() != 0, LengthFramesOf(motion),
                        LoopStartOf(motion), LoopEndOf(motion)};
}
