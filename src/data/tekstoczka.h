// The content of one grid cell as a window (or a data record) fills it:
// 1..10 side-by-side strips, each with its justification, two border widths
// and a background colour. Built fresh for every cell; the grid keeps none.
#pragma once
#include <array>
#include <cstdint>

#include "data/limits.h"
#include "data/text.h"

enum TJustTyp : uint8_t { Lewo = 0, Centralnie = 1, Prawo = 2 };

constexpr int kMaxStrips = 10;

struct TTekstOczka {
  int32_t Count = 1;
  std::array<TJustTyp, kMaxStrips> Just;
  std::array<AnsiString, kMaxStrips> Text;
  uint8_t LeftBorder = 0;
  uint8_t TopBorder = 0;
  TColor Color;

  TTekstOczka(TColor color, TJustTyp just) : Color(color) { Just.fill(just); }
};
