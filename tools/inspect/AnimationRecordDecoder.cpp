/*
 * Decodes the blocks of animation records whose layouts animrecord::kRecords lists by type GUID.
 * Find matches a GUID against that table; KnowsType and HasBlock only query the table, while
 * Decode picks the layout whose tag matches the block and writes its fields into the node. A text
 * layout becomes one text field; a fixed layout must fill the block exactly, and a repeated one
 * must split it into whole entries, each added as a child node.
 */
#include "AnimationRecordDecoder.h"

#include <cstdio>
#include <cstring>

#include "AnimationRecordFormat.h"
#include "ByteText.h"

namespace vinspect {

namespace {

const animrecord::RecordOfType* Find(const std::string& typeGuid) {
  for (const animrecord::RecordOfType& r : animrecord::kRecords) {
    // Lengths must match before any character is compared.
    if (typeGuid.size() != std::strlen(r.typeGuid)) continue;
    bool same = true;
    for (size_t i = 0; i < typeGuid.size() && same; ++i) {
      char c = typeGuid[i];
      // Only the input's letters a-z are upper-cased; the table's GUID is compared as stored.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == r.typeGuid[i];
    }
    if (same) return &r;
  }
  return nullptr;
}

// Sum of the field sizes with no padding, matching how AddEntry reads the fields back to back.
size_t EntrySize(const animrecord::BlockLayout& layout) {
  size_t size = 0;
  for (size_t i = 0; i < layout.fieldCount; ++i)
    size += animrecord::FieldSize(layout.fields[i].kind);
  return size;
}

// One entry's fields; floats as their shortest exact decimal text.
void AddEntry(const animrecord::BlockLayout& layout, const uint8_t* p, InspectNode& node) {
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const animrecord::Field& f = layout.fields[i];
    // Byte fields take one byte; every other kind is read as four little-endian bytes.
    if (f.kind == animrecord::FieldKind::Byte) {
      node.AddInt(f.name, *p);
      p += 1;
      continue;
    }
    // Example: bytes 01 02 00 00 give 0x0201, which is 513.
    const uint32_t bits = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    p += 4;
    if (f.kind == animrecord::FieldKind::U32) {
      node.AddInt(f.name, bits);
    } else if (f.kind == animrecord::FieldKind::I32) {
      node.AddInt(f.name, static_cast<int32_t>(bits));
    } else {
      float value;
      std::memcpy(&value, &bits, 4);
      char text[32];
      // %.9g prints nine significant digits, enough to give the same float back; 0.1f prints as
      // 0.100000001.
      std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
      node.AddText(f.name, text);
    }
  }
}

}  // namespace

bool AnimationRecordDecoder::KnowsType(const std::string& typeGuid) {
  return Find(typeGuid) != nullptr;
}

bool AnimationRecordDecoder::HasBlock(const std::string& typeGuid, const std::string& tag) {
  const animrecord::RecordOfType* record = Find(typeGuid);
  if (record == nullptr) return false;
  for (size_t b = 0; b < record->blockCount; ++b)
    if (tag == record->blocks[b]->tag) return true;
  return false;
}

bool AnimationRecordDecoder::Decode(const std::string& typeGuid, const BlockView& block,
                                    InspectNode& node) {
  const animrecord::RecordOfType* record = Find(typeGuid);
  if (record == nullptr) return false;
  for (size_t b = 0; b < record->blockCount; ++b) {
    const animrecord::BlockLayout& layout = *record->blocks[b];
    // The first layout with this tag decides; a size mismatch there returns false without trying
    // later layouts.
    if (block.tag != layout.tag) continue;
    // Text blocks skip the size checks; FieldText renders the raw bytes.
    if (layout.text) {
      node.label_ = std::string(record->typeName) + ": " + layout.label;
      node.AddText("text", FieldText(block.data, block.size));
      return true;
    }
    const size_t entry = EntrySize(layout);
    // Example: a repeated layout with 9-byte entries accepts 0, 9 or 18 bytes but not 10; a fixed
    // one accepts only 9.
    if (layout.repeated ? block.size % entry != 0 : block.size != entry) return false;
    node.label_ = std::string(record->typeName) + ": " + layout.label;
    if (!layout.repeated) {
      AddEntry(layout, block.data, node);
      return true;
    }
    node.AddInt("count", static_cast<int64_t>(block.size / entry));
    for (size_t i = 0; i * entry < block.size; ++i) {
      // Each child carries its own offset, the block's data offset plus i whole entries.
      InspectNode item("record", block.DataOffset() + i * entry);
      item.label_ = "entry " + std::to_string(i);
      AddEntry(layout, block.data + i * entry, item);
      node.AddChild(std::move(item));
    }
    return true;
  }
  // Reached when no layout of the known type has the block's tag.
  return false;
}

}  // namespace vinspect
