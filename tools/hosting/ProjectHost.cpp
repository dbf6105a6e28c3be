/*
 * Loads the engine module from a project's installation, starts it on that project and runs it
 * pass by pass. Start first stops any earlier run, takes the engine from the project's folder or
 * its parent, gets the control from the module's export, then initialises the engine and loads the
 * project. Each failure after the module loads calls Stop, so module_ and control_ end up null
 * together. Pass runs one engine loop; Stop releases the control before the module.
 */
#include "ProjectHost.h"

#include "EngineControl.h"

namespace {

// Text before the last '/' or '\\'; a bare file name gives ".".
std::string FolderOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? std::string(".") : path.substr(0, sep);
}

std::string EngineIn(const std::string& folder) {
  return folder + vplat::pathSeparator() + "Vexilon." + vplat::moduleExtension();
}

}  // namespace

ProjectHost::~ProjectHost() { Stop(); }

bool ProjectHost::Start(const std::string& projectPath, const char* className,
                        vplat::WindowHandle window, std::string& error) {
  Stop();
  std::string install = FolderOf(projectPath);
  // Only one level up is tried; when neither folder holds the engine, the load below fails and the
  // error names the parent's path.
  if (!vplat::moduleFileExists(EngineIn(install).c_str())) install = FolderOf(install);
  const std::string engine = EngineIn(install);
  module_ = vplat::loadModule(engine.c_str());
  if (module_ == nullptr) {
    error = "cannot load the engine " + engine + ": " + vplat::lastErrorText();
    return false;
  }
  auto getControl = reinterpret_cast<GetEngineControlInstanceFn>(
      vplat::findExport(module_, "GetEngineControlInstance"));
  control_ = getControl != nullptr ? getControl() : nullptr;
  if (control_ == nullptr) {
    error = engine + " offers no engine";
    Stop();
    return false;
  }
  // The engine keeps the pointers it is given for its whole run.
  className_ = className;
  project_ = projectPath;
  control_->SetInstallDir(install.c_str());
  // The buffer comes from the member copy, not from projectPath, so it outlives the caller's
  // string.
  control_->SetCommandLine(&project_[0]);
  if (!control_->InitEngine(nullptr, &className_[0], window)) {
    error = "the engine could not be started";
    Stop();
    return false;
  }
  // Any result other than 0 is a failure, reported with its number.
  const int loaded = control_->LoadProject();
  if (loaded != 0) {
    error = projectPath + ": the project did not load (result " + std::to_string(loaded) + ")";
    Stop();
    return false;
  }
  return true;
}

bool ProjectHost::Pass() {
  if (control_ == nullptr) return false;
  control_->EngineLoop();
  return true;
}

void ProjectHost::Stop() {
  // The control is deleted before the module it came from is freed; both are nulled so Stop can
  // run again, as Start and the destructor do.
  delete control_;
  control_ = nullptr;
  if (module_ != nullptr) vplat::freeModule(module_);
  module_ = nullptr;
}
