// The plan window's main road, driven for real: open the plan on a small
// school, select class cells, press P in automatic and in manual mode (the
// choice scripted through the modal seam), cancel, remove with Delete, and
// read each rejected candidate's reason as the variant list shows it.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "engine/windows/fwsad.h"
#include "plan_fixture.h"

namespace {

TEST_F(PlanWindowTest, OpensWithClassesAgainstSlots) {
  SmallSchool();
  Open();
  EXPECT_TRUE(plan->isVisible());
  EXPECT_EQ(plan->windowTitle(), U("Plan"));
  EXPECT_EQ(grid->Ilx(), 3);            // the slot labels and two classes
  EXPECT_EQ(grid->Ily(), 9);            // the class headers and eight slots
  EXPECT_EQ(grid->FixedDataCols(), 1);  // frozen margins: the slot labels
  EXPECT_EQ(Strips(0, 1), std::vector<QString>{U("1. Pon\r8:00")});
  EXPECT_EQ(Strips(0, 5), std::vector<QString>{U("1. Wto\r8:00")});
  EXPECT_EQ(Strips(1, 0), std::vector<QString>{U("1a\r3 [0]")});
  EXPECT_EQ(Strips(2, 0), std::vector<QString>{U("1b\r1 [0]")});
  // Manual work at first: the options ask for details in every cell.
  EXPECT_FALSE(plan->CheckBox1->isChecked());
}

TEST_F(PlanWindowTest, PInAutomaticModePlacesTheLessonsWithRooms) {
  SmallSchool();
  Open();
  Automatic();
  EXPECT_FALSE(PlanSettings.options.szczegWOczku);
  Select(0, 0, 0, 1);  // 1a, the first two hours of Monday
  QTest::keyClick(grid, Qt::Key_P);

  std::set<uint8_t> subjects;
  for (uint32_t slot : {Slot(0, 0), Slot(0, 1)}) {
    SCOPED_TRACE(slot);
    const auto placed = SubjectsOf(0, slot);
    ASSERT_EQ(placed.size(), 1u);  // the second Matematyka would fall on the same day
    const uint8_t s = placed[0];
    subjects.insert(s);
    const uint8_t teacher = s == 0 ? 0 : 1;
    EXPECT_EQ(ClassesOfTeacher(teacher, slot), std::vector<uint8_t>{0});
    const auto rooms = RoomsOf(0, slot);
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_LT(rooms[0], 2);
    EXPECT_EQ(ClassesInRoom(rooms[0], slot), std::vector<uint8_t>{0});
    const QString text =
        ToQ((*Przedmioty)[s].name + "\r\n" + (*Nauczle)[teacher].surname + "\r\n" + (*Sale)[rooms[0]].name);
    EXPECT_EQ(Strips(1, int(slot) + 1), std::vector<QString>{text});
  }
  EXPECT_EQ(subjects, (std::set<uint8_t>{0, 1}));
  EXPECT_EQ(SubjectsOf(1, Slot(0, 0)), std::vector<uint8_t>{});  // 1b was not selected
  EXPECT_EQ(Strips(1, 0), std::vector<QString>{U("1a\r3 [2]")});
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(PlanWindowTest, PInManualModeAppliesTheChosenCandidateAndRoom) {
  SmallSchool();
  Open();
  Manual();
  Select(0, 0, 0, 0);
  ArmChoice("Fizyka", "102");
  QTest::keyClick(grid, Qt::Key_P);

  EXPECT_EQ(SubjectsOf(0, 0), std::vector<uint8_t>{1});
  EXPECT_EQ(RoomsOf(0, 0), std::vector<uint8_t>{1});
  EXPECT_EQ(ClassesOfTeacher(1, 0), std::vector<uint8_t>{0});
  EXPECT_EQ(ClassesOfTeacher(0, 0), std::vector<uint8_t>{});
  EXPECT_EQ(ClassesInRoom(1, 0), std::vector<uint8_t>{0});
  EXPECT_EQ(Strips(1, 1), std::vector<QString>{U("Fizyka\r\nNowak\r\n102")});
}

TEST_F(PlanWindowTest, ALeftPressOnTheCursorCellInsertsToo) {
  SmallSchool();
  Open();
  Automatic();
  Select(1, 0, 1, 0);  // 1b, Monday 8:00
  TRect cell;
  ASSERT_TRUE(grid->CellRect(2, 1, cell));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.Left + 5, cell.Top + 5));
  EXPECT_EQ(SubjectsOf(1, 0), std::vector<uint8_t>{0});
}

