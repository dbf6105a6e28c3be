// The channel's stored record: tag by tag and byte for byte, its reading rules, damaged records,
// and a whole channel in a group file that every platform writes and reads the same.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "AdvancedMotionData/MotionDataFixture.h"
#include "VltBlocks.h"
#include "support/GroupsInMemory.h"

namespace motiontest {
namespace {

using MotionSet = MotionData::MotionSet;
using Bytes = std::vector<uint8_t>;

// Written by this test when VEXILON_WRITE_FIXTURES is set, compared with otherwise.
const char kStoredGroup[] = "motion-data.cgr";

// Builds the path of the stored group file under fixtures/channels beside the test executable. It
// joins the parts with the platform's separator, so every platform finds the same fixture.
std::string StoredGroupPath() {
  const char separator = vplat::pathSeparator();
  return vplat::executableDir() + separator + "fixtures" + separator + "channels" + separator +
         kStoredGroup;
}

// Copies the whole buffer into a string and returns the offset of the first match at or after
// `from`, or std::string::npos when there is none. The first match wins, so a tag's bytes inside
// an earlier value would be found there.
size_t Find(const Bytes& bytes, const std::string& what, size_t from = 0) {
  const std::string text(bytes.begin(), bytes.end());
  return text.find(what, from);
}

// Encodes the float with vcodec::PutF32 and writes it as a 4-byte block under the tag. This
// matches how the channel writes its marker floats, so hand-built records compare byte for byte.
void PutFloat(vcodec::BlockBuffer& out, const char* tag, float value) {
  uint8_t bytes[4];
  vcodec::PutF32(bytes, value);
  out.Block(tag, bytes, 4);
}

class MotionRecordTest : public MotionDataTest {
 protected:
  // The in-memory groups are cleared first, before the base fixture's own teardown runs.
  void TearDown() override {
    memory_.Clear();
    MotionDataTest::TearDown();
  }

  // A failed save is reported but does not stop the test, and the bytes written so far are still
  // returned. The bytes are copied out of the saver's buffer before CloseMemory is called.
  Bytes SaveOf(Vlt_Channel* channel) {
    VltFileSaver saver(engine_.get());
    saver.OpenMemory();
    EXPECT_TRUE(channel->SaveChannel(&saver));
    Bytes bytes(saver.GetBuffer(), saver.GetBuffer() + saver.GetBufferSize());
    saver.CloseMemory();
    return bytes;
  }

  // The engine block a fresh channel of the type writes: its record up to the first tag of its
  // own.
  Bytes EngineBlock(Vlt_Channel* channel, const char* firstTag) {
    Bytes bytes = SaveOf(channel);
    // Everything before the type's first own tag is the engine's block. The search takes the first
    // match in the whole record.
    const size_t at = Find(bytes, firstTag);
    EXPECT_NE(at, std::string::npos);
    bytes.resize(at);
    return bytes;
  }
  // A fresh channel of this type writes "ASWC" as its first own block. The bytes before it are the
  // engine block that every expected record here starts with.
  Bytes ChannelEngineBlock() {
    std::unique_ptr<Vlt_Channel> fresh(Create(VCO_ADVANCEDMOTIONDATA_GUID));
    return EngineBlock(fresh.get(), "ASWC");
  }

  // Loads the bytes through the channel as a group load would; the result of its load.
  bool LoadInto(Vlt_Channel* channel, const Bytes& bytes) {
    VltFileLoader loader(engine_.get());
    // The loader reads a private copy one byte longer than the data. make_unique value-initialises
    // the array, so the extra byte is zero, and it lies outside the size given to the loader.
    auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    loader.SetBuffer(copy.get(), static_cast<uint32_t>(bytes.size()), false);
    // An empty group built on the engine is passed to LoadChannel as its context.
    Vlt_ChannelGroup context(engine_.get());
    return channel->LoadChannel(&loader, &context);
  }

