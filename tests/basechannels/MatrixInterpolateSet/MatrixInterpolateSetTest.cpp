// The matrix interpolate set, created by type through the engine from its plug-in file and used
// through its exported class, as the motion plug-ins use it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BaseChannelFixture.h"
#include "Vco_DX8_MatrixInterpolateSet.h"

namespace {

// Unit quaternions (x, y, z, w) about the y axis. The first is no turn. The second is a 90° turn,
// built from the sine and cosine of 45°. The third is a 45° turn, built from the sine and cosine
// of 22.5°, and is the halfway point of a slerp from the first to the second.
const D3DXQUATERNION kIdentity{0, 0, 0, 1};
const D3DXQUATERNION kQuarterY{0, 0.70710678f, 0, 0.70710678f};
const D3DXQUATERNION kHalfQuarterY{0, 0.38268343f, 0, 0.92387953f};

// Builds the expected matrix from scale, rotation and translation with no centres, so the
// translation lands in row 3; the tests read x there as element (3, 0).
D3DXMATRIX Compose(D3DXVECTOR3 s, D3DXQUATERNION r, D3DXVECTOR3 t) {
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, nullptr, nullptr, &s, nullptr, &r, &t);
  return m;
}

// Compares all 16 elements. A tolerance of 0 demands equal values, as where the same sample is
// taken twice or the identity is expected.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "element " << r << c;
}

class MatrixInterpolateSetTest : public basetest::BaseChannelTest {
 protected:
  void SetUp() override {
    BaseChannelTest::SetUp();
    // The channel is created by its type GUID through the base fixture; the static_cast below
    // relies on that GUID giving a Vco_DX8_MatrixInterpolateSet.
    Vlt_Channel* channel = Create(VCO_MATRIXINTERPOLATESET_GUID);
    ASSERT_NE(channel, nullptr);
    set_.reset(static_cast<Vco_DX8_MatrixInterpolateSet*>(channel));
  }
  void TearDown() override {
    // The channel is released before the base fixture tears down, the reverse of the order SetUp
    // built them in.
    set_.reset();
    BaseChannelTest::TearDown();
  }

  // A bone with rotation keys identity -> a quarter turn about y, scale 1 -> 3 and position
  // (0,0,0) -> (10,0,0), at ticks 960 and 1920 (frames 5 and 10).
  int AddSimpleBone(const char* name) {
    // AddBone's return is the bone index every key call takes. 192 ticks make one frame, so 960 is
    // frame 5.
    const int bone = set_->AddBone(name);
    set_->AddRotationKey(bone, 960, kIdentity);
    set_->AddRotationKey(bone, 1920, kQuarterY);
    set_->AddScaleKey(bone, 960, {1, 1, 1});
    set_->AddScaleKey(bone, 1920, {3, 3, 3});
    set_->AddPositionKey(bone, 960, {0, 0, 0});
    set_->AddPositionKey(bone, 1920, {10, 0, 0});
    return bone;
  }

  std::unique_ptr<Vco_DX8_MatrixInterpolateSet> set_;
};

TEST_F(MatrixInterpolateSetTest, CreatedByTypeWithItsTypeRecord) {
  const ChannelType type = set_->GetChannelType();
  EXPECT_TRUE(VltGuidEqual(type.typeGuid, VCO_MATRIXINTERPOLATESET_GUID));
  EXPECT_TRUE(VltGuidEqual(type.baseGuid, VCO_MATRIXINTERPOLATESET_GUID));
  EXPECT_STREQ(type.name, "Matrix Interpolate Set");
}

