// Builds a small school for a test in calls that read like the school:
//   SchoolBuilder().Period(5, 6).Teacher("Kowalski").Class("1a").Room("101")
//       .Lesson(Slot(0, 2), /*class*/ 0, /*subject*/ 0, /*teacher*/ 0, /*room*/ 0);
// Records are written straight into the global lists, as a loaded file would
// leave them; the operations under test are not used to build their own input.
// SchoolDump gives a text of every stored field, for before/after comparisons.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/limits.h"
#include "data/school.h"

class SchoolBuilder {
 public:
  // Replaces the days: `days` days of `hours` hours, or one entry per day.
  // Records that already exist are resized to the new period (empty slots).
  SchoolBuilder& Period(uint32_t days, uint32_t hours);
  SchoolBuilder& Period(std::initializer_list<uint32_t> hoursPerDay);
  SchoolBuilder& Period(const std::vector<uint32_t>& hoursPerDay);
  // Labels the hours of day d in order (UTF-8 literals).
  SchoolBuilder& HourLabels(uint32_t d, std::initializer_list<const char*> labels);

  // Appended at the end of their lists, sized for the current period.
  SchoolBuilder& Teacher(const char* surname, int32_t gapLimit = 0);
  SchoolBuilder& Class(const char* name);
  SchoolBuilder& Room(const char* name);

  // One lesson, recorded four times as a placement leaves it: the subject and
  // room in the class's records, the class in the teacher's and the room's.
  // kNone for the teacher or room leaves that record out (251 in the class's
  // room list for a lesson without a room).
  SchoolBuilder& Lesson(uint32_t slot, uint8_t cls, uint8_t subject, uint8_t teacher, uint8_t room = kNone);
  // Bans: the resource may not be used at that slot.
  SchoolBuilder& TeacherBan(uint8_t teacher, uint32_t slot);
  SchoolBuilder& ClassBan(uint8_t cls, uint32_t slot);
  SchoolBuilder& RoomBan(uint8_t room, uint32_t slot);
  SchoolBuilder& ClassLock(uint8_t cls, uint32_t slot);

  // Subjects and the curriculum. A subject is appended with one default cell
  // per class that exists; a row shorter than the class list grows to it when
  // one of its cells is set, so classes and subjects may come in any order.
  SchoolBuilder& Subject(const char* name, uint8_t splitWith = kNone);
  SchoolBuilder& Cell(uint8_t cls, uint8_t subject, uint8_t hours, uint8_t teacher = kNone,
                      uint8_t room = kNone);
  SchoolBuilder& Blocks(uint8_t cls, uint8_t subject, std::array<uint8_t, 6> blocks);
  // One more group of classes taught the subject together.
  SchoolBuilder& Group(uint8_t subject, std::initializer_list<uint8_t> classes);
  // Reservation k (0..2) of a room: kind 0 teacher, 1 class, 2 subject.
  SchoolBuilder& Reservation(uint8_t room, uint32_t k, uint8_t kind, uint8_t owner);
  // A lesson of the subject placed for the class with the teacher and room
  // its curriculum cell names, written into all four records as Lesson does.
  SchoolBuilder& Placed(uint32_t slot, uint8_t cls, uint8_t subject);
};

// Slot of hour h of day d in the current period (kNoHour when there is none).
uint32_t Slot(uint32_t d, uint32_t h);

// Every field of the period, teachers, classes, rooms, subjects and curriculum,
// one line per record, so that a refused operation can be shown to change nothing.
std::string SchoolDump();
