// Files that must not load, each with the reports it gives; files on disk (missing, read-only,
// protected); and data that is short or lies about its sizes.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "GroupFileFixture.h"

namespace grouptest {
namespace {

using testplugins::kGoodType;

// Report texts are matched exactly, so these must stay identical to what the loader sends.
const char* const kNotAGroup =
    "The selected file is not a channel group. Most channel group files have the \".cgr\" "
    "extension. It could also be that the file is corrupt.";
const char* const kBackwardCompatible =
    "Lumenar is backward compatible, this means that it can't load files that have been "
    "created with newer versions of Lumenar.";
const char* const kNotInstalled =
    "A channel (component) is used in this channel group that is not installed in your version. "
    "It could be created in a newer version of Lumenar or with a different set of components "
    "installed. Please contact the creator of the channel group and ask him about his Lumenar "
    "version.";

// Holds version 57, the group marker and a slot count, with no group GUID block; the cases below
// add their channel records after it.
Bytes Header(int slots) {
  Bytes b;
  b.Int("LVRS", 57).Marker("VLTG").Int("CHCO", slots);
  return b;
}

// Opens a channel record for slot index with a type that has a plugin; name, links and the rest
// are left to the caller.
Bytes Good(int index) { return Bytes().Int("CHIX", index).Guid("CHID", kGoodType); }

struct FailureCase {
  const char* name;
  Bytes file;
  std::vector<RecordedMessage> reports;  // in this order, among the messages of the load
};

// Lets gtest print a failing case by its name instead of dumping the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

std::vector<FailureCase> FailureCases() {
  // These reports are expected whenever one channel record fails after its type was found; the
  // last one is a GUID text as the loader prints it.
  const RecordedMessage couldNotLoad[] = {
      {VLT_MSG_USERINFO, kBackwardCompatible},
      {VLT_MSG_USERERROR, kNotInstalled},
      {VLT_MSG_ERROR, "Vlt_ChannelGroup::LoadChannelGroup: Couldn't load channel"},
      {VLT_MSG_ERROR, "A1B2C3D4-0001-4E00-8000-000000000001"}};
  // Puts the case's own reports ahead of the shared four, the order in which they must appear.
  auto withCouldNotLoad = [&](std::vector<RecordedMessage> first) {
    first.insert(first.end(), std::begin(couldNotLoad), std::end(couldNotLoad));
    return first;
  };
  // These reports come when no usable channel index is found where a record should start; the
  // third is a GUID text and the fourth names the file the fixture loads.
  const std::vector<RecordedMessage> noIndex = {
      {VLT_MSG_USERERROR, kNotAGroup},
      {VLT_MSG_ERROR, "Vlt_ChannelGroup::LoadChannelGroup: Couldn't find channel index header"},
      {VLT_MSG_ERROR, "00000000-0000-0000-0000-000000000000"},
      {VLT_MSG_ERROR, "Loader file : test.cgr"}};
  // Sent when the stored version is above 57.
  const RecordedMessage newer = {
      VLT_MSG_USERERROR,
      "The selected cgr file is newer then this engine version. It will not load"};
  // A record head for slot 0, named N, that stops just before its link count.
  Bytes named = Good(0);
  named.Byte("CHIC", 0).Text("CHNA", "N").Int("CHIT", 0);

  std::vector<FailureCase> cases;
  // 58 is one above the highest version that loads.
  cases.push_back({"Version58", Bytes().Int("LVRS", 58).Marker("VLTG").Int("CHCO", 0), {newer}});
  // -1 compares as the largest unsigned value, so it is newer as well.
  cases.push_back(
      {"VersionComparedUnsigned", Bytes().Int("LVRS", -1).Marker("VLTG").Int("CHCO", 0), {newer}});
  // Without the marker the load fails with the buffer size: two Int blocks of 12 bytes each (tag,
  // size and value) give 24.
  cases.push_back({"NoGroupMarker",
                   Bytes().Int("LVRS", 57).Int("CHCO", 0),
                   {{VLT_MSG_USERERROR, kNotAGroup},
                    {VLT_MSG_ERROR, "Failed loading channel group, buffersize: 24"}}});
  // An empty buffer reports size 0.
  cases.push_back({"Empty",
                   Bytes(),
                   {{VLT_MSG_USERERROR, kNotAGroup},
                    {VLT_MSG_ERROR, "Failed loading channel group, buffersize: 0"}}});
  // The marker is present but the slot count block is not.
  cases.push_back({"NoItemCount",
                   Bytes().Int("LVRS", 57).Marker("VLTG"),
                   {{VLT_MSG_ERROR, "Vlt_ChannelGroup::LoadChannelGroup: No itemcount"}}});
  // The slot count is 1 but no record follows.
  cases.push_back({"NoChannelIndex", Header(1), noIndex});
  // -1 is the lowest index accepted, meaning an empty slot; -2 is rejected.
  cases.push_back({"IndexBelowMinusOne", Header(1).Int("CHIX", -2), noIndex});
  // An index far past the slot count of 1.
  cases.push_back({"HugeIndex", Header(1).Int("CHIX", 0x7FFFFFFF), noIndex});
  // An index under the count is still rejected when the count is this large.
  cases.push_back({"HugeIndexUnderHugeCount", Header(0x7FFFFFFF).Int("CHIX", 0x7FFFFFF0), noIndex});
  // The count is not trusted either: the records end where the data does.
  cases.push_back({"HugeCount",
                   Header(0x7FFFFFFF).Append(named).Int("CHLC", 0),
                   {noIndex[0],
                    noIndex[1],
                    {VLT_MSG_ERROR, "A1B2C3D4-0001-4E00-8000-000000000001"},
                    noIndex[3]}});
  {
    // Two records for slot 0; the second, named M, must make the load fail.
    Bytes twice = Header(2).Append(named).Int("CHLC", 0);
    twice.Int("CHIX", 0).Guid("CHID", kGoodType).Text("CHNA", "M").Int("CHLC", 0);
    cases.push_back({"SameIndexTwice",
                     twice,
                     {noIndex[0],
                      noIndex[1],
                      {VLT_MSG_ERROR, "A1B2C3D4-0001-4E00-8000-000000000001"},
                      noIndex[3]}});
  }
  // A type that no plugin provides gives its own four reports instead of the shared ones, the last
  // being a different GUID text.
  cases.push_back(
      {"MissingPlugin",
       Header(1)
           .Int("CHIX", 0)
           .Guid("CHID", testplugins::kMissingType)
           .Text("CHNA", "N")
           .Int("CHLC", 0),
       {{VLT_MSG_USERINFO, kBackwardCompatible},
        {VLT_MSG_USERERROR, kNotInstalled},
        {VLT_MSG_ERROR, "Vlt_ChannelGroup::LoadChannelGroup: Couldn't find channel DLL!"},
        {VLT_MSG_ERROR, "A1B2C3D4-0001-4E00-8000-000000000099"}}});
  // The record has its type, CHIC and CHIT, but no CHNA block.
  cases.push_back({"NoName",
                   Header(1).Append(Good(0)).Byte("CHIC", 0).Int("CHIT", 0).Int("CHLC", 0),
                   withCouldNotLoad({{VLT_MSG_ERROR, "Couldn't find channel name header"}})});
  // The name block claims 0xFFFFFFF0 bytes but holds two; it is reported as a missing name,
  // without reading past the data.
  cases.push_back({"NameLongerThanTheFile",
                   Header(1).Append(Good(0)).Raw("CHNA", 4).U32(0xFFFFFFF0u).Raw("N", 2),
                   withCouldNotLoad({{VLT_MSG_ERROR, "Couldn't find channel name header"}})});
  // The record ends where its link count should be.
  cases.push_back({"NoLinkCount", Header(1).Append(named),
                   withCouldNotLoad({{VLT_MSG_ERROR, "Couldn't find channel linkcount header"}})});
  // Two links are promised and one is given; the reports add the promised count with a trailing
  // dot, then the channel's name.
  cases.push_back({"MissingLink",
                   Header(1).Append(named).Int("CHLC", 2).Int("CHLI", -1).Int("CHUL", 0),
                   withCouldNotLoad({{VLT_MSG_ERROR, "Couldn't find channel links header"},
                                     {VLT_MSG_ERROR, "2."},
                                     {VLT_MSG_ERROR, "N"}})});
  // 2147483647 is 0x7FFFFFFF, the promised count, with nothing after it.
  cases.push_back({"HugeLinkCount", Header(1).Append(named).Int("CHLC", 0x7FFFFFFF),
                   withCouldNotLoad({{VLT_MSG_ERROR, "Couldn't find channel links header"},
                                     {VLT_MSG_ERROR, "2147483647."},
                                     {VLT_MSG_ERROR, "N"}})});
  // A stored link position or rank names a place in the child list, which never has more
  // entries than the file has bytes; the rank of a record without one is computed from the
  // position without overflowing.
  const std::vector<RecordedMessage> outOfRange =
      withCouldNotLoad({{VLT_MSG_ERROR, "Channel link position or rank out of range"}});
  // One link record whose position is INT32_MIN and which has no rank block.
  cases.push_back({"DefaultRankOfTheLowestPosition",
                   Header(1).Append(named).Int("CHLC", 1).Int("CHLI", 0).Int("CHUL", INT32_MIN),
                   outOfRange});
  {
    // Link(b, child, position, rank): here the position, 100000000, lies far beyond the bytes in
    // the file.
    Bytes position = Header(1).Append(named).Int("CHLC", 1);
    cases.push_back({"LinkPositionBeyondTheFile", Link(position, 0, 100000000, 0), outOfRange});
    Bytes rank = Header(1).Append(named).Int("CHLC", 1);
    // The same bound applies to the rank.
    cases.push_back({"RankBeyondTheFile", Link(rank, 0, 0, 100000000), outOfRange});
    Bytes negative = Header(1).Append(named).Int("CHLC", 1);
    // A rank of INT32_MIN is rejected too.
    cases.push_back({"LowestRank", Link(negative, 0, 0, INT32_MIN), outOfRange});
  }
  {
    // A public call record of the wrong size would overrun the record.
    Bytes shortRecord = Header(1).Append(Good(0)).Marker("CHES").Text("CHNA", "C");
    // The CHES data of a public call channel is 10 bytes here; only the shared reports are
    // required.
    shortRecord.Int("CHIT", VCO_PUBLICCALL).Block("CHES", "0123456789", 10).Int("CHLC", 0);
    cases.push_back({"PublicCallRecordOfWrongSize", shortRecord, withCouldNotLoad({})});
  }
  return cases;
}

// Runs the fixture once for each FailureCase.
class GroupFileFailureTest : public GroupFileTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GroupFileFailureTest, LoadFailsWithTheReports) {
  bool ok = true;
  // The group comes back even on failure, so its slot count can be checked.
  Vlt_ChannelGroup* group = Load(GetParam().file.data(), &ok);
  EXPECT_FALSE(ok);
  // Nothing of a failed load stays behind.
  EXPECT_EQ(group->GetChannelCount(), 0);
  // The expected reports appear in order (other reports may come between them).
  size_t next = 0;
  // Walks the recorded messages once and advances through the expected list on each exact match,
  // so the expected reports must appear as a subsequence.
  for (const RecordedMessage& m : messages_.messages) {
    if (next < GetParam().reports.size() && m.type == GetParam().reports[next].type &&
        m.text == GetParam().reports[next].text)
      ++next;
  }
  // The streamed text is evaluated only when the check fails, which is when next still points at
  // an unmatched report.
  EXPECT_EQ(next, GetParam().reports.size()) << "missing: " << GetParam().reports[next].text;
  // A case with no expected reports still requires the load to report something.
  if (GetParam().reports.empty()) {
    EXPECT_FALSE(messages_.messages.empty());
  }
}

// Each case becomes a test named after it, so names must be unique and valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Files, GroupFileFailureTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupFileTest, VersionAtMostOursAndAbsentVersionBothLoad) {
  // 0 stands for no version block at all.
  for (const int version : {0, 57}) {
    Bytes b;
    if (version != 0) b.Int("LVRS", version);
    b.Marker("VLTG").Int("CHCO", 0);
    bool ok = false;
    Load(b.data(), &ok);
    EXPECT_TRUE(ok) << version;
  }
}

