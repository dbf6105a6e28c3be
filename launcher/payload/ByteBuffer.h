// A byte buffer that is not cleared when sized: items of tens of megabytes are read or inflated
// over every byte at once, and clearing them first would cost as much as a second pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vpayload {

class ByteBuffer {
 public:
  // Replaces the contents with size bytes of undefined value.
  void Allocate(size_t size) {
    data_.reset(size > 0 ? new uint8_t[size] : nullptr);
    size_ = size;
  }
  void Clear() { Allocate(0); }
  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
};

}  // namespace vpayload
