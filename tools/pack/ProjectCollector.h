// What a project needs in a launcher: its group files (the start group and every group its
// public calls reach), the channel plug-ins its dependency list names, and the support
// libraries it lists. Read from the stored files with the inspector's decoders, so that no
// engine needs to run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProjectContents {
  std::vector<uint8_t> project;  // the project file as stored
  // Names relative to the project's folder, as the project and its groups write them.
  std::vector<std::string> groupFiles;
  // Paths relative to the installation: "channels/X.so", "3rd/y.so".
  std::vector<std::string> channelFiles;
  std::vector<std::string> libraries;
};

// Collects from the project at projectPath with the installation at installDir. False with
// error set when something the project needs cannot be found or read.
bool CollectProject(const std::string& installDir, const std::string& projectPath,
                    ProjectContents& contents, std::string& error);
