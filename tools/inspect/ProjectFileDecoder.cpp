/*
 * Decodes the body of a project file as a fixed sequence of blocks. It reads the required version,
 * then an optional start group, lowest engine version and keep-running marker, then the dependency
 * list and the support library list, and finally any leftover blocks. Notes flag values the engine
 * treats specially. DecodeDependency and DecodeSupportLibrary each read one list entry, and both
 * finish through DecodeAttachedCopy with their own three tags.
 */
#include "ProjectFileDecoder.h"

#include <string>

#include "ByteText.h"
#include "FieldBlocks.h"

namespace vinspect {

void ProjectFileDecoder::Decode(BlockReader& r, InspectNode& parent) {
  // The LSPT tag that identified the file is itself the first block, an integer.
  FieldBlocks::Int(r, parent, "LSPT", "editor version");
  if (r.PeekTag("LSGR")) {
    FieldBlocks::Text(r, parent, "LSGR", "start group");
    // Text appends the block's node last, so back() is the start group just read.
    InspectNode& start = parent.children_.back();
    // A 399-byte start group block passes, while one of 400 bytes gets the note.
    if (start.size_ >= 400) {
      start.AddNote("400 bytes or more: the engine leaves the start group name empty");
    }
  }
  int32_t needed = 0;
  if (FieldBlocks::OptionalInt(r, parent, "LHPV", "lowest engine version", &needed) &&
      needed > 57) {
    // OptionalInt has just appended the version node, so the note lands on it. A value of 58 gets
    // the note, and 57 does not.
    parent.children_.back().AddNote("newer than engine version 57: the engine refuses the project");
  }
  FieldBlocks::OptionalMarker(r, parent, "LFKR", "keep the application running");

  int32_t count = 0;
  const bool listed =
      FieldBlocks::OptionalInt(r, parent, "LDDC", "number of dependency entries", &count);
  if (listed) {
    // A negative or zero count reads no entries.
    for (int32_t i = 0; i < count; ++i) {
      // For count 5, if neither tag opens entry 2, the note says that entries 2 to 4 hold nothing,
      // and the loop stops.
      if (!r.PeekTag("LFDB") && !r.PeekTag("LNDB")) {
        // The engine reads nothing for such an entry, and so nothing for those after it.
        parent.AddNote("dependency entries " + std::to_string(i) + " to " +
                       std::to_string(count - 1) + " hold nothing");
        break;
      }
      InspectNode node("entry", r.Position());
      node.label_ = "dependency " + std::to_string(i);
      DecodeDependency(r, parent.AddChild(std::move(node)));
    }
  }
  // Without "LDDC" the engine reads no further, not even the support libraries.
  if (listed &&
      FieldBlocks::OptionalInt(r, parent, "LDGC", "number of support library entries", &count)) {
    // count is reused here and now holds the support library count.
    for (int32_t i = 0; i < count; ++i) {
      if (!r.PeekTag("LDFF") && !r.PeekTag("LDDF")) {
        parent.AddNote("support library entries " + std::to_string(i) + " to " +
                       std::to_string(count - 1) + " hold nothing");
        break;
      }
      InspectNode node("entry", r.Position());
      node.label_ = "support library " + std::to_string(i);
      DecodeSupportLibrary(r, parent.AddChild(std::move(node)));
    }
  }
  // Whatever follows the lists is shown as trailing blocks.
  FieldBlocks::TrailingBlocks(r, parent, "block after the project, not read by the engine");
}

void ProjectFileDecoder::DecodeDependency(BlockReader& r, InspectNode& entry) {
  // An LFDB marker makes an empty entry, and nothing more belongs to it.
  if (FieldBlocks::OptionalMarker(r, entry, "LFDB", "entry without content")) return;
  // Otherwise an LNDB block of exactly 16 bytes must follow, holding the type's GUID.
  const BlockView type = r.ReadBlockExact("LNDB", 16, "channel type");
  entry.AddChild(BlockNode(type, "channel type")).AddGuid("value", type.data);
  // Two untagged fields follow the GUID: three 32-bit version words in 12 bytes, then a 4-byte
  // checksum.
  const BlockView version = r.ReadUntagged(12, "minimum version words");
  InspectNode node("untagged", version.offset, std::string(), version.size);
  node.label_ = "minimum version";
  node.AddIntList("value", {vcodec::GetI32(version.data), vcodec::GetI32(version.data + 4),
                            vcodec::GetI32(version.data + 8)});
  entry.AddChild(std::move(node));
  const BlockView crc = r.ReadUntagged(4, "library checksum");
  InspectNode sum("untagged", crc.offset, std::string(), crc.size);
  sum.label_ = "library checksum";
  sum.AddHex("value", crc.data, 4);
  // The checksum is shown both as raw bytes and as a 32-bit unsigned value.
  sum.AddInt("uint", vcodec::GetU32(crc.data));
  entry.AddChild(std::move(sum));
  DecodeAttachedCopy(r, entry, "LCAN", "LCAS", "LCAF");
}

void ProjectFileDecoder::DecodeSupportLibrary(BlockReader& r, InspectNode& entry) {
  if (FieldBlocks::OptionalMarker(r, entry, "LDFF", "entry without content")) return;
  FieldBlocks::Text(r, entry, "LDDF", "library name");
  if (r.PeekTag("LCRC")) {
    // The LCRC checksum is optional but, when present, must be exactly 4 bytes.
    const BlockView b = r.ReadBlockExact("LCRC", 4, "library checksum");
    InspectNode& sum = entry.AddChild(BlockNode(b, "library checksum (not checked)"));
    sum.AddHex("value", b.data, 4);
  }
  DecodeAttachedCopy(r, entry, "LDLN", "LDLS", "LDLF");
}

void ProjectFileDecoder::DecodeAttachedCopy(BlockReader& r, InspectNode& entry, const char* nameTag,
                                            const char* sizeTag, const char* bytesTag) {
  // The name block gates the copy. Without it, neither the size nor the bytes are read.
  if (!FieldBlocks::OptionalText(r, entry, nameTag, "attached copy: file name")) return;
  // The size stays -1 when its block is absent. Since a block's size is never negative, the bytes
  // then always get the mismatch note.
  int32_t size = -1;
  FieldBlocks::OptionalInt(r, entry, sizeTag, "attached copy: byte size", &size);
  if (r.PeekTag(bytesTag)) {
    const BlockView b = r.ReadBlock(bytesTag, "attached copy: bytes");
    InspectNode& bytes = entry.AddChild(BlockNode(b, "attached copy: bytes"));
    // A size block giving 100 with a bytes block of 96 gets the note.
    if (static_cast<int64_t>(b.size) != size) {
      bytes.AddNote("the size differs from \"" + std::string(sizeTag) +
                    "\": the engine takes the copy as absent");
    }
  }
}

}  // namespace vinspect
