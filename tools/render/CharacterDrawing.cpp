/*
 * Draws a character pose into a palette-indexed picture. SetPalette fills three fixed colours and
 * a ramp of shades of the mesh colour. Framing rotates a bounding box's eight corners into the
 * fixed view and picks one scale and centre that fit the box inside the margins. DrawPose projects
 * every vertex through that framing, fills triangles with a depth buffer and a flat shade per
 * face, and then draws the skeleton on top without depth. The same Framing is used for mesh and
 * joints, so they line up.
 */
#include "CharacterDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {
namespace {

// The view: turned 30 degrees about the vertical axis, then tilted 15 degrees down.
constexpr float kYaw = 0.5235988f;
// 15 degrees in radians, matching the 30 degrees of kYaw.
constexpr float kPitch = 0.2617994f;
constexpr float kMargin = 0.08f;  // of the picture's smaller side, on every edge

// Turns about the vertical axis by kYaw, then tilts about the horizontal axis by kPitch. Only x
// and y feed the picture, and z is the depth.
void Rotate(const float* p, float* out) {
  const float cy = std::cos(kYaw), sy = std::sin(kYaw);
  const float cp = std::cos(kPitch), sp = std::sin(kPitch);
  const float x = p[0] * cy - p[2] * sy;
  const float z = p[0] * sy + p[2] * cy;
  out[0] = x;
  out[1] = p[1] * cp - z * sp;
  out[2] = p[1] * sp + z * cp;
}

// A picture coordinate as an integer; points far outside (or not numbers) land far outside.
int ToPixel(float value) {
  // Written as a negated test so that NaN also takes the far negative value.
  if (!(value > -1e6f)) return -1000000;
  if (value > 1e6f) return 1000000;
  return static_cast<int>(std::floor(value));
}

// Integer line stepping that plots only pixels inside the picture. The 65536-step cap ends a line
// toward a point that ToPixel placed up to a million pixels away.
void Line(Picture* picture, int x0, int y0, int x1, int y1, uint8_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (int steps = 0; steps < 1 << 16; ++steps) {
    if (x0 >= 0 && y0 >= 0 && x0 < picture->width && y0 < picture->height) {
      picture->At(x0, y0) = colour;
    }
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace

void Picture::SetPalette(const float* meshColour) {
  // The first three palette entries are fixed RGB triples, and the shade ramp follows from
  // kFirstShade.
  const uint8_t fixed[9] = {36, 40, 48, 255, 208, 64, 255, 96, 48};
  std::copy(fixed, fixed + 9, palette.begin());
  for (int i = 0; i < kShadeCount; ++i) {
    // Light runs from 0.15 for the first shade to 1.0 for the last. A mesh channel of 1.0 gives 38
    // in the first shade and 255 in the last.
    const float light = 0.15f + 0.85f * static_cast<float>(i) / (kShadeCount - 1);
    for (int c = 0; c < 3; ++c) {
      const float value = std::clamp(meshColour[c], 0.0f, 1.0f) * light * 255.0f;
      palette[(kFirstShade + i) * 3 + c] = static_cast<uint8_t>(std::lround(value));
    }
  }
}

Framing::Framing(const float* minimum, const float* maximum, int width, int height)
    : width_(static_cast<float>(width)), height_(static_cast<float>(height)) {
  float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
  float hi[3] = {-lo[0], -lo[1], 0};
  for (int corner = 0; corner < 8; ++corner) {
    const float p[3] = {corner & 1 ? maximum[0] : minimum[0], corner & 2 ? maximum[1] : minimum[1],
                        corner & 4 ? maximum[2] : minimum[2]};
    float r[3];
    Rotate(p, r);
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], r[k]);
      hi[k] = std::max(hi[k], r[k]);
    }
  }
  // Both axes keep the same margin, 8% of the smaller side. For a 200 by 100 picture with spans 2
  // and 1, the margin is 8 and the scale is min(184 / 2, 84 / 1) = 84.
  const float margin = kMargin * std::min(width_, height_);
  // The floor keeps a box that is flat in the view from dividing by zero.
  const float spanX = std::max(hi[0] - lo[0], 1e-6f);
  const float spanY = std::max(hi[1] - lo[1], 1e-6f);
  scale_ = std::min((width_ - 2 * margin) / spanX, (height_ - 2 * margin) / spanY);
  centre_[0] = (lo[0] + hi[0]) / 2;
  centre_[1] = (lo[1] + hi[1]) / 2;
}

