// The one-cell editor driven for real: its rows for joint lessons, lessons
// without a teacher or a room and room lists out of step, Insert and Delete
// acting on its one cell whatever the scope says, the presses that open the
// availability window, and a cell that shrinks or a school that is replaced
// under it.
#include "plan/flupa.h"

#include <QLabel>
#include <QToolButton>

#include "data/archive.h"
#include "plan_fixture.h"

namespace {

struct Opened {
  uint8_t kind, index;
  uint32_t slot;
  bool operator==(const Opened&) const = default;
};

class OneCellEditorTest : public PlanWindowTest {
 protected:
  Tfflupa* lupa = nullptr;
  std::vector<Opened> opened;
  int closedAvailability = 0;

  void SetUp() override {
    PlanWindowTest::SetUp();
    lupa = &fflupa.Create();
    lupa->onShowAvailability = [this](IndexKind kind, uint8_t index, uint32_t slot) {
      opened.push_back({uint8_t(kind), index, slot});
    };
    lupa->onCloseAvailability = [this] { ++closedAvailability; };
  }
  void TearDown() override {
    fflupa.Destroy();
    PlanWindowTest::TearDown();
  }

  void ShowCell(uint32_t slot, uint8_t cls) {
    lupa->ShowForCell(slot, cls);
    lupa->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(lupa));
  }
  std::vector<QString> Cell(int x, int y) const {
    TTekstOczka cell(lupa->CellEdi1->OczkoKolor(), Lewo);
    lupa->CellEdi1Oczko(x, y, cell);
    std::vector<QString> out;
    for (int i = 0; i < cell.Count; ++i) out.push_back(ToQ(cell.Text[size_t(i)]));
    return out;
  }
  // Every row's four cells, joined by " | ", the strips of one cell by "+".
  std::vector<QString> Rows() const {
    std::vector<QString> out;
    for (int y = 0; y < lupa->CellEdi1->Ily(); ++y) {
      QStringList cells;
      for (int x = 0; x < 4; ++x) {
        const std::vector<QString> strips = Cell(x, y);
        cells << QStringList(strips.begin(), strips.end()).join('+');
      }
      out.push_back(cells.join(" | "));
    }
    return out;
  }
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    lupa->CellEdi1->SetCurX(x);
    lupa->CellEdi1->SetCurY(y);
    TRect r;
    ASSERT_TRUE(lupa->CellEdi1->CellRect(x, y, r));
    QTest::mouseClick(lupa->CellEdi1->viewport(), button, Qt::NoModifier, QPoint(r.Left + 3, r.Top + 3));
  }
  // Every class's lessons at every slot, for "nothing else changed".
  static std::vector<std::vector<uint8_t>> Timetable() {
    std::vector<std::vector<uint8_t>> out;
    for (const TOddz& k : Oddzialy->items)
      for (const TPozycjaDysp& p : k.subjects.slots) out.push_back(p.items.data);
    return out;
  }
  static std::vector<TScopeBits> ScopeNow() {
    std::vector<TScopeBits> out;
    for (int d = 0; d < kWsadDimensions; ++d) out.push_back(Wsad.Selection(WsadDimension(d)));
    return out;
  }
};

// 1a, 1b and 1c learn Religia together (Kowalski); Plastyka in 1b has no teacher.
void JointSchool() {
  SchoolBuilder()
      .Period(1, 3)
      .HourLabels(0, {"8:00", "8:55", "9:50"})
      .Teacher("Kowalski")
      .Class("1a")
      .Class("1b")
      .Class("1c")
      .Room("101")
      .Room("102")
      .Subject("Religia")
      .Subject("Plastyka")
      .Cell(0, 0, 2, 0)
      .Cell(1, 0, 2, 0)
      .Cell(2, 0, 2, 0)
      .Cell(1, 1, 1, kNone)
      .Group(0, {0, 1, 2});
}

