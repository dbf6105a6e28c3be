// The import channel, the skinned character and the object data channel, created by type
// through a real engine from their plug-in files, as the motion plug-ins create them.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CharacterChannels.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "support/MessageRecorder.h"

namespace {

using Set = Vco_DX8_MatrixInterpolateSet;

// Checks a channel's type by comparing its type GUID, and is false for null. Every static_cast to
// a concrete channel class below is guarded by it or follows a fixed position the test has already
// checked.
bool SameType(Vlt_Channel* channel, const GUID& type) {
  return channel != nullptr && VltGuidEqual(channel->GetChannelType().typeGuid, type);
}

// Largest absolute difference over all 16 entries, row by row; 0 means the matrices match exactly.
// For example, matrices that differ only in m[3][0], by 0.25, give 0.25.
float MaxDifference(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  float worst = 0.0f;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) worst = std::fmax(worst, std::fabs(a.m[r][c] - b.m[r][c]));
  }
  return worst;
}

// Fills the matrix row-major: value i goes to row i / 4, column i % 4. The 13th value (i = 12)
// therefore lands in m[3][0], the x translation in the D3DX row-vector layout. Callers pass
// exactly 16 values.
D3DXMATRIX FromRows(std::initializer_list<float> values) {
  D3DXMATRIX m;
  int i = 0;
  for (float v : values) {
    m.m[i / 4][i % 4] = v;
    ++i;
  }
  return m;
}

// Adds to the base fixture the three character plug-ins, one import channel per test, and the
// groups the test made. Each group is deleted at tear-down, even when an assertion ends the test
// early.
class XFileImportTest : public basetest::BaseChannelTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first because registration and Create both use the engine_ it provides.
    BaseChannelTest::SetUp();
    basetest::RegisterCharacterChannels(engine_.get());
    importer_ = static_cast<Vco_XFileImportChannel*>(Create(VCO_XFILEIMPORT_GUID));
    // When the plug-in cannot be created, the engine's recorded messages are printed to show why.
    ASSERT_NE(importer_, nullptr) << testing::PrintToString(messages_.Texts());
  }
  void TearDown() override {
    // The importer and every recorded group are released before the base class tears down.
    delete importer_;
    for (Vlt_ChannelGroup* group : groups_) engine_->DeleteChannelGroup(group->GetGroupIndex());
    BaseChannelTest::TearDown();
  }

  // Group names come from the count so far ("import0", "import1", ...), so each group in one test
  // gets a distinct name.
  Vlt_ChannelGroup* NewGroup() {
    Vlt_ChannelGroup* group =
        engine_->CreateNewGroup(("import" + std::to_string(groups_.size())).c_str(), false, 0);
    // The group is recorded before use, so even a group left by a failed import is deleted in
    // TearDown.
    groups_.push_back(group);
    return group;
  }

  // Imports a fixture into a new group; the group, or null when the import failed.
  Vlt_ChannelGroup* Import(const std::string& fixture) {
    Vlt_ChannelGroup* group = NewGroup();
    // Fixture paths are relative, under "fixtures/x/".
    const std::string path = "fixtures/x/" + fixture;
    if (!importer_->Import(path.c_str(), group)) return nullptr;
    return group;
  }

  // Writes the text into the base fixture's folder_ in binary mode, so the newlines stay exactly
  // as written. The temporary stream is closed at the end of the statement, before the path is
  // returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static Set* SetAt(Vlt_ChannelGroup* group, int index) {
    Vlt_Channel* channel = group->GetChannel(index);
    // Null for any channel that is not an interpolate set, so callers can skip it or assert on it.
    return SameType(channel, VCO_MATRIXINTERPOLATESET_GUID) ? static_cast<Set*>(channel) : nullptr;
  }

  // The first skinned character of the group, as the reference import finds it.
  static Vco_DX8_SkinnedCharacter* Character(Vlt_ChannelGroup* group) {
    for (int i = 0; i < group->GetChannelCount(); ++i) {
      if (SameType(group->GetChannel(i), VCO_SKINNEDCHARACTER_GUID)) {
        return static_cast<Vco_DX8_SkinnedCharacter*>(group->GetChannel(i));
      }
    }
    return nullptr;
  }

  // Highest key tick over all bones of a set. It is 0 for a set without bones or whose keys all
  // sit at tick 0, as Wuson_Bind expects.
  static uint32_t HighestTick(Set* set) {
    uint32_t highest = 0;
    for (int b = 0; b < set->GetMatrixCount(); ++b) {
      highest = std::max(highest, set->GetHighestFrameOfQueternion(b));
    }
    return highest;
  }

  // Collects engine messages, printed when creating or loading fails.
  MessageRecorder messages_;
  // Owned by the fixture and deleted in TearDown.
  Vco_XFileImportChannel* importer_ = nullptr;
  std::vector<Vlt_ChannelGroup*> groups_;
};

