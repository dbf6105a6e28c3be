// Channel groups a test saves to memory and loads back from it. The groups live until the
// holder is cleared or goes; their channels come from plug-ins, so clear it before the engine
// frees its modules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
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

  // The channels of a saved group: everything from the first channel slot on. The group's
  // header before it carries the group's own GUID, new for every group.
  static std::vector<uint8_t> Channels(const std::vector<uint8_t>& group) {
    const std::string text(group.begin(), group.end());
    const size_t at = text.find("CHIX");
    return at == std::string::npos
               ? group
               : std::vector<uint8_t>(group.begin() + static_cast<std::ptrdiff_t>(at), group.end());
  }

  // Stored files that every platform must write the same are written by their test when
  // VEXILON_WRITE_FIXTURES names a folder: true, with the path written to, when it did.
  static bool WriteFixtureIfAsked(const std::vector<uint8_t>& bytes, const char* name,
                                  std::string* written) {
    std::string folder;
    if (!vplat::getEnv("VEXILON_WRITE_FIXTURES", folder) || folder.empty()) return false;
    *written = folder + "/" + name;
    std::ofstream(*written, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return true;
  }

  // A whole file; false when it cannot be opened.
  static bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }

 private:
  std::vector<std::unique_ptr<Vlt_ChannelGroup>> groups_;
  std::vector<std::unique_ptr<uint8_t[]>> buffers_;
};
