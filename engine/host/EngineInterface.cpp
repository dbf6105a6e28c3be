/*
 * Forwards the host's channel, group, event and thread-count calls to an Engine that it creates
 * and owns. It pairs that engine with an EngineInterfaceExt, which reaches the engine again
 * through this interface. The engine is built and attached first and the extension second, so the
 * extension's setup receives a complete interface. Listeners live in a list where a removed entry
 * becomes a null slot and the list does not shrink, so notification skips nulls. During static
 * initialisation the file also installs a list-report hook that routes list messages to the
 * message box of globalEngine, once one is set.
 */
#include "EngineInterface.h"

#include "DllInterface.h"
#include "Engine.h"
#include "EngineInterfaceExt.h"
#include "EngineListener.h"
#include "foundation/ListReport.h"

namespace {

// Lists report through the message-box sink of the engine in use, and say nothing while there
// is none.
void ReportListThroughEngine(const char* text, const char* detail) {
  if (globalEngine == nullptr) return;
  // A non-null detail selects the two-text message box. Otherwise only the main text is shown.
  if (detail != nullptr)
    globalEngine->showMessageBox_(text, detail);
  else
    globalEngine->showMessageBox_(text);
}

// The comma expression makes SetListReport run while this variable is initialised. The flag exists
// only to carry that call.
[[maybe_unused]] const bool listReportInstalled =
    (vlt::SetListReport(&ReportListThroughEngine), true);

}  // namespace

EngineInterface::EngineInterface() : self_(nullptr), ext_(nullptr), engine_(nullptr) {
  engine_ = new Engine();
  // The engine receives this interface before the extension exists. Engine code uses its interface
  // for error messages and stamps it into each new channel.
  engine_->Attach(this);
  self_ = this;
  // The extension is made after the engine because SetEngineInterface immediately creates a
  // project-file loader and wires the pool manager to this interface.
  ext_ = new EngineInterfaceExt();
  ext_->SetEngineInterface(this);
}

EngineInterface::~EngineInterface() {
  // Groups and channels still alive call back into both objects while they go, so an engine
  // that was never released is released while everything is still in place.
  if (engine_ != nullptr) engine_->ReleaseUnreleased();
  // The extension goes before the engine. Its destructor lowers the shared tracking count and
  // deletes the pool manager, after ReleaseUnreleased has already released the groups.
  delete ext_;
  // Clearing the pointer makes GetGraphRunning answer false from here on, instead of reading a
  // deleted extension.
  ext_ = nullptr;
  delete engine_;
  engine_ = nullptr;
  listeners_.ReleaseItems();
}

const char* EngineInterface::GetInstallDir() { return engine_->GetInstallDir(); }

const char* EngineInterface::GetEngineClassName() { return engine_->GetEngineClassName(); }

VltInstance EngineInterface::GetEngineInstance() { return engine_->GetEngineInstance(); }

VltWindow EngineInterface::GetWindowHandle() { return engine_->GetWindowHandle(); }

int EngineInterface::GetTreeCalculateCount() { return engine_->GetTreeCalculateCount(); }

void EngineInterface::SetTreeCalculateCount(int count) { engine_->SetTreeCalculateCount(count); }

Vlt_ChannelGroup* EngineInterface::CreateNewGroup(const char* name, bool isArray, int poolNr) {
  return engine_->CreateNewGroup(name, isArray, poolNr);
}

Vlt_ChannelGroup* EngineInterface::GetChannelGroup(const char* fileName, int poolNr) {
  return engine_->GetChannelGroup(fileName, poolNr);
}

Vlt_ChannelGroup* EngineInterface::GetChannelGroup(int index) {
  return engine_->GetChannelGroup(index);
}

Vlt_ChannelGroup* EngineInterface::GetPoolGroup(const char* poolName, int poolNr) {
  return engine_->GetPoolGroup(poolName, poolNr);
}

Vlt_ChannelGroup* EngineInterface::LoadChannelGroup(const char* fileName, const char* poolName) {
  return engine_->LoadChannelGroup(fileName, poolName);
}

int EngineInterface::GetHighInstance(const char* poolName) {
  return engine_->GetHighInstance(poolName);
}

void EngineInterface::DeleteChannelGroup(int index) { engine_->DeleteChannelGroup(index); }

int EngineInterface::GetChannelGroupCount() { return engine_->GetChannelGroupCount(); }

Vlt_Channel* EngineInterface::InitChannelFromType(GUID type, Vlt_ChannelGroup* group,
                                                  bool createChildren) {
  return engine_->InitChannelFromType(type, group, createChildren);
}

Vlt_Channel* EngineInterface::InitChannelFromType(ChannelType type, Vlt_ChannelGroup* group,
                                                  bool createChildren) {
  // Only the type's GUID is passed on; the rest of the ChannelType record is ignored.
  return engine_->InitChannelFromType(type.typeGuid, group, createChildren);
}

Vlt_Channel* EngineInterface::GetUniqueChannel(GUID type, const char* name) {
  return engine_->GetUniqueChannel(type, name);
}

// Same lookup as the GUID overload, keyed on type.typeGuid.
Vlt_Channel* EngineInterface::GetUniqueChannel(ChannelType type, const char* name) {
  return engine_->GetUniqueChannel(type.typeGuid, name);
}

void EngineInterface::AddChannelToEvent(Vlt_Channel* channel, int event) {
  engine_->AddChannelToEvent(channel, event);
}

void EngineInterface::RemoveChannelFromEvent(Vlt_Channel* channel, int event) {
  engine_->RemoveChannelFromEvent(channel, event);
}

// False when no extension exists, for example late in destruction.
bool EngineInterface::GetGraphRunning() { return ext_ != nullptr && ext_->GetGraphRunning(); }

// Nothing here rejects a listener that is already listed. RemoveListener clears every slot that
// holds it.
void EngineInterface::AddListener(EngineListener* listener) { listeners_.AddItemOrNULL(listener); }

void EngineInterface::RemoveListener(EngineListener* listener) {
  // Matching slots are set to null rather than removed. Count and positions stay fixed, so
  // AboutToReleaseChannel's index loop stays valid if a listener removes itself during a
  // notification.
  for (int i = 0; i < listeners_.GetItemCount(); ++i)
    if (listeners_.GetItem(i) == listener) listeners_.SetItem(nullptr, i);
}

void EngineInterface::AboutToReleaseChannel(Vlt_Channel* channel) {
  for (int i = 0; i < listeners_.GetItemCount(); ++i) {
    auto* listener = static_cast<EngineListener*>(listeners_.GetItem(i));
    // Null slots left by RemoveListener are skipped.
    if (listener != nullptr) listener->OnAboutToReleaseChannel(channel);
  }
}
