// A host's way in: EngineControl::LoadProject on project files, with its results 0 to 4.
#include "ProjectFixture.h"

namespace projecttest {
namespace {

// Runs the engine as a host would: an EngineControl instance is pointed at the test install folder
// and registry key, initialised, and given the base plug-ins.
class LoadProjectTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    // The open-file variable is saved and then cleared, so no answer for the file dialog leaks in
    // from outside.
    hadOpenFile_ = vplat::getEnv("VEXILON_OPEN_FILE", oldOpenFile_);
    vplat::setEnv("VEXILON_OPEN_FILE", nullptr);
    control_ = GetEngineControlInstance();
    ASSERT_NE(control_, nullptr);
    control_->SetInstallDir(install_.string().c_str());
    control_->SetLumenarRegKey(kRegKey);
    char className[] = "Vexilon Test Host";
    ASSERT_TRUE(control_->InitEngine(nullptr, className, nullptr));
    RegisterBasePlugins(control_->GetEngineInterface());
  }

  // The control is deleted before the base teardown. The open-file variable goes back to its saved
  // value, or is unset if it had none.
  void TearDown() override {
    delete control_;
    vplat::setEnv("VEXILON_OPEN_FILE", hadOpenFile_ ? oldOpenFile_.c_str() : nullptr);
    ProjectTest::TearDown();
  }

  // LoadProject takes its path from the command line. The copy gives SetCommandLine a writable
  // buffer.
  int LoadProject(const std::string& path) {
    std::string text = path;
    control_->SetCommandLine(text.data());
    return control_->LoadProject();
  }

  // Saves an empty group as the project's start group "Start.cgr".
  void SaveStartGroup() {
    fs::create_directories(root_ / "project");
    EngineInterface* engine = control_->GetEngineInterface();
    // The group is saved and then released, so LiveGroups counts only what a later load brings in.
    Vlt_ChannelGroup* group = engine->CreateNewGroup("Start", false, 0);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->SaveChannelGroup((root_ / "project" / "Start.cgr").string().c_str()));
    control_->GetEngineInterface()->GetExt()->ReleaseGroups();
  }

  // Counts only the non-null entries among the engine's group slots.
  int LiveGroups() const {
    EngineInterface* engine = control_->GetEngineInterface();
    int groups = 0;
    for (int i = 0; i < engine->GetChannelGroupCount(); ++i)
      if (engine->GetChannelGroup(i) != nullptr) ++groups;
    return groups;
  }

  EngineControl* control_ = nullptr;
  bool hadOpenFile_ = false;
  std::string oldOpenFile_;
};

// The results in use are 0 (runs), 1 (not a project), 2 (needs a newer engine) and 4 (start group
// not loadable). Gone.cgr is never written, which makes the last case fail.
TEST_F(LoadProjectTest, Results) {
  SaveStartGroup();
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"runs", Head() + IntBlock("LDDC", 0), 0, {}},
      {"not a project", IntBlock("LSGR", 0), 1, {"Lmr file corrupt"}},
      {"needs a newer engine",
       Head() + IntBlock("LHPV", 58),
       2,
       {"Incorrect viewer version for lmr file. Please use new viewer found at "
        "https://vexilon.example.org/viewer"}},
      {"start group missing",
       IntBlock("LSPT", 1) + Block("LSGR", Text("Gone.cgr")),
       4,
       {"Unable to load startup channelgroup : " + ProjectFolder() + "Gone.cgr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.boxes.clear();
    EXPECT_EQ(LoadProject(WriteProject(c.bytes)), c.result);
    EXPECT_EQ(BoxTexts(), c.boxes);
    // Only a project that runs leaves its start group loaded.
    EXPECT_EQ(LiveGroups(), c.result == 0 ? 1 : 0);
  }
}

// A second load of the same project leaves one live group, not two. A pass of the engine loop
// afterwards shows no box.
TEST_F(LoadProjectTest, LoadingAgainReplacesThePreviousProject) {
  SaveStartGroup();
  const std::string path = WriteProject(Head());
  ASSERT_EQ(LoadProject(path), 0);
  ASSERT_EQ(LoadProject(path), 0);
  EXPECT_EQ(LiveGroups(), 1);
  control_->EngineLoop();
  EXPECT_TRUE(boxes_.boxes.empty());
}

// With no command line set, the path comes from the open-file variable. If it is unset, or longer
// than the path buffer, the load returns 3 without a box.
TEST_F(LoadProjectTest, WithoutACommandLineTheFileDialogAsks) {
  SaveStartGroup();
  const std::string path = WriteProject(Head());
  struct Case {
    const char* name;
    const char* answer;  // VEXILON_OPEN_FILE, or null when unset
    int result;
  };
  const std::string tooLong = path + std::string(300, 'x');
  const Case cases[] = {
      {"nothing chosen", nullptr, 3},
      {"the project chosen", path.c_str(), 0},
      {"a path longer than the buffer", tooLong.c_str(), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vplat::setEnv("VEXILON_OPEN_FILE", c.answer);
    EXPECT_EQ(control_->LoadProject(), c.result);
    EXPECT_TRUE(boxes_.boxes.empty());
  }
}

}  // namespace
}  // namespace projecttest
