// The lessons a class still lacks and where one of its missing subjects could
// go: the engine is asked once per slot, stopping at the first usable
// candidate, and nothing is placed.
#pragma once
#include <cstdint>

#include "data/containers.h"

// A slot's mark for the subject.
enum : uint8_t {
  kNoMark = 0,
  kMarkRebuilds = 1,  // it fits only by rebuilding lessons of another class
  kMarkFits = 2,
};

// Curriculum hours minus lessons placed; 0 when over-placed or outside the lists.
uint32_t Shortfall(uint8_t cls, uint8_t subject);
// The class's subjects with a shortfall, ascending; empty outside the lists.
void CollectMissingSubjects(uint8_t cls, TUCharWektor& missing);
// One mark per slot of the period. The scope becomes that class and subject
// at every slot and stays so, and "Pokazuj szczegóły w każdym oczku" ends
// checked whatever it was: a placement made next from the plan goes through
// the manual choice and offers that subject only.
void CollectSubjectMarks(uint8_t cls, uint8_t subject, TUCharWektor& marks);
