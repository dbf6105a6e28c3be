/*
 * Builds inspector test input. ByteFixture is the shared byte builder, and Compressed wraps plain
 * bytes in a compression translator container: a "VLTF" GUID block, the plain size, the packed
 * size and the zlib stream at level 9.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "support/ByteBuilder.h"

namespace vinspect_test {

using ByteFixture = testbytes::ByteBuilder;

// A compression translator container around `plain`.
inline std::vector<uint8_t> Compressed(const std::vector<uint8_t>& plain) {
  // compressBound gives the worst-case size, and the buffer is cut to the real packed size after
  // compress2.
  uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, plain.data(), static_cast<uLong>(plain.size()), 9);
  packed.resize(packedSize);
  ByteFixture c;
  c.Guid("VLTF", "51D0E7A3-96BC-4F2E-B478-0A3C6E9D12F4")
      .Int("ZIOS", static_cast<int32_t>(plain.size()))
      .Int("ZINS", static_cast<int32_t>(packed.size()))
      .Block("ZICB", packed);
  return c.Bytes();
}

}  // namespace vinspect_test
