// The planning tables on small schools whose every entry is worked out by
// hand, the queries over them and their freshness against the data.
#include "engine/plan.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "curriculum.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

class PlanTest : public SchoolTest {
 protected:
  std::unique_ptr<TPlan> plan = std::make_unique<TPlan>();
};

// Three days of four hours (slots 0-3, 4-7, 8-11).
//   teachers: 0 Nowak, 1 Kowal (banned all of day 2)
//   classes:  0 1a, 1 1b, 2 1c (banned all of day 0)
//   rooms:    0 reserved for teacher 0; 1 for class 2 and subject 1;
//             2 for subject 2, plus a deleted teacher and a bad kind; 3 free
//   subjects: 0 mat (classes 0+1 together), 1 pol, 2 wf (classes 1+2), 3 rel
//   curriculum (hours, teacher): 1a mat 4 T0, pol 3 T1, rel 1 T1;
//     1b mat 4 T0, wf 2 T1; 1c pol 5 none, wf 2 T1
//   placed: slot 0 mat 1a+1b (T0); slot 2 pol 1a (T1); slot 3 mat 1a (T0);
//     slots 5 and 7 wf 1b+1c (T1); slot 8 pol 1c (no teacher)
class HandSchoolTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    SchoolBuilder b;
    b.Period(3, 4).Teacher("Nowak").Teacher("Kowal").Class("1a").Class("1b").Class("1c");
    b.Room("101").Room("102").Room("gim").Room("aula");
    const uint8_t mat = AddSubject("mat"), pol = AddSubject("pol"), wf = AddSubject("wf"),
                  rel = AddSubject("rel");
    Curriculum(0, mat, 4, 0);
    Curriculum(0, pol, 3, 1);
    Curriculum(0, rel, 1, 1);
    Curriculum(1, mat, 4, 0);
    Curriculum(1, wf, 2, 1);
    Curriculum(2, pol, 5, kNone);
    Curriculum(2, wf, 2, 1);
    Group(mat, {0, 1});
    Group(wf, {1, 2});
    Reserve(0, 0, 0, 0);
    Reserve(1, 0, 1, 2);
    Reserve(1, 2, 2, pol);
    Reserve(2, 0, 0, kNone);  // its teacher was deleted
    Reserve(2, 1, 7, 0);      // no such kind
    Reserve(2, 2, 2, wf);
    b.Lesson(0, 0, mat, 0, 0).Lesson(0, 1, mat, 0, 0);
    b.Lesson(2, 0, pol, 1, 1).Lesson(3, 0, mat, 0);
    b.Lesson(5, 1, wf, 1, 2).Lesson(5, 2, wf, 1, 2).Lesson(7, 1, wf, 1).Lesson(7, 2, wf, 1);
    b.Lesson(8, 2, pol, kNone);
    for (uint32_t s = 8; s < 12; ++s) b.TeacherBan(1, s);
    for (uint32_t s = 0; s < 4; ++s) b.ClassBan(2, s);
    plan->Prepare();
  }
};

TEST_F(HandSchoolTest, TotalsAndClassCounters) {
  EXPECT_EQ(plan->totalHours, 21u);
  EXPECT_EQ(plan->hoursLeft, 12);
  struct Row {
    uint32_t required, placed, dayMax;
    std::vector<uint32_t> perSubject, perDay;
  };
  const Row rows[] = {
      {8, 3, 3, {2, 1, 0, 0}, {3, 0, 0}},  // 8 hours over 3 days: 3
      {6, 3, 2, {1, 0, 2, 0}, {1, 2, 0}},  // 6 over 3: 2
      {7, 3, 4, {0, 1, 2, 0}, {0, 2, 1}},  // day 0 banned: 7 over 2
  };
  for (uint32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(plan->classHoursRequired[k], rows[k].required);
    EXPECT_EQ(plan->classHoursPlaced[k], rows[k].placed);
    EXPECT_EQ(plan->classDayMax[k], rows[k].dayMax);
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(plan->classSubjectPlaced[k][s], rows[k].perSubject[s]) << s;
    for (uint32_t d = 0; d < 3; ++d) EXPECT_EQ(plan->ClassDayLessons(k, d), rows[k].perDay[d]) << d;
  }
}

