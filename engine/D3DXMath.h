// The maths types and functions of the animation channels, with the conventions of the platform
// maths library the stored animations were made with: row vectors, matrices row-major with the
// translation in elements 12-14, quaternions x, y, z, w. Header-only, so the per-frame sampling
// code of every plug-in inlines them.
#pragma once

#include <cmath>
#include <cstdint>

struct D3DXVECTOR3 {
  float x, y, z;
};

struct D3DXQUATERNION {
  float x, y, z, w;
};

// 16 floats, row-major: m[row][column]; element 12 + i is m[3][i].
struct D3DXMATRIX {
  float m[4][4];

  float& operator()(int row, int column) { return m[row][column]; }
  float operator()(int row, int column) const { return m[row][column]; }
};

static_assert(sizeof(D3DXVECTOR3) == 12, "three floats");
static_assert(sizeof(D3DXQUATERNION) == 16, "four floats");
static_assert(sizeof(D3DXMATRIX) == 64, "sixteen floats");

// Result codes of D3DXMatrixDecompose, with the platform library's values.
constexpr int32_t D3DX_MATH_OK = 0;
constexpr int32_t D3DX_MATH_INVALIDCALL = static_cast<int32_t>(0x8876086Cu);

inline D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->m[r][c] = r == c ? 1.0f : 0.0f;
  return out;
}

inline D3DXMATRIX D3DXMatrixIdentityValue() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

inline D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  D3DXMatrixIdentity(out);
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

inline D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
  return out;
}

// out = a * b: with row vectors, a is applied first. out may be a or b.
inline D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

// The 2x2 minors of the upper two rows (s) and the lower two rows (c), from which both the
// determinant and the inverse are built.
struct D3DXMatrixMinors {
  float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
  float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

inline D3DXMatrixMinors D3DXMatrixMinorsOf(const float (&a)[4][4]) {
  return {a[0][0] * a[1][1] - a[1][0] * a[0][1], a[0][0] * a[1][2] - a[1][0] * a[0][2],
          a[0][0] * a[1][3] - a[1][0] * a[0][3], a[0][1] * a[1][2] - a[1][1] * a[0][2],
          a[0][1] * a[1][3] - a[1][1] * a[0][3], a[0][2] * a[1][3] - a[1][2] * a[0][3],
          a[2][0] * a[3][1] - a[3][0] * a[2][1], a[2][0] * a[3][2] - a[3][0] * a[2][2],
          a[2][0] * a[3][3] - a[3][0] * a[2][3], a[2][1] * a[3][2] - a[3][1] * a[2][2],
          a[2][1] * a[3][3] - a[3][1] * a[2][3], a[2][2] * a[3][3] - a[3][2] * a[2][3]};
}

inline float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  return D3DXMatrixMinorsOf(m->m).Determinant();
}

// The inverse, or null (out untouched) when the matrix is singular. determinant may be null.
inline D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  const float(&a)[4][4] = m->m;
  const D3DXMatrixMinors minors = D3DXMatrixMinorsOf(a);
  const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = minors;
  const float det = minors.Determinant();
  if (determinant != nullptr) *determinant = det;
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  const float k = 1.0f / det;
  D3DXMATRIX r;
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
  *out = r;
  return out;
}

// The rotation matrix of a unit quaternion.
inline D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  D3DXMatrixIdentity(out);
  out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out->m[0][1] = 2.0f * (x * y + z * w);
  out->m[0][2] = 2.0f * (x * z - y * w);
  out->m[1][0] = 2.0f * (x * y - z * w);
  out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out->m[1][2] = 2.0f * (y * z + x * w);
  out->m[2][0] = 2.0f * (x * z + y * w);
  out->m[2][1] = 2.0f * (y * z - x * w);
  out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

