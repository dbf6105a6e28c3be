// The screensaver and plug-in installs' steps that run without an engine: the settings they
// require, the player's folder, the screensaver placed in the system folder and the runtime
// installer. The installs themselves run end to end in LauncherEndToEndTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ArchiveBytes.h"
#include "LaunchJob.h"
#include "LaunchJobFixture.h"
#include "ProjectStarter.h"
#include "support/MessageRecorder.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

const char kCommandKey[] = "Applications\\Winamp.exe\\shell\\open\\command";
const char kUserKey[] = "Software\\Winamp";

class LaunchJobHostsTest : public LaunchJobFixture {
 protected:
  void TearDown() override {
    job_.reset();
    // Under Wine the registry is the prefix's own: leave nothing there.
    vplat::regDeleteKey(vplat::RegRoot::ClassesRoot, "Applications\\Winamp.exe");
    vplat::regDeleteKey(vplat::RegRoot::CurrentUser, kUserKey);
  }

  EnvOverride registry_{"VEXILON_REGISTRY", (scratch_ / "registry.reg").c_str()};
};

// Each mode names the first setting it misses and ends before anything is written; the
// screensaver install requires "RunAfterInstall" although it never acts on it.
TEST_F(LaunchJobHostsTest, ModesNameTheFirstMissingSetting) {
  const Item dx = Value("CheckDx8", {0}), run = Value("RunAfterInstall", {0}),
             path = TextValue("InstallPath", "x"), startup = TextValue("StartupDirectory", "x"),
             name = TextValue("ProjectName", "Demo"), version = Value("WinampVersion", {2});
  const struct {
    bool saver;
    std::vector<Item> items;
    const char* message;
  } cases[] = {
      {true, {}, "Can't find project type CheckDx8"},
      {true, {dx, path, name}, "Can't find project type RunAfterInstall"},
      {true, {dx, run, name}, "Can't find project type InstallPath"},
      {true, {dx, run, path}, "Can't find project type ProjectName"},
      {true,
       {dx, run, path, TextValue("ProjectName", "..\\..\\Evil")},
       "The project name cannot name a file: ..\\..\\Evil"},
      {false, {}, "Can't find project type CheckDx8"},
      {false, {dx, name, version}, "Can't find project type StartupDirectory"},
      {false, {dx, startup, version}, "Can't find project type ProjectName"},
      {false, {dx, startup, name}, "Can't find winamp version"},
      {false,
       {dx, startup, TextValue("ProjectName", "a/b"), version},
       "The project name cannot name a file: a/b"},
  };
  for (const auto& c : cases) {
    boxes_.boxes.clear();
    LaunchJob& job = Job(c.items);
    EXPECT_FALSE(c.saver ? job.ScreensaverMode() : job.WinampMode()) << c.message;
    ASSERT_EQ(boxes_.boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes_.boxes[0].text, c.message);
    EXPECT_TRUE(job.WrittenFiles().empty()) << c.message;
  }
}

TEST_F(LaunchJobHostsTest, StarterRunsTheHostModes) {
  for (uint32_t type : {5u, 6u}) {
    boxes_.boxes.clear();
    const std::string path = scratch_.Write("starter" + std::to_string(type) + ".bin",
                                            Launcher({U32Value("ProjectType", type)}));
    EXPECT_EQ(ProjectStarter(path, nullptr).Start(), kLaunchFailed);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "Can't find project type CheckDx8");
  }
}