// The count claims a million parameter records but only one 56-byte record follows; the loader
// takes that one and goes on to the instance name.
TEST_F(GroupFileTest, ParameterCountBeyondTheRecordsTakesTheRecordsThatAreThere) {
  uint8_t record[56] = {'P'};
  Bytes b = Header(0);
  b.Int("CGIC", 1000000).Block("CGII", record, sizeof(record)).Text("CINA", "I");
  Vlt_ChannelGroup* group = LoadOk(b.data());
  ASSERT_EQ(group->GetParameterCount(), 1);
  EXPECT_STREQ(group->GetParameterInfo(0).name, "P");
}

// Slot 0 links to slot 7 in a one-slot group; the link is dropped and the rest of the record still
// loads.
TEST_F(GroupFileTest, LinksToChannelsNotInTheFileAreDropped) {
  Bytes b = Header(1).Append(Good(0)).Text("CHNA", "Lonely").Int("CHLC", 2);
  Link(b, 7, 0, 0);
  EmptyLink(b, 0);
  Vlt_ChannelGroup* group = LoadOk(b.data());
  EXPECT_EQ(group->GetChannel(0)->GetChildLinkPositionCount(0), 0);
  // Nothing waits any more: a channel that arrives at slot 7 later is not linked.
  Vlt_Channel* late = NewChannel(group, kGoodType, "Late");
  // Putting a channel into slot 7 and then checking for requests on it links nothing.
  group->SetChannel(late, 7);
  group->CheckRequestListForIndex(7);
  EXPECT_EQ(group->GetChannel(0)->GetChildLinkPositionCount(0), 0);
  group->SetChannel(nullptr, 7);
  group->SetChannel(late, 1);
}

