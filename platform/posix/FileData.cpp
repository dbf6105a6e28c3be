#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/Descriptors.h"

namespace vplat {

bool fileAttributes(const char* path, uint32_t& attributes) {
  attributes = 0;
  if (path == nullptr) return false;
  struct stat st;
  if (::stat(nativePath(path).c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) attributes |= kAttributeDirectory;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttributeReadOnly;
  return true;
}

bool setReadOnly(const char* path, bool readOnly) {
  if (path == nullptr) return false;
  const std::string p = nativePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return ::chmod(p.c_str(), mode) == 0;
}

namespace {

// Asks the system to put what it holds of the file or folder on the disk.
bool SyncToDisk(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replaceFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const std::string source = nativePath(from);
  const std::string target = nativePath(to);
  // The new bytes reach the disk before the new file takes the name, and the folder's entry
  // after: a power cut leaves the old file or the whole new one, never an empty or missing one.
  // rename() over an existing file is atomic within one file system.
  if (!SyncToDisk(source, O_RDONLY) || ::rename(source.c_str(), target.c_str()) != 0) return false;
  // The rename is done either way; a folder that cannot be synced only loses durability.
  SyncToDisk(FolderOf(target), O_RDONLY | O_DIRECTORY);
  return true;
}

bool deleteFile(const char* path) {
  return path != nullptr && ::unlink(nativePath(path).c_str()) == 0;
}

bool listFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  if (folder == nullptr) return false;
  const bool read =
      posix::ForEachEntry(nativePath(folder), [&](const std::string& base, dirent* entry) {
        // The entry's type comes with the listing on most file systems; only links and entries of
        // unknown type need a look of their own (a plug-in folder is listed at every engine start).
        if (entry->d_type == DT_REG) {
          names.push_back(entry->d_name);
          return;
        }
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return;
        struct stat st;
        if (::stat((base + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
          names.push_back(entry->d_name);
      });
  std::sort(names.begin(), names.end());
  return read;
}

}  // namespace vplat
