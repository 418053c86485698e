// The curriculum, duty-assignment and block-split windows as a planner works
// them: hours typed and clicked for a whole group, the carry-over from the
// previous class, teachers and rooms from the pick-list and by repeat, block
// strips by mouse, columns left over from a deleted class, and the layout
// records of both windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <array>
#include <functional>
#include <vector>

#include "app/windows/fprzydz.h"
#include "app/windows/fspos.h"
#include "data/numtext.h"
#include "data/school.h"
#include "entry_fixture.h"
#include "grid/keys.h"
#include "grid/miniedi.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "plan/fzaawans.h"
#include "platform/canvas.h"
#include "platform/colorpicker.h"
#include "platform/qtext.h"
#include "support/school_builder.h"

namespace {

// The error code expected when a teacher cannot take a cell; it is compared as it stands.
constexpr int kRefusedTeacher = 15;

QString U8(const char* utf8) { return QString::fromUtf8(utf8); }

class CurriculumWindowsTest : public EntryWindowTest {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    // Both windows are created for every test and destroyed in reverse order in TearDown.
    ffprzydz.Create();
    ffspos.Create();
    // Reset here and before each case below, so every key press starts from the same MiniEdi cell
    // id.
    MiniEdi.CellId = {0, -1, -1};
  }
  void TearDown() override {
    ffspos.Destroy();
    ffprzydz.Destroy();
    EntryWindowTest::TearDown();
  }
  static void At(int x, int y) {
    ffprzydz->CellEdi1->SetCurX(x);
    ffprzydz->CellEdi1->SetCurY(y);
  }
  // A key or press on cell (x, y) with the cursor there; the key as the handler left it.
  static char Act(int x, int y, char key, int button = kButtonNone) {
    // The cursor is moved first, because the handler acts where the cursor is.
    At(x, y);
    ffprzydz->CellEdi1AkcjaEdit(x, y, key, button);
    return key;
  }
  static QString Shown(int x, int y) {
    // Only the first text line of the cell is returned; the teacher-and-room cell carries both
    // parts in that line, separated by "\r".
    TTekstOczka cell(kWhite, Lewo);
    ffprzydz->CellEdi1Oczko(x, y, cell);
    return ToQ(cell.Text[0]);
  }
  // Arms an answer for the pick-list and optionally records the ids it offered. A negative id
  // closes the list with Escape. Otherwise the cursor goes to the row whose item has that id
  // before SpeedButton1 is pressed; an id that is not offered leaves the cursor where it was.
  static void AnswerPickList(int id, std::vector<int>* offered = nullptr) {
    modal::Arm([id, offered](QDialog& d) {
      auto& list = static_cast<Tfflistaa&>(d);
      if (offered) {
        offered->clear();
        for (const TPozycjaMenu& p : list.items) offered->push_back(p.id);
      }
      if (id < 0) {
        QTest::keyClick(list.CellEdi1, Qt::Key_Escape);
        return d.result();
      }
      // shown maps visible rows to item indices, so the search goes through shown rather than
      // through items.
      for (uint32_t row = 0; row < list.shown.Size(); ++row)
        if (list.items[list.shown[row]].id == id) list.CellEdi1->SetCurY(int(row));
      list.SpeedButton1->click();
      return d.result();
    });
  }
  static void Select(int x0, int y0, int x1, int y1) {
    TGridRect r;
    r.Left = x0;
    r.Top = y0;
    r.Right = x1;
    r.Bottom = y1;
    ffprzydz->CellEdi1->SetSelection(r);
  }
  static uint32_t Hours(uint32_t c, uint32_t s) { return Prog->Hours(c, s); }
  // Each curriculum cell has six block entries, read one by one from the program data.
  static std::array<uint32_t, 6> Blocks(uint32_t c, uint32_t s) {
    std::array<uint32_t, 6> b{};
    for (uint32_t k = 0; k < 6; ++k) b[k] = Prog->Block(c, s, k);
    return b;
  }
};

