// The motion blender: a matrix interpolate set whose bone matrices are blended from the motions
// of the motion data channel linked under it. Commands start, fade and stop instructions, one per
// motion dummy group; the first GetMatrix of each pass advances them by the tick count channel's
// frame time, and every GetMatrix blends the poses of the playing motions for one bone, within
// each priority by weight and then priority over priority.
//
// Link positions: 0 "Time Scale Factor" (a value channel: a factor on the frame time, at most
// 1000), 1 "Advanced Motion Data" (the motion data channel, or a combiner). The class is exported
// from its plug-in; the added virtual operations continue the interpolate set's slot order and
// are part of the binary interface.
#pragma once

#include "D3DXMath.h"
#include "MotionInstruction.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vlt_List.h"

// 3F7C0B9E-1A64-4E2D-9D71-B6D1E0A2F798
constexpr GUID VCO_ADVANCEDMOTIONBLENDER_GUID = {
    0x3F7C0B9E, 0x1A64, 0x4E2D, {0x9D, 0x71, 0xB6, 0xD1, 0xE0, 0xA2, 0xF7, 0x98}};

struct BlenderScratch;

class VCO_ADVANCEDMOTIONBLENDER_API Vco_AdvancedMotionBlender
    : public Vco_DX8_MatrixInterpolateSet {
 public:
  Vco_AdvancedMotionBlender();
  // Copies the interpolate set part and the default matrix; the copy plays nothing.
  Vco_AdvancedMotionBlender(const Vco_AdvancedMotionBlender& other);
  Vco_AdvancedMotionBlender& operator=(const Vco_AdvancedMotionBlender& other);
  ~Vco_AdvancedMotionBlender() override;

  // A blender advances when its matrices are asked for, not when it is called: calling it does
  // nothing.
  void CallChannel() override;
  // The engine block alone: instructions are not stored.
  bool SaveChannel(VltFileSaver* saver) override;
  // The engine block; the blender then plays nothing until commands arrive.
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  // The blended matrix of the bone (see the evaluation in the source). The first call in a tree
  // pass advances the instructions. Without a motion data channel: the default matrix
  // (identity); with nothing playing the bone: the reference pose.
  D3DXMATRIX GetMatrix(int bone) override;
  // Some playing motion has keys for the bone.
  bool IsValidMatrix(int bone) override;
  // The reference skeleton's bone count, so that consumers ask for every bone; 0 without one.
  int GetMatrixCount() override;
  // The reference skeleton's bone name; "Unnamed Matrix" without one.
  const char* GetMatrixName(int bone) override;
  // Always true.
  bool GetDummyMatrix(int bone) override;

  // Commands and queries; "group" is the index of a motion dummy group of the motion data
  // channel, which names the instruction that plays it.
  virtual void Release();                                               // 52
  virtual void GoToFrame(int group, float frame);                       // 53
  virtual void SetInstructionBlendingModifier(int group, float value);  // 54
  // Only this group plays from now on, from frame 0 at full weight.
  virtual void SetMotionCommand(int group);                           // 55
  virtual void SetInstructionTimingModifier(int group, float value);  // 56
  // Starts the group at full weight; an instruction fading out plays on at full weight.
  virtual void AddInstruction(int group);  // 57
  // Starts the group fading in; an instruction fading out fades in again from where it is.
  virtual void AddTimedInstruction(int group, float milliseconds);  // 58
  // Removes the instruction, or, for a motion with a loop end marker, lets it play out.
  virtual void RemoveInstruction(int group);                                         // 59
  virtual void RemoveInstructionInstantly(int group);                                // 60
  virtual void TimedInstructionRemoval(int group, float milliseconds);               // 61
  virtual int GetInstructionCount();                                                 // 62
  virtual MotionInstruction* GetInstruction(int index);                              // 63
  virtual Vco_AdvancedMotionData::MotionDummyGroup* GetMotionDummyGroup(int group);  // 64
  virtual int GetMotionDummyGroupCount();                                            // 65
  virtual bool IsInstructionActive(int group);                                       // 66
  virtual float GetAnimationCurrentFrame(int group);                                 // 67
  virtual bool IsAnimationLooping(int group);                                        // 68
  virtual bool AnimationIsFadingOut(int group);                                      // 69
  // The sum of every playing motion's movement length of the bone, unweighted.
  virtual float GetTotalPositionChangeLength(int bone);        // 70
  virtual float GetPositionChangeLength(int group, int bone);  // 71

  // The motion data channel at position 1, or null.
  Vco_AdvancedMotionData* GetMotionData();

 private:
  MotionInstruction* FindInstruction(int group);
  void DeleteInstructionAt(int index);
  void DeleteInstructions();
  // The per-pass step: the frame time, clamped by the time scale, applied to every instruction.
  void StepInstructions();

  D3DXMATRIX defaultMatrix_;
  Vlt_Channel* tickChannel_;  // the engine's unique tick count channel, not owned
  Vlt_List instructions_;     // of MotionInstruction, owned
  BlenderScratch* scratch_;   // GetMatrix's working storage
};
