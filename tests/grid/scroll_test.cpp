// Bringing the cursor's cell into view: a press, a shifted press or a key
// scrolls the grid only when that cell is not wholly in view, and never past
// the point where the last column (row) stands at the right (bottom) edge.
#include "grid_fixture.h"

namespace {

// The fixture's geometry: header column 50 wide, data columns 100, header
// row and data rows 14 high, one grid line after each. A view 353 wide ends
// exactly where the third scrolling column's cell ends (51 + 101 + 101 + 100),
// its trailing grid line just outside; 59 high does the same for three rows.
enum class Move { Click, ShiftClick, Key };
enum class Axis { Cols, Rows };

struct Case {
  const char* name;
  Axis axis;
  int lines;   // data columns (Cols) or data rows (Rows); the other axis has 3
  int target;  // data column or row the move goes to
  int viewW, viewH;
  bool frozen;  // the plan's and the lists' frozen first data column and row
  Move move;
  int firstAfter;  // LeftCol (TopRow) expected afterwards
};

constexpr int kWide = 1200, kHigh = 600;

const Case kCases[] = {
    // Everything fits, with room to spare: nothing scrolls.
    {"3 columns with room: click the last", Axis::Cols, 3, 2, 400, kHigh, false, Move::Click, 1},
    {"3 columns with room: shift-click the last", Axis::Cols, 3, 2, 400, kHigh, false, Move::ShiftClick, 1},
    {"3 columns with room: End", Axis::Cols, 3, 2, 400, kHigh, false, Move::Key, 1},
    // The last column's cell ends at the right edge: wholly in view all the same.
    {"3 columns to the edge: click the last", Axis::Cols, 3, 2, 353, kHigh, false, Move::Click, 1},
    {"3 columns to the edge: shift-click the last", Axis::Cols, 3, 2, 353, kHigh, false, Move::ShiftClick, 1},
    {"3 columns to the edge: End", Axis::Cols, 3, 2, 353, kHigh, false, Move::Key, 1},
    {"3 rows to the edge: click the last", Axis::Rows, 3, 2, kWide, 59, false, Move::Click, 1},
    {"3 rows to the edge: shift-click the last", Axis::Rows, 3, 2, kWide, 59, false, Move::ShiftClick, 1},
    {"3 rows to the edge: Ctrl+End", Axis::Rows, 3, 2, kWide, 59, false, Move::Key, 1},
    {"frozen, 3 scrolling columns to the edge: click the last", Axis::Cols, 4, 3, 454, kHigh, true,
     Move::Click, 2},
    // More than fit: the cell comes into view as little as it takes.
    {"6 columns, the fourth cut off: click it", Axis::Cols, 6, 3, 400, kHigh, false, Move::Click, 2},
    {"6 columns, the fourth cut off: shift-click it", Axis::Cols, 6, 3, 400, kHigh, false, Move::ShiftClick,
     2},
    {"6 columns, room for 3 and a bit: End", Axis::Cols, 6, 5, 400, kHigh, false, Move::Key, 4},
    {"6 rows, the fourth cut off: click it", Axis::Rows, 6, 3, kWide, 70, false, Move::Click, 2},
    // ... and stops with the last line at the edge, leaving no blank strip.
    {"6 columns, room for exactly 3: End", Axis::Cols, 6, 5, 353, kHigh, false, Move::Key, 4},
    {"6 rows, room for exactly 3: Ctrl+End", Axis::Rows, 6, 5, kWide, 59, false, Move::Key, 4},
    {"frozen, room for exactly 3 scrolling columns: End", Axis::Cols, 6, 5, 454, kHigh, true, Move::Key, 4},
};

class ScrollIntoViewTest : public GridTest {};

TEST_F(ScrollIntoViewTest, OnlyACellNotWhollyInViewScrollsAndNeverPastTheLastLine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TCellEdiModel g;
    RecordingView v;
    g.AttachView(&v);
    const bool cols = c.axis == Axis::Cols;
    g.SetIlx(cols ? c.lines : 3);
    g.SetIly(cols ? 3 : c.lines);
    g.SetViewport(c.viewW, c.viewH);
    g.FreezeMargins = c.frozen ? 1 : 0;
    g.ApplyFreezeMargins();
    const TGridState& s = g.GridState();
    const int firstBefore = cols ? s.LeftCol() : s.TopRow();
    EXPECT_EQ(firstBefore, c.frozen ? 2 : 1);
    // The cursor starts on the first scrolling cell; the target is on its row (column).
    const int fx = g.FixedDataCols(), fy = g.FixedDataRows();
    g.FocusCell(fx, fy, true);
    const int tx = cols ? c.target : fx, ty = cols ? fy : c.target;
    const int otherFirst = cols ? s.TopRow() : s.LeftCol();

    switch (c.move) {
      case Move::Click:
      case Move::ShiftClick: {
        TRect r;
        if (!g.CellRect(tx, ty, r)) {
          ADD_FAILURE() << "the target is not even partly in view";
          continue;
        }
        const int px = r.Left + 2, py = r.Top + 2;
        g.MouseDown(kButtonLeft, c.move == Move::ShiftClick ? ssShift : 0, px, py);
        g.GridState().BaseMouseUp(px, py);
        break;
      }
      case Move::Key:
        g.HandleKey(vk::End, cols ? 0 : ssCtrl, std::nullopt);
        break;
    }

    EXPECT_EQ(g.CurX(), cols ? tx : (c.move == Move::Key ? 2 : tx));
    EXPECT_EQ(g.CurY(), ty);
    if (c.move == Move::ShiftClick) {
      EXPECT_EQ(g.Selection(), (TGridRect{fx, fy, tx, ty}));
    }
    EXPECT_EQ(cols ? s.LeftCol() : s.TopRow(), c.firstAfter);
    EXPECT_EQ(cols ? s.TopRow() : s.LeftCol(), otherFirst) << "the other axis scrolled";
    EXPECT_LE(s.LeftCol(), s.MaxLeftCol());
    EXPECT_LE(s.TopRow(), s.MaxTopRow());
    // The cursor's cell is wholly in view afterwards.
    TRect r;
    EXPECT_TRUE(g.CellRect(g.CurX(), g.CurY(), r));
    EXPECT_LE(r.Right, c.viewW);
    EXPECT_LE(r.Bottom, c.viewH);
  }
}