TEST_F(GroupFileTest, EmptySlotRecordKeepsTheChannelAnEarlierRecordPutThere) {
  // The first record fills slot 1; the second, an empty one for slot 1, must not drop it.
  Bytes b = Header(2).Append(Good(1)).Text("CHNA", "One").Int("CHLC", 0);
  // An index of -1 stands for an empty slot.
  b.Int("CHIX", -1);
  Vlt_ChannelGroup* group = LoadOk(b.data());
  ASSERT_NE(group->GetChannel(1), nullptr);
  EXPECT_STREQ(group->GetChannel(1)->GetChannelName(), "One");
  // Slot 0 had no record, so it stays empty.
  EXPECT_EQ(group->GetChannel(0), nullptr);
}

// Group files on disk, in a folder of their own.
class GroupFileOnDiskTest : public GroupFileTest {
 protected:
  // Each test gets a folder named after itself under the system temp folder, emptied first so
  // files from an earlier run can't change the result.
  void SetUp() override {
    GroupFileTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("vexilon-groupfiles-") + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Read-only flags are cleared first so remove_all can delete the files; only entries directly
    // in the folder are visited.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      vplat::setReadOnly(entry.path().string().c_str(), false);
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    GroupFileTest::TearDown();
  }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  static std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // A sits at slot 0 with B as its child at position 0, under the instance name Small; the tests
  // rely on those slot numbers.
  Vlt_ChannelGroup* SmallGroup() {
    Vlt_ChannelGroup* group = NewGroup();
    Vlt_Channel* a = NewChannel(group, kGoodType, "A");
    a->SetChild(NewChannel(group, kGoodType, "B"), -1, 0);
    group->SetPoolName("Small");
    return group;
  }

