// What the plan window's cells show and mark, the commands that change the
// class records directly (locks and entry bans), the cursor moved for other
// windows, the layout record, and opening and clearing the plan.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "engine/windows/fplopcje.h"
#include "grid/windows/fdruk.h"
#include "plan_fixture.h"

namespace {

// Every painting op inside grid cell (col, row), the headers counted.
std::vector<const TRecordingCanvas::Op*> OpsIn(const TRecordingCanvas& canvas, TCellEdi& grid, int col,
                                               int row, TRecordingCanvas::Kind kind) {
  TRect r;
  std::vector<const TRecordingCanvas::Op*> out;
  if (!grid.GridState().CellRect(col, row, r)) return out;
  const QRect cell(r.Left, r.Top, r.Width(), r.Height());
  for (const auto* op : canvas.OfKind(kind))
    if (cell.contains(op->rect.center())) out.push_back(op);
  return out;
}

TEST_F(PlanWindowTest, SlotLabelsNameTheDayAndHourOrTheDate) {
  SchoolBuilder()
      .Period(8, 2)
      .HourLabels(0, {"8:00", "8:55"})
      .HourLabels(7, {"8:00", "8:55"})
      .Teacher("K")
      .Class("1a")
      .Subject("M");
  Dni->startDate = TDate::FromYMD(2001, 1, 1);
  Open();
  EXPECT_EQ(Strips(0, 1), std::vector<QString>{U("1. Pon\r8:00")});
  EXPECT_EQ(Strips(0, 2), std::vector<QString>{U("2. Pon\r8:55")});
  EXPECT_EQ(Copied(0, 2), U("Pon, 8:55"));
  Dni->showDates = 1;
  EXPECT_EQ(Strips(0, 15), std::vector<QString>{U("2001-1-8\rPoniedziałek\r8:00")});
  EXPECT_EQ(Copied(0, 15), U("Pon, 8:00"));  // no dates, no number
  EXPECT_EQ(Copied(0, 0), U("Kelto"));
  // The first hour of every day but the first opens with a heavy line.
  TTekstOczka first(0, Lewo), later(0, Lewo);
  plan->CellEdi1Oczko(1, 1, first);
  plan->CellEdi1Oczko(1, 3, later);
  EXPECT_EQ(first.TopBorder, 0);
  EXPECT_EQ(later.TopBorder, 2);
}

TEST_F(PlanWindowTest, AClassWithEveryHourPlacedShowsItsNameAndAGreenDisc) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 1, 0);
  Open();
  EXPECT_EQ(Strips(1, 0), std::vector<QString>{U("1a\r3 [0]")});
  EXPECT_EQ(Strips(2, 0), std::vector<QString>{U("1b")});
  EXPECT_EQ(Copied(1, 0), U("1a"));
  TRecordingCanvas canvas;
  grid->PaintCells(canvas, QRegion(grid->viewport()->rect()));
  EXPECT_TRUE(OpsIn(canvas, *grid, 2, 1, TRecordingCanvas::Kind::Ellipse).empty());
  const auto disc = OpsIn(canvas, *grid, 3, 1, TRecordingCanvas::Kind::Ellipse);
  ASSERT_EQ(disc.size(), 1u);
  EXPECT_EQ(disc[0]->brush, ToQColor(0x00FF00));
}

TEST_F(PlanWindowTest, TwelveLessonsShowTenStripsAndCopyTheFirstLessonOnly) {
  SmallSchool();
  for (int i = 0; i < 12; ++i) SchoolBuilder().Lesson(Slot(0, 0), 0, 0, 0, 0);
  Open();
  const auto strips = Strips(1, 1);
  ASSERT_EQ(strips.size(), 10u);
  EXPECT_EQ(strips[9], U("Matematyka\r\nKowalski\r\n101"));
  EXPECT_EQ(Copied(1, 1), U("Matematyka\r\nKowalski\r\n101"));
}

