// The launcher as users run it: lumenar-pack makes a launcher of the sample project from the
// build's installation, the launcher runs or installs it, and the uninstaller removes the
// install. Each program runs as its own process; nobody answers but the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ArchiveBytes.h"
#include "UninstallInfo.h"
#include "platform/Platform.h"
#include "tools/hosting/HostSettingsBytes.h"
#include "tools/visplugin/VisModule.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

std::string Program(const char* name) {
  return vplat::executableDir() + vplat::pathSeparator() + name + vplat::programExtension();
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Runs the command line in the build's program folder and answers its exit code.
uint32_t RunProgram(const std::string& commandLine) {
  uint32_t error = 0;
  vplat::ProcessHandle p =
      vplat::startProcess(commandLine.c_str(), vplat::executableDir().c_str(), error);
  if (p == nullptr) {
    ADD_FAILURE() << "cannot start " << commandLine << ": " << error;
    return 0xFFFFFFFFu;
  }
  const uint32_t code = vplat::waitProcess(p);
  vplat::closeProcess(p);
  return code;
}

// Every file below the folder, for the message of a failed check.
std::string Tree(const std::string& folder) {
  std::string text;
  for (auto& e : fs::recursive_directory_iterator(folder)) text += e.path().string() + "\n";
  return text;
}

std::vector<std::string> LumenarFolders(const std::string& folder) {
  std::vector<std::string> found;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("Lumenar", 0) == 0) found.push_back(e.path().string());
  return found;
}

class LauncherEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_ = vplat::executableDir() + vplat::pathSeparator() + "sample" + vplat::pathSeparator() +
              "Sample.lmr";
    if (!fs::exists(sample_) || !fs::exists(Program("LumenarExe")))
      GTEST_SKIP() << "the sample installation is not built";
  }

  std::string Pack(const std::string& type, const std::string& settings) {
    const std::string output = scratch_ / ("Sample-" + type + vplat::programExtension());
    EXPECT_EQ(RunProgram(Quoted(Program("lumenar-pack")) + " --type " + type + " " + settings +
                         " -o " + Quoted(output) + " " + Quoted(sample_)),
              0u);
    return output;
  }

  Scratch scratch_;
  std::string sample_;
  EnvOverride headless_{"VEXILON_HEADLESS", "1"};
  EnvOverride frames_{"VEXILON_FRAMES", "5"};
  EnvOverride registry_{"VEXILON_REGISTRY", (scratch_ / "registry.reg").c_str()};
};

TEST_F(LauncherEndToEndTest, RunModeRunsTheViewerInAFreshFolderAndRemovesIt) {
  const std::string launcher = Pack("run", "");
  const std::string temp = scratch_ / "temp";
  fs::create_directories(temp);
  // TMPDIR only on Linux: under Wine it is the Unix side's (wineserver's) temporary folder.
  std::unique_ptr<EnvOverride> tmpdir;
  if (vplat::pathSeparator() == '/') tmpdir.reset(new EnvOverride("TMPDIR", temp.c_str()));
  EnvOverride tmp("TMP", temp.c_str()), tmpw("TEMP", temp.c_str());
  // A folder another launcher holds is left alone.
  fs::create_directories(temp + "/Lumenar0");
  scratch_.Write("temp/Lumenar0/Vexilon." + std::string(vplat::moduleExtension()), {1});

  // The launcher's copy of the engine goes too: nothing may keep the engine loaded once the
  // launcher has freed it.
  EXPECT_EQ(RunProgram(Quoted(launcher)), 0u);
  EXPECT_TRUE(fs::exists(temp + vplat::pathSeparator() + "Lumenar0"));
  EXPECT_EQ(LumenarFolders(temp),
            std::vector<std::string>{temp + vplat::pathSeparator() + "Lumenar0"})
      << Tree(temp);

  // Two launchers at once each get a folder of their own, and both clean up.
  EnvOverride longer("VEXILON_FRAMES", "200");
  uint32_t error = 0;
  vplat::ProcessHandle a = vplat::startProcess(Quoted(launcher).c_str(), temp.c_str(), error);
  vplat::ProcessHandle b = vplat::startProcess(Quoted(launcher).c_str(), temp.c_str(), error);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(vplat::waitProcess(a), 0u);
  EXPECT_EQ(vplat::waitProcess(b), 0u);
  vplat::closeProcess(a);
  vplat::closeProcess(b);
  EXPECT_EQ(LumenarFolders(temp).size(), 1u) << Tree(temp);
}

