/*
 * Keeps an animation envelope: keys of frame, value and linearity, sorted by frame with no two
 * keys on the same frame, plus a default value for when there are no keys. Every edit restores
 * that order, and so does every load: add, move, scale and shift. That lets the lookups
 * binary-search the keys. GetKeyBefore finds the key at or before a frame, and GetValue and
 * GetSlope blend that key with the next one. SaveChannel and LoadChannel put the default and the
 * keys in two tagged blocks after the base channel's own data.
 */
#include "Vco_EnvelopeChannel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AnimationRecordFormat.h"
#include "RecordBytes.h"
#include "Vexilon.h"
#include "VltFileBlocks.h"

struct EnvelopeKey {
  float frame;
  float value;
  float linearity;
};

// Owned by the channel through keys_. The default answers for an empty envelope and is the value
// every new key starts with.
struct EnvelopeKeys {
  std::vector<EnvelopeKey> keys;
  float defaultValue = 1.0f;

  // Any index outside the list, including -1 from a failed lookup, gives null, so callers can pass
  // such results on unchecked.
  EnvelopeKey* At(int index) {
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) return nullptr;
    return &keys[static_cast<size_t>(index)];
  }
  // The first key at or after the frame.
  size_t LowerBound(float frame) const {
    // Needs the keys sorted. For keys at 10 and 20, frame 15 or 20 gives 1, and frame 25 gives 2,
    // the end.
    return static_cast<size_t>(
        std::lower_bound(keys.begin(), keys.end(), frame,
                         [](const EnvelopeKey& k, float f) { return k.frame < f; }) -
        keys.begin());
  }
  // Sorted again after frames changed together; of keys that meet, the later in the old order
  // stays.
  void Resort() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const EnvelopeKey& a, const EnvelopeKey& b) { return a.frame < b.frame; });
    std::vector<EnvelopeKey> kept;
    for (const EnvelopeKey& k : keys) {
      // The stable sort leaves equal frames in their old order, so overwriting the last kept key
      // keeps the latest of them. Keys at 10 with value a and 10 with value b leave one key at 10
      // with value b.
      if (!kept.empty() && kept.back().frame == k.frame)
        kept.back() = k;
      else
        kept.push_back(k);
    }
    keys.swap(kept);
  }
};

Vco_EnvelopeChannel::Vco_EnvelopeChannel() : keys_(new EnvelopeKeys()) {
  SetChannelName("Envelope");
}

Vco_EnvelopeChannel::~Vco_EnvelopeChannel() { delete keys_; }

bool Vco_EnvelopeChannel::SaveChannel(VltFileSaver* saver) {
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  const animrecord::FieldBytes defaultValue = animrecord::FieldBytes().Float(keys_->defaultValue);
  out.Block(animrecord::kEnvelopeDefault.tag, defaultValue.data(), defaultValue.size());
  animrecord::FieldBytes keys;
  for (const EnvelopeKey& k : keys_->keys) keys.Float(k.frame).Float(k.value).Float(k.linearity);
  out.Block(animrecord::kEnvelopeKeys.tag, keys.data(), keys.size());
  return true;
}

bool Vco_EnvelopeChannel::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  // Reset first, so a record without these blocks loads as an empty envelope with default 1.0.
  keys_->keys.clear();
  keys_->defaultValue = 1.0f;
  vcodec::FileBlockReader in(loader);
  std::vector<uint8_t> data;
  if (in.Has(animrecord::kEnvelopeDefault.tag)) {
    if (!in.ReadData(&data) || data.size() != 4) return false;
    animrecord::FieldCursor r(data);
    // SetDefaultValue ignores a stored NaN or infinity, so the default stays 1.0.
    SetDefaultValue(r.Float());
  }
  if (in.Has(animrecord::kEnvelopeKeys.tag)) {
    if (!in.ReadData(&data) || data.size() % animrecord::kEnvelopeKeySize != 0) return false;
    animrecord::FieldCursor r(data);
    for (size_t i = 0; i < data.size() / animrecord::kEnvelopeKeySize; ++i) {
      EnvelopeKey k;
      k.frame = r.Float();
      k.value = r.Float();
      k.linearity = r.Float();
      // A key at no frame has no place on the curve.
      if (!std::isfinite(k.frame)) continue;
      // Linearity is held in 0 to 1: 1.7 becomes 1 and -0.2 becomes 0, while a non-finite one
      // becomes 1.
      k.linearity = std::isfinite(k.linearity) ? std::min(1.0f, std::max(0.0f, k.linearity)) : 1.0f;
      keys_->keys.push_back(k);
    }
    // Stored keys may come in any order or share frames; this restores the sorted, unique list.
    keys_->Resort();
  }
  return !in.Failed();
}

