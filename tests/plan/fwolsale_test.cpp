// The free-rooms window driven for real: who occupies each room at a slot,
// the free count (red at 0), sorting by every header with the free rooms
// first, the presses and keys that open the availability window, no rooms
// at all, and its layout record.
#include "plan/fwolsale.h"

#include <QLabel>
#include <QLineEdit>

#include "data/archive.h"
#include "grid/palette.h"
#include "plan_fixture.h"
#include "platform/colorpicker.h"

namespace {

// Records one call of the window's availability callback; the defaulted equality lets each case
// compare the whole list of calls at once.
struct Opened {
  uint8_t kind, index;
  uint32_t slot;
  bool operator==(const Opened&) const = default;
};

// Each test gets a fresh free-rooms window from SetUp, destroyed in TearDown before the plan
// fixture's own teardown; the callback set here only records what would be opened, so no
// availability window appears.
class FreeRoomsTest : public PlanWindowTest {
 protected:
  Tffwolnesale* rooms = nullptr;
  std::vector<Opened> opened;

  void SetUp() override {
    PlanWindowTest::SetUp();
    rooms = &ffwolnesale.Create();
    // The kind is stored as its byte so that the expected cases can be written as plain numbers,
    // e.g. {3, 1, 0} for room 102 at slot 0.
    rooms->onShowAvailability = [this](IndexKind kind, uint8_t index, uint32_t slot) {
      opened.push_back({uint8_t(kind), index, slot});
    };
  }
  void TearDown() override {
    ffwolnesale.Destroy();
    PlanWindowTest::TearDown();
  }

  // Waits until the window is active so that the key clicks of a test reach its grid; a failed
  // ASSERT here ends only this helper.
  void ShowSlot(uint32_t slot) {
    rooms->ShowForSlot(slot);
    rooms->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rooms));
  }
  // Asks the window's own cell callback for cell (x, y), starting from the grid colour and left
  // alignment, and joins the strips with '+'; `colour`, when given, receives the colour the
  // callback left in the cell.
  QString CellText(int x, int y, TColor* colour = nullptr) const {
    TTekstOczka cell(rooms->CellEdi1->OczkoKolor(), Lewo);
    rooms->CellEdi1Oczko(x, y, cell);
    if (colour) *colour = cell.Color;
    QStringList strips;
    for (int i = 0; i < cell.Count; ++i) strips << ToQ(cell.Text[size_t(i)]);
    return strips.join('+');
  }
  // The rows as shown, "room | class | teacher | subject".
  std::vector<QString> Rows() const {
    std::vector<QString> out;
    // Ily is the grid's row count; the four columns are room, class, teacher and subject.
    for (int y = 0; y < rooms->CellEdi1->Ily(); ++y) {
      QStringList cells;
      for (int x = 0; x < 4; ++x) cells << CellText(x, y);
      out.push_back(cells.join(" | "));
    }
    return out;
  }
  // Row -1 is the header row, so the press lands in the middle of column x's header, 3 pixels
  // below its top.
  void PressHeader(int x) {
    TRect r;
    ASSERT_TRUE(rooms->CellEdi1->CellRect(x, -1, r));
    QTest::mouseClick(rooms->CellEdi1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.Left + r.Width() / 2, r.Top + 3));
  }
};

// Five rooms; at Monday 8:00 1b is in 103 and 105, 1a in 102 (with 1b's
// Fizyka of Nowak joining it), 101 and 104 are free.
void Building() {
  // At slot 0, rooms 102, 103 and 105 are in use and 101 and 104 are free, so the free count is 2;
  // slot 1 has no lessons, so all five rooms are free there.
  SchoolBuilder()
      .Period(1, 3)
      .HourLabels(0, {"8:00", "8:55", "9:50"})
      .Teacher("Kowalski")
      .Teacher("Nowak")
      .Class("1a")
      .Class("1b")
      .Room("101")
      .Room("102")
      .Room("103")
      .Room("104")
      .Room("105")
      .Subject("Matematyka")
      .Subject("Fizyka")
      .Subject("Wf")
      .Cell(0, 0, 2, 0)
      .Cell(1, 1, 2, 1)
      .Cell(1, 2, 2, kNone)
      .Lesson(0, 1, 2, kNone, 2)  // 1b: Wf without a teacher in 103
      .Lesson(0, 1, 1, 1, 4)      // 1b: Fizyka in 105
      .Lesson(0, 0, 0, 0, 1)      // 1a: Matematyka in 102
      .Lesson(0, 1, 1, 1, 1);     // 1b: Fizyka in 102 too: the room's list holds 1a first
}