TEST_F(MatrixInterpolateSetTest, SamplesKeysAtTheirFramesBetweenAndOutside) {
  // Frame 7.5 is halfway from frame 5 to 10: scale 1→3 gives 2, x 0→10 gives 5, and the rotation
  // slerps halfway to 45°. At 6.25, a quarter of the way, they give 1.5, 2.5 and 22.5°. Frames
  // outside the keys clamp to the nearest key.
  const int bone = AddSimpleBone("Hip");
  struct Case {
    float frame;
    D3DXMATRIX expected;
  } cases[] = {
      {5.0f, Compose({1, 1, 1}, kIdentity, {0, 0, 0})},
      {10.0f, Compose({3, 3, 3}, kQuarterY, {10, 0, 0})},
      {7.5f, Compose({2, 2, 2}, kHalfQuarterY, {5, 0, 0})},
      {0.0f, Compose({1, 1, 1}, kIdentity, {0, 0, 0})},     // before the first: the first
      {-3.0f, Compose({1, 1, 1}, kIdentity, {0, 0, 0})},    // negative frames too
      {400.0f, Compose({3, 3, 3}, kQuarterY, {10, 0, 0})},  // after the last: the last
      {6.25f, Compose({1.5f, 1.5f, 1.5f}, {0, 0.19509032f, 0, 0.98078528f}, {2.5f, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ExpectMatrixNear(set_->GetMatrixFromTime(c.frame, bone), c.expected);
  }
  // The rotation of the frame last sampled.
  set_->GetMatrixFromTime(7.5f, bone);
  const D3DXQUATERNION q = set_->GetCurrentSlerpQuaterion(bone);
  EXPECT_NEAR(q.y, kHalfQuarterY.y, 1e-6f);
  EXPECT_NEAR(q.w, kHalfQuarterY.w, 1e-6f);
  // 7.5 lies between the keys at frames 5 and 10; the frame number read back is 5, the earlier of
  // the two.
  EXPECT_EQ(set_->GetFrameNrForQuaternionItem(bone), 5);
}

TEST_F(MatrixInterpolateSetTest, RotationTakesTheShorterArcWhicheverSignTheKeyHas) {
  const int bone = set_->AddBone("Spine");
  set_->AddRotationKey(bone, 0, kIdentity);
  // The key at 192 ticks is frame 1, so frame 0.5 is halfway. Negating all four components gives
  // the same quarter turn, so expecting +45° shows the interpolation takes the shorter arc.
  set_->AddRotationKey(bone, 192, {0, -0.70710678f, 0, -0.70710678f});
  ExpectMatrixNear(set_->GetMatrixFromTime(0.5f, bone), Compose({1, 1, 1}, kHalfQuarterY, {}));
  // The linear calculation mode is held to the same shorter-arc result.
  set_->SetUseLinearCalculation(true);
  ExpectMatrixNear(set_->GetMatrixFromTime(0.5f, bone), Compose({1, 1, 1}, kHalfQuarterY, {}));
}

TEST_F(MatrixInterpolateSetTest, MatrixKeysKeepAMirroringScale) {
  const int bone = set_->AddBone("Mirror");
  // A uniform negative scale makes the determinant negative. Keys at ticks 0 and 192 are frames 0
  // and 1; halfway, the scale is -2, x is 2 and the rotation 45°.
  const D3DXMATRIX first = Compose({-1, -1, -1}, kIdentity, {0, 0, 0});
  const D3DXMATRIX last = Compose({-3, -3, -3}, kQuarterY, {4, 0, 0});
  ASSERT_TRUE(set_->AddMatrixKey(bone, 0, first));
  ASSERT_TRUE(set_->AddMatrixKey(bone, 192, last));
  ExpectMatrixNear(set_->GetMatrixFromTime(0.0f, bone), first);
  ExpectMatrixNear(set_->GetMatrixFromTime(1.0f, bone), last);
  const D3DXMATRIX half = set_->GetMatrixFromTime(0.5f, bone);
  ExpectMatrixNear(half, Compose({-2, -2, -2}, kHalfQuarterY, {2, 0, 0}));
  // A negative determinant in the blended matrix shows the mirroring survives interpolation.
  EXPECT_LT(D3DXMatrixDeterminant(&half), 0.0f);
  // A flat matrix has no rotation to interpolate.
  D3DXMATRIX flat;
  // Scaling y by 0 gives a singular matrix. AddMatrixKey refuses it, and the key count stays at
  // the two accepted keys.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  EXPECT_FALSE(set_->AddMatrixKey(bone, 384, flat));
  EXPECT_EQ(set_->GetKeyCount(bone), 2);
}

TEST_F(MatrixInterpolateSetTest, LastKeyTimeInTicksGivesTheMotionLength) {
  const int bone = set_->AddBone("Root");
  // Keys arrive out of time order and on different tracks. The highest tick, 9600, is returned
  // whatever the track or order, and it is in ticks despite the name.
  set_->AddPositionKey(bone, 9600, {1, 0, 0});
  set_->AddRotationKey(bone, 4800, kIdentity);
  set_->AddPositionKey(bone, 0, {0, 0, 0});
  EXPECT_EQ(set_->GetHighestFrameOfQueternion(bone), 9600u);
  // The way the motion data channel turns it into frames.
  EXPECT_FLOAT_EQ(
      static_cast<float>(set_->GetHighestFrameOfQueternion(bone)) * 0.00020833334f * 25.0f, 50.0f);
  // 9600 ticks × (1/4800) × 25 = 50 frames, which is 192 ticks per frame; the end frame follows
  // the keys without being set.
  EXPECT_FLOAT_EQ(set_->GetEndFrame(), 50.0f);
  // Bone 99 does not exist and answers 0.
  EXPECT_EQ(set_->GetHighestFrameOfQueternion(99), 0u);
}

TEST_F(MatrixInterpolateSetTest, KeysStaySortedAndAKeyAtAnExistingTimeReplacesIt) {
  const int bone = set_->AddBone("Arm");
  // Keys are added at ticks 384, 0, 192 and again 192. The second 192 key replaces x = 7 with x =
  // 1, leaving 3 keys at frames 0, 1 and 2 with x equal to the frame. So every sample below, keyed
  // or between keys, has x equal to its frame.
  set_->AddPositionKey(bone, 384, {2, 0, 0});
  set_->AddPositionKey(bone, 0, {0, 0, 0});
  set_->AddPositionKey(bone, 192, {7, 0, 0});
  set_->AddPositionKey(bone, 192, {1, 0, 0});
  EXPECT_EQ(set_->GetKeyCount(bone), 3);
  for (float frame : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f})
    EXPECT_NEAR(set_->GetMatrixFromTime(frame, bone)(3, 0), frame, 1e-6f) << frame;
  // Only bone 0 exists, so index 5 and index -1 are refused.
  EXPECT_FALSE(set_->AddPositionKey(5, 0, {0, 0, 0}));
  EXPECT_FALSE(set_->AddRotationKey(-1, 0, kIdentity));
}

TEST_F(MatrixInterpolateSetTest, SamplingInAnyOrderGivesWhatForwardPlaybackGives) {
  const int bone = set_->AddBone("Tail");
  // Builds 40 keys every 576 ticks (3 frames), the last at frame 117. x = k², and the rotation
  // alternates between the identity and a quarter turn.
  for (uint32_t k = 0; k < 40; ++k) {
    set_->AddPositionKey(bone, k * 192 * 3, {static_cast<float>(k * k), 0, 0});
    set_->AddRotationKey(bone, k * 192 * 3,
                         {0, k % 2 ? 0.70710678f : 0.0f, 0, k % 2 ? 0.70710678f : 1.0f});
  }
  std::vector<D3DXMATRIX> forward;
  // The 520 quarter-frame samples cover frames 0 to 129.75. They run past the last key, so clamped
  // samples are checked too.
  for (int i = 0; i < 130 * 4; ++i) forward.push_back(set_->GetMatrixFromTime(i * 0.25f, bone));
  // Jumps backwards, far forwards and back again reuse the cursor that forward playback left.
  for (int i : {300, 2, 517, 0, 519, 1, 256, 255, 254, 100, 4, 480}) {
    SCOPED_TRACE(i);
    // With tolerance 0, a jump must give exactly the value forward playback gave at that frame.
    ExpectMatrixNear(set_->GetMatrixFromTime(i * 0.25f, bone), forward[static_cast<size_t>(i)], 0);
  }
}

TEST_F(MatrixInterpolateSetTest, LoopingWrapsIntoTheStartAndEndFrames) {
  const int bone = set_->AddBone("Loop");
  set_->AddPositionKey(bone, 0, {0, 0, 0});
  set_->AddPositionKey(bone, 1920, {10, 0, 0});
  // Keys at ticks 0 and 1920 make the end frame 10, and x equals the frame.
  EXPECT_FLOAT_EQ(set_->GetEndFrame(), 10.0f);
  set_->SetLooping(true);
  // Looping over 0..10, frame 12.5 wraps to 2.5 and frame -2.5 wraps to 7.5.
  EXPECT_NEAR(set_->GetMatrixFromTime(12.5f, bone)(3, 0), 2.5f, 1e-5f);
  EXPECT_NEAR(set_->GetMatrixFromTime(-2.5f, bone)(3, 0), 7.5f, 1e-5f);
  set_->SetStartFrame(2.0f);
  set_->SetEndFrame(6.0f);
  // With the loop narrowed to 2..6 (length 4), frame 7 wraps to 3.
  EXPECT_NEAR(set_->GetMatrixFromTime(7.0f, bone)(3, 0), 3.0f, 1e-5f);
  set_->SetLooping(false);
  // Without looping, frame 12.5 clamps to the last key's x of 10, even though the end frame is
  // still 6.
  EXPECT_NEAR(set_->GetMatrixFromTime(12.5f, bone)(3, 0), 10.0f, 1e-5f);
}

TEST_F(MatrixInterpolateSetTest, GetMatrixSamplesTheCurrentFramePlusTheShift) {
  const int bone = AddSimpleBone("Hip");
  set_->SetCurrentFrame(5.0f);
  ExpectMatrixNear(set_->GetMatrix(bone), Compose({1, 1, 1}, kIdentity, {}));
  set_->SetTimeShift(2.5f);
  // The sampled frame is the current 5 plus the shift 2.5, so 7.5, which gives the halfway matrix.
  ExpectMatrixNear(set_->GetMatrix(bone), Compose({2, 2, 2}, kHalfQuarterY, {5, 0, 0}));
}

TEST_F(MatrixInterpolateSetTest, UnknownDummyAndEmptyBonesAnswerTheIdentity) {
  const int keyed = AddSimpleBone("Keyed");
  const int empty = set_->AddBone("Empty");
  const D3DXMATRIX identity = D3DXMatrixIdentityValue();
  EXPECT_TRUE(set_->IsValidMatrix(keyed));
  // A bone with no keys is not valid; indices -1 and 2 lie outside the two bones.
  EXPECT_FALSE(set_->IsValidMatrix(empty));
  EXPECT_FALSE(set_->IsValidMatrix(-1));
  EXPECT_FALSE(set_->IsValidMatrix(2));
  ExpectMatrixNear(set_->GetMatrixFromTime(7.0f, empty), identity, 0);
  // Index 17 is out of range, so the identity comes back and its name is null.
  ExpectMatrixNear(set_->GetMatrixFromTime(7.0f, 17), identity, 0);
  EXPECT_EQ(set_->GetMatrixName(17), nullptr);
  // Marking a keyed bone as a dummy makes it invalid and sampled as the identity, whatever its
  // keys.
  set_->SetDummyMatrix(keyed, true);
  EXPECT_TRUE(set_->GetDummyMatrix(keyed));
  EXPECT_FALSE(set_->IsValidMatrix(keyed));
  ExpectMatrixNear(set_->GetMatrixFromTime(7.0f, keyed), identity, 0);
}

TEST_F(MatrixInterpolateSetTest, BoneOrderOperationsCarryNamesKeysAndParents) {
  const int hip = AddSimpleBone("Hip");
  const int leg = set_->AddBone("Leg");
  const int foot = set_->AddBone("Foot");
  set_->SetMatrixMultNr(leg, hip);
  set_->SetMatrixMultNr(foot, leg);
  set_->SetMatrixMultNr(hip, hip);  // never its own parent
  // A self-parent is ignored, and Hip keeps -1, no parent.
  EXPECT_EQ(set_->GetMatrixMultNr(hip), -1);

  EXPECT_TRUE(set_->MoveSetDown(hip));  // Leg, Hip, Foot
  EXPECT_STREQ(set_->GetMatrixName(0), "Leg");
  EXPECT_STREQ(set_->GetMatrixName(1), "Hip");
  // The swap carries parent indices with the bones. Leg's parent, Hip, is now 1, and Foot's
  // parent, Leg, is now 0. Hip's keys moved with it, so index 1 is valid.
  EXPECT_EQ(set_->GetMatrixMultNr(0), 1);
  EXPECT_EQ(set_->GetMatrixMultNr(2), 0);
  EXPECT_TRUE(set_->IsValidMatrix(1));
  // The last bone cannot move down, and the first cannot move up.
  EXPECT_FALSE(set_->MoveSetDown(2));
  EXPECT_FALSE(set_->MoveSetUp(0));
  EXPECT_TRUE(set_->MoveSetUp(1));  // back: Hip, Leg, Foot
  EXPECT_STREQ(set_->GetMatrixName(0), "Hip");
  EXPECT_EQ(set_->GetMatrixMultNr(1), 0);

  set_->CreateMotionFrame(0, "Root");  // Root, Hip, Leg, Foot
  EXPECT_EQ(set_->GetMatrixCount(), 4);
  // Inserting at 0 shifts every bone and every parent index up by one.
  EXPECT_EQ(set_->GetMatrixMultNr(2), 1);
  EXPECT_EQ(set_->GetMatrixMultNr(3), 2);
  // An index past the end appends, here at index 4.
  set_->CreateMotionFrame(99, "Toe");
  EXPECT_STREQ(set_->GetMatrixName(4), "Toe");
}

TEST_F(MatrixInterpolateSetTest, SyncAdoptsAnotherSetsBoneOrderByName) {
  AddSimpleBone("Hip");
  set_->AddBone("Leg");
  set_->AddBone("Extra");
  set_->SetMatrixMultNr(1, 0);
  Vco_DX8_MatrixInterpolateSet other;
  other.AddBone("LEG");
  other.AddBone("Arm");
  other.AddBone("hip");
  // Bones are matched by name ignoring case and reordered to the other set's order, keeping this
  // set's spelling. Arm, missing here, is added as a dummy, and Extra, missing there, goes to the
  // end. Leg's parent index follows Hip to 2.
  set_->SyncMotionSetWithOtherMotionSet(&other);
  ASSERT_EQ(set_->GetMatrixCount(), 4);
  const char* expected[] = {"Leg", "Arm", "Hip", "Extra"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(set_->GetMatrixName(i), expected[i]);
  EXPECT_TRUE(set_->GetDummyMatrix(1));
  EXPECT_EQ(set_->GetMatrixMultNr(0), 2);
  EXPECT_TRUE(set_->IsValidMatrix(2));
}

TEST_F(MatrixInterpolateSetTest, KeysFromAnotherSetPositionsAndMovement) {
  const int hip = AddSimpleBone("Hip");
  Vco_DX8_MatrixInterpolateSet other;
  const int otherHip = other.AddBone("HIP");
  other.AddRotationKey(otherHip, 0, kQuarterY);
  // The other set's HIP bone, matched ignoring case, supplies the rotation. At frame 5, where this
  // set's own key is the identity, the quarter turn comes back.
  set_->SetNewMatrixInterpolateSetForQuaternions(&other);
  const D3DXQUATERNION before =
      (set_->GetMatrixFromTime(5, hip), set_->GetCurrentSlerpQuaterion(hip));
  EXPECT_NEAR(before.y, kQuarterY.y, 1e-6f);

  // The position travels 0 -> 10 along x.
  EXPECT_FLOAT_EQ(set_->GetMovementLength(hip), 10.0f);
  // Scales every position by 0.5, so the 10-unit travel becomes 5.
  set_->PositionChangeLength(0.5f);
  EXPECT_FLOAT_EQ(set_->GetMovementLength(hip), 5.0f);
  // Bone 7 does not exist and measures 0.
  EXPECT_FLOAT_EQ(set_->GetMovementLength(7), 0.0f);
  set_->SetMatrixNoMovement(hip, true);
  // With no movement, the translation at frame 10 is 0 instead of 10.
  EXPECT_FLOAT_EQ(set_->GetMatrixFromTime(10, hip)(3, 0), 0.0f);
}

TEST_F(MatrixInterpolateSetTest, SetMatrixFramesFillsTheNamedBone) {
  // Each key holds a tick, rotation, scale and position; ticks 0 and 192 make frame 0.5 the
  // halfway matrix.
  SMatrixKeySeperate keys[] = {{0, kIdentity, {1, 1, 1}, {0, 0, 0}},
                               {192, kQuarterY, {3, 3, 3}, {10, 0, 0}}};
  set_->SetMatrixFrames(keys, 2, "Neck", true);
  ASSERT_EQ(set_->GetMatrixCount(), 1);
  ExpectMatrixNear(set_->GetMatrixFromTime(0.5f, 0), Compose({2, 2, 2}, kHalfQuarterY, {5, 0, 0}));
  SMatrixKeySeperate more[] = {{384, kIdentity, {1, 1, 1}, {0, 0, 0}}};
  // The name matches Neck ignoring case. With false, the key is added to the existing 2; with
  // true, it then replaces them. No second bone is made.
  set_->SetMatrixFrames(more, 1, "neck", false);
  EXPECT_EQ(set_->GetKeyCount(0), 3);
  set_->SetMatrixFrames(more, 1, "Neck", true);
  EXPECT_EQ(set_->GetKeyCount(0), 1);
  EXPECT_EQ(set_->GetMatrixCount(), 1);
}

TEST_F(MatrixInterpolateSetTest, CombinedMatricesFollowTheParents) {
  const int root = set_->AddBone("Root");
  set_->AddPositionKey(root, 0, {1, 0, 0});
  const int child = set_->AddBone("Child");
  set_->AddPositionKey(child, 0, {0, 2, 0});
  set_->SetMatrixMultNr(child, root);
  // By default the child's matrix is its own, so x is 0. Once local child is off, the parent's x
  // of 1 combines with the child's y of 2.
  EXPECT_FLOAT_EQ(set_->GetMatrix(child)(3, 0), 0.0f);
  set_->SetUseLocalChild(false);
  const D3DXMATRIX combined = set_->GetMatrix(child);
  EXPECT_FLOAT_EQ(combined(3, 0), 1.0f);
  EXPECT_FLOAT_EQ(combined(3, 1), 2.0f);
}

TEST_F(MatrixInterpolateSetTest, CopiesAreIndependent) {
  const int bone = AddSimpleBone("Hip");
  set_->SetLooping(true);
  // The copy carries looping and keys; changing its positions leaves the source's travel at 10.
  Vco_DX8_MatrixInterpolateSet copy(*set_);
  EXPECT_TRUE(copy.GetLooping());
  ExpectMatrixNear(copy.GetMatrixFromTime(7.5f, bone), set_->GetMatrixFromTime(7.5f, bone));
  copy.PositionChangeLength(2.0f);
  EXPECT_FLOAT_EQ(set_->GetMovementLength(bone), 10.0f);
  Vco_DX8_MatrixInterpolateSet assigned;
  // Assignment takes the copy's doubled positions, 10 × 2 = 20.
  assigned = copy;
  EXPECT_FLOAT_EQ(assigned.GetMovementLength(bone), 20.0f);
}

}  // namespace

namespace {

TEST_F(MatrixInterpolateSetTest, CalledInAGraphItPlaysItself) {
  vplat::setEnv("VEXILON_FRAME_MS", "40");  // one frame per pass
  const int bone = set_->AddBone("Root");
  set_->AddPositionKey(bone, 0, {0, 0, 0});
  // 192 × 4 ticks is frame 4, so x equals the frame from 0 to 4.
  set_->AddPositionKey(bone, 192 * 4, {4, 0, 0});
  ASSERT_NE(TickChannel(), nullptr);  // measuring from the first pass on
  // Non-looping playback stops at frame 4, while looping wraps 4 back to 0. At 1.5× the third pass
  // would reach 4.5 and stops at 4. With a negative scale, the frame stays at 0.
  struct Case {
    bool looping;
    float timeScale;
    float frames[6];  // the current frame after each pass
  } cases[] = {
      {false, 1.0f, {1, 2, 3, 4, 4, 4}},
      {true, 1.0f, {1, 2, 3, 0, 1, 2}},
      {false, 1.5f, {1.5f, 3, 4, 4, 4, 4}},
      {false, -1.0f, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    set_->SetLooping(c.looping);
    set_->SetTimeScale(c.timeScale);
    // Each case starts from frame 0, since the previous case left the frame where it ended.
    set_->SetCurrentFrame(0.0f);
    for (float expected : c.frames) {
      Pass();
      set_->CallChannel();
      set_->CallChannel();  // reached twice in a pass, it still moves once
      EXPECT_FLOAT_EQ(set_->GetCurrentFrame(), expected);
    }
    // After six passes x matches the last frame, since x equals the frame.
    EXPECT_FLOAT_EQ(set_->GetMatrix(bone)(3, 0), c.frames[5]);
  }
}

}  // namespace
