// The maths functions against their defining properties and against results of the platform
// library recorded by hand; the comparison on many random inputs runs where that library exists
// (tests/engine/D3DXOracleTest.cpp).
#include "D3DXMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

constexpr float kTolerance = 1e-5f;

// Draws each component uniformly from [-1, 1] and normalizes the result into a unit quaternion. A
// draw whose squared length is under 1e-3 is replaced by the identity, so the normalization never
// divides by a length near zero.
D3DXQUATERNION RandomRotation(std::mt19937& rng) {
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  D3DXQUATERNION q{d(rng), d(rng), d(rng), d(rng)};
  if (D3DXQuaternionDot(&q, &q) < 1e-3f) q = D3DXQUATERNION{0, 0, 0, 1};
  return *D3DXQuaternionNormalize(&q, &q);
}

// Compares element by element. The failure message prints the row and column as two adjacent
// digits, so "element 30" means row 3, column 0.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "element " << r << c;
}

// q and -q are the same rotation.
void ExpectSameRotation(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float tolerance) {
  // Unit quaternions of one rotation have a dot product of +1 or -1, so comparing its absolute
  // value with 1 accepts either sign.
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&a, &b)), 1.0f, tolerance);
}

TEST(D3DXMathTest, RecordedResultsOfThePlatformLibrary) {
  const D3DXQUATERNION identity{0, 0, 0, 1};
  // A quarter turn about Y: the Y and W components are sin 45° and cos 45°.
  const D3DXQUATERNION quarterY{0, 0.7071068f, 0, 0.7071068f};
  const D3DXQUATERNION negated{0, -0.7071068f, 0, -0.7071068f};
  // The negated target is the same rotation. The expected half-way result is identical for both
  // targets, so the slerp must turn the negated one onto the shorter arc.
  for (const D3DXQUATERNION& to : {quarterY, negated}) {
    D3DXQUATERNION half;
    D3DXQuaternionSlerp(&half, &identity, &to, 0.5f);
    EXPECT_NEAR(half.x, 0.0f, kTolerance);
    // Half of a quarter turn is 45° about Y, which gives (0, sin 22.5°, 0, cos 22.5°) ≈ (0,
    // 0.382683, 0, 0.923880).
    EXPECT_NEAR(half.y, 0.382683f, kTolerance);
    EXPECT_NEAR(half.z, 0.0f, kTolerance);
    EXPECT_NEAR(half.w, 0.923880f, kTolerance);
  }

  const D3DXVECTOR3 scale{2, 2, 2}, translation{1, 2, 3};
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, nullptr, nullptr, &scale, nullptr, &quarterY, &translation);
  // Row-vector layout: the quarter turn sends x to -z and z to x, each row is scaled by 2, and the
  // translation sits in the fourth row.
  const D3DXMATRIX expected{{{0, 0, -2, 0}, {0, 2, 0, 0}, {2, 0, 0, 0}, {1, 2, 3, 1}}};
  ExpectMatrixNear(m, expected, kTolerance);

  D3DXVECTOR3 s, t;
  D3DXQUATERNION r;
  // Decomposing the matrix just built must return the parts that built it, with the rotation
  // compared up to sign.
  ASSERT_EQ(D3DXMatrixDecompose(&s, &r, &t, &m), D3DX_MATH_OK);
  EXPECT_NEAR(s.x, 2.0f, kTolerance);
  EXPECT_NEAR(s.y, 2.0f, kTolerance);
  EXPECT_NEAR(s.z, 2.0f, kTolerance);
  ExpectSameRotation(r, quarterY, kTolerance);
  EXPECT_NEAR(t.x, 1.0f, kTolerance);
  EXPECT_NEAR(t.y, 2.0f, kTolerance);
  EXPECT_NEAR(t.z, 3.0f, kTolerance);
}

TEST(D3DXMathTest, DecomposeRebuildsEveryMatrixIncludingMirrors) {
  // A fixed seed makes every failing case repeat. Each axis gets its own random sign, so about
  // half the matrices are mirrors.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> magnitude(0.1f, 4.0f), offset(-50.0f, 50.0f);
  std::uniform_int_distribution<int> sign(0, 1);
  for (int i = 0; i < 500; ++i) {
    const D3DXQUATERNION rotation = RandomRotation(rng);
    const D3DXVECTOR3 scale{magnitude(rng) * (sign(rng) ? -1 : 1),
                            magnitude(rng) * (sign(rng) ? -1 : 1),
                            magnitude(rng) * (sign(rng) ? -1 : 1)};
    const D3DXVECTOR3 translation{offset(rng), offset(rng), offset(rng)};
    D3DXMATRIX m;
    D3DXMatrixTransformation(&m, nullptr, nullptr, &scale, nullptr, &rotation, &translation);

    D3DXVECTOR3 s, t;
    D3DXQUATERNION r;
    ASSERT_EQ(D3DXMatrixDecompose(&s, &r, &t, &m), D3DX_MATH_OK);
    // A mirror keeps its sign: the determinant of the parts is that of the matrix.
    EXPECT_EQ(s.x * s.y * s.z < 0, scale.x * scale.y * scale.z < 0);
    EXPECT_NEAR(D3DXQuaternionDot(&r, &r), 1.0f, 1e-4f);
    D3DXMATRIX rebuilt;
    // A mirror can be split into parts in more than one way, so the parts are checked by
    // rebuilding the matrix rather than by comparing s with scale.
    D3DXMatrixTransformation(&rebuilt, nullptr, nullptr, &s, nullptr, &r, &t);
    ExpectMatrixNear(rebuilt, m, 1e-4f);
  }
}

