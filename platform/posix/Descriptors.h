// Loops over file descriptors and folders that several POSIX pieces of the layer share.
#pragma once

#include <dirent.h>
#include <errno.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace vplat {
namespace posix {

// Writes every byte, going on after interrupted and partial writes.
inline bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Calls visit(base, entry) for every entry of the folder but "." and ".."; base is the folder's
// native path with a trailing '/' (empty for the current folder). False when it cannot be read.
template <class Visit>
bool ForEachEntry(const std::string& nativeFolder, Visit visit) {
  DIR* dir = ::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
  if (dir == nullptr) return false;
  std::string base = nativeFolder;
  if (!base.empty() && base.back() != '/') base += '/';
  while (dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    visit(base, entry);
  }
  ::closedir(dir);
  return true;
}

}  // namespace posix
}  // namespace vplat
