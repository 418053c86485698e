/*
 * Runs a fixed list of consistency rows over the school's data and the plan's cached tables, and
 * gives each row an outcome text. RunChecks prepares the plan, then RunCheckRows walks the rows in
 * order through RunCheckRow, which calls one check, turns the indices it hands back into names and
 * writes the pass flag and text into TCheckResults. Most checks recount from the slot records and
 * the curriculum and overwrite any table or record that disagrees, keeping the last mismatch they
 * met for the text. Their edits happen inside the run's own TEditScope, so one run gathers them
 * all.
 */
#include "engine/kontrola.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

#include "data/notify.h"
#include "data/school.h"
#include "engine/plan.h"

namespace {
constexpr uint32_t kN = kMaxItems;

// Each count is capped at kMaxItems (kMaxDays for days), so the loops below stay within the plan's
// fixed tables, which are indexed as class * kN + subject.
uint32_t Teachers() { return std::min(Nauczle->Count(), kN); }
uint32_t Classes() { return std::min(Oddzialy->Count(), kN); }
uint32_t Subjects() { return std::min(Przedmioty->Count(), kN); }
uint32_t Rooms() { return std::min(Sale->Count(), kN); }
uint32_t Days() { return std::min(Dni->DayCount(), kMaxDays); }

// The curriculum cell, or null where a row is shorter than the class list.
const TOczkoProg* CellAt(uint32_t cls, uint32_t subject) {
  if (subject >= Przedmioty->Count()) return nullptr;
  const auto& cells = (*Przedmioty)[subject].row.cells;
  return cls < cells.size() ? &cells[cls] : nullptr;
}

// The list of a slot record, or null where the record does not reach the slot.
TUCharWektor* ListAt(TDysp& d, uint32_t slot) {
  return slot < Dni->totalSlots && slot < d.Size() ? &d[slot].items : nullptr;
}

// Block entries longer than one lesson: their count and their lessons.
void Blocks(const TOczkoProg& cell, int64_t& count, int64_t& lessons) {
  count = lessons = 0;
  for (uint8_t b : cell.blocks)
    if (b > 1) {
      ++count;
      lessons += b;
    }
}

// One pass over a class's slot records: lessons per subject and the days
// each subject has; subjects outside the list count for none.
struct ClassTally {
  std::vector<uint32_t> placed;
  std::vector<TPlan::DayBits> days;

