/*
 * POSIX file and folder operations behind the platform interface, each taking its path through
 * nativePath first. openFileForReading hands out a handle that openFileSize, openFileLastWriteTime
 * and readFileAt read through, and closeFile releases. Removal is never deferred here: the "at
 * restart" calls remove at once or fail, and removalScheduled always answers false.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/Descriptors.h"

namespace vplat {

namespace {

using posix::WriteAll;

// This undoes the +1 stored by openFileForReading.
int Fd(FileHandle file) { return static_cast<int>(reinterpret_cast<intptr_t>(file)) - 1; }

}  // namespace

// The handle carries the descriptor plus one, so that descriptor 0 is not the null handle.
FileHandle openFileForReading(const char* path) {
  if (path == nullptr) return nullptr;
  int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // Only regular files get a handle; anything else is closed and refused.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd) + 1);
}

bool openFileSize(FileHandle file, uint64_t& size) {
  struct stat st;
  if (file == nullptr || ::fstat(Fd(file), &st) != 0) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool openFileLastWriteTime(FileHandle file, uint64_t& time) {
  struct stat st;
  if (file == nullptr || ::fstat(Fd(file), &st) != 0) return false;
  // Seconds from 1601 to 1970, the offset between the two epochs.
  constexpr int64_t kEpochOffset = 11644473600LL;
  // The result counts 100-ns ticks since 1601: tv_sec 0 (1970) gives 11644473600 * 10^7 =
  // 116444736000000000.
  const int64_t seconds = static_cast<int64_t>(st.st_mtim.tv_sec) + kEpochOffset;
  // A time before 1601 cannot be held in the unsigned result.
  if (seconds < 0) return false;
  time =
      static_cast<uint64_t>(seconds) * 10000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100u;
  return true;
}

bool readFileAt(FileHandle file, uint64_t offset, void* buffer, size_t size) {
  if (file == nullptr) return false;
  char* p = static_cast<char*>(buffer);
  while (size > 0) {
    // pread leaves the descriptor's position alone, so each read depends only on its own offset.
    ssize_t n = ::pread(Fd(file), p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // A zero return means the file ended before size bytes, which counts as failure.
    if (n <= 0) return false;
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

void closeFile(FileHandle file) {
  if (file != nullptr) ::close(Fd(file));
}

bool writeFile(const char* path, const void* data, size_t size) {
  if (path == nullptr) return false;
  int fd = ::open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, data, size);
  // A failing close is reported as well as a failing write.
  return ::close(fd) == 0 && ok;
}

bool markExecutable(const char* path) {
  if (path == nullptr) return false;
  const std::string p = nativePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  const mode_t read = st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  // Shifting right by 2 moves each read bit onto the execute bit of the same class: mode 0644 has
  // read bits 0444, which give 0111, so the result is 0755.
  return ::chmod(p.c_str(), (st.st_mode & 07777) | (read >> 2)) == 0;
}

bool createFileExclusive(const char* path) {
  if (path == nullptr) return false;
  // O_EXCL fails when the name already exists, so only one caller can create the file.
  int fd = ::open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool copyFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  int in = ::open(nativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  int out =
      ::open(nativePath(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop as a failure, while 0 is a normal end of file.
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buf, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  return ::close(out) == 0 && ok;
}

FolderResult createFolder(const char* path) {
  if (path == nullptr) return FolderResult::Failed;
  std::string p = nativePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (::mkdir(p.c_str(), 0755) == 0) return FolderResult::Created;
  // Any existing entry under the name gives Exists, and every other error gives Failed.
  return errno == EEXIST ? FolderResult::Exists : FolderResult::Failed;
}

bool removeFolder(const char* path) {
  return path != nullptr && ::rmdir(nativePath(path).c_str()) == 0;
}

// A running program's file and its folder can go at once here.
RemoveResult deleteFileNowOrAtRestart(const char* path) {
  return deleteFile(path) ? RemoveResult::Removed : RemoveResult::Failed;
}

RemoveResult removeFolderNowOrAtRestart(const char* path) {
  return removeFolder(path) ? RemoveResult::Removed : RemoveResult::Failed;
}

// Nothing is ever deferred, so nothing can be scheduled.
bool removalScheduled(const char*) { return false; }

bool listFolderEntries(const char* folder, std::vector<std::string>& files,
                       std::vector<std::string>& folders) {
  files.clear();
  folders.clear();
  if (folder == nullptr) return false;
  const bool read =
      posix::ForEachEntry(nativePath(folder), [&](const std::string& base, dirent* entry) {
        // Other known types, links included, go to files.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          // lstat: a link to a folder is not a folder of this tree.
          struct stat st;
          isFolder = ::lstat((base + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        (isFolder ? folders : files).push_back(entry->d_name);
      });
  // Sorting keeps the result independent of readdir's order.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  return read;
}

// This is errno of this thread's last failing call.
uint32_t lastFileError() { return static_cast<uint32_t>(errno); }

bool setCurrentFolder(const char* folder) {
  return folder != nullptr && ::chdir(nativePath(folder).c_str()) == 0;
}

bool tempFolder(std::string& path) {
  // An unset or empty TMPDIR falls back to /tmp, and this path does not go through nativePath.
  if (!getEnv("TMPDIR", path) || path.empty()) path = "/tmp";
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // The trailing '/' lets callers append a file name directly.
  if (path.back() != '/') path += '/';
  return true;
}

}  // namespace vplat
