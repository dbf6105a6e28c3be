// A channel group in memory: stable channel slots, link requests during a load, parameters,
// public channels, identity and the per-group share of the tree-calculate count.
#include "Vlt_ChannelGroup.h"

#include <cstring>
#include <string>
#include <vector>

#include "ChannelInternal.h"
#include "DllInterface.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "SmartChannel.h"
#include "VltFileLoader.h"
#include "VltFileSaver.h"
#include "VltGuid.h"
#include "VltText.h"
#include "Vlt_Channel.h"
#include "foundation/RecordPool.h"
#include "graph/PassState.h"
#include "groups/GroupFileReader.h"
#include "groups/GroupFileWriter.h"
#include "groups/GroupProtection.h"
#include "platform/Platform.h"

namespace {

// localTreeCount_ counts up to this value and then wraps: 29999 becomes 30000, and the next call
// gives 0.
constexpr int kMaxTreeCount = 30000;
// Public channel names are compared on their first 79 characters only.
constexpr size_t kPublicNameChars = 79;

// A null channel is not public. Both the direct and the indirect public types count.
bool IsPublic(const Vlt_Channel* channel) {
  return channel != nullptr && (channel->GetChannelInterfaceType() == VCO_PUBLIC ||
                                channel->GetChannelInterfaceType() == VCO_PUBLICINDIRECT);
}

// Fills the GUID from 16 random bytes, each field low byte first. For example, bytes 01 02 03 04
// give Data1 0x04030201, and bytes 8 to 15 go to Data4 unchanged.
GUID NewGroupGuid() {
  unsigned char b[16];
  vplat::newGuid(b);
  GUID g;
  g.Data1 = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  g.Data2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  g.Data3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  for (int i = 0; i < 8; ++i) g.Data4[i] = b[8 + i];
  return g;
}

// With this, the name getters return "" instead of null.
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// A group load makes one request for every stored link: packed records instead of one heap
// allocation each. Made on first use and never destroyed, like the other record pools.
RecordPool& RequestPool() {
  static auto* pool = new RecordPool(sizeof(ChannelRequestInfo), alignof(ChannelRequestInfo));
  return *pool;
}

}  // namespace

// Every new ChannelRequestInfo takes its memory from the pool, so each one must be freed with
// delete, which hands it back.
void* ChannelRequestInfo::operator new(size_t size) { return RequestPool().Allocate(size); }

void ChannelRequestInfo::operator delete(void* record, size_t size) {
  RequestPool().Free(record, size);
}

Vlt_ChannelGroup::Vlt_ChannelGroup() { Construct(globalEngine); }

Vlt_ChannelGroup::Vlt_ChannelGroup(EngineInterface* engine) {
  Construct(engine != nullptr ? engine : globalEngine);
}

// Each group starts with a fresh GUID; a load that finds CGGG replaces it. localTreeCount_ starts
// at -1, so the first IncreaseTreeCount gives 0. changeSaveIndex_ -1 matches no slot.
void Vlt_ChannelGroup::Construct(EngineInterface* engine) {
  readOnly_ = false;
  slotState_ = 0;
  groupIndex_ = -1;
  startChannel_ = 0;
  poolNr_ = -1;
  parameterChannel_ = new SmartChannel(engine);
  localTreeCount_ = -1;
  uniqueGroupGuid_ = NewGroupGuid();
  arrayGroup_ = false;
  releasing_ = false;
  engine_ = engine;
  parentWindow_ = nullptr;
  changeSaveIndex_ = -1;
  changeSaveType_ = VLT_NULL_GUID;
  groupIsProtected_ = false;
}

Vlt_ChannelGroup::~Vlt_ChannelGroup() {
  // Every channel goes, so there is no point in having each clear its links to the others.
  releasing_ = true;
  Release();
  delete parameterChannel_;
  parameterChannel_ = nullptr;
  // Release empties the slots but keeps them in the list, so the list itself is dropped here.
  channels_.ReleaseItems();
}

