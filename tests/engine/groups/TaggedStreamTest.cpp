// The tagged block stream through VltFileLoader and VltFileSaver and the base file plug-ins:
// the exact bytes, the reading rules callers rely on, and reads that never pass the end.
#include <cstring>

#include "support/FilesFixture.h"

namespace {

using filestest::Bytes;
using filestest::FilesTest;
using filestest::GoldenStream;

// Each block is a four-byte tag, a four-byte little-endian size and then the data, so CHIC takes 4
// + 4 + 1 = 9 bytes and CHNA takes 4 + 4 + 8 = 16 bytes, which gives the 25 bytes checked after
// writing.
void WriteGolden(VltFileSaver& saver) {
  const uint8_t one = 1;
  saver.SaveTag("CHIC");
  saver.SaveBlockSize(1);
  saver.SaveDataToFile(&one, 1);
  saver.SaveTag("CHNA");
  saver.SaveBlockSize(8);
  // "Channel" has seven letters, so the eight bytes written include its terminating zero.
  saver.SaveDataToFile("Channel", 8);
}

// Reads the golden stream the way the group loader does; false at the first step that fails.
bool ReadGolden(VltFileLoader& loader) {
  uint8_t flag = 0;
  // Each step is checked before the next one, so a wrong tag or size stops the read before any
  // data is copied into the one-byte flag.
  if (!loader.GetInfoIfTag("CHIC") || loader.GetSizeDataBlock(false) != 1 ||
      !loader.CopyTagDataToPointer(&flag) || flag != 1)
    return false;
  if (!loader.GetInfoIfTag("CHNA")) return false;
  const uint32_t size = loader.GetSizeDataBlock(false);
  // The buffer is one byte longer than the block, so the name ends in a zero for strcmp even if
  // the stream's last byte were not zero.
  std::string name(size + 1, '\0');
  if (size != 8 || !loader.CopyTagDataToPointer(&name[0])) return false;
  // The end-of-file check makes the read fail if any bytes follow the two blocks.
  return std::strcmp(name.c_str(), "Channel") == 0 && loader.GetIfEndOfFile();
}

TEST_F(FilesTest, GoldenStreamIsWrittenByteForByteAndReadsBack) {
  VltFileSaver saver(engine_.get());
  // OpenMemory and CloseMemory write into a buffer owned by the saver, which GetBuffer and
  // GetBufferSize expose once it is closed.
  saver.OpenMemory();
  WriteGolden(saver);
  saver.CloseMemory();
  ASSERT_EQ(saver.GetBufferSize(), 25u);
  EXPECT_EQ(Bytes(saver.GetBuffer(), saver.GetBufferSize()), GoldenStream());

  const std::string path = PathOf("golden.bin");
  // The same calls written to a disk file must give the same bytes as the memory buffer.
  ASSERT_TRUE(saver.OpenSaveFile(path.c_str(), false));
  WriteGolden(saver);
  ASSERT_TRUE(saver.CloseSaveFile());
  EXPECT_EQ(filestest::ReadAll(path), GoldenStream());

  VltFileLoader loader(engine_.get());
  ASSERT_TRUE(loader.LoadFile(path.c_str()));
  EXPECT_EQ(loader.GetBufferSize(), 25);
  EXPECT_TRUE(ReadGolden(loader));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(FilesTest, AbsentOptionalTagLeavesThePosition) {
  const std::string golden = GoldenStream();
  VltFileLoader loader(engine_.get());
  // With false the loader reads the caller's string in place and does not copy it.
  loader.SetBuffer(golden.data(), 25, false);
  const uint8_t* start = loader.GetBuffer();
  // CHNA is in the stream but not at the current position, so GetInfoIfTag looks only at the tag
  // under the position and never searches ahead.
  EXPECT_FALSE(loader.GetInfoIfTag("CHNA"));
  EXPECT_FALSE(loader.GetInfoIfTag("CHIX"));
  EXPECT_EQ(loader.GetBuffer(), start);
  // CheckHeader compares the current tag without moving past it.
  EXPECT_TRUE(loader.CheckHeader("CHIC", false));
  EXPECT_EQ(loader.GetBuffer(), start);
  EXPECT_TRUE(ReadGolden(loader));
}

TEST_F(FilesTest, MarkerThenSizedBlock) {
  // LFKR is a bare marker with no size field, so LDDC follows it directly: 4 + 4 + 4 (size) + 4
  // (count of 2) = 16 bytes.
  const std::string stream = std::string("LFKRLDDC\x04\x00\x00\x00\x02\x00\x00\x00", 16);
  VltFileLoader loader(engine_.get());
  loader.SetBuffer(stream.data(), static_cast<uint32_t>(stream.size()), false);
  ASSERT_TRUE(loader.GetInfoIfTag("LFKR"));
  ASSERT_TRUE(loader.GetInfoIfTag("LDDC"));
  int32_t count = 0;
  ASSERT_EQ(loader.GetSizeDataBlock(false), 4u);
  ASSERT_TRUE(loader.CopyTagDataToPointer(&count));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(loader.GetIfEndOfFile());
}

TEST_F(FilesTest, GotoTagSkipsUnknownDataAndStaysWhenTheTagIsAbsent) {
  // PLUG (4) + size 3 (4) + "xyz" (3) + CHIX (4) + size 4 (4) + value 5 (4) = 23 bytes.
  const std::string stream =
      std::string("PLUG\x03\x00\x00\x00xyzCHIX\x04\x00\x00\x00\x05\x00\x00\x00", 23);
  VltFileLoader loader(engine_.get());
  loader.SetBuffer(stream.data(), static_cast<uint32_t>(stream.size()), false);
  const uint8_t* start = loader.GetBuffer();
  // GotoTag steps over whole blocks by their sizes; when the tag is not found, the position is
  // left where it was.
  EXPECT_FALSE(loader.GotoTag("CHCO", 0));
  EXPECT_EQ(loader.GetBuffer(), start);
  ASSERT_TRUE(loader.GotoTag("CHIX", 0));
  int32_t index = 0;
  // The copy works straight after GotoTag, without a separate GetSizeDataBlock call.
  ASSERT_TRUE(loader.CopyTagDataToPointer(&index));
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(loader.GotoTag("CHIX", 0));  // only forward
}

TEST_F(FilesTest, ArrayBlockIsReadInPlace) {
  // Tag (4) + size 6 (4) + six data bytes + the NEXT tag (4) = 18 bytes.
  const std::string stream = std::string(
      "CHPN\x06\x00\x00\x00"
      "abcdefNEXT",
      18);
  VltFileLoader loader(engine_.get());
  loader.SetBuffer(stream.data(), static_cast<uint32_t>(stream.size()), false);
  ASSERT_TRUE(loader.GetInfoIfTag("CHPN"));
  // With true the position stays on the first data byte, so the loop below can read the records in
  // place.
  ASSERT_EQ(loader.GetSizeDataBlock(true), 6u);
  std::string records;
  for (int i = 0; i < 3; ++i) {
    // Three two-byte records fill the six-byte block exactly, which leaves the position on the
    // NEXT tag.
    records += Bytes(loader.GetBuffer(), 2) + "|";
    loader.AddBufferPos(2);
  }
  EXPECT_EQ(records, "ab|cd|ef|");
  EXPECT_TRUE(loader.GetInfoIfTag("NEXT"));
  loader.AddBufferPos(100);  // clamped at the end
  EXPECT_TRUE(loader.GetIfEndOfFile());
  // ResetPosition goes back to the first byte, even after the position was clamped at the end.
  loader.ResetPosition();
  EXPECT_TRUE(loader.CheckHeader("CHPN", false));
}

TEST_F(FilesTest, SetBufferWithCopyOutlivesTheCallersBytes) {
  std::string callers = GoldenStream();
  VltFileLoader copied(engine_.get());
  // The copied loader keeps its own bytes, so the change to callers[0] below breaks only the
  // borrowed loader's header.
  copied.SetBuffer(callers.data(), 25, true);
  VltFileLoader borrowed(engine_.get());
  borrowed.SetBuffer(callers.data(), 25, false);
  callers[0] = 'X';
  EXPECT_TRUE(ReadGolden(copied));
  EXPECT_FALSE(borrowed.CheckHeader("CHIC", false));

  // Writing in place changes what is read next, never the caller's bytes.
  callers = GoldenStream();
  borrowed.SetBuffer(callers.data(), 25, false);
  // Index 3 turns the first tag into CHIX; index 1000 lies past the 25 bytes and must change
  // nothing.
  borrowed.SetBufferChar(3, 'X');
  borrowed.SetBufferChar(1000, 'X');
  EXPECT_TRUE(borrowed.CheckHeader("CHIX", false));
  EXPECT_EQ(callers, GoldenStream());
}

TEST_F(FilesTest, CrcAndAttributesOfTheLoadedFile) {
  const std::string path = PathOf("check.txt");
  filestest::WriteAll(path, "123456789");
  VltFileLoader loader(engine_.get());
  ASSERT_TRUE(loader.LoadFile(path.c_str()));
  EXPECT_EQ(static_cast<uint32_t>(loader.GetCRC()), 0xCBF43926u);  // the CRC-32 check value
  EXPECT_EQ(loader.GetAttributes() & VLT_FILE_ATTRIBUTE_READONLY, 0u);

  // The file is made read-only for the second load, and the next line makes it writable again so
  // it is left as it was found.
  ASSERT_TRUE(vplat::setReadOnly(path.c_str(), true));
  ASSERT_TRUE(loader.LoadFile(path.c_str()));
  EXPECT_EQ(loader.GetAttributes() & VLT_FILE_ATTRIBUTE_READONLY, VLT_FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(vplat::setReadOnly(path.c_str(), false));
}

TEST_F(FilesTest, LoadFileFailsCleanly) {
  const std::string golden = GoldenStream();
  const std::string missing = PathOf("missing.cgr");
  // A missing file, URL forms in either case, an empty name and a null pointer must all be
  // refused.
  for (const char* name : {missing.c_str(), "http://example.invalid/group.cgr",
                           "HTTP://example.invalid/x", "", static_cast<const char*>(nullptr)}) {
    VltFileLoader loader(engine_.get());
    // The buffer is loaded first so that the checks below show a failed load throws away the
    // earlier contents.
    loader.SetBuffer(golden.data(), 25, true);
    EXPECT_FALSE(loader.LoadFile(name)) << (name ? name : "(null)");
    // A failed load leaves nothing to read.
    EXPECT_EQ(loader.GetBufferSize(), 0);
    EXPECT_FALSE(loader.GetInfoIfTag("CHIC"));
  }
}

// Every prefix of the golden stream: the reader fails somewhere and never reads past the end.
TEST_F(FilesTest, EveryTruncationOfTheGoldenStreamFailsCleanly) {
  const std::string golden = GoldenStream();
  // Every proper prefix is tried, from 0 to 24 bytes.
  for (size_t length = 0; length < golden.size(); ++length) {
    // Its own heap block, so that the sanitizer sees any read past the prefix.
    std::vector<uint8_t> prefix(golden.data(), golden.data() + length);
    VltFileLoader loader(engine_.get());
    loader.SetBuffer(prefix.data(), static_cast<uint32_t>(length), false);
    EXPECT_FALSE(ReadGolden(loader)) << length;
    loader.ResetPosition();
    EXPECT_FALSE(loader.GotoTag("NONE", 0)) << length;
    loader.ResetPosition();
    // The loop must end: at some point SkipCurrentTag has to refuse a block that does not fit.
    while (loader.SkipCurrentTag()) {
    }
  }
}

TEST_F(FilesTest, SizesPointingPastTheEndReadNothing) {
  struct Case {
    const char* what;
    std::string stream;
  };
  // The size claims five bytes where four remain; the size is the largest possible value; the size
  // field itself is only two bytes long.
  const Case cases[] = {
      {"size one past the data", std::string("CHNA\x05\x00\x00\x00"
                                             "abcd",
                                             12)},
      {"huge size", std::string("CHNA\xFF\xFF\xFF\xFF"
                                "abcd",
                                12)},
      {"size field cut", std::string("CHNA\x04\x00", 6)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.stream.begin(), c.stream.end());
    VltFileLoader loader(engine_.get());
    loader.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    ASSERT_TRUE(loader.GetInfoIfTag("CHNA")) << c.what;
    const uint8_t* at = loader.GetBuffer();
    char target[8] = "";
    // Both forms of the size read return 0 when the block would pass the end, and neither moves
    // the position.
    EXPECT_EQ(loader.GetSizeDataBlock(false), 0u) << c.what;
    EXPECT_EQ(loader.GetSizeDataBlock(true), 0u) << c.what;
    EXPECT_FALSE(loader.CopyTagDataToPointer(target)) << c.what;
    EXPECT_EQ(loader.GetTagData(), nullptr) << c.what;
    EXPECT_EQ(loader.GetBuffer(), at) << c.what;
    loader.ResetPosition();
    // From the start, skipping the damaged block is refused rather than jumping past the end.
    EXPECT_FALSE(loader.SkipCurrentTag()) << c.what;
  }
}

}  // namespace