// The quaternion of the rotation in the upper 3x3 of m, which must be orthonormal. Of q and -q,
// the branch taken decides which one comes out.
inline D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  const float(&a)[4][4] = m->m;
  const float trace = a[0][0] + a[1][1] + a[2][2];
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    out->w = 0.25f * s;
    out->x = (a[1][2] - a[2][1]) / s;
    out->y = (a[2][0] - a[0][2]) / s;
    out->z = (a[0][1] - a[1][0]) / s;
  } else if (a[0][0] > a[1][1] && a[0][0] > a[2][2]) {
    const float s = std::sqrt(1.0f + a[0][0] - a[1][1] - a[2][2]) * 2.0f;
    out->x = 0.25f * s;
    out->y = (a[0][1] + a[1][0]) / s;
    out->z = (a[2][0] + a[0][2]) / s;
    out->w = (a[1][2] - a[2][1]) / s;
  } else if (a[1][1] > a[2][2]) {
    const float s = std::sqrt(1.0f + a[1][1] - a[0][0] - a[2][2]) * 2.0f;
    out->y = 0.25f * s;
    out->x = (a[0][1] + a[1][0]) / s;
    out->z = (a[1][2] + a[2][1]) / s;
    out->w = (a[2][0] - a[0][2]) / s;
  } else {
    const float s = std::sqrt(1.0f + a[2][2] - a[0][0] - a[1][1]) * 2.0f;
    out->z = 0.25f * s;
    out->x = (a[2][0] + a[0][2]) / s;
    out->y = (a[1][2] + a[2][1]) / s;
    out->w = (a[0][1] - a[1][0]) / s;
  }
  return out;
}

inline float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// The unit quaternion in q's direction; the zero quaternion stays zero.
inline D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float length = std::sqrt(D3DXQuaternionDot(q, q));
  if (length == 0.0f) {
    *out = D3DXQUATERNION{0.0f, 0.0f, 0.0f, 0.0f};
    return out;
  }
  const float k = 1.0f / length;
  *out = D3DXQUATERNION{q->x * k, q->y * k, q->z * k, q->w * k};
  return out;
}

// The rotation a followed by the rotation b (the Hamilton product b * a).
inline D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                              const D3DXQUATERNION* b) {
  const D3DXQUATERNION r{b->w * a->x + b->x * a->w + b->y * a->z - b->z * a->y,
                         b->w * a->y - b->x * a->z + b->y * a->w + b->z * a->x,
                         b->w * a->z + b->x * a->y - b->y * a->x + b->z * a->w,
                         b->w * a->w - b->x * a->x - b->y * a->y - b->z * a->z};
  *out = r;
  return out;
}

// The inverse rotation (conjugate over the squared norm); zero stays zero.
inline D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float n = D3DXQuaternionDot(q, q);
  const float k = n == 0.0f ? 0.0f : 1.0f / n;
  *out = D3DXQUATERNION{-q->x * k, -q->y * k, -q->z * k, q->w * k};
  return out;
}

// The arc between two rotations, measured once so that interpolating along it needs no inverse
// cosine: its angle (0 for rotations too close for the sine to be precise, which are then
// blended linearly), the inverse sine of the angle, and -1 when the second quaternion must be
// negated to take the shorter arc.
struct D3DXSlerpArc {
  float angle;
  float inverseSine;
  float sign;
};

// acos(x) for x in [0, 1] by the polynomial of Abramowitz and Stegun (4.4.46), within 2e-8
// there: the blender measures an arc for every bone it blends, where the library's inverse
// cosine and sine would cost more than the rest of the blend.
inline float D3DXArcCosineOfUnit(float x) {
  const float p =
      1.5707963050f +
      x * (-0.2145988016f +
           x * (0.0889789874f +
                x * (-0.0501743046f +
                     x * (0.0308918810f +
                          x * (-0.0170881256f + x * (0.0066700901f + x * -0.0012624911f))))));
  return std::sqrt(1.0f - x) * p;
}

inline D3DXSlerpArc D3DXQuaternionArc(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  float cosine = D3DXQuaternionDot(a, b);
  float sign = 1.0f;
  if (cosine < 0.0f) {
    cosine = -cosine;
    sign = -1.0f;
  }
  if (!(cosine < 0.9999f)) return D3DXSlerpArc{0.0f, 0.0f, sign};
  // The sine of the angle from its cosine; (1 - c)(1 + c) keeps its precision near c = 1.
  const float sine = std::sqrt((1.0f - cosine) * (1.0f + cosine));
  return D3DXSlerpArc{D3DXArcCosineOfUnit(cosine), 1.0f / sine, sign};
}

// sin(x) for x in [0, pi/2], by its series to x^11: within 6e-8 there.
inline float D3DXSineOfArc(float x) {
  constexpr float k3 = 1.0f / 6.0f, k5 = 1.0f / 20.0f, k7 = 1.0f / 42.0f, k9 = 1.0f / 72.0f,
                  k11 = 1.0f / 110.0f;
  const float x2 = x * x;
  return x * (1.0f -
              x2 * k3 * (1.0f - x2 * k5 * (1.0f - x2 * k7 * (1.0f - x2 * k9 * (1.0f - x2 * k11)))));
}

