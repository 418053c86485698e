// The placement transaction: building its lists, its checks and scores, and
// applying it to the slot records and the planning tables.
#include "engine/iterator.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "data/school.h"
#include "engine/iterator_scratch.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"

namespace {
using namespace iterator_scratch;

uint32_t ClassCount() { return Oddzialy ? Oddzialy->Count() : 0; }
uint32_t TeacherCount() { return Nauczle ? Nauczle->Count() : 0; }
uint32_t SubjectCount() { return Przedmioty ? Przedmioty->Count() : 0; }
uint32_t RoomCount() { return Sale ? Sale->Count() : 0; }
uint32_t PeriodSlots() { return Dni ? Dni->totalSlots : 0; }

bool RealTeacher(uint8_t t) { return t < TeacherCount(); }
bool RealRoom(uint8_t r) { return r < RoomCount(); }

// The list of a slot record; none outside the period or a short record.
TUCharWektor* ListAt(TDysp& d, uint32_t slot) {
  return slot < PeriodSlots() && slot < d.Size() ? &d[slot].items : nullptr;
}
const TUCharWektor* ListAt(const TDysp& d, uint32_t slot) {
  return slot < PeriodSlots() && slot < d.Size() ? &d[slot].items : nullptr;
}
bool Forbidden(const TDysp& d, uint32_t slot) { return slot < d.Size() && d[slot].forbidden; }

const TUCharWektor* SubjectsAt(uint8_t cls, uint32_t slot) {
  return cls < ClassCount() ? ListAt((*Oddzialy)[cls].subjects, slot) : nullptr;
}
const TUCharWektor* RoomsAt(uint8_t cls, uint32_t slot) {
  return cls < ClassCount() ? ListAt((*Oddzialy)[cls].rooms, slot) : nullptr;
}
const TUCharWektor* TaughtAt(uint8_t teacher, uint32_t slot) {
  return RealTeacher(teacher) ? ListAt((*Nauczle)[teacher].dysp, slot) : nullptr;
}
uint32_t CellSize(uint8_t cls, uint32_t slot) {
  const TUCharWektor* l = SubjectsAt(cls, slot);
  return l ? l->Size() : 0;
}

// Positions are bytes, and 251 and 252 are markers: a cell never holds more.
constexpr uint32_t kMaxPositions = kNone;

uint8_t CountByte(uint32_t n) { return uint8_t(std::min<uint32_t>(n, 255)); }

// A room list shorter than its subject list (a damaged file) is brought to
// the same length before the cell is written, so that every lesson keeps its
// own room entry.
void PadRooms(TUCharWektor& rooms, uint32_t n) {
  while (rooms.Size() < n) rooms.Append(kNone);
}

// Gaps of one day given the sizes of its lists: empty hours between two
// occupied ones.
uint32_t DayGaps(const uint16_t* sizes, uint32_t n) {
  uint32_t gaps = 0, run = 0;
  bool seen = false;
  for (uint32_t i = 0; i < n; ++i) {
    if (sizes[i] == 0) {
      if (seen) ++run;
    } else {
      if (seen) gaps += run;
      seen = true;
      run = 0;
    }
  }
  return gaps;
}

// The class's count of occupied hours on the slot's day, for a change that
// the per-lesson updates do not cover (a lesson of a subject outside the list).
void RecountClassDay(uint8_t cls, uint32_t slot) {
  if (slot >= PeriodSlots() || cls >= ClassCount()) return;
  const uint32_t day = Dni->slotDay[slot];
  if (cls < Plan->classDayLessons.Width() && day < Plan->classDayLessons.Height())
    Plan->classDayLessons.Set(cls, day, uint8_t((*Oddzialy)[cls].subjects.CountDayLessons(slot)));
}

// A teacher's list at a slot changes; teacherWindows follows the day's gaps.
template <typename Change>
void ChangeTeacherList(uint8_t teacher, uint32_t slot, Change change) {
  if (!RealTeacher(teacher)) return;
  TDysp& d = (*Nauczle)[teacher].dysp;
  TUCharWektor* l = ListAt(d, slot);
  if (!l) return;
  const uint32_t before = d.CountDayGaps(slot, 0);
  change(*l);
  Plan->NoteTeacherWindows(teacher, before, d.CountDayGaps(slot, 0));
}
}  // namespace

