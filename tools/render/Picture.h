// An indexed-colour picture: every pixel is an index into a palette of 256 colours. Characters
// are drawn straight into indices (one ramp of shades for the mesh, fixed entries for the
// background and the skeleton), so that PNG and GIF frames need no colour quantisation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

enum PaletteEntry : uint8_t {
  kBackground = 0,
  kBone = 1,
  kJoint = 2,
  kFirstShade = 3,  // kFirstShade..255: the mesh colour from dark to full light
};
constexpr int kShadeCount = 256 - kFirstShade;

struct Picture {
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBackground) {}
  int width;
  int height;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};  // RGB per entry

  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  // The palette for a mesh of this colour (RGB, 0..1): background, skeleton, shades.
  void SetPalette(const float* meshColour);
};

}  // namespace render
