// The template channel: counts the passes that reach it and shows the count on debug line 1.
// Copy this folder, give the channel a type GUID of its own (here and as the plug-in's file name
// in CMakeLists.txt) and put the work into CallChannel.
#pragma once

#include <cstdint>

#include "Vexilon.h"

// 5B3E8C21-47D9-4A6F-8E12-D0C4B7A96F35
constexpr GUID TEMPLATE_CHANNEL_GUID = {
    0x5B3E8C21, 0x47D9, 0x4A6F, {0x8E, 0x12, 0xD0, 0xC4, 0xB7, 0xA9, 0x6F, 0x35}};

class TemplateChannel : public Vlt_Channel {
 public:
  TemplateChannel();
  ~TemplateChannel() override;

  // Called by the engine on the main thread, once per pass for every channel that calls it.
  void CallChannel() override;

 private:
  uint32_t passes_;
};
