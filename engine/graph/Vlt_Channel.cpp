// The channel object: construction and release, naming, link-position declaration, child
// resolution, the render-count test, interface-type switching, time stamps and dependencies.
// Linking and the list queries live in Vlt_ChannelLinks.cpp.
#include <atomic>

#include "Vlt_Channel.h"

#include <cstring>
#include <new>

#include "ChannelDependency.h"
#include "ChannelInternal.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "PublicCallInfo.h"
#include "VltGuid.h"
#include "VltText.h"
#include "Vlt_ChannelGroup.h"
#include "Vlt_String.h"
#include "foundation/RecordPool.h"
#include "graph/ChannelPoolInfo.h"
#include "graph/GraphReport.h"
#include "graph/PassState.h"
#include "groups/ChannelBlockReader.h"
#include "groups/ChannelBlockWriter.h"
#include "platform/Platform.h"

namespace {

// SetChannelName stores at most this many characters of a name; longer names are cut to this
// length.
constexpr int kMaxNameChars = 500;

// The counter is atomic, so channels made on different threads get different numbers. After 2^32
// increments it wraps past 0 to 1, so values repeat only after that many channels.
uint32_t NextSerialNumber() {
  static std::atomic<uint32_t> last{0};
  uint32_t serial = ++last;
  if (serial == 0) serial = ++last;  // 0 stands for no channel in the handles
  return serial;
}

// Seeds change stamps so that two runs rarely start from the same value.
uint32_t NextStartStamp() {
  // The tick count seeds the state only once. The OR with 1 keeps the seed nonzero, because
  // xorshift from zero would stay zero forever.
  static uint32_t state = 0;
  if (state == 0) state = vplat::tickCount() * 2654435761u | 1u;
  // These are xorshift steps with shifts 13, 17 and 5. Each call moves the shared state on, so
  // channels made one after another start from different stamps.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Every channel's type cache is one record of the same size, made by the first GetChannelType
// (for a loaded group, while its links are made): packed records instead of one heap allocation
// for each channel.
RecordPool& TypeCachePool() {
  // Made on first use and never destroyed: channels may be deleted while the process shuts down.
  static auto* pool = new RecordPool(sizeof(ChannelType), alignof(ChannelType));
  return *pool;
}

// Links read from a file wait as pending records, one for each stored link.
RecordPool& PendingLinkPool() {
  // Each PendingLink record comes from this pool through its class operator new and goes back
  // through its operator delete.
  static auto* pool = new RecordPool(sizeof(PendingLink), alignof(PendingLink));
  return *pool;
}

// A channel's child list entries and link positions.
RecordPool& ChildInfoPool() {
  static auto* pool = new RecordPool(sizeof(ChildInfo), alignof(ChildInfo));
  return *pool;
}

RecordPool& ChildCreationPool() {
  static auto* pool = new RecordPool(sizeof(ChildCreation), alignof(ChildCreation));
  return *pool;
}

}  // namespace

// This counts engines that track calling times. GetChild reads it on every call and takes the
// slower GetChildTracked path while it is nonzero.
std::atomic<int> vgraph::trackingEngines{0};

// new and delete for these three record types go to their own pools. The sized delete hands the
// pool the same size the record was allocated with.
void* ChildInfo::operator new(size_t size) { return ChildInfoPool().Allocate(size); }

void ChildInfo::operator delete(void* record, size_t size) { ChildInfoPool().Free(record, size); }

void* ChildCreation::operator new(size_t size) { return ChildCreationPool().Allocate(size); }

void ChildCreation::operator delete(void* record, size_t size) {
  ChildCreationPool().Free(record, size);
}

void* PendingLink::operator new(size_t size) { return PendingLinkPool().Allocate(size); }

void PendingLink::operator delete(void* record, size_t size) {
  PendingLinkPool().Free(record, size);
}

// indexNr_ -1 means no slot yet. lastTreeCount_ -1 makes the first CheckRenderCount report a
// change unless the tree count is itself -1. The serial number is what GChannel and SmartChannel
// compare to tell this channel from a later one at the same address.
Vlt_Channel::Vlt_Channel()
    : typeCache_(nullptr),
      lastTreeCount_(-1),
      indexNr_(-1),
      interfaceType_(VCO_NONE),
      publicCallInfo_(nullptr),
      interfaceData_(nullptr),
      pendingLinks_(nullptr),
      waitingCalls_(nullptr),
      resolvedCalls_(nullptr),
      name_(nullptr),
      group_(nullptr),
      dropLastChild_(0),
      callingTime_(vplat::tickCount()),
      ignoreTreeCount_(0),
      timeStamp_(NextStartStamp()),
      dynamicLoadPending_(0),
      treeCountMode_(1),
      treeRecalculateCount_(0),
      usePoolChannel_(0),
      serialNumber_(NextSerialNumber()),
      poolNames_(nullptr),
      poolInfo_(nullptr),
      publicInterface_(nullptr),
      groupInterfaceMap_(nullptr) {}

Vlt_Channel::~Vlt_Channel() {
  // This runs first so that every ChildCreation and ChildInfo record is freed before the lists
  // that hold them go.
  SetChildCreationCount(0);
  if (pendingLinks_ != nullptr) {
    for (int i = 0; i < pendingLinks_->GetItemCount(); ++i)
      delete static_cast<PendingLink*>(pendingLinks_->GetItem(i));
    pendingLinks_->ReleaseItems();
    delete pendingLinks_;
  }
  // Both call caches hold markers and channels owned elsewhere: only the lists go.
  delete waitingCalls_;
  delete resolvedCalls_;
  delete groupInterfaceMap_;
  delete publicCallInfo_;
  delete static_cast<ParameterInfo*>(interfaceData_);
  delete publicInterface_;
  LeavePools();
  if (poolNames_ != nullptr) {
    for (int i = 0; i < poolNames_->GetItemCount(); ++i)
      delete static_cast<Vlt_String*>(poolNames_->GetItem(i));
    poolNames_->ReleaseItems();
    delete poolNames_;
  }
  delete poolInfo_;
  // The cache was built by placement new in pool memory. So it is destroyed by an explicit
  // destructor call and handed back to the pool, never passed to delete.
  if (typeCache_ != nullptr) {
    typeCache_->~ChannelType();
    TypeCachePool().Free(typeCache_, sizeof(ChannelType));
  }
  delete[] name_;
}

void Vlt_Channel::CallChannel() {}

void Vlt_Channel::OneTimeInitialize() {}

void Vlt_Channel::DoEvent(int, uintptr_t) {}

// The cache is filled on first use and kept. Without an engine or its extension, a record with a
// zeroed name and null base GUID is returned and nothing is cached, so a later call can still fill
// the cache.
ChannelType Vlt_Channel::GetChannelType() {
  if (typeCache_ == nullptr) {
    if (engine == nullptr || engine->GetExt() == nullptr) {
      ChannelType none;
      std::memset(none.name, 0, sizeof(none.name));
      none.baseGuid = VLT_NULL_GUID;
      return none;
    }
    const ChannelType record = engine->GetExt()->GetDLLType(dllInstance);
    typeCache_ = new (TypeCachePool().Allocate(sizeof(ChannelType))) ChannelType(record);
  }
  return *typeCache_;
}

bool Vlt_Channel::SaveChannel(VltFileSaver* saver) {
  return ChannelBlockWriter::Write(this, saver);
}

bool Vlt_Channel::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  return ChannelBlockReader::Read(this, loader, group);
}

