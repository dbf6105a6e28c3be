/*
 * Writes indexed pictures as PNG and animated GIF files and reads PNG files back as RGB bytes. The
 * PNG functions route libpng's errors through PngError, which stores the message in the caller's
 * error string and jumps back to the setjmp point in the same function, where the path is put in
 * front. GifWriter is used in the order Open, AddFrame for each frame, Close. The first AddFrame
 * also writes the screen description and the looping extension, every frame carries its own
 * palette, and every frame must match the size given to Open.
 */
#include "ImageFiles.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <memory>

namespace render {
namespace {

// The file is closed whenever the File pointer leaves scope, on every return path, including after
// a libpng jump.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the handler keeps its message for the caller.
void PngError(png_structp png, png_const_charp message) {
  // The error pointer is the caller's error string, passed in at create time; the handler must not
  // return into libpng, hence the jump.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  png_longjmp(png, 1);
}
// Warnings are dropped.
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const Picture& picture, const std::string& path, std::string* error) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *error = path + ": cannot be written";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, PngError, PngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *error = "libpng cannot start";
    return false;
  }
  // The 768-byte palette becomes 256 three-byte entries; entry i takes bytes 3i to 3i+2.
  std::vector<png_color> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1], picture.palette[i * 3 + 2]};
  }
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y) {
    // Row y starts at byte y*width, one index per pixel; libpng takes writable row pointers, hence
    // the const_cast.
    rows[y] = const_cast<png_bytep>(&picture.pixels[static_cast<size_t>(y) * picture.width]);
  }
  // Any later libpng failure comes back here through PngError, with *error holding libpng's
  // message, which then gets the path in front.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *error = path + ": " + *error;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // All 256 entries are written whether used or not, with 8 bits per index.
  png_set_PLTE(png, info, colours.data(), 256);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPngRgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb,
                std::string* error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = path + ": cannot be read";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, PngError, PngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "libpng cannot start";
    return false;
  }
  // rows is declared before setjmp, so that no object is constructed between the jump point and a
  // libpng failure.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = path + ": " + *error;
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Whatever the stored form, the rows arrive as 8-bit RGB.
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_gray_to_rgb(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  // Updating the info after the transforms are set makes the reads below deliver 3 bytes per
  // pixel; e.g. a 320x320 image fills 307200 bytes.
  png_read_update_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  rgb->assign(static_cast<size_t>(*width) * *height * 3, 0);
  rows.resize(*height);
  for (int y = 0; y < *height; ++y) rows[y] = &(*rgb)[static_cast<size_t>(y) * *width * 3];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

GifWriter::~GifWriter() {
  // Closes a GIF left open by a failed write; Close does nothing once file_ is null, so an earlier
  // Close is not repeated.
  std::string ignored;
  Close(&ignored);
}

bool GifWriter::Open(const std::string& path, int width, int height, std::string* error) {
  int code = 0;
  // With false, an existing file is overwritten rather than refused; the version switch before the
  // first write allows the extensions AddFrame writes.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &code);
  if (gif == nullptr) {
    *error = path + ": " + GifErrorString(code);
    return false;
  }
  file_ = gif;
  width_ = width;
  height_ = height;
  first_ = true;
  EGifSetGifVersion(gif, true);
  return true;
}

bool GifWriter::AddFrame(const Picture& picture, int delayMs, std::string* error) {
  auto* gif = static_cast<GifFileType*>(file_);
  // This also rejects any frame added before a successful Open.
  if (gif == nullptr || picture.width != width_ || picture.height != height_) {
    *error = "GIF frame of the wrong size";
    return false;
  }
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1], picture.palette[i * 3 + 2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr;
  // Only the first frame writes the logical screen (8 bits of colour, background index 0) with its
  // palette as the global map, followed by the loop extension.
  if (ok && first_) {
    ok = EGifPutScreenDesc(gif, width_, height_, 8, 0, map) == GIF_OK;
    // The application extension that makes viewers loop the animation forever.
    const GifByteType loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    first_ = false;
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  // GIF delays are in hundredths of a second, rounded half up: 40 ms gives 4, 45 ms gives 5, and 4
  // ms gives 0.
  control.DelayTime = (delayMs + 5) / 10;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  ok = ok &&
       EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
  // Each frame covers the whole screen and carries the map as its local palette; with no
  // transparency and no disposal, each frame simply replaces the last.
  ok = ok && EGifPutImageDesc(gif, 0, 0, width_, height_, false, map) == GIF_OK;
  for (int y = 0; ok && y < height_; ++y) {
    ok = EGifPutLine(gif,
                     const_cast<GifPixelType*>(&picture.pixels[static_cast<size_t>(y) * width_]),
                     width_) == GIF_OK;
  }
  // The map is freed on every path after its last use; on failure the message uses giflib's last
  // error on the file.
  GifFreeMapObject(map);
  if (!ok) *error = std::string("GIF: ") + GifErrorString(gif->Error);
  return ok;
}

bool GifWriter::Close(std::string* error) {
  auto* gif = static_cast<GifFileType*>(file_);
  if (gif == nullptr) return true;
  // file_ is cleared before closing so the destructor never closes the file a second time, even
  // after a failed close.
  file_ = nullptr;
  int code = 0;
  if (EGifCloseFile(gif, &code) != GIF_OK) {
    *error = std::string("GIF: ") + GifErrorString(code);
    return false;
  }
  return true;
}

}  // namespace render
