// Plug-in loading: probing a library's type record, loading modules, the factory call under the
// engine lock, automatic children and one-time initialisation.
#include <cstring>

#include "ChannelInternal.h"
#include "ChannelList.h"
#include "ChildCreation.h"
#include "Engine.h"
#include "EngineInterface.h"
#include "Vexilon.h"
#include "VltGuid.h"
#include "VltText.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"
#include "Vlt_String.h"
#include "platform/Platform.h"

// A null module, a missing GetType export or a null record each give a default-constructed
// ChannelType.
ChannelType Engine::GetDLLType(VltInstance module) {
  ChannelType record;
  if (module == nullptr) return record;
  auto getType = reinterpret_cast<GetTypeFn>(vplat::findExport(module, "GetType"));
  if (getType == nullptr) return record;
  const ChannelType* reported = getType();
  // The record is copied byte for byte because the caller may unload the module, and with it the
  // memory the returned pointer refers to.
  if (reported != nullptr) std::memcpy(&record, reported, sizeof(ChannelType));
  return record;
}

ChannelType Engine::GetDLLType(const char* fileName) {
  ChannelType record;
  if (fileName == nullptr) return record;

  // Probes load by the bare file name, so the library is found through the search path.
  char name[500];
  // The copy is bounded to fit the 500-byte buffer before the name is passed to MakeFULLName.
  vlt::CopyText(name, 499, fileName);
  Vlt_String helper;
  helper.MakeFULLName(name);
  VltInstance module = vplat::loadModule(name);
  if (module == nullptr) module = vplat::loadModule(name);
  if (module == nullptr) {
    engineInterface_->showErrorMessage_("GetLastError:", static_cast<int>(vplat::lastErrorCode()));
    engineInterface_->showErrorMessage_("Couldn't find or load a dll: ", fileName);
    return record;
  }
  // The record is copied out before the next line unloads the module, so it stays valid after the
  // probe.
  record = GetDLLType(module);
  // A probe does not keep the library loaded and is not recorded in dllHandles_.
  vplat::freeModule(module);

  // A record whose version[1] differs from the engine's gets a null GUID. InitChannelFromType
  // treats a null GUID as a failed probe and marks the item failed.
  if (record.version[1] != VLT_ENGINE_VERSION) {
    record.typeGuid = VLT_NULL_GUID;
    // The buffer is one byte larger than the name field, so a name that fills the whole field
    // still fits.
    char typeName[sizeof(record.name) + 1];
    vlt::CopyText(typeName, sizeof(record.name) + 1, record.name);
    engineInterface_->showErrorMessage_("Channel not compatible with current version: ", typeName);
    engineInterface_->showErrorMessage_("Engine version of channel is: ",
                                        static_cast<int>(record.version[1]));
  }
  return record;
}

VltInstance Engine::LoadModule(const char* fileName) {
  // A null name or one shorter than two characters returns null without any message.
  if (fileName == nullptr || std::strlen(fileName) < 2) return nullptr;
  VltInstance module = vplat::loadModule(fileName);
  if (module == nullptr) {
    engineInterface_->showErrorMessage_("GetLastError:", static_cast<int>(vplat::lastErrorCode()));
    engineInterface_->showErrorMessage_("Engine::GetDLLInstance: Error loading DLL file:",
                                        fileName);
    return nullptr;
  }
  // Every load is recorded, so that each system reference is released once at release.
  dllHandles_.AddItem(module);
  return module;
}

// Caches the InitDLL and GetType addresses per module. Only modules recorded in dllHandles_ are
// cached; any other module gives null. Both callers hold engineLock_ and read the returned entry
// before releasing it.
const Engine::ModuleExports* Engine::ExportsOf(VltInstance module) {
  if (module == nullptr) return nullptr;
  for (const ModuleExports& known : exports_)
    if (known.module == module) return &known;
  bool kept = false;
  for (int i = 0; i < dllHandles_.GetItemCount() && !kept; ++i)
    kept = dllHandles_.GetItem(i) == module;
  if (!kept) return nullptr;
  exports_.push_back(ModuleExports{module, vplat::findExport(module, "InitDLL"),
                                   vplat::findExport(module, "GetType")});
  return &exports_.back();
}

// Only the address lookup runs under the lock; GetType itself is called after the lock is
// released. A module that is not kept falls back to the static probe.
ChannelType Engine::GetKeptDLLType(VltInstance module) {
  GetTypeFn getType = nullptr;
  bool kept = false;
  {
    vplat::LockGuard guard(*engineLock_);
    if (const ModuleExports* exports = ExportsOf(module)) {
      kept = true;
      getType = reinterpret_cast<GetTypeFn>(exports->getType);
    }
  }
  if (!kept) return GetDLLType(module);
  ChannelType record;
  const ChannelType* reported = getType != nullptr ? getType() : nullptr;
  if (reported != nullptr) std::memcpy(&record, reported, sizeof(ChannelType));
  return record;
}

