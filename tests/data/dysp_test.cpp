// Slot records of one resource: the names a cell shows, gap and day counts,
// the iterator, the day buffer, renumbering, and the retouch texts.
#include "data/dysp.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {
// Builds an item list by appending, leaving the cursor fresh.
TUCharWektor Items(std::initializer_list<uint8_t> v) {
  TUCharWektor w;
  for (uint8_t x : v) w.Append(x);
  return w;
}

// Lists the retouch texts as (slot, text) pairs in stored order.
std::vector<std::pair<uint32_t, AnsiString>> Texts(const TNewRetusz& r) {
  std::vector<std::pair<uint32_t, AnsiString>> out;
  for (const auto& e : r.texts.entries) out.push_back({e.key, e.text});
  return out;
}
}  // namespace

// A record set takes its size from the period at construction: none before any period, and 5×6=30
// slots after Period(5, 6). Every slot starts unbanned and empty, with all iterator fields at 0.
TEST_F(SchoolTest, NewRecordsMatchThePeriod) {
  EXPECT_EQ(TDysp().Size(), 0u);  // the new period has no slot
  SchoolBuilder().Period(5, 6);
  TDysp d;
  ASSERT_EQ(d.Size(), 30u);
  for (const TPozycjaDysp& p : d.slots) {
    EXPECT_EQ(p.forbidden, 0);
    EXPECT_EQ(p.Count(), 0u);
  }
  EXPECT_EQ(d.iterSlot + d.iterEnd + d.iterItem + d.iterFiltered, 0u);
}

// ---- names in a cell -----------------------------------------------------------

TEST_F(SchoolTest, FillCellTextNamesTheItemsOfEachKind) {
  // The subject list is sized and named by hand, while teachers, classes and rooms come from the
  // builder.
  SchoolBuilder b;
  b.Teacher("Kowalski").Teacher("Wąsowicz");
  for (const char* n : {"1a", "1b", "2a", "2b", "3a"}) b.Class(n);
  b.Room("101").Room("aula");
  Przedmioty->items.resize(2);
  (*Przedmioty)[0].name = PL("język polski");
  (*Przedmioty)[1].name = "fizyka";

  struct Case {
    const char* name;
    TUCharWektor items;
    IndexKind kind;
    std::vector<AnsiString> strips;
  };
  // 251 shows as "---" and an index past its kind's list shows " ? ". With two rooms, index 2 is
  // already unknown. Only the first ten of twelve items get a strip.
  const Case cases[] = {
      {"classes, none and unknown", Items({3, 251, 200}), IndexKind::Class, {"2b", "---", " ? "}},
      {"teachers by surname", Items({1, 0}), IndexKind::Teacher, {PL("Wąsowicz"), "Kowalski"}},
      {"subjects", Items({0, 1, 2}), IndexKind::Subject, {PL("język polski"), "fizyka", " ? "}},
      {"rooms, the room list's length is the bound", Items({1, 2}), IndexKind::Room, {"aula", " ? "}},
      {"first ten of twelve",
       Items({0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 251, 251}),
       IndexKind::Class,
       {"1a", "1b", "2a", "2b", "3a", "1a", "1b", "2a", "2b", "3a"}},
  };
  // Each cell is prefilled with "old" so that strips past the count can be seen untouched.
  // Justification, left border and colour must come through FillCellText unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPozycjaDysp p;
    p.items = c.items;
    TTekstOczka cell(kWhite, Prawo);
    cell.Text.fill("old");
    cell.LeftBorder = 2;
    p.FillCellText(cell, c.kind);
    ASSERT_EQ(cell.Count, int32_t(c.strips.size()));
    for (size_t i = 0; i < c.strips.size(); ++i) EXPECT_EQ(cell.Text[i], c.strips[i]) << i;
    for (size_t i = c.strips.size(); i < kMaxStrips; ++i) EXPECT_EQ(cell.Text[i], "old") << i;
    EXPECT_EQ(cell.Just[0], Prawo);
    EXPECT_EQ(cell.LeftBorder, 2);
    EXPECT_EQ(cell.Color, kWhite);
  }
}

// An empty item list leaves the count and the text as they were.
TEST_F(SchoolTest, FillCellTextLeavesTheCellOfAnEmptyListAlone) {
  TPozycjaDysp p;
  TTekstOczka cell(kGreen, Lewo);
  cell.Count = 4;
  cell.Text[0] = "x";
  p.FillCellText(cell, IndexKind::Teacher);
  EXPECT_EQ(cell.Count, 4);
  EXPECT_EQ(cell.Text[0], "x");
}

// ---- counts over the week --------------------------------------------------