// Release leaves the slot list as long as before, with every slot empty. Read drops the list
// afterwards, so a failed load leaves no slots.
void Vlt_ChannelGroup::Release() {
  // Every request goes at the end anyway; gone first, no removal has to search them.
  for (int i = 0; i < requests_.GetItemCount(); ++i)
    delete static_cast<ChannelRequestInfo*>(requests_.GetItem(i));
  requests_.ReleaseItems();
  // Telling every channel about every removal costs the square of the group's size. One sweep
  // leaves each channel, when its turn comes, with the links that those notices would have left.
  const bool wasReleasing = releasing_;
  if (!releasing_) ClearLinksToEarlierSlots();
  releasing_ = true;
  for (int i = 0; i < channels_.GetItemCount(); ++i) RemoveChannel(i);
  // The old flag comes back, so removals after a normal Release notify the other channels again;
  // in the destructor it stays true.
  releasing_ = wasReleasing;
  // Resets both the first-free hint and the stray flag: slot 0 is free and no slot holds a stray.
  slotState_ = 0;
  parameterChannel_->SetChannel(nullptr);
  startChannel_ = 0;
  for (int i = 0; i < parameterInfos_.GetItemCount(); ++i)
    delete static_cast<ParameterInterfaceInfo*>(parameterInfos_.GetItem(i));
  parameterInfos_.ReleaseItems();
}

bool Vlt_ChannelGroup::SaveChannelGroup(VltFileSaver* saver) {
  return GroupFileWriter::Write(this, saver);
}

bool Vlt_ChannelGroup::SaveChannelGroup(const char* fileName) {
  if (fileName == nullptr || engine_ == nullptr) return false;
  // The name may be this group's own file name, which is replaced below.
  const std::string name = fileName;
  VltFileSaver saver(engine_);
  if (readOnly_) {
    const std::string warning =
        "This channel group was loaded as a read-only file. The program will try to save it, "
        "but this might fail: " +
        name;
    engine_->showUserWarningMessage_(warning.c_str());
  }
  if (!saver.OpenSaveFile(name.c_str(), false)) {
    const std::string error = "Couldn't create channel group file: " + name;
    engine_->showErrorMessage_(error.c_str());
    return false;
  }
  // The name is set before anything is written, so it changes even when the save fails.
  SetChannelGroupFileName(name.c_str());
  bool written = SaveChannelGroup(&saver);
  // A file that could not be completed is no saved group, whatever was written before.
  if (!saver.CloseSaveFile()) written = false;
  // Protect reads the closed file from disk and rewrites it, so it must come after CloseSaveFile.
  if (written && groupIsProtected_) written = EnCrypt(name.c_str());
  return written;
}

bool Vlt_ChannelGroup::LoadChannelGroupFromFile(const char* fileName, bool useInstanceName) {
  if (fileName == nullptr) return false;
  const std::string name = fileName;
  VltFileLoader loader(engine_);
  if (!loader.LoadFile(name.c_str())) {
    if (engine_ != nullptr) {
      const std::string error = "The following channel group file could not be loaded: " + name;
      engine_->showUserErrorMessage_(error.c_str());
    }
    return false;
  }
  // Set before loading, so the reader's error reports name this file.
  SetChannelGroupFileName(name.c_str());
  return LoadChannelGroup(&loader, useInstanceName);
}

bool Vlt_ChannelGroup::LoadChannelGroupFromBuffer(const char* name, int size, void* buffer,
                                                  bool useInstanceName) {
  if (name == nullptr) return false;
  VltFileLoader loader(engine_);
  // The caller keeps the bytes alive while the group loads.
  loader.SetBuffer(buffer, buffer != nullptr && size > 0 ? static_cast<uint32_t>(size) : 0, false);
  SetChannelGroupFileName(name);
  return LoadChannelGroup(&loader, useInstanceName);
}

bool Vlt_ChannelGroup::LoadChannelGroup(VltFileLoader* loader, bool useInstanceName) {
  return GroupFileReader::Read(this, loader, useInstanceName);
}

int Vlt_ChannelGroup::GetGroupIndex() { return groupIndex_; }

void Vlt_ChannelGroup::SetGroupIndex(int index) { groupIndex_ = index; }

void Vlt_ChannelGroup::AddChannelRequest(ChannelRequestInfo info) {
  // The list owns the pooled copy. Release, RemoveChannel or a resolved link deletes it.
  requests_.AddItem(new ChannelRequestInfo(info));
}

void Vlt_ChannelGroup::CheckPublicChannels() {
  EngineInterfaceExt* ext = engine_ != nullptr ? engine_->GetExt() : nullptr;
  if (ext == nullptr) return;
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* channel = GetChannel(i);
    if (IsPublic(channel)) ext->CheckChannelRequest(this, poolNr_, channel);
  }
}