  std::filesystem::path folder_;
};

TEST_F(GroupFileOnDiskTest, SavedFileLoadsBackWithItsName) {
  Vlt_ChannelGroup* group = SmallGroup();
  const std::string path = PathOf("small.cgr");
  // Saving records the path as the group's file name, and the file holds the same bytes as the
  // fixture's in-memory save.
  ASSERT_TRUE(group->SaveChannelGroup(path.c_str()));
  EXPECT_STREQ(group->GetChannelGroupFileName(), path.c_str());
  EXPECT_EQ(ReadAll(path), Save(group));

  Vlt_ChannelGroup* loaded = NewGroup();
  ASSERT_TRUE(loaded->LoadChannelGroupFromFile(path.c_str(), true));
  EXPECT_STREQ(loaded->GetChannelGroupFileName(), path.c_str());
  EXPECT_EQ(loaded->GetChannel(0)->GetChildFromLinkPosition(0, 0), loaded->GetChannel(1));
  EXPECT_FALSE(loaded->GetReadOnly());
  EXPECT_FALSE(loaded->GetGroupIsProtected());
}

TEST_F(GroupFileOnDiskTest, MissingFileAndUncreatableFileAreReported) {
  Vlt_ChannelGroup* group = SmallGroup();
  const std::string missing = PathOf("missing.cgr");
  // The report quotes the path that failed.
  EXPECT_FALSE(group->LoadChannelGroupFromFile(missing.c_str(), true));
  EXPECT_TRUE(HasMessage(VLT_MSG_USERERROR,
                         "The following channel group file could not be loaded: " + missing));
  // A null file name or a null buffer fails.
  EXPECT_FALSE(group->LoadChannelGroupFromFile(nullptr, true));
  EXPECT_FALSE(group->LoadChannelGroupFromBuffer(nullptr, 0, nullptr, true));

  const std::string nowhere = PathOf("no-such-folder/x.cgr");
  // Saving into a folder that doesn't exist fails and is reported with the path.
  EXPECT_FALSE(group->SaveChannelGroup(nowhere.c_str()));
  EXPECT_TRUE(HasMessage(VLT_MSG_ERROR, "Couldn't create channel group file: " + nowhere));
}

