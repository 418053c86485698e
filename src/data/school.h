// The school's global data objects, created and destroyed in one place, and
// the two fan-out points through which every per-slot structure and every
// stored index follows an insertion or deletion.
#pragma once
#include <cstdint>
#include <memory>

#include "data/automat.h"
#include "data/period.h"
#include "data/resources.h"
#include "data/subjects.h"

extern TDni* Dni;
extern TNauczle* Nauczle;
extern TOddzialy* Oddzialy;
extern TPrzedmioty* Przedmioty;
extern TSale* Sale;
extern TProg* Prog;
extern TAutomat* Automat;

// Creates the data objects in their order (days, teachers, classes, subjects,
// rooms, curriculum, job list), replacing any that exist.
void CreateDataObjects();
void DestroyDataObjects();

// A complete set of the data objects, owned together. The loader reads a file
// into a set of its own and puts it in place only when the whole file was
// read, so a failed load leaves the school exactly as it was.
struct TSchoolData {
  std::unique_ptr<TDni> dni;
  std::unique_ptr<TNauczle> nauczle;
  std::unique_ptr<TOddzialy> oddzialy;
  std::unique_ptr<TPrzedmioty> przedmioty;
  std::unique_ptr<TSale> sale;
  std::unique_ptr<TProg> prog;
  std::unique_ptr<TAutomat> automat;
};

// Puts a complete set (every member non-null) in place of the live objects and
// hands back the set that was live (its members null when there was none).
std::unique_ptr<TSchoolData> ReplaceDataObjects(std::unique_ptr<TSchoolData> set);

// Bumped by every data operation; the engine rebuilds its tables when they are
// older than the data.
uint64_t DataGeneration();
void BumpDataGeneration();

// Slot s becomes or stops being a lesson slot: every teacher, both records of
// every class, every class's lock bytes and every room, in that order.
void FanOutInsertSlot(uint32_t s);
void FanOutDeleteSlot(uint32_t s);

// Stored indexes of one kind (data/limits.h) follow an insertion or deletion at i.
void RenumberOnInsert(IndexKind kind, uint8_t i);
void RenumberOnDelete(IndexKind kind, uint8_t i);
