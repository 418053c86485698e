// The batch operations over the scope of batch work: candidates of a cell
// generated and scored, one chosen and applied, cell after cell.
#include <algorithm>
#include <array>
#include <bit>

#include "data/school.h"
#include "engine/iterator.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/progress.h"
#include "engine/warianty.h"
#include "engine/wsad.h"

namespace {
IBatchProgress* g_progress = nullptr;

void ReportProgress(const TPlan& plan) {
  if (g_progress) g_progress->UpdateProgress(plan.totalHours, plan.hoursLeft);
}

// The batch's result: what it returns, and what its caller is told.
int Finish(TBatchOutcome* outcome, int changed, bool cancelled) {
  const int count = cancelled ? 0 : changed;
  if (outcome) *outcome = {count, changed, cancelled};
  return count;
}

struct TChoice {
  uint32_t slot = kNoSlot;
  uint8_t cls = kNone, subject = kNone, room = kNone, block = kNone, flags = 0;
  int32_t Choose() { return ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags); }
};

const TPlanOptions& Options() { return PlanSettings.options; }

// A room set as 64-bit words, room r at bit r % 64 of word r / 64, to walk
// its members a word at a time.
using RoomWords = std::array<uint64_t, (kMaxItems + 63) / 64>;
RoomWords WordsOf(const TPlan::RoomBits& b) {
  RoomWords w{};
  const TPlan::RoomBits low(~0ull);
  for (uint32_t i = 0; i < w.size(); ++i) w[i] = ((b >> (64 * i)) & low).to_ullong();
  return w;
}
}  // namespace

void SetBatchProgress(IBatchProgress* progress) { g_progress = progress; }
IBatchProgress* BatchProgress() { return g_progress; }

// ------------------------------------------------------------ the batches

int TPlan::InsertBatch(uint8_t index, TBatchOutcome* outcome) {
  EnsureFresh();
  OwnWrites own(*this);
  int count = 0;
  Wsad.BeginCells();
  uint32_t slot;
  uint8_t cls;
  while (Wsad.NextCell(slot, cls)) {
    strict = PlanSettings.ManualChoice() ? 0 : 1;
    ListaWariantow.Reset(strict, 0);
    CollectVariants(slot, cls, index);
    TChoice c;
    const int32_t r = c.Choose();
    if (r == -2) return Finish(outcome, count, true);
    if (r == -1) continue;
    TPlanIterator it(TPlanIterator::kInsert, c.slot, c.cls, c.subject, c.room, c.block, index);
    count += it.Apply();
    // The block is used up for the class and its group; a later removal
    // does not give it back.
    Prog->ResetBlockOfLength(c.block, c.cls, c.subject);
    Wsad.ClearBlockCells(c.slot, c.cls, c.subject, c.block);
    ReportProgress(*this);
  }
  return Finish(outcome, count, false);
}

int TPlan::AssignRoomsBatch(uint8_t index, TBatchOutcome* outcome) {
  EnsureFresh();
  OwnWrites own(*this);
  int count = 0;
  Wsad.BeginCells();
  uint32_t slot;
  uint8_t cls;
  while (Wsad.NextCell(slot, cls)) {
    strict = 0;
    ListaWariantow.Reset(0, 0);
    uint8_t subject, room;
    GetLessonAt(slot, cls, index, subject, room);
    if (subject == kNone) continue;
    ListaWariantow.AddVariant(0, slot, cls, subject, 1, vcAccepted, 0, 0, 0);
    // Built for the lesson found at the cell: its teacher and its room
    // permissions are the ones that decide.
    TPlanIterator it(TPlanIterator::kRoomChange, slot, cls, subject, kNone, 1, index);
    if (it.CheckLocks() == -2) continue;
    CollectRoomVariants(it, slot, cls, subject, 1, index);
    TChoice c;
    const int32_t r = c.Choose();
    if (r == -2) return Finish(outcome, count, true);
    if (r == -1) continue;
    TPlanIterator apply(TPlanIterator::kRoomChange, c.slot, c.cls, c.subject, c.room, 1, index);
    count += apply.ApplyRoom();
    Wsad.ClearBlockCells(c.slot, c.cls, c.subject, 1);
  }
  return Finish(outcome, count, false);
}

