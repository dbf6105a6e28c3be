// Reads the objects of an X file's body into raw data: the frames as they nest, the meshes,
// and the animations with their keys as the file gives them (times in the file's ticks, bones
// by name). Template declarations and objects of unknown templates are passed over whole.
#pragma once

#include <string>
#include <vector>

#include "XFileData.h"
#include "XFileTokens.h"

namespace xfile {

// A mesh whose skin still names its bones.
struct RawMesh {
  Mesh mesh;
  std::vector<std::string> skinFrames;  // one per entry of mesh.skin
  size_t where = 0;
};

struct RawAnimation {
  std::string frameName;
  Track keys;  // key times still in the file's ticks
  size_t where = 0;
};

struct RawAnimationSet {
  std::string name;
  std::vector<RawAnimation> animations;
  bool looping = false;
};

struct RawFile {
  std::vector<Frame> frames;  // in file order, which is depth first
  std::vector<RawMesh> meshes;
  std::vector<RawAnimationSet> sets;
  double ticksPerSecond = 0;  // 0: the file does not say
  std::vector<std::string> warnings;
};

// False with the stream's error (naming the line or byte) when the body is malformed.
bool ParseBody(TokenStream* tokens, RawFile* file);

}  // namespace xfile
