#include "UninstallInfo.h"

#include <cstring>

#include "VltBlocks.h"

namespace {

constexpr uint32_t kPathBlock = 259;
// A path block on disk: tag, size and the 259 bytes.
constexpr size_t kPathBlockBytes = 8 + kPathBlock;

bool ReadPath(vcodec::BlockCursor& cursor, const char* tag, std::string& path) {
  vcodec::BlockView block;
  if (!cursor.ReadBlockExact(tag, kPathBlock, &block)) return false;
  const char* chars = reinterpret_cast<const char*>(block.data);
  path.assign(chars, strnlen(chars, kPathBlock));
  return true;
}

bool ReadPaths(vcodec::BlockCursor& cursor, const char* countTag, const char* pathTag,
               std::vector<std::string>& paths) {
  int32_t count = 0;
  // Each path takes a whole block: a count the data cannot hold is refused before any loop.
  if (!cursor.ReadInt(countTag, &count) || count < 0 ||
      static_cast<uint64_t>(count) > cursor.Remaining() / kPathBlockBytes)
    return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string path;
    if (!ReadPath(cursor, pathTag, path)) return false;
    paths.push_back(path);
  }
  return true;
}

}  // namespace

bool ParseUninstallInfo(const uint8_t* data, size_t size, UninstallInfo& info) {
  info = UninstallInfo();
  vcodec::BlockCursor cursor(data, size);
  if (!ReadPaths(cursor, "UNFC", "UNFN", info.files) ||
      !ReadPaths(cursor, "UNDC", "UNDN", info.folders) ||
      !ReadPath(cursor, "UNPN", info.projectName))
    return false;
  info.screensaverOrPlugin = cursor.ReadMarker("UNSK");
  return true;
}