// A switch to the same type does nothing. Switches away from PUBLICCALL or PARAMETER are refused
// with an error, and INDIRECT may only become PUBLICINDIRECT. Otherwise the old type's data is
// freed before the new type's is made. Example: PUBLIC to PUBLICCALL drops the parameter data and
// the resolved-call cache, releases the children, and makes a new PublicCallInfo and an empty
// interface map.
void Vlt_Channel::SetChannelInterfaceType(int type) {
  if (type == interfaceType_) return;
  if (interfaceType_ == VCO_PUBLICCALL) {
    vgraph::ReportError(
        engine, "Vlt_Channel::SetChannelInterfaceType interface can't be changed VCO_PUBLICCALL");
    return;
  }
  if (interfaceType_ == VCO_PARAMETER) {
    vgraph::ReportError(
        engine, "Vlt_Channel::SetChannelInterfaceType interface can't be changed VCO_PARAMETER");
    return;
  }
  if (interfaceType_ == VCO_INDIRECT && type != VCO_PUBLICINDIRECT) return;

  // Only losing public status (PUBLIC to NONE, or PUBLICINDIRECT to INDIRECT) is reported to the
  // extension, together with the group's pool number or -1 without a group.
  if ((interfaceType_ == VCO_PUBLIC && type == VCO_NONE) ||
      (interfaceType_ == VCO_PUBLICINDIRECT && type == VCO_INDIRECT)) {
    if (engine != nullptr && engine->GetExt() != nullptr)
      engine->GetExt()->CheckPublicChannelRemoval(this,
                                                  group_ != nullptr ? group_->GetPoolNr() : -1);
  }

  interfaceType_ = type;
  delete static_cast<ParameterInfo*>(interfaceData_);
  interfaceData_ = nullptr;
  delete publicCallInfo_;
  publicCallInfo_ = nullptr;
  delete resolvedCalls_;
  resolvedCalls_ = nullptr;

  switch (type) {
    case VCO_PUBLIC:
    case VCO_PUBLICINDIRECT:
      channelInternal->DoPublicChannelNameCheck(this);
      break;
    case VCO_PUBLICCALL:
      channelInternal->ReleaseChilderen(this);
      publicCallInfo_ = new PublicCallInfo();
      delete groupInterfaceMap_;
      groupInterfaceMap_ = new Vlt_List();
      break;
    case VCO_PARAMETER:
      channelInternal->ReleaseChilderen(this);
      interfaceData_ = new ParameterInfo();
      break;
    default:
      break;
  }
}

