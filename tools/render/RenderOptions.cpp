/*
 * Parses the render tool's command line into RenderOptions, starting from the defaults the struct
 * holds, and supplies the usage text printed with any error. Arguments are read left to right;
 * each valued option takes the next argument whatever it looks like, and when an option repeats,
 * the last one wins. After the loop the parser checks that exactly one of a project and an X file
 * was named, and derives the default GIF path.
 */
#include "RenderOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace render {
namespace {

// Accepts text only when strtod consumes all of it and the value lies in [low, high]; the negated
// range test also rejects NaN. E.g. "12" passes, while "12ms" and "" fail.
bool Number(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != 0 || !(v >= low && v <= high)) return false;
  *value = v;
  return true;
}

}  // namespace

const char* RenderUsage() {
  return "Usage: lumenar-render [options] PROJECT.lmr\n"
         "       lumenar-render [options] --x FILE.x [--set N]\n"
         "Runs a project headless (or previews an X file) with a fixed pass length and draws\n"
         "every skinned character after each pass into PNG frames and an animated GIF.\n"
         "  --x FILE.x       preview the X file's character without a project\n"
         "  --set N          with --x: the animation set that plays (0 first; -1 bind pose)\n"
         "  --frames N       passes to draw (default 50)\n"
         "  --frame-ms MS    length of every pass in milliseconds (default 40)\n"
         "  --size WxH       picture size (default 320x320)\n"
         "  --out DIR        folder of the PNG frames (default render)\n"
         "  --gif FILE       the animated GIF (default DIR/animation.gif)\n"
         "  --no-png         write the GIF only\n"
         "  --install-dir D  the installation whose plug-ins run (default: beside the program)\n"
         "  --help           this text\n";
}

bool ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A value is the next argument even when it starts with a dash: "--out --no-png" makes the
    // folder "--no-png".
    const bool hasValue = i + 1 < argc;
    const char* value = hasValue ? argv[i + 1] : "";
    double number = 0;
    auto need = [&](bool ok) {
      if (!ok) *error = "bad or missing value for " + arg;
      return ok;
    };
    if (arg == "--help" || arg == "-h") {
      // Help does not stop parsing, so a later bad option still fails.
      options->help = true;
    } else if (arg == "--no-png") {
      options->png = false;
    } else if (arg == "--x") {
      if (!need(hasValue)) return false;
      options->xFile = value;
      ++i;
    } else if (arg == "--set") {
      // Whole numbers only: "2.5" is in range but fails the int test.
      if (!need(hasValue && Number(value, -1, 1e6, &number) && number == int(number))) return false;
      options->set = static_cast<int>(number);
      ++i;
    } else if (arg == "--frames") {
      if (!need(hasValue && Number(value, 1, 100000, &number) && number == int(number))) {
        return false;
      }
      options->frames = static_cast<int>(number);
      ++i;
    } else if (arg == "--frame-ms") {
      if (!need(hasValue && Number(value, 0, 1e6, &number))) return false;
      options->frameMs = number;
      ++i;
    } else if (arg == "--size") {
      int w = 0, h = 0;
      char tail = 0;
      // The trailing %c turns any extra text into a third conversion: "320x240" yields 2 and
      // passes, while "320x240px" yields 3 and fails.
      if (!need(hasValue && std::sscanf(value, "%dx%d%c", &w, &h, &tail) == 2 && w >= 16 &&
                h >= 16 && w <= 4096 && h <= 4096)) {
        return false;
      }
      options->width = w;
      options->height = h;
      ++i;
    } else if (arg == "--out") {
      if (!need(hasValue)) return false;
      options->outDir = value;
      ++i;
    } else if (arg == "--gif") {
      if (!need(hasValue)) return false;
      options->gif = value;
      ++i;
    } else if (arg == "--install-dir") {
      if (!need(hasValue)) return false;
      options->installDir = value;
      ++i;
    } else if (!arg.empty() && arg[0] == '-') {
      *error = "unknown option " + arg;
      return false;
    } else if (options->project.empty()) {
      options->project = arg;
    } else {
      *error = "more than one project given";
      return false;
    }
  }
  // Exactly one of a project and an X file is required unless help was asked for: naming both or
  // neither fails.
  if (!options->help && options->project.empty() == options->xFile.empty()) {
    *error = "name either a project or --x FILE.x";
    return false;
  }
  // The default is derived after the loop, so --out takes effect wherever it appears.
  if (options->gif.empty()) options->gif = options->outDir + "/animation.gif";
  return true;
}

}  // namespace render
