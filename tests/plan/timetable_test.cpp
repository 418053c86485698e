// The teacher and room timetables: their cells (strips per class, the plan's
// ticks and their own colour rules, invalid indexes, room lists out of step
// with the lessons), the headers' and labels' colours against the data
// windows' live colours, and how they follow the plan window and move its
// cursor.
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include "data/archive.h"
#include "data/dysp.h"
#include "gen_school.h"
#include "grid/windows/fhtml.h"
#include "plan/fretusz.h"
#include "support/test_paths.h"
#include "timetable_fixture.h"

namespace {

constexpr TColor kTeacherColour = 0x111111, kClassColour = 0x222222, kSubjectColour = 0x333333,
                 kRoomColour = 0x444444;

// Slot 1 (day 0, hour 1): Kowalski teaches Matematyka to 1a in 101 and to 1b
// in 102 together; slot 2: Nowak teaches Fizyka to 1a in 102.
void JointSchool() {
  TimetableTest::SmallSchool();
  SchoolBuilder()
      .Lesson(Slot(0, 1), 0, 0, 0, 0)
      .Lesson(Slot(0, 1), 1, 0, 0, 1)
      .Lesson(Slot(0, 2), 0, 1, 1, 1);
}

TEST_F(TimetableTest, AJointLessonShowsOneStripPerClassInBothWindows) {
  JointSchool();
  Open();
  PlanCursorTo(0, Slot(0, 1));
  Toggle(6);
  Toggle(7);
  ASSERT_TRUE(teachers->isVisible());
  ASSERT_TRUE(rooms->isVisible());
  // Teacher t at slot m is data cell (t + 1, m + 1); so is room r.
  EXPECT_EQ(StripsOf(*teachers, 1, Slot(0, 1) + 1),
            (std::vector<QString>{U("1a\r\nMatematyka\r\n101"), U("1b\r\nMatematyka\r\n102")}));
  EXPECT_EQ(StripsOf(*rooms, 1, Slot(0, 1) + 1), std::vector<QString>{U("1a\r\nMatematyka\r\nKowalski")});
  EXPECT_EQ(StripsOf(*rooms, 2, Slot(0, 1) + 1), std::vector<QString>{U("1b\r\nMatematyka\r\nKowalski")});
  EXPECT_EQ(StripsOf(*teachers, 2, Slot(0, 1) + 1), std::vector<QString>{QString()});  // Nowak is free

  // The plan's ticks choose the lines; a copy takes the first class only.
  plan->Pokazujoddzial->trigger();
  plan->Pokazujsale->trigger();
  EXPECT_EQ(StripsOf(*teachers, 1, Slot(0, 1) + 1), (std::vector<QString>{U("Matematyka"), U("Matematyka")}));
  EXPECT_EQ(StripsOf(*rooms, 1, Slot(0, 1) + 1), std::vector<QString>{U("Matematyka\r\nKowalski")});
  AnsiString copied;
  teachers->CellEdi1OczkoToClipboard(1, Slot(0, 1) + 1, copied);
  EXPECT_EQ(ToQ(copied), U("Matematyka"));
  teachers->CellEdi1OczkoToClipboard(0, Slot(0, 1) + 1, copied);
  EXPECT_EQ(ToQ(copied), U("Pon, 8:55"));
}

TEST_F(TimetableTest, TheColourRulesAreTheTimetablesOwn) {
  JointSchool();
  (*Nauczle)[0].colour = kTeacherColour;
  (*Oddzialy)[0].colour = kClassColour;
  (*Przedmioty)[0].colour = kSubjectColour;
  (*Sale)[0].colour = kRoomColour;
  // The data windows' grids have the records' colours: the plan then keeps
  // its cells uncoloured, and the timetables, which make no comparison, do not.
  shell.cellColour = [](TrailerWindow w) {
    switch (w) {
      case TrailerWindow::ffnaucz:
        return kTeacherColour;
      case TrailerWindow::ffoddz:
        return kClassColour;
      case TrailerWindow::ffprzedm:
        return kSubjectColour;
      case TrailerWindow::ffsale:
        return kRoomColour;
      default:
        return kYellow;
    }
  };
  Open();
  const TColor none = grid->OczkoKolor();
  struct Case {
    const char* rule;
    QAction* Tffplan::*item;
    TColor teacherCell, roomCell;
  };
  const Case cases[] = {
      {"Bez kolorów", &Tffplan::BezKoloru, none, none},
      {"Kolor nauczyciela", &Tffplan::NauczKolor, none, kTeacherColour},
      {"Kolor oddziału", &Tffplan::OddzKolor, kClassColour, kClassColour},
      {"Kolor przedmiotu", &Tffplan::PrzedmKolor, kSubjectColour, kSubjectColour},
      {"Kolor sali", &Tffplan::SalaKolor, kRoomColour, none},
  };
  const int y = int(Slot(0, 1)) + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    (plan->*c.item)->trigger();
    TColor t = 0, r = 0, p = 0;
    StripsOf(*teachers, 1, y, &t);  // Kowalski: 1a first, in room 101
    StripsOf(*rooms, 1, y, &r);     // room 101: 1a with Kowalski
    Strips(1, y, &p);
    EXPECT_EQ(t, c.teacherCell);
    EXPECT_EQ(r, c.roomCell);
    EXPECT_EQ(p, none);
    // The toolkit-free cells give the same with the plan's ticks.
    TTekstOczka cell(none, Lewo);
    TeacherCellText(cell, 0, Slot(0, 1), PlanView());
    EXPECT_EQ(cell.Color, c.teacherCell);
  }
}

