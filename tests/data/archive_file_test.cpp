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
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/archive.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

class ArchiveFileTest : public SchoolTest {
 protected:
  std::string dir;
  void SetUp() override {
    SchoolTest::SetUp();
    char templ[] = "/tmp/tarm-archive-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    SchoolTest::TearDown();
  }
};

// The largest resident size the process has had, in bytes.
uint64_t PeakResident() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return uint64_t(u.ru_maxrss) * 1024;
}

// A file that is `size` bytes long but holds only its first bytes (the rest
// is a hole, so it costs no disk).
void SparseFile(const std::string& path, uint64_t size, const std::vector<uint8_t>& head) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
  ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
  ::close(fd);
}

std::vector<uint8_t> HeadOfVersion(int8_t version) {
  std::vector<uint8_t> head(kDirectoryBytes + 1, 0xFF);  // every section absent
  head[kDirectoryBytes] = uint8_t(version);
  return head;
}

TEST_F(ArchiveFileTest, SchoolAtEachLimitLoadsBackAndOnePastItIsRefused) {
  const struct {
    const char* name;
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
      ResetProgramState();
      c.build(n);
      Prog->fileVersion = kArchiveVersion;  // what a load sets
      const std::string school = SchoolDump();
      const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
      ResetProgramState();
      const std::string empty = SchoolDump();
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
  EXPECT_NE(errors.shown[0].detail.find("larger than any archive"), std::string::npos)
      << errors.shown[0].detail;
}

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
    c.make(c.path);
    errors.shown.clear();
    const uint64_t peak = PeakResident();
    const auto start = std::chrono::steady_clock::now();
    TArchiveTrailer trailer;
    TLoadResult r = LoadArchiveFile(c.path, kArchiveOwn, trailer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r);
    EXPECT_LT(seconds, 0.5);
    EXPECT_LT(PeakResident() - peak, uint64_t(16) << 20) << "more than the head was read";
    EXPECT_EQ(errors.Codes(), std::vector<int>({4, 1}));
    EXPECT_EQ(SchoolDump(), school);
  }
}

// The reading end of a pipe that a thread fills with `total` bytes (0: for
// ever, until the reader goes away), the first of them `head`.
class PipeSource {
 public:
  PipeSource(std::vector<uint8_t> head, uint64_t total) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    readFd_ = fds[0];
    writer_ = std::thread([fd = fds[1], head = std::move(head), total] {
      std::vector<uint8_t> chunk(1 << 16, 7);
      uint64_t sent = 0;
      auto send = [&](const uint8_t* p, size_t n) {
        if (total) n = size_t(std::min<uint64_t>(n, total - sent));
        ssize_t w = ::write(fd, p, n);
        if (w > 0) sent += uint64_t(w);
        return w > 0;
      };
      bool open = send(head.data(), head.size());
      while (open && (total == 0 || sent < total)) open = send(chunk.data(), chunk.size());
      ::close(fd);
    });
  }
  ~PipeSource() {
    ::close(readFd_);  // the writer then fails with EPIPE and ends
    writer_.join();
  }
  std::string Path() const { return "/dev/fd/" + std::to_string(readFd_); }

 private:
  int readFd_ = -1;
  std::thread writer_;
};

TEST_F(ArchiveFileTest, InputIsReadOnlyUpToItsLimit) {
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
    std::unique_ptr<PipeSource> source;
    std::string path = regular;
    if (c.pipe) {
      source = std::make_unique<PipeSource>(head, c.size);
      path = source->Path();
    } else {
      SparseFile(regular, c.size, head);
    }
    const uint64_t peak = PeakResident();
    if (c.accepted) {
      std::vector<uint8_t> bytes = files.ReadFileBytes(path, kLimit, {});
      EXPECT_EQ(bytes.size(), c.size);
      EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    } else {
      EXPECT_THROW(files.ReadFileBytes(path, kLimit, {}), EStreamError);
      EXPECT_LT(PeakResident() - peak, kLimit * 4) << "read on past the limit";
    }
  }
}

}  // namespace
