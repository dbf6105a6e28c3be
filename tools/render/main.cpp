// lumenar-render: draws the skinned characters of a project, or of an X file, into pictures.
#include <cstdio>
#include <string>

#include "CharacterRender.h"
#include "RenderOptions.h"

int main(int argc, char** argv) {
  render::RenderOptions options;
  std::string error;
  if (!render::ParseRenderOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "lumenar-render: %s\n%s", error.c_str(), render::RenderUsage());
    return 9;
  }
  if (options.help) {
    std::printf("%s", render::RenderUsage());
    return 0;
  }
  return render::RunRender(options);
}
