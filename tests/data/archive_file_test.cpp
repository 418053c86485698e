// The archive on the disk: a school at each of the model's limits loads back
// and one past it is refused; a file too large to be an archive, an endless
// input and a file of a wrong version are refused quickly and without taking
// their bytes into memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "data/archive.h"
#include "data/datetext.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// Each test gets its own temporary directory, made in SetUp and removed with everything in it in
// TearDown, so files written by one test (including sparse ones of hundreds of megabytes) never
// reach another.
class ArchiveFileTest : public SchoolTest {
 protected:
  // Path of the test's directory; it is set only once mkdtemp has succeeded.
  std::string dir;
  void SetUp() override {
    SchoolTest::SetUp();
    // mkdtemp rewrites the trailing XXXXXX in place, so the template has to be a writable array
    // and not a string literal; after the call, the array holds the path that was created.
    char templ[] = "/tmp/tarm-archive-XXXXXX";
    // An ASSERT in SetUp stops the test before any file is written under an empty directory path.
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override {
    // The directory is removed before the base fixture tears down, while it is still this test's
    // to remove.
    std::filesystem::remove_all(dir);
    SchoolTest::TearDown();
  }
};

// The largest resident size the process has had, in bytes.
uint64_t PeakResident() {
  // ru_maxrss is a high-water mark that never falls, so callers read it before and after a load
  // and subtract; the difference counts only growth beyond the earlier peak.
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  // On Linux, ru_maxrss is given in kilobytes, so 2048 becomes 2,097,152 bytes.
  return uint64_t(u.ru_maxrss) * 1024;
}

// A file that is `size` bytes long but holds only its first bytes (the rest
// is a hole, so it costs no disk).
void SparseFile(const std::string& path, uint64_t size, const std::vector<uint8_t>& head) {
  // O_TRUNC lets a case rewrite a path that an earlier case used, starting again from zero length.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // The head is written first; ftruncate then stretches the file to `size`, and the stretch reads
  // back as zeros. For example, a head of kDirectoryBytes + 1 bytes followed by ftruncate to
  // kMaxArchiveBytes + 1 gives a file of that length with only its head on the disk.
  ASSERT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
  ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
  ::close(fd);
}

// Gives the directory bytes, all 0xFF, followed by one version byte at offset kDirectoryBytes. The
// int8_t is stored as its uint8_t bit pattern, so 53 stays 53.
std::vector<uint8_t> HeadOfVersion(int8_t version) {
  std::vector<uint8_t> head(kDirectoryBytes + 1, 0xFF);  // every section absent
  head[kDirectoryBytes] = uint8_t(version);
  return head;
}

// For each limit, the school is built with n = limit and with n = limit + 1, written to an
// in-memory image, the program is reset, and the image is loaded. At the limit, the dump must
// match with no messages; one past it, the load must fail, leave the reset state untouched and
// show exactly one message, with code 1.
TEST_F(ArchiveFileTest, SchoolAtEachLimitLoadsBackAndOnePastItIsRefused) {
  const struct {
    const char* name;
    // The builder is a temporary that is dropped at once; SchoolDump then reads the school, so the
    // effect of the build outlives the builder.
    std::function<void(uint32_t)> build;  // the school with n of the limited thing
    uint32_t limit;
  } cases[] = {
      {"days", [](uint32_t n) { SchoolBuilder().Period(n, 1).Teacher("T").Class("1a").Room("R"); }, kMaxDays},
      {"hours of a day",
       [](uint32_t n) {
         SchoolBuilder().Period({2, n}).Teacher("T").Class("1a").Room("R");
       },
       kMaxHoursPerDay},
      {"teachers",
       [](uint32_t n) {
         SchoolBuilder b;
         b.Period(2, 3);
         for (uint32_t i = 0; i < n; ++i) b.Teacher("T");
       },
       kMaxItems},
      {"classes",
       [](uint32_t n) {
         SchoolBuilder b;
         b.Period(2, 3).Subject("S");
         for (uint32_t i = 0; i < n; ++i) b.Class("K");
         // Places a cell at the index of the last class added, n - 1.
         b.Cell(uint8_t(n - 1), 0, 2);
       },
       kMaxItems},
      {"subjects",
       [](uint32_t n) {
         SchoolBuilder b;
         b.Period(2, 3).Class("1a");
         for (uint32_t i = 0; i < n; ++i) b.Subject("P");
       },
       kMaxItems},
      {"rooms",
       [](uint32_t n) {
         SchoolBuilder b;
         b.Period(2, 3);
         for (uint32_t i = 0; i < n; ++i) b.Room("R");
       },
       kMaxItems},
  };
  for (const auto& c : cases) {
    for (uint32_t n : {c.limit, c.limit + 1}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
      // Each build starts from a reset program, so counts from the previous case do not add up.
      ResetProgramState();
      c.build(n);
      // A load sets fileVersion, so setting it before the dump makes the dump taken before writing
      // comparable with the dump taken after a load.
      Prog->fileVersion = kArchiveVersion;  // what a load sets
      const std::string school = SchoolDump();
      const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
      // The second reset and its dump give the state that a refused load must leave exactly as it
      // is, with nothing half-loaded.
      ResetProgramState();
      const std::string empty = SchoolDump();
      // Messages shown while building are cleared, so only the load's messages are counted.
      errors.shown.clear();
      TArchiveTrailer trailer;
      TLoadResult r = LoadArchive(image, kArchiveOwn, trailer);
      if (n == c.limit) {
        EXPECT_TRUE(r) << r.failure;
        EXPECT_EQ(SchoolDump(), school);
        EXPECT_TRUE(errors.shown.empty());
      } else {
        EXPECT_FALSE(r);
        EXPECT_EQ(SchoolDump(), empty);
        EXPECT_EQ(errors.Codes(), std::vector<int>({1}));
      }
    }
  }
}

// The file carries a valid head but is one byte over kMaxArchiveBytes; the loader must refuse it
// on its size alone, within 0.5 s and with under 64 MiB of growth (uint64_t(64) << 20 = 67,108,864
// bytes), leaving the school unchanged.
TEST_F(ArchiveFileTest, FileLargerThanAnyArchiveIsRefusedUnread) {
  SchoolBuilder().Period(5, 6).Teacher("Kowalski").Class("1a");
  const std::string school = SchoolDump();
  const std::string path = dir + "/huge.tmr";
  SparseFile(path, kMaxArchiveBytes + 1, HeadOfVersion(kArchiveVersion));

  const uint64_t peak = PeakResident();
  const auto start = std::chrono::steady_clock::now();
  TArchiveTrailer trailer;
  TLoadResult r = LoadArchiveFile(path, kArchiveOwn, trailer);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(r);
  EXPECT_LT(seconds, 0.5);
  EXPECT_LT(PeakResident() - peak, uint64_t(64) << 20) << "the file was taken into memory";
  EXPECT_EQ(SchoolDump(), school);
  ASSERT_EQ(errors.Codes(), std::vector<int>({1}));
  // The log gets an English technical reason, with the size in bytes; the planner gets the Polish
  // detail, which names the path.
  EXPECT_EQ(r.failure,
            path + " is larger than any archive (" + std::to_string(kMaxArchiveBytes + 1) + " bytes)");
  EXPECT_EQ(errors.shown[0].detail, "Plik „" + path +
                                        "” jest większy niż jakikolwiek plik z danymi o szkole. Szkoła w "
                                        "programie pozostała bez zmian.");
}

// Both inputs carry a version that is refused. Each must fail within 0.5 s with under 16 MiB of
// growth, so no more than about the head may be read; 512 MiB is uint64_t(512) << 20 = 536,870,912
// bytes.
TEST_F(ArchiveFileTest, WrongVersionCostsOnlyTheHeadOfTheFile) {
  SchoolBuilder().Period(5, 6).Teacher("Kowalski");
  const std::string school = SchoolDump();
  const struct {
    const char* name;
    std::string path;
    std::function<void(const std::string&)> make;
  } cases[] = {
      // 512 MB whose version byte is 53: refused at its head.
      {"a large file", dir + "/v53.tmr",
       [](const std::string& p) { SparseFile(p, uint64_t(512) << 20, HeadOfVersion(53)); }},
      // An endless input whose version byte is 0.
      {"an endless input", "/dev/zero", [](const std::string&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For /dev/zero, make does nothing, because the device already exists.
    c.make(c.path);
    // Cleared in each case, so the two expected codes come from this load alone.
    errors.shown.clear();
    const uint64_t peak = PeakResident();
    const auto start = std::chrono::steady_clock::now();
    TArchiveTrailer trailer;
    TLoadResult r = LoadArchiveFile(c.path, kArchiveOwn, trailer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r);
    EXPECT_LT(seconds, 0.5);
    EXPECT_LT(PeakResident() - peak, uint64_t(16) << 20) << "more than the head was read";
    // Two messages, in the order 4 then 1; the school must stay as it was.
    EXPECT_EQ(errors.Codes(), std::vector<int>({4, 1}));
    EXPECT_EQ(SchoolDump(), school);
  }
}

// The reading end of a pipe that a thread fills with `total` bytes (0: for
// ever, until the reader goes away), the first of them `head`.
class PipeSource {
 public:
  // A thread writes `head`, then 65,536-byte chunks filled with 7, until `total` bytes have gone
  // out or, for total 0, until a write fails; it then closes its end, so the reader sees the end
  // of the input.
  PipeSource(std::vector<uint8_t> head, uint64_t total) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    readFd_ = fds[0];
    writer_ = std::thread([fd = fds[1], head = std::move(head), total] {
      std::vector<uint8_t> chunk(1 << 16, 7);
      uint64_t sent = 0;
      auto send = [&](const uint8_t* p, size_t n) {
        // With a total, each write is capped to what remains. For example, with total = 3 MiB + 1,
        // the last chunk is cut so that the pipe carries exactly that many bytes; sent never
        // exceeds total, so the subtraction cannot wrap.
        if (total) n = size_t(std::min<uint64_t>(n, total - sent));
        ssize_t w = ::write(fd, p, n);
        if (w > 0) sent += uint64_t(w);
        // A write that fails or writes nothing ends the loop; with SIGPIPE ignored, writing after
        // the reader has gone returns -1 instead of ending the process.
        return w > 0;
      };
      bool open = send(head.data(), head.size());
      while (open && (total == 0 || sent < total)) open = send(chunk.data(), chunk.size());
      ::close(fd);
    });
  }
  // The read end is closed before the join: a writer blocked on a full pipe only wakes once the
  // reader is gone, so joining first would hang for an endless source.
  ~PipeSource() {
    ::close(readFd_);  // the writer then fails with EPIPE and ends
    writer_.join();
  }
  // A /dev/fd path lets code that opens files by name read from this pipe.
  std::string Path() const { return "/dev/fd/" + std::to_string(readFd_); }

 private:
  int readFd_ = -1;
  std::thread writer_;
};

// Reads through PlainFileLayer with a limit of 3 MiB (3,145,728 bytes). Input exactly at the limit
// must come back whole, head first; one byte over, from a file or a pipe, and an endless pipe must
// throw EStreamError after less than four times the limit of growth.
TEST_F(ArchiveFileTest, InputIsReadOnlyUpToItsLimit) {
  // Without this, the writer thread's write after the reader has closed would raise SIGPIPE and
  // end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  constexpr uint64_t kLimit = uint64_t(3) << 20;
  const std::vector<uint8_t> head = HeadOfVersion(kArchiveVersion);
  const std::string regular = dir + "/file";
  const struct {
    const char* name;
    uint64_t size;  // 0: endless
    bool pipe;
    bool accepted;
  } cases[] = {
      {"a file of the limit", kLimit, false, true}, {"a file one byte over", kLimit + 1, false, false},
      {"a pipe of the limit", kLimit, true, true},  {"a pipe one byte over", kLimit + 1, true, false},
      {"an endless pipe", 0, true, false},
  };
  PlainFileLayer files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so at the end of each case its destructor closes the pipe and
    // joins the writer before the next case starts.
    std::unique_ptr<PipeSource> source;
    std::string path = regular;
    if (c.pipe) {
      source = std::make_unique<PipeSource>(head, c.size);
      path = source->Path();
    } else {
      // Every file case reuses one path; O_TRUNC followed by ftruncate gives it exactly this
      // case's size.
      SparseFile(regular, c.size, head);
    }
    const uint64_t peak = PeakResident();
    if (c.accepted) {
      std::vector<uint8_t> bytes = files.ReadFileBytes(path, kLimit, {});
      EXPECT_EQ(bytes.size(), c.size);
      EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    } else {
      EXPECT_THROW(files.ReadFileBytes(path, kLimit, {}), EStreamError);
      // kLimit * 4 is 12 MiB; more growth than that means the reader kept going well past the
      // limit.
      EXPECT_LT(PeakResident() - peak, kLimit * 4) << "read on past the limit";
    }
  }
}

// What a failed load says: the log keeps the technical reason, the planner
// reads in Polish what happened to the file and that the school is as it was.
TEST_F(ArchiveFileTest, AFailedLoadSaysInPolishWhatHappenedAndThatTheSchoolStays) {
  // The school and its image are fixed before any case runs; each failing case must leave both the
  // dump and the caller's trailer unchanged.
  SchoolBuilder().Period(5, 6).Teacher("Kowalski").Class("1a").Subject("Fizyka").Cell(0, 0, 2, 0);
  const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
  const std::string school = SchoolDump();
  const std::string missing = dir + "/brak.tmr", empty = dir + "/pusty.tmr", cut = dir + "/urwany.tmr",
                    stub = dir + "/krotki.pro", v53 = dir + "/v53.tmr", v40 = dir + "/v40.pro";
  // A sparse file of exactly bytes.size() bytes holds every byte as data, with no zero tail; an
  // empty vector gives a zero-length file.
  auto write = [](const std::string& p, const std::vector<uint8_t>& bytes) {
    SparseFile(p, bytes.size(), bytes);
  };
  write(empty, {});
  // The cut file keeps the first half of a valid image, and the stub keeps its first 60 bytes.
  write(cut, std::vector<uint8_t>(image.begin(), image.begin() + std::ptrdiff_t(image.size() / 2)));
  write(stub, std::vector<uint8_t>(image.begin(), image.begin() + 60));
  write(v53, HeadOfVersion(53));
  write(v40, HeadOfVersion(40));
  const std::string kept = " Szkoła w programie pozostała bez zmian.";
  // The strerror texts are taken at run time, so the expected strings match the text the platform
  // gives.
  const std::string enoent = std::strerror(ENOENT), eio = std::strerror(EIO);

  // Memory runs out while the file is read.
  struct : PlainFileLayer {
    // Throwing std::bad_alloc in place of reading checks that the loader turns that exception into
    // a failed result and a message, which still names the path it was given.
    std::vector<uint8_t> ReadFileBytes(const std::filesystem::path&, uint64_t, const THeadCheck&) override {
      throw std::bad_alloc();
    }
  } noMemory;
  PlainFileLayer plain;
  const struct {
    const char* name;
    std::string path;
    // The kind selects the reader; the two version cases show that the list of accepted versions
    // named in the message differs by kind.
    int kind;
    IFileLayer* files;
    std::vector<int> codes;
    std::string log;    // the technical reason
    std::string shown;  // the detail of the last message
  } cases[] = {
      {"no such file",
       missing,
       kArchiveOwn,
       &plain,
       {1},
       "cannot open " + missing + ": " + enoent,
       "Nie udało się otworzyć pliku „" + missing + "” (" + enoent + ")." + kept},
      {"a folder",
       dir,
       kArchiveOwn,
       &plain,
       {1},
       "cannot read " + dir + ": " + std::strerror(EISDIR),
       "„" + dir + "” to folder, a nie plik." + kept},
      {"a file the system cannot read",
       "/proc/self/mem",
       kArchiveOwn,
       &plain,
       {1},
       "cannot read /proc/self/mem: " + eio,
       "Nie udało się odczytać pliku „/proc/self/mem” (" + eio + ")." + kept},
      {"an empty file",
       empty,
       kArchiveOwn,
       &plain,
       {1},
       "file shorter than the section directory",
       "Plik „" + empty + "” jest pusty." + kept},
      {"a file cut short",
       cut,
       kArchiveOwn,
       &plain,
       {1},
       "layout record runs past the end",
       "Plik „" + cut + "” jest uszkodzony albo nie jest plikiem z danymi o szkole." + kept},
      {"an import shorter than the directory",
       stub,
       kArchiveSkorwel,
       &plain,
       {2},
       "file shorter than the section directory",
       "Plik „" + stub + "” jest uszkodzony albo nie jest plikiem z danymi o szkole." + kept},
      {"a version not read",
       v53,
       kArchiveOwn,
       &plain,
       {4, 1},
       "version 53 is not one this program reads",
       "Plik „" + v53 +
           "” jest w wersji 53, której ten program nie odczytuje (odczytuje wersje 40–52, 55 i 56)." + kept},
      {"an import's version not read",
       v40,
       kArchiveSkorwel,
       &plain,
       {4, 2},
       "version 40 is not one this program reads",
       "Plik „" + v40 + "” jest w wersji 40, której ten program nie odczytuje (odczytuje wersje 55 i 56)." +
           kept},
      {"out of memory",
       missing,
       kArchiveOwn,
       &noMemory,
       {1},
       "out of memory",
       "Za mało pamięci, by wczytać plik „" + missing + "”." + kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.shown.clear();
    TArchiveTrailer trailer;
    // A mark in the trailer before the load; it is checked afterwards to show that a failed load
    // leaves the caller's trailer unwritten.
    trailer.mainWindow.top = 9;
    TLoadResult r = LoadArchiveFile(c.path, c.kind, trailer, *c.files);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.failure, c.log);
    EXPECT_EQ(r.shown, c.shown);
    ASSERT_EQ(errors.Codes(), c.codes);
    EXPECT_EQ(errors.shown.back().detail, c.shown);
    // When two messages are shown, the first one, the version's, must have an empty detail.
    if (c.codes.size() > 1) {
      EXPECT_EQ(errors.shown[0].detail, "") << "the version's own message has no detail";
    }
    EXPECT_EQ(SchoolDump(), school);
    EXPECT_EQ(trailer.mainWindow.top, 9);
  }
}

// A layer that names a kept copy for every file, kept at a given moment.
struct TKeptCopyLayer : PlainFileLayer {
  std::filesystem::path copy;
  int64_t at = -1;
  std::vector<std::filesystem::path> read;  // what was read, in turn
  std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, uint64_t limit,
                                     const THeadCheck& head) override {
    read.push_back(path);
    return PlainFileLayer::ReadFileBytes(path, limit, head);
  }
  std::filesystem::path KeptCopyOf(const std::filesystem::path&) override { return copy; }
  int64_t KeptAt(const std::filesystem::path& p) override { return p == copy ? at : -1; }
};

