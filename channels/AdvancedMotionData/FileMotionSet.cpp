#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "MotionImport.h"
#include "Vco_AdvancedMotionData.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vco_EnvelopeChannel.h"
#include "VltFileLoader.h"
#include "platform/Platform.h"

using FileMotionSet = Vco_AdvancedMotionData::FileMotionSet;

namespace {

// Ticks of 1/4800 s to seconds: the float nearest to 1/4800.
constexpr float kSecondsPerTick = 0.00020833334f;
constexpr float kFramesPerSecond = 25.0f;

// The question a reload asks when the animation's length changed.
constexpr const char kReplaceEnvelopeQuestion[] =
    "Should the envelope be replaced by a new one? \n"
    "This is recommended if the length of the animation has changed. \n"
    "If you select no the envelope range will be adjusted and the keyframes \n"
    "will be squashed or stretched to fit the new length.";

}  // namespace

FileMotionSet::FileMotionSet(Vlt_Channel* owner)
    : MotionSet(owner),
      interpolateSet_(nullptr),
      filePath_(nullptr),
      fileTimeLow_(0),
      fileTimeHigh_(0) {}

FileMotionSet::FileMotionSet(Vlt_Channel* owner, Vco_DX8_MatrixInterpolateSet* set)
    : FileMotionSet(owner) {
  interpolateSet_ = set;
  MeasureLength();
  currentFrame_ = 0.0f;
  if (interpolateSet_ != nullptr) interpolateSet_->SetEndFrame(lengthFrames_);
  AddStartKey();
  if (envelope_ != nullptr) {
    const int end = envelope_->AddKey(std::trunc(lengthFrames_));
    envelope_->SetKeyValue(end, 1.0f);
  }
}

FileMotionSet::~FileMotionSet() {
  delete interpolateSet_;
  delete[] filePath_;
}

void FileMotionSet::MeasureLength() {
  uint32_t maxTicks = 0;
  const int bones = interpolateSet_ != nullptr ? interpolateSet_->GetMatrixCount() : 0;
  for (int bone = 0; bone < bones; ++bone) {
    const uint32_t ticks = interpolateSet_->GetHighestFrameOfQueternion(bone);
    if (ticks > maxTicks) maxTicks = ticks;
  }
  lengthSeconds_ = static_cast<float>(maxTicks) * kSecondsPerTick;
  lengthFrames_ = lengthSeconds_ * kFramesPerSecond;
}

bool FileMotionSet::HasFrameSource() { return true; }
bool FileMotionSet::HasOwnTimeline() { return true; }
Vco_DX8_MatrixInterpolateSet* FileMotionSet::GetInterpolateSet() { return interpolateSet_; }

D3DXMATRIX FileMotionSet::GetCurrentMatrix(int bone) {
  return motiondata::MatrixAt(GetInterpolateSet(), currentFrame_, bone);
}

D3DXQUATERNION FileMotionSet::GetCurrentQuaternion(int bone) {
  return motiondata::RotationOf(GetInterpolateSet(), bone);
}

void FileMotionSet::UpdateFromFile() {
  if (filePath_ == nullptr) return;
  uint32_t low = 0;
  uint32_t high = 0;
  // A file that cannot be opened has no time to compare: it is not reloaded.
  if (!motionimport::ReadFileTime(filePath_, &low, &high)) return;
  if (high > fileTimeHigh_ || (high == fileTimeHigh_ && low > fileTimeLow_)) {
    const std::string path = filePath_;  // the reload replaces filePath_
    ReloadFromFile(path.c_str());
  }
}

void FileMotionSet::SetSourceFile(const char* path, uint32_t timeLow, uint32_t timeHigh) {
  motiondata::ReplaceText(&filePath_, path);
  fileTimeLow_ = timeLow;
  fileTimeHigh_ = timeHigh;
}

