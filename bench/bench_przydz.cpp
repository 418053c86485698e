// The curriculum window on the limit school (250 classes, teachers and
// subjects): the teachers a cell's pick-list offers, and a repaint of the
// window in view, whose headers carry each class's and subject's sums.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/windows/fprzydz.h"
#include "data/school.h"
#include "engine/plan.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"

namespace {

void LimitSchool() {
  static const bool made = [] {
    CreateDataObjects();
    CreatePlan();
    GenerateSchool(SchoolProfile::limit, 1);
    return true;
  }();
  (void)made;
}

// What ChooseTeacher offers for one cell: every teacher but the cell's own
// that the cell may take.
void BM_TeacherCandidatesLimit(benchmark::State& state) {
  LimitSchool();
  const uint32_t n = Nauczle->Count();
  const uint32_t current = Prog->Teacher(0, 0);
  for (auto _ : state) {
    uint32_t offered = 0;
    for (uint32_t t = 0; t < n; ++t)
      if (t != current && Prog->CanChangeTeacher(t, 0, 0)) ++offered;
    benchmark::DoNotOptimize(offered);
  }
  state.counters["teachers"] = double(n);
}
BENCHMARK(BM_TeacherCandidatesLimit)->Unit(benchmark::kMillisecond);

// The window as designed, then as a planner opens it on a big screen.
void BM_RepaintCurriculumWindowLimit(benchmark::State& state) {
  LimitSchool();
  Tffprzydz& w = ffprzydz.Create();
  w.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  w.ShowForMode(0);
  QApplication::processEvents();
  for (auto _ : state) w.CellEdi1->viewport()->repaint();
  ffprzydz.Destroy();
}
BENCHMARK(BM_RepaintCurriculumWindowLimit)
    ->Args({600, 400})
    ->Args({1600, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
