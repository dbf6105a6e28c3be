/*
 * Turns fixed-layout records into fields of an InspectNode, using the offsets and sizes of the
 * vcodec layout types. TextField reads text of a fixed capacity and notes when no terminating zero
 * occurs within it. ChannelType and ChildCreation share TypeFields, and PublicCallInfo embeds a
 * ChildCreation at its own offset. Each function reads at fixed offsets from p, so p must cover
 * the whole record.
 */
#include "RecordDecoder.h"

#include <string>

#include "ByteText.h"
#include "VltRecordLayout.h"

namespace vinspect {

namespace {

// The fields of a ChannelType record after its name.
void TypeFields(const uint8_t* p, InspectNode& node) {
  using L = vcodec::ChannelTypeLayout;
  // Offsets are relative to p, the start of a ChannelType record, wherever that record is
  // embedded.
  node.AddGuid("typeGuid", p + L::kTypeGuid);
  node.AddGuid("baseGuid", p + L::kBaseGuid);
  // The three version words lie at consecutive 4-byte steps from kVersion.
  node.AddIntList("version", {vcodec::GetI32(p + L::kVersion), vcodec::GetI32(p + L::kVersion + 4),
                              vcodec::GetI32(p + L::kVersion + 8)});
  node.AddIntList("reserved",
                  {vcodec::GetI32(p + L::kReserved), vcodec::GetI32(p + L::kReserved + 4)});
}

}  // namespace

void RecordDecoder::TextField(const char* name, const uint8_t* p, size_t capacity,
                              InspectNode& node) {
  bool terminated = false;
  // FieldText reports through terminated whether a zero occurred within capacity.
  node.AddText(name, FieldText(p, capacity, &terminated));
  if (!terminated) {
    node.AddNote(std::string(name) + ": no terminating zero within its " +
                 std::to_string(capacity) + " bytes");
  }
}

void RecordDecoder::ChannelType(const uint8_t* p, InspectNode& node) {
  using L = vcodec::ChannelTypeLayout;
  node.kind_ = "record";
  node.label_ = "ChannelType";
  TextField("name", p + L::kName, L::kNameBytes, node);
  TypeFields(p, node);
}

void RecordDecoder::ChildCreation(const uint8_t* p, InspectNode& node) {
  using L = vcodec::ChildCreationLayout;
  node.kind_ = "record";
  node.label_ = "ChildCreation";
  // A ChannelType is embedded at kAcceptedType: its name is read with ChannelType's name capacity
  // and its other fields through TypeFields.
  TextField("typeName", p + L::kAcceptedType, vcodec::ChannelTypeLayout::kNameBytes, node);
  TypeFields(p + L::kAcceptedType, node);
  node.AddInt("requestLink", vcodec::GetI32(p + L::kRequestLink));
  // flag and createDefaultChild are single bytes.
  node.AddInt("flag", p[L::kFlag]);
  node.AddInt("createDefaultChild", p[L::kCreateDefaultChild]);
  TextField("linkName", p + L::kLinkName, L::kLinkNameBytes, node);
  node.AddGuid("defaultChildType", p + L::kDefaultChildType);
  // The stored head reference means nothing in a file.
  node.AddInt("positionIndex", vcodec::GetI32(p + L::kPositionIndex));
}

void RecordDecoder::PublicCallInfo(const uint8_t* p, InspectNode& node) {
  using L = vcodec::PublicCallInfoLayout;
  node.kind_ = "record";
  node.label_ = "PublicCallInfo";
  TextField("channelName", p + L::kChannelName, L::kChannelNameBytes, node);
  TextField("poolName", p + L::kPoolName, L::kPoolNameBytes, node);
  TextField("targetPath", p + L::kTargetPath, L::kTargetPathBytes, node);
  node.AddInt("poolNr", vcodec::GetI32(p + L::kPoolNr));
  node.AddInt("autoLoadGroup", p[L::kAutoLoadGroup]);
  node.AddInt("dynamicAutoLoadGroup", vcodec::GetI32(p + L::kDynamicAutoLoadGroup));
  // The child's offset is the parent's offset plus the field offset, so it gives a file position.
  InspectNode position("record", node.offset_ + L::kUnresolvedPosition);
  ChildCreation(p + L::kUnresolvedPosition, position);
  // The label is set after the call because ChildCreation overwrites label_ with "ChildCreation".
  position.label_ = "unresolvedPosition (ChildCreation)";
  node.AddChild(std::move(position));
}

void RecordDecoder::ParameterInterfaceInfo(const uint8_t* p, InspectNode& node) {
  using L = vcodec::ParameterInterfaceInfoLayout;
  node.kind_ = "record";
  node.label_ = "ParameterInterfaceInfo";
  TextField("name", p + L::kName, L::kNameBytes, node);
  node.AddGuid("typeGuid", p + L::kType);
}

const char* RecordDecoder::InterfaceTypeName(int32_t value) {
  static const char* const kNames[] = {"VCO_NONE",      "VCO_PUBLIC",   "VCO_PUBLICCALL",
                                       "VCO_PARAMETER", "VCO_INDIRECT", "VCO_PUBLICINDIRECT"};
  // A value of 2 gives "VCO_PUBLICCALL", while 6 or -1 give an empty string.
  return value >= 0 && value < 6 ? kNames[value] : "";
}

}  // namespace vinspect
