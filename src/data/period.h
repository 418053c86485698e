// The period: days with their lesson hours, the slot numbering across them,
// the start date, day names and date texts.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/limits.h"
#include "data/text.h"
#include "data/uniwers.h"

class TGodz {
 public:
  AnsiString label;
  TGodz() = default;
  explicit TGodz(AnsiString l) : label(std::move(l)) {}
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
  bool operator==(const TGodz&) const = default;
};

class TDzien {
 public:
  std::vector<TGodz> hours;
  TColor colour = kYellow;

  uint32_t HourCount() const { return uint32_t(hours.size()); }
  void InsertHour(uint32_t dayIndex, uint32_t position, bool checkClasses);  // errors 5, 16, 21
  void DeleteHour(uint32_t dayIndex, uint32_t position);                     // error 6
  void CheckGapsOnInsert(uint32_t dayIndex, uint32_t position, bool checkClasses) const;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
  bool operator==(const TDzien&) const = default;
};

// A calendar date as a day count; enough for the period's Monday arithmetic.
struct TDate {
  int32_t serial = 0;  // days since 1899-12-30, as the files' date type counts
  static TDate FromYMD(int y, int m, int d);
  void ToYMD(int& y, int& m, int& d) const;
  int DayOfWeek() const;  // 1 Sunday .. 7 Saturday
  bool operator==(const TDate&) const = default;
};

class TDni {
 public:
  std::array<uint32_t, kMaxDays> firstSlot{};
  std::array<uint16_t, kMaxSlots> slotDay{};  // a day number needs up to 299
  std::array<uint8_t, kMaxSlots> slotHour{};
  std::vector<TDzien> days;
  uint32_t totalSlots = 0;
  uint32_t longestDay = 0;
  TDate startDate;
  uint16_t year = 2001, month = 1, day = 1;
  uint8_t showDates = 0;

  TDni();  // 5 days without hours
  void Recompute();
  uint32_t DayCount() const { return uint32_t(days.size()); }
  uint32_t HourCountOfDay(uint32_t d) const { return days[d].HourCount(); }
  uint32_t SlotIndex(uint32_t d, uint32_t h) const;  // kNoHour when h is not an hour of d
  void DaySlotRange(uint32_t slot, uint32_t& first, uint32_t& end) const;
  void SlotDayHour(uint32_t slot, uint32_t& d, uint32_t& h) const;
  AnsiString DayName(uint32_t d, uint32_t n) const;
  AnsiString DateText(uint32_t offset) const;
  static uint32_t DaysInMonth(uint32_t year, uint32_t month);
  void AddDay();     // error 8
  void DeleteDay();  // error 9
  void CopyDay(uint32_t target, uint32_t source, bool checkClasses);
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};