TEST(D3DXMathTest, DecomposeRefusesAnAxisOfNoLength) {
  D3DXMATRIX m;
  // A zero Y scale gives the matrix an axis of no length. The translation is set to a known value
  // to see what Decompose still writes.
  D3DXMatrixScaling(&m, 1, 0, 1);
  m(3, 0) = 5;
  D3DXVECTOR3 s, t;
  D3DXQUATERNION r;
  // Decompose must refuse this matrix, yet the test still expects the translation taken from the
  // fourth row and a rotation whose w is 1.
  EXPECT_EQ(D3DXMatrixDecompose(&s, &r, &t, &m), D3DX_MATH_INVALIDCALL);
  EXPECT_EQ(t.x, 5.0f);
  EXPECT_EQ(r.w, 1.0f);
}

TEST(D3DXMathTest, QuaternionAndMatrixAreOneRotation) {
  std::mt19937 rng(11);
  for (int i = 0; i < 500; ++i) {
    const D3DXQUATERNION q = RandomRotation(rng);
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &q);
    D3DXQUATERNION back;
    // Round trip from quaternion to matrix and back, compared up to sign.
    D3DXQuaternionRotationMatrix(&back, &m);
    ExpectSameRotation(back, q, 1e-4f);
    // Rotating a vector by the product equals rotating by one and then the other.
    const D3DXQUATERNION p = RandomRotation(rng);
    D3DXQUATERNION pq;
    D3DXQuaternionMultiply(&pq, &q, &p);
    D3DXMATRIX mp, mpq, product;
    D3DXMatrixRotationQuaternion(&mp, &p);
    D3DXMatrixRotationQuaternion(&mpq, &pq);
    // With row vectors, m * mp rotates by q first and then by p. The test therefore requires
    // Multiply(q, p) to stand for that same order.
    D3DXMatrixMultiply(&product, &m, &mp);
    ExpectMatrixNear(mpq, product, 1e-4f);
  }
}

TEST(D3DXMathTest, InverseUndoesTheMatrixAndRefusesASingularOne) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> d(-2.0f, 2.0f);
  const D3DXMATRIX identity = D3DXMatrixIdentityValue();
  for (int i = 0; i < 200; ++i) {
    D3DXMATRIX m;
    for (auto& row : m.m)
      for (float& v : row) v = d(rng);
    float det = 0;
    D3DXMATRIX inverse;
    // Matrices that Inverse reports as singular return null and are skipped. For all others, the
    // determinant written through the out parameter must equal D3DXMatrixDeterminant.
    if (D3DXMatrixInverse(&inverse, &det, &m) == nullptr) continue;
    EXPECT_NEAR(det, D3DXMatrixDeterminant(&m), 1e-4f);
    if (std::fabs(det) < 0.05f) continue;  // badly conditioned: float precision is not the point
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &m, &inverse);
    // The looser bound allows for inverse entries that grow as 1/det, up to about 20 here.
    ExpectMatrixNear(product, identity, 1e-3f);
  }
  D3DXMATRIX singular;
  // The zero Z scale makes the matrix singular.
  D3DXMatrixScaling(&singular, 1, 1, 0);
  D3DXMATRIX untouched = identity;
  float det = 1;
  EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
  EXPECT_EQ(det, 0.0f);
  // On refusal the output keeps its identity contents exactly (tolerance 0), while det is set to 0
  // even though it started at 1.
  ExpectMatrixNear(untouched, identity, 0);
}