  // The record of a link motion as the channel writes it inside its own.
  Bytes LinkRecord(MotionSet* motion, int link) {
    // The layout is a start marker, then the link index, then an envelope marker followed by the
    // envelope's own saved record. After that come the name and the three markers as 4-byte
    // floats, in the order loop start, loop end, third.
    vcodec::BlockBuffer out;
    out.Marker("MSLS");
    out.Int("MSLN", link);
    out.Marker("MSEN");
    // The envelope is embedded as SaveOf writes it, engine block included, so a link record nests
    // a whole channel record.
    const Bytes envelope = SaveOf(motion->GetEnvelope());
    out.GetSink().Put(envelope.data(), envelope.size());
    out.Text("MSNA", motion->GetMotionName());
    PutFloat(out, "MLSP", motion->loopStartMarker_);
    PutFloat(out, "MLEP", motion->loopEndMarker_);
    PutFloat(out, "MLFP", motion->thirdMarker_);
    return out.GetSink().bytes;
  }

  // A channel with a reference, three motions (imported, link, subset), two dummy sets and
  // groups with a hole, every setting away from its default. The imported motion's path and
  // time are set to fixed values, so that the bytes do not depend on where the test runs.
  MotionData* BuildFull(Vlt_ChannelGroup* group) {
    auto* data = static_cast<MotionData*>(
        engine_->InitChannelFromType(VCO_ADVANCEDMOTIONDATA_GUID, group, false));
    EXPECT_NE(data, nullptr);
    if (data == nullptr) return nullptr;
    SkeletonFile reference;
    reference.bones = 4;
    reference.mesh = true;
    EXPECT_TRUE(data->SetReferenceSet(Skeleton("ref.x", reference).c_str()));
    SkeletonFile walk;
    walk.bones = 4;
    EXPECT_TRUE(data->AddNewMotionFromXFile(Skeleton("walk.x", walk).c_str(), -1));
    auto* file = static_cast<MotionData::FileMotionSet*>(data->GetMotion(0));
    if (file == nullptr) return data;
    // Overwrites what the import recorded with a fixed path and two fixed 32-bit time halves. This
    // keeps the saved bytes free of the folder the skeleton was written to and of its file time.
    file->SetSourceFile("..\\media\\walk.x", 0x89ABCDEFu, 0x01D9F00Du);
    file->loopStartMarker_ = 5.0f;
    file->loopEndMarker_ = 45.0f;
    // Adds a key at frame 25 with value 0.5, so the envelope weight differs between the frames
    // that ExpectSameChannel compares.
    file->GetEnvelope()->SetKeyValue(file->GetEnvelope()->AddKey(25.0f), 0.5f);
    // Motion 1 is a link motion on link 0, and motion 2 is a subset of motion 0 from frame 10 to
    // frame 40.
    EXPECT_TRUE(data->AddNewMotionFromChild(0, -1));
    EXPECT_TRUE(data->AddNewSubsetMotion(0, 10, 40));
    data->GetMotion(2)->thirdMarker_ = 12.0f;
    data->AddDummySet("Upper");
    // Turns bone 2 off in the second dummy set. ExpectSameChannel checks that bone 2 is still off
    // after a load and that bone 1 is still on.
    data->GetDummySet(1)->SetIsDummy(2, 0);
    // Adds three groups and then removes the middle one, so the group list has a hole at index 1
    // that the record must keep.
    EXPECT_TRUE(data->AddNewMotionDummyGroup(0, 0));
    EXPECT_TRUE(data->AddNewMotionDummyGroup(1, 1));
    EXPECT_TRUE(data->AddNewMotionDummyGroup(2, 1));
    data->RemoveMotionDummyGroup(1);
    data->GetMotionDummyGroup(0)->SetLoopFlag(1);
    data->GetMotionDummyGroup(2)->priority_ = 3;
    return data;
  }

