// Tagged block streams and "VLTF" containers through the file loader facade: containers are
// undone, then the blocks are walked the ways readers walk them (tags tried in turn, searched
// for, sized, copied and skipped).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "Vexilon.h"

namespace {

EngineInterface* SharedEngine() {
  static EngineInterface* engine = vfuzz::NewEngine();
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EngineInterface* engine = SharedEngine();
  if (engine == nullptr) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  VltFileLoader loader(engine);
  loader.SetBuffer(bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(size), false);
  engine->GetExt()->TranslateFile(&loader);
  loader.ResetPosition();
  const int total = loader.GetBufferSize();

  static const char* const kTags[] = {"LVRS", "VLTG", "CHCO", "CHIX", "CHNA", "LSPT", "CHEV"};
  std::vector<uint8_t> block;
  // Every step consumes at least a tag or ends the walk, so the loop is bounded by the data.
  for (int step = 0; step <= total && !loader.GetIfEndOfFile(); ++step) {
    bool known = false;
    for (const char* tag : kTags) {
      if (loader.GetInfoIfTag(tag)) {
        known = true;
        break;
      }
    }
    if (!known) {
      if (!loader.SkipCurrentTag()) break;
      continue;
    }
    const uint32_t blockSize = loader.GetSizeDataBlock(false);
    if (blockSize <= static_cast<uint32_t>(total)) {
      block.assign(blockSize == 0 ? 1 : blockSize, 0);
      loader.CopyTagDataToPointer(block.data());
    } else if (!loader.SkipCurrentTag()) {
      break;
    }
  }
  loader.ResetPosition();
  loader.GotoTag("CHIX", 0);
  return 0;
}
