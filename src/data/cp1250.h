// CP1250 <-> UTF-8, the one conversion between the core's bytes and Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace cp1250 {
// The Unicode code point of a CP1250 byte (the five undefined bytes keep their C1 point).
char32_t ToUnicode(unsigned char b);
// The CP1250 byte of a code point; '?' when CP1250 has none.
unsigned char FromUnicode(char32_t cp);
// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
std::string ToUtf8(const std::string& cp1250Bytes);
std::string FromUtf8(const std::string& utf8);
}  // namespace cp1250
