// What a matrix interpolate set holds, behind the exported class's one data pointer: its bones
// with their keyed tracks, the playing settings and the current frame.
#pragma once

#include <string>
#include <vector>

#include "KeyTrack.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vexilon.h"

struct InterpolateBone {
  std::string name;
  KeyTrack<D3DXQUATERNION> rotation;
  KeyTrack<D3DXVECTOR3> scale;
  KeyTrack<D3DXVECTOR3> position;
  // When a bone has matrix keys they are its whole transform; its other tracks are not used.
  KeyTrack<MatrixParts> matrix;
  int32_t parent = -1;
  bool dummy = false;
  bool noMovement = false;
  // The last sampling: its rotation, and the tick of the rotation key it came from (or none).
  D3DXQUATERNION lastRotation{0.0f, 0.0f, 0.0f, 1.0f};
  int64_t lastRotationKeyTick = -1;

  bool HasKeys() const {
    return !rotation.empty() || !scale.empty() || !position.empty() || !matrix.empty();
  }
};

struct MatrixInterpolateSetData {
  std::vector<InterpolateBone> bones;
  float startFrame = 0.0f;
  float endFrame = 0.0f;
  float timeScale = 1.0f;
  float timeShift = 0.0f;
  float currentFrame = 0.0f;
  bool looping = false;
  bool linear = false;
  bool localChild = true;
  Vlt_Channel* tickChannel = nullptr;  // the engine's unique tick count channel, not owned

  InterpolateBone* Bone(int index) {
    if (index < 0 || static_cast<size_t>(index) >= bones.size()) return nullptr;
    return &bones[static_cast<size_t>(index)];
  }
};
