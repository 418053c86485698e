// The plan's auxiliary windows: the marks of one missing subject asked of the
// engine on the generator's large school (the bound: 50 ms), the
// missing-lessons window refilled on the school at every limit, whose period
// has 300 days (0.5 s), and one plan cursor move with all seven toggles down
// on the large school (100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QToolButton>
#include <cstdio>

#include "data/school.h"
#include "engine/missing.h"
#include "engine/plan.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fwolsale.h"

namespace {

// The windows in the program's order, destroyed in reverse.
void CreateWindows() {
  ffplan.Create();
  ffdysp.Create();
  ffdyspOddz.Create();
  ffdyspNaucz.Create();
  ffdyspGdzie.Create();
  fflupa.Create();
  ffkonc.Create();
  ffwolnesale.Create();
  ffplannaucz.Create();
  ffplansal.Create();
}
void DestroyWindows() {
  ffplansal.Destroy();
  ffplannaucz.Destroy();
  ffwolnesale.Destroy();
  ffkonc.Destroy();
  fflupa.Destroy();
  ffdyspGdzie.Destroy();
  ffdyspNaucz.Destroy();
  ffdyspOddz.Destroy();
  ffdysp.Destroy();
  ffplan.Destroy();
}

// A fresh school of the profile with the plan window shown.
bool OpenSchool(SchoolProfile profile) {
  DestroyWindows();
  DestroyPlan();
  CreateDataObjects();
  CreatePlan();
  GenerateSchool(profile, 2001);
  CreateWindows();
  const bool shown = ffplan->ShowPlan();
  QApplication::processEvents();
  return shown;
}

// The first class with a missing subject, and that subject.
bool FirstShortfall(uint8_t& cls, uint8_t& subject) {
  TUCharWektor missing;
  for (uint32_t c = 0; c < Oddzialy->Count(); ++c) {
    CollectMissingSubjects(uint8_t(c), missing);
    if (missing.Size() > 0) {
      cls = uint8_t(c);
      subject = missing[0];
      return true;
    }
  }
  return false;
}

void Counters(benchmark::State& state) {
  state.counters["classes"] = double(Oddzialy->Count());
  state.counters["slots"] = double(Dni->totalSlots);
  state.counters["left"] = double(Plan->hoursLeft);
}

void BM_SubjectMarksLarge(benchmark::State& state) {
  if (!OpenSchool(SchoolProfile::large)) return state.SkipWithError("the plan window did not open");
  uint8_t cls = 0, subject = 0;
  if (!FirstShortfall(cls, subject)) return state.SkipWithError("nothing is missing");
  TUCharWektor marks;
  for (auto _ : state) {
    CollectSubjectMarks(cls, subject, marks);
    benchmark::DoNotOptimize(marks.data.data());
  }
  size_t usable = 0;
  for (uint8_t m : marks.data) usable += m != kNoMark;
  state.counters["usable"] = double(usable);
  Counters(state);
}
BENCHMARK(BM_SubjectMarksLarge)->Unit(benchmark::kMillisecond);

// The list and the first subject's marks, as every change of class or slot
// and every notice of a placement refill them.
void BM_MissingLessonsRefill300Days(benchmark::State& state) {
  if (!OpenSchool(SchoolProfile::limit)) return state.SkipWithError("the plan window did not open");
  uint8_t cls = 0, subject = 0;
  if (!FirstShortfall(cls, subject)) return state.SkipWithError("nothing is missing");
  for (auto _ : state) ffkonc->ShowForClass(cls, 0);
  state.counters["missing"] = double(ffkonc->missing.Size());
  state.counters["days"] = double(Dni->DayCount());
  Counters(state);
}
BENCHMARK(BM_MissingLessonsRefill300Days)->Unit(benchmark::kMillisecond)->Iterations(5);

// A move between two lessons of different classes and teachers, each one
// followed by all seven windows, the missing lessons' marks included.
void BM_CursorMoveAllTogglesLarge(benchmark::State& state) {
  if (!OpenSchool(SchoolProfile::large)) return state.SkipWithError("the plan window did not open");
  uint8_t cls = 0, subject = 0;
  if (!FirstShortfall(cls, subject)) return state.SkipWithError("nothing is missing");
  TCellEdi& grid = *ffplan->CellEdi1;
  const int col[2] = {Tffplan::ColumnOfClass(cls),
                      Tffplan::ColumnOfClass((cls + 1) % int(Oddzialy->Count()))};
  const int row[2] = {Tffplan::RowOfSlot(0), Tffplan::RowOfSlot(int(Dni->totalSlots) / 2)};
  grid.FocusCell(col[0], row[0], true);
  QApplication::processEvents();
  for (QToolButton* t : ffplan->SmallButtons) t->click();
  QApplication::processEvents();
  int syncs = 0;
  ffplan->onSyncAuxiliaryWindows = [&syncs] { ++syncs; };
  int i = 1;
  for (auto _ : state) {
    grid.FocusCell(col[i], row[i], true);
    QApplication::processEvents();  // the cell change is posted
    i = 1 - i;
  }
  if (syncs < int(state.iterations())) state.SkipWithError("a move was not followed");
  for (QWidget* w : {static_cast<QWidget*>(ffwolnesale.get()), static_cast<QWidget*>(ffdyspOddz.get()),
                     static_cast<QWidget*>(ffdyspNaucz.get()), static_cast<QWidget*>(fflupa.get()),
                     static_cast<QWidget*>(ffkonc.get()), static_cast<QWidget*>(ffplannaucz.get()),
                     static_cast<QWidget*>(ffplansal.get())})
    if (!w->isVisible()) state.SkipWithError("a toggle's window is not shown");
  state.counters["missing"] = double(ffkonc->missing.Size());
  Counters(state);
  ffplan->onSyncAuxiliaryWindows = nullptr;
}
BENCHMARK(BM_CursorMoveAllTogglesLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DestroyWindows();
  DestroyPlan();
  DestroyDataObjects();
  return 0;
}
