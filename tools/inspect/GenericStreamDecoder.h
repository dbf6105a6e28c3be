#pragma once

#include "BlockReader.h"
#include "InspectNode.h"

namespace vinspect {

// Any tagged block stream this tool has no decoder for, shown as a tree of blocks: tag, offset,
// size and bytes, with the data of a block shown as blocks in turn where it is itself a whole
// stream of blocks. A stream that is not made of blocks is malformed.
class GenericStreamDecoder {
 public:
  // Nested streams deeper than this are shown as bytes.
  static constexpr int kMaxDepth = 8;
  // Bytes shown of a block whose data is not a stream.
  static constexpr uint32_t kShownBytes = 32;

  static void Decode(BlockReader& reader, InspectNode& parent);

 private:
  // Whether the data is a whole stream of blocks and markers, every tag printable.
  static bool IsStream(const uint8_t* data, size_t size);
  static void DecodeBlocks(BlockReader& reader, InspectNode& parent, size_t base, int depth);
};

}  // namespace vinspect
