// Curriculum and assignment: hours and blocks for a class and its group,
// moving placed lessons with the teacher, class orders with merged groups,
// partner subjects and tidying groups after a class goes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Blocks = std::array<uint8_t, 6>;

// Builds schools of three teachers and numbered classes and subjects over a 5-day, 6-hour week and
// checks the curriculum kept as one row of per-class cells per subject: hours, teacher, room and
// six block lengths. Setting hours, blocks or a teacher on one class spreads to every class of its
// group, capped or refused by lessons already placed, and a refused change leaves the dump and
// data generation as they were. Counts taken in one pass are checked against counts per subject,
// merged counts taking a joint group lesson once. Groups are tidied when a class goes, and partner
// subjects stay paired across insertion and deletion.
class SubjectsTest : public SchoolTest {
 protected:
  // `classes` classes, `subjects` subjects, teachers A, B, C, one week of 5 x 6.
  void School(int classes, int subjects) {
    SchoolBuilder b;
    b.Period(5, 6).Teacher("A").Teacher("B").Teacher("C");
    for (int i = 0; i < classes; ++i) b.Class("k");
    for (int i = 0; i < subjects; ++i) b.Subject("p");
  }
  // Cells of a subject's row are indexed by class; the reference lets cases edit a cell directly.
  static TOczkoProg& Cell(uint32_t cls, uint32_t subject) { return (*Przedmioty)[subject].row.cells[cls]; }
  // The classes teacher t has at that slot in the teacher's own plan.
  static Bytes TeacherAt(uint32_t t, uint32_t slot) { return (*Nauczle)[t].dysp[slot].items.data; }
  static std::vector<Bytes> Groups(uint32_t subject) {
    std::vector<Bytes> out;
    for (const auto& g : (*Przedmioty)[subject].groups.groups) out.push_back(g.data);
    return out;
  }
};

// ------------------------------------------------------------------- hours

