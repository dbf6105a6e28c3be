// Loading a public call's target group from the file the call names.
#include "PublicCallAutoLoad.h"

#include <string>

#include "BaseChannelTypes.h"
#include "EngineInterface.h"
#include "FilePathFind.h"
#include "Vco_BackgroundLoaderChannel.h"
#include "VltText.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"
#include "foundation/OutsideSlotCall.h"

namespace {

// The callers pass the channel they found under the background loader GUID, which is what this
// cast relies on.
OUTSIDE_SLOT_CALL void TellAutoLoadPoolName(Vlt_Channel* loader, const char* poolName) {
  static_cast<Vco_BackgroundLoaderChannel*>(loader)->SetAutoLoadPoolName(poolName);
}

OUTSIDE_SLOT_CALL bool LoadInBackground(Vlt_Channel* loader, const char* path,
                                        const char* poolName) {
  return static_cast<Vco_BackgroundLoaderChannel*>(loader)->LoadGroupInBackground(path, poolName);
}

// Turns a null text into an empty string so that building the report lines never handles a null
// pointer.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// completePath_ stays empty until ResolveTargetPath fills it.
PublicCallAutoLoad::PublicCallAutoLoad(Vlt_Channel* caller, PublicCallInfo* record)
    : caller_(caller), record_(record) {
  completePath_[0] = '\0';
}

// Needs a target path of at least two characters and a file name for the caller's group. The
// target is resolved relative to that file through FilePathFind, and an empty result counts as
// failure. For example, a target of "x" gives false without a lookup.
bool PublicCallAutoLoad::ResolveTargetPath() {
  if (record_->targetPath[0] == '\0' || record_->targetPath[1] == '\0') return false;
  Vlt_ChannelGroup* group = caller_->GetChannelGroup();
  const char* groupFile = group != nullptr ? group->GetChannelGroupFileName() : nullptr;
  if (groupFile == nullptr || groupFile[0] == '\0') return false;
  FilePathFind paths;
  paths.SetSourcePath(groupFile);
  vlt::CopyText(completePath_, sizeof(completePath_),
                paths.GetCompleteFilePath(record_->targetPath));
  return completePath_[0] != '\0';
}

void PublicCallAutoLoad::Report(const char* text) {
  if (caller_->engine != nullptr) caller_->engine->showErrorMessage_(text);
}

// Each line is reported as its own error message, and the target path appears twice.
void PublicCallAutoLoad::ReportMissingChannel() {
  Vlt_ChannelGroup* group = caller_->GetChannelGroup();
  const std::string poolName = Text(group != nullptr ? group->GetPoolName() : nullptr);
  const std::string groupFile = Text(group != nullptr ? group->GetChannelGroupFileName() : nullptr);
  const std::string target = Text(record_->targetPath);
  const std::string lines[] = {
      "Vlt_Channel::GetPublicChannelForPublicCall error looking for channel",
      Text(caller_->GetChannelName()) + " : is a public channel looking for a non existing channel",
      "Original Poolname : " + poolName,
      "Original Filename : " + groupFile,
      "Target Filename : " + target,
      "Non existing channel : " + Text(record_->channelName),
      "Target Poolname : " + Text(record_->poolName),
      "Target Filename : " + target,
      "Autoload turned off",
      "Reason for error might be that the target public channel has been renamed or deleted but "
      "the group still exists!!",
  };
  for (const std::string& line : lines) Report(line.c_str());
}

// Loads the target group synchronously. True only means the group was loaded; the caller then
// looks the channel up again.
bool PublicCallAutoLoad::LoadTargetGroup() {
  EngineInterface* engine = caller_->engine;
  if (engine == nullptr || !ResolveTargetPath()) return false;

  // If the pool's group is already loaded, the channel is really missing there. Autoload is then
  // turned off so later calls wait instead of trying again.
  if (engine->GetPoolGroup(record_->poolName, 0) != nullptr) {
    ReportMissingChannel();
    record_->autoLoadGroup = 0;
    return false;
  }

  // The loader channel hears of the pool name first, so that it can tell this load from the
  // ones it runs itself.
  if (Vlt_Channel* loader = engine->GetUniqueChannel(VLT_BACKGROUNDLOADER_GUID, nullptr))
    TellAutoLoadPoolName(loader, record_->poolName);
  if (engine->LoadChannelGroup(completePath_, record_->poolName) != nullptr) return true;

  Report("Couldn't autoload group");
  Report(record_->targetPath);
  Vlt_ChannelGroup* group = caller_->GetChannelGroup();
  const std::string groupFile = Text(group != nullptr ? group->GetChannelGroupFileName() : nullptr);
  Report(groupFile.c_str());
  Report(completePath_);
  // After a failed load the call no longer autoloads, so later requests wait for the channel
  // instead.
  record_->autoLoadGroup = 0;
  return false;
}

// Runs the same checks as LoadTargetGroup but hands the load to the background loader. True means
// the loader accepted it, and the caller then marks a dynamic load as pending.
bool PublicCallAutoLoad::StartBackgroundLoad() {
  EngineInterface* engine = caller_->engine;
  if (engine == nullptr || !ResolveTargetPath()) return false;

  // A loaded pool group without the channel cannot be fixed by loading it again, so dynamic
  // loading is turned off.
  if (engine->GetPoolGroup(record_->poolName, 0) != nullptr) {
    Report("Error channel not found dissabeling dynamic loading");
    record_->dynamicAutoLoadGroup = 0;
    return false;
  }

  Vlt_Channel* loader = engine->GetUniqueChannel(VLT_BACKGROUNDLOADER_GUID, nullptr);
  if (loader != nullptr && LoadInBackground(loader, completePath_, record_->poolName)) return true;

  // Without a loader the call would only wait: say so once and stop asking.
  Report(loader == nullptr ? "Couldn't load group in background: no background loader installed, "
                             "dynamic loading turned off"
                           : "Couldn't load group in background, dynamic loading turned off");
  // The target path and its resolved form follow the message, so the failed file can be found.
  Report(record_->targetPath);
  Report(completePath_);
  record_->dynamicAutoLoadGroup = 0;
  return false;
}
