// The batch operations on small schools: where the lessons land, what the
// batches return, the blocks and scope cells they use up, the rooms they
// choose, removal to the end, cancels in the manual choice, and the tables
// checked against a fresh rebuild after every batch.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/chooser.h"
#include "engine/iterator.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/progress.h"
#include "engine/warianty.h"
#include "engine/wsad.h"
#include "invariants.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// Answers the manual choice from a script: per call, pick the first row (in
// the order shown) that may be applied, or cancel. A list without such a row
// leaves the user nothing but cancelling.
class ScriptedChooser : public IVariantChooser {
 public:
  enum Action { kFirstValid, kCancel };
  std::vector<Action> script;  // beyond its end: kFirstValid
  std::vector<std::vector<int32_t>> shownCodes;

  TVariantChoice Choose(TListaWariantow& list) override {
    std::vector<int32_t> codes;
    for (const TPozycjaMenuPrzedm& v : list.variants) codes.push_back(v.code);
    shownCodes.push_back(codes);
    const Action a = shownCodes.size() <= script.size() ? script[shownCodes.size() - 1] : kFirstValid;
    if (a == kCancel) return {};
    for (int32_t row = 0; row < int32_t(list.Count()); ++row) {
      const int32_t rooms = int32_t(list.variants[size_t(row)].RoomCount());
      for (int32_t room = rooms ? 0 : -1; room < rooms; ++room)
        if (list.IsChoiceValid(row, room)) return {false, row, room};
    }
    return {};
  }
};

class ProgressRecorder : public IBatchProgress {
 public:
  std::vector<std::pair<uint32_t, int64_t>> calls;
  void UpdateProgress(uint32_t total, int64_t left) override { calls.emplace_back(total, left); }
};

class BatchTest : public SchoolTest {
 protected:
  ScriptedChooser chooser;
  ProgressRecorder progress;
  TPlanOptions& options = PlanSettings.options;

  void SetUp() override {
    SchoolTest::SetUp();
    CreatePlan();
    options = TPlanOptions();
    PlanSettings.scopeFromCursor.SetEnabled(true);
    PlanSettings.scopeFromCursor.SetChecked(true);
    Wsad.Clear();
    ListaWariantow.Reset(0, 0);
    ListaWariantow.SetChooser(&chooser);
    SetBatchProgress(&progress);
  }
  void TearDown() override {
    options = TPlanOptions();
    PlanSettings.scopeFromCursor.SetEnabled(true);
    PlanSettings.scopeFromCursor.SetChecked(true);
    Wsad.Clear();
    SetBatchProgress(nullptr);
    ListaWariantow.SetChooser(nullptr);
    ListaWariantow.Reset(0, 0);
    DestroyPlan();
    SchoolTest::TearDown();
  }

  // Built straight into the records: the tables follow.
  void Built() {
    BumpDataGeneration();
    Plan->Prepare();
  }
  void Automatic(bool rooms) {
    options.szczegWOczku = false;
    options.wpisujSale = rooms;
  }
  void Manual(bool rooms) {
    options.szczegWOczku = true;
    options.wpisujSale = rooms;
  }
  // The plan window's rectangle over every class and slot.
  void ScopeAll() { Wsad.SetFromPlanRange(0, 0, uint8_t(Oddzialy->Count() - 1), Dni->totalSlots - 1); }

  static std::vector<uint8_t> At(uint8_t cls, uint32_t slot) {
    return (*Oddzialy)[cls].subjects[slot].items.data;
  }
  static std::vector<uint8_t> RoomsAt(uint8_t cls, uint32_t slot) {
    return (*Oddzialy)[cls].rooms[slot].items.data;
  }
  // The class's timetable: the subject at each slot, 251 for an empty cell.
  static std::vector<uint8_t> Row(uint8_t cls) {
    std::vector<uint8_t> v;
    for (uint32_t s = 0; s < Dni->totalSlots; ++s) {
      const auto& l = (*Oddzialy)[cls].subjects[s].items.data;
      v.push_back(l.empty() ? kNone : l[0]);
    }
    return v;
  }
};

constexpr uint8_t _ = kNone;

// ------------------------------------------------------------ insertion

