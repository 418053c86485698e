// Strip geometry and the column labels of a grid without column headers.
#include "grid/cellpaint.h"

namespace {
// Limits v to lo..hi; a cell count of 0 becomes 1.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

int StripCount(const TTekstOczka& cell) { return Clamp(cell.Count, 1, kMaxStrips); }

std::array<TStripBox, kMaxStrips> StripBoxes(const TRect& cell, int count) {
  count = Clamp(count, 1, kMaxStrips);
  std::array<TStripBox, kMaxStrips> boxes{};
  // Integer division leaves the remainder pixels unused at the right. Width 50 with 3 strips gives
  // w = 16, with text at 2..14, 18..30 and 34..46.
  int w = cell.Width() / count;
  for (int i = 0; i < count; ++i) {
    int xi = cell.Left + i * w;
    boxes[size_t(i)] = {{xi + 2, cell.Top, xi + w - 2, cell.Bottom}, i == 0 ? -1 : xi};
  }
  return boxes;
}

AnsiString ColumnLabel(int dataCol) {
  int q = dataCol / 26, r = dataCol % 26;
  AnsiString s(2, ' ');
  // Letters are counted from 'A'. Column 0 gives " A", 25 gives " Z", 26 gives "AA" and 27 gives
  // "AB".
  if (q != 0) s[0] = static_cast<char>(64 + q);
  s[1] = static_cast<char>(65 + r);
  return s;
}
