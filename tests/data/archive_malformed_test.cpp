// Damaged and hostile files: each is a failed load with message 1 (2 for an
// import) that changes nothing; and what the system itself can hold loads.
// Run under the sanitizers, a read or write outside the file or the model's
// tables fails the test by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "archive_test_util.h"
#include "data/archive.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

using namespace archive_test;

namespace {

// Two days of two hours, two teachers, two classes, one room, two subjects,
// three lessons and a job: small enough to patch by hand.
void BuildSmall() {
  // Period(2, 2) gives four slots, which the job's slot list {0, 1, 2, 3} covers.
  SchoolBuilder()
      .Period(2, 2)
      .HourLabels(0, {"H0", "H1"})
      .Teacher("Tea0")
      .Teacher("Tea1")
      .Class("1a")
      .Class("1b")
      .Room("Aula")
      .Subject("Sub0")
      .Subject("Sub1")
      .Cell(0, 0, 2, 0, 0)
      .Cell(1, 1, 1, 1)
      .Lesson(0, 0, 0, 0, 0)
      .Lesson(2, 0, 0, 0, 0)
      .Lesson(3, 1, 1, 1);
  Automat->Insert(0);
  (*Automat)[0].slots.data = {0, 1, 2, 3};
}

// Returns the offset of the first match at or after `from`. A miss is reported and returns
// b.size().
size_t Find(const std::vector<uint8_t>& b, const std::string& what, size_t from = 0) {
  auto it = std::search(b.begin() + long(from), b.end(), what.begin(), what.end());
  EXPECT_NE(it, b.end()) << what;
  return size_t(it - b.begin());
}

// Stores little-endian through at(), so an offset past the end throws rather than writes.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
         uint32_t(b.at(at + 3)) << 24;
}
// Measures a part by writing it alone to a memory stream. SmallImage uses this to find where parts
// begin.
template <typename W>
size_t BytesOf(const W& w) {
  TMemoryStream s;
  w.Write(s);
  return s.Bytes().size();
}

// Where things stand in the image of the small school.
struct Image {
  std::vector<uint8_t> b;
  // Directory entry i is a little-endian U32 offset stored at byte 4 * i.
  size_t section(int i) const { return GetU32(b, size_t(4 * i)); }
  size_t trailer = 0;  // start of the window records
  size_t jobs = 0;     // start of the job list
};

Image SmallImage(const TArchiveTrailer& t) {
  Image im;
  im.b = WriteArchiveImage(t);
  // The window records close the image, and the job list sits directly before them.
  im.trailer = im.b.size() - BytesOf(t);
  im.jobs = im.trailer - BytesOf(*Automat);
  return im;
}

struct ByteCase {
  const char* name;
  std::function<void(Image&)> damage;
};

