// Motions and skeletons from X files: the fit check with its messages and questions, reloading
// with the envelope kept or renewed, reloading what changed on disk, and the real fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AdvancedMotionData/MotionDataFixture.h"

namespace motiontest {
namespace {

using MotionSet = MotionData::MotionSet;

// Box text the import shows once it declines a motion, whether the bone counts differ or the user
// refuses a name.
constexpr const char kDoesNotFit[] =
    "Motion doesn't fit to the Reference Set. It therefore could not be imported";
constexpr const char kMatched[] =
    "Newly loaded set matched the reference set by matrix names and matrix count";
// Logged as the third user message, after the two count messages, when the bone counts differ.
constexpr const char kCountMismatch[] =
    "The new motion set does not match matrix counts with the reference set! Removing new set";
// Asked on reload only when the motion's length has changed: Yes renews the envelope and clears
// the markers, and No rescales keys and markers by the new length over the old.
constexpr const char kReplaceEnvelope[] =
    "Should the envelope be replaced by a new one? \nThis is recommended if the length of the "
    "animation has changed. \nIf you select no the envelope range will be adjusted and the "
    "keyframes \nwill be squashed or stretched to fit the new length.";

// Builds the per-bone question word for word, with lines joined by CRLF, because the tests compare
// it with EXPECT_EQ; bone is the zero-based matrix index, as the questions for bones 0 and 1 show.
std::string NameQuestion(int bone, const std::string& reference, const std::string& motion) {
  return "Current matrix : " + std::to_string(bone) +
         "\r\nReference set matrix name : " + reference + "\r\nNew set matrix name : " + motion +
         "\r\nWarning the new set does not match the reference set conserning matrix "
         "names!\r\nDo you still wish to use this set?";
}

// Gives the frame of every key in index order, so a whole envelope is checked in one comparison;
// an envelope with no keys gives an empty vector.
std::vector<float> KeyFrames(Vco_EnvelopeChannel* envelope) {
  std::vector<float> frames;
  for (int k = 0; k < envelope->GetKeyCount(); ++k) frames.push_back(envelope->GetKeyFrame(k));
  return frames;
}

class MotionImportTest : public MotionDataTest {
 protected:
  // The user messages in the order they came, as the user error and information sinks give them.
  std::vector<std::string> UserMessages() {
    std::vector<std::string> texts;
    // Other message types from the recorder are dropped, so only what the user sees is compared.
    for (const RecordedMessage& m : recorder_->messages)
      if (m.type == VLT_MSG_USERERROR || m.type == VLT_MSG_USERINFO) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(MotionImportTest, MotionWithAnotherBoneCountIsRefused) {
  LoadReference(21);
  // Cleared after loading the reference so that only the import's messages are compared.
  recorder_->messages.clear();
  SkeletonFile twenty;
  twenty.bones = 20;
  // Twenty bones against twenty-one: the import fails before adding anything, so the motion count
  // stays 0.
  EXPECT_FALSE(data_->AddNewMotionFromXFile(Skeleton("short.x", twenty).c_str(), -1));
  EXPECT_EQ(data_->GetMotionCount(), 0);
  EXPECT_EQ(UserMessages(), (std::vector<std::string>{"Reference set count 21", "New set count 20",
                                                      kCountMismatch}));
  // Exactly one box, the refusal, and no name question, since the counts already differ.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, kDoesNotFit);
  EXPECT_EQ(boxes_.boxes[0].caption, "Motion could not be imported");
  EXPECT_EQ(boxes_.boxes[0].buttons, vplat::Buttons::Ok);
  EXPECT_EQ(boxes_.boxes[0].icon, vplat::Icon::Error);
}

TEST_F(MotionImportTest, BoneNamesAreMatchedIgnoringCaseOrByTheUser) {
  SkeletonFile reference;
  reference.mesh = true;
  reference.prefix = "Bip01_Spine";
  // Bones are named from the prefix plus their index, so reference bone 1 is Bip01_Spine1; the
  // motion below uses the same prefix in lower case.
  ASSERT_TRUE(data_->SetReferenceSet(Skeleton("ref.x", reference).c_str()));
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> renamed;  // at most one per case here
    std::vector<vplat::Answer> answers;
    bool fits;
    size_t boxes;  // name questions asked
    bool matchedMessage;
  } cases[] = {
      {"same names in another case", {}, {}, true, 0, true},
      {"a differing name refused", {{1, "Pelvis"}}, {vplat::Answer::No}, false, 1, false},
      {"a differing name accepted", {{1, "Pelvis"}}, {vplat::Answer::Yes}, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_->messages.clear();
    boxes_.boxes.clear();
    // Answers go to the boxes in the order the boxes open.
    boxes_.answers = c.answers;
    SkeletonFile motion;
    motion.prefix = "bip01_spine";
    // SkeletonFile holds a single rename, so with several entries only the last one would take
    // effect.
    for (const auto& r : c.renamed) {
      motion.renamed = r.first;
      motion.renamedTo = r.second;
    }
    const std::string path = Skeleton("motion.x", motion);
    // The return is the fit result: a name answered No refuses the motion even though both sets
    // have the same bone count.
    EXPECT_EQ(data_->AddNewMotionFromXFile(path.c_str(), 0), c.fits);
    size_t questions = 0;
    for (const RecordedBox& box : boxes_.boxes) {
      // Only name questions carry this caption, so the refusal box is left out of this count.
      if (box.caption != "Warning loading new motion set") continue;
      ++questions;
      // Only bone 1 differs, so every question names it: reference Bip01_Spine1 against Pelvis.
      EXPECT_EQ(box.text, NameQuestion(1, "Bip01_Spine1", "Pelvis"));
      EXPECT_EQ(box.buttons, vplat::Buttons::YesNo);
    }
    EXPECT_EQ(questions, c.boxes);
    // A refusal by name shows the import's own box as a refusal by count does.
    EXPECT_EQ(boxes_.boxes.size(), c.boxes + (c.fits ? 0 : 1));
    // The matched message comes only when all names agree apart from case; a name accepted with
    // Yes does not bring it.
    EXPECT_EQ(recorder_->Contains(kMatched), c.matchedMessage);
  }
}

TEST_F(MotionImportTest, EveryDifferingNameIsAskedAbout) {
  SkeletonFile reference;
  reference.mesh = true;
  reference.bones = 2;
  // Two bones with no prefix are named Bone0 and Bone1, and the motion's Other0 and Other1 differ
  // at both.
  ASSERT_TRUE(data_->SetReferenceSet(Skeleton("ref.x", reference).c_str()));
  SkeletonFile motion;
  motion.bones = 2;
  motion.prefix = "Other";
  // One Yes for each differing bone: the check goes on past the first answer instead of stopping.
  boxes_.answers = {vplat::Answer::Yes, vplat::Answer::Yes};
  EXPECT_TRUE(data_->AddNewMotionFromXFile(Skeleton("motion.x", motion).c_str(), -1));
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[0].text, NameQuestion(0, "Bone0", "Other0"));
  EXPECT_EQ(boxes_.boxes[1].text, NameQuestion(1, "Bone1", "Other1"));
  EXPECT_FALSE(recorder_->Contains(kMatched));
  // With nothing to compare against there is no fit, and nothing is said.
  recorder_->messages.clear();
  // Null passed to the reference set's own check and to the channel's check gives false both times
  // and logs no user message.
  EXPECT_FALSE(data_->GetReferenceSet()->InterpolateSetFits(nullptr));
  EXPECT_FALSE(data_->MotionFitsToReferenceSet(nullptr));
  EXPECT_TRUE(UserMessages().empty());
}

class ReloadTest : public MotionImportTest {
 protected:
  // A 2-second motion with its loop end marker at frame 40 and a key there.
  void SetUp() override {
    MotionImportTest::SetUp();
    // Three bones, the count the default skeleton file has, so the import below fits.
    LoadReference(3);
    // Default file: 2 s long, which at 25 frames per second is 50 frames, with an envelope keyed
    // at 0 and 50.
    path_ = Skeleton("walk.x", SkeletonFile{});
    ASSERT_TRUE(data_->AddNewMotionFromXFile(path_.c_str(), -1));
    motion_ = data_->GetMotion(0);
    // The marker and key at 40 give the reload tests a point to follow, since a rescale moves both
    // by the same factor.
    motion_->loopEndMarker_ = 40.0f;
    Vco_EnvelopeChannel* envelope = motion_->GetEnvelope();
    envelope->SetKeyValue(envelope->AddKey(40.0f), 0.5f);
    // Cleared so that each test counts only the boxes its own reload opens.
    boxes_.boxes.clear();
  }
  // Overwrites the imported file at the same path with another last key; ticks run at 4800 a
  // second, so 14400 is 3 s, or 75 frames.
  void Rewrite(uint32_t lastTick) {
    SkeletonFile file;
    file.lastTick = lastTick;
    Skeleton("walk.x", file);
  }

