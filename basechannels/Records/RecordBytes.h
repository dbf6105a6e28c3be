// Little-endian fields of the animation records: appended to a block being built, and read from
// a block whose bytes were checked to lie within the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class VltFileSaver;
class VltFileLoader;

namespace animrecord {

class BlockBytes {
 public:
  BlockBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  BlockBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  BlockBytes& Float(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
  BlockBytes& Byte(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  BlockBytes& Text(const char* text) {
    const size_t n = std::strlen(text) + 1;
    bytes_.insert(bytes_.end(), text, text + n);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads fields in order; reading past the end answers zero and marks the reader failed.
class FieldReader {
 public:
  FieldReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  uint32_t U32() {
    if (size_ - at_ < 4) {
      failed_ = true;
      return 0;
    }
    const uint8_t* p = data_ + at_;
    at_ += 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float Float() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  uint8_t Byte() {
    if (at_ >= size_) {
      failed_ = true;
      return 0;
    }
    return data_[at_++];
  }
  bool failed() const { return failed_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t at_ = 0;
  bool failed_ = false;
};

// Writes one block: tag, size, the bytes.
void WriteBlock(VltFileSaver* saver, const char* tag, const BlockBytes& bytes);
// If the next block has the tag: its bytes, checked to lie within the data, and the position
// moves past it. False (position unchanged) when the tag is not next; a block that runs past the
// end also answers false, with broken set.
bool ReadBlock(VltFileLoader* loader, const char* tag, const uint8_t** data, uint32_t* size,
               bool* broken);

}  // namespace animrecord
