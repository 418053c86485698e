#include "grid/windows/windowrecord.h"

#include "grid/windows/celledi.h"
#include "platform/placement.h"

bool ApplyWindowRecord(QWidget& window, TCellEdi& grid, const TWindowLayout& layout) {
  if (!FromAWindow(layout)) return false;
  ApplyBounds(window, layout.bounds);
  grid.ApplyLayout(layout.grid);
  return true;
}

TWindowLayout ProduceWindowRecord(const QWidget& window, const TCellEdi& grid) {
  TWindowLayout layout;
  layout.bounds = BoundsOf(window);
  layout.grid = grid.ProduceLayout();
  return layout;
}