TEST_F(OneCellEditorTest, ShowsARowPerLessonWithJointClassesTeachersAndRooms) {
  JointSchool();
  for (uint8_t c = 0; c < 3; ++c)
    SchoolBuilder().Lesson(0, c, 0, 0, c == 1 ? 0 : kNone).Lesson(0, c, 0, 0, kNone);
  SchoolBuilder().Lesson(1, 1, 1, kNone, 1);
  // A room list longer than its lessons at 9:50 and shorter at 8:00 in 1c.
  SchoolBuilder().Lesson(2, 1, 1, kNone, 0);
  (*Oddzialy)[1].rooms[2].items.data = {0, 1, 1};
  (*Oddzialy)[2].rooms[0].items.data = {kNone};
  BumpDataGeneration();

  const struct {
    const char* name;
    uint32_t slot;
    uint8_t cls;
    const char* caption;
    uint32_t lessons;
    std::vector<const char*> rows;
  } cases[] = {
      {"two joint lessons, the cell's class first",
       0,
       1,
       "Pon, 8:00, 1b ",
       2,
       {"Religia | Kowalski | 101 | 1b+1a+1c", "Religia | Kowalski | ........ | 1b+1a+1c"}},
      {"the same lessons from 1c, whose room list is short",
       0,
       2,
       "Pon, 8:00, 1c ",
       2,
       {"Religia | Kowalski | ........ | 1c+1a+1b", "Religia | Kowalski | ........ | 1c+1a+1b"}},
      {"no teacher", 1, 1, "Pon, 8:55, 1b ", 1, {"Plastyka | --- | 102 | "}},
      {"rooms beyond the lessons show nothing", 2, 1, "Pon, 9:50, 1b ", 1, {"Plastyka | --- | 101 | "}},
      {"an empty cell: one row of dots",
       1,
       0,
       "Pon, 8:55, 1a ",
       0,
       {"........ | ........ | ........ | ........"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lupa->ShowForCell(c.slot, c.cls);
    EXPECT_TRUE(lupa->isVisible());
    EXPECT_EQ(lupa->P_gornyCaption->text(), U(c.caption));
    std::vector<QString> want;
    for (const char* r : c.rows) want.push_back(U(r));
    EXPECT_EQ(Rows(), want);
    EXPECT_EQ(lupa->lessonCount, c.lessons);
  }
  EXPECT_EQ(lupa->windowTitle(), U("Edycja jednego oczka"));
  TTekstOczka header(0, Lewo);
  lupa->CellEdi1TopInfo(3, header);
  EXPECT_EQ(ToQ(header.Text[0]), U("Zespół"));
}

TEST_F(OneCellEditorTest, DeleteRemovesTheCursorRowOfItsCellOnly) {
  SmallSchool();
  SchoolBuilder()
      .Subject("Chemia")
      .Cell(0, 2, 1, 1)
      .Cell(1, 1, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 0), 0, 1)
      .Placed(Slot(0, 0), 0, 2)
      .Placed(Slot(0, 1), 0, 0)
      .Placed(Slot(0, 1), 0, 1)
      .Placed(Slot(0, 0), 1, 1);
  Open();
  Automatic();
  for (bool fromCursor : {false, true}) {
    SCOPED_TRACE(fromCursor ? "scope from the cursor" : "the scope window's own selection");
    // The scope window would make every class at every slot the scope.
    Wsad.SetFromPlanRange(0, 0, 1, 7);
    Wsad.SelectAll();
    PlanSettings.scopeFromCursor.SetChecked(fromCursor);
    const std::vector<TScopeBits> scope = ScopeNow();
    auto before = Timetable();
    Prog->modified = 0;

    ShowCell(Slot(0, 0), 0);
    ASSERT_EQ(lupa->CellEdi1->Ily(), 3);
    lupa->CellEdi1->SetCurY(1);
    QTest::keyClick(lupa->CellEdi1, Qt::Key_Delete);

    EXPECT_EQ(SubjectsOf(0, Slot(0, 0)), (std::vector<uint8_t>{0, 2}));
    EXPECT_EQ(RoomsOf(0, Slot(0, 0)).size(), 2u);
    // Nowak keeps 1a's Chemia and 1b's Fizyka.
    const auto nowak = ClassesOfTeacher(1, Slot(0, 0));
    EXPECT_EQ(std::multiset<uint8_t>(nowak.begin(), nowak.end()), (std::multiset<uint8_t>{0, 1}));
    before[Slot(0, 0)] = {0, 2};
    EXPECT_EQ(Timetable(), before);  // nothing but that cell
    EXPECT_EQ(lupa->CellEdi1->Ily(), 2);
    EXPECT_EQ(lupa->lessonCount, 2u);
    EXPECT_EQ(ScopeNow(), scope);  // the scope as it was
    EXPECT_EQ(PlanSettings.scopeFromCursor.Checked(), fromCursor);
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_EQ(Strips(1, int(Slot(0, 0)) + 1).size(), 2u);

    // Put the lesson back for the next round.
    SchoolBuilder().Placed(Slot(0, 0), 0, 1);
    std::swap((*Oddzialy)[0].subjects[Slot(0, 0)].items.data[1],
              (*Oddzialy)[0].subjects[Slot(0, 0)].items.data[2]);
    std::swap((*Oddzialy)[0].rooms[Slot(0, 0)].items.data[1], (*Oddzialy)[0].rooms[Slot(0, 0)].items.data[2]);
    BumpDataGeneration();
  }
}

TEST_F(OneCellEditorTest, InsertAddsToItsCellOnlyWithinTheScopesSubjects) {
  const struct {
    const char* name;
    bool fromCursor;
    int onlySubject;  // -1: every subject in the scope
    uint8_t placed;
  } cases[] = {
      {"scope window's selection, Fizyka only", false, 1, 1},
      {"from the cursor, Fizyka only", true, 1, 1},
      {"scope window's selection, Matematyka only", false, 0, 0},
  };
  SmallSchool();
  Open();
  Automatic();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Oddzialy->ClearPlan();
    Nauczle->ClearPlan();
    Sale->ClearPlan();
    BumpDataGeneration();
    Wsad.SetFromPlanRange(0, 0, 1, 7);
    Wsad.SelectAll();
    TScopeBits& subjects = Wsad.Selection(WsadDimension::Subjects);
    subjects.Fill(false);
    subjects.Set(uint32_t(c.onlySubject), true);
    PlanSettings.scopeFromCursor.SetChecked(c.fromCursor);
    const std::vector<TScopeBits> scope = ScopeNow();

    ShowCell(Slot(1, 2), 0);
    ASSERT_EQ(lupa->lessonCount, 0u);
    QTest::keyClick(lupa->CellEdi1, Qt::Key_Insert);

    EXPECT_EQ(SubjectsOf(0, Slot(1, 2)), std::vector<uint8_t>{c.placed});
    EXPECT_EQ(LessonsPlaced(), 1u);
    EXPECT_EQ(lupa->lessonCount, 1u);
    EXPECT_EQ(ToQ((*Przedmioty)[c.placed].name), Cell(0, 0)[0]);
    EXPECT_EQ(ScopeNow(), scope);
  }
}

