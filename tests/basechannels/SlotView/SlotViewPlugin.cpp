// Slot numbers count on from Vlt_Channel's 15; every slot a caller does not use is a placeholder
// that keeps the count.
#include "SlotView.h"

#include <cstring>

#include "Vlt_Channel.h"

// The views have external linkage on purpose: in an anonymous namespace an optimising compiler
// knows that no object of these abstract classes can exist in this library, and binds their
// calls to the pure virtual stub instead of the channel's own slot.
namespace slotview {

// Returned by value from the matrix slots and copied out as the 16 floats the C interface hands
// back.
struct Matrix16 {
  float m[16];
};
struct Quaternion4 {
  float x, y, z, w;
};

// Never instantiated: a channel is cast to this view. Each pure virtual's position after
// Vlt_Channel's own slots fixes the slot it calls, so the placeholders must keep their count and
// order.
class EnvelopeView : public Vlt_Channel {
 public:
  virtual void Slot15() = 0;
  virtual void Slot16() = 0;
  virtual void Slot17() = 0;
  virtual void Slot18() = 0;
  virtual void Slot19() = 0;
  virtual void Slot20() = 0;
  virtual void Slot21() = 0;
  virtual void Clear() = 0;  // 22
  virtual void Slot23() = 0;
  virtual void Slot24() = 0;
  virtual int Find(float frame) = 0;  // 25
  virtual int Add(float frame) = 0;   // 26
  virtual void Slot27() = 0;
  virtual void SetValue(int key, float value) = 0;               // 28
  virtual void Move(int key, float frame) = 0;                   // 29
  // Called with the key, 0 and 1.0, the arguments SlotViewEnvelopeFirstKeyCall passes.
  virtual void AfterFirstKey(int key, int zero, float one) = 0;  // 30
  virtual void Slot31() = 0;
  virtual void Slot32() = 0;
  virtual void Slot33() = 0;
  virtual void Slot34() = 0;
  virtual void Slot35() = 0;
  virtual void Slot36() = 0;
  virtual float Value(float frame) = 0;  // 37
};

// Only slots up to 17 are called, so the view ends there.
class ValueView : public Vlt_Channel {
 public:
  virtual float Get() = 0;  // 15
  virtual void Slot16() = 0;
  virtual void Set(float value) = 0;  // 17
};

// Only slot 25 is called; slots 15 to 24 are held by placeholders.
class TickView : public Vlt_Channel {
 public:
  virtual void Slot15() = 0;
  virtual void Slot16() = 0;
  virtual void Slot17() = 0;
  virtual void Slot18() = 0;
  virtual void Slot19() = 0;
  virtual void Slot20() = 0;
  virtual void Slot21() = 0;
  virtual void Slot22() = 0;
  virtual void Slot23() = 0;
  virtual void Slot24() = 0;
  virtual float FrameTime() = 0;  // 25
};

// Declares slots only up to 46, the highest one called.
class InterpolateSetView : public Vlt_Channel {
 public:
  virtual Matrix16 GetMatrix(int bone) = 0;                       // 15
  virtual Matrix16 GetMatrixFromTime(float frame, int bone) = 0;  // 16
  virtual bool IsValidMatrix(int bone) = 0;                       // 17
  virtual void Slot18() = 0;
  virtual void Slot19() = 0;
  virtual void Slot20() = 0;
  virtual void Slot21() = 0;
  virtual void SetEndFrame(float frame) = 0;  // 22
  virtual float GetEndFrame() = 0;            // 23
  virtual void Slot24() = 0;
  virtual void Slot25() = 0;
  virtual void Slot26() = 0;
  virtual void Slot27() = 0;
  virtual void Slot28() = 0;
  virtual void Slot29() = 0;
  virtual void Slot30() = 0;
  virtual int GetMatrixCount() = 0;                 // 31
  virtual const char* GetMatrixName(int bone) = 0;  // 32
  virtual void Slot33() = 0;
  virtual void Slot34() = 0;
  virtual void Slot35() = 0;
  virtual Quaternion4 GetCurrentSlerpQuaterion(int bone) = 0;  // 36
  virtual void Slot37() = 0;
  virtual void Slot38() = 0;
  virtual void Slot39() = 0;
  virtual void Slot40() = 0;
  virtual void Slot41() = 0;
  virtual void Slot42() = 0;
  virtual void Slot43() = 0;
  virtual void Slot44() = 0;
  virtual void Slot45() = 0;
  virtual uint32_t GetHighestFrameOfQueternion(int bone) = 0;  // 46
};

}  // namespace slotview

