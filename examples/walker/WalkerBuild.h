// The walker's start group, built through the engine: the walker script (the start channel), the
// Testwuson character imported from its X file, a motion data channel with the character as its
// reference skeleton, the walk and the run, a whole-body and an upper-body dummy set, the three
// motion dummy groups the script plays, and a motion blender between the motion data and the
// character. The generator saves it; the tests build it as it does.
#pragma once

#include <string>

#include "Vexilon.h"

// The group, or null with the reason in error. xDir holds Testwuson.X, walk_anim_only.x and
// wuson_run_tzip.x.
Vlt_ChannelGroup* BuildWalkerGroup(EngineInterface* engine, const std::string& xDir,
                                   std::string* error);
