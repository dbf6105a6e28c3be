/*
 * A channel that keeps the motions for one skinned model: a reference set, plus lists of motion
 * sets, dummy sets and groups. Motion sets are imported from a file, taken from a linked child, or
 * cut as a frame range of another motion. A group pairs a motion with a dummy set by their
 * indices. Because groups and subset motions hold indices, removing a motion or a group leaves a
 * null hole in its list rather than closing the gap, and the stored record keeps those holes. A
 * reference set must be loaded before dummy sets or imported motions can be added, and loading a
 * new one resets the dummy sets to a single set sized to its matrix count. Copying goes through a
 * save into memory and a load back.
 */
#include "Vco_AdvancedMotionData.h"

#include <cstdio>

#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "MotionImport.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "VltFileLoader.h"
#include "VltFileSaver.h"
#include "Vlt_ChannelGroup.h"
#include "platform/Platform.h"

namespace {

template <class T>
T* Entry(const Vlt_List& list, int index) {
  return static_cast<T*>(list.GetItem(index));
}

// Deletes every entry and empties the list.
template <class T>
void DeleteAll(Vlt_List* list) {
  // delete on a hole does nothing, so lists with holes are emptied the same way.
  for (int i = 0; i < list->GetItemCount(); ++i) delete Entry<T>(*list, i);
  list->ClearItems();
}

}  // namespace

Vco_AdvancedMotionData::Vco_AdvancedMotionData() : referenceSet_(nullptr) {
  SetChannelName("Advanced Motion Data");
  // One child slot, which accepts a matrix interpolate set and is listed under the name Motion
  // Sets.
  SetChildCreationCount(1);
  ChildCreation motions;
  std::snprintf(motions.acceptedType.name, sizeof(motions.acceptedType.name), "%s", "MotionSet");
  motions.acceptedType.typeGuid = VCO_MATRIXINTERPOLATESET_GUID;
  motions.requestLink = -1;
  std::snprintf(motions.linkName, sizeof(motions.linkName), "%s", "Motion Sets");
  SetChildCreateType(motions, 0);
}

Vco_AdvancedMotionData::Vco_AdvancedMotionData(const Vco_AdvancedMotionData& other)
    : Vco_AdvancedMotionData() {
  // These are set before the assignment because it builds its saver, loader and channel group from
  // engine.
  engine = other.engine;
  dllInstance = other.dllInstance;
  *this = other;
}

Vco_AdvancedMotionData& Vco_AdvancedMotionData::operator=(const Vco_AdvancedMotionData& other) {
  if (&other == this) return *this;
  // Everything this object held goes first, the reference set included, so LoadContent fills empty
  // lists.
  Release();
  delete referenceSet_;
  referenceSet_ = nullptr;
  // Through the stored record: every object is rebuilt as loading builds it, owned by this one.
  auto& source = const_cast<Vco_AdvancedMotionData&>(other);
  VltFileSaver saver(engine);
  saver.OpenMemory();
  source.SaveContent(&saver);
  VltFileLoader loader(engine);
  loader.SetBuffer(saver.GetBuffer(), saver.GetBufferSize(), false);
  Vlt_ChannelGroup context(engine);
  LoadContent(&loader, &context);
  // The memory buffer belongs to the saver, so it is closed only after LoadContent has finished
  // reading from it.
  saver.CloseMemory();
  return *this;
}

Vco_AdvancedMotionData::~Vco_AdvancedMotionData() {
  // Unlike Release, the destructor also deletes the reference set.
  ReleaseAllDummies();
  ReleaseAllMotionDummyGroups();
  ReleaseAllMotions();
  delete referenceSet_;
}

void Vco_AdvancedMotionData::Release() {
  // Only the three lists are emptied; the reference set stays.
  ReleaseAllDummies();
  ReleaseAllMotionDummyGroups();
  ReleaseAllMotions();
}

// ---------------------------------------------------------------- dummy sets

