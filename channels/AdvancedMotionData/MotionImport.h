// The import path of the motion data channel: an X file goes through the outside X file import
// channel into a temporary group, the channel needed is picked out of it and copied into the
// plug-in's own channels by saving it to memory and loading the copy. Apart from the per-frame
// path; everything temporary lives only for the call.
#pragma once

#include <cstdint>

#include "Vco_AdvancedMotionData.h"

namespace motionimport {

// The file's last-write time, low and high words of the file-time form; false (and zeros) when
// the file cannot be opened for reading.
bool ReadFileTime(const char* path, uint32_t* low, uint32_t* high);

// The first channel of the file derived from the matrix interpolate set, copied into a new set
// made through the owner's engine; null when there is no import channel, the file cannot be
// imported or holds no motion.
Vco_DX8_MatrixInterpolateSet* ImportMotionKeys(Vlt_Channel* owner, const char* path);

// A new imported motion named after the file's last path component, with the file's path and
// time; null as above.
Vco_AdvancedMotionData::FileMotionSet* ImportMotion(Vlt_Channel* owner, const char* path);

// A reference skeleton from the file's first skinned character (copied with its object data and
// interpolate set); null when the file holds none.
Vco_AdvancedMotionData::ReferenceSet* ImportReference(Vlt_Channel* owner, const char* path);

// Copies the source channel into the target through its stored record in memory, with a
// load-context group of its own; the result of the target's load.
bool CopyByMemory(EngineInterface* engine, Vlt_Channel* source, Vlt_Channel* target);

}  // namespace motionimport