// ------------------------------------------------------------ construction

uint8_t TPlanIterator::TeacherOf(uint8_t cls, uint8_t subject) {
  if (cls >= ClassCount() || subject >= SubjectCount()) return kNone;
  const auto& cells = (*Przedmioty)[subject].row.cells;
  if (cls >= cells.size()) return kNone;
  const uint8_t t = cells[cls].teacher;
  return RealTeacher(t) ? t : kNone;
}

bool TPlanIterator::GroupTeachersReal(uint8_t cls, uint8_t subject) {
  if (!Plan || cls >= ClassCount() || subject >= SubjectCount()) return false;
  Plan->EnsureFresh();
  const TUCharWektor& group = Plan->JointClasses(cls, subject);
  if (group.Size() == 0) return false;
  for (uint8_t g : group.data)
    if (TeacherOf(g, subject) == kNone) return false;
  return true;
}

TPlanIterator::TPlanIterator(int mode, uint32_t slot, uint8_t cls, uint8_t subject, uint8_t room,
                             uint8_t block, uint8_t index)
    : startSlot(slot),
      classIndex(cls),
      subjectIndex(subject),
      pairedSubject(kNone),
      roomIndex(room),
      blockLength(block),
      cellIndex(index),
      mode_(mode) {
  if (subject < SubjectCount() && (*Przedmioty)[subject].splitWith < SubjectCount())
    pairedSubject = (*Przedmioty)[subject].splitWith;
  if (!RealRoom(roomIndex)) roomIndex = kNone;  // a room outside the list is written as none
  TakeSpare<SparePool::removals>(removals);
  TakeSpare<SparePool::insertions>(insertions);
  if (!Plan || !Dni || !Oddzialy || !Nauczle || !Przedmioty || !Sale) {
    Finish();
    return;
  }
  Plan->EnsureFresh();
  CollectMarks().Begin();

  if (mode == kInsert) {
    // Construction only reads: the group and the teachers' lists stay as they are.
    const TUCharWektor& group = Plan->JointClasses(cls, subject);
    const bool joinOnlySplit = PlanSettings.options.tylkoPrzedmDziel;
    const uint8_t pairedTeacher = pairedSubject != kNone ? TeacherOf(cls, pairedSubject) : kNone;
    for (uint32_t o = 0; o < block; ++o) {
      const uint32_t s = slot + o;
      for (uint8_t g : group.data) {
        const TUCharWektor* cell = SubjectsAt(g, s);
        if (!cell) continue;
        const uint8_t t = TeacherOf(g, subject);
        const bool hasSubject = cell->Contains(subject);
        const bool hasPaired = pairedSubject != kNone && cell->Contains(pairedSubject);
        // The new lesson joins its split partner when another teacher teaches it.
        const bool joinsPartner = hasPaired && !hasSubject && pairedTeacher != kNone && pairedTeacher != t;
        const bool displace = !(cellIndex == kNone && (joinsPartner || !joinOnlySplit));
        if (displace)
          for (uint32_t j = 0; j < std::min(cell->Size(), kMaxPositions); ++j)
            CollectLessonAt(uint8_t(o), g, uint8_t(j), false);
        AddNewAt(uint8_t(o), g);
        // The teacher's other lessons at the slot give way. Walking them
        // again for the next member of a group taught by the same teacher
        // would only find what is collected already.
        const TUCharWektor* taught = TaughtAt(t, s);
        if (!taught) continue;
        if (o < TCollectMarks::kOffsets && CollectMarks().MarkTeacherWalked(t, uint8_t(o))) continue;
        for (uint8_t k : taught->data) {
          const TUCharWektor* kcell = SubjectsAt(k, s);
          if (!kcell) continue;
          for (uint32_t j = 0; j < std::min(kcell->Size(), kMaxPositions); ++j)
            if (TeacherOf(k, (*kcell)[j]) == t) CollectLessonAt(uint8_t(o), k, uint8_t(j), false);
        }
      }
    }
  } else if (mode == kRoomChange) {
    CollectExistingAsNew(0, cls);
    removals = insertions;
  } else if (mode == kRemove) {
    CollectExisting(0, cls);
  }
  Finish();
}

