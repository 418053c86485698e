// Inserting and deleting teachers, classes, subjects and rooms: every stored
// index follows, values from 251 up never change, a refused operation changes
// nothing, and no record is copied on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Probe values: single fields (cell teacher and room, partner, reservation)
// of record j hold kSingle[j]; every slot list, group and job list holds a
// copy of kList or kGroups.
constexpr uint8_t kSingle[6] = {1, 2, 3, 4, 251, 252};
const Bytes kList = {1, 2, 3, 4, 2, 251, 252};
const std::vector<Bytes> kGroups = {{1, 2, 3, 4, 251, 252}, {2, 4}};
constexpr uint32_t kProbeSlots[2] = {1, 5};  // mid-day and the period's last slot
constexpr uint8_t kGroupedSubjects[2] = {0, 5};

// Records 2 and 3 of each list stay out of the plan so the list operations
// may delete them.
bool HoldsLessons(int j) { return j != 2 && j != 3; }

enum class Op { Insert, Delete };

// What one insertion or deletion at i does to the probes, whatever the kind.
struct Shift {
  const char* name;
  Op op;
  uint8_t i;
  std::array<uint8_t, 6> single;  // what kSingle[j] becomes
  Bytes list;                     // what kList becomes
  std::vector<Bytes> groups;      // what kGroups becomes
  std::vector<int> origin;        // the list's records by former position, -1 the new one
};

// clang-format off
const Shift kShifts[] = {
    {"insert at 2", Op::Insert, 2, {1, 3, 4, 5, 251, 252}, {1, 3, 4, 5, 3, 251, 252},
     {{1, 3, 4, 5, 251, 252}, {3, 5}}, {0, 1, -1, 2, 3, 4, 5}},
    {"insert at 0", Op::Insert, 0, {2, 3, 4, 5, 251, 252}, {2, 3, 4, 5, 3, 251, 252},
     {{2, 3, 4, 5, 251, 252}, {3, 5}}, {-1, 0, 1, 2, 3, 4, 5}},
    // The last 2 of a slot list goes; every 2 of a group goes, and {2, 4}
    // is left with one member and dropped.
    {"delete 2", Op::Delete, 2, {1, 251, 2, 3, 251, 252}, {1, 2, 2, 3, 251, 252},
     {{1, 2, 3, 251, 252}}, {0, 1, 3, 4, 5}},
    {"delete 3", Op::Delete, 3, {1, 2, 251, 3, 251, 252}, {1, 2, 3, 2, 251, 252},
     {{1, 2, 3, 251, 252}, {2, 3}}, {0, 1, 2, 4, 5}},
};
// clang-format on

const char* KindName(IndexKind k) {
  switch (k) {
    case IndexKind::Teacher:
      return "teacher";
    case IndexKind::Class:
      return "class";
    case IndexKind::Subject:
      return "subject";
    case IndexKind::Room:
      return "room";
  }
  return "?";
}

std::string Name(char prefix, int j) {
  std::string name(1, prefix);
  name += std::to_string(j);
  return name;
}

Bytes Items(const TDysp& d, uint32_t s) { return d.slots.at(s).items.data; }

void SetItems(TDysp& d, const Bytes& v) {
  for (uint32_t s : kProbeSlots) d.slots.at(s).items.data = v;
}

class RenumberTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    SchoolBuilder b;
    b.Period(1, 6);
    for (int j = 0; j < 6; ++j)
      b.Teacher(Name('T', j).c_str()).Class(Name('K', j).c_str()).Room(Name('S', j).c_str());
    for (int j = 0; j < 6; ++j) b.Subject(Name('P', j).c_str(), kSingle[j]);
    for (int s = 0; s < 6; ++s)
      for (int c = 0; c < 6; ++c) b.Cell(c, s, uint8_t(10 * s + c), kSingle[c], kSingle[c]);
    for (uint8_t s : kGroupedSubjects)
      for (const Bytes& g : kGroups) {
        TUCharWektor group;
        group.data = g;
        Przedmioty->items[s].groups.groups.push_back(group);
      }
    for (int r = 0; r < 6; ++r)
      if (kSingle[r] != kNone)
        for (uint8_t k = 0; k < 3; ++k) b.Reservation(r, k, k, kSingle[r]);
    for (int j = 0; j < 6; ++j) {
      if (!HoldsLessons(j)) continue;
      SetItems((*Nauczle)[j].dysp, kList);
      SetItems((*Sale)[j].dysp, kList);
      SetItems((*Oddzialy)[j].subjects, kList);
      SetItems((*Oddzialy)[j].rooms, kList);
    }
    Automat->Insert(0);
    TAuto& job = (*Automat)[0];
    for (TUCharWektor* l : {&job.classes, &job.slots, &job.teachers, &job.subjects, &job.rooms})
      l->data = kList;
  }

  void Run(IndexKind kind, const Shift& sh, bool viaList) {
    if (!viaList) {
      if (sh.op == Op::Insert)
        RenumberOnInsert(kind, sh.i);
      else
        RenumberOnDelete(kind, sh.i);
      return;
    }
    const bool ins = sh.op == Op::Insert;
    switch (kind) {
      case IndexKind::Teacher:
        ins ? Nauczle->InsertTeacher(sh.i) : Nauczle->DeleteTeacher(sh.i);
        break;
      case IndexKind::Class:
        ins ? Oddzialy->InsertClass(sh.i) : Oddzialy->DeleteClass(sh.i);
        break;
      case IndexKind::Subject:
        ins ? Przedmioty->InsertSubject(sh.i) : Przedmioty->DeleteSubject(sh.i);
        break;
      case IndexKind::Room:
        ins ? Sale->InsertRoom(sh.i) : Sale->DeleteRoom(sh.i);
        break;
    }
  }

  // Checks every place where an index is stored.
  void ExpectAll(IndexKind kind, const Shift& sh, bool viaList) {
    const std::vector<int> same = {0, 1, 2, 3, 4, 5};
    auto origins = [&](IndexKind own) { return viaList && own == kind ? sh.origin : same; };
    auto single = [&](IndexKind k, int j) { return k == kind ? sh.single[j] : kSingle[j]; };
    auto list = [&](IndexKind k, int j) { return !HoldsLessons(j) ? Bytes{} : k == kind ? sh.list : kList; };

    const auto teachers = origins(IndexKind::Teacher);
    ASSERT_EQ(Nauczle->Count(), teachers.size());
    for (size_t p = 0; p < teachers.size(); ++p) {
      SCOPED_TRACE("teacher at " + std::to_string(p));
      const int o = teachers[p];
      const TNaucz& t = (*Nauczle)[p];
      EXPECT_EQ(t.surname, o < 0 ? "" : Name('T', o));
      for (uint32_t s : kProbeSlots) EXPECT_EQ(Items(t.dysp, s), o < 0 ? Bytes{} : list(IndexKind::Class, o));
    }

    const auto classes = origins(IndexKind::Class);
    ASSERT_EQ(Oddzialy->Count(), classes.size());
    for (size_t p = 0; p < classes.size(); ++p) {
      SCOPED_TRACE("class at " + std::to_string(p));
      const int o = classes[p];
      const TOddz& c = (*Oddzialy)[p];
      EXPECT_EQ(c.name, o < 0 ? "" : Name('K', o));
      EXPECT_EQ(c.lockedCells.Size(), 6u);
      for (uint32_t s : kProbeSlots) {
        EXPECT_EQ(Items(c.subjects, s), o < 0 ? Bytes{} : list(IndexKind::Subject, o));
        EXPECT_EQ(Items(c.rooms, s), o < 0 ? Bytes{} : list(IndexKind::Room, o));
      }
    }

    const auto rooms = origins(IndexKind::Room);
    ASSERT_EQ(Sale->Count(), rooms.size());
    const IndexKind ownerKinds[3] = {IndexKind::Teacher, IndexKind::Class, IndexKind::Subject};
    for (size_t p = 0; p < rooms.size(); ++p) {
      SCOPED_TRACE("room at " + std::to_string(p));
      const int o = rooms[p];
      const TSala& r = (*Sale)[p];
      EXPECT_EQ(r.name, o < 0 ? "" : Name('S', o));
      for (uint32_t s : kProbeSlots) EXPECT_EQ(Items(r.dysp, s), o < 0 ? Bytes{} : list(IndexKind::Class, o));
      for (uint8_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("reservation " + std::to_string(k));
        uint8_t owner = kNone, ownerKind = kNone;
        if (o >= 0 && kSingle[o] != kNone) {
          owner = single(ownerKinds[k], o);
          ownerKind = owner == kNone ? kNone : k;  // a deleted owner takes its kind along
        }
        EXPECT_EQ(r.owner[k], owner);
        EXPECT_EQ(r.ownerKind[k], ownerKind);
      }
    }

    const auto subjects = origins(IndexKind::Subject);
    ASSERT_EQ(Przedmioty->Count(), subjects.size());
    const auto cells = kind == IndexKind::Class ? sh.origin : same;  // a row's cell belongs to its class
    for (size_t p = 0; p < subjects.size(); ++p) {
      SCOPED_TRACE("subject at " + std::to_string(p));
      const int o = subjects[p];
      const TPrzedm& subj = (*Przedmioty)[p];
      EXPECT_EQ(subj.name, o < 0 ? "" : Name('P', o));
      EXPECT_EQ(subj.splitWith, o < 0 ? kNone : single(IndexKind::Subject, o));
      std::vector<Bytes> groups;
      for (const auto& g : subj.groups.groups) groups.push_back(g.data);
      const bool grouped = o == kGroupedSubjects[0] || o == kGroupedSubjects[1];
      EXPECT_EQ(groups, !grouped ? std::vector<Bytes>{} : kind == IndexKind::Class ? sh.groups : kGroups);
      ASSERT_EQ(subj.row.cells.size(), cells.size());
      for (size_t q = 0; q < cells.size(); ++q) {
        SCOPED_TRACE("cell at " + std::to_string(q));
        const int c = cells[q];
        TOczkoProg want;
        if (o >= 0 && c >= 0) {
          want.hours = uint8_t(10 * o + c);
          want.teacher = single(IndexKind::Teacher, c);
          want.room = single(IndexKind::Room, c);
        }
        EXPECT_EQ(subj.row.cells[q], want);
      }
    }

    // The automaton's jobs keep the indexes they were saved with.
    const TAuto& job = (*Automat)[0];
    for (const TUCharWektor* l : {&job.classes, &job.slots, &job.teachers, &job.subjects, &job.rooms})
      EXPECT_EQ(l->data, kList);
  }
};

