/*
 * Holds one byte flag per bone that marks the bone as dummy, plus an owned name, and stores both
 * as tagged records after the base channel's record. Reads and writes with a bone index out of
 * range are ignored or give 0. Loading replaces the flag array only when the file brings flags or
 * a different count.
 */
#include <cstring>
#include <string>
#include <vector>

#include "MotionDataParts.h"
#include "MotionDataRecordFormat.h"
#include "Vco_AdvancedMotionData.h"
#include "VltFileLoader.h"

using DummySet = Vco_AdvancedMotionData::DummySet;

DummySet::DummySet(Vlt_Channel* owner, int count, const char* name)
    : flags_(nullptr), count_(count > 0 ? count : 0), dummySetName_(motiondata::NewText(name)) {
  motiondata::Adopt(this, owner);
  // The array always has at least one byte, even for a count of 0, and every bone starts flagged
  // 1.
  flags_ = new uint8_t[count_ > 0 ? count_ : 1];
  std::memset(flags_, 1, count_);
}

DummySet::~DummySet() {
  delete[] flags_;
  delete[] dummySetName_;
}

int DummySet::GetDummyCount() { return count_; }
uint8_t DummySet::GetIsDummy(int bone) { return bone >= 0 && bone < count_ ? flags_[bone] : 0; }
void DummySet::SetIsDummy(int bone, uint8_t flag) {
  if (bone >= 0 && bone < count_) flags_[bone] = flag;
}
const char* DummySet::GetDummySetName() { return dummySetName_; }
void DummySet::SetDummySetName(const char* name) { motiondata::ReplaceText(&dummySetName_, name); }

char* DummySet::GetDummyFlagsText() {
  std::string text;
  // Only a flag equal to 1 counts as true, so flags {1, 2} give " true  false ". The caller owns
  // the returned copy and frees it with delete[].
  for (int i = 0; i < count_; ++i) text += flags_[i] == 1 ? " true " : " false ";
  return motiondata::NewText(text.c_str());
}

bool DummySet::SaveChannel(VltFileSaver* saver) {
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  out.Text(motionrecord::kDummySetName, dummySetName_ != nullptr ? dummySetName_ : "");
  out.Int(motionrecord::kDummyCount, count_);
  out.Block(motionrecord::kDummyFlags, flags_, static_cast<size_t>(count_));
  return true;
}

bool DummySet::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  vcodec::FileBlockReader in(loader);
  std::string name;
  if (in.Has(motionrecord::kDummySetName) && in.ReadText(&name)) SetDummySetName(name.c_str());
  // Without a count record the current count stands, so a file with neither a count nor flags
  // leaves the mask as it was.
  int32_t count = count_;
  if (in.Has(motionrecord::kDummyCount)) in.ReadInt(&count);
  std::vector<uint8_t> flags;
  const bool hasFlags = in.Has(motionrecord::kDummyFlags) && in.ReadData(&flags);
  // A differing count with no readable flags block ends at count 0, because the empty vector backs
  // nothing. A count of 5 with a 3-byte block keeps 3 flags.
  if (count != count_ || hasFlags) {
    // The count comes from the file: no more flags than the block holds are taken from it, and
    // a count the block cannot back is cut to what it holds, so that a damaged count never
    // makes a huge mask.
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) > flags.size()) count = static_cast<int32_t>(flags.size());
    uint8_t* replaced = new uint8_t[count > 0 ? count : 1];
    if (count > 0) std::memcpy(replaced, flags.data(), static_cast<size_t>(count));
    delete[] flags_;
    flags_ = replaced;
    count_ = count;
  }
  return true;
}
