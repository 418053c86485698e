// The placement transaction on small schools whose every list, score, flag and
// reason is worked out by hand; the fixed order of its checks; applying it;
// and its behaviour on data a damaged file can bring.
#include "engine/iterator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "curriculum.h"
#include "engine/wsad.h"
#include "engine_fixture.h"
#include "gen_school.h"
#include "invariants.h"
#include "support/school_builder.h"

namespace {

using Poz = std::vector<TPlanIteratorPoz>;
constexpr uint8_t kMat = 0, kAng = 1, kNiem = 2, kWf = 3;

// Two days of four hours: slots 0-3 and 4-7.
//   teachers: 0 Nowak (gap limit 0), 1 Kowal (gap limit 1), 2 Lis (gap limit 0)
//   classes:  0 1a, 1 1b, 2 2a
//   rooms:    0 s1; 1 s2, reserved (first) for class 2a; 2 gym, reserved (second) for wf
//   subjects: 0 mat; 1 ang and 2 niem, split with each other; 3 wf, 1a and 1b together
//   curriculum (hours, teacher): 1a mat 4 T0, ang 2 T1, niem 2 T2, wf 2 T2;
//     1b mat 4 T0, wf 2 T2; 2a mat 3 T1, ang 2 T1
//   placed        day 0 (slots 0-3)      day 1 (slots 4-7)
//     1a          mat ang niem wf        -   -   -   -
//     1b          -   -   -    wf        mat -   -   -
//     2a          -   -   -    -         mat -   ang -
//   rooms: 1a mat s1, wf gym (both classes), 1b mat s1, 2a mat s2.
//   Kowal teaches 2a at slots 4 and 6: one gap, teacherWindows 1.
class HandSchool : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SchoolBuilder b;
    b.Period(2, 4).Teacher("Nowak", 0).Teacher("Kowal", 1).Teacher("Lis", 0);
    b.Class("1a").Class("1b").Class("2a").Room("s1").Room("s2").Room("gym");
    b.Subject("mat").Subject("ang", kNiem).Subject("niem", kAng).Subject("wf");
    b.Group(kWf, {0, 1});
    b.Cell(0, kMat, 4, 0).Cell(0, kAng, 2, 1).Cell(0, kNiem, 2, 2).Cell(0, kWf, 2, 2);
    b.Cell(1, kMat, 4, 0).Cell(1, kWf, 2, 2).Cell(2, kMat, 3, 1).Cell(2, kAng, 2, 1);
    b.Reservation(1, 0, 1, 2).Reservation(2, 1, 2, kWf);
    b.Lesson(0, 0, kMat, 0, 0).Placed(1, 0, kAng).Placed(2, 0, kNiem);
    b.Lesson(3, 0, kWf, 2, 2).Lesson(3, 1, kWf, 2, 2);
    b.Lesson(4, 1, kMat, 0, 0).Lesson(4, 2, kMat, 1, 1).Placed(6, 2, kAng);
    Plan->Prepare();
    ASSERT_EQ(Plan->teacherWindows[1], 1u);
    ASSERT_PLAN_INVARIANTS(*Plan);
  }
};

// ------------------------------------------------------------ construction

struct ConstructionCase {
  const char* name;
  int mode;
  uint32_t slot;
  uint8_t cls, subject, block, index;
  bool joinOnlySplit;
  Poz insertions, removals;
  uint8_t cellIndexAfter;
};

TEST_F(HandSchool, ConstructionListsNewPositionsAndDisplacedLessons) {
  const ConstructionCase cases[] = {
      // An empty cell, no group, a free teacher: one new position.
      {"2a mat at 5", TPlanIterator::kInsert, 5, 2, kMat, 1, kNone, true, {{2, 0, 0}}, {}, kNone},
      // A block of 2 of a joint subject: offset order, then group order.
      {"wf block at 6",
       TPlanIterator::kInsert,
       6,
       0,
       kWf,
       2,
       kNone,
       true,
       {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},
       {},
       kNone},
      // Another subject in the cell is displaced while only split subjects join...
      {"mat over ang", TPlanIterator::kInsert, 1, 0, kMat, 1, kNone, true, {{0, 1, 0}}, {{0, 0, 0}}, kNone},
      // ...and joined when any subjects may join.
      {"mat beside ang", TPlanIterator::kInsert, 1, 0, kMat, 1, kNone, false, {{0, 1, 0}}, {}, kNone},
      // The split partner taught by another teacher is never displaced.
      {"niem beside ang", TPlanIterator::kInsert, 1, 0, kNiem, 1, kNone, true, {{0, 1, 0}}, {}, kNone},
      // The teacher's lesson in another class gives way.
      {"1b mat at 0", TPlanIterator::kInsert, 0, 1, kMat, 1, kNone, true, {{1, 0, 0}}, {{0, 0, 0}}, kNone},
      // A given position always displaces the cell; the new lesson takes it.
      {"mat at position 0", TPlanIterator::kInsert, 2, 0, kMat, 1, 0, true, {{0, 0, 0}}, {{0, 0, 0}}, 0},
      // The subject itself is displaced once, though found twice (cell and teacher).
      {"ang over ang", TPlanIterator::kInsert, 1, 0, kAng, 1, kNone, true, {{0, 1, 0}}, {{0, 0, 0}}, kNone},
      // Removing the last lesson removes it from the whole group; 252 becomes the position.
      {"remove wf", TPlanIterator::kRemove, 3, 0, kNone, 1, kLastLesson, true, {}, {{0, 0, 0}, {1, 0, 0}}, 0},
      // A room change lists the group's lessons as both new and existing, the class first.
      {"rooms of wf",
       TPlanIterator::kRoomChange,
       3,
       1,
       kWf,
       1,
       0,
       true,
       {{1, 0, 0}, {0, 0, 0}},
       {{1, 0, 0}, {0, 0, 0}},
       0},
      // A position outside the cell, or the place after it, names no lesson.
      {"remove past the cell", TPlanIterator::kRemove, 0, 0, kNone, 1, 7, true, {}, {}, 7},
      {"remove after the last", TPlanIterator::kRemove, 0, 0, kNone, 1, kNone, true, {}, {}, kNone},
      {"remove in an empty cell", TPlanIterator::kRemove, 5, 0, kNone, 1, kLastLesson, true, {}, {}, 0},
  };
  const std::string before = SchoolDump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanSettings.options.tylkoPrzedmDziel = c.joinOnlySplit;
    TPlanIterator it(c.mode, c.slot, c.cls, c.subject, kNone, c.block, c.index);
    EXPECT_EQ(it.insertions, c.insertions);
    EXPECT_EQ(it.removals, c.removals);
    EXPECT_EQ(it.insertionCount, c.insertions.size());
    EXPECT_EQ(it.removalCount, c.removals.size());
    EXPECT_EQ(it.cellIndex, c.cellIndexAfter);
  }
  EXPECT_EQ(SchoolDump(), before);
}

