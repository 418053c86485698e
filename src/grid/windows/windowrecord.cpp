/*
 * Helpers that every grid window shares for its record: applying a stored place and grid layout,
 * producing a record from the live window, and turning a colour-picker click into the grid's cell
 * colour.
 */
#include "grid/windows/windowrecord.h"

#include "data/notify.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "platform/colorpicker.h"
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

void ChooseGridColour(TCellEdi& grid, const TColorPicker& picker, bool& editing) {
  const TColor colour = TPaletteColor(picker.ForegroundIndex()).Color;
  // editing stays held while the counted WindowRecord scope's notice goes out.
  TOwnEdit own(editing);
  TEditScope edit(TChange::WindowRecord, TEditScope::Counted);
  grid.SetOczkoKolor(colour);
  grid.RefreshAll();
}
