/*
 * Holds the dialog's title and folder, each cut to a fixed length, and asks the platform for the
 * install folder.
 */
#include "InstallOptionsDialog.h"

namespace {
constexpr size_t kTitleChars = 299;
constexpr size_t kFolderChars = 258;

// A null text reads as empty.
std::string Cut(const char* text, size_t chars) {
  std::string s = text != nullptr ? text : "";
  if (s.size() > chars) s.resize(chars);
  return s;
}
}  // namespace

InstallOptionsDialog::InstallOptionsDialog() : title_("Installation Options"), accepted_(false) {}

// The folder shown is the initial one after cutting. The user's answer is kept only when accepted,
// and is cut the same way: a 300-character path keeps its first 258 characters.
bool InstallOptionsDialog::ShowModal(vplat::WindowHandle window, const char* initialFolder) {
  SetFolder(initialFolder);
  std::string folder = folder_;
  accepted_ = vplat::askInstallFolder(window, title_.c_str(), folder);
  if (accepted_) SetFolder(folder.c_str());
  return accepted_;
}

void InstallOptionsDialog::SetFolder(const char* folder) { folder_ = Cut(folder, kFolderChars); }

void InstallOptionsDialog::SetTitle(const char* projectName) {
  title_ = Cut(projectName, kTitleChars) + " Installation Options";
}