TEST_F(SubjectsTest, HoursGoToTheWholeGroup) {
  School(6, 1);
  // Classes 0 and 3 form a group for subject 0, so hours set on either reach both.
  SchoolBuilder().Group(0, {0, 3});
  EXPECT_TRUE(Prog->SetHours(3, 0, 4));
  EXPECT_EQ(Prog->Hours(3, 0), 4u);
  EXPECT_EQ(Prog->Hours(0, 0), 4u);
  EXPECT_TRUE(Prog->SetHours(5, 0, 2));
  EXPECT_EQ(Prog->Hours(5, 0), 2u);
  EXPECT_EQ(Prog->Hours(0, 0), 4u);
  // 4 for each of the two group members plus 2 for class 5.
  EXPECT_EQ(Prog->TotalCurriculumHours(), 10u);
  // Changing hours leaves the curriculum's modified flag at 0.
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(SubjectsTest, ZeroHoursClearTheTeacherAndCapTheBlocks) {
  School(2, 1);
  // Class 0 has 6 hours, teacher 1 and no room, with blocks of 3 and 2.
  SchoolBuilder().Cell(0, 0, 6, 1, kNone).Blocks(0, 0, {3, 2, 1, 1, 1, 1});
  // With no hours the teacher goes and every block entry falls back to 1.
  EXPECT_TRUE(Prog->SetHours(0, 0, 0));
  EXPECT_EQ(Prog->Teacher(0, 0), kNone);
  EXPECT_EQ(Cell(0, 0).blocks, (Blocks{1, 1, 1, 1, 1, 1}));
  // Fewer hours cap the blocks without touching the teacher.
  SchoolBuilder().Cell(1, 0, 6, 1, kNone).Blocks(1, 0, {4, 2, 1, 1, 1, 1});
  // Entry 0 may use at most 5 hours less the other block of 2, so its 4 becomes 3; the teacher
  // stays.
  EXPECT_TRUE(Prog->SetHours(1, 0, 5));
  EXPECT_EQ(Cell(1, 0).blocks, (Blocks{3, 2, 1, 1, 1, 1}));
  EXPECT_EQ(Prog->Teacher(1, 0), 1u);
}

// A member of the group with placed lessons must keep them and its teacher:
// the hours of the whole group may not fall below any member's placed count.
TEST_F(SubjectsTest, HoursBelowAnyMembersPlacedLessonsAreRefused) {
  School(4, 1);
  SchoolBuilder b;
  // Class 3 has two lessons placed, at Slot(0, 1) and Slot(2, 4), both with teacher 1.
  b.Group(0, {0, 3}).Cell(0, 0, 3, 1).Cell(3, 0, 3, 1).Placed(Slot(0, 1), 3, 0).Placed(Slot(2, 4), 3, 0);
  const std::string before = SchoolDump();
  const uint64_t generation = DataGeneration();
  for (uint32_t hours : {0u, 1u}) {
    SCOPED_TRACE(hours);
    EXPECT_FALSE(Prog->SetHours(0, 0, hours));  // class 0 itself has nothing placed
    EXPECT_FALSE(Prog->SetHours(3, 0, hours));
    // Each refusal leaves the dump and the data generation unchanged.
    EXPECT_EQ(SchoolDump(), before);
    EXPECT_EQ(DataGeneration(), generation);
  }
  // Two hours equal the placed count, so the group gets them and the lessons stay with teacher 1.
  EXPECT_TRUE(Prog->SetHours(0, 0, 2));
  EXPECT_EQ(Prog->Hours(0, 0), 2u);
  EXPECT_EQ(Prog->Hours(3, 0), 2u);
  EXPECT_EQ(Prog->Teacher(3, 0), 1u);
  EXPECT_EQ(TeacherAt(1, Slot(0, 1)), Bytes{3});
  EXPECT_EQ(TeacherAt(1, Slot(2, 4)), Bytes{3});
}

// ------------------------------------------------------------------ blocks

TEST_F(SubjectsTest, BlockIsCappedByTheFreeHoursOfEveryMember) {
  // The free count is hours less placed less the other entries above 1, and the asked length is
  // capped by it but never set below 1: the first case gives 6 - 2 - 3 = 1, the fourth 8 - 2 - 3 =
  // 3, the sixth 4 - 0 - 0 = 4, which lets the 3 through.
  struct Case {
    const char* name;
    uint8_t hours, placed;
    Blocks blocks;
    uint32_t k, length;
    uint8_t want;
  } const cases[] = {
      {"6 h, 2 placed, 3 in another block: 1 left", 6, 2, {3, 2, 1, 1, 1, 1}, 1, 4, 1},
      {"length 0 means no block", 6, 2, {3, 2, 1, 1, 1, 1}, 1, 0, 1},
      {"negative free count", 4, 3, {3, 1, 1, 1, 1, 1}, 1, 2, 1},
      {"free 3 caps a 4", 8, 2, {3, 1, 1, 1, 1, 1}, 1, 4, 3},
      {"fits", 8, 0, {1, 1, 1, 1, 1, 2}, 0, 4, 4},
      {"its own entry does not count", 4, 0, {4, 1, 1, 1, 1, 1}, 0, 3, 3},
  };
  // Each case starts from a fresh fixture so earlier blocks and lessons do not leak in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    School(2, 1);
    SchoolBuilder b;
    b.Cell(0, 0, c.hours, 0).Blocks(0, 0, c.blocks);
    // One placed lesson per day at hour 0, all of class 0 and subject 0.
    for (uint32_t i = 0; i < c.placed; ++i) b.Placed(Slot(i, 0), 0, 0);
    Prog->SetBlock(0, 0, c.k, c.length);
    Blocks want = c.blocks;
    // Only entry k may change.
    want[c.k] = c.want;
    EXPECT_EQ(Cell(0, 0).blocks, want);
  }
}

TEST_F(SubjectsTest, BlockOfAGroupIsTheSmallestThatFitsAllMembers) {
  School(3, 1);
  SchoolBuilder b;
  // Class 2 has three placed lessons, leaving 6 - 3 = 3 free hours against class 0's 6.
  b.Group(0, {2, 0}).Cell(0, 0, 6).Cell(2, 0, 6).Placed(Slot(0, 0), 2, 0).Placed(Slot(1, 0), 2, 0);
  b.Placed(Slot(2, 0), 2, 0);
  Prog->SetBlock(0, 0, 0, 5);  // class 2 has 3 free hours
  // The smaller cap holds for both members; class 1 is outside the group and keeps 1.
  EXPECT_EQ(Prog->Block(0, 0, 0), 3u);
  EXPECT_EQ(Prog->Block(2, 0, 0), 3u);
  EXPECT_EQ(Prog->Block(1, 0, 0), 1u);
  // CountBlocks counts entries above 1; SumOtherBlocks sums them without entry k, so without entry
  // 1 the 3 remains and without entry 0 nothing does.
  EXPECT_EQ(Prog->CountBlocks(2, 0), 1u);
  EXPECT_EQ(Prog->SumOtherBlocks(2, 0, 1), 3u);
  EXPECT_EQ(Prog->SumOtherBlocks(2, 0, 0), 0u);
}

