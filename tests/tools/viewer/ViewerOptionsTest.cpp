// The viewer's command line and its pass statistics.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PassStatistics.h"
#include "ViewerOptions.h"

namespace {

// Ends every argument with a space, so the trace shows the failing case's command line; an empty
// list gives an empty string.
std::string Line(const std::vector<const char*>& args) {
  std::string line;
  for (const char* a : args) line += std::string(a) + " ";
  return line;
}

// The arguments hold no program name, so the first element is already parsed as an option or the
// project.
bool Parse(const std::vector<const char*>& args, ViewerOptions& options, std::string& error) {
  return ParseViewerOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// Without options, frames is -1, fps 0 and stats false; values come after a space or after "=",
// and "--" ends the options, so "-odd.lmr" is taken as the project.
TEST(ViewerOptionsTest, CommandLines) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    const char* project;
    long long frames;
    double fps;
    bool stats;
  };
  // Rejected: a negative count or one with trailing characters, a missing value, zero or NaN fps,
  // a value given to --stats, an unknown option and a second project.
  const Case cases[] = {
      {{"p.lmr"}, true, "p.lmr", -1, 0, false},
      {{}, true, "", -1, 0, false},
      {{"--frames", "100", "--stats", "p.lmr"}, true, "p.lmr", 100, 0, true},
      {{"--fps=30", "--frames=0", "p.lmr"}, true, "p.lmr", 0, 30, false},
      {{"--", "-odd.lmr"}, true, "-odd.lmr", -1, 0, false},
      {{"--frames", "-1", "p.lmr"}, false, "", 0, 0, false},
      {{"--frames", "12x"}, false, "", 0, 0, false},
      {{"--frames"}, false, "", 0, 0, false},
      {{"--fps", "0"}, false, "", 0, 0, false},
      {{"--fps", "nan"}, false, "", 0, 0, false},
      {{"--stats=yes"}, false, "", 0, 0, false},
      {{"--bogus"}, false, "", 0, 0, false},
      {{"a.lmr", "b.lmr"}, false, "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Line(c.args));
    ViewerOptions options;
    std::string error;
    const bool ok = Parse(c.args, options, error);
    EXPECT_EQ(ok, c.ok);
    // An error text is expected exactly when parsing fails.
    EXPECT_EQ(error.empty(), c.ok);
    // Fields are compared only when both the parser and the case report success, so a mismatch
    // already reported does not add noise.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(options.project, c.project);
    EXPECT_EQ(options.frames, c.frames);
    EXPECT_EQ(options.fps, c.fps);
    EXPECT_EQ(options.stats, c.stats);
  }
  // --install-dir, --reg-key=K and --help are checked apart from the table; the parse succeeds
  // with --help and no project.
  ViewerOptions defaults;
  const char* help[] = {"--install-dir", "/opt/v", "--reg-key=K", "--help"};
  std::string error;
  ASSERT_TRUE(ParseViewerOptions(4, help, defaults, error));
  EXPECT_TRUE(defaults.help);
  EXPECT_EQ(defaults.installDir, "/opt/v");
  EXPECT_EQ(defaults.regKey, "K");
}

// Accepted values include zero and a fraction such as "12.5", kept as the given text; negative,
// empty, trailing-character, nan and inf values fail.
TEST(ViewerOptionsTest, FrameMilliseconds) {
  struct Case {
    const char* value;
    bool ok;
  } cases[] = {{"40", true}, {"0", true},   {"12.5", true}, {"-1", false},
               {"", false},  {"4x", false}, {"nan", false}, {"inf", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const char* args[] = {"--frame-ms", c.value, "p.lmr"};
    ViewerOptions options;
    std::string error;
    EXPECT_EQ(ParseViewerOptions(3, args, options, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(options.frameMs, c.value);
    }
  }
}

// logLevel stays empty without options; --quiet and -q both give "none", and an unknown level, a
// missing value or a value given to --quiet fail.
TEST(ViewerOptionsTest, LogLevels) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    const char* level;
  };
  const Case cases[] = {
      {{}, true, ""},
      {{"--quiet"}, true, "none"},
      {{"-q", "p.lmr"}, true, "none"},
      {{"--log-level", "warning"}, true, "warning"},
      {{"--log-level=debug"}, true, "debug"},
      {{"--log-level", "loud"}, false, ""},
      {{"--log-level"}, false, ""},
      {{"--quiet=yes"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Line(c.args));
    ViewerOptions options;
    std::string error;
    EXPECT_EQ(Parse(c.args, options, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(options.logLevel, c.level);
    }
  }
}

TEST(PassStatisticsTest, PercentilesWithinABucket) {
  PassStatistics stats;
  // Empty statistics report 0 for any percentile.
  EXPECT_EQ(stats.Percentile(0.5), 0);
  // 1 ms to 100 ms, shuffled by a stride that visits each once.
  for (int i = 0; i < 100; ++i) stats.Add(((i * 37) % 100 + 1) * 1e-3);
  EXPECT_EQ(stats.Count(), 100u);
  EXPECT_DOUBLE_EQ(stats.Max(), 0.1);
  // Percentiles may be off by up to 2.1 %: for p50 that is 0.050 * 0.021 = 0.00105, so anything
  // from 0.04895 to 0.05105 passes.
  EXPECT_NEAR(stats.Percentile(0.50), 0.050, 0.050 * 0.021);
  EXPECT_NEAR(stats.Percentile(0.90), 0.090, 0.090 * 0.021);
  EXPECT_NEAR(stats.Percentile(0.99), 0.099, 0.099 * 0.021);
  // The top percentile is the exact maximum, not an estimate.
  EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 0.1);
  // Zero-length passes and huge ones stay in range.
  stats.Add(0);
  stats.Add(5000);
  EXPECT_EQ(stats.Max(), 5000);
  // After 0 and 5000 are added, Max is exact and the top percentile must not exceed it.
  EXPECT_LE(stats.Percentile(1.0), 5000);
}

}  // namespace