TEST_F(PlanWindowTest, ACancelStopsTheBatchAndKeepsWhatWasDone) {
  SmallSchool();
  Open();
  Manual();
  Select(0, 0, 0, 2);
  ArmChoice("Matematyka", "101");
  ArmCancel();
  RepaintSpy spy(*grid);
  QTest::keyClick(grid, Qt::Key_P);

  EXPECT_EQ(SubjectsOf(0, 0), std::vector<uint8_t>{0});
  EXPECT_EQ(RoomsOf(0, 0), std::vector<uint8_t>{0});
  EXPECT_EQ(SubjectsOf(0, 1), std::vector<uint8_t>{});
  EXPECT_EQ(SubjectsOf(0, 2), std::vector<uint8_t>{});
  // The batch returned 0, yet a cell changed: the whole grid repaints.
  EXPECT_GE(spy.wholeGrid, 1);
}

TEST_F(PlanWindowTest, DeleteEmptiesTheSelectedCellsPassByPass) {
  SmallSchool();
  SchoolBuilder()
      .Subject("Chemia")
      .Cell(0, 2, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 0), 0, 1)
      .Placed(Slot(0, 0), 0, 2)
      .Placed(Slot(0, 1), 1, 0);
  Open();
  Automatic();
  Select(0, 0, 1, 1);
  syncs = 0;
  QTest::keyClick(grid, Qt::Key_Delete);

  EXPECT_EQ(LessonsPlaced(), 0u);
  for (uint8_t t : {0, 1})
    for (uint32_t s : {0u, 1u}) EXPECT_TRUE(ClassesOfTeacher(t, s).empty());
  for (uint8_t r : {0, 1})
    for (uint32_t s : {0u, 1u}) EXPECT_TRUE(ClassesInRoom(r, s).empty());
  // One lesson per cell and pass: three passes remove, a fourth finds nothing.
  EXPECT_EQ(syncs, 4);
  EXPECT_EQ(Strips(1, 0), std::vector<QString>{U("1a\r4 [0]")});
  EXPECT_EQ(Prog->modified, 1);
}

// With "Z pozycji kursora w Planie" unchecked the scope keeps what it held,
// here the whole school; Delete still works on the selection alone and
// checks the box again, or one key would empty the whole timetable.
TEST_F(PlanWindowTest, DeleteWithTheCursorBoxUncheckedEmptiesOnlyTheSelection) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0).Placed(Slot(0, 1), 0, 0).Placed(Slot(1, 0), 1, 0);
  Open();
  Automatic();
  Wsad.SetFromPlanRange(0, 0, uint8_t(Oddzialy->Count() - 1), Dni->totalSlots - 1);
  PlanSettings.scopeFromCursor.SetChecked(false);
  Select(0, 0, 0, 0);
  QTest::keyClick(grid, Qt::Key_Delete);

  EXPECT_TRUE(PlanSettings.scopeFromCursor.Checked());
  EXPECT_EQ(SubjectsOf(0, 0), std::vector<uint8_t>{});
  EXPECT_EQ(SubjectsOf(0, 1), std::vector<uint8_t>{0});
  EXPECT_EQ(SubjectsOf(1, Slot(1, 0)), std::vector<uint8_t>{0});
  EXPECT_EQ(LessonsPlaced(), 2u);
}

TEST_F(PlanWindowTest, SGivesTheLastLessonOfEachCellARoom) {
  SmallSchool();
  SchoolBuilder().Lesson(Slot(0, 0), 0, 0, 0);  // Matematyka without a room
  Open();
  Manual();
  Select(0, 0, 0, 0);
  modal::Arm([](QDialog& d) {
    fflistac->CellEdi1->SetCurY(RoomRowOf("102"));
    static_cast<Tfflistab&>(d).Button1->click();
    return d.result();
  });
  QTest::keyClick(grid, Qt::Key_S);
  EXPECT_EQ(RoomsOf(0, 0), std::vector<uint8_t>{1});
  EXPECT_EQ(ClassesInRoom(1, 0), std::vector<uint8_t>{0});
}

