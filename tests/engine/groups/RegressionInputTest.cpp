// Inputs that once broke the group loader or the container unwrapping, loaded through a real
// engine with the base and example plug-ins and then run and released, as a host would. Under
// the sanitizers every one must load or be refused cleanly.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GroupFileFixture.h"
#include "examples/plugins/ExampleTypes.h"

namespace grouptest {
namespace {

std::vector<uint8_t> ReadRegression(const char* name) {
  const std::filesystem::path path =
      std::filesystem::path(vplat::executableDir()) / "regressions" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class RegressionInputTest : public GroupFileTest {
 protected:
  void SetUp() override {
    GroupFileTest::SetUp();
    hosttest::AddPlugin(engine_.get(), EXAMPLE_CLOCK_GUID,
                        "C10C4A11-5E3D-4B2A-9F17-0A6E2D8B3C41.dll");
    hosttest::AddPlugin(engine_.get(), EXAMPLE_PASSRATE_GUID,
                        "7A55E0B2-84C6-4F1D-A3E9-5B0C2D7F6E18.dll");
  }
};

TEST_F(RegressionInputTest, GroupFilesLoadOrAreRefusedAndRunCleanly) {
  struct Case {
    const char* file;
    bool loads;
  };
  const Case cases[] = {
      {"ubsan-translatefile-non-translator-type.cgr", false},
      // Without an instance name the engine refuses the group, after the records are read.
      {"leak-empty-slot-overwrites-channel.cgr", false},
      {"uaf-orphaned-channel-called-through-pool.cgr", true},
      {"ubsan-link-rank-overflow.cgr", false},
      {"timeout-publiccall-huge-link-position.cgr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> bytes = ReadRegression(c.file);
    ASSERT_FALSE(bytes.empty());
    Vlt_ChannelGroup* group = ext_->LoadChannelGroupFromBuffer(
        c.file, static_cast<int>(bytes.size()), bytes.data(), nullptr);
    EXPECT_EQ(group != nullptr, c.loads);
    if (group != nullptr) {
      ext_->SetStartGroup(group->GetGroupIndex());
      for (int pass = 0; pass < 3; ++pass) ext_->UpdateChannelTree();
    }
    ext_->ReleaseGroups();
    for (int pass = 0; pass < 3; ++pass) ext_->UpdateChannelTree();
    EXPECT_EQ(engine_->GetChannelGroupCount(), 0);
  }
}

TEST_F(RegressionInputTest, ContainerOfAFileSaverIsLeftAsItIs) {
  std::vector<uint8_t> bytes = ReadRegression("ubsan-translatefile-filesaver-as-translator.bin");
  ASSERT_EQ(bytes.size(), 24u);
  VltFileLoader loader(engine_.get());
  loader.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
  ext_->TranslateFile(&loader);
  loader.ResetPosition();
  EXPECT_EQ(loader.GetBufferSize(), 24);
  EXPECT_TRUE(loader.CheckHeader("VLTF", false));
}

}  // namespace
}  // namespace grouptest
