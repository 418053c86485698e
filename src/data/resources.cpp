// Teachers, classes and rooms: list operations with their limits and errors,
// plan clearing, the slot fan-out per list and the rooms' reservations.
// Every stored index follows an insertion or deletion through the one
// renumbering point of school.h.
#include "data/resources.h"

#include <algorithm>
#include <type_traits>

#include "data/fpl_err.h"
#include "data/school.h"

namespace {
// A placed lesson anywhere in the period; a ban alone does not count.
bool AnyLessonInPeriod(const TDysp& d) {
  const uint32_t end = std::min<uint32_t>(Dni ? Dni->totalSlots : 0, d.Size());
  for (uint32_t s = 0; s < end; ++s)
    if (d[s].Count() != 0) return true;
  return false;
}

void ClearRecords(TDysp& d, TNewRetusz& r) {
  d.ClearPlan();
  r.Clear();
}

// Renumbers the reservation bytes of one kind; f gets the owner and answers
// false when the reservation is to be dropped.
template <typename F>
void ForOwnersOfKind(std::vector<TSala>& rooms, IndexKind kind, F f) {
  for (TSala& r : rooms) {
    for (size_t k = 0; k < r.owner.size(); ++k) {
      if (r.ownerKind[k] == kNone || r.ownerKind[k] != uint8_t(kind)) continue;
      if (!f(r.owner[k])) {
        r.owner[k] = kNone;
        r.ownerKind[k] = kNone;
      }
    }
  }
}
}  // namespace

// Records shift by the thousand when a list or the period changes; they must
// move, never copy.
static_assert(std::is_nothrow_move_constructible_v<TNaucz> && std::is_nothrow_move_assignable_v<TNaucz>);
static_assert(std::is_nothrow_move_constructible_v<TOddz> && std::is_nothrow_move_assignable_v<TOddz>);
static_assert(std::is_nothrow_move_constructible_v<TSala> && std::is_nothrow_move_assignable_v<TSala>);

TOddz::TOddz() : lockedCells(Dni ? Dni->totalSlots : 0, 0) {}

// ---------------------------------------------------------------- teachers

void TNauczle::InsertTeacher(uint32_t i) {
  if (Count() >= kMaxItems) throw EKeltoError(11);
  if (i > Count()) return;  // callers pass the grid's row; nothing else is an index
  RenumberOnInsert(IndexKind::Teacher, uint8_t(i));
  items.insert(items.begin() + i, TNaucz());
  BumpDataGeneration();
}

void TNauczle::DeleteTeacher(uint32_t i) {
  if (Count() == 0) throw EKeltoError(12);
  if (i >= Count()) return;
  CheckNotInPlan(i);
  RenumberOnDelete(IndexKind::Teacher, uint8_t(i));
  items.erase(items.begin() + i);
  BumpDataGeneration();
}

void TNauczle::CheckNotInPlan(uint32_t i) const {
  if (i < Count() && AnyLessonInPeriod(items[i].dysp)) throw EKeltoError(13);
}

void TNauczle::ClearPlan() {
  for (TNaucz& t : items) ClearRecords(t.dysp, t.retusz);
  BumpDataGeneration();
}

void TNauczle::InsertSlot(uint32_t s) {
  for (TNaucz& t : items) {
    t.dysp.InsertSlot(s);
    t.retusz.ShiftOnSlotInsert(s);
  }
  BumpDataGeneration();
}

void TNauczle::DeleteSlot(uint32_t s) {
  for (TNaucz& t : items) {
    t.dysp.DeleteSlot(s);
    t.retusz.ShiftOnSlotDelete(s);
  }
  BumpDataGeneration();
}

// ----------------------------------------------------------------- classes

void TOddzialy::InsertClass(uint32_t i) {
  if (Count() >= kMaxItems) throw EKeltoError(17);
  if (i > Count()) return;
  RenumberOnInsert(IndexKind::Class, uint8_t(i));
  items.insert(items.begin() + i, TOddz());
  BumpDataGeneration();
}