TEST_F(HandSchool, PairedSubjectComesFromTheSubjectAndNextReadsTheCellsNow) {
  TPlanIterator it(TPlanIterator::kInsert, 1, 0, kNiem, 1, 1, kNone);
  EXPECT_EQ(it.pairedSubject, kAng);
  EXPECT_EQ(TPlanIterator(TPlanIterator::kInsert, 1, 0, kMat, kNone, 1, kNone).pairedSubject, kNone);
  EXPECT_EQ(TPlanIterator(TPlanIterator::kRemove, 1, 0, kNone, kNone, 1, 0).pairedSubject, kNone);

  TPlanIterator rm(TPlanIterator::kRemove, 3, 0, kNone, kNone, 1, kLastLesson);
  uint32_t slot;
  uint8_t t, k, u, r, p;
  ASSERT_TRUE(rm.NextExisting(slot, t, k, u, r, p));
  EXPECT_EQ(std::vector<int>({int(slot), t, k, u, r, p}), std::vector<int>({3, 2, 0, kWf, 2, 0}));
  ASSERT_TRUE(rm.NextExisting(slot, t, k, u, r, p));
  EXPECT_EQ(k, 1);
  EXPECT_FALSE(rm.NextExisting(slot, t, k, u, r, p));
  rm.Reset();
  EXPECT_TRUE(rm.NextExisting(slot, t, k, u, r, p));

  ASSERT_TRUE(it.NextNew(slot, t, k, p));
  EXPECT_EQ(std::vector<int>({int(slot), t, k, p}), std::vector<int>({1, 2, 0, 1}));
  EXPECT_FALSE(it.NextNew(slot, t, k, p));
}

// ------------------------------------------------------------ checks, one by one

struct CheckCase {
  const char* name;
  std::function<void()> tweak;  // changes to the school before the transaction
  int mode;
  uint32_t slot;
  uint8_t cls, subject, block, index;
  int result;
  std::vector<Rejection> reports;
};

// Runs one check per case on a fresh copy of the hand school; the timetable
// must come out of every check exactly as it went in.
class HandChecks : public HandSchool {
 protected:
  void Run(const std::vector<CheckCase>& cases, const std::function<int(TPlanIterator&)>& check) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      TearDown();
      SetUp();
      if (c.tweak) c.tweak();
      Plan->Prepare();
      TPlanIterator it(c.mode, c.slot, c.cls, c.subject, kNone, c.block, c.index);
      const std::string before = SchoolDump();
      EXPECT_EQ(check(it), c.result);
      EXPECT_EQ(Rejections(), c.reports);
      EXPECT_EQ(SchoolDump(), before);
    }
  }
};

TEST_F(HandChecks, CheckTeacherClassFree) {
  const std::vector<CheckCase> cases = {
      // 0 for an empty cell, 0 for a free teacher, + insertionCount (1) without removals.
      {"free", nullptr, TPlanIterator::kInsert, 5, 2, kMat, 1, kNone, 1, {}},
      // 4 positions into empty cells with a free teacher: 0 + 4.
      {"wf block", nullptr, TPlanIterator::kInsert, 6, 0, kWf, 2, kNone, 4, {}},
      // Displacing the teacher's lesson in 1a: a warning.
      {"rebuild elsewhere", nullptr, TPlanIterator::kInsert, 0, 1, kMat, 1, kNone, -1, {}},
      // Displacing the class's own single lesson: 1 for its full cell, the score stands.
      {"own lesson", nullptr, TPlanIterator::kInsert, 1, 0, kMat, 1, kNone, 1, {}},
      // Joining ang: 1 for the full cell, Lis free, + 1 new.
      {"joins partner", nullptr, TPlanIterator::kInsert, 1, 0, kNiem, 1, kNone, 2, {}},
      {"class banned",
       [] { SchoolBuilder().ClassBan(2, 5); },
       TPlanIterator::kInsert,
       5,
       2,
       kMat,
       1,
       kNone,
       -2,
       {{5, 2, kNone, 0, vcOddzZakaz, 1, 0}}},
      {"teacher banned",
       [] { SchoolBuilder().TeacherBan(1, 5); },
       TPlanIterator::kInsert,
       5,
       2,
       kMat,
       1,
       kNone,
       -2,
       {{5, 2, kMat, 0, vcNauczZakaz, 1, 0}}},
      // Both: the class's ban is reported.
      {"both banned",
       [] { SchoolBuilder().ClassBan(2, 5).TeacherBan(1, 5); },
       TPlanIterator::kInsert,
       5,
       2,
       kMat,
       1,
       kNone,
       -2,
       {{5, 2, kNone, 0, vcOddzZakaz, 1, 0}}},
      // Lis banned at the second slot of the block: the first position there, offset 1.
      {"ban in the block",
       [] { SchoolBuilder().TeacherBan(2, 7); },
       TPlanIterator::kInsert,
       6,
       0,
       kWf,
       2,
       kNone,
       -2,
       {{7, 0, kWf, 1, vcNauczZakaz, 4, 0}}},
  };
  Run(cases, [](TPlanIterator& it) { return it.CheckTeacherClassFree(); });
}

TEST_F(HandChecks, CheckLocksLooksAtRemovalsAndNewPositions) {
  const std::vector<CheckCase> cases = {
      {"nothing locked", nullptr, TPlanIterator::kRemove, 3, 0, kNone, 1, kLastLesson, 0, {}},
      // 1b is locked at 3: removing wf from 1a would take it from 1b too.
      {"group member locked",
       [] { SchoolBuilder().ClassLock(1, 3); },
       TPlanIterator::kRemove,
       3,
       0,
       kNone,
       1,
       kLastLesson,
       -2,
       {{3, 1, kNone, kNone, vcBlokada, 0, 0}}},
      {"new position locked",
       [] { SchoolBuilder().ClassLock(1, 7); },
       TPlanIterator::kInsert,
       6,
       0,
       kWf,
       2,
       kNone,
       -2,
       {{7, 1, kWf, kNone, vcBlokada, 0, 0}}},
  };
  Run(cases, [](TPlanIterator& it) { return it.CheckLocks(); });
}

