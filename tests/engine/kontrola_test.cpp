// The data check's 24 rows over small schools, each made to fail one row:
// the row's text, what it repaired (compared with the data or a fresh
// rebuild), the data-modified flag, and the run after it.
#include "engine/kontrola.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/notify.h"
#include "engine/plan.h"
#include "engine/wsad.h"
#include "engine_fixture.h"
#include "invariants.h"
#include "support/school_builder.h"

namespace {

// Five days of three hours. Matematyka 3 h (Kowalski, room 101) and Fizyka
// 1 h (Nowak, room 102) in both classes, one lesson each placed; Chemia 1 h
// (1a Kowalski, 1b Nowak) not placed yet. Every check passes.
void Base() {
  SchoolBuilder()
      .Period(5, 3)
      .Teacher("Kowalski")
      .Teacher("Nowak")
      .Class("1a")
      .Class("1b")
      .Room("101")
      .Room("102")
      .Subject("Matematyka")
      .Subject("Fizyka")
      .Subject("Chemia")
      .Cell(0, 0, 3, 0, 0)
      .Cell(1, 0, 3, 0, 0)
      .Cell(0, 1, 1, 1, 1)
      .Cell(1, 1, 1, 1, 1)
      .Cell(0, 2, 1, 0)
      .Cell(1, 2, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 1), 1, 0)
      .Placed(Slot(1, 0), 0, 1)
      .Placed(Slot(1, 1), 1, 1);
}

// A school with one of each, on a period of `days` days of `hours` hours.
void Tiny(uint32_t days, uint32_t hours) {
  SchoolBuilder().Period(days, hours).Teacher("Kowalski").Class("1a").Room("101").Subject("Matematyka");
}

// Adds one retouch entry with text at the given slot; row 23 reports how many such entries each
// group of records holds, and the row still passes.
void Note(TNewRetusz& r, uint32_t slot) {
  TNewRetuszOczko e(slot);
  e.text = "x";
  r.texts.entries.push_back(e);
}

// Returns the whole item list at the slot, so an expectation compares the full list, including its
// length and any kNone entries, not just one element.
std::vector<uint8_t> Items(const TDysp& d, uint32_t slot) { return d[slot].items.data; }

// The school without the curriculum's iteration state and the modified flag.
std::string SchoolData() {
  // If "prog:" is missing, rfind gives npos and substr keeps the whole dump, so the comparison
  // would then also cover the modified flag.
  std::string dump = SchoolDump();
  return dump.substr(0, dump.rfind("prog:"));
}

// Builds a separate TPlan from the current data, which is the reference the repaired tables are
// compared against.
std::string FreshTables() {
  auto fresh = std::make_unique<TPlan>();
  fresh->Prepare();
  return PlanTablesText(*fresh);
}

// Rows whose failure counts as a repair (they mark the data modified), and
// the rows that repair what they found, so that the next run passes them.
const std::set<int> kCounting = {11, 12, 13, 14, 15, 19, 20, 21, 22};
// Rows 16 and 17 repair without counting, and row 19 counts without repairing. Rows in neither set
// (0 to 10, 18 and 23) neither mark the data nor go away on the second run.
const std::set<int> kRepairing = {11, 12, 13, 14, 15, 16, 17, 20, 21, 22};

// One fixture per case. Rows 20, 21 and 22 have several cases, each aimed at a different branch of
// the same repair.
struct RowCase {
  const char* name;
  int row;
  std::function<void()> build;
  // Applied to the rebuilt tables before the rows run: rows 12 to 17 can only
  // fail where the tables have drifted from the data.
  std::function<void(TPlan&)> drift;
  const char* text;             // the row's result text (UTF-8)
  std::set<int> failing;        // every row the first run fails
  std::function<void()> after;  // what the repair must have left
};

