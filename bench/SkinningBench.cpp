// One pass of a skinned character: Testwuson.X (3,205 vertices, 37 skin bones, 39 bones) asks
// its interpolate set for every bone, composes the hierarchy and skins its mesh. Beside it, the
// least work that moves every vertex once: each vertex through one matrix.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "Vco_XFileImportChannel.h"
#include "VltGuid.h"
#include "Vlt_ChannelGroup.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

// An engine whose install folder holds the base plug-ins of the build, with Testwuson imported.
struct Character {
  std::unique_ptr<EngineInterface> engine;
  Vco_DX8_SkinnedCharacter* character = nullptr;
};

Character& Imported() {
  static Character made = [] {
    Character c;
    const fs::path bin = vplat::executableDir();
    const fs::path dir = fs::temp_directory_path() / "vexilon-bench-skinning";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    fs::copy(bin / "channels", dir / "channels", fs::copy_options::recursive, ec);
    vplat::setEnv("VEXILON_REGISTRY", (dir / "registry.reg").string().c_str());
    c.engine = std::make_unique<EngineInterface>();
    c.engine->GetExt()->SetInstallDir(dir.string().c_str());
    c.engine->GetExt()->SetLumenarRegKey("SOFTWARE\\Vexilon Bench\\Skinning");
    if (!c.engine->GetExt()->InitEngine(nullptr, "Vexilon Bench")) return c;
    auto* importer = static_cast<Vco_XFileImportChannel*>(
        c.engine->InitChannelFromType(VCO_XFILEIMPORT_GUID, nullptr, false));
    Vlt_ChannelGroup* group = c.engine->CreateNewGroup("skinning", false, 0);
    if (importer == nullptr || group == nullptr) return c;
    const std::string file = std::string(VEXILON_X_FIXTURES) + "/Testwuson.X";
    if (importer->Import(file.c_str(), group)) {
      for (int i = 0; i < group->GetChannelCount(); ++i) {
        Vlt_Channel* channel = group->GetChannel(i);
        if (VltGuidEqual(channel->GetChannelType().typeGuid, VCO_SKINNEDCHARACTER_GUID)) {
          c.character = static_cast<Vco_DX8_SkinnedCharacter*>(channel);
          // Playing the Walk set (the second one), so that every bone moves.
          channel->SetChild(group->GetChannel(1), -1, 1);
        }
      }
    }
    delete importer;
    return c;
  }();
  return made;
}

void BM_SkinnedCharacterPass(benchmark::State& state) {
  Vco_DX8_SkinnedCharacter* character = Imported().character;
  if (character == nullptr) {
    state.SkipWithError("the character plug-ins are not built");
    return;
  }
  for (auto _ : state) {
    character->Update();
    benchmark::DoNotOptimize(character->GetSkinnedPositions());
  }
  state.counters["vertices"] = character->GetVertexCount();
}
BENCHMARK(BM_SkinnedCharacterPass)->Unit(benchmark::kMicrosecond);

// The floor: every vertex through one matrix, nothing looked up or blended.
void BM_SkinnedCharacterBaselineOneMatrix(benchmark::State& state) {
  Vco_DX8_SkinnedCharacter* character = Imported().character;
  if (character == nullptr) {
    state.SkipWithError("the character plug-ins are not built");
    return;
  }
  auto* mesh = static_cast<Vco_DX8_ObjectDataChannel*>(character->GetChild(0));
  const uint32_t count = mesh->GetVertexCount();
  const float* in = mesh->GetPositions();
  std::vector<float> out(count * 3);
  const float m[16] = {1, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, -0.5f, 0.5f, 0, 1, 2, 3, 1};
  for (auto _ : state) {
    for (uint32_t v = 0; v < count; ++v) {
      const float* p = in + v * 3;
      float* o = &out[v * 3];
      o[0] = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
      o[1] = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
      o[2] = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SkinnedCharacterBaselineOneMatrix)->Unit(benchmark::kMicrosecond);

}  // namespace
