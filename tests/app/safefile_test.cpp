// The safe save as a school's administrator and a shared folder's users meet
// it: what is on the disk after each kind of save (content, mode, owner,
// links, nothing left beside it), failures at every step, and saves killed
// part-way. The cases that depend on permissions run as the user "nobody" in
// a child process, since the superuser ignores permission bits.
#include "app/safefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "data/archive.h"
#include "gen_school.h"
#include "grid/html.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Image(size_t size, uint8_t seed) {
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 31 + seed);
  return b;
}

std::vector<uint8_t> Read(const fs::path& p) {
  std::vector<uint8_t> out;
  int fd = ::open(p.c_str(), O_RDONLY);
  if (fd < 0) return out;
  uint8_t buf[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  ::close(fd);
  return out;
}

void Write(const fs::path& p, const std::vector<uint8_t>& bytes, mode_t mode) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  ASSERT_GE(fd, 0) << p;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
  ASSERT_EQ(::chmod(p.c_str(), mode), 0);
}

// Every entry under the folder, hidden ones too, as paths relative to it.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out.push_back(e.path().lexically_relative(dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

struct Nobody {
  uid_t uid = 0;
  gid_t gid = 0;
  bool found = false;
};

Nobody FindNobody() {
  Nobody n;
  if (const passwd* p = ::getpwnam("nobody")) {
    n.uid = p->pw_uid;
    n.gid = p->pw_gid;
    n.found = true;
  }
  return n;
}

// The test's state and cache folders, one pair per user, under <root>/<uid>:
// $XDG_STATE_HOME is <uid>/state, $XDG_CACHE_HOME (where earlier builds kept
// their copies) <uid> itself.
fs::path gCacheRoot;

void UseCacheOf(uid_t uid) {
  if (gCacheRoot.empty()) return;
  ::setenv("XDG_CACHE_HOME", (gCacheRoot / std::to_string(uid)).c_str(), 1);
  ::setenv("XDG_STATE_HOME", (gCacheRoot / std::to_string(uid) / "state").c_str(), 1);
}

// Where the user's new copies go.
fs::path StateFolderOf(uid_t uid) { return gCacheRoot / std::to_string(uid) / "state" / "tarmino"; }

// In a child process: the user from now on, with a cache folder of its own.
bool TakeOn(const Nobody& user) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) return false;
  UseCacheOf(user.uid);
  return true;
}

// Runs `save` as the user in a child process; the error's text when it threw,
// "" when it saved. `skipped` is set when the user could not be taken on.
std::string RunAs(const Nobody* user, const std::function<void()>& save, bool& threw, bool& skipped) {
  threw = skipped = false;
  int fds[2];
  if (::pipe(fds) != 0) return "pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (user && !TakeOn(*user)) ::_exit(77);
    int rc = 0;
    try {
      save();
    } catch (const std::exception& e) {
      ssize_t w = ::write(fds[1], e.what(), std::strlen(e.what()));
      (void)w;
      rc = 1;
    }
    ::_exit(rc);
  }
  ::close(fds[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  skipped = rc == 77;
  threw = rc != 0;
  return text;
}

// Every file or link under the test's state and cache folders.
std::vector<std::string> LeftInStateFolders() {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(gCacheRoot))
    if (!e.is_directory() || e.is_symlink()) out.push_back(e.path().string());
  return out;
}

class SafeFileTest : public ::testing::Test {
 protected:
  fs::path root;
  Nobody nobody = FindNobody();
  mode_t oldMask = 0;
  std::string oldCache, oldState;

  void SetUp() override {
    // Under /tmp and open to all, so that another user reaches its folders.
    char templ[] = "/tmp/tarm-save-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    root = templ;
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    oldMask = ::umask(022);
    // The copies of in-place saves that go to the cache stay in the test's folder.
    gCacheRoot = root / "cache";
    fs::create_directory(gCacheRoot);
    ASSERT_EQ(::chmod(gCacheRoot.c_str(), 01777), 0);
    if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache = old;
    if (const char* old = std::getenv("XDG_STATE_HOME")) oldState = old;
    UseCacheOf(::geteuid());
  }
  void TearDown() override {
    if (oldCache.empty())
      ::unsetenv("XDG_CACHE_HOME");
    else
      ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    if (oldState.empty())
      ::unsetenv("XDG_STATE_HOME");
    else
      ::setenv("XDG_STATE_HOME", oldState.c_str(), 1);
    gCacheRoot.clear();
    ::umask(oldMask);
    // A folder the test made read-only must open again before it goes.
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_directory() && !e.is_symlink()) ::chmod(e.path().c_str(), 0755);
    fs::remove_all(root);
  }
  fs::path Folder(const char* name, uid_t uid = 0, gid_t gid = 0, mode_t mode = 0755) {
    fs::path d = root / name;
    fs::create_directory(d);
    EXPECT_EQ(::chown(d.c_str(), uid, gid), 0);
    EXPECT_EQ(::chmod(d.c_str(), mode), 0);
    return d;
  }
};

const std::vector<uint8_t> kOld = Image(5000, 1);
const std::vector<uint8_t> kNew = Image(300000, 2);

TEST_F(SafeFileTest, EachKindOfSaveLeavesWhatItShould) {
  if (::geteuid() != 0) GTEST_SKIP() << "the cases set owners and take on another user: run as root";
  ASSERT_TRUE(nobody.found) << "no user 'nobody' to run the permission cases as";
  const uid_t nu = nobody.uid;
  const gid_t ng = nobody.gid;
  const std::string longName(255, 'n');

  struct Case {
    const char* name;
    bool asNobody;
    // Fills the folder; returns the name the save is given.
    std::function<std::string(const fs::path&)> setup;
    std::string file;  // the file that holds the result
    bool saved;        // the new school (else the old one, untouched)
    mode_t mode;
    bool ownedByNobody;
    bool inPlace;  // the same inode as before
    nlink_t links;
    std::vector<std::string> symlinks;  // names that must still be links
    std::vector<std::string> entries;   // the whole folder afterwards
    const char* reason;                 // part of the failure's text
    uid_t folderOwner = 0;
    mode_t folderMode = 0755;
    bool page = false;  // the web page's writer saves, not the data file's
  };
  const Case cases[] = {
      {"a new name",
       false,
       [](const fs::path&) { return std::string("new.tmr"); },
       "new.tmr",
       true,
       0644,
       false,
       false,
       1,
       {},
       {"new.tmr"},
       ""},
      {"an existing file",
       false,
       [](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0640);
         return std::string("plan.tmr");
       },
       "plan.tmr",
       true,
       0640,
       false,
       false,
       1,
       {},
       {"plan.tmr"},
       ""},
      {"a relative link",
       false,
       [](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0600);
         fs::create_symlink("plan.tmr", d / "link.tmr");
         return std::string("link.tmr");
       },
       "plan.tmr",
       true,
       0600,
       false,
       false,
       1,
       {"link.tmr"},
       {"link.tmr", "plan.tmr"},
       ""},
      {"a chain of links",
       false,
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         Write(d / "plan.tmr", kOld, 0644);
         fs::create_symlink("../plan.tmr", d / "sub" / "b.tmr");
         fs::create_symlink("sub/b.tmr", d / "a.tmr");
         return std::string("a.tmr");
       },
       "plan.tmr",
       true,
       0644,
       false,
       false,
       1,
       {"a.tmr", "sub/b.tmr"},
       {"a.tmr", "plan.tmr", "sub", "sub/b.tmr"},
       ""},
      {"a dangling link",
       false,
       [](const fs::path& d) {
         fs::create_symlink("target.tmr", d / "link.tmr");
         return std::string("link.tmr");
       },
       "target.tmr",
       true,
       0644,
       false,
       false,
       1,
       {"link.tmr"},
       {"link.tmr", "target.tmr"},
       ""},
      {"a hard-linked file",
       false,
       [](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0640);
         fs::create_hard_link(d / "plan.tmr", d / "copy.tmr");
         return std::string("plan.tmr");
       },
       "copy.tmr",
       true,
       0640,
       false,
       true,
       2,
       {},
       {"copy.tmr", "plan.tmr"},
       ""},
      {"a read-only file",
       true,
       [nu, ng](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0444);
         EXPECT_EQ(::chown((d / "plan.tmr").c_str(), nu, ng), 0);
         return std::string("plan.tmr");
       },
       "plan.tmr",
       false,
       0444,
       true,
       true,
       1,
       {},
       {"plan.tmr"},
       "(open): Permission denied",
       nu},
      {"a folder the user cannot write",
       true,
       [nu, ng](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0644);
         EXPECT_EQ(::chown((d / "plan.tmr").c_str(), nu, ng), 0);
         return std::string("plan.tmr");
       },
       "plan.tmr",
       true,
       0644,
       true,
       true,
       1,
       {},
       {"plan.tmr"},
       "",
       nu,
       0555},
      {"another user's file in a shared sticky folder",
       true,
       [](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0666);
         return std::string("plan.tmr");
       },
       "plan.tmr",
       true,
       0666,
       false,
       true,
       1,
       {},
       {"plan.tmr"},
       "",
       0,
       01777},
      {"a file owned by another user, saved by the superuser",
       false,
       [nu, ng](const fs::path& d) {
         Write(d / "plan.tmr", kOld, 0640);
         EXPECT_EQ(::chown((d / "plan.tmr").c_str(), nu, ng), 0);
         return std::string("plan.tmr");
       },
       "plan.tmr",
       true,
       0640,
       true,
       false,
       1,
       {},
       {"plan.tmr"},
       ""},
      {"a name of 255 bytes",
       false,
       [longName](const fs::path& d) {
         Write(d / longName, kOld, 0644);
         return longName;
       },
       longName,
       true,
       0644,
       false,
       false,
       1,
       {},
       {longName},
       ""},
      {"a web page through a link to the published page",
       false,
       [](const fs::path& d) {
         Write(d / "plan.html", kOld, 0644);
         fs::create_symlink("plan.html", d / "www.html");
         return std::string("www.html");
       },
       "plan.html",
       true,
       0644,
       false,
       false,
       1,
       {"www.html"},
       {"plan.html", "www.html"},
       "",
       0,
       0755,
       true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("case" + std::to_string(n++)).c_str(), c.folderOwner, c.folderOwner ? ng : 0);
    const std::string name = c.setup(d);
    ASSERT_EQ(::chmod(d.c_str(), c.folderMode), 0);
    struct stat before {};
    const bool existed = ::stat((d / c.file).c_str(), &before) == 0;

    bool threw = false, skipped = false;
    TSafeFileLayer layer;
    const std::string error = RunAs(
        c.asNobody ? &nobody : nullptr,
        [&] {
          if (c.page)
            WriteHtmlPage(layer, d / name, AnsiString(kNew.begin(), kNew.end()));
          else
            layer.WriteFileBytes(d / name, kNew);
        },
        threw, skipped);
    if (skipped) {
      ADD_FAILURE() << "could not take on the user 'nobody'";
      continue;
    }
    EXPECT_EQ(threw, !c.saved) << error;
    if (*c.reason) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }

    struct stat after {};
    ASSERT_EQ(::stat((d / c.file).c_str(), &after), 0);
    EXPECT_EQ(Read(d / c.file), c.saved ? kNew : kOld);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, c.ownedByNobody ? nu : 0u);
    EXPECT_EQ(after.st_gid, c.ownedByNobody ? ng : 0u);
    EXPECT_EQ(after.st_nlink, c.links);
    if (existed && c.inPlace) {
      EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
    }
    for (const std::string& l : c.symlinks) EXPECT_TRUE(fs::is_symlink(d / l)) << l << " is no longer a link";
    EXPECT_EQ(Entries(d), c.entries);
    // Nor anything in the state or cache folders: no copy, no index link.
    EXPECT_EQ(LeftInStateFolders(), std::vector<std::string>());
  }
}

TEST_F(SafeFileTest, AFailureAtAnyStepLeavesTheOldFileAndNothingBesideIt) {
  const struct {
    const char* name;
    FailingDisk::Step step;
  } steps[] = {
      {"create", FailingDisk::Create},
      {"owner", FailingDisk::Owner},
      {"mode", FailingDisk::Mode},
      {"write", FailingDisk::Write},
      {"half a write", FailingDisk::PartialWrite},
      {"flush", FailingDisk::Sync},
      {"link", FailingDisk::Link},
      {"close", FailingDisk::Close},
      {"rename", FailingDisk::Rename},
  };
  const bool root = ::geteuid() == 0;
  for (bool unnamed : {true, false}) {
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(s.name) + (unnamed ? ", unnamed temporary file" : ", named temporary file"));
      if (s.step == FailingDisk::Link && !unnamed) continue;  // a named file needs no link
      if (s.step == FailingDisk::Owner && !root) continue;    // only the superuser gives a file away
      const fs::path d = Folder((std::string("f") + s.name + (unnamed ? "u" : "n")).c_str());
      Write(d / "plan.tmr", kOld, 0640);
      // A file of another owner makes the save set the owner.
      if (s.step == FailingDisk::Owner) {
        ASSERT_EQ(::chown((d / "plan.tmr").c_str(), 1, 1), 0);
      }
      FailingDisk disk(s.step, unnamed);
      EXPECT_THROW(static_cast<IFileLayer&>(disk).WriteFileBytes(d / "plan.tmr", kNew), EStreamError);
      EXPECT_EQ(Read(d / "plan.tmr"), kOld);
      struct stat st {};
      ASSERT_EQ(::stat((d / "plan.tmr").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
      EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
    }
  }
}

TEST_F(SafeFileTest, AnInterruptedWriteIsRetried) {
  const fs::path d = Folder("eintr");
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    Write(d / "plan.tmr", kOld, 0644);
    FailingDisk disk(FailingDisk::Interrupted, unnamed);
    static_cast<IFileLayer&>(disk).WriteFileBytes(d / "plan.tmr", kNew);
    EXPECT_GT(disk.interruptions, 1);
    EXPECT_EQ(Read(d / "plan.tmr"), kNew);
    EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
  }
}

TEST_F(SafeFileTest, ALaterSaveRemovesTheLeftoversOfItsOwnName) {
  const fs::path d = Folder("leftovers");
  Write(d / "plan.tmr", kOld, 0644);
  Write(d / "other.tmr", kOld, 0644);
  const std::string mine = TSafeFileLayer::TempPrefix(d / "plan.tmr") + "Ab12Cd";
  const std::string theirs = TSafeFileLayer::TempPrefix(d / "other.tmr") + "Ab12Cd";
  ASSERT_NE(mine.substr(0, mine.size() - 6), theirs.substr(0, theirs.size() - 6));
  Write(d / mine, kOld, 0600);
  Write(d / theirs, kOld, 0600);
  FailingDisk disk(FailingDisk::None, false);
  static_cast<IFileLayer&>(disk).WriteFileBytes(d / "plan.tmr", kNew);
  EXPECT_EQ(Read(d / "plan.tmr"), kNew);
  std::vector<std::string> expected = {theirs, "other.tmr", "plan.tmr"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(d), expected);
}

