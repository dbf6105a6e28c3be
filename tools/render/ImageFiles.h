// Pictures written as files through Debian's image libraries: PNG through libpng, animated GIF
// through giflib. Errors come back as text, never as an exception or an exit.
#pragma once

#include <string>
#include <vector>

#include "Picture.h"

namespace render {

bool WritePng(const Picture& picture, const std::string& path, std::string* error);
// Reads a palette or RGB PNG into RGB bytes (3 per pixel).
bool ReadPngRgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb,
                std::string* error);

// An animated GIF that loops forever; every frame shows for `delayMs` (rounded to 1/100 s).
class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();
  bool Open(const std::string& path, int width, int height, std::string* error);
  bool AddFrame(const Picture& picture, int delayMs, std::string* error);
  bool Close(std::string* error);

 private:
  void* file_ = nullptr;  // GifFileType
  int width_ = 0;
  int height_ = 0;
  bool first_ = true;
};

}  // namespace render
