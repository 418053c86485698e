// The plan engine's tables: what every check and score of a candidate
// placement needs, derived from the school's data and the placed lessons so
// that each question is a lookup. The timetable itself stays in the slot
// records of the classes, teachers and rooms.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/limits.h"

class TPlanIterator;
struct TPozycjaMenuSal;

// What a batch operation did. count is what the batch returns: after a cancel
// in the manual choice it is 0 (the plan window's removal repeats until 0),
// although the cells done before the cancel stay changed; changed counts
// those, and cancelled says the batch stopped there.
struct TBatchOutcome {
  int count = 0;
  int changed = 0;
  bool cancelled = false;
};

// Freshness. The tables are only as good as their last Prepare, and the data
// windows stay open beside the plan. Every data operation bumps the school's
// data generation (DataGeneration, data/school.h); Prepare remembers the
// generation it was built from, and every entry point of the engine calls
// EnsureFresh first, so a deleted class or an added day can never make the
// engine read past a table. Code outside the data model that writes slot
// records directly (the plan window's bans, locks and retouch notes) must call
// BumpDataGeneration itself.
//
// The engine's own placement transaction is the exception: it keeps the
// tables in step lesson by lesson (the Note* updates below) and must not make
// them stale, or a batch would rebuild per cell. It does its writes inside a
// TPlan::OwnWrites scope: it still bumps the generation as every writer does,
// so other observers see the change, and when the outermost scope ends the
// tables, if they were fresh when it began, are declared fresh at the new
// generation. Only the engine's own, table-updating writes belong in the scope;
// a scope left by an exception leaves the tables stale.
//
// Counters. The data model's counters are bytes; here every count of hours or
// lessons is 32 bits wide (a long period easily places more than 255 lessons
// of a class), and the daily ceilings too. Per-day lesson counts stay bytes
// (at most 15 hours a day). The file format is not affected: none of this is
// stored.
//
// Reads outside a table. Every table is sized for 250 resources and indexed
// directly. The checked readers (RoomAllows, SubjectOnDay, JointClasses, the
// per-day and per-cell readers) answer false, 0 or an empty list for an index
// outside the table or beyond the sizes of the last Prepare; the plain fields
// are for callers that index below the current list sizes.
class TPlan {
 public:
  static constexpr uint32_t kKinds = 3;  // room reservations: IndexKind Teacher, Class, Subject
  using RoomBits = std::bitset<kMaxItems>;
  using DayBits = std::bitset<kMaxDays>;

  // The tables, in this order. Per-resource arrays are indexed by the
  // resource's index; only entries below the list sizes of the last Prepare
  // mean anything.
  TUCharWektor blockLengths;               // scratch of the variant generation
  std::vector<TUCharWektor> jointClasses;  // [cls * 250 + subject]: the class first, then its group
  std::array<std::array<RoomBits, kMaxItems>, kKinds> roomAllowed;  // [kind][room], bit = resource
  std::array<uint32_t, kMaxItems> teacherWindows{};
  std::array<uint32_t, kMaxItems> teacherHoursRequired{};
  std::array<uint32_t, kMaxItems> teacherHoursPlaced{};
  TUCharTablica teacherDayLessons;  // cell (teacher, day)
  std::array<uint32_t, kMaxItems> teacherDayMax{};
  std::vector<std::array<uint32_t, kMaxItems>> classSubjectPlaced;  // [cls][subject]
  std::array<uint32_t, kMaxItems> classHoursRequired{};
  std::array<uint32_t, kMaxItems> classHoursPlaced{};
  TUCharTablica classDayLessons;  // cell (cls, day)
  std::array<uint32_t, kMaxItems> classDayMax{};
  std::vector<DayBits> subjectDays;  // [cls * 250 + subject], bit = day; days beyond DayCount() stay clear
  TUCharTablica usableRooms;         // cell (cls, subject)
  uint8_t usableRoomsMax = 0;
  uint32_t totalHours = 0;
  // Signed: a file may hold more lessons than its curriculum asks for, and the
  // difference must not wrap to a huge number of hours still to place.
  int64_t hoursLeft = 0;
  uint8_t strict = 0;  // 1 = automatic choice: a candidate with any warning flag is dropped

