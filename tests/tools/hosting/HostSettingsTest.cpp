// The hosts' settings file and where a host finds it.
#include "HostSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostSettingsBytes.h"
#include "TestSupport.h"

namespace {

using host_test::SettingsFile;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

TEST(HostSettingsTest, BlocksAreReadAndDamageIsRefused) {
  const std::string longPath(300, 'p');
  // pop_back drops the last byte of the final "SCSP" block, so the file ends in the middle of a
  // block.
  Bytes cut = SettingsFile("/opt/demo/LmrStart.lmr", 20, 1, 0);
  cut.pop_back();
  Bytes resized = SettingsFile("/opt/demo/LmrStart.lmr");
  // Byte 4 follows the four-byte tag and is the low byte of the path block's size.
  resized[4] = 0x00;  // "SCFP" claims 0x100 bytes instead of 259
  // smallPreview keeps its default of -1, so only "SCQC" is written. The file is refused because
  // the two flags must come together.
  Bytes oneFlag = SettingsFile("/opt/demo/LmrStart.lmr", 20, 1);
  // A file is accepted only with a non-empty path and either both flag blocks or neither. For
  // example, "long path" copies just 258 of its 300 characters, and byte 259 stays zero.
  const struct {
    const char* name;
    Bytes bytes;
    bool ok;
    std::string project;
    bool hasFlags, quitCgr, smallPreview;
  } cases[] = {
      {"screensaver", SettingsFile("/opt/demo/LmrStart.lmr", 20, 1, 0), true,
       "/opt/demo/LmrStart.lmr", true, true, false},
      {"plug-in", SettingsFile("C:\\Demo\\LmrStart.lmr", 20), true, "C:\\Demo\\LmrStart.lmr", false,
       false, false},
      // Only 258 characters fit beside the terminator.
      {"long path", SettingsFile(longPath), true, std::string(258, 'p'), false, false, false},
      {"empty path", SettingsFile(""), false, "", false, false, false},
      {"cut flag", cut, false, "", false, false, false},
      {"one flag", oneFlag, false, "", false, false, false},
      {"path block resized", resized, false, "", false, false, false},
      {"nothing", Bytes(), false, "", false, false, false},
  };
  for (const auto& c : cases) {
    HostSettings settings;
    EXPECT_EQ(ParseHostSettings(c.bytes.data(), c.bytes.size(), settings), c.ok) << c.name;
    // When parsing fails, the output fields are not checked.
    if (!c.ok) continue;
    EXPECT_EQ(settings.projectPath, c.project) << c.name;
    // Every accepted case was written with the default pass of 20 ms.
    EXPECT_EQ(settings.passMs, 20u) << c.name;
    EXPECT_EQ(settings.hasFlags, c.hasFlags) << c.name;
    EXPECT_EQ(settings.quitCgr, c.quitCgr) << c.name;
    EXPECT_EQ(settings.smallPreview, c.smallPreview) << c.name;
  }
}

// Beside the host first; a copy elsewhere under the project's name goes through the viewer
// entry of that name.
TEST(HostSettingsTest, FoundBesideTheHostOrThroughTheProjectsEntry) {
  vplat_test::ScratchDir dir;
  const char sep = vplat::pathSeparator();
  const std::string root = dir.path().string();
  // The registry variable is pointed at a file in the scratch folder before any key is written.
  vplat_test::EnvOverride registry("VEXILON_REGISTRY", (root + sep + "registry.reg").c_str());
  fs::create_directories(dir.path() / "install");
  fs::create_directories(dir.path() / "Plugins");
  const std::string install = root + sep + "install";
  const std::string key = "SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000\\HostTestDemo";
  std::ofstream(install + sep + "winamp.cfg") << "x";
  // Only a file with a different name sits in the plug-in folder, so a lookup beside the plug-in
  // finds nothing.
  std::ofstream(root + sep + "Plugins" + sep + "winamp.cfg.not") << "x";

  std::string found;
  // The host library itself need not exist. Only the settings file in its folder is looked for.
  EXPECT_TRUE(FindHostSettings(install + sep + "WinAmp.dll", "winamp.cfg", "vis_", found));
  EXPECT_EQ(found, install + sep + "winamp.cfg");

  const std::string plugin = root + sep + "Plugins" + sep + "vis_HostTestDemo.dll";
  // The key is not registered yet, so the project's entry cannot lead anywhere.
  EXPECT_FALSE(FindHostSettings(plugin, "winamp.cfg", "vis_", found));
  // The key's last part, HostTestDemo, matches the plug-in name after its "vis_" prefix.
  // DisplayName holds the folder to search.
  ASSERT_TRUE(vplat::regSetString(vplat::RegRoot::LocalMachine, key.c_str(), "DisplayName",
                                  install.c_str()));
  EXPECT_TRUE(FindHostSettings(plugin, "winamp.cfg", "vis_", found));
  EXPECT_EQ(found, install + sep + "winamp.cfg");
  // Without the prefix the name is no project's; a registered folder without the file is none.
  EXPECT_FALSE(FindHostSettings(root + sep + "Plugins" + sep + "HostTestDemo.dll", "winamp.cfg",
                                "vis_", found));
  EXPECT_FALSE(FindHostSettings(plugin, "screensaver.cfg", "vis_", found));
  // Removes the key written above.
  vplat::regDeleteKey(vplat::RegRoot::LocalMachine, key.c_str());
}

}  // namespace
