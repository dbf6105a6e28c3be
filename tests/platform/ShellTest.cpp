// Shortcuts, the Programs folder and the folder questions without a user.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"

namespace {

using vplat_test::EnvOverride;
using vplat_test::ReadText;
using vplat_test::ScratchDir;
namespace fs = std::filesystem;

TEST(ShellTest, FolderQuestionsAreAnsweredByTheEnvironmentOrTheProposal) {
  // VEXILON_HEADLESS makes the folder questions answer without a dialog; VEXILON_INSTALL_DIR, when
  // set, is the answer to both.
  EnvOverride headless("VEXILON_HEADLESS", "1");
  {
    EnvOverride answer("VEXILON_INSTALL_DIR", "/chosen/folder");
    std::string folder = "/proposed";
    EXPECT_TRUE(vplat::askInstallFolder(nullptr, "Demo Installation Options", folder));
    EXPECT_EQ(folder, "/chosen/folder");
    std::string browsed;
    EXPECT_TRUE(vplat::chooseFolder(nullptr, "Select Installation Directory", browsed));
    EXPECT_EQ(browsed, "/chosen/folder");
  }
  // This override comes after the inner block's has ended and unsets the variable, so the proposal
  // is the only answer left.
  EnvOverride none("VEXILON_INSTALL_DIR", nullptr);
  std::string folder = "/proposed";
  // Without the variable, askInstallFolder keeps the proposed folder and reports true, while
  // chooseFolder has nothing to return and reports false.
  EXPECT_TRUE(vplat::askInstallFolder(nullptr, "Demo Installation Options", folder));
  EXPECT_EQ(folder, "/proposed");
  std::string browsed;
  EXPECT_FALSE(vplat::chooseFolder(nullptr, "Select Installation Directory", browsed));
}

TEST(ShellTest, ShortcutFileIsMade) {
  ScratchDir dir;
  const std::string link =
      (dir.path() / ("Demo" + std::string(vplat::shortcutExtension()))).string();
  ASSERT_TRUE(vplat::createShortcut(link.c_str(), "/opt/demo/LumenViewer", "LmrStart.lmr",
                                    "Lumenar Project Link", "/opt/demo"));
  ASSERT_TRUE(fs::exists(link));
  // Only Linux checks the file contents, which there are a desktop entry.
  if (vplat::pathSeparator() == '/') {
    // A desktop entry; the arguments quoted as the format wants.
    EXPECT_EQ(ReadText(link),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo\n"
              "Comment=Lumenar Project Link\n"
              "Exec=\"/opt/demo/LumenViewer\" \"LmrStart.lmr\"\nPath=/opt/demo\nTerminal=false\n");
    const std::string odd = (dir.path() / "Odd.desktop").string();
    // This covers a program path with quotes, a space and a dollar sign, an argument with a
    // percent sign, and an empty comment and working folder. The expected text shows each quote
    // and dollar sign escaped with a backslash, that backslash then doubled, and the percent sign
    // doubled.
    ASSERT_TRUE(vplat::createShortcut(odd.c_str(), "/opt/a \"b\" $c/run", "100%", "", ""));
    EXPECT_NE(ReadText(odd).find("Exec=\"/opt/a \\\\\"b\\\\\" \\\\$c/run\" \"100%%\"\n"),
              std::string::npos)
        << ReadText(odd);
  }
}

TEST(ShellTest, ProgramsFolderFollowsXdgDataHomeOnLinux) {
  if (vplat::pathSeparator() != '/') GTEST_SKIP() << "the Windows shell decides";
  ScratchDir dir;
  EnvOverride data("XDG_DATA_HOME", (dir.path() / "data").string().c_str());
  std::string programs;
  ASSERT_TRUE(vplat::programsFolder(programs));
  EXPECT_EQ(programs, (dir.path() / "data" / "applications").string());
  EXPECT_TRUE(fs::is_directory(programs));
}

}  // namespace

namespace {

TEST(ShellTest, SystemFolderFollowsTheEnvironmentOnLinux) {
  if (vplat::pathSeparator() != '/') GTEST_SKIP() << "Windows names its own system folder";
  ScratchDir dir;
  EnvOverride data("XDG_DATA_HOME", (dir.path() / "data").string().c_str());
  {
    // Named, it is taken as it is, and must exist.
    EnvOverride named("VEXILON_SYSTEM_DIR", (dir.path().string() + "/").c_str());
    std::string folder;
    ASSERT_TRUE(vplat::systemFolder(folder));
    EXPECT_EQ(folder, dir.path().string());
    // This override hides the one above. A named folder that does not exist makes systemFolder
    // report false.
    EnvOverride missing("VEXILON_SYSTEM_DIR", (dir.path() / "absent").string().c_str());
    EXPECT_FALSE(vplat::systemFolder(folder));
  }
  EnvOverride unnamed("VEXILON_SYSTEM_DIR", nullptr);
  std::string folder;
  ASSERT_TRUE(vplat::systemFolder(folder));
  // Without a named folder, the default is XDG_DATA_HOME/vexilon/screensavers, created if missing.
  EXPECT_EQ(folder, (dir.path() / "data" / "vexilon" / "screensavers").string());
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(ShellTest, ModulePathOfAnAddressIsTheFileThatHoldsIt) {
  // The address of systemFolder is used as an address known to lie in a loaded file. The answer
  // must be a path that exists, and a null address gives an empty string.
  const std::string path = vplat::modulePathOf(reinterpret_cast<const void*>(&vplat::systemFolder));
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(vplat::modulePathOf(nullptr), "");
}

TEST(ShellTest, SaverWithoutAWindowRunsUntilInterrupted) {
  EnvOverride headless("VEXILON_HEADLESS", "1");
  // In headless mode no window is made. The pump still reports true until an interrupt is
  // requested. The flag is reset to false afterwards so that it does not carry over to later
  // tests.
  vplat::WindowHandle window = vplat::createSaverWindow(nullptr, "Saver");
  EXPECT_EQ(window, nullptr);
  vplat::setInterruptRequested(false);
  EXPECT_TRUE(vplat::pumpSaverWindow(window));
  vplat::setInterruptRequested(true);
  EXPECT_FALSE(vplat::pumpSaverWindow(window));
  vplat::setInterruptRequested(false);
  vplat::destroySaverWindow(window);
}

}  // namespace
