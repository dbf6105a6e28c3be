#include "RecordBytes.h"

#include "VltFileLoader.h"
#include "VltFileSaver.h"

namespace animrecord {

void WriteBlock(VltFileSaver* saver, const char* tag, const BlockBytes& bytes) {
  saver->SaveTag(tag);
  saver->SaveBlockSize(static_cast<uint32_t>(bytes.bytes().size()));
  if (!bytes.bytes().empty())
    saver->SaveDataToFile(bytes.bytes().data(), static_cast<uint32_t>(bytes.bytes().size()));
}

bool ReadBlock(VltFileLoader* loader, const char* tag, const uint8_t** data, uint32_t* size,
               bool* broken) {
  if (!loader->GetInfoIfTag(tag)) return false;
  // The loader hands out the data only when the whole block lies within the file.
  void* bytes = loader->GetTagData();
  if (bytes == nullptr) {
    *broken = true;
    return false;
  }
  *size = loader->GetSizeDataBlock(false);
  *data = static_cast<const uint8_t*>(bytes);
  loader->AddBufferPos(4 + *size);
  return true;
}

}  // namespace animrecord
