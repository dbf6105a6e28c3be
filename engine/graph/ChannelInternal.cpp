// The engine's bookkeeping on channels: offsets of the flat child list, compaction, linking by
// type, pending links, index and group assignment, tree-count flags, calling times and the
// dependency walk. Public calls and parameters are in ChannelInternalPublic.cpp.
#include "ChannelInternal.h"

#include "ChannelDependency.h"
#include "EngineInterface.h"
#include "SmartChannel.h"
#include "VltGuid.h"
#include "Vlt_ChannelGroup.h"
#include "platform/Platform.h"

namespace {

// The one instance of the engine's bookkeeping, built at static initialisation; the rest of the
// engine reaches it through channelInternal.
ChannelInternal theChannelInternal;

// The type whose dependency hook runs before the walk looks at it.
const GUID kDependencyFirstType = {
    0xE5C27B90, 0x4A1D, 0x4F63, {0xB8, 0xE2, 0x19, 0xD6, 0xA0, 0xC7, 0x3F, 0x45}};

// A creation position takes a child when the type it accepts is the child's own type, the child's
// base type or the wildcard type.
bool Accepts(const ChildCreation& cc, const ChannelType& type) {
  const GUID& accepted = cc.acceptedType.typeGuid;
  return VltGuidEqual(accepted, type.typeGuid) || VltGuidEqual(accepted, type.baseGuid) ||
         VltGuidEqual(accepted, VLT_WILDCARD_GUID);
}

bool IsStandIn(int interfaceType) {
  return interfaceType == VCO_PUBLICCALL || interfaceType == VCO_PARAMETER ||
         interfaceType == VCO_INDIRECT || interfaceType == VCO_PUBLICINDIRECT;
}

}  // namespace

ChannelInternal* channelInternal = &theChannelInternal;

ChannelInternal::~ChannelInternal() = default;

// Gives child to the first creation position, in order, that accepts its type, and returns what
// SetChild returns, or -1 when either channel is null or no position accepts it. A fixed position
// is used only while its single slot is empty; a full one is passed over for the next accepting
// position. A variable position takes targetChannel as given, else the first empty entry before
// its head, else a new entry (-1). Example: a variable head at index 5 with count 3 owns entries
// 2, 3 and 4, tried as ranks 0 to 2.
int ChannelInternal::SetChildByType(Vlt_Channel* parent, Vlt_Channel* child, int targetChannel) {
  if (parent == nullptr || child == nullptr) return -1;
  const ChannelType type = child->GetChannelType();
  const int positions = GetChildCreationCount(parent);
  for (int p = 0; p < positions; ++p) {
    ChildCreation* cc = GetChildCreateType(parent, p);
    if (cc == nullptr || cc->head == nullptr || !Accepts(*cc, type)) continue;
    ChildInfo* head = cc->head;
    if (head->isVariable == 0) {
      if (head->channel == nullptr) return parent->SetChild(child, 0, p);
      continue;
    }
    if (targetChannel != -1) return parent->SetChild(child, targetChannel, p);
    for (int rank = 0; rank < head->count; ++rank) {
      ChildInfo* entry = parent->GetChildInfo(head->index - head->count + rank);
      if (entry != nullptr && entry->channel == nullptr) return parent->SetChild(child, rank, p);
    }
    return parent->SetChild(child, -1, p);
  }
  return -1;
}

// Head entries stay in the list with their channel cleared, so the position itself survives; any
// other entry is taken out and deleted. The indices behind it shift down, which is why the offsets
// are always recomputed afterwards.
void ChannelInternal::RemoveChildPosition(Vlt_Channel* channel, int index) {
  if (channel == nullptr) return;
  ChildInfo* info = channel->GetChildInfo(index);
  if (info != nullptr) {
    info->channel = nullptr;
    if (info->isHead == 0) {
      channel->children_.RemoveItem(index);
      delete info;
    }
  }
  RecalculateNodeOffsets(channel);
}

// A stored child also matches when the SmartChannel resolves it to child, so an entry that stands
// in for the child is removed too.
void ChannelInternal::RemoveChild(Vlt_Channel* parent, Vlt_Channel* child) {
  if (parent == nullptr || child == nullptr) return;
  SmartChannel resolver(parent->engine);
  for (int i = 0; i < parent->GetChildCount(); ++i) {
    Vlt_Channel* stored = GetInternalChild(parent, i);
    if (stored == nullptr) continue;
    bool match = stored == child;
    if (!match) {
      resolver.SetChannel(stored);
      match = resolver.GetChannel() == child;
    }
    if (match) parent->RemoveChild(i);
  }
}

