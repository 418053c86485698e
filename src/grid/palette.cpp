// The palette and the colour resolution behind it.
#include "grid/palette.h"

#include <cstdio>

const std::array<TColor, kPaletteSize> kPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

namespace {
// The classic scheme's values of the 25 system colours, as 0x00BBGGRR.
constexpr TColor kSystemColors[] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
    0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF,
};
}  // namespace

TColor ColorToRGB(TColor c) {
  // A system colour has 0x80 in its top byte and its index in the low byte; an index past the 25
  // entries gives black.
  if ((c & 0xFF000000u) == 0x80000000u) {
    TColor i = c & 0xFFu;
    return i < sizeof kSystemColors / sizeof kSystemColors[0] ? kSystemColors[i] : 0x000000;
  }
  return c & 0x00FFFFFFu;
}

TPaletteColor::TPaletteColor(int index) {
  if (index >= 0 && index < kPaletteSize) {
    Index = index;
    Color = kPalette[size_t(index)];
  }
}

// Color keeps the value as given, system colour included, while only its resolved RGB is compared;
// each later match overwrites Index.
TPaletteColor::TPaletteColor(TColor color) : Color(color) {
  TColor rgb = ColorToRGB(color);
  for (int i = 0; i < kPaletteSize; ++i)
    if (kPalette[size_t(i)] == rgb) Index = i;
}

void TPaletteColor::Next() {
  // From -1 the next colour is index 0; from 15 it wraps to 0.
  Index = (Index + 1) % kPaletteSize;
  Color = kPalette[size_t(Index)];
}

void TPaletteColor::Previous() {
  // Adding kPaletteSize keeps the operand non-negative: 0 goes to 15, and -1 to 14.
  Index = (Index + kPaletteSize - 1) % kPaletteSize;
  Color = kPalette[size_t(Index)];
}

AnsiString TPaletteColor::HtmlText() const {
  TColor rgb = ColorToRGB(Color);
  char buf[8];
  // Red is the low byte, so the bytes are written low to high: 0x0000FF gives "#FF0000", and the 8
  // bytes hold the seven characters and the terminator.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", unsigned(rgb & 0xFF), unsigned((rgb >> 8) & 0xFF),
                unsigned((rgb >> 16) & 0xFF));
  return buf;
}
