// The text rules of the engine and its plug-ins, for 8-bit and 16-bit text alike:
// - A bounded copy names the destination's size in characters, terminator included. It keeps at
//   most size - 1 characters, always terminates (when size is not zero) and cuts silently. A null
//   source copies "", a null destination is left alone.
// - Names compare ignoring ASCII case, the same on every platform and locale. A null text equals
//   nothing, not even another null: a missing name never matches.
//
// Header-only: a plug-in or a program that does not link the engine uses it as it is.
#pragma once

#include <cstddef>

namespace vlt {

// The characters before the terminator; 0 for null.
template <class C>
size_t TextLength(const C* text) {
  size_t n = 0;
  if (text != nullptr)
    while (text[n] != 0) ++n;
  return n;
}

template <class C>
C AsciiLower(C c) {
  return (c >= C('A') && c <= C('Z')) ? C(c - C('A') + C('a')) : c;
}

// The source may overlap the destination when it lies at or after it.
template <class C>
void CopyText(C* out, size_t size, const C* text) {
  if (out == nullptr || size == 0) return;
  size_t i = 0;
  if (text != nullptr)
    for (; i + 1 < size && text[i] != 0; ++i) out[i] = text[i];
  out[i] = 0;
}

// Appends to the terminated text in out[size]; nothing when out holds no terminator.
template <class C>
void AppendText(C* out, size_t size, const C* text) {
  if (out == nullptr) return;
  size_t used = 0;
  while (used < size && out[used] != 0) ++used;
  if (used >= size) return;
  CopyText(out + used, size - used, text);
}

template <class C>
void AppendChar(C* out, size_t size, C c) {
  const C text[2] = {c, 0};
  AppendText(out, size, text);
}

// Whole texts equal ignoring ASCII case.
template <class C>
bool EqualNoCase(const C* a, const C* b) {
  if (a == nullptr || b == nullptr) return false;
  for (;; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
    if (*a == 0) return true;
  }
}

// The first n characters equal ignoring ASCII case (texts shorter than n compare whole).
template <class C>
bool EqualNoCaseN(const C* a, const C* b, size_t n) {
  if (a == nullptr || b == nullptr) return false;
  for (size_t i = 0; i < n; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace vlt
