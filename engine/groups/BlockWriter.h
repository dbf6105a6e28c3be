// Writes tagged blocks for a file saver. Blocks are gathered in a fixed buffer and handed to the
// saver in pieces: the bytes are those of tag, size and data written one by one, at a fraction
// of the calls into the saver channel and without allocating.
#pragma once

#include "foundation/InternalHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VltBlocks.h"

class VltFileSaver;

namespace vgroups {

class SaverSink {
 public:
  explicit SaverSink(VltFileSaver* saver) : saver_(saver), used_(0) {}
  ~SaverSink() { Flush(); }
  SaverSink(const SaverSink&) = delete;
  SaverSink& operator=(const SaverSink&) = delete;

  // Inline while the bytes fit: a group file is written a few bytes at a time.
  void Put(const void* data, size_t size) {
    if (used_ + size <= sizeof(bytes_)) {
      std::memcpy(bytes_ + used_, data, size);
      used_ += size;
      return;
    }
    PutPastEnd(data, size);
  }
  // Hands everything gathered so far to the saver.
  void Flush();

 private:
  void PutPastEnd(const void* data, size_t size);

  VltFileSaver* saver_;
  size_t used_;
  uint8_t bytes_[1024];
};

class BlockWriter : public vcodec::BlockWriter<SaverSink> {
 public:
  explicit BlockWriter(VltFileSaver* saver) : vcodec::BlockWriter<SaverSink>(saver) {}
  // Hands everything gathered so far to the saver; the destructor does it too.
  void Flush() { GetSink().Flush(); }
};

}  // namespace vgroups
