// A school at the limits (250 of each kind less one, 4,500 slots, a lesson
// per class and day): list insertion and deletion and the slot fan-out must
// move records, not copy them. "allocs" counts heap allocations per
// iteration; a copied record would add at least one per non-empty list.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "data/school.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};

void BuildFullSchool() {
  CreateDataObjects();
  Dni->days.assign(kMaxDays, TDzien());
  for (TDzien& d : Dni->days) d.hours.assign(kMaxHoursPerDay, TGodz());
  Dni->Recompute();
  for (uint32_t i = 0; i + 1 < kMaxItems; ++i) {
    Nauczle->items.emplace_back();
    Oddzialy->items.emplace_back();
    Sale->items.emplace_back();
  }
  for (uint32_t i = 0; i + 1 < kMaxItems; ++i) Przedmioty->items.emplace_back();
  for (uint32_t c = 0; c + 1 < kMaxItems; ++c)
    for (uint32_t d = 0; d < kMaxDays; ++d) {
      const uint32_t s = Dni->SlotIndex(d, c % kMaxHoursPerDay);
      (*Oddzialy)[c].subjects[s].items.Append(uint8_t(c));
      (*Oddzialy)[c].rooms[s].items.Append(uint8_t(c));
      (*Nauczle)[c].dysp[s].items.Append(uint8_t(c));
      (*Sale)[c].dysp[s].items.Append(uint8_t(c));
    }
}

template <typename F>
void Run(benchmark::State& state, F op) {
  BuildFullSchool();
  g_allocations = 0;
  g_counting = true;
  for (auto _ : state) op();
  g_counting = false;
  state.counters["allocs"] = benchmark::Counter(double(g_allocations), benchmark::Counter::kAvgIterations);
  DestroyDataObjects();
}

void BM_InsertDeleteTeacher(benchmark::State& state) {
  Run(state, [] {
    Nauczle->InsertTeacher(0);
    Nauczle->DeleteTeacher(0);
  });
}

void BM_InsertDeleteClass(benchmark::State& state) {
  Run(state, [] {
    Oddzialy->InsertClass(0);
    Oddzialy->DeleteClass(0);
  });
}

void BM_InsertDeleteSubject(benchmark::State& state) {
  Run(state, [] {
    Przedmioty->InsertSubject(0);
    Przedmioty->DeleteSubject(0);
  });
}

void BM_InsertDeleteRoom(benchmark::State& state) {
  Run(state, [] {
    Sale->InsertRoom(0);
    Sale->DeleteRoom(0);
  });
}

void BM_FanOutInsertDeleteSlot(benchmark::State& state) {
  Run(state, [] {
    FanOutInsertSlot(0);
    FanOutDeleteSlot(0);
  });
}
}  // namespace

BENCHMARK(BM_InsertDeleteTeacher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertDeleteClass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertDeleteSubject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertDeleteRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FanOutInsertDeleteSlot)->Unit(benchmark::kMillisecond);

// Counting replacements of the global allocation functions.
// The compiler cannot see that these pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
