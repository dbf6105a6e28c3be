// The run of lumenar-render: starts the engine headless, loads the project (or imports the X
// file into a preview group), runs the passes and keeps every skinned character's pose after
// each one, then frames all poses alike and writes the pictures.
#pragma once

#include <string>
#include <vector>

#include "CharacterDrawing.h"
#include "RenderOptions.h"

class EngineInterface;
class Vco_DX8_SkinnedCharacter;

namespace render {

// A character's pose after one pass, copied out of the character.
struct PoseCopy {
  std::vector<float> positions;
  std::vector<uint32_t> triangles;
  std::vector<float> joints;
  std::vector<int> parents;
  float colour[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  Pose View() const;
};

// Copies what is drawn of a character: updates it first when the pass has not.
PoseCopy CopyPose(Vco_DX8_SkinnedCharacter* character);
// The skinned characters of every group the engine holds, in group and channel order.
std::vector<Vco_DX8_SkinnedCharacter*> FindCharacters(EngineInterface* engine);
// Draws every frame's poses into pictures framed by the box around all of them.
std::vector<Picture> DrawFrames(const std::vector<std::vector<PoseCopy>>& frames, int width,
                                int height);

// The whole program after its options; answers the exit code.
int RunRender(const RenderOptions& options);

}  // namespace render
