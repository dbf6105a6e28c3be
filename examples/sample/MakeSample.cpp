// Builds the sample project through the engine's own API: a start group holding the example
// clock (which brings its pass rate channel along), saved as a group file, and a compressed
// project file naming that group and the two example channel types.
//
// Usage: MakeSample INSTALL_DIR OUTPUT_DIR. INSTALL_DIR holds channels/ with the base and the
// example plug-ins. Writes OUTPUT_DIR/Sample.cgr and OUTPUT_DIR/Sample.lmr; exits with 0 when
// both are written.
#include <cstdio>
#include <string>

#include "../plugins/ExampleTypes.h"
#include "Vexilon.h"
#include "VltFileBlocks.h"
#include "platform/Platform.h"

namespace {

const char* const kGroupFile = "Sample.cgr";
const char* const kProjectFile = "Sample.lmr";
// The editor version the project says it was saved with.
constexpr int32_t kEditorVersion = 1;

using ProjectWriter = vcodec::FileBlockWriter<VltFileSaver>;

// One dependency entry: the type, its installed version as the minimum, its library's checksum.
bool SaveDependency(ProjectWriter& out, EngineInterface* engine, const GUID& type) {
  ChannelList* list = engine->GetExt()->GetChannelList();
  ChannelListItem* item = list->GetItem(type);
  if (item == nullptr) return false;
  const std::string library = std::string(engine->GetInstallDir()) + vplat::pathSeparator() +
                              "channels" + vplat::pathSeparator() + item->fileName;
  VltFileLoader loader(engine);
  if (!loader.LoadFile(library.c_str())) return false;

  out.Guid("LNDB", type);
  uint8_t version[12];
  for (int i = 0; i < 3; ++i) vcodec::PutI32(version + 4 * i, item->type.version[i]);
  out.Untagged(version, sizeof(version));
  uint8_t crc[4];
  vcodec::PutI32(crc, loader.GetCRC());
  out.Untagged(crc, sizeof(crc));
  return true;
}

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

  VltFileSaver body(engine);
  body.OpenMemory();
  {
    ProjectWriter out(&body);
    out.Int("LSPT", kEditorVersion);
    out.Text("LSGR", kGroupFile);
    out.Int("LHPV", GetEngineVersion());
    out.Int("LDDC", 2);
    if (!SaveDependency(out, engine, EXAMPLE_CLOCK_GUID) ||
        !SaveDependency(out, engine, EXAMPLE_PASSRATE_GUID))
      return Fail("an example plug-in is not installed");
    out.Int("LDGC", 0);
  }

  Vlt_Channel* channel =
      engine->InitChannelFromType(VLT_COMPRESSION_TRANSLATOR_GUID, nullptr, false);
  if (channel == nullptr) return Fail("the compression translator is not installed");
  auto* translator = static_cast<Vco_TranslatorChannel*>(channel);
  VltFileSaver file(engine);
  bool written = file.OpenSaveFile(projectPath.c_str(), false) &&
                 translator->WrapData(body.GetBuffer(), body.GetBufferSize(), &file);
  written = file.CloseSaveFile() && written;
  body.CloseMemory();
  delete channel;
  if (!written) return Fail("the project file was not written");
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
