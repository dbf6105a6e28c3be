// The registry cache ("channels.lst") as an engine start reads it: the input takes the cache's
// place, the engine starts on it and saves it again when it goes.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vfuzz::WriteInstallFile(data, size, "channels.lst");
  EngineInterface* engine = vfuzz::NewEngine();
  if (engine == nullptr) return 0;
  delete engine;
  return 0;
}
