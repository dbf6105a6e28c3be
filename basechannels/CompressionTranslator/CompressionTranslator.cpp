#include "CompressionTranslator.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "VltFileBlocks.h"

namespace {

// The uncompressed size is refused above this, and above what deflate can reach from the
// compressed size (at most 1032 to 1), so that a hostile header cannot make a huge allocation.
constexpr uint64_t kMaxOriginalSize = uint64_t{1} << 30;
constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace

CompressionTranslator::CompressionTranslator() = default;
CompressionTranslator::~CompressionTranslator() = default;

bool CompressionTranslator::Translate(Vco_FileLoaderChannel* loader) {
  if (loader == nullptr) return false;
  vcodec::FileBlockReader in(loader);
  int32_t storedOriginal = 0;
  int32_t storedPacked = 0;
  if (!in.Has("ZIOS") || !in.ReadIntExact(&storedOriginal) || !in.Has("ZINS") ||
      !in.ReadIntExact(&storedPacked) || !in.Has("ZICB"))
    return false;
  const uint32_t originalSize = static_cast<uint32_t>(storedOriginal);
  const uint32_t packedSize = static_cast<uint32_t>(storedPacked);
  // The stream block must hold exactly the announced bytes, and they must lie in the data.
  const int bufferSize = loader->GetBufferSize();
  if (bufferSize < 0 || packedSize > static_cast<uint32_t>(bufferSize) ||
      loader->GetSizeDataBlock(false) != packedSize)
    return false;
  if (originalSize > kMaxOriginalSize || originalSize > kMaxDeflateRatio * packedSize) return false;
  std::vector<uint8_t> packed(packedSize);
  if (!loader->CopyTagDataToPointer(packed.data())) return false;
  std::vector<uint8_t> original(originalSize);
  uLongf produced = originalSize;
  // uncompress never writes past produced; it fails when the stream does not end there.
  if (uncompress(original.data(), &produced, packed.data(), packedSize) != Z_OK ||
      produced != originalSize)
    return false;
  loader->SetBuffer(original.data(), originalSize, true);
  return true;
}

bool CompressionTranslator::WrapData(const void* data, uint32_t size, VltFileSaver* saver) {
  if (saver == nullptr || (data == nullptr && size > 0)) return false;
  if (size > kMaxOriginalSize) return false;
  uLongf packedSize = compressBound(size);
  std::vector<uint8_t> packed(packedSize);
  static const uint8_t kNothing = 0;
  if (compress2(packed.data(), &packedSize, size > 0 ? static_cast<const Bytef*>(data) : &kNothing,
                size, Z_BEST_COMPRESSION) != Z_OK)
    return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  out.Guid("VLTF", VLT_COMPRESSION_TRANSLATOR_GUID);
  out.Int("ZIOS", static_cast<int32_t>(size));
  out.Int("ZINS", static_cast<int32_t>(packedSize));
  out.Block("ZICB", packed.data(), packedSize);
  return true;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new CompressionTranslator(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Compression Translator", VLT_COMPRESSION_TRANSLATOR_GUID,
                           VLT_COMPRESSION_TRANSLATOR_GUID, 0);
}
