// Reads a group file into a channel group: containers and the protected form are undone first,
// then the header, one record per slot, the links between the loaded channels, and the trailer.
#pragma once

#include "foundation/InternalHeader.h"

class Vlt_ChannelGroup;
class VltFileLoader;

class GroupFileReader {
 public:
  // A failed read leaves the group empty: no channel of it stays behind in a pool, a request
  // list or an engine list.
  static bool Read(Vlt_ChannelGroup* group, VltFileLoader* loader, bool useInstanceName);

 private:
  static bool ReadRecords(Vlt_ChannelGroup* group, VltFileLoader* loader, bool useInstanceName);
  // Links every channel that waits for a loaded channel, in ascending order of the target.
  static void ResolveRequests(Vlt_ChannelGroup* group);
};
