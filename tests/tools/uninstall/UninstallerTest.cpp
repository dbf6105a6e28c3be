// The uninstaller on uninstall information written by hand: damaged lists are not acted on,
// and nothing outside the installation and the Programs folder is removed, whatever is listed.
#include "Uninstaller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "UninstallInfo.h"

namespace {

using vplat_test::EnvOverride;
using vplat_test::ScratchDir;
using vplat_test::WriteText;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Appends v as four bytes, lowest byte first.
void U32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Tag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
// A count block is the tag, a length of 4, then the count itself: 12 bytes in all.
void Count(Bytes& out, const char* tag, uint32_t n) {
  Tag(out, tag);
  U32(out, 4);
  U32(out, n);
}
// A path block is the tag, the block size (259 by default), then the path cut to that size and
// zero-padded. A 259-byte block takes 4 + 4 + 259 = 267 bytes.
void Path(Bytes& out, const char* tag, const std::string& path, uint32_t size = 259) {
  Tag(out, tag);
  U32(out, size);
  Bytes block(size, 0);
  std::copy(path.begin(), path.begin() + std::min<size_t>(path.size(), size), block.begin());
  out.insert(out.end(), block.begin(), block.end());
}
// Writes the blocks in the order the parser reads them: file count and files, folder count and
// folders, then the project name.
Bytes Info(const std::vector<std::string>& files, const std::vector<std::string>& folders,
           const std::string& name) {
  Bytes out;
  Count(out, "UNFC", static_cast<uint32_t>(files.size()));
  for (const std::string& f : files) Path(out, "UNFN", f);
  Count(out, "UNDC", static_cast<uint32_t>(folders.size()));
  for (const std::string& f : folders) Path(out, "UNDN", f);
  Path(out, "UNPN", name);
  return out;
}

TEST(UninstallInfoTest, ReadsTheBlocksInOrder) {
  Bytes bytes = Info({"C:\\Games\\Demo\\LumenViewer.exe", "C:\\Games\\Demo\\Vexilon.dll"},
                     {"C:\\Games\\Demo\\channels\\", "C:\\Games\\Demo\\"}, "Demo");
  // A bare UNSK tag after the project name is what sets screensaverOrPlugin.
  Tag(bytes, "UNSK");
  UninstallInfo info;
  ASSERT_TRUE(ParseUninstallInfo(bytes.data(), bytes.size(), info));
  EXPECT_EQ(info.files.size(), 2u);
  EXPECT_EQ(info.folders[1], "C:\\Games\\Demo\\");
  EXPECT_EQ(info.projectName, "Demo");
  EXPECT_TRUE(info.screensaverOrPlugin);
}

TEST(UninstallInfoTest, DamagedListsAreRefusedWhole) {
  const Bytes good = Info({"a"}, {"b\\"}, "Demo");
  Bytes hugeCount;
  // The count claims 0xFFFFFFFF files while only one path block follows.
  Count(hugeCount, "UNFC", 0xFFFFFFFFu);
  Path(hugeCount, "UNFN", "a");
  Bytes wrongSize;
  Count(wrongSize, "UNFC", 1);
  // A 300-byte path block, where the valid files in this test use 259, must make the whole list
  // refused.
  Path(wrongSize, "UNFN", "a", 300);
  Bytes noName = good;
  // 267 bytes is exactly the UNPN block (4 + 4 + 259), so this removes the project name and leaves
  // both lists intact.
  noName.resize(noName.size() - 267);
  Bytes cut = good;
  // Dropping one byte leaves the name block short of its declared 259 bytes.
  cut.resize(cut.size() - 1);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {{"count larger than the data", hugeCount},
               {"path block of another size", wrongSize},
               {"no project name", noName},
               {"cut short", cut},
               {"empty", {}}};
  for (const auto& c : cases) {
    UninstallInfo info;
    EXPECT_FALSE(ParseUninstallInfo(c.bytes.data(), c.bytes.size(), info)) << c.what;
  }
}

class UninstallerTest : public ::testing::Test {
 protected:
  // The environment points user data and the registry into the scratch folder and answers yes to
  // the confirmation. scratch_ is declared before these members, so it already exists when they
  // are built from its path.
  UninstallerTest()
      : data_("XDG_DATA_HOME", (scratch_.path() / "data").string().c_str()),
        registry_("VEXILON_REGISTRY", (scratch_.path() / "registry.reg").string().c_str()),
        yes_("VEXILON_ANSWERS", "yes") {
    install_ = (scratch_.path() / "Games" / "Demo").string();
    fs::create_directories(install_);
    // The uninstaller program itself lives in the install folder, and the tests check whether it
    // removes itself.
    program_ = install_ + vplat::pathSeparator() + "LmrUnInst" + vplat::programExtension();
    WriteText(program_, "program");
  }
  std::string In(const std::string& name) const { return install_ + vplat::pathSeparator() + name; }
  // The uninstall list is read from uninstall.nfo in the install folder.
  void WriteInfo(const Bytes& bytes) {
    std::ofstream(In("uninstall.nfo"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  ScratchDir scratch_;
  EnvOverride data_, registry_, yes_;
  std::string install_, program_;
};

TEST_F(UninstallerTest, RemovesWhatIsListedInsideAndNothingOutside) {
  const char sep = vplat::pathSeparator();
  const std::string outside = (scratch_.path() / "precious.txt").string();
  WriteText(outside, "keep");
  WriteText(In("LumenViewer"), "x");
  WriteText(In("channels.lst"), "x");
  WriteText(In("error.log"), "x");
  fs::create_directories(In("channels"));
  WriteText(In("channels") + sep + "FileLoader.so", "x");
  WriteText(In("user file.txt"), "not listed: stays");
  // sneaky starts inside channels, but its two .. segments lead to scratch/precious.txt, the same
  // file as outside.
  const std::string sneaky = In("channels") + sep + ".." + sep + ".." + sep + "precious.txt";
  // The list mixes entries inside the installation with outside, sneaky, the Games parent and
  // scratch/.. . This checks that only the inside entries are acted on.
  WriteInfo(
      Info({In("LumenViewer"), In("channels") + sep + "FileLoader.so", outside, sneaky, program_},
           {In("channels") + sep, install_ + sep, (scratch_.path() / "Games").string() + sep,
            scratch_.str() + sep + ".." + sep},
           "Demo"));
  ASSERT_TRUE(
      vplat::regSetString(vplat::RegRoot::LocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumenarDemo",
                          "DisplayName", "Demo"));
  Uninstaller uninstaller(program_);
  // Run reports failure because entries were refused, yet it still removes what it may.
  EXPECT_EQ(uninstaller.Run(), kUninstallFailed);  // it says what it refused
  EXPECT_EQ(uninstaller.Refused().size(), 3u);
  EXPECT_TRUE(fs::exists(outside));
  // channels.lst, error.log and uninstall.nfo are removed though not listed, and so is the
  // now-empty channels folder.
  for (const char* gone : {"LumenViewer", "channels.lst", "error.log", "uninstall.nfo", "channels"})
    EXPECT_FALSE(fs::exists(In(gone))) << gone;
  EXPECT_FALSE(fs::exists(program_));
  // The folder still holds a file nobody listed, so it and its parent stay.
  EXPECT_TRUE(fs::exists(In("user file.txt")));
  std::string value;
  // The uninstall key named Lumenar plus the project name is expected to be gone afterwards.
  EXPECT_EQ(
      vplat::regGetString(vplat::RegRoot::LocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumenarDemo",
                          "DisplayName", value),
      vplat::RegResult::NoKey);
}

TEST_F(UninstallerTest, AnsweringNoOrADamagedListRemovesNothing) {
  WriteText(In("LumenViewer"), "x");
  WriteInfo(Info({In("LumenViewer")}, {}, "Demo"));
  {
    EnvOverride no("VEXILON_ANSWERS", "no");
    // With the answer no, Run ends as cancelled.
    EXPECT_EQ(Uninstaller(program_).Run(), kUninstallCancelled);
  }
  Bytes damaged = Info({In("LumenViewer")}, {}, "Demo");
  // Cut to 20 bytes, the list is damaged, so Run fails, and neither the listed file nor the
  // program is removed.
  damaged.resize(20);
  WriteInfo(damaged);
  EXPECT_EQ(Uninstaller(program_).Run(), kUninstallFailed);
  EXPECT_TRUE(fs::exists(In("LumenViewer")));
  EXPECT_TRUE(fs::exists(program_));
}

// A screensaver or plug-in install also placed its host outside: exactly that file goes, under
// the project's name in the system folder or among a player's plug-ins; nothing else there.
TEST_F(UninstallerTest, MarkedInstallRemovesTheHostItPlacedOutside) {
  const char sep = vplat::pathSeparator();
  // The saver host is listed and checked only where the separator is '/'; on other platforms it is
  // not listed at all.
  const bool linux = sep == '/';
  const std::string system = (scratch_.path() / "system").string();
  EnvOverride systemDir("VEXILON_SYSTEM_DIR", system.c_str());
  fs::create_directories(system);
  fs::create_directories(scratch_.path() / "Player" / "Plugins");
  const std::string plugins = (scratch_.path() / "Player" / "Plugins").string() + sep;
  const std::string ext = vplat::moduleExtension();
  const std::string saver = system + sep + "Demo", plugin = plugins + "vis_Demo." + ext;
  const std::vector<std::string> others = {system + sep + "Other", plugins + "vis_Other." + ext,
                                           plugins + "Demo." + ext};
  for (const std::string& file : others) WriteText(file, "keep");
  WriteText(saver, "saver");
  WriteText(plugin, "plugin");
  std::vector<std::string> listed = others;
  listed.push_back(plugin);
  if (linux) listed.push_back(saver);
  Bytes unmarked = Info(listed, {}, "Demo");
  WriteInfo(unmarked);
  // Without UNSK, listed paths outside the installation are refused, so neither the plug-in nor
  // the saver file is removed.
  EXPECT_EQ(Uninstaller(program_).Run(), kUninstallFailed);
  EXPECT_TRUE(fs::exists(plugin));
  EXPECT_TRUE(fs::exists(saver));

  WriteText(program_, "program");
  EnvOverride yesAgain("VEXILON_ANSWERS", "yes");
  Bytes marked = unmarked;
  // Marking the same list lets the plug-in vis_Demo go, and on Linux the saver named Demo. The
  // three look-alike files are refused in their listed order and kept.
  Tag(marked, "UNSK");
  WriteInfo(marked);
  Uninstaller uninstaller(program_);
  EXPECT_EQ(uninstaller.Run(), kUninstallFailed);
  EXPECT_EQ(uninstaller.Refused(), others);
  for (const std::string& file : others) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(plugin));
  if (linux) {
    EXPECT_FALSE(fs::exists(saver));
  }
}

// Forward and back slashes, doubled separators and a trailing separator all reduce to one form. A
// path with a . or .. segment gives an empty string.
TEST(ComparablePathTest, OneFormForEveryWayOfWritingAPath) {
  const char* const same[] = {"/a/b/c", "/a//b/c/", "\\a\\b\\c", "/a\\b//c"};
  for (const char* p : same) EXPECT_EQ(ComparablePath(p), ComparablePath("/a/b/c")) << p;
  EXPECT_EQ(ComparablePath("/a/../b"), "");
  EXPECT_EQ(ComparablePath("/a/./b"), "");
}

}  // namespace