// Each resolved request is removed and the scan restarts at 0, because RemoveItem shifts the later
// items. A null item is reported and skipped.
void Vlt_ChannelGroup::CheckRequestListForIndex(int index) {
  int k = 0;
  while (k < requests_.GetItemCount()) {
    ChannelRequestInfo* request = static_cast<ChannelRequestInfo*>(requests_.GetItem(k));
    if (request == nullptr) {
      if (engine_ != nullptr) engine_->showErrorMessage_("BUG: error in channel request list");
      ++k;
      continue;
    }
    if (request->targetIndex == index &&
        channelInternal->CheckChannelRequest(request->requester, request->targetIndex,
                                             request->targetPosition, GetChannel(index),
                                             request->linkPosition)) {
      requests_.RemoveItem(k);
      delete request;
      k = 0;
      continue;
    }
    ++k;
  }
}

int Vlt_ChannelGroup::FindChannel(Vlt_Channel* channel) {
  // Fast path: the channel's own index number is checked against that one slot.
  if ((slotState_ & kMayHoldStrays) == 0) {
    // Every channel in a slot names this group and that slot.
    const int index = channel->GetChannelIDIndexNr();
    return channel->GetChannelGroup() == this && channels_.GetItem(index) == channel ? index : -1;
  }
  // Slow path: a full scan. If every held channel names this group and its own slot, the flag is
  // cleared and later lookups go back to the fast path.
  int found = -1;
  bool agree = true;
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* held = GetChannel(i);
    if (held == channel && found == -1) found = i;
    if (held != nullptr && (held->GetChannelGroup() != this || held->GetChannelIDIndexNr() != i))
      agree = false;
  }
  if (agree) slotState_ &= ~kMayHoldStrays;
  return found;
}

// Removal runs in ascending slot order, so channel k would have been told about every held slot
// below k before its own turn. This sweep clears those same child links at once. Example: with
// slots 0, 1 and 2 held, channel 2 loses its links to channels 0 and 1, while channel 0 keeps its
// link to channel 2.
void Vlt_ChannelGroup::ClearLinksToEarlierSlots() {
  const int slots = channels_.GetItemCount();
  // A snapshot of which slots are held, taken before any link is cleared.
  std::vector<bool> held(static_cast<size_t>(slots));
  for (int i = 0; i < slots; ++i) held[static_cast<size_t>(i)] = GetChannel(i) != nullptr;
  for (int k = 0; k < slots; ++k) {
    Vlt_Channel* channel = GetChannel(k);
    if (channel == nullptr) continue;
    for (int e = 0; e < channel->GetChildCount(); ++e) {
      ChildInfo* entry = channel->GetChildInfo(e);
      if (entry == nullptr || entry->channel == nullptr) continue;
      const int j = entry->channel->GetChannelIDIndexNr();
      if (j >= 0 && j < k && held[static_cast<size_t>(j)]) entry->channel = nullptr;
    }
  }
}

int Vlt_ChannelGroup::AddChannel(Vlt_Channel* channel) {
  if (channel == nullptr) return -1;
  const int present = FindChannel(channel);
  // A channel already in the group is not added twice; its current slot is returned.
  if (present != -1) return present;
  // The first empty slot, or a new one at the end.
  int index = static_cast<int>(slotState_ & kFirstFreeMask);
  while (index < channels_.GetItemCount() && channels_.GetItem(index) != nullptr) ++index;
  if (index < channels_.GetItemCount())
    channels_.SetItem(channel, index);
  else
    index = channels_.AddItem(channel);
  // The hint moves past the slot just used. Example: slots [A, empty, B] with hint 1 put the
  // channel in slot 1 and set the hint to 2.
  if (index != -1) slotState_ = (slotState_ & kMayHoldStrays) | static_cast<uint32_t>(index + 1);
  // The channel now names this group and slot, so FindChannel's fast path agrees with it.
  channelInternal->SetChannelIDIndexNr(channel, index);
  channelInternal->SetChannelGroup(channel, this);
  return index;
}

bool Vlt_ChannelGroup::RemoveChannel(Vlt_Channel* channel) {
  if (channel == nullptr) return false;
  const int index = FindChannel(channel);
  return index != -1 && RemoveChannel(index);
}

