// The data check's full run (the rebuild and all 24 rows) on the generator's
// large school and on the school at every limit. The first run, outside the
// timing, repairs what the generator left, so that every timed run does the
// same work.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/school.h"
#include "engine/kontrola.h"
#include "engine/plan.h"
#include "gen_school.h"

namespace {

void RunChecks(benchmark::State& state, SchoolProfile profile) {
  GenerateSchool(profile, 2001);
  auto plan = std::make_unique<TPlan>();
  TCheckResults results;
  RunChecks(*plan, results);
  for (auto _ : state) {
    results.Reset();
    benchmark::DoNotOptimize(RunChecks(*plan, results));
  }
  int failed = 0;
  for (uint8_t p : results.passed) failed += p ? 0 : 1;
  state.counters["failed_rows"] = failed;
  state.counters["slots"] = double(Dni->totalSlots);
  DestroyDataObjects();
}

}  // namespace

BENCHMARK_CAPTURE(RunChecks, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunChecks, Limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