// A child saves a large school over the old one again and again and is
// killed at a random moment: the file is always one of them whole, and
// nothing is left beside it.
TEST_F(SafeFileTest, AKilledSaveLeavesTheOldFileOrTheNewOneAndNothingElse) {
  const std::vector<uint8_t> big = Image(size_t(48) << 20, 3);
  const std::vector<uint8_t> other = Image(size_t(40) << 20, 4);
  std::mt19937 rng(20240611);
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    const fs::path d = Folder(unnamed ? "killed-u" : "killed-n");
    Write(d / "plan.tmr", other, 0644);
    int roundsLeavingAName = 0;
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      pid_t pid = ::fork();
      if (pid == 0) {
        // The program's own layer, or one that may not use an unnamed file.
        std::unique_ptr<IFileLayer> layer;
        if (unnamed)
          layer = std::make_unique<TSafeFileLayer>();
        else
          layer = std::make_unique<FailingDisk>(FailingDisk::None, false);
        for (int i = 0;; ++i) layer->WriteFileBytes(d / "plan.tmr", i % 2 ? other : big);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 400));
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      const std::vector<uint8_t> now = Read(d / "plan.tmr");
      EXPECT_TRUE(now == big || now == other) << "a torn file of " << now.size() << " bytes";
      if (unnamed) {
        // The file is named only between its flush and the rename (no call
        // links over an existing name): only a kill in that instant leaves
        // that one name, where a named temporary file is left by most kills.
        std::vector<std::string> left = Entries(d);
        left.erase(std::remove(left.begin(), left.end(), "plan.tmr"), left.end());
        for (const std::string& e : left) EXPECT_EQ(e.rfind(".tarm-", 0), 0u) << e;
        if (!left.empty()) ++roundsLeavingAName;
      }
      // A named temporary file may stay after a kill; the next save takes it away.
      TSafeFileLayer().WriteFileBytes(d / "plan.tmr", other);
      EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
    }
    if (unnamed) {
      EXPECT_LE(roundsLeavingAName, 1);
    }
  }
}

// The program's layer with one of its seams turned: no unnamed files, no
// attributes taken, a disk that is full once the target holds `failAt`
// bytes (the copy of the old file is written in full), a file that cannot
// be read, or identities as another file system would give them.
class SeamDisk : public TSafeFileLayer {
 public:
  bool refuseUnnamed = false;
  bool refuseAttributes = false;
  bool refuseReads = false;
  bool refuseWholeReads = false;  // no file can be read whole (a copy judged)
  ino_t target = 0;
  off_t failAt = 0;
  // Rewrites every identity the layer takes (of the file and of its copies).
  std::function<void(struct statx&)> identity;
  // Every file the layer reads whole, with the limit it reads it to.
  std::vector<std::pair<fs::path, uint64_t>> reads;

  std::vector<uint8_t> ReadFileBytes(const fs::path& path, uint64_t limit, const THeadCheck& head) override {
    reads.emplace_back(path, limit);
    if (refuseWholeReads)
      throw EStreamError("cannot open " + path.string() + ": " + std::strerror(EACCES), "", EACCES);
    return TSafeFileLayer::ReadFileBytes(path, limit, head);
  }

 protected:
  int StatFile(int dirfd, const char* path, int flags, struct statx& sx) override {
    const int rc = TSafeFileLayer::StatFile(dirfd, path, flags, sx);
    if (rc == 0 && identity) identity(sx);
    return rc;
  }
  ssize_t ReadSome(int fd, uint8_t* data, size_t n, off_t at) override {
    if (refuseReads) return errno = EIO, -1;
    return TSafeFileLayer::ReadSome(fd, data, n, at);
  }
  int OpenUnnamed(const std::string& dir, mode_t mode) override {
    if (refuseUnnamed) return errno = EOPNOTSUPP, -1;
    return TSafeFileLayer::OpenUnnamed(dir, mode);
  }
  int SetAttribute(int fd, const char* name, const void* value, size_t size) override {
    if (refuseAttributes) return errno = EOPNOTSUPP, -1;
    return TSafeFileLayer::SetAttribute(fd, name, value, size);
  }
  ssize_t WriteSome(int fd, const uint8_t* data, size_t n) override {
    struct stat st;
    if (failAt > 0 && ::fstat(fd, &st) == 0 && st.st_ino == target) {
      const off_t at = ::lseek(fd, 0, SEEK_CUR);
      if (at >= failAt) return errno = ENOSPC, -1;
      n = std::min(n, size_t(failAt - at));
    }
    return TSafeFileLayer::WriteSome(fd, data, n);
  }
};

ino_t InodeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The copies as the system gives identities.
TKeptCopies RealCopies() {
  return TKeptCopies([](int dirfd, const char* path, int flags, struct statx& sx) {
    return ::statx(dirfd, path, flags, STATX_INO | STATX_BTIME, &sx);
  });
}

TFileIdentity IdentityOf(const fs::path& p) {
  TFileIdentity id;
  EXPECT_TRUE(RealCopies().IdentityOf(p, id)) << p;
  return id;
}

// Two schools as the program writes them, the first one the larger.
struct TwoSchools {
  std::vector<uint8_t> larger, smaller;
};

const TwoSchools& Schools(SchoolProfile profile) {
  static std::map<SchoolProfile, TwoSchools> made;
  auto it = made.find(profile);
  if (it == made.end()) {
    ResetProgramState();
    TwoSchools t;
    GenerateSchool(profile, 11);
    t.larger = WriteArchiveImage(TArchiveTrailer());
    GenerateSchool(SchoolProfile::small, 12);
    t.smaller = WriteArchiveImage(TArchiveTrailer());
    EndProgramState();
    it = made.emplace(profile, std::move(t)).first;
  }
  return it->second;
}

// Every file left anywhere under the test's cache folders (not the links
// that record copies kept beside a file).
std::vector<std::string> CacheFiles() {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(gCacheRoot))
    if (e.is_regular_file() && !e.is_symlink()) out.push_back(e.path().string());
  return out;
}

fs::path KeptCopyAs(const Nobody* user, const fs::path& file);
std::string LoadDetailAs(const Nobody* user, const fs::path& file);
bool NamesCopy(const std::string& detail, const fs::path& copy);

// An in-place save that fails part-way (the disk full at 64 KB) keeps a whole
// copy of the old school, names it in the save's message and in the message
// of the load that then fails, and the next save that succeeds takes it away.
TEST_F(SafeFileTest, AFailedInPlaceSaveKeepsTheOldSchoolInANamedCopy) {
  const TwoSchools& schools = Schools(SchoolProfile::large);
  const std::vector<uint8_t>& oldSchool = schools.smaller;
  const std::vector<uint8_t>& newSchool = schools.larger;
  ASSERT_GT(newSchool.size(), size_t(2) << 16);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_TRUE(nobody.found);
  }
  const struct {
    const char* name;
    bool folderWritable;
  } cases[] = {{"a hard-linked file: the copy beside it", true},
               {"a folder the user cannot write: the copy in the cache", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool asNobody = root && !c.folderWritable;
    const fs::path d = Folder(c.folderWritable ? "inplace-w" : "inplace-r",
                              asNobody ? nobody.uid : ::geteuid(), asNobody ? nobody.gid : ::getegid());
    const fs::path file = d / "plan.tmr";
    Write(file, oldSchool, 0640);
    if (asNobody) {
      ASSERT_EQ(::chown(file.c_str(), nobody.uid, nobody.gid), 0);
    }
    if (c.folderWritable) fs::create_hard_link(file, d / "copy.tmr");
    ASSERT_EQ(::chmod(d.c_str(), c.folderWritable ? 0755 : 0555), 0);

    bool threw = false, skipped = false;
    const std::string error = RunAs(
        asNobody ? &nobody : nullptr,
        [&] {
          SeamDisk disk;
          disk.target = InodeOf(file);
          disk.failAt = 1 << 16;
          static_cast<IFileLayer&>(disk).WriteFileBytes(file, newSchool);
        },
        threw, skipped);
    ASSERT_FALSE(skipped);
    ASSERT_TRUE(threw);
    EXPECT_NE(error.find("(write): No space left on device"), std::string::npos) << error;
    EXPECT_NE(Read(file), oldSchool) << "the fault did not reach the file";

    // Looked for as the saving user, whose copies they are.
    const fs::path copy = KeptCopyAs(asNobody ? &nobody : nullptr, file);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.parent_path() == d, c.folderWritable) << copy;
    EXPECT_NE(error.find("; the file as it was before the save: " + copy.string()), std::string::npos)
        << error;
    EXPECT_EQ(Read(copy), oldSchool);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the copy is for its owner alone";

    // The torn file is refused, and the refusal says where the old school is.
    {
      const std::string detail = LoadDetailAs(asNobody ? &nobody : nullptr, file);
      EXPECT_TRUE(NamesCopy(detail, copy)) << detail;
      ResetProgramState();
      ErrorRecorder errors;
      SetErrorReporter(&errors);
      TArchiveTrailer trailer;
      EXPECT_TRUE(LoadArchiveFile(copy, kArchiveOwn, trailer, SafeFileLayer()));
      EXPECT_TRUE(errors.shown.empty());
      SetErrorReporter(nullptr);
      EndProgramState();
    }

    // A save that succeeds, judging the torn file as the program's saves do,
    // leaves nothing behind.
    const std::string again = RunAs(
        asNobody ? &nobody : nullptr,
        [&] { TSafeFileLayer().WriteCheckedFileBytes(file, newSchool, IsLoadableArchive); }, threw, skipped);
    EXPECT_FALSE(threw) << again;
    EXPECT_EQ(Read(file), newSchool);
    EXPECT_EQ(Entries(d), c.folderWritable ? std::vector<std::string>({"copy.tmr", "plan.tmr"})
                                           : std::vector<std::string>({"plan.tmr"}));
    EXPECT_EQ(CacheFiles(), std::vector<std::string>());
  }
}

const char kCopyInSave[] = "; the file as it was before the save: ";
// What the planner reads of a failed save.
const std::string kUnchangedShown = " Plik na dysku pozostał bez zmian.";
const std::string kInPartShown = " Plik na dysku został zapisany tylko częściowo.";
const std::string kCopyShown = " Plik sprzed zapisu jest w kopii ";
const std::string kDamagedShown = " Był on uszkodzony już przed zapisem; jego zawartość jest w kopii ";
const std::string kEarlierShown = "; szkoła sprzed przerwanego zapisu jest w kopii ";
const std::string kRestoreShown = ". Aby go przywrócić, otwórz kopię i zapisz ją pod nazwą tego pliku.";
const std::string kRestoreSchoolShown = ". Aby ją przywrócić, otwórz kopię i zapisz ją pod nazwą tego pliku.";
const std::string kUnsavedShown = " Szkoła w programie jest cała, ale niezapisana.";
// A failed load names a copy an interrupted save kept: in the planner's words,
// the copy's path between Polish quotes.
const char kCopyInLoad[] = "Przerwany zapis";
std::string Quoted(const fs::path& p) { return "„" + p.string() + "”"; }
bool NamesCopy(const std::string& detail, const fs::path& copy) {
  return detail.find(kCopyInLoad) != std::string::npos && detail.find(Quoted(copy)) != std::string::npos;
}

std::string LoadDetail(const fs::path& file, IFileLayer& files = SafeFileLayer());
std::string Shell(const std::string& command);

// A child saves the limit school over a hard-linked file again and again and
// is killed at a random moment: the file is one of the two schools whole, or
// else the copy its message would name is, through every name of the file.
TEST_F(SafeFileTest, AKilledInPlaceSaveLeavesAWholeFileOrAWholeNamedCopy) {
  const TwoSchools& schools = Schools(SchoolProfile::limit);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_TRUE(nobody.found);
  }
  std::mt19937 rng(20261216);
  const int kills = 20;
  for (bool beside : {true, false}) {
    SCOPED_TRACE(beside ? "the copy beside the file" : "the copy in the cache");
    const bool asNobody = root && !beside;
    const fs::path d = Folder(beside ? "killed-beside" : "killed-cache", asNobody ? nobody.uid : ::geteuid(),
                              asNobody ? nobody.gid : ::getegid());
    const fs::path file = d / "plan.tmr";
    Write(file, schools.smaller, 0644);
    if (asNobody) {
      ASSERT_EQ(::chown(file.c_str(), nobody.uid, nobody.gid), 0);
    }
    fs::create_hard_link(file, d / "link.tmr");
    // A third name in another folder, which finds the copy as well.
    const fs::path other = Folder(beside ? "killed-beside-other" : "killed-cache-other",
                                  asNobody ? nobody.uid : ::geteuid(), asNobody ? nobody.gid : ::getegid());
    fs::create_hard_link(file, other / "plan.tmr");
    const fs::path names[] = {file, d / "link.tmr", other / "plan.tmr"};
    if (!beside) {
      ASSERT_EQ(::chmod(d.c_str(), 0555), 0);
    }
    int torn = 0, whole = 0, named = 0;
    for (int round = 0; round < kills; ++round) {
      SCOPED_TRACE("kill " + std::to_string(round));
      pid_t pid = ::fork();
      if (pid == 0) {
        if (asNobody && !TakeOn(nobody)) ::_exit(77);
        TSafeFileLayer layer;
        for (int i = 0;; ++i) layer.WriteFileBytes(file, i % 2 ? schools.smaller : schools.larger);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 300));
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
      const std::vector<uint8_t> now = Read(file);
      if (now == schools.smaller || now == schools.larger) continue;
      ++torn;
      const Nobody* user = asNobody ? &nobody : nullptr;
      const fs::path copy = KeptCopyAs(user, file);
      bool byAll = true;
      for (const fs::path& name : names) {
        SCOPED_TRACE(name.string());
        const fs::path found = KeptCopyAs(user, name);
        EXPECT_EQ(found, copy);
        const std::string detail = LoadDetailAs(user, name);
        EXPECT_TRUE(NamesCopy(detail, copy)) << detail;
        byAll = byAll && !copy.empty() && found == copy && NamesCopy(detail, copy);
      }
      ASSERT_FALSE(copy.empty()) << "a torn file of " << now.size() << " bytes and no copy";
      const std::vector<uint8_t> kept = Read(copy);
      EXPECT_TRUE(kept == schools.smaller || kept == schools.larger)
          << "a torn copy of " << kept.size() << " bytes";
      whole += kept == schools.smaller || kept == schools.larger;
      named += byAll;
      // The user puts the copy back, as the message tells.
      std::vector<uint8_t> back = kept;
      int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, back.data(), back.size()), ssize_t(back.size()));
      ::close(fd);
    }
    std::cout << "[          ] " << (beside ? "beside" : "cache") << ": " << torn << " of " << kills
              << " kills tore the file; " << whole << " of its copies whole, " << named
              << " named through all three names (one in another folder)\n";
    // A kill after a save's last write leaves its copy of the school before
    // it, which stays until that school is kept elsewhere: saves that
    // succeed, of each school in turn, take every copy and temporary file
    // away.
    bool threw = false, skipped = false;
    for (const std::vector<uint8_t>* school : {&schools.larger, &schools.smaller}) {
      const std::string error = RunAs(
          asNobody ? &nobody : nullptr, [&] { TSafeFileLayer().WriteFileBytes(file, *school); }, threw,
          skipped);
      EXPECT_FALSE(threw) << error;
    }
    EXPECT_EQ(Read(d / "link.tmr"), schools.smaller);
    EXPECT_EQ(Entries(d), std::vector<std::string>({"link.tmr", "plan.tmr"}));
    EXPECT_EQ(Entries(other), std::vector<std::string>({"plan.tmr"}));
    EXPECT_EQ(CacheFiles(), std::vector<std::string>());
  }
}

