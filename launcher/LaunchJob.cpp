#include "LaunchJob.h"

#include "EngineControl.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "LaunchTexts.h"
#include "ProgressWindow.h"
#include "Vco_FileLoaderChannel.h"
#include "VltBytes.h"
#include "payload/PayloadNames.h"
#include "payload/PayloadWriter.h"

namespace {

// The class name the engine knows the launcher by.
char kEngineClassName[] = "LumenarExe Window";

constexpr size_t kFolderChars = 399;
constexpr uint32_t kListNameCapacity = 399;
constexpr uint32_t kMaxTempFolders = 10000;

const GUID kFileLoaderType = {
    0xA4E19C73, 0x5B2F, 0x4D86, {0x9E, 0x0A, 0x37, 0xC1, 0xF8, 0xD2, 0x4B, 0x65}};

std::string Cut(const std::string& text, size_t chars) {
  return text.size() > chars ? text.substr(0, chars) : text;
}

void Box(const char* text, const char* caption, vplat::Icon icon = vplat::Icon::None) {
  vplat::messageBox(nullptr, text, caption, vplat::Buttons::Ok, icon);
}

// Deletes a folder with everything in it that can be deleted; what cannot stays, and so do the
// folders that hold it. Links are deleted, never followed. True when the folder is gone.
bool DeleteTree(const std::string& folder) {
  std::vector<std::string> files, folders;
  if (!vplat::listFolderEntries(folder.c_str(), files, folders)) return false;
  const std::string base = folder + vplat::pathSeparator();
  for (const std::string& sub : folders) DeleteTree(base + sub);
  for (const std::string& file : files) vplat::deleteFile((base + file).c_str());
  return vplat::removeFolder(folder.c_str());
}

// Windows releases the files of a program that has just ended a moment after its end is
// signalled; the clean-up tries again a few times before it leaves anything behind.
constexpr int kCleanUpTries = 20;
constexpr uint32_t kCleanUpPauseMs = 100;

}  // namespace

LaunchJob::LaunchJob(const std::string& archivePath)
    : engineModule_(nullptr),
      currentData_(nullptr),
      currentSize_(0),
      engineControl_(nullptr),
      engineInterface_(nullptr),
      fileLoader_(nullptr),
      window_(nullptr),
      archive_(new PayloadArchive(archivePath)) {}

LaunchJob::~LaunchJob() {
  progressWindow_.reset();
  archive_.reset();
}

void LaunchJob::Init(vplat::WindowHandle window) { window_ = window; }

bool LaunchJob::CreateTempFolder() {
  std::string temp;
  if (!vplat::tempFolder(temp)) return false;
  temp = Cut(temp, 389);
  const std::string engine = payload_names::Engine();
  for (uint32_t n = 0; n <= kMaxTempFolders; ++n) {
    const std::string candidate = temp + "Lumenar" + std::to_string(n);
    if (vplat::createFolder(candidate.c_str()) == vplat::FolderResult::Failed) continue;
    // A folder belongs to the launcher that created the engine file in it. Taking that file
    // in one step, for a new folder as for a leftover one, keeps two launchers started at the
    // same moment from sharing a folder.
    const std::string claim = candidate + vplat::pathSeparator() + engine;
    if (!vplat::createFileExclusive(claim.c_str())) continue;
    workingFolder_ = Cut(candidate, kFolderChars);
    return true;
  }
  return false;
}

bool LaunchJob::ReadItem(const char* name, void* buffer, uint32_t capacity, const char* type) {
  const bool ok = archive_ != nullptr && archive_->ReadItem(name, buffer, capacity, type);
  if (ok && buffer == nullptr) {
    currentData_ = archive_->GetLoadedData();
    currentSize_ = archive_->GetLoadedSize();
  }
  return ok;
}

bool LaunchJob::RunMode() {
  uint8_t checkDx = 0;
  if (!ReadItem("CheckDx8", &checkDx, 1, nullptr)) {
    Box(texts::kNoCheckDx8, texts::kErrorCaption);
    return false;
  }
  if (checkDx != 0 && !HasDirectX9c()) {
    Box(texts::kRunDirectXMissing, texts::kRunDirectXCaption, vplat::Icon::Error);
    return false;
  }
  if (!CreateTempFolder()) return false;
  vplat::setCurrentFolder(workingFolder_.c_str());
  if (!ExtractItem(payload_names::Viewer().c_str(), true, true)) {
    Box((payload_names::Viewer() + " not found").c_str(), "P");
    return false;
  }
  vplat::markExecutable(
      (workingFolder_ + vplat::pathSeparator() + payload_names::Viewer()).c_str());
  if (!WriteBaseFiles()) return false;
  if (!LoadEngine()) return false;
  if (!CreateFileLoader()) {
    Box(texts::kNoFileLoader, "P");
    return false;
  }
  if (!ExtractChannels() || !ExtractDataFiles()) return false;
  ReleaseEngine();
  const bool ran = StartViewer(true);
  CleanUp();
  return ran;
}

