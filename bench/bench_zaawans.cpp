// The progress window on the limit school (250 teachers, classes and
// subjects, 4500 slots, part of the timetable placed): opening it, counting
// and painting both grids, and a change of "Redukuj godziny nauczyciela w
// zespołach".
// Opening it must stay within 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>

#include "data/school.h"
#include "engine/plan.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "plan/fzaawans.h"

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

// What a showing does, up to both grids painted on the screen.
void BM_OpenProgressWindowLimit(benchmark::State& state) {
  LimitSchool();
  Tffzaawans& w = ffzaawans.Create();
  w.resize(600, 900);
  for (auto _ : state) {
    w.show();
    w.CellEdi1->viewport()->repaint();
    w.CellEdi2->viewport()->repaint();
    state.PauseTiming();
    w.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["teachers"] = double(Nauczle->Count());
  state.counters["classes"] = double(Oddzialy->Count());
  ffzaawans.Destroy();
}
BENCHMARK(BM_OpenProgressWindowLimit)->Unit(benchmark::kMillisecond);

// The check box: the teachers counted once more, their grid repainted.
void BM_MergeToggleLimit(benchmark::State& state) {
  LimitSchool();
  Tffzaawans& w = ffzaawans.Create();
  w.resize(600, 900);
  w.show();
  QApplication::processEvents();
  for (auto _ : state) {
    w.CheckBox1->click();
    w.CellEdi1->viewport()->repaint();
  }
  w.hide();
  ffzaawans.Destroy();
}
BENCHMARK(BM_MergeToggleLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
