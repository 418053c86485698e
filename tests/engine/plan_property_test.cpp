// The tables never drift from the data: kept in step lesson by lesson, or
// rebuilt after a data edit, they equal a fresh rebuild.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "curriculum.h"
#include "invariants.h"
#include "data/fpl_err.h"
#include "engine/plan.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// The tables as text (shared with the invariant check), so a difference names
// the table and the entry.
std::string Dump(const TPlan& p) { return PlanTablesText(p); }

std::string FreshDump() {
  TPlan fresh;
  fresh.Prepare();
  return Dump(fresh);
}

class PlanPropertyTest : public SchoolTest {
 protected:
  // A fixed seed makes every run draw the same sequence, so a failing step number points to the
  // same edit each time.
  std::mt19937 rng{20010901};
  std::unique_ptr<TPlan> plan = std::make_unique<TPlan>();

  // For n == 0 it returns 0 without building a distribution, because n - 1 would wrap round to the
  // largest uint32_t and the range would cover every value.
  uint32_t Pick(uint32_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }

  void BuildSchool() {
    SchoolBuilder b;
    b.Period({6, 6, 5, 6, 4});
    for (const char* t : {"A", "B", "C", "D"}) b.Teacher(t, 3);
    for (const char* c : {"1a", "1b", "2a", "2b", "3a"}) b.Class(c);
    for (const char* r : {"r1", "r2", "r3"}) b.Room(r);
    for (const char* s : {"mat", "pol", "ang", "wf", "fiz", "bio"}) AddSubject(s);
    // About three cells in four get a curriculum entry (Pick(4) != 0). Each gets 1 to 5 hours and
    // a teacher index from 0 to 3. About one in five is given kNone as its teacher instead.
    for (uint32_t k = 0; k < Oddzialy->Count(); ++k)
      for (uint32_t s = 0; s < Przedmioty->Count(); ++s)
        if (Pick(4) != 0)
          Curriculum(uint8_t(k), uint8_t(s), uint8_t(1 + Pick(5)), uint8_t(Pick(5) == 0 ? kNone : Pick(4)));
    Group(3, {0, 1});
    Group(3, {2, 3, 4});
    Group(2, {1, 3});
    Reserve(0, 0, 0, 1);
    Reserve(1, 0, 2, 3);
    Reserve(1, 1, 1, 4);
    Reserve(2, 2, 0, kNone);
    // No plan is passed yet, so these lessons are plain data writes and the later Prepare takes
    // them in.
    for (int i = 0; i < 40; ++i) PlaceRandomLesson(nullptr);
    // Random picks may land on the same slot twice, so fewer than six hours may end up forbidden.
    for (int i = 0; i < 6; ++i) (*Oddzialy)[Pick(5)].subjects[Pick(Dni->totalSlots)].forbidden = 1;
    for (int i = 0; i < 6; ++i) (*Nauczle)[Pick(4)].dysp[Pick(Dni->totalSlots)].forbidden = 1;
  }

  // A lesson written as the placement transaction writes one: into the class
  // and its teacher, the tables kept in step when a plan is given.
  void PlaceRandomLesson(TPlan* p) {
    // Pick would return 0 on an empty list, and slot 0 or entry 0 would then index past the end,
    // so an empty school places nothing.
    if (Dni->totalSlots == 0 || Oddzialy->Count() == 0 || Przedmioty->Count() == 0) return;
    const uint32_t slot = Pick(Dni->totalSlots);
    const uint8_t k = uint8_t(Pick(Oddzialy->Count())), s = uint8_t(Pick(Przedmioty->Count()));
    // The teacher comes from the curriculum cell. A kNone or out-of-range index skips the
    // teacher's side below.
    const uint8_t t = uint8_t(Prog->Teacher(k, s));
    std::unique_ptr<TPlan::OwnWrites> own;
    // The guard lives only for this call and only when a plan is given. Inside it, the generation
    // bump below does not make the tables stale, provided the Note calls follow.
    if (p) own = std::make_unique<TPlan::OwnWrites>(*p);
    (*Oddzialy)[k].subjects[slot].items.Append(s);
    (*Oddzialy)[k].rooms[slot].items.Append(kNone);
    if (t < Nauczle->Count()) {
      TDysp& d = (*Nauczle)[t].dysp;
      // The gap count before the write is kept so NoteTeacherWindows gets both the old and the new
      // count and can adjust the window total by the difference.
      const uint32_t before = d.CountDayGaps(slot, 0);
      d[slot].items.Append(k);
      if (p) p->NoteTeacherWindows(t, before, d.CountDayGaps(slot, 0));
    }
    // Every data write bumps the generation, in the same way with or without a plan, so a run
    // without a plan leaves any prepared tables stale.
    BumpDataGeneration();
    // The note comes after the data write and the bump, while the guard is still alive, so the
    // counters match the data when the guard ends.
    if (p) p->NoteLessonWritten(k, t, s, slot);
  }

  void RemoveRandomLesson(TPlan& p) {
    // The loop tries up to 50 random cells to find one holding a lesson. If every try lands on an
    // empty cell, the call changes nothing.
    for (int tries = 0; tries < 50; ++tries) {
      const uint32_t slot = Pick(Dni->totalSlots);
      const uint8_t k = uint8_t(Pick(Oddzialy->Count()));
      TUCharWektor& lessons = (*Oddzialy)[k].subjects[slot].items;
      if (lessons.Size() == 0) continue;
      const uint32_t pos = Pick(lessons.Size());
      const uint8_t s = lessons[pos];
      const uint8_t t = uint8_t(Prog->Teacher(k, s));
      TPlan::OwnWrites own(p);
      lessons.EraseAt(pos);
      (*Oddzialy)[k].rooms[slot].items.EraseAt(pos);
      if (t < Nauczle->Count()) {
        TDysp& d = (*Nauczle)[t].dysp;
        const uint32_t before = d.CountDayGaps(slot, 0);
        d[slot].items.RemoveLast(k);
        // The window count is taken before and after, as in PlaceRandomLesson, so the plan can
        // adjust its total by the difference.
        p.NoteTeacherWindows(t, before, d.CountDayGaps(slot, 0));
      }
      BumpDataGeneration();
      p.NoteLessonRemoved(k, t, s, slot);
      return;
    }
  }
};

TEST_F(PlanPropertyTest, LessonByLessonUpdatesEqualARebuild) {
  BuildSchool();
  plan->Prepare();
  for (int step = 0; step < 300; ++step) {
    // About one step in three removes a lesson, and the rest place one.
    if (Pick(3) == 0)
      RemoveRandomLesson(*plan);
    else
      PlaceRandomLesson(plan.get());
    ASSERT_TRUE(plan->IsFresh()) << "step " << step;
    // A full comparison runs only on steps 24, 49, 74 and so on, to save time. The freshness check
    // above still runs on every step.
    if (step % 25 == 24) {
      ASSERT_EQ(Dump(*plan), FreshDump()) << "step " << step;
    }
  }
  EXPECT_EQ(Dump(*plan), FreshDump());
}