int TPlan::RemoveBatch(uint8_t index, TBatchOutcome* outcome) {
  EnsureFresh();
  OwnWrites own(*this);
  int count = 0;
  Wsad.BeginCells();
  uint32_t slot;
  uint8_t cls;
  while (Wsad.NextCell(slot, cls)) {
    strict = 0;
    ListaWariantow.Reset(0, 0);
    TPlanIterator it(TPlanIterator::kRemove, slot, cls, kNone, kNone, 1, index);
    if (it.CheckLocks() == -2) {
      // Shown only for its reason: even a cancel does not end the batch.
      TChoice().Choose();
      continue;
    }
    if (it.ScoreWindows() == -2) {
      if (TChoice().Choose() == -2) return Finish(outcome, count, true);
      continue;
    }
    count += it.RemoveExisting();
    ReportProgress(*this);
  }
  return Finish(outcome, count, false);
}

// ------------------------------------------------------------ one cell's candidates

void TPlan::CollectVariants(uint32_t slot, uint8_t k, uint8_t index) {
  EnsureFresh();
  if (k >= Oddzialy->Count() || slot >= Dni->totalSlots) return;
  const TScopeBits& scopeSubjects = Wsad.Selection(WsadDimension::Subjects);
  const TScopeBits& scopeTeachers = Wsad.Selection(WsadDimension::Teachers);
  const bool roomsWanted = Options().wpisujSale;
  const uint32_t day = Dni->slotDay[slot];
  const uint32_t subjects = Przedmioty->Count();
  TUCharWektor& teachers = groupTeachers_;
  const RoomBits scopeRooms = roomsWanted ? ScopeRooms() : RoomBits();
  // Strict and automatic: a candidate with any warning is dropped and no
  // rejection is listed, so the checks may run cheapest first.
  const bool quiet = strict && !PlanSettings.ManualChoice();
  for (uint32_t si = 0; si < subjects; ++si) {
    const uint8_t s = uint8_t(si);
    const uint32_t hours = Prog->Hours(k, s);
    if (hours == 0) {
      ListaWariantow.AddVariant(-1, kNoSlot, k, s, kNone, vcPrzedmPozaProg, 0, 0, 0);
      continue;
    }
    if (hours <= ClassSubjectPlaced(k, s)) {
      ListaWariantow.AddVariant(-1, kNoSlot, k, s, kNone, vcProgZrealiz, 0, 0, 0);
      continue;
    }
    if (!scopeSubjects.Get(s)) {
      ListaWariantow.AddVariant(-1, slot, k, s, kNone, vcNoWsadPrzedm, 0, 0, 0);
      continue;
    }
    uint8_t subjectFlags = 0;
    if (SubjectOnDay(k, s, day)) {
      subjectFlags |= vfPrzedmWDniu;
      if (strict) continue;
    }
    // A group member without a real teacher cannot be placed: the
    // transaction would have no teacher's records to write.
    if (!TPlanIterator::GroupTeachersReal(k, s)) continue;
    const TUCharWektor& group = JointClasses(k, s);
    teachers.data.clear();
    CollectTeachers(s, group, teachers, true);
    bool teacherOutside = false;
    for (uint8_t t : teachers.data) {
      if (!scopeTeachers.Get(t)) {
        ListaWariantow.AddVariant(-1, kNoSlot, k, s, kNone, vcNoWsadNaucz, 0, 0, 0);
        teacherOutside = true;
        break;
      }
    }
    if (teacherOutside) continue;

    const int base = int(teachers.Size()) + int(usableRoomsMax) - int(UsableRooms(k, s));
    CollectBlockLengths(slot, s, group);
    for (uint8_t L : blockLengths.data) {
      uint8_t flags = subjectFlags;
      int score = L + base;
      const int n = Wsad.CountScopeCells(slot, L, group);
      if (n == -2) {
        ListaWariantow.AddVariant(-1, slot, k, s, L, vcNoWsadZespBlok, 0, 0, 0);
        continue;
      }
      score += n;
      int e = ScoreClassDay(slot, day, L, s, group, flags);
      if (e == -1 && strict) continue;
      score += e;
      e = ScoreTeacherDay(day, L, teachers, flags);
      if (e == -1 && strict) continue;
      score += e;
      TPlanIterator it(TPlanIterator::kInsert, slot, k, s, kNone, L, index);
      uint8_t written = 0, removed = 0;
      const int r =
          quiet ? ScoreIteratorQuietly(it, written, removed) : ScoreIterator(it, flags, written, removed);
      if (r == -2) continue;  // the check that forbade it has reported why
      if (strict && flags) continue;
      score += r;
      if (ListaWariantow.AddVariant(score, slot, k, s, L, vcAccepted, flags, written, removed) && roomsWanted)
        CollectRoomVariants(it, k, s, scopeRooms);
    }
  }
}