void Vco_AdvancedMotionData::AddDummySet(const char* name) {
  if (referenceSet_ == nullptr) {
    if (engine != nullptr)
      engine->showErrorMessage_("AddDummySet: no reference set is loaded; no dummy set added");
    return;
  }
  // The new set gets one entry per reference matrix.
  dummySets_.AddItem(new DummySet(this, referenceSet_->GetReferenceMatrixCount(), name));
}

Vco_AdvancedMotionData::DummySet* Vco_AdvancedMotionData::GetDummySet(int index) {
  return Entry<DummySet>(dummySets_, index);
}

int Vco_AdvancedMotionData::GetDummySetCount() { return dummySets_.GetItemCount(); }

void Vco_AdvancedMotionData::RemoveDummySet(int index) {
  // An index out of range is ignored.
  if (index < 0 || index >= dummySets_.GetItemCount()) return;
  DummySet* removed = Entry<DummySet>(dummySets_, index);
  dummySets_.RemoveItem(index);
  // Nothing refers to a dummy set by pointer (groups hold indices), so the list's owner deletes it.
  delete removed;
}

void Vco_AdvancedMotionData::ReleaseAllDummies() { DeleteAll<DummySet>(&dummySets_); }

// ---------------------------------------------------------------- motions

namespace {

// Index -1: the first hole or the end. Any other index replaces what is there (the list grows
// with holes to reach it). False, with the motion deleted, for an index below -1 or a list that
// cannot grow to it.
bool Place(Vlt_List* motions, Vco_AdvancedMotionData::MotionSet* motion, int index) {
  if (index == -1) {
    motions->AddItemOrNULL(motion);
    return true;
  }
  if (index < -1) {
    delete motion;
    return false;
  }
  // Whatever held the slot is deleted first, so a group that named that index now finds the new
  // motion. The read-back below shows whether SetItem reached the index.
  delete Entry<Vco_AdvancedMotionData::MotionSet>(*motions, index);
  motions->SetItem(nullptr, index);
  motions->SetItem(motion, index);
  if (motions->GetItem(index) != motion) {
    delete motion;
    return false;
  }
  return true;
}

}  // namespace

bool Vco_AdvancedMotionData::AddNewMotionFromXFile(const char* path, int index) {
  // Without a reference set nothing can tell whether the motion fits: refused.
  if (referenceSet_ == nullptr) {
    if (engine != nullptr)
      engine->showErrorMessage_("AddNewMotionFromXFile: no reference set is loaded");
    return false;
  }
  FileMotionSet* motion = motionimport::ImportMotion(this, path);
  // A failed import returns null, so false is returned and nothing is added.
  if (motion == nullptr) return false;
  // MotionFits may already have shown its own messages or questions; this box follows any refusal.
  if (!referenceSet_->MotionFits(motion)) {
    vplat::messageBox(nullptr,
                      "Motion doesn't fit to the Reference Set. It therefore could not be imported",
                      "Motion could not be imported", vplat::Buttons::Ok, vplat::Icon::Error);
    delete motion;
    return false;
  }
  return Place(&motions_, motion, index);
}

bool Vco_AdvancedMotionData::AddNewMotionFromChild(int linkIndex, int index) {
  // A link motion is placed without any fit check.
  return Place(&motions_, new LinkMotionSet(this, linkIndex), index);
}

bool Vco_AdvancedMotionData::AddNewSubsetMotion(int source, int startFrame, int endFrame) {
  // Only an imported motion can be a source: a link or subset motion has no keys of its own.
  if (dynamic_cast<FileMotionSet*>(GetMotion(source)) == nullptr) return false;
  // The subset goes to the first hole or the end, and the frame bounds are stored exactly as
  // passed.
  motions_.AddItemOrNULL(new SubsetMotionSet(this, source, startFrame, endFrame));
  return true;
}