// A save killed after its last write, before it took its copy away: the
// file holds the new school, the copy the one before it, which is kept
// nowhere else. The copy stays through saves of other schools and goes with
// the first good save that writes its school again.
TEST_F(SafeFileTest, ACopyLeftByASaveKilledAfterItsLastWriteGoesWhenItsSchoolIsSavedAgain) {
  // Dies just after closing the file it wrote in place.
  class DiesAtClose : public TSafeFileLayer {
   public:
    ino_t target = 0;

   protected:
    int CloseFile(int fd) override {
      struct stat st;
      const bool file = ::fstat(fd, &st) == 0 && st.st_ino == target;
      const int rc = TSafeFileLayer::CloseFile(fd);
      if (file) ::_exit(0);
      return rc;
    }
  };
  const std::vector<uint8_t> third = Image(7000, 3);
  const fs::path d = Folder("killed-after-write");
  const fs::path file = d / "plan.tmr";
  Write(file, kOld, 0644);
  fs::create_hard_link(file, d / "link.tmr");
  const pid_t pid = ::fork();
  if (pid == 0) {
    DiesAtClose layer;
    layer.target = InodeOf(file);
    layer.WriteFileBytes(file, kNew);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not reach its close";
  ASSERT_EQ(Read(file), kNew);
  const fs::path copy = TSafeFileLayer().KeptCopyOf(file);
  ASSERT_FALSE(copy.empty()) << "the save killed after its write left no copy";
  EXPECT_EQ(Read(copy), kOld);

  const struct {
    const char* name;
    const std::vector<uint8_t>* school;
    bool copyStays;
  } saves[] = {
      {"the new school saved again", &kNew, true},
      {"a third school", &third, true},
      {"the school in the copy", &kOld, false},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.name);
    EXPECT_NO_THROW(TSafeFileLayer().WriteFileBytes(file, *s.school));
    EXPECT_EQ(Read(d / "link.tmr"), *s.school);
    EXPECT_EQ(fs::exists(fs::symlink_status(copy)), s.copyStays);
    if (s.copyStays) {
      EXPECT_EQ(Read(copy), kOld);
    }
  }
  EXPECT_EQ(Entries(d), std::vector<std::string>({"link.tmr", "plan.tmr"}));
  EXPECT_EQ(CacheFiles(), std::vector<std::string>());
}

// The image of a generated school as the program writes it.
const std::vector<uint8_t>& SchoolImage(SchoolProfile profile, unsigned seed) {
  static std::map<std::pair<SchoolProfile, unsigned>, std::vector<uint8_t>> made;
  auto it = made.find({profile, seed});
  if (it == made.end()) {
    ResetProgramState();
    GenerateSchool(profile, seed);
    it = made.emplace(std::make_pair(profile, seed), WriteArchiveImage(TArchiveTrailer())).first;
    EndProgramState();
  }
  return it->second;
}

// In a child process, as the user (null: the superuser): the program saves
// the generated school through `disk` after `fault` has set up the failure
// it needs. The detail of its message 3 when it failed, "" when it saved.
std::string SaveSchool(const Nobody* user, const fs::path& file, SchoolProfile profile, unsigned seed,
                       const std::function<std::unique_ptr<IFileLayer>()>& disk, bool& threw) {
  bool skipped = false;
  const std::string detail = RunAs(
      user,
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        std::unique_ptr<IFileLayer> layer = disk();
        ResetProgramState();
        GenerateSchool(profile, seed);
        ErrorRecorder errors;
        SetErrorReporter(&errors);
        const bool saved = SaveArchiveFile(file, TArchiveTrailer(), *layer);
        SetErrorReporter(nullptr);
        if (saved && errors.shown.empty()) return;
        if (saved || errors.Codes() != std::vector<int>({3}))
          throw std::runtime_error("saved, or no message 3");
        throw std::runtime_error(errors.shown[0].detail);
      },
      threw, skipped);
  EXPECT_FALSE(skipped) << "could not take on the user";
  return detail;
}

// A disk that is full once the file holds `at` bytes (its copy is written whole).
std::function<std::unique_ptr<IFileLayer>()> FullAt(const fs::path& file, off_t at) {
  return [file, at] {
    auto disk = std::make_unique<SeamDisk>();
    disk->target = InodeOf(file);
    disk->failAt = at;
    return std::unique_ptr<IFileLayer>(std::move(disk));
  };
}

// A disk that refuses room past `limit` bytes (a file-size limit stands in
// for it): the in-place save fails when it asks for the larger school's room.
std::function<std::unique_ptr<IFileLayer>()> RoomUpTo(size_t limit) {
  return [limit] {
    const rlimit l{rlim_t(limit), rlim_t(limit)};
    if (::setrlimit(RLIMIT_FSIZE, &l) != 0) throw std::runtime_error("setrlimit");
    return std::unique_ptr<IFileLayer>(std::make_unique<TSafeFileLayer>());
  };
}

std::function<std::unique_ptr<IFileLayer>()> GoodDisk() {
  return [] { return std::unique_ptr<IFileLayer>(std::make_unique<TSafeFileLayer>()); };
}

// What the load of the file reports: "loaded", or the detail of its message.
std::string LoadDetail(const fs::path& file, IFileLayer& files) {
  ResetProgramState();
  ErrorRecorder errors;
  SetErrorReporter(&errors);
  TArchiveTrailer trailer;
  const bool loaded = bool(LoadArchiveFile(file, kArchiveOwn, trailer, files));
  SetErrorReporter(nullptr);
  EndProgramState();
  if (loaded) return "loaded";
  return errors.shown.empty() ? "no message" : errors.shown.back().detail;
}

// `look` as the user (null: the superuser, in this process): only a user's
// own copies are that user's.
std::string AsUser(const Nobody* user, const std::function<std::string()>& look) {
  if (!user) return look();
  bool threw = false, skipped = false;
  const std::string seen = RunAs(
      user, [&] { throw std::runtime_error(look()); }, threw, skipped);
  EXPECT_FALSE(skipped) << "could not take on the user";
  return seen;
}

fs::path KeptCopyAs(const Nobody* user, const fs::path& file) {
  return AsUser(user, [&] { return TSafeFileLayer().KeptCopyOf(file).string(); });
}

std::string LoadDetailAs(const Nobody* user, const fs::path& file) {
  return AsUser(user, [&] { return LoadDetail(file); });
}

// A medium that broke one write is likely to break the next, and saving again
// is what a user does: the second failed save keeps the copy of the school
// from before the first, and names it; a good save then leaves nothing.
TEST_F(SafeFileTest, ASecondFailedInPlaceSaveKeepsTheFirstSchoolInTheCopy) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& second = SchoolImage(SchoolProfile::large, 11);
  const std::vector<uint8_t>& third = SchoolImage(SchoolProfile::joint, 11);
  ASSERT_GT(second.size(), size_t(1) << 16);
  ASSERT_LT(first.size(), second.size());
  ASSERT_LT(second.size() + 4096, third.size());
  const struct {
    const char* name;
    SchoolProfile profile;  // the school the second save writes
    std::function<std::unique_ptr<IFileLayer>(const fs::path&)> disk;
    const char* reason;
  } cases[] = {
      {"a write error, then a write error", SchoolProfile::large,
       [](const fs::path& file) { return FullAt(file, 8192)(); }, "(zapis: No space left on device)"},
      // Room for the torn file's copy, none for the larger school.
      {"a write error, then no room", SchoolProfile::joint,
       [&](const fs::path&) { return RoomUpTo(second.size() + 4096)(); },
       "(rezerwacja miejsca: File too large)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("again" + std::to_string(n++)).c_str());
    const fs::path file = d / "plan.tmr";
    Write(file, first, 0640);
    fs::create_hard_link(file, d / "link.tmr");

    bool threw = false;
    const std::string once =
        SaveSchool(nullptr, file, SchoolProfile::large, 11, FullAt(file, 1 << 16), threw);
    ASSERT_TRUE(threw);
    ASSERT_NE(once.find("(zapis: No space left on device)"), std::string::npos) << once;
    const fs::path copy = TSafeFileLayer().KeptCopyOf(file);
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(Read(copy), first);
    ASSERT_NE(Read(file), first) << "the first fault did not reach the file";

    const std::string twice = SaveSchool(
        nullptr, file, c.profile, 11, [&] { return c.disk(file); }, threw);
    ASSERT_TRUE(threw);
    EXPECT_NE(twice.find(c.reason), std::string::npos) << twice;
    // The file was torn already: the copy holds the school from before that.
    EXPECT_NE(twice.find(kEarlierShown + Quoted(copy) + kRestoreSchoolShown), std::string::npos) << twice;
    EXPECT_NE(Read(file), first);
    EXPECT_EQ(TSafeFileLayer().KeptCopyOf(file), copy);
    EXPECT_EQ(Read(copy), first) << "the copy no longer holds the school";
    EXPECT_EQ(LoadDetail(copy), "loaded");
    EXPECT_TRUE(NamesCopy(LoadDetail(file), copy));

    const std::string good = SaveSchool(nullptr, file, SchoolProfile::joint, 11, GoodDisk(), threw);
    EXPECT_FALSE(threw) << good;
    EXPECT_EQ(Read(d / "link.tmr"), third);
    EXPECT_EQ(Entries(d), std::vector<std::string>({"link.tmr", "plan.tmr"}));
    EXPECT_EQ(CacheFiles(), std::vector<std::string>());
  }
}

// A copy is named for the very file it was kept for, by any of its hard-link
// names, and a good save by either path takes it away: a file that later
// fails to load never points at a school older than its last good save.
TEST_F(SafeFileTest, AKeptCopyIsNamedOnlyForItsOwnFile) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_TRUE(nobody.found);
  }
  const std::vector<uint8_t> damage(4000, 0x5a);
  enum Then { OpenedByItsOtherName, SavedThroughARename, ReplacedByAnotherFile };
  const struct {
    const char* name;
    bool folderWritable;  // else the copy goes to the cache
    Then then;
    bool named;  // the failed load names the copy
  } cases[] = {
      {"opened by its other name", true, OpenedByItsOtherName, true},
      {"opened by its other name, the copy in the cache", false, OpenedByItsOtherName, true},
      {"saved again through a rename once its other name went, then damaged", true, SavedThroughARename,
       false},
      {"another file put under its name", true, ReplacedByAnotherFile, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool asNobody = root && !c.folderWritable;
    if (!c.folderWritable && !root) continue;                       // the owner of a folder may write it
    for (const std::string& left : CacheFiles()) fs::remove(left);  // an earlier case's
    const Nobody* user = asNobody ? &nobody : nullptr;
    const fs::path d = Folder(("own" + std::to_string(n++)).c_str(), asNobody ? nobody.uid : ::geteuid(),
                              asNobody ? nobody.gid : ::getegid());
    const fs::path file = d / "plan.tmr";
    Write(file, first, 0640);
    if (asNobody) {
      ASSERT_EQ(::chown(file.c_str(), nobody.uid, nobody.gid), 0);
    }
    fs::create_hard_link(file, d / "link.tmr");
    ASSERT_EQ(::chmod(d.c_str(), c.folderWritable ? 0755 : 0555), 0);
    bool threw = false;
    const std::string error = SaveSchool(user, file, SchoolProfile::large, 11, FullAt(file, 1 << 16), threw);
    ASSERT_TRUE(threw) << error;
    const fs::path copy = KeptCopyAs(user, file);
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(copy.parent_path() == d, c.folderWritable) << copy;
    ASSERT_EQ(Read(copy), first);

    fs::path opened = file;
    switch (c.then) {
      case OpenedByItsOtherName:
        opened = d / "link.tmr";
        break;
      case SavedThroughARename: {
        fs::remove(d / "link.tmr");
        const ino_t before = InodeOf(file);
        const std::string again = SaveSchool(user, file, SchoolProfile::joint, 11, GoodDisk(), threw);
        ASSERT_FALSE(threw) << again;
        ASSERT_NE(InodeOf(file), before) << "not saved through a rename";
        EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
        EXPECT_EQ(CacheFiles(), std::vector<std::string>());
        Write(file, damage, 0640);
        break;
      }
      case ReplacedByAnotherFile:
        Write(d / "other.tmr", damage, 0640);
        fs::rename(d / "other.tmr", file);
        break;
    }
    EXPECT_EQ(KeptCopyAs(user, opened), c.named ? copy : fs::path());
    const std::string detail = LoadDetailAs(user, opened);
    ASSERT_NE(detail, "loaded");
    EXPECT_EQ(detail.find(kCopyInLoad) != std::string::npos, c.named) << detail;
    if (c.named) {
      EXPECT_TRUE(NamesCopy(detail, copy)) << detail;
    }
  }
}

