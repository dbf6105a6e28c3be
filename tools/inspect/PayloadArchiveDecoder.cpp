/*
 * Decodes a launcher that has an archive appended to it. Carries checks that the last four bytes
 * give an offset at which the archive marker sits. Decode takes the same offset as the size of the
 * program image and reads the item count after the marker. It parses the directory with
 * vpayload::ParseDirectory and then walks the items laid end to end from the offset plus
 * dataOffset. Each item's bounds and zlib CRC-32 are checked. Decode expects data that Carries has
 * accepted.
 */
#include "PayloadArchiveDecoder.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "DecodeError.h"
#include "VltBytes.h"
#include "payload/PayloadFormat.h"

namespace vinspect {

namespace {

uint32_t ArchiveOffset(const uint8_t* data, size_t size) { return vcodec::GetU32(data + size - 4); }

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}

}  // namespace

bool PayloadArchiveDecoder::Carries(const uint8_t* data, size_t size) {
  if (size < vpayload::kMarkerSize + 12) return false;
  // The offset is widened to 64 bits so that adding the marker size and 4 cannot wrap for offsets
  // near 2^32.
  const uint64_t offset = ArchiveOffset(data, size);
  return offset + vpayload::kMarkerSize + 4 <= size && vpayload::IsMarker(data + offset, true);
}

void PayloadArchiveDecoder::Decode(const uint8_t* data, size_t size, InspectNode& parent) {
  const uint32_t offset = ArchiveOffset(data, size);
  InspectNode archive("archive", offset);
  archive.label_ = "launcher archive";
  archive.AddInt("imageSize", offset);
  const size_t countAt = offset + vpayload::kMarkerSize;
  const uint32_t count = vcodec::GetU32(data + countAt);
  archive.AddInt("itemCount", count);
  std::vector<vpayload::PayloadEntry> entries;
  uint32_t dataOffset = 0;
  size_t used = 0;
  const size_t directoryAt = countAt + 4;
  // The count is first bounded by how many minimal entries fit in the rest of the file. This
  // refuses a huge count before ParseDirectory is called at all.
  if (count > (size - directoryAt) / vpayload::kMinEntryBytes ||
      !vpayload::ParseDirectory(data + directoryAt, size - directoryAt, count, entries, dataOffset,
                                used))
    throw DecodeError(directoryAt, "the directory does not fit the file");
  archive.AddInt("dataOffset", dataOffset);
  // The sum is kept in 64 bits so that offset plus dataOffset cannot wrap.
  uint64_t at = uint64_t{offset} + dataOffset;
  for (size_t i = 0; i < entries.size(); ++i) {
    const vpayload::PayloadEntry& e = entries[i];
    InspectNode item("entry", static_cast<uint64_t>(at), std::string(), e.storedSize);
    item.label_ = "item " + std::to_string(i);
    item.AddText("type", e.type);
    item.AddText("name", e.name);
    item.AddInt("storedSize", e.storedSize);
    item.AddText("crc32", Hex(e.crc));
    // The last four bytes are the trailer, so items must end before them. With size 1000, an item
    // at 990 of 8 bytes ends at 998, past 996, and gets the note.
    if (at + e.storedSize > size - 4) {
      item.AddNote("the stored bytes run past the end of the file");
    } else if (static_cast<uint32_t>(::crc32(0, data + at, e.storedSize)) != e.crc) {
      item.AddNote("the stored bytes do not match the CRC-32: the launcher refuses this item");
    }
    // at advances even after a damaged item, so later items keep the places their directory sizes
    // give.
    at += e.storedSize;
    archive.AddChild(std::move(item));
  }
  // The archive node is attached only here, so a throw at the directory leaves the parent without
  // it.
  parent.AddChild(std::move(archive));
}

}  // namespace vinspect
