// What painting one cell means, worked out without a canvas: the cell's
// content as its window filled it, the colours chosen for it, the rectangles
// of its text strips and the marks around them. The widget (on screen) and
// the printer carry the plan out on their canvas.
#pragma once
#include <array>
#include <optional>

#include "data/tekstoczka.h"
#include "grid/gridstate.h"

// Strips a painter honours: a count from a window's handler or a file outside
// 1..10 is taken as the nearest of them.
int StripCount(const TTekstOczka& cell);

struct TStripBox {
  TRect text;      // where the strip's text goes
  int separatorX;  // x of the line before the strip; -1 for the first strip
};
// The side-by-side strips of a cell rectangle: each (width div count) wide,
// its text 2 pixels in from both of its edges.
std::array<TStripBox, kMaxStrips> StripBoxes(const TRect& cell, int count);

// The two-character label of a data column in a grid without column headers.
AnsiString ColumnLabel(int dataCol);

struct TCellPlan {
  TTekstOczka content{0, Lewo};
  int strips = 1;
  std::array<TStripBox, kMaxStrips> boxes{};
  std::optional<TColor> background;  // none: the cell is not filled
  std::optional<TColor> textColor;   // none: the canvas keeps its font colour
  bool selected = false;
  bool markHook = false;     // raise OnGrafOczko after the text
  bool cornerMarks = false;  // the three squares of a corner that opens the options
  std::array<TRect, 3> squares{};
};

constexpr std::array<TColor, 3> kCornerSquareColors = {0x0000FF, 0x008000, 0xFF0000};