TEST_F(SchoolTest, GapCounting) {
  // Days of 6, 0 and 4 hours; lessons by (day, hour).
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> lessons;
    std::vector<std::pair<uint32_t, uint32_t>> bans;
    uint32_t day0Gaps, day2Gaps, total;
  };
  // Only holes between the first and last lesson of a day count. Hours 0, 2 and 5 give 1+2=3 gaps.
  // Bans are ignored, and day 1 has no hours, so "both days" gives 1+2=3 in total.
  const Case cases[] = {
      {"none", {}, {}, 0, 0, 0},
      {"a single lesson", {{0, 3}}, {}, 0, 0, 0},
      {"hours 1 and 4", {{0, 1}, {0, 4}}, {}, 2, 0, 2},
      {"hours 0, 2 and 5", {{0, 0}, {0, 2}, {0, 5}}, {}, 3, 0, 3},
      {"first and last hour", {{0, 0}, {0, 5}}, {}, 4, 0, 4},
      {"back to back", {{0, 2}, {0, 3}, {0, 4}}, {}, 0, 0, 0},
      {"bans play no part", {{0, 0}, {0, 2}}, {{0, 1}, {0, 3}}, 1, 0, 1},
      {"no gap across days", {{0, 5}, {2, 0}}, {}, 0, 0, 0},
      {"both days", {{0, 0}, {0, 2}, {2, 0}, {2, 3}}, {}, 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Objects are recreated so that each case sets its own period.
    CreateDataObjects();
    SchoolBuilder().Period({6, 0, 4});
    TDysp d;
    for (auto [day, h] : c.lessons) d[Slot(day, h)].items.Append(0);
    for (auto [day, h] : c.bans) d[Slot(day, h)].forbidden = 1;
    EXPECT_EQ(d.CountDayGaps(Slot(0, 0), 0), c.day0Gaps);
    EXPECT_EQ(d.CountDayGaps(Slot(0, 4), 0), c.day0Gaps);  // any slot of the day
    EXPECT_EQ(d.CountDayGaps(Slot(2, 1), 0), c.day2Gaps);
    EXPECT_EQ(d.CountGaps(), c.total);
    // Lessons lie only on days 0 and 2, so the two day counts must add up to every lesson placed.
    EXPECT_EQ(d.CountDayLessons(Slot(0, 1)) + d.CountDayLessons(Slot(2, 3)), c.lessons.size());
  }
}

// In a day of four hours holding lessons at 0 and 2, an empty hour before hour 1 gives lessons at
// 0 and 3, so 2 gaps. An empty hour before hour 0 gives lessons at 1 and 3, only 1 gap. The day-1
// lesson sits just after day 0, so a count that reached one slot past the lengthened day would
// take it in.
TEST_F(SchoolTest, GapsOfADayWithAnEmptyHourInserted) {
  // extra = 1 takes the day one slot longer, as right after a record was inserted;
  // the check of a new hour counts the same without inserting anything.
  struct Case {
    std::vector<uint32_t> hours;  // lessons of day 0 (4 hours; day 1 has a lesson at its hour 0)
    uint32_t at;                  // the empty hour goes before this hour
    uint32_t after;
  };
  const Case cases[] = {
      {{0, 2}, 0, 1}, {{0, 2}, 1, 2}, {{0, 2}, 2, 2}, {{0, 2}, 3, 1},
      {{0, 1}, 1, 1}, {{1}, 1, 0},    {{}, 2, 0},     {{0, 3}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.hours) + " at " + std::to_string(c.at));
    CreateDataObjects();
    SchoolBuilder().Period({4, 2});
    TDysp d;
    for (uint32_t h : c.hours) d[h].items.Append(1);
    d[Slot(1, 0)].items.Append(1);
    EXPECT_EQ(d.CountDayGapsWithEmptyAt(c.at), c.after);
    TDysp trial = d;
    trial.InsertSlot(c.at);
    EXPECT_EQ(trial.CountDayGaps(c.at, 1), c.after);
  }
}

// One day of three hours: slot 3 and every slot beyond it lie outside the period and count as
// zero. The in-period slot 1 shows the lessons at 0 and 2 making one gap.
TEST_F(SchoolTest, CountsOutsideThePeriodAreZero) {
  SchoolBuilder().Period({3});
  TDysp d;
  d[0].items.Append(1);
  d[2].items.Append(1);
  for (uint32_t s : {3u, 4500u, 10000u}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(d.CountDayGaps(s, 0), 0u);
    EXPECT_EQ(d.CountDayGaps(s, 1), 0u);
    EXPECT_EQ(d.CountDayGapsWithEmptyAt(s), 0u);
    EXPECT_EQ(d.CountDayLessons(s), 0u);
  }
  EXPECT_EQ(d.CountDayGaps(1, 0), 1u);
}

