// Writes a project whose start group holds one template channel, through the engine's own API,
// so that a viewer can run the plug-in: OUTPUT_DIR/Template.cgr and OUTPUT_DIR/Template.lmr.
//
// Usage: MakeTemplateProject INSTALL_DIR OUTPUT_DIR, where INSTALL_DIR/channels holds the base
// plug-ins and the template plug-in. Exits with 0 when both files are written.
#include <cstdio>
#include <fstream>
#include <string>

#include "TemplateChannel.h"
#include "Vexilon.h"
#include "VltBlocks.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "MakeTemplateProject: %s\n", what);
  return 1;
}

int Make(EngineInterface* engine, const std::string& outDir) {
  Vlt_ChannelGroup* group = engine->CreateNewGroup("Template", false, 0);
  if (group == nullptr) return Fail("no group");
  Vlt_Channel* channel = engine->InitChannelFromType(TEMPLATE_CHANNEL_GUID, group, true);
  if (channel == nullptr) return Fail("the template plug-in is not installed");
  group->SetStartChannel(channel->GetChannelIDIndexNr());
  const std::string groupPath = outDir + "/Template.cgr";
  if (!group->SaveChannelGroup(groupPath.c_str())) return Fail("the group file was not written");

  // The project: the editor version, the start group beside it, the engine version it needs, no
  // dependencies to check and no support libraries.
  vcodec::BlockBuffer project;
  project.Int("LSPT", 1);
  project.Text("LSGR", "Template.cgr");
  project.Int("LHPV", GetEngineVersion());
  project.Int("LDDC", 0);
  project.Int("LDGC", 0);
  const std::vector<uint8_t>& bytes = project.GetSink().bytes;
  std::ofstream out(outDir + "/Template.lmr", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return Fail("the project file was not written");
  std::printf("MakeTemplateProject: wrote %s/Template.lmr\n", outDir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: MakeTemplateProject INSTALL_DIR OUTPUT_DIR\n");
    return 2;
  }
  EngineControl* control = GetEngineControlInstance();
  if (control == nullptr) return Fail("no engine");
  control->SetInstallDir(argv[1]);
  control->SetLumenarRegKey("SOFTWARE\\Vexilon\\Template Project");
  char className[] = "Vexilon Template Project";
  int result = 1;
  if (control->InitEngine(nullptr, className, nullptr))
    result = Make(control->GetEngineInterface(), argv[2]);
  else
    Fail("the engine could not be started");
  delete control;
  return result;
}
