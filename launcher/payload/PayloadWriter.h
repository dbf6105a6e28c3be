// Builds an archive: items are added in directory order with their stored bytes, then the
// archive is written after a launcher's image. Also the stored encodings the launcher expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "PayloadFormat.h"

namespace vpayload {

class PayloadWriter {
 public:
  void Add(const char* type, const std::string& name, std::vector<uint8_t> stored);
  void AddU32(const char* type, const std::string& name, uint32_t value);
  void AddFlag(const std::string& name, bool on);
  // A zero-terminated text value.
  void AddText(const char* type, const std::string& name, const std::string& text);

  // The archive for an image of imageSize bytes: header, data and trailer.
  std::vector<uint8_t> Build(uint32_t imageSize) const;

  const std::vector<PayloadEntry>& Entries() const { return entries_; }

 private:
  std::vector<PayloadEntry> entries_;
  std::vector<std::vector<uint8_t>> data_;
};

// A zlib stream of the bytes followed by their length (items written before the engine is
// loaded).
std::vector<uint8_t> ZlibItem(const std::vector<uint8_t>& bytes);
// A compression container around the bytes (items the engine's file loader decodes).
std::vector<uint8_t> ContainerItem(const std::vector<uint8_t>& bytes);
// Whether the bytes start with a container header.
bool IsContainer(const std::vector<uint8_t>& bytes);

// The reverse of ContainerItem for the compression container; false for anything else.
bool UnwrapContainerItem(const uint8_t* data, size_t size, ByteBuffer& out);

// The reverse of ZlibItem; false for anything else.
bool InflateZlibItem(const uint8_t* data, size_t size, ByteBuffer& out);

}  // namespace vpayload
