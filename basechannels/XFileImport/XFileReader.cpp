/*
 * Turns the bytes of an X file into FileData in steps that ReadXFile runs in order. ReadHeader
 * picks text or binary, compression and float width from the first 16 bytes. A compressed body is
 * inflated into a buffer that must stay alive while tokens point into it. ParseBody then collects
 * raw objects that still refer to frames by name, and Validate resolves those names to indices and
 * rescales key times. A parse error stops the read, while a name that resolves to nothing only
 * drops its object and adds a warning.
 */
#include "XFileReader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "XFileMszip.h"
#include "XFileParser.h"
#include "XFileTokens.h"

namespace xfile {
namespace {

constexpr size_t kHeaderBytes = 16;

struct Header {
  bool binary = false;
  bool compressed = false;
  int floatBytes = 4;
};

// Bytes 0..3 must be "xof ", bytes 8..11 name the encoding and bytes 12..15 the float width; bytes
// 4..7 are not examined. "tzip" is compressed text and "bzip" is compressed binary.
bool ReadHeader(const uint8_t* data, size_t size, Header* header, std::string* error) {
  if (size < kHeaderBytes || std::memcmp(data, "xof ", 4) != 0) {
    *error = "byte 0: not an X file";
    return false;
  }
  const char* format = reinterpret_cast<const char*>(data + 8);
  if (std::memcmp(format, "txt ", 4) == 0) {
  } else if (std::memcmp(format, "bin ", 4) == 0) {
    header->binary = true;
  } else if (std::memcmp(format, "tzip", 4) == 0) {
    header->compressed = true;
  } else if (std::memcmp(format, "bzip", 4) == 0) {
    header->binary = header->compressed = true;
  } else {
    *error = "byte 8: unknown encoding";
    return false;
  }
  if (std::memcmp(data + 12, "0032", 4) == 0) {
    header->floatBytes = 4;
  } else if (std::memcmp(data + 12, "0064", 4) == 0) {
    header->floatBytes = 8;
  } else {
    *error = "byte 12: unknown float size";
    return false;
  }
  return true;
}

template <int N>
void ConvertTimes(std::vector<Key<N>>* keys, double factor) {
  for (Key<N>& key : *keys) key.ticks *= factor;
  std::stable_sort(keys->begin(), keys->end(),
                   [](const Key<N>& a, const Key<N>& b) { return a.ticks < b.ticks; });
}

// Names become indices, key times become ticks; what cannot be resolved is left out with a
// warning.
void Validate(RawFile* raw, FileData* out, const TokenStream& tokens) {
  std::vector<std::string>& warnings = raw->warnings;
  out->frames = std::move(raw->frames);
  std::unordered_map<std::string, int> frameIndex;
  for (size_t i = 0; i < out->frames.size(); ++i) {
    // emplace keeps the first frame of a repeated name, so skins and animations naming it always
    // bind to its earliest frame.
    frameIndex.emplace(out->frames[i].name, static_cast<int>(i));
  }

  for (RawMesh& rawMesh : raw->meshes) {
    Mesh& mesh = rawMesh.mesh;
    std::vector<SkinWeights> kept;
    // skinFrames runs parallel to mesh.skin, so entry s names the bone of skin entry s; entries
    // with an unknown frame are dropped and the rest keep their order.
    for (size_t s = 0; s < mesh.skin.size(); ++s) {
      auto found = frameIndex.find(rawMesh.skinFrames[s]);
      if (found == frameIndex.end()) {
        warnings.push_back(tokens.Where(rawMesh.where) + ": skin weights name frame \"" +
                           rawMesh.skinFrames[s] + "\" that does not exist; left out");
        continue;
      }
      mesh.skin[s].frame = found->second;
      kept.push_back(std::move(mesh.skin[s]));
    }
    mesh.skin = std::move(kept);
    out->meshes.push_back(std::move(mesh));
  }

  // A file that gives no rate gets kTicksPerSecond and factor 1. One that gives 30, with
  // kTicksPerSecond at 4800 as the reader's header states, gets factor 160, so key time 15 becomes
  // 2400.
  out->ticksPerSecond = raw->ticksPerSecond > 0 ? raw->ticksPerSecond : kTicksPerSecond;
  const double factor = kTicksPerSecond / out->ticksPerSecond;
  // A file without frames numbers its bones in the order its animations name them.
  const bool byAnimation = out->frames.empty();
  std::unordered_map<std::string, int> animatedIndex;
  if (byAnimation) {
    for (const RawAnimationSet& set : raw->sets) {
      for (const RawAnimation& animation : set.animations) {
        // Indices follow first appearance across all sets: sets naming "Hip", then "Arm", then
        // "Arm" again give Hip 0 and Arm 1.
        if (animatedIndex.emplace(animation.frameName, out->animatedNames.size()).second) {
          out->animatedNames.push_back(animation.frameName);
        }
      }
    }
  }
  const auto& bones = byAnimation ? animatedIndex : frameIndex;
  for (RawAnimationSet& rawSet : raw->sets) {
    AnimationSet set;
    set.name = std::move(rawSet.name);
    set.looping = rawSet.looping;
    // Every set gets a track slot for each bone, animated or not, so a track is found by the
    // bone's index alone.
    set.tracks.resize(out->BoneCount());
    for (RawAnimation& animation : rawSet.animations) {
      auto found = bones.find(animation.frameName);
      if (found == bones.end()) {
        warnings.push_back(tokens.Where(animation.where) + ": animation of set \"" + set.name +
                           "\" names frame \"" + animation.frameName +
                           "\" that does not exist; skipped");
        continue;
      }
      Track& track = set.tracks[found->second];
      Track& keys = animation.keys;
      ConvertTimes(&keys.rotation, factor);
      ConvertTimes(&keys.scale, factor);
      ConvertTimes(&keys.position, factor);
      ConvertTimes(&keys.matrix, factor);
      // A later animation of the same bone replaces the kinds of keys it brings.
      if (!keys.rotation.empty()) track.rotation = std::move(keys.rotation);
      if (!keys.scale.empty()) track.scale = std::move(keys.scale);
      if (!keys.position.empty()) track.position = std::move(keys.position);
      if (!keys.matrix.empty()) track.matrix = std::move(keys.matrix);
    }
    out->animationSets.push_back(std::move(set));
  }
}

}  // namespace

ReadResult ReadXFile(const uint8_t* data, size_t size, FileData* out) {
  ReadResult result;
  *out = FileData{};
  Header header;
  if (!ReadHeader(data, size, &header, &result.error)) return result;
  std::vector<uint8_t> inflated;
  const uint8_t* body = data + kHeaderBytes;
  // ReadHeader has already required at least kHeaderBytes, so this subtraction cannot wrap.
  size_t bodySize = size - kHeaderBytes;
  if (header.compressed) {
    if (!InflateMszip(body, bodySize, &inflated, &result.error)) return result;
    // inflated outlives tokens and raw, whose string views and offsets point into it.
    body = inflated.data();
    bodySize = inflated.size();
  }
  TokenStream tokens(body, bodySize, header.binary, header.floatBytes);
  RawFile raw;
  if (!ParseBody(&tokens, &raw)) {
    result.error = tokens.Error();
    // Offsets in the message count within the inflated bytes rather than the file, and the suffix
    // says so.
    if (header.compressed) result.error += " of the decompressed data";
    return result;
  }
  Validate(&raw, out, tokens);
  result.warnings = std::move(raw.warnings);
  result.ok = true;
  return result;
}

}  // namespace xfile
