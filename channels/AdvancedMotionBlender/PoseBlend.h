// The blender's pose maths over plain records: each playing motion that drives a bone gives one
// record (its sampled matrix split into scale and translation, its rotation as a quaternion, its
// weight and its priority); the records of one priority fold into one, and the priorities are
// then laid over each other from the lowest up. Header-only, so that the per-bone path inlines
// it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "D3DXMath.h"

// One contributing motion for one bone. The sampled matrix itself is not kept: only its scale
// and translation are blended, and a copy of it would cost more than the rest of the record.
struct MotionContribution {
  D3DXQUATERNION rotation;
  D3DXVECTOR3 translation;
  D3DXVECTOR3 scale;
  float weight;
  int32_t priority;
};

// The record of a motion's sampled matrix and rotation. Scale and translation come from the
// matrix; its rotation is the motion's own quaternion, not the decomposition's, which may pick
// the opposite sign.
inline void MakeContribution(MotionContribution* out, const D3DXMATRIX& matrix,
                             const D3DXQUATERNION& rotation, float weight, int32_t priority) {
  out->rotation = rotation;
  D3DXMatrixDecomposeScaleTranslation(&out->scale, &out->translation, &matrix);
  out->weight = weight;
  out->priority = priority;
}

// B over A by t: translation and scale linearly, rotation along the shorter arc; the weight of
// the result is the mean of the two. Its priority is A's.
inline void MergeContributions(MotionContribution* a, const MotionContribution& b, float t) {
  D3DXVec3Lerp(&a->translation, &a->translation, &b.translation, t);
  D3DXVec3Lerp(&a->scale, &a->scale, &b.scale, t);
  D3DXQuaternionSlerp(&a->rotation, &a->rotation, &b.rotation, t);
  a->weight = (a->weight + b.weight) * 0.5f;
}

// Ascending by priority, and by weight within a priority. The lists are a few records long: an
// insertion sort, which also keeps records equal in both keys in their order.
inline void SortContributions(MotionContribution* records, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    const MotionContribution moving = records[i];
    size_t j = i;
    while (j > 0 && (records[j - 1].priority > moving.priority ||
                     (records[j - 1].priority == moving.priority &&
                      records[j - 1].weight > moving.weight))) {
      records[j] = records[j - 1];
      --j;
    }
    records[j] = moving;
  }
}

// Folds each priority into its first record, from the lightest record up: each next record of
// the priority pulls the running result towards itself by its share of the two weights. Answers
// the number of records left, one per priority, at the front of the array. The records must be
// sorted.
inline size_t FoldPriorities(MotionContribution* records, size_t count) {
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (kept > 0 && records[kept - 1].priority == records[i].priority) {
      MotionContribution& a = records[kept - 1];
      const MotionContribution& b = records[i];
      const float t = b.weight == 0.0f ? 0.0f : b.weight / (a.weight + b.weight);
      MergeContributions(&a, b, t);
    } else {
      if (kept != i) records[kept] = records[i];
      ++kept;
    }
  }
  return kept;
}

// Lays each priority over the ones below it by its own weight, unclamped: a weight of 1 hides
// what lies below, 0 leaves it, and above 1 extrapolates. The result is in the first record.
inline void LayerPriorities(MotionContribution* records, size_t count) {
  for (size_t i = 1; i < count; ++i) MergeContributions(&records[0], records[i], records[i].weight);
}

// The blended matrix of the records (which it reorders and overwrites): scale, then rotation,
// then translation. At least one record.
inline D3DXMATRIX BlendContributions(MotionContribution* records, size_t count) {
  SortContributions(records, count);
  LayerPriorities(records, FoldPriorities(records, count));
  D3DXMATRIX out;
  D3DXMatrixTransformation(&out, nullptr, nullptr, &records[0].scale, nullptr, &records[0].rotation,
                           &records[0].translation);
  return out;
}
