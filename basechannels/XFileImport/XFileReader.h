// Reading an X file into validated plain data, in named passes: the header picks the encoding,
// compressed bodies are inflated, the tokens are parsed into raw objects, and validation
// resolves every name to an index and converts key times to ticks of 1/4800 s.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "XFileData.h"

namespace xfile {

struct ReadResult {
  bool ok = false;
  std::string error;                  // why not, naming the line or byte, when !ok
  std::vector<std::string> warnings;  // what was left out of a file that was read
};

ReadResult ReadXFile(const uint8_t* data, size_t size, FileData* out);

}  // namespace xfile