  TPlan();
  ~TPlan();
  TPlan(const TPlan&) = delete;
  TPlan& operator=(const TPlan&) = delete;

  // ---- rebuilding

  // Rebuilds every table from the data and the placed lessons.
  void Prepare();
  // Whether the tables were built from the data as they are now.
  bool IsFresh() const;
  // Prepare when the data changed since the last Prepare. Every entry point
  // of the engine starts with it.
  void EnsureFresh();
  uint64_t PreparedGeneration() const { return preparedGeneration_; }

  // The engine's own writes (see above). Scopes nest.
  class OwnWrites {
   public:
    explicit OwnWrites(TPlan& plan);
    ~OwnWrites();
    OwnWrites(const OwnWrites&) = delete;
    OwnWrites& operator=(const OwnWrites&) = delete;

   private:
    TPlan& plan_;
    int exceptions_;
  };

  // ---- queries

  // The room's three permission sets become all clear.
  void ClearRoomPermissions(uint8_t room);
  // Rooms that admit the teacher, the class and the subject at once.
  int CountRoomsFor(uint8_t teacher, uint8_t cls, uint8_t subject) const;
  // Appends the real teacher of (class, subject) for each class of the list,
  // in order (once each when unique); the output is not emptied first.
  // Answers the number of classes in the list.
  int CollectTeachers(uint8_t subject, const TUCharWektor& classes, TUCharWektor& teachers,
                      bool unique) const;
  // A position within the class's cell at the slot made concrete: 251 the
  // place after the last lesson, 252 the last lesson (0 in an empty cell),
  // any other value cut to the number of lessons.
  uint8_t ResolveIndex(uint32_t slot, uint8_t cls, uint8_t index) const;
  // The lesson at that position: its subject and room, or 251 and 251.
  void GetLessonAt(uint32_t slot, uint8_t cls, uint8_t index, uint8_t& subject, uint8_t& room) const;

  // ---- checked readers

  bool RoomAllows(IndexKind kind, uint32_t room, uint32_t resource) const {
    const size_t k = size_t(kind);
    return k < kKinds && room < kMaxItems && resource < kMaxItems && roomAllowed[k][room][resource];
  }
  bool SubjectOnDay(uint32_t cls, uint32_t subject, uint32_t day) const {
    return cls < kMaxItems && subject < kMaxItems && day < days_ &&
           subjectDays[cls * kMaxItems + subject][day];
  }
  void SetSubjectOnDay(uint32_t cls, uint32_t subject, uint32_t day, bool on);  // ignored outside
  const TUCharWektor& JointClasses(uint32_t cls, uint32_t subject) const;
  uint32_t ClassSubjectPlaced(uint32_t cls, uint32_t subject) const {
    return cls < kMaxItems && subject < kMaxItems ? classSubjectPlaced[cls][subject] : 0;
  }
  uint32_t ClassDayLessons(uint32_t cls, uint32_t day) const;
  uint32_t TeacherDayLessons(uint32_t teacher, uint32_t day) const;
  uint32_t UsableRooms(uint32_t cls, uint32_t subject) const;

  // The list sizes the tables were built for.
  uint32_t ClassCount() const { return classes_; }
  uint32_t TeacherCount() const { return teachers_; }
  uint32_t SubjectCount() const { return subjects_; }
  uint32_t RoomCount() const { return rooms_; }
  uint32_t DayCount() const { return days_; }

  // ---- updates of the placement transaction, one lesson at a time

  // A lesson of class cls and subject at the slot has just been written into
  // (or removed from) the class's and the teacher's slot records; teacher is
  // the teacher of (cls, subject), kNone when there is none. Counters never go
  // below 0.
  void NoteLessonWritten(uint8_t cls, uint8_t teacher, uint8_t subject, uint32_t slot);
  void NoteLessonRemoved(uint8_t cls, uint8_t teacher, uint8_t subject, uint32_t slot);
  // The teacher's windows of one day went from before to after.
  void NoteTeacherWindows(uint8_t teacher, uint32_t before, uint32_t after);

