/*
 * Finds what one class still lacks and where a missing subject could go. Shortfall compares
 * curriculum hours with the engine's placed count. CollectMissingSubjects applies it to every
 * subject. CollectSubjectMarks narrows the engine to one class and subject, and marks each slot by
 * the flags of the best variant it returns.
 */
#include "engine/missing.h"

#include "data/limits.h"
#include "data/school.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "engine/wsad.h"

uint32_t Shortfall(uint8_t cls, uint8_t subject) {
  if (!Plan || !Prog || !Oddzialy || !Przedmioty) return 0;
  if (cls >= Oddzialy->Count() || subject >= Przedmioty->Count()) return 0;
  Plan->EnsureFresh();
  const uint32_t hours = Prog->Hours(cls, subject), placed = Plan->ClassSubjectPlaced(cls, subject);
  // With hours 4 and placed 5 the answer is 0 rather than an unsigned wrap.
  return hours > placed ? hours - placed : 0;
}

void CollectMissingSubjects(uint8_t cls, TUCharWektor& missing) {
  missing.data.clear();
  if (!Przedmioty) return;
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p)
    if (Shortfall(cls, uint8_t(p)) > 0) missing.Append(uint8_t(p));
}

void CollectSubjectMarks(uint8_t cls, uint8_t subject, TUCharWektor& marks) {
  const uint32_t slots = Dni ? Dni->totalSlots : 0;
  marks.data.assign(slots, kNoMark);
  if (!Plan || !Oddzialy || cls >= Oddzialy->Count()) return;
  Plan->EnsureFresh();
  Wsad.SetSingle(cls, subject, kNoHour);
  Wsad.BeginCells();
  TPlanOptions& options = PlanSettings.options;
  // Asked without a choice window; checked again afterwards, as the mode wants.
  options.szczegWOczku = false;
  uint32_t s;
  uint8_t k;
  while (Wsad.NextCell(s, k)) {
    Plan->strict = 0;  // candidates with warnings stay in the list
    ListaWariantow.Reset(0, 1);
    Plan->CollectVariants(s, k, kNone);
    uint32_t slot;
    uint8_t c, p, room, block, flags;
    // A cell with no variant, or a best slot outside the period, keeps kNoMark.
    if (ListaWariantow.ChooseBest(slot, c, p, room, block, flags) < 0 || slot >= slots) continue;
    marks[slot] = (flags & vfPrzebudowa) ? kMarkRebuilds : kMarkFits;
  }
  options.szczegWOczku = true;
}
