/*
 * Reads the four-byte ProjectType item and closes that archive. It then maps the stored number to
 * one of four LaunchJob mode methods, builds a LaunchJob on the same path, initialises it with the
 * hidden window and runs the chosen mode. The mode's true or false becomes kLaunchSucceeded or
 * kLaunchFailed.
 */
#include "ProjectStarter.h"

#include <memory>

#include "LaunchJob.h"
#include "LaunchTexts.h"
#include "VltBytes.h"
#include "payload/PayloadArchive.h"

namespace {
constexpr uint32_t kRunMode = 1;
constexpr uint32_t kInstallMode = 2;
constexpr uint32_t kScreensaverMode = 5;
constexpr uint32_t kWinampMode = 6;
}  // namespace

ProjectStarter::ProjectStarter(const std::string& archivePath, vplat::WindowHandle window)
    : archivePath_(archivePath), window_(window) {}

LaunchResult ProjectStarter::Start() {
  uint8_t bytes[4];
  {
    // Only for the type; each mode's job opens the archive again.
    PayloadArchive archive(archivePath_);
    if (!archive.Found()) return kLaunchNoProject;
    // A null type means APPDATA, and a ProjectType stored in more than four bytes is refused
    // unread by ReadItem's capacity check.
    if (!archive.ReadItem("ProjectType", bytes, 4, nullptr)) {
      vplat::messageBox(nullptr, texts::kNoProjectType, texts::kErrorCaption, vplat::Buttons::Ok,
                        vplat::Icon::None);
      return kLaunchNoProject;
    }
  }
  // Stored little-endian, so the bytes 02 00 00 00 give 2, the install mode.
  const uint32_t type = vcodec::GetU32(bytes);
  bool (LaunchJob::*mode)() = nullptr;
  switch (type) {
    case kRunMode:
      mode = &LaunchJob::RunMode;
      break;
    case kInstallMode:
      mode = &LaunchJob::InstallMode;
      break;
    case kScreensaverMode:
      mode = &LaunchJob::ScreensaverMode;
      break;
    case kWinampMode:
      mode = &LaunchJob::WinampMode;
      break;
    default:
      // Values 3 and 4 and every other unlisted number have no mode here.
      return kLaunchNoProject;
  }
  std::unique_ptr<LaunchJob> job(new LaunchJob(archivePath_));
  // Init must run before the mode method, and the job is only created once the type is known to be
  // valid.
  job->Init(window_);
  return (job.get()->*mode)() ? kLaunchSucceeded : kLaunchFailed;
}
