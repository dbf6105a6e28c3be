// LmrSvr: the screensaver host. Installed as a screensaver under a project's name, it runs that
// project through the engine.
#include <cstdio>

#include "SaverOptions.h"
#include "Screensaver.h"
#include "platform/Platform.h"

namespace {

// Its address names this program's own file.
void Anchor() {}

}  // namespace

int main(int argc, char** argv) {
  SaverOptions options;
  std::string error;
  if (!ParseSaverOptions(argc, argv, vplat::pathSeparator() == '\\', options, error)) {
    std::fprintf(stderr, "LmrSvr: %s\n%s", error.c_str(), SaverUsage());
    return kSaverUsage;
  }
  // The file's name from the module, its folder absolute from the system.
  const std::string file = vplat::modulePathOf(reinterpret_cast<const void*>(&Anchor));
  const std::string program =
      vplat::executableDir() + vplat::pathSeparator() + file.substr(file.find_last_of("/\\") + 1);
  return Screensaver(options, program, stdout).Run();
}