TEST_F(CurriculumWindowsTest, HoursAreTypedAndClickedWithinPlacedAndHundred) {
  struct Case {
    const char* name;
    uint8_t hours, placed;
    char key;
    int button;
    uint32_t after;
    bool marked;
  };
  // Worked examples: 2 hours with a left click gives 3, and a right click gives 1. With 4 placed
  // lessons, a right click on 4 hours is refused. 100 hours cannot rise further. The digit '2'
  // typed after a shown 3 gives 32. Delete empties the cell only when nothing is placed.
  const Case cases[] = {
      {"a left click adds one", 2, 0, 0, kButtonLeft, 3, true},
      {"a right click takes one", 2, 0, 0, kButtonRight, 1, true},
      {"a right click below the placed lessons", 4, 4, 0, kButtonRight, 4, false},
      {"a left click above a hundred", 100, 0, 0, kButtonLeft, 100, false},
      {"Delete below the placed lessons", 3, 3, '~', kButtonNone, 3, false},
      {"a digit continues the shown number", 3, 3, '2', kButtonNone, 32, true},
      {"Delete with nothing placed", 3, 0, '~', kButtonNone, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder b;
    b.Period(5, 8).Teacher("Nowak").Class("1a").Subject("Fizyka").Cell(0, 0, c.hours, 0);
    // Slot(i % 5, i / 5) gives each placed lesson a different slot, so the placed lessons never
    // clash.
    for (uint8_t i = 0; i < c.placed; ++i) b.Placed(Slot(i % 5, i / 5), 0, 0);
    MiniEdi.CellId = {0, -1, -1};
    ffprzydz->ShowForMode(0);
    Prog->modified = 0;
    Act(0, 0, c.key, c.button);
    EXPECT_EQ(Hours(0, 0), c.after);
    EXPECT_EQ(Prog->modified, c.marked ? 1 : 0);
    // A cell with zero hours shows nothing rather than "0".
    EXPECT_EQ(Shown(0, 0), c.after ? QString::number(c.after) : QString());
    // The next case builds its school from scratch.
    ResetProgramState();
  }
}

TEST_F(CurriculumWindowsTest, HoursOfAGroupKeepEveryMembersPlacedLessons) {
  SchoolBuilder()
      .Period(5, 8)
      .Teacher("Nowak")
      .Class("1a")
      .Class("1b")
      .Subject("WF")
      .Cell(0, 0, 2, 0)
      .Cell(1, 0, 2, 0)
      .Group(0, {0, 1})
      .Placed(Slot(0, 0), 1, 0)
      .Placed(Slot(1, 0), 1, 0);
  ffprzydz->ShowForMode(0);
  Prog->modified = 0;
  // A click on either member of the group changes the hours of both.
  Act(0, 0, 0, kButtonLeft);
  EXPECT_EQ(Hours(0, 0), 3u);
  EXPECT_EQ(Hours(1, 0), 3u);
  Act(0, 0, 0, kButtonRight);
  EXPECT_EQ(Hours(1, 0), 2u);
  EXPECT_EQ(Prog->modified, 1);
  // 1b has two lessons placed: the window refuses for 1a too, and the key stays.
  Prog->modified = 0;
  // The right click comes back as '-' and changes nothing, because 1b already has two placed
  // lessons and cannot drop below them.
  EXPECT_EQ(Act(0, 0, 0, kButtonRight), '-');
  EXPECT_EQ(Hours(0, 0), 2u);
  EXPECT_EQ(Hours(1, 0), 2u);
  EXPECT_EQ(Prog->modified, 0);
  // Typed digits go to both members.
  Act(0, 0, '7');
  EXPECT_EQ(Hours(0, 0), 27u);
  EXPECT_EQ(Hours(1, 0), 27u);
}

TEST_F(CurriculumWindowsTest, CarryOverTakesThePreviousColumnWhereItExceedsThePlaced) {
  struct Case {
    const char* name;
    uint8_t previous, hours, placed;
    uint32_t after;
  };
  // The carry-over takes the previous column's hours only when they exceed this cell's placed
  // lessons. Example: previous 3, placed 1, current 6 gives 3. Previous 2 with 3 placed leaves 6
  // unchanged. A previous 0 never applies.
  const Case cases[] = {
      {"more than placed", 5, 2, 1, 5},
      {"nothing before", 0, 4, 0, 4},
      {"not above the placed", 2, 6, 3, 6},
      {"fewer than now but above the placed", 3, 6, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder b;
    b.Period(5, 8).Teacher("Nowak").Class("1a").Class("1b").Subject("Fizyka");
    b.Cell(0, 0, c.previous, 0).Cell(1, 0, c.hours, 0);
    for (uint8_t i = 0; i < c.placed; ++i) b.Placed(Slot(i, 0), 1, 0);
    ffprzydz->ShowForMode(0);
    Prog->modified = 0;
    At(1, 0);
    // In mode 0, SpeedButton1 is the carry-over from the previous column, as its tooltip in the
    // mode test shows.
    ffprzydz->SpeedButton1->click();
    EXPECT_EQ(Hours(1, 0), c.after);
    EXPECT_EQ(Hours(0, 0), c.previous);
    EXPECT_EQ(Prog->modified, 0);  // not counted as unsaved work
    // In the first column there is nothing to carry.
    At(0, 0);
    ffprzydz->SpeedButton1->click();
    EXPECT_EQ(Hours(0, 0), c.previous);
    ResetProgramState();
  }
}

TEST_F(CurriculumWindowsTest, TeachersComeFromThePickListAndByRepeat) {
  SchoolBuilder()
      .Period(1, 4)
      .Teacher("Adamski")
      .Teacher("Bielska")
      .Teacher("Czarny")
      .Class("1a")
      .Class("1b")
      .Subject("Fizyka")
      .Subject("Chemia")
      .Cell(0, 0, 2, 0)
      .Cell(1, 0, 2, 0)
      .Cell(0, 1, 0)
      .Cell(1, 1, 2, 2)
      .Placed(Slot(0, 0), 0, 0)   // Adamski teaches 1a Fizyka in the first hour,
      .Placed(Slot(0, 0), 1, 1);  // Czarny 1b Chemia at the same time
  // Mode 1 is the duty assignment, where cells take teachers and rooms.
  ffprzydz->ShowForMode(1);
  Prog->modified = 0;
  // Before any choice a right click does nothing.
  Act(1, 0, 0, kButtonRight);
  EXPECT_EQ(Prog->Teacher(1, 0), 0u);
  EXPECT_TRUE(errors.Codes().empty());
  // Neither the current teacher nor the busy Czarny is offered.
  std::vector<int> offered;
  // Only Bielska (id 1) is expected. Adamski already holds the cell, and Czarny is busy in the
  // slot where this cell's lesson is placed.
  AnswerPickList(1, &offered);
  Act(0, 0, 0, kButtonLeft);
  EXPECT_EQ(offered, std::vector<int>({1}));
  EXPECT_EQ(Prog->Teacher(0, 0), 1u);
  EXPECT_EQ(ffprzydz->lastTeacher, 1);
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_EQ(Shown(0, 0), U8("Bielska"));
  // The repeat by right click and by "+".
  Act(1, 0, 0, kButtonRight);
  EXPECT_EQ(Prog->Teacher(1, 0), 1u);
  // The teacher is cleared so that the "+" key can be checked for the same repeat.
  Prog->SetTeacher(1, 0, 0);
  Act(1, 0, '+');
  EXPECT_EQ(Prog->Teacher(1, 0), 1u);
  // Bielska now teaches in the first hour and cannot take Czarny's placed lesson.
  Act(1, 1, 0, kButtonRight);
  EXPECT_EQ(Prog->Teacher(1, 1), 2u);
  EXPECT_EQ(errors.Codes(), std::vector<int>({kRefusedTeacher}));
  // A cell without hours opens no pick-list.
  Act(0, 1, 'a');
  EXPECT_EQ(Prog->Teacher(0, 1), uint32_t(kNone));
}

TEST_F(CurriculumWindowsTest, RoomsAreSetAndClearedOverTheSelection) {
  SchoolBuilder()
      .Period(1, 4)
      .Teacher("Adamski")
      .Class("1a")
      .Class("1b")
      .Class("1c")
      .Room("s1")
      .Room("s2")
      .Subject("Fizyka")
      .Cell(0, 0, 2, 0)
      .Cell(1, 0, 0)
      .Cell(2, 0, 3, 0, 0);
  ffprzydz->ShowForMode(1);
  // With CheckBox1 checked, the pick-list in this test sets rooms rather than teachers.
  ffprzydz->CheckBox1->setChecked(true);
  Prog->modified = 0;
  At(0, 0);
  Select(0, 0, 2, 0);
  std::vector<int> offered;
  AnswerPickList(1, &offered);
  char typed = 's';
  // The typed 's' opens the pick-list with the cursor at (0, 0) and the selection across all three
  // classes; both rooms are offered.
  ffprzydz->CellEdi1AkcjaEdit(0, 0, typed, kButtonNone);
  EXPECT_EQ(offered, std::vector<int>({0, 1}));
  // The cell without hours takes the room too.
  for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(Prog->Room(c, 0), 1u) << c;
  EXPECT_EQ(Prog->modified, 1);
  // A cell shows its teacher and room as two lines joined by "\r".
  EXPECT_EQ(Shown(2, 0), U8("Adamski\rs2"));
  // A cancelled list changes nothing.
  AnswerPickList(-1);
  Act(0, 0, 0, kButtonLeft);
  EXPECT_EQ(Prog->Room(0, 0), 1u);
  // Delete clears the rooms of the selection; the teachers stay.
  At(2, 0);
  Select(1, 0, 2, 0);
  char del = '~';
  // Delete clears rooms across the selection, columns 1 and 2 here, but leaves column 0 outside it
  // alone.
  ffprzydz->CellEdi1AkcjaEdit(2, 0, del, kButtonNone);
  EXPECT_EQ(Prog->Room(0, 0), 1u);
  EXPECT_EQ(Prog->Room(1, 0), uint32_t(kNone));
  EXPECT_EQ(Prog->Room(2, 0), uint32_t(kNone));
  EXPECT_EQ(Prog->Teacher(2, 0), 0u);
}

TEST_F(CurriculumWindowsTest, DeleteRemovesOnlyTheCursorCellsTeacherWhenAllowed) {
  SchoolBuilder()
      .Period(1, 4)
      .Teacher("Adamski")
      .Class("1a")
      .Class("1b")
      .Class("1c")
      .Subject("Fizyka")
      .Cell(0, 0, 2, 0)
      .Cell(1, 0, 2, 0)
      .Cell(2, 0, 2, 0)
      .Placed(Slot(0, 0), 2, 0);
  ffprzydz->ShowForMode(1);
  Prog->modified = 0;
  At(1, 0);
  Select(0, 0, 2, 0);
  // With the cursor at (1, 0) inside a selection of three columns, the key clears only the cursor
  // cell. The handler sets the key to 0 to show it was consumed.
  char key = '.';
  ffprzydz->CellEdi1AkcjaEdit(1, 0, key, kButtonNone);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Prog->Teacher(0, 0), 0u);
  EXPECT_EQ(Prog->Teacher(1, 0), uint32_t(kNone));
  EXPECT_EQ(Prog->Teacher(2, 0), 0u);
  EXPECT_EQ(Prog->modified, 1);
  // A cleared teacher shows what SetCellUnknown writes for a cell with no teacher.
  EXPECT_EQ(Shown(1, 0), [] {
    TTekstOczka c(kWhite, Lewo);
    SetCellUnknown(c, 0);
    return ToQ(c.Text[0]);
  }());
  // A cell with a placed lesson keeps its teacher, silently.
  Prog->modified = 0;
  // The cell at (2, 0) has a placed lesson, so the key leaves its teacher in place without marking
  // the data or reporting an error.
  Act(2, 0, 8);
  EXPECT_EQ(Prog->Teacher(2, 0), 0u);
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_TRUE(errors.Codes().empty());
}

TEST_F(CurriculumWindowsTest, BlockStripsRiseAndFallWithinTheirCap) {
  struct Press {
    int xm, button;
    std::array<uint32_t, 6> after;
  };
  SchoolBuilder().Period(5, 8).Class("1a").Class("1b").Subject("Fizyka").Cell(0, 0, 5).Cell(1, 0, 5).Group(
      0, {0, 1});
  ffspos->ShowGrid();
  // 96 px across six entries gives 16 px each. x 15 falls in entry 0, x 16 in entry 1, and x 95
  // and 96 in entry 5.
  ASSERT_EQ(ffspos->CellEdi1->ColWidth(0), 96);
  // Left presses raise an entry and right presses lower it, never below 1. Presses that would
  // exceed the cell's 5 hours change nothing, and the middle button changes nothing. modified is
  // never reset between presses, so it stays 1 after the first change.
  const Press presses[] = {
      {0, kButtonLeft, {2, 1, 1, 1, 1, 1}},    {15, kButtonLeft, {3, 1, 1, 1, 1, 1}},
      {16, kButtonLeft, {3, 2, 1, 1, 1, 1}},   {17, kButtonLeft, {3, 2, 1, 1, 1, 1}},  // capped by 5 hours
      {95, kButtonLeft, {3, 2, 1, 1, 1, 1}},   {0, kButtonRight, {2, 2, 1, 1, 1, 1}},
      {0, kButtonRight, {1, 2, 1, 1, 1, 1}},   {0, kButtonRight, {1, 2, 1, 1, 1, 1}},
      {96, kButtonLeft, {1, 2, 1, 1, 1, 2}},  // the right edge counts for the last entry
      {80, kButtonMiddle, {1, 2, 1, 1, 1, 2}},
  };
  Prog->modified = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE(testing::Message() << "x " << p.xm << " button " << p.button);
    ffspos->CellEdi1MyszWOczkuAkcja(0, 0, p.xm, 3, p.button);
    EXPECT_EQ(Blocks(0, 0), p.after);
    EXPECT_EQ(Blocks(1, 0), p.after);  // the whole group
    EXPECT_EQ(Prog->modified, 1);
  }
  TTekstOczka cell(kWhite, Lewo);
  ffspos->CellEdi1Oczko(0, 0, cell);
  // Six text lines, one per entry: entry 1, now 2, shows "2", while entry 0, still 1, shows
  // nothing.
  ASSERT_EQ(cell.Count, 6);
  EXPECT_EQ(cell.Text[1], "2");
  EXPECT_EQ(cell.Text[0], "");
}