void TOddzialy::DeleteClass(uint32_t i) {
  if (Count() == 0) throw EKeltoError(18);
  if (i >= Count()) return;
  CheckNotInPlan(i);
  RenumberOnDelete(IndexKind::Class, uint8_t(i));
  items.erase(items.begin() + i);
  BumpDataGeneration();
}

void TOddzialy::CheckNotInPlan(uint32_t i) const {
  if (i < Count() && AnyLessonInPeriod(items[i].subjects)) throw EKeltoError(19);
}

void TOddzialy::ClearPlan() {
  for (TOddz& c : items) {
    c.subjects.ClearPlan();
    c.rooms.ClearPlan();
    c.retusz.Clear();
  }
  BumpDataGeneration();
}

void TOddzialy::InsertSlot(uint32_t s) {
  for (TOddz& c : items) {
    c.subjects.InsertSlot(s);
    c.rooms.InsertSlot(s);
    c.retusz.ShiftOnSlotInsert(s);
  }
  BumpDataGeneration();
}

void TOddzialy::DeleteSlot(uint32_t s) {
  for (TOddz& c : items) {
    c.subjects.DeleteSlot(s);
    c.rooms.DeleteSlot(s);
    c.retusz.ShiftOnSlotDelete(s);
  }
  BumpDataGeneration();
}

void TOddzialy::InsertLockedSlot(uint32_t s) {
  for (TOddz& c : items) c.lockedCells.Insert(s, 0);  // past the end appends
  BumpDataGeneration();
}

void TOddzialy::DeleteLockedSlot(uint32_t s) {
  for (TOddz& c : items)
    if (s < c.lockedCells.Size()) c.lockedCells.EraseAt(s);
  BumpDataGeneration();
}

// ------------------------------------------------------------------- rooms

void TSale::InsertRoom(uint32_t i) {
  if (Count() >= kMaxItems) throw EKeltoError(26);
  if (i > Count()) return;
  RenumberOnInsert(IndexKind::Room, uint8_t(i));
  items.insert(items.begin() + i, TSala());
  BumpDataGeneration();
}

void TSale::DeleteRoom(uint32_t i) {
  if (Count() == 0) throw EKeltoError(27);
  if (i >= Count()) return;
  CheckNotInPlan(i);
  RenumberOnDelete(IndexKind::Room, uint8_t(i));
  items.erase(items.begin() + i);
  BumpDataGeneration();
}

void TSale::CheckNotInPlan(uint32_t i) const {
  if (i < Count() && AnyLessonInPeriod(items[i].dysp)) throw EKeltoError(28);
}

void TSale::ClearPlan() {
  for (TSala& r : items) ClearRecords(r.dysp, r.retusz);
  BumpDataGeneration();
}

void TSale::InsertSlot(uint32_t s) {
  for (TSala& r : items) {
    r.dysp.InsertSlot(s);
    r.retusz.ShiftOnSlotInsert(s);
  }
  BumpDataGeneration();
}

void TSale::DeleteSlot(uint32_t s) {
  for (TSala& r : items) {
    r.dysp.DeleteSlot(s);
    r.retusz.ShiftOnSlotDelete(s);
  }
  BumpDataGeneration();
}

void TSale::RenumberOwnersOnInsert(uint32_t i, IndexKind kind) {
  ForOwnersOfKind(items, kind, [i](uint8_t& v) {
    if (v >= i && v < kNone) ++v;
    return true;
  });
  BumpDataGeneration();
}

void TSale::RenumberOwnersOnDelete(uint32_t i, IndexKind kind) {
  ForOwnersOfKind(items, kind, [i](uint8_t& v) {
    if (v == i) return false;
    if (v > i && v < kNone) --v;
    return true;
  });
  BumpDataGeneration();
}
