// The period: slot numbering after hour and day edits, dates and day names,
// the refusals with their messages, the gap check of an inserted hour, and the
// slot fan-out that carries every per-slot record along.
#include "data/period.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {
// Builds a list of hour counts in day order.
std::vector<uint32_t> HourCounts() {
  std::vector<uint32_t> h;
  for (uint32_t d = 0; d < Dni->DayCount(); ++d) h.push_back(Dni->HourCountOfDay(d));
  return h;
}

std::vector<uint32_t> FirstSlots() {
  // Only the first DayCount entries are copied, so any table space past the last day is not
  // compared.
  return std::vector<uint32_t>(Dni->firstSlot.begin(), Dni->firstSlot.begin() + Dni->DayCount());
}

// "d/h" of every slot of the period, from the period's own query.
std::vector<std::string> SlotDaysHours() {
  std::vector<std::string> out;
  // Each slot is passed back through SlotDayHour and rendered as "d/h". A wrong table shows up as
  // a misplaced entry in the returned list.
  for (uint32_t s = 0; s < Dni->totalSlots; ++s) {
    uint32_t d, h;
    Dni->SlotDayHour(s, d, h);
    out.push_back(std::to_string(d) + "/" + std::to_string(h));
  }
  return out;
}

std::string StartDateText() { return Dni->DateText(0); }

// op throws EKeltoError `code` after showing exactly that one message.
void ExpectRefusal(ErrorRecorder& errors, const std::function<void()>& op, int code) {
  // The error count is taken first, so messages shown earlier in the test do not count. If op
  // returns normally, thrown stays -1 and the code check fails.
  const size_t before = errors.shown.size();
  int thrown = -1;
  try {
    op();
  } catch (const EKeltoError& e) {
    thrown = e.Code();
  }
  EXPECT_EQ(thrown, code);
  ASSERT_EQ(errors.shown.size(), before + 1);
  EXPECT_EQ(errors.shown.back().code, code);
  // The help topic must follow the same 2000 + 10 * code rule that the messages tests check.
  EXPECT_EQ(errors.shown.back().helpTopic, 2000 + 10 * code);
}
}  // namespace

// ---- numbering -------------------------------------------------------------

TEST_F(SchoolTest, NewPeriodHasFiveEmptyDaysStartingOnMonday1January2001) {
  EXPECT_EQ(HourCounts(), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Dni->totalSlots, 0u);
  EXPECT_EQ(Dni->longestDay, 0u);
  EXPECT_EQ(Dni->showDates, 0);
  // Packing the date into year*10000 + month*100 + day lets one comparison check all three fields.
  // For example, 2001, 1, 1 gives 20010101.
  EXPECT_EQ(Dni->year * 10000 + Dni->month * 100 + Dni->day, 20010101);
  EXPECT_EQ(Dni->startDate, TDate::FromYMD(2001, 1, 1));
  EXPECT_EQ(Dni->startDate.serial, 36892);  // the files' day count of that date
  // DateText counts calendar days from the start date, so day 7 is 2001-1-8.
  EXPECT_EQ(Dni->DateText(7), "2001-1-8");
  for (const TDzien& d : Dni->days) EXPECT_EQ(d.colour, kYellow);
}

TEST_F(SchoolTest, TablesTurnDayAndHourIntoSlotsAndBack) {
  // Hour counts 3, 0 and 2 give first slots 0, 3 and 3. Empty day 1 shares its first slot with day
  // 2, and there are 3 + 0 + 2 = 5 slots in all.
  SchoolBuilder().Period({3, 0, 2});
  EXPECT_EQ(FirstSlots(), (std::vector<uint32_t>{0, 3, 3}));
  EXPECT_EQ(Dni->totalSlots, 5u);
  EXPECT_EQ(SlotDaysHours(), (std::vector<std::string>{"0/0", "0/1", "0/2", "2/0", "2/1"}));
  EXPECT_EQ(Dni->SlotIndex(2, 1), 4u);
  // Day 1 has no hours and day 0 has no hour 3, so both give kNoHour rather than a neighbouring
  // slot.
  EXPECT_EQ(Dni->SlotIndex(1, 0), kNoHour);
  EXPECT_EQ(Dni->SlotIndex(0, 3), kNoHour);
  EXPECT_EQ(Dni->longestDay, 0u);

  uint32_t first, end;
  // DaySlotRange returns the half-open slot range of the day holding the given slot. Slot 4 is in
  // day 2, giving [3, 5), and slot 1 gives day 0's [0, 3).
  Dni->DaySlotRange(4, first, end);
  EXPECT_EQ(std::make_pair(first, end), std::make_pair(3u, 5u));
  Dni->DaySlotRange(1, first, end);
  EXPECT_EQ(std::make_pair(first, end), std::make_pair(0u, 3u));
  // A slot at or past totalSlots gives an empty range [0, 0) and day/hour 0/0. The 9s set
  // beforehand show that both outputs are written.
  for (uint32_t outside : {5u, 4500u, 10000u}) {
    SCOPED_TRACE(outside);
    uint32_t d = 9, h = 9;
    Dni->DaySlotRange(outside, first, end);
    EXPECT_EQ(std::make_pair(first, end), std::make_pair(0u, 0u));
    Dni->SlotDayHour(outside, d, h);
    EXPECT_EQ(std::make_pair(d, h), std::make_pair(0u, 0u));
  }
}

