// The scope of batch work: its five selections, their saving, the automaton's
// exchange and the cell walk of the batch operations.
#include "engine/wsad.h"

#include <algorithm>

#include "data/school.h"
#include "engine/plan.h"
#include "engine/plopcje.h"

TWsad Wsad(PlanSettings);

void TScopeBits::Set(uint32_t i, bool on) {
  // Writing false beyond the end does nothing, as reads there already answer false; writing true
  // grows the set with clear bits, e.g. Set(5, true) on size 3 gives size 6 with only bit 5 of the
  // new ones set.
  if (i >= bits_.size()) {
    if (!on) return;
    bits_.resize(size_t(i) + 1, false);
  }
  bits_[i] = on;
}

uint32_t TScopeBits::Count() const { return uint32_t(std::count(bits_.begin(), bits_.end(), true)); }

// ------------------------------------------------------------ the value

// Binding the reference only: the settings may be constructed after us.
TWsad::TWsad(TPlanSettings& settings) : settings_(settings) {}

TCheckState& TWsad::FromCursor() const { return settings_.scopeFromCursor; }

void TWsad::Clear() {
  // The cell matrix and walk position are emptied too, so a walk started before Clear finds
  // nothing.
  resetPending_ = true;
  for (auto& s : selections_) s = TScopeBits();
  cells_ = TUCharTablica();
  saved_.clear();
  walkSlot_ = walkClass_ = 0;
}

uint32_t TWsad::DataSize(WsadDimension d) {
  switch (d) {
    case WsadDimension::Classes:
      // A list that does not exist counts as 0, so FitToData empties its selection.
      return Oddzialy ? Oddzialy->Count() : 0;
    case WsadDimension::Slots:
      return Dni ? Dni->totalSlots : 0;
    case WsadDimension::Teachers:
      return Nauczle ? Nauczle->Count() : 0;
    case WsadDimension::Subjects:
      return Przedmioty ? Przedmioty->Count() : 0;
    case WsadDimension::Rooms:
      return Sale ? Sale->Count() : 0;
  }
  return 0;
}

void TWsad::FitToData() {
  for (int d = 0; d < kWsadDimensions; ++d) {
    const uint32_t n = DataSize(WsadDimension(d));
    // std::vector resize keeps bits at their indexes and drops those past the new size.
    if (selections_[size_t(d)].Size() != n) selections_[size_t(d)].Resize(n);
  }
}

void TWsad::SizeCells() { cells_.Resize(DataSize(WsadDimension::Classes), DataSize(WsadDimension::Slots)); }

// Bits first..last of the selection, clipped to its size; nothing when first > last.
static void SelectRange(TScopeBits& bits, uint32_t first, uint32_t last) {
  bits.Fill(false);
  // E.g. first 2, last 4 on a set of size 3 selects only bit 2; first > last leaves all clear.
  for (uint32_t i = first; i <= last && i < bits.Size(); ++i) bits.Set(i, true);
}

void TWsad::SetFromPlanRange(uint8_t firstClass, uint32_t firstSlot, uint8_t lastClass, uint32_t lastSlot) {
  FitToData();
  SizeCells();
  // The pending reset fills only teachers, subjects and rooms; classes and slots come from the
  // range below or keep what the window set.
  if (resetPending_) {
    Selection(WsadDimension::Teachers).Fill(true);
    Selection(WsadDimension::Subjects).Fill(true);
    Selection(WsadDimension::Rooms).Fill(true);
    resetPending_ = false;
  }
  if (FromCursor().Checked()) {
    SelectRange(Selection(WsadDimension::Classes), firstClass, lastClass);
    SelectRange(Selection(WsadDimension::Slots), firstSlot, lastSlot);
  }
}

void TWsad::ScheduleReset() {
  resetPending_ = true;
  // The current state and each saved frame are flagged, so a PopScope cannot bring back an
  // unflagged state made for the old data.
  for (Frame& f : saved_) f.resetPending = true;
}

void TWsad::SetSingle(uint8_t cls, uint8_t subject, uint32_t slot) {
  FitToData();
  resetPending_ = false;
  SelectRange(Selection(WsadDimension::Classes), cls, cls);
  SelectRange(Selection(WsadDimension::Subjects), subject, subject);
  SizeCells();
  TScopeBits& slots = Selection(WsadDimension::Slots);
  // kNoHour selects every slot of the school.
  if (slot == kNoHour)
    slots.Fill(true);
  else
    SelectRange(slots, slot, slot);
  Selection(WsadDimension::Teachers).Fill(true);
  Selection(WsadDimension::Rooms).Fill(true);
}