  // placed and days are reassigned on every call, so one tally object serves each class in turn.
  void Count(uint32_t cls) {
    const uint32_t P = Subjects();
    placed.assign(P, 0);
    days.assign(P, TPlan::DayBits());
    const TDysp& rec = (*Oddzialy)[cls].subjects;
    // Slots past either the period or the record are not read, so a short record simply counts
    // fewer lessons.
    for (uint32_t s = 0, end = std::min(Dni->totalSlots, rec.Size()); s < end; ++s) {
      const uint32_t day = Dni->slotDay[s];
      for (uint8_t v : rec[s].items.data) {
        if (v >= P) continue;
        ++placed[v];
        if (day < kMaxDays) days[v].set(day);
      }
    }
  }
};

uint32_t DayLessons(const TDysp& d, uint32_t day) {
  // A day without a first hour counts no lessons; otherwise the record counts the day starting
  // from its first slot.
  const uint32_t s = Dni->SlotIndex(day, 0);
  return s == kNoHour ? 0 : d.CountDayLessons(s);
}

// A table of (resource, day) cells sized for the current lists, silently.
void FitDayTable(TUCharTablica& t, uint32_t resources) {
  if (t.Width() != resources || t.Height() != Days()) t.Resize(resources, Days());
}

// Names in the result texts; an index that names nothing gives no text.
AnsiString ClassName(uint32_t k) { return k < Oddzialy->Count() ? (*Oddzialy)[k].name : AnsiString(); }
AnsiString TeacherName(uint32_t t) { return t < Nauczle->Count() ? (*Nauczle)[t].surname : AnsiString(); }
AnsiString SubjectName(uint32_t s) { return s < Przedmioty->Count() ? (*Przedmioty)[s].name : AnsiString(); }
AnsiString RoomName(uint32_t r) { return r < Sale->Count() ? (*Sale)[r].name : AnsiString(); }
AnsiString DayText(uint32_t d) { return d < Dni->DayCount() ? Dni->DayName(d, 0) : AnsiString(); }
AnsiString Number(int64_t n) { return std::to_string(n); }

// Entry i is the name of row i, matching the cases of RunCheckRow; the list holds one name per
// row.
const char* const kRowNames[kCheckRows] = {
    " Nie zdefiniowano żadnej godziny lekcyjnej",
    " Nie zdefiniowano żadnego nauczyciela",
    " Nie zdefiniowano żadnego oddziału",
    " Nie zdefiniowano żadnego przedmiotu",
    " Nie zdefiniowano żadnej sali lekcyjnej",
    " Niewypełniony program nauczania",
    " Niewypełnione oczko przydziału czynności",
    " Oddział, przedmiot i nauczyciel wymagają różnych sal",
    " Niezgodność wymiaru przedmiotu w kilkuoddziałowym zespole",
    " Niezgodność wymiaru poszczególnych bloków w zespole",
    " Różni nauczyciele w zespole",
    " Niewłaściwie zliczone okienka nauczycieli",
    " Niepoprawna suma godzin nauczyciela",
    " Niepoprawna suma godzin oddziału",
    " Niepoprawna suma godzin przedmiotu w oddziale",
    " Niepoprawne znaczniki <Oddział Ma Przedmiot W Dniu>",
    " Niepoprawne wartości <Ile Wpisów Ma Oddział W Dniu>",
    " Niepoprawne wartości <Ile Wpisów Ma Nauczyciel W Dniu>",
    " Kłopot z rozłożeniem przedmiotu w tygodniu nauki",
    " Zbyt duże bloki lekcyjne",
    " Pogwałcony zakaz wpisu",
    " Sala wpisana niewłaściwie",
    " Wpis niezgodny z Przydziałem Czynności",
    " Retusze",
};

// Before these rows the run lets pending events through.
bool PausesBefore(int row) {
  switch (row) {
    case 6:
    case 8:
    case 11:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      return true;
    default:
      return false;
  }
}

// A repair of the engine's tables only: it changes nothing of the school and
// needs no rebuild. marking says whether it counts as unsaved work.
void NoteTableRepair(TEditScope::Marking marking) {
  TEditScope edit(marking);
  edit.Changed(TChange::Plan, TEditScope::Counted);
}
}  // namespace

// RunCheckRow only ever sets passed, never clears it, so a pass from an earlier run stays until
// this is called.
void TCheckResults::Reset() {
  passed.fill(0);
  results.fill("?");
}

AnsiString CheckRowName(int row) { return row >= 0 && row < kCheckRows ? PL(kRowNames[row]) : AnsiString(); }

// ------------------------------------------------------------ the walks

bool CheckAssignmentFilled(uint8_t& cls, uint8_t& subject) {
  // Stops at the first cell, in the curriculum's iteration order, whose teacher is none or past
  // the teacher list; cls and subject are written only then.
  const uint32_t teachers = Nauczle->Count();
  uint32_t t, c, s;
  Prog->StartCellIteration();
  while (Prog->NextCell(t, c, s)) {
    if (t == kNone || t >= teachers) {
      cls = uint8_t(c);
      subject = uint8_t(s);
      return false;
    }
  }
  return true;
}

// Cells without a real teacher are skipped. The first cell with no suitable room for its (teacher,
// class, subject) ends the walk, so later cells' usableRooms entries are not refreshed in that
// run; otherwise the count is cached at (class, subject) where the table reaches.
bool CheckRoomsCompatible(TPlan& plan, uint8_t& teacher, uint8_t& cls, uint8_t& subject) {
  const uint32_t teachers = Nauczle->Count();
  uint32_t t, c, s;
  Prog->StartCellIteration();
  while (Prog->NextCell(t, c, s)) {
    if (t >= teachers) continue;
    const int n = plan.CountRoomsFor(uint8_t(t), uint8_t(c), uint8_t(s));
    if (n == 0) {
      teacher = uint8_t(t);
      cls = uint8_t(c);
      subject = uint8_t(s);
      return false;
    }
    if (c < plan.usableRooms.Width() && s < plan.usableRooms.Height() && plan.usableRooms.Get(c, s) != n)
      plan.usableRooms.Set(c, s, uint8_t(n));
  }
  return true;
}

