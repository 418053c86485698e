// Key codes and modifier sets as the grid's events carry them: the Windows
// virtual-key numbers the windows compare against (Insert 45, Delete 46,
// F5 116, letters by their upper-case code), and the shift set of a key or
// mouse press.
#pragma once
#include <cstdint>

namespace vk {
constexpr unsigned Back = 8;
constexpr unsigned Tab = 9;
constexpr unsigned Return = 13;
constexpr unsigned Shift = 16;
constexpr unsigned Control = 17;
constexpr unsigned Menu = 18;  // Alt
constexpr unsigned Escape = 27;
constexpr unsigned Space = 32;
constexpr unsigned Prior = 33;  // Page Up
constexpr unsigned Next = 34;   // Page Down
constexpr unsigned End = 35;
constexpr unsigned Home = 36;
constexpr unsigned Left = 37;
constexpr unsigned Up = 38;
constexpr unsigned Right = 39;
constexpr unsigned Down = 40;
constexpr unsigned Insert = 45;
constexpr unsigned Delete = 46;
constexpr unsigned Numpad0 = 96;
constexpr unsigned Multiply = 106;
constexpr unsigned Add = 107;
constexpr unsigned Subtract = 109;
constexpr unsigned Decimal = 110;
constexpr unsigned Divide = 111;
constexpr unsigned F1 = 112;
constexpr unsigned F5 = 116;
constexpr unsigned F12 = 123;
constexpr unsigned OemPlus = 187;
constexpr unsigned OemComma = 188;
constexpr unsigned OemMinus = 189;
constexpr unsigned OemPeriod = 190;
}  // namespace vk

// Shift, Alt and Ctrl, the mouse buttons held, and a double click.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

// Mouse buttons as the events number them; 0 means a key.
constexpr int kButtonNone = 0;
constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 3;