// Spherical interpolation along a measured arc from a (t = 0) to b (t = 1).
inline D3DXQUATERNION* D3DXQuaternionSlerpOnArc(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                                const D3DXQUATERNION* b, const D3DXSlerpArc& arc,
                                                float t) {
  float ka = 1.0f - t;
  float kb = t;
  if (arc.angle != 0.0f) {
    ka = D3DXSineOfArc(ka * arc.angle) * arc.inverseSine;
    kb = D3DXSineOfArc(kb * arc.angle) * arc.inverseSine;
  }
  kb *= arc.sign;
  *out = D3DXQUATERNION{ka * a->x + kb * b->x, ka * a->y + kb * b->y, ka * a->z + kb * b->z,
                        ka * a->w + kb * b->w};
  return out;
}

// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc: b is taken as -b
// when the two lie more than 90 degrees apart in four dimensions. Nearly equal quaternions are
// interpolated linearly, where the sine would lose its precision.
inline D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                           const D3DXQUATERNION* b, float t) {
  return D3DXQuaternionSlerpOnArc(out, a, b, D3DXQuaternionArc(a, b), t);
}

inline float D3DXVec3Length(const D3DXVECTOR3* v) {
  return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

inline D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b,
                                 float t) {
  *out = D3DXVECTOR3{a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z)};
  return out;
}

// The point v (w = 1) through m, divided by the resulting w.
inline D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                                           const D3DXMATRIX* m) {
  const float(&a)[4][4] = m->m;
  const float w = v->x * a[0][3] + v->y * a[1][3] + v->z * a[2][3] + a[3][3];
  const float k = w == 0.0f ? 0.0f : 1.0f / w;
  *out = D3DXVECTOR3{(v->x * a[0][0] + v->y * a[1][0] + v->z * a[2][0] + a[3][0]) * k,
                     (v->x * a[0][1] + v->y * a[1][1] + v->z * a[2][1] + a[3][1]) * k,
                     (v->x * a[0][2] + v->y * a[1][2] + v->z * a[2][2] + a[3][2]) * k};
  return out;
}

// The direction v (w = 0) through the upper 3x3 of m.
inline D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                                            const D3DXMATRIX* m) {
  const float(&a)[4][4] = m->m;
  *out = D3DXVECTOR3{v->x * a[0][0] + v->y * a[1][0] + v->z * a[2][0],
                     v->x * a[0][1] + v->y * a[1][1] + v->z * a[2][1],
                     v->x * a[0][2] + v->y * a[1][2] + v->z * a[2][2]};
  return out;
}

// Splits m into scale, rotation and translation, so that scale, then rotate, then translate
// gives m back. A mirroring matrix (negative determinant) gets a negative scale on every axis
// and a proper rotation. D3DX_MATH_INVALIDCALL when an axis has no length; the outputs are
// then scale and translation, with the identity rotation.
// The scale and translation that D3DXMatrixDecompose gives, for callers that take the rotation
// from elsewhere and need not pay for it.
inline void D3DXMatrixDecomposeScaleTranslation(D3DXVECTOR3* outScale, D3DXVECTOR3* outTranslation,
                                                const D3DXMATRIX* m) {
  const float(&a)[4][4] = m->m;
  *outTranslation = D3DXVECTOR3{a[3][0], a[3][1], a[3][2]};
  float s[3];
  for (int r = 0; r < 3; ++r)
    s[r] = std::sqrt(a[r][0] * a[r][0] + a[r][1] * a[r][1] + a[r][2] * a[r][2]);
  const float det3 = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (det3 < 0.0f)
    for (float& v : s) v = -v;
  *outScale = D3DXVECTOR3{s[0], s[1], s[2]};
}

inline int32_t D3DXMatrixDecompose(D3DXVECTOR3* outScale, D3DXQUATERNION* outRotation,
                                   D3DXVECTOR3* outTranslation, const D3DXMATRIX* m) {
  const float(&a)[4][4] = m->m;
  D3DXMatrixDecomposeScaleTranslation(outScale, outTranslation, m);
  const float s[3] = {outScale->x, outScale->y, outScale->z};
  if (s[0] == 0.0f || s[1] == 0.0f || s[2] == 0.0f) {
    *outRotation = D3DXQUATERNION{0.0f, 0.0f, 0.0f, 1.0f};
    return D3DX_MATH_INVALIDCALL;
  }
  D3DXMATRIX rotation;
  D3DXMatrixIdentity(&rotation);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) rotation.m[r][c] = a[r][c] / s[r];
  D3DXQuaternionRotationMatrix(outRotation, &rotation);
  return D3DX_MATH_OK;
}

