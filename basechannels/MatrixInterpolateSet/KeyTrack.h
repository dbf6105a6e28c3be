// One keyed track of a bone: key times in ticks, kept sorted, with their values, and the cursor
// that lets forward playback find its keys without a search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <typename T>
struct KeyTrack {
  std::vector<uint32_t> ticks;
  std::vector<T> values;
  // The key at or before the time last located. Sampling state only: copies and saved records
  // ignore it.
  mutable uint32_t cursor = 0;

  bool empty() const { return ticks.empty(); }
  uint32_t size() const { return static_cast<uint32_t>(ticks.size()); }

  // A key at the time of an existing one replaces its value.
  void Insert(uint32_t tick, const T& value) {
    const auto at = std::lower_bound(ticks.begin(), ticks.end(), tick);
    const auto index = at - ticks.begin();
    if (at != ticks.end() && *at == tick) {
      values[static_cast<size_t>(index)] = value;
      return;
    }
    ticks.insert(at, tick);
    values.insert(values.begin() + index, value);
  }

  void Clear() {
    ticks.clear();
    values.clear();
    cursor = 0;
  }

  // The key i at or before time t and the fraction f of the way to key i + 1; f is 0 on the
  // last key and before the first (which then holds). The track must not be empty.
  uint32_t Locate(float t, float* f) const {
    const uint32_t last = size() - 1;
    *f = 0.0f;
    if (!(t > static_cast<float>(ticks[0]))) return cursor = 0;
    if (t >= static_cast<float>(ticks[last])) return cursor = last;
    uint32_t i = cursor < last ? cursor : 0;
    if (static_cast<float>(ticks[i]) <= t) {
      // Forward playback moves at most a key or two per frame.
      int steps = 0;
      while (static_cast<float>(ticks[i + 1]) <= t && steps < 4) ++i, ++steps;
      if (static_cast<float>(ticks[i + 1]) <= t) i = Search(t);
    } else {
      i = Search(t);
    }
    cursor = i;
    const float t0 = static_cast<float>(ticks[i]);
    *f = (t - t0) / (static_cast<float>(ticks[i + 1]) - t0);
    return i;
  }

 private:
  // The last key at or before t, for ticks[0] < t < ticks[last].
  uint32_t Search(float t) const {
    const auto after = std::upper_bound(ticks.begin(), ticks.end(), t, [](float v, uint32_t k) {
      return v < static_cast<float>(k);
    });
    return static_cast<uint32_t>(after - ticks.begin()) - 1;
  }
};
