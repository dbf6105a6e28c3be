// Project files (plain or in containers) read by a real engine, dependencies, attached copies
// and support-library entries included; the attached copies an input makes the engine write
// into its installation are removed before the next input.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vfuzz::WriteInput(data, size, "fuzz.lmr");
  EngineInterface* engine = vfuzz::NewEngine();
  if (engine == nullptr) return 0;
  EngineInterfaceExt* ext = engine->GetExt();
  if (ext->InitializeLmrFile(path.c_str()) == 0) ext->GetLmrStartGroup();
  delete engine;
  vfuzz::ForgetWrittenFiles();
  return 0;
}
