/*
 * Wraps one engine for a host program. It creates an EngineInterface and installs an error log
 * sink as the global debugOutPut. It loads a project chosen on the command line or through a file
 * dialog, and it drives each frame through the start group. The install folder, registry key and
 * command line are only copied here, so they must be set before InitEngine or LoadProject uses
 * them. Every engine call is ignored or refused until InitEngine succeeds, and the destructor
 * releases only an engine that initialised.
 */
#include "EngineControl.h"

#include <new>

#include "BaseChannelTypes.h"
#include "DebugOutPut.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "Vco_FileDialogChannel.h"
#include "VltText.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"
#include "foundation/OutsideSlotCall.h"
#include "platform/Platform.h"

// Set by InitEngine before the engine is created, and stays set even if initialisation fails.
bool runtimeHost = false;

namespace {

const char* const kErrorCaption = "Lumenar Error";

// The channel is the file-dialog object that LoadProject creates. It writes the chosen .lmr path
// into path.
OUTSIDE_SLOT_CALL void ChooseFile(Vlt_Channel* dialog, char* path) {
  static_cast<Vco_FileDialogChannel*>(dialog)->ChooseFile("Lumenar file (*.lmr)", "lmr", path);
}

}  // namespace

EngineControl::EngineControl()
    : engineInterface_(nullptr),
      startGroup_(nullptr),
      initialized_(false),
      debugOutPut_(nullptr),
      inLoop_(false) {
  commandLine_[0] = '\0';
  installDir_[0] = '\0';
  regKey_[0] = '\0';
}

// An engine that never initialised, or whose InitEngine failed, owns nothing here, so the
// destructor only reports and returns.
EngineControl::~EngineControl() {
  if (!initialized_) {
    if (engineInterface_ != nullptr)
      engineInterface_->showErrorMessage_(
          "EngineControl: Engine is already deleted or being deleted at this time. Request to "
          "release engine is ignored.");
    return;
  }
  initialized_ = false;
  engineInterface_->GetExt()->Release();
  delete engineInterface_;
  engineInterface_ = nullptr;
  delete debugOutPut_;
  debugOutPut_ = nullptr;
  // The global sink pointer is cleared together with the owned sink so it does not keep pointing
  // at a deleted object.
  debugOutPut = nullptr;
}

bool EngineControl::InitEngine(VltInstance instance, char* className, VltWindow window) {
  initialized_ = false;
  runtimeHost = true;

  engineInterface_ = new (std::nothrow) EngineInterface();
  if (engineInterface_ != nullptr) {
    // Passed on before the engine's own InitEngine, which is why SetInstallDir and
    // SetLumenarRegKey must come before this call.
    engineInterface_->GetExt()->SetInstallDir(installDir_);
    engineInterface_->GetExt()->SetLumenarRegKey(regKey_);
  }
  debugOutPut_ = new (std::nothrow) ErrorLogOutPut(engineInterface_);
  debugOutPut = debugOutPut_;

  if (engineInterface_ == nullptr) {
    // Nothing would ever remove a sink that has no engine behind it.
    delete debugOutPut_;
    debugOutPut_ = nullptr;
    debugOutPut = nullptr;
    vplat::messageBox(nullptr, "EngineControl::InitEngine: Out of memory", kErrorCaption,
                      vplat::Buttons::Ok, vplat::Icon::None);
    return false;
  }

  EngineInterfaceExt* ext = engineInterface_->GetExt();
  if (!ext->InitEngine(instance, className)) {
    vplat::messageBox(engineInterface_->GetWindowHandle(),
                      "An error occured during the initalization of Lumenar", kErrorCaption,
                      vplat::Buttons::Ok, vplat::Icon::Error);
    // The same teardown as the destructor: the sink goes first, then the engine is released and
    // deleted.
    delete debugOutPut_;
    debugOutPut_ = nullptr;
    debugOutPut = nullptr;
    ext->Release();
    delete engineInterface_;
    engineInterface_ = nullptr;
    return false;
  }
  ext->SetWindowHandle(window);
  initialized_ = true;
  return true;
}

// Returns 0 on success, 1 with no engine or no dialog module, 3 when no path was given, 4 without
// a start group, or the nonzero code of InitializeLmrFile.
int EngineControl::LoadProject() {
  if (engineInterface_ == nullptr) return 1;
  EngineInterfaceExt* ext = engineInterface_->GetExt();

  char path[260] = "";
  if (commandLine_[0] != '\0') {
    vlt::CopyText(path, 259, commandLine_);
  } else {
    Vlt_Channel* dialog =
        engineInterface_->InitChannelFromType(VLT_FILEDIALOG_GUID, nullptr, false);
    if (dialog == nullptr) {
      vplat::messageBox(nullptr,
                        "The lumenar viewer was unable to start the file dialog module. Please "
                        "re-install the viewer package.",
                        kErrorCaption, vplat::Buttons::Ok, vplat::Icon::Error);
      return 1;
    }
    ChooseFile(dialog, path);
    delete dialog;
    // The dialog may fill the whole buffer; never read past it.
    path[sizeof(path) - 1] = '\0';
  }

  // Groups are released before the empty-path check, so a cancelled dialog still leaves the engine
  // with no project loaded.
  ext->ReleaseGroups();
  if (path[0] == '\0') return 3;

  int result = ext->InitializeLmrFile(path);
  if (result != 0) return result;
  startGroup_ = ext->GetLmrStartGroup();
  return startGroup_ != nullptr ? 0 : 4;
}

void EngineControl::EngineLoop() {
  // A channel that calls back into EngineLoop during a pass returns at once instead of nesting a
  // second pass.
  if (inLoop_ || !initialized_) return;
  inLoop_ = true;
  EngineInterfaceExt* ext = engineInterface_->GetExt();
  ext->IncreaseTreeCount();
  // Looked up on every pass: a channel may switch or delete the start group during a pass.
  startGroup_ = engineInterface_->GetChannelGroup(ext->GetStartGroup());
  if (startGroup_ != nullptr) startGroup_->CallStartChannel();
  inLoop_ = false;
}

void EngineControl::SetCommandLine(char* text) {
  if (text != nullptr) vlt::CopyText(commandLine_, sizeof(commandLine_), text);
}

EngineInterface* EngineControl::GetEngineInterface() { return engineInterface_; }

void EngineControl::ProcessWindowMessage(VltWindow window, unsigned message, unsigned wParam,
                                         long lParam) {
  if (engineInterface_ != nullptr && initialized_)
    engineInterface_->GetExt()->ProcessWindowMessage(window, message, wParam, lParam);
}

void EngineControl::SetInstallDir(const char* folder) {
  if (folder != nullptr) vlt::CopyText(installDir_, sizeof(installDir_), folder);
}

void EngineControl::SetLumenarRegKey(const char* key) {
  if (key != nullptr) vlt::CopyText(regKey_, sizeof(regKey_), key);
}

bool EngineControl::GetIfKeepRunningApplication() {
  return engineInterface_ != nullptr && engineInterface_->GetExt()->GetIfKeepRunningApplication();
}

// Returns null if allocation fails; the caller owns the object.
EngineControl* GetEngineControlInstance() { return new (std::nothrow) EngineControl(); }

int GetEngineVersion() { return VLT_ENGINE_VERSION; }
