/*
 * Builds the walker's start group one step at a time, and the first step that fails answers null
 * through Failed with its reason. The script channel becomes the start channel. The motion data
 * channel takes Testwuson.X as its reference set and gets the walk and the run, an upper-body
 * dummy set marked bone by bone, and three looping motion dummy groups. The blender takes the
 * motion data, the character (imported through a scratch group) takes the blender, and the script
 * gets the character at position 0 and the blender at position 1.
 */
#include "WalkerBuild.h"

#include <cstring>

#include "Vco_AdvancedMotionBlender.h"
#include "Vco_AdvancedMotionData.h"
#include "WalkerScriptChannel.h"
#include "platform/Platform.h"

namespace {

// The priority of the upper-body run over the whole-body motions.
constexpr int32_t kUpperBodyPriority = 5;

// Stores the reason only when the caller passed somewhere to put it, and answers null, so each
// failing step of BuildWalkerGroup is a single return.
Vlt_ChannelGroup* Failed(std::string* error, const char* what) {
  if (error != nullptr) *error = what;
  return nullptr;
}

// The bones above the hips: the front of the spine, the head and the forelegs.
bool UpperBody(const char* name) {
  // A bone belongs to the upper body when its name starts with one of these prefixes, e.g.
  // "ForeLeg_Left" matches "ForeLeg_"; a null name matches none and answers false.
  for (const char* prefix : {"Spine_Front", "Neck", "Ear_", "Mouth", "ForeLeg_"})
    if (name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

// The skinned character of the X file and its mesh, moved into the group; null when the file
// holds none.
Vlt_Channel* ImportCharacter(EngineInterface* engine, const std::string& path,
                             Vlt_ChannelGroup* group) {
  // The import goes into a throwaway group, so only the character and its mesh reach the walker
  // group; whatever else the X file yields stays in the scratch group, which is deleted at the
  // end.
  Vlt_ChannelGroup* scratch = engine->CreateNewGroup("Walker Import", false, 0);
  Vlt_Channel* channel = engine->InitChannelFromType(VCO_XFILEIMPORT_GUID, nullptr, false);
  if (scratch == nullptr || channel == nullptr) return nullptr;
  auto* importer = static_cast<Vco_XFileImportChannel*>(channel);
  Vlt_Channel* character = nullptr;
  if (importer->Import(path.c_str(), scratch)) {
    // The first channel of skinned-character type is taken, and the loop stops as soon as it is
    // found.
    for (int i = 0; i < scratch->GetChannelCount() && character == nullptr; ++i) {
      Vlt_Channel* c = scratch->GetChannel(i);
      if (c != nullptr && VltGuidEqual(c->GetChannelType().typeGuid, VCO_SKINNEDCHARACTER_GUID))
        character = c;
    }
  }
  if (character != nullptr) {
    // The mesh is read as the character's child 0 before the transfer, so that it can be moved
    // into the group along with the character.
    Vlt_Channel* mesh = character->GetChild(0);
    scratch->TransferChannel(character->GetChannelIDIndexNr(), group);
    if (mesh != nullptr) scratch->TransferChannel(mesh->GetChannelIDIndexNr(), group);
  }
  // The importer was created with no group, so it is deleted here directly; the returned character
  // now lives in the walker group.
  delete channel;
  engine->DeleteChannelGroup(scratch->GetGroupIndex());
  return character;
}

}  // namespace

Vlt_ChannelGroup* BuildWalkerGroup(EngineInterface* engine, const std::string& xDir,
                                   std::string* error) {
  const std::string sep(1, vplat::pathSeparator());
  // Testwuson.X is used twice: as the motion data's reference set and, further down, as the source
  // of the character.
  const std::string reference = xDir + sep + "Testwuson.X";
  Vlt_ChannelGroup* group = engine->CreateNewGroup("Walker", false, 0);
  if (group == nullptr) return Failed(error, "no group");
  Vlt_Channel* script = engine->InitChannelFromType(EXAMPLE_WALKERSCRIPT_GUID, group, true);
  if (script == nullptr) return Failed(error, "the walker script plug-in is not installed");
  group->SetStartChannel(script->GetChannelIDIndexNr());

  auto* data = static_cast<Vco_AdvancedMotionData*>(
      engine->InitChannelFromType(VCO_ADVANCEDMOTIONDATA_GUID, group, true));
  if (data == nullptr) return Failed(error, "the motion data plug-in is not installed");
  if (!data->SetReferenceSet(reference.c_str()))
    return Failed(error, "Testwuson.X gave no reference set");
  // Both motions must import. The walk is added before the run, and the dummy groups below refer
  // to them by that order.
  if (!data->AddNewMotionFromXFile((xDir + sep + "walk_anim_only.x").c_str(), -1) ||
      !data->AddNewMotionFromXFile((xDir + sep + "wuson_run_tzip.x").c_str(), -1))
    return Failed(error, "a motion could not be imported");
  // Dummy set 0 is the whole body ("Main Motion"); 1 the upper body.
  data->AddDummySet("Upper Body");
  // The new set is fetched as index 1, after the whole-body set 0; a null set or skeleton stops
  // the build.
  Vco_AdvancedMotionData::DummySet* upper = data->GetDummySet(1);
  Vco_DX8_MatrixInterpolateSet* skeleton = data->GetReferenceSetInterpolateSet();
  if (upper == nullptr || skeleton == nullptr) return Failed(error, "no upper-body dummy set");
  // The dummy index is used as the reference skeleton's matrix index: each bone is marked 1 when
  // its name is upper body, else 0.
  for (int bone = 0; bone < upper->GetDummyCount(); ++bone)
    upper->SetIsDummy(bone, UpperBody(skeleton->GetMatrixName(bone)) ? 1 : 0);
  // Read as (motion, dummy set), these calls make walk on the whole body, run on the whole body
  // and run on the upper body, in the order kWalkerWalk, kWalkerRun and kWalkerUpperBodyRun index.
  if (!data->AddNewMotionDummyGroup(0, 0) || !data->AddNewMotionDummyGroup(1, 0) ||
      !data->AddNewMotionDummyGroup(1, 1))
    return Failed(error, "a motion dummy group could not be made");
  // All three groups are set to loop, so a motion keeps repeating for as long as the script leaves
  // it playing.
  for (int g = 0; g < 3; ++g) data->GetMotionDummyGroup(g)->SetLoopFlag(1);
  // The upper-body run gets the higher priority, and the script's 4 s step relies on this to keep
  // it over the whole-body walk.
  data->GetMotionDummyGroup(kWalkerUpperBodyRun)->priority_ = kUpperBodyPriority;

  Vlt_Channel* blender = engine->InitChannelFromType(VCO_ADVANCEDMOTIONBLENDER_GUID, group, true);
  if (blender == nullptr) return Failed(error, "the motion blender plug-in is not installed");
  blender->SetChild(data, -1, 1);
  Vlt_Channel* character = ImportCharacter(engine, reference, group);
  if (character == nullptr) return Failed(error, "Testwuson.X gave no character");
  character->SetChild(blender, -1, 1);
  // These are the two positions WalkerScriptChannel declares: at 0 the character it calls on each
  // pass, and at 1 the blender it commands.
  script->SetChild(character, -1, 0);
  script->SetChild(blender, -1, 1);

  return group;
}