TEST_F(CurriculumWindowsTest, BlockCarryOverIsCutByTheCellsOwnHours) {
  SchoolBuilder().Period(5, 8).Class("1a").Class("1b").Subject("Fizyka").Cell(0, 0, 6).Cell(1, 0, 3).Blocks(
      0, 0, {2, 4, 1, 1, 1, 1});
  ffspos->ShowGrid();
  Prog->modified = 0;
  ffspos->CellEdi1->SetCurX(1);
  ffspos->SpeedButton1->click();
  // The carried 2 fits the column's 3 hours, but the 4 is cut to 1; as with the hours carry-over,
  // the data is not marked.
  EXPECT_EQ(Blocks(1, 0), (std::array<uint32_t, 6>{2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(CurriculumWindowsTest, ColumnsOfADeletedClassShowNothing) {
  SchoolBuilder()
      .Period(1, 4)
      .Teacher("Adamski")
      .Class("1a")
      .Class("1b")
      .Class("1c")
      .Subject("Fizyka")
      .Subject("Chemia")
      .Cell(0, 0, 2, 0)
      .Cell(2, 0, 2, 0)
      .Cell(2, 1, 4, 0);
  (*Przedmioty)[0].row.cells[0].teacher = 200;  // a teacher no list holds
  ffprzydz->ShowForMode(1);
  ffspos->ShowGrid();
  Show(ffprzydz);
  Show(ffspos);
  {
    // Both deletions run inside one counted edit scope, which is how the windows are told about
    // them.
    TEditScope edit(TChange::Classes, TEditScope::Counted);
    Oddzialy->DeleteClass(2);
    Przedmioty->DeleteClassColumn(2);
  }
  // The grid still has three columns after the deletion; column 2 now belongs to no class.
  ASSERT_EQ(ffprzydz->CellEdi1->Ilx(), 3);
  // In both modes, the orphan column must show an empty cell and header and must accept presses,
  // keys and the carry-over without opening anything.
  for (int mode : {0, 1}) {
    ffprzydz->mode = mode;
    (void)ffprzydz->grab();
    EXPECT_EQ(Shown(2, 0), QString());
    TTekstOczka header(kWhite, Lewo);
    ffprzydz->CellEdi1TopInfo(2, header);
    EXPECT_EQ(header.Text[0], "");
    Act(2, 0, 0, kButtonLeft);
    Act(2, 1, '5');
    ffprzydz->SpeedButton1->click();
  }
  // A lastTeacher beyond the list makes the repeat do nothing, and the cell keeps its out-of-list
  // teacher 200.
  ffprzydz->lastTeacher = 200;  // beyond the list: the repeat does nothing
  Act(0, 0, 0, kButtonRight);
  EXPECT_EQ(Prog->Teacher(0, 0), 200u);
  TTekstOczka unknown(kWhite, Lewo);
  SetCellUnknown(unknown, 0);
  EXPECT_EQ(Shown(0, 0), ToQ(unknown.Text[0]));
  (void)ffspos->grab();
  // The block press and carry-over in the orphan column must leave that cell with a single text
  // line.
  ffspos->CellEdi1MyszWOczkuAkcja(2, 1, 10, 3, kButtonLeft);
  ffspos->CellEdi1->SetCurX(2);
  ffspos->SpeedButton1->click();
  TTekstOczka cell(kWhite, Lewo);
  ffspos->CellEdi1Oczko(2, 1, cell);
  EXPECT_EQ(cell.Count, 1);
  // Nothing in the orphan columns may have left a modal dialog waiting.
  EXPECT_TRUE(modal::Pending() == 0);
}

// The prohibition signs painted inside data cell (x, y).
int SignsIn(TCellEdi& grid, const TRecordingCanvas& canvas, int x, int y) {
  // -1 stands for a cell the grid cannot place, such as one outside the view.
  TRect cell;
  if (!grid.CellRect(x, y, cell)) return -1;
  const QRect area(cell.Left, cell.Top, cell.Width(), cell.Height());
  int n = 0;
  // Any red-brushed ellipse whose centre lies inside the cell's rectangle counts as a sign.
  for (const auto* op : canvas.OfKind(TRecordingCanvas::Kind::Ellipse))
    if (area.contains(op->rect.center()) && op->brush == ToQColor(kRed)) ++n;
  return n;
}

TEST_F(CurriculumWindowsTest, HeadersCellsAndSignsFollowTheMode) {
  SchoolBuilder()
      .Period(1, 4)
      .Teacher("Adamski")
      .Class("1a")
      .Class("1b")
      .Room("s1")
      .Subject("Fizyka")
      .Subject("Chemia")
      .Cell(0, 0, 3, 0, 0)
      .Cell(0, 1, 2, 0)
      .Cell(1, 0, 0)
      .Cell(1, 1, 1)
      .Placed(Slot(0, 0), 0, 0);
  (*Nauczle)[0].colour = kFuchsia;
  (*Oddzialy)[1].colour = kAqua;  // 1a keeps yellow, the classes window's cell colour here
  (*Przedmioty)[1].colour = kSilver;
  ffprzydz->ShowForMode(0);
  Show(ffprzydz);
  TTekstOczka top(kGray, Lewo), top2(kGray, Lewo), left(kGray, Lewo), left2(kGray, Lewo);
  ffprzydz->CellEdi1TopInfo(0, top);
  ffprzydz->CellEdi1TopInfo(1, top2);
  ffprzydz->CellEdi1LeftInfo(0, left);
  ffprzydz->CellEdi1LeftInfo(1, left2);
  // 1a has 3 + 2 = 5 hours and one placed lesson, so it shows "5 [1]". 1b has only Chemia's 1 hour
  // and nothing placed, so it shows "1 [0]".
  EXPECT_EQ(top.Text[0], "1a\r5 [1]");
  EXPECT_EQ(top.Color, kGray);
  EXPECT_EQ(top2.Text[0], "1b\r1 [0]");
  EXPECT_EQ(top2.Color, kAqua);
  EXPECT_EQ(left.Text[0], "1. Fizyka");
  EXPECT_EQ(left.Color, kGray);
  EXPECT_EQ(left2.Text[0], "2. Chemia");
  EXPECT_EQ(left2.Color, kSilver);
  // Copy gives what is shown, in either mode.
  AnsiString copied;
  // Copy gives the shown text, so the zero-hour cell at (1, 0) copies as empty.
  ffprzydz->CellEdi1OczkoToClipboard(0, 0, copied);
  EXPECT_EQ(copied, "3");
  ffprzydz->CellEdi1OczkoToClipboard(1, 0, copied);
  EXPECT_EQ(copied, "");
  TRecordingCanvas canvas;
  ffprzydz->CellEdi1->PaintCells(canvas, QRegion(ffprzydz->CellEdi1->viewport()->rect()));
  // In mode 0 the zero-hour cell (1, 0) has no sign. In mode 1 it gets exactly one, while (1, 1)
  // with one hour and (0, 0) with a teacher get none.
  EXPECT_EQ(SignsIn(*ffprzydz->CellEdi1, canvas, 1, 0), 0);
  ffprzydz->ShowForMode(1);
  TTekstOczka cell(kGray, Lewo);
  ffprzydz->CellEdi1Oczko(0, 0, cell);
  EXPECT_EQ(cell.Text[0], "Adamski\rs1");
  EXPECT_EQ(cell.Color, kFuchsia);
  ffprzydz->CellEdi1OczkoToClipboard(0, 1, copied);
  EXPECT_EQ(copied, "Adamski");
  canvas.Clear();
  ffprzydz->CellEdi1->PaintCells(canvas, QRegion(ffprzydz->CellEdi1->viewport()->rect()));
  EXPECT_EQ(SignsIn(*ffprzydz->CellEdi1, canvas, 1, 0), 1);
  EXPECT_EQ(SignsIn(*ffprzydz->CellEdi1, canvas, 1, 1), 0);
  EXPECT_EQ(SignsIn(*ffprzydz->CellEdi1, canvas, 0, 0), 0);

  // The block-split window: a sign under two hours, a line on every right edge.
  ffspos->ShowGrid();
  Show(ffspos);
  canvas.Clear();
  ffspos->CellEdi1->PaintCells(canvas, QRegion(ffspos->CellEdi1->viewport()->rect()));
  // Cells of three and two hours get no sign, while those of zero and one hour get one each.
  EXPECT_EQ(SignsIn(*ffspos->CellEdi1, canvas, 0, 0), 0);
  EXPECT_EQ(SignsIn(*ffspos->CellEdi1, canvas, 0, 1), 0);
  EXPECT_EQ(SignsIn(*ffspos->CellEdi1, canvas, 1, 0), 1);
  EXPECT_EQ(SignsIn(*ffspos->CellEdi1, canvas, 1, 1), 1);
  for (int x : {0, 1}) {
    TRect r;
    ASSERT_TRUE(ffspos->CellEdi1->CellRect(x, 0, r));
    int edges = 0;
    // Per cell, exactly one black line must run down the column's last pixel (Right - 1) from the
    // cell's top.
    for (const auto* op : canvas.OfKind(TRecordingCanvas::Kind::Line))
      if (op->rect.left() == r.Right - 1 && op->rect.right() == r.Right - 1 && op->rect.top() == r.Top &&
          op->pen == QColor(Qt::black))
        ++edges;
    EXPECT_EQ(edges, 1) << x;
  }
}

TEST_F(CurriculumWindowsTest, ThePaletteSetsTheCellColourAndMarksTheData) {
  SchoolBuilder().Period(1, 4).Class("1a").Subject("Fizyka").Cell(0, 0, 2);
  struct Case {
    const char* name;
    TColorPicker* picker;
    std::function<void()> click;
    std::function<TColor()> colour;
  };
  const Case cases[] = {
      {"curriculum", ffprzydz->ColorGrid1, [] { ffprzydz->ColorGrid1Click(); },
       [] { return ffprzydz->CellColour(); }},
      {"block split", ffspos->ColorGrid1, [] { ffspos->ColorGrid1Click(); },
       [] { return ffspos->CellColour(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prog->modified = 0;
    // Palette index 9 is used as it stands. The second check makes sure the colour actually moved
    // away from palette entry 0.
    c.picker->SetForegroundIndex(9);
    c.click();
    EXPECT_EQ(c.colour(), TPaletteColor(9).Color);
    EXPECT_NE(c.colour(), TPaletteColor(0).Color);
    EXPECT_EQ(Prog->modified, 1);
  }
}

TEST_F(CurriculumWindowsTest, ClosingReportsTheCurriculumOnlyFromItsWindow) {
  SchoolBuilder().Period(1, 4).Class("1a").Subject("Fizyka");
  Show(ffprzydz);
  Show(ffspos);
  // Closing the block-split window reports nothing to the shell; only closing the curriculum
  // window reports the curriculum data kind.
  QTest::keyClick(ffspos->CellEdi1, Qt::Key_Escape);
  EXPECT_FALSE(ffspos->isVisible());
  EXPECT_TRUE(shell.closed.empty());
  QTest::keyClick(ffprzydz->CellEdi1, Qt::Key_Escape);
  EXPECT_FALSE(ffprzydz->isVisible());
  EXPECT_EQ(shell.closed, std::vector<int>({DataKindOf(TChange::Curriculum)}));
}

TEST_F(CurriculumWindowsTest, ModesSetCaptionHelpAndHint) {
  SchoolBuilder().Period(1, 4).Class("1a").Subject("Fizyka");
  ffprzydz->ShowForMode(0);
  EXPECT_EQ(ffprzydz->windowTitle(), U8("Program nauczania "));
  EXPECT_EQ(ffprzydz->HelpContext, 170);
  EXPECT_EQ(ffprzydz->SpeedButton1->toolTip(), U8("Przenieś z poprzedniej kolumny"));
  ffprzydz->ShowForMode(1);
  EXPECT_EQ(ffprzydz->windowTitle(), U8("Przydział czynności "));
  EXPECT_EQ(ffprzydz->HelpContext, 190);
  EXPECT_EQ(ffprzydz->SpeedButton1->toolTip(), U8("Powtórz to samo nazwisko"));
  // Mode 7 gets the same help context as mode 1, and the third buttons of both windows stay
  // enabled.
  ffprzydz->ShowForMode(7);
  EXPECT_EQ(ffprzydz->HelpContext, 190);
  EXPECT_TRUE(ffprzydz->SpeedButton3->isEnabled());
  EXPECT_TRUE(ffspos->SpeedButton3->isEnabled());
}

TEST_F(CurriculumWindowsTest, LayoutRecordsComeBackAndTheBlockSplitOneIsClamped) {
  SchoolBuilder().Period(1, 4).Class("1a").Class("1b").Subject("Fizyka");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int sw = screen.width(), sh = screen.height();
  TWindowLayout own;
  ffprzydz->SaveLayout(own);
  // TBoundsRect holds left, top, right and bottom; the cell colour travels in the same record and
  // comes back with it.
  own.bounds = {40, 50, 440, 350};
  own.grid.OczkoKolor = kAqua;
  ffprzydz->LoadLayout(own);
  TWindowLayout back;
  ffprzydz->SaveLayout(back);
  EXPECT_EQ(back.bounds.left, 40);
  EXPECT_EQ(back.bounds.bottom, 350);
  EXPECT_EQ(back.grid.OczkoKolor, kAqua);
  EXPECT_EQ(ffprzydz->CellColour(), kAqua);
  // A record beyond the screen is kept as the file had it.
  own.bounds = {sw + 100, 20, sw + 500, 320};
  // The curriculum window keeps off-screen bounds as read, whereas the block-split window below
  // clamps them.
  ffprzydz->LoadLayout(own);
  ffprzydz->SaveLayout(back);
  EXPECT_EQ(back.bounds.left, sw + 100);

  struct Case {
    const char* name;
    TBoundsRect record, expected;
  };
  const TBoundsRect kDesigned{117, 315, 117 + 435, 315 + 300};
  // Bounds reaching past the screen are clamped to it: left past the width becomes 0, and right is
  // cut to sw. Reversed or empty bounds fall back to the designed rectangle, 117, 315, 552, 615.
  const Case cases[] = {
      {"inside the screen", {30, 40, 330, 300}, {30, 40, 330, 300}},
      {"beyond every edge", {-5, sh + 10, sw + 50, sh + 90}, {0, 0, sw, sh}},
      {"left beyond the width", {sw + 1, 10, sw + 200, 210}, {0, 10, sw, 210}},
      {"right left of left", {300, 10, 200, 210}, kDesigned},
      {"bottom above top", {10, 300, 400, 200}, kDesigned},
      {"an empty record", {0, 0, 0, 0}, kDesigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWindowLayout r;
    ffspos->SaveLayout(r);
    r.bounds = c.record;
    r.grid.OczkoKolor = kGreen;
    ffspos->LoadLayout(r);
    TWindowLayout saved;
    ffspos->SaveLayout(saved);
    EXPECT_EQ(saved.bounds.left, c.expected.left);
    EXPECT_EQ(saved.bounds.top, c.expected.top);
    EXPECT_EQ(saved.bounds.right, c.expected.right);
    EXPECT_EQ(saved.bounds.bottom, c.expected.bottom);
    // The cell colour is taken from the record even when its bounds are replaced.
    EXPECT_EQ(ffspos->CellColour(), kGreen);
  }
}

}  // namespace

namespace {

// "Informacja" of the curriculum and of the block-split window show the
// progress window modally, counted as the school is.
TEST_F(CurriculumWindowsTest, InformacjaShowsTheProgressWindow) {
  SchoolBuilder()
      .Period(1, 4)
      .Teacher("Kowalski")
      .Class("1a")
      .Subject("Fizyka")
      .Cell(0, 0, 3, 0)
      .Placed(0, 0, 0);
  // The progress window is created only for this test and destroyed at its end.
  ffzaawans.Create();
  ffprzydz->ShowForMode(0);
  ffspos->ShowGrid();
  for (QToolButton* button : {ffprzydz->SpeedButton2, ffspos->SpeedButton2}) {
    SCOPED_TRACE(button->window()->objectName().toStdString());
    EXPECT_TRUE(button->isEnabled());
    QString total;
    modal::Arm([&](QDialog& d) {
      EXPECT_EQ(&d, ffzaawans.get()) << "expected the progress window";
      total = ffzaawans->Label3->text();
      return int(QDialog::Accepted);
    });
    button->click();
    // With three hours set and one lesson placed, Label3 is expected to read 2 from both windows.
    EXPECT_EQ(total, QStringLiteral("2"));
  }
  ffzaawans.Destroy();
}

}  // namespace
