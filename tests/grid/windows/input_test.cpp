// The widget's input: cursor moves raise one cell-change event each, from
// the event loop; keys and presses arrive as the window's events; Ctrl+C
// and Ctrl+V go through the system clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <functional>
#include <map>

#include "grid_widget_fixture.h"
#include "platform/qtext.h"

namespace {

// Fixture for a 6x6 grid that has focus; its OnZmianaKomorki handler checks that the sender is the
// fixture's grid and that no viewport paint is running, then appends the reported (x, y) to
// changes.
class GridCellChangeTest : public GridWidgetTest {
 protected:
  // Reported cells in the order they arrived, one pair per report.
  std::vector<std::pair<int, int>> changes;
  void SetUp() override {
    GridWidgetTest::SetUp();
    grid->SetIlx(6);
    grid->SetIly(6);
    grid->setFocus();
    grid->OnZmianaKomorki = [this](TCellEdiModel& sender, int ox, int oy) {
      EXPECT_EQ(&sender, grid);
      EXPECT_FALSE(grid->viewport()->paintingActive()) << "raised inside a paint";
      changes.push_back({ox, oy});
    };
    // Any report left over from the setup is delivered here and then cleared, so each test sees
    // only the reports its own moves cause.
    QApplication::processEvents();
    changes.clear();
  }
  // Runs the event loop twice, so work queued while the first pass runs is also handled before a
  // test checks changes.
  void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }
};

// Each report carries the cell that was left. Down from (0,0) reports (0,0), Right from (0,1)
// reports (0,1), and the click on (3,4) from (1,1) reports (1,1), giving three entries.
TEST_F(GridCellChangeTest, EachCursorMoveRaisesOneEventWithTheOldCell) {
  QTest::keyClick(grid, Qt::Key_Down);
  Settle();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}}));
  QTest::keyClick(grid, Qt::Key_Right);
  Settle();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Inside(3, 4));
  Settle();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(grid->CurX(), 3);
  EXPECT_EQ(grid->CurY(), 4);
  // Repainting the same cell raises nothing more.
  grid->RefreshAll();
  Settle();
  EXPECT_EQ(changes.size(), 3u);
}

// Two setters called back to back are merged. Nothing is reported during the calls, and the event
// loop then delivers one report of the starting cell (0,0), with LastX and LastY already holding
// the new cell (2,1).
TEST_F(GridCellChangeTest, AColumnThenARowMakeOneEvent) {
  grid->SetCurX(2);
  grid->SetCurY(1);
  EXPECT_TRUE(changes.empty()) << "not raised from inside the calls";
  Settle();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(grid->LastX, 2);
  EXPECT_EQ(grid->LastY, 1);
}

// Shift+arrows grow a selection over several cells rather than moving to a single new cell, and
// they produce no report at all.
TEST_F(GridCellChangeTest, ASelectionOfSeveralCellsRaisesNothing) {
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
  Settle();
  EXPECT_TRUE(changes.empty());
}

// A move made while the window is hidden is held back. Showing and exposing the window delivers
// the one pending report, which names the old cell (0,0).
TEST_F(GridCellChangeTest, AHiddenGridReportsWhenShown) {
  window->hide();
  grid->SetCurX(4);
  Settle();
  EXPECT_TRUE(changes.empty());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  Settle();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// The handler moves the cursor only on its first call. SetCurY(3) from (0,0) reports (0,0), and
// the handler's SetCurX(5) then gets its own later report naming (0,3). The moved flag stops a
// third report.
TEST_F(GridCellChangeTest, AHandlerThatMovesTheCursorGetsItsOwnEvent) {
  bool moved = false;
  grid->OnZmianaKomorki = [&](TCellEdiModel&, int ox, int oy) {
    changes.push_back({ox, oy});
    if (!moved) {
      moved = true;
      grid->SetCurX(5);  // a window following another window's cursor
    }
  };
  grid->SetCurY(3);
  Settle();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}, {0, 3}}));
}

