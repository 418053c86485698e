// The web page of the plan window: its table through the window's content
// events and the page around it, in one appending buffer, on the large
// school (the bound: 50 ms) and on the limit school (about a million cells);
// and the page's one write.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "data/kelto.h"
#include "data/school.h"
#include "engine/plan.h"
#include "gen_school.h"
#include "grid/html.h"
#include "grid/windows/celledi.h"
#include "plan/fplan.h"

namespace {

Tffplan& PlanOf(SchoolProfile profile) {
  static SchoolProfile shown = SchoolProfile::example;
  if (!ffplan || shown != profile) {
    ffplan.Destroy();
    CreateDataObjects();
    CreatePlan();
    GenerateSchool(profile, 1);
    ffplan.Create();
    if (!ffplan->ShowPlan()) std::fprintf(stderr, "the plan window did not open\n");
    QApplication::processEvents();
    shown = profile;
  }
  return *ffplan;
}

THtmlPageSpec Spec() { return PageSpecOf(THtmlSettings(), "Plan", "Plan<p>"); }

void BuildPage(benchmark::State& state, SchoolProfile profile) {
  Tffplan& w = PlanOf(profile);
  const THtmlPageSpec spec = Spec();
  size_t bytes = 0;
  for (auto _ : state) {
    AnsiString page;
    AppendHtmlPage(w.CellEdi1->Model(), spec, page);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["cells"] = double(w.CellEdi1->Ilx() + 1) * double(w.CellEdi1->Ily() + 1);
  state.counters["MB"] = double(bytes) / 1e6;
}

void BM_HtmlPageLarge(benchmark::State& state) { BuildPage(state, SchoolProfile::large); }
BENCHMARK(BM_HtmlPageLarge)->Unit(benchmark::kMillisecond);

void BM_HtmlPageLimit(benchmark::State& state) { BuildPage(state, SchoolProfile::limit); }
BENCHMARK(BM_HtmlPageLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The limit school's page written whole, as the window writes it.
void BM_HtmlWriteLimit(benchmark::State& state) {
  AnsiString page;
  AppendHtmlPage(PlanOf(SchoolProfile::limit).CellEdi1->Model(), Spec(), page);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_html.html";
  for (auto _ : state) WriteHtmlPage(DefaultFileLayer(), file, page);
  std::filesystem::remove(file);
  state.counters["MB"] = double(page.size()) / 1e6;
}
BENCHMARK(BM_HtmlWriteLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ffplan.Destroy();
  return 0;
}