TEST_F(GroupFileOnDiskTest, ReadOnlyFileMarksTheGroupAndSavingItWarns) {
  const std::string path = PathOf("locked.cgr");
  ASSERT_TRUE(SmallGroup()->SaveChannelGroup(path.c_str()));
  // Marking the file read-only on disk is what makes the loaded group read-only.
  ASSERT_TRUE(vplat::setReadOnly(path.c_str(), true));
  Vlt_ChannelGroup* loaded = NewGroup();
  ASSERT_TRUE(loaded->LoadChannelGroupFromFile(path.c_str(), true));
  EXPECT_TRUE(loaded->GetReadOnly());

  const std::string copy = PathOf("copy.cgr");
  // Saving a group loaded read-only to a new path still succeeds, but it warns with that path.
  EXPECT_TRUE(loaded->SaveChannelGroup(copy.c_str()));
  EXPECT_TRUE(HasMessage(VLT_MSG_USERWARNING,
                         "This channel group was loaded as a read-only file. The program will try "
                         "to save it, but this might fail: " +
                             copy));
}

TEST_F(GroupFileOnDiskTest, ProtectedGroupIsScrambledAndLoadsLikeThePlainOne) {
  Vlt_ChannelGroup* group = SmallGroup();
  const std::vector<uint8_t> plain = Save(group);
  group->SetGroupIsProtected(true);
  const std::string path = PathOf("protected.cgr");
  ASSERT_TRUE(group->SaveChannelGroup(path.c_str()));

  const std::vector<uint8_t> stored = ReadAll(path);
  // Expected layout: the marker, an OPRT block holding the plain size, then a WWRT tag whose size
  // field is that same size, so the scrambled body that follows is the WWRT block's data.
  const Bytes head = Bytes()
                         .Marker("__3_")
                         .Int("OPRT", static_cast<int>(plain.size()))
                         .Raw("WWRT", 4)
                         .U32(static_cast<uint32_t>(plain.size()));
  // So the body has the plain file's length; the next check shows that its bytes differ.
  ASSERT_EQ(stored.size(), head.size() + plain.size());
  EXPECT_TRUE(std::equal(head.data().begin(), head.data().end(), stored.begin()));
  EXPECT_FALSE(std::equal(plain.begin(), plain.end(), stored.begin() + head.size()));

  Vlt_ChannelGroup* loaded = NewGroup();
  ASSERT_TRUE(loaded->LoadChannelGroupFromFile(path.c_str(), true));
  EXPECT_TRUE(loaded->GetGroupIsProtected());
  // The protected flag is kept, and the fixture's save of the loaded group gives the plain bytes
  // again.
  EXPECT_EQ(Save(loaded), plain);
  EXPECT_TRUE(messages_.messages.empty());

  // Every cut of the protected file fails before anything is loaded.
  for (size_t n = 0; n < stored.size(); ++n) {
    // Cuts from zero bytes up to one short of the whole file each fail as not a group and leave no
    // channels.
    messages_.messages.clear();
    bool ok = true;
    Vlt_ChannelGroup* cut = Load(
        std::vector<uint8_t>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(n)), &ok);
    EXPECT_FALSE(ok) << n;
    EXPECT_TRUE(HasMessage(VLT_MSG_USERERROR, kNotAGroup)) << n;
    EXPECT_EQ(cut->GetChannelCount(), 0) << n;
  }
}

