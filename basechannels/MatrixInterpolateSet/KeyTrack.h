// One keyed track of a bone: key times in ticks, kept sorted, with their values; what sampling
// needs of them measured once when they change (times as floats, the inverse length of every
// segment, the arc of every rotation segment); and the cursor that lets forward playback find its
// keys without a search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "D3DXMath.h"

// A whole-matrix key, stored as its separated parts so that it interpolates like the others.
struct MatrixParts {
  D3DXVECTOR3 scale;
  D3DXQUATERNION rotation;
  D3DXVECTOR3 position;
};

inline const D3DXQUATERNION& RotationOf(const D3DXQUATERNION& q) { return q; }
inline const D3DXQUATERNION& RotationOf(const MatrixParts& m) { return m.rotation; }

template <typename T>
struct KeyTrack {
  static constexpr bool kRotates =
      std::is_same<T, D3DXQUATERNION>::value || std::is_same<T, MatrixParts>::value;

  // The keys. Whoever changes them directly calls Measure afterwards.
  std::vector<uint32_t> ticks;
  std::vector<T> values;
  // Measured from the keys: per key its time as a float, per segment (key i to i + 1) the
  // inverse of its length and, for rotations, its arc.
  std::vector<float> times;
  std::vector<float> inverseSpans;
  std::vector<D3DXSlerpArc> arcs;
  // The key at or before the time last located. Sampling state only: copies and saved records
  // do not depend on it.
  mutable uint32_t cursor = 0;

  bool empty() const { return ticks.empty(); }
  uint32_t size() const { return static_cast<uint32_t>(ticks.size()); }

  // A key at the time of an existing one replaces its value. Only the segments next to the key
  // are measured again, so that a track built key by key costs no quadratic time.
  void Insert(uint32_t tick, const T& value) {
    const size_t k =
        static_cast<size_t>(std::lower_bound(ticks.begin(), ticks.end(), tick) - ticks.begin());
    if (k < ticks.size() && ticks[k] == tick) {
      values[k] = value;
    } else {
      ticks.insert(ticks.begin() + static_cast<std::ptrdiff_t>(k), tick);
      values.insert(values.begin() + static_cast<std::ptrdiff_t>(k), value);
      times.insert(times.begin() + static_cast<std::ptrdiff_t>(k), static_cast<float>(tick));
      if (ticks.size() >= 2) {
        const auto s = static_cast<std::ptrdiff_t>(std::min(k, inverseSpans.size()));
        inverseSpans.insert(inverseSpans.begin() + s, 0.0f);
        if constexpr (kRotates) arcs.insert(arcs.begin() + s, D3DXSlerpArc{});
      }
    }
    if (k > 0) MeasureSegment(k - 1);
    MeasureSegment(k);
    cursor = 0;
  }

  void Clear() {
    ticks.clear();
    values.clear();
    Measure();
  }

  // Measures everything again, after the keys were changed directly.
  void Measure() {
    const size_t n = ticks.size();
    times.resize(n);
    for (size_t i = 0; i < n; ++i) times[i] = static_cast<float>(ticks[i]);
    inverseSpans.resize(n > 0 ? n - 1 : 0);
    if constexpr (kRotates) arcs.resize(n > 0 ? n - 1 : 0);
    for (size_t i = 0; i + 1 < n; ++i) MeasureSegment(i);
    cursor = 0;
  }

  // The key i at or before time t and the fraction f of the way to key i + 1; f is 0 on the
  // last key and before the first (which then holds). The track must not be empty.
  uint32_t Locate(float t, float* f) const {
    const uint32_t last = size() - 1;
    uint32_t i = cursor;
    // Forward playback stays in the segment it was in or moves to the next.
    if (i < last && times[i] <= t) {
      if (t >= times[i + 1]) {
        ++i;
        if (i < last && t >= times[i + 1]) i = Search(t, last);
      }
    } else {
      i = Search(t, last);
    }
    cursor = i;
    if (i >= last || !(t > times[i])) {
      *f = 0.0f;
      return i;
    }
    *f = (t - times[i]) * inverseSpans[i];
    return i;
  }

 private:
  void MeasureSegment(size_t i) {
    if (i + 1 >= ticks.size()) return;
    const float span = times[i + 1] - times[i];
    // Ticks far apart can round to one float time: such a segment is never entered.
    inverseSpans[i] = span > 0.0f ? 1.0f / span : 0.0f;
    if constexpr (kRotates)
      arcs[i] = D3DXQuaternionArc(&RotationOf(values[i]), &RotationOf(values[i + 1]));
  }

  // The last key at or before t; 0 before the first key, last after the last.
  uint32_t Search(float t, uint32_t last) const {
    if (!(t > times[0])) return 0;
    if (t >= times[last]) return last;
    return static_cast<uint32_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) -
           1;
  }
};