// Fixture that logs OnAkcja as "Akcja <key> <button>" and OnAkcjaEdit as "Edit <character>
// <button>", so a test can compare the order and values of both handlers with one vector.
class KeysTest : public GridWidgetTest {
 protected:
  std::vector<std::string> log;
  void SetUp() override {
    GridWidgetTest::SetUp();
    grid->setFocus();
    grid->OnAkcja = [this](TCellEdiModel&, int, int, unsigned& k, int b, TShiftState) {
      log.push_back("Akcja " + std::to_string(k) + " " + std::to_string(b));
    };
    // The char goes through unsigned char so that bytes above 127 log as 128 to 255 rather than as
    // negative numbers.
    grid->OnAkcjaEdit = [this](TCellEdiModel&, int, int, char& k, int b) {
      log.push_back("Edit " + std::to_string(static_cast<unsigned char>(k)) + " " + std::to_string(b));
    };
  }
};

// Expected trace: P gives key 80 and then character 112; Delete gives 46 and then 126; Insert
// gives key 45 only; F5 reaches only OnToTxtFile; X gives 88 and 120; Return gives 13 and 13; the
// key with no code gives only the character 185.
TEST_F(KeysTest, QtKeysArriveAsKeyCodesAndCharacters) {
  grid->OnToTxtFile = [this](TCellEdiModel&, AnsiString&, int&, int&, int&, int&) { log.push_back("F5"); };
  QTest::keyClick(grid, Qt::Key_P);
  QTest::keyClick(grid, Qt::Key_Delete);
  QTest::keyClick(grid, Qt::Key_Insert);
  QTest::keyClick(grid, Qt::Key_F5);
  QTest::keyClick(grid, Qt::Key_X);  // the F5 before it consumed nothing of this key
  QTest::keyClick(grid, Qt::Key_Return);
  // A letter that comes with no key code of its own is only typed.
  QKeyEvent ogonek(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ą"));
  QApplication::sendEvent(grid, &ogonek);
  EXPECT_EQ(log, (std::vector<std::string>{"Akcja 80 0", "Edit 112 0", "Akcja 46 0", "Edit 126 0",
                                           "Akcja 45 0", "F5", "Akcja 88 0", "Edit 120 0", "Akcja 13 0",
                                           "Edit 13 0", "Edit 185 0"}));
}

// Left and right presses on the cursor cell reach both handlers with key 0, the button number
// being 1 for left and 2 for right.
TEST_F(KeysTest, PressesOnTheCursorCellAreCommands) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Inside(0, 0));
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, Inside(0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Akcja 0 1", "Edit 0 1", "Akcja 0 2", "Edit 0 2"}));
}

// Keeps only the ssDouble bit of each corner press, so the plain click records 0 and the double
// click records ssDouble. The handler also checks that both presses come from button 1.
TEST_F(KeysTest, ADoubleClickOnTheCornerIsTwoPresses) {
  std::vector<TShiftState> presses;
  grid->OnLeftTopAkcja = [&](TCellEdiModel&, int b, TShiftState s) {
    EXPECT_EQ(b, 1);
    presses.push_back(s & ssDouble);
  };
  // What a double click delivers: a press and release, then the double click.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(presses, (std::vector<TShiftState>{0, ssDouble}));
}

