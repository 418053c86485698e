// Number <-> text with the system's grouping and rounding rules, Polish case
// mapping, the yes/no reader of pasted texts and the two cell placeholders.
// Nothing here depends on the C locale: a Polish LC_NUMERIC must not turn a
// decimal point into a comma behind our back.
#pragma once
#include <cstdint>

#include "data/tekstoczka.h"
#include "data/text.h"

class TNumberText {
 public:
  static constexpr int kTextSize = 100;  // 99 characters and the terminator

  char text[kTextSize] = {};
  int32_t intValue = 0;
  float floatValue = 0;

  // A text: copied (at most 99 characters) and normalised; both values 0.
  explicit TNumberText(const AnsiString& s);
  explicit TNumberText(const char* s);
  explicit TNumberText(int v) : intValue(v) {}
  explicit TNumberText(float v) : floatValue(v) {}
  explicit TNumberText(double v) : floatValue(static_cast<float>(v)) {}

  // Keeps the digits, turns ',' and '.' into '.', drops everything else.
  static void NormalizeNumber(char* buffer);

  int ToInt(int min, int max);
  float ToFloat(float min, float max, int n);
  float ToFloatRounded(int n);

  void IntText(AnsiString& out);
  void IntChars(char* out);  // out holds at least kTextSize characters
  void FloatText(AnsiString& out, int n);
  void FloatChars(char* out, int n);

  static int IntegerPart(double v);
  static double RoundTo(double x, int n);
  // out holds at least kTextSize characters.
  static void FormatInt(char* out, int v);
  static void FormatFloat(char* out, float f, int n);

  static char UpperPL(char c);
  static char LowerPL(char c);
  static bool IsWhite(char c);

  // The (normalised) text read as a decimal number, up to a second point; 0 when empty.
  double DecimalValue() const;
};

// Cuts trailing white space in place; returns the first non-white character.
char* TrimSpaces(char* s);

class TInterpretString {
 public:
  explicit TInterpretString(AnsiString s) : text_(std::move(s)) {}
  // "TAK" 1, "NIE" 0, anything else -1, case folded.
  int YesNo() const;
  // Index of the first entry equal to the text, case folded; -1 when none.
  int FindInList(const AnsiString* list, int count) const;

 private:
  AnsiString text_;
};

AnsiString UpperPL(const AnsiString& s);

// Placeholders the grid windows put into cells; an index outside the strips is ignored.
void SetCellDots(TTekstOczka& cell, int i);
void SetCellUnknown(TTekstOczka& cell, int i);