TEST_F(SubjectsTest, PlacedBlockUsesUpOneEntryOfItsLengthInTheGroup) {
  School(2, 1);
  SchoolBuilder().Group(0, {0, 1}).Cell(0, 0, 8).Cell(1, 0, 8);
  for (uint32_t c : {0u, 1u}) Cell(c, 0).blocks = {3, 2, 2, 1, 1, 1};
  // Arguments are length, class and subject: the first entry of length 2, entry 1, goes back to 1
  // in both group members.
  Prog->ResetBlockOfLength(2, 1, 0);
  for (uint32_t c : {0u, 1u}) EXPECT_EQ(Cell(c, 0).blocks, (Blocks{3, 1, 2, 1, 1, 1})) << c;
  const std::string before = SchoolDump();
  Prog->ResetBlockOfLength(4, 0, 0);  // no entry of that length
  Prog->ResetBlockOfLength(1, 0, 0);  // a single lesson
  // Neither call finds an entry to reset, so nothing changes.
  EXPECT_EQ(SchoolDump(), before);
  Prog->ResetBlockOfLength(2, 0, 0);
  Prog->ResetBlockOfLength(3, 0, 0);
  // Once the second 2 and the 3 are used up no block is left.
  for (uint32_t c : {0u, 1u}) EXPECT_EQ(Cell(c, 0).blocks, (Blocks{1, 1, 1, 1, 1, 1})) << c;
}

// -------------------------------------------------------------- assignment

class AssignmentTest : public SubjectsTest {
 protected:
  // Teacher A (0) teaches subject 0 to classes 0 and 2 (a group) and subject 1
  // to class 0. Class 0: subject 0 at slots 1 and 3, subject 1 at slot 2, and
  // at slot 5 both subjects split, both with A. Class 2: subject 0 at slot 4.
  void SetUp() override {
    SubjectsTest::SetUp();
    School(3, 2);
    SchoolBuilder b;
    b.Group(0, {0, 2}).Cell(0, 0, 3, 0).Cell(2, 0, 3, 0).Cell(0, 1, 2, 0);
    // Placed takes slot, class and subject; slot 5 holds two lessons of class 0, one per subject.
    b.Placed(1, 0, 0).Placed(3, 0, 0).Placed(2, 0, 1).Placed(4, 2, 0).Placed(5, 0, 0).Placed(5, 0, 1);
  }
};

TEST_F(AssignmentTest, NewTeacherTakesTheLessonsOfTheSubjectOnly) {
  // CanChangeTeacher takes teacher, class and subject, while SetTeacher takes class, subject and
  // teacher.
  ASSERT_TRUE(Prog->CanChangeTeacher(1, 0, 0));
  Prog->SetTeacher(0, 0, 1);
  EXPECT_EQ(Prog->Teacher(0, 0), 1u);
  // Class 2 shares the group and gets the new teacher too; subject 1 keeps teacher 0.
  EXPECT_EQ(Prog->Teacher(2, 0), 1u);
  EXPECT_EQ(Prog->Teacher(0, 1), 0u);
  for (uint32_t s : {1u, 3u}) {
    EXPECT_EQ(TeacherAt(0, s), Bytes{}) << s;
    EXPECT_EQ(TeacherAt(1, s), Bytes{0}) << s;
  }
  EXPECT_EQ(TeacherAt(1, 4), Bytes{2});  // the group's other class
  EXPECT_EQ(TeacherAt(0, 2), Bytes{0});  // the other subject stays
  // Of the split slot only the lesson of this subject moves.
  EXPECT_EQ(TeacherAt(0, 5), Bytes{0});
  EXPECT_EQ(TeacherAt(1, 5), Bytes{0});
  // Teacher 0 keeps subject 1 at slots 2 and 5; teacher 1 now has slots 1, 3, 4 and 5.
  EXPECT_EQ(Prog->TeacherPlaced(0, false), 2u);
  EXPECT_EQ(Prog->TeacherPlaced(1, false), 4u);
}

