// Number formatting and parsing, Polish case mapping, the yes/no reader and
// the cell placeholders.
#include "data/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// Formats into a buffer of the class's text size and returns it as a std::string.
std::string FormatInt(int v) {
  char out[TNumberText::kTextSize];
  TNumberText::FormatInt(out, v);
  return out;
}

std::string FormatFloat(float f, int n) {
  char out[TNumberText::kTextSize];
  TNumberText::FormatFloat(out, f, n);
  return out;
}

// Kept in one function so the locale test can run the same checks again under a decimal-comma C
// locale.
void CheckFormattingAndParsing() {
  struct IntCase {
    int v;
    const char* text;
  } ints[] = {{0, ""},
              {7, "7"},
              {999, "999"},
              {1000, "1 000"},
              {12345, "12 345"},
              {123456, "123 456"},
              {1234567, "1 234 567"},
              {-12345, "-12 345"},
              {-123, "- 123"},  // the minus sign counts as a character
              {2147483647, "2 147 483 647"}};
  // Digits are grouped in threes from the right with a space between groups, and zero gives an
  // empty text. The minus sign counts in the grouping, so -123 is four characters and splits as "-
  // 123".
  for (const IntCase& c : ints) EXPECT_EQ(FormatInt(c.v), c.text) << c.v;

  struct FloatCase {
    float f;
    int n;
    const char* text;
  } floats[] = {{5, 2, "5,00"},        {1234.5f, 2, "1 234,50"}, {0.25f, 2, "0,25"}, {0, 2, ""},
                {2.999f, 2, "3,00"},   {0.999f, 2, "1,00"},      {2.5f, 1, "2,5"},   {12.0f, 0, "12"},
                {0.004f, 2, ""},  // rounds to nothing at all
                {3.14159f, 3, "3,142"}};
  // Rounding can carry into the integer part, as 2.999 to 3,00 shows. A value that rounds to zero
  // gives an empty text, like zero itself.
  for (const FloatCase& c : floats) EXPECT_EQ(FormatFloat(c.f, c.n), c.text) << c.f << " " << c.n;

  struct ParseCase {
    const char* text;
    int min, max, asInt;
    double asFloat;  // ToFloat(0, 1e6, 2)
  } parses[] = {
      {"12,5", 0, 100, 12, 12.5}, {"-7", 0, 100, 7, 7},   {"1 234", 0, 9999, 1234, 1234},
      {"", 0, 100, 0, 0},         {"abc", 0, 100, 0, 0},  {"3.14159", 0, 100, 3, 3.14},
      {"1.2.3", 0, 100, 1, 1.2},  {".5", 0, 100, 0, 0.5}, {"99999999999", 0, 1000, 1000, 1e6},
      {"5", 10, 100, 10, 5},
  };
  for (const ParseCase& c : parses) {
    SCOPED_TRACE(c.text);
    TNumberText a(c.text);
    // ToInt holds its result to [min, max] and stores it in intValue. A leading minus is not
    // taken, so "-7" reads as 7. Parsing stops at a second separator and skips the group spaces.
    EXPECT_EQ(a.ToInt(c.min, c.max), c.asInt);
    EXPECT_EQ(a.intValue, c.asInt);
    TNumberText b{AnsiString(c.text)};
    // ToFloat accepts either '.' or ',' as the decimal mark and rounds to two places, so "3.14159"
    // reads as 3.14. "5" still reads as 5 here because the float range starts at 0.
    EXPECT_FLOAT_EQ(b.ToFloat(0, 1e6f, 2), float(c.asFloat));
  }

  struct RoundCase {
    double x;
    int n;
    double r;
  } rounds[] = {{2.5, 0, 3},      {2.4999999999, 0, 2}, {2.49999999999, 0, 3}, {-2.5, 0, -3}, {2.999, 2, 3.0},
                {2.994, 2, 2.99}, {0.125, 2, 0.12},     {-1.005, 1, -1.0},     {7, -1, 7}};
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A value 1e-11 below a half
  // rounds up, but 1e-10 below does not. A negative place count returns x unchanged.
  for (const RoundCase& c : rounds)
    EXPECT_DOUBLE_EQ(TNumberText::RoundTo(c.x, c.n), c.r) << c.x << " " << c.n;

  // IntegerPart truncates toward zero and saturates at the largest int.
  EXPECT_EQ(TNumberText::IntegerPart(-2.7), -2);
  EXPECT_EQ(TNumberText::IntegerPart(1e12), 2147483647);
  TNumberText t(0.5f);
  AnsiString s;
  t.FloatText(s, 2);
  EXPECT_EQ(s, "0,50");
  EXPECT_STREQ(t.text, "0,50");
  TNumberText zero(0);
  zero.IntText(s);
  EXPECT_EQ(s, "");  // a count of zero shows as an empty cell
}

