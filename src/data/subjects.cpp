// Subjects, curriculum rows, groups of classes and the curriculum and
// assignment operations of TProg. Placed lessons are read from the classes'
// slot records; nothing here keeps a copy of them.
#include "data/subjects.h"

#include <algorithm>
#include <type_traits>

#include "data/fpl_err.h"
#include "data/school.h"

namespace {
// Zero while the classes do not exist, so helpers that loop over classes do nothing before
// CreateDataObjects or after DestroyDataObjects.
uint32_t ClassCount() { return Oddzialy ? Oddzialy->Count() : 0; }

// Does no bounds check. Hours, Teacher, Room and Block call it directly, so their callers must
// pass a class and subject that have a cell.
TOczkoProg& CellOf(uint32_t cls, uint32_t subject) { return (*Przedmioty)[subject].row.cells[cls]; }

// A class whose cell the curriculum operations may touch: a real class with a
// cell in the row (a row read from a file may be shorter).
bool HasCell(uint32_t cls, uint32_t subject) {
  // All three bounds are needed: a row read from a file may have fewer cells than there are
  // classes, and a cell index past ClassCount belongs to no class.
  return subject < Przedmioty->Count() && cls < ClassCount() && cls < (*Przedmioty)[subject].row.cells.size();
}

// The slots of the period that the record holds.
uint32_t PeriodEnd(const TDysp& d) { return std::min<uint32_t>(Dni ? Dni->totalSlots : 0, d.Size()); }

// A slot list may hold the same index more than once, so this counts every occurrence.
uint32_t Occurrences(const TUCharWektor& list, uint8_t v) {
  return uint32_t(std::count(list.data.begin(), list.data.end(), v));
}

// The class followed by its group, left with the members that have a cell, so
// a damaged group never leads outside the rows.
TUCharWektor Members(uint32_t cls, uint32_t subject) {
  TUCharWektor out;
  // An empty result tells callers that the class or subject has no cell.
  if (!HasCell(cls, subject)) return out;
  TUCharWektor g;
  (*Przedmioty)[subject].groups.GroupOf(uint8_t(cls), g);
  // GroupOf puts the class itself first; members without a cell in this row are dropped, so an
  // out-of-range member byte never reaches CellOf.
  for (uint8_t m : g.data)
    if (HasCell(m, subject)) out.Append(m);
  return out;
}

// An index byte as given; a number no byte can hold means none.
uint8_t AsIndexByte(uint32_t v) { return v <= 255 ? uint8_t(v) : kNone; }

// Placed lessons per class and subject, counted in one pass over a class's
// slots the first time one of its cells is wanted.
class PlacedCache {
 public:
  // One count vector per class, filled lazily; done_ marks the filled classes separately because
  // an empty vector is also a valid result.
  explicit PlacedCache(uint32_t classes) : perClass_(classes), done_(classes, 0) {}
  uint32_t Get(const TProg& prog, uint32_t cls, uint32_t subject) {
    if (!done_[cls]) {
      prog.PlacedCountsOfClass(cls, perClass_[cls]);
      done_[cls] = 1;
    }
    // A subject index past the counted vector reads as zero.
    return subject < perClass_[cls].size() ? perClass_[cls][subject] : 0;
  }