TEST_F(BatchTest, BlockIsPlacedWholeUsedUpAndItsCellsSkipped) {
  SchoolBuilder b;
  b.Period(1, 4)
      .Teacher("Nowak")
      .Class("1a")
      .Subject("mat")
      .Cell(0, 0, 2, 0)
      .Blocks(0, 0, {2, 1, 1, 1, 1, 1});
  Built();
  Automatic(false);
  ScopeAll();
  TBatchOutcome out;
  EXPECT_EQ(Plan->InsertBatch(kNone, &out), 2);
  EXPECT_EQ(out.count, 2);
  EXPECT_EQ(out.changed, 2);
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(Row(0), (std::vector<uint8_t>{0, 0, _, _}));
  EXPECT_EQ((*Nauczle)[0].dysp[1].items.data, (std::vector<uint8_t>{0}));
  EXPECT_EQ(Prog->Block(0, 0, 0), 1u);  // the block of 2 is used up
  EXPECT_EQ(Wsad.Cell(1, 0), 0);        // its second cell was never visited
  EXPECT_EQ(Wsad.Cell(2, 0), 1);
  EXPECT_EQ(progress.calls, (std::vector<std::pair<uint32_t, int64_t>>{{2, 0}}));
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(BatchTest, AutomaticChoicePlacesTheBestCandidateOncePerDay) {
  // Two days of three hours; mat (Nowak) and pol (Kowal), two hours each.
  // Equal scores go to the subject generated first; in automatic mode a
  // subject already taught that day is not offered at all.
  struct Case {
    const char* name;
    std::function<void(SchoolBuilder&)> extra;
    std::vector<uint8_t> row;
  } cases[] = {
      {"free", [](SchoolBuilder&) {}, {0, 1, _, 0, 1, _}},
      {"Nowak banned at the first hour", [](SchoolBuilder& b) { b.TeacherBan(0, 0); }, {1, 0, _, 0, 1, _}},
      {"1a banned on the second day",
       [](SchoolBuilder& b) { b.ClassBan(0, 3).ClassBan(0, 4).ClassBan(0, 5); },
       {0, 1, _, _, _, _}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    Wsad.Clear();
    SchoolBuilder b;
    b.Period(2, 3).Teacher("Nowak").Teacher("Kowal").Class("1a").Subject("mat").Subject("pol");
    b.Cell(0, 0, 2, 0).Cell(0, 1, 2, 1);
    c.extra(b);
    Built();
    Automatic(false);
    ScopeAll();
    int placed = 0;
    for (uint8_t s : c.row) placed += s != _;
    EXPECT_EQ(Plan->InsertBatch(kNone), placed);
    EXPECT_EQ(Row(0), c.row);
    EXPECT_PLAN_INVARIANTS(*Plan);
  }
}

TEST_F(BatchTest, JointGroupBlockFillsBothClassesAndClearsTheirCells) {
  SchoolBuilder b;
  b.Period(1, 4).Teacher("Nowak").Class("1a").Class("1b").Subject("mat");
  b.Cell(0, 0, 2, 0).Cell(1, 0, 2, 0).Blocks(0, 0, {2, 1, 1, 1, 1, 1}).Blocks(1, 0, {2, 1, 1, 1, 1, 1});
  b.Group(0, {0, 1});
  Built();
  Automatic(false);
  ScopeAll();
  EXPECT_EQ(Plan->InsertBatch(kNone), 4);
  EXPECT_EQ(Row(0), (std::vector<uint8_t>{0, 0, _, _}));
  EXPECT_EQ(Row(1), (std::vector<uint8_t>{0, 0, _, _}));
  EXPECT_EQ((*Nauczle)[0].dysp[0].items.data, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(Prog->Block(0, 0, 0), 1u);
  EXPECT_EQ(Prog->Block(1, 0, 0), 1u);
  for (uint32_t s : {0u, 1u})
    for (uint8_t k : {0, 1}) EXPECT_EQ(Wsad.Cell(s, k), 0) << s << " " << int(k);
  EXPECT_EQ(Wsad.CellCount(), 4u);  // slots 2 and 3 had nothing left to place
  EXPECT_EQ(progress.calls.size(), 1u);
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(BatchTest, RoomChoiceFollowsAssignmentReservationsScopeAndBans) {
  struct Case {
    const char* name;
    std::function<void(SchoolBuilder&)> extra;
    uint8_t scopeOutRoom;  // a room left out of the scope, or none
    uint8_t expected;      // the room of the lesson; none: nothing placed
  } cases[] = {
      {"all equal: the first", [](SchoolBuilder&) {}, _, 0},
      {"Nowak reserved in 102", [](SchoolBuilder& b) { b.Reservation(1, 0, 0, 0); }, _, 1},
      {"1a reserved in 103", [](SchoolBuilder& b) { b.Reservation(2, 1, 1, 0); }, _, 2},
      {"the assignment names 103 over a reservation",
       [](SchoolBuilder& b) { b.Cell(0, 0, 1, 0, 2).Reservation(1, 0, 0, 0); }, _, 2},
      {"101 outside the scope", [](SchoolBuilder&) {}, 0, 1},
      {"101 banned", [](SchoolBuilder& b) { b.RoomBan(0, 0); }, _, 1},
      {"101 taken by 1b", [](SchoolBuilder& b) { b.Lesson(0, 1, 1, 1, 0); }, _, 1},
      {"the assigned room banned: no room, no lesson",
       [](SchoolBuilder& b) { b.Cell(0, 0, 1, 0, 0).RoomBan(0, 0); }, _, _},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    Wsad.Clear();
    SchoolBuilder b;
    b.Period(1, 1).Teacher("Nowak").Teacher("Kowal").Class("1a").Class("1b");
    b.Room("101").Room("102").Room("103").Subject("mat").Subject("pol");
    b.Cell(0, 0, 1, 0).Cell(1, 1, 1, 1);
    c.extra(b);
    Built();
    Automatic(true);
    Wsad.SetFromPlanRange(0, 0, 0, 0);
    if (c.scopeOutRoom != _) Wsad.Selection(WsadDimension::Rooms).Set(c.scopeOutRoom, false);
    const int n = Plan->InsertBatch(kNone);
    if (c.expected == _) {
      EXPECT_EQ(n, 0);
      EXPECT_TRUE(At(0, 0).empty());
    } else {
      EXPECT_EQ(n, 1);
      EXPECT_EQ(At(0, 0), (std::vector<uint8_t>{0}));
      EXPECT_EQ(RoomsAt(0, 0), (std::vector<uint8_t>{c.expected}));
      EXPECT_TRUE((*Sale)[c.expected].dysp[0].items.Contains(0));
    }
    EXPECT_PLAN_INVARIANTS(*Plan);
  }
}

TEST_F(BatchTest, CancelInTheThirdCellReturnsZeroAndSaysSo) {
  SchoolBuilder b;
  b.Period(1, 4).Teacher("Nowak").Teacher("Kowal").Teacher("Lis").Class("1a");
  b.Subject("mat").Subject("pol").Subject("wf").Cell(0, 0, 1, 0).Cell(0, 1, 1, 1).Cell(0, 2, 1, 2);
  Built();
  Manual(false);
  ScopeAll();
  chooser.script = {ScriptedChooser::kFirstValid, ScriptedChooser::kFirstValid, ScriptedChooser::kCancel};
  TBatchOutcome out;
  EXPECT_EQ(Plan->InsertBatch(kNone, &out), 0);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.changed, 2);
  EXPECT_EQ(chooser.shownCodes.size(), 3u);
  // The two cells before the cancel keep their lessons.
  EXPECT_EQ(At(0, 0).size(), 1u);
  EXPECT_EQ(At(0, 1).size(), 1u);
  EXPECT_TRUE(At(0, 2).empty());
  EXPECT_EQ(Plan->hoursLeft, 1);
  EXPECT_EQ(progress.calls.size(), 2u);
  EXPECT_PLAN_INVARIANTS(*Plan);

  // Without a cancel the outcome says the same as the result. (By hand, a
  // cell with nothing left to place shows only its rejections, and the user
  // can only cancel: the scope is the one empty cell.)
  Wsad.SetFromPlanRange(0, 2, 0, 2);
  TBatchOutcome again;
  EXPECT_EQ(Plan->InsertBatch(kNone, &again), 1);
  EXPECT_FALSE(again.cancelled);
  EXPECT_EQ(again.changed, 1);
}

// ------------------------------------------------------------ one cell's candidates

struct Listed {
  uint8_t subject;
  int32_t code;
  uint32_t slot;
  uint8_t block;
  bool operator==(const Listed&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Listed& l) {
  return o << "{s" << int(l.subject) << " c" << l.code << " @" << l.slot << " L" << int(l.block) << "}";
}

std::vector<Listed> ListedVariants() {
  std::vector<Listed> v;
  for (const TPozycjaMenuPrzedm& p : ListaWariantow.variants)
    v.push_back({p.subject, p.code, p.slot, p.block});
  return v;
}

TEST_F(BatchTest, ManualListGivesEverySubjectItsReason) {
  // Subjects: 0 not in the curriculum, 1 fully placed, 2 outside the scope,
  // 3 taught by a teacher outside the scope, 4 and 5 placeable; 5 is a
  // joint group with 1b, which lies outside the scope.
  SchoolBuilder b;
  b.Period(2, 4).Teacher("Nowak").Teacher("Kowal").Class("1a").Class("1b");
  for (const char* s : {"rel", "mat", "pol", "wf", "fiz", "chem"}) b.Subject(s);
  b.Cell(0, 1, 1, 0).Cell(0, 2, 1, 0).Cell(0, 3, 1, 1).Cell(0, 4, 2, 0).Cell(0, 5, 1, 0).Cell(1, 5, 1, 0);
  b.Group(5, {0, 1}).Placed(7, 0, 1);
  Built();
  Manual(false);
  Wsad.SetFromPlanRange(0, 0, 0, 7);
  Wsad.Selection(WsadDimension::Subjects).Set(2, false);
  Wsad.Selection(WsadDimension::Teachers).Set(1, false);
  Wsad.BeginCells();
  Plan->strict = 0;
  ListaWariantow.Reset(0, 0);
  Plan->CollectVariants(0, 0, kNone);
  EXPECT_EQ(ListedVariants(), (std::vector<Listed>{{0, vcPrzedmPozaProg, kNoSlot, _},
                                                   {1, vcProgZrealiz, kNoSlot, _},
                                                   {2, vcNoWsadPrzedm, 0, _},
                                                   {3, vcNoWsadNaucz, kNoSlot, _},
                                                   {4, vcAccepted, 0, 1},
                                                   {5, vcAccepted, 0, 1}}));

  // A group or block wholly inside the scope: 1b's cell is not.
  options.zespBlokCalyWeWsadzie = true;
  ListaWariantow.Reset(0, 0);
  Plan->CollectVariants(0, 0, kNone);
  EXPECT_EQ(ListedVariants().back(), (Listed{5, vcNoWsadZespBlok, 0, 1}));

  // Without its signal a rejection is not listed.
  options.SetSignal(vcPrzedmPozaProg, false);
  ListaWariantow.Reset(0, 0);
  Plan->CollectVariants(0, 0, kNone);
  EXPECT_EQ(ListedVariants().front().subject, 1);
}

TEST_F(BatchTest, SubjectAlreadyThatDayIsFlaggedByHandAndDroppedAutomatically) {
  SchoolBuilder b;
  b.Period(2, 3).Teacher("Nowak").Class("1a").Subject("mat").Cell(0, 0, 3, 0).Placed(0, 0, 0);
  Built();
  Wsad.SetFromPlanRange(0, 0, 0, 5);
  Wsad.BeginCells();
  Plan->strict = 0;
  ListaWariantow.Reset(0, 0);
  Plan->CollectVariants(1, 0, kNone);
  ASSERT_EQ(ListaWariantow.Count(), 1u);
  EXPECT_EQ(ListaWariantow.variants[0].flags & vfPrzedmWDniu, vfPrzedmWDniu);
  EXPECT_EQ(ListaWariantow.variants[0].score, 0);

  Plan->strict = 1;
  ListaWariantow.Reset(1, 0);
  Plan->CollectVariants(1, 0, kNone);
  EXPECT_EQ(ListaWariantow.Count(), 0u);
  ListaWariantow.Reset(1, 0);
  Plan->CollectVariants(3, 0, kNone);  // the next day
  EXPECT_EQ(ListaWariantow.Count(), 1u);
}

TEST_F(BatchTest, ABlockLongerThanTheHoursLeftIsRefusedAsFullyPlaced) {
  // 3 hours, 2 placed one by one, the block of 2 never used up.
  SchoolBuilder b;
  b.Period(2, 4)
      .Teacher("Nowak")
      .Class("1a")
      .Subject("mat")
      .Cell(0, 0, 3, 0)
      .Blocks(0, 0, {2, 1, 1, 1, 1, 1});
  b.Placed(4, 0, 0).Placed(6, 0, 0);
  Built();
  ScopeAll();
  Automatic(false);
  EXPECT_EQ(Plan->InsertBatch(kNone), 0);
  EXPECT_EQ(Plan->classHoursPlaced[0], 2u);
  EXPECT_EQ(Row(0), (std::vector<uint8_t>{_, _, _, _, 0, _, 0, _}));

  // By hand the block is listed with the reason a fully placed subject has.
  Manual(false);
  ScopeAll();
  Wsad.BeginCells();
  Plan->strict = 0;
  ListaWariantow.Reset(0, 0);
  Plan->CollectVariants(0, 0, kNone);
  EXPECT_EQ(ListedVariants(), (std::vector<Listed>{{0, vcProgZrealiz, kNoSlot, _}}));
}

TEST_F(BatchTest, BlockLengthsOfferedAtASlot) {
  struct Case {
    const char* name;
    uint8_t hours, placed;
    std::array<uint8_t, 6> blocks;
    uint32_t slot;
    std::vector<uint8_t> lengths;
  } cases[] = {
      {"5 hours, a block of 2", 5, 0, {2, 1, 1, 1, 1, 1}, 0, {2, 1}},
      {"2 hours left, the block of 2 unplaced", 2, 0, {2, 1, 1, 1, 1, 1}, 0, {2}},
      {"3 missing, blocks 2 and 2 and 3", 6, 3, {2, 2, 3, 1, 1, 1}, 0, {2, 3}},
      {"a block of 2 from the day's last hour", 5, 0, {2, 1, 1, 1, 1, 1}, 3, {1}},
      {"a block of 3 past the period's end", 5, 0, {3, 1, 1, 1, 1, 1}, 6, {1}},
      {"a block of 2 only in the sixth entry", 5, 0, {1, 1, 1, 1, 1, 2}, 0, {2, 1}},
      {"1 hour left, a block of 2 unused", 3, 2, {2, 1, 1, 1, 1, 1}, 0, {}},
      {"2 hours left, blocks of 2 and 3 unused", 5, 3, {2, 3, 1, 1, 1, 1}, 0, {2}},
      {"everything placed", 2, 2, {1, 1, 1, 1, 1, 1}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    SchoolBuilder b;
    b.Period(2, 4).Teacher("Nowak").Class("1a").Subject("mat").Cell(0, 0, c.hours, 0).Blocks(0, 0, c.blocks);
    for (uint8_t i = 0; i < c.placed; ++i) b.Placed(4 + i, 0, 0);
    Built();
    ListaWariantow.Reset(0, 0);
    Plan->CollectBlockLengths(c.slot, 0, Plan->JointClasses(0, 0));
    EXPECT_EQ(Plan->blockLengths.data, c.lengths);
  }
}

TEST_F(BatchTest, DayScoresFlagCeilingsAndRewardSpreading) {
  SchoolBuilder b;
  b.Period(3, 4).Teacher("Nowak").Class("1a").Subject("mat").Cell(0, 0, 6, 0);
  b.Placed(0, 0, 0).Placed(1, 0, 0);  // day 0
  Built();
  TUCharWektor group, teachers;
  group.data = {0};
  teachers.data = {0};
  // Ceilings: 6 hours over 3 days give 2 for the class and the teacher.
  ASSERT_EQ(Plan->classDayMax[0], 2u);
  ASSERT_EQ(Plan->teacherDayMax[0], 2u);
  struct Case {
    const char* name;
    uint32_t slot, day;
    uint8_t length;
    int classScore, teacherScore;
    uint8_t flags;
  } cases[] = {
      // the middle day: day 0 has mat, no bonus; 2 - (0 + 1) = 1
      {"middle day after a day with the subject", 4, 1, 1, 1, 1, 0},
      // the last day: the day before lacks mat, +10
      {"last day", 8, 2, 1, 11, 1, 0},
      // day 0 holds 2 already: a third lesson exceeds both ceilings
      {"a full day", 2, 0, 1, -1, -1, vfDuzoLekcjiOddz | vfDuzoGodzinNaucz},
      // cells already occupied fill no empty cell: no class flag
      {"over occupied cells", 0, 0, 2, 10, -1, vfDuzoGodzinNaucz},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t flags = 0;
    EXPECT_EQ(Plan->ScoreClassDay(c.slot, c.day, c.length, 0, group, flags), c.classScore);
    EXPECT_EQ(Plan->ScoreTeacherDay(c.day, c.length, teachers, flags), c.teacherScore);
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(BatchTest, OneDayPeriodGivesNoNeighbourBonus) {
  SchoolBuilder b;
  b.Period(1, 4).Teacher("Nowak").Class("1a").Subject("mat").Cell(0, 0, 4, 0);
  Built();
  TUCharWektor group;
  group.data = {0};
  uint8_t flags = 0;
  EXPECT_EQ(Plan->ScoreClassDay(0, 0, 1, 0, group, flags), 3);  // 4 - (0 + 1)
  EXPECT_EQ(flags, 0);
}

// ------------------------------------------------------------ rooms

TEST_F(BatchTest, RoomsOfAJointLessonAreSetForTheSubjectFoundAtTheCell) {
  // wf may use only the gym (a subject reservation). A room transaction
  // built for no subject would find every room refusing it.
  SchoolBuilder b;
  b.Period(1, 2).Teacher("Nowak").Class("1a").Class("1b").Room("101").Room("gim").Subject("wf");
  b.Cell(0, 0, 1, 0).Cell(1, 0, 1, 0).Group(0, {0, 1}).Reservation(1, 0, 2, 0);
  b.Placed(0, 0, 0).Placed(0, 1, 0);
  Built();
  Automatic(true);
  ScopeAll();
  EXPECT_EQ(Plan->AssignRoomsBatch(kLastLesson), 4);
  EXPECT_EQ(RoomsAt(0, 0), (std::vector<uint8_t>{1}));
  EXPECT_EQ(RoomsAt(1, 0), (std::vector<uint8_t>{1}));
  EXPECT_EQ((*Sale)[1].dysp[0].items.data, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(Wsad.Cell(0, 1), 0);  // 1b's cell at that slot is done
  EXPECT_PLAN_INVARIANTS(*Plan);

  // Rooms not wanted: the lessons lose their rooms.
  options.wpisujSale = false;
  EXPECT_EQ(Plan->AssignRoomsBatch(kLastLesson), 4);
  EXPECT_EQ(RoomsAt(0, 0), (std::vector<uint8_t>{_}));
  EXPECT_EQ(RoomsAt(1, 0), (std::vector<uint8_t>{_}));
  EXPECT_TRUE((*Sale)[1].dysp[0].items.data.empty());
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(BatchTest, RoomBatchSkipsLockedAndEmptyCellsAndStopsOnCancel) {
  SchoolBuilder b;
  b.Period(1, 3).Teacher("Nowak").Class("1a").Room("101").Room("102").Subject("mat").Cell(0, 0, 3, 0);
  b.Placed(0, 0, 0).Placed(2, 0, 0).ClassLock(0, 0);
  Built();
  Manual(true);
  ScopeAll();
  chooser.script = {ScriptedChooser::kCancel};
  TBatchOutcome out;
  EXPECT_EQ(Plan->AssignRoomsBatch(kLastLesson, &out), 0);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.changed, 0);
  EXPECT_EQ(chooser.shownCodes.size(), 1u);  // only slot 2 got as far as a choice
  EXPECT_EQ(RoomsAt(0, 2), (std::vector<uint8_t>{_}));

  EXPECT_EQ(Plan->AssignRoomsBatch(kLastLesson, &out), 2);
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(RoomsAt(0, 2), (std::vector<uint8_t>{0}));
  EXPECT_EQ(RoomsAt(0, 0), (std::vector<uint8_t>{_}));  // locked
  EXPECT_PLAN_INVARIANTS(*Plan);
}

// ------------------------------------------------------------ removal

TEST_F(BatchTest, RemovalRepeatsUntilTheBatchReturnsZero) {
  SchoolBuilder b;
  b.Period(1, 3).Teacher("Nowak").Teacher("Kowal").Class("1a").Class("1b").Room("101");
  b.Subject("mat").Subject("pol").Cell(0, 0, 2, 0, 0).Cell(1, 0, 2, 0, 0).Cell(0, 1, 1, 1).Group(0, {0, 1});
  // 1a: slot 0 mat and pol side by side, slot 1 mat with 1b.
  b.Placed(0, 0, 0).Placed(0, 0, 1).Placed(1, 0, 0).Placed(1, 1, 0);
  Built();
  Automatic(false);
  ScopeAll();
  std::vector<int> counts;
  for (int guard = 0; guard < 10; ++guard) {
    const int n = Plan->RemoveBatch(kLastLesson);
    counts.push_back(n);
    EXPECT_PLAN_INVARIANTS(*Plan);
    if (n == 0) break;
  }
  // First pass: pol at slot 0, then the joint mat of slot 1 in both classes.
  EXPECT_EQ(counts, (std::vector<int>{3, 1, 0}));
  for (uint8_t k : {0, 1})
    for (uint32_t s = 0; s < 3; ++s) EXPECT_TRUE(At(k, s).empty()) << int(k) << " " << s;
  EXPECT_TRUE((*Sale)[0].dysp[0].items.data.empty());
  EXPECT_EQ(Plan->hoursLeft, 5);
  EXPECT_EQ(progress.calls.back(), (std::pair<uint32_t, int64_t>{5, 5}));
}

TEST_F(BatchTest, LockedCellIsShownButNeverEndsTheRemoval) {
  SchoolBuilder b;
  b.Period(1, 2).Teacher("Nowak").Class("1a").Subject("mat").Cell(0, 0, 2, 0);
  b.Placed(0, 0, 0).Placed(1, 0, 0).ClassLock(0, 0);
  Built();
  Manual(false);
  ScopeAll();
  chooser.script = {ScriptedChooser::kCancel};  // cancelling the locked cell's list
  TBatchOutcome out;
  EXPECT_EQ(Plan->RemoveBatch(kLastLesson, &out), 1);
  EXPECT_FALSE(out.cancelled);
  ASSERT_EQ(chooser.shownCodes.size(), 1u);
  EXPECT_EQ(chooser.shownCodes[0], (std::vector<int32_t>{vcBlokada}));
  EXPECT_EQ(At(0, 0), (std::vector<uint8_t>{0}));
  EXPECT_TRUE(At(0, 1).empty());
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(BatchTest, RemovalThatOpensAClassGapCanOnlyBeCancelled) {
  struct Case {
    const char* name;
    bool manual, signal;
    int result;
    bool cancelled;
    size_t shown;
  } cases[] = {
      {"by hand: a list without a valid row, cancelled", true, true, 0, true, 1},
      {"by hand, signal off: nothing shown, skipped", true, false, 0, false, 0},
      {"automatically: skipped", false, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    Wsad.Clear();
    chooser.shownCodes.clear();
    SchoolBuilder b;
    b.Period(1, 3).Teacher("Nowak", 5).Class("1a").Subject("mat").Cell(0, 0, 3, 0);
    b.Placed(0, 0, 0).Placed(1, 0, 0).Placed(2, 0, 0);
    Built();
    if (c.manual)
      Manual(false);
    else
      Automatic(false);
    options.SetSignal(vcOkienkoOddzKas, c.signal);
    Wsad.SetFromPlanRange(0, 1, 0, 1);
    TBatchOutcome out;
    EXPECT_EQ(Plan->RemoveBatch(kLastLesson, &out), c.result);
    EXPECT_EQ(out.cancelled, c.cancelled);
    ASSERT_EQ(chooser.shownCodes.size(), c.shown);
    if (c.shown) {
      EXPECT_EQ(chooser.shownCodes[0], (std::vector<int32_t>{vcOkienkoOddzKas}));
    }
    EXPECT_EQ(At(0, 1), (std::vector<uint8_t>{0}));
    EXPECT_PLAN_INVARIANTS(*Plan);
  }
}

// The scope as the automaton leaves it: a job's lists loaded, nothing else.
TEST_F(BatchTest, JobScopeRunsWithoutAPlanCommand) {
  SchoolBuilder b;
  b.Period(1, 2).Teacher("Nowak").Class("1a").Class("1b").Subject("mat").Cell(0, 0, 1, 0).Cell(1, 0, 1, 0);
  Built();
  Automatic(false);
  TAuto job;
  job.classes.data = {1, 9};
  job.slots.data = {0, 1};
  job.teachers.data = {0};
  job.subjects.data = {0};
  Wsad.LoadFromAuto(job);
  EXPECT_EQ(Plan->InsertBatch(kNone), 1);
  EXPECT_TRUE(At(0, 0).empty());
  EXPECT_EQ(At(1, 0), (std::vector<uint8_t>{0}));
  EXPECT_PLAN_INVARIANTS(*Plan);
}

}  // namespace