bool CheckGroups(uint8_t& subject, uint8_t& group, uint32_t test) {
  // Subjects, then their groups, in index order; the first group that fails the test is reported.
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p)
    for (uint32_t g = 0; g < (*Przedmioty)[p].groups.GroupCount(); ++g)
      if (!Prog->GroupConsistent(p, g, test)) {
        subject = uint8_t(p);
        group = uint8_t(g);
        return false;
      }
  return true;
}

bool CheckTeacherGaps(TPlan& plan, uint8_t& teacher) {
  // Both repairs run for each teacher: the recounted gap total replaces teacherWindows (a counted
  // plan change), and a gapLimit below it is raised to it (a direct change of the teachers), e.g.
  // a limit of 2 with 3 gaps counted becomes 3. teacher ends as the last teacher changed.
  TEditScope edit;
  bool ok = true;
  for (uint32_t t = 0; t < Teachers(); ++t) {
    TNaucz& n = (*Nauczle)[t];
    const uint32_t w = n.dysp.CountGaps();
    bool changed = false;
    if (plan.teacherWindows[t] != w) {
      plan.teacherWindows[t] = w;
      edit.Changed(TChange::Plan, TEditScope::Counted);
      changed = true;
    }
    if (int64_t(n.gapLimit) < int64_t(w)) {
      n.gapLimit = int32_t(w);
      edit.Changed(TChange::Teachers, TEditScope::Direct);
      changed = true;
    }
    if (changed) {
      ok = false;
      teacher = uint8_t(t);
    }
  }
  return ok;
}

bool CheckTeacherSums(TPlan& plan, uint8_t& teacher) {
  std::vector<uint32_t> hours, placed;
  Prog->TeacherSums(false, hours, placed);
  bool ok = true;
  for (uint32_t t = 0; t < Teachers(); ++t) {
    bool changed = false;
    if (plan.teacherHoursRequired[t] != hours[t]) {
      plan.teacherHoursRequired[t] = hours[t];
      changed = true;
    }
    if (plan.teacherHoursPlaced[t] != placed[t]) {
      plan.teacherHoursPlaced[t] = placed[t];
      changed = true;
    }
    if (changed) {
      ok = false;
      teacher = uint8_t(t);
    }
  }
  if (!ok) NoteTableRepair(TEditScope::Marked);
  return ok;
}

// required adds the curriculum hours of every subject whose cell reaches the class; placed counts
// only lessons of subjects in the list, so an entry of an unknown subject counts for neither.
bool CheckClassSums(TPlan& plan, uint8_t& cls) {
  bool ok = true;
  ClassTally tally;
  for (uint32_t k = 0; k < Classes(); ++k) {
    tally.Count(k);
    uint32_t required = 0, placed = 0;
    for (uint32_t s = 0; s < Subjects(); ++s) {
      if (const TOczkoProg* cell = CellAt(k, s)) required += cell->hours;
      placed += tally.placed[s];
    }
    bool changed = false;
    if (plan.classHoursRequired[k] != required) {
      plan.classHoursRequired[k] = required;
      changed = true;
    }
    if (plan.classHoursPlaced[k] != placed) {
      plan.classHoursPlaced[k] = placed;
      changed = true;
    }
    if (changed) {
      ok = false;
      cls = uint8_t(k);
    }
  }
  if (!ok) NoteTableRepair(TEditScope::Marked);
  return ok;
}

bool CheckClassSubjectSums(TPlan& plan, uint8_t& cls, uint8_t& subject) {
  bool ok = true;
  ClassTally tally;
  for (uint32_t k = 0; k < Classes(); ++k) {
    tally.Count(k);
    for (uint32_t s = 0; s < Subjects(); ++s) {
      // The cached count is overwritten whatever its old value; the pair reported is the last
      // mismatch in class-then-subject order.
      uint32_t& v = plan.classSubjectPlaced[k][s];
      if (v == tally.placed[s]) continue;
      v = tally.placed[s];
      ok = false;
      cls = uint8_t(k);
      subject = uint8_t(s);
    }
  }
  if (!ok) NoteTableRepair(TEditScope::Marked);
  return ok;
}