// Builders index records in declaration order; Cell takes (class, subject, hours, teacher, room),
// Placed takes (slot, class, subject), Lesson takes (slot, class, subject, teacher, room), and a
// missing trailing argument leaves that part unset. Cases that add a second failing row do so
// because the same gap trips a neighbouring check: a cell with hours and no teacher fails row 6,
// no cell at all fails row 5, and no room fails row 7.
const RowCase kRowCases[] = {
    {"no lesson hour",
     0,
     [] {
       Tiny(3, 0);
       // Without this cell, row 5 would fail as well, because the curriculum would have no hours.
       SchoolBuilder().Cell(0, 0, 1, 0);
     },
     nullptr,
     "?",
     {0},
     nullptr},
    {"no teacher",
     1,
     [] { SchoolBuilder().Period(1, 1).Class("1a").Room("101").Subject("Matematyka").Cell(0, 0, 1); },
     nullptr,
     "?",
     {1, 6},
     nullptr},
    {"no class",
     2,
     [] { SchoolBuilder().Period(1, 1).Teacher("Kowalski").Room("101").Subject("Matematyka"); },
     nullptr,
     "?",
     {2, 5},
     nullptr},
    {"no subject",
     3,
     [] { SchoolBuilder().Period(1, 1).Teacher("Kowalski").Class("1a").Room("101"); },
     nullptr,
     "?",
     {3, 5},
     nullptr},
    {"no room",
     4,
     [] {
       SchoolBuilder().Period(1, 1).Teacher("Kowalski").Class("1a").Subject("Matematyka").Cell(0, 0, 1, 0);
     },
     nullptr,
     "?",
     {4, 7},
     nullptr},
    {"no curriculum hours", 5, [] { Tiny(1, 1); }, nullptr, "?", {5}, nullptr},
    {"a cell with hours and no teacher",
     6,
     [] {
       Base();
       // Biologia is subject 3. Its two hours for 1b have no teacher argument, so row 6 names that
       // class and subject.
       SchoolBuilder().Subject("Biologia").Cell(1, 3, 2);
     },
     nullptr,
     "1b, Biologia",
     {6},
     nullptr},
    {"no room admits teacher, class and subject",
     7,
     [] {
       Base();
       SchoolBuilder().Reservation(0, 0, 0, 0).Reservation(1, 0, 1, 1);
     },
     nullptr,
     "1b, Matematyka, Kowalski",
     {7},
     nullptr},
    {"a group's hours differ",
     8,
     [] {
       Base();
       // 1b's Chemia becomes 2 hours while 1a keeps 1. Chemia's teachers also differ (Kowalski for
       // 1a, Nowak for 1b), so row 10 fails alongside row 8.
       SchoolBuilder().Cell(1, 2, 2, 1).Group(2, {0, 1});
     },
     nullptr,
     "Chemia, zespół nr 1",
     {8, 10},
     nullptr},
    {"a group's blocks differ",
     9,
     [] {
       Base();
       // Both classes teach Matematyka with Kowalski, so only the block split differs and only row
       // 9 fails.
       SchoolBuilder().Blocks(1, 0, {2, 1, 1, 1, 1, 1}).Group(0, {0, 1});
     },
     nullptr,
     "Matematyka, zespół nr 1",
     {9},
     nullptr},
    {"a group's teachers differ",
     10,
     [] {
       Base();
       SchoolBuilder().Group(2, {0, 1});
     },
     nullptr,
     "Chemia, zespół nr 1",
     {10},
     nullptr},
    {"five windows over a gap limit of two",
     11,
     [] {
       Base();
       // Wiśniewska is teacher 2 with a gap limit of 2. Historia lessons placed at hours 0 and 2
       // of each of the five days leave a window at hour 1 each day, which gives the five windows
       // that the repair sets as the new limit.
       SchoolBuilder().Teacher("Wiśniewska", 2).Subject("Historia").Cell(0, 3, 10, 2);
       for (uint32_t d = 0; d < 5; ++d) SchoolBuilder().Placed(Slot(d, 0), 0, 3).Placed(Slot(d, 2), 0, 3);
     },
     nullptr,
     "Wiśniewska (naprawiono)",
     {11},
     [] {
       EXPECT_EQ((*Nauczle)[2].gapLimit, 5);
       EXPECT_EQ(Plan->teacherWindows[2], 5u);
     }},
    {"a teacher's placed hours drifted",
     12,
     Base,
     [](TPlan& p) { p.teacherHoursPlaced[1] += 300; },
     "Nowak (naprawiono)",
     {12},
     nullptr},
    {"a class's required hours drifted",
     13,
     Base,
     [](TPlan& p) { p.classHoursRequired[1] = 999; },
     "1b (naprawiono)",
     {13},
     nullptr},
    {"a class's lessons of a subject drifted",
     14,
     Base,
     [](TPlan& p) { p.classSubjectPlaced[0][1] = 7; },
     "1a, Fizyka,  (naprawiono)",
     {14},
     nullptr},
    {"a subject marked on a day without it",
     15,
     Base,
     [](TPlan& p) { p.SetSubjectOnDay(1, 0, 2, true); },
     "1b, Matematyka, Środa (naprawiono)",
     {15},
     nullptr},
    {"a class's lessons of a day drifted",
     16,
     Base,
     [](TPlan& p) { p.classDayLessons.Set(0, 1, 9); },
     "1a, Wtorek,  (naprawiono)",
     {16},
     nullptr},
    {"a teacher's lessons of a day drifted",
     17,
     Base,
     [](TPlan& p) { p.teacherDayLessons.Set(0, 0, 9); },
     "Kowalski, Poniedziałek,  (naprawiono)",
     {17},
     nullptr},
    {"more lessons left than days without the subject",
     18,
     [] {
       Base();
       // Biologia has 7 hours and one lesson placed on Friday, leaving 6. A block of 2 takes one
       // day and the four singles take four more, so 5 days are needed but only Monday to Thursday
       // are free of Biologia.
       SchoolBuilder()
           .Subject("Biologia")
           .Cell(0, 3, 7, 0)
           .Blocks(0, 3, {2, 1, 1, 1, 1, 1})
           .Placed(Slot(4, 2), 0, 3);
     },
     nullptr,
     "1a, Biologia,  (powiększ Blok)",
     {18},
     nullptr},
    {"a block longer than the hours left",
     19,
     [] {
       Base();
       // A block of 3 exceeds Biologia's 2 hours. Row 19 counts this without repairing it, so the
       // second run fails row 19 again.
       SchoolBuilder().Subject("Biologia").Cell(0, 3, 2, 0).Blocks(0, 3, {3, 1, 1, 1, 1, 1});
     },
     nullptr,
     "1a, Biologia,  (zmniejsz Blok)",
     {19},
     nullptr},
    {"a banned room slot holds a lesson",
     20,
     [] {
       Base();
       // Slot (0,0) holds 1a's Matematyka in room 101, so the ban on room 0 there is what row 20
       // finds and lifts.
       SchoolBuilder().RoomBan(0, Slot(0, 0));
     },
     nullptr,
     "101 (naprawiono)",
     {20},
     [] { EXPECT_EQ((*Sale)[0].dysp[Slot(0, 0)].forbidden, 0); }},
    {"banned teacher and class slots hold lessons: the last is named",
     20,
     [] {
       Base();
       // Nowak's Fizyka with 1a sits at (1,0) and 1b's Fizyka at (1,1). Both bans are lifted, and
       // the text names the class from the later slot.
       SchoolBuilder().TeacherBan(1, Slot(1, 0)).ClassBan(1, Slot(1, 1));
     },
     nullptr,
     "1b (naprawiono)",
     {20},
     [] {
       EXPECT_EQ((*Nauczle)[1].dysp[Slot(1, 0)].forbidden, 0);
       EXPECT_EQ((*Oddzialy)[1].subjects[Slot(1, 1)].forbidden, 0);
     }},
    {"the period's last slot is checked too",
     20,
     [] {
       Base();
       // Slot (4,2) is the last of the 15 slots, so this catches a scan that stops one slot short.
       SchoolBuilder().Placed(Slot(4, 2), 0, 0).RoomBan(0, Slot(4, 2));
     },
     nullptr,
     "101 (naprawiono)",
     {20},
     [] { EXPECT_EQ((*Sale)[0].dysp[Slot(4, 2)].forbidden, 0); }},
    {"a room's list lacks the class that names it",
     21,
     [] {
       // 1b's Fizyka at (1,1) uses room 102. Emptying the room's list leaves the class naming a
       // room that does not list it, and the repair restores class 1.
       Base();
       (*Sale)[1].dysp[Slot(1, 1)].items.data.clear();
     },
     nullptr,
     "1b, 102 (naprawiono)",
     {21},
     [] { EXPECT_EQ(Items((*Sale)[1].dysp, Slot(1, 1)), (std::vector<uint8_t>{1})); }},
    {"a room value outside the list becomes 251 in its place",
     21,
     [] {
       Base();
       // Two lessons for 1a share slot (2,0): Chemia with no room and Fizyka in 102. Overwriting
       // the first room with 7 names no existing room, so the repair puts kNone there and the
       // text's room name is empty. The raised Fizyka hours cover the extra placed lesson, so no
       // other row fails.
       SchoolBuilder().Lesson(Slot(2, 0), 0, 2, 0).Lesson(Slot(2, 0), 0, 1, 1, 1);
       (*Oddzialy)[0].rooms[Slot(2, 0)].items[0] = 7;
       SchoolBuilder().Cell(0, 1, 2, 1, 1);
     },
     nullptr,
     "1a,  (naprawiono)",
     {21},
     [] {
       EXPECT_EQ(Items((*Oddzialy)[0].subjects, Slot(2, 0)), (std::vector<uint8_t>{2, 1}));
       EXPECT_EQ(Items((*Oddzialy)[0].rooms, Slot(2, 0)), (std::vector<uint8_t>{kNone, 1}));
       EXPECT_EQ(Items((*Sale)[1].dysp, Slot(2, 0)), (std::vector<uint8_t>{0}));
     }},
    {"a room list longer than the lessons is cut",
     21,
     [] {
       // One lesson at (0,0) with three room entries is cut to its first entry. Room 102 gains
       // nothing, because only the class's list was lengthened.
       Base();
       (*Oddzialy)[0].rooms[Slot(0, 0)].items.data = {0, kNone, 1};
     },
     nullptr,
     "1a, 102 (naprawiono)",
     {21},
     [] {
       EXPECT_EQ(Items((*Oddzialy)[0].rooms, Slot(0, 0)), (std::vector<uint8_t>{0}));
       EXPECT_EQ(Items((*Sale)[0].dysp, Slot(0, 0)), (std::vector<uint8_t>{0}));
       EXPECT_TRUE(Items((*Sale)[1].dysp, Slot(0, 0)).empty());
     }},
    {"three lessons with one room entry get two entries 251",
     21,
     [] {
       Base();
       // Slot (0,1) already holds 1b's Matematyka in 101. Two Chemia lessons with no room make
       // three lessons against the single room entry, which is padded with two kNone entries.
       SchoolBuilder().Cell(1, 2, 3, 1).Lesson(Slot(0, 1), 1, 2, 1).Lesson(Slot(0, 1), 1, 2, 1);
       (*Oddzialy)[1].rooms[Slot(0, 1)].items.data = {0};
     },
     nullptr,
     "1b, 101 (naprawiono)",
     {21},
     [] {
       EXPECT_EQ(Items((*Oddzialy)[1].rooms, Slot(0, 1)), (std::vector<uint8_t>{0, kNone, kNone}));
     }},
    {"a room's list names no class",
     21,
     [] {
       // No class 9 exists, so the repair drops the entry and the text's class name is empty.
       Base();
       (*Sale)[1].dysp[Slot(3, 0)].items.data = {9};
     },
     nullptr,
     ", 102 (naprawiono)",
     {21},
     [] { EXPECT_TRUE(Items((*Sale)[1].dysp, Slot(3, 0)).empty()); }},
    {"without any room the length repair names none",
     21,
     [] {
       // The period has no room, so rows 4 and 7 also fail. Clearing the list leaves the one
       // lesson with no room entry, and it is padded with a single kNone.
       SchoolBuilder().Period(1, 2).Teacher("Kowalski").Class("1a").Subject("Matematyka").Cell(0, 0, 1, 0);
       SchoolBuilder().Lesson(0, 0, 0, 0);
       (*Oddzialy)[0].rooms[0].items.data.clear();
     },
     nullptr,
     "1a,  (naprawiono)",
     {4, 7, 21},
     [] { EXPECT_EQ(Items((*Oddzialy)[0].rooms, 0), (std::vector<uint8_t>{kNone})); }},
    {"two classes the teacher teaches nothing there both go",
     22,
     [] {
       // Nothing is placed at (2,0), so neither class belongs on Kowalski's list there. Both are
       // removed, and the text names the last one, 1b.
       Base();
       (*Nauczle)[0].dysp[Slot(2, 0)].items.data = {0, 1};
     },
     nullptr,
     "1b, Kowalski (naprawiono)",
     {22},
     [] { EXPECT_TRUE(Items((*Nauczle)[0].dysp, Slot(2, 0)).empty()); }},
    {"an entry for a class whose lesson there is another teacher's goes",
     22,
     [] {
       Base();
       (*Nauczle)[1].dysp[Slot(0, 0)].items.Append(0);  // 1a has Kowalski's Matematyka there
     },
     nullptr,
     "1a, Nowak (naprawiono)",
     {22},
     [] {
       EXPECT_TRUE(Items((*Nauczle)[1].dysp, Slot(0, 0)).empty());
       EXPECT_EQ(Items((*Nauczle)[0].dysp, Slot(0, 0)), (std::vector<uint8_t>{0}));
     }},
    {"a teacher's list names no class",
     22,
     [] {
       // 1a's Fizyka with Nowak at (1,0) keeps its entry, and only the unknown class 9 is removed.
       Base();
       (*Nauczle)[1].dysp[Slot(1, 0)].items.Append(9);
     },
     nullptr,
     ", Nowak (naprawiono)",
     {22},
     [] { EXPECT_EQ(Items((*Nauczle)[1].dysp, Slot(1, 0)), (std::vector<uint8_t>{0})); }},
    {"retouch notes are counted and the row passes",
     23,
     [] {
       Base();
       Note((*Oddzialy)[0].retusz, 0);
       Note((*Oddzialy)[1].retusz, 4);
       Note((*Nauczle)[1].retusz, 2);
     },
     nullptr,
     "Oddziały - 2, Nauczyciele - 1, Sale - 0",
     {},
     nullptr},
};

