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

namespace archive_test {

using Bytes = std::vector<uint8_t>;

inline void U32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Text(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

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
  Bytes b;
  U32(b, v);
  return Value(name, b, type);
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
  U32(out, static_cast<uint32_t>(plain.size()));
  return out;
}

// The archive part: marker, count, directory, data offset, data, trailer (P = imageSize).
// markerText replaces the marker (e.g. in lower case); dataOffset overrides D.
inline Bytes Archive(const std::vector<Item>& items, uint32_t imageSize,
                     const std::string& markerText = Marker(), int64_t dataOffset = -1,
                     int64_t count = -1) {
  Bytes out;
  Text(out, markerText);
  U32(out, count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(items.size()));
  for (const Item& item : items) {
    U32(out, item.typeLength >= 0 ? static_cast<uint32_t>(item.typeLength)
                                  : static_cast<uint32_t>(item.type.size() + 1));
    Text(out, item.type);
    out.push_back(0);
    U32(out, item.nameLength >= 0 ? static_cast<uint32_t>(item.nameLength)
                                  : static_cast<uint32_t>(item.name.size() + 1));
    Text(out, item.name);
    out.push_back(0);
    U32(out, item.size >= 0 ? static_cast<uint32_t>(item.size)
                            : static_cast<uint32_t>(item.stored.size()));
    U32(out, item.crc >= 0 ? static_cast<uint32_t>(item.crc) : Crc(item.stored));
  }
  U32(out,
      dataOffset >= 0 ? static_cast<uint32_t>(dataOffset) : static_cast<uint32_t>(out.size() + 4));
  for (const Item& item : items) out.insert(out.end(), item.stored.begin(), item.stored.end());
  U32(out, imageSize);
  return out;
}

// An image of size bytes (not holding the marker) with the archive after it.
inline Bytes Launcher(const std::vector<Item>& items, size_t imageSize = 100) {
  Bytes image(imageSize, 'x');
  Bytes archive = Archive(items, static_cast<uint32_t>(imageSize));
  image.insert(image.end(), archive.begin(), archive.end());
  return image;
}

// A fresh folder below the system temporary folder, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    unsigned char g[16];
    vplat::newGuid(g);
    char name[48];
    std::snprintf(name, sizeof name, "vexilon-launch-%02x%02x%02x%02x%02x%02x", g[0], g[1], g[2],
                  g[3], g[4], g[5]);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string str() const { return path_.string(); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Writes bytes to name below the folder and answers the path.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = *this / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::filesystem::path path_;
};

inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace archive_test
