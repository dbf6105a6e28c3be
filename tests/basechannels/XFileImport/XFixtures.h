// The X files under tests/fixtures/x, which the build copies to bin/fixtures/x.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "XFileReader.h"

namespace xfiletest {

// The path is relative to the working directory, so the tests must run from the folder holding
// fixtures/x. A missing file gives an empty vector, not an error.
inline std::vector<uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream in("fixtures/x/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Passes the vector's storage and size straight to ReadXFile; the bytes need to live only for the
// call.
inline xfile::ReadResult ReadBytes(const std::vector<uint8_t>& bytes, xfile::FileData* data) {
  return xfile::ReadXFile(bytes.data(), bytes.size(), data);
}

// The string's characters, without a terminator, are read as the file's bytes, so text goes
// through the same format detection as a fixture file.
inline xfile::ReadResult ReadText(const std::string& text, xfile::FileData* data) {
  return xfile::ReadXFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), data);
}

// Every fixture, for the tests that run each one through the reader.
inline const std::vector<std::string>& AllFixtures() {
  // A function-local static, built once on first call; the returned reference stays valid for the
  // rest of the program.
  static const std::vector<std::string> names = {"Testwuson.X",
                                                 "anim_test.x",
                                                 "badref.x",
                                                 "matrixkeys.x",
                                                 "matrixkeys_t3.x",
                                                 "noticks.x",
                                                 "noticks_bin.x",
                                                 "noticks_bzip.x",
                                                 "noticks_tzip.x",
                                                 "test_cube_binary.x",
                                                 "test_cube_compressed.x",
                                                 "test_cube_text.x",
                                                 "ticks30.x",
                                                 "walk_anim_only.x",
                                                 "wuson_run_tzip.x",
                                                 "wuson_walk_motion.x",
                                                 "wuson_walk_motion_bin.x",
                                                 "wuson_walk_motion_bzip.x"};
  return names;
}

}  // namespace xfiletest
