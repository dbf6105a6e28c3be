// The tagged block stream every stored file is made of: a four-character tag, then for a sized
// block a 32-bit little-endian size and that many bytes; a marker is a tag alone.
//
// BlockCursor reads such a stream from memory and checks every size against the bytes that
// remain before anything is read: a short or hostile file makes a read fail, never overrun or
// allocate. Failures are returned, with what went wrong and where, for the caller to report.
// BlockWriter writes blocks to any sink with Put(const void*, size_t).
//
// Header-only and free of the engine: a program that never links the engine (the launcher, the
// inspector) includes it from the SDK's include folder and needs no library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "VltBytes.h"

namespace vcodec {

// A sized block found in the data: where its tag starts, its tag, its data size and its data.
struct BlockView {
  size_t offset = 0;
  char tag[5] = {0, 0, 0, 0, 0};
  uint32_t size = 0;
  const uint8_t* data = nullptr;

  size_t DataOffset() const { return offset + 8; }
};

enum class BlockError {
  kNone,
  kEndOfData,  // a tag was expected where fewer than four bytes remain
  kWrongTag,   // another tag stands where the named one was expected
  kSizeCut,    // the data ends inside a size field
  kPastEnd,    // a size runs past the end of the data
  kWrongSize,  // a block of fixed size has another size
};

// The last failure of a cursor. offset is where a reader should point: the tag or size field at
// fault, or the tag of the block whose size is wrong. size is the stored size and remaining the
// bytes after the size field (kPastEnd, kWrongSize).
struct BlockFailure {
  BlockError error = BlockError::kNone;
  size_t offset = 0;
  uint32_t size = 0;
  size_t remaining = 0;
};

class BlockCursor {
 public:
  BlockCursor(const uint8_t* data, size_t size) : data_(data), size_(data != nullptr ? size : 0) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  const uint8_t* Data() const { return data_; }
  void MoveTo(size_t position) { pos_ = position < size_ ? position : size_; }

  // Whether the next four bytes are the tag (false when fewer than four remain).
  bool PeekTag(const char* tag) const {
    return Remaining() >= 4 && std::memcmp(data_ + pos_, tag, 4) == 0;
  }

  // A marker with that tag; consumed when it is there.
  bool ReadMarker(const char* tag) {
    if (!ExpectTag(tag)) return false;
    pos_ += 4;
    return true;
  }

  // A sized block with that tag, consumed with its data.
  bool ReadBlock(const char* tag, BlockView* block) { return ExpectTag(tag) && ReadSized(block); }

  // As ReadBlock, and the data size must be exactly `size`.
  bool ReadBlockExact(const char* tag, uint32_t size, BlockView* block) {
    if (!ReadBlock(tag, block)) return false;
    if (block->size != size) return Fail(BlockError::kWrongSize, block->offset, block->size);
    return true;
  }

  // A sized block with any tag.
  bool ReadAnyBlock(BlockView* block) {
    if (Remaining() < 4) return Fail(BlockError::kEndOfData, pos_);
    return ReadSized(block);
  }

  // A 32-bit size that must be `size`, and the data after it, without a tag.
  bool ReadUntagged(uint32_t size, BlockView* block) {
    *block = BlockView();
    block->offset = pos_;
    return ReadSizeAndData(block, true, size);
  }

  // An integer block of exactly four bytes.
  bool ReadInt(const char* tag, int32_t* value) {
    BlockView block;
    if (!ReadBlockExact(tag, 4, &block)) return false;
    *value = GetI32(block.data);
    return true;
  }

  // A GUID block of exactly sixteen bytes.
  bool ReadGuid(const char* tag, GUID* value) {
    BlockView block;
    if (!ReadBlockExact(tag, kGuidBytes, &block)) return false;
    *value = GetGuid(block.data);
    return true;
  }

