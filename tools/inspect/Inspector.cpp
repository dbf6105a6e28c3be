/*
 * Recognises a stored file by its first four bytes and decodes it into an InspectNode tree.
 * Inspect resets the per-file state and runs DecodeStream inside a try block, turning a
 * DecodeError or bad_alloc into the result's error fields. DecodeStream records the kind on the
 * parent node and dispatches to that kind's decoder. The container and group decoders receive this
 * Inspector and the depth, so they can call DecodeStream again on inner data. Across those nested
 * calls they share incomplete_ and translated_ through MarkIncomplete and ChargeTranslated.
 */
#include "Inspector.h"

#include <cstdio>
#include <cstring>

#include "BlockReader.h"
#include "ByteText.h"
#include "ChannelListDecoder.h"
#include "ContainerDecoder.h"
#include "DecodeError.h"
#include "GenericStreamDecoder.h"
#include "GroupFileDecoder.h"
#include "PayloadArchiveDecoder.h"
#include "ProjectFileDecoder.h"

namespace vinspect {

// With errorOffset 12, an empty context and the message "bad tag", this gives "offset 12 (0xc):
// bad tag".
std::string InspectResult::ErrorText() const {
  // 64 bytes are enough: the fixed words plus at most 20 decimal and 16 hex digits come to 48
  // characters and the terminator.
  char where[64];
  std::snprintf(where, sizeof where, "offset %llu (0x%llx)",
                static_cast<unsigned long long>(errorOffset),
                static_cast<unsigned long long>(errorOffset));
  std::string text = where;
  if (!errorContext.empty()) text += " " + errorContext;
  return text + ": " + errorMessage;
}

FileKind Inspector::DetectKind(const uint8_t* data, size_t size) {
  // Fewer than four bytes cannot hold a tag, so such data goes to the generic path, which reports
  // it.
  if (size < 4) return FileKind::Unknown;
  auto is = [data](const char* tag) { return std::memcmp(data, tag, 4) == 0; };
  if (is("VLTF")) return FileKind::Container;
  if (is("CHEV")) return FileKind::ChannelList;
  if (is("LVRS") || is("VLTG") || is("__3_")) return FileKind::GroupFile;
  if (is("LSPT")) return FileKind::ProjectFile;
  // A program carrying an archive starts with the program's own bytes.
  if (PayloadArchiveDecoder::Carries(data, size)) return FileKind::LauncherArchive;
  return FileKind::Unknown;
}

const char* Inspector::KindName(FileKind kind) {
  switch (kind) {
    case FileKind::Container:
      return "container";
    case FileKind::GroupFile:
      return "group file";
    case FileKind::ChannelList:
      return "channel list";
    case FileKind::ProjectFile:
      return "project file";
    case FileKind::LauncherArchive:
      return "launcher archive";
    case FileKind::Unknown:
      break;
  }
  // Unknown, like any value not listed above, is named as a plain tagged stream.
  return "tagged stream";
}

// The sum only grows within one Inspect call. For example, two containers of 600 MiB each make
// 1200 MiB on the second charge, which exceeds the 1 GiB limit and returns false.
bool Inspector::ChargeTranslated(uint64_t bytes) {
  translated_ += bytes;
  return translated_ <= kMaxTranslatedBytes;
}

void Inspector::DecodeStream(const uint8_t* data, size_t size, InspectNode& parent, int depth) {
  BlockReader reader(data, size);
  const FileKind kind = DetectKind(data, size);
  parent.AddText("kind", KindName(kind));
  switch (kind) {
    case FileKind::Container:
      ContainerDecoder::Decode(reader, parent, *this, depth);
      return;
    case FileKind::GroupFile:
      GroupFileDecoder::Decode(reader, parent, *this, depth);
      return;
    case FileKind::ChannelList:
      ChannelListDecoder::Decode(reader, parent);
      return;
    case FileKind::ProjectFile:
      ProjectFileDecoder::Decode(reader, parent);
      return;
    case FileKind::LauncherArchive:
      PayloadArchiveDecoder::Decode(data, size, parent);
      return;
    case FileKind::Unknown:
      break;
  }
  // Only data of Unknown kind reaches here. An empty input and one of 1 to 3 bytes get their own
  // messages before the generic decoder sees them.
  if (size == 0) reader.Fail(0, "the data is empty");
  if (size < 4) reader.Fail(0, "the data is too short to hold a tag");
  GenericStreamDecoder::Decode(reader, parent);
}

InspectResult Inspector::Inspect(const uint8_t* data, size_t size) {
  // Both are reset so one Inspector can inspect several files in turn.
  incomplete_ = false;
  translated_ = 0;
  InspectResult result;
  // The root spans the whole input, from offset 0 for size bytes.
  result.root = InspectNode("file", 0, std::string(), static_cast<int64_t>(size));
  result.root.label_ = "file";
  try {
    DecodeStream(data, size, result.root, 0);
  } catch (const DecodeError& e) {
    result.ok = false;
    result.errorOffset = e.offset_;
    result.errorMessage = e.what();
    result.errorContext = e.context_;
  } catch (const std::bad_alloc&) {
    result.ok = false;
    result.errorMessage = "out of memory";
  }
  // incomplete is copied even after an error.
  result.incomplete = incomplete_;
  return result;
}

}  // namespace vinspect
