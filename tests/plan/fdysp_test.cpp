// The availability window: its columns, rows and cells per kind, the entry
// ban over a selection with the plan and the teacher timetable repainting,
// the press that moves the plan's cursor, a resource that is no resource,
// room lists out of step with the lessons, the marks of the missing-lessons
// window and the layout record's clamp.
#include "plan/fdysp.h"

#include <QScreen>
#include <QToolButton>

#include "data/archive.h"
#include "data/numtext.h"
#include "gen_school.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan_fixture.h"
#include "support/test_paths.h"

namespace {

constexpr IndexKind kTeacher = IndexKind::Teacher, kClass = IndexKind::Class, kRoom = IndexKind::Room;

class AvailabilityWindowTest : public PlanWindowTest {
 protected:
  Tffdysp* dysp = nullptr;

  void SetUp() override {
    PlanWindowTest::SetUp();
    dysp = &ffdysp.Create();
    ffdyspGdzie.Create();
    ffplannaucz.Create();
  }
  void TearDown() override {
    ffplannaucz.Destroy();
    ffdyspGdzie.Destroy();
    ffdysp.Destroy();
    PlanWindowTest::TearDown();
  }

  // Days of 4, 0 and 3 hours: two columns, four rows. Kowalski teaches 1a
  // Matematyka in 101 on Monday's second hour; 1a also has Fizyka with
  // Nowak in 102 then. 1b has Matematyka with Kowalski in 101 on Wednesday's first.
  static void WeekSchool() {
    SchoolBuilder()
        .Period({4, 0, 3})
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Room("102")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Cell(0, 0, 2, 0, 0)
        .Cell(0, 1, 1, 1, 1)
        .Cell(1, 0, 1, 0, 0)
        .Placed(Slot(0, 1), 0, 0)
        .Placed(Slot(0, 1), 0, 1)
        .Placed(Slot(2, 0), 1, 0);
    (*Nauczle)[0].firstName = "Jan";
  }

