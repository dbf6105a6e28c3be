// The fields of the animation records, in and out of a block's bytes through the stored
// formats' codec (VltBytes.h); the blocks themselves go through its file block reader and
// writer (VltFileBlocks.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "VltBytes.h"

namespace animrecord {

// The data of one block, field by field.
class FieldBytes {
 public:
  FieldBytes& U32(uint32_t v) { return Put(vcodec::PutU32, v); }
  FieldBytes& I32(int32_t v) { return Put(vcodec::PutI32, v); }
  FieldBytes& Float(float v) { return Put(vcodec::PutF32, v); }
  FieldBytes& Byte(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }

 private:
  template <typename Fn, typename T>
  FieldBytes& Put(Fn put, T v) {
    uint8_t four[4];
    put(four, v);
    bytes_.insert(bytes_.end(), four, four + 4);
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

// Reads a block's fields in order; reading past its end answers zero and marks the reader failed.
class FieldCursor {
 public:
  explicit FieldCursor(const std::vector<uint8_t>& data) : data_(data) {}
  uint32_t U32() { return Take4() ? vcodec::GetU32(data_.data() + at_ - 4) : 0; }
  int32_t I32() { return Take4() ? vcodec::GetI32(data_.data() + at_ - 4) : 0; }
  float Float() { return Take4() ? vcodec::GetF32(data_.data() + at_ - 4) : 0.0f; }
  uint8_t Byte() {
    if (at_ >= data_.size()) {
      failed_ = true;
      return 0;
    }
    return data_[at_++];
  }
  bool failed() const { return failed_; }

 private:
  bool Take4() {
    if (data_.size() - at_ < 4) {
      failed_ = true;
      return false;
    }
    at_ += 4;
    return true;
  }
  const std::vector<uint8_t>& data_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace animrecord