TEST_F(TimetableTest, ALessonWithoutATeacherShowsDashesAndNoTeacherColour) {
  SmallSchool();
  (*Sale)[0].colour = kRoomColour;
  // No hours and no teacher: the plan opens, and the lesson stays placed.
  SchoolBuilder().Subject("Chemia").Cell(0, 2, 0).Lesson(Slot(0, 0), 0, 2, kNone, 0);
  Open();
  plan->NauczKolor->trigger();
  TColor colour = 0;
  EXPECT_EQ(StripsOf(*rooms, 1, 1, &colour), std::vector<QString>{U("1a\r\nChemia\r\n---")});
  EXPECT_EQ(colour, rooms->CellEdi1->OczkoKolor());
}

// A group may hold 15 classes, a cell only 10 strips: a joint lesson of all
// 15 shows its first 10 classes and writes nothing past the cell.
TEST_F(TimetableTest, AJointLessonOfMoreClassesThanStripsKeepsToTheCell) {
  constexpr uint8_t kClasses = 15;
  SchoolBuilder b;
  b.Period(1, 2).Teacher("Kowalski").Room("Aula").Subject("Religia");
  std::vector<std::string> names;
  for (uint8_t k = 0; k < kClasses; ++k) {
    names.emplace_back("k");
    names.back() += std::to_string(k + 1);
    b.Class(names.back().c_str());
    b.Cell(k, 0, 1, 0, 0);
  }
  b.Group(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  for (uint8_t k = 0; k < kClasses; ++k) b.Lesson(0, k, 0, 0, 0);
  ASSERT_EQ((*Nauczle)[0].dysp[0].items.Size(), kClasses);
  ASSERT_EQ((*Sale)[0].dysp[0].items.Size(), kClasses);
  TTimetableView classesOnly;
  classesOnly.showSubject = classesOnly.showTeacher = classesOnly.showRoom = false;
  struct Case {
    const char* name;
    std::function<void(TTekstOczka&)> fill;
  };
  const Case cases[] = {
      {"teacher", [&](TTekstOczka& c) { TeacherCellText(c, 0, 0, classesOnly); }},
      {"room", [&](TTekstOczka& c) { RoomCellText(c, 0, 0, classesOnly); }},
      {"slot list", [](TTekstOczka& c) { (*Sale)[0].dysp[0].FillCellText(c, IndexKind::Class); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTekstOczka cell(kYellow, Lewo);  // a write past it is a stack overflow under the sanitizers
    c.fill(cell);
    ASSERT_EQ(cell.Count, kMaxStrips);
    for (int i = 0; i < kMaxStrips; ++i) EXPECT_EQ(cell.Text[size_t(i)], names[size_t(i)]) << i;
  }
}

// A slot list may name what is not there: each such index gives an empty
// strip and no colour, and the room line is left out. The whole grid is
// painted too, which reads every cell.
TEST_F(TimetableTest, InvalidIndexesInTheSlotListsPaintNothing) {
  SmallSchool();
  for (TSala& r : Sale->items) r.colour = kRoomColour;
  for (TOddz& k : Oddzialy->items) k.colour = kClassColour;
  const uint32_t m = Slot(0, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> teacherClasses, roomClasses;  // Kowalski's and room 101's lists
    std::vector<uint8_t> subjects, classRooms;         // 1a's lists
    std::vector<QString> teacherStrips, roomStrips;
    bool coloured;
  };
  const Case cases[] = {
      {"a class that is none", {200}, {200}, {}, {}, {QString()}, {QString()}, false},
      {"a subject that is none", {0}, {0}, {240}, {0}, {QString()}, {QString()}, false},
      {"a room that is none", {0}, {0}, {0}, {240}, {U("1a\r\nMatematyka")}, {QString()}, false},
      {"all there",
       {0},
       {0},
       {0},
       {0},
       {U("1a\r\nMatematyka\r\n101")},
       {U("1a\r\nMatematyka\r\nKowalski")},
       true},
  };
  Open();
  plan->SalaKolor->trigger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (*Nauczle)[0].dysp[m].items.data = c.teacherClasses;
    (*Sale)[0].dysp[m].items.data = c.roomClasses;
    (*Oddzialy)[0].subjects[m].items.data = c.subjects;
    (*Oddzialy)[0].rooms[m].items.data = c.classRooms;
    TColor colour = 0;
    EXPECT_EQ(StripsOf(*teachers, 1, int(m) + 1, &colour), c.teacherStrips);
    EXPECT_EQ(colour, c.coloured ? kRoomColour : teachers->CellEdi1->OczkoKolor());
    plan->OddzKolor->trigger();
    EXPECT_EQ(StripsOf(*rooms, 1, int(m) + 1, &colour), c.roomStrips);
    EXPECT_EQ(colour, c.coloured ? kClassColour : rooms->CellEdi1->OczkoKolor());
    plan->SalaKolor->trigger();
    Toggle(6);
    Toggle(7);
    for (TTimetableWindow* w :
         {static_cast<TTimetableWindow*>(teachers), static_cast<TTimetableWindow*>(rooms)}) {
      TRecordingCanvas canvas;
      w->CellEdi1->PaintCells(canvas, QRegion(w->CellEdi1->viewport()->rect()));
    }
    Toggle(6);
    Toggle(7);
  }
}

TEST_F(TimetableTest, RoomListsShorterOrLongerThanTheLessonsAreReadNoFurtherThanTheyGo) {
  SmallSchool();
  SchoolBuilder()
      .Cell(0, 0, 2, 0, 0)
      .Cell(0, 1, 1, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 0), 0, 1)
      .Placed(Slot(0, 1), 1, 0);
  (*Oddzialy)[0].rooms[Slot(0, 0)].items.data = {0};            // two lessons, one room
  (*Oddzialy)[1].rooms[Slot(0, 1)].items.data = {kNone, 0, 1};  // one lesson, three rooms
  (*Sale)[0].dysp[Slot(0, 1)].items.data = {1};
  (*Sale)[1].dysp[Slot(0, 1)].items.data = {1};
  const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
  CreateDataObjects();
  TArchiveTrailer trailer;
  const TLoadResult loaded = LoadArchive(image, kArchiveOwn, trailer);
  ASSERT_TRUE(loaded) << loaded.failure;
  ASSERT_EQ(RoomsOf(1, Slot(0, 1)), (std::vector<uint8_t>{kNone, 0, 1}));

  Open();
  PlanCursorTo(0, Slot(0, 0));
  Toggle(6);
  Toggle(7);
  const int y0 = int(Slot(0, 0)) + 1, y1 = int(Slot(0, 1)) + 1;
  // Nowak's Fizyka lies past 1a's one room: no room line.
  EXPECT_EQ(StripsOf(*teachers, 2, y0), std::vector<QString>{U("1a\r\nFizyka")});
  EXPECT_EQ(StripsOf(*teachers, 1, y1), std::vector<QString>{U("1b\r\nMatematyka")});
  EXPECT_EQ(StripsOf(*rooms, 1, y0), std::vector<QString>{U("1a\r\nMatematyka\r\nKowalski")});
  EXPECT_EQ(StripsOf(*rooms, 2, y0),
            std::vector<QString>{QString()});  // 1a's Fizyka lost its room in the file
  // 1b's rooms 101 and 102 stand past its one lesson: nothing beside them.
  EXPECT_EQ(StripsOf(*rooms, 1, y1), std::vector<QString>{QString()});
  EXPECT_EQ(StripsOf(*rooms, 2, y1), std::vector<QString>{QString()});
  TTekstOczka cell(kYellow, Lewo);
  RoomCellText(cell, 1, Slot(0, 1), TTimetableView());
  EXPECT_EQ(cell.Count, 1);
  EXPECT_EQ(ToQ(cell.Text[0]), QString());
  for (TTimetableWindow* w :
       {static_cast<TTimetableWindow*>(teachers), static_cast<TTimetableWindow*>(rooms)}) {
    TRecordingCanvas canvas;
    w->CellEdi1->PaintCells(canvas, QRegion(w->CellEdi1->viewport()->rect()));
  }
}

TEST_F(TimetableTest, TheTimetablesFollowThePlanCursor) {
  JointSchool();
  Open();
  // Toggle 6 on an empty class cell: the first teacher at the first slot.
  PlanCursorTo(1, Slot(1, 3));
  Toggle(6);
  Toggle(7);
  EXPECT_TRUE(plan->auxiliaryItems[5]->isChecked());
  EXPECT_TRUE(plan->auxiliaryItems[6]->isChecked());
  EXPECT_EQ(teachers->windowTitle(), U("Plan nauczycieli"));
  EXPECT_EQ(rooms->windowTitle(), U("Plan izb lekcyjnych"));
  EXPECT_EQ(teachers->CellEdi1->CurX(), 1);
  EXPECT_EQ(teachers->CellEdi1->CurY(), 1);
  EXPECT_EQ(rooms->CellEdi1->CurX(), 1);

  // A move onto Nowak's lesson in 102: both windows re-aim and repaint.
  PlanCursorTo(0, Slot(0, 2));
  EXPECT_EQ(CursorHeader(*teachers), U("Nowak"));
  EXPECT_EQ(CursorCell(*teachers), std::vector<QString>{U("1a\r\nFizyka\r\n102")});
  EXPECT_EQ(CursorHeader(*rooms), U("102"));
  EXPECT_EQ(CursorCell(*rooms), std::vector<QString>{U("1a\r\nFizyka\r\nNowak")});
  // An edit elsewhere repaints them: the lesson gone, the cells empty.
  RepaintSpy teacherPaints(*teachers->CellEdi1), roomPaints(*rooms->CellEdi1);
  {
    TEditScope edit(TChange::Timetable, TEditScope::Direct);
    (*Oddzialy)[0].subjects[Slot(0, 2)].items.data.clear();
    (*Oddzialy)[0].rooms[Slot(0, 2)].items.data.clear();
    (*Nauczle)[1].dysp[Slot(0, 2)].items.data.clear();
    (*Sale)[1].dysp[Slot(0, 2)].items.data.clear();
  }
  EXPECT_EQ(CursorCell(*teachers), std::vector<QString>{QString()});
  EXPECT_TRUE(teacherPaints.Covers(teachers->CellEdi1->CurX() + 1, teachers->CellEdi1->CurY() + 1));
  EXPECT_TRUE(roomPaints.Covers(rooms->CellEdi1->CurX() + 1, rooms->CellEdi1->CurY() + 1));

  // Toggled off: closed, and the ticks follow.
  Toggle(6);
  EXPECT_FALSE(teachers->isVisible());
  EXPECT_FALSE(plan->auxiliaryItems[5]->isChecked());
  EXPECT_TRUE(rooms->isVisible());
  // The menu items toggle as the keys do.
  plan->auxiliaryItems[5]->trigger();
  EXPECT_TRUE(teachers->isVisible());
  EXPECT_TRUE(plan->SmallButtons[5]->isChecked());
}

TEST_F(TimetableTest, APressOnALessonMovesThePlanCursorAndLeavesTheAuxiliaryWindowsInPlace) {
  JointSchool();
  Open();
  PlanCursorTo(0, Slot(0, 1));
  Toggle(6);
  Toggle(7);
  ASSERT_EQ(rooms->CellEdi1->CurX(), 1);  // room 101
  syncs = 0;

  // A press on an empty teacher cell does nothing.
  PressOn(*teachers->CellEdi1, 2, int(Slot(1, 0)) + 1);
  EXPECT_EQ(plan->CursorClass(), 0);
  EXPECT_EQ(plan->CursorSlot(), int(Slot(0, 1)));
  // On Nowak's lesson: the plan cursor goes to 1a at that slot, and neither
  // timetable is re-aimed (the room window would go to 102).
  PressOn(*teachers->CellEdi1, 2, int(Slot(0, 2)) + 1);
  EXPECT_EQ(plan->CursorClass(), 0);
  EXPECT_EQ(plan->CursorSlot(), int(Slot(0, 2)));
  EXPECT_EQ(syncs, 0);
  EXPECT_EQ(plan->skipNextSync, 0);
  EXPECT_EQ(rooms->CellEdi1->CurX(), 1);
  EXPECT_EQ(rooms->CellEdi1->CurY(), int(Slot(0, 1)) + 1);
  EXPECT_EQ(teachers->CellEdi1->CurX(), 2);
  EXPECT_TRUE(rooms->isVisible());
  // From the room window likewise: 1b's lesson in 102 at slot 1.
  PressOn(*rooms->CellEdi1, 2, int(Slot(0, 1)) + 1);
  EXPECT_EQ(plan->CursorClass(), 1);
  EXPECT_EQ(plan->CursorSlot(), int(Slot(0, 1)));
  EXPECT_EQ(syncs, 0);
  EXPECT_EQ(teachers->CellEdi1->CurY(), int(Slot(0, 2)) + 1);
}

TEST_F(TimetableTest, ClosingThePlanClosesBothAndAHiddenWindowIsNotClosedAgain) {
  JointSchool();
  Open();
  PlanCursorTo(0, Slot(0, 1));
  // Close events reaching the timetables.
  struct CloseCounter : QObject {
    int closes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Close) ++closes;
      return false;
    }
  } teacherCloses, roomCloses;
  teachers->installEventFilter(&teacherCloses);
  rooms->installEventFilter(&roomCloses);
  plan->Pokazujnauczyciela->trigger();  // two synchronisations with both toggles up
  plan->Pokazujnauczyciela->trigger();
  EXPECT_EQ(teacherCloses.closes, 0);
  EXPECT_EQ(roomCloses.closes, 0);

  Toggle(6);
  Toggle(7);
  ASSERT_TRUE(teachers->isVisible() && rooms->isVisible());
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(plan->isVisible());
  EXPECT_FALSE(teachers->isVisible());
  EXPECT_FALSE(rooms->isVisible());
  EXPECT_EQ(teacherCloses.closes, 1);
  EXPECT_EQ(roomCloses.closes, 1);
  // The toggles stay down: the next opening shows both again.
  Open();
  EXPECT_TRUE(teachers->isVisible());
  EXPECT_TRUE(rooms->isVisible());
  // Esc and "Ukryj" hide a timetable.
  QTest::keyClick(rooms->CellEdi1, Qt::Key_Escape);
  EXPECT_FALSE(rooms->isVisible());
  teachers->SpeedButton2->click();
  EXPECT_FALSE(teachers->isVisible());
  for (QToolButton* b : {teachers->SpeedButton1, teachers->SpeedButton3, teachers->SpeedButton4})
    EXPECT_TRUE(b->isEnabled());
  teachers->removeEventFilter(&teacherCloses);
  rooms->removeEventFilter(&roomCloses);
}

