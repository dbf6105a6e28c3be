// The records of the animation base channels: saved in a group file and loaded back equal, the
// same bytes on every platform (the stored file below was written on Linux and is read and
// written again under Wine), and records that are cut short or malformed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BaseChannelFixture.h"
#include "support/GroupsInMemory.h"

namespace {

// Written by this test when VEXILON_WRITE_FIXTURES is set, compared with otherwise.
const char kStoredGroup[] = "animation-channels.cgr";

// Fixtures sit in a fixtures directory beside the test executable.
std::string FixturePath() {
  return vplat::executableDir() + vplat::pathSeparator() + "fixtures" + vplat::pathSeparator() +
         kStoredGroup;
}

class AnimationRecordsTest : public basetest::BaseChannelTest {
 protected:
  void TearDown() override {
    // Groups held by memory_ are released before the base fixture tears down.
    memory_.Clear();
    BaseChannelTest::TearDown();
  }

  // Groups come from memory_, and its Clear, called in TearDown and in the cut loop, releases
  // them.
  Vlt_ChannelGroup* NewGroup() { return memory_.NewGroup(engine_.get()); }

  // One channel of each kind with every setting away from its default.
  Vlt_ChannelGroup* BuildGroup() {
    Vlt_ChannelGroup* group = NewGroup();
    auto* set = static_cast<Vco_DX8_MatrixInterpolateSet*>(
        engine_->InitChannelFromType(VCO_MATRIXINTERPOLATESET_GUID, group, false));
    auto* envelope = static_cast<Vco_EnvelopeChannel*>(
        engine_->InitChannelFromType(VCO_ENVELOPECHANNEL_GUID, group, false));
    auto* value = static_cast<Vco_ValueChannel*>(
        engine_->InitChannelFromType(VCO_VALUECHANNEL_GUID, group, false));
    // If a channel fails to be created, the test is marked failed and the partly built group is
    // returned, so no null channel is used.
    EXPECT_TRUE(set && envelope && value);
    if (!set || !envelope || !value) return group;

    const int hip = set->AddBone("Hip");
    set->AddRotationKey(hip, 0, {0, 0, 0, 1});
    set->AddRotationKey(hip, 960, {0, 0.70710678f, 0, 0.70710678f});
    set->AddScaleKey(hip, 480, {1, 2, 3});
    set->AddPositionKey(hip, 0, {0, 0, 0});
    // The last position key, at tick 4800, is frame 25, the end frame checked after loading.
    set->AddPositionKey(hip, 4800, {10, -2, 0.5f});
    const int mirror = set->AddBone("Mirror");
    D3DXMATRIX m;
    const D3DXVECTOR3 s{-1, -2, -3}, t{4, 5, 6};
    const D3DXQUATERNION r{0.5f, 0.5f, 0.5f, 0.5f};
    // Scale (-1, -2, -3) gives the Mirror key a negative determinant and translation y = 5, and
    // both are checked after loading.
    D3DXMatrixTransformation(&m, nullptr, nullptr, &s, nullptr, &r, &t);
    set->AddMatrixKey(mirror, 192, m);
    set->AddBone("Placeholder");
    set->SetMatrixMultNr(mirror, hip);
    // Bone 2 is Placeholder.
    set->SetDummyMatrix(2, true);
    set->SetMatrixNoMovement(hip, true);
    set->SetStartFrame(1.0f);
    set->SetTimeScale(0.5f);
    set->SetTimeShift(-2.0f);
    set->SetCurrentFrame(3.25f);
    set->SetLooping(true);
    set->SetUseLinearCalculation(true);
    set->SetUseLocalChild(false);

    envelope->SetDefaultValue(0.75f);
    envelope->AddKeyWithValue(0.0f, 1.0f);
    envelope->AddKeyWithValue(50.0f, 0.25f);
    // Added without a value, the key at frame 20 sorts to index 1 and takes the default 0.75.
    envelope->AddKey(20.0f);
    envelope->SetKeyParameter(0, VCO_ENVELOPE_KEY_LINEARITY, 0.0f);
    value->SetValue(2500.0f);
    return group;
  }

  std::vector<uint8_t> Save(Vlt_ChannelGroup* group) { return memory_.Save(engine_.get(), group); }
  Vlt_ChannelGroup* Load(const std::vector<uint8_t>& bytes, bool* ok) {
    return memory_.Load(engine_.get(), bytes, ok);
  }