// Each case damages a copy of the good image. Offsets are found by searching for known names and
// counting field sizes from there.
const ByteCase kByteCases[] = {
    {"file shorter than the directory", [](Image& im) { im.b.resize(100); }},
    {"file ends after the version byte", [](Image& im) { im.b.resize(121); }},
    {"file ends inside the teachers", [](Image& im) { im.b.resize(im.section(1) + 10); }},
    {"file ends inside the jobs", [](Image& im) { im.b.resize(im.jobs + 6); }},
    {"file ends inside a sample label", [](Image& im) { im.b.resize(Find(im.b, "TPF0") + 20); }},
    {"file ends one byte early", [](Image& im) { im.b.pop_back(); }},
    {"short string length 128", [](Image& im) { im.b[Find(im.b, "H0") - 1] = 0x80; }},
    {"short string length 255", [](Image& im) { im.b[Find(im.b, "Tea1") - 1] = 0xFF; }},
    {"301 days", [](Image& im) { PutU32(im.b, im.section(0), 301); }},
    {"16 hours in a day", [](Image& im) { PutU32(im.b, im.section(0) + 4, 16); }},
    {"251 teachers", [](Image& im) { PutU32(im.b, im.section(1), 251); }},
    {"251 classes", [](Image& im) { PutU32(im.b, im.section(2), 251); }},
    {"251 rooms", [](Image& im) { PutU32(im.b, im.section(3), 251); }},
    {"251 subjects", [](Image& im) { PutU32(im.b, im.section(4), 251); }},
    {"more teachers than bytes", [](Image& im) { PutU32(im.b, im.section(1), 200); }},
    {"slot records beyond the most slots",
     [](Image& im) { PutU32(im.b, Find(im.b, "Tea0") + 4 + 1 + 4, kMaxSlots + 2); }},
    {"slot list longer than the file",
     [](Image& im) { PutU32(im.b, Find(im.b, "Tea0") + 4 + 1 + 4 + 4 + 1, 0xFFFFFFF0); }},
    {"curriculum row beyond the classes limit",
     [](Image& im) { PutU32(im.b, Find(im.b, "Sub0") + 4 + 1, 252); }},
    {"directory offset outside the file", [](Image& im) { PutU32(im.b, 8, uint32_t(im.b.size() + 10)); }},
    {"negative directory offset", [](Image& im) { PutU32(im.b, 4, uint32_t(-2)); }},
    {"job count beyond the bytes", [](Image& im) { PutU32(im.b, im.jobs, 0x7FFFFFFF); }},
    {"sample label without its signature", [](Image& im) { im.b[Find(im.b, "TPF0") + 3] = '1'; }},
    {"unknown value type in a label", [](Image& im) { im.b[Find(im.b, "Left") + 4] = 0x7F; }},
    {"label value longer than the file",
     [](Image& im) {
       size_t at = Find(im.b, "Left") + 4;
       // Tag 12 is followed by a 32-bit length near 4 GiB.
       im.b[at] = 12;
       PutU32(im.b, at + 1, 0xFFFFFF00);
     }},
    {"label nested without end",
     [](Image& im) {
       size_t at = Find(im.b, "Left") + 4;
       // 200 bytes of 0x01, a nesting that is never closed.
       std::fill(im.b.begin() + long(at), im.b.begin() + long(at) + 200, 0x01);
     }},
    {"label without a class name", [](Image& im) { im.b[Find(im.b, "TPF0") + 4] = 0; }},
    {"negative font-name length", [](Image& im) { PutU32(im.b, im.trailer + 32, uint32_t(-1)); }},
    {"column count beyond the bytes",
     [](Image& im) { PutU32(im.b, im.trailer + 32 + 4 + 5 + 32, 0x10000000); }},
    {"negative row count",
     [](Image& im) {
       // The column count sits at trailer + 73, and the row count follows the column widths, 4 + 4
       // * count bytes later.
       size_t col = im.trailer + 32 + 41;
       PutU32(im.b, col + 4 + 4 * GetU32(im.b, col), uint32_t(-3));
     }},
};

class ArchiveMalformedTest : public SchoolTest {
 protected:
  TArchiveTrailer trailer;

  // Loads `bad` over the small school and expects a failed load that shows
  // exactly `codes` and leaves school and trailer as they were.
  void ExpectRefused(const std::vector<uint8_t>& bad, int kind, std::vector<int> codes) {
    CreateDataObjects();
    BuildSmall();
    // Non-default values are set here so that anything the refused load writes into the model or
    // trailer shows in the comparisons.
    Prog->modified = 1;
    trailer = TArchiveTrailer();
    trailer.mainWindow.top = 9;
    const std::string school = SchoolDump();
    // The image is compared again after the load, so state the writer sees must also be unchanged.
    const std::vector<uint8_t> image = WriteArchiveImage(trailer);
    const TArchiveTrailer trailerBefore = trailer;
    errors.shown.clear();
    TLoadResult r = LoadArchive(bad, kind, trailer);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.failure.empty());
    EXPECT_EQ(errors.Codes(), codes);
    EXPECT_EQ(SchoolDump(), school);
    EXPECT_EQ(WriteArchiveImage(trailer), image);
    EXPECT_EQ(trailer, trailerBefore);
  }
};

TEST_F(ArchiveMalformedTest, DamagedBytesAreAFailedLoad) {
  BuildSmall();
  const Image good = SmallImage(TArchiveTrailer());
  for (const ByteCase& c : kByteCases) {
    SCOPED_TRACE(c.name);
    Image bad = good;
    c.damage(bad);
    ExpectRefused(bad.b, kArchiveOwn, {1});
  }
}