int Vco_EnvelopeChannel::GetKeyCount() { return static_cast<int>(keys_->keys.size()); }

float Vco_EnvelopeChannel::GetKeyFrame(int key) {
  const EnvelopeKey* k = keys_->At(key);
  return k != nullptr ? k->frame : 0.0f;
}

float Vco_EnvelopeChannel::GetKeyValue(int key) {
  const EnvelopeKey* k = keys_->At(key);
  return k != nullptr ? k->value : 0.0f;
}

bool Vco_EnvelopeChannel::RemoveKey(int key) {
  if (keys_->At(key) == nullptr) return false;
  keys_->keys.erase(keys_->keys.begin() + key);
  return true;
}

float Vco_EnvelopeChannel::GetKeyParameter(int key, int parameter) {
  const EnvelopeKey* k = keys_->At(key);
  if (k == nullptr || parameter != VCO_ENVELOPE_KEY_LINEARITY) return 0.0f;
  return k->linearity;
}

float Vco_EnvelopeChannel::GetFirstFrame() {
  return keys_->keys.empty() ? 0.0f : keys_->keys.front().frame;
}

float Vco_EnvelopeChannel::GetLastFrame() {
  return keys_->keys.empty() ? 0.0f : keys_->keys.back().frame;
}

void Vco_EnvelopeChannel::ClearKeys() { keys_->keys.clear(); }

void Vco_EnvelopeChannel::SetDefaultValue(float value) {
  if (std::isfinite(value)) keys_->defaultValue = value;
}

float Vco_EnvelopeChannel::GetDefaultValue() { return keys_->defaultValue; }

// Only a key less than one frame away is found, since distance starts at 1. With keys at 10 and
// 20, frame 10.4 gives 0 and frame 15 gives -1.
int Vco_EnvelopeChannel::FindKey(float frame) {
  const std::vector<EnvelopeKey>& keys = keys_->keys;
  if (keys.empty() || !std::isfinite(frame)) return -1;
  const size_t after = keys_->LowerBound(frame);
  int best = -1;
  float distance = 1.0f;
  // The nearest is one of the two keys around the frame; on a tie the earlier one.
  for (size_t i = after > 0 ? after - 1 : 0; i <= after && i < keys.size(); ++i) {
    const float d = std::fabs(keys[i].frame - frame);
    if (d < distance) {
      distance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// A key already at exactly this frame is returned with its value untouched. Otherwise a key with
// the default value and linearity 1 goes in at its sorted place. A non-finite frame gives -1.
int Vco_EnvelopeChannel::AddKey(float frame) {
  if (!std::isfinite(frame)) return -1;
  const size_t at = keys_->LowerBound(frame);
  std::vector<EnvelopeKey>& keys = keys_->keys;
  if (at < keys.size() && keys[at].frame == frame) return static_cast<int>(at);
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at),
              EnvelopeKey{frame, keys_->defaultValue, 1.0f});
  return static_cast<int>(at);
}

int Vco_EnvelopeChannel::AddKeyWithValue(float frame, float value) {
  // After a -1 from AddKey, SetKeyValue finds no key and does nothing. A key already at the frame
  // has its value overwritten.
  const int key = AddKey(frame);
  SetKeyValue(key, value);
  return key;
}

void Vco_EnvelopeChannel::SetKeyValue(int key, float value) {
  if (EnvelopeKey* k = keys_->At(key)) k->value = value;
}

// Takes the key out and puts it back at the new frame's sorted place, replacing any key already on
// that frame. With keys at 0, 10 and 20, moving key 0 to 15 gives 10, 15, 20 and returns 1.
int Vco_EnvelopeChannel::MoveKey(int key, float frame) {
  const EnvelopeKey* k = keys_->At(key);
  if (k == nullptr || !std::isfinite(frame)) return -1;
  EnvelopeKey moved = *k;
  moved.frame = frame;
  std::vector<EnvelopeKey>& keys = keys_->keys;
  keys.erase(keys.begin() + key);
  const size_t at = keys_->LowerBound(frame);
  if (at < keys.size() && keys[at].frame == frame)
    keys[at] = moved;
  else
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), moved);
  return static_cast<int>(at);
}