// Order matters. The engine extension hears about the removal while the channel is still in its
// slot, then the other channels are told, then its requests are dropped. Only after that is the
// slot emptied and the channel deleted; the group owns its channels.
bool Vlt_ChannelGroup::RemoveChannel(int index) {
  Vlt_Channel* channel = GetChannel(index);
  if (channel == nullptr) return false;
  EngineInterfaceExt* ext = engine_ != nullptr ? engine_->GetExt() : nullptr;
  if (ext != nullptr) {
    if (IsPublic(channel))
      ext->CheckPublicChannelRemoval(channel, poolNr_);
    else if (channel->GetChannelInterfaceType() == VCO_PUBLICCALL)
      ext->CheckPublicCallChannelRemoval(channel);
  }
  if (!releasing_) {
    for (int i = 0; i < channels_.GetItemCount(); ++i) {
      Vlt_Channel* other = GetChannel(i);
      if (other != nullptr) other->CheckIndexNrRemoval(index);
    }
  }
  // A request of the removed channel would otherwise hand a dead requester to the bookkeeping.
  for (int k = requests_.GetItemCount() - 1; k >= 0; --k) {
    ChannelRequestInfo* request = static_cast<ChannelRequestInfo*>(requests_.GetItem(k));
    if (request != nullptr && request->requester == channel) {
      requests_.RemoveItem(k);
      delete request;
    }
  }
  // Emptying the slot also moves the first-free hint down when needed.
  SetChannel(nullptr, index);
  delete channel;
  return true;
}

// The target's AddChannel rewrites the channel's group and index. Here the slot is only emptied:
// no notices are sent and nothing is deleted.
bool Vlt_ChannelGroup::TransferChannel(int index, Vlt_ChannelGroup* target) {
  Vlt_Channel* channel = GetChannel(index);
  if (channel == nullptr || target == nullptr) return false;
  target->AddChannel(channel);
  SetChannel(nullptr, index);
  return true;
}

int Vlt_ChannelGroup::GetChannelCount() { return channels_.GetItemCount(); }

// The match ignores case; the first hit in slot order wins.
Vlt_Channel* Vlt_ChannelGroup::GetChannel(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* channel = GetChannel(i);
    if (channel != nullptr && vlt::EqualNoCase(channel->GetChannelName(), name)) return channel;
  }
  return nullptr;
}

Vlt_Channel* Vlt_ChannelGroup::GetChannel(int index) {
  return static_cast<Vlt_Channel*>(channels_.GetItem(index));
}

// A negative index is ignored. A channel that does not yet name this group and slot goes through
// NoteStraySlot. The reader does this, since it sets the index and group only after SetChannel.
void Vlt_ChannelGroup::SetChannel(Vlt_Channel* channel, int index) {
  if (index < 0) return;
  channels_.SetItem(channel, index);
  if (channel == nullptr) {
    // Example: with the hint at 5, emptying slot 2 sets it to 2.
    if (static_cast<uint32_t>(index) < (slotState_ & kFirstFreeMask))
      slotState_ = (slotState_ & kMayHoldStrays) | static_cast<uint32_t>(index);
  } else if (channel->GetChannelGroup() != this || channel->GetChannelIDIndexNr() != index) {
    NoteStraySlot();
  }
}

const char* Vlt_ChannelGroup::GetChannelGroupFileName() { return OrEmpty(fileName_.GetString()); }

bool Vlt_ChannelGroup::GetIfChannelInGroup(Vlt_Channel* channel) {
  return channel != nullptr && FindChannel(channel) != -1;
}

Vlt_Channel* Vlt_ChannelGroup::GetPublicChannel(PublicCallInfo* info) {
  // The pool number and the pool name must both match, with the name compared up to the size of
  // info->poolName.
  if (info == nullptr || info->poolNr != poolNr_) return nullptr;
  if (!vlt::EqualNoCaseN(info->poolName, OrEmpty(poolName_.GetString()), sizeof(info->poolName)))
    return nullptr;
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* channel = GetChannel(i);
    if (IsPublic(channel) &&
        vlt::EqualNoCaseN(channel->GetChannelName(), info->channelName, kPublicNameChars))
      return channel;
  }
  return nullptr;
}