// An edit here reaches the plan window through the change notice alone: its
// cell, the class header's hours and the slot label's free-room sign repaint.
TEST_F(OneCellEditorTest, AnEditRepaintsThePlanThroughTheNotice) {
  SmallSchool();
  Open();
  Automatic();
  Wsad.SetFromPlanRange(0, 0, 1, 7);
  Wsad.SelectAll();
  PlanSettings.scopeFromCursor.SetChecked(false);
  const uint32_t slot = Slot(1, 2);
  const int col = Tffplan::ColumnOfClass(0) + 1, row = Tffplan::RowOfSlot(int(slot)) + 1;  // grid cells
  RepaintSpy spy(*grid);
  const struct {
    const char* name;
    Qt::Key key;
    size_t lessons;  // in the cell after the key
  } cases[] = {
      {"Insert", Qt::Key_Insert, 1},
      {"Delete", Qt::Key_Delete, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowCell(slot, 0);
    lupa->CellEdi1->SetCurY(0);
    QApplication::processEvents();
    spy.Clear();
    QTest::keyClick(lupa->CellEdi1, c.key);
    ASSERT_EQ(SubjectsOf(0, slot).size(), c.lessons);
    EXPECT_TRUE(spy.Covers(col, row));
    EXPECT_TRUE(spy.Covers(col, 1));  // the class header
    EXPECT_TRUE(spy.Covers(1, row));  // the slot label
  }
}

TEST_F(OneCellEditorTest, PressesOpenTheAvailabilityOfTheirColumn) {
  JointSchool();
  SchoolBuilder().Lesson(0, 1, 0, 0, 1).Lesson(0, 1, 1, kNone, kNone);
  BumpDataGeneration();
  ShowCell(0, 1);
  const struct {
    const char* name;
    int x, y;
    Qt::MouseButton button;
    std::vector<Opened> want;
  } cases[] = {
      {"subject: the class", 0, 0, Qt::LeftButton, {{1, 1, 0}}},
      {"teacher", 1, 0, Qt::RightButton, {{0, 0, 0}}},
      {"room", 2, 0, Qt::LeftButton, {{3, 1, 0}}},
      {"joint classes: the class", 3, 0, Qt::MiddleButton, {{1, 1, 0}}},
      {"no teacher: 251", 1, 1, Qt::LeftButton, {{0, kNone, 0}}},
      {"no room: nothing", 2, 1, Qt::LeftButton, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    lupa->openedDysp = 0;
    Press(c.x, c.y, c.button);
    EXPECT_EQ(opened, c.want);
    EXPECT_EQ(lupa->openedDysp, c.want.empty() ? 0 : 1);
  }
  // Closing closes the availability window it opened, and only then.
  lupa->close();
  EXPECT_EQ(closedAvailability, 0);
  ShowCell(0, 1);
  Press(0, 0);
  lupa->close();
  EXPECT_EQ(closedAvailability, 1);
  EXPECT_FALSE(lupa->isVisible());

  // An empty cell: presses and Delete do nothing.
  ShowCell(1, 0);
  opened.clear();
  Press(0, 0);
  QTest::keyClick(lupa->CellEdi1, Qt::Key_Delete);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(SubjectsOf(0, 1).empty());
}

TEST_F(OneCellEditorTest, ACellThatShrinksOrASchoolReplacedShowsOnlyWhatIsThere) {
  SmallSchool();
  SchoolBuilder()
      .Subject("Chemia")
      .Cell(0, 2, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 0), 0, 1)
      .Placed(Slot(0, 0), 0, 2);
  Open();
  // Toggle 4 down: the plan's commands keep the editor on its cursor cell.
  plan->SmallButtons[3]->setChecked(true);
  ShowCell(Slot(0, 0), 0);
  lupa->CellEdi1->SetCurY(2);
  // The plan's Delete empties the cell under the editor's cursor row.
  Automatic();
  Select(0, 0, 0, 0);
  plan->SpeedButton3Click();
  ASSERT_TRUE(SubjectsOf(0, Slot(0, 0)).empty());
  EXPECT_EQ(lupa->lessonCount, 0u);
  EXPECT_EQ(lupa->CellEdi1->Ily(), 1);
  EXPECT_EQ(lupa->CellEdi1->CurY(), 0);
  EXPECT_EQ(Rows(), std::vector<QString>{U("........ | ........ | ........ | ........")});

  // A file opened: the old school's cell is gone.
  SchoolBuilder().Placed(Slot(0, 0), 0, 0);
  BumpDataGeneration();
  lupa->ShowForCell(Slot(0, 0), 0);
  ASSERT_EQ(lupa->lessonCount, 1u);
  {
    // The new school has a lesson at the same place: it is not the cell shown.
    TEditScope load(TChange::SchoolReplaced, TEditScope::Counted, TEditScope::Unmarked);
    CreateDataObjects();
    SmallSchool();
    SchoolBuilder().Placed(Slot(0, 0), 0, 1);
  }
  EXPECT_EQ(lupa->lessonCount, 0u);
  EXPECT_EQ(lupa->P_gornyCaption->text(), U("Lupa"));
  for (const QString& row : Rows()) EXPECT_EQ(row, U("........ | ........ | ........ | ........"));
  // The keys go to the editor as a user gives them: with its window active
  // (the plan takes the focus back whenever it follows its cursor).
  lupa->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lupa));
  QTest::keyClick(lupa->CellEdi1, Qt::Key_Insert);  // no cell: nothing to add to
  QTest::keyClick(lupa->CellEdi1, Qt::Key_Delete);
  EXPECT_EQ(SubjectsOf(0, Slot(0, 0)), std::vector<uint8_t>{1});
  EXPECT_EQ(LessonsPlaced(), 1u);
}

TEST_F(OneCellEditorTest, ItsLayoutRecordComesBackAsItWasSaved) {
  SmallSchool();
  lupa->ShowForCell(0, 0);
  lupa->move(300, 200);
  lupa->resize(520, 180);
  lupa->CellEdi1->SetColWidth(1, 140);
  lupa->CellEdi1->SetOczkoKolor(kAqua);
  TWindowLayout first;
  lupa->SaveLayout(first);

  fflupa.Create();
  lupa = fflupa.get();
  lupa->LoadLayout(first);
  TWindowLayout second;
  lupa->SaveLayout(second);
  TMemoryStream a, b;
  first.Write(a);
  second.Write(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_EQ(lupa->CellEdi1->ColWidth(1), 140);
  EXPECT_EQ(lupa->CellEdi1->Ilx(), 4);

  // A record no window produced leaves the window as designed.
  fflupa.Create();
  lupa = fflupa.get();
  lupa->LoadLayout(TWindowLayout());
  EXPECT_EQ(lupa->size(), QSize(467, 139));
  EXPECT_EQ(lupa->CellEdi1->ColWidth(0), 100);
}

}  // namespace
