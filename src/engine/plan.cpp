// The planning tables: their complete rebuild, the small queries over them and
// the per-lesson updates of the placement transaction.
#include "engine/plan.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "data/school.h"
#include "engine/warianty.h"

TPlan* Plan = nullptr;

namespace {
std::unique_ptr<TPlan> g_plan;

constexpr uint32_t kN = kMaxItems;

uint32_t Capped(uint32_t n) { return std::min(n, kN); }

// The curriculum cell of (cls, subject), or null where a row read from a file
// is shorter than the class list.
const TOczkoProg* CellOf(uint32_t cls, uint32_t subject) {
  if (subject >= Przedmioty->Count()) return nullptr;
  const auto& cells = (*Przedmioty)[subject].row.cells;
  return cls < cells.size() ? &cells[cls] : nullptr;
}

uint32_t Ceiling(uint32_t dividend, uint32_t divisor) {
  if (divisor == 0) divisor = 1;  // no available day counts as one
  uint32_t q = dividend / divisor;
  if (q * divisor < dividend) ++q;
  return q;
}

// Lessons at slots of the period that the record holds.
uint32_t RecordEnd(const TDysp& d) { return std::min(Dni->totalSlots, d.Size()); }

uint32_t DayFirstSlot(uint32_t d) { return Dni->SlotIndex(d, 0); }

uint32_t DayLessons(const TDysp& d, uint32_t day) {
  const uint32_t s = DayFirstSlot(day);
  return s == kNoHour ? 0 : d.CountDayLessons(s);
}

const TUCharWektor kEmptyList;
}  // namespace

TPlan::TPlan() : jointClasses(size_t(kN) * kN), classSubjectPlaced(kN), subjectDays(size_t(kN) * kN) {
  for (auto& row : classSubjectPlaced) row.fill(0);
}

TPlan::~TPlan() = default;

// ------------------------------------------------------------ freshness

bool TPlan::IsFresh() const {
  if (ownWritesDepth_ > 0 && ownWritesFresh_) return true;
  return preparedGeneration_ != 0 && preparedGeneration_ == DataGeneration();
}

void TPlan::EnsureFresh() {
  if (!IsFresh()) Prepare();
}

TPlan::OwnWrites::OwnWrites(TPlan& plan) : plan_(plan), exceptions_(std::uncaught_exceptions()) {
  if (plan_.ownWritesDepth_++ == 0) plan_.ownWritesFresh_ = plan_.IsFresh();
}

TPlan::OwnWrites::~OwnWrites() {
  // Left by an exception, the writes may be half done and the tables half
  // updated: they stay stale and the next entry point rebuilds them.
  if (std::uncaught_exceptions() > exceptions_) plan_.ownWritesFresh_ = false;
  if (--plan_.ownWritesDepth_ == 0 && plan_.ownWritesFresh_) plan_.preparedGeneration_ = DataGeneration();
  if (plan_.ownWritesDepth_ == 0) plan_.ownWritesFresh_ = false;
}

// ------------------------------------------------------------ rebuild