  // ---- batch operations over the scope of batch work (Wsad), batch.cpp

  // Each walks the scope's cells slot by slot and, within a slot, class by
  // class, fills ListaWariantow for the cell, lets it choose and applies the
  // choice. index is the position within the cell: 251 append (insert), 252
  // the last lesson (rooms, removal), or a position. The result counts the
  // lesson positions changed; 0 after a cancel (see TBatchOutcome).
  int InsertBatch(uint8_t index, TBatchOutcome* outcome = nullptr);
  int AssignRoomsBatch(uint8_t index, TBatchOutcome* outcome = nullptr);
  int RemoveBatch(uint8_t index, TBatchOutcome* outcome = nullptr);
  // Every candidate of one cell, scored or rejected, with rooms when wanted;
  // the caller resets the list first.
  void CollectVariants(uint32_t slot, uint8_t cls, uint8_t index);

  // The scoring steps of CollectVariants. group is a joint group (the class
  // first), teachers a list from CollectTeachers; flags collect VariantFlag
  // bits.
  void CollectBlockLengths(uint32_t slot, uint8_t subject, const TUCharWektor& group);
  bool BlockFits(uint32_t slot, uint8_t length, uint8_t cls, uint8_t subject);
  int ScoreClassDay(uint32_t slot, uint32_t day, uint8_t length, uint8_t subject, const TUCharWektor& group,
                    uint8_t& flags) const;
  int ScoreTeacherDay(uint32_t day, uint8_t length, const TUCharWektor& teachers, uint8_t& flags) const;
  int ScoreIterator(TPlanIterator& it, uint8_t& flags, uint8_t& written, uint8_t& removed);
  void CollectRoomVariants(TPlanIterator& it, uint32_t slot, uint8_t cls, uint8_t subject, uint8_t length,
                           uint8_t index);

 private:
  uint64_t preparedGeneration_ = 0;  // 0: never prepared
  int ownWritesDepth_ = 0;
  bool ownWritesFresh_ = false;
  uint32_t classes_ = 0, teachers_ = 0, subjects_ = 0, rooms_ = 0, days_ = 0;
  TUCharWektor groupTeachers_;  // scratch of CollectVariants, kept for the next cell
  // roomAllowed turned round, [kind][resource], bit = room: the rooms a
  // transaction's classes, teachers and subject all admit are a few word
  // operations. Kept with roomAllowed by Prepare and ClearRoomPermissions.
  std::array<std::array<RoomBits, kMaxItems>, kKinds> roomsAdmitting_;
  RoomBits reservingRooms_;  // rooms with a reservation of any kind, whatever its owner
  // The rooms taken or banned at a slot, for the candidates of one cell: valid
  // while the data generation it was read at holds (every write bumps it).
  struct BusyRooms {
    uint64_t generation = 0;
    uint32_t slot = 0;
    RoomBits taken, banned;  // holding a lesson; banned there
  };
  std::array<BusyRooms, kMaxHoursPerDay> busyRooms_;
  const BusyRooms& BusyRoomsAt(uint32_t slot);
  RoomBits ScopeRooms() const;  // the scope's rooms as a set
  // ScoreIterator when every warning drops the candidate and no rejection is
  // listed: -2 for a candidate it would forbid or flag, else the same sum.
  int ScoreIteratorQuietly(TPlanIterator& it, uint8_t& written, uint8_t& removed);
  std::vector<TPozycjaMenuSal> roomRows_;  // scratch of CollectRoomVariants
  void CollectRoomVariants(TPlanIterator& it, uint8_t cls, uint8_t subject, const RoomBits& scope);

  void RecountDay(uint8_t cls, uint8_t teacher, uint32_t slot);
};

// The engine of the running program: created after the curriculum and before
// the automaton's job list, recreated with them by the new-school command.
// The data model cannot create it (it knows no engine), so the main window
// calls these next to CreateDataObjects and DestroyDataObjects.
extern TPlan* Plan;
void CreatePlan();
void DestroyPlan();