// A press at x 151 on the header row, dragged 30 pixels to x 181, widens column 0 from 100 to 130.
// No cell handler is called.
TEST_F(KeysTest, DraggingAHeaderLineResizesTheColumn) {
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(151, 5));
  // Built by hand so that the move carries the held left button, which makes it a drag rather than
  // a hover.
  QMouseEvent move(QEvent::MouseMove, QPointF(181, 5), grid->viewport()->mapToGlobal(QPointF(181, 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(181, 5));
  EXPECT_EQ(grid->ColWidth(0), 130);
  EXPECT_TRUE(log.empty());
}

// Five columns whose last cell ends at the view's right edge all fit: the
// presses and keys that reach the last one scroll nothing and the grid shows
// no horizontal scroll bar, as in the days window with its five days.
TEST_F(GridWidgetTest, ColumnsThatFitScrollForNoPressOrKey) {
  grid->SetIlx(5);
  grid->SetIly(5);
  grid->setFocus();
  // Column k starts at SzerInfo + 1 + 101k. With SzerInfo w - 505, column 4 starts at w - 100 and
  // its right edge is w.
  const int w = grid->viewport()->width();
  grid->SetSzerInfo(w - 1 - 4 * 101 - 100);  // its trailing grid line falls just outside
  QApplication::processEvents();
  const TGridState& s = grid->GridState();
  TRect last;
  ASSERT_TRUE(grid->CellRect(4, 0, last));
  ASSERT_EQ(last.Right, w);
  // Each named action ends with the cursor on the last column, and every step is checked under its
  // own SCOPED_TRACE.
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const QPoint inLast(last.Left + 10, last.Top + 5);
  const Step steps[] = {
      {"click", [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, inLast); }},
      {"shift-click",
       [&] {
         // Resets to column 0 first, so that the shift-click and the End key really travel to
         // column 4.
         grid->SetCurX(0);
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, inLast);
       }},
      {"End",
       [&] {
         grid->SetCurX(0);
         QTest::keyClick(grid, Qt::Key_End);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(grid->CurX(), 4);
    // LeftCol 1 is the first data column, since grid column 0 is the header, so a value of 1 means
    // no horizontal scroll happened.
    EXPECT_EQ(s.LeftCol(), 1);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), grid->horizontalScrollBar()->minimum());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  }
}

// Fixture for a 5x5 grid whose texts live in the cells map. Copying reads from the map, leaving t
// untouched for a missing key, and pasting writes each pasted cell back into the map.
class ClipboardWidgetTest : public GridWidgetTest {
 protected:
  std::map<std::pair<int, int>, AnsiString> cells;
  void SetUp() override {
    GridWidgetTest::SetUp();
    grid->SetIlx(5);
    grid->SetIly(5);
    grid->setFocus();
    grid->OnOczkoToClipboard = [this](TCellEdiModel&, int x, int y, AnsiString& t) {
      auto it = cells.find({x, y});
      if (it != cells.end()) t = it->second;
    };
    grid->OnClipboardToOczko = [this](TCellEdiModel&, int x, int y, AnsiString& t) { cells[{x, y}] = t; };
  }
};

TEST_F(ClipboardWidgetTest, CtrlCPutsTheTableOnTheClipboardAndCtrlVBringsItBack) {
  // Expected clipboard text: cells in a row are joined by tabs and each row ends in CR LF. The
  // cell holding a line break is put in quotes, and the empty cell (2,2) leaves nothing after its
  // row's last tab.
  cells = {{{1, 1}, PL("Żółw")}, {{2, 1}, "b"}, {{1, 2}, "c\r\nd"}, {{2, 2}, ""}};
  const auto original = cells;
  grid->SetSelection({1, 1, 2, 2});
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Żółw\tb\r\n\"c\n\nd\"\t\r\n"));

  // The paste lands with its top-left cell on the cursor (1,1). The map ends with no (2,2) entry,
  // so the empty field after "c\t" is not passed to OnClipboardToOczko.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Żółw\tb\r\nc\t\r\n"));
  cells.clear();
  grid->SetCurX(1);
  grid->SetCurY(1);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(cells,
            (std::map<std::pair<int, int>, AnsiString>{{{1, 1}, PL("Żółw")}, {{2, 1}, "b"}, {{1, 2}, "c"}}));

  // Shift+Ins and Ctrl+Ins do the same.
  cells = original;
  // Ctrl+Ins copies only row 1's two cells. Shift+Ins then pastes them at the cursor (3,4),
  // filling (3,4) and (4,4).
  grid->SetSelection({1, 1, 2, 1});
  QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Żółw\tb\r\n"));
  cells.clear();
  grid->SetCurX(3);
  grid->SetCurY(4);
  QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(cells, (std::map<std::pair<int, int>, AnsiString>{{{3, 4}, PL("Żółw")}, {{4, 4}, "b"}}));
}

}  // namespace
