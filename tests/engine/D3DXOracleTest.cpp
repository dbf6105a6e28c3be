// Our maths functions beside the platform's own maths library on many random inputs. The
// library is resolved at run time (under Wine it is Wine's built-in d3dx9_43.dll); where it
// cannot be loaded the tests skip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "D3DXMath.h"
#include "platform/Platform.h"

namespace {

#if defined(_WIN32)
// Pointers into the loaded library must use its calling convention: __stdcall where _WIN32 is
// defined, the default convention elsewhere.
#define ORACLE_API __stdcall
#else
#define ORACLE_API
#endif

using SlerpFn = D3DXQUATERNION*(ORACLE_API*)(D3DXQUATERNION*, const D3DXQUATERNION*,
                                             const D3DXQUATERNION*, float);
using DecomposeFn = int32_t(ORACLE_API*)(D3DXVECTOR3*, D3DXQUATERNION*, D3DXVECTOR3*,
                                         const D3DXMATRIX*);
using TransformationFn = D3DXMATRIX*(ORACLE_API*)(D3DXMATRIX*, const D3DXVECTOR3*,
                                                  const D3DXQUATERNION*, const D3DXVECTOR3*,
                                                  const D3DXVECTOR3*, const D3DXQUATERNION*,
                                                  const D3DXVECTOR3*);
using MultiplyFn = D3DXMATRIX*(ORACLE_API*)(D3DXMATRIX*, const D3DXMATRIX*, const D3DXMATRIX*);
using InverseFn = D3DXMATRIX*(ORACLE_API*)(D3DXMATRIX*, float*, const D3DXMATRIX*);
using QuaternionFromMatrixFn = D3DXQUATERNION*(ORACLE_API*)(D3DXQUATERNION*, const D3DXMATRIX*);
using MatrixFromQuaternionFn = D3DXMATRIX*(ORACLE_API*)(D3DXMATRIX*, const D3DXQUATERNION*);
using QuaternionMultiplyFn = D3DXQUATERNION*(ORACLE_API*)(D3DXQUATERNION*, const D3DXQUATERNION*,
                                                          const D3DXQUATERNION*);

// Largest differences allowed: float results of the same formulas in another order, and the
// slerp of nearly equal quaternions, where either side may fall back to a linear blend.
constexpr float kMatrixTolerance = 2e-4f;
// Both bounds are absolute, per component or element.
constexpr float kQuaternionTolerance = 2e-4f;

// One library handle is shared by the whole suite. SetUpTestSuite loads it once, TearDownTestSuite
// frees it, and SetUp skips each test when the load failed.
class D3DXOracleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = vplat::loadModule("d3dx9_43.dll"); }
  static void TearDownTestSuite() {
    if (library_ != nullptr) vplat::freeModule(library_);
    // Cleared so that the static holds no handle that has already been freed.
    library_ = nullptr;
  }

  void SetUp() override {
    if (library_ == nullptr) GTEST_SKIP() << "the platform maths library is not present";
  }

  template <typename Fn>
  static Fn Find(const char* name) {
    void* address = vplat::findExport(library_, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Fn>(address);
  }

  // Same construction as the plain tests: uniform components, with the identity used below squared
  // length 1e-3, then normalized.
  static D3DXQUATERNION RandomRotation(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    D3DXQUATERNION q{d(rng), d(rng), d(rng), d(rng)};
    if (D3DXQuaternionDot(&q, &q) < 1e-3f) q = D3DXQUATERNION{0, 0, 0, 1};
    return *D3DXQuaternionNormalize(&q, &q);
  }

  // Largest absolute element difference (max norm).
  static float MatrixDistance(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    float d = 0;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) d = std::max(d, std::fabs(a(r, c) - b(r, c)));
    return d;
  }
  // q and -q are one rotation.
  static float RotationDistance(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
    // Takes the smaller of the distances to b and to -b. For example, (0,0,0,1) against (0,0,0,-1)
    // gives 0.
    const float same = std::max(
        {std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
    const float flipped = std::max(
        {std::fabs(a.x + b.x), std::fabs(a.y + b.y), std::fabs(a.z + b.z), std::fabs(a.w + b.w)});
    return std::min(same, flipped);
  }
  static float QuaternionDistance(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
    // No sign folding here: slerp and product results must agree in sign, not only as rotations.
    return std::max(
        {std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
  }

  static vplat::ModuleHandle library_;
};

vplat::ModuleHandle D3DXOracleTest::library_ = nullptr;

TEST_F(D3DXOracleTest, SlerpIncludingNearlyEqualAndOppositeQuaternions) {
  const auto slerp = Find<SlerpFn>("D3DXQuaternionSlerp");
  ASSERT_NE(slerp, nullptr);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> t(0.0f, 1.0f), tiny(-1e-3f, 1e-3f);
  float worst = 0;
  for (int i = 0; i < 20000; ++i) {
    const D3DXQUATERNION a = RandomRotation(rng);
    D3DXQUATERNION b = RandomRotation(rng);
    // Case 0 keeps a random pair; the others force the hard inputs.
    switch (i % 4) {
      case 1:  // nearly equal
        // Each component moves by at most 1e-3 before renormalizing. The dot product then lies
        // near 1, where either side may switch to a linear blend.
        b = D3DXQUATERNION{a.x + tiny(rng), a.y + tiny(rng), a.z + tiny(rng), a.w + tiny(rng)};
        D3DXQuaternionNormalize(&b, &b);
        break;
      case 2:  // opposite: the same rotation
        b = D3DXQUATERNION{-a.x, -a.y, -a.z, -a.w};
        break;
      case 3:  // more than 90 degrees apart in four dimensions
        // Forces a negative dot product, so both implementations must flip onto the shorter arc.
        if (D3DXQuaternionDot(&a, &b) > 0) b = D3DXQUATERNION{-b.x, -b.y, -b.z, -b.w};
        break;
    }
    // Within every 50 cases, one runs at exactly t = 0 and one at exactly t = 1.
    const float s = i % 50 == 0 ? 0.0f : i % 50 == 1 ? 1.0f : t(rng);
    D3DXQUATERNION ours, theirs;
    D3DXQuaternionSlerp(&ours, &a, &b, s);
    slerp(&theirs, &a, &b, s);
    const float d = QuaternionDistance(ours, theirs);
    worst = std::max(worst, d);
    // Stops at the first case over the bound, reporting its index and t.
    ASSERT_LE(d, kQuaternionTolerance) << "case " << i << " t " << s;
  }
  std::printf("slerp: largest difference %g\n", worst);
}

TEST_F(D3DXOracleTest, TransformationDecomposeAndTheirParts) {
  const auto transformation = Find<TransformationFn>("D3DXMatrixTransformation");
  const auto decompose = Find<DecomposeFn>("D3DXMatrixDecompose");
  const auto fromQuaternion = Find<MatrixFromQuaternionFn>("D3DXMatrixRotationQuaternion");
  const auto toQuaternion = Find<QuaternionFromMatrixFn>("D3DXQuaternionRotationMatrix");
  ASSERT_TRUE(transformation && decompose && fromQuaternion && toQuaternion);
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> magnitude(0.05f, 5.0f), offset(-100.0f, 100.0f);
  std::uniform_int_distribution<int> coin(0, 1);
  float worstMatrix = 0, worstRotation = 0, worstParts = 0;
  for (int i = 0; i < 5000; ++i) {
    const D3DXQUATERNION rotation = RandomRotation(rng);
    // Every third case negates all three scales, which gives a negative determinant.
    const bool mirrored = i % 3 == 0;
    const float sign = mirrored ? -1.0f : 1.0f;
    const D3DXVECTOR3 scale{magnitude(rng) * sign, magnitude(rng) * sign, magnitude(rng) * sign};
    const D3DXVECTOR3 translation{offset(rng), offset(rng), offset(rng)};
    const D3DXVECTOR3 centre{offset(rng), offset(rng), offset(rng)};
    const D3DXQUATERNION scalingRotation = RandomRotation(rng);
    // Centred cases use one random point as both the scaling and rotation centre, plus a scaling
    // rotation. Uncentred cases pass null for all three.
    const bool centred = coin(rng) == 1;

    D3DXMATRIX ours, theirs;
    D3DXMatrixTransformation(&ours, centred ? &centre : nullptr,
                             centred ? &scalingRotation : nullptr, &scale,
                             centred ? &centre : nullptr, &rotation, &translation);
    transformation(&theirs, centred ? &centre : nullptr, centred ? &scalingRotation : nullptr,
                   &scale, centred ? &centre : nullptr, &rotation, &translation);
    // Errors are measured relative to the translation. For a translation of (100, -50, 20) the
    // difference is divided by 171, since rounding grows with large offsets.
    const float scaleOfMatrix =
        1.0f + std::fabs(theirs(3, 0)) + std::fabs(theirs(3, 1)) + std::fabs(theirs(3, 2));
    const float dm = MatrixDistance(ours, theirs) / scaleOfMatrix;
    worstMatrix = std::max(worstMatrix, dm);
    ASSERT_LE(dm, kMatrixTolerance) << "transformation, case " << i;

    D3DXMATRIX r1, r2;
    // The rotation matrix and the quaternion taken back from it are compared on their own, outside
    // the full transformation.
    D3DXMatrixRotationQuaternion(&r1, &rotation);
    fromQuaternion(&r2, &rotation);
    ASSERT_LE(MatrixDistance(r1, r2), kMatrixTolerance) << "rotation matrix, case " << i;
    D3DXQUATERNION q1, q2;
    D3DXQuaternionRotationMatrix(&q1, &r1);
    toQuaternion(&q2, &r1);
    const float dq = RotationDistance(q1, q2);
    worstRotation = std::max(worstRotation, dq);
    ASSERT_LE(dq, kQuaternionTolerance) << "quaternion of a matrix, case " << i;

    // Only uncentred matrices go on to the decomposition comparison.
    if (centred) continue;
    D3DXVECTOR3 s1, s2, t1, t2;
    D3DXQUATERNION o1, o2;
    ASSERT_EQ(D3DXMatrixDecompose(&s1, &o1, &t1, &theirs), D3DX_MATH_OK);
    // The library's result is compared with 0 directly, not with this code's own result constant.
    const int32_t result = decompose(&s2, &o2, &t2, &theirs);
    ASSERT_EQ(result, 0) << "case " << i;
    // Mirrors may be split differently (which axes carry the sign); the parts must rebuild the
    // same matrix either way, and plain matrices must give the same parts.
    D3DXMATRIX rebuilt1, rebuilt2;
    D3DXMatrixTransformation(&rebuilt1, nullptr, nullptr, &s1, nullptr, &o1, &t1);
    D3DXMatrixTransformation(&rebuilt2, nullptr, nullptr, &s2, nullptr, &o2, &t2);
    const float dr1 = MatrixDistance(rebuilt1, theirs) / scaleOfMatrix;
    const float dr2 = MatrixDistance(rebuilt2, theirs) / scaleOfMatrix;
    EXPECT_LE(dr1, kMatrixTolerance) << "our parts, case " << i;
    // Plain matrices must give matching parts. For mirrors only this code's parts must rebuild the
    // matrix; the library's rebuild difference is printed for cases that are multiples of 300, not
    // asserted.
    if (!mirrored) {
      const float dp =
          std::max({std::fabs(s1.x - s2.x), std::fabs(s1.y - s2.y), std::fabs(s1.z - s2.z),
                    RotationDistance(o1, o2), std::fabs(t1.x - t2.x), std::fabs(t1.y - t2.y),
                    std::fabs(t1.z - t2.z)});
      worstParts = std::max(worstParts, dp);
      ASSERT_LE(dp, kMatrixTolerance) << "decompose, case " << i;
    } else if (dr2 > kMatrixTolerance && i % 300 == 0) {
      std::printf("mirror, case %d: the library's parts rebuild with difference %g\n", i, dr2);
    }
  }
  std::printf("transformation %g, quaternion of a matrix %g, decompose %g\n", worstMatrix,
              worstRotation, worstParts);
}

// Random matrices with entries in [-3, 3], reused for the product and the inverse.
TEST_F(D3DXOracleTest, MultiplyInverseAndQuaternionProduct) {
  const auto multiply = Find<MultiplyFn>("D3DXMatrixMultiply");
  const auto inverse = Find<InverseFn>("D3DXMatrixInverse");
  const auto quaternionMultiply = Find<QuaternionMultiplyFn>("D3DXQuaternionMultiply");
  ASSERT_TRUE(multiply && inverse && quaternionMultiply);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> d(-3.0f, 3.0f);
  for (int i = 0; i < 5000; ++i) {
    D3DXMATRIX a, b;
    for (auto& row : a.m)
      for (float& v : row) v = d(rng);
    for (auto& row : b.m)
      for (float& v : row) v = d(rng);
    D3DXMATRIX ours, theirs;
    D3DXMatrixMultiply(&ours, &a, &b);
    multiply(&theirs, &a, &b);
    ASSERT_LE(MatrixDistance(ours, theirs), 1e-4f) << "multiply, case " << i;

    float det1 = 0, det2 = 0;
    const bool invertible = D3DXMatrixInverse(&ours, &det1, &a) != nullptr;
    const bool theirsInvertible = inverse(&theirs, &det2, &a) != nullptr;
    // Both sides must agree on which matrices are invertible, with determinants within a relative
    // bound of 1e-3 * (1 + |det|).
    ASSERT_EQ(invertible, theirsInvertible) << "case " << i;
    ASSERT_NEAR(det1, det2, 1e-3f * (1.0f + std::fabs(det2))) << "case " << i;
    // A nearly singular matrix magnifies rounding: compare where the inverse is well defined.
    if (invertible && std::fabs(det2) > 0.5f) {
      ASSERT_LE(MatrixDistance(ours, theirs), 1e-3f) << "inverse, case " << i;
    }

    const D3DXQUATERNION p = RandomRotation(rng), q = RandomRotation(rng);
    D3DXQUATERNION pq1, pq2;
    D3DXQuaternionMultiply(&pq1, &p, &q);
    quaternionMultiply(&pq2, &p, &q);
    // Compared without sign folding, because both sides must produce the same sign.
    ASSERT_LE(QuaternionDistance(pq1, pq2), 1e-5f) << "quaternion product, case " << i;
  }
}

}  // namespace
