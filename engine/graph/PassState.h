// What every fetch of a pass asks of the engine: whether any engine tracks calling times, and the
// engine's tree-calculate count. Both are read from where the engine keeps them, without a
// virtual call or a walk through the engine's interface objects on every fetch.
#pragma once

#include <atomic>

#include "EngineInterface.h"
#include "host/Engine.h"

namespace vgraph {

// How many engines have call tracking on. While none has, a fetch skips the per-engine test.
extern std::atomic<int> trackingEngines;

// The tree-calculate count of the engine behind an interface, 0 without one.
inline int EngineTreeCount(const EngineInterface* engine) {
  const Engine* core = engine != nullptr ? engine->GetEngine() : nullptr;
  return core != nullptr ? core->GetTreeCalculateCount() : 0;
}

}  // namespace vgraph
