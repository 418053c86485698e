// Slot records of one resource (bans, placed lessons and the week's counts)
// and its retouch texts.
#include "data/dysp.h"

#include <algorithm>
#include <type_traits>

#include "data/school.h"

// Slot insertion and deletion shift thousands of records per resource; they
// must move, never copy.
static_assert(std::is_nothrow_move_constructible_v<TPozycjaDysp>);
static_assert(std::is_nothrow_move_assignable_v<TPozycjaDysp>);
static_assert(std::is_nothrow_move_constructible_v<TDysp>);

// ---- one slot record ------------------------------------------------------

namespace {
// The length of the list that an item number refers to. A list not yet created counts as empty, so
// every item is then shown as unknown.
uint32_t ListLength(IndexKind kind) {
  switch (kind) {
    case IndexKind::Teacher:
      return Nauczle ? Nauczle->Count() : 0;
    case IndexKind::Class:
      return Oddzialy ? Oddzialy->Count() : 0;
    case IndexKind::Subject:
      return Przedmioty ? Przedmioty->Count() : 0;
    case IndexKind::Room:
      return Sale ? Sale->Count() : 0;
  }
  return 0;
}

// Room falls out of the switch into the room list. FillCellText checks v against ListLength first,
// so the index stays inside the list.
const AnsiString& ItemName(IndexKind kind, uint8_t v) {
  switch (kind) {
    case IndexKind::Teacher:
      return (*Nauczle)[v].surname;
    case IndexKind::Class:
      return (*Oddzialy)[v].name;
    case IndexKind::Subject:
      return (*Przedmioty)[v].name;
    case IndexKind::Room:
      break;
  }
  return (*Sale)[v].name;
}
}  // namespace

void TPozycjaDysp::FillCellText(TTekstOczka& cell, IndexKind kind) const {
  // At most kMaxStrips items get a text. An empty list returns before touching cell, so its Count
  // stays as it was.
  const uint32_t n = std::min<uint32_t>(items.Size(), kMaxStrips);
  if (n == 0) return;
  const uint32_t known = ListLength(kind);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t v = items[i];
    // kNone shows as "---". A number past the end of the list shows " ? " instead of being looked
    // up.
    if (v == kNone)
      cell.Text[i] = "---";
    else if (v >= known)
      cell.Text[i] = " ? ";
    else
      cell.Text[i] = ItemName(kind, v);
  }
  cell.Count = int32_t(n);
}

// ---- the slot records of one resource -------------------------------------

TDysp::TDysp() : slots(Dni ? Dni->totalSlots : 0) {}

bool TDysp::InsertSlot(uint32_t s) {
  s = std::min(s, Size());
  slots.insert(slots.begin() + s, TPozycjaDysp());
  return true;
}

// The last record stays (files and record counts rely on it), but it is
// emptied: the slot it stood for is gone, and so are its lessons and ban.
bool TDysp::DeleteSlot(uint32_t s) {
  // With one record left, no slot is removed: deleting slot 0 resets that record, and any other
  // position changes nothing. Either way the result is false.
  if (slots.size() < 2) {
    if (!slots.empty() && s == 0) slots[0] = TPozycjaDysp();
    return false;
  }
  if (s >= slots.size()) return false;
  slots.erase(slots.begin() + s);
  return true;
}

void TDysp::ClearPlan() {
  for (TPozycjaDysp& p : slots) p.items.data.clear();
}

void TDysp::AvailabilityText(AnsiString& t) const {
  // t is set only when some slot is banned; otherwise it keeps whatever the caller passed in.
  for (const TPozycjaDysp& p : slots)
    if (p.forbidden) {
      t = PL("Ograniczona");
      return;
    }
}

// Makes room for a new item i: every number from i upward moves up by one, while kNone and
// anything above it stay as markers.
void TDysp::RenumberOnInsert(uint8_t i) {
  for (TPozycjaDysp& p : slots)
    for (uint8_t& v : p.items.data)
      if (v >= i && v < kNone) ++v;
}

// Drops the last occurrence of i in each slot, then closes the gap so that numbers above i move
// down by one.
void TDysp::RenumberOnDelete(uint8_t i) {
  for (TPozycjaDysp& p : slots) {
    p.items.RemoveLast(i);
    for (uint8_t& v : p.items.data)
      if (v > i && v < kNone) --v;
  }
}

namespace {
// Empty slots lying between the first and the last occupied slot of a run of
// slots, fed in order.
class GapCounter {
 public:
  // Empty slots before the first occupied one never count, and a run of empties is added only when
  // a later occupied slot ends it. So trailing empties are ignored: occupied, empty, empty,
  // occupied, empty gives 2.
  void Feed(bool occupied) {
    if (!occupied) {
      if (seen_) ++run_;
    } else if (!seen_) {
      seen_ = true;
    } else {
      gaps_ += run_;
      run_ = 0;
    }
  }
  uint32_t Gaps() const { return gaps_; }

 private:
  bool seen_ = false;
  uint32_t run_ = 0;
  uint32_t gaps_ = 0;
};
}  // namespace

uint32_t TDysp::CountDayGaps(uint32_t s, uint32_t extra) const {
  if (s >= kMaxSlots) return 0;
  uint32_t first, end;
  Dni->DaySlotRange(s, first, end);
  if (first == end) return 0;
  // extra stretches the range past the day's end into the following records, clamped to the
  // records that exist.
  end = std::min(end + extra, Size());
  GapCounter g;
  for (uint32_t i = first; i < end; ++i) g.Feed(!slots[i].items.data.empty());
  return g.Gaps();
}

