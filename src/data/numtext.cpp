// Number and text helpers; every conversion goes through to_chars/from_chars,
// which never look at the C locale.
#include "data/numtext.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Also sizes Fixed's buffer: 400 characters hold the integer part of any finite double, plus at
// most 30 decimals.
constexpr int kMaxDecimals = 30;

void CopyText(char* dst, const char* src) {
  // A null source gives an empty text; a longer one is cut to 99 characters.
  size_t n = src ? std::strlen(src) : 0;
  if (n > TNumberText::kTextSize - 1) n = TNumberText::kTextSize - 1;
  if (n) std::memcpy(dst, src, n);
  dst[n] = 0;
}

// x >= 0 written with exactly n decimals, as "%.*f" writes it in the C locale.
std::string Fixed(double x, int n) {
  char buf[400 + kMaxDecimals];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n);
  // A conversion that does not fit the buffer reads back as 0.
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

double ParseDouble(const std::string& s) {
  double v = 0;
  // A text that does not start with a fixed-format number reads as 0.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  return r.ec == std::errc() ? v : 0.0;
}

int ClampDecimals(int n) { return n < 0 ? 0 : (n > kMaxDecimals ? kMaxDecimals : n); }

struct CaseMap {
  unsigned char lower, upper;
};
// Lower and upper byte values for the letters outside a-z; a byte not listed keeps its case.
constexpr CaseMap kPolish[] = {{185, 165}, {230, 198}, {234, 202}, {179, 163}, {241, 209},
                               {243, 211}, {156, 140}, {159, 143}, {191, 175}};

}  // namespace

TNumberText::TNumberText(const AnsiString& s) : TNumberText(s.c_str()) {}

TNumberText::TNumberText(const char* s) {
  CopyText(text, s);
  NormalizeNumber(text);
}

void TNumberText::NormalizeNumber(char* buffer) {
  // Writing in place is fine: the output never runs ahead of the input. "1 234,5 zł" becomes
  // "1234.5".
  char* out = buffer;
  for (const char* p = buffer; *p; ++p) {
    if (*p >= '0' && *p <= '9')
      *out++ = *p;
    else if (*p == ',' || *p == '.')
      *out++ = '.';
  }
  *out = 0;
}

int TNumberText::ToInt(int min, int max) {
  int64_t v = 0;
  // Only the leading digits count, so "12.7" gives 12 and an empty text gives 0 before the clamp.
  // A normalised text has no sign, so the value is never negative here.
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > INT_MAX) v = int64_t(INT_MAX) + 1;  // saturate, the clamp below decides
  }
  if (v < min) v = min;
  if (v > max) v = max;
  intValue = static_cast<int32_t>(v);
  return intValue;
}

double TNumberText::DecimalValue() const {
  // The text is normalised: digits and points. The number ends at a second point.
  std::string s;
  bool point = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '.') {
      // "1.2.3" is read as "1.2".
      if (point) break;
      point = true;
    }
    s += *p;
  }
  if (s.empty() || s == ".") return 0;
  if (s[0] == '.') s.insert(s.begin(), '0');
  return ParseDouble(s);
}

float TNumberText::ToFloat(float min, float max, int n) {
  double v = DecimalValue();
  // A value outside the range takes the bound itself, unrounded; only in-range values are rounded.
  if (v < min)
    floatValue = min;
  else if (v > max)
    floatValue = max;
  else
    floatValue = static_cast<float>(RoundTo(v, n));
  return floatValue;
}

float TNumberText::ToFloatRounded(int n) {
  floatValue = static_cast<float>(RoundTo(DecimalValue(), n));
  return floatValue;
}

void TNumberText::IntText(AnsiString& out) {
  // Formatting reuses the text buffer, so the parsed input text is gone afterwards.
  FormatInt(text, intValue);
  out = text;
}

void TNumberText::IntChars(char* out) {
  FormatInt(text, intValue);
  std::memcpy(out, text, std::strlen(text) + 1);
}

void TNumberText::FloatText(AnsiString& out, int n) {
  FormatFloat(text, floatValue, n);
  out = text;
}

void TNumberText::FloatChars(char* out, int n) {
  FormatFloat(text, floatValue, n);
  std::memcpy(out, text, std::strlen(text) + 1);
}

