/*
 * Two shell helpers for when no window can be shown. HeadlessFolderAnswer echoes the question and
 * the chosen answer to standard error. TerminalBar draws a progress bar there instead: Show must
 * come first, since it sets the range, resets the position and sets open_ and terminal_.
 * SetCaption and SetPosition redraw only while the bar is open, and Close ends the bar's line.
 */
#include "platform/common/Shell.h"

#include <cstdio>

#include "platform/Platform.h"

namespace vplat {
namespace detail {

bool HeadlessFolderAnswer(const char* title, const char* proposed, std::string& folder) {
  std::string answer;
  const bool fromEnv = getEnv("VEXILON_INSTALL_DIR", answer) && !answer.empty();
  // An empty VEXILON_INSTALL_DIR counts as unset, so the proposed folder is used.
  if (!fromEnv) answer = proposed != nullptr ? proposed : "";
  std::fprintf(stderr, "[%s]\n%s\n-> %s\n", title != nullptr ? title : "",
               proposed != nullptr ? proposed : "", answer.empty() ? "cancel" : answer.c_str());
  std::fflush(stderr);
  if (answer.empty()) return false;
  folder = answer;
  return true;
}

void TerminalBar::Show(const char* caption, int range) {
  caption_ = caption != nullptr ? caption : "";
  // A range of at least 1 keeps Draw from dividing by zero.
  range_ = range > 0 ? range : 1;
  position_ = 0;
  shownPercent_ = -1;
  open_ = true;
  terminal_ = isTerminal(2);
  Draw();
}

void TerminalBar::SetCaption(const char* caption) {
  caption_ = caption != nullptr ? caption : "";
  // This forces a redraw even at an unchanged percent, so the new caption shows.
  shownPercent_ = -1;
  if (open_) Draw();
}

void TerminalBar::SetPosition(int position) {
  position_ = position < 0 ? 0 : (position > range_ ? range_ : position);
  if (open_) Draw();
}

void TerminalBar::Close() {
  // The newline is written only when a bar was drawn, leaving its last state on a line of its own.
  if (open_ && terminal_) {
    std::fputs("\n", stderr);
    std::fflush(stderr);
  }
  open_ = false;
}

void TerminalBar::Draw() {
  if (!terminal_) return;
  // The long long product cannot overflow for large positions; position 3 of range 8 gives 300 / 8
  // = 37.
  const int percent = static_cast<int>(static_cast<long long>(position_) * 100 / range_);
  if (percent == shownPercent_) return;  // a redraw per item would flood a slow terminal
  shownPercent_ = percent;
  constexpr int kWidth = 40;
  char bar[kWidth + 1];
  // With 37 percent, 37 * 40 / 100 = 14 cells are filled.
  const int filled = percent * kWidth / 100;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
  bar[kWidth] = 0;
  // '\r' and ESC[2K return to the line's start and clear it, so a shorter caption leaves no old
  // text behind.
  std::fprintf(stderr, "\r\x1b[2K%s [%s] %3d%%", caption_.c_str(), bar, percent);
  std::fflush(stderr);
}

}  // namespace detail
}  // namespace vplat
