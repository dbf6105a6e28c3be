// Slot numbers count on from Vlt_Channel's 15; every slot a caller does not use is a placeholder
// that keeps the count. Fields follow the base part in the order the classes declare them.
#include <cstring>

#include "MotionSlotView.h"
#include "Vlt_Channel.h"

// External linkage on purpose: in an anonymous namespace an optimising compiler knows that no
// object of these abstract classes exists in this library and binds their calls to the pure
// virtual stub instead of the object's own slot.
namespace motionslotview {

// Same layout as the matrix the object's slot returns by value, 16 floats row by row; a size that
// differed would break the call, and the test reads element i as row i/4, column i%4.
struct Matrix16 {
  float m[16];
};
// Four floats in x, y, z, w order, matching the order the object returns them.
struct Quaternion4 {
  float x, y, z, w;
};

// Declares the channel's virtual slots in order after Vlt_Channel's 15. The SlotNN members are
// never called but hold their place: deleting or moving any one shifts every later slot and sends
// calls to the wrong function.
class DataView : public Vlt_Channel {
 public:
  virtual void Release() = 0;                                  // 15
  virtual void AddDummySet(const char* name) = 0;              // 16
  virtual void* GetDummySet(int index) = 0;                    // 17
  virtual int GetDummySetCount() = 0;                          // 18
  virtual void RemoveDummySet(int index) = 0;                  // 19
  virtual void Slot20() = 0;                                   // ReleaseAllDummies
  virtual bool AddFromXFile(const char* path, int index) = 0;  // 21
  virtual bool AddFromChild(int link, int index) = 0;          // 22
  virtual bool AddSubset(int source, int start, int end) = 0;  // 23
  virtual bool Slot24(const char* path, int index) = 0;        // ReloadMotionFromXFile
  virtual void* GetMotion(int index) = 0;                      // 25
  virtual int GetMotionCount() = 0;                            // 26
  virtual void RemoveMotion(int index) = 0;                    // 27
  virtual void Slot28() = 0;                                   // ReleaseAllMotions
  virtual void Slot29() = 0;                                   // UpdateXFileMotions
  virtual bool AddGroup(int motion, int dummySet) = 0;         // 30
  virtual void* GetGroup(int index) = 0;                       // 31
  virtual void Slot32(int index) = 0;                          // RemoveMotionDummyGroup
  virtual int GetGroupCount() = 0;                             // 33
  virtual void Slot34(int motion) = 0;                         // ReleaseCorresponding...
  virtual void Slot35() = 0;                                   // ReleaseAllMotionDummyGroups
  virtual bool SetReferenceSet(const char* path) = 0;          // 36
  virtual bool ReferenceLoaded() = 0;                          // 37
  virtual bool Slot38(void* motion) = 0;                       // MotionFitsToReferenceSet
  virtual bool Slot39(void* set) = 0;                          // InterpolateSetFits...
  virtual void* GetReferenceSet() = 0;                         // 40
  virtual void* GetReferenceInterpolateSet() = 0;              // 41
  virtual void* Slot42() = 0;                                  // ...SkinnedCharacter
  virtual void* Slot43() = 0;                                  // ...ObjectData
  virtual void* GetMotionFromGroup(int group) = 0;             // 44
  virtual void* GetDummyFromGroup(int group) = 0;              // 45
};

// Motion set slots 15 to 25, then fields laid out after Vlt_Channel's in declaration order;
// MotionViewFields reads the first six, so their offsets depend on Vlt_Channel's size and on
// nothing being declared before them.
class MotionView : public Vlt_Channel {
 public:
  virtual void Slot15(const char* name) = 0;            // SetMotionName
  virtual const char* Name() = 0;                       // 16
  virtual void* Envelope() = 0;                         // 17
  virtual float Weight() = 0;                           // 18
  virtual void SetFrame(float frame) = 0;               // 19
  virtual bool HasFrameSource() = 0;                    // 20
  virtual bool HasOwnTimeline() = 0;                    // 21
  virtual void* InterpolateSet() = 0;                   // 22
  virtual Matrix16 CurrentMatrix(int bone) = 0;         // 23
  virtual Quaternion4 CurrentQuaternion(int bone) = 0;  // 24
  virtual void Slot25() = 0;                            // UpdateFromFile

  float loopStart;
  float loopEnd;
  float third;
  float seconds;
  float frames;
  float current;
  // Not read here, but declared so that FileMotionView's fields land after them at the right
  // offsets.
  void* envelope;
  char* name;
};

// Imported motions add slots 26 and 27 after MotionView's 25, and fields after its name pointer;
// MotionViewFilePath reads path directly.
class FileMotionView : public MotionView {
 public:
  virtual void Slot26(const char* path, uint32_t low, uint32_t high) = 0;  // SetSourceFile
  virtual void Reload(const char* path) = 0;                               // 27