bool Vco_AdvancedMotionData::ReloadMotionFromXFile(const char* path, int index) {
  auto* motion = dynamic_cast<FileMotionSet*>(GetMotion(index));
  // Only an imported motion can be reloaded; a hole or any other kind returns false.
  if (motion == nullptr) return false;
  motion->ReloadFromFile(path);
  return true;
}

Vco_AdvancedMotionData::MotionSet* Vco_AdvancedMotionData::GetMotion(int index) {
  return Entry<MotionSet>(motions_, index);
}

int Vco_AdvancedMotionData::GetMotionCount() { return motions_.GetItemCount(); }

void Vco_AdvancedMotionData::RemoveMotion(int index) {
  MotionSet* motion = GetMotion(index);
  if (motion == nullptr) return;
  delete motion;
  // The slot is nulled rather than removed, so later motions keep the indices that groups and
  // subsets hold. The groups of this motion are removed with it.
  motions_.SetItem(nullptr, index);
  ReleaseCorrespondingMotionDummyGroups(index);
}

void Vco_AdvancedMotionData::ReleaseAllMotions() { DeleteAll<MotionSet>(&motions_); }

void Vco_AdvancedMotionData::UpdateXFileMotions() {
  for (int i = 0; i < motions_.GetItemCount(); ++i) {
    MotionSet* motion = GetMotion(i);
    if (motion != nullptr) motion->UpdateFromFile();
  }
}

// ---------------------------------------------------------------- groups

bool Vco_AdvancedMotionData::AddNewMotionDummyGroup(int motionIndex, int dummySetIndex) {
  // Both targets must exist when the group is made, and the group keeps only their indices.
  if (GetMotion(motionIndex) == nullptr || GetDummySet(dummySetIndex) == nullptr) return false;
  groups_.AddItemOrNULL(new MotionDummyGroup(this, motionIndex, dummySetIndex));
  return true;
}

Vco_AdvancedMotionData::MotionDummyGroup* Vco_AdvancedMotionData::GetMotionDummyGroup(int index) {
  return Entry<MotionDummyGroup>(groups_, index);
}

void Vco_AdvancedMotionData::RemoveMotionDummyGroup(int index) {
  MotionDummyGroup* group = GetMotionDummyGroup(index);
  if (group == nullptr) return;
  delete group;
  groups_.SetItem(nullptr, index);
}

int Vco_AdvancedMotionData::GetMotionDummyGroupCount() { return groups_.GetItemCount(); }

void Vco_AdvancedMotionData::ReleaseCorrespondingMotionDummyGroups(int motionIndex) {
  // RemoveMotionDummyGroup only nulls the slot, so the count and i stay valid while this loop
  // removes groups.
  for (int i = 0; i < groups_.GetItemCount(); ++i) {
    MotionDummyGroup* group = GetMotionDummyGroup(i);
    if (group != nullptr && group->motionIndex_ == motionIndex) RemoveMotionDummyGroup(i);
  }
}

void Vco_AdvancedMotionData::ReleaseAllMotionDummyGroups() {
  DeleteAll<MotionDummyGroup>(&groups_);
}

Vco_AdvancedMotionData::MotionSet* Vco_AdvancedMotionData::GetMotionFromMotionDummyGroup(
    int groupIndex) {
  MotionDummyGroup* group = GetMotionDummyGroup(groupIndex);
  return group != nullptr ? GetMotion(group->motionIndex_) : nullptr;
}

Vco_AdvancedMotionData::DummySet* Vco_AdvancedMotionData::GetDummyFromMotionDummyGroup(
    int groupIndex) {
  MotionDummyGroup* group = GetMotionDummyGroup(groupIndex);
  return group != nullptr ? GetDummySet(group->dummySetIndex_) : nullptr;
}

// ---------------------------------------------------------------- reference set