TPlanIterator::~TPlanIterator() {
  GiveSpare<SparePool::removals>(removals);
  GiveSpare<SparePool::insertions>(insertions);
  GiveSpare<SparePool::demandPairs>(demandPairs_);
  GiveSpare<SparePool::demandSlots>(demandSlots_);
}

void TPlanIterator::Finish() {
  // Stable, in place: equal positions keep the order they were collected
  // in, and nothing is allocated (std::stable_sort takes a buffer).
  for (size_t i = 1; i < removals.size(); ++i) {
    const TPlanIteratorPoz p = removals[i];
    size_t j = i;
    for (; j > 0 && p < removals[j - 1]; --j) removals[j] = removals[j - 1];
    removals[j] = p;
  }
  removalCount = uint32_t(removals.size());
  insertionCount = uint32_t(insertions.size());
  cursor = 0;
}

void TPlanIterator::AddNewAt(uint8_t offset, uint8_t cls) {
  insertions.push_back({cls, Plan->ResolveIndex(startSlot + offset, cls, cellIndex), offset});
}

void TPlanIterator::CollectExisting(uint8_t offset, uint8_t cls) {
  if (cellIndex == kNone) return;
  if (cellIndex == kLastLesson) cellIndex = Plan->ResolveIndex(startSlot + offset, cls, kLastLesson);
  if (CellSize(cls, startSlot + offset) == 0) return;
  CollectLessonAt(offset, cls, cellIndex, false);
}

void TPlanIterator::CollectExistingAsNew(uint8_t offset, uint8_t cls) {
  if (cellIndex == kNone) return;
  if (cellIndex == kLastLesson) cellIndex = Plan->ResolveIndex(startSlot + offset, cls, kLastLesson);
  if (CellSize(cls, startSlot + offset) == 0) return;
  CollectLessonAt(offset, cls, cellIndex, true);
}

void TPlanIterator::CollectLessonAt(uint8_t offset, uint8_t cls, uint8_t position, bool asNew) {
  const uint32_t s = startSlot + offset;
  const TUCharWektor* cell = SubjectsAt(cls, s);
  if (!cell || position >= cell->Size()) return;  // a position outside the cell names no lesson
  // The same lesson's walk again would add only what it added the first time.
  if (!asNew && TCollectMarks::Covered(cls, offset) && CollectMarks().MarkWalked(cls, offset, position))
    return;
  const uint8_t u = (*cell)[position];
  // Removing a jointly taught lesson removes it from every class of the group.
  // A subject outside the list has no group: the class alone.
  const TUCharWektor& group = Plan->JointClasses(cls, u);
  const uint8_t* members = group.Size() ? group.data.data() : &cls;
  const uint32_t memberCount = group.Size() ? group.Size() : 1;
  // A member whose lessons of the subject were all collected by an earlier
  // walk (another member's, through the same group) adds nothing now.
  std::bitset<256>* collected = asNew ? nullptr : CollectMarks().CollectedClasses(offset, u);
  for (uint32_t m = 0; m < memberCount; ++m) {
    const uint8_t k = members[m];
    if (collected) {
      if ((*collected)[k]) continue;
      collected->set(k);
    }
    const TUCharWektor* kcell = SubjectsAt(k, s);
    if (!kcell) continue;
    for (uint32_t j = 0; j < std::min(kcell->Size(), kMaxPositions); ++j) {
      if ((*kcell)[j] != u) continue;
      if (asNew)
        AddNew(k, uint8_t(j), offset);
      else
        AddExisting(k, uint8_t(j), offset);
    }
  }
}

