// The write loop the Win32 pieces of the layer share.
#pragma once

#include <windows.h>

#include <cstddef>

namespace vplat {
namespace win32 {

// Writes every byte, in pieces the system takes at once.
inline bool WriteAll(HANDLE file, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    size -= written;
  }
  return true;
}

}  // namespace win32
}  // namespace vplat
