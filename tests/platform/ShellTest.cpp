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
  EnvOverride none("VEXILON_INSTALL_DIR", nullptr);
  std::string folder = "/proposed";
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
  if (vplat::pathSeparator() == '/') {
    // A desktop entry; the arguments quoted as the format wants.
    EXPECT_EQ(ReadText(link),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo\n"
              "Comment=Lumenar Project Link\n"
              "Exec=\"/opt/demo/LumenViewer\" \"LmrStart.lmr\"\nPath=/opt/demo\nTerminal=false\n");
    const std::string odd = (dir.path() / "Odd.desktop").string();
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
