/*
 * Holds the model that a motion data channel checks motions against: a skinned character, its
 * object data and its matrix interpolate set. These come either from a character's first two
 * children or from a stored record. InterpolateSetFits compares a candidate set with the reference
 * set matrix by matrix and asks the user about each name that differs; MotionFits applies this to
 * a motion's set. SaveChannel writes the engine block, then each present part behind its own tag
 * in the order interpolate set, character, object data. LoadChannel reads them in that order and
 * relinks the character to the other two, and the three parts are deleted with the set.
 */
#include <cstdio>
#include <memory>

#include "ChannelInternal.h"
#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "Vco_AdvancedMotionData.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "VltFileLoader.h"
#include "VltText.h"
#include "platform/Platform.h"

using ReferenceSet = Vco_AdvancedMotionData::ReferenceSet;

ReferenceSet::ReferenceSet(Vlt_Channel* owner)
    : interpolateSet_(nullptr), skinnedCharacter_(nullptr), objectData_(nullptr) {
  motiondata::Adopt(this, owner);
}

ReferenceSet::ReferenceSet(Vlt_Channel* owner, Vco_DX8_SkinnedCharacter* character)
    : ReferenceSet(owner) {
  // A null character leaves all three parts null, so every getter below still works and
  // GetReferenceMatrixCount answers 0.
  skinnedCharacter_ = character;
  if (character == nullptr) return;
  if (channelInternal != nullptr) channelInternal->SetIgnoreTreeCount(character, true);
  // The parts are taken by child position: 0 is the object data and 1 is the interpolate set.
  // LoadChannel relinks them to the character in that same order.
  objectData_ = static_cast<Vco_DX8_ObjectDataChannel*>(character->GetChild(0));
  interpolateSet_ = static_cast<Vco_DX8_MatrixInterpolateSet*>(character->GetChild(1));
}

ReferenceSet::~ReferenceSet() {
  // The character first: it links the other two.
  delete skinnedCharacter_;
  delete objectData_;
  delete interpolateSet_;
}

bool ReferenceSet::MotionFits(MotionSet* motion) {
  return InterpolateSetFits(motion != nullptr ? motion->GetInterpolateSet() : nullptr);
}

bool ReferenceSet::InterpolateSetFits(Vco_DX8_MatrixInterpolateSet* set) {
  // Without either set nothing can be compared, so the answer is no fit, and the user is never
  // asked.
  if (set == nullptr || interpolateSet_ == nullptr) return false;
  const int count = interpolateSet_->GetMatrixCount();
  const int newCount = set->GetMatrixCount();
  // Example: a reference of 30 matrices against a new set of 31 shows three error messages and
  // refuses before any name is looked at.
  if (count != newCount) {
    if (engine != nullptr) {
      engine->showUserErrorMessage_("Reference set count", count);
      engine->showUserErrorMessage_("New set count", newCount);
      engine->showUserErrorMessage_(
          "The new motion set does not match matrix counts with the reference set! Removing new "
          "set");
    }
    return false;
  }
  bool accepted = false;
  // Names are compared case-insensitively, position by position, and a null name on either side
  // counts as a match. Each differing name asks the user, and a single No refuses the whole set.
  for (int i = 0; i < count; ++i) {
    const char* referenceName = interpolateSet_->GetMatrixName(i);
    const char* newName = set->GetMatrixName(i);
    if (referenceName == nullptr || newName == nullptr || vlt::EqualNoCase(referenceName, newName))
      continue;
    // Long names are cut to the text's buffer rather than overrunning it.
    char text[5000];
    std::snprintf(text, sizeof(text),
                  "Current matrix : %d\r\nReference set matrix name : %s\r\nNew set matrix name : "
                  "%s\r\nWarning the new set does not match the reference set conserning matrix "
                  "names!\r\nDo you still wish to use this set?",
                  i, referenceName, newName);
    if (vplat::messageBox(nullptr, text, "Warning loading new motion set", vplat::Buttons::YesNo,
                          vplat::Icon::None) != vplat::Answer::Yes) {
      return false;
    }
    accepted = true;
  }
  // accepted is set only when the user said Yes to a difference, so the info message appears only
  // when every name matched. A count of 0 also reaches this point and returns true.
  if (!accepted && engine != nullptr) {
    engine->showUserInfoMessage_(
        "Newly loaded set matched the reference set by matrix names and matrix count");
  }
  return true;
}

