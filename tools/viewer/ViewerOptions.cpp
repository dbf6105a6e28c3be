/*
 * Parses the viewer's command line into ViewerOptions, stopping at the first problem with an error
 * text and false. VEXILON_FRAMES sets the frame bound before the arguments are read, so a --frames
 * argument overrides it. Each argument is the single project file, the "--" end marker, or an
 * option. An option's value comes after '=' or from the next argument through TakeValue, which
 * advances the shared index. Numeric values are fully checked before they are stored.
 */
#include "ViewerOptions.h"

#include "platform/Platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The option's value: the text after '=' or the next argument.
bool TakeValue(int argc, const char* const* argv, int& i, const char* inlineValue,
               std::string& value, std::string& error) {
  // A value after '=' may be empty: "--install-dir=" stores an empty string without looking at the
  // next argument.
  if (inlineValue != nullptr) {
    value = inlineValue;
    return true;
  }
  // At the end of argv the error names the option as given, for example "--fps needs a value".
  if (i + 1 >= argc) {
    error = std::string(argv[i]) + " needs a value";
    return false;
  }
  // Advancing i here makes the caller's loop skip the value just consumed.
  value = argv[++i];
  return true;
}

}  // namespace

namespace {

bool ParseFrames(const std::string& value, long long& frames) {
  char* end = nullptr;
  // errno is cleared first because strtoll sets it only on a range error, so an oversized number
  // is caught.
  errno = 0;
  frames = std::strtoll(value.c_str(), &end, 10);
  // Rejects empty text, trailing characters such as "12x", range errors and negatives. frames is
  // written even when false is returned.
  return !value.empty() && *end == '\0' && errno == 0 && frames >= 0;
}

}  // namespace

bool ParseViewerOptions(int argc, const char* const* argv, ViewerOptions& options,
                        std::string& error) {
  // Unattended runs bound a viewer that another program starts (the launcher) through the
  // environment; --frames still wins.
  std::string framesDefault;
  // An empty VEXILON_FRAMES counts as unset.
  if (vplat::getEnv("VEXILON_FRAMES", framesDefault) && !framesDefault.empty() &&
      !ParseFrames(framesDefault, options.frames)) {
    error = "VEXILON_FRAMES needs a whole number of 0 or more, not \"" + framesDefault + "\"";
    return false;
  }
  bool optionsEnd = false;
  // Index 0 is treated as an argument like all the others.
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    // A lone "-" and anything after "--" count as the project file, so in "-- -x" the "-x" is the
    // project.
    if (optionsEnd || arg[0] != '-' || arg[1] == '\0') {
      // A second project is an error, not a replacement.
      if (!options.project.empty()) {
        error = "only one project file can be given";
        return false;
      }
      options.project = arg;
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnd = true;
      continue;
    }
    std::string name = arg;
    const char* inlineValue = nullptr;
    // Only the first '=' splits, so "--reg-key=a=b" gives the value "a=b".
    const size_t equals = name.find('=');
    if (equals != std::string::npos) {
      inlineValue = arg + equals + 1;
      name.resize(equals);
    }
    std::string value;
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--stats") {
      options.stats = true;
    } else if (name == "--install-dir") {
      if (!TakeValue(argc, argv, i, inlineValue, options.installDir, error)) return false;
    } else if (name == "--reg-key") {
      if (!TakeValue(argc, argv, i, inlineValue, options.regKey, error)) return false;
    } else if (name == "--frames") {
      if (!TakeValue(argc, argv, i, inlineValue, value, error)) return false;
      if (!ParseFrames(value, options.frames)) {
        error = "--frames needs a whole number of 0 or more, not \"" + value + "\"";
        return false;
      }
    } else if (name == "--fps") {
      if (!TakeValue(argc, argv, i, inlineValue, value, error)) return false;
      char* end = nullptr;
      const double fps = std::strtod(value.c_str(), &end);
      // The test !(fps > 0) also rejects NaN. "0" and "inf" fail, while "0.5" passes.
      if (value.empty() || *end != '\0' || !(fps > 0) || fps > 100000) {
        error = "--fps needs a number above 0, not \"" + value + "\"";
        return false;
      }
      options.fps = fps;
    } else if (name == "--frame-ms") {
      if (!TakeValue(argc, argv, i, inlineValue, value, error)) return false;
      char* end = nullptr;
      const double ms = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !(ms >= 0) || ms >= 1e9) {
        error = "--frame-ms needs a number of milliseconds of 0 or more, not \"" + value + "\"";
        return false;
      }
      // The text is stored as given, not the parsed number, because Run passes it on through
      // VEXILON_FRAME_MS.
      options.frameMs = value;
    } else if (name == "--quiet" || name == "-q") {
      options.logLevel = "none";
    } else if (name == "--log-level") {
      if (!TakeValue(argc, argv, i, inlineValue, value, error)) return false;
      bool known = false;
      // Only the exact lower-case names match.
      for (const char* level : {"none", "error", "warning", "info", "debug"})
        known |= value == level;
      if (!known) {
        error = "--log-level needs none, error, warning, info or debug, not \"" + value + "\"";
        return false;
      }
      options.logLevel = value;
    } else {
      error = "unknown option " + name;
      return false;
    }
    // Flags take no '=' value. This is checked after their branch has run, and the error still
    // ends the parse.
    if (inlineValue != nullptr && (name == "--help" || name == "-h" || name == "--stats" ||
                                   name == "--quiet" || name == "-q")) {
      error = name + " takes no value";
      return false;
    }
  }
  return true;
}

