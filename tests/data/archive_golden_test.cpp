// Golden files of every layout the reader knows, made here byte by byte from
// the file format (not by our writer) and kept in tests/data/files:
//   TARM_REGENERATE_GOLDEN=1 TARM_TEST_DATA=$PWD/tests/data/files
//     build/test/tests/test_data --gtest_filter='ArchiveGolden*'  (one command line)
// rewrites them (see tests/data/files/README.md). Each is read with its exact expected result.
#include <gtest/gtest.h>

#include "archive_test_util.h"
#include "data/archive.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

using namespace archive_test;

namespace {

// --- Window records, hand-made -----------------------------------------------------

// A window layout record whose every field derives from `seed`.
void LayoutBytes(Bytes& b, int32_t seed) {
  // Each side gets its own offset from the seed, so layouts with different seeds differ already in
  // their left edge.
  b.I32(seed).I32(seed + 1).I32(seed + 300).I32(seed + 200);  // bounds
  // The font name is an I32 length followed by that many ASCII bytes (5 for "Arial"). The size is
  // 8 + seed % 5, so seed 24 gives 12 and seed 26 gives 9.
  b.I32(5).Ascii("Arial").I32(8 + seed % 5);                  // font name and size
  // Only bold follows the seed (odd seeds are bold). Underline is always 1, and italic and
  // strike-out are always 0.
  b.U8(seed % 2).U8(0).U8(1).U8(0);                           // bold, italic, underline, strike-out
  // These are the font colour, the default column width, the default row height, two colours and
  // the justification. They appear in the same order as fontColour, DefaultSzerIo, DefaultWysIo,
  // InfoKolor, OczkoKolor and DefaultJust in ExpectedLayout. Justification is seed % 3, so seed 26
  // gives 2.
  b.U32(0x000080).I32(60 + seed).I32(20).U32(0xC0C0C0).U32(0xFFFFFF).U32(uint32_t(seed % 3));
  // Each list is an I32 count followed by that many I32 values.
  b.I32(2).I32(30).I32(60 + seed);     // column widths
  b.I32(3).I32(20).I32(18).I32(seed);  // row heights
}

// Mirrors LayoutBytes for the same seed. Italic and strike-out are never assigned, so the
// comparison relies on TWindowLayout's defaults matching the zero bytes written. For seed 24 this
// gives fontSize 12, bold 0, colWidths {30, 84}, rowHeights {20, 18, 24} and DefaultJust 0.
TWindowLayout ExpectedLayout(int32_t seed) {
  TWindowLayout w;
  w.bounds = {seed, seed + 1, seed + 300, seed + 200};
  w.grid.fontName = "Arial";
  w.grid.fontSize = 8 + seed % 5;
  w.grid.bold = seed % 2;
  w.grid.underline = true;
  w.grid.fontColour = 0x000080;
  w.grid.DefaultSzerIo = 60 + seed;
  w.grid.DefaultWysIo = 20;
  w.grid.InfoKolor = 0xC0C0C0;
  w.grid.OczkoKolor = 0xFFFFFF;
  w.grid.DefaultJust = uint8_t(seed % 3);
  w.grid.colWidths = {30, 60 + seed};
  w.grid.rowHeights = {20, 18, seed};
  return w;
}

// Records 1 to 23: the main window's rectangle, 16 layouts, the plan options
// (`optionByte` in some signal boxes), 5 layouts. Layout seeds are base + record number.
void WindowRecords(Bytes& b, int32_t base, uint8_t optionByte) {
  b.I32(base).I32(base + 2).I32(base + 800).I32(base + 600);
  // Records 2 to 17 take seeds base+2 to base+17. With base 100, the first layout has seed 102 and
  // font size 8 + 102 % 5 = 10.
  for (int r = 2; r <= 17; ++r) LayoutBytes(b, base + r);
  // Record 18 opens with one byte per signal box. Codes divisible by 3 get 0 and all others get
  // optionByte, so a file with optionByte 2 checks that any nonzero byte reads as checked.
  for (int code = 0; code < 27; ++code) b.U8(code % 3 == 0 ? 0 : optionByte);
  // These are the remaining plan options in the order ExpectWindowRecords checks them: BezKasuBox,
  // the 32-bit reserved value, then five flags.
  b.U8(0).I32(0x01020304).U8(1).U8(0).U8(1).U8(1).U8(0);
  // Seeds skip base+18, the number of the options record, so record and seed numbers stay equal.
  for (int r = 19; r <= 23; ++r) LayoutBytes(b, base + r);
}

// Pairs the TrailerWindow values ffdni to ffplannaucz with record numbers 2 to 23, skipping 18.
// The enum must therefore list exactly those 21 windows in file order.
void ExpectWindowRecords(const TArchiveTrailer& t, int32_t base) {
  EXPECT_EQ(t.mainWindow, (TBoundsRect{base, base + 2, base + 800, base + 600}));
  int r = 2;
  for (auto w = TrailerWindow::ffdni; w <= TrailerWindow::ffplannaucz; w = TrailerWindow(uint8_t(w) + 1)) {
    if (r == 18) ++r;  // the plan options' place
    SCOPED_TRACE("record " + std::to_string(r));
    EXPECT_EQ(t.Layout(w), ExpectedLayout(base + r));
    ++r;
  }
  // The expected value, code % 3 != 0, mirrors the byte pattern written by WindowRecords for any
  // nonzero optionByte.
  for (int code = 0; code < 27; ++code) EXPECT_EQ(t.planOptions.signalBoxes[code], code % 3 != 0) << code;
  EXPECT_FALSE(t.planOptions.BezKasuBox);
  EXPECT_EQ(t.planOptions.reserved, 0x01020304);
  EXPECT_TRUE(t.planOptions.BezOkienekOddzBox);
  EXPECT_FALSE(t.planOptions.SzczegWOczkuBox);
  EXPECT_TRUE(t.planOptions.WpisujSaleBox);
  EXPECT_TRUE(t.planOptions.ZespBlokCalyWeWsadzieBox);
  EXPECT_FALSE(t.planOptions.TylkoPrzedmDzielBox);
}

// Sample labels as the platform streams them.
void LabelBytes(Bytes& b, int which) {
  // prop writes a property name as a length byte and its characters. ident writes tag 7, then a
  // length byte and an identifier such as "clWhite".
  auto prop = [&b](const char* name) { b.U8(uint8_t(std::strlen(name))).Ascii(name); };
  auto ident = [&b](const char* v) { b.U8(7).U8(uint8_t(std::strlen(v))).Ascii(v); };
  // The object opens with the four-byte "TPF0" signature, then the class and object names. The
  // three labels differ in name, caption, colour and font.
  b.Ascii("TPF0").Str("TLabel").Str(which == 0 ? "Label5" : which == 1 ? "Label3" : "Label2");
  prop("Left");
  // Each value is a type tag followed by its data. Tag 2 carries the single byte 8 here.
  b.U8(2).U8(8);
  prop("Top");
  // Top is 300, which does not fit in a byte, so it is written with tag 3 and a 16-bit value.
  b.U8(3).U16(300);
  prop("Width");
  b.U8(2).U8(66);
  prop("Height");
  b.U8(2).U8(13);
  prop("Caption");
  b.U8(6).Str(which == 0 ? "Kolor strony" : which == 1 ? "Kolor nagłówków" : "Kolor oczek tabeli");
  prop("Color");
  // The header label gives its colour as a tag-4 number, the others as identifiers, so LabelColour
  // is exercised on both forms. 0x00C08080 is expected back as 0xC08080.
  if (which == 1)
    b.U8(4).U32(0x00C08080);
  else
    ident(which == 0 ? "clWhite" : "clAqua");
  prop("Font.Charset");
  ident("EASTEUROPE_CHARSET");
  prop("Font.Color");
  ident(which == 0 ? "clBlack" : which == 1 ? "clNavy" : "clWindowText");
  prop("Font.Height");
  // A negative height is stored as its two's-complement byte, so -16 becomes 240.
  // SampleLabelsGiveTheirColourAndFont expects -13 to read as 10 points and -16 as 12.
  b.U8(2).U8(uint8_t(which == 1 ? -16 : -13));
  prop("Font.Name");
  b.U8(6).Str(which == 1 ? "Times New Roman" : "Arial");
  prop("Font.Style");
  // Font.Style is a set: tag 11, one string per member, then a zero byte that closes it. Label 2's
  // set is empty.
  b.U8(11);
  if (which == 0) b.Str("fsBold");
  if (which == 1) b.Str("fsItalic").Str("fsUnderline");
  b.U8(0);
  prop("ParentColor");
  // Tag 8 carries no data bytes.
  b.U8(8);
  // Leaving ParentFont out of label 2 gives it 12 properties, while label 0 has 13.
  // ExpectVersion56Records checks the 13.
  if (which != 2) {
    prop("ParentFont");
    b.U8(8);
  }
  b.U8(0).U8(0);  // end of properties, no children
}

// --- The files ----------------------------------------------------------------------

// Version 52: no dates, no suggested rooms, no retouch texts, a legacy list of
// five-field entries, no jobs, window records 1 to 23.
std::vector<uint8_t> Version52() {
  // The version byte given here lands at offset 120, which
  // VersionsOutsideTheAcceptedRangesAreRefusedWithMessage4 overwrites.
  FileBytes f(52);
  f.Section(0);
  // There are three days of 1, 2 and 0 hours, three slots in all. That is why each teacher, class
  // and room below carries three slot records.
  f.U32(3);
  // A day is its hour count, that many labels, then a colour.
  f.U32(1).Str("1").U32(0x00FFFF);
  f.U32(2).Str("2").Str("3").U32(0x00FF00);
  f.U32(0).U32(0xFFFFFF);
  f.Section(1);
  f.U32(3);
  // A teacher is surname, first name, gap limit, slot count, then a byte and a list per slot, then
  // a colour. Version 52 has no retouch texts before the colour.
  f.Str("Kowalski").Str("Adam").I32(1).U32(3).U8(0).List({}).U8(1).List({}).U8(0).List({0}).U32(0x0000FF);
  f.Str("Zielińska").Str("Ola").I32(2).U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({}).U32(0x00FF00);
  f.Str("Mazur").Str("Jan").I32(0).U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({}).U32(0xFF0000);
  f.Section(2);
  f.U32(1);
  f.Str("2a");
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({0});  // subjects
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({1});  // rooms
  // The lock list has one entry per slot ({0, 0, 1} is read back as is), followed by the colour.
  f.List({0, 0, 1}).U32(0x808080);
  f.Section(3);
  f.U32(2);
  // The six bytes after a room's name are three owners then three owner kinds, in the order
  // ExpectVersion56School reads them.
  f.Str("Aula").U8(251).U8(251).U8(251).U8(251).U8(251).U8(251);
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({}).U32(0xC0C0C0);
  f.Str("Sala 2").U8(0).U8(251).U8(251).U8(0).U8(251).U8(251);
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({0}).U32(0xFFFFFF);
  f.Section(4);
  f.U32(1);
  f.Str("Historia").U8(251);
  // The cell is 8 bytes: hours 3, blocks {1, 3, 1, 1, 1, 1} and teacher 0. It has no room byte,
  // which is why the room from an earlier load is kept.
  f.U32(1).U8(3).U8(1).U8(3).U8(1).U8(1).U8(1).U8(1).U8(0);  // hours, blocks, teacher
  // A group count of 0, then the colour.
  f.U32(0).U32(0x00FFFF);
  // Each legacy entry is a byte, a U32 and three strings. DamagedLegacyListIsAFailedLoad finds
  // this count 1 by counting bytes from "Historia".
  f.U32(1).U8(7).U32(9).Str("a").Str("b").Str("c");  // legacy list
  WindowRecords(f, 100, 2);
  return f.data;
}

// Version 55: dates and suggested rooms, still no retouch texts, a legacy list
// of three-field entries, then the jobs and window records 1 to 23.
std::vector<uint8_t> Version55() {
  FileBytes f(55);
  f.Section(0);
  // One day of two hours, followed by the showDates byte and a U16 year, month and day. These are
  // expected as 0 and 20230102.
  f.U32(1).U32(2).Str("8:00").Str("8:55").U32(0x00FFFF);
  f.U8(0).U16(2023).U16(1).U16(2);
  f.Section(1);
  // The teacher has two slot records for the two slots, and no retouch texts before the colour.
  f.U32(1).Str("Nowak").Str("Jan").I32(4).U32(2).U8(0).List({0}).U8(0).List({}).U32(0x112233);
  f.Section(2);
  f.U32(1).Str("3c");
  f.U32(2).U8(0).List({0}).U8(0).List({});
  f.U32(2).U8(0).List({0}).U8(0).List({});
  f.List({0, 0}).U32(0x445566);
  f.Section(3);
  // The room's six owner bytes are all 251, followed by two slot records and the colour.
  f.U32(1).Str("12").Fill(6, 251).U32(2).U8(0).List({0}).U8(1).List({}).U32(0x778899);
  f.Section(4);
  f.U32(1).Str("Chemia").U8(251);
  // From version 55 a cell is 9 bytes, with the room between the blocks and the teacher.
  f.U32(1).U8(2).Fill(6, 1).U8(0).U8(0);  // hours, blocks, room, teacher
  f.U32(0).U32(0xAABBCC);
  // There are two three-field entries, each a byte, a U32 and a string.
  f.U32(2).U8(1).U32(2).Str("x").U8(3).U32(4).Str("y");  // legacy list
  // Each job is a name, five lists, a U32 entered count, a saveToDisk byte and a colour. The
  // second list is read as the job's slots.
  f.U32(2);
  f.Str("Pierwsza").List({0}).List({0, 1}).List({0}).List({0}).List({0}).U32(1).U8(0).U32(0x00FF00);
  f.Str("Druga").List({}).List({}).List({}).List({}).List({}).U32(0).U8(1).U32(0x0000FF);
  WindowRecords(f, 200, 1);
  return f.data;
}

// Version 56: everything, with what only a file can bring: an empty retouch
// text, an empty group, a slot record one past the period and a curriculum
// cell one past the classes.
std::vector<uint8_t> Version56() {
  FileBytes f(56);
  f.Section(0);
  f.U32(2);
  f.U32(2).Str("8:00").Str("8:55").U32(0x00FFFF);
  f.U32(1).Str("9:50").U32(0xFF00FF);
  // showDates is 1 and the date is 2024-09-03. DateText(0) expects the Monday after it.
  f.U8(1).U16(2024).U16(9).U16(3);
  f.Section(1);
  f.U32(2);
  f.Str("Nowak").Str("Jan").I32(3).U32(3).U8(0).List({}).U8(1).List({}).U8(0).List({0});
  // The retouch count is 2, followed by key/text pairs {2, "Wycieczka"} and {0, ""}. The second
  // pair is the empty text.
  f.U32(2).U32(2).Str("Wycieczka").U32(0).Str("").U32(0x112233);
  // Four slot records against three slots: the record one past the period, which the round trip
  // must write back unchanged.
  f.Str("Wiśniewska").Str("Ewa").I32(0).U32(4).U8(0).List({}).U8(0).List({1}).U8(0).List({}).U8(0).List({});
  f.U32(0).U32(0x445566);
  f.Section(2);
  f.U32(2);
  f.Str("1a");
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({0});
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({0});
  // The lock list is followed by one retouch text, {1, "Apel"}, then the colour.
  f.List({0, 1, 0}).U32(1).U32(1).Str("Apel").U32(0x00FF00);
  f.Str("1b");
  f.U32(3).U8(1).List({}).U8(0).List({1}).U8(0).List({});
  // Class 1b's second room record holds 251.
  f.U32(3).U8(0).List({}).U8(0).List({251}).U8(0).List({});
  f.List({0, 0, 0}).U32(0).U32(0x00FFFF);
  f.Section(3);
  // The first owner is 0 with kind 2, and the other two pairs are 251.
  f.U32(1).Str("Sala 101").U8(0).U8(251).U8(251).U8(2).U8(251).U8(251);
  // A retouch count of 0 precedes the room's colour.
  f.U32(3).U8(0).List({}).U8(0).List({}).U8(0).List({0}).U32(0).U32(0xFFFF00);
  f.Section(4);
  f.U32(2);
  f.Str("Matematyka").U8(1);
  // Three cells against two classes: {4, {2,1,1,1,1,1}, 0, 0}, {0, ones, 251, 251}, and the extra
  // {1, ones, 251, 251}.
  f.U32(3).U8(4).U8(2).Fill(5, 1).U8(0).U8(0).U8(0).Fill(6, 1).U8(251).U8(251).U8(1).Fill(6, 1).U8(251).U8(
      251);
  f.U32(1).List({0, 1}).U32(0x0000FF);
  f.Str("Język angielski").U8(0);
  // Two 9-byte cells of 2 hours, each with room 251 and teacher 1.
  f.U32(2).U8(2).Fill(6, 1).U8(251).U8(1).U8(2).Fill(6, 1).U8(251).U8(1);
  // One group with no members, which is the empty group.
  f.U32(1).List({}).U32(0x00FF00);
  // The slots are the second list, {0, 1, 2}, and the rooms are the fifth, {0}. Entered is 5 and
  // saveToDisk is 1.
  f.U32(1)
      .Str("Wszystko")
      .List({0, 1})
      .List({0, 1, 2})
      .List({0, 1})
      .List({0, 1})
      .List({0})
      .U32(5)
      .U8(1)
      .U32(0x00FFFF);
  WindowRecords(f, 0, 1);
  // After record 23, version 56 adds record 24, then the HTML settings, then record 26.
  LayoutBytes(f, 24);  // ffautomat
  // These are the HTML window bounds. The page, header and cell sample labels follow in that
  // order.
  f.I32(5).I32(6).I32(406).I32(399);
  for (int l = 0; l < 3; ++l) LabelBytes(f, l);
  // Header width 60, cell width 40, spacing 2, gridColours 0, borders 1.
  f.I32(60).I32(40).I32(2).U8(0).U8(1);
  LayoutBytes(f, 26);  // ffplansal
  return f.data;
}

// A Skorwel file: sections 0, 1, 2 and 4 in the import layouts; section 3
// holds bytes that must not be read.
std::vector<uint8_t> Skorwel() {
  // The import kind shares version byte 56. The refusal test rejects 52, 54 and 57 for it.
  FileBytes f(56);
  f.Section(0);
  // Five days with no hours, so totalSlots comes out 0. An unused byte precedes the date
  // 2002-09-02.
  f.U32(5).U8(0).U16(2002).U16(9).U16(2);
  f.Section(1);
  f.U32(2);
  // Only surname, first name and colour are checked. The filled bytes and the string between them
  // must be passed over, and gapLimit comes out 0.
  f.Str("Kowalska").Str("Anna").U32(0x0000FF).Fill(4, 0xAA).Str("x").Fill(76, 0xBB).Fill(10, 0xCC);
  f.Str("Nowak").Str("Piotr").U32(0x00FF00).Fill(4, 0xAA).Str("").Fill(76, 0xBB).Fill(10, 0xCC);
  f.Section(2);
  f.U32(2);
  // The class name and colour are followed by 27 bytes that are passed over.
  f.Str("1a").U32(0x112233).Fill(27, 0xDD);
  f.Str("1b").U32(0x445566).Fill(27, 0xDD);
  f.Section(3);
  // These four bytes would not parse as rooms. The test expects the room list to stay as built.
  f.Fill(4, 0xEE);
  f.Section(4);
  f.U32(2);
  f.Str("Matematyka").U8(251);
  // An import cell is an F32 hour count, 8 bytes, a teacher byte and 5 bytes. 3.9 is expected to
  // become 3, with room 251.
  f.U32(2).F32(3.9f).Fill(8, 0x11).U8(0).Fill(5, 0x22).F32(4.0f).Fill(8, 0x11).U8(1).Fill(5, 0x22);
  f.U32(1).List({0, 1});
  // The count 2 is followed by 18 bytes here, and the count 0 below by none. The colour and 28
  // filler bytes follow.
  f.U32(2).Fill(18, 0x33).U32(0x0000FF).Fill(28, 0x44);
  f.Str("Fizyka").U8(251);
  f.U32(2).F32(0.5f).Fill(8, 0x11).U8(251).Fill(5, 0x22).F32(2.2f).Fill(8, 0x11).U8(0).Fill(5, 0x22);
  f.U32(0);
  f.U32(0).U32(0x00FF00).Fill(28, 0x44);
  // These bytes come after the last subject. The import accepts them and sets no window records
  // from them.
  f.Str("koniec").Str("danych").Fill(40, 0x55);
  return f.data;
}

class ArchiveGoldenTest : public SchoolTest {
 protected:
  TArchiveTrailer trailer;
  // Loads into the fixture's model and trailer and requires that no message is shown. The kind
  // defaults to the own format.
  void Load(const std::vector<uint8_t>& bytes, int kind = kArchiveOwn) {
    ASSERT_TRUE(LoadArchive(bytes, kind, trailer));
    EXPECT_TRUE(errors.shown.empty());
  }
  // Checks the school as Version56 writes it. totalSlots is 3 from days of 2 and 1 hours.
  void ExpectVersion56School() {
    ASSERT_EQ(Dni->DayCount(), 2u);
    EXPECT_EQ(Dni->days[0].hours, (std::vector<TGodz>{TGodz("8:00"), TGodz("8:55")}));
    EXPECT_EQ(Dni->days[1].hours, (std::vector<TGodz>{TGodz("9:50")}));
    EXPECT_EQ(Dni->days[1].colour, 0xFF00FFu);
    EXPECT_EQ(Dni->totalSlots, 3u);
    EXPECT_EQ(Dni->showDates, 1);
    // The date is packed into one number: 2024 * 10000 + 9 * 100 + 3 = 20240903.
    EXPECT_EQ(Dni->year * 10000 + Dni->month * 100 + Dni->day, 20240903);
    EXPECT_EQ(Dni->DateText(0), "2024-9-9");  // the Monday after the entered Tuesday

    ASSERT_EQ(Nauczle->Count(), 2u);
    const TNaucz& t0 = (*Nauczle)[0];
    EXPECT_EQ(t0.surname, "Nowak");
    EXPECT_EQ(t0.gapLimit, 3);
    EXPECT_EQ(t0.colour, 0x112233u);
    EXPECT_EQ(RecordsOf(t0.dysp), (Records{{0, {}}, {1, {}}, {0, {0}}}));
    EXPECT_EQ(TextsOf(t0.retusz), (Texts{{2, "Wycieczka"}, {0, ""}}));
    EXPECT_EQ((*Nauczle)[1].surname, PL("Wiśniewska"));
    // Wiśniewska keeps all four slot records, including the one past the period.
    EXPECT_EQ(RecordsOf((*Nauczle)[1].dysp), (Records{{0, {}}, {0, {1}}, {0, {}}, {0, {}}}));

    ASSERT_EQ(Oddzialy->Count(), 2u);
    const TOddz& c0 = (*Oddzialy)[0];
    EXPECT_EQ(RecordsOf(c0.subjects), (Records{{0, {}}, {0, {}}, {0, {0}}}));
    EXPECT_EQ(Ints(c0.lockedCells), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(TextsOf(c0.retusz), (Texts{{1, "Apel"}}));
    EXPECT_EQ(RecordsOf((*Oddzialy)[1].subjects), (Records{{1, {}}, {0, {1}}, {0, {}}}));
    EXPECT_EQ(RecordsOf((*Oddzialy)[1].rooms), (Records{{0, {}}, {0, {251}}, {0, {}}}));

    ASSERT_EQ(Sale->Count(), 1u);
    EXPECT_EQ((*Sale)[0].owner, (std::array<uint8_t, 3>{0, 251, 251}));
    EXPECT_EQ((*Sale)[0].ownerKind, (std::array<uint8_t, 3>{2, 251, 251}));
    EXPECT_EQ((*Sale)[0].colour, 0xFFFF00u);

    ASSERT_EQ(Przedmioty->Count(), 2u);
    const TPrzedm& p0 = (*Przedmioty)[0];
    EXPECT_EQ(p0.splitWith, 1);
    ASSERT_EQ(p0.row.cells.size(), 3u);
    EXPECT_EQ(p0.row.cells[0], (TOczkoProg{4, {2, 1, 1, 1, 1, 1}, 0, 0}));
    EXPECT_EQ(p0.row.cells[2], (TOczkoProg{1, {1, 1, 1, 1, 1, 1}, 251, 251}));
    ASSERT_EQ(p0.groups.GroupCount(), 1u);
    EXPECT_EQ(Ints(p0.groups.groups[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ((*Przedmioty)[1].name, PL("Język angielski"));
    ASSERT_EQ((*Przedmioty)[1].groups.GroupCount(), 1u);
    EXPECT_EQ((*Przedmioty)[1].groups.groups[0].Size(), 0u);

    ASSERT_EQ(Automat->Count(), 1u);
    const TAuto& job = (*Automat)[0];
    EXPECT_EQ(job.name, "Wszystko");
    EXPECT_EQ(Ints(job.slots), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Ints(job.rooms), (std::vector<int>{0}));
    EXPECT_EQ(job.entered, 5u);
    EXPECT_EQ(job.saveToDisk, 1);
    EXPECT_EQ(job.colour, 0x00FFFFu);
  }
  // Checks what version 56 alone carries past record 23: records 24 and 26 and the HTML settings.
  void ExpectVersion56Records() {
    EXPECT_EQ(trailer.Layout(TrailerWindow::ffautomat), ExpectedLayout(24));
    EXPECT_EQ(trailer.Layout(TrailerWindow::ffplansal), ExpectedLayout(26));
    const THtmlSettings& h = trailer.html;
    EXPECT_EQ(h.bounds, (TBoundsRect{5, 6, 406, 399}));
    EXPECT_EQ(h.headerWidth, 60);
    EXPECT_EQ(h.cellWidth, 40);
    EXPECT_EQ(h.cellSpacing, 2);
    EXPECT_FALSE(h.gridColours);
    EXPECT_TRUE(h.borders);
    EXPECT_EQ(h.pageSample.name, "Label5");
    // Label5 streams 13 properties.
    EXPECT_EQ(h.pageSample.properties.size(), 13u);
  }
};

// The byte-equal write-back requires the writer to reproduce the extra slot record, the extra
// curriculum cell, the empty group and the empty text exactly.
TEST_F(ArchiveGoldenTest, Version56ReadsEveryFieldAndWritesBackTheSameBytes) {
  std::vector<uint8_t> file = Golden("version56.tmr", Version56());
  Load(file);
  ExpectVersion56School();
  ExpectWindowRecords(trailer, 0);
  ExpectVersion56Records();
  EXPECT_EQ(Prog->fileVersion, 56);
  EXPECT_EQ(WriteArchiveImage(trailer), file);
}

TEST_F(ArchiveGoldenTest, SampleLabelsGiveTheirColourAndFont) {
  Load(Golden("version56.tmr", Version56()));
  const TFontSpec fallback;
  EXPECT_EQ(LabelColour(trailer.html.pageSample, 0), 0xFFFFFFu);
  TFontSpec page = LabelFont(trailer.html.pageSample, fallback);
  EXPECT_EQ(page.name, "Arial");
  // Font.Height -13 is expected as 10 points.
  EXPECT_EQ(page.SizeInPoints(), 10);
  EXPECT_TRUE(page.bold);
  EXPECT_FALSE(page.italic);
  EXPECT_EQ(page.colour, 0u);

  EXPECT_EQ(LabelColour(trailer.html.headerSample, 0), 0xC08080u);
  TFontSpec header = LabelFont(trailer.html.headerSample, fallback);
  EXPECT_EQ(header.name, "Times New Roman");
  EXPECT_EQ(header.SizeInPoints(), 12);
  EXPECT_FALSE(header.bold);
  EXPECT_TRUE(header.italic);
  EXPECT_TRUE(header.underline);
  EXPECT_EQ(header.colour, 0x800000u);

  EXPECT_EQ(LabelColour(trailer.html.cellSample, 0), 0xFFFF00u);
  EXPECT_EQ(LabelFont(trailer.html.cellSample, fallback).colour, 0x80000008u);  // clWindowText
}

// Loading version 56 first fills fields that version 52 lacks. The second load must keep those
// fields and replace everything the file does carry.
TEST_F(ArchiveGoldenTest, Version52KeepsWhatItDoesNotCarry) {
  Load(Golden("version56.tmr", Version56()));
  Load(Golden("version52.tmr", Version52()));

  EXPECT_EQ(Dni->DayCount(), 3u);
  EXPECT_EQ(Dni->days[1].hours, (std::vector<TGodz>{TGodz("2"), TGodz("3")}));
  EXPECT_EQ(Dni->totalSlots, 3u);
  // Version 52 has no date bytes, so the values loaded from version 56 remain.
  EXPECT_EQ(Dni->showDates, 1);  // kept, with the entered date
  EXPECT_EQ(Dni->year * 10000 + Dni->month * 100 + Dni->day, 20240903);

  ASSERT_EQ(Nauczle->Count(), 3u);
  EXPECT_EQ((*Nauczle)[0].surname, "Kowalski");
  EXPECT_EQ((*Nauczle)[0].gapLimit, 1);
  EXPECT_EQ(RecordsOf((*Nauczle)[0].dysp), (Records{{0, {}}, {1, {}}, {0, {0}}}));
  // Teacher 0's retouch texts stay from the teacher at the same position in the version 56 load.
  EXPECT_EQ(TextsOf((*Nauczle)[0].retusz), (Texts{{2, "Wycieczka"}, {0, ""}}));  // kept
  // Teacher 2 had no counterpart in the earlier load, so it starts with no texts.
  EXPECT_TRUE((*Nauczle)[2].retusz.texts.entries.empty());                       // new teacher
  ASSERT_EQ(Oddzialy->Count(), 1u);
  EXPECT_EQ(TextsOf((*Oddzialy)[0].retusz), (Texts{{1, "Apel"}}));
  // Lock bytes come from the file even though the other class fields of the earlier load differ.
  EXPECT_EQ(Ints((*Oddzialy)[0].lockedCells), (std::vector<int>{0, 0, 1}));
  ASSERT_EQ(Sale->Count(), 2u);
  EXPECT_EQ((*Sale)[1].name, "Sala 2");
  EXPECT_EQ((*Sale)[1].ownerKind[0], 0);

  ASSERT_EQ(Przedmioty->Count(), 1u);
  EXPECT_EQ((*Przedmioty)[0].splitWith, 251);
  ASSERT_EQ((*Przedmioty)[0].row.cells.size(), 1u);
  // Hours, blocks and teacher from the file; the suggested room kept.
  EXPECT_EQ((*Przedmioty)[0].row.cells[0], (TOczkoProg{3, {1, 3, 1, 1, 1, 1}, 0, 0}));
  EXPECT_TRUE((*Przedmioty)[0].groups.groups.empty());

  EXPECT_EQ(Automat->Count(), 1u);  // kept
  EXPECT_EQ((*Automat)[0].name, "Wszystko");
  // Base 100 matches Version52's WindowRecords call.
  ExpectWindowRecords(trailer, 100);  // a signal byte of 2 reads as checked
  ExpectVersion56Records();           // kept
  EXPECT_EQ(Prog->fileVersion, 52);
}

TEST_F(ArchiveGoldenTest, Version55ReadsDatesRoomsAndJobsButKeepsRetouchTexts) {
  Load(Golden("version56.tmr", Version56()));
  Load(Golden("version55.tmr", Version55()));

  // One day of two hours gives 2 slots.
  EXPECT_EQ(Dni->totalSlots, 2u);
  EXPECT_EQ(Dni->showDates, 0);
  EXPECT_EQ(Dni->year * 10000 + Dni->month * 100 + Dni->day, 20230102);
  ASSERT_EQ(Nauczle->Count(), 1u);
  EXPECT_EQ(RecordsOf((*Nauczle)[0].dysp), (Records{{0, {0}}, {0, {}}}));
  // Version 55 has no retouch texts, so those from version 56 remain.
  EXPECT_EQ(TextsOf((*Nauczle)[0].retusz), (Texts{{2, "Wycieczka"}, {0, ""}}));
  EXPECT_EQ(RecordsOf((*Sale)[0].dysp), (Records{{0, {0}}, {1, {}}}));
  EXPECT_EQ((*Przedmioty)[0].row.cells[0], (TOczkoProg{2, {1, 1, 1, 1, 1, 1}, 0, 0}));

  ASSERT_EQ(Automat->Count(), 2u);
  EXPECT_EQ((*Automat)[0].name, "Pierwsza");
  EXPECT_EQ(Ints((*Automat)[0].slots), (std::vector<int>{0, 1}));
  EXPECT_EQ((*Automat)[0].entered, 1u);
  EXPECT_EQ((*Automat)[1].saveToDisk, 1);
  EXPECT_EQ((*Automat)[1].colour, 0x0000FFu);
  ExpectWindowRecords(trailer, 200);
  ExpectVersion56Records();
}

// An old file has no suggested rooms; one kept from before that names a room
// the file's list does not have would be used to address it, so it becomes none.
TEST_F(ArchiveGoldenTest, KeptRoomOutsideTheNewListBecomesNone) {
  // Six rooms exist before the load, so the Historia cell's kept room index is valid then.
  // Version52 lists only two rooms, leaving that index past them.
  SchoolBuilder().Class("1a");
  for (int r = 0; r < 6; ++r) SchoolBuilder().Room("r");
  SchoolBuilder().Subject("Historia").Cell(0, 0, 2, kNone, 5);
  Load(Golden("version52.tmr", Version52()));
  EXPECT_EQ((*Przedmioty)[0].row.cells[0].room, kNone);
}

TEST_F(ArchiveGoldenTest, SkorwelImportTakesItsFieldsAndLeavesTheRooms) {
  // The room gets a reservation, a ban and a colour, so any change the import made to it would
  // show in the comparisons below.
  SchoolBuilder().Room("Aula").Reservation(0, 1, 2, 7).RoomBan(0, 0);
  (*Sale)[0].colour = 0x123456;
  const TSala roomBefore = (*Sale)[0];
  // This marker checks that the import leaves the trailer alone.
  trailer.mainWindow.left = 77;
  Load(Golden("skorwel.pro", Skorwel()), kArchiveSkorwel);

  EXPECT_EQ(Dni->DayCount(), 5u);
  EXPECT_EQ(Dni->totalSlots, 0u);
  EXPECT_EQ(Dni->year * 10000 + Dni->month * 100 + Dni->day, 20020902);
  ASSERT_EQ(Nauczle->Count(), 2u);
  EXPECT_EQ((*Nauczle)[0].surname, "Kowalska");
  EXPECT_EQ((*Nauczle)[0].firstName, "Anna");
  EXPECT_EQ((*Nauczle)[0].colour, 0x0000FFu);
  EXPECT_EQ((*Nauczle)[0].gapLimit, 0);
  EXPECT_EQ((*Nauczle)[1].firstName, "Piotr");
  ASSERT_EQ(Oddzialy->Count(), 2u);
  EXPECT_EQ((*Oddzialy)[1].name, "1b");
  EXPECT_EQ((*Oddzialy)[1].colour, 0x445566u);

  ASSERT_EQ(Przedmioty->Count(), 2u);
  const auto& m = (*Przedmioty)[0].row.cells;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], (TOczkoProg{3, {1, 1, 1, 1, 1, 1}, 251, 0}));  // 3.9 hours become 3
  EXPECT_EQ(m[1], (TOczkoProg{4, {1, 1, 1, 1, 1, 1}, 251, 1}));
  EXPECT_EQ(Ints((*Przedmioty)[0].groups.groups.at(0)), (std::vector<int>{0, 1}));
  EXPECT_EQ((*Przedmioty)[1].row.cells[0], (TOczkoProg{0, {1, 1, 1, 1, 1, 1}, 251, 251}));
  EXPECT_EQ((*Przedmioty)[1].row.cells[1].hours, 2);
  EXPECT_EQ((*Przedmioty)[1].colour, 0x00FF00u);

  ASSERT_EQ(Sale->Count(), 1u);  // section 3 is not read
  const TSala& room = (*Sale)[0];
  EXPECT_EQ(room.name, roomBefore.name);
  EXPECT_EQ(room.colour, roomBefore.colour);
  EXPECT_EQ(room.owner, roomBefore.owner);
  EXPECT_EQ(room.ownerKind, roomBefore.ownerKind);
  EXPECT_EQ(RecordsOf(room.dysp), RecordsOf(roomBefore.dysp));
  EXPECT_EQ(trailer.mainWindow.left, 77);  // an import carries no window records
  EXPECT_EQ(Automat->Count(), 0u);
}

struct RefusedVersion {
  int kind;
  int8_t version;
};

// Each case patches the version byte at offset 120 of a file otherwise accepted: Version52 for
// kind 1, Skorwel for kind 5. -56 is stored as 0xC8 and must come back as -56. The messages
// expected are 4, then 1 or 2 by kind.
TEST_F(ArchiveGoldenTest, VersionsOutsideTheAcceptedRangesAreRefusedWithMessage4) {
  const RefusedVersion cases[] = {{1, 53},  {1, 54}, {1, 39}, {1, 57}, {1, 0},
                                  {1, -56}, {5, 52}, {5, 54}, {5, 57}};
  // A full model loaded first makes any partial overwrite by a refused load visible.
  Load(Golden("version56.tmr", Version56()));
  const std::string before = SchoolDump();
  const TArchiveTrailer trailerBefore = trailer;
  for (const RefusedVersion& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " version " + std::to_string(c.version));
    std::vector<uint8_t> file = c.kind == 1 ? Version52() : Skorwel();
    file[120] = uint8_t(c.version);
    // Clearing here makes Codes() hold only this load's messages.
    errors.shown.clear();
    TLoadResult r = LoadArchive(file, c.kind, trailer);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.version, c.version);
    EXPECT_EQ(errors.Codes(), (std::vector<int>{4, c.kind == 1 ? 1 : 2}));
    EXPECT_EQ(SchoolDump(), before);
    EXPECT_EQ(trailer, trailerBefore);
  }
}

}  // namespace
