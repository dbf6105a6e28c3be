// Names of the items a launcher's archive carries, in this platform's file names: modules end
// in ".dll" on Windows and ".so" on Linux, programs in ".exe" on Windows and nothing on Linux,
// and folders are separated the platform's way.
#pragma once

#include <string>
#include <vector>

namespace payload_names {

// The engine core, "Vexilon.dll" / "Vexilon.so".
std::string Engine();
// The viewer program and the uninstaller.
std::string Viewer();
std::string Uninstaller();
// The screensaver host ("LmrSvr.scr" on Windows, "LmrSvr" on Linux), the ending a screensaver
// installed under the project's name takes (".scr" / none), and the visualisation plug-in
// ("WinAmp.dll" / "WinAmp.so").
std::string SaverHost();
std::string SaverExtension();
std::string VisPlugin();
// The runtime installer a screensaver install runs when the archive carries it.
constexpr const char* kRuntimeInstaller = "vcredist_x86.exe";
// The start project, written as stored.
constexpr const char* kStartProject = "LmrStart.lmr";

// The base files every mode writes first, in their order: the engine core, the base channel
// plug-ins the launcher and the viewer need (file saver, directory lister, file loader, the
// compression translator the archived containers name), then the start project. Every one
// but the last is stored zlib-compressed.
std::vector<std::string> BaseFiles();

// A module of a folder of the installation, "channels\X.dll" / "channels/X.so".
std::string Module(const char* folder, const char* name);

}  // namespace payload_names
