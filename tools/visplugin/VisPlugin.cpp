// WinAmp: the visualisation plug-in that runs an installed project in the player. Installed as
// "vis_" + project name in the player's plug-in folder, it finds the project through the
// winamp.cfg of the installation registered under that name; each Render is one main-loop pass.
#include <string>

#include "HostSettings.h"
#include "ProjectHost.h"
#include "VisModule.h"
#include "platform/Platform.h"

#if defined(_WIN32)
// The player's loader must see winampVisGetHeader on each platform, so the macro exports it for
// the Windows linker and gives it default visibility elsewhere.
#define VIS_EXPORT __declspec(dllexport)
#else
#define VIS_EXPORT __attribute__((visibility("default")))
#endif

// It is declared before the namespace so OwnFile can take its address.
extern "C" VIS_EXPORT winampVisHeader* winampVisGetHeader(void);

namespace {

const char kSettingsFile[] = "winamp.cfg";
const char kClassName[] = "Lumenar Winamp Plugin";
char kDescription[] = "Lumenar project";
char kModuleDescription[] = "Lumenar project visualisation";

// The player runs one module of a library at a time, on its one thread.
ProjectHost* host = nullptr;

// The address of winampVisGetHeader lies in this library, so the path returned is the plug-in's
// own file, not the player's.
std::string OwnFile() {
  return vplat::modulePathOf(reinterpret_cast<const void*>(&winampVisGetHeader));
}

// Loading is tried only after the search succeeds.
bool FindSettings(HostSettings& settings, std::string& path) {
  return FindHostSettings(OwnFile(), kSettingsFile, "vis_", path) &&
         LoadHostSettings(path, settings);
}

// It only shows which project and settings file would be used; it starts nothing and leaves host
// as it is.
void Config(winampVisModule* module) {
  HostSettings settings;
  std::string path;
  const std::string text = FindSettings(settings, path)
                               ? "Project: " + settings.projectPath + "\nSettings file: " + path
                               : "No " + std::string(kSettingsFile) + " found for " + OwnFile();
  vplat::messageBox(module != nullptr ? module->hwndParent : nullptr, text.c_str(), kDescription,
                    vplat::Buttons::Ok, vplat::Icon::Information);
}

int Init(winampVisModule* module) {
  HostSettings settings;
  std::string path;
  if (!FindSettings(settings, path)) {
    vplat::messageBox(nullptr,
                      ("No usable " + std::string(kSettingsFile) + " for " + OwnFile()).c_str(),
                      kDescription, vplat::Buttons::Ok, vplat::Icon::Error);
    return 1;
  }
  // A host left by an earlier Init without Quit is deleted before its replacement.
  delete host;
  host = new ProjectHost;
  std::string error;
  if (!host->Start(settings.projectPath, kClassName,
                   module != nullptr ? module->hwndParent : nullptr, error)) {
    // Clearing host after a failed start makes every later Render return 1.
    delete host;
    host = nullptr;
    vplat::messageBox(nullptr, error.c_str(), kDescription, vplat::Buttons::Ok, vplat::Icon::Error);
    return 1;
  }
  // A positive passMs replaces the default 20 ms between Render calls; passMs 40 gives 25 calls a
  // second.
  if (module != nullptr && settings.passMs > 0) module->delayMs = static_cast<int>(settings.passMs);
  return 0;
}

// The module ends when no host runs or a pass returns false.
int Render(winampVisModule*) { return host != nullptr && host->Pass() ? 0 : 1; }

void Quit(winampVisModule*) {
  delete host;
  host = nullptr;
}

winampVisModule* GetModule(int index);

// Spectrum and waveform channel counts of 0 ask the player for no audio data.
winampVisModule module = {kModuleDescription,
                          nullptr,
                          nullptr,
                          0,
                          0,
                          0,
                          20,
                          0,
                          0,
                          {{0}},
                          {{0}},
                          Config,
                          Init,
                          Render,
                          Quit,
                          nullptr};

winampVisHeader header = {VIS_HDRVER, kDescription, GetModule};

// Index 0 is the only module, and null for any other index ends the player's list.
winampVisModule* GetModule(int index) { return index == 0 ? &module : nullptr; }

}  // namespace

extern "C" VIS_EXPORT winampVisHeader* winampVisGetHeader(void) { return &header; }