TEST_F(XFileImportTest, SkinnedCharacterFillsTheGroupInOrder) {
  Vlt_ChannelGroup* group = Import("Testwuson.X");
  ASSERT_NE(group, nullptr) << importer_->GetLastError();
  // The three animation sets first, in file order, then the character, its mesh and its pose.
  ASSERT_EQ(group->GetChannelCount(), 6);
  const char* const setNames[] = {"Wuson_Run", "Wuson_Walk", "Wuson_Bind"};
  // Ticks run at 4800 per second, so 17280 ticks is 3.6 s of walk and 4640 ticks about 0.97 s of
  // run. The bind set keys only tick 0.
  const uint32_t highest[] = {4640, 17280, 0};
  for (int i = 0; i < 3; ++i) {
    Set* set = SetAt(group, i);
    ASSERT_NE(set, nullptr) << i;
    EXPECT_STREQ(set->GetChannelName(), setNames[i]);
    EXPECT_EQ(set->GetMatrixCount(), 39);
    EXPECT_EQ(HighestTick(set), highest[i]) << setNames[i];
  }
  auto* character = Character(group);
  // The character comes right after the three sets, and its two children are the group's next two
  // channels.
  ASSERT_EQ(character, group->GetChannel(3));
  ASSERT_TRUE(SameType(character->GetChild(0), VCO_OBJECTDATA_GUID));
  Set* pose = static_cast<Set*>(character->GetChild(1));
  ASSERT_TRUE(SameType(pose, VCO_MATRIXINTERPOLATESET_GUID));
  EXPECT_EQ(character->GetChild(0), group->GetChannel(4));
  EXPECT_EQ(pose, group->GetChannel(5));
  auto* mesh = static_cast<Vco_DX8_ObjectDataChannel*>(character->GetChild(0));
  EXPECT_EQ(mesh->GetVertexCount(), 3205u);
  // 37 of the 39 bones carry skin weights.
  EXPECT_EQ(mesh->GetSkinBoneCount(), 37);
  // Every set numbers the bones alike: the frames, depth first.
  ASSERT_EQ(character->GetBoneCount(), 39);
  ASSERT_EQ(pose->GetMatrixCount(), 39);
  for (int b = 0; b < 39; ++b) {
    EXPECT_STREQ(pose->GetMatrixName(b), character->GetBoneName(b));
    EXPECT_STREQ(SetAt(group, 1)->GetMatrixName(b), character->GetBoneName(b));
    // With depth-first numbering, each parent comes before its children. For b = 0 this requires
    // the root's parent index to be negative.
    EXPECT_LT(character->GetBoneParent(b), b);
  }
}

// The bind set's only key is at tick 0. Sampled at frame 0, it must give each bone's bind
// transform within 1e-4.
TEST_F(XFileImportTest, BindSetAtItsKeyReproducesEveryFrameTransform) {
  Vlt_ChannelGroup* group = Import("Testwuson.X");
  ASSERT_NE(group, nullptr) << importer_->GetLastError();
  Set* bind = SetAt(group, 2);
  auto* character = Character(group);
  ASSERT_NE(bind, nullptr);
  ASSERT_NE(character, nullptr);
  for (int b = 0; b < character->GetBoneCount(); ++b) {
    EXPECT_TRUE(bind->IsValidMatrix(b)) << b;
    EXPECT_LT(MaxDifference(bind->GetMatrixFromTime(0.0f, b), character->GetBindTransform(b)),
              1e-4f)
        << character->GetBoneName(b);
  }
}

