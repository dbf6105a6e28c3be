// Pieces of the shell functions that both implementations share: the headless answer to a
// folder question, and the text bar that stands for a progress window on a terminal.
#pragma once

#include <string>

namespace vplat {
namespace detail {

// The folder question where no user is present: writes the question to standard error and
// answers with VEXILON_INSTALL_DIR when it is set (true), else proposed when given (true), else
// nothing (false).
bool HeadlessFolderAnswer(const char* title, const char* proposed, std::string& folder);

// A bar drawn on standard error, redrawn in place; silent when standard error is no terminal.
class TerminalBar {
 public:
  void Show(const char* caption, int range);
  void SetCaption(const char* caption);
  void SetPosition(int position);
  void Close();

 private:
  void Draw();

  std::string caption_;
  int range_ = 0;
  int position_ = 0;
  int shownPercent_ = -1;
  bool open_ = false;
  bool terminal_ = false;
};

}  // namespace detail
}  // namespace vplat