TEST_F(HandChecks, ScoreJoin) {
  struct JoinCase {
    const char* name;
    std::function<void()> tweak;
    uint32_t slot;
    uint8_t cls, subject;
    bool joinOnlySplit, strict;
    int result;
    uint8_t flags;
  };
  const JoinCase cases[] = {
      {"empty cell", nullptr, 5, 2, kMat, true, false, 0, 0},
      // niem joins its partner ang: +10.
      {"joins partner", nullptr, 1, 0, kNiem, true, false, 10, 0},
      // mat beside ang while any subjects may join: flag 4, in strict mode dropped.
      {"unwanted join", nullptr, 1, 0, kMat, false, false, 0, vfNieLaczyc},
      {"unwanted join strict", nullptr, 1, 0, kMat, false, true, -2, vfNieLaczyc},
      // ang is in the cell already: nothing lacks it, -2 without a report.
      {"already there", nullptr, 1, 0, kAng, true, false, -2, 0},
      // niem into an empty cell of 1a while ang (Kowal) stands alone at slot 1: flag 8.
      {"partner alone", nullptr, 5, 0, kNiem, true, false, 0, vfDopchnij},
      {"partner alone strict", nullptr, 5, 0, kNiem, true, true, -2, vfDopchnij},
      // The same teacher for both partners: nothing to push.
      {"partner same teacher", [] { Curriculum(0, kNiem, 2, 1); }, 5, 0, kNiem, true, false, 0, 0},
      // 2a has no teacher for niem: nothing to push either.
      {"partner without teacher", nullptr, 5, 2, kAng, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.tweak) c.tweak();
    Plan->Prepare();
    PlanSettings.options.tylkoPrzedmDziel = c.joinOnlySplit;
    Plan->strict = c.strict;
    TPlanIterator it(TPlanIterator::kInsert, c.slot, c.cls, c.subject, kNone, 1, kNone);
    uint8_t flags = 0;
    EXPECT_EQ(it.ScoreJoin(flags), c.result);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(ListaWariantow.Count(), 0u);
  }
}

TEST_F(HandChecks, ScoreWindows) {
  const auto noClassGaps = [](bool on) { return [on] { PlanSettings.options.bezOkienekOddz = on; }; };
  const std::vector<CheckCase> cases = {
      // Removing ang opens 1a's day: 0 gaps before, 1 after; code 5, the class losing a lesson.
      {"class gap on removal",
       noClassGaps(true),
       TPlanIterator::kRemove,
       1,
       0,
       kNone,
       1,
       0,
       -2,
       {{1, 0, kNone, 1, vcOkienkoOddzKas, 0, 1}}},
      // With class gaps allowed it only warns (Kowal's day 0 has no gap either way).
      {"class gap allowed", noClassGaps(false), TPlanIterator::kRemove, 1, 0, kNone, 1, 0, -1, {}},
      // 1b mat at 2: 1b keeps no gap; Nowak teaches at 0 and 2, a gap over his limit 0.
      {"teacher gap",
       nullptr,
       TPlanIterator::kInsert,
       2,
       1,
       kMat,
       1,
       kNone,
       -2,
       {{2, 1, kMat, 1, vcOkienkoNauczWpis, 1, 0}}},
      // Within a limit of 1 (0 windows + 1) it adds nothing.
      {"teacher gap within limit",
       [] { (*Nauczle)[0].gapLimit = 1; },
       TPlanIterator::kInsert,
       2,
       1,
       kMat,
       1,
       kNone,
       0,
       {}},
      // 2a mat at 5 fills the gap of 2a and of Kowal: 10 + 10.
      {"gaps closed", nullptr, TPlanIterator::kInsert, 5, 2, kMat, 1, kNone, 20, {}},
      // 2a mat at 7 leaves 2a's one gap and Kowal's as they are.
      {"gaps kept", nullptr, TPlanIterator::kInsert, 7, 2, kMat, 1, kNone, 0, {}},
      // 1b mat at 6 after mat at 4: a gap for 1b (reported before Nowak's).
      {"class gap on insertion",
       nullptr,
       TPlanIterator::kInsert,
       6,
       1,
       kMat,
       1,
       kNone,
       -2,
       {{6, 1, kMat, 1, vcOkienkoOddzWpis, 1, 0}}},
  };
  Run(cases, [](TPlanIterator& it) { return it.ScoreWindows(); });
}

// One day of five hours, for a teacher losing a lesson.
//   teachers 0 Nowak (limit 0), 1 Kowal; classes 0 1a, 1 1b
//   subjects 0 mat (1a and 1b: Nowak), 1 pol (1a: Kowal)
//   1a: mat pol mat - -; 1b: - mat - - -. Nowak: 1a 1b 1a - -.
class GapSchool : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SchoolBuilder b;
    b.Period(1, 5).Teacher("Nowak", 0).Teacher("Kowal", 0).Class("1a").Class("1b");
    b.Subject("mat").Subject("pol").Cell(0, 0, 3, 0).Cell(1, 0, 2, 0).Cell(0, 1, 2, 1);
    b.Placed(0, 0, 0).Placed(1, 0, 1).Placed(2, 0, 0).Placed(1, 1, 0);
    Plan->Prepare();
  }
};

TEST_F(GapSchool, RemovalOpeningATeacherGapReportsCodeSeven) {
  TPlanIterator it(TPlanIterator::kRemove, 1, 1, kNone, kNone, 1, 0);
  const std::string before = SchoolDump();
  EXPECT_EQ(it.ScoreWindows(), -2);
  EXPECT_EQ(Rejections(), std::vector<Rejection>({{1, 1, kNone, 1, vcOkienkoNauczKas, 0, 1}}));
  EXPECT_EQ(SchoolDump(), before);

  ListaWariantow.Reset(0, 0);
  (*Nauczle)[0].gapLimit = 1;  // 0 windows + 1 is within the limit: no score, no report
  EXPECT_EQ(it.ScoreWindows(), 0);
  EXPECT_EQ(ListaWariantow.Count(), 0u);
}

TEST_F(GapSchool, ClassesAreJudgedBeforeTeachers) {
  // pol for 1a at 4: 1a gains a gap (code 4) and Kowal gains two; the class is reported.
  TPlanIterator it(TPlanIterator::kInsert, 4, 0, 1, kNone, 1, kNone);
  EXPECT_EQ(it.ScoreWindows(), -2);
  EXPECT_EQ(Rejections(), std::vector<Rejection>({{4, 0, 1, 1, vcOkienkoOddzWpis, 1, 0}}));
  // With class gaps allowed the teacher's gap is still forbidden.
  ListaWariantow.Reset(0, 0);
  PlanSettings.options.bezOkienekOddz = false;
  EXPECT_EQ(it.ScoreWindows(), -2);
  EXPECT_EQ(Rejections(), std::vector<Rejection>({{4, 0, 1, 1, vcOkienkoNauczWpis, 1, 0}}));
}

