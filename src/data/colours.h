// The named colours of the system, as the files store a colour (0x00BBGGRR).
#pragma once
#include <cstdint>

using TColor = uint32_t;

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;  // the bright green (clLime's value)
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kAqua = 0xFFFF00;
constexpr TColor kFuchsia = 0xFF00FF;
constexpr TColor kGray = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
