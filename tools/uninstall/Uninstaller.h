// Removes an installation: the files and folders its uninstall information lists, the files the
// engine writes into an installation folder, the uninstall entry, and the uninstaller itself.
// Nothing is removed outside the installation folder and the Programs folder (where the
// shortcuts lie), whatever the list says.
#pragma once

#include <string>
#include <vector>

#include "UninstallInfo.h"

// Exit codes.
constexpr int kUninstallDone = 0;
constexpr int kUninstallFailed = 1;  // damaged information, or something could not be removed
constexpr int kUninstallCancelled = 2;

class Uninstaller {
 public:
  // programPath: the uninstaller's own file; its folder is the installation folder.
  explicit Uninstaller(const std::string& programPath);

  int Run();

  // Paths refused because they lie outside the installation's places, for the report.
  const std::vector<std::string>& Refused() const { return refused_; }

 private:
  bool MayDeleteFile(const std::string& path) const;
  // The host a screensaver or plug-in install placed outside its folder: the screensaver under
  // the project's name in the system folder, or "vis_" + name among a player's plug-ins.
  bool IsPlacedHost(const std::string& path, const UninstallInfo& info) const;
  bool MayRemoveFolder(const std::string& path) const;

  std::string programPath_;
  std::string installFolder_;
  std::string programsFolder_;
  std::vector<std::string> refused_;
};

// The path with one kind of separator, no doubled or trailing one, and (on Windows) lower case;
// empty for a path with a "." or ".." step, which is never acted on.
std::string ComparablePath(const std::string& path);