Vco_DX8_MatrixInterpolateSet* ReferenceSet::GetInterpolateSet() { return interpolateSet_; }
Vco_DX8_SkinnedCharacter* ReferenceSet::GetSkinnedCharacter() { return skinnedCharacter_; }
Vco_DX8_ObjectDataChannel* ReferenceSet::GetObjectData() { return objectData_; }

D3DXMATRIX ReferenceSet::GetReferenceMatrix(int bone) {
  // With no interpolate set, the identity matrix stands in for every bone.
  return interpolateSet_ != nullptr ? interpolateSet_->GetMatrix(bone) : D3DXMatrixIdentityValue();
}

int ReferenceSet::GetReferenceMatrixCount() {
  return interpolateSet_ != nullptr ? interpolateSet_->GetMatrixCount() : 0;
}

bool ReferenceSet::SaveChannel(VltFileSaver* saver) {
  // The engine block comes first, and a failure there means nothing of the set is written.
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  if (interpolateSet_ != nullptr) {
    out.Marker(motionrecord::kReferenceSet);
    interpolateSet_->SaveChannel(saver);
  }
  if (skinnedCharacter_ != nullptr) {
    out.Marker(motionrecord::kReferenceCharacter);
    skinnedCharacter_->SaveChannel(saver);
  }
  if (objectData_ != nullptr) {
    out.Marker(motionrecord::kReferenceObjectData);
    objectData_->SaveChannel(saver);
  }
  return true;
}

namespace {

// A new channel of the type that reads the nested record; null when none can be made.
template <class T>
T* LoadNested(EngineInterface* engine, const GUID& type, VltFileLoader* loader,
              Vlt_ChannelGroup* group) {
  // The nested channel is chosen by the GUID, not by the record. LoadChannel's own result is not
  // looked at, so a channel that fails to read is still returned.
  Vlt_Channel* channel = motiondata::CreateChannel(engine, type);
  if (channel != nullptr) channel->LoadChannel(loader, group);
  return static_cast<T*>(channel);
}

}  // namespace

bool ReferenceSet::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  vcodec::FileBlockReader in(loader);
  // Loading over a reference set that holds channels replaces them.
  auto replace = [](auto** field, auto* loaded) {
    delete *field;
    *field = loaded;
  };
  // A tag missing from the record keeps the part already held.
  if (in.Has(motionrecord::kReferenceSet)) {
    replace(&interpolateSet_, LoadNested<Vco_DX8_MatrixInterpolateSet>(
                                  engine, VCO_MATRIXINTERPOLATESET_GUID, loader, group));
  }
  if (in.Has(motionrecord::kReferenceCharacter)) {
    replace(&skinnedCharacter_,
            LoadNested<Vco_DX8_SkinnedCharacter>(engine, VCO_SKINNEDCHARACTER_GUID, loader, group));
  }
  if (in.Has(motionrecord::kReferenceObjectData)) {
    replace(&objectData_,
            LoadNested<Vco_DX8_ObjectDataChannel>(engine, VCO_OBJECTDATA_GUID, loader, group));
  }
  // The character is relinked only after all three reads, so its links hold whichever parts were
  // loaded or kept.
  if (skinnedCharacter_ != nullptr) {
    if (objectData_ != nullptr) skinnedCharacter_->SetChild(objectData_, -1, -1);
    if (interpolateSet_ != nullptr) skinnedCharacter_->SetChild(interpolateSet_, -1, -1);
  }
  return true;
}