// ------------------------------------------------------------ rooms

TEST_F(HandSchool, RoomChecks) {
  struct RoomCase {
    const char* name;
    uint32_t slot;
    uint8_t cls, subject, block, room;
    int permissions, free;  // results of ScoreRoomPermissions and CheckRoomFree
    std::vector<int32_t> codes;
  };
  const RoomCase cases[] = {
      // 2a may use only s2 (reserved for it first: +3); mat and Kowal may use any room.
      {"2a in s2", 5, 2, kMat, 1, 1, 3, 1, {}},
      {"2a in s1", 5, 2, kMat, 1, 0, -2, 1, {vcNoSalaDlaOddz}},
      // s2 holds 2a at 4.
      {"s2 taken", 4, 0, kNiem, 1, 1, 0, -2, {vcSalaNiedost}},
      // wf may use only the gym (reserved second: +2); both new positions are free there.
      {"wf in gym", 6, 0, kWf, 2, 2, 2, 4, {}},
      {"wf in s1", 6, 0, kWf, 1, 0, -2, 2, {vcNoSalaDlaPrzedm}},
      // mat may use the gym: wf's reservation binds wf only.
      {"mat in gym", 5, 0, kMat, 1, 2, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListaWariantow.Reset(0, 0);
    ListaWariantow.AddVariant(1, c.slot, c.cls, c.subject, c.block, vcAccepted, 0, 1, 0);
    TPlanIterator it(TPlanIterator::kInsert, c.slot, c.cls, c.subject, kNone, c.block, kNone);
    EXPECT_EQ(it.ScoreRoomPermissions(c.room), c.permissions);
    EXPECT_EQ(it.CheckRoomFree(c.room), c.free);
    std::vector<int32_t> codes;
    for (const auto& r : ListaWariantow.variants[0].rooms) codes.push_back(r.code);
    EXPECT_EQ(codes, c.codes);
  }
}

TEST_F(HandSchool, BannedRoomAndTeacherRoomsAreReported) {
  SchoolBuilder().RoomBan(0, 5).Reservation(0, 2, 0,
                                            2);  // s1 banned at 5, and Lis's room (third reservation)
  Plan->Prepare();
  ListaWariantow.AddVariant(1, 5, 0, kMat, 1, vcAccepted, 0, 1, 0);
  TPlanIterator mat(TPlanIterator::kInsert, 5, 0, kMat, kNone, 1, kNone);
  EXPECT_EQ(mat.CheckRoomFree(0), -2);
  // Lis may now use only s1 (+1 for the third reservation), not s2.
  TPlanIterator niem(TPlanIterator::kInsert, 5, 0, kNiem, kNone, 1, kNone);
  EXPECT_EQ(niem.ScoreRoomPermissions(0), 1);
  EXPECT_EQ(niem.ScoreRoomPermissions(1), -2);
  std::vector<int32_t> codes;
  for (const auto& r : ListaWariantow.variants[0].rooms) codes.push_back(r.code);
  EXPECT_EQ(codes, std::vector<int32_t>({vcSalaZakaz, vcNoSalaDlaNaucz}));
}

// ------------------------------------------------------------ the fixed order

struct OrderCase {
  const char* name;
  std::function<void()> tweak;
  uint32_t slot;
  uint8_t cls, subject;
  int result;
  uint8_t flags;
  std::vector<Rejection> reports;
};

// 1b mat at 2 is, untouched, forbidden by Nowak's gap (code 6).
void LockOneB() { SchoolBuilder().ClassLock(1, 2); }
void BanOneB() { SchoolBuilder().ClassBan(1, 2); }

const std::vector<OrderCase>& OrderCases() {
  static const std::vector<OrderCase> cases = {
      // Joins come first: ang already in the locked cell gives -2 without any report.
      {"join before locks", [] { SchoolBuilder().ClassLock(0, 1); }, 1, 0, kAng, -2, 0, {}},
      {"locks before gaps and bans",
       [] { LockOneB(), BanOneB(); },
       2,
       1,
       kMat,
       -2,
       0,
       {{2, 1, kMat, kNone, vcBlokada, 0, 0}}},
      {"gaps before bans", BanOneB, 2, 1, kMat, -2, 0, {{2, 1, kMat, 1, vcOkienkoNauczWpis, 1, 0}}},
      {"bans last",
       [] { BanOneB(), (*Nauczle)[0].gapLimit = 1; },
       2,
       1,
       kMat,
       -2,
       0,
       {{2, 1, kNone, 0, vcOddzZakaz, 1, 0}}},
      // Accepted: join 0 + gaps 20 + occupancy 1.
      {"accepted", nullptr, 5, 2, kMat, 21, 0, {}},
      // 1b mat at 6 (after mat at 4), class gaps allowed and Nowak's limit 1:
      // flag 64, the gaps add nothing; occupancy 0 + 0 + 1.
      {"class gap allowed",
       [] { PlanSettings.options.bezOkienekOddz = false, (*Nauczle)[0].gapLimit = 1; },
       6,
       1,
       kMat,
       1,
       vfOkienkoOddz,
       {}},
      // wf for 1b (and 1a) at 2 displaces Lis's niem in 1a: flag 1 and occupancy
      // adds nothing; no cell changes its gaps, nor Lis: 0.
      {"rebuild elsewhere", nullptr, 2, 1, kWf, 0, vfPrzebudowa, {}},
  };
  return cases;
}

TEST_F(HandChecks, ChecksRunInTheirFixedOrderAndOnlyTheFirstReports) {
  for (const auto& c : OrderCases()) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.tweak) c.tweak();
    Plan->Prepare();
    TPlanIterator it(TPlanIterator::kInsert, c.slot, c.cls, c.subject, kNone, 1, kNone);
    uint8_t flags = 0;
    EXPECT_EQ(it.ScoreChecks(flags), c.result);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(Rejections(), c.reports);
  }
}