// Each tick of "Co widać?" takes its own line out of every strip, and only
// its own; "Pokazuj oddział" takes nothing from the plan's cells.
TEST_F(PlanWindowTest, EachTickTakesItsOwnLineOutOfEveryStrip) {
  SmallSchool();
  SchoolBuilder().Lesson(Slot(0, 0), 0, 0, 0, 0).Lesson(Slot(0, 0), 0, 1, 1, 1);
  Open();
  struct Case {
    const char* name;
    std::vector<QAction*> off;
    std::vector<std::string> strips;  // UTF-8
  };
  const Case cases[] = {
      {"all ticked", {}, {"Matematyka\r\nKowalski\r\n101", "Fizyka\r\nNowak\r\n102"}},
      {"no class", {plan->Pokazujoddzial}, {"Matematyka\r\nKowalski\r\n101", "Fizyka\r\nNowak\r\n102"}},
      {"no subject", {plan->Pokazujprzedmiot}, {"Kowalski\r\n101", "Nowak\r\n102"}},
      {"no teacher", {plan->Pokazujnauczyciela}, {"Matematyka\r\n101", "Fizyka\r\n102"}},
      {"no room", {plan->Pokazujsale}, {"Matematyka\r\nKowalski", "Fizyka\r\nNowak"}},
      // Still one strip per lesson, all empty.
      {"nothing", {plan->Pokazujprzedmiot, plan->Pokazujnauczyciela, plan->Pokazujsale}, {"", ""}},
  };
  const std::vector<QAction*> ticks = {plan->Pokazujnauczyciela, plan->Pokazujoddzial, plan->Pokazujprzedmiot,
                                       plan->Pokazujsale};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pressed as a user would, until just the case's ticks are off.
    for (QAction* a : ticks) {
      const bool on = std::find(c.off.begin(), c.off.end(), a) == c.off.end();
      if (a->isChecked() != on) a->trigger();
    }
    std::vector<std::string> shown;
    for (const QString& strip : Strips(1, 1)) shown.push_back(strip.toStdString());
    EXPECT_EQ(shown, c.strips);
    EXPECT_EQ(Copied(1, 1).toStdString(), c.strips[0]);
  }
}

TEST_F(PlanWindowTest, ARetouchNoteReplacesTheLessonsOnWhite) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0);
  (*Oddzialy)[0].retusz.SetText(PL("Wycieczka"), Slot(0, 0));
  Open();
  TColor colour = 0;
  EXPECT_EQ(Strips(1, 1, &colour), std::vector<QString>{U("Wycieczka")});
  EXPECT_EQ(colour, kWhite);
  EXPECT_EQ(Copied(1, 1), U("Wycieczka"));
}

TEST_F(PlanWindowTest, TheColourRuleTakesTheFirstLessonsColourUnlessItIsTheListsOwn) {
  SmallSchool();
  SchoolBuilder().Lesson(Slot(0, 0), 0, 0, 0, 0);
  (*Przedmioty)[0].colour = 0x0000FF;
  (*Nauczle)[0].colour = 0x00FF00;
  (*Sale)[0].colour = 0xFF0000;
  (*Oddzialy)[0].colour = 0x808080;
  Open();
  TColor subjectsWindow = 0x00FFFF;
  shell.cellColour = [&](TrailerWindow w) {
    return w == TrailerWindow::ffprzedm ? subjectsWindow : 0x00FFFF;
  };
  const TColor plain = grid->OczkoKolor();
  struct Case {
    QAction* rule;
    TColor expected;
  };
  const Case cases[] = {
      {plan->PrzedmKolor, 0x0000FF}, {plan->NauczKolor, 0x00FF00}, {plan->SalaKolor, 0xFF0000},
      {plan->OddzKolor, plain},      {plan->BezKoloru, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule->text().toStdString());
    c.rule->trigger();
    TColor colour = 0;
    Strips(1, 1, &colour);
    EXPECT_EQ(colour, c.expected);
  }
  // A subject coloured as the subjects window's cells stands out no more.
  subjectsWindow = 0x0000FF;
  plan->PrzedmKolor->trigger();
  TColor colour = 0;
  Strips(1, 1, &colour);
  EXPECT_EQ(colour, plain);
  // The class header has the class colour, the label aqua.
  Strips(1, 0, &colour);
  EXPECT_EQ(colour, 0x808080u);
  Strips(0, 1, &colour);
  EXPECT_EQ(colour, 0xFFFF00u);
}

