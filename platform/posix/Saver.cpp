/*
 * Finds the screensaver folder and the file that a code address was loaded from. systemFolder
 * prefers VEXILON_SYSTEM_DIR and only checks that it exists; otherwise it builds a folder under
 * the XDG data home and creates every level of it. The saver window is the parent handle itself,
 * and pumping only polls interruptRequested.
 */
#include <dlfcn.h>

#include <string>

#include "platform/Platform.h"

namespace vplat {

bool systemFolder(std::string& path) {
  std::string folder;
  if (getEnv("VEXILON_SYSTEM_DIR", folder) && !folder.empty()) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    path = folder;
    return fileExists(folder.c_str());
  }
  std::string base;
  if (!getEnv("XDG_DATA_HOME", base) || base.empty()) {
    std::string home;
    if (!getEnv("HOME", home) || home.empty()) return false;
    base = home + "/.local/share";
  }
  // Each prefix that ends before a slash, plus the full path, is created in turn; i starts at 1,
  // so the root alone is never created.
  folder = base + "/vexilon/screensavers";
  // The folders up to it may be missing on a fresh account.
  for (size_t i = 1; i <= folder.size(); ++i)
    if (i == folder.size() || folder[i] == '/')
      if (createFolder(folder.substr(0, i).c_str()) == FolderResult::Failed) return false;
  path = folder;
  return true;
}

// dladdr names the executable or shared object holding the address; a null or unknown address
// gives an empty string.
std::string modulePathOf(const void* address) {
  Dl_info info = {};
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  return info.dli_fname;
}

WindowHandle createSaverWindow(WindowHandle parent, const char*) { return parent; }

bool pumpSaverWindow(WindowHandle) { return !interruptRequested(); }

void destroySaverWindow(WindowHandle) {}

}  // namespace vplat