class DataCheckTest : public EngineTest {
 protected:
  TCheckResults results;

  // Turns the pass flags into the set of row indices that failed, so a whole case can be compared
  // with one expectation.
  std::set<int> Failing() const {
    std::set<int> out;
    for (int r = 0; r < kCheckRows; ++r)
      if (!results.passed[size_t(r)]) out.insert(r);
    return out;
  }
};

TEST_F(DataCheckTest, EachRowFailsOnItsFixtureRepairsAndPassesTheNextRun) {
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    // Builders add to shared program state, so each case starts from a reset.
    ResetProgramState();
    c.build();
    // Clears any mark the builder left, so the flag reflects only what the rows do.
    Prog->modified = 0;
    results.Reset();
    bool counted;
    if (c.drift) {
      // Tables are built from the data first, so the drift lands on current tables, and
      // RunCheckRows then runs the rows on those drifted tables.
      Plan->Prepare();
      c.drift(*Plan);
      counted = RunCheckRows(*Plan, results);
    } else {
      counted = RunChecks(*Plan, results);
    }
    EXPECT_EQ(Failing(), c.failing);
    EXPECT_EQ(results.results[size_t(c.row)], PL(c.text));

    // Only rows that count as repairs mark the data modified.
    const bool marks =
        std::any_of(c.failing.begin(), c.failing.end(), [](int r) { return kCounting.count(r); });
    // The return value and the modified flag must both be true exactly when some failing row is in
    // kCounting. For example, "no teacher" fails {1, 6}, so neither is set.
    EXPECT_EQ(counted, marks);
    EXPECT_EQ(Prog->modified, marks ? 1 : 0);
    // No edit scope may be left open once the checks return.
    EXPECT_FALSE(TEditScope::Open());

    if (c.after) c.after();
    // Whatever was repaired, the tables are as a rebuild from the repaired data
    // gives them, and the records hold together again.
    Plan->EnsureFresh();
    EXPECT_EQ(PlanTablesText(*Plan), FreshTables());
    // The record-consistency invariants are checked only after the list repairs in rows 21 and 22.
    if (c.failing.count(21) || c.failing.count(22)) {
      EXPECT_EQ(RecordInvariantViolations(), std::string());
    }

    // Rows that do not repair stay failed. For example, {4, 7, 21} is expected to become {4, 7},
    // and {19} stays {19}.
    std::set<int> still;
    for (int r : c.failing)
      if (!kRepairing.count(r)) still.insert(r);
    TCheckResults second;
    RunChecks(*Plan, second);
    std::set<int> failing2;
    for (int r = 0; r < kCheckRows; ++r)
      if (!second.passed[size_t(r)]) failing2.insert(r);
    EXPECT_EQ(failing2, still) << "the second run";
  }
}

