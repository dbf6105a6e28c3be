// The packer's three actions: make a launcher, list a launcher's archive, extract it.
#pragma once

#include <cstdio>

#include "PackOptions.h"

// Runs the action; messages go to err, listings to out. Answers the exit code.
int RunPackCommand(const PackOptions& options, std::FILE* out, std::FILE* err);