// A shared folder with the sticky bit, a school of a third user open to all:
// the copy one user's failed save leaves is that user's alone, and another
// user's saves still work, keeping their own copy in their own cache folder.
TEST_F(SafeFileTest, AnotherUsersCopyInASharedFolderBlocksNoSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "the case takes on two users: run as root";
  ASSERT_TRUE(nobody.found);
  const passwd* pw = ::getpwnam("daemon");
  ASSERT_NE(pw, nullptr) << "no user 'daemon' to be the second user";
  const Nobody a = nobody;
  const Nobody b{pw->pw_uid, pw->pw_gid, true};
  const passwd* third = ::getpwnam("bin");
  ASSERT_NE(third, nullptr);
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& second = SchoolImage(SchoolProfile::large, 11);
  const struct {
    const char* name;
    bool aTears;  // A's save fails part-way; else before a byte is written
    bool bTears;  // B's first save fails part-way, B's second succeeds
  } cases[] = {
      {"A's save tore the file", true, false},
      {"A's save failed before writing, B's tore the file", false, true},
      {"A's save tore the file, B's tore it again", true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("shared" + std::to_string(n++)).c_str(), 0, 0, 01777);
    const fs::path file = d / "plan.tmr";
    Write(file, first, 0666);
    ASSERT_EQ(::chown(file.c_str(), third->pw_uid, third->pw_gid), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    const fs::path beside = TKeptCopies::BesideName(file, IdentityOf(file));

    bool threw = false;
    const std::string error =
        SaveSchool(&a, file, SchoolProfile::large, 11,
                   c.aTears ? FullAt(file, 1 << 16) : RoomUpTo(first.size() + 4096), threw);
    ASSERT_TRUE(threw);
    struct stat cs {};
    if (c.aTears) {
      ASSERT_NE(error.find(kCopyShown + Quoted(beside) + "."), std::string::npos) << error;
      ASSERT_EQ(::stat(beside.c_str(), &cs), 0);
      EXPECT_EQ(cs.st_uid, a.uid);
      EXPECT_EQ(cs.st_mode & 07777, 0600u);
      EXPECT_EQ(Read(beside), first);
    } else {
      // Nothing of the file was written: the copy went, and none is named.
      EXPECT_NE(error.find(kUnchangedShown), std::string::npos) << error;
      EXPECT_EQ(error.find("kopii"), std::string::npos) << error;
      EXPECT_FALSE(fs::exists(fs::symlink_status(beside)));
    }
    EXPECT_EQ(Read(file) == first, !c.aTears);
    const std::vector<uint8_t> torn = Read(file);

    if (c.bTears) {
      const std::string once = SaveSchool(&b, file, SchoolProfile::large, 11, FullAt(file, 1 << 16), threw);
      ASSERT_TRUE(threw);
      EXPECT_NE(once.find("(zapis: No space left on device)"), std::string::npos) << once;
      const fs::path bCopy = KeptCopyAs(&b, file);
      ASSERT_FALSE(bCopy.empty());
      // Beside the file, unless A's copy holds that name: then in B's own state folder.
      EXPECT_EQ(bCopy.parent_path(), c.aTears ? StateFolderOf(b.uid) : d);
      EXPECT_NE(once.find((c.aTears ? kDamagedShown : kCopyShown) + Quoted(bCopy) + "."), std::string::npos)
          << once;
      EXPECT_EQ(Read(bCopy), torn);
      ASSERT_EQ(::stat(bCopy.c_str(), &cs), 0);
      EXPECT_EQ(cs.st_uid, b.uid);
      EXPECT_TRUE(NamesCopy(LoadDetailAs(&b, file), bCopy));
    }

    const std::string saved = SaveSchool(&b, file, SchoolProfile::large, 11, GoodDisk(), threw);
    EXPECT_FALSE(threw) << saved;
    EXPECT_EQ(Read(file), second);
    ASSERT_EQ(::stat(file.c_str(), &cs), 0);
    EXPECT_EQ(cs.st_ino, st.st_ino) << "not written in place";
    EXPECT_EQ(cs.st_uid, third->pw_uid);
    EXPECT_EQ(cs.st_mode & 07777, 0666u);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>()) << "B's copy outlived B's good save";
    // A's copy is A's to take away, which A's next good save does.
    if (c.aTears) {
      EXPECT_EQ(Read(beside), first);
    }
    const std::string byA = SaveSchool(&a, file, SchoolProfile::small, 12, GoodDisk(), threw);
    EXPECT_FALSE(threw) << byA;
    EXPECT_EQ(Read(file), first);
    EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
  }
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One file under two folders' names: the copy a failed save through one
// keeps is found, kept and taken away through the other.
TEST_F(SafeFileTest, ANameInAnotherFolderFindsTheCopy) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& third = SchoolImage(SchoolProfile::joint, 11);
  const std::vector<uint8_t> damage(4000, 0x5a);
  enum Step { LoadThroughB, FailingSaveThroughB, GoodSaveThroughB };
  const struct {
    const char* name;
    Step step;
  } cases[] = {
      {"a failed load through b names the copy", LoadThroughB},
      {"a failing save through b keeps the first school and names it", FailingSaveThroughB},
      {"after a good save through b no copy is named through either name", GoodSaveThroughB},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path top = Folder(("two-folders" + std::to_string(n++)).c_str());
    fs::create_directory(top / "a");
    fs::create_directory(top / "b");
    const fs::path a = top / "a" / "school.tmr";
    const fs::path b = top / "b" / "school.tmr";
    Write(a, first, 0640);
    fs::create_hard_link(a, b);
    const fs::path index = TKeptCopies::IndexName(IdentityOf(a));
    bool threw = false;
    const std::string error = SaveSchool(nullptr, a, SchoolProfile::large, 11, FullAt(a, 1 << 16), threw);
    ASSERT_TRUE(threw) << error;
    const fs::path copy = TSafeFileLayer().KeptCopyOf(a);
    ASSERT_EQ(copy.parent_path(), top / "a");
    ASSERT_EQ(Read(copy), first);

    switch (c.step) {
      case LoadThroughB:
        EXPECT_EQ(TSafeFileLayer().KeptCopyOf(b), copy);
        EXPECT_TRUE(NamesCopy(LoadDetail(b), copy));
        break;
      case FailingSaveThroughB: {
        const std::string again = SaveSchool(nullptr, b, SchoolProfile::large, 11, FullAt(b, 8192), threw);
        ASSERT_TRUE(threw);
        EXPECT_NE(again.find(kEarlierShown + Quoted(copy) + kRestoreSchoolShown), std::string::npos) << again;
        EXPECT_EQ(Read(copy), first);
        EXPECT_EQ(Entries(top / "b"), std::vector<std::string>({"school.tmr"})) << "a copy of the torn bytes";
        EXPECT_EQ(TSafeFileLayer().KeptCopyOf(b), copy);
        EXPECT_EQ(TSafeFileLayer().KeptCopyOf(a), copy);
        break;
      }
      case GoodSaveThroughB: {
        const std::string good = SaveSchool(nullptr, b, SchoolProfile::joint, 11, GoodDisk(), threw);
        ASSERT_FALSE(threw) << good;
        EXPECT_EQ(Read(a), third);
        EXPECT_EQ(Entries(top), std::vector<std::string>({"a", "a/school.tmr", "b", "b/school.tmr"}));
        EXPECT_FALSE(fs::exists(fs::symlink_status(index))) << index;
        Write(a, damage, 0640);  // damaged later, both names still one file
        for (const fs::path& name : {a, b}) {
          SCOPED_TRACE(name.string());
          EXPECT_EQ(TSafeFileLayer().KeptCopyOf(name), fs::path());
          const std::string detail = LoadDetail(name);
          EXPECT_NE(detail, "loaded");
          EXPECT_EQ(detail.find(kCopyInLoad), std::string::npos) << detail;
        }
        break;
      }
    }
  }
}

// The real inode of whatever is under the name now (0: nothing).
ino_t InodeNow(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool InFolder(const fs::path& folder, ino_t ino) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (InodeNow(e.path()) == ino) return true;
  return false;
}

// A layer whose identities `identity` rewrites, full at `failAt` (0: never).
std::function<std::unique_ptr<IFileLayer>()> Seen(const std::function<void(struct statx&)>& identity,
                                                  const fs::path& file = {}, off_t failAt = 0) {
  return [identity, file, failAt] {
    auto disk = std::make_unique<SeamDisk>();
    disk->identity = identity;
    disk->target = file.empty() ? 0 : InodeOf(file);
    disk->failAt = failAt;
    return std::unique_ptr<IFileLayer>(std::move(disk));
  };
}

fs::path KeptCopySeen(const Nobody* user, const fs::path& file,
                      const std::function<void(struct statx&)>& identity) {
  return AsUser(user, [&] {
    SeamDisk disk;
    disk.identity = identity;
    return disk.KeptCopyOf(file).string();
  });
}

// A torn file removed, and a new file made at once that gets its inode
// number: the new file is not the removed one, whose copy it neither names,
// takes nor removes. The seam gives the new file the number, so that every
// row runs; a real disk that repeats numbers is the next test's.
TEST_F(SafeFileTest, ANewFileOnAFreedInodeNumberLeavesTheOldCopyAlone) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& other = SchoolImage(SchoolProfile::medium, 5);
  const std::vector<uint8_t> damage(4000, 0x5a);
  enum Then { DamagedFileLoaded, SchoolFailsASave, NewNameSaved, OtherSchoolSaved };
  const struct {
    const char* name;
    Then then;
  } cases[] = {
      {"a damaged new file's failed load names no copy", DamagedFileLoaded},
      {"a new school's failing in-place save names none of the removed file's", SchoolFailsASave},
      {"a good save under a new name, its file taking the number", NewNameSaved},
      {"a good save of another school of the folder, its new file taking the number", OtherSchoolSaved},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("reuse" + std::to_string(n++)).c_str());
    const fs::path x = d / "x.tmr";
    const fs::path made = d / (c.then == OtherSchoolSaved ? "w.tmr" : "y.tmr");
    if (c.then == OtherSchoolSaved) Write(made, other, 0640);
    Write(x, first, 0640);
    fs::create_hard_link(x, d / "x-link.tmr");
    bool threw = false;
    const std::string error = SaveSchool(nullptr, x, SchoolProfile::large, 11, FullAt(x, 1 << 16), threw);
    ASSERT_TRUE(threw) << error;
    const fs::path copy = TSafeFileLayer().KeptCopyOf(x);
    ASSERT_EQ(copy.parent_path(), d);
    ASSERT_EQ(Read(copy), first);
    const ino_t number = InodeOf(x);
    fs::remove(x);
    fs::remove(d / "x-link.tmr");
    // Whatever file comes under the new name has the freed number (not the
    // other school's file that was there while the number was taken).
    const ino_t taken = InodeNow(made);
    const std::function<void(struct statx&)> identity = [made, number, taken](struct statx& sx) {
      if (ino_t(sx.stx_ino) == InodeNow(made) && ino_t(sx.stx_ino) != taken) sx.stx_ino = number;
    };
    switch (c.then) {
      case DamagedFileLoaded: {
        Write(made, damage, 0640);
        SeamDisk disk;
        disk.identity = identity;
        EXPECT_EQ(disk.KeptCopyOf(made), fs::path());
        const std::string detail = LoadDetail(made, disk);
        EXPECT_NE(detail, "loaded");
        EXPECT_EQ(detail.find(kCopyInLoad), std::string::npos) << detail;
        break;
      }
      case SchoolFailsASave: {
        Write(made, other, 0640);
        fs::create_hard_link(made, d / "y-link.tmr");
        const std::string fails =
            SaveSchool(nullptr, made, SchoolProfile::large, 11, Seen(identity, made, 1 << 16), threw);
        ASSERT_TRUE(threw);
        const fs::path own = KeptCopySeen(nullptr, made, identity);
        ASSERT_FALSE(own.empty());
        EXPECT_NE(own, copy);
        EXPECT_NE(fails.find(kCopyShown + Quoted(own) + kRestoreShown), std::string::npos) << fails;
        EXPECT_EQ(fails.find(copy.string()), std::string::npos) << fails;
        EXPECT_EQ(Read(own), other);
        break;
      }
      case NewNameSaved:
      case OtherSchoolSaved: {
        const std::string good = SaveSchool(nullptr, made, SchoolProfile::joint, 11, Seen(identity), threw);
        ASSERT_FALSE(threw) << good;
        break;
      }
    }
    EXPECT_EQ(Read(copy), first) << "the removed file's copy went";
  }
}

// The same on a real disk that repeats inode numbers and gives no birth
// times (ext2 with small inodes): a torn file's copy beside it stays through
// a new file on its number in another folder.
TEST_F(SafeFileTest, OnADiskWithoutBirthTimesAFreedNumberLeavesTheOldCopyAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a disk needs the superuser";
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t> damage(4000, 0x5a);
  const fs::path image = root / "disk.img", at = Folder("disk");
  const std::string made =
      Shell("truncate -s 16M '" + image.string() + "' && mke2fs -q -F -t ext2 -I 128 '" + image.string() +
            "' && mount -o loop '" + image.string() + "' '" + at.string() + "' && echo mounted");
  if (made.find("mounted") == std::string::npos) GTEST_SKIP() << "no ext2 disk can be mounted here: " << made;
  struct Mount {
    fs::path at;
    ~Mount() { ::umount2(at.c_str(), MNT_DETACH); }
  } mount{at};
  struct statx sx {};
  fs::create_directories(at / "a");
  fs::create_directories(at / "b");
  const fs::path x = at / "a" / "x.tmr", y = at / "b" / "y.tmr", fresh = at / "b" / "n.tmr";
  Write(x, first, 0640);
  ASSERT_EQ(::statx(AT_FDCWD, x.c_str(), 0, STATX_INO | STATX_BTIME, &sx), 0);
  if (sx.stx_mask & STATX_BTIME) GTEST_SKIP() << "this ext2 gives birth times";
  fs::create_hard_link(x, at / "a" / "x-link.tmr");
  bool threw = false;
  const std::string error = SaveSchool(nullptr, x, SchoolProfile::large, 11, FullAt(x, 1 << 16), threw);
  ASSERT_TRUE(threw) << error;
  const fs::path copy = TSafeFileLayer().KeptCopyOf(x);
  ASSERT_EQ(copy.parent_path(), at / "a");
  const ino_t number = InodeOf(x);
  fs::remove(x);
  fs::remove(at / "a" / "x-link.tmr");
  Write(y, damage, 0640);
  if (InodeOf(y) != number) GTEST_SKIP() << "the disk gave the new file another number";
  EXPECT_EQ(TSafeFileLayer().KeptCopyOf(y), fs::path());
  const std::string detail = LoadDetail(y);
  EXPECT_EQ(detail.find(kCopyInLoad), std::string::npos) << detail;
  fs::remove(y);
  const std::string good = SaveSchool(nullptr, fresh, SchoolProfile::joint, 11, GoodDisk(), threw);
  EXPECT_FALSE(threw) << good;
  EXPECT_EQ(Read(copy), first) << "the removed file's copy went";
  EXPECT_EQ(CacheFiles(), std::vector<std::string>());
}

