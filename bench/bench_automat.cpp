// The automaton on the generator's large school: one job per class over every
// slot, teacher, subject and room, rooms wanted, no saves, from an empty
// timetable. Each run records a hash of the placed lessons, so that an
// optimisation can be shown to change nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/automat.h"
#include "data/school.h"
#include "engine/automat_run.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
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

std::string Hex(uint64_t h) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// The large school with its timetable emptied and one job per class; the
// options as the user left them in the manual mode (the run chooses
// automatically all the same), rooms wanted.
void SchoolWithJobs() {
  GenerateSchool(SchoolProfile::large, kSeed);
  Nauczle->ClearPlan();
  Oddzialy->ClearPlan();
  Sale->ClearPlan();
  CreatePlan();
  PlanSettings.options = TPlanOptions();
  PlanSettings.options.wpisujSale = true;
  Wsad.Clear();
  Automat->items.clear();
  const uint32_t slots = std::min<uint32_t>(Dni->totalSlots, 256);
  for (uint32_t k = 0; k < Oddzialy->Count(); ++k) {
    TAuto job;
    job.classes.Append(uint8_t(k));
    for (uint32_t s = 0; s < slots; ++s) job.slots.Append(uint8_t(s));
    for (uint32_t t = 0; t < Nauczle->Count(); ++t) job.teachers.Append(uint8_t(t));
    for (uint32_t p = 0; p < Przedmioty->Count(); ++p) job.subjects.Append(uint8_t(p));
    for (uint32_t r = 0; r < Sale->Count(); ++r) job.rooms.Append(uint8_t(r));
    Automat->items.push_back(job);
  }
  Plan->Prepare();
}

void AutomatOneJobPerClass(benchmark::State& state) {
  uint64_t hash = 0;
  uint64_t entered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SchoolWithJobs();
    state.ResumeTiming();
    const TAutomatRun run = RunAutomat(*Automat, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(run);
    state.PauseTiming();
    const uint64_t h = TimetableHash();
    if (hash != 0 && h != hash) state.SkipWithError("the timetable differs between runs");
    hash = h;
    entered = 0;
    for (const TAuto& j : Automat->items) entered += j.entered;
    state.ResumeTiming();
  }
  state.counters["jobs"] = Automat->Count();
  state.counters["slots"] = Dni->totalSlots;  // a job names slots 0 to 255 only
  state.counters["entered"] = double(entered);
  state.counters["placed"] = double(int64_t(Plan->totalHours) - Plan->hoursLeft);
  state.counters["curriculum"] = Plan->totalHours;
  state.SetLabel("timetable " + Hex(hash));
  DestroyPlan();
  DestroyDataObjects();
}

BENCHMARK(AutomatOneJobPerClass)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace
