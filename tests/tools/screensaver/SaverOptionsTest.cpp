// The screensaver host's command line in both conventions.
#include "SaverOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TestSupport.h"

namespace {

using Mode = SaverOptions::Mode;

// The case tables give windows as integers, and this turns one into the handle type that
// options.window holds.
vplat::WindowHandle Window(uintptr_t value) { return reinterpret_cast<vplat::WindowHandle>(value); }

// The strings are owned by the vector, so &a[0] gives a writable char* for each argv entry, with
// "LmrSvr" put first as the program name.
bool Parse(std::vector<std::string> args, bool windows, SaverOptions& options, std::string& error) {
  args.insert(args.begin(), "LmrSvr");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return ParseSaverOptions(static_cast<int>(argv.size()), argv.data(), windows, options, error);
}

TEST(SaverOptionsTest, BothConventions) {
  // Both variables are overridden with nullptr, so in these cases the window and the frame bound
  // come from the arguments alone.
  vplat_test::EnvOverride frames("VEXILON_FRAMES", nullptr);
  vplat_test::EnvOverride given("XSCREENSAVER_WINDOW", nullptr);
  const struct {
    std::vector<std::string> args;
    bool windows;
    Mode mode;
    uintptr_t window;
    long long frames;
  } cases[] = {
      {{}, true, Mode::Settings, 0, -1},
      {{}, false, Mode::Run, 0, -1},
      {{"/s"}, true, Mode::Run, 0, -1},
      {{"/S"}, true, Mode::Run, 0, -1},
      {{"-s"}, true, Mode::Run, 0, -1},
      {{"/p", "1234"}, true, Mode::Preview, 1234, -1},
      {{"/p:0x1a"}, true, Mode::Preview, 0x1a, -1},
      {{"/c"}, true, Mode::Settings, 0, -1},
      {{"/c:77"}, true, Mode::Settings, 77, -1},
      {{"-window-id", "0x2e00007"}, false, Mode::Run, 0x2e00007, -1},
      {{"-root", "--frames", "5"}, false, Mode::Run, 0, 5},
      {{"--help"}, false, Mode::Help, 0, -1},
  };
  // The windows flag picks the convention. With it, no argument means Settings, and /s, /S or -s
  // mean Run; without it, no argument means Run. /p and /c take the window as the next argument or
  // after a colon, in decimal or 0x hex. frames stays -1 unless --frames is given.
  for (const auto& c : cases) {
    SaverOptions options;
    std::string error;
    std::string label;
    // label joins the arguments so a failing case shows its command line.
    for (const std::string& a : c.args) label += a + " ";
    ASSERT_TRUE(Parse(c.args, c.windows, options, error)) << label << error;
    EXPECT_EQ(options.mode, c.mode) << label;
    EXPECT_EQ(options.window, Window(c.window)) << label;
    EXPECT_EQ(options.frames, c.frames) << label;
  }
}

TEST(SaverOptionsTest, EnvironmentGivesTheWindowAndTheBound) {
  // With no arguments, the window and the frame bound are read from these two variables.
  vplat_test::EnvOverride frames("VEXILON_FRAMES", "7");
  vplat_test::EnvOverride given("XSCREENSAVER_WINDOW", "0x400001");
  SaverOptions options;
  std::string error;
  ASSERT_TRUE(Parse({}, false, options, error)) << error;
  EXPECT_EQ(options.window, Window(0x400001));
  EXPECT_EQ(options.frames, 7);
  // The command line wins.
  ASSERT_TRUE(Parse({"-window-id", "9", "--frames", "2"}, false, options, error)) << error;
  EXPECT_EQ(options.window, Window(9));
  EXPECT_EQ(options.frames, 2);
}

TEST(SaverOptionsTest, BadArgumentsAreRefused) {
  vplat_test::EnvOverride frames("VEXILON_FRAMES", nullptr);
  vplat_test::EnvOverride given("XSCREENSAVER_WINDOW", nullptr);
  // These are refused: /p with no window, a non-number or 0; /c: with a non-number; -window-id
  // with no value; a negative or non-numeric frame count; unknown options; and a plain project
  // argument.
  const std::vector<std::vector<std::string>> cases = {
      {"/p"},         {"/p", "window"},   {"/p", "0"},          {"/c:x"},
      {"-window-id"}, {"--frames", "-1"}, {"--frames", "many"}, {"--config"},
      {"/x"},         {"project.lmr"}};
  for (const auto& args : cases) {
    SaverOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, true, options, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
  // A frame bound from the environment that is not a number makes even the valid /s fail.
  vplat_test::EnvOverride bad("VEXILON_FRAMES", "lots");
  SaverOptions options;
  std::string error;
  EXPECT_FALSE(Parse({"/s"}, true, options, error));
}

}  // namespace
