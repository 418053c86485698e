// Reading and writing whole archives of the large and the limit school, in
// memory and on the disk; the disk figures stand beside the raw I/O of the same
// bytes, measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/safefile.h"
#include "data/archive.h"
#include "gen_school.h"

namespace {

// The image of a generated school, made once per profile.
const std::vector<uint8_t>& ImageOf(SchoolProfile p) {
  static std::map<SchoolProfile, std::vector<uint8_t>> images;
  auto it = images.find(p);
  if (it == images.end()) {
    GenerateSchool(p, 1);
    it = images.emplace(p, WriteArchiveImage(TArchiveTrailer())).first;
  }
  return it->second;
}

void Load(const std::vector<uint8_t>& image, benchmark::State& state) {
  CreateDataObjects();
  TArchiveTrailer t;
  if (!LoadArchive(image, kArchiveOwn, t)) state.SkipWithError("the generated school does not load");
}

void BM_ReadArchive(benchmark::State& state, SchoolProfile p) {
  const std::vector<uint8_t>& image = ImageOf(p);
  CreateDataObjects();
  TArchiveTrailer t;
  for (auto _ : state) {
    TLoadResult r = LoadArchive(image, kArchiveOwn, t);
    if (!r) state.SkipWithError(r.failure.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_WriteArchive(benchmark::State& state, SchoolProfile p) {
  const std::vector<uint8_t>& image = ImageOf(p);
  Load(image, state);
  const TArchiveTrailer t;
  for (auto _ : state) {
    std::vector<uint8_t> out = WriteArchiveImage(t);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

// A folder of the run's own for the files.
const std::filesystem::path& BenchDir() {
  // Removed again when the run ends.
  static struct Folder {
    std::filesystem::path path;
    Folder() {
      char templ[] = "/tmp/tarm-bench-XXXXXX";
      if (::mkdtemp(templ)) path = templ;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

std::filesystem::path FileOf(SchoolProfile p) {
  std::filesystem::path path = BenchDir() / (p == SchoolProfile::limit ? "limit.tmr" : "large.tmr");
  if (!std::filesystem::exists(path)) {
    const std::vector<uint8_t>& image = ImageOf(p);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  }
  return path;
}

// The process's resident and peak resident sizes in MB (/proc/self/status).
double StatusMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, std::strlen(field), field) == 0)
      return std::stod(line.substr(std::strlen(field) + 1)) / 1024;
  return 0;
}

// The raw read the loader stands beside: the same file into memory.
void BM_RawReadFile(benchmark::State& state, SchoolProfile p) {
  const std::filesystem::path path = FileOf(p);
  const uint64_t size = std::filesystem::file_size(path);
  for (auto _ : state) {
    std::vector<uint8_t> bytes(size);
    int fd = ::open(path.c_str(), O_RDONLY);
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(fd, bytes.data() + done, size - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_LoadFile(benchmark::State& state, SchoolProfile p) {
  const std::filesystem::path path = FileOf(p);
  CreateDataObjects();
  TArchiveTrailer t;
  // The peak of one load into an empty school: the freed memory is handed
  // back and the peak mark reset to the present size first (clear_refs 5).
  if (!LoadArchiveFile(path, kArchiveOwn, t)) state.SkipWithError("the file does not load");
  CreateDataObjects();
  ::malloc_trim(0);
  const double before = StatusMB("VmRSS:");
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  if (!LoadArchiveFile(path, kArchiveOwn, t)) state.SkipWithError("the file does not load");
  state.counters["load_peak_MB"] = StatusMB("VmHWM:") - before;
  state.counters["school_MB"] = StatusMB("VmRSS:") - before;
  for (auto _ : state) {
    TLoadResult r = LoadArchiveFile(path, kArchiveOwn, t);
    if (!r) state.SkipWithError(r.failure.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}

// The raw write the save stands beside: the same bytes into a file, on the disk.
void BM_RawWriteFile(benchmark::State& state, SchoolProfile p) {
  const std::vector<uint8_t>& image = ImageOf(p);
  const std::filesystem::path path = BenchDir() / "raw.tmr";
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (done < image.size()) {
      ssize_t n = ::write(fd, image.data() + done, image.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_SaveFile(benchmark::State& state, SchoolProfile p) {
  const std::vector<uint8_t>& image = ImageOf(p);
  Load(image, state);
  const TArchiveTrailer t;
  const std::filesystem::path path = BenchDir() / "saved.tmr";
  for (auto _ : state)
    if (!SaveArchiveFile(path, t, SafeFileLayer())) state.SkipWithError("the save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

BENCHMARK_CAPTURE(BM_ReadArchive, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteArchive, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadArchive, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteArchive, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawReadFile, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFile, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawWriteFile, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);

}  // namespace