  // What a loaded channel must answer to be the one BuildFull made.
  void ExpectSameChannel(MotionData* built, MotionData* loaded) {
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->GetIfReferenceSetIsLoaded());
    const int bones = built->GetReferenceSet()->GetReferenceMatrixCount();
    ASSERT_EQ(loaded->GetReferenceSet()->GetReferenceMatrixCount(), bones);
    ASSERT_EQ(loaded->GetMotionCount(), built->GetMotionCount());
    for (int m = 0; m < built->GetMotionCount(); ++m) {
      SCOPED_TRACE(m);
      MotionSet* a = built->GetMotion(m);
      MotionSet* b = loaded->GetMotion(m);
      ASSERT_NE(b, nullptr);
      EXPECT_STREQ(a->GetMotionName(), b->GetMotionName());
      EXPECT_EQ(a->loopStartMarker_, b->loopStartMarker_);
      EXPECT_EQ(a->loopEndMarker_, b->loopEndMarker_);
      EXPECT_EQ(a->thirdMarker_, b->thirdMarker_);
      EXPECT_EQ(a->lengthFrames_, b->lengthFrames_);
      // The frames include a fractional one and 47, which is past the subset's end of 40. This way
      // weights and matrices are compared after wrapping as well.
      for (float frame : {0.0f, 12.5f, 30.0f, 47.0f}) {
        a->SetCurrentFrame(frame);
        b->SetCurrentFrame(frame);
        EXPECT_FLOAT_EQ(a->GetEnvelopeWeight(), b->GetEnvelopeWeight());
        for (int bone = 0; bone < bones; ++bone) {
          const D3DXMATRIX x = a->GetCurrentMatrix(bone);
          const D3DXMATRIX y = b->GetCurrentMatrix(bone);
          // Exact equality on each of the 16 elements: the loaded channel must give the same
          // floats, not merely close ones.
          for (int i = 0; i < 16; ++i) EXPECT_EQ(x.m[i / 4][i % 4], y.m[i / 4][i % 4]);
        }
      }
    }
    auto* file = static_cast<MotionData::FileMotionSet*>(loaded->GetMotion(0));
    EXPECT_STREQ(file->GetSourcePath(), "..\\media\\walk.x");
    EXPECT_EQ(file->GetFileTimeLow(), 0x89ABCDEFu);
    EXPECT_EQ(file->GetFileTimeHigh(), 0x01D9F00Du);
    ASSERT_EQ(loaded->GetDummySetCount(), 2);
    EXPECT_STREQ(loaded->GetDummySet(1)->GetDummySetName(), "Upper");
    EXPECT_EQ(loaded->GetDummySet(1)->GetIsDummy(2), 0);
    EXPECT_EQ(loaded->GetDummySet(1)->GetIsDummy(1), 1);
    ASSERT_EQ(loaded->GetMotionDummyGroupCount(), 3);
    // Index 1 is the hole left by RemoveMotionDummyGroup(1) in BuildFull.
    EXPECT_EQ(loaded->GetMotionDummyGroup(1), nullptr);
    EXPECT_EQ(loaded->GetMotionDummyGroup(0)->GetLoopFlag(), 1);
    EXPECT_EQ(loaded->GetMotionDummyGroup(2)->priority_, 3);
    // Group 2 was added as (motion 2, dummy set 1). It must resolve to the loaded channel's own
    // motion and dummy set objects.
    EXPECT_EQ(loaded->GetMotionFromMotionDummyGroup(2), loaded->GetMotion(2));
    EXPECT_EQ(loaded->GetDummyFromMotionDummyGroup(2), loaded->GetDummySet(1));
    for (int bone = 0; bone < bones; ++bone) {
      const D3DXMATRIX x = built->GetReferenceSet()->GetReferenceMatrix(bone);
      const D3DXMATRIX y = loaded->GetReferenceSet()->GetReferenceMatrix(bone);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(x.m[i / 4][i % 4], y.m[i / 4][i % 4]);
    }
  }

  // Returns null unless the group holds exactly one channel. The callers' ASSERT_NE then turns
  // that null into a failure.
  static MotionData* OnlyChannel(Vlt_ChannelGroup* group) {
    return group->GetChannelCount() == 1 ? static_cast<MotionData*>(group->GetChannel(0)) : nullptr;
  }