// The same order on the path the batches take: the cell's candidates in the
// manual choice, with the scope narrowed to the case's subject so that only
// its candidate and reports stand beside the other subjects' scope refusals.
TEST_F(HandChecks, CollectVariantsRunsTheChecksInTheSameOrderByHand) {
  for (const auto& c : OrderCases()) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.tweak) c.tweak();
    Plan->Prepare();
    PlanSettings.options.szczegWOczku = true;
    PlanSettings.options.wpisujSale = false;
    ASSERT_TRUE(PlanSettings.ManualChoice());
    Wsad.SetFromPlanRange(0, 0, uint8_t(Oddzialy->Count() - 1), Dni->totalSlots - 1);
    Wsad.Selection(WsadDimension::Subjects).Fill(false);
    Wsad.Selection(WsadDimension::Subjects).Set(c.subject, true);
    Plan->strict = 0;
    ListaWariantow.Reset(0, 0);
    const std::string before = SchoolDump();
    Plan->CollectVariants(c.slot, c.cls, kNone);
    EXPECT_EQ(SchoolDump(), before);
    std::vector<Rejection> reports;
    std::vector<uint8_t> accepted;
    for (const TPozycjaMenuPrzedm& v : ListaWariantow.variants) {
      if (v.code == vcNoWsadPrzedm || v.code == vcPrzedmPozaProg || v.code == vcProgZrealiz) {
        EXPECT_NE(v.subject, c.subject);
        continue;
      }
      if (v.code != vcAccepted)
        reports.push_back({v.slot, v.cls, v.subject, v.block, v.code, v.written, v.removed});
      else if (v.subject == c.subject && v.slot == c.slot && v.block == 1)
        accepted.push_back(v.flags & (vfOkienkoOddz | vfPrzebudowa));
    }
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(accepted, c.result == -2 ? std::vector<uint8_t>{} : std::vector<uint8_t>{c.flags});
  }
}

// ------------------------------------------------------------ one cell, all candidates

// What the variant generation does with one transaction per subject (block
// length 1): the checks in their order, the candidate, and with rooms wanted
// every room scored by its permissions and its freedom.
void CollectCell(uint32_t slot, uint8_t cls) {
  for (uint8_t s = 0; s < Przedmioty->Count(); ++s) {
    if (Prog->Hours(cls, s) == 0) continue;
    TPlanIterator it(TPlanIterator::kInsert, slot, cls, s, kNone, 1, kNone);
    uint8_t flags = 0;
    const int r = it.ScoreChecks(flags);
    if (r == -2 || (Plan->strict && flags)) continue;
    if (!ListaWariantow.AddVariant(r, slot, cls, s, 1, vcAccepted, flags, uint8_t(it.insertionCount),
                                   uint8_t(it.removalCount)) ||
        !PlanSettings.options.wpisujSale)
      continue;
    for (uint8_t room = 0; room < Sale->Count(); ++room) {
      const int perm = it.ScoreRoomPermissions(room);
      if (perm == -2) continue;
      const int free = it.CheckRoomFree(room);
      if (free == -2) continue;
      ListaWariantow.AddRoomVariant(perm + free, room, vcAccepted, 0);
    }
  }
}

struct Candidate {
  uint8_t subject;
  int32_t code, score;
  uint8_t flags;
  std::vector<TPozycjaMenuSal> rooms;
};

void ExpectCandidates(const std::vector<Candidate>& want) {
  ASSERT_EQ(ListaWariantow.Count(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const TPozycjaMenuPrzedm& v = ListaWariantow.variants[i];
    EXPECT_EQ(v.subject, want[i].subject);
    EXPECT_EQ(v.code, want[i].code);
    EXPECT_EQ(v.score, want[i].score);
    EXPECT_EQ(v.flags, want[i].flags);
    ASSERT_EQ(v.rooms.size(), want[i].rooms.size());
    for (size_t j = 0; j < v.rooms.size(); ++j) {
      EXPECT_EQ(v.rooms[j].room, want[i].rooms[j].room);
      EXPECT_EQ(v.rooms[j].code, want[i].rooms[j].code);
      EXPECT_EQ(v.rooms[j].score, want[i].rooms[j].score);
    }
  }
}

// 1a at slot 5 (day 1, where 1a has nothing), Nowak banned there:
//   mat: Nowak banned: code 0.
//   ang (Kowal): niem (Lis) stands alone at slot 2: flag 8; Kowal's gap at 5
//     closes (+10), occupancy 0 + 1: 11, stored 0 as flagged.
//   niem (Lis): ang (Kowal) stands alone at slot 1: flag 8; 1 + gaps 0: stored 0.
//   wf (1a and 1b, Lis): two empty cells, Lis free: 0 + 2 = 2.
// Rooms: 1a, Kowal and Lis have no reservation (any room), the gym is wf's
// only room (second reservation, +2); one point per free position.
//   ang, niem: s1 1, s2 1, gym 1. wf: s1 and s2 code 17, gym 2 + 2 = 4.
TEST_F(HandSchool, OneCellEveryCandidateByHand) {
  SchoolBuilder().TeacherBan(0, 5);
  Plan->Prepare();
  const TPozycjaMenuSal s1{0, 0, vcAccepted, 1}, s2{1, 0, vcAccepted, 1}, gym{2, 0, vcAccepted, 1};
  const TPozycjaMenuSal notForWf0{0, 0, vcNoSalaDlaPrzedm, -1}, notForWf1{1, 0, vcNoSalaDlaPrzedm, -1};

  // Manual: every rejection listed (all signals on).
  Plan->strict = 0;
  ListaWariantow.Reset(0, 0);
  CollectCell(5, 0);
  ExpectCandidates({{kMat, vcNauczZakaz, -1, 0, {}},
                    {kAng, vcAccepted, 0, vfDopchnij, {s1, s2, gym}},
                    {kNiem, vcAccepted, 0, vfDopchnij, {s1, s2, gym}},
                    {kWf, vcAccepted, 2, 0, {notForWf0, notForWf1, {2, 0, vcAccepted, 4}}}});

  // Automatic: no rejection listed and the flagged candidates dropped; wf wins
  // with its gym: 2 + 4.
  PlanSettings.options.szczegWOczku = false;
  Plan->strict = 1;
  ListaWariantow.Reset(1, 0);
  CollectCell(5, 0);
  ExpectCandidates({{kWf, vcAccepted, 2, 0, {{2, 0, vcAccepted, 4}}}});
  uint32_t slot;
  uint8_t cls, subject, room, block, flags;
  EXPECT_EQ(ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags), 2);
  EXPECT_EQ(std::vector<int>({int(slot), cls, subject, room, block, flags}),
            std::vector<int>({5, 0, kWf, 2, 1, 0}));
}