Vlt_Channel* Engine::Instantiate(VltInstance module) {
  Vlt_Channel* channel;
  {
    // Constructors inside InitDLL read the globals; the lock keeps engines in other threads from
    // changing them meanwhile.
    vplat::LockGuard guard(*engineLock_);
    const ModuleExports* exports = ExportsOf(module);
    auto initDll = reinterpret_cast<InitDLLFn>(
        exports != nullptr ? exports->initDll : vplat::findExport(module, "InitDLL"));
    if (initDll == nullptr) {
      engineInterface_->showErrorMessage_(
          "Engine::GetDLLInstance: Couldn't find external function InitDLL() in dll:");
      return nullptr;
    }
    // The globals stay set after the factory returns. ReportListThroughEngine relies on
    // globalEngine for list messages.
    globalEngine = engineInterface_;
    globalDllInstance = module;
    channel = initDll();
  }
  if (channel == nullptr) return nullptr;
  // Every channel is stamped with its module and interface after the factory returns, whatever the
  // factory itself set.
  channel->dllInstance = module;
  channel->engine = engineInterface_;
  return channel;
}

DllInterface* Engine::GetDLLInstance(const char* fileName) {
  VltInstance module = LoadModule(fileName);
  if (module == nullptr) return nullptr;
  DllInterface* instance = Instantiate(module);
  if (instance != nullptr) instance->engine = engineInterface_;
  return instance;
}

void Engine::CreateDefaultChildren(Vlt_Channel* channel, Vlt_ChannelGroup* group,
                                   bool createChildren) {
  // The count is re-read each step.
  for (int i = 0; i < channelInternal->GetChildCreationCount(channel); ++i) {
    const ChildCreation* entry = channelInternal->GetChildCreateType(channel, i);
    if (entry == nullptr || entry->createDefaultChild == 0) continue;
    // A null default child type falls back to the entry's accepted type.
    GUID type = VltGuidIsNull(entry->defaultChildType) ? entry->acceptedType.typeGuid
                                                       : entry->defaultChildType;
    char linkName[sizeof(entry->linkName) + 1];
    // The link name and request flag are copied to locals before the child is created and linked,
    // so they are not read from the entry afterwards.
    vlt::CopyText(linkName, sizeof(entry->linkName) + 1, entry->linkName);
    int requestLink = entry->requestLink;

    Vlt_Channel* child = InitChannelFromType(type, group, createChildren);
    if (child == nullptr) {
      engineInterface_->showErrorMessage_("Couldn't initialize child");
      // A child that cannot be created is reported, and the remaining entries are still processed.
      continue;
    }
    if (linkName[0] != '\0') child->SetChannelName(linkName);
    channel->SetChild(child, -1, requestLink);
  }
}

Vlt_Channel* Engine::FinishChannel(Vlt_Channel* channel, Vlt_ChannelGroup* group,
                                   bool createChildren) {
  if (group != nullptr) group->AddChannel(channel);
  // Children are created before OneTimeInitialize, so the channel's one-time setup runs with its
  // default children already attached.
  if (createChildren) CreateDefaultChildren(channel, group, createChildren);
  channel->OneTimeInitialize();
  return channel;
}

Vlt_Channel* Engine::CreateChannelFromDLL(const char* fileName, Vlt_ChannelGroup* group,
                                          bool createChildren) {
  VltInstance module = LoadModule(fileName);
  if (module == nullptr) return nullptr;
  Vlt_Channel* channel = Instantiate(module);
  if (channel == nullptr) return nullptr;
  // Only channels created from a freshly loaded file go through CheckChannelUpdate; the
  // kept-module path in InitChannelFromType does not.
  if (channelList_ != nullptr) channelList_->CheckChannelUpdate(channel);
  return FinishChannel(channel, group, createChildren);
}

Vlt_Channel* Engine::InitChannelFromType(const GUID& type, Vlt_ChannelGroup* group,
                                         bool createChildren) {
  if (channelList_ == nullptr) return nullptr;
  ChannelListItem* item = channelList_->GetItem(type);
  // Once an item is marked failed, later requests for that type return null without probing the
  // library again.
  if (item == nullptr || item->failed) return nullptr;

  if (item->dllInstance != nullptr) {
    // The kept module: no new load and no registry comparison.
    Vlt_Channel* channel = Instantiate(item->dllInstance);
    if (channel == nullptr) return nullptr;
    return FinishChannel(channel, group, createChildren);
  }

  // The library's own type decides: a cache entry naming another type's library (stale, or made
  // by hand) would have its channel called through this type's slots.
  ChannelType probed = GetDLLType(item->fileName);
  // This test also rejects libraries built for another engine version, because GetDLLType nulls
  // their GUID.
  if (VltGuidIsNull(probed.typeGuid) || !VltGuidEqual(probed.typeGuid, type)) {
    item->failed = true;
    return nullptr;
  }
  Vlt_Channel* channel = CreateChannelFromDLL(item->fileName, group, createChildren);
  if (channel == nullptr) return nullptr;
  // The module from the first successful creation is kept on the item. Later requests for the type
  // take the kept-module path above.
  item->dllInstance = channel->dllInstance;
  return channel;
}
