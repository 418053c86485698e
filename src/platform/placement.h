// A window's place: its record in the data file (the main window's too) and
// the screen it must stay on. A window placed from a record, or shown at its
// designed position, is moved inside the screen's available area when it
// would leave it, so that its title bar can always be reached; as long as it
// stays where it was put, its record comes back as the file had it, so a
// file opened on a smaller screen is not rewritten by saving it.
#pragma once
#include <QRect>
#include <Qt>

#include "data/trailer.h"

class QWidget;

// The whole window, frame included. A window not yet framed takes its frame
// out of its inner area when it gets one, so it shows as large as the
// record says. Applying keeps the size within what a screen can hold, so a
// damaged record cannot make a window vanish or explode. An empty rectangle
// was never a window's (a generated file carries one): it changes nothing.
// A window of fixed size keeps it fixed at the size it is given.
void ApplyBounds(QWidget& window, const TBoundsRect& bounds);
TBoundsRect BoundsOf(const QWidget& window);
// Whether a layout record was ever produced by a window: one whose bounds
// are empty holds no sizes either, and the window keeps its own.
bool FromAWindow(const TWindowLayout& layout);

// Only the place of a window whose size is fixed.
void ApplyPlace(QWidget& window, const TBoundsRect& bounds);
// The frame's rectangle, as a fixed window's record keeps it; an unmoved
// window gives its record back whole.
TBoundsRect FrameBoundsOf(const QWidget& window);

// Changes a window's flags, which makes its native window anew, keeping it
// where it stands: Qt gives the new native window the old frame's corner,
// which it then places as if it were the inner area's, and reckons its
// frame from it until the window manager frames it again. The window, which
// the change hides, gets a new native window at its next showing.
void SetWindowFlagsInPlace(QWidget& window, Qt::WindowFlags flags);

// Moves a top-level window inside the available area of its screen (at
// its top-left corner when it is larger). Before the window system has
// given the window its frame, the title bar's height is estimated.
void KeepOnScreen(QWidget& window);
// The frame as KeepOnScreen reckons it.
QRect FrameOnScreen(const QWidget& window);
// From now on every top-level window is kept on its screen when it shows.
void KeepWindowsOnScreen();
// A window designed to open in the middle of the screen, frame and all.
void CentreOnScreen(QWidget& window);
// A window that opens in the middle of another one, kept on the screen.
void CentreOver(QWidget& window, const QWidget& over);
