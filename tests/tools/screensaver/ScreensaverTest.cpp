// The screensaver host running the build's sample project from a settings file, in this process
// as the program does, for a bounded number of passes.
#include "Screensaver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "support/MessageRecorder.h"
#include "tools/hosting/HostSettingsBytes.h"

namespace {

namespace fs = std::filesystem;

class ScreensaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_ = vplat::executableDir() + vplat::pathSeparator() + "sample" + vplat::pathSeparator() +
              "Sample.lmr";
    if (!fs::exists(sample_)) GTEST_SKIP() << "the sample installation is not built";
  }
  std::string Settings(const std::vector<uint8_t>& bytes) {
    const std::string path = (dir_.path() / "screensaver.cfg").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Runs the host with the arguments and answers its exit code; out_ holds what it printed.
  int Run(const std::string& config, const SaverOptions::Mode mode, long long frames) {
    SaverOptions options;
    options.mode = mode;
    options.config = config;
    options.frames = frames;
    std::FILE* out = std::tmpfile();
    const int code = Screensaver(options, (dir_.path() / "LmrSvr").string(), out).Run();
    std::rewind(out);
    out_.clear();
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) out_ += buffer;
    std::fclose(out);
    return code;
  }

  vplat_test::ScratchDir dir_;
  vplat_test::EnvOverride headless_{"VEXILON_HEADLESS", "1"};
  std::string sample_;
  std::string out_;
};

TEST_F(ScreensaverTest, RunsTheProjectForTheBoundedPasses) {
  const std::string config = Settings(host_test::SettingsFile(sample_, 20, 1, 1));
  EXPECT_EQ(Run(config, SaverOptions::Mode::Run, 5), kSaverOk);
  EXPECT_EQ(out_, "LmrSvr: 5 passes of " + sample_ + "\n");
  // The preview runs the project only with the small preview.
  EXPECT_EQ(Run(config, SaverOptions::Mode::Preview, 3), kSaverOk);
  EXPECT_EQ(out_, "LmrSvr: 3 passes of " + sample_ + "\n");
  const std::string still = Settings(host_test::SettingsFile(sample_, 20, 1, 0));
  EXPECT_EQ(Run(still, SaverOptions::Mode::Preview, 3), kSaverOk);
  EXPECT_EQ(out_, "LmrSvr: 0 passes of " + sample_ + "\n");
}

TEST_F(ScreensaverTest, FailuresAreToldApart) {
  // No settings beside the program and none registered under its name.
  vplat_test::EnvOverride registry("VEXILON_REGISTRY",
                                   (dir_.path() / "registry.reg").string().c_str());
  EXPECT_EQ(Run("", SaverOptions::Mode::Run, 1), kSaverNoSettings);
  EXPECT_EQ(Run("", SaverOptions::Mode::Settings, 1), kSaverNoSettings);
  // Damaged settings.
  EXPECT_EQ(Run(Settings({'S', 'C', 'F', 'P'}), SaverOptions::Mode::Run, 1), kSaverNoSettings);
  // A project that is not there: the engine starts, the project does not load.
  EXPECT_EQ(Run(Settings(host_test::SettingsFile(sample_ + ".missing", 20, 0, 0)),
                SaverOptions::Mode::Run, 1),
            kSaverNotRun);
  EXPECT_EQ(out_, "");
  // The settings box shows what the file holds.
  BoxRecorder boxes;
  EXPECT_EQ(
      Run(Settings(host_test::SettingsFile(sample_, 20, 0, 1)), SaverOptions::Mode::Settings, 1),
      kSaverOk);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(
      boxes.boxes[0].text.rfind(
          "Project: " + sample_ + "\nPass time: 20 ms\nDoQuitCgr: off\nDoSmallPreview: on\n", 0),
      0u)
      << boxes.boxes[0].text;
}

}  // namespace