void TPlanIterator::AddExisting(uint8_t cls, uint8_t position, uint8_t offset) {
  const TPlanIteratorPoz p{cls, position, offset};
  if (TCollectMarks::Covered(cls, offset)) {
    if (!CollectMarks().MarkRemoval(cls, offset, position)) removals.push_back(p);
  } else if (std::find(removals.begin(), removals.end(), p) == removals.end()) {
    removals.push_back(p);
  }
}

void TPlanIterator::AddNew(uint8_t cls, uint8_t position, uint8_t offset) {
  insertions.push_back({cls, position, offset});
}

// ------------------------------------------------------------ reading

bool TPlanIterator::NextExisting(uint32_t& slot, uint8_t& teacher, uint8_t& cls, uint8_t& subject,
                                 uint8_t& room, uint8_t& position) {
  if (cursor >= removals.size()) return false;
  const TPlanIteratorPoz& p = removals[cursor++];
  slot = SlotOf(p);
  cls = p.cls;
  position = p.position;
  subject = room = kNone;
  if (const TUCharWektor* l = SubjectsAt(cls, slot); l && position < l->Size()) subject = (*l)[position];
  if (const TUCharWektor* l = RoomsAt(cls, slot); l && position < l->Size()) room = (*l)[position];
  teacher = TeacherOf(cls, subject);
  return true;
}

bool TPlanIterator::NextNew(uint32_t& slot, uint8_t& teacher, uint8_t& cls, uint8_t& position) {
  if (cursor >= insertions.size()) return false;
  const TPlanIteratorPoz& p = insertions[cursor++];
  slot = SlotOf(p);
  cls = p.cls;
  position = p.position;
  teacher = TeacherOf(cls, subjectIndex);
  return true;
}

void TPlanIterator::Report(uint32_t slot, uint8_t cls, uint8_t subject, uint8_t block, int code,
                           bool withCounts) const {
  ListaWariantow.AddVariant(-1, slot, cls, subject, block, code, 0,
                            withCounts ? CountByte(insertionCount) : 0,
                            withCounts ? CountByte(removalCount) : 0);
}

// ------------------------------------------------------------ checks

int TPlanIterator::CheckTeacherClassFree() {
  Reset();
  int score = 0;
  uint32_t slot;
  uint8_t t, k, p;
  while (NextNew(slot, t, k, p)) {
    const uint8_t offset = insertions[cursor - 1].offset;
    if (Forbidden((*Oddzialy)[k].subjects, slot)) {
      Report(slot, k, kNone, offset, vcOddzZakaz, true);
      return -2;
    }
    if (RealTeacher(t) && Forbidden((*Nauczle)[t].dysp, slot)) {
      Report(slot, k, subjectIndex, offset, vcNauczZakaz, true);
      return -2;
    }
    if (CellSize(k, slot) > 0) ++score;
    if (const TUCharWektor* l = TaughtAt(t, slot); l && l->Size() > 0) ++score;
  }
  if (removals.empty()) return score + int(insertionCount);
  if (removals.size() == 1 && removals[0].cls == classIndex) return score;
  return -1;  // a lesson of another class, or several, must be rebuilt
}

int TPlanIterator::CheckLocks() {
  Reset();
  for (const auto* list : {&removals, &insertions})
    for (const TPlanIteratorPoz& p : *list) {
      const uint32_t slot = SlotOf(p);
      const TUCharWektor& locked = (*Oddzialy)[p.cls].lockedCells;
      if (slot < locked.Size() && locked[slot] == 1) {
        Report(slot, p.cls, subjectIndex, kNone, vcBlokada, false);
        return -2;
      }
    }
  return 0;
}

