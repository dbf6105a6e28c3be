// The walker's script: once per pass it gives the motion blender linked at its position 1 the
// commands that are due by the time the tick count channel has counted, then calls the skinned
// character at its position 0. The walker's motion dummy groups: 0 walk (whole body), 1 run
// (whole body), 2 run (upper body, at a higher priority).
//
//   0 s  walk
//   2 s  cross-fade into the run over 0.6 s
//   4 s  the upper body keeps running over the whole body, which cross-fades back to the walk
#pragma once

#include "Vexilon.h"

// 5A3E9C71-2B48-4D6F-8E13-C7A90B2D4E65
constexpr GUID EXAMPLE_WALKERSCRIPT_GUID = {
    0x5A3E9C71, 0x2B48, 0x4D6F, {0x8E, 0x13, 0xC7, 0xA9, 0x0B, 0x2D, 0x4E, 0x65}};

// The walker's motion dummy groups.
constexpr int kWalkerWalk = 0;
constexpr int kWalkerRun = 1;
constexpr int kWalkerUpperBodyRun = 2;

class WalkerScriptChannel : public Vlt_Channel {
 public:
  WalkerScriptChannel();
  ~WalkerScriptChannel() override;

  void CallChannel() override;

 private:
  int nextStep_;  // the first command not given yet
};