void Vlt_ChannelGroup::CheckPublicChannelRemoval(Vlt_Channel* channel, int poolNr) {
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* other = GetChannel(i);
    if (other != nullptr) other->CheckPublicChannelInstanceRemoval(channel, poolNr);
  }
}

// The tree count goes up before the call. A start index of -1 means slot 0, and an empty start
// slot calls nothing.
void Vlt_ChannelGroup::CallStartChannel() {
  IncreaseTreeCount();
  Vlt_Channel* start = GetChannel(startChannel_ == -1 ? 0 : startChannel_);
  if (start != nullptr) start->CallChannel();
}

void Vlt_ChannelGroup::SetStartChannel(int index) { startChannel_ = index; }

int Vlt_ChannelGroup::GetStartChannel() { return startChannel_; }

int Vlt_ChannelGroup::GetPoolNr() { return poolNr_; }

void Vlt_ChannelGroup::SetPoolNr(int poolNr) { poolNr_ = poolNr; }

const char* Vlt_ChannelGroup::GetPoolName() { return OrEmpty(poolName_.GetString()); }

void Vlt_ChannelGroup::SetPoolName(const char* name) {
  // The text may be this group's own name; copy it before the old storage is released.
  const std::string copy = OrEmpty(name);
  poolName_.SetString(name != nullptr ? copy.c_str() : nullptr);
}

Vlt_Channel* Vlt_ChannelGroup::GetParameterChannel(int n) {
  // The caller is a public-call channel itself, so it is taken as stored, not resolved.
  Vlt_Channel* caller = parameterChannel_->GetInternalChannel();
  if (caller == nullptr) return nullptr;
  // The group's parameter number n is turned into the caller's child number.
  return caller->GetChild(channelInternal->TranslateGroupInterfaceNr(caller, n));
}

void Vlt_ChannelGroup::SetParameterChannel(Vlt_Channel* channel) {
  parameterChannel_->SetChannel(channel);
}

int Vlt_ChannelGroup::GetParameterCount() { return parameterInfos_.GetItemCount(); }

// Returns a copy. An empty slot gives an empty name and a null type.
ParameterInterfaceInfo Vlt_ChannelGroup::GetParameterInfo(int n) {
  ParameterInterfaceInfo copy;
  const ParameterInterfaceInfo* stored =
      static_cast<ParameterInterfaceInfo*>(parameterInfos_.GetItem(n));
  vlt::CopyText(copy.name, sizeof(copy.name), stored != nullptr ? stored->name : "");
  copy.type = stored != nullptr ? stored->type : VLT_NULL_GUID;
  return copy;
}

void Vlt_ChannelGroup::SetParameterInfo(ParameterInterfaceInfo info, int n) {
  if (n < 0) return;
  ParameterInterfaceInfo* stored = static_cast<ParameterInterfaceInfo*>(parameterInfos_.GetItem(n));
  // The holder is created the first time slot n is used.
  if (stored == nullptr) {
    stored = new ParameterInterfaceInfo();
    parameterInfos_.SetItem(stored, n);
  }
  // The incoming name need not be terminated within its 40 bytes.
  char name[sizeof(info.name) + 1];
  std::memcpy(name, info.name, sizeof(info.name));
  // A name that fills all 40 bytes still ends here; CopyText then bounds it to the stored field.
  name[sizeof(info.name)] = '\0';
  vlt::CopyText(stored->name, sizeof(stored->name), name);
  stored->type = info.type;
}

int Vlt_ChannelGroup::AddParameterInfo(ParameterInterfaceInfo info) {
  // The first empty slot is reused, otherwise the new one is appended. Example: [A, empty, C]
  // gives slot 1.
  int slot = parameterInfos_.GetItemCount();
  for (int i = 0; i < parameterInfos_.GetItemCount(); ++i) {
    if (parameterInfos_.GetItem(i) == nullptr) {
      slot = i;
      break;
    }
  }
  SetParameterInfo(info, slot);
  return slot;
}

void Vlt_ChannelGroup::RemoveParameterInfo(int n) {
  if (n < 0 || n >= parameterInfos_.GetItemCount()) return;
  delete static_cast<ParameterInterfaceInfo*>(parameterInfos_.GetItem(n));
  // Only the last slot shrinks the list; other slots become holes, so later parameters keep their
  // numbers.
  if (n == parameterInfos_.GetItemCount() - 1)
    parameterInfos_.RemoveItem(n);
  else
    parameterInfos_.SetItem(nullptr, n);
  // Public-call channels of this pool then drop their children, as in CheckInterfaceChange.
  if (engine_ != nullptr && engine_->GetExt() != nullptr)
    engine_->GetExt()->CheckInterfaceChange(GetPoolName(), nullptr);
}