 private:
  std::vector<std::vector<uint32_t>> perClass_;
  std::vector<uint8_t> done_;
};

// The part of SetTeacher that concerns one class: its lessons of the subject
// go from the old teacher's records to the new one's. Where the old teacher
// has the class more than once at a slot (two split subjects taught by the
// same teacher), only as many entries move as the class has lessons of this
// subject there; the others belong to the other subject and stay.
void AssignTeacherOfClass(uint32_t m, uint32_t subject, uint32_t teacher) {
  TOczkoProg& cell = CellOf(m, subject);
  const uint32_t old = cell.teacher;
  const uint8_t cls = uint8_t(m);
  // Nothing moves when the class has no valid old teacher or keeps the same one; the cell's
  // teacher is still written below.
  if (old < Nauczle->Count() && old != teacher) {
    TDysp& from = (*Nauczle)[old].dysp;
    // A new teacher beyond the list, kNone included, receives nothing: the entries leave the old
    // teacher and are added nowhere.
    TDysp* to = teacher < Nauczle->Count() ? &(*Nauczle)[teacher].dysp : nullptr;
    const TDysp& timetable = (*Oddzialy)[m].subjects;
    // Only slots present in both the teacher's record and the class's timetable, and inside the
    // period, are walked.
    const uint32_t end = std::min(PeriodEnd(from), timetable.Size());
    for (uint32_t s = 0; s < end; ++s) {
      auto& list = from[s].items.data;
      // Example: the old teacher lists the class twice at a slot where the class has this subject
      // once, so move is 1 and one entry stays for the other subject.
      uint32_t move =
          std::min(Occurrences(from[s].items, cls), Occurrences(timetable[s].items, uint8_t(subject)));
      for (auto it = list.begin(); move > 0 && it != list.end();) {
        if (*it != cls) {
          ++it;
          continue;
        }
        it = list.erase(it);
        --move;
        // The moved entry is appended, so it lands at the end of the new teacher's slot list.
        if (to && s < to->Size()) (*to)[s].items.Append(cls);
      }
    }
  }
  // Written even when no lessons moved; a teacher number above 255 is stored as kNone.
  cell.teacher = AsIndexByte(teacher);
}
}  // namespace

// ------------------------------------------------------------ rows, groups

static_assert(std::is_nothrow_move_constructible_v<TPrzedm> && std::is_nothrow_move_assignable_v<TPrzedm>);

// Sized from the classes that exist at construction, so a row built while there are no classes
// starts empty.
TProgWiersz::TProgWiersz() : cells(ClassCount()) {}

bool TProgWiersz::InsertCell(uint32_t j) {
  // A position past the end appends, so this never fails and always answers true.
  cells.insert(cells.begin() + std::min<size_t>(j, cells.size()), TOczkoProg());
  BumpDataGeneration();
  return true;
}

bool TProgWiersz::DeleteCell(uint32_t j) {
  // Refuses an out-of-range index and refuses to remove the last cell, so a row never becomes
  // empty through this call.
  if (cells.size() < 2 || j >= cells.size()) return false;
  cells.erase(cells.begin() + j);
  BumpDataGeneration();
  return true;
}

void TGrupaZesp::GroupOf(uint8_t cls, TUCharWektor& list) const {
  // The list is reset first, so the class comes back alone when it is in no group; only the first
  // group that contains it is used.
  list = TUCharWektor();
  list.Append(cls);
  for (const TUCharWektor& g : groups) {
    if (!g.Contains(cls)) continue;
    for (uint8_t m : g.data)
      if (m != cls) list.Append(m);
    return;
  }
}

// Members at or above i shift up by one to make room for a new class at i; bytes at or above kNone
// are left as they are.
void TGrupaZesp::RenumberOnClassInsert(uint8_t i) {
  for (TUCharWektor& g : groups)
    for (uint8_t& m : g.data)
      if (m >= i && m < kNone) ++m;
  BumpDataGeneration();
}

void TGrupaZesp::RenumberOnClassDelete(uint8_t i) {
  for (TUCharWektor& g : groups) {
    // The deleted class leaves every group before the others close up; a group left with one
    // member stays until Normalize drops it.
    std::erase(g.data, i);
    for (uint8_t& m : g.data)
      if (m > i && m < kNone) --m;
  }
  BumpDataGeneration();
}

// Groups with fewer than two members go and the rest close up in order; no
// limit on how many groups or members a subject has.
void TGrupaZesp::Normalize() {
  std::erase_if(groups, [](const TUCharWektor& g) { return g.Size() < 2; });
  BumpDataGeneration();
}

void TGrupaZesp::Clear() {
  groups.clear();
  BumpDataGeneration();
}

void TGrupaZesp::AddGroup() {
  groups.emplace_back();
  BumpDataGeneration();
}

void TGrupaZesp::AddToLastGroup(uint8_t cls) {
  if (groups.empty()) return;
  groups.back().Append(cls);
  BumpDataGeneration();
}

void TGrupaZesp::DropLastGroupIfSmall() {
  if (!groups.empty() && groups.back().Size() < 2) {
    groups.pop_back();
    BumpDataGeneration();
  }
}

// ---------------------------------------------------------------- subjects

