/*
 * Reads a host's settings file as tagged blocks and finds where that file lies. ParseHostSettings
 * resets its result, then requires a fixed-size path block and a pass time, and accepts either
 * nothing more or both flag blocks. LoadHostSettings reads a whole file and hands its bytes to the
 * parser. FindHostSettings first looks beside the host's file, then cuts the prefix and extension
 * from the host's file name and looks that name up under the viewers key in the local-machine
 * registry, whose DisplayName value names the folder to search.
 */
#include "HostSettings.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "VltBlocks.h"
#include "platform/Platform.h"

namespace {

// The path block is always exactly this many bytes; the path inside it ends at the first NUL or at
// the block's end.
constexpr uint32_t kPathBlock = 259;
const char kViewersKey[] = "SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000\\";

// Needs a block of exactly one byte, where any nonzero byte means true; on failure flag is left
// unchanged.
bool ReadFlag(vcodec::BlockCursor& cursor, const char* tag, bool& flag) {
  vcodec::BlockView block;
  if (!cursor.ReadBlockExact(tag, 1, &block)) return false;
  flag = block.data[0] != 0;
  return true;
}

}  // namespace

bool ParseHostSettings(const uint8_t* data, size_t size, HostSettings& settings) {
  // Reset first, so a failed parse leaves no fields from an earlier call.
  settings = HostSettings();
  vcodec::BlockCursor cursor(data, size);
  vcodec::BlockView block;
  int32_t passMs = 0;
  if (!cursor.ReadBlockExact("SCFP", kPathBlock, &block) || !cursor.ReadInt("SCTI", &passMs))
    return false;
  const char* chars = reinterpret_cast<const char*>(block.data);
  // strnlen bounds the search to the block, so a path with no NUL still stops at 259 characters.
  settings.projectPath.assign(chars, strnlen(chars, kPathBlock));
  settings.passMs = static_cast<uint32_t>(passMs);
  // A file holding only the path and the pass time is complete; hasFlags stays false.
  if (cursor.AtEnd()) return !settings.projectPath.empty();
  // Both flags must follow, in this order; && skips the second read when the first fails, and
  // bytes after the flags are not checked.
  settings.hasFlags =
      ReadFlag(cursor, "SCQC", settings.quitCgr) && ReadFlag(cursor, "SCSP", settings.smallPreview);
  return settings.hasFlags && !settings.projectPath.empty();
}

bool LoadHostSettings(const std::string& path, HostSettings& settings) {
  std::vector<uint8_t> bytes;
  return vplat::readFile(path.c_str(), bytes) &&
         ParseHostSettings(bytes.data(), bytes.size(), settings);
}

bool FindHostSettings(const std::string& hostPath, const char* fileName, const char* namePrefix,
                      std::string& settingsPath) {
  // Both separators count; with neither, the host's folder is the current directory ".".
  const size_t sep = hostPath.find_last_of("/\\");
  const std::string folder = sep == std::string::npos ? std::string(".") : hostPath.substr(0, sep);
  const std::string beside = folder + vplat::pathSeparator() + fileName;
  if (vplat::fileExists(beside.c_str())) {
    settingsPath = beside;
    return true;
  }
  std::string name = sep == std::string::npos ? hostPath : hostPath.substr(sep + 1);
  const size_t dot = name.rfind('.');
  // dot > 0 keeps a name whose only dot is its first character whole. Example: "vis_Demo.dll" with
  // prefix "vis_" becomes "vis_Demo", then "Demo".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  const size_t prefix = std::strlen(namePrefix);
  // The name must be longer than the prefix so some project name remains; the prefix is compared
  // case-insensitively.
  if (name.size() <= prefix) return false;
  for (size_t i = 0; i < prefix; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) !=
        std::tolower(static_cast<unsigned char>(namePrefix[i])))
      return false;
  name.erase(0, prefix);
  std::string target;
  // Example: name "Demo" reads DisplayName under kViewersKey + "Demo"; a failed read or an empty
  // value ends the search.
  if (vplat::regGetString(vplat::RegRoot::LocalMachine, (kViewersKey + name).c_str(), "DisplayName",
                          target) != vplat::RegResult::Ok ||
      target.empty())
    return false;
  // settingsPath is set even when the file then turns out not to exist.
  settingsPath = target + vplat::pathSeparator() + fileName;
  return vplat::fileExists(settingsPath.c_str());
}
