#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/Platform.h"

namespace vplat {

namespace {

// Plain words only: a thread-local object with a destructor makes the C++ runtime hold the
// module it lives in (the engine) until the thread ends, so a host's FreeLibrary would leave the
// engine loaded, and its file locked, for as long as the host's main thread runs.
thread_local uint32_t t_errorCode = 0;
thread_local char t_errorText[512];

void SetError(DWORD code) {
  t_errorCode = code;
  t_errorText[0] = '\0';
  if (code == 0) return;
  char* msg = nullptr;
  DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&msg), 0, nullptr);
  while (n > 0 && msg != nullptr && (msg[n - 1] == '\n' || msg[n - 1] == '\r')) --n;
  if (n > 0 && msg != nullptr) {
    std::snprintf(t_errorText, sizeof t_errorText, "%.*s", static_cast<int>(n), msg);
  } else {
    std::snprintf(t_errorText, sizeof t_errorText, "error %lu", static_cast<unsigned long>(code));
  }
  if (msg) ::LocalFree(msg);
}

bool IsFile(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The first PATH folder holding the file. Windows would search PATH as well, but only after
// the program's own and the system folders; the engine's folders must come first.
bool FindOnPath(const std::string& fileName, std::string& found) {
  std::string path;
  if (!getEnv("PATH", path)) return false;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t sep = path.find(';', pos);
    if (sep == std::string::npos) sep = path.size();
    std::string folder = path.substr(pos, sep - pos);
    pos = sep + 1;
    if (folder.empty()) continue;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    if (IsFile(folder + fileName)) {
      found = folder + fileName;
      return true;
    }
  }
  return false;
}

}  // namespace

ModuleHandle loadModule(const char* nameOrPath) {
  if (!nameOrPath || !*nameOrPath) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name = nameOrPath;
  std::string path = name;
  if (name.find_first_of("\\/") == std::string::npos) FindOnPath(name, path);
  // No "cannot find the file" dialog: an unattended run must not block on it.
  DWORD oldMode = 0;
  ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  HMODULE h = ::LoadLibraryA(path.c_str());
  DWORD code = h ? 0 : ::GetLastError();
  ::SetThreadErrorMode(oldMode, nullptr);
  SetError(code);
  return reinterpret_cast<ModuleHandle>(h);
}

bool moduleFileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  // LoadLibrary adds ".dll" to a name without an extension.
  const std::string name = path;
  const size_t tail = name.find_last_of("\\/");
  const bool hasExtension =
      name.find('.', tail == std::string::npos ? 0 : tail + 1) != std::string::npos;
  return IsFile(name) || (!hasExtension && IsFile(name + ".dll"));
}

void* findExport(ModuleHandle module, const char* name) {
  if (!module || !name) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  FARPROC p = ::GetProcAddress(static_cast<HMODULE>(module), name);
  SetError(p ? 0 : ::GetLastError());
  return reinterpret_cast<void*>(p);
}

void freeModule(ModuleHandle module) {
  if (module) ::FreeLibrary(static_cast<HMODULE>(module));
}

uint32_t lastErrorCode() { return t_errorCode; }

const char* lastErrorText() { return t_errorText; }

}  // namespace vplat
