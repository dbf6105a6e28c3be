// The motion data channel: a library of skeletal motions for one character. It holds a reference
// skeleton (ReferenceSet), motions (MotionSet: imported from X files, played from a channel
// linked under it, or a frame range cut out of an imported one), per-bone on/off masks (DummySet)
// and the motion/mask pairs the motion blender plays (MotionDummyGroup). It computes nothing when
// called: the blender, the combiner and editing tools call its exported operations.
//
// Indices into its lists are identities: removing a motion or a group leaves a null hole, and the
// next addition fills the first hole, so indices stored in groups, subsets, files and the
// blender's commands stay valid.
//
// The class is exported from its plug-in (the combiner derives from it and links against that
// plug-in file). Every class here derives from Vlt_Channel and adds its virtual operations
// directly after Vlt_Channel's 15, in the order below: the blender, a separate plug-in, calls
// them by slot, and it reads MotionSet's loop markers and lengthFrames_ and MotionDummyGroup's
// priority_ directly, so the field order of those two classes is part of the interface as well.
#pragma once

#include <cstdint>

#include "D3DXMath.h"
#include "Vlt_Channel.h"
#include "Vlt_List.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_ADVANCEDMOTIONDATA)
#define VCO_ADVANCEDMOTIONDATA_API __declspec(dllexport)
#else
#define VCO_ADVANCEDMOTIONDATA_API __declspec(dllimport)
#endif
#else
#define VCO_ADVANCEDMOTIONDATA_API __attribute__((visibility("default")))
#endif

// 6E2A91C4-7D3B-4F08-B1A6-2C9E0D47F513
constexpr GUID VCO_ADVANCEDMOTIONDATA_GUID = {
    0x6E2A91C4, 0x7D3B, 0x4F08, {0xB1, 0xA6, 0x2C, 0x9E, 0x0D, 0x47, 0xF5, 0x13}};

class Vco_DX8_MatrixInterpolateSet;
class Vco_DX8_ObjectDataChannel;
class Vco_DX8_SkinnedCharacter;
class Vco_EnvelopeChannel;

class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData : public Vlt_Channel {
 public:
  class MotionSet;
  class FileMotionSet;
  class LinkMotionSet;
  class SubsetMotionSet;
  class DummySet;
  class MotionDummyGroup;
  class ReferenceSet;

  // Named "Advanced Motion Data", with one variable link position (0, "Motion Sets") for the
  // channels link motions play; empty lists and no reference set.
  Vco_AdvancedMotionData();
  // A copy owns copies of everything the original holds (motions, dummy sets, groups and the
  // reference set with its channels), made through the channel's stored record, so that each of
  // the two deletes only its own. The copy is a channel of its own, outside any group, with the
  // link position declared but no children.
  Vco_AdvancedMotionData(const Vco_AdvancedMotionData& other);
  Vco_AdvancedMotionData& operator=(const Vco_AdvancedMotionData& other);
  // Releases dummy sets, groups and motions, in this order, then the reference set.
  ~Vco_AdvancedMotionData() override;

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  // Deletes every dummy set, group and motion (in this order); the reference set stays.
  virtual void Release();  // 15
  // Appends a mask of the reference skeleton's bone count, every bone on. Refused (with an error
  // message) without a reference set.
  virtual void AddDummySet(const char* name);  // 16
  virtual DummySet* GetDummySet(int index);    // 17: null out of range
  virtual int GetDummySetCount();              // 18
  // Removes the entry without leaving a hole, so later dummy sets move down one index; the
  // removed set is deleted.
  virtual void RemoveDummySet(int index);  // 19
  virtual void ReleaseAllDummies();        // 20
  // Imports the file's first animation as a motion and places it: index -1 fills the first hole
  // (or appends), any other index replaces the motion there (the list grows, with holes, to
  // reach it). False when the file gives no motion, there is no reference set, or the motion
  // does not fit the reference set (then after a message box).
  virtual bool AddNewMotionFromXFile(const char* path, int index);  // 21
  // A motion that plays the channel at that rank of link position 0; placed as above.
  virtual bool AddNewMotionFromChild(int linkIndex, int index);  // 22
  // A frame range of an imported motion, in the first hole; false when the source is not an
  // imported motion.
  virtual bool AddNewSubsetMotion(int source, int startFrame, int endFrame);  // 23
  // Re-imports an imported motion from the file (asking whether to renew its envelope when its
  // length changed); false when the index names no imported motion.
  virtual bool ReloadMotionFromXFile(const char* path, int index);  // 24
  virtual MotionSet* GetMotion(int index);                          // 25: null out of range
  virtual int GetMotionCount();                                     // 26: holes included
  // Deletes the motion, leaves a hole, and deletes the groups that play it.
  virtual void RemoveMotion(int index);  // 27
  virtual void ReleaseAllMotions();      // 28
  // Reloads every imported motion whose file changed since it was read.
  virtual void UpdateXFileMotions();  // 29
  // A pair of a motion and a dummy set (both must exist), in the first hole; loop flag and
  // priority 0.
  virtual bool AddNewMotionDummyGroup(int motionIndex, int dummySetIndex);  // 30
  virtual MotionDummyGroup* GetMotionDummyGroup(int index);                 // 31
  virtual void RemoveMotionDummyGroup(int index);                           // 32: leaves a hole
  virtual int GetMotionDummyGroupCount();                                   // 33
  // Deletes every group that plays that motion, leaving holes.
  virtual void ReleaseCorrespondingMotionDummyGroups(int motionIndex);  // 34
  virtual void ReleaseAllMotionDummyGroups();                           // 35
  // Replaces the reference skeleton by the first skinned character of the file. On success the
  // dummy sets are replaced by one named "Main Motion"; on failure the channel has none.
  virtual bool SetReferenceSet(const char* path);                                    // 36
  virtual bool GetIfReferenceSetIsLoaded();                                          // 37
  virtual bool MotionFitsToReferenceSet(MotionSet* motion);                          // 38
  virtual bool InterpolateSetFitsToReferenceSet(Vco_DX8_MatrixInterpolateSet* set);  // 39
  virtual ReferenceSet* GetReferenceSet();                                           // 40
  virtual Vco_DX8_MatrixInterpolateSet* GetReferenceSetInterpolateSet();             // 41
  virtual Vco_DX8_SkinnedCharacter* GetReferenceSetSkinnedCharacter();               // 42
  virtual Vco_DX8_ObjectDataChannel* GetReferenceSetObjectData();                    // 43
  virtual MotionSet* GetMotionFromMotionDummyGroup(int groupIndex);                  // 44
  virtual DummySet* GetDummyFromMotionDummyGroup(int groupIndex);                    // 45

