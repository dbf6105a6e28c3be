/*
 * Runs a project through the engine core, which is loaded at run time from the viewer's folder.
 * Run resolves defaults and loads the module. It then gets an EngineControl from the module's
 * exported factory and hands it to RunEngine. Afterwards it deletes the control before freeing the
 * module. RunEngine configures the engine through environment variables and setters before
 * InitEngine and LoadProject. RunLoop drives timed EngineLoop passes, with optional pacing.
 * RunLoop and ShowDebugLines share terminal_ and shownLines_, so the debug block can be redrawn in
 * place.
 */
#include "LumenViewer.h"

#include <chrono>
#include <thread>

#include "EngineControl.h"
#include "EngineInterface.h"
#include "EngineInterfaceExt.h"
#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDebugLines = 10;
// The class name the engine knows this host by.
char kClassName[] = "Lumenar Viewer";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

LumenViewer::LumenViewer(const ViewerOptions& options, std::FILE* out)
    : options_(options), out_(out), terminal_(false), shownLines_(0) {}

int LumenViewer::Run() {
  const std::string programDir = vplat::executableDir();
  // An empty install folder defaults to the program's own folder.
  if (options_.installDir.empty()) options_.installDir = programDir;
  // Only the standard output itself counts: a copy of it written elsewhere is no terminal.
  terminal_ = out_ == stdout && vplat::isTerminal(1);
  // Read by the tick count channel on every pass.
  if (!options_.frameMs.empty()) vplat::setEnv("VEXILON_FRAME_MS", options_.frameMs.c_str());

  // The engine core ships beside the viewer.
  const std::string enginePath =
      programDir + vplat::pathSeparator() + "Vexilon." + vplat::moduleExtension();
  vplat::ModuleHandle library = vplat::loadModule(enginePath.c_str());
  if (library == nullptr) {
    std::fprintf(stderr, "LumenViewer: cannot load the engine %s: %s\n", enginePath.c_str(),
                 vplat::lastErrorText());
    return kViewerEngineFailed;
  }
  auto getControl = reinterpret_cast<GetEngineControlInstanceFn>(
      vplat::findExport(library, "GetEngineControlInstance"));
  // A missing export and a factory that returns null end the same way, with the module freed.
  EngineControl* control = getControl != nullptr ? getControl() : nullptr;
  if (control == nullptr) {
    std::fprintf(stderr, "LumenViewer: %s offers no engine\n", enginePath.c_str());
    vplat::freeModule(library);
    return kViewerEngineFailed;
  }
  const int result = RunEngine(control);
  // The shutdown: groups go, the registry cache is written, plug-ins are freed.
  delete control;
  // The control comes from this module, so it is deleted before the module is freed.
  vplat::freeModule(library);
  return result;
}

int LumenViewer::RunEngine(EngineControl* control) {
  // The engine's sink echoes its messages to standard error as far as this asks.
  std::string level;
  // An explicit level wins. Otherwise an existing VEXILON_LOG_LEVEL is left alone, and only an
  // unset one becomes info.
  if (!options_.logLevel.empty())
    vplat::setEnv("VEXILON_LOG_LEVEL", options_.logLevel.c_str());
  else if (!vplat::getEnv("VEXILON_LOG_LEVEL", level))
    vplat::setEnv("VEXILON_LOG_LEVEL", "info");
  control->SetInstallDir(options_.installDir.c_str());
  control->SetLumenarRegKey(options_.regKey.c_str());
  if (!options_.project.empty()) {
    std::string project = options_.project;
    control->SetCommandLine(project.data());
  }
  if (!control->InitEngine(nullptr, kClassName, nullptr)) {
    std::fprintf(stderr, "LumenViewer: the engine could not be started\n");
    return kViewerEngineFailed;
  }
  const int loaded = control->LoadProject();
  if (loaded != 0) {
    std::fprintf(stderr, "LumenViewer: the project did not load (result %d)\n", loaded);
    // A nonzero load result is returned unchanged as the exit code.
    return loaded;
  }
  RunLoop(control);
  return 0;
}