TEST_F(DataCheckTest, ACleanSchoolPassesEveryRowWithItsCounts) {
  Base();
  Note((*Sale)[1].retusz, 3);
  // A clean run returns false, because nothing counted as a repair.
  EXPECT_FALSE(RunChecks(*Plan, results));
  EXPECT_EQ(Failing(), std::set<int>());
  // The counts are 5 days × 3 hours = 15 slots, then 2 teachers, 2 classes, 3 subjects and 2
  // rooms, and 5 curriculum hours per class × 2 classes = 10. Only the first six entries are read.
  const char* const expected[kCheckRows] = {"OK (15)", "OK (2)", "OK (2)", "OK (3)", "OK (2)", "OK (10)"};
  for (int r = 0; r < kCheckRows; ++r) {
    SCOPED_TRACE(r);
    // The one retouch note added above belongs to a room, so row 23 reports Sale - 1.
    const char* text = r < 6 ? expected[r] : r < 23 ? "OK" : "Oddziały - 0, Nauczyciele - 0, Sale - 1";
    EXPECT_EQ(results.results[size_t(r)], PL(text));
  }
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_EQ(CheckRowName(0), PL(" Nie zdefiniowano żadnej godziny lekcyjnej"));
  EXPECT_EQ(CheckRowName(23), PL(" Retusze"));
}

