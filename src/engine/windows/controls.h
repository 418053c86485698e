// Small controls the engine's and the plan's forms share: the speed button
// with a named glyph, the toggle among them, and the forms' font.
#pragma once
#include <QFont>
#include <QRect>

#include "data/trailer.h"

class QToolButton;
class QWidget;

// A flat button that never takes the focus, its hint and glyph by name
// (UTF-8 hint, glyph from resources/glyphs).
QToolButton* MakeSpeedButton(QWidget* parent, const QRect& place, const char* hint, const char* glyph);
// The forms' font: "MS Sans Serif" 11 pixels high, or the nearest there is.
QFont FormFont();

// A window's place in the data file's layout records: its frame position and
// its size. Applying keeps the size within what a screen can hold, so a
// damaged record cannot make a window vanish or explode.
void ApplyBounds(QWidget& window, const TBoundsRect& bounds);
TBoundsRect BoundsOf(const QWidget& window);
