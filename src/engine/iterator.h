// One placement transaction: the new lesson positions of a block and the
// lessons they displace, the checks and scores of the transaction against the
// data, the placed lessons and the plan options, and the three ways of
// applying it (insert, change rooms, remove). Applying keeps the slot records
// of classes, teachers and rooms and the tables of Plan in step, lesson by
// lesson, without making the tables stale.
#pragma once
#include <cstdint>
#include <vector>

#include "data/limits.h"

// One entry of the transaction's lists: a lesson position of a class at the
// slot startSlot + offset.
struct TPlanIteratorPoz {
  uint8_t cls;
  uint8_t position;  // within the class's cell
  uint8_t offset;    // slot offset within the block

  // Greater positions first, so erasing in this order never shifts a
  // position still to be erased.
  bool operator<(const TPlanIteratorPoz& o) const { return position > o.position; }
  bool operator==(const TPlanIteratorPoz& o) const = default;
};

// Reads the global data objects, Plan (its joint groups, tables and strict
// flag) and PlanSettings.options; reports rejections into ListaWariantow with
// score -1. Nothing is written before Apply, ApplyRoom or RemoveExisting.
//
// A lesson's teacher is the teacher of its (class, subject) curriculum cell.
// Where that is no real teacher (251, or an index past the list), the
// transaction leaves every teacher's records alone: it neither reads nor
// writes them. The variant generation does not offer such a lesson at all
// (GroupTeachersReal), but lessons already in a file can be removed and given
// rooms.
class TPlanIterator {
 public:
  enum : int { kInsert = 0, kRoomChange = 1, kRemove = 2 };

  uint32_t cursor = 0;
  std::vector<TPlanIteratorPoz> removals;    // sorted, greater position first
  std::vector<TPlanIteratorPoz> insertions;  // in the order added
  uint32_t removalCount = 0;
  uint32_t insertionCount = 0;
  uint32_t startSlot = 0;
  uint8_t classIndex = 0;
  uint8_t subjectIndex = 0;   // 251 in removal mode
  uint8_t pairedSubject = 0;  // the subject's split partner, or 251
  uint8_t roomIndex = 0;      // written with the new lessons; 251 none (so is a room outside the list)
  uint8_t blockLength = 0;
  uint8_t cellIndex = 0;  // 251 append, 252 the last lesson, else a position

  // mode kInsert: a block of `block` slots of the subject for the class and its
  // joint group; kRoomChange: the lesson at `index` with its group gets `room`;
  // kRemove: the lesson at `index` with its group goes. Reads only.
  TPlanIterator(int mode, uint32_t slot, uint8_t cls, uint8_t subject, uint8_t room, uint8_t block,
                uint8_t index);
  // The lists go back to a pool when the transaction ends: a batch builds one
  // transaction per candidate, and the next one reuses their storage.
  ~TPlanIterator();
  TPlanIterator(const TPlanIterator&) = default;
  TPlanIterator& operator=(const TPlanIterator&) = default;

  int Mode() const { return mode_; }

  void Reset() { cursor = 0; }
  // The removal at the cursor: the subject and room stored at its position
  // now (251 when the position is past the list) and their teacher.
  bool NextExisting(uint32_t& slot, uint8_t& teacher, uint8_t& cls, uint8_t& subject, uint8_t& room,
                    uint8_t& position);
  // The insertion at the cursor with the teacher of (class, subjectIndex).
  bool NextNew(uint32_t& slot, uint8_t& teacher, uint8_t& cls, uint8_t& position);

  // The checks: -2 forbidden (the reason reported unless said otherwise),
  // -1 allowed with a warning, 0 or more a score. Each starts from cursor 0.
  int CheckTeacherClassFree();             // bans (codes 1, 0) and occupancy; -1: displaces elsewhere
  int CheckRoomFree(uint8_t room);         // codes 14, 13; 1 per position
  int ScoreRoomPermissions(uint8_t room);  // codes 16, 15, 17
  int CheckLocks();                        // code 12
  int ScoreJoin(uint8_t& flags);           // flags 8 and 4; -2 unreported when nothing lacks the subject
  bool PairedSubjectElsewhere(uint8_t cls, uint8_t teacher) const;
  int ScoreWindows();  // codes 5, 4, 7, 6; -1: a class gap while gaps are allowed
  // The four checks in their fixed order: joins, locks, gaps (a warning adds
  // flag 64), occupancy (a warning adds flag 1). -2 at the first that forbids.
  int ScoreChecks(uint8_t& flags);

  // Applying; each answers the number of list entries processed.
  int Apply();                // removals, then the new lessons with roomIndex
  int ApplyRoom();            // room change: twice the lessons changed
  int RemoveExisting();       // only the removals
  int RemoveExistingRooms();  // the listed lessons leave their rooms' records

  // What the new positions ask of a room, for scoring every room of the list
  // against one transaction: the distinct (class, teacher) pairs and the
  // distinct slot offsets, in the order they first occur, each with the
  // number of new positions it stands for. Built once, on the first call;
  // the lists do not change after construction.
  struct RoomDemand {
    uint8_t cls, teacher;  // teacher 251: none
    uint32_t count;
  };
  struct SlotDemand {
    uint32_t offset, count;
  };
  void BuildRoomDemand();
  const std::vector<RoomDemand>& DemandPairs() const { return demandPairs_; }
  const std::vector<SlotDemand>& DemandSlots() const { return demandSlots_; }
  // Points of the room's reservations for a resource: 3, 2 or 1 for the
  // first, second or third naming it with that kind, else 0.
  static int ReservationPoints(uint8_t room, IndexKind kind, uint8_t owner);

  // The lesson's teacher: the real teacher of the curriculum cell, else 251.
  static uint8_t TeacherOf(uint8_t cls, uint8_t subject);
  // Every class of the joint group of (cls, subject) has a real teacher for
  // it. The variant generation drops a candidate silently when not.
  static bool GroupTeachersReal(uint8_t cls, uint8_t subject);

 private:
  int mode_;

  bool demandBuilt_ = false;
  std::vector<RoomDemand> demandPairs_;
  std::vector<SlotDemand> demandSlots_;

  uint32_t SlotOf(const TPlanIteratorPoz& p) const { return startSlot + p.offset; }
  void AddNewAt(uint8_t offset, uint8_t cls);
  void CollectExisting(uint8_t offset, uint8_t cls);
  void CollectExistingAsNew(uint8_t offset, uint8_t cls);
  // The lesson at `position` of the class's cell with its joint group.
  void CollectLessonAt(uint8_t offset, uint8_t cls, uint8_t position, bool asNew);
  void AddExisting(uint8_t cls, uint8_t position, uint8_t offset);
  void AddNew(uint8_t cls, uint8_t position, uint8_t offset);
  void Finish();
  void Report(uint32_t slot, uint8_t cls, uint8_t subject, uint8_t block, int code, bool withCounts) const;
};
