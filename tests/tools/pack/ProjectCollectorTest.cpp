// Which group files the packer takes: the start group and every group a public call reaches,
// through calls in called groups too, each once; a call that leaves the project's folder or
// names a missing file stops the pack with its name.
#include "ProjectCollector.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveBytes.h"
#include "VltRecordLayout.h"
#include "platform/Platform.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// The two example plug-ins the golden sample project depends on.
const char* const kSampleTypes[] = {"C10C4A11-5E3D-4B2A-9F17-0A6E2D8B3C41",
                                    "7A55E0B2-84C6-4F1D-A3E9-5B0C2D7F6E18"};

// A group file of one public-call channel per target, as the engine stores it: the channel's
// engine block with its public call record (the target path at its place in the record).
Bytes CallingGroup(const std::vector<std::string>& targets) {
  using L = vcodec::PublicCallInfoLayout;
  ByteBuilder group;
  group.Tag("VLTG").Int("CHCO", static_cast<int32_t>(targets.size()));
  for (size_t i = 0; i < targets.size(); ++i) {
    Bytes record(L::kBytes, 0);
    const std::string name = "Call" + std::to_string(i);
    std::copy(name.begin(), name.end(), record.begin() + L::kChannelName);
    std::copy(targets[i].begin(), targets[i].end(), record.begin() + L::kTargetPath);
    group.Int("CHIX", static_cast<int32_t>(i))
        .Guid("CHID", kSampleTypes[0])
        .Text("CHNA", name)
        .Int("CHIT", 2)
        .Block("CHES", record)
        .Int("CHLC", 0);
  }
  return group.Bytes();
}

class ProjectCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string ext = vplat::moduleExtension();
    for (const char* type : kSampleTypes) Put("install/channels/" + (type + ("." + ext)), {0});
    // The golden sample project names "Sample.cgr" as its start group.
    const fs::path golden = fs::path(vplat::executableDir()) / "golden" / "linux" / "Sample.lmr";
    project_ = Put("project/Sample.lmr", ReadAll(golden.string()));
  }

  // Writes the file, with the folders it needs.
  std::string Put(const std::string& name, const Bytes& bytes) {
    fs::create_directories(fs::path(scratch_ / name).parent_path());
    return scratch_.Write(name, bytes);
  }

  bool Collect(ProjectContents& contents, std::string& error) {
    return CollectProject(scratch_ / "install", project_, contents, error);
  }

  Scratch scratch_;
  std::string project_;
};

TEST_F(ProjectCollectorTest, TakesEveryGroupThatPublicCallsReachOnce) {
  // Calls in called groups are followed; a group reached twice, in another case, or the start
  // group called back, is taken once.
  Put("project/Sample.cgr", CallingGroup({"lib\\Called.cgr", "Other.cgr"}));
  Put("project/lib/Called.cgr", CallingGroup({"lib\\Deep.cgr", "SAMPLE.cgr"}));
  Put("project/lib/Deep.cgr", CallingGroup({"other.CGR"}));
  Put("project/Other.cgr", CallingGroup({}));
  ProjectContents contents;
  std::string error;
  ASSERT_TRUE(Collect(contents, error)) << error;
  EXPECT_EQ(contents.groupFiles, (std::vector<std::string>{"Sample.cgr", "Other.cgr",
                                                           "lib\\Called.cgr", "lib\\Deep.cgr"}));
  EXPECT_EQ(contents.channelFiles.size(), 2u);
}

TEST_F(ProjectCollectorTest, ACallThatCannotBePackedStopsThePackWithItsName) {
  struct Case {
    const char* label;
    std::string target;
    const char* errorPart;
  } cases[] = {
      {"missing group", "lib\\Missing.cgr", "Missing.cgr: group file cannot be read"},
      {"outside the project", "..\\Outside.cgr", "..\\Outside.cgr: a group outside"},
      {"rooted path", "\\\\server\\share\\Far.cgr", "Far.cgr: a group outside"},
  };
  Put("Outside.cgr", CallingGroup({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Put("project/Sample.cgr", CallingGroup({"lib\\Called.cgr"}));
    Put("project/lib/Called.cgr", CallingGroup({c.target}));
    ProjectContents contents;
    std::string error;
    EXPECT_FALSE(Collect(contents, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

}  // namespace