  // The reference skeleton's bone name and validity; null or false without one.
  const char* GetMatrixName(int bone);
  bool IsValidMatrix(int bone);

 protected:
  // The record after the engine block: what a save writes and a load (after Release) reads, and
  // what a copy goes through.
  void SaveContent(VltFileSaver* saver);
  void LoadContent(VltFileLoader* loader, Vlt_ChannelGroup* group);

  Vlt_List motions_;            // of MotionSet, owned; null entries are holes
  ReferenceSet* referenceSet_;  // owned, may be null
  Vlt_List dummySets_;          // of DummySet, owned
  Vlt_List groups_;             // of MotionDummyGroup, owned; null entries are holes
};

// A motion: a weight envelope over frames (25 per second), a playing position, loop markers and
// a name, and the poses of each bone from whatever plays it. Abstract.
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::MotionSet : public Vlt_Channel {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  // Belongs to the engine and module of its owner; creates the envelope through the engine.
  // Markers unset, lengths and frame 0, no name.
  explicit MotionSet(Vlt_Channel* owner);
  MotionSet(const MotionSet&) = delete;
  MotionSet& operator=(const MotionSet&) = delete;
  ~MotionSet() override;

  virtual void SetMotionName(const char* name);  // 15: a copy
  virtual const char* GetMotionName();           // 16: null when it has none
  virtual Vco_EnvelopeChannel* GetEnvelope();    // 17: null when none could be created
  // The envelope's value at the current frame, clamped to 0..1; 0 without an envelope.
  virtual float GetEnvelopeWeight();  // 18
  // Sets the playing position, wrapped into 0..lengthFrames_ (a value equal to the length stays).
  // A motion without length holds frame 0.
  virtual void SetCurrentFrame(float frame);  // 19
  virtual bool HasFrameSource();              // 20: false
  virtual bool HasOwnTimeline();              // 21: false
  // The keys the motion plays; may be null.
  virtual Vco_DX8_MatrixInterpolateSet* GetInterpolateSet() = 0;  // 22
  // The bone's matrix at the current frame; identity when nothing plays.
  virtual D3DXMATRIX GetCurrentMatrix(int bone) = 0;  // 23
  // The bone's rotation at the frame last sampled; identity when nothing plays.
  virtual D3DXQUATERNION GetCurrentQuaternion(int bone) = 0;  // 24
  // Reloads the motion when its source file changed.
  virtual void UpdateFromFile() = 0;  // 25

  // Whether a marker holds a frame: unset markers are -1.0.
  static bool IsMarkerSet(float marker) { return !(marker > -1.0001f && marker < -0.9999f); }

  // Read directly by the blender: keep the order.
  float loopStartMarker_;
  float loopEndMarker_;
  float thirdMarker_;    // stored and rescaled like the loop markers
  float lengthSeconds_;  // imported motions: the animation's length, to notice a change
  float lengthFrames_;
  float currentFrame_;
  Vco_EnvelopeChannel* envelope_;  // owned
  char* motionName_;               // owned, may be null

 protected:
  // The part every kind stores after its own items: envelope, name, the three markers.
  void SaveCommon(VltFileSaver* saver);
  void LoadCommon(VltFileLoader* loader, Vlt_ChannelGroup* group);
  // A key of 1.0 at frame 0 made the way a new envelope's first key is made.
  void AddStartKey();
};