void TPrzedmioty::InsertSubject(uint32_t i) {
  // The limit is checked before the position: a full list throws error 22 even for an out-of-range
  // i, while an i past the end on a list with room is silently ignored.
  if (Count() >= kMaxItems) throw EKeltoError(22);
  if (i > Count()) return;
  TPrzedm subject;  // its row has a cell per current class
  // Stored subject indexes elsewhere follow the insertion before the new subject goes in at i.
  RenumberOnInsert(IndexKind::Subject, uint8_t(i));
  items.insert(items.begin() + i, std::move(subject));
  BumpDataGeneration();
}

void TPrzedmioty::DeleteSubject(uint32_t i) {
  // An empty list throws even though any i would be out of range anyway.
  if (Count() == 0) throw EKeltoError(23);
  if (i >= Count()) return;
  // Throws error 24 before anything is renumbered or erased, so a refused delete changes nothing.
  CheckNotInPlan(i);
  RenumberOnDelete(IndexKind::Subject, uint8_t(i));
  items.erase(items.begin() + i);
  BumpDataGeneration();
}

void TPrzedmioty::CheckNotInPlan(uint32_t i) const {
  // Without days there are no slots, so the check passes.
  const uint32_t end = Dni ? Dni->totalSlots : 0;
  for (uint32_t s = 0; s < end; ++s)
    if (ClassWithSubjectAt(i, s) != kNone) throw EKeltoError(24);
}

uint8_t TPrzedmioty::ClassWithSubjectAt(uint32_t subject, uint32_t slot) const {
  for (uint32_t c = 0; c < ClassCount(); ++c) {
    const TDysp& d = (*Oddzialy)[c].subjects;
    // Answers the lowest-numbered class holding the subject at that slot; a slot past a class's
    // record counts as empty there.
    if (slot < d.Size() && d[slot].items.Contains(uint8_t(subject))) return uint8_t(c);
  }
  return kNone;
}

void TPrzedmioty::InsertClassColumn(uint32_t j) {
  // Each InsertCell also bumps the generation; its result is always true and is ignored.
  for (TPrzedm& p : items) p.row.InsertCell(j);
  BumpDataGeneration();
}

void TPrzedmioty::DeleteClassColumn(uint32_t j) {
  // A row with a single cell, or with j beyond its length, keeps its cells, so rows can end up of
  // different lengths.
  for (TPrzedm& p : items) p.row.DeleteCell(j);
  BumpDataGeneration();
}

// ------------------------------------------------------------- curriculum

uint32_t TProg::Hours(uint32_t cls, uint32_t subject) const { return CellOf(cls, subject).hours; }

bool TProg::SetHours(uint32_t cls, uint32_t subject, uint32_t hours) {
  // Hours are stored in a byte, so more than 255 is refused before anything is looked at.
  if (hours > 255) return false;
  const TUCharWektor group = Members(cls, subject);
  // No members means the class or subject has no cell.
  if (group.Size() == 0) return false;
  // Checked for every member before anything changes: a member with more
  // placed lessons than the new hours would otherwise lose its teacher while
  // its timetable keeps the lessons.
  for (uint8_t m : group.data)
    if (PlacedCount(m, subject) > hours) return false;
  for (uint8_t m : group.data) {
    // Every member of the group gets the same hours.
    CellOf(m, subject).hours = uint8_t(hours);
    // Zero hours drops the teacher; this moves no lessons, because the check above refused the
    // change if any were placed.
    if (hours == 0) AssignTeacherOfClass(m, subject, kNone);
    // Each block is set again to its own length so SetBlock clamps it to the new hours. Example:
    // hours 3, nothing placed, blocks 2 and 2: block 0 has free 3-2=1 and falls to 1, then block 1
    // has free 3 and stays 2.
    for (uint32_t k = 0; k < 6; ++k) SetBlock(m, subject, k, Block(m, subject, k));
  }
  BumpDataGeneration();
  return true;
}

uint32_t TProg::Teacher(uint32_t cls, uint32_t subject) const { return CellOf(cls, subject).teacher; }

void TProg::SetTeacher(uint32_t cls, uint32_t subject, uint32_t teacher) {
  // Each member of the group moves its own placed lessons; this does not consult CanChangeTeacher
  // itself.
  for (uint8_t m : Members(cls, subject).data) AssignTeacherOfClass(m, subject, teacher);
  BumpDataGeneration();
}