TEST_F(FreeRoomsTest, SortsByEveryHeaderWithTheFreeRoomsFirst) {
  Building();
  ShowSlot(0);
  EXPECT_EQ(rooms->windowTitle(), U("Wolne sale"));
  EXPECT_EQ(rooms->Panel1Caption->text(), U("Poniedziałek, 8:00 "));
  EXPECT_EQ(rooms->Memo1->text(), U("2"));
  // In every expected order, rows with dots in the pressed column come first, in room order. The
  // other rows follow the order in which the builder declared that column's entries (Kowalski
  // before Nowak, Matematyka before Fizyka before Wf), with ties kept in room order.
  const struct {
    int header;
    std::vector<const char*> rows;
  } cases[] = {
      {1,
       {"101 | ........ | ........ | ........", "104 | ........ | ........ | ........",
        "102 | 1a | Kowalski | Matematyka", "103 | 1b | ........ | Wf", "105 | 1b | Nowak | Fizyka"}},
      {2,
       {"101 | ........ | ........ | ........", "103 | 1b | ........ | Wf",
        "104 | ........ | ........ | ........", "102 | 1a | Kowalski | Matematyka",
        "105 | 1b | Nowak | Fizyka"}},
      {3,
       {"101 | ........ | ........ | ........", "104 | ........ | ........ | ........",
        "102 | 1a | Kowalski | Matematyka", "105 | 1b | Nowak | Fizyka", "103 | 1b | ........ | Wf"}},
      {0,
       {"101 | ........ | ........ | ........", "102 | 1a | Kowalski | Matematyka",
        "103 | 1b | ........ | Wf", "104 | ........ | ........ | ........", "105 | 1b | Nowak | Fizyka"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    PressHeader(c.header);
    EXPECT_EQ(rooms->sortColumn, c.header);
    std::vector<QString> want;
    for (const char* r : c.rows) want.push_back(U(r));
    EXPECT_EQ(Rows(), want);
    // Occupied rows are red, free ones keep the grid's colour.
    for (int y = 0; y < 5; ++y) {
      TColor colour;
      const QString cls = CellText(1, y, &colour);
      EXPECT_EQ(colour, cls == U("........") ? rooms->CellEdi1->OczkoKolor() : kRed) << y;
    }
  }
  // The sort column stays for the next slot.
  PressHeader(1);
  rooms->ShowForSlot(1);
  EXPECT_EQ(rooms->sortColumn, 1);
  EXPECT_EQ(rooms->Memo1->text(), U("5"));
}

// At slot 0 both classes of the group fill both rooms, so none is free and the count is drawn red;
// at slot 1 only 1a uses 101, which leaves 102 free and restores the window's usual count colour.
TEST_F(FreeRoomsTest, TheFreeCountTurnsRedAtNone) {
  SchoolBuilder()
      .Period(1, 2)
      .Teacher("Kowalski")
      .Class("1a")
      .Class("1b")
      .Room("101")
      .Room("102")
      .Subject("Matematyka")
      .Cell(0, 0, 2, 0)
      .Cell(1, 0, 2, 0)
      .Group(0, {0, 1})
      .Lesson(0, 0, 0, 0, 0)
      .Lesson(0, 1, 0, kNone, 1)
      .Lesson(1, 0, 0, 0, 0);
  ShowSlot(0);
  EXPECT_EQ(rooms->Memo1->text(), U("0"));
  EXPECT_EQ(FromQColor(rooms->Memo1->palette().color(QPalette::Text)), kRed);
  EXPECT_EQ(Rows(), (std::vector<QString>{U("101 | 1a | Kowalski | Matematyka"),
                                          U("102 | 1b | Kowalski | Matematyka")}));
  rooms->ShowForSlot(1);
  EXPECT_EQ(rooms->Memo1->text(), U("1"));
  EXPECT_EQ(FromQColor(rooms->Memo1->palette().color(QPalette::Text)), rooms->memoColour);
  EXPECT_NE(rooms->memoColour, kRed);
}

// 1b has three lessons at slot 0 but four rooms in its list, so the fourth room, 104, shows 1b
// with dots for teacher and subject. Room 106's list names class 7, which does not exist and shows
// as " ? ". Only 101 stays free.
TEST_F(FreeRoomsTest, RoomListsOutOfStepWithTheLessonsAreReadWithinThem) {
  Building();
  // 1b's room list at 8:00 names 104 past its lessons, and a room names a
  // class the school no longer has.
  (*Oddzialy)[1].rooms[0].items.data = {2, 4, 1, 3};
  (*Sale)[3].dysp[0].items.data = {1};
  // The new room gets index 5, which the next line writes to.
  SchoolBuilder().Room("106");
  (*Sale)[5].dysp[0].items.data = {7};
  BumpDataGeneration();
  ShowSlot(0);
  EXPECT_EQ(Rows(), (std::vector<QString>{
                        U("101 | ........ | ........ | ........"),
                        U("102 | 1a | Kowalski | Matematyka"),
                        U("103 | 1b | ........ | Wf"),
                        U("104 | 1b | ........ | ........"),
                        U("105 | 1b | Nowak | Fizyka"),
                        U("106 |  ?  | ........ | ........"),
                    }));
  EXPECT_EQ(rooms->freeCount, 1u);
}

// Kinds in the expected calls are 3 for a room, 1 for a class and 0 for a teacher, each with the
// row's index at slot 0. For example, Enter on row 4's teacher opens Nowak, index 1. Cells with
// dots, subjects and bare modifier keys open nothing, and the window stays shown throughout.
TEST_F(FreeRoomsTest, KeysAndPressesOnTheCursorCellOpenTheAvailabilityWindow) {
  Building();
  ShowSlot(0);
  PressHeader(0);  // room order: row y is room y
  const struct {
    const char* name;
    int x, y;
    int key;  // 0: a left press
    Qt::KeyboardModifiers modifiers;
    std::vector<Opened> want;
  } cases[] = {
      {"a press on a room", 0, 1, 0, Qt::NoModifier, {{3, 1, 0}}},
      {"a press on a class", 1, 1, 0, Qt::NoModifier, {{1, 0, 0}}},
      {"Enter on a teacher", 2, 4, Qt::Key_Return, Qt::NoModifier, {{0, 1, 0}}},
      {"a letter on a room", 0, 3, Qt::Key_K, Qt::NoModifier, {{3, 3, 0}}},
      {"Ctrl+Space on a class", 1, 2, Qt::Key_Space, Qt::ControlModifier, {{1, 1, 0}}},
      {"a subject opens nothing", 3, 1, Qt::Key_Return, Qt::NoModifier, {}},
      {"a free room's class is none", 1, 0, Qt::Key_Return, Qt::NoModifier, {}},
      {"no teacher", 2, 2, 0, Qt::NoModifier, {}},
      {"Shift alone", 0, 1, Qt::Key_Shift, Qt::ShiftModifier, {}},
      {"Ctrl alone", 0, 1, Qt::Key_Control, Qt::ControlModifier, {}},
      {"Alt alone", 0, 1, Qt::Key_Alt, Qt::AltModifier, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    rooms->CellEdi1->SetCurX(c.x);
    rooms->CellEdi1->SetCurY(c.y);
    // A key code of 0 stands for a left press 3 pixels inside the cell's top-left corner.
    if (c.key == 0) {
      TRect r;
      ASSERT_TRUE(rooms->CellEdi1->CellRect(c.x, c.y, r));
      QTest::mouseClick(rooms->CellEdi1->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(r.Left + 3, r.Top + 3));
    } else {
      QTest::keyClick(rooms->CellEdi1, Qt::Key(c.key), c.modifiers);
    }
    EXPECT_EQ(opened, c.want);
    EXPECT_TRUE(rooms->isVisible());
  }
  // Esc closes the window and opens nothing.
  opened.clear();
  QTest::keyClick(rooms->CellEdi1, Qt::Key_Escape);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(rooms->isVisible());
}

// With no rooms the grid still keeps one row, all of it empty strings. The count reads 0 in red,
// and Enter on that row opens nothing.
TEST_F(FreeRoomsTest, WithoutRoomsOneEmptyRowAndACountOfNone) {
  SchoolBuilder().Period(1, 2).Teacher("Kowalski").Class("1a").Subject("Matematyka").Cell(0, 0, 1, 0);
  ShowSlot(1);
  EXPECT_EQ(rooms->CellEdi1->Ily(), 1);
  EXPECT_EQ(Rows(), std::vector<QString>{U(" |  |  | ")});
  EXPECT_EQ(rooms->Memo1->text(), U("0"));
  EXPECT_EQ(FromQColor(rooms->Memo1->palette().color(QPalette::Text)), kRed);
  QTest::keyClick(rooms->CellEdi1, Qt::Key_Return);
  EXPECT_TRUE(opened.empty());

  // A room added while the window shows joins the list at once.
  {
    // The room is added inside an edit scope for rooms; when the scope ends at the closing brace,
    // the window already shows the new room and the count 1.
    TEditScope edit(TChange::Rooms, TEditScope::Direct);
    SchoolBuilder().Room("101");
  }
  EXPECT_EQ(Rows(), std::vector<QString>{U("101 | ........ | ........ | ........")});
  EXPECT_EQ(rooms->Memo1->text(), U("1"));
}

// Palette cell 9 becomes the grid colour and sets the modified flag. Free rooms keep the grid
// colour, so 101's class cell takes it too.
TEST_F(FreeRoomsTest, TheColourPickerColoursTheGridAndMarksTheDataModified) {
  Building();
  ShowSlot(0);
  Prog->modified = 0;
  const QRect cell = rooms->ColorGrid1->CellRect(9);
  QTest::mouseClick(rooms->ColorGrid1, Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(rooms->CellEdi1->OczkoKolor(), TPaletteColor(9).Color);
  EXPECT_EQ(Prog->modified, 1);
  TColor colour;
  CellText(1, 0, &colour);  // 101 is free
  EXPECT_EQ(colour, TPaletteColor(9).Color);
}

// The layout saved from one window and loaded into a newly created one must save to the same
// bytes, keeping the colour and the four columns.
TEST_F(FreeRoomsTest, ItsLayoutRecordComesBackAsItWasSaved) {
  Building();
  rooms->ShowForSlot(0);
  rooms->move(500, 40);
  rooms->resize(420, 300);
  rooms->CellEdi1->SetColWidth(0, 60);
  rooms->CellEdi1->SetOczkoKolor(kSilver);
  TWindowLayout first;
  rooms->SaveLayout(first);

  // The pointer is taken again from ffwolnesale after Create, so the rest of the test talks to the
  // new window.
  ffwolnesale.Create();
  rooms = ffwolnesale.get();
  rooms->LoadLayout(first);
  TWindowLayout second;
  rooms->SaveLayout(second);
  TMemoryStream a, b;
  first.Write(a);
  second.Write(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_EQ(rooms->CellEdi1->OczkoKolor(), kSilver);
  EXPECT_EQ(rooms->CellEdi1->Ilx(), 4);
}

}  // namespace
