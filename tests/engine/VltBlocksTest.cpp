// The stored formats' codec as a program that never links the engine uses it: bytes in a fixed
// order whatever the machine, and a cursor that refuses every hostile size without reading past
// the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VltBlocks.h"
#include "VltBytes.h"
#include "support/ByteBuilder.h"

namespace {

using testbytes::ByteBuilder;
using vcodec::BlockCursor;
using vcodec::BlockError;
using vcodec::BlockView;

// Values are stored least significant byte first on any host: 0x11223344 is stored as 44 33 22 11.
// -2 round-trips through its bit pattern 0xFFFFFFFE, and 1.5f is stored as its IEEE bits,
// 0x3FC00000.
TEST(VltBytes, IntegersAndGuidsHaveOneStoredLayout) {
  uint8_t b[16];
  vcodec::PutU32(b, 0x11223344u);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
  vcodec::PutI32(b, -2);
  EXPECT_EQ(vcodec::GetU32(b), 0xFFFFFFFEu);
  EXPECT_EQ(vcodec::GetI32(b), -2);
  vcodec::PutU64(b, 0x0102030405060708ull);
  EXPECT_EQ(b[0], 0x08);
  EXPECT_EQ(vcodec::GetU64(b), 0x0102030405060708ull);
  vcodec::PutF32(b, 1.5f);
  EXPECT_EQ(vcodec::GetU32(b), 0x3FC00000u);
  EXPECT_EQ(vcodec::GetF32(b), 1.5f);

  const GUID g = {0x0BADCAFE, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  vcodec::PutGuid(b, g);
  // The stored GUID must match what the test helper builds from its text form.
  EXPECT_EQ(std::vector<uint8_t>(b, b + 16),
            ByteBuilder::GuidBytes("0BADCAFE-1234-5678-0102-030405060708"));
  const GUID back = vcodec::GetGuid(b);
  EXPECT_EQ(back.Data1, g.Data1);
  EXPECT_EQ(back.Data2, g.Data2);
  EXPECT_EQ(back.Data3, g.Data3);
  EXPECT_EQ(std::vector<uint8_t>(back.Data4, back.Data4 + 8),
            std::vector<uint8_t>(g.Data4, g.Data4 + 8));
}

// The writer and the reference builder must produce identical bytes. Untagged output is a 32-bit
// length followed by the raw bytes.
TEST(VltBlocks, WriterAndCursorAgree) {
  vcodec::BlockBuffer out;
  const GUID g = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  out.Marker("HEAD");
  out.Int("INTE", -7);
  out.Guid("GUID", g);
  out.Text("TEXT", "abc");
  out.Byte("BYTE", 9);
  const uint8_t data[3] = {1, 2, 3};
  out.Untagged(data, 3);
  const std::vector<uint8_t>& bytes = out.GetSink().bytes;
  ByteBuilder expected;
  expected.Marker("HEAD").Int("INTE", -7).Guid("GUID", g).Text("TEXT", "abc").Byte("BYTE", 9);
  expected.U32(3).Raw(data, 3);
  EXPECT_EQ(bytes, expected.Bytes());

  BlockCursor in(bytes.data(), bytes.size());
  int32_t value = 0;
  GUID guid = {};
  BlockView block;
  ASSERT_TRUE(in.ReadMarker("HEAD"));
  ASSERT_TRUE(in.ReadInt("INTE", &value));
  EXPECT_EQ(value, -7);
  ASSERT_TRUE(in.ReadGuid("GUID", &guid));
  EXPECT_EQ(guid.Data1, 1u);
  ASSERT_TRUE(in.ReadBlock("TEXT", &block));
  // The stored text carries its terminating zero. STREQ reads up to that zero, and the bytes that
  // follow belong to the next tag.
  EXPECT_STREQ(reinterpret_cast<const char*>(block.data), "abc");
  // Offsets count from the start of the data: marker 4 + INTE 12 (tag, size, value) + GUID 24
  // gives 40. The data begins 8 bytes later, after the tag and the size.
  EXPECT_EQ(block.offset, 40u);
  EXPECT_EQ(block.DataOffset(), 48u);
  ASSERT_TRUE(in.ReadAnyBlock(&block));
  EXPECT_STREQ(block.tag, "BYTE");
  ASSERT_TRUE(in.ReadUntagged(3, &block));
  EXPECT_EQ(block.data[2], 3);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Failed());
}

// One line per hostile input: what the cursor is asked to read, and how it must refuse.
enum class Read { kMarker, kBlock, kExact4, kAny, kUntagged4 };

// One hostile case: the input bytes, which read to attempt, and the error, offset and size that
// Failure() must then report.
struct HostileCase {
  const char* name;
  std::vector<uint8_t> bytes;
  Read read;
  BlockError error;
  size_t offset;
  uint32_t size;
};

// Turns a builder chain into a vector so it can sit inside an aggregate initializer.
std::vector<uint8_t> Bytes(const ByteBuilder& b) { return b.Bytes(); }

class BlockCursorHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BlockCursorHostile, RefusesWithoutReadingPastTheData) {
  const HostileCase& c = GetParam();
  // A copy of exactly the bytes, so that the sanitizer sees any read past them.
  std::vector<uint8_t> data(c.bytes);
  // An empty input is passed as a null pointer with size 0.
  BlockCursor in(data.empty() ? nullptr : data.data(), data.size());
  BlockView block;
  bool ok = true;
  switch (c.read) {
    case Read::kMarker:
      ok = in.ReadMarker("TAGS");
      break;
    case Read::kBlock:
      ok = in.ReadBlock("TAGS", &block);
      break;
    case Read::kExact4:
      ok = in.ReadBlockExact("TAGS", 4, &block);
      break;
    case Read::kAny:
      ok = in.ReadAnyBlock(&block);
      break;
    case Read::kUntagged4:
      ok = in.ReadUntagged(4, &block);
      break;
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(in.Failure().error, c.error);
  EXPECT_EQ(in.Failure().offset, c.offset);
  EXPECT_EQ(in.Failure().size, c.size);
}

// Notable cases: SizeCut has only 2 of the 4 size bytes and fails at offset 4. SizePastEnd
// declares 5 bytes where only 4 follow. HugeSize declares 0xFFFFFFFF bytes and must be refused
// without its arithmetic wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCursorHostile,
    ::testing::Values(
        HostileCase{"Empty", {}, Read::kBlock, BlockError::kEndOfData, 0, 0},
        HostileCase{"ShortTag", {'T', 'A'}, Read::kMarker, BlockError::kEndOfData, 0, 0},
        HostileCase{"OtherTag", Bytes(ByteBuilder().Int("OTHR", 1)), Read::kBlock,
                    BlockError::kWrongTag, 0, 0},
        HostileCase{
            "SizeCut", {'T', 'A', 'G', 'S', 1, 0}, Read::kBlock, BlockError::kSizeCut, 4, 0},
        HostileCase{"SizePastEnd", Bytes(ByteBuilder().Tag("TAGS").U32(5).U32(0)), Read::kBlock,
                    BlockError::kPastEnd, 0, 5},
        HostileCase{"HugeSize", Bytes(ByteBuilder().Tag("TAGS").U32(0xFFFFFFFFu)), Read::kAny,
                    BlockError::kPastEnd, 0, 0xFFFFFFFFu},
        HostileCase{"WrongFixedSize", Bytes(ByteBuilder().Byte("TAGS", 1)), Read::kExact4,
                    BlockError::kWrongSize, 0, 1},
        HostileCase{"AnyBlockAtEnd", {'T'}, Read::kAny, BlockError::kEndOfData, 0, 0},
        HostileCase{"UntaggedCut", {4, 0}, Read::kUntagged4, BlockError::kSizeCut, 0, 0},
        HostileCase{"UntaggedWrongSize", Bytes(ByteBuilder().U32(8).U32(0).U32(0)),
                    Read::kUntagged4, BlockError::kWrongSize, 0, 8},
        HostileCase{
            "UntaggedPastEnd", {4, 0, 0, 0, 1}, Read::kUntagged4, BlockError::kPastEnd, 0, 4}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// SeekTag skips blocks by their sizes. A found tag leaves the cursor at that tag's start: 12, just
// after the 12-byte AAAA block. A missing tag leaves the cursor at the end.
TEST(VltBlocks, SeekTagStopsAtTheEndWhenTheTagIsMissing) {
  const std::vector<uint8_t> bytes = Bytes(ByteBuilder().Int("AAAA", 1).Int("BBBB", 2));
  BlockCursor in(bytes.data(), bytes.size());
  EXPECT_TRUE(in.SeekTag("BBBB"));
  EXPECT_EQ(in.Position(), 12u);
  EXPECT_FALSE(in.SeekTag("CCCC"));
  EXPECT_TRUE(in.AtEnd());
}

}  // namespace
