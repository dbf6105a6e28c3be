// A real engine with the animation base channels registered from their plug-in files in
// bin/channels, found by bare name through the search path as installed plug-ins are, and a
// private install folder and registry.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Vexilon.h"
#include "platform/Platform.h"

namespace basetest {

inline void Register(EngineInterface* engine, const GUID& type, const char* fileName) {
  auto* item = new ChannelListItem();
  item->type.typeGuid = type;
  item->type.baseGuid = type;
  std::snprintf(item->fileName, sizeof(item->fileName), "%s", fileName);
  engine->GetExt()->GetChannelList()->AddItem(item);
}

class BaseChannelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string channels = vplat::executableDir() + vplat::pathSeparator() + "channels";
    std::string path;
    vplat::getEnv("PATH", path);
    if (path.find(channels) == std::string::npos)
      vplat::setEnv("PATH", (channels + vplat::pathListSeparator() + path).c_str());
  }

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("vexilon-base-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "channels");
    hadRegistry_ = vplat::getEnv("VEXILON_REGISTRY", oldRegistry_);
    hadFrameMs_ = vplat::getEnv("VEXILON_FRAME_MS", oldFrameMs_);
    vplat::setEnv("VEXILON_FRAME_MS", nullptr);
    vplat::setEnv("VEXILON_REGISTRY", (folder_ / "registry.reg").string().c_str());
    engine_ = std::make_unique<EngineInterface>();
    engine_->GetExt()->SetInstallDir(folder_.string().c_str());
    engine_->GetExt()->SetLumenarRegKey("SOFTWARE\\Vexilon Tests\\Base Channels");
    ASSERT_TRUE(engine_->GetExt()->InitEngine(nullptr, "Vexilon Test Host"));
    Register(engine_.get(), VLT_FILELOADER_GUID, "FileLoader.dll");
    Register(engine_.get(), VLT_FILESAVER_GUID, "FileSaver.dll");
    Register(engine_.get(), VCO_MATRIXINTERPOLATESET_GUID,
             "C8A35F10-2E97-4B6C-8D04-71F9A3E6B25D.dll");
    Register(engine_.get(), VCO_ENVELOPECHANNEL_GUID, "2C9F6A83-51E7-4D0B-A3C8-6E19F4B2D507.dll");
    Register(engine_.get(), VCO_VALUECHANNEL_GUID, "91F4D6B2-3C7A-4E58-BD19-0A2E7F5C64D3.dll");
    Register(engine_.get(), VCO_TICKCOUNTCHANNEL_GUID, "5E8C1A47-B2D9-4F36-A071-C94E3B6D28F5.dll");
  }

  void TearDown() override {
    engine_.reset();
    vplat::setEnv("VEXILON_FRAME_MS", hadFrameMs_ ? oldFrameMs_.c_str() : nullptr);
    vplat::setEnv("VEXILON_REGISTRY", hadRegistry_ ? oldRegistry_.c_str() : nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The engine's shared tick count channel; it measures every pass from then on.
  Vlt_Channel* TickChannel() {
    return engine_->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME);
  }
  // One main-loop pass as far as the animation channels see it: event 0.
  void Pass() { engine_->GetExt()->IncreaseTreeCount(); }

  // A channel created by type through the engine, outside any group; the caller deletes it.
  Vlt_Channel* Create(const GUID& type) {
    return engine_->InitChannelFromType(type, nullptr, false);
  }

  std::filesystem::path folder_;
  std::unique_ptr<EngineInterface> engine_;

 private:
  bool hadRegistry_ = false;
  std::string oldRegistry_;
  bool hadFrameMs_ = false;
  std::string oldFrameMs_;
};

}  // namespace basetest
