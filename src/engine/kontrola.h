// The data check's checks over the school's data, the timetable in the slot
// records and the engine's tables, with the repairs they make on the way, and
// the run of all 24 rows that the data check window shows. Each check returns
// true when it passed and names the item it reports: the first offender, or
// for the repairing walks the last one repaired.
#pragma once
#include <array>
#include <cstdint>

#include "data/limits.h"
#include "data/text.h"

class TPlan;

constexpr int kCheckRows = 24;

// The result of one run, row by row: a failed row without a failure text
// keeps "?".
struct TCheckResults {
  std::array<uint8_t, kCheckRows> passed{};
  std::array<AnsiString, kCheckRows> results;

  TCheckResults() { Reset(); }
  // Every text "?", every flag 0.
  void Reset();
};

// What the run tells its window: where it may let pending window events
// through (painting only), and each row as it finishes.
class ICheckProgress {
 public:
  virtual ~ICheckProgress() = default;
  virtual void LetPaintingThrough() = 0;
  virtual void RowDone(int row) = 0;
};

// The name of row `row` (the window's first column).
AnsiString CheckRowName(int row);

// Rebuilds the tables, then runs the 24 rows in order. Answers true when a row
// counted as a repair; those rows (and only those) mark the data modified.
// The whole run is one edit: the school's data changes it repairs bump the
// data generation, so the engine rebuilds before its next use.
bool RunChecks(TPlan& plan, TCheckResults& out, ICheckProgress* progress = nullptr);
// The 24 rows over the tables as they stand (RunChecks after its rebuild).
bool RunCheckRows(TPlan& plan, TCheckResults& out, ICheckProgress* progress = nullptr);
// One row: its check, its text and flag in `out`; answers whether it counted
// as a repair.
bool RunCheckRow(int row, TPlan& plan, TCheckResults& out);

// Every curriculum cell with hours has a valid teacher; otherwise false with
// the class and subject of the first cell without one (subject by subject,
// class by class). Moves the curriculum's cell iteration.
bool CheckAssignmentFilled(uint8_t& cls, uint8_t& subject);

// The same walk over cells with a valid teacher: some room admits teacher,
// class and subject at once (first that none does). The usable-room counts of
// the cells before it are refreshed on the way.
bool CheckRoomsCompatible(TPlan& plan, uint8_t& teacher, uint8_t& cls, uint8_t& subject);
// test 0 weekly hours, 1 block entries, 2 teacher: the first group of a
// subject whose member classes differ in it.
bool CheckGroups(uint8_t& subject, uint8_t& group, uint32_t test);

// The repairing walks (last offender). Rows 11 to 17 compare the tables with
// what the data give and overwrite what differs; row 11 also raises a gap
// limit below the teacher's windows.
bool CheckTeacherGaps(TPlan& plan, uint8_t& teacher);
bool CheckTeacherSums(TPlan& plan, uint8_t& teacher);
bool CheckClassSums(TPlan& plan, uint8_t& cls);
bool CheckClassSubjectSums(TPlan& plan, uint8_t& cls, uint8_t& subject);
bool CheckDayMarkers(TPlan& plan, uint8_t& cls, uint8_t& subject, uint8_t& day);
bool CheckClassDayCounts(TPlan& plan, uint8_t& cls, uint8_t& day);
bool CheckTeacherDayCounts(TPlan& plan, uint8_t& teacher, uint8_t& day);

// The lessons still to place need a day each, a block counting once: more of
// them than days without the subject fails (last). Repairs nothing.
bool CheckSpread(const TPlan& plan, uint8_t& cls, uint8_t& subject);
// Blocks longer than the hours still to place (last). Repairs nothing.
bool CheckBlockSize(uint8_t& cls, uint8_t& subject);

// The slot-list repairs, each inside an edit scope of its own.
// A banned slot that holds lessons loses its ban; the last such is a teacher's,
// a class's or a room's.
bool CheckBans(IndexKind& kind, uint8_t& index, int32_t& slot);
// The classes' room lists against the rooms' class lists. A room value
// outside the room list becomes 251 where it stands; a class index outside the
// class list leaves a room's list. `room` is 251 where no room can be named.
bool CheckRooms(uint8_t& cls, uint8_t& room, int32_t& slot);
// A teacher's entries for classes that have no lesson of the teacher there
// (or are no class) are removed.
bool CheckEntriesVsAssignment(uint8_t& cls, uint8_t& teacher, int32_t& slot);
// Retouch notes of classes, teachers and rooms; always true.
bool CountRetusze(int32_t& classes, int32_t& teachers, int32_t& rooms);
