// One main-loop pass over a balanced tree of trivial channels: the cost the engine adds
// per channel (tick, start group lookup, the pull through GetChild and CheckRenderCount).
// Goal: 5 ns or less per channel in a release build.
// At 100,000 channels the pass is bound by memory, not by the engine's instructions (the 1,000
// channel tree, which stays in the caches, takes about 10 ns a channel). Each channel is reached
// through three cache lines of its own object (the fixed layout puts the virtual table, the
// tree count and the interface type, the child list, and the group with the render flags in
// three different lines), one line of its child list's storage and its child list entries.
// Child list entries and link positions come from packed pools in the order they are made, so
// the entries a pass reads follow each other; that brought a pass over 100,000 channels from
// about 150 ns to about 90 ns a channel on the shared 2-core test machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DllInterface.h"
#include "EngineControl.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"
#include "platform/Platform.h"

namespace {

constexpr int kFanOut = 4;

// Does nothing but pull its children once per pass.
class TreeChannel : public Vlt_Channel {
 public:
  TreeChannel() {
    SetChildCreationCount(0);
    ChildCreation any;  // a variable position for any type
    SetChildCreateType(any, 0);
  }
  void CallChannel() override {
    if (!CheckRenderCount()) return;
    for (int i = 0; i < GetChildCount(); ++i)
      if (Vlt_Channel* child = GetChild(i)) child->CallChannel();
  }
};

void BM_EngineLoopPass(benchmark::State& state) {
  const int kChannels = static_cast<int>(state.range(0));
  const std::string registry =
      (std::filesystem::temp_directory_path() / "vexilon-bench-registry.reg").string();
  vplat::setEnv("VEXILON_REGISTRY", registry.c_str());

  EngineControl* control = GetEngineControlInstance();
  char className[] = "Vexilon Bench";
  if (!control->InitEngine(nullptr, className, nullptr)) {
    state.SkipWithError("InitEngine failed");
    delete control;
    return;
  }
  EngineInterface* engine = control->GetEngineInterface();
  globalEngine = engine;

  // The root lives in the start group; the rest hang below it, held by this function. Channel
  // i's children are 4i+1 .. 4i+4, created in the order the pass visits them (depth first), as
  // a group read from a file creates them in its own order.
  Vlt_ChannelGroup* group = engine->CreateNewGroup("Bench", false, 0);
  std::vector<TreeChannel*> channels(kChannels, nullptr);
  std::vector<int> pending = {0};
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    auto* channel = new TreeChannel();
    channel->engine = engine;
    if (i == 0)
      group->AddChannel(channel);
    else
      channels[(i - 1) / kFanOut]->SetChild(channel, -1, 0);
    channels[i] = channel;
    for (int c = kFanOut; c >= 1; --c)
      if (kFanOut * i + c < kChannels) pending.push_back(kFanOut * i + c);
  }
  engine->GetExt()->SetStartGroup(group->GetGroupIndex());

  for (auto _ : state) control->EngineLoop();

  state.counters["channels"] = kChannels;
  state.counters["time_per_channel"] = benchmark::Counter(
      kChannels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  // Children first, the root goes with its group.
  for (int i = kChannels - 1; i > 0; --i) delete channels[i];
  delete control;
  std::error_code ignored;
  std::filesystem::remove(registry, ignored);
}
// The goal is for 100,000 channels; the small tree fits in the caches and shows the engine's own
// cost without memory stalls.
BENCHMARK(BM_EngineLoopPass)->Arg(100000)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The least a pass over the same tree can do: plain objects made in the same order, one virtual
// call per node, a render-count compare and the children in a vector. The engine's pass is
// measured against it.
class MinimalNode {
 public:
  virtual ~MinimalNode() = default;
  virtual void Call(int pass) {
    if (pass == lastPass_) return;
    lastPass_ = pass;
    for (MinimalNode* child : children_) child->Call(pass);
  }
  std::vector<MinimalNode*> children_;

 private:
  int lastPass_ = -1;
};

void BM_MinimalTreePass(benchmark::State& state) {
  const int kChannels = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<MinimalNode>> nodes(kChannels);
  std::vector<int> pending = {0};
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    nodes[i] = std::make_unique<MinimalNode>();
    if (i > 0) nodes[(i - 1) / kFanOut]->children_.push_back(nodes[i].get());
    for (int c = kFanOut; c >= 1; --c)
      if (kFanOut * i + c < kChannels) pending.push_back(kFanOut * i + c);
  }
  int pass = 0;
  for (auto _ : state) {
    pass = pass == 30000 ? 0 : pass + 1;
    nodes[0]->Call(pass);
  }
  state.counters["channels"] = kChannels;
  state.counters["time_per_channel"] = benchmark::Counter(
      kChannels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MinimalTreePass)->Arg(100000)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
