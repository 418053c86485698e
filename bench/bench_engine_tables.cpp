// The complete rebuild of the planning tables on the generator's large school
// and on the school at every limit (250 of each kind, 300 days of 15 hours),
// and the price of the freshness test every entry point pays.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/school.h"
#include "engine/plan.h"
#include "gen_school.h"

namespace {

void Counters(benchmark::State& state, const TPlan& plan) {
  state.counters["classes"] = double(plan.ClassCount());
  state.counters["slots"] = double(Dni->totalSlots);
  state.counters["placed"] = double(int64_t(plan.totalHours) - plan.hoursLeft);
}

void Prepare(benchmark::State& state, SchoolProfile profile) {
  GenerateSchool(profile, 2001);
  auto plan = std::make_unique<TPlan>();
  for (auto _ : state) {
    plan->Prepare();
    benchmark::DoNotOptimize(plan->hoursLeft);
  }
  Counters(state, *plan);
  DestroyDataObjects();
}

// A data edit before every entry point: each one pays a rebuild.
void RebuildAfterEdit(benchmark::State& state, SchoolProfile profile) {
  GenerateSchool(profile, 2001);
  auto plan = std::make_unique<TPlan>();
  for (auto _ : state) {
    BumpDataGeneration();
    plan->EnsureFresh();
    benchmark::DoNotOptimize(plan->hoursLeft);
  }
  Counters(state, *plan);
  DestroyDataObjects();
}

void EnsureFreshWhenFresh(benchmark::State& state) {
  GenerateSchool(SchoolProfile::large, 2001);
  auto plan = std::make_unique<TPlan>();
  plan->Prepare();
  for (auto _ : state) {
    plan->EnsureFresh();
    benchmark::DoNotOptimize(plan->totalHours);
  }
  DestroyDataObjects();
}

void Construct(benchmark::State& state) {
  for (auto _ : state) {
    auto plan = std::make_unique<TPlan>();
    benchmark::DoNotOptimize(plan.get());
  }
}

BENCHMARK_CAPTURE(Prepare, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, limit, SchoolProfile::limit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RebuildAfterEdit, large, SchoolProfile::large)->Unit(benchmark::kMillisecond);
BENCHMARK(EnsureFreshWhenFresh);
BENCHMARK(Construct)->Unit(benchmark::kMillisecond);

}  // namespace