TEST_F(LauncherEndToEndTest, LauncherWithoutArchiveFails) {
  EXPECT_EQ(RunProgram(Quoted(Program("LumenarExe"))), 2u);
}

TEST_F(LauncherEndToEndTest, InstallModeInstallsAndTheUninstallerRemovesEverything) {
  const char sep = vplat::pathSeparator();
  const std::string launcher = Pack("install",
                                    "--set ProjectName=Demo --set \"ShortCutName=\\Studio\\Demo\" "
                                    "--set InstallPath=" +
                                        Quoted(scratch_ / "proposed"));
  const std::string target = scratch_ / "Games" + sep + "Demo";
  EnvOverride installDir("VEXILON_INSTALL_DIR", target.c_str());
  EnvOverride data("XDG_DATA_HOME", (scratch_ / "data").c_str());
  std::string programs;
  ASSERT_TRUE(vplat::programsFolder(programs));
  const std::string link = programs + sep + "Studio" + sep + "Demo";
  const std::string ext = vplat::shortcutExtension();
  fs::remove_all(programs + sep + "Studio");
  // The engine the launcher loads has no settings key, so it must leave nothing at the root.
  vplat::regDeleteValue(vplat::RegRoot::LocalMachine, "", "WriteErrorLog");

  ASSERT_EQ(RunProgram(Quoted(launcher)), 0u);
  for (const std::string& file :
       {Program("LumenViewer"), Program("LmrUnInst"),
        std::string("Vexilon.") + vplat::moduleExtension(), std::string("LmrStart.lmr"),
        std::string("Sample.cgr"), std::string("uninstall.nfo")}) {
    const std::string name = fs::path(file).filename().string();
    EXPECT_TRUE(fs::exists(target + sep + name)) << name;
  }
  EXPECT_TRUE(fs::exists(link + ext));
  EXPECT_TRUE(fs::exists(link + " Uninstall" + ext));

  UninstallInfo info;
  const Bytes nfo = ReadAll(target + sep + "uninstall.nfo");
  ASSERT_TRUE(ParseUninstallInfo(nfo.data(), nfo.size(), info));
  EXPECT_EQ(info.projectName, "Demo");
  EXPECT_FALSE(info.screensaverOrPlugin);
  // Files in the order written: the viewer first, the shortcuts after the base files.
  ASSERT_FALSE(info.files.empty());
  EXPECT_EQ(fs::path(info.files.front()).filename().string(),
            fs::path(Program("LumenViewer")).filename().string());
  EXPECT_NE(std::find(info.files.begin(), info.files.end(), link + ext), info.files.end());
  // Folders deepest first: the target's parent, made by the first file, comes last.
  const std::vector<std::string> lastFolders = {target + sep, scratch_ / "Games" + sep};
  ASSERT_GE(info.folders.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(info.folders.end() - 2, info.folders.end()), lastFolders);
  EXPECT_EQ(info.folders.front(), programs + sep + "Studio" + sep);
  // Two counts of 12 bytes; every other block is a 259-byte path.
  EXPECT_EQ(nfo.size(), 2 * 12 + (info.files.size() + info.folders.size() + 1) * (8 + 259));

  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumenarDemo";
  std::string value;
  ASSERT_EQ(vplat::regGetString(vplat::RegRoot::LocalMachine, key.c_str(), "DisplayName", value),
            vplat::RegResult::Ok);
  EXPECT_EQ(value, "Demo");
  ASSERT_EQ(
      vplat::regGetString(vplat::RegRoot::LocalMachine, key.c_str(), "UninstallString", value),
      vplat::RegResult::Ok);
  EXPECT_EQ(value, target + sep + fs::path(Program("LmrUnInst")).filename().string());
  const std::string uninstaller = value;

  // Unanswered, the uninstaller removes nothing.
  EXPECT_EQ(RunProgram(Quoted(uninstaller)), 2u);
  EXPECT_TRUE(fs::exists(target + sep + "uninstall.nfo"));
  EnvOverride yes("VEXILON_ANSWERS", "yes");
  const uint32_t removed = RunProgram(Quoted(uninstaller));
  EXPECT_FALSE(fs::exists(link + ext));
  EXPECT_FALSE(fs::exists(programs + sep + "Studio"));
  EXPECT_EQ(vplat::regGetString(vplat::RegRoot::LocalMachine, key.c_str(), "DisplayName", value),
            vplat::RegResult::NoKey);
  EXPECT_NE(vplat::regGetString(vplat::RegRoot::LocalMachine, "", "WriteErrorLog", value),
            vplat::RegResult::Ok);
  EXPECT_EQ(removed, 0u);
  if (sep == '/') {
    EXPECT_FALSE(fs::exists(scratch_ / "Games"));
  } else {
    // A running program cannot delete its own file on Windows: it stays until the system
    // restarts, and so do the folders that hold it; everything else is gone.
    std::vector<std::string> left;
    for (auto& e : fs::recursive_directory_iterator(scratch_ / "Games"))
      if (e.is_regular_file()) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"LmrUnInst.exe"});
    EXPECT_TRUE(vplat::removalScheduled(uninstaller.c_str()));
    EXPECT_TRUE(vplat::removalScheduled(target.c_str()));
    EXPECT_TRUE(vplat::removalScheduled((scratch_ / "Games").c_str()));
  }
}

