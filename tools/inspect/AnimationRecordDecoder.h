#pragma once

#include <string>

#include "BlockReader.h"
#include "InspectNode.h"

namespace vinspect {

// The own records of the animation base channels (matrix interpolate set, envelope, value),
// decoded field by field from their shared layout description.
class AnimationRecordDecoder {
 public:
  // Whether channels of this type GUID (text form) write a record known here.
  static bool KnowsType(const std::string& typeGuid);
  // Whether the tag is that of one of the blocks of the type's record.
  static bool HasBlock(const std::string& typeGuid, const std::string& tag);
  // Adds the block's decoded fields to node and answers true when the block belongs to the
  // type's record and has its shape; otherwise adds nothing and answers false.
  static bool Decode(const std::string& typeGuid, const BlockView& block, InspectNode& node);
};

}  // namespace vinspect