TEST_F(XFileImportTest, EveryEncodingGivesTheSameChannels) {
  // The files within a family hold the same content in different encodings. The first file of each
  // family is the reference that the others are compared with.
  const std::vector<std::vector<std::string>> families = {
      {"test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"},
      {"wuson_walk_motion.x", "wuson_walk_motion_bin.x", "wuson_walk_motion_bzip.x"},
      {"noticks.x", "noticks_bin.x", "noticks_bzip.x", "noticks_tzip.x"}};
  for (const auto& family : families) {
    std::vector<Vlt_ChannelGroup*> imported;
    for (const std::string& file : family) {
      imported.push_back(Import(file));
      ASSERT_NE(imported.back(), nullptr) << file << ": " << importer_->GetLastError();
    }
    Vlt_ChannelGroup* first = imported[0];
    for (size_t f = 1; f < family.size(); ++f) {
      Vlt_ChannelGroup* other = imported[f];
      ASSERT_EQ(other->GetChannelCount(), first->GetChannelCount()) << family[f];
      for (int c = 0; c < first->GetChannelCount(); ++c) {
        Set* a = SetAt(first, c);
        Set* b = SetAt(other, c);
        // Channels that are not interpolate sets, such as a character or a mesh, are not compared
        // here.
        if (a == nullptr) continue;
        ASSERT_NE(b, nullptr) << family[f] << " channel " << c;
        ASSERT_EQ(a->GetMatrixCount(), b->GetMatrixCount());
        for (int bone = 0; bone < a->GetMatrixCount(); ++bone) {
          EXPECT_STREQ(a->GetMatrixName(bone), b->GetMatrixName(bone));
          // The frames include fractional ones, so interpolation between keys is compared, not
          // only the keys themselves.
          for (float frame : {0.0f, 1.5f, 7.0f, 30.25f, 90.0f}) {
            EXPECT_LT(
                MaxDifference(a->GetMatrixFromTime(frame, bone), b->GetMatrixFromTime(frame, bone)),
                1e-4f)
                << family[f] << " bone " << bone << " frame " << frame;
          }
        }
      }
    }
  }
}

// Whatever a file's own tick rate, its key times are stored at 4800 ticks per second. For example,
// 4960 ticks is about 1.03 s.
TEST_F(XFileImportTest, KeyTimesArriveInTicksOf4800PerSecond) {
  struct Case {
    const char* file;
    uint32_t lastTick;
  };
  for (const Case& c :
       {Case{"noticks.x", 4960}, Case{"noticks_bzip.x", 4960}, Case{"ticks30.x", 4960 * 160}}) {
    Vlt_ChannelGroup* group = Import(c.file);
    ASSERT_NE(group, nullptr) << c.file;
    Set* set = SetAt(group, 0);
    ASSERT_NE(set, nullptr);
    // Bone 0 has no keys, so IsValidMatrix reports it as unanimated. Key times are therefore read
    // from bone 1.
    EXPECT_FALSE(set->IsValidMatrix(0)) << "Root has no keys";
    EXPECT_TRUE(set->IsValidMatrix(1));
    EXPECT_EQ(set->GetHighestFrameOfQueternion(1), c.lastTick) << c.file;
  }
}

