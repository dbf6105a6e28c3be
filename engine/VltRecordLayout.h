// The one table of the layouts of the fixed records that files store byte for byte: where each
// field starts and how many bytes it takes. Integers are little-endian 32-bit (VltBytes.h).
//
// Header-only and free of the engine: a reader that only decodes bytes (the inspector) uses it
// without linking the engine.
#pragma once

#include <cstddef>

namespace vcodec {

// Offsets and sizes of each record's fields.
struct ChannelTypeLayout {
  static constexpr size_t kName = 0, kNameBytes = 80;
  static constexpr size_t kTypeGuid = 80;
  static constexpr size_t kBaseGuid = 96;
  static constexpr size_t kVersion = 112;   // three 32-bit integers
  static constexpr size_t kReserved = 124;  // two 32-bit integers
  static constexpr size_t kBytes = 132;
};

struct ChildCreationLayout {
  static constexpr size_t kAcceptedType = 0;  // a ChannelType record
  static constexpr size_t kRequestLink = 132;
  static constexpr size_t kFlag = 136;
  static constexpr size_t kCreateDefaultChild = 137;
  static constexpr size_t kLinkName = 138, kLinkNameBytes = 99;
  static constexpr size_t kDefaultChildType = 240;  // after three bytes of padding
  static constexpr size_t kHead = 256;              // a memory reference: zero in a file
  static constexpr size_t kPositionIndex = 260;
  static constexpr size_t kBytes = 264;
};

struct PublicCallInfoLayout {
  static constexpr size_t kChannelName = 0, kChannelNameBytes = 80;
  static constexpr size_t kPoolName = 80, kPoolNameBytes = 80;
  static constexpr size_t kTargetPath = 160, kTargetPathBytes = 260;
  static constexpr size_t kPoolNr = 420;
  static constexpr size_t kAutoLoadGroup = 424;  // then three bytes of padding
  static constexpr size_t kDynamicAutoLoadGroup = 428;
  static constexpr size_t kUnresolvedPosition = 432;  // a ChildCreation record
  static constexpr size_t kBytes = 696;
};

struct ParameterInterfaceInfoLayout {
  static constexpr size_t kName = 0, kNameBytes = 40;
  static constexpr size_t kType = 40;
  static constexpr size_t kBytes = 56;
};

}  // namespace vcodec
