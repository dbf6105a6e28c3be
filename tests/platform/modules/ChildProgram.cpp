// A child process for the process tests: writes its current folder and its arguments to the
// file named by its first argument, then exits with the number in its second.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"

int main(int argc, char** argv) {
  if (argc < 3) return 99;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 98;
  std::fprintf(out, "%s\n", vplat::currentFolder().c_str());
  for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  return std::atoi(argv[2]);
}