void TPlan::Prepare() {
  // Taken first: a change made while the rebuild runs must leave the tables stale.
  const uint64_t generation = DataGeneration();
  const bool haveData = Dni && Nauczle && Oddzialy && Przedmioty && Sale && Prog;
  classes_ = haveData ? Capped(Oddzialy->Count()) : 0;
  teachers_ = haveData ? Capped(Nauczle->Count()) : 0;
  subjects_ = haveData ? Capped(Przedmioty->Count()) : 0;
  rooms_ = haveData ? Capped(Sale->Count()) : 0;
  days_ = haveData ? std::min(Dni->DayCount(), kMaxDays) : 0;
  const uint32_t C = classes_, T = teachers_, P = subjects_, R = rooms_, D = days_;

  // 1. Curriculum hours and lessons placed, and 2. per class: one pass over
  // the class's slot records gives every subject's count and its days.
  totalHours = 0;
  uint64_t totalPlaced = 0;
  classDayLessons.Resize(C, D);
  for (uint32_t k = 0; k < kN; ++k) {
    auto& placed = classSubjectPlaced[k];
    placed.fill(0);
    classHoursRequired[k] = classHoursPlaced[k] = classDayMax[k] = 0;
    for (uint32_t s = 0; s < kN; ++s) {
      subjectDays[k * kN + s].reset();
      if (k >= C || s >= P) jointClasses[k * kN + s].data.clear();
    }
    if (k >= C) continue;

    const TOddz& cls = (*Oddzialy)[k];
    const TDysp& rec = cls.subjects;
    uint32_t placedSum = 0;
    for (uint32_t slot = 0, end = RecordEnd(rec); slot < end; ++slot) {
      const uint32_t day = Dni->slotDay[slot];
      for (uint8_t v : rec[slot].items.data) {
        if (v >= P) continue;  // not a subject of the list: counts for none
        ++placed[v];
        ++placedSum;
        subjectDays[k * kN + v].set(day);
      }
    }

    uint32_t required = 0;
    for (uint32_t s = 0; s < P; ++s) {
      TUCharWektor& group = jointClasses[k * kN + s];
      group.cursor = 0;
      if ((*Przedmioty)[s].groups.GroupCount() == 0) {
        group.data.assign(1, uint8_t(k));  // the common case, without a new list per cell
      } else {
        (*Przedmioty)[s].groups.GroupOf(uint8_t(k), group);
        // A damaged group must never lead the engine outside the class list.
        std::erase_if(group.data, [C](uint8_t m) { return m >= C; });
      }
      if (const TOczkoProg* cell = CellOf(k, s)) required += cell->hours;
    }
    classHoursRequired[k] = required;
    classHoursPlaced[k] = placedSum;
    totalHours += required;
    totalPlaced += placedSum;

    for (uint32_t d = 0; d < D; ++d) classDayLessons.Set(k, d, uint8_t(DayLessons(rec, d)));
    classDayMax[k] = Ceiling(required, rec.CountAvailableDays());
  }
  hoursLeft = int64_t(totalHours) - int64_t(totalPlaced);

  // 3. Teachers: required and placed hours with every class counted, and the
  // daily ceiling from the hours with each joint group counted once.
  teacherHoursRequired.fill(0);
  teacherHoursPlaced.fill(0);
  teacherWindows.fill(0);
  teacherDayMax.fill(0);
  std::array<uint32_t, kN> mergedHours{};
  for (uint32_t s = 0; s < P; ++s) {
    for (uint32_t k = 0; k < C; ++k) {
      const TOczkoProg* cell = CellOf(k, s);
      if (!cell || cell->teacher >= T) continue;
      teacherHoursRequired[cell->teacher] += cell->hours;
      teacherHoursPlaced[cell->teacher] += classSubjectPlaced[k][s];
    }
    Prog->StartClassOrder(s, true);
    for (uint32_t k; Prog->NextClass(k);) {
      const TOczkoProg* cell = k < C ? CellOf(k, s) : nullptr;
      if (cell && cell->teacher < T) mergedHours[cell->teacher] += cell->hours;
    }
  }
  teacherDayLessons.Resize(T, D);
  for (uint32_t t = 0; t < T; ++t) {
    const TDysp& rec = (*Nauczle)[t].dysp;
    teacherWindows[t] = rec.CountGaps();
    for (uint32_t d = 0; d < D; ++d) teacherDayLessons.Set(t, d, uint8_t(DayLessons(rec, d)));
    teacherDayMax[t] = Ceiling(mergedHours[t], rec.CountAvailableDays());
  }

  // 4. Room permissions: a resource may use exactly the rooms reserved for
  // it; 5. one without any reservation may use every room. Each kind apart.
  const uint32_t kindSize[kKinds] = {T, C, P};
  std::array<RoomBits, kKinds> reserved;
  for (uint32_t r = 0; r < kN; ++r) ClearRoomPermissions(uint8_t(r));
  reservingRooms_.reset();
  for (uint32_t r = 0; r < R; ++r) {
    const TSala& room = (*Sale)[r];
    for (uint32_t j = 0; j < 3; ++j) {
      const uint32_t kind = room.ownerKind[j], owner = room.owner[j];
      if (kind < kKinds) reservingRooms_.set(r);                // it scores even when its owner is gone
      if (kind >= kKinds || owner >= kindSize[kind]) continue;  // a deleted owner grants nothing
      roomAllowed[kind][r].set(owner);
      reserved[kind].set(owner);
    }
  }
  for (uint32_t kind = 0; kind < kKinds; ++kind) {
    RoomBits open;
    for (uint32_t i = 0; i < kindSize[kind]; ++i)
      if (!reserved[kind][i]) open.set(i);
    for (uint32_t r = 0; r < R; ++r) roomAllowed[kind][r] |= open;
  }

  // 6. The subjects' days were marked in the class pass above.

  // 7. Rooms usable by each curriculum cell with hours and a real teacher.
  // The permissions turned round (rooms per resource) make each count a few
  // word operations instead of a walk over the rooms.
  auto& roomsOf = roomsAdmitting_;
  for (uint32_t kind = 0; kind < kKinds; ++kind) {
    for (RoomBits& b : roomsOf[kind]) b.reset();
    for (uint32_t r = 0; r < R; ++r)
      for (uint32_t i = 0; i < kindSize[kind]; ++i)
        if (roomAllowed[kind][r][i]) roomsOf[kind][i].set(r);
  }
  usableRoomsMax = 0;
  usableRooms.Resize(C, P);
  usableRooms.Fill(0);
  for (uint32_t s = 0; s < P; ++s) {
    for (uint32_t k = 0; k < C; ++k) {
      const TOczkoProg* cell = CellOf(k, s);
      if (!cell || cell->hours == 0 || cell->teacher >= T) continue;
      const uint32_t n = (roomsOf[0][cell->teacher] & roomsOf[1][k] & roomsOf[2][s]).count();
      usableRooms.Set(k, s, uint8_t(n));
      usableRoomsMax = std::max(usableRoomsMax, uint8_t(n));
    }
  }

  preparedGeneration_ = generation;
}

