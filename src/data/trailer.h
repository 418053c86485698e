// The archive's trailer records as plain values of the core: the windows'
// bounds and grid layouts, the main window's rectangle, the plan options and
// the HTML settings. The windows apply them after a load and fill them before
// a save; the archive reads and writes them here.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/compstream.h"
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
