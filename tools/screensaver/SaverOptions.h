// The screensaver host's command line: the Windows screensaver convention ("/s" run, "/p <window>"
// preview, "/c[:<window>]" settings; no argument means settings), the xscreensaver convention on
// Linux ("-window-id <id>" or XSCREENSAVER_WINDOW, "-root"; no argument means run), and our own
// options for bounded and scripted runs.
#pragma once

#include <string>

#include "platform/Platform.h"

struct SaverOptions {
  enum class Mode { Run, Preview, Settings, Help };
  Mode mode = Mode::Run;
  vplat::WindowHandle window = nullptr;  // the window given to draw into (or the settings' owner)
  std::string config;                    // --config: the settings file, instead of finding it
  long long frames = -1;                 // --frames or VEXILON_FRAMES; -1: until input ends it
};

// Exit codes.
constexpr int kSaverOk = 0;
constexpr int kSaverNoSettings = 1;
constexpr int kSaverNotRun = 2;
constexpr int kSaverUsage = 64;

// windowsConvention: no argument asks for the settings, as Windows starts a screensaver so.
bool ParseSaverOptions(int argc, char** argv, bool windowsConvention, SaverOptions& options,
                       std::string& error);
const char* SaverUsage();