TEST_F(PlanWindowTest, WShowsTheScopeOfTheSelection) {
  SmallSchool();
  Open();
  Select(0, 0, 1, 2);
  modal::Arm([](QDialog& d) {
    auto& w = static_cast<Tffwsad&>(d);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("3"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("2"));
    w.SpeedButton4Click();
    return d.result();
  });
  QTest::keyClick(grid, Qt::Key_W);
}

// Every reason a candidate of one cell is rejected for, in the words the list
// shows in its "Komunikat" column, painted.
TEST_F(PlanWindowTest, TheVariantListShowsWhyEachCandidateIsRejected) {
  SchoolBuilder()
      .Period(2, 4)
      .Teacher("Kowalski")
      .Teacher("Nowak")
      .Teacher("Wiśniewska")
      .Teacher("Zieliński")
      .Teacher("Lewandowski")
      .Class("1a")
      .Class("1b")
      .Room("101")
      .Room("102")
      .Room("Sala gimnastyczna")
      .Subject("Matematyka")
      .Subject("Fizyka")
      .Subject("Chemia")
      .Subject("Biologia")
      .Subject("Historia")
      .Subject("Geografia")
      .Subject("Muzyka")
      .Subject("Wychowanie fizyczne")
      .Cell(0, 0, 2, 0)  // accepted
      .Cell(0, 2, 1, 1)  // placed already
      .Cell(0, 3, 1, 2)  // its teacher is banned at the slot
      .Cell(0, 4, 1, 3)  // its teacher is outside the scope
      .Cell(0, 5, 1, 0)  // outside the scope
      .Cell(0, 6, 1, 1)  // its teacher teaches 1b then
      .Cell(1, 6, 1, 1)
      .Cell(0, 7, 1, 4, 2)  // its room, the hall, is taken by 1b then
      .Cell(1, 7, 1, 3, 2)
      .Placed(Slot(1, 0), 0, 2)
      .TeacherBan(2, Slot(0, 0))
      .Placed(Slot(0, 0), 1, 6)
      .Placed(Slot(0, 0), 1, 7);
  Open();
  Manual();
  Select(0, 0, 0, 0);
  Wsad.SetFromPlanRange(0, 0, 0, 0);  // takes the pending reset, so the edits below stay
  Wsad.Selection(WsadDimension::Teachers).Set(3, false);
  Wsad.Selection(WsadDimension::Subjects).Set(5, false);

  std::vector<std::pair<QString, QString>> shown;  // subject, message
  modal::Arm([&](QDialog& d) {
    auto& w = static_cast<Tfflistab&>(d);
    w.resize(700, 500);
    QApplication::processEvents();
    TRecordingCanvas canvas;
    w.CellEdi1->PaintCells(canvas, QRegion(w.CellEdi1->viewport()->rect()));
    for (int y = 0; y < w.CellEdi1->Ily(); ++y) {
      TRect subject, message;
      if (!w.CellEdi1->CellRect(3, y, subject) || !w.CellEdi1->CellRect(6, y, message)) continue;
      QString s, m;
      for (const auto* op :
           canvas.TextsIn(QRect(subject.Left, subject.Top, subject.Width(), subject.Height())))
        s = op->text;
      for (const auto* op :
           canvas.TextsIn(QRect(message.Left, message.Top, message.Width(), message.Height())))
        m = op->text;
      shown.push_back({s, m});
    }
    w.Button2->click();
    return d.result();
  });
  QTest::keyClick(grid, Qt::Key_P);

  const std::pair<const char*, const char*> expected[] = {
      {"Matematyka", ""},
      {"Fizyka", "Przedmiotu nie ma w programie"},
      {"Chemia", "Program został zrealizowany"},
      {"Biologia", "Nauczyciel ma zakaz wpisu"},
      {"Historia", "Wsad nie obejmuje nauczyciela"},
      {"Geografia", "Wsad nie obejmuje przedmiotu"},
      {"Muzyka", "Opcje: nie wolno zmieniać wpisów"},
      {"Wychowanie fizyczne", "Nie ma sali"},
  };
  for (const auto& [subject, message] : expected) {
    SCOPED_TRACE(subject);
    bool found = false;
    for (const auto& [s, m] : shown)
      if (s == U(subject)) {
        found = true;
        EXPECT_EQ(m, U(message));
      }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(LessonsPlaced(), 3u);  // cancelled: nothing new
}

}  // namespace