// Whatever gives a file the identity of another: a freed inode number on a
// file system without birth times, a cloned disk (same number and birth time,
// another device), a disk mounted again under another device number, another
// user's file planted under the copy's name. Each ends with the torn file's
// school whole in its copy; the copy goes only with a good save of its own
// file where its identity is sure.
TEST_F(SafeFileTest, ACopyGoesOnlyWhenItIsSurelyTheFilesOrItsSchoolIsKeptElsewhere) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "the copies in the state folder need a folder another user cannot write";
  ASSERT_TRUE(nobody.found);
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& other = SchoolImage(SchoolProfile::medium, 5);
  const std::vector<uint8_t>& joint = SchoolImage(SchoolProfile::joint, 11);
  const std::vector<uint8_t> damage(4000, 0x5a);
  enum Kind { FreedNumber, ClonedDisk, Remounted, Planted };
  const struct {
    const char* name;
    Kind kind;
    bool unborn;   // the file system gives no birth times
    bool inState;  // the folders are not the user's to write: the copies go to the state folder
  } cases[] = {
      {"no birth time, a freed number in another folder, the copy beside", FreedNumber, true, false},
      {"no birth time, a freed number in another folder, the copy in the state folder", FreedNumber, true,
       true},
      {"a cloned disk, the copy beside", ClonedDisk, false, false},
      {"a cloned disk, the copy in the state folder", ClonedDisk, false, true},
      {"mounted again under another device number, the copy beside", Remounted, false, false},
      {"mounted again under another device number, the copy in the state folder", Remounted, false, true},
      {"another user's file, dated 2030 and of 1 TiB, under the copy's name beside the file", Planted, false,
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Nobody* user = c.inState ? &nobody : nullptr;
    const uid_t uid = c.inState ? nobody.uid : 0;
    const gid_t gid = c.inState ? nobody.gid : 0;
    const fs::path top = Folder(("ident" + std::to_string(n++)).c_str(), uid, gid);
    const fs::path a = top / "a", b = top / "b";
    const fs::path x = a / "x.tmr", y = b / "y.tmr", fresh = b / "n.tmr";
    for (const fs::path& dir : {a, b}) {
      fs::create_directory(dir);
      ASSERT_EQ(::chown(dir.c_str(), uid, gid), 0);
    }
    Write(x, first, 0640);
    Write(y, damage, 0640);
    for (const fs::path& f : {x, y}) {
      ASSERT_EQ(::chown(f.c_str(), uid, gid), 0);
      if (!c.inState) fs::create_hard_link(f, f.string() + "-link");
    }
    if (c.inState) {
      for (const fs::path& dir : {a, b}) ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    }
    struct statx xs {};
    ASSERT_EQ(::statx(AT_FDCWD, x.c_str(), 0, STATX_INO | STATX_BTIME, &xs), 0);
    const fs::path planted = TKeptCopies::BesideName(x, IdentityOf(x));
    if (c.kind == Planted) {
      Write(planted, damage, 0644);
      ASSERT_EQ(::truncate(planted.c_str(), off_t(1) << 40), 0);
      ASSERT_EQ(::chown(planted.c_str(), 4321, 4321), 0);
      const struct timespec later[2] = {{1900000000, 0}, {1900000000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, planted.c_str(), later, 0), 0);
    }
    bool remounted = false;  // inherited by every save's process from here on
    const std::function<void(struct statx&)> identity = [&, xs](struct statx& sx) {
      const ino_t real = ino_t(sx.stx_ino);
      switch (c.kind) {
        case FreedNumber:
          if (real == InodeNow(y) || real == InodeNow(fresh)) sx.stx_ino = xs.stx_ino;
          break;
        case ClonedDisk:
          // Disk 2 holds folder b: its files, and the copies beside them.
          if (InFolder(b, real)) {
            sx.stx_dev_minor += 1;
            if (real == InodeNow(y)) {
              sx.stx_ino = xs.stx_ino;
              sx.stx_btime = xs.stx_btime;
            }
          }
          break;
        case Remounted:
          if (remounted) sx.stx_dev_minor += 1;
          break;
        case Planted:
          break;
      }
      if (c.unborn) sx.stx_mask &= ~unsigned(STATX_BTIME);
    };

    bool threw = false;
    const std::string torn = SaveSchool(user, x, SchoolProfile::large, 11, Seen(identity, x, 1 << 16), threw);
    ASSERT_TRUE(threw) << torn;
    const fs::path copy = KeptCopySeen(user, x, identity);
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(copy.parent_path(), c.inState || c.kind == Planted ? StateFolderOf(uid) : a);
    ASSERT_EQ(Read(copy), first);

    switch (c.kind) {
      case FreedNumber: {
        // The torn file goes by hand; another folder's file has its number.
        ASSERT_EQ(::chmod(a.c_str(), 0755), 0);
        fs::remove(x);
        fs::remove(x.string() + "-link");
        EXPECT_EQ(KeptCopySeen(user, y, identity), fs::path()) << "the damaged file names another's copy";
        Write(y, other, 0640);
        ASSERT_EQ(::chown(y.c_str(), uid, gid), 0);
        const std::string fails =
            SaveSchool(user, y, SchoolProfile::large, 11, Seen(identity, y, 1 << 16), threw);
        ASSERT_TRUE(threw);
        EXPECT_EQ(fails.find(copy.string()), std::string::npos) << fails;
        const fs::path own = KeptCopySeen(user, y, identity);
        EXPECT_NE(own, copy);
        EXPECT_EQ(Read(own), other);
        const std::string good = SaveSchool(user, y, SchoolProfile::joint, 11, Seen(identity), threw);
        EXPECT_FALSE(threw) << good;
        if (!c.inState) {
          const std::string made = SaveSchool(user, fresh, SchoolProfile::joint, 11, Seen(identity), threw);
          EXPECT_FALSE(threw) << made;
          EXPECT_EQ(Read(fresh), joint);
        }
        break;
      }
      case ClonedDisk: {
        Write(y, other, 0640);
        ASSERT_EQ(::chown(y.c_str(), uid, gid), 0);
        const std::string fails =
            SaveSchool(user, y, SchoolProfile::large, 11, Seen(identity, y, 1 << 16), threw);
        ASSERT_TRUE(threw);
        EXPECT_EQ(fails.find(copy.string()), std::string::npos) << fails;
        const std::string good = SaveSchool(user, y, SchoolProfile::joint, 11, Seen(identity), threw);
        EXPECT_FALSE(threw) << good;
        EXPECT_EQ(Read(y), joint);
        EXPECT_EQ(KeptCopySeen(user, x, identity), copy) << "disk 1's torn file lost its copy";
        break;
      }
      case Remounted: {
        remounted = true;
        EXPECT_EQ(KeptCopySeen(user, x, identity), copy);
        const std::string good = SaveSchool(user, x, SchoolProfile::joint, 11, Seen(identity), threw);
        EXPECT_FALSE(threw) << good;
        // Beside the file the copy's own device says it is the file's; in the
        // state folder only the device it was kept on, which is no more.
        EXPECT_EQ(fs::exists(fs::symlink_status(copy)), c.inState);
        break;
      }
      case Planted: {
        // Torn again: the user's own copy is judged, read as a data file to
        // the archive's limit; the planted file is never read.
        SeamDisk disk;
        disk.target = InodeOf(x);
        disk.failAt = 8192;
        ResetProgramState();
        GenerateSchool(SchoolProfile::large, 11);
        ErrorRecorder errors;
        SetErrorReporter(&errors);
        EXPECT_FALSE(SaveArchiveFile(x, TArchiveTrailer(), disk));
        SetErrorReporter(nullptr);
        EndProgramState();
        ASSERT_EQ(errors.Codes(), std::vector<int>({3}));
        const std::string said = errors.shown[0].detail;
        EXPECT_NE(said.find(kEarlierShown + Quoted(copy) + kRestoreSchoolShown), std::string::npos) << said;
        EXPECT_EQ(said.find(planted.string()), std::string::npos) << said;
        EXPECT_FALSE(disk.reads.empty());
        for (const auto& [path, limit] : disk.reads) {
          EXPECT_NE(path, planted);
          EXPECT_LE(limit, kMaxArchiveBytes) << path;
        }
        const std::string loaded = LoadDetail(x);
        EXPECT_TRUE(NamesCopy(loaded, copy)) << loaded;
        EXPECT_EQ(loaded.find(planted.string()), std::string::npos) << loaded;
        const std::string good = SaveSchool(user, x, SchoolProfile::joint, 11, GoodDisk(), threw);
        EXPECT_FALSE(threw) << good;
        EXPECT_FALSE(fs::exists(fs::symlink_status(copy))) << "the user's own copy outlived a good save";
        struct stat st {};
        ASSERT_EQ(::lstat(planted.c_str(), &st), 0) << "the other user's file went";
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_size, off_t(1) << 40);
        break;
      }
    }
    if (c.kind == FreedNumber || c.kind == ClonedDisk || (c.kind == Remounted && c.inState)) {
      EXPECT_EQ(Read(copy), first) << "the school kept in the copy went";
    }
  }
}

// The load's detail through a layer whose identities `identity` rewrites, as the user.
std::string LoadDetailSeen(const Nobody* user, const fs::path& file,
                           const std::function<void(struct statx&)>& identity) {
  return AsUser(user, [&] {
    SeamDisk disk;
    disk.identity = identity;
    return LoadDetail(file, disk);
  });
}

// A torn file's copy, and then a file that only looks like the torn one: a
// byte copy of its disk on the same device number, another disk's file of
// the same identity, a file on the freed number of a disk without birth
// times. That file's saves and loads neither take, write over nor name the
// copy; and where the only whole copy is a loose match, the torn file's own
// next failing save and its load still name it.
TEST_F(SafeFileTest, ACopyOutlivesEveryFileThatOnlyLooksLikeItsOwn) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "the copies in the state folder need a folder another user cannot write";
  ASSERT_TRUE(nobody.found);
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& other = SchoolImage(SchoolProfile::medium, 5);
  const std::vector<uint8_t>& large = SchoolImage(SchoolProfile::large, 11);
  const std::vector<uint8_t> damage(4000, 0x5a);
  ASSERT_GT(large.size(), other.size() + 4096);
  // Where the file that looks like the torn one x comes from.
  enum Comes {
    Itself,      // x, once its copy is a loose match
    SwappedIn,   // disk 1 out, its byte copy in on its device number: x's path, inode and birth time
    SameFolder,  // x removed, a new file beside where it was on its number
    SameName,    // x removed, a new file under its name on its number
    OtherDisk,   // both disks in: folder b on another device number, its file on x's number
  };
  enum Does { GoodSave, TornSave, FullDisk, Load };
  const struct {
    const char* name;
    bool unborn;     // the file system gives no birth times
    bool inState;    // the folders are not the user's to write: the copies go to the state folder
    bool oldBuild;   // the copy is moved to where and as an earlier build kept it
    bool remounted;  // every disk under another device number after the tear
    Comes comes;
    bool sameName;  // the other disk's file is named as x
    bool damaged;   // that file holds damaged bytes, else another school
    Does does;
    bool named;  // that file's failed save names x's copy as the school
  } cases[] = {
      {"disk 2 on disk 1's device number, a good save", false, true, false, false, SwappedIn, false, false,
       GoodSave, false},
      {"disk 2 on disk 1's device number, a save failing part-way", false, true, false, false, SwappedIn,
       false, false, TornSave, false},
      {"disk 2 on disk 1's device number, a save failing before it writes", false, true, false, false,
       SwappedIn, false, false, FullDisk, false},
      {"no birth time, a second failing save", true, true, false, false, Itself, false, true, TornSave, true},
      {"mounted again under another device number, a second failing save", false, true, false, true, Itself,
       false, true, TornSave, true},
      {"an earlier build's copy in the cache folder, a second failing save", false, true, true, false, Itself,
       false, true, TornSave, true},
      {"both disks in, each torn once", false, true, false, false, OtherDisk, false, false, TornSave, false},
      {"an earlier build's copy in the cache folder, a cloned disk's damaged file saved", false, true, true,
       false, OtherDisk, false, true, GoodSave, false},
      {"no birth time, a damaged file on the freed number in the same folder saved", true, false, false,
       false, SameFolder, false, true, GoodSave, false},
      {"no birth time, a school on the freed number in the same folder, a save failing part-way", true, false,
       false, false, SameFolder, false, false, TornSave, false},
      {"no birth time, a school of the same name on the freed number, a save failing part-way", true, true,
       false, false, SameName, false, false, TornSave, false},
      {"no birth time, another disk's damaged file of the same name and number loaded", true, true, false,
       false, OtherDisk, true, true, Load, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Nobody* user = c.inState ? &nobody : nullptr;
    const uid_t uid = c.inState ? nobody.uid : 0;
    const gid_t gid = c.inState ? nobody.gid : 0;
    for (const std::string& left : CacheFiles()) fs::remove(left);  // an earlier case's
    const fs::path top = Folder(("looks" + std::to_string(n++)).c_str(), uid, gid);
    const fs::path a = top / "a", b = top / "b", away = top / "away";
    const fs::path x = a / "x.tmr";
    const fs::path y = c.comes == OtherDisk    ? b / (c.sameName ? "x.tmr" : "y.tmr")
                       : c.comes == SameFolder ? a / "w.tmr"
                                               : x;
    for (const fs::path& dir : {a, b, away}) {
      fs::create_directory(dir);
      ASSERT_EQ(::chown(dir.c_str(), uid, gid), 0);
    }
    Write(x, first, 0640);
    ASSERT_EQ(::chown(x.c_str(), uid, gid), 0);
    if (!c.inState) fs::create_hard_link(x, x.string() + "-link");
    if (c.inState) {
      for (const fs::path& dir : {a, b}) ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    }
    struct statx xs {};
    ASSERT_EQ(::statx(AT_FDCWD, x.c_str(), 0, STATX_INO | STATX_BTIME, &xs), 0);
    bool remounted = false;  // inherited by every save's process from here on
    const std::function<void(struct statx&)> identity = [&, xs](struct statx& sx) {
      const ino_t real = ino_t(sx.stx_ino);
      const bool looksLikeX = c.comes != Itself && real != xs.stx_ino && real == InodeNow(y);
      if (c.comes == OtherDisk && InFolder(b, real)) sx.stx_dev_minor += 1;
      if (looksLikeX) {
        sx.stx_ino = xs.stx_ino;
        sx.stx_btime = xs.stx_btime;
      }
      if (remounted) sx.stx_dev_minor += 1;
      if (c.unborn) sx.stx_mask &= ~unsigned(STATX_BTIME);
    };

    bool threw = false;
    const std::string torn = SaveSchool(user, x, SchoolProfile::large, 11, Seen(identity, x, 1 << 16), threw);
    ASSERT_TRUE(threw) << torn;
    fs::path copy = KeptCopySeen(user, x, identity);
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(copy.parent_path(), c.inState ? StateFolderOf(uid) : a);
    ASSERT_EQ(Read(copy), first);
    if (c.oldBuild) {
      // Named by the file's identity alone, as earlier builds named copies.
      const std::string state = TKeptCopies::StateName(x, IdentityOf(x)).filename().string();
      const fs::path cache = gCacheRoot / std::to_string(uid) / "tarmino";
      fs::create_directories(cache);
      ASSERT_EQ(::chown(cache.c_str(), uid, gid), 0);
      const fs::path old = cache / ("x.tmr-" + state.substr(x.filename().string().size() + 1, 16) + ".kopia");
      fs::rename(copy, old);
      copy = old;
      ASSERT_EQ(KeptCopySeen(user, x, identity), copy);
    }
    remounted = c.remounted;

    // The other file, made as root in folders the user may not write.
    const fs::path out = away / "x.tmr";
    if (c.comes == SwappedIn) fs::rename(x, out);
    if (c.comes == SameFolder || c.comes == SameName) {
      fs::remove(x);
      fs::remove(x.string() + "-link");
    }
    if (c.comes != Itself) {
      Write(y, c.damaged ? damage : other, 0640);
      ASSERT_EQ(::chown(y.c_str(), uid, gid), 0);
      if (!c.inState) fs::create_hard_link(y, y.string() + "-link");
    }
    std::string said;
    switch (c.does) {
      case GoodSave:
        said = SaveSchool(user, y, SchoolProfile::joint, 11, Seen(identity), threw);
        EXPECT_FALSE(threw) << said;
        break;
      case TornSave:
        said = SaveSchool(user, y, SchoolProfile::large, 11, Seen(identity, y, 8192), threw);
        EXPECT_TRUE(threw);
        break;
      case FullDisk: {
        const size_t room = other.size() + 4096;
        said = SaveSchool(
            user, y, SchoolProfile::large, 11,
            [&] {
              const rlimit l{rlim_t(room), rlim_t(room)};
              if (::setrlimit(RLIMIT_FSIZE, &l) != 0) throw std::runtime_error("setrlimit");
              return Seen(identity)();
            },
            threw);
        EXPECT_TRUE(threw);
        EXPECT_NE(said.find("(rezerwacja miejsca: File too large)"), std::string::npos) << said;
        break;
      }
      case Load:
        said = LoadDetailSeen(user, y, identity);
        EXPECT_NE(said, "loaded");
        EXPECT_EQ(said.find(kCopyInLoad), std::string::npos) << said;
        break;
    }
    if (c.named) {
      EXPECT_NE(said.find(kEarlierShown + Quoted(copy) + kRestoreSchoolShown), std::string::npos) << said;
    } else {
      EXPECT_EQ(said.find(copy.string()), std::string::npos) << said;
    }

    EXPECT_EQ(Read(copy), first) << "the school kept in the copy went";
    if (c.comes == SwappedIn) {
      fs::remove(x);  // disk 2 out, disk 1 in again
      fs::rename(out, x);
    }
    if (c.comes != SameFolder && c.comes != SameName) {
      const std::string loaded = LoadDetailSeen(user, x, identity);
      EXPECT_TRUE(NamesCopy(loaded, copy)) << loaded;
    }
  }
}

