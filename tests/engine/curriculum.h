// Subjects, curriculum cells, groups and room reservations for the engine's
// tests, written straight into the records as a loaded file leaves them (the
// school builder gives the period, teachers, classes, rooms and lessons).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "data/limits.h"
#include "data/school.h"
#include "data/text.h"

// Appends a subject with one cell per current class; add the classes first.
inline uint8_t AddSubject(const char* name) {
  TPrzedm p;
  p.name = PL(name);
  p.row.cells.resize(Oddzialy->Count());
  Przedmioty->items.push_back(std::move(p));
  return uint8_t(Przedmioty->Count() - 1);
}

inline void Curriculum(uint8_t cls, uint8_t subject, uint8_t hours, uint8_t teacher, uint8_t room = kNone) {
  TOczkoProg& c = (*Przedmioty)[subject].row.cells.at(cls);
  c.hours = hours;
  c.teacher = teacher;
  c.room = room;
}

inline void Group(uint8_t subject, std::initializer_list<uint8_t> classes) {
  TUCharWektor g;
  for (uint8_t c : classes) g.Append(c);
  (*Przedmioty)[subject].groups.groups.push_back(g);
}

// Reservation j of the room: kind 0 teacher, 1 class, 2 subject.
inline void Reserve(uint8_t room, uint32_t j, uint8_t kind, uint8_t owner) {
  (*Sale)[room].ownerKind.at(j) = kind;
  (*Sale)[room].owner.at(j) = owner;
}
