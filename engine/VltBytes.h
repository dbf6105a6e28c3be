// The byte rules of every stored format: integers are little-endian and GUIDs are stored in
// their 16-byte Windows layout, whatever the machine's byte order and word size.
//
// Header-only and free of the engine: a program that never links the engine (the launcher, the
// inspector, a file importer) includes it from the SDK's include folder and needs no library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VltExport.h"

namespace vcodec {

constexpr size_t kGuidBytes = 16;

inline void PutU16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t GetU16(const uint8_t* in) {
  return static_cast<uint16_t>(in[0] | static_cast<uint16_t>(in[1] << 8));
}

inline void PutU32(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}

inline uint32_t GetU32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

inline void PutI32(uint8_t* out, int32_t value) { PutU32(out, static_cast<uint32_t>(value)); }

// Two's complement whatever the compiler's conversion rules.
inline int32_t GetI32(const uint8_t* in) {
  const uint32_t u = GetU32(in);
  return u <= 0x7fffffffu ? static_cast<int32_t>(u)
                          : static_cast<int32_t>(static_cast<int64_t>(u) - 0x100000000LL);
}

inline void PutU64(uint8_t* out, uint64_t value) {
  PutU32(out, static_cast<uint32_t>(value));
  PutU32(out + 4, static_cast<uint32_t>(value >> 32));
}

inline uint64_t GetU64(const uint8_t* in) {
  return static_cast<uint64_t>(GetU32(in)) | static_cast<uint64_t>(GetU32(in + 4)) << 32;
}

// IEEE single precision, stored as its bit pattern.
inline void PutF32(uint8_t* out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutU32(out, bits);
}

inline float GetF32(const uint8_t* in) {
  const uint32_t bits = GetU32(in);
  float value = 0;
  std::memcpy(&value, &bits, 4);
  return value;
}

inline void PutGuid(uint8_t* out, const GUID& guid) {
  PutU32(out, guid.Data1);
  PutU16(out + 4, guid.Data2);
  PutU16(out + 6, guid.Data3);
  std::memcpy(out + 8, guid.Data4, 8);
}

inline GUID GetGuid(const uint8_t* in) {
  GUID guid;
  guid.Data1 = GetU32(in);
  guid.Data2 = GetU16(in + 4);
  guid.Data3 = GetU16(in + 6);
  std::memcpy(guid.Data4, in + 8, 8);
  return guid;
}

}  // namespace vcodec
