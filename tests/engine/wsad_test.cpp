// The scope of batch work: how the plan, the missing-lessons mode and the
// automaton set it, its saving, the job exchange and the cell walk.
#include "engine/wsad.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "curriculum.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// Lists the indexes of the set bits in ascending order, so whole selections compare as vectors.
std::vector<uint32_t> Selected(const TScopeBits& bits) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < bits.Size(); ++i)
    if (bits.Get(i)) v.push_back(i);
  return v;
}

using Cells = std::vector<std::pair<uint32_t, uint32_t>>;  // (slot, class)

// Five classes, four teachers, three subjects (mat taught to 1a+1b
// together), two rooms; two days of four hours (slots 0-3, 4-7).
class WsadTest : public SchoolTest {
 protected:
  TPlanSettings settings;
  // `wsad` reads the cursor box and the options from `settings`; tests change them directly.
  TWsad wsad{settings};
  uint8_t mat = 0, pol = 0, wf = 0;

  void SetUp() override {
    SchoolTest::SetUp();
    CreatePlan();
    SchoolBuilder b;
    b.Period(2, 4).Teacher("Nowak").Teacher("Kowal").Teacher("Lis").Teacher("Wilk");
    b.Class("1a").Class("1b").Class("1c").Class("1d").Class("1e").Room("101").Room("102");
    mat = AddSubject("mat");
    pol = AddSubject("pol");
    wf = AddSubject("wf");
    // Makes mat a joint subject of 1a and 1b; the block tests rely on this.
    Group(mat, {0, 1});
    Plan->Prepare();
  }
  void TearDown() override {
    DestroyPlan();
    SchoolTest::TearDown();
  }

  TScopeBits& Sel(WsadDimension d) { return wsad.Selection(d); }
  // Drains NextCell, so it returns only the cells left since BeginCells or since the last
  // NextCell.
  Cells Walk() {
    Cells v;
    uint32_t slot;
    uint8_t cls;
    while (wsad.NextCell(slot, cls)) v.emplace_back(slot, cls);
    return v;
  }
};

TEST_F(WsadTest, FirstPlanCommandSelectsEveryTeacherSubjectAndRoom) {
  // Arguments are first class, first slot, last class, last slot: classes 1 to 3 and slots 2 to 5,
  // while the other three dimensions are filled completely.
  wsad.SetFromPlanRange(1, 2, 3, 5);
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Slots)), (std::vector<uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(wsad.CountOf(WsadDimension::Teachers), 4u);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Subjects), 3u);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Rooms), 2u);
  EXPECT_FALSE(wsad.ResetPending());

  // The user's narrowing survives the next plan command, until a data edit.
  Sel(WsadDimension::Teachers).Set(2, false);
  wsad.SetFromPlanRange(0, 0, 0, 0);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Teachers), 3u);
  wsad.ScheduleReset();
  wsad.SetFromPlanRange(0, 0, 0, 0);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Teachers), 4u);
}

TEST_F(WsadTest, PlanRangeIsClippedAndAnInvertedRangeSelectsNothing) {
  // The range is clipped to the 5 classes and 8 slots, giving classes 3 to 4 and slots 6 to 7;
  // with the first index above the last, no class or slot is selected.
  wsad.SetFromPlanRange(3, 6, 200, 4000);
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Slots)), (std::vector<uint32_t>{6, 7}));
  wsad.SetFromPlanRange(2, 5, 1, 4);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Classes), 0u);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Slots), 0u);
}

TEST_F(WsadTest, UncheckedCursorBoxKeepsTheUsersClassesAndSlots) {
  wsad.SetFromPlanRange(0, 0, 1, 1);
  settings.scopeFromCursor.SetChecked(false);
  EXPECT_TRUE(wsad.ClassesAndSlotsEditable());
  Sel(WsadDimension::Classes).Set(4, true);
  // With the box unchecked the plan range is ignored: classes stay {0, 1} plus the added 4, and
  // slots stay {0, 1}.
  wsad.SetFromPlanRange(2, 3, 3, 7);
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{0, 1, 4}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Slots)), (std::vector<uint32_t>{0, 1}));
}

TEST_F(WsadTest, SingleClassAtEverySlotWalksExactlyThatClass) {
  // Period(8, 5) gives 8 x 5 = 40 slots; SetSingle with kNoHour puts class 2 in every one, keeps
  // only pol, and selects all teachers and rooms.
  SchoolBuilder().Period(8, 5);  // 40 slots
  wsad.SetSingle(2, pol, kNoHour);
  wsad.BeginCells();
  EXPECT_EQ(wsad.CellCount(), 40u);
  const Cells cells = Walk();
  ASSERT_EQ(cells.size(), 40u);
  for (uint32_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].first, i);
    EXPECT_EQ(cells[i].second, 2u);
  }
  EXPECT_EQ(Selected(Sel(WsadDimension::Subjects)), (std::vector<uint32_t>{pol}));
  EXPECT_EQ(wsad.CountOf(WsadDimension::Teachers), 4u);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Rooms), 2u);

  // With an hour given, the walk covers only that one cell, slot 7 of class 1.
  wsad.SetSingle(1, wf, 7);
  wsad.BeginCells();
  EXPECT_EQ(Walk(), (Cells{{7, 1}}));
}

