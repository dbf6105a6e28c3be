// The tick count channel: the engine's unique channel "UniqueTickCountA22AAF127B3AF13" that every
// blender shares. It measures each main-loop pass once, at event 0, with a monotonic clock, and
// answers that pass's duration in milliseconds: 0 on the first pass. When the environment
// variable VEXILON_FRAME_MS holds a decimal number of 0 or more, every pass lasts exactly that
// long instead, so that runs can be repeated. The class is exported from its plug-in; callers
// reach it through the engine and need only its virtual operations, whose order continues
// Vlt_Channel's and is part of the binary interface.
#pragma once

#include "Vlt_Channel.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_TICKCOUNTCHANNEL)
#define VCO_TICKCOUNTCHANNEL_API __declspec(dllexport)
#else
#define VCO_TICKCOUNTCHANNEL_API __declspec(dllimport)
#endif
#else
#define VCO_TICKCOUNTCHANNEL_API __attribute__((visibility("default")))
#endif

// 5E8C1A47-B2D9-4F36-A071-C94E3B6D28F5
constexpr GUID VCO_TICKCOUNTCHANNEL_GUID = {
    0x5E8C1A47, 0xB2D9, 0x4F36, {0xA0, 0x71, 0xC9, 0x4E, 0x3B, 0x6D, 0x28, 0xF5}};
// The unique name under which every user asks the engine for it.
constexpr const char* VCO_TICKCOUNTCHANNEL_NAME = "UniqueTickCountA22AAF127B3AF13";

struct TickCountState;

class VCO_TICKCOUNTCHANNEL_API Vco_TickCountChannel : public Vlt_Channel {
 public:
  Vco_TickCountChannel();
  ~Vco_TickCountChannel() override;

  // Subscribes to event 0, the start of every pass.
  void OneTimeInitialize() override;
  // Event 0 measures the pass.
  void DoEvent(int event, uintptr_t data) override;

  // The passes measured so far.
  virtual uint32_t GetPassCount();  // 15
  // The sum of every pass's duration, in milliseconds.
  virtual double GetTotalTime();  // 16
  // A fixed duration for every pass, in milliseconds, ahead of VEXILON_FRAME_MS; negative
  // measures again.
  virtual void SetFixedFrameTime(float milliseconds);  // 17
  // The fixed duration in force (set or from VEXILON_FRAME_MS), or -1 when passes are measured.
  virtual float GetFixedFrameTime();  // 18
  // Passes per second at the current pass's duration; 0 when it lasted no time.
  virtual float GetFramesPerSecond();  // 19
  // A measured pass longer than this counts as this long (a stop in a debugger, a slow load
  // must not throw every animation to its end); 0 for no limit, the default.
  virtual void SetMaximumFrameTime(float milliseconds);  // 20
  virtual float GetMaximumFrameTime();                   // 21
  // While paused every pass lasts no time.
  virtual void SetPaused(bool paused);  // 22
  virtual bool GetPaused();             // 23
  // The current pass's duration in seconds.
  virtual float GetFrameTimeSeconds();  // 24
  // The current pass's duration in milliseconds.
  virtual float GetFrameTime();  // 25

  // Measures the next pass as if event 0 had come; what the event calls.
  void MeasurePass();

 private:
  TickCountState* state_;
};