// Only slots whose ban flag is cleared make a day available. Moving the fully banned day through
// every position shows that no single day is treated specially.
TEST_F(SchoolTest, AvailableDaysAreDaysWithAFreeSlot) {
  // One day wholly banned, one free hour on each of the other four, wherever
  // the banned day stands.
  for (uint32_t banned = 0; banned < 5; ++banned) {
    SCOPED_TRACE(banned);
    CreateDataObjects();
    SchoolBuilder().Period(5, 3);
    TDysp d;
    for (auto& p : d.slots) p.forbidden = 1;
    for (uint32_t day = 0; day < 5; ++day)
      if (day != banned) d[Slot(day, day % 3)].forbidden = 0;
    EXPECT_EQ(d.CountAvailableDays(), 4u);
  }
  CreateDataObjects();
  SchoolBuilder().Period({2, 0, 1});
  TDysp d;
  // In {2, 0, 1}, day 1 has no slots, so only days 0 and 2 count.
  EXPECT_EQ(d.CountAvailableDays(), 2u);  // a day without hours does not count
}

// With nothing banned, the text is left as the caller gave it. One banned slot is enough for the
// restricted wording.
TEST_F(SchoolTest, AvailabilityTextOnlySaysRestrictedWhenSomethingIsBanned) {
  SchoolBuilder().Period(1, 4);
  TDysp d;
  AnsiString t = "Pełna";
  d.AvailabilityText(t);
  EXPECT_EQ(t, "Pełna");
  d[3].forbidden = 1;
  d.AvailabilityText(t);
  EXPECT_EQ(t, PL("Ograniczona"));
}

// Every list is emptied, while bans and the number of slots stay.
TEST_F(SchoolTest, ClearPlanEmptiesTheListsAndKeepsTheBans) {
  SchoolBuilder().Period(1, 3);
  TDysp d;
  d[0].items = Items({1, 2});
  d[1].forbidden = 1;
  d[1].items = Items({4});
  EXPECT_TRUE(d.AnyPlaced());
  d.ClearPlan();
  EXPECT_FALSE(d.AnyPlaced());
  EXPECT_EQ(d[1].forbidden, 1);
  EXPECT_EQ(d.Size(), 3u);
}

// ---- inserting and deleting records ----------------------------------------

TEST_F(SchoolTest, DeleteSlotNeverGivesUpTheLastRecordButEmptiesIt) {
  // Deleting slot 0 shifts slot 1's record down and returns true. Deleting the last remaining
  // record returns false and keeps one record, with an empty list and its ban cleared.
  SchoolBuilder().Period(1, 2);
  TDysp d;
  d[0].items = Items({1});
  d[1].items = Items({2});
  d[1].forbidden = 1;
  EXPECT_TRUE(d.DeleteSlot(0));
  ASSERT_EQ(d.Size(), 1u);
  EXPECT_EQ(d[0].items.data, std::vector<uint8_t>{2});
  EXPECT_FALSE(d.DeleteSlot(0));
  ASSERT_EQ(d.Size(), 1u);
  EXPECT_EQ(d[0].Count(), 0u);
  EXPECT_EQ(d[0].forbidden, 0);
}

// 300×15 gives 4500 slots. Each list's buffer address is recorded, so after the insert, slot s
// must hold buffer s below 10 and buffer s+1 from 10 on. After the two deletes, slot s-1 must hold
// buffer s.
TEST_F(SchoolTest, SlotInsertAndDeleteMoveTheRecordsListsInsteadOfCopyingThem) {
  SchoolBuilder().Period(300, 15);
  TDysp d;
  for (uint32_t s = 0; s < d.Size(); ++s) d[s].items = Items({uint8_t(s % 250), 7});
  std::vector<const uint8_t*> buffers;
  for (const auto& p : d.slots) buffers.push_back(p.items.data.data());
  // A copied list would get a buffer of its own; a moved one keeps its buffer.
  d.InsertSlot(10);
  ASSERT_EQ(d.Size(), 4501u);
  EXPECT_EQ(d[10].Count(), 0u);
  for (uint32_t s = 0; s < 4500; ++s) ASSERT_EQ(d[s < 10 ? s : s + 1].items.data.data(), buffers[s]) << s;
  d.DeleteSlot(10);
  d.DeleteSlot(0);
  ASSERT_EQ(d.Size(), 4499u);
  for (uint32_t s = 1; s < 4500; ++s) ASSERT_EQ(d[s - 1].items.data.data(), buffers[s]) << s;
}

