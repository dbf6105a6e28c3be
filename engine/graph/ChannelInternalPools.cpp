// The pool bookkeeping of ChannelInternal: a channel's membership names, the pools a pool user
// draws from, and the entries that name the members it stands for.
#include <vector>

#include "ChannelInternal.h"
#include "ChannelPoolManagement.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "VltGuid.h"
#include "VltText.h"
#include "Vlt_String.h"
#include "graph/ChannelPoolInfo.h"

namespace {

// Case-insensitive linear search that skips null slots and returns the index of the first match,
// or -1. For example, names ["Sound@Fx"] and path "sound@fx" give 0.
int FindName(const Vlt_List& names, const char* path) {
  for (int i = 0; i < names.GetItemCount(); ++i) {
    const Vlt_String* name = static_cast<const Vlt_String*>(names.GetItem(i));
    if (name != nullptr && vlt::EqualNoCase(name->GetString(), path)) return i;
  }
  return -1;
}

// Stores an owned heap copy, so the caller's text may go away afterwards. Because a path already
// present in any letter case is ignored, each list holds at most one copy of a name.
void AddName(Vlt_List& names, const char* path) {
  if (FindName(names, path) >= 0) return;
  Vlt_String* copy = new Vlt_String();
  copy->SetString(path);
  names.AddItem(copy);
}

// The stored copy is deleted before its slot is removed, and a path that is not found is a no-op.
// Only the first match goes, which is enough because AddName never stores a second one.
void RemoveName(Vlt_List& names, const char* path) {
  const int i = FindName(names, path);
  if (i < 0) return;
  delete static_cast<Vlt_String*>(names.GetItem(i));
  names.RemoveItem(i);
}

// Gives null when the channel has no engine or the engine has no extension, and callers treat that
// as no pools being known.
ChannelPoolManagement* ManagerOf(Vlt_Channel* channel) {
  EngineInterfaceExt* ext = channel->engine != nullptr ? channel->engine->GetExt() : nullptr;
  return ext != nullptr ? ext->GetChannelPoolManagement() : nullptr;
}

}  // namespace

// Member side: records the path of a pool the channel has joined, creating the list on first use.
// CreatePoolItem calls it after the channel has been added to the pool itself.
void ChannelInternal::AddChannelToPool(Vlt_Channel* channel, const char* path) {
  if (channel == nullptr || path == nullptr) return;
  if (channel->poolNames_ == nullptr) channel->poolNames_ = new Vlt_List();
  AddName(*channel->poolNames_, path);
}

// Counterpart called by ReleasePoolItem, and a no-op when the channel never joined any pool.
void ChannelInternal::RemoveChannelFromPool(Vlt_Channel* channel, const char* path) {
  if (channel == nullptr || path == nullptr || channel->poolNames_ == nullptr) return;
  RemoveName(*channel->poolNames_, path);
}

// User side: the pool paths this channel draws its members from. Setting snapshot to 0 marks the
// computed entries as stale.
void ChannelInternal::AddPoolToChannel(Vlt_Channel* channel, const char* path) {
  if (channel == nullptr || path == nullptr) return;
  if (channel->poolInfo_ == nullptr) channel->poolInfo_ = new ChannelPoolInfo();
  AddName(channel->poolInfo_->poolNames, path);
  channel->poolInfo_->snapshot = 0;
}

void ChannelInternal::RemovePoolFromChannel(Vlt_Channel* channel, const char* path) {
  if (channel == nullptr || path == nullptr || channel->poolInfo_ == nullptr) return;
  RemoveName(channel->poolInfo_->poolNames, path);
  channel->poolInfo_->snapshot = 0;
}

ChannelPoolInfo* ChannelInternal::GetChannelPoolInfo(Vlt_Channel* channel) {
  return channel != nullptr ? channel->poolInfo_ : nullptr;
}

// Rebuilds the entries from scratch. They are cleared even when there is no manager, and in that
// case the snapshot is left unchanged. Names that no pool currently matches are skipped. The
// snapshot becomes the manager's stamp, which NonZero keeps from ever being 0, so a finished
// rebuild never reads as stale.
void ChannelInternal::RecalculateChannelPoolInfo(Vlt_Channel* channel) {
  if (channel == nullptr || channel->poolInfo_ == nullptr) return;
  ChannelPoolInfo* info = channel->poolInfo_;
  info->ClearEntries();
  ChannelPoolManagement* manager = ManagerOf(channel);
  if (manager == nullptr) return;
  for (int i = 0; i < info->poolNames.GetItemCount(); ++i) {
    const Vlt_String* name = static_cast<const Vlt_String*>(info->poolNames.GetItem(i));
    if (name == nullptr) continue;
    if (PoolItem* pool = manager->GetPoolItem(name->GetString()))
      AddChannelsFromPoolToPoolInfo(channel, pool);
  }
  info->snapshot = manager->GetTimeStamp();
}

// Adds one entry of pool id and member index for each member of the pool, or of any pool nested
// under it, whose base or type GUID equals this channel's base GUID. Entries hold positions rather
// than pointers and are resolved later by GetChannelFromPoolItemInfo.
void ChannelInternal::AddChannelsFromPoolToPoolInfo(Vlt_Channel* channel, PoolItem* pool) {
  if (channel == nullptr || pool == nullptr || channel->poolInfo_ == nullptr) return;
  const GUID base = channel->GetChannelType().baseGuid;
  // Depth first in list order, with a stack of our own: pools nest as deep as a stored path
  // has at signs.
  std::vector<PoolItem*> pending{pool};
  while (!pending.empty()) {
    PoolItem* item = pending.back();
    pending.pop_back();
    for (int k = 0; k < item->channels.GetItemCount(); ++k) {
      Vlt_Channel* member = static_cast<Vlt_Channel*>(item->channels.GetItem(k));
      if (member == nullptr) continue;
      const ChannelType type = member->GetChannelType();
      if (!VltGuidEqual(type.baseGuid, base) && !VltGuidEqual(type.typeGuid, base)) continue;
      ChannelPoolItemInfo* entry = new ChannelPoolItemInfo();
      entry->itemId = item->id;
      // k counts every slot, including null and filtered-out members, so the index matches the
      // member's position in item->channels directly.
      entry->channelIndex = k;
      channel->poolInfo_->entries.AddItem(entry);
    }
    // Nested pools are pushed in reverse so that they are popped in list order. For example,
    // subItems [A, B] pushes B and then A, so A is visited first.
    for (int s = item->subItems.GetItemCount() - 1; s >= 0; --s)
      if (PoolItem* sub = static_cast<PoolItem*>(item->subItems.GetItem(s))) pending.push_back(sub);
  }
}