// A motion imported from an X file: its own matrix interpolate set, and the file's path and
// last-write time, so that it can be reloaded when the file changes.
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::FileMotionSet : public MotionSet {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  // An empty motion, as loading makes it.
  explicit FileMotionSet(Vlt_Channel* owner);
  // Takes the set (owned from now on): lengths from its highest key, an envelope of 1.0 from
  // frame 0 to the end, markers unset.
  FileMotionSet(Vlt_Channel* owner, Vco_DX8_MatrixInterpolateSet* set);
  ~FileMotionSet() override;

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  bool HasFrameSource() override;
  bool HasOwnTimeline() override;
  Vco_DX8_MatrixInterpolateSet* GetInterpolateSet() override;
  D3DXMATRIX GetCurrentMatrix(int bone) override;
  D3DXQUATERNION GetCurrentQuaternion(int bone) override;
  // Reloads when the file's last-write time is later than the one recorded; a file that cannot
  // be opened is left alone.
  void UpdateFromFile() override;

  virtual void SetSourceFile(const char* path, uint32_t timeLow, uint32_t timeHigh);  // 26
  virtual void ReloadFromFile(const char* path);                                      // 27

  const char* GetSourcePath() const { return filePath_; }
  uint32_t GetFileTimeLow() const { return fileTimeLow_; }
  uint32_t GetFileTimeHigh() const { return fileTimeHigh_; }

 protected:
  // lengthSeconds_ and lengthFrames_ from the set's highest key.
  void MeasureLength();

  Vco_DX8_MatrixInterpolateSet* interpolateSet_;  // owned
  char* filePath_;                                // owned, may be null
  uint32_t fileTimeLow_;
  uint32_t fileTimeHigh_;
};

// A motion that plays the channel at one rank of the owner's link position 0. It has no frame
// range of its own: its current frame is whatever the caller sets.
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::LinkMotionSet : public MotionSet {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  // Named "Channel at Link Position " and the rank; an envelope key of 1.0 at frame 0.
  LinkMotionSet(Vco_AdvancedMotionData* owner, int linkIndex);

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  void SetCurrentFrame(float frame) override;
  Vco_DX8_MatrixInterpolateSet* GetInterpolateSet() override;
  D3DXMATRIX GetCurrentMatrix(int bone) override;
  D3DXQUATERNION GetCurrentQuaternion(int bone) override;
  void UpdateFromFile() override;

  int GetLinkIndex() const { return linkIndex_; }

 protected:
  Vco_AdvancedMotionData* owner_;  // not owned
  int32_t linkIndex_;
};

// A frame range of an imported motion of the same owner, played from that motion's keys.
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::SubsetMotionSet : public MotionSet {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  // Length end - start, an envelope of 1.0 from start to end, named after the source motion
  // ("walk.x from frame 10 to frame 40").
  SubsetMotionSet(Vco_AdvancedMotionData* owner, int sourceIndex, int startFrame, int endFrame);
  // Indices -1, as loading makes it.
  explicit SubsetMotionSet(Vco_AdvancedMotionData* owner);

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  // Wraps start + frame into start..end; a range whose end is not after its start holds the
  // start.
  void SetCurrentFrame(float frame) override;
  bool HasFrameSource() override;
  bool HasOwnTimeline() override;
  Vco_DX8_MatrixInterpolateSet* GetInterpolateSet() override;
  D3DXMATRIX GetCurrentMatrix(int bone) override;
  D3DXQUATERNION GetCurrentQuaternion(int bone) override;
  void UpdateFromFile() override;

  virtual int GetSubsetLength();       // 26: end - start
  virtual int GetSubsetStartFrame();   // 27
  virtual int GetSourceMotionIndex();  // 28

 protected:
  // lengthFrames_, currentFrame_ and the name from the indices and the source's current name.
  void Rebuild();

  Vco_AdvancedMotionData* owner_;  // not owned
  int32_t sourceIndex_;
  int32_t startFrame_;
  int32_t endFrame_;
};

