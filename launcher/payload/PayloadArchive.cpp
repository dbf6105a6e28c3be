/*
 * Opens the launcher's own file in the constructor, finds where the appended archive starts, and
 * reads and checks its directory once. Items are then served by seeking to each one's place. The
 * start is first taken from the trailer, the file's last four bytes, and confirmed by the marker
 * there ignoring case. Failing that, the first 20 blocks of 9,999 bytes are scanned for the exact
 * marker. Offsets are 32-bit, so larger files are not read, and on any failure the entries are
 * cleared and a box reports the missing header.
 */
#include "PayloadArchive.h"

#include <zlib.h>

#include <cstring>

#include "VltBytes.h"

namespace {

constexpr uint32_t kScanBlock = 9999;
constexpr uint32_t kScanBlocks = 20;

uint32_t Crc32(const uint8_t* data, uint32_t size) {
  // A CRC-32 started from zlib's initial value, the same one PayloadWriter::Add stores for each
  // item.
  return static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), data, size));
}

void Message(const char* text, const char* caption) {
  vplat::messageBox(nullptr, text, caption, vplat::Buttons::Ok, vplat::Icon::None);
}

}  // namespace

PayloadArchive::PayloadArchive(const std::string& path)
    : file_(vplat::openFileForReading(path.c_str())),
      archiveOffset_(0),
      dataOffset_(0),
      found_(false) {
  uint64_t fileSize = 0;
  std::string caption;
  if (file_ != nullptr && vplat::openFileSize(file_, fileSize) && Locate(fileSize, caption) &&
      ReadDirectory(fileSize)) {
    found_ = true;
    return;
  }
  // A directory that does not fit the file is treated as no archive at all.
  entries_.clear();
  // The caption is the text at the trailer's offset, cut at its first zero byte, or empty when
  // nothing could be read there.
  Message("Data header not found!", caption.c_str());
}

PayloadArchive::~PayloadArchive() { vplat::closeFile(file_); }

bool PayloadArchive::Locate(uint64_t fileSize, std::string& caption) {
  if (fileSize < 4 || fileSize > 0xFFFFFFFFu) return false;
  uint8_t trailer[4];
  if (!vplat::readFileAt(file_, fileSize - 4, trailer, 4)) return false;
  const uint32_t offset = vcodec::GetU32(trailer);
  uint8_t marker[vpayload::kMarkerSize];
  if (offset + uint64_t{vpayload::kMarkerSize} <= fileSize &&
      vplat::readFileAt(file_, offset, marker, sizeof marker)) {
    // The marker-sized bytes at the trailer's offset also serve as the caption of the failure box,
    // even when they are not the marker.
    caption.assign(reinterpret_cast<const char*>(marker),
                   strnlen(reinterpret_cast<const char*>(marker), sizeof marker));
    if (vpayload::IsMarker(marker, true)) {
      archiveOffset_ = offset;
      return true;
    }
  }
  // The scan: whole blocks from the start; a marker across two blocks is not seen.
  std::vector<uint8_t> block(kScanBlock);
  for (uint32_t b = 0; b < kScanBlocks; ++b) {
    // Block b starts at b × 9,999, so the 20 blocks cover the first 199,980 bytes.
    const uint64_t start = uint64_t{b} * kScanBlock;
    if (start + kScanBlock > fileSize) {
      // The last, short block is read as far as the file goes.
      if (start >= fileSize) break;
      // For example, a 25,000-byte file gives whole blocks at 0 and 9,999, then a 5,002-byte block
      // at 19,998.
      block.assign(static_cast<size_t>(fileSize - start), 0);
    }
    if (!vplat::readFileAt(file_, start, block.data(), block.size())) break;
    // Positions 0 to 9,962 of a whole block: the last position a marker fits is not tested.
    if (block.size() <= vpayload::kMarkerSize) break;
    const size_t last = block.size() - vpayload::kMarkerSize - 1;
    for (size_t k = 0; k <= last; ++k) {
      // Testing for 'B' first skips the full compare on most bytes, and this scan wants exact
      // case, unlike the trailer check.
      if (block[k] == 'B' && vpayload::IsMarker(block.data() + k, false)) {
        archiveOffset_ = static_cast<uint32_t>(start + k);
        return true;
      }
    }
  }
  return false;
}

