// The install mode of the launch job: the target folder, the files, the Start-menu shortcuts,
// the uninstall information and the uninstall entry.
#include <cstring>

#include "EngineInterface.h"
#include "InstallOptionsDialog.h"
#include "InstallSteps.h"
#include "LaunchJob.h"
#include "LaunchTexts.h"
#include "ProgressWindow.h"
#include "Vco_FileSaverChannel.h"
#include "payload/PayloadNames.h"

namespace {

using install_steps::ReadSetting;
using install_steps::ReadSettingText;
using install_steps::ReadText;

void Box(const char* text, const char* caption, vplat::Icon icon = vplat::Icon::None) {
  vplat::messageBox(nullptr, text, caption, vplat::Buttons::Ok, icon);
}

std::string NativeSeparators(std::string path) {
  for (char& c : path)
    if (c == '/' || c == '\\') c = vplat::pathSeparator();
  return path;
}

}  // namespace

// Reads fixed positions of a text shaped like "4.09.00.0904": two digits at 2 as minor, two at 5
// as revision, four at 8 as build, each stopping at the first non-digit or the end, so a short or
// odd text yields zeros there.
bool IsDirectX9cVersion(const std::string& version) {
  auto number = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count && i < version.size(); ++i) {
      if (version[i] < '0' || version[i] > '9') break;
      n = n * 10 + (version[i] - '0');
    }
    return n;
  };
  const int minor = number(2, 2), revision = number(5, 2), build = number(8, 4);
  // Traced: "4.09.00.0904" gives 9, 0, 904, true; "4.09.00.0903" gives false; "4.09.01.0900" is
  // true through its revision; "4.10.00.0000" is true through its minor.
  return minor > 9 || (minor == 9 && (build >= 904 || revision != 0));
}

bool LaunchJob::HasDirectX9c() {
#if defined(_WIN32)
  std::string version;
  // A missing value, or one longer than 399 characters, counts as no DirectX 9.0c.
  if (vplat::regGetString(vplat::RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\DirectX", "Version",
                          version) != vplat::RegResult::Ok ||
      version.size() > 399)
    return false;
  return IsDirectX9cVersion(version);
#else
  // There is no DirectX on this system, and no project built here needs it.
  return true;
#endif
}

// The order matters: the target folder must be chosen before anything is extracted, and the engine
// must be loaded before the file loader, which must exist before channels and data files are
// unpacked.
bool LaunchJob::InstallMode() {
  uint8_t checkDx = 0, runAfter = 0;
  if (!ReadSetting(*this, "CheckDx8", &checkDx, 1) ||
      !ReadSetting(*this, "RunAfterInstall", &runAfter, 1))
    return false;
  // Only a Yes lets the install go on without DirectX 9.0c.
  if (checkDx != 0 && !HasDirectX9c() &&
      vplat::messageBox(nullptr, texts::kInstallDirectXMissing, texts::kInstallDirectXCaption,
                        vplat::Buttons::YesNo, vplat::Icon::Warning) != vplat::Answer::Yes)
    return false;
  std::string installPath, shortCutName, projectName;
  if (!ReadSettingText(*this, "InstallPath", installPath) ||
      !ReadSettingText(*this, "ShortCutName", shortCutName) ||
      !ReadSettingText(*this, "ProjectName", projectName))
    return false;
  // The shortcut name is joined to the Programs folder, so it must not climb out of it.
  if (!vpayload::NameStaysInside(shortCutName.c_str())) {
    Box((std::string(texts::kNameLeavesFolder) + shortCutName).c_str(), texts::kErrorCaption,
        vplat::Icon::Error);
    return false;
  }

  if (!ChooseTargetFolder(projectName, installPath)) return false;
  if (!ExtractItem(payload_names::Viewer().c_str(), true, true)) {
    Box((payload_names::Viewer() + " not found").c_str(), "P");
    return false;
  }
  const char sep = vplat::pathSeparator();
  const std::string viewer = workingFolder_ + sep + payload_names::Viewer();
  vplat::markExecutable(viewer.c_str());
  SetProgress(0.05);
  if (!WriteBaseFiles()) return false;
  SetProgress(0.25);

  std::string programs;
  if (vplat::programsFolder(programs)) {
    // Both slash kinds become the platform separator, because the folder loop below looks only for
    // that separator.
    const std::string link = NativeSeparators(programs + shortCutName);
    const std::string ext = vplat::shortcutExtension();
    // The folders up to the link, as ExtractItem makes them.
    std::string scratch;
    // Each prefix ending in a separator is made a folder and, when newly created, recorded for the
    // uninstall; the single-character root is skipped and nothing past 260 characters is
    // considered.
    for (size_t i = 0; i < link.size() && i < 260; ++i) {
      scratch += link[i];
      if (link[i] == sep && scratch.size() > 1 &&
          vplat::createFolder(scratch.c_str()) == vplat::FolderResult::Created)
        createdFolders_.push_back(scratch);
    }
    CreateShortcut(viewer.c_str(), (link + ext).c_str(), "Lumenar Project Link",
                   payload_names::kStartProject);
    // The link goes into the uninstall list whatever CreateShortcut returned.
    writtenFiles_.push_back(link + ext);
    CreateShortcut((workingFolder_ + sep + payload_names::Uninstaller()).c_str(),
                   (link + " Uninstall" + ext).c_str(), "Lumenar Uninstall Link", nullptr);
    writtenFiles_.push_back(link + " Uninstall" + ext);
  }
  SetProgress(0.3);
  if (!LoadEngine()) return false;
  // The file loader does not exist yet here, so ExtractItem unpacks the uninstaller as a zlib
  // item.
  if (ExtractItem(payload_names::Uninstaller().c_str(), true, true))
    vplat::markExecutable((workingFolder_ + sep + payload_names::Uninstaller()).c_str());
  if (!CreateFileLoader()) {
    Box(texts::kNoFileLoader, "P");
    return false;
  }
  if (!ExtractChannels() || !ExtractDataFiles()) return false;
  // Runs while the engine is still loaded, since it needs the engine's file saver channel; its
  // result does not stop the install.
  WriteUninstallInfo(false);
  ReleaseEngine();
  SetProgress(0.95);
  // The progress window is closed before the registry steps, whose failure shows a message box.
  progressWindow_.reset();
  RegisterUninstall();

  if (runAfter != 0 && HasDirectX9c()) {
    vplat::setCurrentFolder(workingFolder_.c_str());
    // Not waited for: StartViewer then keeps exit code 0 and returns true once the viewer has
    // started.
    return StartViewer(false);
  }
  vplat::messageBox(nullptr, texts::kInstalled, projectName.c_str(), vplat::Buttons::Ok,
                    vplat::Icon::Information);
  return true;
}

