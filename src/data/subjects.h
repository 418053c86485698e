// Subjects with their curriculum rows, groups of classes taught together and
// partner subjects; TProg, the curriculum and assignment operations.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/limits.h"

class TOczkoProg {
 public:
  uint8_t hours = 0;
  std::array<uint8_t, 6> blocks{1, 1, 1, 1, 1, 1};
  uint8_t room = kNone;
  uint8_t teacher = kNone;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
  bool operator==(const TOczkoProg&) const = default;
};

// One cell per class; never gives up its last cell.
class TProgWiersz {
 public:
  std::vector<TOczkoProg> cells;
  TProgWiersz();  // one default cell per current class
  bool InsertCell(uint32_t j);
  bool DeleteCell(uint32_t j);
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TGrupaZesp {
 public:
  std::vector<TUCharWektor> groups;
  uint32_t GroupCount() const { return uint32_t(groups.size()); }
  void GroupOf(uint8_t cls, TUCharWektor& list) const;
  void RenumberOnClassInsert(uint8_t i);
  void RenumberOnClassDelete(uint8_t i);
  // Drops every group left with fewer than 2 members, keeping the others in order.
  void Normalize();
  void Clear();
  void AddGroup();
  void AddToLastGroup(uint8_t cls);  // nothing when there is no group
  void DropLastGroupIfSmall();
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TPrzedm {
 public:
  AnsiString name;
  TColor colour = kYellow;
  uint8_t splitWith = kNone;
  TProgWiersz row;
  TGrupaZesp groups;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TPrzedmioty {
 public:
  std::vector<TPrzedm> items;
  uint32_t Count() const { return uint32_t(items.size()); }
  TPrzedm& operator[](uint32_t i) { return items[i]; }
  const TPrzedm& operator[](uint32_t i) const { return items[i]; }
  void InsertSubject(uint32_t i);  // error 22
  void DeleteSubject(uint32_t i);  // errors 23, 24
  void CheckNotInPlan(uint32_t i) const;  // error 24
  uint8_t ClassWithSubjectAt(uint32_t subject, uint32_t slot) const;
  void InsertClassColumn(uint32_t j);
  void DeleteClassColumn(uint32_t j);
  void ClearPlan() {}
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TProg {
 public:
  uint8_t iterClass = 0;
  uint8_t iterSubject = 0;
  TUCharWektor classOrder;
  uint8_t modified = 0;
  int8_t fileVersion = 0;

  uint32_t Hours(uint32_t cls, uint32_t subject) const;
  // Refuses (answers false, changes nothing) when a member class of the group
  // already has more placed lessons than the new hours.
  bool SetHours(uint32_t cls, uint32_t subject, uint32_t hours);
  uint32_t Teacher(uint32_t cls, uint32_t subject) const;
  void SetTeacher(uint32_t cls, uint32_t subject, uint32_t teacher);
  bool CanChangeTeacher(uint32_t teacher, uint32_t cls, uint32_t subject) const;
  uint32_t Room(uint32_t cls, uint32_t subject) const;
  void SetRoom(uint32_t cls, uint32_t subject, uint32_t room);
  uint32_t Block(uint32_t cls, uint32_t subject, uint32_t k) const;
  void SetBlock(uint32_t cls, uint32_t subject, uint32_t k, uint32_t length);
  uint32_t SumOtherBlocks(uint32_t cls, uint32_t subject, uint32_t k) const;
  uint32_t CountBlocks(uint32_t cls, uint32_t subject) const;
  void ResetBlockOfLength(uint32_t length, uint32_t cls, uint32_t subject);
  uint32_t PlacedCount(uint32_t cls, uint32_t subject) const;
  uint32_t PlacedInDay(uint32_t cls, uint32_t subject, uint32_t day) const;
  // One pass over the class's slot records: placed lessons per subject.
  void PlacedCountsOfClass(uint32_t cls, std::vector<uint32_t>& perSubject) const;
  uint32_t ClassCurriculumHours(uint32_t cls) const;
  uint32_t ClassPlacedHours(uint32_t cls) const;
  uint32_t TotalCurriculumHours() const;
  uint32_t TotalPlacedHours() const;
  void StartClassOrder(uint32_t subject, bool merge);
  bool NextClass(uint32_t& cls);
  uint32_t TeacherSubjectHours(uint32_t teacher, uint32_t subject, bool merge);
  uint32_t TeacherSubjectPlaced(uint32_t teacher, uint32_t subject, bool merge);
  uint32_t TeacherHours(uint32_t teacher, bool merge);
  uint32_t TeacherPlaced(uint32_t teacher, bool merge);
  // TeacherHours and TeacherPlaced of every teacher of the list at once, with
  // one pass over each class's slots for the whole table.
  void TeacherSums(bool merge, std::vector<uint32_t>& hours, std::vector<uint32_t>& placed);
  void StartCellIteration();
  bool NextCell(uint32_t& teacher, uint32_t& cls, uint32_t& subject);
  bool GroupConsistent(uint32_t subject, uint32_t group, uint32_t what) const;
  bool AllGroupsSameHours(uint32_t subject) const;
  bool InGroup(uint32_t cls, uint32_t subject) const;
};
