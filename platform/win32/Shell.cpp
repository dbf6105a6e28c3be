/*
 * Gives the platform layer its Windows shell services: an install-folder dialog, a folder picker,
 * shortcuts, the programs folder and a progress display. The interactive paths first check
 * VEXILON_HEADLESS and VEXILON_INSTALL_DIR and hand the answer to the shared headless folder
 * helper instead. The install dialog also falls back that way when its resource is missing.
 * Progress shows a modeless dialog when it can and otherwise drives a terminal bar, told apart by
 * its onTerminal flag.
 */
#include <windows.h>
// The shell headers need the types of windows.h first.
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "platform/Platform.h"
#include "platform/common/Shell.h"

namespace vplat {

namespace {

bool Headless() {
  std::string value;
  return getEnv("VEXILON_HEADLESS", value) && value == "1";
}

// A scripted answer wins even with a display, so that unattended runs never wait.
bool Scripted() {
  std::string value;
  return Headless() || (getEnv("VEXILON_INSTALL_DIR", value) && !value.empty());
}

// Control ids of the install dialog resource.
constexpr int kInstall = 1;
constexpr int kFolderEdit = 1000;
constexpr int kBrowse = 1001;
constexpr int kCancel = 1002;
constexpr int kProgressBar = 1003;

// Passed to the dialog through DialogBoxParamA; folder follows the edit box as it changes and is
// copied out only when accepted is set.
struct InstallDialog {
  std::string title;
  std::string folder;
  bool accepted = false;
};

INT_PTR CALLBACK InstallDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_INITDIALOG find no pointer stored yet, which is why WM_COMMAND checks for
  // null.
  InstallDialog* d = reinterpret_cast<InstallDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      d = reinterpret_cast<InstallDialog*>(lParam);
      ::SetWindowLongPtrA(window, DWLP_USER, lParam);
      ::SetDlgItemTextA(window, kFolderEdit, d->folder.c_str());
      ::SetWindowTextA(window, d->title.c_str());
      return 0;
    case WM_COMMAND:
      if (d == nullptr) return 0;
      switch (LOWORD(wParam)) {
        // Only this button sets accepted; every other way out makes askInstallFolder return false.
        case kInstall:
          d->accepted = true;
          ::EndDialog(window, 1);
          break;
        case kCancel:
          ::EndDialog(window, 0);
          break;
        case kFolderEdit:
          if (HIWORD(wParam) == EN_CHANGE) {
            // The edit text is read into 260 bytes, so longer text is cut to 259 characters.
            char text[260] = "";
            ::GetDlgItemTextA(window, kFolderEdit, text, sizeof text);
            d->folder = text;
          }
          break;
        case kBrowse: {
          // The picker works on a copy, so a cancelled browse leaves the folder as typed.
          std::string chosen = d->folder;
          if (chooseFolder(window, "Select Installation Directory", chosen)) {
            d->folder = chosen;
            ::SetDlgItemTextA(window, kFolderEdit, chosen.c_str());
          }
          break;
        }
      }
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam, so they are masked off before the comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) ::EndDialog(window, 0);
      return 0;
    case WM_DESTROY:
      return 0;
  }
  return 0;
}

struct ProgressImpl {
  HWND window = nullptr;
  detail::TerminalBar bar;
  bool onTerminal = false;
};

// Returns 1 on WM_INITDIALOG so the dialog manager sets the focus, and 0 for everything else to
// leave it to default handling.
INT_PTR CALLBACK ProgressDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? 1 : 0;
}

}  // namespace

bool programsFolder(std::string& path) {
  char buffer[MAX_PATH] = "";
  if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return false;
  path = buffer;
  return !path.empty();
}

const char* shortcutExtension() { return ".lnk"; }

bool createShortcut(const char* linkPath, const char* target, const char* arguments,
                    const char* description, const char* workingFolder) {
  if (linkPath == nullptr || target == nullptr) return false;
  // COM is uninitialized only when this call succeeded, which includes S_FALSE for a thread
  // already set up; a thread in another apartment mode is left as it was.
  const HRESULT init = ::CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  HRESULT hr = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link));
  if (SUCCEEDED(hr)) hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  // The setters' results are not checked; only the outcome of Save decides the result.
  if (SUCCEEDED(hr)) {
    if (workingFolder != nullptr) link->SetWorkingDirectory(workingFolder);
    if (arguments != nullptr && arguments[0] != 0) link->SetArguments(arguments);
    link->SetPath(target);
    if (description != nullptr) link->SetDescription(description);
    WCHAR wide[260];
    // The link path is converted from the ANSI code page into at most 260 wide characters; a
    // longer path makes the conversion return 0, which fails the call.
    if (::MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, 260) == 0)
      hr = E_FAIL;
    else
      hr = file->Save(wide, TRUE);
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  if (SUCCEEDED(init)) ::CoUninitialize();
  return SUCCEEDED(hr);
}

