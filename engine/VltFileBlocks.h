// Tagged blocks through the file plug-ins. FileBlockReader reads through a file loader channel,
// refusing every size that does not fit the data: a short or hostile file makes a read fail instead
// of overrunning a buffer or allocating more than the file holds. A failed read is remembered, so a
// caller can check once at the end. The byte rules are those of VltBytes.h; for bytes already in
// memory, use vcodec::BlockCursor.
//
// FileBlockWriter writes through a file saver (the facade or the channel), with the encoding of
// VltBlocks.h.
//
// Header-only: it only calls the file channels' slots, so a plug-in compiles it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Vco_FileLoaderChannel.h"
#include "VltBlocks.h"
#include "VltBytes.h"
#include "VltFileLoader.h"

namespace vcodec {

class FileBlockReader {
 public:
  explicit FileBlockReader(Vco_FileLoaderChannel* loader) : FileBlockReader(nullptr, loader) {}
  // Through the engine's facade, which the reader hands on to channels that read their own data.
  explicit FileBlockReader(VltFileLoader* file)
      : FileBlockReader(file, file != nullptr ? file->GetLoaderChannel() : nullptr) {}
  FileBlockReader(const FileBlockReader&) = delete;
  FileBlockReader& operator=(const FileBlockReader&) = delete;

  // Consumes the tag when the next four bytes are it (optional blocks and markers).
  bool Has(const char* tag) { return loader_ != nullptr && loader_->GetInfoIfTag(tag); }
  // Moves past everything up to the next occurrence of the tag and consumes it.
  bool SkipTo(const char* tag) { return loader_ != nullptr && loader_->GotoTag(tag, 0); }

  // Just after a consumed tag: reads the block. A block of another size than expected gives its
  // first bytes, zero-filled when shorter; a block that runs past the data fails.
  bool ReadInt(int32_t* value) {
    uint8_t bytes[4];
    if (!ReadSmall(bytes, sizeof(bytes))) return false;
    *value = GetI32(bytes);
    return true;
  }
  bool ReadByte(uint8_t* value) { return ReadSmall(value, 1); }
  bool ReadGuid(GUID* value) {
    uint8_t bytes[kGuidBytes];
    if (!ReadSmall(bytes, sizeof(bytes))) return false;
    *value = GetGuid(bytes);
    return true;
  }
  // Exactly size bytes of record; false for any other block size.
  bool ReadRecord(uint8_t* record, size_t size) { return ReadBounded(record, size, size); }
  // A block of minSize to maxSize bytes into out (which holds maxSize); false for any other size.
  bool ReadBounded(uint8_t* out, size_t minSize, size_t maxSize) {
    if (loader_ == nullptr) return Fail();
    const uint32_t size = loader_->GetSizeDataBlock(false);
    if (size < minSize || size > maxSize) return Fail();
    if (!loader_->CopyTagDataToPointer(out)) return Fail();
    return true;
  }
  // An integer block of exactly four bytes.
  bool ReadIntExact(int32_t* value) {
    uint8_t bytes[4];
    if (!ReadBounded(bytes, 4, 4)) return false;
    *value = GetI32(bytes);
    return true;
  }
  // The whole block, for arrays of records.
  bool ReadData(std::vector<uint8_t>* data) {
    uint32_t n = 0;
    if (!ReadScratch(&n)) return false;
    data->assign(scratch_, scratch_ + n);
    return true;
  }
  // A text block: the bytes up to the first zero (or all of them), valid until the next read.
  // size is its stored size.
  bool ReadText(const char** text, uint32_t* size = nullptr) {
    uint32_t n = 0;
    if (!ReadScratch(&n)) return false;
    *text = reinterpret_cast<const char*>(scratch_);
    if (size != nullptr) *size = n;
    return true;
  }
  bool ReadText(std::string* text, uint32_t* size = nullptr) {
    const char* stored = nullptr;
    if (!ReadText(&stored, size)) return false;
    text->assign(stored);
    return true;
  }

  bool Failed() const { return failed_; }
  // The facade the reader was made with, or null.
  VltFileLoader* GetLoader() const { return file_; }

 private:
  FileBlockReader(VltFileLoader* file, Vco_FileLoaderChannel* loader)
      : file_(file), loader_(loader), dataSize_(0), failed_(false), scratch_(small_) {
    const int size = loader_ != nullptr ? loader_->GetBufferSize() : 0;
    dataSize_ = size > 0 ? static_cast<uint32_t>(size) : 0;
  }

  // Reads a block of unknown size into scratch_ (small blocks into a fixed buffer, so that the
  // names of a file's channels cost no allocation); false when it cannot be read.
  bool ReadScratch(uint32_t* size) {
    if (loader_ == nullptr) return Fail();
    const uint32_t n = loader_->GetSizeDataBlock(false);
    if (n > dataSize_) return Fail();
    // One byte more, so that a text can always be terminated.
    if (n < sizeof(small_)) {
      scratch_ = small_;
    } else {
      large_.resize(static_cast<size_t>(n) + 1);
      scratch_ = large_.data();
    }
    if (!loader_->CopyTagDataToPointer(scratch_)) return Fail();
    scratch_[n] = 0;
    *size = n;
    return true;
  }

  bool ReadSmall(uint8_t* out, size_t size) {
    if (loader_ == nullptr) return Fail();
    // The common case copies straight into place; the loader checks the size against the data.
    if (loader_->GetSizeDataBlock(false) == size) {
      if (!loader_->CopyTagDataToPointer(out)) return Fail();
      return true;
    }
    uint32_t n = 0;
    if (!ReadScratch(&n)) return false;
    std::memset(out, 0, size);
    std::memcpy(out, scratch_, n < size ? n : size);
    return true;
  }

  bool Fail() {
    failed_ = true;
    return false;
  }

  VltFileLoader* file_;
  Vco_FileLoaderChannel* loader_;
  uint32_t dataSize_;  // no block can be larger than all the data
  bool failed_;
  uint8_t* scratch_;
  uint8_t small_[128];
  std::vector<uint8_t> large_;
};

// Hands each piece straight to a saver: VltFileSaver or Vco_FileSaverChannel.
template <class Saver>
class SaverSink {
 public:
  explicit SaverSink(Saver* saver) : saver_(saver) {}
  void Put(const void* data, size_t size) {
    if (saver_ != nullptr) saver_->SaveDataToFile(data, static_cast<uint32_t>(size));
  }

 private:
  Saver* saver_;
};

template <class Saver>
using FileBlockWriter = BlockWriter<SaverSink<Saver>>;

}  // namespace vcodec
