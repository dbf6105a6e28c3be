// The reading rules of a tagged stream in memory: a position that never passes the end of the
// data, tags tested and consumed at it, and sized blocks whose size must fit what remains. The
// file loader plug-in keeps its position with these rules, and FileBlockReader reads with the
// same rules straight from a loader's memory, so both answer alike for every input, however
// short or hostile.
//
// Header-only, with no engine code: a plug-in compiles it in.
#pragma once

#include <cstdint>
#include <cstring>

#include "VltBytes.h"

namespace vcodec {

class TagStream {
 public:
  TagStream() = default;
  TagStream(const uint8_t* data, uint32_t size, uint32_t position = 0)
      : data_(data), size_(data != nullptr ? size : 0), position_(position) {
    if (position_ > size_) position_ = size_;
  }

  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  uint32_t Position() const { return position_; }
  uint32_t Remaining() const { return size_ - position_; }
  bool AtEnd() const { return position_ >= size_; }
  const uint8_t* Here() const { return data_ != nullptr ? data_ + position_ : nullptr; }
  void Reset() { position_ = 0; }

  // Whether the next four bytes are the tag; consume moves past it.
  bool CheckHeader(const char* tag, bool consume) {
    if (tag == nullptr || Remaining() < 4 || std::memcmp(data_ + position_, tag, 4) != 0)
      return false;
    if (consume) position_ += 4;
    return true;
  }

  // Moves just past the next occurrence of the tag at or after the position. A byte scan:
  // markers carry no size, so the blocks in between cannot be walked.
  bool GotoTag(const char* tag) {
    if (tag == nullptr || Remaining() < 4) return false;
    const uint32_t last = size_ - 4;
    for (uint32_t at = position_; at <= last; ++at) {
      const void* hit = std::memchr(data_ + at, tag[0], last - at + 1);
      if (hit == nullptr) return false;
      at = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - data_);
      if (std::memcmp(data_ + at, tag, 4) == 0) {
        position_ = at + 4;
        return true;
      }
    }
    return false;
  }

  // The size of the block at the position (just after its tag), or 0 when there is none or it
  // would run past the end, so that no caller allocates or reads for it. advance moves past the
  // size field.
  uint32_t GetSizeDataBlock(bool advance) {
    uint32_t size = 0;
    if (!FittingSize(&size)) return 0;
    if (advance) position_ += 4;
    return size;
  }

  // The data of the block at the position, or null when it does not fit.
  const uint8_t* GetTagData() const {
    uint32_t size = 0;
    return FittingSize(&size) ? data_ + position_ + 4 : nullptr;
  }

  // Copies the block's data and moves past it; false (and nothing moves) when it does not fit.
  bool CopyTagDataToPointer(void* destination) {
    uint32_t size = 0;
    if (!FittingSize(&size)) return false;
    if (size > 0) {
      if (destination == nullptr) return false;
      std::memcpy(destination, data_ + position_ + 4, size);
    }
    position_ += 4 + size;
    return true;
  }

  // Moves count bytes on, or to the end.
  void AddBufferPos(uint32_t count) { position_ = count > Remaining() ? size_ : position_ + count; }

  // Skips a whole sized block (tag, size, data) at the position; nothing moves when it does not
  // fit.
  bool SkipCurrentTag() {
    if (Remaining() < 8) return false;
    position_ += 4;
    uint32_t size = 0;
    if (!FittingSize(&size)) {
      position_ -= 4;
      return false;
    }
    position_ += 4 + size;
    return true;
  }

 private:
  // The 32-bit size at the position, when it and the data it announces fit.
  bool FittingSize(uint32_t* size) const {
    if (Remaining() < 4) return false;
    *size = GetU32(data_ + position_);
    return *size <= Remaining() - 4;
  }

  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t position_ = 0;
};

}  // namespace vcodec
