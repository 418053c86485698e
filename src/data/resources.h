// Teachers, classes and rooms: the three resource lists, each record carrying
// its slot records (bans and placed lessons) and retouch texts.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/dysp.h"

class TNaucz {
 public:
  AnsiString surname;
  AnsiString firstName;
  int32_t gapLimit = 0;
  TColor colour = kYellow;
  TDysp dysp;  // items: classes taught at the slot
  TNewRetusz retusz;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TOddz {
 public:
  AnsiString name;
  TColor colour = kYellow;
  TDysp subjects;  // items: subjects placed at the slot
  TDysp rooms;     // position for position, the rooms of those lessons (251 = none)
  TUCharWektor lockedCells;  // one byte per slot; 1 = locked
  TNewRetusz retusz;
  TOddz();
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TSala {
 public:
  AnsiString name;
  TColor colour = kYellow;
  std::array<uint8_t, 3> owner{kNone, kNone, kNone};
  std::array<uint8_t, 3> ownerKind{kNone, kNone, kNone};  // IndexKind Teacher, Class or Subject as a byte
  TDysp dysp;  // items: classes with a lesson in the room at the slot
  TNewRetusz retusz;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

// The lists hold their records by value, at most 250 each.
template <typename R>
class TResourceList {
 public:
  std::vector<R> items;
  uint32_t Count() const { return uint32_t(items.size()); }
  R& operator[](uint32_t i) { return items[i]; }
  const R& operator[](uint32_t i) const { return items[i]; }
};

class TNauczle : public TResourceList<TNaucz> {
 public:
  void InsertTeacher(uint32_t i);  // error 11
  void DeleteTeacher(uint32_t i);  // errors 12, 13
  void CheckNotInPlan(uint32_t i) const;  // error 13
  void ClearPlan();
  void InsertSlot(uint32_t s);
  void DeleteSlot(uint32_t s);
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TOddzialy : public TResourceList<TOddz> {
 public:
  void InsertClass(uint32_t i);  // error 17
  void DeleteClass(uint32_t i);  // errors 18, 19
  void CheckNotInPlan(uint32_t i) const;  // error 19
  void ClearPlan();
  void InsertSlot(uint32_t s);
  void DeleteSlot(uint32_t s);
  void InsertLockedSlot(uint32_t s);
  void DeleteLockedSlot(uint32_t s);
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TSale : public TResourceList<TSala> {
 public:
  void InsertRoom(uint32_t i);  // error 26
  void DeleteRoom(uint32_t i);  // errors 27, 28
  void CheckNotInPlan(uint32_t i) const;  // error 28
  void ClearPlan();
  void InsertSlot(uint32_t s);
  void DeleteSlot(uint32_t s);
  void RenumberOwnersOnInsert(uint32_t i, IndexKind kind);
  void RenumberOwnersOnDelete(uint32_t i, IndexKind kind);
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};
