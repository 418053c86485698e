// Painting the plan window's grid of the large school: 80 classes and 55
// lesson slots (81 x 56 data cells with the slot labels and class headers),
// three strips in every cell, a mark in some. A repaint must stay well under
// one frame (16 ms): once for what a full-HD window shows, once for every
// cell of the grid at once. And the memory a run of long pasted cell texts
// leaves behind: the peak resident size must stay near where it started.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <fstream>
#include <memory>
#include <string>

#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"

namespace {

constexpr int kCols = 81, kRows = 56;

void FillLikeThePlan(TCellEdi& g) {
  g.SetIlx(kCols);
  g.SetIly(kRows);
  g.SetSzerInfo(30);
  g.SetDefaultWysIo(39);
  g.SetColWidth(0, 30);
  g.SetRowHeight(0, 14);
  g.ApplyFreezeMargins();
  g.OnLeftInfo = [](TCellEdiModel&, int poz, TTekstOczka& a) { a.Text[0] = std::to_string(poz); };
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
    a.Just[2] = Prawo;
    a.Color = (x + y) % 5 == 0 ? 0x00FF00 : 0x00FFFF;
    a.TopBorder = y % 8 == 1 ? 2 : 0;
  };
  g.OnGrafOczko = [&g](TCellEdiModel&, int x, int y, int x0, int y0) {
    if (x < 1 || y < 1 || (x * y) % 7 != 0) return;
    TCellPainter p(*g.Canvas(), x0, y0, g.ColWidth(x), g.RowHeight(y));
    p.DrawDownTriangle(2, 0, 0x0000FF);
  };
}

void BM_RepaintFullHdWindow(benchmark::State& state) {
  QWidget window;
  window.resize(1920, 1080);
  auto* grid = new TCellEdi(&window);
  grid->setGeometry(0, 0, 1920, 1080);
  FillLikeThePlan(*grid);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    grid->viewport()->repaint();
  }
  state.counters["cells"] =
      double((grid->GridState().VisibleColCount() + 2) * (grid->GridState().VisibleRowCount() + 2));
}
BENCHMARK(BM_RepaintFullHdWindow)->Unit(benchmark::kMillisecond);

void BM_PaintEveryCell(benchmark::State& state) {
  TCellEdi grid;
  FillLikeThePlan(grid);
  int w = 0, h = 0;
  for (int c = 0; c < grid.GridState().ColCount(); ++c)
    w += grid.GridState().ColWidths(c) + grid.GridState().GridLineWidth();
  for (int r = 0; r < grid.GridState().RowCount(); ++r)
    h += grid.GridState().RowHeights(r) + grid.GridState().GridLineWidth();
  grid.SetViewport(w, h);
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);  // the pages are touched before the clock runs
  int painted = 0;
  for (auto _ : state) {
    QPainter p(&image);
    TPainterCanvas canvas(p);
    grid.PaintCells(canvas, QRegion(0, 0, w, h));
    ++painted;
  }
  state.counters["cells"] = double(grid.GridState().ColCount() * grid.GridState().RowCount());
  benchmark::DoNotOptimize(painted);
}
BENCHMARK(BM_PaintEveryCell)->Unit(benchmark::kMillisecond);

// The process's peak resident size in MB, from /proc/self/status (VmHWM).
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;  // given in kB
  return 0;
}

void BM_PaintDistinctPastedTexts(benchmark::State& state) {
  const int kTexts = 2000, kLength = 10000;
  QImage image(80, 39, QImage::Format_RGB32);
  image.fill(Qt::white);
  const double before = PeakResidentMb();
  int round = 0;
  for (auto _ : state) {
    QPainter p(&image);
    TPainterCanvas canvas(p);
    for (int n = 0; n < kTexts; ++n) {
      QString text = QStringLiteral("%1 %2 ").arg(round).arg(n);
      text += QString(kLength - text.size(), QLatin1Char('x'));
      canvas.Text(QRect(0, 0, 80, 39), text, Qt::AlignLeft);
    }
    ++round;
  }
  state.counters["peak_rss_mb_before"] = before;
  state.counters["peak_rss_mb_after"] = PeakResidentMb();
  state.counters["cache_mb"] = double(ShapedTextCacheBytes()) / (1 << 20);
}
BENCHMARK(BM_PaintDistinctPastedTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