TEST_F(AssignmentTest, CanChangeTeacherOnlyToOneFreeAtEveryLesson) {
  struct Case {
    const char* name;
    void (*prepare)();
    uint32_t teacher, cls, subject;
    bool want;
  } const cases[] = {
      {"free teacher", [] {}, 1, 2, 0, true},
      {"the same teacher", [] {}, 0, 0, 0, true},
      {"no teacher for placed lessons", [] {}, kNone, 0, 0, false},
      {"no teacher, nothing placed", [] { SchoolBuilder().Class("k").Subject("p").Cell(3, 2, 2, 0); }, kNone,
       3, 2, true},
      {"beyond the list", [] {}, 7, 0, 1, false},
      {"busy at a group member's lesson", [] { SchoolBuilder().Lesson(4, 1, 1, 1); }, 1, 0, 0, false},
      {"banned at a lesson", [] { SchoolBuilder().TeacherBan(2, 3); }, 2, 0, 0, false},
      {"banned where the class has another subject", [] { SchoolBuilder().TeacherBan(2, 2); }, 2, 0, 0, true},
      {"old teacher not in the list", [] { Cell(0, 1).teacher = 9; }, 1, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.prepare();
    // The query must change nothing, whatever it answers.
    const std::string before = SchoolDump();
    EXPECT_EQ(Prog->CanChangeTeacher(c.teacher, c.cls, c.subject), c.want);
    EXPECT_EQ(SchoolDump(), before);
  }
}

TEST_F(AssignmentTest, RoomIsSuggestedForOneCellOnly) {
  SchoolBuilder().Room("101").Room("102");
  // Unlike hours and teacher, the room does not spread to class 0, the group's other member.
  Prog->SetRoom(2, 0, 1);
  EXPECT_EQ(Prog->Room(2, 0), 1u);
  EXPECT_EQ(Prog->Room(0, 0), kNone);
}

// ------------------------------------------------------------------ groups

TEST_F(SubjectsTest, GroupOfGivesTheClassFirstThenItsFirstGroup) {
  School(8, 1);
  // Class 4 belongs to two groups; only the first, {1, 4, 6}, is used for it.
  SchoolBuilder().Group(0, {1, 4, 6}).Group(0, {4, 7});
  struct Case {
    uint8_t cls;
    Bytes want;
  } const cases[] = {{4, {4, 1, 6}}, {6, {6, 1, 4}}, {7, {7, 4}}, {2, {2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.cls));
    TUCharWektor list;
    // The starting contents must be replaced, not appended to.
    list.data = {9, 9};
    (*Przedmioty)[0].groups.GroupOf(c.cls, list);
    EXPECT_EQ(list.data, c.want);
    // InGroup holds just when GroupOf finds more than the class itself.
    EXPECT_EQ(Prog->InGroup(c.cls, 0), c.want.size() > 1);
  }
}

TEST_F(SubjectsTest, MergedClassOrderCountsEachGroupOnceThroughItsLargestMember) {
  School(7, 1);
  // Class 5 has the larger hours of the group {2, 5}, so it stands for the group.
  SchoolBuilder().Group(0, {2, 5}).Cell(2, 0, 2).Cell(5, 0, 3);
  auto order = [](bool merge) {
    Prog->StartClassOrder(0, merge);
    Bytes out;
    // NextClass returns false once the order is exhausted.
    for (uint32_t c; Prog->NextClass(c);) out.push_back(uint8_t(c));
    return out;
  };
  // Merged, the group appears once, after the ungrouped classes; unmerged, every class appears in
  // index order.
  EXPECT_EQ(order(true), (Bytes{0, 1, 3, 4, 6, 5}));
  EXPECT_EQ(order(false), (Bytes{0, 1, 2, 3, 4, 5, 6}));
  Cell(5, 0).hours = 2;  // a tie keeps the first member
  EXPECT_EQ(order(true), (Bytes{0, 1, 3, 4, 6, 2}));
}

TEST_F(SubjectsTest, TeacherHoursCountAJointGroupOnceWhenMerged) {
  School(3, 2);
  SchoolBuilder b;
  // Teacher 2 teaches subject 0 to the group {0, 1}, 3 hours each, and subject 1 to class 2 for 4
  // hours; class 2's subject 0 belongs to teacher 1.
  b.Group(0, {0, 1}).Cell(0, 0, 3, 2).Cell(1, 0, 3, 2).Cell(2, 1, 4, 2).Cell(2, 0, 5, 1);
  b.Placed(0, 0, 0).Placed(0, 1, 0).Placed(7, 2, 1);
  // Merged takes the group's 3 hours once, 3 + 4 = 7; unmerged adds both, 3 + 3 + 4 = 10.
  EXPECT_EQ(Prog->TeacherHours(2, true), 7u);
  EXPECT_EQ(Prog->TeacherHours(2, false), 10u);
  // The group's two lessons at slot 0 count once when merged.
  EXPECT_EQ(Prog->TeacherPlaced(2, true), 2u);
  EXPECT_EQ(Prog->TeacherPlaced(2, false), 3u);
  EXPECT_EQ(Prog->TeacherSubjectHours(2, 0, true), 3u);
  EXPECT_EQ(Prog->TeacherSubjectPlaced(2, 1, false), 1u);
}

TEST_F(SubjectsTest, GroupConsistencyComparesTheAskedField) {
  School(4, 1);
  // Groups {0, 1, 0}, {2} and {2, 3}; classes 0 and 1 share hours but not teacher, and class 1
  // gets a different block below.
  SchoolBuilder().Group(0, {0, 1, 0}).Group(0, {2}).Group(0, {2, 3}).Cell(0, 0, 2, 1).Cell(1, 0, 2, 2);
  SchoolBuilder().Cell(2, 0, 2).Cell(3, 0, 3);
  Cell(1, 0).blocks[3] = 2;
  // As the cases show, what 0 compares hours, 1 the teacher and 2 the blocks; a one-member group,
  // a larger what and a group beyond the list all count as consistent.
  struct Case {
    uint32_t group, what;
    bool want;
  } const cases[] = {
      {0, 0, true},  {0, 1, false}, {0, 2, false}, {0, 7, true},  // what 7 checks nothing
      {1, 0, true},                                               // one member
      {2, 0, false}, {2, 2, true},  {9, 0, true},                 // beyond the groups
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " what " << c.what);
    EXPECT_EQ(Prog->GroupConsistent(0, c.group, c.what), c.want);
  }
  EXPECT_FALSE(Prog->AllGroupsSameHours(0));
  // With class 3 at 2 hours, group {2, 3} agrees too.
  Cell(3, 0).hours = 2;
  EXPECT_TRUE(Prog->AllGroupsSameHours(0));
}

