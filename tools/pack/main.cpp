// lumenar-pack: makes a launcher that carries a project. See PackUsage for the command line.
#include <cstdio>
#include <string>

#include "PackCommand.h"
#include "PackOptions.h"

int main(int argc, char** argv) {
  PackOptions options;
  std::string error;
  if (!ParsePackOptions(argc - 1, argv + 1, options, error)) {
    std::fprintf(stderr, "lumenar-pack: %s\n\n%s", error.c_str(), PackUsage());
    return kPackUsage;
  }
  return RunPackCommand(options, stdout, stderr);
}
