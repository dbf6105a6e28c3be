// Building a group of 100,000 channels channel by channel (AddChannel) and releasing it, each
// channel linked below its parent in a tree of fan-out 4. Goal in a release build: 100 ms or
// less for each at 100,000 channels, that is no cost that grows with the square of the group.
// The baselines do the least work for the same result: channels kept in a vector, and deleted
// one by one. Each iteration builds its tree untimed, so the runs are fixed at a few iterations.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "EngineInterface.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"

namespace {

constexpr int kFanOut = 4;

class NodeChannel : public Vlt_Channel {
 public:
  NodeChannel() {
    SetChildCreationCount(0);
    ChildCreation any;
    SetChildCreateType(any, 0);
  }
};

std::vector<Vlt_Channel*> MakeTree(int n) {
  std::vector<Vlt_Channel*> channels(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    channels[static_cast<size_t>(i)] = new NodeChannel();
    if (i > 0)
      channels[static_cast<size_t>((i - 1) / kFanOut)]->SetChild(channels[static_cast<size_t>(i)],
                                                                 -1, 0);
  }
  return channels;
}

// An engine object for the channels and groups; nothing is loaded.
class BenchServices {
 public:
  BenchServices() : previous_(globalEngine), engine_(new EngineInterface()) {
    globalEngine = engine_;
  }
  ~BenchServices() {
    delete engine_;
    globalEngine = previous_;
  }
  EngineInterface* engine() const { return engine_; }

 private:
  EngineInterface* previous_;
  EngineInterface* engine_;
};

using Channels = std::vector<Vlt_Channel*>;

// Each iteration makes a fresh tree and an empty group untimed, lets prepare set them up, times
// step alone, and hands both to finish untimed (the group is deleted after it, with any channels
// still in it).
template <class Prepare, class Step, class Finish>
void OnFreshTrees(benchmark::State& state, Prepare prepare, Step step, Finish finish) {
  const int n = static_cast<int>(state.range(0));
  BenchServices services;
  for (auto _ : state) {
    state.PauseTiming();
    Channels channels = MakeTree(n);
    auto group = std::make_unique<Vlt_ChannelGroup>(services.engine());
    prepare(channels, *group);
    state.ResumeTiming();
    step(channels, *group);
    state.PauseTiming();
    finish(channels, *group);
    group.reset();
    state.ResumeTiming();
  }
  state.counters["channels"] = n;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void Nothing(Channels&, Vlt_ChannelGroup&) {}

void AddAll(Channels& channels, Vlt_ChannelGroup& group) {
  for (Vlt_Channel* channel : channels) group.AddChannel(channel);
}

void DeleteAll(Channels& channels, Vlt_ChannelGroup&) {
  for (Vlt_Channel* channel : channels) delete channel;
}

void BM_GroupAddChannel(benchmark::State& state) { OnFreshTrees(state, Nothing, AddAll, Nothing); }

void BM_VectorAddChannelBaseline(benchmark::State& state) {
  Channels held;
  OnFreshTrees(
      state, [&held](Channels&, Vlt_ChannelGroup&) { held.clear(); },
      [&held](Channels& channels, Vlt_ChannelGroup&) {
        for (Vlt_Channel* channel : channels) held.push_back(channel);
        benchmark::DoNotOptimize(held.data());
      },
      DeleteAll);
}

void BM_GroupRelease(benchmark::State& state) {
  OnFreshTrees(
      state, AddAll, [](Channels&, Vlt_ChannelGroup& group) { group.Release(); }, Nothing);
}

void BM_DeleteChannelsBaseline(benchmark::State& state) {
  OnFreshTrees(state, Nothing, DeleteAll, Nothing);
}

BENCHMARK(BM_GroupAddChannel)
    ->Arg(100000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorAddChannelBaseline)
    ->Arg(100000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupRelease)->Arg(100000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteChannelsBaseline)
    ->Arg(100000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