bool chooseFolder(WindowHandle owner, const char* title, std::string& folder) {
  if (Scripted()) return detail::HeadlessFolderAnswer(title, nullptr, folder);
  char display[MAX_PATH] = "";
  // The copy stops one byte short of the zero-filled buffer, so the text always ends.
  for (size_t i = 0; i + 1 < sizeof display && i < folder.size(); ++i) display[i] = folder[i];
  BROWSEINFOA info = {};
  info.hwndOwner = static_cast<HWND>(owner);
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
  const HRESULT init = ::CoInitialize(nullptr);
  LPITEMIDLIST item = ::SHBrowseForFolderA(&info);
  bool chosen = false;
  // A cancelled picker, or a choice with no file-system path, returns false and leaves folder
  // untouched.
  if (item != nullptr) {
    char path[MAX_PATH] = "";
    if (::SHGetPathFromIDListA(item, path)) {
      folder = path;
      chosen = true;
    }
    ::CoTaskMemFree(item);
  }
  if (SUCCEEDED(init)) ::CoUninitialize();
  return chosen;
}

bool askInstallFolder(WindowHandle, const char* title, std::string& folder) {
  HINSTANCE program = ::GetModuleHandleA(nullptr);
  // Scripted runs and programs without the dialog resource take the headless answer, with the
  // current folder offered as the default.
  if (Scripted() || ::FindResourceA(program, "IDD_ISNTALLDIALOG", MAKEINTRESOURCEA(5)) == nullptr)
    return detail::HeadlessFolderAnswer(title, folder.c_str(), folder);
  InstallDialog dialog;
  dialog.title = title != nullptr ? title : "";
  dialog.folder = folder;
  // The dialog has no owner, as the launcher's hidden window is never shown.
  if (::DialogBoxParamA(program, "IDD_ISNTALLDIALOG", nullptr, InstallDialogProc,
                        reinterpret_cast<LPARAM>(&dialog)) < 0)
    return detail::HeadlessFolderAnswer(title, folder.c_str(), folder);
  if (dialog.accepted) folder = dialog.folder;
  return dialog.accepted;
}

Progress::Progress() : impl_(new ProgressImpl) {}

Progress::~Progress() {
  Close();
  delete static_cast<ProgressImpl*>(impl_);
}

// Close runs first, so a second Show replaces the earlier display instead of adding one.
void Progress::Show(WindowHandle owner, const char* caption, int range) {
  ProgressImpl* p = static_cast<ProgressImpl*>(impl_);
  Close();
  HINSTANCE program = ::GetModuleHandleA(nullptr);
  if (!Headless() && ::FindResourceA(program, "IDD_PROGRESSBAR", MAKEINTRESOURCEA(5)) != nullptr) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    p->window = ::CreateDialogParamA(program, "IDD_PROGRESSBAR", static_cast<HWND>(owner),
                                     ProgressDialogProc, 0);
  }
  // A headless run, a missing resource or a dialog that could not be made all end on the terminal
  // bar. MAKELPARAM keeps only 16 bits of range, so ranges up to 65535 fit the dialog's bar.
  if (p->window != nullptr) {
    ::SendDlgItemMessageA(p->window, kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, range));
    ::SetWindowTextA(p->window, caption != nullptr ? caption : "");
    ::ShowWindow(p->window, SW_SHOW);
    ::UpdateWindow(p->window);
  } else {
    p->onTerminal = true;
    p->bar.Show(caption, range);
  }
}

void Progress::SetCaption(const char* caption) {
  ProgressImpl* p = static_cast<ProgressImpl*>(impl_);
  if (p->window != nullptr) ::SetWindowTextA(p->window, caption != nullptr ? caption : "");
  if (p->onTerminal) p->bar.SetCaption(caption);
}

void Progress::SetPosition(int position) {
  ProgressImpl* p = static_cast<ProgressImpl*>(impl_);
  if (p->window != nullptr) {
    // No messages are pumped during the work, so the bar is repainted at once.
    HWND bar = ::GetDlgItem(p->window, kProgressBar);
    ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    ::UpdateWindow(bar);
  }
  if (p->onTerminal) p->bar.SetPosition(position);
}

// Both handles end cleared, so repeated calls, including the destructor's, do nothing more.
void Progress::Close() {
  ProgressImpl* p = static_cast<ProgressImpl*>(impl_);
  if (p->window != nullptr) ::DestroyWindow(p->window);
  p->window = nullptr;
  if (p->onTerminal) p->bar.Close();
  p->onTerminal = false;
}

}  // namespace vplat
