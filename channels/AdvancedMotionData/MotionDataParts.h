// What the classes of the motion data plug-in share: the module and engine an object belongs to,
// owned texts, channels created by type, and type tests.
#pragma once

#include <cstring>

#include "EngineInterface.h"
#include "VltGuid.h"
#include "Vlt_Channel.h"

namespace motiondata {

// Objects the channel makes belong to its engine and its module (which gives their type), not to
// whichever engine or plug-in was initialised last.
inline void Adopt(DllInterface* object, const DllInterface* owner) {
  if (owner == nullptr) return;
  object->engine = owner->engine;
  object->dllInstance = owner->dllInstance;
}

// A copy of the text on the heap (deleted with delete[]); null for null.
inline char* NewText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

inline void ReplaceText(char** field, const char* text) {
  char* copy = NewText(text);  // first: text may be the field itself
  delete[] * field;
  *field = copy;
}

// A channel of that type through the engine, outside any group; null when it cannot be made.
inline Vlt_Channel* CreateChannel(EngineInterface* engine, const GUID& type) {
  return engine != nullptr ? engine->InitChannelFromType(type, nullptr, false) : nullptr;
}

inline bool HasType(Vlt_Channel* channel, const GUID& type) {
  return channel != nullptr && VltGuidEqual(channel->GetChannelType().typeGuid, type);
}
inline bool HasBaseType(Vlt_Channel* channel, const GUID& type) {
  return channel != nullptr && VltGuidEqual(channel->GetChannelType().baseGuid, type);
}

}  // namespace motiondata

#include <cmath>
#include <cstdint>

#include "Vco_DX8_MatrixInterpolateSet.h"
#include "VltBytes.h"
#include "VltFileBlocks.h"
#include "VltFileSaver.h"

namespace motiondata {

// Wraps a frame into a range the way a playing motion runs round: a frame above high comes back
// by whole lengths into (low, high], one below low into [low, high); high itself stays. A range
// without length (high not above low), or a frame that is not a finite number, holds low.
inline float WrapFrame(float frame, float low, float high) {
  const float length = high - low;
  if (!(length > 0.0f) || !std::isfinite(frame) || !std::isfinite(length)) return low;
  // Whole lengths at once: stepping one length at a time never ends for a frame so large that
  // subtracting a length leaves it unchanged.
  if (frame > high) {
    const float rest = std::fmod(frame - low, length);
    frame = rest == 0.0f ? high : low + rest;
  }
  if (frame < low) {
    const float rest = std::fmod(frame - low, length);  // in (-length, 0]
    frame = rest < 0.0f ? low + rest + length : low;
  }
  return frame;
}

inline void WriteFloat(vcodec::FileBlockWriter<VltFileSaver>& out, const char* tag, float value) {
  uint8_t bytes[4];
  vcodec::PutF32(bytes, value);
  out.Block(tag, bytes, sizeof(bytes));
}

// After a consumed tag: a four-byte float (a shorter block gives its bytes zero-filled).
inline bool ReadFloat(vcodec::FileBlockReader& in, float* value) {
  int32_t bits = 0;
  if (!in.ReadInt(&bits)) return false;
  uint8_t bytes[4];
  vcodec::PutI32(bytes, bits);
  *value = vcodec::GetF32(bytes);
  return true;
}

// A bone's pose from the keys a motion plays, or the identity when it plays none.
inline D3DXMATRIX MatrixAt(Vco_DX8_MatrixInterpolateSet* set, float frame, int bone) {
  return set != nullptr ? set->GetMatrixFromTime(frame, bone) : D3DXMatrixIdentityValue();
}
inline D3DXQUATERNION RotationOf(Vco_DX8_MatrixInterpolateSet* set, int bone) {
  return set != nullptr ? set->GetCurrentSlerpQuaterion(bone)
                        : D3DXQUATERNION{0.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace motiondata