  // Searches forward byte by byte; the position moves to the tag, or to the end when there is
  // none. Answers whether it was found.
  bool SeekTag(const char* tag) {
    for (size_t p = pos_; p + 4 <= size_; ++p) {
      if (std::memcmp(data_ + p, tag, 4) == 0) {
        pos_ = p;
        return true;
      }
    }
    pos_ = size_;
    return false;
  }

  const BlockFailure& Failure() const { return failure_; }
  bool Failed() const { return failure_.error != BlockError::kNone; }

 private:
  bool ExpectTag(const char* tag) {
    if (Remaining() < 4) return Fail(BlockError::kEndOfData, pos_);
    if (std::memcmp(data_ + pos_, tag, 4) != 0) return Fail(BlockError::kWrongTag, pos_);
    return true;
  }

  // At a tag already checked: the tag, the size and the data.
  bool ReadSized(BlockView* block) {
    *block = BlockView();
    block->offset = pos_;
    std::memcpy(block->tag, data_ + pos_, 4);
    pos_ += 4;
    return ReadSizeAndData(block, false, 0);
  }

  // At a size field: the size (which must be `expected` when `fixed`) and the data after it.
  bool ReadSizeAndData(BlockView* block, bool fixed, uint32_t expected) {
    if (Remaining() < 4) return Fail(BlockError::kSizeCut, pos_);
    block->size = GetU32(data_ + pos_);
    if (fixed && block->size != expected) return Fail(BlockError::kWrongSize, pos_, block->size);
    pos_ += 4;
    if (block->size > Remaining())
      return Fail(BlockError::kPastEnd, block->offset, block->size, Remaining());
    block->data = data_ + pos_;
    pos_ += block->size;
    return true;
  }

  bool Fail(BlockError error, size_t offset, uint32_t size = 0, size_t remaining = 0) {
    failure_ = {error, offset, size, remaining};
    return false;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  BlockFailure failure_;
};

// Writes blocks to a sink it owns: anything with Put(const void* data, size_t size). The
// arguments of the constructor are the sink's.
template <class Sink>
class BlockWriter {
 public:
  template <class... Args>
  explicit BlockWriter(Args&&... args) : sink_(std::forward<Args>(args)...) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  Sink& GetSink() { return sink_; }
  const Sink& GetSink() const { return sink_; }

  void Marker(const char* tag) { sink_.Put(tag, 4); }
  // Tag and size, for a block whose data the caller puts itself.
  void Head(const char* tag, size_t size) {
    uint8_t head[8];
    std::memcpy(head, tag, 4);
    PutU32(head + 4, static_cast<uint32_t>(size));
    sink_.Put(head, 8);
  }
  void Block(const char* tag, const void* data, size_t size) {
    Head(tag, size);
    if (size != 0) sink_.Put(data, size);
  }
  void Int(const char* tag, int32_t value) {
    uint8_t bytes[4];
    PutI32(bytes, value);
    Block(tag, bytes, 4);
  }
  void Byte(const char* tag, uint8_t value) { Block(tag, &value, 1); }
  void Guid(const char* tag, const GUID& value) {
    uint8_t bytes[kGuidBytes];
    PutGuid(bytes, value);
    Block(tag, bytes, kGuidBytes);
  }
  // The text with its terminator.
  void Text(const char* tag, const char* text) { Block(tag, text, std::strlen(text) + 1); }
  // A 32-bit size and the data after it, without a tag.
  void Untagged(const void* data, size_t size) {
    uint8_t length[4];
    PutU32(length, static_cast<uint32_t>(size));
    sink_.Put(length, 4);
    if (size != 0) sink_.Put(data, size);
  }

 private:
  Sink sink_;
};

// A sink that appends to a byte vector in memory.
struct ByteSink {
  std::vector<uint8_t> bytes;
  void Put(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
};

// Blocks written into memory: `out.GetSink().bytes` holds them.
using BlockBuffer = BlockWriter<ByteSink>;

}  // namespace vcodec