  // The channels of BuildGroup, as loaded.
  void ExpectBuiltGroup(Vlt_ChannelGroup* group) {
    ASSERT_EQ(group->GetChannelCount(), 3);
    // Channels load in the order they were created.
    auto* set = static_cast<Vco_DX8_MatrixInterpolateSet*>(group->GetChannel(0));
    auto* envelope = static_cast<Vco_EnvelopeChannel*>(group->GetChannel(1));
    auto* value = static_cast<Vco_ValueChannel*>(group->GetChannel(2));
    ASSERT_TRUE(set && envelope && value);
    ASSERT_EQ(set->GetMatrixCount(), 3);
    EXPECT_STREQ(set->GetMatrixName(0), "Hip");
    EXPECT_STREQ(set->GetMatrixName(1), "Mirror");
    EXPECT_STREQ(set->GetMatrixName(2), "Placeholder");
    EXPECT_EQ(set->GetMatrixMultNr(1), 0);
    EXPECT_TRUE(set->GetDummyMatrix(2));
    EXPECT_TRUE(set->GetMatrixNoMovement(0));
    EXPECT_EQ(set->GetKeyCount(0), 2);
    EXPECT_EQ(set->GetHighestFrameOfQueternion(0), 4800u);
    EXPECT_FLOAT_EQ(set->GetStartFrame(), 1.0f);
    EXPECT_FLOAT_EQ(set->GetEndFrame(), 25.0f);
    EXPECT_FLOAT_EQ(set->GetTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(set->GetTimeShift(), -2.0f);
    EXPECT_FLOAT_EQ(set->GetCurrentFrame(), 3.25f);
    EXPECT_TRUE(set->GetLooping());
    EXPECT_TRUE(set->GetUseLinearCalculation());
    EXPECT_FALSE(set->GetUseLocalChild());
    // Frame 1 is tick 192, the Mirror bone's only key.
    const D3DXMATRIX mirror = set->GetMatrixFromTime(1.0f, 1);
    EXPECT_LT(D3DXMatrixDeterminant(&mirror), 0.0f);
    EXPECT_NEAR(mirror(3, 1), 5.0f, 1e-5f);

    ASSERT_EQ(envelope->GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(envelope->GetDefaultValue(), 0.75f);
    EXPECT_FLOAT_EQ(envelope->GetKeyValue(1), 0.75f);
    EXPECT_FLOAT_EQ(envelope->GetKeyParameter(0, VCO_ENVELOPE_KEY_LINEARITY), 0.0f);
    // 35 lies halfway between the keys at 20 (0.75) and 50 (0.25), giving 0.5.
    EXPECT_FLOAT_EQ(envelope->GetValue(35.0f), 0.5f);
    EXPECT_FLOAT_EQ(value->GetValue(), 2500.0f);
  }

  GroupsInMemory memory_;
};

TEST_F(AnimationRecordsTest, SavedAndLoadedBackEqual) {
  const std::vector<uint8_t> bytes = Save(BuildGroup());
  bool ok = false;
  Vlt_ChannelGroup* loaded = Load(bytes, &ok);
  ASSERT_TRUE(ok);
  ExpectBuiltGroup(loaded);
  // Saving the loaded group gives the same bytes, so nothing is lost or reordered in a round trip.
  EXPECT_EQ(Save(loaded), bytes);
}

TEST_F(AnimationRecordsTest, TheSameBytesOnEveryPlatform) {
  const std::vector<uint8_t> bytes = Save(BuildGroup());
  std::string written;
  // When VEXILON_WRITE_FIXTURES asks for it, the fixture is written and the test is skipped
  // instead of compared.
  if (GroupsInMemory::WriteFixtureIfAsked(bytes, kStoredGroup, &written))
    GTEST_SKIP() << "written to " << written;
  std::vector<uint8_t> stored;
  ASSERT_TRUE(GroupsInMemory::ReadFile(FixturePath(), &stored)) << FixturePath();
  // The fresh save and the stored file are compared only in their channels; the full byte
  // comparison is made on the reloaded group below.
  EXPECT_EQ(GroupsInMemory::Channels(bytes), GroupsInMemory::Channels(stored));
  bool ok = false;
  Vlt_ChannelGroup* loaded = Load(stored, &ok);
  EXPECT_TRUE(ok);
  ExpectBuiltGroup(loaded);
  // Written again, byte for byte: the group keeps the GUID it was stored with.
  EXPECT_EQ(Save(loaded), stored);
}

TEST_F(AnimationRecordsTest, EveryCutOfTheFileLoadsOrFailsCleanly) {
  const std::vector<uint8_t> bytes = Save(BuildGroup());
  const std::string text(bytes.begin(), bytes.end());
  // Where the last channel's slot begins: every record before it is needed whole.
  const size_t lastSlot = text.rfind("CHIX");
  ASSERT_NE(lastSlot, std::string::npos);
  // Each prefix of the file, from empty up to one byte short of the whole, is loaded once.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    bool ok = true;
    Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
         &ok);
    // A cut before the last slot leaves a channel or a record short, and fails; after it, the
    // value channel's record and the group's closing blocks are optional to the engine.
    if (cut <= lastSlot) {
      EXPECT_FALSE(ok) << "cut at " << cut;
    }
    // Each loaded group is released before the next cut.
    memory_.Clear();
  }
}

// A channel's own record after its engine block, loaded straight through the channel.
class OwnRecordTest : public AnimationRecordsTest {
 protected:
  // The engine block of a fresh channel of the type, without its own record (which begins at
  // the first of the record's tags).
  std::vector<uint8_t> EngineBlock(Vlt_Channel* channel, const char* firstTag) {
    // Saves the channel alone to memory and cuts at the last occurrence of the tag, keeping only
    // the bytes before its record.
    VltFileSaver saver(engine_.get());
    saver.OpenMemory();
    EXPECT_TRUE(channel->SaveChannel(&saver));
    std::vector<uint8_t> bytes(saver.GetBuffer(), saver.GetBuffer() + saver.GetBufferSize());
    saver.CloseMemory();
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.rfind(firstTag);
    EXPECT_NE(at, std::string::npos);
    bytes.resize(at);
    return bytes;
  }

