// The archive appended to the launcher's own file: found from the trailer or by a scan for its
// marker, its directory read and checked once, its items read in place with seeks. An archive
// that cannot be found or does not hold together holds no entries, so every lookup fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "PayloadFormat.h"
#include "platform/Platform.h"

class PayloadArchive {
 public:
  // Reads the archive of the file at path (the launcher's own file).
  explicit PayloadArchive(const std::string& path);
  ~PayloadArchive();
  PayloadArchive(const PayloadArchive&) = delete;
  PayloadArchive& operator=(const PayloadArchive&) = delete;

  // With a buffer: the item's bytes into it, checked against the directory's CRC-32; an item
  // larger than capacity is refused unread. Without one (null, 0): the whole item into the
  // archive's own buffer (GetLoadedData), checked the same way. type null means "APPDATA".
  // False when no entry matches, or the bytes cannot be read or fail the check.
  bool ReadItem(const char* name, void* buffer, uint32_t capacity, const char* type);

  const uint8_t* GetLoadedData() const { return loaded_.data(); }
  uint32_t GetLoadedSize() const { return static_cast<uint32_t>(loaded_.size()); }

  const std::vector<vpayload::PayloadEntry>& Entries() const { return entries_; }
  bool Found() const { return found_; }

 private:
  bool Locate(uint64_t fileSize, std::string& caption);
  bool ReadDirectory(uint64_t fileSize);

  vplat::FileHandle file_;
  std::vector<vpayload::PayloadEntry> entries_;
  uint32_t archiveOffset_;  // P
  uint32_t dataOffset_;     // D
  bool found_;
  vpayload::ByteBuffer loaded_;
};
