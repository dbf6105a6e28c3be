// The stored record of the motion data channel and of the objects nested in it, after the
// channel's engine block: which tags come in which order, and which carry a block of what size.
// A tag alone is a marker (a kind, or the announcement of a nested record that follows at once).
// Every value is little-endian; floats are stored as their 32-bit patterns; texts with their
// terminating zero.
//
//   channel:   engine block, ["ASSR" reference set], "ASWC" (4) motion count,
//              per motion "ASMS" motion record | "ASNS" (hole),
//              "ASDC" (4) dummy set count, per set "ASDS" dummy set record | "ASND",
//              "AMDC" (4) group count, per group "AMDG" group record | "AMDN"
//   reference: engine block, ["RSIS" interpolate set], ["RSSC" character], ["RSOD" object data]
//   motion:    kind marker and the kind's items, then "MSEN" envelope, "MSNA" name,
//              "MLSP", "MLEP", "MLFP" (4 each) the loop start, loop end and third markers
//     file:    "MSFS", "MSIS" interpolate set, "MSPL" (4) path size L, "MSPA" (L) path,
//              "MSTS" (8) last-write time, low word then high word
//     link:    "MSLS", "MSLN" (4) link index
//     subset:  "MSSS", "MSPI" (4) source motion, "MSSF" (4) start frame, "MSEF" (4) end frame
//   dummy set: engine block, "DSNA" name, "DSBC" (4) flag count, "DSBI" (count) one byte a bone
//   group:     engine block, "AMDM" (4) motion, "AMDD" (4) dummy set, "AMDL" (1) loop flag,
//              "AMDP" (4) priority
// Nested records (the envelope, interpolate sets, character, object data) are those channels'
// own, each starting with its engine block.
#pragma once

namespace motionrecord {

// The channel.
constexpr const char kReference[] = "ASSR";
constexpr const char kMotionCount[] = "ASWC";
constexpr const char kMotion[] = "ASMS";
constexpr const char kMotionHole[] = "ASNS";
constexpr const char kDummySetCount[] = "ASDC";
constexpr const char kDummySet[] = "ASDS";
constexpr const char kDummySetHole[] = "ASND";
constexpr const char kGroupCount[] = "AMDC";
constexpr const char kGroup[] = "AMDG";
constexpr const char kGroupHole[] = "AMDN";

// The reference set.
constexpr const char kReferenceSet[] = "RSIS";
constexpr const char kReferenceCharacter[] = "RSSC";
constexpr const char kReferenceObjectData[] = "RSOD";

// Motion sets: the kinds and their items.
constexpr const char kFileMotion[] = "MSFS";
constexpr const char kFileSet[] = "MSIS";
constexpr const char kFilePathSize[] = "MSPL";
constexpr const char kFilePath[] = "MSPA";
constexpr const char kFileTime[] = "MSTS";
constexpr const char kLinkMotion[] = "MSLS";
constexpr const char kLinkIndex[] = "MSLN";
constexpr const char kSubsetMotion[] = "MSSS";
constexpr const char kSubsetSource[] = "MSPI";
constexpr const char kSubsetStart[] = "MSSF";
constexpr const char kSubsetEnd[] = "MSEF";
// The part every kind ends with.
constexpr const char kEnvelope[] = "MSEN";
constexpr const char kMotionName[] = "MSNA";
constexpr const char kLoopStart[] = "MLSP";
constexpr const char kLoopEnd[] = "MLEP";
constexpr const char kThirdMarker[] = "MLFP";

// Dummy sets.
constexpr const char kDummySetName[] = "DSNA";
constexpr const char kDummyCount[] = "DSBC";
constexpr const char kDummyFlags[] = "DSBI";

// Groups.
constexpr const char kGroupMotion[] = "AMDM";
constexpr const char kGroupDummySet[] = "AMDD";
constexpr const char kGroupLoop[] = "AMDL";
constexpr const char kGroupPriority[] = "AMDP";

}  // namespace motionrecord
