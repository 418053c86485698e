// Teachers, classes and rooms: new records fit the period, the slot fan-out
// moves everything kept per slot, clearing the plan keeps bans and locks.
#include <gtest/gtest.h>

#include <vector>

#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Builds small schools through SchoolBuilder on top of the SchoolTest fixture, runs the list and
// slot operations, and checks what they leave in teachers, classes, rooms and subjects. A new
// record gets slot sequences as long as the period, with nothing placed, banned or locked.
// FanOutInsertSlot and FanOutDeleteSlot shift lessons, bans, locks and retouch texts together, so
// inserting then deleting one slot gives back the same dump. ClearPlan empties lessons and texts
// but keeps bans, locks and the curriculum. Bans and texts never block a deletion, and a deletion
// renumbers only reservations of its own kind.
class ResourcesTest : public SchoolTest {};

TEST_F(ResourcesTest, NewRecordsFitThePeriod) {
  SchoolBuilder().Period(2, 3).Class("1a").Subject("mat");
  Nauczle->InsertTeacher(0);
  Oddzialy->InsertClass(1);
  Sale->InsertRoom(0);
  // Period(2, 3) is 2 days of 3 hours, so each slot sequence and the lock list have 6 entries.
  EXPECT_EQ((*Nauczle)[0].dysp.Size(), 6u);
  const TOddz& c = (*Oddzialy)[1];
  EXPECT_EQ(c.subjects.Size(), 6u);
  EXPECT_EQ(c.rooms.Size(), 6u);
  EXPECT_EQ(c.lockedCells.data, Bytes(6, 0));
  EXPECT_EQ(c.colour, kYellow);
  const TSala& r = (*Sale)[0];
  EXPECT_EQ(r.dysp.Size(), 6u);
  // kNone in all three entries means the new room is reserved for nobody.
  EXPECT_EQ(r.owner, (std::array<uint8_t, 3>{kNone, kNone, kNone}));
  EXPECT_EQ(r.ownerKind, (std::array<uint8_t, 3>{kNone, kNone, kNone}));
  // The subject gets the new class's cell at its position.
  ASSERT_EQ((*Przedmioty)[0].row.cells.size(), 2u);
  EXPECT_EQ((*Przedmioty)[0].row.cells[1], TOczkoProg());
  EXPECT_EQ(Prog->modified, 0);
}

// Lessons, bans, retouch texts and locks of slots 4 and 5 (day 1, hours 0
// and 1) and of slot 2 before them.
class SlotFanOutTest : public SchoolTest {
 protected:
  // Period(2, 4) makes 8 slots numbered day times 4 plus hour, so the things at slots 4 and 5 sit
  // after the insertion point used below, and the lesson at 2 sits before it.
  void SetUp() override {
    SchoolTest::SetUp();
    SchoolBuilder b;
    b.Period(2, 4).Teacher("A").Class("1a").Room("101");
    b.Lesson(2, 0, 0, 0, 0)
        .Lesson(5, 0, 1, 0, 0)
        .TeacherBan(0, 4)
        .ClassBan(0, 5)
        .RoomBan(0, 4)
        .ClassLock(0, 5);
    (*Nauczle)[0].retusz.SetText("t5", 5);
    (*Oddzialy)[0].retusz.SetText("c2", 2);
    (*Oddzialy)[0].retusz.SetText("c4", 4);
    (*Sale)[0].retusz.SetText("r5", 5);
  }
  // Starting from - lets a slot with no text read as -, which tells the new empty slot apart from
  // a moved one.
  static AnsiString Text(const TNewRetusz& r, uint32_t slot) {
    AnsiString t = "-";
    r.GetText(t, slot);
    return t;
  }
};