TEST_F(WsadTest, JobLoadIgnoresIndexesBeyondTheListsAndFreesTheBox) {
  int clicks = 0;
  settings.scopeFromCursor.Subscribe([&](bool) { ++clicks; });
  TAuto job;
  // Class 7, slot 8, teacher 4 and room 2 are each past the end of their lists (5 classes, 8
  // slots, 4 teachers, 2 rooms), so they are dropped without error.
  job.classes.data = {0, 7, 2};
  job.slots.data = {1, 8, 3};  // 8 slots: 0..7
  job.teachers.data = {3, 4};
  job.subjects.data = {2};
  job.rooms.data = {1, 2};
  wsad.LoadFromAuto(job);
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Slots)), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Teachers)), (std::vector<uint32_t>{3}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Subjects)), (std::vector<uint32_t>{2}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Rooms)), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(settings.scopeFromCursor.Checked());
  EXPECT_FALSE(settings.scopeFromCursor.Enabled());
  EXPECT_EQ(clicks, 1);  // unchecking ran the box's handler

  // The plan's selection no longer overrides the job.
  wsad.SetFromPlanRange(4, 6, 4, 7);
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{0, 2}));
}

TEST_F(WsadTest, JobStoreListsTheSelectionsInAscendingOrder) {
  TAuto job;
  // StoreToAuto replaces each list, so the old {4, 4, 9} disappears; an empty slot selection gives
  // an empty slot list.
  job.classes.data = {4, 4, 9};  // replaced, not appended to
  Sel(WsadDimension::Classes).Resize(5);
  Sel(WsadDimension::Classes).Set(3, true);
  Sel(WsadDimension::Classes).Set(1, true);
  Sel(WsadDimension::Rooms).Resize(2);
  Sel(WsadDimension::Rooms).Fill(true);
  // The return value counts slots that could not be stored; here 0.
  EXPECT_EQ(wsad.StoreToAuto(job), 0u);
  EXPECT_EQ(job.classes.data, (std::vector<uint8_t>{1, 3}));
  EXPECT_TRUE(job.slots.data.empty());
  EXPECT_EQ(job.rooms.data, (std::vector<uint8_t>{0, 1}));

  // A fresh TWsad loading the job must rebuild the same selections in every dimension.
  TWsad back{settings};
  back.LoadFromAuto(job);
  for (int d = 0; d < kWsadDimensions; ++d)
    EXPECT_EQ(Selected(back.Selection(WsadDimension(d))), Selected(Sel(WsadDimension(d)))) << d;
}

TEST_F(WsadTest, SlotsFrom256UpAreLeftOutOfAJobNeverStoredAsOthers) {
  // 20 x 15 = 300 slots; job entries are uint8_t, so slots 256 to 299 (44 of them) are left out
  // and counted rather than stored as smaller numbers.
  SchoolBuilder().Period(20, 15);  // 300 slots
  settings.scopeFromCursor.SetChecked(true);
  wsad.SetFromPlanRange(0, 250, 0, 299);
  TAuto job;
  EXPECT_EQ(wsad.StoreToAuto(job), 44u);  // 256..299
  std::vector<uint8_t> expected;
  for (uint32_t s = 250; s < 256; ++s) expected.push_back(uint8_t(s));
  EXPECT_EQ(job.slots.data, expected);
}

// Each PopScope undoes the latest PushScope, like a stack; here the pops follow the
// missing-lessons mode and then the automaton.
TEST_F(WsadTest, SavesStackAndEachPopRestoresItsOwnPush) {
  // The user's scope.
  wsad.SetFromPlanRange(0, 0, 1, 1);
  const std::vector<uint32_t> userClasses = Selected(Sel(WsadDimension::Classes));
  // The missing-lessons mode saves it and narrows to one class and subject.
  wsad.PushScope();
  wsad.SetSingle(3, pol, kNoHour);
  // The automaton saves that in turn and loads a job.
  wsad.PushScope();
  TAuto job;
  job.classes.data = {4};
  wsad.LoadFromAuto(job);
  EXPECT_EQ(wsad.SavedDepth(), 2u);

  wsad.PopScope();  // the second push: the missing-lessons scope, box usable again
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{3}));
  // SetSingle with kNoHour had selected all 8 slots, and the pop re-enables the box that
  // LoadFromAuto had disabled.
  EXPECT_EQ(wsad.CountOf(WsadDimension::Slots), 8u);
  EXPECT_TRUE(settings.scopeFromCursor.Checked());
  EXPECT_TRUE(settings.scopeFromCursor.Enabled());

  wsad.PopScope();  // the first push: the user's scope
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), userClasses);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Subjects), 3u);
  EXPECT_EQ(wsad.SavedDepth(), 0u);

  // A pop with nothing saved changes nothing.
  Sel(WsadDimension::Rooms).Set(0, false);
  // A pop with nothing saved leaves the current selections as they are, including the room just
  // cleared.
  wsad.PopScope();
  EXPECT_EQ(Selected(Sel(WsadDimension::Rooms)), (std::vector<uint32_t>{1}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), userClasses);
}

