// The batch operations on the generator's schools: a whole-school automatic
// insertion with rooms from an empty timetable, and the candidates of one
// cell as the manual choice lists them. Each run records a hash of what it
// produced, so that an optimisation can be shown to change nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "data/school.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "engine/wsad.h"
#include "gen_school.h"

namespace {

constexpr uint64_t kSeed = 2001;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t HashList(uint64_t h, const TUCharWektor& l) {
  h = Mix(h, l.Size());
  for (uint8_t v : l.data) h = Mix(h, v);
  return h;
}

// Every placed lesson: the classes' subjects and rooms, the teachers' and the
// rooms' records, slot by slot.
uint64_t TimetableHash() {
  uint64_t h = 0;
  for (const TOddz& c : Oddzialy->items)
    for (uint32_t s = 0; s < Dni->totalSlots; ++s)
      h = HashList(HashList(h, c.subjects[s].items), c.rooms[s].items);
  for (const TNaucz& t : Nauczle->items)
    for (uint32_t s = 0; s < Dni->totalSlots; ++s) h = HashList(h, t.dysp[s].items);
  for (const TSala& r : Sale->items)
    for (uint32_t s = 0; s < Dni->totalSlots; ++s) h = HashList(h, r.dysp[s].items);
  return h;
}

uint64_t ListHash(uint64_t h) {
  for (const TPozycjaMenuPrzedm& v : ListaWariantow.variants) {
    h = Mix(Mix(Mix(Mix(Mix(h, v.slot), v.subject), v.block), uint32_t(v.code)), uint32_t(v.score));
    h = Mix(Mix(h, v.flags), v.RoomCount());
    for (const TPozycjaMenuSal& r : v.rooms)
      h = Mix(Mix(Mix(h, r.room), uint32_t(r.code)), uint32_t(r.score));
  }
  return h;
}

std::string Hex(uint64_t h) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Every class over the first `slots` slots (all of them by default).
void ScopeWholeSchool(uint32_t slots = kNoHour) {
  Wsad.Clear();
  Wsad.SetFromPlanRange(0, 0, uint8_t(Oddzialy->Count() - 1), std::min(slots, Dni->totalSlots) - 1);
}

// The generated school with its timetable emptied, the automaton's setting
// (automatic choice) and rooms wanted.
void EmptySchool(SchoolProfile profile, uint32_t slots) {
  GenerateSchool(profile, kSeed);
  Nauczle->ClearPlan();
  Oddzialy->ClearPlan();
  Sale->ClearPlan();
  CreatePlan();
  PlanSettings.options = TPlanOptions();
  PlanSettings.AutomaticPreset();
  PlanSettings.options.wpisujSale = true;
  ScopeWholeSchool(slots);
  Plan->Prepare();
}

// The limit school's whole period would take minutes: there the scope is its
// first day.
void InsertBatchWholeSchool(benchmark::State& state, SchoolProfile profile, uint32_t slots) {
  uint64_t hash = 0;
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EmptySchool(profile, slots);
    state.ResumeTiming();
    count = Plan->InsertBatch(kNone);
    benchmark::DoNotOptimize(count);
    state.PauseTiming();
    const uint64_t h = TimetableHash();
    if (hash != 0 && h != hash) state.SkipWithError("the timetable differs between runs");
    hash = h;
    state.ResumeTiming();
  }
  state.counters["count"] = count;
  state.counters["placed"] = double(int64_t(Plan->totalHours) - Plan->hoursLeft);
  state.counters["curriculum"] = Plan->totalHours;
  state.SetLabel("timetable " + Hex(hash));
  DestroyPlan();
  DestroyDataObjects();
}

// One cell's candidates in the manual choice with rooms, over the generated
// timetable (partly placed). Each call is timed on its own; the cells go
// round the whole school, so the counters give the distribution.
void CollectVariantsOneCell(benchmark::State& state, SchoolProfile profile) {
  GenerateSchool(profile, kSeed);
  CreatePlan();
  PlanSettings.options = TPlanOptions();
  PlanSettings.ManualPreset();
  PlanSettings.options.wpisujSale = true;
  ScopeWholeSchool();
  Wsad.BeginCells();
  Plan->Prepare();
  Plan->strict = 0;

  const uint32_t classes = Oddzialy->Count(), slots = Dni->totalSlots;
  // A stride prime to both sizes visits the cells in a scattered order.
  const uint64_t cells = uint64_t(classes) * slots;
  uint64_t i = 0, hash = 0, variants = 0, calls = 0;
  std::vector<double> ms;
  ms.reserve(1 << 16);
  for (auto _ : state) {
    const uint64_t c = (i * 7919) % cells;
    ++i;
    const uint32_t slot = uint32_t(c / classes);
    const uint8_t cls = uint8_t(c % classes);
    const auto t0 = std::chrono::steady_clock::now();
    ListaWariantow.Reset(0, 0);
    Plan->CollectVariants(slot, cls, kNone);
    const auto t1 = std::chrono::steady_clock::now();
    if (ms.size() < ms.capacity()) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    hash = ListHash(Mix(hash, c));
    variants += ListaWariantow.Count();
    ++calls;
  }
  std::sort(ms.begin(), ms.end());
  auto pct = [&ms](double p) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(p * ms.size()))];
  };
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p95_ms"] = pct(0.95);
  state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
  state.counters["variants"] = calls ? double(variants) / double(calls) : 0.0;
  // The iterations are fixed, so the same cells give the same hash.
  state.SetLabel("lists " + Hex(hash) + " over " + std::to_string(calls) + " cells");
  DestroyPlan();
  DestroyDataObjects();
}

BENCHMARK_CAPTURE(InsertBatchWholeSchool, large, SchoolProfile::large, kNoHour)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK_CAPTURE(InsertBatchWholeSchool, limit_first_day, SchoolProfile::limit, kMaxHoursPerDay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(CollectVariantsOneCell, large, SchoolProfile::large)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(8800);
BENCHMARK_CAPTURE(CollectVariantsOneCell, joint, SchoolProfile::joint)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(8800);
BENCHMARK_CAPTURE(InsertBatchWholeSchool, joint, SchoolProfile::joint, kNoHour)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK_CAPTURE(CollectVariantsOneCell, limit, SchoolProfile::limit)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
