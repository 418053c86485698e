// The candidate loop's short cuts against the plain reading of their steps,
// on a generated school with lessons in place, bans, reservations and a
// joint group of every class: the gap trial against an edit of the real
// lists, the collected lessons against their definition, every candidate's
// rooms against the room checks walked position by position. And once the
// list's storage is warm, a cell's candidates cost no heap allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <tuple>
#include <vector>

#include "data/school.h"
#include "engine/iterator.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "engine/wsad.h"
#include "engine_fixture.h"
#include "gen_school.h"

namespace {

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

class FastPathTest : public EngineTest {
 protected:
  TPlanOptions& options = PlanSettings.options;

  void SetUp() override {
    EngineTest::SetUp();
    GenerateSchool(SchoolProfile::medium, 7);
    // One subject taught to every class together, over the lessons already
    // placed: removing one of them walks the whole school.
    TGrupaZesp& g = (*Przedmioty)[4].groups;
    g.Clear();
    g.AddGroup();
    for (uint32_t k = 0; k < Oddzialy->Count(); ++k) g.AddToLastGroup(uint8_t(k));
    // Rooms for classes and teachers, so that every permission counts.
    for (uint32_t r = 0; r < 6; ++r) {
      (*Sale)[r].owner[2] = uint8_t(r);
      (*Sale)[r].ownerKind[2] = 1;
    }
    (*Sale)[7].owner[1] = 3;
    (*Sale)[7].ownerKind[1] = 0;
    // Bans on rooms, over lessons too: a room both taken and banned.
    for (uint32_t r = 8; r < 16; ++r)
      for (uint32_t slot = r % 2; slot < Dni->totalSlots; slot += 2) (*Sale)[r].dysp[slot].forbidden = 1;
    BumpDataGeneration();
    options = TPlanOptions();
    Wsad.Clear();
    Wsad.SetFromPlanRange(0, 0, uint8_t(Oddzialy->Count() - 1), Dni->totalSlots - 1);
    Wsad.Selection(WsadDimension::Rooms).Set(2, false);
    Wsad.BeginCells();
    Plan->Prepare();
  }
  void TearDown() override {
    options = TPlanOptions();
    Wsad.Clear();
    ListaWariantow.Reset(0, 0);
    EngineTest::TearDown();
  }

