/*
 * Plays a fixed table of timed steps against the engine's tick count; each step is a function that
 * gives commands to the motion blender. The constructor declares the two child links that the
 * builder fills: the character at 0 and the blender at 1. CallChannel gives every step that has
 * come due and then calls the character. nextStep_ makes sure each step runs only once.
 */
#include "WalkerScriptChannel.h"

#include <cstdio>

#include "Vco_AdvancedMotionBlender.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "Vco_TickCountChannel.h"

namespace {

// One scripted moment: its time in milliseconds and the commands it gives.
struct ScriptStep {
  // The steps must stay in ascending atMs, because CallChannel stops at the first step that is not
  // yet due.
  double atMs;
  void (*run)(Vco_AdvancedMotionBlender* blender);
};

const ScriptStep kScript[] = {
    {0.0, [](Vco_AdvancedMotionBlender* b) { b->SetMotionCommand(kWalkerWalk); }},
    {2000.0,
     [](Vco_AdvancedMotionBlender* b) {
       // The run fades in over 600 ms while the walk fades out over the same 600 ms, which makes a
       // cross-fade.
       b->AddTimedInstruction(kWalkerRun, 600.0f);
       b->TimedInstructionRemoval(kWalkerWalk, 600.0f);
     }},
    {4000.0,
     [](Vco_AdvancedMotionBlender* b) {
       // The upper-body run fades in faster, over 400 ms, and stays, while the whole body fades
       // from the run back to the walk.
       b->AddTimedInstruction(kWalkerUpperBodyRun, 400.0f);
       b->AddTimedInstruction(kWalkerWalk, 600.0f);
       b->TimedInstructionRemoval(kWalkerRun, 600.0f);
     }},
};

}  // namespace

WalkerScriptChannel::WalkerScriptChannel() : nextStep_(0) {
  SetChannelName("Walker Script");
  // There are two link slots: 0 accepts a skinned character and 1 a motion blender. snprintf with
  // "%s" keeps each name inside linkName and terminated.
  SetChildCreationCount(2);
  ChildCreation character;
  character.requestLink = 0;
  character.acceptedType.typeGuid = VCO_SKINNEDCHARACTER_GUID;
  std::snprintf(character.linkName, sizeof(character.linkName), "%s", "Character");
  SetChildCreateType(character, 0);
  ChildCreation blender;
  blender.requestLink = 1;
  blender.acceptedType.typeGuid = VCO_ADVANCEDMOTIONBLENDER_GUID;
  std::snprintf(blender.linkName, sizeof(blender.linkName), "%s", "Motion Blender");
  SetChildCreateType(blender, 1);
}

WalkerScriptChannel::~WalkerScriptChannel() = default;

void WalkerScriptChannel::CallChannel() {
  // Without an engine nothing runs, since the tick channel can only be found through it.
  if (!CheckRenderCount() || engine == nullptr) return;
  auto* tick = static_cast<Vco_TickCountChannel*>(
      engine->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME));
  auto* blender = static_cast<Vco_AdvancedMotionBlender*>(GetChild(1));
  if (tick != nullptr && blender != nullptr) {
    // Example: at now = 4100 with nextStep_ at 1, steps 1 (2000) and 2 (4000) both run in the same
    // pass and nextStep_ becomes 3; after that the script is spent and only the character call
    // remains.
    const double now = tick->GetTotalTime();
    const int steps = static_cast<int>(sizeof(kScript) / sizeof(kScript[0]));
    while (nextStep_ < steps && kScript[nextStep_].atMs <= now) kScript[nextStep_++].run(blender);
  }
  // The character is called after the commands, so it plays the blend as updated on this pass; it
  // is called even when the tick channel or the blender is missing.
  if (Vlt_Channel* character = GetChild(0)) character->CallChannel();
}

// The plug-in's entry point, which answers a new script channel on each call.
VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new WalkerScriptChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Example Walker Script", EXAMPLE_WALKERSCRIPT_GUID,
                           EXAMPLE_WALKERSCRIPT_GUID, 1);
}
