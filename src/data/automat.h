// The automaton's job list: saved scopes of batch work with a name, a colour,
// a save-after flag and the count of the last run.
#pragma once
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/tekstoczka.h"

class TAuto {
 public:
  AnsiString name;
  TUCharWektor classes, slots, teachers, subjects, rooms;
  uint32_t entered = 0;
  uint8_t saveToDisk = 0;
  TColor colour = kYellow;
  void FillListRow(TTekstOczka& cell) const;
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};

class TAutomat {
 public:
  std::vector<TAuto> items;
  uint32_t Count() const { return uint32_t(items.size()); }
  TAuto& operator[](uint32_t i) { return items[i]; }
  const TAuto& operator[](uint32_t i) const { return items[i]; }
  void Insert(uint32_t i) { items.insert(items.begin() + i, TAuto()); }
  void Delete(uint32_t i) { items.erase(items.begin() + i); }
  void Read(TStream& s, int kind);
  void Write(TStream& s) const;
};