  std::string path_;
  MotionSet* motion_ = nullptr;
};

TEST_F(ReloadTest, LongerMotionAnsweredNoStretchesTheEnvelopeAndMarkers) {
  // New length over old is 75/50 = 1.5, so the key and loop end at 40 go to 60 and the end key at
  // 50 goes to 75.
  Rewrite(14400);  // 3 s
  boxes_.answers = {vplat::Answer::No};
  // Set to 30 to show that the reload puts the current frame back to 0.
  motion_->SetCurrentFrame(30.0f);
  ASSERT_TRUE(data_->ReloadMotionFromXFile(path_.c_str(), 0));
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, kReplaceEnvelope);
  EXPECT_EQ(boxes_.boxes[0].caption, "");
  EXPECT_EQ(boxes_.boxes[0].buttons, vplat::Buttons::YesNo);
  EXPECT_EQ(boxes_.boxes[0].icon, vplat::Icon::Question);
  EXPECT_FLOAT_EQ(motion_->lengthSeconds_, 3.0f);
  EXPECT_FLOAT_EQ(motion_->lengthFrames_, 75.0f);
  EXPECT_FLOAT_EQ(motion_->currentFrame_, 0.0f);
  EXPECT_FLOAT_EQ(motion_->GetInterpolateSet()->GetEndFrame(), 75.0f);
  EXPECT_FLOAT_EQ(motion_->loopEndMarker_, 60.0f);
  // Unset markers stay at -1 rather than being scaled to -1.5.
  EXPECT_FLOAT_EQ(motion_->loopStartMarker_, -1.0f);
  EXPECT_FLOAT_EQ(motion_->thirdMarker_, -1.0f);
  Vco_EnvelopeChannel* envelope = motion_->GetEnvelope();
  EXPECT_EQ(KeyFrames(envelope), (std::vector<float>{0.0f, 60.0f, 75.0f}));
  EXPECT_FLOAT_EQ(envelope->GetKeyValue(1), 0.5f);  // the marker's key moved with it
  EXPECT_FLOAT_EQ(envelope->GetKeyValue(2), 1.0f);
}

TEST_F(ReloadTest, ShorterMotionAnsweredNoSquashesTheEnvelopeAndMarkers) {
  // 1 s is 25 frames, a factor of 25/50 = 0.5: loop start goes from 10 to 5, loop end from 40 to
  // 20, and the keys 0, 10, 40, 50 become 0, 5, 20, 25.
  Rewrite(4800);  // 1 s
  motion_->loopStartMarker_ = 10.0f;
  Vco_EnvelopeChannel* envelope = motion_->GetEnvelope();
  envelope->SetKeyValue(envelope->AddKey(10.0f), 0.25f);
  boxes_.answers = {vplat::Answer::No};
  ASSERT_TRUE(data_->ReloadMotionFromXFile(path_.c_str(), 0));
  EXPECT_FLOAT_EQ(motion_->loopStartMarker_, 5.0f);
  EXPECT_FLOAT_EQ(motion_->loopEndMarker_, 20.0f);
  EXPECT_EQ(KeyFrames(envelope), (std::vector<float>{0.0f, 5.0f, 20.0f, 25.0f}));
  EXPECT_FLOAT_EQ(envelope->GetKeyValue(1), 0.25f);
  EXPECT_FLOAT_EQ(envelope->GetKeyValue(2), 0.5f);
}

TEST_F(ReloadTest, LongerMotionAnsweredYesRenewsTheEnvelope) {
  Rewrite(14400);
  boxes_.answers = {vplat::Answer::Yes};
  ASSERT_TRUE(data_->ReloadMotionFromXFile(path_.c_str(), 0));
  for (float marker : {motion_->loopStartMarker_, motion_->loopEndMarker_, motion_->thirdMarker_})
    EXPECT_FLOAT_EQ(marker, -1.0f);
  EXPECT_EQ(KeyFrames(motion_->GetEnvelope()), (std::vector<float>{0.0f, 75.0f}));
  // The old 0.5 key at 40 is gone, and the renewed envelope reads 1.0 there.
  EXPECT_FLOAT_EQ(motion_->GetEnvelope()->GetValue(40.0f), 1.0f);
  EXPECT_FLOAT_EQ(motion_->GetInterpolateSet()->GetEndFrame(), 75.0f);
}

TEST_F(ReloadTest, UnchangedLengthKeepsEverythingAndAsksNothing) {
  // 2.0004 s is 50.01 frames; a change this small counts as the same length, so there is no
  // question and no rescale.
  Rewrite(9602);  // 0.0004 s longer
  ASSERT_TRUE(data_->ReloadMotionFromXFile(path_.c_str(), 0));
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FLOAT_EQ(motion_->loopEndMarker_, 40.0f);
  EXPECT_EQ(KeyFrames(motion_->GetEnvelope()), (std::vector<float>{0.0f, 40.0f, 50.0f}));
}

TEST_F(ReloadTest, OnlyImportedMotionsReloadAndAFailedImportChangesNothing) {
  // Motion 1 comes from a child, not a file, so it cannot be reloaded; index 2 is out of range and
  // -1 names no motion.
  ASSERT_TRUE(data_->AddNewMotionFromChild(0, -1));
  for (int index : {1, 2, -1}) EXPECT_FALSE(data_->ReloadMotionFromXFile(path_.c_str(), index));
  Vco_DX8_MatrixInterpolateSet* set = motion_->GetInterpolateSet();
  // A missing file and a file holding only xof both fail to import, yet the call returns true and
  // the motion keeps its set and its source path.
  for (const std::string& path : {(folder_ / "missing.x").string(), Write("bad.x", "xof")}) {
    EXPECT_TRUE(data_->ReloadMotionFromXFile(path.c_str(), 0));
    EXPECT_EQ(motion_->GetInterpolateSet(), set);
    EXPECT_STREQ(static_cast<MotionData::FileMotionSet*>(motion_)->GetSourcePath(), path_.c_str());
  }
}

TEST_F(ReloadTest, UpdateReloadsOnlyFilesWrittenSinceTheImport) {
  namespace fs = std::filesystem;
  // Write time of the imported file, which the update compares against.
  const fs::file_time_type imported = fs::last_write_time(path_);
  struct Case {
    const char* what;
    uint32_t lastTick;
    int secondsFromImport;  // the file's time afterwards
    float frames;           // the motion's length after the update
  } cases[] = {
      {"older file", 14400, -60, 50.0f},
      {"same time", 14400, 0, 50.0f},
      {"newer file", 14400, 60, 75.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rewrite(c.lastTick);
    // Rewrite gives the file the current time, so the time is set explicitly relative to the
    // import.
    fs::last_write_time(path_, imported + std::chrono::seconds(c.secondsFromImport));
    // Reloads only a file newer than the import: older and same leave 50 frames, and newer gives
    // 75.
    data_->UpdateXFileMotions();
    EXPECT_FLOAT_EQ(motion_->lengthFrames_, c.frames);
  }
  // A file that is gone has no time: left alone.
  Rewrite(4800);
  fs::last_write_time(path_, imported + std::chrono::seconds(120));
  // Removing the file after making it newer shows that a file with no time is skipped, keeping 75
  // frames rather than 25.
  fs::remove(path_);
  data_->UpdateXFileMotions();
  EXPECT_FLOAT_EQ(motion_->lengthFrames_, 75.0f);
}

// The real files: Testwuson's skeleton, and the motions made for it or not.
class FixtureImportTest : public MotionImportTest {
 protected:
  void SetUp() override {
    MotionImportTest::SetUp();
    // Testwuson.X has 39 matrices, the count every fixture motion is checked against.
    ASSERT_TRUE(data_->SetReferenceSet(Fixture("Testwuson.X").c_str()));
    ASSERT_EQ(data_->GetReferenceSet()->GetReferenceMatrixCount(), 39);
    recorder_->messages.clear();
  }
};

TEST_F(FixtureImportTest, MotionsOfTheCharacterFit) {
  struct Case {
    const char* file;
    float seconds;  // from the highest key
  } cases[] = {
      {"walk_anim_only.x", 17280.0f / 4800.0f},
      {"wuson_run_tzip.x", 4640.0f / 4800.0f},
  };
  // Expected length is the highest key tick over 4800 ticks per second: 17280/4800 = 3.6 s, which
  // is 90 frames at 25 per second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    recorder_->messages.clear();
    ASSERT_TRUE(data_->AddNewMotionFromXFile(Fixture(c.file).c_str(), -1));
    MotionSet* motion = data_->GetMotion(data_->GetMotionCount() - 1);
    // The motion takes the file name without its folder.
    EXPECT_STREQ(motion->GetMotionName(), c.file);
    EXPECT_NEAR(motion->lengthSeconds_, c.seconds, 1e-5);
    EXPECT_NEAR(motion->lengthFrames_, c.seconds * 25.0f, 1e-4);
    EXPECT_TRUE(recorder_->Contains(kMatched));
  }
  // Every bone name matched, so no question was asked in either import.
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(FixtureImportTest, MotionsOfOtherSkeletonsAreRefused) {
  struct Case {
    const char* file;
    int bones;
  } cases[] = {
      // The top frame that holds the mesh is missing, and its animation with it.
      {"wuson_walk_motion.x", 38},
      {"wuson_walk_motion_bin.x", 38},
      {"wuson_walk_motion_bzip.x", 38},
      {"anim_test.x", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    recorder_->messages.clear();
    boxes_.boxes.clear();
    // Each file is refused on count alone, with the same three messages and one refusal box, so no
    // case adds a motion.
    EXPECT_FALSE(data_->AddNewMotionFromXFile(Fixture(c.file).c_str(), -1));
    EXPECT_EQ(UserMessages(), (std::vector<std::string>{"Reference set count 39",
                                                        "New set count " + std::to_string(c.bones),
                                                        kCountMismatch}));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, kDoesNotFit);
  }
  EXPECT_EQ(data_->GetMotionCount(), 0);
}

}  // namespace
}  // namespace motiontest
