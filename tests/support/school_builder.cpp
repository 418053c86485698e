/*
 * Writes a test school straight into the global lists and prints every stored field back as text.
 * SetDays replaces the period and resizes each existing record, and new teachers, classes and
 * rooms are sized at creation, so Period may come before or after them. A lesson goes into the
 * class, teacher and room records. Curriculum cells go through CellToSet, which grows a subject's
 * row to the class count.
 */
#include "support/school_builder.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "data/text.h"

namespace {
// A record keeps at least one slot record even without a period, as TDysp does.
void FitToPeriod(TDysp& d) { d.slots.resize(std::max<uint32_t>(Dni->totalSlots, 1)); }

// Recompute runs before any resize because FitToPeriod and the lock resize read the totalSlots it
// derives. Hour labels return to default TGodz values, while slots kept by the resize keep their
// contents.
void SetDays(const std::vector<uint32_t>& hoursPerDay) {
  Dni->days.assign(hoursPerDay.size(), TDzien());
  for (size_t d = 0; d < hoursPerDay.size(); ++d) Dni->days[d].hours.assign(hoursPerDay[d], TGodz());
  Dni->Recompute();
  for (auto& t : Nauczle->items) FitToPeriod(t.dysp);
  for (auto& c : Oddzialy->items) {
    FitToPeriod(c.subjects);
    FitToPeriod(c.rooms);
    // Locks follow totalSlots exactly, without the minimum of one that slot records keep.
    c.lockedCells.data.resize(Dni->totalSlots);
  }
  for (auto& r : Sale->items) FitToPeriod(r.dysp);
}

// Key and elements are widened to int64_t so byte-sized values print as numbers: cursor 1, key 0,
// data {3, 7} prints {c1 k0: 3 7}.
template <typename T>
void DumpWektor(std::ostream& o, const BasicWektor<T>& w) {
  o << "{c" << w.cursor << " k" << int64_t(w.key) << ":";
  for (T v : w.data) o << ' ' << int64_t(v);
  o << '}';
}

// Slots that are neither forbidden nor hold anything are left out. A forbidden empty slot 4 still
// prints as [4 ban {c0 k0:}].
void DumpDysp(std::ostream& o, const TDysp& d) {
  o << " iter(" << d.iterSlot << ',' << d.iterEnd << ',' << int(d.iterItem) << ',' << int(d.iterFiltered)
    << ") buf";
  for (const auto& b : d.dayBuffer) DumpWektor(o, b);
  o << " slots " << d.slots.size() << ':';
  for (size_t s = 0; s < d.slots.size(); ++s) {
    const TPozycjaDysp& p = d.slots[s];
    if (!p.forbidden && p.items.data.empty() && p.items.cursor == 0 && p.items.key == 0) continue;
    o << " [" << s << (p.forbidden ? " ban " : " ");
    DumpWektor(o, p.items);
    o << ']';
  }
}

void DumpRetusz(std::ostream& o, const TNewRetusz& r) {
  o << " retusz(c" << r.texts.cursor << " k" << r.texts.searchKey << "):";
  for (const auto& e : r.texts.entries) o << " [" << e.key << " '" << e.text << "']";
}
}  // namespace

// Every day gets the same hours: Period(2, 3) passes {3, 3} to SetDays.
SchoolBuilder& SchoolBuilder::Period(uint32_t days, uint32_t hours) {
  SetDays(std::vector<uint32_t>(days, hours));
  return *this;
}

SchoolBuilder& SchoolBuilder::Period(std::initializer_list<uint32_t> hoursPerDay) {
  SetDays(std::vector<uint32_t>(hoursPerDay));
  return *this;
}

SchoolBuilder& SchoolBuilder::Period(const std::vector<uint32_t>& hoursPerDay) {
  SetDays(hoursPerDay);
  return *this;
}

// Labels are set from hour 0 on. Hours past the last label keep their labels, and extra labels
// throw std::out_of_range from at().
SchoolBuilder& SchoolBuilder::HourLabels(uint32_t d, std::initializer_list<const char*> labels) {
  uint32_t h = 0;
  for (const char* l : labels) Dni->days[d].hours.at(h++).label = PL(l);
  return *this;
}