bool CheckDayMarkers(TPlan& plan, uint8_t& cls, uint8_t& subject, uint8_t& day) {
  bool ok = true;
  const uint32_t D = Days();
  ClassTally tally;
  for (uint32_t k = 0; k < Classes(); ++k) {
    tally.Count(k);
    for (uint32_t s = 0; s < Subjects(); ++s) {
      TPlan::DayBits& bits = plan.subjectDays[k * kN + s];
      // The set is sized to the period: bits past its days are cleared
      // without a report, as a resize would drop them.
      for (uint32_t d = D; d < kMaxDays; ++d) bits.reset(d);
      for (uint32_t d = 0; d < D; ++d) {
        if (bits[d] == tally.days[s][d]) continue;
        bits[d] = tally.days[s][d];
        ok = false;
        cls = uint8_t(k);
        subject = uint8_t(s);
        day = uint8_t(d);
      }
    }
  }
  if (!ok) NoteTableRepair(TEditScope::Marked);
  return ok;
}

namespace {
// Rows 16 and 17: lessons per resource and day, a repair that is no unsaved work.
template <typename RecordOf>
bool CheckDayCounts(TUCharTablica& table, uint32_t resources, RecordOf record, uint8_t& who, uint8_t& day) {
  // The table is fitted to resources by days first, so the cells read below always exist; the
  // resize itself is neither reported nor counted as a mismatch.
  FitDayTable(table, resources);
  bool ok = true;
  for (uint32_t i = 0; i < resources; ++i) {
    const TDysp& rec = record(i);
    for (uint32_t d = 0; d < Days(); ++d) {
      const uint32_t n = DayLessons(rec, d);
      if (table.Get(i, d) == n) continue;
      // Each differing cell is rewritten, and who and day keep the last one, in resource-then-day
      // order.
      table.Set(i, d, uint8_t(n));
      ok = false;
      who = uint8_t(i);
      day = uint8_t(d);
    }
  }
  if (!ok) NoteTableRepair(TEditScope::Unmarked);
  return ok;
}
}  // namespace

bool CheckClassDayCounts(TPlan& plan, uint8_t& cls, uint8_t& day) {
  return CheckDayCounts(
      plan.classDayLessons, Classes(), [](uint32_t k) -> const TDysp& { return (*Oddzialy)[k].subjects; },
      cls, day);
}

bool CheckTeacherDayCounts(TPlan& plan, uint8_t& teacher, uint8_t& day) {
  return CheckDayCounts(
      plan.teacherDayLessons, Teachers(), [](uint32_t t) -> const TDysp& { return (*Nauczle)[t].dysp; },
      teacher, day);
}

bool CheckSpread(const TPlan& plan, uint8_t& cls, uint8_t& subject) {
  bool ok = true;
  const uint32_t D = Days();
  ClassTally tally;
  for (uint32_t k = 0; k < Classes(); ++k) {
    tally.Count(k);
    for (uint32_t s = 0; s < Subjects(); ++s) {
      const TOczkoProg* cell = CellAt(k, s);
      if (!cell) continue;
      // Worked case: 5 hours, 1 placed, blocks {2, 1}: one block longer than a lesson, of 2
      // lessons, so need = 5 - 1 - 2 + 1 = 3 free days.
      int64_t blocks, blockLessons;
      Blocks(*cell, blocks, blockLessons);
      // Each block takes one day, and so does each single lesson left over.
      const int64_t need = int64_t(cell->hours) - int64_t(tally.placed[s]) - blockLessons + blocks;
      // free counts the days whose marker in subjectDays is clear; row 15 repairs those markers
      // before this row runs, so the count rests on fresh markers. Nothing is changed here.
      const TPlan::DayBits& bits = plan.subjectDays[k * kN + s];
      int64_t free = 0;
      for (uint32_t d = 0; d < D; ++d)
        if (!bits[d]) ++free;
      if (free < need) {
        ok = false;
        cls = uint8_t(k);
        subject = uint8_t(s);
      }
    }
  }
  return ok;
}

