// The settings file an install leaves for a host program ("screensaver.cfg", "winamp.cfg"): the
// start project, the pass time and, for the screensaver, two flags, as tagged blocks.
#pragma once

#include <cstdint>
#include <string>

struct HostSettings {
  std::string projectPath;  // "SCFP"
  uint32_t passMs = 0;      // "SCTI"
  bool hasFlags = false;    // the screensaver's "SCQC" and "SCSP" follow
  bool quitCgr = false;
  bool smallPreview = false;
};

// Reads the blocks; false when the project or the pass time is missing or any size does not
// fit the data. The flags are optional (the plug-in's file has none).
bool ParseHostSettings(const uint8_t* data, size_t size, HostSettings& settings);

bool LoadHostSettings(const std::string& path, HostSettings& settings);

// Where a host finds its settings file fileName: beside the host's own file (hostPath), as the
// install leaves it in the target folder; else, for a copy placed elsewhere under the project's
// name (the screensaver in the system folder, "vis_" + name in the player's plug-ins), in the
// folder the project's viewer entry names. namePrefix is cut from the host's file name first.
bool FindHostSettings(const std::string& hostPath, const char* fileName, const char* namePrefix,
                      std::string& settingsPath);
