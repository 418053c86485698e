// Typing into texts and numbers of the school's data, one key at a time.
#include "grid/miniedi.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "data/numtext.h"

// The one instance keeps CellId and Text between calls, so the digits of one number build up over
// several keys.
TMiniEdi MiniEdi;

namespace {
constexpr int kNumberTextMax = 10;

// The value as "%g" writes it, without the C locale.
std::string General(double v) {
  // With precision 6 the general format matches "%g": 2.5 gives "2.5" and 1234567 gives
  // "1.23457e+06"; a failed conversion gives an empty text.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}
}  // namespace

bool TMiniEdi::EditText(AnsiString& text, char& key, int maxLen, bool multiLine) {
  const unsigned char k = static_cast<unsigned char>(key);
  const size_t len = text.size();
  bool taken = false;
  // Backspace removes one byte, so a "\r\n" line end needs two presses; on an empty text the key
  // is not taken.
  if (k == 8) {
    if (len > 0) {
      text.pop_back();
      taken = true;
    }
  } else if (k == '~') {
    if (len > 0) {
      text.clear();
      taken = true;
    }
  } else if (k == 13 && multiLine && int(len) < maxLen - 1) {
    text += "\r\n";
    taken = true;
  } else if (k >= 32 && k != 255 && int(len) < maxLen) {
    text += key;
    taken = true;
  }
  if (taken) key = 0;
  return taken;
}

bool TMiniEdi::EditNumber(double& value, char& key, int forcedOp, double step, double min, double max,
                          int decimals, int id1, int id2, int id3) {
  // Without decimals only the step's integer part is added or taken away.
  if (decimals == 0) step = TNumberText::IntegerPart(step);
  if (forcedOp == 1) key = '+';
  if (forcedOp == 2) key = '-';

  double nv;
  std::string edit;
  bool separator = false;
  if (key == '+' || key == '-' || key == '~') {
    nv = key == '+' ? value + step : key == '-' ? value - step : 0.0;
    CellId[1] = -1;  // the next digit starts again from the stored value
  } else {
    if (key == '.' || key == ',') {
      if (decimals == 0) return false;
      separator = true;
    } else if (!(key >= '0' && key <= '9') && key != 8) {
      return false;
    }
    // A new identity seeds the text from the stored value: 0 gives an empty text, so the first
    // digit replaces it; 2.5 gives "2.5", and a typed 7 then makes "2.57".
    if (CellId[0] != id1 || CellId[1] != id2 || CellId[2] != id3) {
      CellId = {id1, id2, id3};
      std::string seed = value == 0 ? std::string() : General(value);
      seed.resize(std::min(seed.size(), sizeof Text - 1));
      std::memcpy(Text, seed.c_str(), seed.size() + 1);
    }
    AnsiString t = Text;
    char k = key;
    // A key EditText refuses leaves t as it was, and the value is read again from it.
    EditText(t, k, kNumberTextMax, false);
    TNumberText n(t);  // digits only, ',' and '.' as '.'
    edit = n.text;
    nv = n.DecimalValue();
  }

  // Out of range, the value and the key stay as they were and false tells the caller.
  if (nv < min || nv > max) return false;
  value = TNumberText::RoundTo(nv, decimals);
  // A typed separator is kept in the text so the next digit follows it; extra places are cut, so
  // with 2 decimals "3.456" is stored as "3.45".
  size_t dot = edit.find('.');
  if (dot == std::string::npos) {
    if (separator) edit += '.';
  } else if (edit.size() > dot + 1 + size_t(std::max(decimals, 0))) {
    edit.resize(dot + 1 + size_t(std::max(decimals, 0)));
  }
  edit.resize(std::min(edit.size(), sizeof Text - 1));
  std::memcpy(Text, edit.c_str(), edit.size() + 1);
  key = 0;
  return true;
}