  void* interpolateSet;
  char* path;
  uint32_t timeLow;
  uint32_t timeHigh;
};

// Subsets put their own slots at 26 to 28, so slot 27 is Start here but Reload in FileMotionView:
// a motion must be cast to the view that matches its kind.
class SubsetView : public MotionView {
 public:
  virtual int Length() = 0;  // 26
  virtual int Start() = 0;   // 27
  virtual int Source() = 0;  // 28
};

// Dummy set slots follow Vlt_Channel's 15 directly, with no placeholders.
class DummyView : public Vlt_Channel {
 public:
  virtual int Count() = 0;                           // 15
  virtual uint8_t IsDummy(int bone) = 0;             // 16
  virtual void SetIsDummy(int bone, uint8_t f) = 0;  // 17
  virtual const char* Name() = 0;                    // 18
};

// Group slots 15 to 23, then fields in declaration order; owner sits between priority and loopFlag
// and so fixes loopFlag's offset, though nothing reads it.
class GroupView : public Vlt_Channel {
 public:
  virtual const char* MotionName() = 0;      // 15
  virtual const char* DummySetName() = 0;    // 16
  virtual void* Slot17() = 0;                // GetGroupMotion
  virtual void* Slot18() = 0;                // GetGroupDummySet
  virtual int DummySetIndex() = 0;           // 19
  virtual int MotionIndex() = 0;             // 20
  virtual void SetDummySetIndex(int i) = 0;  // 21
  virtual uint8_t Slot22() = 0;              // GetLoopFlag
  virtual void SetLoop(uint8_t loop) = 0;    // 23

  int32_t priority;
  void* owner;
  uint8_t loopFlag;
  int32_t dummySetIndex;
  int32_t motionIndex;
};

// Reference set slots 15 to 21; only 18 and 21 are called, and the rest keep the numbering.
class ReferenceView : public Vlt_Channel {
 public:
  virtual bool Slot15(void* motion) = 0;  // MotionFits
  virtual bool Slot16(void* set) = 0;     // InterpolateSetFits
  virtual void* Slot17() = 0;             // GetInterpolateSet
  virtual void* Character() = 0;          // 18
  virtual void* Slot19() = 0;             // GetObjectData
  virtual Matrix16 Slot20(int bone) = 0;  // GetReferenceMatrix
  virtual int MatrixCount() = 0;          // 21
};

}  // namespace motionslotview

using namespace motionslotview;

namespace {
// Unchecked casts: the channel must be the motion data channel and the pointer a motion set as
// GetMotion returns it, or the slot calls go through another object's table.
DataView* Data(Vlt_Channel* channel) { return static_cast<DataView*>(channel); }
MotionView* Motion(void* motion) { return static_cast<MotionView*>(motion); }
}  // namespace

void MotionViewAddDummySet(Vlt_Channel* d, const char* name) { Data(d)->AddDummySet(name); }
void* MotionViewGetDummySet(Vlt_Channel* d, int index) { return Data(d)->GetDummySet(index); }
int MotionViewGetDummySetCount(Vlt_Channel* d) { return Data(d)->GetDummySetCount(); }
void MotionViewRemoveDummySet(Vlt_Channel* d, int index) { Data(d)->RemoveDummySet(index); }
bool MotionViewAddFromXFile(Vlt_Channel* d, const char* path, int index) {
  return Data(d)->AddFromXFile(path, index);
}
bool MotionViewAddFromChild(Vlt_Channel* d, int link, int index) {
  return Data(d)->AddFromChild(link, index);
}
bool MotionViewAddSubset(Vlt_Channel* d, int source, int start, int end) {
  return Data(d)->AddSubset(source, start, end);
}
void* MotionViewGetMotion(Vlt_Channel* d, int index) { return Data(d)->GetMotion(index); }
int MotionViewGetMotionCount(Vlt_Channel* d) { return Data(d)->GetMotionCount(); }
void MotionViewRemoveMotion(Vlt_Channel* d, int index) { Data(d)->RemoveMotion(index); }
bool MotionViewAddGroup(Vlt_Channel* d, int motion, int dummySet) {
  return Data(d)->AddGroup(motion, dummySet);
}
void* MotionViewGetGroup(Vlt_Channel* d, int index) { return Data(d)->GetGroup(index); }
int MotionViewGetGroupCount(Vlt_Channel* d) { return Data(d)->GetGroupCount(); }
bool MotionViewSetReferenceSet(Vlt_Channel* d, const char* path) {
  return Data(d)->SetReferenceSet(path);
}
bool MotionViewReferenceLoaded(Vlt_Channel* d) { return Data(d)->ReferenceLoaded(); }
void* MotionViewGetReferenceSet(Vlt_Channel* d) { return Data(d)->GetReferenceSet(); }
void* MotionViewGetReferenceInterpolateSet(Vlt_Channel* d) {
  return Data(d)->GetReferenceInterpolateSet();
}
void* MotionViewGetMotionFromGroup(Vlt_Channel* d, int group) {
  return Data(d)->GetMotionFromGroup(group);
}
void* MotionViewGetDummyFromGroup(Vlt_Channel* d, int group) {
  return Data(d)->GetDummyFromGroup(group);
}

