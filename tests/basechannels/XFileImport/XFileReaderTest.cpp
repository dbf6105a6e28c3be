/*
 * Tests the X file reader on fixture files and on byte streams built in the test, and checks the
 * FileData it produces. The checks cover agreement across the text, binary and compressed
 * encodings, key times turned into ticks, matrix keys and skeleton numbering. They also cover
 * warnings for references to missing frames and the exact error messages for malformed input.
 * BinaryX builds binary files token by token, and Compress wraps any uncompressed file in the
 * block-compressed layout, so one content can pass through every decoding path of ReadXFile.
 * ExpectSameContent compares floats within a relative tolerance; operator== is used where the test
 * expects exact agreement.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "XFixtures.h"

using xfile::FileData;
using xfile::ReadResult;
using xfiletest::FixtureBytes;
using xfiletest::ReadText;

namespace {

// Reading failures are recorded with EXPECT, not ASSERT, so the caller still gets whatever the
// reader left in data. The ReadResult is copied out only when a pointer is given.
FileData ReadFixture(const std::string& name, ReadResult* result = nullptr) {
  const std::vector<uint8_t> bytes = FixtureBytes(name);
  // FixtureBytes returns an empty vector when the file cannot be opened, so empty bytes name the
  // fixture that could not be found.
  EXPECT_FALSE(bytes.empty()) << name;
  FileData data;
  ReadResult read = xfiletest::ReadBytes(bytes, &data);
  EXPECT_TRUE(read.ok) << name << ": " << read.error;
  if (result != nullptr) *result = read;
  return data;
}

// Returns the first bone whose name matches, or -1 when none does.
int BoneIndex(const FileData& data, const std::string& name) {
  for (size_t i = 0; i < data.BoneCount(); ++i) {
    if (data.BoneName(i) == name) return static_cast<int>(i);
  }
  return -1;
}

// Keeps only the key times, so a track's timing can be compared in one EXPECT_EQ regardless of the
// key values.
std::vector<double> Times(const std::vector<xfile::VectorKey>& keys) {
  std::vector<double> times;
  for (const auto& key : keys) times.push_back(key.ticks);
  return times;
}

// Writes the binary encoding token by token.
class BinaryX {
 public:
  // The third character of the four-character float field picks the width: "0032" gives 4-byte
  // floats, and any other digit there, as in "0064", gives 8. The header is "xof 0303bin " plus
  // that field, 16 bytes in all. Tests may also append raw bytes to `bytes` directly.
  explicit BinaryX(const char* floatSize = "0032") : floatBytes_(floatSize[2] == '3' ? 4 : 8) {
    const std::string header = std::string("xof 0303bin ") + floatSize;
    bytes.assign(header.begin(), header.end());
  }
  // Every token code takes 2 bytes, copied from memory in host byte order.
  BinaryX& Token(uint16_t code) {
    Put(&code, 2);
    return *this;
  }
  // Name writes token 1, a 4-byte length and the characters with no terminator. String writes
  // token 2 in the same way and then token 0x14.
  BinaryX& Name(const std::string& name) { return Text(1, name); }
  BinaryX& String(const std::string& text) { return Text(2, text).Token(0x14); }
  BinaryX& Open() { return Token(0x0a); }
  BinaryX& Close() { return Token(0x0b); }
  // Ints writes token 6, a 4-byte count, then each value as 4 bytes. Floats writes token 7 and its
  // count in the same way, then 4 or 8 bytes per value according to the header's float size.
  BinaryX& Ints(std::initializer_list<uint32_t> values) {
    Token(6).Count(values.size());
    for (uint32_t v : values) Put(&v, 4);
    return *this;
  }
  BinaryX& Floats(std::initializer_list<double> values) {
    Token(7).Count(values.size());
    for (double v : values) {
      // The narrowing to float is only written in the 4-byte case. With "0064" the double goes out
      // unchanged, so a value such as 0.1 keeps double precision.
      const float f = static_cast<float>(v);
      if (floatBytes_ == 8) {
        Put(&v, 8);
      } else {
        Put(&f, 4);
      }
    }
    return *this;
  }
  std::vector<uint8_t> bytes;

 private:
  BinaryX& Text(uint16_t code, const std::string& text) {
    Token(code).Count(text.size());
    Put(text.data(), text.size());
    return *this;
  }
  // Counts and lengths are stored as 32-bit values; larger sizes would be truncated.
  BinaryX& Count(size_t n) {
    const uint32_t v = static_cast<uint32_t>(n);
    Put(&v, 4);
    return *this;
  }
  // Appends n raw bytes of memory, so multi-byte values land in host byte order.
  void Put(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  int floatBytes_;
};

// The compressed form of an uncompressed file: MSZIP blocks of `blockBytes`, each deflated with
// the previous block as its dictionary.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& file, size_t blockBytes = 32768) {
  // Copies the 16-byte header and overwrites bytes 8 to 11, the format field. A text source ('t'
  // at byte 8) gets "tzip" and anything else gets "bzip"; the float size field stays as it was.
  std::vector<uint8_t> out(file.begin(), file.begin() + 16);
  std::memcpy(out.data() + 8, file[8] == 't' ? "tzip" : "bzip", 4);
  // Next comes the 4-byte uncompressed size of the whole file, header included. For "xof 0303txt
  // 0032 Frame A { }" that size is 28, and the first block header then starts at byte 20.
  const uint32_t total = static_cast<uint32_t>(file.size());
  out.insert(out.end(), reinterpret_cast<const uint8_t*>(&total),
             reinterpret_cast<const uint8_t*>(&total) + 4);
  // Blocks start after the header and each holds at most blockBytes of plain data, the last one
  // the remainder. The 28-byte example makes one block of 12 bytes.
  for (size_t pos = 16; pos < file.size(); pos += blockBytes) {
    const size_t plain = std::min(blockBytes, file.size() - pos);
    z_stream stream{};
    // Each block is a fresh raw deflate stream, with negative window bits so no zlib header or
    // checksum is written.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // From the second block on, up to the last 32768 plain bytes before the block are set as its
    // dictionary, never reaching back into the header. With blockBytes 1000, the block at byte
    // 2016 gets the 2000 bytes from byte 16. Matches may point into that dictionary, so the reader
    // must decode the blocks in order with the same dictionary.
    if (pos > 16) {
      const size_t dictionary = std::min<size_t>(pos - 16, 32768);
      deflateSetDictionary(&stream, file.data() + pos - dictionary, static_cast<uInt>(dictionary));
    }
    // deflateBound makes the buffer large enough for one Z_FINISH call to finish the block, which
    // the EXPECT then confirms.
    std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(plain)));
    stream.next_in = const_cast<Bytef*>(file.data() + pos);
    stream.avail_in = static_cast<uInt>(plain);
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // Each block is preceded by two 16-bit sizes: the plain length, and the packed length plus 2
    // for the "CK" marker. Plain blocks must therefore fit in 16 bits, which the default 32768
    // does.
    const uint16_t sizes[2] = {static_cast<uint16_t>(plain),
                               static_cast<uint16_t>(packed.size() + 2)};
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(sizes),
               reinterpret_cast<const uint8_t*>(sizes) + 4);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

// Takes the string's characters as bytes, without a terminator.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Text files carry six decimals where binary ones carry whole floats, so the same content read
// from both agrees in every name, index and key time, and in its numbers to that precision.
bool Near(float a, float b) { return std::fabs(a - b) <= 2e-6f * std::max(1.0f, std::fabs(a)); }

// Compares n values pairwise with Near and stops at the first mismatch. It is used for 16-element
// matrices, colours and key values.
template <typename T>
bool NearAll(const T* a, const T* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!Near(a[i], b[i])) return false;
  }
  return true;
}
// The lengths must match before any element is compared, so differing vertex counts fail without
// reading past the shorter vector.
bool NearAll(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && NearAll(a.data(), b.data(), a.size());
}
// Key counts and tick times must match exactly; only the N values of each key use the tolerance.
template <int N>
bool NearKeys(const std::vector<xfile::Key<N>>& a, const std::vector<xfile::Key<N>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].ticks != b[i].ticks || !NearAll(a[i].value, b[i].value, N)) return false;
  }
  return true;
}

// An ASSERT failing here returns from this helper only: the remaining sections are skipped, but
// the calling test goes on. SCOPED_TRACE tags every failure with the label. Names, parent indices,
// triangle lists, material indices and textures are compared exactly.
void ExpectSameContent(const FileData& a, const FileData& b, const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(a.ticksPerSecond, b.ticksPerSecond);
  EXPECT_EQ(a.animatedNames, b.animatedNames);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) {
    EXPECT_EQ(a.frames[i].name, b.frames[i].name);
    EXPECT_EQ(a.frames[i].parent, b.frames[i].parent);
    EXPECT_TRUE(NearAll(a.frames[i].transform.m, b.frames[i].transform.m, 16)) << i;
  }
  ASSERT_EQ(a.meshes.size(), b.meshes.size());
  for (size_t i = 0; i < a.meshes.size(); ++i) {
    const xfile::Mesh& x = a.meshes[i];
    const xfile::Mesh& y = b.meshes[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.frame, y.frame);
    EXPECT_TRUE(NearAll(x.positions, y.positions));
    EXPECT_TRUE(NearAll(x.normals, y.normals));
    EXPECT_TRUE(NearAll(x.texCoords, y.texCoords));
    EXPECT_EQ(x.triangles, y.triangles);
    EXPECT_EQ(x.triangleMaterials, y.triangleMaterials);
    ASSERT_EQ(x.materials.size(), y.materials.size());
    for (size_t m = 0; m < x.materials.size(); ++m) {
      EXPECT_TRUE(NearAll(x.materials[m].diffuse, y.materials[m].diffuse, 4));
      EXPECT_TRUE(NearAll(x.materials[m].specular, y.materials[m].specular, 3));
      EXPECT_TRUE(Near(x.materials[m].power, y.materials[m].power));
      EXPECT_EQ(x.materials[m].texture, y.materials[m].texture);
    }
    ASSERT_EQ(x.skin.size(), y.skin.size());
    for (size_t s = 0; s < x.skin.size(); ++s) {
      EXPECT_EQ(x.skin[s].frame, y.skin[s].frame);
      EXPECT_EQ(x.skin[s].vertices, y.skin[s].vertices);
      EXPECT_TRUE(NearAll(x.skin[s].weights, y.skin[s].weights));
      EXPECT_TRUE(NearAll(x.skin[s].offset.m, y.skin[s].offset.m, 16));
    }
  }
  ASSERT_EQ(a.animationSets.size(), b.animationSets.size());
  for (size_t i = 0; i < a.animationSets.size(); ++i) {
    const xfile::AnimationSet& x = a.animationSets[i];
    const xfile::AnimationSet& y = b.animationSets[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.looping, y.looping);
    ASSERT_EQ(x.tracks.size(), y.tracks.size());
    for (size_t t = 0; t < x.tracks.size(); ++t) {
      EXPECT_TRUE(NearKeys(x.tracks[t].rotation, y.tracks[t].rotation)) << x.name << " bone " << t;
      EXPECT_TRUE(NearKeys(x.tracks[t].scale, y.tracks[t].scale)) << x.name << " bone " << t;
      EXPECT_TRUE(NearKeys(x.tracks[t].position, y.tracks[t].position)) << x.name << " bone " << t;
      EXPECT_TRUE(NearKeys(x.tracks[t].matrix, y.tracks[t].matrix)) << x.name << " bone " << t;
    }
  }
}

}  // namespace

// Each family holds one content in several encodings, and its first file is the reference the
// others are compared with.
TEST(XFileReader, EveryEncodingOfOneContentGivesTheSameData) {
  const std::vector<std::vector<std::string>> families = {
      {"test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"},
      {"wuson_walk_motion.x", "wuson_walk_motion_bin.x", "wuson_walk_motion_bzip.x"},
      {"noticks.x", "noticks_bin.x", "noticks_bzip.x", "noticks_tzip.x"}};
  for (const auto& family : families) {
    const FileData first = ReadFixture(family[0]);
    // A reference that read to no bones would match anything empty, so each family must produce at
    // least one bone.
    EXPECT_GT(first.BoneCount(), 0u) << family[0];
    for (size_t i = 1; i < family.size(); ++i) {
      ExpectSameContent(first, ReadFixture(family[i]), family[i] + " against " + family[0]);
    }
  }
  // Compression changes nothing at all: the binary file and its compressed form agree bitwise.
  EXPECT_TRUE(ReadFixture("wuson_walk_motion_bin.x") == ReadFixture("wuson_walk_motion_bzip.x"));
  EXPECT_TRUE(ReadFixture("noticks_bin.x") == ReadFixture("noticks_bzip.x"));
  // The cube carries a skinned mesh and no animation. The walk motion is the reverse, and its last
  // key lies at tick 17280.
  const FileData cube = ReadFixture("test_cube_text.x");
  ASSERT_EQ(cube.meshes.size(), 1u);
  EXPECT_FALSE(cube.meshes[0].skin.empty());
  EXPECT_TRUE(cube.animationSets.empty());
  const FileData walk = ReadFixture("wuson_walk_motion.x");
  EXPECT_TRUE(walk.meshes.empty());
  ASSERT_EQ(walk.animationSets.size(), 1u);
  EXPECT_EQ(walk.animationSets[0].HighestTick(), 17280);
}

// The reader rescales key times to 4800 ticks per second. A file at 30 per second therefore has
// its times multiplied by 4800 / 30 = 160, while the noticks fixtures report 4800 and keep their
// times (scale 1).
TEST(XFileReader, KeyTimesBecomeTicksOf4800PerSecond) {
  struct Case {
    const char* file;
    double ticksPerSecond;
    double scale;  // ticks per file tick
  };
  for (const Case& c :
       {Case{"noticks.x", 4800, 1}, Case{"noticks_tzip.x", 4800, 1}, Case{"ticks30.x", 30, 160}}) {
    const FileData data = ReadFixture(c.file);
    EXPECT_EQ(data.ticksPerSecond, c.ticksPerSecond) << c.file;
    ASSERT_EQ(data.animationSets.size(), 1u) << c.file;
    const xfile::AnimationSet& set = data.animationSets[0];
    EXPECT_EQ(set.name, "Nod");
    const int bone = BoneIndex(data, "Bone");
    ASSERT_EQ(bone, 1) << c.file;
    // Tracks are indexed by bone; bone 0 is Root, which has no keys in these files.
    EXPECT_TRUE(set.tracks[0].Empty()) << "Root has no keys";
    const xfile::Track& track = set.tracks[bone];
    ASSERT_EQ(track.rotation.size(), 2u);
    // In ticks30.x a stored time of 160 must come out as 160 * 160 = 25600 ticks.
    EXPECT_EQ(track.rotation[0].ticks, 160 * c.scale);
    EXPECT_EQ(track.rotation[1].ticks, 4960 * c.scale);
    EXPECT_EQ(Times(track.position),
              (std::vector<double>{160 * c.scale, 1000 * c.scale, 4960 * c.scale}));
    // Stored w, x, y, z for column vectors; kept x, y, z, w for row vectors (the conjugate).
    const float* q = track.rotation[1].value;
    // The value is read in x, y, z, w order, so w is element 3.
    EXPECT_EQ(q[0], 0.0f);
    EXPECT_EQ(q[1], 0.0f);
    EXPECT_FLOAT_EQ(q[2], -0.7071068f);
    EXPECT_FLOAT_EQ(q[3], 0.7071068f);
    EXPECT_EQ(track.position[2].value[2], 2.0f);
  }
}

// Both fixtures must give three matrix keys, the middle one at tick 2400. Each matrix keeps its 16
// values in place, with elements 12 to 14 holding the translation.
TEST(XFileReader, MatrixKeysKeepTheirMatrices) {
  for (const char* file : {"matrixkeys.x", "matrixkeys_t3.x"}) {
    const FileData data = ReadFixture(file);
    ASSERT_EQ(data.animationSets.size(), 1u);
    const xfile::Track& track = data.animationSets[0].tracks[BoneIndex(data, "Bone")];
    ASSERT_EQ(track.matrix.size(), 3u) << file;
    EXPECT_EQ(track.matrix[1].ticks, 2400);
    const float* m = track.matrix[1].value;
    EXPECT_EQ(m[1], 1.0f);
    EXPECT_EQ(m[4], -1.0f);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(track.matrix[2].value[0], 2.0f);
    EXPECT_EQ(track.matrix[2].value[14], 5.0f);
  }
}

// With no Frame objects, the bones are the animated names in order; each gets a track, and every
// track must have keys.
TEST(XFileReader, AnimationWithoutFramesNumbersBonesByItsAnimations) {
  const FileData data = ReadFixture("walk_anim_only.x");
  EXPECT_TRUE(data.frames.empty());
  ASSERT_EQ(data.animationSets.size(), 1u);
  ASSERT_GT(data.animatedNames.size(), 1u);
  EXPECT_EQ(data.animationSets[0].tracks.size(), data.animatedNames.size());
  for (const xfile::Track& track : data.animationSets[0].tracks) EXPECT_FALSE(track.Empty());
}

// The warning has to quote the missing name and give the line of the reference. The set is kept,
// but none of its tracks receives keys.
TEST(XFileReader, AnimationOfAMissingFrameIsSkippedWithAWarning) {
  ReadResult result;
  const FileData data = ReadFixture("badref.x", &result);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("\"NoSuchBone\""), std::string::npos) << result.warnings[0];
  EXPECT_NE(result.warnings[0].find("line 9"), std::string::npos) << result.warnings[0];
  ASSERT_EQ(data.animationSets.size(), 1u);
  for (const xfile::Track& track : data.animationSets[0].tracks) EXPECT_TRUE(track.Empty());
}

TEST(XFileReader, SkinnedCharacterWithThreeSets) {
  // This fixture has 39 frames, one mesh of 3205 vertices weighted to 37 frames, and three sets
  // whose last keys lie at ticks 4640, 17280 and, for Bind, elsewhere.
  const FileData data = ReadFixture("Testwuson.X");
  EXPECT_EQ(data.frames.size(), 39u);
  ASSERT_EQ(data.meshes.size(), 1u);
  const xfile::Mesh& mesh = data.meshes[0];
  EXPECT_EQ(mesh.VertexCount(), 3205u);
  EXPECT_EQ(mesh.skin.size(), 37u);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  EXPECT_FALSE(mesh.triangles.empty());
  ASSERT_EQ(data.animationSets.size(), 3u);
  EXPECT_EQ(data.animationSets[0].name, "Wuson_Run");
  EXPECT_EQ(data.animationSets[1].name, "Wuson_Walk");
  EXPECT_EQ(data.animationSets[2].name, "Wuson_Bind");
  EXPECT_EQ(data.animationSets[0].HighestTick(), 4640);
  EXPECT_EQ(data.animationSets[1].HighestTick(), 17280);
  // Parents come before their children: the numbering is depth first.
  for (size_t i = 0; i < data.frames.size(); ++i) EXPECT_LT(data.frames[i].parent, int(i));
  // The motion file carries the same skeleton (without the mesh's own frame) and the same Walk,
  // bone for bone by name.
  const FileData walk = ReadFixture("wuson_walk_motion.x");
  ASSERT_EQ(walk.animationSets.size(), 1u);
  EXPECT_EQ(walk.frames.size(), 38u);
  size_t compared = 0;
  for (size_t i = 0; i < walk.frames.size(); ++i) {
    const int bone = BoneIndex(data, walk.frames[i].name);
    ASSERT_GE(bone, 0) << walk.frames[i].name;
    EXPECT_TRUE(walk.animationSets[0].tracks[i] == data.animationSets[1].tracks[bone]) << bone;
    // The count of keyed tracks is checked below, so that the comparison cannot pass on empty
    // tracks alone.
    compared += !walk.animationSets[0].tracks[i].Empty();
  }
  EXPECT_GT(compared, 30u);
}

TEST(XFileReader, SkinWeightsOfMissingFramesAreLeftOutWithWarnings) {
  ReadResult result;
  // Two skin weight objects name frames the file lacks. Each yields a warning and is dropped, so
  // every kept entry refers to one of the 4 frames.
  const FileData data = ReadFixture("anim_test.x", &result);
  EXPECT_EQ(data.frames.size(), 4u);
  EXPECT_EQ(data.ticksPerSecond, 24);
  size_t skinWarnings = 0;
  for (const std::string& w : result.warnings)
    skinWarnings += w.find("skin weights") != std::string::npos;
  EXPECT_EQ(skinWarnings, 2u);
  for (const xfile::Mesh& mesh : data.meshes) {
    for (const xfile::SkinWeights& skin : mesh.skin) {
      EXPECT_GE(skin.frame, 0);
      EXPECT_LT(skin.frame, 4);
    }
  }
}

TEST(XFileReader, UnknownObjectsAreSkippedInEveryEncoding) {
  // The unknown object nests another one and a reference; in binary its float list holds the
  // bytes of '{' and '}' tokens, which only a token-aware skip passes correctly.
  const std::string text =
      "xof 0303txt 0032\n"
      "template Odd { <11111111-2222-3333-4444-555555555555> FLOAT a; [...] }\n"
      "Odd odd1 { 1.5; \"}{\"; Inner { { Root } 2; } }\n"
      "Frame Root { Odd { 3; } FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,7,8,9,1;; } }\n";
  // The text read is the reference that every binary and compressed form below must equal exactly.
  FileData fromText;
  ReadResult result = ReadText(text, &fromText);
  ASSERT_TRUE(result.ok) << result.error;

  // The bytes are a Close token (0x0b) followed by an Open token (0x0a), each 2 bytes
  // little-endian, reinterpreted as a float. The float survives the double round trip in Floats
  // unchanged, so the list carries bytes that look like braces.
  const float brace = [] {
    const uint8_t b[4] = {0x0b, 0x00, 0x0a, 0x00};
    float f;
    std::memcpy(&f, b, 4);
    return f;
  }();
  // The binary statements follow the text line by line: the template, odd1 with its floats, string
  // and nested object holding a reference, then Frame Root with an unknown child and its
  // transform.
  BinaryX binary;
  binary.Token(0x1f).Name("Odd").Open().Token(5);
  // Sixteen bytes follow token 5, the length of a GUID.
  binary.bytes.insert(binary.bytes.end(), 16, 0x11);
  binary.Token(0x2a).Name("a").Token(0x14).Close();
  binary.Name("Odd").Name("odd1").Open().Floats({1.5, brace}).String("}{");
  binary.Name("Inner").Open().Open().Name("Root").Close().Ints({2}).Close().Close();
  binary.Name("Frame").Name("Root").Open().Name("Odd").Open().Ints({3}).Close();
  binary.Name("FrameTransformMatrix")
      .Open()
      .Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1});
  binary.Close().Close();

  // The three streams are the plain binary, the compressed binary and the compressed text, and
  // each must read to data equal to the text read.
  for (const auto& bytes : {binary.bytes, Compress(binary.bytes), Compress(Bytes(text))}) {
    FileData data;
    result = xfiletest::ReadBytes(bytes, &data);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(data == fromText);
  }
  // The translation 7 in element 12 shows that the frame after the skipped objects was still read
  // completely.
  ASSERT_EQ(fromText.frames.size(), 1u);
  EXPECT_EQ(fromText.frames[0].transform.m[12], 7.0f);
}

// With the "0064" header, BinaryX writes 8-byte doubles. The text form uses a leading '+' and an
// exponent, so both number parsers are exercised.
TEST(XFileReader, DoubleFloatsInTextAndBinary) {
  BinaryX binary("0064");
  binary.Name("Frame").Name("Root").Open().Name("FrameTransformMatrix").Open();
  binary.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, -2.5e3, 3, 1}).Close().Close();
  FileData fromBinary, fromText;
  ASSERT_TRUE(xfiletest::ReadBytes(binary.bytes, &fromBinary).ok);
  ASSERT_TRUE(ReadText("xof 0303txt 0064 Frame Root { FrameTransformMatrix {"
                       "1,0,0,0,0,1,0,0,0,0,1,0,0.1,-2.5e3,+3,1;; } }",
                       &fromText)
                  .ok);
  EXPECT_TRUE(fromBinary == fromText);
  // 0.1 read as a double and then narrowed must give the same float as a direct float, and -2.5e3
  // must give -2500.
  EXPECT_EQ(fromText.frames[0].transform.m[12], 0.1f);
  EXPECT_EQ(fromText.frames[0].transform.m[13], -2500.0f);
}

TEST(XFileReader, CompressedBlocksUseThePreviousBlockAsDictionary) {
  // Many small blocks of repetitive text: each block refers back into the one before.
  std::string text = "xof 0303txt 0032\n";
  // Each of the 300 lines is over 60 characters, so the text of more than 18000 bytes is cut below
  // into more than 18 blocks of 1000 bytes.
  for (int i = 0; i < 300; ++i) {
    text += "Frame F" + std::to_string(i) + " { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0," +
            std::to_string(i) + ",0,0,1;; } }\n";
  }
  FileData plain, packed;
  ASSERT_TRUE(ReadText(text, &plain).ok);
  // Any block after the first can only be decoded with the one before it as dictionary, so a
  // reader that resets between blocks fails here.
  const ReadResult result = xfiletest::ReadBytes(Compress(Bytes(text), 1000), &packed);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(plain.frames.size(), 300u);
  EXPECT_TRUE(plain == packed);
}

TEST(XFileReader, MalformedTextNamesTheLine) {
  struct Case {
    const char* body;  // after the header line
    const char* error;
  };
  const Case cases[] = {
      {"Frame A {\n FrameTransformMatrix { 1,2,3; }\n}\n", "line 3: expected a number"},
      {"Frame A {\n", "line 3: object not closed"},
      {"\n\nFrame A { Mesh { 1; 0;0;0;; 1; 3; 0,1,2;; } }", "line 4: vertex index out of range"},
      {"Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;\n"
       " SkinWeights { \"A\"; 1; 5; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }",
       "line 3: skin vertex index out of range"},
      {"AnimationSet S { Animation { { A }\n AnimationKey { 7; 1; 0; 3; 1,1,1;;; } } }",
       "line 3: unknown key type 7"},
      {"AnimationSet S { Animation { { A }\n AnimationKey { 0; 1;\n 0; 3; 1,1,1;;; } } }",
       "line 4: key of type 0 with 3 values"},
      {"AnimTicksPerSecond { 0; }", "AnimTicksPerSecond is 0"},
      {"Frame A { \"unterminated }", "line 2: unterminated string"},
      {"Frame A <1234 { }", "line 2: unterminated GUID"},
      {"{ }", "line 2: expected an object"},
      {"Frame A B C { }", "line 2: expected { after Frame"},
      {"Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;\n"
       " MeshMaterialList { 1; 1; 4;; } }",
       "line 3: material index out of range"},
  };
  // Only a substring of the error is required, so the message may carry more text around it.
  for (const Case& c : cases) {
    FileData data;
    const ReadResult result = ReadText(std::string("xof 0303txt 0032\n") + c.body, &data);
    EXPECT_FALSE(result.ok) << c.body;
    EXPECT_NE(result.error.find(c.error), std::string::npos)
        << c.body << "\n  gave: " << result.error << "\n  expected: " << c.error;
  }
}

// Error offsets count from the start of the file, and the header fills bytes 0 to 15. In
// {1,0,1,0,0,0,'F',0x40,0} the name token takes bytes 16 and 17, its length 18 to 21 and 'F' byte
// 22, so the unknown token 64 sits at byte 23.
TEST(XFileReader, MalformedBinaryNamesTheByte) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // A four-character format gives "xof 0303", the format and "0032": 16 bytes.
  auto header = [](const char* format) { return Bytes(std::string("xof 0303") + format + "0032"); };
  auto with = [&](const char* format, std::vector<uint8_t> tail) {
    std::vector<uint8_t> b = header(format);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  // In this 28-byte file, the header takes bytes 0 to 15, the total 16 to 19, the block sizes 20
  // to 23 and "CK" 24 and 25. Byte 26 is therefore the first deflated byte, and flipping it
  // damages the block.
  std::vector<uint8_t> damaged = Compress(Bytes("xof 0303txt 0032 Frame A { }"));
  damaged[26] ^= 0xff;
  std::vector<uint8_t> shortTotal = Compress(Bytes("xof 0303txt 0032 Frame A { }"));
  // Byte 16 is the low byte of the stored total, so 28 becomes 29 while the blocks still decode to
  // 28 bytes.
  shortTotal[16] += 1;
  // In the bzip cases the total is 0x20 and the block claims 9 packed bytes with only 2 left after
  // its sizes, or "XK" in place of "CK"; the error points to byte 20, where the block header
  // begins. The last case claims 0x7fffffff bytes for a tiny input.
  const Case cases[] = {
      {Bytes("xof 0303"), "byte 0: not an X file"},
      {header("abcd"), "byte 8: unknown encoding"},
      {Bytes("xof 0303txt 0016"), "byte 12: unknown float size"},
      {with("bin ", {1, 0, 0xff, 0xff, 0, 0, 'F'}), "byte 16: name longer than the file"},
      {with("bin ", {1, 0, 1, 0, 0, 0, 'F', 7, 0, 9, 0, 0, 0, 0, 0}),
       "byte 23: list longer than the file"},
      {with("bin ", {1, 0, 1, 0, 0, 0, 'F', 0x40, 0}), "byte 23: unknown token 64"},
      {with("bin ", {1, 0, 1, 0, 0, 0, 'F', 0x0a}), "byte 23: truncated token"},
      {with("bzip", {0x20, 0, 0, 0, 4, 0, 9, 0, 'C', 'K'}), "byte 20: block longer than the file"},
      {with("bzip", {0x20, 0, 0, 0, 4, 0, 2, 0, 'X', 'K'}), "byte 20: block without CK"},
      {damaged, "damaged compressed block"},
      {shortTotal, "decompressed size differs"},
      {with("bzip", {0xff, 0xff, 0xff, 0x7f}), "decompressed size out of proportion"},
  };
  for (const Case& c : cases) {
    FileData data;
    const ReadResult result = xfiletest::ReadBytes(c.bytes, &data);
    EXPECT_FALSE(result.ok) << c.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos)
        << "gave: " << result.error << "\n  expected: " << c.error;
  }
}

TEST(XFileReader, BindKeysReproduceTheFrameTransforms) {
  // The character's "Bind" set holds one key per frame that must rebuild the frame's own
  // transform as scale, then rotation, then translation, with row vectors. This fixes how the
  // stored rotation keys are read.
  const FileData data = ReadFixture("Testwuson.X");
  ASSERT_EQ(data.animationSets.size(), 3u);
  const xfile::AnimationSet& bind = data.animationSets[2];
  // Tracks of this set are indexed like frames, and each track holds exactly one rotation key.
  for (size_t i = 0; i < data.frames.size(); ++i) {
    const xfile::Track& track = bind.tracks[i];
    ASSERT_EQ(track.rotation.size(), 1u) << i;
    const float* q = track.rotation[0].value;
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    // This is the rotation matrix of q = (x, y, z, w) in the row-vector layout. Scaling each row
    // by the scale key's matching component, 1 without scale keys, must give the upper 3x3 of the
    // frame transform.
    const float rotation[9] = {
        1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
        2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
        2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    const float* m = data.frames[i].transform.m;
    for (int row = 0; row < 3; ++row) {
      const float scale = track.scale.empty() ? 1.0f : track.scale[0].value[row];
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(scale * rotation[row * 3 + c], m[row * 4 + c], 1e-5) << data.frames[i].name;
      }
      // The single position key must equal the translation row, elements 12 to 14, within 1e-4.
      EXPECT_NEAR(track.position[0].value[row], m[12 + row], 1e-4) << data.frames[i].name;
    }
  }
}