// Sets the local time zone while it lives (the tests' own clock runs in UTC).
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    // A separate flag is needed because an empty old_ cannot tell an unset TZ from one set to the
    // empty string.
    had_ = std::getenv("TZ") != nullptr;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalZone() {
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// A failed load names the copy an interrupted save kept, with the wall-clock
// time it was kept, and calls it what it is: the school as it was (read whole,
// however large), the bytes of a file that was already damaged, or a copy
// that cannot be read; it is read no further than an archive goes, and
// judging it changes nothing of the school in the program.
TEST_F(ArchiveFileTest, AFailedLoadNamesTheKeptCopyForWhatItIsWithItsLocalTime) {
  LocalZone warsaw("Europe/Warsaw");
  // 2026-07-01 22:30:05 UTC, past midnight in Warsaw's summer time.
  constexpr int64_t kKept = 1782945005;
  // The expected texts below contain this local time, so the test stops here if setting the zone
  // did not take effect.
  ASSERT_EQ(MomentText(kKept), "2026-7-2 0:30:05") << "the zone is not Warsaw's";

  // A school far larger than any buffer of the reader.
  SchoolBuilder b;
  b.Period(6, 15);
  // Each of the 200 rounds adds a teacher, a class and a room.
  for (int i = 0; i < 200; ++i) b.Teacher("Nauczyciel").Class("Oddział").Room("Sala");
  const std::vector<uint8_t> whole = WriteArchiveImage(TArchiveTrailer());
  // Checks that the image really is over 256 KiB (262,144 bytes), so reading the copy whole goes
  // beyond a small read.
  ASSERT_GT(whole.size(), size_t(256) << 10);
  ResetProgramState();
  // This small school, built after the reset, is the one every case must leave unchanged.
  SchoolBuilder().Period(5, 6).Teacher("Kowalski").Class("1a");
  const std::string school = SchoolDump();
  // The pointer is kept so the test can check, after the copy has been judged, that Prog is still
  // the same object.
  const TProg* const prog = Prog;

  const std::string file = dir + "/plan.tmr", missing = dir + "/brak.tmr", copy = dir + "/.kopia";
  // The first third of the whole image; loaded as the opened file, it fails with "count beyond the
  // end of the file", the reason the expected log starts with.
  const std::vector<uint8_t> damaged(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 3));
  SparseFile(file, damaged.size(), damaged);
  const std::string fileSays =
      "Plik „" + file +
      "” jest uszkodzony albo nie jest plikiem z danymi o szkole. Szkoła w programie "
      "pozostała bez zmian. ";
  const std::string eio = std::strerror(EIO);
  // Builds the Polish advice for a copy that loads: a prefix (with or without the time), the
  // copy's path, and the file name to save it under.
  auto asItWas = [](const std::string& save, const std::string& c, const std::string& f) {
    return save + " zachował kopię pliku sprzed zapisu: „" + c +
           "”. Otwórz tę kopię poleceniem „Odczytaj wszystko” i zapisz ją poleceniem „Zapisz pod nową nazwą” "
           "jako „" +
           f + "”.";
  };
  const struct {
    const char* name;
    std::string opened;  // the file the load is given
    std::string copy;    // what the layer names ("" none)
    std::function<void(const std::string&)> make;
    int64_t at;
    std::string log;    // what the log gets after the file's own reason
    std::string shown;  // what the planner reads after the file's own sentences
  } cases[] = {
      {"the school as it was", file, copy, [&](const std::string& p) { SparseFile(p, whole.size(), whole); },
       kKept, "; an interrupted save kept the file as it was: " + copy + " (kept 2026-7-2 0:30:05)",
       asItWas("Przerwany zapis z 2026-7-2 0:30:05", copy, file)},
      {"the same, its time not known", file, copy,
       [&](const std::string& p) { SparseFile(p, whole.size(), whole); }, -1,
       "; an interrupted save kept the file as it was: " + copy, asItWas("Przerwany zapis", copy, file)},
      {"the same, named for a file that cannot be opened", missing, copy,
       [&](const std::string& p) { SparseFile(p, whole.size(), whole); }, kKept,
       "; an interrupted save kept the file as it was: " + copy + " (kept 2026-7-2 0:30:05)",
       asItWas("Przerwany zapis z 2026-7-2 0:30:05", copy, missing)},
      {"the bytes of a damaged file", file, copy,
       [&](const std::string& p) { SparseFile(p, damaged.size(), damaged); }, kKept,
       "; an interrupted save kept the bytes of a file already damaged: " + copy + " (kept 2026-7-2 0:30:05)",
       "Przerwany zapis z 2026-7-2 0:30:05 zachował w „" + copy +
           "” zawartość pliku sprzed zapisu, ale plik był już wtedy uszkodzony i tej kopii też nie da się "
           "wczytać."},
      {"larger than any archive", file, copy,
       [&](const std::string& p) { SparseFile(p, kMaxArchiveBytes + 1, HeadOfVersion(kArchiveVersion)); },
       kKept,
       "; an interrupted save kept the bytes of a file already damaged: " + copy + " (kept 2026-7-2 0:30:05)",
       "Przerwany zapis z 2026-7-2 0:30:05 zachował w „" + copy +
           "” zawartość pliku sprzed zapisu, ale plik był już wtedy uszkodzony i tej kopii też nie da się "
           "wczytać."},
      {"a copy that cannot be read", file, "/proc/self/mem", [](const std::string&) {}, kKept,
       "; an interrupted save kept a copy that cannot be read: /proc/self/mem (kept 2026-7-2 0:30:05): "
       "cannot "
       "read /proc/self/mem: " +
           eio,
       "Przerwany zapis z 2026-7-2 0:30:05 zachował kopię pliku sprzed zapisu: „/proc/self/mem”, ale tej "
       "kopii "
       "nie udało się odczytać (" +
           eio + ")."},
      {"no copy", file, "", [](const std::string&) {}, kKept, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes this case's content at the copy's path; for an empty path or /proc/self/mem, make
    // does nothing.
    c.make(c.copy);
    // A fresh layer in each case, so `read` holds only this load's reads.
    TKeptCopyLayer files;
    files.copy = c.copy;
    files.at = c.at;
    errors.shown.clear();
    const uint64_t peak = PeakResident();
    TArchiveTrailer trailer;
    TLoadResult r = LoadArchiveFile(c.opened, kArchiveOwn, trailer, files);
    EXPECT_FALSE(r);
    ASSERT_EQ(errors.Codes(), std::vector<int>({1}));
    // The file's own sentences depend on whether the opened file exists; each version ends in a
    // space, ready for the sentence about the copy.
    const std::string opens = c.opened == missing
                                  ? "Nie udało się otworzyć pliku „" + missing + "” (" +
                                        std::strerror(ENOENT) + "). Szkoła w programie pozostała bez zmian. "
                                  : fileSays;
    const std::string logs = c.opened == missing ? "cannot open " + missing + ": " + std::strerror(ENOENT)
                                                 : "count beyond the end of the file";
    // With no copy, the trailing space is cut off: "...bez zmian. " becomes "...bez zmian.".
    EXPECT_EQ(errors.shown[0].detail, c.shown.empty() ? opens.substr(0, opens.size() - 1) : opens + c.shown);
    // The log is the file's own reason followed by the copy's part, which is empty when there is
    // no copy.
    EXPECT_EQ(r.failure, logs + c.log);
    EXPECT_EQ(SchoolDump(), school);
    EXPECT_EQ(Prog, prog) << "the live objects were not put back";
    if (!c.copy.empty()) {
      // The copy must be the last file the layer read.
      EXPECT_EQ(files.read.back(), c.copy);
      // This also covers the copy of kMaxArchiveBytes + 1 bytes: it must be refused without being
      // read whole.
      EXPECT_LT(PeakResident() - peak, uint64_t(64) << 20) << "the copy was read past an archive's size";
    }
  }
}

}  // namespace
