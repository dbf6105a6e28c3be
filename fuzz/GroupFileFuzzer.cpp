// Group files, plain, protected or in containers, loaded through a real engine with the base and
// example plug-ins, then run for a few passes and released, as a host would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EngineInterface* engine = vfuzz::NewEngine();
  if (engine == nullptr) return 0;
  EngineInterfaceExt* ext = engine->GetExt();
  // An exact-size copy, so that any read past the end is seen.
  std::vector<uint8_t> bytes(data, data + size);
  Vlt_ChannelGroup* group = ext->LoadChannelGroupFromBuffer(
      "fuzz.cgr", static_cast<int>(size), bytes.empty() ? nullptr : bytes.data(), nullptr);
  if (group != nullptr) {
    ext->SetStartGroup(group->GetGroupIndex());
    for (int pass = 0; pass < 3; ++pass) ext->UpdateChannelTree();
  }
  ext->ReleaseGroups();
  for (int pass = 0; pass < 2; ++pass) ext->UpdateChannelTree();
  delete engine;
  return 0;
}