TEST_F(SchoolTest, LongestDayIsTheFirstOfTheLongest) {
  struct Case {
    std::vector<uint32_t> hours;
    uint32_t longest;
  };
  // Ties go to the earliest day: {2,5,5} gives 1, and all-empty days give 0. In {1,3,2,3,7}, the 7
  // on day 4 wins.
  const Case cases[] = {{{4, 4}, 0}, {{2, 5, 5}, 1}, {{0, 0, 1}, 2}, {{0, 0}, 0}, {{1, 3, 2, 3, 7}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.hours));
    // The days are replaced directly, so Recompute must run before longestDay is read.
    Dni->days.assign(c.hours.size(), TDzien());
    for (size_t d = 0; d < c.hours.size(); ++d) Dni->days[d].hours.resize(c.hours[d]);
    Dni->Recompute();
    EXPECT_EQ(Dni->longestDay, c.longest);
  }
}

TEST_F(SchoolTest, ThreeHundredDaysOfFifteenHoursAreNumberedToTheLastSlot) {
  // A day number up to 299 must fit the slot's day table.
  SchoolBuilder().Period(300, 15);
  EXPECT_EQ(Dni->totalSlots, 4500u);
  uint32_t d, h, first, end;
  Dni->SlotDayHour(4499, d, h);
  EXPECT_EQ(std::make_pair(d, h), std::make_pair(299u, 14u));
  // Slot 3840 is 256 * 15, the first hour of day 256. Slot 3841 lies in that day, whose range is
  // [3840, 3855).
  Dni->SlotDayHour(3840, d, h);  // day 256 would wrap to 0 in a byte
  EXPECT_EQ(std::make_pair(d, h), std::make_pair(256u, 0u));
  Dni->DaySlotRange(3841, first, end);
  EXPECT_EQ(std::make_pair(first, end), std::make_pair(3840u, 3855u));
  EXPECT_EQ(Dni->SlotIndex(299, 14), 4499u);
  // 299 days after 1 January 2001 is 27 October, because that year has no leap day.
  EXPECT_EQ(Dni->DateText(299), "2001-10-27");
}