TEST_F(HandSchoolTest, TeacherCounters) {
  // Kowal teaches wf to 1b and 1c together: 4 hours counted per class, 2 for
  // the daily ceiling; with pol 3 and rel 1 that is 6 over 2 available days.
  struct Row {
    uint32_t required, placed, windows, dayMax;
    std::vector<uint32_t> perDay;
  };
  const Row rows[] = {
      {8, 3, 2, 2, {2, 0, 0}},  // mat 4 + 4, group once: 4 over 3 days; slots 0 and 3: 2 windows
      {8, 5, 1, 3, {1, 2, 0}},  // slots 5 and 7: 1 window
  };
  for (uint32_t t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(plan->teacherHoursRequired[t], rows[t].required);
    EXPECT_EQ(plan->teacherHoursPlaced[t], rows[t].placed);
    EXPECT_EQ(plan->teacherWindows[t], rows[t].windows);
    EXPECT_EQ(plan->teacherDayMax[t], rows[t].dayMax);
    for (uint32_t d = 0; d < 3; ++d) EXPECT_EQ(plan->TeacherDayLessons(t, d), rows[t].perDay[d]) << d;
  }
}

TEST_F(HandSchoolTest, JointClassesPutTheClassFirst) {
  struct Case {
    uint8_t cls, subject;
    std::vector<uint8_t> group;
  };
  const Case cases[] = {
      {0, 0, {0, 1}}, {1, 0, {1, 0}}, {2, 0, {2}}, {1, 2, {1, 2}}, {2, 2, {2, 1}}, {0, 2, {0}}, {2, 1, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.cls) << "/" << int(c.subject));
    EXPECT_EQ(plan->JointClasses(c.cls, c.subject).data, c.group);
  }
}

