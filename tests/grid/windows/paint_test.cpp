// A grid paints what its window's events give it, on screen and on a canvas.
#include <QImage>
#include <set>

#include "grid/windows/cellpainter.h"
#include "grid_widget_fixture.h"
#include "platform/qtext.h"

namespace {

// Fixture that paints into a TRecordingCanvas. PaintAll clears the recording and paints the whole
// viewport. Grid column and row 0 are the headers, so data cell (x, y) is grid cell (x + 1, y +
// 1).
class GridPaintTest : public GridWidgetTest {
 protected:
  TRecordingCanvas rec;
  void PaintAll() {
    rec.Clear();
    grid->PaintCells(rec, QRegion(grid->viewport()->rect()));
  }
  // The texts painted inside one grid cell, left to right.
  std::vector<QString> TextsOf(int gridCol, int gridRow) const {
    std::vector<QString> t;
    for (const auto* op : rec.TextsIn(CellRect(gridCol, gridRow))) t.push_back(op->text);
    return t;
  }
};

// Data cell (1, 0) is grid cell (2, 1) and shows "1", "ż", "0". The headers take their texts from
// OnTopInfo and OnLeftInfo, numbered from data position 0.
TEST_F(GridPaintTest, PaintsTheTextsTheWindowGives) {
  grid->SetIlx(3);
  grid->SetIly(2);
  grid->OnTopInfo = [](TCellEdiModel&, int poz, TTekstOczka& a) {
    a.Text[0] = PL("Kolumna ") + std::to_string(poz);
  };
  grid->OnLeftInfo = [](TCellEdiModel&, int poz, TTekstOczka& a) {
    a.Text[0] = PL("Wiersz ") + std::to_string(poz);
  };
  grid->OnOczko = [](TCellEdiModel&, int x, int y, TTekstOczka& a) {
    a.Count = 3;
    a.Text[0] = std::to_string(x);
    a.Text[1] = PL("ż");
    a.Text[2] = std::to_string(y);
    a.Just[2] = Prawo;
  };
  PaintAll();
  EXPECT_EQ(TextsOf(2, 1), (std::vector<QString>{"1", QString::fromUtf8("ż"), "0"}));
  EXPECT_EQ(TextsOf(3, 2), (std::vector<QString>{"2", QString::fromUtf8("ż"), "1"}));
  EXPECT_EQ(TextsOf(1, 0), (std::vector<QString>{"Kolumna 0"}));
  EXPECT_EQ(TextsOf(0, 2), (std::vector<QString>{"Wiersz 1"}));
  // The third strip of data cell (1, 0): 33-pixel strips, text 2 in from each edge.
  auto texts = rec.TextsIn(CellRect(2, 1));
  ASSERT_EQ(texts.size(), 3u);
  // 100 / 3 gives 33-pixel strips, so the third strip starts at 152 + 66. Two pixels in gives 152
  // + 68, and its width is 33 - 4 = 29.
  EXPECT_EQ(texts[2]->rect, QRect(152 + 68, 15, 29, 14));
  EXPECT_TRUE(texts[2]->flags & Qt::AlignRight);
  EXPECT_TRUE(texts[0]->flags & Qt::TextShowMnemonic);
}

// With no header handlers, a column header is a letter, a single letter having a leading space ("
// A"). A row header is a number counted from 1, and the corner stays empty.
TEST_F(GridPaintTest, UnassignedHeadersShowLettersAndNumbers) {
  grid->SetIlx(28);
  grid->SetIly(3);
  PaintAll();
  EXPECT_EQ(TextsOf(1, 0), (std::vector<QString>{" A"}));
  EXPECT_EQ(TextsOf(0, 3), (std::vector<QString>{"3"}));
  EXPECT_TRUE(TextsOf(0, 0).empty());
  grid->GridState().SetLeftCol(24);  // data column 23 first, then 24, 25, 26
  ASSERT_EQ(grid->GridState().LeftCol(), 24);
  PaintAll();
  // The fourth visible column, at 51 + 3 * 101, is data column 26, after 23, 24 and 25, and it
  // shows "AA".
  auto aa = rec.TextsIn(QRect(51 + 3 * 101, 0, 100, 14));
  ASSERT_EQ(aa.size(), 1u);
  EXPECT_EQ(aa[0]->text, "AA");
}

// Text.fill gives every slot text, so the number painted shows the clamping. A count of 0 or less
// paints one strip, and any count above 10 paints 10.
TEST_F(GridPaintTest, StripCountsOutsideTheRangeAreHeldToIt) {
  int count = 0;
  grid->SetIlx(1);
  grid->SetIly(1);
  grid->OnOczko = [&](TCellEdiModel&, int, int, TTekstOczka& a) {
    a.Count = count;
    a.Text.fill("t");
  };
  struct Case {
    int count;
    size_t painted;
  } cases[] = {{0, 1}, {-7, 1}, {10, 10}, {11, 10}, {1000000, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    count = c.count;
    PaintAll();
    EXPECT_EQ(TextsOf(1, 1).size(), c.painted);
  }
}

// SetCurX, SetCurY and SetSelection take data coordinates, while the pixel reads use grid
// coordinates one higher. The cursor on data (2,2) is therefore read at grid (3,3).
TEST_F(GridPaintTest, ColoursOnScreenProvedByPixels) {
  grid->SetIlx(3);
  grid->SetIly(3);
  grid->OnOczko = [](TCellEdiModel&, int x, int y, TTekstOczka& a) {
    if (x == 1 && y == 1) a.Color = kRed;
  };
  grid->SetCurX(2);
  grid->SetCurY(2);
  const QImage img = grid->viewport()->grab().toImage();
  // Reads one pixel in from each cell's top-left corner, so the grid lines stay out of the read.
  auto at = [&](int gridCol, int gridRow) {
    return img.pixelColor(CellRect(gridCol, gridRow).topLeft() + QPoint(1, 1));
  };
  EXPECT_EQ(at(2, 2), QColor(255, 0, 0));      // the window's colour
  EXPECT_EQ(at(1, 1), QColor(255, 255, 0));    // OczkoKolor
  EXPECT_EQ(at(3, 3), QColor(0, 0, 0));        // the cursor cell
  EXPECT_EQ(at(0, 1), QColor(192, 192, 192));  // InfoKolor
  grid->SetSelection({0, 0, 2, 2});
  const QImage sel = grid->viewport()->grab().toImage();
  EXPECT_EQ(sel.pixelColor(CellRect(1, 1).topLeft() + QPoint(1, 1)), QColor(128, 128, 128));
}

// Each data cell is 100 pixels wide. The left-justified "88" must have its dark pixel columns from
// 2 and before 40, and the right-justified one after 60 and no later than 98.
TEST_F(GridPaintTest, TextLandsInsideItsStripAsJustified) {
  grid->SetIlx(2);
  grid->SetIly(1);
  grid->OnOczko = [](TCellEdiModel&, int x, int, TTekstOczka& a) {
    a.Color = kWhite;
    a.Text[0] = "88";
    a.Just[0] = x == 0 ? Lewo : Prawo;
  };
  // Columns of data cell x (grid column x + 1) holding dark text pixels; the
  // cursor stands on the other cell, so that its colours stay out.
  auto darkColumns = [&](int x) {
    grid->SetCurX(1 - x);
    const QImage img = grid->viewport()->grab().toImage();
    std::vector<int> cols;
    const QRect cell = CellRect(x + 1, 1);
    // Scans each pixel column from the top and stops at the first dark pixel, so each column is
    // listed once, in left-to-right order.
    for (int px = cell.left(); px <= cell.right(); ++px)
      for (int py = cell.top(); py <= cell.bottom(); ++py)
        if (img.pixelColor(px, py).lightness() < 128) {
          cols.push_back(px - cell.left());
          break;
        }
    return cols;
  };
  std::vector<int> left = darkColumns(0);
  ASSERT_FALSE(left.empty());
  EXPECT_GE(left.front(), 2);
  EXPECT_LT(left.back(), 40);
  std::vector<int> right = darkColumns(1);
  ASSERT_FALSE(right.empty());
  EXPECT_GT(right.front(), 60);
  EXPECT_LE(right.back(), 98);
}

// OnGrafOczko is called for each of the 9 cells, with data coordinates (-1 for a header) and the
// cell's top-left. Canvas() is set during the call and is null afterwards.
TEST_F(GridPaintTest, MarksGoThroughTheCanvasOnScreenOnly) {
  grid->SetIlx(2);
  grid->SetIly(2);
  std::vector<std::string> calls;
  grid->OnGrafOczko = [&](TCellEdiModel&, int x, int y, int x0, int y0) {
    calls.push_back(std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(x0) + "," +
                    std::to_string(y0));
    ASSERT_NE(grid->Canvas(), nullptr);
    if (x == 1 && y == 1) {
      TCellPainter p(*grid->Canvas(), x0, y0, grid->ColWidth(x), grid->RowHeight(y));
      grid->Canvas()->SetPenColor(Qt::green);  // the grid restores its pen afterwards
      p.DrawDownTriangle(2, 0, kRed);
    }
  };
  grid->OnLeftTopAkcja = [](TCellEdiModel&, int, TShiftState) {};
  PaintAll();
  // A 2x2 grid plus one header row, one header column and the corner gives 3 x 3 = 9 calls.
  EXPECT_EQ(calls.size(), 9u);  // every cell, headers and corner too
  EXPECT_NE(std::find(calls.begin(), calls.end(), "-1,-1@0,0"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "1,1@152,30"), calls.end());
  auto polys = rec.OfKind(TRecordingCanvas::Kind::Polygon);
  ASSERT_EQ(polys.size(), 1u);
  // cx = 152 + 100 - 7 - 1 = 244, cy = 30 + 7 + 1 + 3 = 41.
  EXPECT_EQ(polys[0]->points, QPolygon({QPoint(237, 34), QPoint(251, 34), QPoint(244, 41)}));
  EXPECT_EQ(polys[0]->brush, QColor(255, 0, 0));
  EXPECT_EQ(grid->Canvas(), nullptr);
  auto squares = rec.OfKind(TRecordingCanvas::Kind::Rectangle);
  ASSERT_EQ(squares.size(), 3u);
  EXPECT_EQ(squares[0]->rect, QRect(6, 3, 9, 6));
  EXPECT_EQ(squares[0]->pen, QColor(Qt::white));
  EXPECT_EQ(squares[2]->brush, QColor(0, 0, 255));
  // The handler set a green pen, so any grid line drawn in green would show that the pen was not
  // restored.
  for (const auto& op : rec.ops) {
    if (op.kind == TRecordingCanvas::Kind::Line) {
      EXPECT_NE(op.pen, QColor(Qt::green));
    }
  }

  // The printer's canvas gets neither marks nor squares, and its own colours.
  calls.clear();
  TRecordingCanvas printer(true);
  // Painting on a printer canvas, for the corner and for data (1,1), calls no OnGrafOczko and
  // draws no rectangles, and its last fill is white.
  grid->PaintCell(printer, 0, 0, QRect(0, 0, 50, 14), 0, 0);
  grid->PaintCell(printer, 2, 2, QRect(0, 0, 100, 14), 0, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(printer.OfKind(TRecordingCanvas::Kind::Rectangle).empty());
  EXPECT_EQ(printer.OfKind(TRecordingCanvas::Kind::Fill).back()->brush, QColor(Qt::white));
}

// A left border of 3 and a top border of 2 are drawn as black lines along the cell's left edge,
// from (51,15) to (51,29), and along its top edge, ending at (151,15). The canvas's blue pen and
// width of 1 are restored afterwards.
TEST_F(GridPaintTest, BordersAreBlackLinesOfTheirWidth) {
  grid->SetIlx(1);
  grid->SetIly(1);
  grid->OnOczko = [](TCellEdiModel&, int, int, TTekstOczka& a) {
    a.LeftBorder = 3;
    a.TopBorder = 2;
  };
  TRecordingCanvas c;
  c.SetPenColor(Qt::blue);
  grid->PaintCell(c, 1, 1, QRect(51, 15, 100, 14), 0, 1);
  auto lines = c.OfKind(TRecordingCanvas::Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->penWidth, 3);
  EXPECT_EQ(lines[0]->rect.topLeft(), QPoint(51, 15));
  EXPECT_EQ(lines[0]->rect.bottomRight(), QPoint(51, 29));
  EXPECT_EQ(lines[1]->penWidth, 2);
  EXPECT_EQ(lines[1]->rect.bottomRight(), QPoint(151, 15));
  EXPECT_EQ(lines[1]->pen, QColor(Qt::black));
  EXPECT_EQ(c.PenColor(), QColor(Qt::blue));
  EXPECT_EQ(c.PenWidth(), 1);
}

// A narrow refresh of a row or column repaints every cell of it that is on
// screen: its header, the frozen cells and the scrolled-in ones.
TEST_F(GridPaintTest, NarrowRefreshesRepaintTheWholeRowOrColumnInView) {
  grid->SetIlx(30);
  grid->SetIly(40);
  // With data column 0 and row 0 frozen, LeftCol 10 and TopRow 12 put data column 9 and data row
  // 11 first among the scrolled cells.
  grid->ApplyFreezeMargins();  // data column 0 and row 0 frozen
  grid->GridState().SetLeftCol(10);
  grid->GridState().SetTopRow(12);
  QApplication::processEvents();
  std::vector<std::pair<int, int>> painted;
  grid->OnOczko = [&](TCellEdiModel&, int x, int y, TTekstOczka&) { painted.push_back({x, y}); };
  grid->OnLeftInfo = [&](TCellEdiModel&, int poz, TTekstOczka&) { painted.push_back({-1, poz}); };
  grid->OnTopInfo = [&](TCellEdiModel&, int poz, TTekstOczka&) { painted.push_back({poz, -1}); };
  grid->SetPaintOverride(&rec);

  grid->RefreshRow(14);
  QApplication::processEvents();
  std::set<int> cols;
  for (auto [x, y] : painted) {
    EXPECT_EQ(y, 14);
    cols.insert(x);
  }
  // header, frozen data column 0, then data columns 9.. as far as the view reaches (partly shown too)
  const int inView = grid->GridState().VisibleColCount();
  EXPECT_TRUE(cols.count(-1));
  EXPECT_TRUE(cols.count(0));
  for (int x = 9; x < 9 + inView + 1; ++x) EXPECT_TRUE(cols.count(x)) << x;
  EXPECT_FALSE(cols.count(8));

  painted.clear();
  grid->RefreshCol(12);
  QApplication::processEvents();
  std::set<int> rows;
  for (auto [x, y] : painted) {
    EXPECT_EQ(x, 12);
    rows.insert(y);
  }
  EXPECT_TRUE(rows.count(-1));
  EXPECT_TRUE(rows.count(0));
  // The same check for the column: rows 11 to 11 + VisibleRowCount are painted, together with the
  // header and frozen row 0.
  for (int y = 11; y < 11 + grid->GridState().VisibleRowCount() + 1; ++y) EXPECT_TRUE(rows.count(y)) << y;

  // A row scrolled out of view has nothing on screen to repaint.
  painted.clear();
  // Data row 3 lies between frozen row 0 and the first scrolled row, 11.
  grid->RefreshRow(3);
  QApplication::processEvents();
  EXPECT_TRUE(painted.empty());
  grid->SetPaintOverride(nullptr);
}

// RefreshAll on a hidden grid calls OnOczko for no cell. Showing the window and letting it be
// exposed paints cells again.
TEST_F(GridPaintTest, RefreshAllOfAHiddenGridPaintsNothingUntilShown) {
  int painted = 0;
  grid->OnOczko = [&](TCellEdiModel&, int, int, TTekstOczka&) { ++painted; };
  grid->SetPaintOverride(&rec);
  window->hide();
  QApplication::processEvents();
  painted = 0;
  grid->RefreshAll();
  QApplication::processEvents();
  EXPECT_EQ(painted, 0);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::processEvents();
  EXPECT_GT(painted, 0);
  grid->SetPaintOverride(nullptr);
}

// The painter covers a cell at (10,20) that is 100 by 40. AlignX(j, s) gives left + s + 1 = 18 for
// j 0, right - s - 1 = 102 for j 2 and the middle, 60, for j 1. AlignY(2, 3) is the bottom minus
// 4, which is 56.
TEST(CellPainter, MarkGeometry) {
  TRecordingCanvas c;
  TCellPainter p(c, 10, 20, 100, 40);
  EXPECT_EQ(p.AlignX(0, 7), 18);
  EXPECT_EQ(p.AlignX(2, 7), 102);
  EXPECT_EQ(p.AlignX(1, 7), 60);
  EXPECT_EQ(p.AlignY(2, 3), 56);
  // DrawBars(25) records 20 fills, the first at (20,58,80,2). DrawBars(0) draws nothing.
  p.DrawBars(25, kGreen);
  EXPECT_EQ(c.OfKind(TRecordingCanvas::Kind::Fill).size(), 20u);
  EXPECT_EQ(c.OfKind(TRecordingCanvas::Kind::Fill).front()->rect, QRect(20, 58, 80, 2));
  EXPECT_EQ(c.PenColor(), QColor(0, 255, 255));  // the bars leave the pen aqua
  c.Clear();
  p.DrawBars(0, kGreen);
  EXPECT_TRUE(c.ops.empty());
  c.SetPenColor(Qt::blue);
  // DrawNoEntry draws a red 10x10 filled shape at (55,35) with an 8x6 red-pen shape inside it, and
  // the blue pen is restored afterwards.
  p.DrawNoEntry(1, 1, 5);
  ASSERT_EQ(c.ops.size(), 2u);
  EXPECT_EQ(c.ops[0].rect, QRect(55, 35, 10, 10));
  EXPECT_EQ(c.ops[0].brush, QColor(255, 0, 0));
  EXPECT_EQ(c.ops[1].rect, QRect(56, 37, 8, 6));
  EXPECT_EQ(c.ops[1].pen, QColor(255, 0, 0));
  EXPECT_EQ(c.PenColor(), QColor(Qt::blue));
  c.Clear();
  // The cross reaches the cell's bottom-right corner, (110,60), and leaves the pen blue.
  p.DrawCross();
  ASSERT_EQ(c.ops.size(), 2u);
  EXPECT_EQ(c.ops[0].rect.bottomRight(), QPoint(110, 60));
  EXPECT_EQ(c.PenColor(), QColor(Qt::blue));
}

}  // namespace
