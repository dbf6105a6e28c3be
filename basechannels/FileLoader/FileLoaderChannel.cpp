/*
 * Holds a whole file, or a buffer from the caller, in memory and answers the engine's tag-reading
 * calls by forwarding them to a TagStream over those bytes. The bytes live in own_ when the loader
 * has copied them. Otherwise they stay with the caller, who must keep them alive while the stream
 * reads them. LoadFile and SetBuffer replace the data and start reading from the beginning.
 * SetBufferChar copies the caller's bytes before its first write, and GetCRC runs zlib's crc32
 * over all of the data.
 */
#include "FileLoaderChannel.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/Platform.h"

namespace {

// Only the text is lowered, so the prefix must be given in lower case. A text shorter than the
// prefix fails at its terminator.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != *prefix) return false;
  }
  return true;
}

}  // namespace

FileLoaderChannel::FileLoaderChannel() : attributes_(0), blockSize_(0) {}

FileLoaderChannel::~FileLoaderChannel() = default;

void FileLoaderChannel::Clear() {
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<uint8_t>().swap(own_);
  stream_ = vcodec::TagStream();
  attributes_ = 0;
}

bool FileLoaderChannel::LoadFile(const char* fileName) {
  Clear();
  // Web addresses are not read by this loader.
  if (fileName == nullptr || *fileName == '\0' || StartsWithNoCase(fileName, "http")) return false;
  std::vector<uint8_t> bytes;
  if (!vplat::readFile(fileName, bytes)) return false;
  // Sizes and positions are 32-bit, and GetBufferSize answers an int.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  own_.swap(bytes);
  stream_ = vcodec::TagStream(own_.data(), static_cast<uint32_t>(own_.size()));
  uint32_t attributes = 0;
  // Attributes stay 0 when the platform cannot report them; the load still succeeds.
  if (vplat::fileAttributes(fileName, attributes)) attributes_ = attributes;
  return true;
}

void FileLoaderChannel::SetBlockSize(uint32_t size) { blockSize_ = size; }

void FileLoaderChannel::SetBuffer(const void* buffer, uint32_t size, bool copy) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (bytes == nullptr) size = 0;
  // Bytes inside our own copy must be copied before that copy is released.
  const bool insideOwn = bytes != nullptr && !own_.empty() && bytes >= own_.data() &&
                         bytes < own_.data() + own_.size();
  if (copy || insideOwn) {
    std::vector<uint8_t> kept(bytes, bytes + size);
    own_.swap(kept);
    stream_ = vcodec::TagStream(own_.data(), size);
  } else {
    // Without a copy the stream reads the caller's bytes in place, so they must outlive this data.
    std::vector<uint8_t>().swap(own_);
    stream_ = vcodec::TagStream(bytes, size);
  }
  // Attributes belong to a loaded file; a buffer has none.
  attributes_ = 0;
}

void* FileLoaderChannel::GetTagData() { return const_cast<uint8_t*>(stream_.GetTagData()); }

bool FileLoaderChannel::CopyTagDataToPointer(void* destination) {
  return stream_.CopyTagDataToPointer(destination);
}

bool FileLoaderChannel::CheckHeader(const char* tag, bool consume) {
  return stream_.CheckHeader(tag, consume);
}

bool FileLoaderChannel::GotoTag(const char* tag, int) { return stream_.GotoTag(tag); }

bool FileLoaderChannel::GetInfoIfTag(const char* tag) { return stream_.CheckHeader(tag, true); }

uint32_t FileLoaderChannel::GetSizeDataBlock(bool advance) {
  return stream_.GetSizeDataBlock(advance);
}

void FileLoaderChannel::ResetPosition() { stream_.Reset(); }

uint8_t* FileLoaderChannel::GetBuffer() { return const_cast<uint8_t*>(stream_.Here()); }

int FileLoaderChannel::GetBufferSize() { return static_cast<int>(stream_.Size()); }

void FileLoaderChannel::AddBufferPos(uint32_t count) { stream_.AddBufferPos(count); }

bool FileLoaderChannel::GetIfEndOfFile() { return stream_.AtEnd(); }

bool FileLoaderChannel::SkipCurrentTag() { return stream_.SkipCurrentTag(); }

void FileLoaderChannel::SetBufferChar(uint32_t index, uint8_t value) {
  const uint32_t size = stream_.Size();
  if (index >= size) return;
  // The caller's bytes are never written: the first change makes our own copy.
  if (own_.empty() || stream_.Data() != own_.data()) {
    std::vector<uint8_t> kept(stream_.Data(), stream_.Data() + size);
    own_.swap(kept);
    stream_ = vcodec::TagStream(own_.data(), size, stream_.Position());
  }
  own_[index] = value;
}

int FileLoaderChannel::GetCRC() {
  // zlib's starting value. Empty data returns it unchanged, which is 0.
  const uLong crc = crc32(0L, Z_NULL, 0);
  if (stream_.Size() == 0) return static_cast<int>(crc);
  // A checksum above INT32_MAX comes back as a negative int.
  return static_cast<int>(static_cast<uint32_t>(crc32(crc, stream_.Data(), stream_.Size())));
}

uint32_t FileLoaderChannel::GetAttributes() { return attributes_; }

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new FileLoaderChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "File Loader", VLT_FILELOADER_GUID, VLT_FILELOADER_GUID, 0);
}
