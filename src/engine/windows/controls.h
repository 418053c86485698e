// What the engine's and the plan's forms share beyond the platform's
// controls: their place in the data file's layout records.
#pragma once
#include <QFont>
#include <QRect>

#include "data/trailer.h"
#include "platform/controls.h"

class QToolButton;
class QWidget;


// A window's place in the data file's layout records: its frame position and
// its size. Applying keeps the size within what a screen can hold, so a
// damaged record cannot make a window vanish or explode.
void ApplyBounds(QWidget& window, const TBoundsRect& bounds);
TBoundsRect BoundsOf(const QWidget& window);