// What both host installs leave: the settings file byte for byte, the uninstall information
// that lists the host placed outside and ends with its marker, and the two registry entries.
void CheckHostInstall(const std::string& target, const std::string& settingsFile,
                      const Bytes& settings, const std::string& placed,
                      const std::string& project) {
  const char sep = vplat::pathSeparator();
  EXPECT_EQ(ReadAll(target + sep + settingsFile), settings);
  EXPECT_FALSE(fs::exists(target + sep + "LumenViewer" + vplat::programExtension()));
  UninstallInfo info;
  const Bytes nfo = ReadAll(target + sep + "uninstall.nfo");
  ASSERT_TRUE(ParseUninstallInfo(nfo.data(), nfo.size(), info));
  EXPECT_TRUE(info.screensaverOrPlugin);
  EXPECT_EQ(info.projectName, project);
  // The marker closes the file: two counts, the 259-byte paths, then the bare tag.
  EXPECT_EQ(nfo.size(), 2 * 12 + (info.files.size() + info.folders.size() + 1) * (8 + 259) + 4);
  EXPECT_EQ(std::string(nfo.end() - 4, nfo.end()), "UNSK");
  for (const std::string& file : {placed, target + sep + settingsFile})
    EXPECT_NE(std::find(info.files.begin(), info.files.end(), file), info.files.end()) << file;
  std::string value;
  const std::string viewers = "SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000\\" + project;
  ASSERT_EQ(
      vplat::regGetString(vplat::RegRoot::LocalMachine, viewers.c_str(), "DisplayName", value),
      vplat::RegResult::Ok);
  EXPECT_EQ(value, target);
  const std::string uninstall =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumenar" + project;
  ASSERT_EQ(vplat::regGetString(vplat::RegRoot::LocalMachine, uninstall.c_str(), "UninstallString",
                                value),
            vplat::RegResult::Ok);
  EXPECT_EQ(value, target + sep + fs::path(Program("LmrUnInst")).filename().string());
}

// Uninstalls with a yes and checks that the host placed outside and the entries are gone.
void Uninstall(const std::string& target, const std::string& placed, const std::string& project) {
  const char sep = vplat::pathSeparator();
  EnvOverride yes("VEXILON_ANSWERS", "yes");
  const uint32_t code =
      RunProgram(Quoted(target + sep + fs::path(Program("LmrUnInst")).filename().string()));
  EXPECT_FALSE(fs::exists(placed)) << placed;
  std::string value;
  const std::string viewers = "SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000\\" + project;
  EXPECT_EQ(
      vplat::regGetString(vplat::RegRoot::LocalMachine, viewers.c_str(), "DisplayName", value),
      vplat::RegResult::NoKey);
  if (sep == '/') {
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(fs::exists(target));
  }
}

