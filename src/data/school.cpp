/*
 * Owns the live data objects in one TSchoolData and mirrors each into a global raw pointer that
 * the rest of the program reads. CreateDataObjects tears down any existing set first and then
 * builds the objects one by one. ReplaceDataObjects swaps a whole set in and hands back the
 * previous one. Every change bumps one shared generation counter so that readers can tell their
 * tables are stale. This includes a slot insertion or deletion fanned out to teachers, classes and
 * rooms.
 */
#include "data/school.h"

#include <memory>

TDni* Dni = nullptr;
TNauczle* Nauczle = nullptr;
TOddzialy* Oddzialy = nullptr;
TPrzedmioty* Przedmioty = nullptr;
TSale* Sale = nullptr;
TProg* Prog = nullptr;
TAutomat* Automat = nullptr;

namespace {
TSchoolData g_owned;
// Starts at 1 and is only ever increased, by BumpDataGeneration.
uint64_t g_generation = 1;
}  // namespace

void DestroyDataObjects() {
  // Reverse order of creation.
  g_owned.automat.reset();
  g_owned.prog.reset();
  g_owned.sale.reset();
  g_owned.przedmioty.reset();
  g_owned.oddzialy.reset();
  g_owned.nauczle.reset();
  g_owned.dni.reset();
  // The globals are cleared only after every owned object is gone, so none is left pointing at a
  // destroyed object.
  Dni = nullptr;
  Nauczle = nullptr;
  Oddzialy = nullptr;
  Przedmioty = nullptr;
  Sale = nullptr;
  Prog = nullptr;
  Automat = nullptr;
  BumpDataGeneration();
}

void CreateDataObjects() {
  // Tearing down first means repeated calls never leave two sets alive; the generation is bumped
  // once by the teardown and once more below.
  DestroyDataObjects();
  g_owned.dni = std::make_unique<TDni>();
  Dni = g_owned.dni.get();
  g_owned.nauczle = std::make_unique<TNauczle>();
  Nauczle = g_owned.nauczle.get();
  g_owned.oddzialy = std::make_unique<TOddzialy>();
  Oddzialy = g_owned.oddzialy.get();
  g_owned.przedmioty = std::make_unique<TPrzedmioty>();
  Przedmioty = g_owned.przedmioty.get();
  g_owned.sale = std::make_unique<TSale>();
  Sale = g_owned.sale.get();
  g_owned.prog = std::make_unique<TProg>();
  Prog = g_owned.prog.get();
  g_owned.automat = std::make_unique<TAutomat>();
  Automat = g_owned.automat.get();
  BumpDataGeneration();
}

std::unique_ptr<TSchoolData> ReplaceDataObjects(std::unique_ptr<TSchoolData> set) {
  // The live set is moved out before the new one moves in; when nothing was live, its members are
  // null.
  auto previous = std::make_unique<TSchoolData>(std::move(g_owned));
  // After this move the caller's set holds only null members and is dropped when the parameter
  // goes out of scope.
  g_owned = std::move(*set);
  Dni = g_owned.dni.get();
  Nauczle = g_owned.nauczle.get();
  Oddzialy = g_owned.oddzialy.get();
  Przedmioty = g_owned.przedmioty.get();
  Sale = g_owned.sale.get();
  Prog = g_owned.prog.get();
  Automat = g_owned.automat.get();
  BumpDataGeneration();
  return previous;
}

uint64_t DataGeneration() { return g_generation; }
void BumpDataGeneration() { ++g_generation; }

void FanOutInsertSlot(uint32_t s) {
  Nauczle->InsertSlot(s);
  Oddzialy->InsertSlot(s);
  // Classes take the slot twice: once in their slot records and once in their lock bytes.
  Oddzialy->InsertLockedSlot(s);
  Sale->InsertSlot(s);
  BumpDataGeneration();
}

void FanOutDeleteSlot(uint32_t s) {
  Nauczle->DeleteSlot(s);
  Oddzialy->DeleteSlot(s);
  Oddzialy->DeleteLockedSlot(s);
  Sale->DeleteSlot(s);
  BumpDataGeneration();
}
