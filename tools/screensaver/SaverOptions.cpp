/*
 * Parses the screensaver's command line, in both the Windows switch style and the xscreensaver
 * style, into SaverOptions. ParseSaverOptions resets the options, reads the frame count and the
 * window from environment variables, and then lets the arguments override them. The first bad
 * value stops parsing and leaves a message in error. The helpers check window handles and counts
 * before they are stored.
 */
#include "SaverOptions.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace {

// A window handle written as a decimal or "0x" hexadecimal number.
bool ParseWindow(const std::string& text, vplat::WindowHandle& window) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 lets strtoull read decimal, 0x hexadecimal and leading-zero octal. Trailing text and
  // zero are rejected, e.g. "0x1a00" gives 6656 and "12ab" fails.
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (end == nullptr || *end != 0 || value == 0) return false;
  window = reinterpret_cast<vplat::WindowHandle>(static_cast<uintptr_t>(value));
  return true;
}

bool ParseCount(const std::string& text, long long& count) {
  // Digits only and at most 12 of them, so atoll cannot overflow; zero is accepted.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12)
    return false;
  count = std::atoll(text.c_str());
  return true;
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps tolower's argument in range for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const char* SaverUsage() {
  return "Usage: LmrSvr [/s | /p WINDOW | /c[:WINDOW]] [--config FILE] [--frames N]\n"
         "       LmrSvr [-window-id ID | -root] [--config FILE] [--frames N]\n"
         "\n"
         "Runs the project named in the screensaver.cfg beside it (or, for a copy installed\n"
         "under a project's name, in the folder registered for that name) as a screensaver.\n"
         "  /s                run it covering the screen; input ends it\n"
         "  /p WINDOW         run it as the preview inside the given window\n"
         "  /c[:WINDOW]       show its settings (also without any argument on Windows)\n"
         "  -window-id ID     draw into the given window (also XSCREENSAVER_WINDOW)\n"
         "  -root             run it (without a window on Linux)\n"
         "  --config FILE     the settings file to use\n"
         "  --frames N        stop after N passes, without pacing (default VEXILON_FRAMES)\n"
         "Exit code: 0 done, 1 no usable settings file, 2 the project did not run,\n"
         "64 bad command line.\n";
}

bool ParseSaverOptions(int argc, char** argv, bool windowsConvention, SaverOptions& options,
                       std::string& error) {
  options = SaverOptions();
  // With no arguments at all the Windows convention opens the settings; otherwise the default is
  // to run.
  options.mode =
      argc <= 1 && windowsConvention ? SaverOptions::Mode::Settings : SaverOptions::Mode::Run;
  std::string frames;
  // The environment is read first so that later arguments override it.
  if (vplat::getEnv("VEXILON_FRAMES", frames) && !ParseCount(frames, options.frames)) {
    error = "VEXILON_FRAMES is no count: " + frames;
    return false;
  }
  std::string given;
  if (vplat::getEnv("XSCREENSAVER_WINDOW", given) && !ParseWindow(given, options.window)) {
    error = "XSCREENSAVER_WINDOW is no window: " + given;
    return false;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto window = [&](const std::string& text) {
      if (ParseWindow(text, options.window)) return true;
      error = "no window: " + text;
      return false;
    };
    const std::string lower = Lower(arg);
    // "/x", "-x", "/x:value" and "/x value" in the Windows convention.
    const bool switchForm = lower.size() >= 2 && (lower[0] == '/' || lower[0] == '-') &&
                            (lower.size() == 2 || lower[2] == ':');
    // Examples: "/p:1234" gives the letter p with 1234 attached, and "/S" gives s. "-root" and
    // "-window-id" are not switches because their third character is not ':', so letter stays 0
    // and they are matched by full text below. The attached value is taken from the original
    // argument, so it keeps its case.
    const char letter = switchForm ? lower[1] : 0;
    const std::string attached = switchForm && lower.size() > 3 ? arg.substr(3) : std::string();
    // Help returns at once and ignores any later arguments; "-h" would also read as switch h, but
    // it is matched here first.
    if (arg == "--help" || arg == "-h") {
      options.mode = SaverOptions::Mode::Help;
      return true;
    } else if (letter == 's') {
      options.mode = SaverOptions::Mode::Run;
    } else if (letter == 'p' || letter == 'l' || arg == "-window-id") {
      // The preview's window, or the one xscreensaver gives: attached or the next argument.
      std::string text = attached;
      if (text.empty() && !next(text)) return false;
      if (!window(text)) return false;
      // -window-id keeps the run mode with the given window, while /p and /l make a preview.
      options.mode = letter == 0 ? SaverOptions::Mode::Run : SaverOptions::Mode::Preview;
    } else if (letter == 'c') {
      options.mode = SaverOptions::Mode::Settings;
      // The settings take a window only when it is attached, as in "/c:1234"; with "/c 1234", the
      // 1234 is reported as an unknown argument.
      if (!attached.empty() && !window(attached)) return false;
    } else if (arg == "-root") {
      options.mode = SaverOptions::Mode::Run;
    } else if (arg == "--config") {
      if (!next(options.config)) return false;
    } else if (arg == "--frames") {
      std::string count;
      if (!next(count)) return false;
      if (!ParseCount(count, options.frames)) {
        error = "--frames takes a count, not " + count;
        return false;
      }
    } else {
      error = "unknown argument " + arg;
      return false;
    }
  }
  return true;
}
