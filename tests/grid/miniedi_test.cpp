// The in-cell typing tool and the palette.
#include "grid/miniedi.h"

#include <gtest/gtest.h>

#include "grid/palette.h"

namespace {

// EditText returns true when it uses the key and then sets it to 0. A refused key is left
// unchanged, and so is the text.
TEST(MiniEdiText, KeysWithinTheLimits) {
  struct Case {
    const char* name;
    AnsiString text;
    char key;
    int maxLen;
    bool multiLine;
    bool taken;
    AnsiString after;
  } cases[] = {
      {"letter at the limit", AnsiString(20, 'x'), 'a', 20, false, false, AnsiString(20, 'x')},
      {"letter below the limit", AnsiString(19, 'x'), 'a', 20, false, true, AnsiString(19, 'x') + "a"},
      {"backspace", "abc", 8, 20, false, true, "ab"},
      {"backspace on empty", "", 8, 20, false, false, ""},
      {"delete clears", "abc", '~', 20, false, true, ""},
      {"delete on empty", "", '~', 20, false, false, ""},
      {"enter with room", AnsiString(38, 'x'), 13, 40, true, true, AnsiString(38, 'x') + "\r\n"},
      {"enter without room", AnsiString(39, 'x'), 13, 40, true, false, AnsiString(39, 'x')},
      {"enter on one line", "a", 13, 40, false, false, "a"},
      {"control character", "a", 3, 40, false, false, "a"},
      {"Polish letter", "a", static_cast<char>(0xB9), 40, false, true, "a\xB9"},
      {"code 255", "a", static_cast<char>(0xFF), 40, false, false, "a"},
  };
  TMiniEdi ed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsiString t = c.text;
    char k = c.key;
    EXPECT_EQ(ed.EditText(t, k, c.maxLen, c.multiLine), c.taken);
    EXPECT_EQ(t, c.after);
    EXPECT_EQ(k, c.taken ? 0 : c.key);
  }
  // Backspace makes room for the refused letter.
  AnsiString t(20, 'x');
  char k = 8;
  ed.EditText(t, k, 20, false);
  k = 'a';
  EXPECT_TRUE(ed.EditText(t, k, 20, false));
}

// Bounds are 0 and 100. A change of identity makes typing continue the value shown: 6 followed by
// '7' gives 67. After Delete the value is 0 and the next digit replaces it rather than being
// appended. '-', letters and '.' are refused.
TEST(MiniEdiNumber, TypingContinuesTheShownNumber) {
  TMiniEdi ed;
  double v = 5;
  struct Step {
    char key;
    int forced;
    int id;
    bool taken;
    double value;
  } steps[] = {
      {'+', 0, 1, true, 6},  {0, 1, 1, true, 7},      // a left press adds the step
      {0, 2, 1, true, 6},                             // a right press subtracts it
      {'7', 0, 2, true, 67}, {'3', 0, 2, false, 67},  // 673 is above 100: refused
      {'~', 0, 2, true, 0},  {'-', 0, 2, false, 0},   // below min
      {'4', 0, 2, true, 4},  {'2', 0, 2, true, 42},   // after Delete the digits replace
      {8, 0, 2, true, 4},    {'x', 0, 2, false, 4},  {'.', 0, 2, false, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(1, s.key) + " forced " + std::to_string(s.forced));
    char k = s.key;
    EXPECT_EQ(ed.EditNumber(v, k, s.forced, 1.7, 0, 100, 0, 10, s.id, 0), s.taken);
    EXPECT_DOUBLE_EQ(v, s.value);
    // The key is only checked to be 0 when it was taken, because a refused key is passed on
    // unchanged.
    if (s.taken) {
      EXPECT_EQ(k, 0);
    }
  }
}

// A typed comma is stored in Text as '.', and the value does not change until a digit follows.
TEST(MiniEdiNumber, DecimalsThroughATypedComma) {
  TMiniEdi ed;
  double v = 0;
  const char keys[] = {'2', ',', '5'};
  const double values[] = {2, 2, 2.5};
  const char* texts[] = {"2", "2.", "2.5"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    char k = keys[i];
    EXPECT_TRUE(ed.EditNumber(v, k, 0, 1, 0, 100, 1, 1, 1, 1));
    EXPECT_DOUBLE_EQ(v, values[i]);
    EXPECT_STREQ(ed.Text, texts[i]);
  }
  // A new identity starts again from the value shown.
  char k = '1';
  // With the new identity the shown "2.5" is continued by '1', giving 2.51 rather than restarting
  // at 1.
  EXPECT_TRUE(ed.EditNumber(v, k, 0, 1, 0, 100, 2, 2, 1, 1));
  EXPECT_DOUBLE_EQ(v, 2.51);
}

// Palette colours have indexes 0 to 15, and any other colour has index -1. HtmlText reverses the
// byte order, so 0x123456 prints as #563412. A system colour is resolved first, as 0x8000000F
// shows.
TEST(Palette, IndexesColoursAndHtml) {
  struct Case {
    TColor colour;
    int index;
    const char* html;
  } cases[] = {{0x000000, 0, "#000000"},  {0x000080, 1, "#800000"},   {0x0000FF, 9, "#FF0000"},
               {0x800000, 4, "#000080"},  {0x00FFFF, 11, "#FFFF00"},  {0xFFFFFF, 15, "#FFFFFF"},
               {0x123456, -1, "#563412"}, {0x8000000F, -1, "#D4D0C8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    TPaletteColor p = TPaletteColor::FromColor(c.colour);
    EXPECT_EQ(p.Index, c.index);
    EXPECT_EQ(p.HtmlText(), c.html);
    if (c.index >= 0) {
      EXPECT_EQ(TPaletteColor::FromIndex(c.index).Color, c.colour);
    }
  }
  // From index -1, Next goes to 0 but Previous goes to 14.
  TPaletteColor p = TPaletteColor::FromColor(0x123456);
  p.Next();
  EXPECT_EQ(p.Index, 0);
  EXPECT_EQ(p.Color, 0u);
  p = TPaletteColor::FromColor(0x123456);
  p.Previous();
  EXPECT_EQ(p.Index, 14);
  // Indexes wrap around: Next from 15 gives 0, and Previous from 0 gives 15.
  p = TPaletteColor::FromIndex(15);
  p.Next();
  EXPECT_EQ(p.Index, 0);
  p.Previous();
  EXPECT_EQ(p.Index, 15);
  // Index 16 is out of range, so FromIndex returns index -1.
  EXPECT_EQ(TPaletteColor::FromIndex(16).Index, -1);
  EXPECT_EQ(TPaletteColor::FromColor(0x80000005).Index, 15);  // the window colour resolves to white
}

}  // namespace