// The entry keeps the pool's channel count as it was at link time, plus an index into the pool.
// Example: linked when the pool held 3 channels, a fourth one added makes the count 4, not 3, so
// this returns null and asks for a relink.
Vlt_Channel* Vlt_Channel::GetChannelFromChannel(Vlt_Channel* parent, ChildInfo* entry) {
  if (usePoolChannel_ == 0 || parent == nullptr || entry == nullptr) return nullptr;
  if (entry->poolSnapshot != GetPoolChannelCount()) {
    // The pool changed since the parent was linked: have it relinked on the next tick.
    if (engine != nullptr && engine->GetExt() != nullptr)
      engine->GetExt()->DoLinkPoolToChannel(parent);
    return nullptr;
  }
  return GetPoolChannel(entry->poolIndex);
}

uint32_t Vlt_Channel::GetTimeStamp() { return timeStamp_; }

// The +1 keeps the stamp moving even when the tick count reads 0.
void Vlt_Channel::SetTimeStamp() { timeStamp_ += vplat::tickCount() + 1u; }

void Vlt_Channel::DoDependencyInit(Vlt_List*) {}

// Only the matching entries' channel pointers are cleared; the entries stay. So the heads, the
// ranks and the other children's list indices do not shift.
void Vlt_Channel::CheckIndexNrRemoval(int indexNr) {
  // Stand-ins (public calls, parameters, indirect channels) are matched by themselves, every
  // other child resolves to itself; so the stored channel decides in every case.
  for (int i = 0; i < children_.GetItemCount(); ++i) {
    ChildInfo* info = static_cast<ChildInfo*>(children_.GetItem(i));
    if (info != nullptr && info->channel != nullptr && info->channel->indexNr_ == indexNr)
      info->channel = nullptr;
  }
}

Vlt_Channel* Vlt_Channel::GetInternalChild(int index) {
  ChildInfo* info = GetChildInfo(index);
  return info != nullptr ? info->channel : nullptr;
}

// The cached resolution for this pool number is cleared only if it still points at the channel
// being removed, so a newer resolution is left alone.
void Vlt_Channel::CheckPublicChannelInstanceRemoval(Vlt_Channel* channel, int poolNr) {
  if (interfaceType_ != VCO_PUBLICCALL || resolvedCalls_ == nullptr || channel == nullptr) return;
  if (resolvedCalls_->GetItem(poolNr) == channel) resolvedCalls_->SetItem(nullptr, poolNr);
}