bool PayloadArchive::ReadDirectory(uint64_t fileSize) {
  const uint64_t countAt = uint64_t{archiveOffset_} + vpayload::kMarkerSize;
  uint8_t countBytes[4];
  if (countAt + 4 > fileSize || !vplat::readFileAt(file_, countAt, countBytes, 4)) return false;
  const uint32_t count = vcodec::GetU32(countBytes);
  // Every entry takes some bytes, and the data offset and the trailer follow the directory.
  const uint64_t rest = fileSize - (countAt + 4);
  // Keeps a corrupt count from driving a huge parse: 100 bytes left allow at most (100 − 8) / 18 =
  // 5 entries.
  if (rest < 8 || count > (rest - 8) / vpayload::kMinEntryBytes) return false;
  // Reads no more than N of the largest possible entries plus the data offset, and never past the
  // end of the file.
  const uint64_t most = uint64_t{count} * vpayload::kMaxEntryBytes + 4;
  std::vector<uint8_t> bytes(static_cast<size_t>(most < rest ? most : rest));
  if (!vplat::readFileAt(file_, countAt + 4, bytes.data(), bytes.size())) return false;
  size_t used = 0;
  if (!vpayload::ParseDirectory(bytes.data(), bytes.size(), count, entries_, dataOffset_, used))
    return false;
  // The data must follow the header and lie wholly before the trailer.
  uint64_t total = 0;
  for (const vpayload::PayloadEntry& e : entries_) total += e.storedSize;
  // D counts from the marker's first byte, so the header ends after the marker, the count and the
  // parsed directory bytes.
  const uint64_t headerEnd = vpayload::kMarkerSize + 4 + used;
  // For example, P = 1,000, D = 200 and items of 300 bytes in all need a file of at least 1,504
  // bytes.
  return dataOffset_ >= headerEnd && uint64_t{archiveOffset_} + dataOffset_ + total <= fileSize - 4;
}

bool PayloadArchive::ReadItem(const char* name, void* buffer, uint32_t capacity, const char* type) {
  if (name == nullptr) return false;
  if (type == nullptr) type = vpayload::kAppData;
  // Items sit back to back in directory order, so an item starts at P + D plus the stored sizes of
  // every entry before it.
  uint64_t offset = uint64_t{archiveOffset_} + dataOffset_;
  const vpayload::PayloadEntry* entry = nullptr;
  for (const vpayload::PayloadEntry& e : entries_) {
    // The first entry whose type and name match wins, so later duplicates are never reached.
    if (vpayload::Matches(e, type, name)) {
      entry = &e;
      break;
    }
    offset += e.storedSize;
  }
  if (entry == nullptr) return false;

  uint8_t* target = static_cast<uint8_t*>(buffer);
  if (target != nullptr) {
    // Refused before any read, so the caller's buffer is left untouched.
    if (entry->storedSize > capacity) return false;
  } else {
    // Each call without a buffer replaces the shared buffer, so GetLoadedData from an earlier item
    // no longer applies.
    loaded_.Allocate(entry->storedSize);
    target = loaded_.data();
  }
  if (entry->storedSize > 0 && !vplat::readFileAt(file_, offset, target, entry->storedSize)) {
    if (buffer == nullptr) loaded_.Clear();
    return false;
  }
  // A zero-size item still goes through the check, against the CRC of no bytes.
  if (Crc32(target, entry->storedSize) != entry->crc) {
    if (buffer == nullptr) loaded_.Clear();
    Message("Crc error corrupt file", entry->name.c_str());
    return false;
  }
  return true;
}