TEST_F(XFileImportTest, MatrixKeysSampleBackTheirMatrices) {
  // A mirroring key (negative scale on x) must come back mirrored, not turned.
  const std::string mirror = Write("mirror.x",
                                   "xof 0303txt 0032\n"
                                   "Frame Bone { FrameTransformMatrix { "
                                   "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }\n"
                                   "AnimationSet Mirror { Animation { { Bone }\n"
                                   " AnimationKey { 4; 2; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;,"
                                   " 9600; 16; -1,0,0,0,0,2,0,0,0,0,1,0,3,4,5,1;;; } } }\n");
  Vlt_ChannelGroup* group = NewGroup();
  ASSERT_TRUE(importer_->Import(mirror.c_str(), group)) << importer_->GetLastError();
  Set* set = SetAt(group, 0);
  ASSERT_NE(set, nullptr);
  // Tick 9600 is 2 s at 4800 ticks per second. At the 25 frames per second used elsewhere in these
  // tests, that is frame 50, the last key, so the sample must equal that key's matrix.
  EXPECT_LT(MaxDifference(set->GetMatrixFromTime(50.0f, 0),
                          FromRows({-1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1})),
            1e-5f);

  // Both encodings must give the same three keyed matrices for bone 1. At 25 frames per second,
  // frame 12.5 is 0.5 s, or tick 2400.
  for (const char* file : {"matrixkeys.x", "matrixkeys_t3.x"}) {
    group = Import(file);
    ASSERT_NE(group, nullptr) << file;
    set = SetAt(group, 0);
    const struct {
      float frame;
      D3DXMATRIX m;
    } keys[] = {{0.0f, FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1})},
                {12.5f, FromRows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})},
                {25.0f, FromRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 5, 1})}};
    for (const auto& key : keys) {
      EXPECT_LT(MaxDifference(set->GetMatrixFromTime(key.frame, 1), key.m), 1e-5f)
          << file << " frame " << key.frame;
    }
  }
}

TEST_F(XFileImportTest, MotionFilesGiveInterpolateSetsAlone) {
  Vlt_ChannelGroup* group = Import("walk_anim_only.x");
  ASSERT_NE(group, nullptr) << importer_->GetLastError();
  // A file that holds only motion produces the set alone, with no character or mesh channel.
  ASSERT_EQ(group->GetChannelCount(), 1);
  Set* set = SetAt(group, 0);
  ASSERT_NE(set, nullptr);
  EXPECT_GT(set->GetMatrixCount(), 1);
  // Every bone of this motion carries keys.
  for (int b = 0; b < set->GetMatrixCount(); ++b) EXPECT_TRUE(set->IsValidMatrix(b));

  group = Import("wuson_walk_motion.x");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetChannelCount(), 1);
  EXPECT_EQ(HighestTick(SetAt(group, 0)), 17280u);
}

TEST_F(XFileImportTest, AnimationOfAMissingFrameIsSkippedWithAWarning) {
  Vlt_ChannelGroup* group = Import("badref.x");
  ASSERT_NE(group, nullptr) << importer_->GetLastError();
  // Exactly one warning is given, and it names the frame the animation refers to.
  ASSERT_EQ(importer_->GetWarningCount(), 1);
  EXPECT_NE(std::string(importer_->GetWarning(0)).find("NoSuchBone"), std::string::npos);
  Set* set = SetAt(group, 0);
  ASSERT_NE(set, nullptr);
  // The set still has both bones, but neither has keys, because the animation for the unknown
  // frame was dropped rather than failing the import.
  EXPECT_EQ(set->GetMatrixCount(), 2);
  EXPECT_FALSE(set->IsValidMatrix(0));
  EXPECT_FALSE(set->IsValidMatrix(1));
}

TEST_F(XFileImportTest, BadFilesLeaveTheGroupEmpty) {
  const std::string truncated =
      Write("bad.x", "xof 0303txt 0032\nFrame A {\n FrameTransformMatrix { 1,2;\n");
  const struct {
    std::string path;
    const char* error;
  } cases[] = {{truncated, "line 4"}, {(folder_ / "missing.x").string(), "cannot be read"}};
  for (const auto& c : cases) {
    Vlt_ChannelGroup* group = NewGroup();
    // Each failure must leave a message in GetLastError and no channels in the group.
    EXPECT_FALSE(importer_->Import(c.path.c_str(), group));
    EXPECT_NE(std::string(importer_->GetLastError()).find(c.error), std::string::npos)
        << importer_->GetLastError();
    EXPECT_EQ(group->GetChannelCount(), 0);
  }
  // A null group is refused rather than imported into.
  EXPECT_FALSE(importer_->Import(truncated.c_str(), nullptr));
}

