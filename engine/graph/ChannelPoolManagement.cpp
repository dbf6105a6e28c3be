/*
 * Keeps a tree of named pools addressed by '@'-separated paths, where each pool lists its member
 * channels and its nested pools. allItems_ owns every pool, and a pool's id is its slot there;
 * mainItems_ holds only the top-level pools. Joining through CreatePoolItem and leaving through
 * ReleasePoolItem or ForgetChannel change the pool's member list and move the time stamp, which
 * lets a pool user's snapshot from GetTimeStamp be told apart from the current state.
 * CreatePoolItem and ReleasePoolItem also mirror the path onto the channel through
 * channelInternal. Pools left with no members and no nested pools are deleted by CleanUpItem,
 * together with any ancestors that become empty, and GetChannelFromPoolItemInfo turns an (id,
 * index) entry back into a channel.
 */
#include "ChannelPoolManagement.h"

#include <cstring>

#include "ChannelInternal.h"
#include "EngineInterface.h"
#include "VltText.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"
#include "graph/GraphReport.h"
#include "platform/Platform.h"

namespace {

// Separates path levels. For example, "Sound@Fx" names pool Fx inside top-level pool Sound.
constexpr char kPathSeparator = '@';
// One character is left for the terminator. Names are compared only over this many characters, so
// components that agree this far name the same pool.
constexpr size_t kUsedNameChars = PoolItem::kNameChars - 1;

// Copies the path component that starts at text into name (cut at 19 characters) and answers
// where it ends: at the separator or at the end of the path.
const char* NextComponent(const char* text, char (&name)[PoolItem::kNameChars]) {
  // For example, "Sound@Fx" copies "Sound" and returns a pointer at the '@'. A longer component is
  // cut short in name, but end still advances to the separator, so the next component starts in
  // the right place.
  size_t n = 0;
  const char* end = text;
  while (*end != '\0' && *end != kPathSeparator) {
    if (n < kUsedNameChars) name[n++] = *end;
    ++end;
  }
  name[n] = '\0';
  return end;
}

// Stamps are never 0: a pool user's snapshot of 0 means that its entries are stale.
uint32_t NonZero(uint32_t stamp) { return stamp != 0 ? stamp : 1u; }

}  // namespace

ChannelPoolManagement::ChannelPoolManagement()
    : engine_(nullptr),
      // Seeded from the clock and this object, so that two managers rarely share a stamp.
      timeStamp_(NonZero(vplat::tickCount() * 2654435761u ^
                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4))) {}

// allItems_ owns every pool, and cleaned-up slots hold null, which delete ignores. mainItems_
// holds the same objects, so it is only released.
ChannelPoolManagement::~ChannelPoolManagement() {
  for (int i = 0; i < allItems_.GetItemCount(); ++i)
    delete static_cast<PoolItem*>(allItems_.GetItem(i));
  allItems_.ReleaseItems();
  mainItems_.ReleaseItems();
}

void ChannelPoolManagement::SetEngineInterface(EngineInterface* engine) { engine_ = engine; }

uint32_t ChannelPoolManagement::GetTimeStamp() { return timeStamp_; }

// The stamp moves on by the tick count plus one and skips 0, because 0 is reserved for a stale
// snapshot.
void ChannelPoolManagement::SetTimeStamp() {
  timeStamp_ = NonZero(timeStamp_ + vplat::tickCount() + 1u);
}

// Only channels that belong to a group with an index other than -1 may join a pool. The error goes
// to the manager's engine, or to the channel's engine when the manager has none yet.
bool ChannelPoolManagement::CheckPoolChannel(Vlt_Channel* channel) {
  Vlt_ChannelGroup* group = channel->GetChannelGroup();
  if (group != nullptr && group->GetGroupIndex() != -1) return true;
  vgraph::ReportError(engine_ != nullptr ? engine_ : channel->engine,
                      "Error non channel group channel is not allowed to be a pool channel!");
  return false;
}

// Searches a single level: the children of parent, or the top-level pools when parent is null.
PoolItem* ChannelPoolManagement::GetSubPoolItem(const char* name, PoolItem* parent) {
  if (name == nullptr) return nullptr;
  const Vlt_List& items = parent != nullptr ? parent->subItems : mainItems_;
  for (int i = 0; i < items.GetItemCount(); ++i) {
    PoolItem* item = static_cast<PoolItem*>(items.GetItem(i));
    if (item != nullptr && vlt::EqualNoCaseN(item->name, name, kUsedNameChars)) return item;
  }
  return nullptr;
}

// Returns an existing pool of that name, so creating the same path twice yields the same object.
// The new pool's id is the slot it gets in allItems_.
PoolItem* ChannelPoolManagement::CreateSubPoolItem(const char* name, PoolItem* parent) {
  if (name == nullptr) return nullptr;
  if (PoolItem* existing = GetSubPoolItem(name, parent)) return existing;
  PoolItem* item = new PoolItem();
  vlt::CopyText(item->name, sizeof(item->name), name);
  item->parent = parent;
  item->id = allItems_.AddItemOrNULL(item);
  (parent != nullptr ? parent->subItems : mainItems_).AddItem(item);
  return item;
}