bool CheckBlockSize(uint8_t& cls, uint8_t& subject) {
  bool ok = true;
  ClassTally tally;
  for (uint32_t k = 0; k < Classes(); ++k) {
    tally.Count(k);
    for (uint32_t s = 0; s < Subjects(); ++s) {
      const TOczkoProg* cell = CellAt(k, s);
      if (!cell) continue;
      int64_t blocks, blockLessons;
      Blocks(*cell, blocks, blockLessons);
      // Fails when the lessons of blocks longer than one lesson exceed the hours still unplaced: 4
      // hours with 3 placed and a block of 2 gives 2 > 1. Nothing is changed.
      if (blockLessons > int64_t(cell->hours) - int64_t(tally.placed[s])) {
        ok = false;
        cls = uint8_t(k);
        subject = uint8_t(s);
      }
    }
  }
  return ok;
}

bool CheckBans(IndexKind& kind, uint8_t& index, int32_t& slot) {
  TEditScope edit;
  bool ok = true;
  // Only a position that is forbidden and yet holds entries loses its ban; an empty forbidden
  // position keeps it, and a slot past the record is skipped.
  auto lift = [&](TDysp& d, IndexKind k, uint32_t i, uint32_t s) {
    if (s >= d.Size()) return;
    TPozycjaDysp& p = d[s];
    if (!p.forbidden || p.Count() == 0) return;
    p.forbidden = 0;
    edit.Changed(TChange::Bans, TEditScope::Direct);
    ok = false;
    kind = k;
    index = uint8_t(i);
    slot = int32_t(s);
  };
  // Slot-major order, teachers, then classes, then rooms within a slot: the resource reported is
  // the last one lifted at the latest slot that had one.
  for (uint32_t s = 0; s < Dni->totalSlots; ++s) {
    for (uint32_t t = 0; t < Teachers(); ++t) lift((*Nauczle)[t].dysp, IndexKind::Teacher, t, s);
    for (uint32_t k = 0; k < Classes(); ++k) lift((*Oddzialy)[k].subjects, IndexKind::Class, k, s);
    for (uint32_t r = 0; r < Rooms(); ++r) lift((*Sale)[r].dysp, IndexKind::Room, r, s);
  }
  return ok;
}

bool CheckRooms(uint8_t& cls, uint8_t& room, int32_t& slot) {
  TEditScope edit;
  bool ok = true;
  auto report = [&](uint32_t k, uint32_t r, uint32_t s) {
    edit.Changed(TChange::Timetable, TEditScope::Direct);
    ok = false;
    cls = uint8_t(k);
    room = uint8_t(r);
    slot = int32_t(s);
  };
  const uint32_t C = Classes(), R = Rooms();
  for (uint32_t s = 0; s < Dni->totalSlots; ++s) {
    // 1. Every room a class names at the slot has the class in its list.
    for (uint32_t k = 0; k < C; ++k) {
      TUCharWektor* rooms = ListAt((*Oddzialy)[k].rooms, s);
      if (!rooms) continue;
      for (uint8_t& r : rooms->data) {
        if (r == kNone) continue;
        if (r >= R) {
          // Not a room: the lesson keeps its place, without a room.
          r = kNone;
          report(k, kNone, s);
          continue;
        }
        TUCharWektor* classes = ListAt((*Sale)[r].dysp, s);
        // A room whose record does not reach the slot is left alone, and so is the class's entry
        // for it.
        if (classes && !classes->Contains(uint8_t(k))) {
          classes->Append(uint8_t(k));
          report(k, r, s);
        }
      }
    }
    // 2. A class's room list runs beside its subject list, entry for entry.
    for (uint32_t k = 0; k < C; ++k) {
      TUCharWektor* rooms = ListAt((*Oddzialy)[k].rooms, s);
      const TUCharWektor* subjects = ListAt((*Oddzialy)[k].subjects, s);
      if (!rooms || !subjects || rooms->Size() == subjects->Size()) continue;
      // The room list is padded with no-room entries or cut to the subject list's length. Pass 3
      // runs after this, so a room dropped by the cut also leaves that room's class list unless
      // the class still names it.
      rooms->data.resize(subjects->Size(), kNone);
      report(k, R > 0 ? 0 : kNone, s);
    }
    // 3. A room holds only the classes that name it there.
    for (uint32_t r = 0; r < R; ++r) {
      TUCharWektor* classes = ListAt((*Sale)[r].dysp, s);
      if (!classes) continue;
      // A class index past the list is removed; a class whose room record does not reach the slot
      // is kept, since nothing can be compared.
      std::erase_if(classes->data, [&](uint8_t k) {
        const TUCharWektor* rooms = k < C ? ListAt((*Oddzialy)[k].rooms, s) : nullptr;
        if (k < C && (!rooms || rooms->Contains(uint8_t(r)))) return false;
        report(k, r, s);
        return true;
      });
    }
  }
  return ok;
}

