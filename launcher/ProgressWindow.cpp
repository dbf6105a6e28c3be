/*
 * Keeps the caption and the bar position even while no window is shown, and passes changes to the
 * platform progress display only between Show and Close. Show opens the display with the caption
 * held at that moment and a range of 500.
 */
#include "ProgressWindow.h"

namespace {
constexpr int kRange = 500;
constexpr size_t kTextChars = 258;
}  // namespace

ProgressWindow::ProgressWindow() : text_("Installing..."), shown_(false), position_(0) {}

ProgressWindow::~ProgressWindow() { Close(); }

void ProgressWindow::SetText(const char* text) {
  text_ = text != nullptr ? text : "";
  // Captions are cut to 258 characters; a 300-character text keeps its first 258.
  if (text_.size() > kTextChars) text_.resize(kTextChars);
  if (shown_) display_.SetCaption(text_.c_str());
}

void ProgressWindow::SetProgress(double fraction) {
  // A fraction of 0.5 gives 250; the cast truncates toward zero, so 0.999 gives 499.
  position_ = static_cast<int>(fraction * kRange);
  if (shown_) display_.SetPosition(position_);
}

void ProgressWindow::Show(vplat::WindowHandle owner) {
  display_.Show(owner, text_.c_str(), kRange);
  shown_ = true;
}

void ProgressWindow::Close() {
  if (shown_) display_.Close();
  shown_ = false;
}
