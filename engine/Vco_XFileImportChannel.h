// The X file import channel: reads a DirectX X file (text, binary or compressed) and fills a
// channel group with what it holds: first one matrix interpolate set per animation set, in file
// order, then for each mesh a skinned character with its object data channel (child 0) and a
// matrix interpolate set of the reference pose (child 1). All sets of one file number their
// bones alike: the frames depth first, or, in a file without frames, in the order the
// animations name them. Key times are in ticks of 1/4800 s.
//
// The plug-in creates the channel; callers reach it through this interface only. The order of
// the virtual operations continues Vlt_Channel's and is part of the binary interface.
#pragma once

#include "Vlt_Channel.h"

// 7D2E4B19-3A58-4C6F-9E21-B04D8A6F3C75
constexpr GUID VCO_XFILEIMPORT_GUID = {
    0x7D2E4B19, 0x3A58, 0x4C6F, {0x9E, 0x21, 0xB0, 0x4D, 0x8A, 0x6F, 0x3C, 0x75}};

class Vlt_ChannelGroup;

class Vco_XFileImportChannel : public Vlt_Channel {
 public:
  // Why the last Import failed, naming the line (text) or byte (binary); empty after success.
  virtual const char* GetLastError() = 0;  // 15
  // What the last Import left out (an animation of a frame that does not exist, skin weights
  // of a missing bone, ...); each also went to the user warning sink.
  virtual int GetWarningCount() = 0;              // 16
  virtual const char* GetWarning(int index) = 0;  // 17
  // False: only the animation sets' interpolate sets are made, no characters. Default true.
  virtual void SetCreateCharacters(bool create) = 0;  // 18
  virtual bool GetCreateCharacters() = 0;             // 19
  // What the file of the last successful Import held.
  virtual int GetFrameCount() = 0;                       // 20
  virtual int GetMeshCount() = 0;                        // 21
  virtual int GetAnimationSetCount() = 0;                // 22
  virtual const char* GetAnimationSetName(int set) = 0;  // 23
  virtual float GetTicksPerSecond() = 0;                 // 24: as the file states it
  virtual int GetVertexCount(int mesh) = 0;              // 25
  // Reads the file and adds its channels to the group. False, with the group untouched, when
  // the file cannot be read, is not a sound X file, or a channel type cannot be created.
  virtual bool Import(const char* path, Vlt_ChannelGroup* group) = 0;  // 26
};