TEST_F(SchoolTest, NumberingFollowsInsertsAndDeletesOfHoursAndDays) {
  SchoolBuilder().Period({3, 0, 2}).HourLabels(0, {"8:00", "8:55", "9:50"});
  struct Step {
    const char* what;
    std::function<void()> op;
    std::vector<uint32_t> hours, first;
    std::vector<std::string> slots;
    uint32_t longest;
  };
  // The steps run in sequence, so each one starts from the state the previous step left. For
  // example, after day 1 is copied onto day 2, days 0 and 3 both have 2 hours, and longestDay
  // falls back to the earlier one, 0.
  const Step steps[] = {
      {"hour into the empty day",
       [] { Dni->days[1].InsertHour(1, 0, true); },
       {3, 1, 2},
       {0, 3, 4},
       {"0/0", "0/1", "0/2", "1/0", "2/0", "2/1"},
       0},
      {"first hour of day 0 deleted",
       [] { Dni->days[0].DeleteHour(0, 0); },
       {2, 1, 2},
       {0, 2, 3},
       {"0/0", "0/1", "1/0", "2/0", "2/1"},
       0},
      {"hour after the last one of day 2",
       [] { Dni->days[2].InsertHour(2, 2, true); },
       {2, 1, 3},
       {0, 2, 3},
       {"0/0", "0/1", "1/0", "2/0", "2/1", "2/2"},
       2},
      {"day added",
       [] { Dni->AddDay(); },
       {2, 1, 3, 0},
       {0, 2, 3, 6},
       {"0/0", "0/1", "1/0", "2/0", "2/1", "2/2"},
       2},
      {"day 0 copied into the new day",
       [] { Dni->CopyDay(3, 0, true); },
       {2, 1, 3, 2},
       {0, 2, 3, 6},
       {"0/0", "0/1", "1/0", "2/0", "2/1", "2/2", "3/0", "3/1"},
       2},
      {"day 1 copied onto day 2",
       [] { Dni->CopyDay(2, 1, true); },
       {2, 1, 1, 2},
       {0, 2, 3, 4},
       {"0/0", "0/1", "1/0", "2/0", "3/0", "3/1"},
       0},
      {"last day deleted", [] { Dni->DeleteDay(); }, {2, 1, 1}, {0, 2, 3}, {"0/0", "0/1", "1/0", "2/0"}, 0},
      {"middle hour of day 0 inserted",
       [] { Dni->days[0].InsertHour(0, 1, true); },
       {3, 1, 1},
       {0, 3, 4},
       {"0/0", "0/1", "0/2", "1/0", "2/0"},
       0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const uint64_t generation = DataGeneration();
    s.op();
    // Every accepted step, including AddDay, must raise the data generation.
    EXPECT_GT(DataGeneration(), generation);
    EXPECT_EQ(HourCounts(), s.hours);
    EXPECT_EQ(FirstSlots(), s.first);
    EXPECT_EQ(Dni->totalSlots, s.slots.size());
    EXPECT_EQ(SlotDaysHours(), s.slots);
    EXPECT_EQ(Dni->longestDay, s.longest);
  }
  // No step may be refused, since day 0's hours are only inserted or deleted at the start and end.
  EXPECT_TRUE(errors.shown.empty());
}

TEST_F(SchoolTest, CopyDayTakesHourCountAndLabelsButNotTheColour) {
  SchoolBuilder().Period({3, 1}).HourLabels(0, {"8:00", "8:55", "9:50"}).HourLabels(1, {"7:10"});
  Dni->days[0].colour = kRed;
  // The copy takes the hour count and labels from day 0, but day 1 keeps the default yellow rather
  // than day 0's red.
  Dni->CopyDay(1, 0, true);
  ASSERT_EQ(Dni->HourCountOfDay(1), 3u);
  EXPECT_EQ(Dni->days[1].hours[0].label, "8:00");
  EXPECT_EQ(Dni->days[1].hours[2].label, "9:50");
  EXPECT_EQ(Dni->days[1].colour, kYellow);

  Dni->days[0].hours.pop_back();
  Dni->days[0].hours.pop_back();
  // Hours were removed by hand, so the tables are recomputed before copying. The second copy then
  // shrinks day 1 from 3 hours to 1 and takes the new "7:00" label.
  Dni->Recompute();
  Dni->days[0].hours[0].label = "7:00";
  Dni->CopyDay(1, 0, true);
  ASSERT_EQ(Dni->HourCountOfDay(1), 1u);
  EXPECT_EQ(Dni->days[1].hours[0].label, "7:00");
}

// ---- dates and names ------------------------------------------------------

TEST_F(SchoolTest, StartDateMovesForwardToAMonday) {
  struct Case {
    uint16_t y, m, d;
    const char* start;
  };
  // The start date moves forward to the next Monday, or stays put on a Monday. For example,
  // Tuesday 2024-12-31 moves six days to 2025-1-6. DayOfWeek reports Monday as 2.
  const Case cases[] = {
      {2024, 1, 2, "2024-1-8"},    // Tuesday
      {2024, 1, 6, "2024-1-8"},    // Saturday
      {2024, 1, 7, "2024-1-8"},    // Sunday: the next day
      {2024, 1, 8, "2024-1-8"},    // Monday stays
      {2024, 12, 31, "2025-1-6"},  // Tuesday, across the year
      {2024, 2, 27, "2024-3-4"},   // across a leap day
      {1900, 2, 28, "1900-3-5"},   // Wednesday; 1900 has no 29 February
      {2000, 2, 29, "2000-3-6"},   // Tuesday of a leap century
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    Dni->year = c.y;
    Dni->month = c.m;
    Dni->day = c.d;
    Dni->Recompute();
    EXPECT_EQ(StartDateText(), c.start);
    EXPECT_EQ(Dni->startDate.DayOfWeek(), 2);  // Monday
  }
}

TEST_F(SchoolTest, AnEnteredDateThatIsNoCalendarDateIsTakenAsTheNearestOne) {
  // The entered fields stay as typed; only the start date is computed from the
  // nearest valid date.
  struct Case {
    uint16_t y, m, d;
    const char* start;
  };
  // Out-of-range fields are clamped to the nearest valid date before the Monday shift: day 30
  // becomes the month's last day, month 13 becomes 12, and a zero month, day or year becomes 1.
  // Year 65535 is clamped to 9999, and that Friday shifts to 10000-1-3.
  const Case cases[] = {
      {2023, 2, 30, "2023-3-6"},     // 28 February 2023, a Tuesday
      {2024, 2, 30, "2024-3-4"},     // 29 February 2024, a Thursday
      {2024, 13, 2, "2024-12-2"},    // December
      {2024, 0, 1, "2024-1-1"},      // January; 1 January 2024 is a Monday
      {2024, 4, 0, "2024-4-1"},      // the first
      {0, 1, 1, "1-1-1"},            // year 1; 1 January 1 was a Monday
      {65535, 12, 31, "10000-1-3"},  // year 9999; 31 December 9999 is a Friday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    Dni->year = c.y;
    Dni->month = c.m;
    Dni->day = c.d;
    Dni->Recompute();
    EXPECT_EQ(StartDateText(), c.start);
    EXPECT_EQ(Dni->year, c.y);
    EXPECT_EQ(Dni->month, c.m);
    EXPECT_EQ(Dni->day, c.d);
  }
  EXPECT_TRUE(errors.shown.empty());
}

// 2024-2-26 is a Monday, so it stays. Offset 4 falls on 1 March, past the leap day, and the 306
// days from March through December bring offset 310 to 2025-1-1.
TEST_F(SchoolTest, DateTextCountsCalendarDaysFromTheStart) {
  Dni->year = 2024;
  Dni->month = 2;
  Dni->day = 26;
  Dni->Recompute();
  EXPECT_EQ(Dni->DateText(0), "2024-2-26");
  EXPECT_EQ(Dni->DateText(3), "2024-2-29");
  EXPECT_EQ(Dni->DateText(4), "2024-3-1");
  EXPECT_EQ(Dni->DateText(310), "2025-1-1");
}

TEST_F(SchoolTest, DayNamesAreMondayFirstAndCutToN) {
  struct Case {
    uint32_t d, n;
    const char* name;
  };
  // The day index is taken modulo 7, with Monday as 0: 7 is Monday, 8 is Tuesday, and 299 mod 7 =
  // 5 is Saturday. An n of 0 gives the full name, and an n longer than the name also gives it
  // whole.
  const Case cases[] = {
      {0, 0, "Poniedziałek"}, {1, 0, "Wtorek"}, {2, 0, "Środa"},     {3, 0, "Czwartek"},
      {4, 0, "Piątek"},       {5, 0, "Sobota"}, {6, 0, "Niedziela"}, {7, 0, "Poniedziałek"},
      {8, 3, "Wto"},          {2, 1, "Ś"},      {4, 3, "Pią"},       {299, 2, "So"},
      {6, 50, "Niedziela"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dni->DayName(c.d, c.n), PL(c.name));
  }
  // One CP1250 byte per letter: the cut counts letters.
  EXPECT_EQ(Dni->DayName(0, 0).size(), 12u);
}

TEST(Period, DaysInMonth) {
  struct Case {
    uint32_t y, m, days;
  };
  // The rows cover the Gregorian leap rule: 1900 and 2100 are not leap years, while 2000 and 2024
  // are.
  const Case cases[] = {{2023, 1, 31}, {2023, 2, 28}, {2023, 4, 30}, {2023, 12, 31},
                        {1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2100, 2, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m));
    EXPECT_EQ(TDni::DaysInMonth(c.y, c.m), c.days);
  }
}