// Where the last line's cell can end exactly at the edge, the scroll bar's
// end is that position: scrolled as far as it goes, the view shows no blank
// strip beyond the last line.
TEST_F(ScrollIntoViewTest, AsFarAsItScrollsTheLastLineEndsAtTheEdge) {
  grid.SetIlx(6);
  grid.SetIly(6);
  grid.SetViewport(353, 59);
  TGridState& s = grid.GridState();
  EXPECT_EQ(s.MaxLeftCol(), 4);
  EXPECT_EQ(s.MaxTopRow(), 4);
  EXPECT_EQ(s.VisibleColCount(), 3);
  EXPECT_EQ(s.VisibleRowCount(), 3);
  s.SetLeftCol(100);
  s.SetTopRow(100);
  TRect r;
  ASSERT_TRUE(grid.CellRect(5, 5, r));
  EXPECT_EQ(r, (TRect{253, 45, 353, 59}));
  // Everything fits in a view that wide: no scrolling at all.
  grid.SetIlx(3);
  grid.SetIly(3);
  EXPECT_EQ(s.MaxLeftCol(), 1);
  EXPECT_EQ(s.MaxTopRow(), 1);
  EXPECT_EQ(s.LeftCol(), 1);
  EXPECT_EQ(s.TopRow(), 1);
}

// A press on a cut-off cell scrolls another cell under the pointer; the
// release there is still the click on the pressed cell, while a drag away
// from the press selects as it always did.
TEST_F(ScrollIntoViewTest, APressThatScrollsKeepsThePressedCellUntilThePointerMoves) {
  grid.SetIlx(6);
  grid.SetViewport(400, kHigh);  // data columns 0..2 in view, 3 cut off at 354..399
  TGridState& s = grid.GridState();
  const int x = 364, y = 20;  // data cell (3, 0)
  grid.MouseDown(kButtonLeft, 0, x, y);
  EXPECT_EQ(s.LeftCol(), 2);
  s.BaseMouseMove(x + 1, y + 1);  // a hand's tremor
  s.BaseMouseUp(x, y);            // now over data column 4
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 0, 3, 0}));
  EXPECT_EQ(s.LeftCol(), 2);

  grid.MouseDown(kButtonLeft, 0, 60, y);  // data cell (1, 0)
  s.BaseMouseMove(260, y);                // data column 3
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 0, 3, 0}));
  s.BaseMouseUp(262, y);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 0, 3, 0}));
  EXPECT_EQ(s.LeftCol(), 2);
}

}  // namespace
