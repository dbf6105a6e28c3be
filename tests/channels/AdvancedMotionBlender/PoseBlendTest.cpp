// Folding records within a priority and laying priorities over each other, checked against
// matrices written out by hand: rotations about z and translations along x, whose blends have
// closed forms.
#include "channels/AdvancedMotionBlender/PoseBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// A pose: turned by degrees about z, moved along x, scaled uniformly.
struct Pose {
  float degrees;
  float x;
  float scale;
};

// The matrix of a pose with row vectors: scale, then the rotation, then the translation.
D3DXMATRIX Expected(const Pose& p) {
  const float a = p.degrees * kPi / 180.0f;
  const float c = std::cos(a) * p.scale, s = std::sin(a) * p.scale;
  return D3DXMATRIX{{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, p.scale, 0}, {p.x, 0, 0, 1}}};
}

MotionContribution Record(const Pose& p, float weight, int32_t priority) {
  const float half = p.degrees * kPi / 360.0f;
  const D3DXQUATERNION q{0.0f, 0.0f, std::sin(half), std::cos(half)};
  MotionContribution r;
  MakeContribution(&r, Expected(p), q, weight, priority);
  return r;
}

void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const std::string& what) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_NEAR(actual.m[row][col], expected.m[row][col], 2e-5f)
          << what << " [" << row << "][" << col << "]";
}

struct BlendCase {
  const char* name;
  std::vector<MotionContribution> records;
  Pose expected;
};

TEST(PoseBlendTest, FoldsWithinAPriorityAndLayersAcrossPriorities) {
  const Pose still{0.0f, 0.0f, 1.0f};
  const Pose turned{90.0f, 4.0f, 1.0f};
  const BlendCase cases[] = {
      // Alone, the weight plays no part: the pose is rebuilt from its parts.
      {"one record of weight 0.4", {Record({30.0f, 2.0f, 1.5f}, 0.4f, 0)}, {30.0f, 2.0f, 1.5f}},
      // 0.6 / (0.2 + 0.6) = 0.75 of the way to the heavier one.
      {"0.2 and 0.6 in one priority",
       {Record(turned, 0.6f, 3), Record(still, 0.2f, 3)},
       {67.5f, 3.0f, 1.0f}},
      // A higher priority replaces the lower by its own weight.
      {"priority 0 at 1.0 under priority 5 at 0.25",
       {Record(turned, 0.25f, 5), Record(still, 1.0f, 0)},
       {22.5f, 1.0f, 1.0f}},
      {"a weight of 0 above leaves the pose below",
       {Record(turned, 0.0f, 5), Record(still, 1.0f, 0)},
       {0.0f, 0.0f, 1.0f}},
      {"a weight of 0 in the same priority",
       {Record(turned, 0.0f, 0), Record(still, 0.5f, 0)},
       {0.0f, 0.0f, 1.0f}},
      // Three in one priority: the first two count as one record of their mean weight, 0.3,
      // so the heaviest pulls by 0.6 / 0.9.
      {"three in one priority",
       {Record({60.0f, 6.0f, 1.0f}, 0.6f, 1), Record(still, 0.2f, 1),
        Record({30.0f, 3.0f, 1.0f}, 0.4f, 1)},
       {140.0f / 3.0f, 14.0f / 3.0f, 1.0f}},
      // The layer above gets the mean weight of its folded records: (0.5 + 0.5) / 2.
      {"a folded priority over another",
       {Record(still, 1.0f, 0), Record({40.0f, 2.0f, 1.0f}, 0.5f, 2),
        Record({80.0f, 6.0f, 1.0f}, 0.5f, 2)},
       {30.0f, 2.0f, 1.0f}},
      // Above 1 the linear parts extrapolate.
      {"a weight above 1",
       {Record(still, 1.0f, 0), Record({0.0f, 2.0f, 2.0f}, 1.5f, 1)},
       {0.0f, 3.0f, 2.5f}},
  };
  for (const BlendCase& c : cases) {
    std::vector<MotionContribution> records = c.records;
    ExpectMatrix(BlendContributions(records.data(), records.size()), Expected(c.expected), c.name);
  }
}

TEST(PoseBlendTest, TheOrderOfTheRecordsDoesNotMatter) {
  const std::vector<MotionContribution> records = {
      Record({10.0f, 1.0f, 1.0f}, 0.3f, 2), Record({50.0f, -2.0f, 1.2f}, 0.9f, 0),
      Record({-20.0f, 5.0f, 0.8f}, 0.7f, 2), Record({70.0f, 0.5f, 1.0f}, 0.1f, 7)};
  std::vector<MotionContribution> forward = records;
  const D3DXMATRIX first = BlendContributions(forward.data(), forward.size());
  std::vector<MotionContribution> backward(records.rbegin(), records.rend());
  ExpectMatrix(BlendContributions(backward.data(), backward.size()), first, "reversed");
}

TEST(PoseBlendTest, SortsByPriorityThenWeight) {
  std::vector<MotionContribution> records = {
      Record({0, 0, 1}, 0.5f, 3), Record({0, 0, 1}, 0.2f, 3), Record({0, 0, 1}, 0.9f, -1),
      Record({0, 0, 1}, 0.1f, 3), Record({0, 0, 1}, 0.0f, 0)};
  SortContributions(records.data(), records.size());
  const std::pair<int32_t, float> order[] = {
      {-1, 0.9f}, {0, 0.0f}, {3, 0.1f}, {3, 0.2f}, {3, 0.5f}};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].priority, order[i].first) << i;
    EXPECT_FLOAT_EQ(records[i].weight, order[i].second) << i;
  }
  // One record per priority is left, with the mean weights of the folds.
  ASSERT_EQ(FoldPriorities(records.data(), records.size()), 3u);
  EXPECT_FLOAT_EQ(records[2].weight, (((0.1f + 0.2f) * 0.5f) + 0.5f) * 0.5f);
}

TEST(PoseBlendTest, AMirroredMatrixKeepsItsNegativeScale) {
  // Decomposing a mirror gives a negative scale on every axis; with the rotation by half a
  // turn that the motion reports for it, the matrix comes back.
  D3DXMATRIX mirror;
  D3DXMatrixScaling(&mirror, -1.0f, -1.0f, -1.0f);
  mirror.m[3][0] = 2.0f;
  MotionContribution r;
  MakeContribution(&r, mirror, D3DXQUATERNION{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
  EXPECT_FLOAT_EQ(r.scale.x, -1.0f);
  EXPECT_FLOAT_EQ(r.translation.x, 2.0f);
  ExpectMatrix(BlendContributions(&r, 1), mirror, "mirror");
}

}  // namespace
