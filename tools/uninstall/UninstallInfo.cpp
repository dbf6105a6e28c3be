#include "UninstallInfo.h"

#include <cstring>

namespace {

constexpr uint32_t kPathBlock = 259;

class Blocks {
 public:
  Blocks(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Tag(const char* tag) {
    if (size_ - pos_ < 4 || std::memcmp(data_ + pos_, tag, 4) != 0) return false;
    pos_ += 4;
    return true;
  }
  // A block of exactly size bytes; its data.
  const uint8_t* Sized(const char* tag, uint32_t size) {
    if (!Tag(tag) || size_ - pos_ < 4 || U32(data_ + pos_) != size || size_ - pos_ - 4 < size)
      return nullptr;
    const uint8_t* data = data_ + pos_ + 4;
    pos_ += 4 + size;
    return data;
  }
  bool Count(const char* tag, uint32_t& count) {
    const uint8_t* data = Sized(tag, 4);
    if (data == nullptr) return false;
    count = U32(data);
    return true;
  }
  bool Text(const char* tag, std::string& text) {
    const uint8_t* data = Sized(tag, kPathBlock);
    if (data == nullptr) return false;
    const char* chars = reinterpret_cast<const char*>(data);
    text.assign(chars, strnlen(chars, kPathBlock));
    return true;
  }
  size_t Remaining() const { return size_ - pos_; }

 private:
  static uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

bool Paths(Blocks& blocks, const char* countTag, const char* pathTag,
           std::vector<std::string>& paths) {
  uint32_t count = 0;
  // Each path takes a whole block: a count the data cannot hold is refused before any loop.
  if (!blocks.Count(countTag, count) || count > blocks.Remaining() / (8 + kPathBlock)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::string path;
    if (!blocks.Text(pathTag, path)) return false;
    paths.push_back(path);
  }
  return true;
}

}  // namespace

bool ParseUninstallInfo(const uint8_t* data, size_t size, UninstallInfo& info) {
  info = UninstallInfo();
  Blocks blocks(data, size);
  if (!Paths(blocks, "UNFC", "UNFN", info.files) || !Paths(blocks, "UNDC", "UNDN", info.folders) ||
      !blocks.Text("UNPN", info.projectName))
    return false;
  info.screensaverOrPlugin = blocks.Tag("UNSK");
  return true;
}
