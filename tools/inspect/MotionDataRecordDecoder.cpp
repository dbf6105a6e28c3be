/*
 * Decodes the record of the motion data channel through a Decoder that holds the BlockReader and a
 * callback for engine blocks. Channel reads in the record's own order: an optional reference set
 * with three nested records, then three counted lists of motions, dummy sets and groups. The lists
 * are read through List, where each round takes either a hole marker or an entry marker followed
 * by that entry's record. Nested records are read by Nested: the engine block through the
 * callback, then every following block whose tag AnimationRecordDecoder knows for the nested
 * type's GUID. All steps share the one reader, so each read starts where the previous one stopped,
 * and the order of calls is the order of the blocks.
 */
#include "MotionDataRecordDecoder.h"

#include <cstdio>

#include "AnimationRecordDecoder.h"
#include "FieldBlocks.h"
#include "MotionDataRecordFormat.h"
#include "VltBytes.h"
#include "VltText.h"

namespace vinspect {

namespace {

// The GUIDs are in text form. KnowsType matches the first one, and the others tell
// AnimationRecordDecoder which nested type's blocks Nested may take.
constexpr const char kMotionDataGuid[] = "6E2A91C4-7D3B-4F08-B1A6-2C9E0D47F513";
constexpr const char kSetGuid[] = "C8A35F10-2E97-4B6C-8D04-71F9A3E6B25D";
constexpr const char kEnvelopeGuid[] = "2C9F6A83-51E7-4D0B-A3C8-6E19F4B2D507";
constexpr const char kCharacterGuid[] = "E41B7C2D-9F36-4A85-B0D7-3C5E28A1F964";
constexpr const char kObjectDataGuid[] = "0A6D3F58-C2B1-47E9-8F4A-91D7E6B3C215";

// The Decoder keeps a reference to the reader, so it must not outlive it. Decode creates it for a
// single call only.
class Decoder {
 public:
  Decoder(BlockReader& r, MotionDataRecordDecoder::EngineBlockDecoder engineBlock)
      : r_(r), engineBlock_(engineBlock) {}

  void Channel(InspectNode& channel) {
    // The reference set is read only when its marker is present. It is followed by its engine
    // block and up to three nested records, always in this order.
    if (FieldBlocks::OptionalMarker(r_, channel, motionrecord::kReference, "reference set")) {
      InspectNode& reference = Record(channel, "reference set");
      engineBlock_(r_, reference);
      Nested(reference, motionrecord::kReferenceSet, "reference pose", kSetGuid);
      Nested(reference, motionrecord::kReferenceCharacter, "skinned character", kCharacterGuid);
      Nested(reference, motionrecord::kReferenceObjectData, "object data", kObjectDataGuid);
    }
    List(channel, motionrecord::kMotionCount, "number of motion entries", motionrecord::kMotion,
         motionrecord::kMotionHole, "motion", [this](InspectNode& node) { return Motion(node); });
    List(channel, motionrecord::kDummySetCount, "number of dummy set entries",
         motionrecord::kDummySet, motionrecord::kDummySetHole, "dummy set",
         [this](InspectNode& node) {
           // Each dummy set entry is its engine block followed by name, bone count and flags, each
           // of which may be absent.
           engineBlock_(r_, node);
           FieldBlocks::OptionalText(r_, node, motionrecord::kDummySetName, "name");
           FieldBlocks::OptionalInt(r_, node, motionrecord::kDummyCount, "number of bones");
           if (r_.PeekTag(motionrecord::kDummyFlags)) {
             const BlockView b = r_.ReadBlock(motionrecord::kDummyFlags, "bone flags");
             InspectNode& flags = node.AddChild(BlockNode(b, "bone flags, 1 for a moved bone"));
             // Each byte of the flags block becomes one integer, so a 3-byte block gives three
             // flags.
             flags.AddIntList("flags", std::vector<int64_t>(b.data, b.data + b.size));
           }
           // Dummy set entries never stop the list early.
           return true;
         });
    List(channel, motionrecord::kGroupCount, "number of group entries", motionrecord::kGroup,
         motionrecord::kGroupHole, "motion dummy group", [this](InspectNode& node) {
           engineBlock_(r_, node);
           FieldBlocks::OptionalInt(r_, node, motionrecord::kGroupMotion, "motion index");
           FieldBlocks::OptionalInt(r_, node, motionrecord::kGroupDummySet, "dummy set index");
           FieldBlocks::OptionalByte(r_, node, motionrecord::kGroupLoop, "loop flag");
           FieldBlocks::OptionalInt(r_, node, motionrecord::kGroupPriority, "priority");
           return true;
         });
  }

 private:
  // The record node starts at the reader's current position, just after its marker. It is returned
  // by reference so callers fill it in place.
  InspectNode& Record(InspectNode& parent, const std::string& label) {
    InspectNode node("record", r_.Position());
    node.label_ = label;
    return parent.AddChild(std::move(node));
  }

