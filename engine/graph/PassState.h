// What every fetch of a pass asks of the engine: whether any engine tracks calling times, and the
// engine's tree-calculate count, each without a virtual call on every fetch.
#pragma once

#include "foundation/InternalHeader.h"

#include <atomic>

#include "EngineInterface.h"

namespace vgraph {

// How many engines have call tracking on. While none has, a fetch skips the per-engine test.
extern std::atomic<int> trackingEngines;

// The engine's tree-calculate count, 0 without an engine. The engine makes its EngineInterface
// itself, so the engine's own version answers, called directly instead of through the table.
inline int EngineTreeCount(EngineInterface* engine) {
  return engine != nullptr ? engine->EngineInterface::GetTreeCalculateCount() : 0;
}

}  // namespace vgraph