void TPlan::CollectBlockLengths(uint32_t slot, uint8_t s, const TUCharWektor& group) {
  blockLengths.data.clear();
  if (group.Size() == 0) return;
  const uint8_t k = group[0];
  uint32_t blocksHeld = 0;
  for (uint32_t j = 0; j < 6; ++j) {
    const uint32_t b = Prog->Block(k, s, j);
    if (b < 2) continue;
    blocksHeld += b;
    if (!blockLengths.Contains(uint8_t(b)) && BlockFits(slot, uint8_t(b), k, s))
      blockLengths.Append(uint8_t(b));
  }
  // Single lessons only while more hours are missing than the blocks hold.
  const int64_t missing = int64_t(Prog->Hours(k, s)) - int64_t(ClassSubjectPlaced(k, s));
  if (missing > int64_t(blocksHeld) && BlockFits(slot, 1, k, s)) blockLengths.Append(1);
}

bool TPlan::BlockFits(uint32_t slot, uint8_t length, uint8_t k, uint8_t s) {
  if (length == 0 || uint64_t(slot) + length > Dni->totalSlots) return false;
  if (Dni->slotDay[slot] != Dni->slotDay[slot + length - 1]) return false;
  const uint32_t hours = Prog->Hours(k, s);
  if (hours == 0) {
    ListaWariantow.AddVariant(-1, kNoSlot, k, s, kNone, vcPrzedmPozaProg, 0, 0, 0);
    return false;
  }
  // A block longer than the hours still to place would give the class more
  // lessons than its curriculum: refused as when every hour is placed.
  if (uint64_t(ClassSubjectPlaced(k, s)) + length > hours) {
    ListaWariantow.AddVariant(-1, kNoSlot, k, s, kNone, vcProgZrealiz, 0, 0, 0);
    return false;
  }
  return true;
}

int TPlan::ScoreClassDay(uint32_t slot, uint32_t day, uint8_t length, uint8_t s, const TUCharWektor& group,
                         uint8_t& flags) const {
  const uint32_t days = Dni->DayCount();
  int sum = 0;
  bool over = false;
  for (uint8_t g : group.data) {
    const TDysp& cell = (*Oddzialy)[g].subjects;
    int free = 0;
    for (uint32_t o = 0; o < length; ++o)
      if (slot + o < cell.Size() && cell[slot + o].Count() == 0) ++free;
    const uint32_t dayLessons = ClassDayLessons(g, day);
    const int64_t rem = int64_t(classDayMax[g]) - (int64_t(dayLessons) + free);
    if (rem >= 0) {
      sum += int(rem);
    } else if (free >= 1 && dayLessons != 0) {
      flags |= vfDuzoLekcjiOddz;
      over = true;
    }
    // Spread over the week: the neighbouring days without the subject. A
    // period of one day has no neighbour and gives no bonus.
    if (days > 1) {
      bool apart;
      if (day == 0)
        apart = !SubjectOnDay(g, s, 1);
      else if (day + 1 >= days)
        apart = !SubjectOnDay(g, s, day - 1);
      else
        apart = !SubjectOnDay(g, s, day - 1) && !SubjectOnDay(g, s, day + 1);
      if (apart) sum += 10;
    }
  }
  return over ? -1 : sum;
}

int TPlan::ScoreTeacherDay(uint32_t day, uint8_t length, const TUCharWektor& teachers, uint8_t& flags) const {
  int sum = 0;
  bool over = false;
  for (uint8_t t : teachers.data) {
    const uint32_t dayLessons = TeacherDayLessons(t, day);
    const int64_t rem = int64_t(teacherDayMax[t]) - (int64_t(dayLessons) + length);
    if (rem >= 0) {
      sum += int(rem);
    } else if (dayLessons != 0) {
      flags |= vfDuzoGodzinNaucz;
      over = true;
    }
  }
  return over ? -1 : sum;
}

