/*
 * Gives the fuzz targets one temporary installation per process. InstallDir builds it on first
 * use: it copies the build's plug-ins, keeps each plug-in module loaded, points the registry at a
 * file of its own, and arranges for the folder to be removed at exit. NewEngine silences the
 * process and starts an engine on that folder for each input. WriteInput and WriteInstallFile
 * place input bytes beside the installation or inside it. ForgetWrittenFiles brings channels/ and
 * 3rd/ back to what the copy held, using the file names recorded when the copy was made.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "DebugOutPut.h"
#include "Vexilon.h"
#include "platform/Platform.h"

namespace vfuzz {

namespace {

namespace fs = std::filesystem;

class SilentUser : public vplat::UserSink {
 public:
  vplat::Answer OnMessageBox(vplat::WindowHandle, const char*, const char*, vplat::Buttons,
                             vplat::Icon) override {
    // Every message box is answered with Cancel at once, so no input can wait on a user.
    return vplat::Answer::Cancel;
  }
};

class SilentOutput : public DebugOutPut {
 public:
  void ShowDebugMessage(DebugMessage*) override {}
};

// A function-local static, built on first use, so it exists whenever InstallDir or RemoveRoot
// reaches it.
fs::path& Root() {
  static fs::path root;
  return root;
}

// The file names of channels/ as the build made it.
std::set<std::string>& BuiltPlugins() {
  static std::set<std::string> names;
  return names;
}

void WriteBytes(const fs::path& path, const uint8_t* data, size_t size) {
  // trunc makes each write replace the whole file, so a shorter input leaves no tail of the
  // previous one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void RemoveRoot() {
  std::error_code ignored;
  // The path is empty when InstallDir never ran, and then nothing is removed.
  if (!Root().empty()) fs::remove_all(Root(), ignored);
}

}  // namespace

void Quiet() {
  static SilentUser user;
  static SilentOutput output;
  vplat::setUserSink(&user);
  debugOutPut = &output;
}

const std::string& InstallDir() {
  // The lambda initialises a static, so this setup runs once per process however often InstallDir
  // is called.
  static const std::string dir = [] {
    unsigned char id[16];
    // Six bytes of a new GUID name the folder, so processes running side by side get separate
    // installations.
    vplat::newGuid(id);
    char name[48];
    std::snprintf(name, sizeof(name), "vexilon-fuzz-%02x%02x%02x%02x%02x%02x", id[0], id[1], id[2],
                  id[3], id[4], id[5]);
    Root() = fs::temp_directory_path() / name;
    const fs::path install = Root() / "install";
    fs::create_directories(install / "3rd");
    // The targets live in bin/fuzz; the build's plug-ins in bin/channels.
    const fs::path built = fs::path(vplat::executableDir()).parent_path() / "channels";
    fs::copy(built, install / "channels", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(install / "channels")) {
      // The names are recorded before any engine can write into channels/, so the set describes
      // exactly the build's copy.
      BuiltPlugins().insert(entry.path().filename().string());
      // Held for the whole run: the engine frees its plug-ins with every engine, and a module
      // that goes and comes back would register its coverage counters again each time (and
      // leave the fuzzer reading counters of unmapped code in between).
      if (entry.is_regular_file()) vplat::loadModule(entry.path().string().c_str());
    }
    // The registry file sits in the temporary root, outside install/, and is removed with it at
    // exit.
    vplat::setEnv("VEXILON_REGISTRY", (Root() / "registry.reg").string().c_str());
    std::atexit(RemoveRoot);
    return install.string();
  }();
  return dir;
}

EngineInterface* NewEngine() {
  Quiet();
  auto* engine = new EngineInterface();
  engine->GetExt()->SetInstallDir(InstallDir().c_str());
  engine->GetExt()->SetLumenarRegKey("SOFTWARE\\Vexilon Fuzz");
  // When start-up fails the engine is deleted and null is answered, and the targets treat that
  // input as skipped.
  if (!engine->GetExt()->InitEngine(nullptr, "Vexilon Fuzz")) {
    delete engine;
    return nullptr;
  }
  return engine;
}

std::string WriteInput(const uint8_t* data, size_t size, const char* name) {
  // The parent of install/ is the temporary root, so the input sits beside the installation rather
  // than inside it.
  const fs::path path = fs::path(InstallDir()).parent_path() / name;
  WriteBytes(path, data, size);
  return path.string();
}

void WriteInstallFile(const uint8_t* data, size_t size, const char* name) {
  WriteBytes(fs::path(InstallDir()) / name, data, size);
}

void ForgetWrittenFiles() {
  const fs::path install = InstallDir();
  std::error_code ignored;
  // Errors are ignored, so a missing folder or an entry that cannot be removed does not stop the
  // fuzz run.
  for (const auto& entry : fs::directory_iterator(install / "3rd", ignored))
    fs::remove_all(entry.path(), ignored);
  for (const auto& entry : fs::directory_iterator(install / "channels", ignored)) {
    // Only names the build's copy did not have are removed; a file the engine wrote under a built
    // name stays.
    if (BuiltPlugins().count(entry.path().filename().string()) == 0)
      fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace vfuzz
