// The launcher as users run it: lumenar-pack makes a launcher of the sample project from the
// build's installation, the launcher runs or installs it, and the uninstaller removes the
// install. Each program runs as its own process; nobody answers but the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ArchiveBytes.h"
#include "UninstallInfo.h"
#include "platform/Platform.h"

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

}  // namespace
