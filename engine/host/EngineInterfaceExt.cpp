/*
 * Extends EngineInterface with engine setup, plug-in, project-file, thread and registry calls.
 * Almost every one looks up the Engine through the owning interface on each call and returns a
 * neutral value (null, false, -1, 0 or an empty ChannelType) when there is none.
 * SetEngineInterface must run before these calls reach an engine; until then only the flags, debug
 * slots and pool manager answer. Project startup is InitializeLmrFile, which loads the project and
 * records its editor version, then GetLmrStartGroup, which loads the start group that project
 * names. TranslateFile unwraps nested "VLTF" containers by passing each layer to the translator
 * channel whose GUID its header holds.
 */
#include "EngineInterfaceExt.h"

#include <new>

#include "ChannelList.h"
#include "ChannelPoolManagement.h"
#include "DllInterface.h"
#include "Engine.h"
#include "EngineInterface.h"
#include "ProjectFileLoader.h"
#include "Vco_FileLoaderChannel.h"
#include "Vco_TranslatorChannel.h"
#include "VltFileLoader.h"
#include "VltText.h"
#include "graph/PassState.h"
#include "platform/Platform.h"

namespace {
// DebugOut and GetDebug accept slots 0 to 9 only.
constexpr int kDebugSlots = 10;
// DebugOut copies with a limit of kDebugTextChars + 1 bytes, so each debugTexts_ slot must hold at
// least 299 bytes.
constexpr size_t kDebugTextChars = 298;
}  // namespace

EngineInterfaceExt::EngineInterfaceExt()
    : trackChannelCalling_(false),
      graphRunning_(true),
      projectFileLoader_(nullptr),
      projectEditorVersion_(0),
      engineInterface_(nullptr),
      keepRunningApplication_(false),
      channelPoolManagement_(new ChannelPoolManagement()),
      initialized_(false) {
  // Each slot starts empty, so GetDebug returns an empty string for any valid slot that has not
  // been written yet.
  for (auto& text : debugTexts_) text[0] = '\0';
}

// The pool manager is this object's: it lives as long as the engine and goes with it, after the
// engine's groups (and so every pool member) were released.
EngineInterfaceExt::~EngineInterfaceExt() {
  // If this object was tracking, the shared vgraph::trackingEngines count is lowered. Otherwise it
  // would stay raised after the object is gone.
  SetIfTrackChannelCalling(false);
  delete projectFileLoader_;
  delete channelPoolManagement_;
}

void EngineInterfaceExt::SetEngineInterface(EngineInterface* engineInterface) {
  engineInterface_ = engineInterface;
  if (channelPoolManagement_ != nullptr)
    channelPoolManagement_->SetEngineInterface(engineInterface);
  delete projectFileLoader_;
  // The old loader is replaced by one bound to the new interface. With nothrow it may be null;
  // then InitializeLmrFile returns 1 and GetLmrStartGroup returns null.
  projectFileLoader_ = new (std::nothrow) ProjectFileLoader(engineInterface);
}

// The engine behind the interface, or null when there is none.
static Engine* EngineOf(EngineInterface* engineInterface) {
  return engineInterface != nullptr ? engineInterface->GetEngine() : nullptr;
}

void EngineInterfaceExt::SetInstallDir(const char* folder) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->SetInstallDir(folder);
}

void EngineInterfaceExt::SetLumenarRegKey(const char* key) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->SetRegKey(key);
}

void EngineInterfaceExt::ProcessWindowMessage(VltWindow window, unsigned message, unsigned wParam,
                                              long lParam) {
  if (Engine* engine = EngineOf(engineInterface_))
    engine->ProcessWindowMessage(window, message, wParam, lParam);
}

// This is the same constant that Engine::GetDLLType compares against version[1] of a plug-in's
// type record.
int EngineInterfaceExt::GetInterfaceID() { return VLT_ENGINE_VERSION; }

bool EngineInterfaceExt::InitEngine(VltInstance instance, const char* className) {
  Engine* engine = EngineOf(engineInterface_);
  if (engine == nullptr || !engine->InitEngine(instance, className)) return false;
  // The debug texts are cleared only after a successful init. A failed init leaves them as they
  // were.
  for (auto& text : debugTexts_) text[0] = '\0';
  return true;
}

void EngineInterfaceExt::UpdateChannelTree() {
  if (Engine* engine = EngineOf(engineInterface_)) engine->UpdateChannelTree();
}

void EngineInterfaceExt::ReleaseGroups() {
  if (Engine* engine = EngineOf(engineInterface_)) engine->ReleaseGroups();
}

void EngineInterfaceExt::CheckPublicChannelRemoval(Vlt_Channel* channel, int poolNr) {
  if (Engine* engine = EngineOf(engineInterface_))
    engine->CheckPublicChannelRemoval(channel, poolNr);
}

void EngineInterfaceExt::CheckPublicCallChannelRemoval(Vlt_Channel* channel) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->CheckPublicCallChannelRemoval(channel);
}

