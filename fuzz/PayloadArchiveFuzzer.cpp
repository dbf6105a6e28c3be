// The launcher's archive reader on any file: the trailer and the marker scan, the directory,
// then every entry read whole and into a small buffer and its stored bytes decoded the ways the
// launcher and lumenar-pack decode them (zlib item, compression container), and every name
// checked as the launcher checks it before it writes a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "payload/PayloadArchive.h"
#include "payload/PayloadWriter.h"
#include "platform/Platform.h"

namespace {

class SilentUser : public vplat::UserSink {
 public:
  vplat::Answer OnMessageBox(vplat::WindowHandle, const char*, const char*, vplat::Buttons,
                             vplat::Icon) override {
    return vplat::Answer::Ok;
  }
};

const std::string& InputPath() {
  static const std::string path = [] {
    static SilentUser user;
    vplat::setUserSink(&user);
    // A name of its own, so that targets running side by side never share the file.
    unsigned char id[16];
    vplat::newGuid(id);
    char name[48];
    std::snprintf(name, sizeof(name), "vexilon-fuzz-archive-%02x%02x%02x%02x%02x%02x.bin", id[0],
                  id[1], id[2], id[3], id[4], id[5]);
    return (std::filesystem::temp_directory_path() / name).string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PayloadArchive archive(path);
  for (const vpayload::PayloadEntry& entry : archive.Entries()) {
    vpayload::NameStaysInside(entry.name.c_str());
    uint8_t small[4];
    archive.ReadItem(entry.name.c_str(), small, sizeof small, entry.type.c_str());
    if (!archive.ReadItem(entry.name.c_str(), nullptr, 0, entry.type.c_str())) continue;
    vpayload::ByteBuffer decoded;
    vpayload::InflateZlibItem(archive.GetLoadedData(), archive.GetLoadedSize(), decoded);
    vpayload::UnwrapContainerItem(archive.GetLoadedData(), archive.GetLoadedSize(), decoded);
  }
  std::filesystem::remove(path);
  return 0;
}