// 2a at slot 5: mat and ang both close 2a's and Kowal's gaps (20) and take a
// free cell (1): 21 each, and 2a's only room s2 scores 3 + 1 for both. On the
// tie the candidate generated first, mat, wins. Once s2 is also reserved
// (third) for ang, ang's room scores 3 + 1 + 1 and ang wins.
TEST_F(HandSchool, TieGoesToTheFirstGeneratedUntilARoomBreaksIt) {
  PlanSettings.options.szczegWOczku = false;
  Plan->strict = 1;
  ListaWariantow.Reset(1, 0);
  CollectCell(5, 2);
  ExpectCandidates({{kMat, vcAccepted, 21, 0, {{1, 0, vcAccepted, 4}}},
                    {kAng, vcAccepted, 21, 0, {{1, 0, vcAccepted, 4}}}});
  uint32_t slot;
  uint8_t cls, subject, room, block, flags;
  EXPECT_EQ(ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags), 21);
  EXPECT_EQ(subject, kMat);
  EXPECT_EQ(room, 1);

  SchoolBuilder().Reservation(1, 2, 2, kAng);
  Plan->Prepare();
  ListaWariantow.Reset(1, 0);
  CollectCell(5, 2);
  ExpectCandidates({{kMat, vcAccepted, 21, 0, {{1, 0, vcAccepted, 4}}},
                    {kAng, vcAccepted, 21, 0, {{1, 0, vcAccepted, 5}}}});
  EXPECT_EQ(ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags), 21);
  EXPECT_EQ(subject, kAng);
}

// ------------------------------------------------------------ applying

TEST_F(HandSchool, ApplyWritesEveryRecordAndKeepsTheTablesFresh) {
  PlanSettings.options.tylkoPrzedmDziel = true;
  // mat for 1b at 0 with s1: Nowak's lesson in 1a (s1) gives way.
  TPlanIterator it(TPlanIterator::kInsert, 0, 1, kMat, 0, 1, kNone);
  EXPECT_EQ(it.Apply(), 2);
  EXPECT_EQ((*Oddzialy)[0].subjects[0].items.data, std::vector<uint8_t>());
  EXPECT_EQ((*Oddzialy)[1].subjects[0].items.data, std::vector<uint8_t>({kMat}));
  EXPECT_EQ((*Oddzialy)[1].rooms[0].items.data, std::vector<uint8_t>({0}));
  EXPECT_EQ((*Nauczle)[0].dysp[0].items.data, std::vector<uint8_t>({1}));
  EXPECT_EQ((*Sale)[0].dysp[0].items.data, std::vector<uint8_t>({1}));
  EXPECT_PLAN_INVARIANTS(*Plan);

  // niem joins ang in 1a at 1 without a room.
  EXPECT_EQ(TPlanIterator(TPlanIterator::kInsert, 1, 0, kNiem, kNone, 1, kNone).Apply(), 1);
  EXPECT_EQ((*Oddzialy)[0].subjects[1].items.data, std::vector<uint8_t>({kAng, kNiem}));
  EXPECT_EQ((*Oddzialy)[0].rooms[1].items.data, std::vector<uint8_t>({kNone, kNone}));
  EXPECT_PLAN_INVARIANTS(*Plan);

  // A block of wf for the group in the gym: 4 positions.
  EXPECT_EQ(TPlanIterator(TPlanIterator::kInsert, 6, 0, kWf, 2, 2, kNone).Apply(), 4);
  EXPECT_EQ((*Sale)[2].dysp[7].items.data, std::vector<uint8_t>({0, 1}));
  EXPECT_EQ((*Nauczle)[2].dysp[6].items.data, std::vector<uint8_t>({0, 1}));
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(HandSchool, RoomChangeOfAGroupCountsTwicePerLessonAndRemovalTakesTheGroup) {
  TPlanIterator rooms(TPlanIterator::kRoomChange, 3, 1, kWf, 0, 1, kLastLesson);
  EXPECT_EQ(rooms.ApplyRoom(), 4);
  EXPECT_EQ((*Oddzialy)[0].rooms[3].items.data, std::vector<uint8_t>({0}));
  EXPECT_EQ((*Oddzialy)[1].rooms[3].items.data, std::vector<uint8_t>({0}));
  EXPECT_TRUE((*Sale)[2].dysp[3].items.data.empty());
  EXPECT_EQ((*Sale)[0].dysp[3].items.data, std::vector<uint8_t>({1, 0}));
  EXPECT_PLAN_INVARIANTS(*Plan);

  // Without a room: the lessons lose theirs.
  EXPECT_EQ(TPlanIterator(TPlanIterator::kRoomChange, 3, 0, kWf, kNone, 1, 0).ApplyRoom(), 4);
  EXPECT_TRUE((*Sale)[0].dysp[3].items.data.empty());
  EXPECT_EQ((*Oddzialy)[1].rooms[3].items.data, std::vector<uint8_t>({kNone}));
  EXPECT_PLAN_INVARIANTS(*Plan);

  const int64_t left = Plan->hoursLeft;
  EXPECT_EQ(TPlanIterator(TPlanIterator::kRemove, 3, 0, kNone, kNone, 1, kLastLesson).RemoveExisting(), 2);
  EXPECT_TRUE((*Oddzialy)[1].subjects[3].items.data.empty());
  EXPECT_TRUE((*Nauczle)[2].dysp[3].items.data.empty());
  EXPECT_EQ(Plan->hoursLeft, left + 2);
  EXPECT_FALSE(Plan->SubjectOnDay(0, kWf, 0));
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(HandSchool, RemovalOfTheMiddleLessonWarnsOrIsForbiddenByTheGapOption) {
  // ang between mat and niem in 1a.
  TPlanIterator it(TPlanIterator::kRemove, 1, 0, kNone, kNone, 1, 0);
  EXPECT_EQ(it.ScoreWindows(), -2);
  PlanSettings.options.bezOkienekOddz = false;
  EXPECT_EQ(it.ScoreWindows(), -1);
  EXPECT_EQ(it.RemoveExisting(), 1);
  EXPECT_EQ(Plan->teacherWindows[1], 1u);
  EXPECT_PLAN_INVARIANTS(*Plan);
}

// ------------------------------------------------------------ mended faults

// wf is taught to 1a and 1b together, but 1b's cell names no teacher; a
// lesson of 1b's wf stands at 3 as a file can hold it: in no teacher's list.
class TeacherlessMember : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SchoolBuilder b;
    b.Period(1, 4).Teacher("Lis").Teacher("Nowak").Class("1a").Class("1b").Room("gym");
    b.Subject("wf").Subject("mat").Group(0, {0, 1});
    b.Cell(0, 0, 3, 0).Cell(1, 0, 3, kNone).Cell(0, 1, 2, 1).Cell(1, 1, 2, 1);
    b.Lesson(3, 0, 0, 0, 0).Lesson(3, 1, 0, kNone, 0);
    Plan->Prepare();
    ASSERT_PLAN_INVARIANTS(*Plan);
  }
};

