/*
 * Reads settings through LaunchJob::ReadItem and writes blocks through the file saver channel,
 * each block being a tag, its size, and then its bytes.
 */
#include "InstallSteps.h"

#include <cstring>

#include "LaunchJob.h"
#include "LaunchTexts.h"
#include "Vco_FileSaverChannel.h"
#include "VltBytes.h"

namespace install_steps {

namespace {

constexpr uint32_t kTextCapacity = 259;
constexpr uint32_t kStoredPath = 259;

void ReportMissing(const char* name) {
  vplat::messageBox(nullptr, (std::string(texts::kNoProjectType) + " " + name).c_str(),
                    texts::kErrorCaption, vplat::Buttons::Ok, vplat::Icon::None);
}

void SaveBlock(Vco_FileSaverChannel* saver, const char* tag, const void* data, uint32_t size) {
  saver->SaveTag(tag);
  saver->SaveBlockSize(size);
  saver->SaveDataToFile(data, size);
}

}  // namespace

const GUID kFileSaverType = {
    0xF2B8073D, 0x94C1, 0x4A5E, {0x8D, 0x26, 0xC5, 0xE3, 0xA9, 0x1B, 0x7F, 0x08}};

bool ReadText(LaunchJob& job, const char* name, std::string& text) {
  // The extra zeroed byte terminates the text even when the item fills all 259 bytes of the read
  // capacity.
  char buffer[kTextCapacity + 1] = {};
  if (!job.ReadItem(name, buffer, kTextCapacity, nullptr)) return false;
  text = buffer;
  return true;
}

bool ReadSetting(LaunchJob& job, const char* name, void* buffer, uint32_t capacity) {
  if (job.ReadItem(name, buffer, capacity, nullptr)) return true;
  // A missing setting is reported to the user here, so callers only need to stop.
  ReportMissing(name);
  return false;
}

bool ReadSettingText(LaunchJob& job, const char* name, std::string& text) {
  if (ReadText(job, name, text)) return true;
  ReportMissing(name);
  return false;
}

void SavePath(Vco_FileSaverChannel* saver, const char* tag, const std::string& path) {
  char block[kStoredPath] = {};
  // strncpy copies at most 258 characters, so the last of the 259 bytes stays zero; the full
  // fixed-size block is saved whatever the length of the path.
  std::strncpy(block, path.c_str(), kStoredPath - 1);
  SaveBlock(saver, tag, block, kStoredPath);
}

void SaveU32(Vco_FileSaverChannel* saver, const char* tag, uint32_t value) {
  uint8_t bytes[4];
  // The value goes into the block as four bytes through vcodec::PutU32, so the block size is
  // always 4.
  vcodec::PutU32(bytes, value);
  SaveBlock(saver, tag, bytes, 4);
}

void SaveByte(Vco_FileSaverChannel* saver, const char* tag, uint8_t value) {
  SaveBlock(saver, tag, &value, 1);
}

bool IsPlainName(const std::string& name) {
  // Examples: "game" passes, while "a/b", "C:x", "." and an empty name fail.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace install_steps
