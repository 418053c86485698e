// Per-slot records of one teacher, class or room (bans and the lessons placed
// there: the timetable itself) and the retouch texts keyed by slot.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/limits.h"
#include "data/tekstoczka.h"

class TPozycjaDysp {
 public:
  uint8_t forbidden = 0;
  TUCharWektor items;

  uint32_t Count() const { return items.Size(); }
  // The names of the items, of that kind.
  void FillCellText(TTekstOczka& cell, IndexKind kind) const;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TDysp {
 public:
  uint32_t iterSlot = 0;
  uint32_t iterEnd = 0;
  uint8_t iterItem = 0;
  uint8_t iterFiltered = 0;
  std::array<TUCharWektor, kMaxHoursPerDay> dayBuffer;
  std::vector<TPozycjaDysp> slots;

  TDysp();  // one empty record per slot of the current period
  TPozycjaDysp& operator[](uint32_t s) { return slots[s]; }
  const TPozycjaDysp& operator[](uint32_t s) const { return slots[s]; }
  uint32_t Size() const { return uint32_t(slots.size()); }

  bool InsertSlot(uint32_t s);
  bool DeleteSlot(uint32_t s);  // keeps the last record; then empties it
  void ClearPlan();
  void AvailabilityText(AnsiString& t) const;
  void RenumberOnInsert(uint8_t i);
  void RenumberOnDelete(uint8_t i);
  uint32_t CountDayGaps(uint32_t s, uint32_t extra) const;
  // The gaps of s's day as they would be with an empty record inserted before
  // record s (the hour-insertion check), without inserting it.
  uint32_t CountDayGapsWithEmptyAt(uint32_t s) const;
  uint32_t CountGaps() const;
  uint32_t CountDayLessons(uint32_t s) const;
  uint32_t CountAvailableDays() const;
  bool AnyPlaced() const;  // a non-empty list at some slot of the period
  void StartIteration(uint8_t item, uint32_t start, uint32_t end);
  bool Next(TPozycjaDysp& record, uint32_t& slot, uint32_t& position);
  void LoadDayBuffer(uint32_t s);
  void StoreDayBuffer(uint32_t s);
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TNewRetuszOczko {
 public:
  uint32_t key = 0;
  AnsiString text;
  static constexpr uint32_t kMinStoredBytes = 5;  // key + empty short string

  TNewRetuszOczko() = default;
  explicit TNewRetuszOczko(uint32_t k) : key(k) {}
  bool operator==(const TNewRetuszOczko& o) const { return key == o.key && text == o.text; }
  void Read(TStream& s);
  void Write(TStream& s) const;
};

class TNewRetusz {
 public:
  RozproszVect<TNewRetuszOczko, unsigned int> texts;

  uint32_t Count() const { return texts.Size(); }
  bool GetText(AnsiString& t, uint32_t slot) const;
  void SetText(const AnsiString& t, uint32_t slot);
  void ShiftOnSlotInsert(uint32_t s);
  void ShiftOnSlotDelete(uint32_t s);
  void Clear() { texts.entries.clear(); }
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};