  // Holds the groups that tests create, save and load in memory. It is cleared at teardown and
  // between loads.
  GroupsInMemory memory_;
};

TEST_F(MotionRecordTest, MotionsWithAHoleByteForByte) {
  ASSERT_TRUE(data_->AddNewMotionFromChild(1, -1));
  // Places link 2 at index 2. Motion 0 is link 1, so index 1 stays a hole.
  ASSERT_TRUE(data_->AddNewMotionFromChild(2, 2));
  MotionSet* a = data_->GetMotion(0);
  MotionSet* b = data_->GetMotion(2);
  b->loopStartMarker_ = 3.5f;

  // The expected record is the engine block, then motion count 3. Slot 0 is ASMS with its link
  // record, the hole is ASNS, and slot 2 is ASMS with its record. Zero dummy sets and zero groups
  // close it.
  vcodec::BlockBuffer expected;
  const Bytes engine = ChannelEngineBlock();
  expected.GetSink().Put(engine.data(), engine.size());
  expected.Int("ASWC", 3);
  expected.Marker("ASMS");
  const Bytes recordA = LinkRecord(a, 1);
  expected.GetSink().Put(recordA.data(), recordA.size());
  expected.Marker("ASNS");
  expected.Marker("ASMS");
  const Bytes recordB = LinkRecord(b, 2);
  expected.GetSink().Put(recordB.data(), recordB.size());
  expected.Int("ASDC", 0);
  expected.Int("AMDC", 0);
  const Bytes saved = SaveOf(data_);
  EXPECT_EQ(saved, expected.GetSink().bytes);

  std::unique_ptr<Vlt_Channel> owned(Create(VCO_ADVANCEDMOTIONDATA_GUID));
  auto* loaded = static_cast<MotionData*>(owned.get());
  ASSERT_TRUE(LoadInto(loaded, saved));
  ASSERT_EQ(loaded->GetMotionCount(), 3);
  EXPECT_EQ(loaded->GetMotion(1), nullptr);
  // The loaded motion carries the default link name, with its link index of 2.
  EXPECT_STREQ(loaded->GetMotion(2)->GetMotionName(), "Channel at Link Position 2");
  EXPECT_EQ(static_cast<MotionData::LinkMotionSet*>(loaded->GetMotion(2))->GetLinkIndex(), 2);
  EXPECT_FLOAT_EQ(loaded->GetMotion(2)->loopStartMarker_, 3.5f);
  // Each load adds the key at frame 0 again; the envelope keeps one key a frame.
  ASSERT_TRUE(LoadInto(loaded, SaveOf(loaded)));
  EXPECT_EQ(loaded->GetMotion(0)->GetEnvelope()->GetKeyCount(), 1);
  EXPECT_FLOAT_EQ(loaded->GetMotion(0)->GetEnvelopeWeight(), 1.0f);
}

TEST_F(MotionRecordTest, ReadingRules) {
  // The blocks of a group entry's record, after its engine block.
  std::unique_ptr<Vlt_Channel> donor(Create(VCO_ADVANCEDMOTIONDATA_GUID));
  auto* withGroup = static_cast<MotionData*>(donor.get());
  ASSERT_TRUE(withGroup->SetReferenceSet(Skeleton("ref.x",
                                                  [] {
                                                    SkeletonFile f;
                                                    f.mesh = true;
                                                    return f;
                                                  }())
                                             .c_str()));
  ASSERT_TRUE(withGroup->AddNewMotionFromChild(0, -1));
  ASSERT_TRUE(withGroup->AddNewMotionDummyGroup(0, 0));
  // Keeps the bytes a group entry writes before its first own tag "AMDM". The cases use them to
  // build group entries by hand.
  const Bytes groupEngine = EngineBlock(withGroup->GetMotionDummyGroup(0), "AMDM");
  const Bytes engine = ChannelEngineBlock();

  struct Case {
    const char* what;
    std::function<void(vcodec::BlockBuffer&)> record;
    std::function<void()> check;
  };
  // Before each case, the loop gives data_ a three-bone reference and one link motion. It then
  // loads the engine block followed by the case's blocks, so each check shows what a record keeps
  // or replaces.
  const Case cases[] = {
      {"no reference set: the one the channel had stays",
       [](vcodec::BlockBuffer& out) {
         out.Int("ASWC", 0);
         out.Int("ASDC", 0);
         out.Int("AMDC", 0);
       },
       [&] {
         // The record has no reference block, so the reference from LoadReference stays. The link
         // motion is replaced by the empty list.
         EXPECT_TRUE(data_->GetIfReferenceSetIsLoaded());
         EXPECT_EQ(data_->GetMotionCount(), 0);
         EXPECT_EQ(data_->GetDummySetCount(), 0);
       }},
      {"a motion of an unknown kind is reported and skipped",
       [](vcodec::BlockBuffer& out) {
         // Declares two motions, but the only entry is ASMS followed directly by ASNS. The check
         // shows one slot, left empty, and the logged message.
         out.Int("ASWC", 2);
         out.Marker("ASMS");
         out.Marker("ASNS");
       },
       [&] {
         EXPECT_EQ(data_->GetMotionCount(), 1);
         EXPECT_EQ(data_->GetMotion(0), nullptr);
         EXPECT_TRUE(
             recorder_->Contains("Advanced Motion Data: motion set of an unknown kind "
                                 "skipped"));
       }},
      {"a group without loop flag and priority, or without indices",
       [&](vcodec::BlockBuffer& out) {
         // The first group carries motion index 4 and dummy set index 5 but no loop flag or
         // priority, which come out as 0. The indices are kept even though no such motion or set
         // exists. The second entry has only the engine block, so both of its indices are -1.
         out.Int("ASWC", 0);
         out.Int("ASDC", 0);
         out.Int("AMDC", 2);
         out.Marker("AMDG");
         out.GetSink().Put(groupEngine.data(), groupEngine.size());
         out.Int("AMDM", 4);
         out.Int("AMDD", 5);
         out.Marker("AMDG");
         out.GetSink().Put(groupEngine.data(), groupEngine.size());
       },
       [&] {
         ASSERT_EQ(data_->GetMotionDummyGroupCount(), 2);
         MotionData::MotionDummyGroup* first = data_->GetMotionDummyGroup(0);
         EXPECT_EQ(first->GetMotionIndex(), 4);
         EXPECT_EQ(first->GetDummySetIndex(), 5);
         EXPECT_EQ(first->GetLoopFlag(), 0);
         EXPECT_EQ(first->priority_, 0);
         EXPECT_EQ(data_->GetMotionDummyGroup(1)->GetMotionIndex(), -1);
         EXPECT_EQ(data_->GetMotionDummyGroup(1)->GetDummySetIndex(), -1);
       }},
      {"absurd counts with nothing behind them",
       [](vcodec::BlockBuffer& out) {
         // The counts are near INT_MAX and negative, with no entries behind them. The load still
         // succeeds, with empty motion and dummy set lists, and the lone AMDN marker gives one
         // group slot.
         out.Int("ASWC", 0x7FFFFFFF);
         out.Int("ASDC", -5);
         out.Int("AMDC", 0x7FFFFFFF);
         out.Marker("AMDN");
       },
       [&] {
         EXPECT_EQ(data_->GetMotionCount(), 0);
         EXPECT_EQ(data_->GetDummySetCount(), 0);
         EXPECT_EQ(data_->GetMotionDummyGroupCount(), 1);
       }},
      {"no lists at all", [](vcodec::BlockBuffer&) {},
       [&] { EXPECT_EQ(data_->GetMotionCount(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadReference(3);
    ASSERT_TRUE(data_->AddNewMotionFromChild(0, -1));
    // Drops messages from earlier loads, so the unknown-kind check sees only this load's.
    recorder_->messages.clear();
    vcodec::BlockBuffer out;
    out.GetSink().Put(engine.data(), engine.size());
    c.record(out);
    EXPECT_TRUE(LoadInto(data_, out.GetSink().bytes));
    c.check();
  }
  // Without its engine block the record is refused.
  EXPECT_FALSE(LoadInto(data_, Bytes{'A', 'S', 'W', 'C', 4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MotionRecordTest, ImportedMotionWithoutPathAndRenamedSource) {
  LoadReference(3);
  ASSERT_TRUE(data_->AddNewMotionFromXFile(Skeleton("walk.x", SkeletonFile{}).c_str(), -1));
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 10, 40));
  ASSERT_TRUE(data_->AddNewSubsetMotion(0, 5, 15));
  auto* file = static_cast<MotionData::FileMotionSet*>(data_->GetMotion(0));
  // No path, with time halves 7 (low) and 8 (high).
  file->SetSourceFile(nullptr, 7, 8);
  file->SetMotionName("run.x");
  const Bytes saved = SaveOf(data_);
  // With no path, the channel writes a zero path length and an empty path block, followed by the
  // time as low then high 32-bit little-endian halves. The sequence is searched for anywhere in
  // the save.
  vcodec::BlockBuffer noPath;
  noPath.Int("MSPL", 0);
  noPath.Block("MSPA", nullptr, 0);
  const uint8_t time[8] = {7, 0, 0, 0, 8, 0, 0, 0};
  noPath.Block("MSTS", time, 8);
  const Bytes& expected = noPath.GetSink().bytes;
  EXPECT_NE(std::search(saved.begin(), saved.end(), expected.begin(), expected.end()), saved.end());

  std::unique_ptr<Vlt_Channel> owned(Create(VCO_ADVANCEDMOTIONDATA_GUID));
  auto* loaded = static_cast<MotionData*>(owned.get());
  ASSERT_TRUE(LoadInto(loaded, saved));
  auto* loadedFile = static_cast<MotionData::FileMotionSet*>(loaded->GetMotion(0));
  EXPECT_EQ(loadedFile->GetSourcePath(), nullptr);
  EXPECT_EQ(loadedFile->GetFileTimeHigh(), 8u);
  // The length of 50 frames comes back from the default skeleton file, not from a stored path.
  EXPECT_FLOAT_EQ(loadedFile->lengthFrames_, 50.0f);
  // The subsets take the source's name of the moment, whatever they stored.
  EXPECT_STREQ(loaded->GetMotion(1)->GetMotionName(), "run.x from frame 10 to frame 40");
  // Without its source a subset is named by the source's index.
  data_->RemoveMotion(0);
  ASSERT_TRUE(LoadInto(loaded, SaveOf(data_)));
  EXPECT_STREQ(loaded->GetMotion(2)->GetMotionName(), "Motion 0 from frame 5 to frame 15");
  EXPECT_EQ(loaded->GetMotion(2)->GetInterpolateSet(), nullptr);
}

TEST_F(MotionRecordTest, CopiesOwnWhatTheyHold) {
  std::unique_ptr<Vlt_Channel> owned(Create(VCO_ADVANCEDMOTIONDATA_GUID));
  Vlt_ChannelGroup* group = memory_.NewGroup(engine_.get());
  MotionData* built = BuildFull(group);
  ASSERT_NE(built, nullptr);
  auto copy = std::make_unique<MotionData>(*built);
  ExpectSameChannel(built, copy.get());
  EXPECT_NE(copy->GetMotion(0), built->GetMotion(0));
  EXPECT_NE(copy->GetReferenceSet(), built->GetReferenceSet());
  // Assigned over a channel that held other things: they go, the copy's things come.
  auto* other = static_cast<MotionData*>(owned.get());
  // Before the assignment, `other` holds a link motion, which the assignment must discard.
  ASSERT_TRUE(other->AddNewMotionFromChild(9, -1));
  *other = *built;
  ExpectSameChannel(built, other);
  // `other` must still match after the copy is destroyed, so the copy and `other` share none of
  // the objects they delete.
  copy.reset();  // each deletes only its own
  ExpectSameChannel(built, other);
}

TEST_F(MotionRecordTest, WholeChannelInAGroupFileOnEveryPlatform) {
  Vlt_ChannelGroup* group = memory_.NewGroup(engine_.get());
  MotionData* built = BuildFull(group);
  ASSERT_NE(built, nullptr);
  const Bytes bytes = memory_.Save(engine_.get(), group);
  std::string written;
  // With VEXILON_WRITE_FIXTURES set, the fresh bytes become the fixture and the comparisons are
  // skipped.
  if (GroupsInMemory::WriteFixtureIfAsked(bytes, kStoredGroup, &written))
    GTEST_SKIP() << "written to " << written;
  Bytes stored;
  ASSERT_TRUE(GroupsInMemory::ReadFile(StoredGroupPath(), &stored)) << StoredGroupPath();
  // Compares only what GroupsInMemory::Channels returns for each buffer. Full byte equality is
  // checked after the stored file is loaded and saved again.
  EXPECT_EQ(GroupsInMemory::Channels(bytes), GroupsInMemory::Channels(stored));

  bool ok = false;
  Vlt_ChannelGroup* loaded = memory_.Load(engine_.get(), stored, &ok);
  ASSERT_TRUE(ok);
  ExpectSameChannel(built, OnlyChannel(loaded));
  // Written again, byte for byte.
  EXPECT_EQ(memory_.Save(engine_.get(), loaded), stored);
}

TEST_F(MotionRecordTest, EveryCutOfTheGroupFileLoadsOrFailsCleanly) {
  Vlt_ChannelGroup* group = memory_.NewGroup(engine_.get());
  ASSERT_NE(BuildFull(group), nullptr);
  const Bytes bytes = memory_.Save(engine_.get(), group);
  // Offset where the channel's own record begins in the saved group; cuts before it leave the
  // channel empty.
  const size_t ownRecord = Find(bytes, "ASSR");
  ASSERT_NE(ownRecord, std::string::npos);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    memory_.Clear();
    // Load sets `ok`; a cut that fails is accepted, and only cuts that load are checked.
    bool ok = true;
    Vlt_ChannelGroup* loaded = memory_.Load(
        engine_.get(), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), &ok);
    // Cut before its own record, the channel has none of it (or the load fails, as it does
    // inside the engine block's required blocks); after it, the rest of the record is
    // optional, and what it still holds comes back as far as it goes.
    if (!ok) continue;
    MotionData* data = OnlyChannel(loaded);
    ASSERT_NE(data, nullptr) << "cut at " << cut;
    if (cut < ownRecord) {
      EXPECT_FALSE(data->GetIfReferenceSetIsLoaded()) << "cut at " << cut;
      EXPECT_EQ(data->GetMotionCount(), 0) << "cut at " << cut;
    }
    // The upper bounds are what BuildFull made: 3 motions, 2 dummy sets and 3 groups. A truncated
    // load may bring back fewer, never more.
    EXPECT_LE(data->GetMotionCount(), 3);
    EXPECT_LE(data->GetDummySetCount(), 2);
    EXPECT_LE(data->GetMotionDummyGroupCount(), 3);
  }
}

TEST_F(MotionRecordTest, DamagedSizesAndCountsAreBounded) {
  Vlt_ChannelGroup* group = memory_.NewGroup(engine_.get());
  ASSERT_NE(BuildFull(group), nullptr);
  const Bytes bytes = memory_.Save(engine_.get(), group);
  struct Case {
    const char* tag;  // the block whose size or value is damaged
    bool value;       // the 4-byte value after the size, else the size itself
    uint32_t replacement;
  } cases[] = {
      {"DSBC", true, 0x7FFFFFFF},                                // a mask larger than its flags
      {"DSBC", true, 0x80000000},  {"DSBI", false, 0x7FFFFFF0},  // flags past the end of the data
      {"MSNA", false, 0xFFFFFFFF}, {"MSPL", true, 0x7FFFFFFF},  {"MSPA", false, 0x7FFFFFFF},
      {"MSTS", false, 2},          {"ASWC", true, 0x7FFFFFFF},  {"ASDC", true, 0xFFFFFFFF},
      {"AMDC", true, 0x7FFFFFFF},  {"MSPI", true, 2},  // a subset of itself
      {"MSPI", true, 0x80000000},  {"AMDM", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.tag << (c.value ? " value " : " size ") << c.replacement);
    Bytes damaged = bytes;
    const size_t at = Find(damaged, c.tag);
    ASSERT_NE(at, std::string::npos);
    // A block is a 4-byte tag, a 4-byte size and then its value, so offset +4 overwrites the size
    // and +8 overwrites the first 4 bytes of the value. Only the first block with the tag is
    // damaged.
    vcodec::PutU32(damaged.data() + at + (c.value ? 8 : 4), c.replacement);
    bool ok = false;
    Vlt_ChannelGroup* loaded = memory_.Load(engine_.get(), damaged, &ok);
    // The load may refuse the damaged file. If it accepts it, every dummy set has at most 4 flags,
    // the reference's bone count. Every present motion is also driven to frame 20 and evaluated.
    if (ok) {
      MotionData* data = OnlyChannel(loaded);
      ASSERT_NE(data, nullptr);
      for (int i = 0; i < data->GetDummySetCount(); ++i) {
        MotionData::DummySet* set = data->GetDummySet(i);
        if (set != nullptr) {
          EXPECT_LE(set->GetDummyCount(), 4);
        }
      }
      for (int i = 0; i < data->GetMotionCount(); ++i) {
        MotionSet* motion = data->GetMotion(i);
        if (motion == nullptr) continue;
        motion->SetCurrentFrame(20.0f);
        motion->GetCurrentMatrix(0);
        motion->GetEnvelopeWeight();
      }
    }
    memory_.Clear();
  }
}

}  // namespace
}  // namespace motiontest