void EngineInterfaceExt::CheckInterfaceChange(const char* poolName, Vlt_Channel* channel) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->CheckInterfaceChange(poolName, channel);
}

void EngineInterfaceExt::IncreaseTreeCount() {
  if (Engine* engine = EngineOf(engineInterface_)) engine->IncreaseTreeCount();
}

Vlt_Channel* EngineInterfaceExt::GetPublicChannel(PublicCallInfo* info) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->GetPublicChannel(info) : nullptr;
}

bool EngineInterfaceExt::AddChannelRequest(int index, Vlt_Channel* channel) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr && engine->AddChannelRequest(index, channel);
}

void EngineInterfaceExt::CheckChannelRequest(Vlt_ChannelGroup* group, int index,
                                             Vlt_Channel* channel) {
  if (Engine* engine = EngineOf(engineInterface_))
    engine->CheckChannelRequest(group, index, channel);
}

DllInterface* EngineInterfaceExt::GetDLLInstance(const char* fileName) {
  Engine* engine = EngineOf(engineInterface_);
  if (engine == nullptr) return nullptr;
  DllInterface* instance = engine->GetDLLInstance(fileName);
  if (instance != nullptr) instance->engine = engineInterface_;
  return instance;
}

Vlt_Channel* EngineInterfaceExt::CreateChannelFromDLL(const char* fileName, Vlt_ChannelGroup* group,
                                                      bool createChildren) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->CreateChannelFromDLL(fileName, group, createChildren)
                           : nullptr;
}

ChannelType EngineInterfaceExt::GetDLLType(const char* fileName) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->GetDLLType(fileName) : ChannelType();
}

ChannelType EngineInterfaceExt::GetDLLType(VltInstance module) {
  Engine* engine = EngineOf(engineInterface_);
  // With no engine, the static probe reads GetType directly from the module, bypassing the
  // kept-module export cache and the engine lock.
  return engine != nullptr ? engine->GetKeptDLLType(module) : Engine::GetDLLType(module);
}

void EngineInterfaceExt::SetWindowHandle(VltWindow window) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->SetWindowHandle(window);
}

ChannelList* EngineInterfaceExt::GetChannelList() {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->GetChannelList() : nullptr;
}

void EngineInterfaceExt::DebugOut(const char* text, int slot) {
  // An out-of-range slot is dropped silently. For example, slot 10 is ignored because the valid
  // slots are 0 to 9.
  if (slot < 0 || slot >= kDebugSlots) return;
  vlt::CopyText(debugTexts_[slot], kDebugTextChars + 1, text);
}

const char* EngineInterfaceExt::GetDebug(int slot) {
  // An invalid slot yields null, unlike an unwritten valid slot, which yields an empty string.
  if (slot < 0 || slot >= kDebugSlots) return nullptr;
  return debugTexts_[slot];
}

void EngineInterfaceExt::KillTread(Vlt_Tread* thread) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->KillTread(thread);
}

void EngineInterfaceExt::SetIfTrackChannelCalling(bool track) {
  // Fetches skip the tracking test while no engine tracks.
  if (track != trackChannelCalling_) vgraph::trackingEngines += track ? 1 : -1;
  trackChannelCalling_ = track;
}

void EngineInterfaceExt::SetGraphRunning(bool running) { graphRunning_ = running; }

bool EngineInterfaceExt::GetGraphRunning() { return graphRunning_; }

int EngineInterfaceExt::InitializeLmrFile(const char* fileName) {
  // 1 is returned when there is no loader; otherwise the loader's own result is passed through.
  if (projectFileLoader_ == nullptr) return 1;
  const int result = projectFileLoader_->Load(fileName);
  // The editor version is taken from the loader even when Load reported failure.
  projectEditorVersion_ = projectFileLoader_->GetEditorVersion();
  return result;
}

Vlt_ChannelGroup* EngineInterfaceExt::GetLmrStartGroup() {
  // Nothing is shown to the user in this case; only a failed load of the start group produces the
  // error box.
  if (projectFileLoader_ == nullptr || engineInterface_ == nullptr) return nullptr;
  const char* path = projectFileLoader_->GetStartGroupFileName();
  Vlt_ChannelGroup* group = engineInterface_->LoadChannelGroup(path, nullptr);
  if (group == nullptr) {
    constexpr size_t kTextChars = 398;
    // The buffer holds 398 characters plus a terminator. The fixed prefix and then the path are
    // copied in under that limit.
    char text[kTextChars + 1];
    vlt::CopyText(text, kTextChars + 1, "Unable to load startup channelgroup : ");
    vlt::AppendText(text, kTextChars + 1, path);
    vplat::messageBox(nullptr, text, "Lumenar Error", vplat::Buttons::Ok, vplat::Icon::Error);
  }
  return group;
}

Vlt_ChannelGroup* EngineInterfaceExt::LoadChannelGroupFromBuffer(const char* fileName, int size,
                                                                 void* buffer,
                                                                 const char* poolName) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->LoadChannelGroupFromBuffer(fileName, size, buffer, poolName)
                           : nullptr;
}

