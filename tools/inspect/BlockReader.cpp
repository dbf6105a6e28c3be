/*
 * Wraps the stored formats' block cursor so that every failed read becomes a thrown DecodeError
 * carrying the offset the cursor reported and a message naming the tag and what the caller wanted.
 * The read methods forward to the cursor. On failure, FailBlock turns the cursor's last
 * BlockFailure into text, and View repackages a successful read as this tool's BlockView with the
 * tag as text. No read method returns after a failure, since Fail always throws.
 */
#include "BlockReader.h"

#include "ByteText.h"
#include "DecodeError.h"

namespace vinspect {

std::string BlockReader::PeekTagText() const {
  // Callers use this only to print a tag in a message, so a short tail yields an empty text rather
  // than a failure.
  if (Remaining() < 4) return std::string();
  return TagText(Data() + Position());
}

void BlockReader::Fail(size_t offset, const std::string& message) const {
  throw DecodeError(offset, message);
}

// Each case calls Fail, which never returns, so no case runs into the next; a wrong size and no
// recorded error both end in the generic message below.
void BlockReader::FailBlock(const char* kind, const std::string& tag, const std::string& what) {
  const vcodec::BlockFailure& f = cursor_.Failure();
  const std::string size = std::to_string(f.size);
  switch (f.error) {
    case vcodec::BlockError::kEndOfData:
      Fail(f.offset,
           std::string("expected ") + kind + " \"" + tag + "\" (" + what + ") but the data ends");
    case vcodec::BlockError::kWrongTag:
      Fail(f.offset, std::string("expected ") + kind + " \"" + tag + "\" (" + what + "), found \"" +
                         PeekTagText() + "\"");
    case vcodec::BlockError::kSizeCut:
      Fail(f.offset, "\"" + tag + "\" (" + what + "): the data ends inside the size field");
    case vcodec::BlockError::kPastEnd:
      Fail(f.offset, "\"" + tag + "\" (" + what + "): size " + size +
                         " runs past the end of the data (" + std::to_string(f.remaining) +
                         " bytes left)");
    case vcodec::BlockError::kWrongSize:
    case vcodec::BlockError::kNone:
      break;
  }
  Fail(f.offset, "\"" + tag + "\" (" + what + "): unreadable");
}

// The cursor's view carries no printable tag, so the tag text the caller asked for or saw is
// stored here; data keeps pointing into the reader's buffer.
BlockView BlockReader::View(const vcodec::BlockView& block, const std::string& tag) const {
  BlockView view;
  view.offset = block.offset;
  view.tag = tag;
  view.size = block.size;
  view.data = block.data;
  return view;
}

InspectNode BlockReader::ReadMarker(const char* tag, const std::string& label) {
  // Taken before the read so the node records where the marker started.
  const size_t at = Position();
  if (!cursor_.ReadMarker(tag)) FailBlock("the marker", tag, label);
  InspectNode node("marker", at, tag);
  node.label_ = label;
  return node;
}

BlockView BlockReader::ReadBlock(const char* tag, const std::string& what) {
  vcodec::BlockView block;
  if (!cursor_.ReadBlock(tag, &block)) FailBlock("the block", tag, what);
  return View(block, tag);
}

// The size is checked only after the block is consumed, and the error names the tag's offset; e.g.
// a 5-byte block where 4 are required reports "size 5, expected 4".
BlockView BlockReader::ReadBlockExact(const char* tag, uint32_t size, const std::string& what) {
  const BlockView block = ReadBlock(tag, what);
  if (block.size != size) {
    Fail(block.offset, std::string("\"") + tag + "\" (" + what + "): size " +
                           std::to_string(block.size) + ", expected " + std::to_string(size));
  }
  return block;
}

BlockView BlockReader::ReadAnyBlock(const std::string& what) {
  // The tag is read here, before the cursor moves, so a failure message can name it; the length
  // check first keeps TagText from reading past the data.
  if (Remaining() < 4) Fail(Position(), "expected a block (" + what + ") but the data ends");
  const std::string tag = TagText(Data() + Position());
  vcodec::BlockView block;
  if (!cursor_.ReadAnyBlock(&block)) FailBlock("a block", tag, what);
  return View(block, tag);
}

BlockView BlockReader::ReadUntagged(uint32_t size, const std::string& what) {
  vcodec::BlockView block;
  if (!cursor_.ReadUntagged(size, &block)) {
    const vcodec::BlockFailure& f = cursor_.Failure();
    // Without a tag there is no wrong-tag case, so only a cut size field, a size other than the
    // one required, and a size running past the end are told apart.
    if (f.error == vcodec::BlockError::kSizeCut)
      Fail(f.offset, what + ": the data ends inside the size field");
    if (f.error == vcodec::BlockError::kWrongSize) {
      Fail(f.offset,
           what + ": size " + std::to_string(f.size) + ", expected " + std::to_string(size));
    }
    Fail(f.offset, what + ": size " + std::to_string(f.size) + " runs past the end of the data");
  }
  return View(block, std::string());
}

// Markers get no size; blocks get their data size, which excludes the eight bytes of tag and size.
InspectNode BlockNode(const BlockView& block, const std::string& label) {
  InspectNode node("block", block.offset, block.tag, block.size);
  node.label_ = label;
  return node;
}

}  // namespace vinspect