TEST_F(HandSchoolTest, SubjectDaysMarkEveryDayWithALesson) {
  std::vector<std::vector<std::vector<bool>>> expected = {
      {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
  };
  for (uint32_t k = 0; k < 3; ++k)
    for (uint32_t s = 0; s < 4; ++s)
      for (uint32_t d = 0; d < 3; ++d)
        EXPECT_EQ(plan->SubjectOnDay(k, s, d), expected[k][s][d]) << k << "/" << s << "/" << d;
}

TEST_F(HandSchoolTest, RoomPermissionsFollowTheReservations) {
  // [kind][room]: the resources admitted. Teacher 0 is reserved by room 0
  // only; the deleted teacher and the bad kind in room 2 grant nothing.
  const std::vector<std::vector<std::vector<uint32_t>>> admitted = {
      {{0, 1}, {1}, {1}, {1}},
      {{0, 1}, {0, 1, 2}, {0, 1}, {0, 1}},
      {{0, 3}, {0, 1, 3}, {0, 2, 3}, {0, 3}},
  };
  const uint32_t sizes[] = {2, 3, 4};
  for (uint32_t kind = 0; kind < 3; ++kind)
    for (uint32_t r = 0; r < 4; ++r) {
      std::vector<uint32_t> got;
      for (uint32_t i = 0; i < sizes[kind]; ++i)
        if (plan->RoomAllows(IndexKind(kind), r, i)) got.push_back(i);
      EXPECT_EQ(got, admitted[kind][r]) << "kind " << kind << " room " << r;
    }
  EXPECT_EQ(plan->CountRoomsFor(1, 0, 3), 4);  // nobody reserved
  EXPECT_EQ(plan->CountRoomsFor(0, 2, 0), 0);  // teacher 0 only in room 0, class 2 only in room 1
  EXPECT_EQ(plan->CountRoomsFor(1, 1, 2), 1);
}

TEST_F(HandSchoolTest, UsableRoomsCountOnlyCellsWithHoursAndATeacher) {
  const std::vector<std::vector<uint32_t>> expected = {
      {1, 1, 0, 4},  // mat: room 0; pol: room 1; rel: every room
      {1, 0, 1, 0},  // wf: room 2
      {0, 0, 0, 0},  // pol has no teacher; wf needs room 2, the class room 1
  };
  for (uint32_t k = 0; k < 3; ++k)
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(plan->UsableRooms(k, s), expected[k][s]) << k << "/" << s;
  EXPECT_EQ(plan->usableRoomsMax, 4);
}

TEST_F(HandSchoolTest, CollectTeachersAppendsRealTeachersOfTheListedClasses) {
  TUCharWektor classes, teachers;
  classes.data = {1, 2};
  teachers.Append(9);  // not emptied first
  EXPECT_EQ(plan->CollectTeachers(2, classes, teachers, false), 2);
  EXPECT_EQ(teachers.data, (std::vector<uint8_t>{9, 1, 1}));
  teachers.data.clear();
  EXPECT_EQ(plan->CollectTeachers(2, classes, teachers, true), 2);
  EXPECT_EQ(teachers.data, (std::vector<uint8_t>{1}));
  classes.data = {2, 0};  // pol of 1c has no teacher
  teachers.data.clear();
  EXPECT_EQ(plan->CollectTeachers(1, classes, teachers, true), 2);
  EXPECT_EQ(teachers.data, (std::vector<uint8_t>{1}));
}

TEST_F(PlanTest, ReservingATeacherRestrictsThemToTheirRooms) {
  SchoolBuilder().Period(1, 2).Teacher("A").Teacher("B").Class("1a").Room("r0").Room("r1").Room("r2");
  plan->Prepare();
  for (uint32_t r = 0; r < 3; ++r) EXPECT_TRUE(plan->RoomAllows(IndexKind::Teacher, r, 0)) << r;
  Reserve(2, 1, 0, 0);
  plan->Prepare();
  EXPECT_FALSE(plan->RoomAllows(IndexKind::Teacher, 0, 0));
  EXPECT_FALSE(plan->RoomAllows(IndexKind::Teacher, 1, 0));
  EXPECT_TRUE(plan->RoomAllows(IndexKind::Teacher, 2, 0));
  for (uint32_t r = 0; r < 3; ++r) EXPECT_TRUE(plan->RoomAllows(IndexKind::Teacher, r, 1)) << r;
}

TEST_F(PlanTest, DailyCeilings) {
  // Classes: 0 every hour banned, 1 no curriculum hours, 2 7 hours over 3
  // days, 3 6 hours over 3 days, 4 with one day left free.
  SchoolBuilder b;
  b.Period(3, 2).Teacher("A").Class("0").Class("1").Class("2").Class("3").Class("4");
  const uint8_t s = AddSubject("x");
  Curriculum(0, s, 5, 0);
  Curriculum(2, s, 7, 0);
  Curriculum(3, s, 6, 0);
  Curriculum(4, s, 7, 0);
  for (uint32_t slot = 0; slot < 6; ++slot) b.ClassBan(0, slot);
  for (uint32_t slot = 0; slot < 4; ++slot) b.ClassBan(4, slot);
  b.ClassBan(4, 5);  // one hour of the last day stays free: the day counts
  plan->Prepare();
  const uint32_t expected[] = {5, 0, 3, 2, 7};
  for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(plan->classDayMax[k], expected[k]) << k;
}

TEST_F(PlanTest, ADayWithoutHoursCountsNoLessons) {
  SchoolBuilder b;
  b.Period({2, 0, 2}).Teacher("A").Class("1a");
  const uint8_t s = AddSubject("x");
  Curriculum(0, s, 4, 0);
  b.Lesson(0, 0, s, 0).Lesson(2, 0, s, 0).Lesson(3, 0, s, 0);
  plan->Prepare();
  const uint32_t perDay[] = {1, 0, 2};
  for (uint32_t d = 0; d < 3; ++d) {
    EXPECT_EQ(plan->ClassDayLessons(0, d), perDay[d]) << d;
    EXPECT_EQ(plan->TeacherDayLessons(0, d), perDay[d]) << d;
    EXPECT_EQ(plan->SubjectOnDay(0, s, d), perDay[d] > 0) << d;
  }
  EXPECT_EQ(plan->classDayMax[0], 2u);  // 4 hours over the two days that have hours
}

TEST_F(PlanTest, CountersHoldMoreThanAByte) {
  // 300 lessons of one subject, two subjects of 200 hours for one teacher.
  SchoolBuilder b;
  b.Period(30, 10).Teacher("A").Class("1a").Class("1b");
  const uint8_t x = AddSubject("x"), y = AddSubject("y");
  Curriculum(0, x, 200, 0);
  Curriculum(1, y, 200, 0);
  for (uint32_t slot = 0; slot < 300; ++slot) b.Lesson(slot, 0, x, 0);
  for (uint32_t slot = 0; slot < 299; ++slot) b.TeacherBan(0, slot);  // one available day
  plan->Prepare();
  EXPECT_EQ(plan->classSubjectPlaced[0][x], 300u);
  EXPECT_EQ(plan->classHoursPlaced[0], 300u);
  EXPECT_EQ(plan->teacherHoursPlaced[0], 300u);
  EXPECT_EQ(plan->teacherHoursRequired[0], 400u);
  EXPECT_EQ(plan->teacherDayMax[0], 400u);
  EXPECT_EQ(plan->hoursLeft, 400 - 300);
  // More placed than the curriculum asks for: the hours left go below 0.
  Curriculum(1, y, 0, 0);
  plan->Prepare();
  EXPECT_EQ(plan->hoursLeft, 200 - 300);
}

TEST_F(PlanTest, ResolveIndexAndLessonAt) {
  SchoolBuilder b;
  b.Period(1, 2).Teacher("A").Class("1a").Room("r0").Room("r1");
  b.Lesson(0, 0, 4, 0, 1).Lesson(0, 0, 5, 0, kNone).Lesson(0, 0, 6, 0, 0);
  struct Case {
    uint32_t slot;
    uint8_t index, resolved, subject, room;
  };
  const Case cases[] = {
      {0, kNone, 3, kNone, kNone},
      {0, kLastLesson, 2, 6, 0},
      {0, 1, 1, 5, kNone},
      {0, 0, 0, 4, 1},
      {0, 7, 3, kNone, kNone},
      {1, kNone, 0, kNone, kNone},
      {1, kLastLesson, 0, kNone, kNone},
      {1, 5, 0, kNone, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " index " << int(c.index));
    EXPECT_EQ(plan->ResolveIndex(c.slot, 0, c.index), c.resolved);
    uint8_t subject = 0, room = 0;
    plan->GetLessonAt(c.slot, 0, c.index, subject, room);
    EXPECT_EQ(subject, c.subject);
    EXPECT_EQ(room, c.room);
  }
  // Outside the class list or the period: an empty cell.
  uint8_t subject = 0, room = 0;
  plan->GetLessonAt(0, 3, kLastLesson, subject, room);
  EXPECT_EQ(subject, kNone);
  EXPECT_EQ(plan->ResolveIndex(99, 0, kNone), 0);
}

TEST_F(PlanTest, ReadsOutsideTheTablesAnswerNothing) {
  SchoolBuilder().Period(2, 2).Teacher("A").Class("1a").Room("r");
  const uint8_t s = AddSubject("x");
  SchoolBuilder().Lesson(0, 0, s, 0);
  plan->Prepare();
  ASSERT_TRUE(plan->SubjectOnDay(0, s, 0));
  EXPECT_FALSE(plan->SubjectOnDay(0, s, 2));  // beyond the period's days
  EXPECT_FALSE(plan->SubjectOnDay(kNone, s, 0));
  EXPECT_FALSE(plan->RoomAllows(IndexKind::Teacher, kNone, 0));
  EXPECT_FALSE(plan->RoomAllows(IndexKind::Room, 0, 0));
  EXPECT_FALSE(plan->RoomAllows(IndexKind::Teacher, 0, kNone));
  EXPECT_TRUE(plan->JointClasses(kNone, 0).data.empty());
  EXPECT_TRUE(plan->JointClasses(1, 0).data.empty());  // no such class
  EXPECT_EQ(plan->ClassDayLessons(1, 0), 0u);
  EXPECT_EQ(plan->TeacherDayLessons(0, 5), 0u);
  EXPECT_EQ(plan->UsableRooms(0, 1), 0u);
  EXPECT_EQ(plan->ClassSubjectPlaced(kNone, 0), 0u);
}

TEST_F(PlanTest, DamagedGroupsAndShortRowsStayInsideTheLists) {
  SchoolBuilder().Period(1, 2).Teacher("A").Class("1a").Class("1b");
  const uint8_t s = AddSubject("x");
  Group(s, {0, 7, 1});                   // 7 is no class
  (*Przedmioty)[s].row.cells.resize(1);  // a row shorter than the class list
  Curriculum(0, s, 2, 0);
  plan->Prepare();
  EXPECT_EQ(plan->JointClasses(0, s).data, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(plan->classHoursRequired[0], 2u);
  EXPECT_EQ(plan->classHoursRequired[1], 0u);
}

// ------------------------------------------------------------ freshness

TEST_F(PlanTest, ADataOperationMakesTheTablesStaleAndEnsureFreshRebuilds) {
  SchoolBuilder().Period(2, 3).Teacher("A").Class("1a");
  EXPECT_FALSE(plan->IsFresh());  // never prepared
  plan->Prepare();
  EXPECT_TRUE(plan->IsFresh());
  plan->EnsureFresh();
  EXPECT_EQ(plan->PreparedGeneration(), DataGeneration());

  Oddzialy->InsertClass(1);
  EXPECT_FALSE(plan->IsFresh());
  plan->EnsureFresh();
  EXPECT_TRUE(plan->IsFresh());
  EXPECT_EQ(plan->ClassCount(), 2u);

  Dni->AddDay();
  plan->EnsureFresh();
  EXPECT_EQ(plan->DayCount(), 3u);
  EXPECT_EQ(plan->classDayLessons.Height(), 3u);
}

TEST_F(PlanTest, TheEnginesOwnWritesKeepFreshTablesFresh) {
  SchoolBuilder b;
  b.Period(1, 3).Teacher("A").Class("1a");
  const uint8_t s = AddSubject("x");
  Curriculum(0, s, 3, 0);
  plan->Prepare();
  {
    TPlan::OwnWrites own(*plan);
    b.Lesson(1, 0, s, 0);
    BumpDataGeneration();
    EXPECT_TRUE(plan->IsFresh());  // an entry point reached meanwhile rebuilds nothing
    {
      TPlan::OwnWrites inner(*plan);
      BumpDataGeneration();
    }
    plan->NoteLessonWritten(0, 0, s, 1);
  }
  EXPECT_TRUE(plan->IsFresh());
  EXPECT_EQ(plan->PreparedGeneration(), DataGeneration());
  EXPECT_EQ(plan->classSubjectPlaced[0][s], 1u);
  BumpDataGeneration();  // anyone else's write
  EXPECT_FALSE(plan->IsFresh());
}

TEST_F(PlanTest, OwnWritesOnStaleTablesLeaveThemStale) {
  SchoolBuilder().Period(1, 3).Teacher("A").Class("1a");
  plan->Prepare();
  Oddzialy->InsertClass(0);
  {
    TPlan::OwnWrites own(*plan);
    EXPECT_FALSE(plan->IsFresh());
    BumpDataGeneration();
  }
  EXPECT_FALSE(plan->IsFresh());
}

TEST_F(PlanTest, OwnWritesLeftByAnExceptionLeaveTheTablesStale) {
  SchoolBuilder().Period(1, 3).Teacher("A").Class("1a");
  plan->Prepare();
  try {
    TPlan::OwnWrites own(*plan);
    BumpDataGeneration();
    throw std::runtime_error("half done");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(plan->IsFresh());
}

TEST_F(PlanTest, TheProgramsEngineIsCreatedAndDestroyedInOnePlace) {
  CreatePlan();
  ASSERT_NE(Plan, nullptr);
  Plan->Prepare();
  CreatePlan();  // the new-school command: a new, unprepared engine
  EXPECT_NE(Plan, nullptr);
  EXPECT_FALSE(Plan->IsFresh());
  DestroyPlan();
  EXPECT_EQ(Plan, nullptr);
}

}  // namespace
