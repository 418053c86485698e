// Pagination and page printing on a recording printer: the scale and its
// truncations, the strict break, page order and headers, a table continuing
// a shared sheet, and the print job's PagePos.
#include "grid/print.h"

#include <gtest/gtest.h>

#include <QImage>
#include <deque>
#include <string>
#include <vector>

#include "grid/windows/celledi.h"
#include "grid/windows/printer.h"

namespace {

// A printer of known measures: 192 dots per inch against the grid's 96 (k = 2
// at 100 %), "ABC" two dots high per point, and every sheet recorded.
class RecordingPrinter : public TCanvasPrinter {
 public:
  int width = 1000, height = 800;
  struct Cell {
    int col, row;
    QRect rect;
  };
  struct Title {
    std::string text;
    int y;
  };
  struct Sheet {
    TRecordingCanvas canvas{true};
    std::vector<Cell> cells;
    std::vector<Title> titles;
  };
  std::deque<Sheet> sheets;
  std::vector<std::string> log;
  bool open = false;

  int PageWidth() const override { return width; }
  int PageHeight() const override { return height; }
  int PrinterPixelsPerInch() const override { return 192; }
  int GridPixelsPerInch() const override { return 96; }
  int TextHeight(const TGridFont&, int points, const AnsiString&) override { return 2 * points; }
  AnsiString Name() const override { return "rec"; }
  bool Printing() const override { return open; }
  void BeginDoc() override {
    open = true;
    sheets.clear();
    sheets.emplace_back();
    log.push_back("begin");
  }
  void NewPage() override {
    sheets.emplace_back();
    log.push_back("new");
  }
  void EndDoc() override {
    open = false;
    log.push_back("end");
  }
  void Abort() override {
    open = false;
    log.push_back("abort");
  }
  void TextOut(int x, int y, const AnsiString& text) override {
    sheets.back().titles.push_back({text, y});
    TCanvasPrinter::TextOut(x, y, text);
  }
  void PaintCell(int col, int row, const TRect& r, int mode) override {
    sheets.back().cells.push_back({col, row, QRect(r.Left, r.Top, r.Width(), r.Height())});
    TCanvasPrinter::PaintCell(col, row, r, mode);
  }

 protected:
  TCanvas* JobCanvas() override { return open ? &sheets.back().canvas : nullptr; }
  QPaintDevice& Device() override { return device_; }

 private:
  QImage device_ = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(7559);  // 192 dots per inch
    i.setDotsPerMeterY(7559);
    return i;
  }();
};

struct Case {
  const char* name;
  int ilx, ily, colWidth;
  int sizePercent;
  int pageWidth;
  int before;    // data rows of a table printed before on the open sheet (-1: none)
  int from, to;  // pages printed (-1: the last)
  // expected
  int fontPoints;
  std::vector<int> colBreaks, rowBreaks;
  std::vector<std::vector<std::string>> titles;  // on each sheet of the job
  std::vector<int> titleYs;                      // of this table, on its sheets
  std::vector<std::pair<int, int>> firstCells;   // grid cell first painted on each of its sheets
  QRect firstRect;                               // of this table's first painted cell
  int rightOfFourthCell;                         // of its first row, -1: not checked
};

