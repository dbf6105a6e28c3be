#include <windows.h>

#include <string>

#include "platform/Platform.h"

namespace vplat {

const char* programExtension() { return ".exe"; }

namespace {

// Closing and the end of the session end the program's waits; it never blocks a log-off.
LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
      ::PostQuitMessage(0);
      return 1;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

WindowHandle createHiddenWindow(const char* className, const char* title) {
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = HiddenWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  ::RegisterClassA(&windowClass);
  return ::CreateWindowA(className, title, WS_OVERLAPPEDWINDOW, 0, 0, 25, 25, nullptr, nullptr,
                         instance, nullptr);
}

void destroyHiddenWindow(WindowHandle window) {
  if (window != nullptr) ::DestroyWindow(static_cast<HWND>(window));
}

std::string ownProgramPath() {
  std::string path;
  for (const char* c = ::GetCommandLineA(); *c != 0 && path.size() < 259; ++c)
    if (*c != '"') path += *c;
  // A blank or tab the shell puts after the program's name is not part of it.
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  return path;
}

ProcessHandle startProcess(const char* commandLine, const char* folder, uint32_t& errorCode) {
  errorCode = 0;
  std::string line = commandLine != nullptr ? commandLine : "";
  const bool inFolder = folder != nullptr && folder[0] != 0;
  // The system looks in the caller's own folder before the current one; a program named
  // without a folder is meant to be the one in the start folder, so it is named in full.
  std::string program;
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const bool quoted = i < line.size() && line[i] == '"';
  for (i += quoted ? 1 : 0; i < line.size() && line[i] != (quoted ? '"' : ' '); ++i)
    program += line[i];
  std::string application;
  if (inFolder && !program.empty() && program.find_first_of("\\/:") == std::string::npos) {
    application = std::string(folder) + "\\" + program;
    if (program.find('.') == std::string::npos) application += ".exe";
    if (::GetFileAttributesA(application.c_str()) == INVALID_FILE_ATTRIBUTES) application.clear();
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const BOOL ok =
      ::CreateProcessA(application.empty() ? nullptr : application.c_str(), &line[0], nullptr,
                       nullptr, FALSE, 0, nullptr, inFolder ? folder : nullptr, &startup, &info);
  if (!ok) {
    errorCode = ::GetLastError();
    return nullptr;
  }
  ::CloseHandle(info.hThread);
  return static_cast<ProcessHandle>(info.hProcess);
}

uint32_t waitProcess(ProcessHandle process) {
  if (process == nullptr) return 0;
  HANDLE h = static_cast<HANDLE>(process);
  // Woken by the process's end or by a message for this thread, which is handled at once, so
  // windows of the caller stay answered and the end is seen without polling.
  for (;;) {
    const DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0 || r == WAIT_FAILED) break;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(h, &code)) return 0xFFFFFFFFu;
  return code;
}

void closeProcess(ProcessHandle process) {
  if (process != nullptr) ::CloseHandle(static_cast<HANDLE>(process));
}

}  // namespace vplat
