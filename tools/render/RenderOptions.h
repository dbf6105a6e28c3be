// Command line of lumenar-render.
#pragma once

#include <string>

namespace render {

struct RenderOptions {
  std::string project;    // a project to run, or
  std::string xFile;      // an X file to preview without a project
  int set = 0;            // with xFile: the animation set that plays; -1 the bind pose
  int frames = 50;        // passes drawn
  double frameMs = 40.0;  // length of every pass for the tick count channel
  int width = 320;
  int height = 320;
  std::string outDir = "render";  // PNG frames go here as frame_NNNN.png
  std::string gif;                // the animated GIF; default outDir/animation.gif
  bool png = true;
  std::string installDir;  // default: the program's own folder
  bool help = false;
};

// False with `error` for an unknown option or a bad value.
bool ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error);
const char* RenderUsage();

}  // namespace render
