// The matrix interpolate set: per-bone keyed animation. Each bone has a name and keyed tracks
// (rotation, scale and position keys, and whole-matrix keys) with times in ticks of 1/4800 s;
// frames run at 25 per second, so one frame is 192 ticks.
//
// The class lives in its own plug-in and is exported from it: the motion blender derives from it
// across the module boundary and links against that plug-in file. The order of the virtual
// operations continues Vlt_Channel's and is part of the binary interface; so is the object's
// layout, which is why every piece of state sits behind the one data pointer.
#pragma once

#include "D3DXMath.h"
#include "Vlt_Channel.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_MATRIXINTERPOLATESET)
#define VCO_MATRIXINTERPOLATESET_API __declspec(dllexport)
#else
#define VCO_MATRIXINTERPOLATESET_API __declspec(dllimport)
#endif
#else
#define VCO_MATRIXINTERPOLATESET_API __attribute__((visibility("default")))
#endif

// C8A35F10-2E97-4B6C-8D04-71F9A3E6B25D
constexpr GUID VCO_MATRIXINTERPOLATESET_GUID = {
    0xC8A35F10, 0x2E97, 0x4B6C, {0x8D, 0x04, 0x71, 0xF9, 0xA3, 0xE6, 0xB2, 0x5D}};

// Ticks of 1/4800 s per frame at 25 frames per second.
constexpr float VCO_TICKS_PER_FRAME = 192.0f;

// One key of SetMatrixFrames: a bone's transform at a time, already separated into its parts.
struct SMatrixKeySeperate {
  uint32_t time;  // ticks
  D3DXQUATERNION rotation;
  D3DXVECTOR3 scale;
  D3DXVECTOR3 position;
};

struct MatrixInterpolateSetData;

class VCO_MATRIXINTERPOLATESET_API Vco_DX8_MatrixInterpolateSet : public Vlt_Channel {
 public:
  Vco_DX8_MatrixInterpolateSet();
  // Copies bones, keys and settings; the copy is a channel of its own, outside any group.
  Vco_DX8_MatrixInterpolateSet(const Vco_DX8_MatrixInterpolateSet& other);
  Vco_DX8_MatrixInterpolateSet& operator=(const Vco_DX8_MatrixInterpolateSet& other);
  ~Vco_DX8_MatrixInterpolateSet() override;

  // Called in a graph, the set plays itself: each pass advances the current frame by the tick
  // count channel's step times the time scale, within the start and end frames, wrapping when it
  // loops and holding at the end otherwise.
  void CallChannel() override;
  void OneTimeInitialize() override;
  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;
  // The set needs the tick count channel's plug-in.
  void DoDependencyInit(Vlt_List* dependencies) override;

