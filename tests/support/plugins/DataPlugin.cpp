// The data test plug-in: writes "TDVA" (its value) after the engine block, and with writeExtra
// a "TXTR" block that its own reader leaves for the group reader to skip.
#include <cstdio>
#include <cstring>

#include "TestDataChannel.h"

// Position 0 sets requestLink to 0. Position 1 keeps the defaults of ChildCreation.
TestDataChannel::TestDataChannel() {
  SetChannelName("Test Data");
  SetChildCreationCount(2);
  ChildCreation single;
  single.requestLink = 0;
  SetChildCreateType(single, 0);
  ChildCreation variable;
  SetChildCreateType(variable, 1);
}

bool TestDataChannel::SaveChannel(VltFileSaver* saver) {
  // The engine block comes first; if it fails, none of this type's own data is written.
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  // The value is stored little-endian. For example, 0x01020304 is written as 04 03 02 01.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  saver->SaveTag("TDVA");
  saver->SaveBlockSize(4);
  saver->SaveDataToFile(bytes, 4);
  if (writeExtra) {
    const char extra[] = "data of a newer writer";
    saver->SaveTag("TXTR");
    // sizeof includes the terminating zero, so the block is 23 bytes: 22 characters plus 1.
    saver->SaveBlockSize(sizeof(extra));
    saver->SaveDataToFile(extra, sizeof(extra));
  }
  return true;
}

bool TestDataChannel::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  // "TDVA" is optional and leaves value unchanged when it is absent. A wrong size or a failed copy
  // fails the whole load. "TXTR" is not read here.
  if (loader->GetInfoIfTag("TDVA")) {
    uint8_t bytes[4];
    if (loader->GetSizeDataBlock(false) != 4 || !loader->CopyTagDataToPointer(bytes)) return false;
    // The top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more does
    // not shift into the sign bit of an int.
    value = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                 static_cast<uint32_t>(bytes[3]) << 24);
  }
  return true;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new TestDataChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  // The same static record is rewritten on each call, and the same pointer is returned each time.
  static ChannelType type;
  std::snprintf(type.name, sizeof(type.name), "%s", "Test Data");
  type.typeGuid = grouptest::kDataType;
  type.baseGuid = grouptest::kDataType;
  return &type;
}
