/*
 * Gives the imported data types their equality, member by member down through nested vectors and
 * structs. It also finds the latest key time of an animation set. Fixed float arrays are compared
 * through Same, while float vectors use the vectors' own ==.
 */
#include "XFileData.h"

#include <algorithm>
#include <cstring>

namespace xfile {
namespace {

// Compares raw bytes, so two arrays are equal only when every bit matches: an identical NaN equals
// itself, while 0.0 and -0.0 differ. N comes from both array types, so arrays of different lengths
// do not compile.
template <size_t N>
bool Same(const float (&a)[N], const float (&b)[N]) {
  return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

bool Matrix::operator==(const Matrix& o) const { return Same(m, o.m); }

bool Frame::operator==(const Frame& o) const {
  return name == o.name && parent == o.parent && transform == o.transform;
}

bool SkinWeights::operator==(const SkinWeights& o) const {
  return frame == o.frame && vertices == o.vertices && weights == o.weights && offset == o.offset;
}

bool Material::operator==(const Material& o) const {
  return Same(diffuse, o.diffuse) && power == o.power && Same(specular, o.specular) &&
         Same(emissive, o.emissive) && texture == o.texture;
}

bool Mesh::operator==(const Mesh& o) const {
  return name == o.name && frame == o.frame && positions == o.positions && normals == o.normals &&
         texCoords == o.texCoords && triangles == o.triangles &&
         triangleMaterials == o.triangleMaterials && materials == o.materials && skin == o.skin;
}

template <int N>
bool Key<N>::operator==(const Key& o) const {
  return ticks == o.ticks && Same(value, o.value);
}
// The operator is defined here and not in the header, so the three sizes behind the key aliases
// are instantiated explicitly; any other N would not link.
template struct Key<3>;
template struct Key<4>;
template struct Key<16>;

bool Track::operator==(const Track& o) const {
  return rotation == o.rotation && scale == o.scale && position == o.position && matrix == o.matrix;
}

double AnimationSet::HighestTick() const {
  // Each track's lists are sorted by time, so a list's last key is its latest. A set with no keys
  // at all gives 0.
  double highest = 0;
  for (const Track& track : tracks) {
    if (!track.rotation.empty()) highest = std::max(highest, track.rotation.back().ticks);
    if (!track.scale.empty()) highest = std::max(highest, track.scale.back().ticks);
    if (!track.position.empty()) highest = std::max(highest, track.position.back().ticks);
    if (!track.matrix.empty()) highest = std::max(highest, track.matrix.back().ticks);
  }
  return highest;
}

bool AnimationSet::operator==(const AnimationSet& o) const {
  return name == o.name && tracks == o.tracks && looping == o.looping;
}

bool FileData::operator==(const FileData& o) const {
  return frames == o.frames && animatedNames == o.animatedNames && meshes == o.meshes &&
         animationSets == o.animationSets && ticksPerSecond == o.ticksPerSecond;
}

}  // namespace xfile