struct ModelCase {
  const char* name;
  std::function<void()> damage;
};

// States the system never holds, written by our writer (which writes what it
// is given) and refused by the reader because the model would address a table with them.
const ModelCase kModelCases[] = {
    {"teacher's lesson names a class outside the list", [] { (*Nauczle)[0].dysp[1].items.Append(2); }},
    {"teacher's lesson names no class", [] { (*Nauczle)[0].dysp[1].items.Append(kNone); }},
    {"room's lesson names a class outside the list", [] { (*Sale)[0].dysp[1].items.Append(5); }},
    {"class's lesson names a subject outside the list",
     [] {
       (*Oddzialy)[0].subjects[1].items.Append(9);
       (*Oddzialy)[0].rooms[1].items.Append(kNone);
     }},
    {"class's lesson in a room outside the list",
     [] {
       (*Oddzialy)[0].subjects[1].items.Append(0);
       (*Oddzialy)[0].rooms[1].items.Append(1);
     }},
    {"fewer slot records than the period", [] { (*Nauczle)[1].dysp.slots.pop_back(); }},
    {"two slot records past the period", [] { (*Sale)[0].dysp.slots.resize(Dni->totalSlots + 2); }},
    {"class's slot records of another period", [] { (*Oddzialy)[1].rooms.slots.resize(1); }},
    {"lock bytes short of the period", [] { (*Oddzialy)[0].lockedCells.data.pop_back(); }},
    {"curriculum teacher outside the list", [] { (*Przedmioty)[0].row.cells[1].teacher = 2; }},
    {"curriculum room outside the list", [] { (*Przedmioty)[1].row.cells[0].room = 1; }},
    {"partner subject outside the list", [] { (*Przedmioty)[1].splitWith = 2; }},
    {"group member outside the classes",
     [] {
       // Class index 2 is past the two classes.
       SchoolBuilder().Group(0, {0, 2});
     }},
    {"group member none", [] { SchoolBuilder().Group(1, {kNone}); }},
    {"curriculum row short of the classes", [] { (*Przedmioty)[0].row.cells.pop_back(); }},
    {"curriculum row two cells past the classes", [] { (*Przedmioty)[0].row.cells.resize(4); }},
};

TEST_F(ArchiveMalformedTest, IndexesOutsideTheirTablesAreAFailedLoad) {
  for (const ModelCase& c : kModelCases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    BuildSmall();
    c.damage();
    // The writer writes the damaged model as it stands, giving bytes that only the reader's index
    // checks reject.
    const std::vector<uint8_t> bad = WriteArchiveImage(TArchiveTrailer());
    ExpectRefused(bad, kArchiveOwn, {1});
  }
}

