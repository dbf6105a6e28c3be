// The packer's command line.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct PackOptions {
  enum class Action { Pack, List, Extract, Help };
  Action action = Action::Pack;
  std::string installDir;  // empty: the packer's own folder
  std::string type;        // "run", "install", "screensaver" or "winamp"
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<std::string> addFiles;  // --add-file: carried under their file names
  std::string output;
  std::string project;
  std::string launcher;  // --list, --extract
  std::string folder;    // --extract
};

// Exit codes.
constexpr int kPackOk = 0;
constexpr int kPackFailed = 1;
constexpr int kPackUsage = 64;

bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error);
const char* PackUsage();