  // A block is a 4-byte tag, a 4-byte little-endian length, then the data.
  static void Block(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& data) {
    out.insert(out.end(), tag, tag + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
  }
  // Each word is written low byte first.
  static std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
  }
  // Gives the float's bit pattern, so it can be written as a word.
  static uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
  }

  bool LoadInto(Vlt_Channel* channel, const std::vector<uint8_t>& bytes) {
    VltFileLoader loader(engine_.get());
    // Each load gets a new group, held by memory_.
    loader.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    Vlt_ChannelGroup* group = NewGroup();
    return channel->LoadChannel(&loader, group);
  }
};

TEST_F(OwnRecordTest, InterpolateSetRecordsOutOfOrderOrMalformed) {
  std::unique_ptr<Vco_DX8_MatrixInterpolateSet> set(
      static_cast<Vco_DX8_MatrixInterpolateSet*>(Create(VCO_MATRIXINTERPOLATESET_GUID)));
  // head holds the channel's engine block, and each case appends a record after it.
  const std::vector<uint8_t> head = EngineBlock(set.get(), "MISP");
  const float one = 1.0f;
  // Position keys stored backwards, with a repeated tick: sorted, the later of the two kept.
  std::vector<uint8_t> keys =
      Words({9600, Bits(2), 0, 0, 0, 0, 0, 0, 4800, Bits(1), 0, 0, 4800, Bits(one * 7), 0, 0});
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    bool ok;
    int bones;
  };
  // Each position key is a tick and x, y, z. The ticks are 9600, 0, 4800 and 4800, with x 2, 0, 1
  // and 7. Once sorted, with the second 4800 kept, they become frames 0, 25 and 50 with x 0, 7 and
  // 2, so frame 37.5 gives 4.5.
  std::vector<uint8_t> good;
  Block(good, "MIBN", {'A', 0});
  Block(good, "MIBF", {5, 0, 0, 0, 0, 0});  // parent 5 does not exist
  Block(good, "MIKP", keys);
  std::vector<uint8_t> noTerminator;
  Block(noTerminator, "MIBN", {'B', 'o', 'n', 'e'});
  std::vector<uint8_t> partialKey;
  Block(partialKey, "MIBN", {'A', 0});
  // A rotation key block of 19 bytes, which is not a whole key.
  Block(partialKey, "MIKR", std::vector<uint8_t>(19));
  std::vector<uint8_t> shortSettings;
  // A settings record of 22 bytes, too short.
  Block(shortSettings, "MISP", std::vector<uint8_t>(22));
  std::vector<uint8_t> cutBlock;
  Block(cutBlock, "MIBN", {'A', 0});
  // The MIKS header claims 200 bytes, but only 3 follow.
  cutBlock.insert(cutBlock.end(), {'M', 'I', 'K', 'S', 200, 0, 0, 0, 1, 2, 3});
  const Case cases[] = {
      {"keys out of order", good, true, 1},
      {"a name without terminator", noTerminator, true, 1},
      {"part of a rotation key", partialKey, false, 0},
      {"short settings", shortSettings, false, 0},
      {"a block past the end", cutBlock, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = head;
    bytes.insert(bytes.end(), c.record.begin(), c.record.end());
    // A stale bone before each load shows that every load replaces the earlier bones: good loads
    // end with 1 bone, failed ones with 0.
    set->AddBone("Stale");
    EXPECT_EQ(LoadInto(set.get(), bytes), c.ok);
    EXPECT_EQ(set->GetMatrixCount(), c.bones);
  }
  ASSERT_TRUE(LoadInto(set.get(), [&] {
    std::vector<uint8_t> b = head;
    b.insert(b.end(), good.begin(), good.end());
    return b;
  }()));
  // The parent 5 named in MIBF does not exist and loads as -1, no parent.
  EXPECT_EQ(set->GetMatrixMultNr(0), -1);
  EXPECT_EQ(set->GetKeyCount(0), 3);
  struct Sample {
    float frame, x;
  } samples[] = {{0, 0}, {25, 7}, {50, 2}, {37.5f, 4.5f}};
  for (const Sample& s : samples)
    EXPECT_FLOAT_EQ(set->GetMatrixFromTime(s.frame, 0)(3, 0), s.x) << s.frame;
  // The comma operator loads first, and the name without a terminator reads to the block's end.
  EXPECT_STREQ((LoadInto(set.get(),
                         [&] {
                           std::vector<uint8_t> b = head;
                           b.insert(b.end(), noTerminator.begin(), noTerminator.end());
                           return b;
                         }()),
                set->GetMatrixName(0)),
               "Bone");
}

