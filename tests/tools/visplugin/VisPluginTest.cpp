// A host that loads the visualisation plug-in as the player does: by file, through its one
// export, then Init, one Render per frame and Quit on the module it lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "tools/hosting/HostSettingsBytes.h"
#include "tools/visplugin/VisModule.h"

namespace {

namespace fs = std::filesystem;

class VisPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char sep = vplat::pathSeparator();
    sample_ = vplat::executableDir() + sep + "sample" + sep + "Sample.lmr";
    built_ = vplat::executableDir() + sep + "WinAmp." + vplat::moduleExtension();
    if (!fs::exists(sample_) || !fs::exists(built_)) GTEST_SKIP() << "not built";
  }
  // A copy of the plug-in in a folder of its own, as an install leaves it, with a settings file
  // beside it when given.
  std::string Install(const std::string& folder, const std::vector<uint8_t>* settings) {
    fs::create_directories(dir_.path() / folder);
    const fs::path plugin = dir_.path() / folder / fs::path(built_).filename();
    fs::copy_file(built_, plugin);
    if (settings != nullptr)
      std::ofstream((dir_.path() / folder / "winamp.cfg").string(), std::ios::binary)
          .write(reinterpret_cast<const char*>(settings->data()),
                 static_cast<std::streamsize>(settings->size()));
    return plugin.string();
  }

  vplat_test::ScratchDir dir_;
  vplat_test::EnvOverride headless_{"VEXILON_HEADLESS", "1"};
  vplat_test::EnvOverride registry_{"VEXILON_REGISTRY",
                                    (dir_.path() / "registry.reg").string().c_str()};
  std::string sample_, built_;
};

TEST_F(VisPluginTest, PlayerRunsTheProjectForTenFrames) {
  const std::vector<uint8_t> settings = host_test::SettingsFile(sample_, 20);
  vplat::ModuleHandle library = vplat::loadModule(Install("install", &settings).c_str());
  ASSERT_NE(library, nullptr) << vplat::lastErrorText();
  auto getHeader =
      reinterpret_cast<winampVisGetHeaderType>(vplat::findExport(library, "winampVisGetHeader"));
  ASSERT_NE(getHeader, nullptr);
  winampVisHeader* header = getHeader();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->version, VIS_HDRVER);
  ASSERT_NE(header->description, nullptr);
  winampVisModule* module = header->getModule(0);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(header->getModule(1), nullptr);
  ASSERT_NE(module->Init, nullptr);
  ASSERT_NE(module->Render, nullptr);
  ASSERT_NE(module->Quit, nullptr);

  // What the player fills in before Init.
  module->hwndParent = nullptr;
  module->hDllInstance = library;
  module->sRate = 44100;
  module->nCh = 2;
  ASSERT_EQ(module->Init(module), 0);
  EXPECT_EQ(module->delayMs, 20);
  for (int frame = 0; frame < 10; ++frame) ASSERT_EQ(module->Render(module), 0) << frame;
  module->Quit(module);
  // Released: a frame after Quit asks the player to end the module.
  EXPECT_EQ(module->Render(module), 1);
  vplat::freeModule(library);
}

TEST_F(VisPluginTest, InitFailsWithoutSettingsOrProject) {
  const std::vector<uint8_t> missing = host_test::SettingsFile(sample_ + ".missing", 20);
  for (const std::vector<uint8_t>* settings :
       {static_cast<const std::vector<uint8_t>*>(nullptr), &missing}) {
    vplat::ModuleHandle library =
        vplat::loadModule(Install(settings == nullptr ? "bare" : "broken", settings).c_str());
    ASSERT_NE(library, nullptr) << vplat::lastErrorText();
    auto getHeader =
        reinterpret_cast<winampVisGetHeaderType>(vplat::findExport(library, "winampVisGetHeader"));
    ASSERT_NE(getHeader, nullptr);
    winampVisModule* module = getHeader()->getModule(0);
    EXPECT_EQ(module->Init(module), 1);
    EXPECT_EQ(module->Render(module), 1);
    module->Quit(module);
    vplat::freeModule(library);
  }
}

}  // namespace