// The channel itself is skipped, and only public channels are compared; the channel need not be
// public.
bool Vlt_ChannelGroup::CheckDuplicatePublicChannelName(Vlt_Channel* channel) {
  if (channel == nullptr || channel->GetChannelName() == nullptr) return false;
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* other = GetChannel(i);
    if (other != channel && IsPublic(other) &&
        vlt::EqualNoCase(other->GetChannelName(), channel->GetChannelName()))
      return true;
  }
  return false;
}

void Vlt_ChannelGroup::CheckInterfaceChange(const char* poolName, Vlt_Channel* channel) {
  if (poolName == nullptr) return;
  for (int i = 0; i < channels_.GetItemCount(); ++i) {
    Vlt_Channel* caller = GetChannel(i);
    if (caller == nullptr || caller->GetChannelInterfaceType() != VCO_PUBLICCALL) continue;
    const PublicCallInfo info = channelInternal->GetPublicCallInfo(caller);
    if (!vlt::EqualNoCase(info.poolName, poolName)) continue;
    // When a channel is given, only callers whose internal public channel is that channel are
    // reset.
    if (channel != nullptr &&
        channelInternal->GetInternalPublicChannelForPublicCall(caller, false) != channel)
      continue;
    // Dropped now, rebuilt from the new interface when next used.
    caller->SetChildCreationCount(0);
    caller->RemoveChildren();
  }
}

GUID Vlt_ChannelGroup::GetUniqueGroupGuid() { return uniqueGroupGuid_; }

void Vlt_ChannelGroup::SetChannelGroupFileName(const char* fileName) {
  const std::string copy = OrEmpty(fileName);
  fileName_.SetString(fileName != nullptr ? copy.c_str() : nullptr);
}

bool Vlt_ChannelGroup::GetIfArrayGroup() { return arrayGroup_; }

void Vlt_ChannelGroup::SetIfArrayGroup(bool isArray) { arrayGroup_ = isArray; }

VltWindow Vlt_ChannelGroup::GetParentWindow() {
  // Without a window of its own, the group uses the engine's window.
  if (parentWindow_ != nullptr) return parentWindow_;
  return engine_ != nullptr ? engine_->GetWindowHandle() : nullptr;
}

void Vlt_ChannelGroup::SetParentWindow(VltWindow window) { parentWindow_ = window; }

bool Vlt_ChannelGroup::GetReadOnly() { return readOnly_; }

void Vlt_ChannelGroup::SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

// GroupFileWriter saves slot index as a fresh channel of this type. -1 turns the swap off.
void Vlt_ChannelGroup::SetChannelTypeChangeSave(int index, GUID type) {
  changeSaveIndex_ = index;
  changeSaveType_ = type;
  if (engine_ != nullptr) engine_->showMessageBox_("SetChannelTypeChangeSave", index);
}

int Vlt_ChannelGroup::GetChannelTypeChangeSave(GUID* type) {
  if (type != nullptr) *type = changeSaveType_;
  return changeSaveIndex_;
}

void Vlt_ChannelGroup::SetGroupIsProtected(bool isProtected) { groupIsProtected_ = isProtected; }

bool Vlt_ChannelGroup::GetGroupIsProtected() { return groupIsProtected_; }

bool Vlt_ChannelGroup::EnCrypt(const char* fileName) {
  return GroupProtection::Protect(engine_, fileName);
}

bool Vlt_ChannelGroup::DeCrypt(VltFileLoader* loader) {
  if (!GroupProtection::Unprotect(loader)) return false;
  // Loaded protected, saved protected.
  groupIsProtected_ = true;
  return true;
}

int Vlt_ChannelGroup::GetTreeCalculateCount() {
  // The engine's count plus this group's share. The share starts at -1 and wraps after
  // kMaxTreeCount.
  return vgraph::EngineTreeCount(engine_) + localTreeCount_;
}

void Vlt_ChannelGroup::IncreaseTreeCount() {
  localTreeCount_ = localTreeCount_ >= kMaxTreeCount ? 0 : localTreeCount_ + 1;
}
