/*
 * A channel with no motion data of its own that presents the motion dummy groups of its Advanced
 * Motion Data children as one list. It reuses the data channel's class but declares a single child
 * slot for data channels in place of the motion set slot. It stores only its engine block, and it
 * frees nothing on load, since its content lives in the children. Group lookups walk the children
 * in order, and the reference set comes from the first child present.
 */
#include "Vco_AdvancedMotionDataCombiner.h"

#include <cstdio>

#include "Vexilon.h"

namespace {

void DeclarePosition(Vlt_Channel* channel) {
  channel->SetChildCreationCount(1);
  ChildCreation data;
  std::snprintf(data.acceptedType.name, sizeof(data.acceptedType.name), "%s",
                "Advanced Motion Data");
  data.acceptedType.typeGuid = VCO_ADVANCEDMOTIONDATA_GUID;
  data.requestLink = -1;
  data.createDefaultChild = 0;
  std::snprintf(data.linkName, sizeof(data.linkName), "%s", "Advanced Motion Data");
  channel->SetChildCreateType(data, 0);
}

}  // namespace

Vco_AdvancedMotionDataCombiner::Vco_AdvancedMotionDataCombiner() {
  SetChannelName("Advanced Motion Data Combiner");
  // The base constructor has already set its own channel name and motion set slot; both are
  // overwritten here.
  DeclarePosition(this);
}

Vco_AdvancedMotionDataCombiner::Vco_AdvancedMotionDataCombiner(
    const Vco_AdvancedMotionDataCombiner& other)
    : Vco_AdvancedMotionData(other) {
  SetChannelName(other.GetChannelName());
  // The base copy has set up the data channel's slot again, so the child slot is declared anew
  // here.
  DeclarePosition(this);
}

Vco_AdvancedMotionDataCombiner& Vco_AdvancedMotionDataCombiner::operator=(
    const Vco_AdvancedMotionDataCombiner& other) {
  Vco_AdvancedMotionData::operator=(other);
  return *this;
}

Vco_AdvancedMotionDataCombiner::~Vco_AdvancedMotionDataCombiner() = default;

bool Vco_AdvancedMotionDataCombiner::SaveChannel(VltFileSaver* saver) {
  // Only the engine block is written, without the base class's lists or reference set.
  return Vlt_Channel::SaveChannel(saver);
}

bool Vco_AdvancedMotionDataCombiner::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  // This calls the combiner's own Release, which frees nothing.
  Release();
  return true;
}

// Overriding Release makes loading, and the inherited operator= that calls Release, leave
// everything in place.
void Vco_AdvancedMotionDataCombiner::Release() {}

Vco_AdvancedMotionDataCombiner::MotionDummyGroup*
Vco_AdvancedMotionDataCombiner::GetMotionDummyGroup(int index) {
  int before = 0;
  // Groups are numbered across children in child order, with null children skipped. With 3 groups
  // in the first child and 2 in the second, index 4 gives 4 - 0 = 4, which is not below 3; then 4
  // - 3 = 1, which is below 2, so the result is the second child's group 1.
  for (int i = 0; i < GetChildCount(); ++i) {
    auto* child = static_cast<Vco_AdvancedMotionData*>(GetChild(i));
    if (child == nullptr) continue;
    const int count = child->GetMotionDummyGroupCount();
    if (index - before < count) return child->GetMotionDummyGroup(index - before);
    before += count;
  }
  return nullptr;
}

int Vco_AdvancedMotionDataCombiner::GetMotionDummyGroupCount() {
  int sum = 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    auto* child = static_cast<Vco_AdvancedMotionData*>(GetChild(i));
    if (child != nullptr) sum += child->GetMotionDummyGroupCount();
  }
  return sum;
}

Vco_AdvancedMotionDataCombiner::ReferenceSet* Vco_AdvancedMotionDataCombiner::GetReferenceSet() {
  // The first non-null child answers, even when its own reference set is null.
  for (int i = 0; i < GetChildCount(); ++i) {
    auto* child = static_cast<Vco_AdvancedMotionData*>(GetChild(i));
    if (child != nullptr) return child->GetReferenceSet();
  }
  return nullptr;
}

Vco_AdvancedMotionDataCombiner::MotionSet*
Vco_AdvancedMotionDataCombiner::GetMotionFromMotionDummyGroup(int index) {
  MotionDummyGroup* group = GetMotionDummyGroup(index);
  // The group resolves its motion itself, because its indices point into the child that owns it,
  // not into this channel's lists.
  return group != nullptr ? group->GetGroupMotion() : nullptr;
}

Vco_AdvancedMotionDataCombiner::DummySet*
Vco_AdvancedMotionDataCombiner::GetDummyFromMotionDummyGroup(int index) {
  MotionDummyGroup* group = GetMotionDummyGroup(index);
  return group != nullptr ? group->GetGroupDummySet() : nullptr;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_AdvancedMotionDataCombiner(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Advanced Motion Data Combiner",
                           VCO_ADVANCEDMOTIONDATACOMBINER_GUID, VCO_ADVANCEDMOTIONDATA_GUID, 0);
}