int TPlanIterator::ScoreJoin(uint8_t& flags) {
  Reset();
  const bool joinOnlySplit = PlanSettings.options.tylkoPrzedmDziel;
  int score = 0;
  bool lacks = false, joined = false, unwantedJoin = false, pairedElsewhere = false;
  uint32_t slot;
  uint8_t t, k, p;
  while (NextNew(slot, t, k, p)) {
    const TUCharWektor* cell = SubjectsAt(k, slot);
    if (cell && cell->Size() > 0) {
      if (cell->Contains(subjectIndex)) {
        score += 10;
        joined = true;
      } else {
        lacks = true;
        if (pairedSubject != kNone && cell->Contains(pairedSubject)) {
          score += 10;
          joined = true;
        } else if (!joinOnlySplit) {
          unwantedJoin = true;
        }
      }
    } else {
      lacks = true;
      if (pairedSubject != kNone && !joined && PairedSubjectElsewhere(k, t)) pairedElsewhere = true;
    }
  }
  if (!lacks) return -2;  // the subject is in every cell already
  if (!joined && pairedElsewhere) {
    flags |= vfDopchnij;
    if (Plan->strict) return -2;
  }
  if (unwantedJoin) {
    flags |= vfNieLaczyc;
    if (Plan->strict) return -2;
  }
  return score;
}

bool TPlanIterator::PairedSubjectElsewhere(uint8_t cls, uint8_t teacher) const {
  if (pairedSubject == kNone) return false;
  const uint8_t pt = TeacherOf(cls, pairedSubject);
  if (pt == kNone || pt == teacher) return false;
  for (uint32_t d = 0; d < Dni->DayCount(); ++d) {
    if (!Plan->SubjectOnDay(cls, pairedSubject, d)) continue;
    const uint32_t first = Dni->SlotIndex(d, 0);
    if (first == kNoHour) continue;
    for (uint32_t h = 0; h < Dni->HourCountOfDay(d); ++h) {
      const TUCharWektor* cell = SubjectsAt(cls, first + h);
      if (cell && cell->Contains(pairedSubject) && !cell->Contains(subjectIndex)) return true;
    }
  }
  return false;
}

