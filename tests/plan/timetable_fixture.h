// The plan window with its teacher and room timetables, created in the
// program's order, and readers of what the timetables show.
#pragma once
#include <QToolButton>

#include "grid/windows/fopcje.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/ttcells.h"
#include "plan_fixture.h"

class TimetableTest : public PlanWindowTest {
 public:
  using PlanWindowTest::SmallSchool;

 protected:
  Tffplannaucz* teachers = nullptr;
  Tffplansal* rooms = nullptr;

  void SetUp() override {
    PlanWindowTest::SetUp();
    teachers = &ffplannaucz.Create();
    rooms = &ffplansal.Create();
    ffopcje.Create();
  }
  void TearDown() override {
    ffopcje.Destroy();
    ffplansal.Destroy();
    ffplannaucz.Destroy();
    PlanWindowTest::TearDown();
  }

  // Presses toggle 6 (teachers) or 7 (rooms) of the plan window.
  void Toggle(int n) {
    plan->SmallButtons[size_t(n - 1)]->click();
    QApplication::processEvents();
  }
  // Moves the plan cursor to class c at slot m as the user's keys would.
  void PlanCursorTo(int c, int m) {
    grid->FocusCell(Tffplan::ColumnOfClass(c), Tffplan::RowOfSlot(m), true);
    QApplication::processEvents();
  }

  // The strips of data cell (x, y) of a timetable as it fills them.
  static std::vector<QString> StripsOf(const TTimetableWindow& w, int x, int y, TColor* colour = nullptr) {
    TTekstOczka cell(w.CellEdi1->OczkoKolor(), w.CellEdi1->DefaultJust());
    w.CellEdi1Oczko(x, y, cell);
    if (colour) *colour = cell.Color;
    std::vector<QString> out;
    for (int i = 0; i < cell.Count; ++i) out.push_back(ToQ(cell.Text[size_t(i)]));
    return out;
  }
  // The strips of the cursor cell of a timetable, and its column's header.
  static std::vector<QString> CursorCell(const TTimetableWindow& w) {
    return StripsOf(w, w.CellEdi1->CurX(), w.CellEdi1->CurY());
  }
  static QString CursorHeader(const TTimetableWindow& w) {
    const std::vector<QString> s = StripsOf(w, w.CellEdi1->CurX(), 0);
    return s.empty() ? QString() : s[0];
  }
  // A left press on data cell (x, y) of a grid, the cell made current first
  // (a press acts only on the cursor cell).
  static void PressOn(TCellEdi& g, int x, int y) {
    g.FocusCell(x, y, true);
    QApplication::processEvents();
    TRect r;
    ASSERT_TRUE(g.CellRect(x, y, r));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    QApplication::processEvents();
  }
};