// A null name keeps the current one. Example: "Blur" gets a 5-byte buffer. The copy is made before
// the old name is freed, so passing the channel's own current name works.
void Vlt_Channel::SetChannelName(const char* name) {
  if (name == nullptr) return;
  // Sized to the name: a group of many channels would otherwise hold 501 bytes for each.
  size_t length = 0;
  while (length < kMaxNameChars && name[length] != '\0') ++length;
  char* copy = new char[length + 1];
  vlt::CopyText(copy, length + 1, name);
  delete[] name_;
  name_ = copy;
}

// The count argument is ignored: both lists are always emptied and every creation record and child
// entry is deleted. The positions must be declared again before children can be linked by
// position.
void Vlt_Channel::SetChildCreationCount(int) {
  for (int i = 0; i < childCreations_.GetItemCount(); ++i)
    delete static_cast<ChildCreation*>(childCreations_.GetItem(i));
  childCreations_.ReleaseItems();
  for (int i = 0; i < children_.GetItemCount(); ++i)
    delete static_cast<ChildInfo*>(children_.GetItem(i));
  children_.ReleaseItems();
  // A public call's interface map tells which position carries which parameter: it goes with
  // the positions.
  if (groupInterfaceMap_ != nullptr) groupInterfaceMap_->ReleaseItems();
}

// A duplicate request link is refused with an error, while -1 (variable positions) may repeat.
// This check runs before the public-call test, so public calls get the report too but never gain
// positions here. A creation and head already at the index are deleted and replaced.
void Vlt_Channel::SetChildCreateType(ChildCreation creation, int index) {
  if (creation.requestLink != -1) {
    for (int i = 0; i < childCreations_.GetItemCount(); ++i) {
      ChildCreation* cc = static_cast<ChildCreation*>(childCreations_.GetItem(i));
      if (cc != nullptr && cc->requestLink == creation.requestLink) {
        vgraph::ReportError(engine, "Can't add child creation with the same request link!");
        return;
      }
    }
  }
  if (interfaceType_ == VCO_PUBLICCALL || index < 0) return;

  ChildCreation* cc = new ChildCreation();
  cc->acceptedType = creation.acceptedType;
  cc->requestLink = creation.requestLink;
  cc->createDefaultChild = creation.createDefaultChild;
  vlt::CopyText(cc->linkName, sizeof(cc->linkName), creation.linkName);
  cc->defaultChildType = creation.defaultChildType;
  cc->positionIndex = index;
  delete static_cast<ChildCreation*>(childCreations_.GetItem(index));
  childCreations_.SetItem(cc, index);

  ChildInfo* head = new ChildInfo();
  head->channel = nullptr;
  head->linkPosition = index;
  head->isHead = 1;
  head->isVariable = creation.requestLink == -1 ? 1 : 0;
  head->count = 0;
  head->index = index;
  delete static_cast<ChildInfo*>(children_.GetItem(index));
  children_.SetItem(head, index);
  cc->head = head;
}

// The stored child is returned as it is when its interface type is at or below VCO_PUBLIC. The
// unsigned cast sends any negative type to ResolveChild.
Vlt_Channel* Vlt_Channel::GetChild(int index) {
  // Hot path: called for every child on every pass. While no engine tracks calling times it is
  // one list lookup and one test of the interface type; everything else is out of line.
  if (vgraph::trackingEngines.load(std::memory_order_relaxed) != 0) return GetChildTracked(index);
  ChildInfo* info = static_cast<ChildInfo*>(children_.GetItem(index));
  if (info == nullptr) return nullptr;
  Vlt_Channel* child = info->channel;
  if (child == nullptr) return nullptr;
  if (static_cast<uint32_t>(child->interfaceType_) <= VCO_PUBLIC) return child;
  return ResolveChild(child, index);
}

