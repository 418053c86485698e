/*
 * Builds the text and colour of one timetable cell for a class, teacher or room at a lesson slot,
 * and the slot labels, from the school's lists alone. Each builder checks its index and slot, lets
 * a retouch note replace the whole cell, and otherwise writes one strip per lesson or class up to
 * kMaxStrips. It joins the lines the view selects with CRLF, then colours the cell from the first
 * strip under the view's colour rule. Invalid indices leave lines out or strips empty instead of
 * failing.
 */
#include "plan/ttcells.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/school.h"
#include "engine/iterator.h"

namespace {
// Each check is false while its list does not exist, so every lookup below may rely on it.
bool ValidClass(uint32_t k) { return Oddzialy && k < Oddzialy->Count(); }
bool ValidSubject(uint32_t p) { return Przedmioty && p < Przedmioty->Count(); }
bool ValidTeacher(uint32_t t) { return Nauczle && t < Nauczle->Count(); }
bool ValidRoom(uint32_t r) { return Sale && r < Sale->Count(); }
bool ValidSlot(uint32_t m) { return Dni && m < Dni->totalSlots; }

// The list a slot record holds at m; empty when the record does not reach it
// (a record read from a file may be shorter than the period).
const std::vector<uint8_t>& ListAt(const TDysp& d, uint32_t m) {
  // Static, so the returned reference outlives the call.
  static const std::vector<uint8_t> none;
  return m < d.Size() ? d[m].items.data : none;
}
// kNone for an index past the list's end, such as a lesson with no room entry.
uint8_t At(const std::vector<uint8_t>& list, size_t i) { return i < list.size() ? list[i] : kNone; }

AnsiString Join(const std::vector<AnsiString>& lines) {
  AnsiString out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A separator only between lines: {"A", "B"} gives "A\r\nB", and a single line gets none.
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// A retouch note replaces the whole cell, on white.
bool NoteShown(TTekstOczka& cell, const TNewRetusz& notes, uint32_t m) {
  AnsiString note;
  // No note, or an empty one, leaves the cell to the lessons.
  if (!notes.GetText(note, m) || note.empty()) return false;
  cell.Text[0] = note;
  cell.Count = 1;
  cell.Color = kWhite;
  return true;
}

AnsiString HourLabel(uint32_t d, uint32_t h) {
  if (!Dni || d >= Dni->DayCount() || h >= Dni->days[d].HourCount()) return {};
  return Dni->days[d].hours[h].label;
}
}  // namespace

void ClassCellText(TTekstOczka& cell, uint8_t c, uint32_t m, const TTimetableView& view,
                   TColor (*dataWindowColour)(TrailerWindow)) {
  if (!ValidClass(c) || !ValidSlot(m)) return;
  const TOddz& cls = (*Oddzialy)[c];
  if (NoteShown(cell, cls.retusz, m)) return;
  const std::vector<uint8_t>& lessons = ListAt(cls.subjects, m);
  if (lessons.empty()) return;
  const std::vector<uint8_t>& rooms = ListAt(cls.rooms, m);
  // Strips beyond kMaxStrips are dropped; Count tells the grid how many were written.
  const size_t n = std::min<size_t>(lessons.size(), kMaxStrips);
  cell.Count = int32_t(n);
  for (size_t i = 0; i < n; ++i) {
    // Subject and room lists run in parallel: the room of lesson i is at position i.
    const uint8_t p = lessons[i], r = At(rooms, i);
    std::vector<AnsiString> lines;
    // A lesson whose subject no longer exists shows nothing of it.
    if (ValidSubject(p)) {
      if (view.showSubject) lines.push_back((*Przedmioty)[p].name);
      if (view.showTeacher) {
        // The teacher comes from the class and subject; "---" marks a subject with no valid
        // teacher.
        const uint8_t t = TPlanIterator::TeacherOf(c, p);
        lines.push_back(ValidTeacher(t) ? (*Nauczle)[t].surname : AnsiString("---"));
      }
    }
    // The room line does not depend on whether the subject is valid.
    if (view.showRoom && ValidRoom(r)) lines.push_back((*Sale)[r].name);
    cell.Text[i] = Join(lines);
  }
  // Only the first lesson colours the cell.
  const uint8_t p0 = lessons[0];
  if (!ValidSubject(p0)) return;
  switch (view.colour) {
    case TTimetableView::SubjectColour:
      // A colour equal to the data window's cell colour leaves the cell's colour as it was.
      if ((*Przedmioty)[p0].colour != dataWindowColour(TrailerWindow::ffprzedm))
        cell.Color = (*Przedmioty)[p0].colour;
      break;
    case TTimetableView::TeacherColour: {
      const uint8_t t0 = TPlanIterator::TeacherOf(c, p0);
      if (ValidTeacher(t0) && (*Nauczle)[t0].colour != dataWindowColour(TrailerWindow::ffnaucz))
        cell.Color = (*Nauczle)[t0].colour;
      break;
    }
    case TTimetableView::RoomColour: {
      const uint8_t r0 = At(rooms, 0);
      if (ValidRoom(r0) && (*Sale)[r0].colour != dataWindowColour(TrailerWindow::ffsale))
        cell.Color = (*Sale)[r0].colour;
      break;
    }
    // ClassColour and NoColour give a class cell no colour.
    default:
      break;
  }
}

void TeacherCellText(TTekstOczka& cell, uint8_t t, uint32_t m, const TTimetableView& view) {
  if (!ValidTeacher(t) || !ValidSlot(m)) return;
  const TNaucz& teacher = (*Nauczle)[t];
  if (NoteShown(cell, teacher.retusz, m)) return;
  const std::vector<uint8_t>& classes = ListAt(teacher.dysp, m);
  if (classes.empty()) return;
  const size_t n = std::min<size_t>(classes.size(), kMaxStrips);
  cell.Count = int32_t(n);
  // p0 is set only from strip 0; if that class is invalid or has no lesson of this teacher, the
  // cell gets no colour.
  uint8_t p0 = kNone;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t k = classes[i];
    // Skipped strips stay empty but still count in Count.
    if (!ValidClass(k)) continue;
    const TOddz& cls = (*Oddzialy)[k];
    const std::vector<uint8_t>& subjects = ListAt(cls.subjects, m);
    // The class's first lesson at the slot that this teacher teaches.
    const auto found = std::find_if(subjects.begin(), subjects.end(),
                                    [&](uint8_t p) { return TPlanIterator::TeacherOf(k, p) == t; });
    if (found == subjects.end()) continue;
    const uint8_t p = *found;
    if (i == 0) p0 = p;
    // The room at the same position as the teacher's lesson in the class's lists.
    const uint8_t r = At(ListAt(cls.rooms, m), size_t(found - subjects.begin()));
    std::vector<AnsiString> lines;
    if (view.showClass) lines.push_back(cls.name);
    if (view.showSubject) lines.push_back((*Przedmioty)[p].name);
    if (view.showRoom && ValidRoom(r)) lines.push_back((*Sale)[r].name);
    cell.Text[i] = Join(lines);
  }
  if (!ValidSubject(p0)) return;
  // classes[0] is a valid class here, because p0 is set only after strip 0 passed ValidClass.
  const TOddz& k0 = (*Oddzialy)[classes[0]];
  // The room colour is the class's first room at the slot, whichever of its
  // lessons is this teacher's.
  const uint8_t r0 = At(ListAt(k0.rooms, m), 0);
  switch (view.colour) {
    case TTimetableView::SubjectColour:
      cell.Color = (*Przedmioty)[p0].colour;
      break;
    case TTimetableView::ClassColour:
      cell.Color = k0.colour;
      break;
    case TTimetableView::RoomColour:
      if (ValidRoom(r0)) cell.Color = (*Sale)[r0].colour;
      break;
    default:
      break;
  }
}

