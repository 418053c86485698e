// Printing the plan window's grid: counting the pages of the limit school's
// plan (250 classes, 4500 lesson slots) must take at most 10 ms and open no
// print job; printing the large school's whole plan (81 x 56 cells) at 100 %
// to a PDF file at most 2 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <string>

#include "data/school.h"
#include "gen_school.h"
#include "grid/print.h"
#include "grid/windows/celledi.h"
#include "grid/windows/printer.h"

namespace {

// The plan window's geometry for the school loaded: classes across, slots down.
void ShapeLikeThePlan(TCellEdi& g) {
  g.SetIlx(int(Oddzialy->Count()) + 1);
  g.SetIly(int(Dni->totalSlots) + 1);
  g.SetSzerInfo(30);
  g.SetDefaultSzerIo(100);
  g.SetDefaultWysIo(39);
  g.SetColWidth(0, 30);
  g.SetRowHeight(0, 14);
  g.ApplyFreezeMargins();
  g.OnOczko = [](TCellEdiModel&, int x, int y, TTekstOczka& a) {
    if (x == 0) {
      a.Text[0] = "pn " + std::to_string(y % 9 + 1);
      return;
    }
    if (y == 0) {
      a.Text[0] = std::to_string(x % 8 + 1) + "a";
      return;
    }
    a.Count = 3;
    a.Text[0] = "mat";
    a.Text[1] = "KOW";
    a.Text[2] = std::to_string(100 + (x * 7 + y) % 60);
    a.Color = (x + y) % 5 == 0 ? 0x00FF00 : 0x00FFFF;
  };
}

QString PdfFile() { return QDir::temp().filePath(QStringLiteral("tarm_bench_print.pdf")); }

void BM_CountPagesLimitSchool(benchmark::State& state) {
  GenerateSchool(SchoolProfile::limit, 2001);
  TCellEdi grid;
  ShapeLikeThePlan(grid);
  TQtPrinter printer;
  printer.SetFileName(PdfFile());
  printer.Grid = &grid;
  TPrintSession session;
  int pages = 0;
  for (auto _ : state) {
    pages = session.CountPages(grid, printer, TPrintOptions{});
    benchmark::DoNotOptimize(pages);
  }
  if (printer.Printing()) state.SkipWithError("counting opened a print job");
  state.counters["pages"] = pages;
  state.counters["cols"] = grid.Ilx();
  state.counters["rows"] = grid.Ily();
  DestroyDataObjects();
}
BENCHMARK(BM_CountPagesLimitSchool)->Unit(benchmark::kMillisecond);

void BM_PrintLargePlanToPdf(benchmark::State& state) {
  GenerateSchool(SchoolProfile::large, 2001);
  TCellEdi grid;
  ShapeLikeThePlan(grid);
  TQtPrinter printer;
  printer.Grid = &grid;
  TPrintSession session;
  int pages = 0;
  for (auto _ : state) {
    printer.SetFileName(PdfFile());
    pages = session.CountPages(grid, printer, TPrintOptions{});
    session.PrintPages(grid, printer, 0, pages - 1, "Kelto", true);
  }
  state.counters["pages"] = pages;
  state.counters["cols"] = grid.Ilx();
  state.counters["rows"] = grid.Ily();
  state.counters["bytes"] = double(QFile(PdfFile()).size());
  QFile::remove(PdfFile());
  DestroyDataObjects();
}
BENCHMARK(BM_PrintLargePlanToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
