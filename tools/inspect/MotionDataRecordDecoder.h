#pragma once

#include <string>

#include "BlockReader.h"
#include "InspectNode.h"

namespace vinspect {

// The record of the motion data channel after its engine block: the reference set, the motion
// entries of each kind, the dummy sets and the groups, holes included, with the records of the
// channels nested in them (interpolate sets, envelopes, the character and its mesh) decoded in
// place. It reads as the plug-in's loader does: every list item is optional, and a motion of a
// kind it does not know ends the motion list's decoding there, its data left as it stands.
class MotionDataRecordDecoder {
 public:
  // Decodes a nested channel's engine block into the node.
  using EngineBlockDecoder = void (*)(BlockReader& r, InspectNode& channel);

  // Whether channels of this type GUID (text form) write this record.
  static bool KnowsType(const std::string& typeGuid);
  static void Decode(BlockReader& r, InspectNode& channel, EngineBlockDecoder engineBlock);
};

}  // namespace vinspect