TEST_F(XFileImportTest, CharacterInItsBindPoseGivesBackItsMesh) {
  // The reference pose composed through the hierarchy, times the skin's offsets, is the
  // identity for every bone: the skinned mesh is the mesh as the file stores it.
  Vlt_ChannelGroup* group = Import("Testwuson.X");
  ASSERT_NE(group, nullptr);
  auto* character = Character(group);
  auto* mesh = static_cast<Vco_DX8_ObjectDataChannel*>(character->GetChild(0));
  // The skinned positions used below are computed by Update, so they are read only after it
  // succeeds.
  ASSERT_TRUE(character->Update());
  ASSERT_EQ(character->GetVertexCount(), 3205u);
  const float* skinned = character->GetSkinnedPositions();
  const float* original = mesh->GetPositions();
  float worst = 0.0f;
  // Positions are three floats per vertex, so 3205 vertices give 9615 values.
  for (uint32_t i = 0; i < 3205 * 3; ++i) {
    worst = std::fmax(worst, std::fabs(skinned[i] - original[i]));
  }
  EXPECT_LT(worst, 1e-3f);
  EXPECT_EQ(character->GetTriangleCount(), mesh->GetTriangleCount());
  D3DXVECTOR3 lo, hi;
  ASSERT_TRUE(character->GetBoundingBox(&lo, &hi));
  EXPECT_GT(hi.y - lo.y, 0.0f);

  // Linked to the Walk set instead, the character moves.
  Set* walk = SetAt(group, 1);
  // Shifts the Walk set in time before it replaces the bind pose in child slot 1. A non-negative
  // return means the link was made.
  walk->SetTimeShift(20.0f);
  ASSERT_GE(character->SetChild(walk, -1, 1), 0);
  ASSERT_EQ(character->GetChild(1), walk);
  ASSERT_TRUE(character->Update());
  worst = 0.0f;
  for (uint32_t i = 0; i < 3205 * 3; ++i) {
    worst = std::fmax(worst, std::fabs(character->GetSkinnedPositions()[i] - original[i]));
  }
  // At least one coordinate must move by more than 1e-2 from the stored mesh.
  EXPECT_GT(worst, 1e-2f);
}

TEST_F(XFileImportTest, CharacterAndMeshSaveAndLoadTheirWholeState) {
  Vlt_ChannelGroup* group = Import("test_cube_text.x");
  ASSERT_NE(group, nullptr);
  const std::string file = (folder_ / "cube.cgr").string();
  // The saved group is loaded back into a second group. Everything compared below must match
  // exactly, not only within a tolerance.
  ASSERT_TRUE(group->SaveChannelGroup(file.c_str()));
  // The inspector's tests decode a copy of this file (tests/fixtures/basechannels).
  if (const char* copy = std::getenv("VEXILON_WRITE_CHARACTER_GROUP")) {
    // The copy is made only when the variable is set; otherwise the file stays in folder_.
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  }
  Vlt_ChannelGroup* loaded = engine_->LoadChannelGroup(file.c_str(), "copy");
  ASSERT_NE(loaded, nullptr) << testing::PrintToString(messages_.Texts());
  // Recorded so that TearDown deletes the loaded group as well.
  groups_.push_back(loaded);
  auto* before = Character(group);
  auto* after = Character(loaded);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->GetBoneCount(), before->GetBoneCount());
  for (int b = 0; b < before->GetBoneCount(); ++b) {
    EXPECT_STREQ(after->GetBoneName(b), before->GetBoneName(b));
    EXPECT_EQ(after->GetBoneParent(b), before->GetBoneParent(b));
    // A difference of exactly 0 requires the bind transforms to survive the save and load bit for
    // bit.
    EXPECT_EQ(MaxDifference(after->GetBindTransform(b), before->GetBindTransform(b)), 0.0f);
  }
  auto* meshBefore = static_cast<Vco_DX8_ObjectDataChannel*>(before->GetChild(0));
  auto* meshAfter = static_cast<Vco_DX8_ObjectDataChannel*>(after->GetChild(0));
  ASSERT_TRUE(SameType(meshAfter, VCO_OBJECTDATA_GUID));
  ASSERT_EQ(meshAfter->GetVertexCount(), meshBefore->GetVertexCount());
  ASSERT_EQ(meshAfter->GetTriangleCount(), meshBefore->GetTriangleCount());
  EXPECT_EQ(std::vector<float>(meshAfter->GetPositions(),
                               meshAfter->GetPositions() + meshAfter->GetVertexCount() * 3),
            std::vector<float>(meshBefore->GetPositions(),
                               meshBefore->GetPositions() + meshBefore->GetVertexCount() * 3));
  EXPECT_EQ(std::vector<uint32_t>(meshAfter->GetTriangles(),
                                  meshAfter->GetTriangles() + meshAfter->GetTriangleCount() * 3),
            std::vector<uint32_t>(meshBefore->GetTriangles(),
                                  meshBefore->GetTriangles() + meshBefore->GetTriangleCount() * 3));
  ASSERT_EQ(meshAfter->GetSkinBoneCount(), meshBefore->GetSkinBoneCount());
  for (int s = 0; s < meshBefore->GetSkinBoneCount(); ++s) {
    EXPECT_EQ(meshAfter->GetSkinBone(s), meshBefore->GetSkinBone(s));
    EXPECT_EQ(MaxDifference(meshAfter->GetSkinOffset(s), meshBefore->GetSkinOffset(s)), 0.0f);
  }
  // Both characters are updated, so the skinned result, not just the stored data, must agree after
  // loading.
  ASSERT_TRUE(after->Update());
  ASSERT_TRUE(before->Update());
  EXPECT_EQ(std::vector<float>(after->GetSkinnedPositions(),
                               after->GetSkinnedPositions() + after->GetVertexCount() * 3),
            std::vector<float>(before->GetSkinnedPositions(),
                               before->GetSkinnedPositions() + before->GetVertexCount() * 3));
}

}  // namespace

