// The screensaver and visualisation plug-in installs of the launch job: the install mode's
// outline, with a host program placed outside the target folder instead of shortcuts, a settings
// file that names the start project, and the viewer entry that leads from the project's name
// to its folder.
#include <memory>

#include "EngineInterface.h"
#include "InstallSteps.h"
#include "LaunchJob.h"
#include "LaunchTexts.h"
#include "ProgressWindow.h"
#include "Vco_FileSaverChannel.h"
#include "payload/PayloadNames.h"

namespace {

using install_steps::ReadSetting;
using install_steps::ReadSettingText;

// The pass time in milliseconds the hosts run the project at.
constexpr uint32_t kPassMs = 20;
// The registered command is read into a buffer of this size, terminator included.
constexpr size_t kCommandCapacity = 513;

const char kViewersKey[] = "SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000\\";
const char kWinampCommandKey[] = "Applications\\Winamp.exe\\shell\\open\\command";
const char kWinampUserKey[] = "Software\\Winamp";

void Box(const char* text, const char* caption, vplat::Icon icon = vplat::Icon::None) {
  vplat::messageBox(nullptr, text, caption, vplat::Buttons::Ok, icon);
}

// The project name stands as a file name in a folder the install does not own.
bool CheckPlainName(const std::string& name) {
  if (install_steps::IsPlainName(name)) return true;
  Box((std::string(texts::kNameNotPlain) + name).c_str(), texts::kErrorCaption, vplat::Icon::Error);
  return false;
}

}  // namespace

bool WinampFolderFromCommand(const std::string& command, std::string& folder) {
  if (command.size() < 2 || command[0] != '"') return false;
  const size_t close = command.find('"', 1);
  const std::string program = command.substr(1, close == std::string::npos ? close : close - 1);
  const size_t last = program.find_last_of("/\\");
  if (close == std::string::npos || last == std::string::npos) return false;
  folder = program.substr(0, last + 1);
  return true;
}

bool LaunchJob::FindWinampFolder(const std::string& projectName, std::string& folder) {
  std::string value;
  if (vplat::regGetString(vplat::RegRoot::ClassesRoot, kWinampCommandKey, nullptr, value) ==
          vplat::RegResult::Ok &&
      value.size() < kCommandCapacity && WinampFolderFromCommand(value, folder))
    return true;
  if (vplat::regGetString(vplat::RegRoot::CurrentUser, kWinampUserKey, nullptr, value) ==
          vplat::RegResult::Ok &&
      !value.empty()) {
    folder = value;
    return true;
  }
  if (vplat::messageBox(nullptr, texts::kWinampNotFound, projectName.c_str(), vplat::Buttons::YesNo,
                        vplat::Icon::Warning) != vplat::Answer::Yes)
    return false;
  // A cancelled browser leaves no folder to install into: the mode ends as after No.
  std::string picked;
  if (!vplat::chooseFolder(nullptr, texts::kWinampFolderTitle, picked) || picked.empty())
    return false;
  folder = picked;
  return true;
}

bool LaunchJob::BeginHostInstall(const std::string& projectName,
                                 const std::string& proposedFolder) {
  if (!ChooseTargetFolder(projectName, proposedFolder)) return false;
  if (!WriteBaseFiles() || !LoadEngine()) return false;
  SetProgress(0.05);
  if (ExtractItem(payload_names::Uninstaller().c_str(), true, true))
    vplat::markExecutable(
        (workingFolder_ + vplat::pathSeparator() + payload_names::Uninstaller()).c_str());
  return true;
}

bool LaunchJob::ScreensaverMode() {
  uint8_t checkDx = 0, runAfter = 0;
  std::string installPath, projectName;
  // "RunAfterInstall" is required here too, although a screensaver is never started after.
  if (!ReadSetting(*this, "CheckDx8", &checkDx, 1) ||
      !ReadSetting(*this, "RunAfterInstall", &runAfter, 1) ||
      !ReadSettingText(*this, "InstallPath", installPath) ||
      !ReadSettingText(*this, "ProjectName", projectName) || !CheckPlainName(projectName))
    return false;
  if (checkDx != 0 && !HasDirectX9c())
    Box(texts::kSaverDirectXMissing, projectName.c_str(), vplat::Icon::Warning);
  if (!BeginHostInstall(projectName, installPath)) return false;
  InstallScreensaverFile();
  RunRuntimeInstaller();
  return FinishHostInstall("screensaver.cfg", true, projectName);
}

void LaunchJob::InstallScreensaverFile() {
  const char sep = vplat::pathSeparator();
  ExtractItem(payload_names::SaverHost().c_str(), true, true);
  std::string projectName, system;
  if (!ReadSettingText(*this, "ProjectName", projectName) || !CheckPlainName(projectName)) return;
  const bool haveSystem = vplat::systemFolder(system);
  const std::string source = workingFolder_ + sep + payload_names::SaverHost();
  const std::string target = system + sep + projectName + payload_names::SaverExtension();
  if (!haveSystem || !vplat::copyFile(source.c_str(), target.c_str())) {
    Box(std::to_string(haveSystem ? vplat::lastFileError() : 0).c_str(), target.c_str());
    Box(texts::kSaverCopyFailed, target.c_str());
  } else {
    vplat::markExecutable(target.c_str());
  }
  // Listed also after a failed copy, as a file the uninstall may find there.
  writtenFiles_.push_back(target);
}

