// The trailer's records: window bounds and grid layouts, the plan options and
// the HTML settings, in the order a file of each version keeps them.
#include "data/trailer.h"

namespace {
// --- Grid layout helpers -------------------------------------------------------

int32_t ReadLength(TStream& s, uint32_t bytesEach) {
  int32_t n = ReadI32(s);
  // A negative count is refused, and so is one whose bytes do not fit in what the stream still
  // holds; this happens before any allocation.
  if (n < 0) throw EStreamError("negative length in a layout record");
  // The product is taken in 64 bits so a huge count cannot wrap. Example: n of 1000 with 4 bytes
  // each needs 4000 bytes remaining.
  if (uint64_t(n) * bytesEach > s.Remaining()) throw EStreamError("layout record runs past the end");
  return n;
}

void ReadIntList(TStream& s, std::vector<int32_t>& out) {
  int32_t n = ReadLength(s, 4);
  // Sized before reading, since ReadLength has already checked that the stream holds n values.
  out.resize(size_t(n));
  for (int32_t& v : out) v = ReadI32(s);
}

void WriteIntList(TStream& s, const std::vector<int32_t>& v) {
  // The count goes first as a 32-bit integer, matching what ReadIntList expects.
  WriteI32(s, int32_t(v.size()));
  for (int32_t x : v) WriteI32(s, x);
}

TStreamedComponent SampleLabel(const char* name, const char* captionUtf8, int32_t left, int32_t top,
                               TColor colour) {
  // THtmlSettings starts each of its colour samples from one of these labels.
  TStreamedComponent c;
  c.className = "TLabel";
  c.name = name;
  c.Set("Left", streamvalue::Integer(left));
  c.Set("Top", streamvalue::Integer(top));
  c.Set("Width", streamvalue::Integer(120));
  c.Set("Height", streamvalue::Integer(16));
  // The caption is written in UTF-8 here and stored as CP1250 bytes.
  c.Set("Caption", streamvalue::String(PL(captionUtf8)));
  c.Set("Color", streamvalue::Colour(colour));
  c.Set("Font.Charset", streamvalue::Ident("EASTEUROPE_CHARSET"));
  c.Set("Font.Color", streamvalue::Colour(0));
  c.Set("Font.Height", streamvalue::Integer(-13));
  c.Set("Font.Name", streamvalue::String("Arial"));
  c.Set("Font.Style", streamvalue::Set({}));
  c.Set("ParentColor", streamvalue::Boolean(false));
  c.Set("ParentFont", streamvalue::Boolean(false));
  return c;
}
}  // namespace

// --- Bounds and grid layout ------------------------------------------------------------

void TBoundsRect::Read(TStream& s) {
  left = ReadI32(s);
  top = ReadI32(s);
  right = ReadI32(s);
  bottom = ReadI32(s);
}

void TBoundsRect::Write(TStream& s) const {
  WriteI32(s, left);
  WriteI32(s, top);
  WriteI32(s, right);
  WriteI32(s, bottom);
}

void TGridLayout::Read(TStream& s) {
  int32_t n = ReadLength(s, 1);
  // The whole stored name is read so the stream stays aligned; it is then cut at the first zero
  // byte and at kMaxFontName.
  AnsiString raw(size_t(n), '\0');
  if (n) s.ReadBuffer(raw.data(), size_t(n));
  size_t end = raw.find('\0');
  if (end == AnsiString::npos) end = raw.size();
  if (end > kMaxFontName) end = kMaxFontName;
  fontName = raw.substr(0, end);
  fontSize = ReadI32(s);
  bold = ReadU8(s) != 0;
  italic = ReadU8(s) != 0;
  underline = ReadU8(s) != 0;
  strikeOut = ReadU8(s) != 0;
  fontColour = ReadU32(s);
  DefaultSzerIo = ReadI32(s);
  DefaultWysIo = ReadI32(s);
  InfoKolor = ReadU32(s);
  OczkoKolor = ReadU32(s);
  // Only the low byte of the stored 32-bit value is kept.
  DefaultJust = uint8_t(ReadU32(s) & 0xFF);
  ReadIntList(s, colWidths);
  ReadIntList(s, rowHeights);
}

void TGridLayout::Write(TStream& s) const {
  // Uses the same cap as Read, so a longer name is shortened on save.
  size_t n = fontName.size() < kMaxFontName ? fontName.size() : kMaxFontName;
  WriteI32(s, int32_t(n));
  if (n) s.WriteBuffer(fontName.data(), n);
  WriteI32(s, fontSize);
  WriteU8(s, bold);
  WriteU8(s, italic);
  WriteU8(s, underline);
  WriteU8(s, strikeOut);
  WriteU32(s, fontColour);
  WriteI32(s, DefaultSzerIo);
  WriteI32(s, DefaultWysIo);
  WriteU32(s, InfoKolor);
  WriteU32(s, OczkoKolor);
  // Widened to 32 bits to keep the record's layout.
  WriteU32(s, DefaultJust);
  WriteIntList(s, colWidths);
  WriteIntList(s, rowHeights);
}