bool LaunchJob::WriteBaseFiles() {
  for (const std::string& name : payload_names::BaseFiles()) {
    const bool unpack = name != payload_names::kStartProject;
    if (!ExtractItem(name.c_str(), unpack, true)) {
      Box(texts::kBaseFileFailed, texts::kInstallErrorCaption, vplat::Icon::Error);
      return false;
    }
  }
  return true;
}

bool LaunchJob::CreateFolders(const std::string& path, size_t limit) {
  const char sep = vplat::pathSeparator();
  std::string scratch;
  for (size_t i = 0; i < path.size() && i < limit; ++i) {
    const char c = path[i] == '/' || path[i] == '\\' ? sep : path[i];
    // A doubled separator (a name that starts with one) names no folder of its own; the two
    // leading ones of a network path stay.
    if (c == sep && scratch.size() > 1 && scratch.back() == sep) continue;
    scratch += c;
    if (c != sep || scratch.size() < 2) continue;
    if (vplat::createFolder(scratch.c_str()) == vplat::FolderResult::Created)
      createdFolders_.push_back(scratch);
  }
  return true;
}

bool LaunchJob::ExtractItem(const char* name, bool unpack, bool complain) {
  if (name == nullptr) return false;
  if (!vpayload::NameStaysInside(name)) {
    Box((std::string(texts::kNameLeavesFolder) + name).c_str(), texts::kErrorCaption,
        vplat::Icon::Error);
    return false;
  }
  const std::string target = Cut(workingFolder_, kFolderChars) + vplat::pathSeparator() + name;
  CreateFolders(target, 400);

  const bool present = archive_ != nullptr && [&] {
    for (const vpayload::PayloadEntry& e : archive_->Entries())
      if (vpayload::Matches(e, vpayload::kAppData, name)) return true;
    return false;
  }();
  if (!present) {
    if (complain) Box(name, "Could not find resource");
    return false;
  }
  // A damaged item has been reported by the archive; nothing of it is written.
  if (!ReadItem(name, nullptr, 0, nullptr)) return false;

  const uint8_t* data = currentData_;
  size_t size = currentSize_;
  vpayload::ByteBuffer inflated;
  if (unpack && fileLoader_ != nullptr) {
    fileLoader_->SetBuffer(currentData_, currentSize_, true);
    if (fileLoader_->CheckHeader("VLTF", false)) {
      engineInterface_->GetExt()->TranslateFile(fileLoader_);
      data = fileLoader_->GetBuffer();
      const int loaderSize = fileLoader_->GetBufferSize();
      size = data != nullptr && loaderSize > 0 ? static_cast<size_t>(loaderSize) : 0;
    }
  } else if (unpack) {
    // A zlib stream followed by the length of the file it holds.
    if (!vpayload::InflateZlibItem(currentData_, currentSize_, inflated)) {
      Box("Error decompress", texts::kErrorCaption);
      return false;
    }
    data = inflated.data();
    size = inflated.size();
  }
  if (!vplat::writeFile(target.c_str(), data, size)) return false;
  if (size == 0) return false;
  writtenFiles_.push_back(target);
  return true;
}

void LaunchJob::ExtendPath() {
  std::string path;
  vplat::getEnv("PATH", path);
  path = Cut(path, 1299);
  const std::string folder = Cut(workingFolder_, 259);
  if (path.find(folder) != std::string::npos) return;
  const char sep = vplat::pathSeparator();
  const std::string extended = workingFolder_ + sep + "channels" + vplat::pathListSeparator() +
                               workingFolder_ + sep + "3rd" + vplat::pathListSeparator() + path;
  vplat::setEnv("PATH", extended.c_str());
}

bool LaunchJob::LoadEngine() {
  ExtendPath();
  const std::string enginePath = workingFolder_ + vplat::pathSeparator() + payload_names::Engine();
  engineModule_ = vplat::loadModule(enginePath.c_str());
  if (engineModule_ == nullptr) return false;
  auto getControl = reinterpret_cast<GetEngineControlInstanceFn>(
      vplat::findExport(engineModule_, "GetEngineControlInstance"));
  if (getControl == nullptr) return false;
  engineControl_ = getControl();
  if (engineControl_ == nullptr) return false;
  engineControl_->SetInstallDir(workingFolder_.c_str());
  if (!engineControl_->InitEngine(nullptr, kEngineClassName, window_)) return false;
  engineInterface_ = engineControl_->GetEngineInterface();
  return engineInterface_ != nullptr;
}