// The index link of a copy kept beside a file goes with that copy, whichever
// name the file's good save goes through, and only where the copy's folder
// is there without it: an unplugged disk takes the folder away, and once it
// is plugged in again the link leads the file's other name to the copy.
TEST_F(SafeFileTest, AnIndexLinkGoesOnlyWithItsCopy) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& other = SchoolImage(SchoolProfile::medium, 5);
  enum Then { NoCopy, GoodSaveThroughA, GoodSaveThroughB, AnotherFileSavedWhileOut, ByteCopyTornWhileOut };
  const struct {
    const char* name;
    Then then;
  } cases[] = {
      {"a good save with no copy leaves nothing", NoCopy},
      {"a good save through the name it was torn by takes its copy and its link", GoodSaveThroughA},
      {"a good save through its other name takes its copy and its link", GoodSaveThroughB},
      {"unplugged, another file's good save leaves its link", AnotherFileSavedWhileOut},
      {"unplugged, a byte copy of its disk torn on another device number leaves its link",
       ByteCopyTornWhileOut},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& left : LeftInStateFolders()) fs::remove(left);  // an earlier case's
    const fs::path top = Folder(("unplug" + std::to_string(n++)).c_str());
    const fs::path stick = top / "stick", out = top / "out", clone = top / "clone", z = top / "z" / "z.tmr";
    const fs::path a = stick / "a" / "x.tmr", b = stick / "b" / "x.tmr", cloned = clone / "x.tmr";
    fs::create_directories(a.parent_path());
    fs::create_directories(b.parent_path());
    fs::create_directories(z.parent_path());
    fs::create_directories(clone);
    Write(a, first, 0640);
    fs::create_hard_link(a, b);
    struct statx xs {};
    ASSERT_EQ(::statx(AT_FDCWD, a.c_str(), 0, STATX_INO | STATX_BTIME, &xs), 0);
    // The byte copy's folder is on another device number, its file on a's identity.
    const std::function<void(struct statx&)> identity = [clone, cloned, xs](struct statx& sx) {
      const ino_t real = ino_t(sx.stx_ino);
      if (!InFolder(clone, real)) return;
      sx.stx_dev_minor += 1;
      if (real == InodeNow(cloned)) {
        sx.stx_ino = xs.stx_ino;
        sx.stx_btime = xs.stx_btime;
      }
    };
    const std::vector<std::string> untouched = {"a", "a/x.tmr", "b", "b/x.tmr"};
    bool threw = false;
    if (c.then == NoCopy) {
      const std::string good = SaveSchool(nullptr, a, SchoolProfile::joint, 11, GoodDisk(), threw);
      EXPECT_FALSE(threw) << good;
      EXPECT_EQ(Entries(stick), untouched);
      EXPECT_EQ(LeftInStateFolders(), std::vector<std::string>());
      continue;
    }
    const std::string torn = SaveSchool(nullptr, a, SchoolProfile::large, 11, FullAt(a, 1 << 16), threw);
    ASSERT_TRUE(threw) << torn;
    const fs::path copy = TSafeFileLayer().KeptCopyOf(a);
    ASSERT_EQ(copy.parent_path(), a.parent_path());
    const fs::path link = TKeptCopies::IndexName(IdentityOf(a));
    std::error_code ec;
    ASSERT_EQ(fs::read_symlink(link, ec), fs::canonical(a.parent_path()) / copy.filename());
    switch (c.then) {
      case NoCopy:
        break;
      case GoodSaveThroughA:
      case GoodSaveThroughB: {
        const std::string good = SaveSchool(nullptr, c.then == GoodSaveThroughA ? a : b, SchoolProfile::joint,
                                            11, GoodDisk(), threw);
        EXPECT_FALSE(threw) << good;
        EXPECT_EQ(Entries(stick), untouched);
        EXPECT_EQ(LeftInStateFolders(), std::vector<std::string>());
        continue;
      }
      case AnotherFileSavedWhileOut: {
        fs::rename(stick, out);
        Write(z, other, 0640);
        fs::create_hard_link(z, z.string() + "-link");
        SaveSchool(nullptr, z, SchoolProfile::large, 11, FullAt(z, 1 << 16), threw);
        ASSERT_TRUE(threw);
        const std::string good = SaveSchool(nullptr, z, SchoolProfile::joint, 11, GoodDisk(), threw);
        EXPECT_FALSE(threw) << good;
        EXPECT_EQ(Entries(z.parent_path()), std::vector<std::string>({"z.tmr", "z.tmr-link"}));
        break;
      }
      case ByteCopyTornWhileOut: {
        fs::rename(stick, out);
        Write(cloned, other, 0640);
        fs::create_hard_link(cloned, cloned.string() + "-link");
        SaveSchool(nullptr, cloned, SchoolProfile::large, 11, Seen(identity, cloned, 1 << 16), threw);
        ASSERT_TRUE(threw);
        const fs::path own = KeptCopySeen(nullptr, cloned, identity);
        ASSERT_EQ(own.parent_path(), clone);
        EXPECT_EQ(Read(own), other);
        break;
      }
    }
    fs::rename(out, stick);  // plugged in again
    EXPECT_EQ(fs::read_symlink(link, ec), fs::canonical(a.parent_path()) / copy.filename());
    EXPECT_EQ(KeptCopySeen(nullptr, b, identity), copy);
    const std::string loaded = LoadDetailSeen(nullptr, b, identity);
    EXPECT_TRUE(NamesCopy(loaded, copy)) << loaded;
    EXPECT_EQ(Read(copy), first);
  }
}

// Two schools in one folder the user may not write, both copies in the
// cache: one school's failed save keeps its copy however the other's saves go.
TEST_F(SafeFileTest, TwoSchoolsOfOneFolderKeepTheirOwnCopiesInTheCache) {
  if (::geteuid() != 0) GTEST_SKIP() << "the case takes on another user: run as root";
  ASSERT_TRUE(nobody.found);
  const std::vector<uint8_t>& xSchool = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& ySchool = SchoolImage(SchoolProfile::medium, 5);
  const fs::path d = Folder("two-schools", nobody.uid, nobody.gid);
  const fs::path x = d / "x.tmr";
  const fs::path y = d / "y.tmr";
  Write(x, xSchool, 0640);
  Write(y, ySchool, 0640);
  for (const fs::path& p : {x, y}) ASSERT_EQ(::chown(p.c_str(), nobody.uid, nobody.gid), 0);
  ASSERT_EQ(::chmod(d.c_str(), 0555), 0);

  bool threw = false;
  const std::string xError = SaveSchool(&nobody, x, SchoolProfile::large, 11, FullAt(x, 1 << 16), threw);
  ASSERT_TRUE(threw) << xError;
  const fs::path xCopy = KeptCopyAs(&nobody, x);
  ASSERT_EQ(xCopy.parent_path(), StateFolderOf(nobody.uid));
  ASSERT_EQ(Read(xCopy), xSchool);

  const std::string yError = SaveSchool(&nobody, y, SchoolProfile::large, 11, FullAt(y, 1 << 16), threw);
  ASSERT_TRUE(threw) << yError;
  const fs::path yCopy = KeptCopyAs(&nobody, y);
  EXPECT_NE(yCopy, xCopy);
  EXPECT_EQ(Read(yCopy), ySchool);
  EXPECT_EQ(Read(xCopy), xSchool) << "the other school's failed save took the copy";

  const std::string good = SaveSchool(&nobody, y, SchoolProfile::joint, 11, GoodDisk(), threw);
  EXPECT_FALSE(threw) << good;
  EXPECT_EQ(KeptCopyAs(&nobody, y), fs::path());
  EXPECT_EQ(KeptCopyAs(&nobody, x), xCopy);
  const std::string detail = LoadDetailAs(&nobody, x);
  EXPECT_EQ(Read(xCopy), xSchool) << "the other school's good save took the copy";
  EXPECT_TRUE(NamesCopy(detail, xCopy)) << detail;
  EXPECT_EQ(CacheFiles(), std::vector<std::string>({xCopy.string()}));
}

// What the messages say of a copy: whether it holds the school from before
// the save or the bytes of a file that was damaged already, and when it was
// kept.
TEST_F(SafeFileTest, TheMessagesSayWhatTheCopyHoldsAndWhenItWasKept) {
  const std::vector<uint8_t> damage(4000, 0x5a);
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const struct {
    const char* name;
    const std::vector<uint8_t>* before;
    int saves;  // failing saves in a row
    bool damaged;
  } cases[] = {
      {"a whole file: the school as it was", &first, 1, false},
      {"a damaged file, no copy kept", &damage, 1, true},
      {"a damaged file torn again, its copy of damaged bytes kept", &damage, 2, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("notes" + std::to_string(n++)).c_str());
    const fs::path file = d / "plan.tmr";
    Write(file, *c.before, 0640);
    fs::create_hard_link(file, d / "link.tmr");
    std::string error;
    for (int i = 0; i < c.saves; ++i) {
      bool threw = false;
      error = SaveSchool(nullptr, file, SchoolProfile::large, 11, FullAt(file, 1 << 16), threw);
      ASSERT_TRUE(threw);
    }
    const fs::path copy = TSafeFileLayer().KeptCopyOf(file);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(Read(copy), *c.before);
    EXPECT_EQ(error, "Nie można zapisać pliku " + Quoted(file) + "." + kInPartShown +
                         (c.damaged ? kDamagedShown + Quoted(copy) + "."
                                    : kCopyShown + Quoted(copy) + kRestoreShown) +
                         kUnsavedShown + " (zapis: No space left on device)");

    // Kept at a moment of the test's choosing, in local time.
    struct tm when {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 4;
    when.tm_isdst = -1;
    const struct timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    const std::string detail = LoadDetail(file);
    const std::string note =
        c.damaged
            ? "Przerwany zapis z 2026-3-7 9:05:04 zachował w " + Quoted(copy) +
                  " zawartość pliku sprzed zapisu, ale plik był już wtedy uszkodzony i tej kopii też nie "
                  "da się wczytać."
            : "Przerwany zapis z 2026-3-7 9:05:04 zachował kopię pliku sprzed zapisu: " + Quoted(copy) +
                  ". Otwórz tę kopię poleceniem „Odczytaj wszystko” i zapisz ją poleceniem „Zapisz pod "
                  "nową nazwą” jako " +
                  Quoted(file) + ".";
    EXPECT_EQ(detail, "Plik " + Quoted(file) +
                          " jest uszkodzony albo nie jest plikiem z danymi o szkole. Szkoła w programie "
                          "pozostała bez zmian. " +
                          note);
  }
}

std::string Filled(std::string text, const fs::path& file, const fs::path& copy) {
  for (const auto& [mark, with] :
       {std::pair<std::string, std::string>{"{F}", Quoted(file)}, {"{C}", Quoted(copy)}})
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), with);
  return text;
}

// The program's layer with one step failing once on the file itself, never
// on the copy kept first: the first write, before a byte of it went, or the
// shortening, flush or close after the whole image. The layer's own steps
// after the failure (the file taken back to its length, closed) go through.
class FileStepDisk : public TSafeFileLayer {
 public:
  enum Step { FirstWrite, Shorten, Sync, Close };
  FileStepDisk(Step step, ino_t file) : step_(step), file_(file) {}

 protected:
  ssize_t WriteSome(int fd, const uint8_t* data, size_t n) override {
    if (Fails(FirstWrite, fd)) return errno = ENOSPC, -1;
    return TSafeFileLayer::WriteSome(fd, data, n);
  }
  int Truncate(int fd, off_t length) override {
    if (Fails(Shorten, fd)) return errno = EIO, -1;
    return TSafeFileLayer::Truncate(fd, length);
  }
  int Flush(int fd) override {
    if (Fails(Sync, fd)) return errno = EIO, -1;
    return TSafeFileLayer::Flush(fd);
  }
  int CloseFile(int fd) override {
    const bool fails = Fails(Close, fd);
    const int rc = TSafeFileLayer::CloseFile(fd);
    if (fails) return errno = EIO, -1;
    return rc;
  }

 private:
  bool Fails(Step step, int fd) {
    struct stat st;
    if (failed_ || step != step_ || ::fstat(fd, &st) != 0 || st.st_ino != file_) return false;
    failed_ = true;
    return true;
  }
  Step step_;
  ino_t file_;
  bool failed_ = false;
};

std::function<std::unique_ptr<IFileLayer>(const fs::path&)> FailingOnFile(FileStepDisk::Step step) {
  return [step](const fs::path& file) {
    return std::unique_ptr<IFileLayer>(std::make_unique<FileStepDisk>(step, InodeOf(file)));
  };
}

// What the planner reads when a save fails: whether the file on the disk is
// unchanged or written in part, and only then (or where an earlier copy holds
// the school of a file damaged already) which copy holds what.
TEST_F(SafeFileTest, TheSavesMessageSaysWhatBecameOfTheFile) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& second = SchoolImage(SchoolProfile::large, 11);
  const std::vector<uint8_t> damage(4000, 0x5a);
  enum Named { NoCopy, EarlierCopy, NewCopy };
  const std::string unchanged = "Nie można zapisać pliku {F}. Plik na dysku pozostał bez zmian.";
  const std::string inPart = "Nie można zapisać pliku {F}. Plik na dysku został zapisany tylko częściowo.";
  const std::string unsaved = " Szkoła w programie jest cała, ale niezapisana.";
  const std::string earlier =
      "szkoła sprzed przerwanego zapisu jest w kopii {C}. Aby ją przywrócić, otwórz kopię i zapisz ją pod "
      "nazwą "
      "tego pliku.";
  const struct {
    const char* name;
    const std::vector<uint8_t>* before;
    bool tornFirst;         // an earlier save tore the file, its copy holding `before`
    SchoolProfile profile;  // the school saved (an earlier save tore the file saving the large one)
    std::function<std::unique_ptr<IFileLayer>(const fs::path&)> disk;
    std::string text;
    Named named;
  } cases[] = {
      {"nothing written", &first, false, SchoolProfile::large,
       [&](const fs::path&) { return RoomUpTo(first.size() + 4096)(); },
       unchanged + unsaved + " (rezerwacja miejsca: File too large)", NoCopy},
      {"the file cannot be read: no copy made", &first, false, SchoolProfile::large,
       [](const fs::path&) {
         auto disk = std::make_unique<SeamDisk>();
         disk->refuseReads = true;
         return std::unique_ptr<IFileLayer>(std::move(disk));
       },
       unchanged + unsaved + " (odczyt pliku: Input/output error)", NoCopy},
      {"written in part", &first, false, SchoolProfile::large,
       [](const fs::path& f) { return FullAt(f, 8192)(); },
       inPart +
           " Plik sprzed zapisu jest w kopii {C}. Aby go przywrócić, otwórz kopię i zapisz ją pod nazwą tego "
           "pliku." +
           unsaved + " (zapis: No space left on device)",
       NewCopy},
      {"a damaged file written in part: its copy holds what it held", &damage, false, SchoolProfile::large,
       [](const fs::path& f) { return FullAt(f, 8192)(); },
       inPart + " Był on uszkodzony już przed zapisem; jego zawartość jest w kopii {C}." + unsaved +
           " (zapis: No space left on device)",
       NewCopy},
      {"torn before, nothing written: the earlier copy", &first, true, SchoolProfile::joint,
       [&](const fs::path&) { return RoomUpTo(second.size() + 4096)(); },
       unchanged + " Był on jednak uszkodzony już wcześniej; " + earlier + unsaved +
           " (rezerwacja miejsca: File too large)",
       EarlierCopy},
      {"torn before, written in part: the earlier copy", &first, true, SchoolProfile::large,
       [](const fs::path& f) { return FullAt(f, 8192)(); },
       inPart + " Był on uszkodzony już przed zapisem; " + earlier + unsaved +
           " (zapis: No space left on device)",
       EarlierCopy},
      {"torn before, the earlier copy unreadable", &first, true, SchoolProfile::large,
       [](const fs::path& f) {
         auto disk = std::make_unique<SeamDisk>();
         disk->target = InodeOf(f);
         disk->failAt = 8192;
         disk->refuseWholeReads = true;
         return std::unique_ptr<IFileLayer>(std::move(disk));
       },
       inPart + " Był on uszkodzony już przed zapisem, a kopii {C} nie można odczytać." + unsaved +
           " (zapis: No space left on device)",
       EarlierCopy},
      // Unread, the copy is not called the school's.
      {"torn before, nothing written, the earlier copy unreadable", &first, true, SchoolProfile::joint,
       [&](const fs::path&) {
         RoomUpTo(second.size() + 4096)();
         auto disk = std::make_unique<SeamDisk>();
         disk->refuseWholeReads = true;
         return std::unique_ptr<IFileLayer>(std::move(disk));
       },
       unchanged + unsaved + " (rezerwacja miejsca: File too large)", EarlierCopy},
      // The room taken for the larger school goes again: the file keeps its length.
      {"room taken, the first write fails", &first, false, SchoolProfile::large,
       FailingOnFile(FileStepDisk::FirstWrite), unchanged + unsaved + " (zapis: No space left on device)",
       NoCopy},
      // Every new byte went to the file, but not surely to the disk.
      {"written whole, the shortening fails", &first, false, SchoolProfile::large,
       FailingOnFile(FileStepDisk::Shorten),
       inPart + kCopyShown + "{C}" + kRestoreShown + unsaved + " (skrócenie pliku: Input/output error)",
       NewCopy},
      {"written whole, the flush fails", &first, false, SchoolProfile::large,
       FailingOnFile(FileStepDisk::Sync),
       inPart + kCopyShown + "{C}" + kRestoreShown + unsaved + " (zapis na dysk: Input/output error)",
       NewCopy},
      {"written whole, the close fails", &first, false, SchoolProfile::large,
       FailingOnFile(FileStepDisk::Close),
       inPart + kCopyShown + "{C}" + kRestoreShown + unsaved + " (zamknięcie pliku: Input/output error)",
       NewCopy},
      // Judged whole however large: read as a data file is, to the archive's limit.
      {"torn before, the earlier copy a school larger than any reader's buffer", &second, true,
       SchoolProfile::large, [](const fs::path& f) { return FullAt(f, 8192)(); },
       inPart + " Był on uszkodzony już przed zapisem; " + earlier + unsaved +
           " (zapis: No space left on device)",
       EarlierCopy},
  };
  ASSERT_GT(second.size(), size_t(1) << 17);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("said" + std::to_string(n++)).c_str());
    const fs::path file = d / "plan.tmr";
    Write(file, *c.before, 0640);
    fs::create_hard_link(file, d / "link.tmr");
    bool threw = false;
    fs::path kept;
    if (c.tornFirst) {
      const SchoolProfile tearing = c.before == &second ? SchoolProfile::joint : SchoolProfile::large;
      SaveSchool(nullptr, file, tearing, 11, FullAt(file, 1 << 16), threw);
      ASSERT_TRUE(threw);
      kept = TSafeFileLayer().KeptCopyOf(file);
      ASSERT_FALSE(kept.empty());
      ASSERT_NE(Read(file), *c.before);
    }
    const std::string shown = SaveSchool(
        nullptr, file, c.profile, 11, [&] { return c.disk(file); }, threw);
    ASSERT_TRUE(threw);
    const fs::path copy = TSafeFileLayer().KeptCopyOf(file);
    EXPECT_EQ(shown, Filled(c.text, file, copy));
    switch (c.named) {
      case NoCopy:
        EXPECT_EQ(Read(file), *c.before);
        EXPECT_EQ(copy, fs::path()) << "a copy of an unchanged file stayed";
        EXPECT_EQ(Entries(d), std::vector<std::string>({"link.tmr", "plan.tmr"}));
        EXPECT_EQ(CacheFiles(), std::vector<std::string>());
        break;
      case EarlierCopy:
        EXPECT_EQ(copy, kept);
        EXPECT_EQ(Read(copy), *c.before);
        break;
      case NewCopy:
        EXPECT_FALSE(copy.empty());
        EXPECT_EQ(Read(copy), *c.before);
        break;
    }
  }

  // No room for the school's image: nothing reached the disk.
  struct NoMemory : PlainFileLayer {
    void WriteFileBytes(const fs::path&, const std::vector<uint8_t>&) override { throw std::bad_alloc(); }
  } noMemory;
  ResetProgramState();
  ErrorRecorder errors;
  SetErrorReporter(&errors);
  EXPECT_FALSE(SaveArchiveFile(root / "plan.tmr", TArchiveTrailer(), noMemory));
  SetErrorReporter(nullptr);
  EndProgramState();
  ASSERT_EQ(errors.Codes(), std::vector<int>({3}));
  EXPECT_EQ(errors.shown[0].detail, "Zabrakło pamięci, by zapisać plik " + (root / "plan.tmr").string() +
                                        ". Plik na dysku pozostał bez zmian." + unsaved);
}

