// Start-up of the launcher: reads the project type from the archive and runs its mode.
#pragma once

#include <string>

#include "platform/Platform.h"

// What the launcher's process ends with.
enum LaunchResult {
  kLaunchSucceeded = 0,
  kLaunchFailed = 1,     // the mode failed or was cancelled
  kLaunchNoProject = 2,  // no archive, no project type, or a type this launcher does not run
};

class ProjectStarter {
 public:
  ProjectStarter(const std::string& archivePath, vplat::WindowHandle window);
  LaunchResult Start();

 private:
  std::string archivePath_;
  vplat::WindowHandle window_;
};
