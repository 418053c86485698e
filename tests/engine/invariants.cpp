// The invariants of the timetable and of the planning tables, checked from the
// records themselves and against a second, freshly prepared plan.
#include "invariants.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "data/school.h"
#include "engine/plan.h"

namespace {
// The teacher of a lesson: the curriculum cell's, when it is a real teacher.
uint32_t LessonTeacher(uint32_t cls, uint32_t subject) {
  // Returns kNone for a subject outside the subject list, a class outside that subject's row, or a
  // cell whose teacher is not below the teacher count, so no damaged cell ever indexes
  // teacherWant.
  if (subject >= Przedmioty->Count()) return kNone;
  const auto& cells = (*Przedmioty)[subject].row.cells;
  if (cls >= cells.size() || cells[cls].teacher >= Nauczle->Count()) return kNone;
  return cells[cls].teacher;
}

// Sorting lets records be compared whatever order lessons were appended in; duplicates stay, so a
// class listed twice still differs from the same class listed once.
std::vector<uint8_t> Sorted(const TUCharWektor& w) {
  std::vector<uint8_t> v = w.data;
  std::sort(v.begin(), v.end());
  return v;
}

// Example: {3, 0} prints as "{ 3 0 }", and an empty list as "{ }".
std::string Text(const std::vector<uint8_t>& v) {
  std::ostringstream o;
  o << '{';
  for (uint8_t x : v) o << ' ' << int(x);
  o << " }";
  return o.str();
}

// Because getline stops at the end, a trailing newline adds no empty last line, so both dumps
// split alike.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}
}  // namespace

std::string RecordInvariantViolations() {
  std::ostringstream o;
  // Works out from the classes' cells alone which classes each teacher and room should hold at
  // each slot, then compares that with the records themselves.
  const uint32_t S = Dni->totalSlots, C = Oddzialy->Count(), T = Nauczle->Count(), R = Sale->Count();
  std::vector<std::vector<TUCharWektor>> teacherWant(T, std::vector<TUCharWektor>(S));
  std::vector<std::vector<TUCharWektor>> roomWant(R, std::vector<TUCharWektor>(S));
  for (uint32_t k = 0; k < C; ++k) {
    const TOddz& c = (*Oddzialy)[k];
    for (uint32_t s = 0; s < S; ++s) {
      const TUCharWektor& subjects = c.subjects[s].items;
      const TUCharWektor& rooms = c.rooms[s].items;
      // A length mismatch is reported, yet the lessons are still counted below; the j <
      // rooms.Size() test keeps a short room list from being read past its end.
      if (subjects.Size() != rooms.Size())
        o << "class " << k << " slot " << s << ": subjects " << Text(subjects.data) << " rooms "
          << Text(rooms.data) << '\n';
      for (uint32_t j = 0; j < subjects.Size(); ++j) {
        const uint32_t t = LessonTeacher(k, subjects[j]);
        if (t != kNone) teacherWant[t][s].Append(uint8_t(k));
        // A room entry not below R, such as kNone for a lesson without a room, adds the lesson to
        // no room's record.
        if (j < rooms.Size() && rooms[j] < R) roomWant[rooms[j]][s].Append(uint8_t(k));
      }
    }
  }
  for (uint32_t t = 0; t < T; ++t)
    for (uint32_t s = 0; s < S; ++s) {
      // Compared as sorted lists, so a record holding {1 0} at a slot matches lessons {0 1}.
      const auto have = Sorted((*Nauczle)[t].dysp[s].items), want = Sorted(teacherWant[t][s]);
      if (have != want)
        o << "teacher " << t << " slot " << s << ": holds " << Text(have) << " lessons " << Text(want)
          << '\n';
    }
  for (uint32_t r = 0; r < R; ++r)
    for (uint32_t s = 0; s < S; ++s) {
      const auto have = Sorted((*Sale)[r].dysp[s].items), want = Sorted(roomWant[r][s]);
      if (have != want)
        o << "room " << r << " slot " << s << ": holds " << Text(have) << " lessons " << Text(want) << '\n';
    }
  return o.str();
}

// Writes one line per class, class-subject pair, teacher and room kind, so two plans can be
// compared line by line.
std::string PlanTablesText(const TPlan& p) {
  std::ostringstream o;
  const uint32_t C = p.ClassCount(), T = p.TeacherCount(), P = p.SubjectCount(), R = p.RoomCount(),
                 D = p.DayCount();
  o << "sizes " << C << ' ' << T << ' ' << P << ' ' << R << ' ' << D << " total " << p.totalHours << " left "
    << p.hoursLeft << " roomsMax " << int(p.usableRoomsMax) << '\n';
  for (uint32_t k = 0; k < C; ++k) {
    o << "class " << k << " req " << p.classHoursRequired[k] << " placed " << p.classHoursPlaced[k] << " max "
      << p.classDayMax[k] << " days";
    for (uint32_t d = 0; d < D; ++d) o << ' ' << p.ClassDayLessons(k, d);
    o << '\n';
    for (uint32_t s = 0; s < P; ++s) {
      o << "class " << k << " subject " << s << " placed " << p.ClassSubjectPlaced(k, s) << " rooms "
        << p.UsableRooms(k, s) << " group";
      for (uint8_t g : p.JointClasses(k, s).data) o << ' ' << int(g);
      o << " days ";
      for (uint32_t d = 0; d < D; ++d) o << (p.SubjectOnDay(k, s, d) ? '1' : '0');
      o << '\n';
    }
  }
  for (uint32_t t = 0; t < T; ++t) {
    o << "teacher " << t << " req " << p.teacherHoursRequired[t] << " placed " << p.teacherHoursPlaced[t]
      << " windows " << p.teacherWindows[t] << " max " << p.teacherDayMax[t] << " days";
    for (uint32_t d = 0; d < D; ++d) o << ' ' << p.TeacherDayLessons(t, d);
    o << '\n';
  }
  // Each room kind's row is as long as the matching count, taken in this order: teachers, classes,
  // subjects.
  const uint32_t sizes[] = {T, C, P};
  for (uint32_t kind = 0; kind < 3; ++kind)
    for (uint32_t r = 0; r < R; ++r) {
      o << "room " << r << " kind " << kind << ' ';
      for (uint32_t i = 0; i < sizes[kind]; ++i) o << (p.RoomAllows(IndexKind(kind), r, i) ? '1' : '0');
      o << '\n';
    }
  return o.str();
}

std::string PlanInvariantViolations(const TPlan& plan) {
  std::ostringstream o;
  o << RecordInvariantViolations();
  // A stale plan is reported, but its tables are still compared with the rebuild.
  if (!plan.IsFresh()) o << "tables stale\n";
  // One second plan for the whole run: it is large, and Prepare rebuilds all of it.
  static std::unique_ptr<TPlan> fresh = std::make_unique<TPlan>();
  fresh->Prepare();
  const std::vector<std::string> have = Lines(PlanTablesText(plan)), want = Lines(PlanTablesText(*fresh));
  // Running to the longer dump makes surplus lines of either side show up against "(none)", for
  // example one extra class line in the kept tables.
  for (size_t i = 0; i < std::max(have.size(), want.size()); ++i) {
    const std::string h = i < have.size() ? have[i] : "(none)", w = i < want.size() ? want[i] : "(none)";
    if (h != w) o << "table kept  " << h << "\ntable fresh " << w << '\n';
  }
  return o.str();
}
