// The group file as SaveChannelGroup writes it.
#include "groups/GroupFileWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "EngineInterface.h"
#include "PublicCallInfo.h"
#include "VltGuid.h"
#include "VltStoredRecords.h"
#include "Vlt_Channel.h"
#include "Vlt_ChannelGroup.h"
#include "groups/BlockWriter.h"

namespace {

// The reader refuses any file whose LVRS value is above its own constant, so raising this number
// makes older readers reject the new files.
constexpr int32_t kFileVersion = 57;

// Public calls and parameters carry nothing of their own type: only the engine block follows,
// announced by a marker, so that reading need not ask the type.
bool WriteChannel(vgroups::BlockWriter& out, Vlt_Channel* channel, VltFileSaver* saver) {
  const int type = channel->GetChannelInterfaceType();
  if (type == VCO_PUBLICCALL || type == VCO_PARAMETER) {
    // The marker makes the reader call the base Vlt_Channel::LoadChannel, which pairs with the
    // qualified SaveChannel below that skips any override.
    out.Marker("CHES");
    // Flushed first because the channel then writes straight to the saver, not through out.
    out.Flush();
    return channel->Vlt_Channel::SaveChannel(saver);
  }
  out.Flush();
  return channel->SaveChannel(saver);
}

}  // namespace

// The block order must match GroupFileReader: LVRS, VLTG, CGGG and CHCO; then, for each slot, CHIX
// and, if a channel is held, CHID and its body; then CHSC, CGIC, CGII and CINA.
bool GroupFileWriter::Write(Vlt_ChannelGroup* group, VltFileSaver* saver) {
  if (group == nullptr || saver == nullptr) return false;
  EngineInterface* engine = group->engine_;
  vgroups::BlockWriter out(saver);
  out.Int("LVRS", kFileVersion);
  out.Marker("VLTG");
  out.Guid("CGGG", group->uniqueGroupGuid_);
  const int slots = group->channels_.GetItemCount();
  out.Int("CHCO", slots);

  for (int i = 0; i < slots; ++i) {
    Vlt_Channel* channel = group->GetChannel(i);
    if (channel == nullptr) {
      // An empty slot still gets a record, so the reader finds one CHIX for every counted slot.
      out.Int("CHIX", -1);
      continue;
    }
    // The channel's own index number is stored, not i. The reader rejects a number that is already
    // taken or not below the file's size.
    out.Int("CHIX", channel->GetChannelIDIndexNr());
    // changeSaveIndex_ starts at -1, which no slot matches.
    if (i == group->changeSaveIndex_ && engine != nullptr) {
      // Saved as a fresh channel of the new type, in place of the real one's content.
      Vlt_Channel* fresh = engine->InitChannelFromType(group->changeSaveType_, nullptr, false);
      if (fresh != nullptr) {
        out.Guid("CHID", fresh->GetChannelType().typeGuid);
        // The swapped slot gets the new type's GUID and default content. The fresh channel lives
        // only for this write.
        WriteChannel(out, fresh, saver);
        delete fresh;
        continue;
      }
      // The real channel is then written as usual below.
      engine->showMessageBox_("Error change channel can't be initialized");
    }
    out.Guid("CHID", channel->GetChannelType().typeGuid);
    WriteChannel(out, channel, saver);
  }

  out.Int("CHSC", group->startChannel_);
  const int parameters = group->parameterInfos_.GetItemCount();
  out.Int("CGIC", parameters);
  // One fixed-size record per parameter slot; for example, 3 slots take 3 * kBytes bytes.
  std::vector<uint8_t> records(static_cast<size_t>(parameters) *
                               vcodec::ParameterInterfaceInfoLayout::kBytes);
  for (int k = 0; k < parameters; ++k) {
    const ParameterInterfaceInfo* info =
        static_cast<const ParameterInterfaceInfo*>(group->parameterInfos_.GetItem(k));
    ParameterInterfaceInfo empty;
    if (info == nullptr) {
      // An empty slot is still written, under this placeholder name, so later parameters keep
      // their positions.
      std::memcpy(empty.name, "NoInterface", sizeof("NoInterface"));
      info = &empty;
    }
    vcodec::PutParameterInterfaceInfo(
        records.data() + k * vcodec::ParameterInterfaceInfoLayout::kBytes, *info);
  }
  out.Block("CGII", records.data(), records.size());
  const char* instance = group->GetPoolName();
  // GetPoolName never returns null, so an unnamed group gets this default name.
  out.Text("CINA", instance[0] != '\0' ? instance : "No Name Instance");
  return true;
}
