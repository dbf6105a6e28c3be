/*
 * Gives every motion an envelope made through the owner's engine, an owned name, three frame
 * markers that start unset at -1, and a current frame wrapped into the motion's length. Derived
 * motions store and load these shared parts through SaveCommon and LoadCommon after their own
 * records, in the same order on both sides.
 */
#include <cmath>

#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "Vco_AdvancedMotionData.h"
#include "Vco_EnvelopeChannel.h"
#include "VltFileLoader.h"

using MotionSet = Vco_AdvancedMotionData::MotionSet;

MotionSet::MotionSet(Vlt_Channel* owner)
    : loopStartMarker_(-1.0f),
      loopEndMarker_(-1.0f),
      thirdMarker_(-1.0f),
      lengthSeconds_(0.0f),
      lengthFrames_(0.0f),
      currentFrame_(0.0f),
      envelope_(nullptr),
      motionName_(nullptr) {
  motiondata::Adopt(this, owner);
  // The envelope may be null when the engine cannot make one, and each method here checks for
  // that.
  envelope_ = static_cast<Vco_EnvelopeChannel*>(
      motiondata::CreateChannel(engine, VCO_ENVELOPECHANNEL_GUID));
}

MotionSet::~MotionSet() {
  delete envelope_;
  delete[] motionName_;
}

void MotionSet::SetMotionName(const char* name) { motiondata::ReplaceText(&motionName_, name); }
const char* MotionSet::GetMotionName() { return motionName_; }
Vco_EnvelopeChannel* MotionSet::GetEnvelope() { return envelope_; }

float MotionSet::GetEnvelopeWeight() {
  if (envelope_ == nullptr) return 0.0f;
  const float weight = envelope_->GetValue(currentFrame_);
  // The weight is clamped to [0, 1], so 1.4 gives 1, and both -0.2 and NaN give 0.
  if (!(weight > 0.0f)) return 0.0f;  // NaN too
  return weight < 1.0f ? weight : 1.0f;
}

void MotionSet::SetCurrentFrame(float frame) {
  // With a length of 50 frames, frame 60 wraps to 10 and frame -5 to 45. A motion of length 0
  // stays at frame 0.
  currentFrame_ = motiondata::WrapFrame(frame, 0.0f, lengthFrames_);
}

bool MotionSet::HasFrameSource() { return false; }
bool MotionSet::HasOwnTimeline() { return false; }

void MotionSet::AddStartKey() {
  if (envelope_ == nullptr) return;
  const int key = envelope_->AddKey(0.0f);
  envelope_->SetKeyValue(key, 1.0f);
  // The start key has full weight, value 1 at frame 0, and its parameter 0 is set to 1 as well.
  envelope_->SetKeyParameter(key, 0, 1.0f);
}

void MotionSet::SaveCommon(VltFileSaver* saver) {
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  if (envelope_ != nullptr) {
    out.Marker(motionrecord::kEnvelope);
    envelope_->SaveChannel(saver);
  }
  out.Text(motionrecord::kMotionName, motionName_ != nullptr ? motionName_ : "");
  motiondata::WriteFloat(out, motionrecord::kLoopStart, loopStartMarker_);
  motiondata::WriteFloat(out, motionrecord::kLoopEnd, loopEndMarker_);
  motiondata::WriteFloat(out, motionrecord::kThirdMarker, thirdMarker_);
}

void MotionSet::LoadCommon(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  vcodec::FileBlockReader in(loader);
  // A loaded envelope replaces the current one only when it could be created; otherwise the old
  // envelope and its keys stay.
  if (in.Has(motionrecord::kEnvelope)) {
    auto* envelope = static_cast<Vco_EnvelopeChannel*>(
        motiondata::CreateChannel(engine, VCO_ENVELOPECHANNEL_GUID));
    if (envelope != nullptr) {
      envelope->LoadChannel(loader, group);
      delete envelope_;
      envelope_ = envelope;
    }
  }
  std::string name;
  if (in.Has(motionrecord::kMotionName) && in.ReadText(&name)) SetMotionName(name.c_str());
  if (in.Has(motionrecord::kLoopStart)) motiondata::ReadFloat(in, &loopStartMarker_);
  if (in.Has(motionrecord::kLoopEnd)) motiondata::ReadFloat(in, &loopEndMarker_);
  if (in.Has(motionrecord::kThirdMarker)) motiondata::ReadFloat(in, &thirdMarker_);
}
