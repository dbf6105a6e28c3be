// The archive reader on archives written byte by byte: where the archive is found, which entry
// answers a lookup, the CRC checks, and directories that do not fit their file.
#include "payload/PayloadArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ArchiveBytes.h"
#include "support/MessageRecorder.h"

namespace {

using namespace archive_test;

class PayloadArchiveTest : public ::testing::Test {
 protected:
  // A file of its own each time: a reader still open holds the one before, which Windows lets
  // nobody replace.
  std::string Write(const Bytes& bytes) {
    return scratch_.Write("launcher" + std::to_string(written_++) + ".bin", bytes);
  }

  bool HeaderNotFound() const {
    return std::any_of(boxes_.boxes.begin(), boxes_.boxes.end(),
                       [](const RecordedBox& b) { return b.text == "Data header not found!"; });
  }

  Scratch scratch_;
  BoxRecorder boxes_;
  int written_ = 0;
};

const std::vector<Item> kTwoValues = {U32Value("ProjectType", 1), Value("CheckDx8", {1})};

TEST_F(PayloadArchiveTest, FindsTheArchiveFromTheTrailerWithTheMarkerInAnyCase) {
  for (const std::string& marker :
       {Marker(), std::string("b7e24f19-0c6a-4d35-9f81-6a2e3d7c5b40")}) {
    Bytes file(500, 'x');
    const Bytes archive = Archive(kTwoValues, 500, marker);
    file.insert(file.end(), archive.begin(), archive.end());
    PayloadArchive reader(Write(file));
    EXPECT_TRUE(reader.Found()) << marker;
    uint8_t type[4] = {};
    EXPECT_TRUE(reader.ReadItem("ProjectType", type, 4, nullptr));
    EXPECT_EQ(type[0], 1);
  }
  EXPECT_TRUE(boxes_.boxes.empty());
}

// The trailer points nowhere useful: the scan reads 9,999-byte blocks from the start, at most
// 20 of them, and only sees a marker that lies wholly inside one block, spelled exactly.
TEST_F(PayloadArchiveTest, ScanFindsOnlyAnExactMarkerInsideOneOfTheFirstTwentyBlocks) {
  struct Case {
    size_t markerAt;
    bool lowerCase;
    bool found;
  } cases[] = {
      {0, false, true},
      {9962, false, true},           // the last position tested in a block
      {9963, false, false},          // fits the block, but the scan stops one short
      {9999 - 35, false, false},     // straddles the first boundary
      {5 * 9999 + 17, false, true},  // inside a later block
      {19 * 9999 + 9962, false, true},
      {20 * 9999, false, false},  // past the 199,980 scanned bytes
      {100, true, false},         // the scan does not ignore case
  };
  for (const Case& c : cases) {
    Bytes file(c.markerAt, 'x');
    std::string marker = Marker();
    if (c.lowerCase) std::transform(marker.begin(), marker.end(), marker.begin(), ::tolower);
    // The trailer names an offset whose bytes are no marker.
    const Bytes archive = Archive(kTwoValues, 3, marker);
    file.insert(file.end(), archive.begin(), archive.end());
    boxes_.boxes.clear();
    PayloadArchive reader(Write(file));
    EXPECT_EQ(reader.Found(), c.found) << "marker at " << c.markerAt;
    EXPECT_EQ(HeaderNotFound(), !c.found) << "marker at " << c.markerAt;
    if (c.found) {
      uint8_t flag = 0;
      EXPECT_TRUE(reader.ReadItem("checkdx8", &flag, 1, "appdata"));
      EXPECT_EQ(flag, 1);
    } else {
      // Every later lookup fails.
      uint8_t type[4];
      EXPECT_FALSE(reader.ReadItem("ProjectType", type, 4, nullptr));
    }
  }
}

TEST_F(PayloadArchiveTest, NotFoundNamesTheBytesAtTheTrailerOffsetAsCaption) {
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzMORE";
  PayloadArchive reader(Write(ByteBuilder().Raw(text.data(), text.size()).U32(0).Bytes()));
  EXPECT_FALSE(reader.Found());
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "Data header not found!");
  EXPECT_EQ(boxes_.boxes[0].caption, "0123456789abcdefghijklmnopqrstuvwxyz");
}