// The editing table of the groups window holds 20 groups of 15 classes; the
// tidying after a class deletion has no such limit.
TEST_F(SubjectsTest, ClassDeletionDropsGroupsLeftAloneAndKeepsAllOthers) {
  School(60, 2);
  // 21 pairs, {0, 1} to {40, 41}.
  std::vector<Bytes> want;
  for (uint8_t j = 0; j < 21; ++j) {
    (*Przedmioty)[0].groups.groups.emplace_back();
    (*Przedmioty)[0].groups.groups.back().data = {uint8_t(2 * j), uint8_t(2 * j + 1)};
    // Once class 1 goes, {0, 1} has one member and is dropped, and every later pair moves down by
    // one to {2j - 1, 2j}.
    if (j > 0) want.push_back({uint8_t(2 * j - 1), uint8_t(2 * j)});
  }
  Bytes big, bigAfter;
  // A group of 17 classes, 42 to 58, expected back as 41 to 57.
  for (uint8_t c = 42; c < 59; ++c) {
    big.push_back(c);
    bigAfter.push_back(uint8_t(c - 1));
  }
  (*Przedmioty)[0].groups.groups.emplace_back();
  (*Przedmioty)[0].groups.groups.back().data = big;
  want.push_back(bigAfter);
  // Subject 1's group {5, 1} shrinks to one member and is dropped.
  SchoolBuilder().Group(1, {5, 1});
  Oddzialy->DeleteClass(1);
  EXPECT_EQ(Groups(0), want);
  EXPECT_EQ(Groups(1), std::vector<Bytes>{});
}