// Rebuilds each entry's index and count after the list changed. An ordinary entry gets its rank
// since the last head, and a variable head gets the number of entries before it since the previous
// head. Example: [fixed head, entry, entry, variable head] gives counts 0, 0, 1, 2, so the
// variable head's entries are at 3-2=1 and 2, as SetChildByType reads them.
void ChannelInternal::RecalculateNodeOffsets(Vlt_Channel* channel) {
  if (channel == nullptr) return;
  int counter = 0;
  for (int i = 0; i < channel->children_.GetItemCount(); ++i) {
    ChildInfo* info = channel->GetChildInfo(i);
    if (info == nullptr) continue;
    info->index = i;
    if (info->isVariable != 0) {
      info->count = counter;
      counter = 0;
    } else if (info->isHead != 0) {
      info->count = 0;
      counter = 0;
    } else {
      info->count = counter;
      ++counter;
    }
  }
}

// Drops ordinary entries whose channel was cleared; head entries of both kinds stay even when
// empty.
void ChannelInternal::SortChilderen(Vlt_Channel* channel) {
  if (channel == nullptr) return;
  // Removing an entry only shifts the later ones down, so continuing at the same index visits
  // exactly what a restart from the first entry would find.
  int i = 0;
  while (i < channel->children_.GetItemCount()) {
    ChildInfo* info = channel->GetChildInfo(i);
    if (info != nullptr && info->channel == nullptr && info->isHead == 0 && info->isVariable == 0) {
      RemoveChildPosition(channel, i);
      continue;
    }
    ++i;
  }
}

int ChannelInternal::GetChildCreationCount(Vlt_Channel* channel) {
  if (channel == nullptr) return 0;
  // A public call reports the positions of its target when PrepareMirror finds one; otherwise, as
  // for every other channel, it reports its own list.
  if (channel->interfaceType_ == VCO_PUBLICCALL) {
    // A public call's positions mirror its target (PublicCallMirror.cpp).
    if (Vlt_Channel* target = PrepareMirror(channel))
      return MirrorPositionCount(target, GetIfUsePublicInterface(target));
  }
  return channel->childCreations_.GetItemCount();
}

int ChannelInternal::GetChildLinkPosition(Vlt_Channel* channel, int index) {
  ChildInfo* info = GetChildInfo(channel, index);
  return info != nullptr ? info->linkPosition : -1;
}

// Settles the first pending link of requester that waits for targetIndex and targetPosition,
// linking target into it. A linkPosition of -1 leaves the placement to SetChild. It returns false
// when nothing matched. The list is deleted once it is empty, so a null pendingLinks_ always means
// nothing is pending.
bool ChannelInternal::CheckChannelRequest(Vlt_Channel* requester, int targetIndex,
                                          int targetPosition, Vlt_Channel* target,
                                          int linkPosition) {
  if (requester == nullptr || requester->pendingLinks_ == nullptr) return false;
  Vlt_List* pending = requester->pendingLinks_;
  int found = -1;
  for (int i = 0; i < pending->GetItemCount() && found < 0; ++i) {
    PendingLink* link = static_cast<PendingLink*>(pending->GetItem(i));
    if (link != nullptr && link->targetIndex == targetIndex &&
        link->targetPosition == targetPosition)
      found = i;
  }
  if (found < 0) return false;
  if (linkPosition == -1)
    requester->SetChild(target, -1, -1);
  else
    requester->SetChild(target, targetPosition, linkPosition);
  PendingLink* done = static_cast<PendingLink*>(pending->GetItem(found));
  pending->RemoveItem(found);
  delete done;
  if (pending->GetItemCount() == 0) {
    pending->ReleaseItems();
    delete pending;
    requester->pendingLinks_ = nullptr;
  }
  return true;
}

// The membership note reads the channel's current group and index, so it must run before the new
// index is stored.
void ChannelInternal::SetChannelIDIndexNr(Vlt_Channel* channel, int indexNr) {
  if (channel == nullptr) return;
  if (indexNr != channel->indexNr_) NoteMembershipChange(channel);
  channel->indexNr_ = indexNr;
}

void ChannelInternal::SetChannelGroup(Vlt_Channel* channel, Vlt_ChannelGroup* group) {
  if (channel == nullptr) return;
  if (group != channel->group_) NoteMembershipChange(channel);
  channel->group_ = group;
}

void ChannelInternal::NoteMembershipChange(Vlt_Channel* channel) {
  // A group finds its channels by their own record; one that still holds this channel in the
  // recorded slot must look at its slots again.
  Vlt_ChannelGroup* group = channel->group_;
  if (group != nullptr && group->channels_.GetItem(channel->indexNr_) == channel)
    group->NoteStraySlot();
}

