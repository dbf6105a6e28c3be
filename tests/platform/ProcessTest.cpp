// Processes started in a folder and waited for, and the program's own path.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"

namespace {

using vplat_test::ReadText;
using vplat_test::ScratchDir;
namespace fs = std::filesystem;

// Builds the child program's path from executableDir, a "platformtest" folder and "PlatformChild"
// with the platform's program extension. The second test copies this file, so the path has to name
// a program that exists next to the test program.
std::string Child() {
  return vplat::executableDir() + vplat::pathSeparator() + "platformtest" + vplat::pathSeparator() +
         "PlatformChild" + vplat::programExtension();
}

TEST(ProcessTest, ChildRunsInTheFolderWithItsArgumentsAndItsExitCodeIsSeen) {
  ScratchDir dir;
  const std::string report = (dir.path() / "report.txt").string();
  // The paths are quoted so that spaces in them survive. The child writes its current folder and
  // then each argument from the third on. So "two words" has to arrive as one argument, and 7 is
  // taken as the exit code rather than written to the report.
  const std::string line = "\"" + Child() + "\" \"" + report + "\" 7 plain \"two words\"";
  uint32_t error = 0;
  vplat::ProcessHandle child = vplat::startProcess(line.c_str(), dir.str().c_str(), error);
  ASSERT_NE(child, nullptr) << error;
  EXPECT_EQ(vplat::waitProcess(child), 7u);
  EXPECT_EQ(vplat::waitProcess(child), 7u);  // asking again answers the same
  vplat::closeProcess(child);
  // canonical resolves symbolic links in the scratch path, so it can be compared with the resolved
  // folder that the child writes as its current folder.
  std::string folder = fs::canonical(dir.path()).string();
  EXPECT_EQ(ReadText(report), folder + "\nplain\ntwo words\n");
}

TEST(ProcessTest, ProgramNamedWithoutAFolderIsFoundInTheStartFolderFirst) {
  ScratchDir dir;
  const std::string name = std::string("Child") + vplat::programExtension();
  fs::copy_file(Child(), dir.path() / name);
  // This adds owner read, write and execute to whatever permissions the copy kept, so the copied
  // program can be started on Linux.
  fs::permissions(dir.path() / name, fs::perms::owner_all, fs::perm_options::add);
  uint32_t error = 0;
  vplat::ProcessHandle child =
      vplat::startProcess((name + " report.txt 0").c_str(), dir.str().c_str(), error);
  ASSERT_NE(child, nullptr) << error;
  EXPECT_EQ(vplat::waitProcess(child), 0u);
  vplat::closeProcess(child);
  EXPECT_TRUE(fs::exists(dir.path() / "report.txt"));
}

TEST(ProcessTest, MissingProgramFailsWithTheSystemsCode) {
  ScratchDir dir;
  uint32_t error = 0;
  EXPECT_EQ(vplat::startProcess("NoSuchProgram-Vexilon arg", dir.str().c_str(), error), nullptr);
  EXPECT_NE(error, 0u);
  // An empty command line must fail too; the error code is not checked for this case.
  EXPECT_EQ(vplat::startProcess("", dir.str().c_str(), error), nullptr);
}

TEST(ProcessTest, OwnProgramPathNamesThisTestProgram) {
  const std::string path = vplat::ownProgramPath();
  if (vplat::pathSeparator() == '\\') {
    // The command line, quotes removed: the program's name, and the arguments after it.
    EXPECT_NE(path.find("platform_tests"), std::string::npos) << path;
    EXPECT_EQ(path.find('"'), std::string::npos) << path;
    return;
  }
  EXPECT_EQ(fs::path(path).filename().string(), "platform_tests");
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