// ------------------------------------------------------------ the automaton's exchange

void TWsad::LoadFromAuto(const TAuto& job) {
  FitToData();
  const TUCharWektor* lists[kWsadDimensions] = {&job.classes, &job.slots, &job.teachers, &job.subjects,
                                                &job.rooms};
  for (int d = 0; d < kWsadDimensions; ++d) {
    TScopeBits& bits = selections_[size_t(d)];
    // Cleared first, so a dimension with an empty job list ends with nothing selected; repeated
    // indexes are harmless.
    bits.Fill(false);
    for (uint8_t v : lists[d]->data)
      if (v < bits.Size()) bits.Set(v, true);
  }
  FromCursor().SetChecked(false);
  FromCursor().SetEnabled(false);
}

uint32_t TWsad::StoreToAuto(TAuto& job) const {
  TUCharWektor* lists[kWsadDimensions] = {&job.classes, &job.slots, &job.teachers, &job.subjects, &job.rooms};
  uint32_t leftOut = 0;
  for (int d = 0; d < kWsadDimensions; ++d) {
    const TScopeBits& bits = selections_[size_t(d)];
    TUCharWektor& list = *lists[d];
    list.data.clear();
    for (uint32_t i = 0; i < bits.Size(); ++i) {
      if (!bits.Get(i)) continue;
      // Holds for every dimension, not only slots: e.g. index 300 is counted in leftOut and
      // missing from the list.
      if (i > 255) {
        ++leftOut;
        continue;
      }
      list.Append(uint8_t(i));
    }
  }
  return leftOut;
}

// ------------------------------------------------------------ saving

void TWsad::PushScope() {
  Frame f;
  // A full copy, so later edits to the selections do not reach the saved frame.
  f.selections = selections_;
  f.fromCursorChecked = FromCursor().Checked();
  f.fromCursorEnabled = FromCursor().Enabled();
  f.resetPending = resetPending_;
  saved_.push_back(std::move(f));
}

void TWsad::PopScope() {
  if (saved_.empty()) return;
  Frame f = std::move(saved_.back());
  saved_.pop_back();
  // The lists may have changed meanwhile: the saved bits are laid over the
  // selections as they are sized now.
  FitToData();
  for (int d = 0; d < kWsadDimensions; ++d) {
    TScopeBits& bits = selections_[size_t(d)];
    // Get answers false past the saved size, so items added since the save come back clear (saved
    // 10, now 12: bits 10 and 11 clear); saved bits past the current size are dropped.
    for (uint32_t i = 0; i < bits.Size(); ++i) bits.Set(i, f.selections[size_t(d)].Get(i));
  }
  resetPending_ = f.resetPending;
  FromCursor().SetEnabled(f.fromCursorEnabled);
  FromCursor().SetChecked(f.fromCursorChecked);
}

bool TWsad::ClassesAndSlotsEditable() const { return !FromCursor().Checked(); }

void TWsad::SelectAll() {
  FitToData();
  // Unchecking the box first is what lets the test below fill the class and slot selections.
  FromCursor().SetChecked(false);
  if (ClassesAndSlotsEditable()) {
    Selection(WsadDimension::Classes).Fill(true);
    Selection(WsadDimension::Slots).Fill(true);
  }
  Selection(WsadDimension::Teachers).Fill(true);
  Selection(WsadDimension::Subjects).Fill(true);
  Selection(WsadDimension::Rooms).Fill(true);
}

void TWsad::SelectNone() {
  FitToData();
  // The box is left as it is, so cursor-driven classes and slots keep their bits.
  if (ClassesAndSlotsEditable()) {
    Selection(WsadDimension::Classes).Fill(false);
    Selection(WsadDimension::Slots).Fill(false);
  }
  Selection(WsadDimension::Teachers).Fill(false);
  Selection(WsadDimension::Subjects).Fill(false);
  Selection(WsadDimension::Rooms).Fill(false);
}

// ------------------------------------------------------------ the walk