// At 100 %: header column 100 dots, data column 200, every row 28; lh 16, so the
// title band is 64 and a sheet of 800 takes 736 below it.
const Case kCases[] = {
    {"fits on one sheet: bare title",
     3,
     3,
     100,
     100,
     1000,
     -1,
     0,
     -1,
     8,
     {1, 4},
     {1, 4},
     {{"T"}},
     {32},
     {{0, 0}},
     QRect(1, 64, 100, 28),
     701},
    // 100 + 3 x 200 = 700: a table exactly as wide as the page fits.
    {"strict break: exactly the width",
     3,
     1,
     100,
     100,
     700,
     -1,
     0,
     -1,
     8,
     {1, 4},
     {1, 2},
     {{"T"}},
     {32},
     {{0, 0}},
     QRect(1, 64, 100, 28),
     701},
    {"strict break: one dot less",
     3,
     1,
     100,
     100,
     699,
     -1,
     0,
     -1,
     8,
     {1, 3, 4},
     {1, 2},
     {{"T [x=1 : y=1]"}, {"T [x=2 : y=1]"}},
     {32, 32},
     {{0, 0}, {3, 0}},
     QRect(1, 64, 100, 28),
     -1},
    // 25 rows below the header row fill 728 of 736; pages run down first, and
    // the headers print on the first page column and row only.
    {"down first, headers once",
     6,
     30,
     100,
     100,
     1000,
     -1,
     0,
     -1,
     8,
     {1, 5, 7},
     {1, 26, 31},
     {{"T [x=1 : y=1]"}, {"T [x=1 : y=2]"}, {"T [x=2 : y=1]"}, {"T [x=2 : y=2]"}},
     {32, 32, 32, 32},
     {{0, 0}, {0, 26}, {5, 0}, {5, 26}},
     QRect(1, 64, 100, 28),
     701},
    {"200 % doubles cells and font",
     1,
     1,
     100,
     200,
     1000,
     -1,
     0,
     -1,
     16,
     {1, 2},
     {1, 2},
     {{"T"}},
     {64},
     {{0, 0}},
     QRect(1, 128, 200, 56),
     -1},
    // k = 0.2: 8 points become 1, never 0; header column 10 dots.
    {"10 % prints a tenth, font at 1 point",
     3,
     1,
     100,
     10,
     1000,
     -1,
     0,
     -1,
     1,
     {1, 4},
     {1, 2},
     {{"T"}},
     {4},
     {{0, 0}},
     QRect(1, 8, 10, 2),
     71},
    // k = 2.2 and 33-pixel columns: each running edge is truncated after its
    // product is added (111, 183, 255, 327), not the sum of the products.
    {"running truncation at 110 %",
     3,
     1,
     33,
     110,
     1000,
     -1,
     0,
     -1,
     8,
     {1, 4},
     {1, 2},
     {{"T"}},
     {32},
     {{0, 0}},
     QRect(1, 64, 110, 30),
     327},
    // More page columns than a fixed list of 100 would hold.
    {"150 page columns",
     150,
     1,
     100,
     100,
     300,
     -1,
     149,
     149,
     8,
     {},
     {1, 2},
     {{"T [x=150 : y=1]"}},
     {32},
     {{150, 0}},
     QRect(1, 64, 200, 28),
     -1},
    // Below a table of 2 rows, ending at 64 + 3 x 28 = 148: its title 2 lh
    // lower, its cells 4 lh lower, on the same sheet.
    {"continues the shared sheet",
     3,
     3,
     100,
     100,
     1000,
     2,
     0,
     -1,
     8,
     {1, 4},
     {1, 4},
     {{"P", "T"}},
     {180},
     {{0, 0}},
     QRect(1, 212, 100, 28),
     -1},
    // A table of 25 rows ends at 764: less than 4 lh is left.
    {"no room for the band: fresh sheet",
     3,
     3,
     100,
     100,
     1000,
     25,
     0,
     -1,
     8,
     {1, 4},
     {1, 4},
     {{"P"}, {"T"}},
     {32},
     {{0, 0}},
     QRect(1, 64, 100, 28),
     -1},
    // Ending at 708, the band fits but the header row and one data row
    // (56) do not fit in the 28 left below it.
    {"first page row would hold no data row",
     3,
     3,
     100,
     100,
     1000,
     22,
     0,
     -1,
     8,
     {1, 4},
     {1, 4},
     {{"P"}, {"T"}},
     {32},
     {{0, 0}},
     QRect(1, 64, 100, 28),
     -1},
    // The first page row takes 20 rows below the first table; the second was
    // laid out for a whole sheet (26 rows of 28) and goes on one.
    {"from a later page starts a new sheet",
     3,
     51,
     100,
     100,
     1000,
     2,
     1,
     1,
     8,
     {1, 4},
     {1, 21, 47, 52},
     {{"P"}, {"T [x=1 : y=2]"}},
     {32},
     {{0, 21}},
     QRect(1, 64, 100, 28),
     -1},
};