TEST_F(OwnRecordTest, EnvelopeAndValueRecords) {
  std::unique_ptr<Vco_EnvelopeChannel> envelope(
      static_cast<Vco_EnvelopeChannel*>(Create(VCO_ENVELOPECHANNEL_GUID)));
  const std::vector<uint8_t> head = EngineBlock(envelope.get(), "ENVD");
  // Keys backwards, one at no frame, one at a frame twice, a linearity out of range.
  const uint32_t nan = 0x7FC00000u;
  std::vector<uint8_t> bytes = head;
  // Each key is three floats: frame, value, linearity. The keys are (10, 0.5, 1), (NaN, 9, 1), (0,
  // 0.25, 5) and (10, 1, 1). The NaN key is dropped, the later key at 10 is kept, and linearity 5
  // is clamped to 1, leaving 2 keys.
  Block(bytes, "ENVK",
        Words({Bits(10), Bits(0.5f), Bits(1), nan, Bits(9), Bits(1), Bits(0), Bits(0.25f), Bits(5),
               Bits(10), Bits(1), Bits(1)}));
  ASSERT_TRUE(LoadInto(envelope.get(), bytes));
  ASSERT_EQ(envelope->GetKeyCount(), 2);
  EXPECT_FLOAT_EQ(envelope->GetKeyFrame(0), 0.0f);
  EXPECT_FLOAT_EQ(envelope->GetKeyParameter(0, VCO_ENVELOPE_KEY_LINEARITY), 1.0f);
  EXPECT_FLOAT_EQ(envelope->GetKeyValue(1), 1.0f);
  EXPECT_FLOAT_EQ(envelope->GetDefaultValue(), 1.0f);
  bytes = head;
  // 13 bytes is not a whole number of 12-byte keys.
  Block(bytes, "ENVK", std::vector<uint8_t>(13));
  EXPECT_FALSE(LoadInto(envelope.get(), bytes));

  std::unique_ptr<Vco_ValueChannel> value(
      static_cast<Vco_ValueChannel*>(Create(VCO_VALUECHANNEL_GUID)));
  const std::vector<uint8_t> valueHead = EngineBlock(value.get(), "VALV");
  bytes = valueHead;
  Block(bytes, "VALV", Words({Bits(-3.5f)}));
  ASSERT_TRUE(LoadInto(value.get(), bytes));
  EXPECT_FLOAT_EQ(value->GetValue(), -3.5f);
  bytes = valueHead;
  // 2 bytes is short of the 4-byte value.
  Block(bytes, "VALV", {1, 2});
  EXPECT_FALSE(LoadInto(value.get(), bytes));
}

}  // namespace