int TPlan::ScoreIterator(TPlanIterator& it, uint8_t& flags, uint8_t& written, uint8_t& removed) {
  written = uint8_t(std::min<uint32_t>(it.insertionCount, 255));
  removed = uint8_t(std::min<uint32_t>(it.removalCount, 255));
  int r = it.ScoreJoin(flags);
  if (r == -2) return -2;
  int sum = r;
  if (it.CheckLocks() == -2) return -2;
  r = it.ScoreWindows();
  if (r == -2) return -2;
  if (r == -1)
    flags |= vfOkienkoOddz;
  else
    sum += r;
  r = it.CheckTeacherClassFree();
  if (r == -2) return -2;
  if (r == -1)
    flags |= vfPrzebudowa;
  else
    sum += r;
  return sum;
}

const TPlan::BusyRooms& TPlan::BusyRoomsAt(uint32_t slot) {
  // Consecutive slots, as a block's are, fall into different entries.
  BusyRooms& e = busyRooms_[slot % busyRooms_.size()];
  if (e.generation == DataGeneration() && e.slot == slot) return e;
  e.generation = DataGeneration();
  e.slot = slot;
  e.taken.reset();
  e.banned.reset();
  const uint32_t rooms = std::min(Sale->Count(), kMaxItems);
  for (uint32_t r = 0; r < rooms; ++r) {
    const TDysp& d = (*Sale)[r].dysp;
    if (slot >= d.Size()) continue;
    if (slot < Dni->totalSlots && d[slot].Count() != 0) e.taken.set(r);
    if (d[slot].forbidden) e.banned.set(r);
  }
  return e;
}

TPlan::RoomBits TPlan::ScopeRooms() const {
  const TScopeBits& scope = Wsad.Selection(WsadDimension::Rooms);
  RoomBits b;
  for (uint32_t r = 0, n = std::min(scope.Size(), kMaxItems); r < n; ++r)
    if (scope.Get(r)) b.set(r);
  return b;
}

int TPlan::ScoreIteratorQuietly(TPlanIterator& it, uint8_t& written, uint8_t& removed) {
  written = uint8_t(std::min<uint32_t>(it.insertionCount, 255));
  removed = uint8_t(std::min<uint32_t>(it.removalCount, 255));
  if (it.CheckLocks() == -2) return -2;
  const int free = it.CheckTeacherClassFree();
  if (free < 0) return -2;
  uint8_t flags = 0;
  const int join = it.ScoreJoin(flags);
  if (join < 0 || flags) return -2;
  const int gaps = it.ScoreWindows();
  if (gaps < 0) return -2;
  return join + gaps + free;
}

void TPlan::CollectRoomVariants(TPlanIterator& it, uint32_t /*slot*/, uint8_t k, uint8_t s,
                                uint8_t /*length*/, uint8_t /*index*/) {
  CollectRoomVariants(it, k, s, ScopeRooms());
}