void TWsad::BeginCells() {
  // Sized to the school first: the automaton loads a job and walks without
  // any plan command having sized the matrix.
  SizeCells();
  cells_.Fill(0);
  const TScopeBits& classes = Selection(WsadDimension::Classes);
  const TScopeBits& slots = Selection(WsadDimension::Slots);
  const uint32_t nc = cells_.Width(), ns = cells_.Height();
  // Only cells whose slot and class are both selected become 1: classes {0, 2} and slots {1} give
  // cells (0, 1) and (2, 1).
  for (uint32_t s = 0; s < ns; ++s) {
    if (!slots.Get(s)) continue;
    for (uint32_t k = 0; k < nc; ++k)
      if (classes.Get(k)) cells_.Set(k, s, 1);
  }
  walkSlot_ = walkClass_ = 0;
}

bool TWsad::NextCell(uint32_t& slot, uint8_t& cls) {
  const uint32_t nc = cells_.Width(), ns = cells_.Height();
  for (; walkSlot_ < ns; ++walkSlot_, walkClass_ = 0) {
    for (; walkClass_ < nc; ++walkClass_) {
      if (cells_.Get(walkClass_, walkSlot_) != 1) continue;
      slot = walkSlot_;
      cls = uint8_t(walkClass_);
      // The position moves past the returned cell before returning, so the next call resumes after
      // it; leaving a slot resets the class through the loop's increment.
      ++walkClass_;
      return true;
    }
  }
  return false;
}

uint8_t TWsad::Cell(uint32_t slot, uint8_t cls) const {
  // Out-of-range reads answer 0, so callers may pass cells beyond the matrix.
  return slot < cells_.Height() && cls < cells_.Width() ? cells_.Get(cls, slot) : 0;
}

uint32_t TWsad::CellCount() const {
  uint32_t n = 0;
  for (const TUCharWektor& row : cells_.rows) n += uint32_t(std::count(row.data.begin(), row.data.end(), 1));
  return n;
}

void TWsad::ClearBlockCells(uint32_t slot, uint8_t cls, uint8_t subject, uint8_t length) {
  TUCharWektor self;
  // Without a plan, or with an empty joint group, only the class itself is cleared.
  const TUCharWektor* group = Plan ? &Plan->JointClasses(cls, subject) : &self;
  if (group->Size() == 0) {
    self.Append(cls);
    group = &self;
  }
  for (uint32_t o = 0; o < length; ++o)
    for (uint8_t g : group->data)
      if (slot + o < cells_.Height() && g < cells_.Width()) cells_.Set(g, slot + o, 0);
}

int TWsad::CountScopeCells(uint32_t slot, uint8_t length, const TUCharWektor& group) const {
  int n = 0;
  bool missing = false;
  for (uint8_t g : group.data) {
    for (uint32_t o = 0; o < length; ++o) {
      // Cells outside the matrix read 0, so they count as missing.
      if (Cell(slot + o, g) == 1)
        ++n;
      else
        missing = true;
    }
  }
  // Without the option a partial group gives its partial count, e.g. 3 of 4 cells answers 3.
  if (missing && settings_.options.zespBlokCalyWeWsadzie) return -2;
  return n;
}

// ------------------------------------------------------------ the picker's texts

AnsiString WsadPickerCaption(WsadDimension d) {
  switch (d) {
    case WsadDimension::Classes:
      return PL("Które oddziały?");
    case WsadDimension::Slots:
      return PL("Które momenty?");
    case WsadDimension::Teachers:
      return PL("Którzy nauczyciele?");
    case WsadDimension::Subjects:
      return PL("Które przedmioty?");
    case WsadDimension::Rooms:
      return PL("Które sale?");
  }
  return AnsiString();
}

AnsiString WsadItemName(WsadDimension d, uint32_t i) {
  // DataSize answers 0 for a list that does not exist, so this check also comes before each
  // dereference below.
  if (i >= TWsad::DataSize(d)) return AnsiString();
  switch (d) {
    case WsadDimension::Classes:
      return (*Oddzialy)[i].name;
    case WsadDimension::Slots: {
      uint32_t day = 0, hour = 0;
      Dni->SlotDayHour(i, day, hour);
      AnsiString t = Dni->DayName(day, 3) + ", ";
      // A day or hour out of range leaves only the day's name and ", ".
      if (day < Dni->DayCount() && hour < Dni->HourCountOfDay(day)) t += Dni->days[day].hours[hour].label;
      return t;
    }
    case WsadDimension::Teachers:
      return (*Nauczle)[i].surname;
    case WsadDimension::Subjects:
      return (*Przedmioty)[i].name;
    case WsadDimension::Rooms:
      return (*Sale)[i].name;
  }
  return AnsiString();
}
