// The compressed encodings ("tzip", "bzip") hold their body as MSZIP blocks: each block is a
// raw deflate stream whose dictionary is the previous block's output. zlib inflates them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xfile {

// `data` starts right after the 16-byte file header: the size of the whole decompressed file
// (header included), then the blocks. False with `error` naming the byte offset in the file
// when a block is damaged or the sizes disagree.
bool InflateMszip(const uint8_t* data, size_t size, std::vector<uint8_t>* body, std::string* error);

}  // namespace xfile
