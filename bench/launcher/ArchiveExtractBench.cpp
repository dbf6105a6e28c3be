// Extraction from a launcher's archive: a 50 MB archive of zlib items, each read in place,
// checked against its CRC-32, inflated and written out by the launch job, beside the least work
// that gives the same bytes: zlib's one-shot uncompress of the same items already in memory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "LaunchJob.h"
#include "payload/PayloadWriter.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kArchiveBytes = 50u << 20;
constexpr size_t kItemBytes = 4u << 20;  // uncompressed, before the archive fills up

// Text-like data that deflates to about half: words from a small vocabulary, and numbers.
std::vector<uint8_t> ItemData(std::mt19937& random) {
  static const char* const kWords[] = {"channel ", "group ", "motion ", "blend ", "bone ",
                                       "matrix ",  "frame ", "pool ",   "link ",  "type "};
  std::vector<uint8_t> data;
  data.reserve(kItemBytes);
  while (data.size() < kItemBytes) {
    const uint32_t r = random();
    if (r % 3 == 0) {
      const std::string number = std::to_string(r % 1000003) + " ";
      data.insert(data.end(), number.begin(), number.end());
    } else {
      const char* word = kWords[r % 10];
      data.insert(data.end(), word, word + std::strlen(word));
    }
  }
  return data;
}

struct Fixture {
  std::string folder;
  std::string launcher;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> stored;  // the items as the archive holds them
  size_t archiveBytes = 0;
  size_t outputBytes = 0;

  Fixture() {
    std::string temp;
    vplat::tempFolder(temp);
    folder = temp + "vexilon-archive-bench";
    fs::remove_all(folder);
    fs::create_directories(folder + "/work");
    std::mt19937 random(7);
    vpayload::PayloadWriter writer;
    while (archiveBytes < kArchiveBytes) {
      std::vector<uint8_t> plain = ItemData(random);
      std::vector<uint8_t> item = vpayload::ZlibItem(plain);
      names.push_back("item" + std::to_string(names.size()) + ".bin");
      archiveBytes += item.size();
      outputBytes += plain.size();
      stored.push_back(item);
      writer.Add(vpayload::kAppData, names.back(), item);
    }
    const std::vector<uint8_t> image(4096, 'x');
    std::vector<uint8_t> file = image;
    const std::vector<uint8_t> archive = writer.Build(static_cast<uint32_t>(image.size()));
    file.insert(file.end(), archive.begin(), archive.end());
    launcher = folder + "/launcher.bin";
    vplat::writeFile(launcher.c_str(), file.data(), file.size());
  }
  ~Fixture() { fs::remove_all(folder); }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// The launch job's extraction: CRC-checked read in place, inflate, write.
void BM_ArchiveExtract(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    LaunchJob job(f.launcher);
    job.SetWorkingFolder(f.folder + "/work");
    for (const std::string& name : f.names)
      if (!job.ExtractItem(name.c_str(), true, false)) state.SkipWithError("extraction failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.archiveBytes));
  state.counters["archive_MB"] = static_cast<double>(f.archiveBytes) / (1 << 20);
}
BENCHMARK(BM_ArchiveExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: zlib's uncompress of the same items, already in memory, into a ready buffer.
void BM_ArchiveRawUncompress(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<uint8_t> out(kItemBytes + 64);
  for (auto _ : state) {
    for (const std::vector<uint8_t>& item : f.stored) {
      uLongf size = static_cast<uLongf>(out.size());
      if (::uncompress(out.data(), &size, item.data(), static_cast<uLong>(item.size() - 4)) != Z_OK)
        state.SkipWithError("uncompress failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.archiveBytes));
}
BENCHMARK(BM_ArchiveRawUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
