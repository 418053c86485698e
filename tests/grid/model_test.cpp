// The grid model: properties and their limits, strip geometry, colour choice,
// header labels, the cell-change rule and the selection iterator.
#include "grid_fixture.h"

namespace {

// Each strip is the cell width divided by the strip count, rounded down, so w = 100 / 3 = 33.
// Strip i's text runs from i*w + 2 to (i+1)*w - 2, and strip 2 of three gives 68..97. Any pixels
// left over stay after the last strip. A separator sits at i*w for every strip but the first.
TEST(StripGeometry, EqualStripsWithTwoPixelMargins) {
  struct Case {
    int count;
    int strips;
    std::vector<std::pair<int, int>> text;  // left, right (exclusive), relative to the cell
    // X offsets from the cell's left edge of the lines between strips; there is one fewer than
    // there are strips.
    std::vector<int> separators;
  } cases[] = {
      {1, 1, {{2, 98}}, {}},
      {3, 3, {{2, 31}, {35, 64}, {68, 97}}, {33, 66}},
      {2, 2, {{2, 48}, {52, 98}}, {50}},
      // A count from a handler or a file outside 1..10 is held to it.
      {0, 1, {{2, 98}}, {}},
      {-4, 1, {{2, 98}}, {}},
      {11, 10, {}, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
  };
  // The cell is 100 pixels wide, so the strip widths above come straight from 100 / n.
  const TRect cell{40, 7, 140, 21};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TTekstOczka t(0, Lewo);
    t.Count = c.count;
    // StripCount holds Count to 1..10, so 0 and -4 give one strip and 11 gives ten.
    int n = StripCount(t);
    EXPECT_EQ(n, c.strips);
    auto boxes = StripBoxes(cell, n);
    for (size_t i = 0; i < c.text.size(); ++i) {
      EXPECT_EQ(boxes[i].text, (TRect{cell.Left + c.text[i].first, 7, cell.Left + c.text[i].second, 21}));
    }
    // Only boxes after the first carry a separator; the first reports a negative separatorX and is
    // skipped.
    std::vector<int> seps;
    for (int i = 0; i < n; ++i)
      if (boxes[size_t(i)].separatorX >= 0) seps.push_back(boxes[size_t(i)].separatorX - cell.Left);
    EXPECT_EQ(seps, c.separators);
  }
}

// The second character is 'A' + col % 26. The first is a blank below 26 and otherwise 'A' + col /
// 26 - 1, so 51 gives 'A' and then 'Z'.
TEST(ColumnLabels, TwoCharactersFromAOn) {
  struct Case {
    int col;
    const char* label;
  } cases[] = {{0, " A"}, {25, " Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "[A"}};
  for (const Case& c : cases) EXPECT_EQ(ColumnLabel(c.col), c.label) << c.col;
}

class PaintTest : public GridTest {};

// Column header 3 is data column 2, labelled " C". Row headers show the grid row number itself, so
// row 4 reads "4". The corner gets no text and, with no corner handler assigned, no marks.
TEST_F(PaintTest, HeadersWithoutHandlersAreNumberedAndLettered) {
  TRect r{0, 0, 100, 14};
  TCellPlan top = grid.PlanCell(3, 0, r, gdFixed, 1, true);
  EXPECT_EQ(top.content.Text[0], " C");
  EXPECT_EQ(top.content.Just[0], Centralnie);
  EXPECT_EQ(top.background, grid.InfoKolor());
  TCellPlan left = grid.PlanCell(0, 4, r, gdFixed, 1, true);
  EXPECT_EQ(left.content.Text[0], "4");
  EXPECT_EQ(left.content.Just[0], Centralnie);
  TCellPlan corner = grid.PlanCell(0, 0, r, gdFixed, 1, true);
  EXPECT_EQ(corner.content.Text[0], "");
  EXPECT_FALSE(corner.cornerMarks);
}

// Handlers get data coordinates, one less than the grid's in each axis: grid (0, 3) reaches
// OnLeftInfo as 2 and grid (2, 3) reaches OnOczko as (1, 2). Before the call the content holds one
// strip, the data colour, zero border and the default justification in all ten slots.
TEST_F(PaintTest, ContentEventsGetDataCoordinatesAndDefaults) {
  std::vector<std::string> calls;
  grid.SetDefaultJust(Prawo);
  grid.OnLeftInfo = [&](TCellEdiModel&, int poz, TTekstOczka& a) {
    calls.push_back("left " + std::to_string(poz));
    EXPECT_EQ(a.Color, grid.InfoKolor());
  };
  grid.OnTopInfo = [&](TCellEdiModel&, int poz, TTekstOczka&) {
    calls.push_back("top " + std::to_string(poz));
  };
  grid.OnOczko = [&](TCellEdiModel&, int x, int y, TTekstOczka& a) {
    calls.push_back("cell " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(a.Count, 1);
    EXPECT_EQ(a.Color, grid.OczkoKolor());
    EXPECT_EQ(a.Just[9], Prawo);
    EXPECT_EQ(a.LeftBorder, 0);
    a.Count = 3;
    a.Just[1] = Lewo;
  };
  TRect r{10, 20, 110, 34};
  grid.PlanCell(0, 3, r, gdFixed, 1, true);
  grid.PlanCell(5, 0, r, gdFixed, 1, true);
  // The handler raises Count to 3 in a cell 100 wide starting at x 10. Strip 1 spans 33..66, so
  // its text lies at 10 + 35 .. 10 + 64, which is 45..74.
  TCellPlan p = grid.PlanCell(2, 3, r, 0, 1, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"left 2", "top 4", "cell 1,2"}));
  EXPECT_EQ(p.strips, 3);
  EXPECT_EQ(p.content.Just[0], Prawo);
  EXPECT_EQ(p.content.Just[1], Lewo);  // each strip keeps its own justification
  EXPECT_EQ(p.boxes[1].text, (TRect{45, 20, 74, 34}));
}

// A selected data cell gets black behind the cursor and grey elsewhere, with white text, in every
// mode. Otherwise mode 1 paints the cell's own colour and leaves the text alone. Mode 0 prints
// black on white. Mode 2 prints on white in the cell colour, except that white, the data colour
// and the header colour print black. Any other mode sets neither.
TEST_F(PaintTest, ColoursFollowSelectionAndColourMode) {
  const TColor red = 0x0000FF, teal = 0x808000;
  TColor content = 0;
  grid.OnOczko = [&](TCellEdiModel&, int, int, TTekstOczka& a) { a.Color = content; };
  grid.GridState().SetSelection({2, 2, 3, 3});  // the cursor ends on (3, 3)
  struct Case {
    const char* name;
    int col, row;
    TGridDrawState state;
    int mode;
    TColor cellColour;
    // nullopt means the plan leaves that canvas colour as it is.
    std::optional<TColor> bg, text;
  } cases[] = {
      {"cursor cell in a selection", 3, 3, gdSelected, 1, teal, 0x000000, 0xFFFFFF},
      {"other selected cell", 2, 2, gdSelected, 1, teal, 0x808080, 0xFFFFFF},
      {"selected while printing as well", 2, 3, gdSelected, 0, teal, 0x808080, 0xFFFFFF},
      {"screen colours", 5, 5, 0, 1, teal, teal, std::nullopt},
      {"black on white", 5, 5, 0, 0, teal, kWhite, 0x000000},
      {"coloured text", 5, 5, 0, 2, red, kWhite, red},
      {"data colour prints black", 5, 5, 0, 2, 0x00FFFF, kWhite, 0x000000},
      {"white prints black", 5, 5, 0, 2, kWhite, kWhite, 0x000000},
      {"header colour prints black", 5, 5, 0, 2, 0xC0C0C0, kWhite, 0x000000},
      {"unknown mode leaves the canvas", 5, 5, 0, 7, teal, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content = c.cellColour;
    // The last argument is true only for mode 1, the screen case.
    TCellPlan p = grid.PlanCell(c.col, c.row, {0, 0, 100, 14}, c.state, c.mode, c.mode == 1);
    EXPECT_EQ(p.background, c.bg);
    EXPECT_EQ(p.textColor, c.text);
  }
  // A header never counts as selected, whatever the state says.
  TCellPlan h = grid.PlanCell(0, 2, {0, 0, 50, 14}, gdSelected, 1, true);
  EXPECT_EQ(h.background, grid.InfoKolor());
  EXPECT_EQ(h.textColor, std::nullopt);
}

// The mark hook is set only when OnGrafOczko is assigned and the cell is drawn on screen. Corner
// squares need a corner handler, the fixed state and the screen as well.
TEST_F(PaintTest, MarksAndCornerSquaresOnlyOnScreen) {
  TRect corner{0, 0, 50, 14};
  EXPECT_FALSE(grid.PlanCell(2, 2, {0, 0, 100, 14}, 0, 1, true).markHook);
  grid.OnGrafOczko = [](TCellEdiModel&, int, int, int, int) {};
  grid.OnLeftTopAkcja = [](TCellEdiModel&, int, TShiftState) {};
  EXPECT_TRUE(grid.PlanCell(0, 0, corner, gdFixed, 1, true).markHook);
  EXPECT_FALSE(grid.PlanCell(2, 2, {0, 0, 100, 14}, 0, 0, false).markHook);
  TCellPlan printed = grid.PlanCell(0, 0, corner, 0, 0, false);
  EXPECT_FALSE(printed.cornerMarks);
  TCellPlan p = grid.PlanCell(0, 0, corner, gdFixed, 1, true);
  ASSERT_TRUE(p.cornerMarks);
  // a = 50 div 7 = 7, b = 14 div 3 = 4.
  EXPECT_EQ(p.squares[0], (TRect{6, 3, 15, 9}));
  EXPECT_EQ(p.squares[1], (TRect{20, 3, 29, 9}));
  EXPECT_EQ(p.squares[2], (TRect{34, 3, 43, 9}));
}

// Records the old cell handed to each OnZmianaKomorki call.
class CellChangeTest : public GridTest {
 protected:
  std::vector<std::pair<int, int>> changes;
  void SetUp() override {
    GridTest::SetUp();
    grid.OnZmianaKomorki = [this](TCellEdiModel&, int ox, int oy) { changes.push_back({ox, oy}); };
  }
};

// Two moves with no check between them raise one event. The event carries the previous
// LastX/LastY, here the initial (0, 0), and the check then stores the current cell in LastX/LastY.
TEST_F(CellChangeTest, BackToBackMovesRaiseOneEventWithTheOldCell) {
  grid.SetCurX(2);
  grid.SetCurY(1);
  grid.CheckCellChange();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(grid.LastX, 2);
  EXPECT_EQ(grid.LastY, 1);
  grid.CheckCellChange();  // the same cell again: nothing
  EXPECT_EQ(changes.size(), 1u);
  grid.SetCurY(3);
  grid.CheckCellChange();
  EXPECT_EQ(changes.back(), (std::pair<int, int>{2, 1}));
}

// While the selection spans more than one cell the check neither raises the event nor updates
// LastX.
TEST_F(CellChangeTest, AMultiCellSelectionRaisesNothing) {
  grid.GridState().SetSelection({2, 2, 4, 3});
  grid.CheckCellChange();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(grid.LastX, 0);
  grid.OnZmianaKomorki = nullptr;  // without a handler the cell is still taken
  grid.SetCurX(4);
  grid.CheckCellChange();
  EXPECT_EQ(grid.LastX, 4);
}

// Only a move that changes the cursor bumps the display's counter; setting the same column again
// does not.
TEST_F(CellChangeTest, EveryCursorMoveTellsTheDisplay) {
  int before = view.current;
  grid.SetCurX(3);
  EXPECT_GT(view.current, before);
  before = view.current;
  grid.SetCurX(3);  // no move
  EXPECT_EQ(view.current, before);
}

class PropertiesTest : public GridTest {};

// Defaults are ten data columns and five rows behind one fixed header column, a 50-wide header,
// 100-wide columns and 14-high rows. Range selection and both kinds of sizing are switched on.
TEST_F(PropertiesTest, ConstructedAsTheWindowsExpect) {
  TCellEdiModel g;
  EXPECT_EQ(g.Ilx(), 10);
  EXPECT_EQ(g.Ily(), 5);
  EXPECT_EQ(g.SzerInfo(), 50);
  EXPECT_EQ(g.WysInfo(), 14);
  EXPECT_EQ(g.ColWidth(9), 100);
  EXPECT_EQ(g.RowHeight(4), 14);
  EXPECT_EQ(g.GridState().FixedCols(), 1);
  EXPECT_EQ(g.FreezeMargins, 1);
  EXPECT_EQ(g.Options() & (goRangeSelect | goRowSizing | goColSizing),
            goRangeSelect | goRowSizing | goColSizing);
  EXPECT_EQ(g.InfoKolor(), 0xC0C0C0u);
  EXPECT_EQ(g.OczkoKolor(), 0x00FFFFu);
  EXPECT_EQ(g.CurX(), 0);
  EXPECT_EQ(g.LastX, 0);
}

// Ilx is held to 1..4999, and the column count is always one more, for the header column.
TEST_F(PropertiesTest, CountsAndCursorAreClamped) {
  struct Case {
    int set, ilx;
  } counts[] = {{0, 1}, {-3, 1}, {10000, 4999}, {4999, 4999}, {7, 7}};
  for (const Case& c : counts) {
    grid.SetIlx(c.set);
    EXPECT_EQ(grid.Ilx(), c.ilx) << c.set;
    EXPECT_EQ(grid.GridState().ColCount(), c.ilx + 1);
  }
  // Columns added by growing take the width of the previous last column: 77 set on column 2 of
  // three carries to columns 3 and 4.
  grid.SetIlx(3);
  grid.SetColWidth(2, 77);
  grid.SetIlx(5);
  EXPECT_EQ(grid.ColWidth(3), 77);
  EXPECT_EQ(grid.ColWidth(4), 77);
  grid.SetColWidth(5, 10);  // == Ilx: ignored
  // A negative index is ignored too and does not reach the header width.
  grid.SetColWidth(-1, 10);
  EXPECT_EQ(grid.SzerInfo(), 50);
  grid.SetCurX(-5);
  EXPECT_EQ(grid.CurX(), 0);
  // CurX is held to 0..Ilx-1, so 8 becomes 4 with five columns.
  grid.SetCurX(grid.Ilx() + 3);
  EXPECT_EQ(grid.CurX(), 4);
  grid.SetIlx(2);  // the cursor follows a shrinking grid
  EXPECT_EQ(grid.CurX(), 1);
}

// With FreezeMargins 1 the first data row and column become fixed as well, and the cursor is
// pushed out of them to (1, 1).
TEST_F(PropertiesTest, FrozenMarginsKeepTheCursorOutOfThem) {
  grid.SetCurX(0);
  grid.SetCurY(0);
  grid.ApplyFreezeMargins();
  EXPECT_EQ(grid.GridState().FixedCols(), 2);
  EXPECT_EQ(grid.GridState().FixedRows(), 2);
  EXPECT_EQ(grid.CurX(), 1);
  EXPECT_EQ(grid.CurY(), 1);
  // The cursor cannot be set back into a frozen column.
  grid.SetCurX(0);
  EXPECT_EQ(grid.CurX(), 1);
  grid.SetIlx(1);
  grid.ApplyFreezeMargins();
  EXPECT_EQ(grid.GridState().FixedCols(), 1);  // a single data column is never frozen
  // With FreezeMargins 0 only the header row stays fixed.
  grid.FreezeMargins = 0;
  grid.ApplyFreezeMargins();
  EXPECT_EQ(grid.GridState().FixedRows(), 1);
}

// Refreshes are in grid coordinates, one more than data. A row runs from the header column 0 to
// Ilx, which is 6, and a column runs from header row 0 to Ily, which is 4.
TEST_F(PropertiesTest, RefreshesAskForTheirCells) {
  grid.SetIlx(6);
  grid.SetIly(4);
  view.ranges.clear();
  grid.RefreshCell(2, 3);
  grid.RefreshRow(1);
  grid.RefreshCol(4);
  EXPECT_EQ(view.ranges, (std::vector<TGridRect>{{3, 4, 3, 4}, {0, 2, 6, 2}, {5, 0, 5, 4}}));
  // RefreshAll repaints only while the display is showing.
  view.showing = false;
  grid.RefreshAll();
  EXPECT_EQ(view.grid, 0);
  view.showing = true;
  grid.RefreshAll();
  EXPECT_EQ(view.grid, 1);
  grid.SetDefaultJust(Lewo);  // no change: no repaint
  EXPECT_EQ(view.grid, 1);
  grid.SetDefaultJust(Centralnie);
  EXPECT_EQ(view.grid, 2);
}

TEST_F(PropertiesTest, SelectedCellsInEachIteratorOrder) {
  grid.GridState().SetSelection({2, 3, 3, 5});  // data columns 1..2, rows 2..4
  struct Case {
    int mode;
    std::vector<std::pair<int, int>> cells;
  } cases[] = {
      {0, {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}},
      {1, {{1, 2}, {2, 2}}},
      {2, {{1, 2}, {1, 3}, {1, 4}}},
      {5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::pair<int, int>> got;
    // BeginSelected restarts the walk, so each mode starts from the first cell.
    grid.BeginSelected(c.mode);
    int x, y;
    while (grid.NextSelected(x, y)) got.push_back({x, y});
    EXPECT_EQ(got, c.cells);
  }
}

TEST(GridAxis, ScrollingByCellsKeepsTheCursorInView) {
  TCellEdiModel g;
  RecordingView v;
  g.AttachView(&v);
  // Each column counts one extra pixel for its grid line: 50 + 1 for the header, 100 + 1 per data
  // column.
  g.SetViewport(400, 200);  // header 51 + three columns of 101 fit (354), the fourth does not
  g.SetIlx(20);
  EXPECT_EQ(g.GridState().VisibleColCount(), 3);
  // Data column 5 is grid column 6. Keeping it in view with three visible columns puts grid column
  // 4 on the left.
  g.SetCurX(5);
  EXPECT_EQ(g.GridState().LeftCol(), 4);  // data columns 3, 4, 5 in view
  // Moving left to grid column 2 scrolls so that it becomes the left column.
  g.SetCurX(1);
  EXPECT_EQ(g.GridState().LeftCol(), 2);
  // SetLeftCol holds its argument to MaxLeftCol, which is the 21 grid columns minus the 3 visible.
  g.GridState().SetLeftCol(1000);
  EXPECT_EQ(g.GridState().LeftCol(), g.GridState().MaxLeftCol());
  EXPECT_EQ(g.GridState().MaxLeftCol(), 18);  // the last three columns fill the view
  TRect r;
  EXPECT_FALSE(g.GridState().CellRect(2, 1, r));  // scrolled out
  ASSERT_TRUE(g.GridState().CellRect(18, 1, r));
  // Grid column 18 is drawn first after the header at x 51. Row 1 starts below the 14-high header
  // row and its line, at y 15.
  EXPECT_EQ(r, (TRect{51, 15, 151, 29}));
  EXPECT_EQ(g.GridState().CellAt(60, 20), (TGridCoord{18, 1}));
  // x 10 falls inside the header column, so CellAt returns column 0.
  EXPECT_EQ(g.GridState().CellAt(10, 20), (TGridCoord{0, 1}));
}

}  // namespace

namespace {

// CanEditShow asks OnDozwolonaEdycja with data coordinates and a false default. Without a handler
// it refuses. Its answer sets or clears goEditing, and a refusal also clears goAlwaysShowEditor.
TEST(EditorHooks, AskTheWindowAndDropWhatTheHandlerChanges) {
  TCellEdiModel g;
  g.SetCurX(2);
  g.SetCurY(1);
  EXPECT_FALSE(g.CanEditShow());  // nobody allows it
  bool allow = true;
  std::vector<std::string> calls;
  g.OnDozwolonaEdycja = [&](TCellEdiModel&, int x, int y, bool& d) {
    EXPECT_FALSE(d);
    calls.push_back("allow " + std::to_string(x) + "," + std::to_string(y));
    d = allow;
  };
  EXPECT_TRUE(g.CanEditShow());
  EXPECT_TRUE(g.Options() & goEditing);
  allow = false;
  g.SetOptions(g.Options() | goAlwaysShowEditor);
  EXPECT_FALSE(g.CanEditShow());
  EXPECT_FALSE(g.Options() & (goEditing | goAlwaysShowEditor));
  g.OnStartEdycji = [&](TCellEdiModel&, int x, int y, AnsiString& t) {
    t = std::to_string(x) + std::to_string(y);
  };
  g.OnMaskaEdycji = [&](TCellEdiModel&, int, int, AnsiString& t) { t = "99"; };
  AnsiString handed;
  g.OnEdycja = [&](TCellEdiModel&, int, int, AnsiString& t) {
    handed = t;
    t = "changed";
  };
  EXPECT_EQ(g.GetEditText(4, 2), "31");  // grid cell (4, 2) is data cell (3, 1)
  EXPECT_EQ(g.GetEditMask(4, 2), "99");
  const AnsiString value = "typed";
  // OnEdycja gets a copy of the text, so the handler's "changed" never reaches the caller's
  // string.
  g.SetEditText(4, 2, value);
  EXPECT_EQ(handed, "typed");
  EXPECT_EQ(value, "typed");
  // Each CanEditShow call asks the handler exactly once.
  EXPECT_EQ(calls, (std::vector<std::string>{"allow 2,1", "allow 2,1"}));
}

}  // namespace
