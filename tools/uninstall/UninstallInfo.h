// The uninstall information an install leaves in its folder ("uninstall.nfo"): the files it
// wrote, the folders it created (deepest first) and the project's name, as tagged blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct UninstallInfo {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::string projectName;
  bool screensaverOrPlugin = false;  // the "UNSK" marker of the screensaver and Winamp installs
};

// Reads the blocks; false when they are not all there, or any count or size does not fit the
// data (a damaged file is not acted on at all).
bool ParseUninstallInfo(const uint8_t* data, size_t size, UninstallInfo& info);
