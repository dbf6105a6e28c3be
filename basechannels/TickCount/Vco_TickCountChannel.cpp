/*
 * Measures the time between engine passes. The channel registers for event 0, and each time that
 * event fires, MeasurePass turns the steady clock's elapsed milliseconds into the frame time,
 * adding it to a running total and pass count. A fixed frame time, from SetFixedFrameTime or else
 * VEXILON_FRAME_MS, replaces the measured value, a maximum clamps it, and pausing makes it zero.
 */
#include "Vco_TickCountChannel.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Vexilon.h"
#include "platform/Platform.h"

struct TickCountState {
  std::chrono::steady_clock::time_point last;
  bool measuredOnce = false;
  uint32_t passes = 0;
  double total = 0.0;
  float frameTime = 0.0f;
  float fixed = -1.0f;  // set through SetFixedFrameTime; negative: none
  // Zero means no clamp.
  float maximum = 0.0f;
  bool paused = false;
  std::string reportedSetting;  // the last VEXILON_FRAME_MS text reported as unusable
};

namespace {

// VEXILON_FRAME_MS as milliseconds, or -1 when it is absent or no number of 0 or more.
float FrameTimeFromEnvironment(TickCountState& state, EngineInterface* engine) {
  std::string text;
  if (!vplat::getEnv("VEXILON_FRAME_MS", text) || text.empty()) return -1.0f;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be the number: "16.5" gives 16.5 ms, while "16ms" or "-1" is rejected.
  if (end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= 0.0 && value < 1e9)
    return static_cast<float>(value);
  // Said once per setting, not on every pass.
  if (state.reportedSetting != text && engine != nullptr) {
    state.reportedSetting = text;
    engine->showErrorMessage_(
        "VEXILON_FRAME_MS is not a number of milliseconds of 0 or more, "
        "frame times are measured: ",
        text.c_str());
  }
  return -1.0f;
}

}  // namespace

Vco_TickCountChannel::Vco_TickCountChannel() : state_(new TickCountState()) {
  SetChannelName(VCO_TICKCOUNTCHANNEL_NAME);
}

Vco_TickCountChannel::~Vco_TickCountChannel() {
  // Undoes the registration made in OneTimeInitialize.
  if (engine != nullptr) engine->RemoveChannelFromEvent(this, 0);
  delete state_;
}

void Vco_TickCountChannel::OneTimeInitialize() {
  if (engine != nullptr) engine->AddChannelToEvent(this, 0);
}

void Vco_TickCountChannel::DoEvent(int event, uintptr_t) {
  if (event == 0) MeasurePass();
}

void Vco_TickCountChannel::MeasurePass() {
  TickCountState& s = *state_;
  const auto now = std::chrono::steady_clock::now();
  float step = 0.0f;
  // The first pass has no earlier time and counts as 0 ms.
  if (s.measuredOnce) step = std::chrono::duration<float, std::milli>(now - s.last).count();
  // The clamp limits only the measured time, a fixed time overrides it, and pausing overrides
  // both. With maximum 50 and 80 ms measured, the step is 50; a fixed 16 makes it 16, and pausing
  // makes it 0. Paused passes still count.
  if (s.maximum > 0.0f && step > s.maximum) step = s.maximum;
  s.last = now;
  s.measuredOnce = true;
  // This is read on every pass, so when no fixed time is set, a changed environment value takes
  // effect on the next pass.
  const float fixed = GetFixedFrameTime();
  if (fixed >= 0.0f) step = fixed;
  if (s.paused) step = 0.0f;
  s.frameTime = step;
  s.total += step;
  ++s.passes;
}

uint32_t Vco_TickCountChannel::GetPassCount() { return state_->passes; }
double Vco_TickCountChannel::GetTotalTime() { return state_->total; }

void Vco_TickCountChannel::SetFixedFrameTime(float milliseconds) {
  // NaN or a negative value clears the fixed time, handing control back to the environment or the
  // clock.
  state_->fixed = std::isfinite(milliseconds) && milliseconds >= 0.0f ? milliseconds : -1.0f;
}

float Vco_TickCountChannel::GetFixedFrameTime() {
  if (state_->fixed >= 0.0f) return state_->fixed;
  return FrameTimeFromEnvironment(*state_, engine);
}

float Vco_TickCountChannel::GetFramesPerSecond() {
  // 20 ms gives 50; a zero frame time (first pass, paused or fixed 0) answers 0 instead of
  // dividing by zero.
  return state_->frameTime > 0.0f ? 1000.0f / state_->frameTime : 0.0f;
}

void Vco_TickCountChannel::SetMaximumFrameTime(float milliseconds) {
  // Zero or less, or NaN, turns the clamp off.
  state_->maximum = std::isfinite(milliseconds) && milliseconds > 0.0f ? milliseconds : 0.0f;
}

float Vco_TickCountChannel::GetMaximumFrameTime() { return state_->maximum; }
void Vco_TickCountChannel::SetPaused(bool paused) { state_->paused = paused; }
bool Vco_TickCountChannel::GetPaused() { return state_->paused; }
float Vco_TickCountChannel::GetFrameTimeSeconds() { return state_->frameTime * 0.001f; }
float Vco_TickCountChannel::GetFrameTime() { return state_->frameTime; }

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_TickCountChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Tick Count", VCO_TICKCOUNTCHANNEL_GUID,
                           VCO_TICKCOUNTCHANNEL_GUID, 0);
}