TEST_F(GroupFileOnDiskTest, CallThatLoadsItsTargetStoresTheTargetPathRelativeToItsGroup) {
  // House holds a public channel Door and has a file name under groups; Main gets a public call
  // channel aimed at Door in House with a stale target path.
  Vlt_ChannelGroup* house = engine_->CreateNewGroup("House", false, 0);
  Vlt_ChannelGroup* main = engine_->CreateNewGroup("Main", false, 0);
  ASSERT_TRUE(house && main);
  house->SetChannelGroupFileName(PathOf("groups/house.cgr").c_str());
  NewChannel(house, kGoodType, "Door")->SetChannelInterfaceType(VCO_PUBLIC);
  Vlt_Channel* call = NewChannel(main, kGoodType, "Call");
  call->SetChannelInterfaceType(VCO_PUBLICCALL);
  PublicCallInfo info = channelInternal->GetPublicCallInfo(call);
  std::strcpy(info.channelName, "Door");
  std::strcpy(info.poolName, "House");
  std::strcpy(info.targetPath, "old\\place.cgr");
  ASSERT_TRUE(channelInternal->SetPublicCallInfo(call, info));
  // The call must be set to load its target group for this case.
  ASSERT_TRUE(channelInternal->GetAutoLoadGroup(call));

  const std::string path = PathOf("main.cgr");
  ASSERT_TRUE(main->SaveChannelGroup(path.c_str()));
  // Saving main.cgr replaces old\\place.cgr with House's file path relative to main.cgr's folder,
  // so groups\\house.cgr becomes .\\groups\\house.cgr.
  EXPECT_STREQ(channelInternal->GetPublicCallInfo(call).targetPath, ".\\groups\\house.cgr");
  Vlt_ChannelGroup* loaded = NewGroup();
  // With false, as in the reference-file test, the stored instance name is not taken; the loaded
  // call still carries the rewritten path.
  ASSERT_TRUE(loaded->LoadChannelGroupFromFile(path.c_str(), false));
  EXPECT_STREQ(channelInternal->GetPublicCallInfo(loaded->GetChannel(0)).targetPath,
               ".\\groups\\house.cgr");
}

TEST_F(GroupFileOnDiskTest, CompressedGroupLoadsLikeThePlainOne) {
  Vlt_ChannelGroup* group = SmallGroup();
  const std::vector<uint8_t> plain = Save(group);
  // A translator channel created without a group; the test owns it and deletes it.
  Vlt_Channel* translator =
      engine_->InitChannelFromType(VLT_COMPRESSION_TRANSLATOR_GUID, nullptr, false);
  ASSERT_NE(translator, nullptr);
  std::vector<uint8_t> packed;
  {
    VltFileSaver saver(engine_.get());
    // The first wrap of the plain bytes goes into the saver's memory buffer.
    saver.OpenMemory();
    // Two containers, one inside the other.
    ASSERT_TRUE(static_cast<Vco_TranslatorChannel*>(translator)
                    ->WrapData(plain.data(), static_cast<uint32_t>(plain.size()), &saver));
    // The first wrap is copied out before OpenMemory starts the buffer again for the second wrap,
    // which reads from this copy.
    std::vector<uint8_t> once(saver.GetBuffer(), saver.GetBuffer() + saver.GetBufferSize());
    saver.OpenMemory();
    ASSERT_TRUE(static_cast<Vco_TranslatorChannel*>(translator)
                    ->WrapData(once.data(), static_cast<uint32_t>(once.size()), &saver));
    packed.assign(saver.GetBuffer(), saver.GetBuffer() + saver.GetBufferSize());
    saver.CloseMemory();
  }
  delete translator;
  // The outer container starts with the VLTF tag, and loading it must give back the plain group.
  ASSERT_EQ(std::memcmp(packed.data(), "VLTF", 4), 0);
  Vlt_ChannelGroup* loaded = LoadOk(packed);
  EXPECT_EQ(Save(loaded), plain);
}

}  // namespace
}  // namespace grouptest
