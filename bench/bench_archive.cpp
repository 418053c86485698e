// Reading and writing whole archives of the large and the limit school.
#include <benchmark/benchmark.h>

#include <map>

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

BENCHMARK_CAPTURE(BM_ReadArchive, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteArchive, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadArchive, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteArchive, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);

}  // namespace