// A named per-bone mask: one byte per bone of the reference skeleton, 1 for a bone the motion
// moves.
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::DummySet : public Vlt_Channel {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  // Every flag 1; belongs to the engine and module of its owner.
  DummySet(Vlt_Channel* owner, int count, const char* name);
  DummySet(const DummySet&) = delete;
  DummySet& operator=(const DummySet&) = delete;
  ~DummySet() override;

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  virtual int GetDummyCount();                      // 15
  virtual uint8_t GetIsDummy(int bone);             // 16: 0 outside the bones
  virtual void SetIsDummy(int bone, uint8_t flag);  // 17: ignored outside the bones
  virtual const char* GetDummySetName();            // 18
  virtual void SetDummySetName(const char* name);   // 19
  // " true " or " false " per flag, one after the other; the caller deletes it with delete[].
  virtual char* GetDummyFlagsText();  // 20

 protected:
  uint8_t* flags_;  // owned, count_ bytes
  int32_t count_;
  char* dummySetName_;  // owned
};

// A pair the blender plays: a motion and a dummy set of the owner, by index, with a loop flag
// and a priority.
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::MotionDummyGroup : public Vlt_Channel {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  MotionDummyGroup(Vco_AdvancedMotionData* owner, int motionIndex, int dummySetIndex);
  // Both indices -1, as loading makes it.
  explicit MotionDummyGroup(Vco_AdvancedMotionData* owner);

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  // The motion's and the dummy set's names, or "No Name" when the entry is missing.
  virtual const char* GetMotionName();       // 15
  virtual const char* GetDummySetName();     // 16
  virtual MotionSet* GetGroupMotion();       // 17
  virtual DummySet* GetGroupDummySet();      // 18
  virtual int GetDummySetIndex();            // 19
  virtual int GetMotionIndex();              // 20
  virtual void SetDummySetIndex(int index);  // 21
  virtual uint8_t GetLoopFlag();             // 22
  virtual void SetLoopFlag(uint8_t loop);    // 23

  // Read directly by the blender: keep the order. The priority has no setter; loading sets it.
  int32_t priority_;
  Vco_AdvancedMotionData* owner_;  // not owned
  uint8_t loopFlag_;
  int32_t dummySetIndex_;
  int32_t motionIndex_;
};

// The reference skeleton: a skinned character with its object data (child 0) and the
// interpolate set of its reference pose (child 1).
class VCO_ADVANCEDMOTIONDATA_API Vco_AdvancedMotionData::ReferenceSet : public Vlt_Channel {
  // The channel builds, loads and copies the objects it owns.
  friend class Vco_AdvancedMotionData;

 public:
  // Empty, as loading makes it.
  explicit ReferenceSet(Vlt_Channel* owner);
  // Takes the character's children and marks the character to be left out of the tree count.
  ReferenceSet(Vlt_Channel* owner, Vco_DX8_SkinnedCharacter* character);
  ReferenceSet(const ReferenceSet&) = delete;
  ReferenceSet& operator=(const ReferenceSet&) = delete;
  // Deletes its three channels: nothing else holds them.
  ~ReferenceSet() override;

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  virtual bool MotionFits(MotionSet* motion);  // 15
  // Same bone count, and bone names equal ignoring case unless the user accepts each differing
  // one; reports through the user's message sinks.
  virtual bool InterpolateSetFits(Vco_DX8_MatrixInterpolateSet* set);  // 16
  virtual Vco_DX8_MatrixInterpolateSet* GetInterpolateSet();           // 17
  virtual Vco_DX8_SkinnedCharacter* GetSkinnedCharacter();             // 18
  virtual Vco_DX8_ObjectDataChannel* GetObjectData();                  // 19
  virtual D3DXMATRIX GetReferenceMatrix(int bone);                     // 20: the reference pose
  virtual int GetReferenceMatrixCount();                               // 21

 protected:
  Vco_DX8_MatrixInterpolateSet* interpolateSet_;
  Vco_DX8_SkinnedCharacter* skinnedCharacter_;
  Vco_DX8_ObjectDataChannel* objectData_;
};
