/*
 * Pairs a motion and a dummy set of the owning motion data channel by index, together with a loop
 * flag and a priority, and stores these four as tagged records after the base channel's record.
 * The names shown for the pair are looked up through the owner on each call, so they follow
 * whatever the indices currently point at.
 */
#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "Vco_AdvancedMotionData.h"
#include "VltFileLoader.h"

using MotionDummyGroup = Vco_AdvancedMotionData::MotionDummyGroup;

namespace {
// Shown when a group's motion or dummy set is missing or has no name.
constexpr const char kNoName[] = "No Name";
}

MotionDummyGroup::MotionDummyGroup(Vco_AdvancedMotionData* owner, int motionIndex,
                                   int dummySetIndex)
    : priority_(0),
      owner_(owner),
      loopFlag_(0),
      dummySetIndex_(dummySetIndex),
      motionIndex_(motionIndex) {
  motiondata::Adopt(this, owner);
}

// Both indices start at -1, and priority and loop start at 0 until they are set or loaded.
MotionDummyGroup::MotionDummyGroup(Vco_AdvancedMotionData* owner)
    : MotionDummyGroup(owner, -1, -1) {}

const char* MotionDummyGroup::GetMotionName() {
  MotionSet* motion = GetGroupMotion();
  const char* name = motion != nullptr ? motion->GetMotionName() : nullptr;
  return name != nullptr ? name : kNoName;
}

const char* MotionDummyGroup::GetDummySetName() {
  DummySet* set = GetGroupDummySet();
  const char* name = set != nullptr ? set->GetDummySetName() : nullptr;
  return name != nullptr ? name : kNoName;
}

// Null without an owner; otherwise the index is passed as it stands to the owner's lookup.
Vco_AdvancedMotionData::MotionSet* MotionDummyGroup::GetGroupMotion() {
  return owner_ != nullptr ? owner_->GetMotion(motionIndex_) : nullptr;
}
Vco_AdvancedMotionData::DummySet* MotionDummyGroup::GetGroupDummySet() {
  return owner_ != nullptr ? owner_->GetDummySet(dummySetIndex_) : nullptr;
}
int MotionDummyGroup::GetDummySetIndex() { return dummySetIndex_; }
int MotionDummyGroup::GetMotionIndex() { return motionIndex_; }
void MotionDummyGroup::SetDummySetIndex(int index) { dummySetIndex_ = index; }
uint8_t MotionDummyGroup::GetLoopFlag() { return loopFlag_; }
void MotionDummyGroup::SetLoopFlag(uint8_t loop) { loopFlag_ = loop; }

bool MotionDummyGroup::SaveChannel(VltFileSaver* saver) {
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  out.Int(motionrecord::kGroupMotion, motionIndex_);
  out.Int(motionrecord::kGroupDummySet, dummySetIndex_);
  out.Byte(motionrecord::kGroupLoop, loopFlag_);
  out.Int(motionrecord::kGroupPriority, priority_);
  return true;
}

// Each record is optional: a missing tag keeps the value the constructor or an earlier call gave.
bool MotionDummyGroup::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  vcodec::FileBlockReader in(loader);
  if (in.Has(motionrecord::kGroupMotion)) in.ReadInt(&motionIndex_);
  if (in.Has(motionrecord::kGroupDummySet)) in.ReadInt(&dummySetIndex_);
  if (in.Has(motionrecord::kGroupLoop)) in.ReadByte(&loopFlag_);
  if (in.Has(motionrecord::kGroupPriority)) in.ReadInt(&priority_);
  return true;
}