// A lesson still to place needs a day of its own, a block one day for all its
// lessons: 4 left as a block of 2 and two singles need 3 days, and only 2 are
// free of the subject.
TEST_F(DataCheckTest, SpreadCountsABlockAsOneDay) {
  struct Case {
    const char* name;
    uint8_t hours;
    std::array<uint8_t, 6> blocks;
    bool passes;
  } cases[] = {
      {"5 hours, one block of 2: three days needed", 5, {2, 1, 1, 1, 1, 1}, false},
      {"4 hours, one block of 2: two days needed", 4, {2, 1, 1, 1, 1, 1}, true},
      {"5 hours, two blocks of 2: two days needed", 5, {2, 2, 1, 1, 1, 1}, true},
      {"4 hours, singles only: three days needed", 4, {1, 1, 1, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    // Three days, with one lesson placed on day 1, leave two days free of the subject and hours −
    // 1 lessons to place. For example, 5 hours with blocks {2,2} leave 4 lessons, which form two
    // blocks on two days, so the case passes.
    Tiny(3, 2);
    SchoolBuilder().Cell(0, 0, c.hours, 0, 0).Blocks(0, 0, c.blocks).Placed(Slot(1, 0), 0, 0);
    Plan->Prepare();
    // Starting at 9 shows that a failing check really wrote the class and subject it names.
    uint8_t cls = 9, subject = 9;
    EXPECT_EQ(CheckSpread(*Plan, cls, subject), c.passes);
    if (!c.passes) {
      EXPECT_EQ(cls, 0);
      EXPECT_EQ(subject, 0);
    }
  }
}

// Counts beyond a byte (a long period) are compared whole: nothing is found
// to repair, in the first run or the second.
TEST_F(DataCheckTest, CountsBeyondAByteRepairNothing) {
  // Sixty days of five hours give 300 slots. Alternating the two subjects places 150 of each, so
  // class and teacher totals reach 300, which does not fit in a byte.
  SchoolBuilder()
      .Period(60, 5)
      .Teacher("Kowalski")
      .Class("1a")
      .Room("101")
      .Subject("Matematyka")
      .Subject("Fizyka")
      .Cell(0, 0, 150, 0, 0)
      .Cell(0, 1, 150, 0, 0);
  for (uint32_t s = 0; s < 300; ++s) SchoolBuilder().Placed(s, 0, uint8_t(s % 2));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    results.Reset();
    EXPECT_FALSE(RunChecks(*Plan, results));
    EXPECT_EQ(Failing(), std::set<int>());
  }
  EXPECT_EQ(Plan->classHoursPlaced[0], 300u);
  EXPECT_EQ(Plan->teacherHoursRequired[0], 300u);
  EXPECT_EQ(Prog->modified, 0);
}

// The teachers' lists repaired after the tables were counted: the next batch
// works on tables rebuilt from the repaired lists, not the counted ones.
TEST_F(DataCheckTest, AfterTeacherListRepairsABatchSeesRebuiltTables) {
  // Kowalski's list names classes at (2,0) and (2,2) where nothing is placed. Counted from those
  // lists, this day would show a window, which a gap limit of 1 still allows, so only row 22
  // fails.
  Base();
  (*Nauczle)[0].dysp[Slot(2, 0)].items.data = {0, 1};
  (*Nauczle)[0].dysp[Slot(2, 2)].items.data = {1};  // with a window between them
  (*Nauczle)[0].gapLimit = 1;
  const uint64_t generation = DataGeneration();
  RunChecks(*Plan, results);
  ASSERT_EQ(Failing(), std::set<int>{22});
  // Removing the entries changes the data, which raises the generation and marks the counted
  // tables stale.
  EXPECT_GT(DataGeneration(), generation);
  EXPECT_FALSE(Plan->IsFresh());
  Wsad.Clear();
  // The batch must work on tables rebuilt from the repaired lists. They show no window and no
  // lessons on day 2 for Kowalski.
  Plan->InsertBatch(kNone);
  EXPECT_EQ(PlanTablesText(*Plan), FreshTables());
  EXPECT_EQ(Plan->teacherWindows[0], 0u);
  EXPECT_EQ(Plan->TeacherDayLessons(0, 2), 0u);
}

// Rows 16 and 17 repair without marking; row 19 marks without changing a thing.
TEST_F(DataCheckTest, OnlyRepairsThatCountMarkTheData) {
  struct Case {
    const char* name;
    std::function<void(TPlan&)> drift;
    std::function<void()> data;
    int marked;
  } cases[] = {
      {"row 16", [](TPlan& p) { p.classDayLessons.Set(1, 0, 5); }, nullptr, 0},
      {"rows 16 and 17",
       [](TPlan& p) {
         p.classDayLessons.Set(1, 0, 5);
         p.teacherDayLessons.Set(1, 1, 0);
       },
       nullptr, 0},
      {"row 19", nullptr,
       [] {
         SchoolBuilder().Blocks(0, 2, {2, 1, 1, 1, 1, 1});
       },
       1},
      {"row 14", [](TPlan& p) { p.classSubjectPlaced[1][0] = 0; }, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    // Rebuilt per case on reset state, and the snapshot is taken before Prepare, so any difference
    // afterwards would come from the rows.
    Base();
    if (c.data) c.data();
    Prog->modified = 0;
    const std::string before = SchoolData();
    Plan->Prepare();
    if (c.drift) c.drift(*Plan);
    results.Reset();
    EXPECT_EQ(RunCheckRows(*Plan, results), c.marked == 1);
    EXPECT_FALSE(Failing().empty());
    EXPECT_EQ(Prog->modified, c.marked);
    // Even the marking rows 14 and 19 leave the school data unchanged: row 14 fixes only the
    // tables, and row 19 only reports.
    EXPECT_EQ(SchoolData(), before);
  }
}

}  // namespace
