// A window's place in the data file's layout records, for every window the
// records keep (the main window too): applying and producing the bounds.
#pragma once
#include "data/trailer.h"

class QWidget;

// Frame position and client size. Applying keeps the size within what a
// screen can hold, so a damaged record cannot make a window vanish or
// explode; an empty rectangle says nothing about the size, and the window
// keeps its own.
void ApplyBounds(QWidget& window, const TBoundsRect& bounds);
TBoundsRect BoundsOf(const QWidget& window);

// Only the place of a window whose size is fixed; an empty rectangle was
// never a window's (a generated file carries one), and the window stays.
void ApplyPlace(QWidget& window, const TBoundsRect& bounds);
// The frame's rectangle, as a fixed window's record keeps it.
TBoundsRect FrameBoundsOf(const QWidget& window);