// Every room's checks and score (the scope; the assigned room alone, scoring
// 10, or else the room permissions; then one point per new position in a free
// room), with what does not depend on the room worked out once: the rooms
// that pass every check are the scope's rooms that admit the transaction's
// classes, teachers and subject (or the assigned room alone) and are free at
// its slots, and their scores are sums over the transaction's distinct
// classes, teachers and slots. When rejections may be listed (manual choice),
// each failing room gets the code of the first check it fails.
void TPlan::CollectRoomVariants(TPlanIterator& it, uint8_t k, uint8_t s, const RoomBits& scope) {
  const uint32_t rooms = std::min(Sale->Count(), kMaxItems);
  if (rooms == 0) return;
  it.BuildRoomDemand();
  const uint32_t assigned = Prog->Room(k, s);
  const bool hasAssigned = assigned < rooms;
  const uint32_t teachers = Nauczle->Count();
  RoomBits pass;
  if (hasAssigned) {
    pass.set(assigned);
  } else {
    pass.set();
    for (const TPlanIterator::RoomDemand& d : it.DemandPairs()) {
      pass &= roomsAdmitting_[size_t(IndexKind::Class)][d.cls];
      if (d.teacher < teachers) pass &= roomsAdmitting_[size_t(IndexKind::Teacher)][d.teacher];
    }
    if (it.subjectIndex < kMaxItems)
      pass &= roomsAdmitting_[size_t(IndexKind::Subject)][it.subjectIndex];
    else
      pass.reset();
  }
  for (const TPlanIterator::SlotDemand& d : it.DemandSlots()) {
    const BusyRooms& busy = BusyRoomsAt(it.startSlot + d.offset);
    pass &= ~(busy.taken | busy.banned);
  }
  const int free = int(it.insertionCount);
  auto scoreOf = [&](uint8_t room) {
    int score = 10;
    if (!hasAssigned) {
      score = 0;
      if (reservingRooms_[room]) {
        for (const TPlanIterator::RoomDemand& d : it.DemandPairs()) {
          int points = TPlanIterator::ReservationPoints(room, IndexKind::Class, d.cls);
          if (d.teacher < teachers)
            points += TPlanIterator::ReservationPoints(room, IndexKind::Teacher, d.teacher);
          score += points * int(d.count);
        }
        score += TPlanIterator::ReservationPoints(room, IndexKind::Subject, it.subjectIndex);
      }
    }
    return score + free;
  };
  pass &= scope;
  if (!PlanSettings.ManualChoice()) {
    // Rejections are not listed: only the rooms that pass need a look.
    std::vector<TPozycjaMenuSal>& accepted = roomRows_;
    accepted.resize(kMaxItems);
    uint32_t n = 0;
    const int plain = hasAssigned ? 10 + free : free;  // a room without reservations
    const RoomWords passing = WordsOf(pass), reserving = WordsOf(reservingRooms_);
    for (uint32_t w = 0; w < passing.size(); ++w)
      for (uint64_t bits = passing[w]; bits != 0; bits &= bits - 1) {
        const uint32_t r = 64 * w + uint32_t(std::countr_zero(bits));
        if (r >= rooms) break;
        TPozycjaMenuSal& row = accepted[n++];
        row.room = uint8_t(r);
        row.flag = 0;
        row.code = vcAccepted;
        row.score = (reserving[w] >> (r % 64)) & 1 ? scoreOf(uint8_t(r)) : plain;
      }
    ListaWariantow.AddRoomVariants(accepted.data(), n);
    return;
  }
  // Listed rejections carry the first failing check's code, in this order:
  // the scope, the assigned room, the permissions position by position
  // (class, then teacher), the subject's, then the slots one by one (taken,
  // then banned). Each step takes the rooms still undecided that fail it.
  std::array<int8_t, kMaxItems> code;
  RoomBits open;
  open.set();
  auto fail = [&](const RoomBits& failing, VariantCode c) {
    const RoomBits now = open & failing;
    if (now.none()) return;
    const RoomWords w = WordsOf(now);
    for (uint32_t i = 0; i < w.size(); ++i)
      for (uint64_t bits = w[i]; bits != 0; bits &= bits - 1)
        code[64 * i + uint32_t(std::countr_zero(bits))] = int8_t(c);
    open &= ~now;
  };
  fail(~scope, vcNoWsadSala);
  if (hasAssigned) {
    RoomBits other;
    other.set();
    other.reset(assigned);
    fail(other, vcNoSalaZPrzydz);
  } else {
    for (const TPlanIterator::RoomDemand& d : it.DemandPairs()) {
      fail(~roomsAdmitting_[size_t(IndexKind::Class)][d.cls], vcNoSalaDlaOddz);
      if (d.teacher < teachers)
        fail(~roomsAdmitting_[size_t(IndexKind::Teacher)][d.teacher], vcNoSalaDlaNaucz);
    }
    RoomBits subjectRooms;
    if (it.subjectIndex < kMaxItems)
      subjectRooms = roomsAdmitting_[size_t(IndexKind::Subject)][it.subjectIndex];
    fail(~subjectRooms, vcNoSalaDlaPrzedm);
  }
  for (const TPlanIterator::SlotDemand& d : it.DemandSlots()) {
    const BusyRooms& busy = BusyRoomsAt(it.startSlot + d.offset);
    fail(busy.taken, vcSalaNiedost);
    fail(busy.banned, vcSalaZakaz);
  }
  for (uint32_t r = 0; r < rooms; ++r) {
    const uint8_t room = uint8_t(r);
    if (pass[r])
      ListaWariantow.AddRoomVariant(scoreOf(room), room, vcAccepted, 0);
    else
      ListaWariantow.AddRoomVariant(-1, room, code[r], 0);
  }
}