  // Every (slot, class) cell in a scattered order, a share of them; the same
  // cells backwards when asked.
  template <typename F>
  void ForCells(uint32_t share, F f, bool backwards = false) {
    const uint32_t classes = Oddzialy->Count(), cells = classes * Dni->totalSlots;
    for (uint32_t n = 0; n < cells; n += share) {
      const uint32_t i = backwards ? (cells - 1) / share * share - n : n;
      const uint32_t c = (i * 7919u) % cells;
      f(c / classes, uint8_t(c % classes));
    }
  }
};

// ScoreWindows as its steps read: the removals erase their positions from the
// classes' lists and the class once from the teacher's, the new positions
// insert and append, all on the real lists of the day; the windows are
// counted before and after and the lists put back.
int GapsByEditingTheLists(TPlanIterator& it) {
  struct Seen {
    uint8_t index;
    bool removed;
    TDysp* record;
    std::vector<TUCharWektor> saved;
    uint32_t before = 0, after = 0;
  };
  std::vector<Seen> classes, teachers;
  uint32_t first = 0, end = 0;
  Dni->DaySlotRange(it.startSlot, first, end);
  auto in = [&](const TDysp& d, uint32_t slot) { return slot >= first && slot < std::min(end, d.Size()); };
  auto find = [](std::vector<Seen>& list, uint8_t i) -> Seen* {
    for (Seen& s : list)
      if (s.index == i) return &s;
    return nullptr;
  };
  auto gather = [&](std::vector<Seen>& list, uint8_t i, bool removed, TDysp& d) {
    if (find(list, i)) return;
    Seen s{i, removed, &d, {}};
    for (uint32_t slot = first; in(d, slot); ++slot) s.saved.push_back(d[slot].items);
    s.before = d.CountDayGaps(it.startSlot, 0);
    list.push_back(s);
  };
  uint32_t slot;
  uint8_t t, k, u, r, p;
  it.Reset();
  while (it.NextExisting(slot, t, k, u, r, p)) {
    gather(classes, k, true, (*Oddzialy)[k].subjects);
    if (t < Nauczle->Count()) gather(teachers, t, true, (*Nauczle)[t].dysp);
  }
  it.Reset();
  while (it.NextNew(slot, t, k, p)) {
    gather(classes, k, false, (*Oddzialy)[k].subjects);
    if (t < Nauczle->Count()) gather(teachers, t, false, (*Nauczle)[t].dysp);
  }
  // The readings come first: the edit below changes what they would read.
  struct Step {
    uint32_t slot;
    uint8_t t, k, p;
  };
  std::vector<Step> removals, insertions;
  it.Reset();
  while (it.NextExisting(slot, t, k, u, r, p)) removals.push_back({slot, t, k, p});
  it.Reset();
  while (it.NextNew(slot, t, k, p)) insertions.push_back({slot, t, k, p});
  for (const Step& e : removals) {
    TDysp& c = (*Oddzialy)[e.k].subjects;
    if (in(c, e.slot) && e.p < c[e.slot].items.Size()) c[e.slot].items.EraseAt(e.p);
    if (e.t < Nauczle->Count() && in((*Nauczle)[e.t].dysp, e.slot))
      (*Nauczle)[e.t].dysp[e.slot].items.RemoveLast(e.k);
  }
  for (const Step& e : insertions) {
    TDysp& c = (*Oddzialy)[e.k].subjects;
    if (in(c, e.slot)) c[e.slot].items.Insert(e.p, it.subjectIndex);
    if (e.t < Nauczle->Count() && in((*Nauczle)[e.t].dysp, e.slot))
      (*Nauczle)[e.t].dysp[e.slot].items.Append(e.k);
  }
  for (auto* list : {&classes, &teachers})
    for (Seen& s : *list) {
      s.after = s.record->CountDayGaps(it.startSlot, 0);
      for (uint32_t i = 0; i < s.saved.size(); ++i) (*s.record)[first + i].items = s.saved[i];
    }

  int score = 0;
  bool warn = false;
  for (const Seen& s : classes) {
    const int64_t d = int64_t(s.before) - int64_t(s.after);
    if (d >= 0) {
      score += int(10 * d);
    } else if (PlanSettings.options.bezOkienekOddz) {
      return s.removed ? -(100 + vcOkienkoOddzKas) : -(100 + vcOkienkoOddzWpis);
    } else {
      warn = true;
    }
  }
  for (const Seen& s : teachers) {
    const int64_t d = int64_t(s.before) - int64_t(s.after);
    if (d >= 0)
      score += int(10 * d);
    else if ((*Nauczle)[s.index].gapLimit < int64_t(Plan->teacherWindows[s.index]) - d)
      return s.removed ? -(100 + vcOkienkoNauczKas) : -(100 + vcOkienkoNauczWpis);
  }
  return warn ? -1 : score;
}

TEST_F(FastPathTest, GapTrialAgreesWithAnEditOfTheRealLists) {
  // A damaged file: some teachers' records lost a class's lesson or hold it
  // twice, so a removal may find nothing to take off the teacher's list.
  int damaged = 0;
  for (uint32_t t = 0; t < Nauczle->Count(); ++t)
    for (uint32_t slot = t % 3; slot < Dni->totalSlots; slot += 3) {
      TUCharWektor& l = (*Nauczle)[t].dysp[slot].items;
      if (l.Size() == 0) continue;
      if (damaged++ % 2)
        l.EraseAt(0);
      else
        l.Append(l[0]);
    }
  ASSERT_GT(damaged, 100);
  BumpDataGeneration();
  Plan->Prepare();
  options.szczegWOczku = true;
  int trials = 0, forbidden = 0, gained = 0;
  for (const bool noClassGaps : {true, false}) {
    options.bezOkienekOddz = noClassGaps;
    ForCells(3, [&](uint32_t slot, uint8_t cls) {
      std::vector<TPlanIterator> its;
      for (uint8_t s = 0; s < Przedmioty->Count(); s += 3)
        for (uint8_t L : {1, 2})
          for (uint8_t index : {kNone, uint8_t(0)})
            its.emplace_back(TPlanIterator::kInsert, slot, cls, s, kNone, L, index);
      its.emplace_back(TPlanIterator::kRemove, slot, cls, kNone, kNone, 1, kLastLesson);
      for (TPlanIterator& it : its) {
        SCOPED_TRACE(::testing::Message() << "slot " << slot << " class " << int(cls) << " subject "
                                          << int(it.subjectIndex) << " block " << int(it.blockLength));
        const int expected = GapsByEditingTheLists(it);
        ListaWariantow.Reset(0, 0);
        const int got = it.ScoreWindows();
        if (expected <= -100) {
          ASSERT_EQ(got, -2);
          ASSERT_EQ(Rejections().size(), 1u);
          EXPECT_EQ(Rejections()[0].code, -expected - 100);
          ++forbidden;
        } else {
          ASSERT_EQ(got, expected);
          gained += expected > 0;
        }
        ++trials;
      }
    });
  }
  // The trials met every outcome.
  EXPECT_GT(trials, 5000);
  EXPECT_GT(forbidden, 100);
  EXPECT_GT(gained, 100);
}

TEST_F(FastPathTest, CollectedLessonsAreExactlyTheDisplacedOnesWithTheirGroups) {
  // What construction must collect, read straight from the steps: the
  // lessons of the new cells and of the teachers' other classes, each with
  // every lesson of its subject in the classes of its joint group.
  using Lesson = std::tuple<uint8_t, uint8_t, uint8_t>;  // class, position, offset
  int walked = 0, wide = 0;
  ForCells(2, [&](uint32_t slot, uint8_t cls) {
    for (uint8_t s = 0; s < Przedmioty->Count(); s += 2) {
      for (uint8_t L : {1, 2}) {
        TPlanIterator it(TPlanIterator::kInsert, slot, cls, s, kNone, L, 0);
        std::set<Lesson> expected;
        auto withGroup = [&](uint8_t k, uint8_t j, uint8_t o) {
          const auto& cell = (*Oddzialy)[k].subjects[slot + o].items;
          const uint8_t u = cell[j];
          TUCharWektor group = Plan->JointClasses(k, u);
          if (group.Size() == 0) group.Append(k);
          for (uint8_t m : group.data) {
            const auto& mc = (*Oddzialy)[m].subjects[slot + o].items;
            for (uint32_t i = 0; i < mc.Size(); ++i)
              if (mc[i] == u) expected.insert({m, uint8_t(i), o});
          }
        };
        for (uint8_t o = 0; o < L && slot + o < Dni->totalSlots; ++o) {
          for (uint8_t g : Plan->JointClasses(cls, s).data) {
            const auto& cell = (*Oddzialy)[g].subjects[slot + o].items;
            for (uint32_t j = 0; j < cell.Size(); ++j) withGroup(g, uint8_t(j), o);
            const uint8_t t = TPlanIterator::TeacherOf(g, s);
            if (t == kNone) continue;
            for (uint8_t k : (*Nauczle)[t].dysp[slot + o].items.data) {
              const auto& kc = (*Oddzialy)[k].subjects[slot + o].items;
              for (uint32_t j = 0; j < kc.Size(); ++j)
                if (TPlanIterator::TeacherOf(k, kc[j]) == t) withGroup(k, uint8_t(j), o);
            }
          }
        }
        SCOPED_TRACE(::testing::Message() << "slot " << slot << " class " << int(cls) << " subject " << int(s)
                                          << " block " << int(L));
        std::vector<Lesson> got;
        for (const TPlanIteratorPoz& p : it.removals) got.push_back({p.cls, p.position, p.offset});
        ASSERT_EQ(std::set<Lesson>(got.begin(), got.end()), expected);
        ASSERT_EQ(got.size(), expected.size()) << "a lesson collected twice";
        ASSERT_TRUE(std::is_sorted(it.removals.begin(), it.removals.end()));
        walked += !expected.empty();
        wide += got.size() >= Oddzialy->Count();
      }
    }
  });
  EXPECT_GT(walked, 1000);
  EXPECT_GT(wide, 20);  // the group of every class was walked
}

// The room checks walked room by room and position by position, as their steps
// read: the rooms of the list a candidate must have, rejections included
// when the manual choice lists them.
std::vector<TPozycjaMenuSal> RoomsByTheirChecks(TPlanIterator& it, uint8_t k, uint8_t s,
                                                bool listRejections) {
  std::vector<TPozycjaMenuSal> out;
  auto points = [](uint8_t room, uint8_t kind, uint8_t owner) {
    const TSala& sala = (*Sale)[room];
    for (int j = 0; j < 3; ++j)
      if (sala.ownerKind[size_t(j)] == kind && sala.owner[size_t(j)] == owner) return 3 - j;
    return 0;
  };
  for (uint32_t room = 0; room < Sale->Count(); ++room) {
    const uint8_t r = uint8_t(room);
    int code = vcAccepted, score = 0;
    uint32_t slot;
    uint8_t t, c, p;
    const uint32_t assigned = Prog->Room(k, s);
    if (!Wsad.Selection(WsadDimension::Rooms).Get(r)) {
      code = vcNoWsadSala;
    } else if (assigned < Sale->Count()) {
      if (r != assigned) code = vcNoSalaZPrzydz;
      score = 10;
    } else {
      it.Reset();
      while (code == vcAccepted && it.NextNew(slot, t, c, p)) {
        if (!Plan->RoomAllows(IndexKind::Class, r, c)) {
          code = vcNoSalaDlaOddz;
        } else if (t < Nauczle->Count() && !Plan->RoomAllows(IndexKind::Teacher, r, t)) {
          code = vcNoSalaDlaNaucz;
        } else {
          score += points(r, 1, c) + (t < Nauczle->Count() ? points(r, 0, t) : 0);
        }
      }
      if (code == vcAccepted && !Plan->RoomAllows(IndexKind::Subject, r, it.subjectIndex))
        code = vcNoSalaDlaPrzedm;
      score += points(r, 2, it.subjectIndex);
    }
    it.Reset();
    while (code == vcAccepted && it.NextNew(slot, t, c, p)) {
      const TPozycjaDysp& at = (*Sale)[r].dysp[slot];
      if (at.Count() != 0)
        code = vcSalaNiedost;
      else if (at.forbidden)
        code = vcSalaZakaz;
      else
        ++score;
    }
    if (code == vcAccepted)
      out.push_back({r, 0, vcAccepted, score});
    else if (listRejections)
      out.push_back({r, 0, code, -1});
  }
  return out;
}

TEST_F(FastPathTest, EveryCandidatesRoomsAgreeWithTheChecksPositionByPosition) {
  options.wpisujSale = true;
  int candidates = 0, rejectedRooms = 0;
  for (const bool manual : {true, false}) {
    options.szczegWOczku = manual;
    Plan->strict = manual ? 0 : 1;
    ForCells(4, [&](uint32_t slot, uint8_t cls) {
      ListaWariantow.Reset(Plan->strict, 0);
      Plan->CollectVariants(slot, cls, kNone);
      for (const TPozycjaMenuPrzedm& v : ListaWariantow.variants) {
        if (v.code != vcAccepted) continue;
        SCOPED_TRACE(::testing::Message()
                     << (manual ? "manual" : "automatic") << " slot " << slot << " class " << int(cls)
                     << " subject " << int(v.subject) << " block " << int(v.block));
        TPlanIterator it(TPlanIterator::kInsert, v.slot, v.cls, v.subject, kNone, v.block, kNone);
        const std::vector<TPozycjaMenuSal> expected = RoomsByTheirChecks(it, v.cls, v.subject, manual);
        ASSERT_EQ(v.rooms.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
          EXPECT_EQ(v.rooms[i].room, expected[i].room);
          EXPECT_EQ(v.rooms[i].code, expected[i].code) << "room " << int(expected[i].room);
          EXPECT_EQ(v.rooms[i].score, expected[i].score) << "room " << int(expected[i].room);
          rejectedRooms += expected[i].code != vcAccepted;
        }
        ++candidates;
      }
    });
  }
  EXPECT_GT(candidates, 500);
  EXPECT_GT(rejectedRooms, 10000);
}

TEST_F(FastPathTest, ACellsCandidatesAllocateNothingOnceTheStorageIsWarm) {
  struct Case {
    const char* name;
    bool manual, rooms;
  } cases[] = {
      {"manual with rooms", true, true}, {"automatic with rooms", false, true}, {"manual", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.szczegWOczku = c.manual;
    options.wpisujSale = c.rooms;
    Plan->strict = c.manual ? 0 : 1;
    uint64_t candidates = 0;
    auto pass = [&](bool backwards) {
      ForCells(
          5,
          [&](uint32_t slot, uint8_t cls) {
            ListaWariantow.Reset(Plan->strict, 0);
            Plan->CollectVariants(slot, cls, kNone);
            candidates += ListaWariantow.Count();
          },
          backwards);
    };
    pass(false);
    // The same cells in the other order: the storage fits any of them.
    EXPECT_EQ(AllocationsDuring([&] { pass(true); }), 0u);
    EXPECT_GT(candidates, 500u);
  }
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