// ------------------------------------------------------------ queries

void TPlan::ClearRoomPermissions(uint8_t room) {
  if (room >= kN) return;
  for (uint32_t kind = 0; kind < kKinds; ++kind) {
    roomAllowed[kind][room].reset();
    for (RoomBits& b : roomsAdmitting_[kind]) b.reset(room);
  }
}

int TPlan::CountRoomsFor(uint8_t teacher, uint8_t cls, uint8_t subject) const {
  int n = 0;
  for (uint32_t r = 0; r < rooms_; ++r)
    if (RoomAllows(IndexKind::Teacher, r, teacher) && RoomAllows(IndexKind::Class, r, cls) &&
        RoomAllows(IndexKind::Subject, r, subject))
      ++n;
  return n;
}

int TPlan::CollectTeachers(uint8_t subject, const TUCharWektor& classes, TUCharWektor& teachers,
                           bool unique) const {
  const uint32_t T = Nauczle ? Nauczle->Count() : 0;
  for (uint8_t k : classes.data) {
    if (!Oddzialy || k >= Oddzialy->Count()) continue;
    const TOczkoProg* cell = Przedmioty ? CellOf(k, subject) : nullptr;
    if (!cell || cell->teacher >= T) continue;
    if (unique)
      teachers.AddUnique(cell->teacher);
    else
      teachers.Append(cell->teacher);
  }
  return int(classes.Size());
}

namespace {
// The class's subject list at the slot, or none when either lies outside.
const TUCharWektor* CellLessons(uint32_t slot, uint8_t cls) {
  if (!Oddzialy || cls >= Oddzialy->Count()) return nullptr;
  const TDysp& rec = (*Oddzialy)[cls].subjects;
  return slot < rec.Size() ? &rec[slot].items : nullptr;
}
}  // namespace

uint8_t TPlan::ResolveIndex(uint32_t slot, uint8_t cls, uint8_t index) const {
  const TUCharWektor* lessons = CellLessons(slot, cls);
  // A cell holds far fewer than 251 lessons; a longer list is cut so that a
  // position never reads as one of the markers.
  const uint32_t n = lessons ? std::min<uint32_t>(lessons->Size(), kNone - 1) : 0;
  if (index == kNone) return uint8_t(n);
  if (index == kLastLesson) return uint8_t(n > 0 ? n - 1 : 0);
  return uint8_t(std::min<uint32_t>(index, n));
}

