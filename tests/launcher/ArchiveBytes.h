// Test support: archives written byte by byte as the launcher's format lays them out, so that
// the tests see the format itself, not a writer of ours; and a scratch folder for the files.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/TestSupport.h"
#include "support/ByteBuilder.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

using testbytes::ByteBuilder;
using vplat_test::EnvOverride;

inline uint32_t Crc(const Bytes& b) {
  return static_cast<uint32_t>(::crc32(0, b.data(), static_cast<uInt>(b.size())));
}

// The marker, joined here so that no test image holds it whole either.
inline std::string Marker() { return std::string("B7E24F19-0C6A-4D35") + "-9F81-6A2E3D7C5B40"; }

struct Item {
  std::string type;
  std::string name;
  Bytes stored;
  // Overrides for hostile directories.
  int64_t crc = -1;   // -1: the right CRC
  int64_t size = -1;  // -1: the real stored size
  int64_t typeLength = -1, nameLength = -1;
};

inline Item Value(const std::string& name, Bytes stored, const std::string& type = "APPDATA") {
  return Item{type, name, std::move(stored)};
}
inline Item U32Value(const std::string& name, uint32_t v, const std::string& type = "APPDATA") {
  return Value(name, ByteBuilder().U32(v).Bytes(), type);
}
inline Item TextValue(const std::string& name, const std::string& s,
                      const std::string& type = "APPDATA") {
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return Value(name, b, type);
}
// A zlib stream of the bytes followed by their length.
inline Bytes Zlib(const Bytes& plain) {
  uLongf size = ::compressBound(static_cast<uLong>(plain.size()));
  Bytes out(size);
  ::compress(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()));
  out.resize(size);
  return ByteBuilder().Raw(out).U32(static_cast<uint32_t>(plain.size())).Bytes();
}

// The archive part: marker, count, directory, data offset, data, trailer (P = imageSize).
// markerText replaces the marker (e.g. in lower case); dataOffset overrides D.
inline Bytes Archive(const std::vector<Item>& items, uint32_t imageSize,
                     const std::string& markerText = Marker(), int64_t dataOffset = -1,
                     int64_t count = -1) {
  auto length = [](int64_t given, const std::string& text) {
    return given >= 0 ? static_cast<uint32_t>(given) : static_cast<uint32_t>(text.size() + 1);
  };
  ByteBuilder out;
  out.Raw(markerText.data(), markerText.size());
  out.U32(count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(items.size()));
  for (const Item& item : items) {
    out.U32(length(item.typeLength, item.type)).Raw(item.type.c_str(), item.type.size() + 1);
    out.U32(length(item.nameLength, item.name)).Raw(item.name.c_str(), item.name.size() + 1);
    out.U32(item.size >= 0 ? static_cast<uint32_t>(item.size)
                           : static_cast<uint32_t>(item.stored.size()));
    out.U32(item.crc >= 0 ? static_cast<uint32_t>(item.crc) : Crc(item.stored));
  }
  out.U32(dataOffset >= 0 ? static_cast<uint32_t>(dataOffset)
                          : static_cast<uint32_t>(out.Size() + 4));
  for (const Item& item : items) out.Raw(item.stored);
  return out.U32(imageSize).Bytes();
}

// An image of size bytes (not holding the marker) with the archive after it.
inline Bytes Launcher(const std::vector<Item>& items, size_t imageSize = 100) {
  Bytes image(imageSize, 'x');
  Bytes archive = Archive(items, static_cast<uint32_t>(imageSize));
  image.insert(image.end(), archive.begin(), archive.end());
  return image;
}

// A scratch folder that writes files of bytes.
class Scratch : public vplat_test::ScratchDir {
 public:
  std::string operator/(const std::string& name) const { return (path() / name).string(); }

  // Writes bytes to name below the folder and answers the path.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string file = *this / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
  }
};

inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace archive_test