bool LaunchJob::ChooseTargetFolder(const std::string& projectName,
                                   const std::string& proposedFolder) {
  InstallOptionsDialog dialog;
  dialog.SetTitle(projectName.c_str());
  // A cancelled dialog leaves the working folder, current folder and progress window untouched.
  if (!dialog.ShowModal(window_, proposedFolder.c_str())) return false;

  progressWindow_.reset(new ProgressWindow);
  progressWindow_->SetText("Installing...");
  progressWindow_->Show(window_);
  SetProgress(0);

  workingFolder_ = dialog.GetFolder();
  // The folder may not exist yet: the first file creates it and records it as created.
  vplat::setCurrentFolder(workingFolder_.c_str());
  return true;
}

// Writes, in order, the file count and each written file, the folder count and each created
// folder, the project name and, for the hosts, the marker; only files and folders recorded before
// this call are listed.
bool LaunchJob::WriteUninstallInfo(bool hostMarker) {
  using install_steps::SavePath;
  auto* saver = static_cast<Vco_FileSaverChannel*>(
      engineInterface_->InitChannelFromType(install_steps::kFileSaverType, nullptr, false));
  if (saver == nullptr) return false;
  std::string projectName;
  // A missing project name leaves an empty name in the file rather than stopping it.
  ReadText(*this, "ProjectName", projectName);
  const std::string path = workingFolder_ + vplat::pathSeparator() + "uninstall.nfo";
  bool ok = saver->OpenSaveFile(path.c_str(), false);
  if (ok) {
    install_steps::SaveU32(saver, "UNFC", static_cast<uint32_t>(writtenFiles_.size()));
    for (const std::string& file : writtenFiles_) SavePath(saver, "UNFN", file);
    install_steps::SaveU32(saver, "UNDC", static_cast<uint32_t>(createdFolders_.size()));
    // Deepest first, so that the uninstaller empties each folder before its parent.
    for (auto folder = createdFolders_.rbegin(); folder != createdFolders_.rend(); ++folder)
      SavePath(saver, "UNDN", *folder);
    SavePath(saver, "UNPN", projectName);
    // The screensaver and plug-in installs mark their information, so that the uninstaller
    // also removes their viewer entry and the host placed outside the folder.
    if (hostMarker) saver->SaveTag("UNSK");
  }
  // The file is closed even when opening failed; the result is false when either step failed.
  ok = saver->CloseSaveFile() && ok;
  delete saver;
  return ok;
}

bool LaunchJob::CreateShortcut(const char* target, const char* linkPath, const char* description,
                               const char* arguments) {
  // The working folder becomes the link's start folder.
  return vplat::createShortcut(linkPath, target, arguments, description, workingFolder_.c_str());
}

void LaunchJob::RegisterUninstall() {
  std::string projectName;
  if (!ReadSettingText(*this, "ProjectName", projectName)) return;
  // The key's name is "Lumenar" followed by the project name, as the viewer entry uses the bare
  // project name.
  const std::string key =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumenar" + projectName;
  if (!vplat::regSetString(vplat::RegRoot::LocalMachine, key.c_str(), "DisplayName",
                           projectName.c_str())) {
    Box(texts::kRegistryFailed, key.c_str());
    return;
  }
  const std::string uninstaller =
      workingFolder_ + vplat::pathSeparator() + payload_names::Uninstaller();
  // Written only after DisplayName succeeded; a failure here is not reported.
  vplat::regSetString(vplat::RegRoot::LocalMachine, key.c_str(), "UninstallString",
                      uninstaller.c_str());
}
