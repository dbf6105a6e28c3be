// Gathered block writes over the file saver facade.
#include "groups/BlockWriter.h"

#include <cstring>

#include "VltFileSaver.h"

namespace vgroups {

void SaverSink::PutPastEnd(const void* data, size_t size) {
  Flush();
  // Larger than the whole buffer: straight through.
  if (size > sizeof(bytes_)) {
    if (saver_ != nullptr) saver_->SaveDataToFile(data, static_cast<uint32_t>(size));
    return;
  }
  std::memcpy(bytes_ + used_, data, size);
  used_ += size;
}

void SaverSink::Flush() {
  if (used_ == 0) return;
  if (saver_ != nullptr) saver_->SaveDataToFile(bytes_, static_cast<uint32_t>(used_));
  used_ = 0;
}

}  // namespace vgroups