bool CheckEntriesVsAssignment(uint8_t& cls, uint8_t& teacher, int32_t& slot) {
  TEditScope edit;
  bool ok = true;
  const uint32_t C = Classes(), P = Subjects();
  for (uint32_t t = 0; t < Teachers(); ++t) {
    TDysp& rec = (*Nauczle)[t].dysp;
    for (uint32_t s = 0; s < Dni->totalSlots; ++s) {
      TUCharWektor* classes = ListAt(rec, s);
      if (!classes) continue;
      // A class stays in the teacher's list only when one of its subjects at the slot has this
      // teacher in its curriculum cell. A class past the list, or whose subject record does not
      // reach the slot, is removed, each removal a direct timetable change.
      std::erase_if(classes->data, [&](uint8_t k) {
        if (k < C) {
          if (const TUCharWektor* subjects = ListAt((*Oddzialy)[k].subjects, s))
            for (uint8_t j : subjects->data) {
              const TOczkoProg* cell = j < P ? CellAt(k, j) : nullptr;
              if (cell && cell->teacher == t) return false;
            }
        }
        edit.Changed(TChange::Timetable, TEditScope::Direct);
        ok = false;
        cls = k;
        teacher = uint8_t(t);
        slot = int32_t(s);
        return true;
      });
    }
  }
  return ok;
}

bool CountRetusze(int32_t& classes, int32_t& teachers, int32_t& rooms) {
  classes = teachers = rooms = 0;
  // Sums over every item of each list, without the kMaxItems cap used above; the row always
  // passes.
  for (const TOddz& k : Oddzialy->items) classes += int32_t(k.retusz.Count());
  for (const TNaucz& t : Nauczle->items) teachers += int32_t(t.retusz.Count());
  for (const TSala& r : Sale->items) rooms += int32_t(r.retusz.Count());
  return true;
}

// ------------------------------------------------------------ the run