bool Vco_AdvancedMotionData::SetReferenceSet(const char* path) {
  // The old set is deleted before the import. A failed import therefore leaves no reference set,
  // and the dummy sets stay as they were.
  delete referenceSet_;
  referenceSet_ = motionimport::ImportReference(this, path);
  if (referenceSet_ == nullptr) return false;
  // On success every dummy set is replaced by one named Main Motion, sized to the new matrix
  // count. Groups are not touched.
  ReleaseAllDummies();
  dummySets_.AddItem(new DummySet(this, referenceSet_->GetReferenceMatrixCount(), "Main Motion"));
  return true;
}

bool Vco_AdvancedMotionData::GetIfReferenceSetIsLoaded() { return referenceSet_ != nullptr; }

bool Vco_AdvancedMotionData::MotionFitsToReferenceSet(MotionSet* motion) {
  // With no reference set the answer is no fit, and no message is shown.
  return referenceSet_ != nullptr && referenceSet_->MotionFits(motion);
}

bool Vco_AdvancedMotionData::InterpolateSetFitsToReferenceSet(Vco_DX8_MatrixInterpolateSet* set) {
  return referenceSet_ != nullptr && referenceSet_->InterpolateSetFits(set);
}

Vco_AdvancedMotionData::ReferenceSet* Vco_AdvancedMotionData::GetReferenceSet() {
  return referenceSet_;
}

Vco_DX8_MatrixInterpolateSet* Vco_AdvancedMotionData::GetReferenceSetInterpolateSet() {
  return referenceSet_ != nullptr ? referenceSet_->GetInterpolateSet() : nullptr;
}

Vco_DX8_SkinnedCharacter* Vco_AdvancedMotionData::GetReferenceSetSkinnedCharacter() {
  return referenceSet_ != nullptr ? referenceSet_->GetSkinnedCharacter() : nullptr;
}

Vco_DX8_ObjectDataChannel* Vco_AdvancedMotionData::GetReferenceSetObjectData() {
  return referenceSet_ != nullptr ? referenceSet_->GetObjectData() : nullptr;
}

const char* Vco_AdvancedMotionData::GetMatrixName(int bone) {
  Vco_DX8_MatrixInterpolateSet* set = GetReferenceSetInterpolateSet();
  return set != nullptr ? set->GetMatrixName(bone) : nullptr;
}

bool Vco_AdvancedMotionData::IsValidMatrix(int bone) {
  Vco_DX8_MatrixInterpolateSet* set = GetReferenceSetInterpolateSet();
  return set != nullptr && set->IsValidMatrix(bone);
}

// ---------------------------------------------------------------- the stored record

bool Vco_AdvancedMotionData::SaveChannel(VltFileSaver* saver) {
  // The engine block comes first, and LoadChannel reads the same order.
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  SaveContent(saver);
  return true;
}

bool Vco_AdvancedMotionData::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  // The lists are emptied before reading because LoadContent appends to them. The reference set is
  // replaced only if the record holds one.
  Release();
  LoadContent(loader, group);
  return true;
}

namespace {

// One list: its count (holes included), then per entry its tag and record, or the hole's tag.
template <class T>
void SaveEntries(vcodec::FileBlockWriter<VltFileSaver>& out, VltFileSaver* saver,
                 const Vlt_List& list, const char* countTag, const char* entryTag,
                 const char* holeTag) {
  // The count includes holes, and each slot writes exactly one tag. For example, the list [A,
  // hole, B] stores 3, then entry A, the hole tag, then entry B.
  out.Int(countTag, list.GetItemCount());
  for (int i = 0; i < list.GetItemCount(); ++i) {
    T* entry = Entry<T>(list, i);
    out.Marker(entry != nullptr ? entryTag : holeTag);
    if (entry != nullptr) entry->SaveChannel(saver);
  }
}

}  // namespace

void Vco_AdvancedMotionData::SaveContent(VltFileSaver* saver) {
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  if (referenceSet_ != nullptr) {
    out.Marker(motionrecord::kReference);
    referenceSet_->SaveChannel(saver);
  }
  SaveEntries<MotionSet>(out, saver, motions_, motionrecord::kMotionCount, motionrecord::kMotion,
                         motionrecord::kMotionHole);
  SaveEntries<DummySet>(out, saver, dummySets_, motionrecord::kDummySetCount,
                        motionrecord::kDummySet, motionrecord::kDummySetHole);
  SaveEntries<MotionDummyGroup>(out, saver, groups_, motionrecord::kGroupCount,
                                motionrecord::kGroup, motionrecord::kGroupHole);
}