TEST_F(SlotFanOutTest, InsertedSlotMovesEverythingFromItOnByOne) {
  // Slots 4 to 7 become 5 to 8: the lesson of slot 5 ends at 6, and the bans at 4 and 5 end at 5
  // and 6.
  FanOutInsertSlot(4);
  const TNaucz& t = (*Nauczle)[0];
  const TOddz& c = (*Oddzialy)[0];
  const TSala& r = (*Sale)[0];
  for (const TDysp* d : {&t.dysp, &c.subjects, &c.rooms, &r.dysp}) {
    ASSERT_EQ(d->Size(), 9u);
    EXPECT_EQ((*d)[4].items.data, Bytes{});  // the new slot is free
    EXPECT_EQ((*d)[4].forbidden, 0);
  }
  EXPECT_EQ(t.dysp[2].items.data, Bytes{0});
  EXPECT_EQ(t.dysp[6].items.data, Bytes{0});
  EXPECT_EQ(c.subjects[6].items.data, Bytes{1});
  EXPECT_EQ(c.rooms[6].items.data, Bytes{0});
  EXPECT_EQ(r.dysp[6].items.data, Bytes{0});
  EXPECT_EQ(t.dysp[5].forbidden, 1);
  EXPECT_EQ(c.subjects[6].forbidden, 1);
  EXPECT_EQ(r.dysp[5].forbidden, 1);
  EXPECT_EQ(c.lockedCells.data, (Bytes{0, 0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(Text(t.retusz, 6), "t5");
  EXPECT_EQ(Text(c.retusz, 2), "c2");
  // The text of old slot 4 moved to 5, leaving the new slot 4 without one.
  EXPECT_EQ(Text(c.retusz, 5), "c4");
  EXPECT_EQ(Text(c.retusz, 4), "-");
  EXPECT_EQ(Text(r.retusz, 6), "r5");
}

TEST_F(SlotFanOutTest, DeletedSlotTakesItsOwnAlongAndTheRestMoveDown) {
  // Inserting and deleting one slot restores everything but the texts'
  // iteration cursors, which the shifts leave at the end.
  auto dump = [] {
    (*Nauczle)[0].retusz.texts.cursor = (*Oddzialy)[0].retusz.texts.cursor = (*Sale)[0].retusz.texts.cursor =
        0;
    return SchoolDump();
  };
  const std::string before = dump();
  FanOutInsertSlot(4);
  // Deleting the slot just inserted must undo the insertion exactly.
  FanOutDeleteSlot(4);
  EXPECT_EQ(dump(), before);

  // Slot 5 takes its lesson, class ban, lock and the teacher and room texts with it; slots 6 and 7
  // become 5 and 6.
  FanOutDeleteSlot(5);
  const TNaucz& t = (*Nauczle)[0];
  const TOddz& c = (*Oddzialy)[0];
  const TSala& r = (*Sale)[0];
  for (const TDysp* d : {&t.dysp, &c.subjects, &c.rooms, &r.dysp}) {
    ASSERT_EQ(d->Size(), 7u);
    for (uint32_t s = 3; s < 7; ++s) EXPECT_EQ((*d)[s].items.data, Bytes{}) << s;
  }
  EXPECT_EQ(c.subjects[2].items.data, Bytes{0});
  // The teacher ban at 4 lies before the deleted slot and keeps its index.
  EXPECT_EQ(t.dysp[4].forbidden, 1);
  EXPECT_EQ(c.subjects[4].forbidden, 0);  // the ban of slot 5 went with it
  EXPECT_EQ(c.lockedCells.data, Bytes(7, 0));
  EXPECT_EQ(t.retusz.Count(), 0u);
  EXPECT_EQ(r.retusz.Count(), 0u);
  EXPECT_EQ(Text(c.retusz, 4), "c4");
  EXPECT_EQ(Text(c.retusz, 2), "c2");
}

TEST_F(SlotFanOutTest, ClearingThePlanKeepsBansAndLocks) {
  SchoolBuilder().Subject("mat").Cell(0, 0, 3, 0, 0);
  Nauczle->ClearPlan();
  Oddzialy->ClearPlan();
  Przedmioty->ClearPlan();
  Sale->ClearPlan();
  const TNaucz& t = (*Nauczle)[0];
  const TOddz& c = (*Oddzialy)[0];
  const TSala& r = (*Sale)[0];
  for (const TDysp* d : {&t.dysp, &c.subjects, &c.rooms, &r.dysp}) {
    ASSERT_EQ(d->Size(), 8u);
    for (uint32_t s = 0; s < 8; ++s) EXPECT_EQ((*d)[s].Count(), 0u) << s;
  }
  EXPECT_EQ(t.dysp[4].forbidden, 1);
  EXPECT_EQ(c.subjects[5].forbidden, 1);
  EXPECT_EQ(r.dysp[4].forbidden, 1);
  EXPECT_EQ(c.lockedCells[5], 1);
  EXPECT_EQ(t.retusz.Count() + c.retusz.Count() + r.retusz.Count(), 0u);
  EXPECT_EQ((*Przedmioty)[0].row.cells[0].hours, 3);  // the curriculum stays
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(ResourcesTest, BansAndRetouchTextsAloneDoNotKeepARecordInThePlan) {
  // Everything at slot 5 is a ban or a text, never a lesson, so each deletion goes through without
  // an error.
  SchoolBuilder().Period(2, 3).Teacher("A").Class("1a").Room("101").TeacherBan(0, 5).ClassBan(0, 5).RoomBan(
      0, 5);
  (*Nauczle)[0].retusz.SetText("x", 5);
  (*Oddzialy)[0].retusz.SetText("x", 5);
  (*Sale)[0].retusz.SetText("x", 5);
  Nauczle->DeleteTeacher(0);
  Oddzialy->DeleteClass(0);
  Sale->DeleteRoom(0);
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(Nauczle->Count() + Oddzialy->Count() + Sale->Count(), 0u);
}

TEST_F(ResourcesTest, ReservationsFollowOnlyTheirOwnKind) {
  // Room 0 is reserved for teacher 3, room 1 for class 3, room 2 for teacher 5.
  SchoolBuilder b;
  b.Period(1, 2);
  for (int i = 0; i < 6; ++i) b.Teacher("t").Class("c");
  // Reservation takes room, entry, owner kind and owner index; the expectations below show kind 0
  // is renumbered with teachers.
  b.Room("A").Room("B").Room("C").Reservation(0, 0, 0, 3).Reservation(1, 2, 1, 3).Reservation(2, 1, 0, 5);
  // Teacher 3's reservation is cleared, teacher 5 becomes 4, and class 3's entry stays although
  // its index is the same.
  Nauczle->DeleteTeacher(3);
  EXPECT_EQ((*Sale)[0].owner[0], kNone);
  EXPECT_EQ((*Sale)[0].ownerKind[0], kNone);
  EXPECT_EQ((*Sale)[1].owner[2], 3);
  EXPECT_EQ((*Sale)[1].ownerKind[2], 1);
  EXPECT_EQ((*Sale)[2].owner[1], 4);
  EXPECT_EQ((*Sale)[2].ownerKind[1], 0);
}
}  // namespace