TEST_F(PlanWindowTest, WithoutAFreeRoomTheSlotLabelCarriesTheNoEntrySign) {
  SmallSchool();
  SchoolBuilder().Lesson(Slot(0, 0), 0, 0, 0, 0).Lesson(Slot(0, 0), 1, 0, 0, 1);  // both rooms taken at 8:00
  (*Oddzialy)[0].subjects[Slot(0, 2)].forbidden = 1;
  (*Oddzialy)[0].lockedCells[Slot(0, 3)] = 1;
  Open();
  TRecordingCanvas canvas;
  grid->PaintCells(canvas, QRegion(grid->viewport()->rect()));
  EXPECT_EQ(OpsIn(canvas, *grid, 1, 2, TRecordingCanvas::Kind::Ellipse).size(), 1u);  // 8:00: no room free
  EXPECT_TRUE(OpsIn(canvas, *grid, 1, 3, TRecordingCanvas::Kind::Ellipse).empty());
  EXPECT_EQ(OpsIn(canvas, *grid, 2, 4, TRecordingCanvas::Kind::Ellipse).size(), 1u);  // the ban
  EXPECT_GE(OpsIn(canvas, *grid, 2, 5, TRecordingCanvas::Kind::Line).size(), 2u);     // the lock's cross
}

TEST_F(PlanWindowTest, BLocksOrUnlocksEverySelectedCellByTheCursorCell) {
  SmallSchool();
  (*Oddzialy)[0].lockedCells[1] = 1;
  Open();
  Select(0, 0, 1, 1);  // the cursor on 1b, 8:55, unlocked
  QTest::keyClick(grid, Qt::Key_B);
  for (uint8_t c : {0, 1})
    for (uint32_t s : {0u, 1u}) EXPECT_EQ((*Oddzialy)[c].lockedCells[s], 1) << int(c) << ' ' << s;
  EXPECT_EQ(Prog->modified, 1);
  QTest::keyClick(grid, Qt::Key_B);
  for (uint8_t c : {0, 1})
    for (uint32_t s : {0u, 1u}) EXPECT_EQ((*Oddzialy)[c].lockedCells[s], 0);
  (*Oddzialy)[1].lockedCells[5] = 1;
  plan->Odblokujwszystkieoczka1->trigger();
  EXPECT_EQ((*Oddzialy)[1].lockedCells[5], 0);
}

