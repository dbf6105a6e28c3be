// Starting an engine puts its channels and 3rd folders in front of "PATH" once, looking for them
// as whole entries, and keeps the old value whole however long it is.
#include "HostFixture.h"

namespace hosttest {
namespace {

// Sets "PATH" for one engine start and gives back what the start made of it; the old value
// comes back afterwards.
std::string PathAfterStart(const std::string& install, const std::string& before) {
  std::string saved;
  const bool hadPath = vplat::getEnv("PATH", saved);
  vplat::setEnv("PATH", before.c_str());
  std::string after;
  {
    ScopedRegistry registry;
    MessageRecorder messages;
    EngineInterface engine;
    engine.GetExt()->SetInstallDir(install.c_str());
    engine.GetExt()->SetLumenarRegKey("SOFTWARE\\Vexilon Tests\\Search Path");
    engine.GetExt()->InitEngine(nullptr, "Vexilon Search Path Test");
    vplat::getEnv("PATH", after);
  }
  vplat::setEnv("PATH", hadPath ? saved.c_str() : "");
  return after;
}

TEST(SearchPathTest, FoldersGoInFrontOnceAndTheOldValueStaysWhole) {
  const std::string install = InstallDir();
  const char sep = vplat::pathSeparator();
  const std::string list(1, vplat::pathListSeparator());
  const std::string channels = install + sep + "channels";
  const std::string front = channels + list + install + sep + "3rd";
  const std::string longTail = std::string(3000, 'x');
  struct Case {
    const char* what;
    std::string before;
    std::string expected;
  };
  const Case cases[] = {
      {"empty", "", front},
      {"other folders", "/usr/bin" + list + "/bin", front + list + "/usr/bin" + list + "/bin"},
      {"the install folder only as part of another entry", install + "x" + sep + "channels",
       front + list + install + "x" + sep + "channels"},
      {"the channels folder already an entry", "/usr/bin" + list + channels + list + "/bin",
       "/usr/bin" + list + channels + list + "/bin"},
      {"a value longer than any fixed buffer", "/usr/bin" + list + longTail,
       front + list + "/usr/bin" + list + longTail},
  };
  for (const Case& c : cases) EXPECT_EQ(PathAfterStart(install, c.before), c.expected) << c.what;
}

}  // namespace
}  // namespace hosttest
