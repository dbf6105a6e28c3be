#include "ProjectStarter.h"

#include <memory>

#include "LaunchJob.h"
#include "LaunchTexts.h"
#include "VltBytes.h"
#include "payload/PayloadArchive.h"

namespace {
constexpr uint32_t kRunMode = 1;
constexpr uint32_t kInstallMode = 2;
}  // namespace

ProjectStarter::ProjectStarter(const std::string& archivePath, vplat::WindowHandle window)
    : archivePath_(archivePath), window_(window) {}

LaunchResult ProjectStarter::Start() {
  uint8_t bytes[4];
  {
    // Only for the type; each mode's job opens the archive again.
    PayloadArchive archive(archivePath_);
    if (!archive.Found()) return kLaunchNoProject;
    if (!archive.ReadItem("ProjectType", bytes, 4, nullptr)) {
      vplat::messageBox(nullptr, texts::kNoProjectType, texts::kErrorCaption, vplat::Buttons::Ok,
                        vplat::Icon::None);
      return kLaunchNoProject;
    }
  }
  const uint32_t type = vcodec::GetU32(bytes);
  if (type != kRunMode && type != kInstallMode) return kLaunchNoProject;
  std::unique_ptr<LaunchJob> job(new LaunchJob(archivePath_));
  job->Init(window_);
  const bool ok = type == kRunMode ? job->RunMode() : job->InstallMode();
  return ok ? kLaunchSucceeded : kLaunchFailed;
}
