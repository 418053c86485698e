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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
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

// Runs `save` as the user in a child process; the error's text when it threw,
// "" when it saved. `skipped` is set when the user could not be taken on.
std::string RunAs(const Nobody* user, const std::function<void()>& save, bool& threw, bool& skipped) {
  threw = skipped = false;
  int fds[2];
  if (::pipe(fds) != 0) return "pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
      ::_exit(77);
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

class SafeFileTest : public ::testing::Test {
 protected:
  fs::path root;
  Nobody nobody = FindNobody();
  mode_t oldMask = 0;

  void SetUp() override {
    // Under /tmp and open to all, so that another user reaches its folders.
    char templ[] = "/tmp/tarm-save-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    root = templ;
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    oldMask = ::umask(022);
  }
  void TearDown() override {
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

}  // namespace