void RoomCellText(TTekstOczka& cell, uint8_t r, uint32_t m, const TTimetableView& view) {
  if (!ValidRoom(r) || !ValidSlot(m)) return;
  const TSala& room = (*Sale)[r];
  if (NoteShown(cell, room.retusz, m)) return;
  const std::vector<uint8_t>& classes = ListAt(room.dysp, m);
  if (classes.empty()) return;
  const size_t n = std::min<size_t>(classes.size(), kMaxStrips);
  cell.Count = int32_t(n);
  uint8_t p0 = kNone, t0 = kNone;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t k = classes[i];
    if (!ValidClass(k)) continue;
    const TOddz& cls = (*Oddzialy)[k];
    // The class's lesson in this room: its position in the class's room list
    // names the subject beside it, when the subject list reaches it.
    const std::vector<uint8_t>& rooms = ListAt(cls.rooms, m);
    // The first position of this room in the class's room list decides the lesson.
    const auto found = std::find(rooms.begin(), rooms.end(), r);
    if (found == rooms.end()) continue;
    const uint8_t p = At(ListAt(cls.subjects, m), size_t(found - rooms.begin()));
    // A room entry with no valid subject beside it leaves its strip empty.
    if (!ValidSubject(p)) continue;
    const uint8_t t = TPlanIterator::TeacherOf(k, p);
    if (i == 0) {
      p0 = p;
      t0 = t;
    }
    std::vector<AnsiString> lines;
    if (view.showClass) lines.push_back(cls.name);
    if (view.showSubject) lines.push_back((*Przedmioty)[p].name);
    // A subject with no teacher in the class: the one-cell editor's sign.
    if (view.showTeacher) lines.push_back(ValidTeacher(t) ? (*Nauczle)[t].surname : AnsiString("---"));
    cell.Text[i] = Join(lines);
  }
  // No valid lesson in strip 0: the cell gets no colour.
  if (!ValidSubject(p0)) return;
  switch (view.colour) {
    case TTimetableView::SubjectColour:
      cell.Color = (*Przedmioty)[p0].colour;
      break;
    case TTimetableView::ClassColour:
      cell.Color = (*Oddzialy)[classes[0]].colour;
      break;
    case TTimetableView::TeacherColour:
      if (ValidTeacher(t0)) cell.Color = (*Nauczle)[t0].colour;
      break;
    default:
      break;
  }
}