TEST_F(PlanPropertyTest, AfterEveryDataEditTheTablesAreStaleAndRebuildAsNew) {
  BuildSchool();
  plan->Prepare();
  // Each edit is a data operation or a direct write that bumps the
  // generation, as the data windows and the plan window do. Refused edits
  // (their numbered messages) change nothing and are skipped.
  using Edit = std::function<void()>;
  const std::pair<const char*, Edit> edits[] = {
      {"insert class", [&] { Oddzialy->InsertClass(Pick(Oddzialy->Count() + 1)); }},
      {"delete class", [&] { Oddzialy->DeleteClass(Pick(Oddzialy->Count())); }},
      {"insert subject", [&] { Przedmioty->InsertSubject(Pick(Przedmioty->Count() + 1)); }},
      {"delete subject", [&] { Przedmioty->DeleteSubject(Pick(Przedmioty->Count())); }},
      {"insert teacher", [&] { Nauczle->InsertTeacher(Pick(Nauczle->Count() + 1)); }},
      {"delete teacher", [&] { Nauczle->DeleteTeacher(Pick(Nauczle->Count())); }},
      {"insert room", [&] { Sale->InsertRoom(Pick(Sale->Count() + 1)); }},
      {"delete room", [&] { Sale->DeleteRoom(Pick(Sale->Count())); }},
      {"add day", [&] { Dni->AddDay(); }},
      {"insert hour",
       [&] {
         const uint32_t d = Pick(Dni->DayCount());
         // A position up to HourCountOfDay(d) inclusive also allows inserting after the last hour.
         Dni->days[d].InsertHour(d, Pick(Dni->HourCountOfDay(d) + 1), false);
       }},
      {"delete hour",
       [&] {
         const uint32_t d = Pick(Dni->DayCount());
         // An hour can only be deleted from a day that has one. Otherwise the step adds a day, so
         // the step still makes an edit.
         if (Dni->HourCountOfDay(d) > 0)
           Dni->days[d].DeleteHour(d, Pick(Dni->HourCountOfDay(d)));
         else
           Dni->AddDay();
       }},
      {"set hours",
       [&] {
         const uint32_t k = Pick(Oddzialy->Count()), s = Pick(Przedmioty->Count());
         // When SetHours returns false, the test bumps the generation itself, so the checks after
         // the edit still apply to this step.
         if (!Prog->SetHours(k, s, Prog->PlacedCount(k, s) + Pick(4))) BumpDataGeneration();
       }},
      {"set teacher",
       [&] {
         const uint32_t k = Pick(Oddzialy->Count()), s = Pick(Przedmioty->Count()),
                        t = Pick(Nauczle->Count());
         if (Prog->CanChangeTeacher(t, k, s))
           Prog->SetTeacher(k, s, t);
         else
           BumpDataGeneration();
       }},
      {"reserve room",
       [&] {
         // The Reserve helper writes the reservation without counting it, so the bump follows as a
         // separate step.
         Reserve(uint8_t(Pick(Sale->Count())), Pick(3), uint8_t(Pick(3)), uint8_t(Pick(5)));
         BumpDataGeneration();
       }},
      {"ban a class hour",
       [&] {
         (*Oddzialy)[Pick(Oddzialy->Count())].subjects[Pick(Dni->totalSlots)].forbidden ^= 1;
         BumpDataGeneration();
       }},
      {"place a lesson", [&] { PlaceRandomLesson(nullptr); }},
  };
  for (int step = 0; step < 120; ++step) {
    const auto& [name, edit] = edits[Pick(std::size(edits))];
    SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
    // The edits pick among existing entries: keep one of each.
    if (Oddzialy->Count() == 0) Oddzialy->InsertClass(0);
    if (Przedmioty->Count() == 0) Przedmioty->InsertSubject(0);
    if (Nauczle->Count() == 0) Nauczle->InsertTeacher(0);
    if (Sale->Count() == 0) Sale->InsertRoom(0);
    if (Dni->totalSlots == 0) Dni->days.at(0).InsertHour(0, 0, false);
    // Bringing the tables up to date first means any staleness found afterwards comes from this
    // edit alone.
    plan->EnsureFresh();
    const uint64_t before = DataGeneration();
    const size_t shown = errors.shown.size();
    bool refused = false;
    try {
      edit();
    } catch (const EKeltoError&) {
      refused = true;
    }
    // A refused edit must have shown exactly one message and is not checked further.
    if (refused) {
      ASSERT_EQ(errors.shown.size(), shown + 1);
      continue;
    }
    // An edit that went through must have moved the generation. Otherwise the plan could not tell
    // that its tables are out of date.
    ASSERT_NE(DataGeneration(), before) << "an edit that did not count";
    ASSERT_FALSE(plan->IsFresh());
    plan->EnsureFresh();
    ASSERT_TRUE(plan->IsFresh());
    ASSERT_EQ(Dump(*plan), FreshDump());
  }
}

}  // namespace
