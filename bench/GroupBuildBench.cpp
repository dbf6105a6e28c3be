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

void SetCounters(benchmark::State& state, int n) {
  state.counters["channels"] = n;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void BM_GroupAddChannel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchServices services;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Vlt_Channel*> channels = MakeTree(n);
    auto group = std::make_unique<Vlt_ChannelGroup>(services.engine());
    state.ResumeTiming();
    for (Vlt_Channel* channel : channels) group->AddChannel(channel);
    state.PauseTiming();
    group.reset();
    state.ResumeTiming();
  }
  SetCounters(state, n);
}
BENCHMARK(BM_GroupAddChannel)
    ->Arg(100000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_VectorAddChannelBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchServices services;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Vlt_Channel*> channels = MakeTree(n);
    std::vector<Vlt_Channel*> held;
    state.ResumeTiming();
    for (Vlt_Channel* channel : channels) held.push_back(channel);
    benchmark::DoNotOptimize(held.data());
    state.PauseTiming();
    for (Vlt_Channel* channel : held) delete channel;
    state.ResumeTiming();
  }
  SetCounters(state, n);
}
BENCHMARK(BM_VectorAddChannelBaseline)
    ->Arg(100000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_GroupRelease(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchServices services;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Vlt_Channel*> channels = MakeTree(n);
    auto group = std::make_unique<Vlt_ChannelGroup>(services.engine());
    for (Vlt_Channel* channel : channels) group->AddChannel(channel);
    state.ResumeTiming();
    group->Release();
    state.PauseTiming();
    group.reset();
    state.ResumeTiming();
  }
  SetCounters(state, n);
}
BENCHMARK(BM_GroupRelease)->Arg(100000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeleteChannelsBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchServices services;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Vlt_Channel*> channels = MakeTree(n);
    state.ResumeTiming();
    for (Vlt_Channel* channel : channels) delete channel;
  }
  SetCounters(state, n);
}
BENCHMARK(BM_DeleteChannelsBaseline)
    ->Arg(100000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