int TPlanIterator::ScoreWindows() {
  Reset();
  // The trial runs on the sizes of the day's lists of every class and
  // teacher concerned (TGapScratch); the live records are only read.
  uint32_t first = 0, end = 0;
  Dni->DaySlotRange(startSlot, first, end);
  TGapScratch& scratch = GapScratch();
  scratch.classes.Begin();
  scratch.teachers.Begin();
  scratch.taken.clear();
  auto gather = [first, end](TGapScratch::Side& side, uint8_t index, bool removed, const TDysp& rec) {
    if (side.Find(index)) return;
    TGapTrial a;
    a.index = index;
    a.removed = removed;
    const uint32_t last = std::min(end, rec.Size());
    a.n = last > first ? std::min(last - first, kMaxHoursPerDay) : 0;
    a.touched = false;
    for (uint32_t h = 0; h < a.n; ++h) a.sizes[h] = uint16_t(rec[first + h].items.Size());
    a.before = DayGaps(a.sizes.data(), a.n);
    side.stamps[index] = side.stamp;
    side.at[index] = uint16_t(side.trials.size());
    side.trials.push_back(a);
  };
  // The size of a trial's list at a slot of the day, or none; a list that
  // becomes empty or stops being empty marks its trial touched.
  auto sizeOf = [first](TGapTrial* a, uint32_t slot) -> uint16_t* {
    return a && slot >= first && slot - first < a->n ? &a->sizes[slot - first] : nullptr;
  };
  auto shrink = [&sizeOf](TGapTrial* a, uint32_t slot) {
    if (uint16_t* n = sizeOf(a, slot); n && --*n == 0) a->touched = true;
  };
  auto grow = [&sizeOf](TGapTrial* a, uint32_t slot) {
    if (uint16_t* n = sizeOf(a, slot); n && (*n)++ == 0) a->touched = true;
  };

  NextStamp(scratch.takenStamp, scratch.takenAt);
  scratch.removals.clear();
  scratch.insertions.clear();
  // What NextExisting and NextNew read, once (the rooms are not needed).
  for (const TPlanIteratorPoz& e : removals) {
    const uint32_t slot = SlotOf(e);
    const TUCharWektor* l = SubjectsAt(e.cls, slot);
    const uint8_t u = l && e.position < l->Size() ? (*l)[e.position] : kNone;
    scratch.removals.push_back({slot, TeacherOf(e.cls, u), e.cls, e.position});
  }
  for (const TPlanIteratorPoz& e : insertions)
    scratch.insertions.push_back({SlotOf(e), TeacherOf(e.cls, subjectIndex), e.cls, e.position});
  // Gathered once each, first from the removals, then from the new positions.
  for (const TGapScratch::Entry& e : scratch.removals) {
    gather(scratch.classes, e.cls, true, (*Oddzialy)[e.cls].subjects);
    if (RealTeacher(e.teacher)) gather(scratch.teachers, e.teacher, true, (*Nauczle)[e.teacher].dysp);
  }
  for (const TGapScratch::Entry& e : scratch.insertions) {
    gather(scratch.classes, e.cls, false, (*Oddzialy)[e.cls].subjects);
    if (RealTeacher(e.teacher)) gather(scratch.teachers, e.teacher, false, (*Nauczle)[e.teacher].dysp);
  }
  // The trial edit: removals first, then the new positions.
  for (const TGapScratch::Entry& e : scratch.removals) {
    // Erasing the position: only while the list still reaches it.
    TGapTrial* c = scratch.classes.Find(e.cls);
    if (uint16_t* n = sizeOf(c, e.slot); n && e.position < *n) shrink(c, e.slot);
    if (!RealTeacher(e.teacher)) continue;
    TGapTrial* t = scratch.teachers.Find(e.teacher);
    if (sizeOf(t, e.slot) && scratch.TakeOff(e.teacher, e.cls, e.slot, e.slot - startSlot,
                                             (*Nauczle)[e.teacher].dysp[e.slot].items))
      shrink(t, e.slot);
  }
  for (const TGapScratch::Entry& e : scratch.insertions) {
    grow(scratch.classes.Find(e.cls), e.slot);
    if (RealTeacher(e.teacher)) grow(scratch.teachers.Find(e.teacher), e.slot);
  }
  // A day whose empty hours stayed empty keeps its windows.
  auto after = [](const TGapTrial& a) { return a.touched ? DayGaps(a.sizes.data(), a.n) : a.before; };

  const bool noClassGaps = PlanSettings.options.bezOkienekOddz;
  int score = 0;
  bool warn = false;
  for (const TGapTrial& a : scratch.classes.trials) {
    const int64_t d = int64_t(a.before) - int64_t(after(a));
    if (d < 0) {
      if (noClassGaps) {
        Report(startSlot, classIndex, subjectIndex, blockLength,
               a.removed ? vcOkienkoOddzKas : vcOkienkoOddzWpis, true);
        return -2;
      }
      warn = true;
    } else {
      score += int(10 * d);
    }
  }
  for (const TGapTrial& a : scratch.teachers.trials) {
    const int64_t d = int64_t(a.before) - int64_t(after(a));
    if (d < 0) {
      const int64_t limit = (*Nauczle)[a.index].gapLimit;
      if (limit < int64_t(Plan->teacherWindows[a.index]) - d) {
        Report(startSlot, classIndex, subjectIndex, blockLength,
               a.removed ? vcOkienkoNauczKas : vcOkienkoNauczWpis, true);
        return -2;
      }
    } else {
      score += int(10 * d);
    }
  }
  return warn ? -1 : score;
}