TEST_F(RenumberTest, EveryStoredIndexFollowsInsertionAndDeletion) {
  const IndexKind kinds[] = {IndexKind::Teacher, IndexKind::Class, IndexKind::Subject, IndexKind::Room};
  struct Case {
    IndexKind kind;
    const Shift* shift;
    bool viaList;
  };
  std::vector<Case> cases;
  for (IndexKind k : kinds)
    for (const Shift& sh : kShifts) {
      // A subject in the classes' lists cannot be deleted through the list
      // (error 24); its removal from the lists is reached at the fan-out point.
      cases.push_back({k, &sh, !(k == IndexKind::Subject && sh.op == Op::Delete)});
    }
  // Stale entries of a deleted class or room (inconsistent data) go too.
  cases.push_back({IndexKind::Class, &kShifts[2], false});
  cases.push_back({IndexKind::Room, &kShifts[3], false});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + ", " + c.shift->name +
                 (c.viaList ? ", list operation" : ", fan-out"));
    TearDown();
    SetUp();
    errors.shown.clear();
    const uint64_t before = DataGeneration();
    Run(c.kind, *c.shift, c.viaList);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_GT(DataGeneration(), before);
    ExpectAll(c.kind, *c.shift, c.viaList);
  }
}

// ------------------------------------------------------------------ refusals

class RefusalTest : public SchoolTest {};

TEST_F(RefusalTest, RefusedListOperationChangesNothing) {
  struct Case {
    const char* name;
    void (*prepare)();
    void (*op)();
    int code;
  };
  const Case cases[] = {
      {"251st teacher",
       [] {
         while (Nauczle->Count() < kMaxItems) SchoolBuilder().Teacher("x");
       },
       [] { Nauczle->InsertTeacher(0); }, 11},
      {"teacher from empty list", [] { Nauczle->items.clear(); }, [] { Nauczle->DeleteTeacher(0); }, 12},
      {"teacher with a lesson in the last slot", [] {}, [] { Nauczle->DeleteTeacher(1); }, 13},
      {"251st class",
       [] {
         while (Oddzialy->Count() < kMaxItems) SchoolBuilder().Class("x");
       },
       [] { Oddzialy->InsertClass(0); }, 17},
      {"class from empty list", [] { Oddzialy->items.clear(); }, [] { Oddzialy->DeleteClass(0); }, 18},
      {"class with a lesson in the last slot", [] {}, [] { Oddzialy->DeleteClass(1); }, 19},
      {"251st subject",
       [] {
         while (Przedmioty->Count() < kMaxItems) SchoolBuilder().Subject("x");
       },
       [] { Przedmioty->InsertSubject(0); }, 22},
      {"subject from empty list", [] { Przedmioty->items.clear(); }, [] { Przedmioty->DeleteSubject(0); },
       23},
      {"subject with a lesson in the last slot", [] {}, [] { Przedmioty->DeleteSubject(1); }, 24},
      {"251st room",
       [] {
         while (Sale->Count() < kMaxItems) SchoolBuilder().Room("x");
       },
       [] { Sale->InsertRoom(0); }, 26},
      {"room from empty list", [] { Sale->items.clear(); }, [] { Sale->DeleteRoom(0); }, 27},
      {"room with a lesson in the last slot", [] {}, [] { Sale->DeleteRoom(1); }, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Indexes of every kind that an operation going on would renumber, and
    // one lesson of teacher 1, class 1, subject 1 and room 1 in the last slot.
    SchoolBuilder b;
    b.Period(5, 6).Teacher("A").Teacher("B").Teacher("C").Class("1a").Class("1b").Class("1c");
    b.Room("r1").Room("r2").Room("r3").Subject("p1", 1).Subject("p2", 0).Subject("p3");
    for (uint8_t cls = 0; cls < 3; ++cls)
      for (uint8_t subj = 0; subj < 3; ++subj) b.Cell(cls, subj, 2, 1, 1);
    b.Group(0, {0, 1, 2});
    for (uint8_t k = 0; k < 3; ++k) b.Reservation(0, k, k, 1);
    b.Placed(Slot(4, 5), 1, 1);
    c.prepare();
    const std::string before = SchoolDump();
    const uint64_t generation = DataGeneration();
    const int code = c.code;  // the macro's parameter is spelt like the member it reads
    EXPECT_KELTO_ERROR(c.op(), code);
    EXPECT_EQ(SchoolDump(), before);
    EXPECT_EQ(DataGeneration(), generation);
  }
}

// ------------------------------------------------------------------- copies

// Every copy of a record allocates at least its slot buffer (and a copy of a
// slot record with a lesson its list); a move allocates nothing. So the heap
// allocations made during an operation bound the copies it made.
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};