  // The bone's matrix at the set's current frame plus its time shift. For a character's own
  // set, which is not played, that is the reference pose. Identity for an unknown bone.
  virtual D3DXMATRIX GetMatrix(int bone);  // 15
  // The bone's matrix at a frame (25 per second): rotation keys slerped along the shorter arc
  // (or normalised-lerped with linear calculation), scale and position keys lerped, matrix keys
  // by their separated parts so that a mirroring scale survives. Before the first key the first
  // key holds, after the last the last, unless the set loops: then the frame wraps into
  // [start frame, end frame). Identity for an unknown or dummy bone, or one without keys.
  virtual D3DXMATRIX GetMatrixFromTime(float frame, int bone);  // 16
  // The bone exists, is no dummy, and has keys.
  virtual bool IsValidMatrix(int bone);  // 17
  // Inserts a bone without keys at that index (negative or past the end: at the end); the bones
  // from there on move up by one.
  virtual void CreateMotionFrame(int index, const char* name);  // 18
  // Sets the rotation, scale and position keys of the bone of that name (created at the end
  // when there is none) from separated keys; replace false adds them to the keys it has.
  virtual void SetMatrixFrames(SMatrixKeySeperate* keys, uint32_t count, const char* name,
                               bool replace);  // 19
  virtual void SetStartFrame(float frame);     // 20
  virtual float GetStartFrame();               // 21
  virtual void SetEndFrame(float frame);       // 22
  virtual float GetEndFrame();                 // 23
  // The factor on the time step of the set's own playing (1.0 plays in real time).
  virtual void SetTimeScale(float scale);  // 24
  virtual float GetTimeScale();            // 25
  // Frames added to the current frame when the set samples itself (GetMatrix).
  virtual void SetTimeShift(float frames);  // 26
  virtual float GetTimeShift();             // 27
  virtual void SetLooping(bool looping);    // 28
  virtual bool GetLooping();                // 29
  // Start frame = the earliest first key, end frame = the latest last key, over every bone.
  virtual void UpdateStartEndFrame();  // 30
  virtual int GetMatrixCount();        // 31
  // The bone's name, or null for an unknown bone.
  virtual const char* GetMatrixName(int bone);  // 32
  // A dummy bone only holds its place in the numbering: it answers the identity and is never
  // valid, whatever keys it has.
  virtual bool GetDummyMatrix(int bone);              // 33
  virtual void SetDummyMatrix(int bone, bool dummy);  // 34
  // The number of keys of the bone's longest track.
  virtual int GetKeyCount(int bone);  // 35
  // The bone's rotation at the frame it was last sampled at; identity before any sampling.
  virtual D3DXQUATERNION GetCurrentSlerpQuaterion(int bone);  // 36
  // The bone whose matrix this bone's is multiplied with: its parent, -1 for a root.
  virtual int GetMatrixMultNr(int bone);               // 37
  virtual void SetMatrixMultNr(int bone, int parent);  // 38
  // A bone without movement keeps the position of its first key: the motion plays in place.
  virtual bool GetMatrixNoMovement(int bone);              // 39
  virtual void SetMatrixNoMovement(int bone, bool still);  // 40
  // Swap the bone with the next (down) or previous (up) one; false at the end of the list.
  // Parent numbers follow the bones.
  virtual bool MoveSetDown(int bone);  // 41
  virtual bool MoveSetUp(int bone);    // 42
  // Rotations by normalised linear interpolation instead of slerp.
  virtual void SetUseLinearCalculation(bool linear);  // 43
  virtual bool GetUseLinearCalculation();             // 44
  // The whole frame of the rotation key the bone was last sampled from (the key at or before
  // that frame); -1 before any sampling or without rotation keys.
  virtual int GetFrameNrForQuaternionItem(int bone);  // 45
  // The time of the bone's last key of any kind, in ticks; 0 without keys.
  virtual uint32_t GetHighestFrameOfQueternion(int bone);  // 46
  // Takes the rotation keys of the other set's bones of the same names (compared ignoring
  // case); bones the other set lacks keep theirs.
  virtual void SetNewMatrixInterpolateSetForQuaternions(Vco_DX8_MatrixInterpolateSet* other);  // 47
  // Multiplies every position (of position keys and matrix keys) by the factor.
  virtual void PositionChangeLength(float factor);  // 48
  // Puts the bones in the other set's order by name; bones the other set has and this one lacks
  // are added as dummies, bones only this one has follow in their old order.
  virtual void SyncMotionSetWithOtherMotionSet(Vco_DX8_MatrixInterpolateSet* other);  // 49
  // With local children (the default) GetMatrix answers each bone relative to its parent;
  // without, combined down the chain of parents (GetMatrixMultNr).
  virtual bool GetUseLocalChild();            // 50
  virtual void SetUseLocalChild(bool local);  // 51

  // The distance the bone's position travels from key to key over the whole set.
  float GetMovementLength(int bone);

  // Building a set (the import path). Keys are kept sorted by time; a key at the time of an
  // existing one replaces it. AddBone answers the new bone's index; the Add...Key operations
  // answer false for an unknown bone. A key past the end frame moves the end frame to it.
  int AddBone(const char* name);
  int FindBone(const char* name);
  bool AddRotationKey(int bone, uint32_t tick, const D3DXQUATERNION& rotation);
  bool AddScaleKey(int bone, uint32_t tick, const D3DXVECTOR3& scale);
  bool AddPositionKey(int bone, uint32_t tick, const D3DXVECTOR3& position);
  // Stored separated into scale, rotation and translation: false also for a matrix with an axis
  // of no length, which has no rotation to interpolate.
  bool AddMatrixKey(int bone, uint32_t tick, const D3DXMATRIX& matrix);
  // Removes every bone and key; settings stay.
  void ClearBones();

  float GetCurrentFrame();
  void SetCurrentFrame(float frame);

 protected:
  MatrixInterpolateSetData* data_;
};
