// The screensaver host: finds its settings file, and runs the project it names covering the
// screen, in a preview window or in the window it is given, until input or an interrupt ends it
// (or for a bounded number of passes); or shows its settings.
#pragma once

#include <cstdio>
#include <string>

#include "HostSettings.h"
#include "SaverOptions.h"

class Screensaver {
 public:
  // programPath: the host's own file, from which the settings file is found.
  Screensaver(const SaverOptions& options, const std::string& programPath, std::FILE* out);
  int Run();

 private:
  bool FindSettings(HostSettings& settings);
  int ShowSettings();
  int RunProject(const HostSettings& settings, bool preview);
  void Report(const std::string& text);

  SaverOptions options_;
  std::string programPath_;
  std::string settingsPath_;
  std::FILE* out_;
};
