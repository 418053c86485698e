// The 16 colours the colour grids of the windows offer, in the order of the
// 16-colour picker, with their HTML text; and the resolution of the
// system colour numbers that files may carry.
#pragma once
#include <array>
#include <cstdint>

#include "data/limits.h"
#include "data/text.h"

constexpr int kPaletteSize = 16;
extern const std::array<TColor, kPaletteSize> kPalette;

// A system colour (0x80000000 | index) as its value in the classic scheme;
// any other value unchanged.
TColor ColorToRGB(TColor c);

class TPaletteColor {
 public:
  int32_t Index = -1;  // 0..15, -1 for a colour outside the palette
  TColor Color = 0;

  // The colour of a palette index; an index outside 0..15 gives index -1 and black.
  explicit TPaletteColor(int index);
  // The palette entry equal to a colour (the last that matches), Index -1 when none.
  explicit TPaletteColor(TColor color);
  static TPaletteColor FromIndex(int index) { return TPaletteColor(index); }
  static TPaletteColor FromColor(TColor color) { return TPaletteColor(color); }

  void Next();
  void Previous();
  // "#RRGGBB", red first.
  AnsiString HtmlText() const;
};