TEST_F(TimetableTest, ACornerPressSetsTheFreezeThatTheNextShowingApplies) {
  JointSchool();
  Open();
  PlanCursorTo(0, Slot(0, 1));
  Toggle(6);
  for (bool freeze : {false, true}) {
    SCOPED_TRACE(freeze);
    modal::Arm([freeze, g = teachers->CellEdi1](QDialog& d) {
      EXPECT_EQ(ffopcje->Grid, g);
      EXPECT_TRUE(ffopcje->CheckBox1->isVisibleTo(&d));
      ffopcje->CheckBox1->setChecked(freeze);
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(teachers->CellEdi1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(teachers->CellEdi1->FreezeMargins, freeze ? 1 : 0);
    PlanCursorTo(1, Slot(0, 1));
    PlanCursorTo(0, Slot(0, 1));
    EXPECT_EQ(teachers->CellEdi1->FixedDataCols(), freeze ? 1 : 0);  // FixedCols 2 with the header
    EXPECT_EQ(teachers->CellEdi1->FixedDataRows(), freeze ? 1 : 0);
  }
}

// The headers and slot labels compare with the data windows' grids as they
// are at painting time.
TEST_F(TimetableTest, HeaderAndLabelColoursReadTheDataWindowsLiveColours) {
  JointSchool();
  (*Nauczle)[0].colour = kTeacherColour;
  (*Sale)[0].colour = kRoomColour;
  Dni->days[0].colour = kClassColour;
  TColor teachersWindow = kYellow, roomsWindow = kYellow, daysWindow = kYellow;
  shell.cellColour = [&](TrailerWindow w) {
    if (w == TrailerWindow::ffnaucz) return teachersWindow;
    if (w == TrailerWindow::ffsale) return roomsWindow;
    if (w == TrailerWindow::ffdni) return daysWindow;
    return TColor(kBlack);
  };
  Open();
  Toggle(6);
  Toggle(7);
  struct Case {
    const char* name;
    TColor teachers, rooms, days;  // the data windows' grids
    TColor teacherHeader, roomHeader, label;
  };
  const Case cases[] = {
      {"every record its window's colour", kTeacherColour, kRoomColour, kClassColour, kAqua, kAqua, kAqua},
      {"the windows yellow", kYellow, kYellow, kYellow, kTeacherColour, kRoomColour, kClassColour},
      {"the windows crossed", kRoomColour, kTeacherColour, kYellow, kTeacherColour, kRoomColour,
       kClassColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    teachersWindow = c.teachers;
    roomsWindow = c.rooms;
    daysWindow = c.days;
    TColor t = 0, r = 0, l = 0, pl = 0;
    StripsOf(*teachers, 1, 0, &t);
    StripsOf(*rooms, 1, 0, &r);
    StripsOf(*rooms, 0, 1, &l);
    Strips(0, 1, &pl);
    EXPECT_EQ(t, c.teacherHeader);
    EXPECT_EQ(r, c.roomHeader);
    EXPECT_EQ(l, c.label);
    EXPECT_EQ(pl, c.label);  // as the plan's own label
  }
}

TEST_F(TimetableTest, TheTeacherWindowSignsTheTeachersBans) {
  JointSchool();
  SchoolBuilder().TeacherBan(1, Slot(1, 0));
  Open();
  Toggle(6);
  teachers->resize(800, 900);
  QApplication::processEvents();
  TRecordingCanvas canvas;
  teachers->CellEdi1->PaintCells(canvas, QRegion(teachers->CellEdi1->viewport()->rect()));
  // One no-entry sign: Nowak's banned cell.
  TRect banned;
  ASSERT_TRUE(teachers->CellEdi1->CellRect(2, int(Slot(1, 0)) + 1, banned));
  int signs = 0;
  for (const TRecordingCanvas::Op* op : canvas.OfKind(TRecordingCanvas::Kind::Ellipse))
    if (op->brush == ToQColor(kRed)) {
      ++signs;
      EXPECT_GE(op->rect.left(), banned.Left);
      EXPECT_LE(op->rect.right(), banned.Right);
      EXPECT_GE(op->rect.top(), banned.Top);
      EXPECT_LE(op->rect.bottom(), banned.Bottom);
    }
  EXPECT_EQ(signs, 1);
}

TEST_F(TimetableTest, PicturesOfTheTimetablesOnTheExampleSchool) {
  GenerateSchool(SchoolProfile::example, 1);
  const TArchiveTrailer example = ExampleTrailer();
  plan->LoadLayout(example.Layout(TrailerWindow::ffplan));
  teachers->LoadLayout(example.Layout(TrailerWindow::ffplannaucz));
  rooms->LoadLayout(example.Layout(TrailerWindow::ffplansal));
  Open();
  plan->PrzedmKolor->trigger();
  // 1a's Fizyka in its laboratory on Monday: both windows have a lesson to show.
  PlanCursorTo(0, 3);
  Toggle(6);
  Toggle(7);
  QApplication::processEvents();
  for (TTimetableWindow* w :
       {static_cast<TTimetableWindow*>(teachers), static_cast<TTimetableWindow*>(rooms)}) {
    const QPixmap shot = w->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(
        shot.save(QString::fromStdString(TestOutputDir() + "/" + w->objectName().toStdString() + ".png")));
  }
  EXPECT_NE(CursorCell(*teachers), std::vector<QString>{QString()});
  EXPECT_NE(CursorCell(*rooms), std::vector<QString>{QString()});
}

}  // namespace

// R in a timetable edits the note of its own resource (a teacher's or a
// room's, never the class's), offering the cell as painted; the window
// repaints the cell, and the plan, which shows class notes only, keeps its own.
TEST_F(TimetableTest, RetouchingATimetableCellWritesTheResourcesNote) {
  ffretusz.Create();
  struct DestroyAfter {
    ~DestroyAfter() { ffretusz.Destroy(); }
  } destroyAfter;
  struct Case {
    const char* name;
    int toggle;
    int column;  // the resource's data column
    const char* offered;
    std::function<TNewRetusz&()> notes;
  };
  const Case cases[] = {
      {"teacher Kowalski", 6, 1, "1a\nMatematyka\n101", [] { return std::ref((*Nauczle)[0].retusz); }},
      {"room 102", 7, 2, "1b\nMatematyka\nKowalski", [] { return std::ref((*Sale)[1].retusz); }},
  };
  JointSchool();
  Open();
  PlanCursorTo(0, Slot(0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toggle(c.toggle);
    TTimetableWindow& w = c.toggle == 6 ? static_cast<TTimetableWindow&>(*teachers) : *rooms;
    w.CellEdi1->FocusCell(c.column, Slot(0, 1) + 1, true);
    RepaintSpy spy(*w.CellEdi1);
    QString offered;
    modal::Arm([&](QDialog&) {
      offered = ffretusz->Memo1->toPlainText();
      ffretusz->Memo1->setPlainText(U("Rada pedagogiczna"));
      spy.Clear();
      ffretusz->SpeedButton1->click();
      return int(QDialog::Accepted);
    });
    QTest::keyClick(w.CellEdi1, Qt::Key_R);
    EXPECT_EQ(offered, U(c.offered));
    AnsiString note;
    EXPECT_TRUE(c.notes().GetText(note, Slot(0, 1)));
    EXPECT_EQ(ToQ(note), U("Rada pedagogiczna"));
    EXPECT_TRUE(spy.Covers(c.column + 1, Slot(0, 1) + 2)) << "the grid's cell, past its header";
    EXPECT_EQ(StripsOf(w, c.column, Slot(0, 1) + 1), std::vector<QString>{U("Rada pedagogiczna")});
    EXPECT_EQ((*Oddzialy)[0].retusz.Count(), 0u);
    EXPECT_NE(Strips(1, Slot(0, 1) + 1), std::vector<QString>{U("Rada pedagogiczna")});
    Toggle(c.toggle);
  }
}

// Print and the web page take the timetable's grid with its own texts.
TEST_F(TimetableTest, TheWebPageOfATimetableCarriesItsOwnText) {
  ffhtml.Create();
  struct DestroyAfter {
    ~DestroyAfter() { ffhtml.Destroy(); }
  } destroyAfter;
  JointSchool();
  Open();
  PlanCursorTo(0, Slot(0, 1));
  Toggle(6);
  Toggle(7);
  const struct {
    TTimetableWindow* w;
    const char* text;
  } cases[] = {{teachers, "Tygodniowy plan lekcji w wersji nauczycielskiej"},
               {rooms, "Tygodniowy plan lekcji dla sal"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TCellEdi* bound = nullptr;
    QString title, text;
    modal::Arm([&](QDialog&) {
      bound = ffhtml->Grid;
      title = ffhtml->ftyt_strony->text();
      text = ffhtml->fkomentarz->toPlainText();
      return int(QDialog::Rejected);
    });
    c.w->SpeedButton3->click();
    EXPECT_EQ(bound, c.w->CellEdi1);
    EXPECT_EQ(title, U("Plan"));
    EXPECT_EQ(text, U(c.text));
  }
}
