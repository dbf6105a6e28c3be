/*
 * Reads and changes file attributes, replaces a file durably, deletes files and lists plain file
 * names, all through the ANSI Win32 calls; a null path gives false.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vplat {

bool fileAttributes(const char* path, uint32_t& attributes) {
  attributes = 0;
  if (path == nullptr) return false;
  DWORD found = ::GetFileAttributesA(path);
  if (found == INVALID_FILE_ATTRIBUTES) return false;
  attributes = static_cast<uint32_t>(found);
  return true;
}

bool setReadOnly(const char* path, bool readOnly) {
  if (path == nullptr) return false;
  DWORD found = ::GetFileAttributesA(path);
  if (found == INVALID_FILE_ATTRIBUTES) return false;
  // Only the read-only bit changes and the other attributes are kept; no call is made when the bit
  // is already as wanted.
  DWORD wanted = readOnly ? (found | FILE_ATTRIBUTE_READONLY) : (found & ~FILE_ATTRIBUTE_READONLY);
  return wanted == found || ::SetFileAttributesA(path, wanted) != 0;
}

bool replaceFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  // The new bytes reach the disk before the new file takes the name; the write-through move
  // then returns only once the rename is on the disk too.
  HANDLE file = ::CreateFileA(from, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // FlushFileBuffers needs write access, hence the GENERIC_WRITE open of the source.
  const bool flushed = ::FlushFileBuffers(file) != 0;
  ::CloseHandle(file);
  return flushed &&
         ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool deleteFile(const char* path) { return path != nullptr && ::DeleteFileA(path) != 0; }

bool listFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  if (folder == nullptr) return false;
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA(pattern.c_str(), &data);
  // A folder with no entries at all counts as an empty list and succeeds; any other error fails.
  if (find == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    // Subfolders, including . and .., are skipped; the sort is by byte value, so case matters.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(data.cFileName);
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace vplat
