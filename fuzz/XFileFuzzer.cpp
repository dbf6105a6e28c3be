// The X file reader on any bytes, as the import channel and lumenar-render call it. What it
// answers as read must hold together the way the code that builds channels from it relies on
// without checking again: every index in range, every per-vertex array sized to the vertices,
// one track per bone, keys in time order. A reader that lets a broken index through traps here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "XFileReader.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

template <typename KeyList>
void RequireSorted(const KeyList& keys) {
  for (size_t k = 1; k < keys.size(); ++k) Require(!(keys[k].ticks < keys[k - 1].ticks));
}

void RequireConsistent(const xfile::FileData& data) {
  const int frames = static_cast<int>(data.frames.size());
  for (int f = 0; f < frames; ++f) {
    // Depth-first order: a parent comes before its children.
    Require(data.frames[f].parent >= -1 && data.frames[f].parent < f);
  }
  for (const xfile::Mesh& mesh : data.meshes) {
    Require(mesh.frame >= -1 && mesh.frame < frames);
    Require(mesh.positions.size() % 3 == 0);
    const size_t vertices = mesh.VertexCount();
    Require(mesh.normals.empty() || mesh.normals.size() == vertices * 3);
    Require(mesh.texCoords.empty() || mesh.texCoords.size() == vertices * 2);
    Require(mesh.triangles.size() % 3 == 0);
    for (uint32_t v : mesh.triangles) Require(v < vertices);
    Require(mesh.triangleMaterials.empty() ||
            mesh.triangleMaterials.size() == mesh.triangles.size() / 3);
    for (uint32_t m : mesh.triangleMaterials) Require(m < mesh.materials.size());
    for (const xfile::SkinWeights& skin : mesh.skin) {
      Require(skin.frame >= 0 && skin.frame < frames);
      Require(skin.vertices.size() == skin.weights.size());
      for (uint32_t v : skin.vertices) Require(v < vertices);
    }
  }
  Require(data.frames.empty() || data.animatedNames.empty());
  for (const xfile::AnimationSet& set : data.animationSets) {
    Require(set.tracks.size() == data.BoneCount());
    for (const xfile::Track& track : set.tracks) {
      RequireSorted(track.rotation);
      RequireSorted(track.scale);
      RequireSorted(track.position);
      RequireSorted(track.matrix);
    }
  }
  Require(data.ticksPerSecond > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end is seen.
  const std::vector<uint8_t> bytes(data, data + size);
  xfile::FileData file;
  const xfile::ReadResult result = xfile::ReadXFile(bytes.data(), bytes.size(), &file);
  // Every answer is either data or a reason.
  Require(result.ok || !result.error.empty());
  if (result.ok) RequireConsistent(file);
  return 0;
}
