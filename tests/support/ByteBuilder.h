// Stored files written by hand, block by block: little-endian sizes and integers, GUIDs in their
// stored layout, texts with their terminator. It also remembers the lengths at which a reader may
// find the file complete (every block after them is optional).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace testbytes {

class ByteBuilder {
 public:
  ByteBuilder& Tag(const char* tag) { return Raw(tag, 4); }
  ByteBuilder& Marker(const char* tag) { return Tag(tag); }
  ByteBuilder& U32(uint32_t v) {
    uint8_t b[4];
    PutU32(b, v);
    return Raw(b, 4);
  }
  ByteBuilder& Raw(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }
  ByteBuilder& Raw(const std::vector<uint8_t>& data) { return Raw(data.data(), data.size()); }
  ByteBuilder& Append(const ByteBuilder& other) { return Raw(other.bytes_); }
  ByteBuilder& Block(const char* tag, const void* data, size_t size) {
    return Tag(tag).U32(static_cast<uint32_t>(size)).Raw(data, size);
  }
  ByteBuilder& Block(const char* tag, const std::vector<uint8_t>& data) {
    return Block(tag, data.data(), data.size());
  }
  ByteBuilder& Int(const char* tag, int32_t v) {
    uint8_t b[4];
    PutU32(b, static_cast<uint32_t>(v));
    return Block(tag, b, 4);
  }
  ByteBuilder& Byte(const char* tag, uint8_t v) { return Block(tag, &v, 1); }
  ByteBuilder& Text(const char* tag, const std::string& text) {
    return Block(tag, text.c_str(), text.size() + 1);
  }
  // A GUID given as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
  ByteBuilder& Guid(const char* tag, const char* text) { return Block(tag, GuidBytes(text)); }
  // A GUID given as the engine's structure (Data1 to Data4).
  template <class G>
  ByteBuilder& Guid(const char* tag, const G& g) {
    return Block(tag, GuidBytes(g));
  }
  // The file may end here.
  ByteBuilder& EndOk() {
    validEnds_.insert(bytes_.size());
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  const std::vector<uint8_t>& data() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  size_t size() const { return bytes_.size(); }
  bool MayEndAt(size_t length) const { return validEnds_.count(length) != 0; }

  template <class G>
  static std::vector<uint8_t> GuidBytes(const G& g) {
    std::vector<uint8_t> b(16);
    PutU32(b.data(), g.Data1);
    b[4] = static_cast<uint8_t>(g.Data2);
    b[5] = static_cast<uint8_t>(g.Data2 >> 8);
    b[6] = static_cast<uint8_t>(g.Data3);
    b[7] = static_cast<uint8_t>(g.Data3 >> 8);
    std::memcpy(b.data() + 8, g.Data4, 8);
    return b;
  }
  static std::vector<uint8_t> GuidBytes(const char* text) {
    unsigned v[11] = {};
    std::sscanf(text, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &v[0], &v[1], &v[2], &v[3], &v[4],
                &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]);
    std::vector<uint8_t> b(16);
    PutU32(b.data(), v[0]);
    for (int k = 1; k <= 2; ++k) {
      b[2 + 2 * k] = static_cast<uint8_t>(v[k]);
      b[3 + 2 * k] = static_cast<uint8_t>(v[k] >> 8);
    }
    for (int k = 3; k <= 10; ++k) b[5 + k] = static_cast<uint8_t>(v[k]);
    return b;
  }

  // A fixed text field of `capacity` bytes, zero-filled.
  static std::vector<uint8_t> Field(const std::string& text, size_t capacity) {
    std::vector<uint8_t> b(capacity, 0);
    std::memcpy(b.data(), text.data(), text.size() < capacity ? text.size() : capacity);
    return b;
  }

  static void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    PutU32(b.data() + at, static_cast<uint32_t>(v));
  }

 private:
  static void PutU32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
  }

  std::vector<uint8_t> bytes_;
  std::set<size_t> validEnds_;
};

}  // namespace testbytes