template <typename F>
uint64_t AllocationsDuring(F f) {
  g_allocations = 0;
  g_counting = true;
  f();
  g_counting = false;
  return g_allocations;
}

TEST_F(RefusalTest, ListOperationsAtTheLimitsCopyNoRecord) {
  // 249 of each kind so that one more fits; a short period keeps the test
  // small, as a copy of any record would show at any length.
  SchoolBuilder b;
  b.Period(5, 6);
  for (uint32_t i = 0; i < kMaxItems - 1; ++i) b.Teacher("t").Class("c").Room("r").Subject("p");
  for (uint32_t i = 0; i < kMaxItems - 1; ++i) b.Cell(0, uint8_t(i), 1, 0, 0).Group(uint8_t(i), {0, 1});
  // Rows with room for one more cell, so that what is counted is records.
  for (TPrzedm& p : Przedmioty->items) p.row.cells.reserve(kMaxItems);
  struct Case {
    const char* name;
    void (*op)();
    uint64_t most;  // the new record's buffers and one growth of its list
  };
  const Case cases[] = {
      {"insert teacher", [] { Nauczle->InsertTeacher(0); }, 2},
      {"insert class", [] { Oddzialy->InsertClass(0); }, 4},
      {"insert room", [] { Sale->InsertRoom(0); }, 2},
      {"insert subject", [] { Przedmioty->InsertSubject(0); }, 2},
      {"delete teacher", [] { Nauczle->DeleteTeacher(0); }, 0},
      {"delete class", [] { Oddzialy->DeleteClass(0); }, 0},
      {"delete room", [] { Sale->DeleteRoom(0); }, 0},
      {"delete subject", [] { Przedmioty->DeleteSubject(0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(AllocationsDuring(c.op), c.most);
  }
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(Nauczle->Count() + Oddzialy->Count() + Sale->Count() + Przedmioty->Count(), 4 * (kMaxItems - 1));
}

TEST_F(RefusalTest, SlotFanOutCopiesNoSlotRecord) {
  // A full-length period: every slot of every record holds a lesson.
  SchoolBuilder b;
  b.Period(300, 15);
  b.Teacher("A").Class("1a").Room("101");
  for (uint32_t s = 0; s < kMaxSlots; ++s) b.Lesson(s, 0, 0, 0, 0);
  // At most one growth of each of the four slot sequences and of the locks.
  EXPECT_LE(AllocationsDuring([] { FanOutInsertSlot(7); }), 5u);
  EXPECT_EQ(AllocationsDuring([] { FanOutDeleteSlot(7); }), 0u);
  EXPECT_EQ(AllocationsDuring([] { FanOutDeleteSlot(kMaxSlots - 1); }), 0u);
  EXPECT_EQ((*Nauczle)[0].dysp.Size(), kMaxSlots - 1);
  EXPECT_EQ((*Oddzialy)[0].lockedCells.Size(), kMaxSlots - 1);
  EXPECT_EQ((*Sale)[0].dysp[kMaxSlots - 2].items.data, Bytes{0});
}
}  // namespace

// Counting replacements of the global allocation functions (the aligned forms
// stay the runtime's). They count only while a test has armed them.
// The compiler cannot see that these pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