bool TProg::CanChangeTeacher(uint32_t teacher, uint32_t cls, uint32_t subject) const {
  // Only slots where the old teacher has the class and the class has the subject matter; there the
  // new teacher must be in the list, free and not forbidden.
  const bool newValid = teacher < Nauczle->Count();
  for (uint8_t m : Members(cls, subject).data) {
    const uint32_t old = CellOf(m, subject).teacher;
    // Members already with this teacher, or with no valid teacher, have nothing to move.
    if (old == teacher || old >= Nauczle->Count()) continue;
    const TDysp& from = (*Nauczle)[old].dysp;
    const TDysp& timetable = (*Oddzialy)[m].subjects;
    const uint32_t end = std::min(PeriodEnd(from), timetable.Size());
    for (uint32_t s = 0; s < end; ++s) {
      if (!from[s].items.Contains(m) || !timetable[s].items.Contains(uint8_t(subject))) continue;
      // Placed lessons cannot lose their teacher, nor go to one beyond the list.
      if (!newValid) return false;
      const TDysp& to = (*Nauczle)[teacher].dysp;
      if (s >= to.Size() || to[s].Count() != 0 || to[s].forbidden) return false;
    }
  }
  return true;
}

uint32_t TProg::Room(uint32_t cls, uint32_t subject) const { return CellOf(cls, subject).room; }

void TProg::SetRoom(uint32_t cls, uint32_t subject, uint32_t room) {
  // Unlike the getters, this checks the cell and ignores one that does not exist; it changes only
  // this class, not its group.
  if (!HasCell(cls, subject)) return;
  CellOf(cls, subject).room = AsIndexByte(room);
  BumpDataGeneration();
}

uint32_t TProg::Block(uint32_t cls, uint32_t subject, uint32_t k) const {
  // A k past the six blocks reads as a single lesson.
  return k < 6 ? CellOf(cls, subject).blocks[k] : 1;
}

void TProg::SetBlock(uint32_t cls, uint32_t subject, uint32_t k, uint32_t length) {
  if (k >= 6) return;
  const TUCharWektor group = Members(cls, subject);
  // Lengths 0 and 1 both mean a single lesson.
  int64_t l = length < 2 ? 1 : length;
  for (uint8_t m : group.data) {
    // Free room per member is hours minus placed lessons minus its other blocks longer than one,
    // and the smallest over the group wins. Example: hours 5, 1 placed, another block of 2 gives
    // free 2, so asking for 4 stores 2; free below 2 allows only 1.
    int64_t free =
        int64_t(Hours(m, subject)) - (int64_t(PlacedCount(m, subject)) + SumOtherBlocks(m, subject, k));
    if (free < 2) free = 1;
    l = std::min(l, free);
  }
  // All members get the same length, written even when it is unchanged.
  for (uint8_t m : group.data) CellOf(m, subject).blocks[k] = uint8_t(l);
  BumpDataGeneration();
}

uint32_t TProg::SumOtherBlocks(uint32_t cls, uint32_t subject, uint32_t k) const {
  const auto& b = CellOf(cls, subject).blocks;
  uint32_t sum = 0;
  // Blocks of length 1 are single lessons and are not added.
  for (uint32_t j = 0; j < b.size(); ++j)
    if (j != k && b[j] > 1) sum += b[j];
  return sum;
}

uint32_t TProg::CountBlocks(uint32_t cls, uint32_t subject) const {
  const auto& b = CellOf(cls, subject).blocks;
  return uint32_t(std::count_if(b.begin(), b.end(), [](uint8_t v) { return v > 1; }));
}

void TProg::ResetBlockOfLength(uint32_t length, uint32_t cls, uint32_t subject) {
  if (length < 2) return;  // a single lesson uses up no block
  const auto& b = CellOf(cls, subject).blocks;
  for (uint32_t k = 0; k < b.size(); ++k) {
    // Only the first block of that length is reset.
    if (b[k] == length) {
      SetBlock(cls, subject, k, 1);
      return;
    }
  }
}

