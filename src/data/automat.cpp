// The automaton window's scope column: the sizes of a job's five lists, red
// when one of them is empty, green when each covers its whole list.
#include "data/automat.h"

#include <string>

#include "data/school.h"

void TAuto::FillListRow(TTekstOczka& cell) const {
  const uint32_t sizes[5] = {classes.Size(), slots.Size(), teachers.Size(), subjects.Size(), rooms.Size()};
  bool anyEmpty = false;
  for (uint32_t n : sizes) anyEmpty = anyEmpty || n == 0;
  if (anyEmpty) {
    cell.Color = kRed;
  } else {
    const uint32_t whole[5] = {Oddzialy->Count(), Dni->totalSlots, Nauczle->Count(), Przedmioty->Count(),
                               Sale->Count()};
    bool all = true;
    for (int i = 0; i < 5; ++i) all = all && sizes[i] == whole[i];
    if (all) cell.Color = kGreen;
  }
  cell.Count = 5;
  for (int i = 0; i < 5; ++i) cell.Text[size_t(i)] = std::to_string(sizes[i]);
}
