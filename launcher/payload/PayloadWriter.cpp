/*
 * Collects items in memory, each with its stored bytes and the CRC-32 the launcher later checks,
 * and lays them out as header, data and trailer in the order they were added. It also makes the
 * two compressed encodings items use: a bare zlib stream followed by the plain length, and a
 * tagged container naming the compression translator. A reader for each checks the recorded sizes
 * before inflating.
 */
#include "PayloadWriter.h"

#include <zlib.h>

#include <cstring>

#include "VltBlocks.h"

namespace vpayload {

namespace {

// The compression translator, the one translator containers of the archive name.
const GUID kCompressionTranslator = {
    0x51D0E7A3, 0x96BC, 0x4F2E, {0xB4, 0x78, 0x0A, 0x3C, 0x6E, 0x9D, 0x12, 0xF4}};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[4];
  vcodec::PutU32(bytes, v);
  out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  // compressBound gives the largest output zlib can produce, so compress2 never runs out of room.
  uLongf size = ::compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  if (::compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

}  // namespace

void PayloadWriter::Add(const char* type, const std::string& name, std::vector<uint8_t> stored) {
  PayloadEntry entry;
  entry.type = type;
  entry.name = name;
  entry.storedSize = static_cast<uint32_t>(stored.size());
  // The same seeded CRC-32 the reader computes, taken over the bytes as stored, so a compressed
  // item is checked in its compressed form.
  entry.crc = static_cast<uint32_t>(
      ::crc32(::crc32(0L, Z_NULL, 0), stored.data(), static_cast<uInt>(stored.size())));
  entries_.push_back(entry);
  // entries_ and data_ grow together, one index per item, and Build relies on this to put the data
  // in directory order.
  data_.push_back(std::move(stored));
}

void PayloadWriter::AddU32(const char* type, const std::string& name, uint32_t value) {
  std::vector<uint8_t> bytes;
  PutU32(bytes, value);
  Add(type, name, std::move(bytes));
}

void PayloadWriter::AddFlag(const std::string& name, bool on) {
  // A flag is one APPDATA byte, 1 or 0.
  Add(kAppData, name, {static_cast<uint8_t>(on ? 1 : 0)});
}

void PayloadWriter::AddText(const char* type, const std::string& name, const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  Add(type, name, std::move(bytes));
}

std::vector<uint8_t> PayloadWriter::Build(uint32_t imageSize) const {
  std::vector<uint8_t> out = WriteHeader(entries_);
  for (const std::vector<uint8_t>& d : data_) out.insert(out.end(), d.begin(), d.end());
  // The trailer is P, and using the image's size makes the archive start right after the image.
  PutU32(out, imageSize);
  return out;
}

std::vector<uint8_t> ZlibItem(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out = Deflate(bytes);
  // For example, 1,000 plain bytes become the zlib stream followed by 4 bytes holding 1,000, which
  // InflateZlibItem reads back from the end.
  PutU32(out, static_cast<uint32_t>(bytes.size()));
  return out;
}

std::vector<uint8_t> ContainerItem(const std::vector<uint8_t>& bytes) {
  const std::vector<uint8_t> packed = Deflate(bytes);
  // "VLTF" with the translator's GUID, then its "ZIOS", "ZINS" and "ZICB" blocks.
  vcodec::BlockBuffer out;
  out.Guid("VLTF", kCompressionTranslator);
  // ZIOS holds the plain size and ZINS the packed size, which the unwrapping side checks against
  // the ZICB block's length.
  out.Int("ZIOS", static_cast<int32_t>(bytes.size()));
  out.Int("ZINS", static_cast<int32_t>(packed.size()));
  out.Block("ZICB", packed.data(), packed.size());
  return std::move(out.GetSink().bytes);
}

bool IsContainer(const std::vector<uint8_t>& bytes) {
  return vcodec::BlockCursor(bytes.data(), bytes.size()).PeekTag("VLTF");
}

bool UnwrapContainerItem(const uint8_t* data, size_t size, ByteBuffer& out) {
  vcodec::BlockCursor cursor(data, size);
  GUID translator;
  int32_t length = 0, packedSize = 0;
  vcodec::BlockView packed;
  // Every tag must appear in this order, the GUID must be the compression translator's, and ZINS
  // must equal the real ZICB length.
  if (!cursor.ReadGuid("VLTF", &translator) ||
      std::memcmp(&translator, &kCompressionTranslator, sizeof translator) != 0 ||
      !cursor.ReadInt("ZIOS", &length) || !cursor.ReadInt("ZINS", &packedSize) ||
      !cursor.ReadBlock("ZICB", &packed) || static_cast<uint32_t>(packedSize) != packed.size)
    return false;
  const uint32_t plain = static_cast<uint32_t>(length);
  // Limits the plain size to 1,032 times the packed size plus 64, above deflate's largest
  // expansion, so a forged length cannot demand a huge buffer; 100 packed bytes allow at most
  // 103,264.
  if (plain > uint64_t{packed.size} * 1032 + 64) return false;
  out.Allocate(plain);
  uLongf got = plain;
  // Succeeds only when the stream decodes completely and gives exactly the recorded length.
  return ::uncompress(out.data(), &got, packed.data, packed.size) == Z_OK && got == plain;
}

bool InflateZlibItem(const uint8_t* data, size_t size, ByteBuffer& out) {
  if (size < 4) return false;
  // The plain length is the item's last four bytes, and the zlib stream is everything before them.
  const uLongf length = vcodec::GetU32(data + size - 4);
  if (length > (static_cast<uint64_t>(size) - 4) * 1032 + 64) return false;
  out.Allocate(length);
  uLongf got = length;
  return ::uncompress(out.data(), &got, data, static_cast<uLong>(size - 4)) == Z_OK &&
         got == length;
}

}  // namespace vpayload
