/*
 * Win32 file handles for positioned reads, whole-file writes, folder creation and listing, and
 * removal that falls back to the next restart. A FileHandle is a cast HANDLE from
 * openFileForReading that closeFile releases. The NowOrAtRestart calls try now, then queue the
 * path with MoveFileEx. removalScheduled reads the session manager's pending list back to tell
 * whether a path is queued for removal.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/Handles.h"

namespace vplat {

FileHandle openFileForReading(const char* path) {
  if (path == nullptr) return nullptr;
  HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : static_cast<FileHandle>(h);
}

bool openFileSize(FileHandle file, uint64_t& size) {
  LARGE_INTEGER n;
  if (file == nullptr || !::GetFileSizeEx(static_cast<HANDLE>(file), &n)) return false;
  size = static_cast<uint64_t>(n.QuadPart);
  return true;
}

bool openFileLastWriteTime(FileHandle file, uint64_t& time) {
  FILETIME written;
  if (file == nullptr || !::GetFileTime(static_cast<HANDLE>(file), nullptr, nullptr, &written))
    return false;
  // Joins the two DWORD halves of the FILETIME into one 64-bit count.
  time = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  return true;
}

// An OVERLAPPED offset is used, so the file pointer is ignored. ReadFile takes a DWORD count, so
// reads go in pieces of at most 1 GiB: 3 GiB at offset 4 GiB sets OffsetHigh 1 and Offset 0, then
// reads three pieces. Zero bytes before the end means end of file and false.
bool readFileAt(FileHandle file, uint64_t offset, void* buffer, size_t size) {
  if (file == nullptr) return false;
  char* p = static_cast<char*>(buffer);
  while (size > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(static_cast<HANDLE>(file), p, chunk, &got, &at) || got == 0) return false;
    p += got;
    offset += got;
    size -= got;
  }
  return true;
}

void closeFile(FileHandle file) {
  if (file != nullptr) ::CloseHandle(static_cast<HANDLE>(file));
}

bool writeFile(const char* path, const void* data, size_t size) {
  if (path == nullptr) return false;
  // Share mode 0 keeps others out while writing, and CREATE_ALWAYS truncates an existing file.
  HANDLE h =
      ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = win32::WriteAll(h, data, size);
  return ::CloseHandle(h) && ok;
}

// Windows has no execute bit, so this only reports whether the file exists.
bool markExecutable(const char* path) { return path != nullptr && fileExists(path); }

bool createFileExclusive(const char* path) {
  if (path == nullptr) return false;
  HANDLE h =
      ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  return ::CloseHandle(h) != 0;
}

bool copyFile(const char* from, const char* to) {
  return from != nullptr && to != nullptr && ::CopyFileA(from, to, FALSE) != 0;
}

FolderResult createFolder(const char* path) {
  if (path == nullptr) return FolderResult::Failed;
  if (::CreateDirectoryA(path, nullptr)) return FolderResult::Created;
  return ::GetLastError() == ERROR_ALREADY_EXISTS ? FolderResult::Exists : FolderResult::Failed;
}

bool removeFolder(const char* path) { return path != nullptr && ::RemoveDirectoryA(path) != 0; }

namespace {

// Where the system keeps what it removes when it next starts: pairs of a path (written with the
// NT prefix \??\) and a new name, empty for a removal.
const char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const char kPendingRenames[] = "PendingFileRenameOperations";

// The path must exist now; a null target with the delay flag queues it for removal at the next
// start.
RemoveResult RemoveAtRestart(const char* path) {
  return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES &&
                 ::MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
             ? RemoveResult::Scheduled
             : RemoveResult::Failed;
}

// Gives a comparable form: absolute, backslashes, ASCII lower case, and trailing backslashes cut
// down to c:\. For example C:/Temp/X/ becomes c:\temp\x; if the full path fails or does not fit,
// the given path is used.
std::string FullLowerPath(const char* path) {
  char full[MAX_PATH * 2];
  const DWORD n = ::GetFullPathNameA(path, sizeof full, full, nullptr);
  std::string out = n > 0 && n < sizeof full ? std::string(full, n) : std::string(path);
  for (char& c : out) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

}  // namespace

RemoveResult deleteFileNowOrAtRestart(const char* path) {
  if (path == nullptr) return RemoveResult::Failed;
  if (::DeleteFileA(path)) return RemoveResult::Removed;
  return RemoveAtRestart(path);
}

RemoveResult removeFolderNowOrAtRestart(const char* path) {
  if (path == nullptr) return RemoveResult::Failed;
  if (::RemoveDirectoryA(path)) return RemoveResult::Removed;
  return RemoveAtRestart(path);
}

bool removalScheduled(const char* path) {
  if (path == nullptr) return false;
  HKEY key;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return false;
  DWORD type = 0, size = 0;
  std::string data;
  // The first query only sizes the value; a failed second read empties data, and a value of
  // another type is left empty.
  if (::RegQueryValueExA(key, kPendingRenames, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_MULTI_SZ) {
    data.resize(size);
    if (::RegQueryValueExA(key, kPendingRenames, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]),
                           &size) != ERROR_SUCCESS)
      size = 0;
    data.resize(size);
  }
  ::RegCloseKey(key);
  // The strings one after the other, by the data's size: the empty new names of removals would
  // end the list where a reader stops at the first empty string.
  std::vector<std::string> strings;
  for (size_t at = 0; at < data.size();) {
    // For X NUL NUL this yields X and an empty string. The list's final terminator adds one
    // trailing empty string, which falls outside any pair because pairs start at index 0.
    const size_t end = std::min(data.find('\0', at), data.size());
    strings.push_back(data.substr(at, end - at));
    at = end + 1;
  }
  const std::string wanted = FullLowerPath(path);
  // Only pairs with an empty new name, meaning removals, can match; renames are ignored.
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    std::string source = strings[i];
    if (source.compare(0, 4, "\\??\\") == 0) source.erase(0, 4);
    if (strings[i + 1].empty() && FullLowerPath(source.c_str()) == wanted) return true;
  }
  return false;
}

bool listFolderEntries(const char* folder, std::vector<std::string>& files,
                       std::vector<std::string>& folders) {
  files.clear();
  folders.clear();
  if (folder == nullptr) return false;
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found;
  HANDLE h = ::FindFirstFileA(pattern.c_str(), &found);
  // Unlike listFolder, finding nothing here counts as failure.
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = found.cFileName;
    // continue in a do-while goes to the condition, so FindNextFileA still advances.
    if (name == "." || name == "..") continue;
    // A junction or link to a folder is not walked into.
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    (isFolder ? folders : files).push_back(name);
  } while (::FindNextFileA(h, &found));
  ::FindClose(h);
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  return true;
}

uint32_t lastFileError() { return ::GetLastError(); }

bool setCurrentFolder(const char* folder) {
  return folder != nullptr && ::SetCurrentDirectoryA(folder) != 0;
}

bool tempFolder(std::string& path) {
  char buffer[MAX_PATH + 1];
  const DWORD n = ::GetTempPathA(sizeof buffer, buffer);
  // The returned length excludes the terminator, and a value above MAX_PATH means the buffer was
  // too small; the path always ends with a backslash.
  if (n == 0 || n > MAX_PATH) return false;
  path.assign(buffer, n);
  if (path.back() != '\\') path += '\\';
  return true;
}

}  // namespace vplat