TEST_F(TeacherlessMember, TheGroupIsNotOfferedAndItsLessonsMoveWithoutTeacherRecords) {
  EXPECT_FALSE(TPlanIterator::GroupTeachersReal(0, 0));
  EXPECT_FALSE(TPlanIterator::GroupTeachersReal(1, 0));
  EXPECT_TRUE(TPlanIterator::GroupTeachersReal(0, 1));
  EXPECT_FALSE(TPlanIterator::GroupTeachersReal(0, 7));  // no such subject

  // Applied anyway (a manual edit can): Lis gets 1a only, 1b's lesson no teacher.
  TPlanIterator ins(TPlanIterator::kInsert, 2, 1, 0, 0, 1, kNone);
  uint8_t flags = 0;
  EXPECT_EQ(ins.ScoreChecks(flags), 0 + 0 + 2);  // no gaps; two empty cells, Lis free, 2 new
  EXPECT_EQ(ins.ScoreRoomPermissions(0), 0);
  EXPECT_EQ(ins.Apply(), 2);
  EXPECT_EQ((*Nauczle)[0].dysp[2].items.data, std::vector<uint8_t>({0}));
  EXPECT_TRUE((*Nauczle)[1].dysp[2].items.data.empty());
  EXPECT_PLAN_INVARIANTS(*Plan);

  // Room change and removal of the lesson at 3, from the teacherless class.
  EXPECT_EQ(TPlanIterator(TPlanIterator::kRoomChange, 3, 1, 0, kNone, 1, 0).ApplyRoom(), 4);
  EXPECT_PLAN_INVARIANTS(*Plan);
  TPlanIterator rm(TPlanIterator::kRemove, 3, 1, kNone, kNone, 1, kLastLesson);
  EXPECT_EQ(rm.ScoreWindows(), 0);
  EXPECT_EQ(rm.RemoveExisting(), 2);
  EXPECT_TRUE((*Nauczle)[0].dysp[3].items.data.empty());
  EXPECT_PLAN_INVARIANTS(*Plan);
}

// The trial edit of the gap score runs on copies: neither the lists nor the
// records' day buffers are touched, whatever the outcome.
TEST_F(HandSchool, GapScoreLeavesTheRecordsUntouched) {
  struct Trial {
    int mode;
    uint32_t slot;
    uint8_t cls, subject, block, index;
  };
  const Trial trials[] = {{TPlanIterator::kRemove, 1, 0, kNone, 1, 0},
                          {TPlanIterator::kInsert, 2, 1, kMat, 1, kNone},
                          {TPlanIterator::kInsert, 5, 2, kMat, 1, kNone},
                          {TPlanIterator::kInsert, 6, 0, kWf, 2, 0},
                          {TPlanIterator::kInsert, 7, 2, kMat, 1, kNone}};
  for (const bool noClassGaps : {true, false}) {
    PlanSettings.options.bezOkienekOddz = noClassGaps;
    for (const auto& t : trials) {
      SCOPED_TRACE(testing::Message()
                   << "slot " << t.slot << " class " << int(t.cls) << " gaps " << noClassGaps);
      TPlanIterator it(t.mode, t.slot, t.cls, t.subject, kNone, t.block, t.index);
      const std::string before = SchoolDump();
      it.ScoreWindows();
      EXPECT_EQ(SchoolDump(), before);
    }
  }
}

// Indexes from a damaged file: a room list shorter than its subject list, a
// teacher's list naming a class that does not exist, a subject outside the
// list in a cell, a group member outside the class list, a split partner
// outside the subject list, a short lock list.
TEST_F(HandSchool, IndexesFromTheDataAreGuarded) {
  (*Oddzialy)[0].rooms[1].items.data.clear();    // 1a at 1: ang without its room entry
  (*Nauczle)[2].dysp[5].items.Append(200);       // Lis at 5 "teaches" class 200
  (*Oddzialy)[2].subjects[7].items.Append(200);  // 2a at 7: subject 200
  (*Oddzialy)[2].rooms[7].items.Append(kNone);
  (*Przedmioty)[kMat].groups.groups.push_back(TUCharWektor(2, 0));
  (*Przedmioty)[kMat].groups.groups.back().data = {2, 240};  // 2a with class 240 for mat
  (*Przedmioty)[kWf].splitWith = 99;
  (*Oddzialy)[1].lockedCells.data.resize(2);
  Plan->Prepare();

  TPlanIterator niem(TPlanIterator::kInsert, 1, 0, kNiem, 0, 1, kNone);
  EXPECT_EQ(niem.Apply(), 1);
  EXPECT_EQ((*Oddzialy)[0].subjects[1].items.data, std::vector<uint8_t>({kAng, kNiem}));
  EXPECT_EQ((*Oddzialy)[0].rooms[1].items.data, std::vector<uint8_t>({kNone, 0}));

  TPlanIterator wf(TPlanIterator::kInsert, 5, 0, kWf, kNone, 1, kNone);
  EXPECT_EQ(wf.pairedSubject, kNone);
  EXPECT_EQ(wf.removalCount, 0u);
  EXPECT_EQ(wf.CheckLocks(), 0);
  uint8_t flags = 0;
  EXPECT_GE(wf.ScoreChecks(flags), 0);
  EXPECT_EQ(wf.Apply(), 2);
  EXPECT_EQ((*Nauczle)[2].dysp[5].items.data, std::vector<uint8_t>({200, 0, 1}));

  TPlanIterator mat(TPlanIterator::kInsert, 5, 2, kMat, 200, 1, kNone);  // room 200: none
  EXPECT_EQ(mat.insertions, Poz({{2, 0, 0}}));
  EXPECT_EQ(mat.Apply(), 1);
  EXPECT_EQ((*Oddzialy)[2].rooms[5].items.data, std::vector<uint8_t>({kNone}));

  TPlanIterator odd(TPlanIterator::kRemove, 7, 2, kNone, kNone, 1, 0);
  EXPECT_EQ(odd.removals, Poz({{2, 0, 0}}));
  EXPECT_EQ(odd.RemoveExisting(), 1);
  EXPECT_TRUE((*Oddzialy)[2].subjects[7].items.data.empty());

  (*Nauczle)[2].dysp[5].items.RemoveLast(200);
  EXPECT_PLAN_INVARIANTS(*Plan);
}

// ------------------------------------------------------------ a randomised sequence