  // count entries, each the entry's marker and its record or the hole's marker. A round that
  // finds neither ends the list, as in the loader.
  template <class Entry>
  void List(InspectNode& channel, const char* countTag, const char* countLabel,
            const char* entryTag, const char* holeTag, const char* what, Entry entry) {
    int32_t count = 0;
    // Without the count block the list is absent, and nothing is read or noted.
    if (!FieldBlocks::OptionalInt(r_, channel, countTag, countLabel, &count)) return;
    int32_t found = 0;
    for (; found < count; ++found) {
      const std::string label = std::string(what) + " " + std::to_string(found);
      // The hole is tested first. A hole counts as one of the count entries but has no record.
      if (FieldBlocks::OptionalMarker(r_, channel, holeTag, (label + ": hole").c_str())) continue;
      // A round with neither marker ends the list short of count.
      if (!FieldBlocks::OptionalMarker(r_, channel, entryTag, label.c_str())) break;
      // An entry whose decoder returns false is still counted, and then the list stops. For count
      // 5, if entry 2 is of an unknown kind, found becomes 3.
      if (!entry(Record(channel, label))) {
        ++found;
        break;
      }
    }
    // A negative count runs no rounds, so count -1 gives the note "gives -1 entries, 0 follow".
    if (found != count) {
      channel.AddNote(std::string("\"") + countTag + "\" gives " + std::to_string(count) +
                      " entries, " + std::to_string(found) + " follow");
    }
  }

  // A motion set of one of the three kinds; false for an unknown kind, whose data the loader
  // leaves where it is.
  bool Motion(InspectNode& node) {
    // The three kind markers are tried in this order, and the first one present decides the
    // motion's kind.
    if (FieldBlocks::OptionalMarker(r_, node, motionrecord::kFileMotion, "imported motion")) {
      Nested(node, motionrecord::kFileSet, "keys", kSetGuid);
      FieldBlocks::OptionalInt(r_, node, motionrecord::kFilePathSize,
                               "size of the path with its terminator");
      if (r_.PeekTag(motionrecord::kFilePath)) {
        const BlockView b = r_.ReadBlock(motionrecord::kFilePath, "source file path");
        FieldBlocks::AddBlockText(b, node.AddChild(BlockNode(b, "source file path")));
      }
      if (r_.PeekTag(motionrecord::kFileTime)) {
        // The file time must be exactly 8 bytes and is shown as two 32-bit halves, the low half
        // first.
        const BlockView b = r_.ReadBlockExact(motionrecord::kFileTime, 8, "file time");
        InspectNode& time = node.AddChild(BlockNode(b, "last-write time of the source file"));
        time.AddInt("low", vcodec::GetU32(b.data));
        time.AddInt("high", vcodec::GetU32(b.data + 4));
      }
    } else if (FieldBlocks::OptionalMarker(r_, node, motionrecord::kLinkMotion,
                                           "motion of a linked channel")) {
      FieldBlocks::OptionalInt(r_, node, motionrecord::kLinkIndex, "rank at link position 0");
    } else if (FieldBlocks::OptionalMarker(r_, node, motionrecord::kSubsetMotion,
                                           "frame range of a motion")) {
      FieldBlocks::OptionalInt(r_, node, motionrecord::kSubsetSource, "source motion index");
      FieldBlocks::OptionalInt(r_, node, motionrecord::kSubsetStart, "start frame");
      FieldBlocks::OptionalInt(r_, node, motionrecord::kSubsetEnd, "end frame");
    } else {
      node.AddNote("a motion set of an unknown kind: the loader reports it and reads on here");
      // Returning here skips the common tail, so the envelope, name and markers of this entry stay
      // unread.
      return false;
    }
    // These optional blocks follow every known kind of motion, in this order.
    Nested(node, motionrecord::kEnvelope, "weight envelope", kEnvelopeGuid);
    FieldBlocks::OptionalText(r_, node, motionrecord::kMotionName, "name");
    Float(node, motionrecord::kLoopStart, "loop start marker");
    Float(node, motionrecord::kLoopEnd, "loop end marker");
    Float(node, motionrecord::kThirdMarker, "third marker");
    return true;
  }

  void Float(InspectNode& node, const char* tag, const char* label) {
    if (!r_.PeekTag(tag)) return;
    // A float block present with a size other than 4 bytes is rejected by ReadBlockExact. %.9g
    // prints enough significant digits to tell any two single-precision values apart.
    const BlockView b = r_.ReadBlockExact(tag, 4, label);
    InspectNode& block = node.AddChild(BlockNode(b, label));
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(vcodec::GetF32(b.data)));
    block.AddText("value", text);
  }

  // After its marker, the record of a channel of another type: its engine block, then the
  // blocks of that type's own record.
  void Nested(InspectNode& parent, const char* tag, const char* what, const char* typeGuid) {
    if (!FieldBlocks::OptionalMarker(r_, parent, tag, what)) return;
    InspectNode& record = Record(parent, what);
    engineBlock_(r_, record);
    // Blocks are taken while a whole block lies ahead and its tag is one the nested type writes.
    // The first other tag ends the nested record and returns to the caller.
    while (FieldBlocks::AtWholeBlock(r_) &&
           AnimationRecordDecoder::HasBlock(typeGuid, r_.PeekTagText())) {
      const BlockView b = r_.ReadAnyBlock("block of the nested channel");
      InspectNode& node = record.AddChild(BlockNode(b, "block of the nested channel"));
      // A known tag with the wrong shape is kept in the tree with a note rather than stopping the
      // decode.
      if (!AnimationRecordDecoder::Decode(typeGuid, b, node))
        node.AddNote("not of the shape of this channel type's block");
    }
  }

  BlockReader& r_;
  MotionDataRecordDecoder::EngineBlockDecoder engineBlock_;
};

}  // namespace

bool MotionDataRecordDecoder::KnowsType(const std::string& typeGuid) {
  // The comparison ignores case, so GUID text in either case matches.
  return vlt::EqualNoCase(typeGuid.c_str(), kMotionDataGuid);
}

void MotionDataRecordDecoder::Decode(BlockReader& r, InspectNode& channel,
                                     EngineBlockDecoder engineBlock) {
  Decoder(r, engineBlock).Channel(channel);
}

}  // namespace vinspect
