/*
 * Shows an unknown tagged stream as a tree by reading tags and little-endian sizes directly,
 * without the cursor's checks. IsStream tests whether the whole data parses as blocks and markers.
 * DecodeBlocks walks the same grammar, throws on the first thing that does not fit, and recurses
 * into any block whose data passes IsStream, adding base so that nested offsets stay absolute.
 */
#include "GenericStreamDecoder.h"

#include <cstring>

#include "ByteText.h"

namespace vinspect {

namespace {

bool PrintableTag(const uint8_t* p) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = p[i];
    // Stricter than IsTagLike: only letters, digits, underscore and space count, so fewer data
    // blocks pass as nested streams.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

uint32_t SizeAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// What follows a tag at pos: a sized block whose data fits (answers its end), or a marker when
// the size would not fit but another tag or the end follows (answers pos + 4). Zero otherwise.
size_t NextBlockEnd(const uint8_t* data, size_t size, size_t pos) {
  // Callers ensure at least four bytes remain at pos, so rest cannot wrap. Example: size 12, pos 0
  // and a stored size of 4 give rest 8 and end 12.
  const size_t rest = size - pos - 4;
  if (rest >= 4) {
    const uint32_t blockSize = SizeAt(data + pos + 4);
    if (blockSize <= rest - 4) return pos + 8 + blockSize;
    // A size that does not fit may really be the next tag, so the tag counts as a marker when
    // those four bytes are printable.
    if (PrintableTag(data + pos + 4)) return pos + 4;
    return 0;
  }
  // A tag in the last four bytes is a marker; one to three bytes after a tag fit neither form.
  return rest == 0 ? pos + 4 : 0;
}

}  // namespace

bool GenericStreamDecoder::IsStream(const uint8_t* data, size_t size) {
  // Empty data is not a stream, so zero-size blocks are never recursed into.
  if (size < 4) return false;
  size_t pos = 0;
  while (pos < size) {
    if (size - pos < 4 || !PrintableTag(data + pos)) return false;
    const size_t end = NextBlockEnd(data, size, pos);
    if (end == 0) return false;
    pos = end;
  }
  return true;
}

void GenericStreamDecoder::Decode(BlockReader& reader, InspectNode& parent) {
  parent.AddNote("no decoder for this kind of stream: shown as a tree of blocks");
  DecodeBlocks(reader, parent, 0, 0);
}

void GenericStreamDecoder::DecodeBlocks(BlockReader& reader, InspectNode& parent, size_t base,
                                        int depth) {
  const uint8_t* data = reader.Data();
  const size_t size = reader.Size();
  if (size == 0) reader.Fail(base, "the data is empty");
  while (!reader.AtEnd()) {
    const size_t pos = reader.Position();
    if (reader.Remaining() < 4) reader.Fail(base + pos, "the data ends inside a tag");
    if (!PrintableTag(data + pos))
      reader.Fail(base + pos,
                  "not a tagged block stream: \"" + TagText(data + pos) + "\" is not a tag");
    const size_t end = NextBlockEnd(data, size, pos);
    // end is zero either because fewer than eight bytes remain for a size, or because the size
    // overruns and no tag follows; the two cases get different messages.
    if (end == 0 && reader.Remaining() < 8)
      reader.Fail(base + pos, "\"" + TagText(data + pos) + "\": the data ends inside its size");
    if (end == 0) {
      reader.Fail(base + pos, "\"" + TagText(data + pos) + "\": size " +
                                  std::to_string(SizeAt(data + pos + 4)) +
                                  " runs past the end of the data");
    }
    // A block whose size fits wins over the marker reading, so a marker is chosen only when the
    // next four bytes cannot be a size.
    if (end == pos + 4) {
      InspectNode marker("marker", base + pos, TagText(data + pos));
      marker.label_ = "marker";
      parent.AddChild(std::move(marker));
      reader.MoveTo(end);
      continue;
    }
    const uint32_t blockSize = SizeAt(data + pos + 4);
    InspectNode node("block", base + pos, TagText(data + pos), blockSize);
    node.label_ = "block";
    const uint8_t* blockData = data + pos + 8;
    // The inner reader sees only the block's data, so its positions start at zero and base + pos +
    // 8 maps them back to file offsets. The top call has depth 0, so at most seven levels nest
    // below it.
    if (depth + 1 < kMaxDepth && IsStream(blockData, blockSize)) {
      BlockReader inner(blockData, blockSize);
      DecodeBlocks(inner, node, base + pos + 8, depth + 1);
    } else if (blockSize > 0) {
      // Empty blocks show no bytes; e.g. a 50-byte block shows its first 32 as firstBytes.
      const uint32_t shown = blockSize < kShownBytes ? blockSize : kShownBytes;
      node.AddHex(shown < blockSize ? "firstBytes" : "bytes", blockData, shown);
    }
    parent.AddChild(std::move(node));
    reader.MoveTo(end);
  }
}

}  // namespace vinspect
