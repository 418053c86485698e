// The cells of the plan's classes, of the teacher and room timetables and the
// slot labels the plan and the timetables share, built from the school's data
// and the plan's display options alone, so that any window (the availability
// window too) fills them without the plan and timetable windows. No toolkit here.
#pragma once
#include <cstdint>

#include "data/tekstoczka.h"
#include "data/text.h"
#include "data/trailer.h"

// The plan window's "Co widać?" ticks and its colour rule.
struct TTimetableView {
  bool showClass = true, showSubject = true, showTeacher = true, showRoom = true;
  enum TColourRule : uint8_t { NoColour, TeacherColour, ClassColour, SubjectColour, RoomColour };
  TColourRule colour = NoColour;
};

// The lessons of class cls at the slot, one strip each (at most 10), or the
// class's retouch note. A colour rule colours the cell only where its colour
// differs from the data-cell colour of the rule's data window, as
// dataWindowColour gives it; the class colour rule colours no class cell.
void ClassCellText(TTekstOczka& cell, uint8_t cls, uint32_t slot, const TTimetableView& view,
                   TColor (*dataWindowColour)(TrailerWindow));
// The lessons of teacher t at the slot, one strip per class of the teacher's
// slot list (at most 10), or the teacher's retouch note. An index that is no
// class, subject or room shows nothing of it: its strip stays empty or its
// line is left out, and it gives no colour.
void TeacherCellText(TTekstOczka& cell, uint8_t teacher, uint32_t slot, const TTimetableView& view);
// The same for room r: one strip per class of the room's slot list.
void RoomCellText(TTekstOczka& cell, uint8_t room, uint32_t slot, const TTimetableView& view);

// The label of a lesson slot: with dates the date, the full day name and the
// hour; else the hour number, the day's first three letters and the hour.
// Aqua unless the day's colour differs from daysWindowColour, the days
// window's data-cell colour. Nothing for a slot outside the period.
void SlotLabelCell(TTekstOczka& cell, uint32_t slot, TColor daysWindowColour);
// The label as the clipboard takes it: the day's first three letters and the hour.
AnsiString SlotLabelClipboard(uint32_t slot);
// The header colour of a teacher, class or room: aqua unless its own colour
// differs from its data window's data-cell colour.
TColor HeaderColour(TColor own, TColor dataWindowColour);