bool LaunchJob::RunRuntimeInstaller() {
  if (!ExtractItem(payload_names::kRuntimeInstaller, false, false)) return false;
  const std::string program = workingFolder_ + "/" + payload_names::kRuntimeInstaller;
  vplat::markExecutable(program.c_str());
  // Quoted: an unquoted path with a blank would start whatever program its first word names.
  uint32_t error = 0;
  vplat::ProcessHandle process =
      vplat::startProcess(("\"" + program + "\"").c_str(), workingFolder_.c_str(), error);
  if (process == nullptr) return false;
  vplat::waitProcess(process);
  vplat::closeProcess(process);
  // It stays in the list of written files: the uninstall skips what is gone.
  vplat::deleteFile(program.c_str());
  return true;
}

bool LaunchJob::WinampMode() {
  uint8_t checkDx = 0, version = 0;
  std::string startupDirectory, projectName;
  if (!ReadSetting(*this, "CheckDx8", &checkDx, 1) ||
      !ReadSettingText(*this, "StartupDirectory", startupDirectory) ||
      !ReadSettingText(*this, "ProjectName", projectName))
    return false;
  if (!ReadItem("WinampVersion", &version, 1, nullptr)) {
    Box(texts::kNoWinampVersion, texts::kErrorCaption);
    return false;
  }
  if (!CheckPlainName(projectName)) return false;
  if (checkDx != 0 && !HasDirectX9c())
    Box(texts::kPluginDirectXMissing, projectName.c_str(), vplat::Icon::Warning);
  if (!BeginHostInstall(projectName, startupDirectory)) return false;
  ExtractItem(payload_names::VisPlugin().c_str(), true, true);

  std::string winamp;
  if (!FindWinampFolder(projectName, winamp)) return false;
  const char sep = vplat::pathSeparator();
  // A registered folder keeps its separator, so the path may hold two in a row, which every
  // file system takes as one.
  const std::string plugin =
      winamp + sep + "Plugins" + sep + "vis_" + projectName + "." + vplat::moduleExtension();
  vplat::copyFile((workingFolder_ + sep + payload_names::VisPlugin()).c_str(), plugin.c_str());
  writtenFiles_.push_back(plugin);
  return FinishHostInstall("winamp.cfg", false, projectName);
}

bool LaunchJob::WriteHostSettings(const char* fileName, bool saverFlags) {
  // The flags are read first, so that a missing one leaves no half-written file behind.
  uint8_t quitCgr = 0, smallPreview = 0;
  if (saverFlags && (!ReadSetting(*this, "DoQuitCgr", &quitCgr, 1) ||
                     !ReadSetting(*this, "DoSmallPreview", &smallPreview, 1)))
    return false;
  auto* saver = static_cast<Vco_FileSaverChannel*>(
      engineInterface_->InitChannelFromType(install_steps::kFileSaverType, nullptr, false));
  if (saver == nullptr) return true;
  const char sep = vplat::pathSeparator();
  const std::string path = workingFolder_ + sep + fileName;
  if (saver->OpenSaveFile(path.c_str(), false)) {
    install_steps::SavePath(saver, "SCFP", workingFolder_ + sep + payload_names::kStartProject);
    install_steps::SaveU32(saver, "SCTI", kPassMs);
    if (saverFlags) {
      install_steps::SaveByte(saver, "SCQC", quitCgr);
      install_steps::SaveByte(saver, "SCSP", smallPreview);
    }
    if (saver->CloseSaveFile()) writtenFiles_.push_back(path);
  } else {
    saver->CloseSaveFile();
  }
  delete saver;
  return true;
}

bool LaunchJob::FinishHostInstall(const char* settingsFile, bool saverFlags,
                                  const std::string& projectName) {
  SetProgress(0.1);
  if (!CreateFileLoader()) {
    Box(texts::kNoFileLoader, "P");
    return false;
  }
  if (!ExtractChannels() || !ExtractDataFiles()) return false;
  if (!WriteHostSettings(settingsFile, saverFlags)) return false;
  WriteUninstallInfo(true);
  ReleaseEngine();
  RegisterViewerEntry();
  RegisterUninstall();
  SetProgress(0.95);
  progressWindow_.reset();
  // Neither host is started after the install.
  vplat::messageBox(nullptr, texts::kHostInstalled, projectName.c_str(), vplat::Buttons::Ok,
                    vplat::Icon::Information);
  return true;
}

void LaunchJob::RegisterViewerEntry() {
  std::string projectName;
  if (!ReadSettingText(*this, "ProjectName", projectName)) return;
  const std::string key = kViewersKey + projectName;
  if (!vplat::regSetString(vplat::RegRoot::LocalMachine, key.c_str(), "DisplayName",
                           workingFolder_.c_str()))
    Box(texts::kRegistryFailed, key.c_str());
}
