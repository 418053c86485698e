// The scope of batch work ("Wsad"): which classes, slots, teachers, subjects
// and rooms the batch operations may use, and the class × slot cell matrix
// that a running batch walks and consumes. The scope window and its item
// picker are views of this value.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/text.h"

class TAuto;
class TCheckState;
class TPlanSettings;

enum class WsadDimension : uint8_t { Classes, Slots, Teachers, Subjects, Rooms };
constexpr int kWsadDimensions = 5;

// A bit per entry of one list. Reading beyond the end answers false; writing
// beyond it grows the set.
class TScopeBits {
 public:
  uint32_t Size() const { return uint32_t(bits_.size()); }
  bool Get(uint32_t i) const { return i < bits_.size() && bits_[i]; }
  void Set(uint32_t i, bool on);
  void Resize(uint32_t n) { bits_.resize(n, false); }  // new bits clear
  void Fill(bool on) { bits_.assign(bits_.size(), on); }
  uint32_t Count() const;
  bool operator==(const TScopeBits&) const = default;

 private:
  std::vector<bool> bits_;
};

class TWsad {
 public:
  // "Z pozycji kursora w Planie" is the settings' scopeFromCursor box, which
  // the manual preset checks; "Zespoły/bloki całe we Wsadzie" is read from
  // the settings' options.
  explicit TWsad(TPlanSettings& settings);
  TWsad(const TWsad&) = delete;
  TWsad& operator=(const TWsad&) = delete;

  // The state after start-up: every selection empty, nothing saved, the next
  // plan command selects every teacher, subject and room.
  void Clear();

  TScopeBits& Selection(WsadDimension d) { return selections_[size_t(d)]; }
  const TScopeBits& Selection(WsadDimension d) const { return selections_[size_t(d)]; }
  uint32_t CountOf(WsadDimension d) const { return Selection(d).Count(); }
  // The size of the dimension's list in the school as it is now.
  static uint32_t DataSize(WsadDimension d);
  // Every selection resized to its list's current size (new entries clear).
  void FitToData();

  // After a data edit: the next SetFromPlanRange selects every teacher,
  // subject and room again.
  // The saved scopes were made for the old data too: each gets its reset
  // back when it is restored.
  void ScheduleReset();
  bool ResetPending() const { return resetPending_; }

  // Before every batch from the plan window: the classes and slots follow
  // the selected rectangle while "Z pozycji kursora w Planie" is checked.
  void SetFromPlanRange(uint8_t firstClass, uint32_t firstSlot, uint8_t lastClass, uint32_t lastSlot);
  // The missing-lessons window: one class and one subject at one slot, or at
  // every slot for kNoHour; every teacher and room. It is a reset in itself,
  // so the next SetFromPlanRange keeps its one subject.
  void SetSingle(uint8_t cls, uint8_t subject, uint32_t slot);

  // The automaton's exchange. Loading ignores indexes beyond the lists and
  // unchecks and disables "Z pozycji kursora w Planie", so that the plan's
  // selection cannot override the job.
  void LoadFromAuto(const TAuto& job);
  // Every selected index in ascending order. A job holds one byte per slot,
  // so a selected slot from 256 up cannot be named and is left out (never
  // stored as a different slot); answers how many were left out.
  uint32_t StoreToAuto(TAuto& job) const;

  // Save and restore around a temporary use (the missing-lessons mode, the
  // automaton). Saves stack: every push is undone by its own pop, so nested
  // users each get back what they saved. A pop with nothing saved does
  // nothing. The state of "Z pozycji kursora w Planie" (checked and enabled)
  // is saved and restored with the selections; restoring it runs its
  // handlers as a click would.
  void PushScope();
  void PopScope();
  // Forgets the last save without restoring it (its school was replaced).
  void DropScope() {
    if (!saved_.empty()) saved_.pop_back();
  }
  size_t SavedDepth() const { return saved_.size(); }
  // A push for the life of the guard.
  class Saved {
   public:
    explicit Saved(TWsad& w) : w_(w) { w_.PushScope(); }
    ~Saved() { w_.PopScope(); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

   private:
    TWsad& w_;
  };

  // The class and slot selections may be edited in the window only while
  // "Z pozycji kursora w Planie" is unchecked.
  bool ClassesAndSlotsEditable() const;
  // "Zaznacz wszystko": unchecks the box, then selects everything.
  void SelectAll();
  // "Nie zaznaczaj niczego": clears the teachers, subjects and rooms, and the
  // classes and slots while they are editable.
  void SelectNone();

  // ---- the batch walk

  // The cell matrix, sized to the school's classes × slots, gets 1 at every
  // selected class and slot, and the walk starts at its beginning.
  void BeginCells();
  // The next cell still 1, slot by slot and within a slot class by class,
  // reading the live matrix, so cells cleared after the walk began are
  // skipped. False at the end.
  bool NextCell(uint32_t& slot, uint8_t& cls);
  // The cells of the joint group of (class, subject) over the block's slots
  // are done.
  void ClearBlockCells(uint32_t slot, uint8_t cls, uint8_t subject, uint8_t length);
  // Cells still to do over the group and the block; -2 when some are not and
  // "Zespoły/bloki całe we Wsadzie" is on.
  int CountScopeCells(uint32_t slot, uint8_t length, const TUCharWektor& group) const;
  // A cell of the matrix: 1 = still to do; 0 outside the matrix.
  uint8_t Cell(uint32_t slot, uint8_t cls) const;
  uint32_t CellCount() const;  // cells still 1

 private:
  struct Frame {
    std::array<TScopeBits, kWsadDimensions> selections;
    bool fromCursorChecked = true;
    bool fromCursorEnabled = true;
    bool resetPending = true;
  };

  TPlanSettings& settings_;
  bool resetPending_ = true;
  std::array<TScopeBits, kWsadDimensions> selections_;
  TUCharTablica cells_;  // x = class, y = slot
  std::vector<Frame> saved_;
  uint32_t walkSlot_ = 0;
  uint32_t walkClass_ = 0;

  TCheckState& FromCursor() const;
  void SizeCells();
};

// The scope of the running program; it lives for the whole run, as the
// scope window does.
extern TWsad Wsad;

// ---- the item picker's texts

// "Które oddziały?" ... "Które sale?"; empty for another dimension.
AnsiString WsadPickerCaption(WsadDimension d);
// The item's name as the picker lists it: the class name, the slot as the
// day's first three letters, ", " and the hour's label, the teacher's
// surname, the subject or room name. Empty beyond the list.
AnsiString WsadItemName(WsadDimension d, uint32_t i);
