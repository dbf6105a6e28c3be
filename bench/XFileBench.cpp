// Reading X files into validated plain data, per fixture, beside the least work that reaches the
// same bytes (reading every byte, and inflating the compressed forms) and, when Assimp is
// installed, Assimp's import of the same file from memory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "XFileMszip.h"
#include "XFileReader.h"

#ifdef VEXILON_BENCH_ASSIMP
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#endif

namespace {

// Each name is a file under VEXILON_X_FIXTURES. Each one gets a reader benchmark and a baseline,
// plus an Assimp benchmark when VEXILON_BENCH_ASSIMP is defined.
const char* const kFixtures[] = {"Testwuson.X",
                                 "wuson_run_tzip.x",
                                 "wuson_walk_motion.x",
                                 "wuson_walk_motion_bin.x",
                                 "wuson_walk_motion_bzip.x",
                                 "test_cube_text.x"};

// Reads the whole file as raw bytes. If the file cannot be opened, the stream yields nothing and
// the vector is empty, so the benchmarks run on zero bytes instead of stopping here.
std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(VEXILON_X_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Throughput counts the file's size on disk, so compressed fixtures are rated by their compressed
// bytes. For example, 1,000 iterations of a 40,000-byte file report 40,000,000 bytes.
void SetBytes(benchmark::State& state, size_t size) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_XFileRead(benchmark::State& state, const char* name) {
  const std::vector<uint8_t> bytes = Fixture(name);
  for (auto _ : state) {
    xfile::FileData data;
    const xfile::ReadResult result = xfile::ReadXFile(bytes.data(), bytes.size(), &data);
    // The run is reported as an error, carrying the reader's own message.
    if (!result.ok) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(data);
  }
  SetBytes(state, bytes.size());
}

// The floor: every byte read once, and compressed bodies inflated, which any reader must do.
void BM_XFileBaselineTouch(benchmark::State& state, const char* name) {
  const std::vector<uint8_t> bytes = Fixture(name);
  // Compressed files are recognised by header bytes 8 and 9 reading "tz" or "bz", and their body
  // starts after the 16-byte header. A file of 16 bytes or fewer is treated as uncompressed.
  const bool compressed =
      bytes.size() > 16 && (bytes[8] == 't' || bytes[8] == 'b') && bytes[9] == 'z';
  for (auto _ : state) {
    if (compressed) {
      std::vector<uint8_t> body;
      std::string error;
      xfile::InflateMszip(bytes.data() + 16, bytes.size() - 16, &body, &error);
      // Summing the inflated body with adler32 makes every byte count as read. Only the body
      // produced is summed; the inflate's own result and error are not looked at.
      benchmark::DoNotOptimize(adler32(1, body.data(), static_cast<uInt>(body.size())));
    } else {
      benchmark::DoNotOptimize(adler32(1, bytes.data(), static_cast<uInt>(bytes.size())));
    }
  }
  SetBytes(state, bytes.size());
}

#ifdef VEXILON_BENCH_ASSIMP
void BM_XFileAssimp(benchmark::State& state, const char* name) {
  const std::vector<uint8_t> bytes = Fixture(name);
  for (auto _ : state) {
    Assimp::Importer importer;
    // A flags value of 0 asks Assimp for no post-processing, and the "x" hint selects its X
    // importer for the bytes in memory.
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "x");
    if (scene == nullptr) state.SkipWithError(importer.GetErrorString());
    benchmark::DoNotOptimize(scene);
  }
  SetBytes(state, bytes.size());
}
#endif

// Runs during static initialisation, so every fixture's benchmarks exist before the benchmark main
// runs. The bool itself is never read.
const bool kRegistered = [] {
  for (const char* name : kFixtures) {
    benchmark::RegisterBenchmark((std::string("BM_XFileRead/") + name).c_str(), BM_XFileRead, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_XFileBaselineTouch/") + name).c_str(),
                                 BM_XFileBaselineTouch, name)
        ->Unit(benchmark::kMillisecond);
#ifdef VEXILON_BENCH_ASSIMP
    benchmark::RegisterBenchmark((std::string("BM_XFileAssimp/") + name).c_str(), BM_XFileAssimp,
                                 name)
        ->Unit(benchmark::kMillisecond);
#endif
  }
  return true;
}();

}  // namespace