bool Vco_EnvelopeChannel::SetKeyParameter(int key, int parameter, float value) {
  EnvelopeKey* k = keys_->At(key);
  if (k == nullptr || parameter != VCO_ENVELOPE_KEY_LINEARITY || !std::isfinite(value))
    return false;
  k->linearity = std::min(1.0f, std::max(0.0f, value));
  return true;
}

// A negative factor reverses the order, and zero puts every key on frame 0; Resort repairs both.
// With factor 0, keys at 0, 10 and 20 become one key at 0 holding the old frame-20 key's value.
void Vco_EnvelopeChannel::ScaleFrames(float factor) {
  if (!std::isfinite(factor)) return;
  for (EnvelopeKey& k : keys_->keys) k.frame *= factor;
  keys_->Resort();
}

void Vco_EnvelopeChannel::ShiftFrames(float frames) {
  if (!std::isfinite(frames)) return;
  for (EnvelopeKey& k : keys_->keys) k.frame += frames;
  keys_->Resort();
}

float Vco_EnvelopeChannel::GetMinimumValue() {
  if (keys_->keys.empty()) return keys_->defaultValue;
  float least = keys_->keys.front().value;
  for (const EnvelopeKey& k : keys_->keys) least = std::min(least, k.value);
  return least;
}

float Vco_EnvelopeChannel::GetMaximumValue() {
  if (keys_->keys.empty()) return keys_->defaultValue;
  float most = keys_->keys.front().value;
  for (const EnvelopeKey& k : keys_->keys) most = std::max(most, k.value);
  return most;
}

// Gives the last key whose frame is at or before the frame, or -1 before the first key or for NaN.
// With keys at 10 and 20, frames 20 and 30 give 1, 15 gives 0, and 5 gives -1.
int Vco_EnvelopeChannel::GetKeyBefore(float frame) {
  if (std::isnan(frame)) return -1;
  const auto after = std::upper_bound(keys_->keys.begin(), keys_->keys.end(), frame,
                                      [](float f, const EnvelopeKey& k) { return f < k.frame; });
  return static_cast<int>(after - keys_->keys.begin()) - 1;
}

float Vco_EnvelopeChannel::GetSlope(float frame) {
  const int key = GetKeyBefore(frame);
  if (key < 0 || static_cast<size_t>(key) + 1 >= keys_->keys.size()) return 0.0f;
  const EnvelopeKey& a = keys_->keys[static_cast<size_t>(key)];
  const EnvelopeKey& b = keys_->keys[static_cast<size_t>(key) + 1];
  return (b.value - a.value) * a.linearity / (b.frame - a.frame);
}

// Outside the keys the curve holds the first or last key's value. Between key a and the next key
// b, it moves from a's value by the fraction of the way to b's frame, scaled by a's linearity.
// With a at frame 10, value 0, linearity 0.5 and b at frame 20, value 4, frame 15 gives 0 + 4 ×
// 0.5 × 0.5 = 1.
float Vco_EnvelopeChannel::GetValue(float frame) {
  const std::vector<EnvelopeKey>& keys = keys_->keys;
  if (keys.empty()) return keys_->defaultValue;
  const int key = GetKeyBefore(frame);
  if (key < 0) return keys.front().value;
  if (static_cast<size_t>(key) + 1 >= keys.size()) return keys.back().value;
  const EnvelopeKey& a = keys[static_cast<size_t>(key)];
  const EnvelopeKey& b = keys[static_cast<size_t>(key) + 1];
  const float f = (frame - a.frame) / (b.frame - a.frame);
  return a.value + (b.value - a.value) * f * a.linearity;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_EnvelopeChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Envelope", VCO_ENVELOPECHANNEL_GUID, VCO_ENVELOPECHANNEL_GUID,
                           0);
}
