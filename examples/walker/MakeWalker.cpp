// Builds the walker project through the engine's own API: a start group holding the walker
// script, the Testwuson character (imported from its X file), a motion data channel with the
// character as its reference skeleton, the walk and the run, a whole-body and an upper-body
// dummy set and three motion dummy groups, and a motion blender between the two; saved as a
// group file and a compressed project file.
//
// Usage: MakeWalker INSTALL_DIR X_DIR OUTPUT_DIR. INSTALL_DIR holds channels/ with the base, the
// motion and the example plug-ins; X_DIR the X files. Writes OUTPUT_DIR/Walker.cgr and
// OUTPUT_DIR/Walker.lmr; exits with 0 when both are written.
#include <cstdio>
#include <cstring>
#include <string>

#include "../ProjectFileWriter.h"
#include "Vco_AdvancedMotionBlender.h"
#include "Vco_AdvancedMotionData.h"
#include "Vexilon.h"
#include "WalkerBuild.h"
#include "WalkerScriptChannel.h"
#include "platform/Platform.h"

namespace {

const char* const kGroupFile = "Walker.cgr";
const char* const kProjectFile = "Walker.lmr";

int Fail(const char* what) {
  std::fprintf(stderr, "MakeWalker: %s\n", what);
  return 1;
}

int Make(EngineControl* control, const std::string& xDir, const std::string& outDir) {
  EngineInterface* engine = control->GetEngineInterface();
  const std::string sep(1, vplat::pathSeparator());

  std::string error;
  Vlt_ChannelGroup* group = BuildWalkerGroup(engine, xDir, &error);
  if (group == nullptr) return Fail(error.c_str());

  const std::string groupPath = outDir + sep + kGroupFile;
  if (!group->SaveChannelGroup(groupPath.c_str())) return Fail("the group file was not written");

  const GUID needed[] = {EXAMPLE_WALKERSCRIPT_GUID, VCO_ADVANCEDMOTIONDATA_GUID,
                         VCO_ADVANCEDMOTIONBLENDER_GUID, VCO_SKINNEDCHARACTER_GUID};
  const std::string projectPath = outDir + sep + kProjectFile;
  if (!WriteProjectFile(engine, projectPath, kGroupFile, needed, 4, &error))
    return Fail(error.c_str());
  std::printf("MakeWalker: wrote %s and %s\n", groupPath.c_str(), projectPath.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("Usage: MakeWalker INSTALL_DIR X_DIR OUTPUT_DIR\n");
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "Usage: MakeWalker INSTALL_DIR X_DIR OUTPUT_DIR\n");
    return 2;
  }
  EngineControl* control = GetEngineControlInstance();
  if (control == nullptr) return Fail("no engine");
  control->SetInstallDir(argv[1]);
  control->SetLumenarRegKey("SOFTWARE\\Vexilon\\Walker Generator");
  char className[] = "Vexilon Walker Generator";
  int result = 1;
  if (control->InitEngine(nullptr, className, nullptr))
    result = Make(control, argv[2], argv[3]);
  else
    Fail("the engine could not be started");
  delete control;
  return result;
}
