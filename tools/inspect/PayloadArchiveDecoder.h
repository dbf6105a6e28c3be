#pragma once

#include <cstddef>
#include <cstdint>

#include "InspectNode.h"

namespace vinspect {

// A launcher with its appended archive: the directory, each item's place and CRC-32. The
// archive is found the direct way, from the trailer (a launcher whose trailer is damaged shows
// as unknown).
class PayloadArchiveDecoder {
 public:
  // Whether the last four bytes point at the archive's marker.
  static bool Carries(const uint8_t* data, size_t size);
  static void Decode(const uint8_t* data, size_t size, InspectNode& parent);
};

}  // namespace vinspect