// Returns a string literal, so the pointer stays valid for the whole run.
const char* ViewerUsage() {
  return "Usage: LumenViewer [options] [PROJECT.lmr]\n"
         "\n"
         "Runs a project: loads the engine core beside this program, reads the project file,\n"
         "checks the channels it needs, loads its start group and runs the main loop.\n"
         "Without a project file the engine's file dialog asks for one (where no user is\n"
         "present, the path comes from VEXILON_OPEN_FILE).\n"
         "\n"
         "Options:\n"
         "  --install-dir DIR  installation folder holding channels/ and 3rd/\n"
         "                     (default: the folder of this program)\n"
         "  --reg-key KEY      registry key of the engine's settings, below\n"
         "                     HKEY_LOCAL_MACHINE\n"
         "                     (default: SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000)\n"
         "  --frames N         stop after N passes of the main loop (default: the number\n"
         "                     in VEXILON_FRAMES, else run until interrupted)\n"
         "  --fps F            aim at F passes per second (default: as fast as possible)\n"
         "  --frame-ms MS      every pass lasts exactly MS milliseconds for the animations'\n"
         "                     clock, whatever it took (sets VEXILON_FRAME_MS), so that runs\n"
         "                     repeat exactly\n"
         "  --stats            print passes per second and pass-time percentiles at the end\n"
         "  --log-level LEVEL  which of the engine's messages to show on standard error as\n"
         "                     they happen: none, error (errors), warning (and warnings),\n"
         "                     info (and information for the user), debug (everything)\n"
         "                     (default: VEXILON_LOG_LEVEL when set, else info)\n"
         "  --quiet, -q        the same as --log-level none\n"
         "  --help             print this text\n"
         "\n"
         "The engine's ten debug lines are shown once a second when standard output is a\n"
         "terminal, and once at the end otherwise. Ctrl-C stops the run cleanly: the engine\n"
         "is released and its plug-in registry cache written.\n"
         "\n"
         "Exit codes:\n"
         "  0   the project ran\n"
         "  1   the project file could not be read, or the file dialog could not start\n"
         "  2   the project cannot run with this installation\n"
         "  3   no project file was given or chosen\n"
         "  4   the project's start group could not be loaded\n"
         "  5   the engine core could not be loaded or started\n"
         "  64  the command line is malformed\n";
}