// scale, then rotate, then translate, without centres: the rows of the rotation scaled by the
// scale, the translation in the last row. The per-frame path of the animation channels.
inline D3DXMATRIX* D3DXMatrixComposeSRT(D3DXMATRIX* out, const D3DXVECTOR3* scale,
                                        const D3DXQUATERNION* rotation,
                                        const D3DXVECTOR3* translation) {
  // Computed in locals and stored once: writing elements one by one and reading them back
  // stalls on the stores.
  const float x = rotation->x, y = rotation->y, z = rotation->z, w = rotation->w;
  const float sx = scale->x, sy = scale->y, sz = scale->z;
  const D3DXMATRIX m{{{sx * (1.0f - 2.0f * (y * y + z * z)), sx * 2.0f * (x * y + z * w),
                       sx * 2.0f * (x * z - y * w), 0.0f},
                      {sy * 2.0f * (x * y - z * w), sy * (1.0f - 2.0f * (x * x + z * z)),
                       sy * 2.0f * (y * z + x * w), 0.0f},
                      {sz * 2.0f * (x * z + y * w), sz * 2.0f * (y * z - x * w),
                       sz * (1.0f - 2.0f * (x * x + y * y)), 0.0f},
                      {translation->x, translation->y, translation->z, 1.0f}}};
  *out = m;
  return out;
}

// The transformation Sc^-1 * SR^-1 * S * SR * Sc * Rc^-1 * R * Rc * T of the platform library:
// scaling about scalingCenter along the axes of scalingRotation, rotation about rotationCenter,
// then translation. Every pointer but out may be null, meaning no centre, no scaling rotation,
// scale 1, no rotation, no translation.
inline D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                            const D3DXQUATERNION* scalingRotation,
                                            const D3DXVECTOR3* scaling,
                                            const D3DXVECTOR3* rotationCenter,
                                            const D3DXQUATERNION* rotation,
                                            const D3DXVECTOR3* translation) {
  const D3DXVECTOR3 one{1.0f, 1.0f, 1.0f};
  const D3DXVECTOR3 zero{0.0f, 0.0f, 0.0f};
  const D3DXQUATERNION none{0.0f, 0.0f, 0.0f, 1.0f};
  const D3DXVECTOR3& s = scaling != nullptr ? *scaling : one;
  const D3DXQUATERNION& r = rotation != nullptr ? *rotation : none;
  const D3DXVECTOR3& t = translation != nullptr ? *translation : zero;
  if (scalingCenter == nullptr && scalingRotation == nullptr && rotationCenter == nullptr)
    return D3DXMatrixComposeSRT(out, &s, &r, &t);

  const D3DXVECTOR3& sc = scalingCenter != nullptr ? *scalingCenter : zero;
  const D3DXVECTOR3& rc = rotationCenter != nullptr ? *rotationCenter : zero;
  D3DXMATRIX result, step;
  D3DXMatrixTranslation(&result, -sc.x, -sc.y, -sc.z);
  if (scalingRotation != nullptr) {
    D3DXQUATERNION inverse;
    D3DXQuaternionInverse(&inverse, scalingRotation);
    D3DXMatrixMultiply(&result, &result, D3DXMatrixRotationQuaternion(&step, &inverse));
  }
  D3DXMatrixMultiply(&result, &result, D3DXMatrixScaling(&step, s.x, s.y, s.z));
  if (scalingRotation != nullptr)
    D3DXMatrixMultiply(&result, &result, D3DXMatrixRotationQuaternion(&step, scalingRotation));
  D3DXMatrixMultiply(&result, &result,
                     D3DXMatrixTranslation(&step, sc.x - rc.x, sc.y - rc.y, sc.z - rc.z));
  D3DXMatrixMultiply(&result, &result, D3DXMatrixRotationQuaternion(&step, &r));
  D3DXMatrixMultiply(&result, &result,
                     D3DXMatrixTranslation(&step, rc.x + t.x, rc.y + t.y, rc.z + t.z));
  *out = result;
  return out;
}