void Framing::Project(const float* point, float* out) const {
  float r[3];
  Rotate(point, r);
  // The box's centre lands on the picture's centre. Picture y grows downward, so view y is
  // subtracted.
  out[0] = width_ / 2 + (r[0] - centre_[0]) * scale_;
  out[1] = height_ / 2 - (r[1] - centre_[1]) * scale_;
  // Depth in the same scale as x and y, so that face normals come out right.
  out[2] = r[2] * scale_;
}

void DrawPose(const Pose& pose, const Framing& framing, Picture* picture) {
  const int w = picture->width, h = picture->height;
  std::vector<float> projected(static_cast<size_t>(pose.vertexCount) * 3);
  for (uint32_t v = 0; v < pose.vertexCount; ++v) {
    framing.Project(pose.positions + v * 3, &projected[v * 3]);
  }
  // Depths start at the largest float, and a smaller z is nearer.
  std::vector<float> depth(static_cast<size_t>(w) * h, std::numeric_limits<float>::max());
  // Light from the viewer's upper left; both sides of a triangle are lit alike.
  const float light[3] = {-0.40f, 0.55f, -0.73f};
  for (uint32_t t = 0; t < pose.triangleCount; ++t) {
    const float* a = &projected[pose.triangles[t * 3] * 3];
    const float* b = &projected[pose.triangles[t * 3 + 1] * 3];
    const float* c = &projected[pose.triangles[t * 3 + 2] * 3];
    const float area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    // Triangles with no projected area, edge-on or degenerate, are skipped before the division by
    // area.
    if (std::fabs(area) < 1e-12f) continue;
    // The face normal in view space (picture y points down, so it is flipped back).
    const float e1[3] = {b[0] - a[0], a[1] - b[1], (b[2] - a[2]) * 1.0f};
    const float e2[3] = {c[0] - a[0], a[1] - c[1], (c[2] - a[2]) * 1.0f};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                  e1[0] * e2[1] - e1[1] * e2[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const float lambert =
        length > 0 ? std::fabs(n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / length : 0;
    const float intensity = lambert >= 0.0f ? std::min(1.0f, 0.25f + 0.75f * lambert) : 0.25f;
    // Intensity runs from 0.25 up to 1, scaled onto the shade count and clamped to the ramp's
    // indices.
    const uint8_t shade = static_cast<uint8_t>(
        kFirstShade +
        std::clamp(static_cast<int>(intensity * (kShadeCount - 1)), 0, kShadeCount - 1));
    const int x0 = std::max(0, ToPixel(std::min({a[0], b[0], c[0]})));
    // The box around the triangle is widened by one pixel and clipped to the picture.
    const int x1 = std::min(w - 1, ToPixel(std::max({a[0], b[0], c[0]})) + 1);
    const int y0 = std::max(0, ToPixel(std::min({a[1], b[1], c[1]})));
    const int y1 = std::min(h - 1, ToPixel(std::max({a[1], b[1], c[1]})) + 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Barycentric weights at the pixel centre, divided by the signed area, so the inside test
        // holds for either winding.
        const float wa = ((b[0] - px) * (c[1] - py) - (b[1] - py) * (c[0] - px)) / area;
        const float wb = ((c[0] - px) * (a[1] - py) - (c[1] - py) * (a[0] - px)) / area;
        const float wc = 1.0f - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const float z = wa * a[2] + wb * b[2] + wc * c[2];
        float& nearest = depth[static_cast<size_t>(y) * w + x];
        if (z >= nearest) continue;
        nearest = z;
        picture->At(x, y) = shade;
      }
    }
  }
  // The skeleton over the mesh: a line from every bone to its parent, a dot on every joint.
  const size_t bones = pose.parents.size();
  std::vector<float> joints(bones * 3);
  for (size_t i = 0; i < bones; ++i) framing.Project(&pose.joints[i * 3], &joints[i * 3]);
  for (size_t i = 0; i < bones; ++i) {
    // A negative or out-of-range parent, as for a root bone, draws no line.
    const int parent = pose.parents[i];
    if (parent < 0 || static_cast<size_t>(parent) >= bones) continue;
    Line(picture, ToPixel(joints[i * 3]), ToPixel(joints[i * 3 + 1]), ToPixel(joints[parent * 3]),
         ToPixel(joints[parent * 3 + 1]), kBone);
  }
  // The joint dots are drawn after all lines, so a dot stays visible where lines cross it.
  for (size_t i = 0; i < bones; ++i) {
    const int cx = ToPixel(joints[i * 3]), cy = ToPixel(joints[i * 3 + 1]);
    for (int y = cy - 1; y <= cy + 1; ++y) {
      for (int x = cx - 1; x <= cx + 1; ++x) {
        if (x >= 0 && y >= 0 && x < w && y < h) picture->At(x, y) = kJoint;
      }
    }
  }
}

}  // namespace render
