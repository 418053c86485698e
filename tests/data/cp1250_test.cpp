// The one conversion between the core's CP1250 bytes and Unicode.
#include "data/cp1250.h"

#include <gtest/gtest.h>

#include <string>

#include "data/text.h"

// seen collects each byte's code point, so a repeat fails the find and the final size of 256
// confirms that no two bytes share one. ToUnicode and FromUnicode must undo each other for every
// byte.
TEST(Cp1250, EveryByteSurvivesTheRoundTrip) {
  // Every byte comes back as itself and no two bytes share a code point; the five
  // bytes Windows-1250 leaves undefined carry their own C1 code point.
  const std::string undefined = "\x81\x83\x88\x90\x98";
  std::u32string seen;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string one(1, char(b));
    EXPECT_EQ(cp1250::FromUtf8(cp1250::ToUtf8(one)), one);
    const char32_t cp = cp1250::ToUnicode(uint8_t(b));
    if (undefined.find(char(b)) != std::string::npos) {
      EXPECT_EQ(cp, char32_t(b));
    }
    EXPECT_EQ(seen.find(cp), std::u32string::npos);
    seen += cp;
    EXPECT_EQ(cp1250::FromUnicode(cp), uint8_t(b));
  }
  EXPECT_EQ(seen.size(), 256u);

  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  // All 256 bytes are also sent through UTF-8 together, as one string.
  EXPECT_EQ(cp1250::FromUtf8(cp1250::ToUtf8(all)), all);
}

// PL turns a UTF-8 source literal into CP1250 bytes. Each letter must give its single byte under
// PL and come back from that byte through ToUtf8.
TEST(Cp1250, PolishLettersHaveTheirWindows1250Bytes) {
  struct Case {
    const char* utf8;
    unsigned char byte;
  };
  const Case letters[] = {
      {"ą", 0xB9}, {"ć", 0xE6}, {"ę", 0xEA}, {"ł", 0xB3}, {"ń", 0xF1}, {"ó", 0xF3},
      {"ś", 0x9C}, {"ź", 0x9F}, {"ż", 0xBF}, {"Ą", 0xA5}, {"Ć", 0xC6}, {"Ę", 0xCA},
      {"Ł", 0xA3}, {"Ń", 0xD1}, {"Ó", 0xD3}, {"Ś", 0x8C}, {"Ź", 0x8F}, {"Ż", 0xAF},
  };
  for (const Case& c : letters) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(PL(c.utf8), std::string(1, char(c.byte)));
    EXPECT_EQ(cp1250::ToUtf8(std::string(1, char(c.byte))), c.utf8);
  }
  EXPECT_EQ(PL("Zażółć gęślą jaźń"), "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
}

// A character with no byte, a stray continuation byte, and a sequence cut short or broken each
// become one '?'. A lead byte followed by a non-continuation byte still lets that following
// character through.
TEST(Cp1250, TextWithoutAWindows1250FormBecomesQuestionMarks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"cyrillic letter", "a\xD0\x96z", "a?z"},
      {"emoji, four bytes", "\xF0\x9F\x98\x80!", "?!"},
      {"stray continuation byte", "a\x80z", "a?z"},
      {"cut sequence at the end", "ab\xC5", "ab?"},
      {"broken sequence keeps the next character", "\xC5Z", "?Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp1250::FromUtf8(c.utf8), c.expected);
  }
}
