/*
 * Holds the packer's usage text and turns the argument list, without the program name, into
 * PackOptions. Options are read left to right, and each option that takes values consumes them
 * from the following arguments. Any argument without a leading dash is the project, and only one
 * is allowed. The required-option checks apply only to packing, so --list and --extract need no
 * --type or -o.
 */
#include "PackOptions.h"

#include <cstring>

const char* PackUsage() {
  return "Usage: lumenar-pack [--install-dir DIR] --type run|install|screensaver|winamp\n"
         "                    [--set NAME=VALUE]... [--add-file FILE]... -o OUTPUT PROJECT.lmr\n"
         "       lumenar-pack --list LAUNCHER\n"
         "       lumenar-pack --extract LAUNCHER DIR\n"
         "\n"
         "Makes a launcher that carries the project: the bare launcher, the engine and the base\n"
         "files, the viewer, the channel plug-ins the project needs (found through the\n"
         "installation's channels.lst), its support libraries, its group files and the\n"
         "settings of the project type.\n"
         "  --install-dir DIR  the installation that supplies the engine, the plug-ins and the\n"
         "                     programs (default: the packer's own folder)\n"
         "  --type TYPE        run: run the project from a temporary folder; install: install\n"
         "                     it with Start-menu shortcuts; screensaver: install it as a\n"
         "                     screensaver (carries LmrSvr); winamp: install it as a player's\n"
         "                     visualisation plug-in (carries WinAmp)\n"
         "  --set NAME=VALUE   a setting of the archive: ProjectName, InstallPath,\n"
         "                     ShortCutName, StartupDirectory (texts), CheckDx8,\n"
         "                     RunAfterInstall, DoQuitCgr, DoSmallPreview (0 or 1),\n"
         "                     WinampVersion (0 to 255)\n"
         "  --add-file FILE    carries the file under its name (a screensaver runs a\n"
         "                     vcredist_x86.exe so carried once installed)\n"
         "  -o OUTPUT          the launcher to write\n"
         "  --list LAUNCHER    prints the directory of a launcher's archive\n"
         "  --extract LAUNCHER DIR  writes every item of the archive into DIR, unpacked\n"
         "Exit code: 0 done, 1 failed, 64 bad command line.\n";
}

bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error) {
  // Takes the argument after i as the option's value and advances i past it, so the loop does not
  // read that value as an option again. Failing at the end of the list, it sets error.
  auto value = [&](int& i, const char* name, std::string& out) {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help returns at once, so any later arguments, even invalid ones, are never checked.
    if (arg == "--help" || arg == "-h") {
      options.action = PackOptions::Action::Help;
      return true;
    } else if (arg == "--install-dir") {
      if (!value(i, "--install-dir", options.installDir)) return false;
    } else if (arg == "--type") {
      if (!value(i, "--type", options.type)) return false;
      // The type is checked when parsed, so Packer can rely on one of the four strings.
      if (options.type != "run" && options.type != "install" && options.type != "screensaver" &&
          options.type != "winamp") {
        error = "--type is run, install, screensaver or winamp, not " + options.type;
        return false;
      }
    } else if (arg == "--set") {
      std::string setting;
      if (!value(i, "--set", setting)) return false;
      const size_t eq = setting.find('=');
      // The name must be non-empty, but the value may be: "A=" gives A with an empty value and
      // "=x" is refused. Names and values are checked later by the packer.
      if (eq == std::string::npos || eq == 0) {
        error = "--set takes NAME=VALUE, not " + setting;
        return false;
      }
      options.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
    } else if (arg == "--add-file") {
      std::string file;
      if (!value(i, "--add-file", file)) return false;
      options.addFiles.push_back(file);
    } else if (arg == "-o") {
      if (!value(i, "-o", options.output)) return false;
    } else if (arg == "--list") {
      options.action = PackOptions::Action::List;
      if (!value(i, "--list", options.launcher)) return false;
    } else if (arg == "--extract") {
      options.action = PackOptions::Action::Extract;
      // Takes the launcher and then the folder from the next two arguments.
      if (!value(i, "--extract", options.launcher) || !value(i, "--extract", options.folder))
        return false;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else if (options.project.empty()) {
      options.project = arg;
    } else {
      error = "more than one project: " + arg;
      return false;
    }
  }
  // Missing items are reported one at a time, in the order type, output, project.
  if (options.action == PackOptions::Action::Pack) {
    if (options.type.empty())
      error = "--type is missing";
    else if (options.output.empty())
      error = "-o is missing";
    else if (options.project.empty())
      error = "no project given";
    if (!error.empty()) return false;
  }
  return true;
}