bool RunCheckRow(int row, TPlan& plan, TCheckResults& out) {
  if (row < 0 || row >= kCheckRows) return false;
  static const AnsiString kRepaired = PL(" (naprawiono)");
  static const AnsiString kComma = ", ";
  bool pass = false;
  AnsiString fail;  // empty: the failure has no text and keeps "?"
  AnsiString success = "OK";
  bool repairCounts = false;
  // Rows 0 to 5 pass only for a positive count, so an empty list, or a curriculum with no hours,
  // fails its row.
  auto count = [&](int64_t n) {
    pass = n > 0;
    success = "OK (" + Number(n) + ")";
  };
  uint8_t c = 0, t = 0, s = 0, d = 0, r = 0;
  IndexKind kind = IndexKind::Teacher;
  int32_t slot = 0;
  switch (row) {
    case 0:
      count(Dni->totalSlots);
      break;
    case 1:
      count(Nauczle->Count());
      break;
    case 2:
      count(Oddzialy->Count());
      break;
    case 3:
      count(Przedmioty->Count());
      break;
    case 4:
      count(Sale->Count());
      break;
    case 5:
      count(Prog->TotalCurriculumHours());
      break;
    case 6:
      pass = CheckAssignmentFilled(c, s);
      fail = ClassName(c) + kComma + SubjectName(s);
      break;
    case 7:
      pass = CheckRoomsCompatible(plan, t, c, s);
      fail = ClassName(c) + kComma + SubjectName(s) + kComma + TeacherName(t);
      break;
    case 8:
    case 9:
    case 10: {
      uint8_t g = 0;
      // row - 8 selects the test: 0 for row 8, 1 for row 9, 2 for row 10. The group is shown
      // counting from 1.
      pass = CheckGroups(s, g, uint32_t(row - 8));
      fail = SubjectName(s) + PL(", zespół nr ") + Number(int64_t(g) + 1);
      break;
    }
    case 11:
      pass = CheckTeacherGaps(plan, t);
      fail = TeacherName(t) + kRepaired;
      repairCounts = true;
      break;
    case 12:
      pass = CheckTeacherSums(plan, t);
      fail = TeacherName(t) + kRepaired;
      repairCounts = true;
      break;
    case 13:
      pass = CheckClassSums(plan, c);
      fail = ClassName(c) + kRepaired;
      repairCounts = true;
      break;
    case 14:
      pass = CheckClassSubjectSums(plan, c, s);
      fail = ClassName(c) + kComma + SubjectName(s) + kComma + kRepaired;
      repairCounts = true;
      break;
    case 15:
      pass = CheckDayMarkers(plan, c, s, d);
      fail = ClassName(c) + kComma + SubjectName(s) + kComma + DayText(d) + kRepaired;
      repairCounts = true;
      break;
    case 16:
      pass = CheckClassDayCounts(plan, c, d);
      fail = ClassName(c) + kComma + DayText(d) + kComma + kRepaired;
      break;
    case 17:
      pass = CheckTeacherDayCounts(plan, t, d);
      fail = TeacherName(t) + kComma + DayText(d) + kComma + kRepaired;
      break;
    case 18:
      pass = CheckSpread(plan, c, s);
      fail = ClassName(c) + kComma + SubjectName(s) + kComma + PL(" (powiększ Blok)");
      break;
    case 19:
      pass = CheckBlockSize(c, s);
      fail = ClassName(c) + kComma + SubjectName(s) + kComma + PL(" (zmniejsz Blok)");
      repairCounts = true;
      // Counts as a repair although it changes nothing: the planner must act.
      if (!pass) NoteTableRepair(TEditScope::Marked);
      break;
    case 20: {
      pass = CheckBans(kind, r, slot);
      const AnsiString name = kind == IndexKind::Teacher ? TeacherName(r)
                              : kind == IndexKind::Class ? ClassName(r)
                                                         : RoomName(r);
      fail = name + kRepaired;
      repairCounts = true;
      break;
    }
    case 21:
      pass = CheckRooms(c, r, slot);
      fail = ClassName(c) + kComma + RoomName(r) + kRepaired;
      repairCounts = true;
      break;
    case 22:
      pass = CheckEntriesVsAssignment(c, t, slot);
      fail = ClassName(c) + kComma + TeacherName(t) + kRepaired;
      repairCounts = true;
      break;
    case 23: {
      int32_t classes, teachers, rooms;
      pass = CountRetusze(classes, teachers, rooms);
      success = PL("Oddziały - ") + Number(classes) + ", Nauczyciele - " + Number(teachers) + ", Sale - " +
                Number(rooms);
      break;
    }
    default:
      break;
  }
  // For rows 0 to 5 a failure writes no text and leaves what Reset put there.
  const bool noFailText = row <= 5;
  if (pass) {
    out.passed[size_t(row)] = 1;
    out.results[size_t(row)] = success;
  } else if (!noFailText) {
    out.results[size_t(row)] = fail;
  }
  // True only for a failed row whose fix counts: rows 16 and 17 repair without marking, rows 0 to
  // 10 and 18 never count, and row 19 counts although it changes nothing.
  return !pass && repairCounts;
}

bool RunCheckRows(TPlan& plan, TCheckResults& out, ICheckProgress* progress) {
  // One edit: one notice per kind when the run ends, and the generation
  // bumped once for the repairs of the school's data.
  TEditScope edit;
  bool repaired = false;
  for (int row = 0; row < kCheckRows; ++row) {
    if (progress && PausesBefore(row)) progress->LetPaintingThrough();
    if (RunCheckRow(row, plan, out)) repaired = true;
    if (progress) progress->RowDone(row);
  }
  return repaired;
}

bool RunChecks(TPlan& plan, TCheckResults& out, ICheckProgress* progress) {
  if (progress) progress->LetPaintingThrough();
  // plan.Prepare runs before any row reads or rewrites the plan's tables.
  plan.Prepare();
  return RunCheckRows(plan, out, progress);
}