void TWindowLayout::Read(TStream& s) {
  bounds.Read(s);
  grid.Read(s);
}

void TWindowLayout::Write(TStream& s) const {
  bounds.Write(s);
  grid.Write(s);
}

// --- Plan options and HTML settings -------------------------------------------------------

void TPlanOptionsRecord::Read(TStream& s) {
  // The field order here is the file layout, and Write must keep the same order.
  for (bool& b : signalBoxes) b = ReadU8(s) != 0;
  BezKasuBox = ReadU8(s) != 0;
  reserved = ReadI32(s);
  BezOkienekOddzBox = ReadU8(s) != 0;
  SzczegWOczkuBox = ReadU8(s) != 0;
  WpisujSaleBox = ReadU8(s) != 0;
  ZespBlokCalyWeWsadzieBox = ReadU8(s) != 0;
  TylkoPrzedmDzielBox = ReadU8(s) != 0;
}

void TPlanOptionsRecord::Write(TStream& s) const {
  for (bool b : signalBoxes) WriteU8(s, b);
  WriteU8(s, BezKasuBox);
  WriteI32(s, reserved);
  WriteU8(s, BezOkienekOddzBox);
  WriteU8(s, SzczegWOczkuBox);
  WriteU8(s, WpisujSaleBox);
  WriteU8(s, ZespBlokCalyWeWsadzieBox);
  WriteU8(s, TylkoPrzedmDzielBox);
}

// These default samples stand until Read passes each one to ReadComponentStream.
THtmlSettings::THtmlSettings()
    : pageSample(SampleLabel("Label5", "Kolor strony", 16, 96, kWhite)),
      headerSample(SampleLabel("Label3", "Kolor nagłówków", 16, 200, 0xC0C0C0)),
      cellSample(SampleLabel("Label2", "Kolor oczek tabeli", 16, 148, kWhite)) {}

void THtmlSettings::Read(TStream& s) {
  bounds.Read(s);
  ReadComponentStream(s, pageSample);
  ReadComponentStream(s, headerSample);
  ReadComponentStream(s, cellSample);
  headerWidth = ReadI32(s);
  cellWidth = ReadI32(s);
  cellSpacing = ReadI32(s);
  gridColours = ReadU8(s) != 0;
  borders = ReadU8(s) != 0;
}

void THtmlSettings::Write(TStream& s) const {
  bounds.Write(s);
  WriteComponentStream(s, pageSample);
  WriteComponentStream(s, headerSample);
  WriteComponentStream(s, cellSample);
  WriteI32(s, headerWidth);
  WriteI32(s, cellWidth);
  WriteI32(s, cellSpacing);
  WriteU8(s, gridColours);
  WriteU8(s, borders);
}

// --- The trailer ----------------------------------------------------------------------------

void TArchiveTrailer::Read(TStream& s, int8_t version) {
  // Window layouts come in two runs of the TrailerWindow enum with the plan options between them;
  // the loops step through values that must stay consecutive.
  mainWindow.Read(s);
  for (auto w = TrailerWindow::ffdni; w <= TrailerWindow::fflistac; w = TrailerWindow(uint8_t(w) + 1))
    Layout(w).Read(s);
  planOptions.Read(s);
  for (auto w = TrailerWindow::ffspos; w <= TrailerWindow::ffplannaucz; w = TrailerWindow(uint8_t(w) + 1))
    Layout(w).Read(s);
  // Files of version 55 and older end before the job list layout, the HTML settings and the room
  // plan layout, which are not read and keep the values they held.
  if (version > 55) {
    Layout(TrailerWindow::ffautomat).Read(s);
    html.Read(s);
    Layout(TrailerWindow::ffplansal).Read(s);
  }
}

void TArchiveTrailer::Write(TStream& s) const {
  mainWindow.Write(s);
  for (auto w = TrailerWindow::ffdni; w <= TrailerWindow::fflistac; w = TrailerWindow(uint8_t(w) + 1))
    Layout(w).Write(s);
  planOptions.Write(s);
  for (auto w = TrailerWindow::ffspos; w <= TrailerWindow::ffplannaucz; w = TrailerWindow(uint8_t(w) + 1))
    Layout(w).Write(s);
  // Write always puts these later records out, so a file read at an old version is saved with
  // them.
  Layout(TrailerWindow::ffautomat).Write(s);
  html.Write(s);
  Layout(TrailerWindow::ffplansal).Write(s);
}