TEST(NumberText, FormatsAndParses) { CheckFormattingAndParsing(); }

// A Polish LC_NUMERIC writes a decimal comma through printf; our numbers must not notice.
TEST(NumberText, IgnoresTheCLocale) {
  // The first of these locales that setlocale accepts is used, and the test is skipped when none
  // are installed.
  const char* names[] = {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"};
  std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* got = nullptr;
  for (const char* n : names)
    if ((got = std::setlocale(LC_NUMERIC, n))) break;
  if (!got) GTEST_SKIP() << "no locale with a decimal comma installed";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  CheckFormattingAndParsing();
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, LongTextsAreCut) {
  // Text longer than 99 characters is cut to 99, and the number it reads is still held to the
  // ToInt range.
  std::string digits(150, '1');
  TNumberText t(digits);
  EXPECT_EQ(std::strlen(t.text), 99u);
  EXPECT_EQ(t.ToInt(0, 5), 5);
}

TEST(PolishCase, NineLettersAndAsciiOnly) {
  const char* lower = "ąćęłńóśźż";
  const char* upper = "ĄĆĘŁŃÓŚŹŻ";
  // PL converts to the single-byte encoding, so each Polish letter is one char and the nine pairs
  // line up index by index.
  AnsiString lo = PL(lower), up = PL(upper);
  ASSERT_EQ(lo.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(TNumberText::UpperPL(lo[i]), up[i]) << i;
    EXPECT_EQ(TNumberText::LowerPL(up[i]), lo[i]) << i;
  }
  EXPECT_EQ(TNumberText::UpperPL('a'), 'A');
  EXPECT_EQ(TNumberText::LowerPL('Z'), 'z');
  AnsiString u = PL("ü");
  // Non-ASCII letters outside the nine Polish pairs are left as they are.
  EXPECT_EQ(TNumberText::UpperPL(u[0]), u[0]);
  EXPECT_EQ(TNumberText::UpperPL('7'), '7');
  EXPECT_TRUE(TNumberText::IsWhite('\t'));
  // IsWhite takes tab but not vertical tab.
  EXPECT_FALSE(TNumberText::IsWhite('\v'));
}

TEST(InterpretString, YesNoAndListLookup) {
  struct Case {
    const char* text;
    int yesNo;
  } cases[] = {{"tak", 1}, {"Tak", 1}, {"TAK", 1}, {"nie", 0}, {"T", -1}, {"tak ", -1}, {"", -1}};
  // The whole text must be the word in any case: 1 for yes, 0 for no, -1 for anything else,
  // trailing spaces included.
  for (const Case& c : cases) EXPECT_EQ(TInterpretString(c.text).YesNo(), c.yesNo) << c.text;
  AnsiString list[] = {PL("ala"), PL("Żółw"), PL("żółw")};
  // The lookup ignores case, Polish letters included, and returns the first matching index; an
  // empty list gives -1.
  EXPECT_EQ(TInterpretString(PL("ŻÓŁW")).FindInList(list, 3), 1);
  EXPECT_EQ(TInterpretString("ALA").FindInList(list, 3), 0);
  EXPECT_EQ(TInterpretString("kot").FindInList(list, 3), -1);
  EXPECT_EQ(TInterpretString("ala").FindInList(list, 0), -1);
}

TEST(TrimSpaces, CutsTheEndAndSkipsTheStart) {
  char buf[] = " \t ab c \v\f\r\n";
  // The result points past the leading whitespace. The trailing whitespace, \v\f\r\n included, is
  // cut in the buffer.
  char* p = TrimSpaces(buf);
  EXPECT_STREQ(p, "ab c");
  char empty[] = " \n";
  EXPECT_STREQ(TrimSpaces(empty), "");
}

TEST(CellPlaceholders, DotsAndUnknown) {
  TTekstOczka t(0x123456, Lewo);
  t.Count = 3;
  SetCellDots(t, 1);
  EXPECT_EQ(t.Text[1], "........");
  EXPECT_EQ(t.Color, 0x123456u);
  // Dots keep the content colour, while the unknown marker also sets it to white. Indices outside
  // the strips change nothing.
  SetCellUnknown(t, 2);
  EXPECT_EQ(t.Text[2], "???");
  EXPECT_EQ(t.Color, kWhite);
  SetCellDots(t, 10);  // outside the strips: ignored
  SetCellUnknown(t, -1);
  EXPECT_EQ(t.Text[0], "");
}

}  // namespace
