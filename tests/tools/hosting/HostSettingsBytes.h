// Test support: a host settings file written byte by byte as installs lay it out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ByteBuilder.h"

namespace host_test {

// "SCFP" with the 259-byte project path and "SCTI"; flags < 0 leaves out "SCQC" and "SCSP".
inline std::vector<uint8_t> SettingsFile(const std::string& project, uint32_t passMs = 20,
                                         int quitCgr = -1, int smallPreview = -1) {
  std::vector<uint8_t> path(259, 0);
  for (size_t i = 0; i < project.size() && i < 258; ++i) path[i] = static_cast<uint8_t>(project[i]);
  testbytes::ByteBuilder b;
  b.Block("SCFP", path).Int("SCTI", static_cast<int32_t>(passMs));
  if (quitCgr >= 0) b.Byte("SCQC", static_cast<uint8_t>(quitCgr));
  if (smallPreview >= 0) b.Byte("SCSP", static_cast<uint8_t>(smallPreview));
  return b.Bytes();
}

}  // namespace host_test
