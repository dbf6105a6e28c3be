// The inspector's decoders on any bytes, and both of its writers on what they decoded.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "Inspector.h"
#include "JsonWriter.h"
#include "TextWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(data, size);
  std::ostringstream text;
  vinspect::TextWriter::Write(text, "fuzz", result);
  std::ostringstream json;
  vinspect::JsonWriter::Write(json, "fuzz", result);
  return 0;
}