void TPlan::GetLessonAt(uint32_t slot, uint8_t cls, uint8_t index, uint8_t& subject, uint8_t& room) const {
  subject = room = kNone;
  const TUCharWektor* lessons = CellLessons(slot, cls);
  if (!lessons) return;
  const uint8_t p = ResolveIndex(slot, cls, index);
  if (p >= lessons->Size()) return;
  subject = (*lessons)[p];
  const TDysp& rooms = (*Oddzialy)[cls].rooms;
  if (slot < rooms.Size() && p < rooms[slot].items.Size()) room = rooms[slot].items[p];
}

// ------------------------------------------------------------ checked readers

void TPlan::SetSubjectOnDay(uint32_t cls, uint32_t subject, uint32_t day, bool on) {
  if (cls < kN && subject < kN && day < days_) subjectDays[cls * kN + subject][day] = on;
}

const TUCharWektor& TPlan::JointClasses(uint32_t cls, uint32_t subject) const {
  return cls < kN && subject < kN ? jointClasses[cls * kN + subject] : kEmptyList;
}

uint32_t TPlan::ClassDayLessons(uint32_t cls, uint32_t day) const {
  return cls < classDayLessons.Width() && day < classDayLessons.Height() ? classDayLessons.Get(cls, day) : 0;
}

uint32_t TPlan::TeacherDayLessons(uint32_t teacher, uint32_t day) const {
  return teacher < teacherDayLessons.Width() && day < teacherDayLessons.Height()
             ? teacherDayLessons.Get(teacher, day)
             : 0;
}

uint32_t TPlan::UsableRooms(uint32_t cls, uint32_t subject) const {
  return cls < usableRooms.Width() && subject < usableRooms.Height() ? usableRooms.Get(cls, subject) : 0;
}

// ------------------------------------------------------------ per-lesson updates

void TPlan::RecountDay(uint8_t cls, uint8_t teacher, uint32_t slot) {
  if (slot >= Dni->totalSlots) return;
  const uint32_t day = Dni->slotDay[slot];
  if (cls < classDayLessons.Width() && cls < Oddzialy->Count() && day < classDayLessons.Height())
    classDayLessons.Set(cls, day, uint8_t((*Oddzialy)[cls].subjects.CountDayLessons(slot)));
  if (teacher < teacherDayLessons.Width() && teacher < Nauczle->Count() && day < teacherDayLessons.Height())
    teacherDayLessons.Set(teacher, day, uint8_t((*Nauczle)[teacher].dysp.CountDayLessons(slot)));
}

void TPlan::NoteLessonWritten(uint8_t cls, uint8_t teacher, uint8_t subject, uint32_t slot) {
  --hoursLeft;
  if (teacher < teachers_) ++teacherHoursPlaced[teacher];
  if (cls < classes_) {
    ++classHoursPlaced[cls];
    if (subject < subjects_) ++classSubjectPlaced[cls][subject];
  }
  if (slot < Dni->totalSlots) SetSubjectOnDay(cls, subject, Dni->slotDay[slot], true);
  RecountDay(cls, teacher, slot);
}

void TPlan::NoteLessonRemoved(uint8_t cls, uint8_t teacher, uint8_t subject, uint32_t slot) {
  auto down = [](uint32_t& v) {
    if (v > 0) --v;
  };
  ++hoursLeft;
  if (teacher < teachers_) down(teacherHoursPlaced[teacher]);
  if (cls < classes_) {
    down(classHoursPlaced[cls]);
    if (subject < subjects_) down(classSubjectPlaced[cls][subject]);
    if (slot < Dni->totalSlots && subject < subjects_) {
      const uint32_t day = Dni->slotDay[slot];
      SetSubjectOnDay(cls, subject, day, Prog->PlacedInDay(cls, subject, day) > 0);
    }
  }
  RecountDay(cls, teacher, slot);
}

void TPlan::NoteTeacherWindows(uint8_t teacher, uint32_t before, uint32_t after) {
  if (teacher >= teachers_) return;
  const int64_t v = int64_t(teacherWindows[teacher]) + int64_t(after) - int64_t(before);
  teacherWindows[teacher] = uint32_t(std::max<int64_t>(v, 0));
}

// ------------------------------------------------------------ the program's engine

void DestroyPlan() {
  g_plan.reset();
  Plan = nullptr;
}

void CreatePlan() {
  DestroyPlan();
  g_plan = std::make_unique<TPlan>();
  Plan = g_plan.get();
}