TEST(PrintLayout, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TCellEdi grid;
    grid.SetDefaultSzerIo(c.colWidth);
    RecordingPrinter printer;
    printer.width = c.pageWidth;
    printer.Grid = &grid;
    TPrintSession session;
    TPrintOptions o;
    if (c.before >= 0) {
      grid.SetIlx(c.ilx);
      grid.SetIly(c.before);
      ASSERT_EQ(session.CountPages(grid, printer, o), 1);
      session.PrintPages(grid, printer, 0, 0, "P", false);
    }
    grid.SetIlx(c.ilx);
    grid.SetIly(c.ily);
    o.sizePercent = c.sizePercent;
    const int pages = session.CountPages(grid, printer, o);
    EXPECT_EQ(pages, grid.ColPages * grid.RowPages);
    if (!c.colBreaks.empty()) {
      EXPECT_EQ(grid.ColBreaks, std::vector<int32_t>(c.colBreaks.begin(), c.colBreaks.end()));
    } else {
      EXPECT_EQ(grid.ColPages, c.ilx);
    }
    EXPECT_EQ(grid.RowBreaks, std::vector<int32_t>(c.rowBreaks.begin(), c.rowBreaks.end()));
    // Where this table's own drawing begins.
    const size_t startSheet = printer.sheets.empty() ? 0 : printer.sheets.size() - 1;
    const size_t startCell = printer.sheets.empty() ? 0 : printer.sheets.back().cells.size();
    const size_t startTitle = printer.sheets.empty() ? 0 : printer.sheets.back().titles.size();
    session.PrintPages(grid, printer, c.from, c.to < 0 ? pages - 1 : c.to, "T", true);
    EXPECT_EQ(session.PagePos, 0);
    EXPECT_EQ(printer.log.back(), "end");

    ASSERT_EQ(printer.sheets.size(), c.titles.size());
    for (size_t s = 0; s < c.titles.size(); ++s) {
      std::vector<std::string> titles;
      for (const auto& t : printer.sheets[s].titles) titles.push_back(t.text);
      EXPECT_EQ(titles, c.titles[s]) << "sheet " << s;
    }
    size_t k = 0;
    const RecordingPrinter::Cell* first = nullptr;
    std::vector<RecordingPrinter::Cell> ownFirstRow;
    for (size_t s = startSheet; s < printer.sheets.size(); ++s) {
      const RecordingPrinter::Sheet& sheet = printer.sheets[s];
      const size_t cell0 = s == startSheet ? startCell : 0, title0 = s == startSheet ? startTitle : 0;
      if (sheet.cells.size() == cell0) continue;  // the earlier table's sheet, left
      ASSERT_LT(k, c.firstCells.size());
      ASSERT_GT(sheet.titles.size(), title0);
      EXPECT_EQ(sheet.titles[title0].y, c.titleYs[k]) << "sheet " << s;
      const RecordingPrinter::Cell& top = sheet.cells[cell0];
      EXPECT_EQ(std::make_pair(top.col, top.row), c.firstCells[k]) << "sheet " << s;
      if (!first) {
        first = &top;
        for (size_t i = cell0; i < sheet.cells.size() && sheet.cells[i].row == top.row; ++i)
          ownFirstRow.push_back(sheet.cells[i]);
      }
      // No cell runs off its sheet.
      for (const auto& cell : sheet.cells) EXPECT_LE(cell.rect.bottom() + 1, printer.height);
      EXPECT_EQ(sheet.canvas.Texts().front(), QString::fromStdString(sheet.titles.front().text));
      EXPECT_EQ(sheet.canvas.Font().pointSize(), c.fontPoints);
      ++k;
    }
    EXPECT_EQ(k, c.firstCells.size());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect, c.firstRect);
    if (c.rightOfFourthCell >= 0) {
      ASSERT_GE(ownFirstRow.size(), 4u);
      EXPECT_EQ(ownFirstRow[3].rect.left() + ownFirstRow[3].rect.width(), c.rightOfFourthCell);
    }
  }
}

