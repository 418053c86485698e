// The archive's trailer records as plain values of the core: the windows'
// bounds and grid layouts, the main window's rectangle, the plan options and
// the HTML settings. The windows apply them after a load and fill them before
// a save; the archive reads and writes them here.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/limits.h"
#include "data/text.h"
#include "data/uniwers.h"

// A window's left, top, right and bottom in screen pixels: 16 bytes.
struct TBoundsRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  void Read(TStream& s);
  void Write(TStream& s) const;
  bool operator==(const TBoundsRect&) const = default;
};

// The grid layout record: font, default sizes, colours, justification and
// every column width and row height.
struct TGridLayout {
  static constexpr size_t kMaxFontName = 31;
  AnsiString fontName = "Arial";
  int32_t fontSize = 8;
  bool bold = false, italic = false, underline = false, strikeOut = false;
  TColor fontColour = 0;
  int32_t DefaultSzerIo = 64;
  int32_t DefaultWysIo = 24;
  TColor InfoKolor = 0xC0C0C0;
  TColor OczkoKolor = kWhite;
  uint8_t DefaultJust = 0;  // a TJustTyp value; the record keeps it in the lowest byte of four
  std::vector<int32_t> colWidths{64, 64};
  std::vector<int32_t> rowHeights{24, 24};

  // The font name is the text up to its first zero byte, at most 31 characters.
  void Read(TStream& s);
  void Write(TStream& s) const;
  bool operator==(const TGridLayout&) const = default;
};

// The 16-byte bounds followed by the grid layout record.
struct TWindowLayout {
  TBoundsRect bounds;
  TGridLayout grid;
  void Read(TStream& s);
  void Write(TStream& s) const;
  bool operator==(const TWindowLayout&) const = default;
};

// --- The platform's component stream ("TPF0") ----------------------------------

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

// --- Plan options and HTML settings --------------------------------------------

// The plan options window's 37-byte record, kept as its fields; a check-box
// byte other than 0 reads as checked and is written back as 1.
struct TPlanOptionsRecord {
  static constexpr int kSignalBoxes = 27;
  std::array<bool, kSignalBoxes> signalBoxes;
  bool BezKasuBox = true;
  int32_t reserved = 0;
  bool BezOkienekOddzBox = true;
  bool SzczegWOczkuBox = true;
  bool WpisujSaleBox = true;
  bool ZespBlokCalyWeWsadzieBox = false;
  bool TylkoPrzedmDzielBox = true;

  TPlanOptionsRecord() { signalBoxes.fill(true); }
  void Read(TStream& s);
  void Write(TStream& s) const;
  bool operator==(const TPlanOptionsRecord&) const = default;
};

// The HTML window's settings record: bounds, the three sample labels (page,
// header cells, data cells) as component streams, widths, spacing and the two
// check boxes.
struct THtmlSettings {
  TBoundsRect bounds;
  TStreamedComponent pageSample;    // Label5
  TStreamedComponent headerSample;  // Label3
  TStreamedComponent cellSample;    // Label2
  int32_t headerWidth = 50;         // fszer_naglowka
  int32_t cellWidth = 50;           // fszer_oczka
  int32_t cellSpacing = 0;          // fgrubosc
  bool gridColours = true;          // CheckBox1
  bool borders = true;              // CheckBox2

  THtmlSettings();  // the window's own sample labels
  void Read(TStream& s);
  void Write(TStream& s) const;
  bool operator==(const THtmlSettings&) const = default;
};

// --- The trailer ------------------------------------------------------------------

// The windows that keep a window layout record, in the trailer's order.
enum class TrailerWindow : uint8_t {
  ffdni,
  ffnaucz,
  ffoddz,
  ffprzedm,
  ffsale,
  ffprzydz,
  ffzesp,
  ffplan,
  ffdysp,
  ffmprzydz,
  ffwolnesale,
  ffkonc,
  fflupa,
  fflistaa,
  fflistab,
  fflistac,
  // the plan options record stands here
  ffspos,
  ffdyspOddz,
  ffdyspNaucz,
  ffdyspGdzie,
  ffplannaucz,
  // only from version 56 on:
  ffautomat,  // then the HTML settings
  ffplansal,
  count
};

struct TArchiveTrailer {
  TBoundsRect mainWindow;  // ffmenu: the rectangle only
  std::array<TWindowLayout, size_t(TrailerWindow::count)> layouts;
  TPlanOptionsRecord planOptions;
  THtmlSettings html;

  TWindowLayout& Layout(TrailerWindow w) { return layouts[size_t(w)]; }
  const TWindowLayout& Layout(TrailerWindow w) const { return layouts[size_t(w)]; }

  // The window records a file of that version carries; the others keep their values.
  void Read(TStream& s, int8_t version);
  // All 26 records, as version 56 has them.
  void Write(TStream& s) const;
  bool operator==(const TArchiveTrailer&) const = default;
};