void LumenViewer::RunLoop(EngineControl* control) {
  vplat::watchInterrupt();
  const Clock::time_point start = Clock::now();
  Clock::time_point nextShow = start + std::chrono::seconds(1);
  // For example, fps 60 gives a period of about 16.67 ms. Without fps the period is zero and the
  // loop is not paced.
  const Clock::duration framePeriod = options_.fps > 0
                                          ? std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / options_.fps))
                                          : Clock::duration::zero();
  Clock::time_point nextFrame = start;
  long long passes = 0;

  // Frames -1 runs until an interrupt, and frames 0 runs no pass at all.
  while (!vplat::interruptRequested() && (options_.frames < 0 || passes < options_.frames)) {
    // Say the period is 10 ms, nextFrame is 20 ms and a pass ends at 45 ms. There is no sleep, and
    // nextFrame becomes 45 instead of 30, so only one pass starts without waiting.
    if (options_.fps > 0) {
      const Clock::time_point now = Clock::now();
      if (now < nextFrame) std::this_thread::sleep_for(nextFrame - now);
      // A late pass does not make the next ones hurry to catch up.
      nextFrame = std::max(nextFrame + framePeriod, Clock::now());
    }
    const Clock::time_point before = Clock::now();
    control->EngineLoop();
    const Clock::time_point after = Clock::now();
    // Only EngineLoop's own duration is recorded, not the pacing sleep.
    statistics_.Add(Seconds(after - before));
    ++passes;
    // Off a terminal the block is shown only once, after the loop.
    if (terminal_ && after >= nextShow) {
      ShowDebugLines(control, false);
      nextShow = after + std::chrono::seconds(1);
    }
  }
  const double elapsed = Seconds(Clock::now() - start);
  if (vplat::interruptRequested()) std::fprintf(out_, "Interrupted after %lld passes\n", passes);
  ShowDebugLines(control, true);
  if (options_.stats) ShowStatistics(elapsed);
  std::fflush(out_);
}

// Fetches the engine interface on each call and prints kDebugLines lines, with empty text for a
// null entry. On a terminal it first moves back over shownLines_ lines, so a live block overwrites
// the previous one.
void LumenViewer::ShowDebugLines(EngineControl* control, bool final) {
  EngineInterface* engine = control->GetEngineInterface();
  if (engine == nullptr) return;
  EngineInterfaceExt* ext = engine->GetExt();
  // Back over the previous block, each line cleared before it is written again.
  if (terminal_ && shownLines_ > 0) std::fprintf(out_, "\x1b[%dA", shownLines_);
  std::fprintf(out_, "%sDebug lines%s\n", terminal_ ? "\x1b[2K" : "", final ? "" : ":");
  for (int i = 0; i < kDebugLines; ++i) {
    const char* text = ext->GetDebug(i);
    std::fprintf(out_, "%s  %d: %s\n", terminal_ ? "\x1b[2K" : "", i, text != nullptr ? text : "");
  }
  // A live block covers its heading plus ten lines. The final one is left in place, so zero means
  // nothing is overwritten afterwards.
  shownLines_ = final ? 0 : kDebugLines + 1;
  std::fflush(out_);
}

void LumenViewer::ShowStatistics(double elapsed) {
  // Passes per second uses the whole run's wall time, sleeps included, while the percentiles cover
  // EngineLoop alone. Zero elapsed time prints 0.
  const uint64_t passes = statistics_.Count();
  std::fprintf(out_, "Passes: %llu in %.3f s, %.1f passes per second\n",
               static_cast<unsigned long long>(passes), elapsed,
               elapsed > 0 ? static_cast<double>(passes) / elapsed : 0.0);
  std::fprintf(out_, "Pass time: p50 %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us\n",
               statistics_.Percentile(0.50) * 1e6, statistics_.Percentile(0.90) * 1e6,
               statistics_.Percentile(0.99) * 1e6, statistics_.Max() * 1e6);
}
