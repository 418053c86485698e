// Bringing the cursor's cell into view: a press, a shifted press or a key
// scrolls the grid only when that cell is not wholly in view, and never past
// the point where the last column (row) stands at the right (bottom) edge.
#include "grid_fixture.h"

namespace {

constexpr int kHigh = 600;

class ScrollIntoViewTest : public GridTest {};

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
