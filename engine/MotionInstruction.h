// One playing instruction of the motion blender: it plays one motion dummy group of the motion
// data channel linked under the blender (the group index is its identity), with its own frame,
// speed, weight and fades. The blender creates, advances and deletes its instructions; editing
// tools reach them through the blender's GetInstruction. The order of the virtual operations is
// part of the binary interface. There is no virtual destructor: only the blender deletes them.
#pragma once

#include "InstructionClock.h"
#include "Vco_AdvancedMotionData.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_ADVANCEDMOTIONBLENDER)
#define VCO_ADVANCEDMOTIONBLENDER_API __declspec(dllexport)
#else
#define VCO_ADVANCEDMOTIONBLENDER_API __declspec(dllimport)
#endif
#else
#define VCO_ADVANCEDMOTIONBLENDER_API __attribute__((visibility("default")))
#endif

class Vco_AdvancedMotionBlender;

class VCO_ADVANCEDMOTIONBLENDER_API MotionInstruction final {
 public:
  using MotionSet = Vco_AdvancedMotionData::MotionSet;
  using DummySet = Vco_AdvancedMotionData::DummySet;
  using MotionDummyGroup = Vco_AdvancedMotionData::MotionDummyGroup;

  MotionInstruction(Vco_AdvancedMotionBlender* owner, int groupIndex, float blendingModifier);
  MotionInstruction(const MotionInstruction&) = delete;
  MotionInstruction& operator=(const MotionInstruction&) = delete;

  // One frame step (milliseconds at the instruction's speed): see InstructionClock::Advance.
  virtual void Update(float stepMilliseconds);  // 0
  // The motion with the instruction's frame applied to it, or null.
  virtual MotionSet* GetPlayingMotion();  // 1
  virtual int GetGroupIndex();            // 2
  virtual uint8_t IsFinished();           // 3
  // Moves to a frame of the motion; nothing without a motion.
  virtual void GoToInstructionFrame(float frame);  // 4
  virtual uint8_t IsActive();                      // 5
  virtual void SetActive(uint8_t active);          // 6
  virtual void Restart();                          // 7
  // Negative plays backwards.
  virtual void SetTimingModifier(float modifier);  // 8
  virtual void StartFadeIn(float milliseconds);    // 9
  virtual void StartFadeOut(float milliseconds);   // 10
  // The weight at the motion's current frame; 0 without a motion.
  virtual float GetWeight();        // 11
  virtual float GetCurrentFrame();  // 12
  // Fading out, or past the motion's loop end marker.
  virtual bool IsFadingOut();  // 13
  virtual void StopLooping();  // 14
  // A negative modifier is ignored.
  virtual void SetBlendingModifier(float modifier);  // 15
  virtual void CancelFadeOut(uint8_t instantly);     // 16
  // Through the blender's motion data channel (child 1); null without it.
  virtual MotionSet* GetInstructionMotion();        // 17
  virtual DummySet* GetInstructionDummySet();       // 18
  virtual MotionDummyGroup* GetInstructionGroup();  // 19

  // The time state, for the blender's evaluation and for tools that show it.
  const InstructionClock& GetClock() const { return clock_; }

 private:
  Vco_AdvancedMotionBlender* owner_;
  InstructionClock clock_;
  int32_t groupIndex_;
};