uint32_t TProg::PlacedCount(uint32_t cls, uint32_t subject) const {
  const TDysp& d = (*Oddzialy)[cls].subjects;
  uint32_t n = 0;
  // Slots past the period or past the class's record are not counted.
  for (uint32_t s = 0, end = PeriodEnd(d); s < end; ++s) n += Occurrences(d[s].items, uint8_t(subject));
  return n;
}

uint32_t TProg::PlacedInDay(uint32_t cls, uint32_t subject, uint32_t day) const {
  // A day beyond the days gives 0; the day's slots are clamped to the class's record.
  if (day >= Dni->DayCount()) return 0;
  const TDysp& d = (*Oddzialy)[cls].subjects;
  const uint32_t first = Dni->firstSlot[day];
  const uint32_t end = std::min(first + Dni->HourCountOfDay(day), PeriodEnd(d));
  uint32_t n = 0;
  for (uint32_t s = first; s < end; ++s) n += Occurrences(d[s].items, uint8_t(subject));
  return n;
}

void TProg::PlacedCountsOfClass(uint32_t cls, std::vector<uint32_t>& perSubject) const {
  // The vector is refilled from zero at the subject count, so old contents never carry over; bytes
  // naming no subject are skipped.
  perSubject.assign(Przedmioty->Count(), 0);
  const TDysp& d = (*Oddzialy)[cls].subjects;
  for (uint32_t s = 0, end = PeriodEnd(d); s < end; ++s)
    for (uint8_t v : d[s].items.data)
      if (v < perSubject.size()) ++perSubject[v];
}

uint32_t TProg::ClassCurriculumHours(uint32_t cls) const {
  uint32_t sum = 0;
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p)
    if (HasCell(cls, p)) sum += Hours(cls, p);
  return sum;
}

uint32_t TProg::ClassPlacedHours(uint32_t cls) const {
  std::vector<uint32_t> perSubject;
  PlacedCountsOfClass(cls, perSubject);
  uint32_t sum = 0;
  for (uint32_t n : perSubject) sum += n;
  return sum;
}

uint32_t TProg::TotalCurriculumHours() const {
  uint32_t sum = 0;
  for (uint32_t c = 0; c < ClassCount(); ++c) sum += ClassCurriculumHours(c);
  return sum;
}

uint32_t TProg::TotalPlacedHours() const {
  uint32_t sum = 0;
  // One counting pass per class rather than one per subject.
  for (uint32_t c = 0; c < ClassCount(); ++c) sum += ClassPlacedHours(c);
  return sum;
}

void TProg::StartClassOrder(uint32_t subject, bool merge) {
  const uint32_t n = ClassCount();
  // Starts from every class in index order; with merge, each group is then reduced to one class
  // placed at the end.
  classOrder.SetIdentity(n);
  if (merge && subject < Przedmioty->Count()) {
    auto& order = classOrder.data;
    auto drop = [&order](uint8_t m) {
      auto it = std::find(order.begin(), order.end(), m);
      if (it != order.end()) order.erase(it);
    };
    for (const TUCharWektor& g : (*Przedmioty)[subject].groups.groups) {
      bool any = false;
      uint8_t best = 0;
      uint32_t bestHours = 0;
      for (uint8_t m : g.data) {
        if (!HasCell(m, subject)) continue;  // an empty or damaged group adds nothing
        const uint32_t h = Hours(m, subject);
        // The representative is the member with the most hours, the earlier member on ties; every
        // member with a cell leaves the order. Example: classes 0..3 and group {1,2} with hours 2
        // and 3 give order 0, 3, 2.
        if (!any || h > bestHours) {
          best = m;
          bestHours = h;
        }
        any = true;
        drop(m);
      }
      if (any) order.push_back(best);
    }
  }
  // NextClass walks the order from its start, so StartClassOrder must run before it.
  classOrder.StartIteration();
}

bool TProg::NextClass(uint32_t& cls) {
  uint8_t v;
  if (!classOrder.NextValue(v)) return false;
  cls = v;
  return true;
}

uint32_t TProg::TeacherSubjectHours(uint32_t teacher, uint32_t subject, bool merge) {
  StartClassOrder(subject, merge);
  uint32_t sum = 0;
  for (uint32_t c; NextClass(c);)
    if (HasCell(c, subject) && CellOf(c, subject).teacher == teacher) sum += Hours(c, subject);
  return sum;
}

