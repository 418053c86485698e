// The component stream: a component's bytes copied value by value, so that
// a label written elsewhere comes back unchanged, and the values, colours
// and fonts of the sample labels.
#include "data/compstream.h"

#include <cstring>

namespace {
// --- Reading and writing ------------------------------------------------------

enum : uint8_t {
  // Each value in the stream starts with one of these type bytes, and CopyValue decides from it
  // how many bytes follow; vaNull also ends value lists, collections and child lists.
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21
};
// A first byte with all four top bits set is taken as a flags byte, not as the length byte of the
// class name.
constexpr uint8_t kFilerFlagsMark = 0xF0;
// With this flag bit set, a number value follows the flags byte and is copied into childPos.
constexpr uint8_t kFlagChildPos = 0x02;
// Sample labels nest nothing; a hostile stream must not nest without end.
constexpr int kMaxNesting = 32;

// Every format error ends the read with an EStreamError carrying this prefix.
[[noreturn]] void Damaged(const char* what) {
  throw EStreamError(std::string("damaged component stream: ") + what);
}

// Reads the next byte and steps back one, so the caller can see a vaNull terminator before
// deciding whether another value follows.
uint8_t Peek(TStream& s) {
  uint8_t b = ReadU8(s);
  s.Seek(s.Position() - 1);
  return b;
}

// The length is checked against the bytes left before out grows, so a damaged length cannot make
// the buffer grow past what the stream supplies.
void CopyBytes(TStream& s, std::vector<uint8_t>& out, uint64_t n) {
  if (n > s.Remaining()) Damaged("value runs past the end");
  size_t at = out.size();
  out.resize(at + size_t(n));
  if (n) s.ReadBuffer(out.data() + at, size_t(n));
}

// A short string of the stream format: an unsigned length byte, then the bytes.
AnsiString ReadStr(TStream& s) {
  // The length byte is unsigned, so a string read here holds at most 255 bytes.
  uint8_t n = ReadU8(s);
  AnsiString t(n, '\0');
  if (n) s.ReadBuffer(t.data(), n);
  return t;
}

void WriteStr(TStream& s, const AnsiString& t) {
  // Longer text is cut to 255 bytes, the most one length byte can state.
  size_t n = t.size() < 255 ? t.size() : 255;
  WriteU8(s, uint8_t(n));
  if (n) s.WriteBuffer(t.data(), n);
}

// Same 255-byte cut as WriteStr, but appended to a value buffer instead of a stream.
void AppendStr(std::vector<uint8_t>& out, const AnsiString& t) {
  size_t n = t.size() < 255 ? t.size() : 255;
  out.push_back(uint8_t(n));
  out.insert(out.end(), t.begin(), t.begin() + long(n));
}

// Declared ahead because CopyValue and CopyProperties call each other.
void CopyValue(TStream& s, std::vector<uint8_t>& out, int depth);

// The 32-bit count is put back low byte first, then count times unit bytes are copied; a wide
// string with a count of 3 copies 6 bytes. The product is taken in 64 bits so a large count cannot
// wrap.
void CopyLengthPrefixed(TStream& s, std::vector<uint8_t>& out, uint32_t unit) {
  uint32_t n = ReadU32(s);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  CopyBytes(s, out, uint64_t(n) * unit);
}

// Copies name and value pairs until an empty name; that name's zero length byte is appended too,
// so the copy keeps its terminator.
void CopyProperties(TStream& s, std::vector<uint8_t>& out, int depth) {
  for (;;) {
    AnsiString name = ReadStr(s);
    AppendStr(out, name);
    if (name.empty()) return;
    CopyValue(s, out, depth + 1);
  }
}

void CopyValue(TStream& s, std::vector<uint8_t>& out, int depth) {
  // Nesting is counted through lists, collections and properties, so a stream that nests beyond
  // the limit fails instead of recursing without end.
  if (depth > kMaxNesting) Damaged("nested too deeply");
  uint8_t type = ReadU8(s);
  out.push_back(type);
  switch (type) {
    case vaList:
      while (Peek(s) != vaNull) CopyValue(s, out, depth + 1);
      out.push_back(ReadU8(s));
      return;
    case vaInt8:
      CopyBytes(s, out, 1);
      return;
    case vaInt16:
      CopyBytes(s, out, 2);
      return;
    case vaInt32:
    case vaSingle:
      CopyBytes(s, out, 4);
      return;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
      CopyBytes(s, out, 8);
      return;
    case vaExtended:
      CopyBytes(s, out, 10);
      return;
    // One length byte, then that many bytes.
    case vaString:
    case vaIdent: {
      uint8_t n = ReadU8(s);
      out.push_back(n);
      CopyBytes(s, out, n);
      return;
    }
    // These types carry no bytes after the type byte.
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
      CopyLengthPrefixed(s, out, 1);
      return;
    case vaWString:
      CopyLengthPrefixed(s, out, 2);
      return;
    case vaSet:
      // Members are short strings; a zero length byte ends the set and is copied as well.
      for (;;) {
        uint8_t n = ReadU8(s);
        out.push_back(n);
        if (n == 0) return;
        CopyBytes(s, out, n);
      }
    case vaCollection:
      // Each item may start with an integer order value, must then have a vaList byte and its
      // properties ending in an empty name; a vaNull ends the collection.
      for (;;) {
        uint8_t next = Peek(s);
        if (next == vaNull) {
          out.push_back(ReadU8(s));
          return;
        }
        if (next == vaInt8 || next == vaInt16 || next == vaInt32) CopyValue(s, out, depth + 1);  // item order
        if (ReadU8(s) != vaList) Damaged("collection item without its list");
        out.push_back(vaList);
        CopyProperties(s, out, depth + 1);
      }
    default:
      Damaged("unknown value type");
  }
}

// Reads in the stream's order: optional flags and child position, class name, name, properties up
// to an empty name, then child components up to a vaNull.
void ReadComponentBody(TStream& s, TStreamedComponent& c, int depth) {
  if (depth > kMaxNesting) Damaged("nested too deeply");
  // Clearing first keeps nothing from what the component held before.
  c = TStreamedComponent();
  uint8_t first = Peek(s);
  if ((first & kFilerFlagsMark) == kFilerFlagsMark) {
    c.flags = ReadU8(s);
    if (c.flags & kFlagChildPos) {
      uint8_t t = Peek(s);
      if (t != vaInt8 && t != vaInt16 && t != vaInt32) Damaged("child position is not a number");
      CopyValue(s, c.childPos, depth + 1);
    }
  }
  c.className = ReadStr(s);
  // A component without a class name is treated as damage.
  if (c.className.empty()) Damaged("component without a class name");
  c.name = ReadStr(s);
  for (;;) {
    TStreamedProperty p;
    p.name = ReadStr(s);
    if (p.name.empty()) break;
    CopyValue(s, p.value, depth + 1);
    c.properties.push_back(std::move(p));
  }
  // Each child is read one level deeper, so the nesting limit also bounds the component tree.
  while (Peek(s) != vaNull) {
    c.children.emplace_back();
    ReadComponentBody(s, c.children.back(), depth + 1);
  }
  // Consumes the vaNull that ends the child list.
  ReadU8(s);
}

void WriteComponentBody(TStream& s, const TStreamedComponent& c) {
  // A negative flags value writes neither a flags byte nor a child position.
  if (c.flags >= 0) {
    WriteU8(s, uint8_t(c.flags));
    // childPos holds the whole copied value, type byte included, so it goes back unchanged.
    if (!c.childPos.empty()) s.WriteBuffer(c.childPos.data(), c.childPos.size());
  }
  WriteStr(s, c.className);
  WriteStr(s, c.name);
  for (const TStreamedProperty& p : c.properties) {
    if (p.name.empty()) continue;  // an empty name would end the list early
    WriteStr(s, p.name);
    s.WriteBuffer(p.value.data(), p.value.size());
  }
  // Ends the property list; the vaNull after the children ends the child list, mirroring what
  // ReadComponentBody consumes.
  WriteU8(s, vaNull);
  for (const TStreamedComponent& child : c.children) WriteComponentBody(s, child);
  WriteU8(s, vaNull);
}

// --- Colours ----------------------------------------------------------------------

struct NamedColour {
  const char* ident;
  TColor value;
};
// System colours carry this high bit with their index in the low bits, so none of them equals a
// plain colour value.
constexpr TColor kSystem = 0x80000000u;
// Lookups take the first match, by name in ColourFromIdent and by value in ColourIdent.
const NamedColour kColours[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", kSystem | 0},
    {"clBackground", kSystem | 1},
    {"clActiveCaption", kSystem | 2},
    {"clInactiveCaption", kSystem | 3},
    {"clMenu", kSystem | 4},
    {"clWindow", kSystem | 5},
    {"clWindowFrame", kSystem | 6},
    {"clMenuText", kSystem | 7},
    {"clWindowText", kSystem | 8},
    {"clCaptionText", kSystem | 9},
    {"clActiveBorder", kSystem | 10},
    {"clInactiveBorder", kSystem | 11},
    {"clAppWorkSpace", kSystem | 12},
    {"clHighlight", kSystem | 13},
    {"clHighlightText", kSystem | 14},
    {"clBtnFace", kSystem | 15},
    {"clBtnShadow", kSystem | 16},
    {"clGrayText", kSystem | 17},
    {"clBtnText", kSystem | 18},
    {"clInactiveCaptionText", kSystem | 19},
    {"clBtnHighlight", kSystem | 20},
    {"cl3DDkShadow", kSystem | 21},
    {"cl3DLight", kSystem | 22},
    {"clInfoText", kSystem | 23},
    {"clInfoBk", kSystem | 24},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

// Compares ignoring ASCII letter case only; strings of different length never match.
bool SameIdent(const AnsiString& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// An integer value is taken as the colour's bits, so a negative 32-bit number gives a colour with
// the high bit set; an identifier is looked up in the table; a quoted string is not accepted.
bool ColourOf(const std::vector<uint8_t>& value, TColor& out) {
  int64_t n;
  if (streamvalue::AsInteger(value, n)) {
    out = TColor(uint32_t(n));
    return true;
  }
  AnsiString ident;
  if (!value.empty() && value[0] == vaIdent && streamvalue::AsText(value, ident))
    return ColourFromIdent(ident, out);
  return false;
}

// For height -13: -13*72 = -936, minus 48 gives -984, divided by 96 truncates to -10.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  // Rounded to the nearest, halves away from zero.
  int64_t p = a * b;
  int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return int32_t(q);
}

// A fixed 96 pixels per inch is used for every size conversion.
constexpr int kScreenPixelsPerInch = 96;
// The order matches the flag arrays in LabelFont and SetLabelFont.
const char* const kStyleNames[4] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
}  // namespace

// --- Component stream ------------------------------------------------------------------

const TStreamedProperty* TStreamedComponent::Find(const AnsiString& property) const {
  // Returns the first property whose name matches ignoring case, or nullptr when none does.
  for (const TStreamedProperty& p : properties)
    if (SameIdent(p.name, property.c_str())) return &p;
  return nullptr;
}

// A matching property keeps its place and its stored name and gets only the new value; otherwise
// the property is appended.
void TStreamedComponent::Set(const AnsiString& property, std::vector<uint8_t> value) {
  for (TStreamedProperty& p : properties) {
    if (SameIdent(p.name, property.c_str())) {
      p.value = std::move(value);
      return;
    }
  }
  properties.push_back({property, std::move(value)});
}

// The component is read into a local and moved out only after the whole read succeeds, so a
// damaged stream leaves out as it was.
void ReadComponentStream(TStream& s, TStreamedComponent& out) {
  char sig[4];
  s.ReadBuffer(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) Damaged("no signature");
  TStreamedComponent c;
  ReadComponentBody(s, c, 0);
  out = std::move(c);
}

void WriteComponentStream(TStream& s, const TStreamedComponent& c) {
  s.WriteBuffer("TPF0", 4);
  WriteComponentBody(s, c);
}

namespace streamvalue {
// Picks the smallest integer type that holds v and stores it low byte first; 200 becomes vaInt16
// followed by C8 00.
std::vector<uint8_t> Integer(int64_t v) {
  std::vector<uint8_t> out;
  int bytes;
  if (v >= -128 && v <= 127) {
    out.push_back(vaInt8);
    bytes = 1;
  } else if (v >= -32768 && v <= 32767) {
    out.push_back(vaInt16);
    bytes = 2;
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    out.push_back(vaInt32);
    bytes = 4;
  } else {
    out.push_back(vaInt64);
    bytes = 8;
  }
  uint64_t u = uint64_t(v);
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(u >> (8 * i)));
  return out;
}

std::vector<uint8_t> Ident(const AnsiString& ident) {
  std::vector<uint8_t> out{vaIdent};
  AppendStr(out, ident);
  return out;
}

// Text up to 255 bytes becomes a short string; longer text becomes vaLString with a 32-bit length.
std::vector<uint8_t> String(const AnsiString& text) {
  std::vector<uint8_t> out;
  if (text.size() <= 255) {
    out.push_back(vaString);
    AppendStr(out, text);
    return out;
  }
  out.push_back(vaLString);
  uint32_t n = uint32_t(text.size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

std::vector<uint8_t> Boolean(bool v) { return {v ? vaTrue : vaFalse}; }

// Empty members are skipped, since their zero length byte would end the set early.
std::vector<uint8_t> Set(const std::vector<AnsiString>& members) {
  std::vector<uint8_t> out{vaSet};
  for (const AnsiString& m : members)
    if (!m.empty()) AppendStr(out, m);
  out.push_back(0);
  return out;
}

// A colour in the table is written as its identifier; any other goes as a 32-bit integer, so
// 0x123456 becomes vaInt32.
std::vector<uint8_t> Colour(TColor c) {
  AnsiString ident = ColourIdent(c);
  if (!ident.empty()) return Ident(ident);
  return Integer(int32_t(c));
}

// The value must be exactly the type byte plus its payload; smaller types are sign-extended, so
// vaInt8 with FF gives -1.
bool AsInteger(const std::vector<uint8_t>& value, int64_t& out) {
  if (value.empty()) return false;
  size_t bytes;
  switch (value[0]) {
    case vaInt8:
      bytes = 1;
      break;
    case vaInt16:
      bytes = 2;
      break;
    case vaInt32:
      bytes = 4;
      break;
    case vaInt64:
      bytes = 8;
      break;
    default:
      return false;
  }
  if (value.size() != 1 + bytes) return false;
  uint64_t u = 0;
  for (size_t i = 0; i < bytes; ++i) u |= uint64_t(value[1 + i]) << (8 * i);
  if (bytes < 8 && (u >> (8 * bytes - 1)) & 1) u |= ~uint64_t(0) << (8 * bytes);  // sign
  out = int64_t(u);
  return true;
}

// Accepts short strings, identifiers, long strings and UTF-8 strings whose stated length matches
// the bytes exactly; wide strings are not read as text.
bool AsText(const std::vector<uint8_t>& value, AnsiString& out) {
  if (value.size() < 2) return false;
  if (value[0] == vaString || value[0] == vaIdent) {
    if (value.size() != size_t(2) + value[1]) return false;
    out.assign(value.begin() + 2, value.end());
    return true;
  }
  if ((value[0] == vaLString || value[0] == vaUTF8String) && value.size() >= 5) {
    uint32_t n =
        uint32_t(value[1]) | uint32_t(value[2]) << 8 | uint32_t(value[3]) << 16 | uint32_t(value[4]) << 24;
    if (value.size() != size_t(5) + n) return false;
    out.assign(value.begin() + 5, value.end());
    return true;
  }
  return false;
}

bool AsBoolean(const std::vector<uint8_t>& value, bool& out) {
  if (value.size() != 1 || (value[0] != vaFalse && value[0] != vaTrue)) return false;
  out = value[0] == vaTrue;
  return true;
}

// Members are gathered aside and out changes only when the zero terminator is the value's last
// byte.
bool AsSet(const std::vector<uint8_t>& value, std::vector<AnsiString>& out) {
  if (value.empty() || value[0] != vaSet) return false;
  std::vector<AnsiString> members;
  size_t i = 1;
  while (i < value.size()) {
    uint8_t n = value[i++];
    if (n == 0) {
      if (i != value.size()) return false;
      out = std::move(members);
      return true;
    }
    if (i + n > value.size()) return false;
    members.emplace_back(value.begin() + long(i), value.begin() + long(i + n));
    i += n;
  }
  return false;
}
}  // namespace streamvalue

bool ColourFromIdent(const AnsiString& ident, TColor& out) {
  for (const NamedColour& c : kColours) {
    if (SameIdent(ident, c.ident)) {
      out = c.value;
      return true;
    }
  }
  return false;
}

// Exact value match; an unnamed colour gives an empty string.
AnsiString ColourIdent(TColor c) {
  for (const NamedColour& n : kColours)
    if (n.value == c) return n.ident;
  return AnsiString();
}

// Height -13 gives 10 points, and SetSizeInPoints turns 10 back into 960+36 = 996, divided by 72
// truncating to 13, so height -13.
int32_t TFontSpec::SizeInPoints() const { return -MulDiv(height, 72, kScreenPixelsPerInch); }
void TFontSpec::SetSizeInPoints(int32_t points) { height = -MulDiv(points, kScreenPixelsPerInch, 72); }

// The fallback stands when Color is missing or is neither an integer nor a known identifier.
TColor LabelColour(const TStreamedComponent& label, TColor fallback) {
  TColor c;
  if (const TStreamedProperty* p = label.Find("Color"); p && ColourOf(p->value, c)) return c;
  return fallback;
}

// Font.Height wins over Font.Size; a Font.Style that reads sets all four flags, clearing those it
// does not name.
TFontSpec LabelFont(const TStreamedComponent& label, const TFontSpec& fallback) {
  TFontSpec f = fallback;
  AnsiString text;
  int64_t n;
  if (const TStreamedProperty* p = label.Find("Font.Name"); p && streamvalue::AsText(p->value, text))
    f.name = text;
  if (const TStreamedProperty* p = label.Find("Font.Height"); p && streamvalue::AsInteger(p->value, n)) {
    f.height = int32_t(n);
  } else if (const TStreamedProperty* q = label.Find("Font.Size"); q && streamvalue::AsInteger(q->value, n)) {
    f.SetSizeInPoints(int32_t(n));
  }
  TColor c;
  if (const TStreamedProperty* p = label.Find("Font.Color"); p && ColourOf(p->value, c)) f.colour = c;
  std::vector<AnsiString> style;
  if (const TStreamedProperty* p = label.Find("Font.Style"); p && streamvalue::AsSet(p->value, style)) {
    bool* flags[4] = {&f.bold, &f.italic, &f.underline, &f.strikeOut};
    for (int i = 0; i < 4; ++i) {
      *flags[i] = false;
      for (const AnsiString& m : style)
        if (SameIdent(m, kStyleNames[i])) *flags[i] = true;
    }
  }
  return f;
}

// ParentColor is set false alongside, so the stored colour is used instead of the parent's.
void SetLabelColour(TStreamedComponent& label, TColor colour) {
  label.Set("Color", streamvalue::Colour(colour));
  label.Set("ParentColor", streamvalue::Boolean(false));
}

// The size is stored as Font.Height, which LabelFont reads before any Font.Size.
void SetLabelFont(TStreamedComponent& label, const TFontSpec& font) {
  label.Set("Font.Color", streamvalue::Colour(font.colour));
  label.Set("Font.Height", streamvalue::Integer(font.height));
  label.Set("Font.Name", streamvalue::String(font.name));
  std::vector<AnsiString> style;
  const bool flags[4] = {font.bold, font.italic, font.underline, font.strikeOut};
  for (int i = 0; i < 4; ++i)
    if (flags[i]) style.push_back(kStyleNames[i]);
  label.Set("Font.Style", streamvalue::Set(style));
  label.Set("ParentFont", streamvalue::Boolean(false));
}
