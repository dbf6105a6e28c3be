/*
 * Small text helpers for printing stored bytes: GUIDs, hex dumps, zero-terminated fields and tags,
 * with anything unprintable escaped for a terminal.
 */
#include "ByteText.h"

#include <cstdio>

namespace vinspect {

std::string GuidText(const uint8_t* b) {
  // The second and third parts are assembled little-endian as numbers, and the last eight bytes
  // print in stored order.
  const unsigned long data1 = vcodec::GetU32(b);
  const unsigned data2 = static_cast<unsigned>(b[4] | (b[5] << 8));
  const unsigned data3 = static_cast<unsigned>(b[6] | (b[7] << 8));
  char text[40];
  std::snprintf(text, sizeof text, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1,
                data2, data3, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

std::string HexText(const uint8_t* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

std::string FieldText(const uint8_t* bytes, size_t capacity, bool* terminated) {
  size_t n = 0;
  while (n < capacity && bytes[n] != 0) ++n;
  if (terminated) *terminated = n < capacity;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

std::string EscapeForTerminal(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // The backslash is doubled so an escaped \x41 cannot be confused with a stored backslash
    // followed by x41.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    }
  }
  return out;
}

bool IsTagLike(const uint8_t* p) {
  for (int i = 0; i < 4; ++i) {
    if (p[i] < 0x20 || p[i] >= 0x7f) return false;
  }
  return true;
}

std::string TagText(const uint8_t* p) {
  // Exactly four bytes, zeros included, so a tag holding a zero byte prints it as \x00 instead of
  // being cut short.
  return EscapeForTerminal(std::string(reinterpret_cast<const char*>(p), 4));
}

}  // namespace vinspect