// ---- refusals ---------------------------------------------------------------

TEST_F(SchoolTest, EveryRefusalShowsItsMessageAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<void()> op;
    int code;
  };
  // Code 5 is the limit of 15 hours per day, 6 is a missing hour, 8 is the 300-day limit, and 9 is
  // having no day. Code 16 is a teacher's gap limit, and 21 is a class gap, which is checked only
  // when the last argument is true.
  const Case cases[] = {
      {"16th hour of a day",
       [] {
         SchoolBuilder().Period({15, 2});
       },
       [] { Dni->days[0].InsertHour(0, 3, false); }, 5},
      {"16th hour at the day's end", [] { SchoolBuilder().Period({15}); },
       [] { Dni->days[0].InsertHour(0, 15, false); }, 5},
      {"hour past the day's end deleted",
       [] {
         SchoolBuilder().Period({3, 2});
       },
       [] { Dni->days[1].DeleteHour(1, 2); }, 6},
      {"hour of an empty day deleted",
       [] {
         SchoolBuilder().Period({3, 0});
       },
       [] { Dni->days[1].DeleteHour(1, 0); }, 6},
      {"301st day", [] { SchoolBuilder().Period(300, 1); }, [] { Dni->AddDay(); }, 8},
      {"day deleted when there is none", [] { SchoolBuilder().Period(0, 0); }, [] { Dni->DeleteDay(); }, 9},
      {"teacher over the gap limit",
       [] {
         // The teacher has gap limit 0 and lessons at slots 0 and 1, the first two hours of day 0.
         // An hour inserted between them would open one gap.
         SchoolBuilder().Period({3, 2}).Teacher("Nowak", 0);
         (*Nauczle)[0].dysp[0].items.Append(0);
         (*Nauczle)[0].dysp[1].items.Append(0);
       },
       [] { Dni->days[0].InsertHour(0, 1, false); }, 16},
      {"class gap",
       [] {
         SchoolBuilder().Period({3, 2}).Class("1a");
         (*Oddzialy)[0].subjects[0].items.Append(0);
         (*Oddzialy)[0].subjects[1].items.Append(0);
       },
       [] { Dni->days[0].InsertHour(0, 1, true); }, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh data objects and a cleared message list, so one case's school
    // and messages cannot leak into the next.
    CreateDataObjects();
    errors.shown.clear();
    c.setup();
    // Resources in every case, with a lesson, bans, locks and texts over the period.
    SchoolBuilder b;
    // A teacher and a class are added only if setup made none, because index 0 of each is used
    // just below.
    if (Nauczle->Count() == 0) b.Teacher("Kowalski", 50);
    if (Oddzialy->Count() == 0) b.Class("2b");
    b.Room("101");
    // The lesson goes in the last slot, and texts, locks and bans go on every third slot. A
    // refused edit that still shifted per-slot records would therefore change the dump.
    if (Dni->totalSlots > 0) b.Lesson(Dni->totalSlots - 1, 0, 0, 0, 0);
    for (uint32_t s = 0; s < Dni->totalSlots; s += 3) {
      (*Nauczle)[0].retusz.SetText(PL("zastępstwo"), s);
      (*Oddzialy)[0].lockedCells[s] = 1;
      (*Sale)[0].dysp[s].forbidden = 1;
    }
    const std::string before = SchoolDump();
    const uint64_t generation = DataGeneration();
    ExpectRefusal(errors, c.op, c.code);
    EXPECT_EQ(SchoolDump(), before);
    // A refusal must leave both the dump and the data generation untouched.
    EXPECT_EQ(DataGeneration(), generation);
  }
}