// Sized for the current period; a later Period call resizes it with the rest.
SchoolBuilder& SchoolBuilder::Teacher(const char* surname, int32_t gapLimit) {
  TNaucz t;
  t.surname = PL(surname);
  t.gapLimit = gapLimit;
  FitToPeriod(t.dysp);
  Nauczle->items.push_back(std::move(t));
  return *this;
}

SchoolBuilder& SchoolBuilder::Class(const char* name) {
  TOddz c;
  c.name = PL(name);
  FitToPeriod(c.subjects);
  FitToPeriod(c.rooms);
  c.lockedCells.data.assign(Dni->totalSlots, 0);
  Oddzialy->items.push_back(std::move(c));
  return *this;
}

SchoolBuilder& SchoolBuilder::Room(const char* name) {
  TSala r;
  r.name = PL(name);
  FitToPeriod(r.dysp);
  Sale->items.push_back(std::move(r));
  return *this;
}

// The class's subject and room lists always get an entry, kNone included. Teacher and room records
// get the class index only when named. at() throws for a class, slot, teacher or room past its
// list; subject is not checked.
SchoolBuilder& SchoolBuilder::Lesson(uint32_t slot, uint8_t cls, uint8_t subject, uint8_t teacher, uint8_t room) {
  TOddz& c = Oddzialy->items.at(cls);
  c.subjects.slots.at(slot).items.Append(subject);
  c.rooms.slots.at(slot).items.Append(room);
  if (teacher != kNone) Nauczle->items.at(teacher).dysp.slots.at(slot).items.Append(cls);
  if (room != kNone) Sale->items.at(room).dysp.slots.at(slot).items.Append(cls);
  return *this;
}

// Bans only set the forbidden flag; lessons already in the slot stay.
SchoolBuilder& SchoolBuilder::TeacherBan(uint8_t teacher, uint32_t slot) {
  Nauczle->items.at(teacher).dysp.slots.at(slot).forbidden = 1;
  return *this;
}

SchoolBuilder& SchoolBuilder::ClassBan(uint8_t cls, uint32_t slot) {
  Oddzialy->items.at(cls).subjects.slots.at(slot).forbidden = 1;
  return *this;
}

SchoolBuilder& SchoolBuilder::RoomBan(uint8_t room, uint32_t slot) {
  Sale->items.at(room).dysp.slots.at(slot).forbidden = 1;
  return *this;
}

SchoolBuilder& SchoolBuilder::ClassLock(uint8_t cls, uint32_t slot) {
  Oddzialy->items.at(cls).lockedCells.data.at(slot) = 1;
  return *this;
}

namespace {
// Grows the row to the class count before indexing. A subject added before classes 0 and 1 has an
// empty row; Cell(1, 0, ...) grows it to two default cells and sets the second.
TOczkoProg& CellToSet(uint8_t cls, uint8_t subject) {
  auto& cells = Przedmioty->items.at(subject).row.cells;
  if (cells.size() < Oddzialy->Count()) cells.resize(Oddzialy->Count());
  return cells.at(cls);
}
}  // namespace

// One default cell per class existing now; later classes are covered by CellToSet.
SchoolBuilder& SchoolBuilder::Subject(const char* name, uint8_t splitWith) {
  TPrzedm p;
  p.name = PL(name);
  p.splitWith = splitWith;
  p.row.cells.assign(Oddzialy->Count(), TOczkoProg());
  Przedmioty->items.push_back(std::move(p));
  return *this;
}

SchoolBuilder& SchoolBuilder::Cell(uint8_t cls, uint8_t subject, uint8_t hours, uint8_t teacher, uint8_t room) {
  TOczkoProg& c = CellToSet(cls, subject);
  c.hours = hours;
  c.teacher = teacher;
  c.room = room;
  return *this;
}

SchoolBuilder& SchoolBuilder::Blocks(uint8_t cls, uint8_t subject, std::array<uint8_t, 6> blocks) {
  CellToSet(cls, subject).blocks = blocks;
  return *this;
}

