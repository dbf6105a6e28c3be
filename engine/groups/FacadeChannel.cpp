/*
 * Creates a channel through the engine by its type GUID and, when that fails, reports failureText
 * once and returns null.
 */
#include "groups/FacadeChannel.h"

#include "DllInterface.h"
#include "EngineInterface.h"

namespace vgroups {

Vlt_Channel* CreateFacadeChannel(EngineInterface* engine, const GUID& type,
                                 const char* failureText) {
  Vlt_Channel* channel =
      engine != nullptr ? engine->InitChannelFromType(type, nullptr, false) : nullptr;
  if (channel != nullptr) return channel;
  // Without an engine there is no engine channel to report through, so a free-standing error
  // message is used instead.
  if (engine != nullptr)
    engine->showErrorMessage_.ShowMessage(failureText);
  else
    ShowErrorMessage().ShowMessage(failureText);
  return nullptr;
}

}  // namespace vgroups