void FileMotionSet::ReloadFromFile(const char* path) {
  Vco_DX8_MatrixInterpolateSet* set = motionimport::ImportMotionKeys(this, path);
  if (set == nullptr) return;  // the motion stays as it was
  uint32_t low = 0;
  uint32_t high = 0;
  motionimport::ReadFileTime(path, &low, &high);
  SetSourceFile(path, low, high);
  delete interpolateSet_;
  interpolateSet_ = set;

  const float oldSeconds = lengthSeconds_;
  MeasureLength();
  currentFrame_ = 0.0f;
  // The new set gets the motion's end whatever the answer: otherwise it would keep the end its
  // import gave it.
  interpolateSet_->SetEndFrame(lengthFrames_);
  if (!(std::fabs(static_cast<double>(lengthSeconds_) - static_cast<double>(oldSeconds)) > 0.001))
    return;

  const vplat::Answer answer = vplat::messageBox(nullptr, kReplaceEnvelopeQuestion, "",
                                                 vplat::Buttons::YesNo, vplat::Icon::Question);
  if (answer == vplat::Answer::Yes) {
    loopStartMarker_ = loopEndMarker_ = thirdMarker_ = -1.0f;
    if (envelope_ != nullptr) {
      envelope_->ClearKeys();
      AddStartKey();
      envelope_->AddKey(lengthFrames_);
    }
    return;
  }

  // Keep the envelope, squashed or stretched: the end key goes to the new end, each set marker
  // and its key to the marker's frame scaled by the change. A motion that had no length cannot
  // be scaled: its markers stay.
  const bool scalable = oldSeconds > 0.0f;
  const float ratio = scalable ? lengthSeconds_ / oldSeconds : 1.0f;
  std::vector<std::pair<float, float>> moves;  // key frame from, to
  moves.emplace_back(oldSeconds * kFramesPerSecond, lengthFrames_);
  for (float* marker : {&loopStartMarker_, &loopEndMarker_, &thirdMarker_}) {
    if (!scalable || !IsMarkerSet(*marker)) continue;
    const float from = *marker;
    *marker = std::floor(*marker * ratio);
    moves.emplace_back(from, *marker);
  }
  if (envelope_ == nullptr) return;
  // Keys are kept sorted and addressed by index, so each is found again by its frame just
  // before it moves; moving the outermost first keeps a moved key from landing on one that has
  // yet to move.
  std::sort(moves.begin(), moves.end(), [ratio](const auto& a, const auto& b) {
    return ratio >= 1.0f ? a.first > b.first : a.first < b.first;
  });
  for (const auto& move : moves) {
    const int key = envelope_->FindKey(move.first);
    if (key >= 0) envelope_->MoveKey(key, move.second);
  }
}

bool FileMotionSet::SaveChannel(VltFileSaver* saver) {
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  out.Marker(motionrecord::kFileMotion);
  out.Marker(motionrecord::kFileSet);
  if (interpolateSet_ != nullptr) interpolateSet_->SaveChannel(saver);
  const size_t size = filePath_ != nullptr ? std::strlen(filePath_) + 1 : 0;
  out.Int(motionrecord::kFilePathSize, static_cast<int32_t>(size));
  out.Block(motionrecord::kFilePath, filePath_, size);
  uint8_t time[8];
  vcodec::PutU32(time, fileTimeLow_);
  vcodec::PutU32(time + 4, fileTimeHigh_);
  out.Block(motionrecord::kFileTime, time, sizeof(time));
  SaveCommon(saver);
  return true;
}

bool FileMotionSet::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  vcodec::FileBlockReader in(loader);
  in.Has(motionrecord::kFileMotion);
  if (in.Has(motionrecord::kFileSet)) {
    auto* set = static_cast<Vco_DX8_MatrixInterpolateSet*>(
        motiondata::CreateChannel(engine, VCO_MATRIXINTERPOLATESET_GUID));
    if (set != nullptr) {
      set->LoadChannel(loader, group);
      delete interpolateSet_;
      interpolateSet_ = set;
    }
  }
  int32_t pathSize = 0;
  if (in.Has(motionrecord::kFilePathSize)) in.ReadInt(&pathSize);
  std::string path;
  if (in.Has(motionrecord::kFilePath) && in.ReadText(&path))
    SetSourceFile(pathSize > 0 ? path.c_str() : nullptr, fileTimeLow_, fileTimeHigh_);
  if (in.Has(motionrecord::kFileTime)) {
    std::vector<uint8_t> time;
    if (in.ReadData(&time)) {
      time.resize(8);  // a shorter block gives its bytes, zero-filled
      fileTimeLow_ = vcodec::GetU32(time.data());
      fileTimeHigh_ = vcodec::GetU32(time.data() + 4);
    }
  }
  LoadCommon(loader, group);
  MeasureLength();
  if (interpolateSet_ != nullptr) interpolateSet_->SetEndFrame(lengthFrames_);
  return true;
}
