// LmrUnInst: removes the installation it lies in, as its "uninstall.nfo" lists it.
#include <cstdio>
#include <cstring>

#include "Uninstaller.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(
        "Usage: LmrUnInst\n"
        "Removes the installation in this program's folder: the files and folders its\n"
        "uninstall.nfo lists, channels.lst and error.log, the uninstall entry, the shortcuts,\n"
        "and this program. Asks once; without a user VEXILON_ANSWERS answers (default: no).\n"
        "Exit code: 0 removed, 1 failed or incomplete, 2 cancelled.\n",
        stdout);
    return 0;
  }
  // The running program's own file: on Windows the command line is not that.
  const std::string program =
      vplat::executableDir() + vplat::pathSeparator() + "LmrUnInst" + vplat::programExtension();
  return Uninstaller(program).Run();
}
