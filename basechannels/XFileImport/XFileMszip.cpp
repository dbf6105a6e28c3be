/*
 * Expands the MSZIP body of a compressed X file. The stated total size is checked first, both
 * against the header size and against the most deflate could produce from this many bytes. Then
 * each block is checked and inflated in turn, using up to the last 32 KiB of output as its
 * dictionary. The result must reach exactly the stated size. Every error names a byte offset in
 * the whole file.
 */
#include "XFileMszip.h"

#include <zlib.h>

#include <algorithm>

#include "VltBytes.h"

namespace xfile {
namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kWindowBytes = 32768;

// Offsets are relative to data, which begins after the 16-byte file header, so 16 is added to give
// a position in the file.
bool Fail(size_t offset, const char* what, std::string* error) {
  *error = "byte " + std::to_string(offset + kHeaderBytes) + ": " + what;
  return false;
}

// Inflates one block into `out`, which holds exactly the block's stated size.
bool InflateBlock(const uint8_t* in, size_t inSize, const uint8_t* dictionary,
                  size_t dictionarySize, uint8_t* out, size_t outSize) {
  z_stream stream{};
  // Negative window bits select a raw deflate stream with no zlib header or checksum.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  bool ok = dictionarySize == 0 ||
            inflateSetDictionary(&stream, dictionary, static_cast<uInt>(dictionarySize)) == Z_OK;
  if (ok) {
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inSize);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(outSize);
    const int result = inflate(&stream, Z_FINISH);
    // Success needs the stream to end and the output to be filled exactly, so a block shorter or
    // longer than its stated size fails.
    ok = result == Z_STREAM_END && stream.avail_out == 0;
  }
  inflateEnd(&stream);
  return ok;
}

}  // namespace

bool InflateMszip(const uint8_t* data, size_t size, std::vector<uint8_t>* body,
                  std::string* error) {
  body->clear();
  if (size < 4) return Fail(0, "truncated compressed size", error);
  const uint32_t total = vcodec::GetU32(data);
  if (total < kHeaderBytes) return Fail(0, "compressed size smaller than the header", error);
  const size_t expected = total - kHeaderBytes;
  // A deflate block cannot expand more than about 1032 to 1; a larger claim is a lie.
  if (expected / 1032 > size) return Fail(0, "decompressed size out of proportion", error);
  body->reserve(expected);
  size_t pos = 4;
  while (pos < size) {
    if (size - pos < 6) return Fail(pos, "truncated block header", error);
    // Each block header holds the plain size, then the packed size, which counts the two CK bytes
    // before the deflate data.
    const size_t plain = vcodec::GetU16(data + pos);
    const size_t packed = vcodec::GetU16(data + pos + 2);
    if (packed < 2 || packed > size - pos - 4)
      return Fail(pos, "block longer than the file", error);
    if (data[pos + 4] != 'C' || data[pos + 5] != 'K') return Fail(pos, "block without CK", error);
    // The second test also keeps the running output within the stated total.
    if (plain > kWindowBytes || plain > expected - body->size()) {
      return Fail(pos, "block larger than stated", error);
    }
    // The first block gets no dictionary; later blocks get the last 32 KiB or less of what has
    // been inflated so far.
    const size_t dictionarySize = std::min(body->size(), kWindowBytes);
    const size_t start = body->size();
    body->resize(start + plain);
    // Taken after the resize, since the resize may move the buffer.
    const uint8_t* dictionary = body->data() + start - dictionarySize;
    if (plain > 0 && !InflateBlock(data + pos + 6, packed - 2, dictionary, dictionarySize,
                                   body->data() + start, plain)) {
      return Fail(pos, "damaged compressed block", error);
    }
    // Skips the two size fields and the packed bytes, CK included.
    pos += 4 + packed;
  }
  if (body->size() != expected)
    return Fail(pos, "decompressed size differs from the stated size", error);
  return true;
}

}  // namespace xfile
