/*
 * Resizes a slot grid to slots plus a header row, giving new slot rows the default height.
 */
#include "plan/slotrows.h"

#include "grid/celledi_model.h"

void FitSlotRows(TCellEdiModel& grid, uint32_t slots) {
  const bool hadSlotRows = grid.Ily() > 1;
  grid.SetIly(int(slots) + 1);
  if (hadSlotRows) return;
  for (int y = 1; y < grid.Ily(); ++y) grid.SetRowHeight(y, grid.DefaultWysIo());
}