int TPlanIterator::ScoreChecks(uint8_t& flags) {
  const int join = ScoreJoin(flags);
  if (join == -2) return -2;
  if (CheckLocks() == -2) return -2;
  int score = join;
  const int gaps = ScoreWindows();
  if (gaps == -2) return -2;
  if (gaps == -1)
    flags |= vfOkienkoOddz;
  else
    score += gaps;
  const int free = CheckTeacherClassFree();
  if (free == -2) return -2;
  if (free == -1)
    flags |= vfPrzebudowa;
  else
    score += free;
  return score;
}

int TPlanIterator::ReservationPoints(uint8_t room, IndexKind kind, uint8_t owner) {
  // The earlier the reservation naming the resource, the more it counts.
  const TSala& sala = (*Sale)[room];
  for (int j = 0; j < 3; ++j)
    if (sala.ownerKind[size_t(j)] == uint8_t(kind) && sala.owner[size_t(j)] == owner) return 3 - j;
  return 0;
}

void TPlanIterator::BuildRoomDemand() {
  if (demandBuilt_) return;
  demandBuilt_ = true;
  TakeSpare<SparePool::demandPairs>(demandPairs_);
  TakeSpare<SparePool::demandSlots>(demandSlots_);
  Reset();
  uint32_t slot;
  uint8_t t, k, p;
  while (NextNew(slot, t, k, p)) {
    const uint32_t offset = insertions[cursor - 1].offset;
    auto pair = std::find_if(demandPairs_.begin(), demandPairs_.end(),
                             [k, t](const RoomDemand& d) { return d.cls == k && d.teacher == t; });
    if (pair == demandPairs_.end())
      demandPairs_.push_back({k, t, 1});
    else
      ++pair->count;
    auto use = std::find_if(demandSlots_.begin(), demandSlots_.end(),
                            [offset](const SlotDemand& d) { return d.offset == offset; });
    if (use == demandSlots_.end())
      demandSlots_.push_back({offset, 1});
    else
      ++use->count;
  }
}

// Both room checks walk the new positions in order and stop at the first
// that fails; a position repeating an earlier pair (or slot) fails or passes
// as that one did, so the distinct ones in order of first occurrence decide
// the same, and their counts give the same score.
int TPlanIterator::CheckRoomFree(uint8_t room) {
  Reset();
  if (!RealRoom(room)) return -2;
  BuildRoomDemand();
  const TDysp& d = (*Sale)[room].dysp;
  int score = 0;
  for (const SlotDemand& use : demandSlots_) {
    const uint32_t slot = startSlot + use.offset;
    if (const TUCharWektor* l = ListAt(d, slot); l && l->Size() > 0) {
      ListaWariantow.AddRoomVariant(-1, room, vcSalaNiedost, 0);
      return -2;
    }
    if (Forbidden(d, slot)) {
      ListaWariantow.AddRoomVariant(-1, room, vcSalaZakaz, 0);
      return -2;
    }
    score += int(use.count);
  }
  return score;
}

int TPlanIterator::ScoreRoomPermissions(uint8_t room) {
  Reset();
  if (!RealRoom(room)) return -2;
  BuildRoomDemand();
  auto reservation = [room](IndexKind kind, uint8_t owner) { return ReservationPoints(room, kind, owner); };
  int score = 0;
  for (const RoomDemand& d : demandPairs_) {
    if (!Plan->RoomAllows(IndexKind::Class, room, d.cls)) {
      ListaWariantow.AddRoomVariant(-1, room, vcNoSalaDlaOddz, 0);
      return -2;
    }
    int points = reservation(IndexKind::Class, d.cls);
    if (RealTeacher(d.teacher)) {  // a lesson without a teacher asks nothing of the room for one
      if (!Plan->RoomAllows(IndexKind::Teacher, room, d.teacher)) {
        ListaWariantow.AddRoomVariant(-1, room, vcNoSalaDlaNaucz, 0);
        return -2;
      }
      points += reservation(IndexKind::Teacher, d.teacher);
    }
    score += points * int(d.count);
  }
  if (!Plan->RoomAllows(IndexKind::Subject, room, subjectIndex)) {
    ListaWariantow.AddRoomVariant(-1, room, vcNoSalaDlaPrzedm, 0);
    return -2;
  }
  return score + reservation(IndexKind::Subject, subjectIndex);
}