SchoolBuilder& SchoolBuilder::Group(uint8_t subject, std::initializer_list<uint8_t> classes) {
  TUCharWektor g;
  for (uint8_t c : classes) g.Append(c);
  Przedmioty->items.at(subject).groups.groups.push_back(std::move(g));
  return *this;
}

// k indexes ownerKind and owner through at(), so a k past their size throws.
SchoolBuilder& SchoolBuilder::Reservation(uint8_t room, uint32_t k, uint8_t kind, uint8_t owner) {
  TSala& r = Sale->items.at(room);
  r.ownerKind.at(k) = kind;
  r.owner.at(k) = owner;
  return *this;
}

// Takes the cell's teacher and room as they stand, so an unset cell passes default TOczkoProg
// values.
SchoolBuilder& SchoolBuilder::Placed(uint32_t slot, uint8_t cls, uint8_t subject) {
  const TOczkoProg& c = CellToSet(cls, subject);
  return Lesson(slot, cls, subject, c.teacher, c.room);
}

uint32_t Slot(uint32_t d, uint32_t h) { return Dni->SlotIndex(d, h); }

// Prints the period, then teachers, classes, rooms and subjects in list order, then the curriculum
// state. Two dumps match only when every printed field does.
std::string SchoolDump() {
  std::ostringstream o;
  const TDni& p = *Dni;
  o << "period: total " << p.totalSlots << " longest " << p.longestDay << " start " << p.startDate.serial
    << " entered " << p.year << '-' << p.month << '-' << p.day << " dates " << int(p.showDates) << '\n';
  for (size_t d = 0; d < p.days.size(); ++d) {
    o << " day " << d << " colour " << p.days[d].colour << " first " << p.firstSlot[d] << ':';
    for (const TGodz& g : p.days[d].hours) o << " '" << g.label << "'";
    o << '\n';
  }
  o << " slots:";
  for (uint32_t s = 0; s < p.totalSlots; ++s) o << ' ' << p.slotDay[s] << '/' << int(p.slotHour[s]);
  o << '\n';
  for (uint32_t i = 0; i < Nauczle->Count(); ++i) {
    const TNaucz& t = (*Nauczle)[i];
    o << "teacher " << i << " '" << t.surname << "' '" << t.firstName << "' gaps " << t.gapLimit << " colour "
      << t.colour;
    DumpDysp(o, t.dysp);
    DumpRetusz(o, t.retusz);
    o << '\n';
  }
  for (uint32_t i = 0; i < Oddzialy->Count(); ++i) {
    const TOddz& c = (*Oddzialy)[i];
    o << "class " << i << " '" << c.name << "' colour " << c.colour << " subjects";
    DumpDysp(o, c.subjects);
    o << " rooms";
    DumpDysp(o, c.rooms);
    o << " locks";
    DumpWektor(o, c.lockedCells);
    DumpRetusz(o, c.retusz);
    o << '\n';
  }
  for (uint32_t i = 0; i < Sale->Count(); ++i) {
    const TSala& r = (*Sale)[i];
    o << "room " << i << " '" << r.name << "' colour " << r.colour << " owners";
    for (int k = 0; k < 3; ++k) o << ' ' << int(r.ownerKind[k]) << ':' << int(r.owner[k]);
    DumpDysp(o, r.dysp);
    DumpRetusz(o, r.retusz);
    o << '\n';
  }
  for (uint32_t i = 0; i < Przedmioty->Count(); ++i) {
    const TPrzedm& s = (*Przedmioty)[i];
    o << "subject " << i << " '" << s.name << "' colour " << s.colour << " split " << int(s.splitWith) << " cells";
    for (const TOczkoProg& c : s.row.cells) {
      o << " [" << int(c.hours) << " b";
      for (uint8_t b : c.blocks) o << int(b);
      o << " r" << int(c.room) << " t" << int(c.teacher) << ']';
    }
    o << " groups";
    for (const auto& g : s.groups.groups) DumpWektor(o, g);
    o << '\n';
  }
  o << "prog: iter " << int(Prog->iterClass) << ',' << int(Prog->iterSubject) << " order";
  DumpWektor(o, Prog->classOrder);
  o << " modified " << int(Prog->modified) << " version " << int(Prog->fileVersion) << '\n';
  return o.str();
}
