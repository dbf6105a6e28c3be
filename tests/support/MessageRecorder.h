// Test support: installs itself as the process-wide message sink and keeps every message, and
// replaces the user with a recorder of message boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DebugMessage.h"
#include "DebugOutPut.h"
#include "platform/Platform.h"

// One recorded message: the type is taken from the message as is, and a null text is stored as an
// empty string.
struct RecordedMessage {
  int type;
  std::string text;
};

class MessageRecorder : public DebugOutPut {
 public:
  // Keeps the sink that was installed before and puts itself in its place; the destructor puts
  // that sink back, so recorders nest when they are destroyed in the reverse order of their
  // creation.
  MessageRecorder() : previous_(debugOutPut) { debugOutPut = this; }
  ~MessageRecorder() override { debugOutPut = previous_; }

  void ShowDebugMessage(DebugMessage* message) override {
    // A null message is dropped and never shows up in messages.
    if (message == nullptr) return;
    const char* text = message->GetDebugMessage();
    messages.push_back({message->GetMessageType(), text ? text : ""});
  }

  // Texts of all recorded messages, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
  }
  // Matches whole texts only; "abc" does not find a message "abcd".
  bool Contains(const std::string& text) const {
    for (const auto& m : messages)
      if (m.text == text) return true;
    return false;
  }

  std::vector<RecordedMessage> messages;

 private:
  DebugOutPut* previous_;
};

struct RecordedBox {
  std::string text;
  std::string caption;
  vplat::Buttons buttons;
  vplat::Icon icon;
};

class BoxRecorder : public vplat::UserSink {
 public:
  // Clears the sink on destruction instead of restoring one installed before it.
  BoxRecorder() { vplat::setUserSink(this); }
  ~BoxRecorder() override { vplat::setUserSink(nullptr); }

  vplat::Answer OnMessageBox(vplat::WindowHandle, const char* text, const char* caption,
                             vplat::Buttons buttons, vplat::Icon icon) override {
    // Every box is recorded, whether or not an answer is scripted.
    boxes.push_back({text ? text : "", caption ? caption : "", buttons, icon});
    // Answers are taken from the front. With {Yes, No}, the first box gets Yes, the second No, and
    // every later one Ok.
    if (!answers.empty()) {
      vplat::Answer a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
    return vplat::Answer::Ok;
  }

  std::vector<RecordedBox> boxes;
  std::vector<vplat::Answer> answers;  // scripted answers, consumed in order
};
