/*
 * Reads and writes the header laid out in PayloadFormat.h. WriteHeader emits the marker, the
 * count, each entry's two length-prefixed zero-terminated fields with size and CRC, and then the
 * data offset. ParseDirectory reads the same directory back, checking the bounds of every field.
 * The file also compares entries by type and name ignoring case, and checks that an item's name
 * cannot lead outside the working folder.
 */
#include "PayloadFormat.h"

#include <cstring>

#include "VltBytes.h"
#include "VltText.h"

namespace vpayload {

namespace {

using vcodec::GetU32;

bool EqualNoCase(const std::string& a, const char* b) { return vlt::EqualNoCase(a.c_str(), b); }

// Appends a 32-bit value the stored way.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[4];
  vcodec::PutU32(bytes, v);
  out.insert(out.end(), bytes, bytes + 4);
}

// A zero-terminated field of length bytes; the text ends at its first zero.
bool ReadField(const uint8_t* data, size_t size, size_t& pos, std::string& text) {
  // pos never exceeds size, so size − pos is the number of bytes left and cannot wrap.
  if (size - pos < 4) return false;
  const uint32_t length = GetU32(data + pos);
  pos += 4;
  if (length > kFieldMax || size - pos < length) return false;
  const char* field = reinterpret_cast<const char*>(data + pos);
  // Text stops at the first zero, and a field with no zero keeps all length bytes.
  text.assign(field, strnlen(field, length));
  pos += length;
  return true;
}

void WriteField(std::vector<uint8_t>& out, const std::string& text) {
  // The length counts the terminator, so a 7-character name is written with length 8.
  PutU32(out, static_cast<uint32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

std::string Marker() {
  // Two halves, so that no image holds the whole marker.
  std::string marker = "B7E24F19-0C6A-4D35";
  marker += "-9F81-6A2E3D7C5B40";
  return marker;
}

bool IsMarker(const uint8_t* bytes, bool ignoreCase) {
  const std::string marker = Marker();
  for (size_t i = 0; i < kMarkerSize; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (ignoreCase ? vlt::AsciiLower(c) != vlt::AsciiLower(marker[i]) : c != marker[i])
      return false;
  }
  return true;
}

bool ParseDirectory(const uint8_t* data, size_t size, uint32_t count,
                    std::vector<PayloadEntry>& entries, uint32_t& dataOffset, size_t& used) {
  entries.clear();
  size_t pos = 0;
  for (uint32_t i = 0; i < count; ++i) {
    PayloadEntry entry;
    // Both fields and the 8 bytes of size and CRC must fit; otherwise the parse fails with the
    // entries only partly filled.
    if (!ReadField(data, size, pos, entry.type) || !ReadField(data, size, pos, entry.name) ||
        size - pos < 8)
      return false;
    entry.storedSize = GetU32(data + pos);
    entry.crc = GetU32(data + pos + 4);
    pos += 8;
    entries.push_back(std::move(entry));
  }
  if (size - pos < 4) return false;
  dataOffset = GetU32(data + pos);
  // used counts from just after the item count through the data offset: one entry with a
  // 5-character type and a 4-character name takes 4+6+4+5+8 = 27 bytes, so used is 31.
  used = pos + 4;
  return true;
}

std::vector<uint8_t> WriteHeader(const std::vector<PayloadEntry>& entries) {
  std::vector<uint8_t> out;
  const std::string marker = Marker();
  out.insert(out.end(), marker.begin(), marker.end());
  PutU32(out, static_cast<uint32_t>(entries.size()));
  for (const PayloadEntry& e : entries) {
    WriteField(out, e.type);
    WriteField(out, e.name);
    PutU32(out, e.storedSize);
    PutU32(out, e.crc);
  }
  // D counts from the marker's start, and data begins right after these 4 bytes; the single entry
  // above gives 36 + 4 + 27 + 4 = 71.
  PutU32(out, static_cast<uint32_t>(out.size() + 4));
  return out;
}

bool Matches(const PayloadEntry& entry, const char* type, const char* name) {
  // Both must match; the name is compared first.
  return EqualNoCase(entry.name, name) && EqualNoCase(entry.type, type);
}

bool NameStaysInside(const char* name) {
  if (name == nullptr || name[0] == 0) return false;
  size_t i = 0;
  if (name[0] == '\\' || name[0] == '/') {
    // One leading separator means "below the folder"; two start a network root.
    if (name[1] == '\\' || name[1] == '/') return false;
    i = 1;
  }
  size_t segment = i;
  for (;; ++i) {
    const char c = name[i];
    // Any colon is refused, which also rules out drive letters such as C:.
    if (c == ':') return false;
    if (c == '\\' || c == '/' || c == 0) {
      // Only a segment that is exactly ".." is refused; a name such as "..a" passes.
      if (i - segment == 2 && name[segment] == '.' && name[segment + 1] == '.') return false;
      // Empty segments pass too, as in "a//b" or a trailing separator.
      if (c == 0) return true;
      segment = i + 1;
    }
  }
}

}  // namespace vpayload