TEST_F(SubjectsTest, NormalizeDropsSmallGroupsAndClosesUp) {
  School(8, 1);
  // Built as {1}, {2, 3}, an empty group and {4, 5, 6}.
  TGrupaZesp& g = (*Przedmioty)[0].groups;
  g.AddGroup();
  g.AddToLastGroup(1);
  g.AddGroup();
  g.AddToLastGroup(2);
  g.AddToLastGroup(3);
  g.AddGroup();
  g.AddGroup();
  for (uint8_t c : {4, 5, 6}) g.AddToLastGroup(c);
  // Groups with fewer than two members go and the rest close up in order.
  g.Normalize();
  EXPECT_EQ(Groups(0), (std::vector<Bytes>{{2, 3}, {4, 5, 6}}));
  g.AddGroup();
  g.AddToLastGroup(7);
  // The last group, {7}, has one member and is dropped.
  g.DropLastGroupIfSmall();
  EXPECT_EQ(g.GroupCount(), 2u);
  g.Clear();
  g.AddToLastGroup(1);  // no group to add to
  EXPECT_EQ(g.GroupCount(), 0u);
}

// -------------------------------------------------------------- partners

TEST_F(SubjectsTest, PartnersStayPairedAcrossInsertionAndDeletion) {
  School(1, 6);
  (*Przedmioty)[1].splitWith = 3;
  (*Przedmioty)[3].splitWith = 1;
  (*Przedmioty)[2].splitWith = 5;
  (*Przedmioty)[5].splitWith = 2;
  // Subjects from 2 up move up by one, so the pairs 1-3 and 2-5 become 1-4 and 3-6, and the new
  // subject 2 has no partner.
  Przedmioty->InsertSubject(2);
  EXPECT_EQ((*Przedmioty)[1].splitWith, 4);
  EXPECT_EQ((*Przedmioty)[4].splitWith, 1);
  EXPECT_EQ((*Przedmioty)[3].splitWith, 6);
  EXPECT_EQ((*Przedmioty)[6].splitWith, 3);
  EXPECT_EQ((*Przedmioty)[2].splitWith, kNone);
  Przedmioty->DeleteSubject(3);  // the old subject 2
  // Subject 6 lost its partner and, now at 5, is left unpaired; 1 and 4 close up to 1 and 3.
  EXPECT_EQ((*Przedmioty)[5].splitWith, kNone);
  EXPECT_EQ((*Przedmioty)[1].splitWith, 3);
  EXPECT_EQ((*Przedmioty)[3].splitWith, 1);
}

// ---------------------------------------------------------------- counting

TEST_F(SubjectsTest, OnePassCountsAgreeWithCountsPerSubject) {
  School(3, 4);
  SchoolBuilder b;
  // Teacher 1 teaches subject 1 to the group {0, 2}, 3 hours each.
  b.Group(1, {0, 2}).Cell(0, 0, 2, 0).Cell(0, 1, 3, 1).Cell(2, 1, 3, 1).Cell(1, 3, 4, 2).Cell(2, 2, 1, 0);
  // Six lessons; the two at slot 1 are the group's joint lesson of subject 1.
  b.Placed(0, 0, 0).Placed(6, 0, 0).Placed(1, 0, 1).Placed(1, 2, 1).Placed(29, 1, 3).Placed(8, 2, 2);
  b.Lesson(9, 0, 200, kNone);  // a stale subject index counts for no subject
  for (uint32_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    // Starting with the wrong size and contents shows the vector is resized to the 4 subjects and
    // overwritten.
    std::vector<uint32_t> per{7, 7};
    Prog->PlacedCountsOfClass(c, per);
    ASSERT_EQ(per.size(), 4u);
    uint32_t sum = 0;
    for (uint32_t s = 0; s < 4; ++s) {
      EXPECT_EQ(per[s], Prog->PlacedCount(c, s)) << s;
      sum += per[s];
    }
    EXPECT_EQ(Prog->ClassPlacedHours(c), sum);
  }
  EXPECT_EQ(Prog->PlacedCount(0, 0), 2u);
  // Only the six placed lessons count; the stale one at slot 9 does not.
  EXPECT_EQ(Prog->TotalPlacedHours(), 6u);
  for (bool merge : {false, true}) {
    std::vector<uint32_t> hours, placed;
    // TeacherSums fills per-teacher hours and placed counts in one pass; they must match the sums
    // per subject.
    Prog->TeacherSums(merge, hours, placed);
    ASSERT_EQ(hours.size(), 3u);
    for (uint32_t t = 0; t < 3; ++t) {
      SCOPED_TRACE(testing::Message() << "teacher " << t << " merge " << merge);
      uint32_t h = 0, p = 0;
      for (uint32_t s = 0; s < 4; ++s) {
        h += Prog->TeacherSubjectHours(t, s, merge);
        p += Prog->TeacherSubjectPlaced(t, s, merge);
      }
      EXPECT_EQ(hours[t], h);
      EXPECT_EQ(placed[t], p);
      EXPECT_EQ(Prog->TeacherHours(t, merge), h);
      EXPECT_EQ(Prog->TeacherPlaced(t, merge), p);
    }
  }
  EXPECT_EQ(Prog->TeacherPlaced(1, false), 2u);
  // Teacher 1's joint lesson at slot 1 counts twice unmerged and once merged.
  EXPECT_EQ(Prog->TeacherPlaced(1, true), 1u);
}