void SlotLabelCell(TTekstOczka& cell, uint32_t m, TColor daysWindowColour) {
  if (!ValidSlot(m)) return;
  uint32_t d, h;
  // SlotDayHour splits the period-wide slot index into day and hour within the day.
  Dni->SlotDayHour(m, d, h);
  if (Dni->showDates)
    cell.Text[0] = Dni->DateText(d) + "\r" + Dni->DayName(d, 0) + "\r" + HourLabel(d, h);
  else
    cell.Text[0] = std::to_string(h + 1) + ". " + Dni->DayName(d, 3) + "\r" + HourLabel(d, h);
  // A day index outside the day list falls back to aqua.
  const TColor day = d < Dni->DayCount() ? Dni->days[d].colour : kAqua;
  cell.Color = HeaderColour(day, daysWindowColour);
}

AnsiString SlotLabelClipboard(uint32_t m) {
  if (!ValidSlot(m)) return {};
  uint32_t d, h;
  Dni->SlotDayHour(m, d, h);
  // One line, for example the short day name, a comma and the hour label.
  return Dni->DayName(d, 3) + ", " + HourLabel(d, h);
}

// A colour equal to the data window's cell colour shows as aqua; any other colour shows as itself.
TColor HeaderColour(TColor own, TColor dataWindowColour) { return own != dataWindowColour ? own : kAqua; }
