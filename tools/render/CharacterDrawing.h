// Draws a posed character into a picture: the mesh shaded by a light from the viewer's upper
// left, with a depth buffer, and the skeleton over it. The view looks at the character from
// the front, turned a little to the side and from a little above; the framing (scale and
// centre) is chosen once from a box so that every frame of an animation is drawn alike.
#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

namespace render {

// What is drawn of one character in one pass.
struct Pose {
  const float* positions = nullptr;  // 3 per vertex
  uint32_t vertexCount = 0;
  const uint32_t* triangles = nullptr;  // 3 per triangle
  uint32_t triangleCount = 0;
  std::vector<float> joints;  // 3 per bone: the bones' world positions
  std::vector<int> parents;   // per bone, -1 for a root
};

class Framing {
 public:
  // Frames the box (minimum and maximum corners) into a picture of that size with a margin.
  Framing(const float* minimum, const float* maximum, int width, int height);
  // Picture x, y and depth (larger is farther, in pixels) of a point.
  void Project(const float* point, float* out) const;

 private:
  float scale_ = 1.0f;
  float centre_[3] = {0, 0, 0};
  float width_, height_;
};

void DrawPose(const Pose& pose, const Framing& framing, Picture* picture);

}  // namespace render
