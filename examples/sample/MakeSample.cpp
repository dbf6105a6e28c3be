// Builds the sample project through the engine's own API: a start group holding the example
// clock (which brings its pass rate channel along), saved as a group file, and a compressed
// project file naming that group and the two example channel types.
//
// Usage: MakeSample INSTALL_DIR OUTPUT_DIR. INSTALL_DIR holds channels/ with the base and the
// example plug-ins. Writes OUTPUT_DIR/Sample.cgr and OUTPUT_DIR/Sample.lmr; exits with 0 when
// both are written.
#include <cstdio>
#include <string>

#include "../ProjectFileWriter.h"
#include "../plugins/ExampleTypes.h"
#include "Vexilon.h"
#include "platform/Platform.h"

namespace {

const char* const kGroupFile = "Sample.cgr";
const char* const kProjectFile = "Sample.lmr";

int Fail(const char* what) {
  std::fprintf(stderr, "MakeSample: %s\n", what);
  return 1;
}

int Make(EngineControl* control, const std::string& outDir) {
  EngineInterface* engine = control->GetEngineInterface();
  const std::string groupPath = outDir + vplat::pathSeparator() + kGroupFile;
  const std::string projectPath = outDir + vplat::pathSeparator() + kProjectFile;

  Vlt_ChannelGroup* group = engine->CreateNewGroup("Sample", false, 0);
  if (group == nullptr) return Fail("no group");
  Vlt_Channel* clock = engine->InitChannelFromType(EXAMPLE_CLOCK_GUID, group, true);
  if (clock == nullptr) return Fail("the clock plug-in is not installed");
  group->SetStartChannel(clock->GetChannelIDIndexNr());
  if (!group->SaveChannelGroup(groupPath.c_str())) return Fail("the group file was not written");

  const GUID needed[] = {EXAMPLE_CLOCK_GUID, EXAMPLE_PASSRATE_GUID};
  std::string error;
  if (!WriteProjectFile(engine, projectPath, kGroupFile, needed, 2, &error))
    return Fail(error.c_str());
  std::printf("MakeSample: wrote %s and %s\n", groupPath.c_str(), projectPath.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: MakeSample INSTALL_DIR OUTPUT_DIR\n");
    return 2;
  }
  EngineControl* control = GetEngineControlInstance();
  if (control == nullptr) return Fail("no engine");
  control->SetInstallDir(argv[1]);
  control->SetLumenarRegKey("SOFTWARE\\Vexilon\\Sample Generator");
  char className[] = "Vexilon Sample Generator";
  int result = 1;
  if (control->InitEngine(nullptr, className, nullptr))
    result = Make(control, argv[2]);
  else
    Fail("the engine could not be started");
  delete control;
  return result;
}