// A position equal to the size appends an empty record and returns true.
TEST_F(SchoolTest, InsertSlotAtTheEndAppends) {
  SchoolBuilder().Period(1, 2);
  TDysp d;
  d[1].items = Items({5});
  EXPECT_TRUE(d.InsertSlot(2));
  ASSERT_EQ(d.Size(), 3u);
  EXPECT_EQ(d[1].items.data, std::vector<uint8_t>{5});
  EXPECT_EQ(d[2].Count(), 0u);
}

TEST_F(SchoolTest, RenumberingOfTheItemLists) {
  struct Case {
    const char* name;
    bool insert;
    uint8_t i;
    TUCharWektor before;
    std::vector<uint8_t> after;
  };
  // Values of 251 and above are never renumbered. A delete removes the last occurrence of the
  // index and lowers larger values, so {2,3,2,1} gives {2,2,1}. An insert raises the index and
  // every value above it, so 3 becomes 4 and 7 becomes 8.
  const Case cases[] = {
      {"delete 5", false, 5, Items({5, 7, 251, 4}), {6, 251, 4}},
      {"delete takes the last occurrence", false, 2, Items({2, 3, 2, 1}), {2, 2, 1}},
      {"delete of an absent index lowers the rest", false, 0, Items({1, 251, 252, 249}), {0, 251, 252, 248}},
      {"insert 3", true, 3, Items({2, 3, 7, 251, 252}), {2, 4, 8, 251, 252}},
      {"insert 0", true, 0, Items({0, 0, 249}), {1, 1, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    SchoolBuilder().Period(1, 2);
    TDysp d;
    d[1].items = c.before;
    if (c.insert)
      d.RenumberOnInsert(c.i);
    else
      d.RenumberOnDelete(c.i);
    EXPECT_EQ(d[1].items.data, c.after);
    // Slot 0's empty list must stay empty through the renumbering.
    EXPECT_EQ(d[0].Count(), 0u);
  }
}

// ---- the iterator and the day buffer ----------------------------------------

namespace {
struct Hit {
  uint32_t slot, position;
  bool operator==(const Hit&) const = default;
};
// The position is reset to 77 before each step, which shows whether Next writes it. The record
// handed out must match the slot's own list.
std::vector<Hit> Iterate(TDysp& d, uint8_t item, uint32_t start, uint32_t end) {
  std::vector<Hit> hits;
  TPozycjaDysp record;
  uint32_t slot = 0, position = 77;
  d.StartIteration(item, start, end);
  while (d.Next(record, slot, position)) {
    EXPECT_EQ(record.items.data, d[slot].items.data);
    hits.push_back({slot, position});
    position = 77;
  }
  return hits;
}
}  // namespace

// kNone visits each slot with a non-empty list and leaves the position alone. An item yields each
// of its occurrences with its place in the list. The end is exclusive: 6..11 skips slot 11, and
// 3..5 misses slot 5.
TEST_F(SchoolTest, IteratorVisitsOccupiedSlotsOrEveryOccurrenceOfAnItem) {
  SchoolBuilder().Period(2, 6);
  TDysp d;
  d[2].items = Items({1});
  d[5].items = Items({3, 9});
  d[8].items = Items({3, 3});
  d[11].items = Items({4, 3});
  EXPECT_EQ(Iterate(d, kNone, 0, kNoSlot), (std::vector<Hit>{{2, 77}, {5, 77}, {8, 77}, {11, 77}}));
  EXPECT_EQ(Iterate(d, 3, 0, kNoSlot), (std::vector<Hit>{{5, 0}, {8, 0}, {8, 1}, {11, 1}}));
  EXPECT_EQ(Iterate(d, 3, 6, 11), (std::vector<Hit>{{8, 0}, {8, 1}}));
  EXPECT_EQ(Iterate(d, 3, 8, 9), (std::vector<Hit>{{8, 0}, {8, 1}}));
  EXPECT_EQ(Iterate(d, 7, 0, kNoSlot), std::vector<Hit>{});
  EXPECT_EQ(Iterate(d, kNone, 3, 5), std::vector<Hit>{});
}

// There are three records but only two slots in the period. An end past the period, here 4500 or
// 9999, stops at the period's end, so slot 2 is not visited.
TEST_F(SchoolTest, IteratorStopsAtThePeriodsEndForAnOpenEnd) {
  // A record kept past the period's end is not visited.
  SchoolBuilder().Period(1, 2);
  TDysp d;
  d.slots.resize(3);
  d[1].items = Items({0});
  d[2].items = Items({0});
  EXPECT_EQ(Iterate(d, 0, 0, 4500), (std::vector<Hit>{{1, 0}}));
  EXPECT_EQ(Iterate(d, kNone, 0, 9999), (std::vector<Hit>{{1, 77}}));
}

// In the period {2, 3}, slot 3 lies in day 1, which covers slots 2 to 4. The buffer holds that
// day's lists by hour.
TEST_F(SchoolTest, DayBufferTakesOneDaysListsAndPutsThemBack) {
  SchoolBuilder().Period({2, 3});
  TDysp d;
  d[0].items = Items({9});
  d[2].items = Items({1});
  d[4].items = Items({2, 3});
  d[3].forbidden = 1;
  d.LoadDayBuffer(3);
  EXPECT_EQ(d.dayBuffer[0].data, std::vector<uint8_t>{1});
  EXPECT_EQ(d.dayBuffer[1].data, std::vector<uint8_t>{});
  EXPECT_EQ(d.dayBuffer[2].data, (std::vector<uint8_t>{2, 3}));
  // A trial change of the day, then taken back.
  d[2].items.Append(5);
  d[3].items = Items({6});
  d[3].forbidden = 0;
  // Storing from any slot of the day, here 4, writes back all three lists of that day. Day 0 and
  // the ban flags are left as they are.
  d.StoreDayBuffer(4);
  EXPECT_EQ(d[2].items.data, std::vector<uint8_t>{1});
  EXPECT_EQ(d[3].items.data, std::vector<uint8_t>{});
  EXPECT_EQ(d[4].items.data, (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(d[3].forbidden, 0);  // flags are not the buffer's
  EXPECT_EQ(d[0].items.data, std::vector<uint8_t>{9});
}

// ---- retouch texts ------------------------------------------------------------

TEST(Retusz, SetAndGetText) {
  // An empty text for an absent key stores nothing. GetText returns false and leaves the output
  // untouched.
  TNewRetusz r;
  r.SetText("", 4);
  EXPECT_EQ(r.Count(), 0u);
  AnsiString t = "default";
  EXPECT_FALSE(r.GetText(t, 4));
  EXPECT_EQ(t, "default");

  // Setting key 4 again keeps its first position ahead of 9. An empty text removes the key.
  r.SetText(PL("wycieczka"), 4);
  r.SetText("sala 12", 9);
  r.SetText("zebranie", 4);
  EXPECT_EQ(Texts(r), (std::vector<std::pair<uint32_t, AnsiString>>{{4, "zebranie"}, {9, "sala 12"}}));
  ASSERT_TRUE(r.GetText(t, 9));
  EXPECT_EQ(t, "sala 12");
  r.SetText("", 4);
  EXPECT_EQ(Texts(r), (std::vector<std::pair<uint32_t, AnsiString>>{{9, "sala 12"}}));

  // An empty text brought by a file shows nothing.
  r.texts.entries.push_back(TNewRetuszOczko(2));
  t = "default";
  EXPECT_FALSE(r.GetText(t, 2));
  EXPECT_EQ(t, "default");
  r.Clear();
  EXPECT_EQ(r.Count(), 0u);
}

// A delete drops the text at s and lowers each key above it. An insert raises s and every key
// above it. Both keep the stored order, as in {7,1} becoming {8,2}.
TEST(Retusz, TextsFollowSlotInsertAndDelete) {
  using Texts_ = std::vector<std::pair<uint32_t, AnsiString>>;
  struct Case {
    const char* name;
    Texts_ before;
    bool insert;
    uint32_t s;
    Texts_ after;
  };
  const Case cases[] = {
      {"delete drops the slot's text and lowers the later", {{4, "a"}, {5, "b"}}, false, 4, {{4, "b"}}},
      {"delete keeps earlier texts", {{3, "a"}, {9, "b"}}, false, 5, {{3, "a"}, {8, "b"}}},
      {"insert raises the slot and later", {{3, "a"}, {4, "b"}}, true, 4, {{3, "a"}, {5, "b"}}},
      {"insert keeps the stored order", {{7, "a"}, {1, "b"}}, true, 0, {{8, "a"}, {2, "b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNewRetusz r;
    for (const auto& [k, t] : c.before) r.SetText(t, k);
    if (c.insert)
      r.ShiftOnSlotInsert(c.s);
    else
      r.ShiftOnSlotDelete(c.s);
    EXPECT_EQ(Texts(r), c.after);
    // Taking the operation back leaves every text where it was, minus a deleted one.
    if (c.insert) {
      r.ShiftOnSlotDelete(c.s);
      EXPECT_EQ(Texts(r), c.before);
    }
  }
}
