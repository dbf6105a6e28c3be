#include <cstdio>

#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "Vco_AdvancedMotionData.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "VltFileLoader.h"

using LinkMotionSet = Vco_AdvancedMotionData::LinkMotionSet;

LinkMotionSet::LinkMotionSet(Vco_AdvancedMotionData* owner, int linkIndex)
    : MotionSet(owner), owner_(owner), linkIndex_(linkIndex) {
  char name[200];
  std::snprintf(name, sizeof(name), "Channel at Link Position %d", linkIndex);
  SetMotionName(name);
  AddStartKey();
}

// Without a timeline of its own the frame is the caller's: the linked channel's keys decide.
void LinkMotionSet::SetCurrentFrame(float frame) { currentFrame_ = frame; }

Vco_DX8_MatrixInterpolateSet* LinkMotionSet::GetInterpolateSet() {
  if (owner_ == nullptr) return nullptr;
  Vlt_Channel* child = owner_->GetChildFromLinkPosition(0, linkIndex_);
  // The position accepts interpolate sets and the channels derived from them.
  if (!motiondata::HasType(child, VCO_MATRIXINTERPOLATESET_GUID) &&
      !motiondata::HasBaseType(child, VCO_MATRIXINTERPOLATESET_GUID)) {
    return nullptr;
  }
  return static_cast<Vco_DX8_MatrixInterpolateSet*>(child);
}

D3DXMATRIX LinkMotionSet::GetCurrentMatrix(int bone) {
  return motiondata::MatrixAt(GetInterpolateSet(), currentFrame_, bone);
}

D3DXQUATERNION LinkMotionSet::GetCurrentQuaternion(int bone) {
  return motiondata::RotationOf(GetInterpolateSet(), bone);
}

void LinkMotionSet::UpdateFromFile() {}

bool LinkMotionSet::SaveChannel(VltFileSaver* saver) {
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  out.Marker(motionrecord::kLinkMotion);
  out.Int(motionrecord::kLinkIndex, linkIndex_);
  SaveCommon(saver);
  return true;
}

bool LinkMotionSet::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  vcodec::FileBlockReader in(loader);
  in.Has(motionrecord::kLinkMotion);
  if (in.Has(motionrecord::kLinkIndex)) in.ReadInt(&linkIndex_);
  LoadCommon(loader, group);
  // As at construction; the envelope decides what a second key at frame 0 means.
  AddStartKey();
  return true;
}