// ------------------------------------------------------------ applying

int TPlanIterator::RemoveExisting() {
  if (!Plan) return 0;
  TPlan::OwnWrites own(*Plan);
  int n = 0;
  Reset();
  uint32_t slot;
  uint8_t t, k, u, r, p;
  while (NextExisting(slot, t, k, u, r, p)) {
    TOddz& c = (*Oddzialy)[k];
    TUCharWektor* subjects = ListAt(c.subjects, slot);
    if (!subjects || p >= subjects->Size()) continue;
    TUCharWektor* rooms = ListAt(c.rooms, slot);
    if (rooms) PadRooms(*rooms, subjects->Size());
    subjects->EraseAt(p);
    if (rooms) rooms->EraseAt(p);
    ChangeTeacherList(t, slot, [k](TUCharWektor& l) { l.RemoveLast(k); });
    if (RealRoom(r))
      if (TUCharWektor* l = ListAt((*Sale)[r].dysp, slot)) l->RemoveLast(k);
    if (u < SubjectCount())
      Plan->NoteLessonRemoved(k, t, u, slot);
    else
      RecountClassDay(k, slot);
    ++n;
  }
  BumpDataGeneration();
  return n;
}

int TPlanIterator::Apply() {
  if (!Plan) return 0;
  TPlan::OwnWrites own(*Plan);
  const int removed = RemoveExisting();
  int written = 0;
  Reset();
  uint32_t slot;
  uint8_t t, k, p;
  while (NextNew(slot, t, k, p)) {
    TOddz& c = (*Oddzialy)[k];
    TUCharWektor* subjects = ListAt(c.subjects, slot);
    if (!subjects) continue;
    TUCharWektor* rooms = ListAt(c.rooms, slot);
    const uint32_t at = std::min<uint32_t>(p, subjects->Size());  // past the end appends
    if (rooms) PadRooms(*rooms, subjects->Size());
    subjects->Insert(at, subjectIndex);
    if (rooms) rooms->Insert(at, roomIndex);
    ChangeTeacherList(t, slot, [k](TUCharWektor& l) { l.Append(k); });
    if (RealRoom(roomIndex))
      if (TUCharWektor* l = ListAt((*Sale)[roomIndex].dysp, slot)) l->Append(k);
    Plan->NoteLessonWritten(k, t, subjectIndex, slot);
    ++written;
  }
  BumpDataGeneration();
  return written + removed;
}

int TPlanIterator::RemoveExistingRooms() {
  if (!Plan) return 0;
  TPlan::OwnWrites own(*Plan);
  int n = 0;
  Reset();
  uint32_t slot;
  uint8_t t, k, u, r, p;
  while (NextExisting(slot, t, k, u, r, p)) {
    if (RealRoom(r))
      if (TUCharWektor* l = ListAt((*Sale)[r].dysp, slot)) l->RemoveLast(k);
    ++n;
  }
  BumpDataGeneration();
  return n;
}

int TPlanIterator::ApplyRoom() {
  if (!Plan) return 0;
  TPlan::OwnWrites own(*Plan);
  int n = RemoveExistingRooms();
  Reset();
  uint32_t slot;
  uint8_t t, k, p;
  while (NextNew(slot, t, k, p)) {
    TOddz& c = (*Oddzialy)[k];
    TUCharWektor* subjects = ListAt(c.subjects, slot);
    TUCharWektor* rooms = ListAt(c.rooms, slot);
    if (!subjects || !rooms || p >= subjects->Size()) continue;
    PadRooms(*rooms, subjects->Size());
    (*rooms)[p] = roomIndex;
    if (RealRoom(roomIndex))
      if (TUCharWektor* l = ListAt((*Sale)[roomIndex].dysp, slot)) l->Append(k);
    ++n;
  }
  BumpDataGeneration();
  return n;
}
