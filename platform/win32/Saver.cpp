/*
 * Makes and runs the screen-saver window, either as a child filling a given parent's client area
 * or as a topmost popup over the whole virtual screen that ends on user input. Each window carries
 * a heap SaverState that is handed in at creation and read back by the window procedure through
 * the window's user data. pumpSaverWindow drains messages and reports whether to go on, and
 * destroySaverWindow frees the state, so every created window must end there. The system folder
 * and the file of the module holding an address are found here as well.
 */
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace vplat {

namespace {

const char kSaverClass[] = "Vexilon Saver Window";

// What a saver window keeps: whether it ended, and where the mouse was first seen, since a
// window that appears under the mouse is sent one move that is no user's.
struct SaverState {
  bool covering = false;
  bool ended = false;
  bool mouseSeen = false;
  POINT mouse = {};
};

// Movement smaller than this is the mouse settling, not the user.
constexpr LONG kMouseSlack = 4;

// The state is attached on WM_NCCREATE; messages that arrive before it find none and go straight
// to default handling.
LRESULT CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<SaverState*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (state != nullptr) {
    switch (message) {
      // Closing only marks the run ended, and the window stays until destroySaverWindow.
      case WM_CLOSE:
        state->ended = true;
        return 0;
      case WM_ERASEBKGND: {
        RECT r;
        ::GetClientRect(window, &r);
        ::FillRect(reinterpret_cast<HDC>(wParam), &r,
                   static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        return 1;
      }
      // Only the full-screen window hides the cursor; a preview inside a parent keeps it and
      // ignores keys, clicks, moves and loss of activation.
      case WM_SETCURSOR:
        if (state->covering) {
          ::SetCursor(nullptr);
          return 1;
        }
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        if (state->covering) state->ended = true;
        break;
      case WM_ACTIVATEAPP:
        if (state->covering && wParam == FALSE) state->ended = true;
        break;
      case WM_MOUSEMOVE:
        if (state->covering) {
          POINT p;
          ::GetCursorPos(&p);
          // Example: if the first move is seen at (100,100), a later one at (104,96) stays within
          // the slack, while one at (105,100) ends the run.
          if (!state->mouseSeen) {
            state->mouseSeen = true;
            state->mouse = p;
          } else if (std::abs(p.x - state->mouse.x) > kMouseSlack ||
                     std::abs(p.y - state->mouse.y) > kMouseSlack) {
            state->ended = true;
          }
        }
        break;
      default:
        break;
    }
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool systemFolder(std::string& path) {
  char buffer[MAX_PATH + 1];
  // The call returns the required size when the buffer is too small, so a result above MAX_PATH
  // means no path was written.
  const UINT n = ::GetSystemDirectoryA(buffer, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return false;
  path.assign(buffer, n);
  return true;
}

std::string modulePathOf(const void* address) {
  HMODULE module = nullptr;
  // The reference count is left unchanged, so the handle needs no FreeLibrary.
  if (address == nullptr || !::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                  static_cast<const char*>(address), &module))
    return std::string();
  char buffer[MAX_PATH + 1];
  const DWORD n = ::GetModuleFileNameA(module, buffer, MAX_PATH);
  // A result equal to the buffer size means the name was cut short, so it yields an empty path
  // like any failure.
  if (n == 0 || n >= MAX_PATH) return std::string();
  return std::string(buffer, n);
}

WindowHandle createSaverWindow(WindowHandle parent, const char* title) {
  std::string headless;
  // Headless runs get no window; pumpSaverWindow then only checks for an interrupt.
  if (getEnv("VEXILON_HEADLESS", headless) && headless == "1") return nullptr;
  HINSTANCE program = ::GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = SaverProc;
  windowClass.hInstance = program;
  windowClass.lpszClassName = kSaverClass;
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  ::RegisterClassA(&windowClass);  // fails harmlessly when registered before

  auto* state = new SaverState;
  HWND window = nullptr;
  // A preview takes the size of the parent's client area as it is at creation.
  if (parent != nullptr) {
    RECT r;
    ::GetClientRect(static_cast<HWND>(parent), &r);
    window =
        ::CreateWindowExA(0, kSaverClass, title, WS_CHILD | WS_VISIBLE, 0, 0, r.right - r.left,
                          r.bottom - r.top, static_cast<HWND>(parent), nullptr, program, state);
  } else {
    state->covering = true;
    window = ::CreateWindowExA(
        WS_EX_TOPMOST, kSaverClass, title, WS_POPUP | WS_VISIBLE,
        ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
        ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
        nullptr, program, state);
  }
  if (window == nullptr) {
    delete state;
    return nullptr;
  }
  return window;
}

bool pumpSaverWindow(WindowHandle window) {
  if (window == nullptr) return !interruptRequested();
  HWND hwnd = static_cast<HWND>(window);
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT for any window of the thread stops the run at once.
    if (message.message == WM_QUIT) return false;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  auto* state = reinterpret_cast<SaverState*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return ::IsWindow(hwnd) && state != nullptr && !state->ended;
}

void destroySaverWindow(WindowHandle window) {
  if (window == nullptr) return;
  HWND hwnd = static_cast<HWND>(window);
  auto* state = reinterpret_cast<SaverState*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  ::DestroyWindow(hwnd);
  delete state;
}

}  // namespace vplat