namespace {

// The rounds of one list: count entries announced by `entry` (a record that `load` reads and
// answers, null when it is of no kind this reader knows) or `hole`. A round that finds neither
// tag consumes nothing, so every later round would find nothing either: the rounds end there,
// however large the stored count.
template <class Load>
void LoadEntries(vcodec::FileBlockReader& in, Vlt_List* list, int32_t count, const char* entry,
                 const char* hole, Load load) {
  // Each round adds one slot, holes included, so restored indices match the saved ones. An entry
  // whose load returns null adds no slot.
  for (int32_t round = 0; round < count; ++round) {
    if (in.Has(entry)) {
      void* item = load();
      if (item != nullptr) list->AddItem(item);
    } else if (in.Has(hole)) {
      list->AddItem(nullptr);
    } else {
      break;
    }
  }
}

}  // namespace

void Vco_AdvancedMotionData::LoadContent(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  vcodec::FileBlockReader in(loader);
  if (in.Has(motionrecord::kReference)) {
    // The new reference set is read completely before the old one is deleted.
    auto* reference = new ReferenceSet(this);
    reference->LoadChannel(loader, group);
    delete referenceSet_;
    referenceSet_ = reference;
  }
  int32_t count = 0;
  // Each list is read only when both its count tag and its value are present; count is reused for
  // all three lists.
  if (in.Has(motionrecord::kMotionCount) && in.ReadInt(&count)) {
    LoadEntries(in, &motions_, count, motionrecord::kMotion, motionrecord::kMotionHole,
                [&]() -> void* {
                  MotionSet* motion = nullptr;
                  // CheckHeader with false looks at the kind tag, and the chosen motion's
                  // LoadChannel then reads that tag itself.
                  if (loader->CheckHeader(motionrecord::kFileMotion, false)) {
                    motion = new FileMotionSet(this);
                  } else if (loader->CheckHeader(motionrecord::kLinkMotion, false)) {
                    // -1 stands until LoadChannel reads the stored link index.
                    motion = new LinkMotionSet(this, -1);
                  } else if (loader->CheckHeader(motionrecord::kSubsetMotion, false)) {
                    motion = new SubsetMotionSet(this);
                  } else {
                    // Its data stays where it is: the next round looks for the next entry's
                    // tag right there.
                    if (engine != nullptr)
                      engine->showErrorMessage_(
                          "Advanced Motion Data: motion set of an unknown kind skipped");
                    return nullptr;
                  }
                  motion->LoadChannel(loader, group);
                  return motion;
                });
  }
  if (in.Has(motionrecord::kDummySetCount) && in.ReadInt(&count)) {
    LoadEntries(in, &dummySets_, count, motionrecord::kDummySet, motionrecord::kDummySetHole,
                [&]() -> void* {
                  // A count of 0 and an empty name stand until LoadChannel reads the stored ones.
                  auto* set = new DummySet(this, 0, "");
                  set->LoadChannel(loader, group);
                  return set;
                });
  }
  if (in.Has(motionrecord::kGroupCount) && in.ReadInt(&count)) {
    LoadEntries(in, &groups_, count, motionrecord::kGroup, motionrecord::kGroupHole,
                [&]() -> void* {
                  auto* entry = new MotionDummyGroup(this);
                  entry->LoadChannel(loader, group);
                  return entry;
                });
  }
}

// Plugin entry point that returns a new, empty data channel.
VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_AdvancedMotionData(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Advanced Motion Data", VCO_ADVANCEDMOTIONDATA_GUID,
                           VCO_ADVANCEDMOTIONDATA_GUID, 0);
}