// The index leads a file's names in other folders to the copy kept beside
// one of them: a link whose copy was removed by hand gives way to a new
// copy's, and removing one copy leaves the link to another that stays.
TEST_F(SafeFileTest, TheIndexLeadsEveryNameToTheCopyThatStays) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t>& other = SchoolImage(SchoolProfile::medium, 5);
  const fs::path top = Folder("index");
  fs::create_directory(top / "a");
  fs::create_directory(top / "b");
  const fs::path a = top / "a" / "school.tmr", b = top / "b" / "school.tmr";
  Write(a, first, 0640);
  fs::create_hard_link(a, b);
  auto putBack = [](const fs::path& file, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
  };
  bool threw = false;
  SaveSchool(nullptr, a, SchoolProfile::large, 11, FullAt(a, 1 << 16), threw);
  ASSERT_TRUE(threw);
  const fs::path byHand = TSafeFileLayer().KeptCopyOf(b);
  ASSERT_EQ(byHand.parent_path(), top / "a");
  // The user puts the school back from the copy and removes the copy.
  putBack(a, Read(byHand));
  fs::remove(byHand);

  SaveSchool(nullptr, b, SchoolProfile::large, 11, FullAt(b, 1 << 16), threw);
  ASSERT_TRUE(threw);
  const fs::path inB = TSafeFileLayer().KeptCopyOf(b);
  ASSERT_EQ(inB.parent_path(), top / "b");
  EXPECT_EQ(TSafeFileLayer().KeptCopyOf(a), inB) << "the link to the removed copy stayed";
  EXPECT_EQ(Read(inB), first);

  // Another school put in by hand and torn through a: the new copy beside a
  // is the one both names find; the older copy beside b stays, as a failing
  // save takes away only a copy it made itself.
  putBack(a, other);
  SaveSchool(nullptr, a, SchoolProfile::large, 11, FullAt(a, 8192), threw);
  ASSERT_TRUE(threw);
  const fs::path inA = TSafeFileLayer().KeptCopyOf(a);
  ASSERT_EQ(inA.parent_path(), top / "a");
  EXPECT_EQ(Read(inA), other);
  EXPECT_EQ(Read(inB), first);
  EXPECT_EQ(TSafeFileLayer().KeptCopyOf(b), inA) << "the older copy named over the newer one";

  // A good save through either name leaves neither a copy nor a link.
  const std::string good = SaveSchool(nullptr, b, SchoolProfile::joint, 11, GoodDisk(), threw);
  EXPECT_FALSE(threw) << good;
  EXPECT_EQ(Entries(top), std::vector<std::string>({"a", "a/school.tmr", "b", "b/school.tmr"}));
  EXPECT_EQ(Entries(StateFolderOf(::geteuid())), std::vector<std::string>());
}

// A save through a path whose folder is reached over a link and "..": the
// index records the folder the copy really lies in, so that the file's name
// in another folder finds it.
TEST_F(SafeFileTest, TheIndexRecordsTheFolderTheCopyReallyLiesIn) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const fs::path top = Folder("resolved");
  fs::create_directories(top / "home" / "szkola");
  fs::create_directories(top / "home" / "dane" / "Pulpit");
  fs::create_directories(top / "b");
  fs::create_directory_symlink(top / "home" / "dane" / "Pulpit", top / "Pulpit");
  const fs::path real = top / "home" / "dane" / "szkola" / "plan.tmr";
  fs::create_directories(real.parent_path());
  Write(real, first, 0640);
  fs::create_hard_link(real, top / "b" / "plan.tmr");
  const fs::path through = top / "Pulpit" / ".." / "szkola" / "plan.tmr";
  ASSERT_EQ(InodeOf(through), InodeOf(real));
  bool threw = false;
  SaveSchool(nullptr, through, SchoolProfile::large, 11, FullAt(real, 1 << 16), threw);
  ASSERT_TRUE(threw);
  const fs::path copy = TSafeFileLayer().KeptCopyOf(real);
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(Read(copy), first);
  std::error_code ec;
  EXPECT_EQ(fs::read_symlink(TKeptCopies::IndexName(IdentityOf(real)), ec),
            real.parent_path() / copy.filename());
  EXPECT_EQ(TSafeFileLayer().KeptCopyOf(top / "b" / "plan.tmr").filename(), copy.filename());
}