uint32_t TProg::TeacherSubjectPlaced(uint32_t teacher, uint32_t subject, bool merge) {
  StartClassOrder(subject, merge);
  uint32_t sum = 0;
  for (uint32_t c; NextClass(c);)
    if (HasCell(c, subject) && CellOf(c, subject).teacher == teacher) sum += PlacedCount(c, subject);
  return sum;
}

uint32_t TProg::TeacherHours(uint32_t teacher, bool merge) {
  uint32_t sum = 0;
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p) sum += TeacherSubjectHours(teacher, p, merge);
  return sum;
}

uint32_t TProg::TeacherPlaced(uint32_t teacher, bool merge) {
  // The cache counts each class's slots at most once across all subjects instead of once per
  // subject.
  PlacedCache cache(ClassCount());
  uint32_t sum = 0;
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p) {
    StartClassOrder(p, merge);
    for (uint32_t c; NextClass(c);)
      if (HasCell(c, p) && CellOf(c, p).teacher == teacher) sum += cache.Get(*this, c, p);
  }
  return sum;
}

void TProg::TeacherSums(bool merge, std::vector<uint32_t>& hours, std::vector<uint32_t>& placed) {
  const uint32_t teachers = Nauczle->Count();
  hours.assign(teachers, 0);
  placed.assign(teachers, 0);
  PlacedCache cache(ClassCount());
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p) {
    StartClassOrder(p, merge);
    for (uint32_t c; NextClass(c);) {
      if (!HasCell(c, p)) continue;
      const uint32_t t = CellOf(c, p).teacher;
      // Cells with no teacher, or with one beyond the list, are skipped.
      if (t >= teachers) continue;
      hours[t] += Hours(c, p);
      placed[t] += cache.Get(*this, c, p);
    }
  }
}

void TProg::StartCellIteration() {
  // NextCell resumes from these two fields, subject by subject and class by class within each
  // subject.
  iterSubject = 0;
  iterClass = 0;
}

bool TProg::NextCell(uint32_t& teacher, uint32_t& cls, uint32_t& subject) {
  for (; iterSubject < Przedmioty->Count(); ++iterSubject, iterClass = 0) {
    for (; iterClass < ClassCount(); ++iterClass) {
      // Cells with zero hours, or missing from a short row, are skipped.
      if (!HasCell(iterClass, iterSubject) || CellOf(iterClass, iterSubject).hours == 0) continue;
      teacher = CellOf(iterClass, iterSubject).teacher;
      // The class index moves past the returned cell so the next call starts after it.
      cls = iterClass++;
      subject = iterSubject;
      return true;
    }
  }
  return false;
}

bool TProg::GroupConsistent(uint32_t subject, uint32_t group, uint32_t what) const {
  const TGrupaZesp& gz = (*Przedmioty)[subject].groups;
  if (group >= gz.GroupCount()) return true;
  const TUCharWektor& g = gz.groups[group];
  // A group with fewer than two members, or whose first member has no cell, counts as consistent.
  if (g.Size() < 2 || !HasCell(g[0], subject)) return true;
  const TOczkoProg& ref = CellOf(g[0], subject);
  for (uint32_t j = 1; j < g.Size(); ++j) {
    const uint8_t m = g[j];
    if (m == g[0] || !HasCell(m, subject)) continue;
    const TOczkoProg& c = CellOf(m, subject);
    // what selects the field: 0 compares hours, 1 the six block lengths and 2 the teacher; any
    // other value compares nothing.
    if (what == 0 && c.hours != ref.hours) return false;
    if (what == 1 && c.blocks != ref.blocks) return false;
    if (what == 2 && c.teacher != ref.teacher) return false;
  }
  return true;
}

bool TProg::AllGroupsSameHours(uint32_t subject) const {
  for (uint32_t g = 0; g < (*Przedmioty)[subject].groups.GroupCount(); ++g)
    if (!GroupConsistent(subject, g, 0)) return false;
  return true;
}

bool TProg::InGroup(uint32_t cls, uint32_t subject) const {
  TUCharWektor g;
  (*Przedmioty)[subject].groups.GroupOf(uint8_t(cls), g);
  // GroupOf always puts the class itself in the list, so two or more entries means the class
  // shares a group.
  return g.Size() >= 2;
}
