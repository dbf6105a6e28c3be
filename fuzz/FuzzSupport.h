// What the fuzz targets share: a quiet process (message boxes answered at once with Cancel,
// reports dropped) and a real engine in an installation of its own, a temporary folder holding
// copies of the build's plug-ins, so that nothing an input makes the engine write (attached
// copies, the registry cache) lands in the build or anywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class EngineInterface;

namespace vfuzz {

// Silences message boxes and reports; called once, from LLVMFuzzerInitialize or the first input.
void Quiet();

// The installation folder: bin/channels of the build (beside the fuzz target's folder) copied
// into a temporary folder once per process, with an empty 3rd/ and a registry file of its own.
const std::string& InstallDir();

// A fresh, initialised engine on that installation, for one input; null when it cannot start.
EngineInterface* NewEngine();

// Writes the input to a file beside the installation (in its temporary folder) and answers its
// path.
std::string WriteInput(const uint8_t* data, size_t size, const char* name);

// Writes the input as a file of the installation itself, such as its registry cache.
void WriteInstallFile(const uint8_t* data, size_t size, const char* name);

// Removes every file an input made the engine write into channels/ or 3rd/, so that one input
// never changes what the next one meets.
void ForgetWrittenFiles();

}  // namespace vfuzz