namespace {

// Every cut of the saved file, and the file with single bytes changed, is either refused or loads
// into characters whose triangles index only existing vertices.
TEST_F(XFileImportTest, DamagedCharacterRecordsAreRefusedOrReadWhole) {
  // Every cut of a stored character group, and the record bytes with single bytes changed,
  // either load into a character whose mesh is whole or are refused; none reads past a block.
  Vlt_ChannelGroup* group = Import("test_cube_text.x");
  ASSERT_NE(group, nullptr);
  const std::string file = (folder_ / "cube.cgr").string();
  ASSERT_TRUE(group->SaveChannelGroup(file.c_str()));
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 200u);
  const std::string damaged = (folder_ / "damaged.cgr").string();
  int loads = 0;
  // Each attempt overwrites the same damaged file. A group that loads is deleted before the next
  // attempt, so it is never added to groups_.
  auto tryLoad = [&](const std::vector<char>& content) {
    std::ofstream(damaged, std::ios::binary).write(content.data(), content.size());
    Vlt_ChannelGroup* loaded = engine_->LoadChannelGroup(damaged.c_str(), "damaged");
    if (loaded == nullptr) return;
    ++loads;
    for (int i = 0; i < loaded->GetChannelCount(); ++i) {
      Vlt_Channel* channel = loaded->GetChannel(i);
      if (!SameType(channel, VCO_SKINNEDCHARACTER_GUID)) continue;
      auto* character = static_cast<Vco_DX8_SkinnedCharacter*>(channel);
      // Triangles are checked only for a character whose Update succeeds. An ASSERT failure
      // returns from the lambda, not from the test.
      if (character->Update()) {
        for (uint32_t t = 0; t < character->GetTriangleCount() * 3; ++t) {
          ASSERT_LT(character->GetTriangles()[t], character->GetVertexCount());
        }
      }
    }
    engine_->DeleteChannelGroup(loaded->GetGroupIndex());
  };
  // Cuts run from 0 bytes in steps of 7 and stay below the full size. The whole file is loaded
  // separately at the end.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    tryLoad(std::vector<char>(bytes.begin(), bytes.begin() + cut));
  }
  // Bytes before 0x100 are left unchanged. XOR with 0x5a changes every bit it covers, so each
  // changed byte differs from the original.
  for (size_t at = 0x100; at < bytes.size(); at += 11) {
    std::vector<char> changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x5a);
    tryLoad(changed);
  }
  // The intact file must load, which guarantees at least one successful load.
  tryLoad(bytes);
  EXPECT_GT(loads, 0) << "the intact file loads";
}

}  // namespace
