// The target-folder question of an install: the proposed folder, which the user may type over
// or browse for, confirmed with Install.
#pragma once

#include <string>

#include "platform/Platform.h"

class InstallOptionsDialog {
 public:
  InstallOptionsDialog();

  // True when the user chose Install; GetFolder then holds the target.
  bool ShowModal(vplat::WindowHandle window, const char* initialFolder);
  const char* GetFolder() const { return folder_.c_str(); }
  void SetFolder(const char* folder);
  // The title becomes the project name followed by " Installation Options".
  void SetTitle(const char* projectName);
  const std::string& Title() const { return title_; }

 private:
  std::string title_;
  std::string folder_;
  bool accepted_;
};
