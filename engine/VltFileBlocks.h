// Tagged blocks through the file plug-ins. FileBlockReader reads through a file loader channel,
// refusing every size that does not fit the data: a short or hostile file makes a read fail instead
// of overrunning a buffer or allocating more than the file holds. A failed read is remembered, so a
// caller can check once at the end. The byte rules are those of VltBytes.h; for bytes already in
// memory, use vcodec::BlockCursor.
//
// Made with kInPlace, the reader takes the loader's bytes and reads them itself with the loader's
// own rules (VltTagStream.h), which spares a call into the loader's module for every tag, size
// and copy; it hands the position back to the loader when it ends. Meanwhile nothing else may
// read through that loader.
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
#include "VltTagStream.h"

namespace vcodec {

enum InPlace { kInPlace };

class FileBlockReader {
 public:
  explicit FileBlockReader(Vco_FileLoaderChannel* loader) : FileBlockReader(nullptr, loader) {}
  // Through the engine's facade, which the reader hands on to channels that read their own data.
  explicit FileBlockReader(VltFileLoader* file)
      : FileBlockReader(file, file != nullptr ? file->GetLoaderChannel() : nullptr) {}
  FileBlockReader(VltFileLoader* file, InPlace)
      : FileBlockReader(file, file != nullptr ? file->GetLoaderChannel() : nullptr) {
    TakeBytes();
  }
  ~FileBlockReader() {
    // The loader stands at the start of its data while its bytes are read here.
    if (inPlace_) loader_->AddBufferPos(stream_.Position());
  }
  FileBlockReader(const FileBlockReader&) = delete;
  FileBlockReader& operator=(const FileBlockReader&) = delete;

  // Consumes the tag when the next four bytes are it (optional blocks and markers).
  bool Has(const char* tag) {
    if (inPlace_) return stream_.CheckHeader(tag, true);
    return loader_ != nullptr && loader_->GetInfoIfTag(tag);
  }
  // Moves past everything up to the next occurrence of the tag and consumes it.
  bool SkipTo(const char* tag) {
    if (inPlace_) return stream_.GotoTag(tag);
    return loader_ != nullptr && loader_->GotoTag(tag, 0);
  }

  // Just after a consumed tag: reads the block. A block of another size than expected gives its
  // first bytes, zero-filled when shorter; a block that runs past the data fails.
  bool ReadInt(int32_t* value) {
    uint8_t bytes[4];
    if (!ReadSmall<sizeof(bytes)>(bytes)) return false;
    *value = GetI32(bytes);
    return true;
  }
  bool ReadByte(uint8_t* value) { return ReadSmall<1>(value); }
  bool ReadGuid(GUID* value) {
    uint8_t bytes[kGuidBytes];
    if (!ReadSmall<sizeof(bytes)>(bytes)) return false;
    *value = GetGuid(bytes);
    return true;
  }
  // Exactly size bytes of record; false for any other block size.
  bool ReadRecord(uint8_t* record, size_t size) { return ReadBounded(record, size, size); }
  // A block of minSize to maxSize bytes into out (which holds maxSize); false for any other size.
  bool ReadBounded(uint8_t* out, size_t minSize, size_t maxSize) {
    if (loader_ == nullptr) return Fail();
    const uint32_t size = SizeHere();
    if (size < minSize || size > maxSize) return Fail();
    if (!CopyHere(out)) return Fail();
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
      : file_(file),
        loader_(loader),
        dataSize_(0),
        failed_(false),
        inPlace_(false),
        scratch_(small_) {
    const int size = loader_ != nullptr ? loader_->GetBufferSize() : 0;
    dataSize_ = size > 0 ? static_cast<uint32_t>(size) : 0;
  }

  // The loader answers a pointer to its position, and to its start once reset: between them
  // lies the position to read from.
  void TakeBytes() {
    if (loader_ == nullptr) return;
    const auto here = reinterpret_cast<uintptr_t>(loader_->GetBuffer());
    loader_->ResetPosition();
    const uint8_t* start = loader_->GetBuffer();
    const auto base = reinterpret_cast<uintptr_t>(start);
    if (start == nullptr || here < base || here - base > dataSize_) {
      // No data (or a loader that does not show its bytes): read through its calls.
      if (start != nullptr && here >= base)
        loader_->AddBufferPos(static_cast<uint32_t>(here - base));
      return;
    }
    stream_ = TagStream(start, dataSize_, static_cast<uint32_t>(here - base));
    inPlace_ = true;
  }

  uint32_t SizeHere() {
    return inPlace_ ? stream_.GetSizeDataBlock(false) : loader_->GetSizeDataBlock(false);
  }
  bool CopyHere(void* out) {
    return inPlace_ ? stream_.CopyTagDataToPointer(out) : loader_->CopyTagDataToPointer(out);
  }

  // Reads a block of unknown size into scratch_ (small blocks into a fixed buffer, so that the
  // names of a file's channels cost no allocation); false when it cannot be read.
  bool ReadScratch(uint32_t* size) {
    if (loader_ == nullptr) return Fail();
    const uint32_t n = SizeHere();
    if (n > dataSize_) return Fail();
    // One byte more, so that a text can always be terminated.
    if (n < sizeof(small_)) {
      scratch_ = small_;
    } else {
      large_.resize(static_cast<size_t>(n) + 1);
      scratch_ = large_.data();
    }
    if (!CopyHere(scratch_)) return Fail();
    scratch_[n] = 0;
    *size = n;
    return true;
  }

  template <size_t kSize>
  bool ReadSmall(uint8_t* out) {
    if (loader_ == nullptr) return Fail();
    // The common case copies straight into place; the size is checked against the data.
    if (inPlace_) {
      const uint8_t* data = stream_.GetTagData();
      if (data != nullptr && GetU32(data - 4) == kSize) {
        std::memcpy(out, data, kSize);
        stream_.AddBufferPos(4 + kSize);
        return true;
      }
    } else if (loader_->GetSizeDataBlock(false) == kSize) {
      if (!loader_->CopyTagDataToPointer(out)) return Fail();
      return true;
    }
    uint32_t n = 0;
    if (!ReadScratch(&n)) return false;
    std::memset(out, 0, kSize);
    std::memcpy(out, scratch_, n < kSize ? n : kSize);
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
  bool inPlace_;
  TagStream stream_;  // the loader's bytes, when read in place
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
