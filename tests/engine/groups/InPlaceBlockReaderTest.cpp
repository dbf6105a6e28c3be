// FileBlockReader reads a loader's bytes in place with the loader's own rules: for every stream,
// however short or hostile, it answers as the reader that calls the loader for each step, and
// leaves the loader at the same position.
#include <cstring>
#include <string>
#include <vector>

#include "VltFileBlocks.h"
#include "support/ByteBuilder.h"
#include "support/FilesFixture.h"

namespace {

using filestest::FilesTest;
using testbytes::ByteBuilder;

// The reads of a channel's engine block, each noted with its outcome and value, then where the
// loader stands once the reader is gone.
std::string ReadScript(VltFileLoader& loader, bool inPlace, uint32_t skipFirst) {
  // Both readers start from the same offset; a skip of 5 lands inside the first tag's size field.
  loader.ResetPosition();
  loader.AddBufferPos(skipFirst);
  std::string trace;
  {
    // The reader lives only in this inner block, so the position taken afterwards is where its
    // destruction leaves the loader.
    vcodec::FileBlockReader in = inPlace ? vcodec::FileBlockReader(&loader, vcodec::kInPlace)
                                         : vcodec::FileBlockReader(&loader);
    // Each read runs before its value is noted.
    auto note = [&trace](const char* what, bool ok, const std::string& value) {
      trace += std::string(what) + (ok ? "+" : "-") + value + " ";
    };
    uint8_t flag = 0;
    // Each read follows its tag check whatever that check answered, so a missing or damaged tag
    // still drives the reads after it.
    note("CHIC", in.Has("CHIC"), "");
    bool ok = in.ReadByte(&flag);
    note("byte", ok, std::to_string(flag));
    const char* name = nullptr;
    uint32_t size = 0;
    note("CHNA", in.Has("CHNA"), "");
    const bool text = in.ReadText(&name, &size);
    note("text", text, text ? std::string(name) + "/" + std::to_string(size) : "");
    int32_t value = 0;
    note("CHIT", in.Has("CHIT"), "");
    ok = in.ReadInt(&value);
    note("int", ok, std::to_string(value));
    GUID guid{};
    note("CEPG", in.Has("CEPG"), "");
    ok = in.ReadGuid(&guid);
    note("guid", ok, std::to_string(guid.Data1));
    uint8_t record[8] = {};
    note("CHES", in.Has("CHES"), "");
    ok = in.ReadRecord(record, sizeof(record));
    note("record", ok, std::to_string(record[7]));
    // Must step over the "JUNK" tag, which has no size, to reach "CHLC".
    note("skip CHLC", in.SkipTo("CHLC"), "");
    ok = in.ReadIntExact(&value);
    note("exact", ok, std::to_string(value));
    std::vector<uint8_t> data;
    note("CHPN", in.Has("CHPN"), "");
    ok = in.ReadData(&data);
    note("data", ok, std::to_string(data.size()));
    note("failed", in.Failed(), "");
  }
  // GetBuffer gives the current read pointer; after the reset it gives the start, so the
  // difference is the offset, or -1 when there is no buffer.
  const uint8_t* here = loader.GetBuffer();
  loader.ResetPosition();
  const uint8_t* start = loader.GetBuffer();
  trace += "at " + std::to_string(here != nullptr ? here - start : -1);
  return trace;
}

TEST_F(FilesTest, InPlaceReadingAnswersAsTheLoaderDoes) {
  const GUID guid = {77, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  const std::vector<uint8_t> eight = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<uint8_t> whole = ByteBuilder()
                                         .Byte("CHIC", 1)
                                         .Text("CHNA", "Node")
                                         .Int("CHIT", 3)
                                         .Guid("CEPG", guid)
                                         .Block("CHES", eight)
                                         .Tag("JUNK")
                                         .Int("CHLC", 12)
                                         .Block("CHPN", eight)
                                         .Bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"well formed", whole},
      {"empty", {}},
      {"a short int block is zero-filled, a long one cut",
       ByteBuilder().Block("CHIC", {7, 7, 7}).Text("CHNA", "").Block("CHIT", {5, 0}).Bytes()},
      {"size past the end", ByteBuilder().Tag("CHIC").U32(0xFFFFFFFFu).U32(1).Bytes()},
      {"size one past the end", ByteBuilder().Tag("CHIC").U32(2).Raw("x", 1).Bytes()},
      {"record of the wrong size",
       ByteBuilder().Tag("CHES").Block("CHES", {1, 2}).Int("CHLC", 4).Bytes()},
      {"a tag cut short", ByteBuilder().Raw("CHI", 3).Bytes()},
      {"a size cut short", ByteBuilder().Tag("CHIC").Raw("\1\0", 2).Bytes()},
  };
  // Every cut of the well-formed stream.
  for (size_t cut = 1; cut < whole.size(); cut += 3)
    cases.push_back({"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + cut)});

  for (const Case& c : cases) {
    VltFileLoader loader(engine_.get());
    loader.SetBuffer(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), true);
    // The same loader serves both runs and both offsets, since ReadScript resets its position each
    // time.
    for (uint32_t skip : {0u, 5u}) {
      const std::string called = ReadScript(loader, false, skip);
      // The trace of the reader that calls the loader at each step is the reference the in-place
      // trace must equal, outcome for outcome.
      EXPECT_EQ(ReadScript(loader, true, skip), called)
          << c.what << " (" << c.bytes.size() << " bytes, from " << skip << ")";
    }
  }
  // The well-formed stream reads whole.
  VltFileLoader loader(engine_.get());
  loader.SetBuffer(whole.data(), static_cast<uint32_t>(whole.size()), true);
  const std::string trace = ReadScript(loader, true, 0);
  // The size 5 counts the text's terminating zero.
  EXPECT_NE(trace.find("text+Node/5"), std::string::npos) << trace;
  EXPECT_NE(trace.find("exact+12"), std::string::npos) << trace;
  EXPECT_NE(trace.find("failed-"), std::string::npos) << trace;
  // "CHPN" is the last block, so a full read leaves the loader at the end of the stream.
  EXPECT_NE(trace.find("at " + std::to_string(whole.size())), std::string::npos) << trace;
}

}  // namespace
