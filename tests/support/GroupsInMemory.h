// Channel groups a test saves to memory and loads back from it. The groups live until the
// holder is cleared or goes; their channels come from plug-ins, so clear it before the engine
// frees its modules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Vexilon.h"

class GroupsInMemory {
 public:
  Vlt_ChannelGroup* NewGroup(EngineInterface* engine) {
    groups_.push_back(std::make_unique<Vlt_ChannelGroup>(engine));
    return groups_.back().get();
  }

  std::vector<uint8_t> Save(EngineInterface* engine, Vlt_ChannelGroup* group) {
    VltFileSaver saver(engine);
    saver.OpenMemory();
    EXPECT_TRUE(group->SaveChannelGroup(&saver));
    std::vector<uint8_t> bytes(saver.GetBuffer(), saver.GetBuffer() + saver.GetBufferSize());
    saver.CloseMemory();
    return bytes;
  }

  // Loads into a fresh group; the result of the load goes to ok.
  Vlt_ChannelGroup* Load(EngineInterface* engine, const std::vector<uint8_t>& bytes, bool* ok) {
    Vlt_ChannelGroup* group = NewGroup(engine);
    // The loader reads the caller's bytes in place, so it gets its own exact-size copy: any
    // read past the end is then seen by the sanitizer.
    buffers_.push_back(std::make_unique<uint8_t[]>(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty()) std::memcpy(buffers_.back().get(), bytes.data(), bytes.size());
    *ok = group->LoadChannelGroupFromBuffer("test.cgr", static_cast<int>(bytes.size()),
                                            bytes.empty() ? nullptr : buffers_.back().get(), true);
    return group;
  }

  void Clear() {
    groups_.clear();
    buffers_.clear();
  }

 private:
  std::vector<std::unique_ptr<Vlt_ChannelGroup>> groups_;
  std::vector<std::unique_ptr<uint8_t[]>> buffers_;
};
