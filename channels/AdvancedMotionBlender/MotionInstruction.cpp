/*
 * Plays one motion dummy group of the owning blender. It keeps only the group index and an
 * InstructionClock, and looks the group, its motion or its dummy set up again through the owner's
 * motion data channel on every call. Update advances the clock along the motion's timeline.
 * GetPlayingMotion writes the clock's frame back into the motion, which must happen before that
 * motion's matrices are sampled. Most other methods hand straight on to the clock.
 */
#include "MotionInstruction.h"

#include "MotionDataAccess.h"
#include "Vco_AdvancedMotionBlender.h"

MotionInstruction::MotionInstruction(Vco_AdvancedMotionBlender* owner, int groupIndex,
                                     float blendingModifier)
    : owner_(owner), groupIndex_(groupIndex) {
  clock_.blendingModifier = blendingModifier;
}

void MotionInstruction::Update(float stepMilliseconds) {
  MotionDummyGroup* group = GetInstructionGroup();
  MotionSet* motion = group != nullptr ? group->GetGroupMotion() : nullptr;
  // With no group or no motion, the clock is still advanced by the step, but with no timeline to
  // measure against.
  if (motion == nullptr) {
    clock_.Advance(stepMilliseconds, nullptr);
    return;
  }
  // The timeline is rebuilt on every step, so changes to the motion's markers, its length or the
  // group's loop flag take effect at once.
  const MotionTimeline timeline = TimelineOf(motion, group);
  clock_.Advance(stepMilliseconds, &timeline);
}

MotionInstruction::MotionSet* MotionInstruction::GetPlayingMotion() {
  MotionSet* motion = GetInstructionMotion();
  // The clock's frame is written into the motion, so the next matrices it gives are those of this
  // instruction's frame.
  if (motion != nullptr) motion->SetCurrentFrame(clock_.frame);
  return motion;
}

int MotionInstruction::GetGroupIndex() { return groupIndex_; }
uint8_t MotionInstruction::IsFinished() { return clock_.finished; }

void MotionInstruction::GoToInstructionFrame(float frame) {
  MotionSet* motion = GetInstructionMotion();
  if (motion == nullptr) return;
  const float length = LengthFramesOf(motion);
  // A motion of no length has no frames to scale by: the frame is taken as it is.
  clock_.frame = length != 0.0f ? frame / length * length : frame;
}

uint8_t MotionInstruction::IsActive() { return clock_.active; }
void MotionInstruction::SetActive(uint8_t active) { clock_.SetActive(active); }
void MotionInstruction::Restart() { clock_.Restart(); }
void MotionInstruction::SetTimingModifier(float modifier) { clock_.timingModifier = modifier; }
void MotionInstruction::StartFadeIn(float milliseconds) { clock_.StartFadeIn(milliseconds); }
void MotionInstruction::StartFadeOut(float milliseconds) { clock_.StartFadeOut(milliseconds); }

float MotionInstruction::GetWeight() {
  MotionSet* motion = GetInstructionMotion();
  // Without a motion, the instruction weighs nothing.
  if (motion == nullptr) return 0.0f;
  return clock_.Weight(motion->GetEnvelopeWeight());
}

float MotionInstruction::GetCurrentFrame() { return clock_.frame; }

bool MotionInstruction::IsFadingOut() {
  MotionSet* motion = GetInstructionMotion();
  // -1 stands for a motion without a loop end marker, the value the blender's RemoveInstruction
  // also tests for.
  return clock_.IsFadingOut(motion != nullptr ? LoopEndOf(motion) : -1.0f);
}

// The blender sets this instead of deleting when the motion has a loop end marker, so the motion
// plays out.
void MotionInstruction::StopLooping() { clock_.stopLooping = 1; }
void MotionInstruction::SetBlendingModifier(float modifier) {
  clock_.SetBlendingModifier(modifier);
}
void MotionInstruction::CancelFadeOut(uint8_t instantly) { clock_.CancelFadeOut(instantly != 0); }

// This and the two lookups below return null when the blender has no motion data linked; otherwise
// they return whatever the data gives for groupIndex_.
MotionInstruction::MotionSet* MotionInstruction::GetInstructionMotion() {
  Vco_AdvancedMotionData* data = owner_->GetMotionData();
  return data != nullptr ? data->GetMotionFromMotionDummyGroup(groupIndex_) : nullptr;
}

MotionInstruction::DummySet* MotionInstruction::GetInstructionDummySet() {
  Vco_AdvancedMotionData* data = owner_->GetMotionData();
  return data != nullptr ? data->GetDummyFromMotionDummyGroup(groupIndex_) : nullptr;
}

MotionInstruction::MotionDummyGroup* MotionInstruction::GetInstructionGroup() {
  Vco_AdvancedMotionData* data = owner_->GetMotionData();
  return data != nullptr ? data->GetMotionDummyGroup(groupIndex_) : nullptr;
}