uint32_t TDysp::CountDayGapsWithEmptyAt(uint32_t s) const {
  if (s >= kMaxSlots) return 0;
  uint32_t first, end;
  Dni->DaySlotRange(s, first, end);
  if (first == end) return 0;
  end = std::min(end, Size());
  GapCounter g;
  for (uint32_t i = first; i < end; ++i) {
    // Feeding an empty slot before record s simulates the insertion. If the day is occupied,
    // occupied, empty, occupied and s is the second record, the feed becomes O, E, O, E, O and the
    // count rises from 1 to 2.
    if (i == s) g.Feed(false);
    g.Feed(!slots[i].items.data.empty());
  }
  return g.Gaps();
}

uint32_t TDysp::CountGaps() const {
  uint32_t gaps = 0;
  for (uint32_t d = 0; d < Dni->DayCount(); ++d) {
    const uint32_t s = Dni->SlotIndex(d, 0);
    if (s != kNoHour) gaps += CountDayGaps(s, 0);
  }
  return gaps;
}

uint32_t TDysp::CountDayLessons(uint32_t s) const {
  uint32_t first, end;
  Dni->DaySlotRange(s, first, end);
  end = std::min(end, Size());
  uint32_t n = 0;
  for (uint32_t i = first; i < end; ++i)
    if (!slots[i].items.data.empty()) ++n;
  return n;
}

uint32_t TDysp::CountAvailableDays() const {
  uint32_t n = 0;
  for (uint32_t d = 0; d < Dni->DayCount(); ++d) {
    const uint32_t s = Dni->SlotIndex(d, 0);
    if (s == kNoHour) continue;
    // A day counts once, at its first hour without a ban, so a fully banned day adds nothing.
    const uint32_t end = std::min(s + Dni->HourCountOfDay(d), Size());
    for (uint32_t i = s; i < end; ++i)
      if (!slots[i].forbidden) {
        ++n;
        break;
      }
  }
  return n;
}

bool TDysp::AnyPlaced() const {
  const uint32_t end = std::min(Dni->totalSlots, Size());
  for (uint32_t i = 0; i < end; ++i)
    if (!slots[i].items.data.empty()) return true;
  return false;
}

void TDysp::StartIteration(uint8_t item, uint32_t start, uint32_t end) {
  iterItem = item;
  // An item below kNone filters on that item; kNone or above walks every non-empty slot instead.
  iterFiltered = item < kNone ? 1 : 0;
  iterSlot = start;
  iterEnd = end < kMaxSlots ? end : Dni->totalSlots;
  if (iterFiltered && start < Size()) slots[start].items.StartFind(item);
}

bool TDysp::Next(TPozycjaDysp& record, uint32_t& slot, uint32_t& position) {
  const uint32_t end = std::min(iterEnd, Size());
  if (!iterFiltered) {
    for (; iterSlot < end; ++iterSlot) {
      // Unfiltered mode skips empty slots and leaves position untouched.
      if (slots[iterSlot].items.data.empty()) continue;
      record = slots[iterSlot];
      slot = iterSlot++;
      return true;
    }
    return false;
  }
  while (iterSlot < end) {
    uint32_t hit;
    // The record's own cursor resumes after the previous hit, so several occurrences in one slot
    // come back one by one before the slot advances. Each next slot's cursor is reset when it is
    // reached.
    if (slots[iterSlot].items.FindNext(hit)) {
      record = slots[iterSlot];
      slot = iterSlot;
      position = hit;
      return true;
    }
    if (++iterSlot < Size()) slots[iterSlot].items.StartFind(iterItem);
  }
  return false;
}

void TDysp::LoadDayBuffer(uint32_t s) {
  uint32_t first, end;
  Dni->DaySlotRange(s, first, end);
  end = std::min(end, Size());
  // Copies at most kMaxHoursPerDay hours of s's day into the buffer, starting at index 0.
  // StoreDayBuffer writes the same range back, so edits made in between land in the same slots.
  for (uint32_t i = first; i < end && i - first < kMaxHoursPerDay; ++i) dayBuffer[i - first] = slots[i].items;
}

void TDysp::StoreDayBuffer(uint32_t s) {
  uint32_t first, end;
  Dni->DaySlotRange(s, first, end);
  end = std::min(end, Size());
  for (uint32_t i = first; i < end && i - first < kMaxHoursPerDay; ++i) slots[i].items = dayBuffer[i - first];
}

// ---- retouch texts ----------------------------------------------------------

bool TNewRetusz::GetText(AnsiString& t, uint32_t slot) const {
  for (const TNewRetuszOczko& e : texts.entries)
    if (e.key == slot) {
      // An empty stored text reads as no text, the same as a missing key.
      if (e.text.empty()) return false;
      t = e.text;
      return true;
    }
  return false;
}

void TNewRetusz::SetText(const AnsiString& t, uint32_t slot) {
  TNewRetuszOczko e(slot);
  e.text = t;
  // Set drops an entry whose text is empty, since that is the default, so clearing a text removes
  // its key.
  texts.Set(e);
}

void TNewRetusz::ShiftOnSlotInsert(uint32_t s) {
  uint32_t i;
  texts.StartIteration();
  while (texts.NextIndex(i))
    if (texts.entries[i].key >= s) ++texts.entries[i].key;
}

void TNewRetusz::ShiftOnSlotDelete(uint32_t s) {
  // The deleted slot's text is removed before shifting; otherwise the text of slot s+1 would land
  // on key s next to it.
  texts.EraseKey(s);
  uint32_t i;
  texts.StartIteration();
  while (texts.NextIndex(i))
    if (texts.entries[i].key > s) --texts.entries[i].key;
}