// This gives the same result as GetChild. When the extension's tracking flag is set, it also
// stamps the calling time of this channel, of the stored child, and of the channel it resolves to
// (except for parameter resolutions).
Vlt_Channel* Vlt_Channel::GetChildTracked(int index) {
  EngineInterfaceExt* ext = engine != nullptr ? engine->GetExt() : nullptr;
  const bool track = ext != nullptr && ext->trackChannelCalling_;
  if (track) channelInternal->UpdateCallingTime(this);
  ChildInfo* info = static_cast<ChildInfo*>(children_.GetItem(index));
  if (info == nullptr || info->channel == nullptr) return nullptr;
  Vlt_Channel* child = info->channel;
  if (track) channelInternal->UpdateCallingTime(child);
  if (child->interfaceType_ == VCO_NONE || child->interfaceType_ == VCO_PUBLIC) return child;
  Vlt_Channel* resolved = ResolveChild(child, index);
  if (track && resolved != nullptr && child->interfaceType_ != VCO_PARAMETER)
    channelInternal->UpdateCallingTime(resolved);
  return resolved;
}

// Public calls resolve to their target's public channel. Parameters resolve to this channel's
// group parameter by number, or null without a group or parameter data. Indirect channels resolve
// to a pool channel through the entry at the index.
Vlt_Channel* Vlt_Channel::ResolveChild(Vlt_Channel* child, int index) {
  switch (child->interfaceType_) {
    case VCO_PUBLICCALL:
      return channelInternal->GetPublicChannelForPublicCall(child, true);
    case VCO_PARAMETER:
      if (group_ == nullptr || child->interfaceData_ == nullptr) return nullptr;
      return group_->GetParameterChannel(
          static_cast<ParameterInfo*>(child->interfaceData_)->parameterNr);
    case VCO_INDIRECT:
    case VCO_PUBLICINDIRECT:
      return child->GetChannelFromChannel(this, GetChildInfo(index));
    default:
      return child;
  }
}

// The result is true once for each new tree count, and on every call while the tree count is
// ignored. Example: the group reports 7 and lastTreeCount_ is 6, so this returns true and stores
// 7; the next call with 7 returns false and counts 1 repeat.
bool Vlt_Channel::CheckRenderCount() {
  if (ignoreTreeCount_ != 0) {
    treeRecalculateCount_ = 0;
    return true;
  }
  const int count =
      group_ != nullptr ? group_->GetTreeCalculateCount() : vgraph::EngineTreeCount(engine);
  if (count != lastTreeCount_) {
    lastTreeCount_ = count;
    treeRecalculateCount_ = 0;
    return true;
  }
  ++treeRecalculateCount_;
  return false;
}

// A type already in the list is skipped, so each type's dependencies are gathered once. Otherwise
// a temporary channel of that type is made only to collect its dependencies, then deleted.
void Vlt_Channel::AddChannelGuidDepend(const GUID& type, Vlt_List* dependencies) {
  if (dependencies == nullptr) return;
  for (int i = 0; i < dependencies->GetItemCount(); ++i) {
    ChannelDependency* dep = static_cast<ChannelDependency*>(dependencies->GetItem(i));
    if (dep != nullptr && VltGuidEqual(dep->typeGuid, type)) return;
  }
  if (engine == nullptr) return;
  Vlt_Channel* temporary = engine->InitChannelFromType(type, nullptr, false);
  if (temporary == nullptr) return;
  channelInternal->GetChannelDepenency(temporary, dependencies);
  delete temporary;
}

// The file name is attached to the entry for this channel's own type. Without such an entry
// nothing is added. The same name given twice is stored twice.
void Vlt_Channel::AddDLLDepend(const char* fileName, Vlt_List* dependencies) {
  if (fileName == nullptr || dependencies == nullptr) return;
  const GUID own = GetChannelType().typeGuid;
  for (int i = 0; i < dependencies->GetItemCount(); ++i) {
    ChannelDependency* dep = static_cast<ChannelDependency*>(dependencies->GetItem(i));
    if (dep != nullptr && VltGuidEqual(dep->typeGuid, own)) {
      Vlt_String* copy = new Vlt_String();
      copy->SetString(fileName);
      dep->fileNames.AddItem(copy);
      return;
    }
  }
}

Vlt_Channel* Vlt_Channel::MatchedChildOfEntry(ChildInfo* info) {
  if (info == nullptr || info->channel == nullptr) return nullptr;
  Vlt_Channel* stored = info->channel;
  if (stored->interfaceType_ == VCO_INDIRECT || stored->interfaceType_ == VCO_PUBLICINDIRECT)
    return stored->GetChannelFromChannel(this, info);
  return stored;
}
