/*
 * Builds a self-running launcher by appending a payload archive to a bare launcher program, and
 * can also list or extract the archive of an existing launcher. RunPackCommand dispatches on the
 * parsed action, and a pack runs through Packer. Packer checks the settings, collects the
 * project's files through CollectProject, then adds the items to one PayloadWriter in a fixed
 * order. That order is the project type and flags, the viewer, the type's texts, the base files,
 * the host programs, any extra files, and then the channel, library and group lists. Every failure
 * goes through Fail, which closes the progress display before reporting, so each early return
 * leaves no progress window open.
 */
#include "PackCommand.h"

#include <zlib.h>

#include <map>
#include <set>

#include "ProjectCollector.h"
#include "payload/PayloadArchive.h"
#include "payload/PayloadNames.h"
#include "payload/PayloadWriter.h"
#include "platform/Platform.h"

namespace {

using vpayload::PayloadWriter;

// The ProjectType values written for run, install, screensaver and winamp packs, chosen in Run
// from the --type string.
constexpr uint32_t kRunType = 1;
constexpr uint32_t kInstallType = 2;
constexpr uint32_t kScreensaverType = 5;
constexpr uint32_t kWinampType = 6;
// Capacity of a stored text setting including its terminator, so a value may have at most 258
// characters: 258 + 1 passes the check in ReadSettings and 259 + 1 fails.
constexpr size_t kTextCapacity = 259;
// The player's major version the plug-in install records (its value is not read back).
constexpr uint8_t kDefaultWinampVersion = 5;

// Setting names accepted by --set, sorted into text and 0/1 flag settings. WinampVersion is
// checked on its own, and any other name is rejected.
const std::set<std::string> kTextSettings = {"ProjectName", "InstallPath", "ShortCutName",
                                             "StartupDirectory"};
const std::set<std::string> kFlagSettings = {"CheckDx8", "RunAfterInstall", "DoQuitCgr",
                                             "DoSmallPreview"};

// Always inserts a separator, so an empty folder gives a rooted name such as "/x".
std::string Join(const std::string& folder, const std::string& name) {
  return folder + vplat::pathSeparator() + name;
}

// The file name without folders or its last extension: "dir/demo.lmr" gives "demo", "a.b.c" gives
// "a.b", and ".hidden" stays whole because a dot at position 0 is not taken as an extension.
std::string Stem(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

class Packer {
 public:
  // Keeps a reference to options, which must outlive the Packer, as they do in RunPackCommand.
  Packer(const PackOptions& options, std::FILE* err) : options_(options), err_(err) {}

  int Run() {
    installDir_ = options_.installDir.empty() ? vplat::executableDir() : options_.installDir;
    std::vector<uint8_t> launcher;
    const std::string bare =
        Join(installDir_, std::string("LumenarExe") + vplat::programExtension());
    if (!vplat::readFile(bare.c_str(), launcher))
      return Fail(bare + ": the bare launcher cannot be read");
    // Bounds the launcher so that its size fits the 32-bit value passed to Build. The total with
    // the archive is checked again once the archive exists.
    if (launcher.size() > 0xFFFFFFF0u) return Fail(bare + ": too large");
    // Settings are checked before any project file is read, so a bad --set fails without touching
    // the project.
    if (!ReadSettings()) return kPackFailed;
    ProjectContents contents;
    std::string error;
    if (!CollectProject(installDir_, options_.project, contents, error)) return Fail(error);

    progress_.Show(nullptr, "Packing", 1000);
    const std::string& type = options_.type;
    const bool install = type == "install", saver = type == "screensaver",
               winamp = type == "winamp";
    writer_.AddU32(vpayload::kAppData, "ProjectType",
                   install  ? kInstallType
                   : saver  ? kScreensaverType
                   : winamp ? kWinampType
                            : kRunType);
    // The hosts' installs run no viewer and so carry none.
    if (!saver && !winamp && !AddFile(payload_names::Viewer(), Encoding::Zlib)) return kPackFailed;
    // CheckDx8 is written for every type, and an unset flag is written as false.
    writer_.AddFlag("CheckDx8", Flag("CheckDx8"));
    if (install || saver) writer_.AddFlag("RunAfterInstall", Flag("RunAfterInstall"));
    // texts_[name] never adds an empty text here. ProjectName and ShortCutName always get
    // defaults, and ReadSettings has already refused an install or screensaver without InstallPath
    // and a plug-in without StartupDirectory.
    if (install) {
      for (const char* name : {"InstallPath", "ShortCutName", "ProjectName"})
        writer_.AddText(vpayload::kAppData, name, texts_[name]);
    }
    if (saver) {
      for (const char* name : {"InstallPath", "ProjectName"})
        writer_.AddText(vpayload::kAppData, name, texts_[name]);
      writer_.AddFlag("DoQuitCgr", Flag("DoQuitCgr"));
      writer_.AddFlag("DoSmallPreview", Flag("DoSmallPreview"));
    }
    if (winamp) {
      for (const char* name : {"StartupDirectory", "ProjectName"})
        writer_.AddText(vpayload::kAppData, name, texts_[name]);
      // Either the default or the value of --set WinampVersion, stored as a single byte.
      const uint8_t version = winampVersion_;
      writer_.Add(vpayload::kAppData, "WinampVersion", std::vector<uint8_t>{version});
    }
    // Each base file other than the start project is read from the installation and stored
    // zlib-compressed.
    for (const std::string& name : payload_names::BaseFiles()) {
      if (name == payload_names::kStartProject) {
        // The start project is stored as a container, as the engine reads it.
        writer_.Add(vpayload::kAppData, name,
                    vpayload::IsContainer(contents.project)
                        ? contents.project
                        : vpayload::ContainerItem(contents.project));
      } else if (!AddFile(name, Encoding::Zlib)) {
        return kPackFailed;
      }
    }
    // All three install types carry the uninstaller. The screensaver host and the plug-in are
    // carried only by their own types.
    if ((install || saver || winamp) && !AddFile(payload_names::Uninstaller(), Encoding::Zlib))
      return kPackFailed;
    if (saver && !AddFile(payload_names::SaverHost(), Encoding::Zlib)) return kPackFailed;
    if (winamp && !AddFile(payload_names::VisPlugin(), Encoding::Zlib)) return kPackFailed;
    // Extra files are stored unencoded under their last path component. A path ending in a
    // separator gives an empty name and fails like an unreadable file.
    for (const std::string& file : options_.addFiles) {
      const size_t sep = file.find_last_of("/\\");
      const std::string name = sep == std::string::npos ? file : file.substr(sep + 1);
      std::vector<uint8_t> bytes;
      if (name.empty() || !vplat::readFile(file.c_str(), bytes))
        return Fail(file + ": cannot be read");
      writer_.Add(vpayload::kAppData, name, std::move(bytes));
    }
    // Channel plug-ins and support libraries are read relative to the installation and stored as
    // containers. Group files are read relative to the project's folder and stored plain.
    if (!AddList(vpayload::kChannelInfo, "ChannelCount", "ChannelItemNameID", contents.channelFiles,
                 installDir_, Encoding::Container) ||
        !AddList(vpayload::kChannelInfo, "ChannelDLLCount", "ChannelDLLItemNameID",
                 contents.libraries, installDir_, Encoding::Container))
      return kPackFailed;
    // A project path without a folder reads its groups from ".", so a group "g.grp" is read as
    // "./g.grp" on a '/' platform.
    const size_t sep = options_.project.find_last_of("/\\");
    const std::string projectFolder =
        sep == std::string::npos ? std::string(".") : options_.project.substr(0, sep);
    if (!AddList(vpayload::kFileInfo, "FileCount", "ItemNameID", contents.groupFiles, projectFolder,
                 Encoding::Plain))
      return kPackFailed;

    // Build receives the launcher's length, which is where the archive starts once appended to it.
    std::vector<uint8_t> archive = writer_.Build(static_cast<uint32_t>(launcher.size()));
    if (uint64_t{launcher.size()} + archive.size() > 0xFFFFFFFFu)
      return Fail("the launcher would be larger than 4 GB");
    launcher.insert(launcher.end(), archive.begin(), archive.end());
    if (!vplat::writeFile(options_.output.c_str(), launcher.data(), launcher.size()))
      return Fail(options_.output + ": cannot be written");
    // Lets the written launcher run directly, and the progress bar is completed only after the
    // write succeeded.
    vplat::markExecutable(options_.output.c_str());
    progress_.SetPosition(1000);
    progress_.Close();
    return kPackOk;
  }

 private:
  enum class Encoding { Zlib, Container, Plain };

  // Answers kPackFailed so that callers in Run can return it directly. The helpers that report
  // through it answer false instead.
  int Fail(const std::string& message) {
    progress_.Close();
    std::fprintf(err_, "lumenar-pack: %s\n", message.c_str());
    return kPackFailed;
  }

  // Settings apply in command-line order, so a name given twice keeps its last value. The first
  // bad setting stops the pack.
  bool ReadSettings() {
    for (const auto& setting : options_.settings) {
      if (setting.first == "WinampVersion") {
        const std::string& v = setting.second;
        // At most three digits and nothing but digits, so std::stoi cannot throw or overflow.
        // "256" is refused and "007" is taken as 7.
        if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(v) > 255) {
          Fail("WinampVersion is a number from 0 to 255, not " + v);
          return false;
        }
        winampVersion_ = static_cast<uint8_t>(std::stoi(v));
      } else if (kFlagSettings.count(setting.first) != 0) {
        if (setting.second != "0" && setting.second != "1") {
          Fail(setting.first + " is a flag: 0 or 1, not " + setting.second);
          return false;
        }
        flags_[setting.first] = setting.second == "1";
      } else if (kTextSettings.count(setting.first) != 0) {
        if (setting.second.size() + 1 > kTextCapacity) {
          Fail(setting.first + " is longer than " + std::to_string(kTextCapacity - 1) +
               " characters");
          return false;
        }
        texts_[setting.first] = setting.second;
      } else {
        Fail("unknown setting " + setting.first);
        return false;
      }
    }
    // ProjectName must be defaulted before ShortCutName, whose default is built from it. For
    // "demo.lmr" on a '/' platform the defaults are "demo" and "/demo".
    if (texts_.count("ProjectName") == 0) texts_["ProjectName"] = Stem(options_.project);
    if (texts_.count("ShortCutName") == 0)
      texts_["ShortCutName"] = std::string(1, vplat::pathSeparator()) + texts_["ProjectName"];
    if ((options_.type == "install" || options_.type == "screensaver") &&
        texts_.count("InstallPath") == 0) {
      Fail("an install needs --set InstallPath=FOLDER");
      return false;
    }
    if (options_.type == "winamp" && texts_.count("StartupDirectory") == 0) {
      Fail("a plug-in install needs --set StartupDirectory=FOLDER");
      return false;
    }
    return true;
  }

  // A flag that was never set reads as false.
  bool Flag(const char* name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
  }

  // The file at folder/relative as the APPDATA item name.
  bool AddFile(const std::string& relative, Encoding encoding,
               const std::string& folder = std::string(), const std::string& name = std::string()) {
    // An empty folder means the installation, and an empty name stores the item under the relative
    // path it was read from.
    const std::string path = Join(folder.empty() ? installDir_ : folder, relative);
    std::vector<uint8_t> bytes;
    if (!vplat::readFile(path.c_str(), bytes)) {
      Fail(path + ": cannot be read");
      return false;
    }
    std::vector<uint8_t> stored = encoding == Encoding::Zlib        ? vpayload::ZlibItem(bytes)
                                  : encoding == Encoding::Container ? vpayload::ContainerItem(bytes)
                                                                    : std::move(bytes);
    writer_.Add(vpayload::kAppData, name.empty() ? relative : name, std::move(stored));
    // The bar's position is the entry count modulo 1000, within the range of 1000 given to Show.
    progress_.SetPosition(static_cast<int>(writer_.Entries().size() % 1000));
    return true;
  }

  // A count, then each name item directly followed by the file it names.
  bool AddList(const char* type, const char* countName, const char* itemPrefix,
               const std::vector<std::string>& files, const std::string& folder,
               Encoding encoding) {
    writer_.AddU32(type, countName, static_cast<uint32_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
      // Listed names start with a separator: they are written below the working folder.
      const std::string name = std::string(1, vplat::pathSeparator()) + files[i];
      writer_.AddText(type, itemPrefix + std::to_string(i), name);
      if (!AddFile(files[i], encoding, folder, name)) return false;
    }
    return true;
  }

  const PackOptions& options_;
  std::FILE* err_;
  std::string installDir_;
  PayloadWriter writer_;
  vplat::Progress progress_;
  std::map<std::string, bool> flags_;
  std::map<std::string, std::string> texts_;
  uint8_t winampVersion_ = kDefaultWinampVersion;
};

// One line per directory entry: type, name, stored size and CRC as eight hex digits.
int List(const PackOptions& options, std::FILE* out, std::FILE* err) {
  PayloadArchive archive(options.launcher);
  if (!archive.Found()) {
    std::fprintf(err, "lumenar-pack: %s carries no archive\n", options.launcher.c_str());
    return kPackFailed;
  }
  std::fprintf(out, "%-12s %-48s %10s %8s\n", "type", "name", "stored", "crc32");
  for (const vpayload::PayloadEntry& e : archive.Entries())
    std::fprintf(out, "%-12s %-48s %10u %08X\n", e.type.c_str(), e.name.c_str(),
                 static_cast<unsigned>(e.storedSize), static_cast<unsigned>(e.crc));
  return kPackOk;
}

int Extract(const PackOptions& options, std::FILE* err) {
  PayloadArchive archive(options.launcher);
  if (!archive.Found()) {
    std::fprintf(err, "lumenar-pack: %s carries no archive\n", options.launcher.c_str());
    return kPackFailed;
  }
  vplat::createFolder(options.folder.c_str());
  int result = kPackOk;
  for (const vpayload::PayloadEntry& e : archive.Entries()) {
    // Only application data items are written, under any of three spellings of the type, and other
    // item types are skipped silently.
    if (e.type != vpayload::kAppData && e.type != "appdata" && e.type != "APPDATA") continue;
    // A name that would escape the target folder marks the run failed, but the remaining items are
    // still extracted.
    if (!vpayload::NameStaysInside(e.name.c_str())) {
      std::fprintf(err, "lumenar-pack: %s leaves the folder, not written\n", e.name.c_str());
      result = kPackFailed;
      continue;
    }
    // With no buffer given, the item is loaded into the archive and read back through
    // GetLoadedData and GetLoadedSize.
    if (!archive.ReadItem(e.name.c_str(), nullptr, 0, e.type.c_str())) {
      result = kPackFailed;
      continue;
    }
    // The directory does not say how an item is stored: whatever unpacks is unpacked.
    vpayload::ByteBuffer unpacked;
    const uint8_t* data = archive.GetLoadedData();
    size_t size = archive.GetLoadedSize();
    // A container is unwrapped first and zlib is tried only if that fails. An item matching
    // neither is written as stored.
    if (vpayload::UnwrapContainerItem(data, size, unpacked) ||
        vpayload::InflateZlibItem(data, size, unpacked)) {
      data = unpacked.data();
      size = unpacked.size();
    }
    // Folders of the name, then the file.
    std::string path = options.folder;
    const std::string name = e.name;
    size_t start = 0;
    // Every separator-delimited component but the last becomes a folder, and empty components are
    // skipped. "/a//b/c.txt" creates folder/a and folder/a/b, then writes folder/a/b/c.txt.
    while (start < name.size()) {
      size_t sep = name.find_first_of("/\\", start);
      if (sep == std::string::npos) break;
      if (sep > start) {
        path = Join(path, name.substr(start, sep - start));
        vplat::createFolder(path.c_str());
      }
      start = sep + 1;
    }
    path = Join(path, name.substr(start));
    if (!vplat::writeFile(path.c_str(), data, size)) {
      std::fprintf(err, "lumenar-pack: %s cannot be written\n", path.c_str());
      result = kPackFailed;
    }
  }
  return result;
}

}  // namespace

// Help, list and extract return from the switch. Only a pack falls through to build a Packer.
int RunPackCommand(const PackOptions& options, std::FILE* out, std::FILE* err) {
  switch (options.action) {
    case PackOptions::Action::Help:
      std::fputs(PackUsage(), out);
      return kPackOk;
    case PackOptions::Action::List:
      return List(options, out, err);
    case PackOptions::Action::Extract:
      return Extract(options, err);
    case PackOptions::Action::Pack:
      break;
  }
  return Packer(options, err).Run();
}