TEST_F(PayloadArchiveTest, LookupsIgnoreCaseTakeTheFirstMatchAndRespectTheType) {
  const std::vector<Item> items = {
      U32Value("CHANNELCOUNT", 7, "CHANNELINFO"),  // right name, wrong type for APPDATA
      U32Value("PROJECTTYPE", 2, "APPDATA"),
      U32Value("ProjectType", 5, "APPDATA"),  // a duplicate: never answers
      U32Value("ChannelCount", 9, "APPDATA"),
  };
  PayloadArchive reader(Write(Launcher(items)));
  ASSERT_TRUE(reader.Found());
  uint8_t v[4] = {};
  ASSERT_TRUE(reader.ReadItem("ProjectType", v, 4, nullptr));
  EXPECT_EQ(v[0], 2);
  ASSERT_TRUE(reader.ReadItem("ChannelCount", v, 4, nullptr));
  EXPECT_EQ(v[0], 9);  // the APPDATA one, found past the CHANNELINFO entry
  ASSERT_TRUE(reader.ReadItem("channelcount", v, 4, "ChannelInfo"));
  EXPECT_EQ(v[0], 7);
  EXPECT_FALSE(reader.ReadItem("Missing", v, 4, nullptr));
  EXPECT_FALSE(reader.ReadItem(nullptr, v, 4, nullptr));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(PayloadArchiveTest, CorruptedValueAndCorruptedWholeItemFailWithTheCrcMessage) {
  std::vector<Item> items = {U32Value("ProjectType", 1), Value("Blob.bin", {1, 2, 3, 4, 5})};
  items[0].crc = Crc(items[0].stored) ^ 1;
  items[1].crc = Crc(items[1].stored) ^ 0x80000000u;
  PayloadArchive reader(Write(Launcher(items)));
  ASSERT_TRUE(reader.Found());
  uint8_t v[4];
  EXPECT_FALSE(reader.ReadItem("projecttype", v, 4, nullptr));
  // The whole-item load is checked too, so a damaged file is never written out.
  EXPECT_FALSE(reader.ReadItem("Blob.bin", nullptr, 0, nullptr));
  EXPECT_EQ(reader.GetLoadedSize(), 0u);
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  for (const RecordedBox& box : boxes_.boxes) EXPECT_EQ(box.text, "Crc error corrupt file");
  EXPECT_EQ(boxes_.boxes[0].caption, "ProjectType");  // the name as stored
  EXPECT_EQ(boxes_.boxes[1].caption, "Blob.bin");
}

TEST_F(PayloadArchiveTest, ValueLargerThanTheBufferIsRefusedUnread) {
  PayloadArchive reader(Write(Launcher({TextValue("InstallPath", "C:\\Games\\Demo")})));
  char small[6];
  std::memset(small, '#', sizeof small);
  EXPECT_FALSE(reader.ReadItem("InstallPath", small, 4, nullptr));
  EXPECT_EQ(std::string(small, 6), "######");
}

TEST_F(PayloadArchiveTest, ZeroByteItemsAndAnEmptyDirectoryRead) {
  PayloadArchive reader(Write(Launcher({Value("Empty.txt", {}), U32Value("ProjectType", 1)})));
  ASSERT_TRUE(reader.Found());
  EXPECT_TRUE(reader.ReadItem("Empty.txt", nullptr, 0, nullptr));
  EXPECT_EQ(reader.GetLoadedSize(), 0u);
  uint8_t v[4];
  EXPECT_TRUE(reader.ReadItem("ProjectType", v, 4, nullptr));

  PayloadArchive empty(Write(Launcher({})));
  EXPECT_TRUE(empty.Found());
  EXPECT_TRUE(empty.Entries().empty());
}

// Directories that do not fit their file are no archive: nothing is read from them.
TEST_F(PayloadArchiveTest, HostileDirectoriesMakeTheArchiveUnreadable) {
  struct Case {
    const char* what;
    Bytes file;
  };
  auto item = [](auto change) {
    Item i = U32Value("ProjectType", 1);
    change(i);
    return Launcher({i, TextValue("Other", "x")});
  };
  Bytes hugeCount(100, 'x');
  {
    const Bytes a = Archive({U32Value("ProjectType", 1)}, 100, Marker(), -1, 0xFFFFFFFFll);
    hugeCount.insert(hugeCount.end(), a.begin(), a.end());
  }
  Bytes dataPastEnd(100, 'x');
  {
    const Bytes a = Archive({U32Value("ProjectType", 1)}, 100, Marker(), 0x7FFFFFF0);
    dataPastEnd.insert(dataPastEnd.end(), a.begin(), a.end());
  }
  Bytes dataOverHeader(100, 'x');
  {
    const Bytes a = Archive({U32Value("ProjectType", 1)}, 100, Marker(), 8);
    dataOverHeader.insert(dataOverHeader.end(), a.begin(), a.end());
  }
  Bytes truncated = Launcher({U32Value("ProjectType", 1)});
  truncated.erase(truncated.begin() + 150, truncated.end() - 4);
  const Case cases[] = {
      {"type length over 260", item([](Item& i) { i.typeLength = 261; })},
      {"name length over 260", item([](Item& i) { i.nameLength = 0x10000; })},
      {"stored size past the end", item([](Item& i) { i.size = 0xFFFFFFF0u; })},
      {"item count not plausible", hugeCount},
      {"data offset past the end", dataPastEnd},
      {"data offset inside the header", dataOverHeader},
      {"directory cut short", truncated},
      {"file of three bytes", Bytes{1, 2, 3}},
  };
  for (const Case& c : cases) {
    boxes_.boxes.clear();
    PayloadArchive reader(Write(c.file));
    EXPECT_FALSE(reader.Found()) << c.what;
    EXPECT_TRUE(reader.Entries().empty()) << c.what;
    EXPECT_TRUE(HeaderNotFound()) << c.what;
    uint8_t v[4];
    EXPECT_FALSE(reader.ReadItem("ProjectType", v, 4, nullptr)) << c.what;
  }
}

TEST_F(PayloadArchiveTest, MissingFileHoldsNoEntries) {
  PayloadArchive reader(scratch_ / "absent.exe");
  EXPECT_FALSE(reader.Found());
  EXPECT_TRUE(HeaderNotFound());
}

}  // namespace