// New copies and the index live in the user's state folder, made for the
// user alone; copies and links that earlier builds left in the cache folder
// are still found, never taken away by a file they are not surely of.
TEST_F(SafeFileTest, CopiesLiveInAPrivateStateFolderAndOldOnesAreStillFound) {
  if (::geteuid() != 0) GTEST_SKIP() << "the case needs a folder the saving user cannot write: run as root";
  ASSERT_TRUE(nobody.found);
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const std::vector<uint8_t> damage(4000, 0x5a);
  const fs::path d = Folder("state", nobody.uid, nobody.gid);
  const fs::path file = d / "plan.tmr";
  Write(file, first, 0640);
  ASSERT_EQ(::chown(file.c_str(), nobody.uid, nobody.gid), 0);
  ASSERT_EQ(::chmod(d.c_str(), 0555), 0);
  bool threw = false;
  SaveSchool(&nobody, file, SchoolProfile::large, 11, FullAt(file, 1 << 16), threw);
  ASSERT_TRUE(threw);
  const fs::path copy = KeptCopyAs(&nobody, file);
  ASSERT_EQ(copy.parent_path(), StateFolderOf(nobody.uid));
  struct stat st {};
  ASSERT_EQ(::stat(StateFolderOf(nobody.uid).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, nobody.uid);
  fs::remove(copy);

  // As an earlier build left them: a copy named by the file's identity
  // alone, and a link to a copy beside another of its names.
  const TFileIdentity id = IdentityOf(file);
  const std::string state = TKeptCopies::StateName(file, id).filename().string();
  const std::string key = state.substr(file.filename().string().size() + 1, 16);
  const fs::path cache = gCacheRoot / std::to_string(nobody.uid) / "tarmino";
  const fs::path elsewhere = Folder("state-elsewhere", nobody.uid, nobody.gid);
  fs::create_hard_link(file, elsewhere / "plan.tmr");
  const fs::path oldCopy = cache / ("plan.tmr-" + key + ".kopia");
  const fs::path oldBeside = TKeptCopies::BesideName(elsewhere / "plan.tmr", id);
  const fs::path oldLink = cache / TKeptCopies::IndexName(id).filename();
  fs::create_directories(cache);
  Write(oldCopy, first, 0600);
  Write(oldBeside, first, 0600);
  fs::create_symlink(oldBeside, oldLink);
  for (const fs::path& p : {gCacheRoot / std::to_string(nobody.uid), cache, oldCopy, oldBeside})
    ASSERT_EQ(::lchown(p.c_str(), nobody.uid, nobody.gid), 0);
  const struct timespec older[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, oldBeside.c_str(), older, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_EQ(KeptCopyAs(&nobody, file), oldCopy);
  fs::remove(oldCopy);
  EXPECT_EQ(KeptCopyAs(&nobody, file), oldBeside) << "the old index link was not followed";
}

// Where no copy can be kept, the in-place save refuses before it writes a
// byte, and says that it would have written in place, where it tried to keep
// the copy and why each place failed, and that the file is as it was. A state
// folder another user owns, or others may write, is no place for a copy.
TEST_F(SafeFileTest, WithNowhereToKeepACopyTheSaveRefusesAndSaysWhere) {
  const bool super = ::geteuid() == 0;
  enum Where { NoHome, ReadOnlyState, StateOfAnotherUser, StateOpenToOthers, NearlyFullDisk };
  const struct {
    const char* name;
    Where where;
    const char* reasonBeside;
    const char* reasonState;
    const char* shownBeside;
    const char* shownState;
  } cases[] = {
      {"a folder the user cannot write, the home folder missing", NoHome, ": Permission denied",
       ": Permission denied", "Permission denied", "Permission denied"},
      {"a folder the user cannot write, the state folder read-only", ReadOnlyState, ": Permission denied",
       ": Permission denied", "Permission denied", "Permission denied"},
      {"a folder the user cannot write, the state folder another user's", StateOfAnotherUser,
       ": Permission denied", ": owned by another user", "Permission denied",
       "folder należy do innego użytkownika"},
      {"a folder the user cannot write, the state folder open to others", StateOpenToOthers,
       ": Permission denied", ": others may write to it", "Permission denied",
       "inni mogą zapisywać w tym folderze"},
      {"a hard-linked file on a nearly full disk", NearlyFullDisk, " (write): No space left on device",
       " (write): No space left on device", "zapis: No space left on device",
       "zapis: No space left on device"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool asNobody = c.where != NearlyFullDisk;
    if (asNobody && (!super || !nobody.found)) continue;  // permissions bind only another user
    fs::path d = Folder(("nowhere" + std::to_string(n++)).c_str(), asNobody ? nobody.uid : ::geteuid(),
                        asNobody ? nobody.gid : ::getegid());
    std::string stateHome, home;
    struct Mount {
      fs::path at;
      ~Mount() {
        if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
      }
    } mount;
    if (c.where == NearlyFullDisk) {
      if (!super || ::mount("tarm", d.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
        std::cout << "[  SKIPPED ] " << c.name << ": no small file system can be mounted here\n";
        continue;
      }
      mount.at = d;
      stateHome = (d / "state").string();
      fs::create_directories(d / "state" / "tarmino");
      ASSERT_EQ(::chmod((d / "state" / "tarmino").c_str(), 0700), 0);
    } else if (c.where == NoHome) {
      home = (root / "gone").string();
    } else {
      stateHome = (root / ("state" + std::to_string(n))).string();
      fs::create_directory(stateHome);
      if (c.where == ReadOnlyState) {
        ASSERT_EQ(::chmod(stateHome.c_str(), 0555), 0);
      } else {
        const fs::path folder = fs::path(stateHome) / "tarmino";
        fs::create_directory(folder);
        const bool mine = c.where == StateOpenToOthers;
        ASSERT_EQ(::chown(folder.c_str(), mine ? nobody.uid : 0, mine ? nobody.gid : 0), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mine ? 0777 : 0755), 0);
      }
    }
    const fs::path file = d / "plan.tmr";
    Write(file, kOld, 0644);
    if (asNobody) {
      ASSERT_EQ(::chown(file.c_str(), nobody.uid, nobody.gid), 0);
      ASSERT_EQ(::chmod(d.c_str(), 0555), 0);
    } else {
      fs::create_hard_link(file, d / "link.tmr");
      // Whatever room is left goes.
      const int fd = ::open((d / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
      ASSERT_GE(fd, 0);
      const std::vector<uint8_t> block(4096, 1);
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    const std::vector<std::string> entries = Entries(d);

    bool threw = false, skipped = false;
    const std::string both = RunAs(
        asNobody ? &nobody : nullptr,
        [&] {
          if (!home.empty()) {
            ::unsetenv("XDG_STATE_HOME");
            ::setenv("HOME", home.c_str(), 1);
          } else {
            ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
          }
          try {
            TSafeFileLayer().WriteFileBytes(file, kNew);
          } catch (const EStreamError& e) {
            throw std::runtime_error(std::string(e.what()) + "\n" + e.Shown());
          }
        },
        threw, skipped);
    ASSERT_FALSE(skipped);
    ASSERT_TRUE(threw);
    const std::string error = both.substr(0, both.find('\n'));
    const std::string shown = both.substr(std::min(both.size(), both.find('\n') + 1));
    // Where the folder itself cannot be had, the folder; else the copy's name.
    const std::string folder = home.empty() ? stateHome + "/tarmino" : home + "/.local/state/tarmino";
    std::string inState = folder;
    if (c.where == NearlyFullDisk) {
      ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
      inState = TKeptCopies::StateName(file, IdentityOf(file)).string();
      UseCacheOf(::geteuid());
    }
    EXPECT_EQ(
        error,
        "cannot save " + file.string() +
            " (copy): the file would be written in place, and no copy of it could be kept (beside it, " +
            TKeptCopies::BesideName(file, IdentityOf(file)).string() + c.reasonBeside +
            "; in the state folder, " + inState + c.reasonState + "); the file is unchanged");
    EXPECT_EQ(shown, "Nie można zapisać pliku " + Quoted(file) +
                         ": przed zapisem trzeba zachować kopię pliku, a nie udało się jej zachować." +
                         kUnchangedShown + kUnsavedShown + " (kopia obok pliku: " + c.shownBeside + "; w " +
                         folder + ": " + c.shownState + ")");
    EXPECT_EQ(Read(file), kOld);
    EXPECT_EQ(Entries(d), entries);
  }
}

// A file-size limit stands in for a full disk: the room for the larger school
// is asked for before a byte of the old one is overwritten.
TEST_F(SafeFileTest, AFullDiskFailsAnInPlaceSaveBeforeItOverwritesTheFile) {
  const fs::path d = Folder("full");
  const fs::path file = d / "plan.tmr";
  Write(file, kOld, 0644);
  fs::create_hard_link(file, d / "link.tmr");
  bool threw = false, skipped = false;
  const std::string error = RunAs(
      nullptr,
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(kOld.size()) * 4, rlim_t(kOld.size()) * 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
        TSafeFileLayer().WriteFileBytes(file, kNew);
      },
      threw, skipped);
  ASSERT_TRUE(threw);
  EXPECT_NE(error.find("(allocate): File too large"), std::string::npos) << error;
  EXPECT_EQ(Read(file), kOld) << "the old school was overwritten before the save failed";
}

TEST_F(SafeFileTest, ASmallerSchoolInPlaceLeavesNoneOfTheLargerOnesTail) {
  const TwoSchools& schools = Schools(SchoolProfile::large);
  const fs::path d = Folder("shorter");
  const fs::path file = d / "plan.tmr";
  Write(file, schools.larger, 0644);
  fs::create_hard_link(file, d / "link.tmr");
  TSafeFileLayer().WriteFileBytes(file, schools.smaller);
  EXPECT_EQ(Read(d / "link.tmr"), schools.smaller);
  EXPECT_EQ(fs::file_size(file), schools.smaller.size());
  EXPECT_EQ(Entries(d), std::vector<std::string>({"link.tmr", "plan.tmr"}));
}

// FAT and network shares have no unnamed files: the save names its own.
TEST_F(SafeFileTest, WithoutUnnamedFilesTheSaveUsesANamedOne) {
  const fs::path d = Folder("no-tmpfile");
  Write(d / "plan.tmr", kOld, 0640);
  SeamDisk disk;
  disk.refuseUnnamed = true;
  static_cast<IFileLayer&>(disk).WriteFileBytes(d / "plan.tmr", kNew);
  EXPECT_EQ(Read(d / "plan.tmr"), kNew);
  struct stat st {};
  ASSERT_EQ(::stat((d / "plan.tmr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The access list as getfacl shows it, the file's name left out.
std::string Acl(const fs::path& p) { return Shell("getfacl -cp '" + p.string() + "'"); }

// A save keeps the file's access list and its extended attributes; where they
// cannot be carried over it writes in place rather than widen access, and a
// folder's default list gives a file nothing it did not have.
TEST_F(SafeFileTest, TheAccessListAndAttributesStayAsTheyWere) {
  ASSERT_NE(Shell("command -v getfacl && command -v setfacl"), "")
      << "getfacl and setfacl (package acl) are missing";
  {
    const fs::path probe = root / "probe";
    Write(probe, kOld, 0640);
    const std::string r = Shell("setfacl -m u:daemon:rw- '" + probe.string() + "'");
    if (r.find("Operation not supported") != std::string::npos)
      GTEST_SKIP() << "the file system of " << root << " has no access lists: " << r;
    ASSERT_EQ(r, "");
    if (::setxattr(probe.c_str(), "user.tarm", "x", 1, 0) != 0 && errno == ENOTSUP)
      GTEST_SKIP() << "the file system of " << root << " has no user attributes";
    fs::remove(probe);
  }
  const struct {
    const char* name;
    bool refuseAttributes;
    bool folderDefault;  // the folder gives new files daemon's write access
    bool fileAcl;
    bool replaced;  // a new inode
  } cases[] = {
      {"a file's access list", false, false, true, true},
      {"the attributes refused: in place", true, false, true, false},
      {"the folder's default list", false, true, false, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("acl" + std::to_string(n++)).c_str());
    const fs::path file = d / "plan.tmr";
    if (c.folderDefault) {
      ASSERT_EQ(Shell("setfacl -d -m u:daemon:rw- '" + d.string() + "'"), "");
    }
    Write(file, kOld, 0640);
    if (c.folderDefault) {
      ASSERT_EQ(Shell("setfacl -b '" + file.string() + "'"), "");  // a file older than the default
      ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    }
    if (c.fileAcl) {
      ASSERT_EQ(Shell("setfacl -m u:daemon:rw-,g::r-- '" + file.string() + "'"), "");
    }
    ASSERT_EQ(::setxattr(file.c_str(), "user.tarm.note", "klasa 3b", 8, 0), 0);
    const std::string acl = Acl(file);
    if (c.fileAcl) {
      ASSERT_NE(acl.find("user:daemon:rw-"), std::string::npos) << acl;
      ASSERT_NE(acl.find("group::r--"), std::string::npos) << acl;
    }
    const ino_t before = InodeOf(file);

    SeamDisk disk;
    disk.refuseAttributes = c.refuseAttributes;
    static_cast<IFileLayer&>(disk).WriteFileBytes(file, kNew);
    EXPECT_EQ(Read(file), kNew);
    EXPECT_EQ(InodeOf(file) != before, c.replaced);
    EXPECT_EQ(Acl(file), acl);
    char value[16] = {};
    EXPECT_EQ(::getxattr(file.c_str(), "user.tarm.note", value, sizeof value), 8);
    EXPECT_STREQ(value, "klasa 3b");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.fileAcl ? 0660u : 0640u);
    EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
  }
}

// A new file gets what any program's new file gets there: the folder's
// default access list as a plain create applies it, or the umask's mode.
TEST_F(SafeFileTest, ANewFileGetsWhatAPlainCreateGetsInItsFolder) {
  ASSERT_NE(Shell("command -v getfacl && command -v setfacl"), "")
      << "getfacl and setfacl (package acl) are missing";
  const struct {
    const char* name;
    bool folderDefault;  // the folder gives new files daemon's write access
    bool unnamed;
    mode_t umask;
  } cases[] = {
      {"no list, the umask", false, true, 027},
      {"no list, the umask, a named temporary file", false, false, 027},
      {"the folder's default list", true, true, 022},
      {"the folder's default list, a named temporary file", true, false, 022},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = Folder(("new" + std::to_string(n++)).c_str());
    if (c.folderDefault) {
      const std::string r = Shell("setfacl -d -m u:daemon:rw- '" + d.string() + "'");
      if (r.find("Operation not supported") != std::string::npos)
        GTEST_SKIP() << "the file system of " << root << " has no access lists: " << r;
      ASSERT_EQ(r, "");
    }
    ::umask(c.umask);
    ASSERT_EQ(Shell("touch '" + (d / "touched").string() + "'"), "");
    SeamDisk disk;
    disk.refuseUnnamed = !c.unnamed;
    static_cast<IFileLayer&>(disk).WriteFileBytes(d / "plan.tmr", kNew);
    ::umask(022);
    EXPECT_EQ(Read(d / "plan.tmr"), kNew);
    const std::string touched = Acl(d / "touched");
    if (c.folderDefault) {
      ASSERT_NE(touched.find("mask::rw-"), std::string::npos) << touched;
    }
    EXPECT_EQ(Acl(d / "plan.tmr"), touched);
    struct stat saved {};
    struct stat plain {};
    ASSERT_EQ(::stat((d / "plan.tmr").c_str(), &saved), 0);
    ASSERT_EQ(::stat((d / "touched").c_str(), &plain), 0);
    EXPECT_EQ(saved.st_mode & 07777, plain.st_mode & 07777);
    EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr", "touched"}));
  }
}

// Two programs saving one file at once: neither's clean-up takes the other's
// temporary file, the file is always one of theirs whole, nothing stays.
TEST_F(SafeFileTest, TwoProgramsSavingOneFileBothSucceed) {
  int saves = 300;
  if (const char* n = std::getenv("TARM_TWO_SAVERS_COUNT")) saves = std::atoi(n);
  const fs::path d = Folder("two");
  const fs::path file = d / "plan.tmr";
  const std::vector<uint8_t> images[2] = {Image(70000, 5), Image(90000, 6)};
  Write(file, images[0], 0644);
  pid_t pids[2];
  for (int k = 0; k < 2; ++k) {
    pids[k] = ::fork();
    if (pids[k] == 0) {
      // Every other save named, as on a file system without unnamed files.
      SeamDisk named;
      named.refuseUnnamed = true;
      TSafeFileLayer unnamed;
      int failed = 0;
      for (int i = 0; i < saves; ++i) {
        try {
          (i % 2 ? static_cast<IFileLayer&>(named) : static_cast<IFileLayer&>(unnamed))
              .WriteFileBytes(file, images[k]);
        } catch (const std::exception& e) {
          if (++failed == 1) {
            ssize_t w = ::write(2, e.what(), std::strlen(e.what()));
            (void)w;
          }
        }
      }
      ::_exit(failed > 255 ? 255 : failed);
    }
  }
  // The file is looked at while both save, then once after.
  int looks = 0, torn = 0, status[2] = {0, 0};
  bool ended[2] = {false, false};
  while (!ended[0] || !ended[1]) {
    for (int k = 0; k < 2; ++k)
      if (!ended[k]) ended[k] = ::waitpid(pids[k], &status[k], WNOHANG) == pids[k];
    const std::vector<uint8_t> now = Read(file);
    ++looks;
    if (now != images[0] && now != images[1]) ++torn;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(WIFEXITED(status[k]));
    EXPECT_EQ(WEXITSTATUS(status[k]), 0) << "saves of " << saves << " failed";
  }
  EXPECT_EQ(torn, 0) << "of " << looks << " looks";
  EXPECT_EQ(Entries(d), std::vector<std::string>({"plan.tmr"}));
}

// A save refuses at once what is not a file, with message 3 and the reason.
TEST_F(SafeFileTest, TargetsThatAreNoFilesAreRefusedAtOnce) {
  const fs::path d = Folder("kinds");
  // The test's own device with the null device's numbers, never a device of
  // the system's: a save that took it for a file replaces only this one.
  const fs::path device = Folder("devices") / "null";
  std::string noDevice;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "to nie plik, tylko potok nazwany"},
      {"a link to a device",
       [&](const fs::path& p) {
         if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
           noDevice = std::strerror(errno);
           return;
         }
         fs::create_symlink(device, p);
       },
       "to nie plik, tylko urządzenie"},
      {"a socket",
       [](const fs::path& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::strncpy(a.sun_path, p.c_str(), sizeof a.sun_path - 1);
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         ::close(s);
       },
       "to nie plik, tylko gniazdo"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "to nie plik, tylko folder"},
  };
  int n = 0;
  std::vector<std::string> made;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = d / ("t" + std::to_string(n++) + ".tmr");
    c.make(target);
    if (!fs::exists(fs::symlink_status(target))) {
      // Only the superuser, outside a container that forbids it, makes a device.
      ASSERT_NE(noDevice, "") << "no target was made";
      std::cout << "[ SKIPPED  ] the row \"" << c.name << "\": no device can be made here: " << noDevice
                << "\n";
      continue;
    }
    made.push_back(target.filename().string());
    const auto started = std::chrono::steady_clock::now();
    bool threw = false, skipped = false;
    const std::string detail = RunAs(
        nullptr,
        [&] {
          ::alarm(10);  // a save that blocks ends here
          ResetProgramState();
          ErrorRecorder errors;
          SetErrorReporter(&errors);
          const bool saved = SaveArchiveFile(target, TArchiveTrailer(), SafeFileLayer());
          if (saved || errors.Codes() != std::vector<int>({3}))
            throw std::runtime_error("saved, or no message 3");
          throw std::runtime_error(errors.shown[0].detail);
        },
        threw, skipped);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(threw);
    EXPECT_EQ(detail.rfind("Nie można zapisać pliku ", 0), 0u) << detail;
    EXPECT_TRUE(EndsWith(detail, std::string(": ") + c.reason + "." + kUnsavedShown)) << detail;
  }
  // Nothing was made or changed beside them.
  EXPECT_EQ(Entries(d), made);
  EXPECT_TRUE(fs::is_fifo(d / "t0.tmr"));
  if (noDevice.empty()) {
    EXPECT_TRUE(fs::is_symlink(d / "t1.tmr"));
    struct stat st {};
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3)) << "the device was replaced";
    EXPECT_EQ(Entries(device.parent_path()), std::vector<std::string>({"null"}));
  }
}

// A state folder its group or others may write lets another user put a file
// where a copy goes or take the copy away: no copy goes there, and the save
// refuses before it writes a byte. One only the user may write takes it.
TEST_F(SafeFileTest, OnlyAStateFolderNoOneElseMayWriteTakesTheCopy) {
  const std::vector<uint8_t>& first = SchoolImage(SchoolProfile::small, 12);
  const struct {
    const char* name;
    mode_t mode;
    bool trusted;
  } cases[] = {
      {"the user's alone", 0700, true},
      {"the group may read it", 0750, true},
      {"the group may write it", 0770, false},
      {"others may write it, the group not", 0707, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = "trust" + std::to_string(n++);
    const fs::path d = Folder(tag.c_str());
    const fs::path file = d / "plan.tmr";
    Write(file, first, 0640);
    fs::create_hard_link(file, d / "link.tmr");
    // The copy's name beside the file is taken: the state folder is the one place left.
    fs::create_directory(TKeptCopies::BesideName(file, IdentityOf(file)));
    const fs::path state = root / (tag + "-state") / "tarmino";
    fs::create_directories(state);
    ASSERT_EQ(::chmod(state.c_str(), c.mode), 0);
    ::setenv("XDG_STATE_HOME", state.parent_path().c_str(), 1);
    const std::vector<std::string> entries = Entries(d);

    bool threw = false;
    const std::string shown = SaveSchool(nullptr, file, SchoolProfile::large, 11, FullAt(file, 8192), threw);
    ASSERT_TRUE(threw);
    const fs::path copy = TSafeFileLayer().KeptCopyOf(file);
    if (c.trusted) {
      EXPECT_EQ(copy.parent_path(), state);
      EXPECT_EQ(Read(copy), first);
      EXPECT_EQ(shown, "Nie można zapisać pliku " + Quoted(file) + "." + kInPartShown + kCopyShown +
                           Quoted(copy) + kRestoreShown + kUnsavedShown +
                           " (zapis: No space left on device)");
    } else {
      EXPECT_EQ(shown, "Nie można zapisać pliku " + Quoted(file) +
                           ": przed zapisem trzeba zachować kopię pliku, a nie udało się jej zachować." +
                           kUnchangedShown + kUnsavedShown +
                           " (kopia obok pliku: nazwa kopii jest zajęta przez inny plik; w " +
                           state.string() + ": inni mogą zapisywać w tym folderze)");
      EXPECT_EQ(copy, fs::path());
      EXPECT_EQ(Read(file), first);
      EXPECT_EQ(Entries(d), entries);
      EXPECT_EQ(Entries(state), std::vector<std::string>());
    }
  }
}

}  // namespace
