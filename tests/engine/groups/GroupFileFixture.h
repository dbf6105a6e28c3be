// Group file tests: a real engine with the test plug-ins and the base file plug-ins registered,
// groups saved to memory and loaded from buffers, and expected files written out block by
// block from the format's tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BaseChannelTypes.h"
#include "TestDataChannel.h"
#include "Vexilon.h"
#include "host/HostFixture.h"
#include "support/ByteBuilder.h"
#include "support/GroupsInMemory.h"

namespace grouptest {

using Bytes = testbytes::ByteBuilder;

// The engine block of an ordinary channel with no interface records and no pools, up to its
// link count; the caller adds the link records and then EndChannel.
inline Bytes& BeginChannel(Bytes& b, int index, const GUID& type, const char* name, int links) {
  return b.Int("CHIX", index)
      .Guid("CHID", type)
      .Byte("CHIC", 0)
      .Text("CHNA", name)
      .Int("CHIT", 0)
      .Int("CHLC", links);
}
inline Bytes& Link(Bytes& b, int index, int position, int rank) {
  return b.Int("CHLI", index).Int("CHUL", position).Int("CHRP", rank);
}
inline Bytes& EmptyLink(Bytes& b, int position) { return b.Int("CHLI", -1).Int("CHUL", position); }
inline Bytes& EndChannel(Bytes& b) { return b.Byte("CHUP", 0); }

class GroupFileTest : public hosttest::HostTest {
 protected:
  static void SetUpTestSuite() {
    // The base plug-ins live in bin/channels and this folder's plug-in in bin/groupinstall:
    // both are found by bare name through the search path, as installed plug-ins are.
    const std::string bin = vplat::executableDir();
    const char sep = vplat::pathSeparator();
    std::string path;
    vplat::getEnv("PATH", path);
    const std::string extra = bin + sep + "channels" + vplat::pathListSeparator() + bin + sep +
                              "groupinstall" + sep + "channels";
    if (path.find(extra) == std::string::npos)
      vplat::setEnv("PATH", (extra + vplat::pathListSeparator() + path).c_str());
  }

  void SetUp() override {
    hosttest::HostTest::SetUp();
    hosttest::AddPlugin(engine_.get(), VLT_FILELOADER_GUID, "FileLoader.dll");
    hosttest::AddPlugin(engine_.get(), VLT_FILESAVER_GUID, "FileSaver.dll");
    hosttest::AddPlugin(engine_.get(), VLT_COMPRESSION_TRANSLATOR_GUID,
                        "51D0E7A3-96BC-4F2E-B478-0A3C6E9D12F4.dll");
    hosttest::AddPlugin(engine_.get(), kDataType, kDataFile);
    messages_.messages.clear();
  }

  void TearDown() override {
    // Channels come from plug-ins: they go before the engine frees the modules.
    memory_.Clear();
    hosttest::HostTest::TearDown();
  }

  Vlt_ChannelGroup* NewGroup() { return memory_.NewGroup(engine_.get()); }

  Vlt_Channel* NewChannel(Vlt_ChannelGroup* group, const GUID& type, const char* name) {
    Vlt_Channel* channel = engine_->InitChannelFromType(type, group, false);
    if (channel != nullptr && name != nullptr) channel->SetChannelName(name);
    return channel;
  }

  std::vector<uint8_t> Save(Vlt_ChannelGroup* group) { return memory_.Save(engine_.get(), group); }

  // Loads into a fresh group; the result of the load goes to ok.
  Vlt_ChannelGroup* Load(const std::vector<uint8_t>& bytes, bool* ok) {
    return memory_.Load(engine_.get(), bytes, ok);
  }

  Vlt_ChannelGroup* LoadOk(const std::vector<uint8_t>& bytes) {
    bool ok = false;
    Vlt_ChannelGroup* group = Load(bytes, &ok);
    EXPECT_TRUE(ok);
    return group;
  }

  bool HasMessage(int type, const std::string& text) const {
    for (const auto& m : messages_.messages)
      if (m.type == type && m.text == text) return true;
    return false;
  }

  GroupsInMemory memory_;
};

}  // namespace grouptest