// What the system itself can hold (or only a file brings, harmlessly) loads as it stands.
const ModelCase kAcceptedCases[] = {
    {"a slot record past the period", [] { (*Nauczle)[0].dysp.slots.emplace_back(); }},
    {"a lesson in the record past the period names anything",
     [] {
       (*Nauczle)[0].dysp.slots.emplace_back();
       (*Nauczle)[0].dysp.slots.back().items.Append(200);
     }},
    {"a curriculum cell past the classes", [] { (*Przedmioty)[1].row.cells.emplace_back(); }},
    {"empty groups and more than twenty",
     [] {
       // 25 empty groups on one subject.
       for (int g = 0; g < 25; ++g) SchoolBuilder().Group(0, {});
     }},
    {"a group of more than fifteen classes",
     [] {
       // The 14 extra classes make 16. Every curriculum row is widened to match, so that only the
       // group's size is unusual.
       for (int c = 0; c < 14; ++c) SchoolBuilder().Class("x");
       for (TPrzedm& p : Przedmioty->items) p.row.cells.resize(Oddzialy->Count());
       SchoolBuilder().Group(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
     }},
    {"retouch texts empty and with a repeated key",
     [] {
       for (auto [key, text] :
            {std::pair<uint32_t, const char*>{1, ""}, {1, "a"}, {1, "b"}, {900, "poza okresem"}}) {
         TNewRetuszOczko e(key);
         e.text = text;
         (*Nauczle)[0].retusz.texts.entries.push_back(e);
       }
     }},
    {"a thousand jobs with indexes beyond every list",
     [] {
       for (int j = 0; j < 1000; ++j) {
         // Each job names teachers 249, 250 and 255, past the two teachers.
         Automat->Insert(0);
         (*Automat)[0].teachers.data = {249, 250, 255};
       }
     }},
    {"reservations naming deleted or unknown owners",
     [] { SchoolBuilder().Reservation(0, 0, 0, 251).Reservation(0, 1, 9, 3); }},
    {"rooms of lessons without a room", [] { SchoolBuilder().Lesson(1, 1, 1, 1); }},
    {"a class's room list shorter than its lessons", [] { (*Oddzialy)[1].subjects[1].items.Append(0); }},
    {"a class's room list longer than its lessons",
     [] {
       (*Oddzialy)[0].rooms[2].items.data = {0, kNone, 0};
     }},
    {"a start date that is no calendar date",
     [] {
       // February 31 is written and read back as it stands.
       Dni->year = 2024;
       Dni->month = 2;
       Dni->day = 31;
     }},
    {"subject partnered with itself", [] { (*Przedmioty)[0].splitWith = 0; }},
};

TEST_F(ArchiveMalformedTest, WhatTheSystemCanHoldLoadsAsItStands) {
  for (const ModelCase& c : kAcceptedCases) {
    SCOPED_TRACE(c.name);
    CreateDataObjects();
    BuildSmall();
    c.damage();
    const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
    // A fresh model means the load must rebuild everything, and the rewrite must equal the image
    // byte for byte.
    CreateDataObjects();
    errors.shown.clear();
    TLoadResult r = LoadArchive(image, kArchiveOwn, trailer);
    ASSERT_TRUE(r) << r.failure;
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(WriteArchiveImage(trailer), image);
  }
}

struct HourCase {
  const char* name;
  float hours;
};

TEST_F(ArchiveMalformedTest, SkorwelHourCountOutsideAByteIsAFailedLoad) {
  // Reads the file that the golden test writes under TestData().
  const std::vector<uint8_t> good = ReadFile(TestData() / "skorwel.pro");
  ASSERT_FALSE(good.empty());
  // The 10 bytes of "Matematyka", the partner byte and the U32 cell count lead to the first cell's
  // F32 hours.
  const size_t hoursAt = Find(good, "Matematyka") + 10 + 1 + 4;
  const HourCase cases[] = {{"not a number", std::numeric_limits<float>::quiet_NaN()},
                            {"infinite", std::numeric_limits<float>::infinity()},
                            {"negative", -1.0f},
                            {"256", 256.0f},
                            {"huge", 3e38f}};
  for (const HourCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad = good;
    uint32_t u;
    // Copies the float's raw bits so that NaN and infinity reach the file unchanged.
    std::memcpy(&u, &c.hours, 4);
    PutU32(bad, hoursAt, u);
    ExpectRefused(bad, kArchiveSkorwel, {2});
  }
  // The largest count that truncates into a byte still loads.
  std::vector<uint8_t> edge = good;
  // 255.9 truncates to 255, the largest value a byte holds.
  float f = 255.9f;
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU32(edge, hoursAt, u);
  CreateDataObjects();
  ASSERT_TRUE(LoadArchive(edge, kArchiveSkorwel, trailer));
  EXPECT_EQ((*Przedmioty)[0].row.cells[0].hours, 255);
}

TEST_F(ArchiveMalformedTest, DamagedLegacyListIsAFailedLoad) {
  std::vector<uint8_t> bad = ReadFile(TestData() / "version52.tmr");
  ASSERT_FALSE(bad.empty());
  // After the one subject: name, partner, one 8-byte cell, no groups, colour.
  size_t legacy = Find(bad, "Historia") + 8 + 1 + 4 + 8 + 4 + 4;
  // Version52 writes a legacy count of 1 here, confirming that the offset arithmetic lands on it.
  ASSERT_EQ(GetU32(bad, legacy), 1u);
  PutU32(bad, legacy, 0x10000000);
  ExpectRefused(bad, kArchiveOwn, {1});
}

}  // namespace
