// The progress of an install: a window with one bar from 0 to 500 (a bar on the terminal where
// there is no display).
#pragma once

#include <string>

#include "platform/Platform.h"

class ProgressWindow {
 public:
  ProgressWindow();
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void SetText(const char* text);
  // fraction from 0 to 1, shown as a position cut to an integer of 0 to 500.
  void SetProgress(double fraction);
  void Show(vplat::WindowHandle owner);
  void Close();

  int Position() const { return position_; }

 private:
  vplat::Progress display_;
  std::string text_;
  bool shown_;
  int position_;
};