TEST_F(LauncherEndToEndTest, ScreensaverInstallPlacesTheHostThatRunsTheProject) {
  const char sep = vplat::pathSeparator();
  const std::string launcher =
      Pack("screensaver",
           "--set ProjectName=SaverDemo --set DoQuitCgr=1 --set DoSmallPreview=0 "
           "--set InstallPath=" +
               Quoted(scratch_ / "proposed"));
  const std::string target = scratch_ / "Savers" + sep + "SaverDemo";
  EnvOverride installDir("VEXILON_INSTALL_DIR", target.c_str());
  fs::create_directories(scratch_ / "system");
  EnvOverride systemDir("VEXILON_SYSTEM_DIR", (scratch_ / "system").c_str());
  std::string system;
  ASSERT_TRUE(vplat::systemFolder(system));
  const std::string placed =
      system + sep + "SaverDemo" + (sep == '\\' ? std::string(".scr") : std::string());

  ASSERT_EQ(RunProgram(Quoted(launcher)), 0u);
  const std::string host = target + sep + "LmrSvr" + (sep == '\\' ? ".scr" : "");
  ASSERT_TRUE(fs::exists(host));
  EXPECT_EQ(ReadAll(placed), ReadAll(host));
  CheckHostInstall(target, "screensaver.cfg",
                   host_test::SettingsFile(target + sep + "LmrStart.lmr", 20, 1, 0), placed,
                   "SaverDemo");

  // The copy under the project's name finds its installation through the viewer entry and
  // runs the project for the bounded passes.
  EXPECT_EQ(RunProgram(Quoted(placed) + " /s"), 0u);
  Uninstall(target, placed, "SaverDemo");
}

TEST_F(LauncherEndToEndTest, WinampInstallPlacesThePluginThePlayerRuns) {
  const char sep = vplat::pathSeparator();
  const std::string launcher = Pack("winamp", "--set ProjectName=VisDemo --set StartupDirectory=" +
                                                  Quoted(scratch_ / "proposed"));
  const std::string target = scratch_ / "Visuals" + sep + "VisDemo";
  EnvOverride installDir("VEXILON_INSTALL_DIR", target.c_str());
  // The player registered with its quoted path: its folder keeps the separator, and the
  // plug-in path holds two in a row.
  const std::string player = scratch_ / "Player";
  fs::create_directories(player + sep + "Plugins");
  const char* commandKey = "Applications\\Winamp.exe\\shell\\open\\command";
  ASSERT_TRUE(vplat::regSetString(vplat::RegRoot::ClassesRoot, commandKey, nullptr,
                                  ("\"" + player + sep + "winamp.exe\" \"%1\"").c_str()));
  const std::string placed =
      player + sep + sep + "Plugins" + sep + "vis_VisDemo." + vplat::moduleExtension();

  const uint32_t installed = RunProgram(Quoted(launcher));
  vplat::regDeleteKey(vplat::RegRoot::ClassesRoot, "Applications\\Winamp.exe");
  ASSERT_EQ(installed, 0u);
  ASSERT_TRUE(fs::exists(placed));
  CheckHostInstall(target, "winamp.cfg", host_test::SettingsFile(target + sep + "LmrStart.lmr", 20),
                   placed, "VisDemo");

  // The player loads the plug-in under its placed name, which leads to the installation. It
  // loads a copy, so that nothing this process may still map holds the placed file, which
  // Windows would not let the uninstaller delete.
  const std::string copy = scratch_ / "PlayerCopy" + sep + fs::path(placed).filename().string();
  fs::create_directories(scratch_ / "PlayerCopy");
  fs::copy_file(placed, copy);
  vplat::ModuleHandle library = vplat::loadModule(copy.c_str());
  ASSERT_NE(library, nullptr) << vplat::lastErrorText();
  auto getHeader =
      reinterpret_cast<winampVisGetHeaderType>(vplat::findExport(library, "winampVisGetHeader"));
  ASSERT_NE(getHeader, nullptr);
  winampVisModule* module = getHeader()->getModule(0);
  module->hDllInstance = library;
  ASSERT_EQ(module->Init(module), 0);
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(module->Render(module), 0) << frame;
  module->Quit(module);
  vplat::freeModule(library);
  Uninstall(target, placed, "VisDemo");
}

}  // namespace
