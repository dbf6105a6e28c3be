#include "TemplateChannel.h"

#include <cstdio>

TemplateChannel::TemplateChannel() : passes_(0) { SetChannelName("Template"); }

TemplateChannel::~TemplateChannel() = default;

void TemplateChannel::CallChannel() {
  // A channel reached along more than one link runs once per pass.
  if (!CheckRenderCount()) return;
  ++passes_;
  char text[64];
  std::snprintf(text, sizeof(text), "Template channel passes: %u", passes_);
  if (engine != nullptr) engine->GetExt()->DebugOut(text, 1);
}

// The two entry points every channel plug-in exports under their plain names: the engine
// creates channels through InitDLL and reads the type record through GetType. The engine
// deletes what InitDLL made through the channel's virtual destructor, which runs in this module.
VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new TemplateChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Template Channel", TEMPLATE_CHANNEL_GUID, TEMPLATE_CHANNEL_GUID,
                           1);
}