// Each cell is painted by the grid's painter in the dialog's colouring, then
// framed: four lines round its rectangle.
TEST(PrintLayout, CellsPaintedInTheColouringAndFramed) {
  struct Case {
    int mode;
    QColor fill;
  } cases[] = {{0, Qt::white}, {1, QColor(0xFF, 0xFF, 0x00)}, {2, Qt::white}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TCellEdi grid;
    grid.SetIlx(1);
    grid.SetIly(1);
    grid.OnOczko = [](TCellEdiModel&, int, int, TTekstOczka& t) { t.Text[0] = PL("Źdźbło"); };
    RecordingPrinter printer;
    printer.Grid = &grid;
    TPrintSession session;
    TPrintOptions o;
    o.colourMode = c.mode;
    ASSERT_EQ(session.CountPages(grid, printer, o), 1);
    session.PrintPages(grid, printer, 0, 0, "T", true);
    const TRecordingCanvas& canvas = printer.sheets[0].canvas;
    const QRect data(101, 92, 200, 28);  // data cell (0, 0)
    bool filled = false;
    for (const auto* op : canvas.OfKind(TRecordingCanvas::Kind::Fill))
      if (op->rect == data) filled = op->brush == c.fill;
    EXPECT_TRUE(filled);
    EXPECT_EQ(canvas.TextsIn(data).size(), 1u);
    const QRect frame[] = {QRect(QPoint(101, 92), QPoint(301, 92)), QRect(QPoint(301, 92), QPoint(301, 120)),
                           QRect(QPoint(301, 120), QPoint(101, 120)),
                           QRect(QPoint(101, 120), QPoint(101, 92))};
    int found = 0;
    for (const QRect& segment : frame)
      for (const auto* op : canvas.OfKind(TRecordingCanvas::Kind::Line))
        if (op->rect == segment) {
          ++found;
          break;
        }
    EXPECT_EQ(found, 4);
  }
}

// PagePos: where the next table starts while the job stays open; a count with
// no job open, and "Anuluj", give a fresh sheet.
TEST(PrintSession, PagePosFollowsTheOpenJob) {
  TCellEdi grid;
  grid.SetIlx(2);
  grid.SetIly(2);
  RecordingPrinter printer;
  printer.Grid = &grid;
  TPrintSession session;
  const TPrintOptions o;
  session.CountPages(grid, printer, o);
  EXPECT_TRUE(printer.log.empty()) << "counting opens no job";
  session.PrintPages(grid, printer, 0, 0, "A", false);
  EXPECT_EQ(session.PagePos, 64 + 3 * 28);
  EXPECT_TRUE(printer.Printing());
  session.CountPages(grid, printer, o);  // the next table, below
  EXPECT_EQ(session.PagePos, 148);
  EXPECT_EQ(grid.PrintStartY, 148);
  session.Cancel(printer);  // "Anuluj": the sheet with "A" is lost
  EXPECT_EQ(session.PagePos, 0);
  EXPECT_EQ(printer.log.back(), "abort");
  session.PagePos = 148;  // as if left by a job that is gone
  session.CountPages(grid, printer, o);
  EXPECT_EQ(session.PagePos, 0);
  EXPECT_EQ(grid.PrintStartY, 0);
  // From page 3 to page 2: nothing printed, the job still ends with eject.
  session.PrintPages(grid, printer, 2, 1, "B", true);
  EXPECT_EQ(printer.log, (std::vector<std::string>{"begin", "abort", "begin", "end"}));
  EXPECT_TRUE(printer.sheets[0].cells.empty());
}

}  // namespace