  static std::vector<QString> StripsOf(const TTekstOczka& cell) {
    std::vector<QString> out;
    for (int i = 0; i < cell.Count; ++i) out.push_back(ToQ(cell.Text[size_t(i)]));
    return out;
  }
  TTekstOczka Cell(int x, int y) const {
    TTekstOczka cell(dysp->CellEdi1->OczkoKolor(), dysp->CellEdi1->DefaultJust());
    dysp->CellEdi1Oczko(x, y, cell);
    return cell;
  }
  QString Caption(const Tffdysp& w) const { return w.windowTitle(); }
  void PressZ() {
    unsigned key = 'Z';
    dysp->CellEdi1Akcja(dysp->CellEdi1->CurX(), dysp->CellEdi1->CurY(), key, 0, 0);
  }
};

TEST_F(AvailabilityWindowTest, DaysWithHoursAreColumnsAndTheLongestDayGivesTheRows) {
  WeekSchool();
  dysp->ShowForResource(kClass, 0, Slot(2, 2), nullptr, kNone);
  ASSERT_EQ(dysp->dayColumns.Size(), 2u);
  EXPECT_EQ(dysp->dayColumns[1], 2);
  EXPECT_EQ(dysp->CellEdi1->Ilx(), 2);
  EXPECT_EQ(dysp->CellEdi1->Ily(), 4);
  // Slot (2, 2): Wednesday's third hour is the second column, third row.
  EXPECT_EQ(dysp->CellEdi1->CurX(), 1);
  EXPECT_EQ(dysp->CellEdi1->CurY(), 2);
  EXPECT_EQ(dysp->CursorDay(), 2);

  TTekstOczka header(0, Lewo);
  dysp->CellEdi1TopInfo(1, header);
  EXPECT_EQ(ToQ(header.Text[0]), U("Środa"));
  EXPECT_EQ(header.Color, Dni->days[2].colour);
  Dni->showDates = 1;
  Dni->startDate = TDate::FromYMD(2001, 1, 1);
  TTekstOczka dated(0, Lewo);
  dysp->CellEdi1TopInfo(1, dated);
  EXPECT_EQ(ToQ(dated.Text[0]), U("2001-1-3\rŚroda"));
  TTekstOczka row(0, Lewo);
  dysp->CellEdi1LeftInfo(3, row);
  EXPECT_EQ(ToQ(row.Text[0]), U("4"));

  // Wednesday has no fourth hour: dots; an hour without lessons stays empty.
  TTekstOczka dots(0, Lewo);
  SetCellDots(dots, 0);
  EXPECT_EQ(ToQ(Cell(1, 3).Text[0]), ToQ(dots.Text[0]));
  EXPECT_FALSE(Cell(1, 3).Text[0].empty());
  EXPECT_TRUE(Cell(0, 0).Text[0].empty());
  EXPECT_TRUE(Cell(1, 2).Text[0].empty());
}

// Each kind fills a lesson's cell as its timetable does, and names itself
// with its hours required and placed.
TEST_F(AvailabilityWindowTest, EachKindShowsItsLessonsAsItsTimetableAndItsCaption) {
  WeekSchool();
  const uint32_t s = Slot(0, 1);
  const struct {
    const char* name;
    IndexKind kind;
    uint8_t index;
    const char* caption;
    const char* inFirstStrip;
    std::function<void(TTekstOczka&)> timetable;
  } cases[] = {
      {"teacher", kTeacher, 0, "Jan Kowalski (3 : 2)", "1a",
       [&](TTekstOczka& c) { Tffplannaucz::TeacherCellText(c, 0, s); }},
      {"class", kClass, 0, "1a (3 : 2)", "Matematyka",
       [&](TTekstOczka& c) {
         plan->CellEdi1Oczko(Tffplan::ColumnOfClass(0), Tffplan::RowOfSlot(int(s)), c);
       }},
      {"room", kRoom, 1, "102", "1a", [&](TTekstOczka& c) { Tffplansal::RoomCellText(c, 1, s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dysp->ShowForResource(c.kind, c.index, s, nullptr, kNone);
    EXPECT_EQ(Caption(*dysp), U(c.caption));
    EXPECT_TRUE(dysp->SpeedButton1->isEnabled());
    EXPECT_TRUE(dysp->SpeedButton2->isEnabled());
    const TTekstOczka shown = Cell(0, 1);
    TTekstOczka expected(dysp->CellEdi1->OczkoKolor(), dysp->CellEdi1->DefaultJust());
    c.timetable(expected);
    EXPECT_EQ(StripsOf(shown), StripsOf(expected));
    EXPECT_EQ(shown.Color, expected.Color);
    ASSERT_GE(shown.Count, 1);
    EXPECT_TRUE(ToQ(shown.Text[0]).contains(U(c.inFirstStrip))) << ToQ(shown.Text[0]).toStdString();
    EXPECT_TRUE(Cell(0, 0).Text[0].empty());
  }
  // The class's two lessons: the copy takes the first strip only.
  dysp->ShowForResource(kClass, 0, s, nullptr, kNone);
  ASSERT_EQ(Cell(0, 1).Count, 2);
  AnsiString copied;
  dysp->CellEdi1OczkoToClipboard(0, 1, copied);
  EXPECT_EQ(copied, Cell(0, 1).Text[0]);
  EXPECT_FALSE(ToQ(copied).contains(U("Fizyka")));

  // While the plan is shown its tables count; a subject names a class's window.
  Open();
  dysp->ShowForResource(kClass, 1, 0, nullptr, kNone);
  EXPECT_EQ(Caption(*dysp), U("1b (1 : 1)"));
  dysp->ShowForResource(kClass, 1, 0, nullptr, 1);
  EXPECT_EQ(Caption(*dysp), U("Fizyka"));
}

// Z flips the free selected slots only and the window that shows the
// class or teacher at those slots repaints them from the change notice.
TEST_F(AvailabilityWindowTest, TheBanFlipsFreeSelectedSlotsAndTheOtherWindowRepaints) {
  WeekSchool();
  Open();
  ffplannaucz->ShowForTeacher(0, 0);
  QApplication::processEvents();
  const struct {
    const char* name;
    IndexKind kind;
    uint8_t index;
    TCellEdi* other;  // the grid that shows the resource's slots
    int otherColumn;  // its grid column of the resource
  } cases[] = {
      {"class", kClass, 0, grid, Tffplan::ColumnOfClass(0) + 1},
      {"teacher", kTeacher, 0, ffplannaucz->CellEdi1, TTimetableWindow::ColumnOfResource(0) + 1},
      {"room", kRoom, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dysp->ShowForResource(c.kind, c.index, 0, nullptr, kNone);
    const TDysp& records = *dysp->Records();
    // Monday's first three hours; the second holds the lesson.
    dysp->CellEdi1->SetSelection({0, 0, 0, 2});
    std::unique_ptr<RepaintSpy> spy;
    if (c.other) spy = std::make_unique<RepaintSpy>(*c.other);
    Prog->modified = 0;
    const uint64_t generation = DataGeneration();
    PressZ();
    EXPECT_EQ(records[Slot(0, 0)].forbidden, 1);
    EXPECT_EQ(records[Slot(0, 1)].forbidden, 0);
    EXPECT_EQ(records[Slot(0, 2)].forbidden, 1);
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_GT(DataGeneration(), generation);  // the engine's tables rebuild
    if (spy) {
      EXPECT_TRUE(spy->Covers(c.otherColumn, Slot(0, 0) + 2));
      EXPECT_TRUE(spy->Covers(c.otherColumn, Slot(0, 2) + 2));
    }
    dysp->SpeedButton1->click();
    for (uint32_t h : {0u, 1u, 2u}) EXPECT_EQ(records[Slot(0, h)].forbidden, 0) << h;
    // The cursor cell alone, a dotted cell ignored.
    dysp->CellEdi1->SetSelection({1, 3, 1, 3});
    PressZ();
    dysp->CellEdi1->SetSelection({1, 1, 1, 1});
    PressZ();
    EXPECT_EQ(records[Slot(2, 1)].forbidden, 1);
    uint32_t banned = 0;
    for (const TPozycjaDysp& p : records.slots) banned += p.forbidden;
    EXPECT_EQ(banned, 1u);
  }
}

// Enter or a left press aims the visible plan at the lesson's class; the
// plan follows its cursor as usual. In the missing-subject instance it also
// ticks the scope's cursor option.
TEST_F(AvailabilityWindowTest, APressMovesThePlanCursorToTheClassOfTheSlot) {
  WeekSchool();
  // Room 101 at Monday's second hour: 1b first, then 1a.
  SchoolBuilder().Lesson(Slot(0, 2), 1, 1, 1, 0).Lesson(Slot(0, 2), 0, 1, 1, 0);
  Open();
  const struct {
    const char* name;
    Tffdysp* window;
    IndexKind kind;
    uint8_t index;
    int x, y;
    int classExpected;
    uint32_t slotExpected;
    bool ticks;
  } cases[] = {
      {"room, the first of two classes", ffdysp, kRoom, 0, 0, 2, 1, Slot(0, 2), false},
      {"teacher", ffdysp, kTeacher, 0, 1, 0, 1, Slot(2, 0), false},
      {"class", ffdysp, kClass, 1, 0, 3, 1, Slot(0, 3), false},
      {"class, where the subject can go", ffdyspGdzie, kClass, 0, 1, 1, 0, Slot(2, 1), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(0, Slot(0, 0), 0, Slot(0, 0));
    QApplication::processEvents();
    PlanSettings.scopeFromCursor.SetChecked(false);
    c.window->ShowForResource(c.kind, c.index, 0, nullptr, kNone);
    syncs = 0;
    unsigned key = 0;
    c.window->CellEdi1Akcja(c.x, c.y, key, kButtonLeft, 0);
    EXPECT_EQ(plan->CursorClass(), c.classExpected);
    EXPECT_EQ(plan->CursorSlot(), int(c.slotExpected));
    EXPECT_EQ(plan->skipNextSync, 0);
    QApplication::processEvents();
    EXPECT_EQ(syncs, 1);  // followed, not skipped
    EXPECT_EQ(PlanSettings.scopeFromCursor.Checked(), c.ticks);
  }

  // Enter on the grid does the same; a right press and other keys do not.
  Select(0, 0, 0, 0);
  dysp->ShowForResource(kClass, 1, Slot(0, 3), nullptr, kNone);
  unsigned key = 'A';
  dysp->CellEdi1Akcja(0, 3, key, 0, 0);
  dysp->CellEdi1Akcja(0, 3, key = 0, 2, 0);
  EXPECT_EQ(plan->CursorClass(), 0);
  dysp->CellEdi1->setFocus();
  QTest::keyClick(dysp->CellEdi1, Qt::Key_Return);
  EXPECT_EQ(plan->CursorClass(), 1);
  EXPECT_EQ(plan->CursorSlot(), int(Slot(0, 3)));

  // A free slot of a room, a dotted cell, and a hidden plan move nothing.
  Select(0, 0, 0, 0);
  dysp->ShowForResource(kRoom, 1, 0, nullptr, kNone);
  dysp->CellEdi1Akcja(0, 0, key = 0, kButtonLeft, 0);
  dysp->ShowForResource(kClass, 1, 0, nullptr, kNone);
  dysp->CellEdi1Akcja(1, 3, key = 0, kButtonLeft, 0);
  EXPECT_EQ(plan->CursorClass(), 0);
  EXPECT_EQ(plan->CursorSlot(), 0);
  plan->close();
  dysp->CellEdi1Akcja(0, 3, key = 0, kButtonLeft, 0);
  EXPECT_EQ(plan->CursorClass(), 0);
  EXPECT_EQ(plan->CursorSlot(), 0);
}

TEST_F(AvailabilityWindowTest, NoTeacherOrRoomShowsNothingAndDoesNothing) {
  WeekSchool();
  Open();
  const struct {
    const char* name;
    IndexKind kind;
    uint8_t index;
    const char* caption;
  } cases[] = {
      {"teacher 251", kTeacher, kNone, "Bez nauczyciela"},
      {"teacher past the list", kTeacher, 2, "Bez nauczyciela"},
      {"room 251", kRoom, kNone, "Bez sali"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dysp->ShowForResource(c.kind, c.index, Slot(0, 1), nullptr, kNone);
    EXPECT_EQ(Caption(*dysp), U(c.caption));
    EXPECT_EQ(dysp->Records(), nullptr);
    EXPECT_FALSE(dysp->SpeedButton1->isEnabled());
    EXPECT_FALSE(dysp->SpeedButton2->isEnabled());
    EXPECT_TRUE(Cell(0, 1).Text[0].empty());
    EXPECT_TRUE(Cell(1, 3).Text[0].empty());  // not even dots
    Select(1, 0, 1, 0);
    const std::string before = SchoolDump();
    PressZ();
    unsigned key = 0;
    dysp->CellEdi1Akcja(0, 1, key, kButtonLeft, 0);
    EXPECT_EQ(SchoolDump(), before);
    EXPECT_EQ(plan->CursorClass(), 1);
  }

  // A teacher deleted meanwhile is found no more.
  SchoolBuilder().Teacher("Zieliński");
  dysp->ShowForResource(kTeacher, 2, 0, nullptr, kNone);
  EXPECT_NE(dysp->Records(), nullptr);
  {
    TEditScope edit(TChange::Teachers, TEditScope::Counted);
    Nauczle->DeleteTeacher(2);
  }
  EXPECT_EQ(Caption(*dysp), U("Bez nauczyciela"));
  EXPECT_EQ(dysp->Records(), nullptr);
}

// A file may hold a class room list shorter or longer than the lessons
// beside it: a lesson past the room list's end has no room, and a room past
// the lessons names none of them.
TEST_F(AvailabilityWindowTest, RoomListsOutOfStepWithTheLessonsAreReadWithinThem) {
  WeekSchool();
  (*Oddzialy)[0].rooms[Slot(0, 1)].items.data = {0};            // two lessons, one room
  (*Oddzialy)[1].rooms[Slot(2, 0)].items.data = {kNone, 0, 1};  // one lesson, three rooms
  (*Sale)[1].dysp[Slot(2, 0)].items.data = {1};
  const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
  CreateDataObjects();
  TArchiveTrailer trailer;
  const TLoadResult loaded = LoadArchive(image, kArchiveOwn, trailer);
  ASSERT_TRUE(loaded) << loaded.failure;
  ASSERT_EQ(RoomsOf(0, Slot(0, 1)), std::vector<uint8_t>{0});
  Open();

  const struct {
    const char* name;
    IndexKind kind;
    uint8_t index;
    int x, y;  // Monday's second hour (0, 1), Wednesday's first (1, 0)
    std::vector<const char*> strips;
  } cases[] = {
      {"a class's short list", kClass, 0, 0, 1, {"Matematyka\r\nKowalski\r\n101", "Fizyka\r\nNowak"}},
      {"a class's long list", kClass, 1, 1, 0, {"Matematyka\r\nKowalski"}},
      {"the teacher of the lesson past the rooms", kTeacher, 1, 0, 1, {"1a\r\nFizyka"}},
      {"a teacher whose lesson has no room first", kTeacher, 0, 1, 0, {"1b\r\nMatematyka"}},
      {"a room the short list lost", kRoom, 1, 0, 1, {""}},
      {"a room listed past the lessons", kRoom, 1, 1, 0, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dysp->ShowForResource(c.kind, c.index, Slot(0, 0), nullptr, kNone);
    std::vector<QString> want;
    for (const char* t : c.strips) want.push_back(U(t));
    EXPECT_EQ(StripsOf(Cell(c.x, c.y)), want);
    dysp->grab();  // every cell painted, the bans and marks drawn
  }
}

// Every painting op inside grid cell (col, row) of the window, the headers counted.
std::vector<const TRecordingCanvas::Op*> EllipsesIn(const TRecordingCanvas& canvas, TCellEdi& g, int x,
                                                    int y) {
  TRect r;
  std::vector<const TRecordingCanvas::Op*> out;
  if (!g.CellRect(x, y, r)) return out;
  const QRect cell(r.Left, r.Top, r.Width(), r.Height());
  for (const auto* op : canvas.OfKind(TRecordingCanvas::Kind::Ellipse))
    if (cell.contains(op->rect.center())) out.push_back(op);
  return out;
}

TEST_F(AvailabilityWindowTest, MarksAndBansAreDrawnInTheirCells) {
  WeekSchool();
  TUCharWektor marks(Dni->totalSlots, 0);
  marks[Slot(0, 0)] = 1;
  marks[Slot(0, 2)] = 2;
  marks[Slot(2, 1)] = 2;
  marks[Slot(0, 3)] = 7;
  (*Oddzialy)[0].subjects[Slot(2, 1)].forbidden = 1;
  (*Oddzialy)[0].subjects[Slot(2, 2)].forbidden = 1;
  ffdyspGdzie->ShowForResource(kClass, 0, 0, &marks, 0);
  EXPECT_EQ(Caption(*ffdyspGdzie), U("Matematyka"));
  TCellEdi& g = *ffdyspGdzie->CellEdi1;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffdyspGdzie.get()));
  TRecordingCanvas canvas;
  g.PaintCells(canvas, QRegion(g.viewport()->rect()));

  const QColor red = ToQColor(kRed), magenta = ToQColor(0xFF00FF), green = ToQColor(0x00FF00);
  const struct {
    const char* name;
    int x, y;
    std::vector<QColor> brushes;
  } cases[] = {
      {"mark 1", 0, 0, {magenta}}, {"mark 2", 0, 2, {green}},  {"banned with mark 2", 1, 1, {red, green}},
      {"banned", 1, 2, {red}},     {"another mark", 0, 3, {}}, {"no mark", 0, 1, {}},
      {"no such hour", 1, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QColor> brushes;
    for (const auto* op : EllipsesIn(canvas, g, c.x, c.y)) brushes.push_back(op->brush);
    EXPECT_EQ(brushes, c.brushes);
  }
  // The dot sits 10 pixels left of the right edge, half-way down.
  TRect r;
  ASSERT_TRUE(g.CellRect(0, 0, r));
  const auto dot = EllipsesIn(canvas, g, 0, 0);
  ASSERT_EQ(dot.size(), 1u);
  EXPECT_EQ(dot[0]->rect.center().x() + 1, r.Left + g.ColWidth(0) - 10);
  EXPECT_EQ(dot[0]->rect.width(), 12);
}

TEST_F(AvailabilityWindowTest, TheLayoutRecordIsKeptOnTheScreen) {
  WeekSchool();
  const QSize screen = dysp->screen()->geometry().size();
  const struct {
    const char* name;
    TBoundsRect record;
    TBoundsRect kept;
  } cases[] = {
      {"left beyond the screen",
       {screen.width() + 50, 40, screen.width() + 400, 300},
       {0, 40, screen.width(), 300}},
      {"below the top and past the bottom",
       {30, -20, 330, screen.height() + 90},
       {30, 0, 330, screen.height()}},
      // Clamped to nothing: the designed size stays.
      {"right of the screen's left edge only", {-300, 40, -20, 300}, {140, 142, 140 + 428, 142 + 323}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ffdysp.Create();
    dysp = ffdysp.get();
    TWindowLayout record;
    record.bounds = c.record;
    record.grid = dysp->CellEdi1->ProduceLayout();
    record.grid.OczkoKolor = kAqua;
    dysp->LoadLayout(record);
    TWindowLayout saved;
    dysp->SaveLayout(saved);
    EXPECT_EQ(saved.bounds.left, c.kept.left);
    EXPECT_EQ(saved.bounds.top, c.kept.top);
    EXPECT_EQ(saved.bounds.right, c.kept.right);
    EXPECT_EQ(saved.bounds.bottom, c.kept.bottom);
    EXPECT_EQ(saved.grid.OczkoKolor, kAqua);
  }
}

}  // namespace

namespace {

// Pictures of a teacher's week with its bans and of where a subject can go,
// on the example school, for a reviewer to look at.
TEST_F(AvailabilityWindowTest, PicturesOfTheExampleSchool) {
  GenerateSchool(SchoolProfile::example, 1);
  Open();
  dysp->ShowForResource(kTeacher, 0, 0, nullptr, kNone);
  // Two free slots of the teacher banned through the window.
  const TDysp& records = *dysp->Records();
  int banned = 0;
  for (int y = 0; y < dysp->CellEdi1->Ily() && banned < 2; ++y) {
    const uint32_t s = dysp->SlotOf(0, y);
    if (s == kNoHour || records[s].items.Size() > 0) continue;
    dysp->CellEdi1->SetSelection({0, y, 0, y});
    dysp->SpeedButton1->click();
    ++banned;
  }
  EXPECT_EQ(banned, 2);
  QApplication::processEvents();
  EXPECT_TRUE(dysp->grab().save(QString::fromStdString(TestOutputDir() + "/availability_teacher.png")));

  TUCharWektor marks(Dni->totalSlots, 0);
  for (uint32_t s = 0; s < Dni->totalSlots; ++s) marks[s] = uint8_t(s % 3);
  ffdyspGdzie->ShowForResource(kClass, 0, 0, &marks, 0);
  QApplication::processEvents();
  EXPECT_TRUE(ffdyspGdzie->grab().save(QString::fromStdString(TestOutputDir() + "/availability_marks.png")));
  ffdyspGdzie->close();
}

}  // namespace
