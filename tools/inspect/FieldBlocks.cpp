/*
 * Reads the small typed blocks shared by the stream decoders. Each helper consumes one block of
 * the required size, adds a node labelled for it with its decoded value, and answers either the
 * value or whether the block was present. The Optional forms peek at the tag and read nothing when
 * it differs, but once the tag matches, a wrong size throws. TrailingBlocks and AddGuessedValue
 * show the blocks that no decoder claims.
 */
#include "FieldBlocks.h"

#include "ByteText.h"

namespace vinspect {

int32_t FieldBlocks::Int(BlockReader& r, InspectNode& parent, const char* tag, const char* label) {
  const BlockView b = r.ReadBlockExact(tag, 4, label);
  const int32_t value = vcodec::GetI32(b.data);
  parent.AddChild(BlockNode(b, label)).AddInt("value", value);
  return value;
}

bool FieldBlocks::OptionalInt(BlockReader& r, InspectNode& parent, const char* tag,
                              const char* label, int32_t* value) {
  // Only the tag decides presence: a matching tag with 8 bytes of data throws from Int instead of
  // answering false.
  if (!r.PeekTag(tag)) return false;
  const int32_t v = Int(r, parent, tag, label);
  if (value) *value = v;
  return true;
}

bool FieldBlocks::OptionalByte(BlockReader& r, InspectNode& parent, const char* tag,
                               const char* label) {
  if (!r.PeekTag(tag)) return false;
  const BlockView b = r.ReadBlockExact(tag, 1, label);
  parent.AddChild(BlockNode(b, label)).AddInt("value", b.data[0]);
  return true;
}

bool FieldBlocks::OptionalGuid(BlockReader& r, InspectNode& parent, const char* tag,
                               const char* label) {
  if (!r.PeekTag(tag)) return false;
  const BlockView b = r.ReadBlockExact(tag, 16, label);
  parent.AddChild(BlockNode(b, label)).AddGuid("value", b.data);
  return true;
}

std::string FieldBlocks::AddBlockText(const BlockView& block, InspectNode& node) {
  bool terminated = false;
  // The whole block is the field, so the text ends at the first zero or at the block's end; a
  // missing zero is noted, not fatal.
  std::string text = FieldText(block.data, block.size, &terminated);
  node.AddText("value", text);
  if (!terminated) node.AddNote("the text has no terminating zero inside the block");
  return text;
}

std::string FieldBlocks::Text(BlockReader& r, InspectNode& parent, const char* tag,
                              const char* label) {
  const BlockView b = r.ReadBlock(tag, label);
  return AddBlockText(b, parent.AddChild(BlockNode(b, label)));
}

bool FieldBlocks::OptionalText(BlockReader& r, InspectNode& parent, const char* tag,
                               const char* label) {
  if (!r.PeekTag(tag)) return false;
  Text(r, parent, tag, label);
  return true;
}

bool FieldBlocks::OptionalMarker(BlockReader& r, InspectNode& parent, const char* tag,
                                 const char* label) {
  if (!r.PeekTag(tag)) return false;
  parent.AddChild(r.ReadMarker(tag, label));
  return true;
}

bool FieldBlocks::AtWholeBlock(const BlockReader& r) {
  const uint8_t* p = r.Data() + r.Position();
  // The size is compared with what follows the eight header bytes, and the length test comes first
  // so the subtraction cannot wrap; e.g. 10 bytes left allow a size of at most 2.
  return r.Remaining() >= 8 && IsTagLike(p) && vcodec::GetU32(p + 4) <= r.Remaining() - 8;
}

void FieldBlocks::TrailingBlocks(BlockReader& r, InspectNode& parent, const char* label) {
  while (!r.AtEnd()) {
    // Anything that is not a whole block ends the decode, since the trailing bytes must still
    // parse as blocks.
    if (!AtWholeBlock(r)) {
      r.Fail(r.Position(), "the data ends inside a block, or " + std::to_string(r.Remaining()) +
                               " bytes here do not form one");
    }
    const BlockView b = r.ReadAnyBlock(label);
    AddGuessedValue(b, parent.AddChild(BlockNode(b, label)));
  }
}

void FieldBlocks::AddGuessedValue(const BlockView& block, InspectNode& node) {
  // The type of the value is guessed from the size alone: 1, 4 and 16 bytes are shown as byte, int
  // and GUID.
  if (block.size == 1) {
    node.AddInt("byte", block.data[0]);
  } else if (block.size == 4) {
    node.AddInt("int", vcodec::GetI32(block.data));
  } else if (block.size == 16) {
    node.AddGuid("guid", block.data);
  } else if (block.size >= 2 && block.data[block.size - 1] == 0) {
    bool printable = true;
    for (uint32_t i = 0; i + 1 < block.size && printable; ++i) {
      printable = block.data[i] >= 0x20 && block.data[i] < 0x7f;
    }
    if (printable) {
      node.AddText("text", FieldText(block.data, block.size));
      return;
    }
  }
  // Sizes that have a typed value get no hex; other blocks show up to 32 bytes, labelled
  // firstBytes when cut, e.g. 32 of 40.
  if (block.size != 1 && block.size != 4 && block.size != 16) {
    const uint32_t shown = block.size < 32 ? block.size : 32;
    node.AddHex(shown < block.size ? "firstBytes" : "bytes", block.data, shown);
  }
}

}  // namespace vinspect
