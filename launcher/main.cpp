// LumenarExe: the launcher. It runs the project packed into the archive appended to its own
// file; it takes no arguments. The exit code is 0 when the mode succeeded, 1 when it failed or
// was cancelled, 2 when there is nothing to run.
#include <cstdio>
#include <cstring>

#include "ProjectStarter.h"
#include "platform/Platform.h"

namespace {

const char kUsage[] =
    "Usage: LumenarExe\n"
    "Runs or installs the project packed into this program by lumenar-pack. It takes no\n"
    "arguments. Without a user, VEXILON_ANSWERS answers the message boxes and\n"
    "VEXILON_INSTALL_DIR the target folder of an install.\n"
    "Exit code: 0 done, 1 the run or install failed or was cancelled, 2 nothing to run.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  vplat::WindowHandle window = vplat::createHiddenWindow("LumenarExe Window", "LumenarExe");
  const LaunchResult result = ProjectStarter(vplat::ownProgramPath(), window).Start();
  vplat::destroyHiddenWindow(window);
  return result;
}