bool ChannelInternal::GetIfExternalChild(Vlt_Channel* channel, int index) {
  Vlt_Channel* stored = GetInternalChild(channel, index);
  return stored != nullptr && IsStandIn(stored->interfaceType_);
}

int ChannelInternal::GetChannelGetChildTime(Vlt_Channel* channel) {
  return channel != nullptr ? static_cast<int>(channel->callingTime_) : 0;
}

// Only a channel in a group whose index is not -1 gets a time stamp; the others keep their last
// one.
void ChannelInternal::UpdateCallingTime(Vlt_Channel* channel) {
  if (channel == nullptr || channel->group_ == nullptr || channel->group_->GetGroupIndex() == -1)
    return;
  channel->callingTime_ = vplat::tickCount();
}

bool ChannelInternal::GetIgnoreTreeCount(Vlt_Channel* channel) {
  return channel != nullptr && channel->ignoreTreeCount_ != 0;
}

void ChannelInternal::SetIgnoreTreeCount(Vlt_Channel* channel, bool ignore) {
  if (channel != nullptr) channel->ignoreTreeCount_ = ignore ? 1 : 0;
}

// Collects the type of channel and then its base types, one record per type. The duplicate check
// ends the recursion once a type is already listed. Each base type is walked through a temporary
// channel that the engine makes and this code deletes. A channel of kDependencyFirstType has its
// hook run before the check as well as at the end, so the hook runs twice when the type is new.
void ChannelInternal::GetChannelDepenency(Vlt_Channel* channel, Vlt_List* dependencies) {
  if (channel == nullptr || dependencies == nullptr) return;
  const ChannelType type = channel->GetChannelType();
  if (VltGuidEqual(type.typeGuid, kDependencyFirstType)) channel->DoDependencyInit(dependencies);
  for (int i = 0; i < dependencies->GetItemCount(); ++i) {
    ChannelDependency* dep = static_cast<ChannelDependency*>(dependencies->GetItem(i));
    if (dep != nullptr && VltGuidEqual(dep->typeGuid, type.typeGuid)) return;
  }
  ChannelDependency* dep = new ChannelDependency();
  dep->typeGuid = type.typeGuid;
  dependencies->AddItem(dep);
  if (channel->engine != nullptr) {
    Vlt_Channel* base = channel->engine->InitChannelFromType(type.baseGuid, nullptr, false);
    if (base != nullptr) {
      GetChannelDepenency(base, dependencies);
      delete base;
    }
  }
  channel->DoDependencyInit(dependencies);
}

void ChannelInternal::ReleaseChilderen(Vlt_Channel* channel) {
  if (channel == nullptr) return;
  channel->SetChildCreationCount(0);
}

ChildInfo* ChannelInternal::GetChildInfo(Vlt_Channel* channel, int index) {
  return channel != nullptr ? channel->GetChildInfo(index) : nullptr;
}

Vlt_Channel* ChannelInternal::GetInternalChild(Vlt_Channel* channel, int index) {
  ChildInfo* info = GetChildInfo(channel, index);
  return info != nullptr ? info->channel : nullptr;
}

// The same mirror rule as GetChildCreationCount: a public call with a target answers with its
// target's positions.
ChildCreation* ChannelInternal::GetChildCreateType(Vlt_Channel* channel, int index) {
  if (channel == nullptr) return nullptr;
  if (channel->interfaceType_ == VCO_PUBLICCALL) {
    if (Vlt_Channel* target = PrepareMirror(channel)) return MirrorPosition(channel, target, index);
  }
  return static_cast<ChildCreation*>(channel->childCreations_.GetItem(index));
}

void ChannelInternal::SetTreeCountMode(Vlt_Channel* channel, int mode) {
  // The mode is kept in 8 bits, so only the low byte of mode is stored.
  if (channel != nullptr) channel->treeCountMode_ = static_cast<uint8_t>(mode);
}

// A null channel gives -1, which an 8-bit mode can never be.
int ChannelInternal::GetTreeCountMode(Vlt_Channel* channel) {
  return channel != nullptr ? channel->treeCountMode_ : -1;
}

int ChannelInternal::GetTreeRecalculateCount(Vlt_Channel* channel) {
  return channel != nullptr ? channel->treeRecalculateCount_ : -1;
}

// The list is made on the first link. CheckChannelRequest removes each record when its target
// arrives and frees the list when none remain. The third value is stored as given.
void ChannelInternal::AddPendingLink(Vlt_Channel* channel, int targetIndex, int targetPosition,
                                     int unused) {
  if (channel == nullptr) return;
  if (channel->pendingLinks_ == nullptr) channel->pendingLinks_ = new Vlt_List();
  channel->pendingLinks_->AddItem(new PendingLink{targetIndex, targetPosition, unused});
}
