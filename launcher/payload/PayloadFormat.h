// The byte layout of the archive a launcher carries after its own executable image:
//   marker (36 ASCII bytes) | item count N | N directory entries | data offset D |
//   item data, back to back in directory order | archive offset P (last 4 bytes).
// An entry is: type length, type (zero-terminated), name length, name (zero-terminated),
// stored size, CRC-32 of the stored bytes. Every integer is unsigned 32-bit little-endian.
// Shared by the launcher that reads archives and the packer that writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vpayload {

constexpr size_t kMarkerSize = 36;
// Longest type or name field, terminator included.
constexpr uint32_t kFieldMax = 260;
// Smallest entry on disk: two lengths, two one-byte fields, size and CRC.
constexpr uint32_t kMinEntryBytes = 4 + 1 + 4 + 1 + 4 + 4;
constexpr uint32_t kMaxEntryBytes = 4 + kFieldMax + 4 + kFieldMax + 4 + 4;

// The marker. The launcher's own image lies in the range the marker scan searches, so it never
// holds the marker as one string: it is joined from two halves when needed.
std::string Marker();

// Whether the 36 bytes are the marker, exactly or ignoring case.
bool IsMarker(const uint8_t* bytes, bool ignoreCase);

struct PayloadEntry {
  std::string type;
  std::string name;
  uint32_t storedSize = 0;
  uint32_t crc = 0;
};

// Reads N entries and the data offset from the bytes that follow the item count. False when an
// entry has a length over kFieldMax or runs past the bytes; used is then undefined.
bool ParseDirectory(const uint8_t* data, size_t size, uint32_t count,
                    std::vector<PayloadEntry>& entries, uint32_t& dataOffset, size_t& used);

// The bytes of the header (marker, count, directory, data offset) for the entries, in order.
std::vector<uint8_t> WriteHeader(const std::vector<PayloadEntry>& entries);

// Whether the type and the name equal the entry's, ignoring case.
bool Matches(const PayloadEntry& entry, const char* type, const char* name);

// Item types and the type every lookup defaults to.
constexpr const char* kAppData = "APPDATA";
constexpr const char* kChannelInfo = "CHANNELINFO";
constexpr const char* kFileInfo = "FILEINFO";

// Whether an item's name keeps the file it names inside the working folder: a leading
// separator is allowed (names are written below the folder as given), but no root of another
// kind, no drive or other colon, and no ".." step.
bool NameStaysInside(const char* name);

}  // namespace vpayload