TEST(D3DXMathTest, SlerpEndsStaysUnitAndTakesTheShorterArc) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  for (int i = 0; i < 300; ++i) {
    const D3DXQUATERNION a = RandomRotation(rng);
    D3DXQUATERNION b = RandomRotation(rng);
    // The cases cycle through identical, opposite and random pairs.
    if (i % 3 == 0) b = a;                                       // identical
    if (i % 3 == 1) b = D3DXQUATERNION{-a.x, -a.y, -a.z, -a.w};  // opposite: the same rotation
    D3DXQUATERNION at0, at1, mid;
    D3DXQuaternionSlerp(&at0, &a, &b, 0.0f);
    D3DXQuaternionSlerp(&at1, &a, &b, 1.0f);
    D3DXQuaternionSlerp(&mid, &a, &b, d(rng));
    ExpectSameRotation(at0, a, 1e-5f);
    ExpectSameRotation(at1, b, 1e-5f);
    // Every interpolated result must stay unit length.
    EXPECT_NEAR(D3DXQuaternionDot(&mid, &mid), 1.0f, 1e-4f);
    // On the shorter arc the midpoint lies no farther from a than b does.
    EXPECT_GE(std::fabs(D3DXQuaternionDot(&mid, &a)), std::fabs(D3DXQuaternionDot(&a, &b)) - 1e-5f);
  }
}

// The slerp avoids trigonometry per call; it must still agree with the formula computed in
// double precision.
TEST(D3DXMathTest, SlerpAgreesWithTheExactFormula) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  double worst = 0;
  for (int i = 0; i < 20000; ++i) {
    const D3DXQUATERNION a = RandomRotation(rng);
    const D3DXQUATERNION b = RandomRotation(rng);
    const float t = d(rng);
    D3DXQUATERNION ours;
    D3DXQuaternionSlerp(&ours, &a, &b, t);
    double cosine = D3DXQuaternionDot(&a, &b), sign = 1;
    if (cosine < 0) cosine = -cosine, sign = -1;
    // Reference weights are computed in double. Below cosine 0.9999 (an angle of about 0.014
    // radians) they fall back to the linear weights 1 - t and t, because dividing by sin(angle)
    // loses precision there.
    double ka = 1 - t, kb = t;
    if (cosine < 0.9999) {
      const double angle = std::acos(cosine);
      ka = std::sin((1 - t) * angle) / std::sin(angle);
      kb = std::sin(t * angle) / std::sin(angle);
    }
    // A negative cosine flips b through its weight, so the reference also takes the shorter arc.
    kb *= sign;
    const double exact[4] = {ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z,
                             ka * a.w + kb * b.w};
    const float got[4] = {ours.x, ours.y, ours.z, ours.w};
    for (int k = 0; k < 4; ++k) worst = std::max(worst, std::fabs(exact[k] - got[k]));
  }
  // The largest absolute component difference over all 20000 pairs must stay below 2e-6.
  EXPECT_LT(worst, 2e-6);
}

TEST(D3DXMathTest, TransformationWithCentresIsTheProductOfItsSteps) {
  const D3DXVECTOR3 scalingCenter{1, 2, 3}, scaling{2, 3, 4}, rotationCenter{-1, 0, 2},
      translation{5, 6, 7};
  // A 45° turn about Z: sin 22.5° and cos 22.5°.
  const D3DXQUATERNION scalingRotation{0, 0, 0.3826834f, 0.9238795f};
  // (0.5, 0.5, 0.5, 0.5) is a 120° turn about the (1, 1, 1) diagonal.
  const D3DXQUATERNION rotation{0.5f, 0.5f, 0.5f, 0.5f};
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, &scalingCenter, &scalingRotation, &scaling, &rotationCenter,
                           &rotation, &translation);
  // A point at the scaling centre is not moved by the scaling; one at the rotation centre is
  // not moved by the rotation.
  D3DXMATRIX scaleOnly;
  D3DXMatrixTransformation(&scaleOnly, &scalingCenter, &scalingRotation, &scaling, nullptr, nullptr,
                           nullptr);
  D3DXVECTOR3 p;
  // The scaling centre must map to itself.
  D3DXVec3TransformCoord(&p, &scalingCenter, &scaleOnly);
  EXPECT_NEAR(p.x, 1, kTolerance);
  EXPECT_NEAR(p.y, 2, kTolerance);
  EXPECT_NEAR(p.z, 3, kTolerance);
  D3DXMATRIX rotateOnly;
  D3DXMatrixTransformation(&rotateOnly, nullptr, nullptr, nullptr, &rotationCenter, &rotation,
                           nullptr);
  D3DXVec3TransformCoord(&p, &rotationCenter, &rotateOnly);
  EXPECT_NEAR(p.x, -1, kTolerance);
  EXPECT_NEAR(p.y, 0, kTolerance);
  EXPECT_NEAR(p.z, 2, kTolerance);
  D3DXMATRIX moveOnly, expected;
  D3DXMatrixTranslation(&moveOnly, 5, 6, 7);
  // With row vectors the leftmost matrix acts first: scale about its centre, then rotate about its
  // centre, then translate.
  D3DXMatrixMultiply(&expected, &scaleOnly, &rotateOnly);
  D3DXMatrixMultiply(&expected, &expected, &moveOnly);
  ExpectMatrixNear(m, expected, 1e-4f);
}

}  // namespace
