/*
 * Runs one screensaver invocation from its parsed options. Run dispatches on the mode: it prints
 * the usage, shows the settings, or finds and loads the settings before running the project.
 * FindSettings fills settingsPath_, which ShowSettings then prints, so it must run before that
 * text is built. Every failure is shown in an error message box and returns its own exit code.
 */
#include "Screensaver.h"

#include "ProjectHost.h"
#include "platform/Platform.h"

namespace {

const char kSettingsFile[] = "screensaver.cfg";
const char kCaption[] = "Lumenar Screensaver";
// The class name the engine knows this host by.
const char kClassName[] = "Lumenar Screensaver";

const char* OnOff(bool flag) { return flag ? "on" : "off"; }

}  // namespace

Screensaver::Screensaver(const SaverOptions& options, const std::string& programPath,
                         std::FILE* out)
    : options_(options), programPath_(programPath), out_(out) {}

void Screensaver::Report(const std::string& text) {
  vplat::messageBox(nullptr, text.c_str(), kCaption, vplat::Buttons::Ok, vplat::Icon::Error);
}

bool Screensaver::FindSettings(HostSettings& settings) {
  settingsPath_ = options_.config;
  // An explicit --config path skips the search entirely. Only when it is empty does
  // FindHostSettings look beside the program, and a failed search is reported before any load is
  // tried.
  if (settingsPath_.empty() && !FindHostSettings(programPath_, kSettingsFile, "", settingsPath_)) {
    Report(std::string("No ") + kSettingsFile + " beside " + programPath_ +
           ", and no installation registered under its name.");
    return false;
  }
  if (!LoadHostSettings(settingsPath_, settings)) {
    Report(settingsPath_ + ": the screensaver settings are missing or damaged.");
    return false;
  }
  return true;
}

int Screensaver::Run() {
  if (options_.mode == SaverOptions::Mode::Help) {
    std::fputs(SaverUsage(), out_);
    return kSaverOk;
  }
  if (options_.mode == SaverOptions::Mode::Settings) return ShowSettings();
  HostSettings settings;
  if (!FindSettings(settings)) return kSaverNoSettings;
  return RunProject(settings, options_.mode == SaverOptions::Mode::Preview);
}

int Screensaver::ShowSettings() {
  HostSettings settings;
  if (!FindSettings(settings)) return kSaverNoSettings;
  // The settings are the install's: shown, not changed here.
  const std::string text =
      "Project: " + settings.projectPath + "\nPass time: " + std::to_string(settings.passMs) +
      " ms\nDoQuitCgr: " + OnOff(settings.quitCgr) +
      "\nDoSmallPreview: " + OnOff(settings.smallPreview) + "\n\nSettings file: " + settingsPath_;
  vplat::messageBox(options_.window, text.c_str(), kCaption, vplat::Buttons::Ok,
                    vplat::Icon::Information);
  return kSaverOk;
}

int Screensaver::RunProject(const HostSettings& settings, bool preview) {
  vplat::watchInterrupt();
  vplat::WindowHandle window = vplat::createSaverWindow(options_.window, kCaption);
  // Without the small preview the preview window stays empty until it is closed.
  const bool runProject = !preview || settings.smallPreview;
  ProjectHost host;
  std::string error;
  if (runProject && !host.Start(settings.projectPath, kClassName, window, error)) {
    vplat::destroySaverWindow(window);
    Report(error);
    return kSaverNotRun;
  }
  // A bounded run (tests, demonstrations) goes as fast as it can; a real one keeps the pace of
  // the install's pass time.
  const bool paced = options_.frames < 0;
  long long passes = 0;
  // With frames at -1 the loop ends only when pumping the window fails. With frames 0 it runs no
  // pass, and frames 3 runs exactly three turns.
  while (options_.frames < 0 || passes < options_.frames) {
    if (!vplat::pumpSaverWindow(window)) break;
    if (runProject) host.Pass();
    ++passes;
    // A pass time of zero or less still sleeps 1 ms, so the paced loop never spins without pause.
    if (paced) vplat::sleepMs(settings.passMs > 0 ? settings.passMs : 1);
  }
  host.Stop();
  vplat::destroySaverWindow(window);
  // The count counts loop turns even when no project ran, so a preview without the small preview
  // reports 0 passes instead.
  if (!paced)
    std::fprintf(out_, "LmrSvr: %lld passes of %s\n", runProject ? passes : 0LL,
                 settings.projectPath.c_str());
  return kSaverOk;
}
