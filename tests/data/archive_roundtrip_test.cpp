// Saving and loading the whole archive: a school that uses every field, the
// trailer included, comes back the same and saves again to the same bytes;
// the image is complete before the file layer sees it.
#include <gtest/gtest.h>

#include "archive_test_util.h"
#include "data/archive.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

using namespace archive_test;

namespace {

// Appends without looking for an existing key, so two calls with key 2 leave two entries in call
// order; the round trip must keep both, in that order, for SchoolDump to match.
void AddText(TNewRetusz& r, uint32_t key, const AnsiString& text) {
  TNewRetuszOczko e(key);
  e.text = text;
  r.texts.entries.push_back(e);
}

// Every field of every record away from its default, with what only a file
// can bring: an empty retouch text, a repeated key, an empty group and more
// than twenty groups, a slot record past the period, a cell past the classes.
void BuildEveryField() {
  SchoolBuilder b;
  b.Period({3, 0, 2}).HourLabels(0, {"8:00", "8:50", "9:40"}).HourLabels(2, {"pierwsza", "druga"});
  Dni->days[1].colour = 0x808080;
  Dni->days[2].colour = 0x00FF00;
  Dni->showDates = 1;
  Dni->year = 2025;
  Dni->month = 2;
  Dni->day = 28;
  Dni->Recompute();

  b.Teacher("Kowalski", -1).Teacher("Żółć", 7);
  (*Nauczle)[0].firstName = PL("Jan Ęł");
  (*Nauczle)[1].colour = 0x00C0C0;
  b.Class("1a").Class("1b").Class("2c");
  (*Oddzialy)[2].colour = 0x0000FF;
  b.Room("Aula").Room("Sala 12");
  (*Sale)[1].colour = 0xFF0000;
  b.Subject("Matematyka", 1).Subject("Fizyka", 0).Subject("WF");
  (*Przedmioty)[2].colour = 0x123456;
  b.Cell(0, 0, 5, 0, 1).Blocks(0, 0, {2, 3, 1, 1, 1, 1}).Cell(1, 0, 3, 1).Cell(2, 1, 2, 1, 0).Cell(0, 2, 1);
  b.Group(2, {0, 1}).Group(2, {}).Reservation(0, 0, 0, 1).Reservation(0, 2, 2, 2).Reservation(1, 1, 1, 0);
  // With the two groups added just above, this loop makes 23 groups in all, 21 of them alike, so
  // duplicates must come back as well as the count past twenty.
  for (int g = 0; g < 21; ++g) b.Group(1, {1, 2});
  (*Przedmioty)[2].row.cells.emplace_back();  // a cell past the classes
  b.Lesson(0, 0, 0, 0, 1).Lesson(1, 0, 0, 0, 1).Lesson(3, 1, 0, 1).Lesson(4, 2, 1, 1, 0);
  b.TeacherBan(1, 0).ClassBan(2, 2).RoomBan(0, 4).ClassLock(0, 3).ClassLock(2, 4);
  (*Nauczle)[1].dysp.slots.emplace_back();  // a record past the period
  AddText((*Nauczle)[0].retusz, 2, PL("Zebranie"));
  AddText((*Nauczle)[0].retusz, 2, PL("drugi raz"));
  // An empty text under key 4 must come back as an entry of its own, not be dropped.
  AddText((*Oddzialy)[1].retusz, 4, "");
  AddText((*Sale)[1].retusz, 0, PL("Remont"));

  // Two jobs: the first gets every list and field set, the second only a name, so the later Count
  // of 2 shows the sparse one also survives.
  Automat->Insert(0);
  Automat->Insert(1);
  TAuto& a = (*Automat)[0];
  a.name = PL("Pierwsze klasy");
  a.classes.data = {0, 1};
  // 255, the largest byte value, sits among ordinary slot numbers in the same list.
  a.slots.data = {0, 1, 2, 255};
  a.teachers.data = {1};
  a.subjects.data = {0, 2};
  a.rooms.data = {0};
  a.entered = 42;
  a.saveToDisk = 1;
  a.colour = 0x00FF00;
  (*Automat)[1].name = "x";
}

// Each layout is built from its index, so a dropped, swapped or shifted layout shows in the
// comparison. For i = 3: bounds {3, -3, 503, 403}, Courier New at size 9, bold and italic, four
// column widths of 53 and seven row heights of 20.
TArchiveTrailer EveryTrailerField() {
  TArchiveTrailer t;
  t.mainWindow = {1, 2, 1001, 702};
  for (size_t i = 0; i < t.layouts.size(); ++i) {
    TWindowLayout& w = t.layouts[i];
    int32_t v = int32_t(i);
    w.bounds = {v, -v, 500 + v, 400 + v};
    w.grid.fontName = i % 2 ? "Courier New" : "Arial";
    // Sizes cycle through 6 to 15 as i grows.
    w.grid.fontSize = 6 + v % 10;
    w.grid.bold = i % 2;
    w.grid.italic = i % 3 == 0;
    w.grid.underline = i % 5 == 0;
    w.grid.strikeOut = i == 7;
    w.grid.fontColour = uint32_t(v * 1000);
    w.grid.DefaultSzerIo = 40 + v;
    w.grid.DefaultWysIo = 18 + v;
    w.grid.InfoKolor = 0x00FFFF;
    // i = 2 gives 0x020202; i = 0 gives 0.
    w.grid.OczkoKolor = uint32_t(0x010101 * v);
    w.grid.DefaultJust = uint8_t(i % 3);
    w.grid.colWidths.assign(i + 1, 50 + v);
    w.grid.rowHeights.assign(2 * i + 1, 20);
  }
  // Boxes 3 and 26 go from checked to unchecked; 26 is the last of the 27 signal boxes the options
  // record holds.
  t.planOptions.signalBoxes[3] = false;
  t.planOptions.signalBoxes[26] = false;
  t.planOptions.BezKasuBox = false;
  // A negative value shows the reserved field is kept as a signed integer.
  t.planOptions.reserved = -5;
  t.planOptions.ZespBlokCalyWeWsadzieBox = true;
  t.planOptions.TylkoPrzedmDzielBox = false;
  t.html.bounds = {10, 20, 411, 413};
  SetLabelColour(t.html.pageSample, 0x00FFFF);
  TFontSpec f;
  f.name = "Verdana";
  f.SetSizeInPoints(14);
  f.bold = f.italic = true;
  f.colour = 0x000080;
  SetLabelFont(t.html.headerSample, f);
  // SetLabelColour stores such a colour as an integer, while 0x00FFFF above goes in as the
  // identifier clYellow.
  SetLabelColour(t.html.cellSample, 0x00C08080);  // a colour without a name
  t.html.headerWidth = 110;
  t.html.cellWidth = 70;
  t.html.cellSpacing = 3;
  t.html.gridColours = false;
  t.html.borders = false;
  return t;
}

class ArchiveRoundTripTest : public SchoolTest {};

TEST_F(ArchiveRoundTripTest, EveryFieldComesBackAndSavesToTheSameBytes) {
  BuildEveryField();
  const TArchiveTrailer trailer = EveryTrailerField();
  // Set before the dump, so the dump taken next already holds the version a load is expected to
  // leave.
  Prog->fileVersion = 56;
  const std::string school = SchoolDump();
  // This first image, taken before the school is cleared, is the reference the second save must
  // match.
  const std::vector<uint8_t> first = WriteArchiveImage(trailer);

  // CreateDataObjects comes between save and load, so a matching SchoolDump afterwards shows what
  // the load restored.
  CreateDataObjects();
  TArchiveTrailer loaded;
  // Set to 1 so the check that a successful load leaves it 0 can fail.
  Prog->modified = 1;
  TLoadResult r = LoadArchive(first, kArchiveOwn, loaded);
  ASSERT_TRUE(r) << r.failure;
  EXPECT_TRUE(r.trailerRead && r.newRecordsRead);
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_EQ(SchoolDump(), school);
  EXPECT_EQ(loaded, trailer);
  EXPECT_EQ(Automat->Count(), 2u);
  // Saving the loaded school and trailer must give the first image byte for byte, which also
  // catches fields that are read but not kept.
  EXPECT_EQ(WriteArchiveImage(loaded), first);

  // Reading the font back with a default fallback checks the stored values themselves, not only
  // that the two trailers compare equal.
  TFontSpec back = LabelFont(loaded.html.headerSample, TFontSpec());
  EXPECT_EQ(back.name, "Verdana");
  EXPECT_EQ(back.SizeInPoints(), 14);
  EXPECT_TRUE(back.bold && back.italic && !back.underline);
  EXPECT_EQ(LabelColour(loaded.html.cellSample, 0), 0x00C08080u);
}

TEST_F(ArchiveRoundTripTest, DirectoryNamesFiveSectionsThatFollowEachOther) {
  BuildEveryField();
  const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
  TKeltoOdczyt in(image);
  // The first read after the 120-byte directory is the version byte; section 0 opens right after
  // it, at 121.
  EXPECT_EQ(in.ReadByte(), 56);
  EXPECT_EQ(in.directory[0], 121);
  // Sections 0 to 4 must start in increasing order; every later directory entry stays -1, which is
  // why OpenSection(5) fails below.
  for (int i = 1; i < 5; ++i) EXPECT_GT(in.directory[i], in.directory[i - 1]);
  for (int i = 5; i < kDirectoryEntries; ++i) EXPECT_EQ(in.directory[i], -1);
  // Section 1 starts with the teacher count, section 3 with the room count.
  ASSERT_TRUE(in.OpenSection(1));
  // Two teachers were built, and two rooms.
  EXPECT_EQ(ReadU32(in), 2u);
  ASSERT_TRUE(in.OpenSection(3));
  EXPECT_EQ(ReadU32(in), 2u);
  EXPECT_FALSE(in.OpenSection(5));
}

TEST_F(ArchiveRoundTripTest, LongTextIsSavedAsItsFirst127Bytes) {
  SchoolBuilder().Period(1, 1).Teacher("x");
  AnsiString note(200, 'n');
  // A at 126 is the last byte kept and B at 127 the first one cut, so the comparison pins the
  // exact cut point.
  note[126] = 'A';
  note[127] = 'B';
  AddText((*Nauczle)[0].retusz, 0, note);
  (*Nauczle)[0].surname = AnsiString(130, 's');
  TArchiveTrailer t;
  // t serves both ways: the image argument is built from it first, then the load reads the trailer
  // back into it.
  ASSERT_TRUE(LoadArchive(WriteArchiveImage(t), kArchiveOwn, t));
  EXPECT_EQ((*Nauczle)[0].retusz.texts.entries.at(0).text, note.substr(0, 127));
  // A 130-byte surname comes back as 127 bytes.
  EXPECT_EQ((*Nauczle)[0].surname, AnsiString(127, 's'));
}

// A file layer that keeps what it is given, or refuses.
class MemoryFiles : public IFileLayer {
 public:
  // One entry per WriteFileBytes call; the save test expects exactly one, holding the whole image.
  std::vector<std::vector<uint8_t>> writes;
  std::vector<uint8_t> stored;
  bool failReads = false, failWrites = false;
  // Path, size and head check are ignored; stored is never filled in these tests, so a read that
  // does not fail returns no bytes.
  std::vector<uint8_t> ReadFileBytes(const std::filesystem::path&, uint64_t, const THeadCheck&) override {
    if (failReads) throw EStreamError("no such file");
    return stored;
  }
  void WriteFileBytes(const std::filesystem::path&, const std::vector<uint8_t>& bytes) override {
    if (failWrites) throw EStreamError("disk full");
    writes.push_back(bytes);
  }
};

TEST_F(ArchiveRoundTripTest, SaveHandsTheWholeImageOverInOnePiece) {
  BuildEveryField();
  Prog->modified = 1;
  MemoryFiles files;
  ASSERT_TRUE(SaveArchiveFile("plan.tmr", TArchiveTrailer(), files));
  ASSERT_EQ(files.writes.size(), 1u);
  // The single write must be the full image WriteArchiveImage gives for this school, not a part of
  // it.
  EXPECT_EQ(files.writes[0], WriteArchiveImage(TArchiveTrailer()));
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_TRUE(errors.shown.empty());
}

TEST_F(ArchiveRoundTripTest, FailedWriteReportsMessage3AndKeepsTheModifiedFlag) {
  // modified starts at 1, so still finding 1 afterwards shows the failed save did not clear it;
  // the school is left empty since only the write failure matters.
  Prog->modified = 1;
  MemoryFiles files;
  files.failWrites = true;
  EXPECT_FALSE(SaveArchiveFile("plan.tmr", TArchiveTrailer(), files));
  EXPECT_EQ(errors.Codes(), std::vector<int>{3});
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(ArchiveRoundTripTest, FileThatCannotBeReadIsAFailedLoad) {
  BuildEveryField();
  const std::string before = SchoolDump();
  MemoryFiles files;
  files.failReads = true;
  TArchiveTrailer t;
  EXPECT_FALSE(LoadArchiveFile("missing.tmr", kArchiveOwn, t, files));
  // The own format reports code 1 and kArchiveSkorwel code 2, in the order the loads were tried.
  EXPECT_FALSE(LoadArchiveFile("missing.pro", kArchiveSkorwel, t, files));
  EXPECT_EQ(errors.Codes(), (std::vector<int>{1, 2}));
  EXPECT_EQ(SchoolDump(), before);
}

// The check an in-place save makes before it gives up an earlier copy: a
// whole image passes, a torn one or one of a refused version fails, and
// neither changes the live school or shows a message.
TEST_F(ArchiveRoundTripTest, TheLoadCheckLeavesTheLiveSchoolAlone) {
  BuildEveryField();
  const std::vector<uint8_t> image = WriteArchiveImage(EveryTrailerField());
  // The live school is replaced by a smaller one with its own version and flag, so any load by the
  // check into live objects would show.
  CreateDataObjects();
  SchoolBuilder().Period(2, 3).Teacher("x").Class("1a");
  Prog->modified = 1;
  Prog->fileVersion = 52;
  const std::string live = SchoolDump();
  // The first half of the image.
  std::vector<uint8_t> torn(image.begin(), image.begin() + image.size() / 2);
  std::vector<uint8_t> refused = image;
  // The byte right after the directory is the version; 53 is one the check must refuse.
  refused[kDirectoryBytes] = 53;

  EXPECT_TRUE(IsLoadableArchive(image));
  EXPECT_FALSE(IsLoadableArchive(torn));
  EXPECT_FALSE(IsLoadableArchive(refused));
  // None of the three checks, the passing one included, may change the live school, modified or
  // fileVersion, or show a message.
  EXPECT_EQ(SchoolDump(), live);
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_EQ(Prog->fileVersion, 52);
  EXPECT_TRUE(errors.shown.empty());
}

TEST_F(ArchiveRoundTripTest, PlainFilesOnDiskRoundTrip) {
  BuildEveryField();
  const std::filesystem::path dir = TestOutputDir();
  std::filesystem::path file = dir / "roundtrip.tmr";
  const TArchiveTrailer trailer = EveryTrailerField();
  ASSERT_TRUE(SaveArchiveFile(file, trailer));
  // Built after the save from the same school and trailer, so it is what the file on disk must
  // hold.
  const std::vector<uint8_t> image = WriteArchiveImage(trailer);
  CreateDataObjects();
  TArchiveTrailer loaded;
  ASSERT_TRUE(LoadArchiveFile(file, kArchiveOwn, loaded));
  // A fresh save of what was loaded must equal that image, which checks school and trailer
  // together.
  EXPECT_EQ(WriteArchiveImage(loaded), image);
  std::filesystem::remove(file);
}

}  // namespace