TEST_F(SubjectsTest, PlacedInDayCountsOneDay) {
  School(1, 2);
  SchoolBuilder()
      .Placed(Slot(1, 0), 0, 0)
      .Placed(Slot(1, 5), 0, 0)
      .Placed(Slot(2, 0), 0, 0)
      .Placed(Slot(1, 2), 0, 1);
  // Arguments are class, subject and day; day 1 has two lessons of subject 0, at hours 0 and 5.
  EXPECT_EQ(Prog->PlacedInDay(0, 0, 1), 2u);
  EXPECT_EQ(Prog->PlacedInDay(0, 0, 0), 0u);
  EXPECT_EQ(Prog->PlacedInDay(0, 0, 2), 1u);
  EXPECT_EQ(Prog->PlacedInDay(0, 1, 1), 1u);
  // ClassWithSubjectAt gives the class having the subject at that slot, or kNone when none has.
  EXPECT_EQ(Przedmioty->ClassWithSubjectAt(1, Slot(1, 2)), 0);
  EXPECT_EQ(Przedmioty->ClassWithSubjectAt(1, Slot(1, 3)), kNone);
}

TEST_F(SubjectsTest, CellIterationWalksCellsWithHoursSubjectBySubject) {
  School(3, 3);
  // Class 0's subject 1 has zero hours and is skipped; class 1's subject 2 has no teacher and
  // comes out as kNone.
  SchoolBuilder().Cell(2, 0, 1, 1).Cell(0, 2, 2, 0).Cell(1, 2, 3, kNone).Cell(0, 1, 0, 2);
  struct Seen {
    uint32_t teacher, cls, subject;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  Prog->StartCellIteration();
  for (uint32_t t, c, s; Prog->NextCell(t, c, s);) seen.push_back({t, c, s});
  // Subjects come in order, and within a subject classes in order.
  EXPECT_EQ(seen, (std::vector<Seen>{{1, 2, 0}, {0, 0, 2}, {kNone, 1, 2}}));
}

// ------------------------------------------------------------------- rows

TEST_F(SubjectsTest, RowKeepsItsLastCellWhenTheOnlyClassGoes) {
  School(1, 2);
  SchoolBuilder().Cell(0, 1, 4, 2);
  Oddzialy->DeleteClass(0);
  // Deleting the only class still leaves one cell in the row.
  ASSERT_EQ((*Przedmioty)[1].row.cells.size(), 1u);
  Oddzialy->InsertClass(0);
  ASSERT_EQ((*Przedmioty)[1].row.cells.size(), 2u);
  EXPECT_EQ((*Przedmioty)[1].row.cells[0], TOczkoProg());
  // The new class takes position 0 with an empty cell, pushing the old 4-hour cell to position 1.
  EXPECT_EQ((*Przedmioty)[1].row.cells[1].hours, 4);
  EXPECT_EQ(Prog->ClassCurriculumHours(0), 0u);
  // Position 1 now matches no class, so its hours count nowhere.
  EXPECT_EQ(Prog->TotalCurriculumHours(), 0u);
}
}  // namespace