void EngineInterfaceExt::SetStartGroup(int index) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->SetStartGroup(index);
}

int EngineInterfaceExt::GetStartGroup() {
  Engine* engine = EngineOf(engineInterface_);
  // -1 is returned when there is no engine.
  return engine != nullptr ? engine->GetStartGroup() : -1;
}

int EngineInterfaceExt::GetProjectEditorVersion() { return projectEditorVersion_; }

void EngineInterfaceExt::Release() {
  if (Engine* engine = EngineOf(engineInterface_)) engine->Release();
}

int EngineInterfaceExt::GetUniqueChannelCount() {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->GetUniqueChannelCount() : 0;
}

void EngineInterfaceExt::TranslateFile(Vco_FileLoaderChannel* loader) {
  if (loader == nullptr) return;
  // Unwrap a copy in a facade of its own and hand the result back. From the start of the data,
  // so that the buffer pointer and the buffer size describe the same bytes.
  loader->ResetPosition();
  VltFileLoader unwrap;
  // If the facade has no loader channel, the original loader keeps its data and stays rewound to
  // the start.
  if (unwrap.GetLoaderChannel() == nullptr) return;
  unwrap.SetBuffer(loader->GetBuffer(), static_cast<uint32_t>(loader->GetBufferSize()), true);
  // Data that is not a "VLTF" container is left untouched apart from the rewind above.
  if (!unwrap.CheckHeader("VLTF", false)) return;
  // This calls the VltFileLoader overload, which does the layer-by-layer unwrapping on the copy.
  TranslateFile(&unwrap);
  // The copy is rewound for the same reason as the original: its pointer and size must describe
  // the whole result when handed back.
  unwrap.ResetPosition();
  loader->SetBuffer(unwrap.GetBuffer(), static_cast<uint32_t>(unwrap.GetBufferSize()), true);
}

void EngineInterfaceExt::TranslateFile(VltFileLoader* loader) {
  if (loader == nullptr || engineInterface_ == nullptr) return;
  // A container may decompress to itself; nesting deeper than any writer makes is refused.
  constexpr int kMaxNesting = 16;
  // The header test without consuming runs at the top of each pass. The loop therefore ends once a
  // translator leaves data that is no longer a container. At most 16 layers are unwrapped; a 17th
  // is left as it is.
  for (int level = 0; level < kMaxNesting && loader->CheckHeader("VLTF", false); ++level) {
    GUID type = {};
    // The header block must hold exactly a GUID: a larger size would overrun it.
    if (!loader->CheckHeader("VLTF", true) || loader->GetSizeDataBlock(false) != sizeof(GUID) ||
        !loader->CopyTagDataToPointer(&type))
      return;
    // The translator is made with no group and no children, and exists only for this one layer.
    Vlt_Channel* channel = engineInterface_->InitChannelFromType(type, nullptr, false);
    if (channel == nullptr) return;
    // The header names any installed type: only one derived from the translator base has the
    // translator's slots, so anything else is refused like a missing translator.
    auto* translator = dynamic_cast<Vco_TranslatorChannel*>(channel);
    const bool translated =
        translator != nullptr && translator->Translate(loader->GetLoaderChannel());
    // The channel is deleted whether or not translation worked, so no translator outlives its
    // layer.
    delete channel;
    // A failed layer ends unwrapping and leaves the loader as the translator left it.
    if (!translated) return;
  }
}

bool EngineInterfaceExt::SetRegData(const char* name, const char* value) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr && engine->SetRegData(name, value);
}

bool EngineInterfaceExt::GetRegData(const char* name, char* buffer, int size) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr && engine->GetRegData(name, buffer, size);
}

Vlt_Tread* EngineInterfaceExt::GetNewTread() {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->GetNewTread() : nullptr;
}

Vlt_Tread* EngineInterfaceExt::GetTreadFromID(int id) {
  Engine* engine = EngineOf(engineInterface_);
  return engine != nullptr ? engine->GetTreadFromID(id) : nullptr;
}

int EngineInterfaceExt::GetCurrentEvent() {
  Engine* engine = EngineOf(engineInterface_);
  // -1 is returned when there is no engine.
  return engine != nullptr ? engine->GetCurrentEvent() : -1;
}

bool EngineInterfaceExt::GetIfKeepRunningApplication() { return keepRunningApplication_; }

void EngineInterfaceExt::SetIfKeepRunningApplication(bool keepRunning) {
  keepRunningApplication_ = keepRunning;
}

void EngineInterfaceExt::DoLinkPoolToChannel(Vlt_Channel* channel) {
  if (Engine* engine = EngineOf(engineInterface_)) engine->DoLinkPoolToChannel(channel);
}

ChannelPoolManagement* EngineInterfaceExt::GetChannelPoolManagement() {
  return channelPoolManagement_;
}

bool EngineInterfaceExt::GetInitialized() { return initialized_; }

void EngineInterfaceExt::SetInitialized(bool initialized) { initialized_ = initialized; }
