// The time state of one playing instruction as plain data: its frame, speed and weight factors,
// its fades and its flags, with the steps that change them. The instruction object feeds it what
// it needs of the motion it plays, so that the rules can be run and tested apart from the motion
// data channel.
#pragma once

#include <cstdint>

// Milliseconds become frames at 25 per second.
constexpr float VCO_FRAMES_PER_MILLISECOND = 0.025f;

// A marker of a motion is unset when it holds -1.
inline bool VcoMotionMarkerUnset(float marker) { return marker > -1.0001f && marker < -0.9999f; }

// What an instruction's step needs of the motion it plays.
struct MotionTimeline {
  bool ownTimeline;  // false for a motion that plays another channel's keys: nothing ends it
  bool looping;      // the group's loop flag
  float lengthFrames;
  float loopStart;  // -1 when unset
  float loopEnd;    // -1 when unset
};

// The fields in the order the instruction holds them, after its owner.
struct InstructionClock {
  float frame = 0.0f;
  float timingModifier = 1.0f;
  float blendingModifier = 1.0f;
  float fadeOutTotal = 0.0f;
  float fadeOutRemaining = 0.0f;
  uint8_t fadingOut = 0;
  float fadeInTotal = 0.0f;
  float fadeInRemaining = 0.0f;
  uint8_t fadingIn = 0;
  uint8_t active = 0;
  uint8_t finished = 0;
  uint8_t stopLooping = 0;
  uint8_t beforeFirstLoop = 0;

  void SetActive(uint8_t value) {
    active = value;
    if (value == 1) {
      finished = 0;
      fadingOut = 0;
    }
  }

  void Restart() {
    frame = 0.0f;
    fadingOut = 0;
    beforeFirstLoop = 1;
  }

  void StartFadeIn(float milliseconds) {
    fadingIn = 1;
    fadeInTotal = fadeInRemaining = milliseconds * VCO_FRAMES_PER_MILLISECOND;
  }

  void StartFadeOut(float milliseconds) {
    fadingOut = 1;
    fadeOutTotal = fadeOutRemaining = milliseconds * VCO_FRAMES_PER_MILLISECOND;
  }

  // A fade-out turned into a fade-in starts where the fade-out had got to, so that the weight
  // goes on from the same value; instantly, both fades stop and the full weight holds at once.
  void CancelFadeOut(bool instantly) {
    fadingOut = 0;
    if (instantly) {
      fadingIn = 0;
      return;
    }
    fadingIn = 1;
    fadeInTotal = fadeOutTotal;
    fadeInRemaining = fadeOutTotal - fadeOutRemaining;
  }

  void SetBlendingModifier(float value) {
    if (value >= 0.0f) blendingModifier = value;
  }

  // The weight for a motion whose envelope gives envelopeWeight; unclamped above 1. A fade of
  // no length is over: a fade-in at full weight, a fade-out at none.
  float Weight(float envelopeWeight) const {
    float w = envelopeWeight;
    if (fadingOut) w *= fadeOutTotal > 0.0f ? fadeOutRemaining / fadeOutTotal : 0.0f;
    if (fadingIn) w *= fadeInTotal > 0.0f ? 1.0f - fadeInRemaining / fadeInTotal : 1.0f;
    return w * blendingModifier;
  }

  // Past the motion's loop end marker, or fading out.
  bool IsFadingOut(float loopEndMarker) const {
    if (fadingOut == 1) return true;
    return !VcoMotionMarkerUnset(loopEndMarker) && frame > loopEndMarker;
  }

  // One frame step of stepMilliseconds at the instruction's speed. Without a motion (its group
  // or motion gone) the instruction is finished. Fades run in the motion's time at its speed,
  // forwards whichever way the motion plays.
  void Advance(float stepMilliseconds, const MotionTimeline* motion) {
    if (motion == nullptr) {
      finished = 1;
      return;
    }
    const float delta = stepMilliseconds * timingModifier * VCO_FRAMES_PER_MILLISECOND;
    frame += delta;
    const float fadeDelta = delta < 0.0f ? -delta : delta;
    if (fadingIn) {
      fadeInRemaining -= fadeDelta;
      if (fadeInRemaining <= 0.0f) fadingIn = 0;
    }
    if (fadingOut) {
      fadeOutRemaining -= fadeDelta;
      if (fadeOutRemaining < 0.0f) {
        active = 0;
        fadingOut = 0;
        finished = 1;
        return;
      }
    }
    if (!motion->ownTimeline) return;
    if (motion->looping && stopLooping == 0) {
      // Only exactly -1 leaves the loop end at the motion's end.
      const float loopEnd = motion->loopEnd == -1.0f ? motion->lengthFrames : motion->loopEnd;
      const bool startSet = motion->loopStart != -1.0f;
      const float over = frame - loopEnd;
      if (over > 0.0f) {
        beforeFirstLoop = 0;
        frame = startSet ? over + motion->loopStart : over;
      }
      const float intoLoop = startSet ? frame - motion->loopStart : frame;
      if (beforeFirstLoop == 0 && intoLoop < 0.0f) frame = intoLoop + loopEnd;
      return;
    }
    if (frame >= motion->lengthFrames - 1.0f || frame < 0.0f) {
      active = 0;
      finished = 1;
    }
  }
};