// A medium school: 5 days (32 slots), 12 teachers, 9 classes, 7 rooms, 10
// subjects with two split pairs and three joint groups (one of them with a
// member without a teacher), bans, locks, gap limits and room reservations
// (one of a kind that does not exist, one naming a deleted teacher).
class MediumSchool : public EngineTest {
 public:
  std::mt19937 rng{20011012};
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : uint32_t(rng() % n); }  // the same on every library

  void SetUp() override {
    EngineTest::SetUp();
    SchoolBuilder b;
    b.Period({7, 7, 6, 7, 5});
    for (int t = 0; t < 12; ++t) b.Teacher("t", int32_t(Below(4)));
    for (int k = 0; k < 9; ++k) b.Class("k");
    for (int r = 0; r < 7; ++r) b.Room("r");
    for (uint8_t s = 0; s < 10; ++s) {
      const uint8_t partner = s == 1 ? 2 : s == 2 ? 1 : s == 6 ? 7 : s == 7 ? 6 : kNone;
      b.Subject("s", partner);
    }
    b.Group(3, {0, 1, 2}).Group(8, {3, 4}).Group(1, {5, 6});
    for (uint8_t k = 0; k < 9; ++k)
      for (uint8_t s = 0; s < 10; ++s)
        if (Below(10) < 7) b.Cell(k, s, uint8_t(1 + Below(4)), Below(20) == 0 ? kNone : uint8_t(Below(12)));
    // The groups' members share their teacher, but class 4 has none for subject 8.
    for (auto [s, members] :
         {std::pair<uint8_t, std::vector<uint8_t>>{3, {0, 1, 2}}, {8, {3, 4}}, {1, {5, 6}}})
      for (uint8_t k : members) b.Cell(k, s, 3, uint8_t(s + 1));
    b.Cell(4, 8, 3, kNone);
    b.Reservation(0, 0, 0, 3).Reservation(1, 0, 1, 2).Reservation(2, 1, 2, 5).Reservation(3, 0, 7, 1);
    b.Reservation(4, 2, 0, kNone);
    const uint32_t S = Dni->totalSlots;
    for (uint32_t s = 0; s < S; ++s) {
      if (Below(30) == 0) b.ClassBan(uint8_t(Below(9)), s);
      if (Below(20) == 0) b.TeacherBan(uint8_t(Below(12)), s);
      if (Below(30) == 0) b.RoomBan(uint8_t(Below(7)), s);
      if (Below(40) == 0) b.ClassLock(uint8_t(Below(9)), s);
    }
    Plan->Prepare();
    ASSERT_PLAN_INVARIANTS(*Plan);
  }

  // A slot whose block of `length` stays within its day, or kNoSlot.
  uint32_t BlockStart(uint32_t length) {
    const uint32_t s = Below(Dni->totalSlots);
    uint32_t first, end;
    Dni->DaySlotRange(s, first, end);
    return s + length <= end ? s : kNoSlot;
  }
};

// Random placements, removals and room changes over whatever school is loaded;
// the invariants must hold after every one of them.
void RunRandomSequence(MediumSchool& t, int steps, int minWritten, int minRemoved, int minRooms) {
  auto Below = [&t](uint32_t n) { return t.Below(n); };
  const uint32_t classes = Oddzialy->Count(), subjects = Przedmioty->Count(), rooms = Sale->Count();
  int written = 0, removed = 0, roomsChanged = 0;
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    PlanSettings.options.tylkoPrzedmDziel = Below(3) != 0;
    PlanSettings.options.bezOkienekOddz = Below(2) != 0;
    Plan->strict = uint8_t(Below(2));
    ListaWariantow.Reset(0, 0);
    ListaWariantow.AddVariant(1, 0, 0, 0, 1, vcAccepted, 0, 1, 0);  // rooms reported go here
    const uint8_t cls = uint8_t(Below(classes));
    const uint8_t room = Below(3) == 0 ? kNone : uint8_t(Below(rooms));
    const uint32_t op = Below(20);
    std::unique_ptr<TPlanIterator> it;
    if (op < 12) {
      const uint8_t length = uint8_t(1 + Below(2));
      const uint32_t slot = t.BlockStart(length);
      const uint8_t subject = uint8_t(Below(subjects));
      if (slot == kNoSlot || Prog->Hours(cls, subject) == 0) continue;
      const uint8_t index = Below(5) == 0 ? uint8_t(Below(3)) : kNone;
      it = std::make_unique<TPlanIterator>(TPlanIterator::kInsert, slot, cls, subject, room, length, index);
    } else {
      const uint32_t slot = Below(Dni->totalSlots);
      const uint8_t index = Below(3) == 0 ? uint8_t(Below(3)) : kLastLesson;
      const uint8_t subject = (*Oddzialy)[cls].subjects[slot].items.data.empty()
                                  ? kNone
                                  : (*Oddzialy)[cls].subjects[slot].items.data.back();
      it = std::make_unique<TPlanIterator>(op < 17 ? TPlanIterator::kRemove : TPlanIterator::kRoomChange,
                                           slot, cls, op < 17 ? kNone : subject, room, 1, index);
    }

    // Checking changes nothing.
    const std::string before = SchoolDump();
    uint8_t flags = 0;
    it->ScoreChecks(flags);
    it->CheckLocks();
    it->ScoreWindows();
    for (uint8_t r = 0; r < rooms; r += 3) {
      it->ScoreRoomPermissions(r);
      it->CheckRoomFree(r);
    }
    ASSERT_EQ(SchoolDump(), before);

    if (it->Mode() == TPlanIterator::kInsert) {
      const int n = it->Apply();
      EXPECT_EQ(n, int(it->insertionCount + it->removalCount));
      written += int(it->insertionCount);
      removed += int(it->removalCount);
    } else if (it->Mode() == TPlanIterator::kRemove) {
      removed += it->RemoveExisting();
    } else {
      const int n = it->ApplyRoom();
      EXPECT_EQ(n, int(2 * it->insertionCount));
      roomsChanged += n / 2;
    }
    ASSERT_PLAN_INVARIANTS(*Plan);
  }
  // The sequence did real work: lessons placed, displaced and given rooms.
  EXPECT_GT(written, minWritten);
  EXPECT_GT(removed, minRemoved);
  EXPECT_GT(roomsChanged, minRooms);
}

TEST_F(MediumSchool, EveryApplyRemoveAndRoomChangeKeepsTheInvariants) {
  RunRandomSequence(*this, 400, 150, 40, 10);
}

// The same on the generator's medium school (30 classes, 60 teachers, 35 rooms).
class GeneratedMediumSchool : public MediumSchool {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GenerateSchool(SchoolProfile::medium, 7);
    Plan->Prepare();
    ASSERT_PLAN_INVARIANTS(*Plan);
  }
};

TEST_F(GeneratedMediumSchool, EveryApplyRemoveAndRoomChangeKeepsTheInvariants) {
  ASSERT_EQ(Oddzialy->Count(), 30u);
  RunRandomSequence(*this, 600, 100, 20, 5);
}

}  // namespace
