/*
 * Checks ErrorLogOutPut, the debug sink, on several points: whether it writes messages to
 * error.log in the fixture's folder, as decided by the WriteErrorLog registry value, and which
 * prefix each message type gets there. It also checks which types are echoed to standard error for
 * a given log-level variable, and that only the message-box type opens a box. Each test builds a
 * sink on the fixture's engine and feeds it DebugMessage objects through Send. It then reads back
 * the file bytes, the registry value or the boxes the recorder caught. Every test sets the
 * registry value and the variable before it constructs its sink.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DebugMessage.h"
#include "DebugOutPut.h"
#include "foundation/EngineFixture.h"
#include "support/MessageRecorder.h"

namespace {

class ErrorLogOutPutTest : public EngineFixture {
 protected:
  // error.log sits directly in folder_. Tests that expect no logging check that this path does not
  // exist at all.
  std::filesystem::path LogPath() const { return folder_ / "error.log"; }

  // Binary mode keeps the CR LF endings as they are. A file that is not there gives no characters,
  // so the result is an empty string.
  std::string LogBytes() const {
    std::ifstream in(LogPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The lines of error.log without their date and time, after checking each line's
  // "yyyy-MM-dd HH:mm:ss " start and its CR LF end.
  std::vector<std::string> LoggedTexts() const {
    const std::string bytes = LogBytes();
    std::vector<std::string> texts;
    // The stamp is 19 characters ("yyyy-MM-dd HH:mm:ss") plus one space, which is why 20
    // characters are cut from each line below.
    const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )");
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t end = bytes.find("\r\n", start);
      // A tail without CR LF fails the test and ends parsing there, so a partly written last line
      // is never returned as text.
      EXPECT_NE(end, std::string::npos) << "line without CR LF";
      if (end == std::string::npos) break;
      const std::string line = bytes.substr(start, end - start);
      EXPECT_TRUE(std::regex_search(line, stamp)) << line;
      // A line shorter than the stamp is kept whole. The regex check above has already reported
      // it.
      texts.push_back(line.size() >= 20 ? line.substr(20) : line);
      // Step over the two bytes of CR LF to the start of the next line.
      start = end + 2;
    }
    return texts;
  }

  // Reads WriteErrorLog under kRegKey on the local machine. Any result other than Ok becomes the
  // marker "<missing>", which no case here writes as a real value.
  std::string RegValue() const {
    std::string value;
    if (vplat::regGetString(vplat::RegRoot::LocalMachine, kRegKey, "WriteErrorLog", value) !=
        vplat::RegResult::Ok)
      return "<missing>";
    return value;
  }

  // The message lives on the stack only for this call; the sink gets its address.
  static void Send(DebugOutPut& sink, int type, const char* text) {
    DebugMessage message;
    message.SetMessageType(type);
    message.SetDebugMessage(text);
    sink.ShowDebugMessage(&message);
  }

  // Catches each message box the code under test would show, so tests can assert on its text,
  // caption, buttons and icon.
  BoxRecorder boxes_;
};

// With no WriteErrorLog value, constructing the sink writes "No", and even an error message is
// then neither logged nor boxed.
TEST_F(ErrorLogOutPutTest, MissingSettingIsCreatedAsNoAndNothingIsLogged) {
  ASSERT_EQ(RegValue(), "<missing>");
  ErrorLogOutPut sink(engine_.get());
  EXPECT_EQ(RegValue(), "No");
  Send(sink, VLT_MSG_ERROR, "not logged");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  EXPECT_TRUE(boxes_.boxes.empty());
}

// Only "No" in any letter case turns logging off. Any other value, even "Nope" or "N", turns it
// on. The log is removed before each case so that a file from an earlier case cannot satisfy the
// check.
TEST_F(ErrorLogOutPutTest, SettingDecidesWhetherToLog) {
  const struct {
    const char* value;
    bool logs;
  } cases[] = {{"No", false}, {"no", false},  {"NO", false}, {"Yes", true},
               {"1", true},   {"Nope", true}, {"N", true}};
  for (const auto& c : cases) {
    std::filesystem::remove(LogPath());
    SetWriteErrorLog(c.value);
    ErrorLogOutPut sink(engine_.get());
    EXPECT_EQ(RegValue(), c.value) << "an existing value is left as it is";
    Send(sink, VLT_MSG_ERROR, "text");
    EXPECT_EQ(std::filesystem::exists(LogPath()), c.logs) << c.value;
  }
}

// Debug, Error and Info get a fixed prefix. The user types, the box type and the unknown type 42
// are written bare.
TEST_F(ErrorLogOutPutTest, EachTypeIsLoggedWithItsPrefix) {
  SetWriteErrorLog("Yes");
  ErrorLogOutPut sink(engine_.get());
  const struct {
    int type;
    const char* line;
  } cases[] = {
      {VLT_MSG_DEBUG, "Debug: a debug text"}, {VLT_MSG_ERROR, "Error: an error text"},
      {VLT_MSG_INFO, "Info : an info text"},  {VLT_MSG_MESSAGEBOX, "a box text"},
      {VLT_MSG_USERINFO, "a user info"},      {VLT_MSG_USERWARNING, "a user warning"},
      {VLT_MSG_USERERROR, "a user error"},    {42, "an unknown type"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    const std::string line = c.line;
    const size_t prefix = line.find(": ");
    // For types up to VLT_MSG_INFO only the text after ": " is sent. For example, "Info : an info
    // text" has ": " at index 5, so "an info text" is sent and the sink must add "Info : " back.
    const std::string text = c.type <= VLT_MSG_INFO ? line.substr(prefix + 2) : line;
    Send(sink, c.type, text.c_str());
    expected.push_back(line);
  }
  EXPECT_EQ(LoggedTexts(), expected);
  // Only the message-box type reaches the screen.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "a box text");
  // The single box uses the caption "Message", an OK button and no icon.
  EXPECT_EQ(boxes_.boxes[0].caption, "Message");
  EXPECT_EQ(boxes_.boxes[0].buttons, vplat::Buttons::Ok);
  EXPECT_EQ(boxes_.boxes[0].icon, vplat::Icon::None);
}

// The level names the most detailed category that is echoed, matched in any letter case. An unset,
// "none" or unknown value echoes nothing. Each echoed line is the lowercase category, ": " and the
// bare text.
TEST_F(ErrorLogOutPutTest, MessagesAreEchoedToStandardErrorUpToTheAskedLevel) {
  const int types[] = {VLT_MSG_USERERROR, VLT_MSG_ERROR, VLT_MSG_USERWARNING,
                       VLT_MSG_USERINFO,  VLT_MSG_INFO,  VLT_MSG_DEBUG};
  const char* const lines[] = {"error: user error\n", "error: error\n", "warning: user warning\n",
                               "info: user info\n",   "info: info\n",   "debug: debug\n"};
  const char* const texts[] = {"user error", "error", "user warning", "user info", "info", "debug"};
  struct Case {
    const char* level;  // null: VEXILON_LOG_LEVEL unset
    int shown;          // how many of the types, in the order above, are echoed
  };
  // shown counts a leading run of the types above. For example, "WARNING" gives 3: user error,
  // error and user warning.
  const Case cases[] = {{nullptr, 0}, {"none", 0},  {"error", 2}, {"WARNING", 3},
                        {"info", 4},  {"debug", 6}, {"loud", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level != nullptr ? c.level : "unset");
    vplat::setEnv("VEXILON_LOG_LEVEL", c.level);
    ErrorLogOutPut sink(engine_.get());
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) Send(sink, types[i], texts[i]);
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    std::string expected;
    for (int i = 0; i < c.shown; ++i) expected += lines[i];
    EXPECT_EQ(echoed, expected);
  }
  // Unset again so that later tests start without an echo level.
  vplat::setEnv("VEXILON_LOG_LEVEL", nullptr);
}

// A line already in the file stays first, and the sink's stamped line follows it.
TEST_F(ErrorLogOutPutTest, LinesAreAppendedToAnExistingLog) {
  {
    std::ofstream out(LogPath(), std::ios::binary);
    out << "earlier\r\n";
  }
  SetWriteErrorLog("Yes");
  ErrorLogOutPut sink(engine_.get());
  Send(sink, VLT_MSG_INFO, "later");
  const std::string bytes = LogBytes();
  ASSERT_EQ(bytes.rfind("earlier\r\n", 0), 0u) << bytes;
  // 9 is the length of "earlier\r\n", so added holds only what the sink wrote.
  const std::string added = bytes.substr(9);
  EXPECT_TRUE(std::regex_match(
      added, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} Info : later\r\n)")))
      << added;
}

// Boxes do not depend on the log setting. A user error only goes to the log, so with logging off
// it leaves no trace.
TEST_F(ErrorLogOutPutTest, MessageBoxIsShownWhenLoggingIsOff) {
  ErrorLogOutPut sink(engine_.get());  // setting missing: off
  Send(sink, VLT_MSG_MESSAGEBOX, "shown anyway");
  Send(sink, VLT_MSG_USERERROR, "only for the log");
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "shown anyway");
  EXPECT_EQ(boxes_.boxes[0].caption, "Message");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

// A null message and a message without text are dropped with neither log line nor box.
// SetUseDebug(false) drops even a box message until it is set back to true.
TEST_F(ErrorLogOutPutTest, DroppedMessages) {
  SetWriteErrorLog("Yes");
  ErrorLogOutPut sink(engine_.get());
  sink.ShowDebugMessage(nullptr);
  DebugMessage noText;
  noText.SetMessageType(VLT_MSG_MESSAGEBOX);
  sink.ShowDebugMessage(&noText);
  sink.SetUseDebug(false);
  Send(sink, VLT_MSG_MESSAGEBOX, "silenced");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  EXPECT_TRUE(boxes_.boxes.empty());
  sink.SetUseDebug(true);
  Send(sink, VLT_MSG_MESSAGEBOX, "back");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"back"});
  EXPECT_EQ(boxes_.boxes.size(), 1u);
}

// With the engine's install folder cleared, no error.log is written although logging is on; the
// box still appears.
TEST_F(ErrorLogOutPutTest, WithoutAnInstallFolderOnlyTheBoxRemains) {
  SetWriteErrorLog("Yes");
  engine_->GetExt()->SetInstallDir("");
  ErrorLogOutPut sink(engine_.get());
  Send(sink, VLT_MSG_MESSAGEBOX, "box");
  EXPECT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

// A sink without an engine writes no log and does not create the WriteErrorLog value, yet it still
// shows boxes.
TEST_F(ErrorLogOutPutTest, WithoutAnEngineNothingIsLoggedButBoxesShow) {
  ErrorLogOutPut sink(nullptr);
  Send(sink, VLT_MSG_ERROR, "nowhere");
  Send(sink, VLT_MSG_MESSAGEBOX, "box");
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(RegValue(), "<missing>");
}

// The global debugOutPut is swapped for this sink and the previous one is put back, so later tests
// are not affected. The expected lines show how the engine's message classes format their
// arguments: "Missing channel" and 3 become "Error: Missing channel 3", and 7 becomes "Info : 7.".
TEST_F(ErrorLogOutPutTest, EngineMessageClassesReachTheLogThroughTheGlobalSink) {
  SetWriteErrorLog("Yes");
  ErrorLogOutPut sink(engine_.get());
  DebugOutPut* previous = debugOutPut;
  debugOutPut = &sink;
  engine_->showErrorMessage_("Missing channel", 3);
  engine_->showUserWarningMessage_.ShowMessage("user warning");
  engine_->showInfoMessage_(7);
  debugOutPut = previous;
  EXPECT_EQ(LoggedTexts(),
            (std::vector<std::string>{"Error: Missing channel 3", "user warning", "Info : 7."}));
  EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
