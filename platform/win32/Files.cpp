/*
 * Basic Win32 file helpers: the module extension, separators, existence checks, appending, and the
 * program's own folder.
 */
#include <windows.h>

#include <string>

#include "platform/Platform.h"
#include "platform/win32/Handles.h"

namespace vplat {

const char* moduleExtension() { return "dll"; }
char pathSeparator() { return '\\'; }
char pathListSeparator() { return ';'; }

// Windows already accepts both separators and ignores case.
std::string nativePath(const char* path) { return path ? path : ""; }

bool fileExists(const char* path) {
  return path && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool appendToFile(const char* path, const void* data, size_t size) {
  // OPEN_ALWAYS creates a missing file; FILE_APPEND_DATA without write access makes every write
  // land at the end.
  HANDLE h = ::CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = win32::WriteAll(h, data, size);
  // The handle is closed even when the write failed; the result is false if either step failed.
  return ::CloseHandle(h) && ok;
}

std::string executableDir() {
  std::string buf(MAX_PATH, '\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameA(nullptr, &buf[0], static_cast<DWORD>(buf.size()));
    if (n == 0) return ".";
    // A result equal to the buffer size means truncation, so the buffer doubles from MAX_PATH
    // until the name fits; with no separator the folder is ".".
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  size_t slash = buf.find_last_of("\\/");
  return slash == std::string::npos ? "." : buf.substr(0, slash);
}

}  // namespace vplat
