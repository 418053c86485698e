// The period's own operations: slot numbering, dates, day names, and the hour
// and day edits that renumber every per-slot record of the school.
#include "data/period.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "data/datetext.h"
#include "data/fpl_err.h"
#include "data/school.h"

// ---- dates --------------------------------------------------------------

namespace {
// Days from 1970-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

constexpr int64_t kSerialEpoch = -25569;  // 1899-12-30 counted from 1970-01-01
}  // namespace

AnsiString YmdText(int y, int m, int d) {
  return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

AnsiString MomentText(int64_t unixSeconds) {
  const time_t t = time_t(unixSeconds);
  struct tm local {};
  if (!::localtime_r(&t, &local)) return std::to_string(unixSeconds);
  char time[16];
  std::snprintf(time, sizeof time, " %d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return YmdText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + time;
}

TDate TDate::FromYMD(int y, int m, int d) { return TDate{int32_t(DaysFromCivil(y, m, d) - kSerialEpoch)}; }

void TDate::ToYMD(int& y, int& m, int& d) const { CivilFromDays(int64_t(serial) + kSerialEpoch, y, m, d); }

int TDate::DayOfWeek() const {
  // Serial 0 was a Saturday.
  return int(((int64_t(serial) + 6) % 7 + 7) % 7) + 1;
}

// ---- the period ---------------------------------------------------------

TDni::TDni() : days(5) { Recompute(); }

void TDni::Recompute() {
  // The tables are never written past their size, whatever the days hold; the
  // reader and the edits keep the days within the limits.
  uint32_t counter = 0;
  uint32_t most = 0;
  longestDay = 0;
  firstSlot[0] = 0;
  for (uint32_t d = 0; d < days.size(); ++d) {
    const uint32_t h = days[d].HourCount();
    if (d + 1 < days.size() && d + 1 < kMaxDays) firstSlot[d + 1] = firstSlot[d] + h;
    for (uint32_t i = 0; i < h; ++i, ++counter) {
      if (counter < kMaxSlots) {
        slotDay[counter] = uint16_t(d);
        slotHour[counter] = uint8_t(i);
      }
    }
    if (h > most) {
      most = h;
      longestDay = d;
    }
  }
  totalSlots = counter;

  // An entered date that is no calendar date is brought to the nearest one
  // (day cut to the month's length, month to 1..12, year to 1..9999) for the
  // computation only; the entered fields stay as they are.
  const uint32_t y = std::clamp<uint32_t>(year, 1, 9999);
  const uint32_t m = std::clamp<uint32_t>(month, 1, 12);
  const uint32_t dd = std::clamp<uint32_t>(day, 1, DaysInMonth(y, m));
  startDate = TDate::FromYMD(int(y), int(m), int(dd));
  const int wd = startDate.DayOfWeek();
  if (wd == 1)
    startDate.serial += 1;
  else if (wd > 2)
    startDate.serial += 9 - wd;
  BumpDataGeneration();
}

uint32_t TDni::SlotIndex(uint32_t d, uint32_t h) const {
  if (d >= days.size() || h >= days[d].HourCount()) return kNoHour;
  return firstSlot[d] + h;
}

// Slots past the period's end hold stale table entries; they get an empty
// range like the slots past the limit.
void TDni::DaySlotRange(uint32_t slot, uint32_t& first, uint32_t& end) const {
  if (slot >= kMaxSlots || slot >= totalSlots) {
    first = end = 0;
    return;
  }
  const uint32_t d = slotDay[slot];
  first = firstSlot[d];
  end = first + days[d].HourCount();
}

void TDni::SlotDayHour(uint32_t slot, uint32_t& d, uint32_t& h) const {
  if (slot >= kMaxSlots || slot >= totalSlots) {
    d = h = 0;
    return;
  }
  d = slotDay[slot];
  h = slotHour[slot];
}

AnsiString TDni::DayName(uint32_t d, uint32_t n) const {
  static const char* const kNames[7] = {"Poniedziałek", "Wtorek", "Środa",    "Czwartek",
                                        "Piątek",       "Sobota", "Niedziela"};
  AnsiString name = PL(kNames[d % 7]);
  if (n != 0 && n < name.size()) name.resize(n);
  return name;
}

AnsiString TDni::DateText(uint32_t offset) const {
  int y, m, d;
  TDate{int32_t(int64_t(startDate.serial) + offset)}.ToYMD(y, m, d);
  return YmdText(y, m, d);
}

uint32_t TDni::DaysInMonth(uint32_t year, uint32_t month) {
  static const uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

void TDni::AddDay() {
  if (days.size() >= kMaxDays) throw EKeltoError(8);
  days.emplace_back();
  Recompute();
}

void TDni::DeleteDay() {
  if (days.empty()) throw EKeltoError(9);
  const uint32_t last = DayCount() - 1;
  while (days[last].HourCount() > 0) days[last].DeleteHour(last, 0);
  days.pop_back();
  Recompute();
}

void TDni::CopyDay(uint32_t target, uint32_t source, bool checkClasses) {
  const uint32_t t = days[target].HourCount();
  const uint32_t n = days[source].HourCount();
  // Added hours go to the end of the day, where no gap check applies.
  for (uint32_t i = t; i < n; ++i) days[target].InsertHour(target, i, checkClasses);
  for (uint32_t i = n; i < t; ++i) days[target].DeleteHour(target, n);
  for (uint32_t i = 0; i < n; ++i) days[target].hours[i].label = days[source].hours[i].label;
  BumpDataGeneration();
}

// ---- hours of a day ------------------------------------------------------

void TDzien::CheckGapsOnInsert(uint32_t dayIndex, uint32_t position, bool checkClasses) const {
  const uint32_t s = Dni->SlotIndex(dayIndex, position);
  if (s == kNoHour) return;  // an hour after the day's last one makes no gap

  // The counts after the insertion are computed from the records as they are;
  // nothing is inserted on trial.
  for (uint32_t i = 0; i < Nauczle->Count(); ++i) {
    const TDysp& d = (*Nauczle)[i].dysp;
    const int64_t all = d.CountGaps();
    const int64_t before = d.CountDayGaps(s, 0);
    const int64_t after = d.CountDayGapsWithEmptyAt(s);
    if (all - before + after > int64_t((*Nauczle)[i].gapLimit)) throw EKeltoError(16);
  }
  if (!checkClasses) return;
  for (uint32_t i = 0; i < Oddzialy->Count(); ++i) {
    const TDysp& d = (*Oddzialy)[i].subjects;
    if (d.CountDayGapsWithEmptyAt(s) > d.CountDayGaps(s, 0)) throw EKeltoError(21);
  }
}

void TDzien::InsertHour(uint32_t dayIndex, uint32_t position, bool checkClasses) {
  if (HourCount() >= kMaxHoursPerDay) throw EKeltoError(5);
  position = std::min(position, HourCount());
  CheckGapsOnInsert(dayIndex, position, checkClasses);
  // The day's first slot is the same before and after; the position may be the
  // day's end, for which the period has no slot number yet.
  const uint32_t s = Dni->firstSlot[dayIndex] + position;
  hours.insert(hours.begin() + position, TGodz());
  FanOutInsertSlot(s);
  Dni->Recompute();
}

void TDzien::DeleteHour(uint32_t dayIndex, uint32_t position) {
  if (position >= HourCount()) throw EKeltoError(6);
  const uint32_t s = Dni->SlotIndex(dayIndex, position);
  FanOutDeleteSlot(s);
  hours.erase(hours.begin() + position);
  Dni->Recompute();
}
