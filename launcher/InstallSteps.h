// What the install modes share: the settings they read from the archive (a missing one is
// reported as "Can't find project type " + its name) and the blocks of the small files they
// write through the engine's file saver channel.
#pragma once

#include <cstdint>
#include <string>

#include "VltExport.h"

class LaunchJob;
class Vco_FileSaverChannel;

namespace install_steps {

// The file saver channel's type.
extern const GUID kFileSaverType;

// A text setting of at most 258 characters; false, silently, when missing.
bool ReadText(LaunchJob& job, const char* name, std::string& text);
// A setting of capacity bytes or a text setting; a missing one is reported.
bool ReadSetting(LaunchJob& job, const char* name, void* buffer, uint32_t capacity);
bool ReadSettingText(LaunchJob& job, const char* name, std::string& text);

// A path block: 259 bytes, the path cut to 258 characters and zero-padded.
void SavePath(Vco_FileSaverChannel* saver, const char* tag, const std::string& path);
// A block of one u32, or of one byte.
void SaveU32(Vco_FileSaverChannel* saver, const char* tag, uint32_t value);
void SaveByte(Vco_FileSaverChannel* saver, const char* tag, uint8_t value);

// Whether a project name can stand as a file name in a folder the install does not own (no
// separators, no drive, not "." or ".."), so that the file placed there stays there.
bool IsPlainName(const std::string& name);

}  // namespace install_steps
