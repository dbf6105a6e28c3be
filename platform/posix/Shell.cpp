/*
 * Writes .desktop entries as shortcuts and answers folder prompts and progress without a window.
 * createShortcut quotes the target and arguments for the Exec key, then escapes every value for
 * the one-line entry format, so Exec text passes through both escapes in that order. Folder choice
 * goes to detail::HeadlessFolderAnswer. Progress forwards each call to a TerminalBar held in
 * impl_.
 */
#include <string>

#include "platform/Platform.h"
#include "platform/common/Shell.h"

namespace vplat {

namespace {

// An argument of an Exec line: quoted, with the characters the desktop entry format reserves
// inside quotes escaped, and % doubled since Exec expands field codes.
std::string ExecQuote(const std::string& text) {
  // Example: a$b%c becomes "a\$b%%c".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

// Values of a desktop entry are one line; backslashes and line breaks are escaped.
std::string EntryValue(const std::string& text) {
  // Runs after ExecQuote, so a backslash that ExecQuote added is doubled again: a"b becomes "a\"b"
  // and then "a\\"b" in the file.
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

bool programsFolder(std::string& path) {
  std::string base;
  if (!getEnv("XDG_DATA_HOME", base) || base.empty()) {
    std::string home;
    if (!getEnv("HOME", home) || home.empty()) return false;
    base = home + "/.local/share";
  }
  // The folders up to it may be missing on a fresh account.
  std::string folder;
  // i > 0 skips the empty prefix before a leading slash; each prefix ending at a slash and the
  // full base are created, and an existing one passes as Exists.
  for (size_t i = 0; i <= base.size(); ++i) {
    if (i == base.size() || (base[i] == '/' && i > 0)) {
      folder = base.substr(0, i);
      if (createFolder(folder.c_str()) == FolderResult::Failed) return false;
    }
  }
  path = base + "/applications";
  return createFolder(path.c_str()) != FolderResult::Failed;
}

const char* shortcutExtension() { return ".desktop"; }

bool createShortcut(const char* linkPath, const char* target, const char* arguments,
                    const char* description, const char* workingFolder) {
  if (linkPath == nullptr || target == nullptr) return false;
  const std::string link = nativePath(linkPath);
  std::string exec = ExecQuote(nativePath(target));
  // The arguments are quoted as one unit, so "a b" reaches the program as a single argument.
  if (arguments != nullptr && arguments[0] != 0) exec += " " + ExecQuote(arguments);
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EntryValue(BaseName(link)) + "\n";
  if (description != nullptr && description[0] != 0)
    text += "Comment=" + EntryValue(description) + "\n";
  text += "Exec=" + EntryValue(exec) + "\n";
  if (workingFolder != nullptr && workingFolder[0] != 0)
    text += "Path=" + EntryValue(nativePath(workingFolder)) + "\n";
  text += "Terminal=false\n";
  return writeFile(link.c_str(), text.data(), text.size());
}

bool chooseFolder(WindowHandle, const char* title, std::string& folder) {
  return detail::HeadlessFolderAnswer(title, nullptr, folder);
}

bool askInstallFolder(WindowHandle, const char* title, std::string& folder) {
  return detail::HeadlessFolderAnswer(title, folder.c_str(), folder);
}

struct ProgressImpl {
  detail::TerminalBar bar;
};

Progress::Progress() : impl_(new ProgressImpl) {}
Progress::~Progress() {
  // Close runs before the delete so that a bar still shown is ended.
  Close();
  delete static_cast<ProgressImpl*>(impl_);
}
void Progress::Show(WindowHandle, const char* caption, int range) {
  static_cast<ProgressImpl*>(impl_)->bar.Show(caption, range);
}
void Progress::SetCaption(const char* caption) {
  static_cast<ProgressImpl*>(impl_)->bar.SetCaption(caption);
}
void Progress::SetPosition(int position) {
  static_cast<ProgressImpl*>(impl_)->bar.SetPosition(position);
}
void Progress::Close() { static_cast<ProgressImpl*>(impl_)->bar.Close(); }

}  // namespace vplat