// ---- the gap check of an inserted hour ----------------------------------

TEST_F(SchoolTest, InsertedHourIsRefusedWhenItGivesATeacherTooManyGapsOrAClassAGap) {
  // Two days of 4 hours; lessons are given as hours of day 0 unless said.
  struct Case {
    const char* name;
    // A gap limit of -1 with no lessons is still refused, because zero gaps is greater than -1 in
    // a signed comparison.
    std::vector<std::vector<uint32_t>> teacherHours;  // per teacher, hours of day 0
    std::vector<int32_t> gapLimits;
    std::vector<uint32_t> teacherDay1;  // teacher 0's lessons on day 1
    std::vector<uint32_t> classHours;   // class 0's lessons on day 0
    uint32_t position;
    bool checkClasses;
    int code;  // 0: the hour is inserted
  };
  // Lessons at hours 0 and 2 already leave one gap. Inserting at position 1 widens it to two,
  // which is over limit 1. Inserting at 0, 3, 4 or 40 moves no lesson apart. Day 1's gap counts
  // toward the same limit. When both teacher and class would fail, only code 16 is shown.
  const Case cases[] = {
      {"one gap, limit 1, hour inside the gap", {{0, 2}}, {1}, {}, {}, 1, false, 16},
      {"one gap, limit 1, hour before the first lesson", {{0, 2}}, {1}, {}, {}, 0, false, 0},
      {"one gap, limit 1, hour after the last lesson", {{0, 2}}, {1}, {}, {}, 3, false, 0},
      {"one gap, limit 1, hour at the day's end", {{0, 2}}, {1}, {}, {}, 4, false, 0},
      {"one gap, limit 1, hour far past the end", {{0, 2}}, {1}, {}, {}, 40, false, 0},
      {"one gap, limit 2, hour inside the gap", {{0, 2}}, {2}, {}, {}, 1, false, 0},
      {"no gap yet, limit 0, hour between two lessons", {{0, 1}}, {0}, {}, {}, 1, false, 16},
      {"gaps of another day count", {{0, 1}}, {1}, {0, 2}, {}, 1, false, 16},
      {"the second teacher is over", {{}, {1, 2}}, {0, 0}, {}, {}, 2, false, 16},
      {"limit compared as signed", {{}}, {-1}, {}, {}, 1, false, 16},
      {"class gap tested", {{}}, {0}, {}, {0, 1}, 1, true, 21},
      {"class gap not tested", {{}}, {0}, {}, {0, 1}, 1, false, 0},
      {"class gap widened", {{}}, {0}, {}, {0, 2}, 1, true, 21},
      {"class hour before its lessons", {{}}, {0}, {}, {0, 1}, 0, true, 0},
      {"teacher refused first, class not tested", {{0, 1}}, {0}, {}, {0, 1}, 1, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    errors.shown.clear();
    SchoolBuilder b;
    // Each case uses two days of four hours, so Slot(0, h) is hour h of the first day.
    b.Period(2, 4).Class("1a").Room("12");
    for (size_t t = 0; t < c.teacherHours.size(); ++t) {
      b.Teacher("Nauczyciel", c.gapLimits[t]);
      for (uint32_t h : c.teacherHours[t]) (*Nauczle)[t].dysp[Slot(0, h)].items.Append(0);
    }
    for (uint32_t h : c.teacherDay1) (*Nauczle)[0].dysp[Slot(1, h)].items.Append(0);
    for (uint32_t h : c.classHours) {
      (*Oddzialy)[0].subjects[Slot(0, h)].items.Append(3);
      (*Oddzialy)[0].rooms[Slot(0, h)].items.Append(0);
    }
    (*Nauczle)[0].retusz.SetText("po", Slot(0, 3));
    const std::string before = SchoolDump();
    // A code of 0 means the insert must succeed, leaving day 0 with five hours.
    if (c.code) {
      ExpectRefusal(
          errors, [&] { Dni->days[0].InsertHour(0, c.position, c.checkClasses); }, c.code);
      EXPECT_EQ(SchoolDump(), before);
    } else {
      Dni->days[0].InsertHour(0, c.position, c.checkClasses);
      EXPECT_TRUE(errors.shown.empty());
      EXPECT_EQ(Dni->HourCountOfDay(0), 5u);
    }
  }
}

TEST_F(SchoolTest, AcceptedInnerHourLeavesTheClassWithAGap) {
  SchoolBuilder().Period(1, 3).Class("1a");
  (*Oddzialy)[0].subjects[0].items.Append(0);
  (*Oddzialy)[0].subjects[1].items.Append(0);
  // With the class check off, the hour is accepted between the class's two lessons. That leaves
  // one class gap across the now four slots.
  Dni->days[0].InsertHour(0, 1, false);
  EXPECT_EQ((*Oddzialy)[0].subjects.CountGaps(), 1u);
  EXPECT_EQ((*Oddzialy)[0].subjects.Size(), 4u);
}

// ---- the slot fan-out ---------------------------------------------------------

namespace {
// Everything a resource keeps per slot, as (what, slot, value) triples.
using Mark = std::tuple<std::string, uint32_t, std::string>;

void AddDyspMarks(std::set<Mark>& out, const std::string& who, const TDysp& d) {
  for (uint32_t s = 0; s < d.Size(); ++s) {
    if (d[s].forbidden) out.insert({who + " ban", s, ""});
    // Item lists are printed to text, so two records compare equal only when they hold the same
    // items in the same order.
    if (d[s].Count()) out.insert({who + " items", s, ::testing::PrintToString(d[s].items.data)});
  }
}

void AddTextMarks(std::set<Mark>& out, const std::string& who, const TNewRetusz& r) {
  for (const auto& e : r.texts.entries) out.insert({who + " text", e.key, e.text});
}

std::set<Mark> Marks() {
  std::set<Mark> out;
  for (uint32_t i = 0; i < Nauczle->Count(); ++i) {
    AddDyspMarks(out, "teacher" + std::to_string(i), (*Nauczle)[i].dysp);
    AddTextMarks(out, "teacher" + std::to_string(i), (*Nauczle)[i].retusz);
  }
  for (uint32_t i = 0; i < Oddzialy->Count(); ++i) {
    const TOddz& c = (*Oddzialy)[i];
    AddDyspMarks(out, "class" + std::to_string(i) + " subjects", c.subjects);
    AddDyspMarks(out, "class" + std::to_string(i) + " rooms", c.rooms);
    AddTextMarks(out, "class" + std::to_string(i), c.retusz);
    for (uint32_t s = 0; s < c.lockedCells.Size(); ++s)
      if (c.lockedCells[s]) out.insert({"class" + std::to_string(i) + " lock", s, ""});
  }
  for (uint32_t i = 0; i < Sale->Count(); ++i) {
    AddDyspMarks(out, "room" + std::to_string(i), (*Sale)[i].dysp);
    AddTextMarks(out, "room" + std::to_string(i), (*Sale)[i].retusz);
  }
  return out;
}

// The marks as they must stand after slot s was inserted or deleted.
std::set<Mark> Shifted(const std::set<Mark>& marks, uint32_t s, bool inserted) {
  std::set<Mark> out;
  // An insert moves every mark at or after s up by one. A delete drops the marks at s and moves
  // later ones down. For example, with s = 3, an insert sends slot 3 to 4, and a delete removes
  // slot 3's marks.
  for (const auto& [what, slot, value] : marks) {
    if (inserted)
      out.insert({what, slot < s ? slot : slot + 1, value});
    else if (slot != s)
      out.insert({what, slot < s ? slot : slot - 1, value});
  }
  return out;
}

// Two teachers, two classes and two rooms with something at every slot.
void PopulateEverySlot() {
  SchoolBuilder b;
  b.Teacher("Kowalski", 100).Teacher("Nowak", 100).Class("1a").Class("1b").Room("101").Room("sala gim.");
  // Texts are a kind letter plus the slot number, such as "t5", so a text that moved to the wrong
  // slot no longer matches.
  auto text = [](char kind, uint32_t s) {
    std::string t(1, kind);
    t += std::to_string(s);
    return t;
  };
  for (uint32_t s = 0; s < Dni->totalSlots; ++s) {
    const uint8_t cls = uint8_t(s % 2);
    // The class alternates by slot parity. Every third slot, where s % 3 == 2, uses kNone as its
    // room.
    b.Lesson(s, cls, uint8_t(s), uint8_t(s % 2), s % 3 == 2 ? kNone : uint8_t(s % 2));
    // Odd slots also give the other class a lesson, so both classes and both teachers hold lessons
    // in the same slot.
    if (s % 2) b.Lesson(s, 1 - cls, uint8_t(s + 100), 1 - s % 2, 1 - s % 2);
    if (s % 3 == 0) b.TeacherBan(1, s).RoomBan(0, s);
    if (s % 4 == 1) b.ClassBan(0, s).ClassLock(1, s);
    (*Nauczle)[s % 2].retusz.SetText(text('t', s), s);
    (*Oddzialy)[0].retusz.SetText(text('c', s), s);
    if (s % 2 == 0) (*Sale)[1].retusz.SetText(text('r', s), s);
  }
}

void ExpectRecordsSizedToThePeriod() {
  const uint32_t n = Dni->totalSlots;
  for (const TNaucz& t : Nauczle->items) EXPECT_EQ(t.dysp.Size(), n);
  for (const TOddz& c : Oddzialy->items) {
    EXPECT_EQ(c.subjects.Size(), n);
    EXPECT_EQ(c.rooms.Size(), n);
    EXPECT_EQ(c.lockedCells.Size(), n);
  }
  for (const TSala& r : Sale->items) EXPECT_EQ(r.dysp.Size(), n);
}
}  // namespace

TEST_F(SchoolTest, HourInsertAndDeleteCarryLessonsBansTextsAndLocksWithTheirSlots) {
  struct Case {
    const char* name;
    std::vector<uint32_t> period;
    bool insert;
    uint32_t day, position;
    uint32_t slot;  // the slot that appears or goes
  };
  // An insert past the day's last hour lands right after it: position 3 and position 9 on day 0
  // both give slot 3. On an empty day 1, the new slot is that day's first slot, 3.
  const Case cases[] = {
      {"insert in the middle of day 1", {3, 3}, true, 1, 2, 5},
      {"insert at the start of day 1", {3, 3}, true, 1, 0, 3},
      // After the day's last hour the slot is the day's first + position; the
      // period has no slot number for it yet.
      {"insert after the last hour of day 0", {3, 3}, true, 0, 3, 3},
      {"insert far past the end of day 0", {3, 3}, true, 0, 9, 3},
      {"insert into a day without hours", {3, 0, 2}, true, 1, 0, 3},
      {"insert after the period's last slot", {3, 3}, true, 1, 3, 6},
      {"delete in the middle of day 1", {3, 3}, false, 1, 1, 4},
      {"delete the period's first slot", {3, 3}, false, 0, 0, 0},
      {"delete the period's last slot", {3, 3}, false, 1, 2, 5},
      {"delete the last hour of a day", {3, 0, 2}, false, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    SchoolBuilder().Period(c.period);
    PopulateEverySlot();
    const std::set<Mark> before = Marks();
    const std::vector<uint32_t> hoursBefore = HourCounts();
    if (c.insert)
      Dni->days[c.day].InsertHour(c.day, c.position, false);
    else
      Dni->days[c.day].DeleteHour(c.day, c.position);
    EXPECT_TRUE(errors.shown.empty());
    // On a delete, adding uint32_t(-1) wraps around to subtract one from the unsigned hour count.
    EXPECT_EQ(Dni->HourCountOfDay(c.day), hoursBefore[c.day] + (c.insert ? 1 : uint32_t(-1)));
    ExpectRecordsSizedToThePeriod();
    // A new slot holds nothing: no lesson, ban, lock or text appears there.
    EXPECT_EQ(Marks(), Shifted(before, c.slot, c.insert));
  }
}

TEST_F(SchoolTest, DeletingThePeriodsOnlySlotEmptiesTheRecordEachResourceKeeps) {
  SchoolBuilder().Period({0, 1});
  PopulateEverySlot();
  ASSERT_FALSE(Marks().empty());
  Dni->days[1].DeleteHour(1, 0);
  // The slot count falls to zero, yet the teacher, class-subject, class-room and room records each
  // keep one entry while the locks go to zero. Every mark must still be gone.
  EXPECT_EQ(Dni->totalSlots, 0u);
  // The record stays (record counts rely on it) but keeps neither lessons nor bans.
  for (const TNaucz& t : Nauczle->items) EXPECT_EQ(t.dysp.Size(), 1u);
  for (const TOddz& c : Oddzialy->items) {
    EXPECT_EQ(c.subjects.Size(), 1u);
    EXPECT_EQ(c.rooms.Size(), 1u);
    EXPECT_EQ(c.lockedCells.Size(), 0u);
  }
  for (const TSala& r : Sale->items) EXPECT_EQ(r.dysp.Size(), 1u);
  EXPECT_EQ(Marks(), std::set<Mark>{});
}

TEST_F(SchoolTest, DeletingTheLastDayDropsItsSlotsAndKeepsTheOthers) {
  SchoolBuilder().Period({2, 1, 3});
  PopulateEverySlot();
  std::set<Mark> expected;
  for (const Mark& m : Marks())
    if (std::get<1>(m) < 3) expected.insert(m);
  Dni->DeleteDay();
  EXPECT_EQ(HourCounts(), (std::vector<uint32_t>{2, 1}));
  ExpectRecordsSizedToThePeriod();
  EXPECT_EQ(Marks(), expected);
  Dni->DeleteDay();
  Dni->DeleteDay();
  EXPECT_EQ(Dni->DayCount(), 0u);
  EXPECT_EQ(Marks(), std::set<Mark>{});
  // Once no day is left, a further delete is refused with code 9.
  ExpectRefusal(
      errors, [] { Dni->DeleteDay(); }, 9);
}

TEST_F(SchoolTest, AddedDayHasNoHoursAndMovesNoSlot) {
  SchoolBuilder().Period({2, 2});
  PopulateEverySlot();
  const std::set<Mark> before = Marks();
  // The added day has no hours, so no slot moves and every mark stays where it was.
  Dni->AddDay();
  EXPECT_EQ(HourCounts(), (std::vector<uint32_t>{2, 2, 0}));
  EXPECT_EQ(Dni->days[2].colour, kYellow);
  EXPECT_EQ(Dni->SlotIndex(2, 0), kNoHour);
  EXPECT_EQ(Marks(), before);
  ExpectRecordsSizedToThePeriod();
}

TEST_F(SchoolTest, CopyDayAddsAtTheEndWithoutAGapCheckAndDropsFromTheEnd) {
  // A teacher already at the limit: hours added at the day's end cannot make a gap.
  SchoolBuilder().Period({4, 1}).Teacher("Nowak", 0);
  TDysp& d = (*Nauczle)[0].dysp;
  d[Slot(1, 0)].items.Append(0);
  Dni->CopyDay(1, 0, true);
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(HourCounts(), (std::vector<uint32_t>{4, 4}));
  // Two days of four hours give eight slots.
  EXPECT_EQ(d.Size(), 8u);
  EXPECT_EQ(d[Slot(1, 0)].Count(), 1u);

  // Shrinking deletes the target's hours from the source's count on, lessons too.
  d[Slot(1, 3)].items.Append(0);
  Dni->days[0].DeleteHour(0, 3);
  Dni->days[0].DeleteHour(0, 2);
  Dni->CopyDay(1, 0, true);
  EXPECT_EQ(HourCounts(), (std::vector<uint32_t>{2, 2}));
  ASSERT_EQ(d.Size(), 4u);
  EXPECT_EQ(d[Slot(1, 0)].Count(), 1u);
  EXPECT_EQ(d[Slot(1, 1)].Count(), 0u);
  // CountDayLessons counts the lessons of the day containing the given slot. Only the lesson at
  // hour 0 is left.
  EXPECT_EQ(d.CountDayLessons(Slot(1, 0)), 1u);
}