TEST_F(PlanWindowTest, ZBansTheEmptyCellsAndLeavesCellsWithLessons) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0);
  (*Oddzialy)[1].subjects[0].forbidden = 1;
  Open();
  // The cursor on a cell with a lesson: nothing happens.
  grid->FocusCell(2, 2, true);
  grid->FocusCell(1, 1, false);
  QTest::keyClick(grid, Qt::Key_Z);
  EXPECT_EQ((*Oddzialy)[1].subjects[0].forbidden, 1);
  EXPECT_EQ((*Oddzialy)[0].subjects[1].forbidden, 0);
  // The cursor on the banned empty cell: the three empty cells become free.
  grid->FocusCell(1, 2, true);
  grid->FocusCell(2, 1, false);
  QTest::keyClick(grid, Qt::Key_Z);
  for (auto [c, s] : {std::pair{1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ((*Oddzialy)[c].subjects[s].forbidden, 0);
  // And banned once more, the lesson's cell left out.
  QTest::keyClick(grid, Qt::Key_Z);
  for (auto [c, s] : {std::pair{1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ((*Oddzialy)[c].subjects[s].forbidden, 1);
  EXPECT_EQ((*Oddzialy)[0].subjects[0].forbidden, 0);
}

TEST_F(PlanWindowTest, AnotherWindowsMoveSkipsOneFollowOnlyWhenAskedAndTheCellChanges) {
  SmallSchool();
  Open();
  // The timetables ask for the skip; the availability window does not, and
  // the auxiliary windows follow its move.
  const struct {
    const char* name;
    bool skip;
    int followsAfterMove;
  } cases[] = {{"skipping", true, 0}, {"following", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(0, 0, 0, 0);
    QApplication::processEvents();
    syncs = 0;
    plan->MoveCursorFor(0, 0, c.skip);  // already there: no event will come
    EXPECT_EQ(plan->skipNextSync, 0);
    plan->MoveCursorFor(1, 2, c.skip);
    EXPECT_EQ(plan->skipNextSync, c.skip ? 1 : 0);
    EXPECT_EQ(grid->CurX(), 2);
    EXPECT_EQ(grid->CurY(), 3);
    QApplication::processEvents();
    EXPECT_EQ(syncs, c.followsAfterMove);
    EXPECT_EQ(plan->skipNextSync, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(syncs, c.followsAfterMove + 1);  // the user's own move is followed
  }
}

// Two moves before the cell-change event runs make one event; the later
// mover decides whether it is followed, and no flag outlives it.
TEST_F(PlanWindowTest, OfTwoMovesBeforeTheEventTheLaterDecides) {
  SmallSchool();
  Open();
  const struct {
    const char* name;
    bool firstSkips;
    int cls, slot;  // the second move, from the timetables
    bool secondSkips;
    int follows;
  } cases[] = {
      {"a timetable's move, then the availability window's", true, 0, 1, false, 1},
      {"a timetable's move, then one back to the reported cell", true, 0, 0, true, 0},
      {"the availability window's move, then a timetable's", false, 0, 1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(0, 0, 0, 0);
    QApplication::processEvents();
    syncs = 0;
    plan->MoveCursorFor(1, 2, c.firstSkips);
    plan->MoveCursorFor(uint8_t(c.cls), uint32_t(c.slot), c.secondSkips);
    QApplication::processEvents();
    EXPECT_EQ(syncs, c.follows);
    EXPECT_EQ(plan->skipNextSync, 0);
    QTest::keyClick(grid, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(syncs, c.follows + 1);  // the user's own move is followed
  }
}

TEST_F(PlanWindowTest, TheLayoutRecordComesBackAsItWasGiven) {
  SmallSchool();
  Open();
  TWindowLayoutRecord in;
  in.bounds = {100, 120, 900, 720};
  in.grid.fontName = "Arial";
  in.grid.fontSize = 9;
  in.grid.DefaultSzerIo = 90;
  in.grid.DefaultWysIo = 39;
  in.grid.OczkoKolor = 0x00FF00;
  in.grid.colWidths = {30, 70, 90, 90, 90};
  in.grid.rowHeights = std::vector<int32_t>(9, 39);
  in.grid.rowHeights[0] = 14;
  plan->LoadLayout(in);
  EXPECT_EQ(grid->Ilx(), 3);  // the data decides the counts
  TWindowLayoutRecord out;
  plan->SaveLayout(out);
  EXPECT_EQ(out.bounds, in.bounds);
  EXPECT_EQ(out.grid.OczkoKolor, 0x00FF00u);
  EXPECT_EQ(out.grid.colWidths, (std::vector<int32_t>{30, 70, 90, 90}));  // one per class
  EXPECT_EQ(out.grid.fontSize, 9);

  // The options window's colour picker sets the colour the record keeps.
  modal::Arm([](QDialog& d) {
    static_cast<Tffplopcj&>(d).ColorGrid1Click(9);
    static_cast<Tffplopcj&>(d).SpeedButton3Click();
    return d.result();
  });
  plan->Modyfikuj1->trigger();
  plan->SaveLayout(out);
  EXPECT_EQ(out.grid.OczkoKolor, 0x0000FFu);
}

// The checks are the main window's: the plan opens over whatever the data
// hold, and its commands there change nothing and read nothing outside.
TEST_F(PlanWindowTest, ThePlanOpensOverAnyDataAndItsCommandsDoNoHarm) {
  struct Case {
    const char* name;
    std::function<void()> school;
  };
  const Case cases[] = {
      {"no hours", [] { SchoolBuilder().Teacher("K").Class("1a").Subject("M").Cell(0, 0, 1, 0); }},
      {"no teacher", [] { SchoolBuilder().Period(1, 2).Class("1a").Subject("M").Cell(0, 0, 1); }},
      {"no subject", [] { SchoolBuilder().Period(1, 2).Teacher("K").Class("1a"); }},
      {"no class", [] { SchoolBuilder().Period(1, 2).Teacher("K").Subject("M"); }},
      {"a cell without a teacher",
       [] { SchoolBuilder().Period(1, 2).Teacher("K").Class("1a").Subject("M").Cell(0, 0, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (plan->isVisible()) plan->close();
    DestroyDataObjects();
    CreateDataObjects();
    errors.shown.clear();
    c.school();
    ASSERT_TRUE(plan->ShowPlan());
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(grid->Ilx(), int(Oddzialy->Count()) + 1);
    EXPECT_EQ(grid->Ily(), int(Dni->totalSlots) + 1);
    Automatic();
    grid->SetSelection({0, 0, grid->Ilx() - 1, grid->Ily() - 1});
    Prog->modified = 0;
    const std::string before = SchoolDump();
    QTest::keyClick(grid, Qt::Key_P);
    plan->SpeedButton2->click();
    QTest::keyClick(grid, Qt::Key_Delete);
    plan->SpeedButton3->click();
    for (QToolButton* t : plan->SmallButtons) {
      t->click();
      t->click();
    }
    Prog->modified = 0;
    EXPECT_EQ(SchoolDump(), before);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(plan->isVisible());
  }
}

TEST_F(PlanWindowTest, ClearingThePlanKeepsTheDataBansAndLocks) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0).ClassBan(1, Slot(0, 1)).ClassLock(0, Slot(0, 2));
  (*Oddzialy)[0].retusz.SetText(PL("Wycieczka"), Slot(1, 0));
  Open();
  plan->ClearPlan();
  EXPECT_EQ(LessonsPlaced(), 0u);
  EXPECT_TRUE(ClassesOfTeacher(0, 0).empty());
  EXPECT_TRUE(ClassesInRoom(0, 0).empty());
  EXPECT_EQ((*Oddzialy)[1].subjects[Slot(0, 1)].forbidden, 1);
  EXPECT_EQ((*Oddzialy)[0].lockedCells[Slot(0, 2)], 1);
  AnsiString note;
  EXPECT_FALSE((*Oddzialy)[0].retusz.GetText(note, Slot(1, 0)));
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_FALSE(plan->isVisible());
  EXPECT_EQ(dataChanged, std::vector<int>{6});
}

TEST_F(PlanWindowTest, EscClosesAndTheLaterStepsCommandsAreDisabled) {
  SmallSchool();
  Open();
  // All seven toggles and their items work.
  for (size_t i = 0; i < plan->SmallButtons.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(plan->SmallButtons[i]->isEnabled());
    EXPECT_TRUE(plan->auxiliaryItems[i]->isEnabled());
  }
  for (QAction* a : {plan->Cofnijwpisy1, plan->Przywrwpisy1}) EXPECT_FALSE(a->isEnabled());
  EXPECT_TRUE(plan->Drukuj1->isEnabled());
  EXPECT_TRUE(plan->Info1->isEnabled());
  for (QToolButton* b : {plan->SpeedButton1, plan->SpeedButton2, plan->SpeedButton3, plan->SpeedButton4,
                         plan->SpeedButton5, plan->SpeedButton6, plan->SpeedButton7, plan->SpeedButton8,
                         plan->SpeedButton9, plan->SpeedButton12, plan->SpeedButton10}) {
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(b->icon().isNull()) << b->toolTip().toStdString();
  }
  QTest::keyClick(grid, Qt::Key_1);  // the main keyboard's digit flips its toggle
  EXPECT_TRUE(plan->SmallButtons[0]->isChecked());
  QTest::keyClick(grid, Qt::Key_1, Qt::KeypadModifier);  // the keypad's does not
  EXPECT_TRUE(plan->SmallButtons[0]->isChecked());
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(plan->isVisible());
  EXPECT_EQ(dataChanged, std::vector<int>{6});
}

TEST_F(PlanWindowTest, TheCheckBoxRunsThePresetsAndShowPlanSetsItFromTheOptions) {
  SmallSchool();
  PlanSettings.options.szczegWOczku = false;
  Open();
  EXPECT_TRUE(plan->CheckBox1->isChecked());
  EXPECT_FALSE(PlanSettings.options.signalsEnabled);  // the automatic preset ran
  plan->CheckBox1->click();
  EXPECT_TRUE(PlanSettings.options.szczegWOczku);
  EXPECT_TRUE(PlanSettings.options.signalsEnabled);
  plan->Ustawdopracyautomatycznej1->trigger();
  EXPECT_TRUE(plan->CheckBox1->isChecked());
}

}  // namespace

namespace {
// "Wydruk" and "&Drukuj" print the plan's grid with the title "Kelto".
TEST_F(PlanWindowTest, PrintCommandsOpenThePrintDialogOnThePlan) {
  SmallSchool();
  Open();
  ffdruk.Create();
  const std::function<void()> presses[] = {[this] { plan->SpeedButton9->click(); },
                                           [this] { plan->Drukuj1->trigger(); }};
  for (const auto& press : presses) {
    TCellEdi* seenGrid = nullptr;
    QString title;
    modal::Arm([&](QDialog& d) {
      auto* dlg = qobject_cast<Tffdruk*>(&d);
      EXPECT_NE(dlg, nullptr) << "expected the print dialog";
      if (!dlg) return int(QDialog::Rejected);
      seenGrid = dlg->Grid;
      title = dlg->Edit1->text();
      dlg->Button2->click();
      return d.result();
    });
    press();
    EXPECT_EQ(seenGrid, plan->CellEdi1);
    EXPECT_EQ(title, QStringLiteral("Kelto"));
  }
  ffdruk.Destroy();
}
}  // namespace
