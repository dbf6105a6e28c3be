// The group readers read through the SDK's checked block reader.
#pragma once

#include "foundation/InternalHeader.h"

#include "VltFileBlocks.h"

namespace vgroups {

using BlockReader = vcodec::FileBlockReader;

}  // namespace vgroups