bool LaunchJob::CreateFileLoader() {
  if (engineInterface_ == nullptr) return false;
  fileLoader_ = static_cast<Vco_FileLoaderChannel*>(
      engineInterface_->InitChannelFromType(kFileLoaderType, nullptr, false));
  return fileLoader_ != nullptr;
}

void LaunchJob::ReleaseEngine() {
  delete fileLoader_;
  fileLoader_ = nullptr;
  delete engineControl_;
  engineControl_ = nullptr;
  engineInterface_ = nullptr;
  if (engineModule_ != nullptr) vplat::freeModule(engineModule_);
  engineModule_ = nullptr;
}

bool LaunchJob::ExtractChannels() {
  // A list cannot name more items than the directory holds entries; a larger count is cut
  // there rather than looked up four billion times.
  const uint32_t most = static_cast<uint32_t>(archive_->Entries().size());
  const struct {
    const char* countName;
    const char* itemPrefix;
    bool progress;
  } lists[] = {{"ChannelCount", "ChannelItemNameID", false},
               {"ChannelDLLCount", "ChannelDLLItemNameID", true}};
  for (const auto& list : lists) {
    uint8_t bytes[4];
    if (!ReadItem(list.countName, bytes, 4, vpayload::kChannelInfo)) {
      Box("Can't find ChannelCount", texts::kErrorCaption);
      return false;
    }
    const uint32_t count = vcodec::GetU32(bytes);
    for (uint32_t i = 0; i < count && i < most; ++i) {
      if (list.progress) SetProgress(0.3 + 0.3 * i / count);
      char name[kListNameCapacity + 1] = {};
      const std::string id = list.itemPrefix + std::to_string(i);
      if (ReadItem(id.c_str(), name, kListNameCapacity, vpayload::kChannelInfo))
        ExtractItem(name, true, true);
    }
  }
  const char sep = vplat::pathSeparator();
  CopyRuntimeFiles(workingFolder_ + sep + "3rd" + sep, workingFolder_ + sep + "Channels" + sep);
  CopyRuntimeFiles(workingFolder_ + sep + "3rd" + sep, workingFolder_ + sep);
  return true;
}

bool LaunchJob::ExtractDataFiles() {
  uint8_t bytes[4];
  if (!ReadItem("FileCount", bytes, 4, vpayload::kFileInfo)) {
    Box("Can't find FileCount", texts::kErrorCaption);
    return false;
  }
  const uint32_t count = vcodec::GetU32(bytes);
  const uint32_t most = static_cast<uint32_t>(archive_->Entries().size());
  for (uint32_t i = 0; i < count && i < most; ++i) {
    SetProgress(0.6 + 0.3 * i / count);
    char name[kListNameCapacity + 1] = {};
    const std::string id = "ItemNameID" + std::to_string(i);
    // Group files are containers and stay so on disk.
    if (ReadItem(id.c_str(), name, kListNameCapacity, vpayload::kFileInfo))
      ExtractItem(name, false, true);
  }
  return true;
}

void LaunchJob::CopyRuntimeFiles(const std::string& fromFolder, const std::string& toFolder) {
  static const char* const kNames[] = {"msvcr80.dll", "msvcp80.dll", "msvcm80.dll",
                                       "Microsoft.VC80.CRT.manifest"};
  for (const char* name : kNames) {
    const std::string from = fromFolder + name;
    if (vplat::fileExists(from.c_str())) vplat::copyFile(from.c_str(), (toFolder + name).c_str());
  }
}

bool LaunchJob::StartViewer(bool wait) {
  // The viewer is named with its folder: a search by bare name would look in the launcher's own
  // folder first on Windows, and run whatever program of that name lies there.
  const std::string commandLine = "\"" + workingFolder_ + vplat::pathSeparator() +
                                  payload_names::Viewer() + "\" " + payload_names::kStartProject;
  uint32_t error = 0;
  vplat::ProcessHandle viewer =
      vplat::startProcess(commandLine.c_str(), workingFolder_.c_str(), error);
  if (viewer == nullptr) {
    Box(texts::kViewerNotStarted, std::to_string(error).c_str());
    return false;
  }
  uint32_t exitCode = 0;
  if (wait) exitCode = vplat::waitProcess(viewer);
  vplat::closeProcess(viewer);
  return exitCode == 0;
}

void LaunchJob::CleanUp() {
  archive_.reset();
  ReleaseEngine();
  if (workingFolder_.empty()) return;
  // The folder cannot go while it is the current one on every system.
  vplat::setCurrentFolder(vplat::executableDir().c_str());
  for (int i = 0; i < kCleanUpTries && !DeleteTree(workingFolder_); ++i) {
    if (!vplat::fileExists(workingFolder_.c_str())) break;
    vplat::sleepMs(kCleanUpPauseMs);
  }
}

void LaunchJob::SetProgress(double fraction) {
  if (progressWindow_ != nullptr) progressWindow_->SetProgress(fraction);
}
