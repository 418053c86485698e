// Texts of the core: CP1250 bytes in a std::string. Conversion to Unicode
// happens only where a text meets the screen or the clipboard.
#pragma once
#include <string>

using AnsiString = std::string;

// A literal written in UTF-8 in our sources, as CP1250 bytes.
AnsiString PL(const char* utf8);