int TNumberText::IntegerPart(double v) {
  // NaN and infinities give 0; values beyond int saturate.
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  if (t >= double(INT_MAX)) return INT_MAX;
  if (t <= double(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

double TNumberText::RoundTo(double x, int n) {
  if (!std::isfinite(x)) return 0;
  bool negative = x < 0;
  double m = std::fabs(x);
  double r;
  if (n <= 0) {
    double whole = std::floor(m);
    r = whole;
    // Rounds half away from zero on the magnitude, judging the fraction at 10 decimals: 2.5 gives
    // 3, -2.5 gives -3.
    if (ParseDouble(Fixed(m - whole, 10)) >= 0.5) r += 1;
  } else {
    // Rounds the double's exact binary value, so 2.675 with n 2 gives 2.67.
    r = ParseDouble(Fixed(m, ClampDecimals(n)));
  }
  return negative ? -r : r;
}

void TNumberText::FormatInt(char* out, int v) {
  // Zero is written as an empty text, not "0".
  if (v == 0) {
    out[0] = 0;
    return;
  }
  char digits[16];
  auto r = std::to_chars(digits, digits + sizeof digits, v);
  int len = int(r.ptr - digits);
  int o = 0;
  for (int i = 0; i < len; ++i) {
    // A blank before every third character counted from the right, never first.
    if (i > 0 && (len - i) % 3 == 0) out[o++] = ' ';
    out[o++] = digits[i];
  }
  out[o] = 0;
}

void TNumberText::FormatFloat(char* out, float f, int n) {
  out[0] = 0;
  double v = f;
  if (!std::isfinite(v)) return;
  std::string result;
  if (v < 0) {
    result = "-";
    v = -v;
  }
  n = ClampDecimals(n);
  int i = IntegerPart(v);
  double r = RoundTo(v - i, n);
  // A fraction that rounds up to 1 carries into the integer part: 1.996 with n 2 gives i 2, r 0,
  // so "2,00".
  if (r >= 1) {
    if (i < INT_MAX) ++i;
    r = 0;
  }
  char buf[kTextSize];
  FormatInt(buf, i);
  std::string whole = buf;
  // FormatInt leaves 0 empty, so a lone fraction gets a leading zero: 0.5 with n 1 gives "0,5".
  if (whole.empty() && r != 0) whole.push_back('0');
  // A value that rounds to zero gives an empty text, even with a minus sign pending.
  if (i == 0 && r == 0) return;
  result += whole;
  if (n > 0) {
    std::string frac = Fixed(r, n);  // "0.ddd"
    size_t dot = frac.find('.');
    std::string digits = dot == std::string::npos ? std::string() : frac.substr(dot + 1);
    // Digits are padded with zeros to exactly n, after a decimal comma.
    digits.resize(size_t(n), '0');
    result += ',';
    result += digits;
  }
  CopyText(out, result.c_str());
}

char TNumberText::UpperPL(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  for (const auto& m : kPolish)
    if (m.lower == u) return static_cast<char>(m.upper);
  return c;
}

char TNumberText::LowerPL(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u - 'A' + 'a');
  for (const auto& m : kPolish)
    if (m.upper == u) return static_cast<char>(m.lower);
  return c;
}

bool TNumberText::IsWhite(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

char* TrimSpaces(char* s) {
  auto white = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  size_t n = std::strlen(s);
  while (n > 0 && white(s[n - 1])) s[--n] = 0;
  while (*s && white(*s)) ++s;
  return s;
}

AnsiString UpperPL(const AnsiString& s) {
  AnsiString u = s;
  for (char& c : u) c = TNumberText::UpperPL(c);
  return u;
}

int TInterpretString::YesNo() const {
  // The text is compared as it stands apart from case; " tak" with a blank gives -1.
  AnsiString u = UpperPL(text_);
  if (u == "TAK") return 1;
  if (u == "NIE") return 0;
  return -1;
}

int TInterpretString::FindInList(const AnsiString* list, int count) const {
  AnsiString u = UpperPL(text_);
  // A null list finds nothing and gives -1.
  for (int i = 0; list && i < count; ++i)
    if (UpperPL(list[i]) == u) return i;
  return -1;
}

void SetCellDots(TTekstOczka& cell, int i) {
  if (i < 0 || i >= kMaxStrips) return;
  cell.Text[size_t(i)] = "........";
}

void SetCellUnknown(TTekstOczka& cell, int i) {
  if (i < 0 || i >= kMaxStrips) return;
  cell.Text[size_t(i)] = "???";
  // Unlike the dots, the unknown mark also sets the cell's colour to kWhite.
  cell.Color = kWhite;
}
