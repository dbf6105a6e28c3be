/*
 * A motion that plays one frame range of another, imported motion held by the same owner. The
 * source is looked up by its index in the owner's list each time it is needed. Rebuild derives the
 * length and display name from the source index and the frame bounds; it runs on construction and
 * again after loading, once the stored bounds are read. The current frame is kept in the source's
 * own frame numbers, and matrices come from the source's interpolate set at that frame. Its record
 * is the subset kind marker and the three integers, followed by the part every motion shares.
 */
#include <cstdio>

#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "Vco_AdvancedMotionData.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vco_EnvelopeChannel.h"
#include "VltFileLoader.h"

using SubsetMotionSet = Vco_AdvancedMotionData::SubsetMotionSet;

SubsetMotionSet::SubsetMotionSet(Vco_AdvancedMotionData* owner, int sourceIndex, int startFrame,
                                 int endFrame)
    : MotionSet(owner),
      owner_(owner),
      sourceIndex_(sourceIndex),
      startFrame_(startFrame),
      endFrame_(endFrame) {
  Rebuild();
  if (envelope_ != nullptr) {
    // The envelope gets a key of value 1 at each bound, for example frames 10 and 40. Only the
    // first key also has its parameter 0 set to 1.
    const int first = envelope_->AddKey(static_cast<float>(startFrame));
    envelope_->SetKeyValue(first, 1.0f);
    envelope_->SetKeyParameter(first, 0, 1.0f);
    envelope_->SetKeyValue(envelope_->AddKey(static_cast<float>(endFrame)), 1.0f);
  }
}

SubsetMotionSet::SubsetMotionSet(Vco_AdvancedMotionData* owner)
    : MotionSet(owner), owner_(owner), sourceIndex_(-1), startFrame_(-1), endFrame_(-1) {}

void SubsetMotionSet::Rebuild() {
  // The difference is taken in 64 bits so that bounds far apart cannot overflow an int; for
  // example, 10 to 40 gives 30.
  lengthFrames_ = static_cast<float>(static_cast<int64_t>(endFrame_) - startFrame_);
  currentFrame_ = 0.0f;
  MotionSet* source = owner_ != nullptr ? owner_->GetMotion(sourceIndex_) : nullptr;
  const char* sourceName = source != nullptr ? source->GetMotionName() : nullptr;
  char name[300];
  // With a source named Walk and bounds 10 and 40, the name reads "Walk from frame 10 to frame
  // 40"; snprintf cuts it at 299 characters.
  if (sourceName != nullptr) {
    std::snprintf(name, sizeof(name), "%s from frame %d to frame %d", sourceName, startFrame_,
                  endFrame_);
  } else {
    // A source that is missing (or not loaded yet) has no name to build on: its index stands in.
    std::snprintf(name, sizeof(name), "Motion %d from frame %d to frame %d", sourceIndex_,
                  startFrame_, endFrame_);
  }
  SetMotionName(name);
}

void SubsetMotionSet::SetCurrentFrame(float frame) {
  const float start = static_cast<float>(startFrame_);
  // frame counts from the subset's start: with a start of 10, frame 5 becomes source frame 15
  // before it is passed to WrapFrame along with both bounds.
  currentFrame_ = motiondata::WrapFrame(start + frame, start, static_cast<float>(endFrame_));
}

bool SubsetMotionSet::HasFrameSource() { return true; }
bool SubsetMotionSet::HasOwnTimeline() { return true; }

Vco_DX8_MatrixInterpolateSet* SubsetMotionSet::GetInterpolateSet() {
  // Only an imported motion is a source: a subset of a subset (which a damaged record may name)
  // would otherwise ask itself round in a circle.
  auto* source =
      dynamic_cast<FileMotionSet*>(owner_ != nullptr ? owner_->GetMotion(sourceIndex_) : nullptr);
  return source != nullptr ? source->GetInterpolateSet() : nullptr;
}

D3DXMATRIX SubsetMotionSet::GetCurrentMatrix(int bone) {
  return motiondata::MatrixAt(GetInterpolateSet(), currentFrame_, bone);
}

D3DXQUATERNION SubsetMotionSet::GetCurrentQuaternion(int bone) {
  return motiondata::RotationOf(GetInterpolateSet(), bone);
}

// A subset has no file of its own. UpdateXFileMotions calls this on every motion, and the subset
// follows its source's keys through GetInterpolateSet.
void SubsetMotionSet::UpdateFromFile() {}

int SubsetMotionSet::GetSubsetLength() {
  return static_cast<int>(static_cast<int64_t>(endFrame_) - startFrame_);
}
int SubsetMotionSet::GetSubsetStartFrame() { return startFrame_; }
int SubsetMotionSet::GetSourceMotionIndex() { return sourceIndex_; }

bool SubsetMotionSet::SaveChannel(VltFileSaver* saver) {
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  out.Marker(motionrecord::kSubsetMotion);
  out.Int(motionrecord::kSubsetSource, sourceIndex_);
  out.Int(motionrecord::kSubsetStart, startFrame_);
  out.Int(motionrecord::kSubsetEnd, endFrame_);
  SaveCommon(saver);
  return true;
}

bool SubsetMotionSet::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  vcodec::FileBlockReader in(loader);
  // The kind marker is consumed here, after LoadContent has only looked at it to choose this
  // class. Each value is read only when its tag is present; otherwise the value already held
  // stays, which is -1 for a new object.
  in.Has(motionrecord::kSubsetMotion);
  if (in.Has(motionrecord::kSubsetSource)) in.ReadInt(&sourceIndex_);
  if (in.Has(motionrecord::kSubsetStart)) in.ReadInt(&startFrame_);
  if (in.Has(motionrecord::kSubsetEnd)) in.ReadInt(&endFrame_);
  LoadCommon(loader, group);
  // Rebuild runs after LoadCommon, so the name it builds from the loaded bounds replaces any name
  // set during LoadCommon.
  Rebuild();
  return true;
}