// Walks one path component per level. For example, "A@B" finds A among the top-level pools and
// then B among A's children. Without create, a missing A ends the walk with null, and a trailing
// '@' looks up a child with an empty name.
PoolItem* ChannelPoolManagement::FindPath(const char* path, bool create) {
  if (path == nullptr) return nullptr;
  PoolItem* item = nullptr;
  const char* at = path;
  for (;;) {
    char name[PoolItem::kNameChars];
    at = NextComponent(at, name);
    item = create ? CreateSubPoolItem(name, item) : GetSubPoolItem(name, item);
    if (item == nullptr || *at == '\0') return item;
    ++at;  // past the separator
  }
}

PoolItem* ChannelPoolManagement::GetPoolItem(const char* path) { return FindPath(path, false); }

// Joining a pool the channel is already in returns that pool without a mirror call or a stamp
// change.
PoolItem* ChannelPoolManagement::CreatePoolItem(const char* path, Vlt_Channel* channel) {
  if (channel == nullptr || !CheckPoolChannel(channel) || path == nullptr) return nullptr;
  PoolItem* item = FindPath(path, true);
  if (item == nullptr) return nullptr;
  for (int i = 0; i < item->channels.GetItemCount(); ++i)
    if (item->channels.GetItem(i) == channel) return item;
  item->channels.AddItem(channel);
  channelInternal->AddChannelToPool(channel, path);
  SetTimeStamp();
  return item;
}

// Removes every occurrence of the channel, then deletes the pool if it is now empty. For example,
// with members [X, Y, Z], X leaving makes Y's index go from 1 to 0, so entries computed earlier
// point elsewhere until they are recalculated.
void ChannelPoolManagement::RemoveFromPool(PoolItem* item, Vlt_Channel* channel) {
  // Members keep their join order: the list closes up behind the one that leaves.
  for (int i = item->channels.GetItemCount() - 1; i >= 0; --i)
    if (item->channels.GetItem(i) == channel) item->channels.RemoveItem(i);
  if (item->channels.GetItemCount() == 0 && item->subItems.GetItemCount() == 0) CleanUpItem(item);
}

// The channel's own record is dropped and the stamp moves even when no pool matches the path.
void ChannelPoolManagement::ReleasePoolItem(const char* path, Vlt_Channel* channel) {
  if (channel == nullptr || !CheckPoolChannel(channel) || path == nullptr) return;
  if (PoolItem* item = GetPoolItem(path)) RemoveFromPool(item, channel);
  channelInternal->RemoveChannelFromPool(channel, path);
  SetTimeStamp();
}

// The pool that holds the channel among its members, or none.
PoolItem* ChannelPoolManagement::FindMembership(Vlt_Channel* channel) {
  // Scans the pools in id order and returns the first one that has the channel as a member.
  for (int id = 0; id < allItems_.GetItemCount(); ++id) {
    PoolItem* item = static_cast<PoolItem*>(allItems_.GetItem(id));
    if (item == nullptr) continue;
    for (int i = 0; i < item->channels.GetItemCount(); ++i)
      if (item->channels.GetItem(i) == channel) return item;
  }
  return nullptr;
}

// Removes the channel from every pool and moves the stamp once per pool. It leaves the channel's
// own list of pool paths untouched.
void ChannelPoolManagement::ForgetChannel(Vlt_Channel* channel) {
  if (channel == nullptr) return;
  // One pool at a time: a clean-up may empty slots of allItems_.
  while (PoolItem* item = FindMembership(channel)) {
    RemoveFromPool(item, channel);
    SetTimeStamp();
  }
}

// Deletes the pool and then tests its parent in the same way, stopping at the first ancestor that
// still has members or nested pools. For example, if the last member of "A@B" leaves and A has no
// members, both B and A are deleted.
void ChannelPoolManagement::CleanUpItem(PoolItem* item) {
  // Only pools of this manager: the slot of the id must hold the very pool.
  while (item != nullptr && item->id >= 0 && allItems_.GetItem(item->id) == item &&
         item->channels.GetItemCount() == 0 && item->subItems.GetItemCount() == 0) {
    PoolItem* parent = item->parent;
    // The slot is set to null rather than removed, so the ids of the other pools, and the entries
    // that hold them, stay valid.
    allItems_.SetItem(nullptr, item->id);
    Vlt_List& siblings = parent != nullptr ? parent->subItems : mainItems_;
    for (int i = siblings.GetItemCount() - 1; i >= 0; --i)
      if (siblings.GetItem(i) == item) siblings.RemoveItem(i);
    delete item;
    item = parent;
  }
}

PoolItem* ChannelPoolManagement::GetPoolItemFromID(int id) {
  return static_cast<PoolItem*>(allItems_.GetItem(id));
}

// Gives null when the entry's pool has been deleted.
Vlt_Channel* ChannelPoolManagement::GetChannelFromPoolItemInfo(ChannelPoolItemInfo* info) {
  if (info == nullptr) return nullptr;
  PoolItem* item = GetPoolItemFromID(info->itemId);
  return item != nullptr ? static_cast<Vlt_Channel*>(item->channels.GetItem(info->channelIndex))
                         : nullptr;
}

// Counts only the top-level pools, not the ones nested under them.
int ChannelPoolManagement::GetMainGroupPoolItemCount() { return mainItems_.GetItemCount(); }

PoolItem* ChannelPoolManagement::GetMainGroupPoolItem(int index) {
  return static_cast<PoolItem*>(mainItems_.GetItem(index));
}
