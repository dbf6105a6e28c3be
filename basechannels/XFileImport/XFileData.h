// Plain data an X file becomes once it has been read and validated: the frame hierarchy, the
// meshes with their skins, and the animation sets with every key time in ticks of 1/4800 s.
// Everything here refers to other parts by index, and every index has been checked, so the
// code that builds channels from it needs no further checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xfile {

// Ticks of 1/4800 s, the unit of every key time after reading.
constexpr double kTicksPerSecond = 4800.0;

// A 4x4 matrix as the file stores it: row-major, row vectors, translation in 12-14.
struct Matrix {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool operator==(const Matrix& o) const;
};

struct Frame {
  std::string name;
  int parent = -1;  // index of the parent frame, -1 for a root
  Matrix transform;
  bool operator==(const Frame& o) const;
};

// One bone's influence on a mesh.
struct SkinWeights {
  int frame = -1;  // the frame that moves these vertices
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  Matrix offset;  // mesh space to the bone's space in the bind pose
  bool operator==(const SkinWeights& o) const;
};

struct Material {
  float diffuse[4] = {1, 1, 1, 1};
  float power = 0;
  float specular[3] = {0, 0, 0};
  float emissive[3] = {0, 0, 0};
  std::string texture;
  bool operator==(const Material& o) const;
};

struct Mesh {
  std::string name;
  int frame = -1;  // the frame the mesh hangs from, -1 when it is at the top of the file
  std::vector<float> positions;             // 3 per vertex
  std::vector<float> normals;               // 3 per vertex, or empty
  std::vector<float> texCoords;             // 2 per vertex, or empty
  std::vector<uint32_t> triangles;          // 3 per triangle; polygons become fans
  std::vector<uint32_t> triangleMaterials;  // one per triangle, or empty
  std::vector<Material> materials;
  std::vector<SkinWeights> skin;
  size_t VertexCount() const { return positions.size() / 3; }
  bool operator==(const Mesh& o) const;
};

template <int N>
struct Key {
  double ticks = 0;
  float value[N] = {};
  bool operator==(const Key& o) const;
};
using RotationKey = Key<4>;  // quaternion x, y, z, w
using VectorKey = Key<3>;
using MatrixKey = Key<16>;

// Every key of one bone in one animation set, sorted by time.
struct Track {
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
  std::vector<VectorKey> position;
  std::vector<MatrixKey> matrix;
  bool Empty() const {
    return rotation.empty() && scale.empty() && position.empty() && matrix.empty();
  }
  bool operator==(const Track& o) const;
};

struct AnimationSet {
  std::string name;
  // One per bone of the file's numbering (the frames, or the animations' names when the file
  // has no frames); a bone without keys has an empty track.
  std::vector<Track> tracks;
  // AnimationOptions closed (1) loops; open, or no options, plays once and holds the last key.
  bool looping = false;
  double HighestTick() const;
  bool operator==(const AnimationSet& o) const;
};

struct FileData {
  // Frames in depth-first order: a frame's parent comes before it, and this order is the bone
  // numbering every animation set and skin uses.
  std::vector<Frame> frames;
  // Bone names of a file without frames, in the order its animations name them.
  std::vector<std::string> animatedNames;
  std::vector<Mesh> meshes;
  std::vector<AnimationSet> animationSets;
  double ticksPerSecond = kTicksPerSecond;  // as the file stated it
  size_t BoneCount() const { return frames.empty() ? animatedNames.size() : frames.size(); }
  const std::string& BoneName(size_t bone) const {
    return frames.empty() ? animatedNames[bone] : frames[bone].name;
  }
  bool operator==(const FileData& o) const;
};

}  // namespace xfile
