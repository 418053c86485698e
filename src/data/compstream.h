// The platform's component stream ("TPF0") as the HTML settings keep their
// sample labels: read and written byte for byte, with the values, colours and
// fonts of a label decoded from it and encoded into it.
#pragma once
#include <cstdint>
#include <vector>

#include "data/colours.h"
#include "data/text.h"
#include "data/uniwers.h"

// One streamed property: its (dotted) name and its value exactly as stored, the
// value-type byte first. Keeping the bytes lets a record written elsewhere
// come back unchanged.
struct TStreamedProperty {
  AnsiString name;
  std::vector<uint8_t> value;
  bool operator==(const TStreamedProperty&) const = default;
};

struct TStreamedComponent {
  int16_t flags = -1;             // the filer-flags byte, -1 when the stream has none
  std::vector<uint8_t> childPos;  // the stored child position when the flags say so
  AnsiString className;
  AnsiString name;
  std::vector<TStreamedProperty> properties;
  std::vector<TStreamedComponent> children;

  const TStreamedProperty* Find(const AnsiString& property) const;
  // Replaces the property's value where it stands, or appends the property.
  void Set(const AnsiString& property, std::vector<uint8_t> value);
  bool operator==(const TStreamedComponent&) const = default;
};

// The signature "TPF0" and one component with its properties and children.
// A damaged stream is an EStreamError.
void ReadComponentStream(TStream& s, TStreamedComponent& out);
void WriteComponentStream(TStream& s, const TStreamedComponent& c);

// Encoding and decoding of single values.
namespace streamvalue {
std::vector<uint8_t> Integer(int64_t v);  // the smallest integer type that holds v
std::vector<uint8_t> Ident(const AnsiString& ident);
std::vector<uint8_t> String(const AnsiString& text);
std::vector<uint8_t> Boolean(bool v);
std::vector<uint8_t> Set(const std::vector<AnsiString>& members);
std::vector<uint8_t> Colour(TColor c);  // its name as an identifier, else the number
bool AsInteger(const std::vector<uint8_t>& value, int64_t& out);
bool AsText(const std::vector<uint8_t>& value, AnsiString& out);  // string or identifier
bool AsBoolean(const std::vector<uint8_t>& value, bool& out);
bool AsSet(const std::vector<uint8_t>& value, std::vector<AnsiString>& out);
}  // namespace streamvalue

// A colour property: a named colour ("clWhite", "clBtnFace") or a number.
bool ColourFromIdent(const AnsiString& ident, TColor& out);
AnsiString ColourIdent(TColor c);  // empty when the colour has no name

// A font as a sample label carries it; the height is the platform's (negative:
// the character height in pixels at 96 per inch).
struct TFontSpec {
  AnsiString name = "Arial";
  int32_t height = -13;
  TColor colour = 0;
  bool bold = false, italic = false, underline = false, strikeOut = false;
  int32_t SizeInPoints() const;
  void SetSizeInPoints(int32_t points);
  bool operator==(const TFontSpec&) const = default;
};

// The colour and the font of a streamed sample label; what the stream does not
// carry comes from the fallback.
TColor LabelColour(const TStreamedComponent& label, TColor fallback);
TFontSpec LabelFont(const TStreamedComponent& label, const TFontSpec& fallback);
void SetLabelColour(TStreamedComponent& label, TColor colour);
void SetLabelFont(TStreamedComponent& label, const TFontSpec& font);
