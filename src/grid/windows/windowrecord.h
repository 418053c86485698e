// A grid window's own record in the data file: its place and its grid's
// sizes, loaded and produced by one pair so every window treats it alike,
// and the grid colour its colour picker chooses, which the record keeps.
#pragma once
#include "data/trailer.h"

class QWidget;
class TCellEdi;
class TColorPicker;

// Places the window and sizes its grid from the record; a record no window
// produced changes nothing and gives false, so the window's own fit after
// it (its fixed columns, its school-sized rows) runs only when it gives true.
bool ApplyWindowRecord(QWidget& window, TCellEdi& grid, const TWindowLayout& layout);
TWindowLayout ProduceWindowRecord(const QWidget& window, const TCellEdi& grid);

// The picker's foreground colour becomes the grid's cell colour. The change is
// the window's record's; the window repaints itself, so its own flag is held
// while the notice goes out.
void ChooseGridColour(TCellEdi& grid, const TColorPicker& picker, bool& editing);
