// The field-by-field little-endian encoding of the fixed records that files store byte for byte,
// after the layouts of VltRecordLayout.h. The in-memory structs carry pointers and padding that
// differ between builds, so a record is never copied as memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PublicCallInfo.h"
#include "VltBytes.h"
#include "VltRecordLayout.h"

namespace vcodec {

// A fixed text field: written up to its terminator with the rest zeroed, so that whatever the
// memory held after the text never reaches the file; read back always terminated.
inline void PutTextField(uint8_t* out, const char* text, size_t size) {
  size_t n = 0;
  while (text != nullptr && n < size && text[n] != '\0') ++n;
  if (n != 0) std::memcpy(out, text, n);
  std::memset(out + n, 0, size - n);
}

inline void GetTextField(const uint8_t* in, char* text, size_t size) {
  std::memcpy(text, in, size);
  text[size - 1] = '\0';
}

inline void PutChannelType(uint8_t* out, const ChannelType& type) {
  using L = ChannelTypeLayout;
  PutTextField(out + L::kName, type.name, L::kNameBytes);
  PutGuid(out + L::kTypeGuid, type.typeGuid);
  PutGuid(out + L::kBaseGuid, type.baseGuid);
  for (int i = 0; i < 3; ++i) PutI32(out + L::kVersion + 4 * i, type.version[i]);
  for (int i = 0; i < 2; ++i) PutI32(out + L::kReserved + 4 * i, type.reserved[i]);
}

inline void GetChannelType(const uint8_t* in, ChannelType* type) {
  using L = ChannelTypeLayout;
  GetTextField(in + L::kName, type->name, sizeof(type->name));
  type->typeGuid = GetGuid(in + L::kTypeGuid);
  type->baseGuid = GetGuid(in + L::kBaseGuid);
  for (int i = 0; i < 3; ++i) type->version[i] = GetI32(in + L::kVersion + 4 * i);
  for (int i = 0; i < 2; ++i) type->reserved[i] = GetI32(in + L::kReserved + 4 * i);
}

// The head reference is written as zero and comes back as none: it only means something in the
// memory of the channel that owns the position.
inline void PutChildCreation(uint8_t* out, const ChildCreation& creation) {
  using L = ChildCreationLayout;
  PutChannelType(out + L::kAcceptedType, creation.acceptedType);
  PutI32(out + L::kRequestLink, creation.requestLink);
  out[L::kFlag] = creation.flag;
  out[L::kCreateDefaultChild] = creation.createDefaultChild;
  PutTextField(out + L::kLinkName, creation.linkName, L::kLinkNameBytes);
  std::memset(out + L::kLinkName + L::kLinkNameBytes, 0,
              L::kDefaultChildType - L::kLinkName - L::kLinkNameBytes);
  PutGuid(out + L::kDefaultChildType, creation.defaultChildType);
  PutU32(out + L::kHead, 0);
  PutI32(out + L::kPositionIndex, creation.positionIndex);
}

inline void GetChildCreation(const uint8_t* in, ChildCreation* creation) {
  using L = ChildCreationLayout;
  GetChannelType(in + L::kAcceptedType, &creation->acceptedType);
  creation->requestLink = GetI32(in + L::kRequestLink);
  creation->flag = in[L::kFlag];
  creation->createDefaultChild = in[L::kCreateDefaultChild];
  GetTextField(in + L::kLinkName, creation->linkName, sizeof(creation->linkName));
  creation->defaultChildType = GetGuid(in + L::kDefaultChildType);
  creation->head = nullptr;
  creation->positionIndex = GetI32(in + L::kPositionIndex);
}

inline void PutPublicCallInfo(uint8_t* out, const PublicCallInfo& info) {
  using L = PublicCallInfoLayout;
  PutTextField(out + L::kChannelName, info.channelName, L::kChannelNameBytes);
  PutTextField(out + L::kPoolName, info.poolName, L::kPoolNameBytes);
  PutTextField(out + L::kTargetPath, info.targetPath, L::kTargetPathBytes);
  PutI32(out + L::kPoolNr, info.poolNr);
  out[L::kAutoLoadGroup] = info.autoLoadGroup;
  std::memset(out + L::kAutoLoadGroup + 1, 0, 3);
  PutI32(out + L::kDynamicAutoLoadGroup, info.dynamicAutoLoadGroup);
  PutChildCreation(out + L::kUnresolvedPosition, info.unresolvedPosition);
}

inline void GetPublicCallInfo(const uint8_t* in, PublicCallInfo* info) {
  using L = PublicCallInfoLayout;
  GetTextField(in + L::kChannelName, info->channelName, sizeof(info->channelName));
  GetTextField(in + L::kPoolName, info->poolName, sizeof(info->poolName));
  GetTextField(in + L::kTargetPath, info->targetPath, sizeof(info->targetPath));
  info->poolNr = GetI32(in + L::kPoolNr);
  info->autoLoadGroup = in[L::kAutoLoadGroup];
  info->dynamicAutoLoadGroup = GetI32(in + L::kDynamicAutoLoadGroup);
  GetChildCreation(in + L::kUnresolvedPosition, &info->unresolvedPosition);
}

inline void PutParameterInterfaceInfo(uint8_t* out, const ParameterInterfaceInfo& info) {
  using L = ParameterInterfaceInfoLayout;
  PutTextField(out + L::kName, info.name, L::kNameBytes);
  PutGuid(out + L::kType, info.type);
}

inline void GetParameterInterfaceInfo(const uint8_t* in, ParameterInterfaceInfo* info) {
  using L = ParameterInterfaceInfoLayout;
  GetTextField(in + L::kName, info->name, sizeof(info->name));
  info->type = GetGuid(in + L::kType);
}

}  // namespace vcodec