TEST(WinampCommandTest, FolderIsTheQuotedProgramsFolderWithItsSeparator) {
  const struct {
    const char* command;
    const char* folder;  // null: not a usable command
  } cases[] = {
      {"\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\"", "C:\\Program Files\\Winamp\\"},
      {"\"C:\\Program Files\\Winamp\\winamp.exe\"", "C:\\Program Files\\Winamp\\"},
      {"\"/opt/winamp/winamp\" %F", "/opt/winamp/"},
      {"C:\\Winamp\\winamp.exe", nullptr},    // not quoted
      {"\"C:\\Winamp\\winamp.exe", nullptr},  // never closed
      {"\"winamp.exe\" \"%1\"", nullptr},     // no folder
      {"\"", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string folder = "unchanged";
    EXPECT_EQ(WinampFolderFromCommand(c.command, folder), c.folder != nullptr) << c.command;
    EXPECT_EQ(folder, c.folder != nullptr ? c.folder : "unchanged") << c.command;
  }
}

// The registered command first, then the user's setting, then the user.
TEST_F(LaunchJobHostsTest, WinampFolderLookup) {
  const std::string picked = scratch_ / "picked";
  const struct {
    const char* command;  // null: not registered
    const char* user;     // null: not registered
    const char* answers;  // the Yes/No question's answer, when asked
    const char* browsed;  // the folder browser's answer, when asked (null: cancelled)
    const char* folder;   // null: the mode ends
  } cases[] = {
      {"\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\"", "D:\\Other", nullptr, nullptr,
       "C:\\Program Files\\Winamp\\"},
      {"winamp.exe", "D:\\Winamp", nullptr, nullptr, "D:\\Winamp"},
      {nullptr, "D:\\Winamp", nullptr, nullptr, "D:\\Winamp"},
      {nullptr, nullptr, "no", picked.c_str(), nullptr},
      {nullptr, nullptr, "yes", picked.c_str(), picked.c_str()},
      {nullptr, nullptr, "yes", nullptr, nullptr},
  };
  LaunchJob& job = Job({});
  for (const auto& c : cases) {
    vplat::regDeleteKey(vplat::RegRoot::ClassesRoot, "Applications\\Winamp.exe");
    vplat::regDeleteKey(vplat::RegRoot::CurrentUser, kUserKey);
    if (c.command != nullptr) {
      ASSERT_TRUE(
          vplat::regSetString(vplat::RegRoot::ClassesRoot, kCommandKey, nullptr, c.command));
    }
    if (c.user != nullptr) {
      ASSERT_TRUE(vplat::regSetString(vplat::RegRoot::CurrentUser, kUserKey, nullptr, c.user));
    }
    boxes_.boxes.clear();
    boxes_.answers = {std::string(c.answers ? c.answers : "") == "yes" ? vplat::Answer::Yes
                                                                       : vplat::Answer::No};
    EnvOverride headless("VEXILON_HEADLESS", "1");
    EnvOverride browsed("VEXILON_INSTALL_DIR", c.browsed);
    std::string folder;
    const bool found = job.FindWinampFolder("Demo", folder);
    const std::string label = std::string(c.command ? c.command : "-") + " / " +
                              (c.user ? c.user : "-") + " / " + (c.answers ? c.answers : "-");
    EXPECT_EQ(found, c.folder != nullptr) << label;
    if (c.folder != nullptr) {
      EXPECT_EQ(folder, c.folder) << label;
    }
    if (c.answers == nullptr) {
      EXPECT_TRUE(boxes_.boxes.empty()) << label;
    } else {
      ASSERT_EQ(boxes_.boxes.size(), 1u) << label;
      EXPECT_EQ(boxes_.boxes[0].caption, "Demo");
      EXPECT_EQ(boxes_.boxes[0].buttons, vplat::Buttons::YesNo);
      EXPECT_EQ(boxes_.boxes[0].icon, vplat::Icon::Warning);
      EXPECT_EQ(boxes_.boxes[0].text.rfind("WinAmp 2.x or 5.x installation folder could not", 0),
                0u);
    }
  }
}

TEST_F(LaunchJobHostsTest, ScreensaverGoesIntoTheSystemFolderUnderTheProjectName) {
  if (vplat::pathSeparator() != '/') GTEST_SKIP() << "the Windows system folder is the system's";
  const Bytes host = {'s', 'a', 'v', 'e', 'r'};
  fs::create_directories(scratch_ / "system");
  {
    EnvOverride system("VEXILON_SYSTEM_DIR", (scratch_ / "system").c_str());
    LaunchJob& job = Job({Value("LmrSvr", Zlib(host)), TextValue("ProjectName", "Demo")});
    job.InstallScreensaverFile();
    EXPECT_EQ(ReadAll(scratch_ / "system/Demo"), host);
    EXPECT_TRUE(boxes_.boxes.empty());
    const std::vector<std::string> written = {job.WorkingFolder() + "/LmrSvr",
                                              scratch_ / "system/Demo"};
    EXPECT_EQ(job.WrittenFiles(), written);
  }
  // A system folder that cannot take it: the error code, then the message, each under the
  // destination; the destination is listed all the same.
  EnvOverride system("VEXILON_SYSTEM_DIR", (scratch_ / "system").c_str());
  fs::remove_all(scratch_ / "system");
  fs::create_directories(scratch_ / "system");
  fs::create_directories(scratch_ / "system/Demo/occupied");
  LaunchJob& job = Job({Value("LmrSvr", Zlib(host)), TextValue("ProjectName", "Demo")});
  job.InstallScreensaverFile();
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_NE(boxes_.boxes[0].text, "0");
  EXPECT_EQ(boxes_.boxes[0].caption, scratch_ / "system/Demo");
  EXPECT_EQ(boxes_.boxes[1].text, "Unable to copy screensaver to system directory");
  EXPECT_EQ(boxes_.boxes[1].caption, scratch_ / "system/Demo");
  EXPECT_EQ(job.WrittenFiles().back(), scratch_ / "system/Demo");
}

TEST_F(LaunchJobHostsTest, RuntimeInstallerRunsOnlyWhenCarriedAndIsDeletedAfter) {
  {
    LaunchJob& job = Job({});
    EXPECT_FALSE(job.RunRuntimeInstaller());
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(fs::is_empty(scratch_ / "work"));
  }
  // A small program of the build stands for the installer: deleted after it ended, which only
  // happens to one that started; still listed as written.
  const Bytes program =
      ReadAll(vplat::executableDir() + vplat::pathSeparator() + "platformtest" +
              vplat::pathSeparator() + "PlatformChild" + vplat::programExtension());
  ASSERT_FALSE(program.empty());
  LaunchJob& job = Job({Value("vcredist_x86.exe", program)});
  // A target folder with a blank, as "Program Files" has: the path is quoted when started.
  fs::create_directories(scratch_ / "with blank");
  job.SetWorkingFolder(scratch_ / "with blank");
  EXPECT_TRUE(job.RunRuntimeInstaller());
  EXPECT_FALSE(fs::exists(scratch_ / "with blank/vcredist_x86.exe"));
  ASSERT_EQ(job.WrittenFiles().size(), 1u);
  EXPECT_EQ(fs::path(job.WrittenFiles()[0]).filename(), "vcredist_x86.exe");
}

}  // namespace