using namespace slotview;

namespace {

// The cast changes only the static type; the call dispatches through the channel's own virtual
// table at the view's slot.
EnvelopeView* Envelope(Vlt_Channel* c) { return static_cast<EnvelopeView*>(c); }
InterpolateSetView* Set(Vlt_Channel* c) { return static_cast<InterpolateSetView*>(c); }

}  // namespace

SLOT_VIEW_API void SlotViewEnvelopeClear(Vlt_Channel* e) { Envelope(e)->Clear(); }
SLOT_VIEW_API int SlotViewEnvelopeFind(Vlt_Channel* e, float frame) {
  return Envelope(e)->Find(frame);
}
SLOT_VIEW_API int SlotViewEnvelopeAdd(Vlt_Channel* e, float frame) {
  return Envelope(e)->Add(frame);
}
SLOT_VIEW_API void SlotViewEnvelopeSetValue(Vlt_Channel* e, int key, float value) {
  Envelope(e)->SetValue(key, value);
}
SLOT_VIEW_API void SlotViewEnvelopeMove(Vlt_Channel* e, int key, float frame) {
  Envelope(e)->Move(key, frame);
}
SLOT_VIEW_API void SlotViewEnvelopeFirstKeyCall(Vlt_Channel* e, int key) {
  Envelope(e)->AfterFirstKey(key, 0, 1.0f);
}
SLOT_VIEW_API float SlotViewEnvelopeValue(Vlt_Channel* e, float frame) {
  return Envelope(e)->Value(frame);
}

SLOT_VIEW_API float SlotViewValueGet(Vlt_Channel* v) { return static_cast<ValueView*>(v)->Get(); }
SLOT_VIEW_API void SlotViewValueSet(Vlt_Channel* v, float value) {
  static_cast<ValueView*>(v)->Set(value);
}

SLOT_VIEW_API float SlotViewTickFrameTime(Vlt_Channel* t) {
  return static_cast<TickView*>(t)->FrameTime();
}

// The slot's result is copied into the caller's 16 floats.
SLOT_VIEW_API void SlotViewSetGetMatrix(Vlt_Channel* s, int bone, float out[16]) {
  const Matrix16 m = Set(s)->GetMatrix(bone);
  std::memcpy(out, m.m, sizeof(m.m));
}
SLOT_VIEW_API void SlotViewSetGetMatrixFromTime(Vlt_Channel* s, float frame, int bone,
                                                float out[16]) {
  const Matrix16 m = Set(s)->GetMatrixFromTime(frame, bone);
  std::memcpy(out, m.m, sizeof(m.m));
}
SLOT_VIEW_API bool SlotViewSetIsValidMatrix(Vlt_Channel* s, int bone) {
  return Set(s)->IsValidMatrix(bone);
}
SLOT_VIEW_API void SlotViewSetSetEndFrame(Vlt_Channel* s, float frame) {
  Set(s)->SetEndFrame(frame);
}
SLOT_VIEW_API float SlotViewSetGetEndFrame(Vlt_Channel* s) { return Set(s)->GetEndFrame(); }
SLOT_VIEW_API int SlotViewSetGetMatrixCount(Vlt_Channel* s) { return Set(s)->GetMatrixCount(); }
SLOT_VIEW_API const char* SlotViewSetGetMatrixName(Vlt_Channel* s, int bone) {
  return Set(s)->GetMatrixName(bone);
}
// Copied out in x, y, z, w order, matching Quaternion4's layout.
SLOT_VIEW_API void SlotViewSetGetCurrentSlerpQuaterion(Vlt_Channel* s, int bone, float out[4]) {
  const Quaternion4 q = Set(s)->GetCurrentSlerpQuaterion(bone);
  out[0] = q.x;
  out[1] = q.y;
  out[2] = q.z;
  out[3] = q.w;
}
SLOT_VIEW_API uint32_t SlotViewSetGetHighestFrameOfQueternion(Vlt_Channel* s, int bone) {
  return Set(s)->GetHighestFrameOfQueternion(bone);
}