const char* MotionViewMotionName(void* m) { return Motion(m)->Name(); }
void* MotionViewEnvelope(void* m) { return Motion(m)->Envelope(); }
float MotionViewWeight(void* m) { return Motion(m)->Weight(); }
void MotionViewSetFrame(void* m, float frame) { Motion(m)->SetFrame(frame); }
bool MotionViewHasFrameSource(void* m) { return Motion(m)->HasFrameSource(); }
bool MotionViewHasOwnTimeline(void* m) { return Motion(m)->HasOwnTimeline(); }
void* MotionViewInterpolateSet(void* m) { return Motion(m)->InterpolateSet(); }
void MotionViewCurrentMatrix(void* m, int bone, float out[16]) {
  // Taken by value through slot 23, then copied out as 64 bytes.
  const Matrix16 matrix = Motion(m)->CurrentMatrix(bone);
  std::memcpy(out, matrix.m, sizeof(matrix.m));
}
void MotionViewCurrentQuaternion(void* m, int bone, float out[4]) {
  const Quaternion4 q = Motion(m)->CurrentQuaternion(bone);
  // Unpacked in x, y, z, w order, so out[3] is w.
  out[0] = q.x;
  out[1] = q.y;
  out[2] = q.z;
  out[3] = q.w;
}
void MotionViewFields(void* m, float out[6]) {
  const MotionView* v = Motion(m);
  // Read straight from the object's memory, not through a slot, in the order the header lists
  // them.
  const float fields[6] = {v->loopStart, v->loopEnd, v->third, v->seconds, v->frames, v->current};
  std::memcpy(out, fields, sizeof(fields));
}
// Precondition: m must be an imported motion, because on a subset the same slot 27 is Start.
void MotionViewReload(void* m, const char* path) { static_cast<FileMotionView*>(m)->Reload(path); }
// Reads the path field directly, so it names the file of the last reload.
const char* MotionViewFilePath(void* m) { return static_cast<FileMotionView*>(m)->path; }
// Only for subsets, whose slots 26 to 28 this view declares.
int MotionViewSubsetLength(void* m) { return static_cast<SubsetView*>(m)->Length(); }
int MotionViewSubsetStart(void* m) { return static_cast<SubsetView*>(m)->Start(); }
int MotionViewSubsetSource(void* m) { return static_cast<SubsetView*>(m)->Source(); }

int DummyViewCount(void* s) { return static_cast<DummyView*>(s)->Count(); }
uint8_t DummyViewIsDummy(void* s, int bone) { return static_cast<DummyView*>(s)->IsDummy(bone); }
void DummyViewSetIsDummy(void* s, int bone, uint8_t flag) {
  static_cast<DummyView*>(s)->SetIsDummy(bone, flag);
}
const char* DummyViewName(void* s) { return static_cast<DummyView*>(s)->Name(); }

const char* GroupViewMotionName(void* g) { return static_cast<GroupView*>(g)->MotionName(); }
const char* GroupViewDummySetName(void* g) { return static_cast<GroupView*>(g)->DummySetName(); }
int GroupViewMotionIndex(void* g) { return static_cast<GroupView*>(g)->MotionIndex(); }
void GroupViewSetDummySetIndex(void* g, int index) {
  static_cast<GroupView*>(g)->SetDummySetIndex(index);
}
int GroupViewDummySetIndex(void* g) { return static_cast<GroupView*>(g)->DummySetIndex(); }
void GroupViewSetLoop(void* g, uint8_t loop) { static_cast<GroupView*>(g)->SetLoop(loop); }
// Field reads with no slot, so a moved field shows up as a different number.
int GroupViewPriorityField(void* g) { return static_cast<GroupView*>(g)->priority; }
uint8_t GroupViewLoopField(void* g) { return static_cast<GroupView*>(g)->loopFlag; }

void* ReferenceViewCharacter(void* r) { return static_cast<ReferenceView*>(r)->Character(); }
int ReferenceViewMatrixCount(void* r) { return static_cast<ReferenceView*>(r)->MatrixCount(); }