TEST_F(WsadTest, PopRestoresTheCursorBoxThroughItsHandler) {
  settings.scopeFromCursor.SetChecked(false);
  {
    // A Saved object restores the cursor box when it goes out of scope, undoing the
    // SetChecked(true) inside the block.
    TWsad::Saved saved(wsad);
    settings.scopeFromCursor.SetChecked(true);
  }
  EXPECT_FALSE(settings.scopeFromCursor.Checked());
  std::vector<bool> seen;
  settings.scopeFromCursor.Subscribe([&](bool on) { seen.push_back(on); });
  // The push saves the unchecked box; the handler sees `true` from the direct SetChecked and
  // `false` from PopScope restoring it, and the pop also re-enables the box.
  wsad.PushScope();
  TAuto job;
  wsad.LoadFromAuto(job);  // already unchecked: no click
  settings.scopeFromCursor.SetEnabled(true);
  settings.scopeFromCursor.SetChecked(true);
  wsad.PopScope();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(settings.scopeFromCursor.Enabled());
}

TEST_F(WsadTest, PopAfterTheListsGrewKeepsTheSavedBitsAndClearsNewOnes) {
  wsad.SetFromPlanRange(0, 0, 4, 7);
  wsad.PushScope();
  // After the push a sixth class and a fifth teacher are added; the next plan command resizes the
  // selections to fit.
  SchoolBuilder().Class("1f").Teacher("Nowy");
  wsad.SetFromPlanRange(5, 0, 5, 0);
  // The pop keeps the new sizes, restores the saved bits 0 to 4 and 0 to 3, and leaves the new
  // indexes (class 5, teacher 4) unselected.
  wsad.PopScope();
  EXPECT_EQ(Sel(WsadDimension::Classes).Size(), 6u);
  EXPECT_EQ(Selected(Sel(WsadDimension::Classes)), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Selected(Sel(WsadDimension::Teachers)), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(WsadTest, WalkGoesSlotBySlotAndSkipsCellsOfAPlacedGroupBlock) {
  // Classes 0 to 1 and slots 3 to 4; the walk visits every class of a slot before moving to the
  // next slot.
  wsad.SetFromPlanRange(0, 3, 1, 4);
  wsad.BeginCells();
  Cells seen;
  uint32_t slot;
  uint8_t cls;
  ASSERT_TRUE(wsad.NextCell(slot, cls));
  seen.emplace_back(slot, cls);
  Cells rest = Walk();
  seen.insert(seen.end(), rest.begin(), rest.end());
  EXPECT_EQ(seen, (Cells{{3, 0}, {3, 1}, {4, 0}, {4, 1}}));

  // A block of 2 of mat, taught to 1a and 1b together, placed at the first
  // cell covers all four: the walk ends.
  wsad.BeginCells();
  ASSERT_TRUE(wsad.NextCell(slot, cls));
  // mat joins classes 0 and 1, so a 2-slot block from slot 3 covers 2 slots x 2 classes = 4 scope
  // cells.
  EXPECT_EQ(wsad.CountScopeCells(slot, 2, Plan->JointClasses(cls, mat)), 4);
  wsad.ClearBlockCells(slot, cls, mat, 2);
  EXPECT_FALSE(wsad.NextCell(slot, cls));
  EXPECT_EQ(wsad.CellCount(), 0u);

  // pol is taught to 1a alone: only its own cells are cleared.
  wsad.BeginCells();
  ASSERT_TRUE(wsad.NextCell(slot, cls));
  // pol belongs to class 0 alone, so only (3, 0) and (4, 0) are cleared and class 1's cells
  // remain.
  wsad.ClearBlockCells(slot, cls, pol, 2);
  EXPECT_EQ(Walk(), (Cells{{3, 1}, {4, 1}}));
}

TEST_F(WsadTest, WholeGroupOrBlockOptionRejectsOneReachingOutsideTheScope) {
  // The scope covers classes 0 to 1 and slots 2 to 3, so a block starting at slot 3 and lasting 2
  // reaches slot 4, outside the scope.
  wsad.SetFromPlanRange(0, 2, 1, 3);  // slots 2, 3 of day 0
  wsad.BeginCells();
  TUCharWektor group;
  group.data = {0, 1};
  struct Case {
    uint32_t slot;
    uint8_t length;
    bool whole;
    int expected;
  } cases[] = {
      {2, 2, false, 4},
      {2, 2, true, 4},  // inside
      {3, 2, false, 2},
      {3, 2, true, -2},  // its second slot is outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << int(c.length) << " " << c.whole);
    settings.options.zespBlokCalyWeWsadzie = c.whole;
    EXPECT_EQ(wsad.CountScopeCells(c.slot, c.length, group), c.expected);
  }
  group.data = {0, 2};  // 1c is outside the classes
  settings.options.zespBlokCalyWeWsadzie = true;
  // Class 2 (1c) is outside the classes; the option on gives -2, and off counts the one inside
  // cell, class 0 at slot 2.
  EXPECT_EQ(wsad.CountScopeCells(2, 1, group), -2);
  settings.options.zespBlokCalyWeWsadzie = false;
  EXPECT_EQ(wsad.CountScopeCells(2, 1, group), 1);
}

TEST_F(WsadTest, JobScopeWalksTheWholeSchoolWithoutAPlanCommand) {
  // No plan command has sized the matrix: the job's lists are loaded and
  // the batch starts walking at once.
  TAuto job;
  for (uint8_t k = 0; k < 5; ++k) job.classes.Append(k);
  for (uint8_t s = 0; s < 8; ++s) job.slots.Append(s);
  wsad.LoadFromAuto(job);
  wsad.BeginCells();
  // The job alone sizes the walk: 5 classes x 8 slots = 40 cells, ending at slot 7, class 4.
  ASSERT_EQ(wsad.CellCount(), 40u);
  EXPECT_EQ(Walk().back(), (std::pair<uint32_t, uint32_t>{7, 4}));

  // The school grew since the matrix was last sized.
  wsad.SetFromPlanRange(0, 0, 0, 0);
  // The school grows to 6 classes and 3 x 4 = 12 slots after the last plan command, yet the new
  // job is walked at full size: 12 x 6 = 72 cells, including slot 11 of class 5.
  SchoolBuilder().Class("1f").Period(3, 4);
  job.classes.Append(5);
  for (uint8_t s = 8; s < 12; ++s) job.slots.Append(s);
  wsad.LoadFromAuto(job);
  wsad.BeginCells();
  EXPECT_EQ(wsad.CellCount(), 72u);
  EXPECT_EQ(wsad.Cell(11, 5), 1);
}

TEST_F(WsadTest, SelectAllAndNone) {
  wsad.SetFromPlanRange(0, 0, 0, 0);
  // With the box checked, SelectNone leaves the plan's one class and one slot and empties only the
  // other three dimensions.
  wsad.SelectNone();  // the box is checked: the classes and slots stay
  EXPECT_EQ(wsad.CountOf(WsadDimension::Classes), 1u);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Slots), 1u);
  EXPECT_EQ(wsad.CountOf(WsadDimension::Teachers), 0u);
  wsad.SelectAll();
  EXPECT_FALSE(settings.scopeFromCursor.Checked());
  // The full counts in dimension order (classes, slots, teachers, subjects, rooms): 5 classes, 2 x
  // 4 slots, 4 teachers, 3 subjects, 2 rooms.
  const uint32_t all[] = {5, 8, 4, 3, 2};
  for (int d = 0; d < kWsadDimensions; ++d) EXPECT_EQ(wsad.CountOf(WsadDimension(d)), all[d]) << d;
  wsad.SelectNone();
  for (int d = 0; d < kWsadDimensions; ++d) EXPECT_EQ(wsad.CountOf(WsadDimension(d)), 0u) << d;
}

TEST_F(WsadTest, PickerNamesTheItems) {
  SchoolBuilder().HourLabels(1, {"8:00", "8:55", "9:50", "10:45"});
  // With four hours a day, slot 5 is day 1, hour 1; room 2 is past the two rooms and gets an empty
  // name.
  EXPECT_EQ(WsadItemName(WsadDimension::Slots, 5), PL("Wto, 8:55"));
  EXPECT_EQ(WsadItemName(WsadDimension::Classes, 4), PL("1e"));
  EXPECT_EQ(WsadItemName(WsadDimension::Teachers, 1), PL("Kowal"));
  EXPECT_EQ(WsadItemName(WsadDimension::Subjects, 2), PL("wf"));
  EXPECT_EQ(WsadItemName(WsadDimension::Rooms, 2), AnsiString());
  EXPECT_EQ(WsadPickerCaption(WsadDimension::Teachers), PL("Którzy nauczyciele?"));
}

}  // namespace
