#include "PayloadWriter.h"

#include <zlib.h>

#include <cstring>

namespace vpayload {

namespace {

// The compression translator's type GUID 51D0E7A3-96BC-4F2E-B478-0A3C6E9D12F4, stored in the
// Windows layout.
const uint8_t kCompressionTranslator[16] = {0xA3, 0xE7, 0xD0, 0x51, 0xBC, 0x96, 0x2E, 0x4F,
                                            0xB4, 0x78, 0x0A, 0x3C, 0x6E, 0x9D, 0x12, 0xF4};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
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
  entry.crc = static_cast<uint32_t>(
      ::crc32(::crc32(0L, Z_NULL, 0), stored.data(), static_cast<uInt>(stored.size())));
  entries_.push_back(entry);
  data_.push_back(std::move(stored));
}

void PayloadWriter::AddU32(const char* type, const std::string& name, uint32_t value) {
  std::vector<uint8_t> bytes;
  PutU32(bytes, value);
  Add(type, name, std::move(bytes));
}

void PayloadWriter::AddFlag(const std::string& name, bool on) {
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
  PutU32(out, imageSize);
  return out;
}

std::vector<uint8_t> ZlibItem(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out = Deflate(bytes);
  PutU32(out, static_cast<uint32_t>(bytes.size()));
  return out;
}

std::vector<uint8_t> ContainerItem(const std::vector<uint8_t>& bytes) {
  const std::vector<uint8_t> packed = Deflate(bytes);
  // "VLTF" 16 GUID, "ZIOS" 4 n, "ZINS" 4 m, "ZICB" m, then the stream.
  uint8_t header[56];
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(header, "VLTF", 4);
  put(4, 16);
  std::memcpy(header + 8, kCompressionTranslator, 16);
  std::memcpy(header + 24, "ZIOS", 4);
  put(28, 4);
  put(32, static_cast<uint32_t>(bytes.size()));
  std::memcpy(header + 36, "ZINS", 4);
  put(40, 4);
  put(44, static_cast<uint32_t>(packed.size()));
  std::memcpy(header + 48, "ZICB", 4);
  put(52, static_cast<uint32_t>(packed.size()));
  std::vector<uint8_t> out(sizeof header + packed.size());
  std::memcpy(out.data(), header, sizeof header);
  if (!packed.empty()) std::memcpy(out.data() + sizeof header, packed.data(), packed.size());
  return out;
}

bool IsContainer(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'V' && bytes[1] == 'L' && bytes[2] == 'T' &&
         bytes[3] == 'F';
}

bool UnwrapContainerItem(const uint8_t* data, size_t size, ByteBuffer& out) {
  // "VLTF" 16 GUID, "ZIOS" 4 n, "ZINS" 4 m, "ZICB" m bytes.
  constexpr size_t kHeader = 8 + 16 + 12 + 12 + 8;
  if (size < kHeader || std::memcmp(data, "VLTF", 4) != 0 ||
      std::memcmp(data + 8, kCompressionTranslator, 16) != 0 ||
      std::memcmp(data + 24, "ZIOS", 4) != 0 || std::memcmp(data + 36, "ZINS", 4) != 0 ||
      std::memcmp(data + 48, "ZICB", 4) != 0)
    return false;
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
           static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
  };
  const uint32_t length = u32(32), packed = u32(52);
  if (packed > size - kHeader || length > uint64_t{packed} * 1032 + 64) return false;
  out.Allocate(length);
  uLongf got = length;
  return ::uncompress(out.data(), &got, data + kHeader, packed) == Z_OK && got == length;
}

bool InflateZlibItem(const uint8_t* data, size_t size, ByteBuffer& out) {
  if (size < 4) return false;
  const uint8_t* tail = data + size - 4;
  const uLongf length = static_cast<uLongf>(tail[0]) | static_cast<uLongf>(tail[1]) << 8 |
                        static_cast<uLongf>(tail[2]) << 16 | static_cast<uLongf>(tail[3]) << 24;
  if (length > (static_cast<uint64_t>(size) - 4) * 1032 + 64) return false;
  out.Allocate(length);
  uLongf got = length;
  return ::uncompress(out.data(), &got, data, static_cast<uLong>(size - 4)) == Z_OK &&
         got == length;
}

}  // namespace vpayload
