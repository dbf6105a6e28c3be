// One run of a launch mode: the working folder, the archive it unpacks from, the engine core
// loaded for its file loader, and the files and folders written. The run mode unpacks into a
// fresh temporary folder, runs the viewer there and removes the folder; the install mode
// writes into a chosen folder and leaves the installation behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "payload/PayloadArchive.h"
#include "platform/Platform.h"

class EngineControl;
class EngineInterface;
class ProgressWindow;
class Vco_FileLoaderChannel;

// Whether a DirectX version text ("4.09.00.0904") is 9.0c or later.
bool IsDirectX9cVersion(const std::string& version);

// The player's folder from its registered open command, which starts with the program's path in
// double quotes: the path up to and with its last separator. False for any other command.
bool WinampFolderFromCommand(const std::string& command, std::string& folder);

class LaunchJob {
 public:
  // archivePath: the file that carries the archive (the launcher itself).
  explicit LaunchJob(const std::string& archivePath);
  ~LaunchJob();
  LaunchJob(const LaunchJob&) = delete;
  LaunchJob& operator=(const LaunchJob&) = delete;

  void Init(vplat::WindowHandle window);

  // Takes a fresh "Lumenar<n>" folder below the temporary folder as the working folder.
  bool CreateTempFolder();
  bool ReadItem(const char* name, void* buffer, uint32_t capacity, const char* type);
  bool RunMode();
  bool WriteBaseFiles();
  // Writes the "APPDATA" item name below the working folder; unpack selects zlib (before the
  // engine's file loader exists) or the engine's container decoding (after).
  bool ExtractItem(const char* name, bool unpack, bool complain);
  bool LoadEngine();
  bool ExtractChannels();
  bool ExtractDataFiles();
  // Starts the viewer on the start project in the working folder; wait: until it ends.
  bool StartViewer(bool wait);
  void CleanUp();
  bool HasDirectX9c();
  bool InstallMode();
  bool CreateShortcut(const char* target, const char* linkPath, const char* description,
                      const char* arguments);
  void RegisterViewerEntry();
  void RegisterUninstall();
  bool ScreensaverMode();
  void InstallScreensaverFile();
  // Runs the runtime installer the archive may carry, waits for it and deletes it; false when
  // the archive has none or it could not be started.
  bool RunRuntimeInstaller();
  bool WinampMode();
  // The player's folder: from its registration, else from the user (Yes, then the folder
  // browser). False when the user declines or picks nothing.
  bool FindWinampFolder(const std::string& projectName, std::string& folder);
  void ExtendPath();
  void CopyRuntimeFiles(const std::string& fromFolder, const std::string& toFolder);

  // For tests and the install mode.
  void SetWorkingFolder(const std::string& folder) { workingFolder_ = folder; }
  const std::string& WorkingFolder() const { return workingFolder_; }
  const std::vector<std::string>& WrittenFiles() const { return writtenFiles_; }
  const std::vector<std::string>& CreatedFolders() const { return createdFolders_; }
  PayloadArchive* Archive() const { return archive_.get(); }
  // The file loader channel; null until the mode creates it.
  Vco_FileLoaderChannel* FileLoader() const { return fileLoader_; }
  bool CreateFileLoader();
  // Releases the file loader, the engine control and the engine module, in that order.
  void ReleaseEngine();

 private:
  bool CreateFolders(const std::string& path, size_t limit);
  // The target-folder dialog titled with the project's name; once accepted, the progress window
  // and the chosen folder as the working and current folder. False when cancelled.
  bool ChooseTargetFolder(const std::string& projectName, const std::string& proposedFolder);
  // hostMarker: the "UNSK" marker of the screensaver and plug-in installs.
  bool WriteUninstallInfo(bool hostMarker);
  // The start of the hosts' installs: settings read, target folder asked, base files and engine.
  bool BeginHostInstall(const std::string& projectName, const std::string& proposedFolder);
  // The settings file of a host: the start project and the pass time, and for the screensaver
  // its two flags. False when a flag is missing from the archive.
  bool WriteHostSettings(const char* fileName, bool saverFlags);
  // The end of the hosts' installs, from the file loader to the success message.
  bool FinishHostInstall(const char* settingsFile, bool saverFlags, const std::string& projectName);
  void SetProgress(double fraction);

  void* engineModule_;
  std::string workingFolder_;
  const uint8_t* currentData_;
  uint32_t currentSize_;
  EngineControl* engineControl_;
  EngineInterface* engineInterface_;
  Vco_FileLoaderChannel* fileLoader_;
  vplat::WindowHandle window_;
  std::vector<std::string> writtenFiles_;
  std::vector<std::string> createdFolders_;
  std::unique_ptr<ProgressWindow> progressWindow_;
  std::unique_ptr<PayloadArchive> archive_;
};
