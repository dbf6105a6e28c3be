// A project run by a host that is not the viewer (the screensaver, the visualisation plug-in):
// the engine core loaded from the project's installation, the project loaded, one main-loop
// pass at a time, and the engine released again.
#pragma once

#include <string>

#include "platform/Platform.h"

class EngineControl;

class ProjectHost {
 public:
  ProjectHost() = default;
  ~ProjectHost();
  ProjectHost(const ProjectHost&) = delete;
  ProjectHost& operator=(const ProjectHost&) = delete;

  // Starts the engine on the project. The installation is the project's folder, or the folder
  // above it when that one holds no engine (a project kept in a sub-folder of its installation).
  // className is the name the engine knows the host by; window may be null. On failure error
  // says why and nothing stays loaded.
  bool Start(const std::string& projectPath, const char* className, vplat::WindowHandle window,
             std::string& error);
  bool Running() const { return control_ != nullptr; }
  // One main-loop pass; false when nothing runs.
  bool Pass();
  // Shuts the engine down and frees it.
  void Stop();

 private:
  vplat::ModuleHandle module_ = nullptr;
  EngineControl* control_ = nullptr;
  std::string className_;
  std::string project_;
};
